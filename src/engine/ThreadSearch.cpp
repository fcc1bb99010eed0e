#include "engine/ThreadSearch.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/Platform.h"

#include <algorithm>

namespace {

// How often the coordinator looks at its stages, in ms.
constexpr int SUPERVISE_MS = 500;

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

bool SearchWalkStage::deal(const DirInfo& info, std::atomic<int>& counter)
{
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

SearchWorkerStage::SearchWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index)
    : SearchStage(search, pipe), index(index), out(&pipe->nodeBuf, pipe->workerStats[index].get(), search->stopFlag())
{
}

void SearchWorkerStage::work()
{
    ThreadConsumer<DirInfo> in(pipe->dirInfoBufs[index].get(), {pipe->dirInfoStats[index].get()}, co->stopFlag());
    in.waitStart();
    begin();
    DirInfo info;
    while (in.next(info)) {
        if (!info.isEnd())
            handleDirInfo(info);
        in.done();
    }
    out.finish(nullptr);
}

void SearchEdgeStage::work()
{
    QVector<const ThreadStatus*> workers;
    for (const auto& w : pipe->workerStats)
        workers.append(w.get());
    ThreadConsumer<Node*> in(&pipe->nodeBuf, workers, co->stopFlag());
    in.waitStart();
    begin();
    Node* node = nullptr;
    while (in.next(node)) {
        handleNode(node);
        in.done();
    }
    pipe->edgeStat.set(THREAD_STAT_END);
}
