#pragma once

// The re-node of the AvgHash group data set: vanished folders and zip archives leave, and in repair mode a group whose
// sampled average hashes or names changed is changed in place and rated again; a pair without an edge is joined when
// its second ratio m1 reaches VIEW_SIM_VAL_LIMIT_EDGE.

#include "engine/ThreadReNode.h"

class _TAvgHashG_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TAvgHashG_RN_Node2Node : public GroupReNodeStage
{
public:
    using GroupReNodeStage::GroupReNodeStage;
};

using AvgHashGroupReNodeBase =
    ReNodeOf<_TAvgHashG_RN_List2Node, _TAvgHashG_RN_Node2Node, PairEdgeWriter::RULE_SIMILARITY>;

class ThreadAvgHashGroupReNode : public AvgHashGroupReNodeBase
{
    Q_OBJECT
public:
    using AvgHashGroupReNodeBase::AvgHashGroupReNodeBase;
};
