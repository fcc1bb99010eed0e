#pragma once

// The re-edge of the MD5 data sets: walks the digests (the given ones, or every digest of the data set), drops the
// nodes whose file vanished and matches every two files of one digest.

#include "engine/ThreadReEdge.h"

class ThreadBinReEdge : public ThreadReEdge
{
    Q_OBJECT
public:
    // digests: the 16-byte MD5 digests to walk; empty: every digest of the data set. The
    // skip index counts digests.
    ThreadBinReEdge(Data* data, QList<QByteArray> digests, int skip);

    QList<QList<Node*>> workGroups() override;
    bool walksEdges() const override { return false; }

    PairEdgeWriter::Rule rule() const override { return PairEdgeWriter::RULE_MATCH; }

protected:
    ThreadStage* newProducer(ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat) override;
    ThreadStage* newConsumer(ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat) override;

private:
    const QList<QByteArray> digestList;
};

class _TBDP_RE_Data2Feature : public ReEdgeProducerStage
{
public:
    using ReEdgeProducerStage::ReEdgeProducerStage;
};

class _TBDP_RE_Feature2Edge : public ReEdgeConsumerStage
{
public:
    using ReEdgeConsumerStage::ReEdgeConsumerStage;
};
