/*
 * Works out the target paths of a group swap and words the group commands. CmdGroupDirSwapOf calls
 * swappedPaths once, in its constructor, and keeps the results as its own fields. The two text
 * classes offer the same static functions, so either can serve as TextsT; they hold no state and
 * use only their arguments.
 */
#include "gui/undo/CmdGroupModes.h"

#include "core/AuxEnum.h"
#include "core/AuxFile.h"
#include "gui/undo/CmdMng.h"

#include <QObject>

#include <memory>

namespace {

QString joined(const QStringList& names)
{
    return names.join(QLatin1Char(','));
}

} // namespace

namespace CmdGroup {

// Expects paths with a folder part and no trailing slash, since the last part is taken as the
// name. It must run before the swap, because the zip test looks at the paths as they stand; a
// folder named x.zip does not count as an archive.
void swappedPaths(const QString& pathA, const QString& pathB, QString& swappedA, QString& swappedB)
{
    QStringList partsA = pathA.split(QLatin1Char('/'));
    QStringList partsB = pathB.split(QLatin1Char('/'));
    QString nameA = partsA.takeLast();
    QString nameB = partsB.takeLast();
    const QString zip = QStringLiteral("zip");
    const bool zipA = AuxFile::isFile(pathA) && AuxFile::isSuffix(pathA, zip);
    const bool zipB = AuxFile::isFile(pathB) && AuxFile::isSuffix(pathB, zip);
    // For the archive /p/x.zip and the folder /q/y, nameA becomes x and nameB y.zip, giving
    // /p/y.zip and /q/x. With two archives or two folders neither branch runs and the names are
    // exchanged unchanged.
    if (zipA && !zipB) {
        nameA = AuxFile::completeBaseName(nameA);
        nameB += QStringLiteral(".zip");
    } else if (zipB && !zipA) {
        nameA += QStringLiteral(".zip");
        nameB = AuxFile::completeBaseName(nameB);
    }
    swappedA = partsA.join(QLatin1Char('/')) + QLatin1Char('/') + nameB;
    swappedB = partsB.join(QLatin1Char('/')) + QLatin1Char('/') + nameA;
}

} // namespace CmdGroup

QString CmdBGTexts::dirDelete(const QString& path)
{
    return QObject::tr("BG Dir Delete %1").arg(path);
}
QString CmdBGTexts::dirRename(const QString& newPath)
{
    return QObject::tr("BG Dir Rename to %1").arg(newPath);
}
QString CmdBGTexts::dirSwap(const QString& pathA, const QString& pathB)
{
    // One arg call with both values, not two chained ones: a path that itself contains %2 would
    // otherwise be filled in by the second call.
    return QObject::tr("BG Dir Swap %1 and %2").arg(pathA, pathB);
}
QString CmdBGTexts::fileDelete(const QString& fname)
{
    return QObject::tr("BG File Delete %1").arg(fname);
}
QString CmdBGTexts::fileListRename(const QStringList& oldNames, const QStringList& newNames)
{
    return QObject::tr("BG FileList Rename from %1 to %2").arg(joined(oldNames), joined(newNames));
}
QString CmdBGTexts::fileMove(const QStringList& names)
{
    return QObject::tr("BG File Move %1").arg(joined(names));
}
QString CmdBGTexts::fileRename(const QString& oldName, const QString& newName)
{
    return QObject::tr("BG File Rename from %1 to %2").arg(oldName, newName);
}

QString CmdOpenCVGTexts::dirDelete(const QString& path)
{
    return QObject::tr("OpenCVG Dir Delete %1").arg(path);
}
QString CmdOpenCVGTexts::dirRename(const QString& newPath)
{
    return QObject::tr("OpenCVG Dir Rename to %1").arg(newPath);
}
QString CmdOpenCVGTexts::dirSwap(const QString& pathA, const QString& pathB)
{
    return QObject::tr("OpenCVG Dir Swap %1 and %2").arg(pathA, pathB);
}
QString CmdOpenCVGTexts::fileDelete(const QString& fname)
{
    return QObject::tr("OpenCVG File Delete %1").arg(fname);
}
QString CmdOpenCVGTexts::fileListRename(const QStringList& oldNames, const QStringList& newNames)
{
    // Filled in one call for the same reason as in CmdBGTexts::dirSwap: file names may contain a
    // percent sign and a digit.
    return QObject::tr("OpenCVG FileList Rename from %1 to %2").arg(joined(oldNames), joined(newNames));
}
QString CmdOpenCVGTexts::fileMove(const QStringList& names)
{
    return QObject::tr("OpenCVG File Move %1").arg(joined(names));
}
QString CmdOpenCVGTexts::fileRename(const QString& oldName, const QString& newName)
{
    return QObject::tr("OpenCVG File Rename from %1 to %2").arg(oldName, newName);
}
