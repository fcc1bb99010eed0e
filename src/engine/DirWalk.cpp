#include "engine/DirWalk.h"

#include "core/WalkRules.h"

#include <QDir>
#include <QFileInfo>

DirWalk::DirWalk(const QString& target) : seen(ownSeen)
{
    pending.append(target);
}

DirWalk::DirWalk(const QString& target, QSet<Platform::FileId>& seen, WalkRules& rules) : seen(seen), rules(&rules)
{
    pending.append(target);
}

QString DirWalk::takeFirst()
{
    const QString p = QDir::cleanPath(pending.takeFirst());
    if (!first)
        return p;
    first = false;
    if (rules && !rules->leavesOutTarget(p).isEmpty())
        return QString();
    Platform::FileId id;
    if (QFileInfo(p).isDir() && !AuxFile::mayEnterFolder(p, seen, &id))
        return QString(); // the target itself lies on a pseudo file system, or was walked before
    return p;
}

void DirWalk::appendSubDirs(const QString& dpath, const std::atomic<bool>& stop)
{
    appendSubDirs(dpath, AuxFile::listWalkEntries(dpath, QDir::Dirs, true), stop);
}

void DirWalk::appendSubDirs(const QString& dpath, const QList<AuxFile::WalkEntry>& entries,
                            const std::atomic<bool>& stop)
{
    for (const AuxFile::WalkEntry& e : entries) {
        if (stop.load())
            return;
        if (!e.isDir)
            continue;
        const QString sub = dpath + "/" + e.name;
        Platform::FileId id;
        if (!AuxFile::mayEnterFolder(sub, seen, &id))
            continue;
        // a dust box or the cache folder known by its identity is never listed
        if (rules && !rules->leavesOutFolder(sub, id, false).isEmpty())
            continue;
        pending.append(sub);
    }
}
