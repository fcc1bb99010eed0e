/*
 * Holds a graph of nodes and edges in two parallel sets of containers, a self side and a query
 * side, guarded by one mutex. Public operations take the mutex and then work through NoLock
 * helpers, since locking it twice in one thread would deadlock. An edge enters a side's list and
 * multimap together in fileEdgeNoLock and leaves both in dropEdgeNoLock, so the two stay in step.
 * Which side a pair belongs to is worked out from membership in the self list. Node creation,
 * similarity texts, sorting and header reading are neutral defaults here, left for derived classes
 * to override.
 */
#include "data/Data.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/AuxData.h"

#include <QLockFile>
#include <QSet>
#include <QTextCodec>

#include <cstdio>
#include <limits>

Data::Data() = default;

// Takes no lock: an object being destroyed must already be out of use by other threads. The lost
// nodes are not in the side lists any more, so nothing else would free them.
Data::~Data()
{
    qDeleteAll(lLostNode);
    releaseCacheFolderNoLock();
}

bool Data::isModified()
{
    QMutexLocker lock(&mutex);
    return bModified;
}

void Data::setModified()
{
    QMutexLocker lock(&mutex);
    bModified = true;
}

void Data::setDirBase(const QString& path)
{
    QMutexLocker lock(&mutex);
    strDirBase = path;
}

QString Data::dirBase()
{
    QMutexLocker lock(&mutex);
    return strDirBase;
}

int Data::newNID()
{
    QMutexLocker lock(&mutex);
    // Node ids never wrap into negative numbers: at the top of the range the last id is given
    // again. Loads renumber stored ids far below it, so only about a billion nodes made in one
    // data set would get there.
    if (uniNID == std::numeric_limits<int>::max())
        return uniNID;
    // The caller gets the value from before the step: with uniNID at 5 this returns 5 and leaves 6
    // for the next call.
    return uniNID++;
}

int Data::newEID()
{
    QMutexLocker lock(&mutex);
    return uniEID++;
}

bool Data::containsEdge(Edge* edge, int side)
{
    switch (side) {
    case SIDE_BOTH:
        return sEs.contains(edge) || sEq.contains(edge);
    case SIDE_SELF:
        return sEs.contains(edge);
    case SIDE_QUERY:
        return sEq.contains(edge);
    default:
        return false;
    }
}

bool Data::containsNode(Node* node, int side)
{
    switch (side) {
    case SIDE_BOTH:
        return sNs.contains(node) || sNq.contains(node);
    case SIDE_SELF:
        return sNs.contains(node);
    case SIDE_QUERY:
        return sNq.contains(node);
    default:
        return false;
    }
}

bool Data::containsEdgeLocked(Edge* edge, int side)
{
    QMutexLocker lock(&mutex);
    // The qualified call bypasses virtual dispatch, so this exact test runs under the lock
    // whatever a derived class overrides. An override that locked the mutex itself would deadlock
    // here.
    return Data::containsEdge(edge, side);
}

bool Data::containsNodeLocked(Node* node, int side)
{
    QMutexLocker lock(&mutex);
    return Data::containsNode(node, side);
}

bool Data::containsPath(const QString& path, int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case SIDE_BOTH:
        return mPathNodes.contains(path) || mPathNodeq.contains(path);
    case SIDE_SELF:
        return mPathNodes.contains(path);
    case SIDE_QUERY:
        return mPathNodeq.contains(path);
    default:
        return false;
    }
}

QStringList Data::selfNodePaths()
{
    QMutexLocker lock(&mutex);
    return mPathNodes.keys();
}

// SIDE_BOTH adds the sizes of the two lists, so a node listed on both sides counts twice, just as
// nodeAt meets it twice when counting through with the same side value.
int Data::nodeCount(int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case SIDE_BOTH:
        return sNs.size() + sNq.size();
    case SIDE_SELF:
        return sNs.size();
    case SIDE_QUERY:
        return sNq.size();
    default:
        return 0;
    }
}

