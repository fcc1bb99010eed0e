#include "engine/ThreadSearch.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/WalkRules.h"

#include <QDir>
#include <QMutexLocker>

#include <algorithm>

namespace {

// How often the coordinator looks at its stages, in ms.
constexpr int SUPERVISE_MS = 500;

// The free slots of the node queue that the edge stage gives back at once.
constexpr int EDGE_RELEASE_BATCH = 64;
// The results held back for a later work item of more than one file: room for this many at once.
constexpr size_t EARLY_RESERVE = 32;

// Whether a stage has died inside its loop: it no longer runs while its word says it was
// putting. The stage is looked at before its word: once it no longer runs, the word is final.
bool hasDied(ThreadStage* stage, const ThreadStatus& word, bool& running)
{
    if (stage->isRunning()) {
        running = true;
        return false;
    }
    return word.is(THREAD_STAT_PUT);
}

} // namespace

void FoundNode::discard(const FoundNode& item)
{
    if (item.kind == New || item.kind == Changed)
        delete item.node;
}

SearchPipe::SearchPipe(int n)
    : nThread(std::max(1, n)), targetBuf(ThreadPipeline::queueCapacity(IniKey::THREAD_BUFSIZE_TARGET)),
      nodeBuf(ThreadPipeline::queueCapacity(IniKey::THREAD_BUFSIZE_EDGE))
{
    const int cap = ThreadSearch::dirInfoCapacity(nThread);
    for (int i = 0; i < nThread; ++i) {
        dirInfoBufs.emplace_back(new ThreadBuf<DirInfo>(cap));
        dirInfoStats.emplace_back(new ThreadStatus);
        workerStats.emplace_back(new ThreadStatus);
    }
    // the items the DirInfo queues hold, one in each worker's hands, one a node-queue slot
    window.release(cap * nThread + nThread + nodeBuf.capacity());
}

SearchPipe::~SearchPipe()
{
    while (!nodeBuf.isEmpty())
        FoundNode::discard(nodeBuf.take());
}

ThreadSearch::ThreadSearch(Data* data, const QStringList& targets, bool bUpdate, DealCounters& classCounters)
    : data(data), targetList(targets), bUpdate(bUpdate), dealCounters(classCounters)
{
}

int ThreadSearch::dirInfoCapacity(int nThread)
{
    return std::max(1, IniMng::getInt(IniKey::THREAD_BUFSIZE_NODE) / std::max(1, nThread));
}

void ThreadSearch::runStages()
{
    const int nThread = workerCount();
    runStarts(nThread);
    SearchPipe pipe(nThread);
    pipe.targetListBuf.put(targetList);
    pipe.emptyAtStart = data->nodeCount(Data::SIDE_BOTH) == 0;
    try {
        pipe.proto.reset(newNodeForMode(data->modeNumber()));
        if (!pipe.proto) {
            // a data set outside the mode table (a derived class) still names its node type;
            // the id its newNode draws is given back, so that the run's ids stay its nodes'
            int before;
            {
                QMutexLocker lock(&data->mutex);
                before = data->uniNID;
            }
            pipe.proto.reset(data->newNode());
            QMutexLocker lock(&data->mutex);
            if (data->uniNID == before + 1)
                data->uniNID = before;
        }
    } catch (...) {
        pipe.protoError = std::current_exception(); // the workers that need it report it
    }

    std::vector<std::unique_ptr<ThreadStage>> owned;
    owned.emplace_back(new _TSearch_TargetList2Target(this, &pipe));
    owned.emplace_back(newWalkStage(pipe));
    for (int i = 0; i < pipe.nThread; ++i)
        owned.emplace_back(newWorkerStage(pipe, i));
    owned.emplace_back(newEdgeStage(pipe));
    QList<ThreadStage*> stages;
    for (const auto& s : owned)
        stages.append(s.get());

    if (startStages(stages))
        supervise(stages, pipe);
    waitStages(stages);
}

void ThreadSearch::supervise(const QList<ThreadStage*>& stages, SearchPipe& pipe)
{
    ThreadStage* walk = stages.at(1);
    ThreadStage* edge = stages.last();
    for (;;) {
        bool running = false;
        if (hasDied(stages.at(0), pipe.targetStat, running))
            return endAbnormal("target list");
        if (walk->isRunning()) {
            running = true;
        } else {
            for (const auto& w : pipe.dirInfoStats) {
                if (w->is(THREAD_STAT_PUT))
                    return endAbnormal("walk");
            }
            if (isStopped())
                return;
        }
        for (int i = 0; i < pipe.nThread; ++i) {
            if (hasDied(stages.at(2 + i), *pipe.workerStats[i], running))
                return endAbnormal("worker");
        }
        if (isStopped())
            return;
        if (hasDied(edge, pipe.edgeStat, running))
            return endAbnormal("edge");
        if (!running)
            return;
        flushDueProgress();
        // waiting on a stage that still runs notices its end at once: the edge stage as a
        // rule, which ends last, but a worker's thread may still be closing after it
        ThreadStage* busy = edge->isRunning() ? edge : nullptr;
        for (int i = 0; !busy && i < stages.size(); ++i) {
            if (stages.at(i)->isRunning())
                busy = stages.at(i);
        }
        if (busy)
            busy->wait(SUPERVISE_MS);
        else
            Platform::sleepMs(SUPERVISE_MS);
    }
}

