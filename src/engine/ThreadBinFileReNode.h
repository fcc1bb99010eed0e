#pragma once

// The re-node of the MD5 file data set: vanished files leave, and in repair mode a changed digest is stored and matched
// once against the files of the new digest.

#include "engine/ThreadReNode.h"

class _TBF_RN_List2Node : public ReNodeListStage
{
public:
    using ReNodeListStage::ReNodeListStage;
};

class _TBF_RN_Node2Node : public FileReNodeStage
{
public:
    using FileReNodeStage::FileReNodeStage;
};

using BinFileReNodeBase = ReNodeOf<_TBF_RN_List2Node, _TBF_RN_Node2Node, PairEdgeWriter::RULE_MATCH>;

class ThreadBinFileReNode : public BinFileReNodeBase
{
    Q_OBJECT
public:
    using BinFileReNodeBase::BinFileReNodeBase;
};
