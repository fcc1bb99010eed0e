/*
 * Turns a list of digests into groups of nodes for the re-edge pipeline and creates its two
 * stages.
 */
#include "engine/ThreadBinReEdge.h"

#include "data/Data.h"

// The base gets an empty edge list because the work comes from workGroups() instead.
ThreadBinReEdge::ThreadBinReEdge(Data* data, QList<QByteArray> digests, int skip)
    : ThreadReEdge(data, {}, skip), digestList(digests)
{
}

QList<QList<Node*>> ThreadBinReEdge::workGroups()
{
    // An empty list means the whole data set, so a caller with nothing selected must not start
    // this run.
    if (digestList.isEmpty())
        return data->nodeBuckets();
    // One group per digest in the given order, even when it has no nodes, so that a skip of 2
    // passes over exactly the first two digests.
    QList<QList<Node*>> out;
    for (const QByteArray& digest : digestList)
        out.append(data->nodesOfKey(digest));
    return out;
}

ThreadStage* ThreadBinReEdge::newProducer(ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat)
{
    return new _TBDP_RE_Data2Feature(this, buf, stat);
}

ThreadStage* ThreadBinReEdge::newConsumer(ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat)
{
    return new _TBDP_RE_Feature2Edge(this, buf, in, stat, rule());
}
