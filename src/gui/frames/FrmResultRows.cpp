// The rows of a result frame: the row builder and the bookkeeping that keeps the rows in
// step with the data set.

#include "gui/frames/FrmResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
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
#include <QHash>
#include <QMutexLocker>
#include <QRegExp>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVector>

#include <algorithm>
#include <functional>

// ---- the item-to-node map ----

void FrmResult::mapItem(QTableWidgetItem* item, Node* node)
{
    // one walk of the map finds the cell's entry or makes it
    const int before = mItemNode.size();
    Node*& filed = mItemNode[item];
    if (mItemNode.size() == before)
        mNodeItem.remove(filed, item);
    filed = node;
    mNodeItem.insert(node, item);
}

void FrmResult::unmapItem(QTableWidgetItem* item)
{
    const auto it = mItemNode.find(item);
    if (it == mItemNode.end())
        return;
    mNodeItem.remove(it.value(), item);
    mItemNode.erase(it);
}

void FrmResult::clearItemMap()
{
    mItemNode.clear();
    mNodeItem.clear();
}

QList<QTableWidgetItem*> FrmResult::itemsOfNode(Node* node) const
{
    return mNodeItem.values(node);
}

QList<QTableWidgetItem*> FrmResult::sortedItemsOfNode(Node* node) const
{
    QList<QTableWidgetItem*> cells = itemsOfNode(node);
    std::sort(cells.begin(), cells.end());
    return cells;
}

// ---- cell rules ----

NameBase::NameBase(const QString& dirBase) : dir(dirBase), prefix(dir.absolutePath())
{
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
}

namespace {

// Whether the path from index `from` on holds no "/." and no "//".
bool cleanFrom(const QString& path, int from)
{
    const QChar* p = path.constData();
    const int n = path.size();
    for (int i = qMax(0, from); i + 1 < n; ++i) {
        if (p[i] == QLatin1Char('/') && (p[i + 1] == QLatin1Char('.') || p[i + 1] == QLatin1Char('/')))
            return false;
    }
    return true;
}

} // namespace

QString NameBase::relative(const QString& path) const
{
    // the quick cut only for clean paths: no "." or ".." parts, no empty parts
    if (path.startsWith(prefix) && cleanFrom(path, prefix.size() - 1))
        return path.mid(prefix.size());
    return dir.relativeFilePath(path);
}

QString FrmResult::nameText(const QString& path, const NameBase& base, int nodeName, QString& tip)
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

bool FrmResult::nodeLevelsPass(int filter, int x, int a, int b)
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

bool FrmResult::edgeLevelPasses(int filter, int y, int e)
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

bool FrmResult::bComesFirst(int comp, bool inv, const Node& a, const Node& b)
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
        order = sb < sa ? -1 : (sa < sb ? 1 : 0);
        break;
    }
    default:
        return false;
    }
    return inv ? order > 0 : order < 0;
}

float FrmResult::simValueOf(const QByteArray& key)
{
    bool ok = false;
    const float v = AuxData::bytesToText(key).toFloat(&ok);
    return ok ? v : 0.0f;
}

bool FrmResult::simPasses(const QByteArray& key, int compType) const
{
    if (compType == 2)
        return true;
    const float v = simValueOf(key);
    const float low = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW));
    const float high = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH));
    return low <= v && v <= high;
}

void FrmResult::fillSimCell(QTableWidgetItem* item, const QByteArray& key) const
{
    const float v = simValueOf(key);
    const float e = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    // an edge limit of 1 leaves no scale: only a full match is blue
    const float x = e < 1.0f ? (v - e) / (1.0f - e) : (v >= 1.0f ? 1.0f : 0.0f);
    item->setBackground(QBrush(AuxGui::simValColor(x)));
}

// ---- the row builder ----

