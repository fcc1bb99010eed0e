// The AvgHash file and OpenCV file data sets, each case run for both modes. A feature "k" is
// built so that two features k1 and k2 are 1 - |k1 - k2| / 64 similar in either mode (exact in
// single precision): a hash with its first k bits set, a histogram {0: 1 - k/64, 1: k/64}.
// k = -1 stands for an empty feature (an unreadable image).

#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "data/ThreadDataSaveCSV.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataOpenCVFile.h"
#include "support/NodeRecords.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

FeatureAvgHash hashK(int k)
{
    return TestSupport::hashOfK(k);
}

FeatureOpenCV histK(int k)
{
    return TestSupport::histogramOfK(k);
}

// The mode is told by the dynamic type, and whatever is not a DataAvgHashFile is taken for the
// OpenCV data set by the helpers below. A third mode would need its own branch in each of them.
bool isAvgHash(DataFeatureFile& d)
{
    return dynamic_cast<DataAvgHashFile*>(&d) != nullptr;
}

std::unique_ptr<DataFeatureFile> makeData(const QString& mode)
{
    if (mode == "avghash")
        return std::make_unique<DataAvgHashFile>();
    return std::make_unique<DataOpenCVFile>();
}

// The node takes its number from the data set but is not filed there yet, so the caller owns it
// until addNode accepts it. The trailing 1 is the level that dataFileBytes finds as 01 in the
// saved file.
Node* featureNode(DataFeatureFile& d, const QString& path, int k)
{
    if (isAvgHash(d))
        return new NodeAvgHashFile(d.newNID(), path, hashK(k), 1);
    return new NodeOpenCVFile(d.newNID(), path, histK(k), 1);
}

// Ownership passes to the data set only when addNode succeeds. A refused node, such as a second
// one with a path that the same side already holds, is deleted here and the caller gets nullptr.
Node* addK(DataFeatureFile& d, const QString& path, int k, int side = 1)
{
    Node* n = featureNode(d, path, k);
    if (!d.addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

// Writes the feature straight into the node, behind the data set's back. The tree still files the
// leaf under the old feature until reEdgeNode is called, which is the state the re-check tests
// start from.
void setFeature(DataFeatureFile& d, Node* n, int k)
{
    if (isAvgHash(d))
        static_cast<NodeAvgHashFile*>(n)->feature = hashK(k);
    else
        static_cast<NodeOpenCVFile*>(n)->feature = histK(k);
}

// Each concrete class has a kdTree of its own, so the tree can only be asked after a cast to the
// right type.
bool hasLeaf(DataFeatureFile& d, Node* n)
{
    if (auto* a = dynamic_cast<DataAvgHashFile*>(&d))
        return a->kdTree.containsData(n);
    return static_cast<DataOpenCVFile&>(d).kdTree.containsData(n);
}

// The other owners of the bucket that holds the node's leaf.
QList<Node*> bucketMates(DataFeatureFile& d, Node* n)
{
    // A generic lambda, because the bucket and tree types differ between the two modes while the
    // calls are spelled the same.
    auto mates = [n](auto& data) {
        for (auto* b : data.bucketList()) {
            QList<Node*> owners = data.bucketNodes(b);
            if (owners.contains(n)) {
                owners.removeAll(n);
                return owners;
            }
        }
        // The list is empty both for a node without a leaf and for one alone in its bucket, so
        // callers check for an empty list before they look at the mates.
        return QList<Node*>();
    };
    if (auto* a = dynamic_cast<DataAvgHashFile*>(&d))
        return mates(*a);
    return mates(static_cast<DataOpenCVFile&>(d));
}

// "pathA|pathB|key|level" for every self edge, the smaller path first, sorted.
QStringList edgeTexts(DataFeatureFile& d)
{
    QStringList out;
    for (Edge* e : d.edges(1)) {
        QList<Node*> ns;
        // The order in which the two nodes come back is not part of what is compared, which is why
        // the paths are sorted before they are joined.
        d.nodesOfEdge(e, ns, 1);
        QStringList paths;
        for (Node* n : ns)
            paths << n->path;
        paths.sort();
        // The cast makes the level print as a number from 0 to 255, so a raised top bit would not
        // show as a minus sign.
        out << paths.join('|') + '|' + QString::fromLatin1(e->key) + '|' + QString::number(quint8(e->level));
    }
    out.sort();
    return out;
}

// "path|feature|level" of every self node, sorted.
QStringList nodeTexts(DataFeatureFile& d)
{
    QStringList out;
    for (Node* n : d.sNs) {
        // The features are compared through their serialised bytes in hex, which gives one text
        // form for both modes and shows a difference in any byte.
        QByteArray f;
        QDataStream s(&f, QIODevice::WriteOnly);
        // A fixed stream version keeps the bytes the same whatever Qt the test is built with; the
        // data file tests use this version too.
        s.setVersion(QDataStream::Qt_5_2);
        if (auto* a = dynamic_cast<NodeAvgHashFile*>(n))
            s << a->feature;
        else
            s << static_cast<NodeOpenCVFile*>(n)->feature;
        out << n->path + '|' + QString::fromLatin1(f.toHex()) + '|' + QString::number(quint8(n->level));
    }
    out.sort();
    return out;
}

using TestSupport::runDataFileThread;

// The order is high, low, edge, the same as in limitsNow, so a list returned there can be held
// against the arguments given here.
void setLimits(double high, double low, double edge)
{
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, high);
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, low);
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, edge);
}

QList<double> limitsNow()
{
    return {IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH), IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW),
            IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)};
}

// Big-endian bytes of a double, written out.
QByteArray be(double d)
{
    // Copying the bytes is the defined way to see a double's bit pattern. The shifts below then
    // work on the value, so the result does not depend on the machine's byte order: 1.0 gives 3f
    // f0 followed by six zero bytes.
    quint64 u;
    std::memcpy(&u, &d, 8);
    QByteArray b;
    // The counter must be signed, as the loop ends when it drops from 0 to -8.
    for (int s = 56; s >= 0; s -= 8)
        b.append(char((u >> s) & 0xff));
    return b;
}

} // namespace

