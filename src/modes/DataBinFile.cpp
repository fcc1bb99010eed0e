#include "modes/DataBinFile.h"

#include "core/AuxFile.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "modes/ModeTable.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

const QByteArray KEY_11 = QByteArrayLiteral("1:1");
const QByteArray KEY_10 = QByteArrayLiteral("1:0");

NodeBinFile* asBin(Node* node)
{
    return dynamic_cast<NodeBinFile*>(node);
}

quint8 nodeLevelDef()
{
    return quint8(IniMng::getInt(IniKey::NODE_LEVEL_DEF));
}

quint8 edgeLevelDef()
{
    return quint8(IniMng::getInt(IniKey::EDGE_LEVEL_DEF));
}

// The file name as the match rule sees it: the last "/"-part, empty parts kept.
QString lastPart(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

// AuxFile::absolutePath without asking the system for the working folder when the path is
// absolute already (the same result; a search or a load makes every node path this way).
QString absoluteNodePath(const QString& path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : AuxFile::absolutePath(path);
}

} // namespace

DataBinFile::DataBinFile() = default;

DataBinFile::~DataBinFile()
{
    QMutexLocker lm(&mutexMode);
    clearNoLock();
}

// ---------------------------------------------------------------- digest index

void DataBinFile::fileFN(const QByteArray& digest, Node* node)
{
    mFN.insert(digest, node);
    mNF.insert(node, digest);
}

void DataBinFile::unfileFN(const QByteArray& digest, Node* node)
{
    if (mFN.remove(digest, node) > 0)
        mNF.remove(node, digest);
}

void DataBinFile::unfileFNAll(Node* node)
{
    const QList<QByteArray> digests = mNF.values(node);
    for (const QByteArray& d : digests)
        mFN.remove(d, node);
    mNF.remove(node);
}

QByteArray DataBinFile::filedDigest(Node* node) const
{
    QByteArray best;
    bool found = false;
    for (auto it = mNF.constFind(node); it != mNF.constEnd() && it.key() == node; ++it) {
        if (!found || it.value() < best) {
            best = it.value();
            found = true;
        }
    }
    return best;
}

// ---------------------------------------------------------------- Data's operations

NodeBinFile* DataBinFile::findNode(const QString& path, int side)
{
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    Node* n = nullptr;
    if (side == SIDE_SELF)
        n = mPathNodes.value(path, nullptr);
    else if (side == SIDE_QUERY)
        n = mPathNodeq.value(path, nullptr);
    else if (side == SIDE_BOTH)
        n = mPathNodeq.contains(path) ? mPathNodeq.value(path) : mPathNodes.value(path, nullptr);
    return asBin(n);
}

void DataBinFile::removeNode(Node* node)
{
    if (!node)
        return;
    QMutexLocker lm(&mutexMode);
    removeNodeNoLock(node);
}

void DataBinFile::removeNodeNoLock(Node* node)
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
    unmapPathNoLock(node, SIDE_SELF);
    unmapPathNoLock(node, SIDE_QUERY);
    takeNodeNoLock(node);
}

void DataBinFile::reindexNode(Node* node)
{
    NodeBinFile* bn = asBin(node);
    if (!bn)
        return;
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    // a node that has left the data set is filed nowhere again
    if (!containsNode(node, SIDE_BOTH))
        return;
    const QByteArray digest = bn->md5;
    const QList<QByteArray> filed = mNF.values(node);
    bool present = false;
    for (const QByteArray& d : filed) {
        if (d != digest)
            unfileFN(d, node);
        else
            present = true;
    }
    if (!present)
        fileFN(digest, node);
}

NodeBinFile* DataBinFile::newNode()
{
    return new NodeBinFile(newNID(), QString(), QByteArray(), nodeLevelDef());
}

