#pragma once

// One file of a delete that moves many files into the dust box as one undo step: where it
// was, where it lies in the dust box, and the edges of its node. The frame writes back what it
// really did, entry by entry, so that a batch stopped part way, or one file that could not
// move, leaves every entry telling where its file is.

#include "data/KeptEdge.h"
#include "data/NodeStamp.h"

#include <QString>
#include <QVector>

#include <memory>

class Node;

struct NodeDelete
{
    QString path;        // the file; an undo writes back the path it really came back to
    QString dustPath;    // where it lies in the dust box; empty until it was moved there
    KeptEdges edges;     // the node's edges as the move into the dust box found them
    int side = 1;        // of the node: 1 self, 2 query
    bool inDust = false; // the file is at dustPath and has no node
    // The node as it left, with its feature, and the file's stamp in the dust box right after
    // the move, while it still held what the feature was computed from. An undo that finds
    // the file at that stamp takes the feature over instead of reading the file again; none:
    // the feature is computed again.
    struct Left
    {
        std::shared_ptr<const Node> node;
        NodeStamp dustStamp;
    };
    std::shared_ptr<const Left> left;
};

using NodeDeleteList = QVector<NodeDelete>;
