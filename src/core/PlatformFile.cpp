/*
 * Wraps the Linux and POSIX file calls in Qt types: status lookups, guarded opening and reading,
 * locking, folder listing, and copying and comparing of whole trees. The tree functions share
 * RawEntry: walkRawTree records a tree parents first, makeRawCopy and setRawAttributes rebuild one
 * entry at a time from such a record, sameRawTree compares two records, and removeRawEntry takes
 * away single entries. DoomedEntries keeps its own caches and tells whether a path survives the
 * removal of the entries announced to it. Failures come back as return values, with a reason in an
 * out parameter where the function has one.
 */
#include "core/PlatformFile.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Platform {

namespace {

// Pseudo file systems known by their magic number (linux/magic.h).
struct Magic
{
    unsigned long value;
    const char* name;
};
// pseudoFileSystem scans this table first. devtmpfs and rpc_pipefs are not in it, so those two are
// recognised only by name, through mountType and isPseudoType.
constexpr Magic PSEUDO_MAGIC[] = {
    {0x9fa0, "proc"},         {0x62656572, "sysfs"},       {0x27e0eb, "cgroup"},       {0x63677270, "cgroup2"},
    {0x64626720, "debugfs"},  {0x74726163, "tracefs"},     {0x73636673, "securityfs"}, {0x1cd1, "devpts"},
    {0x6165676c, "pstore"},   {0xcafe4a11, "bpf"},         {0x62656570, "configfs"},   {0x19800202, "mqueue"},
    {0xde5e81e4, "efivarfs"}, {0x42494e4d, "binfmt_misc"}, {0xf97cff8c, "selinuxfs"},  {0x6e736673, "nsfs"},
    {0x65735543, "fusectl"},  {0x958458f6, "hugetlbfs"},   {0x0187, "autofs"},
};

// File system types whose magic number they share with one that holds files (devtmpfs is a
// tmpfs), found in the mount table by device.
bool isPseudoType(const QByteArray& type)
{
    // Whole names are compared, so a plain "tmpfs" does not match, and neither does the empty type
    // mountType gives for an unknown device.
    static const QList<QByteArray> names{"proc",      "sysfs",      "devtmpfs",    "cgroup",    "cgroup2", "debugfs",
                                         "tracefs",   "securityfs", "devpts",      "pstore",    "bpf",     "configfs",
                                         "mqueue",    "efivarfs",   "binfmt_misc", "selinuxfs", "nsfs",    "fusectl",
                                         "hugetlbfs", "autofs",     "rpc_pipefs"};
    return names.contains(type);
}

// The file system type of a device as /proc/self/mountinfo gives it; empty when unknown.
QByteArray mountType(quint64 dev)
{
    // The mutex guards the table for callers on several threads. It is held during the reading of
    // mountinfo too, so threads that miss at the same time read one after the other.
    static QMutex mutex;
    static QHash<quint64, QByteArray> types;
    QMutexLocker lock(&mutex);
    auto it = types.constFind(dev);
    if (it != types.constEnd())
        return it.value();
    // mounts come and go: read the table again for a device not seen yet
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.split(' ');
            // The number of optional fields before the "-" varies, so the type is found from the
            // dash and not by a fixed index. In "25 30 0:23 / /sys rw shared:7 - sysfs sysfs rw"
            // field 2 is "0:23" and the field after the dash is "sysfs".
            const int dash = fields.indexOf("-");
            if (fields.size() < 3 || dash < 0 || dash + 1 >= fields.size())
                continue;
            const QList<QByteArray> mm = fields.at(2).split(':');
            if (mm.size() != 2)
                continue;
            // makedev packs major and minor the way st_dev holds them, so the key can be compared
            // with a stat result. All devices of the table are kept, not just the one asked for.
            types.insert(quint64(makedev(mm.at(0).toUInt(), mm.at(1).toUInt())), fields.at(dash + 1));
        }
    }
    // A device the table does not name gives an empty type that is not stored, so the next call
    // for it reads the table again.
    return types.value(dev);
}

// A symlink's own mode would come out as Special, so callers follow a link with a second stat
// before they pass its mode here.
EntryKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::Regular;
    if (S_ISDIR(mode))
        return EntryKind::Dir;
    return EntryKind::Special;
}

} // namespace

