/*
 * Creates the producer and consumer of the average-hash re-edge around one item buffer.
 */
#include "engine/ThreadAvgHashReEdge.h"

ThreadAvgHashReEdge::ThreadAvgHashReEdge(Data* data, QList<Edge*> edges, int skip) : ThreadReEdge(data, edges, skip) {}

ThreadStage* ThreadAvgHashReEdge::newProducer(ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat)
{
    return new _TAvgHash_RE_Data2NodeList(this, buf, stat);
}

// rule() is read once, here, so the consumer keeps one edge rule for its whole run.
ThreadStage* ThreadAvgHashReEdge::newConsumer(ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat)
{
    return new _TAvgHash_RE_Node2Edge(this, buf, in, stat, rule());
}