namespace {

// Treats the two lists as one sequence, self items first. With 3 self and 2 query items, index 3
// gives the first query item, index 4 the second, and index 5 gives null because 5 - 3 is not
// below 2.
template <typename T> T* itemAt(const IndexedList<T>& self, const IndexedList<T>& query, int index, int side)
{
    switch (side) {
    case Data::SIDE_BOTH:
        // A negative index would pass the next comparison and reach at(), so it has to be turned
        // away first.
        if (index < 0)
            return nullptr;
        if (index < self.size())
            return self.at(index);
        if (index - self.size() < query.size())
            return query.at(index - self.size());
        return nullptr;
    case Data::SIDE_SELF:
        return self.value(index);
    case Data::SIDE_QUERY:
        return query.value(index);
    default:
        return nullptr;
    }
}

} // namespace

Node* Data::nodeAt(int index, int side)
{
    QMutexLocker lock(&mutex);
    return itemAt(sNs, sNq, index, side);
}

Node* Data::findNode(const QString& path, int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case SIDE_BOTH: {
        Node* n = mPathNodes.value(path, nullptr);
        return n ? n : mPathNodeq.value(path, nullptr);
    }
    case SIDE_SELF:
        return mPathNodes.value(path, nullptr);
    case SIDE_QUERY:
        return mPathNodeq.value(path, nullptr);
    default:
        return nullptr;
    }
}

// removeNodes calls this once per node with the mutex free, so an override can take the mutex
// itself. The default leaves the node where it is.
void Data::removeNode(Node*) {}

void Data::reindexNode(Node*) {}

Node* Data::newNode()
{
    return nullptr;
}

Node* Data::newNodeFromPath(const QString&)
{
    return nullptr;
}

Node* Data::readNodeFromPath(const QString&)
{
    return nullptr;
}

// Owns the node from the moment of the call. The default files nothing, so it destroys the node
// and the caller must not touch that pointer afterwards; null is fine, since delete ignores it.
Node* Data::fileReadNode(Node* node)
{
    delete node;
    return nullptr;
}

Edge* Data::newEdge(Node*, Node*, bool)
{
    return nullptr;
}

QByteArray Data::keyTextLocked(Node*, Node*)
{
    return QByteArray();
}

// The default never writes through the float pointer, so a caller that reads the value afterwards
// must have initialised it.
QByteArray Data::simTextLocked(Node*, Node*, float*)
{
    return QByteArray();
}

QByteArray Data::matchTextLocked(Node*, Node*)
{
    return QByteArray();
}

QByteArray Data::keyText(Node*, Node*)
{
    return QByteArray();
}

QByteArray Data::simText(Node*, Node*, float*)
{
    return QByteArray();
}

QByteArray Data::matchText(Node*, Node*)
{
    return QByteArray();
}

float Data::similarityLocked(Node*, Node*)
{
    return 0.0f;
}

float Data::similarity(Node*, Node*)
{
    return 0.0f;
}

QList<Node*> Data::nodesOfKey(const QByteArray&)
{
    return QList<Node*>();
}

int Data::edgeCount(int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case SIDE_BOTH:
        return sEs.size() + sEq.size();
    case SIDE_SELF:
        return sEs.size();
    case SIDE_QUERY:
        return sEq.size();
    default:
        return 0;
    }
}

Edge* Data::edgeAt(int index, int side)
{
    QMutexLocker lock(&mutex);
    return itemAt(sEs, sEq, index, side);
}

void Data::addEdge(Node* a, Node* b, Edge* edge, int side)
{
    QMutexLocker lock(&mutex);
    fileEdgeNoLock(a, b, edge, side);
}

// The caller holds the mutex and passes SIDE_SELF or SIDE_QUERY, the two values that have
// containers. List and multimap are filled together because later look-ups go through the multimap
// while counting and indexing go through the list.
void Data::fileEdgeNoLock(Node* a, Node* b, Edge* edge, int side)
{
    bModified = true;
    if (side == SIDE_SELF) {
        sEs.append(edge);
        mNEs.insertEdge(a, b, edge);
        // The edge was appended at the end regardless of its place in the sorted order, so the
        // order can no longer be relied on.
        bsEsSorted = false;
    } else if (side == SIDE_QUERY) {
        sEq.append(edge);
        mNEq.insertEdge(a, b, edge);
        bsEqSorted = false;
    }
    if (edge)
        nMemEdge += edge->memSize();
}

