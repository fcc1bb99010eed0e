#include "data/Data.h"

#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/AuxData.h"

#include <QSet>
#include <QTextCodec>

#include <cstdio>
#include <limits>

Data::Data() = default;

Data::~Data() = default;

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
    case 0:
        return sEs.contains(edge) || sEq.contains(edge);
    case 1:
        return sEs.contains(edge);
    case 2:
        return sEq.contains(edge);
    default:
        return false;
    }
}

bool Data::containsNode(Node* node, int side)
{
    switch (side) {
    case 0:
        return sNs.contains(node) || sNq.contains(node);
    case 1:
        return sNs.contains(node);
    case 2:
        return sNq.contains(node);
    default:
        return false;
    }
}

bool Data::containsEdgeLocked(Edge* edge, int side)
{
    QMutexLocker lock(&mutex);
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
    case 0:
        return mPathNodes.contains(path) || mPathNodeq.contains(path);
    case 1:
        return mPathNodes.contains(path);
    case 2:
        return mPathNodeq.contains(path);
    default:
        return false;
    }
}

int Data::nodeCount(int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case 0:
        return sNs.size() + sNq.size();
    case 1:
        return sNs.size();
    case 2:
        return sNq.size();
    default:
        return 0;
    }
}

namespace {

template <typename T> T* itemAt(const IndexedList<T>& self, const IndexedList<T>& query, int index, int side)
{
    switch (side) {
    case 0:
        if (index < 0)
            return nullptr;
        if (index < self.size())
            return self.at(index);
        if (index - self.size() < query.size())
            return query.at(index - self.size());
        return nullptr;
    case 1:
        return self.value(index);
    case 2:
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
    case 0: {
        Node* n = mPathNodes.value(path, nullptr);
        return n ? n : mPathNodeq.value(path, nullptr);
    }
    case 1:
        return mPathNodes.value(path, nullptr);
    case 2:
        return mPathNodeq.value(path, nullptr);
    default:
        return nullptr;
    }
}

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

Edge* Data::newEdge(Node*, Node*, bool)
{
    return nullptr;
}

QByteArray Data::keyTextLocked(Node*, Node*)
{
    return QByteArray();
}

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
    case 0:
        return sEs.size() + sEq.size();
    case 1:
        return sEs.size();
    case 2:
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
    bModified = true;
    if (side == 1) {
        sEs.append(edge);
        mNEs.insertEdge(a, b, edge);
        bsEsSorted = false;
    } else if (side == 2) {
        sEq.append(edge);
        mNEq.insertEdge(a, b, edge);
        bsEqSorted = false;
    }
    if (edge)
        nMemEdge += edge->memSize();
}

QList<Edge*> Data::edges(int side)
{
    QMutexLocker lock(&mutex);
    switch (side) {
    case 0:
        return sEs.toList() + sEq.toList();
    case 1:
        return sEs.toList();
    case 2:
        return sEq.toList();
    default:
        return QList<Edge*>();
    }
}

void Data::nodesOfEdge(Edge* edge, QList<Node*>& out, int side)
{
    QMutexLocker lock(&mutex);
    out = (side == 1 ? mNEs : mNEq).nodesOf(edge);
}

