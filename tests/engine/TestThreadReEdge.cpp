// The re-edge pipelines of the three file modes: after a change of the edge limit the edges
// are those of a fresh search with the new limit (the test answers sig_updateEdgeView as the
// result frame does, dropping a pair that no longer matches); the MD5 re-edge rebuilds the
// edges of the digests and drops a vanished file; a node (a file, a group) that leaves while
// its pair waits in the queue gets no edge; a stop ends the run within a bound.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "data/GrpSim.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadAvgHashReEdge.h"
#include "engine/ThreadBinReEdge.h"
#include "engine/ThreadOpenCVReEdge.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinFile.h"

#include "support/FileModeRuns.h"
#include "support/GroupTree.h"
#include "support/PhotoFixture.h"
#include "support/ReRuns.h"
#include "support/StopRun.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace FileModeRuns;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

ThreadPipeline* newReEdge(int kind, Data* data, int skip = 0)
{
    if (kind == BIN)
        return new ThreadBinReEdge(data, {}, skip);
    if (kind == AVGHASH)
        return new ThreadAvgHashReEdge(data, {}, skip);
    return new ThreadOpenCVReEdge(data, {}, skip);
}

bool reEdge(int kind, Data* data)
{
    std::unique_ptr<ThreadPipeline> t(newReEdge(kind, data));
    return ReRuns::reEdgeAsFrame(t.get(), data);
}

} // namespace

