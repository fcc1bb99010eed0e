// The re-node pipelines of the three file modes over a searched tree whose files were then
// deleted, renamed, changed and added on disk: the vanished nodes leave, repair recomputes
// the changed features (a query node stays a query node) and the edges end as a fresh search
// of the same files gives them; 1 and 8 workers give the same result; a stop ends the run
// within a bound.
#include "core/AuxLog.h"
#include "engine/ThreadAvgHashFileReNode.h"
#include "engine/ThreadBinFileReNode.h"
#include "engine/ThreadFileSearch.h"
#include "engine/ThreadOpenCVFileReNode.h"

#include "modes/DataBinFile.h"
#include "support/FileModeRuns.h"
#include "support/PhotoFixture.h"
#include "support/ReRuns.h"
#include "support/StopRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace FileModeRuns;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

ThreadPipeline* newReNode(int kind, Data* data, bool repair)
{
    if (kind == BIN)
        return new ThreadBinFileReNode(data, {}, 0, repair);
    if (kind == AVGHASH)
        return new ThreadAvgHashFileReNode(data, {}, 0, repair);
    return new ThreadOpenCVFileReNode(data, {}, 0, repair);
}

// An MD5 data set whose rating takes 20 ms a pair, that notes every pair it rates and
// stops the re-node at its first one.
class StopAtFirstRating : public DataBinFile
{
public:
    // A node of the file, with its feature, on the self side (the mode table does not know
    // this class, so fileNode() cannot make it).
    Node* add(const QString& path)
    {
        Node* n = newNode();
        n->path = path;
        computeFeature(n);
        n->nid = newNID();
        if (!addNode(n, 1)) {
            delete n;
            return nullptr;
        }
        return n;
    }

    ThreadPipeline* reNode = nullptr;
    QMutex mutex;
    QSet<QPair<Node*, Node*>> pairs;
    QElapsedTimer sinceStop;

    QByteArray matchTextLocked(Node* a, Node* b) override
    {
        {
            QMutexLocker lock(&mutex);
            pairs.insert(qMakePair(std::min(a, b), std::max(a, b)));
            if (reNode && !reNode->isStopped()) {
                sinceStop.start();
                reNode->slotStop();
            }
        }
        QThread::msleep(20);
        return DataBinFile::matchTextLocked(a, b);
    }
};

// The stored node's record equals that of a node made from its file now.
bool featureIsCurrent(Data* data, Node* stored)
{
    std::unique_ptr<Node> copy(newNodeForMode(data->modeNumber()));
    data->getNode(stored, copy.get());
    std::unique_ptr<Node> fresh(newNodeForMode(data->modeNumber()));
    fresh->path = copy->path;
    data->computeFeature(fresh.get());
    fresh->nid = copy->nid;
    fresh->level = copy->level;
    return recordOf(copy.get()) == recordOf(fresh.get());
}

struct ReNodeResult
{
    QStringList self, query, edges, deleted;
    bool featuresCurrent = true;
    bool normalEnd = false;
    bool operator==(const ReNodeResult& o) const
    {
        return self == o.self && query == o.query && edges == o.edges && deleted == o.deleted &&
               featuresCurrent == o.featuresCurrent && normalEnd == o.normalEnd;
    }
};

} // namespace

