#include "gui/frames/FrmAvgHashFileResultBase.h"

#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/ThreadAvgHashFileLoad.h"

FrmAvgHashFileResultBase::FrmAvgHashFileResultBase(int frameId, QWidget* parent) : FrmFileResultOf(parent)
{
    setUpFrame(frameId, new AvgHashFVScrollBar(this));
}

Frm* FrmAvgHashFileResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    return makeTaking<FrmAvgHashFileResultBase>(frameIndex, avgHash, openCV);
}

QString FrmAvgHashFileResultBase::featureLine(const Node* copy) const
{
    return QStringLiteral("\nfeature.nBit:%1")
        .arg(static_cast<const NodeAvgHashFile*>(copy)->feature.hashBytes.size() * 8);
}

ThreadDataFile* FrmAvgHashFileResultBase::newOlderReader(const QString& fpath)
{
    return new ThreadAvgHashFileLoad(&dataSet, fpath);
}
