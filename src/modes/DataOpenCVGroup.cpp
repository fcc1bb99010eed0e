/*
 * Builds the group tree's selector from three node types and releases the extractor's detector at
 * destruction.
 */
#include "modes/DataOpenCVGroup.h"

#include "modes/NodeOpenCVDir.h"
#include "modes/NodeOpenCVFile.h"

DataOpenCVGroup::DataOpenCVGroup()
    : DataGroupOf(KDTreeOpenCV2::selectorFor<NodeOpenCVFile, NodeOpenCVDir, NodeOpenCVGroup>(this))
{
}

DataOpenCVGroup::~DataOpenCVGroup()
{
    if (imgFeature)
        imgFeature->releaseDetector();
}
