// The group keypoint tree: leaves that keep their own histogram copies, several per group
// node, split on the bin of largest variance.

#include "TreeFixture.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "modes/NodeOpenCVDir.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"
#include "support/NodeRecords.h"
#include "trees/KDTreeOpenCV2.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace TreeFixture;
using TestSupport::histogram;

namespace {

KDTreeOpenCV2::Selector modeSelector(Data* data)
{
    return KDTreeOpenCV2::selectorFor<NodeOpenCVFile, NodeOpenCVDir, NodeOpenCVGroup>(data);
}

// Histogram number k of a group: bin 7 holds k / 10, so the histograms differ one from another.
FeatureOpenCV numbered(int k)
{
    return histogram({{1, 0.5f}, {7, float(k) / 10.0f}});
}

NodeOpenCVGroup* addGroup(TreeData& data, const QList<FeatureOpenCV>& features)
{
    QStringList names;
    for (int i = 0; i < features.size(); ++i)
        names << QStringLiteral("%1.png").arg(i);
    return data.add(
        new NodeOpenCVGroup(data.newNID(), QStringLiteral("/g/%1").arg(data.nodeCount(0)), names, features, 1));
}

KDTreeOpenCV2Node* child(KDTreeOpenCV2Node* n, int i)
{
    return static_cast<KDTreeOpenCV2Node*>(n->children.at(i));
}

QList<FeatureOpenCV> featuresIn(KDTreeOpenCV2Node* bucket)
{
    QList<FeatureOpenCV> out;
    for (auto* e : bucket->children)
        out.append(static_cast<KDTreeOpenCV2Leaf*>(e)->feature);
    return out;
}

FeatureOpenCV randomHistogram(QRandomGenerator& rng)
{
    FeatureOpenCV f;
    for (int k = 0; k < 30; ++k)
        f.bins.insert(int(rng.bounded(600)), float(rng.bounded(1.0)) / 30.0f);
    return f;
}

} // namespace

