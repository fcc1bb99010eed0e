#pragma once

// What the AvgHash file and OpenCV file modes share: one node per image file carrying a feature
// (an average hash, a keypoint histogram), a partition tree over the features that proposes
// candidate partners, an edge between two files whose similarity reaches VIEW_SIM_VAL_LIMIT_EDGE
// with the similarity as its text (SIM_VAL_FORMAT), and the view limits in the mode header.
//
// Locks, always taken in this order: the own lock (mutexIndex), the tree's lock, Data's base
// lock (mutex). mutexIndex guards the tree's contents against the node lists (a node has leaves
// only while it is in the data set), the path maps (written under mutexIndex and mutex together,
// so either lock suffices to read them) and every multi-step edit: a look-up and the change it
// leads to happen in one hold. Every removal of a node or an edge takes mutexIndex, so an
// operation that holds it never files an edge under a node that has left. The node and edge
// lists are changed under mutex. Nothing calls the tree while it holds mutex (the tree reads the
// nodes through Data::getNode). The unlocked forms (simText, similarity, sortEdges,
// findEdgeNoLock) are for callers that hold mutexIndex, among them the tree's search.
//
// An empty feature (an unreadable image) gets no leaf in the tree and never makes an edge, not
// even a forced one: its similarity to anything is 0.

#include "data/Data.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "trees/KDTreeElem.h"

#include <QDataStream>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

class DataFeatureFile : public Data
{
public:
    QMutex mutexIndex; // the own lock; see the header comment

    // ---- Data's virtual operations ----
    // Side 1 self, 2 query, 0 the query side when it holds the path and the self side
    // otherwise; null for another side or a node of another type.
    Node* findNode(const QString& path, int side) override;
    // Takes the node out (its leaves, its edges of both sides destroyed, its path keys, its
    // list); the node object is not destroyed. Sets bModified.
    void removeNode(Node* node) override;
    // The node's leaves follow its current feature: inserted when it has none, moved when the
    // feature changed. Takes no own lock.
    void reindexNode(Node* node) override;
    // A new node with a fresh id, level NODE_LEVEL_DEF, no path and no feature; not added.
    Node* newNode() override;
    // Null when no file exists at the path; else a node with the file's feature (empty for an
    // unreadable image) added on the self side. A path the self side holds already gives the
    // node that holds it.
    Node* newNodeFromPath(const QString& path) override;
    // The edge of the pair when its similarity reaches the edge limit, or whatever it is when
    // forced (also with an empty feature, as "0.00"): filed on the side of the pair
    // (Data::pairSide). Null for a pair without a side or of nodes of another mode, and unless
    // forced for a pair with an empty feature or below the limit. One hold of the own lock.
    Edge* newEdge(Node* a, Node* b, bool force) override;
    QList<Node*> candidateNodes(Node* node, int compType) override;
    // findCandidates.
    QList<Node*> allCandidateNodes(Node* node, int compType) override;
    // text := the pair's similarity text; true when it reaches the edge limit (equal counts).
    bool isSimilar(Node* a, Node* b, QByteArray& text) override;
    QByteArray simTextLocked(Node* a, Node* b, float* value) override;
    // The similarity of the two features, above 1 cut to 1, never NaN, as text in
    // SIM_VAL_FORMAT (and through value). Empty text and 0 for nodes of another type. No lock.
    QByteArray simText(Node* a, Node* b, float* value) override;
    float similarityLocked(Node* a, Node* b) override;
    float similarity(Node* a, Node* b) override;
    // similarity with no lock, for callers that know that no thread changes the data set.
    float similarityFrozen(Node* a, Node* b) override;
    // Two copies with fresh features still pair when their similarity reaches the edge limit.
    bool copiesStillPair(Node* a, Node* b, const QByteArray& key) override;
    int edgeCount(int side) override;
    void sortEdgesLocked(int side) override;
    // Sorts the side's edges by key, descending byte order, unless they are sorted already.
    // Takes no own lock.
    void sortEdges(int side) override;
    // Indexes freshly loaded nodes (the loader filled sNs): a leaf each and the self path map,
    // in ascending stored id; tests bAbort before every 16th. Takes no own lock.
    void indexLoadedNodes(const QMap<int, Node*>& loaded) override;
    void printDebug() override;

