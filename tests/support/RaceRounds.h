#pragma once

// Runs actions against each other, round after round, so that a missing lock shows: every
// round releases all actions at the same moment, each on a thread of its own, and the check
// runs once they have all finished. The threads live for the whole run, so a round costs no
// thread start and the actions meet within microseconds.

#include <QString>

#include <functional>
#include <vector>

namespace TestSupport {

using RoundAction = std::function<void(int round)>;
// Empty when the round left things as they must be, else what is wrong.
using RoundCheck = std::function<QString(int round)>;

// Runs setup, then all actions at once, then check, for each round; stops at the first
// round whose check answers a fault and gives it with the round's number. Empty when every
// round passed.
QString raceRounds(int rounds, const RoundAction& setup, const std::vector<RoundAction>& actions,
                   const RoundCheck& check);

// Runs body(worker) on the given number of threads, all released at the same moment once
// every thread is up, and waits for all of them.
void runWorkers(int workers, const std::function<void(int worker)>& body);

} // namespace TestSupport
