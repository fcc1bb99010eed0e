// The node and edge levels of a result frame: the six context-menu entries and the two
// level keys.

#include "gui/frames/FrmResult.h"

#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"

#include <QMutexLocker>

#include <memory>

namespace {

// The level of a step from level by delta, or the value itself, kept within 0 to 255.
int newLevel(int level, int value, bool step)
{
    return qBound(0, step ? level + value : value, 255);
}

} // namespace

bool FrmResult::refuseLevelEdit()
{
    return refuseWhileBusy("level edit", workerRunning(),
                           QT_TR_NOOP("busy: levels can be changed once the search has ended"),
                           QT_TR_NOOP("busy: levels can be changed once the load or save has ended"));
}

int FrmResult::askLevel(const char* title, int value, bool* ok)
{
    return askInt(trc(title), trc("Level="), value, 0, 255, ok);
}

QList<Node*> FrmResult::levelNodes()
{
    QList<Node*> nodes = selectedNodes();
    if (!nodes.isEmpty())
        return nodes;
    Data* ds = data();
    const int n = ds->nodeCount(Data::SIDE_SELF);
    nodes.reserve(n);
    for (int i = 0; i < n; ++i)
        nodes.append(ds->nodeAt(i, Data::SIDE_SELF));
    return nodes;
}

void FrmResult::levelEdges(QList<Edge*>& edges, QList<int>& rows)
{
    selectedEdges(edges, rows);
    if (!edges.isEmpty())
        return;
    rows.clear();
    const int side = IniMng::getInt(IniKey::COMP_TYPE);
    if (side == Data::SIDE_SELF || side == Data::SIDE_QUERY)
        edges = data()->edges(side);
}

int FrmResult::edgeLevelStartSide() const
{
    return IniMng::getInt(IniKey::COMP_TYPE);
}

void FrmResult::writeNodeLevels_unlock(const QList<Node*>& nodes, int level, bool step)
{
    Data* ds = data();
    int onDisk = 0;
    for (Node* node : nodes) {
        // a kept pointer of a row is only a key once the data set has let go of the node
        if (!node || !ds->containsNodeLocked(node, Data::SIDE_BOTH))
            continue;
        // such a node holds only its id until its block is read back: a copy of it written
        // back would wipe the node
        if (!ds->isBlockInMemory(node)) {
            ++onDisk;
            continue;
        }
        const std::unique_ptr<Node> copy = copyNode(node);
        const int to = newLevel(copy->level, level, step);
        if (to == int(copy->level))
            continue;
        copy->level = quint8(to);
        ds->setNode(node, copy.get());
    }
    if (onDisk > 0)
        AuxLog::warning(QStringLiteral("level edit: %1 node(s) left as they were, their cache block is in a block file")
                            .arg(onDisk));
}

void FrmResult::writeEdgeLevels_unlock(const QList<Edge*>& edges, int level, bool step)
{
    Data* ds = data();
    for (Edge* edge : edges)
        ds->setEdgeLevel(edge, level, step);
}

void FrmResult::changeNodeLevels(int level, bool step)
{
    QMutexLocker lock(&mutex);
    const QList<Node*> nodes = levelNodes();
    writeNodeLevels_unlock(nodes, level, step);
    data()->setModified();
    refreshNodeRows(nodes);
}

void FrmResult::changeEdgeLevels(int level, bool step)
{
    QList<Edge*> edges;
    QList<int> rows;
    {
        QMutexLocker lock(&mutex);
        levelEdges(edges, rows);
        writeEdgeLevels_unlock(edges, level, step);
        data()->setModified();
        if (!rows.isEmpty()) {
            refreshEdgeLevelCells(edges, rows);
            return;
        }
    }
    // every edge of the side has changed: the level filters are applied afresh by the
    // rebuild, which is run without the frame lock as from its key
    slotReView();
}

void FrmResult::slotPopupNodeLevelPlus()
{
    if (!refuseLevelEdit())
        changeNodeLevels(1, true);
}

void FrmResult::slotPopupNodeLevelMinus()
{
    if (!refuseLevelEdit())
        changeNodeLevels(-1, true);
}

void FrmResult::slotPopupNodeLevelCustom()
{
    if (refuseLevelEdit())
        return;
    int value = 0;
    {
        QMutexLocker lock(&mutex);
        const QList<Node*> nodes = levelNodes();
        Node* first = nodes.isEmpty() ? nullptr : nodes.first();
        if (first && data()->containsNodeLocked(first, Data::SIDE_BOTH))
            value = copyNode(first)->level;
    }
    bool ok = false;
    value = askLevel(QT_TR_NOOP("Set node level"), value, &ok);
    // the box ran an event loop: the frame may have become busy meanwhile
    if (!ok || refuseLevelEdit())
        return;
    changeNodeLevels(value, false);
}

void FrmResult::slotPopupEdgeLevelPlus()
{
    if (!refuseLevelEdit())
        changeEdgeLevels(1, true);
}

void FrmResult::slotPopupEdgeLevelMinus()
{
    if (!refuseLevelEdit())
        changeEdgeLevels(-1, true);
}

void FrmResult::slotPopupEdgeLevelCustom()
{
    if (refuseLevelEdit())
        return;
    int value = 0;
    {
        QMutexLocker lock(&mutex);
        QList<Edge*> edges;
        QList<int> rows;
        selectedEdges(edges, rows);
        if (edges.isEmpty()) {
            const int side = edgeLevelStartSide();
            if (side == Data::SIDE_SELF || side == Data::SIDE_QUERY)
                edges = data()->edges(side);
        }
        if (!edges.isEmpty())
            value = edges.first()->level;
    }
    bool ok = false;
    value = askLevel(QT_TR_NOOP("Set edge level"), value, &ok);
    if (!ok || refuseLevelEdit())
        return;
    changeEdgeLevels(value, false);
}

void FrmResult::stepSelectedLevels(int delta)
{
    if (refuseLevelEdit())
        return;
    QMutexLocker lock(&mutex);
    QList<Node*> nodes;
    QList<Edge*> edges;
    QList<int> rows;
    selectedNodesAndEdges(nodes, edges, rows);
    Data* ds = data();
    if (!nodes.isEmpty()) {
        writeNodeLevels_unlock(nodes, delta, true);
        ds->setModified();
    }
    if (!edges.isEmpty()) {
        writeEdgeLevels_unlock(edges, delta, true);
        ds->setModified();
    }
    // the edge cells first, by the rows as selected: the node refresh lets a sorting table
    // sort again when it ends, which may move them
    if (!edges.isEmpty())
        refreshEdgeLevelCells(edges, rows);
    if (!nodes.isEmpty())
        refreshNodeRows(nodes);
}

void FrmResult::slotLevelPlus()
{
    stepSelectedLevels(1);
}

void FrmResult::slotLevelMinus()
{
    stepSelectedLevels(-1);
}
