#pragma once

// The data set of the AvgHash group mode: one node (NodeAvgHashGroup) per folder or zip
// archive with an average hash per sampled image, the hash tree (KDTreeAvgHash) with a leaf
// per indexed hash, and an edge between two groups whose greedy matching pairs images at
// VIEW_SIM_VAL_VALID or above. The shared behaviour and the locks are those of
// DataFeatureGroup.
//
// Mode header: qint32 nbit, then VIEW_SIM_VAL_LIMIT_HIGH, _LOW and _EDGE as doubles; a "6_0"
// data file has it without HIGH.

#include "data/GrpSim.h"
#include "features/ImgFeatureAvgHash.h"
#include "modes/DataFeatureGroup.h"
#include "modes/NodeAvgHashGroup.h"
#include "trees/KDTreeAvgHash.h"

struct AvgHashGroupSource
{
    static constexpr auto fromFiles = &GrpSim::avgHashFromFiles;
    static constexpr auto fromDir = &GrpSim::avgHashFromDir;
    static constexpr auto fromZipEntries = &GrpSim::avgHashFromZipEntries;
};

class DataAvgHashGroup : public DataGroupOf<NodeAvgHashGroup, KDTreeAvgHash, ImgFeatureAvgHash, AvgHashGroupSource>
{
public:
    DataAvgHashGroup();
    ~DataAvgHashGroup() override;

protected:
    const char* className() const override { return "DataAvgHashGroup"; }
};
