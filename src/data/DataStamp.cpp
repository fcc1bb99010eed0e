#include "data/Data.h"

#include "core/AuxLog.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <memory>

Data::DiskState Data::checkOnDisk(Node* node)
{
    const std::unique_ptr<Node> copy(newNodeForMode(modeNumber()));
    if (!copy || !containsNodeLocked(node, SIDE_BOTH))
        return DiskState::Unchanged;
    // a node whose contents are in a cache block is compared as any other: read back first
    if (!readNodeBack(node))
        return DiskState::Changed;
    getNode(node, copy.get());
    if (copy->path.isEmpty())
        return DiskState::Unchanged; // a query node without a file
    if (!QFileInfo::exists(copy->path))
        return DiskState::Gone;
    // taken before the contents are read: a change made while they are read shows next time
    NodeStamp now = NodeStamp::ofPath(copy->path, isGroupLayout());
    if (copy->stamp.isKnown() && now == copy->stamp)
        return copy->stamp.differs ? DiskState::Changed : DiskState::Unchanged;
    const int same = sameContentsOnDisk(copy.get());
    if (same == 1 || (same < 0 && !copy->stamp.isKnown())) {
        setNodeStamp(node, now);
        return DiskState::Unchanged;
    }
    if (same == 0) {
        now.differs = true;
        setNodeStamp(node, now);
    }
    return DiskState::Changed;
}

int Data::sameContentsOnDisk(const Node*)
{
    return -1;
}

bool Data::copiesStillPair(Node*, Node*, const QByteArray&)
{
    return false;
}

bool Data::holdsSampleOnly(Node*)
{
    return false;
}

void Data::completeSample(Node*) {}

void Data::setNodeStamp(Node* node, const NodeStamp& stamp)
{
    QMutexLocker lock(&mutex);
    if (containsNode(node, SIDE_BOTH))
        node->stamp = stamp;
}

bool Data::isNodeInBlockFile(Node* node)
{
    QMutexLocker lock(&mutex);
    return mNodeBlockFile.contains(node);
}

bool Data::readNodeBack(Node* node)
{
    QList<Node*> lost, restored;
    bool ok = true;
    {
        QMutexLocker lock(&mutex);
        const auto it = mNodeBlockFile.constFind(node);
        if (it == mNodeBlockFile.cend())
            return true;
        const QString block = it.value();
        ok = readBackBlockNoLock(block, lost, restored);
        if (ok)
            AuxLog::info(QStringLiteral("Cache block %1 read back for a check of %2").arg(block, node->path));
    }
    // after the lock: the mode's operations take its own lock before this one
    for (Node* n : qAsConst(restored))
        reindexNode(n);
    keepLostNodes(lost);
    return ok;
}
