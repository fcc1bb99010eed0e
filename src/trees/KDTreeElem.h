#pragma once

// The elements of the partition trees: inner nodes (split nodes and buckets) and leaves. Each
// tree has its own element classes; NodeT, the tree's inner-node class, keeps the three trees'
// elements apart as distinct types while they share this code.
//
// Invariant kept by every tree: an element stands in exactly its parent's children, once. So an
// element taken out of its old parent stands in no list, and setParent can append it to the new
// parent without looking for it there first.

#include <QList>
#include <QtGlobal>

enum KDTreeType
{
    KDTREE_TYPE_NON = 0,        // bare element (never in a built tree)
    KDTREE_TYPE_SPLIT = 1,      // inner node whose leaves were split into two child buckets
    KDTREE_TYPE_BUCKET = 2,     // bucket of leaves; every new node starts so
    KDTREE_TYPE_BUCKET_FIX = 3, // bucket whose split failed; never split again, still takes leaves
    KDTREE_TYPE_LEAF = 4
};

// A search "as of" this filing number sees every leaf.
constexpr quint64 KDTREE_ALL_LEAVES = ~quint64(0);

template <class NodeT> class KDTreeNodeOf;

template <class NodeT> class KDTreeElemOf
{
public:
    KDTreeElemOf* parent = nullptr; // non-owning; null for the root and a detached element
    int type = KDTREE_TYPE_NON;
    // The neighbour search's mark on a leaf (the pass that visited it last); only the search
    // reads or writes it, under the tree's lock.
    mutable quint32 searchMark = 0;
    // A leaf's number in the order the tree filed its leaves (1 for the first); 0 elsewhere.
    // A search "as of" a number sees only the leaves filed up to it.
    quint64 born = 0;

    // An element made with a parent that is a node goes to the end of the parent's children.
    explicit KDTreeElemOf(int type, KDTreeElemOf* parent = nullptr) : type(type) { attachTo(parent); }
    KDTreeElemOf(const KDTreeElemOf&) = delete;
    KDTreeElemOf& operator=(const KDTreeElemOf&) = delete;
    virtual ~KDTreeElemOf() = default;

    // Takes the element out of its parent's children (first occurrence), makes newParent its
    // parent and appends it to newParent's children when that is a node. A null parent leaves
    // the element detached. The caller holds the tree's lock.
    virtual void setParent(KDTreeElemOf* newParent)
    {
        if (auto* old = asNode(parent))
            old->children.removeOne(this);
        parent = nullptr;
        attachTo(newParent);
    }

    bool isBucket() const { return type == KDTREE_TYPE_BUCKET || type == KDTREE_TYPE_BUCKET_FIX; }

    // Every inner node is a KDTreeNodeOf (made as a bucket), every other element a leaf or bare.
    static KDTreeNodeOf<NodeT>* asNode(KDTreeElemOf* e)
    {
        return e && e->type != KDTREE_TYPE_LEAF && e->type != KDTREE_TYPE_NON ? static_cast<KDTreeNodeOf<NodeT>*>(e)
                                                                              : nullptr;
    }

private:
    void attachTo(KDTreeElemOf* newParent)
    {
        parent = newParent;
        if (auto* p = asNode(newParent))
            p->children.append(this);
    }
};

// An inner node: a bucket holds leaves only, a split node exactly two child nodes.
template <class NodeT> class KDTreeNodeOf : public KDTreeElemOf<NodeT>
{
public:
    using Elem = KDTreeElemOf<NodeT>;

    QList<Elem*> children; // owned, in order
    // The leaf number at which the node was made (0 for a first root) and at which it was
    // split (0: never, or before anything could look back at it), so that a search as of an
    // earlier number sees the node as it stood then: not at all, or as the bucket it was.
    quint64 madeAt = 0;
    quint64 splitAt = 0;
    // The leaves the node held when it was split, in their order, kept only while a held
    // search may still look back at it (see KDTreeBase::holdRegion); non-owning.
    QList<Elem*> leavesBeforeSplit;

    explicit KDTreeNodeOf(Elem* parent) : Elem(KDTREE_TYPE_BUCKET, parent) {}

    // Deletes the whole subtree. The walk is iterative (a skewed tree may be deep): each node's
    // children are taken out before it is deleted, so no destructor recurses.
    ~KDTreeNodeOf() override
    {
        QList<Elem*> pending;
        pending.swap(children);
        while (!pending.isEmpty()) {
            Elem* e = pending.takeFirst();
            e->parent = nullptr;
            if (auto* n = Elem::asNode(e)) {
                pending.append(n->children);
                n->children.clear();
            }
            delete e;
        }
    }
};
