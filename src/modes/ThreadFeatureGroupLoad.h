#pragma once

// Reads the data files of version 5 of the AvgHash group and OpenCV group modes, in their
// layout without a mode header: the magic ("RUVO_AVGHASHG_5_0", "RUVO_OPENCVG_5_0"), the
// progress total, the base folder, the group records (nid, path, names, features, level,
// folder flag; an empty path marks a placeholder), the edge records (keys as text) and the
// link triples. Folder and zip paths alike lie below the base folder. The data set keeps its
// own feature parameters and view limits.

#include "modes/DataAvgHashGroup.h"
#include "modes/DataOpenCVGroup.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVGroup.h"
#include "modes/ThreadOldGroupLoad.h"

// The reader of one group mode: its data set and node classes, and its one layout.
template <class DataT, class NodeT> class FeatureGroupLoadOf : public ThreadOldGroupLoad
{
public:
    FeatureGroupLoadOf(Data* data, QString fpath) : ThreadOldGroupLoad(data, std::move(fpath)) {}

    // magic, total, reroot, placeholders, keepIds, loadSafe, digests, links
    static QVector<Layout> layoutOf(const char* magic)
    {
        return {{magic, true, true, true, true, true, false, Links::Triples}};
    }

protected:
    QMutex* modeLock() const override
    {
        auto* d = dynamic_cast<DataT*>(data);
        return d ? &d->mutexIndex : nullptr;
    }
    bool isFolder(const Node* node) const override
    {
        auto* g = dynamic_cast<const NodeT*>(node);
        return g && g->bDir;
    }
    bool isFeatureless(const Node* node) const override
    {
        auto* g = dynamic_cast<const NodeT*>(node);
        return !g || g->features.isEmpty();
    }
    bool zipBelowBase() const override { return true; }
};

class ThreadAvgHashGroupLoad : public FeatureGroupLoadOf<DataAvgHashGroup, NodeAvgHashGroup>
{
    Q_OBJECT
public:
    ThreadAvgHashGroupLoad(Data* data, QString fpath);

    static QStringList magics(int mode);

protected:
    const QVector<Layout>& layouts() const override;
};

class ThreadOpenCVGroupLoad : public FeatureGroupLoadOf<DataOpenCVGroup, NodeOpenCVGroup>
{
    Q_OBJECT
public:
    ThreadOpenCVGroupLoad(Data* data, QString fpath);

    static QStringList magics(int mode);

protected:
    const QVector<Layout>& layouts() const override;
};
