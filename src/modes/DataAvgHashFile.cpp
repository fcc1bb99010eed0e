#include "modes/DataAvgHashFile.h"

DataAvgHashFile::DataAvgHashFile() : DataFileOf(KDTreeAvgHash::selectorFor<NodeAvgHashFile>(this)) {}

DataAvgHashFile::~DataAvgHashFile() = default;

void DataAvgHashFile::treeInsert(Node* node)
{
    if (!isModeNode(node))
        return;
    // the hash alone, read as Data::getNode reads it (a copy of the whole node cost an
    // allocation at every filing)
    FeatureAvgHash hash;
    {
        QMutexLocker ld(&mutex);
        hash = static_cast<NodeAvgHashFile*>(node)->feature;
    }
    kdTree.insert(&hash, node);
}

bool DataAvgHashFile::treeUpdate(Node* node)
{
    return kdTree.updateNode(node);
}

void DataAvgHashFile::readHeader6(QDataStream&) {}
