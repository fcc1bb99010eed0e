/*
 * Rates pairs of files by their stored features, turns close pairs into edges, and keeps node
 * lists, path maps, edges and the tree in step as files are added, moved, renamed or removed.
 * Ratings go through rateValue, which asks storedSimOf of the concrete mode; candidate partners
 * come from gatherCandidates or its lock-free twin, candidatesFrozenOf. The usual shape of an edit
 * is to take mutexIndex for the whole step, hold mutex only in short blocks inside it, and let go
 * of mutex before calling the tree or rating a pair, since both take mutex themselves. The mode
 * header part reads and checks the values before it changes a setting.
 */
#include "modes/DataFeatureFile.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "features/Feature.h"
#include "modes/LevelDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstdio>

using LevelDefaults::edgeLevelDef;

namespace {

// Narrowed to float so that limit and similarity are compared in the same precision. A similarity
// of 0.9f is about 0.89999998, which would miss a limit held as the double 0.9 but reaches
// float(0.9).
float edgeLimit()
{
    return float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
}

// AuxFile::absolutePath, without asking the system for the working folder when the path is
// absolute already.
QString absoluteNodePath(const QString& path)
{
    // cleanPath also resolves dots and doubled separators by text alone, so "/a/b/../c.jpg"
    // becomes "/a/c.jpg" and both spellings give one key in the path maps.
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : AuxFile::absolutePath(path);
}

void printLine(const QByteArray& text)
{
    std::fputs(text.constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line so that the dump shows at once even where stdout is a pipe or file
    // and therefore buffered.
    std::fflush(stdout);
}

// The three view limits: the setting, its per-mode list and the list's padding value.
struct LimitKeys
{
    IniKey value, list, def;
};
const LimitKeys HIGH_KEYS{IniKey::VIEW_SIM_VAL_LIMIT_HIGH, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST,
                          IniKey::VIEW_SIM_VAL_LIMIT_HIGH_DEF};
const LimitKeys LOW_KEYS{IniKey::VIEW_SIM_VAL_LIMIT_LOW, IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST,
                         IniKey::VIEW_SIM_VAL_LIMIT_LOW_DEF};
const LimitKeys EDGE_KEYS{IniKey::VIEW_SIM_VAL_LIMIT_EDGE, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST,
                          IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF};

void applyLimit(const LimitKeys& keys, double value, int imode)
{
    IniMng::instance()->setDouble(keys.value, value);
    // A negative imode means that there is no list element to follow the setting, so just the
    // single value is written.
    if (imode < 0)
        return;
    QList<double> list = IniMng::getDoubleList(keys.list);
    // Pads up to and including index imode, so that the assignment below has an element to write.
    // With imode 3 and a list of 2, two padding values are appended, the size becomes 4, and the
    // last one is then overwritten by value.
    while (list.size() <= imode)
        list.append(IniMng::getDouble(keys.def));
    list[imode] = value;
    IniMng::instance()->setDoubleList(keys.list, list);
}

} // namespace

// ---------------------------------------------------------------- similarity

float DataFeatureFile::rateValue(Node* a, Node* b, bool* rated, bool frozen)
{
    // The result stays 0 and unrated for nodes of another type and for an empty feature. Callers
    // need the rated flag to tell that 0 from a genuine similarity of 0.
    float v = 0.0f;
    bool ok = false;
    if (isModeNode(a) && isModeNode(b)) {
        ok = storedSimOf(a, b, v, frozen);
        // NaN is tested first because it fails every comparison and would slip past the cut at 1.
        // A NaN rating becomes 0 but still counts as rated; a value such as 1.0000001 becomes 1.
        if (!ok || std::isnan(v))
            v = 0.0f;
        else if (v > 1.0f)
            v = 1.0f;
    }
    if (rated)
        *rated = ok;
    return v;
}

// Adds the text to what rateValue gives. The text depends on the node types alone, so an empty
// result tells newEdge that the pair is not of this mode, while an empty feature still yields the
// text of 0.
QByteArray DataFeatureFile::rate(Node* a, Node* b, float* value, bool* rated, bool frozen)
{
    const float v = rateValue(a, b, rated, frozen);
    if (value)
        *value = v;
    // two nodes of the mode have a text, also when a feature is empty
    return isModeNode(a) && isModeNode(b) ? Feature::simValText(double(v)) : QByteArray();
}

QByteArray DataFeatureFile::simText(Node* a, Node* b, float* value)
{
    return rate(a, b, value, nullptr);
}

QByteArray DataFeatureFile::simTextLocked(Node* a, Node* b, float* value)
{
    // simText leaves mutexIndex alone, so it can be wrapped here and also be called by code that
    // holds that lock already.
    QMutexLocker li(&mutexIndex);
    return simText(a, b, value);
}

float DataFeatureFile::similarity(Node* a, Node* b)
{
    return rateValue(a, b, nullptr);
}

float DataFeatureFile::similarityFrozen(Node* a, Node* b)
{
    return rateValue(a, b, nullptr, true);
}

QByteArray DataFeatureFile::simTextFrozenOf(Node* a, Node* b, float* value)
{
    return rate(a, b, value, nullptr, true);
}

float DataFeatureFile::similarityLocked(Node* a, Node* b)
{
    QMutexLocker li(&mutexIndex);
    return similarity(a, b);
}

bool DataFeatureFile::isSimilar(Node* a, Node* b, QByteArray& text)
{
    const float limit = edgeLimit();
    QMutexLocker li(&mutexIndex);
    float v = 0.0f;
    bool rated = false;
    text = rate(a, b, &v, &rated);
    // The rated test matters when the limit is 0: a pair with an empty feature has the value 0,
    // which would otherwise reach it. Equality counts as similar.
    return rated && limit <= v;
}

Edge* DataFeatureFile::newEdge(Node* a, Node* b, bool force)
{
    const float limit = edgeLimit();
    QMutexLocker li(&mutexIndex);
    float v = 0.0f;
    bool rated = false;
    const QByteArray text = rate(a, b, &v, &rated);
    // a forced edge is made whatever the rating, also where a feature is empty (its text
    // "0.00"); two nodes of another mode get none
    if (text.isEmpty() || (!force && (!rated || v < limit)))
        return nullptr;
    int side;
    {
        // mutex is taken just for the list look-ups and the side, after the rating has finished
        // with it. mutexIndex stays held until the edge is filed, so neither node can leave in
        // between.
        QMutexLocker ld(&mutex);
        // a pair with a node that is in neither list has no side
        const bool bothIn = (sNs.contains(a) || sNq.contains(a)) && (sNs.contains(b) || sNq.contains(b));
        side = bothIn ? pairSide(a, b) : 0;
    }
    if (side == 0)
        return nullptr;
    // The rating text becomes the edge's key, by which sortEdges orders it and edgeIndexBySim
    // finds it.
    auto* e = new Edge(newEID(), text, edgeLevelDef());
    addEdge(a, b, e, side);
    return e;
}

// ---------------------------------------------------------------- nodes

Node* DataFeatureFile::findNode(const QString& path, int side)
{
    // The path is matched exactly as given. addNodeNoLock files nodes under absolute, cleaned
    // paths, so a relative path does not find them.
    QMutexLocker li(&mutexIndex);
    Node* n = nullptr;
    if (side == 1)
        n = mPathNodes.value(path, nullptr);
    else if (side == 2)
        n = mPathNodeq.value(path, nullptr);
    else if (side == 0)
        n = mPathNodeq.value(path, nullptr) ? mPathNodeq.value(path) : mPathNodes.value(path, nullptr);
    // isModeNode is false for null too, so a missing path and a node of another type give the same
    // null result.
    return isModeNode(n) ? n : nullptr;
}

Node* DataFeatureFile::newNode()
{
    return makeNode(newNID(), QString(), IniMng::getInt(IniKey::NODE_LEVEL_DEF), false);
}

Node* DataFeatureFile::newNodeFromPath(const QString& path)
{
    // isFile is false for a folder as well as for a missing path, so neither one gets a node.
    if (!QFileInfo(path).isFile())
        return nullptr;
    // The image is read and its feature computed before mutexIndex is taken, so a slow file does
    // not hold up other users of the data set. The price is that the duplicate check comes
    // afterwards.
    Node* node = makeNode(newNID(), path, IniMng::getInt(IniKey::NODE_LEVEL_DEF), true);
    QMutexLocker li(&mutexIndex);
    // When the path is taken, addNodeNoLock has already rewritten node->path to its absolute form,
    // which is why node->path and not path is the key for the look-up below.
    if (addNodeNoLock(node, 1))
        return node;
    // the self side holds that file already: the caller gets the node that stands for it
    Node* known = mPathNodes.value(node->path, nullptr);
    // The refused node was entered in no list, map or tree, so it can be destroyed directly.
    delete node;
    return known;
}

bool DataFeatureFile::addNode(Node* node, int side)
{
    QMutexLocker li(&mutexIndex);
    return addNodeNoLock(node, side);
}

// Files the node in the path map and the list in one hold of mutex, then gives it leaves once
// mutex is released, because the tree reads nodes under that lock. The caller holds mutexIndex,
// which keeps the gap between the two steps closed to other edits.
bool DataFeatureFile::addNodeNoLock(Node* node, int side)
{
    if (!isModeNode(node) || (side != 1 && side != 2))
        return false;
    {
        QMutexLocker ld(&mutex);
        // Done under mutex because other threads may read the path of a node that is already filed
        // on the other side.
        node->path = absoluteNodePath(node->path);
        QMap<QString, Node*>& map = side == 1 ? mPathNodes : mPathNodeq;
        // one look-up: the place found is where the path goes. A search files a folder's
        // sorted listing, so a path beyond the last one is the rule: it goes to the end
        // without a descent through the map
        const auto at = map.isEmpty() || (--map.end()).key() < node->path ? map.end() : map.lowerBound(node->path);
        // lowerBound gives the first key not below the path, so one comparison settles whether it
        // is taken. With keys "/a" and "/c", the path "/b" lands on "/c", differs from it and is
        // inserted just before it.
        if (at != map.end() && at.key() == node->path)
            return false;
        bModified = true;
        map.insert(at, node->path, node);
        (side == 1 ? sNs : sNq).append(node);
    }
    // One tree serves both sides, so a node that is already filed on the other side has its leaves
    // and must not get a second set.
    if (!treeHas(node))
        treeInsert(node);
    return true;
}

void DataFeatureFile::removeNode(Node* node)
{
    if (!node)
        return;
    QMutexLocker li(&mutexIndex);
    removeNodeNoLock(node);
}

// Unfiles the edge from the node map and the list before it is handed on for destruction, so
// neither keeps a pointer to it. The side then counts as unsorted, and the next sortEdges sorts it
// again.
void DataFeatureFile::destroyEdgeNoLock(Edge* e, int side)
{
    NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
    if (!m.containsEdge(e))
        return; // an edge filed twice under one node was taken out already
    m.removeEdge(e);
    unlistEdgeNoLock(e, side);
    (side == 1 ? bsEsSorted : bsEqSorted) = false;
    destroyEdgeLaterNoLock(e);
}

void DataFeatureFile::removeNodeNoLock(Node* node)
{
    // The leaves go first, while mutex is still free, since the tree's lock comes before mutex in
    // the lock order.
    treeRemove(node);
    {
        QMutexLocker ld(&mutex);
        bModified = true;
        for (int side = 1; side <= 2; ++side) {
            // The edges are copied into a list because destroyEdgeNoLock changes the map that they
            // come from.
            const QList<Edge*> es = (side == 1 ? mNEs : mNEq).values(node);
            for (Edge* e : es)
                destroyEdgeNoLock(e, side);
            unmapPathNoLock(node, side);
        }
    }
    // Called after the block above has released mutex; by now the node has no leaves, edges or
    // path keys left.
    takeNode(node);
}

void DataFeatureFile::updateNodeFeature(Node* stored, Node* fresh)
{
    // With stored equal to fresh there would be nothing to copy, so the call ends before any lock
    // is taken.
    if (!isModeNode(stored) || !isModeNode(fresh) || stored == fresh)
        return;
    QMutexLocker li(&mutexIndex);
    {
        QMutexLocker ld(&mutex);
        // The feature was computed without the locks, so membership has to be checked again here,
        // in the same hold as the writes below.
        if (!containsNode(stored, SIDE_BOTH))
            return; // it left while its feature was computed
        stored->copyFeature(fresh);
        stored->setFileNames(fresh->fileNames());
        rekeyPathNoLock(stored, fresh->path);
        detachFromBlockFileNoLock(stored);
    }
    // The tree follows only after mutex is released and the new feature is in place, since the
    // position of the leaves is derived from the stored feature.
    treeUpdate(stored);
}

void DataFeatureFile::reindexNode(Node* node)
{
    if (isModeNode(node))
        treeUpdate(node);
}

void DataFeatureFile::indexLoadedNodes(const QMap<int, Node*>& loaded)
{
    int k = 0;
    for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it, ++k) {
        // The counter is tested first, so bAbort is read for nodes 0, 16, 32 and so on. An abort
        // set before the start indexes nothing; a later one leaves the nodes so far indexed.
        if (k % 16 == 0 && bAbort)
            break;
        Node* n = it.value();
        if (!isModeNode(n))
            continue;
        // The path used as map key comes from a copy filled by getNode, called before mutex is
        // taken below.
        Node copy;
        getNode(n, &copy);
        if (!treeHas(n))
            treeInsert(n);
        QMutexLocker ld(&mutex);
        // QMap::insert replaces an existing entry, so if two loaded nodes share a path, the one
        // with the higher id ends up in the map.
        mPathNodes.insert(copy.path, n);
    }
}

