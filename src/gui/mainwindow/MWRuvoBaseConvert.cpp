// "Convert": the data of the current entry carried into another entry of the same layout on
// the conversion thread, and the end of that run.
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/AuxTime.h"
#include "core/IniMng.h"
#include "engine/ThreadDataTr.h"
#include "gui/dialogs/DlgGroupSelect.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include <QAction>
#include <QPushButton>

namespace {

// Milliseconds, so the closing message of a conversion is given 3 minutes; slotModeConvertEnd
// hands it to slotStatusProgressEnd.
constexpr int kEndMessageMSec = 180000;

// Divides the kinds into two groups. A kind not named here, MatchMode::NON included, falls into
// the other group, so a new file kind has to be added to this test before it can be paired with
// the existing ones.
bool isFileKind(MatchMode kind)
{
    return kind == MatchMode::BIN_FILE || kind == MatchMode::COLOR_FILE || kind == MatchMode::OPENCV_FILE ||
           kind == MatchMode::AVGHASH_FILE;
}

// The shorter of fixed and exponent notation, six significant digits.
QString secText(double t)
{
    // For example 12.3456789 gives "12.3457" and 0.00001234 gives "1.234e-05".
    return QString::number(t, 'g', 6);
}

} // namespace

// The results are entry numbers, valid as an index in both modeList and actModeList;
// slotSearchConvert turns the user's choice back into one of them.
QList<int> MWRuvoBase::convertCandidates() const
{
    const MatchMode kind = modeList.value(imode, MatchMode::NON);
    const bool file = isFileKind(kind);
    QList<int> out;
    for (int n = 0; n < modeList.size() && n < actModeList.size(); ++n) {
        const MatchMode k = modeList.at(n);
        if (n == imode || k == MatchMode::RE_DIR)
            continue;
        // Both kinds must be on the same side of isFileKind: from a BIN_FILE entry, COLOR_FILE is
        // offered, while a kind outside that list is not.
        if (isFileKind(k) == file)
            out << n;
    }
    return out;
}

void MWRuvoBase::slotModeConvert()
{
    slotSearchConvert();
}

void MWRuvoBase::slotSearchConvert()
{
    // A non-null threadDataTr means a conversion is still running or not yet cleaned up; there is
    // room for one only.
    if (threadDataTr || refuseWhileBusy())
        return;
    const QList<int> candidates = convertCandidates();
    if (candidates.isEmpty())
        return;
    QStringList names;
    // The dialog answers with a text, not an index, so the names must differ. Three candidates all
    // called "Image" become "Image", "Image(2)" and "Image(3)".
    for (int n : candidates) {
        const QString text = actModeList.at(n)->text();
        QString name = text;
        for (int k = 2; names.contains(name); ++k)
            name = QStringLiteral("%1(%2)").arg(text).arg(k);
        names << name;
    }
    // Serves as preset and as result: the dialog gets its address and writes the chosen name into
    // it.
    QString answer = actModeList.at(imode)->text();
    bool chose = false;
    {
        DlgGroupSelect dlg(this);
        dlg.setWindowTitle(tr("Select Mode"));
        dlg.setList(names, &answer);
        dlg.exec();
        // Escape and the close button leave the preset, the current entry's text, which may
        // also be a candidate's: only OK chooses
        chose = dlg.result() == QDialog::Accepted;
    }
    // The dialog ran its own event loop, so the window may have been shut down or another
    // conversion started meanwhile; both are tested again before the members are used.
    const int chosen = names.indexOf(answer);
    if (!chose || answer == DlgGroupSelect::CANCELLED || answer.isEmpty() || chosen < 0 || bShutDown || threadDataTr)
        return;
    // names was filled in the order of candidates, so the same index fits both.
    const int to = candidates.at(chosen);
    Frm* frmFrom = currentFrame();
    Frm* frmTo = frmList.value(to, nullptr);
    if (!frmFrom || !frmTo || !frmFrom->data() || !frmTo->data())
        return; // an entry without a frame class has no data to convert
    AuxLog::info(QStringLiteral("DataTr"));
    AuxLog::info(QStringLiteral("  From imode=%1 / mode=%2").arg(imode).arg(AuxEnum::modeName(modeList.at(imode))));
    AuxLog::info(QStringLiteral("  To   imode=%1 / mode=%2").arg(to).arg(AuxEnum::modeName(modeList.at(to))));
    AuxLog::info(QStringLiteral("  mem:%1").arg(AuxMem::setBase()));
    startConversion(frmFrom, to);
}

