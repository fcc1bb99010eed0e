#pragma once

// The data set of the Bin file mode: one node (NodeBinFile) per file, and an edge between two
// files whose MD5 digests are equal. The edge text is "1:1" when the two file names are equal
// too and "1:0" when they differ.
//
// Locks: the mode lock (mutexMode) guards the digest index, the class ranges and the
// multi-step edits; it is always taken before Data's own lock, never after. Operations that
// hold the mode lock call only the unlocked forms of this class (matchText, sortEdges and the
// private ...NoLock helpers). Nodes leave the data set only under the mode lock, and every
// operation that tests a node and then changes the graph or the index does both under one
// hold (Data's hold rule).

#include "data/Data.h"
#include "data/NodeBinFile.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QMultiMap>
#include <QMutex>
#include <QString>

class DataBinFile : public Data
{
public:
    // The edge classes of the view setting VIEW_SIM_TYPE that this mode understands.
    enum BinEdgeClass
    {
        CLASS_11 = 6, // the "1:1" edges
        CLASS_10 = 7  // the "1:0" edges
    };

    // A run of edges in a side's sorted edge list, end exclusive.
    struct EdgeRange
    {
        qint32 first = 0;
        qint32 end = 0;
    };

    // Digest -> node, for the nodes of both sides; a digest's nodes come most recently filed
    // first. Non-owning.
    QMultiMap<QByteArray, Node*> mFN;
    // The "1:1" and "1:0" runs of the self side's and the query side's sorted edge lists.
    EdgeRange rangeS11, rangeS10, rangeQ11, rangeQ10;
    QMutex mutexMode;

    DataBinFile();
    ~DataBinFile() override;

    // ---- Data's virtual operations ----
    // Side 1 the self side, 2 the query side, 0 the query side when it knows the path and the
    // self side otherwise.
    NodeBinFile* findNode(const QString& path, int side) override;
    // Takes the node out of the data set with all its edges (the edges are destroyed, the
    // node is not). Sets the modified flag. A node that is no longer in the data set is only
    // dropped from the digest index, and never read.
    void removeNode(Node* node) override;
    // Files the node again under its current digest; a node that is no longer in the data set
    // is left unfiled. Takes the mode lock (its callers hold no lock).
    void reindexNode(Node* node) override;
    // A new node with a fresh id, level NODE_LEVEL_DEF and nothing else; not added.
    NodeBinFile* newNode() override;
    // Null when no file exists at the path; else a node with the file's digest, added on the
    // self side. A path the self side already holds gives the node that holds it.
    NodeBinFile* newNodeFromPath(const QString& path) override;
    // The edge of the pair when their digests are equal (or force is set): a new edge with
    // the match text, added to the side of the pair (Data::edgeSide); else null. A pair
    // without a side (two query nodes, or a node not in the data set) gets no edge. The text,
    // the side test and the filing happen in one hold, under the mode lock.
    Edge* newEdge(Node* a, Node* b, bool force) override;
    QList<Node*> candidateNodes(Node* node, int compType) override;
    bool isSimilar(Node* a, Node* b, QByteArray& text) override;
    QByteArray matchTextLocked(Node* a, Node* b) override;
    // "1:1" for equal digests and equal file names (case-sensitive), "1:0" for equal digests
    // and different names, empty for different digests or when either node has no digest
    // (an unreadable file, or a node whose contents are in a cache block). Takes no mode lock;
    // reads both nodes in one hold of Data's lock.
    QByteArray matchText(Node* a, Node* b) override;
    // The nodes filed under a digest, each once.
    QList<Node*> nodesOfKey(const QByteArray& key) override;
    // The nodes of each digest, in ascending digest order, in one hold of the mode lock.
    QList<QList<Node*>> nodeBuckets() override;
    void sortEdgesLocked(int side) override;
    // Sorts the side's edges by text, descending ("1:1", then "1:0", then the rest) unless
    // they are sorted already, and computes the class ranges. Takes no mode lock.
    void sortEdges(int side) override;
    // Files freshly loaded nodes in the digest index and the self side's path map, in
    // ascending order of their stored ids; stops early when bAbort is raised. Takes no mode
    // lock (a loader that holds it may call this).
    void indexLoadedNodes(const QMap<int, Node*>& loaded) override;
    void printDebug() override;

