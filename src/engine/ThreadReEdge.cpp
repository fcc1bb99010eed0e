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
    Node* a = std::min(x, y);
    Node* b = std::max(x, y);
    if (a == b || rated.contains(NodePair(a, b)))
        return true;
    rated.insert(NodePair(a, b));
    // either node may have left since the pair was proposed (the other stage, the GUI)
    if (!data->containsNodeLocked(a, 0) || !data->containsNodeLocked(b, 0))
        return true;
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
        } else if (e->key == text || data->setEdgeKey(e, text)) {
            // a pair below the limit is handed to the view to drop, whether its text changed
            // or not (the limit itself may have been raised)
            if (makes || rule == RULE_MATCH)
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
    ThreadBuf<NodePair> buf(queueCapacity(IniKey::THREAD_BUFSIZE_REEDGE));
    ThreadStatus statProducer, statConsumer;
    std::unique_ptr<ThreadStage> producer(newProducer(&buf, &statProducer));
    std::unique_ptr<ThreadStage> consumer(newConsumer(&buf, &statProducer, &statConsumer));
    const QList<ThreadStage*> stages{producer.get(), consumer.get()};
    startStages(stages);
    waitStages(stages);
    removed.deleteAll();
}

// ---------------------------------------------------------------- producer

ReEdgeProducerStage::ReEdgeProducerStage(ThreadReEdge* re, ThreadBuf<NodePair>* buf, ThreadStatus* stat)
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
    const int k = std::max(0, re->skip);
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
    for (int i = 0; going && i < groups.size() && !stopped(); ++i)
        going = proposeGroup(groups.at(i));
    out.finish(NodePair(nullptr, nullptr));
}

QString ReEdgeProducerStage::pathOf(Node* n)
{
    Node copy;
    re->data->getNode(n, &copy);
    return copy.path;
}

bool ReEdgeProducerStage::nodeLives(Node* n)
{
    Data* data = re->data;
    if (!data->containsNodeLocked(n, 0)) {
        emit re->sig_deleteNode(n);
        return false;
    }
    const QString path = pathOf(n);
    if (path.isEmpty() || QFileInfo::exists(path))
        return true; // an empty path: a node whose contents are in a cache block
    AuxLog::info(QStringLiteral("ReEdge: ") + path + QStringLiteral(" no longer exists, the node leaves"));
    data->removeNode(n);
    emit re->sig_deleteNode(n);
    re->removed.keep(n);
    return false;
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
    const bool aLives = nodeLives(ns.at(0));
    const bool bLives = nodeLives(ns.at(1));
    if (!aLives || !bLives || pathOf(ns.at(0)) == pathOf(ns.at(1))) {
        co->stepProgress();
        return true;
    }
    return out.put(NodePair(ns.at(0), ns.at(1)));
}

bool ReEdgeProducerStage::proposeGroup(const QList<Node*>& group)
{
    Data* data = re->data;
    QList<Node*> nodes;
    QStringList paths;
    for (Node* n : group) {
        // a digest walk drops the vanished files of each digest; a bucket's nodes are
        // re-checked by the consumer
        if (!re->walksEdges() && !nodeLives(n))
            continue;
        nodes.append(n);
        paths.append(pathOf(n));
    }
    for (int i = 0; i + 1 < nodes.size(); ++i) {
        for (int j = i + 1; j < nodes.size(); ++j) {
            if (stopped())
                return false;
            if (paths.at(i) == paths.at(j))
                continue;
            // pairs that have an edge were re-checked with the edges
            if (re->walksEdges() && data->edgeBetween(nodes.at(i), nodes.at(j), 0))
                continue;
            if (re->walksEdges())
                co->raiseProgMax(1);
            if (!out.put(NodePair(nodes.at(i), nodes.at(j))))
                return false;
        }
    }
    if (!re->walksEdges())
        co->stepProgress(); // a digest counts one step
    return true;
}

// ---------------------------------------------------------------- consumer

ReEdgeConsumerStage::ReEdgeConsumerStage(ThreadReEdge* re, ThreadBuf<NodePair>* buf, const ThreadStatus* in,
                                         ThreadStatus* stat, PairEdgeWriter::Rule rule)
    : ThreadStage(re), re(re), input(buf, {in}, re->stopFlag()), stat(stat),
      writer(re, re->data, rule, PairEdgeWriter::BELOW_VIEW)
{
}

void ReEdgeConsumerStage::work()
{
    writer.begin();
    input.waitStart();
    NodePair p;
    while (input.next(p)) {
        PairEdgeWriter::Result r = PairEdgeWriter::SKIPPED;
        const bool ok = !p.first || !p.second || stopped() || writer.ratePair(p.first, p.second, r);
        if (r != PairEdgeWriter::SKIPPED)
            stat->set(THREAD_STAT_PUT);
        if (re->walksEdges() && p.first)
            co->stepProgress();
        input.done();
        if (!ok)
            break;
    }
    stat->set(THREAD_STAT_END);
}