// The source data is fetched before the page switch, because afterwards the target is the current
// entry. The switch and the table rebuild come before the window is locked and the thread exists.
void MWRuvoBase::startConversion(Frm* frmFrom, int to)
{
    Data* from = frmFrom->data();
    Frm* frmTo = frmList.at(to);
    IniMng::instance()->setInt(IniKey::I_MODE, to);
    actModeList.at(to)->setChecked(true);
    slotSearchMode(actModeList.at(to));
    frmTo->slotReView();

    // From here until slotModeConvertEnd the window counts as busy. The menu lock, the sort lock
    // and the disabled sorting are each taken back there, so a step added here needs its
    // counterpart.
    slotMWMenuLock_addTarget();
    frmTo->lockTableSortForThread();
    // The end slot works on this frame rather than on whichever page is current by then.
    frmDataTrTo = frmTo;
    threadDataTr = new ThreadDataTr(from, frmTo->data());
    // The thread object and the receivers live in the GUI thread, so signals emitted from the run
    // are queued and the table is touched by the GUI thread only.
    connect(threadDataTr, SIGNAL(finished()), this, SLOT(slotModeConvertEnd()));
    connect(threadDataTr, SIGNAL(sig_newEdge(Edge*)), frmTo, SLOT(slotAddNewEdge(Edge*)));
    connect(threadDataTr, SIGNAL(sig_updateEdge(Edge*)), frmTo, SLOT(slotUpdateEdge(Edge*)));
    connect(threadDataTr, SIGNAL(sig_deleteNode(Node*)), frmTo, SLOT(slotDeleteNode(Node*)));
    connect(threadDataTr, SIGNAL(sig_progRange(int, int)), this, SLOT(slotStatusProgressRange(int, int)));
    connect(threadDataTr, SIGNAL(sig_progVal(int)), this, SLOT(slotStatusProgressSetVal(int)));
    connect(buttonStop, SIGNAL(clicked()), this, SLOT(slotStatusStopButton()), Qt::UniqueConnection);
    frmTo->setTableSortingDisable();

    slotStatusProgressStart(tr("DataTr..."));
    slotStatusProgressRange(0, 0);
    // Starts the clock that slotModeConvertEnd reads with elapsedSec.
    AuxTime::restart();
    threadDataTr->start(QThread::InheritPriority);
}

// Reached through finished() and directly from stopConversion. Whichever comes first clears
// threadDataTr, and a later arrival returns at the test below.
void MWRuvoBase::slotModeConvertEnd()
{
    if (!threadDataTr)
        return;
    // finished() comes from the thread's last moments: it is joined before it goes
    threadDataTr->wait();
    // The outcome is copied out before the thread object is deleted.
    const bool normal = threadDataTr->bNormalEnd;
    const bool stopped = threadDataTr->isStopped() && normal; // a failure raises the flag too
    const int leftOut = threadDataTr->leftOutCount();
    delete threadDataTr;
    threadDataTr = nullptr;
    disconnect(buttonStop, SIGNAL(clicked()), this, SLOT(slotStatusStopButton()));
    Frm* frm = frmDataTrTo;
    frmDataTrTo = nullptr;

    frm->unlockTableSortForThread();
    frm->setTableSortingEnable();
    slotMWMenuUnlock_addTarget();
    frm->slotTableVScrollValueChanged(0);
    frm->slotViewResizeRC(false);
    frm->updateAlwaysDataInfo();

    const double t = AuxTime::elapsedSec();
    qint64 diff = 0;
    const quint64 mem = AuxMem::getDiff(diff);
    AuxLog::info(QStringLiteral("  mem:%1 (%2)").arg(mem).arg(diff));
    AuxLog::info(QStringLiteral("  time:%1").arg(secText(t)));
    // a conversion that did not carry everything says so before its time
    QStringList parts;
    if (!normal) {
        AuxLog::error(QStringLiteral("DataTr failed, the result is partial"));
        parts << tr("conversion failed, the result is partial (see the log)");
    } else if (stopped) {
        AuxLog::info(QStringLiteral("DataTr stopped, the result is partial"));
        parts << tr("conversion stopped, the result is partial");
    }
    if (leftOut > 0) {
        AuxLog::warning(QStringLiteral("DataTr: %1 nodes not converted, each logged above").arg(leftOut));
        parts << (AuxLog::writes() ? tr("%1 nodes not converted, see the log")
                                   : tr("%1 nodes not converted (start ruvo with -log to list them)"))
                     .arg(leftOut);
    }
    // With a stopped run, three nodes left out and the info label on, the message reads
    // "conversion stopped, the result is partial / 3 nodes not converted, see the log / 12.5
    // [sec]".
    QString mess = parts.isEmpty() ? QString() : parts.join(QStringLiteral(" / ")) + QStringLiteral(" / ");
    if (!IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO))
        mess += frm->strViewInfo() + QStringLiteral(" / ");
    mess += tr("%1 [sec]").arg(secText(t));
    slotStatusProgressEnd(mess, kEndMessageMSec);
}

// Only raises the stop request; the clean-up follows when finished() arrives.
void MWRuvoBase::slotStatusStopButton()
{
    if (!threadDataTr)
        return;
    AuxLog::info(QStringLiteral("STOP DatTr"));
    threadDataTr->slotStop();
}

// Used on closing. It joins the thread and runs the end slot itself instead of waiting for
// finished() to come through the event loop, so threadDataTr is null on return.
void MWRuvoBase::stopConversion()
{
    if (!threadDataTr)
        return;
    threadDataTr->slotStop();
    // its stages look at the stop flag in every wait, so the join is short
    threadDataTr->wait();
    slotModeConvertEnd();
}
