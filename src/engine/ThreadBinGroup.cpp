/*
 * Runs the MD5 group search on the common ThreadSearch pipeline and supplies its own rules: how a
 * group is sampled, when a stored group counts as unchanged and when two groups get an edge.
 * Sampling and comparison are both left to the data set.
 */
#include "engine/ThreadBinGroup.h"

DealCounters ThreadBinGroup::counters;

ThreadBinGroup::ThreadBinGroup(Data* data, QStringList targets, bool bUpdate)
    : ThreadSearch(data, targets, bUpdate, counters)
{
}

ThreadStage* ThreadBinGroup::newWalkStage(SearchPipe& pipe)
{
    return new _TBG_Target2DirInfo(this, &pipe);
}

ThreadStage* ThreadBinGroup::newWorkerStage(SearchPipe& pipe, int index)
{
    return new _TBG_DirInfo2NewNode(this, &pipe, index);
}

ThreadStage* ThreadBinGroup::newEdgeStage(SearchPipe& pipe)
{
    return new _TBG_Node2NewEdge(this, &pipe);
}

_TBG_DirInfo2NewNode::_TBG_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index)
    : GroupWorkerStage(search, pipe, index,
                       GroupWorkerTexts{QStringLiteral("Failed new, new NodeBinGroup()"),
                                        QStringLiteral("Failed etc, new NodeBinGroup()"),
                                        QStringLiteral("Failed AuxFile::md5()"), false})
{
}

// Samples under grpSimType, the type sameGroup() also passes, so a fresh group is compared under
// the type it was sampled with.
Node* _TBG_DirInfo2NewNode::newGroup(const GroupInput& in)
{
    return search->data->newGroupNode(in.path, in.names, in.files, in.entries, grpSimType);
}

bool _TBG_DirInfo2NewNode::sameGroup(const Node* stored, const Node* fresh)
{
    return search->data->sameGroupSample(stored, fresh, grpSimType);
}

_TBG_Node2NewEdge::_TBG_Node2NewEdge(ThreadSearch* search, SearchPipe* pipe) : GroupEdgeStage(search, pipe, true) {}

// Hands the match text back through text, and its being empty is the refusal: "1:1:1" gives true,
// an empty text gives false.
bool _TBG_Node2NewEdge::rate(Node* a, Node* b, QByteArray& text)
{
    text = search->data->matchTextLocked(a, b);
    return !text.isEmpty();
}
