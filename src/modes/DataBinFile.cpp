#include "modes/DataBinFile.h"

#include "core/AuxFile.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "modes/LevelDefaults.h"
#include "modes/ModeTable.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

using LevelDefaults::edgeLevelDef;
using LevelDefaults::nodeLevelDef;

namespace {

const QByteArray KEY_11 = QByteArrayLiteral("1:1");
const QByteArray KEY_10 = QByteArrayLiteral("1:0");

NodeBinFile* asBin(Node* node)
{
    return dynamic_cast<NodeBinFile*>(node);
}

// The file name as the match rule sees it: the last "/"-part, empty parts kept.
QString lastPart(const QString& path)
{
    return path.section(QLatin1Char('/'), -1);
}

} // namespace

// ---------------------------------------------------------------- digest index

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
    return asBin(DataBinBase::findNode(path, side));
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
    const NodeStamp stamp = NodeStamp::ofFile(path);
    auto* node = new NodeBinFile(newNID(), path, AuxFile::md5(path), nodeLevelDef());
    node->stamp = stamp;
    return asBin(offerNewNode(node));
}

int DataBinFile::sameContentsOnDisk(const Node* copy)
{
    const auto* n = dynamic_cast<const NodeBinFile*>(copy);
    if (!n)
        return 0;
    if (n->md5.isEmpty())
        return -1; // no digest: the node claims nothing about the file's bytes
    const QByteArray now = AuxFile::md5(n->path);
    return !now.isEmpty() && now == n->md5 ? 1 : 0;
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

void DataBinFile::computeRanges(const IndexedList<Edge>& list, EdgeRange* r)
{
    const QList<Edge*>& l = list.toList();
    const int n = l.size();
    // the list is sorted descending by text, so each class is one run found by bisection
    int c = 0;
    if (n > 0 && l.first()->key == KEY_11)
        c = int(std::partition_point(l.begin(), l.end(), [](const Edge* e) { return e->key >= KEY_11; }) - l.begin());
    EdgeRange& r11 = r[0];
    EdgeRange& r10 = r[1];
    r11.first = 0;
    r11.end = c;
    r10.first = c;
    r10.end = c;
    if (c < n && l.at(c)->key == KEY_10)
        r10.end = int(std::partition_point(l.begin() + c, l.end(), [](const Edge* e) { return e->key >= KEY_10; }) -
                      l.begin());
}

int DataBinFile::rangeSlot(int edgeClass) const
{
    return edgeClass == CLASS_11 ? 0 : edgeClass == CLASS_10 ? 1 : -1;
}

bool DataBinFile::isModeNode(Node* node) const
{
    return asBin(node) != nullptr;
}

void DataBinFile::indexAddedNodeNoLock(Node* node)
{
    fileFN(asBin(node)->md5, node);
}

void DataBinFile::repairLooseEdgeNoLock(Edge* edge, int side)
{
    DataBinBase::repairLooseEdgeNoLock(edge, side);
    if (side == SIDE_SELF) {
        if (sEs.removeOne(edge))
            bsEsSorted = false;
    } else if (sEq.removeOne(edge)) {
        bsEqSorted = false;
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
    printMembers(QStringLiteral("DataBinFile::printDebug()"), true);
}

// ---------------------------------------------------------------- the mode's operations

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
        m.forEachEdgeOf(node, [&](Edge* e) {
            const QList<Node*> ns = m.nodesOf(e);
            if (ns.size() == 2)
                e->key = matchTextNoLock(ns.at(0), ns.at(1));
        });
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
    filterBySide(node, out, compType);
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