NodeBinFile* DataBinFile::newNodeFromPath(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    auto* node = new NodeBinFile(newNID(), path, AuxFile::md5(path), nodeLevelDef());
    // The self side may hold that file already: then the node that stands for it comes back,
    // so that a caller waiting for the returned node to appear in the data set is not left
    // waiting.
    NodeBinFile* held = nullptr;
    {
        QMutexLocker lm(&mutexMode);
        if (addNodeNoLock(node, SIDE_SELF, &held))
            return node;
    }
    delete node;
    return held;
}

Edge* DataBinFile::newEdge(Node* a, Node* b, bool force)
{
    const quint8 level = edgeLevelDef();
    QMutexLocker lm(&mutexMode);
    // the text, the side test and the filing see one state of the pair: an edge that touches
    // a query node belongs to the query side; two query nodes, or a node that is not in the
    // data set, get no edge at all
    QMutexLocker ld(&mutex);
    const QByteArray text = matchTextNoLock(a, b);
    if (!force && text.isEmpty())
        return nullptr;
    const int side = edgeSide(a, b);
    if (side == SIDE_NON)
        return nullptr;
    auto* e = new Edge(uniEID++, text, level);
    fileEdgeNoLock(a, b, e, side);
    return e;
}

QList<Node*> DataBinFile::candidateNodes(Node* node, int compType)
{
    QByteArray digest;
    QList<Node*> out;
    findNeighbours(digest, node, out, compType);
    return out;
}

bool DataBinFile::isSimilar(Node* a, Node* b, QByteArray& text)
{
    text = matchTextLocked(a, b);
    return !text.isEmpty();
}

QByteArray DataBinFile::matchTextLocked(Node* a, Node* b)
{
    QMutexLocker lm(&mutexMode);
    return matchText(a, b);
}

QByteArray DataBinFile::matchText(Node* a, Node* b)
{
    // one hold: the comparison sees one consistent state of both nodes
    QMutexLocker ld(&mutex);
    return matchTextNoLock(a, b);
}

QByteArray DataBinFile::matchTextNoLock(Node* a, Node* b) const
{
    const NodeBinFile* ba = asBin(a);
    const NodeBinFile* bb = asBin(b);
    if (!ba || !bb)
        return QByteArray();
    // A file that could not be read has no digest; two of them are not copies of each other.
    if (ba->md5.isEmpty() || bb->md5.isEmpty() || ba->md5 != bb->md5)
        return QByteArray();
    return lastPart(ba->path) == lastPart(bb->path) ? KEY_11 : KEY_10;
}

QList<Node*> DataBinFile::nodesOfKey(const QByteArray& key)
{
    QMutexLocker lm(&mutexMode);
    QList<Node*> out;
    QSet<Node*> seen;
    for (auto it = mFN.constFind(key); it != mFN.constEnd() && it.key() == key; ++it) {
        if (!seen.contains(it.value())) {
            seen.insert(it.value());
            out.append(it.value());
        }
    }
    return out;
}

void DataBinFile::sortEdgesLocked(int side)
{
    QMutexLocker lm(&mutexMode);
    sortEdges(side);
}

void DataBinFile::computeRanges(const IndexedList<Edge>& list, EdgeRange& r11, EdgeRange& r10)
{
    const QList<Edge*>& l = list.toList();
    const int n = l.size();
    // the list is sorted descending by text, so each class is one run found by bisection
    int c = 0;
    if (n > 0 && l.first()->key == KEY_11)
        c = int(std::partition_point(l.begin(), l.end(), [](const Edge* e) { return e->key >= KEY_11; }) - l.begin());
    r11.first = 0;
    r11.end = c;
    r10.first = c;
    r10.end = c;
    if (c < n && l.at(c)->key == KEY_10)
        r10.end = int(std::partition_point(l.begin() + c, l.end(), [](const Edge* e) { return e->key >= KEY_10; }) -
                      l.begin());
}

void DataBinFile::sortEdges(int side)
{
    QMutexLocker ld(&mutex);
    sortEdgesNoLock(side);
}