// ---------------------------------------------------------------- clearing

void DataFeatureFile::clearNoLock()
{
    // The tree is emptied before mutex is taken, as the lock order asks, and before the nodes are
    // destroyed, so no leaf is left pointing at a deleted node.
    treeClear();
    QMutexLocker ld(&mutex);
    forgetCacheBookkeepingNoLock();
    // A node may be listed on both sides. Collecting the pointers in a set makes sure that it is
    // deleted once.
    QSet<Node*> nodes;
    for (const IndexedList<Node>* list : {&sNs, &sNq})
        for (Node* n : *list)
            nodes.insert(n);
    qDeleteAll(nodes);
    qDeleteAll(sEs);
    qDeleteAll(sEq);
    // qDeleteAll destroys the objects but leaves the pointers in place, so the lists and maps have
    // to be emptied in this same hold of mutex.
    for (IndexedList<Node>* list : {&sNs, &sNq})
        list->clear();
    for (IndexedList<Edge>* list : {&sEs, &sEq})
        list->clear();
    for (QMap<QString, Node*>* map : {&mPathNodes, &mPathNodeq})
        map->clear();
    for (NodeEdgeMap* map : {&mNEs, &mNEq})
        map->clear();
    mCacheBlock.clear();
    lCacheBlock.clear();
    releaseCacheFolderNoLock();
    strDirBase.clear();
    uniNID = uniEID = 0;
    nMemNode = nMemEdge = 0;
    bModified = bsEsSorted = bsEqSorted = false;
}

