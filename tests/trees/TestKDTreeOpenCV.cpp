/*
 * Checks how a k-d tree over image histograms grows, splits, searches and follows changed nodes.
 * Helpers put histograms into a TreeData record store, then file the resulting nodes in a tree
 * with a bucket limit of 10, and the tests look at the root, its two children and their bucket
 * contents. The tree reads a node's histogram through a reader passed to its constructor, so
 * insert and updateNode also take the data set. The last test runs the same calls from worker
 * threads while buckets are being read.
 */
#include "TreeFixture.h"

#include "core/IniMng.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeOpenCVDir.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"
#include "support/NodeRecords.h"
#include "trees/KDTreeOpenCV.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using namespace TreeFixture;
using TestSupport::histogram;

// Qt Test keeps column values in QVariant, so a type must be declared here before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(FeatureOpenCV)
Q_DECLARE_METATYPE(QList<FeatureOpenCV>)

namespace {

KDTreeOpenCV::HistogramReader modeReader()
{
    return KDTreeOpenCV::readerFor<NodeOpenCVFile, NodeOpenCVDir, NodeOpenCVGroup>();
}

// The cast is unchecked: call this only on a split node, where index 0 is the low side and 1 the
// high side.
KDTreeOpenCVNode* child(KDTreeOpenCVNode* n, int i)
{
    return static_cast<KDTreeOpenCVNode*>(n->children.at(i));
}

// Inserts one by one in list order, so position i of the result belongs to hists[i]. The tests
// rely on this to name nodes by index.
QList<Node*> addAll(TreeData& data, KDTreeOpenCV& tree, const QList<FeatureOpenCV>& hists)
{
    QList<Node*> nodes;
    for (const FeatureOpenCV& h : hists) {
        Node* n = data.addHistogram(h);
        tree.insert(n, &data);
        nodes.append(n);
    }
    return nodes;
}

QList<Node*> nodesAt(const QList<Node*>& nodes, const QList<int>& indexes)
{
    QList<Node*> out;
    for (int i : indexes)
        out.append(nodes.at(i));
    return out;
}

// Bin 1 the same in all eleven (no variance), bin 2 six times 0.1 and five times 0.5 (at the
// odd positions), bin 3 set in one histogram only (a little variance).
QList<FeatureOpenCV> sixLowFiveHigh()
{
    QList<FeatureOpenCV> hists;
    for (int i = 0; i < 11; ++i)
        hists.append(histogram({{1, 0.5f}, {2, i % 2 ? 0.5f : 0.1f}}));
    // The variance of bin 3 comes to about 0.003 against about 0.04 for bin 2, so bin 2 still wins
    // although bin 3 varies too.
    hists[3].bins.insert(3, 0.2f);
    return hists;
}

FeatureOpenCV randomHistogram(QRandomGenerator& rng)
{
    FeatureOpenCV f;
    float sum = 0.0f;
    for (int k = 0; k < 40; ++k) {
        const float w = float(rng.bounded(1.0));
        f.bins.insert(int(rng.bounded(800)), w);
        sum += w;
    }
    // A bin drawn twice keeps its later weight while sum counts both, so the values add up to
    // about 1 at most.
    for (auto it = f.bins.begin(); it != f.bins.end(); ++it)
        *it /= sum;
    return f;
}

} // namespace

