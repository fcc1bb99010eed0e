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
// becomes THREAD_STAT_END, the stage's last act, and the consumers of the queue are woken.
//
// Consumer (ThreadConsumer): takes items while its producers run; ends as soon as every
// producer is at THREAD_STAT_END and no item is left for it, or at once on a stop (within one
// poll of THREAD_POLL_MS). Each item's free slot is given back only when the work on it is
// finished (done()).

#include "engine/ThreadBuf.h"
#include "engine/ThreadPipeline.h"
#include "engine/ThreadStatus.h"

#include <QThread>
#include <QVector>

#include <algorithm>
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
    // Puts the items in their order (ThreadBuf::pushAll); THREAD_STAT_PUT only with markPut.
    // False when the stop came first: the items from `put` on were not put.
    bool putAll(const std::vector<T>& items, bool markPut, size_t& put)
    {
        const bool all = buf->pushAll(items, stop, put);
        if (markPut && put > 0)
            stat->set(THREAD_STAT_PUT);
        return all;
    }
    // Sets THREAD_STAT_PUT without putting, for stages that report work that queues nothing.
    void markPut()
    {
        stat->set(THREAD_STAT_PUT);
        buf->wake();
    }
    // The last act on every way out: the end item when nothing was put (after a stop only
    // into a slot that is free at once), then THREAD_STAT_END, and the consumers woken.
    void finish(const T& endItem)
    {
        if (stat->is(THREAD_STAT_INIT))
            put(endItem);
        stat->set(THREAD_STAT_END);
        buf->wake();
    }

private:
    ThreadBuf<T>* const buf;
    ThreadStatus* const stat;
    const std::atomic<bool>& stop;
};

template <typename T> class ThreadConsumer
{
public:
    ThreadConsumer(ThreadBuf<T>* buf, QVector<const ThreadStatus*> producers, const std::atomic<bool>& stop)
        : buf(buf), producers(std::move(producers)), stop(stop)
    {
    }
    ThreadConsumer(const ThreadConsumer&) = delete;
    ThreadConsumer& operator=(const ThreadConsumer&) = delete;
    ~ThreadConsumer() { flush(); }

    // Gives the free slots of done items back in groups of up to n (at most an eighth of the
    // capacity; 1, the default: each at once). A consumer slower than its producers otherwise
    // wakes a waiting producer for every item it takes, a system call each. The slots held
    // back are given before the consumer waits for an item, when its input ends and when it
    // is destroyed, so a producer never waits on a slot of an item that is done while the
    // consumer waits.
    void setReleaseBatch(int n) { batch = std::max(1, std::min(n, buf->capacity() / 8)); }

    // Waits while every producer is still at THREAD_STAT_INIT and no item is queued; a stop
    // ends the wait.
    void waitStart()
    {
        while (!stop.load()) {
            const quint64 seen = buf->wakeCount();
            if (buf->usedSlots() > 0 || !allAt(THREAD_STAT_INIT))
                return;
            buf->waitChange(seen, THREAD_POLL_MS);
        }
    }

    // Takes the next item (the caller gives its slot back with done()). False when the input
    // has ended (every producer at THREAD_STAT_END, no item left) or the run is stopped.
    bool next(T& item)
    {
        for (;;) {
            if (stop.load())
                return false;
            if (buf->tryAcquireUsed(0)) {
                item = buf->take();
                return true;
            }
            const quint64 seen = buf->wakeCount();
            // the producers' words first: a producer sets THREAD_STAT_END after its last put,
            // so once every word says so, a slot not found now never comes
            const bool ended = allAt(THREAD_STAT_END);
            if (buf->tryAcquireUsed(0)) {
                item = buf->take();
                return true;
            }
            flush();
            if (ended)
                return false;
            buf->waitChange(seen, THREAD_POLL_MS);
        }
    }
    void done()
    {
        if (++held >= batch)
            flush();
    }
    // Gives back the free slots held for done items.
    void flush()
    {
        if (held > 0) {
            buf->releaseFree(held);
            held = 0;
        }
    }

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
    int batch = 1; // free slots given back at once
    int held = 0;  // done items whose free slots are not given back yet
};
