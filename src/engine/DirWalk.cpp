/*
 * Runs a folder walk as a queue: takeFirst() removes from the front while appendSubDirs() adds at
 * the back, so shallower folders come out first. Both use enters() to test a folder's identity,
 * which it records in the run's shared map if there is one.
 */
#include "engine/DirWalk.h"

#include "core/WalkRules.h"

#include <QDir>
#include <QFileInfo>

DirWalk::DirWalk(const QString& target)
{
    pending.append(target);
}

DirWalk::DirWalk(const QString& target, QHash<Platform::FileId, QString>& runFolders, WalkRules& rules)
    : runFolders(&runFolders), rules(&rules)
{
    pending.append(target);
}

bool DirWalk::enters(const QString& dpath, Platform::FileId& id)
{
    if (!AuxFile::mayEnterFolder(dpath, seen, &id))
        return false;
    if (!runFolders)
        return true;
    // If /a was entered first, a link /b to it is refused by a later walk, while /a itself passes
    // again.
    const auto it = runFolders->constFind(id);
    if (it != runFolders->constEnd())
        return it.value() == dpath;
    runFolders->insert(id, dpath);
    return true;
}

QString DirWalk::takeFirst()
{
    const QString p = QDir::cleanPath(pending.takeFirst());
    // Later paths need no check here, because appendSubDirs() tested them before queuing them.
    if (!first)
        return p;
    first = false;
    // Asked before enters(), so a target left out by the rules is not recorded as entered.
    if (rules && !rules->leavesOutTarget(p).isEmpty())
        return QString();
    Platform::FileId id;
    if (QFileInfo(p).isDir() && !enters(p, id))
        return QString(); // the target lies on a pseudo file system, or was walked under another name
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
        // Sub-folders queued before the stop remain in the list.
        if (stop.load())
            return;
        if (!e.isDir)
            continue;
        const QString sub = dpath + "/" + e.name;
        Platform::FileId id;
        if (!enters(sub, id)) {
            // An id still at its default means no identity was obtained, which is reported as a
            // failure; a filled id marks a folder passed over on purpose.
            if (rules && id == Platform::FileId())
                rules->failedFolder(sub, false);
            continue;
        }
        // a dust box or the cache folder known by its identity is never listed
        if (rules && !rules->leavesOutFolder(sub, id, false).isEmpty())
            continue;
        pending.append(sub);
    }
}
