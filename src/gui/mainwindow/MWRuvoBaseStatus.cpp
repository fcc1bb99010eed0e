// The status bar's progress display and messages, and switching the current mode entry and
// the search target.
#include "core/AuxTime.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include <climits>

namespace {
// 180000 ms is three minutes; the status slots that take no time-out use it.
constexpr int kMessageMSec = 180000;

// A status-bar message of no time-out stays until the next one.
QDeadlineTimer messageDeadline(int timeoutMSec)
{
    return timeoutMSec > 0 ? QDeadlineTimer(timeoutMSec) : QDeadlineTimer(QDeadlineTimer::Forever);
}
} // namespace

// Finds the record of the frame whose signal is being handled, so it works only inside a slot. For
// a sender that isn't in frmList it returns null and leaves shown true: the report is displayed
// but not stored. A listed frame that isn't at index imode gets its record with shown false, so
// its report is stored but not displayed.
MWRuvoBase::PageStatus* MWRuvoBase::reportingPage(bool* shown)
{
    *shown = true;
    auto* frm = qobject_cast<Frm*>(sender());
    const int n = frm ? frmList.indexOf(frm) : -1;
    if (n < 0)
        return nullptr;
    *shown = n == imode;
    // operator[] creates a default record at a frame's first report.
    return &pageStatus[frm];
}

// Redraws the status bar from the current frame's stored record; slotSearchMode calls it after a
// change of entry.
void MWRuvoBase::showPageStatus()
{
    // a conversion's progress stays whatever page is chosen meanwhile
    if (threadDataTr)
        return;
    QMutexLocker lock(&mutexProgress);
    // A copy; a frame that has not reported yet gives a default record and none is inserted.
    const PageStatus page = pageStatus.value(currentFrame());
    if (IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO))
        labelInfo->setText(page.info);
    if (page.progress) {
        labelInfo->hide();
        progressMess = page.progressMess;
        progressMax = page.max;
        // One text update per 1/200 of the range, held within 1 to 100: a max of 10000 gives 50,
        // 100 gives 1 and 50000 gives 100.
        progressStep = qBound(1, page.max / 200, 100);
        // With 0 the next reported value writes the full text at once; until then only
        // progressMess is shown.
        progressNext = 0;
        progressBar->setRange(page.min, page.max);
        progressBar->setValue(page.val);
        progressBar->show();
        buttonStop->show();
        statusBar()->showMessage(progressMess);
        return;
    }
    progressBar->hide();
    buttonStop->hide();
    labelInfo->setVisible(IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO));
    // A message comes back only for the time it has left. A Forever deadline has -1 remaining,
    // which QStatusBar treats as no time-out; the cap keeps the cast to int in range.
    if (!page.message.isEmpty() && !page.messageUntil.hasExpired())
        statusBar()->showMessage(page.message, int(qMin<qint64>(page.messageUntil.remainingTime(), INT_MAX)));
    else
        statusBar()->clearMessage();
}

// The info is stored even when the setting hides it or another page is shown, so that
// showPageStatus can display it later.
void MWRuvoBase::slotStatusDataInfo(QString mess)
{
    QMutexLocker lock(&mutexProgress);
    bool shown;
    if (PageStatus* page = reportingPage(&shown))
        page->info = mess;
    if (shown && IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO))
        labelInfo->setText(mess);
}

// Opens a progress run; range, values and end follow. A hidden page only updates its record,
// leaving the visible bar to the page that owns it.
void MWRuvoBase::slotStatusProgressStart(QString mess)
{
    QMutexLocker lock(&mutexProgress);
    bool shown;
    if (PageStatus* page = reportingPage(&shown)) {
        page->progress = true;
        page->progressMess = mess;
        // If the page is chosen before its range arrives, showPageStatus sets 0..0, which
        // QProgressBar draws as a busy indicator.
        page->min = page->max = page->val = 0;
        page->clock.start();
    }
    if (!shown)
        return;
    labelInfo->hide();
    progressMess = mess;
    statusBar()->showMessage(mess);
    progressBar->show();
    buttonStop->show();
    // This shared clock serves senders without a page record; pages use their own clock.
    AuxTime::progressRestart();
    progressNext = 0;
}