void DataFeatureFile::clear()
{
    QMutexLocker li(&mutexIndex);
    // The cache goes first, while strDirBase and the cache bookkeeping that clearNoLock resets are
    // still there.
    if (IniMng::getBool(IniKey::B_CACHE_MEM))
        clearCacheAll();
    clearNoLock();
}

void DataFeatureFile::clearWithCache()
{
    QMutexLocker li(&mutexIndex);
    clearCacheAll();
    clearNoLock();
}

void DataFeatureFile::deleteQueryInfo()
{
    QMutexLocker li(&mutexIndex);
    const QList<Node*> queryOnly = releaseQuerySide();
    for (Node* n : queryOnly) {
        // The leaves must go before the node is deleted, or the tree would keep a dangling
        // pointer.
        treeRemove(n);
        delete n;
    }
}

// ---------------------------------------------------------------- file edits

bool DataFeatureFile::moveNodeToDust(Node* node, QString& dustPath)
{
    if (!isModeNode(node))
        return false;
    QMutexLocker li(&mutexIndex);
    Node copy;
    getNode(node, &copy);
    if (QFileInfo::exists(copy.path)) {
        QString target = IniMng::getDustPath(copy.path);
        if (!AuxFile::moveUnique(copy.path, target)) {
            AuxLog::warning(QStringLiteral("%1: cannot move %2 into the dust box %3")
                                .arg(QLatin1String(className()), copy.path, target));
            // Leaving here, before removeNodeNoLock, keeps the node in the data set as long as its
            // file stays at the old place.
            return false;
        }
        dustPath = target;
    }
    removeNodeNoLock(node);
    return true;
}

