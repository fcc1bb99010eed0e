#pragma once

// A partition tree whose leaves keep their own copy of a feature (F) beside their owner node:
// the average-hash tree, and the group keypoint tree. On top of the shared tree it has the
// single-feature operations (insertion, test, removal) and the update of a node.
//
// Derived supplies, for callers holding the lock: `NodeT* bucketFor(const F&)`, the descent,
// and `bool split(NodeT* bucket)`. LeafT is constructible from (const F&, Node* owner) and
// answers storedFeature() and ownerNode().
//
// An empty feature (an unreadable image) is never put into the tree.
//
// Which features a node has is known only to the node types above this layer: the tree asks a
// Selector, which its owner passes at construction (selectorFor builds the usual one from the
// owner's node types). Without a selector the tree cannot tell a node's current features:
// updateNode then inserts nothing and re-checks only the stored copies.

#include "core/IniMng.h"
#include "trees/KDTreeBase.h"

#include <QList>
#include <QMutexLocker>

#include <functional>
#include <utility>

template <class Derived, class NodeT, class LeafT, class F> class KDTreeFeatureBase : public KDTreeBase<NodeT, LeafT>
{
    using Base = KDTreeBase<NodeT, LeafT>;

public:
    // The features a node holds now: `index` the ones that represent it in the tree (a group's
    // sampled selection), `all` every feature it has (a group's whole list, which the group
    // rating may also index). Empty features in either list are ignored.
    struct NodeFeatures
    {
        QList<F> index;
        QList<F> all;
    };
    // Fills out for a node, given the group sampling type (GRP_SIM_TYPE).
    using Selector = std::function<void(Node* node, int grpSimType, NodeFeatures& out)>;

    KDTreeFeatureBase(int nLeaf, Selector select) : Base(nLeaf), select(std::move(select)) {}

    // Adds one leaf with a copy of the feature; at most one split follows, of the bucket the
    // leaf went into. An owner may hold any number of leaves, also with equal features.
    void insert(const F* feature, Node* owner)
    {
        if (!feature)
            return;
        QMutexLocker lock(&this->mutex);
        insertNoLock(*feature, owner);
    }
    // insert of each feature in list order, one lock per feature.
    void insertList(const QList<F*>& features, Node* owner)
    {
        for (const F* f : features)
            insert(f, owner);
    }
    void insertValue(F feature, Node* owner) { insert(&feature, owner); }

    // Whether one of the owner's leaves holds an equal feature.
    bool contains(const F* feature, Node* owner)
    {
        QMutexLocker lock(&this->mutex);
        return feature && findLeafNoLock(*feature, owner);
    }

    // Removes the owner's newest leaf whose feature equals the given one; the others stay.
    void removeFeature(const F* feature, Node* owner)
    {
        QMutexLocker lock(&this->mutex);
        if (!feature)
            return;
        if (LeafT* leaf = findLeafNoLock(*feature, owner))
            this->removeLeafNoLock(leaf);
    }

    // A node without leaves is inserted with the features that represent it (true). Otherwise
    // the leaves follow the node's current features: leaves whose feature the node no longer
    // has are removed and representing features that no leaf holds are inserted, so that a
    // changed image finds its new partners; then every leaf is re-checked against the bucket
    // its stored feature leads to (moved there when that bucket is fixed). True when anything
    // changed or a leaf does not stand where its feature leads. A node whose current features
    // are all empty (a placeholder whose contents are in a cache block) keeps its leaves.
    bool updateNode(Node* node)
    {
        if (!node)
            return false;
        NodeFeatures now;
        const bool known = currentFeatures(node, now);
        QMutexLocker lock(&this->mutex);
        QList<LeafT*> leaves = this->mNodeLeaf.values(node);
        if (leaves.isEmpty()) {
            lock.unlock();
            for (const F& f : now.index)
                insert(&f, node);
            return true;
        }
        bool changed = false;
        if (known && refileNoLock(node, leaves, now)) {
            changed = true;
            leaves = this->mNodeLeaf.values(node);
        }
        for (LeafT* leaf : leaves) {
            NodeT* bucket = derived()->bucketFor(leaf->storedFeature());
            if (leaf->parent == bucket)
                continue;
            if (bucket->type == KDTREE_TYPE_BUCKET_FIX)
                leaf->setParent(bucket);
            changed = true;
        }
        return changed;
    }

    // The selector for a tree whose owners are nodes of exactly FileNode (one feature,
    // `feature`) or of one of GroupNodes (a list `features`); both kinds pick their
    // representing features with selectFeatureList. Nodes of other types have none. With a
    // data set the nodes are read through copies taken under Data's base lock.
    template <class FileNode, class... GroupNodes> static Selector selectorFor(Data* data = nullptr)
    {
        return [data](Node* node, int grpSimType, NodeFeatures& out) {
            if (Base::template isExactly<FileNode>(node)) {
                FileNode copy = Base::template copyOf<FileNode>(node, data);
                out.all.append(copy.feature);
                appendSelection(copy, grpSimType, out.index);
                return;
            }
            (void)(readGroup<GroupNodes>(node, data, grpSimType, out) || ...);
        };
    }

protected:
    void insertNoLock(const F& feature, Node* owner)
    {
        if (feature.isEmpty() || !owner)
            return;
        auto* leaf = new LeafT(feature, owner);
        NodeT* bucket = derived()->bucketFor(feature);
        this->addLeafNoLock(leaf, bucket);
        // a held search may still look at the bucket as it stands now (a shared copy: the
        // split's moves detach the bucket's own list)
        const QList<typename Base::Elem*> before =
            this->keepsHistory() ? bucket->children : QList<typename Base::Elem*>();
        if (derived()->split(bucket))
            this->noteSplitNoLock(bucket, leaf->born, before);
    }

private:
    Selector select;
    Derived* derived() { return static_cast<Derived*>(this); }

    LeafT* findLeafNoLock(const F& feature, Node* owner) const
    {
        for (LeafT* leaf : this->mNodeLeaf.values(owner)) {
            if (leaf->storedFeature() == feature)
                return leaf;
        }
        return nullptr;
    }

    bool currentFeatures(Node* node, NodeFeatures& now) const
    {
        if (!select)
            return false;
        select(node, IniMng::getInt(IniKey::GRP_SIM_TYPE), now);
        auto empty = [](const F& f) { return f.isEmpty(); };
        now.index.erase(std::remove_if(now.index.begin(), now.index.end(), empty), now.index.end());
        now.all.erase(std::remove_if(now.all.begin(), now.all.end(), empty), now.all.end());
        return !now.all.isEmpty();
    }

    // Removes the leaves whose feature the node no longer has, then inserts each representing
    // feature that has no leaf of its own (a feature selected twice wants two leaves). True
    // when it changed anything.
    bool refileNoLock(Node* node, const QList<LeafT*>& leaves, const NodeFeatures& now)
    {
        bool changed = false;
        QList<LeafT*> unmatched;
        for (LeafT* leaf : leaves) {
            if (now.all.contains(leaf->storedFeature())) {
                unmatched.append(leaf);
            } else {
                this->removeLeafNoLock(leaf);
                changed = true;
            }
        }
        for (const F& f : now.index) {
            auto it = std::find_if(unmatched.begin(), unmatched.end(),
                                   [&f](const LeafT* leaf) { return leaf->storedFeature() == f; });
            if (it != unmatched.end()) {
                unmatched.erase(it);
            } else {
                insertNoLock(f, node);
                changed = true;
            }
        }
        return changed;
    }

    template <class T> static void appendSelection(T& copy, int grpSimType, QList<F>& out)
    {
        QList<F*> picked;
        copy.selectFeatureList(grpSimType, picked);
        for (const F* f : picked)
            out.append(*f);
    }

    template <class T> static bool readGroup(Node* node, Data* data, int grpSimType, NodeFeatures& out)
    {
        if (!Base::template isExactly<T>(node))
            return false;
        T copy = Base::template copyOf<T>(node, data);
        out.all = copy.features;
        appendSelection(copy, grpSimType, out.index);
        return true;
    }
};
