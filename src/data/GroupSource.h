#pragma once

// What a group (a folder of images or a zip archive of images) is made of, as the group modes
// see it: the names of its files, which of them are images, and the digests of its images.
// The data sets of the group modes and the group searches both build their groups here, so
// that a group looks the same whichever of them made it.
//
// A zip entry whose name could reach outside the archive once it is joined to the archive's
// path (a ".." part, a leading "/", a drive prefix such as "C:", or any "\") is no part of a
// group: it is left out of the group's names, never sampled, and logged. So no later edit of
// the group's files can name a file outside the archive.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/AuxFile.h"

struct ZipEntryInfo;
class WalkRules;

namespace GroupSource {

// False for an entry name that a group refuses (see above); an empty name is refused too.
bool isSafeEntryName(const QString& name);

// The image files of a folder tree, full paths, sorted by plain string comparison
// (code-unit order) over the whole path. What a walk that makes nodes leaves out is no part of
// a group (WalkRules: the dust boxes and the cache folder inside it, links to files).
QStringList folderFiles(const QString& dpath);
// The same with the rules of a walk, from its listing of dpath (listWalkFolder with files and
// folders).
QStringList folderFiles(const QString& dpath, const AuxFile::WalkListing& listing, WalkRules& rules);

// The files of the folder as the group's names: each path relative to the folder.
QStringList folderNames(const QString& dpath, const QStringList& files);

// The entries of an archive that make its group: every entry that is not a folder, in natural
// name order, without the refused names (each logged). Empty when the archive cannot be read.
QList<ZipEntryInfo> zipEntries(const QString& zpath);

// The names of the entries, in order.
QStringList entryNames(const QList<ZipEntryInfo>& entries);

// The names that are images (by suffix), in order: position i of a group's complete digest
// list belongs to the i-th of them.
QStringList imageNames(const QStringList& names);

// The digests of the entries that the group sampling type selects (GrpSim: FIRST, BOUND2,
// FULL) among the image entries, in selection order; only those entries are read. An entry
// that cannot be read gives an empty digest (an entry of 0 bytes has the digest of nothing).
QList<QByteArray> zipSampleDigests(const QList<ZipEntryInfo>& entries, int type);

// The digests of the named images of an archive, one per name and in the order of the names;
// a name the archive no longer holds (or holds under a refused name), or an entry that cannot
// be read, gives an empty digest. Only those entries are read.
QList<QByteArray> zipImageDigests(const QString& zpath, const QStringList& images);

} // namespace GroupSource
