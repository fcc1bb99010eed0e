// The flows of a result frame that run a worker: add target, re-edge, re-node and
// re-target, their end slots, the slots that turn the workers' signals into table changes, and
// Stop.

#include "gui/frames/FrmResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/AuxStr.h"
#include "core/AuxTime.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/PlatformFile.h"
#include "core/WalkRules.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "engine/ThreadPipeline.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMutexLocker>
#include <QTableWidget>

// ---- guards ----

bool FrmResult::workerRunning() const
{
    return thAddTarget || thReEdge || thReNode;
}

bool FrmResult::refuseWhileBusy(const char* what, bool workerBusy, const char* workerText, const char* jobText)
{
    if (fileJobRefuses(what)) {
        if (jobText)
            emit sig_StatusMessage(trc(jobText));
        return true;
    }
    if (!workerBusy)
        return false;
    AuxLog::info(QStringLiteral("%1 refused: a worker is still in its slot").arg(QLatin1String(what)));
    emit sig_StatusMessage(trc(workerText));
    return true;
}

bool FrmResult::refuseNodeEdit()
{
    return refuseWhileBusy("node edit", workerRunning(),
                           QT_TR_NOOP("busy: nodes can be changed once the search has ended"));
}

bool FrmResult::refuseStart(bool busy, const char* flow)
{
    return refuseWhileBusy(flow, busy, QT_TR_NOOP("busy: the last run is still ending"));
}

int FrmResult::askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok)
{
    return QInputDialog::getInt(this, title, label, value, min, max, 1, ok);
}

// ---- the start sequence ----

void FrmResult::startWorker_unlock(ThreadPipeline*& slot, ThreadPipeline* worker, void (FrmResult::*endSlot)(),
                                   bool viewPairs, const QString& startText)
{
    emit sig_MWMenuLock_addTarget();
    lockTableSortForThread();
    // the callers refused the start while the slot was full, so nothing running is replaced
    slot = worker;
    bRowCapHit = false;
    // automatic connections: the worker's signals arrive queued, in the order sent, and its
    // finished() after all of them
    connect(worker, &QThread::finished, this, endSlot);
    connect(worker, &ThreadPipeline::sig_newEdge, this, &FrmResult::slotAddNewEdge);
    connect(worker, &ThreadPipeline::sig_updateEdge, this, &FrmResult::slotUpdateEdge);
    connect(worker, &ThreadPipeline::sig_deleteNode, this, &FrmResult::slotDeleteNode);
    if (viewPairs)
        connect(worker, &ThreadPipeline::sig_updateEdgeView, this, &FrmResult::slotUpdateEdgeView);
    connect(worker, &ThreadPipeline::sig_progRange, this, &FrmResult::sig_StatusProgressRange);
    connect(worker, &ThreadPipeline::sig_progVal, this, &FrmResult::sig_StatusProgressSetVal);
    setTableSortingDisable();
    emit sig_StatusProgressStart(startText);
    emit sig_StatusProgressRange(0, 0);
    worker->start(QThread::InheritPriority);
}

// ---- add target ----

void FrmResult::slotAddTarget(QStringList fdpathList)
{
    if (refuseStart(thAddTarget != nullptr, "AddTarget"))
        return;
    if (strDataPath.isEmpty()) {
        for (const QString& path : qAsConst(fdpathList)) {
            if (AuxFile::isDir(path)) {
                strDataPath = path;
                break;
            }
        }
    }
    slotAddTarget_modoless(fdpathList);
}

