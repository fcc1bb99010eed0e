#include "modes/DataBinBase.h"

#include "core/AuxFile.h"
#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QDir>
#include <QMutexLocker>
#include <QPair>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// AuxFile::absolutePath without asking the system for the working folder when the path is
// absolute already (the same result; a search or a load makes every node path this way).
QString absoluteNodePath(const QString& path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : AuxFile::absolutePath(path);
}

} // namespace

DataBinBase::~DataBinBase()
{
    QMutexLocker lm(&mutexMode);
    clearNoLock();
}

// ---------------------------------------------------------------- digest index

void DataBinBase::fileFN(const QByteArray& digest, Node* node)
{
    mFN.insert(digest, node);
    mNF.insert(node, digest);
}

void DataBinBase::unfileFN(const QByteArray& digest, Node* node)
{
    if (mFN.remove(digest, node) > 0)
        mNF.remove(node, digest);
}

void DataBinBase::unfileFNAll(Node* node)
{
    const QList<QByteArray> filed = mNF.values(node);
    const QSet<QByteArray> digests(filed.begin(), filed.end());
    for (const QByteArray& d : digests)
        mFN.remove(d, node);
    mNF.remove(node);
}

QList<QByteArray> DataBinBase::uniqueKeysFN()
{
    QMutexLocker lm(&mutexMode);
    return mFN.uniqueKeys();
}

// ---------------------------------------------------------------- nodes

Node* DataBinBase::findNode(const QString& path, int side)
{
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    const QMap<QString, Node*>* map = nullptr;
    if (side == SIDE_SELF || (side == SIDE_BOTH && !mPathNodeq.contains(path)))
        map = &mPathNodes;
    else if (side == SIDE_QUERY || side == SIDE_BOTH)
        map = &mPathNodeq;
    return map ? map->value(path, nullptr) : nullptr;
}

void DataBinBase::removeNode(Node* node)
{
    if (!node)
        return;
    QMutexLocker lm(&mutexMode);
    removeNodeNoLock(node);
}

void DataBinBase::removeNodeNoLock(Node* node)
{
    // the index holds the pointer only: its entries go in any case
    unfileFNAll(node);
    // the edges, the path entries and the list entry go in one hold: an edge filed at the
    // same time finds the node either with all of them or with none
    QMutexLocker ld(&mutex);
    // a node that has left already is not read: whoever took it out may have destroyed it
    if (!containsNode(node, SIDE_BOTH))
        return;
    bModified = true;
    dropEdgesOfNodeNoLock(node);
    for (int side : {SIDE_SELF, SIDE_QUERY})
        unmapPathNoLock(node, side);
    takeNodeNoLock(node);
}

bool DataBinBase::addNode(Node* node, int side)
{
    if (!node)
        return false;
    QMutexLocker lm(&mutexMode);
    return addNodeNoLock(node, side, nullptr);
}

bool DataBinBase::addNodeNoLock(Node* node, int side, Node** held)
{
    node->path = absoluteNodePath(node->path);
    if (!isModeNode(node) || (side != SIDE_SELF && side != SIDE_QUERY))
        return false;
    // the path test and the filing in one hold
    QMutexLocker ld(&mutex);
    QMap<QString, Node*>& map = side == SIDE_SELF ? mPathNodes : mPathNodeq;
    const auto it = map.constFind(node->path);
    if (it != map.constEnd()) {
        if (held)
            *held = it.value();
        return false;
    }
    bModified = true;
    map.insert(node->path, node);
    (side == SIDE_SELF ? sNs : sNq).append(node);
    indexAddedNodeNoLock(node);
    return true;
}

Node* DataBinBase::offerNewNode(Node* node)
{
    // A path the self side holds already gives the node that holds it, so that a caller
    // waiting for the returned node to appear in the data set is not left waiting.
    Node* held = nullptr;
    {
        QMutexLocker lm(&mutexMode);
        if (addNodeNoLock(node, SIDE_SELF, &held))
            return node;
    }
    delete node;
    return held;
}

