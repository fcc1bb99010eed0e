/*
 * Runs a two-stage pass that compares a data set's nodes with the disk. The producer removes
 * vanished nodes and queues the rest; the consumer compares each queued node with what the disk
 * holds, then writes back, re-rates or drops it. The stages share the bounded buffer, their status
 * objects, the stop flag and the set of removed nodes, which is emptied only after both have
 * ended. Stored nodes are read into private scratch copies and changed only through the data set.
 * After a change the order is fixed: update the node, forget its rated pairs, drop its lost edges,
 * then rate again.
 */
#include "engine/ThreadReNode.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/GroupSource.h"
#include "engine/ThreadFileSearch.h"
#include "engine/ThreadGroupSearch.h"

#include <QFileInfo>

#include <algorithm>

// ---------------------------------------------------------------- coordinator

ThreadReNode::ThreadReNode(Data* data, QList<Node*> nodes, int skip, bool repair)
    : data(data), nodeList(nodes), skip(skip), repair(repair), proto(newNodeForMode(data->modeNumber()))
{
    // a data set outside the mode table (a derived class) still names its node type
    if (!proto)
        proto.reset(data->newNode());
}

// Returns a new clone on each call, which the caller owns; the stages hold it in a unique_ptr.
// Cloning the prototype gives the copy the node type that the data set uses.
Node* ThreadReNode::scratchNode() const
{
    return proto ? cloneNode(proto.get()) : nullptr;
}

void ThreadReNode::runStages()
{
    // Without a prototype scratchNode returns null, and the stages dereference its result
    // unchecked, so the run must end before any stage starts.
    if (!proto) {
        AuxLog::error(QStringLiteral("ReNode: the data set is of no known mode, nothing is examined"));
        endWith(END_REASON_ABNORMAL);
        return;
    }
    // The buffer and both status objects are declared before the stages, so they are destroyed
    // after the stages that hold pointers to them.
    ThreadBuf<Node*> buf(queueCapacity(IniKey::THREAD_BUFSIZE_RENODE));
    ThreadStatus statProducer, statConsumer;
    std::unique_ptr<ThreadStage> producer(newProducer(&buf, &statProducer));
    std::unique_ptr<ThreadStage> consumer(newConsumer(&buf, &statProducer, &statConsumer));
    const QList<ThreadStage*> stages{producer.get(), consumer.get()};
    startStages(stages);
    waitStages(stages);
    removed.deleteAll();
}

// ---------------------------------------------------------------- producer

ReNodeListStage::ReNodeListStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, ThreadStatus* stat)
    : ThreadStage(rn), rn(rn), out(buf, stat, rn->stopFlag())
{
}

void ReNodeListStage::work()
{
    Data* data = rn->data;
    const int k = std::max(0, rn->skip);
    co->setProgVal(k);
    bool going = true;
    if (rn->nodeList.isEmpty()) {
        const int count = data->nodeCount(0);
        co->setProgMax(count);
        // With 10 nodes and a skip of 3 the walk starts at index 6 and visits 7 nodes; a skip of
        // 10 or more gives a negative start and visits none.
        for (int i = count - 1 - k; going && i >= 0 && !stopped(); --i) {
            if (Node* n = data->nodeAt(i, 0))
                going = testNode(n);
        }
    } else {
        co->setProgMax(rn->nodeList.size());
        for (int i = k; going && i < rn->nodeList.size() && !stopped(); ++i) {
            Node* n = rn->nodeList.at(i);
            if (n)
                going = testNode(n);
            else
                co->stepProgress();
        }
    }
    // The null pointer is the end item, which is why a null entry in the given list is counted
    // above and never queued.
    out.finish(nullptr);
}

// Steps the progress only for a node it does not queue, since the consumer steps for each item it
// takes. The result is false only when the queue refuses the node, which ends the walk.
bool ReNodeListStage::testNode(Node* n)
{
    Data* data = rn->data;
    if (!data->containsNodeLocked(n, 0)) {
        emit rn->sig_deleteNode(n);
        co->stepProgress();
        return true;
    }
    const std::unique_ptr<Node> copy(rn->scratchNode());
    data->getNode(n, copy.get());
    if (copy->path.isEmpty())
        return out.put(n); // its contents are in a cache block
    const QString clean = AuxFile::absolutePath(copy->path);
    // Only the path differs in the copy handed back, so the stored feature is written again as it
    // was.
    if (clean != copy->path) {
        copy->path = clean;
        data->updateNodeFeature(n, copy.get());
    }
    if (QFileInfo::exists(clean))
        return out.put(n);
    AuxLog::info(QStringLiteral("ReNode: ") + clean + QStringLiteral(" no longer exists, the node leaves"));
    data->removeNode(n);
    emit rn->sig_deleteNode(n);
    rn->removed.keep(n);
    co->stepProgress();
    return true;
}

