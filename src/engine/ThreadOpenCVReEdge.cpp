/*
 * Builds the two stages of the keypoint re-edge; the consumer also receives rule(), so it follows
 * the rule this class reports.
 */
#include "engine/ThreadOpenCVReEdge.h"

ThreadOpenCVReEdge::ThreadOpenCVReEdge(Data* data, QList<Edge*> edges, int skip) : ThreadReEdge(data, edges, skip) {}

ThreadStage* ThreadOpenCVReEdge::newProducer(ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat)
{
    return new _TOpenCV_RE_Data2NodeList(this, buf, stat);
}

ThreadStage* ThreadOpenCVReEdge::newConsumer(ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat)
{
    return new _TOpenCV_RE_Node2Edge(this, buf, in, stat, rule());
}
