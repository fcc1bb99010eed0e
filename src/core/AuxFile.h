#pragma once

// File and path helpers: path text, existence tests, folder listings, collision-free "(n)"
// names, moves, copies and removals of files and folder trees, the MD5 digest of a file and
// restoring file times. Stateless; safe to call from any thread.
//
// Paths use "/" as separator. Listings see what a default folder listing shows: no "." and
// "..", no hidden entries (leading dot) and no broken links. A link to a folder is followed
// by the listings and by copyDir, but no walk enters the same real folder twice, so link
// cycles end. The removals never descend into a link: they remove the link itself.
//
// Moves never replace an existing file or folder: a move onto a taken name fails, and the
// "Unique" variants choose a free "(n)" name first. The rename itself refuses a taken name
// (Platform::renameNoReplace), and so does the copy across file systems, so a name taken
// between that choice and the move is never replaced either: a "Unique" move then takes the
// next free "(n)" name. Every move of a file or folder goes through one checked move: a
// rename on one file system; across file systems a copy of the entries as the file system
// holds them (names as bytes, links as links, modes and times), compared with the source
// entry by entry (kind, size, link target, count), and the source walked again and compared
// with what was copied (each entry's kind, size and modification time, no entry more), before
// the source is removed. A source holding a fifo, socket or device, or one that cannot be read
// whole, is not moved; a copy that fails, whose source changed meanwhile (another program
// wrote to it), or whose source cannot be removed (a read-only disk), is taken back, so a failed
// move leaves the source as it was and nothing at the target. A mode or time that the
// target's file system cannot hold (no Unix modes on vfat) is logged, and the move goes on. Each failure is logged with
// its step and cause, and errno holds the cause on return.

#include "core/PlatformFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class WalkRules;

