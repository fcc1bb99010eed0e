#include "engine/ThreadBinGroup.h"

#include "data/GroupSource.h"
#include "data/GrpSim.h"
#include "data/NodeBinGroup.h"

#include <QVector>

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

Node* _TBG_DirInfo2NewNode::newGroup(const GroupInput& in)
{
    QList<QByteArray> md5;
    if (in.bDir)
        GrpSim::md5FromFiles(in.files, md5, grpSimType);
    else
        md5 = GroupSource::zipSampleDigests(in.entries, grpSimType);
    if (md5.isEmpty())
        return nullptr;
    return new NodeBinGroup(0, in.path, in.names, md5, 0);
}

bool _TBG_DirInfo2NewNode::sameGroup(const Node* stored, const Node* fresh)
{
    const auto* s = static_cast<const NodeBinGroup*>(stored);
    const auto* f = static_cast<const NodeBinGroup*>(fresh);
    if (s->names != f->names)
        return false;
    const int images = GroupSource::imageNames(s->names).size();
    if (s->md5.size() != images || images == f->md5.size())
        return s->md5 == f->md5;
    // a complete list: position i belongs to the i-th image, which the sample picks alike
    const QList<int> picked = GrpSim::selectIndices(QVector<bool>(images, true).toList(), grpSimType);
    if (picked.size() != f->md5.size())
        return false;
    for (int k = 0; k < picked.size(); ++k) {
        if (s->md5.at(picked.at(k)) != f->md5.at(k))
            return false;
    }
    return true;
}

_TBG_Node2NewEdge::_TBG_Node2NewEdge(ThreadSearch* search, SearchPipe* pipe) : GroupEdgeStage(search, pipe, true) {}

bool _TBG_Node2NewEdge::rate(Node* a, Node* b, QByteArray& text)
{
    text = search->data->matchTextLocked(a, b);
    return !text.isEmpty();
}
