#pragma once

// What marks a folder as one of the program's dust boxes, and the part of a dust box that
// belongs to one running copy of the program.
//
// Every dust box the program makes or is given holds the marker, a hidden file, so that a
// folder of the user's named by a setting is never taken for one, and so that the searches can
// leave every dust box out.
//
// Each running copy puts what it deletes into its own run folder inside the box,
// "<box>/run-<id>", and holds a lock beside it, "<box>/run-<id>.lock", for as long as it
// runs. Emptying a box therefore can tell what this copy deleted (its run folders) from what
// another copy that still runs deleted and may still bring back (a run folder whose lock is
// held), and from what a copy that has ended left behind (a run folder without a live lock).
// planEmptying draws that line for one box; whoever empties it only asks and removes.

#include <QString>
#include <QStringList>

namespace DustBox {

// The name of the marker file: hidden, so listings skip it and a box with only the marker in
// it counts as empty.
QString markerName();
// Whether the folder dpath holds the marker.
bool isMarked(const QString& dpath);
// Writes the marker into dpath when it is missing; false (logged) when it cannot be written.
bool mark(const QString& dpath);
// Writes the marker into dpath when the folder holds no entry (or is marked already); a
// folder with entries and no marker may be the user's and stays unmarked. True when marked.
bool markIfEmpty(const QString& dpath);
// Whether dpath holds any entry besides the marker.
bool hasEntries(const QString& dpath);

// "run-<id>": the name of this copy's run folder, the same in every box for the life of the
// process.
QString runName();
// Whether name (the last part of a path) is that of a run folder or of its lock.
bool isRunFolderName(const QString& name);
bool isRunLockName(const QString& name);
// This copy's run folder in the dust box box ("/" separators, no trailing one). On the first
// call for a box (and again after the folder was removed) the folder is made and its lock
// taken; a box that is empty then gets the marker. The path is given even when the folder
// cannot be made (logged): a move into it then fails and nothing is lost.
QString runFolder(const QString& box);
// The run folders this copy made, in the order they were made, whether they still exist or
// not.
QStringList ownRunFolders();
// Whether path is one of this copy's run folders or their locks.
bool isOwnRunEntry(const QString& path);
// Whether the run folder dpath (or the lock path of one) belongs to another copy that still
// runs: its lock is held by a live process. A lock whose owner has ended is taken away here
// (its lock file goes), and the folder counts as left behind.
bool isHeldByOtherRun(const QString& dpath);

// What emptying one dust box removes and what it keeps. Only run folders ever go: anything
// else in a box (a file a user put into the folder a setting names as the dust box, marked or
// not) stays.
struct EmptyingPlan
{
    // The run folders that go, in name order ("box/name"): this copy's own and those that a
    // copy which has ended left behind (their locks went while planning).
    QStringList dirs;
    // Run folders of other copies that still run: they stay, and so do their locks.
    QStringList held;
    // Every other entry of the box but the marker and the run locks: it stays, and the
    // question names it.
    QStringList kept;
};
// Lists the top-level entries of box and sorts them into the plan. Planning tests every run
// lock that is not this copy's (those of run folders first, then those left without their
// folder) and takes away, there and then, each one whose owner has ended: its file goes,
// logged, whether or not the emptying goes ahead, and a folder it belonged to is among the
// dirs.
EmptyingPlan planEmptying(const QString& box);
// The run folders of box that a copy which has ended left behind: the dirs of planEmptying
// that are not this copy's.
QStringList leftRunFolders(const QString& box);

// What the folders (this copy's run folders for ownRunContent) hold: files (links included)
// and empty folders, and the bytes of the files.
struct Content
{
    qint64 entries = 0;
    qint64 bytes = 0;
};
Content contentOf(const QStringList& folders);
Content ownRunContent();
// Removes the run folders that hold no entry at all: this copy's own (their locks go with
// releaseRuns) and those that a copy which has ended left behind in the boxes (their locks go
// while they are looked for). A folder that has gained an entry meanwhile stays.
void removeEmptyRuns(const QStringList& boxes);
// Gives up this copy's locks (their files go). The run folders stay where they are, and a
// later emptying by any copy takes them as left behind.
void releaseRuns();

} // namespace DustBox