namespace AuxFile {

// --- path text (no file-system access unless stated) ---

// The part after the last "/" (the whole path without "/"; empty when it ends in "/").
QString fileName(const QString& path);
// Every "/"-part but the last, joined with "/" ("a/b/c" gives "a/b"; "c" gives "").
QString parentPath(const QString& path);
// The last "/"-part replaced by name.
QString replaceFileName(const QString& path, const QString& name);
// The last "/"-part with prefix put in front ("dir/x.jpg", "p_" gives "dir/p_x.jpg").
QString prefixFileName(const QString& path, const QString& prefix);
// suffix inserted before the last extension of the name ("dir/a.b.jpg", "_x" gives
// "dir/a.b_x.jpg"); appended to the path when it names an existing folder or has no ".".
QString suffixFileName(const QString& path, const QString& suffix);
// The last "/"-part without its last suffix ("a.b.jpg" gives "a.b").
QString completeBaseName(const QString& path);
// The text after the last "." of the file name, lower-cased (empty when there is none).
QString suffixLower(const QString& path);
// suffixLower(path) == suffix (callers pass lower case, mostly "zip").
bool isSuffix(const QString& path, const QString& suffix);
// The suffix is one of jpg, png, jpeg, gif, bmp, pbm, pgm, tiff, xbm, xpm (any case).
bool isImageFile(const QString& path);
// The one check of a new name a user typed for a file or folder. Why name cannot be the new
// name of an entry inside its folder, as a sentence to show the user (translated in the
// "AuxFile" context); empty when it can. Refused: empty, "." and "..", a "/" or "\" (a path
// here, or on the system a data file or archive came from) and NUL, so that a rename to it
// keeps the entry where it is.
QString refusedNewName(const QString& name);
// The same for the path of a group member relative to its group folder ("sub/p1.png"): not
// absolute, and each "/"-part passes refusedNewName (no empty, "." or ".." part), so that the
// member stays inside the group folder.
QString refusedMemberPath(const QString& path);
// Whether path can name an existing member relative to its group folder: not empty, not
// absolute, no empty, "." or ".." part and no NUL. It judges the shape only, never the
// characters the disk holds (a "\" is an ordinary character in a name here).
bool isMemberPath(const QString& path);
// refusedNewName(name) is empty.
bool isPlainName(const QString& name);
// The path cleaned ("." and ".." parts, doubled separators) and made absolute against the
// current folder, with "/" separators.
QString absolutePath(const QString& path);

// --- tests ---

bool isDir(const QString& path);
bool isFile(const QString& path);
// True when anything, a dangling link included, stands at the path.
bool isTaken(const QString& path);
// True when no file is listed anywhere in the folder's tree (empty sub-folders don't count).
bool isDirTreeEmpty(const QString& dpath);

// --- listings ---

// False, list untouched, when the folder does not exist. Else the list is cleared and filled
// with folder + "/" + name of every file; with recursive, sub-folders follow depth first in
// pre-order; with sorted, names in plain case-sensitive character order.
bool getFileList(const QString& dpath, QStringList& list, bool bRecursive, bool bSort);
inline bool getFileList(const QString& dpath, QStringList* list, bool bRecursive, bool bSort)
{
    return list ? getFileList(dpath, *list, bRecursive, bSort) : false;
}
// Every file of the tree, recursive and sorted; with bImageOnly only image files.
QStringList getFileListAll(const QString& dpath, bool bImageOnly);

// --- walks over trees the user does not control ---

// An entry of a folder that a walk may use: its name, and whether it leads to a folder (else
// to a regular file).
struct WalkEntry
{
    QString name;
    bool isDir = false;
    bool isLink = false; // the entry is a symbolic link to what it leads to
    quint64 ino = 0;     // its inode number as the folder's listing gives it
};
// The entries of a folder that a walk may use: folders and regular files (links to them
// included), as QDir::Files, QDir::Dirs and QDir::Hidden in filters ask (its other flags are
// not read; "." and ".." never come); with bSort by name. Fifos, sockets, devices and broken
// links are left out, with a log line when files were asked for, and so are names whose bytes
// a QString cannot hold (nameRoundTrips), whose log line shows the bytes escaped.
QList<WalkEntry> listWalkEntries(const QString& dpath, QDir::Filters filters, bool bSort);
// The same listing, and what the same pass sees of the folder itself.
struct WalkListing
{
    QList<WalkEntry> entries;
    bool marked = false; // the folder holds the dust box marker (a hidden name)
    Platform::FileId id; // the folder's own identity (zeros when it cannot be read)
};
WalkListing listWalkFolder(const QString& dpath, QDir::Filters filters, bool bSort);
// Whether a walk enters the folder: a folder not visited yet (by device and inode, so a link
// is followed at most once per real folder and a loop ends) that lies on no pseudo file
// system (proc, sysfs, devtmpfs, cgroup...; logged). Records the folder in visited; id (when
// given) gets the folder's identity.
bool mayEnterFolder(const QString& dpath, QSet<Platform::FileId>& visited, Platform::FileId* id = nullptr);
// The files of a tree as a walk that makes nodes sees them: as getFileListAll (recursive,
// sorted, with bImageOnly only image files), without what rules leave out (WalkRules.h): the
// tree itself when it is a dust box or the cache folder, such folders inside it, links to
// files, and with the rules' oneNamePerFile second names of a file met before. visited holds
// the real folders entered so far (the walk's own when null); dpath itself counts as entered.
QStringList listNodeFiles(const QString& dpath, WalkRules& rules, bool bImageOnly,
                          QSet<Platform::FileId>* visited = nullptr);
// The same from a listing of dpath made with listWalkFolder (QDir::Files | QDir::Dirs, sorted),
// which is not made again; dpath must be in visited already.
QStringList listNodeFiles(const QString& dpath, const WalkListing& listing, WalkRules& rules, bool bImageOnly,
                          QSet<Platform::FileId>& visited);
// Whether a file name's bytes come back the same through a QString (QFile::decodeName, then
// QFile::encodeName), so that QFile opens that very file again.
bool nameRoundTrips(const QByteArray& name);
// Printable ASCII as it stands, every other byte (and the backslash) as \xNN.
QString escapedBytes(const QByteArray& bytes);
// False when the folder does not exist. Else the list is cleared and filled with every
// sub-folder (folder + "/" + name) in name order; with bAll every deeper folder too, depth
// first in pre-order.
bool getDirList(const QString& dpath, QStringList& list, bool bAll);
inline bool getDirList(const QString& dpath, QStringList* list, bool bAll)
{
    return list ? getDirList(dpath, *list, bAll) : false;
}

// --- unique names (a path that did not exist at the moment of the test) ---

// The first of path, path + "(1)", path + "(2)" ... that does not exist.
QString uniquePath(const QString& path);
// From the counter n on: path itself when n <= 0 and free, else path + "(" + k + ")" for
// the first free k >= max(n, 1); n stays when k == n, else becomes k + 1. The caller keeps
// n between calls.
QString uniquePathFrom(const QString& path, int& n);
// The path when free, else the first free "dir/base(n).suffix" (base up to the last ".").
QString uniqueFilePath(const QString& path);

// --- moves, copies, removals ---

// Moves a file (or a link, as a link): a rename within one file system, else (or when the
// rename reports a cross-device move) the checked copy, then the removal of the source.
// Fails when the target exists.
bool moveFile(const QString& fpathSrc, const QString& fpathDst);
// Moves a folder tree (or a file) the same way. Fails when the target exists or lies inside
// the source's own tree.
bool moveDir(const QString& dpathSrc, const QString& dpathDst);
// target becomes the first free of target, target + "(1)" ... (written back); then moveDir.
bool moveDirUnique(const QString& dpathSrc, QString& target);
// A file: target becomes the first free "dir/base(n).suffix" and moveFile runs; a folder:
// the naming of moveDirUnique and moveDir. The final target is written back.
bool moveUnique(const QString& src, QString& target);
// target becomes the first free "dir/base(n).rest" (base up to the first "."), written
// back; then a plain rename. Only where the rename reports a cross-device move does the
// checked copy and removal of the moves run (the copy never replaces anything).
bool renameFileUnique(const QString& fpathSrc, QString& target);
// The free names of the folders that one batch of moves fills: each folder is listed once,
// at its first use, and every name handed out or found taken is remembered, so that a batch
// of thousands of files finds each free "dir/base(n).suffix" (the form of uniqueFilePath)
// without testing the names one by one on the disk. The listing may be stale by the time of
// a move: the moves never replace, and moveFileFreeNamed takes the next name when one was
// taken meanwhile. One thread at a time.
class FreeNames
{
public:
    // The first name of the form for wanted that is neither listed nor handed out; it counts
    // as taken from now on.
    QString take(const QString& wanted);
    // Marks path as taken (found so by a move).
    void markTaken(const QString& path);
    // Whether the folders dpathSrc and dpathDst lie on one file system, so that a rename can
    // move an entry between them (Platform::sameFileSystem): asked once per pair of folders
    // in the batch, not once per file.
    bool sameFileSystem(const QString& dpathSrc, const QString& dpathDst);

private:
    QSet<QString>& namesOf(const QString& folder);
    QHash<QString, QSet<QString>> taken;         // folder -> the names in it, listed once
    QHash<QString, int> next;                    // wanted path -> the first n not yet handed out
    QHash<QPair<QString, QString>, bool> sameFs; // (source folder, target folder) -> one file system
};
// moveFile to the free name of target that names gives (written back); a name taken since the
// listing makes the next one be tried, as moveUnique does. Between folders of one file system
// the move is the one rename that never replaces (a missing source or a taken name is its
// answer, not a test made before); elsewhere, or where the rename reports a cross-device move,
// the checked copy and removal of moveFile.
bool moveFileFreeNamed(const QString& fpathSrc, QString& target, FreeNames& names);
// Tests only: hook is called with the target just before a move puts its entry there (after
// every test that the name is free), so that a test can take the name at the last moment.
// An empty hook (the default) removes it.
void setBeforePlaceHook(std::function<void(const QString& target)> hook);
// Tests only: hook is called with the source of a move across file systems once its copy is
// complete, just before the source is walked again to see that it did not change meanwhile,
// so that a test can change it at that moment. An empty hook (the default) removes it.
void setBeforeCompareHook(std::function<void(const QString& src)> hook);
// Before a move back to an earlier place (an undo): makes the folder that is to hold path
// again when it has gone, together with every folder missing above it, and logs each folder
// made. True when that folder stands (again). False, with the cause in why and in the log,
// when something that is no folder stands in the way or a folder cannot be made.
bool makeParentAgain(const QString& path, QString& why);
// Copies a folder tree: an existing tree at the target is removed first, the target folder
// is made inside its existing parent, then every entry is copied. False at the first failure.
bool copyDir(const QString& dpathSrc, const QString& dpathDst);
// Removes the whole tree; true when the folder does not exist. Stops at the first failure.
bool removeDir(const QString& dpath);
// Removes every file of the tree, then every folder that is left empty, deepest first, and
// with bRemoveSelf the folder itself. Each failure appends "FAILED: remove file=<path>" or
// "FAILED: remove dir=<path>" to failures. Result: with bRemoveSelf whether the folder
// could be removed, else whether it now lists no entry.
bool clearDir(const QString& dpath, QStringList& failures, bool bRemoveSelf);
// Removes every empty folder below dpath, deepest first, and with bRemoveSelf the folder
// itself when it is then empty. False at any failed removal ("FAILED: remove dir=<path>").
bool removeEmptyDirs(const QString& dpath, QStringList& failures, bool bRemoveSelf);

// --- content and times ---

// The 16 raw bytes of the MD5 digest of the file, of its first limit bytes when limit is 0
// or more, of the whole file when negative; empty when the file cannot be opened or read.
QByteArray md5(const QString& fpath, qint64 limit = -1);
// Sets each valid time of the file (local date-times). The last-write and last-access
// times are set; the creation time cannot be set on this system and is ignored. Creates
// the file empty when it does not exist.
void setFileTime(const QString& fpath, const QDateTime& creation, const QDateTime& lastAccess,
                 const QDateTime& lastWrite);

} // namespace AuxFile
