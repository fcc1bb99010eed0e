// The bounded queue, the status word and the producer and consumer protocols, between real
// threads.
#include "engine/ThreadBuf.h"
#include "engine/ThreadStage.h"
#include "engine/ThreadStatus.h"

#include "core/Platform.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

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

    void idleTail_data()
    {
        QTest::addColumn<bool>("withCounter");
        QTest::addColumn<int>("counterBefore");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<int>("counterAfter");
        QTest::newRow("no tail: ends at the first empty poll") << false << 0 << 0 << THREAD_POLL_MS + 300 << 0;
        QTest::newRow("fresh counter: 27 polls") << true << 0 << 25 * THREAD_POLL_MS << 30 * THREAD_POLL_MS << 27;
        QTest::newRow("counter kept above the limit: one poll")
            << true << IdleTail::LIMIT + 2 << 0 << THREAD_POLL_MS + 300 << IdleTail::LIMIT + 3;
    }
    // A consumer that is waiting when its producer ends: how long it goes on polling, measured
    // from the producer's end.
    void idleTail()
    {
        QFETCH(bool, withCounter);
        QFETCH(int, counterBefore);
        QFETCH(int, minMs);
        QFETCH(int, maxMs);
        QFETCH(int, counterAfter);
        ThreadBuf<QString> buf(4);
        std::atomic<bool> stop{false};
        ThreadStatus word;
        std::atomic<int> counter{counterBefore};
        IdleTail tail;
        if (withCounter)
            tail.counter = &counter;
        QElapsedTimer sinceEnd;
        int items = 0;
        auto consumer = runInThread([&] {
            ThreadConsumer<QString> in(&buf, {&word}, stop, tail);
            QString item;
            while (in.next(item)) {
                ++items;
                in.done();
            }
        });
        ThreadProducer<QString> out(&buf, &word, stop);
        QVERIFY(out.put("only"));
        Platform::sleepMs(300); // the consumer has taken the item and waits
        sinceEnd.start();
        out.finish(QString());
        QVERIFY(consumer->wait(20000));
        const qint64 ms = sinceEnd.elapsed();
        QVERIFY2(ms >= minMs && ms < maxMs, qPrintable(QString::number(ms)));
        QCOMPARE(items, 1);
        QCOMPARE(counter.load(), counterAfter);
    }
};

QTEST_GUILESS_MAIN(TestThreadBlocks)
#include "TestThreadBlocks.moc"
