#pragma once

// The search of the AvgHash group mode: every folder of images and every zip archive of
// images below the targets becomes a group (NodeAvgHashGroup) with the average hashs of its sampled
// images (GRP_SIM_TYPE), on the side COMP_TYPE names, and each new or changed group is joined
// to the candidates whose group ratio r is not 0 by an edge keyed "r/m1/m2".
//
//   1  _TAvgHashG_TargetList2Target   target list -> targets (the common search stage)
//   2  _TAvgHashG_Target2DirInfo      the group walk, dealt to N workers
//   3  _TAvgHashG_DirInfo2NewNode     sampled features and group nodes
//   4  _TAvgHashG_Node2NewEdge        candidates rated by the group ratios
//
// The progress value counts the known groups and the groups the edge stage takes while they
// are still in the data set, so it may end below the maximum.

#include "engine/ThreadGroupSearch.h"

class ThreadAvgHashGroup : public ThreadSearch
{
    Q_OBJECT
public:
    ThreadAvgHashGroup(Data* data, QStringList targets, bool bUpdate);

protected:
    ThreadStage* newWalkStage(SearchPipe& pipe) override;
    ThreadStage* newWorkerStage(SearchPipe& pipe, int index) override;
    ThreadStage* newEdgeStage(SearchPipe& pipe) override;

private:
    static DealCounters counters;
};

class _TAvgHashG_Target2DirInfo : public GroupWalkStage
{
public:
    using GroupWalkStage::GroupWalkStage;
};

class _TAvgHashG_DirInfo2NewNode : public FeatureGroupWorkerStage
{
public:
    _TAvgHashG_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index);
};

class _TAvgHashG_Node2NewEdge : public FeatureGroupEdgeStage
{
public:
    using FeatureGroupEdgeStage::FeatureGroupEdgeStage;
};
