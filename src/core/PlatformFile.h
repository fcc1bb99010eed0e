#pragma once

// What a folder walk and the readers of walked files need to know of the file system: the
// identity and kind of an entry, whether a folder lies on a pseudo file system, opening only
// regular files without blocking, and a folder's entry names as raw bytes.

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QString>

class QFile;
class QFileDevice;

namespace Platform {

// A file or folder, the same whatever name or link leads to it.
struct FileId
{
    quint64 dev = 0;
    quint64 ino = 0;
    bool operator==(const FileId& o) const { return dev == o.dev && ino == o.ino; }
};
inline uint qHash(const FileId& id, uint seed = 0)
{
    return ::qHash(id.dev, seed) ^ ::qHash(id.ino, seed * 31u + 7u);
}

enum class EntryKind
{
    Missing, // nothing there, a broken link, or not accessible
    Regular, // a regular file
    Dir,     // a folder
    Special  // a fifo, a socket, a device
};

struct EntryStat
{
    EntryKind kind = EntryKind::Missing;
    FileId id;
};

// The kind and identity of what path leads to, links followed.
EntryStat statEntry(const QString& path);
// Why path cannot be looked at, listed (a folder) or opened for reading (anything else), as the
// system says it (strerror); empty when it can. For the moment a failure is told: it tries
// again, so it is no test to run before each use. missing (when given) tells whether path
// names nothing (ENOENT).
QString accessError(const QString& path, bool* missing = nullptr);

// The size in bytes and the last modification time (nanoseconds since the epoch) of what
// path leads to, links followed, in one call; false, nothing written, when nothing is there.
bool sizeAndTime(const QString& path, qint64& size, qint64& mtimeNs);

// What stat says of what path leads to, links followed: enough to tell a rewrite that kept the
// size and the modification time (touch -r, a file system with coarse times) by its change
// time, and another file put in its place by its device and inode.
struct FileStatus
{
    qint64 size = 0;
    qint64 mtimeNs = 0; // nanoseconds since the epoch
    qint64 ctimeNs = 0; // the status change time, which no program sets back
    quint64 dev = 0;
    quint64 ino = 0;
    EntryKind kind = EntryKind::Missing;
    quint64 links = 0; // the hard links of what it leads to
    bool link = false; // path itself is a symbolic link
    FileId own;        // of the entry itself (a link's own)
};
// False, nothing written, when nothing is there.
bool fileStatus(const QString& path, FileStatus& out);
// fileStatus of each path: out[i] for paths[i], kind Missing where nothing is there. Many
// paths are looked at by a few threads at once (each stat is a walk of its path in the
// kernel, and a check of thousands of files is mostly that); the call returns when all are.
QVector<FileStatus> fileStatuses(const QStringList& paths);

// The type of the pseudo file system a folder lies on ("proc", "sysfs", "devtmpfs",
// "cgroup2", ...), empty when it lies on a file system that holds files.
QString pseudoFileSystem(const QString& dpath);

// Opens path for reading when it is a regular file. It is opened without blocking (a fifo
// put in its place never holds the caller), the open handle is checked with fstat, and only
// then read normally. False, file closed, otherwise; why (when given) says what was found.
bool openRegularFile(QFile& file, const QString& path, QString* why = nullptr);

// Opens path for writing when it is a regular file, making it when nothing is there; mode is
// QIODevice::WriteOnly with Append (writes go to the end) or Truncate (the file is emptied),
// and Text when wanted. As openRegularFile, it never blocks on a fifo, and a device, a fifo or
// a folder in its place is refused ("not a regular file") before anything is changed.
bool openRegularFileToWrite(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why = nullptr);

// Takes a lock of the open file that only its closing gives back: a second process (or a
// second open of the file) asking with removeUnlockedFile sees it in use.
bool lockOpenFile(QFileDevice& file);

// Removes the regular file at path unless an open handle holds its lock (lockOpenFile); never
// follows a link and never waits. False, with why, when it was left.
bool removeUnlockedFile(const QString& path, QString* why = nullptr);

// The whole of a regular file, checked as openRegularFile checks it, with the fewest calls
// to the system (open, fstat, read, close: a search reads a hundred thousand small files,
// and each call costs as much as decoding a small picture). Empty, with why (when given)
// saying why, when path is no regular file, cannot be read, is empty or holds more than
// maxBytes.
QByteArray readRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);

// One entry of a folder: its name as the file system holds it, and what it leads to, links
// followed.
struct FolderEntry
{
    QByteArray name;
    EntryKind kind = EntryKind::Missing;
    bool link = false; // the entry itself is a symbolic link (kind is what it leads to)
    quint64 ino = 0;   // the entry's inode number as the folder holds it (0 when not given)
};

// The entries of a folder in one pass over it, "." and ".." left out; empty when it cannot be
// read. The kind comes with the entry where the file system gives it, so a folder of plain
// files costs no call per file; a link or an entry of unknown type is looked up. id (when
// given) gets the folder's own identity, zeros when it cannot be read.
QList<FolderEntry> listFolder(const QString& dpath, FileId* id = nullptr);

// ---- what a delete leaves behind ----

