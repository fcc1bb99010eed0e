#pragma once

// The re-node of the MD5 file data set: vanished files leave, and in repair mode a changed digest is stored and matched
// once against the files of the new digest.

#include "engine/ThreadFileReNode.h"

class ThreadBinFileReNode : public ThreadFileReNode
{
    Q_OBJECT
public:
    ThreadBinFileReNode(Data* data, QList<Node*> nodes, int skip, bool repair);

    PairEdgeWriter::Rule rule() const override { return PairEdgeWriter::RULE_MATCH; }
    std::atomic<int>* waitCounter() override { return &iWaitCounter; }

protected:
    ThreadStage* newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat) override;
    ThreadStage* newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat) override;

private:
    static std::atomic<int> iWaitCounter;
};

class _TBF_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TBF_RN_Node2Node : public ReNodeStage
{
public:
    using ReNodeStage::ReNodeStage;
};
