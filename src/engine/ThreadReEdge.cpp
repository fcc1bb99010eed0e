#include "engine/ThreadReEdge.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/Data.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <memory>

// ---------------------------------------------------------------- pair rating

PairEdgeWriter::PairEdgeWriter(ThreadPipeline* co, Data* data, Rule rule, BelowLimit below)
    : co(co), data(data), rule(rule), below(below)
{
}

void PairEdgeWriter::begin()
{
    limit = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
}

void PairEdgeWriter::forget(Node* n)
{
    for (auto it = rated.begin(); it != rated.end();) {
        if (it->first == n || it->second == n)
            it = rated.erase(it);
        else
            ++it;
    }
}

bool PairEdgeWriter::ratePair(Node* x, Node* y, Result& result)
{
    result = SKIPPED;
    const NodePair pair(std::min(x, y), std::max(x, y));
    if (x == y || rated.contains(pair))
        return true;
    rated.insert(pair);
    // either node may have left since the pair was proposed (the other stage, the GUI)
    if (!data->containsNodeLocked(x, 0) || !data->containsNodeLocked(y, 0))
        return true;
    // the node of the lower id first, so that the text and the filing of the edge are the same
    // in every run, wherever the nodes lie in memory
    Node* a = x;
    Node* b = y;
    {
        QMutexLocker lock(&data->mutex);
        if (nodeIdLess(b, a))
            std::swap(a, b);
    }
    QByteArray text;
    bool makes = false;
    if (rule == RULE_MATCH) {
        text = data->matchTextLocked(a, b);
        makes = !text.isEmpty();
    } else {
        text = data->joinTextLocked(a, b, limit, &makes);
    }
    result = NO_EDGE;
    if (Edge* e = data->edgeBetween(a, b, 0)) {
        result = EDGED;
        if (below == BELOW_UPDATE) {
            // a re-node keeps the key of an edge that no longer reaches the limit
            if (e->key != text && (!makes || data->setEdgeKey(e, text)))
                emit co->sig_updateEdge(e);
        } else if (below == BELOW_REKEY) {
            if (e->key != text && data->setEdgeKey(e, text))
                emit co->sig_updateEdge(e);
        } else if (rule == RULE_MATCH) {
            // a match code keeps its edge whatever it becomes; only a new code is news
            if (e->key != text && data->setEdgeKey(e, text))
                emit co->sig_updateEdge(e);
        } else if (e->key == text || data->setEdgeKey(e, text)) {
            // a pair below the limit is handed to the view to drop, whether its text changed
            // or not (the limit itself may have been raised)
            if (makes)
                emit co->sig_updateEdge(e);
            else
                emit co->sig_updateEdgeView(a, b);
        }
        return true;
    }
    if (!makes)
        return true;
    Edge* e = nullptr;
    const QString msg = QStringLiteral("Failed new Edge()");
    if (!guardStep(co, __LINE__, msg, msg,
                   [&] { e = new Edge(data->newEID(), text, IniMng::getInt(IniKey::EDGE_LEVEL_DEF)); }))
        return false;
    if (data->addEdgeOnPairSide(a, b, e) == Data::SIDE_NON) {
        delete e; // a node left meanwhile, or two query nodes
        return true;
    }
    result = EDGED;
    emit co->sig_newEdge(e);
    return true;
}

// ---------------------------------------------------------------- coordinator

void RemovedNodes::keep(Node* n)
{
    QMutexLocker lock(&mutex);
    nodes.insert(n); // two stages may both find the same vanished node
}

void RemovedNodes::deleteAll()
{
    QMutexLocker lock(&mutex);
    qDeleteAll(nodes);
    nodes.clear();
}

ThreadReEdge::ThreadReEdge(Data* data, QList<Edge*> edges, int skip) : data(data), edgeList(edges), skip(skip) {}

QList<QList<Node*>> ThreadReEdge::workGroups()
{
    return data->nodeBuckets();
}

void ThreadReEdge::runStages()
{
    ThreadBuf<ReEdgeItem> buf(queueCapacity(IniKey::THREAD_BUFSIZE_REEDGE));
    ThreadStatus statProducer, statConsumer;
    std::unique_ptr<ThreadStage> producer(newProducer(&buf, &statProducer));
    std::unique_ptr<ThreadStage> consumer(newConsumer(&buf, &statProducer, &statConsumer));
    const QList<ThreadStage*> stages{producer.get(), consumer.get()};
    startStages(stages);
    waitStages(stages);
    removed.deleteAll();
}

QString ThreadReEdge::pathOf(Node* n)
{
    Node copy;
    data->getNode(n, &copy);
    return copy.path;
}

bool ThreadReEdge::nodeLives(Node* n)
{
    if (!data->containsNodeLocked(n, 0)) {
        emit sig_deleteNode(n);
        return false;
    }
    const QString path = pathOf(n);
    if (path.isEmpty() || QFileInfo::exists(path))
        return true; // an empty path: a node whose contents are in a cache block
    AuxLog::info(QStringLiteral("ReEdge: ") + path + QStringLiteral(" no longer exists, the node leaves"));
    data->removeNode(n);
    emit sig_deleteNode(n);
    removed.keep(n);
    return false;
}

// ---------------------------------------------------------------- producer

ReEdgeProducerStage::ReEdgeProducerStage(ThreadReEdge* re, ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat)
    : ThreadStage(re), re(re), out(buf, stat, re->stopFlag())
{
}

