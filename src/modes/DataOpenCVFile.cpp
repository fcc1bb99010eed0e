/*
 * Passes node inserts and updates to the keypoint tree and, at destruction, releases the detector
 * of an existing extractor.
 */
#include "modes/DataOpenCVFile.h"

DataOpenCVFile::DataOpenCVFile() : DataFileOf(KDTreeOpenCV::readerFor<NodeOpenCVFile>()) {}

DataOpenCVFile::~DataOpenCVFile()
{
    if (imgFeature)
        imgFeature->releaseDetector();
}

void DataOpenCVFile::treeInsert(Node* node)
{
    kdTree.insert(node, this);
}

bool DataOpenCVFile::treeUpdate(Node* node)
{
    return kdTree.updateNode(node, this);
}
