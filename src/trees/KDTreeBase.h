#pragma once

// What the partition trees share: the root, the bucket size, the map from an owner node to its
// leaves, the lock, clearing, the owner test, removal, the three-pass neighbour search with its
// budget and cut, and the bucket count, bucket list and bucket-node list. The trees add their
// own insertion, descent, split and update on top.
//
// NodeT is the tree's inner-node class (a KDTreeNodeOf<NodeT>, constructible from its parent),
// LeafT its leaf class (a KDTreeElemOf<NodeT> of type KDTREE_TYPE_LEAF with ownerNode()).
//
// Locking: `mutex` (not recursive) guards every field; every public operation takes it for its
// whole run. The search calls back into the data set it is given while holding it:
// Data::containsNode (no lock), Data::passLevelFilter (Data's base lock) and the unlocked
// Data::similarity. So the order is always: the data set's own lock, the tree's lock, Data's
// base lock; no caller may hold Data's base lock when it calls the tree.

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Node.h"
#include "trees/KDTreeElem.h"

#include <QList>
#include <QMultiHash>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

template <class NodeT, class LeafT> class KDTreeBase
{
public:
    using Elem = KDTreeElemOf<NodeT>;

    // Fields. Read them directly only while no other thread uses the tree.
    NodeT* root = nullptr;               // owned; one bucket in an empty tree
    int nLeaf = 10;                      // the most leaves a bucket holds before an insertion splits it
    QMultiHash<Node*, LeafT*> mNodeLeaf; // owner -> its leaves, newest first; non-owning

    // nLeaf from the argument, then clear (which applies KDTREE_NLEAF when that is above 0).
    explicit KDTreeBase(int nLeaf) : nLeaf(nLeaf) { clear(); }
    KDTreeBase(const KDTreeBase&) = delete;
    KDTreeBase& operator=(const KDTreeBase&) = delete;
    ~KDTreeBase() { delete root; }

    // Deletes every element, makes a new empty root bucket, forgets every owner, and takes the
    // bucket size from KDTREE_NLEAF when that setting is above 0.
    void clear()
    {
        QMutexLocker lock(&mutex);
        delete root;
        liveNodes.clear();
        mNodeLeaf.clear();
        root = newNodeNoLock(nullptr);
        const int n = IniMng::getInt(IniKey::KDTREE_NLEAF);
        if (n > 0)
            nLeaf = n;
    }

    // Whether the owner has at least one leaf.
    bool containsData(Node* owner)
    {
        QMutexLocker lock(&mutex);
        return mNodeLeaf.contains(owner);
    }

    // Removes every leaf of the owner. Buckets stay, also when they become empty.
    void remove(Node* owner)
    {
        QMutexLocker lock(&mutex);
        const QList<LeafT*> leaves = mNodeLeaf.values(owner);
        for (LeafT* leaf : leaves)
            removeLeafNoLock(leaf);
    }

    // out := the candidate partners of the node: owners of leaves near the node's own leaves
    // that the data set still holds (either side) and whose pair with the node its view filters
    // show, each once, the node itself never. Searches the node's bucket, then the subtree one
    // and two levels higher, and stops early, ranked by similarity, once it has more than its
    // budget of candidates (NE_MAX, grown by NE_MAX whenever the last candidate is more than
    // 0.5 similar); the result then holds budget + 1 entries, best first (of two equally
    // similar entries the later found first). With NE_MAX <= 0 all three levels are searched
    // and the result is in the order found.
    void search(Node* node, QList<Node*>& out, Data* data)
    {
        QMutexLocker lock(&mutex);
        searchNeighbors(node, out, data);
    }

    // The number of buckets (types 2 and 3).
    int countBuckets()
    {
        QMutexLocker lock(&mutex);
        int n = 0;
        forEachBucketNoLock([&n](NodeT*) { ++n; });
        return n;
    }

    // Every bucket, breadth first from the root, a split node's children in child order. A
    // snapshot taken under the lock: the elements stay valid until the next clear, but a bucket
    // may have been split by the time the caller looks at it (bucketNodes then gives nothing).
    QList<Elem*> bucketList()
    {
        QMutexLocker lock(&mutex);
        QList<Elem*> out;
        forEachBucketNoLock([&out](NodeT* b) { out.append(b); });
        return out;
    }

    // For a bucket of this tree the owners of its leaves in child order, an owner once per leaf
    // it has there; for any other element (a split node, a leaf, an element the tree no longer
    // holds) an empty list. A snapshot taken under the lock.
    QList<Node*> bucketNodes(Elem* element)
    {
        QMutexLocker lock(&mutex);
        QList<Node*> out;
        if (!liveNodes.contains(element)) {
            // A leaf, or a pointer from before a clear: never dereferenced.
            if (element)
                AuxLog::warning(QStringLiteral("KDTree: bucketNodes of an element that is not a node of the tree"));
            return out;
        }
        if (!element->isBucket())
            return out;
        const auto* bucket = static_cast<const NodeT*>(element);
        out.reserve(bucket->children.size());
        for (Elem* child : bucket->children)
            out.append(static_cast<const LeafT*>(child)->ownerNode());
        return out;
    }

protected:
    // The tree's lock; see the header comment.
    mutable QMutex mutex;
    // Every inner node the tree holds, so that bucketNodes never follows a pointer it handed
    // out before a clear.
    QSet<const Elem*> liveNodes;

    NodeT* newNodeNoLock(Elem* parent)
    {
        auto* n = new NodeT(parent);
        liveNodes.insert(n);
        return n;
    }

    // Files a new leaf under its owner (newest first) and hangs it into the bucket.
    void addLeafNoLock(LeafT* leaf, NodeT* bucket)
    {
        mNodeLeaf.insert(leaf->ownerNode(), leaf);
        leaf->setParent(bucket);
    }

    // Drops the leaf from the owner map and from its bucket, and deletes it.
    void removeLeafNoLock(LeafT* leaf)
    {
        mNodeLeaf.remove(leaf->ownerNode(), leaf);
        leaf->setParent(nullptr);
        delete leaf;
    }

    // The bucket a descent ends in: from the root, step(splitNode) picks the child at every
    // split node, until the first bucket.
    template <typename Step> NodeT* descendNoLock(Step step) const
    {
        NodeT* e = root;
        while (e->type == KDTREE_TYPE_SPLIT)
            e = step(e);
        return e;
    }

    // A copy of a stored node of the exact type T: through the data set (under Data's base
    // lock, consistent with a worker's Data::setNode) when one is given, else straight from the
    // node. For the feature readers the trees' owners build for their node types.
    template <class T> static T copyOf(Node* node, Data* data)
    {
        if (data) {
            T copy;
            data->getNode(node, &copy);
            return copy;
        }
        return T(*static_cast<const T*>(node));
    }
    template <class T> static bool isExactly(const Node* node) { return node && typeid(*node) == typeid(T); }

private:
    using LeafPair = QPair<quintptr, quintptr>; // an unordered pair of leaves, lower address first

    template <typename F> void forEachBucketNoLock(F f) const
    {
        QVector<NodeT*> queue{root};
        for (int head = 0; head < queue.size(); ++head) {
            NodeT* e = queue.at(head);
            if (e->type == KDTREE_TYPE_SPLIT) {
                for (Elem* c : e->children)
                    queue.append(static_cast<NodeT*>(c));
            } else if (e->isBucket()) {
                f(e);
            }
        }
    }

    static float similarityOf(Data* data, Node* a, Node* b)
    {
        const float s = data->similarity(a, b);
        // A similarity is never NaN; should a data set give one, it must not break the ranking.
        return std::isnan(s) ? 0.0f : s;
    }

    void searchNeighbors(Node* node, QList<Node*>& out, Data* data)
    {
        out.clear();
        if (!node || !data) {
            if (!data)
                AuxLog::warning(QStringLiteral("KDTree: search without a data set"));
            return;
        }
        QSet<LeafPair> seen;
        QSet<Node*> inOut; // the "not yet in out" test
        QList<Node*> found;
        const quint32 base = nextSearchMarks();
        int budget = IniMng::getInt(IniKey::NE_MAX);
        for (int pass = 1; pass <= 3; ++pass) {
            searchPass(node, found, pass, seen, base);
            for (Node* c : found) {
                if (inOut.contains(c) || !data->containsNode(c, 0) || data->passLevelFilter(node, c))
                    continue;
                out.append(c);
                inOut.insert(c);
            }
            if (!out.isEmpty() && similarityOf(data, node, out.last()) > 0.5f)
                budget += IniMng::getInt(IniKey::NE_MAX);
            if (budget > 0 && out.size() > budget) {
                keepBest(node, out, budget + 1, data);
                return;
            }
        }
    }

    // Reorders out by descending similarity to the node, the later entry first among equals,
    // and keeps the first `keep` entries.
    static void keepBest(Node* node, QList<Node*>& out, int keep, Data* data)
    {
        QVector<QPair<float, int>> rated;
        rated.reserve(out.size());
        for (int i = 0; i < out.size(); ++i)
            rated.append(qMakePair(similarityOf(data, node, out.at(i)), i));
        keep = qMin(keep, rated.size());
        std::partial_sort(rated.begin(), rated.begin() + keep, rated.end(),
                          [](const QPair<float, int>& a, const QPair<float, int>& b) {
                              return a.first != b.first ? a.first > b.first : a.second > b.second;
                          });
        QList<Node*> best;
        best.reserve(keep);
        for (int i = 0; i < keep; ++i)
            best.append(out.at(rated.at(i).second));
        out.swap(best);
    }

    // The marks of the three passes of a new search are base + 1 to base + 3; no leaf carries
    // one of them yet. Every leaf's mark is cleared when the numbers run out.
    quint32 nextSearchMarks()
    {
        if (searchMarkBase > std::numeric_limits<quint32>::max() - 4) {
            for (LeafT* leaf : mNodeLeaf)
                leaf->searchMark = 0;
            searchMarkBase = 0;
        }
        const quint32 base = searchMarkBase;
        searchMarkBase += 3;
        return base;
    }

    // One pass: for each own leaf e (newest first) the subtree `pass` levels above it (the root
    // when the tree is not that deep) is walked breadth first, a split node's children taken
    // last first; each leaf not yet visited in this pass, and not yet reported with e in this
    // search, yields its owner. A leaf visited in this pass carries the mark base + pass; with
    // a single own leaf, a leaf visited in an earlier pass of the search was reported with it
    // then, so the marks stand in for the reported pairs.
    void searchPass(Node* node, QList<Node*>& out, int pass, QSet<LeafPair>& seen, quint32 base)
    {
        out.clear();
        const QList<LeafT*> own = mNodeLeaf.values(node);
        if (own.isEmpty())
            return;
        const quint32 mark = base + quint32(pass);
        const bool single = own.size() == 1;
        for (LeafT* e : own)
            e->searchMark = mark;
        QVector<const Elem*>& queue = searchQueue;
        for (LeafT* e : own) {
            const Elem* anchor = e;
            for (int k = 0; k < pass; ++k) {
                if (!anchor->parent) {
                    anchor = root;
                    break;
                }
                anchor = anchor->parent;
            }
            queue.clear();
            queue.append(anchor);
            for (int head = 0; head < queue.size(); ++head) {
                const Elem* x = queue.at(head);
                if (x->type == KDTREE_TYPE_SPLIT) {
                    const auto& children = static_cast<const NodeT*>(x)->children;
                    for (int c = children.size() - 1; c >= 0; --c)
                        queue.append(children.at(c));
                } else if (x->isBucket()) {
                    for (const Elem* leaf : static_cast<const NodeT*>(x)->children) {
                        const quint32 was = leaf->searchMark;
                        if (was == mark)
                            continue;
                        leaf->searchMark = mark;
                        if (single) {
                            if (was > base && was < mark)
                                continue;
                        } else {
                            const quintptr pe = quintptr(e), px = quintptr(leaf);
                            const LeafPair key = pe < px ? qMakePair(pe, px) : qMakePair(px, pe);
                            if (seen.contains(key))
                                continue;
                            seen.insert(key);
                        }
                        out.append(static_cast<const LeafT*>(leaf)->ownerNode());
                    }
                }
            }
        }
    }

    quint32 searchMarkBase = 0;       // see nextSearchMarks
    QVector<const Elem*> searchQueue; // the pass's walk, kept between searches
};
