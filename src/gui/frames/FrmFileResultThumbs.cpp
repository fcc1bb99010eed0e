// The thumbnails of a file result frame: the frame tells FileThumbRows which node a name cell
// shows and which cells show a node, and hands its requests to the frame's thumbnail loader.

#include "gui/frames/FrmFileResult.h"

#include "data/Data.h"
#include "data/Node.h"
#include "engine/ThreadFrmImage.h"

#include <QMutexLocker>
#include <QTableWidget>

#include <algorithm>

FileThumbRows& FrmFileResult::thumbRows()
{
    if (thumbs)
        return *thumbs;
    FileThumbRows::Hooks hooks;
    hooks.nodePath = [this](QTableWidgetItem* nameCell) {
        Node* stored = mItemNode.value(nameCell, nullptr);
        // a node the data set let go of is only a key here: never read it
        if (!stored || !data()->containsNodeLocked(stored, 0))
            return QString();
        return copyNode(stored)->path;
    };
    hooks.nodeCells = [this](const QString& fpath, int side) {
        Node* node = data()->findNode(fpath, side);
        QList<QTableWidgetItem*> cells = node ? itemsOfNode(node) : QList<QTableWidgetItem*>();
        // in the order of mItemNode's keys
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    hooks.request = [this](const QString& fpath) { threadFrmImage()->addImage(fpath); };
    hooks.sortingDisable = [this] { setTableSortingDisable(); };
    hooks.sortingEnable = [this] { setTableSortingEnable(); };
    thumbs = std::make_unique<FileThumbRows>(ui.table, std::move(hooks));
    return *thumbs;
}

void FrmFileResult::slotTableVScrollValueChanged(int)
{
    thumbRows().requestVisible(bThumb);
}

void FrmFileResult::slotTrFrmImageSetImage(QString fpath, QImage image)
{
    // a load or save is changing the data set; the rows in view ask again once it has ended
    if (bFileJob)
        return;
    QMutexLocker locker(&mutex);
    thumbRows().placeImage(fpath, image);
}

void FrmFileResult::slotReThumb()
{
    thumbRows().reThumb(bThumb);
}
