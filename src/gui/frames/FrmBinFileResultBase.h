#pragma once

// The result frame of the Bin file mode: pairs of files with equal MD5 digests. Its
// similarity cell shows the match code ("1:1" same name, "1:0" another name) in fixed colours,
// and the "Sim Filter" (VIEW_SIM_TYPE) keeps one class of codes.

#include "data/NodeBinFile.h"
#include "gui/frames/FrmFileResult.h"
#include "modes/DataBinFile.h"

class ImgFeatureAvgHash;
class ImgFeatureOpenCV;

class FrmBinFileResultBase : public FrmFileResultOf<DataBinFile, NodeBinFile>
{
    Q_OBJECT
public:
    explicit FrmBinFileResultBase(int frameId, QWidget* parent = nullptr);

    // The frame of a mode entry (FrmFactory); the Bin data set takes no extractor.
    static Frm* create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV);

protected:
    QString featureLine(const Node* copy) const override;
    // Loading and saving: no CSV export ("x.csv" is a data file), and the
    // save's log detail "comp" or "cach".
    bool exportsCsv(const QString& fpath) const override;
    QString saveDetail(bool bCompData) const override;
    bool simPasses(const QByteArray& key, int compType) const override;
    void fillSimCell(QTableWidgetItem* item, const QByteArray& key) const override;
    int thumbColumnWidth() const override;
    // The rebuild walks the run of the class VIEW_SIM_TYPE chooses, asks for an edge's nodes on
    // the compared side and shows every value.
    void reviewStretch(int side, int& first, int& end) override;
    int reviewNodeSide(Edge* edge, int compType) override;
    bool reviewValuePasses(const QByteArray& key, int compType) const override;
    // The workers of the MD5 file mode. Its re-edge walks digests: the list holds the digests
    // of the selected rows, the prompt offers one skip index per digest, and the worker
    // reports no pairs that stopped matching; a pair matches while it has a match code.
    ThreadPipeline* newAddTargetWorker(const QStringList& targets, bool bUpdate) override;
    ThreadPipeline* newReEdgeWorker(const ReEdgeList& list, int skip) override;
    ThreadPipeline* newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair) override;
    bool reEdgeHasData() override;
    void reEdgeListOf(const QList<Edge*>& selected, ReEdgeList& out) override;
    int reEdgePromptMax() override;
    bool reEdgeSendsViewPairs() const override;
    bool pairStillMatches(Node* a, Node* b) override;
    bool logsEdgeLimit() const override;
    // A row's partner is a copy while it holds the node's digest (a data file may claim a pair
    // whose digests differ); both nodes are held.
    bool rowIsCopy(Node* node, Node* partner, const QString& simText) override;
};
