#pragma once

// The re-node of the keypoint group data set: vanished folders and zip archives leave, and in repair mode a group whose
// sampled keypoint histograms or names changed is changed in place and rated again; a pair without an edge is joined
// when its second ratio m1 reaches VIEW_SIM_VAL_LIMIT_EDGE.

#include "engine/ThreadReNode.h"

class _TOpenCVG_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TOpenCVG_RN_Node2Node : public GroupReNodeStage
{
public:
    using GroupReNodeStage::GroupReNodeStage;
};

using OpenCVGroupReNodeBase = ReNodeOf<_TOpenCVG_RN_List2Node, _TOpenCVG_RN_Node2Node, PairEdgeWriter::RULE_SIMILARITY>;

class ThreadOpenCVGroupReNode : public OpenCVGroupReNodeBase
{
    Q_OBJECT
public:
    using OpenCVGroupReNodeBase::OpenCVGroupReNodeBase;
};
