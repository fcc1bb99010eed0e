#pragma once

// The data set of the OpenCV group mode: one node (NodeOpenCVGroup) per folder or zip archive
// with a keypoint histogram per sampled image, the group keypoint tree (KDTreeOpenCV2) with a
// leaf per indexed histogram, and an edge between two groups whose greedy matching pairs
// images at VIEW_SIM_VAL_VALID or above. The shared behaviour and the locks are those of
// DataFeatureGroup.
//
// Mode header: the extractor's detector and feature parameter lists (two QStringLists), then
// VIEW_SIM_VAL_LIMIT_HIGH ("7_0" only), _LOW and _EDGE as doubles.

#include "data/GrpSim.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataFeatureGroup.h"
#include "modes/NodeOpenCVGroup.h"
#include "trees/KDTreeOpenCV2.h"

struct OpenCVGroupSource
{
    static constexpr auto fromFiles = &GrpSim::openCVFromFiles;
    static constexpr auto fromDir = &GrpSim::openCVFromDir;
    static constexpr auto fromZipEntries = &GrpSim::openCVFromZipEntries;
};

class DataOpenCVGroup : public DataGroupOf<NodeOpenCVGroup, KDTreeOpenCV2, ImgFeatureOpenCV, OpenCVGroupSource>
{
public:
    DataOpenCVGroup();
    ~DataOpenCVGroup() override;

    const ImgFeatureOpenCV* openCVExtractor() const override { return imgFeature; }

protected:
    const char* className() const override { return "DataOpenCVGroup"; }
};