int Data::addEdgeOnPairSide(Node* a, Node* b, Edge* edge)
{
    QMutexLocker lock(&mutex);
    // Both this test and the filing below use forms without a lock, because the mutex is already
    // held; calling addEdge here would block on it.
    const int side = edgeSide(a, b);
    if (side != SIDE_NON)
        fileEdgeNoLock(a, b, edge, side);
    return side;
}

QList<Edge*> Data::edges(int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case SIDE_BOTH:
        // Both lists are copied in the same hold, so the two halves of the result describe the
        // same moment.
        return sEs.toList() + sEq.toList();
    case SIDE_SELF:
        return sEs.toList();
    case SIDE_QUERY:
        return sEq.toList();
    default:
        return QList<Edge*>();
    }
}

void Data::nodesOfEdge(Edge* edge, QList<Node*>& out, int side)
{
    QMutexLocker lock(&mutex);
    out = (side == SIDE_SELF ? mNEs : mNEq).nodesOf(edge);
}

namespace {

// Collects items once each: a short list is searched in place, a long one through a set, so
// that a node with few edges costs no allocation of a set and a hub stays linear.
template <typename T> class UniqueList
{
public:
    // Keeps a reference to the caller's list, which must outlive this object. The list must be
    // changed only through add from here on, or the set built later would disagree with it.
    explicit UniqueList(QList<T*>& out) : out(out) {}
    void exclude(T* p) { excluded = p; }
    void add(T* p)
    {
        // The excluded pointer starts as null, so null items are dropped until exclude names
        // another pointer.
        if (p == excluded)
            return;
        if (out.size() < 32) {
            if (out.contains(p))
                return;
            out.append(p);
            // The set has to take over all items gathered so far at this exact point. The 32nd
            // item triggers the copy, and from the 33rd on only the set is asked, so anything
            // missing from it would be accepted a second time.
            if (out.size() == 32)
                seen = QSet<T*>(out.begin(), out.end());
            return;
        }
        if (seen.contains(p))
            return;
        seen.insert(p);
        out.append(p);
    }

private:
    QList<T*>& out;
    QSet<T*> seen;
    T* excluded = nullptr;
};

} // namespace

// Gathers the self side first, then the query side, and within a side follows the order of the
// given nodes. An edge joining two of those nodes is met once from each end and kept at the first
// meeting.
QList<Edge*> Data::edgesOfNodes(const QList<Node*>& nodes, int side)
{
    QMutexLocker lock(&mutex);
    QList<Edge*> out;
    // The tests below only ask whether the side is not the opposite one, so an unknown value such
    // as 7 would pass both and gather from both maps.
    if (side < SIDE_BOTH || side > SIDE_QUERY)
        return out;
    UniqueList<Edge> unique(out);
    auto gather = [&](const NodeEdgeMap& m) {
        for (Node* n : nodes) {
            m.forEachEdgeOf(n, [&](Edge* e) { unique.add(e); });
        }
    };
    if (side != SIDE_QUERY)
        gather(mNEs);
    if (side != SIDE_SELF)
        gather(mNEq);
    return out;
}

QList<Node*> Data::connectedNodes(Node* node, int side)
{
    QMutexLocker lock(&mutex);
    QList<Node*> out;
    if (side < SIDE_BOTH || side > SIDE_QUERY)
        return out;
    UniqueList<Node> unique(out);
    // Walking the ends of each edge meets the starting node every time, so it is shut out before
    // the walk begins.
    unique.exclude(node);
    auto gather = [&](const NodeEdgeMap& m) {
        m.forEachEdgeOf(node, [&](Edge* e) { m.forEachNodeOf(e, [&](Node* other) { unique.add(other); }); });
    };
    if (side != SIDE_QUERY)
        gather(mNEs);
    if (side != SIDE_SELF)
        gather(mNEq);
    return out;
}

