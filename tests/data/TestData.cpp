#include "core/IniMng.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "modes/DataBinFile.h"

#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include <QtTest>

namespace {

// The smallest mode: Bin file nodes filed on a side by path, edges made by hand.
class PlainData : public Data
{
public:
    QList<Node*> removed;

    ~PlainData() override
    {
        qDeleteAll(sNs.toList());
        qDeleteAll(sNq.toList());
        qDeleteAll(sEs.toList());
        qDeleteAll(sEq.toList());
    }
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    void removeNode(Node* n) override
    {
        removed.append(n);
        takeNode(n);
    }

    NodeBinFile* add(const QString& path, int side, int level = 1)
    {
        auto* n = new NodeBinFile(newNID(), path, QByteArray(16, char(uniNID)), level);
        if (side == 1) {
            appendNodeS(n);
            mPathNodes.insert(path, n);
        } else {
            appendNodeQ(n);
            mPathNodeq.insert(path, n);
        }
        return n;
    }
    Edge* link(Node* a, Node* b, const QByteArray& key = "0.90", int level = 1)
    {
        auto* e = new Edge(newEID(), key, level);
        addEdge(a, b, e, pairSide(a, b));
        return e;
    }
};

QSet<Node*> asSet(const QList<Node*>& l)
{
    return QSet<Node*>(l.begin(), l.end());
}
QSet<Edge*> asSet(const QList<Edge*>& l)
{
    return QSet<Edge*>(l.begin(), l.end());
}

} // namespace

class TestData : public QObject
{
    Q_OBJECT
private slots:
    void init() { IniMng::release(); }
    void cleanupTestCase() { IniMng::release(); }

    void idCountersAreIndependent()
    {
        PlainData d;
        QCOMPARE(d.newNID(), 0);
        QCOMPARE(d.newNID(), 1);
        QCOMPARE(d.newEID(), 0);
        QCOMPARE(d.newNID(), 2);
        QCOMPARE(d.newEID(), 1);
    }

    void nodeAtAcrossSides()
    {
        PlainData d;
        Node* s0 = d.add("/s0", 1);
        Node* s1 = d.add("/s1", 1);
        Node* q0 = d.add("/q0", 2);
        QCOMPARE(d.nodeAt(0, 0), s0);
        QCOMPARE(d.nodeAt(1, 0), s1);
        QCOMPARE(d.nodeAt(2, 0), q0);
        QCOMPARE(d.nodeAt(3, 0), nullptr);
        QCOMPARE(d.nodeAt(-1, 0), nullptr);
        QCOMPARE(d.nodeAt(0, 2), q0);
        QCOMPARE(d.nodeAt(0, 3), nullptr);
        QCOMPARE(d.nodeCount(0), 3);
        QCOMPARE(d.nodeCount(2), 1);
        QCOMPARE(d.nodeCount(5), 0);
    }

    void findNodeAcrossSides()
    {
        PlainData d;
        Node* s = d.add("/same", 1);
        Node* q = d.add("/same", 2);
        Node* qo = d.add("/qonly", 2);
        QCOMPARE(d.findNode("/same", 0), s); // the self side first
        QCOMPARE(d.findNode("/same", 2), q);
        QCOMPARE(d.findNode("/qonly", 0), qo);
        QCOMPARE(d.findNode("/qonly", 1), nullptr);
        QCOMPARE(d.findNode("/same", 3), nullptr);
        QCOMPARE(d.findNode("/SAME", 0), nullptr);
        QVERIFY(!d.mPathNodes.contains("/SAME")); // looking up adds no key
        QVERIFY(d.containsPath("/qonly", 0));
        QVERIFY(!d.containsPath("/qonly", 1));
    }

