// The view operations of a file result frame: the rebuild of the whole table from the data set
// under the current view settings, and the lighter operations that change rows in place.

#include "gui/frames/FrmFileResult.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"

#include <QDir>
#include <QHeaderView>
#include <QPair>
#include <QSet>
#include <QTableWidget>

#include <climits>

// Rebuilds the result table from the data set's edges, or alters its rows in place when just the
// node order or the name style changes. A rebuild empties the table and the item map, then walks
// the sorted edges of the current side, drops those that fail a filter and appends a row for each
// pair left. The in-place slots find a row's nodes through mItemNode and read a node only after
// the data set confirms that it holds it. Sorting is off during both, because row numbers are good
// only while no row moves.
void FrmFileResult::reviewStretch(int side, int& first, int& end)
{
    data()->sortEdgesLocked(side);
    first = 0;
    end = data()->edgeCount(side);
}

// The edge's own side decides, so the search target passed as the second argument is not used.
int FrmFileResult::reviewNodeSide(Edge* edge, int)
{
    return data()->sideOfEdge(edge);
}

bool FrmFileResult::reviewValuePasses(const QByteArray& key, int compType) const
{
    return simPasses(key, compType);
}

int FrmFileResult::reviewEdges(int side, const RowRules& rules, const NameBase& base)
{
    Data* ds = data();
    const int limit = rules.limit < 1 ? INT_MAX : rules.limit;
    int first = 0, end = 0;
    reviewStretch(side, first, end);
    // Fetched after reviewStretch(), which sorts the edges, so that first and end index the sorted
    // list. The end is then cut to the list's real size.
    const QList<Edge*> edges = side == 1 || side == 2 ? ds->edges(side) : QList<Edge*>();
    end = qMin(end, edges.size());
    QSet<QPair<Node*, Node*>> shown;
    int rows = 0;
    for (int i = qMax(0, first); i < end && rows < limit; ++i) {
        Edge* edge = edges.at(i);
        const QByteArray key = edge->key;
        if (key.isEmpty())
            continue;
        QList<Node*> nodes;
        edgeNodesOf(edge, nodes, reviewNodeSide(edge, rules.compType));
        RowPair pair;
        if (nodes.size() != 2 || !takePair(nodes.at(0), nodes.at(1), rules, pair))
            continue;
        const int edgeLevel = edge->level;
        if (!edgeLevelPasses(rules.edgeFilter, rules.edgeY, edgeLevel))
            continue;
        // each pair once, whichever way round its edge holds it
        const QPair<Node*, Node*> id(qMin(pair.a, pair.b), qMax(pair.a, pair.b));
        if (shown.contains(id))
            continue;
        // The pair is noted before its value is tested, so if this edge fails the value test, a
        // later edge of the same pair is not tried. An edge that failed the level filter was not
        // noted and leaves the pair open.
        shown.insert(id);
        if (!reviewValuePasses(key, rules.compType))
            continue;
        orderPair(pair, rules);
        appendRow(pair, key, edgeLevel, base, rules.nodeName);
        ++rows;
    }
    return rows;
}

void FrmFileResult::slotReView()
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
    // appendRow() needs sorting off. The section and order were saved above so that the same sort
    // indicator can be put back after the fill.
    if (sorting)
        table->setSortingEnabled(false);
    const NameBase base(data()->dirBase());
    // Clearing the table deleted its items, so the map's pointers must go before new items are
    // filed.
    clearItemMap();
    const RowRules rules = RowRules::read();
    reviewEdges(rules.compType, rules, base);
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

// Compares each row's present left and right node, so a second run with unchanged settings and
// files swaps nothing.
void FrmFileResult::slotViewNodeComp()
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
            // Both items are taken out before either is set, because setItem() deletes an item it
            // replaces. A missing item, such as a thumbnail not yet loaded, just leaves the
            // opposite cell empty.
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

void FrmFileResult::slotViewNodeName()
{
    const int nodeName = IniMng::getInt(IniKey::VIEW_NODE_NAME);
    // Any other value, 0 included, leaves the names as they are.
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
