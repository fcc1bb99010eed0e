#pragma once

// The only place that knows the operating system. Everything the program needs of the
// machine (pauses, memory counters, file times, mount points, opening files in the
// desktop's programs) goes through here.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QtGlobal>

#include <functional>

class QFileDevice;

namespace Platform {

// Pauses the calling thread.
void sleepMs(unsigned long ms);

// The process's memory counters, in bytes (page faults as a count). The names follow the
// eight counters the program reports at exit; the quota-pool counters have no equivalent
// here and are always 0.
struct MemoryCounters
{
    quint64 PageFaultCount = 0;
    quint64 PeakWorkingSetSize = 0;
    quint64 WorkingSetSize = 0;
    quint64 QuotaPeakPagedPoolUsage = 0;
    quint64 QuotaPagedPoolUsage = 0;
    quint64 QuotaPeakNonPagedPoolUsage = 0;
    quint64 QuotaNonPagedPoolUsage = 0;
    quint64 PagefileUsage = 0;
    quint64 PeakPagefileUsage = 0;
};

// All counters; false when they cannot be read (the record then stays zero).
bool memoryCounters(MemoryCounters& counters);

// The resident set size of this process in bytes (0 when unknown). Cheap enough to call
// after every file of a search.
quint64 workingSetSize();

// Total physical memory of the machine in bytes (0 when unknown).
quint64 totalPhysicalMemory();

// The mount points of the mounted file systems: "/" first, whether the system lists it or
// not (a chroot's root is a folder of another file system; a system may have no mount table
// to read), then the others in the order the system lists them. Each ends without "/" except
// "/" itself.
QStringList mountRoots();

// The mount point of the file system that holds path (the path need not exist: its nearest
// existing ancestor decides): the longest of mountRoots that holds the path's real location,
// so "/" where no other one does. Always ends without "/" except for the root "/" itself.
QString mountRoot(const QString& path);

// Makes mountRoots and mountRoot use the given mount points in place of the system's mount
// table, for tests that need file systems of their own; an empty list gives the system's table
// back.
void setMountTable(const QStringList& roots);

// True when both paths lie on the same file system (a rename between them can work).
// A path that does not exist is judged by its nearest existing ancestor.
bool sameFileSystem(const QString& pathA, const QString& pathB);

// The outcome of renamePath and renameNoReplace.
enum class RenameResult
{
    Done,
    CrossDevice, // the two paths lie on different file systems: copy and remove instead
    Exists,      // renameNoReplace only: something stands at the target, nothing was moved
    Failed
};

// Renames a file or folder in one step. An existing target file (or empty folder) is replaced:
// a save relies on that to swap a finished file over its target atomically. Moves of the
// user's files use renameNoReplace.
RenameResult renamePath(const QString& src, const QString& dst);

// Renames a file, link or folder without ever replacing anything: Exists when something (a
// dangling link included) stands at dst, even one that appeared a moment ago. One call
// (renameat2 with RENAME_NOREPLACE) where the file system has it. Where it has not, a file or
// link gets its new name as a second hard link, which fails on a taken name, before the old
// name goes; a folder (or a file that cannot be linked) first takes dst with an empty entry of
// its own, made exclusively, and the rename then replaces only that entry, whose identity is
// checked just before (a name that lost the entry meanwhile counts as taken). errno holds the
// cause of a failure.
RenameResult renameNoReplace(const QString& src, const QString& dst);

// Tests only: which of its ways renameNoReplace may use, as on a file system that lacks the
// others, so that each way can be tried where the system has them all.
enum class NoReplaceWays
{
    All,
    NoRenameat2,        // as without the one-call rename
    NoRenameat2NorLinks // as without it and without hard links: the empty entry of its own
};
void setNoReplaceWays(NoReplaceWays ways);

// Volume boundaries laid over the real ones, for tests that must cross file systems where
// nothing can be mounted: each folder listed counts as the mount point of a file system of
// its own. mountRoot answers the deepest listed folder that holds the path, sameFileSystem
// tells two paths below different listed folders (or one below a listed folder and one
// outside) apart, and renamePath refuses such a pair with CrossDevice, as a rename between
// two real file systems fails with EXDEV. An empty list (the default) leaves the real
// volumes alone. GUI thread and tests only: set it before the moves it shall affect.
void setVolumeBoundaries(const QStringList& dpaths);

// Sets the modification and access times of an existing file; the creation time cannot be
// set on this system and is ignored. False when the file cannot be opened or changed.
bool setFileTimes(const QString& fpath, const QDateTime& modified, const QDateTime& accessed);

// Starts a program with an argument list (never a shell string) to open a file in the
// desktop's programs. False, with Qt's description of the cause in *cause, when it cannot be
// started at all (not found, not executable). Once it runs, onFailure is called later, in the
// calling thread's event loop, when it ends with an error code (an opener that finds no program
// for the file), with that code, or -1 when it crashed. It is not called when the program
// succeeds, nor when it still runs as this process ends, which leaves it running. The caller's
// thread needs an event loop.
bool startOpener(const QString& program, const QStringList& args, QString* cause,
                 std::function<void(int exitCode)> onFailure);

// Where one of the program's own documents lies (name relative to the program, such as
// "doc/index.html" or "license_LGPL.txt"): beside the program in programDir first, then in the
// installed data folder, programDir/../share/ruvo (the program installed in P/bin, its
// documents in P/share/ruvo). Empty when neither holds a file of that name.
QString programDocument(const QString& programDir, const QString& name);

// The system's default program to show folders, used as the default of the explorer setting.
QString defaultExplorer();

// The path as external programs expect it.
QString toNative(const QString& path);

// The local 8-bit code page of text files.
QTextCodec* localCodec();

// Pointer width of this build: "64bit" or "32bit".
QString bitText();

// ---- writing a file in place of another ----

// True when the file at path is read-only: its permissions let nobody write it, or this
// process may not. False when nothing is there.
bool isReadOnlyFile(const QString& path);

// Gives the open file the permission bits (rwx of owner, group, others) and the group of the
// file at path. Where the group cannot be given (the process is not a member), the group's
// bits are dropped instead, so that no other group gains access. A file system without Unix
// modes (vfat through FUSE) refuses the bits: that is no failure while the open file grants
// nobody more than those bits would, and unkept (when given) then tells what was refused
// (empty when everything was given). False, with errno, when either file cannot be looked
// at, or when the bits were refused and the open file would be open to more (unkept says so).
bool copyModeAndGroup(const QString& path, QFileDevice& file, QString* unkept = nullptr);

// Flushes what was written to an open file down to the disk (fsync).
bool syncFile(QFileDevice& file);

// Flushes a folder's entries down to the disk, so that a file made or renamed in it is found
// there after a crash.
bool syncFolder(const QString& dpath);

// The path where an open file is found now (following renames of it and of its folders);
// empty when it is not known or the file has been removed.
QString openFilePath(QFileDevice& file);

// The text of the error of the last failed system call of this thread (errno), for the log;
// empty when errno holds none.
QString lastErrorText();
// The system's text for the error number err (strerror), "unknown cause" for 0: for a step
// that failed without saying why.
QString errorText(int err);

// ---- the program's own files ----
// The ini file, the cache, the dust box and the default log live beside the program in a build
// tree or a portable copy whose folder is writable. An installed copy (its data folder
// programDir/../share/ruvo is there), and a copy whose folder is not writable, keep them in the
// user's folders instead: ~/.config/ruvo, ~/.cache/ruvo and ~/.local/share/ruvo, as the XDG
// variables (XDG_CONFIG_HOME and the like) place them. An installed copy does so even when its
// folder is writable (run as root from /usr/local), so that it never writes into bin. Start-up
// decides once; every other part asks ownFolder.

enum class OwnFolder
{
    Settings, // the ini file
    Cache,    // the cache folder
    Data      // the dust box and the default log
};

struct OwnFolders
{
    bool perUser = false;   // the user's folders serve
    bool installed = false; // because the program is an installed copy (else: its folder is not writable)
    QString settings, cache, data;
};

// True when this process may create files in the folder dpath (it exists, is a folder, has a
// write permission bit set and grants this process write access).
bool isWritableFolder(const QString& dpath);

// True when the program in programDir is an installed copy: the installed data folder beside
// its folder, programDir/../share/ruvo (where the install puts the manual and the licences), is
// a folder. A build keeps its documents beside the program and has none.
bool isInstalledCopy(const QString& programDir);

// Whether the user's folders are made when missing.
enum class MissingFolders
{
    Make,    // created, owner only
    NameOnly // only named: nothing is written (the program only prints its version)
};

// Where a program in programDir keeps its own files: programDir for all three when it is no
// installed copy and its folder is writable (or programDir is empty), else the user's folders,
// created (owner only) when missing and asked to. A folder that cannot be created is still
// named: its use fails later and is logged there.
OwnFolders ownFoldersFor(const QString& programDir, MissingFolders missing = MissingFolders::Make);

// Decides the folders for the program in programDir (start-up; each call replaces the last
// decision) and returns the decision.
OwnFolders decideOwnFolders(const QString& programDir, MissingFolders missing = MissingFolders::Make);

// The folder of that kind as decided; programDir where the program's folder serves or no
// decision was made (tests that set BIN_DIR themselves).
QString ownFolder(OwnFolder kind, const QString& programDir);

// True when the decision put the program's own files into the user's folders.
bool usesUserFolders();

} // namespace Platform