bool DataFeatureFile::renameNode(Node* node, QString& newPath)
{
    if (!isModeNode(node))
        return false;
    QMutexLocker li(&mutexIndex);
    // The copy has the mode's own node type, feature included, because setNode writes it back into
    // the stored node. moveNodeToDust only needs the path and makes do with a plain Node.
    const std::unique_ptr<Node> copy = copyOf(node);
    const QString oldPath = copy->path;
    newPath = AuxFile::absolutePath(newPath);
    // The file is moved before the data set is touched, so a failed move needs no undoing in the
    // node, the edges or the path maps.
    if (!AuxFile::moveUnique(oldPath, newPath)) {
        AuxLog::warning(QStringLiteral("%1: cannot rename %2 to %3").arg(QLatin1String(className()), oldPath, newPath));
        return false;
    }
    copy->path = newPath;
    setNode(node, copy.get());
    for (int side = 1; side <= 2; ++side) {
        // The edges and their nodes are gathered in one hold of mutex and rated after it, because
        // simText takes mutex again when it reads the features. mutexIndex keeps the edges alive
        // meanwhile.
        QList<QPair<Edge*, QList<Node*>>> pairs;
        {
            QMutexLocker ld(&mutex);
            const NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
            for (Edge* e : m.values(node))
                pairs.append(qMakePair(e, m.nodesOf(e)));
        }
        for (const auto& p : pairs) {
            if (p.second.size() != 2)
                continue;
            const QByteArray text = simText(p.second.at(0), p.second.at(1), nullptr);
            QMutexLocker ld(&mutex);
            p.first->key = text;
        }
    }
    QMutexLocker ld(&mutex);
    for (QMap<QString, Node*>* map : {&mPathNodes, &mPathNodeq}) {
        // The entry moves only if it belongs to this node; another node filed under the old path
        // on the other side keeps its key.
        if (map->value(oldPath, nullptr) == node) {
            map->remove(oldPath);
            map->insert(newPath, node);
        }
    }
    return true;
}

