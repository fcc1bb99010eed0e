#pragma once

// Zip archives: listing an archive's entries, reading the contents of listed entries,
// unpacking an archive into a folder and packing a folder into an archive. Stateless; every
// call opens its own archive objects, so any thread may call them.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// One entry of an archive, as a listing gives it. Its contents stay in the archive until they
// are read (AuxZip::entryData, AuxZip::readEntries), so a listing is small whatever the archive
// unpacks to. A default record has an empty name, an invalid date-time, size 0 and no archive;
// its contents read as empty.
struct ZipEntryInfo
{
    QString name;       // path inside the archive, "/"-separated; a folder entry ends in "/"
    QDateTime dateTime; // modification time: the extended (NTFS) one, else the classic one (local)
    quint32 size = 0;   // uncompressed size in bytes
    QString zpath;      // absolute path of the archive listed
    int index = -1;     // place of the entry in the archive's directory, from 0
};

namespace AuxZip {

// Entries and files of fewer bytes are read in one read, larger ones in reads of this size.
constexpr qint64 READ_CHUNK = 52428800;
// The most one entry may bring into memory when read; a larger entry is unreadable (empty
// contents). Far above any image, far below Qt's byte-array bound.
constexpr qint64 MAX_ENTRY_SIZE = 512LL * 1024 * 1024;
// The most one unpacking may write, all entries together (less when the target's file system
// has less free). An archive that declares more is refused before anything is written, so a
// bomb of a few megabytes never fills the disk. Archives of images in the classic format,
// 4 GiB at the most and hardly compressed, stay below it.
constexpr qint64 MAX_UNZIP_SIZE = 4LL * 1024 * 1024 * 1024;

// False, list untouched, when the archive file does not exist. Otherwise true with the list
// cleared and filled with the name, time and size of every entry in archive order (an archive
// that cannot be opened gives an empty list); no contents are read. An entry whose name holds
// a control character (U+0000 to U+001F, U+007F; a NUL among them) is left out, with a log
// line naming the archive and the entry's place in it. With bSkipDir folder
// entries ("/" at the end) are left out; with bSort the list is stable-sorted by lessNatural.
bool getEntryList(const QString& zpath, QList<ZipEntryInfo>& list, bool bSkipDir, bool bSort);
inline bool getEntryList(const QString& zpath, QList<ZipEntryInfo>* list, bool bSkipDir, bool bSort)
{
    return list ? getEntryList(zpath, *list, bSkipDir, bSort) : false;
}

// Receives the contents of entries[i]; empty when the entry cannot be read.
using EntryUse = std::function<void(int i, const QByteArray& contents)>;

// Reads the contents of entries[i] for every i in which and hands each to use as soon as it is
// read, so one entry's contents are held at a time. Each i gets exactly one call; the calls
// come in archive order, not in the order of which. The entries of one archive are read in
// one pass over it. An entry reads empty when it cannot be opened or decoded, fails its CRC
// check, is over MAX_ENTRY_SIZE, or is no longer what was listed (another name or size at its
// place). Exceptions thrown by use pass to the caller.
void readEntries(const QList<ZipEntryInfo>& entries, const QList<int>& which, const EntryUse& use);
// The contents of one listed entry, read as readEntries reads them.
QByteArray entryData(const ZipEntryInfo& entry);

// Unpacks the archive into dpath. An empty dpath is chosen and written back: the archive's
// folder, with bSubDir that folder + "/" + the archive's base name, made free as "%1(%2)".
// Existing files are never overwritten (a copy gets "(n)" before its suffix). A folder entry
// makes its folder, an empty one too. Entry times of files are restored (the extended time
// where the archive holds one). fpathList (cleared first) receives the paths written. True
// only when every entry was extracted.
// An archive whose entries declare more than maxSize bytes together, or more than the target's
// file system has free, or one of whose entry names holds a control character (U+0000 to
// U+001F, U+007F), is refused before anything is written. An entry name that would leave
// the target, or lead through a link or a file, is refused: the other entries are still
// unpacked and kept, and the result is false. Any other failure (an entry that cannot be
// opened, read or written, a CRC error) stops the unpacking and takes back every file and
// folder this call made, leaving fpathList empty. The cause of a failure goes to the log, and
// to refusal when one is given (see ZipRefusal).
struct ZipRefusal;
bool unzip(const QString& zpath, QString& dpath, bool bSubDir, QStringList* fpathList = nullptr,
           qint64 maxSize = MAX_UNZIP_SIZE, ZipRefusal* refusal = nullptr);

// What keeps a folder from being packed whole, or an archive from being unpacked whole.
struct ZipRefusal
{
    enum Kind
    {
        None,
        Unreadable,  // a folder, file or archive entry that cannot be read (a path too long, no
                     // permission, a broken archive)
        NotText,     // a name whose bytes are no text in this system's encoding
        Link,        // a link, which an archive cannot keep as a link
        Special,     // a fifo, a socket or a device
        TooLarge,    // a file over the 4 GiB of the classic format
        Failed,      // the archive could not be written or does not hold what was stored; an
                     // unpacked file could not be written
        Changed,     // the folder changed while it was packed (an entry came, went or changed)
        ControlName, // a name holding a control character, which no archive entry may hold
        NoRoom,      // the entries hold more than may be unpacked there (the cap, the free space)
        Unsafe       // an entry name that would leave the target folder
    };
    Kind kind = None;
    QString entry; // the entry concerned, relative to the folder (bytes that are no text escaped)
};

// Packs every file of the folder tree (hidden files included) into a new archive, and every
// empty sub-folder as a folder entry ("sub/empty/"), so that unpacking gives the whole tree
// back. Entry names are relative to the folder, each with its modification time to the
// millisecond in the extended (NTFS) time field besides the 2-second time of the classic
// format. An empty zpath becomes folder + ".zip", or the first free "%1(%2).zip", and is
// written back; an existing archive is never replaced, not even one made at that name a
// moment before (a chosen name then gives way to the next free one, and is written back).
// The folder is read first as the file system holds it: a name that is no text, a link, a fifo, socket or device, or anything that
// cannot be read refuses the packing before the archive is made. True only when every file
// and empty folder was stored and the archive, read back, lists exactly these entries, the
// files with their sizes; a failed archive is removed, and refusal (when given) says why.
// Once written, the folder is walked again and compared with the walk that was packed
// (names, kinds, sizes and modification times of every entry below it): a folder that changed
// meanwhile keeps no archive, and the first entry that differs is named in refusal.
bool zip(const QString& dpath, QString& zpath, ZipRefusal* refusal = nullptr);
// Called by zip with the folder once its archive is written, right before the folder is
// compared with what was packed; empty by default. Tests change the folder there.
void setBeforeCompareHook(std::function<void(const QString& dpath)> hook);
// Called by zip with the archive's path right before it makes the archive's file; empty by
// default. Tests take the name there.
void setBeforeCreateHook(std::function<void(const QString& zpath)> hook);

// Natural order of entry names: trailing numbers compared as numbers when the text before
// them matches ignoring case, else lower-cased text order.
bool lessNatural(const ZipEntryInfo& a, const ZipEntryInfo& b);

} // namespace AuxZip