// The question before a delete asks of each partner of a doomed file or folder whether it is
// still a copy once the doomed entries have gone. Another name of the same file is none: a
// partner is gone when, links followed, it is a doomed entry itself (the same device and
// inode), or lies in or leads into a doomed folder. It is asked at the moment of the delete,
// from the disk. Each path is looked at once per question, however often it is asked: one
// lstat (a stat more for a link), and for a partner the real path of its folder, made once for
// all the files of that folder (a link's own real path is made for it alone).
class DoomedEntries
{
public:
    // Marks what path leads to as going, with everything below it when it is a folder. False,
    // nothing marked, when nothing is there.
    bool addDoomed(const QString& path);
    // Marks a file that a doomed folder holds as going itself, links not followed: a link in the
    // folder goes, what it leads to stays. Any other name of such a file is either in or
    // through the doomed folder (which addDoomed covers) or a hard link, and a hard link is
    // only met in a partner with more than one link: the file is looked at once the first such
    // partner is asked, so a delete of folders that share no file with their partners costs
    // no call per file.
    void addDoomedFile(const QString& path);
    // Whether what path leads to is there and stays once the doomed entries have gone.
    bool stays(const QString& path);
    // What the same question saw at path a moment ago (fileStatus), taken as the look at it:
    // the path is not looked at again.
    void seen(const QString& path, const FileStatus& st);

private:
    // What a path is, from one lstat (and a stat more for a link).
    struct Look
    {
        EntryKind kind = EntryKind::Missing; // of what it leads to, links followed
        FileId id;                           // of what it leads to
        FileId own;                          // of the entry itself (a link's own)
        quint64 links = 0;                   // the hard links of what it leads to
        bool link = false;                   // the entry is a symbolic link
        bool there = false;                  // the entry itself is there (a dangling link is)
    };
    Look lookOnce(const QString& path);
    // The real path of what path leads to, links followed; each folder's is made once.
    QString realPathOf(const QString& path);
    // Looks at the doomed folders' files not looked at yet.
    void takeDoomedFiles();
    QHash<QString, Look> looks;          // every path looked at, by the name it was given
    QHash<QString, QString> realFolders; // the real paths of the folders of partners asked
    QHash<QString, bool> answers;        // stays() of every partner asked
    QHash<FileId, bool> doomedIds;       // the doomed entries, links followed
    QHash<QString, bool> doomedFolders;  // the real paths of the doomed folders
    QStringList doomedFiles;             // files of doomed folders not looked at yet
};

// ---- trees as the file system holds them (names as bytes, links not followed) ----

// One entry of a walked tree.
struct RawEntry
{
    enum Kind
    {
        File,
        Dir,
        Link,
        Special // a fifo, a socket, a device
    };
    QByteArray rel; // the path below the walked root, "" for the root itself
    Kind kind = File;
    qint64 size = 0;   // the bytes of a file
    QByteArray target; // what a link leads to, as stored in it
    quint32 mode = 0;  // permission bits
    qint64 atimeSec = 0, atimeNsec = 0, mtimeSec = 0, mtimeNsec = 0;
};

// The path of entry rel below root.
QByteArray rawPath(const QByteArray& root, const QByteArray& rel);

// Walks the entry at root and, when it is a folder, every entry below it, each folder
// before what it holds; links are listed, never followed. False at the first entry that
// cannot be read (a folder that cannot be listed, a path too long), why telling the step
// and the system's error.
bool walkRawTree(const QByteArray& root, QList<RawEntry>& entries, QString& why);

// Makes at path what e is: an empty folder (owner-only until setRawAttributes), a file
// holding the bytes of source, flushed to the disk, or a link with e's target. Never
// replaces anything. A file whose copy could not be completed is removed again. False,
// with why, on any failure.
bool makeRawCopy(const QByteArray& source, const QByteArray& path, const RawEntry& e, QString& why);

// Gives a made entry e's permission bits (not to a link) and its access and modification
// times (a link's own). A folder's times are set after its contents were made. A file system
// that holds no Unix modes (vfat through FUSE) refuses the bits, and maybe the times: each is
// tried, and false, with why naming what was refused, leaves the entry as it was made.
bool setRawAttributes(const QByteArray& path, const RawEntry& e, QString& why);

// What a second walk of a tree may differ in from the first without counting as a change.
struct RawTreeAllowance
{
    QByteArray leftOut;         // an entry neither walk counts (empty: none)
    QSet<QByteArray> freeTimes; // folders whose own time does not count ("" is the root)
};

// Whether after, a second walkRawTree of the tree that before was walked from, still holds
// what before found: every entry of the same kind, size, link target and modification time,
// and no entry more. Folders' own times are looked at last: an entry that came or went changes
// its folder's time too, and it is that entry the caller wants to name. False, with changed
// the first entry that differs ("" for the root) and why "gone", "changed", "new" or "its
// time changed".
bool sameRawTree(const QList<RawEntry>& before, const QList<RawEntry>& after, const RawTreeAllowance& allowed,
                 QByteArray& changed, QString& why);

// Removes one entry: a folder with rmdir (it must be empty), anything else with unlink.
bool removeRawEntry(const QByteArray& path, bool bDir, QString& why);

// Whether this process may add and remove entries in the folder (a read-only mount says
// no; write permission and search permission are asked for).
bool mayChangeFolder(const QByteArray& dpath, QString& why);

} // namespace Platform
