/*
 * Files data nodes in a tree by the weight of single histogram bins. insert and updateNode read a
 * node's histogram, descend with it to a bucket, put the leaf there and let split divide a bucket
 * that holds more than nLeaf leaves. split reads its leaves' histograms afresh and leaves the bin
 * and threshold to chooseSplit, which touches no tree state. bucketFor and split rely on the mutex
 * their callers hold.
 */
#include "trees/KDTreeOpenCV.h"

#include <QMutexLocker>

#include <algorithm>
#include <vector>

KDTreeOpenCV::KDTreeOpenCV(int nLeaf, HistogramReader read) : KDTreeBase(nLeaf), read(std::move(read)) {}

void KDTreeOpenCV::insert(Node* node, Data* data)
{
    if (!node)
        return;
    QMutexLocker lock(&mutex);
    const FeatureOpenCV h = histogramOf(node, data);
    if (h.isEmpty())
        return;
    KDTreeOpenCVNode* bucket = bucketFor(h);
    addLeafNoLock(new KDTreeOpenCVLeaf(node), bucket);
    split(bucket, data);
}

bool KDTreeOpenCV::updateNode(Node* node, Data* data)
{
    if (!node)
        return false;
    QMutexLocker lock(&mutex);
    const QList<KDTreeOpenCVLeaf*> leaves = mNodeLeaf.values(node);
    if (leaves.isEmpty()) {
        // insert takes the mutex itself, so it is given up first. The result is true even when the
        // histogram reads empty and insert adds nothing.
        lock.unlock();
        insert(node, data);
        return true;
    }
    const FeatureOpenCV h = histogramOf(node, data);
    if (h.isEmpty())
        return false;
    bool changed = false;
    for (KDTreeOpenCVLeaf* leaf : leaves) {
        // Looked up anew for each leaf: the split below may have turned the previous leaf's bucket
        // into a split node, so the next leaf belongs in one of its children.
        KDTreeOpenCVNode* bucket = bucketFor(h);
        if (leaf->parent == bucket)
            continue;
        leaf->setParent(bucket);
        split(bucket, data);
        changed = true;
    }
    return changed;
}

FeatureOpenCV KDTreeOpenCV::histogramOf(Node* node, Data* data) const
{
    return read ? read(node, data) : FeatureOpenCV();
}

KDTreeOpenCVNode* KDTreeOpenCV::bucketFor(const FeatureOpenCV& f) const
{
    return descendNoLock([&f](KDTreeOpenCVNode* s) { return childFor(s, f); });
}

namespace {

// The bin of largest variance over n histograms, -1 when no bin's variance is above 0. Sums
// are kept in double; each weight is squared in single precision.
int largestVarianceBin(const QVector<FeatureOpenCV>& hists)
{
    struct Term
    {
        int bin;
        int leaf;
        float w;
    };
    std::vector<Term> terms;
    for (int i = 0; i < hists.size(); ++i) {
        for (auto it = hists.at(i).bins.cbegin(); it != hists.at(i).bins.cend(); ++it)
            terms.push_back({it.key(), i, it.value()});
    }
    // By bin, each bin's weights in histogram order: the sums add up as they would bin by bin.
    std::sort(terms.begin(), terms.end(),
              [](const Term& a, const Term& b) { return a.bin != b.bin ? a.bin < b.bin : a.leaf < b.leaf; });
    // Counts the histograms that lack a bin too, as zeros: a weight of 0.5 in one of two
    // histograms gives mean 0.25 and variance 0.125 - 0.0625 = 0.0625.
    const double n = double(hists.size());
    int best = -1;
    double bestVar = 0.0;
    for (size_t k = 0; k < terms.size();) {
        const int bin = terms[k].bin;
        double sum = 0.0, sumSq = 0.0;
        for (; k < terms.size() && terms[k].bin == bin; ++k) {
            sum += double(terms[k].w);
            sumSq += double(terms[k].w * terms[k].w);
        }
        const double mean = sum / n;
        const double var = sumSq / n - mean * mean;
        if (var > bestVar) {
            bestVar = var;
            best = bin;
        }
    }
    return best;
}

float meanOf(const std::vector<float>& v, size_t from, size_t to)
{
    float sum = 0.0f;
    for (size_t k = from; k < to; ++k)
        sum += v[k];
    return sum / float(to - from);
}

} // namespace

KDTreeOpenCV::SplitChoice KDTreeOpenCV::chooseSplit(const QVector<FeatureOpenCV>& hists, bool emptyGivesValue)
{
    SplitChoice choice;
    if (hists.isEmpty())
        return choice;
    choice.splitKey = largestVarianceBin(hists);
    if (choice.splitKey < 0)
        return choice;

    std::vector<float> v;
    v.reserve(size_t(hists.size()));
    for (const FeatureOpenCV& h : hists) {
        if (emptyGivesValue || !h.isEmpty())
            v.push_back(binValue(h, choice.splitKey));
    }
    std::sort(v.begin(), v.end());
    const size_t m = v.size();
    float bestScore = 0.0f;
    for (size_t i = 1; i < m; ++i) {
        const float t = (v[i - 1] + v[i]) * 0.5f;
        if (t == v[i - 1])
            continue;
        // j counts the values strictly below t, the test childFor uses, so the score rates the
        // sides as they would be filled.
        size_t j = 0;
        while (j < m && t > v[j])
            ++j;
        // An empty side would make meanOf divide by zero.
        if (j == 0 || j == m)
            continue;
        const float d = meanOf(v, 0, j) - meanOf(v, j, m);
        // Sorted values 0, 0, 3, 5: t = 1.5 has means 0 and 4 and scores 2 * 2 * 16 = 64; t = 4
        // has means 1 and 5 and scores 1 * 3 * 16 = 48, so 1.5 stays.
        const float score = float((m - j) * j) * (d * d);
        if (score > bestScore) {
            bestScore = score;
            choice.threshold = t;
        }
    }
    // False although a bin was found when, say, one of two histograms is empty and left out: a
    // single value has no neighbour to split from.
    choice.ok = bestScore > 0.0f;
    return choice;
}

bool KDTreeOpenCV::split(KDTreeOpenCVNode* bucket, Data* data)
{
    if (bucket->type != KDTREE_TYPE_BUCKET || bucket->children.size() <= nLeaf)
        return false;
    // A copy, since the moves below change the bucket's own list; its order also pairs each leaf
    // with its histogram.
    const QList<KDTreeOpenCVElem*> leaves = bucket->children;
    // One read per leaf serves the bin, the threshold and the assignment alike, so all three
    // see the same histograms even while a worker changes a node.
    QVector<FeatureOpenCV> hists;
    hists.reserve(leaves.size());
    for (KDTreeOpenCVElem* leaf : leaves)
        hists.append(histogramOf(static_cast<KDTreeOpenCVLeaf*>(leaf)->node, data));

    const SplitChoice choice = chooseSplit(hists, true);
    bucket->splitKey = choice.splitKey;
    if (!choice.ok) {
        // The type check at the top then turns away later calls, so the same leaves are not read
        // and rated again at each insertion.
        bucket->type = KDTREE_TYPE_BUCKET_FIX;
        return false;
    }
    bucket->threshold = choice.threshold;
    bucket->type = KDTREE_TYPE_SPLIT;
    KDTreeOpenCVNode* low = newNodeNoLock(bucket);
    KDTreeOpenCVNode* high = newNodeNoLock(bucket);
    high->bLow = false;
    for (int i = 0; i < leaves.size(); ++i)
        leaves.at(i)->setParent(binValue(hists.at(i), choice.splitKey) < choice.threshold ? low : high);
    return true;
}
