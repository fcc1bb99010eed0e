#include "gui/frames/FrmOpenCVFileResultBase.h"

#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/ThreadOpenCVFileLoad.h"

FrmOpenCVFileResultBase::FrmOpenCVFileResultBase(int frameId, QWidget* parent) : FrmFileResultOf(parent)
{
    setUpFrame(frameId, new OpenCVFVScrollBar(this));
}

Frm* FrmOpenCVFileResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    return makeTaking<FrmOpenCVFileResultBase>(frameIndex, openCV, avgHash);
}

QString FrmOpenCVFileResultBase::featureLine(const Node* copy) const
{
    return QStringLiteral("\nfeature.mapSize:%1").arg(static_cast<const NodeOpenCVFile*>(copy)->feature.bins.size());
}

ThreadDataFile* FrmOpenCVFileResultBase::newOlderReader(const QString& fpath)
{
    return new ThreadOpenCVFileLoad(&dataSet, fpath);
}
