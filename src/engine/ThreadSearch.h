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
// A fixed order: the walk numbers the work items it deals (DirInfo::seq); the workers only
// read and compute, and hand on what they found tagged with its item's number; the edge stage
// takes the items in that order whatever worker finished first (holding back the ones that
// come early), gives each new node its id, files it and searches it at once. So a search
// gives the same nodes, ids, edges and keys for any number of workers and any timing: what
// one worker gives when it takes the files in walk order. A node enters the data set only
// with its search, so a stopped run leaves no node without its edges. How many items may be
// on their way at once is bounded (SearchPipe::window), which bounds the held-back ones.
//
// Supervision: a stage that no longer runs while its status word says THREAD_STAT_PUT has
// died inside its loop (every way out of a stage's loop sets THREAD_STAT_END); the run then
// stops and ends with END_REASON_ABNORMAL.

#include "core/AuxFile.h"
#include "core/PlatformFile.h"
#include "data/Data.h"
#include "engine/DirInfo.h"
#include "engine/ThreadBuf.h"
#include "engine/ThreadPipeline.h"
#include "engine/ThreadStage.h"
#include "engine/ThreadStatus.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <vector>

class WalkRules;

// Where the deal of one search class stands: the last worker each rotation started with. One
// set per coordinator class, kept for the life of the process (-1 at its start: the first
// DirInfo goes to worker 0, and each run goes on where the previous one stopped). Atomic, so
// that two runs of one class at a time only share the rotation.
struct DealCounters
{
    std::atomic<int> file{-1}; // single-file targets (file layouts)
    std::atomic<int> dir{-1};  // folders and zip groups
};

// What a worker hands on to the edge stage, tagged with the number of the work item it
// belongs to.
struct FoundNode
{
    enum Kind : quint8
    {
        End,      // a worker's end item (it put no node): node is null, seq -1
        Filed,    // node is in the data set already
        New,      // node is not filed yet (no id): the edge stage files it on side, or deletes it
        Changed,  // node is a recomputed copy of stored (id, level, path set): the edge stage stores it and deletes it
        ItemDone, // the work item seq is complete
    };
    Kind kind = End;
    Node* node = nullptr;
    Node* stored = nullptr; // Changed only
    int side = 1;           // New only
    qint64 seq = -1;

    // Deletes what the item owns (the node of New and Changed), for an item never taken.
    static void discard(const FoundNode& item);
};

// A gate the workers pass before each file: open as a rule (one atomic read); while it is
// closed they sleep until it opens or the run is stopped.
class WorkerGate
{
public:
    void close() { closed.store(true); }
    void open();
    // Returns at once while open, else when it opens or stop is raised (seen within a poll).
    void pass(const std::atomic<bool>& stop);

private:
    std::atomic<bool> closed{false};
    QMutex mutex; // held by a waiter from its test to its wait, and by open
    QWaitCondition opened;
};

// The queues and status words of one run, built by ThreadSearch::runStages from the settings.
struct SearchPipe
{
    explicit SearchPipe(int nThread);
    // Discards the items left in the node queue (a stopped run).
    ~SearchPipe();
    SearchPipe(const SearchPipe&) = delete;
    SearchPipe& operator=(const SearchPipe&) = delete;

    const int nThread;                                            // workers, at least 1
    ThreadBuf<QStringList> targetListBuf{1};                      // the coordinator's target list; no slots used
    ThreadStatus targetListStat{0};                               // never written
    ThreadBuf<QString> targetBuf;                                 // stage 1 -> stage 2
    ThreadStatus targetStat;                                      // stage 1's
    std::vector<std::unique_ptr<ThreadBuf<DirInfo>>> dirInfoBufs; // stage 2 -> worker i
    std::vector<std::unique_ptr<ThreadStatus>> dirInfoStats;      // stage 2's word for queue i
    ThreadBuf<FoundNode> nodeBuf;                                 // workers -> stage 4
    std::vector<std::unique_ptr<ThreadStatus>> workerStats;       // worker i's
    ThreadStatus edgeStat;                                        // stage 4's (read by the coordinator)
    // The work items dealt and not yet complete in the edge stage: the walk takes one per item
    // it deals, the edge stage gives it back when it has taken the item's last result. As
    // many as the queues could hold at once, so the order costs the walk no parallelism.
    ThreadSemaphore window;
    // The data set held no node when the run started: a file can then be known only from
    // this run, whose edge stage refuses a path filed twice, so the workers need not look.
    bool emptyAtStart = false;
    // Closed while the edge stage's searches run side by side on its helpers: the workers
    // wait at it and leave them the cores (the stage waits on those searches, not on the
    // workers).
    WorkerGate sideBySide;
    // An empty node of the data set's type, made once before the stages start (workers clone
    // it), or null; protoError holds what making it threw.
    std::unique_ptr<Node> proto;
    std::exception_ptr protoError;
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
// queue is finished by the producer protocol (the end item: an empty DirInfo). The walk's
// rules (WalkRules, with oneNamePerFile as given) are made with the stage, when the run
// starts; the folders they cannot look at are told to the coordinator (noteLeftOut).
class SearchWalkStage : public SearchStage
{
public:
    SearchWalkStage(ThreadSearch* search, SearchPipe* pipe, bool oneNamePerFile);
    ~SearchWalkStage() override;

