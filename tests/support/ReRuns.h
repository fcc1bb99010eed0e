#pragma once

// Running the re-edge and re-node pipelines in the engine tests the way a result frame does,
// and what their results are compared with.

#include "support/FileModeRuns.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

namespace ReRuns {

// Runs a re-edge to its end; a pair reported with sig_updateEdgeView loses its edge when it
// no longer matches (Data::isSimilar), as the result frame does it. False when it did not end
// or ended abnormally.
inline bool reEdgeAsFrame(ThreadPipeline* t, Data* data)
{
    QObject frame;
    QObject::connect(t, &ThreadPipeline::sig_updateEdgeView, &frame, [data](Node* a, Node* b) {
        QByteArray text;
        if (data->containsNodeLocked(a, 0) && data->containsNodeLocked(b, 0) && !data->isSimilar(a, b, text))
            data->removeEdge(a, b, 0);
    });
    return FileModeRuns::runInPlace(t) && t->bNormalEnd;
}

// Runs a re-node to its end; deleted receives the paths (below root) of the self-side nodes it
// reported with sig_deleteNode, sorted.
inline bool reNodeCollectingDeleted(ThreadPipeline* t, Data* data, const QString& root, QStringList& deleted)
{
    QObject receiver;
    QSet<Node*> gone;
    QObject::connect(t, &ThreadPipeline::sig_deleteNode, &receiver, [&gone](Node* n) { gone.insert(n); });
    QHash<Node*, QString> paths;
    for (Node* n : data->sNs)
        paths.insert(n, FileModeRuns::rel(root, n->path));
    if (!FileModeRuns::runInPlace(t))
        return false;
    deleted.clear();
    for (Node* n : gone)
        deleted << paths.value(n);
    deleted.sort();
    return true;
}

// Every pair of self nodes that the data set joins at the limit (Data::joinTextLocked), as
// FileModeRuns::edgesOf shows them.
inline QStringList pairsAtLimit(Data* data, double limit, const QString& root)
{
    QStringList out;
    const QList<Node*> nodes(data->sNs.begin(), data->sNs.end());
    for (int i = 0; i < nodes.size(); ++i) {
        for (int j = i + 1; j < nodes.size(); ++j) {
            bool joins = false;
            data->joinTextLocked(nodes[i], nodes[j], float(limit), &joins);
            if (!joins)
                continue;
            QString a = FileModeRuns::rel(root, nodes[i]->path), b = FileModeRuns::rel(root, nodes[j]->path);
            if (b < a)
                std::swap(a, b);
            out << a + "|" + b;
        }
    }
    out.sort();
    return out;
}

// Removes every self-side edge by hand.
inline void dropAllEdges(Data* data)
{
    for (Edge* e : data->edges(1)) {
        QList<Node*> ns;
        data->nodesOfEdge(e, ns, 1);
        data->removeEdge(ns[0], ns[1], 1);
    }
}

// A data set that takes one node of the first pair it rates out of the data set before rating
// it, as the GUI may do while the pair waits in the queue.
struct LeaveProbe
{
    bool armed = false; // set once the search has made the data set
    Node* gone = nullptr;
};

template <class D> class LeavingData : public D, public LeaveProbe
{
public:
    QByteArray joinTextLocked(Node* a, Node* b, float limit, bool* joins) override
    {
        if (armed && !gone) {
            gone = b;
            this->removeNode(b);
        }
        return D::joinTextLocked(a, b, limit, joins);
    }
};

} // namespace ReRuns
