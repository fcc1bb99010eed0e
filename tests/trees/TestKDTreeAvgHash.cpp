#include "TreeFixture.h"

#include "core/IniMng.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "trees/KDTreeAvgHash.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace TreeFixture;

namespace {

KDTreeAvgHashNode* child(KDTreeAvgHashNode* n, int i)
{
    return static_cast<KDTreeAvgHashNode*>(n->children.at(i));
}

// Inserts each node's own hash.
void insertAll(KDTreeAvgHash& tree, const QList<NodeAvgHashFile*>& nodes)
{
    for (NodeAvgHashFile* n : nodes)
        tree.insert(&n->feature, n);
}

QList<Node*> nodesAt(const QList<NodeAvgHashFile*>& nodes, const QList<int>& indexes)
{
    QList<Node*> out;
    for (int i : indexes)
        out.append(nodes.at(i));
    return out;
}

// Nodes with the lowest k bits set, k = 0 .. 10. Inserted in order, the eleventh splits the
// root into A (k = 0 .. 5, pivot k = 0) and B (k = 6 .. 10, pivot k = 10).
QList<NodeAvgHashFile*> addEleven(TreeData& data)
{
    QList<NodeAvgHashFile*> nodes;
    for (int k = 0; k <= 10; ++k)
        nodes.append(data.addHash(lowBits(k)));
    return nodes;
}

QList<FeatureAvgHash> hashes(const QList<quint64>& bits)
{
    QList<FeatureAvgHash> out;
    for (quint64 b : bits)
        out.append(hash64(b));
    return out;
}

KDTreeAvgHash::Selector modeSelector(Data* data = nullptr)
{
    return KDTreeAvgHash::selectorFor<NodeAvgHashFile, NodeAvgHashGroup>(data);
}

} // namespace