FrmResult::RowRules FrmResult::RowRules::read()
{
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

bool FrmResult::takePair(Node* a, Node* b, const RowRules& rules, RowPair& pair)
{
    Data* ds = data();
    pair.a = a;
    pair.b = b;
    ds->getNode(a, &pair.ca);
    ds->getNode(b, &pair.cb);
    return pair.ca.path != pair.cb.path && nodeLevelsPass(rules.nodeFilter, rules.nodeX, pair.ca.level, pair.cb.level);
}

bool FrmResult::zipCopyOrder() const
{
    return false;
}

bool FrmResult::zipCopyFirst(int comp, bool inv, const Node& a, const Node& b)
{
    if (comp != 1 && comp != 2)
        return false;
    const auto key = [comp](const Node& n) { return comp == 1 ? n.path : AuxFile::fileName(n.path); };
    // ascending, b's key with "(*)" before each ".zip" is the pattern a's key may match;
    // descending the other way round
    QString pattern = key(inv ? a : b);
    // without ".zip" the pattern is the key itself: equal keys keep their order (and no
    // pattern is made for the rows of folders)
    if (!pattern.contains(QLatin1String(".zip")))
        return false;
    pattern.replace(QStringLiteral(".zip"), QStringLiteral("(*).zip"));
    const QRegExp copies(pattern, Qt::CaseSensitive, QRegExp::Wildcard);
    return copies.exactMatch(key(inv ? b : a));
}

void FrmResult::orderPair(RowPair& pair, const RowRules& rules)
{
    const bool swap = rules.compType == 2 ? data()->containsNodeLocked(pair.b, 2)
                                          : bComesFirst(rules.nodeComp, rules.inverse, pair.ca, pair.cb);
    if (swap) {
        std::swap(pair.a, pair.b);
        std::swap(pair.ca, pair.cb);
    }
    if (rules.compType != 2 && zipCopyOrder() && zipCopyFirst(rules.nodeComp, rules.inverse, pair.ca, pair.cb)) {
        std::swap(pair.a, pair.b);
        std::swap(pair.ca, pair.cb);
    }
}

namespace {

// The text of a level cell: the levels are bytes, so their texts are made once and shared by
// every cell that shows them.
const QString& levelText(quint8 level)
{
    static const QVector<QString> texts = [] {
        QVector<QString> t(256);
        for (int i = 0; i < t.size(); ++i)
            t[i] = QString::number(i);
        return t;
    }();
    return texts.at(level);
}

// A level cell is a copy of one of 256 cells made once: the copy shares the text and the
// alignment of its level until it is changed.
QTableWidgetItem* newLevelItem(quint8 level)
{
    static const std::vector<QTableWidgetItem> made = [] {
        std::vector<QTableWidgetItem> cells;
        cells.reserve(256);
        for (int i = 0; i < 256; ++i) {
            cells.emplace_back(levelText(quint8(i)));
            cells.back().setTextAlignment(Qt::AlignCenter);
        }
        return cells;
    }();
    return made[level].clone();
}

// A name cell with its tooltip, if any. One with a tooltip is a copy of a cell that has both,
// so that its two values are put into one new list instead of a list grown twice.
QTableWidgetItem* newNameItem(const QString& text, const QString& tip)
{
    if (tip.isEmpty())
        return new QTableWidgetItem(text);
    static const QTableWidgetItem withTip = [] {
        QTableWidgetItem cell{QString()};
        cell.setToolTip(QStringLiteral(" "));
        return cell;
    }();
    QTableWidgetItem* item = withTip.clone();
    item->setText(text);
    item->setToolTip(tip);
    return item;
}

} // namespace

bool FrmResult::edgePassesRowRule(const QByteArray& key, int edgeLevel, const RowRules& rules) const
{
    return !key.isEmpty() && edgeLevelPasses(rules.edgeFilter, rules.edgeY, edgeLevel) &&
           simPasses(key, rules.compType);
}

bool FrmResult::syncPairRow(int row, Node* a, Node* b, Edge* edge, bool bApplyRule)
{
    bool passes = edge != nullptr;
    if (passes && bApplyRule) {
        const RowRules rules = RowRules::read();
        RowPair pair;
        passes = takePair(a, b, rules, pair) && edgePassesRowRule(edge->key, edge->level, rules);
    }
    if (!passes) {
        removeTableRow(row);
        return true;
    }
    const QByteArray key = edge->key;
    if (QTableWidgetItem* sim = ui.table->item(row, NameE)) {
        sim->setText(AuxData::bytesToText(key));
        fillSimCell(sim, key);
    }
    if (QTableWidgetItem* levelCell = ui.table->item(row, LevelE))
        levelCell->setText(levelText(edge->level));
    return false;
}

void FrmResult::syncRowsOfNodes(const QList<Node*>& nodes)
{
    Data* ds = data();
    // from the bottom up, so that a removal moves no row still to come
    QSet<int> rows;
    for (Node* n : nodes) {
        for (QTableWidgetItem* item : itemsOfNode(n)) {
            const int r = item->row();
            if (r >= 0)
                rows.insert(r);
        }
    }
    QList<int> touched = rows.values();
    std::sort(touched.begin(), touched.end(), std::greater<int>());
    setTableSortingDisable();
    for (int r : qAsConst(touched)) {
        Node* a = mItemNode.value(ui.table->item(r, NameNA));
        Node* b = mItemNode.value(ui.table->item(r, NameNB));
        syncPairRow(r, a, b, a && b ? ds->edgeBetween(a, b, 0) : nullptr, false);
    }
    setTableSortingEnable();
}

const NameBase& FrmResult::rowNameBase()
{
    const QString dir = data()->dirBase();
    // an empty base folder stands for the current folder, which may have changed since
    const QString key = dir.isEmpty() ? QDir::currentPath() : dir;
    if (!nameBaseKept || key != nameBaseDir) {
        nameBaseKept = std::make_unique<NameBase>(dir);
        nameBaseDir = key;
    }
    return *nameBaseKept;
}

void FrmResult::setNodeCells(int row, int nameColumn, const Node& node, Node* stored, const NameBase& base,
                             int nodeName)
{
    QString tip;
    const QString text = nameText(node.path, base, nodeName, tip);
    QTableWidgetItem* name = newNameItem(text, tip);
    ui.table->setItem(row, nameColumn, name);
    mapItem(name, stored);
    ui.table->setItem(row, nameColumn + 1, newLevelItem(node.level));
}

void FrmResult::fillRow(int row, const RowPair& pair, const NameBase& base, int nodeName)
{
    QTableWidget* table = ui.table;
    setNodeCells(row, NameNA, pair.ca, pair.a, base, nodeName);
    setNodeCells(row, NameNB, pair.cb, pair.b, base, nodeName);
    auto* sim = new QTableWidgetItem(AuxData::bytesToText(pair.key));
    fillSimCell(sim, pair.key);
    table->setItem(row, NameE, sim);
    table->setItem(row, LevelE, newLevelItem(pair.edgeLevel));
}

void FrmResult::fillRows(int first, const RowPair* rows, int count, const NameBase& base, int nodeName)
{
    if (count < 1)
        return;
    QTableWidget* table = ui.table;
    QAbstractItemModel* model = table->model();
    // A cell put into a sorting table moves its row at once: only an unsorted table may take
    // its cells without telling its views cell by cell.
    if (table->isSortingEnabled()) {
        for (int i = 0; i < count; ++i)
            fillRow(first + i, rows[i], base, nodeName);
        return;
    }
    {
        const QSignalBlocker quiet(model);
        for (int i = 0; i < count; ++i)
            fillRow(first + i, rows[i], base, nodeName);
    }
    emit model->dataChanged(model->index(first, 0), model->index(first + count - 1, model->columnCount() - 1));
}

void FrmResult::addEdge_unlock(Edge* edge)
{
    addEdges_unlock({edge});
}

void FrmResult::addEdges_unlock(const QList<Edge*>& edges)
{
    Data* ds = data();
    QTableWidget* table = ui.table;
    const RowRules rules = RowRules::read();
    std::vector<RowPair> pairs;
    pairs.reserve(size_t(edges.size()));
    for (Edge* edge : edges) {
        if (!ds->containsEdgeLocked(edge, 0))
            continue;
        const bool full = rules.limit > 0 && table->rowCount() + int(pairs.size()) >= rules.limit;
        if (full && bRowCapHit)
            break;
        QList<Node*> nodes;
        edgeNodesOf(edge, nodes, rules.compType);
        RowPair pair;
        if (nodes.size() != 2 || !takePair(nodes.at(0), nodes.at(1), rules, pair))
            continue;
        pair.key = edge->key;
        pair.edgeLevel = edge->level;
        if (!edgePassesRowRule(pair.key, pair.edgeLevel, rules))
            continue;
        if (full) {
            bRowCapHit = true; // a pair without a row: the end of the flow shows the best ones
            break;
        }
        orderPair(pair, rules);
        pairs.push_back(std::move(pair));
    }
    if (pairs.empty())
        return;

    setTableSortingDisable();
    const int first = table->rowCount();
    const int count = int(pairs.size());
    table->setRowCount(first + count);
    fillRows(first, pairs.data(), count, rowNameBase(), rules.nodeName);
    const bool resize = IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC);
    const int lastOnScreen = table->height() / 16 + 2;
    for (int r = first; r < first + count; ++r) {
        // only the rows that can be on the first screen ask for their thumbnails at once; the
        // others get them when they are scrolled into view (the bound is tested first: the
        // row at the top is costly to find in a long table)
        const bool thumbRow = bThumb && r <= lastOnScreen && r >= table->rowAt(0);
        if (thumbRow)
            thumbRows().requestRow(r);
        if (thumbRow || resize)
            table->resizeRowToContents(r);
    }
    setTableSortingEnable();
    updateAlwaysDataInfo();
}