void ThreadSearch::endAbnormal(const char* stage)
{
    AuxLog::error(QStringLiteral("Abnormal end, the %1 stage of %2 ended inside its loop")
                      .arg(QLatin1String(stage), QLatin1String(metaObject()->className())));
    endWith(END_REASON_ABNORMAL);
}

QString _TSearch_TargetList2Target::commonBase(const QStringList& paths)
{
    if (paths.isEmpty())
        return QString();
    QStringList common = paths.first().split(QLatin1Char('/'));
    for (int i = 1; i < paths.size(); ++i) {
        const QStringList parts = paths.at(i).split(QLatin1Char('/'));
        const int n = std::min(common.size(), parts.size());
        int k = 0;
        while (k < n && common.at(k) == parts.at(k))
            ++k;
        common = common.mid(0, k);
    }
    return common.join(QLatin1Char('/'));
}

void _TSearch_TargetList2Target::work()
{
    ThreadProducer<QString> out(&pipe->targetBuf, &pipe->targetStat, co->stopFlag());

    // an empty previous base folder takes no part: the base then comes from the targets alone
    QStringList paths;
    for (int i = 0; i < pipe->targetListBuf.count(); ++i)
        paths += pipe->targetListBuf.at(i);
    const QString base = search->data->dirBase();
    if (!base.isEmpty())
        paths.append(base);
    if (!paths.isEmpty())
        search->data->setDirBase(commonBase(paths));

    while (!stopped() && !pipe->targetListBuf.isEmpty()) {
        const QStringList list = pipe->targetListBuf.take();
        for (const QString& target : list) {
            if (stopped() || !out.put(target))
                break;
        }
    }
    out.finish(QString());
}

SearchWalkStage::SearchWalkStage(ThreadSearch* search, SearchPipe* pipe, bool oneNamePerFile)
    : SearchStage(search, pipe), rules(new WalkRules(oneNamePerFile))
{
    rules->setFailureSink([search](const QString& path, const QString& why) { search->noteLeftOut(path, why); });
    rules->setDustBoxSink([search](const QString&) { search->noteDustBoxLeftOut(); });
}

SearchWalkStage::~SearchWalkStage() = default;

void SearchWalkStage::work()
{
    ThreadConsumer<QString> in(&pipe->targetBuf, {&pipe->targetStat}, co->stopFlag());
    in.waitStart();
    QString target;
    while (in.next(target)) {
        if (!target.isEmpty())
            walkTarget(target);
        in.done();
    }
    for (int i = 0; i < pipe->nThread; ++i) {
        ThreadProducer<DirInfo>(pipe->dirInfoBufs[i].get(), pipe->dirInfoStats[i].get(), co->stopFlag())
            .finish(DirInfo());
    }
}

bool SearchWalkStage::deal(const DirInfo& dealt, std::atomic<int>& counter)
{
    while (!pipe->window.tryAcquire(1, THREAD_POLL_MS)) {
        if (stopped())
            return false;
    }
    DirInfo info = dealt;
    info.seq = nextSeq++;
    const int n = pipe->nThread;
    int last = counter.load();
    int i = 0;
    do {
        i = (last + 1) % n;
    } while (!counter.compare_exchange_weak(last, i));

    for (;;) {
        ThreadBuf<DirInfo>& buf = *pipe->dirInfoBufs[i];
        if (buf.tryAcquireFree(stopped() ? 0 : DEAL_TRY_MS)) {
            buf.put(info);
            buf.releaseUsed();
            pipe->dirInfoStats[i]->set(THREAD_STAT_PUT);
            return true;
        }
        if (stopped())
            return false;
        i = (i + 1) % n;
    }
}

bool SearchWalkStage::openFolder(const QString& dpath, bool bSort, AuxFile::WalkListing& out)
{
    out = AuxFile::listWalkFolder(dpath, QDir::Files | QDir::Dirs, bSort);
    if (out.id == Platform::FileId()) {
        rules->failedFolder(dpath, true);
        return false;
    }
    return rules->leavesOutFolder(dpath, out.id, out.marked).isEmpty();
}

SearchWorkerStage::SearchWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index)
    : SearchStage(search, pipe), index(index), out(&pipe->nodeBuf, pipe->workerStats[index].get(), search->stopFlag())
{
}

SearchWorkerStage::~SearchWorkerStage()
{
    for (const FoundNode& item : held)
        FoundNode::discard(item);
}

