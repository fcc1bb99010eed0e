#include "core/AuxFile.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "modes/DataBinFile.h"
#include "support/BinDump.h"
#include "support/DataTexts.h"
#include "support/RaceRounds.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A data set built the way the search builds one: a node per file, then an edge to every
// candidate whose match text is not empty.
void addFiles(DataBinFile& data, const QStringList& paths)
{
    for (const QString& p : paths) {
        NodeBinFile* n = data.newNodeFromPath(p);
        QVERIFY2(n, qPrintable(p));
        const QList<Node*> cands = data.candidateNodes(n, 1);
        for (Node* c : cands)
            data.newEdge(n, c, false);
    }
}

NodeBinFile* nodeWithDigest(DataBinFile& data, const QString& path, char digestByte)
{
    auto* n = new NodeBinFile(data.newNID(), path, QByteArray(16, digestByte), 1);
    return data.addNode(n, 1) ? n : nullptr;
}

// The pairs of nodes of equal digests that a race test makes anew for each round.
struct NodePairs
{
    static constexpr int count = 40;
    DataBinFile& data;
    QList<NodeBinFile*> as, bs;

    explicit NodePairs(DataBinFile& d) : data(d) {}

    void make(bool linked)
    {
        for (int i = 0; i < count; ++i) {
            as << nodeWithDigest(data, QStringLiteral("/r/a%1.png").arg(i), char(i));
            bs << nodeWithDigest(data, QStringLiteral("/r/b%1.png").arg(i), char(i));
            if (linked)
                data.newEdge(as.last(), bs.last(), false);
        }
    }
    void removeAs()
    {
        for (NodeBinFile* a : as)
            data.removeNode(a);
    }
    // The a nodes are the test's once taken out; the b nodes go with the data set's clear.
    void clear()
    {
        qDeleteAll(as);
        as.clear();
        data.clear();
        bs.clear();
    }
};

