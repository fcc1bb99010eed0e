#pragma once

// What a folder walk and the readers of walked files need to know of the file system: the
// identity and kind of an entry, whether a folder lies on a pseudo file system, opening only
// regular files without blocking, and a folder's entry names as raw bytes.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class QFile;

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

// The type of the pseudo file system a folder lies on ("proc", "sysfs", "devtmpfs",
// "cgroup2", ...), empty when it lies on a file system that holds files.
QString pseudoFileSystem(const QString& dpath);

// Opens path for reading when it is a regular file. It is opened without blocking (a fifo
// put in its place never holds the caller), the open handle is checked with fstat, and only
// then read normally. False, file closed, otherwise; why (when given) says what was found.
bool openRegularFile(QFile& file, const QString& path, QString* why = nullptr);

// The names of a folder's entries as the file system holds them, "." and ".." left out.
QList<QByteArray> rawEntryNames(const QString& dpath);

} // namespace Platform
