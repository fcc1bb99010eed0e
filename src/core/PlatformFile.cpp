#include "core/PlatformFile.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

// Pseudo file systems known by their magic number (linux/magic.h).
struct Magic
{
    unsigned long value;
    const char* name;
};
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
    static const QList<QByteArray> names{"proc",      "sysfs",      "devtmpfs",    "cgroup",    "cgroup2", "debugfs",
                                         "tracefs",   "securityfs", "devpts",      "pstore",    "bpf",     "configfs",
                                         "mqueue",    "efivarfs",   "binfmt_misc", "selinuxfs", "nsfs",    "fusectl",
                                         "hugetlbfs", "autofs",     "rpc_pipefs"};
    return names.contains(type);
}

// The file system type of a device as /proc/self/mountinfo gives it; empty when unknown.
QByteArray mountType(quint64 dev)
{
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
            const int dash = fields.indexOf("-");
            if (fields.size() < 3 || dash < 0 || dash + 1 >= fields.size())
                continue;
            const QList<QByteArray> mm = fields.at(2).split(':');
            if (mm.size() != 2)
                continue;
            types.insert(quint64(makedev(mm.at(0).toUInt(), mm.at(1).toUInt())), fields.at(dash + 1));
        }
    }
    return types.value(dev);
}

} // namespace

EntryStat statEntry(const QString& path)
{
    EntryStat r;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return r;
    r.id = FileId{quint64(st.st_dev), quint64(st.st_ino)};
    if (S_ISREG(st.st_mode))
        r.kind = EntryKind::Regular;
    else if (S_ISDIR(st.st_mode))
        r.kind = EntryKind::Dir;
    else
        r.kind = EntryKind::Special;
    return r;
}

QString pseudoFileSystem(const QString& dpath)
{
    const QByteArray native = QFile::encodeName(dpath);
    struct statfs fs;
    if (::statfs(native.constData(), &fs) == 0) {
        for (const Magic& m : PSEUDO_MAGIC) {
            if ((unsigned long)fs.f_type == m.value)
                return QString::fromLatin1(m.name);
        }
    }
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return QString();
    const QByteArray type = mountType(quint64(st.st_dev));
    return isPseudoType(type) ? QString::fromLatin1(type) : QString();
}

bool openRegularFile(QFile& file, const QString& path, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no path"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    // reads of a regular file never block for long; a plain handle from here on
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

QList<QByteArray> rawEntryNames(const QString& dpath)
{
    QList<QByteArray> names;
    DIR* d = ::opendir(QFile::encodeName(dpath).constData());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(d);
    return names;
}

} // namespace Platform
