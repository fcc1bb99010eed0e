#include "modes/NodeAvgHashGroup.h"

NodeAvgHashGroup::~NodeAvgHashGroup() = default;

void NodeAvgHashGroup::copyFrom(const Node* other)
{
    if (other && typeid(*other) == typeid(NodeAvgHashGroup))
        copyAllFrom(*static_cast<const NodeAvgHashGroup*>(other));
}

// The group node of this mode keeps no node files of its own: its contents travel in the
// cache block files only.
bool NodeAvgHashGroup::readCacheFile(const QString&)
{
    return true;
}

bool NodeAvgHashGroup::writeCacheFile(const QString&) const
{
    return true;
}
