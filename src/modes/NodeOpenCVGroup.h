#pragma once

// The node of the OpenCV group mode: one folder or zip archive, the names of its image files
// and one keypoint histogram per sampled file.

#include "features/FeatureOpenCV.h"
#include "modes/NodeGroupOf.h"

class NodeOpenCVGroup : public NodeGroupOf<FeatureOpenCV, NodeOpenCVGroup>
{
public:
    using NodeGroupOf::NodeGroupOf;
    NodeOpenCVGroup() = default;
    NodeOpenCVGroup(const NodeOpenCVGroup& other) = default;
    ~NodeOpenCVGroup() override;

    // Every field from a node of this class; from a NodeOpenCVDir its names and features, as a
    // folder.
    void copyFrom(const Node* other) override;
    // The node record (as write) in a file of its own.
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
};
