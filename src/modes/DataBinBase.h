#pragma once

// What the two MD5 data sets (DataBinFile, DataBinGroup) have in common: the digest index mFN
// with its reverse, the mode lock, the class ranges of the sorted edge lists, and the
// operations whose rule does not depend on the node type (finding a node or an edge, dropping
// an edge, the nodes of an edge, taking a node out, sorting, clearing, dropping the query
// side). Each data set adds its node type, its match rule and its edge classes.
//
// Locks: the mode lock (mutexMode) guards the digest index, the class ranges and the
// multi-step edits; it is always taken before Data's own lock, never after. An operation that
// holds it calls only the unlocked forms (matchText, sortEdges, the ...NoLock helpers).

#include "data/Data.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QMultiMap>
#include <QMutex>
#include <QString>

class DataBinBase : public Data
{
public:
    // A run of edges in a side's sorted edge list, end exclusive.
    struct EdgeRange
    {
        qint32 first = 0;
        qint32 end = 0;
    };
    // The most edge classes a data set of this kind has ranges for.
    static constexpr int RANGE_MAX = 5;

    // Digest -> node, for the nodes of both sides, the most recently filed first; a pair may
    // be filed more than once. Non-owning. Guarded by the mode lock.
    QMultiMap<QByteArray, Node*> mFN;
    // The class ranges of the self side ([0]) and of the query side ([1]), in the data set's
    // order of classes; valid right after sortEdges of that side. Guarded by the mode lock.
    EdgeRange ranges[2][RANGE_MAX];
    QMutex mutexMode;

    // Destroys every node and edge.
    ~DataBinBase() override;

    // Side 1 the self side, 2 the query side, 0 the query side when it knows the path and the
    // self side otherwise.
    Node* findNode(const QString& path, int side) override;
    // Takes the node out of the data set with all its edges (destroyed) and its index
    // entries; the node object is the caller's to destroy. A node that is no longer in the
    // data set is only dropped from the index, and never read.
    void removeNode(Node* node) override;
    bool isSimilar(Node* a, Node* b, QByteArray& text) override;
    void sortEdgesLocked(int side) override;
    // Sorts the side's edges by text, descending byte by byte, unless they are sorted already,
    // and computes the side's class ranges. Takes no mode lock.
    void sortEdges(int side) override;
    // Files a new node on a side (its path made absolute first): false, nothing else changed,
    // when the side holds the path already or the node is not of the data set's type.
    bool addNode(Node* node, int side) override;
    // The edge that joins the two nodes on their side (Data::pairSide), or null; for a == b
    // only an edge from the node to itself.
    Edge* findEdge(Node* a, Node* b) override;

    // ---- the mode's own operations (side 1 self, 2 query) ----
    // Destroys every node and edge and returns to the empty state.
    void clear();
    // Deletes the cache files first, then clear().
    void clearWithCache();
    // Drops the query side: its edges are destroyed, its nodes leave the index and the lists.
    // The nodes that were only on the query side are destroyed too.
    void deleteQueryInfo();
    // Destroys the edge between the two nodes (as findEdge finds it) unless its level is above
    // EDGE_LEVEL_DEF; found, tested and destroyed in one hold.
    bool dropEdge(Node* a, Node* b);
    // The two nodes under which an edge is filed on a side, in the map's key order. An edge
    // filed under any other number of nodes is taken out of the side's map (not destroyed;
    // repairLooseEdgeNoLock) and out stays empty.
    void edgeNodes(Edge* edge, QList<Node*>& out, int side);
    // Every node that shares an edge of the side with the node, each once; empty for a side
    // other than 1 and 2.
    virtual QList<Node*> linkedNodes(Node* node, int side);
    // The distinct digests of the index, ascending.
    QList<QByteArray> uniqueKeysFN();
    // Sorts the side and gives the run of a class: first 0 and end the side's edge count for a
    // class the data set does not know (rangeSlot), else the class's run. Any side but 1 and
    // 2 sets first to 0 and leaves end as the caller set it.
    void edgeRange(int edgeClass, int side, int& first, int& end);

protected:
    // Reverse of mFN: node -> the digests it is filed under, one entry per pair. Guarded by
    // the mode lock.
    QMultiHash<Node*, QByteArray> mNF;

    void fileFN(const QByteArray& digest, Node* node);
    void unfileFN(const QByteArray& digest, Node* node);
    void unfileFNAll(Node* node);

    // Whether the node is of the data set's node type.
    virtual bool isModeNode(Node* node) const = 0;
    // Files a node that has just been added on a side in the digest index; Data's lock and
    // the mode lock are held.
    virtual void indexAddedNodeNoLock(Node* node) = 0;
    // The ranges of the data set's classes in a sorted edge list, into r[0 .. RANGE_MAX - 1].
    virtual void computeRanges(const IndexedList<Edge>& list, EdgeRange* r) = 0;
    // The place in a side's ranges of an edge class, or -1 for a class the data set does not
    // know.
    virtual int rangeSlot(int edgeClass) const = 0;
    // What edgeNodes does with an edge that is not filed under exactly two nodes: takes it
    // out of the side's node-edge map. Data's lock and the mode lock are held.
    virtual void repairLooseEdgeNoLock(Edge* edge, int side);

    // removeNode with the mode lock held.
    void removeNodeNoLock(Node* node);
    // addNode with the mode lock held; the node that holds a refused path in held when given.
    bool addNodeNoLock(Node* node, int side, Node** held);
    // Offers a new node to the self side: the node when it was added, else (the node
    // destroyed) the node that holds its path already.
    Node* offerNewNode(Node* node);
    // Drops the candidates that the side rule leaves out: compType 1 keeps no query nodes;
    // otherwise a self node keeps query nodes and a query node keeps the others. Takes Data's
    // lock.
    void filterBySide(Node* node, QList<Node*>& out, int compType);
    void sortEdgesNoLock(int side);
    // The member dump under a title; withPathMaps adds the sizes of the two path maps.
    void printMembers(const QString& title, bool withPathMaps);
    void clearNoLock();
};
