/*
 * Decides which folders, targets and files a walk passes over, and gives the reason to the log or
 * to a sink. Folders are matched by device and inode against sets filled by the constructor and,
 * on each newly entered file system, by learnDevice; targets are matched by canonical path, since
 * they may lie deep inside a box. Files go through keeps, which records identities and name tags
 * in one FileIdSet. That set lives as long as the object, so the answer for a file depends on the
 * files recorded before it.
 */
#include "core/WalkRules.h"

#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"

#include <QDir>
#include <QFileInfo>

// ---------------------------------------------------------------- FileIdSet

size_t FileIdSet::slotOf(const Platform::FileId& id) const
{
    // a 64-bit mix of both numbers: inode numbers of one file system come in runs
    quint64 h = id.ino * 0x9E3779B97F4A7C15ULL ^ (id.dev + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
    // The mask below keeps only the low bits, so the high ones are folded in first. It works as a
    // modulus because the table size is a power of two: 1024, then doubled.
    h ^= h >> 29;
    return size_t(h) & (table.size() - 1);
}

void FileIdSet::grow()
{
    std::vector<Slot> old;
    old.swap(table);
    table.assign(old.empty() ? 1024 : old.size() * 2, Slot());
    // insert counts the entries again as they are rehashed; the doubled table stays under half
    // full, so insert does not call grow a second time here.
    count = 0;
    for (const Slot& s : old) {
        if (s.id.ino != 0)
            insert(s.id, s.tag);
    }
}

FileIdSet::Result FileIdSet::insert(const Platform::FileId& id, quint64 nameTag)
{
    if (id.ino == 0)
        return Added;
    // Checked before the probe, so that an empty table gets its slots and a free slot remains to
    // end the loop. With 1024 slots and 768 entries, 769 * 4 = 3076 exceeds 3072 and the table
    // doubles.
    if (size_t(count + 1) * 4 > table.size() * 3)
        grow();
    for (size_t i = slotOf(id);; i = (i + 1) & (table.size() - 1)) {
        if (table[i].id.ino == 0) {
            table[i] = Slot{id, nameTag};
            ++count;
            return Added;
        }
        if (table[i].id == id)
            return table[i].tag == nameTag ? SameName : OtherName;
    }
}

bool FileIdSet::contains(const Platform::FileId& id) const
{
    // Without slots the mask in slotOf would be the largest size_t, and the probe would read
    // outside the table.
    if (id.ino == 0 || table.empty())
        return false;
    for (size_t i = slotOf(id);; i = (i + 1) & (table.size() - 1)) {
        if (table[i].id.ino == 0)
            return false;
        if (table[i].id == id)
            return true;
    }
}

// ---------------------------------------------------------------- WalkRules

namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether path is folder or lies below it (both clean).
bool isSameOrBelow(const QString& path, const QString& folder)
{
    // A box that does not exist has an empty canonical path; with the slash added below, it would
    // match every absolute path.
    if (folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// A 64-bit tag of a name (FNV-1a over its UTF-16 units): two names of one file tell apart.
quint64 nameTag(const QString& path)
{
    quint64 h = 0xcbf29ce484222325ULL;
    for (const QChar c : path) {
        h ^= c.unicode();
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace

WalkRules::WalkRules(bool oneNamePerFile) : oneNamePerFile(oneNamePerFile)
{
    const QString dust = IniMng::getString(IniKey::DUST_PATH).trimmed();
    if (!dust.isEmpty()) {
        boxPaths << cleanAbsolute(dust);
        const Platform::EntryStat st = Platform::statEntry(boxPaths.last());
        if (st.kind == Platform::EntryKind::Dir)
            boxIds.insert(st.id);
    }
    if (!IniMng::getBool(IniKey::B_UNION_DUST)) {
        // the same rule as the deletes: a path that names no folder below a mount point is
        // no drive's dust box (the deletes then use DUST_PATH)
        driveRel = IniMng::getDriveDustRel();
        driveBoxes = !driveRel.isEmpty();
    }
    cachePath = IniMng::getCachePath();
    const Platform::EntryStat st = Platform::statEntry(cachePath);
    if (st.kind == Platform::EntryKind::Dir)
        cacheId = st.id;
}

QString WalkRules::dustBoxReason()
{
    return QStringLiteral("a dust box");
}

QString WalkRules::cacheReason()
{
    return QStringLiteral("the cache folder");
}

void WalkRules::learnDevice(const QString& dpath, quint64 dev)
{
    if (!driveBoxes || dev == 0 || devices.contains(dev))
        return;
    devices.insert(dev);
    const Platform::EntryStat st = Platform::statEntry(QDir(Platform::mountRoot(dpath)).filePath(driveRel));
    if (st.kind == Platform::EntryKind::Dir)
        boxIds.insert(st.id);
}

QString WalkRules::leavesOutFolder(const QString& dpath, const Platform::FileId& id, bool marked)
{
    // Comes before the test of boxIds, so that a drive's box is recognised even when it is the
    // first folder met on its file system.
    learnDevice(dpath, id.dev);
    QString why;
    if (marked || boxIds.contains(id))
        why = dustBoxReason();
    else if (cacheId.ino != 0 && id == cacheId)
        why = cacheReason();
    if (!why.isEmpty() && !loggedOut.contains(id)) {
        loggedOut.insert(id);
        AuxLog::info(QStringLiteral("Left out, %1: %2").arg(why, dpath));
        if (dustBoxes && why == dustBoxReason())
            dustBoxes(dpath);
    }
    return why;
}

QString WalkRules::leavesOutTarget(const QString& path)
{
    const QFileInfo fi(path);
    const QString real = fi.canonicalFilePath();
    if (real.isEmpty())
        return QString(); // nothing there: the walk passes over it
    QStringList boxes;
    for (const QString& b : qAsConst(boxPaths))
        boxes << QFileInfo(b).canonicalFilePath();
    if (driveBoxes)
        boxes << QFileInfo(QDir(Platform::mountRoot(real)).filePath(driveRel)).canonicalFilePath();
    QString why;
    for (const QString& b : qAsConst(boxes)) {
        if (isSameOrBelow(real, b))
            why = dustBoxReason();
    }
    if (why.isEmpty() && isSameOrBelow(real, QFileInfo(cachePath).canonicalFilePath()))
        why = cacheReason();
    // a box the settings no longer name still holds its marker
    for (QString d = fi.isDir() ? real : QFileInfo(real).path(); why.isEmpty() && !d.isEmpty();) {
        if (DustBox::isMarked(d))
            why = dustBoxReason();
        // The root is its own parent, which ends the climb when no folder up to it holds the
        // marker.
        const QString up = QFileInfo(d).path();
        if (up == d)
            break;
        d = up;
    }
    if (!why.isEmpty())
        AuxLog::info(QStringLiteral("Left out, a target in %1: %2").arg(why, path));
    if (dustBoxes && why == dustBoxReason())
        dustBoxes(path);
    return why;
}

bool WalkRules::keepsFile(const QString& fpath, quint64 dev, quint64 ino, bool link)
{
    return keeps(fpath, dev, ino, link, oneNamePerFile);
}

void WalkRules::knowFiles(const QStringList& fpaths)
{
    if (!oneNamePerFile)
        return;
    for (const QString& fpath : fpaths) {
        const Platform::FileId id = Platform::statEntry(fpath).id;
        if (id.ino != 0)
            files.insert(id, nameTag(fpath));
    }
}

// Shares the set of met files with keepsFile. In a walk without the one-name rule keepsFile and
// knowFiles record nothing, so only files passed through here are compared.
bool WalkRules::keepsOneName(const QString& fpath, quint64 dev, quint64 ino, bool link)
{
    return keeps(fpath, dev, ino, link, true);
}

bool WalkRules::keeps(const QString& fpath, quint64 dev, quint64 ino, bool link, bool oneName)
{
    // Tested before anything is recorded, so that a link never takes the place of the file's first
    // name.
    if (link) {
        AuxLog::info(QStringLiteral("Left out, a symbolic link to a file (the file is searched under its own name): ") +
                     fpath);
        return false;
    }
    if (!oneName)
        return true;
    // Missing numbers from the listing are replaced by a look-up; if that gives inode 0 as well,
    // insert answers Added and the file is kept.
    Platform::FileId id{dev, ino};
    if (dev == 0 || ino == 0)
        id = Platform::statEntry(fpath).id;
    const quint64 tag = nameTag(fpath);
    if (files.insert(id, tag) != FileIdSet::OtherName)
        return true;
    // another name of a file met before, by what the listing says: the file's own look-up decides
    const Platform::FileId own = Platform::statEntry(fpath).id;
    // Example: a listing gives inode 7 for both a and b. b comes back as OtherName, but its own
    // look-up says 912, which is new, so b is recorded under 912 and kept. Had the look-up said 7
    // too, b would be left out.
    if (own.ino == 0 || (!(own == id) && files.insert(own, tag) != FileIdSet::OtherName))
        return true; // gone meanwhile (its reader tells), or the listing's number was not the file's
    AuxLog::info(QStringLiteral("Left out, another name of a file met before (a hard link, or a second way to it): ") +
                 fpath);
    return false;
}

bool WalkRules::keepsFile(const QString& fpath)
{
    const QFileInfo fi(fpath);
    const Platform::EntryStat st = Platform::statEntry(fpath);
    return keepsFile(fpath, st.id.dev, st.id.ino, fi.isSymLink());
}

void WalkRules::failedFolder(const QString& dpath, bool listed)
{
    const QString why = (listed ? QStringLiteral("a folder that cannot be read (%1)")
                                : QStringLiteral("a folder that cannot be reached (%1)"))
                            .arg(Platform::accessError(dpath));
    // The two-string arg() fills both places in one pass, so a percent sign in the path or the
    // error text is not taken for a place marker.
    if (failures)
        failures(dpath, why);
    else
        AuxLog::info(QStringLiteral("Left out, %1: %2").arg(why, dpath));
}
