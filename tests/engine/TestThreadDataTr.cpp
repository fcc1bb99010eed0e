// The mode conversion between data sets searched over a generated tree: the target's nodes
// and the carried edge levels for every pair of modes of one layout, a pair of layouts that
// makes nothing, updating a target that holds a node already, pruning a target node whose
// file is gone, a source node whose file is gone (left in the source), a target that refuses
// the nodes it hands out, the progress of the three pipelines, and a stop.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadBinGroup.h"
#include "engine/ThreadDataTr.h"
#include "engine/ThreadOpenCVGroup.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVGroup.h"

#include "support/FileModeRuns.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The six modes: three of the file layout, three of the group layout.
enum Kind
{
    BIN_FILE,
    AVGHASH_FILE,
    OPENCV_FILE,
    BIN_GROUP,
    AVGHASH_GROUP,
    OPENCV_GROUP
};
const char* const kKindNames[] = {"Bin file",  "AvgHash file",  "OpenCV file",
                                  "Bin group", "AvgHash group", "OpenCV group"};

bool isGroupKind(int kind)
{
    return kind >= BIN_GROUP;
}

Data* newData(int kind)
{
    switch (kind) {
    case BIN_FILE:
        return FileModeRuns::newData(FileModeRuns::BIN);
    case AVGHASH_FILE:
        return FileModeRuns::newData(FileModeRuns::AVGHASH);
    case OPENCV_FILE:
        return FileModeRuns::newData(FileModeRuns::OPENCV);
    case BIN_GROUP:
        return new DataBinGroup;
    case AVGHASH_GROUP: {
        auto* d = new DataAvgHashGroup;
        d->setImgFeature(new ImgFeatureAvgHash);
        return d;
    }
    default: {
        auto* d = new DataOpenCVGroup;
        auto* f = new ImgFeatureOpenCV;
        f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
        d->setImgFeature(f);
        return d;
    }
    }
}

ThreadPipeline* newSearch(int kind, Data* data, const QString& root)
{
    switch (kind) {
    case BIN_FILE:
        return FileModeRuns::newSearch(FileModeRuns::BIN, data, root);
    case AVGHASH_FILE:
        return FileModeRuns::newSearch(FileModeRuns::AVGHASH, data, root);
    case OPENCV_FILE:
        return FileModeRuns::newSearch(FileModeRuns::OPENCV, data, root);
    case BIN_GROUP:
        return new ThreadBinGroup(data, {root}, false);
    case AVGHASH_GROUP:
        return new ThreadAvgHashGroup(data, {root}, false);
    default:
        return new ThreadOpenCVGroup(data, {root}, false);
    }
}

std::unique_ptr<Data> searched(int kind, const QString& root)
{
    std::unique_ptr<Data> data(newData(kind));
    std::unique_ptr<ThreadPipeline> t(newSearch(kind, data.get(), root));
    if (!FileModeRuns::runInPlace(t.get()))
        return nullptr;
    return data;
}

// "a|b|level" per self-side edge, the names relative to root and in order, sorted.
QStringList edgeLevels(Data* data, const QString& root)
{
    QStringList out;
    for (Edge* e : data->edges(Data::SIDE_SELF)) {
        QList<Node*> ns;
        data->nodesOfEdge(e, ns, Data::SIDE_SELF);
        if (ns.size() != 2) {
            out << QStringLiteral("edge with %1 nodes").arg(ns.size());
            continue;
        }
        QString a = FileModeRuns::rel(root, ns[0]->path), b = FileModeRuns::rel(root, ns[1]->path);
        if (b < a)
            std::swap(a, b);
        out << a + "|" + b + "|" + QString::number(e->level);
    }
    out.sort();
    return out;
}

Node* nodeOf(Data* data, const QString& path)
{
    return data->findNode(path, Data::SIDE_SELF);
}

// Joins two source nodes by a forced edge and gives it a level.
void raise(Data* data, const QString& a, const QString& b, int level)
{
    Node* na = nodeOf(data, a);
    Node* nb = nodeOf(data, b);
    QVERIFY(na && nb);
    Edge* e = data->edgeBetween(na, nb, Data::SIDE_SELF);
    if (!e)
        e = data->newEdge(na, nb, true);
    QVERIFY(e);
    e->level = quint8(level);
}

// Runs the conversion to its end in place; false when it took longer than limitMs (it is
// then stopped, so that the test can go on).
bool convert(ThreadDataTr& tr, int limitMs = 60000)
{
    if (FileModeRuns::runInPlace(&tr, limitMs))
        return true;
    tr.slotStop();
    tr.wait();
    return false;
}

