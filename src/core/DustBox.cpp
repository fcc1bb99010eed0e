#include "core/DustBox.h"

#include "core/AuxFile.h"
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
    QStringList dirs, files;
    AuxFile::getDirList(box, dirs, false);
    AuxFile::getFileList(box, files, false, true);
    if (!isMarked(box)) {
        // not a folder the program made: only this copy's own run folders go
        for (const QString& x : qAsConst(dirs)) {
            if (isOwnRunEntry(x))
                plan.dirs << x;
            else
                plan.unmarkedWithEntries = true;
        }
        for (const QString& x : qAsConst(files))
            plan.unmarkedWithEntries = plan.unmarkedWithEntries || !isOwnRunEntry(x);
        return plan;
    }
    // a lock whose owner has ended goes now, and its folder with the rest
    for (const QString& x : qAsConst(dirs)) {
        if (isRunFolderName(AuxFile::fileName(x)) && isHeldByOtherRun(x))
            plan.held << x;
        else
            plan.dirs << x;
    }
    // No lock is among the files: this copy's own and those of running copies stay, and one
    // whose owner has ended that the folders above did not take away (its folder went
    // earlier) goes here.
    for (const QString& x : qAsConst(files)) {
        if (!isRunLockName(AuxFile::fileName(x)))
            plan.files << x;
        else
            isHeldByOtherRun(x);
    }
    return plan;
}

Content ownRunContent()
{
    Content c;
    for (const QString& folder : ownRunFolders()) {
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

void releaseRuns()
{
    QMutexLocker locker(&runsMutex());
    for (Run& r : runs())
        if (r.lock->isLocked())
            r.lock->unlock();
    runs().clear();
}

} // namespace DustBox