// What is wrong with the data set's graph, index and maps, checked while no thread uses it:
// an edge of a side is filed under two nodes of that side (a query edge under one self and
// one query node) whose digests are equal; every node is filed once under its digest and
// under its path; no node that has left is still filed anywhere.
QStringList graphFaults(DataBinFile& data, const QSet<Node*>& gone)
{
    QStringList faults;
    auto digestOf = [](Node* n) { return static_cast<NodeBinFile*>(n)->md5; };
    for (int side = 1; side <= 2; ++side) {
        const NodeEdgeMap& m = side == 1 ? data.mNEs : data.mNEq;
        const QList<Edge*> es = data.edges(side);
        if (m.size() != 2 * es.size())
            faults << QStringLiteral("side %1: %2 filings for %3 edges").arg(side).arg(m.size()).arg(es.size());
        for (Edge* e : es) {
            const QList<Node*> ns = m.nodesOf(e);
            const int self = ns.size() == 2 ? int(data.sNs.contains(ns[0])) + int(data.sNs.contains(ns[1])) : -1;
            const int query = ns.size() == 2 ? int(data.sNq.contains(ns[0])) + int(data.sNq.contains(ns[1])) : -1;
            if (side == 1 ? self != 2 : self != 1 || query != 1)
                faults << QStringLiteral("side %1: an edge is filed under nodes outside its side").arg(side);
            else if (digestOf(ns[0]) != digestOf(ns[1]))
                faults << QStringLiteral("side %1: an edge joins different digests").arg(side);
        }
        for (Node* n : m.uniqueKeys()) {
            if (!data.sNs.contains(n) && !data.sNq.contains(n))
                faults << QStringLiteral("side %1: edges filed under a node that has left").arg(side);
        }
    }
    if (data.mFN.size() != data.sNs.size() + data.sNq.size())
        faults << QStringLiteral("%1 index entries for %2 nodes")
                      .arg(data.mFN.size())
                      .arg(data.sNs.size() + data.sNq.size());
    for (auto it = data.mFN.cbegin(); it != data.mFN.cend(); ++it) {
        if (gone.contains(it.value()))
            faults << QStringLiteral("a node that has left is in the index");
        else if (it.key() != digestOf(it.value()))
            faults << QStringLiteral("a node is filed under a digest it no longer has");
    }
    if (data.mPathNodes.size() != data.sNs.size() || data.mPathNodeq.size() != data.sNq.size())
        faults << QStringLiteral("the path maps do not match the node lists");
    for (Node* n : gone) {
        if (data.sNs.contains(n) || data.sNq.contains(n))
            faults << QStringLiteral("a node that was taken out is still listed");
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace

class TestDataBinFile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir tmp;
    QString dir(const QString& rel) const { return tmp.path() + '/' + rel; }

private slots:
    void init()
    {
        IniMng::release();
        IniMng::instance()->setBool(IniKey::B_UNION_DUST, true);
        IniMng::instance()->setString(IniKey::DUST_PATH, tmp.path() + "/dust");
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, tmp.path() + "/cache");
        QDir().mkpath(tmp.path() + "/dust");
    }
    void cleanupTestCase() { IniMng::release(); }

    void matchText_data()
    {
        QTest::addColumn<QString>("nameA");
        QTest::addColumn<QString>("nameB");
        QTest::addColumn<bool>("sameContent");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("copy, same name") << "p/a.png"
                                         << "q/a.png" << true << QByteArray("1:1");
        QTest::newRow("copy, other name") << "p/a.png"
                                          << "q/b.png" << true << QByteArray("1:0");
        QTest::newRow("names differ in case") << "p/a.png"
                                              << "q/A.png" << true << QByteArray("1:0");
        QTest::newRow("other content") << "p/a.png"
                                       << "q/a.png" << false << QByteArray();
    }
    void matchText()
    {
        QFETCH(QString, nameA);
        QFETCH(QString, nameB);
        QFETCH(bool, sameContent);
        QFETCH(QByteArray, text);
        QTemporaryDir d;
        const QString a = d.path() + '/' + nameA, b = d.path() + '/' + nameB;
        QVERIFY(TestSupport::writeFile(a, "picture one"));
        QVERIFY(TestSupport::writeFile(b, sameContent ? "picture one" : "picture two"));
        DataBinFile data;
        NodeBinFile* na = data.newNodeFromPath(a);
        NodeBinFile* nb = data.newNodeFromPath(b);
        QVERIFY(na && nb);
        QByteArray got;
        QCOMPARE(data.isSimilar(na, nb, got), !text.isEmpty());
        QCOMPARE(got, text);
        Edge* e = data.newEdge(na, nb, false);
        QCOMPARE(e != nullptr, !text.isEmpty());
        QCOMPARE(data.edgeCount(1), text.isEmpty() ? 0 : 1);
        // force makes the edge whatever the text
        Edge* forced = data.newEdge(na, nb, true);
        QVERIFY(forced);
        QCOMPARE(forced->key, text);
    }

    void noEdgeWithoutDigestOrSide_data()
    {
        QTest::addColumn<int>("sideA"); // 1 self, 2 query, 0 not added to the data set
        QTest::addColumn<int>("sideB");
        QTest::addColumn<bool>("digests");
        QTest::newRow("two unreadable files") << 1 << 1 << false;
        QTest::newRow("two query nodes") << 2 << 2 << true;
        QTest::newRow("a node not in the data set") << 1 << 0 << true;
    }
    void noEdgeWithoutDigestOrSide()
    {
        QFETCH(int, sideA);
        QFETCH(int, sideB);
        QFETCH(bool, digests);
        DataBinFile data;
        const QByteArray digest = digests ? QByteArray(16, 'e') : QByteArray();
        auto* a = new NodeBinFile(data.newNID(), "/r/a.png", digest, 1);
        auto* b = new NodeBinFile(data.newNID(), "/s/a.png", digest, 1);
        if (sideA)
            QVERIFY(data.addNode(a, sideA));
        if (sideB)
            QVERIFY(data.addNode(b, sideB));
        QByteArray text = "unchanged";
        if (!digests) {
            QVERIFY(!data.isSimilar(a, b, text));
            QCOMPARE(text, QByteArray());
        }
        QCOMPARE(data.newEdge(a, b, false), nullptr);
        QCOMPARE(data.edgeCount(0), 0);
        QVERIFY(data.mNEs.isEmpty() && data.mNEq.isEmpty());
        if (!sideA)
            delete a;
        if (!sideB)
            delete b;
    }

    // the readers of older files hold the mode lock while they index what they loaded
    void indexLoadedNodesUnderModeLock()
    {
        DataBinFile data;
        auto* n = new NodeBinFile(7, "/r/a.png", QByteArray(16, 'i'), 1);
        data.sNs.append(n);
        QMap<int, Node*> loaded;
        loaded.insert(7, n);
        data.mutexMode.lock();
        std::atomic<bool> done{false};
        std::thread worker([&] {
            data.indexLoadedNodes(loaded);
            done = true;
        });
        for (int i = 0; i < 200 && !done; ++i)
            QThread::msleep(10);
        const bool finished = done;
        data.mutexMode.unlock();
        worker.join();
        QVERIFY(finished);
        QCOMPARE(data.findNode("/r/a.png", 1), n);
        QCOMPARE(data.nodesOfKey(QByteArray(16, 'i')), QList<Node*>{n});
    }

    void newNodeFromPath()
    {
        DataBinFile data;
        QCOMPARE(data.newNodeFromPath(dir("no/such.png")), nullptr);
        QVERIFY(TestSupport::writeFile(dir("n/x.png"), "x"));
        NodeBinFile* n = data.newNodeFromPath(dir("n/x.png"));
        QVERIFY(n);
        QCOMPARE(n->md5, QCryptographicHash::hash("x", QCryptographicHash::Md5));
        QCOMPARE(data.findNode(dir("n/x.png"), 1), n);
        // the same file again: no second node, the known one comes back
        QCOMPARE(data.newNodeFromPath(dir("n/x.png")), n);
        QCOMPARE(data.nodeCount(1), 1);
    }

    void edgeRanges_data()
    {
        QTest::addColumn<QList<QByteArray>>("keys");
        QTest::addColumn<int>("end11");
        QTest::addColumn<int>("first10");
        QTest::addColumn<int>("end10");
        QTest::newRow("no edges") << QList<QByteArray>() << 0 << 0 << 0;
        QTest::newRow("only 1:1") << QList<QByteArray>{"1:1", "1:1", "1:1"} << 3 << 3 << 3;
        QTest::newRow("only 1:0") << QList<QByteArray>{"1:0", "1:0"} << 0 << 0 << 2;
        QTest::newRow("one of each") << QList<QByteArray>{"1:0", "1:1"} << 1 << 1 << 2;
        QTest::newRow("forced empty text last") << QList<QByteArray>{"", "1:0", "1:1", "1:0"} << 1 << 1 << 3;
    }
    void edgeRanges()
    {
        QFETCH(QList<QByteArray>, keys);
        QFETCH(int, end11);
        QFETCH(int, first10);
        QFETCH(int, end10);
        DataBinFile data;
        for (int i = 0; i < keys.size(); ++i) {
            NodeBinFile* a = nodeWithDigest(data, QStringLiteral("/r/a%1.png").arg(i), char(i));
            NodeBinFile* b = nodeWithDigest(data, QStringLiteral("/r/b%1.png").arg(i), char(i));
            data.addEdge(a, b, new Edge(data.newEID(), keys.at(i), 1), 1);
        }
        int first = -1, end = -1;
        data.edgeRange(DataBinFile::CLASS_11, 1, first, end);
        QCOMPARE(first, 0);
        QCOMPARE(end, end11);
        data.edgeRange(DataBinFile::CLASS_10, 1, first, end);
        QCOMPARE(first, first10);
        QCOMPARE(end, end10);
        data.edgeRange(0, 1, first, end);
        QCOMPARE(first, 0);
        QCOMPARE(end, keys.size());
        if (!keys.isEmpty() && keys.contains(QByteArray()))
            QCOMPARE(data.edgeAt(keys.size() - 1, 1)->key, QByteArray());
    }

    void neighbourCut_data()
    {
        QTest::addColumn<int>("neMax");
        QTest::addColumn<int>("expected");
        QTest::newRow("NE_MAX 10") << 10 << 10;
        QTest::newRow("NE_MAX 0 keeps all") << 0 << 15;
    }
    void neighbourCut()
    {
        QFETCH(int, neMax);
        QFETCH(int, expected);
        IniMng::instance()->setInt(IniKey::NE_MAX, neMax);
        DataBinFile data;
        QList<Node*> others;
        for (int i = 0; i < 15; ++i)
            others << nodeWithDigest(data, QStringLiteral("/r/o%1.png").arg(i), 'd');
        NodeBinFile* n = nodeWithDigest(data, "/r/n.png", 'd');
        QByteArray digest;
        QList<Node*> out;
        data.findNeighbours(digest, n, out, 1);
        QCOMPARE(digest, QByteArray(16, 'd'));
        QCOMPARE(out.size(), expected);
        // the most recently filed come first
        for (int i = 0; i < out.size(); ++i)
            QCOMPARE(out.at(i), others.at(14 - i));
    }

    void queryNodeAmongQueryNodes()
    {
        DataBinFile data;
        auto* q1 = new NodeBinFile(data.newNID(), "/q/1.png", QByteArray(16, 'q'), 1);
        auto* q2 = new NodeBinFile(data.newNID(), "/q/2.png", QByteArray(16, 'q'), 1);
        QVERIFY(data.addNode(q1, 2));
        QVERIFY(data.addNode(q2, 2));
        QByteArray digest;
        QList<Node*> out;
        data.findNeighbours(digest, q1, out, 2);
        QVERIFY(out.isEmpty());
        // a self node with the same digest is a candidate of the query node
        NodeBinFile* s = nodeWithDigest(data, "/s/1.png", 'q');
        data.findNeighbours(digest, q1, out, 2);
        QCOMPARE(out, QList<Node*>{s});
        // and a query side path is refused once
        NodeBinFile again(0, "/q/1.png", QByteArray(), 1); // refused, so it stays ours
        QVERIFY(!data.addNode(&again, 2));
    }

    // copies and near-copies in real folders: the edges and classes a search gives
    void searchFolder()
    {
        QTemporaryDir d;
        const QString a = d.path() + "/a/x.png", b = d.path() + "/b/x.png", c = d.path() + "/c/y.png",
                      z = d.path() + "/d/z.png";
        QVERIFY(TestSupport::makeImage(a, 16, 16, 1));
        QVERIFY(TestSupport::writeFile(b, TestSupport::readFile(a)));
        QVERIFY(TestSupport::writeFile(c, TestSupport::readFile(a)));
        QVERIFY(TestSupport::makeImage(z, 16, 16, 2));
        DataBinFile data;
        addFiles(data, {a, b, c, z});
        QCOMPARE(TestSupport::edgeTexts(data),
                 QStringList({a + '|' + b + "|1:1|1", a + '|' + c + "|1:0|1", b + '|' + c + "|1:0|1"}));
        int first = 0, end = 0;
        data.edgeRange(DataBinFile::CLASS_11, 1, first, end);
        QCOMPARE(first, 0);
        QCOMPARE(end, 1);
        data.edgeRange(DataBinFile::CLASS_10, 1, first, end);
        QCOMPARE(first, 1);
        QCOMPARE(end, 3);
        QCOMPARE(data.nodesOfKey(data.findNode(a, 1)->md5).size(), 3);
        QCOMPARE(data.uniqueKeysFN().size(), 2);
    }

    // removeNodes takes many nodes out as removeNode does one by one: the same nodes and
    // edges are left, in the same order, and none of those that left is held any more.
    void removeNodesAsOneByOne()
    {
        DataBinFile many;
        DataBinFile single;
        QList<Node*> fromMany;
        QList<Node*> fromSingle;
        for (DataBinFile* data : {&many, &single}) {
            QList<Node*> nodes;
            // groups of three of one digest, each a triangle of edges
            for (int i = 0; i < 12; ++i)
                nodes << nodeWithDigest(*data, QStringLiteral("/r/n%1.png").arg(i), char('a' + i % 4));
            for (int i = 0; i < 12; ++i) {
                for (int j = i + 4; j < 12; j += 4)
                    QVERIFY(data->newEdge(nodes.at(i), nodes.at(j), false));
            }
            for (int i : {0, 1, 5, 7, 11, 6})
                (data == &many ? fromMany : fromSingle) << nodes.at(i);
        }
        QCOMPARE(many.edgeCount(1), 12);
        many.removeNodes(fromMany);
        for (Node* n : qAsConst(fromSingle))
            single.removeNode(n);
        QCOMPARE(many.selfNodePaths(), single.selfNodePaths());
        QCOMPARE(many.selfNodePaths().size(), 6);
        QCOMPARE(TestSupport::orderedEdgeTexts(many), TestSupport::orderedEdgeTexts(single));
        QCOMPARE(many.edgeCount(1), single.edgeCount(1));
        const auto edgesInOrder = [](DataBinFile& data) {
            QStringList out;
            for (Edge* e : data.edges(1)) {
                QList<Node*> ends;
                data.nodesOfEdge(e, ends, 1);
                out << (ends.size() == 2 ? ends.at(0)->path + "|" + ends.at(1)->path : QStringLiteral("?"));
            }
            return out;
        };
        QCOMPARE(edgesInOrder(many), edgesInOrder(single));
        for (Node* n : qAsConst(fromMany))
            QVERIFY(!many.containsNodeLocked(n, 0));
        qDeleteAll(fromMany);
        qDeleteAll(fromSingle);
    }

    void moveNodeToDust()
    {
        QTemporaryDir d;
        const QString a = d.path() + "/a/x.png", b = d.path() + "/b/x.png";
        QVERIFY(TestSupport::writeFile(a, "same"));
        QVERIFY(TestSupport::writeFile(b, "same"));
        // the dust box already holds an x.png: the file gets the next free name
        QVERIFY(TestSupport::writeFile(tmp.path() + "/dust/" + DustBox::runName() + "/x.png", "older"));
        DataBinFile data;
        addFiles(data, {a, b});
        QCOMPARE(data.edgeCount(1), 1);
        NodeBinFile* na = data.findNode(a, 1);
        const QByteArray digest = na->md5;
        QString dust = "untouched";
        QVERIFY(data.moveNodeToDust(na, dust));
        QCOMPARE(dust, tmp.path() + "/dust/" + DustBox::runName() + "/x(1).png");
        QVERIFY(QFile::exists(dust));
        QVERIFY(!QFile::exists(a));
        QCOMPARE(TestSupport::readFile(tmp.path() + "/dust/" + DustBox::runName() + "/x.png"), QByteArray("older"));
        delete na;
        QCOMPARE(data.nodeCount(1), 1);
        QCOMPARE(data.edgeCount(1), 0);
        QVERIFY(!data.containsPath(a, 1));
        QCOMPARE(data.nodesOfKey(digest), QList<Node*>{data.findNode(b, 1)});
        QVERIFY(data.isModified());
    }

    void moveNodeToDustFails()
    {
        // a dust folder that cannot take the file (a file stands where its parent should be, so
        // it cannot be made either): nothing may change
        QVERIFY(TestSupport::writeFile(tmp.path() + "/blocker", "a file, not a folder"));
        IniMng::instance()->setString(IniKey::DUST_PATH, tmp.path() + "/blocker/dust");
        QTemporaryDir d;
        const QString a = d.path() + "/x.png", b = d.path() + "/y.png";
        QVERIFY(TestSupport::writeFile(a, "same"));
        QVERIFY(TestSupport::writeFile(b, "same"));
        DataBinFile data;
        addFiles(data, {a, b});
        NodeBinFile* na = data.findNode(a, 1);
        QString dust = "untouched";
        QVERIFY(!data.moveNodeToDust(na, dust));
        QCOMPARE(dust, QString("untouched"));
        QVERIFY(QFile::exists(a));
        QCOMPARE(data.findNode(a, 1), na);
        QCOMPARE(data.edgeCount(1), 1);
        QCOMPARE(data.nodesOfKey(na->md5).size(), 2);
    }

    void moveNodeToDustFileGone()
    {
        QTemporaryDir d;
        const QString a = d.path() + "/x.png", b = d.path() + "/y.png";
        QVERIFY(TestSupport::writeFile(a, "same"));
        QVERIFY(TestSupport::writeFile(b, "same"));
        DataBinFile data;
        addFiles(data, {a, b});
        NodeBinFile* na = data.findNode(a, 1);
        QVERIFY(QFile::remove(a));
        QString dust = "untouched";
        QVERIFY(data.moveNodeToDust(na, dust));
        QCOMPARE(dust, QString("untouched"));
        delete na;
        QCOMPARE(data.nodeCount(1), 1);
        QCOMPARE(data.edgeCount(1), 0);
    }

    void renameNode()
    {
        QTemporaryDir d;
        const QString a = d.path() + "/p/x.png", b = d.path() + "/q/x.png", c = d.path() + "/q/y.png";
        for (const QString& p : {a, b, c})
            QVERIFY(TestSupport::writeFile(p, "same"));
        QVERIFY(TestSupport::writeFile(d.path() + "/p/y.png", "taken"));
        DataBinFile data;
        addFiles(data, {a, b, c});
        NodeBinFile* na = data.findNode(a, 1);
        // y.png is taken in p: the file and the node get y(1).png, and the texts follow
        QString target = d.path() + "/p/./y.png";
        QVERIFY(data.renameNode(na, target));
        const QString renamed = d.path() + "/p/y(1).png";
        QCOMPARE(target, renamed);
        QCOMPARE(na->path, renamed);
        QVERIFY(QFile::exists(renamed) && !QFile::exists(a));
        QCOMPARE(data.findNode(renamed, 1), na);
        QCOMPARE(data.findNode(a, 1), nullptr);
        QCOMPARE(TestSupport::edgeTexts(data),
                 QStringList({renamed + '|' + b + "|1:0|1", renamed + '|' + c + "|1:0|1", b + '|' + c + "|1:0|1"}));
        QCOMPARE(TestSupport::readFile(d.path() + "/p/y.png"), QByteArray("taken"));

        // a move into a folder that does not exist fails and changes nothing
        QString t2 = d.path() + "/r/y.png";
        QVERIFY(!data.renameNode(data.findNode(b, 1), t2)); // no folder r: the move fails
        QVERIFY(QFile::exists(b));
        QCOMPARE(data.findNode(b, 1)->path, b);
    }

    void reEdgeNode()
    {
        QTemporaryDir d;
        const QString a = d.path() + "/a.png", b = d.path() + "/b.png", c = d.path() + "/c.png";
        QVERIFY(TestSupport::writeFile(a, "one"));
        QVERIFY(TestSupport::writeFile(b, "one"));
        QVERIFY(TestSupport::writeFile(c, "two"));
        DataBinFile data;
        addFiles(data, {a, b, c});
        QCOMPARE(data.edgeCount(1), 1);
        NodeBinFile* na = data.findNode(a, 1);
        const QByteArray oldDigest = na->md5;
        // a's file now holds c's content
        QVERIFY(TestSupport::writeFile(a, "two"));
        na->md5 = AuxFile::md5(a);
        QByteArray filed;
        QList<Node*> cands;
        data.findNeighbours(filed, na, cands, 1);
        QCOMPARE(filed, oldDigest); // still filed under the old digest until re-filed
        QList<Node*> partners;
        data.reEdgeNode(na, partners);
        QCOMPARE(partners, QList<Node*>{data.findNode(b, 1)});
        QCOMPARE(data.edgeCount(1), 0);
        data.findNeighbours(filed, na, cands, 1);
        QCOMPARE(filed, AuxFile::md5(c));
        QCOMPARE(cands, QList<Node*>{data.findNode(c, 1)});
        QCOMPARE(data.nodesOfKey(oldDigest), QList<Node*>{data.findNode(b, 1)});
    }

    void clearAndQueryDrop()
    {
        DataBinFile data;
        NodeBinFile* s = nodeWithDigest(data, "/s/1.png", 'k');
        auto* q = new NodeBinFile(data.newNID(), "/q/1.png", QByteArray(16, 'k'), 1);
        QVERIFY(data.addNode(q, 2));
        QVERIFY(data.newEdge(q, s, false));
        QCOMPARE(data.edgeCount(2), 1); // an edge that touches a query node is a query edge
        QCOMPARE(data.edgeCount(1), 0);
        data.deleteQueryInfo();
        QCOMPARE(data.nodeCount(2), 0);
        QCOMPARE(data.edgeCount(2), 0);
        QCOMPARE(data.nodesOfKey(QByteArray(16, 'k')), QList<Node*>{s});
        data.clear();
        QCOMPARE(data.nodeCount(0), 0);
        QVERIFY(data.uniqueKeysFN().isEmpty());
        QCOMPARE(data.newNID(), 0);
        QVERIFY(!data.isModified());
    }

    void dropEdgeKeepsRaisedLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("default level") << 1 << true;
        QTest::newRow("lowered") << 0 << true;
        QTest::newRow("raised by the user") << 2 << false;
    }
    void dropEdgeKeepsRaisedLevel()
    {
        QFETCH(int, level);
        QFETCH(bool, dropped);
        DataBinFile data;
        NodeBinFile* a = nodeWithDigest(data, "/r/a.png", 'x');
        NodeBinFile* b = nodeWithDigest(data, "/r/b.png", 'x');
        Edge* e = data.newEdge(a, b, false);
        QVERIFY(e);
        e->level = quint8(level);
        QCOMPARE(data.findEdge(b, a), e);
        QCOMPARE(data.dropEdge(a, b), dropped);
        QCOMPARE(data.edgeCount(1), dropped ? 0 : 1);
        QCOMPARE(data.findEdge(a, b), dropped ? nullptr : e);
    }

    void edgeNodesRepairsLooseEdge()
    {
        DataBinFile data;
        NodeBinFile* a = nodeWithDigest(data, "/r/a.png", 'x');
        NodeBinFile* b = nodeWithDigest(data, "/r/b.png", 'x');
        Edge* good = data.newEdge(a, b, false);
        // an edge filed under one node only cannot be shown and leaves the side
        auto* loose = new Edge(data.newEID(), "1:0", 1);
        data.sEs.append(loose);
        data.mNEs.insert(a, loose);
        QList<Node*> out;
        data.edgeNodes(good, out, 1);
        QCOMPARE(out.size(), 2);
        QVERIFY(out.contains(a) && out.contains(b));
        data.edgeNodes(loose, out, 1);
        QVERIFY(out.isEmpty());
        QCOMPARE(data.edgeCount(1), 1);
        QVERIFY(!data.mNEs.contains(a, loose));
        delete loose;
    }

    void printDebugLabels()
    {
        DataBinFile data;
        NodeBinFile* a = nodeWithDigest(data, "/r/a.png", 'x');
        NodeBinFile* b = nodeWithDigest(data, "/r/b.png", 'x');
        data.newEdge(a, b, false);
        data.setDirBase("/r");
        QCOMPARE(TestSupport::printDebugOutput(data, tmp.filePath("printDebug.txt")),
                 TestSupport::twoNodeBinDump("DataBinFile", true));
    }

    // The search calls the data set from several workers at once: no deadlock, nothing lost.
    // The workers add their nodes in bursts, all released at the same moment, then search and
    // link them; many short bursts over fresh data sets make each a new race over the same
    // containers, so that a missing lock shows in nearly every run.
    void concurrentWorkers_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("sets");
        QTest::newRow("1 worker") << 1 << 1;
        QTest::newRow("8 workers") << 8 << 20;
    }
    void concurrentWorkers()
    {
        QFETCH(int, workers);
        QFETCH(int, sets);
        // every earlier node of a digest is a candidate, so pairs of the same name always meet,
        // however the threads happen to be scheduled
        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        const int bursts = 4, perBurst = 10, perThread = bursts * perBurst, digests = 20;
        for (int set = 0; set < sets; ++set) {
            DataBinFile data;
            std::vector<QList<Node*>> added(static_cast<size_t>(workers));
            std::atomic<int> unfiled{0}; // nodes that the index did not give back at once
            std::vector<TestSupport::RoundAction> actions;
            for (int t = 0; t < workers; ++t) {
                actions.push_back([&data, &added, &unfiled, t](int round) {
                    QList<Node*>& mine = added[size_t(t)];
                    if (round % 2 == 0) { // a burst of new nodes, each looked up at once
                        mine.clear();
                        for (int k = 0; k < perBurst; ++k) {
                            const int i = round / 2 * perBurst + k;
                            const QByteArray digest(16, char(i % digests));
                            auto* n =
                                new NodeBinFile(data.newNID(), QStringLiteral("/w%1/%2.png").arg(t).arg(i), digest, 1);
                            if (data.addNode(n, 1))
                                mine.append(n);
                            else
                                delete n;
                            if (!data.nodesOfKey(digest).contains(n))
                                ++unfiled;
                        }
                        return;
                    }
                    for (Node* n : mine) { // then the search for their partners
                        const QList<Node*> cands = data.candidateNodes(n, 1);
                        for (Node* c : cands) {
                            if (!data.findEdge(n, c))
                                data.newEdge(n, c, false);
                        }
                        QByteArray text;
                        data.isSimilar(n, n, text);
                    }
                });
            }
            auto check = [&](int round) {
                const int want = workers * perBurst * (round / 2 + 1);
                if (data.nodeCount(1) != want || data.mPathNodes.size() != want || data.mFN.size() != want ||
                    data.uniNID != want || unfiled > 0)
                    return QStringLiteral("%1 nodes, %2 paths, %3 digests filed, next id %4, for %5 nodes; "
                                          "%6 not found at once")
                        .arg(data.nodeCount(1))
                        .arg(data.mPathNodes.size())
                        .arg(data.mFN.size())
                        .arg(data.uniNID)
                        .arg(want)
                        .arg(unfiled.load());
                return QString();
            };
            QCOMPARE(TestSupport::raceRounds(2 * bursts, nullptr, actions, check), QString());
            QCOMPARE(data.nodeCount(1), workers * perThread);
            QCOMPARE(data.mPathNodes.size(), workers * perThread);
            QCOMPARE(data.mFN.size(), workers * perThread);
            QCOMPARE(data.uniqueKeysFN().size(), digests);
            QCOMPARE(data.uniNID, workers * perThread);
            QCOMPARE(data.uniEID, data.edgeCount(1));
            QCOMPARE(data.mNEs.size(), 2 * data.edgeCount(1));
            // every two nodes of a digest are joined (two workers that meet the same pair at
            // the same moment may both join it)
            QSet<QPair<Node*, Node*>> pairs;
            int pairs11 = 0;
            for (Edge* e : data.edges(1)) {
                const QList<Node*> ns = data.mNEs.nodesOf(e);
                QCOMPARE(ns.size(), 2);
                QCOMPARE(static_cast<NodeBinFile*>(ns[0])->md5, static_cast<NodeBinFile*>(ns[1])->md5);
                const QPair<Node*, Node*> pair(std::min(ns[0], ns[1]), std::max(ns[0], ns[1]));
                if (!pairs.contains(pair)) {
                    pairs.insert(pair);
                    pairs11 += e->key == "1:1" ? 1 : 0;
                }
            }
            const int perDigest = workers * perThread / digests;
            QCOMPARE(pairs.size(), digests * perDigest * (perDigest - 1) / 2);
            QCOMPARE(pairs11, perThread * workers * (workers - 1) / 2);
            // the same file name in two folders gives "1:1", any other pair "1:0"
            int first = 0, end11 = 0, end10 = 0;
            data.edgeRange(DataBinFile::CLASS_11, 1, first, end11);
            data.edgeRange(DataBinFile::CLASS_10, 1, first, end10);
            QCOMPARE(first, end11);
            QCOMPARE(end10, data.edgeCount(1));
            QCOMPARE(end11 > 0, workers > 1);
            for (int i = 0; i < data.edgeCount(1); ++i)
                QCOMPARE(data.edgeAt(i, 1)->key, QByteArray(i < end11 ? "1:1" : "1:0"));
        }
    }

    // A node that has left the data set is not filed back into the digest index, so no
    // candidate search hands it out again.
    void removedNodeStaysOutOfTheIndex_data()
    {
        QTest::addColumn<bool>("reEdge"); // reEdgeNode, else reindexNode
        QTest::addColumn<bool>("newDigest");
        QTest::newRow("reEdgeNode") << true << false;
        QTest::newRow("reEdgeNode, digest changed") << true << true;
        QTest::newRow("reindexNode") << false << false;
        QTest::newRow("reindexNode, digest changed") << false << true;
    }
    void removedNodeStaysOutOfTheIndex()
    {
        QFETCH(bool, reEdge);
        QFETCH(bool, newDigest);
        DataBinFile data;
        NodeBinFile* a = nodeWithDigest(data, "/r/a.png", 'x');
        NodeBinFile* b = nodeWithDigest(data, "/r/b.png", 'x');
        NodeBinFile* c = nodeWithDigest(data, "/r/c.png", 'y');
        QVERIFY(data.newEdge(a, b, false));
        data.removeNode(a);
        if (newDigest)
            a->md5 = QByteArray(16, 'y');
        QList<Node*> out{c};
        if (reEdge) {
            data.reEdgeNode(a, out);
            QVERIFY(out.isEmpty());
        } else {
            data.reindexNode(a);
        }
        QCOMPARE(data.candidateNodes(b, 1), QList<Node*>());
        QCOMPARE(data.candidateNodes(c, 1), QList<Node*>());
        QCOMPARE(data.nodesOfKey(QByteArray(16, 'x')), QList<Node*>{b});
        QCOMPARE(data.nodesOfKey(QByteArray(16, 'y')), QList<Node*>{c});
        QCOMPARE(data.mFN.size(), 2);
        QCOMPARE(data.edgeCount(0), 0);
        delete a;
    }

    // The edge "between" a node and itself is an edge that joins it to itself, never one of
    // its edges to other nodes.
    void edgeOfANodeToItself_data()
    {
        QTest::addColumn<bool>("withLoop");
        QTest::newRow("no loop") << false;
        QTest::newRow("loop") << true;
    }
    void edgeOfANodeToItself()
    {
        QFETCH(bool, withLoop);
        DataBinFile data;
        NodeBinFile* a = nodeWithDigest(data, "/r/a.png", 'x');
        NodeBinFile* b = nodeWithDigest(data, "/r/b.png", 'x');
        Edge* loop = withLoop ? data.newEdge(a, a, false) : nullptr;
        Edge* kept = data.newEdge(a, b, false);
        QVERIFY(kept && (loop != nullptr) == withLoop);
        QCOMPARE(data.findEdge(a, a), loop);
        QCOMPARE(data.dropEdge(a, a), withLoop);
        QCOMPARE(data.findEdge(a, a), nullptr);
        QCOMPARE(data.findEdge(b, a), kept);
        QCOMPARE(data.edgeCount(1), 1);
        QCOMPARE(data.linkedNodes(a, 1), QList<Node*>{b});
        QCOMPARE(data.linkedNodes(b, 1), QList<Node*>{a});
    }

    // Edges are taken out and destroyed while other threads take their nodes out (which
    // destroys the nodes' edges): an edge is never touched once destroyed. Each round the
    // threads walk the same pairs at the same moment, so that they meet on many of them.
    void edgeRemovalRacesNodeRemoval_data()
    {
        QTest::addColumn<bool>("drop"); // DataBinFile::dropEdge, else Data::removeEdge
        QTest::newRow("removeEdge") << false;
        QTest::newRow("dropEdge") << true;
    }
    void edgeRemovalRacesNodeRemoval()
    {
        QFETCH(bool, drop);
        DataBinFile data;
        NodePairs pairs(data);
        auto removeTheEdges = [&](int) {
            for (int i = 0; i < NodePairs::count; ++i) {
                if (drop)
                    data.dropEdge(pairs.as[i], pairs.bs[i]);
                else
                    data.removeEdge(pairs.as[i], pairs.bs[i], 1);
            }
        };
        auto check = [&](int) {
            const bool left = data.edgeCount(0) != 0 || !data.mNEs.isEmpty() || data.nodeCount(0) != pairs.bs.size();
            pairs.clear();
            return left ? QStringLiteral("an edge or a node stayed") : QString();
        };
        QCOMPARE(TestSupport::raceRounds(
                     200, [&](int) { pairs.make(true); },
                     {removeTheEdges, [&](int) { pairs.removeAs(); }, removeTheEdges}, check),
                 QString());
    }

    // Edges are made while other threads take one of their nodes out: each is either dropped
    // with the node or never made, so no edge stays filed under a node that has left.
    void newEdgeRacesNodeRemoval()
    {
        DataBinFile data;
        NodePairs pairs(data);
        auto makeEdges = [&](int) {
            for (int i = 0; i < NodePairs::count; ++i)
                data.newEdge(pairs.bs[i], pairs.as[i], false);
        };
        auto check = [&](int) {
            int filed = 0;
            for (NodeBinFile* a : pairs.as)
                filed += data.mNEs.count(a);
            const bool left = data.edgeCount(0) != 0 || filed != 0;
            pairs.clear();
            return left ? QStringLiteral("an edge is filed under a node that has left") : QString();
        };
        QCOMPARE(
            TestSupport::raceRounds(
                300, [&](int) { pairs.make(false); }, {makeEdges, [&](int) { pairs.removeAs(); }, makeEdges}, check),
            QString());
    }

    // Many threads add, link, take out, re-file and unlink nodes of one data set at once.
    // Nodes that leave are kept alive until the end (the frames hold them as row keys), so
    // anything freed while still in use is the data set's own edges; at the end the graph,
    // the index and the maps must agree.
    void editsFromManyThreads_data()
    {
        QTest::addColumn<int>("workers");
        QTest::newRow("1 worker") << 1;
        QTest::newRow("8 workers") << 8;
        QTest::newRow("12 workers") << 12;
    }
    void editsFromManyThreads()
    {
        QFETCH(int, workers);
        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        IniMng::instance()->setInt(IniKey::EDGE_LEVEL_DEF, 1);
        DataBinFile data;
        QMutex goneLock;
        QSet<Node*> gone; // nodes taken out, destroyed at the end
        const int ops = 12000 / workers;
        TestSupport::runWorkers(workers, [&](int w) {
            std::minstd_rand rng(quint32(w) * 7919u + 17u);
            auto pick = [&](int side) -> NodeBinFile* {
                const int n = data.nodeCount(side);
                return n > 0 ? static_cast<NodeBinFile*>(data.nodeAt(int(rng() % quint32(n)), side)) : nullptr;
            };
            auto digest = [&]() { return QByteArray(16, char('a' + rng() % 3)); };
            for (int i = 0; i < ops; ++i) {
                const quint32 op = rng() % 10;
                if (op <= 3) { // a new node and its edges, mostly on the self side
                    const int side = op == 3 ? 2 : 1;
                    const QString path = QStringLiteral("/%1/%2.png").arg(side).arg(rng() % 40);
                    auto* n = new NodeBinFile(data.newNID(), path, digest(), 1);
                    if (!data.addNode(n, side)) {
                        delete n;
                        continue;
                    }
                    for (Node* c : data.candidateNodes(n, side)) {
                        if (!data.findEdge(n, c))
                            data.newEdge(n, c, false);
                    }
                } else if (op <= 5) {
                    if (NodeBinFile* n = pick(op == 4 ? 1 : 2)) {
                        data.removeNode(n);
                        QMutexLocker lock(&goneLock);
                        gone.insert(n);
                    }
                } else if (op == 6) { // a node's file got new contents
                    if (NodeBinFile* n = pick(1)) {
                        {
                            QMutexLocker lock(&data.mutex);
                            n->md5 = digest();
                        }
                        QList<Node*> partners;
                        data.reEdgeNode(n, partners);
                    }
                } else if (op == 7) {
                    data.dropEdge(pick(1), pick(1));
                } else if (op == 8) {
                    data.removeEdge(pick(1), pick(rng() % 2 ? 1 : 2), 0);
                } else if (NodeBinFile* n = pick(1)) {
                    data.linkedNodes(n, 1);
                    data.edgesOfNodes({n}, 0);
                }
            }
        });
        QCOMPARE(graphFaults(data, gone).join(QStringLiteral("; ")), QString());
        data.clear();
        qDeleteAll(gone);
    }

    void addTargetFromFileNode()
    {
        QTemporaryDir d;
        const QString a = d.path() + "/a.png";
        QVERIFY(TestSupport::writeFile(a, "one"));
        DataBinFile src, dst;
        NodeBinFile* na = src.newNodeFromPath(a);
        Node* made = addTargetFromNode(&src, &dst, na);
        QVERIFY(made);
        QCOMPARE(dst.findNode(a, 1), made);
        QVERIFY(QFile::remove(a));
        NodeBinFile* gone = nodeWithDigest(src, d.path() + "/b.png", 'b');
        QCOMPARE(addTargetFromNode(&src, &dst, gone), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestDataBinFile)
#include "TestDataBinFile.moc"
