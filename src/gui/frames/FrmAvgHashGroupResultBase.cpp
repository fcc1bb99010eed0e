/*
 * Fits the shared group result frame to the average-hash data set, where one node stands for a
 * group and carries a list of features. The overrides supply the workers, the info text and the
 * file view. The file view work goes to templates shared with other feature modes, which take the
 * node type and, for filling, the dialog type as parameters. Workers get a pointer to the frame's
 * own dataSet and so act on the live data.
 */
#include "gui/frames/FrmAvgHashGroupResultBase.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadAvgHashGroupReNode.h"
#include "engine/ThreadAvgHashReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/fileview/DlgFileViewAvgHash.h"
#include "gui/frames/FrmFeatureFileView.h"

FrmAvgHashGroupResultBase::FrmAvgHashGroupResultBase(int frameId, QWidget* parent) : FrmGroupResultOf(parent)
{
    setUpFrame(frameId, new AvgHashGVScrollBar(this));
}

Frm* FrmAvgHashGroupResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    return makeTaking<FrmAvgHashGroupResultBase>(frameIndex, avgHash, openCV);
}

QString FrmAvgHashGroupResultBase::firstFeatureLine(const Node& copy) const
{
    const auto& group = static_cast<const NodeAvgHashGroup&>(copy);
    // A group without features has no first element to read, so it adds no line to the info text.
    if (group.features.isEmpty())
        return QString();
    return QStringLiteral("\nfeature[0].nBit:%1").arg(group.features.first().hashBytes.size() * 8);
}

int FrmAvgHashGroupResultBase::edgeLevelStartSide() const
{
    return Data::SIDE_SELF;
}

ThreadPipeline* FrmAvgHashGroupResultBase::newAddTargetWorker(const QStringList& targets, bool bUpdate)
{
    return new ThreadAvgHashGroup(&dataSet, targets, bUpdate);
}

ThreadPipeline* FrmAvgHashGroupResultBase::newReEdgeWorker(const ReEdgeList& list, int skip)
{
    return new ThreadAvgHashReEdge(&dataSet, list.edges, skip);
}

ThreadPipeline* FrmAvgHashGroupResultBase::newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair)
{
    return new ThreadAvgHashGroupReNode(&dataSet, nodes, skip, repair);
}

int FrmAvgHashGroupResultBase::reEdgePromptMax()
{
    return dataSet.countBuckets() + dataSet.edgeCount(IniMng::getInt(IniKey::COMP_TYPE));
}

bool FrmAvgHashGroupResultBase::exportsCsv(const QString&) const
{
    return false;
}

// ---- the file view ----

bool FrmAvgHashGroupResultBase::hasFileView() const
{
    return true;
}

DlgFileViewCore* FrmAvgHashGroupResultBase::newFileViewDialog()
{
    // The dialog gets no Qt parent, so no parent widget deletes it; the frame code that receives
    // it has to manage its lifetime.
    return new DlgFileViewAvgHash(nullptr);
}

void FrmAvgHashGroupResultBase::fillFileView(DlgFileViewCore* dlg, Node* a, Node* b)
{
    fillFeatureFileView<DlgFileViewAvgHash, NodeAvgHashGroup>(dataSet, dlg, a, b);
}

std::unique_ptr<Node> FrmAvgHashGroupResultBase::pictureCopy(Node* stored, Node*)
{
    // The partner is not needed here: the copy is completed from the stored node alone.
    return completeFeatureCopy<NodeAvgHashGroup>(dataSet, stored);
}

QVector<int> FrmAvgHashGroupResultBase::pictureCopies(const Node& a, const Node& b) const
{
    return featurePictureCopies<NodeAvgHashGroup>(a, b);
}
