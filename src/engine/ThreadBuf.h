#pragma once

// A bounded FIFO queue between pipeline stages: an item list with its own lock and two
// counting semaphores, the free slots (starting at the capacity) and the used slots
// (starting at 0).
//
// The list operations lock the list for one step each; the semaphores are taken and given by
// the stages around them, never inside. A producer takes a free slot, puts, gives a used
// slot; a consumer takes a used slot, takes the item, works on it and only then gives the
// free slot back, so the capacity bounds the items waiting plus the items being worked on.
//
// Every wait for a slot is a timed try that looks at the pipeline's stop flag again, so a
// stop always frees a stage that waits on a full or an empty queue. A stage that waits for
// an item is woken at once when one arrives or when a producer of the queue ends (wake()),
// so neither an item nor the end of the input waits for the next poll.
//
// Item types in use: QString (target and image paths), QStringList (target lists), DirInfo
// (a folder and its files) and Node* (not owned: the data set owns every node).

#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <deque>
#include <vector>

// How long an idle stage waits before it looks at the stop flag again, in ms.
constexpr int THREAD_POLL_MS = 200;

// A counting semaphore (the operations of QSemaphore that the pipelines use) whose release is
// an atomic add while no thread waits on it. QSemaphore of Qt 5 asks the kernel to wake
// waiters at every release that finds tokens left, waiter or not: a system call for nearly
// every item that a busy queue passes on.
class ThreadSemaphore
{
public:
    explicit ThreadSemaphore(int n = 0) : tokens(std::max(0, n)) {}
    ThreadSemaphore(const ThreadSemaphore&) = delete;
    ThreadSemaphore& operator=(const ThreadSemaphore&) = delete;

    int available() const { return tokens.load(); }
    // Takes n tokens when there are as many, without waiting.
    bool tryAcquire(int n = 1)
    {
        int have = tokens.load();
        while (have >= n) {
            if (tokens.compare_exchange_weak(have, have - n))
                return true;
        }
        return false;
    }
    // Takes n tokens, waiting for them at most ms (a negative ms: as long as it takes).
    bool tryAcquire(int n, int ms)
    {
        if (tryAcquire(n))
            return true;
        if (ms == 0)
            return false;
        const QDeadlineTimer deadline(ms < 0 ? qint64(-1) : qint64(ms));
        QMutexLocker lock(&mutex);
        // counted before the tokens are looked at again: a release either sees this waiter,
        // or came before that look and left its tokens to be found
        waiters.fetch_add(1);
        bool taken = false;
        while (!(taken = tryAcquire(n)) && !deadline.hasExpired())
            released.wait(&mutex, deadline);
        waiters.fetch_sub(1);
        return taken;
    }
    void release(int n = 1)
    {
        tokens.fetch_add(n);
        if (waiters.load() == 0)
            return;
        // a waiter holds the lock from its count until it waits: this wakes it in its wait
        QMutexLocker lock(&mutex);
        released.wakeAll();
    }

private:
    std::atomic<int> tokens;
    std::atomic<int> waiters{0}; // threads in the timed tryAcquire
    QMutex mutex;
    QWaitCondition released;
};

