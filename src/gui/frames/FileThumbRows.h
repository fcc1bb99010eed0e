#pragma once

// The thumbnail rows of a result frame's table: which rows are requested, where an
// arriving image goes, and the re-thumb. It works on the table with the file frames' columns
// (name cells NameNA / NameNB, thumbnail cells ThumbNA / ThumbNB) and learns the rest from the
// frame through Hooks.
//
// A thumbnail is the icon of a thumbnail cell; a cell without an icon still needs its image,
// a cell with one is never requested or replaced again until the re-thumb empties it.
//
// The window of rows: first = the row at the top of the view (rowAt(0)), last = the row at
// the table widget's own height (a little below the visible bottom), or the last row when no
// row lies there. Requests go to first..last; an arriving image is taken for first..2 * last -
// first, the rows in view and as many again below them.
//
// Arriving images are matched on both sides: a query image's cells get their thumbnail too,
// and a path held on both sides fills the cells of both nodes.
//
// Everything runs in the GUI thread; the caller holds whatever lock its table needs.

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QTableWidget;
class QTableWidgetItem;

class FileThumbRows
{
public:
    struct Hooks
    {
        // The absolute path of the node a name cell shows; empty when the cell shows none.
        std::function<QString(QTableWidgetItem* nameCell)> nodePath;
        // The name cells of the node holding fpath on the side (1 self, 2 query), in the
        // frame's map order; empty when that side holds no such node.
        std::function<QList<QTableWidgetItem*>(const QString& fpath, int side)> nodeCells;
        // Asks the frame's thumbnail loader for the image of fpath.
        std::function<void(const QString& fpath)> request;
        // The frame's setTableSortingDisable / setTableSortingEnable.
        std::function<void()> sortingDisable;
        std::function<void()> sortingEnable;
        // Whether each row of a request pass is fitted to its contents.
        bool resizeRequestedRows = false;
    };

    FileThumbRows(QTableWidget* table, Hooks hooks);

    // The window of rows; false for an empty table.
    bool rowsInView(int& first, int& last) const;

    // Requests the images of the rows in view that still need them (nothing when bThumb is
    // false).
    void requestVisible(bool bThumb);
    // Requests row's images that still need them, side A then side B: a side whose name
    // cell shows a node whose file exists gets its thumbnail cell (made empty when missing)
    // and, while that cell has no icon, a request.
    void requestRow(int row);
    // Puts an arriving image into every thumbnail cell of its node within the window that has
    // no icon yet, resizing those rows; the number of cells filled.
    int placeImage(const QString& fpath, const QImage& image);
    // Empties every thumbnail cell, then requests the rows in view again.
    void reThumb(bool bThumb);

private:
    void requestSide(int row, int nameColumn, int thumbColumn);
    // The thumbnail cell, made empty when missing.
    QTableWidgetItem* thumbCell(int row, int thumbColumn);

    QTableWidget* const table;
    const Hooks hooks;
};
