#include "engine/ThreadDiskCheck.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/GroupSource.h"
#include "data/Node.h"
#include "engine/ThreadFileSearch.h"
#include "engine/ThreadGroupSearch.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <exception>
#include <memory>
#include <vector>

namespace {

// Progress is told every this many nodes (and at the end).
constexpr int kProgressStep = 16;
// The files of the file layout looked at together.
constexpr int kStatStretch = 4096;

} // namespace

struct ThreadDiskCheck::Fresh
{
    Node* node = nullptr;        // stored
    std::shared_ptr<Node> fresh; // computed from the disk now
    NodeStamp stamp;             // the disk as it was before the contents were read
};

ThreadDiskCheck::ThreadDiskCheck(Data* data, const QList<Node*>& nodes, QObject* parent, Work work, Listed listed)
    : QThread(parent), data(data), nodes(nodes), work(work), listed(listed)
{
}

QList<Node*> ThreadDiskCheck::withPartners() const
{
    QList<Node*> out;
    QSet<Node*> seen;
    const auto add = [&](Node* n) {
        if (n && !seen.contains(n)) {
            seen.insert(n);
            out.append(n);
        }
    };
    for (Node* n : nodes) {
        if (!data->containsNodeLocked(n, Data::SIDE_BOTH))
            continue;
        add(n);
        for (Node* p : data->connectedNodes(n, Data::SIDE_BOTH))
            add(p);
    }
    return out;
}

bool ThreadDiskCheck::needsCompute(Data* data, Node* node)
{
    if (!data->containsNodeLocked(node, Data::SIDE_BOTH))
        return false;
    if (data->isNodeInBlockFile(node))
        return true;
    const std::unique_ptr<Node> copy(newNodeForMode(data->modeNumber()));
    if (!copy)
        return false;
    data->getNode(node, copy.get());
    if (copy->path.isEmpty() || !QFileInfo::exists(copy->path))
        return false;
    return !copy->stamp.isKnown() || NodeStamp::ofPath(copy->path, data->isGroupLayout()) != copy->stamp;
}

bool ThreadDiskCheck::needsRun(Data* data, Node* node)
{
    return data->holdsSampleOnly(node) || needsCompute(data, node);
}

bool ThreadDiskCheck::anyNeedsRun(Data* data, const QList<Node*>& nodes, QVector<Look>& looks)
{
    QList<Node*> asked;
    QStringList paths;
    QVector<NodeStamp> stamps;
    for (Node* n : nodes) {
        if (!data->containsNodeLocked(n, Data::SIDE_BOTH))
            continue;
        if (data->holdsSampleOnly(n) || data->isNodeInBlockFile(n))
            return true;
        const std::unique_ptr<Node> copy(newNodeForMode(data->modeNumber()));
        if (!copy)
            continue;
        data->getNode(n, copy.get());
        if (copy->path.isEmpty())
            continue;
        asked.append(n);
        paths.append(copy->path);
        stamps.append(copy->stamp);
    }
    const QVector<Platform::FileStatus> now = Platform::fileStatuses(paths);
    for (int i = 0; i < asked.size(); ++i) {
        const Platform::FileStatus& st = now.at(i);
        if (st.kind == Platform::EntryKind::Missing)
            continue; // gone: the row check tells
        const NodeStamp& stamp = stamps.at(i);
        if (!stamp.isKnown() || NodeStamp::ofStatus(st) != stamp)
            return true;
        // a stamp at which the contents were found to differ is the row check's to tell
        if (!stamp.differs)
            looks.append(Look{asked.at(i), paths.at(i), st});
    }
    return false;
}

