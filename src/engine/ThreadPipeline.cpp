/*
 * Carries a coordinator through its run: run() executes the subclass's runStages() under
 * guardStep, calls the end hook and sends the last progress. Stages call in from their own threads
 * meanwhile. Progress changes meet under one mutex and pass through emitProgressLocked, which
 * throttles the signals; failures and the memory limit end in endWith, which keeps the first
 * reason and raises the stop flag. startStages and waitStages serve runStages for launching and
 * supervising the threads.
 */
#include "engine/ThreadPipeline.h"

#include "core/AuxImg.h"
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/AuxZip.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "engine/ThreadStage.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {
// Guards runEndHook, which one thread may set while a coordinator's thread reads it.
QMutex runEndHookMutex;
std::function<void()> runEndHook;
} // namespace

void ThreadPipeline::setRunEndHook(std::function<void()> hook)
{
    QMutexLocker lock(&runEndHookMutex);
    runEndHook = std::move(hook);
}

ThreadPipeline::ThreadPipeline() : QThread(nullptr)
{
    // the stages' signals reach the GUI thread queued
    qRegisterMetaType<Edge*>("Edge*");
    qRegisterMetaType<Node*>("Node*");
}

ThreadPipeline::~ThreadPipeline() = default;

void ThreadPipeline::run()
{
    guardStep(this, 0, QStringLiteral("Failed new, pipeline coordinator"),
              QStringLiteral("Failed etc, pipeline coordinator"), [this] { runStages(); });
    // Copied under the lock and called outside it, so a hook that blocks doesn't hold up
    // setRunEndHook or other runs.
    std::function<void()> hook;
    {
        QMutexLocker lock(&runEndHookMutex);
        hook = runEndHook;
    }
    if (hook)
        hook();
    // Comes last but still inside run(), so the final values go out before finished().
    flushProgress();
}

void ThreadPipeline::stepProgress()
{
    QMutexLocker lock(&mutexProg);
    ++iProgVal;
    bValDirty = true;
    emitProgressLocked(false);
}

void ThreadPipeline::raiseProgMax(int n)
{
    QMutexLocker lock(&mutexProg);
    iProgMax += n;
    bMaxDirty = true;
    emitProgressLocked(false);
}

void ThreadPipeline::setProgVal(int value)
{
    QMutexLocker lock(&mutexProg);
    iProgVal = value;
    bValDirty = true;
    emitProgressLocked(false);
}

void ThreadPipeline::setProgMax(int max)
{
    QMutexLocker lock(&mutexProg);
    iProgMax = max;
    bMaxDirty = true;
    emitProgressLocked(false);
}

int ThreadPipeline::progVal() const
{
    QMutexLocker lock(&mutexProg);
    return iProgVal;
}

int ThreadPipeline::progMax() const
{
    QMutexLocker lock(&mutexProg);
    return iProgMax;
}

void ThreadPipeline::flushProgress()
{
    QMutexLocker lock(&mutexProg);
    emitProgressLocked(true);
}

void ThreadPipeline::flushDueProgress()
{
    QMutexLocker lock(&mutexProg);
    emitProgressLocked(false);
}

// The caller holds mutexProg, also during the emits. The mutex is not recursive, so a directly
// connected receiver that called progVal() would deadlock.
void ThreadPipeline::emitProgressLocked(bool force)
{
    if (!bValDirty && !bMaxDirty)
        return;
    // The timer is invalid before the first signal, so that one goes out at once. After a signal
    // at 0 ms, changes at 100 and 200 ms only stay marked, and the first call from 250 ms on sends
    // the latest value.
    if (!force && progTimer.isValid() && progTimer.elapsed() < PROGRESS_INTERVAL_MS)
        return;
    // the range first, so that a receiver never holds a value beyond a stale maximum
    if (bMaxDirty)
        emit sig_progRange(0, iProgMax);
    if (bValDirty)
        emit sig_progVal(iProgVal);
    bValDirty = false;
    bMaxDirty = false;
    progTimer.start();
}

void ThreadPipeline::endWith(int reason)
{
    // The exchange succeeds only while no reason is recorded: after END_REASON_APP_MEM, a later
    // END_REASON_ABNORMAL changes nothing. The stop flag is raised either way.
    int none = END_REASON_NON;
    if (iEndReason.compare_exchange_strong(none, reason))
        bNormalEnd = false;
    bStop = true;
}

bool ThreadPipeline::testMemoryLimit()
{
    if (!IniMng::getBool(IniKey::B_LIMIT_MEM) || !AuxMem::isOverLimit())
        return false;
    AuxLog::info(QStringLiteral("Over App Mem, STOP"));
    AuxLog::info(QStringLiteral("  working set %1 bytes, APP_MAX_SIZE %2 bytes")
                     .arg(Platform::workingSetSize())
                     .arg(IniMng::getInt64(IniKey::APP_MAX_SIZE)));
    endWith(END_REASON_APP_MEM);
    return true;
}

