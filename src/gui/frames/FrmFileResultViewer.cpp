// The file result frames' link to the image viewer: showing a row's pair, the viewer's four
// answers, and the walk to the next row whose two files are present.

#include "gui/frames/FrmFileResult.h"

#include "core/AuxLog.h"
#include "core/AuxZip.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "gui/dialogs/DlgImageViewer.h"

#include <QAction>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QTableWidget>

// Ties the table to the image viewer through one routine, on_table_cellDoubleClicked: the mouse,
// the shortcut, the menu entries and the walk all end there. It records the shown pair in
// nodeListIV and its row in iIVRow, and the viewer's answers act on those two, not on the table's
// current row. Each answer hides the viewer first, finds the pair's row again, since sorting may
// have moved it, and lets showNextViewableRow open the next pair. The answers arrive only between
// showSubWindows, which connects them, and hideSubWindows.
void FrmFileResult::connectViewerLink()
{
    // the table's double click is connected by name (on_table_cellDoubleClicked)
    connect(actDlgImageViewer, &QAction::triggered, this, &FrmFileResult::slotPopupDlgImageViewer);
    if (auto* key = findChild<QShortcut*>(QStringLiteral("shortcutDoubleClick")))
        connect(key, &QShortcut::activated, this, &FrmFileResult::slotDoubleClick);
}

// Works on a copy of the node, and only after the data set confirms it still holds the pointer.
// path is also filled when the file is missing from the disk; it stays untouched for a null node
// or one no longer held.
bool FrmFileResult::presentFile(Node* node, QString& path)
{
    Data* ds = data();
    if (!node || !ds->containsNodeLocked(node, 0))
        return false;
    Node copy;
    ds->getNode(node, &copy);
    path = QFileInfo(copy.path).absoluteFilePath();
    return QFileInfo(path).isFile();
}

void FrmFileResult::hideViewer()
{
    if (existsDlgImageViewer())
        getDlgImageViewer()->hide();
}

// ---- showing a row ----

void FrmFileResult::on_table_cellDoubleClicked(int irow, int)
{
    QTableWidget* table = ui.table;
    if (irow < 0 || irow >= table->rowCount())
        return;
    Node* a = mItemNode.value(table->item(irow, NameNA), nullptr);
    Node* b = mItemNode.value(table->item(irow, NameNB), nullptr);
    if (!a || !b)
        return;
    QString pathA, pathB;
    const bool hasA = presentFile(a, pathA);
    // B is not looked at when A fails, so if both files are gone this call requests the delete of
    // A only.
    const bool hasB = hasA && presentFile(b, pathB);
    if (!hasA || !hasB) {
        // one node per showing: A when its file is gone, else B
        requestNodeDelete(hasA ? b : a);
        return;
    }
    nodeListIV = {a, b};
    // Looked up from the pair instead of taking irow, so that it uses the same search as
    // findPairRow.
    iIVRow = rowOfNodePair(a, b);
    DlgImageViewer* viewer = getDlgImageViewer();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    viewer->setImages(pathA, pathB, ZipEntryInfo(), ZipEntryInfo());
    // checked without triggering it
    actDlgImageViewer->setChecked(true);
}

void FrmFileResult::slotDoubleClick()
{
    QTableWidget* table = ui.table;
    if (!table->currentItem())
        return;
    on_table_cellDoubleClicked(table->currentRow(), 0);
    // Showing the pair activates the viewer's window; this asks for the activation back, so that
    // the keyboard stays with the table after the shortcut. The mouse route leaves the viewer
    // active.
    window()->activateWindow();
}

void FrmFileResult::slotPopupDlgImageViewer()
{
    // A checkable action flips before it emits triggered, so this is the new state: unchecked
    // means the user has just switched the viewer off.
    if (!actDlgImageViewer->isChecked()) {
        hideViewer();
        return;
    }
    QTableWidget* table = ui.table;
    if (table->rowCount() <= 0)
        return;
    const int r = table->currentRow();
    on_table_cellDoubleClicked(r >= 0 ? r : 0, 0);
}

// The Window entry opens the viewer for the current row, as a double click does.
void FrmFileResult::slotWindowImageView()
{
    if (hasCurrentRow())
        on_table_cellDoubleClicked(ui.table->currentRow(), 0);
}

// ---- the frame as the current page ----

void FrmFileResult::showSubWindows()
{
    DlgImageViewer* viewer = getDlgImageViewer();
    // Connecting twice would run each slot twice for one answer, so the flag allows one set of
    // connections until hideSubWindows removes it.
    if (!bIVConnected) {
        connect(viewer, &DlgImageViewer::sigDeleteFile, this, &FrmFileResult::slotIVDeleteFile);
        connect(viewer, &DlgImageViewer::sigEdgeLvUp, this, &FrmFileResult::slotIVEdgeLvUp);
        connect(viewer, &DlgImageViewer::sigEdgeLvDown, this, &FrmFileResult::slotIVEdgeLvDown);
        connect(viewer, &DlgImageViewer::sig_returnIgnore, this, &FrmFileResult::slotIVIgnoreReturn);
        bIVConnected = true;
    }
    viewer->setCommandButtonEnabled(true);
    if (bIVVisible) {
        // Used up once: a later call does not reopen a viewer that the user has closed since.
        bIVVisible = false;
        viewer->show();
        viewer->raise();
    }
}

