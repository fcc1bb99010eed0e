#pragma once

// The data set of the OpenCV file mode: one node (NodeOpenCVFile) per image file with its
// keypoint histogram, the keypoint tree (KDTreeOpenCV) proposing candidates, and an edge
// between two files whose histogram similarity reaches VIEW_SIM_VAL_LIMIT_EDGE. The shared
// behaviour and the locks are those of DataFeatureFile.
//
// Mode header: the extractor's detector and feature parameter lists (two QStringLists), then
// VIEW_SIM_VAL_LIMIT_HIGH ("7_0" only), _LOW and _EDGE as doubles.

#include "features/ImgFeatureOpenCV.h"
#include "modes/DataFeatureFile.h"
#include "modes/NodeOpenCVFile.h"
#include "trees/KDTreeOpenCV.h"

class DataOpenCVFile : public DataFileOf<NodeOpenCVFile, KDTreeOpenCV, ImgFeatureOpenCV>
{
public:
    DataOpenCVFile();
    ~DataOpenCVFile() override;

    const ImgFeatureOpenCV* openCVExtractor() const override { return imgFeature; }

protected:
    void treeInsert(Node* node) override;
    bool treeUpdate(Node* node) override;
    const char* className() const override { return "DataOpenCVFile"; }
};