void DataBinFile::sortEdgesNoLock(int side)
{
    auto byTextDescending = [](const Edge* x, const Edge* y) { return x->key > y->key; };
    auto sortList = [&](IndexedList<Edge>& list, bool& flag) {
        std::stable_sort(list.begin(), list.end(), byTextDescending);
        flag = true;
    };
    if (side == SIDE_SELF) {
        if (bsEsSorted)
            return;
        sortList(sEs, bsEsSorted);
        computeRanges(sEs, rangeS11, rangeS10);
    } else if (side == SIDE_QUERY) {
        if (bsEqSorted)
            return;
        sortList(sEq, bsEqSorted);
        computeRanges(sEq, rangeQ11, rangeQ10);
    } else if (side == SIDE_BOTH) {
        if (bsEsSorted && bsEqSorted)
            return;
        if (!bsEsSorted)
            sortList(sEs, bsEsSorted);
        if (!bsEqSorted)
            sortList(sEq, bsEqSorted);
        computeRanges(sEs, rangeS11, rangeS10);
        computeRanges(sEq, rangeQ11, rangeQ10);
    }
}

void DataBinFile::indexLoadedNodes(const QMap<int, Node*>& loaded)
{
    // No mode lock: the loaders call this while nothing else uses the data set, and the
    // readers of older files hold the mode lock themselves for the whole load.
    int k = 0;
    for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it, ++k) {
        if (k % 16 == 0 && bAbort)
            break;
        NodeBinFile* bn = asBin(it.value());
        if (!bn)
            continue;
        QMutexLocker ld(&mutex);
        fileFN(bn->md5, bn);
        mPathNodes.insert(bn->path, bn);
    }
}

void DataBinFile::printDebug()
{
    QTextStream out(stdout);
    auto line = [&out](const QString& text) {
        out << text << '\n';
        out.flush();
    };
    auto mapSizes = [&](int size, int ukeys, int vals) {
        line(QStringLiteral("    size()=%1").arg(size));
        line(QStringLiteral("    ukey.size()=%1").arg(ukeys));
        line(QStringLiteral("     val.size()=%1").arg(vals));
    };
    line(QStringLiteral("DataBinFile::printDebug()"));
    line(QStringLiteral("  strDirBase=") + QString::fromLocal8Bit(strDirBase.toLocal8Bit()));
    line(QStringLiteral("  uniNID=%1").arg(uniNID));
    line(QStringLiteral("  uniEID=%1").arg(uniEID));
    line(QStringLiteral("  sNs.size()=%1").arg(sNs.size()));
    line(QStringLiteral("  sEs.size()=%1").arg(sEs.size()));
    line(QStringLiteral("  sEq.size()=%1").arg(sEq.size()));
    line(QStringLiteral("  mPathNodes.size()=%1").arg(mPathNodes.size()));
    line(QStringLiteral("  mPathNodeq.size()=%1").arg(mPathNodeq.size()));
    line(QStringLiteral("  mFN:"));
    mapSizes(mFN.size(), mFN.uniqueKeys().size(), mFN.values().size());
    line(QStringLiteral("  mNEs:"));
    mapSizes(mNEs.size(), mNEs.uniqueKeys().size(), mNEs.values().size());
    line(QStringLiteral("  mNEq:"));
    mapSizes(mNEq.size(), mNEq.uniqueKeys().size(), mNEq.values().size());
    line(QStringLiteral("  bsEsSorted:%1").arg(bsEsSorted ? 1 : 0));
    line(QStringLiteral("  bsEqSorted:%1").arg(bsEqSorted ? 1 : 0));
}

// ---------------------------------------------------------------- the mode's operations

bool DataBinFile::addNode(Node* node, int side)
{
    if (!node)
        return false;
    QMutexLocker lm(&mutexMode);
    return addNodeNoLock(node, side, nullptr);
}

bool DataBinFile::addNodeNoLock(Node* node, int side, NodeBinFile** held)
{
    node->path = absoluteNodePath(node->path);
    NodeBinFile* bn = asBin(node);
    if (!bn || (side != SIDE_SELF && side != SIDE_QUERY))
        return false;
    // the path test and the filing in one hold
    QMutexLocker ld(&mutex);
    QMap<QString, Node*>& map = side == SIDE_SELF ? mPathNodes : mPathNodeq;
    auto it = map.constFind(node->path);
    if (it != map.constEnd()) {
        if (held)
            *held = asBin(it.value());
        return false;
    }
    bModified = true;
    map.insert(node->path, node);
    (side == SIDE_SELF ? sNs : sNq).append(node);
    fileFN(bn->md5, node);
    return true;
}

