/*
 * Supplies the re-node of the keypoint file data set with its stages: a producer given the node
 * queue, and a consumer given the same kind of queue.
 */
#include "engine/ThreadOpenCVFileReNode.h"

std::atomic<int> ThreadOpenCVFileReNode::iWaitCounter{0};

ThreadOpenCVFileReNode::ThreadOpenCVFileReNode(Data* data, QList<Node*> nodes, int skip, bool repair)
    : ThreadFileReNode(data, nodes, skip, repair)
{
}

ThreadStage* ThreadOpenCVFileReNode::newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat)
{
    return new _TOpenCVF_RN_List2Node(this, buf, stat);
}

ThreadStage* ThreadOpenCVFileReNode::newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat)
{
    return new _TOpenCVF_RN_Node2Node(this, buf, in, stat);
}