// Links are followed, so the id and kind are those of the target. An empty path or a failed stat
// gives the EntryStat as it was default-made.
EntryStat statEntry(const QString& path)
{
    EntryStat r;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return r;
    r.id = FileId{quint64(st.st_dev), quint64(st.st_ino)};
    r.kind = kindOfMode(st.st_mode);
    return r;
}

// On false, size and mtimeNs keep what the caller had in them. The time is folded into one number:
// 3 s and 250 ns give 3000000250.
bool sizeAndTime(const QString& path, qint64& size, qint64& mtimeNs)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    size = qint64(st.st_size);
    mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    return true;
}

bool fileStatus(const QString& path, FileStatus& out)
{
    // one lstat for anything but a link, which is followed by a stat more
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::lstat(native.constData(), &st) != 0)
        return false;
    // Taken before the second stat overwrites st: for a link this is the identity of the link
    // itself, while dev and ino below are those of its target.
    const FileId own{quint64(st.st_dev), quint64(st.st_ino)};
    const bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(native.constData(), &st) != 0)
        return false;
    // Nothing is written to out before the last check has passed, so a failed call, a broken link
    // included, leaves it as it was.
    out.link = link;
    out.own = own;
    out.links = quint64(st.st_nlink);
    out.size = qint64(st.st_size);
    out.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    out.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000LL + qint64(st.st_ctim.tv_nsec);
    out.dev = quint64(st.st_dev);
    out.ino = quint64(st.st_ino);
    out.kind = kindOfMode(st.st_mode);
    return true;
}

namespace {

// fileStatus of the paths [from, to) into out.
class StatSlice : public QThread
{
public:
    // Only references to the lists are kept, so both must outlive the thread; fileStatuses waits
    // for each slice before it returns.
    StatSlice(const QStringList& paths, QVector<FileStatus>& out, int from, int to)
        : paths(paths), out(out), from(from), to(to)
    {
    }

    void run() override
    {
        // No lock is needed as the ranges do not overlap. A path that fails leaves its element
        // default-made and does not stop the slice. The vector must not be copied while slices
        // run, or the non-const out[i] would detach it.
        for (int i = from; i < to; ++i)
            fileStatus(paths.at(i), out[i]);
    }

private:
    const QStringList& paths;
    QVector<FileStatus>& out; // each slice writes its own elements only
    const int from;
    const int to;
};

// Below this many paths per thread a thread costs more than it saves.
constexpr int STATS_PER_THREAD = 512;
// Upper limit whatever the number of cores, the calling thread counted in.
constexpr int MAX_STAT_THREADS = 8;

} // namespace

// Results stand at the same index as their paths, however the work is split.
QVector<FileStatus> fileStatuses(const QStringList& paths)
{
    const int n = paths.size();
    QVector<FileStatus> out(n);
    // The division rounds down, so fewer than 1024 paths stay on the calling thread. The lower
    // bound of 1 covers short lists, for which the division gives 0.
    const int threads = qBound(1, qMin(QThread::idealThreadCount(), n / STATS_PER_THREAD), MAX_STAT_THREADS);
    if (threads == 1) {
        for (int i = 0; i < n; ++i)
            fileStatus(paths.at(i), out[i]);
        return out;
    }
    // the calling thread takes the first slice itself
    std::vector<std::unique_ptr<StatSlice>> others;
    // Rounded up so that no path is left over. With 2000 paths and 3 threads per is 667, and the
    // slices are [0, 667), [667, 1334) and [1334, 2000), the last one cut by qMin.
    const int per = (n + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        others.push_back(std::make_unique<StatSlice>(paths, out, t * per, qMin(n, (t + 1) * per)));
        others.back()->start();
    }
    // run() is called directly and not start(), so this slice is worked off on the calling thread
    // while the others are under way.
    StatSlice(paths, out, 0, qMin(n, per)).run();
    // Needed before the return: the slices write into out, and a QThread must not be destroyed
    // while it still runs.
    for (auto& slice : others)
        slice->wait();
    return out;
}

