#pragma once

// The search of the keypoint file mode: every image file below the targets gets a node with
// its keypoint histogram, and each node is joined by edges to the candidates of the data set's
// partition tree whose similarity reaches VIEW_SIM_VAL_LIMIT_EDGE.
//
//   1  _TSearch_TargetList2Target  target list -> targets (the common search stage)
//   2  _TOpenCVF_Target2DirInfo    the folder walk, dealt to N workers
//   3  _TOpenCVF_DirInfo2NewNode   features and nodes; an unreadable image gets none
//   4  _TOpenCVF_Node2NewEdge      the search loops and the ratings

#include "engine/ThreadFileSearch.h"

class ThreadOpenCVFile : public ThreadSearch
{
    Q_OBJECT
public:
    ThreadOpenCVFile(Data* data, QStringList targets, bool bUpdate);

protected:
    ThreadStage* newWalkStage(SearchPipe& pipe) override;
    ThreadStage* newWorkerStage(SearchPipe& pipe, int index) override;
    ThreadStage* newEdgeStage(SearchPipe& pipe) override;

private:
    static DealCounters counters;
};

class _TOpenCVF_Target2DirInfo : public FileWalkStage
{
public:
    using FileWalkStage::FileWalkStage;
};

class _TOpenCVF_DirInfo2NewNode : public FileWorkerStage
{
public:
    _TOpenCVF_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index);
};

class _TOpenCVF_Node2NewEdge : public SimilarityEdgeStage
{
public:
    using SimilarityEdgeStage::SimilarityEdgeStage;
};