class TestKDTreeOpenCV2 : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { IniMng::release(); }

    // A group of six histograms owns the leaves its sampling type selects.
    void updateNodeIndexesTheSelection_data()
    {
        QTest::addColumn<int>("grpSimType");
        QTest::addColumn<QList<int>>("indexed");
        QTest::newRow("1 the first") << 1 << QList<int>{0};
        QTest::newRow("2 the first two and the last two") << 2 << QList<int>{0, 1, 4, 5};
        QTest::newRow("3 all") << 3 << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void updateNodeIndexesTheSelection()
    {
        QFETCH(int, grpSimType);
        QFETCH(QList<int>, indexed);
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, grpSimType);
        TreeData data;
        KDTreeOpenCV2 tree(10, modeSelector(&data));
        QList<FeatureOpenCV> six;
        for (int k = 0; k < 6; ++k)
            six.append(numbered(k));
        NodeOpenCVGroup* g = addGroup(data, six);
        QVERIFY(tree.updateNode(g));
        QCOMPARE(tree.mNodeLeaf.values(g).size(), indexed.size());
        for (int k = 0; k < 6; ++k)
            QCOMPARE(tree.contains(&six[k], g), indexed.contains(k));
        // a second update finds every leaf where its histogram leads
        QVERIFY(!tree.updateNode(g));
    }

    // Equal histograms of one owner make several leaves; removing that histogram takes one
    // of them, the newest.
    void removeFeatureTakesTheNewestEqualLeaf()
    {
        TreeData data;
        KDTreeOpenCV2 tree(10);
        const FeatureOpenCV same = numbered(3);
        NodeOpenCVGroup* g = addGroup(data, {same, same, same});
        tree.insertList({&g->features[0], &g->features[1], &g->features[2]}, g);
        const QList<KDTreeOpenCV2Leaf*> before = tree.mNodeLeaf.values(g);
        QCOMPARE(before.size(), 3);
        tree.removeFeature(&same, g);
        const QList<KDTreeOpenCV2Leaf*> after = tree.mNodeLeaf.values(g);
        QCOMPARE(after.size(), 2);
        QVERIFY(!after.contains(before.first()));
        QCOMPARE(leafCount(tree), 2);
        const FeatureOpenCV other = numbered(4);
        tree.removeFeature(&other, g);
        QCOMPARE(leafCount(tree), 2);
    }

    // The split reads the leaves' own copies: changing the owner's histograms after they were
    // inserted changes nothing of it. Six values 0.1 and five 0.5 at bin 2: the only threshold
    // is 0.3, the six go low; a value equal to the threshold descends high.
    void splitUsesTheStoredCopies()
    {
        TreeData data;
        KDTreeOpenCV2 tree(10);
        QList<FeatureOpenCV> hists;
        for (int i = 0; i < 11; ++i)
            hists.append(histogram({{1, 0.5f}, {2, i % 2 ? 0.5f : 0.1f}}));
        NodeOpenCVGroup* g = addGroup(data, hists);
        for (int i = 0; i < 10; ++i)
            tree.insert(&g->features[i], g);
        for (FeatureOpenCV& f : g->features)
            f = FeatureOpenCV(); // the node changes; the leaves keep their copies
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET));
        tree.insert(&hists[10], g);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_SPLIT));
        QCOMPARE(tree.root->splitKey, 2);
        QCOMPARE(tree.root->threshold, 0.3f);
        QVERIFY(child(tree.root, 0)->bLow);
        QCOMPARE(featuresIn(child(tree.root, 0)).size(), 6);
        QCOMPARE(featuresIn(child(tree.root, 1)).size(), 5);
        for (const FeatureOpenCV& f : featuresIn(child(tree.root, 0)))
            QCOMPARE(f.bins.value(2), 0.1f);

        NodeOpenCVGroup* h = addGroup(data, {histogram({{2, 0.3f}}), histogram({{2, 0.29f}})});
        tree.insertList({&h->features[0], &h->features[1]}, h);
        const QList<KDTreeOpenCV2Leaf*> leaves = tree.mNodeLeaf.values(h); // newest first
        QCOMPARE(leaves.size(), 2);
        QCOMPARE(leaves.at(0)->parent, static_cast<KDTreeOpenCV2Elem*>(child(tree.root, 0)));
        QCOMPARE(leaves.at(1)->parent, static_cast<KDTreeOpenCV2Elem*>(child(tree.root, 1)));
    }

    // Eleven equal histograms cannot be split; the bucket becomes fixed and takes every later
    // leaf. An empty histogram (an unreadable image) gets no leaf at all.
    void equalHistogramsFixTheBucketAndEmptyOnesStayOut()
    {
        TreeData data;
        KDTreeOpenCV2 tree(10);
        QList<FeatureOpenCV> hists;
        for (int i = 0; i < 12; ++i)
            hists.append(numbered(5));
        hists.append(FeatureOpenCV());
        NodeOpenCVGroup* g = addGroup(data, hists);
        for (FeatureOpenCV& f : g->features)
            tree.insert(&f, g);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET_FIX));
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(leafCount(tree), 12);
        const FeatureOpenCV empty;
        QVERIFY(!tree.contains(&empty, g));
    }

    // The leaves follow changed histograms: a histogram the node no longer has loses its leaf,
    // a newly selected one gains one.
    void updateNodeFollowsChangedHistograms()
    {
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, 1);
        TreeData data;
        KDTreeOpenCV2 tree(10, modeSelector(&data));
        NodeOpenCVGroup* g = addGroup(data, {numbered(1), numbered(2)});
        QVERIFY(tree.updateNode(g));
        NodeOpenCVGroup changed(*g);
        changed.features[0] = numbered(9);
        data.setNode(g, &changed);
        QVERIFY(tree.updateNode(g));
        const FeatureOpenCV oldFirst = numbered(1), newFirst = numbered(9);
        QVERIFY(!tree.contains(&oldFirst, g));
        QVERIFY(tree.contains(&newFirst, g));
        QCOMPARE(leafCount(tree), 1);
    }

    // The search proposes the owners of leaves near the node's own, each once, never the
    // node itself nor a node the data set does not hold.
    void searchProposesNearGroups()
    {
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, 3);
        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        TreeData data;
        KDTreeOpenCV2 tree(10, modeSelector(&data));
        NodeOpenCVGroup* a = addGroup(data, {numbered(1), numbered(2), numbered(3)});
        NodeOpenCVGroup* b = addGroup(data, {numbered(1), numbered(2)});
        NodeOpenCVGroup stranger(0, QStringLiteral("/elsewhere"), {QStringLiteral("x.png")}, {numbered(2)}, 1);
        for (Node* n : QList<Node*>{a, b, &stranger})
            tree.updateNode(n);
        QList<Node*> out;
        tree.search(a, out, &data);
        QCOMPARE(out, QList<Node*>{b});
        tree.search(b, out, &data);
        QCOMPARE(out, QList<Node*>{a});
        tree.remove(b);
        tree.search(a, out, &data);
        QVERIFY(out.isEmpty());
    }

    // Workers file group nodes while this thread reads bucket snapshots; run repeatedly with
    // 1 and 8.
    void snapshotsWhileOtherThreadsInsert_data() { addWorkerRows(); }
    void snapshotsWhileOtherThreadsInsert()
    {
        QFETCH(int, workers);
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, 2);
        for (int round = 0; round < 4; ++round) {
            TreeData data;
            KDTreeOpenCV2 tree(10, modeSelector(&data));
            QList<Node*> nodes;
            QRandomGenerator rng(quint32(round * 31 + workers));
            for (int i = 0; i < workers * 150; ++i) {
                QList<FeatureOpenCV> fs;
                for (int k = 0; k < 5; ++k)
                    fs.append(randomHistogram(rng));
                nodes.append(addGroup(data, fs));
            }
            QVERIFY(fileWhileSnapshotting(
                tree, data, nodes, workers,
                [&](Node* n) {
                    auto* g = static_cast<NodeOpenCVGroup*>(n);
                    tree.insertList({&g->features[0], &g->features[1], &g->features[3], &g->features[4]}, g);
                },
                [&](Node* n) { tree.updateNode(n); }));
            QCOMPARE(leafCount(tree), nodes.size() * 4);
            QCOMPARE(tree.countBuckets(), tree.bucketList().size());
        }
    }
};

QTEST_GUILESS_MAIN(TestKDTreeOpenCV2)
#include "TestKDTreeOpenCV2.moc"
