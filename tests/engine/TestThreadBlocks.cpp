// The bounded queue, the status word and the producer and consumer protocols, between real
// threads.
#include "engine/ThreadBuf.h"
#include "engine/ThreadHelpers.h"
#include "engine/ThreadSearch.h"
#include "engine/ThreadStage.h"
#include "engine/ThreadStatus.h"

#include "core/IniMng.h"
#include "core/Platform.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// A coordinator without stages, for its end-reason rules.
class BarePipeline : public ThreadPipeline
{
protected:
    void runStages() override {}
};

// Runs f in a thread of its own; the caller waits for it.
std::unique_ptr<QThread> runInThread(std::function<void()> f)
{
    std::unique_ptr<QThread> t(QThread::create(std::move(f)));
    t->start();
    return t;
}

} // namespace

class TestThreadBlocks : public QObject
{
    Q_OBJECT
private slots:
    void queueKeepsOrderAndBound_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::newRow("one slot") << 1;
        QTest::newRow("three slots") << 3;
        QTest::newRow("more slots than a burst") << 64;
    }
    // Items arrive whole and in order, the consumer ends after the last one, and the producer
    // never runs ahead of the consumer by more than the capacity (an item being worked on
    // still holds its slot).
    void queueKeepsOrderAndBound()
    {
        QFETCH(int, capacity);
        const int total = 3000;
        for (int round = 0; round < 3; ++round) {
            ThreadBuf<QStringList> buf(capacity);
            ThreadStatus word;
            std::atomic<bool> stop{false};
            QList<int> got;
            int worst = 0;
            auto producer = runInThread([&] {
                ThreadProducer<QStringList> out(&buf, &word, stop);
                for (int i = 0; i < total; ++i)
                    out.put({QString::number(i), QStringLiteral("x")});
                out.finish(QStringList());
            });
            auto consumer = runInThread([&] {
                ThreadConsumer<QStringList> in(&buf, {&word}, stop);
                in.waitStart();
                QStringList item;
                while (in.next(item)) {
                    worst = std::max(worst, buf.count() + 1);
                    if (item.size() == 2)
                        got.append(item.first().toInt());
                    in.done();
                }
            });
            QVERIFY(producer->wait(20000));
            QVERIFY(consumer->wait(20000));
            QCOMPARE(got.size(), total);
            for (int i = 0; i < total; ++i)
                QCOMPARE(got.at(i), i);
            QVERIFY2(worst <= capacity, qPrintable(QString::number(worst)));
            QCOMPARE(word.value(), int(THREAD_STAT_END));
            QVERIFY(buf.isEmpty());
            QCOMPARE(buf.freeSlots(), capacity);
        }
    }

    void producerFinish_data()
    {
        QTest::addColumn<int>("puts");
        QTest::addColumn<bool>("queueTakenByOther");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<QStringList>("queued");
        QTest::newRow("nothing put: one end item") << 0 << false << false << QStringList{""};
        QTest::newRow("items put: no end item") << 2 << false << false << QStringList{"0", "1"};
        QTest::newRow("nothing put, stopped: end item into a free slot") << 0 << false << true << QStringList{""};
        QTest::newRow("nothing put, stopped, queue full of another's items")
            << 0 << true << true << QStringList{"other"};
    }
    // The end item goes out only when the producer put nothing, and a full queue after a stop
    // never holds the producer back from its last act.
    void producerFinish()
    {
        QFETCH(int, puts);
        QFETCH(bool, queueTakenByOther);
        QFETCH(bool, stopped);
        QFETCH(QStringList, queued);
        ThreadBuf<QString> buf(queueTakenByOther ? 1 : 4);
        std::atomic<bool> stop{false};
        ThreadStatus mine;
        ThreadStatus other;
        if (queueTakenByOther)
            ThreadProducer<QString>(&buf, &other, stop).put("other");
        ThreadProducer<QString> out(&buf, &mine, stop);
        for (int i = 0; i < puts; ++i)
            QVERIFY(out.put(QString::number(i)));
        stop = stopped;
        QElapsedTimer clock;
        clock.start();
        out.finish(QString());
        QVERIFY(clock.elapsed() < 100);
        QCOMPARE(mine.value(), int(THREAD_STAT_END));
        QStringList got;
        while (!buf.isEmpty())
            got.append(buf.take());
        QCOMPARE(got, queued);
    }

    void stopFreesWaitingStage_data()
    {
        QTest::addColumn<bool>("producerSide");
        QTest::newRow("producer on a full queue") << true;
        QTest::newRow("consumer on an empty queue") << false;
    }
    // A stage waiting for a slot gives up within one poll of the stop, whether the queue is
    // full (producer) or empty with its producer still running (consumer).
    void stopFreesWaitingStage()
    {
        QFETCH(bool, producerSide);
        ThreadBuf<QString> buf(1);
        std::atomic<bool> stop{false};
        ThreadStatus word;
        ThreadProducer<QString> out(&buf, &word, stop);
        if (producerSide)
            QVERIFY(out.put("fills the queue"));
        std::atomic<bool> result{true};
        std::atomic<bool> returned{false};
        auto stage = runInThread([&] {
            if (producerSide) {
                result = out.put("waits");
            } else {
                ThreadConsumer<QString> in(&buf, {&word}, stop);
                QString item;
                result = in.next(item);
            }
            returned = true;
        });
        Platform::sleepMs(300);
        QVERIFY(!returned);
        QElapsedTimer clock;
        clock.start();
        stop = true;
        QVERIFY(stage->wait(5000));
        QVERIFY2(clock.elapsed() < THREAD_POLL_MS + 150, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!result);
    }

    void batchedRelease_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("batch"); // what the consumer gives back at once
        QTest::newRow("each slot at once") << 1 << 1;
        QTest::newRow("two at a time") << 2 << 2;
        QTest::newRow("at most an eighth of the capacity") << 64 << 2;
    }
    // A consumer that gives its free slots back in groups holds no more than its group, and
    // gives every one back when its input ends.
    void batchedRelease()
    {
        QFETCH(int, asked);
        QFETCH(int, batch);
        ThreadBuf<int> buf(16);
        std::atomic<bool> stop{false};
        ThreadStatus word;
        ThreadProducer<int> out(&buf, &word, stop);
        for (int i = 0; i < 15; ++i) // one slot stays free
            QVERIFY(out.put(i));
        out.finish(-1); // its last put was an item: no end item
        ThreadConsumer<int> in(&buf, {&word}, stop);
        in.setReleaseBatch(asked);
        int item = 0;
        for (int i = 0; i < 15; ++i) {
            QVERIFY(in.next(item));
            QCOMPARE(item, i);
            in.done();
            QCOMPARE(buf.freeSlots(), 1 + (i + 1) / batch * batch);
        }
        QVERIFY(!in.next(item)); // the input ended: the slots held are given back
        QCOMPARE(buf.freeSlots(), 16);
    }

    void consumerEndsWithItsInput_data()
    {
        QTest::addColumn<int>("producers");
        QTest::addColumn<bool>("putFirst");
        QTest::newRow("one producer, after its item") << 1 << true;
        QTest::newRow("one producer that put nothing") << 1 << false;
        QTest::newRow("three producers, the last one ends") << 3 << true;
    }
    // A consumer that waits on an empty queue when its last producer ends ends at once, not
    // at its next poll: measured from the end, the median of five rounds lies well below a
    // poll (a consumer that found the end only by polling would take most of one).
    void consumerEndsWithItsInput()
    {
        QFETCH(int, producers);
        QFETCH(bool, putFirst);
        QList<qint64> times;
        for (int round = 0; round < 5; ++round) {
            ThreadBuf<QString> buf(4);
            std::atomic<bool> stop{false};
            std::vector<std::unique_ptr<ThreadStatus>> words;
            QVector<const ThreadStatus*> in;
            for (int i = 0; i < producers; ++i) {
                words.emplace_back(new ThreadStatus);
                in.append(words.back().get());
            }
            std::atomic<int> items{0};
            std::atomic<bool> ended{false};
            auto consumer = runInThread([&] {
                ThreadConsumer<QString> c(&buf, in, stop);
                c.waitStart();
                QString item;
                while (c.next(item)) {
                    ++items;
                    c.done();
                }
                ended = true;
            });
            std::vector<std::unique_ptr<ThreadProducer<QString>>> outs;
            for (int i = 0; i < producers; ++i)
                outs.emplace_back(new ThreadProducer<QString>(&buf, words[size_t(i)].get(), stop));
            if (putFirst) {
                for (auto& o : outs)
                    QVERIFY(o->put("item"));
            }
            for (int i = 0; i + 1 < producers; ++i)
                outs[size_t(i)]->finish(QString());
            // the consumer has taken what there is and waits again
            QTRY_COMPARE_WITH_TIMEOUT(buf.usedSlots(), 0, 5000);
            Platform::sleepMs(30);
            QVERIFY(!ended);
            QElapsedTimer sinceEnd;
            sinceEnd.start();
            outs.back()->finish(QString());
            QVERIFY(consumer->wait(5000));
            times.append(sinceEnd.elapsed());
            QCOMPARE(items.load(), putFirst ? producers : 1);
            QCOMPARE(buf.freeSlots(), 4);
        }
        std::sort(times.begin(), times.end());
        QVERIFY2(times.at(2) < THREAD_POLL_MS / 2, qPrintable(QString::number(times.at(2))));
    }

    // A consumer waiting for its first item starts when a producer reports work without an
    // item (markPut), without waiting for a poll.
    void markPutWakesWaitingStart()
    {
        QList<qint64> times;
        for (int round = 0; round < 5; ++round) {
            ThreadBuf<QString> buf(2);
            std::atomic<bool> stop{false};
            ThreadStatus word;
            std::atomic<bool> started{false};
            auto consumer = runInThread([&] {
                ThreadConsumer<QString> c(&buf, {&word}, stop);
                c.waitStart();
                started = true;
            });
            Platform::sleepMs(30);
            QVERIFY(!started);
            QElapsedTimer clock;
            clock.start();
            ThreadProducer<QString>(&buf, &word, stop).markPut();
            QVERIFY(consumer->wait(5000));
            times.append(clock.elapsed());
        }
        std::sort(times.begin(), times.end());
        QVERIFY2(times.at(2) < THREAD_POLL_MS / 2, qPrintable(QString::number(times.at(2))));
    }

    // Each item put wakes the consumer that waits for it, however the put falls against the
    // consumer's way into its wait: no item waits for a poll.
    void putWakesWaitingConsumer()
    {
        ThreadBuf<int> buf(4);
        std::atomic<bool> stop{false};
        ThreadStatus word;
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> putAt{0};
        std::atomic<qint64> worst{0};
        std::atomic<int> taken{0};
        auto consumer = runInThread([&] {
            ThreadConsumer<int> c(&buf, {&word}, stop);
            c.waitStart();
            int item = 0;
            while (c.next(item)) {
                if (item >= 0)
                    worst = std::max(worst.load(), clock.nsecsElapsed() - putAt.load());
                ++taken;
                c.done();
            }
        });
        ThreadProducer<int> out(&buf, &word, stop);
        const int total = 400;
        for (int i = 0; i < total; ++i) {
            QElapsedTimer spin;
            spin.start();
            while (taken.load() < i && spin.elapsed() < 5000)
                QThread::yieldCurrentThread();
            // from no pause to long enough for the consumer to be asleep
            const qint64 pause = (i % 20) * 2500;
            spin.restart();
            while (spin.nsecsElapsed() < pause) {
            }
            putAt = clock.nsecsElapsed();
            QVERIFY(out.put(i));
        }
        out.finish(-1);
        QVERIFY(consumer->wait(10000));
        QCOMPARE(taken.load(), total);
        QVERIFY2(worst.load() < qint64(THREAD_POLL_MS / 2) * 1000000, qPrintable(QString::number(worst.load())));
    }

    // A group of items put at once goes through a queue smaller than the group, in order;
    // with nobody taking, a stop ends the put and tells how many went in.
    void groupThroughSmallQueue()
    {
        ThreadBuf<int> buf(3);
        std::atomic<bool> stop{false};
        std::vector<int> group(20);
        for (int i = 0; i < 20; ++i)
            group[size_t(i)] = i;
        QList<int> got;
        auto consumer = runInThread([&] {
            while (got.size() < 20 && !stop.load()) {
                if (!buf.tryAcquireUsed(50))
                    continue;
                got.append(buf.take());
                buf.releaseFree();
                QThread::usleep(200);
            }
        });
        size_t put = 0;
        QVERIFY(buf.pushAll(group, stop, put));
        QCOMPARE(put, size_t(20));
        QVERIFY(consumer->wait(10000));
        QCOMPARE(got.size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(got.at(i), i);

        ThreadBuf<int> full(2);
        auto stopper = runInThread([&] {
            QThread::msleep(50);
            stop = true;
        });
        QVERIFY(!full.pushAll(group, stop, put));
        QCOMPARE(put, size_t(2));
        QCOMPARE(full.count(), 2);
        QVERIFY(stopper->wait(10000));
    }

    // The queues' counting semaphore: a try takes only what is there; a waiter wakes as soon
    // as the release that completes its tokens comes (not at its time-out), and gives up at
    // its time-out; under many takers and givers no token is lost or made.
    void semaphoreTakesWakesAndKeepsCount_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("perRelease");
        QTest::newRow("one token") << 1 << 1;
        QTest::newRow("three tokens, released one by one") << 3 << 1;
        QTest::newRow("three tokens, released at once") << 3 << 3;
    }
    void semaphoreTakesWakesAndKeepsCount()
    {
        QFETCH(int, asked);
        QFETCH(int, perRelease);
        ThreadSemaphore sem(asked - 1);
        QVERIFY(!sem.tryAcquire(asked));
        QVERIFY(!sem.tryAcquire(asked, 0));
        QCOMPARE(sem.available(), asked - 1);
        QVERIFY(sem.tryAcquire(asked - 1));
        QCOMPARE(sem.available(), 0);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(!sem.tryAcquire(1, 60));
        QVERIFY(clock.elapsed() >= 55);

        std::atomic<qint64> tookAt{-1};
        auto waiter = runInThread([&] {
            if (sem.tryAcquire(asked, 10000))
                tookAt = clock.nsecsElapsed();
        });
        qint64 lastRelease = 0;
        for (int given = 0; given < asked; given += perRelease) {
            QThread::msleep(30); // the waiter is asleep by now
            QCOMPARE(tookAt.load(), qint64(-1));
            lastRelease = clock.nsecsElapsed();
            sem.release(perRelease);
        }
        QVERIFY(waiter->wait(10000));
        QVERIFY(tookAt.load() >= lastRelease);
        QVERIFY2(tookAt.load() - lastRelease < qint64(THREAD_POLL_MS / 2) * 1000000,
                 qPrintable(QString::number(tookAt.load() - lastRelease)));
        QCOMPARE(sem.available(), 0);

        // eight takers of 500 tokens each against four givers of 1,000
        std::vector<std::unique_ptr<QThread>> threads;
        std::atomic<int> taken{0};
        for (int t = 0; t < 8; ++t) {
            threads.push_back(runInThread([&] {
                for (int i = 0; i < 500; ++i) {
                    if (sem.tryAcquire(1, 10000))
                        ++taken;
                }
            }));
        }
        for (int t = 0; t < 4; ++t) {
            threads.push_back(runInThread([&] {
                for (int i = 0; i < 1000; ++i)
                    sem.release();
            }));
        }
        for (auto& t : threads)
            QVERIFY(t->wait(20000));
        QCOMPARE(taken.load(), 4000);
        QCOMPARE(sem.available(), 0);
    }

    // The workers' gate: passed at once while open; while closed a worker waits until it
    // opens, or until a stop, seen within a poll.
    void workerGateHoldsUntilOpenOrStop_data()
    {
        QTest::addColumn<bool>("byStop");
        QTest::newRow("opened") << false;
        QTest::newRow("stopped") << true;
    }
    void workerGateHoldsUntilOpenOrStop()
    {
        QFETCH(bool, byStop);
        WorkerGate gate;
        std::atomic<bool> stop{false};
        QElapsedTimer clock;
        clock.start();
        gate.pass(stop);
        QVERIFY(clock.elapsed() < 50);
        gate.close();
        std::atomic<bool> passed{false};
        auto worker = runInThread([&] {
            gate.pass(stop);
            passed = true;
        });
        Platform::sleepMs(THREAD_POLL_MS + 50); // past a poll: a closed gate holds on
        QVERIFY(!passed);
        clock.restart();
        if (byStop)
            stop = true;
        else
            gate.open();
        QVERIFY(worker->wait(5000));
        QVERIFY2(clock.elapsed() < (byStop ? THREAD_POLL_MS + 150 : 100), qPrintable(QString::number(clock.elapsed())));
    }

    void firstEndReasonIsKept_data()
    {
        QTest::addColumn<bool>("memoryFirst");
        QTest::addColumn<int>("reason");
        QTest::newRow("memory limit, then a caught failure") << true << int(END_REASON_APP_MEM);
        QTest::newRow("caught failure, then the memory limit") << false << int(END_REASON_ABNORMAL);
    }
    // Whatever comes second, the reason of a run is the first one recorded, from any stage.
    void firstEndReasonIsKept()
    {
        QFETCH(bool, memoryFirst);
        QFETCH(int, reason);
        IniMng::release();
        IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, true);
        IniMng::instance()->setInt64(IniKey::APP_MAX_SIZE, 1);
        BarePipeline co;
        std::atomic<bool> limitSeen{false};
        auto memory = [&] { limitSeen = co.testMemoryLimit(); };
        auto failure = [&] { co.reportFailure(true, "Failed new, a stage", "test", __LINE__); };
        // each from a stage thread of its own, one after the other
        QVERIFY(runInThread(memoryFirst ? std::function<void()>(memory) : failure)->wait(5000));
        QVERIFY(runInThread(memoryFirst ? std::function<void()>(failure) : memory)->wait(5000));
        QVERIFY(limitSeen);
        QCOMPARE(int(co.iEndReason), reason);
        QVERIFY(!co.bNormalEnd);
        QVERIFY(co.isStopped());
        IniMng::release();
    }

    // A job handed to the helpers runs while the caller does something else, and finish
    // returns when every index has run once. A start while a job runs finishes that job
    // first; finish without a job returns at once; helpers ended with a job running leave
    // none of it undone.
    void helpersJobInTwoSteps()
    {
        constexpr int N = 2000;
        struct Job
        {
            std::vector<std::atomic<int>> ran = std::vector<std::atomic<int>>(N);
            QMutex mutex;
            QSet<Qt::HANDLE> threads;
            std::function<void(int)> fn = [this](int i) {
                if (i % 50 == 0)
                    QThread::usleep(200);
                ++ran[size_t(i)];
                QMutexLocker lock(&mutex);
                threads.insert(QThread::currentThreadId());
            };
            int count()
            {
                return int(std::count_if(ran.begin(), ran.end(), [](const std::atomic<int>& r) { return r > 0; }));
            }
            bool eachOnce() const
            {
                return std::all_of(ran.begin(), ran.end(), [](const std::atomic<int>& r) { return r == 1; });
            }
        };
        Job first, second, third, last;
        {
            ThreadHelpers helpers(3);
            helpers.finish();
            helpers.start(N, [&first](int i) { first.fn(i); }); // a temporary: the job keeps its copy
            QElapsedTimer clock;
            clock.start();
            while (first.count() == 0 && clock.elapsed() < 5000)
                QThread::msleep(1);
            QVERIFY(first.count() > 0); // begun without the caller
            helpers.finish();
            QVERIFY(first.eachOnce());
            QVERIFY(!first.threads.contains(QThread::currentThreadId()) || first.threads.size() > 1);

            helpers.start(N, second.fn);
            helpers.start(N, third.fn);
            QVERIFY(second.eachOnce());
            helpers.finish();
            QVERIFY(third.eachOnce());
            helpers.start(N, last.fn);
        }
        QVERIFY(last.eachOnce());
    }
};

QTEST_GUILESS_MAIN(TestThreadBlocks)
#include "TestThreadBlocks.moc"