void DataBinBase::filterBySide(Node* node, QList<Node*>& out, int compType)
{
    QMutexLocker ld(&mutex);
    const bool inS = sNs.contains(node);
    const bool inQ = sNq.contains(node);
    auto dropped = [&](Node* c) {
        const bool candQ = sNq.contains(c);
        if (compType == SIDE_SELF)
            return candQ;
        if (inS)
            return !candQ;
        return inQ && candQ;
    };
    out.erase(std::remove_if(out.begin(), out.end(), dropped), out.end());
}

bool DataBinBase::isSimilar(Node* a, Node* b, QByteArray& text)
{
    text = matchTextLocked(a, b);
    return !text.isEmpty();
}

// ---------------------------------------------------------------- edges

Edge* DataBinBase::findEdge(Node* a, Node* b)
{
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    return edgeBetweenNoLock(a, b, SIDE_BOTH);
}

bool DataBinBase::dropEdge(Node* a, Node* b)
{
    const quint8 levelDef = quint8(IniMng::getInt(IniKey::EDGE_LEVEL_DEF));
    QMutexLocker lm(&mutexMode);
    // found, tested and destroyed in one hold: another thread may destroy the edge (with one
    // of its nodes) as soon as the lock is let go
    QMutexLocker ld(&mutex);
    int side = SIDE_NON;
    Edge* e = edgeBetweenNoLock(a, b, SIDE_BOTH, &side);
    return e && e->level <= levelDef && dropEdgeNoLock(e, side);
}

void DataBinBase::edgeNodes(Edge* edge, QList<Node*>& out, int side)
{
    out.clear();
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return;
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    const QList<Node*> ns = (side == SIDE_SELF ? mNEs : mNEq).nodesOf(edge);
    if (ns.size() != 2) {
        // an edge that is not filed under exactly two nodes cannot be shown
        repairLooseEdgeNoLock(edge, side);
        return;
    }
    out = ns;
    std::sort(out.begin(), out.end(), std::less<Node*>());
}

void DataBinBase::repairLooseEdgeNoLock(Edge* edge, int side)
{
    (side == SIDE_SELF ? mNEs : mNEq).removeEdge(edge);
}

QList<Node*> DataBinBase::linkedNodes(Node* node, int side)
{
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return QList<Node*>();
    QMutexLocker lm(&mutexMode);
    return connectedNodes(node, side);
}

// ---------------------------------------------------------------- sorting and classes

void DataBinBase::sortEdgesLocked(int side)
{
    QMutexLocker lm(&mutexMode);
    sortEdges(side);
}

void DataBinBase::sortEdges(int side)
{
    QMutexLocker ld(&mutex);
    sortEdgesNoLock(side);
}

void DataBinBase::sortEdgesNoLock(int side)
{
    if (side != SIDE_BOTH && side != SIDE_SELF && side != SIDE_QUERY)
        return;
    const bool wantS = side != SIDE_QUERY;
    const bool wantQ = side != SIDE_SELF;
    if ((!wantS || bsEsSorted) && (!wantQ || bsEqSorted))
        return;
    auto byTextDescending = [](const Edge* x, const Edge* y) { return x->key > y->key; };
    if (wantS && !bsEsSorted) {
        std::stable_sort(sEs.begin(), sEs.end(), byTextDescending);
        bsEsSorted = true;
    }
    if (wantQ && !bsEqSorted) {
        std::stable_sort(sEq.begin(), sEq.end(), byTextDescending);
        bsEqSorted = true;
    }
    if (wantS)
        computeRanges(sEs, ranges[0]);
    if (wantQ)
        computeRanges(sEq, ranges[1]);
}

void DataBinBase::edgeRange(int edgeClass, int side, int& first, int& end)
{
    QMutexLocker lm(&mutexMode);
    // the sort and the ranges read from it in one hold
    QMutexLocker ld(&mutex);
    sortEdgesNoLock(side);
    first = 0;
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return;
    end = side == SIDE_SELF ? sEs.size() : sEq.size();
    const int slot = rangeSlot(edgeClass);
    if (slot >= 0 && slot < RANGE_MAX) {
        const EdgeRange& r = ranges[side - 1][slot];
        first = r.first;
        end = r.end;
    }
}