Node* ThreadDiskCheck::computeFresh(const Node* copy, int grpSimType)
{
    const QString& path = copy->path;
    try {
        if (!data->isGroupLayout()) {
            std::unique_ptr<Node> fresh(newNodeForMode(data->modeNumber()));
            if (!fresh)
                return nullptr;
            fresh->path = path;
            data->computeFeature(fresh.get());
            fresh->nid = copy->nid;
            fresh->level = copy->level;
            return fresh.release();
        }
        const DirInfo info{path, AuxFile::isDir(path) ? GroupSource::folderFiles(path) : QStringList()};
        GroupInput in;
        if (!GroupWorkerStage::readGroup(info, in) || in.names.isEmpty())
            return nullptr;
        Node* fresh = data->newGroupNode(in.path, in.names, in.files, in.entries, grpSimType);
        if (fresh) {
            fresh->nid = copy->nid;
            fresh->level = copy->level;
            fresh->path = path;
        }
        return fresh;
    } catch (const std::exception& e) {
        AuxLog::warning(
            QStringLiteral("Disk check: failed feature of %1: %2").arg(path, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        AuxLog::warning(QStringLiteral("Disk check: failed feature of %1").arg(path));
    }
    return nullptr;
}

std::shared_ptr<Node> ThreadDiskCheck::storedCopy(Node* node)
{
    // a partner outside the checked nodes may still sit in a cache block, its feature not in memory
    if (!data->readNodeBack(node) || !data->containsNodeLocked(node, Data::SIDE_BOTH))
        return nullptr;
    std::shared_ptr<Node> copy(newNodeForMode(data->modeNumber()));
    if (copy)
        data->getNode(node, copy.get());
    return copy;
}

bool ThreadDiskCheck::pairsHoldAgainstStored(Node* node, Node* fresh)
{
    for (Node* p : data->connectedNodes(node, Data::SIDE_BOTH)) {
        // the delete runs with no worker in its slot: nothing changes the edges meanwhile
        const Edge* e = data->edgeBetween(node, p, Data::SIDE_BOTH);
        if (!e)
            continue;
        const QByteArray key = e->key;
        const std::shared_ptr<Node> other = storedCopy(p);
        if (!other)
            continue; // its block could not be read: it has left the data set with its rows
        if (!data->copiesStillPair(fresh, other.get(), key))
            return false;
    }
    return true;
}

bool ThreadDiskCheck::rateChanged(QList<Fresh>& changed)
{
    // each changed node is judged by its own change: its fresh feature against what its
    // partners held when the row was made, so that a partner that changed is not blamed on it
    QHash<Node*, int> at;
    for (int i = 0; i < changed.size(); ++i) {
        if (bStop)
            return false;
        Fresh& f = changed[i];
        f.stamp.differs = !pairsHoldAgainstStored(f.node, f.fresh.get());
        at.insert(f.node, i);
    }
    // two ends that each still pair with the other as it was may yet have drifted apart: such
    // a pair no longer holds, and both ends changed
    for (int i = 0; i < changed.size(); ++i) {
        if (bStop)
            return false;
        Fresh& f = changed[i];
        for (Node* p : data->connectedNodes(f.node, Data::SIDE_BOTH)) {
            const int j = at.value(p, -1);
            if (j <= i)
                continue; // not changed, or its pair was rated from the other end
            Fresh& g = changed[j];
            if (f.stamp.differs || g.stamp.differs)
                continue;
            const Edge* e = data->edgeBetween(f.node, p, Data::SIDE_BOTH);
            if (e && !data->copiesStillPair(f.fresh.get(), g.fresh.get(), e->key))
                f.stamp.differs = g.stamp.differs = true;
        }
    }
    return true;
}

void ThreadDiskCheck::run()
{
    if (listed == Listed::Doomed)
        nodes = withPartners();
    if (work == Work::CompleteOnly) {
        completeSampled();
        return;
    }
    const bool group = data->isGroupLayout();
    const bool byContents = data->checksContentsOnDisk();
    const int grpSimType = IniMng::getInt(IniKey::GRP_SIM_TYPE);
    const int total = nodes.size();
    QList<Fresh> changed;
    // the file layout's files are looked at a stretch at a time, by a few threads at once (a
    // check of thousands of files is mostly the kernel's walks of their paths)
    struct Copied
    {
        std::unique_ptr<Node> node; // null: left the data set
        bool readBack = true;       // false: its cache block could not be read back
    };
    const auto copyToCheck = [this](Node* node) {
        Copied c;
        if (!data->containsNodeLocked(node, Data::SIDE_BOTH))
            return c;
        c.node.reset(newNodeForMode(data->modeNumber()));
        if (!c.node)
            return c;
        c.readBack = data->readNodeBack(node);
        data->getNode(node, c.node.get());
        return c;
    };
    std::vector<Copied> copies;
    QVector<Platform::FileStatus> statuses;
    int stretchFrom = 0;
    for (int i = 0; i < total; ++i) {
        if (i % kProgressStep == 0)
            emit sig_Progress(i, total);
        if (bStop) {
            bStopped = true;
            return;
        }
        Node* node = nodes.at(i);
        if (!group && i == stretchFrom + int(copies.size())) {
            stretchFrom = i;
            copies.clear();
            QStringList paths;
            for (int k = i; k < qMin(total, i + kStatStretch); ++k) {
                copies.push_back(copyToCheck(nodes.at(k)));
                const Copied& c = copies.back();
                paths.append(c.node && c.readBack ? c.node->path : QString());
            }
            statuses = Platform::fileStatuses(paths);
        }
        Copied copied = group ? copyToCheck(node) : std::move(copies[size_t(i - stretchFrom)]);
        const std::unique_ptr<Node>& copy = copied.node;
        if (!copy)
            continue;
        if (!copied.readBack) {
            // the block's nodes left as lost nodes, each with the path it had
            lUnreadable.append(copy->path);
            continue;
        }
        if (copy->path.isEmpty())
            continue; // a query without a file: the row check says so
        // taken before the contents are read: a change made meanwhile shows at the next check
        NodeStamp now;
        if (group) {
            if (!QFileInfo::exists(copy->path))
                continue; // gone: the row check says so
            now = NodeStamp::ofPath(copy->path, group);
        } else {
            const Platform::FileStatus& st = statuses.at(i - stretchFrom);
            if (st.kind == Platform::EntryKind::Missing)
                continue; // gone: the row check says so
            now = NodeStamp::ofStatus(st);
            if (copy->stamp.isKnown() && now == copy->stamp && !copy->stamp.differs)
                lLooks.append(Look{node, copy->path, st});
        }
        if (copy->stamp.isKnown() && now == copy->stamp)
            continue;
        ++nComputed;
        if (featureSize(copy.get()) == 0) {
            // a node without a feature (its file could not be read) claims nothing about it
            data->setNodeStamp(node, now);
            continue;
        }
        if (byContents) {
            // a node without a digest claims nothing about the bytes (the row check knows)
            now.differs = data->sameContentsOnDisk(copy.get()) == 0;
            data->setNodeStamp(node, now);
            continue;
        }
        std::shared_ptr<Node> fresh(computeFresh(copy.get(), grpSimType));
        const bool same = fresh && (group ? data->sameGroupSample(copy.get(), fresh.get(), grpSimType)
                                          : recordOf(copy.get()) == recordOf(fresh.get()));
        if (same) {
            data->setNodeStamp(node, now);
            continue;
        }
        if (!fresh) {
            now.differs = true; // nothing can be read there now: no row holds
            data->setNodeStamp(node, now);
            continue;
        }
        changed.append(Fresh{node, fresh, now});
    }
    // the pairs are rated once every node has its fresh feature: both ends may have changed
    if (!rateChanged(changed)) {
        bStopped = true;
        return;
    }
    for (const Fresh& f : qAsConst(changed))
        data->setNodeStamp(f.node, f.stamp);
    // the groups that hold a sample only are completed here, so that the pairing of their
    // pictures (the question before the delete) reads memory alone
    completeSampled();
}

void ThreadDiskCheck::completeSampled()
{
    QList<Node*> sampled;
    for (Node* node : nodes) {
        if (data->holdsSampleOnly(node))
            sampled.append(node);
    }
    for (int i = 0; i < sampled.size(); ++i) {
        emit sig_Progress(i, sampled.size());
        if (bStop) {
            bStopped = true;
            return;
        }
        data->completeSample(sampled.at(i));
        ++nCompleted;
    }
    emit sig_Progress(nodes.size(), nodes.size());
}