    // ---- the mode's own operations (side 1 self, 2 query) ----
    // Files the node (made absolute) on a side; false when the side already holds its path
    // or the node is no NodeBinFile.
    bool addNode(Node* node, int side);
    // Destroys every node and edge and returns to the empty state.
    void clear();
    // Deletes the cache files first, then clear().
    void clearWithCache();
    // Drops the query side: its edges are destroyed, its nodes leave the index and the lists.
    // The nodes that were only on the query side are destroyed too.
    void deleteQueryInfo();
    // The edge that joins the two nodes on their side (Data::pairSide), or null; for a == b
    // only an edge from the node to itself.
    Edge* findEdge(Node* a, Node* b);
    // Destroys the edge between the two nodes (as findEdge finds it) unless its level is above
    // EDGE_LEVEL_DEF; found, tested and destroyed in one hold.
    bool dropEdge(Node* a, Node* b);
    // Moves the node's file into the dust box (dpath receives its final place there) and takes
    // the node out of the data set with its edges; the caller destroys the node. When the file
    // exists but cannot be moved, nothing changes and the result is false. A node whose file
    // is already gone is taken out and dpath is left as given. A node that is not in the data
    // set: false, and its file is not touched.
    bool moveNodeToDust(Node* node, QString& dpath);
    // Renames the node's file to fpathNew (made absolute, then made unique when taken; the
    // final path is written back) and follows it in the node, the path maps and the edge texts.
    // False, and nothing changed, when the file cannot be moved or the node is not in the
    // data set.
    bool renameNode(Node* node, QString& fpathNew);
    // The two nodes under which an edge is filed on a side. An edge filed under any other
    // number of nodes is taken out of the side (not destroyed) and out stays empty.
    void edgeNodes(Edge* edge, QList<Node*>& out, int side);
    // Every node that shares an edge of the side with the node, each once.
    QList<Node*> linkedNodes(Node* node, int side);
    // The distinct digests of the index, ascending.
    QList<QByteArray> uniqueKeysFN();
    // Sorts the side and gives the run of a class: first 0 and end the side's edge count, or
    // the "1:1" run for class 6 and the "1:0" run for class 7. Any side but 1 and 2 leaves end
    // as the caller set it.
    void edgeRange(int edgeClass, int side, int& first, int& end);
    // The candidates of a node: the other nodes filed under its digest (returned in digest),
    // most recently filed first, cut to NE_MAX, then filtered by side (compType 1: no query
    // nodes; otherwise a self node keeps query nodes and a query node keeps the rest).
    void findNeighbours(QByteArray& digest, Node* node, QList<Node*>& out, int compType);
    // After the node's digest changed: files it under the new digest, destroys the edges whose
    // nodes no longer share a digest, and lists in out the nodes whose pair rows must be
    // shown again (the former partners). A node that is no longer in the data set is left
    // unfiled and out stays empty.
    void reEdgeNode(Node* node, QList<Node*>& out);

private:
    // Reverse of mFN: node -> the digests it is filed under (guarded by the mode lock).
    QMultiHash<Node*, QByteArray> mNF;

    void fileFN(const QByteArray& digest, Node* node);
    void unfileFN(const QByteArray& digest, Node* node);
    void unfileFNAll(Node* node);
    // The smallest digest the node is filed under (mFN's first key for it); empty when none.
    QByteArray filedDigest(Node* node) const;
    // removeNode and moveNodeToDust without the mode lock (the caller holds it).
    void removeNodeNoLock(Node* node);
    // addNode with the mode lock held; a refused path's node in held when it is given.
    bool addNodeNoLock(Node* node, int side, NodeBinFile** held);
    // With Data's lock held: the match rule, the sort, and reEdgeNode's edge and path steps.
    QByteArray matchTextNoLock(Node* a, Node* b) const;
    void sortEdgesNoLock(int side);
    void dropStaleEdgesNoLock(Node* node, const QByteArray& digest, QList<Node*>& out);
    void followPathNoLock(Node* node);
    void clearNoLock();
    void computeRanges(const IndexedList<Edge>& list, EdgeRange& r11, EdgeRange& r10);
};

// The node transfer of the mode conversion: for a node of the source data set, the node that
// the destination makes from the same file (its newNodeFromPath), or null. A file node of any
// file mode is made from its path; a folder group of any group mode is made from the folder's
// path; a zip group and a node of any other data set give null.
Node* addTargetFromNode(Data* source, Data* destination, Node* sourceNode);