void DataBinFile::clearNoLock()
{
    QMutexLocker ld(&mutex);
    forgetCacheBookkeepingNoLock();
    deleteLostNodesNoLock();
    QSet<Node*> nodes;
    for (Node* n : sNs)
        nodes.insert(n);
    for (Node* n : sNq)
        nodes.insert(n);
    for (Node* n : nodes)
        delete n;
    for (Edge* e : sEs)
        delete e;
    for (Edge* e : sEq)
        delete e;
    cacheKey.clear();
    strDirBase.clear();
    bModified = false;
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
    uniNID = 0;
    uniEID = 0;
    nMemNode = 0;
    nMemEdge = 0;
    bsEsSorted = false;
    bsEqSorted = false;
    rangeS11 = rangeS10 = rangeQ11 = rangeQ10 = EdgeRange();
}

void DataBinFile::clear()
{
    QMutexLocker lm(&mutexMode);
    clearNoLock();
}

void DataBinFile::clearWithCache()
{
    QMutexLocker lm(&mutexMode);
    clearCacheAll();
    clearNoLock();
}

void DataBinFile::deleteQueryInfo()
{
    QMutexLocker lm(&mutexMode);
    QSet<Node*> queryOnly;
    {
        QMutexLocker ld(&mutex);
        for (Node* n : sNq) {
            if (!sNs.contains(n))
                queryOnly.insert(n);
        }
        for (Edge* e : sEq)
            delete e;
        sEq.clear();
        sNq.clear();
        mPathNodeq.clear();
        mNEq.clear();
        bsEqSorted = false;
        rangeQ11 = rangeQ10 = EdgeRange();
    }
    for (Node* n : queryOnly) {
        unfileFNAll(n);
        delete n;
    }
}

Edge* DataBinFile::findEdge(Node* a, Node* b)
{
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    return edgeBetweenNoLock(a, b, SIDE_BOTH);
}

bool DataBinFile::dropEdge(Node* a, Node* b)
{
    const quint8 levelDef = edgeLevelDef();
    QMutexLocker lm(&mutexMode);
    // found, tested and destroyed in one hold: another thread may destroy the edge (with one
    // of its nodes) as soon as the lock is let go
    QMutexLocker ld(&mutex);
    int side = SIDE_NON;
    Edge* e = edgeBetweenNoLock(a, b, SIDE_BOTH, &side);
    if (!e || e->level > levelDef)
        return false;
    return dropEdgeNoLock(e, side);
}

bool DataBinFile::moveNodeToDust(Node* node, QString& dpath)
{
    if (!node)
        return false;
    QMutexLocker lm(&mutexMode);
    // Nodes leave only under the mode lock: one that is in the data set now stays until
    // removeNodeNoLock below.
    Node copy;
    {
        QMutexLocker ld(&mutex);
        if (!containsNode(node, SIDE_BOTH))
            return false;
        node->copyDataTo(&copy);
    }
    if (QFileInfo::exists(copy.path)) {
        QString target = IniMng::getDustPath(copy.path);
        if (!AuxFile::moveUnique(copy.path, target))
            return false; // the file stays where it is, and so does its node
        dpath = target;
    }
    removeNodeNoLock(node);
    return true;
}