void FrmResult::slotAddTarget_modoless(QStringList fdpathList)
{
    if (refuseStart(thAddTarget != nullptr, "AddTarget"))
        return;
    // a target in a dust box or the cache folder is never searched: a deleted file would look
    // like a copy of its original (the walk leaves such folders out below the targets)
    // and one that names nothing (a typo in a batch word, a folder removed since it was
    // chosen) would end as an empty search that looks like success
    QStringList kept;
    int leftOut = 0;
    int missing = 0;
    {
        WalkRules rules(false);
        for (const QString& path : qAsConst(fdpathList)) {
            bool gone = false;
            if (!QFileInfo::exists(path) && (Platform::accessError(path, &gone), gone)) {
                AuxLog::warning(QStringLiteral("AddTarget: %1 does not exist, not searched").arg(path));
                ++missing;
            } else if (rules.leavesOutTarget(path).isEmpty()) {
                kept << path;
            } else {
                ++leftOut;
            }
        }
    }
    QStringList told;
    if (missing > 0)
        told << trc("%1 target(s) not found").arg(missing);
    if (leftOut > 0)
        told << trc("%1 target(s) left out: in a dust box or the cache folder").arg(leftOut);
    strTargetsLeftOut = told.join(QStringLiteral(" / "));
    leftOut += missing;
    if (kept.isEmpty() && leftOut > 0) {
        emit sig_StatusMessage(strTargetsLeftOut);
        strTargetsLeftOut.clear();
        return;
    }
    fdpathList = kept;
    if (IniMng::getBool(IniKey::B_LOG)) {
        AuxLog::info(QStringLiteral("AddTarget %1").arg(fdpathList.value(0)));
        if (logsEdgeLimit())
            AuxLog::info(
                QStringLiteral("  ViewSimValLimitEdge:%1").arg(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)));
        AuxLog::info(QStringLiteral("  mem:%1").arg(AuxMem::setBase()));
    }
    AuxTime::restart();
    QMutexLocker lock(&mutex);
    startWorker_unlock(thAddTarget, newAddTargetWorker(fdpathList, false), &FrmResult::slotAddNewEdgeEnd, true,
                       trc("add target..."));
}

bool FrmResult::logsEdgeLimit() const
{
    return true;
}

// ---- the workers' signals ----

void FrmResult::slotAddNewEdge(Edge* edge)
{
    QMutexLocker lock(&mutex);
    addEdge_unlock(edge);
}

// Without the frame lock, as slotDeleteNode: the row a pair still has takes the edge's key and
// level, or goes when the new key no longer passes the row rule (the edge stays, and a
// rebuild would not show it either). A pair without a row gets none here.
void FrmResult::slotUpdateEdge(Edge* edge)
{
    Data* ds = data();
    const int side = ds->sideOfEdge(edge);
    if (side == 0)
        return;
    QList<Node*> nodes;
    edgeNodesOf(edge, nodes, side);
    if (nodes.size() != 2)
        return;
    const int row = rowOfNodePair(nodes.at(0), nodes.at(1));
    if (row < 0 || !ui.table->item(row, NameE))
        return;
    setTableSortingDisable();
    const bool gone = syncPairRow(row, nodes.at(0), nodes.at(1), edge);
    setTableSortingEnable();
    if (gone)
        updateAlwaysDataInfo();
}

bool FrmResult::pairStillMatches(Node* a, Node* b)
{
    float sim = 0.0f;
    data()->simTextLocked(a, b, &sim);
    return !(float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)) > sim);
}

// A pair a worker reports: a re-edge's pair whose rating fell (its key already rewritten), or
// a pair whose edge a re-node or an update search has given up. A pair that no longer matches
// loses its row and, unless its level is above EDGE_LEVEL_DEF, its edge; otherwise the row
// follows what the data set holds for the pair, and goes with an edge the data set dropped.
void FrmResult::slotUpdateEdgeView(Node* nodei, Node* nodej)
{
    QMutexLocker lock(&mutex);
    const int row = rowOfNodePair(nodei, nodej);
    if (row < 0)
        return;
    // a node that has left the data set meanwhile is not read; its own sig_deleteNode takes
    // its rows
    Data* ds = data();
    if (!ds->containsNodeLocked(nodei, 0) || !ds->containsNodeLocked(nodej, 0))
        return;
    if (!pairStillMatches(nodei, nodej)) {
        removeTableRow(row);
        dropPairEdge(nodei, nodej);
        updateAlwaysDataInfo();
        return;
    }
    setTableSortingDisable();
    const bool gone = syncPairRow(row, nodei, nodej, ds->edgeBetween(nodei, nodej, 0));
    setTableSortingEnable();
    if (gone)
        updateAlwaysDataInfo();
}

// Without the frame lock: the node is a key of the item map only and is never read.
void FrmResult::slotDeleteNode(Node* node)
{
    if (!node)
        return;
    removeNodeRows(node);
    updateAlwaysDataInfo();
}

void FrmResult::removeTableRow(int r)
{
    QTableWidget* table = ui.table;
    unmapItem(table->item(r, NameNA));
    unmapItem(table->item(r, NameNB));
    // no thumbnail requests for the rows that move up meanwhile
    const bool thumb = bThumb;
    bThumb = false;
    table->removeRow(r);
    bThumb = thumb;
    if (r < iIVRow)
        --iIVRow;
}

// ---- the end of a worker ----