    // How long the deal waits for a worker's free slot before it tries the next worker, in ms.
    static constexpr int DEAL_TRY_MS = 500;

protected:
    virtual void walkTarget(const QString& target) = 0;
    // Deals info, numbered next in the walk, to a worker: the one after the worker counter
    // names (the counter moves there), and while that worker's queue stays full for
    // DEAL_TRY_MS, the next one in turn. Waits first while the window is full. False, nothing
    // dealt, when the run is stopped before a queue took it.
    bool deal(const DirInfo& info, std::atomic<int>& counter);
    // Lists the folder dpath into out (QDir::Files | QDir::Dirs, with bSort by name). False
    // when the walk does not go into it: it cannot be listed (told to rules as a failed
    // folder), or rules leave it out (a dust box, the cache folder).
    bool openFolder(const QString& dpath, bool bSort, AuxFile::WalkListing& out);

    // What the run's walk leaves out, read when the run starts, and the real folders its
    // targets' walks have entered, each under the name it was entered by.
    std::unique_ptr<WalkRules> rules;
    QHash<Platform::FileId, QString> runFolders;

private:
    void work() final;

    qint64 nextSeq = 0;
};

// Stage 3, one of N workers. Takes the DirInfo items of its own queue and hands each (not the
// end item) to handleDirInfo, which puts the nodes it makes or changes with putNode (they go to
// the node queue in groups, each work item's with its end). When its queue has ended, a worker
// that put nothing puts a null node, so that the edge stage wakes.
class SearchWorkerStage : public SearchStage
{
public:
    SearchWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index);
    // Discards what a worker that ended inside its loop still held back.
    ~SearchWorkerStage() override;

protected:
    // Once, when the first DirInfo can come (reading settings at the start of the worker).
    virtual void begin() {}
    virtual void handleDirInfo(const DirInfo& info) = 0;
    // Queues a node of the data set for the edge stage. False, not queued, when the run was
    // stopped first.
    bool putNode(Node* node);
    // Queues a new node (no id yet) for the edge stage, which files it on the side. The queue
    // owns it from here: on a stop it is deleted. False when the run was stopped first.
    bool putNew(Node* node, int side);
    // Queues the recomputed copy fresh of a stored node; the queue owns fresh as putNew does.
    bool putChanged(Node* stored, Node* fresh);

    const int index;
    ThreadProducer<FoundNode> out; // into the node queue, with this worker's status word

private:
    // The results go to the node queue in groups of up to PUT_BATCH, and at the end of every
    // work item: one hold of the queue's lock for a group.
    static constexpr size_t PUT_BATCH = 16;

    void work() final;
    // Holds the item back for the next group (putting the group when it is full); false when
    // a stop came first, what of the group was not put then discarded.
    bool putItem(const FoundNode& item);
    // Puts the items held back; false when a stop came first, those not put then discarded.
    bool putHeld();

    qint64 seq = -1; // the work item being handled
    std::vector<FoundNode> held;
};

// Stage 4, the consumer of the N workers. Takes the workers' results in walk order (see the
// head of this file): a new node is filed (admit), a changed one stored, and each then goes to
// handleNode, which searches it and counts its own progress; the workers' null end items go
// to handleNode as they come. It ends as soon as every worker has ended and the node queue is
// empty; what it still holds back then (a stopped run) is discarded.
class SearchEdgeStage : public SearchStage
{
public:
    using SearchStage::SearchStage;
    ~SearchEdgeStage() override;

protected:
    // Once, after the first worker has left THREAD_STAT_INIT.
    virtual void begin() {}
    virtual void handleNode(Node* node) = 0;
    // A new node that the data set did not take (its path was filed meanwhile): deleted
    // after this call.
    virtual void refused(Node* node) {}
    // A new node was filed (its search follows).
    virtual void filed(Node* node) {}
    // The node queue is empty: the stage is about to wait for the workers.
    virtual void beforeWait() {}
    // The input has ended or the run was stopped: the last chance to finish the nodes taken.
    virtual void end() {}
    // Writes the recomputed copy into the stored node (still in the data set).
    virtual void storeChanged(Node* stored, Node* fresh);
    // The stage's status word to THREAD_STAT_PUT, after each edge it makes or updates.
    void markEdge() { pipe->edgeStat.set(THREAD_STAT_PUT); }

private:
    void work() final;
    // One result in walk order; false when it completes its work item.
    bool take(const FoundNode& item);
    // The work item next is complete: on to the following ones, taking what was held back.
    void advance(qint64& next);
    // Files a new node or stores a changed one: the node to search, or null.
    Node* admit(const FoundNode& item);

    std::map<qint64, std::vector<FoundNode>> early; // results of later work items, held back
};