    void containsNodeBySide()
    {
        PlainData d;
        Node* s = d.add("/s", 1);
        Node* q = d.add("/q", 2);
        QVERIFY(d.containsNode(s, 1));
        QVERIFY(!d.containsNode(s, 2));
        QVERIFY(d.containsNode(q, 0));
        QVERIFY(!d.containsNode(s, 3));
        QVERIFY(d.containsNodeLocked(q, 2));
        // a loader appends to the list directly; membership follows
        auto* loaded = new NodeBinFile(9, "/l", QByteArray(), 1);
        d.sNs.append(loaded);
        QVERIFY(d.containsNode(loaded, 1));
        d.takeNode(loaded);
        QVERIFY(!d.containsNode(loaded, 0));
        delete loaded;
    }

    void listMembershipFollowsEveryChange()
    {
        NodeBinFile a, b;
        IndexedList<Node> l;
        l.append(&a);
        l.append(&b);
        l.append(&a);
        QVERIFY(l.removeOne(&a)); // one of two occurrences
        QVERIFY(l.contains(&a));
        QCOMPARE(l.indexOf(&a), 1);
        QCOMPARE(l.takeAt(1), &a);
        QVERIFY(!l.contains(&a));
        QVERIFY(!l.removeOne(&a));
        l.insert(0, &a);
        QCOMPARE(l.toList(), (QList<Node*>{&a, &b}));
        l.removeAt(1);
        QVERIFY(!l.contains(&b));
        l.clear();
        QVERIFY(!l.contains(&a));
    }

    void nodeEdgeMapKeepsReverseFiling()
    {
        NodeBinFile a, b, c;
        Edge e, f;
        NodeEdgeMap m;
        m.insert(&a, &e);
        m.insert(&b, &e);
        m.insert(&a, &f);
        m.insert(&c, &f);
        QCOMPARE(m.values(&a), (QList<Edge*>{&f, &e})); // newest first
        m.remove(&a);
        QCOMPARE(m.nodesOf(&e), QList<Node*>{&b});
        QCOMPARE(m.nodesOf(&f), QList<Node*>{&c});
        QVERIFY(!m.contains(&a));
        QCOMPARE(m.removeEdge(&f), 1);
        QVERIFY(!m.containsEdge(&f));
        QVERIFY(!m.contains(&c));
        QCOMPARE(m.remove(&b, &e), 1);
        QVERIFY(!m.containsEdge(&e));
        QVERIFY(m.isEmpty());
    }

    // edgeBetween answers from the filings left after every kind of removal, an edge from a
    // node to itself and a pair filed again included.
    void nodeEdgeMapFindsEdgesAfterRemovals()
    {
        NodeBinFile a, b, c;
        Edge e, f, g, self;
        NodeEdgeMap m;
        m.insertEdge(&a, &b, &e);
        m.insertEdge(&b, &c, &f);
        m.insertEdge(&a, &a, &self);
        QCOMPARE(m.edgeBetween(&a, &b), &e);
        QCOMPARE(m.edgeBetween(&c, &b), &f);
        QCOMPARE(m.edgeBetween(&a, &a), &self);
        QCOMPARE(m.edgeBetween(&a, &c), nullptr);

        QCOMPARE(m.removeEdge(&self), 2);
        QCOMPARE(m.edgeBetween(&a, &a), nullptr);
        QCOMPARE(m.edgeBetween(&b, &a), &e); // a keeps its other edge

        QCOMPARE(m.remove(&b, &e), 1);
        QCOMPARE(m.edgeBetween(&a, &b), nullptr);
        QCOMPARE(m.edgeBetween(&b, &c), &f);

        m.remove(&c);
        QCOMPARE(m.edgeBetween(&b, &c), nullptr);
        m.insertEdge(&c, &b, &g);
        QCOMPARE(m.edgeBetween(&b, &c), &g);

        // a node with many edges and one with a single edge, asked both ways round
        NodeBinFile hub, d;
        Edge h1, h2, h3;
        m.insertEdge(&hub, &a, &h1);
        m.insertEdge(&d, &hub, &h2);
        m.insertEdge(&hub, &c, &h3);
        QCOMPARE(m.edgeBetween(&hub, &d), &h2);
        QCOMPARE(m.edgeBetween(&d, &hub), &h2);
        QCOMPARE(m.edgeBetween(&a, &hub), &h1);
        QCOMPARE(m.edgeBetween(&d, &a), nullptr);

        m.clear();
        QCOMPARE(m.edgeBetween(&b, &c), nullptr);
        m.insert(&a, &e);
        m.insert(&c, &e);
        QCOMPARE(m.edgeBetween(&c, &a), &e);
    }

