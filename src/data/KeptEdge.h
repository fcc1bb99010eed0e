#pragma once

// One edge of a node as it stood when the node left its data set: enough to file the same
// edge again once the node is made anew (node pointers do not outlive a delete, paths do).

#include <QByteArray>
#include <QList>
#include <QString>

struct KeptEdge
{
    QString partnerPath;   // the other node of the edge, found again by its path
    int partnerSide = 0;   // the side the partner lay on (Data::SIDE_SELF or SIDE_QUERY)
    bool nodeFirst = true; // whether the node was the edge's first end (a of a, b)
    int side = 0;          // the side the edge was filed on
    QByteArray key;        // the edge's key text
    int level = 0;         // the edge's level
};

using KeptEdges = QList<KeptEdge>;
