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
#include <QSet>

#include <exception>
#include <memory>

namespace {

// Progress is told every this many nodes (and at the end).
constexpr int kProgressStep = 16;

} // namespace

struct ThreadDiskCheck::Fresh
{
    Node* node = nullptr;        // stored
    std::shared_ptr<Node> fresh; // computed from the disk now
    NodeStamp stamp;             // the disk as it was before the contents were read
};

ThreadDiskCheck::ThreadDiskCheck(Data* data, const QList<Node*>& nodes, Listed listed, QObject* parent)
    : QThread(parent), data(data), nodes(nodes), listed(listed)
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

bool ThreadDiskCheck::pairsStillHold(Node* node, Node* fresh, const QList<Fresh>& changed)
{
    for (Node* p : data->connectedNodes(node, Data::SIDE_BOTH)) {
        // the delete runs with no worker in its slot: nothing changes the edges meanwhile
        const Edge* e = data->edgeBetween(node, p, Data::SIDE_BOTH);
        if (!e)
            continue;
        const QByteArray key = e->key;
        std::shared_ptr<Node> other;
        for (const Fresh& f : changed) {
            if (f.node == p) {
                other = f.fresh;
                break;
            }
        }
        if (!other) {
            other.reset(newNodeForMode(data->modeNumber()));
            data->getNode(p, other.get());
        }
        if (!other || !data->copiesStillPair(fresh, other.get(), key))
            return false;
    }
    return true;
}

void ThreadDiskCheck::run()
{
    const bool group = data->isGroupLayout();
    const bool byContents = data->checksContentsOnDisk();
    const int grpSimType = IniMng::getInt(IniKey::GRP_SIM_TYPE);
    const QList<Node*> nodes = listed == Listed::Doomed ? withPartners() : this->nodes;
    const int total = nodes.size();
    nChecked = total;
    QList<Fresh> changed;
    for (int i = 0; i < total; ++i) {
        if (i % kProgressStep == 0)
            emit sig_Progress(i, total);
        if (bStop) {
            bStopped = true;
            return;
        }
        Node* node = nodes.at(i);
        if (!data->containsNodeLocked(node, Data::SIDE_BOTH))
            continue;
        const std::unique_ptr<Node> copy(newNodeForMode(data->modeNumber()));
        if (!copy)
            continue;
        const bool readBack = data->readNodeBack(node);
        data->getNode(node, copy.get());
        if (!readBack) {
            // the block's nodes left as lost nodes, each with the path it had
            lUnreadable.append(copy->path);
            continue;
        }
        if (copy->path.isEmpty() || !QFileInfo::exists(copy->path))
            continue; // a query without a file, or gone: the row check says so
        // taken before the contents are read: a change made meanwhile shows at the next check
        NodeStamp now = NodeStamp::ofPath(copy->path, group);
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
    for (Fresh& f : changed) {
        if (bStop) {
            bStopped = true;
            return;
        }
        f.stamp.differs = !pairsStillHold(f.node, f.fresh.get(), changed);
        data->setNodeStamp(f.node, f.stamp);
    }
    // the groups that hold a sample only are completed here, so that the pairing of their
    // pictures (the question before the delete) reads memory alone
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
    emit sig_Progress(total, total);
}