bool DataBinFile::renameNode(Node* node, QString& fpathNew)
{
    NodeBinFile* bn = asBin(node);
    if (!bn)
        return false;
    QMutexLocker lm(&mutexMode);
    // Nodes leave only under the mode lock: one that is in the data set now stays to the end.
    NodeBinFile copy;
    {
        QMutexLocker ld(&mutex);
        if (!containsNode(node, SIDE_BOTH))
            return false;
        node->copyDataTo(&copy);
    }
    const QString oldPath = copy.path;
    fpathNew = AuxFile::absolutePath(fpathNew);
    if (!AuxFile::moveUnique(oldPath, fpathNew))
        return false;
    copy.path = fpathNew;

    // the node, the texts of its edges and the path maps follow the new name in one hold
    QMutexLocker ld(&mutex);
    setNodeNoLock(node, &copy);
    for (int side = SIDE_SELF; side <= SIDE_QUERY; ++side) {
        const NodeEdgeMap& m = side == SIDE_SELF ? mNEs : mNEq;
        for (auto it = m.constFind(node); it != m.constEnd() && it.key() == node; ++it) {
            const QList<Node*> ns = m.nodesOf(it.value());
            if (ns.size() == 2)
                it.value()->key = matchTextNoLock(ns.at(0), ns.at(1));
        }
    }
    for (QMap<QString, Node*>* map : {&mPathNodes, &mPathNodeq}) {
        auto it = map->find(oldPath);
        if (it != map->end() && it.value() == node) {
            map->erase(it);
            map->insert(fpathNew, node);
        }
    }
    return true;
}

void DataBinFile::edgeNodes(Edge* edge, QList<Node*>& out, int side)
{
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    out.clear();
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return;
    NodeEdgeMap& m = side == SIDE_SELF ? mNEs : mNEq;
    QList<Node*> ns = m.nodesOf(edge);
    if (ns.size() == 2) {
        // in the order of the node-edge map
        if (std::less<Node*>()(ns.at(1), ns.at(0)))
            ns.swapItemsAt(0, 1);
        out = ns;
        return;
    }
    // an edge that is not filed under exactly two nodes cannot be shown: take it out
    m.removeEdge(edge);
    if (side == SIDE_SELF) {
        if (sEs.removeOne(edge))
            bsEsSorted = false;
    } else if (sEq.removeOne(edge)) {
        bsEqSorted = false;
    }
}

QList<Node*> DataBinFile::linkedNodes(Node* node, int side)
{
    QMutexLocker lm(&mutexMode);
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return QList<Node*>();
    return connectedNodes(node, side);
}

QList<QList<Node*>> DataBinFile::nodeBuckets()
{
    QMutexLocker lm(&mutexMode);
    QList<QList<Node*>> out;
    QList<Node*> group;
    QByteArray key;
    for (auto it = mFN.constBegin(); it != mFN.constEnd(); ++it) {
        if (it.key() != key || group.isEmpty()) {
            if (!group.isEmpty())
                out.append(group);
            group.clear();
            key = it.key();
        }
        if (!group.contains(it.value()))
            group.append(it.value());
    }
    if (!group.isEmpty())
        out.append(group);
    return out;
}

QList<QByteArray> DataBinFile::uniqueKeysFN()
{
    QMutexLocker lm(&mutexMode);
    return mFN.uniqueKeys();
}

void DataBinFile::edgeRange(int edgeClass, int side, int& first, int& end)
{
    QMutexLocker lm(&mutexMode);
    // the sort and the ranges read from it in one hold
    QMutexLocker ld(&mutex);
    sortEdgesNoLock(side);
    first = 0;
    if (side != SIDE_SELF && side != SIDE_QUERY)
        return;
    end = side == SIDE_SELF ? sEs.size() : sEq.size();
    const EdgeRange& r11 = side == SIDE_SELF ? rangeS11 : rangeQ11;
    const EdgeRange& r10 = side == SIDE_SELF ? rangeS10 : rangeQ10;
    if (edgeClass == CLASS_11) {
        first = r11.first;
        end = r11.end;
    } else if (edgeClass == CLASS_10) {
        first = r10.first;
        end = r10.end;
    }
}

