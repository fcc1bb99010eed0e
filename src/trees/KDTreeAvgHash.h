#pragma once

// The index of the AvgHash file and group modes: copies of the nodes' average hashes, grouped
// into small buckets by a two-pivot split, proposing for a node the nodes whose hashes lie near
// its own. A file node owns one leaf, a group node one per indexed hash. The tree only proposes
// candidates; the data set rates them and makes the edges.
//
// Built by its data set with a bucket size of 10 and a selector for the data set's node types:
//     KDTreeAvgHash kdTree{10, KDTreeAvgHash::selectorFor<NodeAvgHashFile, NodeAvgHashGroup>(this)};
//
// Every operation takes the tree's lock (see KDTreeBase.h for the lock order).

#include "features/FeatureAvgHash.h"
#include "trees/KDTreeFeatureBase.h"

class KDTreeAvgHashNode;
using KDTreeAvgHashElem = KDTreeElemOf<KDTreeAvgHashNode>;

// A split node or a bucket. A split node's two children are the node made from pivot A, then
// the one made from pivot B.
class KDTreeAvgHashNode : public KDTreeNodeOf<KDTreeAvgHashNode>
{
public:
    FeatureAvgHash pivot; // empty until the split that creates the node sets it
    // A split node keeps its two children and, when both pivots have eight bytes (the usual
    // 8 x 8 bits), their bits: the descent then reads this node only.
    KDTreeAvgHashNode* pair[2] = {nullptr, nullptr};
    quint64 pairBits[2] = {0, 0};
    bool pairIs64 = false;

    explicit KDTreeAvgHashNode(KDTreeAvgHashElem* parent) : KDTreeNodeOf(parent) {}
    // After the split that made them: the children A and B with their pivots set.
    void keepPair(KDTreeAvgHashNode* a, KDTreeAvgHashNode* b);
};

class KDTreeAvgHashLeaf : public KDTreeAvgHashElem
{
public:
    FeatureAvgHash hash; // the leaf's own copy (the bytes are shared with the node's hash)
    Node* owner;         // non-owning

    KDTreeAvgHashLeaf(const FeatureAvgHash& hash, Node* owner)
        : KDTreeAvgHashElem(KDTREE_TYPE_LEAF), hash(hash), owner(owner)
    {
    }
    const FeatureAvgHash& storedFeature() const { return hash; }
    Node* ownerNode() const { return owner; }
    // Starts loading the hash's bytes (the owner's, which the rating reads) without waiting.
    void prefetchFeature() const { __builtin_prefetch(const_cast<QByteArray&>(hash.hashBytes).data_ptr()); }
};

class KDTreeAvgHash : public KDTreeFeatureBase<KDTreeAvgHash, KDTreeAvgHashNode, KDTreeAvgHashLeaf, FeatureAvgHash>
{
public:
    explicit KDTreeAvgHash(int nLeaf, Selector select = Selector());

private:
    friend class KDTreeFeatureBase<KDTreeAvgHash, KDTreeAvgHashNode, KDTreeAvgHashLeaf, FeatureAvgHash>;

    // From the root, at each split node the child whose pivot is most similar to the hash (the
    // first child on a tie), down to the first bucket.
    KDTreeAvgHashNode* bucketFor(const FeatureAvgHash& hash) const;
    // Splits a bucket of more than nLeaf leaves around two pivots; a bucket whose hashes are
    // all equal becomes fixed instead. True when it split.
    bool split(KDTreeAvgHashNode* bucket);
};
