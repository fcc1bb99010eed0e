// Closing in order, the window's own layout in the settings, and folders or data files
// dropped on the window.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/AuxTime.h"
#include "core/DustBox.h"
#include "core/IniMng.h"
#include "core/ModeMng.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

bool MWRuvoBase::anyFrameEdited() const
{
    for (Frm* frm : frmList)
        if (frm && frm->slotIsEdit())
            return true;
    return false;
}

// A wait loop has ended. A close that came in meanwhile runs once the command that waited
// has returned to the event loop (the batch loop of main asks isClosePending itself).
void MWRuvoBase::endWait()
{
    if (--iWaitDepth > 0 || !bClosePending)
        return;
    QPointer<MWRuvoBase> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->bClosePending && self->iWaitDepth == 0)
            self->close();
    });
}

void MWRuvoBase::closeEvent(QCloseEvent* event)
{
    if (bShutDown) {
        event->accept();
        return;
    }
    // A close from inside a wait loop would delete the frames under the slot that waits.
    if (bClosing || iWaitDepth > 0) {
        bClosePending = bClosePending || !bClosing;
        event->ignore();
        return;
    }
    bClosePending = false;
    // a batch "exit" has nobody to answer: it closes at once, unsaved edits or not
    if (bBatchExit && anyFrameEdited())
        AuxLog::info(QStringLiteral("batch exit: closing without saving the edited data"));
    if (!bBatchExit && IniMng::getBool(IniKey::CONFIRM_CLOSE_EVENT) && anyFrameEdited() &&
        !askOkCancel(QMessageBox::Critical, tr("Close"), tr("Don't Save Data\nReally exit ?"))) {
        event->ignore();
        return;
    }
    bClosing = true;
    saveWindowState();
    // closing the query list stores its settings before the file is written
    if (existsDlgQuery())
        getDlgQuery()->close();
    // the viewer stores its place and size as it closes
    if (existsDlgImageViewer())
        getDlgImageViewer()->close();
    IniMng::instance()->save();
    // only the run folders no running copy holds, and only when the user agrees
    if (IniMng::getBool(IniKey::CLEAR_DUST_AT_END))
        emptyDustAtExit();
    event->accept();

    AuxLog::info(QStringLiteral("end at %1").arg(AuxTime::nowText()));
    const Platform::MemoryCounters m = AuxMem::getCounters();
    const std::pair<const char*, quint64> counters[] = {
        {"  WorkingSetSize            :%1", m.WorkingSetSize},
        {"  PeakWorkingSetSize        :%1", m.PeakWorkingSetSize},
        {"  QuotaPeakPagedPoolUsage   :%1", m.QuotaPeakPagedPoolUsage},
        {"  QuotaPagedPoolUsage       :%1", m.QuotaPagedPoolUsage},
        {"  QuotaPeakNonPagedPoolUsage:%1", m.QuotaPeakNonPagedPoolUsage},
        {"  QuotaNonPagedPoolUsage    :%1", m.QuotaNonPagedPoolUsage},
        {"  PagefileUsage             :%1", m.PagefileUsage},
        {"  PeakPagefileUsage         :%1", m.PeakPagefileUsage}};
    for (const auto& c : counters)
        AuxLog::info(QString::fromLatin1(c.first).arg(c.second));

    stopAndWaitForWorkers();
    shutDown();
}

// Every frame is asked to stop its worker; a frame unlocks the window when its worker has
// ended, so the window is idle once every worker is gone. Closes meanwhile are ignored. The
// thumbnail loaders go last: a worker's end still requests thumbnails.
void MWRuvoBase::stopAndWaitForWorkers()
{
    for (Frm* frm : qAsConst(frmList))
        if (frm)
            frm->slotProgressStop(true);
    stopConversion();
    if (bAddTargeting)
        AuxLog::info(QStringLiteral("waiting for the running work to stop"));
    while (bAddTargeting) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    for (Frm* frm : qAsConst(frmList))
        if (frm)
            frm->stopThumbnailLoader();
}

// The frames, then the process-wide objects, in this order; nothing of the window runs after.
void MWRuvoBase::shutDown()
{
    QWidget* central = takeCentralWidget();
    if (central && !frmList.contains(static_cast<Frm*>(central)))
        delete central;
    while (!frmList.isEmpty())
        delete frmList.takeFirst();
    bShutDown = true;
    deleteDlgQuery();
    deleteDlgImageViewer();
    CmdMng::shutdown();
    // An empty run folder holds nothing anyone could want back. This copy's run folders are
    // no longer in use: another copy may empty what stayed.
    DustBox::removeEmptyRuns(dustBoxes());
    DustBox::releaseRuns();
    AuxLog::close();
    ModeMng::release();
    IniMng::release();
}

void MWRuvoBase::saveWindowState()
{
    if (Frm* frm = currentFrame())
        frm->saveTableState();
    IniMng* ini = IniMng::instance();
    ini->setInt(IniKey::MAINWINDOW_X, pos().x());
    ini->setInt(IniKey::MAINWINDOW_Y, pos().y());
    ini->setInt(IniKey::MAINWINDOW_WIDTH, geometry().width());
    ini->setInt(IniKey::MAINWINDOW_HEIGHT, geometry().height());
    ini->setString(IniKey::MAINWINDOW_STATE, QString::fromLatin1(saveState(0).toHex()));
}

void MWRuvoBase::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || event->proposedAction() == Qt::LinkAction) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropPaths(event);
}

void MWRuvoBase::dropPaths(QDropEvent* event)
{
    if (refuseWhileBusy())
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    if (paths.size() == 1 && AuxFile::isFile(paths.first()) && AuxFile::isSuffix(paths.first(), "ruvo")) {
        changeModeBySuffix(paths.first());
        if (Frm* frm = currentFrame())
            if (loadInto(frm, paths.first()) && !bShutDown)
                addRecentFile(paths.first());
        return;
    }
    Frm* frm = currentFrame();
    if (!frm)
        return;
    if (IniMng::getInt(IniKey::COMP_TYPE) == 2) {
        actTargetSelf->setChecked(true);
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 1);
        hideDlgQuery();
        frm->initTable();
    }
    frm->showSubWindows();
    frm->slotAddTarget(paths);
    addTargetList << paths;
}

void MWRuvoBase::checkDustEmpty()
{
    bool empty = true;
    for (const QString& box : dustBoxes())
        if (!AuxFile::isDirTreeEmpty(box)) {
            empty = false;
            break;
        }
    if (!empty)
        showMessage(QMessageBox::Warning, tr("not Empty"),
                    tr("Dir is not empty\n") + tr("the exit asks before it empties what this and earlier sessions "
                                                  "deleted; anything else in it stays"));
}
