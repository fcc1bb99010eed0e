#include "modes/DataAvgHashFile.h"

#include "core/AuxLog.h"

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

void DataAvgHashFile::readHeader(QDataStream& s)
{
    qint32 nbit = 0;
    s >> nbit;
    ViewLimits limits;
    if (!readViewLimits(s, true, limits))
        return;
    if (!ImgFeatureAvgHash::isValidNbit(nbit)) {
        AuxLog::warning(QStringLiteral("Mode header refused: nbit %1 is not a multiple of 4 from 4 to 64").arg(nbit));
        return;
    }
    if (!imgFeature)
        imgFeature = new ImgFeatureAvgHash();
    imgFeature->nbit = nbit;
    applyViewLimits(limits);
}

void DataAvgHashFile::readHeader6(QDataStream&) {}

void DataAvgHashFile::writeHeader(QDataStream& s)
{
    if (imgFeature)
        imgFeature->writePara(s);
    else
        ImgFeatureAvgHash().writePara(s);
    writeViewLimits(s, true);
}
