#pragma once

// Zip archives: listing an archive's entries with their contents in memory, unpacking an
// archive into a folder and packing a folder into an archive. Stateless; every call opens
// its own archive objects, so any thread may call them.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// One entry of an archive. A default record has an empty name, an invalid date-time, size
// 0 and no data.
struct ZipEntryInfo
{
    QString name;       // path inside the archive, "/"-separated; a folder entry ends in "/"
    QDateTime dateTime; // modification time as stored, taken as local time
    quint32 size = 0;   // uncompressed size in bytes
    QByteArray data;    // whole uncompressed contents; empty when the entry is unreadable
};

namespace AuxZip {

// Entries and files of fewer bytes are read in one read, larger ones in reads of this size.
constexpr qint64 READ_CHUNK = 52428800;
// The most one entry may bring into memory when listed; a larger entry is unreadable
// (empty contents). Far above any image, far below Qt's byte-array bound.
constexpr qint64 MAX_ENTRY_SIZE = 512LL * 1024 * 1024;
// The most one listing keeps in memory; entries beyond it are unreadable. Classic archives
// of images never come near it, a zip bomb stops there.
constexpr qint64 MAX_LIST_SIZE = 4LL * 1024 * 1024 * 1024;

// False, list untouched, when the archive file does not exist. Otherwise true with the list
// cleared and filled with every entry in archive order (an archive that cannot be opened
// gives an empty list). With bSkipDir folder entries ("/" at the end) are left out; with
// bSort the list is stable-sorted by lessNatural. An entry that cannot be opened, decoded
// or is over MAX_ENTRY_SIZE is listed with empty data.
bool getEntryList(const QString& zpath, QList<ZipEntryInfo>& list, bool bSkipDir, bool bSort);
inline bool getEntryList(const QString& zpath, QList<ZipEntryInfo>* list, bool bSkipDir, bool bSort)
{
    return list ? getEntryList(zpath, *list, bSkipDir, bSort) : false;
}

// Unpacks the archive into dpath. An empty dpath is chosen and written back: the archive's
// folder, with bSubDir that folder + "/" + the archive's base name, made free as "%1(%2)".
// Existing files are never overwritten (a copy gets "(n)" before its suffix) and entry
// names that would leave the target, or lead through a link, are refused. Entry times are
// restored. fpathList (cleared first) receives the paths written. True only when every
// entry was extracted; on failure the folders this call made are removed when empty.
bool unzip(const QString& zpath, QString& dpath, bool bSubDir, QStringList* fpathList = nullptr);

// Packs every file of the folder tree (hidden files included) into a new archive, entry
// names relative to the folder. An empty zpath becomes folder + ".zip", or the first free
// "%1(%2).zip", and is written back; an existing archive is never replaced. True only
// when every file was stored; a failed archive is removed.
bool zip(const QString& dpath, QString& zpath);

// Natural order of entry names: trailing numbers compared as numbers when the text before
// them matches ignoring case, else lower-cased text order.
bool lessNatural(const ZipEntryInfo& a, const ZipEntryInfo& b);

} // namespace AuxZip