void ThreadPipeline::noteLeftOut(const QString& path, const QString& why, bool logged)
{
    iLeftOut.fetch_add(1, std::memory_order_relaxed);
    if (!logged)
        AuxLog::info(QStringLiteral("Left out, %1: %2").arg(why, path));
}

void ThreadPipeline::noteNoFeature(const QString& path)
{
    QString why;
    const QByteArray bytes = Platform::readRegularFile(path, AuxImg::maxDecodeBytes, &why);
    if (bytes.isEmpty()) {
        if (why == QLatin1String("not a regular file"))
            noteLeftOut(path, why, true); // the reader logged it
        else if (why == QLatin1String("empty"))
            noteLeftOut(path, QStringLiteral("an empty file"));
        else if (why == QLatin1String("too large"))
            noteLeftOut(path, QStringLiteral("too large to decode"));
        else
            noteLeftOut(path, QStringLiteral("cannot be read (%1)").arg(why));
        return;
    }
    // A picture that decodes merely had no feature and is not counted.
    if (AuxImg::decodeImage(path, bytes).isNull())
        noteLeftOut(path, QStringLiteral("does not decode as a whole picture"));
}

void ThreadPipeline::noteNoFeature(const ZipEntryInfo& entry, const QByteArray& contents)
{
    const QString shown = entry.zpath + QLatin1Char('/') + entry.name;
    // Empty contents alone are ambiguous; the size recorded in the entry tells an empty file from
    // a failed read.
    if (contents.isEmpty() && entry.size == 0)
        noteLeftOut(shown, QStringLiteral("an empty file"));
    else if (contents.isEmpty())
        noteLeftOut(shown, QStringLiteral("cannot be read from its archive"));
    else if (AuxImg::decodeImage(entry.name, contents).isNull())
        noteLeftOut(shown, QStringLiteral("does not decode as a whole picture"));
}

// Callable from any stage thread; endWith raises the stop flag, so the other stages end too.
void ThreadPipeline::reportFailure(bool badAlloc, const QString& message, const QString& cause, int line)
{
    AuxLog::error(message);
    if (!cause.isEmpty())
        AuxLog::error(QStringLiteral("  cause: ") + cause);
    // one write, so that lines of two failing stages never mix
    const QByteArray text = failureLine(badAlloc, QString::fromLatin1(metaObject()->className()), line).toLocal8Bit();
    std::fputs(text.constData(), stderr);
    std::fflush(stderr);
    endWith(END_REASON_ABNORMAL);
}

QString ThreadPipeline::failureLine(bool badAlloc, const QString& className, int line)
{
    return QLatin1String(badAlloc ? "ERR: BAD ALLOC " : "ERR: ") + QLatin1String("src\\") + className +
           QLatin1String(" L:") + QString::number(line) + QLatin1Char('\n');
}

int ThreadPipeline::workerCount()
{
    if (!IniMng::getBool(IniKey::BUN))
        return 1;
    // A setting of 0 gives 1 worker, and 100 gives 64.
    return std::clamp(IniMng::getInt(IniKey::N_THREAD), 1, MAX_WORKERS);
}

int ThreadPipeline::queueCapacity(IniKey key)
{
    return std::max(1, IniMng::getInt(key));
}

int ThreadPipeline::stagePriority()
{
    const int p = IniMng::getInt(IniKey::THREAD_PRIORITY);
    // A setting outside the range, such as 9 or -1, falls back to 2.
    return p >= 0 && p <= 7 ? p : 2;
}

bool ThreadPipeline::startStages(const QList<ThreadStage*>& stages)
{
    for (ThreadStage* s : stages)
        s->start(QThread::InheritPriority);
    const int p = stagePriority();
    bool started = true;
    for (ThreadStage* s : stages) {
        // A short stage may already have finished by now, so only one that neither runs nor has
        // finished counts as not started.
        if (!s->isRunning() && !s->isFinished())
            started = false; // the thread could not be created
        else if (p != QThread::InheritPriority && s->isRunning())
            s->setPriority(QThread::Priority(p));
    }
    if (!started) {
        // its consumers would wait for it for ever
        AuxLog::error(QStringLiteral("Failed to start a stage thread of ") + QLatin1String(metaObject()->className()));
        endWith(END_REASON_ABNORMAL);
    }
    return started;
}

void ThreadPipeline::waitStages(const QList<ThreadStage*>& stages)
{
    for (ThreadStage* s : stages) {
        // A timed wait returns false after each interval, which gives this thread a chance to send
        // a change that the throttle held back and no later change would push out.
        while (!s->wait(PROGRESS_INTERVAL_MS))
            flushDueProgress();
    }
}
