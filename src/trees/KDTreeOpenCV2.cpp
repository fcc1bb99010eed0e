/*
 * Supplies the descent and the split that KDTreeFeatureBase calls under its lock: insertNoLock
 * finds a bucket with bucketFor, adds the leaf and then calls split, while updateNode uses
 * bucketFor to check where leaves stand. The bin, threshold and child rules are KDTreeOpenCV's,
 * applied to the histograms stored in the leaves.
 */
#include "trees/KDTreeOpenCV2.h"

#include "trees/KDTreeOpenCV.h"

#include <QVector>

KDTreeOpenCV2::KDTreeOpenCV2(int nLeaf, Selector select) : KDTreeFeatureBase(nLeaf, std::move(select)) {}

KDTreeOpenCV2Node* KDTreeOpenCV2::bucketFor(const FeatureOpenCV& f) const
{
    return descendNoLock([&f](KDTreeOpenCV2Node* s) { return KDTreeOpenCV::childFor(s, f); });
}

bool KDTreeOpenCV2::split(KDTreeOpenCV2Node* bucket)
{
    if (bucket->type != KDTREE_TYPE_BUCKET || bucket->children.size() <= nLeaf)
        return false;
    const QList<KDTreeOpenCV2Elem*> leaves = bucket->children;
    QVector<FeatureOpenCV> hists;
    hists.reserve(leaves.size());
    for (KDTreeOpenCV2Elem* leaf : leaves)
        hists.append(static_cast<KDTreeOpenCV2Leaf*>(leaf)->feature);

    // an empty histogram adds nothing to the variance and no value to the threshold search
    const KDTreeOpenCV::SplitChoice choice = KDTreeOpenCV::chooseSplit(hists, false);
    bucket->splitKey = choice.splitKey;
    if (!choice.ok) {
        // Besides ending further split attempts, this type lets updateNode move strayed leaves
        // into the bucket.
        bucket->type = KDTREE_TYPE_BUCKET_FIX;
        return false;
    }
    bucket->threshold = choice.threshold;
    bucket->type = KDTREE_TYPE_SPLIT;
    KDTreeOpenCV2Node* low = newNodeNoLock(bucket);
    KDTreeOpenCV2Node* high = newNodeNoLock(bucket);
    high->bLow = false;
    // Uses the same comparison as childFor, so bucketFor leads each stored histogram back to the
    // child its leaf is put in.
    for (int i = 0; i < leaves.size(); ++i)
        leaves.at(i)->setParent(KDTreeOpenCV::binValue(hists.at(i), choice.splitKey) < choice.threshold ? low : high);
    return true;
}
