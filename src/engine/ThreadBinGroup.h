#pragma once

// The search of the Bin group mode: every folder of images and every zip archive of images
// below the targets becomes a group with the MD5 digests of its sampled images (GRP_SIM_TYPE),
// always on the self side, and two groups that share a digest are joined by an edge whose key
// is the data set's match text ("1:1:1", "1:1:0", "1:0..P", "0:1..P", "0:0..P").
//
//   1  _TBG_TargetList2Target   target list -> targets (the common search stage)
//   2  _TBG_Target2DirInfo      the group walk, dealt to N workers
//   3  _TBG_DirInfo2NewNode     sampled digests and group nodes
//   4  _TBG_Node2NewEdge        the groups sharing a digest, rated by their match text
//
// The progress value counts every item the edge stage takes, the workers' end items too.

#include "engine/ThreadGroupSearch.h"

class ThreadBinGroup : public ThreadSearch
{
    Q_OBJECT
public:
    ThreadBinGroup(Data* data, QStringList targets, bool bUpdate);

protected:
    ThreadStage* newWalkStage(SearchPipe& pipe) override;
    ThreadStage* newWorkerStage(SearchPipe& pipe, int index) override;
    ThreadStage* newEdgeStage(SearchPipe& pipe) override;

private:
    static DealCounters counters;
};

class _TBG_Target2DirInfo : public GroupWalkStage
{
public:
    using GroupWalkStage::GroupWalkStage;
};

class _TBG_DirInfo2NewNode : public GroupWorkerStage
{
public:
    _TBG_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index);

protected:
    // The data set's sample (Data::newGroupNode) and comparison (Data::sameGroupSample).
    Node* newGroup(const GroupInput& in) override;
    bool sameGroup(const Node* stored, const Node* fresh) override;
    int workSide() const override { return 1; }
};

class _TBG_Node2NewEdge : public GroupEdgeStage
{
public:
    _TBG_Node2NewEdge(ThreadSearch* search, SearchPipe* pipe);

protected:
    bool rate(Node* a, Node* b, QByteArray& text) override;
};
