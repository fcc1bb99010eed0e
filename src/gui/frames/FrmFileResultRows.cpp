// The rows of a file result frame: the row builder and the bookkeeping that keeps the rows in
// step with the data set.

#include "gui/frames/FrmFileResult.h"

#include "core/AuxFile.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "gui/common/AuxGui.h"
#include "gui/undo/CmdMng.h"

#include <QBrush>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QTableWidget>

#include <algorithm>

// ---- the item-to-node map ----

void FrmFileResult::mapItem(QTableWidgetItem* item, Node* node)
{
    // An item belongs to one node at most, while a node can own many items. When an item is filed
    // again, its old reverse entry has to go first, or itemsOfNode() of the former node would
    // still return this cell.
    const auto old = mItemNode.constFind(item);
    if (old != mItemNode.constEnd())
        mNodeItem.remove(old.value(), item);
    mItemNode.insert(item, node);
    mNodeItem.insert(node, item);
}

// An item that was never filed is ignored, so unmapping the same item twice does no harm.
void FrmFileResult::unmapItem(QTableWidgetItem* item)
{
    const auto it = mItemNode.find(item);
    if (it == mItemNode.end())
        return;
    // The reverse entry goes first, because the node it is filed under is read through the
    // iterator, which erase() makes invalid.
    mNodeItem.remove(it.value(), item);
    mItemNode.erase(it);
}

// Only the pointers are forgotten, no item or node is deleted. Both directions are emptied
// together so that they keep mirroring each other.
void FrmFileResult::clearItemMap()
{
    mItemNode.clear();
    mNodeItem.clear();
}

// The list is a copy, so callers may unmap items or remove rows while they walk it. The node
// serves purely as a key and is not read, which allows a call with a node that has already left
// the data set.
QList<QTableWidgetItem*> FrmFileResult::itemsOfNode(Node* node) const
{
    return mNodeItem.values(node);
}

// ---- cell rules ----

NameBase::NameBase(const QString& dirBase) : dir(dirBase), prefix(dir.absolutePath())
{
    // Without the closing slash a base of /d/set would also claim /d/set2/x.png. A root directory
    // already ends in one and gets no second.
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
}

// With the base /d/set, the path /d/set/a/b.png is cut to a/b.png without asking QDir. The
// searches start on the prefix's own last slash, so that /d/set/../x is caught too. Names with a
// leading dot also miss the cut and merely take the slower way.
QString NameBase::relative(const QString& path) const
{
    // the quick cut only for clean paths: no "." or ".." parts, no empty parts
    if (path.startsWith(prefix) && path.indexOf(QLatin1String("/."), prefix.size() - 1) < 0 &&
        path.indexOf(QLatin1String("//"), prefix.size() - 1) < 0)
        return path.mid(prefix.size());
    return dir.relativeFilePath(path);
}

// Returns the cell text and hands the tooltip back in tip. For the base /d/set and the path
// /d/set/a/b.png, 1 shows the full path with no tip, 3 shows b.png with the tip a/b.png, and the
// default shows a/b.png with the full path as the tip.
QString FrmFileResult::nameText(const QString& path, const NameBase& base, int nodeName, QString& tip)
{
    switch (nodeName) {
    case 1:
        tip.clear();
        return path;
    case 3:
        tip = base.relative(path);
        return AuxFile::fileName(path);
    default: // 2, and the 0 that the window turns into 2
        tip = path;
        return base.relative(path);
    }
}

// Both nodes have to meet the condition, so 3 is not the opposite of 2: with x = 1 the levels 1
// and 2 fail both. 6 and 7 compare the two nodes with each other and ignore x. An unlisted filter
// lets everything pass.
bool FrmFileResult::nodeLevelsPass(int filter, int x, int a, int b)
{
    switch (filter) {
    case 2:
        return a == x && b == x;
    case 3:
        return a != x && b != x;
    case 4:
        return a >= x && b >= x;
    case 5:
        return a <= x && b <= x;
    case 6:
        return a == b;
    case 7:
        return a != b;
    default:
        return true;
    }
}

bool FrmFileResult::edgeLevelPasses(int filter, int y, int e)
{
    switch (filter) {
    case 2:
        return e == y;
    case 3:
        return e != y;
    case 4:
        return e >= y;
    case 5:
        return e <= y;
    default:
        return true;
    }
}