class TestThreadReNode : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    int kind = BIN;
    static IniMng* ini() { return IniMng::instance(); }

    void savePhoto(const QString& name, int seed, const char* format)
    {
        QVERIFY(PhotoFixture::photo(160, 120, seed).save(root + "/" + name, format, 90));
    }
    // A picture far from p1 in the mode's feature: the inverted p1 has the complement of its
    // hash, while its corners (the keypoints) stay, so the keypoint mode takes another photo.
    QImage unlike(int seed) const
    {
        if (kind == OPENCV)
            return PhotoFixture::photo(160, 120, seed);
        QImage inverted = PhotoFixture::photo(160, 120, 1);
        inverted.invertPixels();
        return inverted;
    }
    void makeTree()
    {
        QDir(root).removeRecursively();
        QVERIFY(QDir().mkpath(root));
        savePhoto("p1.jpg", 1, "JPG");
        savePhoto("p1.png", 1, "PNG");
        QVERIFY(unlike(7).save(root + "/p7.png", "PNG"));
        savePhoto("old.png", 11, "PNG");
        QVERIFY(writeFile(root + "/p1copy.jpg", readFile(root + "/p1.jpg")));
        QVERIFY(writeFile(root + "/gone.jpg", readFile(root + "/p1.jpg")));
        QVERIFY(QDir().mkpath(dir->path() + "/query"));
        QVERIFY(PhotoFixture::photo(160, 120, 13).save(dir->path() + "/query/q.png", "PNG"));
    }
    // Deletes, renames, changes and adds files after the search.
    void changeTree()
    {
        QVERIFY(QFile::remove(root + "/gone.jpg"));
        QVERIFY(QFile::rename(root + "/old.png", root + "/new.png"));
        QVERIFY(writeFile(root + "/p7.png", readFile(root + "/p1.png")));
        QVERIFY(QFile::remove(root + "/p1copy.jpg"));
        QVERIFY(unlike(9).save(root + "/p1copy.jpg", "JPG", 90));
        savePhoto("added.png", 3, "PNG");
        QVERIFY(writeFile(dir->path() + "/query/q.png", readFile(root + "/p1.png")));
    }

    ReNodeResult runReNode(bool repair)
    {
        ReNodeResult r;
        makeTree();
        std::unique_ptr<Data> data = searched(kind, root);
        if (!data)
            return r;
        Node* q = fileNode(data.get(), dir->path() + "/query/q.png", 2);
        if (!q)
            return r;
        changeTree();
        std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), repair));
        if (!ReRuns::reNodeCollectingDeleted(t.get(), data.get(), root, r.deleted))
            return r;
        r.normalEnd = t->bNormalEnd;
        r.self = nodesOf(data.get(), 1, root);
        r.query = nodesOf(data.get(), 2, dir->path());
        r.edges = edgesOf(data.get(), 1, root);
        for (const IndexedList<Node>* side : {&data->sNs, &data->sNq}) {
            for (Node* n : *side)
                r.featuresCurrent = r.featuresCurrent && featureIsCurrent(data.get(), n);
        }
        return r;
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
    }
    void cleanup()
    {
        AuxLog::close();
        IniMng::release();
        dir.reset();
    }

    void reNodeAfterDiskChanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("repair");
        QTest::newRow("md5, repair") << int(BIN) << true;
        QTest::newRow("average hash, repair") << int(AVGHASH) << true;
        QTest::newRow("keypoints, repair") << int(OPENCV) << true;
        QTest::newRow("md5, stored features") << int(BIN) << false;
        QTest::newRow("average hash, stored features") << int(AVGHASH) << false;
        QTest::newRow("keypoints, stored features") << int(OPENCV) << false;
    }
    void reNodeAfterDiskChanges()
    {
        QFETCH(bool, repair);
        QFETCH(int, kind);
        this->kind = kind;
        ReNodeResult first;
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            const ReNodeResult r = runReNode(repair);
            QVERIFY(r.normalEnd);
            // the vanished files leave; the renamed and the added file are not taken in
            QCOMPARE(r.self, QStringList({"p1.jpg", "p1.png", "p1copy.jpg", "p7.png"}));
            QCOMPARE(r.deleted, QStringList({"gone.jpg", "old.png"}));
            QCOMPARE(r.query, QStringList({"query/q.png"}));
            QCOMPARE(r.featuresCurrent, repair);
            const QString e = r.edges.join(' ');
            QVERIFY2(r.edges.contains("p1.png|p7.png") == repair, qPrintable(e));
            QVERIFY2(r.edges.contains("p1.jpg|p1copy.jpg") == !repair, qPrintable(e));
            if (repair) {
                // the same files searched afresh give the same edges
                QVERIFY(QFile::remove(root + "/new.png"));
                QVERIFY(QFile::remove(root + "/added.png"));
                std::unique_ptr<Data> fresh = searched(kind, root);
                QVERIFY(fresh);
                QCOMPARE(r.edges, edgesOf(fresh.get(), 1, root));
            }
            if (workers == 1)
                first = r;
            QVERIFY(r == first);
        }
    }

    // One node whose file changed has 200 candidates; a stop while the first of them is rated
    // ends the run within a second, and no further candidate is rated or joined.
    void stopBetweenCandidates()
    {
        QVERIFY(QDir().mkpath(root));
        const QByteArray same = TestSupport::imageBytes(PhotoFixture::photo(32, 32, 2), "PNG");
        StopAtFirstRating data;
        const int n = 200;
        for (int i = 0; i < n; ++i) {
            const QString path = root + QStringLiteral("/f%1.png").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY(writeFile(path, same));
            QVERIFY(data.add(path));
        }
        const QString changed = root + "/x.png";
        QVERIFY(writeFile(changed, TestSupport::imageBytes(PhotoFixture::photo(32, 32, 5), "PNG")));
        Node* x = data.add(changed);
        QVERIFY(x);
        QVERIFY(writeFile(changed, same));
        ThreadBinFileReNode t(&data, {x}, 0, true);
        data.reNode = &t;
        QVERIFY(FileModeRuns::runInPlace(&t, 30000));
        QVERIFY2(data.sinceStop.isValid() && data.sinceStop.elapsed() < 1000,
                 qPrintable(QString::number(data.sinceStop.elapsed())));
        QCOMPARE(data.pairs.size(), 1);
        QVERIFY(data.edgesOfNodes({x}, 0).size() <= 1);
    }

    void stopEndsReNode_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("md5") << int(BIN);
        QTest::newRow("average hash") << int(AVGHASH);
        QTest::newRow("keypoints") << int(OPENCV);
    }
    // Every file changes after its node was made, so each node is searched again; the queue
    // holds one node, so the producer waits on a full queue when the stop comes.
    void stopEndsReNode()
    {
        QFETCH(int, kind);
        ini()->setInt(IniKey::THREAD_BUFSIZE_RENODE, 1);
        QVERIFY(QDir().mkpath(root));
        const QByteArray before = TestSupport::imageBytes(PhotoFixture::photo(96, 96, 2), "PNG");
        const QByteArray after = TestSupport::imageBytes(PhotoFixture::photo(96, 96, 5), "PNG");
        std::unique_ptr<Data> data(newData(kind));
        const int n = 400;
        for (int i = 0; i < n; ++i) {
            const QString path = root + QStringLiteral("/f%1.png").arg(i);
            QVERIFY(writeFile(path, before));
            QVERIFY(fileNode(data.get(), path, 1));
        }
        for (int i = 0; i < n; ++i)
            QVERIFY(writeFile(root + QStringLiteral("/f%1.png").arg(i), after));
        std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), true));
        const TestSupport::StopOutcome s = TestSupport::stopSoonAfterStart(*t);
        QVERIFY(s.ended);
        QVERIFY2(s.ms < 1000, qPrintable(QString::number(s.ms)));
        QVERIFY(t->bNormalEnd);
        if (s.wasRunning)
            QVERIFY(t->progVal() < t->progMax()); // it ended early
    }
};

QTEST_GUILESS_MAIN(TestThreadReNode)
#include "TestThreadReNode.moc"