// ---- row bookkeeping ----

int FrmResult::rowOfNodePair(Node* a, Node* b)
{
    return rowOfNodePair(a, b, nullptr);
}

int FrmResult::rowOfNodePair(Node* a, Node* b, const CellRows* rows)
{
    const auto rowOf = [rows](QTableWidgetItem* item) { return rows ? rows->value(item, -1) : item->row(); };
    QSet<int> rowsOfA;
    for (QTableWidgetItem* item : itemsOfNode(a))
        rowsOfA.insert(rowOf(item));
    // the map's key order decides between several rows of one pair
    QList<QTableWidgetItem*> cellsOfB = itemsOfNode(b);
    std::sort(cellsOfB.begin(), cellsOfB.end());
    for (QTableWidgetItem* item : qAsConst(cellsOfB)) {
        const int row = rowOf(item);
        if (rowsOfA.contains(row))
            return row;
    }
    return -1;
}

FrmResult::CellRows FrmResult::nameCellRows() const
{
    const QTableWidget* table = ui.table;
    const int n = table->rowCount();
    CellRows rows;
    rows.reserve(2 * n);
    for (int r = 0; r < n; ++r) {
        for (int column : {int(NameNA), int(NameNB)}) {
            if (QTableWidgetItem* cell = table->item(r, column))
                rows.insert(cell, r);
        }
    }
    return rows;
}

