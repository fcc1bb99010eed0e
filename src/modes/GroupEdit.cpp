/*
 * Moves and renames groups and their member files on disk and works out the name lists that
 * result, without changing a node. The disk functions report what really happened, since a move
 * may end at another name and a list may be done in part. The layout functions turn that outcome
 * into names with one Pick each, which tells whether an entry comes from an old index of the same
 * group, an index of another group or a new file. Callers therefore run the disk step first and
 * pass on its outcome, not their request. A list rename goes through temporary names and is rolled
 * back when a step fails.
 */
#include "modes/GroupEdit.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/Data.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <cerrno>

namespace {

// The cause of the failed step, as the system last told it.
QString causeOf(int err, const QString& src, const QString& dst)
{
    // The disk is looked at after the failure, and a missing source or an occupied target is named
    // in preference to the error code, which may be 0.
    if (!AuxFile::isTaken(src))
        return QStringLiteral("the source does not exist");
    if (AuxFile::isTaken(dst))
        return QStringLiteral("the target exists");
    return Platform::errorText(err);
}

void logFailure(const char* who, const QString& step, const QString& src, const QString& dst, int err)
{
    AuxLog::warning(
        QStringLiteral("%1: %2 %3 to %4 failed: %5").arg(QLatin1String(who), step, src, dst, causeOf(err, src, dst)));
}

QString join(const QString& dpath, const QString& name)
{
    return dpath + QLatin1Char('/') + name;
}

// One step of a list rename: a plain move (no unique name), logged when it fails.
bool step(const QString& dpath, const QString& from, const QString& to, const char* who, const QString& what)
{
    // Cleared first, so that a failure which sets no code is not reported with one left from an
    // earlier call.
    errno = 0;
    if (AuxFile::moveDir(join(dpath, from), join(dpath, to)))
        return true;
    logFailure(who, what, join(dpath, from), join(dpath, to), errno);
    return false;
}

// t followed by as many "_" as it takes (none included) to be free on disk and not in taken,
// which receives it.
QString freeTemporaryName(const QString& dpath, QString t, QSet<QString>& taken)
{
    while (taken.contains(t) || AuxFile::isTaken(join(dpath, t)))
        t += QLatin1Char('_');
    // Reserved at once: no file bears the name yet, so the disk check alone would hand it out
    // again.
    taken.insert(t);
    return t;
}

// A temporary name for each new name: the name followed by as many "_" as it takes to be free
// on disk and unlike every name of the two lists and every temporary name chosen before
// (all of them in taken).
QStringList temporaryNames(const QString& dpath, const QStringList& from, const QStringList& to, QSet<QString>& taken)
{
    for (const QString& n : from + to)
        taken.insert(n);
    QStringList tmp;
    for (const QString& n : to)
        tmp.append(freeTemporaryName(dpath, n + QLatin1Char('_'), taken));
    return tmp;
}

// The first step of a list rename: the file goes to its temporary name tmp, or, should that
// name be taken meanwhile, to the next free one (tmp follows).
bool stepAside(const QString& dpath, const QString& from, QString& tmp, QSet<QString>& taken, const char* who)
{
    for (int tries = 0;; ++tries) {
        errno = 0;
        if (AuxFile::moveDir(join(dpath, from), join(dpath, tmp)))
            return true;
        const int err = errno;
        // Just a taken name is worth another try; other errors end at once. The limit allows 101
        // moves in all, so the loop ends even if each new name is taken in turn.
        if (err != EEXIST || tries >= 100) {
            logFailure(who, QStringLiteral("renaming"), join(dpath, from), join(dpath, tmp), err);
            return false;
        }
        // tmp is the caller's list entry, so the second step and rollBack look for the file under
        // the name it really has.
        tmp = freeTemporaryName(dpath, tmp + QLatin1Char('_'), taken);
    }
}

// Undoes a list rename that failed part-way: every file at its new name goes back to its
// temporary name first (an old name may be the new name of another file of the list), then
// every file at its temporary name back to its old name. where follows each file.
void rollBack(const QString& dpath, const QStringList& from, const QStringList& tmp, QStringList& where,
              const char* who)
{
    // Example: a to b succeeded and b to c failed, so the files are at b and c_. The first pass
    // moves b to b_; the second then moves c_ to b and b_ to a. Without the first pass, c_ could
    // not return to b. A step that fails leaves where at the file's last known place.
    for (int i = where.size() - 1; i >= 0; --i) {
        if (where.at(i) != from.at(i) && where.at(i) != tmp.at(i) &&
            step(dpath, where.at(i), tmp.at(i), who, QStringLiteral("undoing the rename of")))
            where[i] = tmp.at(i);
    }
    for (int i = where.size() - 1; i >= 0; --i) {
        if (where.at(i) == tmp.at(i) &&
            step(dpath, tmp.at(i), from.at(i), who, QStringLiteral("undoing the rename of")))
            where[i] = from.at(i);
    }
}

// Checked before anything moves. Old names must be distinct names held by the group, because a
// repeated one would send the second move after a file already gone. New names must also be image
// names, but repeats among them are not looked for here.
bool listsAcceptable(const QStringList& held, const QStringList& from, const QStringList& to)
{
    if (from.size() != to.size())
        return false;
    const QSet<QString> distinct(from.begin(), from.end());
    if (distinct.size() != from.size())
        return false;
    for (const QString& n : from) {
        if (!held.contains(n) || !GroupEdit::isMemberName(n))
            return false;
    }
    for (const QString& n : to) {
        if (!GroupEdit::isImageMemberName(n))
            return false;
    }
    return true;
}

// The entries in ascending name order, a name met twice keeping its later entry.
GroupEdit::Layout sortedLayout(const QList<QPair<QString, GroupEdit::Pick>>& entries)
{
    // The map does both jobs: its iteration gives ascending names, and insert replaces the value
    // of a key already present.
    QMap<QString, GroupEdit::Pick> byName;
    for (const auto& e : entries)
        byName.insert(e.first, e.second);
    GroupEdit::Layout out;
    for (auto it = byName.constBegin(); it != byName.constEnd(); ++it) {
        out.names.append(it.key());
        out.picks.append(it.value());
    }
    return out;
}

// Gives each name its present index, so that the Pick still points at the old position after names
// change or are sorted.
QList<QPair<QString, GroupEdit::Pick>> ownEntries(const QStringList& names)
{
    QList<QPair<QString, GroupEdit::Pick>> entries;
    for (int i = 0; i < names.size(); ++i)
        entries.append({names.at(i), GroupEdit::Pick{GroupEdit::Pick::OWN, i}});
    return entries;
}

} // namespace

