#include "engine/ThreadHelpers.h"

#include <QMutexLocker>

namespace {

// How long a helper or the caller waits before it looks at its condition again, in ms.
constexpr unsigned long HELPER_WAIT_MS = 200;

} // namespace

ThreadHelpers::ThreadHelpers(int helpers)
{
    for (int i = 0; i < helpers; ++i) {
        threads.emplace_back(new Helper(this));
        threads.back()->start();
    }
}

ThreadHelpers::~ThreadHelpers()
{
    finish();
    {
        QMutexLocker lock(&mutex);
        quit = true;
    }
    wake.wakeAll();
    for (const auto& t : threads)
        t->wait();
}

void ThreadHelpers::takeIndices(const std::function<void(int)>& fn, int n)
{
    for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1))
        fn(i);
}

void ThreadHelpers::run(int n, const std::function<void(int)>& fn)
{
    if (threads.empty() || n == 1) {
        for (int i = 0; i < n; ++i)
            fn(i);
        return;
    }
    start(n, fn);
    finish();
}

void ThreadHelpers::start(int n, const std::function<void(int)>& fn)
{
    finish();
    if (n <= 0)
        return;
    if (threads.empty()) {
        for (int i = 0; i < n; ++i)
            fn(i);
        return;
    }
    {
        QMutexLocker lock(&mutex);
        current = fn; // the caller's function may be a temporary
        job = &current;
        size = n;
        next = 0;
        active = int(threads.size());
        ++generation;
    }
    wake.wakeAll();
}

void ThreadHelpers::finish()
{
    const std::function<void(int)>* fn = nullptr;
    int n = 0;
    {
        QMutexLocker lock(&mutex);
        fn = job;
        n = size;
    }
    if (!fn)
        return;
    takeIndices(*fn, n);
    // every helper takes part in every job (one that wakes late finds nothing left), so the
    // job and its data are free once the last one has checked in
    QMutexLocker lock(&mutex);
    while (active > 0)
        done.wait(&mutex, HELPER_WAIT_MS);
    job = nullptr;
    current = nullptr;
}

void ThreadHelpers::helperLoop()
{
    quint64 seen = 0;
    for (;;) {
        const std::function<void(int)>* fn = nullptr;
        int n = 0;
        {
            QMutexLocker lock(&mutex);
            while (!quit && generation == seen)
                wake.wait(&mutex, HELPER_WAIT_MS);
            if (quit)
                return;
            seen = generation;
            fn = job;
            n = size;
        }
        takeIndices(*fn, n);
        QMutexLocker lock(&mutex);
        if (--active == 0)
            done.wakeAll();
    }
}