void FrmResult::removeNodeRows(Node* node)
{
    if (nodeListIV.contains(node))
        nodeListIV.clear();
    for (QTableWidgetItem* item : itemsOfNode(node)) {
        // a cell of a row removed a moment ago is no longer filed
        if (!mItemNode.contains(item))
            continue;
        const int r = item->row();
        if (r < 0) {
            unmapItem(item);
            continue;
        }
        removeTableRow(r);
    }
}

void FrmResult::removeRowsOfNodes(const QList<Node*>& nodes)
{
    if (nodes.isEmpty())
        return;
    for (Node* node : qAsConst(nodeListIV)) {
        if (nodes.contains(node)) {
            nodeListIV.clear();
            break;
        }
    }
    QList<QTableWidgetItem*> cells;
    for (Node* node : nodes)
        cells += itemsOfNode(node);
    if (cells.isEmpty())
        return;
    // a cell finds its row by a search through the table once rows have moved: for more
    // than a few cells one walk over the table is cheaper
    const bool walk = cells.size() > 16;
    const CellRows walked = walk ? nameCellRows() : CellRows();
    QVector<int> rows;
    rows.reserve(cells.size());
    for (QTableWidgetItem* cell : qAsConst(cells)) {
        const int r = walk ? walked.value(cell, -1) : cell->row();
        if (r >= 0)
            rows.append(r);
        else
            unmapItem(cell);
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QTableWidget* table = ui.table;
    int aboveViewer = 0;
    for (int r : qAsConst(rows)) {
        unmapItem(table->item(r, NameNA));
        unmapItem(table->item(r, NameNB));
        if (r < iIVRow)
            ++aboveViewer;
    }
    // no thumbnail requests for the rows that move up meanwhile
    const bool thumb = bThumb;
    bThumb = false;
    QAbstractItemModel* model = table->model();
    for (int i = 0; i < rows.size();) {
        int j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) - 1)
            ++j;
        model->removeRows(rows.at(j), j - i + 1);
        i = j + 1;
    }
    bThumb = thumb;
    iIVRow -= aboveViewer;
}

