// The MD5 group search over a generated tree: a folder, its exact copy under the same folder
// name, a resized copy, a zip of it (with a text entry before the images), a nested copy with
// one image in a sub-folder, a folder sharing half its images, an unrelated folder, a zip with
// an entry name that leads outside the archive, and an empty folder. Checked against
// hand-computed edges and keys, for each sampling type and with 1 and 8 workers; the end
// reason; the progress; a data file round trip of the result; a search again with bUpdate;
// a stop.
#include "core/IniMng.h"
#include "data/GrpSim.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "engine/ThreadBinGroup.h"
#include "modes/DataBinGroup.h"

#include "support/SearchOutcome.h"
#include "support/SlowMatchData.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using TestSupport::makeImage;
using TestSupport::readFile;
using TestSupport::writeFile;

using TestSupport::edgeSet;
using TestSupport::nodePaths;
using SlowData = TestSupport::SlowMatchData<DataBinGroup>;

// Holds the edge stage at its first candidates until every group is filed, and stops the
// search at the first pair it rates as a match, noting every pair rated.
class StopAtFirstEdge : public DataBinGroup
{
public:
    ThreadPipeline* search = nullptr;
    QString stopAt; // the path of the group whose first rated pair stops the search
    QMutex mutex;
    QSet<QPair<Node*, Node*>> pairs;

    QByteArray matchTextLocked(Node* a, Node* b) override
    {
        const QByteArray text = DataBinGroup::matchTextLocked(a, b);
        QMutexLocker lock(&mutex);
        pairs.insert(qMakePair(std::min(a, b), std::max(a, b)));
        if (a->path == stopAt || b->path == stopAt)
            search->slotStop();
        return text;
    }
};

bool runSearch(ThreadBinGroup& t)
{
    return TestSupport::runSearch(t, 60000);
}

} // namespace

class TestThreadBinGroup : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    // album: a..e (seeds 1..5); copy/album: the same bytes; resized: the same pictures at
    // another size; nested/inner: a..d and sub/e; half: a, b and two new ones; unrelated: u1,
    // u2; zips/album.zip: 0read.txt and a..e; zips/hostile.zip: "../evil.png" (album's a) and
    // u.png (unrelated's u1); empty: nothing.
    void makeTree()
    {
        const QStringList abc = {"a", "b", "c", "d", "e"};
        QList<TestSupport::ZipEntry> zip{{"0read.txt", "read me", {}}};
        for (int i = 0; i < abc.size(); ++i) {
            const QString a = QString("%1/album/%2.png").arg(root, abc[i]);
            QVERIFY(makeImage(a, 24, 18, i + 1));
            QVERIFY(writeFile(QString("%1/copy/album/%2.png").arg(root, abc[i]), readFile(a)));
            QVERIFY(makeImage(QString("%1/resized/%2.png").arg(root, abc[i]), 30, 22, i + 1));
            const QString inner = i < 4 ? QString("%1/nested/inner/%2.png") : QString("%1/nested/inner/sub/%2.png");
            QVERIFY(writeFile(inner.arg(root, abc[i]), readFile(a)));
            zip.append({abc[i] + ".png", readFile(a), {}});
        }
        QVERIFY(writeFile(root + "/half/a.png", readFile(root + "/album/a.png")));
        QVERIFY(writeFile(root + "/half/b.png", readFile(root + "/album/b.png")));
        QVERIFY(makeImage(root + "/half/x.png", 24, 18, 11));
        QVERIFY(makeImage(root + "/half/y.png", 24, 18, 12));
        QVERIFY(makeImage(root + "/unrelated/u1.png", 24, 18, 21));
        QVERIFY(makeImage(root + "/unrelated/u2.png", 24, 18, 22));
        QVERIFY(TestSupport::makeZip(root + "/zips/album.zip", zip));
        QVERIFY(
            TestSupport::makeZip(root + "/zips/hostile.zip", {{"../evil.png", readFile(root + "/album/a.png"), {}},
                                                              {"u.png", readFile(root + "/unrelated/u1.png"), {}}}));
        QVERIFY(QDir().mkpath(root + "/empty"));
    }
    static QStringList expectedEdges()
    {
        return {
            "album|copy/album|1:1:1",
            "album|half|0:0..50",
            "album|nested/inner|1:0..100",
            "album|zips/album.zip|1:1:0",
            "copy/album|half|0:0..50",
            "copy/album|nested/inner|1:0..100",
            "copy/album|zips/album.zip|1:1:0",
            "half|nested/inner|0:0..50",
            "half|zips/album.zip|0:0..50",
            "nested/inner|zips/album.zip|1:0..100",
            "unrelated|zips/hostile.zip|0:1..100",
        };
    }
    static QStringList expectedGroups()
    {
        return {"album",   "copy/album", "half",           "nested/inner",
                "resized", "unrelated",  "zips/album.zip", "zips/hostile.zip"};
    }

