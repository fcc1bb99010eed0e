#pragma once

// The re-node of the average-hash file data set: vanished files leave, and in repair mode a changed hash is stored and
// searched again in up to KDTREE_NLOOP_SEARCH passes (a pass in which fewer than half of the candidates gave or kept an
// edge is the last).

#include "engine/ThreadReNode.h"

class _TAvgHashF_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TAvgHashF_RN_Node2Node : public FileReNodeStage
{
public:
    using FileReNodeStage::FileReNodeStage;
};

using AvgHashFileReNodeBase =
    ReNodeOf<_TAvgHashF_RN_List2Node, _TAvgHashF_RN_Node2Node, PairEdgeWriter::RULE_SIMILARITY>;

class ThreadAvgHashFileReNode : public AvgHashFileReNodeBase
{
    Q_OBJECT
public:
    using AvgHashFileReNodeBase::AvgHashFileReNodeBase;
};
