// A search's result depends on the targets, the files and the settings alone: the same tree
// searched with one worker and with eight gives the same nodes with the same ids, the same
// edges with the same keys and a byte-identical data file, in every mode; a search stopped
// half-way and then run again over the same tree gives what one uninterrupted search gives.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/ThreadDataSave.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"

#include "support/FileModeRuns.h"
#include "support/GroupModeRuns.h"
#include "support/GroupTree.h"
#include "support/PhotoFixture.h"
#include "support/SearchOutcome.h"
#include "support/SlowMatchData.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <unistd.h>

namespace {

// What a search left in its data set, everything that can tell two results apart: each
// self-side node's record (id, path, level, feature), each edge's nodes (in filing order, by
// id), key and id, and the saved data file's digest (a data set of the mode table only).
struct Outcome
{
    QStringList nodes;
    QStringList edges;
    QByteArray fileDigest;
};

QStringList nodeLines(Data& data, const QString& root)
{
    QStringList out;
    for (Node* n : data.sNs)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(n->nid)
                   .arg(FileModeRuns::rel(root, n->path))
                   .arg(n->level)
                   .arg(QString::fromLatin1(
                       QCryptographicHash::hash(TestSupport::nodeRecord(n), QCryptographicHash::Md5).toHex()));
    out.sort();
    return out;
}

QStringList edgeLines(Data& data)
{
    QStringList out;
    for (Edge* e : data.edges(Data::SIDE_SELF)) {
        QList<Node*> ns;
        data.nodesOfEdge(e, ns, Data::SIDE_SELF);
        QString line = QStringLiteral("edge %1:").arg(e->eid);
        for (Node* n : ns)
            line += QStringLiteral(" %1").arg(n->nid);
        out << line + " " + QString::fromLatin1(e->key);
    }
    out.sort();
    return out;
}

bool outcomeOf(Data& data, const QString& root, const QString& file, Outcome& out)
{
    out.nodes = nodeLines(data, root);
    out.edges = edgeLines(data);
    if (file.isEmpty())
        return true;
    ThreadDataSave save(&data, file, true);
    TestSupport::runDataFileThread(save);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out.fileDigest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
    return !out.fileDigest.isEmpty();
}

// Eight folders of six small pictures each: the pictures repeat across the folders (byte
// copies) and some come again at another size, so that every mode finds pairs.
bool makeFileTree(const QString& root)
{
    for (int d = 0; d < 8; ++d) {
        const QString dir = QStringLiteral("%1/d%2").arg(root).arg(d);
        if (!QDir().mkpath(dir))
            return false;
        for (int k = 0; k < 6; ++k) {
            const quint32 seed = quint32((d * 6 + k) % 17);
            const bool large = (d + k) % 5 == 0;
            const QImage img = PhotoFixture::photo(large ? 96 : 64, large ? 72 : 48, seed);
            if (!img.save(QStringLiteral("%1/p%2.png").arg(dir).arg(k)))
                return false;
        }
    }
    // what the walk leaves out, the same whatever the worker count: a link to a file, a hard
    // link, a second way to a folder, and a dust box holding a copy
    const QByteArray p1 = QFile::encodeName(root + "/d0/p1.png");
    return QFile::link(root + "/d0/p0.png", root + "/d0/l.png") &&
           ::link(p1.constData(), QFile::encodeName(root + "/d1/h.png").constData()) == 0 &&
           QFile::link(root + "/d4", root + "/d3/ld") && QDir().mkpath(root + "/d2/box") &&
           TestSupport::writeFile(root + "/d2/box/.ruvo_dust", QByteArray()) &&
           QFile::copy(root + "/d0/p0.png", root + "/d2/box/p0.png");
}

enum Layout
{
    FILES,
    GROUPS
};

Data* newData(int layout, int kind)
{
    return layout == FILES ? FileModeRuns::newData(kind) : GroupModeRuns::newData(kind);
}

ThreadPipeline* newSearch(int layout, int kind, Data* data, const QString& root)
{
    return layout == FILES ? FileModeRuns::newSearch(kind, data, root) : GroupModeRuns::newSearch(kind, data, root);
}

// A file data set whose rating is slow, so that a stop lands in the middle of a search.
class SlowAvgHashData : public DataAvgHashFile
{
public:
    SlowAvgHashData() { setImgFeature(new ImgFeatureAvgHash); }
    float similarityLocked(Node* a, Node* b) override
    {
        QThread::msleep(3);
        return DataAvgHashFile::similarityLocked(a, b);
    }
    // the ratings made side by side are slow too
    float similarityFrozen(Node* a, Node* b) override
    {
        QThread::msleep(3);
        return DataAvgHashFile::similarityFrozen(a, b);
    }
};

// A file data set whose filing is slow: the workers keep ahead of the edge stage, so that with
// a queue of 8 slots its runs of fresh nodes fill up (8 nodes) and a run's searches go on while
// the run before it is finished.
class SlowFilingAvgHashData : public DataAvgHashFile
{
public:
    SlowFilingAvgHashData() { setImgFeature(new ImgFeatureAvgHash); }
    bool addNode(Node* node, int side) override
    {
        QThread::usleep(100);
        return DataAvgHashFile::addNode(node, side);
    }
};

} // namespace

