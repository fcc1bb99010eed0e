#include "engine/ThreadDataTr.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxZip.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/GroupSource.h"
#include "data/GrpSim.h"
#include "data/NodeBinGroup.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <memory>

namespace {

// A copy of a stored node of its own type, read under the data set's lock; null for a node
// whose type no mode knows.
std::unique_ptr<Node> copyOf(Data* data, Node* stored)
{
    std::unique_ptr<Node> c(cloneNode(stored));
    if (c)
        data->getNode(stored, c.get());
    return c;
}

// Whether the file or folder of a path is still there; an empty path is a node whose
// contents are in a cache block file, which counts as there.
bool stillThere(const QString& path)
{
    return path.isEmpty() || QFileInfo::exists(path);
}

// The consumer loop of the three pipelines: each item handled (the end item only counted)
// under the failure guard, one step of progress each; a caught failure ends the stage.
template <class T, class F>
void consumeAll(ThreadDataTr* tr, ThreadConsumer<T>& input, ThreadStatus* stat, const QString& what, F handle)
{
    input.waitStart();
    T item = nullptr;
    while (input.next(item)) {
        bool ok = true;
        if (item) {
            ok = guardStep(tr, __LINE__, QStringLiteral("Failed new, DataTr ") + what,
                           QStringLiteral("Failed etc, DataTr ") + what, [&] { handle(item); });
            stat->set(THREAD_STAT_PUT);
        }
        tr->stepProgress();
        input.done();
        if (!ok)
            break;
    }
    stat->set(THREAD_STAT_END);
}

} // namespace

ThreadDataTr::ThreadDataTr(Data* source, Data* target) : source(source), target(target) {}

QString ThreadDataTr::pathOf(Data* data, Node* node)
{
    Node copy;
    data->getNode(node, &copy);
    return copy.path;
}

bool ThreadDataTr::waitForNode(Node* node)
{
    for (int i = 0; !isStopped(); ++i) {
        if (target->containsNodeLocked(node, Data::SIDE_BOTH))
            return true;
        if (i >= WAIT_POLLS)
            break;
        QThread::msleep(WAIT_POLL_MS);
    }
    return false;
}

bool ThreadDataTr::waitForEdge(Edge* edge)
{
    for (int i = 0; !isStopped(); ++i) {
        if (target->containsEdgeLocked(edge, Data::SIDE_BOTH))
            return true;
        if (i >= WAIT_POLLS)
            break;
        QThread::msleep(WAIT_POLL_MS);
    }
    return false;
}

Node* ThreadDataTr::targetNodeFor(Node* sourceNode)
{
    const QString path = pathOf(source, sourceNode);
    if (path.isEmpty())
        return nullptr; // contents in a cache block file: nothing to make a node from
    if (Node* held = target->findNode(path, Data::SIDE_BOTH))
        return held;
    Node* t = addTargetFromNode(source, target, sourceNode);
    if (t && !waitForNode(t)) {
        // the target gave a node it does not hold: it is not the conversion's to use
        AuxLog::info(QStringLiteral("DataTr: the target refused the node of ") + path);
        return nullptr;
    }
    return t;
}

template <class Producer, class Consumer, class T> void ThreadDataTr::runPipeline(IniKey capacity, int max)
{
    ThreadBuf<T> buf(queueCapacity(capacity));
    ThreadStatus statProducer, statConsumer;
    // the range first, so that the previous pipeline's last value is not taken for this one's
    setProgMax(max);
    setProgVal(0);
    flushProgress();
    Producer producer(this, &buf, &statProducer);
    Consumer consumer(this, &buf, &statProducer, &statConsumer);
    const QList<ThreadStage*> stages{&producer, &consumer};
    if (!startStages(stages))
        requestStop(); // a lone stage ends at its next look at the stop flag
    waitStages(stages);
    flushProgress();
}

void ThreadDataTr::runStages()
{
    const QString base = source->dirBase();
    {
        QMutexLocker lock(&target->mutex);
        target->strDirBase = base;
    }
    // (the prune's producer walks the edges the target holds when it begins, as many as these)
    if (!isStopped())
        runPipeline<_TDATA_TR_ToData2ToEdge, _TDATA_TR_ToEdge2ToNode, Edge*>(IniKey::THREAD_BUFSIZE_REEDGE,
                                                                             target->edgeCount(Data::SIDE_BOTH));
    if (!isStopped())
        runPipeline<_TDATA_TR_Data2Edge, _TDATA_TR_Edge2Edge, Edge*>(IniKey::THREAD_BUFSIZE_REEDGE,
                                                                     source->edgeCount(Data::SIDE_BOTH));
    if (!isStopped())
        runPipeline<_TDATA_TR_Data2Node, _TDATA_TR_Node2Node, Node*>(IniKey::THREAD_BUFSIZE_DATATR,
                                                                     source->nodeCount(Data::SIDE_BOTH));
    removed.deleteAll();
}

