#include "data/Data.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <memory>

Data::DiskState Data::checkOnDisk(Node* node)
{
    const std::unique_ptr<Node> copy(newNodeForMode(modeNumber()));
    if (!copy || !containsNodeLocked(node, SIDE_BOTH))
        return DiskState::Unchanged;
    getNode(node, copy.get());
    if (copy->path.isEmpty())
        return DiskState::Unchanged; // its contents are in a cache block: nothing to compare
    if (!QFileInfo::exists(copy->path))
        return DiskState::Gone;
    // taken before the contents are read: a change made while they are read shows next time
    const NodeStamp now = NodeStamp::ofPath(copy->path, isGroupLayout());
    if (copy->stamp.isKnown() && now == copy->stamp)
        return DiskState::Unchanged;
    const int same = sameContentsOnDisk(copy.get());
    if (same == 1 || (same < 0 && !copy->stamp.isKnown())) {
        setNodeStamp(node, now);
        return DiskState::Unchanged;
    }
    return DiskState::Changed;
}

int Data::sameContentsOnDisk(const Node*)
{
    return -1;
}

void Data::setNodeStamp(Node* node, const NodeStamp& stamp)
{
    QMutexLocker lock(&mutex);
    if (containsNode(node, SIDE_BOTH))
        node->stamp = stamp;
}