    void takeNodeOfForeignNodeChangesNothing()
    {
        PlainData d;
        d.add("/s", 1);
        NodeBinFile stranger(7, "/x", QByteArray(), 1);
        d.takeNode(&stranger);
        QCOMPARE(d.nodeCount(0), 1);
    }

    void pairSideAndEdgeFiling()
    {
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* q = d.add("/q", 2);
        Node* r = d.add("/r", 2);
        QCOMPARE(d.pairSide(a, b), 1);
        QCOMPARE(d.pairSide(a, q), 2);
        QCOMPARE(d.pairSide(q, r), 0);
        Edge* ab = d.link(a, b);
        Edge* aq = d.link(a, q);
        QCOMPARE(d.sideOfEdge(ab), 1);
        QCOMPARE(d.sideOfEdge(aq), 2);
        QCOMPARE(d.edges(0), (QList<Edge*>{ab, aq})); // self edges before query edges
        QCOMPARE(d.edgeCount(0), 2);
        QCOMPARE(d.edgeAt(1, 0), aq);
        QVERIFY(d.isModified());
        QCOMPARE(d.nMemEdge, ab->memSize() + aq->memSize());
    }

    void nodesOfEdgeBySide()
    {
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Edge* e = d.link(a, b);
        QList<Node*> out;
        d.nodesOfEdge(e, out, 1);
        QCOMPARE(asSet(out), (QSet<Node*>{a, b}));
        d.nodesOfEdge(e, out, 0); // side 0 looks on the query side
        QVERIFY(out.isEmpty());
    }

    void edgesOfNodesListsEachOnce()
    {
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* c = d.add("/c", 1);
        Node* q = d.add("/q", 2);
        Edge* ab = d.link(a, b);
        Edge* bc = d.link(b, c);
        Edge* aq = d.link(a, q);
        const QList<Edge*> self = d.edgesOfNodes({a, b}, 1);
        QCOMPARE(self.size(), 2);
        QCOMPARE(asSet(self), (QSet<Edge*>{ab, bc}));
        QCOMPARE(asSet(d.edgesOfNodes({a}, 0)), (QSet<Edge*>{ab, aq}));
        QCOMPARE(asSet(d.edgesOfNodes({a}, 2)), (QSet<Edge*>{aq}));
        QVERIFY(d.edgesOfNodes({a}, 4).isEmpty());
    }

    void connectedNodesOneStepAway()
    {
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* c = d.add("/c", 1);
        Node* q = d.add("/q", 2);
        d.link(a, b);
        d.link(b, c);
        d.link(a, b, "0.95"); // a second edge to the same node counts once
        d.link(a, q);
        QCOMPARE(asSet(d.connectedNodes(a, 1)), (QSet<Node*>{b}));
        QCOMPARE(asSet(d.connectedNodes(a, 0)), (QSet<Node*>{b, q}));
        QCOMPARE(d.connectedNodes(a, 0).size(), 2);
        QCOMPARE(asSet(d.connectedNodes(b, 1)), (QSet<Node*>{a, c}));
        Node* loop = d.add("/loop", 1);
        d.link(loop, loop);
        QVERIFY(d.connectedNodes(loop, 1).isEmpty());
    }