// QtTest calls init before every row of every test, so each row starts with its own empty folder
// and freshly set limits. A slot ending in _data only fills the table for the slot of the same
// name, and most tests take the mode from it as a string and build the data set with makeData.
class TestDataFeatureFile : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that init can replace it; the replaced folder is deleted with its files.
    std::unique_ptr<QTemporaryDir> tmpDir;
    // Gives a path in the row's folder. The file need not exist, since the data sets accept nodes
    // whose path is only a name; the tests that move or read files write them first.
    QString at(const QString& rel) const { return tmpDir->path() + '/' + rel; }

    static void bothModes()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("avghash") << "avghash";
        QTest::newRow("opencv") << "opencv";
    }

private slots:
    void init()
    {
        tmpDir = std::make_unique<QTemporaryDir>();
        IniMng::release();
        IniMng::instance()->setString(IniKey::DUST_PATH, at("dust"));
        IniMng::instance()->setBool(IniKey::B_UNION_DUST, true);
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, at("cache"));
        // With this limit two features may be up to 16 steps of k apart and still be similar: 1 -
        // 16/64 is 0.75, while 1 - 17/64 is 0.734375.
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.75);
        QDir().mkpath(at("dust"));
    }
    void cleanupTestCase() { IniMng::release(); }

    // ---- searching a node as of its filing
    // Nodes filed one by one, each searched at once, against the same nodes filed in runs of
    // up to 97 and in runs of 1,500: each search held at its filing and made at the end of its
    // run, with no lock and through the lock, as of its filing number, while the filings after
    // it split the buckets it reads. Every search finds what the search at its filing found,
    // in the same order.
    void searchAsOfFiling()
    {
        IniMng::instance()->setInt(IniKey::NE_MAX, 10);
        // The fixed seed yields the same pictures on every run, as the standard defines this
        // generator's sequence.
        std::mt19937_64 random(42);
        QList<FeatureAvgHash> hashes;
        for (int i = 0; i < 1500; ++i) {
            // a few families of near copies beside random pictures, so that the rankings tie
            // and the budget grows
            const quint64 base = i % 5 == 0 ? random() : quint64(0x5a5a5a5a5a5a5a5aULL) ^ (quint64(1) << (i % 64));
            // A bit survives the three-way AND with a chance of 1 in 8, so a near copy differs
            // from its base in about 8 of 64 bits. The order in which the three draws are
            // evaluated is open, but AND gives the same result for any order.
            const quint64 bits = i % 5 == 0 ? base : base ^ (random() & random() & random());
            QByteArray bytes(8, Qt::Uninitialized);
            std::memcpy(bytes.data(), &bits, 8);
            FeatureAvgHash h;
            h.hashBytes = bytes;
            hashes.append(h);
        }
        // The data sets hold different Node objects for the same picture, so results are compared
        // as filing numbers. An unknown node becomes -1, because the default of 0 would pass for
        // the first picture.
        auto indexes = [](const QList<Node*>& nodes, const QHash<Node*, int>& number) {
            QList<int> out;
            for (Node* n : nodes)
                out.append(number.value(n, -1));
            return out;
        };

        // The reference: each search runs right after its node is filed, when no later node exists
        // that could disturb it.
        DataAvgHashFile atOnce;
        QHash<Node*, int> numberA;
        QList<QList<int>> expected;
        for (int i = 0; i < hashes.size(); ++i) {
            Node* n = new NodeAvgHashFile(atOnce.newNID(), QStringLiteral("/p/%1.jpg").arg(i), hashes.at(i), 1);
            QVERIFY(atOnce.addNode(n, 1));
            numberA.insert(n, i);
            expected.append(indexes(atOnce.allCandidateNodes(n, 1), numberA));
        }

        // A run of 97 gives 15 full runs and a last one of 45 nodes. A run of 1500 holds every
        // search until all the nodes are filed, which is the longest a held search has to last
        // here.
        for (const int runLength : {97, 1500}) {
            DataAvgHashFile held;
            SearchIndexAsOf* index = held.indexAsOf();
            QVERIFY(index);
            QHash<Node*, int> numberB;
            QList<QList<int>> found;
            // The mark -2 is a number that indexes() never yields, so a search that was skipped
            // fails the comparison with expected instead of matching an empty result.
            for (int i = 0; i < hashes.size(); ++i)
                found.append(QList<int>{-2});
            // One search waiting for the end of its run. asOf is filled in by holdSearch, and hold
            // is the token that has to go back to releaseSearch.
            struct Held
            {
                Node* node;
                int i;
                quint64 asOf;
                const void* hold;
            };
            std::vector<Held> run;
            int splitsInRuns = 0, longestRun = 0;
            auto searchRun = [&] {
                // The settings are read once for the whole run and handed to candidatesFrozen,
                // whereas candidatesAsOf is given none.
                const Data::SearchSettings settings = Data::SearchSettings::read();
                for (const Held& h : run) {
                    QList<Node*> out;
                    QVERIFY(index->candidatesFrozen(h.node, 1, h.asOf, settings, out));
                    found[h.i] = indexes(out, numberB);
                    QCOMPARE(indexes(index->candidatesAsOf(h.node, 1, h.asOf), numberB), found[h.i]);
                }
                // The holds go back only after the last search of the run, since each search needs
                // the index as it was at its own filing. Clearing the run keeps a token from being
                // released twice.
                for (const Held& h : run)
                    index->releaseSearch(h.hold);
                longestRun = std::max(longestRun, int(run.size()));
                run.clear();
            };
            for (int i = 0; i < hashes.size(); ++i) {
                Node* n = new NodeAvgHashFile(held.newNID(), QStringLiteral("/p/%1.jpg").arg(i), hashes.at(i), 1);
                // The waiting run is searched before this node is filed. At i = 97 that covers
                // nodes 0 to 96; at i = 0 the run is empty and nothing happens.
                if (i % runLength == 0)
                    searchRun();
                const int buckets = held.countBuckets();
                QVERIFY(held.addNode(n, 1));
                // The bucket count growing during addNode means that a bucket was split. The first
                // node of a run does not count, as no search is held at that moment.
                if (!run.empty() && held.countBuckets() > buckets)
                    ++splitsInRuns;
                numberB.insert(n, i);
                Held h{n, i, 0, nullptr};
                // The hold is taken directly after the filing and before the next one, so that the
                // number put into asOf stands for a data set ending with this node.
                h.hold = index->holdSearch(n, h.asOf);
                QVERIFY(h.hold);
                QVERIFY(h.asOf > 0);
                run.push_back(h);
            }
            // The nodes after the last multiple of the run length are still waiting: 1455 to 1499
            // for runs of 97, and all of them for the single run of 1500.
            searchRun();
            for (int i = 0; i < hashes.size(); ++i)
                QCOMPARE(found.at(i), expected.at(i));
            // Proves that the case under test came up. Without enough splits under held searches
            // the comparison above could pass and show nothing.
            QVERIFY(splitsInRuns > 100);
            QCOMPARE(longestRun, std::min(runLength, int(hashes.size())));
        }
    }

    // Nodes taken out while searches are held (a file found gone): the shape kept for the
    // held searches forgets their leaves, so no search as of an earlier filing meets them.
    void removalWhileHeld()
    {
        // Kept so that the end of the test can put the setting back.
        const int neMax = IniMng::getInt(IniKey::NE_MAX);
        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        std::mt19937_64 random(7);
        DataAvgHashFile d;
        SearchIndexAsOf* index = d.indexAsOf();
        QVERIFY(index);
        // A node taken out with removeNode belongs to the caller. Keeping these alive to the end
        // means no later allocation can reuse an address in gone, and a stale result can still be
        // compared by pointer.
        std::vector<std::unique_ptr<Node>> removed;
        QSet<Node*> gone;
        QList<QPair<Node*, quint64>> held;
        QList<const void*> holds;
        for (int i = 0; i < 400; ++i) {
            // All the hashes are near copies of one pattern, about 8 bits away from it, so each
            // search has plenty of close nodes to meet, including removed ones.
            const quint64 bits = quint64(0x0f0f0f0f0f0f0f0fULL) ^ (random() & random() & random());
            QByteArray bytes(8, Qt::Uninitialized);
            std::memcpy(bytes.data(), &bits, 8);
            FeatureAvgHash h;
            h.hashBytes = bytes;
            Node* n = new NodeAvgHashFile(d.newNID(), QStringLiteral("/r/%1.jpg").arg(i), h, 1);
            QVERIFY(d.addNode(n, 1));
            quint64 asOf = 0;
            holds.append(index->holdSearch(n, asOf));
            QVERIFY(holds.last());
            held.append(qMakePair(n, asOf));
        }
        // Takes out nodes 0, 7, 14 and so on to 399, which is 58 of 400, while all the holds are
        // still in place.
        for (int i = 0; i < held.size(); i += 7) {
            Node* n = held.at(i).first;
            d.removeNode(n);
            gone.insert(n);
            removed.emplace_back(n);
        }
        const Data::SearchSettings settings = Data::SearchSettings::read();
        int met = 0;
        for (const auto& h : held) {
            // The held search of a removed node is not made; only the 342 nodes that remain are
            // searched.
            if (gone.contains(h.first))
                continue;
            QList<Node*> frozen;
            QVERIFY(index->candidatesFrozen(h.first, 1, h.second, settings, frozen));
            QCOMPARE(index->candidatesAsOf(h.first, 1, h.second), frozen);
            for (Node* c : frozen)
                QVERIFY(!gone.contains(c));
            met += frozen.size();
        }
        // More than one candidate per search on average, so that the check for removed nodes did
        // not just run over empty lists.
        QVERIFY(met > 400);
        // Each hold is given back, those of the removed nodes included.
        for (const void* hold : holds)
            index->releaseSearch(hold);
        IniMng::instance()->setInt(IniKey::NE_MAX, neMax);
    }

    // ---- similarity and the edge rule
    void edgeAtLimit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("key"); // empty: no edge
        for (const char* m : {"avghash", "opencv"}) {
            QTest::addRow("%s equal", m) << m << 0 << false << "1.00";
            // The limit is inclusive: 16 steps give exactly 0.75, which single precision holds
            // without rounding, and the edge is made.
            QTest::addRow("%s at the limit", m) << m << 16 << false << "0.75";
            QTest::addRow("%s just below", m) << m << 17 << false << "";
            // Forcing skips the limit but not the rating: 1 - 17/64 is 0.734375, written with two
            // decimals as 0.73.
            QTest::addRow("%s below, forced", m) << m << 17 << true << "0.73";
            QTest::addRow("%s empty feature", m) << m << -1 << false << "";
            // Even with no feature to compare, a forced edge gets a proper key instead of an empty
            // one or a NaN.
            QTest::addRow("%s empty feature, forced", m) << m << -1 << true << "0.00";
        }
    }
    void edgeAtLimit()
    {
        QFETCH(QString, mode);
        QFETCH(int, k);
        QFETCH(bool, force);
        QFETCH(QString, key);
        auto d = makeData(mode);
        Node* a = addK(*d, at("a.png"), 0);
        Node* b = addK(*d, at("b.png"), k);
        QByteArray text;
        // The force flag belongs to newEdge alone. The forced rows are all below the limit, so
        // isSimilar has to refuse them although an edge follows.
        QCOMPARE(d->isSimilar(a, b, text), !key.isEmpty() && !force);
        // Starts at a value that is not NaN, so the check below fails only if simText itself
        // writes one, which an empty feature could cause through a division by zero.
        float v = -1.0f;
        d->simText(a, b, &v);
        QVERIFY(!std::isnan(v));
        Edge* e = d->newEdge(a, b, force);
        QCOMPARE(e ? QString::fromLatin1(e->key) : QString(), key);
        QCOMPARE(d->edgeCount(1), key.isEmpty() ? 0 : 1);
        // Only a node with a feature is in the tree; an empty one is filed in the data set without
        // a leaf.
        QCOMPARE(hasLeaf(*d, b), k >= 0);
    }

    void emptyFeatureNeverRated_data() { bothModes(); }
    void emptyFeatureNeverRated()
    {
        QFETCH(QString, mode);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        auto d = makeData(mode);
        Node* a = addK(*d, at("a.png"), -1);
        Node* b = addK(*d, at("b.png"), -1);
        QByteArray text;
        QVERIFY(!d->isSimilar(a, b, text)); // limit 0 would take a 0 similarity
        // The text is filled in even when the answer is no.
        QCOMPARE(text, QByteArray("0.00"));
        QCOMPARE(d->similarity(a, b), 0.0f);
        QVERIFY(!hasLeaf(*d, a));
        QList<Node*> out;
        d->findCandidates(a, out, 1);
        QVERIFY(out.isEmpty());
        // a readable image that becomes unreadable leaves the tree at its re-check
        Node* c = addK(*d, at("c.png"), 3);
        QVERIFY(hasLeaf(*d, c));
        setFeature(*d, c, -1);
        // setFeature changed only the node, so the leaf is still there before this call. The
        // re-check has to see the empty feature and take the leaf out.
        d->reEdgeNode(c, out);
        QVERIFY(!hasLeaf(*d, c));
    }

    // ---- sorting and the view boundary
    void sortAndIndexBySim_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("index");
        for (const char* m : {"avghash", "opencv"}) {
            // The index is the number of edges at or above the value, in descending order. For 0.8
            // these are 0.95, 0.90 and 0.80, so the answer is 3, and an edge exactly at the value
            // counts.
            QTest::addRow("%s 0.8", m) << m << 0.8f << 3;
            QTest::addRow("%s 0.99", m) << m << 0.99f << 0;
            QTest::addRow("%s 0.5", m) << m << 0.5f << 4;
            QTest::addRow("%s 0.70", m) << m << 0.7f << 4;
        }
    }
    void sortAndIndexBySim()
    {
        QFETCH(QString, mode);
        QFETCH(float, value);
        QFETCH(int, index);
        auto d = makeData(mode);
        // With no edges at all the index is 0 for any value.
        QCOMPARE(d->edgeIndexBySim(value, 1), 0);
        Node* n = addK(*d, at("n.png"), 0);
        // The keys are out of order on purpose. The edges go in through addEdge with a ready key,
        // as newEdge would work the key out from the features.
        const QList<QByteArray> keys{"0.80", "0.95", "0.70", "0.90"};
        for (const QByteArray& k : keys) {
            Node* m = addK(*d, at(QString::fromLatin1(k) + ".png"), 1);
            d->addEdge(n, m, new Edge(d->newEID(), k, 1), 1);
        }
        QCOMPARE(d->edgeIndexBySim(value, 1), index);
        QList<QByteArray> sorted;
        for (Edge* e : d->edges(1))
            sorted << e->key;
        QCOMPARE(sorted, (QList<QByteArray>{"0.95", "0.90", "0.80", "0.70"}));
    }

    void sortIsUnsignedBytes()
    {
        DataAvgHashFile d;
        Node* n = addK(d, at("n.png"), 0);
        // The byte e9 is 233 unsigned but negative as a signed char, so a signed comparison would
        // put it last instead of first. Of two keys where one begins the other, the longer is the
        // greater, hence 0.95 before 0.9. The file names use the hex form because e9 alone is not
        // plain text.
        for (const QByteArray& k : {QByteArray("0.9"), QByteArray("\xe9"), QByteArray("0.95"), QByteArray("1")}) {
            Node* m = addK(d, at(QString::fromLatin1(k.toHex()) + ".png"), 1);
            d.addEdge(n, m, new Edge(d.newEID(), k, 1), 1);
        }
        d.sortEdgesLocked(1);
        QList<QByteArray> sorted;
        for (Edge* e : d.edges(1))
            sorted << e->key;
        QCOMPARE(sorted, (QList<QByteArray>{"\xe9", "1", "0.95", "0.9"}));
    }

    // ---- the tree follows a changed feature
    void changedFeatureMovesLeaves_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("viaUpdate"); // updateNodeFeature, then reEdgeNode
        for (const char* m : {"avghash", "opencv"}) {
            QTest::addRow("%s changed in place", m) << m << false;
            QTest::addRow("%s updateNodeFeature", m) << m << true;
        }
    }
    void changedFeatureMovesLeaves()
    {
        QFETCH(QString, mode);
        QFETCH(bool, viaUpdate);
        auto d = makeData(mode);
        QList<Node*> low, high;
        // Two groups far apart: k from 0 to 14 and from 48 to 62. The closest pair across them is
        // 34 steps apart, about 0.47 similar, so the tree has a clear place to divide them.
        for (int i = 0; i < 15; ++i) {
            low << addK(*d, at(QString("l%1.png").arg(i)), i);
            high << addK(*d, at(QString("h%1.png").arg(i)), 48 + i);
        }
        Node* a = low.at(0);
        QVERIFY(d->newEdge(a, low.at(1), false));
        QVERIFY(!bucketMates(*d, a).isEmpty());
        for (Node* m : bucketMates(*d, a))
            QVERIFY(low.contains(m));

        // the file was replaced by another picture
        if (viaUpdate) {
            // The fresh node only carries the new feature and stays owned here. updateNodeFeature
            // moves the leaf at once, so the mates are checked before reEdgeNode; after a change
            // in place the leaf moves only in reEdgeNode.
            std::unique_ptr<Node> fresh(featureNode(*d, a->path, 50));
            d->updateNodeFeature(a, fresh.get());
            for (Node* m : bucketMates(*d, a))
                QVERIFY2(high.contains(m), qPrintable(m->path));
        } else {
            setFeature(*d, a, 50);
        }
        QList<Node*> out;
        d->reEdgeNode(a, out);
        // The re-check reports the neighbour whose edge it dropped: k 50 against 1 is only about
        // 0.23 similar. It makes no new edges, although the high group is now well within the
        // limit, so the count falls to 0.
        QCOMPARE(out, QList<Node*>{low.at(1)});
        QCOMPARE(d->edgeCount(1), 0);
        const QList<Node*> mates = bucketMates(*d, a);
        QVERIFY(!mates.isEmpty());
        for (Node* m : mates)
            QVERIFY2(high.contains(m), qPrintable(m->path));
        d->findCandidates(a, out, 1);
        QVERIFY(!out.isEmpty());
        for (Node* m : out)
            QVERIFY(high.contains(m) || low.contains(m));
        // Low nodes may still turn up among the candidates, but a high one has to come first.
        QVERIFY(high.contains(out.first()));
    }

    // ---- candidates by comparison type
    void queryCandidates_data() { bothModes(); }
    void queryCandidates()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        Node* s1 = addK(*d, at("s1.png"), 0);
        Node* s2 = addK(*d, at("s2.png"), 1);
        Node* q1 = addK(*d, at("q1.png"), 0, 2);
        Node* q2 = addK(*d, at("q2.png"), 2, 2);
        QVERIFY(!addK(*d, at("s1.png"), 5));   // the side holds the path
        QVERIFY(addK(*d, at("s1.png"), 5, 2)); // the other side takes it
        // Against the query side the candidates follow this list and not the similarity: q2 comes
        // before q1 although q1 equals s1. A path without a node is skipped, and the query node
        // s1.png is left out because the list does not name it.
        IniMng::instance()->setStringList(IniKey::QUERY_PATH_LIST, {at("q2.png"), at("none.png"), at("q1.png")});
        QList<Node*> out;
        d->findCandidates(s1, out, 2);
        QCOMPARE(out, (QList<Node*>{q2, q1}));
        d->findCandidates(q1, out, 2);
        // Compared as sets, since the order among the self nodes is not what this test fixes.
        QCOMPARE(QSet<Node*>(out.begin(), out.end()), (QSet<Node*>{s1, s2}));
        d->findCandidates(s1, out, 1);
        QCOMPARE(out, QList<Node*>{s2});
        // Clears the query side only. q1 and q2 are not used after this, while the self nodes keep
        // their leaves.
        d->deleteQueryInfo();
        QCOMPARE(d->nodeCount(2), 0);
        QVERIFY(hasLeaf(*d, s1) && hasLeaf(*d, s2));
        QCOMPARE(d->findNode(at("q1.png"), 0), nullptr);
    }

    // ---- edge removal
    void dropEdge_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("dropped");
        for (const char* m : {"avghash", "opencv"}) {
            QTest::addRow("%s default level", m) << m << 1 << true;
            QTest::addRow("%s raised level", m) << m << 2 << false;
        }
    }
    void dropEdge()
    {
        QFETCH(QString, mode);
        QFETCH(int, level);
        QFETCH(bool, dropped);
        auto d = makeData(mode);
        Node* a = addK(*d, at("a.png"), 0);
        Node* b = addK(*d, at("b.png"), 0);
        Edge* e = d->newEdge(a, b, false);
        // The level has to be set before dropEdge, which removes an edge only while it has the
        // default level 1.
        e->level = qint8(level);
        QCOMPARE(d->dropEdge(a, b), dropped);
        QCOMPARE(d->findEdge(a, b) == nullptr, dropped);
        // mNEs is keyed by node, so one edge shows up under both its ends. When it goes, both
        // entries have to go with it and not stay behind as empty lists.
        QCOMPARE(d->mNEs.size(), dropped ? 0 : 2);
        // Two equal nodes without an edge between them: there is nothing to drop, so the answer is
        // false.
        QVERIFY(!d->dropEdge(a, addK(*d, at("c.png"), 0)));
    }

    // Workers make, drop and rate edges while one takes nodes out: afterwards every edge is
    // filed under two nodes that are still in the data set.
    void concurrentEdits_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("workers");
        for (const char* m : {"avghash", "opencv"}) {
            QTest::addRow("%s 1 worker", m) << m << 1;
            QTest::addRow("%s 8 workers", m) << m << 8;
        }
    }
    void concurrentEdits()
    {
        QFETCH(QString, mode);
        QFETCH(int, workers);
        // The outcome of a race depends on the scheduling, so one pass proves little; each round
        // starts from a new data set.
        for (int round = 0; round < 10; ++round) {
            auto d = makeData(mode);
            std::vector<Node*> nodes;
            // With k from 0 to 7 any two nodes are at least 1 - 7/64, about 0.89, similar, so
            // newEdge is never turned down by the limit.
            for (int i = 0; i < 40; ++i)
                nodes.push_back(addK(*d, at(QString("n%1.png").arg(i)), i % 8));
            std::vector<std::thread> threads;
            for (int w = 0; w < workers; ++w) {
                threads.emplace_back([&, w] {
                    // Each round and worker gets its own seed, so the workers make different
                    // picks; w is captured by value because the loop variable changes while the
                    // threads run.
                    std::mt19937 rng(unsigned(round * 31 + w));
                    for (int i = 0; i < 300; ++i) {
                        Node* a = nodes[rng() % nodes.size()];
                        Node* b = nodes[rng() % nodes.size()];
                        if (a == b)
                            continue;
                        QList<Node*> out;
                        switch (rng() % 4) {
                        case 0:
                            d->newEdge(a, b, false);
                            break;
                        case 1:
                            d->dropEdge(a, b);
                            break;
                        case 2:
                            d->findNeighbours(a, out, 1);
                            break;
                        default:
                            d->reEdgeNode(a, out);
                        }
                    }
                });
            }
            // Takes out every third node, 14 of 40, while the workers may still hold pointers to
            // them. For that reason nothing is deleted here but only after all the threads are
            // joined.
            std::thread remover([&] {
                for (int i = 0; i < 40; i += 3)
                    d->removeNode(nodes[size_t(i)]);
            });
            for (auto& t : threads)
                t.join();
            remover.join();
            // The checks run on the main thread after the joins, when no other thread touches the
            // data set any more.
            for (Edge* e : d->edges(1)) {
                QList<Node*> ns;
                d->nodesOfEdge(e, ns, 1);
                QCOMPARE(ns.size(), 2);
                QVERIFY(d->sNs.contains(ns.at(0)) && d->sNs.contains(ns.at(1)));
            }
            for (int i = 0; i < 40; i += 3) {
                // A removed node must have left the edge map and the tree as well, even if a
                // worker was just making an edge to it or filing it again. Only then may it be
                // deleted.
                QVERIFY(!d->mNEs.contains(nodes[size_t(i)]));
                QVERIFY(!hasLeaf(*d, nodes[size_t(i)]));
                delete nodes[size_t(i)];
            }
        }
    }

    // ---- file edits
    void moveToDustAndRename_data() { bothModes(); }
    void moveToDustAndRename()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        // a.png is taken in this process's run folder of the dust box
        for (const QString& f :
             {QString("a.png"), QString("b.png"), QString("c.png"), "dust/" + DustBox::runName() + "/a.png"})
            QVERIFY(TestSupport::writeFile(at(f), "x"));
        Node* a = addK(*d, at("a.png"), 0);
        Node* b = addK(*d, at("b.png"), 2);
        Node* c = addK(*d, at("c.png"), 4);
        // Both edges span 2 steps of k: 1 - 2/64 is 0.96875, hence the key 0.97 below. No edge is
        // made between a and c, so removing b's neighbour a leaves exactly one.
        QVERIFY(d->newEdge(a, b, false));
        QVERIFY(d->newEdge(b, c, false));

        // newPath is both input and output: the call cleans the path and hands back the name it
        // used. The folder r does not exist, so the rename would fail with the path as written.
        QString newPath = at("r/../b2.png");
        QVERIFY(d->renameNode(b, newPath));
        QCOMPARE(newPath, at("b2.png"));
        QVERIFY(QFile::exists(at("b2.png")));
        QCOMPARE(d->findNode(at("b2.png"), 1), b);
        QCOMPARE(d->findNode(at("b.png"), 1), nullptr);
        QCOMPARE(b->path, at("b2.png"));
        QVERIFY(hasLeaf(*d, b));
        QCOMPARE(edgeTexts(*d), (QStringList{at("a.png") + '|' + at("b2.png") + "|0.97|1",
                                             at("b2.png") + '|' + at("c.png") + "|0.97|1"}));

        QString dust;
        // The target name is taken, so the file becomes a(1).png and dust receives the full path.
        // The node leaves the path map, the tree and the edges, and it is the caller's to delete
        // afterwards.
        QVERIFY(d->moveNodeToDust(a, dust));
        QCOMPARE(dust, at("dust/" + DustBox::runName() + "/a(1).png"));
        QVERIFY(QFile::exists(dust) && !QFile::exists(at("a.png")));
        QVERIFY(!hasLeaf(*d, a));
        QCOMPARE(d->findNode(at("a.png"), 1), nullptr);
        QCOMPARE(edgeTexts(*d), QStringList{at("b2.png") + '|' + at("c.png") + "|0.97|1"});
        QList<Node*> out;
        d->findCandidates(b, out, 1);
        QCOMPARE(out, QList<Node*>{c});
        delete a;

        // a file that cannot be moved keeps its node: the dust box is a plain file
        QVERIFY(TestSupport::writeFile(at("blocked"), "x"));
        // No folder can be made below a plain file, so the move has to fail. Then dust keeps what
        // the caller put in, and the file, node, leaf and edge all stay as they were.
        IniMng::instance()->setString(IniKey::DUST_PATH, at("blocked"));
        dust = "as given";
        QVERIFY(!d->moveNodeToDust(c, dust));
        QCOMPARE(dust, QString("as given"));
        QVERIFY(QFile::exists(at("c.png")));
        QCOMPARE(d->findNode(at("c.png"), 1), c);
        QVERIFY(hasLeaf(*d, c));
        QCOMPARE(d->edgeCount(1), 1);
    }

    void edgeNodesRepairs_data() { bothModes(); }
    void edgeNodesRepairs()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        Node* a = addK(*d, at("a.png"), 0);
        Node* b = addK(*d, at("b.png"), 0);
        Edge* e = d->newEdge(a, b, false);
        QList<Node*> out;
        d->edgeNodes(e, out, 1);
        QCOMPARE(out, (QList<Node*>{a, b}));
        {
            // The map is shared state of the data set, so it is changed under the mutex; the scope
            // ends the lock before edgeNodes is called.
            QMutexLocker lock(&d->mutex);
            d->mPathNodes.remove(a->path); // the node has left the self path map
        }
        // Finding that a is no longer in the path map, the call takes it out completely, with its
        // leaf and its edge, and returns no nodes. The edge e has left the data set and is not
        // used again, and a has to be deleted here.
        d->edgeNodes(e, out, 1);
        QVERIFY(out.isEmpty());
        QVERIFY(!d->sNs.contains(a));
        QVERIFY(!hasLeaf(*d, a));
        QCOMPARE(d->edgeCount(1), 0);
        delete a;
    }

    // ---- the mode header
    void headerRefused_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("nbit");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("edge");
        QTest::addColumn<bool>("shortStream");
        for (const char* m : {"avghash", "opencv"}) {
            QTest::addRow("%s limit above 1", m) << m << 8 << 1.5 << 0.6 << false;
            QTest::addRow("%s limit below 0", m) << m << 8 << 1.0 << -0.1 << false;
            // Every ordered comparison with NaN is false, so a check written as below 0 or above 1
            // would let it through; it needs a row of its own.
            QTest::addRow("%s limit NaN", m) << m << 8 << 1.0 << std::nan("") << false;
            QTest::addRow("%s short stream", m) << m << 8 << 1.0 << 0.6 << true;
        }
        // Only the AvgHash header begins with a bit count, so these rows have no OpenCV twin.
        QTest::addRow("avghash nbit 0") << "avghash" << 0 << 1.0 << 0.6 << false;
        QTest::addRow("avghash nbit 6") << "avghash" << 6 << 1.0 << 0.6 << false;
        QTest::addRow("avghash nbit 68") << "avghash" << 68 << 1.0 << 0.6 << false;
    }
    void headerRefused()
    {
        QFETCH(QString, mode);
        QFETCH(int, nbit);
        QFETCH(double, high);
        QFETCH(double, edge);
        QFETCH(bool, shortStream);
        auto d = makeData(mode);
        d->imode = 1;
        setLimits(0.9, 0.8, 0.7);
        IniMng::instance()->setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, {0.5, 0.5});
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            // The first part of the header depends on the mode: one number for AvgHash, two string
            // lists for OpenCV. The three limits follow in the order high, low, edge.
            if (mode == "avghash")
                s << qint32(nbit);
            else
                s << QStringList{"ORB", "100"} << QStringList{"256"};
            s << high << 0.6 << edge;
        }
        // Leaves 5 of the 8 bytes of the last limit, so everything before it is well formed and
        // only the edge limit cannot be read.
        if (shortStream)
            bytes.chop(3);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        d->readHeader(in);
        // A header is taken whole or not at all: one bad value leaves all three limits and the
        // list as they were, also when the other values are fine.
        QCOMPARE(limitsNow(), (QList<double>{0.9, 0.8, 0.7}));
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST), (QList<double>{0.5, 0.5}));
        // The refused bit count must not have reached the feature object either: it is absent or
        // still has 8 bits.
        if (auto* a = dynamic_cast<DataAvgHashFile*>(d.get()))
            QVERIFY(!a->getImgFeature() || a->getImgFeature()->nbit == 8);
    }

    void headerListIndex_data()
    {
        QTest::addColumn<int>("imode");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("inside") << 1 << QList<double>{0.5, 0.5, 0.5} << QList<double>{0.5, 0.65, 0.5};
        // The entry for mode 3 does not exist yet, so the list grows to four: positions 1 and 2
        // are filled with 0.7 and position 3 gets the 0.65 from the header. The filler is not the
        // current limit, which init set to 0.75.
        QTest::newRow("past the end: padded") << 3 << QList<double>{0.5} << QList<double>{0.5, 0.7, 0.7, 0.65};
        // Only the list is left alone here; the edge limit itself is still taken from the header.
        QTest::newRow("no mode entry: untouched") << -1 << QList<double>{0.5} << QList<double>{0.5};
    }
    void headerListIndex()
    {
        QFETCH(int, imode);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        DataAvgHashFile d;
        d.imode = imode;
        IniMng::instance()->setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, before);
        // A header by hand: the bit count 16 as a big-endian 32-bit number, then the high, low and
        // edge limits.
        QByteArray bytes = QByteArray::fromHex("00000010") + be(1.0) + be(0.8) + be(0.65);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        d.readHeader(in);
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE), 0.65);
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST), after);
        QCOMPARE(d.getImgFeature()->nbit, 16);
    }

    // ---- data files
    void dataFileRoundTrip_data() { bothModes(); }
    void dataFileRoundTrip()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        d->imode = 0;
        // The features lie 3 steps apart, from 0 to 33, so a node is similar to those up to 5
        // places away (15 steps) but not 6 (18 steps).
        for (int i = 0; i < 12; ++i)
            addK(*d, at(QString("f%1.png").arg(i)), i * 3);
        addK(*d, at("unreadable.png"), -1);
        // Runs over a copy of the node list while the data set is being worked on.
        for (Node* n : d->sNs.toList()) {
            QList<Node*> out;
            d->findNeighbours(n, out, 1);
            // Similarity goes both ways, so a pair turns up again from its other end; findEdge
            // keeps it from getting a second edge.
            for (Node* c : out)
                if (!d->findEdge(n, c))
                    d->newEdge(n, c, false);
        }
        QVERIFY(d->edgeCount(1) > 5);
        // Levels other than the default 1, so a loader that simply set the default would be
        // noticed.
        d->sNs.at(2)->level = 4;
        d->edges(1).at(0)->level = 3;
        setLimits(0.95, 0.85, 0.75);
        const QString f = at("round." + mode);
        ThreadDataSave save(d.get(), f, true);
        QCOMPARE(runDataFileThread(save).size(), 1);

        // Other limits than the saved ones, so that the values found after the load can only come
        // from the file.
        setLimits(1.0, 0.8, 0.7);
        auto back = makeData(mode);
        back->imode = 0;
        ThreadDataLoad load(back.get(), f);
        QCOMPARE(runDataFileThread(load), QStringList{QString("round.%1 load end").arg(mode)});
        QCOMPARE(limitsNow(), (QList<double>{0.95, 0.85, 0.75}));
        // imode is 0, so the limit also goes into entry 0 of the list for its kind.
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST).value(0), 0.85);
        QCOMPARE(nodeTexts(*back), nodeTexts(*d));
        QCOMPARE(edgeTexts(*back), edgeTexts(*d));
        for (Node* n : back->sNs) {
            QCOMPARE(back->findNode(n->path, 1), n);
            // The leaves are not just copied text: loading has to build the tree again, and the
            // node with the empty feature must stay out of it.
            QCOMPARE(hasLeaf(*back, n), n->path != at("unreadable.png"));
        }
        QList<Node*> out;
        back->findCandidates(back->findNode(at("f0.png"), 1), out, 1);
        QVERIFY(!out.isEmpty());
    }

    // A data file names the detector its features were made with. Loaded into a data set whose
    // user slot now holds another detector (or whose slot is edited after the load), it is saved
    // again naming the file's detector, and a load of that file applies it again.
    void resaveNamesTheAppliedDetector()
    {
        const QStringList orb{"ORB", "100"}, orbFs{"128", "128", "4", "4", "4", "20", "0.5", "0"};
        const QStringList fast{"FAST"}, fastFs{"256", "256", "10", "10", "8", "40", "0.90", "0"};
        const auto setSlot = [](const QStringList& detector, const QStringList& fs) {
            IniMng::instance()->setStringList(iniKeyUserDetector(0), detector);
            IniMng::instance()->setStringList(iniKeyUserFs(0), fs);
        };
        // setModelIndex applies what slot 0 holds at this moment, so setSlot has to come before
        // this call.
        const auto newData = [] {
            auto d = std::make_unique<DataOpenCVFile>();
            d->imode = 0;
            auto* x = new ImgFeatureOpenCV;
            // A warning and not QVERIFY, since that macro returns without a value and this lambda
            // returns the data set.
            if (!x->setModelIndex(0))
                qWarning("the detector of slot 0 was refused");
            d->setImgFeature(x);
            return d;
        };
        // Reads just the start of a file: the tag, the complete byte, then the detector list and
        // the list of its further settings. The order of the reads is the file's layout.
        const auto headerLists = [](const QString& file) {
            QDataStream s(TestSupport::readFile(file));
            s.setVersion(QDataStream::Qt_5_2);
            QString tag;
            qint8 complete = 0;
            QStringList detector, fs;
            s >> tag >> complete;
            ImgFeatureOpenCV::readParaLists(s, detector, fs);
            return QStringList{detector.join(','), fs.join(',')};
        };
        const auto run = [](auto& thread) { return runDataFileThread(thread).size() == 1; };

        setSlot(orb, orbFs);
        auto d = newData();
        Node* a = addK(*d, at("a.png"), 0);
        Node* b = addK(*d, at("b.png"), 8);
        QVERIFY(d->newEdge(a, b, false));
        const QString first = at("first.ruvo"), again = at("again.ruvo");
        ThreadDataSave save(d.get(), first, true);
        QVERIFY(run(save));
        QCOMPARE(headerLists(first), (QStringList{orb.join(','), orbFs.join(',')}));

        // The new data set starts out with the slot's FAST detector, and loading the file has to
        // replace it with ORB.
        setSlot(fast, fastFs);
        auto loaded = newData();
        ThreadDataLoad load(loaded.get(), first);
        QVERIFY(run(load));
        // and the slot is edited once more after the load
        setSlot({"BRISK", "30"}, fastFs);
        ThreadDataSave resave(loaded.get(), again, true);
        QVERIFY(run(resave));
        QCOMPARE(headerLists(again), (QStringList{orb.join(','), orbFs.join(',')}));

        auto back = newData();
        // Makes sure that the data set holds the slot's BRISK detector before the load, so the ORB
        // found afterwards must come from the file.
        QVERIFY(back->getImgFeature()->detector.dynamicCast<cv::BRISK>());
        ThreadDataLoad reload(back.get(), again);
        QVERIFY(run(reload));
        QVERIFY(back->getImgFeature()->detector.dynamicCast<cv::ORB>());
        // The first entry of the file's settings, 128; the slot has 256 there.
        QCOMPARE(back->getImgFeature()->maxSizeW, 128);
        QCOMPARE(nodeTexts(*back), nodeTexts(*d));
        QCOMPARE(edgeTexts(*back), edgeTexts(*d));
    }

    // A small AvgHash data file, byte for byte.
    void dataFileBytes()
    {
        DataAvgHashFile d;
        // Paths below this folder are written relative to it, which is why the nodes appear below
        // as plain a.png and b.png.
        d.strDirBase = tmpDir->path();
        Node* a = addK(d, at("a.png"), 0);
        Node* b = addK(d, at("b.png"), 16);
        QVERIFY(d.newEdge(a, b, false));
        setLimits(1.0, 0.8, 0.75);
        const QString f = at("small.avh_f.ruvo");
        ThreadDataSave save(&d, f, true);
        runDataFileThread(save);

        QByteArray want;
        // QDataStream writes a QString as its length in bytes, then UTF-16 with the high byte
        // first. For a.png that is 0000000a (5 characters, 2 bytes each) followed by 0061 002e and
        // so on.
        auto str = [&want](const QString& t) {
            want += QByteArray::fromHex(QByteArray::number(t.size() * 2, 16).rightJustified(8, '0'));
            for (QChar c : t)
                want += char(c.unicode() >> 8), want += char(c.unicode() & 0xff);
        };
        str("RUVO_AVGHASHF_7_0");
        want += QByteArray::fromHex("01");                                      // complete
        want += QByteArray::fromHex("00000008") + be(1.0) + be(0.8) + be(0.75); // nbit, limits
        want += QByteArray::fromHex("00000004");                                // total
        str(tmpDir->path());
        // The number of nodes; each node follows as its number, path, feature and level.
        want += QByteArray::fromHex("00000002");
        want += QByteArray::fromHex("00000000");
        str("a.png");
        // A hash is written as a byte array: length 8, then the bytes, all zero for k = 0, then
        // the level 01. fromHex skips the spaces.
        want += QByteArray::fromHex("00000008 0000000000000000 01");
        want += QByteArray::fromHex("00000001");
        str("b.png");
        // For k = 16 the first 16 bits are set, which makes the two leading bytes ff.
        want += QByteArray::fromHex("00000008 ffff000000000000 01");
        // One edge with number 0, its key as a 4-byte array, and its level. 16 steps give 0.75,
        // just at the limit.
        want += QByteArray::fromHex("00000001 00000000 00000004") + "0.75" + QByteArray::fromHex("01");
        want += QByteArray::fromHex("00000001 00000000 00000000 00000001");
        // Compared as hex so that a failure prints readable text instead of raw bytes.
        QCOMPARE(TestSupport::readFile(f).toHex(), want.toHex());
    }

    // "6_0" files: the OpenCV header without HIGH, the AvgHash file without a header.
    void dataFile6_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("header");
        QByteArray lists;
        {
            QDataStream s(&lists, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            s << QStringList{"EIGEN", "1000", "0.01", "1.0", "3", "0.04"} << QStringList{"256", "256"};
        }
        // Only the low and edge limits follow the lists here, so high has to keep the 0.97 that
        // was set before the load.
        QTest::newRow("opencv") << "opencv" << lists + be(0.6) + be(0.55);
        // With no header there is nothing to read the limits from, and all three must stay as set.
        QTest::newRow("avghash") << "avghash" << QByteArray();
    }
    void dataFile6()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, header);
        setLimits(0.97, 0.8, 0.7);
        auto tag = mode == "avghash" ? QString("AVGHASHF") : QString("OPENCVF");
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            s << QString("RUVO_%1_6_0").arg(tag) << qint8(1);
            // The raw bytes go in as they are; streaming the array with the operator would put a
            // length in front of it.
            s.writeRawData(header.constData(), header.size());
            s << qint32(3) << QString() << qint32(1);
            // The node's number in the file is 5 and not 0, so a loader that relied on numbers
            // counting up from 0 would not pass.
            s << qint32(5) << at("x.png");
            if (mode == "avghash")
                s << hashK(4);
            else
                s << histK(4);
            s << qint8(2) << qint32(0) << qint32(0);
        }
        const QString f = at("six." + mode);
        QVERIFY(TestSupport::writeFile(f, bytes));
        auto d = makeData(mode);
        ThreadDataLoad load(d.get(), f);
        QCOMPARE(runDataFileThread(load), QStringList{QString("six.%1 load end").arg(mode)});
        QCOMPARE(d->nodeCount(1), 1);
        Node* x = d->findNode(at("x.png"), 1);
        QVERIFY(x && hasLeaf(*d, x));
        QCOMPARE(int(quint8(x->level)), 2);
        QCOMPARE(limitsNow(), mode == "avghash" ? (QList<double>{0.97, 0.8, 0.7}) : (QList<double>{0.97, 0.6, 0.55}));
    }

    void csvExport()
    {
        DataOpenCVFile d;
        Node* a = addK(d, at("a.png"), 0);
        Node* b = addK(d, at("b.png"), 16);
        QVERIFY(d.newEdge(a, b, false));
        const QString f = at("e.csv");
        ThreadDataSaveCSV t(&d, f, true);
        runDataFileThread(t);
        // One line per edge: both paths, the key and the level, in the local 8-bit encoding and
        // with a plain line feed.
        QCOMPARE(TestSupport::readFile(f), (at("a.png") + ',' + at("b.png") + ",0.75,1\n").toLocal8Bit());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included at the end because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataFeatureFile)
#include "TestDataFeatureFile.moc"