// ---------------------------------------------------------------- candidates

void DataFeatureFile::gatherCandidates(Node* node, QList<Node*>& out, int compType, bool cut, quint64 asOf)
{
    out.clear();
    if (!isModeNode(node))
        return;
    QMutexLocker li(&mutexIndex);
    bool inS, inQ;
    {
        // The side is noted under mutex and the lock released before the tree search. mutexIndex,
        // held throughout, keeps both answers true until the filter at the end.
        QMutexLocker ld(&mutex);
        inS = sNs.contains(node);
        inQ = sNq.contains(node);
    }
    // For a self node the query nodes come in the order of the path list, and paths without a
    // query node are skipped. The cut to NE_MAX does not apply to this branch.
    if (compType == 2 && inS) {
        const QStringList paths = IniMng::getStringList(IniKey::QUERY_PATH_LIST);
        for (const QString& p : paths) {
            Node* q = mPathNodeq.value(p, nullptr);
            if (isModeNode(q))
                out.append(q);
        }
    } else if (compType == 1 || inQ) {
        treeSearch(node, out, asOf);
        const int neMax = IniMng::getInt(IniKey::NE_MAX);
        // The cut comes before the side filter, so the result can be shorter than the limit. With
        // a limit of 100 and 130 proposals the first 100 stay, and if 30 of those are on the wrong
        // side, 70 are returned.
        if (cut && neMax > 0 && out.size() > neMax)
            out.erase(out.begin() + neMax, out.end());
    }
    QMutexLocker ld(&mutex);
    dropBySideNoLock(out, compType, inS, inQ);
}

// The self side is tested before the query side, so a node on both sides is treated as a self node
// and keeps only query candidates when compType is 2. With compType 1 the node's own side plays no
// part: query candidates are dropped either way.
void DataFeatureFile::dropBySideNoLock(QList<Node*>& out, int compType, bool inS, bool inQ) const
{
    auto dropped = [&](Node* c) {
        const bool candQ = sNq.contains(c);
        if (compType == 1)
            return candQ;
        if (inS)
            return !candQ;
        return inQ && candQ;
    };
    // remove_if keeps the order of the remaining candidates, so the order in which the tree
    // proposed them survives the filter.
    out.erase(std::remove_if(out.begin(), out.end(), dropped), out.end());
}

void DataFeatureFile::findCandidates(Node* node, QList<Node*>& out, int compType)
{
    gatherCandidates(node, out, compType, false);
}

void DataFeatureFile::findNeighbours(Node* node, QList<Node*>& out, int compType)
{
    gatherCandidates(node, out, compType, true);
}

QList<Node*> DataFeatureFile::candidateNodes(Node* node, int compType)
{
    QList<Node*> out;
    findNeighbours(node, out, compType);
    return out;
}

QList<Node*> DataFeatureFile::candidatesAsOfLocked(Node* node, int compType, quint64 asOf)
{
    QList<Node*> out;
    gatherCandidates(node, out, compType, false, asOf);
    return out;
}

bool DataFeatureFile::candidatesFrozenOf(Node* node, int compType, quint64 asOf, const SearchSettings& settings,
                                         QList<Node*>& out)
{
    // gatherCandidates without its locks: the same steps, read as they stand
    out.clear();
    // True with an empty list is a final answer: a node of another type has no candidates. False
    // instead tells the caller to ask again through the locking form.
    if (!isModeNode(node))
        return true;
    const bool inS = sNs.contains(node);
    const bool inQ = sNq.contains(node);
    if (compType == 2 && inS)
        return false; // the query list
    if (compType == 1 || inQ) {
        if (!treeSearchFrozen(node, out, asOf, settings))
            return false;
    }
    dropBySideNoLock(out, compType, inS, inQ);
    return true;
}

