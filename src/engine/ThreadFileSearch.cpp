#include "engine/ThreadFileSearch.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/PlatformFile.h"
#include "core/WalkRules.h"
#include "data/AuxData.h"
#include "engine/DirWalk.h"
#include "engine/ThreadHelpers.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <stdexcept>

QByteArray recordOf(const Node* node)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(AuxData::STREAM_VERSION);
    node->write(s);
    return bytes;
}

namespace {

bool hasImageOfItsOwn(const AuxFile::WalkListing& listing)
{
    for (const AuxFile::WalkEntry& e : listing.entries) {
        if (!e.isDir && AuxFile::isImageFile(e.name))
            return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- walk

FileWalkStage::FileWalkStage(ThreadSearch* search, SearchPipe* pipe) : SearchWalkStage(search, pipe, true) {}

void FileWalkStage::walkTarget(const QString& target)
{
    // the folders walked are shared by every target of the run, so a link to a folder that an
    // earlier target walked deals nothing again; rules leave out the dust boxes, the cache
    // folder, links to files and second names of a file (a hard link, a file reached again
    // through a linked folder)
    if (!knowsNodes) {
        // a file searched before keeps its node: a hard link of it in a folder added now is
        // no second picture
        knowsNodes = true;
        rules->knowFiles(search->data->selfNodePaths());
    }
    DirWalk walk(target, runFolders, *rules);
    while (!walk.isEmpty() && !stopped()) {
        const QString p = walk.takeFirst();
        if (p.isEmpty())
            continue;
        if (AuxFile::isFile(p)) {
            if (!rules->keepsFile(p))
                continue;
            if (AuxFile::isImageFile(p))
                co->raiseProgMax(1);
            deal(DirInfo{AuxFile::parentPath(p), QStringList{p}}, search->dealCounters.file);
        } else if (!QFileInfo::exists(p)) {
            // a target that cannot be looked at (a path longer than the system takes, no
            // permission on the way); one that is gone meanwhile holds nothing to search
            bool missing = false;
            const QString why = Platform::accessError(p, &missing);
            if (!missing)
                co->noteLeftOut(p, QStringLiteral("cannot be reached (%1)").arg(why));
        } else if (QFileInfo(p).isDir()) {
            // one listing of the folder answers everything: the marker, its own images, its sub-folders
            AuxFile::WalkListing listing;
            if (!openFolder(p, true, listing))
                continue;
            if (!hasImageOfItsOwn(listing)) {
                walk.appendSubDirs(p, listing.entries, co->stopFlag());
                continue;
            }
            QSet<Platform::FileId> visited{listing.id};
            const QStringList files = AuxFile::listNodeFiles(p, listing, *rules, true, visited);
            co->raiseProgMax(files.size());
            // a large folder goes out in runs of files, so that every worker takes part
            for (const QStringList& item : splitIntoItems(files)) {
                if (stopped() || !deal(DirInfo{p, item}, search->dealCounters.dir))
                    break;
            }
        }
    }
}

QList<QStringList> FileWalkStage::splitIntoItems(const QStringList& files)
{
    // the workers take the items in turn: with runs of unequal size (100 files as 32, 32, 32
    // and 4) some workers would get the short run of every folder
    const int n = files.size();
    const int items = (n + FILES_PER_ITEM - 1) / FILES_PER_ITEM;
    QList<QStringList> out;
    out.reserve(items);
    for (int k = 0; k < items; ++k) {
        const int from = int(qint64(n) * k / items);
        const int to = int(qint64(n) * (k + 1) / items);
        out.append(files.mid(from, to - from));
    }
    return out;
}

// ---------------------------------------------------------------- workers

FileWorkerStage::FileWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index, const FileWorkerTexts& texts)
    : SearchWorkerStage(search, pipe, index), texts(texts)
{
}

void FileWorkerStage::begin()
{
    // a failure here ends the run; the worker then puts nothing and ends
    guard(__LINE__, texts.msgAlloc, texts.msgOther, [this] {
        if (pipe->protoError)
            std::rethrow_exception(pipe->protoError);
        proto.reset(pipe->proto ? cloneNode(pipe->proto.get()) : nullptr);
    });
    // read once: every worker reading them for every file waited on the settings' lock
    levelDef = quint8(IniMng::getInt(IniKey::NODE_LEVEL_DEF));
    limitMem = IniMng::getBool(IniKey::B_LIMIT_MEM);
}

Node* FileWorkerStage::scratchNode() const
{
    return proto ? cloneNode(proto.get()) : nullptr;
}

void FileWorkerStage::handleDirInfo(const DirInfo& info)
{
    Data* data = search->data;
    for (const QString& f : info.files) {
        pipe->sideBySide.pass(co->stopFlag());
        if (stopped())
            return;
        Outcome r;
        if (pipe->emptyAtStart || !data->containsPath(f, 0))
            r = handleNew(f);
        else if (search->bUpdate)
            r = handleKnown(f);
        else {
            co->stepProgress();
            r = Outcome::Counted;
        }
        if (r == Outcome::Failed)
            return;
        if (r != Outcome::Empty && limitMem && co->testMemoryLimit())
            return;
    }
}

FileWorkerStage::Outcome FileWorkerStage::handleNew(const QString& f)
{
    Data* data = search->data;
    std::unique_ptr<Node> node;
    bool empty = false;
    const bool ok = guard(__LINE__, texts.msgAlloc, texts.msgOther, [&] {
        node.reset(scratchNode());
        if (!node)
            throw std::runtime_error("the data set has no node type");
        node->path = f;
        data->computeFeature(node.get());
        empty = featureSize(node.get()) == 0;
        if (empty)
            return;
        node->level = levelDef;
    });
    if (!ok)
        return Outcome::Failed;
    if (empty) {
        co->noteNoFeature(f);
        co->stepProgress();
        return Outcome::Empty;
    }
    // the edge stage gives the id and files the node, in walk order
    if (!putNew(node.release(), 1))
        return Outcome::Failed;
    return Outcome::Queued;
}

FileWorkerStage::Outcome FileWorkerStage::handleKnown(const QString& f)
{
    Data* data = search->data;
    Node* stored = data->findNode(f, 1);
    if (!stored) {
        // known only on the query side: no self-side node to bring up to date
        co->stepProgress();
        return Outcome::Counted;
    }
    std::unique_ptr<Node> copy(scratchNode());
    std::unique_ptr<Node> fresh(scratchNode());
    if (!copy || !fresh) {
        AuxLog::error(QStringLiteral("No node type for the data set, ") + f + QStringLiteral(" is not examined"));
        co->stepProgress();
        return Outcome::Counted;
    }
    data->getNode(stored, copy.get());
    fresh->path = f;
    // every failure of a known file's recompute is told with the plain "ERR: " prefix, an
    // allocation failure too
    if (!guard(__LINE__, texts.msgUpdate, texts.msgUpdate, [&] {
            try {
                data->computeFeature(fresh.get());
            } catch (const std::bad_alloc& e) {
                throw std::runtime_error(e.what());
            }
        }))
        return Outcome::Failed;
    if (featureSize(fresh.get()) == 0) {
        co->noteNoFeature(f);
        co->stepProgress(); // unreadable now: the node keeps its feature
        return Outcome::Empty;
    }
    fresh->nid = copy->nid;
    fresh->level = copy->level;
    if (copy->path == f && recordOf(copy.get()) == recordOf(fresh.get())) {
        // unchanged: the file's stamp (a touch, say) is the one to check it against from now on
        data->setNodeStamp(stored, fresh->stamp);
        co->stepProgress();
        return Outcome::Counted;
    }
    // the edge stage stores it, in walk order
    return putChanged(stored, fresh.release()) ? Outcome::Queued : Outcome::Failed;
}

// ---------------------------------------------------------------- edge stage helpers

void ShortNodeSet::insert(Node* n)
{
    if (!set.isEmpty()) {
        set.insert(n);
        return;
    }
    list.append(n);
    if (list.size() > LIST_MAX) {
        for (Node* m : list)
            set.insert(m);
    }
}

void ShortNodeSet::remove(Node* n)
{
    list.removeAll(n);
    set.remove(n);
}

void ShortNodeSet::clear()
{
    list.clear();
    set.clear();
}

FileEdgeStage::FileEdgeStage(ThreadSearch* search, SearchPipe* pipe) : SearchEdgeStage(search, pipe)
{
    QMutexLocker lock(&search->data->mutex);
    firstNid = search->data->uniNID;
}

void FileEdgeStage::begin()
{
    compType = IniMng::getInt(IniKey::COMP_TYPE);
    edgeLevelDef = IniMng::getInt(IniKey::EDGE_LEVEL_DEF);
}

void FileEdgeStage::dropVanished(QList<Node*>& cands)
{
    Data* data = search->data;
    const auto unchecked = [this](Node* c) { return !filedThisRun(c) && !present.contains(c); };
    if (std::none_of(cands.begin(), cands.end(), unchecked))
        return;
    beforeChange();
    for (int i = 0; i < cands.size();) {
        Node* c = cands.at(i);
        if (filedThisRun(c) || present.contains(c)) {
            ++i;
            continue;
        }
        if (!data->containsNodeLocked(c, 0) || fileThere(c)) {
            present.insert(c);
            ++i;
            continue;
        }
        data->removeNode(c);
        ++removals;
        emit search->sig_deleteNode(c);
        cands.removeAt(i);
        // a later node at the same address must not find this one's pairs rated
        metNow.remove(c);
        if (searching == c)
            searching = nullptr;
        for (auto it = mPair.begin(); it != mPair.end();) {
            if (it->first == c || it->second == c)
                it = mPair.erase(it);
            else
                ++it;
        }
        delete c;
    }
}

bool FileEdgeStage::fileThere(Node* n) const
{
    Node copy;
    search->data->getNode(n, &copy);
    return copy.path.isEmpty() || QFileInfo::exists(copy.path);
}

bool FileEdgeStage::reEdge(Node* n)
{
    beforeChange();
    QList<Node*> partners;
    search->data->reEdgeNode(n, partners);
    for (Node* p : partners)
        emit search->sig_updateEdgeView(n, p);
    return !partners.isEmpty();
}

void FileEdgeStage::refused(Node*)
{
    // another target listed the same file, and its node was filed first
    co->stepProgress();
}

bool FileEdgeStage::firstRating(Node* n, Node* c, Node*& a, Node*& b)
{
    // by id, not by address: the edge's order of nodes (and a group pair's ratios) must not
    // depend on where the nodes happen to lie in memory
    return firstRating(n, c, nodeIdLess(n, c), filedThisRun(c), a, b);
}

bool FileEdgeStage::firstRating(Node* n, Node* c, bool nFirst, bool cFiledThisRun, Node*& a, Node*& b)
{
    a = nFirst ? n : c;
    b = nFirst ? c : n;
    if (n != searching) {
        searching = n;
        metNow.clear();
    }
    if (filedThisRun(n) && cFiledThisRun) {
        if (metNow.contains(c))
            return false;
        metNow.insert(c);
        return true;
    }
    const QPair<Node*, Node*> pair(a, b);
    if (mPair.contains(pair))
        return false;
    mPair.insert(pair);
    return true;
}

bool FileEdgeStage::putEdge(Node* a, Node* b, const QByteArray& text)
{
    Data* data = search->data;
    Edge* e = data->findEdge(a, b);
    if (e) {
        // only this stage writes edges during the run
        if (e->key != text) {
            e->key = text;
            emit search->sig_updateEdge(e);
        }
    } else {
        int side;
        {
            QMutexLocker lock(&data->mutex); // the workers add nodes meanwhile
            side = data->pairSide(a, b);
        }
        return putNewEdge(a, b, text, side);
    }
    markEdge();
    return true;
}

bool FileEdgeStage::putNewEdge(Node* a, Node* b, const QByteArray& text, int side)
{
    if (side != 1 && side != 2)
        return true; // two query nodes, or a node that left the data set: no edge
    Data* data = search->data;
    Edge* e = nullptr;
    const QString msg = QStringLiteral("Failed new Edge()");
    if (!guard(__LINE__, msg, msg, [&] { e = new Edge(data->newEID(), text, edgeLevelDef); }))
        return false;
    data->addEdge(a, b, e, side);
    emit search->sig_newEdge(e);
    markEdge();
    return true;
}

// ---------------------------------------------------------------- similarity edge stage

SimilarityEdgeStage::SimilarityEdgeStage(ThreadSearch* search, SearchPipe* pipe) : FileEdgeStage(search, pipe) {}

SimilarityEdgeStage::~SimilarityEdgeStage()
{
    // a stage that ended inside its loop leaves no search running and no part of the tree held
    quiesce();
    releaseRun(pending);
    releaseRun(run);
}

void SimilarityEdgeStage::begin()
{
    FileEdgeStage::begin();
    limit = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    nLoop = IniMng::getInt(IniKey::KDTREE_NLOOP_SEARCH);
    runLimit = std::min(MAX_RUN, std::max(8, pipe->nodeBuf.capacity() / 2));
    if (pipe->nThread > 1) {
        index = search->data->indexAsOf();
        if (index) {
            helpers.reset(new ThreadHelpers(pipe->nThread - 1));
            // a run's nodes are all filed before the first of them is finished: a known node
            // taken out in that finishing would have been gone for the later filings had each
            // node been searched at once, so the runs need every known file to be there
            if (!knownFilesPresent())
                index = nullptr;
        }
    }
}

bool SimilarityEdgeStage::knownFilesPresent()
{
    Data* data = search->data;
    QList<Node*> known;
    {
        QMutexLocker lock(&data->mutex);
        known = data->sNs.toList();
        known.append(data->sNq.toList());
    }
    if (known.isEmpty())
        return true;
    std::vector<char> there(size_t(known.size()), 0);
    helpers->run(int(known.size()), [&](int i) { there[size_t(i)] = fileThere(known.at(i)); });
    if (std::find(there.begin(), there.end(), 0) != there.end()) {
        AuxLog::info(QStringLiteral("A known file is gone: each new node is searched at its filing"));
        return false;
    }
    for (Node* n : known)
        markPresent(n);
    return true;
}

void SimilarityEdgeStage::filed(Node* node)
{
    lastFiled = node;
}

void SimilarityEdgeStage::storeChanged(Node* stored, Node* fresh)
{
    flushRuns(); // a changed feature moves its leaf: the held searches go first
    FileEdgeStage::storeChanged(stored, fresh);
}

void SimilarityEdgeStage::handleNode(Node* n)
{
    const bool fresh = n && n == lastFiled;
    lastFiled = nullptr;
    if (index && fresh) {
        Held h;
        h.node = n;
        h.hold = index->holdSearch(n, h.asOf);
        if (h.hold) {
            run.push_back(std::move(h));
            if (int(run.size()) >= runLimit)
                searchRun();
            return;
        }
    }
    flushRuns();
    searchNode(n, nullptr, 0, fresh);
}

void SimilarityEdgeStage::searchNode(Node* n, const Held* prep, quint64 asOf, bool fresh)
{
    // a prepared node is still in the data set: nothing has taken a node out since
    if (n && (prep || search->data->containsNodeLocked(n, 0))) {
        markPresent(n);
        // a node's search is not cut short by a stop: the node is in the data set, and it
        // keeps its whole search (a stop takes effect at the next node)
        for (int loop = 0; loop < nLoop; ++loop) {
            if (!searchLoop(n, loop == 0 ? prep : nullptr, asOf, fresh && loop == 0))
                break;
        }
    }
    co->stepProgress();
}

QList<Node*> SimilarityEdgeStage::candidatesOf(Node* n, quint64 asOf)
{
    if (asOf == 0 || !index)
        return search->data->allCandidateNodes(n, compType);
    return index->candidatesAsOf(n, compType, asOf);
}

void SimilarityEdgeStage::prepare(Held& h, const Data::SearchSettings& settings)
{
    try {
        h.prepared = index->candidatesFrozen(h.node, compType, h.asOf, settings, h.cands);
        if (!h.prepared)
            return;
        Data* data = search->data;
        h.ratings.resize(size_t(h.cands.size()));
        h.allFiledThisRun = true;
        for (int i = 0; i < h.cands.size(); ++i) {
            Node* c = h.cands.at(i);
            const bool nFirst = nodeIdLess(h.node, c);
            Node* a = nFirst ? h.node : c;
            Node* b = nFirst ? c : h.node;
            Held::Rating& r = h.ratings[size_t(i)];
            r.nFirst = nFirst;
            r.cFiledThisRun = filedThisRun(c);
            h.allFiledThisRun = h.allFiledThisRun && r.cFiledThisRun;
            r.first = data->similarityFrozen(a, b);
            if (r.first >= limit) {
                r.text = index->simTextFrozen(a, b, &r.value);
                r.side = data->pairSide(a, b);
            }
        }
    } catch (...) {
        // the node's search is then made in order, where a failure is reported
        h.prepared = false;
        h.cands.clear();
        h.ratings.clear();
    }
}

void SimilarityEdgeStage::searchRun()
{
    if (run.empty())
        return;
    // from here to the end of the side-by-side part nothing changes the nodes or the tree: the
    // workers only read them, the window's edits wait for the search to end, and the finishing
    // of the run before adds edges only, which these searches do not look up (their nodes
    // have none yet), or waits for them first (quiesce)
    runSettings = Data::SearchSettings::read();
    runSettings.searchedHasNoEdge = true;
    const quint64 removedBefore = removals;
    if (pipe->nodeBuf.usedSlots() >= std::min(SIDE_BY_SIDE_BACKLOG, pipe->nodeBuf.capacity() / 16)) {
        // this stage is behind the workers: every other core searches, the workers wait
        // meanwhile, and this stage finishes the run before
        struct Reopen
        {
            WorkerGate& gate;
            ~Reopen() { gate.open(); }
        } reopen{pipe->sideBySide};
        pipe->sideBySide.close();
        helpersBusy = true;
        helpers->start(int(run.size()), [this](int i) { prepare(run[size_t(i)], runSettings); });
        finishRun(pending, pendingRemovals);
        quiesce();
    } else {
        // the workers are behind (large pictures): their cores are worth more than the
        // searches' (waking the helpers and holding the workers would cost more than it gives)
        finishRun(pending, pendingRemovals);
        for (Held& h : run)
            prepare(h, runSettings);
    }
    releaseRun(pending);
    pending.swap(run);
    pendingRemovals = removedBefore;
}

void SimilarityEdgeStage::flushRuns()
{
    searchRun();
    finishRun(pending, pendingRemovals);
    releaseRun(pending);
}

void SimilarityEdgeStage::finishRun(std::vector<Held>& prepared, quint64 removedBefore)
{
    for (Held& h : prepared) {
        // a node taken out since the searches began makes them stale
        const bool fresh = h.prepared && removals == removedBefore;
        searchNode(h.node, fresh ? &h : nullptr, h.asOf, true);
    }
}

void SimilarityEdgeStage::releaseRun(std::vector<Held>& held)
{
    const auto holding = std::count_if(held.begin(), held.end(), [](const Held& h) { return h.hold != nullptr; });
    if (holding > 0)
        index->releaseSearches(int(holding));
    held.clear();
}

void SimilarityEdgeStage::quiesce()
{
    if (helpersBusy) {
        helpers->finish();
        helpersBusy = false;
    }
}

bool SimilarityEdgeStage::searchLoop(Node* n, const Held* prep, quint64 asOf, bool fresh)
{
    Data* data = search->data;
    QList<Node*> cands = prep ? prep->cands : candidatesOf(n, asOf);
    if (cands.isEmpty())
        return false;
    // candidates filed in this run are there: dropVanished would pass over every one
    if (!prep || !prep->allFiledThisRun)
        dropVanished(cands);
    // a node filed since its last filing search has no edge yet, and its leaf stands where its
    // feature leads (no bucket its search reads was split since): the re-check would find nothing
    if (!fresh && reEdge(n)) {
        prep = nullptr;
        cands = candidatesOf(n, asOf);
        if (cands.isEmpty())
            return false;
    }
    const int total = cands.size();
    int similar = 0;
    int k = 0; // cands is what dropVanished left of prep->cands, in its order
    const bool nFiledThisRun = filedThisRun(n);
    for (Node* c : cands) {
        const Held::Rating* r = nullptr;
        if (prep) {
            while (prep->cands.at(k) != c)
                ++k;
            r = &prep->ratings[size_t(k++)];
            // a pair of two nodes of this run is met only in this node's search, and rated
            // again there it falls short again: it need not be marked as rated
            if (r->first < limit && r->cFiledThisRun && nFiledThisRun)
                continue;
        }
        Node* a = nullptr;
        Node* b = nullptr;
        // a prepared candidate is still in the data set: only dropVanished took nodes out
        if (r ? !firstRating(n, c, r->nFirst, r->cFiledThisRun, a, b)
              : (!data->containsNodeLocked(c, 0) || !firstRating(n, c, a, b)))
            continue;
        // most pairs fall short: the text is made only for a pair that reaches the limit, and
        // its value then comes with it (a worker may have rehashed a file meanwhile)
        if ((r ? r->first : data->similarityLocked(a, b)) < limit)
            continue;
        float sim = 0.0f;
        QByteArray text;
        if (r) {
            sim = r->value;
            text = r->text;
        } else {
            text = data->simTextLocked(a, b, &sim);
        }
        if (sim < limit)
            continue;
        ++similar;
        // a node at its first search after its filing has no edge yet: a prepared pair's edge
        // is new, on the side its search found (nothing moves a node to another side meanwhile)
        if (!(r ? putNewEdge(a, b, text, r->side) : putEdge(a, b, text)))
            return false;
    }
    return total < 1 || 100 * similar / total >= 50;
}