// Gives the type's name, or a null string for a file system that holds files and for a path that
// cannot be looked at. The magic number is tried first as it needs no mount table.
QString pseudoFileSystem(const QString& dpath)
{
    const QByteArray native = QFile::encodeName(dpath);
    struct statfs fs;
    if (::statfs(native.constData(), &fs) == 0) {
        for (const Magic& m : PSEUDO_MAGIC) {
            // f_type is a signed type on common platforms, so it is cast to compare as the
            // unsigned value of the table.
            if ((unsigned long)fs.f_type == m.value)
                return QString::fromLatin1(m.name);
        }
    }
    struct stat st;
    // Reached when the magic number is not in the table or statfs failed; the device number then
    // leads to the name in the mount table.
    if (::stat(native.constData(), &st) != 0)
        return QString();
    const QByteArray type = mountType(quint64(st.st_dev));
    return isPseudoType(type) ? QString::fromLatin1(type) : QString();
}

namespace {

// The open handle of a regular file, its status in st; -1, with why (when given) saying why,
// otherwise. It is opened without blocking, so that a fifo put in the file's place never holds
// the caller, and checked with fstat; the handle keeps O_NONBLOCK.
int openRegularFd(const QString& path, struct stat& st, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return -1;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no path"));
    // O_NOCTTY keeps a terminal found at the path from becoming the controlling one, and O_CLOEXEC
    // keeps the handle out of programs started later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // The check is made on the open handle and not on the path, so what was checked is what will
    // be read, even when the name is given to another file meanwhile. On success the caller owns
    // the handle.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    return fd;
}

} // namespace