// A target whose new nodes from a path are never filed: it keeps them itself.
class RefusingTarget : public DataBinFile
{
public:
    ~RefusingTarget() override { qDeleteAll(stray); }
    NodeBinFile* newNodeFromPath(const QString& path) override
    {
        auto* n = new NodeBinFile(newNID(), path, QByteArray(16, 'x'), 1);
        QMutexLocker l(&strayMutex);
        stray << n;
        return n;
    }
    int strayCount()
    {
        QMutexLocker l(&strayMutex);
        return stray.size();
    }
    QMutex strayMutex; // guards stray
    QList<Node*> stray;
};

// A target whose candidate look-up takes its time, so that a conversion is still busy when it
// is stopped.
class SlowTarget : public DataBinFile
{
public:
    QList<Node*> candidateNodes(Node* node, int compType) override
    {
        QThread::msleep(20);
        return DataBinFile::candidateNodes(node, compType);
    }
};

// The progress signals of a run, in the order sent: "r<max>" for a range, "v<value>".
class ProgressLog : public QObject
{
public:
    explicit ProgressLog(ThreadPipeline* t)
    {
        connect(
            t, &ThreadPipeline::sig_progRange, this,
            [this](int, int max) {
                QMutexLocker l(&mutex);
                events << QStringLiteral("r%1").arg(max);
            },
            Qt::DirectConnection);
        connect(
            t, &ThreadPipeline::sig_progVal, this,
            [this](int v) {
                QMutexLocker l(&mutex);
                events << QStringLiteral("v%1").arg(v);
            },
            Qt::DirectConnection);
    }
    // "max:last value" for each range, in order.
    QStringList pipelines()
    {
        QMutexLocker l(&mutex);
        QStringList out;
        QString max, last;
        for (const QString& ev : events) {
            if (ev.startsWith('r')) {
                if (!max.isEmpty())
                    out << max + ":" + last;
                max = ev.mid(1);
                last = "-";
            } else {
                last = ev.mid(1);
            }
        }
        if (!max.isEmpty())
            out << max + ":" + last;
        return out;
    }

private:
    QMutex mutex; // guards events
    QStringList events;
};

} // namespace

