// The AvgHash and keypoint file searches over a generated tree of images: a copy, a
// re-encoding and a resized copy of one picture, an unrelated picture, a sub-folder, a
// non-image file, an image cut short and a zip archive (which the file layout never opens).
// Checked with 1 and 8 workers, repeated: the same edge set every time, the copies joined,
// no node for what is not a readable image, every edge announced once, a normal end. Then,
// for both modes alike: a search again with bUpdate after an image changed; a file known
// only on the query side; a stop with full queues; the memory limit.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadFileSearch.h"
#include "engine/ThreadOpenCVFile.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataOpenCVFile.h"

#include "support/FeatureSearch.h"
#include "support/PhotoFixture.h"
#include "support/SearchOutcome.h"
#include "support/StderrCapture.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::edgeSet;
using TestSupport::nodePaths;
using TestSupport::nodeRecord;
using TestSupport::readFile;
using TestSupport::runSearch;
using TestSupport::writeFile;

enum Kind
{
    AVG_HASH = 0,
    KEYPOINTS = 1
};

// A data set of the mode with its extractor (slow: the rating takes its time, so that the
// queues of a search fill up).
Data* newData(int kind, bool slow = false)
{
    return TestSupport::newFeatureData<DataAvgHashFile, DataOpenCVFile>(kind == KEYPOINTS, slow ? 20 : 0);
}

ThreadSearch* newSearch(int kind, Data* data, const QStringList& targets, bool bUpdate)
{
    if (kind == AVG_HASH)
        return new ThreadAvgHashFile(static_cast<DataAvgHashFile*>(data), targets, bUpdate);
    return new ThreadOpenCVFile(static_cast<DataOpenCVFile*>(data), targets, bUpdate);
}

struct SearchResult
{
    QStringList nodes;
    QStringList edges; // "name|name", the names in order
    int announced = 0;
    bool normalEnd = false;
    int endReason = -1;
    int progress = -1, progressMax = -1;
    QList<int> ids; // the nodes' ids in the order of nodes
    int nextId = -1;
};

// Runs one search of the given kind over root (or the targets given) to its end.
SearchResult search(int kind, const QString& root, const QStringList& targets = {})
{
    std::unique_ptr<Data> data(newData(kind));
    std::unique_ptr<ThreadSearch> t(
        newSearch(kind, data.get(), targets.isEmpty() ? QStringList{root} : targets, false));
    QSignalSpy newEdges(t.get(), &ThreadPipeline::sig_newEdge);
    SearchResult r;
    if (!runSearch(*t))
        return r;
    r.normalEnd = t->bNormalEnd;
    r.endReason = int(t->iEndReason);
    r.announced = newEdges.size();
    r.nodes = nodePaths(*data, root);
    r.edges = edgeSet(*data, root, false);
    r.progress = t->progVal();
    r.progressMax = t->progMax();
    for (const QString& name : r.nodes)
        r.ids.append(data->findNode(root + '/' + name, 1)->nid);
    r.nextId = data->uniNID;
    return r;
}

// The buckets of the data set's partition tree, each as its nodes' paths below root.
template <class D> QList<QSet<QString>> bucketsOf(D& data, const QString& root)
{
    QList<QSet<QString>> out;
    for (auto* element : data.bucketList()) {
        QSet<QString> names;
        for (Node* n : data.bucketNodes(element))
            names.insert(n->path.mid(root.size() + 1));
        out << names;
    }
    return out;
}

QList<QSet<QString>> buckets(int kind, Data& data, const QString& root)
{
    if (kind == AVG_HASH)
        return bucketsOf(static_cast<DataAvgHashFile&>(data), root);
    return bucketsOf(static_cast<DataOpenCVFile&>(data), root);
}

bool shareABucket(const QList<QSet<QString>>& buckets, const QString& a, const QString& b)
{
    for (const QSet<QString>& names : buckets) {
        if (names.contains(a) && names.contains(b))
            return true;
    }
    return false;
}

} // namespace

