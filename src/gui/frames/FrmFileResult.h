#pragma once

// The layout of the three file result frames (Bin, OpenCV and AvgHash files): one row per pair
// of similar image files. The result-frame core (FrmResult) does the work; this layout adds the
// image viewer's menu entry, and its thumbnails are the images of the files themselves.

#include "gui/frames/FrmResult.h"

class FrmFileResult : public FrmResult
{
    Q_OBJECT
protected:
    explicit FrmFileResult(QWidget* parent = nullptr);

    // "DlgImageViewer", checkable.
    void buildViewerEntry() override;
};

// A file frame over the mode's data set.
template <class DataT, class NodeT> class FrmFileResultOf : public FrmResultOf<FrmFileResult, DataT, NodeT>
{
protected:
    using FrmResultOf<FrmFileResult, DataT, NodeT>::FrmResultOf;
};
