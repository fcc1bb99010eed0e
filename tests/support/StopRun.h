#pragma once

// Stopping a pipeline while it is busy, as a user's stop does: the pipeline is started, given a
// moment to fill its queues, stopped, and timed until it has ended.

#include <QtGlobal>

class ThreadPipeline;

namespace TestSupport {

struct StopOutcome
{
    bool wasRunning = false; // still running when the stop came (else it ended before)
    bool ended = false;      // ended within the wait
    qint64 ms = -1;          // from the stop to the end
};

// Starts the pipeline, waits startMs, stops it and waits at most waitMs for its end.
StopOutcome stopSoonAfterStart(ThreadPipeline& t, int startMs = 50, int waitMs = 1000);

} // namespace TestSupport
