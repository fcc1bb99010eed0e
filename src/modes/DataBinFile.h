#pragma once

// The data set of the Bin file mode: one node (NodeBinFile) per file, and an edge between two
// files whose MD5 digests are equal. The edge text is "1:1" when the two file names are equal
// too and "1:0" when they differ.
//
// Nodes leave the data set only under the mode lock, and every operation that tests a node and
// then changes the graph or the index does both under one hold (Data's hold rule).

#include "data/NodeBinFile.h"
#include "modes/DataBinBase.h"

#include <QByteArray>
#include <QList>
#include <QString>

class DataBinFile : public DataBinBase
{
public:
    // The edge classes of the view setting VIEW_SIM_TYPE that this mode understands.
    enum BinEdgeClass
    {
        CLASS_11 = 6, // the "1:1" edges
        CLASS_10 = 7  // the "1:0" edges
    };

    // ---- Data's virtual operations ----
    // As DataBinBase::findNode, the node taken as a NodeBinFile.
    NodeBinFile* findNode(const QString& path, int side) override;
    // Files the node again under its current digest; a node that is no longer in the data set
    // is left unfiled. Takes the mode lock (its callers hold no lock).
    void reindexNode(Node* node) override;
    // A new node with a fresh id, level NODE_LEVEL_DEF and nothing else; not added.
    NodeBinFile* newNode() override;
    // Null when no file exists at the path; else a node with the file's digest, added on the
    // self side. A path the self side already holds gives the node that holds it.
    NodeBinFile* newNodeFromPath(const QString& path) override;
    // 1 when the digest of the whole file at the copy's path is the copy's digest, else 0;
    // -1 for a copy without a digest, which claims nothing.
    int sameContentsOnDisk(const Node* copy) override;
    bool checksContentsOnDisk() const override { return true; }
    // The edge of the pair when their digests are equal (or force is set): a new edge with
    // the match text, added to the side of the pair (Data::edgeSide); else null. A pair
    // without a side (two query nodes, or a node not in the data set) gets no edge. The text,
    // the side test and the filing happen in one hold, under the mode lock.
    Edge* newEdge(Node* a, Node* b, bool force) override;
    QList<Node*> candidateNodes(Node* node, int compType) override;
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
    // Files freshly loaded nodes in the digest index and the self side's path map, in
    // ascending order of their stored ids; stops early when bAbort is raised. Takes no mode
    // lock (a loader that holds it may call this).
    void indexLoadedNodes(const QMap<int, Node*>& loaded) override;
    void printDebug() override;

    // ---- the mode's own operations (side 1 self, 2 query) ----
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
    // The candidates of a node: the other nodes filed under its digest (returned in digest),
    // most recently filed first, cut to NE_MAX, then filtered by side (filterBySide).
    void findNeighbours(QByteArray& digest, Node* node, QList<Node*>& out, int compType);
    // After the node's digest changed: files it under the new digest, destroys the edges whose
    // nodes no longer share a digest, and lists in out the nodes whose pair rows must be
    // shown again (the former partners). A node that is no longer in the data set is left
    // unfiled and out stays empty.
    void reEdgeNode(Node* node, QList<Node*>& out) override;

protected:
    bool isModeNode(Node* node) const override;
    void indexAddedNodeNoLock(Node* node) override;
    // The "1:1" run into r[0] and the "1:0" run into r[1].
    void computeRanges(const IndexedList<Edge>& list, EdgeRange* r) override;
    // Class 6 ("1:1") and class 7 ("1:0").
    int rangeSlot(int edgeClass) const override;
    // The loose edge also leaves the side's edge list.
    void repairLooseEdgeNoLock(Edge* edge, int side) override;

private:
    // The smallest digest the node is filed under (mFN's first key for it); empty when none.
    QByteArray filedDigest(Node* node) const;
    // With Data's lock held: the match rule, and reEdgeNode's edge and path steps.
    QByteArray matchTextNoLock(Node* a, Node* b) const;
    void dropStaleEdgesNoLock(Node* node, const QByteArray& digest, QList<Node*>& out);
    void followPathNoLock(Node* node);
};
