// The AvgHash group and OpenCV group data sets and their rating. A feature "k" is built so
// that two features k1 and k2 are 1 - |k1 - k2| / 64 similar in either mode (exact in single
// precision): a hash with its first k bits set, a histogram {0: 1 - k/64, 1: k/64}. k = -1
// stands for an empty feature (an unreadable image). A group is a list of such k.

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "data/ThreadDataSaveCSV.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataOpenCVGroup.h"
#include "modes/GroupMatch.h"
#include "support/DataTexts.h"
#include "support/NodeRecords.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <map>
#include <memory>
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

std::unique_ptr<DataFeatureGroup> makeData(const QString& mode)
{
    if (mode == "avghash")
        return std::make_unique<DataAvgHashGroup>();
    return std::make_unique<DataOpenCVGroup>();
}

bool isAvgHash(DataFeatureGroup& d)
{
    return dynamic_cast<DataAvgHashGroup*>(&d) != nullptr;
}

QStringList namesFor(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QString("%1.png").arg(i, 2, 10, QChar('0'));
    return names;
}

// A group node of the data set's type with the features ks, one name per feature (so it
// needs no completion), not added.
Node* groupNode(DataFeatureGroup& d, const QString& path, const QList<int>& ks)
{
    if (isAvgHash(d)) {
        QList<FeatureAvgHash> fs;
        for (int k : ks)
            fs << hashK(k);
        return new NodeAvgHashGroup(d.newNID(), path, namesFor(ks.size()), fs, 1);
    }
    QList<FeatureOpenCV> fs;
    for (int k : ks)
        fs << histK(k);
    return new NodeOpenCVGroup(d.newNID(), path, namesFor(ks.size()), fs, 1);
}

