#pragma once

// The status word of a producing stage: what its consumers and its coordinator know of it.
// Only the stage that owns the word writes it; anyone may read it.
//
//   THREAD_STAT_INIT  nothing put yet
//   THREAD_STAT_PUT   at least one item put (rewritten after every put)
//   THREAD_STAT_END   the stage's loop has ended, normally or after a stop; its last act
//
// The word never goes back to an earlier value. The word of a search's target list, which no
// stage fills, is made with 0 and keeps it.

#include <QMutex>

enum ThreadStat
{
    THREAD_STAT_INIT = 1,
    THREAD_STAT_PUT = 2,
    THREAD_STAT_END = 3
};

class ThreadStatus
{
public:
    explicit ThreadStatus(int value = THREAD_STAT_INIT) : stat(value) {}
    ThreadStatus(const ThreadStatus&) = delete;
    ThreadStatus& operator=(const ThreadStatus&) = delete;

    void set(int value)
    {
        QMutexLocker lock(&mutex);
        stat = value;
    }
    int value() const
    {
        QMutexLocker lock(&mutex);
        return stat;
    }
    bool is(int value) const { return this->value() == value; }

private:
    mutable QMutex mutex; // guards stat
    int stat;
};
