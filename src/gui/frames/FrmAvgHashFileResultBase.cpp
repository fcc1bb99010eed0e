/*
 * Fits the shared file result frame to the average-hash data set: the constructor installs its
 * scroll bar, a factory builds a frame for a mode entry, and the overrides supply the feature
 * text, the three workers and the ceiling of the re-edge prompt. Each worker receives the address
 * of the frame's own dataSet, so it works on the live data and not on a copy.
 */
#include "gui/frames/FrmAvgHashFileResultBase.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadAvgHashFileReNode.h"
#include "engine/ThreadAvgHashReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"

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
    // The size is in bytes, so a hash of 8 bytes reads "nBit:64" and an empty one "nBit:0".
    return QStringLiteral("\nfeature.nBit:%1")
        .arg(static_cast<const NodeAvgHashFile*>(copy)->feature.hashBytes.size() * 8);
}

ThreadPipeline* FrmAvgHashFileResultBase::newAddTargetWorker(const QStringList& targets, bool bUpdate)
{
    return new ThreadAvgHashFile(&dataSet, targets, bUpdate);
}

ThreadPipeline* FrmAvgHashFileResultBase::newReEdgeWorker(const ReEdgeList& list, int skip)
{
    return new ThreadAvgHashReEdge(&dataSet, list.edges, skip);
}

ThreadPipeline* FrmAvgHashFileResultBase::newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair)
{
    return new ThreadAvgHashFileReNode(&dataSet, nodes, skip, repair);
}

int FrmAvgHashFileResultBase::reEdgePromptMax()
{
    return dataSet.countBuckets() + dataSet.edgeCount(IniMng::getInt(IniKey::COMP_TYPE));
}
