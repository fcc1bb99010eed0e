/*
 * Plugs the average-hash group search into the common ThreadSearch pipeline: the walk, worker and
 * edge stages made here share one pipe, and each holds this search, so the search and the pipe
 * must outlive them.
 */
#include "engine/ThreadAvgHashGroup.h"

DealCounters ThreadAvgHashGroup::counters;

ThreadAvgHashGroup::ThreadAvgHashGroup(Data* data, QStringList targets, bool bUpdate)
    : ThreadSearch(data, targets, bUpdate, counters)
{
}

ThreadStage* ThreadAvgHashGroup::newWalkStage(SearchPipe& pipe)
{
    return new _TAvgHashG_Target2DirInfo(this, &pipe);
}

ThreadStage* ThreadAvgHashGroup::newWorkerStage(SearchPipe& pipe, int index)
{
    return new _TAvgHashG_DirInfo2NewNode(this, &pipe, index);
}

ThreadStage* ThreadAvgHashGroup::newEdgeStage(SearchPipe& pipe)
{
    return new _TAvgHashG_Node2NewEdge(this, &pipe);
}

// The texts are matched by position. The closing flag is true here, while the MD5 group worker
// passes false.
_TAvgHashG_DirInfo2NewNode::_TAvgHashG_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index)
    : FeatureGroupWorkerStage(search, pipe, index,
                              GroupWorkerTexts{QStringLiteral("Failed new, new NodeAvgHashGroup()"),
                                               QStringLiteral("Failed etc, new NodeAvgHashGroup()"),
                                               QStringLiteral("Failed ImgFeatureAvgHash::getFeature()"), true})
{
}
