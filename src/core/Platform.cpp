#include "core/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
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

#include <atomic>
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

// The mount table a test put in place of the system's; empty for the system's own.
QMutex mountTableMutex;
QStringList mountTableOverride;

// A mount point as the mount table writes it: space, tab, new line and backslash as octal
// escapes.
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int v = digits.toInt(&ok, 8);
            if (ok && v < 256) {
                out.append(char(v));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QFile::decodeName(out);
}

// Every mount point of the system's mount table, pseudo file systems included: a path on any
// of them has that mount as its file system. Automounter points are left out: looking for a
// folder below one would mount it (or ask the network for a host of that name). Without a
// readable table, the mounts Qt finds.
QStringList systemMountRoots()
{
    QStringList roots;
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (table.open(QIODevice::ReadOnly)) {
        // the file reports a size of 0: read it as a stream
        const QList<QByteArray> lines = table.readAll().split('\n');
        for (const QByteArray& line : lines) {
            // device, mount point, type, options, ...
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 3 && fields.at(2) != "autofs")
                roots << unescapeMountField(fields.at(1));
        }
        if (!roots.isEmpty())
            return roots;
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid())
            roots << volume.rootPath();
    return roots;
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

namespace {

// /proc/self/statm, opened once by each thread that asks (the search workers ask after every
// file: opening the file each time cost more than reading it) and closed when it ends.
struct StatmFile
{
    int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    StatmFile() = default;
    StatmFile(const StatmFile&) = delete;
    StatmFile& operator=(const StatmFile&) = delete;
    ~StatmFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

quint64 workingSetSize()
{
    // size resident shared ... in pages
    static thread_local StatmFile statm;
    if (statm.fd < 0)
        return 0;
    char text[128];
    const ssize_t n = ::pread(statm.fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    unsigned long long size = 0, resident = 0;
    if (std::sscanf(text, "%llu %llu", &size, &resident) != 2)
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

QStringList mountRoots()
{
    QStringList roots;
    {
        QMutexLocker lock(&mountTableMutex);
        roots = mountTableOverride;
    }
    if (roots.isEmpty())
        roots = systemMountRoots();
    QStringList out;
    for (QString r : qAsConst(roots)) {
        r = QDir::cleanPath(r);
        if (r.startsWith(QLatin1Char('/')) && !out.contains(r))
            out << r;
    }
    // the root first, listed or not
    out.removeAll(QStringLiteral("/"));
    out.prepend(QStringLiteral("/"));
    return out;
}

QString mountRoot(const QString& path)
{
    const QString boundary = boundaryOf(path);
    if (!boundary.isEmpty())
        return boundary;
    const QString ancestor = existingAncestor(path);
    QString real = QFileInfo(ancestor).canonicalFilePath();
    if (real.isEmpty())
        real = ancestor;
    QString best = QStringLiteral("/");
    for (const QString& root : mountRoots()) {
        if (root.size() > best.size() && (real == root || real.startsWith(root + QLatin1Char('/'))))
            best = root;
    }
    return best;
}

void setMountTable(const QStringList& roots)
{
    QMutexLocker lock(&mountTableMutex);
    mountTableOverride = roots;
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

namespace {

std::atomic<NoReplaceWays> noReplaceWays{NoReplaceWays::All};

RenameResult renameResultOf(int err)
{
    errno = err;
    if (err == EEXIST || err == ENOTEMPTY)
        return RenameResult::Exists;
    return err == EXDEV ? RenameResult::CrossDevice : RenameResult::Failed;
}

bool sameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes dst with an empty entry of the source's kind, made so that it fails on a taken name,
// then renames the source over that entry alone.
RenameResult renameOverOwnEntry(const QByteArray& s, const QByteArray& d, bool bDir)
{
    struct stat own, now;
    if (bDir) {
        if (::mkdir(d.constData(), 0700) != 0 || ::lstat(d.constData(), &own) != 0)
            return renameResultOf(errno);
    } else {
        const int fd = ::open(d.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return renameResultOf(errno);
        const bool known = ::fstat(fd, &own) == 0;
        const int err = errno;
        ::close(fd);
        if (!known) {
            ::unlink(d.constData());
            return renameResultOf(err);
        }
    }
    // whoever took the name from the entry meanwhile keeps it
    if (::lstat(d.constData(), &now) != 0 || !sameEntry(own, now))
        return renameResultOf(EEXIST);
    if (::rename(s.constData(), d.constData()) == 0)
        return RenameResult::Done;
    const int err = errno;
    // the entry goes again while it is still the empty one made here
    if (::lstat(d.constData(), &now) == 0 && sameEntry(own, now) && (bDir || now.st_size == 0))
        bDir ? ::rmdir(d.constData()) : ::unlink(d.constData());
    return renameResultOf(err);
}

} // namespace

RenameResult renameNoReplace(const QString& src, const QString& dst)
{
    if (!volumeBoundaries().isEmpty() && boundaryOf(src) != boundaryOf(dst)) {
        errno = EXDEV;
        return RenameResult::CrossDevice;
    }
    const QByteArray s = QFile::encodeName(src);
    const QByteArray d = QFile::encodeName(dst);
    if (noReplaceWays.load() == NoReplaceWays::All) {
        if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, d.constData(), RENAME_NOREPLACE) == 0)
            return RenameResult::Done;
        // EINVAL and ENOSYS: this file system (or kernel) has no such rename
        if (errno != EINVAL && errno != ENOSYS)
            return renameResultOf(errno);
    }
    struct stat st;
    if (::lstat(s.constData(), &st) != 0)
        return renameResultOf(errno);
    if (S_ISDIR(st.st_mode))
        return renameOverOwnEntry(s, d, true);
    if (noReplaceWays.load() == NoReplaceWays::NoRenameat2NorLinks)
        return renameOverOwnEntry(s, d, false);
    if (::linkat(AT_FDCWD, s.constData(), AT_FDCWD, d.constData(), 0) == 0) {
        if (::unlink(s.constData()) == 0)
            return RenameResult::Done;
        const int err = errno;
        ::unlink(d.constData());
        return renameResultOf(err);
    }
    // no hard links here (EPERM, EOPNOTSUPP), or none more for this file (EMLINK)
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        return renameResultOf(errno);
    return renameOverOwnEntry(s, d, false);
}

void setNoReplaceWays(NoReplaceWays ways)
{
    noReplaceWays.store(ways);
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

bool startOpener(const QString& program, const QStringList& args, QString* cause,
                 std::function<void(int exitCode)> onFailure)
{
    if (program.isEmpty()) {
        if (cause)
            cause->clear();
        return false;
    }
    // not a child of anything: deleting a QProcess kills its program, so one that still runs
    // when this process ends is left alone (and, without pipes, outlives it)
    auto* proc = new QProcess;
    proc->setProgram(program);
    proc->setArguments(args);
    proc->setStandardInputFile(QProcess::nullDevice());
    proc->setStandardOutputFile(QProcess::nullDevice());
    proc->setStandardErrorFile(QProcess::nullDevice());
    proc->start();
    if (!proc->waitForStarted(10000)) {
        if (cause)
            *cause = proc->errorString();
        proc->kill();
        proc->waitForFinished(1000);
        delete proc;
        return false;
    }
    QObject::connect(proc, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), proc,
                     [proc, onFailure](int code, QProcess::ExitStatus status) {
                         proc->deleteLater();
                         if (onFailure && (status == QProcess::CrashExit || code != 0))
                             onFailure(status == QProcess::CrashExit ? -1 : code);
                     });
    return true;
}

QString programDocument(const QString& programDir, const QString& name)
{
    const QDir dir(programDir);
    for (const QString& candidate : {dir.filePath(name), dir.filePath(QStringLiteral("../share/ruvo/") + name)}) {
        const QFileInfo fi(candidate);
        if (fi.isFile())
            return QDir::cleanPath(fi.absoluteFilePath());
    }
    return QString();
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

bool copyModeAndGroup(const QString& path, QFileDevice& file, QString* unkept)
{
    if (unkept)
        unkept->clear();
    struct stat from, to;
    const int fd = file.handle();
    if (::stat(QFile::encodeName(path).constData(), &from) != 0 || fd < 0 || ::fstat(fd, &to) != 0)
        return false;
    QStringList refused;
    mode_t mode = from.st_mode & 0777;
    if (from.st_gid != to.st_gid && ::fchown(fd, uid_t(-1), from.st_gid) != 0) {
        refused << QStringLiteral("set the group: ") + errorText(errno);
        mode &= ~mode_t(S_IRWXG);
    }
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        refused << QStringLiteral("set the mode %1: ").arg(uint(mode), 3, 8, QLatin1Char('0')) + errorText(err);
        // the file stays as the file system made it: enough, unless that is more open
        struct stat now;
        if (::fstat(fd, &now) != 0)
            return false;
        if ((now.st_mode & 0777 & ~mode) != 0) {
            if (unkept)
                *unkept =
                    refused.join(QStringLiteral("; ")) + QStringLiteral("; the new file would keep the wider mode %1")
                                                             .arg(uint(now.st_mode & 0777), 3, 8, QLatin1Char('0'));
            errno = err;
            return false;
        }
    }
    if (unkept)
        *unkept = refused.join(QStringLiteral("; "));
    return true;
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

QString errorText(int err)
{
    return err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : QStringLiteral("unknown cause");
}

// ---- the program's own files ----

namespace {

QMutex ownFoldersMutex;
bool ownFoldersDecided = false;
OwnFolders ownFoldersDecision;

// The user's XDG base folder of the kind. The XDG rules hold a relative value of its variable
// invalid, to be ignored; Qt 5 would take it against the current folder, so such a value gives
// the default below the home folder here.
QString xdgBaseFolder(QStandardPaths::StandardLocation base)
{
    const char* variable = nullptr;
    QString fallback;
    switch (base) {
    case QStandardPaths::GenericConfigLocation:
        variable = "XDG_CONFIG_HOME";
        fallback = QStringLiteral("/.config");
        break;
    case QStandardPaths::GenericCacheLocation:
        variable = "XDG_CACHE_HOME";
        fallback = QStringLiteral("/.cache");
        break;
    case QStandardPaths::GenericDataLocation:
        variable = "XDG_DATA_HOME";
        fallback = QStringLiteral("/.local/share");
        break;
    default:
        break;
    }
    if (variable) {
        const QString value = QFile::decodeName(qgetenv(variable));
        if (!value.isEmpty() && QDir::isRelativePath(value))
            return QDir::homePath() + fallback;
    }
    return QStandardPaths::writableLocation(base);
}

// base + "/ruvo", created with owner-only access when missing and asked to.
QString userFolder(QStandardPaths::StandardLocation base, MissingFolders missing)
{
    QString root = xdgBaseFolder(base);
    if (root.isEmpty())
        root = QDir::homePath();
    const QString dpath = QDir::cleanPath(root + QStringLiteral("/ruvo"));
    if (missing == MissingFolders::Make && !QFileInfo(dpath).isDir() && QDir().mkpath(dpath))
        QFile::setPermissions(dpath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                         QFile::WriteUser | QFile::ExeUser);
    return dpath;
}

} // namespace

bool isWritableFolder(const QString& dpath)
{
    const QByteArray p = QFile::encodeName(dpath);
    struct stat st;
    if (p.isEmpty() || ::stat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // a folder that nobody may write stays so, whatever this process could override
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(p.constData(), W_OK | X_OK) == 0;
}

bool isInstalledCopy(const QString& programDir)
{
    return !programDir.isEmpty() && QFileInfo(programDir + QStringLiteral("/../share/ruvo")).isDir();
}

OwnFolders ownFoldersFor(const QString& programDir, MissingFolders missing)
{
    OwnFolders f;
    f.installed = isInstalledCopy(programDir);
    if (programDir.isEmpty() || (!f.installed && isWritableFolder(programDir))) {
        f.settings = f.cache = f.data = programDir;
        return f;
    }
    f.perUser = true;
    f.settings = userFolder(QStandardPaths::GenericConfigLocation, missing);
    f.cache = userFolder(QStandardPaths::GenericCacheLocation, missing);
    f.data = userFolder(QStandardPaths::GenericDataLocation, missing);
    return f;
}

OwnFolders decideOwnFolders(const QString& programDir, MissingFolders missing)
{
    const OwnFolders f = ownFoldersFor(programDir, missing);
    QMutexLocker lock(&ownFoldersMutex);
    ownFoldersDecided = true;
    ownFoldersDecision = f;
    return f;
}

QString ownFolder(OwnFolder kind, const QString& programDir)
{
    QMutexLocker lock(&ownFoldersMutex);
    if (!ownFoldersDecided || !ownFoldersDecision.perUser)
        return programDir;
    switch (kind) {
    case OwnFolder::Settings:
        return ownFoldersDecision.settings;
    case OwnFolder::Cache:
        return ownFoldersDecision.cache;
    case OwnFolder::Data:
        return ownFoldersDecision.data;
    }
    return programDir;
}

bool usesUserFolders()
{
    QMutexLocker lock(&ownFoldersMutex);
    return ownFoldersDecided && ownFoldersDecision.perUser;
}

} // namespace Platform
