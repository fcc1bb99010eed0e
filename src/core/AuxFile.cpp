#include "core/AuxFile.h"

#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "core/WalkRules.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <sys/stat.h>

namespace {

// Files of fewer bytes are digested from one read, larger ones in reads of this size.
constexpr qint64 MD5_CHUNK = 20000000;

// What a default folder listing shows: files and folders (links to them included), no
// hidden entries, no broken links.
constexpr QDir::Filters LIST_FILTER = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;

QString joinPath(const QString& dpath, const QString& name)
{
    // made in one piece: a walk joins a path for every file it lists
    const bool slash = !dpath.endsWith(QLatin1Char('/'));
    QString path;
    path.reserve(dpath.size() + (slash ? 1 : 0) + name.size());
    path += dpath;
    if (slash)
        path += QLatin1Char('/');
    path += name;
    return path;
}

QFileInfoList listEntries(const QString& dpath, QDir::Filters filters)
{
    return QDir(dpath).entryInfoList(filters, QDir::Unsorted);
}

// The canonical path of a sub-folder met in a walk: a real folder's follows from its
// parent's without asking the file system; only a link needs resolving.
QString childCanonical(const QString& parentCanonical, const QFileInfo& entry)
{
    if (entry.isSymLink())
        return entry.canonicalFilePath();
    return joinPath(parentCanonical, entry.fileName());
}

using FolderIds = QSet<Platform::FileId>;

// Depth-first pre-order walk collecting files (and, with dirs, the folders themselves).
// visited holds the real folders entered so far, so a link cycle ends and no folder is
// walked twice under two names. With rules (the walks that make nodes) what they leave out
// is left out, and with bImageOnly only image files are collected. made: dpath's listing,
// made by the caller.
void walkTree(const QString& dpath, bool bRecursive, bool bSort, QStringList* files, QStringList* dirs,
              FolderIds& visited, WalkRules* rules = nullptr, bool bImageOnly = false,
              const AuxFile::WalkListing* made = nullptr)
{
    QDir::Filters filters = QDir::NoDotAndDotDot;
    if (files)
        filters |= QDir::Files;
    if (bRecursive || dirs)
        filters |= QDir::Dirs;
    const AuxFile::WalkListing listing = made ? *made : AuxFile::listWalkFolder(dpath, filters, bSort);
    if (rules && listing.id == Platform::FileId()) {
        rules->failedFolder(dpath, true);
        return;
    }
    if (rules && !rules->leavesOutFolder(dpath, listing.id, listing.marked).isEmpty())
        return;
    QStringList subDirs;
    for (const AuxFile::WalkEntry& e : listing.entries) {
        if (e.isDir) {
            subDirs.append(e.name);
        } else if (files && !(bImageOnly && !AuxFile::isImageFile(e.name))) {
            QString path = joinPath(dpath, e.name);
            if (!rules || rules->keepsFile(path, listing.id.dev, e.ino, e.isLink))
                files->append(std::move(path));
        }
    }
    for (const QString& d : subDirs) {
        const QString path = joinPath(dpath, d);
        if (!bRecursive) {
            // listed, not entered: a link to a folder met before is still a sub-folder here
            if (dirs)
                dirs->append(path);
            continue;
        }
        Platform::FileId subId;
        if (!AuxFile::mayEnterFolder(path, visited, &subId)) {
            if (rules && subId == Platform::FileId())
                rules->failedFolder(path, false);
            continue;
        }
        // a dust box or the cache folder known by its identity is not even listed
        if (rules && !rules->leavesOutFolder(path, subId, false).isEmpty())
            continue;
        if (dirs)
            dirs->append(path);
        walkTree(path, bRecursive, bSort, files, dirs, visited, rules, bImageOnly);
    }
}

using Platform::RenameResult;

// How one try to put an entry under a name ended.
enum class Placed
{
    Done,
    Taken, // something stands at the target (maybe since a moment ago); nothing was moved
    Failed
};

// A name taken between the test and the move makes a "Unique" move try the next free name;
// it gives up after this many names taken under its hands.
constexpr int MAX_TAKEN_NAMES = 100;

std::function<void(const QString&)>& beforePlaceHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<void(const QString&)>& beforeCompareHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// One rename that never replaces anything (a name taken since the caller's test included).
RenameResult renameEntry(const QString& src, const QString& dst)
{
    if (beforePlaceHook())
        beforePlaceHook()(dst);
    return Platform::renameNoReplace(src, dst);
}

// Copies one file to a free target, keeping its modification time.
bool copyFile(const QString& src, const QString& dst)
{
    if (AuxFile::isTaken(dst))
        return false;
    if (!QFile::copy(src, dst))
        return false;
    const QFileInfo si(src);
    // a copy that came out short (a file system that filled up under it) is no copy
    if (QFileInfo(dst).size() != si.size()) {
        QFile::remove(dst);
        return false;
    }
    if (!Platform::setFileTimes(dst, si.lastModified(), si.lastRead())) {
        // the copy took over a read-only mode, and the times are set through an open file
        const QFileDevice::Permissions perms = QFile::permissions(dst);
        if (!(perms & QFileDevice::WriteOwner) && QFile::setPermissions(dst, perms | QFileDevice::WriteOwner)) {
            Platform::setFileTimes(dst, si.lastModified(), si.lastRead());
            QFile::setPermissions(dst, perms);
        }
    }
    return true;
}

// Removes a tree; links are removed, never entered. filters decide which entries are seen.
bool removeTree(const QString& dpath, QDir::Filters filters)
{
    if (dpath.isEmpty())
        return true;
    const QFileInfo fi(dpath);
    if (fi.isSymLink())
        return QFile::remove(dpath);
    if (!fi.isDir())
        return true;
    const QFileInfoList entries = listEntries(dpath, filters);
    for (const QFileInfo& e : entries) {
        const QString p = joinPath(dpath, e.fileName());
        if (e.isDir() && !e.isSymLink()) {
            if (!removeTree(p, filters))
                return false;
        } else if (!QFile::remove(p)) {
            return false;
        }
    }
    return QDir().rmdir(dpath);
}

bool copyDirTree(const QString& src, const QString& srcCanon, const QString& dst, QSet<QString>& visited)
{
    if (!removeTree(dst, LIST_FILTER))
        return false;
    if (!QDir().mkdir(dst))
        return false;
    // the new folder must not be copied into itself when it lies inside the source
    const QString dstCanon = QFileInfo(dst).canonicalFilePath();
    if (!dstCanon.isEmpty())
        visited.insert(dstCanon);
    // a copy is complete: hidden entries go with it
    const QFileInfoList entries = listEntries(src, LIST_FILTER | QDir::Hidden);
    for (const QFileInfo& e : entries) {
        const QString from = joinPath(src, e.fileName());
        const QString to = joinPath(dst, e.fileName());
        if (e.isDir()) {
            const QString c = childCanonical(srcCanon, e);
            if (c.isEmpty() || visited.contains(c))
                continue;
            visited.insert(c);
            if (!copyDirTree(from, c, to, visited))
                return false;
        } else if (!copyFile(from, to)) {
            return false;
        }
    }
    return true;
}

using Platform::RawEntry;

// A path below a walked root, for the log: the bytes of a name that is no text escaped.
QString shownPath(const QString& root, const QByteArray& rel)
{
    if (rel.isEmpty())
        return root;
    return joinPath(root, AuxFile::nameRoundTrips(rel) ? QFile::decodeName(rel) : AuxFile::escapedBytes(rel));
}

// Logs why a move across file systems did not happen; errno keeps the failed call's error
// for callers that log it too.
bool moveFailed(const QString& src, const QString& dst, const QString& why, int err)
{
    AuxLog::warning(QStringLiteral("Move %1 to %2 (another file system) failed: %3").arg(src, dst, why));
    errno = err;
    return false;
}

// Takes away the first count entries of a copy made at root, deepest first. Folders get
// their write permission back first, since a copied read-only folder holds its entries fast.
bool takeBack(const QByteArray& root, const QList<RawEntry>& entries, int count, QString& why)
{
    for (int i = 0; i < count; ++i) {
        if (entries.at(i).kind == RawEntry::Dir)
            ::chmod(Platform::rawPath(root, entries.at(i).rel).constData(), 0700);
    }
    bool ok = true;
    for (int i = count - 1; i >= 0; --i) {
        QString whyHere;
        const RawEntry& e = entries.at(i);
        if (!Platform::removeRawEntry(Platform::rawPath(root, e.rel), e.kind == RawEntry::Dir, whyHere)) {
            if (ok)
                why = whyHere;
            ok = false;
        }
    }
    return ok;
}

// Makes entries [first, last) of the tree at from again at to (folders before what they
// hold), then gives them their modes and times (what they hold before the folders). A mode or
// time the target's file system cannot hold (vfat through FUSE has no Unix modes) leaves the
// entry as made: that is logged once for the copy, and the copy goes on.
bool copyEntries(const QByteArray& from, const QByteArray& to, const QList<RawEntry>& entries, int first, int last,
                 int& made, QString& why)
{
    made = first;
    for (; made < last; ++made) {
        const RawEntry& e = entries.at(made);
        if (!Platform::makeRawCopy(Platform::rawPath(from, e.rel), Platform::rawPath(to, e.rel), e, why))
            return false;
    }
    int unkept = 0;
    QString firstUnkept;
    for (int i = last - 1; i >= first; --i) {
        QString whyHere;
        if (!Platform::setRawAttributes(Platform::rawPath(to, entries.at(i).rel), entries.at(i), whyHere)) {
            if (unkept++ == 0)
                firstUnkept = whyHere;
        }
    }
    if (unkept > 0)
        AuxLog::warning(QStringLiteral("Copy to %1: the mode or times of %2 of %3 entries could not be kept, the file "
                                       "system refused them (first: %4); the copy goes on")
                            .arg(QFile::decodeName(to))
                            .arg(unkept)
                            .arg(last - first)
                            .arg(firstUnkept));
    return true;
}

// Whether the copy at root holds exactly the walked entries: the same count, and every entry
// of the same kind, a file of the same size, a link with the same target.
bool copyMatches(const QByteArray& root, const QList<RawEntry>& entries, QString& why)
{
    QList<RawEntry> copied;
    if (!Platform::walkRawTree(root, copied, why))
        return false;
    QHash<QByteArray, int> byRel;
    for (int i = 0; i < copied.size(); ++i)
        byRel.insert(copied.at(i).rel, i);
    if (copied.size() != entries.size()) {
        why = QStringLiteral("the copy holds %1 entries, the source %2").arg(copied.size()).arg(entries.size());
        return false;
    }
    for (const RawEntry& e : entries) {
        const int i = byRel.value(e.rel, -1);
        const bool same =
            i >= 0 && copied.at(i).kind == e.kind && copied.at(i).size == e.size && copied.at(i).target == e.target;
        if (!same) {
            why = QStringLiteral("the copy of %1 differs").arg(QString::fromLatin1(e.rel.toPercentEncoding("/")));
            return false;
        }
    }
    return true;
}

// Moves src to a free dst on another file system. The source is read first, names as bytes
// and links as links; one that holds a fifo, a socket or a device, or that cannot be read
// whole, is not moved at all. Then the copy is made and compared with what was read, and
// only a complete copy lets the source go. A failed copy is taken back; so is a complete one
// whose source cannot be removed. Should a removal fail half-way, what was removed is made
// again from the copy before the copy goes; only when that fails too are both kept.
Placed copyThenRemove(const QString& src, const QString& dst)
{
    const QByteArray from = QFile::encodeName(src);
    const QByteArray to = QFile::encodeName(dst);
    QList<RawEntry> entries;
    QString why;
    if (!Platform::walkRawTree(from, entries, why)) {
        moveFailed(src, dst, QStringLiteral("read the source: ") + why, errno);
        return Placed::Failed;
    }
    for (const RawEntry& e : qAsConst(entries)) {
        if (e.kind == RawEntry::Special) {
            moveFailed(src, dst, QStringLiteral("a fifo, socket or device cannot be moved: ") + shownPath(src, e.rel),
                       EINVAL);
            return Placed::Failed;
        }
    }
    const int n = entries.size();
    int made = 0;
    if (beforePlaceHook())
        beforePlaceHook()(dst);
    // the copy's first entry is made under the target name so that it fails on a taken name
    // (an exclusive create, mkdir, symlink): nothing is written over what stands there
    if (!copyEntries(from, to, entries, 0, n, made, why) || !copyMatches(to, entries, why)) {
        const int err = errno;
        if (made == 0 && err == EEXIST) {
            AuxLog::info(QStringLiteral("Move %1: %2 (another file system) is taken").arg(src, dst));
            errno = err;
            return Placed::Taken;
        }
        QString whyBack;
        if (!takeBack(to, entries, made, whyBack))
            AuxLog::error(
                QStringLiteral("Move %1: the partial copy %2 could not be removed: %3").arg(src, dst, whyBack));
        moveFailed(src, dst, QStringLiteral("copy: ") + why, err);
        return Placed::Failed;
    }
    // the source goes only when all of it can go: its folder and every folder of its tree
    // must take removals (a read-only disk does not)
    bool mayRemove = Platform::mayChangeFolder(QFile::encodeName(QFileInfo(src).absolutePath()), why);
    for (int i = 0; mayRemove && i < n; ++i) {
        if (entries.at(i).kind == RawEntry::Dir)
            mayRemove = Platform::mayChangeFolder(Platform::rawPath(from, entries.at(i).rel), why);
    }
    int removed = n; // entries [removed, n) are gone from the source
    if (mayRemove) {
        // another program may have written to the source since it was read (a download that
        // still appends): what changed since is not in the copy, and the source must stay
        if (beforeCompareHook())
            beforeCompareHook()(src);
        QList<RawEntry> now;
        QByteArray changed;
        QString whyChanged;
        if (!Platform::walkRawTree(from, now, whyChanged) ||
            !Platform::sameRawTree(entries, now, Platform::RawTreeAllowance(), changed, whyChanged)) {
            QString whyBack;
            if (!takeBack(to, entries, n, whyBack))
                AuxLog::error(QStringLiteral("Move %1: the copy %2 could not be removed: %3").arg(src, dst, whyBack));
            moveFailed(src, dst,
                       QStringLiteral("the source changed while it was copied (%1: %2); it is kept, and the copy "
                                      "is taken back")
                           .arg(shownPath(src, changed), whyChanged),
                       EBUSY);
            return Placed::Failed;
        }
        for (; removed > 0; --removed) {
            const RawEntry& e = entries.at(removed - 1);
            if (!Platform::removeRawEntry(Platform::rawPath(from, e.rel), e.kind == RawEntry::Dir, why))
                break;
        }
        if (removed == 0)
            return Placed::Done;
    }
    const int err = errno;
    QString whyBack;
    int remade = 0;
    if (removed < n && !copyEntries(to, from, entries, removed, n, remade, whyBack)) {
        AuxLog::error(QStringLiteral("Move %1: removing the source failed half-way (%2) and making it again failed "
                                     "(%3); both the rest of the source and the whole copy %4 are kept")
                          .arg(src, why, whyBack, dst));
        moveFailed(src, dst, QStringLiteral("remove the source: ") + why, err);
        return Placed::Failed;
    }
    if (!takeBack(to, entries, n, whyBack))
        AuxLog::error(QStringLiteral("Move %1: the copy %2 could not be removed: %3").arg(src, dst, whyBack));
    moveFailed(src, dst, QStringLiteral("remove the source: ") + why, err);
    return Placed::Failed;
}

Placed placedOf(RenameResult r)
{
    return r == RenameResult::Done ? Placed::Done : r == RenameResult::Exists ? Placed::Taken : Placed::Failed;
}

// Moves src to dst, never over anything: one rename on the same file system, else (or when
// the rename reports a cross-device move) copy and remove.
Placed moveEntry(const QString& src, const QString& dst)
{
    if (src.isEmpty() || dst.isEmpty())
        return Placed::Failed;
    if (!AuxFile::isTaken(src)) {
        errno = ENOENT;
        return Placed::Failed;
    }
    if (AuxFile::isTaken(dst)) {
        errno = EEXIST;
        return Placed::Taken;
    }
    if (Platform::sameFileSystem(src, dst)) {
        const RenameResult r = renameEntry(src, dst);
        if (r != RenameResult::CrossDevice)
            return placedOf(r);
    }
    return copyThenRemove(src, dst);
}

// A folder moved into its own tree would copy itself into itself without end.
bool intoItself(const QString& dpathSrc, const QString& dpathDst)
{
    if (dpathSrc.isEmpty() || dpathDst.isEmpty())
        return false;
    const QString src = QDir::cleanPath(QFileInfo(dpathSrc).absoluteFilePath());
    const QString dst = QDir::cleanPath(QFileInfo(dpathDst).absoluteFilePath());
    if (!dst.startsWith(src + QLatin1Char('/')))
        return false;
    AuxLog::warning(QStringLiteral("moveDir refused: %1 lies inside %2").arg(dst, src));
    return true;
}

Placed moveDirEntry(const QString& src, const QString& dst)
{
    return intoItself(src, dst) ? Placed::Failed : moveEntry(src, dst);
}

// Moves src under the first free name that firstFree(target) gives, written back into
// target. A name taken between that test and the move is never replaced: the next free name
// is taken instead.
template <class FirstFree, class Move>
bool moveToFreeName(const QString& src, QString& target, FirstFree firstFree, Move move)
{
    const QString wanted = target;
    for (int i = 0; i < MAX_TAKEN_NAMES; ++i) {
        target = firstFree(wanted);
        const Placed p = move(src, target);
        if (p != Placed::Taken)
            return p == Placed::Done;
        AuxLog::info(QStringLiteral("Move %1: %2 was taken meanwhile, the next free name is tried").arg(src, target));
    }
    AuxLog::warning(QStringLiteral("Move %1 to %2 failed: %3 free names were taken before the move could use them")
                        .arg(src, wanted)
                        .arg(MAX_TAKEN_NAMES));
    errno = EEXIST;
    return false;
}

bool listsNoEntry(const QString& dpath)
{
    return QDir(dpath).entryList(LIST_FILTER).isEmpty();
}

// Breadth-first list of the real folders of a tree, starting with root; links are not
// entered. With removeFiles every listed file (and link) is removed on the way.
QStringList walkForRemoval(const QString& root, bool removeFiles, QStringList& failures, bool& ok)
{
    QStringList walk{root};
    for (int i = 0; i < walk.size(); ++i) {
        const QString d = walk.at(i);
        const QFileInfoList entries = listEntries(d, LIST_FILTER);
        for (const QFileInfo& e : entries) {
            const QString p = joinPath(d, e.fileName());
            if (e.isDir() && !e.isSymLink()) {
                walk.append(p);
            } else if (removeFiles && !QFile::remove(p)) {
                failures.append(QStringLiteral("FAILED: remove file=") + QDir::toNativeSeparators(p));
                ok = false;
            }
        }
    }
    return walk;
}

// Removes the walked folders that are empty, deepest first, leaving out the root.
bool removeWalkedDirs(const QStringList& walk, QStringList& failures)
{
    bool ok = true;
    for (int i = walk.size() - 1; i >= 1; --i) {
        const QString p = QDir::toNativeSeparators(QDir::cleanPath(walk.at(i)));
        if (!listsNoEntry(p))
            continue;
        if (!QDir().rmdir(p)) {
            failures.append(QStringLiteral("FAILED: remove dir=") + p);
            ok = false;
        }
    }
    return ok;
}

// The names of the three "(n)" forms.
QString pathForm(const QString& path, int n)
{
    return path + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
}

QString nameForm(const QString& path, int n, bool bFirstDot)
{
    const QString name = AuxFile::fileName(path);
    const int dot = bFirstDot ? name.indexOf(QLatin1Char('.')) : name.lastIndexOf(QLatin1Char('.'));
    QString varied;
    if (dot < 0 || dot == name.size() - 1)
        varied = (dot < 0 ? name : name.left(dot)) + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    else
        varied = name.left(dot) + QLatin1Char('(') + QString::number(n) + QStringLiteral(").") + name.mid(dot + 1);
    return AuxFile::replaceFileName(path, varied);
}

QString firstFreeNameForm(const QString& path, bool bFirstDot)
{
    if (!AuxFile::isTaken(path))
        return path;
    for (int n = 1;; ++n) {
        const QString cand = nameForm(path, n, bFirstDot);
        if (!AuxFile::isTaken(cand))
            return cand;
    }
}

} // namespace

