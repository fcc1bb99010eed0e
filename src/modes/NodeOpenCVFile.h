#pragma once

// The node of the OpenCV file mode: one image file and its keypoint histogram. Its record:
// qint32 nid, QString path, the histogram (quint32 n, then n pairs of qint32 bin and the
// weight as an 8-byte double, highest bin first), qint8 level.

#include "features/FeatureOpenCV.h"
#include "modes/NodeFileOf.h"

class NodeOpenCVFile : public NodeFileOf<FeatureOpenCV, NodeOpenCVFile>
{
public:
    using NodeFileOf::NodeFileOf;
    NodeOpenCVFile() = default;
    NodeOpenCVFile(const NodeOpenCVFile& other) = default;
    ~NodeOpenCVFile() override;

    // The histogram's own estimate (Feature::memSize).
    static qint64 featureMemSize(const FeatureOpenCV& f);
};