// Tells whether the pair has to be swapped. A tie gives false in both directions, so equal nodes
// keep the order they came in. For 4 and 5 each call asks the file system about both files.
bool FrmFileResult::bComesFirst(int comp, bool inv, const Node& a, const Node& b)
{
    int order = 0; // < 0: b before a ascending
    switch (comp) {
    case 1:
        order = b.path.compare(a.path, Qt::CaseSensitive);
        break;
    case 2:
        order = AuxFile::fileName(b.path).compare(AuxFile::fileName(a.path), Qt::CaseSensitive);
        break;
    case 3:
        order = int(b.level) - int(a.level);
        break;
    case 4: {
        const QDateTime ta = QFileInfo(a.path).lastModified(), tb = QFileInfo(b.path).lastModified();
        order = tb < ta ? -1 : (ta < tb ? 1 : 0);
        break;
    }
    case 5: {
        const qint64 sa = QFileInfo(a.path).size(), sb = QFileInfo(b.path).size();
        // The sizes are compared, not subtracted, since a 64-bit difference may not fit into the
        // int.
        order = sb < sa ? -1 : (sa < sb ? 1 : 0);
        break;
    }
    default:
        return false;
    }
    // Example with comp 3: levels a = 3 and b = 1 give order -2, so b comes first ascending and a
    // stays first when inverted.
    return inv ? order > 0 : order < 0;
}

// A key that is not a number counts as 0, so a low limit above 0 keeps its row out.
float FrmFileResult::simValueOf(const QByteArray& key)
{
    bool ok = false;
    const float v = AuxData::bytesToText(key).toFloat(&ok);
    return ok ? v : 0.0f;
}

// Both limits are inclusive. With compType 2 the limits do not apply and every key passes.
bool FrmFileResult::simPasses(const QByteArray& key, int compType) const
{
    if (compType == 2)
        return true;
    const float v = simValueOf(key);
    const float low = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW));
    const float high = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH));
    return low <= v && v <= high;
}

void FrmFileResult::fillSimCell(QTableWidgetItem* item, const QByteArray& key) const
{
    const float v = simValueOf(key);
    const float e = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    // an edge limit of 1 leaves no scale: only a full match is blue
    const float x = e < 1.0f ? (v - e) / (1.0f - e) : (v >= 1.0f ? 1.0f : 0.0f);
    item->setBackground(QBrush(AuxGui::simValColor(x)));
}

// ---- the row builder ----

FrmFileResult::RowRules FrmFileResult::RowRules::read()
{
    // Read once per operation, so that all rows of one rebuild follow the same rules. The
    // similarity limits are not among them: simPasses() and fillSimCell() read those themselves.
    RowRules r;
    r.limit = IniMng::getInt(IniKey::VIEW_LIMIT_EDGE);
    r.compType = IniMng::getInt(IniKey::COMP_TYPE);
    r.nodeFilter = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM);
    r.nodeX = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL);
    r.edgeFilter = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM);
    r.edgeY = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL);
    r.nodeComp = IniMng::getInt(IniKey::VIEW_NODE_COMP);
    r.inverse = IniMng::getBool(IniKey::VIEW_NODE_COMP_INV_ORDER);
    r.nodeName = IniMng::getInt(IniKey::VIEW_NODE_NAME);
    return r;
}

// Fills the pair with the stored pointers, which later key the item map, and with copies, from
// which the filters and cells take their values. The pair is filled even when the answer is false.
// Two nodes with the same path make no row.
bool FrmFileResult::takePair(Node* a, Node* b, const RowRules& rules, RowPair& pair)
{
    pair.a = a;
    pair.b = b;
    pair.ca = copyNode(a);
    pair.cb = copyNode(b);
    return pair.ca->path != pair.cb->path &&
           nodeLevelsPass(rules.nodeFilter, rules.nodeX, pair.ca->level, pair.cb->level);
}

void FrmFileResult::orderPair(RowPair& pair, const RowRules& rules)
{
    // With compType 2 the node of side 2 goes to the left, whatever the order settings say.
    const bool swap = rules.compType == 2 ? data()->containsNodeLocked(pair.b, 2)
                                          : bComesFirst(rules.nodeComp, rules.inverse, *pair.ca, *pair.cb);
    if (swap) {
        // Pointer and copy must change places together, or a cell would show one node's path and
        // be mapped to the other.
        std::swap(pair.a, pair.b);
        std::swap(pair.ca, pair.cb);
    }
}

// The text comes from the copy in node, while stored is the pointer filed in the map. The level
// goes into the column right after the name, and rewriteNodeCells() relies on that.
void FrmFileResult::setNodeCells(int row, int nameColumn, const Node& node, Node* stored, const NameBase& base,
                                 int nodeName)
{
    QString tip;
    auto* name = new QTableWidgetItem(nameText(node.path, base, nodeName, tip));
    if (!tip.isEmpty())
        name->setToolTip(tip);
    ui.table->setItem(row, nameColumn, name);
    mapItem(name, stored);
    auto* level = new QTableWidgetItem(QString::number(node.level));
    level->setTextAlignment(Qt::AlignCenter);
    ui.table->setItem(row, nameColumn + 1, level);
}