// Must come before the values, because slotStatusProgressSetVal takes its total and its text step
// from here.
void MWRuvoBase::slotStatusProgressRange(int min, int max)
{
    QMutexLocker lock(&mutexProgress);
    bool shown;
    if (PageStatus* page = reportingPage(&shown)) {
        page->min = min;
        page->max = max;
    }
    if (!shown)
        return;
    progressBar->setRange(min, max);
    progressMax = max;
    progressStep = qBound(1, max / 200, 100);
}

// The bar moves at each value, but the text with its time estimate is rewritten only when val
// reaches progressNext.
void MWRuvoBase::slotStatusProgressSetVal(int val)
{
    QMutexLocker lock(&mutexProgress);
    bool shown;
    PageStatus* page = reportingPage(&shown);
    if (page)
        page->val = val;
    if (!shown)
        return;
    progressBar->setValue(val);
    if (val < progressNext)
        return;
    // Advances from the previous mark, not from val, so after a jump each report writes the text
    // until the mark has passed val.
    progressNext += progressStep;
    // a page's progress may have started while another page was shown
    const double past =
        page && page->clock.isValid() ? double(page->clock.elapsed()) / 1000.0 : AuxTime::progressElapsedSec();
    // Assumes a steady pace: 250 of 1000 after 30 s gives 1000 * 30 / 250 = 120 s in total, so 90
    // s rest. A val of 0 avoids the division and ends as rest 0 through the clamp below.
    double rest = val > 0 ? double(progressMax) * past / val - past : -past;
    if (rest < 0)
        rest = 0;
    statusBar()->showMessage(progressMess + tr("  %1 / %2, rest %3, past %4")
                                                .arg(val)
                                                .arg(progressMax)
                                                .arg(AuxTime::secToText(qint64(rest)))
                                                .arg(AuxTime::secToText(qint64(past))));
    const int maximum = progressBar->maximum();
    // The whole quotient must reach 98: with a maximum of 1000, 979 gives 97 and 980 switches.
    // qint64 keeps val * 100 from overflowing, and a maximum of 0 is never divided by.
    if (progressStep > 1 && maximum > 0 && qint64(val) * 100 / maximum > 97) {
        // the last 3 % are reported at every value, from the next one on
        progressStep = 1;
        // progressNext already lies up to a step ahead and must be pulled back: at 9800 of 10000
        // it may be 9850 and becomes 9801.
        progressNext = val + 1;
    }
}

// Stores the closing message with its deadline, so a page that finishes while hidden can still
// show it when chosen in time.
void MWRuvoBase::slotStatusProgressEnd(QString mess, int timeoutMSec)
{
    bool shown;
    if (PageStatus* page = reportingPage(&shown)) {
        page->progress = false;
        page->message = mess;
        page->messageUntil = messageDeadline(timeoutMSec);
    }
    if (!shown)
        return;
    statusBar()->showMessage(mess, timeoutMSec);
    progressBar->hide();
    buttonStop->hide();
    labelInfo->show();
}

// The direct call stays within the same slot activation, so sender() still names the reporting
// frame in the other overload.
void MWRuvoBase::slotStatusProgressEnd(QString mess)
{
    slotStatusProgressEnd(mess, kMessageMSec);
}

// For a page whose progress is running, showPageStatus draws the progress first and leaves the
// stored message for later.
void MWRuvoBase::slotStatusMessage(QString mess, int timeoutMSec)
{
    bool shown;
    if (PageStatus* page = reportingPage(&shown)) {
        page->message = mess;
        page->messageUntil = messageDeadline(timeoutMSec);
    }
    if (!shown)
        return;
    statusBar()->showMessage(mess, timeoutMSec);
}

void MWRuvoBase::slotStatusMessage(QString mess)
{
    slotStatusMessage(mess, kMessageMSec);
}

// ---- mode entries and search target ----

void MWRuvoBase::slotMatchModeGroup(QAction* qAction)
{
    slotSearchMode(qAction);
}

void MWRuvoBase::slotSearchQuery(QStringList pathList)
{
    if (Frm* frm = currentFrame())
        frm->slotSearchQuery(pathList);
}

void MWRuvoBase::slotSearchTarget(QAction* qAction)
{
    const int b = groupTarget->actions().indexOf(qAction);
    if (b < 0)
        return;
    // COMP_TYPE counts from 1: the first action is stored as 1, the second as 2.
    IniMng::instance()->setInt(IniKey::COMP_TYPE, b + 1);
    if (b == 0)
        hideDlgQuery();
    else
        showDlgQuery();
    Frm* frm = currentFrame();
    if (!frm)
        return;
    if (b == 0)
        frm->slotDeleteQueryInfo();
    frm->initTable();
    frm->slotReView();
}