QList<Node*> DataFeatureFile::allCandidateNodes(Node* node, int compType)
{
    QList<Node*> out;
    findCandidates(node, out, compType);
    return out;
}

// ---------------------------------------------------------------- re-edge

QList<Edge*> DataFeatureFile::edgesToRecheckNoLock(Node* node, int side, const QList<Node*>& near) const
{
    const NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
    QList<Edge*> edges = m.values(node);
    // The set answers the duplicate test quickly while the list keeps the order, the node's own
    // edges first.
    QSet<Edge*> listed(edges.begin(), edges.end());
    for (Node* c : near) {
        for (Edge* e : m.values(c)) {
            if (!listed.contains(e) && m.joins(e, c, node)) {
                listed.insert(e);
                edges.append(e);
            }
        }
    }
    return edges;
}

bool DataFeatureFile::copiesStillPair(Node* a, Node* b, const QByteArray&)
{
    bool rated = false;
    // work copies: nothing else sees them, so their features are read without a lock
    const float v = rateValue(a, b, &rated, true);
    return rated && v >= edgeLimit();
}

// Called by recheckSide without mutex, because rateValue takes it to read the features. An unrated
// pair does not hold, so a feature that became empty loses its edges even if the limit is 0.
bool DataFeatureFile::pairHolds(Node* node, Node* other)
{
    bool rated = false;
    const float v = rateValue(node, other, &rated);
    return rated && v >= edgeLimit();
}

// Works through a snapshot of the edges and takes mutex anew for each short step, since pairHolds
// has to run without it. The caller's hold of mutexIndex keeps other threads from destroying an
// edge between the snapshot and its turn.
void DataFeatureFile::recheckSide(Node* node, const Node* copy, int side, const QList<Node*>& near, QList<Node*>& out)
{
    NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
    QList<Edge*> edges;
    {
        QMutexLocker ld(&mutex);
        edges = edgesToRecheckNoLock(node, side, near);
    }
    for (Edge* e : edges) {
        QList<Node*> ns;
        {
            QMutexLocker ld(&mutex);
            ns = m.nodesOf(e);
        }
        if (ns.size() != 2)
            continue;
        Node* other = ns.at(0) == node ? ns.at(1) : ns.at(0);
        if (pairHolds(node, other))
            continue;
        // out is shared by the passes over both sides, so a partner that loses an edge on each of
        // them is still listed once.
        if (!out.contains(other))
            out.append(other);
        QMutexLocker ld(&mutex);
        destroyEdgeNoLock(e, side);
    }
    // follow a path change in the path map of the node's own side
    QMutexLocker ld(&mutex);
    QMap<QString, Node*>& map = side == 1 ? mPathNodes : mPathNodeq;
    // An empty path is never made a key. When the map already gives this node for its path,
    // nothing is written.
    if ((side == 1 ? sNs : sNq).contains(node) && !copy->path.isEmpty() && map.value(copy->path, nullptr) != node) {
        unmapPathNoLock(node, side);
        map.insert(copy->path, node);
    }
}

void DataFeatureFile::reEdgeNode(Node* node, QList<Node*>& out)
{
    out.clear();
    if (!isModeNode(node))
        return;
    QMutexLocker li(&mutexIndex);
    if (!containsNodeLocked(node, 0))
        return; // it has left: it gets no leaf again
    const std::unique_ptr<Node> copy = copyOf(node);
    // Stays empty unless the leaves moved. In the other cases only the edges already filed under
    // the node are checked again, as no new neighbourhood was searched.
    QList<Node*> near;
    if (featureEmptyOf(copy.get())) {
        // an image that became unreadable leaves the tree; a node whose contents are in a
        // cache block keeps its leaves
        if (isBlockInMemory(node))
            treeRemove(node);
    } else if (!treeHas(node)) {
        treeInsert(node);
    } else if (treeUpdate(node)) {
        // Searched only when treeUpdate reports a change, which spares the search for an unchanged
        // feature.
        treeSearch(node, near);
    }
    for (int side = 1; side <= 2; ++side)
        recheckSide(node, copy.get(), side, near, out);
}

// ---------------------------------------------------------------- edges

