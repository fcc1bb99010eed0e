/*
 * Plugs the average-hash file search into the common ThreadSearch pipeline: each factory method
 * returns a new stage bound to this search and to the one pipe the stages share.
 */
#include "engine/ThreadAvgHashFile.h"

// Static, so the counters belong to the class and outlast a single search object.
DealCounters ThreadAvgHashFile::counters;

ThreadAvgHashFile::ThreadAvgHashFile(Data* data, QStringList targets, bool bUpdate)
    : ThreadSearch(data, targets, bUpdate, counters)
{
}

ThreadStage* ThreadAvgHashFile::newWalkStage(SearchPipe& pipe)
{
    return new _TAvgHashF_Target2DirInfo(this, &pipe);
}

ThreadStage* ThreadAvgHashFile::newWorkerStage(SearchPipe& pipe, int index)
{
    return new _TAvgHashF_DirInfo2NewNode(this, &pipe, index);
}

ThreadStage* ThreadAvgHashFile::newEdgeStage(SearchPipe& pipe)
{
    return new _TAvgHashF_Node2NewEdge(this, &pipe);
}

// The three texts fill FileWorkerTexts by position, so their order must follow its fields.
_TAvgHashF_DirInfo2NewNode::_TAvgHashF_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index)
    : FileWorkerStage(search, pipe, index,
                      FileWorkerTexts{QStringLiteral("Failed new, new NodeAvgHashFile()"),
                                      QStringLiteral("Failed etc, new NodeAvgHashFile()"),
                                      QStringLiteral("Failed ImgFeatureAvgHash::getFeature()")})
{
}