namespace GroupEdit {

// Lists each other node on the node's edges in both maps, with the side that tells the caller
// which map holds the edge. It takes no lock, so the caller must hold the one guarding the maps.
QList<EdgePartner> edgePartners(const Data& data, Node* node)
{
    QList<EdgePartner> out;
    for (int side : {Data::SIDE_SELF, Data::SIDE_QUERY}) {
        const NodeEdgeMap& m = side == Data::SIDE_SELF ? data.mNEs : data.mNEq;
        m.forEachEdgeOf(node, [&](Edge* e) {
            m.forEachNodeOf(e, [&](Node* n) {
                if (n != node)
                    out.append({e, n, side});
            });
        });
    }
    return out;
}

bool isImageMemberName(const QString& name)
{
    return isMemberName(name) && AuxFile::isImageFile(name);
}

bool isMemberName(const QString& name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.endsWith(QLatin1Char('/')))
        return false;
    // Refuses spellings such as "./a", "a//b" and "x/../a", so one file has one name; "sub/a"
    // passes. A leading "../" survives cleanPath, which is why it is tested separately below.
    if (QDir::cleanPath(name) != name)
        return false;
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.startsWith(QLatin1String("../"));
}

// Turns a path back into a member name; one outside dpath, or dpath itself, gives an empty string.
QString memberNameOf(const QString& dpath, const QString& fpath)
{
    const QString rel = QDir(dpath).relativeFilePath(fpath);
    return isMemberName(rel) ? rel : QString();
}

// target is the wish on entry and, as the unique moves may choose another name, the place reached
// on success.
bool moveGroup(const QString& path, bool bDir, QString& target, const char* who)
{
    errno = 0;
    const bool ok = bDir ? AuxFile::moveDirUnique(path, target) : AuxFile::renameFileUnique(path, target);
    if (!ok)
        logFailure(who, bDir ? QStringLiteral("moving the folder") : QStringLiteral("moving the archive"), path, target,
                   errno);
    return ok;
}

bool moveGroupToDust(const QString& path, QString& dpath, const char* who)
{
    // Nothing on disk counts as done, so that a group whose folder or archive has vanished can
    // still be removed; dpath is not set then.
    if (path.isEmpty() || !AuxFile::isTaken(path))
        return true;
    QString target = IniMng::getDustPath(path);
    if (!moveGroup(path, AuxFile::isDir(path), target, who))
        return false;
    dpath = target;
    return true;
}

bool moveMember(const QString& src, QString& target, const char* who)
{
    errno = 0;
    if (AuxFile::moveUnique(src, target))
        return true;
    logFailure(who, QStringLiteral("moving the file"), src, target, errno);
    return false;
}