void DataFeatureFile::edgeNodes(Edge* edge, QList<Node*>& out, int side)
{
    out.clear();
    if (side != 1 && side != 2)
        return;
    QMutexLocker li(&mutexIndex);
    // Nodes to remove are collected first and removed after mutex is released, because
    // removeNodeNoLock calls the tree and takes mutex itself.
    QList<Node*> gone;
    {
        QMutexLocker ld(&mutex);
        NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
        const QList<Node*> ns = m.nodesOf(edge);
        if (ns.size() != 2) {
            // an edge that is not filed under exactly two nodes cannot be shown: take it out
            m.removeEdge(edge);
            if ((side == 1 ? sEs : sEq).removeOne(edge))
                (side == 1 ? bsEsSorted : bsEqSorted) = false;
            return;
        }
        for (Node* n : ns) {
            // A node whose path is held by a different node in the map counts as gone too, since
            // the comparison is by pointer.
            if (side == 1 && edgeNodesDropsLeftNodes() && mPathNodes.value(n->path, nullptr) != n)
                gone.append(n);
        }
        if (gone.isEmpty())
            out = ns;
    }
    for (Node* n : gone)
        removeNodeNoLock(n);
}

QList<Node*> DataFeatureFile::edgesOfNode(Node* node, int side)
{
    QMutexLocker li(&mutexIndex);
    return connectedNodes(node, side);
}

QList<Edge*> DataFeatureFile::edgeListOfNodes(const QList<Node*>& nodes, int side)
{
    if (side != 1 && side != 2)
        return QList<Edge*>();
    QMutexLocker li(&mutexIndex);
    return edgesOfNodes(nodes, side);
}

int DataFeatureFile::edgeCount(int side)
{
    QMutexLocker li(&mutexIndex);
    // The base class name is needed: an unqualified call would come back to this override and try
    // to take mutexIndex again.
    return Data::edgeCount(side);
}

void DataFeatureFile::sortEdges(int side)
{
    QMutexLocker ld(&mutex);
    // QByteArray compares its bytes as unsigned, then the longer key as the greater
    auto sortList = [](IndexedList<Edge>& list, bool& sorted) {
        if (sorted)
            return;
        // Keys are compared as text, highest first, so "0.95" comes before "0.80". This matches
        // the order of the numbers as long as the keys have the same count of digits before the
        // point.
        std::sort(list.begin(), list.end(), [](const Edge* x, const Edge* y) { return x->key > y->key; });
        sorted = true;
    };
    if (side == 1 || side == 0)
        sortList(sEs, bsEsSorted);
    if (side == 2 || side == 0)
        sortList(sEq, bsEqSorted);
}

void DataFeatureFile::sortEdgesLocked(int side)
{
    QMutexLocker li(&mutexIndex);
    sortEdges(side);
}

int DataFeatureFile::edgeIndexBySim(float value, int side)
{
    if (side != 1 && side != 2)
        return 0;
    QMutexLocker li(&mutexIndex);
    // sortEdges takes and releases mutex itself, so it has to finish before mutex is taken below
    // for reading the list.
    sortEdges(side);
    const QByteArray target = Feature::simValText(double(value));
    QMutexLocker ld(&mutex);
    const QList<Edge*>& list = (side == 1 ? sEs : sEq).toList();
    // Binary search, valid only on the descending order made above. With keys "0.95", "0.90",
    // "0.80" and the target "0.90" the result is 2, as an equal key still counts; a target below
    // all keys gives 3, the size of the list.
    return int(std::partition_point(list.begin(), list.end(), [&](const Edge* e) { return !(e->key < target); }) -
               list.begin());
}

Edge* DataFeatureFile::findEdgeNoLock(Node* a, Node* b)
{
    QMutexLocker ld(&mutex);
    const int side = pairSide(a, b);
    if (side == 0)
        return nullptr;
    return (side == 1 ? mNEs : mNEq).edgeBetween(a, b);
}

Edge* DataFeatureFile::findEdge(Node* a, Node* b)
{
    QMutexLocker li(&mutexIndex);
    return findEdgeNoLock(a, b);
}

bool DataFeatureFile::dropEdge(Node* a, Node* b)
{
    QMutexLocker li(&mutexIndex);
    // findEdgeNoLock releases mutex before it returns. The edge stays valid until mutex is taken
    // again because every removal needs mutexIndex, which is held here.
    Edge* e = findEdgeNoLock(a, b);
    if (!e)
        return false;
    QMutexLocker ld(&mutex);
    // The level is compared as an unsigned byte, so a level of -1 reads as 255 and ranks high
    // instead of low.
    if (quint8(e->level) > edgeLevelDef())
        return false;
    // The side is read from the map that holds the edge, so the pair's side need not be worked out
    // a second time.
    destroyEdgeNoLock(e, mNEs.containsEdge(e) ? 1 : 2);
    return true;
}

// ---------------------------------------------------------------- mode header and dump

void DataFeatureFile::writeViewLimits(QDataStream& s, bool withHigh)
{
    // The order high, low, edge is the stored layout and has to stay the same as in
    // readViewLimits.
    if (withHigh)
        s << IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH);
    s << IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW) << IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE);
}