// ---------------------------------------------------------------- pipeline 1

_TDATA_TR_ToData2ToEdge::_TDATA_TR_ToData2ToEdge(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, ThreadStatus* stat)
    : ThreadStage(tr), tr(tr), out(buf, stat, tr->stopFlag())
{
}

void _TDATA_TR_ToData2ToEdge::work()
{
    // the edges as they are now: the consumer's removals take edges out of the list meanwhile
    const QList<Edge*> edges = tr->target->edges(Data::SIDE_BOTH);
    for (Edge* e : edges) {
        if (stopped() || !out.put(e))
            break;
    }
    out.finish(nullptr);
}

_TDATA_TR_ToEdge2ToNode::_TDATA_TR_ToEdge2ToNode(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, const ThreadStatus* in,
                                                 ThreadStatus* stat)
    : ThreadStage(tr), tr(tr), input(buf, {in}, tr->stopFlag()), stat(stat)
{
}

void _TDATA_TR_ToEdge2ToNode::pruneNode(Node* n)
{
    Data* target = tr->target;
    if (!target->containsNodeLocked(n, Data::SIDE_BOTH))
        return; // gone with an earlier edge
    const QString path = ThreadDataTr::pathOf(target, n);
    if (stillThere(path))
        return;
    AuxLog::info(QStringLiteral("DataTr: ") + path + QStringLiteral(" no longer exists, its node leaves the target"));
    target->removeNode(n);
    tr->removed.keep(n);
    emit tr->sig_deleteNode(n);
}

void _TDATA_TR_ToEdge2ToNode::work()
{
    consumeAll(tr, input, stat, QStringLiteral("prune"), [this](Edge* e) {
        // an edge that went with a node an earlier edge took out is passed over
        if (!tr->target->containsEdgeLocked(e, Data::SIDE_BOTH))
            return;
        QList<Node*> ns;
        tr->target->nodesOfEdge(e, ns, Data::SIDE_SELF);
        for (Node* n : ns)
            pruneNode(n);
    });
}

// ---------------------------------------------------------------- pipeline 2

_TDATA_TR_Data2Edge::_TDATA_TR_Data2Edge(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, ThreadStatus* stat)
    : ThreadStage(tr), tr(tr), out(buf, stat, tr->stopFlag())
{
}

void _TDATA_TR_Data2Edge::work()
{
    const int levelDef = IniMng::getInt(IniKey::EDGE_LEVEL_DEF);
    Data* source = tr->source;
    for (int i = 0; i < source->edgeCount(Data::SIDE_BOTH) && !stopped(); ++i) {
        Edge* e = source->edgeAt(i, Data::SIDE_BOTH);
        int level = 0;
        {
            QMutexLocker lock(&source->mutex);
            if (e && source->containsEdge(e, Data::SIDE_BOTH))
                level = e->level;
        }
        if (level > levelDef) {
            if (!out.put(e))
                break;
        } else {
            tr->stepProgress();
        }
    }
    out.finish(nullptr);
}

_TDATA_TR_Edge2Edge::_TDATA_TR_Edge2Edge(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, const ThreadStatus* in,
                                         ThreadStatus* stat)
    : ThreadStage(tr), tr(tr), input(buf, {in}, tr->stopFlag()), stat(stat)
{
}

void _TDATA_TR_Edge2Edge::carry(Edge* e)
{
    Data* source = tr->source;
    Data* target = tr->target;
    QList<Node*> ns;
    source->nodesOfEdge(e, ns, Data::SIDE_SELF);
    QList<Node*> ts;
    for (Node* n : ns) {
        if (stopped())
            return;
        if (Node* t = tr->targetNodeFor(n))
            ts.append(t);
    }
    if (ts.size() != 2 || ts.at(0) == ts.at(1))
        return; // a node without a counterpart leaves its edges out
    quint8 level = 0;
    {
        QMutexLocker lock(&source->mutex);
        if (!source->containsEdge(e, Data::SIDE_BOTH))
            return;
        level = e->level;
    }
    Edge* te = target->edgeBetween(ts.at(0), ts.at(1), Data::SIDE_BOTH);
    const bool created = !te;
    if (created) {
        // made even where the target finds the pair dissimilar: the user's level is kept
        te = target->newEdge(ts.at(0), ts.at(1), true);
        if (!te || !tr->waitForEdge(te))
            return;
    }
    {
        QMutexLocker lock(&target->mutex);
        if (!target->containsEdge(te, Data::SIDE_BOTH))
            return;
        te->level = level;
    }
    target->setModified();
    if (created)
        emit tr->sig_newEdge(te);
    else
        emit tr->sig_updateEdge(te);
}