// Sorting must be off before the call: otherwise setting a cell could move the new row, and the
// following cells would land in another one. The table owns the items once they are set.
int FrmFileResult::appendRow(const RowPair& pair, const QByteArray& key, int edgeLevel, const NameBase& base,
                             int nodeName)
{
    QTableWidget* table = ui.table;
    const int r = table->rowCount();
    table->setRowCount(r + 1);
    setNodeCells(r, NameNA, *pair.ca, pair.a, base, nodeName);
    setNodeCells(r, NameNB, *pair.cb, pair.b, base, nodeName);
    auto* sim = new QTableWidgetItem(AuxData::bytesToText(key));
    fillSimCell(sim, key);
    table->setItem(r, NameE, sim);
    auto* level = new QTableWidgetItem(QString::number(edgeLevel));
    level->setTextAlignment(Qt::AlignCenter);
    table->setItem(r, LevelE, level);
    return r;
}

void FrmFileResult::addEdge_unlock(Edge* edge)
{
    Data* ds = data();
    QTableWidget* table = ui.table;
    // Membership is checked before anything is read from the edge, since the pointer may have
    // outlived its place in the data set.
    if (!ds->containsEdgeLocked(edge, 0))
        return;
    const RowRules rules = RowRules::read();
    // A limit of 0 or less means no limit.
    if (rules.limit > 0 && table->rowCount() >= rules.limit)
        return;
    QList<Node*> nodes;
    edgeNodesOf(edge, nodes, rules.compType);
    RowPair pair;
    if (nodes.size() != 2 || !takePair(nodes.at(0), nodes.at(1), rules, pair))
        return;
    const QByteArray key = edge->key;
    const int edgeLevel = edge->level;
    if (!edgeLevelPasses(rules.edgeFilter, rules.edgeY, edgeLevel) || !simPasses(key, rules.compType))
        return;
    orderPair(pair, rules);

    setTableSortingDisable();
    const int r = appendRow(pair, key, edgeLevel, NameBase(ds->dirBase()), rules.nodeName);
    // only the rows that can be on the first screen ask for their thumbnails at once; the
    // others get them when they are scrolled into view
    const bool thumbRow = bThumb && r >= table->rowAt(0) && r <= table->height() / 16 + 2;
    if (thumbRow)
        thumbRows().requestRow(r);
    if (thumbRow || IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC))
        table->resizeRowToContents(r);
    // Sorting comes back last, because it may move the row and r would then no longer name it.
    setTableSortingEnable();
    updateAlwaysDataInfo();
}

// ---- row bookkeeping ----

int FrmFileResult::rowOfNodePair(Node* a, Node* b)
{
    // Intersects the rows of both nodes, whichever column each stands in: rows 2 and 5 for a with
    // 5 and 9 for b give 5. Without a common row the result is -1.
    QSet<int> rowsOfA;
    for (QTableWidgetItem* item : itemsOfNode(a))
        rowsOfA.insert(item->row());
    // the map's key order decides between several rows of one pair
    QList<QTableWidgetItem*> cellsOfB = itemsOfNode(b);
    std::sort(cellsOfB.begin(), cellsOfB.end());
    for (QTableWidgetItem* item : qAsConst(cellsOfB)) {
        const int row = item->row();
        if (rowsOfA.contains(row))
            return row;
    }
    return -1;
}

// The node may already be destroyed, so it is compared and looked up but never read. Each item's
// row is asked for anew, as every removal shifts the rows below it.
void FrmFileResult::removeNodeRows(Node* node)
{
    if (nodeListIV.contains(node))
        nodeListIV.clear();
    for (QTableWidgetItem* item : itemsOfNode(node)) {
        // a cell of a row removed a moment ago is no longer filed
        if (!mItemNode.contains(item))
            continue;
        const int r = item->row();
        // An item that sits in no table reports row -1, so there is only its map entry to drop.
        if (r < 0) {
            unmapItem(item);
            continue;
        }
        removeTableRow(r);
    }
}