    void edgeBetweenSides()
    {
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* q = d.add("/q", 2);
        Node* r = d.add("/r", 2);
        Edge* older = d.link(a, b, "0.80");
        Edge* newer = d.link(a, b, "0.90");
        QCOMPARE(d.edgeBetween(a, b, 1), newer); // newest first
        QCOMPARE(d.mNEs.values(a), (QList<Edge*>{newer, older}));
        QCOMPARE(d.edgeBetween(b, a, 0), newer);
        QVERIFY(older != newer);
        Edge* aq = d.link(q, a);
        QCOMPARE(d.edgeBetween(a, q, 0), aq); // a self and a query node: the query side
        QCOMPARE(d.edgeBetween(a, q, 1), nullptr);
        // two query nodes: side 0 finds nothing even when an edge joins them
        auto* qr = new Edge(d.newEID(), "0.99", 1);
        d.addEdge(q, r, qr, 2);
        QCOMPARE(d.edgeBetween(q, r, 0), nullptr);
        QCOMPARE(d.edgeBetween(q, r, 2), qr);
        QCOMPARE(d.edgeBetween(a, d.add("/c", 1), 1), nullptr);
    }

    void removeEdgeLevelRule_data()
    {
        QTest::addColumn<int>("edgeLevel");
        QTest::addColumn<bool>("removed");
        QTest::newRow("below default") << 0 << true;
        QTest::newRow("at default") << 1 << true;
        QTest::newRow("raised") << 2 << false;
        QTest::newRow("top") << 255 << false;
    }
    void removeEdgeLevelRule()
    {
        QFETCH(int, edgeLevel);
        QFETCH(bool, removed);
        IniMng::instance()->setInt(IniKey::EDGE_LEVEL_DEF, 1);
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* c = d.add("/c", 1);
        d.link(a, b, "0.9", edgeLevel);
        Edge* keep = d.link(b, c);
        d.bsEsSorted = true;
        const qint64 mem = d.nMemEdge;
        QCOMPARE(d.removeEdge(b, a, 0), removed);
        QCOMPARE(d.edgeCount(1), removed ? 1 : 2);
        QCOMPARE(d.edgeBetween(a, b, 1) == nullptr, removed);
        QCOMPARE(d.connectedNodes(a, 1).isEmpty(), removed);
        QCOMPARE(d.bsEsSorted, !removed);
        QCOMPARE(d.nMemEdge, mem); // the removal leaves the edge total alone
        QCOMPARE(d.edgeBetween(b, c, 1), keep);
        QVERIFY(!d.removeEdge(a, c, 1)); // no edge between them
    }

