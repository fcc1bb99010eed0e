#pragma once

// An edge joins two similar nodes of a data set. The record holds only its id, the mode's
// text for the pair and the user's level; which two nodes it joins is known only to the data
// set, which files the edge under both of them.

#include <QByteArray>
#include <QDataStream>
#include <QtGlobal>

class Edge
{
public:
    qint32 eid = 0;   // drawn from the data set's uniEID; loaders give every loaded edge a new id
    QByteArray key;   // the mode's text for the pair; its text up to the first "/" is the similarity
    quint8 level = 0; // the user's level; new edges get EDGE_LEVEL_DEF

    Edge() = default;
    Edge(int eid, const QByteArray& key, int level) : eid(eid), key(key), level(quint8(level)) {}

    // The record of data files of version 5_0 and older: qint32 eid, a QString whose text is
    // the key in the local 8-bit encoding, qint8 level.
    void readLegacy(QDataStream& s);

    // Memory estimate: memSizeOfBytes(key) + 5.
    qint64 memSize() const;
};

// qint32 eid, QByteArray key, qint8 level.
QDataStream& operator<<(QDataStream& s, const Edge& e);
QDataStream& operator>>(QDataStream& s, Edge& e);
