// What the two MD5 data sets share, and where they part: the repair of an edge that is not
// filed under two nodes, dropping the query side (nodes on both sides stay, filed), and the
// member dump of the group data set (the file data set's is pinned with its own tests).
#include "core/IniMng.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"
#include "support/BinDump.h"
#include "support/LoadState.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

std::unique_ptr<DataBinBase> makeData(bool group)
{
    if (group)
        return std::make_unique<DataBinGroup>();
    return std::make_unique<DataBinFile>();
}

// A node of the data set's type with one digest of 16 equal bytes, filed on a side.
Node* addNode(DataBinBase& data, const QString& path, char digestByte, int side)
{
    const QByteArray digest(16, digestByte);
    Node* n = nullptr;
    if (dynamic_cast<DataBinGroup*>(&data))
        n = new NodeBinGroup(data.newNID(), path, {QStringLiteral("1.png")}, {digest}, 1);
    else
        n = new NodeBinFile(data.newNID(), path, digest, 1);
    if (!data.addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

bool filedAnywhere(const DataBinBase& data, Node* node)
{
    for (auto it = data.mFN.cbegin(); it != data.mFN.cend(); ++it) {
        if (it.value() == node)
            return true;
    }
    return false;
}

} // namespace

class TestDataBinBase : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir tmp;

private slots:
    void init() { TestSupport::initLoadSettings(tmp.path()); }
    void cleanupTestCase() { IniMng::release(); }

    void looseEdgeRepair_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("edgesLeft"); // on the self side after the repair
        QTest::newRow("file: leaves the edge list too") << false << 1;
        QTest::newRow("group: stays in the edge list") << true << 2;
    }
    void looseEdgeRepair()
    {
        QFETCH(bool, group);
        QFETCH(int, edgesLeft);
        std::unique_ptr<DataBinBase> data = makeData(group);
        Node* a = addNode(*data, "/r/a", 'x', 1);
        Node* b = addNode(*data, "/r/b", 'x', 1);
        QVERIFY(a && b);
        auto* good = new Edge(data->newEID(), "1:0", 1);
        data->addEdge(b, a, good, 1);
        auto* loose = new Edge(data->newEID(), "1:0", 1);
        data->sEs.append(loose);
        data->mNEs.insert(a, loose);
        QList<Node*> out;
        data->edgeNodes(good, out, 1);
        QList<Node*> pair{a, b};
        std::sort(pair.begin(), pair.end(), std::less<Node*>());
        QCOMPARE(out, pair);
        data->edgeNodes(loose, out, 1);
        QVERIFY(out.isEmpty());
        QVERIFY(!data->mNEs.contains(a, loose));
        QCOMPARE(data->edgeCount(1), edgesLeft);
        data->edgeNodes(good, out, 3); // no such side: nothing
        QVERIFY(out.isEmpty());
        QCOMPARE(data->edgeCount(1), edgesLeft);
        if (!data->sEs.contains(loose))
            delete loose;
    }

    void queryDrop_data()
    {
        QTest::addColumn<bool>("group");
        QTest::newRow("file") << false;
        QTest::newRow("group") << true;
    }
    void queryDrop()
    {
        QFETCH(bool, group);
        std::unique_ptr<DataBinBase> data = makeData(group);
        Node* s = addNode(*data, "/s/1", 'k', 1);
        Node* q = addNode(*data, "/q/1", 'k', 2);
        Node* both = addNode(*data, "/b/1", 'k', 1);
        QVERIFY(s && q && both);
        QVERIFY(data->addNode(both, 2));
        data->addEdge(q, s, new Edge(data->newEID(), "1:0", 1), 2);
        data->addEdge(both, s, new Edge(data->newEID(), "1:0", 1), 2);
        int first = -1, end = -1;
        data->edgeRange(0, 2, first, end);
        QCOMPARE(end, 2);
        data->deleteQueryInfo();
        QCOMPARE(data->nodeCount(2), 0);
        QCOMPARE(data->edgeCount(2), 0);
        QVERIFY(data->mPathNodeq.isEmpty());
        QVERIFY(data->mNEq.isEmpty());
        QCOMPARE(data->nodeCount(1), 2);
        // the node on both sides stays a self node, filed as before; the query-only node is
        // gone from the index (and destroyed)
        QVERIFY(filedAnywhere(*data, s));
        QVERIFY(filedAnywhere(*data, both));
        QVERIFY(!filedAnywhere(*data, q));
        QCOMPARE(data->mFN.size(), 3); // both was filed once for each side it was added on
        QCOMPARE(data->findNode("/b/1", 1), both);
        data->edgeRange(0, 2, first, end);
        QCOMPARE(first, 0);
        QCOMPARE(end, 0);
    }

    void groupPrintDebugLabels()
    {
        DataBinGroup data;
        Node* a = addNode(data, "/r/a", 'x', 1);
        Node* b = addNode(data, "/r/b", 'x', 1);
        QVERIFY(a && b);
        data.addEdge(a, b, new Edge(data.newEID(), "1:1:1", 1), 1);
        data.setDirBase("/r");
        // no path map sizes, unlike the file data set's dump
        QCOMPARE(TestSupport::printDebugOutput(data, tmp.filePath("printDebug.txt")),
                 TestSupport::twoNodeBinDump("DataBinGroup", false));
    }
};

QTEST_GUILESS_MAIN(TestDataBinBase)
#include "TestDataBinBase.moc"
