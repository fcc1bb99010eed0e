// The window operations behind the command line's batch words: each does what its menu
// command does, without dialogs or questions, and waits until the window is idle again.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include "core/PlatformFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStatusBar>
#include <QThread>

#include <cstdio>

namespace {

// The wait looks at the busy state this often; the workers run freely meanwhile.
constexpr unsigned long kWaitStepMs = 100;
// More threads than this many per core only cost memory.
constexpr int kThreadsPerCore = 4;

void sayOnStderr(const QString& line)
{
    std::fputs(("ruvo: " + line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

// A batch runs where nobody may watch the window: what a word could not do is said on stderr
// too, where the batch's caller looks, besides the log and the status bar.
void MWRuvoBase::batchRefused(const QString& logLine, const QString& statusText)
{
    AuxLog::warning(logLine);
    slotStatusMessage(statusText);
    sayOnStderr(logLine);
}

// A load or save that ran and failed: its frame has said why in the status bar and the log.
void MWRuvoBase::batchFailed(const QString& what)
{
    const QString cause = statusBar()->currentMessage();
    const QString line = cause.isEmpty() ? QStringLiteral("batch %1 failed").arg(what)
                                         : QStringLiteral("batch %1 failed: %2").arg(what, cause);
    AuxLog::warning(line);
    sayOnStderr(line);
}

void MWRuvoBase::waitWhileBusy()
{
    ++iWaitDepth;
    while (bAddTargeting && !bShutDown) {
        QThread::msleep(kWaitStepMs);
        QCoreApplication::processEvents();
    }
    endWait();
}

QString MWRuvoBase::withSuffix(const QString& path) const
{
    const QString suffix = suffixList.value(imode);
    return path.endsWith(suffix) ? path : path + suffix;
}

bool MWRuvoBase::batchChangeMode(int index)
{
    if (index < 0 || index >= actModeList.size()) {
        // the next words would act on the page that happens to be current
        batchRefused(
            QStringLiteral("batch cm,%1 refused: the mode entries are 0 to %2").arg(index).arg(actModeList.size() - 1),
            tr("Batch cm,%1 refused: no such mode entry (0 to %2)").arg(index).arg(actModeList.size() - 1));
        return false;
    }
    actModeList.at(index)->setChecked(true);
    slotSearchMode(actModeList.at(index));
    return true;
}

bool MWRuvoBase::batchAddData(const QString& path)
{
    Frm* frm = currentFrame();
    if (!frm) {
        batchRefused(QStringLiteral("batch addData %1 refused: no page is open").arg(path),
                     tr("Batch %1 refused: no page is open").arg(QStringLiteral("addData")));
        return false;
    }
    // a target that names nothing would end as an empty search that looks like success
    bool missing = false;
    if (path.isEmpty() || (!QFileInfo::exists(path) && (Platform::accessError(path, &missing), missing))) {
        batchRefused(QStringLiteral("batch addData refused: %1 does not exist").arg(path),
                     tr("Batch addData refused: %1 does not exist").arg(path));
        return false;
    }
    strLastDir = path;
    frm->slotAddTarget(QStringList{path});
    addTargetList.append(path);
    waitWhileBusy();
    return true;
}

bool MWRuvoBase::batchLoad(const QString& path)
{
    Frm* frm = currentFrame();
    const QString fpath = withSuffix(path);
    if (!frm) {
        batchRefused(QStringLiteral("batch load %1 refused: no page is open").arg(fpath),
                     tr("Batch %1 refused: no page is open").arg(QStringLiteral("load")));
        return false;
    }
    if (!QFileInfo::exists(fpath)) {
        // the next words would work on whatever the page holds
        batchRefused(QStringLiteral("batch load refused: %1 does not exist").arg(fpath),
                     tr("Batch load refused: %1 does not exist").arg(fpath));
        return false;
    }
    strLastDir = AuxFile::parentPath(fpath);
    const bool ok = loadInto(frm, fpath);
    if (ok && !bShutDown)
        addRecentFile(fpath);
    waitWhileBusy();
    if (!ok)
        batchFailed(QStringLiteral("load %1").arg(fpath));
    return ok;
}

// The save writes a fresh file beside the target and then replaces it, so an old file of
// that name is kept until the new one is complete.
bool MWRuvoBase::batchSaveType(const QString& path, int iSaveType)
{
    Frm* frm = currentFrame();
    if (!frm) {
        batchRefused(QStringLiteral("batch save %1 refused: no page is open").arg(path),
                     tr("Batch %1 refused: no page is open").arg(QStringLiteral("save")));
        return false;
    }
    // An empty name, or one whose last part is empty ("/", "folder/") or only dots, would
    // become the bare suffix: a hidden file in that folder.
    const QString name = path.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        batchRefused(path.isEmpty() ? QStringLiteral("batch save refused: the word has no file name, nothing saved")
                                    : QStringLiteral("batch save refused: %1 names no file, nothing saved").arg(path),
                     tr("Batch save refused: no file name given, nothing saved"));
        return false;
    }
    const QString fpath = withSuffix(path);
    strLastDir = AuxFile::parentPath(fpath);
    const bool ok = saveFrame(frm, fpath, iSaveType);
    if (ok && !bShutDown)
        addRecentFile(fpath);
    waitWhileBusy();
    if (!ok)
        batchFailed(QStringLiteral("save %1").arg(fpath));
    return ok;
}

bool MWRuvoBase::batchSave(const QString& path)
{
    return batchSaveType(path, 0);
}

bool MWRuvoBase::batchSaveComp(const QString& path)
{
    return batchSaveType(path, 1);
}

bool MWRuvoBase::batchSaveUseCache(const QString& path)
{
    return batchSaveType(path, 2);
}

void MWRuvoBase::batchSetCacheAppSize(int mb)
{
    IniMng::instance()->setInt64(IniKey::CACHE_APP_MAX_SIZE, qint64(qMax(0, mb)) << 20);
    updateMenuTexts();
}

void MWRuvoBase::batchSetCacheBlockNum(int n)
{
    IniMng::instance()->setInt(IniKey::N_CACHE_BLOCK, qMax(1, n));
    updateMenuTexts();
}

void MWRuvoBase::batchSetNThread(int n)
{
    const int most = kThreadsPerCore * qMax(1, QThread::idealThreadCount());
    IniMng::instance()->setInt(IniKey::N_THREAD, qBound(1, n, most));
    updateMenuTexts();
}
