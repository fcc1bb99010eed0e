// The operations of Data that the file-layout searches use to file nodes, find and re-check
// edges and store recomputed features.

#include "data/Data.h"

#include <QMutexLocker>

// Files nodes under their paths, finds and drops edges, and replaces stored features. Sides 1 and
// 2 each have their own path map, node list, edge list and node-edge map, and the mutex is held
// while these are read or changed. computeFeature stamps and computes a node without taking that
// lock itself; updateNodeFeature then copies a fresh node's result into the stored one under it,
// moving the path key through rekeyPathNoLock.
bool Data::addNode(Node* node, int side)
{
    if (!node || (side != 1 && side != 2))
        return false;
    {
        QMutexLocker lock(&mutex);
        QMap<QString, Node*>& map = side == 1 ? mPathNodes : mPathNodeq;
        // A path is unique within one side only, so the same path may be filed on both. On a
        // duplicate the new node is not stored and stays with the caller.
        if (map.contains(node->path))
            return false;
        map.insert(node->path, node);
        (side == 1 ? sNs : sNq).append(node);
        bModified = true;
    }
    reindexNode(node);
    return true;
}

Edge* Data::findEdge(Node* a, Node* b)
{
    QMutexLocker lock(&mutex);
    const int side = pairSide(a, b);
    if (side != 1 && side != 2)
        return nullptr;
    const NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
    const QList<Edge*> es = m.values(b);
    for (Edge* e : es) {
        // An edge of b joins the pair only if it is also filed under a.
        if (m.contains(a, e))
            return e;
    }
    return nullptr;
}

// Retests each edge of node and deletes those whose ends are no longer similar; out receives the
// partners that lost an edge, each once.
void Data::reEdgeNode(Node* node, QList<Node*>& out)
{
    out.clear();
    // the partners first, under the lock; the similarity takes the data set's own locks
    QList<QPair<Edge*, Node*>> pairs;
    {
        QMutexLocker lock(&mutex);
        const NodeEdgeMap& m = sideOfNode(node) == 2 ? mNEq : mNEs;
        const QList<Edge*> es = m.values(node);
        for (Edge* e : es) {
            m.forEachNodeOf(e, [&](Node* n) {
                if (n != node)
                    pairs.append({e, n});
            });
        }
    }
    for (const auto& p : pairs) {
        QByteArray text;
        if (isSimilar(node, p.second, text))
            continue;
        QMutexLocker lock(&mutex);
        for (int side = 1; side <= 2; ++side) {
            NodeEdgeMap& m = side == 1 ? mNEs : mNEq;
            // The lock was released during the comparison, so membership is tested again before
            // the edge is unlinked and deleted.
            if (!m.containsEdge(p.first))
                continue; // gone since the partners were listed
            m.removeEdge(p.first);
            (side == 1 ? sEs : sEq).removeOne(p.first);
            (side == 1 ? bsEsSorted : bsEqSorted) = false;
            bModified = true;
            delete p.first;
            if (!out.contains(p.second))
                out.append(p.second);
            break;
        }
    }
}

void Data::computeFeature(Node* node)
{
    // taken before the file is read: a change made meanwhile shows at the next check
    if (node)
        node->stamp = NodeStamp::ofFile(node->path);
    computeNodeFeature(node, this);
}

void Data::updateNodeFeature(Node* stored, Node* fresh)
{
    if (!stored || !fresh || stored == fresh)
        return;
    QMutexLocker lock(&mutex);
    if (!containsNode(stored, SIDE_BOTH))
        return; // it left while its feature was computed
    rekeyPathNoLock(stored, fresh->path);
    stored->copyFeature(fresh);
    stored->stamp = fresh->stamp;
    stored->setFileNames(fresh->fileNames());
    stored->bDirty = true;
    detachFromBlockFileNoLock(stored);
}

void Data::rekeyPathNoLock(Node* node, const QString& newPath)
{
    if (node->path == newPath)
        return;
    // The maps are searched by the old path, so node->path may change only after this loop. An
    // entry that holds another node under that path is left alone.
    for (QMap<QString, Node*>* map : {&mPathNodes, &mPathNodeq}) {
        if (map->value(node->path, nullptr) == node) {
            map->remove(node->path);
            map->insert(newPath, node);
        }
    }
    node->path = newPath;
}

QList<QList<Node*>> Data::nodeBuckets()
{
    return {};
}

QByteArray Data::joinTextLocked(Node* a, Node* b, float limit, bool* joins)
{
    float value = 0.0f;
    const QByteArray text = simTextLocked(a, b, &value);
    *joins = value >= limit;
    return text;
}

bool Data::setEdgeKey(Edge* edge, const QByteArray& key)
{
    QMutexLocker lock(&mutex);
    if (!containsEdge(edge, SIDE_BOTH))
        return false;
    edge->key = key;
    bModified = true;
    return true;
}

bool Data::setEdgeLevel(Edge* edge, int level, bool step)
{
    QMutexLocker lock(&mutex);
    if (!containsEdge(edge, SIDE_BOTH))
        return false;
    // The sum is clamped as an int before narrowing: level 250 stepped by 10 gives 255, where a
    // bare quint8 would wrap to 4.
    edge->level = quint8(qBound(0, step ? int(edge->level) + level : level, 255));
    return true;
}

Node* Data::newGroupNode(const QString&, const QStringList&, const QStringList&, const QList<ZipEntryInfo>&, int)
{
    return nullptr;
}

bool Data::sameGroupSample(const Node*, const Node*, int) const
{
    return false;
}

QList<int> Data::emptySamples(const Node*) const
{
    return {};
}
