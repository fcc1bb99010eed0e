#include "trees/KDTreeAvgHash.h"

KDTreeAvgHash::KDTreeAvgHash(int nLeaf, Selector select) : KDTreeFeatureBase(nLeaf, std::move(select)) {}

KDTreeAvgHashNode* KDTreeAvgHash::bucketFor(const FeatureAvgHash& hash) const
{
    return descendNoLock([&hash](KDTreeAvgHashNode* split) {
        KDTreeAvgHashNode* best = nullptr;
        float bestSim = 0.0f;
        for (KDTreeAvgHashElem* c : split->children) {
            auto* child = static_cast<KDTreeAvgHashNode*>(c);
            const float s = hash.hashSim(child->pivot);
            if (!best || s > bestSim) {
                best = child;
                bestSim = s;
            }
        }
        return best;
    });
}

bool KDTreeAvgHash::split(KDTreeAvgHashNode* bucket)
{
    if (bucket->type != KDTREE_TYPE_BUCKET || bucket->children.size() <= nLeaf)
        return false;
    const QList<KDTreeAvgHashElem*> leaves = bucket->children;
    const int n = leaves.size();
    auto hashAt = [&leaves](int i) -> const FeatureAvgHash& {
        return static_cast<KDTreeAvgHashLeaf*>(leaves.at(i))->hash;
    };

    // Pivot A is the first hash, pivot B the first that differs from it (the last when none).
    FeatureAvgHash a = hashAt(0);
    FeatureAvgHash b = hashAt(n - 1);
    for (int i = 1; i < n; ++i) {
        if (hashAt(i) != a) {
            b = hashAt(i);
            break;
        }
    }
    // Each hash in turn replaces the pivot it is strictly more similar to.
    for (int j = 1; j < n; ++j) {
        const FeatureAvgHash& h = hashAt(j);
        const float sA = a.hashSim(h);
        const float sB = b.hashSim(h);
        if (sB > sA)
            b = h;
        else if (sA > sB)
            a = h;
    }
    if (a == b) {
        bucket->type = KDTREE_TYPE_BUCKET_FIX;
        return false;
    }

    bucket->type = KDTREE_TYPE_SPLIT;
    KDTreeAvgHashNode* nodeA = newNodeNoLock(bucket);
    nodeA->pivot = a;
    KDTreeAvgHashNode* nodeB = newNodeNoLock(bucket);
    nodeB->pivot = b;
    // Ties go to A, as in the descent, so every leaf stands where its hash leads.
    for (KDTreeAvgHashElem* leaf : leaves) {
        const FeatureAvgHash& h = static_cast<KDTreeAvgHashLeaf*>(leaf)->hash;
        leaf->setParent(a.hashSim(h) >= b.hashSim(h) ? nodeA : nodeB);
    }
    return true;
}