int FrmResult::walkToPresentRow(int r, bool afterDelete, const std::function<bool(Node*)>& held,
                                const std::function<bool(Node*)>& present, const std::function<void(Node*)>& drop)
{
    QTableWidget* table = ui.table;
    for (;;) {
        const int n = table->rowCount();
        if (afterDelete) {
            if (n <= 0)
                return -1;
            // a start before the first row (no row shown) begins at the first
            r = qBound(0, r, n - 1);
        } else if (r < 0 || r >= n) {
            return -1;
        }
        Node* a = mItemNode.value(table->item(r, NameNA), nullptr);
        Node* b = mItemNode.value(table->item(r, NameNB), nullptr);
        if (!a || !b || !held(a) || !held(b))
            return -1;
        Node* gone = !present(a) ? a : (!present(b) ? b : nullptr);
        if (!gone)
            return r;
        drop(gone);
        // a refused drop (a worker in its slot) leaves the rows: the walk ends there
        if (table->rowCount() >= n)
            return -1;
    }
}

void FrmResult::requestNodeDelete(Node* node)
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
    // a node whose contents are in a cache block is deleted as any other, once read back
    if (!ds->readNodeBack(node)) {
        emit sig_StatusMessage(trc("Not deleted: its cached row cannot be read back"));
        return;
    }
    const std::unique_ptr<Node> copy = copyNode(node);
    if ((checkingNow && checkedNow.contains(node)) || QFileInfo::exists(copy->path)) {
        // a pair the disk no longer bears out (another program changed a file) is no reason
        if (!rowStillHolds(node))
            return;
        if (collectedDeletes) {
            NodeDelete entry;
            entry.path = copy->path;
            entry.side = ds->sideOfNode(node);
            collectedDeletes->append(entry);
        } else {
            pushDeleteCommand(copy->path, ds->sideOfNode(node));
        }
        return;
    }
    QMutexLocker lock(&mutex);
    removeNodeRows(node);
    if (ds->containsNodeLocked(node, 0)) {
        ds->removeNode(node);
        delete node;
    }
    updateAlwaysDataInfo();
    lock.unlock();
    // nothing went into the dust box: the user is told what happened instead
    AuxLog::info(QStringLiteral("%1 no longer exists: its node and rows are dropped, nothing deleted").arg(copy->path));
    emit sig_StatusMessage(trc("%1 no longer exists: its rows are removed").arg(copy->path));
}

