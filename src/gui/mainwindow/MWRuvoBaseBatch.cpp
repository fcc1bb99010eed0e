// The window operations behind the command line's batch words: each does what its menu
// command does, without dialogs or questions, and waits until the window is idle again.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace {

// The wait looks at the busy state this often; the workers run freely meanwhile.
constexpr unsigned long kWaitStepMs = 100;
// More threads than this many per core only cost memory.
constexpr int kThreadsPerCore = 4;

} // namespace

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

void MWRuvoBase::batchChangeMode(int index)
{
    if (index < 0 || index >= actModeList.size()) {
        // the next words would act on the page that happens to be current
        AuxLog::warning(QStringLiteral("batch cm,%1 refused: the mode entries are 0 to %2")
                            .arg(index)
                            .arg(actModeList.size() - 1));
        slotStatusMessage(tr("Batch cm,%1 refused: no such mode entry (0 to %2)").arg(index).arg(actModeList.size() - 1));
        return;
    }
    actModeList.at(index)->setChecked(true);
    slotSearchMode(actModeList.at(index));
}

void MWRuvoBase::batchAddData(const QString& path)
{
    Frm* frm = currentFrame();
    if (!frm)
        return;
    strLastDir = path;
    frm->slotAddTarget(QStringList{path});
    addTargetList.append(path);
    waitWhileBusy();
}

void MWRuvoBase::batchLoad(const QString& path)
{
    Frm* frm = currentFrame();
    const QString fpath = withSuffix(path);
    if (!frm)
        return;
    if (!QFileInfo::exists(fpath)) {
        // the next words would work on whatever the page holds
        AuxLog::warning(QStringLiteral("batch load refused: %1 does not exist").arg(fpath));
        slotStatusMessage(tr("Batch load refused: %1 does not exist").arg(fpath));
        return;
    }
    strLastDir = AuxFile::parentPath(fpath);
    if (loadInto(frm, fpath) && !bShutDown)
        addRecentFile(fpath);
    waitWhileBusy();
}

// The save writes a fresh file beside the target and then replaces it, so an old file of
// that name is kept until the new one is complete.
void MWRuvoBase::batchSaveType(const QString& path, int iSaveType)
{
    Frm* frm = currentFrame();
    if (!frm)
        return;
    // an empty name would become the bare suffix, a hidden file in the current folder
    if (path.isEmpty()) {
        AuxLog::warning(QStringLiteral("batch save refused: the word has no file name, nothing saved"));
        slotStatusMessage(tr("Batch save refused: no file name given, nothing saved"));
        return;
    }
    const QString fpath = withSuffix(path);
    strLastDir = AuxFile::parentPath(fpath);
    if (saveFrame(frm, fpath, iSaveType) && !bShutDown)
        addRecentFile(fpath);
    waitWhileBusy();
}

void MWRuvoBase::batchSave(const QString& path)
{
    batchSaveType(path, 0);
}

void MWRuvoBase::batchSaveComp(const QString& path)
{
    batchSaveType(path, 1);
}

void MWRuvoBase::batchSaveUseCache(const QString& path)
{
    batchSaveType(path, 2);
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