// out is filled while reading, so after a false result it may hold partial or refused values and
// must not be applied. Without the high limit, out.high keeps the value it came with.
bool DataFeatureFile::readViewLimits(QDataStream& s, bool withHigh, ViewLimits& out)
{
    out.withHigh = withHigh;
    if (withHigh)
        s >> out.high;
    s >> out.low >> out.edge;
    // One test after the reads is enough, since a QDataStream keeps its error status once a read
    // has failed.
    if (s.status() != QDataStream::Ok) {
        AuxLog::warning(QStringLiteral("Mode header: the view limits cannot be read"));
        return false;
    }
    auto inRange = [](double d) { return d >= 0.0 && d <= 1.0; }; // false for NaN too
    if ((withHigh && !inRange(out.high)) || !inRange(out.low) || !inRange(out.edge)) {
        AuxLog::warning(QStringLiteral("Mode header refused: view limits %1, %2, %3 are not within 0 to 1")
                            .arg(out.high)
                            .arg(out.low)
                            .arg(out.edge));
        return false;
    }
    return true;
}

void DataFeatureFile::applyViewLimits(const ViewLimits& v)
{
    if (v.withHigh)
        applyLimit(HIGH_KEYS, v.high, imode);
    applyLimit(LOW_KEYS, v.low, imode);
    applyLimit(EDGE_KEYS, v.edge, imode);
}

void DataFeatureFile::readModeHeader(QDataStream& s, bool withHigh, ImgFeatureAvgHash*& extractor)
{
    qint32 nbit = 0;
    s >> nbit;
    ViewLimits limits;
    // The limits are read before nbit is judged, so a header refused for its nbit has still been
    // read to its end and the stream stands behind it.
    if (!readViewLimits(s, withHigh, limits))
        return;
    if (!ImgFeatureAvgHash::isValidNbit(nbit)) {
        AuxLog::warning(QStringLiteral("Mode header refused: nbit %1 is not a multiple of 4 from 4 to 64").arg(nbit));
        return;
    }
    // Made only after both checks, so a refused header leaves a null extractor null. The pointer
    // is passed by reference, so the new object lands in the caller's own variable.
    if (!extractor)
        extractor = new ImgFeatureAvgHash();
    extractor->nbit = nbit;
    applyViewLimits(limits);
}

void DataFeatureFile::readModeHeader(QDataStream& s, bool withHigh, ImgFeatureOpenCV*& extractor)
{
    QStringList detectorList, featureList;
    ViewLimits limits;
    // The lists come before the limits in the stream, so if they cannot be read the position of
    // the limits is unknown and the header is given up.
    if (!ImgFeatureOpenCV::readParaLists(s, detectorList, featureList)) {
        AuxLog::warning(QStringLiteral("Mode header: the parameter lists cannot be read"));
        return;
    }
    if (!readViewLimits(s, withHigh, limits))
        return;
    if (!extractor)
        extractor = new ImgFeatureOpenCV();
    // A refusal here only logs, and control goes on to the limits. If the extractor was just made
    // above, it stays with its default parameters.
    if (!extractor->setPara(detectorList, featureList))
        AuxLog::warning(QStringLiteral("Mode header: detector %1 not accepted, the extractor is kept")
                            .arg(detectorList.join(QLatin1Char(','))));
    applyViewLimits(limits);
}

void DataFeatureFile::printDebug()
{
    auto count = [](const char* label, int n) { printLine(QByteArray(label) + QByteArray::number(n)); };
    printLine(QByteArray(className()) + "::printDebug()");
    // printLine writes raw bytes, so the folder name is first converted to the system's local
    // encoding.
    printLine("  strDirBase=" + Platform::localCodec()->fromUnicode(strDirBase));
    count("  uniNID=", uniNID);
    count("  uniEID=", uniEID);
    count("  sNs.size()=", sNs.size());
    count("  sNq.size()=", sNq.size());
    count("  sEs.size()=", sEs.size());
    count("  sEq.size()=", sEq.size());
    for (const NodeEdgeMap* m : {&mNEs, &mNEq}) {
        printLine(m == &mNEs ? "  mNEs:" : "  mNEq:");
        count("    size()=", m->size());
        count("    ukey.size()=", m->uniqueKeys().size());
        count("     val.size()=", m->values().size());
    }
    printLine(QByteArray("  bsEsSorted:") + (bsEsSorted ? "1" : "0"));
    printLine(QByteArray("  bsEqSorted:") + (bsEqSorted ? "1" : "0"));
}