class TestThreadDataTr : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    QString at(const QString& rel) const { return root + "/" + rel; }

    // Files: a.png and its copy b.png, the unrelated c.png. Groups: g1 and its copy g2, the
    // unrelated g3, and zip.zip with g1's picture.
    void makeTree(bool groups)
    {
        // two pictures that every mode tells apart: the other one upside down
        const QByteArray one = TestSupport::imageBytes(PhotoFixture::photo(320, 240, 1), "PNG");
        const QByteArray other = TestSupport::imageBytes(PhotoFixture::photo(320, 240, 7).mirrored(false, true), "PNG");
        if (!groups) {
            QVERIFY(writeFile(at("a.png"), one));
            QVERIFY(writeFile(at("b.png"), one));
            QVERIFY(writeFile(at("c.png"), other));
            return;
        }
        QVERIFY(writeFile(at("g1/x.png"), one));
        QVERIFY(writeFile(at("g2/x.png"), one));
        QVERIFY(writeFile(at("g3/x.png"), other));
        QVERIFY(TestSupport::makeZip(at("zip.zip"), {{"x.png", one, {}}}));
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        QVERIFY(QDir().mkpath(root));
        IniMng::release();
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(dir->filePath("log.txt"));
        ini()->setBool(IniKey::BUN, true);
        ini()->setInt(IniKey::N_THREAD, 1);
        ini()->setBool(IniKey::B_LIMIT_MEM, true);
        ini()->setInt64(IniKey::APP_MAX_SIZE, Q_INT64_C(1) << 50);
    }
    void cleanup()
    {
        AuxLog::close();
        IniMng::release();
        dir.reset();
    }

    // Every pair of different modes of one layout: the target gets the source's files or
    // folders (a zip group has no counterpart), the edges its own rules find, and the raised
    // source edges with their levels, also between dissimilar members.
    void convertBetweenModes_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (int from = BIN_FILE; from <= OPENCV_GROUP; ++from)
            for (int to = BIN_FILE; to <= OPENCV_GROUP; ++to)
                if (from != to && isGroupKind(from) == isGroupKind(to))
                    QTest::addRow("%s to %s", kKindNames[from], kKindNames[to]) << from << to;
    }
    void convertBetweenModes()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        const bool groups = isGroupKind(from);
        makeTree(groups);
        std::unique_ptr<Data> source = searched(from, root);
        QVERIFY(source);
        const QString same = groups ? "g1" : "a.png", copy = groups ? "g2" : "b.png", other = groups ? "g3" : "c.png";
        // the copies match in every mode; the other member matches nothing
        const int sourceEdges = source->edgeCount(Data::SIDE_SELF);
        QVERIFY(source->edgeBetween(nodeOf(source.get(), at(same)), nodeOf(source.get(), at(copy)), 1));
        QVERIFY(!source->edgeBetween(nodeOf(source.get(), at(same)), nodeOf(source.get(), at(other)), 1));
        raise(source.get(), at(same), at(copy), 3);
        raise(source.get(), at(same), at(other), 5);
        source->setDirBase(root);

        std::unique_ptr<Data> target(newData(to));
        ThreadDataTr tr(source.get(), target.get());
        QSignalSpy newEdges(&tr, &ThreadPipeline::sig_newEdge);
        QVERIFY(convert(tr));

        const QStringList nodes = groups ? QStringList{"g1", "g2", "g3"} : QStringList{"a.png", "b.png", "c.png"};
        QCOMPARE(FileModeRuns::nodesOf(target.get(), Data::SIDE_SELF, root), nodes);
        QCOMPARE(edgeLevels(target.get(), root), QStringList({same + "|" + copy + "|3", same + "|" + other + "|5"}));
        QCOMPARE(newEdges.size(), 2);
        QCOMPARE(target->dirBase(), root);
        // the source is read, never changed
        QCOMPARE(source->nodeCount(Data::SIDE_SELF), groups ? 4 : 3);
        QCOMPARE(source->edgeCount(Data::SIDE_SELF), sourceEdges + 1);
    }

    // Files that do not decode have empty features in the target: a raised edge between two
    // of them is carried all the same, with the text of no similarity; their edge of equal
    // digests at the default level stays out.
    void raisedEdgeOfUndecodableFiles_data()
    {
        QTest::addColumn<int>("to");
        QTest::newRow("to average hash") << int(AVGHASH_FILE);
        QTest::newRow("to keypoints") << int(OPENCV_FILE);
    }
    void raisedEdgeOfUndecodableFiles()
    {
        QFETCH(int, to);
        QVERIFY(writeFile(at("x.png"), "not an image"));
        QVERIFY(writeFile(at("y.png"), "not an image"));
        QVERIFY(writeFile(at("z.png"), "not an image either"));
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(source);
        QVERIFY(source->edgeBetween(nodeOf(source.get(), at("x.png")), nodeOf(source.get(), at("y.png")), 1));
        raise(source.get(), at("x.png"), at("z.png"), 4);
        std::unique_ptr<Data> target(newData(to));
        ThreadDataTr tr(source.get(), target.get());
        QVERIFY(convert(tr));
        QCOMPARE(FileModeRuns::nodesOf(target.get(), Data::SIDE_SELF, root), QStringList({"x.png", "y.png", "z.png"}));
        QCOMPARE(edgeLevels(target.get(), root), QStringList({"x.png|z.png|4"}));
        Edge* e = target->edgeBetween(nodeOf(target.get(), at("x.png")), nodeOf(target.get(), at("z.png")), 1);
        QVERIFY(e);
        QCOMPARE(e->key, QByteArray("0.00"));
    }

    // An edge at EDGE_LEVEL_DEF is not carried: the target's own rule gives its pair an edge at
    // the target's default level, and only where it finds the pair alike.
    void defaultLevelIsNotCarried()
    {
        makeTree(false);
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(source);
        raise(source.get(), at("a.png"), at("c.png"), 1); // a dissimilar pair at the default level
        raise(source.get(), at("a.png"), at("b.png"), 0); // a similar pair below it
        std::unique_ptr<Data> target(newData(AVGHASH_FILE));
        ThreadDataTr tr(source.get(), target.get());
        QVERIFY(convert(tr));
        QCOMPARE(edgeLevels(target.get(), root), QStringList({"a.png|b.png|1"}));
    }

    // The group and file layouts have no node in common: a conversion across them makes
    // nothing.
    void otherLayoutMakesNothing_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("Bin file to Bin group") << int(BIN_FILE) << int(BIN_GROUP);
        QTest::newRow("AvgHash group to OpenCV file") << int(AVGHASH_GROUP) << int(OPENCV_FILE);
    }
    void otherLayoutMakesNothing()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        makeTree(isGroupKind(from));
        std::unique_ptr<Data> source = searched(from, root);
        QVERIFY(source);
        QVERIFY(source->edgeCount(Data::SIDE_SELF) > 0);
        source->edgeAt(0, Data::SIDE_SELF)->level = 4;
        std::unique_ptr<Data> target(newData(to));
        ThreadDataTr tr(source.get(), target.get());
        QVERIFY(convert(tr));
        QCOMPARE(target->nodeCount(Data::SIDE_BOTH), 0);
        QCOMPARE(target->edgeCount(Data::SIDE_BOTH), 0);
    }

    // A target that holds the path already has its node updated (the source's level), not a
    // second one; its node whose file is gone leaves it, reported before any new edge.
    void updateAndPruneTarget()
    {
        makeTree(false);
        QVERIFY(writeFile(at("e.png"), readFile(at("c.png"))));
        std::unique_ptr<Data> target = searched(AVGHASH_FILE, root);
        QVERIFY(target);
        Node* gone = nodeOf(target.get(), at("e.png"));
        Node* kept = nodeOf(target.get(), at("a.png"));
        QVERIFY(gone && kept);
        const int keptNid = kept->nid;
        QVERIFY(QFile::remove(at("e.png")));
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(source);
        nodeOf(source.get(), at("a.png"))->level = 7;

        ThreadDataTr tr(source.get(), target.get());
        QStringList order;
        connect(&tr, &ThreadPipeline::sig_deleteNode, this,
                [&](Node* n) { order << (n == gone ? "delete e" : "delete ?"); });
        connect(&tr, &ThreadPipeline::sig_newEdge, this, [&](Edge*) { order << "new edge"; });
        QVERIFY(convert(tr));
        QCOMPARE(order.value(0), QString("delete e"));
        QCOMPARE(order.count("delete e"), 1);
        QCOMPARE(FileModeRuns::nodesOf(target.get(), Data::SIDE_SELF, root), QStringList({"a.png", "b.png", "c.png"}));
        QCOMPARE(nodeOf(target.get(), at("a.png")), kept);
        QCOMPARE(kept->level, quint8(7));
        QCOMPARE(kept->nid, keptNid);
        QCOMPARE(edgeLevels(target.get(), root), QStringList({"a.png|b.png|1"}));
    }

    // An updated target node keeps its own id, not the source's: the source's ids are of
    // another numbering and may be held by other target nodes. Even when every source id
    // names another target node, the ids stay unique, and a save and a load keep every edge
    // on its nodes.
    void updatedNodesKeepUniqueIds()
    {
        makeTree(false);
        std::unique_ptr<Data> target = searched(AVGHASH_FILE, root);
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(target && source);
        raise(source.get(), at("a.png"), at("c.png"), 5);
        // each source node takes the id of the next file's target node
        const QStringList files{"a.png", "b.png", "c.png"};
        QList<int> ids;
        for (const QString& f : files)
            ids << nodeOf(target.get(), at(f))->nid;
        for (int i = 0; i < files.size(); ++i)
            nodeOf(source.get(), at(files.at(i)))->nid = ids.at((i + 1) % ids.size());

        ThreadDataTr tr(source.get(), target.get());
        QVERIFY(convert(tr));
        QSet<int> seen;
        for (int i = 0; i < target->nodeCount(Data::SIDE_BOTH); ++i) {
            const int nid = target->nodeAt(i, Data::SIDE_BOTH)->nid;
            QVERIFY2(!seen.contains(nid), qPrintable(QString::number(nid)));
            seen.insert(nid);
        }
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(nodeOf(target.get(), at(files.at(i)))->nid, ids.at(i));
        const QStringList edges = edgeLevels(target.get(), root);
        QVERIFY2(edges.contains("a.png|c.png|5"), qPrintable(edges.join(' ')));

        const QString f = dir->filePath("target.ruvo");
        {
            ThreadDataSave save(target.get(), f, true);
            QCOMPARE(TestSupport::runDataFileThread(save), QStringList{"target.ruvo save end"});
        }
        std::unique_ptr<Data> loaded(newData(AVGHASH_FILE));
        {
            ThreadDataLoad load(loaded.get(), f);
            QCOMPARE(TestSupport::runDataFileThread(load), QStringList{"target.ruvo load end"});
        }
        QCOMPARE(FileModeRuns::nodesOf(loaded.get(), Data::SIDE_SELF, root),
                 FileModeRuns::nodesOf(target.get(), Data::SIDE_SELF, root));
        QCOMPARE(edgeLevels(loaded.get(), root), edges);
    }

    // A source node whose file is gone is not converted and stays in the source, whose frame
    // still shows it, with its edges.
    void vanishedSourceFileStaysInSource()
    {
        makeTree(false);
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(source);
        raise(source.get(), at("a.png"), at("c.png"), 5);
        Node* c = nodeOf(source.get(), at("c.png"));
        QVERIFY(QFile::remove(at("c.png")));
        std::unique_ptr<Data> target(newData(OPENCV_FILE));
        ThreadDataTr tr(source.get(), target.get());
        QVERIFY(convert(tr));
        QCOMPARE(tr.leftOutCount(), 1); // counted for the end text
        QCOMPARE(source->nodeCount(Data::SIDE_SELF), 3);
        QVERIFY(source->containsNode(c, Data::SIDE_SELF));
        QCOMPARE(source->edgeCount(Data::SIDE_SELF), 2);
        QCOMPARE(FileModeRuns::nodesOf(target.get(), Data::SIDE_SELF, root), QStringList({"a.png", "b.png"}));
        QCOMPARE(edgeLevels(target.get(), root), QStringList({"a.png|b.png|1"}));
    }

    // A target that hands out nodes it never files: each wait for them gives up within its
    // bound, the node is left out, and the run ends.
    void refusedNodesEndTheWait()
    {
        makeTree(false);
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(source);
        raise(source.get(), at("a.png"), at("b.png"), 4);
        RefusingTarget target;
        ThreadDataTr tr(source.get(), &target);
        // two waits in the edge stage, three in the node stage, each bounded
        QVERIFY2(convert(tr, 30000), "the conversion waits for ever for a refused node");
        QVERIFY(!target.stray.isEmpty());
        QCOMPARE(target.nodeCount(Data::SIDE_BOTH), 0);
        QCOMPARE(target.edgeCount(Data::SIDE_BOTH), 0);
    }

    // The three pipelines' ranges and final values: an empty target's prune gets one end
    // item; a source without raised edges gives the level pipeline its edges plus one end item.
    void progressOfThePipelines()
    {
        makeTree(false);
        std::unique_ptr<Data> source = searched(BIN_FILE, root);
        QVERIFY(source);
        QCOMPARE(source->edgeCount(Data::SIDE_BOTH), 1);
        std::unique_ptr<Data> target(newData(BIN_FILE));
        ThreadDataTr tr(source.get(), target.get());
        ProgressLog log(&tr);
        QSignalSpy newEdges(&tr, &ThreadPipeline::sig_newEdge);
        QVERIFY(convert(tr));
        QCOMPARE(log.pipelines(), QStringList({"0:1", "1:2", "3:3"}));
        QCOMPARE(newEdges.size(), 1);
    }

    // A stop ends the run at once: while the slow target works on a node (its producer waiting
    // on a full queue), and while a stage waits for a node the target never files. What was
    // converted stays. (The conversion has no workers of its own.)
    void stopEndsTheRun_data()
    {
        QTest::addColumn<bool>("refusing");
        QTest::newRow("a slow target") << false;
        QTest::newRow("a target that refuses its nodes") << true;
    }
    void stopEndsTheRun()
    {
        QFETCH(bool, refusing);
        ini()->setInt(IniKey::THREAD_BUFSIZE_DATATR, 1);
        DataBinFile source;
        for (int i = 0; i < 200; ++i) {
            const QString path = at(QStringLiteral("f%1.png").arg(i));
            QVERIFY(writeFile(path, QByteArray::number(i)));
            QVERIFY(FileModeRuns::fileNode(&source, path, Data::SIDE_SELF));
        }
        for (int round = 0; round < 3; ++round) {
            SlowTarget slow;
            RefusingTarget refuser;
            Data* target = refusing ? static_cast<Data*>(&refuser) : &slow;
            ThreadDataTr tr(&source, target);
            tr.start();
            if (refusing)
                QTRY_VERIFY_WITH_TIMEOUT(refuser.strayCount() >= 2, 10000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(slow.nodeCount(Data::SIDE_BOTH) >= 3, 10000);
            QElapsedTimer clock;
            clock.start();
            tr.slotStop();
            // (a run that does not end fails here, and then aborts: it cannot be destroyed)
            QVERIFY2(tr.wait(2000), "the conversion did not end after its stop");
            QVERIFY(clock.elapsed() < 2000);
            if (!refusing)
                QVERIFY(slow.nodeCount(Data::SIDE_BOTH) >= 3 && slow.nodeCount(Data::SIDE_BOTH) < 200);
            QCoreApplication::processEvents();
        }
    }
};

QTEST_GUILESS_MAIN(TestThreadDataTr)
#include "TestThreadDataTr.moc"