// Turns the node's edges into records that hold no pointers. Partners are named by path and side,
// which lets the records survive the deletion of the node and be matched to whatever nodes exist
// when keptEdgesRestore runs.
KeptEdges Data::keptEdgesOf(Node* node)
{
    QMutexLocker lock(&mutex);
    KeptEdges out;
    if (!node)
        return out;
    QSet<Edge*> loops; // an edge from the node to itself is filed under it twice
    auto keep = [&](const NodeEdgeMap& m, int side) {
        m.forEachEdgeOf(node, [&](Edge* e) {
            const QList<Node*> ends = m.nodesOf(e);
            // A record can only describe an edge with exactly two ends, one of them this node.
            // Anything else is logged and dropped, since the partner chosen below would be
            // arbitrary.
            if (ends.size() != 2 || (ends.at(0) != node && ends.at(1) != node)) {
                AuxLog::warning(QStringLiteral("keptEdgesOf: an edge of %1 is filed under %2 nodes, not kept")
                                    .arg(node->path)
                                    .arg(ends.size()));
                return;
            }
            // For a loop the map walk arrives twice at the same edge. The first visit is recorded
            // with the node as its own partner, and the second is recognised by the set and
            // skipped.
            if (ends.at(0) == ends.at(1)) {
                if (loops.contains(e))
                    return;
                loops.insert(e);
            }
            const bool first = ends.at(0) == node;
            Node* partner = first ? ends.at(1) : ends.at(0);
            KeptEdge k;
            k.partnerPath = partner->path;
            // The path alone is not enough to find the partner again, because each side has its
            // own path map and may hold the same path.
            k.partnerSide = sideOfNode(partner);
            k.nodeFirst = first;
            k.side = side;
            k.key = e->key;
            k.level = e->level;
            out.append(k);
        });
    };
    keep(mNEs, SIDE_SELF);
    keep(mNEq, SIDE_QUERY);
    return out;
}

// Takes the old partners from the records and leaves out any edge that no longer fits the current
// graph, going on with the next one. The edges returned are already filed and owned by the data
// set.
QList<Edge*> Data::keptEdgesRestore(Node* node, const KeptEdges& kept)
{
    QMutexLocker lock(&mutex);
    QList<Edge*> made;
    if (!node || kept.isEmpty())
        return made;
    // a pair that is joined already (the node stood for a path the data set held) keeps its edge
    QSet<Node*> joined[2]; // the node's partners on the self side and on the query side
    for (int i = 0; i < 2; ++i) {
        const NodeEdgeMap& m = i == 0 ? mNEs : mNEq;
        m.forEachEdgeOf(node, [&](Edge* e) {
            int ends = 0;
            Node* other = nullptr;
            m.forEachNodeOf(e, [&](Node* n) {
                if (n == node)
                    ++ends;
                else
                    other = n;
            });
            // An ordinary edge shows another node, which is noted as a partner. A loop shows no
            // other node but counts this one twice, so the node itself is noted. An edge showing
            // this node only once and nobody else joins no pair and is ignored.
            if (other || ends >= 2)
                joined[i].insert(other ? other : node);
        });
    }
    for (const KeptEdge& k : kept) {
        Node* partner = (k.partnerSide == SIDE_QUERY ? mPathNodeq : mPathNodes).value(k.partnerPath, nullptr);
        if (!partner) {
            AuxLog::warning(
                QStringLiteral("keptEdgesRestore: the partner %1 of %2 is no longer held, its edge stays away")
                    .arg(k.partnerPath, node->path));
            continue;
        }
        Node* a = k.nodeFirst ? node : partner;
        Node* b = k.nodeFirst ? partner : node;
        const int side = edgeSide(a, b);
        // The side is worked out afresh from present membership. If a partner kept as a self node
        // (side 1) is now only a query node, the pair gives 2 and is refused. As kept sides are 1
        // or 2, this also stops pairs that now give SIDE_NON, which the choice of set below relies
        // on.
        if (side != k.side) {
            AuxLog::warning(QStringLiteral("keptEdgesRestore: %1 and %2 are no pair of side %3 any more (now %4), "
                                           "their edge stays away")
                                .arg(node->path, k.partnerPath)
                                .arg(k.side)
                                .arg(side));
            continue;
        }
        QSet<Node*>& partners = joined[side == SIDE_SELF ? 0 : 1];
        // Only edges that existed before this loop are in the set. Edges made here are not added
        // to it, so two kept edges to the same partner are both filed again.
        if (partners.contains(partner)) {
            AuxLog::warning(
                QStringLiteral("keptEdgesRestore: %1 and %2 are joined already").arg(node->path, k.partnerPath));
            continue;
        }
        Edge* e = nullptr;
        try {
            // The id comes straight from the counter because newEID would try to take the mutex
            // that is already held.
            e = new Edge(uniEID++, k.key, k.level);
        } catch (const std::bad_alloc&) {
            AuxLog::error(
                QStringLiteral("keptEdgesRestore: Failed new Edge() for %1 and %2").arg(node->path, k.partnerPath));
            continue;
        }
        fileEdgeNoLock(a, b, e, side);
        made.append(e);
    }
    return made;
}

