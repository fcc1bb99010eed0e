#pragma once

// The index of the OpenCV file mode: one leaf per data node, inner nodes that split on one
// histogram bin and a threshold, chosen where the keypoint histograms of a bucket vary most.
// Leaves hold the node only: whenever the tree needs a histogram it reads the node through the
// data set it is given (Data::getNode, under Data's base lock), so the tree costs little memory
// however large the histograms are. A node whose histogram is empty (an unreadable image) gets
// no leaf.
//
// The node types are known only above this layer, so the tree's owner passes the reader of a
// node's histogram at construction:
//     KDTreeOpenCV kdTree{10, KDTreeOpenCV::readerFor<NodeOpenCVFile, NodeOpenCVDir, NodeOpenCVGroup>()};
// Without a reader every histogram counts as empty and nothing is indexed.
//
// Search, removal, the owner test and the bucket operations are those of every partition tree
// (KDTreeBase.h, with its lock order).

#include "features/FeatureOpenCV.h"
#include "trees/KDTreeBase.h"

#include <QVector>

#include <functional>

class KDTreeOpenCVNode;
using KDTreeOpenCVElem = KDTreeElemOf<KDTreeOpenCVNode>;

// A split node or a bucket. Of a split node's two children the first (the low node, bLow true)
// takes the values below the threshold, the second the others.
class KDTreeOpenCVNode : public KDTreeNodeOf<KDTreeOpenCVNode>
{
public:
    int splitKey = -1;      // the bin a split node compares
    float threshold = 0.0f; // the split value of that bin
    bool bLow = true;

    explicit KDTreeOpenCVNode(KDTreeOpenCVElem* parent) : KDTreeNodeOf(parent) {}
};

class KDTreeOpenCVLeaf : public KDTreeOpenCVElem
{
public:
    Node* node; // the data node the leaf stands for, non-owning

    explicit KDTreeOpenCVLeaf(Node* node) : KDTreeOpenCVElem(KDTREE_TYPE_LEAF), node(node) {}
    Node* ownerNode() const { return node; }
    void prefetchFeature() const {}
};

class KDTreeOpenCV : public KDTreeBase<KDTreeOpenCVNode, KDTreeOpenCVLeaf>
{
public:
    // The current histogram of a stored node, read through the data set.
    using HistogramReader = std::function<FeatureOpenCV(Node* node, Data* data)>;

    explicit KDTreeOpenCV(int nLeaf, HistogramReader read = HistogramReader());

    // Adds one leaf for the node (a second call adds a second leaf), unless its histogram is
    // empty; at most one split follows, of the bucket the leaf went into.
    void insert(Node* node, Data* data);

    // A node without a leaf is inserted (true). Otherwise each leaf is checked against the
    // bucket the node's current histogram leads to: a leaf that stands elsewhere (the image
    // changed) moves there, and that bucket may split; the result is then true. A node whose
    // histogram reads empty (a placeholder whose contents are in a cache block) keeps its leaf.
    bool updateNode(Node* node, Data* data);

    // The reader for nodes of exactly FileNode (the histogram `feature`) or of one of
    // GroupNodes (the first of `features`, empty when there is none); nodes of other types give
    // an empty histogram.
    template <class FileNode, class... GroupNodes> static HistogramReader readerFor()
    {
        return [](Node* node, Data* data) {
            if (isExactly<FileNode>(node))
                return copyOf<FileNode>(node, data).feature;
            FeatureOpenCV first;
            (void)(firstOfGroup<GroupNodes>(node, data, first) || ...);
            return first;
        };
    }

    // ---- the variance split, shared with the group keypoint tree ----

    // The weight of a bin, 0 when the histogram lacks it.
    static float binValue(const FeatureOpenCV& f, int bin) { return f.bins.value(bin, 0.0f); }

    struct SplitChoice
    {
        int splitKey = -1;      // the bin of largest variance, -1 when no bin varies
        float threshold = 0.0f; // the best threshold at that bin
        bool ok = false;        // false: the bucket cannot split and becomes fixed
    };
    // The bin whose weights vary most over the histograms (the lowest bin among equals; every
    // histogram counts in the variance, a missing bin as 0) and the threshold at that bin that
    // best separates the values: the midpoint between two sorted neighbours that maximises
    // (m - j) * j * (mean left - mean right)^2, the smaller on a tie. With emptyGivesValue
    // false the empty histograms give no value to the threshold search.
    static SplitChoice chooseSplit(const QVector<FeatureOpenCV>& hists, bool emptyGivesValue);

    // The child of a split node a histogram descends to: below the threshold the low child,
    // else (also when equal, or not comparable) the other.
    template <class N> static N* childFor(const N* split, const FeatureOpenCV& f)
    {
        N* first = static_cast<N*>(split->children.at(0));
        N* second = static_cast<N*>(split->children.at(1));
        if (binValue(f, split->splitKey) < split->threshold)
            return first->bLow ? first : second;
        return first->bLow ? second : first;
    }

private:
    HistogramReader read;

    template <class T> static bool firstOfGroup(Node* node, Data* data, FeatureOpenCV& out)
    {
        if (!isExactly<T>(node))
            return false;
        out = copyOf<T>(node, data).features.value(0);
        return true;
    }

    FeatureOpenCV histogramOf(Node* node, Data* data) const;
    KDTreeOpenCVNode* bucketFor(const FeatureOpenCV& f) const;
    bool split(KDTreeOpenCVNode* bucket, Data* data);
};
