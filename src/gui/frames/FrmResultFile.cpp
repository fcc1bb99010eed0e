// Loading, saving and clearing the data set of a result frame, and its base folder.
//
// A load or save runs its data-file thread and waits for it in place, processing events, so
// that the window stays responsive and the thread's progress and end text reach the status
// bar. The frame lock is taken only to mark the job (bFileJob) and to unmark it: the events
// delivered during the wait include slots that take the lock themselves.

#include "gui/frames/FrmResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/AuxTime.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "data/ThreadDataSaveCSV.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMutexLocker>

namespace {

bool logOn()
{
    return IniMng::getBool(IniKey::B_LOG);
}

} // namespace

// ---- the job mark ----

bool FrmResult::fileJobRefuses(const char* what) const
{
    if (!bFileJob)
        return false;
    AuxLog::warning(QStringLiteral("%1 refused: a load or save of this frame runs").arg(QLatin1String(what)));
    return true;
}

bool FrmResult::dataJobRefuses(const char* what)
{
    return refuseWhileBusy(what, workerRunning(), QT_TR_NOOP("busy: the last run is still ending"));
}

bool FrmResult::beginFileJob(const char* what)
{
    QMutexLocker lock(&mutex);
    if (dataJobRefuses(what))
        return false;
    bFileJob = true;
    return true;
}

void FrmResult::endFileJob()
{
    {
        QMutexLocker lock(&mutex);
        bFileJob = false;
    }
    // the rows in view ask again for the thumbnails dropped meanwhile
    slotTableVScrollValueChanged(0);
}

bool FrmResult::runFileJob(ThreadDataFile* thread, bool* partial, QString* endText)
{
    bProgressStop = false;
    connect(this, &FrmResult::sig_ProgressStop, thread, &ThreadDataFile::slotStop);
    connect(thread, &ThreadDataFile::sig_progRange, this, &FrmResult::sig_StatusProgressRange);
    connect(thread, &ThreadDataFile::sig_progVal, this, &FrmResult::sig_StatusProgressSetVal);
    connect(thread, &ThreadDataFile::sig_StatusProgressEnd, this, &FrmResult::sig_StatusProgressEnd);
    QString end;
    connect(thread, &ThreadDataFile::sig_StatusProgressEnd, this, [&end](const QString& mess) { end = mess; });
    thread->start(QThread::InheritPriority);
    // rounds of at most 100 ms; a round ends early when the thread does
    for (;;) {
        QCoreApplication::processEvents();
        if (bProgressStop || thread->wait(100))
            break;
    }
    // after a stop request it ends at its next stop check
    thread->wait();
    // its last progress and its end text, queued to this frame, go out before it is deleted
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    const bool ok = thread->succeeded() && !bProgressStop;
    if (partial)
        *partial = ok && thread->partial();
    if (endText)
        *endText = end;
    delete thread;
    return ok;
}

void FrmResult::logJobEnd()
{
    const double sec = AuxTime::elapsedSec();
    if (!logOn())
        return;
    qint64 diff = 0;
    const quint64 now = AuxMem::getDiff(diff);
    AuxLog::info(QStringLiteral("  mem:%1 (%2)").arg(now).arg(diff));
    AuxLog::info(QStringLiteral("  time:%1").arg(QString::number(sec, 'g', 6)));
}

// ---- clearing ----

void FrmResult::slotInit()
{
    if (dataJobRefuses("Init"))
        return;
    QMutexLocker lock(&mutex);
    clearFrame();
    updateAlwaysDataInfo();
}

void FrmResult::slotClearCache()
{
    if (dataJobRefuses("ClearCache"))
        return;
    QMutexLocker lock(&mutex);
    clearDataSetWithCache();
    clearFrame();
    updateAlwaysDataInfo();
}

// ---- loading ----

bool FrmResult::slotLoad(QString fpath)
{
    if (dataJobRefuses("Load"))
        return false;
    slotInit();
    return loadFile(fpath, false);
}

bool FrmResult::slotLoadAdd(QString fpath)
{
    return loadFile(fpath, true);
}

