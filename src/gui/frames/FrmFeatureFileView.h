#pragma once

// The file view of the AvgHash and OpenCV group frames: both fill their dialog the same way,
// with one feature per image file of each group.

#include "data/GroupSource.h"
#include "gui/fileview/DlgFileViewCore.h"

class Node;

// Fills the mode's dialog with the pair a, b of the data set. A group that holds the features
// of its sample only is completed first, so that feature i belongs to image i of its list.
template <class DlgT, class NodeT, class DataT>
void fillFeatureFileView(DataT& data, DlgFileViewCore* dlg, Node* a, Node* b)
{
    data.completeFeatures(a);
    data.completeFeatures(b);
    NodeT ca, cb;
    data.getNode(a, &ca);
    data.getNode(b, &cb);
    static_cast<DlgT*>(dlg)->setData({a, b}, ca.path, GroupSource::imageNames(ca.fileNames()), ca.features, cb.path,
                                     GroupSource::imageNames(cb.fileNames()), cb.features, data.getImgFeature());
}
