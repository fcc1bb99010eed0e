#pragma once

// The re-node of the keypoint file data set: vanished files leave, and in repair mode a changed histogram is stored and
// searched again in up to KDTREE_NLOOP_SEARCH passes (a pass in which fewer than half of the candidates gave or kept an
// edge is the last).

#include "engine/ThreadReNode.h"

class _TOpenCVF_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TOpenCVF_RN_Node2Node : public FileReNodeStage
{
public:
    using FileReNodeStage::FileReNodeStage;
};

using OpenCVFileReNodeBase = ReNodeOf<_TOpenCVF_RN_List2Node, _TOpenCVF_RN_Node2Node, PairEdgeWriter::RULE_SIMILARITY>;

class ThreadOpenCVFileReNode : public OpenCVFileReNodeBase
{
    Q_OBJECT
public:
    using OpenCVFileReNodeBase::OpenCVFileReNodeBase;
};
