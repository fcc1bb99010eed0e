// The view operations of a result frame: the rebuild of the whole table from the data set
// under the current view settings, and the lighter operations that change rows in place.

#include "gui/frames/FrmResult.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"

#include <QDir>
#include <QHeaderView>
#include <QPair>
#include <QSet>
#include <QTableWidget>

#include <climits>
#include <vector>

void FrmResult::reviewStretch(int side, int& first, int& end)
{
    data()->sortEdgesLocked(side);
    first = 0;
    end = data()->edgeCount(side);
}

int FrmResult::reviewNodeSide(Edge* edge, int)
{
    return data()->sideOfEdge(edge);
}

bool FrmResult::reviewValuePasses(const QByteArray& key, int compType) const
{
    return simPasses(key, compType);
}

void FrmResult::reviewEdges(int side, const RowRules& rules, std::vector<RowPair>& rows)
{
    Data* ds = data();
    const int limit = rules.limit < 1 ? INT_MAX : rules.limit;
    int first = 0, end = 0;
    reviewStretch(side, first, end);
    const QList<Edge*> edges = side == 1 || side == 2 ? ds->edges(side) : QList<Edge*>();
    first = qMax(0, first);
    end = qMin(end, edges.size());
    // nothing is reserved for the whole stretch: the filters may pass only a few of its edges
    QSet<QPair<Node*, Node*>> shown;
    for (int i = first; i < end && int(rows.size()) < limit; ++i) {
        Edge* edge = edges.at(i);
        RowPair pair;
        pair.key = edge->key;
        if (pair.key.isEmpty())
            continue;
        QList<Node*> nodes;
        edgeNodesOf(edge, nodes, reviewNodeSide(edge, rules.compType));
        if (nodes.size() != 2 || !takePair(nodes.at(0), nodes.at(1), rules, pair))
            continue;
        pair.edgeLevel = edge->level;
        if (!edgeLevelPasses(rules.edgeFilter, rules.edgeY, pair.edgeLevel))
            continue;
        // each pair once, whichever way round its edge holds it
        const QPair<Node*, Node*> id(qMin(pair.a, pair.b), qMax(pair.a, pair.b));
        if (shown.contains(id))
            continue;
        shown.insert(id);
        if (!reviewValuePasses(pair.key, rules.compType))
            continue;
        orderPair(pair, rules);
        rows.push_back(std::move(pair));
    }
}

void FrmResult::slotReView()
{
    // the loader fills the data set meanwhile
    if (fileJobRefuses("ReView"))
        return;
    QTableWidget* table = ui.table;
    setCursor(Qt::WaitCursor);
    table->clearContents();
    table->setRowCount(0);
    const bool sorting = table->isSortingEnabled();
    const int section = table->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = table->horizontalHeader()->sortIndicatorOrder();
    if (sorting)
        table->setSortingEnabled(false);
    const NameBase base = rowNameBase();
    clearItemMap();
    const RowRules rules = RowRules::read();
    {
        // the rows are chosen first, so that the table grows once and takes their cells in one go
        std::vector<RowPair> rows;
        reviewEdges(rules.compType, rules, rows);
        const int n = int(rows.size());
        const bool updates = table->updatesEnabled();
        table->setUpdatesEnabled(false);
        mNodeItem.reserve(2 * n);
        table->setRowCount(n);
        fillRows(0, rows.data(), n, base, rules.nodeName);
        table->setUpdatesEnabled(updates);
    }
    if (sorting) {
        table->setSortingEnabled(true);
        table->horizontalHeader()->setSortIndicator(section, order);
    }
    // the thumbnails of the rows in view
    if (bThumb && table->rowCount() > 0)
        slotTableVScrollValueChanged(0);
    slotViewResizeRC(false);
    updateAlwaysDataInfo();
    setCursor(Qt::ArrowCursor);
    slotViewInfo();
    updateAlwaysDataInfo();
}

void FrmResult::slotViewNodeComp()
{
    const bool inverse = IniMng::getBool(IniKey::VIEW_NODE_COMP_INV_ORDER);
    const int comp = IniMng::getInt(IniKey::VIEW_NODE_COMP);
    QTableWidget* table = ui.table;
    const int n = table->rowCount();
    setTableSortingDisable();
    Data* ds = data();
    for (int r = 0; r < n; ++r) {
        Node* a = mItemNode.value(table->item(r, NameNA), nullptr);
        Node* b = mItemNode.value(table->item(r, NameNB), nullptr);
        if (!a || !b || !ds->containsNodeLocked(a, 0) || !ds->containsNodeLocked(b, 0))
            continue;
        if (!bComesFirst(comp, inverse, *copyNode(a), *copyNode(b)))
            continue;
        // the cells move with their items, so the map still ties each name cell to its node
        for (const QPair<int, int> c : {qMakePair(int(ThumbNA), int(ThumbNB)), qMakePair(int(NameNA), int(NameNB)),
                                        qMakePair(int(LevelNA), int(LevelNB))}) {
            QTableWidgetItem* left = table->takeItem(r, c.first);
            QTableWidgetItem* right = table->takeItem(r, c.second);
            if (right)
                table->setItem(r, c.first, right);
            if (left)
                table->setItem(r, c.second, left);
        }
    }
    setTableSortingEnable();
}

void FrmResult::slotViewNodeName()
{
    const int nodeName = IniMng::getInt(IniKey::VIEW_NODE_NAME);
    if (nodeName < 1 || nodeName > 3)
        return;
    Data* ds = data();
    const NameBase base(ds->dirBase());
    QTableWidget* table = ui.table;
    setTableSortingDisable();
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int column : {int(NameNA), int(NameNB)}) {
            QTableWidgetItem* cell = table->item(r, column);
            Node* node = mItemNode.value(cell, nullptr);
            if (!node || !ds->containsNodeLocked(node, 0))
                continue;
            QString tip;
            cell->setText(nameText(copyNode(node)->path, base, nodeName, tip));
            // the full path shows no tooltip of its own: an older one stays
            if (nodeName != 1)
                cell->setToolTip(tip);
        }
    }
    setTableSortingEnable();
}