class TestKDTreeAvgHash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { makeBitCount(); }
    void cleanup() { IniMng::release(); }

    void newAndClearedTreeHoldOneEmptyBucket()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        const QList<NodeAvgHashFile*> nodes = addEleven(data);

        QList<Node*> out{nodes.at(0)};
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(tree.bucketList(), QList<KDTreeAvgHashElem*>{tree.root});
        tree.search(nodes.at(0), out, &data);
        QVERIFY(out.isEmpty());

        insertAll(tree, nodes);
        QCOMPARE(tree.countBuckets(), 2);
        tree.clear();
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET));
        QVERIFY(tree.bucketNodes(tree.root).isEmpty());
        QVERIFY(!tree.containsData(nodes.at(0)));
        tree.search(nodes.at(1), out, &data);
        QVERIFY(out.isEmpty());
    }

    // Hashes with the lowest k bits set, k = 0 .. 10: pivot A stays the first hash, pivot B
    // moves to each later one in turn and ends as the last. Hash 5 is equally similar to both
    // and goes to A; so does a twelfth hash with bits 5 to 9 in the descent.
    void eleventhInsertSplitsTheBucket()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        const QList<NodeAvgHashFile*> nodes = addEleven(data);

        insertAll(tree, nodes.mid(0, 10));
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET));
        QCOMPARE(tree.bucketNodes(tree.root), nodesAt(nodes, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

        tree.insert(&nodes.at(10)->feature, nodes.at(10));
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_SPLIT));
        QCOMPARE(tree.countBuckets(), 2);
        KDTreeAvgHashNode* a = child(tree.root, 0);
        KDTreeAvgHashNode* b = child(tree.root, 1);
        QCOMPARE(tree.bucketList(), (QList<KDTreeAvgHashElem*>{a, b}));
        QCOMPARE(a->pivot, hash64(lowBits(0)));
        QCOMPARE(b->pivot, hash64(lowBits(10)));
        QCOMPARE(tree.bucketNodes(a), nodesAt(nodes, {0, 1, 2, 3, 4, 5}));
        QCOMPARE(tree.bucketNodes(b), nodesAt(nodes, {6, 7, 8, 9, 10}));

        NodeAvgHashFile* tie = data.addHash(lowBits(10) & ~lowBits(5));
        tree.insert(&tie->feature, tie);
        QCOMPARE(tree.bucketNodes(a).last(), static_cast<Node*>(tie));
        QVERIFY(tree.bucketNodes(tree.root).isEmpty());
    }

    void equalHashesMakeAFixedBucket()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        QList<NodeAvgHashFile*> nodes;
        for (int i = 0; i < 11; ++i)
            nodes.append(data.addHash(0x5555));
        insertAll(tree, nodes);
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET_FIX));

        for (int k = 1; k <= 12; ++k)
            nodes.append(data.addHash(lowBits(k * 5)));
        insertAll(tree, nodes.mid(11));
        QCOMPARE(tree.root->type, int(KDTREE_TYPE_BUCKET_FIX));
        QCOMPARE(tree.countBuckets(), 1);
        QCOMPARE(tree.bucketNodes(tree.root).size(), 23);
    }

    void bucketSizeSettingTakesEffectAtClear()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        QList<NodeAvgHashFile*> nodes;
        for (int k = 0; k < 6; ++k)
            nodes.append(data.addHash(lowBits(k * 3)));
        IniMng::instance()->setInt(IniKey::KDTREE_NLEAF, 5);
        insertAll(tree, nodes);
        QCOMPARE(tree.countBuckets(), 1);

        tree.clear();
        insertAll(tree, nodes);
        QCOMPARE(tree.nLeaf, 5);
        QCOMPARE(tree.countBuckets(), 2);
    }

    void emptyHashIsNeverIndexed()
    {
        TreeData data;
        KDTreeAvgHash tree(10, modeSelector(&data));
        NodeAvgHashFile* unreadable = data.add(new NodeAvgHashFile(data.newNID(), "/u.jpg", FeatureAvgHash(), 1));
        NodeAvgHashFile* other = data.addHash(1);

        tree.insert(&unreadable->feature, unreadable);
        tree.insertValue(FeatureAvgHash(), other);
        QVERIFY(!tree.containsData(unreadable));
        QVERIFY(!tree.containsData(other));
        QVERIFY(tree.updateNode(unreadable));
        QVERIFY(!tree.containsData(unreadable));

        FeatureAvgHash empty;
        tree.insertList({&empty, &other->feature}, other);
        QCOMPARE(tree.mNodeLeaf.values(other).size(), 1);
        QCOMPARE(tree.bucketNodes(tree.root), QList<Node*>{other});
    }

    // A tree of nLeaf 2 built by hand:
    //   root: A (split: A1 {p, r}, A2 {s}), B {q, t}
    // p = 0, q = all ones, r = 4 low bits, s = 32 low bits, t = 32 high bits.
    void searchWalksOutwardLastChildFirst_data()
    {
        QTest::addColumn<int>("searched");
        QTest::addColumn<QList<int>>("expected");
        // from B: pass 1 its bucket, pass 2 the root, B first, then A's children A2 before A1
        QTest::newRow("from bucket B") << 1 << QList<int>{4, 3, 0, 2};
        // from A1: pass 1 r; pass 2 A's subtree adds s; pass 3 the root adds B
        QTest::newRow("from bucket A1") << 0 << QList<int>{2, 3, 1, 4};
    }
    void searchWalksOutwardLastChildFirst()
    {
        QFETCH(int, searched);
        QFETCH(QList<int>, expected);
        TreeData data;
        KDTreeAvgHash tree(2);
        const QList<NodeAvgHashFile*> nodes{data.addHash(0), data.addHash(~0ULL), data.addHash(lowBits(4)),
                                            data.addHash(lowBits(32)), data.addHash(~lowBits(32))};
        insertAll(tree, nodes);
        QCOMPARE(tree.countBuckets(), 3);
        const QList<KDTreeAvgHashElem*> buckets = tree.bucketList();
        QCOMPARE(tree.bucketNodes(buckets.at(0)), nodesAt(nodes, {1, 4}));
        QCOMPARE(tree.bucketNodes(buckets.at(1)), nodesAt(nodes, {0, 2}));
        QCOMPARE(tree.bucketNodes(buckets.at(2)), nodesAt(nodes, {3}));

        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        QList<Node*> out;
        tree.search(nodes.at(searched), out, &data);
        QCOMPARE(out, nodesAt(nodes, expected));
        // what one search marked on its way hides nothing from the next ones
        for (NodeAvgHashFile* other : nodes) {
            tree.search(other, out, &data);
            QCOMPARE(out.size(), nodes.size() - 1);
        }
        tree.search(nodes.at(searched), out, &data);
        QCOMPARE(out, nodesAt(nodes, expected));
    }

    // One bucket (nLeaf 40) holds the searched node (hash 0) and the candidates, candidate i
    // with distance[i] low bits set: its similarity is 1 - distance / 64.
    void searchBudgetAndCut_data()
    {
        QTest::addColumn<int>("neMax");
        QTest::addColumn<QList<int>>("distances");
        QTest::addColumn<QList<int>>("expected");
        const QList<int> first29{5,  3,  9,  1,  7,  2,  30, 4,  8,  6,  10, 12, 11, 20, 14,
                                 13, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28};
        QTest::newRow("last at most 0.5: the 11 best after pass 1")
            << 10 << (first29 + QList<int>{32}) << QList<int>{3, 5, 1, 7, 0, 9, 4, 8, 2, 10, 12};
        QTest::newRow("last above 0.5: budget 20 keeps 21")
            << 10 << (first29 + QList<int>{31})
            << QList<int>{3, 5, 1, 7, 0, 9, 4, 8, 2, 10, 12, 11, 15, 14, 16, 17, 18, 19, 20, 13, 21};
        QList<int> all;
        for (int i = 0; i < 30; ++i)
            all.append(i);
        QTest::newRow("NE_MAX 0: every pass, in the order found") << 0 << (first29 + QList<int>{32}) << all;
        QTest::newRow("equal similarity: the later found first")
            << 2 << QList<int>{4, 1, 3, 1, 3, 40} << QList<int>{3, 1, 4};
        QTest::newRow("within budget: in the order found") << 10 << QList<int>{2, 1, 3} << QList<int>{0, 1, 2};
    }
    void searchBudgetAndCut()
    {
        QFETCH(int, neMax);
        QFETCH(QList<int>, distances);
        QFETCH(QList<int>, expected);
        IniMng::instance()->setInt(IniKey::NE_MAX, neMax);
        TreeData data;
        KDTreeAvgHash tree(40);
        NodeAvgHashFile* searched = data.addHash(0);
        tree.insert(&searched->feature, searched);
        QList<NodeAvgHashFile*> cands;
        for (int d : distances)
            cands.append(data.addHash(lowBits(d)));
        insertAll(tree, cands);

        QList<Node*> out;
        tree.search(searched, out, &data);
        QCOMPARE(out, nodesAt(cands, expected));
    }

    // The searched node is on the query side: a query candidate's pair is hidden by the view
    // filters, a node the data set gave up is dropped, and a group with two leaves in the
    // bucket is proposed once.
    void searchDropsWhatTheDataSetDoesNotShow()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        NodeAvgHashFile* searched = data.addHash(0, 2);
        NodeAvgHashFile* self = data.addHash(lowBits(1));
        NodeAvgHashFile* gone = data.addHash(lowBits(2));
        NodeAvgHashFile* query = data.addHash(lowBits(3), 2);
        auto* group = data.add(
            new NodeAvgHashGroup(data.newNID(), "/g", {"a.jpg", "b.jpg"}, hashes({lowBits(4), lowBits(5)}), 1));
        insertAll(tree, {searched, self, gone, query});
        tree.insertList({&group->features[0], &group->features[1]}, group);
        data.takeNode(gone);

        QCOMPARE(tree.bucketNodes(tree.root), (QList<Node*>{searched, self, gone, query, group, group}));
        QList<Node*> out;
        tree.search(searched, out, &data);
        QCOMPARE(out, (QList<Node*>{self, group}));
        delete gone;
    }

    // Forty groups with two leaves each in one bucket, every group's second leaf after all the
    // first ones: each group is proposed once, also beyond the first few dozen proposals.
    void manyGroupsEachProposedOnce()
    {
        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        TreeData data;
        KDTreeAvgHash tree(200);
        NodeAvgHashFile* searched = data.addHash(0);
        tree.insert(&searched->feature, searched);
        QList<Node*> groups;
        QList<NodeAvgHashGroup*> made;
        for (int i = 0; i < 40; ++i) {
            auto* g = data.add(new NodeAvgHashGroup(data.newNID(), QStringLiteral("/g%1").arg(i), {"a.jpg", "b.jpg"},
                                                    hashes({lowBits(i % 30 + 1), lowBits(i % 30 + 2)}), 1));
            tree.insert(&g->features[0], g);
            groups.append(g);
            made.append(g);
        }
        for (NodeAvgHashGroup* g : made)
            tree.insert(&g->features[1], g);
        QList<Node*> out;
        tree.search(searched, out, &data);
        QCOMPARE(out, groups);
    }

    void removeTakesEveryLeafOfTheOwnerAndKeepsBuckets()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        const QList<NodeAvgHashFile*> nodes = addEleven(data);
        insertAll(tree, nodes);
        auto* group = data.add(
            new NodeAvgHashGroup(data.newNID(), "/g", {"a.jpg", "b.jpg"}, hashes({lowBits(1), lowBits(9)}), 1));
        tree.insertList({&group->features[0], &group->features[1]}, group);
        QCOMPARE(leafCount(tree), 13);

        tree.remove(group);
        QVERIFY(!tree.containsData(group));
        QCOMPARE(leafCount(tree), 11);
        tree.remove(group);
        QCOMPARE(leafCount(tree), 11);

        for (NodeAvgHashFile* n : nodes)
            tree.remove(n);
        QCOMPARE(tree.countBuckets(), 2);
        QCOMPARE(leafCount(tree), 0);
        QVERIFY(tree.mNodeLeaf.isEmpty());
    }

    void removeFeatureTakesTheNewestEqualLeaf()
    {
        TreeData data;
        KDTreeAvgHash tree(10);
        auto* group = data.add(new NodeAvgHashGroup(data.newNID(), "/g", {"a.jpg"}, hashes({7}), 1));
        NodeAvgHashFile* x = data.addHash(8);
        NodeAvgHashFile* y = data.addHash(9);
        const FeatureAvgHash h = group->features.at(0);
        tree.insertValue(h, group);
        insertAll(tree, {x, y});
        tree.insertValue(h, group);
        QCOMPARE(tree.bucketNodes(tree.root), (QList<Node*>{group, x, y, group}));
        QVERIFY(tree.contains(&h, group));

        const FeatureAvgHash notHeld = hash64(8);
        tree.removeFeature(&notHeld, group);
        QCOMPARE(tree.bucketNodes(tree.root).size(), 4);
        tree.removeFeature(&h, group);
        QCOMPARE(tree.bucketNodes(tree.root), (QList<Node*>{group, x, y}));
        tree.removeFeature(&h, group);
        QVERIFY(!tree.contains(&h, group));
        QVERIFY(!tree.containsData(group));
        QVERIFY(tree.containsData(x));
    }

    // A node without leaves is inserted with its representing hashes, by its type: a file its
    // own hash, a group its sample by GRP_SIM_TYPE, a node of another type nothing.
    void updateNodeInsertsANodeWithoutLeaves_data()
    {
        QTest::addColumn<int>("kind"); // 0 file, 1 group, 2 plain node
        QTest::addColumn<int>("grpSimType");
        QTest::addColumn<QList<int>>("indexed"); // feature numbers that get a leaf
        QTest::newRow("file") << 0 << 2 << QList<int>{0};
        QTest::newRow("group, first") << 1 << 1 << QList<int>{0};
        QTest::newRow("group, first two and last two") << 1 << 2 << QList<int>{0, 1, 4, 5};
        QTest::newRow("group, all") << 1 << 3 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("another node type") << 2 << 2 << QList<int>{};
    }
    void updateNodeInsertsANodeWithoutLeaves()
    {
        QFETCH(int, kind);
        QFETCH(int, grpSimType);
        QFETCH(QList<int>, indexed);
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, grpSimType);
        TreeData data;
        KDTreeAvgHash tree(10, modeSelector(&data));
        const QList<FeatureAvgHash> six = hashes({1, 2, 4, 8, 16, 32});
        Node* node = nullptr;
        if (kind == 0)
            node = data.add(new NodeAvgHashFile(data.newNID(), "/f.jpg", six.at(0), 1));
        else if (kind == 1)
            node = data.add(new NodeAvgHashGroup(data.newNID(), "/g", {"1", "2", "3", "4", "5", "6"}, six, 1));
        else
            node = data.add(new Node(data.newNID(), "/n", 1));

        QVERIFY(tree.updateNode(node));
        QCOMPARE(tree.mNodeLeaf.values(node).size(), indexed.size());
        for (int i : indexed)
            QVERIFY2(tree.contains(&six.at(i), node), qPrintable(QString::number(i)));
    }

    void updateNodeLeavesPlacedLeavesAlone()
    {
        TreeData data;
        KDTreeAvgHash tree(10, modeSelector(&data));
        const QList<NodeAvgHashFile*> nodes = addEleven(data);
        insertAll(tree, nodes);
        const QList<KDTreeAvgHashElem*> buckets = tree.bucketList();
        const QList<Node*> inA = tree.bucketNodes(buckets.at(0));

        for (NodeAvgHashFile* n : nodes)
            QVERIFY(!tree.updateNode(n));
        QCOMPARE(tree.bucketList(), buckets);
        QCOMPARE(tree.bucketNodes(buckets.at(0)), inA);
    }

    // A re-targeted image: the node's hash changes from that of bucket B to one of bucket A.
    // Its leaf moves, so that the search finds its new partners.
    void updateNodeMovesTheLeafOfAChangedHash()
    {
        TreeData data;
        KDTreeAvgHash tree(10, modeSelector(&data));
        const QList<NodeAvgHashFile*> nodes = addEleven(data);
        insertAll(tree, nodes);
        KDTreeAvgHashNode* a = child(tree.root, 0);
        KDTreeAvgHashNode* b = child(tree.root, 1);
        NodeAvgHashFile* moved = nodes.at(10);
        QVERIFY(tree.bucketNodes(b).contains(moved));

        // (Data::setNode keeps a file node's feature when the path is unchanged: write it here.)
        moved->feature = hash64(lowBits(2));
        QVERIFY(tree.updateNode(moved));
        QVERIFY(tree.bucketNodes(a).contains(moved));
        QVERIFY(!tree.bucketNodes(b).contains(moved));
        QCOMPARE(tree.mNodeLeaf.values(moved).size(), 1);
        QVERIFY(tree.contains(&moved->feature, moved));
        QList<Node*> out;
        tree.search(moved, out, &data);
        QCOMPARE(out.mid(0, 6), nodesAt(nodes, {0, 1, 2, 3, 4, 5}));
        QVERIFY(!tree.updateNode(moved));

        // A placeholder whose contents are in a cache block reads empty: its leaf stays.
        moved->clear();
        QVERIFY(!tree.updateNode(moved));
        QVERIFY(tree.bucketNodes(a).contains(moved));
    }

    // A group keeps the extra leaves the group rating gave it while their hashes are still
    // among its features; a hash it lost leaves, a newly selected one comes in.
    void updateNodeFollowsAGroupsFeatures()
    {
        TreeData data;
        KDTreeAvgHash tree(10, modeSelector(&data));
        const QList<FeatureAvgHash> f = hashes({1, 2, 4, 8, 16, 32, 64});
        auto* group =
            data.add(new NodeAvgHashGroup(data.newNID(), "/g", {"0", "1", "2", "3", "4", "5"}, f.mid(0, 6), 1));
        QVERIFY(tree.updateNode(group));
        tree.insert(&f.at(2), group);
        QCOMPARE(tree.mNodeLeaf.values(group).size(), 5);
        QVERIFY(!tree.updateNode(group));
        QCOMPARE(tree.mNodeLeaf.values(group).size(), 5);

        group->features = QList<FeatureAvgHash>{f.at(1), f.at(2), f.at(3), f.at(4), f.at(6)};
        QVERIFY(tree.updateNode(group));
        QVERIFY(!tree.contains(&f.at(0), group));
        QVERIFY(!tree.contains(&f.at(5), group));
        QVERIFY(tree.contains(&f.at(6), group));
        // f1, f2 (the rating's leaf now stands for the selected f2), f4, f6
        QCOMPARE(tree.mNodeLeaf.values(group).size(), 4);
    }

    // Workers file nodes while this thread reads bucket snapshots; run repeatedly with 1 and 8.
    void snapshotsWhileOtherThreadsInsert_data() { addWorkerRows(); }
    void snapshotsWhileOtherThreadsInsert()
    {
        QFETCH(int, workers);
        for (int round = 0; round < 4; ++round) {
            TreeData data;
            KDTreeAvgHash tree(10, modeSelector(&data));
            QList<Node*> nodes;
            QRandomGenerator rng(quint32(round * 31 + workers));
            for (int i = 0; i < workers * 400; ++i)
                nodes.append(data.addHash(rng.generate64()));
            QVERIFY(fileWhileSnapshotting(
                tree, data, nodes, workers,
                [&tree](Node* n) { tree.insert(&static_cast<NodeAvgHashFile*>(n)->feature, n); },
                [&tree](Node* n) { tree.updateNode(n); }));
            QCOMPARE(leafCount(tree), nodes.size());
            QCOMPARE(tree.countBuckets(), tree.bucketList().size());
            QVERIFY(tree.countBuckets() >= nodes.size() / 10);
        }
    }
};

QTEST_GUILESS_MAIN(TestKDTreeAvgHash)
#include "TestKDTreeAvgHash.moc"