namespace {

// The side whose multimap holds the edge between a and b: side 0 means the self side when
// both are self nodes and the query side when exactly one is; 0 when there is none.
int resolveSide(const IndexedList<Node>& sNs, Node* a, Node* b, int side)
{
    if (side == Data::SIDE_SELF || side == Data::SIDE_QUERY)
        return side;
    if (side != Data::SIDE_BOTH)
        return Data::SIDE_NON;
    // Counts self membership only: a self node with a query node gives 1 and so the query side,
    // two query nodes give 0 and no side. A self node paired with itself counts 2 and stays on the
    // self side. A count of 1 does not prove that the other node is in the data set; edgeSide adds
    // that test.
    const int inSelf = (sNs.contains(a) ? 1 : 0) + (sNs.contains(b) ? 1 : 0);
    if (inSelf == 2)
        return Data::SIDE_SELF;
    if (inSelf == 1)
        return Data::SIDE_QUERY;
    return Data::SIDE_NON;
}

} // namespace

// The quick exit is skipped when foundSide is given, because the caller then expects the side to
// be written even if no edge turns up.
Edge* Data::edgeBetweenNoLock(Node* a, Node* b, int side, int* foundSide)
{
    // the searches ask this of every candidate, and most have no edge at all
    if (!foundSide && ((!mNEs.hasEdges(a) && !mNEq.hasEdges(a)) || (!mNEs.hasEdges(b) && !mNEq.hasEdges(b))))
        return nullptr;
    const int s = resolveSide(sNs, a, b, side);
    if (foundSide)
        *foundSide = s;
    if (s == SIDE_NON)
        return nullptr;
    return (s == SIDE_SELF ? mNEs : mNEq).edgeBetween(a, b);
}

Edge* Data::edgeBetween(Node* a, Node* b, int side)
{
    QMutexLocker lock(&mutex);
    return edgeBetweenNoLock(a, b, side);
}

bool Data::removeEdge(Node* a, Node* b, int side)
{
    // Read before locking, so the settings are not consulted while the mutex is held.
    const int levelDef = IniMng::getInt(IniKey::EDGE_LEVEL_DEF);
    QMutexLocker lock(&mutex);
    int s = SIDE_NON;
    Edge* e = edgeBetweenNoLock(a, b, side, &s);
    // The default level itself is still removable: with a setting of 2, edges of level 0 to 2 go
    // and one of level 3 stays.
    if (!e || int(e->level) > levelDef)
        return false; // none, or a level raised by the user keeps it
    return dropEdgeNoLock(e, s);
}

// Order matters: the edge leaves the multimap and the list while its pointer is still valid, and
// is destroyed last. After a true result the caller must not use the pointer, even though a batch
// removal may keep the object alive a little longer.
bool Data::dropEdgeNoLock(Edge* edge, int side)
{
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return false;
    NodeEdgeMap& m = side == SIDE_SELF ? mNEs : mNEq;
    IndexedList<Edge>& list = side == SIDE_SELF ? sEs : sEq;
    // Presence in either container is enough to go on, so an edge found in just one of them is
    // still cleared out.
    if (!m.containsEdge(edge) && !list.contains(edge))
        return false;
    m.removeEdge(edge);
    unlistEdgeNoLock(edge, side);
    (side == SIDE_SELF ? bsEsSorted : bsEqSorted) = false;
    destroyEdgeLaterNoLock(edge);
    return true;
}

void Data::unlistEdgeNoLock(Edge* edge, int side)
{
    IndexedList<Edge>& list = side == SIDE_SELF ? sEs : sEq;
    if (bBatchRemoval)
        list.markRemoved(edge);
    else
        list.removeOne(edge);
}

void Data::destroyEdgeLaterNoLock(Edge* edge)
{
    if (bBatchRemoval)
        edgesLeaving.append(edge);
    else
        delete edge;
}