bool FrmResult::takeEndedWorker(ThreadPipeline*& slot, bool& normal, int& reason, WorkerEnd* end)
{
    normal = true;
    reason = END_REASON_NON;
    if (!slot)
        return true;
    if (qobject_cast<ThreadPipeline*>(sender()) != slot)
        return false;
    // finished() comes a moment before the thread has ended
    slot->wait();
    normal = slot->bNormalEnd;
    reason = slot->iEndReason;
    if (end) {
        end->leftOut = slot->leftOutCount();
        end->dustBoxes = slot->dustBoxLeftOutCount();
        end->stopped = slot->isStopped() && normal; // a failure raises the flag too, with its reason
        end->done = slot->progVal();
        end->total = slot->progMax();
    }
    delete slot;
    slot = nullptr;
    return true;
}

void FrmResult::endFlow_unlock()
{
    unlockTableSortForThread();
    setTableSortingEnable();
    emit sig_MWMenuUnlock_addTarget();
    slotTableVScrollValueChanged(0);
    slotViewResizeRC(false);
    updateAlwaysDataInfo();
}

void FrmResult::reviewCappedRows_unlock()
{
    const RowRules rules = RowRules::read();
    const int rows = ui.table->rowCount();
    // re-edge and re-node change the keys of rows in place, and a pair without a row gets
    // none: a full table of a side with more edges may no longer hold the best pairs
    const bool full = rules.limit > 0 && rows >= rules.limit && data()->edgeCount(rules.compType) > rows;
    if (!bRowCapHit && !full)
        return;
    bRowCapHit = false;
    AuxLog::info(QStringLiteral("the rows stopped at VIEW_LIMIT_EDGE (%1): the table is rebuilt from the sorted pairs")
                     .arg(rules.limit));
    slotReView();
}

QString FrmResult::endText(bool bNormalEnd, int iEndReason, double sec)
{
    if (bNormalEnd) {
        const QString info =
            IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO) ? QString() : strViewInfo() + QStringLiteral(" / ");
        return info + trc("%1 [sec]").arg(QString::number(sec, 'g', 6));
    }
    switch (iEndReason) {
    case END_REASON_ABNORMAL:
        return trc("abnormal end");
    case END_REASON_APP_MEM:
        return trc("app max size(%1 MB) end").arg(IniMng::getInt64(IniKey::APP_MAX_SIZE) >> 20);
    default:
        return QString();
    }
}

void FrmResult::logAddTargetEnd(double sec)
{
    if (!IniMng::getBool(IniKey::B_LOG))
        return;
    qint64 diff = 0;
    const quint64 now = AuxMem::getDiff(diff);
    AuxLog::info(QStringLiteral("  mem:%1 (%2)").arg(now).arg(diff));
    AuxLog::info(QStringLiteral("  time:%1").arg(sec));
    Data* ds = data();
    auto n = [](int count) { return AuxStr::numberWithComma(quint64(qMax(0, count))); };
    const QString rows = n(ui.table->rowCount());
    switch (IniMng::getInt(IniKey::COMP_TYPE)) {
    case 1:
        AuxLog::info(QStringLiteral("  N:%1 / E:%2 / V:%3").arg(n(ds->nodeCount(1)), n(ds->edgeCount(1)), rows));
        break;
    case 2:
        AuxLog::info(QStringLiteral("  N:%1 / N:%2 / E:%3 / V:%4")
                         .arg(n(ds->nodeCount(1)), n(ds->nodeCount(2)), n(ds->edgeCount(2)), rows));
        break;
    default:
        break;
    }
}

QString FrmResult::stoppedText(int done, int total)
{
    return trc("stopped after %1 of %2 files").arg(done).arg(total);
}

QString FrmResult::partialText(const WorkerEnd& end)
{
    QStringList parts;
    if (end.stopped)
        parts << stoppedText(end.done, end.total);
    if (end.leftOut > 0)
        parts << leftOutText(end.leftOut);
    if (end.dustBoxes > 0)
        parts << dustBoxLeftOutText(end.dustBoxes);
    return parts.join(QStringLiteral(" / "));
}

QString FrmResult::dustBoxLeftOutText(int n) const
{
    if (n == 1)
        return trc("1 folder left out: the dust box");
    return trc("%1 folders left out: dust boxes").arg(n);
}

void FrmResult::tellQueryLeftOut(int n)
{
    if (n <= 0)
        return;
    AuxLog::warning(QStringLiteral("query search: %1 files left out, each logged above").arg(n));
    emit sig_StatusMessage(leftOutText(n));
}

