// Before a delete trusts the rows of its nodes, the nodes whose rows prove nothing about the
// disk now (read from a data file, changed since, or held in a cache block) are computed again,
// and the groups that hold a sample only are completed, off the window's thread.

#include "gui/frames/FrmResult.h"

#include "core/AuxLog.h"
#include "data/Data.h"
#include "engine/ThreadDiskCheck.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSet>

namespace {

// What a check saw of files that are as their stamps say, kept as the looks of the delete.
void keepLooks(QHash<Node*, FrmResult::CheckedNode>& checked, const QVector<ThreadDiskCheck::Look>& looks)
{
    for (const ThreadDiskCheck::Look& look : looks)
        checked.insert(look.node, FrmResult::CheckedNode{look.path, look.status});
}

} // namespace

bool FrmResult::verifyBeforeDelete(const QList<Node*>& doomed, RowEdit edit)
{
    const bool move = edit == RowEdit::Move;
    Data* ds = data();
    const bool here = doomed.size() <= kCheckedHere;
    QList<Node*> nodes;
    QSet<Node*> listed;
    const auto add = [&](Node* n) {
        if (n && !listed.contains(n)) {
            listed.insert(n);
            nodes.append(n);
        }
    };
    if (here) {
        for (Node* n : doomed) {
            if (!ds->containsNodeLocked(n, Data::SIDE_BOTH))
                continue;
            add(n);
            for (Node* p : ds->connectedNodes(n, Data::SIDE_BOTH))
                add(p);
        }
        // nodes with fresh stamps need one stat each, which the row check makes anyway; within
        // a delete that keeps its looks (DeleteChecks) the row check takes this one
        bool needed = false;
        if (checkingNow && !ds->isGroupLayout()) {
            needed = needsChecksKept(nodes);
        } else {
            for (Node* n : qAsConst(nodes)) {
                if (ThreadDiskCheck::needsRun(ds, n)) {
                    needed = true;
                    break;
                }
            }
        }
        if (!needed)
            return true;
    }
    // what was seen before the worker is old once it has run
    checkedNow.clear();

    ThreadDiskCheck check(ds, here ? nodes : doomed, nullptr, ThreadDiskCheck::Work::CheckAndComplete,
                          here ? ThreadDiskCheck::Listed::All : ThreadDiskCheck::Listed::Doomed);
    const bool stopped =
        runDiskCheck(check, trc("Checking the files against the rows..."), move ? trc("Move") : trc("Delete"),
                     here ? nodes.size() : doomed.size(), Qt::WindowModal);
    AuxLog::info(QStringLiteral("%1: checked %2 nodes against the disk before a %3, %4 computed again, %5 "
                                "completed from a sample%6")
                     .arg(QLatin1String(metaObject()->className()), QString::number(check.checkedCount()),
                          move ? QStringLiteral("move") : QStringLiteral("delete"),
                          QString::number(check.computedCount()), QString::number(check.completedCount()),
                          stopped ? (move ? QStringLiteral(", stopped: nothing moved")
                                          : QStringLiteral(", stopped: nothing deleted"))
                                  : QString()));
    // a run that computed nothing again was quick: what it saw stands for the looks of this
    // delete, as the stats made here would
    if (!stopped && checkingNow && !ds->isGroupLayout() && check.computedCount() == 0 && check.completedCount() == 0) {
        keepLooks(checkedNow, check.freshLooks());
    }
    if (stopped) {
        emit sig_StatusMessage(move ? trc("Move stopped: nothing was moved")
                                    : trc("Delete stopped: nothing was deleted"));
        return false;
    }
    const QStringList unreadable = check.unreadable();
    if (!unreadable.isEmpty()) {
        AuxLog::warning(QStringLiteral("%1: %2 refused, cache block of %3 unreadable")
                            .arg(QLatin1String(metaObject()->className()),
                                 move ? QStringLiteral("move") : QStringLiteral("delete"),
                                 unreadable.join(QStringLiteral(", "))));
        emit sig_StatusMessage(
            move ? trc("Not moved: the cached rows of %1 cannot be read back").arg(unreadable.first())
                 : trc("Not deleted: the cached rows of %1 cannot be read back").arg(unreadable.first()));
        showChangedFilesBox(move ? trc("Not moved") : trc("Not deleted"),
                            trc("The cache blocks that hold these files' rows cannot be read back, so "
                                "nothing tells whether they still have a copy:") +
                                QLatin1Char('\n') + unreadable.mid(0, 20).join(QLatin1Char('\n')));
        return false;
    }
    return true;
}

bool FrmResult::runDiskCheck(ThreadDiskCheck& check, const QString& label, const QString& title, int total,
                             Qt::WindowModality modality)
{
    QProgressDialog progress(label, trc("Stop"), 0, total, this);
    progress.setWindowTitle(title);
    progress.setWindowModality(modality);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // the bar moves a few times a second: each move of a modal box paints it and runs the
    // window's events, which for every few nodes of a large check took longer than the check
    QElapsedTimer shown;
    shown.start();
    connect(&check, &ThreadDiskCheck::sig_Progress, &progress, [&progress, &shown](int done, int all) {
        if (progress.wasCanceled())
            return;
        // the completion of sampled groups counts on a scale of its own
        const bool rescaled = progress.maximum() != all;
        if (!rescaled && shown.elapsed() < 50)
            return;
        shown.restart();
        if (rescaled)
            progress.setMaximum(all);
        progress.setValue(done);
    });
    connect(&progress, &QProgressDialog::canceled, &progress, [&check] { check.stop(); });
    QEventLoop loop;
    connect(&check, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    openCheckProgress(progress);
    check.start();
    loop.exec();
    check.wait();
    return progress.wasCanceled() || check.wasStopped();
}

bool FrmResult::needsChecksKept(const QList<Node*>& nodes)
{
    QList<Node*> unseen;
    for (Node* n : nodes) {
        if (!checkedNow.contains(n))
            unseen.append(n);
    }
    QVector<ThreadDiskCheck::Look> looks;
    const bool needed = ThreadDiskCheck::anyNeedsRun(data(), unseen, looks);
    if (!needed)
        keepLooks(checkedNow, looks);
    return needed;
}

FrmResult::DeleteChecks::DeleteChecks(FrmResult& frm) : frm(frm), was(frm.checkingNow)
{
    frm.checkingNow = true;
}

FrmResult::DeleteChecks::~DeleteChecks()
{
    frm.checkingNow = was;
    if (!was)
        frm.checkedNow.clear();
}

void FrmResult::openCheckProgress(QProgressDialog& progress)
{
    progress.setValue(0);
}