// On true, file owns the handle and closes it; on false nothing stays open and why, when given,
// has the reason.
bool openRegularFile(QFile& file, const QString& path, QString* why)
{
    struct stat st;
    const int fd = openRegularFd(path, st, why);
    if (fd < 0)
        return false;
    // reads of a regular file never block for long; a plain handle from here on
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // AutoCloseHandle hands the descriptor over only when the open succeeds, so after a failure it
    // has to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

// An empty result means failure, with the reason in why: a file without bytes is refused as
// "empty" too, so a successful read holds at least one byte.
QByteArray readRegularFile(const QString& path, qint64 maxBytes, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return QByteArray();
    };
    // the reads of a regular file do not heed O_NONBLOCK as a rule (where they do, the read
    // below drops it)
    struct stat st;
    const int fd = openRegularFd(path, st, why);
    if (fd < 0)
        return QByteArray();
    // Closes the handle on each return below, whether the read succeeds or fails.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (st.st_size <= 0)
        return fail(QStringLiteral("empty"));
    // The limit is inclusive: with maxBytes 100 a file of 100 bytes is read and one of 101
    // refused. INT_MAX is a second limit because the size is cast to int for the QByteArray.
    if (st.st_size > maxBytes || st.st_size > qint64(INT_MAX))
        return fail(QStringLiteral("too large"));
    // the size fstat gave, or less when the file shrank meanwhile
    QByteArray bytes(int(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    // One read may give fewer bytes than asked for, so the loop goes on until the buffer is full
    // or the file ends. Bytes added after the fstat are not read.
    while (got < bytes.size()) {
        const ssize_t k = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // a file system that heeds the flag for regular files: read it plainly
            const int flags = ::fcntl(fd, F_GETFL);
            // Tried again only if the flag was set and could be taken off. A second EAGAIN finds
            // it gone and falls through to the error, so this cannot loop forever.
            if (flags != -1 && (flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
                continue;
        }
        if (k < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (k == 0)
            break;
        got += k;
    }
    if (got == 0)
        return fail(QStringLiteral("empty"));
    // The buffer was made uninitialized, so the part no read has filled must be cut off.
    bytes.truncate(int(got));
    return bytes;
}

// Creates the file when it is missing, with 0666 less the umask. Only Append and Truncate in mode
// decide what happens to the old content, and Append wins when both are given.
bool openRegularFileToWrite(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no path"));
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // a fifo without a reader refuses a non-blocking open for writing with ENXIO: say what it is
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file"));
    const bool append = mode & QIODevice::Append;
    // Opened without O_TRUNC, so the content is untouched until fstat has confirmed what was
    // opened; the stat above saw only the name, which may lead elsewhere by now.
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND : 0), 0666);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    // emptied only now that it is known to be a regular file
    if (!append && (mode & QIODevice::Truncate) && ::ftruncate(fd, 0) != 0) {
        // Saved first because close may set errno itself and hide why the truncation failed.
        const int err = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // Truncate is masked out as it has been done above, and reading as the handle was opened for
    // writing only.
    if (!file.open(fd, mode & (QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text),
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

// Takes an exclusive flock without waiting; false means that another open handle has the lock,
// that the lock failed, or that file is not open. The lock is advisory and lasts as long as the
// open handle, so file must stay open to keep it. removeUnlockedFile asks for the same lock and so
// leaves such a file alone.
bool lockOpenFile(QFileDevice& file)
{
    const int fd = file.handle();
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes a regular file only if nobody holds a flock on it. O_NOFOLLOW makes the open fail on a
// symlink, so a link's target is never locked or removed through it.
bool removeUnlockedFile(const QString& path, QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Closing the handle also gives up the lock, so it is held until after the unlink.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file"));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? QStringLiteral("in use") : QString::fromLocal8Bit(std::strerror(errno)));
    // the name must still lead to the file that was locked
    struct stat named;
    // The lock belongs to the opened file, not to its name. If a rename put another file there
    // between open and flock, device and inode differ and the new file is left in place.
    if (::lstat(native.constData(), &named) != 0 || named.st_dev != st.st_dev || named.st_ino != st.st_ino)
        return fail(QStringLiteral("replaced meanwhile"));
    if (::unlink(native.constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

// Lists a folder without "." and "..", in the order readdir gives. A folder that cannot be opened
// gives an empty list and, when asked for, a default-made id.
QList<FolderEntry> listFolder(const QString& dpath, FileId* id)
{
    QList<FolderEntry> out;
    if (id)
        *id = FileId();
    DIR* d = ::opendir(QFile::encodeName(dpath).constData());
    if (!d)
        return out;
    // The descriptor belongs to d and is closed by closedir. The id and the lookups of entries go
    // through it, so they concern the folder being listed even if its path is renamed meanwhile.
    const int fd = ::dirfd(d);
    if (id) {
        struct stat st;
        if (::fstat(fd, &st) == 0)
            *id = FileId{quint64(st.st_dev), quint64(st.st_ino)};
    }
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        FolderEntry entry;
        entry.name = QByteArray(e->d_name);
        // For a link this is the inode of the link itself, although kind tells of what it leads
        // to.
        entry.ino = quint64(e->d_ino);
        // d_type comes with the entry, which spares a stat for each plain file and folder; only
        // links and unknown types need one.
        switch (e->d_type) {
        case DT_REG:
            entry.kind = EntryKind::Regular;
            break;
        case DT_DIR:
            entry.kind = EntryKind::Dir;
            break;
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            entry.kind = EntryKind::Special;
            break;
        case DT_LNK: {
            // followed: a broken link, or one that cannot be followed, is Missing
            entry.link = true;
            struct stat st;
            entry.kind = ::fstatat(fd, e->d_name, &st, 0) == 0 ? kindOfMode(st.st_mode) : EntryKind::Missing;
            break;
        }
        default: {
            // a file system that does not say: the entry itself first, then what a link leads to
            struct stat st;
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                entry.kind = EntryKind::Missing;
            } else if (S_ISLNK(st.st_mode)) {
                entry.link = true;
                entry.kind = ::fstatat(fd, e->d_name, &st, 0) == 0 ? kindOfMode(st.st_mode) : EntryKind::Missing;
            } else {
                entry.kind = kindOfMode(st.st_mode);
                entry.ino = quint64(st.st_ino);
            }
        }
        }
        out.append(entry);
    }
    ::closedir(d);
    return out;
}

namespace {

QString errnoText(const char* step, const QByteArray& path, int err)
{
    // The three values go into one arg call, so a "%1" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1String(step), QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(err)));
}

// Must be called straight after the failed step, as it reads errno. It returns false so that
// callers can report and return in one expression.
bool fail(QString& why, const char* step, const QByteArray& path)
{
    why = errnoText(step, path, errno);
    return false;
}

// Expects an lstat result, or a link would be recorded as its target. The link's text is not
// filled in here; walkRawTree adds it.
RawEntry entryOf(const QByteArray& rel, const struct stat& st)
{
    RawEntry e;
    e.rel = rel;
    if (S_ISREG(st.st_mode))
        e.kind = RawEntry::File;
    else if (S_ISDIR(st.st_mode))
        e.kind = RawEntry::Dir;
    else if (S_ISLNK(st.st_mode))
        e.kind = RawEntry::Link;
    else
        e.kind = RawEntry::Special;
    // Kept for files only: the size of a folder depends on the file system and its history, and
    // sameEntry compares sizes.
    e.size = e.kind == RawEntry::File ? qint64(st.st_size) : 0;
    // The permission bits with setuid, setgid and sticky, without the type bits: 0100644 becomes
    // 0644.
    e.mode = quint32(st.st_mode & 07777);
    e.atimeSec = qint64(st.st_atim.tv_sec);
    e.atimeNsec = qint64(st.st_atim.tv_nsec);
    e.mtimeSec = qint64(st.st_mtim.tv_sec);
    e.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    return e;
}

bool readLinkTarget(const QByteArray& path, QByteArray& target, QString& why)
{
    target.resize(PATH_MAX);
    const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        return fail(why, "read link", path);
    // readlink cuts a long target without an error and adds no terminator. A completely filled
    // buffer may therefore be a cut one and is refused.
    if (n >= target.size()) {
        why = errnoText("read link", path, ENAMETOOLONG);
        return false;
    }
    target.resize(int(n));
    return true;
}

// Writes all of buf to fd, across short writes and interrupted calls.
bool writeAll(int fd, const char* buf, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, buf, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        buf += w;
        n -= w;
    }
    return true;
}

// Copies one file into a new one at path and flushes it. On failure no partial copy is left
// behind, and why names the first step that failed.
bool copyFileBytes(const QByteArray& source, const QByteArray& path, const RawEntry& e, QString& why)
{
    const int in = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return fail(why, "open", source);
    struct stat st;
    const bool regular = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        why = errnoText("open", source, errno != 0 ? errno : EINVAL);
        ::close(in);
        return false;
    }
    // O_EXCL refuses a name that is already taken, so nothing is overwritten, and the unlink at
    // the end can only concern a file made here. The mode is 0600 until setRawAttributes gives the
    // recorded one.
    const int out = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        fail(why, "create", path);
        ::close(in);
        return false;
    }
    std::vector<char> buf(1 << 20);
    bool ok = true;
    qint64 done = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = fail(why, "read", source);
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(out, buf.data(), n)) {
            ok = fail(why, "write", path);
            break;
        }
        done += n;
    }
    // the data must be on the disk before the source may go; a late write error shows here
    if (ok && ::fsync(out) != 0)
        ok = fail(why, "flush", path);
    // close stands first in the condition so that it runs after an earlier error too; its own
    // error is reported only if there was none before.
    if (::close(out) != 0 && ok)
        ok = fail(why, "close", path);
    ::close(in);
    // e.size is what the walk recorded. A different count means that the source grew or shrank
    // since, so the copy does not match the record.
    if (ok && done != e.size) {
        why = QStringLiteral("copy %1: %2 bytes read, %3 expected")
                  .arg(QString::fromLocal8Bit(source))
                  .arg(done)
                  .arg(e.size);
        ok = false;
    }
    if (!ok)
        ::unlink(path.constData());
    return ok;
}

} // namespace

// Joins without doubling the slash: "/" and "a" give "/a", "/x" and "a" give "/x/a". An empty rel
// stands for the root itself.
QByteArray rawPath(const QByteArray& root, const QByteArray& rel)
{
    if (rel.isEmpty())
        return root;
    if (root.endsWith('/'))
        return root + rel;
    return root + '/' + rel;
}

// Records root, under an empty rel, and all below it without following links, so a link to a
// parent folder causes no loop. One entry that cannot be read fails the whole walk, and entries
// then holds only a part of the tree.
bool walkRawTree(const QByteArray& root, QList<RawEntry>& entries, QString& why)
{
    entries.clear();
    struct stat st;
    if (::lstat(root.constData(), &st) != 0)
        return fail(why, "stat", root);
    entries.append(entryOf(QByteArray(), st));
    if (entries.first().kind == RawEntry::Link && !readLinkTarget(root, entries.first().target, why))
        return false;
    // breadth first: every folder comes before what it holds
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).kind != RawEntry::Dir)
            continue;
        // A copy and not a reference, as the appends below may move the list's storage.
        const QByteArray rel = entries.at(i).rel;
        const QByteArray dpath = rawPath(root, rel);
        DIR* d = ::opendir(dpath.constData());
        if (!d)
            return fail(why, "list", dpath);
        QList<QByteArray> names;
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared before each call so that an old value is not taken for a failure.
        errno = 0;
        while (const dirent* de = ::readdir(d)) {
            const QByteArray name(de->d_name);
            if (name != "." && name != "..")
                names.append(name);
            errno = 0;
        }
        const int readError = errno;
        ::closedir(d);
        if (readError != 0) {
            why = errnoText("list", dpath, readError);
            return false;
        }
        // Looked at only after closedir, so one folder handle is open at a time however deep the
        // tree is.
        for (const QByteArray& name : qAsConst(names)) {
            const QByteArray childRel = rel.isEmpty() ? name : rel + '/' + name;
            const QByteArray path = rawPath(root, childRel);
            if (::lstat(path.constData(), &st) != 0)
                return fail(why, "stat", path);
            RawEntry e = entryOf(childRel, st);
            if (e.kind == RawEntry::Link && !readLinkTarget(path, e.target, why))
                return false;
            entries.append(e);
        }
    }
    return true;
}