void FrmFileResult::hideSubWindows()
{
    if (!existsDlgImageViewer())
        return;
    DlgImageViewer* viewer = getDlgImageViewer();
    // Read before the hide; afterwards it would be false and showSubWindows would not bring the
    // viewer back.
    bIVVisible = viewer->isVisible();
    if (bIVVisible)
        viewer->hide();
    if (bIVConnected) {
        disconnect(viewer, &DlgImageViewer::sigDeleteFile, this, &FrmFileResult::slotIVDeleteFile);
        disconnect(viewer, &DlgImageViewer::sigEdgeLvUp, this, &FrmFileResult::slotIVEdgeLvUp);
        disconnect(viewer, &DlgImageViewer::sigEdgeLvDown, this, &FrmFileResult::slotIVEdgeLvDown);
        disconnect(viewer, &DlgImageViewer::sig_returnIgnore, this, &FrmFileResult::slotIVIgnoreReturn);
        bIVConnected = false;
    }
}

// ---- the answers ----

bool FrmFileResult::viewerShowsPair(int index)
{
    // index must be 0 or 1, which the caller checks before calling.
    if (nodeListIV.size() != 2 || !existsDlgImageViewer())
        return false;
    QString path;
    if (!presentFile(nodeListIV.at(index), path))
        // a vanished file is the frame's own business (its node is dropped); a node the data
        // set gave up is not read
        return data()->containsNodeLocked(nodeListIV.at(index), 0);
    // setImages was given paths from presentFile, so both sides have the same absolute form. A
    // node whose path changed after the showing no longer matches.
    return getDlgImageViewer()->shownFilePath(index) == path;
}

// When the pair has no row any more, iIVRow keeps its old value, and the walk goes on from that
// place.
void FrmFileResult::findPairRow()
{
    if (nodeListIV.size() != 2)
        return;
    const int r = rowOfNodePair(nodeListIV.at(0), nodeListIV.at(1));
    if (r >= 0)
        iIVRow = r;
}

void FrmFileResult::slotIVDeleteFile(int index)
{
    // asked before the viewer hides: hiding empties it
    const bool ours = (index == 0 || index == 1) && viewerShowsPair(index);
    hideViewer();
    if (nodeListIV.size() != 2 || index < 0 || index > 1)
        return;
    if (!ours) {
        AuxLog::info(QStringLiteral("image viewer delete refused: the viewer shows no file of this pair as %1")
                         .arg(index == 0 ? QLatin1Char('A') : QLatin1Char('B')));
        return;
    }
    if (fileJobRefuses("image viewer delete"))
        return;
    // Must come before the delete, which can take the pair's row away, and before nodeListIV is
    // cleared.
    findPairRow();
    Node* node = nodeListIV.at(index);
    if (!confirmDelete({node})) {
        // nothing moved: the pair is shown again
        showNextViewableRow(false);
        return;
    }
    requestNodeDelete(node);
    // Drops the pointers, one of which belongs to the node being deleted; until another pair is
    // shown, further answers return at their size check.
    nodeListIV.clear();
    // Starts at the old row itself, without the step forward that the other answers make.
    showNextViewableRow(true);
}

void FrmFileResult::stepViewerEdgeLevel(int delta)
{
    hideViewer();
    if (nodeListIV.size() != 2 || refuseLevelEdit())
        return;
    Data* ds = data();
    Node* a = nodeListIV.at(0);
    Node* b = nodeListIV.at(1);
    findPairRow();
    // The pointers date from the showing, so both are checked before findEdge uses them.
    if (ds->containsNodeLocked(a, 0) && ds->containsNodeLocked(b, 0)) {
        Edge* edge = ds->findEdge(a, b);
        if (edge && ds->setEdgeLevel(edge, delta, true)) {
            // a level change is an edit that closing the window asks about
            ds->setModified();
            QTableWidget* table = ui.table;
            if (QTableWidgetItem* cell =
                    iIVRow >= 0 && iIVRow < table->rowCount() ? table->item(iIVRow, LevelE) : nullptr) {
                // With sorting on, setText in the sorted column would move the row at once.
                // Turning it on again can still move it, hence the second lookup.
                setTableSortingDisable();
                cell->setText(QString::number(edge->level));
                setTableSortingEnable();
                // a table sorted by that column may have moved the row
                findPairRow();
            }
        }
    }
    // Runs whether or not the level changed. A pair shown at row 4 that the sort moved to row 7
    // continues at row 8.
    ++iIVRow;
    showNextViewableRow(false);
}

void FrmFileResult::slotIVEdgeLvUp()
{
    stepViewerEdgeLevel(1);
}

void FrmFileResult::slotIVEdgeLvDown()
{
    stepViewerEdgeLevel(-1);
}

void FrmFileResult::slotIVIgnoreReturn()
{
    hideViewer();
    if (nodeListIV.size() != 2 || fileJobRefuses("image viewer ignore"))
        return;
    findPairRow();
    ++iIVRow;
    showNextViewableRow(false);
}

void FrmFileResult::showNextViewableRow(bool afterDelete)
{
    QTableWidget* table = ui.table;
    // Starts at row 0 when iIVRow is -1. The path is thrown away, as only the file's presence
    // counts here.
    const int r = walkToPresentRow(
        qMax(0, iIVRow), afterDelete, [](Node*) { return true; },
        [this](Node* node) {
            QString path;
            return presentFile(node, path);
        },
        [this](Node* node) { requestNodeDelete(node); });
    // No viewable row is left: the viewer stays hidden.
    if (r < 0) {
        iIVRow = -1;
        return;
    }
    iIVRow = r;
    table->clearSelection();
    table->setCurrentCell(r, NameE, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (QTableWidgetItem* cell = table->item(r, NameE))
        table->scrollToItem(cell, QAbstractItemView::EnsureVisible);
    // Checks both files again; if one vanished since the walk, its node's delete is requested and
    // the viewer stays hidden.
    on_table_cellDoubleClicked(r, 0);
}
