#include "core/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// nearest existing ancestor of a path (the path itself when it exists)
QString existingAncestor(const QString& path)
{
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// The folders that count as mount points of their own (setVolumeBoundaries), clean and absolute.
QStringList& volumeBoundaries()
{
    static QStringList list;
    return list;
}

// The deepest listed boundary that holds the path (absolute, clean), or empty.
QString boundaryOf(const QString& path)
{
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString best;
    for (const QString& b : volumeBoundaries()) {
        const bool inside = p == b || p.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
        if (inside && b.size() > best.size())
            best = b;
    }
    return best;
}

quint64 kbField(const char* line, const char* name)
{
    const size_t n = std::strlen(name);
    if (std::strncmp(line, name, n) != 0 || line[n] != ':')
        return 0;
    unsigned long long kb = 0;
    if (std::sscanf(line + n + 1, "%llu", &kb) != 1)
        return 0;
    return quint64(kb) * 1024u;
}

} // namespace

namespace Platform {

void sleepMs(unsigned long ms)
{
    QThread::msleep(ms);
}

bool memoryCounters(MemoryCounters& c)
{
    c = MemoryCounters();
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return false;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (quint64 v = kbField(line, "VmRSS"))
            c.WorkingSetSize = v;
        else if (quint64 v = kbField(line, "VmHWM"))
            c.PeakWorkingSetSize = v;
        else if (quint64 v = kbField(line, "VmSize"))
            c.PagefileUsage = v;
        else if (quint64 v = kbField(line, "VmPeak"))
            c.PeakPagefileUsage = v;
    }
    std::fclose(f);
    struct rusage ru;
    if (getrusage(RUSAGE_SELF, &ru) == 0)
        c.PageFaultCount = quint64(ru.ru_minflt) + quint64(ru.ru_majflt);
    return true;
}

quint64 workingSetSize()
{
    // /proc/self/statm: size resident shared ... in pages
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long long size = 0, resident = 0;
    const int n = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (n != 2)
        return 0;
    return quint64(resident) * quint64(sysconf(_SC_PAGESIZE));
}

quint64 totalPhysicalMemory()
{
    struct sysinfo si;
    if (sysinfo(&si) != 0)
        return 0;
    return quint64(si.totalram) * quint64(si.mem_unit);
}

void setVolumeBoundaries(const QStringList& dpaths)
{
    QStringList& list = volumeBoundaries();
    list.clear();
    for (const QString& d : dpaths)
        list.append(QDir::cleanPath(QFileInfo(d).absoluteFilePath()));
}

QString mountRoot(const QString& path)
{
    const QString boundary = boundaryOf(path);
    if (!boundary.isEmpty())
        return boundary;
    QStorageInfo info(existingAncestor(path));
    QString root = info.isValid() ? info.rootPath() : QStringLiteral("/");
    if (root.isEmpty())
        root = QStringLiteral("/");
    if (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

bool sameFileSystem(const QString& pathA, const QString& pathB)
{
    if (!volumeBoundaries().isEmpty() && boundaryOf(pathA) != boundaryOf(pathB))
        return false;
    struct stat sa, sb;
    const QByteArray a = QFile::encodeName(existingAncestor(pathA));
    const QByteArray b = QFile::encodeName(existingAncestor(pathB));
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

RenameResult renamePath(const QString& src, const QString& dst)
{
    if (!volumeBoundaries().isEmpty() && boundaryOf(src) != boundaryOf(dst)) {
        errno = EXDEV;
        return RenameResult::CrossDevice;
    }
    errno = 0;
    if (std::rename(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) == 0)
        return RenameResult::Done;
    return errno == EXDEV ? RenameResult::CrossDevice : RenameResult::Failed;
}

bool setFileTimes(const QString& fpath, const QDateTime& modified, const QDateTime& accessed)
{
    QFile f(fpath);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    bool ok = true;
    if (modified.isValid())
        ok = f.setFileTime(modified, QFileDevice::FileModificationTime) && ok;
    if (accessed.isValid())
        ok = f.setFileTime(accessed, QFileDevice::FileAccessTime) && ok;
    return ok;
}

bool openDetached(const QString& path)
{
    return startDetached(QStringLiteral("xdg-open"), {path});
}

bool startDetached(const QString& program, const QStringList& args)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, args);
}

bool showInFolder(const QString& fpath)
{
    const QFileInfo fi(fpath);
    return openDetached(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
}

QString defaultExplorer()
{
    const QString p = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return p.isEmpty() ? QStringLiteral("xdg-open") : p;
}

QString toNative(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QTextCodec* localCodec()
{
    return QTextCodec::codecForLocale();
}

QString bitText()
{
    return QSysInfo::WordSize == 64 ? QStringLiteral("64bit") : QStringLiteral("32bit");
}

bool isReadOnlyFile(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (::stat(p.constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true; // made read-only on purpose, whatever this process could write
    return ::access(p.constData(), W_OK) != 0;
}

bool copyModeAndGroup(const QString& path, QFileDevice& file)
{
    struct stat from, to;
    const int fd = file.handle();
    if (::stat(QFile::encodeName(path).constData(), &from) != 0 || fd < 0 || ::fstat(fd, &to) != 0)
        return false;
    mode_t mode = from.st_mode & 0777;
    if (from.st_gid != to.st_gid && ::fchown(fd, uid_t(-1), from.st_gid) != 0)
        mode &= ~mode_t(S_IRWXG);
    return ::fchmod(fd, mode) == 0;
}

bool syncFile(QFileDevice& file)
{
    const int fd = file.handle();
    return fd >= 0 && ::fsync(fd) == 0;
}

bool syncFolder(const QString& dpath)
{
    const int fd = ::open(QFile::encodeName(dpath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

QString openFilePath(QFileDevice& file)
{
    const int fd = file.handle();
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0)
        return QString();
    // the kernel keeps the current path of every open file
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (n <= 0 || n >= target.size())
        return QString();
    target.truncate(int(n));
    return QFile::decodeName(target);
}

QString lastErrorText()
{
    return errno == 0 ? QString() : qt_error_string(errno);
}

} // namespace Platform
