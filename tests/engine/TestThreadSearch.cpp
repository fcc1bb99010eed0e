// A small search built from the pipeline blocks: a walk that deals made-up folders, workers
// that make one plain node per file, and an edge stage that records what reaches it. It
// checks the search coordinator: order and completeness with 1 and 8 workers, stops (with
// full queues, before the start, of one of two pipelines), failures, the memory limit,
// progress, the edge stage's end, the deal rotation and the settings rules.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/Data.h"
#include "engine/ThreadSearch.h"

#include "support/StderrCapture.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// Plain nodes on the self side, deleted with the data set.
class SetData : public Data
{
public:
    ~SetData() override { qDeleteAll(sNs.toList()); }
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
};

// How the test stages behave.
struct Behaviour
{
    int edgeDelayMs = 0;     // the edge stage's work on each item
    bool edgeBlocks = false; // the edge stage holds its first item until the stop
    bool edgeDies = false;   // stage 4 leaves at once, its word at THREAD_STAT_PUT
    int workerAfterMs = 0;   // a worker's pause after each DirInfo
    // a worker keeps the nodes of every item but the walk's first until the edge stage has
    // taken a node (that item's first): no other item's results reach the edge stage
    bool firstItemFirst = false;
};

using TestSupport::StderrCapture;

class TestSearch : public ThreadSearch
{
    Q_OBJECT
public:
    static DealCounters counters;
    const Behaviour behaviour;

    TestSearch(Data* data, const QStringList& targets, Behaviour b = Behaviour())
        : ThreadSearch(data, targets, false, counters), behaviour(b)
    {
    }
    ~TestSearch() override
    {
        requestStop();
        wait();
    }

    void recordDeal(const QString& path, int worker)
    {
        QMutexLocker lock(&mutex);
        deals.insert(path, worker);
    }
    void recordNode(Node* node)
    {
        QMutexLocker lock(&mutex);
        received.append(node ? node->path : QString());
    }
    QMap<QString, int> dealt() const
    {
        QMutexLocker lock(&mutex);
        return deals;
    }
    QStringList receivedPaths() const
    {
        QMutexLocker lock(&mutex);
        return received;
    }
    // Every queue of the running search is out of free slots.
    bool queuesFull() const
    {
        const SearchPipe* p = pipe.load();
        if (!p || p->targetBuf.freeSlots() > 0 || p->nodeBuf.freeSlots() > 0)
            return false;
        for (const auto& b : p->dirInfoBufs) {
            if (b->freeSlots() > 0)
                return false;
        }
        return true;
    }

    std::atomic<int> announcedWorkers{0}; // as runStarts was told

protected:
    void runStarts(int nThread) override { announcedWorkers = nThread; }
    ThreadStage* newWalkStage(SearchPipe& p) override;
    ThreadStage* newWorkerStage(SearchPipe& p, int index) override;
    ThreadStage* newEdgeStage(SearchPipe& p) override;

private:
    mutable QMutex mutex;     // guards deals and received
    QMap<QString, int> deals; // DirInfo path -> the worker that got it
    QStringList received;     // node paths in the edge stage's order, "" for a null item
    std::atomic<SearchPipe*> pipe{nullptr};
};

DealCounters TestSearch::counters;

TestSearch* testOf(ThreadSearch* s)
{
    return static_cast<TestSearch*>(s);
}

// "<folder>#<k>" is a folder holding <folder>/f0.jpg ... f<k-1>.jpg; "<folder>*<k>" a folder
// whose k archives <folder>/z0 ... are dealt in one go, without a look at the stop flag
// between them; any other path is a single file.
class TestWalk : public SearchWalkStage
{
    using SearchWalkStage::SearchWalkStage;
    void walkTarget(const QString& target) override
    {
        if (target.contains("walk-escape"))
            throw std::runtime_error("the walk lost its way");
        const int star = target.indexOf('*');
        if (star >= 0) {
            for (int i = 0; i < target.mid(star + 1).toInt(); ++i)
                deal({target.left(star) + "/z" + QString::number(i), {}}, search->dealCounters.dir);
            return;
        }
        const int hash = target.indexOf('#');
        if (hash < 0) {
            search->raiseProgMax(1);
            deal({AuxFile::parentPath(target), {target}}, search->dealCounters.file);
            return;
        }
        DirInfo info{target.left(hash), {}};
        for (int i = 0; i < target.mid(hash + 1).toInt(); ++i)
            info.files.append(info.path + "/f" + QString::number(i) + ".jpg");
        search->raiseProgMax(info.files.size());
        deal(info, search->dealCounters.dir);
    }
};

