#pragma once

// The layout of the three group result frames (Bin, AvgHash and OpenCV groups): one row per
// pair of similar folders or zip archives. The result-frame core (FrmResult) does the work;
// this layout states what differs from the file layout:
// - the menu has "Zip ..." before "Sortable" and "DlgFileView" after it;
// - a new row orders a pair of archives so that abc.zip comes before its copies abc(1).zip;
// - a thumbnail is the first image of a folder, asked for by that file's path, or the first
//   image entry of an archive, asked for by the archive's path; an arriving image goes to the
//   nearest folder or archive on its path that is a node of the self side (the loader answers
//   an archive with the archive's path, "/" and an entry name);
// - the similarity of the AvgHash and OpenCV groups is "x1/x2/x3" (the group similarity first),
//   shown on a colour gradient; the Bin group frame states its match classes itself;
// - the data-info line has the query form only in the Bin group frame.

#include "gui/frames/FrmResult.h"

// The scroll bar under the name each group frame class gives it.
class BGVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};
class AvgHashGVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};
class OpenCVGVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};

class FrmGroupResult : public FrmResult
{
    Q_OBJECT
public:
    QAction* actZip = nullptr;         // "Zip ..." (zip or unzip the node)
    QAction* actDlgFileView = nullptr; // "DlgFileView" (the pair's file-view dialog)

    // "N:%1 / E:%2 / V:%3" for the self side whatever COMP_TYPE says, unless the frame shows
    // the query form (infoHasQueryForm).
    QString strViewInfo() override;

    // The values of a group similarity key ("x1/x2/x3" or "x1/x2"), read as floats; other
    // numbers of parts give what they hold.
    static QList<float> keyValues(const QByteArray& key);

protected:
    explicit FrmGroupResult(QWidget* parent = nullptr);

    void buildLayoutMenuEntries() override;
    void buildViewerEntry() override;
    bool zipCopyOrder() const override;
    QString thumbRequestPath(Node* stored) override;
    QList<QTableWidgetItem*> thumbNodeCells(const QString& fpath, int side) override;
    // The AvgHash and OpenCV group frames fit each requested row; the Bin group frame does not.
    bool thumbRequestResizesRows() const override;
    // "\nfile.size:%1", "\nfname[0]:%1" and the feature line of the first feature.
    QString featureLine(const Node* copy) const override;

    // The similarity of the AvgHash and OpenCV groups. A new row: a three-value key whose
    // first value is 0 gets none, a two-value key needs its first value within the limits,
    // any other key passes. The rebuild: the first value within the limits, on the self side.
    bool simPasses(const QByteArray& key, int compType) const override;
    bool reviewValuePasses(const QByteArray& key, int compType) const override;
    // A horizontal gradient over the similarity column's width from the key's values.
    void fillSimCell(QTableWidgetItem* item, const QByteArray& key) const override;

    // ---- what the mode gives ----
    // Whether the copy of a stored node is a folder (false: a zip archive).
    virtual bool isFolderNode(const Node& copy) const = 0;
    // The feature line of a node box for a copy that has at least one feature; empty without.
    virtual QString firstFeatureLine(const Node& copy) const = 0;
    // Whether the data-info line has the query form when COMP_TYPE is 2; by default not.
    virtual bool infoHasQueryForm() const;
};

// A group frame over the mode's data set.
template <class DataT, class NodeT> class FrmGroupResultOf : public FrmResultOf<FrmGroupResult, DataT, NodeT>
{
protected:
    using FrmResultOf<FrmGroupResult, DataT, NodeT>::FrmResultOf;

    bool isFolderNode(const Node& copy) const override { return static_cast<const NodeT&>(copy).bDir; }
};