// ---------------------------------------------------------------- consumers

ReNodeConsumerStage::ReNodeConsumerStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in,
                                         ThreadStatus* stat, PairEdgeWriter::BelowLimit below)
    : ThreadStage(rn), rn(rn), stat(stat), writer(rn, rn->data, rn->rule(), below), input(buf, {in}, rn->stopFlag())
{
}

void ReNodeConsumerStage::work()
{
    writer.begin();
    compType = IniMng::getInt(IniKey::COMP_TYPE);
    begin();
    input.waitStart();
    Node* n = nullptr;
    while (input.next(n)) {
        // The tests run from left to right: the null end item must be caught before the data set
        // is asked about it, and after a stop the remaining items are taken without being handled.
        // The membership test is needed because a node may leave while it waits in the queue.
        const bool ok = !n || stopped() || !rn->data->containsNodeLocked(n, 0) || handleNode(n);
        co->stepProgress();
        input.done();
        if (!ok)
            break;
    }
    stat->set(THREAD_STAT_END);
}

void ReNodeConsumerStage::dropNode(Node* n)
{
    emit rn->sig_deleteNode(n);
    rn->data->removeNode(n);
    writer.forget(n);
    rn->removed.keep(n);
}

void ReNodeConsumerStage::dropLostEdges(Node* n)
{
    QList<Node*> partners;
    rn->data->reEdgeNode(n, partners);
    for (Node* p : partners)
        emit rn->sig_updateEdgeView(n, p);
}

// A stop returns true, since false is kept for a failure. The count is added to, not reset, so the
// caller starts it at zero.
bool ReNodeConsumerStage::ratePairs(Node* n, const QList<Node*>& cands, int& made)
{
    for (Node* c : cands) {
        if (stopped())
            return true;
        PairEdgeWriter::Result r;
        if (!writer.ratePair(n, c, r))
            return false;
        if (r == PairEdgeWriter::EDGED)
            ++made;
    }
    return true;
}

FileReNodeStage::FileReNodeStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat)
    : ReNodeConsumerStage(rn, buf, in, stat, PairEdgeWriter::BELOW_UPDATE)
{
}

void FileReNodeStage::begin()
{
    // a digest's partners are all found by one search
    nLoop = rn->rule() == PairEdgeWriter::RULE_MATCH ? 1 : IniMng::getInt(IniKey::KDTREE_NLOOP_SEARCH);
}

// Outside repair mode only the existence of the path is tested. In repair mode a fresh node is
// computed from the path alone and compared with the stored one, so an unchanged file costs no new
// search.
bool FileReNodeStage::handleNode(Node* n)
{
    Data* data = rn->data;
    const std::unique_ptr<Node> copy(rn->scratchNode());
    data->getNode(n, copy.get());
    if (!copy->path.isEmpty() && !QFileInfo::exists(copy->path)) {
        dropNode(n);
        return true;
    }
    if (!rn->repair || copy->path.isEmpty())
        return true; // the stored feature equals itself
    const std::unique_ptr<Node> fresh(rn->scratchNode());
    fresh->path = copy->path;
    const QString msg = QStringLiteral("Failed ReNode feature of ") + copy->path;
    if (!guard(__LINE__, msg, msg, [&] { data->computeFeature(fresh.get()); }))
        return false;
    if (featureSize(fresh.get()) == 0)
        return true; // unreadable now: the node keeps its feature
    // The id and level are not computed from the file, so they are carried over before the records
    // are compared and the fresh node is written back.
    fresh->nid = copy->nid;
    fresh->level = copy->level;
    if (recordOf(copy.get()) == recordOf(fresh.get())) {
        data->setNodeStamp(n, fresh->stamp); // unchanged: checked against this stamp from now on
        return true;
    }
    stat->set(THREAD_STAT_PUT);
    // the node keeps its side; its leaves follow the new feature
    data->updateNodeFeature(n, fresh.get());
    // Must come before the search: a pair still listed as rated would be skipped and keep the
    // result of the old feature.
    writer.forget(n);
    dropLostEdges(n);
    return searchAgain(n);
}

