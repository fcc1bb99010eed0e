#pragma once

// The base of every pipeline coordinator (searches, re-nodes, re-edges): a QThread whose
// run() builds queues, status words and stage threads, starts them, waits for them and frees
// them. It owns what the stages share: the stop flag, the progress, the end reason, the
// failure report and the memory-limit test, and it carries the signals the stages emit.
//
// Life of a coordinator: the owner (a result frame) constructs it in the GUI thread, connects
// its signals, calls start(), may call slotStop() at any time, and on finished() reads
// bNormalEnd and iEndReason and deletes it. A coordinator runs once.
//
// Stop: bStop belongs to this object. It is false from construction and never cleared, so a
// stop requested before the run starts ends the run at once, and two pipelines of one class
// never stop each other.
//
// Progress: iProgVal and iProgMax change under mutexProg. Their signals are sent at most every
// PROGRESS_INTERVAL_MS (the first change at once, the range before the value); a change left
// unsent goes out while the coordinator supervises or waits, and whatever is unsent when the
// stages have ended is sent before finished(), so the receiver always ends with the final
// value and maximum.

#include "core/IniKey.h"
#include "data/Edge.h"
#include "data/Node.h"

#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>

Q_DECLARE_METATYPE(Edge*)
Q_DECLARE_METATYPE(Node*)

class ThreadStage;
struct ZipEntryInfo;

enum EndReason
{
    END_REASON_NON = 0,      // a complete run, or one ended by the user's stop
    END_REASON_ABNORMAL = 1, // a stage failed or died
    END_REASON_APP_MEM = 2   // the working set reached APP_MAX_SIZE
};

class ThreadPipeline : public QThread
{
    Q_OBJECT
public:
    static constexpr int PROGRESS_INTERVAL_MS = 250;

    // Final once finished() is emitted: true and END_REASON_NON after a complete run and after
    // slotStop(); false with the reason after a failure, a dead stage or the memory limit.
    // The first reason recorded in a run is kept.
    std::atomic<bool> bNormalEnd{true};
    std::atomic<int> iEndReason{END_REASON_NON};

    ~ThreadPipeline() override;

    // What the run had to leave out by a failure: a file or folder that cannot be read or
    // reached (no permission, a path longer than the system takes), a file that does not decode.
    // The deliberate leave-outs of the walk (dust boxes, the cache folder, links to files,
    // second names of a file) are not counted. Final once finished() is emitted.
    int leftOutCount() const { return iLeftOut.load(); }
    // The folders the walk left out because they are dust boxes (or a target that lies in
    // one); logged by the walk. Final once finished() is emitted.
    int dustBoxLeftOutCount() const { return iDustBoxLeftOut.load(); }
    void noteDustBoxLeftOut() { iDustBoxLeftOut.fetch_add(1, std::memory_order_relaxed); }
    // Counts path as left out and logs "Left out, " why ": " path, unless logged says that the
    // step that failed logged the path already. From any stage thread.
    void noteLeftOut(const QString& path, const QString& why, bool logged = false);
    // A picture that gave no feature: counted as left out with the cause when the cause is a
    // failure (it cannot be read, it does not decode). A picture that decodes and has nothing
    // to describe (no keypoints) is not: its feature step logged it. Reads the file again, so
    // it belongs on the failure path only, where a second read costs the files that work
    // nothing.
    void noteNoFeature(const QString& path);
    // The same for an entry of a zip archive whose contents were read again (empty when they
    // could not be); the log names it as archive + "/" + entry name.
    void noteNoFeature(const ZipEntryInfo& entry, const QByteArray& contents);

    // ---- for the stages, from their threads ----
    const std::atomic<bool>& stopFlag() const { return bStop; }
    bool isStopped() const { return bStop.load(); }
    void requestStop() { bStop = true; }

    // iProgVal + 1.
    void stepProgress();
    // iProgMax + n.
    void raiseProgMax(int n);
    // iProgVal := value, iProgMax := max.
    void setProgVal(int value);
    void setProgMax(int max);
    int progVal() const;
    int progMax() const;