// Makes a single entry without its content or attributes in the case of a folder. The parent must
// exist already, which the order of walkRawTree ensures. A name already taken is an error for
// folders, links and files alike, and special files are refused.
bool makeRawCopy(const QByteArray& source, const QByteArray& path, const RawEntry& e, QString& why)
{
    switch (e.kind) {
    case RawEntry::Dir:
        // owner-only while it is filled; setRawAttributes gives the source's bits
        return ::mkdir(path.constData(), 0700) == 0 || fail(why, "make folder", path);
    case RawEntry::Link:
        return ::symlink(e.target.constData(), path.constData()) == 0 || fail(why, "make link", path);
    case RawEntry::File:
        return copyFileBytes(source, path, e, why);
    case RawEntry::Special:
        break;
    }
    why = errnoText("copy", source, EINVAL);
    return false;
}

// Call it for a folder after its content has been made: each entry created inside sets the
// folder's modification time anew, and the recorded mode may forbid writing.
bool setRawAttributes(const QByteArray& path, const RawEntry& e, QString& why)
{
    QStringList refused;
    int err = 0;
    // chmod follows links and would change the target, so a link keeps its mode; its times are set
    // on the link itself by AT_SYMLINK_NOFOLLOW.
    if (e.kind != RawEntry::Link && ::chmod(path.constData(), mode_t(e.mode)) != 0) {
        err = errno;
        refused << errnoText("set mode", path, err);
    }
    struct timespec ts[2];
    ts[0].tv_sec = time_t(e.atimeSec);
    ts[0].tv_nsec = long(e.atimeNsec);
    ts[1].tv_sec = time_t(e.mtimeSec);
    ts[1].tv_nsec = long(e.mtimeNsec);
    // the times are tried even when the mode was refused: a file system may hold one of them
    if (::utimensat(AT_FDCWD, path.constData(), ts, AT_SYMLINK_NOFOLLOW) != 0) {
        err = errno;
        refused << errnoText("set times", path, err);
    }
    if (refused.isEmpty())
        return true;
    why = refused.join(QStringLiteral("; "));
    // Building the texts may have changed errno, so it is set back for the caller. With two
    // refusals it is that of the times.
    errno = err;
    return false;
}

