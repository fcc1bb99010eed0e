// The group frames' link to their file-view dialog: opening it on a row, filling it with the
// row's pair, the walk from row to row on the dialog's answers, the two keys, and the dialog's
// file edits, each turned into one undoable command of the frame.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/GroupSource.h"
#include "engine/ThreadDiskCheck.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DlgFileViewCore.h"
#include "gui/frames/FrmGroupResult.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMutexLocker>
#include <QShortcut>
#include <QTableWidget>

FrmGroupResult::~FrmGroupResult()
{
    delete dlgFileView;
}

bool FrmGroupResult::hasFileView() const
{
    return false;
}

DlgFileViewCore* FrmGroupResult::newFileViewDialog()
{
    return nullptr;
}

void FrmGroupResult::fillFileView(DlgFileViewCore* dlg, Node*, Node*)
{
    dlg->clear();
}

void FrmGroupResult::fileViewOpened(int) {}

bool FrmGroupResult::fileViewWalkStops(int)
{
    return false;
}

bool FrmGroupResult::memberStillHolds(Node*, const QString&)
{
    return true;
}

void FrmGroupResult::connectLayoutEntries()
{
    if (!hasFileView())
        return;
    actDlgFileView->setEnabled(true);
    connect(actDlgFileView, &QAction::triggered, this, &FrmGroupResult::slotDlgFileView);
    if (auto* key = findChild<QShortcut*>(QStringLiteral("shortcutDoubleClick")))
        connect(key, &QShortcut::activated, this, &FrmGroupResult::slotDoubleClick);
    if (auto* key = findChild<QShortcut*>(QStringLiteral("shortcutDelete")))
        connect(key, &QShortcut::activated, this, &FrmGroupResult::slotDelete);
}

Node* FrmGroupResult::heldNode(void* node_)
{
    auto* node = static_cast<Node*>(node_);
    // the pointer is compared only; a node the data set gave up is never read
    return node && data()->containsNodeLocked(node, 0) ? node : nullptr;
}

QStringList FrmGroupResult::fileViewNames(const Node& copy)
{
    return GroupSource::imageNames(copy.fileNames());
}

bool FrmGroupResult::groupPresent(Node* node)
{
    return heldNode(node) && QFileInfo::exists(copyNode(node)->path);
}

void FrmGroupResult::hideFileView()
{
    if (dlgFileView)
        dlgFileView->hide();
}

void FrmGroupResult::showFileView()
{
    dlgFileView->show();
    dlgFileView->raise();
    dlgFileView->activateWindow();
}

// ---- opening and filling ----

void FrmGroupResult::slotDlgFileView()
{
    slotDlgFileView_modoless();
}

void FrmGroupResult::on_table_cellDoubleClicked(int, int)
{
    if (hasFileView())
        slotDlgFileView();
}

void FrmGroupResult::slotDlgFileView_modoless()
{
    QTableWidget* table = ui.table;
    iIVRow = table->currentItem() ? table->currentRow() : 0;
    QTableWidgetItem* sim = table->item(iIVRow, NameE);
    fileViewItem = table->currentItem() ? table->currentItem() : table->item(0, NameNA);
    if (!sim || !fileViewItem)
        return;
    fileViewOpened(iIVRow);
    Node* a = mItemNode.value(table->item(iIVRow, NameNA), nullptr);
    Node* b = mItemNode.value(table->item(iIVRow, NameNB), nullptr);
    if (!heldNode(a) || !heldNode(b))
        return;
    // a group gone from the disk leaves the table instead
    if (!groupPresent(a)) {
        deleteNode(a);
        return;
    }
    if (!groupPresent(b)) {
        deleteNode(b);
        return;
    }
    if (!dlgFileView) {
        dlgFileView = newFileViewDialog();
        if (!dlgFileView)
            return;
        slotDlgFileViewConnect();
    }
    table->scrollToItem(sim, QAbstractItemView::EnsureVisible);
    if (slotDlgFileViewSet())
        showFileView();
}