void Data::removeNodes(const QList<Node*>& nodes)
{
    {
        // The inner block lets the mutex go before the loop, as removeNode is called without it
        // and may need to lock.
        QMutexLocker lock(&mutex);
        bBatchRemoval = true;
    }
    for (Node* node : nodes)
        removeNode(node);
    QMutexLocker lock(&mutex);
    // The flag is cleared in the same hold as the sweeps. Otherwise a removal slipping in between
    // could mark items that no sweep would collect.
    bBatchRemoval = false;
    sNs.sweep();
    sNq.sweep();
    sEs.sweep();
    sEq.sweep();
    // Must follow the sweeps, so that no list still holds an edge when it is destroyed. qDeleteAll
    // frees the objects but leaves their pointers in the list, hence the clear after it.
    qDeleteAll(edgesLeaving);
    edgesLeaving.clear();
}

void Data::dropEdgesOfNodeNoLock(Node* node)
{
    for (int side = SIDE_SELF; side <= SIDE_QUERY; ++side) {
        const NodeEdgeMap& m = side == SIDE_SELF ? mNEs : mNEq;
        // Works on a copy of the node's edges, because dropEdgeNoLock changes the multimap during
        // the loop.
        const QList<Edge*> es = m.values(node);
        for (Edge* e : es) {
            // an edge from the node to itself is filed twice: the second finds it gone
            if (m.containsEdge(e))
                dropEdgeNoLock(e, side);
        }
    }
}

void Data::sortEdgesLocked(int) {}

void Data::sortEdges(int) {}

namespace {

// Levels 3 and 5 with the value 3: FILTER_OVER shows the pair as both are at least 3, while
// FILTER_UNDER hides it because of the 5, and FILTER_EQ hides it because one level equals 3.
// Unknown filter values show everything.
bool nodeFilterShows(int filter, int v, int la, int lb)
{
    switch (filter) {
    case Data::FILTER_NE:
        return la == v && lb == v;
    case Data::FILTER_EQ:
        return la != v && lb != v;
    case Data::FILTER_OVER:
        return la >= v && lb >= v;
    case Data::FILTER_UNDER:
        return la <= v && lb <= v;
    case Data::FILTER_EQ_BOTH:
        return la == lb;
    case Data::FILTER_NE_BOTH:
        return la != lb;
    default:
        return true;
    }
}

bool edgeFilterShows(int filter, int v, int le)
{
    switch (filter) {
    case Data::FILTER_NE:
        return le == v;
    case Data::FILTER_EQ:
        return le != v;
    case Data::FILTER_OVER:
        return le >= v;
    case Data::FILTER_UNDER:
        return le <= v;
    default:
        return true;
    }
}

// Whether the filter value reads its level value setting (the rules that compare with it).
bool usesValue(int filter)
{
    // Relies on the four comparing filters having consecutive values, 2 to 5. A new filter that
    // compares with the setting must fall in this range, or its value would be taken as 0.
    return filter >= Data::FILTER_NE && filter <= Data::FILTER_UNDER;
}

} // namespace

namespace {

// Whether an edge key's similarity (its text up to a "/") lies outside the view limits.
bool keyOutside(const QByteArray& key, float low, float high)
{
    const QString text = AuxData::bytesToText(key);
    const int slash = text.indexOf(QLatin1Char('/'));
    bool ok = false;
    // A key reading "0.97/0.50" is cut at position 4 and gives 0.97, which is inside limits of 0.9
    // and 1.0. Both limits are inclusive. Text that is no number counts as 0, so it is hidden once
    // the low limit is above 0.
    float sim = (slash < 0 ? text : text.left(slash)).trimmed().toFloat(&ok);
    if (!ok)
        sim = 0.0f;
    return sim < low || sim > high;
}

} // namespace