class TestThreadFeatureFile : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    // The rows of a test that is the same for both modes.
    static void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("average hash") << int(AVG_HASH);
        QTest::newRow("keypoints") << int(KEYPOINTS);
    }

    void makeTree()
    {
        const QImage photo = PhotoFixture::photo(320, 240, 1);
        const QImage other = PhotoFixture::photo(320, 240, 7);
        QVERIFY(photo.save(root + "/p1.jpg", "JPG", 90));
        QVERIFY(writeFile(root + "/p1copy.jpg", readFile(root + "/p1.jpg")));
        QVERIFY(photo.save(root + "/p1.png", "PNG"));
        QVERIFY(photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(root + "/sub/p1small.jpg", "JPG", 90));
        QVERIFY(other.save(root + "/p7.png", "PNG"));
        QVERIFY(writeFile(root + "/notes.txt", "not an image"));
        const QByteArray jpg = readFile(root + "/p1.jpg");
        QVERIFY(writeFile(root + "/cut.jpg", jpg.left(jpg.size() / 2)));
        QVERIFY(TestSupport::makeZip(root + "/pics.zip", {{"p1.jpg", jpg, {}}}));
    }

private slots:
    // A folder's files go to the workers in runs of at most 32, in file order, of sizes that
    // differ by one at most.
    void folderIntoItems_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("no file") << 0 << QList<int>{};
        QTest::newRow("one file") << 1 << QList<int>{1};
        QTest::newRow("one full run") << 32 << QList<int>{32};
        QTest::newRow("one past a run") << 33 << QList<int>{16, 17};
        QTest::newRow("a hundred") << 100 << QList<int>{25, 25, 25, 25};
        QList<int> thousand;
        for (int k = 0; k < 32; ++k)
            thousand << (k % 4 == 3 ? 32 : 31); // 31.25 files a run
        QTest::newRow("a thousand") << 1000 << thousand;
    }
    void folderIntoItems()
    {
        QFETCH(int, files);
        QFETCH(QList<int>, sizes);
        QStringList names;
        for (int i = 0; i < files; ++i)
            names << QStringLiteral("/f/%1.jpg").arg(i);
        const QList<QStringList> items = FileWalkStage::splitIntoItems(names);
        QList<int> got;
        QStringList joined;
        for (const QStringList& item : items) {
            got << item.size();
            joined += item;
        }
        QCOMPARE(got, sizes);
        QCOMPARE(joined, names);
    }

    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        QVERIFY(QDir().mkpath(root + "/sub"));
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        makeTree();
    }
    void cleanup()
    {
        TestSupport::endSearchSettings();
        dir.reset();
    }

    void searchTree_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("average hash") << int(AVG_HASH);
        QTest::newRow("keypoints") << int(KEYPOINTS);
    }
    void searchTree()
    {
        QFETCH(int, kind);
        QStringList firstEdges;
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            for (int round = 0; round < 2; ++round) {
                const SearchResult r = search(kind, root);
                QVERIFY(r.normalEnd);
                QCOMPARE(r.endReason, int(END_REASON_NON));
                // the cut image has no feature, so it has no node; the text file and the
                // archive are never taken
                QCOMPARE(r.nodes, QStringList({"p1.jpg", "p1.png", "p1copy.jpg", "p7.png", "sub/p1small.jpg"}));
                QVERIFY2(r.edges.contains("p1.jpg|p1copy.jpg"), qPrintable(r.edges.join(' ')));
                if (kind == AVG_HASH) {
                    QVERIFY2(r.edges.contains("p1.jpg|p1.png"), qPrintable(r.edges.join(' ')));
                    QVERIFY2(r.edges.contains("p1.jpg|sub/p1small.jpg"), qPrintable(r.edges.join(' ')));
                }
                QCOMPARE(r.announced, r.edges.size());
                if (firstEdges.isEmpty())
                    firstEdges = r.edges;
                QCOMPARE(r.edges, firstEdges);
            }
        }
    }

    // Targets that list the same files twice (a folder and its sub-folder, the folder again)
    // give every file one node, with the ids and edges of one listing, and each file listed
    // again is counted.
    void overlappingTargets_data() { kinds_data(); }
    void overlappingTargets()
    {
        QFETCH(int, kind);
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            const SearchResult once = search(kind, root);
            const SearchResult twice = search(kind, root, {root, root + "/sub", root});
            QVERIFY(twice.normalEnd);
            QCOMPARE(twice.nodes, once.nodes);
            QCOMPARE(twice.ids, once.ids);
            QCOMPARE(twice.nextId, once.nextId);
            QCOMPARE(twice.edges, once.edges);
            // every file listed again is counted (a worker left without files counts its end
            // item too, so only one worker shows the value at the maximum)
            QVERIFY(twice.progressMax > once.progressMax);
            if (workers == 1)
                QCOMPARE(twice.progress, twice.progressMax);
        }
    }

    void searchAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("workers");
        QTest::newRow("average hash, one worker") << int(AVG_HASH) << 1;
        QTest::newRow("average hash, eight workers") << int(AVG_HASH) << 8;
        QTest::newRow("keypoints, one worker") << int(KEYPOINTS) << 1;
        QTest::newRow("keypoints, eight workers") << int(KEYPOINTS) << 8;
    }
    // With bUpdate a changed image keeps its node and id, takes the new feature, moves its leaf
    // to where the new feature leads, loses the edge to its former copy (reported) and gains
    // one to the picture it now shows.
    void searchAgain()
    {
        QFETCH(int, kind);
        QFETCH(int, workers);
        // more pictures, unlike the photographs and each other, so that the partition tree
        // holds several buckets
        for (int i = 0; i < 24; ++i) {
            const QString fpath = QStringLiteral("%1/more/m%2.png").arg(root).arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(writeFile(fpath, TestSupport::imageBytes(TestSupport::paintImage(160, 120, 20 + i), "PNG")));
        }
        const QString target = "more/m05.png"; // sorts before p1copy.jpg in the edge names
        std::unique_ptr<Data> data(newData(kind));
        {
            // one worker: the same tree every time
            std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, false));
            QVERIFY(runSearch(*t));
            QVERIFY(t->bNormalEnd);
        }
        QVERIFY2(edgeSet(*data, root, false).contains("p1.jpg|p1copy.jpg"),
                 qPrintable(edgeSet(*data, root, false).join(' ')));
        QVERIFY2(!edgeSet(*data, root, false).contains(target + "|p1copy.jpg"), "the fixture's pictures are alike");
        QVERIFY2(!shareABucket(buckets(kind, *data, root), "p1copy.jpg", target),
                 "the fixture must keep p1copy.jpg away from its new picture at first");
        Node* changed = data->findNode(root + "/p1copy.jpg", 1);
        Node* p1 = data->findNode(root + "/p1.jpg", 1);
        QVERIFY(changed && p1);
        const int nid = changed->nid;
        QVERIFY(writeFile(root + "/p1copy.jpg", readFile(root + "/" + target)));

        ini()->setInt(IniKey::N_THREAD, workers);
        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, true));
        QSignalSpy views(t.get(), &ThreadPipeline::sig_updateEdgeView);
        QSignalSpy newEdges(t.get(), &ThreadPipeline::sig_newEdge);
        QVERIFY(runSearch(*t));
        QVERIFY(t->bNormalEnd);
        QCOMPARE(int(t->iEndReason), int(END_REASON_NON));
        QCOMPARE(data->findNode(root + "/p1copy.jpg", 1), changed);
        QCOMPARE(changed->nid, nid);

        std::unique_ptr<Node> expected(data->newNode());
        expected->path = changed->path;
        data->computeFeature(expected.get());
        expected->nid = nid;
        expected->level = changed->level;
        std::unique_ptr<Node> stored(data->newNode());
        data->getNode(changed, stored.get());
        QCOMPARE(nodeRecord(stored.get()), nodeRecord(expected.get()));

        QVERIFY(shareABucket(buckets(kind, *data, root), "p1copy.jpg", target));
        const QStringList edges = edgeSet(*data, root, false);
        QVERIFY2(!edges.contains("p1.jpg|p1copy.jpg") && edges.contains(target + "|p1copy.jpg"),
                 qPrintable(edges.join(' ')));
        bool reported = false;
        for (const QList<QVariant>& args : views) {
            const QSet<Node*> pair{args.at(0).value<Node*>(), args.at(1).value<Node*>()};
            reported = reported || pair == QSet<Node*>{changed, p1};
        }
        QVERIFY(reported);
        QVERIFY(!newEdges.isEmpty());
        for (const QList<QVariant>& args : newEdges)
            QVERIFY(data->sEs.contains(args.at(0).value<Edge*>()));
    }

    // A file the data set knows only as a query image has no self-side node to update: under
    // bUpdate it is only counted, and the query node stays as it was.
    void queryOnlyFileUnderUpdate_data() { kinds_data(); }
    void queryOnlyFileUnderUpdate()
    {
        QFETCH(int, kind);
        std::unique_ptr<Data> data(newData(kind));
        Node* q = data->newNode();
        q->path = root + "/p1.jpg";
        data->computeFeature(q);
        q->path = root + "/p7.png";
        QVERIFY(data->addNode(q, 2));
        const QByteArray before = nodeRecord(q);
        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, true));
        QVERIFY(runSearch(*t));
        QVERIFY(t->bNormalEnd);
        QCOMPARE(int(t->iEndReason), int(END_REASON_NON));
        QCOMPARE(nodePaths(*data, root), QStringList({"p1.jpg", "p1.png", "p1copy.jpg", "sub/p1small.jpg"}));
        QCOMPARE(data->findNode(root + "/p7.png", 2), q);
        QCOMPARE(nodeRecord(q), before);
        // six image files: four new nodes, the query-only file and the cut image counted
        QCOMPARE(t->progMax(), 6);
        QCOMPARE(t->progVal(), 6);
    }

    // A known node whose file was deleted leaves the data set, with its edges, when a later
    // search meets it as a candidate; it is announced once, though two new copies meet it.
    void vanishedCandidateLeaves_data() { kinds_data(); }
    void vanishedCandidateLeaves()
    {
        QFETCH(int, kind);
        std::unique_ptr<Data> data(newData(kind));
        {
            std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, false));
            QVERIFY(runSearch(*t));
        }
        Node* gone = data->findNode(root + "/p1copy.jpg", 1);
        QVERIFY(gone);
        QVERIFY(edgeSet(*data, root, false).contains("p1.jpg|p1copy.jpg"));
        QVERIFY(QFile::remove(root + "/p1copy.jpg"));
        const QByteArray jpg = readFile(root + "/p1.jpg");
        QVERIFY(writeFile(root + "/again/a1.jpg", jpg));
        QVERIFY(writeFile(root + "/again/a2.jpg", jpg));

        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root + "/again"}, false));
        QSignalSpy deleted(t.get(), &ThreadPipeline::sig_deleteNode);
        QVERIFY(runSearch(*t));
        QVERIFY(t->bNormalEnd);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(0).value<Node*>(), gone);
        QCOMPARE(data->findNode(root + "/p1copy.jpg", 1), nullptr);
        QCOMPARE(nodePaths(*data, root),
                 QStringList({"again/a1.jpg", "again/a2.jpg", "p1.jpg", "p1.png", "p7.png", "sub/p1small.jpg"}));
        const QStringList edges = edgeSet(*data, root, false);
        QVERIFY2(edges.contains("again/a1.jpg|again/a2.jpg") && edges.contains("again/a1.jpg|p1.jpg") &&
                     edges.contains("again/a2.jpg|p1.jpg"),
                 qPrintable(edges.join(' ')));
        for (const QString& e : edges)
            QVERIFY2(!e.contains("p1copy"), qPrintable(e));
    }

    void stopWithFullQueues_data() { kinds_data(); }
    void stopWithFullQueues()
    {
        QFETCH(int, kind);
        // 8 folders of 25 copies: one-slot queues stay full behind a slow edge stage
        for (int f = 0; f < 8; ++f) {
            const QByteArray bytes = TestSupport::imageBytes(PhotoFixture::photo(160, 120, 100 + f), "PNG");
            for (int i = 0; i < 25; ++i)
                QVERIFY(writeFile(QStringLiteral("%1/many/f%2/%3.png").arg(root).arg(f).arg(i), bytes));
        }
        ini()->setInt(IniKey::THREAD_BUFSIZE_NODE, 1);
        ini()->setInt(IniKey::THREAD_BUFSIZE_EDGE, 1);
        ini()->setInt(IniKey::N_THREAD, 8);
        std::unique_ptr<Data> data(newData(kind, true));
        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root + "/many"}, false));
        const qint64 ms = TestSupport::stopWhenBusy(*t, *data);
        QVERIFY2(ms >= 0 && ms < 1500, qPrintable(QString::number(ms)));
        QVERIFY(t->bNormalEnd);
        QCOMPARE(int(t->iEndReason), int(END_REASON_NON));
        QVERIFY(data->nodeCount(1) < 8 * 25);
    }

    void memoryLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("limitOn");
        QTest::newRow("average hash, limit on") << int(AVG_HASH) << true;
        QTest::newRow("average hash, limit off") << int(AVG_HASH) << false;
        QTest::newRow("keypoints, limit on") << int(KEYPOINTS) << true;
        QTest::newRow("keypoints, limit off") << int(KEYPOINTS) << false;
    }
    void memoryLimit()
    {
        QFETCH(int, kind);
        QFETCH(bool, limitOn);
        ini()->setBool(IniKey::B_LIMIT_MEM, limitOn);
        ini()->setInt64(IniKey::APP_MAX_SIZE, 1);
        ini()->setInt(IniKey::N_THREAD, 2);
        std::unique_ptr<Data> data(newData(kind));
        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, false));
        QVERIFY(runSearch(*t));
        const bool logged = QString::fromLocal8Bit(readFile(dir->filePath("log.txt"))).contains("Over App Mem, STOP");
        if (limitOn) {
            QVERIFY(!t->bNormalEnd);
            QCOMPARE(int(t->iEndReason), int(END_REASON_APP_MEM));
            QVERIFY(data->nodeCount(1) <= 2); // each worker stops after its first file
            QVERIFY(logged);
        } else {
            QVERIFY(t->bNormalEnd);
            QCOMPARE(int(t->iEndReason), int(END_REASON_NON));
            QCOMPARE(data->nodeCount(1), 5);
            QVERIFY(!logged);
        }
    }

    // A worker whose start fails to allocate names that step's line in its failure line, and
    // the run ends as abnormal without hanging.
    void failedStartNamesItsLine()
    {
        struct NoMemory : DataAvgHashFile
        {
            Node* newNode() override { throw std::bad_alloc(); }
        };
        NoMemory data;
        data.setImgFeature(new ImgFeatureAvgHash);
        ThreadAvgHashFile t(&data, {root}, false);
        TestSupport::StderrCapture capture(dir->filePath("stderr.txt"));
        QVERIFY(runSearch(t));
        const QString err = capture.text();
        QVERIFY(!t.bNormalEnd);
        QCOMPARE(int(t.iEndReason), int(END_REASON_ABNORMAL));
        const QRegularExpression line("^ERR: BAD ALLOC src\\\\ThreadAvgHashFile L:([0-9]+)$",
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(err);
        QVERIFY2(m.hasMatch(), qPrintable(err));
        QVERIFY2(m.captured(1).toInt() > 0, qPrintable(err));
        QCOMPARE(data.nodeCount(1), 0);
    }

    // A known file whose recompute fails to allocate is told with the plain "ERR: " prefix
    // and its own message, and the run ends as abnormal.
    void failedRecomputeOfAKnownFile()
    {
        struct NoMemoryLater : DataAvgHashFile
        {
            bool armed = false;
            void computeFeature(Node* node) override
            {
                if (armed && containsPath(node->path, 0)) // a known file only
                    throw std::bad_alloc();
                DataAvgHashFile::computeFeature(node);
            }
        };
        NoMemoryLater data;
        data.setImgFeature(new ImgFeatureAvgHash);
        {
            ThreadAvgHashFile first(&data, {root}, false);
            QVERIFY(runSearch(first));
            QVERIFY(data.nodeCount(1) > 0);
        }
        data.armed = true;
        ThreadAvgHashFile t(&data, {root}, true);
        TestSupport::StderrCapture capture(dir->filePath("stderr.txt"));
        QVERIFY(runSearch(t));
        const QString err = capture.text();
        QVERIFY(!t.bNormalEnd);
        QCOMPARE(int(t.iEndReason), int(END_REASON_ABNORMAL));
        QVERIFY2(QRegularExpression("^ERR: src\\\\ThreadAvgHashFile L:[0-9]+$", QRegularExpression::MultilineOption)
                     .match(err)
                     .hasMatch(),
                 qPrintable(err));
        QVERIFY2(!err.contains("BAD ALLOC"), qPrintable(err));
        QVERIFY(QString::fromLocal8Bit(readFile(dir->filePath("log.txt")))
                    .contains("Failed ImgFeatureAvgHash::getFeature()"));
    }
};

QTEST_GUILESS_MAIN(TestThreadFeatureFile)
#include "TestThreadFeatureFile.moc"
