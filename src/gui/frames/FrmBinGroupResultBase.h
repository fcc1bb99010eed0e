#pragma once

// The result frame of the MD5 group mode: pairs of folders and zip archives that hold files of
// equal content. Its similarity cell shows the match code in the colour of its class
// ("1:1:1" ... "0:0"), the "Sim Filter" (VIEW_SIM_TYPE 1 to 5) keeps one class, and a row whose
// pair has lost its edge after an edit goes.

#include "data/NodeBinGroup.h"
#include "gui/frames/FrmGroupResult.h"
#include "modes/DataBinGroup.h"

class ImgFeatureAvgHash;
class ImgFeatureOpenCV;

class FrmBinGroupResultBase : public FrmGroupResultOf<DataBinGroup, NodeBinGroup>
{
    Q_OBJECT
public:
    explicit FrmBinGroupResultBase(int frameId, QWidget* parent = nullptr);

    // The frame of a mode entry (FrmFactory); the Bin data set takes no extractor.
    static Frm* create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV);

    // The match code of the row the file view shows, and of the row it showed before.
    QString strFileViewSim;
    QString strFileViewSimPrev;

protected:
    // The file view pairs the two groups' files by digest. Its walk from row to row stops,
    // with the dialog hidden, where the match code changes its kind (HIDE_FILE_VIEW_DIFF_SIM_VAL).
    bool hasFileView() const override;
    DlgFileViewCore* newFileViewDialog() override;
    void fillFileView(DlgFileViewCore* dlg, Node* a, Node* b) override;
    void fileViewOpened(int r) override;
    bool fileViewWalkStops(int r) override;
    // The view pairs a member with the members of the other group of its pair that have its
    // digest: the member and each of them must still have it (a member without a digest of its
    // own is paired with nothing).
    bool memberStillHolds(Node* node, const QString& fname) override;
    // A picture's copy is an image of the other group with its digest (an image without a
    // digest has none); an incomplete digest list is completed by the match rule with partner.
    std::unique_ptr<Node> pictureCopy(Node* stored, Node* partner) override;
    QVector<int> pictureCopies(const Node& a, const Node& b) const override;

    QString firstFeatureLine(const Node& copy) const override;
    bool infoHasQueryForm() const override;
    bool thumbRequestResizesRows() const override;
    // A key of a class gets a row when VIEW_SIM_TYPE is 0 or that class; a key of no class
    // always does. The cell takes the class's colour and tooltip.
    bool simPasses(const QByteArray& key, int compType) const override;
    void fillSimCell(QTableWidgetItem* item, const QByteArray& key) const override;
    // The rebuild walks the run of the class VIEW_SIM_TYPE chooses and shows every value.
    void reviewStretch(int side, int& first, int& end) override;
    bool reviewValuePasses(const QByteArray& key, int compType) const override;
    // The rows of the held nodes show their pair's edge again: key, colour and level; a row
    // whose pair has no edge any more goes.
    void refreshPairCells_unlock(const QList<Node*>& held, const QHash<QTableWidgetItem*, int>* rows) override;

    // The workers of the MD5 group mode. Its re-edge walks digests: the list holds the digests
    // the two groups of each selected row share, each once; a pair matches while it has a
    // match code.
    ThreadPipeline* newAddTargetWorker(const QStringList& targets, bool bUpdate) override;
    ThreadPipeline* newReEdgeWorker(const ReEdgeList& list, int skip) override;
    ThreadPipeline* newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair) override;
    bool reEdgeHasData() override;
    void reEdgeListOf(const QList<Edge*>& selected, ReEdgeList& out) override;
    int reEdgePromptMax() override;
    bool reEdgeSendsViewPairs() const override;
    bool pairStillMatches(Node* a, Node* b) override;
    bool logsEdgeLimit() const override;
    // No CSV export ("x.csv" is a data file).
    bool exportsCsv(const QString& fpath) const override;
};
