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

bool DataAvgHashFile::filingDisturbsHeld(Node* fresh)
{
    // a node not filed yet belongs to the caller: its hash is read as it stands
    return isModeNode(fresh) && kdTree.insertReshapesHeld(static_cast<NodeAvgHashFile*>(fresh)->feature);
}

void DataAvgHashFile::readHeader6(QDataStream&) {}