// Moves names[i] to toNames[i] and goes on after a failed file, returning false if one failed.
// gone and added stay parallel: with srcNames a, b, c and names c, a, gone becomes 2, 0. In
// toNames, moved files get their real names and the others keep the requested ones.
bool moveMembers(const QString& src, const QStringList& srcNames, const QString& dst, const QStringList& names,
                 QStringList& toNames, QList<int>& gone, QStringList& added, const char* who)
{
    gone.clear();
    added.clear();
    if (names.size() != toNames.size())
        return false;
    // The whole request is checked first, so a bad name refuses it before a file has moved.
    for (const QString& n : names + toNames) {
        if (!isImageMemberName(n)) {
            AuxLog::warning(QStringLiteral("%1: moving files from %2 refused: %3 is no image name inside a folder")
                                .arg(QLatin1String(who), src, n));
            return false;
        }
    }
    bool all = true;
    for (int i = 0; i < names.size(); ++i) {
        const int k = srcNames.indexOf(names.at(i));
        QString target = join(dst, toNames.at(i));
        // An index already in gone means the name is listed twice; its file has left, so the
        // repeat counts as a failure.
        if (k < 0 || gone.contains(k) || !moveMember(join(src, names.at(i)), target, who)) {
            all = false;
            continue;
        }
        toNames[i] = memberNameOf(dst, target);
        gone.append(k);
        added.append(toNames.at(i));
    }
    return all;
}

bool moveMemberToDust(const QString& dpath, const QString& name, QString& dust, const char* who)
{
    if (!isMemberName(name))
        return false;
    // A local target keeps dust unchanged unless the move succeeds.
    QString target = IniMng::getCommonDustPath(AuxFile::fileName(name));
    if (!moveMember(join(dpath, name), target, who))
        return false;
    dust = target;
    return true;
}

// Renames in two steps, so that names may be swapped: for a to b and b to a, the files first go to
// b_ and a_, then to b and a. where holds each file's present name throughout, also after a
// failure, and is what callers must build the layout from.
bool renameList(const QString& dpath, const QStringList& held, const QStringList& from, const QStringList& to,
                bool uniqueTargets, QStringList& where, const char* who)
{
    where = from;
    if (from.isEmpty() && to.isEmpty())
        return true;
    if (!listsAcceptable(held, from, to)) {
        AuxLog::warning(QStringLiteral("%1: renaming files in %2 refused: an old name is not the group's or "
                                       "repeats, a new name leaves the folder or is no image, or a name has no "
                                       "partner")
                            .arg(QLatin1String(who), dpath));
        return false;
    }
    QSet<QString> taken;
    QStringList tmp = temporaryNames(dpath, from, to, taken);
    bool ok = true;
    // Every file must be aside before the first takes its new name, which may be the old name of a
    // later one.
    for (int i = 0; ok && i < from.size(); ++i) {
        ok = stepAside(dpath, from.at(i), tmp[i], taken, who);
        if (ok)
            where[i] = tmp.at(i);
    }
    for (int i = 0; ok && i < from.size(); ++i) {
        QString target = join(dpath, to.at(i));
        errno = 0;
        ok = uniqueTargets ? AuxFile::moveUnique(join(dpath, tmp.at(i)), target)
                           : AuxFile::moveDir(join(dpath, tmp.at(i)), target);
        if (ok) {
            where[i] = memberNameOf(dpath, target);
        } else {
            logFailure(who, QStringLiteral("renaming"), join(dpath, tmp.at(i)), target, errno);
        }
    }
    if (!ok)
        rollBack(dpath, from, tmp, where, who);
    return ok;
}

// Keeps the given order and the old indexes: a, b, c without index 1 gives a and c with picks 0
// and 2.
Layout without(const QStringList& names, const QList<int>& gone)
{
    Layout out;
    for (int i = 0; i < names.size(); ++i) {
        if (!gone.contains(i)) {
            out.names.append(names.at(i));
            out.picks.append(Pick{Pick::OWN, i});
        }
    }
    return out;
}

// Each entry is looked up once by its old name, so swaps work: a, b with a to b and b to a gives a
// with pick 1 and b with pick 0.
Layout renamed(const QStringList& names, const QStringList& from, const QStringList& where)
{
    QList<QPair<QString, Pick>> entries = ownEntries(names);
    for (auto& e : entries) {
        const int k = from.indexOf(e.first);
        if (k >= 0 && k < where.size())
            e.first = where.at(k);
    }
    return sortedLayout(entries);
}

// added and otherIndex run in parallel: a, d merged with b, c from indexes 4, 1 gives a OWN 0, b
// OTHER 4, c OTHER 1, d OWN 1.
Layout merged(const QStringList& names, const QStringList& added, const QList<int>& otherIndex)
{
    QList<QPair<QString, Pick>> entries = ownEntries(names);
    for (int i = 0; i < added.size() && i < otherIndex.size(); ++i)
        entries.append({added.at(i), Pick{Pick::OTHER, otherIndex.at(i)}});
    return sortedLayout(entries);
}

Layout withFile(const QStringList& names, const QString& added)
{
    QList<QPair<QString, Pick>> entries = ownEntries(names);
    // The new file has no old index, hence -1; a name already in the list would be replaced by
    // this entry, being the later one.
    entries.append({added, Pick{Pick::FILE, -1}});
    return sortedLayout(entries);
}

} // namespace GroupEdit
