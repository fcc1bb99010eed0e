/*
 * Supplies the hash's share of the estimate that NodeFileOf::memSize returns.
 */
#include "modes/NodeAvgHashFile.h"

NodeAvgHashFile::~NodeAvgHashFile() = default;

qint64 NodeAvgHashFile::featureMemSize(const FeatureAvgHash& f)
{
    return memSizeOfBytes(f.hashBytes);
}