    // ---- the mode's own operations (side 1 self, 2 query) ----
    // Files a node (its path made absolute) on side 1 or 2 with a leaf in the tree; false, and
    // nothing changed, for another side, a node of another type or a path the side holds.
    bool addNode(Node* node, int side) override;
    // Destroys every node and edge and empties the tree; imode, bOnMemory and the extractor
    // stay. With B_CACHE_MEM the data set's cache files go too.
    void clear();
    void clearWithCache();
    // Drops the query side: its edges are destroyed; the nodes only on the query side leave
    // the tree and are destroyed.
    void deleteQueryInfo();
    // Moves the node's file into the dust box (dustPath receives its final place there) and
    // takes the node out; the caller destroys it. When the file exists but cannot be moved,
    // nothing changes and the result is false. A node whose file is gone is taken out and
    // dustPath stays as given.
    bool moveNodeToDust(Node* node, QString& dustPath);
    // Renames the node's file to newPath (made absolute, then unique; the final path is
    // written back) and follows it in the node, the path maps and the edge texts. False, and
    // nothing changed, when the file cannot be moved.
    bool renameNode(Node* node, QString& newPath);
    // The candidate partners of a node: compType 1 the tree's proposals, compType 2 for a self
    // node the query nodes named by QUERY_PATH_LIST, otherwise the tree's proposals for a query
    // node; then filtered by side (compType 1: no query nodes; otherwise a self node keeps
    // query nodes and a query node the others).
    void findCandidates(Node* node, QList<Node*>& out, int compType);
    // findCandidates with the tree's proposals cut to NE_MAX when that is above 0.
    void findNeighbours(Node* node, QList<Node*>& out, int compType);
    // findCandidates with the tree's leaves filed after asOf unseen.
    QList<Node*> candidatesAsOfLocked(Node* node, int compType, quint64 asOf);
    // The same with no lock, for callers that know that no thread changes the data set
    // meanwhile; false, out empty, where it needs the locks (the query list of compType 2,
    // a tree that cannot search so).
    bool candidatesFrozenOf(Node* node, int compType, quint64 asOf, const SearchSettings& settings, QList<Node*>& out);
    // simText with no lock, under the same condition.
    QByteArray simTextFrozenOf(Node* a, Node* b, float* value);
    // After the node's feature may have changed: its leaves follow the feature, the edges to
    // the nodes near its new place join the edges to re-check, and every re-checked edge whose
    // similarity fell below the edge limit is destroyed; out lists those partners once each.
    // Surviving edges keep their keys. A path change is followed in the node's path map.
    void reEdgeNode(Node* node, QList<Node*>& out) override;
    // The two nodes of an edge of the side, in filing order. A node that has left the self path
    // map is taken out of the data set, and an edge not filed under exactly two nodes is taken
    // out of its side (not destroyed): out is then empty.
    void edgeNodes(Edge* edge, QList<Node*>& out, int side);
    // The distinct nodes joined to the node by an edge of the side, the node excluded.
    QList<Node*> edgesOfNode(Node* node, int side);
    // The distinct edges filed under any of the nodes on side 1 or 2.
    QList<Edge*> edgeListOfNodes(const QList<Node*>& nodes, int side);
    // The number of leading edges of the sorted side whose key is not below the value's text.
    int edgeIndexBySim(float value, int side);
    Edge* findEdge(Node* a, Node* b) override;
    // The edge filed under both nodes on the pair's side (Data::pairSide), or null. Takes the
    // base lock only.
    Edge* findEdgeNoLock(Node* a, Node* b);
    // Destroys the edge between the two nodes unless its level is above EDGE_LEVEL_DEF; one
    // hold of the own lock for the look-up and the removal.
    bool dropEdge(Node* a, Node* b);
    // The recomputed feature (a group's file names too) and path of fresh written into the
    // stored node, which becomes dirty; its leaves follow the new feature and its path keys the new path.
    void updateNodeFeature(Node* stored, Node* fresh) override;
    int countBuckets() { return treeBuckets(); }

protected:
    // ---- what each mode supplies ----
    virtual bool isModeNode(const Node* node) const = 0;
    // A new node of the mode with nid, path and level; with a file, the feature is computed
    // from it.
    virtual Node* makeNode(int nid, const QString& path, int level, bool fromFile) = 0;
    // A copy of the node through Data::getNode (the base lock inside).
    virtual std::unique_ptr<Node> copyOf(Node* node) = 0;
    virtual bool featureEmptyOf(const Node* copy) const = 0;
    // The similarity of the stored features of two nodes of the mode, each read under Data's
    // base lock as Data::getNode gives it (a node without a path has none); false when either
    // is empty. No node is copied: the ranking of the tree's candidates rates many pairs.
    // With frozen the features are read without the lock (no thread changes them meanwhile).
    virtual bool storedSimOf(Node* a, Node* b, float& value, bool frozen) = 0;
    virtual void treeInsert(Node* node) = 0;
    virtual bool treeHas(Node* node) = 0;
    virtual void treeRemove(Node* node) = 0;
    // True when the node's leaves changed or do not stand where its feature leads.
    virtual bool treeUpdate(Node* node) = 0;
    // The tree's search; leaves filed after asOf are not seen.
    virtual void treeSearch(Node* node, QList<Node*>& out, quint64 asOf = KDTREE_ALL_LEAVES) = 0;
    // The same with no lock (see candidatesFrozenOf); false when the tree cannot.
    virtual bool treeSearchFrozen(Node*, QList<Node*>&, quint64, const SearchSettings&) { return false; }
    virtual void treeClear() = 0;
    virtual int treeBuckets() = 0;
    virtual const char* className() const = 0;

