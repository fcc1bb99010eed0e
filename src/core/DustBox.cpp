#include "core/DustBox.h"

#include "core/AuxLog.h"
#include "core/Platform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace DustBox {

namespace {

const QLatin1String kRunPrefix("run-");
const QLatin1String kLockSuffix(".lock");

// One run folder of this copy and the lock that shows it is in use.
struct Run
{
    QString folder;
    std::unique_ptr<QLockFile> lock;
};

// Guards the runs of this copy: deletions may ask for a run folder from any thread.
QMutex& runsMutex()
{
    static QMutex m;
    return m;
}
std::vector<Run>& runs()
{
    static std::vector<Run> list;
    return list;
}

QString lockPathOf(const QString& dpath)
{
    return dpath.endsWith(kLockSuffix) ? dpath : dpath + kLockSuffix;
}

// Whether dpath holds any entry at all, the marker too.
bool hasAnyEntry(const QString& dpath)
{
    return !QDir(dpath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

QString markerName()
{
    return QStringLiteral(".ruvo_dust");
}

bool isMarked(const QString& dpath)
{
    return !dpath.isEmpty() && QFileInfo(QDir(dpath).filePath(markerName())).isFile();
}

bool mark(const QString& dpath)
{
    QFile marker(QDir(dpath).filePath(markerName()));
    if (marker.exists())
        return true;
    if (!marker.open(QIODevice::WriteOnly)) {
        AuxLog::warning(
            QStringLiteral("dust box mark not written: %1: %2").arg(marker.fileName(), marker.errorString()));
        return false;
    }
    return true;
}

bool hasEntries(const QString& dpath)
{
    const QStringList names =
        QDir(dpath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        if (n != markerName())
            return true;
    return false;
}

bool markIfEmpty(const QString& dpath)
{
    if (isMarked(dpath))
        return true;
    if (!QFileInfo(dpath).isDir() || hasEntries(dpath))
        return false;
    return mark(dpath);
}

QString runName()
{
    // the start time keeps a number the system gives to a later process apart from this one
    static const QString name = kRunPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
    return name;
}

// "run-" + date + "-" + time + "-" + process number, as runName makes it
const QRegularExpression& runPattern()
{
    static const QRegularExpression re(QStringLiteral("^run-\\d{8}-\\d{6}-\\d+(\\.lock)?$"));
    return re;
}

bool isRunFolderName(const QString& name)
{
    return !name.endsWith(kLockSuffix) && runPattern().match(name).hasMatch();
}

bool isRunLockName(const QString& name)
{
    return name.endsWith(kLockSuffix) && runPattern().match(name).hasMatch();
}

QString runFolder(const QString& box)
{
    const QString b = QDir::cleanPath(box);
    const QString folder = b + QLatin1Char('/') + runName();
    QMutexLocker locker(&runsMutex());
    Run* run = nullptr;
    for (Run& r : runs())
        if (r.folder == folder)
            run = &r;
    if (!run) {
        runs().push_back(Run{folder, std::make_unique<QLockFile>(folder + kLockSuffix)});
        run = &runs().back();
        // the lock is this copy's as long as it runs, however long that is
        run->lock->setStaleLockTime(0);
    }
    const bool locked = run->lock->isLocked() && QFileInfo::exists((folder + kLockSuffix));
    if (locked && QFileInfo(folder).isDir())
        return folder;

    if (!QFileInfo(b).isDir() && !QDir().mkpath(b))
        AuxLog::warning(QStringLiteral("dust box %1 cannot be made: %2").arg(b, Platform::lastErrorText()));
    markIfEmpty(b);
    // the lock comes first, so that no other copy ever sees this folder without its lock
    if (!locked) {
        if (run->lock->isLocked())
            run->lock->unlock();
        if (!run->lock->tryLock(0))
            AuxLog::warning(QStringLiteral("dust box run lock %1 not taken (error %2)")
                                .arg((folder + kLockSuffix))
                                .arg(int(run->lock->error())));
    }
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        AuxLog::warning(
            QStringLiteral("dust box run folder %1 cannot be made: %2").arg(folder, Platform::lastErrorText()));
    return folder;
}

QStringList ownRunFolders()
{
    QMutexLocker locker(&runsMutex());
    QStringList list;
    for (const Run& r : runs())
        list << r.folder;
    return list;
}

bool isOwnRunEntry(const QString& path)
{
    const QString p = QDir::cleanPath(path);
    QMutexLocker locker(&runsMutex());
    for (const Run& r : runs())
        if (p == r.folder || p == r.folder + kLockSuffix)
            return true;
    return false;
}

bool isHeldByOtherRun(const QString& dpath)
{
    if (isOwnRunEntry(dpath))
        return false;
    const QString lockPath = lockPathOf(QDir::cleanPath(dpath));
    if (!QFileInfo::exists(lockPath))
        return false;
    QLockFile probe(lockPath);
    // only an owner that has ended makes a lock stale, never its age
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        AuxLog::info(QStringLiteral("dust box: %1 was left by a copy that has ended").arg(lockPath));
        return false;
    }
    if (probe.error() != QLockFile::LockFailedError)
        AuxLog::warning(QStringLiteral("dust box: lock %1 cannot be tested (error %2); its folder is kept")
                            .arg(lockPath)
                            .arg(int(probe.error())));
    return true;
}

EmptyingPlan planEmptying(const QString& box)
{
    EmptyingPlan plan;
    const QString b = QDir::cleanPath(box);
    // hidden entries too: whatever the box holds is either the program's or named as kept
    const QStringList names =
        QDir(b).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList locks;
    for (const QString& name : names) {
        const QString x = b + QLatin1Char('/') + name;
        const QFileInfo info(x);
        // a run folder is one the program made: a real folder, never a link to one
        if (isRunFolderName(name) && info.isDir() && !info.isSymLink()) {
            // a lock whose owner has ended goes now, and its folder with the other run folders
            if (isHeldByOtherRun(x))
                plan.held << x;
            else
                plan.dirs << x;
        } else if (isRunLockName(name) && !info.isDir()) {
            locks << x;
        } else if (name != markerName()) {
            plan.kept << x;
        }
    }
    // This copy's own locks and those of running copies stay; one whose owner has ended that
    // the folders above did not take away (its folder went earlier) goes here.
    for (const QString& x : qAsConst(locks))
        if (QFileInfo::exists(x))
            isHeldByOtherRun(x);
    return plan;
}

QStringList leftRunFolders(const QString& box)
{
    QStringList left;
    for (const QString& x : planEmptying(box).dirs)
        if (!isOwnRunEntry(x))
            left << x;
    return left;
}

Content contentOf(const QStringList& folders)
{
    Content c;
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink()) {
                ++c.entries;
            } else if (info.isDir()) {
                if (QDir(info.filePath())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                        .isEmpty())
                    ++c.entries;
            } else {
                ++c.entries;
                c.bytes += info.size();
            }
        }
    }
    return c;
}

Content ownRunContent()
{
    return contentOf(ownRunFolders());
}

void removeEmptyRuns(const QStringList& boxes)
{
    QStringList folders = ownRunFolders();
    for (const QString& box : boxes)
        folders << leftRunFolders(box);
    for (const QString& folder : qAsConst(folders)) {
        const QFileInfo info(folder);
        // rmdir takes only a folder that is empty at that moment
        if (!info.isDir() || info.isSymLink() || hasAnyEntry(folder))
            continue;
        if (QDir().rmdir(folder))
            AuxLog::info(QStringLiteral("dust box: empty run folder %1 removed").arg(folder));
        else
            AuxLog::warning(
                QStringLiteral("dust box: empty run folder %1 not removed: %2").arg(folder, Platform::lastErrorText()));
    }
}

void releaseRuns()
{
    QMutexLocker locker(&runsMutex());
    for (Run& r : runs())
        if (r.lock->isLocked())
            r.lock->unlock();
    runs().clear();
}

} // namespace DustBox
