#pragma once

// Small helpers of the data model: the stream version of its files, key bytes as text and
// the version probe of data files.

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

} // namespace AuxData
