#pragma once

// A fixed set of helper threads that share one job at a time with the thread that hands it
// out: the edge stage of a search gives them the searches of the nodes it filed since its last
// job, and each takes the next index until none is left. The caller works on the job too and
// returns only when every index has run, so the job's data (and whatever it reads) may be
// changed again right after run().
//
// Locking: `mutex` guards job, size, generation, active and quit; the next index is an atomic
// taken outside it. Every wait is timed and looks at quit again.

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ThreadHelpers
{
public:
    // Starts `helpers` threads (none for 0 or less).
    explicit ThreadHelpers(int helpers);
    // Finishes a job still running, then ends and joins the threads.
    ~ThreadHelpers();
    ThreadHelpers(const ThreadHelpers&) = delete;
    ThreadHelpers& operator=(const ThreadHelpers&) = delete;

    int helperCount() const { return int(threads.size()); }
    // Runs fn(0) to fn(n - 1), each once, on the helpers and the calling thread, and returns
    // when every one has returned. fn must not throw. Called from one thread at a time.
    void run(int n, const std::function<void(int)>& fn);
    // The same in two steps: start hands the job (a copy of fn) to the helpers and returns at
    // once (the caller may do other work meanwhile; what fn reads must stay as it is until
    // finish); finish takes part in what is left and returns when every index has run.
    // start finishes a job still running first; finish without a job returns at once.
    void start(int n, const std::function<void(int)>& fn);
    void finish();

private:
    class Helper : public QThread
    {
    public:
        explicit Helper(ThreadHelpers* pool) : pool(pool) {}

    protected:
        void run() override { pool->helperLoop(); }

    private:
        ThreadHelpers* const pool;
    };

    void helperLoop();
    void takeIndices(const std::function<void(int)>& fn, int n);

    QMutex mutex;
    QWaitCondition wake;                           // a new job or quit
    QWaitCondition done;                           // active reached 0
    std::function<void(int)> current;              // the job's own copy of the function
    const std::function<void(int)>* job = nullptr; // &current while a job runs
    int size = 0;
    quint64 generation = 0; // one more for each job
    int active = 0;         // helpers that have not finished the current job
    bool quit = false;
    std::atomic<int> next{0};
    std::vector<std::unique_ptr<Helper>> threads;
};