void SearchWorkerStage::work()
{
    ThreadConsumer<DirInfo> in(pipe->dirInfoBufs[index].get(), {pipe->dirInfoStats[index].get()}, co->stopFlag());
    in.waitStart();
    begin();
    DirInfo info;
    while (in.next(info)) {
        if (!info.isEnd()) {
            seq = info.seq;
            handleDirInfo(info);
            // the item's end is bookkeeping, not a node: the status word does not change, so
            // a worker that queued no node still puts its null end item
            if (!stopped()) {
                held.push_back(FoundNode{FoundNode::ItemDone, nullptr, nullptr, 0, seq});
                putHeld();
            }
        }
        in.done();
    }
    putHeld();
    out.finish(FoundNode());
}

bool SearchWorkerStage::putItem(const FoundNode& item)
{
    held.push_back(item);
    return held.size() < PUT_BATCH || putHeld();
}

bool SearchWorkerStage::putHeld()
{
    if (held.empty())
        return true;
    const bool nodes =
        std::any_of(held.begin(), held.end(), [](const FoundNode& item) { return item.kind != FoundNode::ItemDone; });
    size_t put = 0;
    const bool ok = !stopped() && out.putAll(held, nodes, put);
    for (size_t i = put; i < held.size(); ++i)
        FoundNode::discard(held[i]);
    held.clear();
    return ok;
}

bool SearchWorkerStage::putNode(Node* node)
{
    return putItem(FoundNode{FoundNode::Filed, node, nullptr, 0, seq});
}

bool SearchWorkerStage::putNew(Node* node, int side)
{
    return putItem(FoundNode{FoundNode::New, node, nullptr, side, seq});
}

bool SearchWorkerStage::putChanged(Node* stored, Node* fresh)
{
    return putItem(FoundNode{FoundNode::Changed, fresh, stored, 0, seq});
}

void WorkerGate::open()
{
    QMutexLocker lock(&mutex);
    closed.store(false);
    opened.wakeAll();
}

void WorkerGate::pass(const std::atomic<bool>& stop)
{
    if (!closed.load())
        return;
    QMutexLocker lock(&mutex);
    while (closed.load() && !stop.load())
        opened.wait(&mutex, THREAD_POLL_MS);
}

SearchEdgeStage::~SearchEdgeStage()
{
    for (const auto& held : early) {
        for (const FoundNode& item : held.second)
            FoundNode::discard(item);
    }
}

void SearchEdgeStage::work()
{
    QVector<const ThreadStatus*> workers;
    for (const auto& w : pipe->workerStats)
        workers.append(w.get());
    ThreadConsumer<FoundNode> in(&pipe->nodeBuf, workers, co->stopFlag());
    // the workers hash faster than this stage files and searches: their queue is full as a
    // rule, and a slot given back at once would wake one of them for every node
    in.setReleaseBatch(EDGE_RELEASE_BATCH);
    in.waitStart();
    begin();
    qint64 next = 0; // the work item whose results are taken now
    FoundNode item;
    for (;;) {
        if (pipe->nodeBuf.usedSlots() == 0)
            beforeWait();
        if (!in.next(item))
            break;
        if (item.kind == FoundNode::End) {
            handleNode(nullptr);
        } else if (item.seq != next) {
            std::vector<FoundNode>& held = early[item.seq];
            if (held.size() == 1)
                held.reserve(EARLY_RESERVE); // an item of many files: grown once, not for each
            held.push_back(item);
        } else if (!take(item)) {
            advance(next);
        }
        in.done();
    }
    end();
    pipe->edgeStat.set(THREAD_STAT_END);
}

void SearchEdgeStage::advance(qint64& next)
{
    for (;;) {
        pipe->window.release();
        ++next;
        auto it = early.find(next);
        if (it == early.end())
            return;
        std::vector<FoundNode> held;
        held.swap(it->second);
        early.erase(it);
        bool complete = false;
        for (const FoundNode& h : held) {
            if (stopped())
                FoundNode::discard(h);
            else if (!take(h))
                complete = true; // an item's end is its last result
        }
        if (!complete)
            return;
    }
}

bool SearchEdgeStage::take(const FoundNode& item)
{
    if (item.kind == FoundNode::ItemDone)
        return false;
    if (item.kind == FoundNode::Filed) {
        handleNode(item.node);
        return true;
    }
    if (Node* n = admit(item))
        handleNode(n);
    return true;
}

Node* SearchEdgeStage::admit(const FoundNode& item)
{
    Data* data = search->data;
    std::unique_ptr<Node> node(item.node);
    if (item.kind == FoundNode::Changed) {
        // a stored node that left the data set meanwhile is not brought back
        if (data->containsNodeLocked(item.stored, 0))
            storeChanged(item.stored, node.get());
        return item.stored;
    }
    // the id is given here, in walk order, and only to a node the data set takes: the id of a
    // node it refuses (its path was filed meanwhile) is given back, as only this stage gives
    // ids during the run
    node->nid = data->newNID();
    if (data->addNode(node.get(), item.side)) {
        filed(node.get());
        return node.release();
    }
    {
        QMutexLocker lock(&data->mutex);
        if (data->uniNID == node->nid + 1)
            data->uniNID = node->nid;
    }
    refused(node.get());
    return nullptr;
}

void SearchEdgeStage::storeChanged(Node* stored, Node* fresh)
{
    search->data->updateNodeFeature(stored, fresh);
}