class TestWorker : public SearchWorkerStage
{
    using SearchWorkerStage::SearchWorkerStage;
    void handleDirInfo(const DirInfo& info) override
    {
        testOf(search)->recordDeal(info.path, index);
        if (testOf(search)->behaviour.firstItemFirst && info.seq != 0) {
            while (!stopped() && testOf(search)->receivedPaths().isEmpty())
                Platform::sleepMs(2);
        }
        for (const QString& f : info.files) {
            if (stopped())
                break;
            Node* node = nullptr;
            if (!guard(__LINE__, "Failed new, new TestNode()", "Failed etc, new TestNode()", [&] {
                    if (info.path.contains("throw-alloc"))
                        throw std::bad_alloc();
                    if (info.path.contains("throw-etc"))
                        throw std::runtime_error("no node today");
                    node = new Node(search->data->newNID(), f, 1);
                }))
                break;
            search->data->appendNodeS(node);
            if (!putNode(node) || search->testMemoryLimit())
                break;
        }
        if (info.path.contains("worker-escape"))
            throw std::logic_error("left the worker");
        Platform::sleepMs(testOf(search)->behaviour.workerAfterMs);
    }
};

class TestEdge : public SearchEdgeStage
{
    using SearchEdgeStage::SearchEdgeStage;
    void handleNode(Node* node) override
    {
        const Behaviour& b = testOf(search)->behaviour;
        testOf(search)->recordNode(node);
        if (node && node->path.contains("edge-alloc"))
            guard(__LINE__, "Failed new Edge()", "Failed etc, new Edge()", [] { throw std::bad_alloc(); });
        search->stepProgress();
        if (b.edgeBlocks) {
            while (!stopped())
                Platform::sleepMs(5);
        } else {
            Platform::sleepMs(b.edgeDelayMs);
        }
    }
};

// A stage 4 that leaves its loop without ending it.
class DyingEdge : public SearchStage
{
    using SearchStage::SearchStage;
    void work() override { pipe->edgeStat.set(THREAD_STAT_PUT); }
};

ThreadStage* TestSearch::newWalkStage(SearchPipe& p)
{
    pipe = &p;
    return new TestWalk(this, &p, false); // its made-up paths never meet the rules
}

ThreadStage* TestSearch::newWorkerStage(SearchPipe& p, int index)
{
    return new TestWorker(this, &p, index);
}

ThreadStage* TestSearch::newEdgeStage(SearchPipe& p)
{
    if (behaviour.edgeDies)
        return new DyingEdge(this, &p);
    return new TestEdge(this, &p);
}

// Folders /t/d<i>#<1 + i % 4>, then single files /t/s<i>/x.jpg; files counts what they hold.
QStringList makeTargets(int folders, int singles, int& files)
{
    QStringList targets;
    files = 0;
    for (int i = 0; i < folders; ++i) {
        targets.append(QString("/t/d%1#%2").arg(i).arg(1 + i % 4));
        files += 1 + i % 4;
    }
    for (int i = 0; i < singles; ++i)
        targets.append(QString("/t/s%1/x.jpg").arg(i));
    files += singles;
    return targets;
}

// The files of the targets, in target order.
QStringList filesOf(const QStringList& targets)
{
    QStringList out;
    for (const QString& t : targets) {
        const int hash = t.indexOf('#');
        if (hash < 0) {
            out.append(t);
            continue;
        }
        for (int i = 0; i < t.mid(hash + 1).toInt(); ++i)
            out.append(t.left(hash) + "/f" + QString::number(i) + ".jpg");
    }
    return out;
}

// An edge stage slow enough to be still busy when the last worker ends.
Behaviour busyEdge(int items)
{
    Behaviour b;
    b.edgeDelayMs = std::max(2, 800 / std::max(1, items));
    return b;
}

} // namespace