class TestThreadReEdge : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    void makeTree()
    {
        QVERIFY(QDir().mkpath(root + "/sub"));
        const QImage photo = PhotoFixture::photo(320, 240, 1);
        QVERIFY(photo.save(root + "/p1.jpg", "JPG", 90));
        QVERIFY(photo.save(root + "/p1low.jpg", "JPG", 20));
        QVERIFY(photo.save(root + "/p1.png", "PNG"));
        QVERIFY(writeFile(root + "/p1copy.jpg", readFile(root + "/p1.jpg")));
        QVERIFY(photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(root + "/sub/p1small.jpg", "JPG", 90));
        QVERIFY(photo.copy(20, 10, 280, 220).save(root + "/p1crop.png", "PNG"));
        QVERIFY(PhotoFixture::photo(320, 240, 7).save(root + "/p7.png", "PNG"));
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        IniMng::release();
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(dir->filePath("log.txt"));
        ini()->setBool(IniKey::BUN, true);
        makeTree();
    }
    void cleanup()
    {
        AuxLog::close();
        IniMng::release();
        dir.reset();
    }

    void limitChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("average hash") << int(AVGHASH);
        QTest::newRow("keypoints") << int(OPENCV);
    }
    void limitChange()
    {
        QFETCH(int, kind);
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.9);
            std::unique_ptr<Data> data = searched(kind, root);
            QVERIFY(data);
            for (double limit : {0.5, 0.95, 0.9}) {
                ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, limit);
                QVERIFY(reEdge(kind, data.get()));
                // the fixture fills one bucket, so every pair is rated: the edges are exactly
                // the pairs at the limit, among them every edge a fresh search makes
                const QStringList edges = edgesOf(data.get(), 1, root);
                QCOMPARE(edges, ReRuns::pairsAtLimit(data.get(), limit, root));
                std::unique_ptr<Data> fresh = searched(kind, root);
                QVERIFY(fresh);
                for (const QString& e : edgesOf(fresh.get(), 1, root))
                    QVERIFY2(edges.contains(e), qPrintable(e));
            }
        }
    }

    // The MD5 re-edge walks the digests: the edges removed by hand come back, a file deleted
    // on disk leaves with its node.
    void binReEdgeRebuilds()
    {
        QVERIFY(writeFile(root + "/p1again.jpg", readFile(root + "/p1.jpg")));
        std::unique_ptr<Data> data = searched(BIN, root);
        QVERIFY(data);
        QVERIFY(QFile::remove(root + "/p1again.jpg"));
        ReRuns::dropAllEdges(data.get());
        QVERIFY(data->edges(1).isEmpty());
        QVERIFY(reEdge(BIN, data.get()));
        std::unique_ptr<Data> fresh = searched(BIN, root);
        QVERIFY(fresh);
        QCOMPARE(nodesOf(data.get(), 1, root), nodesOf(fresh.get(), 1, root));
        QCOMPARE(edgesOf(data.get(), 1, root), edgesOf(fresh.get(), 1, root));
        QCOMPARE(edgesOf(data.get(), 1, root), QStringList({"p1.jpg|p1copy.jpg"}));
    }

    // The MD5 re-edge makes the same edges with the same ids in every run, wherever the nodes
    // lie in memory: here they are allocated in opposite orders (and filed in another order)
    // in the two runs.
    void binReEdgeIdsDoNotDependOnAddresses()
    {
        QTemporaryDir d;
        const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
        for (const QString& n : names)
            QVERIFY(writeFile(d.path() + "/" + n, "same bytes"));
        const QByteArray md5 = QCryptographicHash::hash("same bytes", QCryptographicHash::Md5);
        QStringList runs[2];
        for (int run = 0; run < 2; ++run) {
            DataBinFile data;
            QVector<NodeBinFile*> nodes(names.size());
            std::vector<std::unique_ptr<char[]>> spacers;
            for (int k = 0; k < names.size(); ++k) {
                const int i = run == 0 ? k : names.size() - 1 - k;
                nodes[i] = new NodeBinFile(i, d.path() + "/" + names.at(i), md5, 1);
                spacers.emplace_back(new char[64 + 32 * k]);
            }
            for (int k = 0; k < names.size(); ++k)
                QVERIFY(data.addNode(nodes[(k * 2 + run) % names.size()], 1));
            data.uniNID = names.size();
            QVERIFY(reEdge(BIN, &data));
            QStringList& texts = runs[run];
            for (Edge* e : data.edges(1)) {
                QList<Node*> ns;
                data.nodesOfEdge(e, ns, 1);
                QCOMPARE(ns.size(), 2);
                QStringList pair{AuxFile::fileName(ns.at(0)->path), AuxFile::fileName(ns.at(1)->path)};
                pair.sort();
                texts << QString::number(e->eid) + "|" + pair.join('|') + "|" + QString::fromLatin1(e->key);
            }
            texts.sort();
        }
        QCOMPARE(runs[0].size(), 10);
        QCOMPARE(runs[1], runs[0]);
        // the pairs are rated in the order of the node ids
        QVERIFY2(runs[0].first().startsWith("0|a.jpg|b.jpg|"), qPrintable(runs[0].first()));
        QVERIFY2(runs[0].last().startsWith("9|d.jpg|e.jpg|"), qPrintable(runs[0].last()));
    }

    void sameFileOnBothSidesGetsNoEdge_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("MD5") << int(BIN);
        QTest::newRow("average hash") << int(AVGHASH);
        QTest::newRow("keypoints") << int(OPENCV);
    }
    // A file that is both a self node and a query node is never paired with itself, even at
    // the edge limit 0, while its copies are.
    void sameFileOnBothSidesGetsNoEdge()
    {
        QFETCH(int, kind);
        std::unique_ptr<Data> data = searched(kind, root);
        QVERIFY(data);
        Node* self = data->findNode(root + "/p1.jpg", 1);
        QVERIFY(self);
        Node* query = fileNode(data.get(), root + "/p1.jpg", 2);
        QVERIFY(query);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        QVERIFY(reEdge(kind, data.get()));
        QVERIFY(!data->edgeBetween(self, query, 0));
        int edges = 0;
        for (Edge* e : data->edges(0)) {
            QList<Node*> ns;
            data->nodesOfEdge(e, ns, 0);
            if (ns.size() == 2)
                QVERIFY2(ns[0]->path != ns[1]->path, qPrintable(ns[0]->path));
            ++edges;
        }
        QVERIFY(edges > 0);
    }

    // The consumer tests both nodes again before it rates and files a pair, in the file and
    // in the group layout.
    void leftNodeGetsNoEdge_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::newRow("average hash files") << false;
        QTest::newRow("average hash groups") << true;
    }
    void leftNodeGetsNoEdge()
    {
        QFETCH(bool, groups);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.99);
        // one picture of each group indexed: the tree has one bucket
        ini()->setInt(IniKey::GRP_SIM_TYPE, GrpSim::FIRST);
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, GrpSim::FIRST);
        const QString groupRoot = dir->path() + "/groups";
        QVERIFY(TestSupport::makeWalshGroupTree(groupRoot));
        ReRuns::LeavingData<DataAvgHashFile> files;
        ReRuns::LeavingData<DataAvgHashGroup> groupSet;
        files.setImgFeature(new ImgFeatureAvgHash);
        groupSet.setImgFeature(new ImgFeatureAvgHash);
        DataFeatureFile* data = groups ? static_cast<DataFeatureFile*>(&groupSet) : &files;
        ReRuns::LeaveProbe* probe = groups ? static_cast<ReRuns::LeaveProbe*>(&groupSet) : &files;
        std::unique_ptr<ThreadPipeline> search(groups ? new ThreadAvgHashGroup(data, {groupRoot}, false)
                                                      : newSearch(AVGHASH, data, root));
        QVERIFY(runInPlace(search.get()));
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        probe->armed = true;
        QVERIFY(reEdge(AVGHASH, data));
        QVERIFY(probe->gone);
        QVERIFY(!data->containsNodeLocked(probe->gone, 0));
        QVERIFY(data->edgesOfNodes({probe->gone}, 0).isEmpty());
        const QStringList edges = edgesOf(data, 1, groups ? groupRoot : root);
        QVERIFY2(!edges.join(' ').contains("edge with"), qPrintable(edges.join(' ')));
        // every other pair of the bucket that the data set joins has its edge: at the limit 0
        // every pair of files, the pairs of groups whose group ratio is not 0 (a group whose
        // pictures cannot be read has no leaf)
        const QList<QList<Node*>> buckets = data->nodeBuckets();
        QCOMPARE(buckets.size(), 1);
        const QSet<Node*> inBucket(buckets[0].begin(), buckets[0].end());
        const QList<Node*> nodes(inBucket.begin(), inBucket.end());
        const int n = nodes.size();
        int joined = 0;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                bool joins = false;
                data->joinTextLocked(nodes[i], nodes[j], 0.0f, &joins);
                joined += joins ? 1 : 0;
            }
        }
        QCOMPARE(edges.size(), joined);
        if (!groups)
            QCOMPARE(joined, n * (n - 1) / 2);
        delete probe->gone;
    }

    // Progress: the value starts at the skip index (the MD5 walk cuts it to the number of
    // digests) and every item the consumer takes counts one step, the end item too.
    void progressCounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("val"); // -1: the maximum (every item counted once)
        QTest::newRow("MD5, every digest") << int(BIN) << 0 << -1;
        QTest::newRow("MD5, skip beyond the digests is cut") << int(BIN) << 1000 << -2;
        QTest::newRow("average hash, every item") << int(AVGHASH) << 0 << -1;
        QTest::newRow("average hash, skip beyond everything") << int(AVGHASH) << 1000 << 1001;
        QTest::newRow("keypoints, skip beyond everything") << int(OPENCV) << 1000 << 1001;
    }
    void progressCounts()
    {
        QFETCH(int, kind);
        QFETCH(int, skip);
        QFETCH(int, val);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.5);
        std::unique_ptr<Data> data = searched(kind, root);
        QVERIFY(data);
        const int digests = data->nodeBuckets().size();
        const int edges = data->edges(0).size();
        std::unique_ptr<ThreadPipeline> t(newReEdge(kind, data.get(), skip));
        QVERIFY(ReRuns::reEdgeAsFrame(t.get(), data.get()));
        if (kind == BIN)
            QCOMPARE(t->progMax(), digests);
        else if (skip > 0)
            QCOMPARE(t->progMax(), edges); // no bucket pair was proposed
        if (val == -1)
            QCOMPARE(t->progVal(), t->progMax());
        else if (val == -2) // the walk starts at its end; only the end item is counted
            QCOMPARE(t->progVal(), digests + 1);
        else
            QCOMPARE(t->progVal(), val);
    }

    // The MD5 re-edge tells the view of an existing edge only when its match code changed.
    void binUpdatesOnlyChangedKeys()
    {
        QVERIFY(writeFile(root + "/p1again.jpg", readFile(root + "/p1.jpg")));
        std::unique_ptr<Data> data = searched(BIN, root);
        QVERIFY(data);
        QCOMPARE(data->edges(1).size(), 3);
        Edge* stale = data->edges(1).first();
        const QByteArray code = stale->key;
        for (bool changed : {false, true}) {
            if (changed)
                QVERIFY(data->setEdgeKey(stale, "stale"));
            std::unique_ptr<ThreadPipeline> t(newReEdge(BIN, data.get()));
            QMutex mutex;
            QList<Edge*> updated;
            int added = 0;
            QObject::connect(
                t.get(), &ThreadPipeline::sig_updateEdge, t.get(),
                [&](Edge* e) {
                    QMutexLocker lock(&mutex);
                    updated << e;
                },
                Qt::DirectConnection);
            QObject::connect(
                t.get(), &ThreadPipeline::sig_newEdge, t.get(),
                [&](Edge*) {
                    QMutexLocker lock(&mutex);
                    ++added;
                },
                Qt::DirectConnection);
            QVERIFY(ReRuns::reEdgeAsFrame(t.get(), data.get()));
            QCOMPARE(updated, changed ? QList<Edge*>{stale} : QList<Edge*>{});
            QCOMPARE(added, 0);
            QCOMPARE(stale->key, code);
            QCOMPARE(data->edges(1).size(), 3);
        }
    }

    void stopEndsReEdge_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("md5") << int(BIN);
        QTest::newRow("average hash") << int(AVGHASH);
        QTest::newRow("keypoints") << int(OPENCV);
    }
    // Many files of one picture: one digest or one crowded bucket with a great many pairs, each
    // of which becomes an edge at the limit 0; the queue holds one pair.
    void stopEndsReEdge()
    {
        QFETCH(int, kind);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        ini()->setInt(IniKey::THREAD_BUFSIZE_REEDGE, 1);
        const QByteArray bytes = TestSupport::imageBytes(PhotoFixture::photo(96, 96, 2), "PNG");
        std::unique_ptr<Data> data(newData(kind));
        for (int i = 0; i < 600; ++i) {
            const QString path = root + QStringLiteral("/f%1.png").arg(i);
            QVERIFY(writeFile(path, bytes));
            QVERIFY(fileNode(data.get(), path, 1));
        }
        std::unique_ptr<ThreadPipeline> t(newReEdge(kind, data.get()));
        const TestSupport::StopOutcome s = TestSupport::stopSoonAfterStart(*t);
        QVERIFY(s.ended);
        QVERIFY2(s.ms < 1000, qPrintable(QString::number(s.ms)));
        QVERIFY(t->bNormalEnd);
        if (s.wasRunning) // it ended early: far from every one of the 600 * 599 / 2 pairs has its edge
            QVERIFY2(data->edgeCount(1) < 600 * 599 / 2, qPrintable(QString::number(data->edgeCount(1))));
    }
};

QTEST_GUILESS_MAIN(TestThreadReEdge)
#include "TestThreadReEdge.moc"
