#pragma once

// Small helpers of the data model: the stream version of its files, key bytes as text, the
// version probe of data files and the signature that ties a cache folder to a data file.

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace AuxData {

// The version of every data stream the data model reads or writes (data files, cache block
// files, node files): the format of Qt 5.2 (15), whatever Qt's own default is.
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_5_2;

// The text of a byte string up to its first zero byte (or its whole length), as UTF-8.
QString bytesToText(const QByteArray& bytes);

// The first QString of a data file (its magic, such as "RUVO_BF_7_0"); a null string when
// the file cannot be opened for reading or holds no readable string.
QString readDataFileMagic(const QString& fpath);

// The version of a data file: its magic split at "_", the first two parts dropped, the rest
// joined with "." and read as a number ("RUVO_BF_7_0" gives 7.0). 0 when the file cannot be
// opened, the magic is empty or has no "_", or the rest is not a number.
float dataFileVersion(const QString& fpath);

// ---- the ".sig" of a cache folder ----
// A data file saved with placeholders has a cache folder of its own (keyed by the file's path)
// holding the block files of those placeholders and a ".sig": one line naming the data file,
// exactly as the save was given its path, in the local 8-bit encoding.

// Writes dir/.sig naming fpath, replacing an older one; the folder must exist. False when it
// cannot be written, with the cause in error when given.
bool writeCacheSignature(const QString& dir, const QString& fpath, QString* error = nullptr);

// The first line of dir/.sig, trimmed; empty when there is none or it cannot be read.
QString readCacheSignature(const QString& dir);

// True when dir/.sig ties the folder to the data file fpath: the folder, its ".sig" and the
// data file exist, the ".sig" is not older than the data file, and its first line (trimmed)
// is fpath exactly.
bool isCacheSignatureValid(const QString& dir, const QString& fpath);

} // namespace AuxData
