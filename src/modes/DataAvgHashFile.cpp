#include "modes/DataAvgHashFile.h"

DataAvgHashFile::DataAvgHashFile() : DataFileOf(KDTreeAvgHash::selectorFor<NodeAvgHashFile>(this)) {}

DataAvgHashFile::~DataAvgHashFile() = default;

void DataAvgHashFile::treeInsert(Node* node)
{
    const std::unique_ptr<Node> copy = copyOf(node);
    kdTree.insertValue(static_cast<NodeAvgHashFile*>(copy.get())->feature, node);
}

bool DataAvgHashFile::treeUpdate(Node* node)
{
    return kdTree.updateNode(node);
}

void DataAvgHashFile::readHeader6(QDataStream&) {}
