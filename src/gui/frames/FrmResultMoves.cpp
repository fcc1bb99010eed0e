// Batches of file moves for the edits of a result frame: the moves run in their own thread
// while the window answers, with a progress box and Stop for a large batch.

#include "gui/frames/FrmResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/FileMoves.h"
#include "data/Data.h"
#include "gui/undo/CmdMng.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

bool FrmResult::runFileMoves(FileMoves& moves, const QString& label)
{
    std::unique_ptr<QProgressDialog> box;
    if (moves.count() >= iMoveProgressFrom) {
        box = std::make_unique<QProgressDialog>(label, trc("Stop"), 0, moves.count(), this);
        box->setWindowModality(Qt::ApplicationModal);
        box->setMinimumDuration(0);
        box->setAutoClose(false);
        box->setAutoReset(false);
        connect(box.get(), &QProgressDialog::canceled, this, [&moves] { moves.requestStop(); });
        box->setValue(0);
        moveProgress = box.get();
    }
    QEventLoop loop;
    connect(&moves, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    if (box) {
        connect(&tick, &QTimer::timeout, box.get(), [&] {
            // the box cancelled without its button (Escape) sends no signal
            if (box->wasCanceled())
                moves.requestStop();
            box->setValue(moves.progress());
        });
        tick.start(50);
    }
    moves.start();
    // a box in front takes the user's input (it is modal to every window); without one the
    // wait is short and no input is taken that could start another edit meanwhile
    if (!moves.isFinished())
        loop.exec(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    moves.wait();
    moveProgress = nullptr;
    return moves.stopRequested();
}

bool FrmResult::tellDustMoves(const FileMoves& moves, bool stopped)
{
    const int want = moves.count();
    const int done = moves.doneCount();
    if (done == want)
        return true;
    QString text;
    QString cause;
    if (want == 1 && !stopped) {
        text = trc("Delete failed: %1 could not be moved into the dust box").arg(moves.moves.first().src);
        cause = moves.moves.first().target;
    } else {
        text = (stopped ? trc("Stopped: %1 of %2 files moved into the dust box")
                        : trc("Delete failed: %1 of %2 files moved into the dust box, see the log"))
                   .arg(done)
                   .arg(want);
        cause = QStringLiteral("the others stay with their rows");
    }
    AuxLog::warning(QStringLiteral("%1: %2 (%3)").arg(QLatin1String(metaObject()->className()), text, cause));
    emit sig_StatusMessage(text);
    return false;
}

void FrmResult::tellBackMoves(int back, int want, bool stopped)
{
    if (want <= 1 || back >= want)
        return;
    const QString text = (stopped ? trc("Stopped: %1 of %2 files moved back from the dust box")
                                  : trc("Undo failed: %1 of %2 files moved back from the dust box, see the log"))
                             .arg(back)
                             .arg(want);
    AuxLog::warning(
        QStringLiteral("%1: %2 (the others stay in the dust box)").arg(QLatin1String(metaObject()->className()), text));
    emit sig_StatusMessage(text);
}

void FrmResult::dropEdgesToEarlier(NodeDeleteList& entries, const QVector<int>& moved)
{
    QSet<QString> earlier;
    for (int i : moved) {
        NodeDelete& e = entries[i];
        if (!earlier.isEmpty()) {
            KeptEdges kept;
            kept.reserve(e.edges.size());
            for (const KeptEdge& k : qAsConst(e.edges)) {
                if (!earlier.contains(k.partnerPath))
                    kept.append(k);
            }
            e.edges.swap(kept);
        }
        earlier.insert(e.path);
    }
}

QVector<int> FrmResult::entriesBack(const NodeDeleteList& entries, QStringList& folders,
                                    const std::function<void(const NodeDelete&)>& lost,
                                    const std::function<bool(int)>& taken)
{
    QVector<int> which;
    QSet<QString> seen;
    for (int i = entries.size() - 1; i >= 0; --i) {
        const NodeDelete& e = entries.at(i);
        if (!e.inDust)
            continue;
        if (e.dustPath.isEmpty() || !(taken ? taken(i) : AuxFile::isTaken(e.dustPath))) {
            lost(e);
            continue;
        }
        which.append(i);
        const QString folder = AuxFile::parentPath(e.path);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(e.path);
        }
    }
    return which;
}

void FrmResult::deleteNodes(const QList<Node*>& nodes)
{
    // each node is checked as requestNodeDelete checks it; the nodes that may go are
    // collected instead of being moved one by one
    NodeDeleteList batch;
    collectedDeletes = &batch;
    {
        // the rows of nodes found gone leave at once: the table sorts once for them all
        SortHold hold(*this);
        for (Node* node : nodes)
            requestNodeDelete(node);
    }
    collectedDeletes = nullptr;
    if (batch.isEmpty())
        return;
    if (batch.size() == 1)
        pushDeleteCommand(batch.first().path, batch.first().side);
    else
        CmdMng::pushNodeDeleteList(data()->modeNumber(), batch, data()->imode);
}