class TestThreadSearch : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    static IniMng* ini() { return IniMng::instance(); }
    // The table of a behaviour run with one and with eight workers.
    static void workerRows()
    {
        QTest::addColumn<int>("workers");
        QTest::newRow("one worker") << 1;
        QTest::newRow("eight workers") << 8;
    }
    // Stops a running search and gives the time it took to end (in ms), -1 when it did not end.
    static qint64 stopAndTime(TestSearch& t)
    {
        QElapsedTimer clock;
        clock.start();
        t.slotStop();
        return t.wait(10000) ? clock.elapsed() : -1;
    }
    QStringList logLines() const
    {
        return QString::fromLocal8Bit(TestSupport::readFile(dir->filePath("log.txt"))).split('\n');
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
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

    void completeAndOrdered_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("singles");
        QTest::addColumn<QString>("prevBase");
        QTest::addColumn<QString>("base");
        QTest::newRow("one worker") << 1 << 12 << 2 << ""
                                    << "/t";
        QTest::newRow("eight workers") << 8 << 12 << 2 << ""
                                       << "/t";
        QTest::newRow("fewer folders than workers, previous base elsewhere") << 8 << 3 << 0 << "/u/prev"
                                                                             << "";
    }
    // Every file becomes one node that reaches the edge stage once, a folder's files in their
    // order (with one worker all files in target order); a worker that got nothing ends with
    // one null item; the base folder covers the targets and the previous base.
    void completeAndOrdered()
    {
        QFETCH(int, workers);
        QFETCH(int, folders);
        QFETCH(int, singles);
        QFETCH(QString, prevBase);
        QFETCH(QString, base);
        ini()->setInt(IniKey::N_THREAD, workers);
        for (int round = 0; round < 4; ++round) {
            SetData data;
            data.setDirBase(prevBase);
            int files = 0;
            const QStringList targets = makeTargets(folders, singles, files);
            TestSearch t(&data, targets, busyEdge(files + workers));
            t.start();
            QVERIFY(t.wait(60000));

            QVERIFY(t.bNormalEnd);
            QCOMPARE(t.iEndReason.load(), int(END_REASON_NON));
            QCOMPARE(t.announcedWorkers.load(), workers);
            QCOMPARE(data.nodeCount(1), files);
            QCOMPARE(data.dirBase(), base);

            const QStringList got = t.receivedPaths();
            QStringList nodes = got;
            nodes.removeAll(QString());
            const QList<int> busy = t.dealt().values();
            const int idle = workers - QSet<int>(busy.begin(), busy.end()).size();
            QCOMPARE(got.count(QString()), idle);
            QCOMPARE(QSet<QString>(nodes.begin(), nodes.end()).size(), files);
            const QStringList expected = filesOf(targets);
            QCOMPARE(QSet<QString>(nodes.begin(), nodes.end()), QSet<QString>(expected.begin(), expected.end()));
            if (workers == 1)
                QCOMPARE(nodes, expected);
            for (int i = 1; i < expected.size(); ++i) {
                if (AuxFile::parentPath(expected.at(i)) == AuxFile::parentPath(expected.at(i - 1)))
                    QVERIFY(nodes.indexOf(expected.at(i - 1)) < nodes.indexOf(expected.at(i)));
            }
            QCOMPARE(t.progMax(), files);
            QCOMPARE(t.progVal(), files + idle);
        }
    }

    void stopWithFullQueues_data() { workerRows(); }
    // Every queue full, the walk inside its deal's tries, stage 1 and the workers waiting for
    // slots: a stop still ends the run within a second, as a normal end.
    void stopWithFullQueues()
    {
        QFETCH(int, workers);
        ini()->setInt(IniKey::N_THREAD, workers);
        ini()->setInt(IniKey::THREAD_BUFSIZE_TARGET, 1);
        ini()->setInt(IniKey::THREAD_BUFSIZE_NODE, 1);
        ini()->setInt(IniKey::THREAD_BUFSIZE_EDGE, 1);
        // The edge stage holds the first item's first node, and no other item's results reach
        // it (firstItemFirst); every folder holds at least two files, so an item gives at least
        // three results (its nodes and its end), more than the one node-queue slot takes. No
        // worker ever finishes an item: once each has taken one, none takes another, and the
        // queues that are full then stay full, whatever the threads' timing. (Otherwise a worker
        // could finish an item after the queues looked full and free a slot in its queue, one
        // that the walk fills only after trying the other queues, or never once the window of
        // the items on their way is used up.)
        QStringList targets;
        int files = 0;
        for (int i = 0; i < 40; ++i) {
            targets.append(QString("/t/d%1#%2").arg(i).arg(2 + i % 3));
            files += 2 + i % 3;
        }
        for (int round = 0; round < 3; ++round) {
            SetData data;
            Behaviour b;
            b.edgeBlocks = true;
            b.firstItemFirst = true;
            TestSearch t(&data, targets, b);
            t.start();
            // a worker that starts late is still to take its first item, and the walk comes
            // back to a queue that gave one only after trying the others (DEAL_TRY_MS each)
            QTRY_VERIFY_WITH_TIMEOUT(t.dealt().size() == workers && t.queuesFull(), 60000);
            const QList<int> holders = t.dealt().values();
            QCOMPARE(QSet<int>(holders.begin(), holders.end()).size(), workers); // one item each
            Platform::sleepMs(SearchWalkStage::DEAL_TRY_MS + 100);
            QVERIFY(t.queuesFull());
            const qint64 ms = stopAndTime(t);
            QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
            QVERIFY(t.bNormalEnd);
            QCOMPARE(t.iEndReason.load(), int(END_REASON_NON));
            QVERIFY(data.nodeCount(1) < files);
        }
    }

    void stopEndsADealInProgress_data() { workerRows(); }
    // A walk that deals on after the stop finds every worker gone and its queue full: the deal
    // gives up instead of trying the workers for ever.
    void stopEndsADealInProgress()
    {
        QFETCH(int, workers);
        ini()->setInt(IniKey::N_THREAD, workers);
        ini()->setInt(IniKey::THREAD_BUFSIZE_NODE, workers);
        SetData data;
        Behaviour b;
        b.workerAfterMs = 300;
        TestSearch t(&data, {"/t/zips*100"}, b);
        t.start();
        QTRY_VERIFY_WITH_TIMEOUT(t.dealt().size() >= workers, 10000);
        const qint64 ms = stopAndTime(t);
        QVERIFY2(ms >= 0 && ms < 1000, qPrintable(QString::number(ms)));
        QVERIFY(t.dealt().size() < 100);
        QVERIFY(t.bNormalEnd);
    }

    // A stop requested before start() is not lost: the run makes nothing and ends at once.
    void stopBeforeStartIsKept()
    {
        ini()->setInt(IniKey::N_THREAD, 8);
        SetData data;
        int files = 0;
        TestSearch t(&data, makeTargets(6, 2, files));
        t.slotStop();
        QElapsedTimer clock;
        clock.start();
        t.start();
        QVERIFY(t.wait(10000));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(data.nodeCount(1), 0);
        QVERIFY(t.receivedPaths().isEmpty());
        QVERIFY(t.bNormalEnd);
    }

    // Stopping one search leaves another of the same class running to its end.
    void pipelinesOfOneClassStopApart()
    {
        ini()->setInt(IniKey::N_THREAD, 8);
        SetData dataA;
        SetData dataB;
        int filesA = 0;
        int filesB = 0;
        Behaviour blocking;
        blocking.edgeBlocks = true;
        TestSearch a(&dataA, makeTargets(20, 0, filesA), blocking);
        Behaviour steady;
        steady.edgeDelayMs = 40;
        TestSearch b(&dataB, makeTargets(20, 0, filesB), steady);
        a.start();
        b.start();
        QTRY_VERIFY_WITH_TIMEOUT(!a.receivedPaths().isEmpty() && !b.receivedPaths().isEmpty(), 10000);
        QVERIFY(b.isRunning());
        a.slotStop();
        QVERIFY(a.wait(5000));
        QVERIFY(b.wait(60000));
        QVERIFY(!b.isStopped());
        QVERIFY(b.bNormalEnd);
        QCOMPARE(dataB.nodeCount(1), filesB);
        // the deal rotation is shared by the class, so a worker of either run may get no folder
        // and report itself idle with an empty path
        QStringList pathsB = b.receivedPaths();
        pathsB.removeAll(QString());
        QCOMPARE(pathsB.size(), filesB);
        QStringList pathsA = a.receivedPaths();
        pathsA.removeAll(QString());
        QVERIFY(pathsA.size() < filesA);
    }

    void failureEndsAbnormal_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("edgeDies");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("errLine"); // a pattern; empty: no line
        const QString allocLine = "^ERR: BAD ALLOC src\\\\TestSearch L:[1-9][0-9]*$";
        const QString otherLine = "^ERR: src\\\\TestSearch L:[1-9][0-9]*$";
        const QString unknownLine = "^ERR: src\\\\TestSearch L:0$";
        for (int workers : {1, 8}) {
            const QByteArray n = " / " + QByteArray::number(workers);
            QTest::newRow("worker, allocation" + n)
                << workers << "/t/throw-alloc#3" << false << "ERROR    Failed new, new TestNode()" << allocLine;
            QTest::newRow("worker, other exception" + n)
                << workers << "/t/throw-etc#3" << false << "ERROR    Failed etc, new TestNode()" << otherLine;
            QTest::newRow("edge stage, allocation" + n)
                << workers << "/t/edge-alloc#2" << false << "ERROR    Failed new Edge()" << allocLine;
            QTest::newRow("exception escaping the walk" + n)
                << workers << "/t/walk-escape#1" << false << "ERROR    Failed etc, in a pipeline stage" << unknownLine;
            QTest::newRow("exception escaping a worker" + n)
                << workers << "/t/worker-escape#2" << false << "ERROR    Failed etc, in a pipeline stage"
                << unknownLine;
            QTest::newRow("edge stage dead inside its loop" + n)
                << workers << "/t/d#2" << true
                << "ERROR    Abnormal end, the edge stage of TestSearch ended inside its loop" << QString();
        }
    }
    // A failure inside any stage ends the run as abnormal, logged with its message, with the
    // failure line on the standard error stream.
    void failureEndsAbnormal()
    {
        QFETCH(int, workers);
        QFETCH(QString, target);
        QFETCH(bool, edgeDies);
        QFETCH(QString, logLine);
        QFETCH(QString, errLine);
        ini()->setInt(IniKey::N_THREAD, workers);
        SetData data;
        Behaviour b;
        b.edgeDies = edgeDies;
        b.edgeDelayMs = 20;
        TestSearch t(&data, {"/t/a#3", target, "/t/b#3", "/t/c#3"}, b);
        StderrCapture err(dir->filePath("stderr.txt"));
        t.start();
        const bool ended = t.wait(10000);
        const QStringList errLines = err.text().split('\n', Qt::SkipEmptyParts);
        QVERIFY(ended);
        QVERIFY(!t.bNormalEnd);
        QCOMPARE(t.iEndReason.load(), int(END_REASON_ABNORMAL));
        QVERIFY2(logLines().contains(logLine), qPrintable(logLines().join('\n')));
        if (errLine.isEmpty())
            QVERIFY(QStringList(errLines).filter("ERR: ").isEmpty());
        else
            QVERIFY2(!errLines.filter(QRegularExpression(errLine)).isEmpty(), qPrintable(errLines.join('\n')));
    }

    void failureLine_data()
    {
        QTest::addColumn<bool>("badAlloc");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("allocation") << true << "ThreadAvgHashFile" << 1520
                                    << "ERR: BAD ALLOC src\\ThreadAvgHashFile L:1520\n";
        QTest::newRow("other") << false << "ThreadBinFile" << 7 << "ERR: src\\ThreadBinFile L:7\n";
    }
    void failureLine()
    {
        QFETCH(bool, badAlloc);
        QFETCH(QString, className);
        QFETCH(int, line);
        QFETCH(QString, text);
        QCOMPARE(ThreadPipeline::failureLine(badAlloc, className, line), text);
    }

    void memoryLimit_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<bool>("limitOn");
        QTest::newRow("limit on, one worker") << 1 << true;
        QTest::newRow("limit on, eight workers") << 8 << true;
        QTest::newRow("limit off, one worker") << 1 << false;
        QTest::newRow("limit off, eight workers") << 8 << false;
    }
    // With a limit below any working set, each worker stops after its first file and the run
    // ends with END_REASON_APP_MEM; with B_LIMIT_MEM off the same limit is ignored.
    void memoryLimit()
    {
        QFETCH(int, workers);
        QFETCH(bool, limitOn);
        ini()->setInt(IniKey::N_THREAD, workers);
        ini()->setBool(IniKey::B_LIMIT_MEM, limitOn);
        ini()->setInt64(IniKey::APP_MAX_SIZE, 1);
        for (int round = 0; round < 3; ++round) {
            SetData data;
            int files = 0;
            const QStringList targets = makeTargets(16, 0, files);
            TestSearch t(&data, targets, busyEdge(files));
            t.start();
            QVERIFY(t.wait(60000));
            const bool logged = logLines().contains("INFO     Over App Mem, STOP");
            if (limitOn) {
                QVERIFY(!t.bNormalEnd);
                QCOMPARE(t.iEndReason.load(), int(END_REASON_APP_MEM));
                QVERIFY(logged);
                QVERIFY(data.nodeCount(1) <= workers);
            } else {
                QVERIFY(t.bNormalEnd);
                QCOMPARE(t.iEndReason.load(), int(END_REASON_NON));
                QVERIFY(!logged);
                QCOMPARE(data.nodeCount(1), files);
            }
        }
    }

    void progressThrottled_data() { workerRows(); }
    // A hundred progress steps over most of a second give a few signals, never more than one
    // per interval beside the first and the last, and the last ones carry the final values.
    void progressThrottled()
    {
        QFETCH(int, workers);
        ini()->setInt(IniKey::N_THREAD, workers);
        SetData data;
        int files = 0;
        const QStringList targets = makeTargets(40, 0, files);
        Behaviour b;
        b.edgeDelayMs = 8;
        TestSearch t(&data, targets, b);
        QSignalSpy values(&t, &ThreadPipeline::sig_progVal);
        QSignalSpy ranges(&t, &ThreadPipeline::sig_progRange);
        QElapsedTimer clock;
        clock.start();
        t.start();
        QVERIFY(t.wait(60000));
        const int bound = int(clock.elapsed() / ThreadPipeline::PROGRESS_INTERVAL_MS) + 2;
        QVERIFY(!values.isEmpty());
        QVERIFY2(values.size() <= bound, qPrintable(QString("%1 > %2").arg(values.size()).arg(bound)));
        QVERIFY2(ranges.size() <= bound, qPrintable(QString("%1 > %2").arg(ranges.size()).arg(bound)));
        int last = 0;
        for (const QList<QVariant>& v : values) {
            QVERIFY(v.at(0).toInt() > last);
            last = v.at(0).toInt();
        }
        QCOMPARE(last, files);
        QCOMPARE(ranges.last().at(0).toInt(), 0);
        QCOMPARE(ranges.last().at(1).toInt(), files);
    }

    void edgeStageEndsWithItsWorkers_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        // the worker ends 600 ms after its node: an edge stage that only polled for the end
        // would find it at 800 ms
        QTest::newRow("idle when the last worker ends: ends at once") << true << 600 << 600 + THREAD_POLL_MS * 3 / 4;
        QTest::newRow("busy when the last worker ends: ends after its item") << false << 1500 << 2400;
    }
    // The run ends as soon as its work does: no stage waits for work that cannot come.
    void edgeStageEndsWithItsWorkers()
    {
        QFETCH(bool, idle);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        SetData data;
        Behaviour b;
        b.workerAfterMs = idle ? 600 : 0;
        b.edgeDelayMs = idle ? 0 : 1500;
        TestSearch t(&data, {"/t/a#1"}, b);
        QElapsedTimer clock;
        clock.start();
        t.start();
        QVERIFY(t.wait(20000));
        QVERIFY2(clock.elapsed() >= minMs && clock.elapsed() < maxMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(t.receivedPaths(), QStringList{"/t/a/f0.jpg"});
    }

    // Each deal starts at the worker after the one the previous deal of the same kind started
    // with, across runs; single files and folders rotate apart.
    void dealRotationGoesOnAcrossRuns()
    {
        ini()->setInt(IniKey::N_THREAD, 3);
        SetData data;
        QMap<QString, int> first;
        {
            TestSearch t(&data, {"/t/a#1", "/t/x1/s.jpg", "/t/b#1", "/t/x2/s.jpg"}, busyEdge(4));
            t.start();
            QVERIFY(t.wait(30000));
            first = t.dealt();
        }
        TestSearch t(&data, {"/t/x3/s.jpg", "/t/c#1"}, busyEdge(6));
        t.start();
        QVERIFY(t.wait(30000));
        const QMap<QString, int> second = t.dealt();
        QCOMPARE(first.value("/t/b"), (first.value("/t/a") + 1) % 3);
        QCOMPARE(first.value("/t/x2"), (first.value("/t/x1") + 1) % 3);
        QCOMPARE(second.value("/t/c"), (first.value("/t/b") + 1) % 3);
        QCOMPARE(second.value("/t/x3"), (first.value("/t/x2") + 1) % 3);
    }

    void settingsRules_data()
    {
        QTest::addColumn<bool>("bun");
        QTest::addColumn<int>("nThread");
        QTest::addColumn<int>("nodeBuf");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("workers");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("stagePriority");
        QTest::newRow("BUN off: one worker whatever N_THREAD") << false << 4 << 10000 << 2 << 1 << 10000 << 2;
        QTest::newRow("BUN on: N_THREAD workers") << true << 3 << 10000 << 2 << 3 << 3333 << 2;
        QTest::newRow("DirInfo capacity at least 1") << true << 4 << 3 << 2 << 4 << 1 << 2;
        QTest::newRow("N_THREAD 0 runs one worker") << true << 0 << 10 << 2 << 1 << 10 << 2;
        QTest::newRow("N_THREAD held at the maximum") << true << 1000 << 10000 << 2 << 64 << 156 << 2;
        QTest::newRow("priority 9 means 2") << false << 1 << 10 << 9 << 1 << 10 << 2;
        QTest::newRow("priority -1 means 2") << false << 1 << 10 << -1 << 1 << 10 << 2;
        QTest::newRow("idle priority kept") << false << 1 << 10 << 0 << 1 << 10 << 0;
        QTest::newRow("inherit priority kept") << false << 1 << 10 << 7 << 1 << 10 << 7;
    }
    void settingsRules()
    {
        QFETCH(bool, bun);
        QFETCH(int, nThread);
        QFETCH(int, nodeBuf);
        QFETCH(int, priority);
        QFETCH(int, workers);
        QFETCH(int, capacity);
        QFETCH(int, stagePriority);
        ini()->setBool(IniKey::BUN, bun);
        ini()->setInt(IniKey::N_THREAD, nThread);
        ini()->setInt(IniKey::THREAD_BUFSIZE_NODE, nodeBuf);
        ini()->setInt(IniKey::THREAD_PRIORITY, priority);
        QCOMPARE(ThreadPipeline::workerCount(), workers);
        QCOMPARE(ThreadSearch::dirInfoCapacity(ThreadPipeline::workerCount()), capacity);
        QCOMPARE(ThreadPipeline::stagePriority(), stagePriority);
    }

    void commonBase_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("base");
        QTest::newRow("two folders below one") << QStringList{"/a/b/x", "/a/c"} << "/a";
        QTest::newRow("nothing shared but the root") << QStringList{"/a/x", "/b/y"} << "";
        QTest::newRow("whole parts only") << QStringList{"/a/bc", "/a/bd"} << "/a";
        QTest::newRow("case counts") << QStringList{"/a/B/x", "/a/b/x"} << "/a";
        QTest::newRow("a path inside another") << QStringList{"/a/b/c", "/a/b"} << "/a/b";
        QTest::newRow("a single target is the base") << QStringList{"/a/b/x.jpg"} << "/a/b/x.jpg";
        QTest::newRow("a trailing / stays") << QStringList{"/a/b/"} << "/a/b/";
        QTest::newRow("no paths") << QStringList() << "";
    }
    void commonBase()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, base);
        QCOMPARE(_TSearch_TargetList2Target::commonBase(paths), base);
    }
};

QTEST_GUILESS_MAIN(TestThreadSearch)
#include "TestThreadSearch.moc"
