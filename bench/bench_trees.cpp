// Builds the partition trees over synthetic features, the way a search fills them, and reports
// insertion and search time and the trees' heap bytes per node for 25%, 50% and 100% of the
// node count: the average-hash tree over 64-bit hashes, the keypoint tree over sparse
// histograms (40 of 800 bins). A quarter of the nodes are near copies of an earlier node, as
// a photo collection with duplicates has. A search's time per node that stays level as the
// count grows means the whole search stays linear.
//
//   bench_trees [node count, default 100000] [avghash | keypoint, default both]

#include "data/Data.h"
#include "features/FeatureAvgHash.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVFile.h"
#include "trees/KDTreeAvgHash.h"
#include "trees/KDTreeOpenCV.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>

#include <malloc.h>

#include <cstdio>

namespace {

// A data set that owns the nodes and rates a pair by their features, as the file data sets do
// (without their copies through Data::getNode, so that the figures are the trees' own).
class BenchData : public Data
{
public:
    ~BenchData() override { qDeleteAll(sNs.toList()); }
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    float similarity(Node* a, Node* b) override
    {
        if (auto* ha = dynamic_cast<NodeAvgHashFile*>(a))
            return ha->feature.hashSim(static_cast<NodeAvgHashFile*>(b)->feature);
        return static_cast<NodeOpenCVFile*>(a)->feature.simVal(&static_cast<NodeOpenCVFile*>(b)->feature);
    }
};

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

FeatureAvgHash hashOf(quint64 bits)
{
    FeatureAvgHash h;
    h.hashBytes = QByteArray(8, '\0');
    for (int i = 0; i < 8; ++i)
        h.hashBytes[i] = char(quint8(bits >> (56 - 8 * i)));
    return h;
}

// Hashes: random, every fourth a copy of an earlier one with up to six bits flipped.
QList<FeatureAvgHash> makeHashes(int n, QRandomGenerator& rng)
{
    QList<quint64> bits;
    QList<FeatureAvgHash> out;
    for (int i = 0; i < n; ++i) {
        quint64 b = rng.generate64();
        if (i % 4 == 3) {
            b = bits.at(int(rng.bounded(i)));
            for (int k = int(rng.bounded(7)); k > 0; --k)
                b ^= 1ULL << rng.bounded(64);
        }
        bits.append(b);
        out.append(hashOf(b));
    }
    return out;
}

FeatureOpenCV normalised(FeatureOpenCV f)
{
    float sum = 0.0f;
    for (float w : f.bins)
        sum += w;
    for (auto it = f.bins.begin(); it != f.bins.end(); ++it)
        *it /= sum;
    return f;
}

// Histograms of 40 bins out of 800 (10 x 10 cells x 8 angles), every fourth a copy of an
// earlier one with its weights shaken by up to 20%.
QList<FeatureOpenCV> makeHistograms(int n, QRandomGenerator& rng)
{
    QList<FeatureOpenCV> out;
    for (int i = 0; i < n; ++i) {
        FeatureOpenCV f;
        if (i % 4 == 3) {
            f = out.at(int(rng.bounded(i)));
            for (auto it = f.bins.begin(); it != f.bins.end(); ++it)
                *it *= float(0.8 + 0.4 * rng.generateDouble());
        } else {
            for (int k = 0; k < 40; ++k)
                f.bins.insert(int(rng.bounded(800)), float(rng.generateDouble()));
        }
        out.append(normalised(f));
    }
    return out;
}

struct Figures
{
    double insertUs = 0;
    double searchUs = 0;
    double candidates = 0;
    double bytesPerNode = 0;
    int buckets = 0;
    int largestBucket = 0;
    double meanDepth = 0;
    int maxDepth = 0;
    double meanWalk = 0; // leaves under the element three levels above a leaf (the last pass)
};

// Bucket sizes, and the shape: how deep the leaves lie and how many leaves the widest search
// pass walks (read while no other thread uses the tree).
template <class Tree> void shapeFigures(Tree& tree, Figures& f)
{
    const auto buckets = tree.bucketList();
    f.buckets = buckets.size();
    for (auto* b : buckets)
        f.largestBucket = qMax(f.largestBucket, tree.bucketNodes(b).size());

    using Elem = typename Tree::Elem;
    QHash<const Elem*, int> under;
    qint64 depthSum = 0;
    const auto leaves = tree.mNodeLeaf.values();
    for (const Elem* leaf : leaves) {
        int depth = 0;
        for (const Elem* e = leaf->parent; e; e = e->parent) {
            ++under[e];
            ++depth;
        }
        depthSum += depth;
        f.maxDepth = qMax(f.maxDepth, depth);
    }
    qint64 walkSum = 0;
    for (const Elem* leaf : leaves) {
        const Elem* anchor = leaf;
        for (int k = 0; k < 3 && anchor->parent; ++k)
            anchor = anchor->parent;
        walkSum += under.value(anchor);
    }
    f.meanDepth = double(depthSum) / qMax(1, leaves.size());
    f.meanWalk = double(walkSum) / qMax(1, leaves.size());
}

// Times insert(node) over every node, then a search of every node.
template <class Tree, class Insert> Figures run(BenchData& data, Tree& tree, Insert insert)
{
    Figures f;
    const QList<Node*> nodes = data.sNs.toList();
    const size_t heapBefore = heapInUse();
    QElapsedTimer t;
    t.start();
    for (Node* n : nodes)
        insert(n);
    f.insertUs = double(t.nsecsElapsed()) / 1000.0 / nodes.size();
    f.bytesPerNode = double(heapInUse() - heapBefore) / nodes.size();

    QList<Node*> out;
    qint64 found = 0;
    t.restart();
    for (Node* n : nodes) {
        tree.search(n, out, &data);
        found += out.size();
    }
    f.searchUs = double(t.nsecsElapsed()) / 1000.0 / nodes.size();
    f.candidates = double(found) / nodes.size();
    shapeFigures(tree, f);
    return f;
}

void print(const char* tree, int n, const Figures& f)
{
    std::printf("%-8s %6d  insert %6.2f us  search %7.2f us  candidates %4.1f  buckets %5d (largest %3d)  "
                "depth %4.1f (max %3d)  walk %7.1f  %5.1f bytes/node\n",
                tree, n, f.insertUs, f.searchUs, f.candidates, f.buckets, f.largestBucket, f.meanDepth, f.maxDepth,
                f.meanWalk, f.bytesPerNode);
    std::fflush(stdout);
}

// The data set's nodes, one per feature, in the order of the features.
template <class NodeT, class F> void addNodes(BenchData& data, const QList<F>& features)
{
    for (int i = 0; i < features.size(); ++i)
        data.appendNodeS(new NodeT(i, QStringLiteral("/p/%1.jpg").arg(i), features.at(i), 1));
}

void benchAvgHash(int n)
{
    QRandomGenerator rng(20240501u + quint32(n));
    BenchData data;
    addNodes<NodeAvgHashFile>(data, makeHashes(n, rng));
    KDTreeAvgHash tree(10, KDTreeAvgHash::selectorFor<NodeAvgHashFile, NodeAvgHashGroup>(&data));
    print("AvgHash", n,
          run(data, tree, [&tree](Node* node) { tree.insert(&static_cast<NodeAvgHashFile*>(node)->feature, node); }));
}

void benchOpenCV(int n)
{
    QRandomGenerator rng(20240502u + quint32(n));
    BenchData data;
    addNodes<NodeOpenCVFile>(data, makeHistograms(n, rng));
    KDTreeOpenCV tree(10, KDTreeOpenCV::readerFor<NodeOpenCVFile>());
    print("Keypoint", n, run(data, tree, [&tree, &data](Node* node) { tree.insert(node, &data); }));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    makeBitCount();
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (n < 4) {
        std::fprintf(stderr, "node count must be at least 4\n");
        return 1;
    }
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    for (int part = 1; part <= 4 && only != "keypoint"; part *= 2)
        benchAvgHash(n * part / 4);
    for (int part = 1; part <= 4 && only != "avghash"; part *= 2)
        benchOpenCV(n * part / 4);
    return 0;
}