void _TDATA_TR_Edge2Edge::work()
{
    consumeAll(tr, input, stat, QStringLiteral("edge level"), [this](Edge* e) { carry(e); });
}

// ---------------------------------------------------------------- pipeline 3

_TDATA_TR_Data2Node::_TDATA_TR_Data2Node(ThreadDataTr* tr, ThreadBuf<Node*>* buf, ThreadStatus* stat)
    : ThreadStage(tr), tr(tr), out(buf, stat, tr->stopFlag())
{
}

void _TDATA_TR_Data2Node::work()
{
    Data* source = tr->source;
    for (int i = 0; i < source->nodeCount(Data::SIDE_BOTH) && !stopped(); ++i) {
        Node* n = source->nodeAt(i, Data::SIDE_BOTH);
        Node copy;
        if (n)
            source->getNode(n, &copy);
        const QString& path = copy.path;
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            if (!out.put(n))
                break;
            continue;
        }
        // The source's frame still shows the node: it stays in the source and is not
        // converted; the end of the run counts it. An empty path is a node whose contents are
        // in a cache block file.
        if (!path.isEmpty())
            tr->noteLeftOut(path, QStringLiteral("no longer exists, not converted"));
        else if (n)
            tr->noteLeftOut(QStringLiteral("node %1").arg(copy.nid),
                            QStringLiteral("its contents are in a cache block file, not converted"));
        tr->stepProgress();
    }
    out.finish(nullptr);
}

_TDATA_TR_Node2Node::_TDATA_TR_Node2Node(ThreadDataTr* tr, ThreadBuf<Node*>* buf, const ThreadStatus* in,
                                         ThreadStatus* stat)
    : ThreadStage(tr), tr(tr), input(buf, {in}, tr->stopFlag()), stat(stat)
{
}

void _TDATA_TR_Node2Node::update(Node* t, Node* c)
{
    Data* target = tr->target;
    std::unique_ptr<Node> u = copyOf(target, t);
    if (!u || u->path.isEmpty())
        return; // its contents are in a cache block file: they are not written over blind
    const int nid = u->nid;
    const bool sameImage = u->imagePath() == c->imagePath();
    c->copyDataTo(u.get());
    u->nid = nid; // the node keeps its place in the target's id order and cache blocks
    if (auto* g = dynamic_cast<NodeBinGroup*>(u.get())) {
        // the digests follow the target's sampling type
        const int type = IniMng::getInt(IniKey::GRP_SIM_TYPE);
        QList<QByteArray> md5;
        if (g->bDir)
            GrpSim::md5FromDir(g->path, g->names, md5, type);
        else if (AuxFile::isSuffix(g->path, QStringLiteral("zip")))
            GrpSim::md5FromZipEntries(GroupSource::zipEntries(g->path), md5, type);
        g->md5 = md5;
        target->setNode(t, u.get());
        target->reindexNode(t);
    } else if (groupLayout || sameImage) {
        target->setNode(t, u.get());
    } else {
        // a file node whose image changed gets its feature from the new file
        computeNodeFeature(u.get(), target);
        target->setNode(t, u.get());
        target->updateNodeFeature(t, u.get());
    }
}

void _TDATA_TR_Node2Node::edgeCandidates(Node* t)
{
    Data* target = tr->target;
    const QList<Node*> candidates = target->candidateNodes(t, compType);
    for (Node* k : candidates) {
        if (stopped())
            return;
        const QString path = k == t ? QString() : ThreadDataTr::pathOf(target, k);
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        const QPair<Node*, Node*> pair(std::min(t, k), std::max(t, k));
        if (examined.contains(pair))
            continue;
        examined.insert(pair);
        QByteArray text;
        if (!target->isSimilar(t, k, text) || target->edgeBetween(t, k, Data::SIDE_BOTH))
            continue;
        Edge* e = target->newEdge(t, k, false);
        if (e && tr->waitForEdge(e))
            emit tr->sig_newEdge(e);
    }
}

void _TDATA_TR_Node2Node::convert(Node* n)
{
    Data* target = tr->target;
    std::unique_ptr<Node> c = copyOf(tr->source, n);
    if (!c || c->path.isEmpty())
        return;
    Node* t = target->findNode(c->path, Data::SIDE_BOTH);
    if (t)
        update(t, c.get());
    else
        t = tr->targetNodeFor(n);
    if (t && !stopped())
        edgeCandidates(t);
}

void _TDATA_TR_Node2Node::work()
{
    groupLayout = tr->target->isGroupLayout();
    compType = IniMng::getInt(IniKey::COMP_TYPE);
    consumeAll(tr, input, stat, QStringLiteral("node"), [this](Node* n) { convert(n); });
}