namespace {

// Mode and access time are not compared; reading a file may move its access time by itself.
bool sameEntry(const RawEntry& a, const RawEntry& b, bool withTime)
{
    return a.kind == b.kind && a.size == b.size && a.target == b.target &&
           (!withTime || (a.mtimeSec == b.mtimeSec && a.mtimeNsec == b.mtimeNsec));
}

} // namespace

// Compares two walks of one tree and reports the first difference: changed is its rel, empty for
// the root, and why the kind of change. Folder times come last, because a new or removed entry
// changes its folder's time too and the entry itself is the better answer.
bool sameRawTree(const QList<RawEntry>& before, const QList<RawEntry>& after, const RawTreeAllowance& allowed,
                 QByteArray& changed, QString& why)
{
    const auto counted = [&allowed](const RawEntry& e) {
        // An empty leftOut leaves out nothing, so the root, whose rel is empty, is always
        // compared. Only the entry itself is skipped; what lies below it still counts.
        return allowed.leftOut.isEmpty() || e.rel != allowed.leftOut;
    };
    // Index in after by rel. Entries found in before are taken out, so what remains at the end is
    // new.
    QHash<QByteArray, int> now;
    for (int i = 0; i < after.size(); ++i) {
        if (counted(after.at(i)))
            now.insert(after.at(i).rel, i);
    }
    QList<QPair<int, int>> folders; // before, after
    for (int i = 0; i < before.size(); ++i) {
        const RawEntry& e = before.at(i);
        if (!counted(e))
            continue;
        const int j = now.value(e.rel, -1);
        // The modification time of a folder is left aside here and checked in the last loop,
        // unless freeTimes names the folder.
        if (j < 0 || !sameEntry(e, after.at(j), e.kind != RawEntry::Dir)) {
            changed = e.rel;
            why = j < 0 ? QStringLiteral("gone") : QStringLiteral("changed");
            return false;
        }
        if (e.kind == RawEntry::Dir && !allowed.freeTimes.contains(e.rel))
            folders.append({i, j});
        now.remove(e.rel);
    }
    if (!now.isEmpty()) {
        // the first new entry in walk order
        int first = after.size();
        for (int j : qAsConst(now))
            first = qMin(first, j);
        changed = after.at(first).rel;
        why = QStringLiteral("new");
        return false;
    }
    for (const auto& f : qAsConst(folders)) {
        if (!sameEntry(before.at(f.first), after.at(f.second), true)) {
            changed = before.at(f.first).rel;
            why = QStringLiteral("its time changed");
            return false;
        }
    }
    return true;
}

