/*
 * Takes a file node's feature size from the histogram's own estimate.
 */
#include "modes/NodeOpenCVFile.h"

NodeOpenCVFile::~NodeOpenCVFile() = default;

qint64 NodeOpenCVFile::featureMemSize(const FeatureOpenCV& f)
{
    return f.memSize();
}
