/*
 * Loads thumbnails lazily in two halves that share no list of pending work. Requests go out by
 * path for the rows in view, and when an image comes back its rows are looked up afresh, so
 * sorting or scrolling in between does no harm. The empty icon is the only link between the
 * halves: it makes a row ask and lets it accept.
 */
#include "gui/frames/FileThumbRows.h"

#include "data/Data.h"
#include "gui/frames/FrmColumn.h"

#include <QFileInfo>
#include <QIcon>
#include <QPair>
#include <QPixmap>
#include <QSet>
#include <QTableWidget>

#include <utility>

FileThumbRows::FileThumbRows(QTableWidget* table, Hooks hooks) : table(table), hooks(std::move(hooks)) {}

// On false the outputs are not usable: first may be -1 and last is not set.
bool FileThumbRows::rowsInView(int& first, int& last) const
{
    const int n = table->rowCount();
    first = table->rowAt(0);
    if (n == 0 || first < 0)
        return false;
    // With 10 rows that fill only half the view, rowAt() finds nothing at the bottom and last
    // becomes 9.
    last = table->rowAt(table->height());
    if (last < 0)
        last = n - 1;
    return true;
}

void FileThumbRows::requestVisible(bool bThumb)
{
    int first = 0;
    int last = 0;
    if (!bThumb || !rowsInView(first, last))
        return;
    // The range was fixed before the loop, so rows that grow and push others out of view do not
    // shorten the pass.
    for (int r = first; r <= last; ++r) {
        requestRow(r);
        if (hooks.resizeRequestedRows)
            table->resizeRowToContents(r);
    }
}

void FileThumbRows::requestRow(int row)
{
    requestSide(row, FrmColumn::NameNA, FrmColumn::ThumbNA);
    requestSide(row, FrmColumn::NameNB, FrmColumn::ThumbNB);
}

void FileThumbRows::requestSide(int row, int nameColumn, int thumbColumn)
{
    QTableWidgetItem* name = table->item(row, nameColumn);
    if (!name)
        return;
    const QString path = hooks.nodePath(name);
    // Tested before thumbCell(), so a missing file gets neither a request nor a new cell.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // Nothing records that a request is under way, so another pass before the image arrives asks
    // for the same path again.
    if (thumbCell(row, thumbColumn)->icon().isNull())
        hooks.request(path);
}

QTableWidgetItem* FileThumbRows::thumbCell(int row, int thumbColumn)
{
    QTableWidgetItem* cell = table->item(row, thumbColumn);
    if (!cell) {
        cell = new QTableWidgetItem();
        table->setItem(row, thumbColumn, cell);
    }
    return cell;
}

int FileThumbRows::placeImage(const QString& fpath, const QImage& image)
{
    QList<QTableWidgetItem*> cells = hooks.nodeCells(fpath, Data::SIDE_SELF);
    cells += hooks.nodeCells(fpath, Data::SIDE_QUERY);
    int first = 0;
    int last = 0;
    // Leaving here comes before sortingDisable(), which keeps the disable and enable calls paired.
    // An image dropped here leaves its cell without an icon, so the row asks again when it is next
    // in view.
    if (cells.isEmpty() || image.isNull() || !rowsInView(first, last))
        return 0;
    // The window's rows are walked instead of asking each cell for its row: once the table has
    // sorted or removed rows, it answers that only by a search through all its cells.
    const QSet<QTableWidgetItem*> wanted(cells.cbegin(), cells.cend());
    // With first 10 and last 20 the walk ends at row 30, or at the last row if the table is
    // shorter.
    const int bound = qMin(2 * last - first, table->rowCount() - 1);
    const QIcon icon(QPixmap::fromImage(image));
    int filled = 0;
    // Sorting must be off while cells are set, or rows could move under the loop.
    hooks.sortingDisable();
    for (int row = first; row <= bound; ++row) {
        for (const auto& side : {qMakePair(int(FrmColumn::NameNA), int(FrmColumn::ThumbNA)),
                                 qMakePair(int(FrmColumn::NameNB), int(FrmColumn::ThumbNB))}) {
            QTableWidgetItem* name = table->item(row, side.first);
            if (!name || !wanted.contains(name))
                continue;
            QTableWidgetItem* thumb = thumbCell(row, side.second);
            if (!thumb->icon().isNull())
                continue;
            thumb->setIcon(icon);
            table->resizeRowToContents(row);
            // Counts cells, not rows: a row showing the node on both sides adds 2.
            ++filled;
        }
    }
    hooks.sortingEnable();
    return filled;
}

void FileThumbRows::reThumb(bool bThumb)
{
    const int n = table->rowCount();
    hooks.sortingDisable();
    for (int r = 0; r < n; ++r) {
        // Replacing the item deletes the old one, so thumbnail cell pointers kept from before are
        // dead. This covers all rows, not just those in view.
        table->setItem(r, FrmColumn::ThumbNA, new QTableWidgetItem());
        table->setItem(r, FrmColumn::ThumbNB, new QTableWidgetItem());
    }
    hooks.sortingEnable();
    // Comes after sorting is back on, so the rows requested are those in view in the final order.
    requestVisible(bThumb);
}