// rmdir takes only an empty folder, so what it holds must go first; a walkRawTree list gone
// through backwards gives that order. For a link, unlink removes the link and not its target.
bool removeRawEntry(const QByteArray& path, bool bDir, QString& why)
{
    if ((bDir ? ::rmdir(path.constData()) : ::unlink(path.constData())) == 0)
        return true;
    return fail(why, "remove", path);
}

bool mayChangeFolder(const QByteArray& dpath, QString& why)
{
    // Adding or removing an entry needs both write and search permission on the folder. access
    // judges by the real user id, not the effective one.
    return ::access(dpath.constData(), W_OK | X_OK) == 0 || fail(why, "write into", dpath);
}

// ---- DoomedEntries ----

namespace {

// The real path of what path leads to, links followed; empty when it cannot be made.
QString realPathOfEntry(const QString& path)
{
    // With a null buffer realpath allocates the result, which has to be given back with free.
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return QString();
    const QString out = QFile::decodeName(QByteArray(real));
    ::free(real);
    return out;
}

} // namespace

// Looks at a path once and keeps the result, a failed look included, so later questions cost no
// system call. own is the entry itself, id what it leads to; for a broken link there and own are
// set while kind and id keep their defaults.
DoomedEntries::Look DoomedEntries::lookOnce(const QString& path)
{
    const auto it = looks.constFind(path);
    if (it != looks.constEnd())
        return it.value();
    Look look;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (!path.isEmpty() && ::lstat(native.constData(), &st) == 0) {
        look.there = true;
        look.own = FileId{quint64(st.st_dev), quint64(st.st_ino)};
        look.link = S_ISLNK(st.st_mode);
        if (!look.link || ::stat(native.constData(), &st) == 0) {
            look.kind = kindOfMode(st.st_mode);
            look.id = FileId{quint64(st.st_dev), quint64(st.st_ino)};
            look.links = quint64(st.st_nlink);
        }
    }
    looks.insert(path, look);
    return look;
}

// Takes over a status the caller already has, which spares lookOnce its system calls. st must come
// from a fileStatus that succeeded, as the entry is put down as existing.
void DoomedEntries::seen(const QString& path, const FileStatus& st)
{
    Look look;
    look.there = true;
    look.own = st.own;
    look.link = st.link;
    look.kind = st.kind;
    look.id = FileId{st.dev, st.ino};
    look.links = st.links;
    looks.insert(path, look);
}

