#pragma once

// The node of the AvgHash group mode: one folder or zip archive, the names of its image files
// and one average hash per sampled file.

#include "features/FeatureAvgHash.h"
#include "modes/NodeGroupOf.h"

class NodeAvgHashGroup : public NodeGroupOf<FeatureAvgHash, NodeAvgHashGroup>
{
public:
    using NodeGroupOf::NodeGroupOf;
    NodeAvgHashGroup() = default;
    NodeAvgHashGroup(const NodeAvgHashGroup& other) = default;
    ~NodeAvgHashGroup() override;

    void copyFrom(const Node* other) override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
};
