#include "core/TargetFile.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// The file a path names, every symbolic link followed; for a link to nothing, the path the
// last link names (the file is made there).
QString followLinks(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isSymLink())
        return path;
    const QString canonical = fi.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString p = path;
    for (int hops = 0; hops < 40 && QFileInfo(p).isSymLink(); ++hops)
        p = QFileInfo(p).symLinkTarget();
    return p;
}

// The longest file name the file systems take, in bytes.
constexpr int kMaxNameBytes = 255;
constexpr int kTagLength = 8;
const QLatin1String kScratchEnd(".part");

QString randomTag()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < kTagLength; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return tag;
}

bool isTag(const QStringRef& text)
{
    if (text.size() != kTagLength)
        return false;
    for (const QChar c : text) {
        const char l = c.toLatin1();
        if (!((l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z') || (l >= '0' && l <= '9')))
            return false;
    }
    return true;
}

// "." + name + ".", name cut short so that a tag and ".part" still fit behind it.
QString scratchPrefix(const QString& name)
{
    QString cut = name;
    const int room = kMaxNameBytes - 2 - kTagLength - kScratchEnd.size();
    while (!cut.isEmpty() && QFile::encodeName(cut).size() > room) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.at(cut.size() - 1).isHighSurrogate())
            cut.chop(1);
    }
    return QLatin1Char('.') + cut + QLatin1Char('.');
}

} // namespace

QString TargetFile::scratchName(const QString& name, const QString& tag)
{
    return scratchPrefix(name) + tag + kScratchEnd;
}

bool TargetFile::isScratchOf(const QString& name, const QString& targetName)
{
    const QString prefix = scratchPrefix(targetName);
    return name.size() == prefix.size() + kTagLength + kScratchEnd.size() && name.startsWith(prefix) &&
           name.endsWith(kScratchEnd) && isTag(name.midRef(prefix.size(), kTagLength));
}

TargetFile::TargetFile(QString target) : target(std::move(target)) {}

TargetFile::~TargetFile()
{
    discard();
}

bool TargetFile::fail(const QString& failedStep, const QString& failCause)
{
    step = failedStep;
    cause = failCause;
    return false;
}

QString TargetFile::errorText() const
{
    const QString system = Platform::lastErrorText();
    return system.isEmpty() ? out.errorString() : out.errorString() + QStringLiteral(" (") + system + QLatin1Char(')');
}

QString TargetFile::refusal() const
{
    const Platform::EntryKind kind = Platform::statEntry(realTarget).kind;
    if (kind == Platform::EntryKind::Dir || kind == Platform::EntryKind::Special)
        return QStringLiteral("not a regular file");
    return QString();
}

void TargetFile::removeLeftovers() const
{
    // Only what an earlier save of this target left: its scratch names, regular files, not in
    // use. (A name cut short is shared by targets whose names agree in their first 240 bytes;
    // a leftover of one of them is as stale as this target's own.)
    const QFileInfo fi(realTarget);
    const QString folder = fi.absolutePath();
    const QString name = fi.fileName();
    for (const Platform::FolderEntry& e : Platform::listFolder(folder)) {
        if (e.kind != Platform::EntryKind::Regular || !e.name.startsWith('.'))
            continue;
        const QString entry = QFile::decodeName(e.name);
        if (!isScratchOf(entry, name))
            continue;
        const QString path = folder + QLatin1Char('/') + entry;
        QString why;
        if (Platform::removeUnlockedFile(path, &why))
            AuxLog::info(QStringLiteral("Removed %1, left by a save that did not end").arg(path));
        else if (why != QLatin1String("in use"))
            AuxLog::warning(QStringLiteral("Failed remove of %1, left by a save that did not end: %2").arg(path, why));
    }
}

bool TargetFile::open(bool text)
{
    realTarget = followLinks(target);
    const QString refused = refusal();
    if (!refused.isEmpty())
        return fail(QStringLiteral("open"), realTarget + QStringLiteral(": ") + refused);
    const bool replacing = QFileInfo::exists(realTarget);
    if (replacing && Platform::isReadOnlyFile(realTarget))
        return fail(QStringLiteral("open"), realTarget + QStringLiteral(" is read-only"));
    removeLeftovers();
    const QFileInfo fi(realTarget);
    const QString folder = fi.absolutePath();
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    if (text)
        mode |= QIODevice::Text;
    QString path;
    for (int attempt = 0;; ++attempt) {
        path = folder + QLatin1Char('/') + scratchName(fi.fileName(), randomTag());
        out.setFileName(path);
        if (out.open(mode))
            break;
        // a name taken by chance is drawn again; anything else is the failure
        if (attempt >= 20 || !QFileInfo(path).exists())
            return fail(QStringLiteral("open ") + path, out.errorString());
    }
    // from here on the scratch file is ours to remove
    writePath = path;
    // the next save of the target leaves it alone while this one runs
    if (!Platform::lockOpenFile(out))
        AuxLog::warning(QStringLiteral("Failed lock of %1: %2").arg(path, Platform::lastErrorText()));
    // before anything is written, so that the contents are never more open than the old file's;
    // a file system without Unix modes (vfat) keeps the one mode it gives every file
    QString unkept;
    if (replacing && !Platform::copyModeAndGroup(realTarget, out, &unkept))
        return fail(QStringLiteral("give the permissions of ") + realTarget,
                    unkept.isEmpty() ? Platform::lastErrorText() : unkept);
    if (!unkept.isEmpty())
        AuxLog::warning(QStringLiteral("Save %1: the permissions of the old file could not all be kept (%2); the "
                                       "save goes on")
                            .arg(realTarget, unkept));
    return true;
}

bool TargetFile::finish()
{
    if (out.error() != QFileDevice::NoError)
        return fail(QStringLiteral("write"), errorText());
    if (!out.flush())
        return fail(QStringLiteral("flush"), errorText());
    if (!Platform::syncFile(out))
        return fail(QStringLiteral("sync"), Platform::lastErrorText());
    return true;
}

bool TargetFile::replace()
{
    // the new file's name must be on the disk before the rename can be
    const QString folder = QFileInfo(realTarget).absolutePath();
    if (!Platform::syncFolder(folder))
        return fail(QStringLiteral("sync the folder ") + folder, Platform::lastErrorText());
    // what was put at the target while the file was written is not replaced either
    const QString refused = refusal();
    if (!refused.isEmpty())
        return fail(QStringLiteral("rename to ") + realTarget, refused);
    // rename(2) swaps the name over an existing file in one step: at every moment the target
    // holds either the old or the new contents
    if (Platform::renamePath(writePath, realTarget) != Platform::RenameResult::Done)
        return fail(QStringLiteral("rename to ") + realTarget, Platform::lastErrorText());
    placed = true;
    out.close();
    if (!Platform::syncFolder(folder)) // the new file is in place; only the rename may not be on the disk yet
        AuxLog::warning(QStringLiteral("Failed sync of the folder %1: %2").arg(folder, Platform::lastErrorText()));
    return true;
}

void TargetFile::discard()
{
    if (placed || writePath.isEmpty())
        return;
    // its folder may have been renamed meanwhile: the open file knows where it is now
    QString now = out.isOpen() ? Platform::openFilePath(out) : QString();
    if (now.isEmpty())
        now = writePath;
    out.close();
    QFile::remove(now);
    writePath.clear();
}
