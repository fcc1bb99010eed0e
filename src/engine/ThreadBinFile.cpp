#include "engine/ThreadBinFile.h"

#include <cstdio>

DealCounters ThreadBinFile::counters;

ThreadBinFile::ThreadBinFile(Data* data, QStringList targets, bool bUpdate)
    : ThreadSearch(data, targets, bUpdate, counters)
{
}

void ThreadBinFile::runStarts(int nThread)
{
    std::fprintf(stderr, "nThread=%d\n", nThread);
    std::fflush(stderr);
}

ThreadStage* ThreadBinFile::newWalkStage(SearchPipe& pipe)
{
    return new _TBF_Target2DirInfo(this, &pipe);
}

ThreadStage* ThreadBinFile::newWorkerStage(SearchPipe& pipe, int index)
{
    return new _TBF_DirInfo2NewNode(this, &pipe, index);
}

ThreadStage* ThreadBinFile::newEdgeStage(SearchPipe& pipe)
{
    return new _TBF_Node2NewEdge(this, &pipe);
}

_TBF_DirInfo2NewNode::_TBF_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index)
    : FileWorkerStage(search, pipe, index,
                      FileWorkerTexts{QStringLiteral("Failed new, new NodeBinFile()"),
                                      QStringLiteral("Failed etc, new NodeBinFile()"),
                                      QStringLiteral("Failed AuxFile::md5()")})
{
}

void _TBF_Node2NewEdge::handleNode(Node* n)
{
    Data* data = search->data;
    if (n && data->containsNodeLocked(n, 0)) {
        // a node whose digest changed is filed under the new one first, losing the edges to
        // its former copies; then the files of its digest are its candidates
        reEdge(n);
        QList<Node*> cands = data->candidateNodes(n, compType);
        dropVanished(cands);
        // a stop does not cut the node's search short: it takes effect at the next node
        for (Node* c : cands) {
            Node* a = nullptr;
            Node* b = nullptr;
            if (!data->containsNodeLocked(c, 0) || !firstRating(n, c, a, b))
                continue;
            const QByteArray text = data->matchTextLocked(a, b);
            if (!text.isEmpty() && !putEdge(a, b, text))
                break;
        }
    }
    co->stepProgress();
}