bool FrmResult::pushDeleteCommand(const QString& path, int side)
{
    Data* ds = data();
    return CmdMng::pushNodeDelete(ds->modeNumber(), path, ds->imode, side);
}

void FrmResult::tellNameTaken(const QString& wanted, const QString& took)
{
    if (took.isEmpty() || took == wanted)
        return;
    AuxLog::info(QStringLiteral("%1 was taken: moved to %2 instead").arg(wanted, took));
    emit sig_StatusMessage(trc("%1 was taken: the new name is %2").arg(wanted, AuxFile::fileName(took)));
}

void FrmResult::rewriteNodeCells(Node* node, const NameBase& base, int nodeName, const CellRows* rows)
{
    QTableWidget* table = ui.table;
    Node copy;
    data()->getNode(node, &copy);
    QString tip;
    const QString text = nameText(copy.path, base, nodeName, tip);
    const QString& level = levelText(copy.level);
    for (QTableWidgetItem* item : itemsOfNode(node)) {
        const int row = rows ? rows->value(item, -1) : item->row();
        if (row < 0)
            continue;
        item->setText(text);
        item->setToolTip(tip);
        const int column = rows ? (table->item(row, NameNA) == item ? NameNA : NameNB) : item->column();
        if (QTableWidgetItem* levelCell = table->item(row, column + 1))
            levelCell->setText(level);
    }
}

void FrmResult::refreshNodeRows(const QList<Node*>& nodes)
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

void FrmResult::refreshPairCells_unlock(const QList<Node*>&, const CellRows*) {}

void FrmResult::refreshEdgeLevelCells(const QList<Edge*>& edges, const QList<int>& rows)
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

void FrmResult::updateNodeRows()
{
    updateRows(mNodeItem.uniqueKeys(), true);
}

void FrmResult::updateNodeRows(const QList<Node*>& nodes)
{
    updateRows(nodes, false);
}

void FrmResult::updateRows(const QList<Node*>& nodes, bool all)
{
    Data* ds = data();
    const NameBase base(ds->dirBase());
    const int nodeName = IniMng::getInt(IniKey::VIEW_NODE_NAME);
    setTableSortingDisable();
    // a node the data set gave up is a key for its rows, nothing more: whoever took it out of
    // the data set destroys it. Its rows go first, so that the rows of the others stay put.
    QList<Node*> held;
    for (Node* node : nodes) {
        if (ds->containsNodeLocked(node, 0))
            held.append(node);
        else
            removeNodeRows(node);
    }
    // over every row, the rows of the cells come from one walk (see nameCellRows)
    const CellRows walked = all ? nameCellRows() : CellRows();
    const CellRows* rows = all ? &walked : nullptr;
    for (Node* node : qAsConst(held))
        rewriteNodeCells(node, base, nodeName, rows);
    const int side = IniMng::getInt(IniKey::COMP_TYPE);
    QList<Edge*> edges;
    if (!all)
        edges = ds->edgesOfNodes(held, side);
    else if (side == 1 || side == 2)
        edges = ds->edges(side);
    for (Edge* edge : qAsConst(edges)) {
        const int edgeSide = ds->sideOfEdge(edge);
        QList<Node*> pair;
        if (edgeSide != 0)
            edgeNodesOf(edge, pair, edgeSide);
        const int row = pair.size() == 2 ? rowOfNodePair(pair.at(0), pair.at(1), rows) : -1;
        if (QTableWidgetItem* cell = row >= 0 ? ui.table->item(row, LevelE) : nullptr)
            cell->setText(levelText(edge->level));
    }
    // last, as it may remove rows
    refreshPairCells_unlock(held, rows);
    setTableSortingEnable();
}
