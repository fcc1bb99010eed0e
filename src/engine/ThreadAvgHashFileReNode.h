#pragma once

// The re-node of the average-hash file data set: vanished files leave, and in repair mode a changed hash is stored and
// searched again in up to KDTREE_NLOOP_SEARCH passes (a pass in which fewer than half of the candidates gave or kept an
// edge is the last).

#include "engine/ThreadFileReNode.h"

class ThreadAvgHashFileReNode : public ThreadFileReNode
{
    Q_OBJECT
public:
    ThreadAvgHashFileReNode(Data* data, QList<Node*> nodes, int skip, bool repair);

    PairEdgeWriter::Rule rule() const override { return PairEdgeWriter::RULE_SIMILARITY; }
    std::atomic<int>* waitCounter() override { return &iWaitCounter; }

protected:
    ThreadStage* newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat) override;
    ThreadStage* newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat) override;

private:
    static std::atomic<int> iWaitCounter;
};

class _TAvgHashF_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TAvgHashF_RN_Node2Node : public ReNodeStage
{
public:
    using ReNodeStage::ReNodeStage;
};