// Tests run from the node levels to the edge: a missing node or a pair of query nodes is hidden at
// once, then the node filter decides, and the edge rules apply only if an edge exists. Keep the
// rules in step with isFilteredOutFrozen, which gives the same answer from prepared settings.
bool Data::isFilteredOut(Node* a, Node* b)
{
    if (!a || !b)
        return true;
    // The neighbour searches call this for every candidate: each setting is read only when
    // the answer depends on it.
    const int nodeFilter = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM);
    const int nodeVal = usesValue(nodeFilter) ? IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL) : 0;

    int edgeLevel = 0;
    QByteArray key;
    {
        // One hold of the lock for the side test and the edge lookup.
        QMutexLocker lock(&mutex);
        if (sNq.contains(a) && sNq.contains(b))
            return true;
        if (!nodeFilterShows(nodeFilter, nodeVal, int(a->level), int(b->level)))
            return true;
        Edge* e = edgeBetweenNoLock(a, b, SIDE_BOTH);
        // With no edge there is neither a level nor a similarity to judge, so a pair that passed
        // the node filter is shown.
        if (!e)
            return false;
        // Level and key are copied out while the lock is held, because another thread may destroy
        // the edge as soon as it is released.
        edgeLevel = int(e->level);
        key = e->key;
    }
    const int edgeFilter = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM);
    const int edgeVal = usesValue(edgeFilter) ? IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL) : 0;
    if (!edgeFilterShows(edgeFilter, edgeVal, edgeLevel))
        return true;
    return keyOutside(key, float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW)),
                      float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH)));
}

// Values that the chosen filters do not use stay 0. Candidates judged with one such snapshot are
// measured alike, even if a setting changes while the search runs.
Data::SearchSettings Data::SearchSettings::read()
{
    SearchSettings s;
    s.neMax = IniMng::getInt(IniKey::NE_MAX);
    s.nodeFilter = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM);
    s.nodeVal = usesValue(s.nodeFilter) ? IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL) : 0;
    s.edgeFilter = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM);
    s.edgeVal = usesValue(s.edgeFilter) ? IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL) : 0;
    s.high = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH));
    s.low = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW));
    return s;
}

bool Data::isFilteredOutFrozen(Node* a, Node* b, const SearchSettings& s)
{
    if (!a || !b)
        return true;
    if (sNq.contains(a) && sNq.contains(b))
        return true;
    if (!nodeFilterShows(s.nodeFilter, s.nodeVal, int(a->level), int(b->level)))
        return true;
    // Gives the answer isFilteredOut gives for a pair without an edge. It has to come before the
    // look-up, which would read the edge maps.
    if (s.searchedHasNoEdge)
        return false;
    const Edge* e = edgeBetweenNoLock(a, b, SIDE_BOTH);
    if (!e)
        return false;
    if (!edgeFilterShows(s.edgeFilter, s.edgeVal, int(e->level)))
        return true;
    // The key is read in place, without a copy, since the caller guarantees that this edge cannot
    // disappear meanwhile.
    return keyOutside(e->key, s.low, s.high);
}

void Data::indexLoadedNodes(const QMap<int, Node*>&) {}

void Data::getNode(Node* stored, Node* out)
{
    if (!stored || !out)
        return;
    QMutexLocker lock(&mutex);
    stored->copyDataTo(out);
}

void Data::readHeader(QDataStream&) {}

void Data::readHeader6(QDataStream&) {}

void Data::writeHeader(QDataStream&) {}

namespace {

void debugLine(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    // Flushing after each line gets it out of the buffer at once, so the lines already printed
    // survive if the program stops abruptly afterwards.
    std::fflush(stdout);
}

void debugMultiMap(const char* title, const NodeEdgeMap& m)
{
    debugLine(title);
    debugLine("    size()=" + QByteArray::number(m.size()));
    debugLine("    ukey.size()=" + QByteArray::number(m.uniqueKeys().size()));
    debugLine("     val.size()=" + QByteArray::number(m.values().size()));
}

} // namespace

void Data::printDebug()
{
    debugLine("Data::printDebug()");
    debugLine("  strDirBase=" + Platform::localCodec()->fromUnicode(strDirBase));
    debugLine("  uniNID=" + QByteArray::number(uniNID));
    debugLine("  uniEID=" + QByteArray::number(uniEID));
    debugLine("  sNs.size()=" + QByteArray::number(sNs.size()));
    debugLine("  sNq.size()=" + QByteArray::number(sNq.size()));
    debugLine("  sEs.size()=" + QByteArray::number(sEs.size()));
    debugLine("  sEq.size()=" + QByteArray::number(sEq.size()));
    debugLine("  mPathNodes.size()=" + QByteArray::number(mPathNodes.size()));
    debugLine("  mPathNodeq.size()=" + QByteArray::number(mPathNodeq.size()));
    debugMultiMap("  mNEs:", mNEs);
    debugMultiMap("  mNEq:", mNEq);
    debugLine(QByteArray("  bsEsSorted:") + (bsEsSorted ? "1" : "0"));
    debugLine(QByteArray("  bsEqSorted:") + (bsEqSorted ? "1" : "0"));
}