QString DoomedEntries::realPathOf(const QString& path)
{
    // an entry that is no link is where its folder really is: that folder's real path is
    // made once for all the pictures it holds
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    // The short way needs a plain name inside a folder. A link, an entry right under the root, a
    // trailing slash, "." and ".." are resolved in full instead.
    if (slash <= 0 || lookOnce(path).link || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return realPathOfEntry(path);
    const QString folder = path.left(slash);
    auto it = realFolders.find(folder);
    if (it == realFolders.end())
        it = realFolders.insert(folder, realPathOfEntry(folder));
    if (it.value().isEmpty())
        return QString();
    // If /p is a link to /q, "/p/x.jpg" becomes "/q/x.jpg". The root case avoids a double slash
    // when the folder leads to "/".
    return it.value() == QLatin1String("/") ? QLatin1Char('/') + name : it.value() + QLatin1Char('/') + name;
}

// Marks what path leads to, links followed, as going away; false if there is nothing. A folder is
// also kept by its real path, so that stays can recognise what lies below it.
bool DoomedEntries::addDoomed(const QString& path)
{
    const Look look = lookOnce(path);
    if (look.kind == EntryKind::Missing)
        return false;
    doomedIds.insert(look.id, true);
    if (look.kind == EntryKind::Dir) {
        const QString real = realPathOfEntry(path);
        if (!real.isEmpty())
            doomedFolders.insert(real, true);
    }
    // a partner asked before is asked again against the new entry
    answers.clear();
    return true;
}

// Only queued: the file is looked at when takeDoomedFiles runs, which stays calls for a file with
// several names.
void DoomedEntries::addDoomedFile(const QString& path)
{
    doomedFiles.append(path);
    answers.clear();
}

void DoomedEntries::takeDoomedFiles()
{
    for (const QString& path : qAsConst(doomedFiles)) {
        const Look look = lookOnce(path);
        // own and not id: removing a link takes away the link, and its target stays.
        if (look.there)
            doomedIds.insert(look.own, true);
    }
    doomedFiles.clear();
}

// Tells whether path still leads to something once all doomed entries are gone. The identity is
// tested first, then, if folders are doomed, each folder above it.
bool DoomedEntries::stays(const QString& path)
{
    const auto known = answers.constFind(path);
    if (known != answers.constEnd())
        return known.value();
    const Look look = lookOnce(path);
    // a file with a second name may be a hard link to a doomed folder's file
    if (look.links > 1 && look.kind != EntryKind::Dir && !doomedFiles.isEmpty())
        takeDoomedFiles();
    bool stays = look.kind != EntryKind::Missing && !doomedIds.contains(look.id);
    if (stays && !doomedFolders.isEmpty()) {
        // the folders on the way from the root to it, links followed: none of them may go
        QString real = realPathOf(path);
        // For "/a/b/c.jpg" it asks for "/a/b/c.jpg", "/a/b" and "/a", and ends there. Cutting at
        // slashes keeps a doomed "/a/b" from matching "/a/bc".
        while (stays && !real.isEmpty()) {
            if (doomedFolders.contains(real))
                stays = false;
            const int slash = real.lastIndexOf(QLatin1Char('/'));
            real = slash > 0 ? real.left(slash) : QString();
        }
    }
    answers.insert(path, stays);
    return stays;
}

// A null string means that the entry can be opened for reading, otherwise it is the system's error
// text. missing, when given, becomes true only if stat fails with ENOENT, as it also does for a
// broken link.
QString accessError(const QString& path, bool* missing)
{
    if (missing)
        *missing = false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) {
        if (missing)
            *missing = errno == ENOENT;
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    // The entry is really opened and closed again, as permission bits alone do not settle what the
    // system will allow.
    if (S_ISDIR(st.st_mode)) {
        DIR* d = ::opendir(native.constData());
        if (!d)
            return QString::fromLocal8Bit(std::strerror(errno));
        ::closedir(d);
        return QString();
    }
    // O_NONBLOCK keeps the open of a fifo without a writer from waiting.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return QString();
}

} // namespace Platform
