#include "modes/DataOpenCVFile.h"

#include "core/AuxLog.h"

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

void DataOpenCVFile::readHeaderOf(QDataStream& s, bool withHigh)
{
    QStringList detectorList, featureList;
    ViewLimits limits;
    if (!ImgFeatureOpenCV::readParaLists(s, detectorList, featureList)) {
        AuxLog::warning(QStringLiteral("Mode header: the parameter lists cannot be read"));
        return;
    }
    if (!readViewLimits(s, withHigh, limits))
        return;
    if (!imgFeature)
        imgFeature = new ImgFeatureOpenCV();
    if (!imgFeature->setPara(detectorList, featureList))
        AuxLog::warning(QStringLiteral("Mode header: detector %1 not accepted, the extractor is kept")
                            .arg(detectorList.join(QLatin1Char(','))));
    applyViewLimits(limits);
}

void DataOpenCVFile::readHeader(QDataStream& s)
{
    readHeaderOf(s, true);
}

void DataOpenCVFile::readHeader6(QDataStream& s)
{
    readHeaderOf(s, false);
}

void DataOpenCVFile::writeHeader(QDataStream& s)
{
    if (imgFeature)
        imgFeature->writePara(s);
    else
        ImgFeatureOpenCV().writePara(s);
    writeViewLimits(s, true);
}
