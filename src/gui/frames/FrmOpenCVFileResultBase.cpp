/*
 * Fits the shared file result frame to the OpenCV file mode by supplying its scroll bar, its extra
 * property line and its worker threads; the table, menu and shortcuts come from setUpFrame in the
 * base. The workers are given the address of the frame's own data set, so the frame must not go
 * before they have ended.
 */
#include "gui/frames/FrmOpenCVFileResultBase.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadOpenCVFile.h"
#include "engine/ThreadOpenCVFileReNode.h"
#include "engine/ThreadOpenCVReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"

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
    // The cast is unchecked, so the copy must really be a NodeOpenCVFile.
    return QStringLiteral("\nfeature.mapSize:%1").arg(static_cast<const NodeOpenCVFile*>(copy)->feature.bins.size());
}

ThreadPipeline* FrmOpenCVFileResultBase::newAddTargetWorker(const QStringList& targets, bool bUpdate)
{
    return new ThreadOpenCVFile(&dataSet, targets, bUpdate);
}

ThreadPipeline* FrmOpenCVFileResultBase::newReEdgeWorker(const ReEdgeList& list, int skip)
{
    return new ThreadOpenCVReEdge(&dataSet, list.edges, skip);
}

ThreadPipeline* FrmOpenCVFileResultBase::newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair)
{
    return new ThreadOpenCVFileReNode(&dataSet, nodes, skip, repair);
}

int FrmOpenCVFileResultBase::reEdgePromptMax()
{
    // The edge count follows the comparison type set at the moment of the call.
    return dataSet.countBuckets() + dataSet.edgeCount(IniMng::getInt(IniKey::COMP_TYPE));
}
