#pragma once

// The search of the keypoint (OpenCV) group mode: every folder of images and every zip archive of
// images below the targets becomes a group (NodeOpenCVGroup) with the keypoint histograms of its sampled
// images (GRP_SIM_TYPE), on the side COMP_TYPE names, and each new or changed group is joined
// to the candidates whose group ratio r is not 0 by an edge keyed "r/m1/m2".
//
//   1  _TOpenCVG_TargetList2Target   target list -> targets (the common search stage)
//   2  _TOpenCVG_Target2DirInfo      the group walk, dealt to N workers
//   3  _TOpenCVG_DirInfo2NewNode     sampled features and group nodes
//   4  _TOpenCVG_Node2NewEdge        candidates rated by the group ratios
//
// The progress value counts the known groups and the groups the edge stage takes while they
// are still in the data set, so it may end below the maximum.

#include "engine/ThreadGroupSearch.h"

class ThreadOpenCVGroup : public ThreadSearch
{
    Q_OBJECT
public:
    ThreadOpenCVGroup(Data* data, QStringList targets, bool bUpdate);

protected:
    ThreadStage* newWalkStage(SearchPipe& pipe) override;
    ThreadStage* newWorkerStage(SearchPipe& pipe, int index) override;
    ThreadStage* newEdgeStage(SearchPipe& pipe) override;

private:
    static DealCounters counters;
};

class _TOpenCVG_Target2DirInfo : public GroupWalkStage
{
public:
    using GroupWalkStage::GroupWalkStage;
};

class _TOpenCVG_DirInfo2NewNode : public FeatureGroupWorkerStage
{
public:
    _TOpenCVG_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index);
};

class _TOpenCVG_Node2NewEdge : public FeatureGroupEdgeStage
{
public:
    using FeatureGroupEdgeStage::FeatureGroupEdgeStage;
};
