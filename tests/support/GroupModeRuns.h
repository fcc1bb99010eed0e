#pragma once

// The three group modes side by side for the engine tests, as FileModeRuns does for the file
// modes: a data set of a mode, a search of a tree into it, a group node made from the disk as
// the search makes it, and the re-node and re-edge pipelines of each mode.

#include "core/AuxFile.h"
#include "core/IniMng.h"
#include "data/GroupSource.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadAvgHashGroupReNode.h"
#include "engine/ThreadAvgHashReEdge.h"
#include "engine/ThreadBinGroup.h"
#include "engine/ThreadBinGroupReNode.h"
#include "engine/ThreadBinReEdge.h"
#include "engine/ThreadOpenCVGroup.h"
#include "engine/ThreadOpenCVGroupReNode.h"
#include "engine/ThreadOpenCVReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVGroup.h"

#include "support/FileModeRuns.h"

#include <memory>

namespace GroupModeRuns {

enum Kind
{
    MD5 = 0,
    AVGHASH = 1,
    KEYPOINT = 2
};

inline const char* kindName(int kind)
{
    return kind == MD5 ? "md5" : kind == AVGHASH ? "average hash" : "keypoints";
}

inline Data* newData(int kind)
{
    if (kind == MD5)
        return new DataBinGroup;
    if (kind == AVGHASH) {
        auto* d = new DataAvgHashGroup;
        d->setImgFeature(new ImgFeatureAvgHash);
        return d;
    }
    auto* d = new DataOpenCVGroup;
    auto* f = new ImgFeatureOpenCV;
    f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
    d->setImgFeature(f);
    return d;
}

inline ThreadPipeline* newSearch(int kind, Data* data, const QString& root)
{
    if (kind == MD5)
        return new ThreadBinGroup(data, {root}, false);
    if (kind == AVGHASH)
        return new ThreadAvgHashGroup(data, {root}, false);
    return new ThreadOpenCVGroup(data, {root}, false);
}

inline ThreadPipeline* newReNode(int kind, Data* data, bool repair, const QList<Node*>& nodes = {}, int skip = 0)
{
    if (kind == MD5)
        return new ThreadBinGroupReNode(data, nodes, skip, repair);
    if (kind == AVGHASH)
        return new ThreadAvgHashGroupReNode(data, nodes, skip, repair);
    return new ThreadOpenCVGroupReNode(data, nodes, skip, repair);
}

inline ThreadPipeline* newReEdge(int kind, Data* data)
{
    if (kind == MD5)
        return new ThreadBinReEdge(data, {}, 0);
    if (kind == AVGHASH)
        return new ThreadAvgHashReEdge(data, {}, 0);
    return new ThreadOpenCVReEdge(data, {}, 0);
}

// The group of a folder or zip archive as a search reads it now (GRP_SIM_TYPE), not filed;
// null when it has no image.
inline Node* groupNow(Data* data, const QString& path)
{
    const DirInfo info{path, AuxFile::isDir(path) ? GroupSource::folderFiles(path) : QStringList()};
    GroupInput in;
    if (!GroupWorkerStage::readGroup(info, in))
        return nullptr;
    return data->newGroupNode(in.path, in.names, in.files, in.entries, IniMng::getInt(IniKey::GRP_SIM_TYPE));
}

// The group filed on a side with a fresh id.
inline Node* groupNode(Data* data, const QString& path, int side)
{
    Node* n = groupNow(data, path);
    if (!n)
        return nullptr;
    n->nid = data->newNID();
    if (!data->addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

// Whether the stored group holds what the disk holds now, under GRP_SIM_TYPE.
inline bool groupIsCurrent(Data* data, Node* stored)
{
    std::unique_ptr<Node> copy(newNodeForMode(data->modeNumber()));
    data->getNode(stored, copy.get());
    std::unique_ptr<Node> now(groupNow(data, copy->path));
    return now && data->sameGroupSample(copy.get(), now.get(), IniMng::getInt(IniKey::GRP_SIM_TYPE));
}

// A fresh data set of the kind searched over root.
inline std::unique_ptr<Data> searched(int kind, const QString& root)
{
    std::unique_ptr<Data> data(newData(kind));
    std::unique_ptr<ThreadPipeline> t(newSearch(kind, data.get(), root));
    if (!FileModeRuns::runInPlace(t.get()))
        return nullptr;
    return data;
}

} // namespace GroupModeRuns