    // A level is set or stepped within 0 to 255, only on an edge the data set still holds,
    // and only once the data set's lock is free.
    void setEdgeLevel_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("step");
        QTest::addColumn<int>("to");
        QTest::newRow("step up") << 4 << 1 << true << 5;
        QTest::newRow("step up at top") << 255 << 1 << true << 255;
        QTest::newRow("step down at bottom") << 0 << -1 << true << 0;
        QTest::newRow("step down") << 1 << -1 << true << 0;
        QTest::newRow("set") << 9 << 200 << false << 200;
        QTest::newRow("set above top") << 9 << 300 << false << 255;
        QTest::newRow("set below bottom") << 9 << -3 << false << 0;
    }
    void setEdgeLevel()
    {
        QFETCH(int, from);
        QFETCH(int, level);
        QFETCH(bool, step);
        QFETCH(int, to);
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* q = d.add("/q", 2);
        Edge* self = d.link(a, b, "0.9", from);
        Edge* query = d.link(q, a, "0.9", from);
        d.bModified = false;
        QVERIFY(d.setEdgeLevel(self, level, step));
        QVERIFY(d.setEdgeLevel(query, level, step));
        QCOMPARE(int(self->level), to);
        QCOMPARE(int(query->level), to);
        QVERIFY(!d.bModified);
        Edge foreign(99, "0.9", from);
        QVERIFY(!d.setEdgeLevel(&foreign, level, step));
        QCOMPARE(int(foreign.level), from);

        // a holder of the lock sees no change until it lets go
        d.mutex.lock();
        std::atomic<bool> done{false};
        std::unique_ptr<QThread> writer(QThread::create([&] {
            d.setEdgeLevel(self, 17);
            done = true;
        }));
        writer->start();
        QTest::qWait(50);
        QVERIFY(!done);
        QCOMPARE(int(self->level), to);
        d.mutex.unlock();
        QVERIFY(writer->wait(10000));
        QCOMPARE(int(self->level), 17);
    }

    // The side of a new edge is taken from its nodes in the hold that files it; a pair
    // without a side leaves the edge with the caller and the data set unchanged.
    void addEdgeOnPairSide_data()
    {
        QTest::addColumn<int>("sideA"); // 1 self, 2 query, 0 not in the data set
        QTest::addColumn<int>("sideB");
        QTest::addColumn<int>("filed");
        QTest::newRow("two self nodes") << 1 << 1 << 1;
        QTest::newRow("a self and a query node") << 1 << 2 << 2;
        QTest::newRow("a query and a self node") << 2 << 1 << 2;
        QTest::newRow("two query nodes") << 2 << 2 << 0;
        QTest::newRow("a self node and one that left") << 1 << 0 << 0;
        QTest::newRow("a query node and one that left") << 0 << 2 << 0;
    }
    void addEdgeOnPairSide()
    {
        QFETCH(int, sideA);
        QFETCH(int, sideB);
        QFETCH(int, filed);
        PlainData d;
        Node* a = d.add("/a", sideA ? sideA : 1);
        Node* b = d.add("/b", sideB ? sideB : 1);
        for (Node* n : {a, b}) {
            if ((n == a ? sideA : sideB) == 0)
                d.takeNode(n);
        }
        Edge e(d.newEID(), "0.90", 1);
        QCOMPARE(d.addEdgeOnPairSide(a, b, &e), filed);
        QCOMPARE(d.edgeCount(1), filed == 1 ? 1 : 0);
        QCOMPARE(d.edgeCount(2), filed == 2 ? 1 : 0);
        QCOMPARE(d.edgeBetween(a, b, 0), filed ? &e : nullptr);
        QCOMPARE(d.isModified(), filed != 0);
        // the edge is the test's: take it back before the data set deletes it
        d.sEs.removeOne(&e);
        d.sEq.removeOne(&e);
        if (sideA == 0)
            delete a;
        if (sideB == 0)
            delete b;
    }

    // An edge from a node to itself is the only edge "between" the node and itself: the
    // node's edges to other nodes are never taken for it.
    void edgeOfANodeToItself_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("withLoop");
        QTest::newRow("self side, no loop") << 1 << false;
        QTest::newRow("self side, loop") << 1 << true;
        QTest::newRow("side 0, loop") << 0 << true;
        QTest::newRow("query side, no loop") << 2 << false;
        QTest::newRow("query side, loop") << 2 << true;
    }
    void edgeOfANodeToItself()
    {
        QFETCH(int, side);
        QFETCH(bool, withLoop);
        IniMng::instance()->setInt(IniKey::EDGE_LEVEL_DEF, 1);
        PlainData d;
        const int edgeSide = side == 2 ? 2 : 1;
        Node* a = d.add("/a", edgeSide);
        Node* other = d.add("/other", 1);
        Edge* loop = nullptr;
        if (withLoop) {
            loop = new Edge(d.newEID(), "1.00", 1);
            d.addEdge(a, a, loop, edgeSide);
        }
        // the newer edge comes first among a's edges
        Edge* kept = d.link(a, other);
        QCOMPARE(d.edgeBetween(a, a, side), loop);
        QCOMPARE(d.removeEdge(a, a, side), withLoop);
        QCOMPARE(d.edgeCount(edgeSide), 1);
        QCOMPARE(d.edgeBetween(a, other, edgeSide), kept);
        QCOMPARE(asSet(d.mNEs.nodesOf(kept) + d.mNEq.nodesOf(kept)), (QSet<Node*>{a, other}));
        QCOMPARE(d.connectedNodes(a, edgeSide), QList<Node*>{other});
        QCOMPARE(d.edgeBetween(a, a, side), nullptr);
        QVERIFY(!d.removeEdge(a, a, side));
    }

    // Past 32 items the lists of a node's edges and neighbours switch to a set for the
    // duplicates: each edge and each neighbour still comes once, on either side of the switch.
    void hubListsEachEdgeAndNodeOnce_data()
    {
        QTest::addColumn<int>("partners");
        QTest::newRow("31") << 31;
        QTest::newRow("32") << 32;
        QTest::newRow("33") << 33;
        QTest::newRow("100") << 100;
    }
    void hubListsEachEdgeAndNodeOnce()
    {
        QFETCH(int, partners);
        PlainData d;
        Node* hub = d.add("/hub", 1);
        QList<Node*> others;
        QSet<Edge*> hubEdges;
        hubEdges.insert(d.link(hub, hub)); // filed twice under the hub
        for (int i = 0; i < partners; ++i) {
            others.append(d.add(QStringLiteral("/p%1").arg(i), 1));
            hubEdges.insert(d.link(hub, others.last()));
            if (i % 3 == 0) // a second edge to the same partner
                hubEdges.insert(d.link(others.last(), hub, "0.95"));
        }
        Edge* between = d.link(others.at(0), others.at(1)); // not the hub's
        const QList<Edge*> es = d.edgesOfNodes({hub}, 1);
        QCOMPARE(es.size(), hubEdges.size());
        QCOMPARE(asSet(es), hubEdges);
        // the hub's edges reached again through its partners still count once
        const QList<Edge*> all = d.edgesOfNodes({others.at(0), hub, others.at(1), others.last()}, 0);
        QCOMPARE(all.size(), hubEdges.size() + 1);
        QCOMPARE(asSet(all), hubEdges + QSet<Edge*>{between});
        const QList<Node*> ns = d.connectedNodes(hub, 1);
        QCOMPARE(ns.size(), partners);
        QCOMPARE(asSet(ns), asSet(others));
        const QList<Node*> ofFirst = d.connectedNodes(others.at(0), 0);
        QCOMPARE(ofFirst.size(), 2);
        QCOMPARE(asSet(ofFirst), (QSet<Node*>{hub, others.at(1)}));
    }

    void setNodeKeepsFeatureOfSamePath()
    {
        PlainData d;
        NodeBinFile* stored = d.add("/a", 1);
        stored->bDirty = false;
        const QByteArray md5 = stored->md5;
        NodeBinFile source(stored->nid, "/a", QByteArray(16, 'n'), 5);
        source.bDirty = false;
        d.setNode(stored, &source);
        QCOMPARE(stored->md5, md5);
        QCOMPARE(int(stored->level), 5);
        QVERIFY(stored->bDirty);
        NodeBinFile moved(stored->nid, "/b", QByteArray(16, 'n'), 5);
        d.setNode(stored, &moved);
        QCOMPARE(stored->md5, QByteArray(16, 'n'));

        NodeBinFile copy;
        d.getNode(stored, &copy);
        QCOMPARE(copy.path, QStringLiteral("/b"));
        QCOMPARE(copy.md5, stored->md5);
    }

    void unmapPathFindsEntryByPath()
    {
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        d.unmapPathNoLock(a, 1);
        QVERIFY(!d.mPathNodes.contains("/a"));
        b->path = "/renamed"; // the map was not told
        d.unmapPathNoLock(b, 1);
        QVERIFY(d.mPathNodes.isEmpty());
    }

    // Node filter, value, node levels, edge filter, value, edge level, key -> hidden.
    void isFilteredOut_data()
    {
        QTest::addColumn<int>("nodeFilter");
        QTest::addColumn<int>("nodeVal");
        QTest::addColumn<int>("la");
        QTest::addColumn<int>("lb");
        QTest::addColumn<int>("edgeFilter");
        QTest::addColumn<int>("edgeVal");
        QTest::addColumn<int>("edgeLevel");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("hidden");
        // limits are 0.80 to 1.00 throughout
        QTest::newRow("all shown") << 1 << 1 << 1 << 2 << 1 << 1 << 1 << QByteArray("0.90") << false;
        QTest::newRow("node 2, levels differ from v") << 2 << 1 << 1 << 2 << 1 << 1 << 1 << QByteArray("0.90") << true;
        QTest::newRow("node 2, both at v") << 2 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("0.90") << false;
        QTest::newRow("node 3, one at v") << 3 << 2 << 1 << 2 << 1 << 1 << 1 << QByteArray("0.90") << true;
        QTest::newRow("node 4, one below") << 4 << 2 << 1 << 3 << 1 << 1 << 1 << QByteArray("0.90") << true;
        QTest::newRow("node 5, one above") << 5 << 2 << 1 << 3 << 1 << 1 << 1 << QByteArray("0.90") << true;
        QTest::newRow("node 6, equal") << 6 << 0 << 4 << 4 << 1 << 1 << 1 << QByteArray("0.90") << false;
        QTest::newRow("node 7, equal") << 7 << 0 << 4 << 4 << 1 << 1 << 1 << QByteArray("0.90") << true;
        QTest::newRow("node 9, unknown filter") << 9 << 0 << 4 << 5 << 1 << 1 << 1 << QByteArray("0.90") << false;
        QTest::newRow("edge 2, other level") << 1 << 1 << 1 << 1 << 2 << 3 << 1 << QByteArray("0.90") << true;
        QTest::newRow("edge 3, same level") << 1 << 1 << 1 << 1 << 3 << 1 << 1 << QByteArray("0.90") << true;
        QTest::newRow("edge 4, below") << 1 << 1 << 1 << 1 << 4 << 2 << 1 << QByteArray("0.90") << true;
        QTest::newRow("edge 5, above") << 1 << 1 << 1 << 1 << 5 << 0 << 1 << QByteArray("0.90") << true;
        QTest::newRow("edge 7 shows all") << 1 << 1 << 1 << 1 << 7 << 0 << 1 << QByteArray("0.90") << false;
        QTest::newRow("below low limit") << 1 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("0.79") << true;
        QTest::newRow("at low limit") << 1 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("0.80") << false;
        QTest::newRow("above high limit") << 1 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("1.01") << true;
        QTest::newRow("ratios: first one counts")
            << 1 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("0.90/0.10/0.10") << false;
        QTest::newRow("ratios: first one low")
            << 1 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("0.10/0.90/0.90") << true;
        QTest::newRow("not a number counts as 0") << 1 << 1 << 1 << 1 << 1 << 1 << 1 << QByteArray("1:1") << true;
        QTest::newRow("text ends at zero byte") << 1 << 1 << 1 << 1 << 1 << 1 << 1
                                                << QByteArray("0.90\0"
                                                              "5",
                                                              6)
                                                << false;
    }
    void isFilteredOut()
    {
        QFETCH(int, nodeFilter);
        QFETCH(int, nodeVal);
        QFETCH(int, la);
        QFETCH(int, lb);
        QFETCH(int, edgeFilter);
        QFETCH(int, edgeVal);
        QFETCH(int, edgeLevel);
        QFETCH(QByteArray, key);
        QFETCH(bool, hidden);
        IniMng* ini = IniMng::instance();
        ini->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM, nodeFilter);
        ini->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL, nodeVal);
        ini->setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM, edgeFilter);
        ini->setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL, edgeVal);
        ini->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 1.0);
        ini->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.8);
        PlainData d;
        Node* a = d.add("/a", 1, la);
        Node* b = d.add("/b", 1, lb);
        d.link(a, b, key, edgeLevel);
        QCOMPARE(d.isFilteredOut(a, b), hidden);
        QCOMPARE(d.passLevelFilter(b, a), hidden);
    }

    void isFilteredOutWithoutEdge()
    {
        IniMng::instance()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM, 1);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 2.0); // would hide any edge
        PlainData d;
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        Node* q = d.add("/q", 2);
        Node* r = d.add("/r", 2);
        QVERIFY(!d.isFilteredOut(a, b));
        QVERIFY(!d.isFilteredOut(a, q));
        QVERIFY(d.isFilteredOut(q, r)); // two query nodes are never shown as a pair
    }

    void concurrentEdgesAndQueries()
    {
        PlainData d;
        QList<Node*> nodes;
        for (int i = 0; i < 50; ++i)
            nodes.append(d.add(QStringLiteral("/n%1").arg(i), 1));
        const int writers = 4, perWriter = 500;
        QList<QThread*> threads;
        for (int w = 0; w < writers; ++w) {
            threads.append(QThread::create([&d, &nodes, w] {
                for (int i = 0; i < perWriter; ++i) {
                    Node* a = nodes[(w * 7 + i) % nodes.size()];
                    Node* b = nodes[(w * 13 + i * 3 + 1) % nodes.size()];
                    d.addEdge(a, b, new Edge(d.newEID(), "0.90", 1), 1);
                }
            }));
        }
        threads.append(QThread::create([&d, &nodes] {
            for (int i = 0; i < 2000; ++i) {
                d.edgeBetween(nodes[i % 50], nodes[(i * 7) % 50], 0);
                d.connectedNodes(nodes[i % 50], 1);
                d.containsNodeLocked(nodes[i % 50], 1);
            }
        }));
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            QVERIFY(t->wait(30000));
            delete t;
        }
        QCOMPARE(d.edgeCount(1), writers * perWriter);
        QCOMPARE(d.mNEs.size(), 2 * writers * perWriter);
        QCOMPARE(d.uniEID, writers * perWriter);
        QList<Node*> ends;
        for (Edge* e : d.edges(1)) {
            d.nodesOfEdge(e, ends, 1);
            QCOMPARE(ends.size(), 2);
        }
    }

    void modeNumberOfUnlistedClass()
    {
        PlainData d;
        QCOMPARE(d.modeNumber(), 0);
        QVERIFY(!d.isGroupLayout());
        DataBinFile bin;
        QCOMPARE(bin.modeNumber(), 1);
        QVERIFY(!bin.isGroupLayout());
    }

    void printDebugLines()
    {
        PlainData d;
        d.strDirBase = QStringLiteral("/base");
        Node* a = d.add("/a", 1);
        Node* b = d.add("/b", 1);
        d.add("/q", 2);
        d.link(a, b);
        d.link(a, b);
        d.bsEsSorted = true;

        QTemporaryDir tmp;
        const QString out = tmp.filePath(QStringLiteral("out.txt"));
        std::fflush(stdout);
        const int saved = dup(fileno(stdout));
        QVERIFY(std::freopen(out.toLocal8Bit().constData(), "w", stdout));
        d.printDebug();
        std::fflush(stdout);
        dup2(saved, fileno(stdout));
        close(saved);

        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray expected = "Data::printDebug()\n"
                                    "  strDirBase=/base\n"
                                    "  uniNID=3\n"
                                    "  uniEID=2\n"
                                    "  sNs.size()=2\n"
                                    "  sNq.size()=1\n"
                                    "  sEs.size()=2\n"
                                    "  sEq.size()=0\n"
                                    "  mPathNodes.size()=2\n"
                                    "  mPathNodeq.size()=1\n"
                                    "  mNEs:\n"
                                    "    size()=4\n"
                                    "    ukey.size()=2\n"
                                    "     val.size()=4\n"
                                    "  mNEq:\n"
                                    "    size()=0\n"
                                    "    ukey.size()=0\n"
                                    "     val.size()=0\n"
                                    "  bsEsSorted:1\n"
                                    "  bsEqSorted:0\n";
        QCOMPARE(f.readAll(), expected);
    }
};

QTEST_GUILESS_MAIN(TestData)
#include "TestData.moc"
