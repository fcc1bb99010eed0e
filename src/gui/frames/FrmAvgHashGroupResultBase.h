#pragma once

// The result frame of the AvgHash group mode: pairs of folders and zip archives whose images'
// average hashes are alike. Its similarity cell shows the group similarity and the two further
// ratios ("x1/x2/x3") on a colour gradient, and the similarity limits keep the rows of the
// self side.

#include "gui/frames/FrmGroupResult.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/NodeAvgHashGroup.h"

class ImgFeatureAvgHash;
class ImgFeatureOpenCV;

class FrmAvgHashGroupResultBase : public FrmGroupResultOf<DataAvgHashGroup, NodeAvgHashGroup>
{
    Q_OBJECT
public:
    explicit FrmAvgHashGroupResultBase(int frameId, QWidget* parent = nullptr);

    // The frame of a mode entry (FrmFactory); its data set takes over the AvgHash extractor.
    static Frm* create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV);

protected:
    // The file view pairs the two groups' files by the similarity of their features.
    bool hasFileView() const override;
    DlgFileViewCore* newFileViewDialog() override;
    void fillFileView(DlgFileViewCore* dlg, Node* a, Node* b) override;
    // A picture's copy is the image the file view pairs with it, at or above the edge limit.
    std::unique_ptr<Node> pictureCopy(Node* stored, Node* partner) override;
    QVector<int> pictureCopies(const Node& a, const Node& b) const override;

    QString firstFeatureLine(const Node& copy) const override;
    // "Edge Level ..." without a selection starts from the first self-side edge, whichever
    // side is compared.
    int edgeLevelStartSide() const override;
    // The workers of the mode; the re-edge prompt offers the tree's buckets and the edges of
    // the compared side.
    ThreadPipeline* newAddTargetWorker(const QStringList& targets, bool bUpdate) override;
    ThreadPipeline* newReEdgeWorker(const ReEdgeList& list, int skip) override;
    ThreadPipeline* newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair) override;
    int reEdgePromptMax() override;
    bool exportsCsv(const QString& fpath) const override;
};
