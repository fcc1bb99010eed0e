/*
 * Starts a pipeline, keeps the caller's event loop running for a moment, then times the stop
 * request and the wait together.
 */
#include "support/StopRun.h"

#include "engine/ThreadPipeline.h"

#include <QElapsedTimer>
#include <QtTest>

TestSupport::StopOutcome TestSupport::stopSoonAfterStart(ThreadPipeline& t, int startMs, int waitMs)
{
    StopOutcome out;
    t.start();
    QTest::qWait(startMs);
    out.wasRunning = t.isRunning();
    QElapsedTimer clock;
    clock.start();
    t.slotStop();
    out.ended = t.wait(waitMs);
    out.ms = clock.elapsed();
    return out;
}
