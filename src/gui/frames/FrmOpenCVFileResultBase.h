#pragma once

// The result frame of the OpenCV file mode: pairs of image files whose keypoint histograms are alike.
// Its similarity cell shows the similarity value on a colour scale from the edge limit (red)
// to a full match (blue), and the similarity limits keep the rows of the self side.

#include "gui/frames/FrmFileResult.h"
#include "modes/DataOpenCVFile.h"
#include "modes/NodeOpenCVFile.h"

class ImgFeatureAvgHash;
class ImgFeatureOpenCV;

class FrmOpenCVFileResultBase : public FrmFileResultOf<DataOpenCVFile, NodeOpenCVFile>
{
    Q_OBJECT
public:
    explicit FrmOpenCVFileResultBase(int frameId, QWidget* parent = nullptr);

    // The frame of a mode entry (FrmFactory); its data set takes over the OpenCV extractor.
    static Frm* create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV);

public slots:
    // Renames node A (the first of the list) and node B to the two paths, without a command
    // (renameNodePair).
    virtual void slotRenameNodeList(QList<void*> nodeList_, QStringList newPathList)
    {
        if (nodeList_.size() >= 2)
            renameNodePair(static_cast<Node*>(nodeList_.at(0)), static_cast<Node*>(nodeList_.at(1)), newPathList);
    }

protected:
    QString featureLine(const Node* copy) const override;
    // The workers of the mode; the re-edge prompt offers the tree's buckets and the edges of
    // the compared side.
    ThreadPipeline* newAddTargetWorker(const QStringList& targets, bool bUpdate) override;
    ThreadPipeline* newReEdgeWorker(const ReEdgeList& list, int skip) override;
    ThreadPipeline* newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair) override;
    int reEdgePromptMax() override;
};