class TestKDTreeOpenCV : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, so no settings object is carried
    // into the next one.
    void cleanup() { IniMng::release(); }

    void eleventhInsertSplitsOnTheBinOfLargestVariance_data()
    {
        QTest::addColumn<QList<FeatureOpenCV>>("hists");
        QTest::addColumn<int>("splitKey");
        QTest::addColumn<float>("threshold");
        QTest::addColumn<QList<int>>("low");
        const QList<int> even{0, 2, 4, 6, 8, 10};
        QTest::newRow("largest variance; 0.3 the only threshold tried")
            << sixLowFiveHigh() << 2 << (0.1f + 0.5f) * 0.5f << even;

        QList<FeatureOpenCV> twins;
        // Bins 3 and 7 hold the same value in each histogram, so their variances tie and only the
        // bin number can decide.
        for (int i = 0; i < 11; ++i)
            twins.append(histogram({{3, i % 2 ? 0.4f : 0.2f}, {7, i % 2 ? 0.4f : 0.2f}}));
        QTest::newRow("equal variance: the lower bin") << twins << 3 << (0.2f + 0.4f) * 0.5f << even;

        QList<FeatureOpenCV> missing = sixLowFiveHigh();
        // Bin 2 now reads 0 once, 0.1 five times and 0.5 five times. Position 0 stays below 0.3,
        // so the low side is still the even positions.
        missing[0].bins.remove(2);
        QTest::newRow("a missing bin counts as 0 and goes low") << missing << 2 << (0.1f + 0.5f) * 0.5f << even;
        // two neighbouring floats whose midpoint rounds to the upper one (and whose squares
        // still differ): the leaves that hold exactly the threshold go high
        const float lower = 0.0137000037f;
        const float upper = std::nextafter(lower, 1.0f);
        // Guards the row's premise: if the midpoint rounded down, no leaf would sit exactly on the
        // threshold and the row would prove nothing about equality.
        QVERIFY((lower + upper) * 0.5f == upper);
        QList<FeatureOpenCV> neighbours;
        for (int i = 0; i < 11; ++i)
            neighbours.append(histogram({{2, i % 2 ? upper : lower}}));
        QTest::newRow("a leaf exactly at the threshold goes high") << neighbours << 2 << upper << even;
    }
    void eleventhInsertSplitsOnTheBinOfLargestVariance()
    {
        QFETCH(QList<FeatureOpenCV>, hists);
        QFETCH(int, splitKey);
        QFETCH(float, threshold);
        QFETCH(QList<int>, low);
        TreeData data;
        KDTreeOpenCV tree(10, modeReader());
        // Ten leaves just fill the bucket; the root must still be unsplit before the eleventh
        // arrives.
        const QList<Node*> nodes = addAll(data, tree, hists.mid(0, 10));
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET));

        Node* last = data.addHistogram(hists.at(10));
        tree.insert(last, &data);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_SPLIT));
        QCOMPARE(tree.root->splitKey, splitKey);
        QCOMPARE(tree.root->threshold, threshold);
        KDTreeOpenCVNode* lowNode = child(tree.root, 0);
        KDTreeOpenCVNode* highNode = child(tree.root, 1);
        QVERIFY(lowNode->bLow);
        QVERIFY(!highNode->bLow);
        // Appending the last node restores positions 0 to 10, so index 10 in low means the
        // eleventh insert. The comparison covers order as well as membership.
        QCOMPARE(tree.bucketNodes(lowNode), nodesAt(nodes + QList<Node*>{last}, low));
        QCOMPARE(tree.bucketNodes(lowNode).size() + tree.bucketNodes(highNode).size(), 11);
    }

    void descentComparesTheBinWithTheThreshold_data()
    {
        QTest::addColumn<FeatureOpenCV>("hist");
        QTest::addColumn<bool>("goesLow");
        // Same float expression as in the split test, so the row for equality hits the stored
        // threshold exactly.
        const float t = (0.1f + 0.5f) * 0.5f;
        QTest::newRow("below") << histogram({{2, 0.29f}}) << true;
        QTest::newRow("equal to the threshold goes high") << histogram({{2, t}}) << false;
        QTest::newRow("without the bin (0) goes low") << histogram({{9, 1.0f}}) << true;
    }
    void descentComparesTheBinWithTheThreshold()
    {
        QFETCH(FeatureOpenCV, hist);
        QFETCH(bool, goesLow);
        TreeData data;
        KDTreeOpenCV tree(10, modeReader());
        addAll(data, tree, sixLowFiveHigh());
        Node* n = data.addHistogram(hist);
        tree.insert(n, &data);
        // The buckets hold six and five leaves after the split, so one more stays within 10 and
        // the new node is simply last in its bucket.
        QCOMPARE(tree.bucketNodes(child(tree.root, goesLow ? 0 : 1)).last(), n);
    }

    void equalHistogramsMakeAFixedBucket()
    {
        TreeData data;
        KDTreeOpenCV tree(10, modeReader());
        QList<FeatureOpenCV> equal;
        for (int i = 0; i < 11; ++i)
            equal.append(histogram({{4, 0.5f}, {6, 0.5f}}));
        addAll(data, tree, equal);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET_FIX));
        // These eleven would split an ordinary bucket on bin 2, but a fixed one just takes them:
        // 11 + 11 = 22 leaves, still one bucket.
        addAll(data, tree, sixLowFiveHigh());
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET_FIX));
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(tree.bucketNodes(tree.root).size(), 22);
    }

    // The histogram a node is indexed with comes from its type; an empty one gives no leaf.
    void whatGetsALeaf_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("indexed");
        QTest::newRow("file node") << 0 << true;
        QTest::newRow("file node with an empty histogram") << 1 << false;
        QTest::newRow("group node: its first histogram") << 2 << true;
        QTest::newRow("folder node (its copy has no features)") << 3 << false;
        QTest::newRow("node of another mode") << 4 << false;
    }
    void whatGetsALeaf()
    {
        QFETCH(int, kind);
        QFETCH(bool, indexed);
        TreeData data;
        KDTreeOpenCV tree(10, modeReader());
        const QList<FeatureOpenCV> features{histogram({{1, 1.0f}})};
        Node* n = nullptr;
        switch (kind) {
        case 0:
            n = data.addHistogram(features.at(0));
            break;
        case 1:
            n = data.addHistogram(FeatureOpenCV());
            break;
        case 2:
            n = data.add(new NodeOpenCVGroup(data.newNID(), "/g", {"a.jpg"}, features, 1));
            break;
        case 3: {
            auto* dir = data.add(new NodeOpenCVDir());
            // The folder node does hold a non-empty histogram here, so its lack of a leaf is due
            // to its type and not to an empty list.
            dir->features = features;
            n = dir;
            break;
        }
        default:
            n = data.add(new NodeAvgHashFile(data.newNID(), "/h.jpg", hash64(1), 1));
        }
        // True is expected for all five kinds, even those left without a leaf, so the result
        // doesn't tell whether a node is indexed; containsData does.
        QVERIFY(tree.updateNode(n, &data));
        QCOMPARE(tree.containsData(n), indexed);
        tree.insert(n, &data);
        // updateNode has already filed one leaf and insert adds another without looking for it,
        // hence 2 for an indexed node.
        QCOMPARE(tree.mNodeLeaf.values(n).size(), indexed ? 2 : 0);
    }

    // A re-targeted image: the node's histogram changes so that it leads to the other bucket.
    // Its leaf moves there, so that the search finds its new partners.
    void updateNodeMovesTheLeafOfAChangedHistogram()
    {
        TreeData data;
        KDTreeOpenCV tree(10, modeReader());
        const QList<Node*> nodes = addAll(data, tree, sixLowFiveHigh());
        KDTreeOpenCVNode* low = child(tree.root, 0);
        KDTreeOpenCVNode* high = child(tree.root, 1);
        // Unchanged histograms must report false; otherwise the true expected after the change
        // below would mean nothing.
        for (Node* n : nodes)
            QVERIFY(!tree.updateNode(n, &data));

        Node* moved = nodes.at(0);
        // (Data::setNode keeps a file node's feature when the path is unchanged: write it here.)
        static_cast<NodeOpenCVFile*>(moved)->feature = histogram({{1, 0.5f}, {2, 0.5f}});
        QVERIFY(tree.updateNode(moved, &data));
        QVERIFY(tree.bucketNodes(high).contains(moved));
        QVERIFY(!tree.bucketNodes(low).contains(moved));
        QVERIFY(!tree.updateNode(moved, &data));
        QList<Node*> out;
        tree.search(moved, out, &data);
        // The moved node now has 0.5 at bin 2, above the 0.3 threshold, so the five original high
        // nodes come first, in insertion order. Later results are left unchecked.
        QCOMPARE(out.mid(0, 5), nodesAt(nodes, {1, 3, 5, 7, 9}));

        // A placeholder whose contents are in a cache block reads empty: its leaf stays.
        moved->clear();
        QVERIFY(!tree.updateNode(moved, &data));
        QVERIFY(tree.bucketNodes(high).contains(moved));
        // The node's histogram is empty by now, so removal can't depend on descending by it. Ten
        // leaves remain, which one bucket could hold, yet the split stays and two buckets are
        // counted.
        tree.remove(moved);
        QVERIFY(!tree.containsData(moved));
        QCOMPARE(tree.countBuckets(), 2);
    }

    // Workers file nodes (each read goes through the data set's lock) while this thread reads
    // bucket snapshots; run repeatedly with 1 and 8.
    void snapshotsWhileOtherThreadsInsert_data() { addWorkerRows(); }
    void snapshotsWhileOtherThreadsInsert()
    {
        QFETCH(int, workers);
        for (int round = 0; round < 4; ++round) {
            TreeData data;
            KDTreeOpenCV tree(10, modeReader());
            QList<Node*> nodes;
            // The seed depends only on round and worker count, so a failing round can be repeated
            // with the same histograms.
            QRandomGenerator rng(quint32(round * 17 + workers));
            // The nodes are all created before filing starts, 300 per worker, so 8 workers share
            // 2400.
            for (int i = 0; i < workers * 300; ++i)
                nodes.append(data.addHistogram(randomHistogram(rng)));
            QVERIFY(fileWhileSnapshotting(
                tree, data, nodes, workers, [&](Node* n) { tree.insert(n, &data); },
                [&](Node* n) { tree.updateNode(n, &data); }));
            // One leaf per node: nothing was lost between threads, and the updateNode calls added
            // no second leaf.
            QCOMPARE(leafCount(tree), nodes.size());
            QCOMPARE(tree.countBuckets(), tree.bucketList().size());
        }
    }
};

QTEST_GUILESS_MAIN(TestKDTreeOpenCV)
#include "TestKDTreeOpenCV.moc"