void ReEdgeProducerStage::work()
{
    Data* data = re->data;
    const bool all = re->edgeList.isEmpty();
    QList<Edge*> es;
    QList<QList<Node*>> groups;
    if (re->walksEdges())
        es = all ? data->edges(0) : re->edgeList;
    if (all || !re->walksEdges())
        groups = re->workGroups();
    int k = std::max(0, re->skip);
    if (!re->walksEdges())
        k = std::min(k, groups.size()); // a digest walk starts at most at its end
    co->setProgVal(k);
    co->setProgMax(re->walksEdges() ? es.size() : groups.size());
    if (k < es.size()) {
        es = es.mid(k);
    } else {
        groups = groups.mid(std::min(k - es.size(), groups.size()));
        es.clear();
    }
    bool going = true;
    for (int i = 0; going && i < es.size() && !stopped(); ++i)
        going = checkEdge(es.at(i));
    for (int i = 0; going && i < groups.size() && !stopped(); ++i) {
        if (re->walksEdges()) {
            going = proposeGroup(groups.at(i));
        } else {
            // the consumer checks and matches a digest's nodes and counts the digest
            ReEdgeItem item;
            item.group = groups.at(i);
            item.digest = true;
            going = out.put(item);
        }
    }
    out.finish(ReEdgeItem());
}

bool ReEdgeProducerStage::putPair(Node* a, Node* b)
{
    ReEdgeItem item;
    item.a = a;
    item.b = b;
    return out.put(item);
}

bool ReEdgeProducerStage::checkEdge(Edge* e)
{
    Data* data = re->data;
    if (!data->containsEdgeLocked(e, 0)) {
        co->stepProgress(); // destroyed with a node that left earlier in the walk
        return true;
    }
    QList<Node*> ns;
    data->nodesOfEdge(e, ns, 1);
    if (ns.size() != 2) {
        emit re->sig_updateEdge(e); // a query-side edge
        co->stepProgress();
        return true;
    }
    const bool aLives = re->nodeLives(ns.at(0));
    const bool bLives = re->nodeLives(ns.at(1));
    if (!aLives || !bLives || re->pathOf(ns.at(0)) == re->pathOf(ns.at(1))) {
        co->stepProgress();
        return true;
    }
    return putPair(ns.at(0), ns.at(1));
}

bool ReEdgeProducerStage::proposeGroup(const QList<Node*>& group)
{
    Data* data = re->data;
    QStringList paths;
    for (Node* n : group)
        paths.append(re->pathOf(n)); // a bucket's nodes are re-checked by the consumer
    for (int i = 0; i + 1 < group.size(); ++i) {
        for (int j = i + 1; j < group.size(); ++j) {
            if (stopped())
                return false;
            if (paths.at(i) == paths.at(j))
                continue;
            // pairs that have an edge were re-checked with the edges
            if (data->edgeBetween(group.at(i), group.at(j), 0))
                continue;
            co->raiseProgMax(1);
            if (!putPair(group.at(i), group.at(j)))
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- consumer

ReEdgeConsumerStage::ReEdgeConsumerStage(ThreadReEdge* re, ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in,
                                         ThreadStatus* stat, PairEdgeWriter::Rule rule)
    : ThreadStage(re), re(re), input(buf, {in}, re->stopFlag()), stat(stat),
      writer(re, re->data, rule, PairEdgeWriter::BELOW_VIEW)
{
}

bool ReEdgeConsumerStage::ratePair(Node* a, Node* b)
{
    PairEdgeWriter::Result r = PairEdgeWriter::SKIPPED;
    const bool ok = writer.ratePair(a, b, r);
    if (r != PairEdgeWriter::SKIPPED)
        stat->set(THREAD_STAT_PUT);
    return ok;
}

bool ReEdgeConsumerStage::rateDigest(QList<Node*> nodes)
{
    // vanished files leave first, from the last node to the first
    for (int i = nodes.size() - 1; i >= 0; --i)
        if (!re->nodeLives(nodes.at(i)))
            nodes.removeAt(i);
    // the pairs in the order of the node ids, so that the new edges get the same ids in every
    // run, wherever the nodes lie in memory (the ids are read under the data set's lock)
    {
        QMutexLocker lock(&re->data->mutex);
        std::sort(nodes.begin(), nodes.end(), nodeIdLess);
    }
    QStringList paths;
    for (Node* n : qAsConst(nodes))
        paths.append(re->pathOf(n));
    for (int i = 0; i + 1 < nodes.size(); ++i) {
        for (int j = i + 1; j < nodes.size(); ++j) {
            if (stopped())
                return true;
            if (paths.at(i) == paths.at(j))
                continue;
            if (!ratePair(nodes.at(i), nodes.at(j)))
                return false;
        }
    }
    return true;
}

void ReEdgeConsumerStage::work()
{
    writer.begin();
    input.waitStart();
    ReEdgeItem item;
    while (input.next(item)) {
        bool ok = true;
        // after a stop an item taken is only counted and given back
        if (!stopped() && item.digest)
            ok = rateDigest(item.group);
        else if (!stopped() && item.a && item.b)
            ok = ratePair(item.a, item.b);
        // every item taken counts one step: a pair, a digest, the end item
        co->stepProgress();
        input.done();
        if (!ok)
            break;
    }
    stat->set(THREAD_STAT_END);
}