void FrmFileResult::requestNodeDelete(Node* node)
{
    if (refuseNodeEdit())
        return;
    Data* ds = data();
    if (!ds->containsNodeLocked(node, 0)) {
        QMutexLocker lock(&mutex);
        removeNodeRows(node);
        updateAlwaysDataInfo();
        return;
    }
    const std::unique_ptr<Node> copy = copyNode(node);
    // While the file exists, the deletion goes through the command queue by path and side, and the
    // rows are not touched here. A node whose file is gone is removed directly below, without a
    // command.
    if (QFileInfo::exists(copy->path)) {
        CmdMng::pushNodeDelete(ds->modeNumber(), copy->path, ds->imode, ds->sideOfNode(node));
        return;
    }
    QMutexLocker lock(&mutex);
    removeNodeRows(node);
    // Asked again under the lock, because the first check was made before it was taken.
    if (ds->containsNodeLocked(node, 0)) {
        ds->removeNode(node);
        delete node;
    }
    updateAlwaysDataInfo();
}

// The caller must have checked that the data set holds the node, because copyNode() reads it.
// Sorting must be off, or a new text could move rows during the loop.
void FrmFileResult::rewriteNodeCells(Node* node, const NameBase& base, int nodeName)
{
    const std::unique_ptr<Node> copy = copyNode(node);
    QString tip;
    const QString text = nameText(copy->path, base, nodeName, tip);
    const QString levelText = QString::number(copy->level);
    for (QTableWidgetItem* item : itemsOfNode(node)) {
        const int row = item->row();
        if (row < 0)
            continue;
        item->setText(text);
        item->setToolTip(tip);
        if (QTableWidgetItem* level = ui.table->item(row, item->column() + 1))
            level->setText(levelText);
    }
}

// Null nodes and nodes no longer in the data set are skipped and their rows stay, whereas
// updateRows() removes such rows.
void FrmFileResult::refreshNodeRows(const QList<Node*>& nodes)
{
    Data* ds = data();
    const NameBase base(ds->dirBase());
    const int nodeName = IniMng::getInt(IniKey::VIEW_NODE_NAME);
    setTableSortingDisable();
    for (Node* node : nodes) {
        if (node && ds->containsNodeLocked(node, 0))
            rewriteNodeCells(node, base, nodeName);
    }
    setTableSortingEnable();
}

// The lists run in parallel: rows.at(i) is the row of edges.at(i), and a surplus in either is
// ignored. The row numbers must still be current when this is called.
void FrmFileResult::refreshEdgeLevelCells(const QList<Edge*>& edges, const QList<int>& rows)
{
    Data* ds = data();
    setTableSortingDisable();
    for (int i = 0; i < rows.size() && i < edges.size(); ++i) {
        QTableWidgetItem* cell = ui.table->item(rows.at(i), LevelE);
        if (cell && ds->containsEdgeLocked(edges.at(i), 0))
            cell->setText(QString::number(edges.at(i)->level));
    }
    setTableSortingEnable();
}

void FrmFileResult::updateNodeRows()
{
    // uniqueKeys() gives a separate list, so nodes can drop out of the map during the update.
    updateRows(mNodeItem.uniqueKeys(), true);
}

void FrmFileResult::updateNodeRows(const QList<Node*>& nodes)
{
    updateRows(nodes, false);
}

void FrmFileResult::updateRows(const QList<Node*>& nodes, bool all)
{
    Data* ds = data();
    const NameBase base(ds->dirBase());
    const int nodeName = IniMng::getInt(IniKey::VIEW_NODE_NAME);
    setTableSortingDisable();
    QList<Node*> held;
    for (Node* node : nodes) {
        // a node the data set gave up is a key for its rows, nothing more: whoever took it out
        // of the data set destroys it
        if (!ds->containsNodeLocked(node, 0)) {
            removeNodeRows(node);
            continue;
        }
        rewriteNodeCells(node, base, nodeName);
        held.append(node);
    }
    const int side = IniMng::getInt(IniKey::COMP_TYPE);
    QList<Edge*> edges;
    // A partial update fetches just the edges of the nodes still held. A full one takes the whole
    // side, and with any other side the edge levels stay as they are.
    if (!all)
        edges = ds->edgesOfNodes(held, side);
    else if (side == 1 || side == 2)
        edges = ds->edges(side);
    for (Edge* edge : qAsConst(edges)) {
        const int edgeSide = ds->sideOfEdge(edge);
        QList<Node*> pair;
        if (edgeSide != 0)
            edgeNodesOf(edge, pair, edgeSide);
        // An edge can lack a row, for instance when a filter kept it out, and is then passed over.
        const int row = pair.size() == 2 ? rowOfNodePair(pair.at(0), pair.at(1)) : -1;
        if (QTableWidgetItem* cell = row >= 0 ? ui.table->item(row, LevelE) : nullptr)
            cell->setText(QString::number(edge->level));
    }
    setTableSortingEnable();
}