void DataBinFile::findNeighbours(QByteArray& digest, Node* node, QList<Node*>& out, int compType)
{
    QMutexLocker lm(&mutexMode);
    out.clear();
    digest = filedDigest(node);
    for (auto it = mFN.constFind(digest); it != mFN.constEnd() && it.key() == digest; ++it) {
        if (it.value() != node)
            out.append(it.value());
    }
    const int neMax = IniMng::getInt(IniKey::NE_MAX);
    if (neMax > 0) {
        while (out.size() > neMax)
            out.removeLast();
    }
    QMutexLocker ld(&mutex);
    const bool inS = sNs.contains(node);
    const bool inQ = sNq.contains(node);
    for (int i = out.size() - 1; i >= 0; --i) {
        const bool candQ = sNq.contains(out.at(i));
        bool keep;
        if (compType == SIDE_SELF)
            keep = !candQ;
        else if (inS)
            keep = candQ;
        else if (inQ)
            keep = !candQ;
        else
            keep = true;
        if (!keep)
            out.removeAt(i);
    }
}

void DataBinFile::reEdgeNode(Node* node, QList<Node*>& out)
{
    NodeBinFile* bn = asBin(node);
    QMutexLocker lm(&mutexMode);
    out.clear();
    if (!bn)
        return;
    // the membership test, the re-filing and the edges that no longer hold in one hold
    QMutexLocker ld(&mutex);
    // a node that has left the data set is filed nowhere again
    if (!containsNode(node, SIDE_BOTH))
        return;
    const QByteArray digest = bn->md5;
    const bool wasFiled = mNF.contains(node);
    const QByteArray oldDigest = filedDigest(node);
    if (!wasFiled) {
        fileFN(digest, node);
    } else if (oldDigest != digest) {
        for (auto it = mFN.constFind(oldDigest); it != mFN.constEnd() && it.key() == oldDigest; ++it) {
            if (it.value() != node && !out.contains(it.value()))
                out.append(it.value());
        }
        unfileFN(oldDigest, node);
        fileFN(digest, node);
    }
    dropStaleEdgesNoLock(node, digest, out);
    followPathNoLock(node);
}

void DataBinFile::dropStaleEdgesNoLock(Node* node, const QByteArray& digest, QList<Node*>& out)
{
    for (int side = SIDE_SELF; side <= SIDE_QUERY; ++side) {
        const NodeEdgeMap& m = side == SIDE_SELF ? mNEs : mNEq;
        const QList<Edge*> es = m.values(node);
        for (Edge* e : es) {
            if (!m.containsEdge(e))
                continue; // an edge from the node to itself, met twice
            Node* other = nullptr;
            m.forEachNodeOf(e, [&](Node* n) {
                if (n != node)
                    other = n;
            });
            if (!other)
                continue; // an edge from the node to itself keeps its digest
            NodeBinFile* ob = asBin(other);
            if (ob && ob->md5 == digest)
                continue;
            if (!out.contains(other))
                out.append(other);
            dropEdgeNoLock(e, side);
        }
    }
}

void DataBinFile::followPathNoLock(Node* node)
{
    // a path change that the side's path map was not told of
    for (int side = SIDE_SELF; side <= SIDE_QUERY; ++side) {
        IndexedList<Node>& nodes = side == SIDE_SELF ? sNs : sNq;
        QMap<QString, Node*>& map = side == SIDE_SELF ? mPathNodes : mPathNodeq;
        if (!nodes.contains(node) || map.value(node->path, nullptr) == node)
            continue;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.value() == node) {
                map.erase(it);
                map.insert(node->path, node);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------- node transfer

Node* addTargetFromNode(Data* source, Data* destination, Node* sourceNode)
{
    if (!source || !destination || !sourceNode)
        return nullptr;
    Node copy;
    source->getNode(sourceNode, &copy);
    const ModeTable::Mode* mode = ModeTable::ofData(source);
    if (!mode)
        return nullptr;
    if (mode->layout == ModeTable::Layout::File)
        return destination->newNodeFromPath(copy.path);
    // a group: only a folder is made into a node of the destination
    const ModeTable::Mode* group = ModeTable::ofNode(sourceNode);
    if (!group || !group->isFolder || !group->isFolder(sourceNode))
        return nullptr;
    return destination->newNodeFromPath(copy.path);
}