// ---------------------------------------------------------------- clearing

void DataBinBase::clearNoLock()
{
    QMutexLocker ld(&mutex);
    forgetCacheBookkeepingNoLock();
    deleteLostNodesNoLock();
    QSet<Node*> nodes;
    for (const IndexedList<Node>* list : {&sNs, &sNq}) {
        for (Node* n : *list)
            nodes.insert(n);
    }
    qDeleteAll(nodes);
    qDeleteAll(sEs);
    qDeleteAll(sEq);
    sNs.clear();
    sNq.clear();
    sEs.clear();
    sEq.clear();
    mPathNodes.clear();
    mPathNodeq.clear();
    mNEs.clear();
    mNEq.clear();
    mFN.clear();
    mNF.clear();
    mCacheBlock.clear();
    lCacheBlock.clear();
    releaseCacheFolderNoLock();
    strDirBase.clear();
    bModified = false;
    uniNID = uniEID = 0;
    nMemNode = nMemEdge = 0;
    bsEsSorted = bsEqSorted = false;
    for (auto& sideRanges : ranges)
        std::fill(std::begin(sideRanges), std::end(sideRanges), EdgeRange());
}

void DataBinBase::clear()
{
    QMutexLocker lm(&mutexMode);
    clearNoLock();
}

void DataBinBase::clearWithCache()
{
    QMutexLocker lm(&mutexMode);
    clearCacheAll();
    clearNoLock();
}

void DataBinBase::deleteQueryInfo()
{
    QMutexLocker lm(&mutexMode);
    const QList<Node*> queryOnly = releaseQuerySide();
    std::fill(std::begin(ranges[1]), std::end(ranges[1]), EdgeRange());
    // nothing else owns the nodes that were only on the query side
    for (Node* n : queryOnly) {
        unfileFNAll(n);
        delete n;
    }
}

// ---------------------------------------------------------------- diagnosis

void DataBinBase::printMembers(const QString& title, bool withPathMaps)
{
    QTextStream out(stdout);
    auto put = [&out](const QString& label, const QString& value = QString()) {
        out << label << value << '\n';
        out.flush();
    };
    auto sizes = [&put](const QString& label, int entries, int keys, int values) {
        put(label);
        put(QStringLiteral("    size()="), QString::number(entries));
        put(QStringLiteral("    ukey.size()="), QString::number(keys));
        put(QStringLiteral("     val.size()="), QString::number(values));
    };
    put(title);
    put(QStringLiteral("  strDirBase="), QString::fromLocal8Bit(strDirBase.toLocal8Bit()));
    QList<QPair<QString, int>> counts = {
        {QStringLiteral("  uniNID="), uniNID},         {QStringLiteral("  uniEID="), uniEID},
        {QStringLiteral("  sNs.size()="), sNs.size()}, {QStringLiteral("  sEs.size()="), sEs.size()},
        {QStringLiteral("  sEq.size()="), sEq.size()},
    };
    if (withPathMaps) {
        counts.append({QStringLiteral("  mPathNodes.size()="), mPathNodes.size()});
        counts.append({QStringLiteral("  mPathNodeq.size()="), mPathNodeq.size()});
    }
    for (const auto& c : counts)
        put(c.first, QString::number(c.second));
    sizes(QStringLiteral("  mFN:"), mFN.size(), mFN.uniqueKeys().size(), mFN.values().size());
    sizes(QStringLiteral("  mNEs:"), mNEs.size(), mNEs.uniqueKeys().size(), mNEs.values().size());
    sizes(QStringLiteral("  mNEq:"), mNEq.size(), mNEq.uniqueKeys().size(), mNEq.values().size());
    put(QStringLiteral("  bsEsSorted:"), QString::number(bsEsSorted ? 1 : 0));
    put(QStringLiteral("  bsEqSorted:"), QString::number(bsEqSorted ? 1 : 0));
}