bool FrmGroupResult::completeForFileView(Node* a, Node* b)
{
    Data* ds = data();
    QList<Node*> sampled;
    for (Node* n : {a, b}) {
        if (!sampled.contains(n) && ds->holdsSampleOnly(n))
            sampled.append(n);
    }
    if (sampled.isEmpty())
        return true;
    ThreadDiskCheck completion(ds, sampled, nullptr, ThreadDiskCheck::Work::CompleteOnly);
    // modal to every window: the file view itself takes no request meanwhile
    const bool stopped = runDiskCheck(completion, trc("Reading every picture of the two groups..."), trc("FileView"),
                                      sampled.size(), Qt::ApplicationModal);
    AuxLog::info(QStringLiteral("%1: %2 of %3 groups completed from a sample for the file view%4")
                     .arg(QLatin1String(metaObject()->className()))
                     .arg(completion.completedCount())
                     .arg(sampled.size())
                     .arg(stopped ? QStringLiteral(", stopped: the file view stays closed") : QString()));
    if (stopped)
        emit sig_StatusMessage(trc("File view stopped: nothing was opened"));
    return !stopped;
}

bool FrmGroupResult::slotDlgFileViewSet()
{
    if (!dlgFileView)
        return false;
    QTableWidget* table = ui.table;
    if (iIVRow < 0) {
        dlgFileView->clear();
        return true;
    }
    if (iIVRow >= table->rowCount()) {
        iIVRow = -1;
        dlgFileView->clear();
        return true;
    }
    QTableWidgetItem* sim = table->item(iIVRow, NameE);
    if (sim) {
        table->scrollToItem(sim, QAbstractItemView::EnsureVisible);
        table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        table->setCurrentItem(sim, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    Node* a = mItemNode.value(table->item(iIVRow, NameNA), nullptr);
    Node* b = mItemNode.value(table->item(iIVRow, NameNB), nullptr);
    if (!groupPresent(a) || !groupPresent(b)) {
        dlgFileView->clear();
        return true;
    }
    // the pairing wants every picture's digest or feature: a group that holds a sample only is
    // completed in a worker first, so that the fill reads memory alone
    if (!completeForFileView(a, b)) {
        // Stop: as Close, nothing shows
        dlgFileView->clear();
        hideFileView();
        iIVRow = -1;
        return false;
    }
    if (fileViewPair() != FileViewPair(a, b)) {
        // the table changed while a worker completed the pair
        QMutexLocker lock(&mutex);
        findFileViewRow({a, b});
    }
    if (iIVRow >= 0 && groupPresent(a) && groupPresent(b))
        fillFileView(dlgFileView, a, b);
    else
        dlgFileView->clear();
    return true;
}

void FrmGroupResult::slotDlgFileViewConnect()
{
    DlgFileViewCore* d = dlgFileView;
    if (!d)
        return;
    connect(d, &DlgFileViewCore::sig_renameNode, this, &FrmGroupResult::slotRenameNode);
    connect(d, &DlgFileViewCore::sig_tookFreeName, this, &FrmGroupResult::tellNameTaken);
    connect(d, &DlgFileViewCore::sig_renameNodeList, this, &FrmGroupResult::slotRenameNodeList);
    connect(d, &DlgFileViewCore::sig_deleteFile, this, &FrmGroupResult::slotDeleteFile);
    connect(d, &DlgFileViewCore::sig_renameFile, this, &FrmGroupResult::slotRenameFile);
    connect(d, &DlgFileViewCore::sig_renameFileAll, this, &FrmGroupResult::slotRenameFileAll);
    connect(d, &DlgFileViewCore::sig_moveFileList, this, &FrmGroupResult::slotMoveFileList);
    connect(d, &DlgFileViewCore::sig_returnDeleteNode, this, &FrmGroupResult::slotDlgFileViewReturnDeleteNode);
    connect(d, &DlgFileViewCore::sig_returnLvUp, this, &FrmGroupResult::slotDlgFileViewReturnLvUp);
    connect(d, &DlgFileViewCore::sig_returnLvDown, this, &FrmGroupResult::slotDlgFileViewReturnLvDown);
    connect(d, &DlgFileViewCore::sig_returnIgnore, this, &FrmGroupResult::slotDlgFileViewReturnIgnore);
    connect(d, &DlgFileViewCore::sig_returnClose, this, &FrmGroupResult::slotDlgFileViewReturnClose);
}

void FrmGroupResult::slotDlgFileViewDisConnect()
{
    // the connections above are the only ones from the dialog to the frame
    if (DlgFileViewCore* d = dlgFileView)
        disconnect(d, nullptr, this, nullptr);
}

void FrmGroupResult::fileViewFollows(Node* deleted)
{
    if (!dlgFileView)
        return;
    if (deleted) {
        // the dialog must not hand the freed node back
        if (dlgFileView->nodeList.contains(deleted))
            dlgFileView->clear();
        return;
    }
    slotDlgFileViewSet();
}

FrmGroupResult::FileViewPair FrmGroupResult::fileViewPair() const
{
    QTableWidget* table = ui.table;
    if (iIVRow < 0 || iIVRow >= table->rowCount())
        return {};
    return {mItemNode.value(table->item(iIVRow, NameNA), nullptr),
            mItemNode.value(table->item(iIVRow, NameNB), nullptr)};
}

void FrmGroupResult::findFileViewRow(const FileViewPair& shown)
{
    if (shown.first && shown.second)
        iIVRow = rowOfNodePair(shown.first, shown.second);
}

// ---- the walk ----

void FrmGroupResult::walkFileView(int r, bool afterDelete)
{
    QTableWidget* table = ui.table;
    r = walkToPresentRow(
        r, afterDelete, [this](Node* node) { return heldNode(node) != nullptr; },
        [this](Node* node) { return groupPresent(node); }, [this](Node* node) { deleteNode(node); });
    if (r < 0) {
        iIVRow = -1;
        return;
    }
    iIVRow = r;
    if (QTableWidgetItem* sim = table->item(r, NameE))
        table->scrollToItem(sim, QAbstractItemView::EnsureVisible);
    if (fileViewWalkStops(r)) {
        iIVRow = -1;
        hideFileView();
        return;
    }
    if (!dlgFileView)
        return;
    if (slotDlgFileViewSet())
        showFileView();
}

void FrmGroupResult::slotDlgFileViewReturnClose()
{
    hideFileView();
    iIVRow = -1;
}

void FrmGroupResult::slotDlgFileViewReturnIgnore()
{
    hideFileView();
    walkFileView(iIVRow + 1, false);
}

void FrmGroupResult::stepFileViewEdgeLevel(int delta)
{
    hideFileView();
    QTableWidget* table = ui.table;
    if (iIVRow < 0 || iIVRow >= table->rowCount())
        return;
    Node* a = heldNode(mItemNode.value(table->item(iIVRow, NameNA), nullptr));
    Node* b = heldNode(mItemNode.value(table->item(iIVRow, NameNB), nullptr));
    if (a && b && !refuseLevelEdit()) {
        Data* ds = data();
        Edge* edge = ds->findEdge(a, b);
        if (edge && ds->setEdgeLevel(edge, delta, true)) {
            // a level change is an edit that closing the window asks about
            ds->setModified();
            if (QTableWidgetItem* cell = table->item(iIVRow, LevelE)) {
                setTableSortingDisable();
                cell->setText(QString::number(edge->level));
                setTableSortingEnable();
                // a table sorted by that column may have moved the row
                const int r = rowOfNodePair(a, b);
                if (r >= 0)
                    iIVRow = r;
            }
        }
    }
    walkFileView(iIVRow + 1, false);
}

void FrmGroupResult::slotDlgFileViewReturnLvUp()
{
    stepFileViewEdgeLevel(1);
}

void FrmGroupResult::slotDlgFileViewReturnLvDown()
{
    stepFileViewEdgeLevel(-1);
}

void FrmGroupResult::slotDlgFileViewReturnDeleteNode(void* node_)
{
    hideFileView();
    Node* node = heldNode(node_);
    if (!node || itemsOfNode(node).isEmpty())
        return;
    if (!confirmDelete({node})) {
        // nothing moved: the pair is shown again
        walkFileView(iIVRow, false);
        return;
    }
    deleteNode(node);
    walkFileView(iIVRow, true);
}

// ---- the keys ----

void FrmGroupResult::slotDoubleClick()
{
    if (!ui.table->currentItem())
        return;
    slotDlgFileView();
    window()->activateWindow();
}

void FrmGroupResult::slotDelete()
{
    QTableWidget* table = ui.table;
    const bool hasCurrent = table->currentItem() != nullptr;
    const int row = table->currentRow();
    const int column = table->currentColumn();
    const QList<Node*> nodes = selectedNodes();
    if (!confirmDelete(nodes))
        return;
    deleteNodes(nodes);
    if (hasCurrent && row >= 0 && row < table->rowCount()) {
        table->setCurrentCell(row, column);
        slotDlgFileView();
        window()->activateWindow();
    }
}

// ---- the file edits ----

void FrmGroupResult::slotRenameNode(void* node_, QString dpath)
{
    Node* node = heldNode(node_);
    if (!node || dpath.isEmpty())
        return;
    const QString path = copyNode(node)->path;
    if (path == dpath)
        return;
    // The dialog has checked what the user typed; the rest of the name is the disk's own (a
    // "\" included). A new path with "." or ".." parts or no last name is no request the
    // dialog makes: nothing leaves its tree that way.
    if (QDir::cleanPath(dpath) != dpath || !AuxFile::isMemberPath(AuxFile::fileName(dpath))) {
        refuseFileViewRequest(dpath);
        return;
    }
    // a move next to the other group acts on the strength of the pair's row: the group and its
    // partners must still hold what the search or the load found (a worker checks them first)
    if (AuxFile::parentPath(dpath) != AuxFile::parentPath(path)) {
        if (!rowStillHolds(node, RowEdit::Move) || !heldNode(node) || copyNode(node)->path != path)
            return;
    }
    Data* ds = data();
    CmdMng::pushDirRename(ds->modeNumber(), path, dpath, ds->imode);
}

void FrmGroupResult::slotRenameNodeList(QList<void*> nodeList_, QStringList)
{
    if (nodeList_.size() != 2)
        return;
    Node* a = heldNode(nodeList_.at(0));
    Node* b = heldNode(nodeList_.at(1));
    if (!a || !b || a == b)
        return;
    // the command works out the exchanged names itself
    Data* ds = data();
    CmdMng::pushDirSwap(ds->modeNumber(), copyNode(a)->path, copyNode(b)->path, ds->imode);
}

void FrmGroupResult::slotDeleteFile(void* node_, QString fname)
{
    Node* node = heldNode(node_);
    if (!node)
        return;
    // a member of a sub-folder ("sub/p1.png") is named by its path inside the group's folder;
    // the name is the disk's, whatever it holds
    if (!AuxFile::isMemberPath(fname)) {
        refuseFileViewRequest(fname);
        return;
    }
    // the question first: a file whose copy has gone (deleted from the other side before)
    // would be the last one
    if (!confirmFileDelete(node, fname) || !memberStillHolds(node, fname))
        return;
    Data* ds = data();
    CmdMng::pushFileDelete(ds->modeNumber(), copyNode(node)->path, fname, ds->imode, ds->sideOfNode(node));
}

void FrmGroupResult::slotRenameFile(void* node_, QString fnameFrom, QString fnameTo)
{
    Node* node = heldNode(node_);
    if (!node || fnameFrom == fnameTo)
        return;
    // the old name is the disk's; the new one was typed and checked by the dialog, and keeps
    // the old one's sub-folder
    if (!AuxFile::isMemberPath(fnameFrom) || !AuxFile::isMemberPath(fnameTo) ||
        AuxFile::parentPath(fnameTo) != AuxFile::parentPath(fnameFrom)) {
        refuseFileViewRequest(fnameFrom + QStringLiteral(" -> ") + fnameTo);
        return;
    }
    Data* ds = data();
    CmdMng::pushFileRename(ds->modeNumber(), copyNode(node)->path, fnameFrom, fnameTo, ds->imode);
}

void FrmGroupResult::refuseFileViewRequest(const QString& what, const QString& why)
{
    AuxLog::warning(QStringLiteral("file view request refused, not a name inside the group's folder: %1%2")
                        .arg(what, why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
    tell(trc("Rename(invalid name)"),
         trc("\"%1\" is not a name inside the group's folder; nothing was changed.").arg(what));
}

void FrmGroupResult::slotRenameFileAll(void* node_, QStringList fnameList)
{
    Node* node = heldNode(node_);
    if (!node)
        return;
    const std::unique_ptr<Node> copy = copyNode(node);
    const QStringList names = fileViewNames(*copy);
    if (names.size() != fnameList.size()) {
        AuxLog::info(QStringLiteral("file view renumbering refused: %1 names for the %2 files of %3")
                         .arg(fnameList.size())
                         .arg(names.size())
                         .arg(copy->path));
        return;
    }
    // an entry without a new name, or with its own, stays as it is
    QStringList from, to;
    for (int i = 0; i < names.size(); ++i) {
        const QString& n = fnameList.at(i);
        if (n.isEmpty() || n == names.at(i))
            continue;
        // the sub-folders the name keeps are the disk's; only what is new is checked
        const bool sameFolder = AuxFile::isMemberPath(n) && AuxFile::parentPath(n) == AuxFile::parentPath(names.at(i));
        const QString refusal =
            sameFolder ? AuxFile::refusedNewName(AuxFile::fileName(n)) : AuxFile::refusedMemberPath(n);
        if (!refusal.isEmpty()) {
            refuseFileViewRequest(names.at(i) + QStringLiteral(" -> ") + n, refusal);
            return;
        }
        from.append(names.at(i));
        to.append(n);
    }
    if (from.isEmpty())
        return;
    Data* ds = data();
    CmdMng::pushFileListRename(ds->modeNumber(), copy->path, from, to, ds->imode);
}

void FrmGroupResult::slotMoveFileList(void* nodeFrom_, QStringList fnameList, void* nodeTo_)
{
    Node* from = heldNode(nodeFrom_);
    Node* to = heldNode(nodeTo_);
    if (!from || !to || from == to || fnameList.isEmpty())
        return;
    // the files move on the strength of the pair's row: both groups must still hold what the
    // search or the load found (a worker checks them first)
    if (!rowStillHolds(from, RowEdit::Move) || !heldNode(from) || !heldNode(to))
        return;
    Data* ds = data();
    CmdMng::pushFileMoveBetweenDir(ds->modeNumber(), copyNode(from)->path, copyNode(to)->path, fnameList, ds->imode);
}

// ---- the frame as the current page ----

void FrmGroupResult::hideSubWindows()
{
    bFileViewWasVisible = dlgFileView && dlgFileView->isVisible();
    if (bFileViewWasVisible)
        dlgFileView->hide();
    DlgImageViewer* viewer = getDlgImageViewer();
    bImageViewerWasVisible = viewer->isVisible();
    if (bImageViewerWasVisible)
        viewer->hide();
}

void FrmGroupResult::showSubWindows()
{
    if (bFileViewWasVisible && dlgFileView) {
        dlgFileView->show();
        dlgFileView->raise();
    }
    DlgImageViewer* viewer = getDlgImageViewer();
    if (bImageViewerWasVisible) {
        viewer->show();
        viewer->raise();
    }
    // the viewer's answers reach only the file frames; from here it just shows
    viewer->setCommandButtonEnabled(false);
}

// The Window entries open their window for the current row, as the row's own commands do.
void FrmGroupResult::slotWindowFileView()
{
    if (hasCurrentRow())
        slotDlgFileView();
}

void FrmGroupResult::slotWindowImageView()
{
    if (!hasCurrentRow())
        return;
    if (!dlgFileView || !dlgFileView->isVisible() || iIVRow != ui.table->currentRow())
        slotDlgFileView();
    if (!dlgFileView || !dlgFileView->isVisible())
        return;
    dlgFileView->actDlgImageViewer->setChecked(true);
    dlgFileView->slotPopupDlgImageViewer();
}