QString FrmResult::leftOutText(int n) const
{
    return (AuxLog::writes() ? trc("%1 files left out, see the log")
                             : trc("%1 files left out (start ruvo with -log to list them)"))
        .arg(n);
}

void FrmResult::slotAddNewEdgeEnd()
{
    QMutexLocker lock(&mutex);
    bool normal = true;
    int reason = END_REASON_NON;
    WorkerEnd end;
    if (!takeEndedWorker(thAddTarget, normal, reason, &end))
        return;
    endFlow_unlock();
    reviewCappedRows_unlock();
    const double sec = AuxTime::elapsedSec();
    logAddTargetEnd(sec);
    if (!normal && reason == END_REASON_ABNORMAL)
        AuxLog::error(QStringLiteral("Abnormal End"));
    else if (!normal && reason == END_REASON_APP_MEM)
        AuxLog::error(QStringLiteral("App Max Size End"));
    QString text = endText(normal, reason, sec);
    const QString partial = partialText(end);
    if (end.stopped)
        AuxLog::info(QStringLiteral("AddTarget stopped after %1 of %2 (progress steps), the result is partial")
                         .arg(end.done)
                         .arg(end.total));
    if (end.leftOut > 0)
        AuxLog::warning(QStringLiteral("AddTarget: %1 files left out, each logged above").arg(end.leftOut));
    if (!partial.isEmpty())
        text = text.isEmpty() ? partial : partial + QStringLiteral(" / ") + text;
    if (!strTargetsLeftOut.isEmpty())
        text = text.isEmpty() ? strTargetsLeftOut : text + QStringLiteral(" / ") + strTargetsLeftOut;
    strTargetsLeftOut.clear();
    emit sig_StatusProgressEnd(text);
}

// Re-edge and re-node workers report no end reason: their end is told by the time alone.
void FrmResult::endRecompute(ThreadPipeline*& slot)
{
    QMutexLocker lock(&mutex);
    bool normal = true;
    int reason = END_REASON_NON;
    WorkerEnd end;
    const bool reEdge = slot == thReEdge;
    if (!takeEndedWorker(slot, normal, reason, &end))
        return;
    endFlow_unlock();
    reviewCappedRows_unlock();
    // a run that failed or was stopped has recomputed only a part: no plain time for it
    QString text = endText(normal, reason, AuxTime::elapsedSec());
    if (end.stopped) {
        AuxLog::info(QStringLiteral("%1 stopped, the result is partial").arg(reEdge ? "ReEdge" : "ReNode"));
        text = trc("stopped, the result is partial") + (text.isEmpty() ? QString() : QStringLiteral(" / ") + text);
    }
    emit sig_StatusProgressEnd(text);
}

void FrmResult::slotReEdgeEnd()
{
    endRecompute(thReEdge);
}

void FrmResult::slotReNodeEnd()
{
    endRecompute(thReNode);
}

// ---- re-edge and re-node ----

bool FrmResult::reEdgeHasData()
{
    return data()->nodeCount(0) > 0;
}

void FrmResult::reEdgeListOf(const QList<Edge*>& selected, ReEdgeList& out)
{
    out.edges = selected;
}

bool FrmResult::reEdgeSendsViewPairs() const
{
    return true;
}

// The skip prompts run without the frame lock: their event loop delivers the queued signals of
// a worker that is still ending, whose slots take it. A prompt comes only with an empty list,
// so nothing taken before it can go stale.
void FrmResult::slotReEdge()
{
    if (refuseStart(thReEdge != nullptr, "ReEdge"))
        return;
    AuxTime::restart();
    QMutexLocker lock(&mutex);
    if (!reEdgeHasData())
        return;
    QList<Edge*> edges;
    QList<int> rows;
    selectedEdges(edges, rows);
    ReEdgeList list;
    reEdgeListOf(edges, list);
    int skip = 0;
    if (list.isEmpty()) {
        const int max = reEdgePromptMax();
        lock.unlock();
        bool ok = false;
        skip = askInt(trc("ReEdge Skip Index"), trc("Skip [0 ~ %1] = ").arg(max), 0, 0, max, &ok);
        if (!ok || refuseStart(thReEdge != nullptr, "ReEdge"))
            return;
        // the time the question stayed open is not the job's
        AuxTime::restart();
        lock.relock();
    }
    startWorker_unlock(thReEdge, newReEdgeWorker(list, skip), &FrmResult::slotReEdgeEnd, reEdgeSendsViewPairs(),
                       trc("ReEdge..."));
}