// Candidates are fetched anew in each pass. Pairs rated in an earlier pass come back as skipped
// and do not count as made, so a pass that proposes mostly the same nodes ends the search.
bool FileReNodeStage::searchAgain(Node* n)
{
    Data* data = rn->data;
    for (int loop = 0; loop < nLoop && !stopped(); ++loop) {
        const QList<Node*> cands = data->allCandidateNodes(n, compType);
        if (cands.isEmpty())
            return true;
        int made = 0;
        if (!ratePairs(n, cands, made))
            return false;
        // Integer percentage: 3 of 7 gives 42 and ends the search, 4 of 8 gives 50 and allows
        // another pass. The empty list was returned above, so the divisor is never zero.
        if (made * 100 / cands.size() < 50)
            return true;
    }
    return true;
}

// ---------------------------------------------------------------- group consumer

GroupReNodeStage::GroupReNodeStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat)
    : ReNodeConsumerStage(rn, buf, in, stat,
                          rn->rule() == PairEdgeWriter::RULE_MATCH ? PairEdgeWriter::BELOW_UPDATE
                                                                   : PairEdgeWriter::BELOW_REKEY)
{
}

void GroupReNodeStage::begin()
{
    grpSimType = IniMng::getInt(IniKey::GRP_SIM_TYPE);
}

// A true result with a null node means the group is unusable and the caller drops it; this also
// covers a repair read that yields no names.
bool GroupReNodeStage::readGroupNow(const Node* copy, std::unique_ptr<Node>& now)
{
    if (!rn->repair) {
        now.reset(cloneNode(copy));
    } else {
        const QString& path = copy->path;
        const QString msg = QStringLiteral("Failed ReNode feature of ") + path;
        const bool ok = guard(__LINE__, msg, msg, [&] {
            // Only a folder gets a file list here; for any other path the list is empty and
            // readGroup works from the path.
            const DirInfo info{path, AuxFile::isDir(path) ? GroupSource::folderFiles(path) : QStringList()};
            GroupInput in;
            if (GroupWorkerStage::readGroup(info, in) && !in.names.isEmpty())
                now.reset(rn->data->newGroupNode(in.path, in.names, in.files, in.entries, grpSimType));
        });
        if (!ok)
            return false;
    }
    if (now && (now->fileNames().isEmpty() || featureSize(now.get()) == 0))
        now.reset();
    return true;
}

bool GroupReNodeStage::handleNode(Node* n)
{
    Data* data = rn->data;
    const std::unique_ptr<Node> copy(rn->scratchNode());
    data->getNode(n, copy.get());
    if (copy->path.isEmpty())
        return true; // its contents are in a cache block
    if (!QFileInfo::exists(copy->path)) {
        dropNode(n);
        return true;
    }
    std::unique_ptr<Node> now;
    if (!readGroupNow(copy.get(), now))
        return false;
    if (!now) {
        AuxLog::info(QStringLiteral("ReNode: ") + copy->path +
                     QStringLiteral(" holds no usable image, the group leaves"));
        dropNode(n);
        return true;
    }
    // Without repair the node read is a clone of the stored one, so the test for empty names or
    // features above was all there was to do.
    if (!rn->repair)
        return true;
    if (data->sameGroupSample(copy.get(), now.get(), grpSimType)) {
        data->setNodeStamp(n, now->stamp); // unchanged: checked against this stamp from now on
        return true;
    }
    // The new sample takes over the stored identity and path, so the update changes the group's
    // contents but not which group it is.
    now->nid = copy->nid;
    now->level = copy->level;
    now->path = copy->path;
    stat->set(THREAD_STAT_PUT);
    // changed in place: the group keeps its side, its leaves follow the new features
    data->updateNodeFeature(n, now.get());
    writer.forget(n);
    return rateAgain(n);
}

// Lost edges are dropped first, so that the connected nodes read afterwards are the partners that
// remain. Those already among the candidates are not added twice.
bool GroupReNodeStage::rateAgain(Node* n)
{
    Data* data = rn->data;
    dropLostEdges(n);
    QList<Node*> cands = data->candidateNodes(n, compType);
    // the partners it keeps get their new texts too
    for (Node* p : data->connectedNodes(n, Data::SIDE_BOTH)) {
        if (!cands.contains(p))
            cands.append(p);
    }
    int made = 0;
    return ratePairs(n, cands, made);
}
