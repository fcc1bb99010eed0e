#pragma once

// The re-node of the MD5 group data set: vanished folders and zip archives leave, and in repair mode a group whose
// sampled digests or names changed is changed in place, filed under its new digests and matched again against the
// groups that share one; a pair gets an edge when its match text is not empty.

#include "engine/ThreadReNode.h"

class _TBG_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TBG_RN_Node2Node : public GroupReNodeStage
{
public:
    using GroupReNodeStage::GroupReNodeStage;
};

using BinGroupReNodeBase = ReNodeOf<_TBG_RN_List2Node, _TBG_RN_Node2Node, PairEdgeWriter::RULE_MATCH>;

class ThreadBinGroupReNode : public BinGroupReNodeBase
{
    Q_OBJECT
public:
    using BinGroupReNodeBase::BinGroupReNodeBase;
};