class TestSearchOrder : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString fileRoot, groupRoot;

    void setWorkers(int n)
    {
        IniMng::instance()->setBool(IniKey::BUN, n > 1);
        IniMng::instance()->setInt(IniKey::N_THREAD, n);
    }

private slots:
    void initTestCase()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        fileRoot = dir->filePath("files");
        groupRoot = dir->filePath("groups");
        QVERIFY(makeFileTree(fileRoot));
        QVERIFY(TestSupport::makeGroupTree(groupRoot, TestSupport::photoPictures()));
    }
    void init() { TestSupport::initSearchSettings(dir->filePath("log.txt")); }
    void cleanup() { TestSupport::endSearchSettings(); }

    void sameForAnyWorkerCount_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("kind");
        QTest::newRow("md5 files") << int(FILES) << int(FileModeRuns::BIN);
        QTest::newRow("average hash files") << int(FILES) << int(FileModeRuns::AVGHASH);
        QTest::newRow("keypoint files") << int(FILES) << int(FileModeRuns::OPENCV);
        QTest::newRow("md5 groups") << int(GROUPS) << int(GroupModeRuns::MD5);
        QTest::newRow("average hash groups") << int(GROUPS) << int(GroupModeRuns::AVGHASH);
        QTest::newRow("keypoint groups") << int(GROUPS) << int(GroupModeRuns::KEYPOINT);
    }
    // One worker, then eight twice (the second time with a node queue of 8 slots, so that the
    // fresh nodes' searches go to the helpers whatever the queue holds): every run gives the
    // first one's result.
    void sameForAnyWorkerCount()
    {
        QFETCH(int, layout);
        QFETCH(int, kind);
        const QString root = layout == FILES ? fileRoot : groupRoot;
        QList<Outcome> outcomes;
        const int queue = IniMng::getInt(IniKey::THREAD_BUFSIZE_EDGE);
        for (int workers : {1, 8, 8}) {
            setWorkers(workers);
            IniMng::instance()->setInt(IniKey::THREAD_BUFSIZE_EDGE, outcomes.size() == 2 ? 8 : queue);
            std::unique_ptr<Data> data(newData(layout, kind));
            std::unique_ptr<ThreadPipeline> t(newSearch(layout, kind, data.get(), root));
            QVERIFY(FileModeRuns::runInPlace(t.get()));
            Outcome o;
            QVERIFY(outcomeOf(*data, root, dir->filePath(QStringLiteral("run%1.ruvo").arg(outcomes.size())), o));
            outcomes.append(o);
        }
        IniMng::instance()->setInt(IniKey::THREAD_BUFSIZE_EDGE, queue);
        QVERIFY(!outcomes[0].edges.isEmpty());
        for (int i = 1; i < outcomes.size(); ++i) {
            QCOMPARE(outcomes[i].nodes, outcomes[0].nodes);
            QCOMPARE(outcomes[i].edges, outcomes[0].edges);
            QCOMPARE(outcomes[i].fileDigest, outcomes[0].fileDigest);
        }
    }

    void everyCandidateRated_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("average hash") << int(FileModeRuns::AVGHASH);
        QTest::newRow("keypoints") << int(FileModeRuns::OPENCV);
    }
    // Twelve copies of one picture: every one of the 66 pairs is joined, also where a node
    // has more candidates than NE_MAX.
    void everyCandidateRated()
    {
        QFETCH(int, kind);
        const QString root = dir->filePath("copies");
        QVERIFY(QDir().mkpath(root));
        const QImage img = PhotoFixture::photo(160, 120, 5);
        for (int i = 0; i < 12; ++i)
            QVERIFY(img.save(QStringLiteral("%1/c%2.png").arg(root).arg(i, 2, 10, QLatin1Char('0'))));
        IniMng::instance()->setInt(IniKey::NE_MAX, 10);
        std::unique_ptr<Data> data(FileModeRuns::searched(kind, root));
        QVERIFY(data);
        QCOMPARE(data->nodeCount(Data::SIDE_SELF), 12);
        QCOMPARE(data->edgeCount(Data::SIDE_SELF), 66);
    }

    void stopThenSearchAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("workers");
        QTest::newRow("md5, one worker") << int(FileModeRuns::BIN) << 1;
        QTest::newRow("md5, eight workers") << int(FileModeRuns::BIN) << 8;
        QTest::newRow("average hash, eight workers") << int(FileModeRuns::AVGHASH) << 8;
    }
    // The stopped run's nodes all got their search: the second run completes the rest, and the
    // result is the uninterrupted one (the slow data sets are outside the mode table, so their
    // records stand in for the data file). A queue of 8 slots keeps the runs of fresh nodes
    // short, so that edges come, and the stop with them, before every node is filed.
    void stopThenSearchAgain()
    {
        QFETCH(int, kind);
        QFETCH(int, workers);
        setWorkers(workers);
        const int queue = IniMng::getInt(IniKey::THREAD_BUFSIZE_EDGE);
        IniMng::instance()->setInt(IniKey::THREAD_BUFSIZE_EDGE, 8);
        auto slowData = [kind]() -> Data* {
            if (kind == FileModeRuns::BIN)
                return new TestSupport::SlowMatchData<DataBinFile>;
            return new SlowAvgHashData;
        };

        std::unique_ptr<Data> whole(slowData());
        {
            std::unique_ptr<ThreadPipeline> t(FileModeRuns::newSearch(kind, whole.get(), fileRoot));
            QVERIFY(FileModeRuns::runInPlace(t.get()));
        }
        Outcome expected;
        QVERIFY(outcomeOf(*whole, fileRoot, QString(), expected));
        QVERIFY(!expected.edges.isEmpty());

        std::unique_ptr<Data> data(slowData());
        {
            std::unique_ptr<ThreadPipeline> t(FileModeRuns::newSearch(kind, data.get(), fileRoot));
            QVERIFY(TestSupport::stopWhenBusy(*t, *data) >= 0);
        }
        QVERIFY2(data->sNs.size() < expected.nodes.size(), "every node was filed before the stop took effect");
        {
            std::unique_ptr<ThreadPipeline> t(FileModeRuns::newSearch(kind, data.get(), fileRoot));
            QVERIFY(FileModeRuns::runInPlace(t.get()));
        }
        Outcome again;
        QVERIFY(outcomeOf(*data, fileRoot, QString(), again));
        QCOMPARE(again.nodes, expected.nodes);
        QCOMPARE(again.edges, expected.edges);
        QCOMPARE(data->uniNID, whole->uniNID);
        QCOMPARE(data->uniEID, whole->uniEID);
        IniMng::instance()->setInt(IniKey::THREAD_BUFSIZE_EDGE, queue);
    }

    void searchOverKnownNodes_data()
    {
        QTest::addColumn<bool>("removeSome");
        QTest::newRow("every known file there") << false;
        QTest::newRow("known files gone") << true;
    }
    // A second search over a tree that gained 1,100 pictures since the first, and lost some:
    // the new pictures' searches meet the known nodes, and the gone ones are taken out. One
    // worker and eight give the same nodes and edges.
    void searchOverKnownNodes()
    {
        QFETCH(bool, removeSome);
        const QString root = dir->filePath(removeSome ? "gone" : "there");
        QVERIFY(makeFileTree(root));
        std::unique_ptr<Data> data[2];
        for (auto& d : data) {
            setWorkers(1);
            d.reset(new SlowFilingAvgHashData);
            std::unique_ptr<ThreadPipeline> t(FileModeRuns::newSearch(FileModeRuns::AVGHASH, d.get(), root));
            QVERIFY(FileModeRuns::runInPlace(t.get()));
        }
        const int known = data[0]->nodeCount(Data::SIDE_SELF);
        for (int d = 0; d < (removeSome ? 8 : 0); d += 2) {
            for (int k = 0; k < 3; ++k)
                QVERIFY(QFile::remove(QStringLiteral("%1/d%2/p%3.png").arg(root).arg(d).arg(k)));
        }
        QVERIFY(QDir().mkpath(root + "/new"));
        for (int i = 0; i < 1100; ++i) {
            const QString file = QStringLiteral("%1/new/n%2.png").arg(root).arg(i, 4, 10, QLatin1Char('0'));
            QVERIFY(PhotoFixture::photo(64, 48, quint32(i % 150)).save(file));
        }
        const int queue = IniMng::getInt(IniKey::THREAD_BUFSIZE_EDGE);
        QList<Outcome> outcomes;
        for (int i = 0; i < 2; ++i) {
            setWorkers(i == 0 ? 1 : 8);
            IniMng::instance()->setInt(IniKey::THREAD_BUFSIZE_EDGE, i == 0 ? queue : 8);
            std::unique_ptr<ThreadPipeline> t(FileModeRuns::newSearch(FileModeRuns::AVGHASH, data[i].get(), root));
            QVERIFY(FileModeRuns::runInPlace(t.get()));
            Outcome o;
            QVERIFY(outcomeOf(*data[i], root, QString(), o));
            outcomes.append(o);
        }
        IniMng::instance()->setInt(IniKey::THREAD_BUFSIZE_EDGE, queue);
        QCOMPARE(data[0]->nodeCount(Data::SIDE_SELF) < known + 1100, removeSome); // gone pictures were met
        QCOMPARE(outcomes[1].nodes, outcomes[0].nodes);
        QCOMPARE(outcomes[1].edges, outcomes[0].edges);
    }
};

QTEST_GUILESS_MAIN(TestSearchOrder)
#include "TestSearchOrder.moc"