bool FrmResult::loadFile(const QString& fpath, bool add)
{
    if (!beginFileJob(add ? "LoadAdd" : "Load"))
        return false;
    emit sig_MWMenuLock_addTarget();
    if (logOn()) {
        AuxLog::info((add ? QStringLiteral("LoadAdd %1") : QStringLiteral("Load %1")).arg(fpath));
        AuxLog::info(QStringLiteral("  mem:%1").arg(AuxMem::setBase()));
    }
    AuxTime::restart();
    Data* ds = data();
    const QString baseBefore = ds->dirBase();
    const float v = AuxData::dataFileVersion(fpath);
    const QString name = AuxFile::fileName(fpath);
    emit sig_StatusProgressStart(trc("%1 loading...").arg(name));
    emit sig_StatusProgressRange(0, 0);
    // The reader is the one the file's exact magic names for the frame's mode (a group
    // mode's "5_0" file has a layout of its own); a magic no reader knows reaches the current
    // reader, which refuses it, as it tells a file that cannot be opened. Between 5 and 6 no
    // version was ever written: no reader is tried.
    ThreadDataFile* thread = nullptr;
    if (!(v > 5 && v < 6))
        thread = ThreadDataLoad::readerFor(ds, fpath);
    bool ok = false;
    bool partial = false;
    QString endText;
    strLoadWarning.clear();
    if (thread) {
        ok = runFileJob(thread, &partial, &endText);
    } else {
        AuxLog::error(QStringLiteral("%1 %2: no reader for version %3").arg(add ? "LoadAdd" : "Load", fpath).arg(v));
        emit sig_StatusProgressEnd(trc("ERR UnSupport Format %1").arg(name));
    }
    // A loader sets the base folder the file carries. Relative names and the re-target need a
    // real folder, so the data file's own folder stands in only for a file without one.
    if (ok && add && !baseBefore.isEmpty())
        ds->setDirBase(baseBefore);
    else if (ok && ds->dirBase().isEmpty())
        ds->setDirBase(AuxFile::parentPath(AuxFile::absolutePath(fpath)));
    else if (!ok && ds->dirBase() != baseBefore) // a stop that came once the file was taken in
        ds->setDirBase(baseBefore);
    // What was read stays in and is shown (the thread's end text says what is missing), but
    // the page is not the file as it was saved: it does not become the page's data file, so
    // that a plain save asks for a name rather than writing over the file with fewer nodes,
    // and it counts as not saved.
    if (ok && partial) {
        AuxLog::warning(QStringLiteral("%1 %2: loaded in part; the page keeps no data file")
                            .arg(add ? QStringLiteral("LoadAdd") : QStringLiteral("Load"), fpath));
        ds->setModified();
        strLoadWarning = endText;
    } else if (ok) {
        strDataPath = fpath;
    }
    updateAlwaysDataInfo();
    logJobEnd();
    emit sig_MWMenuUnlock_addTarget();
    endFileJob();
    return ok;
}

QString FrmResult::slotLoadWarning()
{
    return strLoadWarning;
}

// ---- saving ----

bool FrmResult::exportsCsv(const QString& fpath) const
{
    return AuxFile::isSuffix(fpath, QStringLiteral("csv"));
}

QString FrmResult::saveDetail(bool bCompData) const
{
    return bCompData ? QStringLiteral("1") : QStringLiteral("0");
}

bool FrmResult::slotSave(QString fpath)
{
    return IniMng::getBool(IniKey::B_CACHE_MEM) ? slotSaveAsUseCache(fpath) : slotSaveAsComp(fpath);
}

bool FrmResult::slotSave(QString fpath, bool bCompData)
{
    if (!beginFileJob("Save"))
        return false;
    emit sig_MWMenuLock_addTarget();
    if (logOn()) {
        AuxLog::info(QStringLiteral("Save %1 %2").arg(saveDetail(bCompData), fpath));
        AuxLog::info(QStringLiteral("  mem:%1").arg(AuxMem::setBase()));
    }
    AuxTime::restart();
    Data* ds = data();
    const bool wasModified = ds->isModified();
    const bool csv = exportsCsv(fpath);
    emit sig_StatusProgressStart(trc("%1 saveing...").arg(AuxFile::fileName(fpath)));
    emit sig_StatusProgressRange(0, 0);
    ThreadDataFile* thread = nullptr;
    if (csv)
        thread = new ThreadDataSaveCSV(ds, fpath, bCompData);
    else
        thread = new ThreadDataSave(ds, fpath, bCompData);
    const bool ok = runFileJob(thread);
    // An export cannot be loaded back: the data stays tied to the file it came from.
    if (ok && !csv)
        strDataPath = fpath;
    // a stop that came once the file was in place leaves the edits unsaved as far as the
    // frame tells
    if (!ok && wasModified)
        ds->setModified();
    logJobEnd();
    if (logOn())
        logSaveSizes(fpath, bCompData);
    emit sig_MWMenuUnlock_addTarget();
    endFileJob();
    return ok;
}

void FrmResult::logSaveSizes(const QString& fpath, bool bCompData)
{
    AuxLog::info(QStringLiteral("  fsize:%1").arg(QFileInfo(fpath).size()));
    if (bCompData)
        return;
    const QString dir = data()->cacheDir();
    QStringList files;
    AuxFile::getFileList(dir, files, true, false);
    qint64 total = 0;
    for (const QString& f : qAsConst(files))
        total += QFileInfo(f).size();
    AuxLog::info(QStringLiteral("   cach:%1").arg(dir));
    AuxLog::info(QStringLiteral("  nfiles:%1").arg(files.size()));
    AuxLog::info(QStringLiteral("  dsize:%1").arg(total));
}

// ---- base folder ----

QString FrmResult::askBaseDir(const QString& start)
{
    return QFileDialog::getExistingDirectory(this, trc("Select dir base"), start, QFileDialog::ShowDirsOnly);
}

void FrmResult::slotBaseDir()
{
    if (fileJobRefuses("BaseDir"))
        return;
    Data* ds = data();
    const QString dpath = askBaseDir(ds->dirBase());
    // the base folder is a view setting: the data set does not count as modified
    if (!dpath.isEmpty() && QFileInfo::exists(dpath))
        ds->setDirBase(dpath);
    if (IniMng::getInt(IniKey::VIEW_NODE_NAME) == 2)
        updateNodeRows();
}
