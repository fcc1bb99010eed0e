#pragma once

// The search coordinator, the same in every matching mode, and the four stages it chains:
//
//   1  target list -> targets          _TSearch_TargetList2Target (complete; sets the base folder)
//   2  targets -> DirInfo, N queues    SearchWalkStage (a mode's walk overrides walkTarget)
//   3  DirInfo -> new nodes, N workers SearchWorkerStage (a mode's worker overrides handleDirInfo)
//   4  nodes -> edges                  SearchEdgeStage (a mode's edge stage overrides handleNode)
//
// A mode's search derives from ThreadSearch, keeps one DealCounters for its class, and
// creates its stages 2 to 4 in the three factories; run() does the rest: it builds the queues
// and status words (SearchPipe), starts the stages, supervises them every 500 ms, waits for
// them and frees everything.
//
// Supervision: a stage that no longer runs while its status word says THREAD_STAT_PUT has
// died inside its loop (every way out of a stage's loop sets THREAD_STAT_END); the run then
// stops and ends with END_REASON_ABNORMAL.

#include "data/Data.h"
#include "engine/DirInfo.h"
#include "engine/ThreadBuf.h"
#include "engine/ThreadPipeline.h"
#include "engine/ThreadStage.h"
#include "engine/ThreadStatus.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

// Where the deal of one search class stands: the last worker each rotation started with. One
// set per coordinator class, kept for the life of the process (-1 at its start: the first
// DirInfo goes to worker 0, and each run goes on where the previous one stopped). Atomic, so
// that two runs of one class at a time only share the rotation.
struct DealCounters
{
    std::atomic<int> file{-1}; // single-file targets (file layouts)
    std::atomic<int> dir{-1};  // folders and zip groups
};

// The queues and status words of one run, built by ThreadSearch::runStages from the settings.
struct SearchPipe
{
    explicit SearchPipe(int nThread);
    SearchPipe(const SearchPipe&) = delete;
    SearchPipe& operator=(const SearchPipe&) = delete;

    const int nThread;                                            // workers, at least 1
    ThreadBuf<QStringList> targetListBuf{1};                      // the coordinator's target list; no slots used
    ThreadStatus targetListStat{0};                               // never written
    ThreadBuf<QString> targetBuf;                                 // stage 1 -> stage 2
    ThreadStatus targetStat;                                      // stage 1's
    std::vector<std::unique_ptr<ThreadBuf<DirInfo>>> dirInfoBufs; // stage 2 -> worker i
    std::vector<std::unique_ptr<ThreadStatus>> dirInfoStats;      // stage 2's word for queue i
    ThreadBuf<Node*> nodeBuf;                                     // workers -> stage 4
    std::vector<std::unique_ptr<ThreadStatus>> workerStats;       // worker i's
    ThreadStatus edgeStat;                                        // stage 4's (read by the coordinator)
};

class ThreadSearch : public ThreadPipeline
{
    Q_OBJECT
public:
    Data* const data;             // not owned
    const QStringList targetList; // folders, zip files or single files
    const bool bUpdate;           // files already in the data set are examined again
    DealCounters& dealCounters;   // the class's

    // The capacity of each DirInfo queue: THREAD_BUFSIZE_NODE / nThread, at least 1.
    static int dirInfoCapacity(int nThread);

protected:
    ThreadSearch(Data* data, const QStringList& targets, bool bUpdate, DealCounters& classCounters);

    // Called when the run starts, once the worker count is known and before any queue exists.
    virtual void runStarts(int nThread) {}
    // Stages 2 to 4, created at the start of each run on the queues of pipe; run() owns them.
    virtual ThreadStage* newWalkStage(SearchPipe& pipe) = 0;
    virtual ThreadStage* newWorkerStage(SearchPipe& pipe, int index) = 0;
    virtual ThreadStage* newEdgeStage(SearchPipe& pipe) = 0;

private:
    void runStages() final;
    void supervise(const QList<ThreadStage*>& stages, SearchPipe& pipe);
    void endAbnormal(const char* stage);
};

// What the stages of a search share: the coordinator and the queues of the run.
class SearchStage : public ThreadStage
{
public:
    SearchStage(ThreadSearch* search, SearchPipe* pipe) : ThreadStage(search), search(search), pipe(pipe) {}

protected:
    ThreadSearch* const search;
    SearchPipe* const pipe;
};

// Stage 1. Sets the data set's base folder to the deepest path, in whole "/" parts, that every
// target and the previous base folder share (commonBase), then puts the targets one by one
// into the target queue, the empty string as its end item.
class _TSearch_TargetList2Target : public SearchStage
{
public:
    using SearchStage::SearchStage;

    // The leading "/"-separated parts (compared case-sensitively, empty parts kept) that every
    // path shares, joined by "/": "/a/b/x" and "/a/c" give "/a", "/a/x" and "/b/y" give "",
    // a single path gives itself ("/a/b/" stays "/a/b/"); no paths give "".
    static QString commonBase(const QStringList& paths);

protected:
    void work() override;
};

// Stage 2, the walk. Takes the targets by the consumer protocol and hands each (not the end
// item) to walkTarget, which deals what it finds; when the targets have ended, every DirInfo
// queue is finished by the producer protocol (the end item: an empty DirInfo).
class SearchWalkStage : public SearchStage
{
public:
    using SearchStage::SearchStage;

    // How long the deal waits for a worker's free slot before it tries the next worker, in ms.
    static constexpr int DEAL_TRY_MS = 500;

protected:
    virtual void walkTarget(const QString& target) = 0;
    // Deals info to a worker: the one after the worker counter names (the counter moves there),
    // and while that worker's queue stays full for DEAL_TRY_MS, the next one in turn. False,
    // nothing dealt, when the run is stopped before a queue took it.
    bool deal(const DirInfo& info, std::atomic<int>& counter);

private:
    void work() final;
};

// Stage 3, one of N workers. Takes the DirInfo items of its own queue and hands each (not the
// end item) to handleDirInfo, which puts the nodes it makes or changes with putNode. When its
// queue has ended, a worker that put nothing puts a null node, so that the edge stage wakes.
class SearchWorkerStage : public SearchStage
{
public:
    SearchWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index);

protected:
    // Once, when the first DirInfo can come (reading settings at the start of the worker).
    virtual void begin() {}
    virtual void handleDirInfo(const DirInfo& info) = 0;
    // Queues a node for the edge stage. False, not queued, when the run was stopped first.
    bool putNode(Node* node) { return out.put(node); }

    const int index;
    ThreadProducer<Node*> out; // into the node queue, with this worker's status word

private:
    void work() final;
};

// Stage 4, the consumer of the N workers. Hands every node item (the workers' null end items
// too) to handleNode, which counts its own progress. It ends as soon as every worker has ended
// and the node queue is empty.
class SearchEdgeStage : public SearchStage
{
public:
    using SearchStage::SearchStage;

protected:
    // Once, after the first worker has left THREAD_STAT_INIT.
    virtual void begin() {}
    virtual void handleNode(Node* node) = 0;
    // The stage's status word to THREAD_STAT_PUT, after each edge it makes or updates.
    void markEdge() { pipe->edgeStat.set(THREAD_STAT_PUT); }

private:
    void work() final;
};