template <typename T> class ThreadBuf
{
public:
    // A capacity below 1 is taken as 1: a queue without slots would stop its pipeline.
    explicit ThreadBuf(int capacity) : cap(std::max(1, capacity)), semFree(cap) {}
    ThreadBuf(const ThreadBuf&) = delete;
    ThreadBuf& operator=(const ThreadBuf&) = delete;

    int capacity() const { return cap; }

    // ---- the item list, one locked step each ----
    void put(const T& item)
    {
        QMutexLocker lock(&mutex);
        items.push_back(item);
    }
    // Removes and returns the first item; the caller holds a used slot, so there is one.
    T take()
    {
        QMutexLocker lock(&mutex);
        T item = std::move(items.front());
        items.pop_front();
        return item;
    }
    // A copy of item i; the item stays.
    T at(int i) const
    {
        QMutexLocker lock(&mutex);
        return items.at(size_t(i));
    }
    int count() const
    {
        QMutexLocker lock(&mutex);
        return int(items.size());
    }
    bool isEmpty() const { return count() == 0; }

    // ---- the slots ----
    // Slots free at this moment (0: a producer would wait).
    int freeSlots() const { return semFree.available(); }
    // Waits for a free slot while stop is not raised; after a stop only a slot that is free at
    // once is taken. False when no slot was taken.
    bool acquireFree(const std::atomic<bool>& stop) { return acquire(semFree, stop); }
    bool tryAcquireFree(int ms) { return semFree.tryAcquire(1, ms); }
    void releaseFree(int n = 1) { semFree.release(n); }
    bool acquireUsed(const std::atomic<bool>& stop) { return acquire(semUsed, stop); }
    bool tryAcquireUsed(int ms) { return semUsed.tryAcquire(1, ms); }
    // Gives n used slots and wakes the stages waiting for one.
    void releaseUsed(int n = 1)
    {
        semUsed.release(n);
        wake();
    }
    // Items put whose used slot no consumer has taken yet.
    int usedSlots() const { return semUsed.available(); }

    // ---- waking the consumers ----
    // Wakes every stage waiting in waitChange(): an item arrived, or a producer's status word
    // changed (its first put without an item, its end). With no stage waiting (the rule while
    // the queue is busy) that is two atomic steps, without the lock.
    void wake()
    {
        wakes.fetch_add(1);
        // a waiter counts itself before it reads wakes: either it sees this wake, or this
        // sees it waiting and wakes it under the lock that it holds until it waits
        if (waiters.load() == 0)
            return;
        QMutexLocker lock(&wakeMutex);
        wakeCond.wakeAll();
    }
    // The number of wakes so far: read it before looking at the queue, then wait with it, so
    // that a wake in between is never missed.
    quint64 wakeCount() const { return wakes.load(); }
    // Waits at most ms for a wake after the one counted in seen.
    void waitChange(quint64 seen, int ms)
    {
        QMutexLocker lock(&wakeMutex);
        waiters.fetch_add(1);
        if (wakes.load() == seen)
            wakeCond.wait(&wakeMutex, ulong(ms));
        waiters.fetch_sub(1);
    }

    // The producer's step: a free slot, the item, a used slot. False, nothing put, when the
    // stop came first.
    bool push(const T& item, const std::atomic<bool>& stop)
    {
        if (!acquireFree(stop))
            return false;
        put(item);
        releaseUsed();
        return true;
    }
    // The same for several items in their order, in as few locked steps as the free slots
    // allow (producers that put item by item wait on each other's lock): a wait for one slot,
    // then as many more as are free at once, those items put in one step and their used
    // slots given. No slot is held while waiting for another, so a small queue never stalls.
    // False when the stop came first: the items from `put` on were not put.
    bool pushAll(const std::vector<T>& batch, const std::atomic<bool>& stop, size_t& put)
    {
        put = 0;
        while (put < batch.size()) {
            if (!acquireFree(stop))
                return false;
            size_t n = 1;
            while (put + n < batch.size() && semFree.tryAcquire())
                ++n;
            {
                QMutexLocker lock(&mutex);
                items.insert(items.end(), batch.begin() + qptrdiff(put), batch.begin() + qptrdiff(put + n));
            }
            put += n;
            releaseUsed(int(n));
        }
        return true;
    }

private:
    template <class Semaphore> static bool acquire(Semaphore& sem, const std::atomic<bool>& stop)
    {
        if (sem.tryAcquire())
            return true;
        while (!stop.load()) {
            if (sem.tryAcquire(1, THREAD_POLL_MS))
                return true;
        }
        return false;
    }

    const int cap;
    mutable QMutex mutex;    // guards items and nothing else
    std::deque<T> items;     // in blocks: no allocation per item, whatever its size
    QSemaphore semFree;      // free slots; no lock, the semaphore is its own
    ThreadSemaphore semUsed; // used slots
    QMutex wakeMutex;        // held by a waiter from its count to its wait
    QWaitCondition wakeCond;
    std::atomic<quint64> wakes{0};
    std::atomic<int> waiters{0}; // stages in waitChange
};