namespace {

// Collects items once each: a short list is searched in place, a long one through a set, so
// that a node with few edges costs no allocation of a set and a hub stays linear.
template <typename T> class UniqueList
{
public:
    explicit UniqueList(QList<T*>& out) : out(out) {}
    void exclude(T* p) { excluded = p; }
    void add(T* p)
    {
        if (p == excluded)
            return;
        if (out.size() < 32) {
            if (out.contains(p))
                return;
            out.append(p);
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

QList<Edge*> Data::edgesOfNodes(const QList<Node*>& nodes, int side)
{
    QMutexLocker lock(&mutex);
    QList<Edge*> out;
    if (side < 0 || side > 2)
        return out;
    UniqueList<Edge> unique(out);
    auto gather = [&](const NodeEdgeMap& m) {
        for (Node* n : nodes) {
            for (auto it = m.constFind(n); it != m.constEnd() && it.key() == n; ++it)
                unique.add(it.value());
        }
    };
    if (side == 0 || side == 1)
        gather(mNEs);
    if (side == 0 || side == 2)
        gather(mNEq);
    return out;
}

QList<Node*> Data::connectedNodes(Node* node, int side)
{
    QMutexLocker lock(&mutex);
    QList<Node*> out;
    if (side < 0 || side > 2)
        return out;
    UniqueList<Node> unique(out);
    unique.exclude(node);
    auto gather = [&](const NodeEdgeMap& m) {
        for (auto it = m.constFind(node); it != m.constEnd() && it.key() == node; ++it) {
            m.forEachNodeOf(it.value(), [&](Node* other) { unique.add(other); });
        }
    };
    if (side == 0 || side == 1)
        gather(mNEs);
    if (side == 0 || side == 2)
        gather(mNEq);
    return out;
}

namespace {

// The side whose multimap holds the edge between a and b: side 0 means the self side when
// both are self nodes and the query side when exactly one is; 0 when there is none.
int resolveSide(const IndexedList<Node>& sNs, Node* a, Node* b, int side)
{
    if (side == 1 || side == 2)
        return side;
    if (side != 0)
        return 0;
    const int inSelf = (sNs.contains(a) ? 1 : 0) + (sNs.contains(b) ? 1 : 0);
    if (inSelf == 2)
        return 1;
    if (inSelf == 1)
        return 2;
    return 0;
}

Edge* edgeBetweenIn(const NodeEdgeMap& m, Node* a, Node* b)
{
    // b's edges newest first; the first that is also filed under a.
    for (auto it = m.constFind(b); it != m.constEnd() && it.key() == b; ++it) {
        if (m.isFiledUnder(it.value(), a))
            return it.value();
    }
    return nullptr;
}

} // namespace

Edge* Data::edgeBetween(Node* a, Node* b, int side)
{
    QMutexLocker lock(&mutex);
    const int s = resolveSide(sNs, a, b, side);
    if (s == 0)
        return nullptr;
    return edgeBetweenIn(s == 1 ? mNEs : mNEq, a, b);
}

bool Data::removeEdge(Node* a, Node* b, int side)
{
    Edge* e = edgeBetween(a, b, side);
    if (!e)
        return false;
    if (int(e->level) > IniMng::getInt(IniKey::EDGE_LEVEL_DEF))
        return false;
    {
        QMutexLocker lock(&mutex);
        const int s = resolveSide(sNs, a, b, side);
        if (s == 0)
            return false;
        NodeEdgeMap& m = s == 1 ? mNEs : mNEq;
        // Another thread may have taken the edge between the two holds of the lock.
        if (!m.containsEdge(e))
            return false;
        m.remove(a, e);
        m.remove(b, e);
        if (s == 1) {
            sEs.removeOne(e);
            bsEsSorted = false;
        } else {
            sEq.removeOne(e);
            bsEqSorted = false;
        }
        // An edge filed under other nodes too stays owned by the data set.
        if (m.containsEdge(e) || sEs.contains(e) || sEq.contains(e))
            return true;
    }
    delete e;
    return true;
}

void Data::sortEdgesLocked(int) {}

void Data::sortEdges(int) {}

namespace {

bool nodeFilterShows(int filter, int v, int la, int lb)
{
    switch (filter) {
    case 2:
        return la == v && lb == v;
    case 3:
        return la != v && lb != v;
    case 4:
        return la >= v && lb >= v;
    case 5:
        return la <= v && lb <= v;
    case 6:
        return la == lb;
    case 7:
        return la != lb;
    default:
        return true;
    }
}

bool edgeFilterShows(int filter, int v, int le)
{
    switch (filter) {
    case 2:
        return le == v;
    case 3:
        return le != v;
    case 4:
        return le >= v;
    case 5:
        return le <= v;
    default:
        return true;
    }
}

} // namespace

bool Data::isFilteredOut(Node* a, Node* b)
{
    if (!a || !b)
        return true;
    // The neighbour searches call this for every candidate: each setting is read only when
    // the answer depends on it.
    const int nodeFilter = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM);
    const int nodeVal = nodeFilter >= 2 && nodeFilter <= 5 ? IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL) : 0;

    int edgeLevel = 0;
    QByteArray key;
    {
        // One hold of the lock for the side test and the edge lookup.
        QMutexLocker lock(&mutex);
        if (sNq.contains(a) && sNq.contains(b))
            return true;
        if (!nodeFilterShows(nodeFilter, nodeVal, int(a->level), int(b->level)))
            return true;
        const int s = resolveSide(sNs, a, b, 0);
        Edge* e = s == 0 ? nullptr : edgeBetweenIn(s == 1 ? mNEs : mNEq, a, b);
        if (!e)
            return false;
        edgeLevel = int(e->level);
        key = e->key;
    }
    const int edgeFilter = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM);
    const int edgeVal = edgeFilter >= 2 && edgeFilter <= 5 ? IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL) : 0;
    if (!edgeFilterShows(edgeFilter, edgeVal, edgeLevel))
        return true;
    const float high = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH));
    const float low = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW));
    const QString text = AuxData::bytesToText(key);
    const int slash = text.indexOf(QLatin1Char('/'));
    bool ok = false;
    float sim = (slash < 0 ? text : text.left(slash)).trimmed().toFloat(&ok);
    if (!ok)
        sim = 0.0f;
    return sim < low || sim > high;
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
    source->copyDataTo(stored);
    stored->bDirty = true;
    // A node whose block is in a block file now holds fresh contents in memory: the block
    // file must not overwrite them when it is read back.
    detachFromBlockFileNoLock(stored);
}

void Data::takeNode(Node* node)
{
    QMutexLocker lock(&mutex);
    if (sNq.contains(node))
        sNq.removeOne(node);
    else if (sNs.contains(node))
        sNs.removeOne(node);
    else
        return;
    detachFromBlockFileNoLock(node);
}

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
        return 2;
    if (sEs.contains(edge))
        return 1;
    return 0;
}

int Data::sideOfNode(Node* node)
{
    if (sNq.contains(node))
        return 2;
    if (sNs.contains(node))
        return 1;
    return 0;
}

int Data::pairSide(Node* a, Node* b)
{
    const int inSelf = (sNs.contains(a) ? 1 : 0) + (sNs.contains(b) ? 1 : 0);
    if (inSelf == 2)
        return 1;
    if (inSelf == 1)
        return 2;
    return 0;
}

void Data::unmapPathNoLock(Node* node, int side)
{
    if (!node || (side != 1 && side != 2))
        return;
    QMap<QString, Node*>& m = side == 1 ? mPathNodes : mPathNodeq;
    auto it = m.find(node->path);
    if (it != m.end() && it.value() == node) {
        m.erase(it);
        return;
    }
    // The node's path changed without the map being told: find its entry by value.
    for (auto jt = m.begin(); jt != m.end(); ++jt) {
        if (jt.value() == node) {
            m.erase(jt);
            return;
        }
    }
}
