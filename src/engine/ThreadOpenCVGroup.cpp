/*
 * Plugs the keypoint group stages into the common search: the base class gets the targets and
 * counters, and the three factory overrides build the walk, worker and edge stages on the pipe
 * they are given.
 */
#include "engine/ThreadOpenCVGroup.h"

// Static, so it outlives a single search and is separate from the counters of the file mode.
DealCounters ThreadOpenCVGroup::counters;

ThreadOpenCVGroup::ThreadOpenCVGroup(Data* data, QStringList targets, bool bUpdate)
    : ThreadSearch(data, targets, bUpdate, counters)
{
}

ThreadStage* ThreadOpenCVGroup::newWalkStage(SearchPipe& pipe)
{
    return new _TOpenCVG_Target2DirInfo(this, &pipe);
}

ThreadStage* ThreadOpenCVGroup::newWorkerStage(SearchPipe& pipe, int index)
{
    return new _TOpenCVG_DirInfo2NewNode(this, &pipe, index);
}

ThreadStage* ThreadOpenCVGroup::newEdgeStage(SearchPipe& pipe)
{
    return new _TOpenCVG_Node2NewEdge(this, &pipe);
}

_TOpenCVG_DirInfo2NewNode::_TOpenCVG_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index)
    : FeatureGroupWorkerStage(search, pipe, index,
                              GroupWorkerTexts{QStringLiteral("Failed new, new NodeOpenCVGroup()"),
                                               QStringLiteral("Failed etc, new NodeOpenCVGroup()"),
                                               QStringLiteral("Failed ImgFeatureOpenCV::getFeature()"), true})
{
}
