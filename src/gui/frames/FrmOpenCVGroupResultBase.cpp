/*
 * Fits the shared group result frame to the OpenCV group mode: it supplies the scroll bar, the
 * worker threads and the paired file view. Workers and view helpers use the frame's own data set,
 * so the frame must not go before the workers have ended.
 */
#include "gui/frames/FrmOpenCVGroupResultBase.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadOpenCVGroup.h"
#include "engine/ThreadOpenCVGroupReNode.h"
#include "engine/ThreadOpenCVReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/fileview/DlgFileViewOpenCV2.h"
#include "gui/frames/FrmFeatureFileView.h"

FrmOpenCVGroupResultBase::FrmOpenCVGroupResultBase(int frameId, QWidget* parent) : FrmGroupResultOf(parent)
{
    setUpFrame(frameId, new OpenCVGVScrollBar(this));
}

Frm* FrmOpenCVGroupResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    return makeTaking<FrmOpenCVGroupResultBase>(frameIndex, openCV, avgHash);
}

QString FrmOpenCVGroupResultBase::firstFeatureLine(const Node& copy) const
{
    const auto& group = static_cast<const NodeOpenCVGroup&>(copy);
    // A group may hold no features, and first() must not be called on an empty list.
    if (group.features.isEmpty())
        return QString();
    return QStringLiteral("\nfeature[0].mapSize:%1").arg(group.features.first().bins.size());
}

int FrmOpenCVGroupResultBase::edgeLevelStartSide() const
{
    return Data::SIDE_SELF;
}

ThreadPipeline* FrmOpenCVGroupResultBase::newAddTargetWorker(const QStringList& targets, bool bUpdate)
{
    return new ThreadOpenCVGroup(&dataSet, targets, bUpdate);
}

ThreadPipeline* FrmOpenCVGroupResultBase::newReEdgeWorker(const ReEdgeList& list, int skip)
{
    return new ThreadOpenCVReEdge(&dataSet, list.edges, skip);
}

ThreadPipeline* FrmOpenCVGroupResultBase::newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair)
{
    return new ThreadOpenCVGroupReNode(&dataSet, nodes, skip, repair);
}

int FrmOpenCVGroupResultBase::reEdgePromptMax()
{
    // Buckets and edges are added up: 300 buckets and 45 edges of the compared side give 345.
    return dataSet.countBuckets() + dataSet.edgeCount(IniMng::getInt(IniKey::COMP_TYPE));
}

bool FrmOpenCVGroupResultBase::exportsCsv(const QString&) const
{
    return false;
}

// ---- the file view ----

bool FrmOpenCVGroupResultBase::hasFileView() const
{
    return true;
}

DlgFileViewCore* FrmOpenCVGroupResultBase::newFileViewDialog()
{
    // Made without a parent, so no Qt parent deletes the dialog: whoever asks for it has to see to
    // that.
    return new DlgFileViewOpenCV2(nullptr);
}

void FrmOpenCVGroupResultBase::fillFileView(DlgFileViewCore* dlg, Node* a, Node* b)
{
    // The template names the concrete dialog class, so the type here and the one made in
    // newFileViewDialog have to be changed together.
    fillFeatureFileView<DlgFileViewOpenCV2, NodeOpenCVGroup>(dataSet, dlg, a, b);
}

std::unique_ptr<Node> FrmOpenCVGroupResultBase::pictureCopy(Node* stored, Node*)
{
    return completeFeatureCopy<NodeOpenCVGroup>(dataSet, stored);
}

QVector<int> FrmOpenCVGroupResultBase::pictureCopies(const Node& a, const Node& b) const
{
    return featurePictureCopies<NodeOpenCVGroup>(a, b);
}
