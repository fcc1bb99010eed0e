#include "trees/KDTreeAvgHash.h"

#include <cstring>

KDTreeAvgHash::KDTreeAvgHash(int nLeaf, Selector select) : KDTreeFeatureBase(nLeaf, std::move(select)) {}

void KDTreeAvgHashNode::keepPair(KDTreeAvgHashNode* a, KDTreeAvgHashNode* b)
{
    pair[0] = a;
    pair[1] = b;
    pairIs64 = a->pivot.hashBytes.size() == 8 && b->pivot.hashBytes.size() == 8;
    if (pairIs64) {
        std::memcpy(&pairBits[0], a->pivot.hashBytes.constData(), 8);
        std::memcpy(&pairBits[1], b->pivot.hashBytes.constData(), 8);
    }
}

KDTreeAvgHashNode* KDTreeAvgHash::bucketFor(const FeatureAvgHash& hash) const
{
    // an eight-byte hash meets the eight-byte pivots of a split node as hashSim rates them
    const bool is64 = hash.hashBytes.size() == 8;
    quint64 bits = 0;
    if (is64)
        std::memcpy(&bits, hash.hashBytes.constData(), 8);
    return descendNoLock([&hash, is64, bits](KDTreeAvgHashNode* split) {
        if (is64 && split->pairIs64) {
            const float sA = 1.0f - float(qPopulationCount(bits ^ split->pairBits[0])) / float(8 * 8);
            const float sB = 1.0f - float(qPopulationCount(bits ^ split->pairBits[1])) / float(8 * 8);
            return sB > sA ? split->pair[1] : split->pair[0];
        }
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
    // The pivots point at the leaves' hashes, which the split does not change.
    const FeatureAvgHash* a = &hashAt(0);
    const FeatureAvgHash* b = &hashAt(n - 1);
    for (int i = 1; i < n; ++i) {
        if (hashAt(i) != *a) {
            b = &hashAt(i);
            break;
        }
    }
    // Each hash in turn replaces the pivot it is strictly more similar to.
    for (int j = 1; j < n; ++j) {
        const FeatureAvgHash& h = hashAt(j);
        const float sA = a->hashSim(h);
        const float sB = b->hashSim(h);
        if (sB > sA)
            b = &h;
        else if (sA > sB)
            a = &h;
    }
    if (*a == *b) {
        bucket->type = KDTREE_TYPE_BUCKET_FIX;
        return false;
    }

    bucket->type = KDTREE_TYPE_SPLIT;
    // the leaves leave the bucket at once (it keeps the two new nodes only), so that moving
    // each one need not look for it there
    bucket->children.clear();
    for (KDTreeAvgHashElem* leaf : leaves)
        leaf->parent = nullptr;
    KDTreeAvgHashNode* nodeA = newNodeNoLock(bucket);
    nodeA->pivot = *a;
    KDTreeAvgHashNode* nodeB = newNodeNoLock(bucket);
    nodeB->pivot = *b;
    bucket->keepPair(nodeA, nodeB);
    // Ties go to A, as in the descent, so every leaf stands where its hash leads.
    for (KDTreeAvgHashElem* leaf : leaves) {
        const FeatureAvgHash& h = static_cast<KDTreeAvgHashLeaf*>(leaf)->hash;
        leaf->setParent(nodeA->pivot.hashSim(h) >= nodeB->pivot.hashSim(h) ? nodeA : nodeB);
    }
    return true;
}
