/*
 * Creates the two stages of the average-hash file re-node, which meet in one node buffer; the
 * consumer takes a read-only input status beside its own.
 */
#include "engine/ThreadAvgHashFileReNode.h"

// One counter for the whole class, atomic so that threads can change it without a lock.
std::atomic<int> ThreadAvgHashFileReNode::iWaitCounter{0};

ThreadAvgHashFileReNode::ThreadAvgHashFileReNode(Data* data, QList<Node*> nodes, int skip, bool repair)
    : ThreadFileReNode(data, nodes, skip, repair)
{
}

ThreadStage* ThreadAvgHashFileReNode::newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat)
{
    return new _TAvgHashF_RN_List2Node(this, buf, stat);
}

ThreadStage* ThreadAvgHashFileReNode::newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat)
{
    return new _TAvgHashF_RN_Node2Node(this, buf, in, stat);
}
