#pragma once

// The work list of a breadth-first folder walk, as the search walks use it: take a path, look
// at it, append its sub-folders, until the list is empty.
//
// Each real folder (device and inode) enters the list once. A sub-folder reached through a
// symbolic link whose real folder has been listed already (a link back up the tree, or a
// second way to the same folder) is passed over, so a link loop cannot make a walk endless and
// no folder's files are dealt twice under two names. A folder on a pseudo file system (proc,
// sysfs, devtmpfs, cgroup...) is never entered, and a sub-folder whose name a QString cannot
// hold is left out; both are logged. A sub-folder listed that cannot be looked at is told to
// the rules (WalkRules::failedFolder).
//
// A walk given rules (the searches) leaves out what they leave out: a target that is or lies
// in a dust box or the cache folder, and such folders below it. The walks of the targets of one
// run share the folders they entered: a folder that an earlier target's walk entered under
// another name (a link to it) is passed over, so one folder is never dealt under two names;
// under the same name (targets that overlap) it is walked again.

#include "core/AuxFile.h"
#include "core/PlatformFile.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

class WalkRules;

class DirWalk
{
public:
    // The list starts with the target (a folder or a file).
    explicit DirWalk(const QString& target);
    // The same, with the folders the run entered before (each under the name it was entered
    // by; this walk adds to them), leaving out what rules do.
    DirWalk(const QString& target, QHash<Platform::FileId, QString>& runFolders, WalkRules& rules);

    bool isEmpty() const { return pending.isEmpty(); }
    // Takes the first path of the list, cleaned with QDir::cleanPath ("/" separators, no
    // trailing "/"). A target folder that a walk may not enter comes back as an empty path.
    QString takeFirst();
    // Appends dpath + "/" + name for every sub-folder of dpath in name order (no "." and "..",
    // no hidden folders), leaving out those whose real folder is already known; stops early
    // when stop is raised.
    void appendSubDirs(const QString& dpath, const std::atomic<bool>& stop);
    // The same from a listing of dpath made with QDir::Dirs and sorted.
    void appendSubDirs(const QString& dpath, const QList<AuxFile::WalkEntry>& entries, const std::atomic<bool>& stop);

private:
    // Whether the walk enters dpath: mayEnterFolder, and not entered by the run under another name.
    bool enters(const QString& dpath, Platform::FileId& id);

    QStringList pending;
    QSet<Platform::FileId> seen; // the real folders taken from or put into the list
    QHash<Platform::FileId, QString>* const runFolders = nullptr;
    WalkRules* const rules = nullptr;
    bool first = true;
};
