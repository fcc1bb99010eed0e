#pragma once

// The node of the AvgHash file mode: one image file and its average hash. Its record:
// qint32 nid, QString path, the hash as one QByteArray, qint8 level.

#include "features/FeatureAvgHash.h"
#include "modes/NodeFileOf.h"

class NodeAvgHashFile : public NodeFileOf<FeatureAvgHash, NodeAvgHashFile>
{
public:
    using NodeFileOf::NodeFileOf;
    NodeAvgHashFile() = default;
    NodeAvgHashFile(const NodeAvgHashFile& other) = default;
    ~NodeAvgHashFile() override;

    // The hash counted as the byte array that holds it (memSizeOfBytes).
    static qint64 featureMemSize(const FeatureAvgHash& f);
};
