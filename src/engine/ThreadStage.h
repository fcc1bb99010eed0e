#pragma once

// The stage threads of a pipeline and the two protocols every stage follows.
//
// A stage is a QThread without a meta-object; its coordinator creates it inside run(),
// starts it, waits for it and deletes it. It holds non-owning pointers to the queues and
// status words it uses and to its coordinator, whose signals it emits, whose progress it
// advances and whose stop flag it obeys.
//
// Producer (ThreadProducer): every put takes a free slot, appends, gives a used slot and sets
// the status word to THREAD_STAT_PUT. On every way out of its loop the stage calls finish():
// when it has put nothing, one end item goes out so that the consumer wakes, then the word
// becomes THREAD_STAT_END, the stage's last act.
//
// Consumer (ThreadConsumer): takes items while its producers run; ends when every producer is
// at THREAD_STAT_END and the queue is empty, or at once on a stop. Each item's free slot is
// given back only when the work on it is finished (done()).

#include "engine/ThreadBuf.h"
#include "engine/ThreadPipeline.h"
#include "engine/ThreadStatus.h"

#include <QThread>
#include <QVector>

#include <atomic>
#include <utility>

class ThreadStage : public QThread
{
public:
    explicit ThreadStage(ThreadPipeline* co) : co(co) {}

protected:
    // The stage's work. An exception that escapes it is reported like a caught failure (with
    // line 0) and ends the run as abnormal.
    virtual void work() = 0;

    bool stopped() const { return co->isStopped(); }
    // guardStep on this stage's coordinator.
    template <typename F> bool guard(int line, const QString& msgAlloc, const QString& msgOther, F&& step)
    {
        return guardStep(co, line, msgAlloc, msgOther, std::forward<F>(step));
    }

    ThreadPipeline* const co;

private:
    void run() final;
};

template <typename T> class ThreadProducer
{
public:
    ThreadProducer(ThreadBuf<T>* buf, ThreadStatus* stat, const std::atomic<bool>& stop)
        : buf(buf), stat(stat), stop(stop)
    {
    }

    // Puts one item, waiting for a free slot while the run goes on. False, nothing put, when
    // the stop came first.
    bool put(const T& item)
    {
        if (!buf->push(item, stop))
            return false;
        stat->set(THREAD_STAT_PUT);
        return true;
    }
    // Sets THREAD_STAT_PUT without putting, for stages that report work that queues nothing.
    void markPut() { stat->set(THREAD_STAT_PUT); }
    // The last act on every way out: the end item when nothing was put (after a stop only
    // into a slot that is free at once), then THREAD_STAT_END.
    void finish(const T& endItem)
    {
        if (stat->is(THREAD_STAT_INIT))
            put(endItem);
        stat->set(THREAD_STAT_END);
    }

private:
    ThreadBuf<T>* const buf;
    ThreadStatus* const stat;
    const std::atomic<bool>& stop;
};

// How a consumer that finds its producers ended and its queue empty while it waits goes on
// waiting (the idle tail): without a counter it ends at once; with one it counts such polls of
// THREAD_POLL_MS and ends on the first one that finds the counter above LIMIT. A search's edge
// stage sets its own counter to 0 before each wait (27 polls); a counter kept across waits and
// runs makes only its first tail long.
struct IdleTail
{
    static constexpr int LIMIT = 25;
    std::atomic<int>* counter = nullptr;
    bool resetEachWait = false;
};

template <typename T> class ThreadConsumer
{
public:
    ThreadConsumer(ThreadBuf<T>* buf, QVector<const ThreadStatus*> producers, const std::atomic<bool>& stop,
                   IdleTail tail = IdleTail())
        : buf(buf), producers(std::move(producers)), stop(stop), tail(tail)
    {
    }

    // Waits while every producer is still at THREAD_STAT_INIT; a stop ends the wait.
    void waitStart()
    {
        while (!stop.load() && allAt(THREAD_STAT_INIT)) {
            if (buf->tryAcquireUsed(THREAD_POLL_MS)) {
                buf->releaseUsed();
                return;
            }
        }
    }

    // Takes the next item (the caller gives its slot back with done()). False when the input
    // has ended or the run is stopped.
    bool next(T& item)
    {
        if (stop.load() || (allAt(THREAD_STAT_END) && buf->isEmpty()))
            return false;
        if (tail.counter && tail.resetEachWait)
            *tail.counter = 0;
        for (;;) {
            if (stop.load())
                return false;
            if (buf->tryAcquireUsed(THREAD_POLL_MS)) {
                item = buf->take();
                return true;
            }
            // the producers' words first: a producer sets THREAD_STAT_END after its last put
            if (allAt(THREAD_STAT_END) && buf->isEmpty()) {
                if (!tail.counter || tail.counter->fetch_add(1) > IdleTail::LIMIT)
                    return false;
            }
        }
    }
    void done() { buf->releaseFree(); }

private:
    bool allAt(int value) const
    {
        for (const ThreadStatus* p : producers) {
            if (!p->is(value))
                return false;
        }
        return true;
    }

    ThreadBuf<T>* const buf;
    const QVector<const ThreadStatus*> producers;
    const std::atomic<bool>& stop;
    const IdleTail tail;
};