Node* addGroup(DataFeatureGroup& d, const QString& path, const QList<int>& ks, int side = 1)
{
    Node* n = groupNode(d, path, ks);
    if (!d.addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

int featureCountOf(DataFeatureGroup& d, Node* n)
{
    if (isAvgHash(d))
        return static_cast<NodeAvgHashGroup*>(n)->features.size();
    return static_cast<NodeOpenCVGroup*>(n)->features.size();
}

int leavesOf(DataFeatureGroup& d, Node* n)
{
    if (auto* a = dynamic_cast<DataAvgHashGroup*>(&d))
        return a->kdTree.mNodeLeaf.values(n).size();
    return static_cast<DataOpenCVGroup&>(d).kdTree.mNodeLeaf.values(n).size();
}

// Whether the tree holds a leaf of the owner with feature k.
bool hasLeafK(DataFeatureGroup& d, Node* n, int k)
{
    if (auto* a = dynamic_cast<DataAvgHashGroup*>(&d)) {
        const FeatureAvgHash f = hashK(k);
        return a->kdTree.contains(&f, n);
    }
    const FeatureOpenCV f = histK(k);
    return static_cast<DataOpenCVGroup&>(d).kdTree.contains(&f, n);
}

// "path|names|features|level|bDir" of every self node, sorted.
QStringList nodeTexts(DataFeatureGroup& d)
{
    QStringList out;
    for (Node* n : d.sNs) {
        QByteArray f;
        QDataStream s(&f, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_5_2);
        bool dir;
        if (auto* a = dynamic_cast<NodeAvgHashGroup*>(n)) {
            s << a->features;
            dir = a->bDir;
        } else {
            auto* o = static_cast<NodeOpenCVGroup*>(n);
            s << o->features;
            dir = o->bDir;
        }
        out << QStringList{n->path, n->fileNames().join(','), QString::fromLatin1(f.toHex()),
                           QString::number(quint8(n->level)), QString::number(dir)}
                   .join('|');
    }
    out.sort();
    return out;
}

void bothModes()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("avghash") << "avghash";
    QTest::newRow("opencv") << "opencv";
}

// The multimap matching written out as it reads: every pair keyed by its similarity, the
// greatest key taken min(na, nb) times, among equal keys the pair inserted last, its row
// and column removed each time.
GroupMatch::Ratios bruteForce(const QVector<float>& sims, int na, int nb, float valid)
{
    GroupMatch::Ratios q;
    if (na == 0 || nb == 0)
        return q;
    std::multimap<float, QPair<int, int>> table;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            table.emplace(sims[i * nb + j], qMakePair(i, j));
    int count = 0;
    float sum = 0.0f;
    const int lo = qMin(na, nb);
    for (int it = 0; it < lo; ++it) {
        auto range = table.equal_range(table.rbegin()->first);
        const float w = range.first->first;
        const QPair<int, int> ij = std::prev(range.second)->second; // inserted last
        if (w >= valid)
            ++count;
        sum += w;
        for (auto e = table.begin(); e != table.end();)
            e = (e->second.first == ij.first || e->second.second == ij.second) ? table.erase(e) : std::next(e);
    }
    q.r = qMin(1.0f, float(count) / float(lo));
    q.m1 = qMin(1.0f, sum / float(lo));
    q.m2 = qMin(1.0f, sum / float(qMax(na, nb)));
    q.rated = true;
    return q;
}

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestDataFeatureGroup : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> tmpDir;
    QString at(const QString& rel) const { return tmpDir->path() + '/' + rel; }

private slots:
    void init()
    {
        tmpDir = std::make_unique<QTemporaryDir>();
        IniMng::release();
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, at("cache"));
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, 2);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_VALID, 0.8);
    }
    void cleanupTestCase() { IniMng::release(); }

    // ---- the rating
    void ratios_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<int>>("a");
        QTest::addColumn<QList<int>>("b");
        QTest::addColumn<double>("valid");
        QTest::addColumn<QString>("text");
        QList<int> twenty;
        for (int i = 0; i < 20; ++i)
            twenty << i * 3;
        const QList<int> ten = twenty.mid(0, 10);
        for (const char* mode : {"avghash", "opencv"}) {
            auto row = [mode](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(mode, name))) << QString(mode);
            };
            row("same images") << QList<int>{0, 20, 40} << QList<int>{0, 20, 40} << 0.8 << "1.00/1.00/1.00";
            row("the first ten of twenty") << ten << twenty << 0.8 << "1.00/1.00/0.50";
            // greedy pairs 1.0 (0-0), 62/64 (10-12), 34/64 (30-60): two reach 0.8, sum 2.5
            row("three of five") << QList<int>{0, 10, 30} << QList<int>{0, 12, 60, 64, 64} << 0.8 << "0.67/0.83/0.50";
            row("a similarity equal to the valid limit counts")
                << QList<int>{0} << QList<int>{16} << 0.75 << "1.00/0.75/0.75";
            row("just below it does not") << QList<int>{0} << QList<int>{17} << 0.75 << "0.00/0.73/0.73";
            // with unreadable images counted as equal, the four empties would pair as 1.0
            row("unreadable images never match")
                << QList<int>{-1, -1, 0} << QList<int>{-1, -1, 63} << 0.8 << "0.00/0.02/0.02";
            row("no usable feature on one side") << QList<int>{-1, -1} << QList<int>{0, 1} << 0.8 << "0.00/0.00/0.00";
        }
    }
    void ratios()
    {
        QFETCH(QString, mode);
        QFETCH(QList<int>, a);
        QFETCH(QList<int>, b);
        QFETCH(double, valid);
        QFETCH(QString, text);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_VALID, valid);
        auto d = makeData(mode);
        Node* na = addGroup(*d, at("a"), a);
        Node* nb = addGroup(*d, at("b"), b);
        float r = -1, m1 = -1, m2 = -1;
        QCOMPARE(QString::fromLatin1(d->simText3Locked(na, nb, &r, &m1, &m2)), text);
        QVERIFY(!std::isnan(r) && !std::isnan(m1) && !std::isnan(m2));
        QCOMPARE(QString::asprintf("%4.2f/%4.2f/%4.2f", r, m1, m2), text);
        QByteArray similarText;
        QCOMPARE(d->isSimilar(na, nb, similarText), r > 0);
        QCOMPARE(QString::fromLatin1(similarText), text);
        QCOMPARE(d->similarity(na, nb), r);
        Edge* e = d->newEdge(na, nb, false);
        QCOMPARE(e != nullptr, r > 0);
        if (e)
            QCOMPARE(QString::fromLatin1(e->key), text);
        // forced, an edge is made for any rating, but never for a side without a usable image
        if (!e) {
            Edge* forced = d->newEdge(na, nb, true);
            QCOMPARE(forced != nullptr, a.count(-1) < a.size());
        }
    }

    // The sorted sweep matches exactly as the multimap does, ties included.
    void greedyAgainstBruteForce_data()
    {
        QTest::addColumn<int>("na");
        QTest::addColumn<int>("nb");
        QTest::addColumn<QVector<float>>("sims");
        QTest::addColumn<QString>("text");
        // the tie at 1.0 goes to (1, 0), which leaves (0, 1) at 1.0; taking (0, 0) would leave 0
        QTest::newRow("tie: the larger row first") << 2 << 2 << QVector<float>{1, 1, 1, 0} << "1.00/1.00/1.00";
        // the tie at 0.9 goes to (0, 1), which leaves (1, 0) at 0.85; (0, 0) would leave 0.2
        QTest::newRow("tie: the larger column first")
            << 2 << 2 << QVector<float>{0.9f, 0.9f, 0.85f, 0.2f} << "1.00/0.88/0.88";
        // 0.9 / 4 is 0.225 in single precision just below it
        QTest::newRow("one row") << 1 << 4 << QVector<float>{0.5f, 0.9f, 0.9f, 0.1f} << "1.00/0.90/0.22";
        QRandomGenerator rng(7);
        const float levels[] = {0.25f, 0.5f, 0.75f, 0.8f, 1.0f};
        for (auto size : {qMakePair(3, 5), qMakePair(5, 3), qMakePair(6, 6), qMakePair(8, 2), qMakePair(12, 9)}) {
            for (int seed = 0; seed < 4; ++seed) {
                QVector<float> sims;
                for (int k = 0; k < size.first * size.second; ++k)
                    sims << levels[rng.bounded(5)];
                QTest::newRow(qPrintable(QString("random %1x%2 #%3").arg(size.first).arg(size.second).arg(seed)))
                    << size.first << size.second << sims << QString();
            }
        }
    }
    void greedyAgainstBruteForce()
    {
        QFETCH(int, na);
        QFETCH(int, nb);
        QFETCH(QVector<float>, sims);
        QFETCH(QString, text);
        const GroupMatch::Ratios got = GroupMatch::greedy(sims, na, nb, 0.8f);
        const GroupMatch::Ratios want = bruteForce(sims, na, nb, 0.8f);
        QCOMPARE(got.r, want.r);
        QCOMPARE(got.m1, want.m1);
        QCOMPARE(got.m2, want.m2);
        if (!text.isEmpty())
            QCOMPARE(QString::fromLatin1(GroupMatch::text(got)), text);
    }

    // With GRP_SIM_TYPE 2 a rating indexes b's neighbours of the image a shares at its ends:
    // before a's first image (two at most), after a's last (while before b's last).
    void neighbourLeaves_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("grpSimType");
        QTest::addColumn<QList<int>>("a");
        QTest::addColumn<QList<int>>("newLeaves"); // b's k values that gain a leaf
        // b = 0, 6, 12, ... 54 (ten images); its sampled leaves are 0, 6, 48, 54
        for (const char* mode : {"avghash", "opencv"}) {
            auto row = [mode](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(mode, name))) << QString(mode);
            };
            row("first equals b's 5th: 4th and 3rd") << 2 << QList<int>{30, 63} << QList<int>{24, 18};
            row("first equals b's 1st: only 0th") << 2 << QList<int>{6, 63} << QList<int>{0};
            row("first equals b's 0th: none") << 2 << QList<int>{0, 63} << QList<int>{};
            row("last equals b's 2nd: 3rd and 4th") << 2 << QList<int>{63, 12} << QList<int>{18, 24};
            row("last at nb-3: only nb-2") << 2 << QList<int>{63, 42} << QList<int>{48};
            row("last at nb-2: none") << 2 << QList<int>{63, 48} << QList<int>{};
            row("nothing shared") << 2 << QList<int>{61, 63} << QList<int>{};
            row("type 3 never inserts") << 3 << QList<int>{30, 12} << QList<int>{};
        }
    }
    void neighbourLeaves()
    {
        QFETCH(QString, mode);
        QFETCH(int, grpSimType);
        QFETCH(QList<int>, a);
        QFETCH(QList<int>, newLeaves);
        auto d = makeData(mode);
        IniMng::instance()->setIntList(IniKey::GRP_SIM_TYPE_LIST, {2});
        d->imode = 0;
        QList<int> bk;
        for (int i = 0; i < 10; ++i)
            bk << i * 6;
        Node* na = addGroup(*d, at("a"), a);
        Node* nb = addGroup(*d, at("b"), bk);
        QCOMPARE(leavesOf(*d, nb), 4);
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, grpSimType);
        d->simText3Locked(na, nb, nullptr, nullptr, nullptr);
        QCOMPARE(leavesOf(*d, nb), 4 + newLeaves.size());
        for (int k : newLeaves)
            QVERIFY(hasLeafK(*d, nb, k));
    }

    // ---- nodes, sides and candidates
    // Sampling of a data set: its element of GRP_SIM_TYPE_LIST, else GRP_SIM_TYPE_DEF.
    void addNodeIndexesTheSample_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<int>>("list");
        QTest::addColumn<int>("leaves");
        for (const char* mode : {"avghash", "opencv"}) {
            auto row = [mode](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QString("%1: %2").arg(mode, name))) << QString(mode);
            };
            row("list says 3: all") << QList<int>{2, 3} << 6;
            row("list says 1: the first") << QList<int>{2, 1} << 1;
            row("list too short: the default 2") << QList<int>{3} << 4;
        }
    }
    void addNodeIndexesTheSample()
    {
        QFETCH(QString, mode);
        QFETCH(QList<int>, list);
        QFETCH(int, leaves);
        IniMng::instance()->setIntList(IniKey::GRP_SIM_TYPE_LIST, list);
        auto d = makeData(mode);
        d->imode = 1;
        Node* n = addGroup(*d, at("g"), {0, 10, 20, 30, 40, 50});
        QCOMPARE(leavesOf(*d, n), leaves);
        // the same path again on the same side is refused and changes nothing
        std::unique_ptr<Node> again(groupNode(*d, at("g"), {1}));
        QVERIFY(!d->addNode(again.get(), 1));
        QCOMPARE(d->nodeCount(1), 1);
        QCOMPARE(leavesOf(*d, again.get()), 0);
        Node* q = addGroup(*d, at("g"), {1}, 2);
        QVERIFY(q);
        QCOMPARE(d->findNode(at("g"), 0), q);
        QCOMPARE(d->findNode(at("g"), 1), n);
    }

    // Candidates come from the tree: groups sharing images with the node, never a query
    // group with compType 1, at most NE_MAX of them.
    void neighboursThroughTheTree_data() { bothModes(); }
    void neighboursThroughTheTree()
    {
        QFETCH(QString, mode);
        IniMng::instance()->setInt(IniKey::NE_MAX, 3);
        auto d = makeData(mode);
        Node* n = addGroup(*d, at("n"), {0, 2, 4});
        QList<Node*> near;
        for (int i = 0; i < 6; ++i)
            near << addGroup(*d, at(QString("near%1").arg(i)), {0, 2, 4});
        QList<Node*> out = d->candidateNodes(n, 1);
        QCOMPARE(out.size(), 3);
        for (Node* c : out)
            QVERIFY(near.contains(c));
        IniMng::instance()->setInt(IniKey::NE_MAX, 0);
        Node* q = addGroup(*d, at("query"), {0, 2, 4}, 2);
        out = d->candidateNodes(n, 1);
        QCOMPARE(out.size(), 6);
        QVERIFY(!out.contains(q));
        // compType 2: a query group gets self groups only
        out = d->candidateNodes(q, 2);
        QCOMPARE(out.size(), 7);
        QVERIFY(!out.contains(q));
        // compType 2 for a self group: the query groups QUERY_PATH_LIST names
        IniMng::instance()->setStringList(IniKey::QUERY_PATH_LIST, {at("query"), at("nowhere")});
        QCOMPARE(d->candidateNodes(n, 2), QList<Node*>{q});
    }

    // Edges are filed on the side of their pair: two self groups on the self side, a self
    // and a query group on the query side; two query groups get none.
    void edgesFiledByPairSide_data() { bothModes(); }
    void edgesFiledByPairSide()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        Node* s1 = addGroup(*d, at("s1"), {0, 1});
        Node* s2 = addGroup(*d, at("s2"), {0, 1});
        Node* q1 = addGroup(*d, at("q1"), {0, 1}, 2);
        Node* q2 = addGroup(*d, at("q2"), {0, 1}, 2);
        Edge* self = d->newEdge(s1, s2, false);
        Edge* query = d->newEdge(s1, q1, false);
        QVERIFY(self && query);
        QCOMPARE(d->sideOfEdge(self), 1);
        QCOMPARE(d->sideOfEdge(query), 2);
        QVERIFY(!d->newEdge(q1, q2, true));
        QCOMPARE(d->findEdge(q1, s1), query);
        d->deleteQueryInfo();
        QCOMPARE(d->edgeCount(0), 1);
        QCOMPARE(d->findEdge(s1, s2), self);
    }

    // A re-check drops the edges whose rating fell to r = 0 and names their partners; an
    // edge that still rates keeps its old key.
    void reEdgeNode_data() { bothModes(); }
    void reEdgeNode()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        Node* n = addGroup(*d, at("n"), {0, 10});
        Node* keep = addGroup(*d, at("keep"), {0, 40});
        Node* lose = addGroup(*d, at("lose"), {20, 63});
        Edge* ek = d->newEdge(n, keep, false);
        QVERIFY(ek && d->newEdge(n, lose, false));
        const QByteArray oldKey = ek->key;
        std::unique_ptr<Node> changed(groupNode(*d, at("n"), {0, 40}));
        d->setNode(n, changed.get());
        QList<Node*> out;
        d->reEdgeNode(n, out);
        QCOMPARE(out, QList<Node*>{lose});
        QCOMPARE(d->edgeCount(1), 1);
        QCOMPARE(d->findEdge(n, keep), ek);
        QCOMPARE(ek->key, oldKey);
        QVERIFY(hasLeafK(*d, n, 40));
    }

    // ---- folders and archives on disk (AvgHash: the OpenCV group mode shares the code)
    void newNodeFromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("names"); // empty: no node
        QTest::newRow("folder with a subfolder") << "dir" << QStringList{"a.png", "b.png", "sub/c.png"};
        QTest::newRow("zip") << "z.zip" << QStringList{"1.png", "2.png", "notes.txt"};
        QTest::newRow("zip without images") << "txt.zip" << QStringList{};
        QTest::newRow("plain image") << "dir/a.png" << QStringList{};
        QTest::newRow("missing") << "gone" << QStringList{};
    }
    void newNodeFromPath()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, names);
        QVERIFY(TestSupport::makeImage(at("dir/a.png"), 32, 32, 1));
        QVERIFY(TestSupport::makeImage(at("dir/b.png"), 32, 32, 2));
        QVERIFY(TestSupport::makeImage(at("dir/sub/c.png"), 32, 32, 3));
        QVERIFY(TestSupport::writeFile(at("dir/readme.txt"), "x"));
        const QByteArray png1 = TestSupport::imageBytes(TestSupport::paintImage(32, 32, 4), "PNG");
        const QByteArray png2 = TestSupport::imageBytes(TestSupport::paintImage(32, 32, 5), "PNG");
        QVERIFY(TestSupport::makeZip(
            at("z.zip"), {{"2.png", png2, {}}, {"sub/", {}, {}}, {"1.png", png1, {}}, {"notes.txt", "n", {}}}));
        QVERIFY(TestSupport::makeZip(at("txt.zip"), {{"a.txt", "a", {}}}));
        DataAvgHashGroup d;
        d.setImgFeature(new ImgFeatureAvgHash());
        Node* n = d.newNodeFromPath(at(path));
        QCOMPARE(n != nullptr, !names.isEmpty());
        QCOMPARE(d.nodeCount(1), names.isEmpty() ? 0 : 1);
        if (!n)
            return;
        QCOMPARE(n->fileNames(), names);
        auto* g = static_cast<NodeAvgHashGroup*>(n);
        QCOMPARE(g->bDir, path == "dir");
        QCOMPARE(g->features.size(), 2 + (path == "dir" ? 1 : 0));
        for (const FeatureAvgHash& f : g->features)
            QVERIFY(!f.isEmpty());
        // a group the self side holds already: the node that holds it, never a stray one
        QCOMPARE(d.newNodeFromPath(at(path)), n);
        QCOMPARE(d.nodeCount(1), 1);
    }

    // A group holding a sample of its images is completed to one feature per image on its
    // first rating, and keeps them; unreadable images are features that match nothing.
    void completionOnFirstRating()
    {
        IniMng::instance()->setIntList(IniKey::GRP_SIM_TYPE_LIST, {2});
        for (int i = 0; i < 6; ++i) {
            QVERIFY(TestSupport::makeImage(at(QString("a/%1.png").arg(i)), 32, 32, 10 + i));
            QVERIFY(TestSupport::makeImage(at(QString("b/%1.png").arg(i)), 32, 32, 10 + i));
        }
        QVERIFY(TestSupport::writeFile(at("a/6.png"), "not an image"));
        QVERIFY(TestSupport::writeFile(at("b/6.png"), "not one either"));
        DataAvgHashGroup d;
        d.imode = 0;
        d.setImgFeature(new ImgFeatureAvgHash());
        Node* a = d.newNodeFromPath(at("a"));
        Node* b = d.newNodeFromPath(at("b"));
        QVERIFY(a && b);
        QCOMPARE(featureCountOf(d, a), 4);
        QCOMPARE(d.similarity(a, b), 1.0f); // the samples, as stored
        QCOMPARE(featureCountOf(d, a), 4);
        float r = 0, m1 = 0, m2 = 0;
        QCOMPARE(d.simText3Locked(a, b, &r, &m1, &m2), QByteArray("1.00/1.00/1.00"));
        QCOMPARE(featureCountOf(d, a), 7);
        QCOMPARE(featureCountOf(d, b), 7);
        QVERIFY(static_cast<NodeAvgHashGroup*>(a)->features.at(6).isEmpty());
        QVERIFY(a->bDirty);

        // the decoding takes no own lock: a completion ends while another thread holds it
        for (int i = 0; i < 6; ++i)
            QVERIFY(TestSupport::makeImage(at(QString("c/%1.png").arg(i)), 32, 32, 30 + i));
        Node* c = d.newNodeFromPath(at("c"));
        QVERIFY(c);
        std::atomic<bool> done{false};
        QMutexLocker held(&d.mutexIndex);
        std::thread worker([&] {
            d.completeFeatures(c);
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        held.unlock();
        worker.join();
        QCOMPARE(featureCountOf(d, c), 6);
    }

    // ---- data files
    void dataFileRoundTrip_data() { bothModes(); }
    void dataFileRoundTrip()
    {
        QFETCH(QString, mode);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 1.0);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.85);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.75);
        QDir().mkpath(at("folder"));
        auto d = makeData(mode);
        d->imode = 0;
        Node* f = addGroup(*d, at("folder"), {0, 2, 4, 6, 8});
        Node* z = addGroup(*d, at("pack.zip"), {0, 2, 4, 6, 9});
        Node* u = addGroup(*d, at("other.zip"), {-1, 50});
        Edge* e = d->newEdge(f, z, false);
        QVERIFY(e);
        e->level = 3;
        u->level = 4;
        const QString file = at("round." + mode);
        ThreadDataSave save(d.get(), file, true);
        QCOMPARE(TestSupport::runDataFileThread(save).size(), 1);

        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.5);
        auto back = makeData(mode);
        back->imode = 0;
        ThreadDataLoad load(back.get(), file);
        QCOMPARE(TestSupport::runDataFileThread(load), QStringList{QString("round.%1 load end").arg(mode)});
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW), 0.85);
        QCOMPARE(nodeTexts(*back), nodeTexts(*d));
        QCOMPARE(TestSupport::edgeTexts(*back), TestSupport::edgeTexts(*d));
        for (Node* n : back->sNs) {
            QCOMPARE(back->findNode(n->path, 1), n);
            QCOMPARE(leavesOf(*back, n), n->path == at("other.zip") ? 1 : 4);
        }
        Node* bf = back->findNode(at("folder"), 1);
        QVERIFY(back->candidateNodes(bf, 1).contains(back->findNode(at("pack.zip"), 1)));
    }

    // The mode headers, byte for byte: AvgHash nbit and three limits; a "6_0" header without
    // HIGH sets only LOW and EDGE.
    void modeHeader()
    {
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 1.0);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.75);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.5);
        DataAvgHashGroup d;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_2);
        d.writeHeader(out);
        QCOMPARE(bytes.toHex(), QByteArray("00000008"
                                           "3ff0000000000000"
                                           "3fe8000000000000"
                                           "3fe0000000000000"));
        d.imode = 0;
        const QByteArray six = QByteArray::fromHex("00000010"
                                                   "3fe0000000000000"
                                                   "3fd0000000000000");
        QDataStream in(six);
        in.setVersion(QDataStream::Qt_5_2);
        d.readHeader6(in);
        QCOMPARE(d.getImgFeature()->nbit, 16);
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH), 1.0);
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW), 0.5);
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE), 0.25);
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST).value(0), 0.25);
    }

    void csvExport_data() { bothModes(); }
    void csvExport()
    {
        QFETCH(QString, mode);
        auto d = makeData(mode);
        Node* a = addGroup(*d, at("a"), {0, 10, 30});
        Node* b = addGroup(*d, at("b"), {0, 12, 60, 64, 64});
        QVERIFY(d->newEdge(a, b, false));
        const QString f = at("e.csv");
        ThreadDataSaveCSV t(d.get(), f, true);
        TestSupport::runDataFileThread(t);
        QCOMPARE(TestSupport::readFile(f), (at("a") + ',' + at("b") + ",0.67/0.83/0.50,1\n").toLocal8Bit());
    }

    // ---- threads
    // Workers rate and link groups and search candidates while this thread takes bucket
    // snapshots; run repeatedly with 1 and 8 workers.
    void concurrentRatings_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("workers");
        for (const char* mode : {"avghash", "opencv"})
            for (int w : {1, 8})
                QTest::newRow(qPrintable(QString("%1, %2 workers").arg(mode).arg(w))) << QString(mode) << w;
    }
    void concurrentRatings()
    {
        QFETCH(QString, mode);
        QFETCH(int, workers);
        for (int round = 0; round < 3; ++round) {
            auto d = makeData(mode);
            QList<Node*> nodes;
            for (int i = 0; i < 64; ++i)
                nodes << addGroup(*d, at(QString("g%1").arg(i)), {i % 8, (i * 7) % 64, 20 + i % 5, 63 - i % 9, i % 3});
            std::vector<std::thread> threads;
            std::atomic<int> running{workers};
            for (int w = 0; w < workers; ++w) {
                threads.emplace_back([&, w] {
                    for (int i = w; i < nodes.size(); i += workers) {
                        for (Node* c : d->candidateNodes(nodes.at(i), 1)) {
                            if (!d->findEdge(nodes.at(i), c))
                                d->newEdge(nodes.at(i), c, false);
                        }
                        QList<Node*> out;
                        d->reEdgeNode(nodes.at(i), out);
                    }
                    --running;
                });
            }
            int snapshots = 0;
            do {
                QList<Node*> owners;
                if (auto* a = dynamic_cast<DataAvgHashGroup*>(d.get())) {
                    for (auto* b : a->bucketList())
                        owners += a->bucketNodes(b);
                } else {
                    auto* o = static_cast<DataOpenCVGroup*>(d.get());
                    for (auto* b : o->bucketList())
                        owners += o->bucketNodes(b);
                }
                for (Node* n : owners)
                    QVERIFY(nodes.contains(n));
                ++snapshots;
            } while (running > 0);
            for (auto& t : threads)
                t.join();
            QVERIFY(snapshots > 0);
            QVERIFY(d->edgeCount(1) > 0);
            for (Edge* e : d->edges(1)) {
                QList<Node*> ns;
                d->nodesOfEdge(e, ns, 1);
                QCOMPARE(ns.size(), 2);
                QVERIFY(!e->key.contains("nan"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDataFeatureGroup)
#include "TestDataFeatureGroup.moc"
