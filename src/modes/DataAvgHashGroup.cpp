/*
 * Hands the base a tree selector built for file and group nodes.
 */
#include "modes/DataAvgHashGroup.h"

#include "modes/NodeAvgHashFile.h"

DataAvgHashGroup::DataAvgHashGroup() : DataGroupOf(KDTreeAvgHash::selectorFor<NodeAvgHashFile, NodeAvgHashGroup>(this))
{
}

DataAvgHashGroup::~DataAvgHashGroup() = default;
