/*
 * Carries a write from a fresh file to the target's name. The calls go open, writes through
 * file(), finish, then replace; each step returns false after recording its name and cause, and
 * the caller must stop there, since replace does not look at how finish ended. Until replace
 * succeeds, the destructor removes the fresh file.
 */
#include "data/TargetFile.h"

#include "core/AuxFile.h"
#include "core/Platform.h"

TargetFile::TargetFile(QString target) : target(std::move(target)) {}

TargetFile::~TargetFile()
{
    if (!placed)
        discard();
}

bool TargetFile::fail(const QString& failedStep, const QString& failCause)
{
    step = failedStep;
    cause = failCause;
    return false;
}

bool TargetFile::open(bool text)
{
    const QString path = AuxFile::uniqueFilePath(target);
    out.setFileName(path);
    // NewOnly makes the open fail if the name has been taken since it was chosen.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly;
    if (text)
        mode |= QIODevice::Text;
    if (!out.open(mode))
        return fail(QStringLiteral("open ") + path, out.errorString());
    // from here on the fresh file is ours to remove
    writePath = path;
    return true;
}

QString TargetFile::errorText() const
{
    const QString system = Platform::lastErrorText();
    return system.isEmpty() ? out.errorString() : out.errorString() + QStringLiteral(" (") + system + QLatin1Char(')');
}

bool TargetFile::finish()
{
    if (out.error() != QFileDevice::NoError)
        return fail(QStringLiteral("write"), errorText());
    if (!out.flush())
        return fail(QStringLiteral("flush"), errorText());
    out.close();
    // close() returns nothing, so its failure shows only in the error state.
    if (out.error() != QFileDevice::NoError)
        return fail(QStringLiteral("close"), errorText());
    return true;
}

bool TargetFile::replace()
{
    // rename(2) swaps the name over an existing file in one step: at every moment the target
    // holds either the old or the new contents
    if (writePath != target && Platform::renamePath(writePath, target) != Platform::RenameResult::Done)
        return fail(QStringLiteral("rename to ") + target, Platform::lastErrorText());
    // Also reached without a rename when the fresh name was the target itself; from here on the
    // destructor leaves the file.
    placed = true;
    return true;
}

void TargetFile::discard()
{
    if (writePath.isEmpty())
        return;
    if (out.isOpen())
        out.close();
    QFile::remove(writePath);
    writePath.clear();
}
