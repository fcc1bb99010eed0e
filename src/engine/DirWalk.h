#pragma once

// The work list of a breadth-first folder walk, as the search walks use it: take a path, look
// at it, append its sub-folders, until the list is empty.
//
// Each real folder (device and inode) enters the list once. A sub-folder reached through a
// symbolic link whose real folder has been listed already (a link back up the tree, or a
// second way to the same folder) is passed over, so a link loop cannot make a walk endless and
// no folder's files are dealt twice under two names. A folder on a pseudo file system (proc,
// sysfs, devtmpfs, cgroup...) is never entered, and a sub-folder whose name a QString cannot
// hold is left out; both are logged.

#include "core/PlatformFile.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

class DirWalk
{
public:
    // The list starts with the target (a folder or a file).
    explicit DirWalk(const QString& target);

    bool isEmpty() const { return pending.isEmpty(); }
    // Takes the first path of the list, cleaned with QDir::cleanPath ("/" separators, no
    // trailing "/"). A target folder that a walk may not enter comes back as an empty path.
    QString takeFirst();
    // Appends dpath + "/" + name for every sub-folder of dpath in name order (no "." and "..",
    // no hidden folders), leaving out those whose real folder is already known; stops early
    // when stop is raised.
    void appendSubDirs(const QString& dpath, const std::atomic<bool>& stop);

private:
    QStringList pending;
    QSet<Platform::FileId> seen; // the real folders taken from or put into the list
};