// ---- shared non-virtual operations ----

void Data::setNode(Node* stored, Node* source)
{
    if (!stored || !source)
        return;
    QMutexLocker lock(&mutex);
    setNodeNoLock(stored, source);
}

void Data::setNodeNoLock(Node* stored, Node* source)
{
    source->copyDataTo(stored);
    // Set after the copy, so that nothing copied from the source can undo it.
    stored->bDirty = true;
    // A node whose block is in a block file now holds fresh contents in memory: the block
    // file must not overwrite them when it is read back.
    detachFromBlockFileNoLock(stored);
}

void Data::takeNode(Node* node)
{
    QMutexLocker lock(&mutex);
    takeNodeNoLock(node);
}

void Data::takeNodeNoLock(Node* node)
{
    // The query list wins when a node is on both sides, and a second call then takes it from the
    // self list. The self list is also the fallback for a node on neither side, which the next
    // test catches.
    IndexedList<Node>& list = sNq.contains(node) ? sNq : sNs;
    if (!list.contains(node))
        return;
    if (bBatchRemoval)
        list.markRemoved(node);
    else
        list.removeOne(node);
    detachFromBlockFileNoLock(node);
}

// Leaves bModified alone as well as the path map, so a caller adding a node this way sees to both.
void Data::appendNodeS(Node* node)
{
    QMutexLocker lock(&mutex);
    sNs.append(node);
}

void Data::appendNodeQ(Node* node)
{
    QMutexLocker lock(&mutex);
    sNq.append(node);
}

int Data::sideOfEdge(Edge* edge)
{
    if (sEq.contains(edge))
        return SIDE_QUERY;
    if (sEs.contains(edge))
        return SIDE_SELF;
    return SIDE_NON;
}

// The query list is asked first, so a node on both sides is reported as a query node. pairSide
// differs here: it looks at self membership alone and counts the same node as a self node.
int Data::sideOfNode(Node* node)
{
    if (sNq.contains(node))
        return SIDE_QUERY;
    if (sNs.contains(node))
        return SIDE_SELF;
    return SIDE_NON;
}

int Data::pairSide(Node* a, Node* b)
{
    return resolveSide(sNs, a, b, SIDE_BOTH);
}

int Data::edgeSide(Node* a, Node* b)
{
    const int side = pairSide(a, b);
    if (side == SIDE_QUERY && !sNq.contains(a) && !sNq.contains(b))
        return SIDE_NON; // a self node and one that is not in the data set
    return side;
}

void Data::unmapPathNoLock(Node* node, int side)
{
    if (!node || (side != SIDE_SELF && side != SIDE_QUERY))
        return;
    QMap<QString, Node*>& m = side == SIDE_SELF ? mPathNodes : mPathNodeq;
    auto it = m.find(node->path);
    // The entry under this path may belong to a different node, which must keep it, so the stored
    // pointer is compared before erasing.
    if (it != m.end() && it.value() == node) {
        m.erase(it);
        return;
    }
    // The node's path changed without the map being told: find its entry by value.
    for (auto jt = m.begin(); jt != m.end(); ++jt) {
        // Linear in the size of the map, and reached only when the look-up by path did not find
        // this node. Erasing makes the iterator invalid, so the walk has to end there.
        if (jt.value() == node) {
            m.erase(jt);
            return;
        }
    }
}

QList<Node*> Data::releaseQuerySide()
{
    QMutexLocker lock(&mutex);
    QList<Node*> queryOnly;
    QSet<Node*> seen;
    for (Node* n : sNq) {
        // A node that is also on the self side is still owned there. Returning it would lead the
        // caller to destroy a node that sNs and its edges still use.
        if (!sNs.contains(n) && !seen.contains(n)) {
            seen.insert(n);
            queryOnly.append(n);
        }
    }
    // The edges are freed while the list and multimap still name them, which is acceptable only
    // because both are emptied before the mutex is released.
    qDeleteAll(sEq);
    sEq.clear();
    sNq.clear();
    mPathNodeq.clear();
    mNEq.clear();
    bsEqSorted = false;
    return queryOnly;
}