// The old entry's frame is hidden and taken out of the window, so that the change of central
// widget does not delete it.
void MWRuvoBase::leaveFrame(int old)
{
    // An index outside the list gives null, and nothing is left.
    Frm* frm = frmList.value(old, nullptr);
    if (!frm)
        return;
    frm->hideSubWindows();
    frm->saveTableState();
    if (centralWidget() == frm)
        takeCentralWidget();
    frm->setParent(nullptr);
}

// The old frame must already be out of the window (leaveFrame), because setCentralWidget deletes
// the widget it replaces. Choosing the same entry again keeps the frame in place and only
// refreshes it.
void MWRuvoBase::enterFrame()
{
    Frm* frm = currentFrame();
    if (!frm) {
        // an entry without a frame class shows an empty window
        if (QWidget* w = centralWidget(); w && frmList.contains(static_cast<Frm*>(w))) {
            takeCentralWidget();
            w->setParent(nullptr);
        }
        return;
    }
    frm->initTable();
    frm->updateAlwaysDataInfo();
    if (centralWidget() != frm)
        setCentralWidget(frm);
    frm->showSubWindows();
}

void MWRuvoBase::switchCacheMode(Frm* frm)
{
    Data* data = frm ? frm->data() : nullptr;
    const bool cache = IniMng::getBool(IniKey::B_CACHE_MEM);
    // The order matters: setCacheMode runs only when there is data in the other mode, and only its
    // failure reaches the message below.
    if (!data || data->isCacheMode() == cache || data->setCacheMode(cache))
        return;
    showMessage(QMessageBox::Critical, tr("Failed"),
                cache ? tr("Failed Cahce Memory from on-memory.\nRemoved data, failed to convert")
                      : tr("Failed On Memory from cache data.\nRemoved data, failed to convert"));
}

// Resets a view type that the new kind does not accept, then copies the entry's own values from
// the lists into the single settings. It reads imode, which must already name the new entry.
void MWRuvoBase::fitViewSettings(MatchMode kind)
{
    IniMng* ini = IniMng::instance();
    const int simType = IniMng::getInt(IniKey::VIEW_SIM_TYPE);
    if (kind == MatchMode::BIN_FILE && simType != 6 && simType != 7)
        ini->setInt(IniKey::VIEW_SIM_TYPE, 0);
    const bool binFolder =
        kind == MatchMode::BIN_DIR_PLAIN || kind == MatchMode::BIN_DIR_FULL || kind == MatchMode::BIN_GROUP;
    // Folder and group kinds keep types 1 to 5: coming from BIN_FILE with 6, the type falls back
    // to 0.
    if (binFolder && (simType < 1 || simType > 5))
        ini->setInt(IniKey::VIEW_SIM_TYPE, 0);
    if (kind == MatchMode::RE_DIR)
        return;
    // the store keeps the per-entry lists at least as long as the entries
    ini->setInt(IniKey::GRP_SIM_TYPE, IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST).value(imode));
    ini->setDouble(IniKey::VIEW_SIM_VAL_VALID, IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_VALID_LIST).value(imode));
    ini->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH,
                   IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST).value(imode));
    ini->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW,
                   IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST).value(imode));
    ini->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE,
                   IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST).value(imode));
}

// imode changes before the later steps because they work on the new entry, while leaveFrame gets
// the old index. Choosing the current entry again skips leaveFrame and showPageStatus but repeats
// the rest.
void MWRuvoBase::slotSearchMode(QAction* qAction)
{
    const int n = actModeList.indexOf(qAction);
    if (n < 0)
        return;
    const int old = imode;
    imode = n;
    if (old != imode)
        leaveFrame(old);
    enterFrame();
    if (old != imode)
        showPageStatus();
    if (tbdMenuMatchMode)
        tbdMenuMatchMode->setTitle(currentModeName());
    IniMng::instance()->setInt(IniKey::I_MODE, imode);

    const MatchMode kind = modeList.at(imode);
    if (kind != MatchMode::RE_DIR)
        switchCacheMode(currentFrame());
    fitViewSettings(kind);
    updateMenuTexts();
    logModeEntry("ChangeMode ");
}