private slots:
    // A stop while a group with many candidates is rated lets it rate them all (a group is
    // filed only together with its search) and files no further group.
    void stopBetweenCandidates()
    {
        const QString many = dir->path() + "/many";
        QVERIFY(makeImage(many + "/g00/a.png", 24, 18, 1));
        const QByteArray bytes = readFile(many + "/g00/a.png");
        const int groups = 51;
        for (int i = 1; i < groups; ++i)
            QVERIFY(writeFile(QString("%1/g%2/a.png").arg(many).arg(i, 2, 10, QLatin1Char('0')), bytes));
        StopAtFirstEdge data;
        data.stopAt = many + "/g25";
        ThreadBinGroup t(&data, {many}, false);
        data.search = &t;
        QVERIFY(runSearch(t));
        // g00 to g25 filed, every pair among them rated and joined
        QCOMPARE(data.nodeCount(1), 26);
        QCOMPARE(data.pairs.size(), 26 * 25 / 2);
        QCOMPARE(data.edgeCount(1), 26 * 25 / 2);
    }

    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        ini()->setInt(IniKey::NE_MAX, 0);
        makeTree();
    }
    void cleanup()
    {
        TestSupport::endSearchSettings();
        dir.reset();
    }

    void searchTree_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("sampled"); // digests of the resized group, which meets no other
        for (int workers : {1, 8}) {
            QTest::addRow("FIRST, %d workers", workers) << int(GrpSim::FIRST) << workers << 1;
            QTest::addRow("BOUND2, %d workers", workers) << int(GrpSim::BOUND2) << workers << 4;
            QTest::addRow("FULL, %d workers", workers) << int(GrpSim::FULL) << workers << 5;
        }
    }
    void searchTree()
    {
        QFETCH(int, type);
        QFETCH(int, workers);
        QFETCH(int, sampled);
        ini()->setInt(IniKey::GRP_SIM_TYPE, type);
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, type);
        ini()->setInt(IniKey::N_THREAD, workers);
        DataBinGroup data;
        ThreadBinGroup t(&data, {root}, false);
        QSignalSpy newEdges(&t, &ThreadPipeline::sig_newEdge);
        QVERIFY(runSearch(t));
        QVERIFY(t.bNormalEnd);
        QCOMPARE(int(t.iEndReason), int(END_REASON_NON));
        QCOMPARE(nodePaths(data, root), expectedGroups());
        QCOMPARE(edgeSet(data, root, true), expectedEdges());
        QCOMPARE(newEdges.size(), expectedEdges().size());
        QCOMPARE(t.progMax(), 8);
        QCOMPARE(t.progVal(), 8);
        auto* resized = data.findNode(root + "/resized", 1);
        QVERIFY(resized);
        QCOMPARE(resized->md5.size(), sampled); // never completed: it met no candidate
        auto* hostile = data.findNode(root + "/zips/hostile.zip", 1);
        QVERIFY(hostile);
        QCOMPARE(hostile->names, QStringList{"u.png"});
        auto* zip = data.findNode(root + "/zips/album.zip", 1);
        QVERIFY(zip);
        QCOMPARE(zip->names, (QStringList{"0read.txt", "a.png", "b.png", "c.png", "d.png", "e.png"}));
        QCOMPARE(data.dirBase(), root);

        // the same targets again: every group is known and only counted; each worker, having
        // put nothing, sends its end item, which the edge stage counts too
        ThreadBinGroup again(&data, {root}, false);
        QSignalSpy againEdges(&again, &ThreadPipeline::sig_newEdge);
        QVERIFY(runSearch(again));
        QVERIFY(again.bNormalEnd);
        QCOMPARE(againEdges.size(), 0);
        QCOMPARE(again.progMax(), 8);
        QCOMPARE(again.progVal(), 8 + workers);
        QCOMPARE(edgeSet(data, root, true), expectedEdges());
    }

    void roundTripOfTheResult()
    {
        DataBinGroup data;
        data.imode = 0;
        ThreadBinGroup t(&data, {root}, false);
        QVERIFY(runSearch(t));
        data.edgeAt(0, 1)->level = 3;
        data.nodeAt(0, 1)->level = 5;
        const QString f = dir->filePath("result.ruvo");
        ThreadDataSave save(&data, f, true);
        QCOMPARE(TestSupport::runThread(save).size(), 1);
        DataBinGroup back;
        back.imode = 0;
        ThreadDataLoad load(&back, f);
        QCOMPARE(TestSupport::runThread(load), QStringList{"result.ruvo load end"});
        QCOMPARE(nodePaths(back, root), expectedGroups());
        QCOMPARE(edgeSet(back, root, true), expectedEdges());
        for (Node* n : data.sNs) {
            auto* g = static_cast<NodeBinGroup*>(n);
            auto* h = back.findNode(n->path, 1);
            QVERIFY(h);
            QCOMPARE(h->names, g->names);
            QCOMPARE(h->md5, g->md5);
            QCOMPARE(h->bDir, g->bDir);
            QCOMPARE(int(h->level), int(g->level));
        }
        QList<int> levels, backLevels;
        for (Edge* e : data.edges(1))
            levels << e->level;
        for (Edge* e : back.edges(1))
            backLevels << e->level;
        std::sort(levels.begin(), levels.end());
        std::sort(backLevels.begin(), backLevels.end());
        QCOMPARE(backLevels, levels);
    }

    void searchAgainWithUpdate()
    {
        ini()->setInt(IniKey::GRP_SIM_TYPE, GrpSim::BOUND2);
        DataBinGroup data;
        {
            ThreadBinGroup t(&data, {root}, false);
            QVERIFY(runSearch(t));
        }
        // nothing changed: every group only counted
        {
            ThreadBinGroup t(&data, {root}, true);
            QSignalSpy newEdges(&t, &ThreadPipeline::sig_newEdge);
            QVERIFY(runSearch(t));
            QCOMPARE(newEdges.size(), 0);
            QCOMPARE(edgeSet(data, root, true), expectedEdges());
        }
        // the copy's first image gets other bytes: it no longer equals the album
        QVERIFY(makeImage(root + "/copy/album/a.png", 24, 18, 31));
        ThreadBinGroup t(&data, {root}, true);
        QVERIFY(runSearch(t));
        QVERIFY(t.bNormalEnd);
        const QStringList edges = edgeSet(data, root, true);
        QVERIFY2(edges.contains("album|copy/album|0:0..80"), qPrintable(edges.join(' ')));
        QVERIFY(!edges.contains("album|copy/album|1:1:1"));
    }

    void stopEndsSoon()
    {
        for (int f = 0; f < 40; ++f) {
            for (int i = 0; i < 3; ++i)
                QVERIFY(writeFile(QString("%1/many/f%2/%3.png").arg(root).arg(f).arg(i),
                                  readFile(QString("%1/album/%2.png").arg(root, QString(QChar('a' + i))))));
        }
        ini()->setInt(IniKey::N_THREAD, 8);
        SlowData data;
        ThreadBinGroup t(&data, {root + "/many"}, false);
        t.start();
        QTRY_VERIFY_WITH_TIMEOUT(data.edgeCount(1) > 0, 20000);
        QElapsedTimer clock;
        clock.start();
        t.slotStop();
        QVERIFY(t.wait(5000));
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(t.bNormalEnd);
        QVERIFY(data.edgeCount(1) < 40 * 39 / 2);
    }
};

QTEST_GUILESS_MAIN(TestThreadBinGroup)
#include "TestThreadBinGroup.moc"
