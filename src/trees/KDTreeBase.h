#pragma once

// What the partition trees share: the root, the bucket size, the map from an owner node to its
// leaves, the lock, clearing, the owner test, removal, the three-pass neighbour search with its
// budget and cut, and the bucket count, bucket list and bucket-node list. The trees add their
// own insertion, descent, split and update on top.
//
// NodeT is the tree's inner-node class (a KDTreeNodeOf<NodeT>, constructible from its parent),
// LeafT its leaf class (a KDTreeElemOf<NodeT> of type KDTREE_TYPE_LEAF with ownerNode(), and
// prefetchFeature(), a load hint for what rating its owner reads, or nothing).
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
        history.clear();
        holds = 0;
        births = 0;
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

    // Every leaf search reads only the leaves filed up to a number (see KDTreeElemOf::born);
    // ALL_LEAVES sees every one.
    static constexpr quint64 ALL_LEAVES = KDTREE_ALL_LEAVES;

    // out := the candidate partners of the node: owners of leaves near the node's own leaves
    // that the data set still holds (either side) and whose pair with the node its view filters
    // show, each once, the node itself never. Searches the node's bucket, then the subtree one
    // and two levels higher, and stops early, ranked by similarity, once it has more than its
    // budget of candidates (NE_MAX, grown by NE_MAX whenever the last candidate is more than
    // 0.5 similar); the result then holds budget + 1 entries, best first (of two equally
    // similar entries the later found first). With NE_MAX <= 0 all three levels are searched
    // and the result is in the order found. Leaves filed after asOf are not seen; for an owner
    // with one leaf, while a hold taken before those filings lasts (holdRegion), the tree is
    // also seen in the shape it had then, so the result is what the search gave when the leaf
    // asOf was the newest.
    void search(Node* node, QList<Node*>& out, Data* data, quint64 asOf = ALL_LEAVES)
    {
        QMutexLocker lock(&mutex);
        const Data::SearchSettings settings = Data::SearchSettings::read();
        searchNeighbors(node, out, data, asOf, nullptr, settings, searchQueue);
    }

    // The same search for an owner with exactly one leaf, without any lock: for callers that
    // know that no thread changes the tree or the data set meanwhile (the searches a run's
    // edge stage runs side by side between two filings). The data set is read through its
    // frozen operations, with the settings given; queue is the caller's scratch. False, out
    // empty, when the owner has not exactly one leaf.
    bool searchFrozen(Node* node, QList<Node*>& out, Data* data, quint64 asOf, const Data::SearchSettings& settings,
                      QVector<const Elem*>& queue)
    {
        out.clear();
        const LeafT* leaf = singleLeafNoLock(node);
        if (!leaf)
            return false;
        searchNeighbors(node, out, data, asOf, leaf, settings, queue);
        return true;
    }

    // Holds the search of an owner with exactly one leaf as of now, and gives the leaf's
    // number: until the last hold is released, every split keeps the bucket's leaves as they
    // stood, so that a search as of that number still sees the tree in its shape of now,
    // whatever is filed meanwhile. Null when the owner has not exactly one leaf.
    const void* holdRegion(Node* owner, quint64& born)
    {
        QMutexLocker lock(&mutex);
        born = 0;
        const LeafT* leaf = singleLeafNoLock(owner);
        if (!leaf)
            return nullptr;
        ++holds;
        born = leaf->born;
        return leaf;
    }
    void releaseRegion(const void* hold) { releaseRegions(hold ? 1 : 0); }
    // Releases that many holds at once (one lock for a whole run of searches).
    void releaseRegions(int count)
    {
        QMutexLocker lock(&mutex);
        if (count <= 0 || holds <= 0)
            return;
        holds -= std::min(count, holds);
        if (holds == 0) {
            // no search looks back any more: the kept leaves go
            for (NodeT* n : history)
                n->leavesBeforeSplit.clear();
            history.clear();
        }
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
        n->madeAt = births;
        liveNodes.insert(n);
        return n;
    }

    // The bucket was split by the filing of leaf number `at`; before: its leaves just before
    // the split (kept while a hold lasts, see holdRegion).
    void noteSplitNoLock(NodeT* bucket, quint64 at, const QList<Elem*>& before)
    {
        bucket->splitAt = at;
        if (holds > 0) {
            bucket->leavesBeforeSplit = before;
            history.append(bucket);
        }
    }
    // Whether a split must keep the leaves it moves (see holdRegion).
    bool keepsHistory() const { return holds > 0; }

    // Files a new leaf under its owner (newest first) and hangs it into the bucket; the leaf
    // gets the next number.
    void addLeafNoLock(LeafT* leaf, NodeT* bucket)
    {
        leaf->born = ++births;
        mNodeLeaf.insert(leaf->ownerNode(), leaf);
        leaf->setParent(bucket);
    }

    // The owner's leaf when it has exactly one.
    const LeafT* singleLeafNoLock(Node* owner) const
    {
        auto it = mNodeLeaf.constFind(owner);
        if (it == mNodeLeaf.constEnd())
            return nullptr;
        auto next = it;
        ++next;
        if (next != mNodeLeaf.constEnd() && next.key() == owner)
            return nullptr;
        return it.value();
    }
    // The element `levels` above the leaf as the tree stood when leaf asOf was filed (nodes
    // made later are passed over), the root when the tree was not that deep.
    const Elem* anchorOf(const Elem* leaf, int levels, quint64 asOf) const
    {
        const Elem* anchor = leaf;
        for (int k = 0; k < levels; ++k) {
            const Elem* up = anchor->parent;
            while (up && static_cast<const NodeT*>(up)->madeAt > asOf)
                up = up->parent;
            if (!up)
                return root;
            anchor = up;
        }
        return anchor;
    }

    // Drops the leaf from the owner map and from its bucket, and deletes it.
    void removeLeafNoLock(LeafT* leaf)
    {
        for (NodeT* n : history)
            n->leavesBeforeSplit.removeOne(leaf);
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

    // A hint to the processor to load the memory at p; no effect on the result.
    static void prefetch(const void* p) { __builtin_prefetch(p); }

    static float similarityOf(Data* data, Node* a, Node* b, bool frozen)
    {
        const float s = frozen ? data->similarityFrozen(a, b) : data->similarity(a, b);
        // A similarity is never NaN; should a data set give one, it must not break the ranking.
        return std::isnan(s) ? 0.0f : s;
    }

    // The search; single is the owner's only leaf (its passes then need no marks, so that
    // several searches may run at once), or null for the marked passes under the lock.
    void searchNeighbors(Node* node, QList<Node*>& out, Data* data, quint64 asOf, const LeafT* single,
                         const Data::SearchSettings& settings, QVector<const Elem*>& queue)
    {
        out.clear();
        if (!node || !data) {
            if (!data)
                AuxLog::warning(QStringLiteral("KDTree: search without a data set"));
            return;
        }
        const bool frozen = single != nullptr;
        QList<LeafT*> own;
        if (!single) {
            own = mNodeLeaf.values(node);
            if (own.size() == 1)
                single = own.first();
        }
        QSet<LeafPair> seen;
        QSet<Node*> inOut; // the "not yet in out" test, once out is long
        QList<Node*> found;
        const quint32 base = single ? 0 : nextSearchMarks();
        int budget = settings.neMax;
        for (int pass = 1; pass <= 3; ++pass) {
            if (single)
                searchPassSingle(single, pass, found, asOf, queue);
            else
                searchPass(own, found, pass, seen, base, asOf);
            // the candidates lie scattered in memory: their loads are started together, not
            // one after the other as the tests below reach them
            for (Node* c : found)
                prefetch(c);
            for (Node* c : found)
                prefetch(c->path.data_ptr());
            for (Node* c : found) {
                // a node has leaves only while it is in the data set: in a frozen search,
                // which nothing can change meanwhile, every owner is still there
                if (isListed(out, inOut, c) || (!frozen && !data->containsNode(c, 0)) ||
                    (frozen ? data->isFilteredOutFrozen(node, c, settings) : data->passLevelFilter(node, c)))
                    continue;
                out.append(c);
                if (!inOut.isEmpty())
                    inOut.insert(c);
            }
            if (!out.isEmpty() && similarityOf(data, node, out.last(), frozen) > 0.5f)
                budget += settings.neMax;
            if (budget > 0 && out.size() > budget) {
                keepBest(node, out, budget + 1, data, frozen);
                return;
            }
        }
    }

    // Up to this length the "already listed" test reads the list itself; beyond it inOut
    // holds all of out (made at the first test beyond, kept by every append after).
    static constexpr int SHORT_LIST = 32;
    static bool isListed(const QList<Node*>& out, QSet<Node*>& inOut, Node* c)
    {
        if (inOut.isEmpty()) {
            if (out.size() <= SHORT_LIST)
                return out.contains(c);
            for (Node* n : out)
                inOut.insert(n);
        }
        return inOut.contains(c);
    }

    // Reorders out by descending similarity to the node, the later entry first among equals,
    // and keeps the first `keep` entries.
    static void keepBest(Node* node, QList<Node*>& out, int keep, Data* data, bool frozen)
    {
        QVector<QPair<float, int>> rated;
        rated.reserve(out.size());
        for (int i = 0; i < out.size(); ++i)
            rated.append(qMakePair(similarityOf(data, node, out.at(i), frozen), i));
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
    void searchPass(const QList<LeafT*>& own, QList<Node*>& out, int pass, QSet<LeafPair>& seen, quint32 base,
                    quint64 asOf)
    {
        out.clear();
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
                        if (leaf->born <= asOf)
                            out.append(static_cast<const LeafT*>(leaf)->ownerNode());
                    }
                }
            }
        }
    }

    // One pass for an owner with the single leaf e, the same as searchPass gives: the subtree
    // `pass` levels above e is walked breadth first, a split node's children last first, and
    // yields the owner of each leaf but e that the passes before did not (the subtree the
    // pass before walked lies inside and is skipped whole). The tree is walked as it stood
    // when leaf asOf was filed: a node split since is read as the bucket it was then (its kept
    // leaves), a node made since is passed over. Reads the tree only.
    void searchPassSingle(const LeafT* e, int pass, QList<Node*>& out, quint64 asOf, QVector<const Elem*>& queue) const
    {
        out.clear();
        const Elem* anchor = anchorOf(e, pass, asOf);
        const Elem* inner = pass > 1 ? anchorOf(e, pass - 1, asOf) : nullptr;
        if (anchor == inner)
            return; // the root was reached before: nothing new
        queue.clear();
        queue.append(anchor);
        for (int head = 0; head < queue.size(); ++head) {
            const Elem* x = queue.at(head);
            if (x == inner)
                continue;
            const auto* node = static_cast<const NodeT*>(x);
            const bool splitSince =
                x->type == KDTREE_TYPE_SPLIT && node->splitAt > asOf && !node->leavesBeforeSplit.isEmpty();
            if (x->type == KDTREE_TYPE_SPLIT && !splitSince) {
                const auto& children = node->children;
                for (int c = children.size() - 1; c >= 0; --c)
                    queue.append(children.at(c));
            } else if (splitSince || x->isBucket()) {
                const QList<Elem*>& leaves = splitSince ? node->leavesBeforeSplit : node->children;
                for (const Elem* leaf : leaves)
                    prefetch(leaf);
                for (const Elem* leaf : leaves) {
                    if (leaf != e && leaf->born <= asOf) {
                        const auto* l = static_cast<const LeafT*>(leaf);
                        l->prefetchFeature(); // rated soon
                        out.append(l->ownerNode());
                    }
                }
            }
        }
    }

    quint64 births = 0;               // the number of the newest leaf; see addLeafNoLock
    int holds = 0;                    // searches held as of a filing (holdRegion)
    QList<NodeT*> history;            // the nodes split while a hold lasted, with their kept leaves
    quint32 searchMarkBase = 0;       // see nextSearchMarks
    QVector<const Elem*> searchQueue; // the pass's walk, kept between searches
};
