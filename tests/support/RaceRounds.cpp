/*
 * Drives threads through rounds with two atomic counters: the caller publishes a round number in
 * one, and the threads report back through the other. Setup and check run on the calling thread
 * while the actions are idle, so they need no lock.
 */
#include "support/RaceRounds.h"

#include <atomic>
#include <thread>

namespace TestSupport {

QString raceRounds(int rounds, const RoundAction& setup, const std::vector<RoundAction>& actions,
                   const RoundCheck& check)
{
    const int n = int(actions.size());
    std::atomic<int> start{-1}; // the round the actions may run; rounds means stop
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < n; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0;; ++round) {
                // spin rather than sleep: the actions must start together
                while (start.load() < round)
                    std::this_thread::yield();
                // Also reached after an early stop: threads waiting for round 4 see start jump to
                // rounds and leave.
                if (start.load() >= rounds)
                    return;
                actions[size_t(t)](round);
                ++done;
            }
        });
    }
    QString fault;
    int round = 0;
    for (; round < rounds && fault.isEmpty(); ++round) {
        if (setup)
            setup(round);
        // Reset before the release, or the count of a quick action could be wiped out and the wait
        // below would never end.
        done = 0;
        start = round;
        while (done.load() < n)
            std::this_thread::yield();
        fault = check(round);
    }
    start = rounds;
    for (std::thread& t : threads)
        t.join();
    // The loop has already stepped on when it sees the fault, hence round - 1.
    return fault.isEmpty() ? fault : QStringLiteral("round %1: %2").arg(round - 1).arg(fault);
}

void runWorkers(int workers, const std::function<void(int worker)>& body)
{
    // the bodies start together, once every thread is up
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            ++ready;
            while (ready.load() < workers)
                std::this_thread::yield();
            body(w);
        });
    }
    for (std::thread& t : threads)
        t.join();
}

} // namespace TestSupport
