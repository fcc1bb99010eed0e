// The thumbnails of a result frame: the frame tells FileThumbRows which node a name cell
// shows and which cells show a node, and hands its requests to the frame's thumbnail loader.

#include "gui/frames/FrmResult.h"

#include "data/Data.h"
#include "data/Node.h"
#include "engine/ThreadFrmImage.h"

#include <QMutexLocker>
#include <QTableWidget>

#include <algorithm>

QString FrmResult::thumbRequestPath(Node* stored)
{
    return copyNode(stored)->path;
}

QList<QTableWidgetItem*> FrmResult::thumbNodeCells(const QString& fpath, int side)
{
    Node* node = data()->findNode(fpath, side);
    return node ? sortedItemsOfNode(node) : QList<QTableWidgetItem*>();
}

bool FrmResult::thumbRequestResizesRows() const
{
    return false;
}

FileThumbRows& FrmResult::thumbRows()
{
    if (thumbs)
        return *thumbs;
    FileThumbRows::Hooks hooks;
    hooks.nodePath = [this](QTableWidgetItem* nameCell) {
        Node* stored = mItemNode.value(nameCell, nullptr);
        // a node the data set let go of is only a key here: never read it
        if (!stored || !data()->containsNodeLocked(stored, 0))
            return QString();
        return thumbRequestPath(stored);
    };
    hooks.nodeCells = [this](const QString& fpath, int side) { return thumbNodeCells(fpath, side); };
    hooks.resizeRequestedRows = thumbRequestResizesRows();
    hooks.request = [this](const QString& fpath) { threadFrmImage()->addImage(fpath); };
    hooks.sortingDisable = [this] { setTableSortingDisable(); };
    hooks.sortingEnable = [this] { setTableSortingEnable(); };
    thumbs = std::make_unique<FileThumbRows>(ui.table, std::move(hooks));
    return *thumbs;
}

void FrmResult::slotTableVScrollValueChanged(int)
{
    thumbRows().requestVisible(bThumb);
}

void FrmResult::slotTrFrmImageSetImage(QString fpath, QImage image)
{
    // a load or save is changing the data set; the rows in view ask again once it has ended
    if (bFileJob)
        return;
    QMutexLocker locker(&mutex);
    thumbRows().placeImage(fpath, image);
}

void FrmResult::slotReThumb()
{
    thumbRows().reThumb(bThumb);
}
