/*
 * Plugs the keypoint file stages into the common search: the constructor hands targets and
 * counters to the base class, and three factory overrides build the walk, worker and edge stages,
 * each on the pipe it is given.
 */
#include "engine/ThreadOpenCVFile.h"

// One object for the class, not one per search; the group mode has its own.
DealCounters ThreadOpenCVFile::counters;

ThreadOpenCVFile::ThreadOpenCVFile(Data* data, QStringList targets, bool bUpdate)
    : ThreadSearch(data, targets, bUpdate, counters)
{
}

ThreadStage* ThreadOpenCVFile::newWalkStage(SearchPipe& pipe)
{
    return new _TOpenCVF_Target2DirInfo(this, &pipe);
}

ThreadStage* ThreadOpenCVFile::newWorkerStage(SearchPipe& pipe, int index)
{
    return new _TOpenCVF_DirInfo2NewNode(this, &pipe, index);
}

ThreadStage* ThreadOpenCVFile::newEdgeStage(SearchPipe& pipe)
{
    return new _TOpenCVF_Node2NewEdge(this, &pipe);
}

_TOpenCVF_DirInfo2NewNode::_TOpenCVF_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index)
    : FileWorkerStage(search, pipe, index,
                      FileWorkerTexts{QStringLiteral("Failed new, new NodeOpenCVFile()"),
                                      QStringLiteral("Failed etc, new NodeOpenCVFile()"),
                                      QStringLiteral("Failed ImgFeatureOpenCV::getFeature()")})
{
}
