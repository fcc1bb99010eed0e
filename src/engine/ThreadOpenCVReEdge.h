#pragma once

// The re-edge of the keypoint data sets: the edges re-rated, then the pairs of each bucket of the keypoint tree that
// have no edge yet rated and joined when they reach VIEW_SIM_VAL_LIMIT_EDGE.

#include "engine/ThreadReEdge.h"

class ThreadOpenCVReEdge : public ThreadReEdge
{
    Q_OBJECT
public:
    ThreadOpenCVReEdge(Data* data, QList<Edge*> edges, int skip);

    PairEdgeWriter::Rule rule() const override { return PairEdgeWriter::RULE_SIMILARITY; }

protected:
    ThreadStage* newProducer(ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat) override;
    ThreadStage* newConsumer(ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat) override;

private:
};

class _TOpenCV_RE_Data2NodeList : public ReEdgeProducerStage
{
public:
    using ReEdgeProducerStage::ReEdgeProducerStage;
};

class _TOpenCV_RE_Node2Edge : public ReEdgeConsumerStage
{
public:
    using ReEdgeConsumerStage::ReEdgeConsumerStage;
};