namespace AuxFile {

QString fileName(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString parentPath(const QString& path)
{
    const int idx = path.lastIndexOf(QLatin1Char('/'));
    return idx < 0 ? QString() : path.left(idx);
}

QString replaceFileName(const QString& path, const QString& name)
{
    const int idx = path.lastIndexOf(QLatin1Char('/'));
    return idx < 0 ? name : path.left(idx + 1) + name;
}

QString prefixFileName(const QString& path, const QString& prefix)
{
    return replaceFileName(path, prefix + fileName(path));
}

QString suffixFileName(const QString& path, const QString& suffix)
{
    if (QFileInfo(path).isDir())
        return path + suffix;
    QStringList pieces = fileName(path).split(QLatin1Char('.'));
    if (pieces.size() < 2)
        return path + suffix;
    pieces[pieces.size() - 2] += suffix;
    return replaceFileName(path, pieces.join(QLatin1Char('.')));
}

QString completeBaseName(const QString& path)
{
    const QString name = fileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString suffixLower(const QString& path)
{
    const QString name = fileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isSuffix(const QString& path, const QString& suffix)
{
    return suffixLower(path) == suffix;
}

bool isImageFile(const QString& path)
{
    static const QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("png"),  QStringLiteral("jpeg"),
                                      QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("pbm"),
                                      QStringLiteral("pgm"), QStringLiteral("tiff"), QStringLiteral("xbm"),
                                      QStringLiteral("xpm")};
    return suffixes.contains(suffixLower(path));
}

QString refusedNewName(const QString& name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("AuxFile", "The name is empty.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QCoreApplication::translate("AuxFile", "\"%1\" is not a file name.").arg(name);
    if (name.contains(QLatin1Char('/')))
        return QCoreApplication::translate("AuxFile", "A file name cannot hold \"/\".");
    if (name.contains(QLatin1Char('\\')))
        return QCoreApplication::translate("AuxFile", "A file name cannot hold \"\\\".");
    if (name.contains(QChar(0)))
        return QCoreApplication::translate("AuxFile", "A file name cannot hold a NUL character.");
    return QString();
}

QString refusedMemberPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QCoreApplication::translate("AuxFile", "The name must stay inside the group's folder.");
    if (path.isEmpty())
        return refusedNewName(path);
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty())
            return QCoreApplication::translate("AuxFile", "The name holds an empty folder name.");
        const QString refusal = refusedNewName(part);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

bool isMemberPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isPlainName(const QString& name)
{
    return refusedNewName(name).isEmpty();
}

QString absolutePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::current().absoluteFilePath(QDir::cleanPath(path)));
}

