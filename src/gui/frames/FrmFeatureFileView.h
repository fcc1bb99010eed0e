#pragma once

// The file view of the AvgHash and OpenCV group frames: both fill their dialog the same way,
// with one feature per image file of each group.

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/GroupSource.h"
#include "gui/fileview/DlgFileViewCore.h"
#include "gui/fileview/FileViewPairing.h"

#include <QVector>

#include <memory>

class Node;

// Fills the mode's dialog with the pair a, b of the data set. A group that held the features of
// its sample only was completed before (in a worker), so that feature i belongs to image i of
// its list; nothing is read from the disk here.
template <class DlgT, class NodeT, class DataT>
void fillFeatureFileView(DataT& data, DlgFileViewCore* dlg, Node* a, Node* b)
{
    NodeT ca, cb;
    data.getNode(a, &ca);
    data.getNode(b, &cb);
    static_cast<DlgT*>(dlg)->setData({a, b}, ca.path, GroupSource::imageNames(ca.fileNames()), ca.features, cb.path,
                                     GroupSource::imageNames(cb.fileNames()), cb.features, data.getImgFeature());
}

// A copy of the stored group with one feature per image, completed first.
template <class NodeT, class DataT> std::unique_ptr<Node> completeFeatureCopy(DataT& data, Node* stored)
{
    data.completeFeatures(stored);
    auto copy = std::make_unique<NodeT>();
    data.getNode(stored, copy.get());
    return copy;
}

// The copies of a's images in b as the file view pairs them (the most similar pair first, each
// image once): a pair is a copy when its similarity reaches VIEW_SIM_VAL_LIMIT_EDGE.
template <class NodeT> QVector<int> featurePictureCopies(const Node& a, const Node& b)
{
    const auto& ga = static_cast<const NodeT&>(a);
    const auto& gb = static_cast<const NodeT&>(b);
    const int na = GroupSource::imageNames(ga.fileNames()).size();
    QVector<int> out(na, -1);
    if (ga.features.size() != na || gb.features.size() != GroupSource::imageNames(gb.fileNames()).size())
        return out;
    const float limit = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    for (const FileViewPairing::Pair& p : FileViewPairing::pairFeatures(ga.features, gb.features)) {
        if (p.sim >= limit)
            out[p.a] = p.b;
    }
    return out;
}