    // Records the reason (unless one was recorded before), sets bNormalEnd false and raises
    // the stop flag.
    void endWith(int reason);
    // The memory-limit test of a node-creating worker: when B_LIMIT_MEM is on and the working
    // set has reached APP_MAX_SIZE, logs "Over App Mem, STOP", ends the run with
    // END_REASON_APP_MEM and returns true.
    bool testMemoryLimit();
    // A failure caught inside a stage: logs message and its cause, writes the failure line
    // (failureLine) to the standard error stream and ends the run as abnormal.
    void reportFailure(bool badAlloc, const QString& message, const QString& cause, int line);
    // "ERR: BAD ALLOC " or "ERR: ", then "src\" + the coordinator's class name, " L:" and the
    // source line of the failed step, and a line end. Line 0: not known.
    static QString failureLine(bool badAlloc, const QString& className, int line);

    // Tests only: every run calls hook on its own thread as it ends, before its end is told, so a
    // test can hold a stopped run that would otherwise end at once. An empty hook (the default)
    // removes it.
    static void setRunEndHook(std::function<void()> hook);

    // ---- settings, read when a run starts ----
    // N_THREAD when BUN is set, else 1; held within 1 to MAX_WORKERS.
    static int workerCount();
    static constexpr int MAX_WORKERS = 64;
    // The setting, at least 1.
    static int queueCapacity(IniKey key);
    // The priority of the stage threads: THREAD_PRIORITY when it lies in 0 to 7, else 2.
    static int stagePriority();

public slots:
    // Raises the stop flag; no lock, returns at once.
    void slotStop() { bStop = true; }

signals:
    // Emitted by the stages from their threads; pointers to objects owned by the data set.
    void sig_newEdge(Edge* edge);
    void sig_updateEdge(Edge* edge);
    void sig_deleteNode(Node* node);
    void sig_updateEdgeView(Node* nodei, Node* nodej);
    void sig_progVal(int iprog);
    void sig_progRange(int min, int max);

protected:
    ThreadPipeline();

    // The pipeline's work, in this thread: build, start, supervise, wait, free.
    virtual void runStages() = 0;

    // Starts the stages in order at the inherited priority, then gives each one that still
    // runs the stage priority (7 keeps the inherited one). False, and the run ended as
    // abnormal, when a stage's thread could not be created.
    bool startStages(const QList<ThreadStage*>& stages);
    // Waits for each stage in order, without a time limit (every stage ends after a stop),
    // sending due progress meanwhile.
    void waitStages(const QList<ThreadStage*>& stages);

    // Sends the progress not sent yet: at once, or only when the interval has passed.
    void flushProgress();
    void flushDueProgress();

private:
    void run() final;
    void emitProgressLocked(bool force);

    std::atomic<bool> bStop{false};
    std::atomic<int> iLeftOut{0};
    std::atomic<int> iDustBoxLeftOut{0};

    mutable QMutex mutexProg; // guards the progress fields below
    int iProgVal = 0;
    int iProgMax = 0;
    bool bValDirty = false; // iProgVal / iProgMax set since they were last sent
    bool bMaxDirty = false;
    QElapsedTimer progTimer; // since the last progress signal; invalid before the first
};

// Runs step and returns true. A std::bad_alloc or any other exception thrown by it is reported
// with the message of its kind (ThreadPipeline::reportFailure, line: the caller's source line)
// and ends the run; the result is then false and the caller gives up its current unit of work.
template <typename F>
bool guardStep(ThreadPipeline* co, int line, const QString& msgAlloc, const QString& msgOther, F&& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc& e) {
        co->reportFailure(true, msgAlloc, QString::fromLocal8Bit(e.what()), line);
    } catch (const std::exception& e) {
        co->reportFailure(false, msgOther, QString::fromLocal8Bit(e.what()), line);
    } catch (...) {
        co->reportFailure(false, msgOther, QStringLiteral("unknown exception"), line);
    }
    return false;
}