    // The view limits of the mode header.
    struct ViewLimits
    {
        bool withHigh = true;
        double high = 0.0, low = 0.0, edge = 0.0;
    };
    // VIEW_SIM_VAL_LIMIT_HIGH (withHigh only), _LOW and _EDGE as doubles.
    static void writeViewLimits(QDataStream& s, bool withHigh);
    // Reads the limits; false, with the cause logged, when the stream failed or a limit is not
    // a number from 0 to 1.
    static bool readViewLimits(QDataStream& s, bool withHigh, ViewLimits& out);
    // Sets the settings and this mode entry's element (imode) of their _LIST settings; a list
    // shorter than imode + 1 is first padded with the _DEF value, a negative imode leaves the
    // lists alone.
    void applyViewLimits(const ViewLimits& v);

    // The mode headers of the AvgHash modes (qint32 nbit, then the limits) and of the OpenCV
    // modes (the extractor's two parameter lists, then the limits), HIGH only withHigh. A
    // reader that refuses a header logs its cause and changes no setting; the extractor is
    // made when there is none. A nbit that is not acceptable refuses the header; parameter
    // lists the extractor does not accept (a detector this build lacks) keep the extractor
    // as it is while the limits still apply.
    void readModeHeader(QDataStream& s, bool withHigh, ImgFeatureAvgHash*& extractor);
    void readModeHeader(QDataStream& s, bool withHigh, ImgFeatureOpenCV*& extractor);
    // The extractor's parameters (a default extractor's when there is none), then the three
    // limits.
    template <class ExtractorT> static void writeModeHeader(QDataStream& s, const ExtractorT* extractor)
    {
        if (extractor)
            extractor->writePara(s);
        else
            ExtractorT().writePara(s);
        writeViewLimits(s, true);
    }

    // Whether the re-check of reEdgeNode keeps the edge of the pair: the file modes keep it
    // while the similarity reaches the edge limit. The own lock is held.
    virtual bool pairHolds(Node* node, Node* other);
    // Whether edgeNodes takes out a node that has left the self path map (the file modes do).
    virtual bool edgeNodesDropsLeftNodes() const { return true; }

    // The own lock is held by the callers of these.
    bool addNodeNoLock(Node* node, int side);
    void removeNodeNoLock(Node* node);
    void clearNoLock();

private:
    // Rates a pair: text and value as simText; rated false when a node is of another type or a
    // feature is empty.
    QByteArray rate(Node* a, Node* b, float* value, bool* rated, bool frozen = false);
    // The value alone, as rate gives it (the tree's ranking rates many pairs and needs no text).
    float rateValue(Node* a, Node* b, bool* rated, bool frozen = false);
    void gatherCandidates(Node* node, QList<Node*>& out, int compType, bool cut, quint64 asOf = KDTREE_ALL_LEAVES);
    // The side filter of the candidates (see findCandidates) for a node on the self (inS) or
    // query (inQ) side. The base lock is held, or nothing changes the data set.
    void dropBySideNoLock(QList<Node*>& out, int compType, bool inS, bool inQ) const;
    // Takes an edge out of its side (both filings, the list, the sorted flag) and destroys it.
    // The base lock is held.
    void destroyEdgeNoLock(Edge* e, int side);
    // The edges of the side to re-check after a tree update: the node's own, then the edges to
    // the nodes found near it, each once. The base lock is held.
    QList<Edge*> edgesToRecheckNoLock(Node* node, int side, const QList<Node*>& near) const;
    void recheckSide(Node* node, const Node* copy, int side, const QList<Node*>& near, QList<Node*>& out);
};

