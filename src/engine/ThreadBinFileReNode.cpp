/*
 * Creates the two stages of the MD5 file re-node, joined by one node buffer, with a separate
 * status for each to report in.
 */
#include "engine/ThreadBinFileReNode.h"

// Static and atomic: one count across all instances, changed without a lock.
std::atomic<int> ThreadBinFileReNode::iWaitCounter{0};

ThreadBinFileReNode::ThreadBinFileReNode(Data* data, QList<Node*> nodes, int skip, bool repair)
    : ThreadFileReNode(data, nodes, skip, repair)
{
}

ThreadStage* ThreadBinFileReNode::newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat)
{
    return new _TBF_RN_List2Node(this, buf, stat);
}

ThreadStage* ThreadBinFileReNode::newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat)
{
    return new _TBF_RN_Node2Node(this, buf, in, stat);
}
