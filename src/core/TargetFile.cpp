#include "core/TargetFile.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/Platform.h"

#include <QFileInfo>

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

} // namespace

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

bool TargetFile::open(bool text)
{
    realTarget = followLinks(target);
    const bool replacing = QFileInfo::exists(realTarget);
    if (replacing && Platform::isReadOnlyFile(realTarget))
        return fail(QStringLiteral("open"), realTarget + QStringLiteral(" is read-only"));
    const QString path = AuxFile::uniqueFilePath(realTarget);
    out.setFileName(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    if (text)
        mode |= QIODevice::Text;
    if (!out.open(mode))
        return fail(QStringLiteral("open ") + path, out.errorString());
    // from here on the fresh file is ours to remove
    writePath = path;
    // before anything is written, so that the contents are never more open than the old file's
    if (replacing && !Platform::copyModeAndGroup(realTarget, out))
        return fail(QStringLiteral("give the permissions of ") + realTarget, Platform::lastErrorText());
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
    // rename(2) swaps the name over an existing file in one step: at every moment the target
    // holds either the old or the new contents
    if (writePath != realTarget && Platform::renamePath(writePath, realTarget) != Platform::RenameResult::Done)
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