void FrmResult::slotReNode()
{
    if (refuseStart(thReNode != nullptr, "ReNode"))
        return;
    AuxTime::restart();
    QMutexLocker lock(&mutex);
    Data* ds = data();
    if (ds->nodeCount(0) <= 0)
        return;
    const QList<Node*> nodes = selectedNodes();
    const bool repair = IniMng::getBool(IniKey::B_RENODE_REPAIR);
    int skip = 0;
    if (nodes.isEmpty()) {
        const int max = ds->nodeCount(1);
        lock.unlock();
        bool ok = false;
        skip = askInt(trc("Update All Node / Skip Index"),
                      trc("No Selected, Update All Node.\nSkip [0 ~ %1] = ").arg(max), 0, 0, max, &ok);
        if (!ok || refuseStart(thReNode != nullptr, "ReNode"))
            return;
        AuxTime::restart();
        lock.relock();
    }
    // the re-node reports each pair whose edge the data set gave up on a changed feature
    startWorker_unlock(thReNode, newReNodeWorker(nodes, skip, repair), &FrmResult::slotReNodeEnd, true,
                       trc("ReNode..."));
}

// ---- re-target ----

// Phase 1 deletes nodes, which no worker may hold: it waits for every slot to be empty.
void FrmResult::slotReTarget()
{
    if (refuseStart(workerRunning(), "ReTarget"))
        return;
    Data* ds = data();
    if (ds->dirBase().isEmpty())
        ds->setDirBase(IniMng::getString(IniKey::BIN_DIR));
    runReTarget();
}

void FrmResult::dropVanishedNodes_unlock()
{
    Data* ds = data();
    bProgressStop = false;
    emit sig_StatusProgressStart(trc("Phase 1/2 Check Exist..."));
    emit sig_StatusProgressRange(0, ds->nodeCount(1));
    int c = 0;
    for (int i = 0; i < ds->nodeCount(1);) {
        Node* node = ds->nodeAt(i, 1);
        const std::unique_ptr<Node> copy = copyNode(node);
        emit sig_StatusProgressSetVal(++c);
        if (bProgressStop)
            break;
        if (QFileInfo::exists(copy->path)) {
            ++i;
            continue;
        }
        removeNodeRows(node);
        ds->removeNode(node);
        delete node;
        emit sig_StatusProgressRange(0, ds->nodeCount(1));
        --c;
        // the next node has moved to place i
    }
    emit sig_StatusProgressEnd(trc("Phase 1/2 Check Exist end"));
}

void FrmResult::runReTarget()
{
    if (refuseStart(workerRunning(), "ReTarget"))
        return;
    mutex.lock();
    dropVanishedNodes_unlock();
    mutex.unlock();

    const QStringList targets{data()->dirBase()};
    strTargetsLeftOut.clear(); // the walk logs it should the base folder lie in a dust box
    AuxTime::restart();
    QMutexLocker lock(&mutex);
    startWorker_unlock(thAddTarget, newAddTargetWorker(targets, true), &FrmResult::slotAddNewEdgeEnd, true,
                       trc("Phage 2/2 Update Node..."));
}

// ---- stop ----

void FrmResult::slotProgressStop(bool)
{
    bProgressStop = true;
    if (thAddTarget) {
        thAddTarget->slotStop();
        AuxLog::info(QStringLiteral("STOP AddTarget"));
        emit sig_StatusProgressEnd(trc("add target stop"));
    }
    if (thReEdge) {
        thReEdge->slotStop();
        AuxLog::info(QStringLiteral("STOP ReEdge"));
        emit sig_StatusProgressEnd(trc("ReEdge stop"));
    }
    if (thReNode) {
        thReNode->slotStop();
        AuxLog::info(QStringLiteral("STOP ReNode"));
        emit sig_StatusProgressEnd(trc("ReNode stop"));
    }
    emit sig_ProgressStop();
    setTableSortingEnable();
    emit sig_MWMenuUnlock_addTarget();
    slotTableVScrollValueChanged(0);
    updateAlwaysDataInfo();
}

void FrmResult::stopAndDeleteWorkers()
{
    for (ThreadPipeline** slot : {&thAddTarget, &thReEdge, &thReNode}) {
        ThreadPipeline* worker = *slot;
        if (!worker)
            continue;
        disconnect(worker, nullptr, this, nullptr);
        worker->slotStop();
        worker->wait();
        delete worker;
        *slot = nullptr;
    }
}