// What a mode's data set over a node type, a tree type and an extractor type holds besides its
// base (DataFeatureFile, or the group base): the tree, built with a bucket size of 10 and the
// arguments the mode passes, and the extractor, which the data set owns.
template <class Base, class NodeT, class TreeT, class ExtractorT> class DataIndexOf : public Base
{
public:
    TreeT kdTree; // the leaves of the nodes of either side that have a feature

    template <class... TreeArgs> explicit DataIndexOf(TreeArgs&&... args) : kdTree(10, std::forward<TreeArgs>(args)...)
    {
    }
    ~DataIndexOf() override
    {
        QMutexLocker lock(&this->mutexIndex);
        this->clearNoLock();
        lock.unlock();
        delete imgFeature;
    }

    NodeT* findNode(const QString& path, int side) override { return static_cast<NodeT*>(Base::findNode(path, side)); }
    // The mode header of a "7_0" data file, of a "6_0" one (without VIEW_SIM_VAL_LIMIT_HIGH),
    // and the header written; see readModeHeader and writeModeHeader.
    void readHeader(QDataStream& s) override { this->readModeHeader(s, true, imgFeature); }
    void readHeader6(QDataStream& s) override { this->readModeHeader(s, false, imgFeature); }
    void writeHeader(QDataStream& s) override { Base::writeModeHeader(s, imgFeature); }
    ExtractorT* getImgFeature() const { return imgFeature; }
    // The data set owns the extractor from now on (a previous one is destroyed).
    void setImgFeature(ExtractorT* feature)
    {
        if (feature != imgFeature)
            delete imgFeature;
        imgFeature = feature;
    }
    QList<typename TreeT::Elem*> bucketList() { return kdTree.bucketList(); }
    QList<Node*> bucketNodes(typename TreeT::Elem* element) { return kdTree.bucketNodes(element); }
    // Each bucket's nodes, every list a snapshot taken under the tree's lock (a bucket split
    // meanwhile gives an empty list).
    QList<QList<Node*>> nodeBuckets() override
    {
        QList<QList<Node*>> out;
        for (auto* element : kdTree.bucketList())
            out.append(kdTree.bucketNodes(element));
        return out;
    }

protected:
    ExtractorT* imgFeature = nullptr;

    bool isModeNode(const Node* node) const override { return node && typeid(*node) == typeid(NodeT); }
    std::unique_ptr<Node> copyOf(Node* node) override
    {
        auto copy = std::make_unique<NodeT>();
        this->getNode(node, copy.get());
        return copy;
    }
    bool treeHas(Node* node) override { return kdTree.containsData(node); }
    void treeRemove(Node* node) override { kdTree.remove(node); }
    void treeSearch(Node* node, QList<Node*>& out, quint64 asOf) override { kdTree.search(node, out, this, asOf); }
    bool treeSearchFrozen(Node* node, QList<Node*>& out, quint64 asOf, const Data::SearchSettings& settings) override
    {
        static thread_local QVector<const typename TreeT::Elem*> queue;
        return kdTree.searchFrozen(node, out, this, asOf, settings, queue);
    }
    void treeClear() override { kdTree.clear(); }
    int treeBuckets() override { return kdTree.countBuckets(); }
};

// The shared body of the file modes over their node, tree and extractor types.
template <class NodeT, class TreeT, class ExtractorT>
class DataFileOf : public DataIndexOf<DataFeatureFile, NodeT, TreeT, ExtractorT>
{
    using Base = DataIndexOf<DataFeatureFile, NodeT, TreeT, ExtractorT>;

public:
    using Base::Base;

    // The node's feature computed from its file with the data set's extractor. No lock.
    void computeFeature(Node* node) override
    {
        if (!this->isModeNode(node))
            return;
        // taken before the image is read: a change made meanwhile shows at the next check
        node->stamp = NodeStamp::ofFile(node->path);
        ExtractorT::getFeature(node->path, this->imgFeature, &static_cast<NodeT*>(node)->feature);
    }

protected:
    Node* makeNode(int nid, const QString& path, int level, bool fromFile) override
    {
        decltype(NodeT::feature) f;
        NodeStamp stamp;
        if (fromFile) {
            stamp = NodeStamp::ofFile(path);
            ExtractorT::getFeature(path, this->imgFeature, &f);
        }
        auto* node = new NodeT(nid, path, f, level);
        node->stamp = stamp;
        return node;
    }
    bool featureEmptyOf(const Node* copy) const override { return static_cast<const NodeT*>(copy)->feature.isEmpty(); }
    bool storedSimOf(Node* a, Node* b, float& value, bool frozen) override
    {
        const auto* na = static_cast<const NodeT*>(a);
        const auto* nb = static_cast<const NodeT*>(b);
        if (frozen) {
            if (na->path.isEmpty() || nb->path.isEmpty() || na->feature.isEmpty() || nb->feature.isEmpty())
                return false;
            value = simOf(na->feature, nb->feature);
            return true;
        }
        // the features share their data with the stored ones: taking them is cheap, and the
        // rating runs without the lock
        decltype(NodeT::feature) fa, fb;
        {
            QMutexLocker ld(&this->mutex);
            if (!na->path.isEmpty())
                fa = na->feature;
            if (!nb->path.isEmpty())
                fb = nb->feature;
        }
        if (fa.isEmpty() || fb.isEmpty())
            return false;
        value = simOf(fa, fb);
        return true;
    }

private:
    // simVal of two features of the node type's own, without its type test where the type
    // has a direct rating
    template <class F> static float simOf(const F& a, const F& b)
    {
        if constexpr (std::is_same_v<F, FeatureAvgHash>)
            return a.hashSim(b);
        else
            return a.simVal(&b);
    }
};