bool isTaken(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

bool isDir(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool isDirTreeEmpty(const QString& dpath)
{
    const QString root = absolutePath(dpath);
    if (!isDir(root))
        return true;
    QStringList walk{root};
    QStringList canons{QFileInfo(root).canonicalFilePath()};
    QSet<QString> visited{canons.first()};
    for (int i = 0; i < walk.size(); ++i) {
        const QFileInfoList entries = listEntries(walk.at(i), LIST_FILTER);
        for (const QFileInfo& e : entries) {
            if (!e.isDir())
                return false;
            const QString c = childCanonical(canons.at(i), e);
            if (c.isEmpty() || visited.contains(c))
                continue;
            visited.insert(c);
            walk.append(joinPath(walk.at(i), e.fileName()));
            canons.append(c);
        }
    }
    return true;
}

bool getFileList(const QString& dpath, QStringList& list, bool bRecursive, bool bSort)
{
    if (!isDir(dpath))
        return false;
    list.clear();
    FolderIds visited{Platform::statEntry(dpath).id};
    walkTree(dpath, bRecursive, bSort, &list, nullptr, visited);
    return true;
}

QStringList getFileListAll(const QString& dpath, bool bImageOnly)
{
    QStringList list;
    if (!getFileList(dpath, list, true, true))
        return QStringList();
    if (bImageOnly)
        list.erase(std::remove_if(list.begin(), list.end(), [](const QString& p) { return !isImageFile(p); }),
                   list.end());
    return list;
}

QStringList listNodeFiles(const QString& dpath, WalkRules& rules, bool bImageOnly, QSet<Platform::FileId>* visited)
{
    const WalkListing listing = listWalkFolder(dpath, QDir::Files | QDir::Dirs, true);
    if (listing.id.ino == 0)
        return QStringList(); // no folder, or one that cannot be read
    FolderIds own;
    FolderIds& seen = visited ? *visited : own;
    seen.insert(listing.id);
    return listNodeFiles(dpath, listing, rules, bImageOnly, seen);
}

QStringList listNodeFiles(const QString& dpath, const WalkListing& listing, WalkRules& rules, bool bImageOnly,
                          QSet<Platform::FileId>& visited)
{
    QStringList list;
    walkTree(dpath, true, true, &list, nullptr, visited, &rules, bImageOnly, &listing);
    return list;
}

QString escapedBytes(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if (u >= 0x20 && u < 0x7f && u != '\\')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
    }
    return out;
}

bool nameRoundTrips(const QByteArray& name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QList<WalkEntry> listWalkEntries(const QString& dpath, QDir::Filters filters, bool bSort)
{
    return listWalkFolder(dpath, filters, bSort).entries;
}

WalkListing listWalkFolder(const QString& dpath, QDir::Filters filters, bool bSort)
{
    const bool withFiles = filters & QDir::Files;
    const bool withDirs = filters & QDir::Dirs;
    const bool withHidden = filters & QDir::Hidden;
    static const QByteArray marker = QFile::encodeName(DustBox::markerName());
    // one pass over the folder, without a file-info object or a look-up per entry: a folder of
    // thousands of pictures is listed before any of them is dealt, and meanwhile the workers wait
    WalkListing out;
    const QList<Platform::FolderEntry> entries = Platform::listFolder(dpath, &out.id);
    QList<WalkEntry>& kept = out.entries;
    kept.reserve(entries.size());
    for (const Platform::FolderEntry& e : entries) {
        const bool hidden = e.name.startsWith('.');
        if (hidden && e.name == marker)
            out.marked = true;
        if (hidden && !withHidden)
            continue;
        if (!nameRoundTrips(e.name)) {
            if (!hidden)
                AuxLog::info(QStringLiteral("Left out, a name this program cannot hold: ") +
                             joinPath(dpath, escapedBytes(e.name)));
            continue;
        }
        const WalkEntry w{QFile::decodeName(e.name), e.kind == Platform::EntryKind::Dir, e.link, e.ino};
        if (e.kind == Platform::EntryKind::Dir) {
            if (withDirs)
                kept.append(w);
        } else if (e.kind == Platform::EntryKind::Regular) {
            if (withFiles)
                kept.append(w);
        } else if (withFiles) {
            // fifos, sockets, devices and broken links: leaving them out is logged
            AuxLog::info(QStringLiteral("Left out, not a regular file (a fifo, socket, device or broken link): ") +
                         joinPath(dpath, w.name));
        }
    }
    if (bSort)
        std::sort(kept.begin(), kept.end(), [](const WalkEntry& a, const WalkEntry& b) { return a.name < b.name; });
    return out;
}

bool mayEnterFolder(const QString& dpath, QSet<Platform::FileId>& visited, Platform::FileId* id)
{
    const Platform::EntryStat st = Platform::statEntry(dpath);
    if (id)
        *id = st.id;
    if (st.kind != Platform::EntryKind::Dir)
        return false;
    if (visited.contains(st.id))
        return false; // met before under another name, or a link back up the tree
    visited.insert(st.id);
    const QString pseudo = Platform::pseudoFileSystem(dpath);
    if (!pseudo.isEmpty()) {
        AuxLog::info(QStringLiteral("Left out, a folder on a pseudo file system (%1): %2").arg(pseudo, dpath));
        return false;
    }
    return true;
}

bool getDirList(const QString& dpath, QStringList& list, bool bAll)
{
    if (!isDir(dpath))
        return false;
    list.clear();
    FolderIds visited{Platform::statEntry(dpath).id};
    walkTree(dpath, bAll, true, nullptr, &list, visited);
    return true;
}

QString uniquePath(const QString& path)
{
    if (!isTaken(path))
        return path;
    for (int n = 1;; ++n) {
        const QString cand = pathForm(path, n);
        if (!isTaken(cand))
            return cand;
    }
}

QString uniquePathFrom(const QString& path, int& n)
{
    if (n <= 0) {
        if (!isTaken(path))
            return path;
        n = 1;
    }
    QString cand = pathForm(path, n);
    while (isTaken(cand)) {
        cand = pathForm(path, n);
        ++n;
    }
    return cand;
}

QString uniqueFilePath(const QString& path)
{
    return firstFreeNameForm(path, false);
}

bool moveFile(const QString& fpathSrc, const QString& fpathDst)
{
    return moveEntry(fpathSrc, fpathDst) == Placed::Done;
}

bool moveDir(const QString& dpathSrc, const QString& dpathDst)
{
    return moveDirEntry(dpathSrc, dpathDst) == Placed::Done;
}

bool moveDirUnique(const QString& dpathSrc, QString& target)
{
    if (dpathSrc.isEmpty() || target.isEmpty())
        return false;
    return moveToFreeName(dpathSrc, target, uniquePath, moveDirEntry);
}

bool moveUnique(const QString& src, QString& target)
{
    if (src.isEmpty() || target.isEmpty())
        return false;
    if (QFileInfo(src).isFile())
        return moveToFreeName(src, target, uniqueFilePath, moveEntry);
    return moveToFreeName(src, target, uniquePath, moveDirEntry);
}

bool renameFileUnique(const QString& fpathSrc, QString& target)
{
    if (fpathSrc.isEmpty() || target.isEmpty())
        return false;
    const auto firstFree = [](const QString& path) { return firstFreeNameForm(path, true); };
    if (!isTaken(fpathSrc)) {
        target = firstFree(target);
        return false;
    }
    // the dust box may lie on another mount: where the rename reports a cross-device move it
    // becomes the checked copy and removal
    return moveToFreeName(fpathSrc, target, firstFree, moveEntry);
}

QSet<QString>& FreeNames::namesOf(const QString& folder)
{
    auto it = taken.find(folder);
    if (it == taken.end()) {
        // hidden and system entries hold names too (a broken link, the dust box marker)
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        it = taken.insert(folder, QSet<QString>(names.begin(), names.end()));
    }
    return it.value();
}

QString FreeNames::take(const QString& wanted)
{
    QSet<QString>& names = namesOf(parentPath(wanted));
    int& n = next[wanted];
    QString cand = n == 0 ? wanted : nameForm(wanted, n, false);
    while (names.contains(fileName(cand)))
        cand = nameForm(wanted, ++n, false);
    ++n;
    names.insert(fileName(cand));
    return cand;
}

void FreeNames::markTaken(const QString& path)
{
    namesOf(parentPath(path)).insert(fileName(path));
}

bool FreeNames::sameFileSystem(const QString& dpathSrc, const QString& dpathDst)
{
    const QPair<QString, QString> key(dpathSrc, dpathDst);
    auto it = sameFs.constFind(key);
    if (it == sameFs.constEnd())
        it = sameFs.insert(key, Platform::sameFileSystem(dpathSrc, dpathDst));
    return it.value();
}

bool moveFileFreeNamed(const QString& fpathSrc, QString& target, FreeNames& names)
{
    if (fpathSrc.isEmpty() || target.isEmpty())
        return false;
    const auto firstFree = [&names](const QString& wanted) { return names.take(wanted); };
    if (!names.sameFileSystem(parentPath(fpathSrc), parentPath(target)))
        return moveToFreeName(fpathSrc, target, firstFree, moveEntry);
    // the rename itself tells a missing source (ENOENT) and a taken name apart
    const auto renameOrCopy = [](const QString& src, const QString& dst) {
        const RenameResult r = renameEntry(src, dst);
        return r == RenameResult::CrossDevice ? moveEntry(src, dst) : placedOf(r);
    };
    return moveToFreeName(fpathSrc, target, firstFree, renameOrCopy);
}

void setBeforePlaceHook(std::function<void(const QString& target)> hook)
{
    beforePlaceHook() = std::move(hook);
}

void setBeforeCompareHook(std::function<void(const QString& src)> hook)
{
    beforeCompareHook() = std::move(hook);
}

bool makeParentAgain(const QString& path, QString& why)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (QFileInfo(parent).isDir())
        return true;
    // the folders to make, from the one below the deepest that stands down to the parent
    QStringList missing;
    QString at = parent;
    for (;;) {
        const QFileInfo fi(at);
        if (fi.isDir())
            break;
        if (fi.exists() || fi.isSymLink()) {
            why = QStringLiteral("%1 stands where a folder is needed and is no folder").arg(at);
            AuxLog::warning(
                QStringLiteral("Cannot make the folder %1 again to move %2 back: %3").arg(parent, path, why));
            return false;
        }
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    for (const QString& dpath : qAsConst(missing)) {
        errno = 0;
        if (!QDir().mkdir(dpath) && !QFileInfo(dpath).isDir()) {
            const int err = errno;
            why = QStringLiteral("making the folder %1 failed: %2").arg(dpath, Platform::errorText(err));
            AuxLog::warning(
                QStringLiteral("Cannot make the folder %1 again to move %2 back: %3").arg(parent, path, why));
            errno = err;
            return false;
        }
        AuxLog::info(QStringLiteral("Made the missing folder %1 again to move %2 back").arg(dpath, path));
    }
    return true;
}

bool copyDir(const QString& dpathSrc, const QString& dpathDst)
{
    if (dpathSrc.isEmpty() || dpathDst.isEmpty() || !isDir(dpathSrc))
        return false;
    const QString canon = QFileInfo(dpathSrc).canonicalFilePath();
    QSet<QString> visited{canon};
    return copyDirTree(dpathSrc, canon, dpathDst, visited);
}

bool removeDir(const QString& dpath)
{
    return removeTree(dpath, LIST_FILTER);
}

bool clearDir(const QString& dpath, QStringList& failures, bool bRemoveSelf)
{
    const QString root = absolutePath(dpath);
    if (root.isEmpty())
        return false;
    const QString rootNative = QDir::toNativeSeparators(root);
    // a link is removed as such; what it points to is not this tree
    if (QFileInfo(root).isSymLink()) {
        if (!bRemoveSelf)
            return listsNoEntry(root);
        if (QFile::remove(root))
            return true;
        failures.append(QStringLiteral("FAILED: remove dir=") + rootNative);
        return false;
    }
    bool ok = true;
    const QStringList walk = walkForRemoval(root, true, failures, ok);
    removeWalkedDirs(walk, failures);
    if (bRemoveSelf) {
        if (QDir().rmdir(root))
            return true;
        failures.append(QStringLiteral("FAILED: remove dir=") + rootNative);
        return false;
    }
    return listsNoEntry(root);
}

bool removeEmptyDirs(const QString& dpath, QStringList& failures, bool bRemoveSelf)
{
    const QString root = absolutePath(dpath);
    if (root.isEmpty() || QFileInfo(root).isSymLink())
        return true;
    bool ok = true;
    const QStringList walk = walkForRemoval(root, false, failures, ok);
    bool result = removeWalkedDirs(walk, failures);
    if (bRemoveSelf && isDir(root) && listsNoEntry(root) && !QDir().rmdir(root)) {
        failures.append(QStringLiteral("FAILED: remove dir=") + QDir::toNativeSeparators(root));
        result = false;
    }
    return result;
}

QByteArray md5(const QString& fpath, qint64 limit)
{
    QFile f;
    QString why;
    if (!Platform::openRegularFile(f, fpath, &why)) {
        if (why == QLatin1String("not a regular file"))
            AuxLog::info(QStringLiteral("MD5: ") + fpath + QStringLiteral(" left out, not a regular file"));
        return QByteArray();
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    const qint64 size = f.size();
    qint64 remaining = limit >= 0 ? limit : -1;
    if (size < MD5_CHUNK) {
        const qint64 n = remaining >= 0 ? qMin(remaining, size) : size;
        if (n > 0)
            hash.addData(f.read(n));
    } else {
        QByteArray buf;
        while (remaining != 0) {
            const qint64 want = remaining >= 0 ? qMin(remaining, MD5_CHUNK) : MD5_CHUNK;
            if (buf.size() < want)
                buf.resize(int(want));
            const qint64 got = f.read(buf.data(), want);
            if (got <= 0)
                break;
            hash.addData(buf.constData(), int(got));
            if (remaining > 0)
                remaining -= got;
        }
    }
    // a failed read gives no digest rather than the digest of part of the file
    if (f.error() != QFileDevice::NoError)
        return QByteArray();
    return hash.result();
}

void setFileTime(const QString& fpath, const QDateTime& creation, const QDateTime& lastAccess,
                 const QDateTime& lastWrite)
{
    Q_UNUSED(creation) // no settable creation time on this system
    if (fpath.isEmpty())
        return;
    Platform::setFileTimes(fpath, lastWrite, lastAccess);
}

} // namespace AuxFile
