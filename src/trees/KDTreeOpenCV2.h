#pragma once

// The index of the OpenCV group mode: one leaf per indexed keypoint histogram of a folder or
// zip archive, so a group node owns several leaves. It splits as the keypoint tree does, on the
// bin where the histograms of a bucket vary most and the threshold that best separates them,
// but each leaf keeps its own copy of its histogram (as the hash tree keeps its hash): no
// insertion, split, update or test reads a node through a data set; only the search calls back
// into the data set it is given.
//
// Built by its data set with a bucket size of 10 and a selector for the data set's node types:
//     KDTreeOpenCV2 kdTree{10, KDTreeOpenCV2::selectorFor<NodeOpenCVFile, NodeOpenCVDir, NodeOpenCVGroup>(this)};
//
// An empty histogram (an unreadable image, an image without keypoints) gets no leaf. Search,
// removal, the owner test, the single-histogram operations, the update and the bucket snapshots
// are those of KDTreeFeatureBase.h (with its lock order).

#include "features/FeatureOpenCV.h"
#include "trees/KDTreeFeatureBase.h"

class KDTreeOpenCV2Node;
using KDTreeOpenCV2Elem = KDTreeElemOf<KDTreeOpenCV2Node>;

// A split node or a bucket. Of a split node's two children the first (the low node, bLow true)
// takes the values below the threshold, the second the others.
class KDTreeOpenCV2Node : public KDTreeNodeOf<KDTreeOpenCV2Node>
{
public:
    int splitKey = -1;      // the bin a split node compares
    float threshold = 0.0f; // the split value of that bin
    bool bLow = true;

    explicit KDTreeOpenCV2Node(KDTreeOpenCV2Elem* parent) : KDTreeNodeOf(parent) {}
};

class KDTreeOpenCV2Leaf : public KDTreeOpenCV2Elem
{
public:
    FeatureOpenCV feature; // the leaf's own copy (the bin map is shared with the node's)
    Node* owner;           // non-owning

    KDTreeOpenCV2Leaf(const FeatureOpenCV& feature, Node* owner)
        : KDTreeOpenCV2Elem(KDTREE_TYPE_LEAF), feature(feature), owner(owner)
    {
    }
    const FeatureOpenCV& storedFeature() const { return feature; }
    Node* ownerNode() const { return owner; }
    void prefetchFeature() const {}
};

class KDTreeOpenCV2 : public KDTreeFeatureBase<KDTreeOpenCV2, KDTreeOpenCV2Node, KDTreeOpenCV2Leaf, FeatureOpenCV>
{
public:
    explicit KDTreeOpenCV2(int nLeaf, Selector select = Selector());

private:
    friend class KDTreeFeatureBase<KDTreeOpenCV2, KDTreeOpenCV2Node, KDTreeOpenCV2Leaf, FeatureOpenCV>;

    // From the root, at each split node the low child for a value below the threshold and the
    // other child for the rest, down to the first bucket.
    KDTreeOpenCV2Node* bucketFor(const FeatureOpenCV& f) const;
    // Splits a bucket of more than nLeaf leaves on the bin of largest variance over the
    // leaves' stored histograms; a bucket that cannot split (no bin varies, no threshold
    // separates) becomes fixed instead. True when it split.
    bool split(KDTreeOpenCV2Node* bucket);
};
