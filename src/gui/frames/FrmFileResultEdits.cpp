// The edits with undo of a file result frame: deleting files into the dust box and renaming
// them. The slots collect the nodes and push the mode's commands; the commands' redo and undo
// come back to the operations here, which change the disk, the data set and the rows together.
//
// A failed move changes nothing: the node keeps its file, its rows and its place in the data
// set, the operation answers false, and the user reads why in the status bar (the log has the
// cause). Restored and renamed files keep their suffix: a taken "photo.jpg" becomes
// "photo(1).jpg", so the file stays an image to every later search.

#include "gui/frames/FrmFileResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/Node.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMutexLocker>
#include <QShortcut>
#include <QTableWidget>

#include <functional>
#include <utility>

void FrmFileResult::connectEdits()
{
    if (auto* key = findChild<QShortcut*>(QStringLiteral("shortcutDelete")))
        connect(key, &QShortcut::activated, this, &FrmFileResult::slotDelete);
    connect(actNodeDelete, &QAction::triggered, this, &FrmFileResult::slotPopupNodeDelete);
    connect(actNodeRename, &QAction::triggered, this, &FrmFileResult::slotPopupNodeRename);
}

void FrmFileResult::tellEditFailed(const QString& text, const QString& cause)
{
    AuxLog::warning(QStringLiteral("%1: %2 (%3)").arg(QLatin1String(metaObject()->className()), text, cause));
    emit sig_StatusMessage(text);
}

// ---- the slots ----

void FrmFileResult::slotDelete()
{
    QTableWidget* table = ui.table;
    const QList<Node*> nodes = selectedNodes();
    const int row = table->currentItem() ? table->currentRow() : -1;
    const int column = table->currentColumn();
    if (!confirmDelete(nodes))
        return;
    {
        // one undo step for the whole selection
        CmdMng::Action action;
        for (Node* node : nodes)
            requestNodeDelete(node);
    }
    if (row < 0 || row >= table->rowCount())
        return;
    // the row now at the old place is the one that followed the deleted rows: the viewer
    // link shows its pair, as a double click would
    table->setCurrentCell(row, column);
    emit table->cellDoubleClicked(row, 0);
    activateWindow();
}

void FrmFileResult::slotPopupNodeDelete()
{
    QList<Node*> victims;
    {
        QMutexLocker lock(&mutex);
        Data* ds = data();
        const int side = IniMng::getInt(IniKey::COMP_TYPE);
        QList<Node*> remaining = selectedNodes();
        while (!remaining.isEmpty()) {
            Node* node = remaining.takeFirst();
            // a neighbour of a node that goes is spared
            if ((side == 1 || side == 2) && ds->containsNodeLocked(node, 0)) {
                for (Node* other : ds->connectedNodes(node, side))
                    remaining.removeAll(other);
            }
            victims.append(node);
        }
    }
    if (!confirmDelete(victims))
        return;
    // each command's redo takes the frame lock; one undo step for them all
    CmdMng::Action action;
    for (Node* node : qAsConst(victims))
        requestNodeDelete(node);
}

QString FrmFileResult::lastCopyText(int n, int) const
{
    if (n == 1)
        return trc("1 picture would lose its last copy. Delete all the same?");
    return trc("%1 pictures would lose their last copy. Delete all the same?").arg(n);
}

QString FrmFileResult::refusedFileName(const QString& name) const
{
    return AuxFile::refusedNewName(name);
}

QString FrmFileResult::askNewName(const QString& title, const QString& label, const QString& text, bool* ok)
{
    return QInputDialog::getText(this, title, label, QLineEdit::Normal, text, ok);
}

void FrmFileResult::slotPopupNodeRename()
{
    if (refuseNodeEdit())
        return;
    Data* ds = data();
    Node* node = currentCellNode();
    if (!node || !ds->containsNodeLocked(node, 0))
        return;
    const QString path = copyNode(node)->path;
    if (!QFileInfo::exists(path)) {
        requestNodeDelete(node); // the file has gone: so does its node, without a command
        return;
    }

    // asked without the frame lock: the dialog's event loop delivers the rows of a search
    const QString folder = AuxFile::parentPath(path);
    QString name = AuxFile::fileName(path);
    QString title = trc("Rename");
    QString label = trc("NewName=");
    QString newPath;
    for (;;) {
        bool ok = false;
        const QString answer = askNewName(title, label, name, &ok);
        if (!ok)
            return;
        name = answer.trimmed();
        // the name the disk holds is no new name to check: nothing to do
        if (name == AuxFile::fileName(path))
            return;
        label = trc("NewName=");
        const QString refusal = refusedFileName(name);
        if (!refusal.isEmpty()) {
            title = trc("Rename(invalid name)");
            label = refusal + QLatin1Char('\n') + label;
            continue;
        }
        newPath = folder + QLatin1Char('/') + name;
        if (newPath == path)
            return;
        if (!AuxFile::isTaken(newPath))
            break;
        title = trc("Rename(overlap)");
    }
    slotRenameNode(node, newPath);
}

void FrmFileResult::slotRenameNode(void* node_, QString fpath)
{
    Node* node = static_cast<Node*>(node_);
    Data* ds = data();
    if (!node || !ds->containsNodeLocked(node, 0))
        return;
    CmdMng::pushNodeRename(ds->modeNumber(), copyNode(node)->path, fpath, ds->imode);
}

// ---- the frame side of the commands ----

bool FrmFileResult::redoNodeDelete(const QString& path, QString& dustPath, KeptEdges& edges, int side)
{
    if (refuseNodeEdit())
        return false;
    QMutexLocker lock(&mutex);
    Data* ds = data();
    Node* node = ds->findNode(path, 1);
    if (!node && side != 1)
        node = ds->findNode(path, 2);
    if (!node) {
        AuxLog::warning(QStringLiteral("redoNodeDelete: no node has the path %1, nothing deleted").arg(path));
        return false;
    }
    // the undo files these again: the partners' side of each pair and the levels the user
    // gave (taken before the move, which takes the node out of the data set)
    KeptEdges kept = ds->keptEdgesOf(node);
    // the file goes first: when it cannot, the node stays with its rows
    if (!moveNodeFileToDust(node, dustPath)) {
        lock.unlock();
        tellEditFailed(trc("Delete failed: %1 could not be moved into the dust box").arg(path),
                       IniMng::getDustPath(path));
        return false;
    }
    edges = std::move(kept);
    removeNodeRows(node);
    delete node;
    if (side == 2)
        getDlgQuery()->removeMissingFiles();
    updateAlwaysDataInfo();
    return true;
}

bool FrmFileResult::undoNodeDelete(QString& path, const QString& dustPath, const KeptEdges& edges, int side)
{
    if (refuseNodeEdit())
        return false;
    if (dustPath.isEmpty() || !AuxFile::isTaken(dustPath)) {
        tellEditFailed(trc("Undo failed: %1 is no longer in the dust box").arg(path),
                       dustPath.isEmpty() ? QStringLiteral("no dust path") : dustPath);
        return false;
    }
    // the folder it came from may have gone meanwhile (removed as empty, by hand or by
    // another program): it is made again, or the file stays in the dust box
    if (!makeFoldersForUndo({path}))
        return false;
    QMutexLocker lock(&mutex);
    const int compType = IniMng::getInt(IniKey::COMP_TYPE);
    QString target = path;
    if (!AuxFile::moveUnique(dustPath, target)) {
        lock.unlock();
        tellEditFailed(trc("Undo failed: %1 could not be moved back from the dust box").arg(path),
                       dustPath + QStringLiteral(" -> ") + target);
        return false;
    }

    Data* ds = data();
    Node* node = ds->newNode();
    if (node) {
        node->path = target;
        ds->computeFeature(node);
    }
    // the undo has not been done: the file goes back into the dust box, and the user is told
    auto putBack = [&](const QString& text, const QString& cause) {
        delete node;
        const bool back = AuxFile::moveFile(target, dustPath);
        lock.unlock();
        tellEditFailed(text, back ? cause + QStringLiteral(", the file is back in the dust box")
                                  : cause + QStringLiteral(", and the file stays at ") + target);
        return false;
    };
    if (node && featureSize(node) == 0) // the file is back but does not read: it gives no node
        return putBack(trc("Undo failed: %1 could not be read and gives no node").arg(target),
                       QStringLiteral("no feature"));
    if (!node || !ds->addNode(node, side == 2 ? 2 : 1)) // the data set holds that path already
        return putBack(trc("Undo failed: %1 could not be added again").arg(target), QStringLiteral("the path is held"));
    tellNameTaken(path, target);
    path = target;

    // the edges it had come back as they were, partners' sides and levels included; a node
    // that had none is joined to its candidates, as a new one would be
    const QList<Node*> partners = edges.isEmpty() ? ds->candidateNodes(node, compType) : QList<Node*>();
    for (Edge* edge : ds->keptEdgesRestore(node, edges))
        addEdge_unlock(edge);
    for (Node* partner : partners) {
        Node* a = node;
        Node* b = partner;
        // the query node first in query mode, else any fixed order: the address order
        if (compType == 2 ? ds->containsNodeLocked(b, 2) : std::less<Node*>()(b, a))
            std::swap(a, b);
        if (Edge* edge = ds->newEdge(a, b, false))
            addEdge_unlock(edge);
    }
    if (side == 2) {
        DlgQuery* query = getDlgQuery();
        query->addQueryFile(path);
        query->removeMissingFiles();
    }
    updateAlwaysDataInfo();
    return true;
}

bool FrmFileResult::redoNodeRename(const QString& oldPath, QString& newPath)
{
    if (refuseNodeEdit())
        return false;
    QMutexLocker lock(&mutex);
    newPath = AuxFile::absolutePath(newPath);
    Data* ds = data();
    Node* node = ds->findNode(oldPath, 1);
    if (!node) {
        AuxLog::warning(QStringLiteral("redoNodeRename: no node has the path %1, nothing renamed").arg(oldPath));
        return false;
    }
    if (copyNode(node)->path == newPath)
        return true;
    // the viewer's pair, so that its row can be found again
    Node* ivA = nullptr;
    Node* ivB = nullptr;
    if (iIVRow >= 0 && iIVRow < ui.table->rowCount()) {
        ivA = mItemNode.value(ui.table->item(iIVRow, NameNA), nullptr);
        ivB = mItemNode.value(ui.table->item(iIVRow, NameNB), nullptr);
    }
    QString target = newPath;
    if (!renameNodeFile(node, target)) {
        lock.unlock();
        tellEditFailed(trc("Rename failed: %1 could not be renamed to %2").arg(oldPath, newPath), target);
        return false;
    }
    tellNameTaken(newPath, target);
    newPath = target;
    updateNodeRows({node});
    // a new name can change the pairs' keys (the Bin codes compare the names)
    syncRowsOfNodes({node});
    // after the rewrite, which may have sorted the rows again
    if (ivA && ivB)
        iIVRow = rowOfNodePair(ivA, ivB);
    return true;
}

bool FrmFileResult::undoNodeRename(QString& oldPath, const QString& newPath)
{
    // a rename into another folder goes back into a folder that may have gone meanwhile
    if (AuxFile::isTaken(newPath) && !makeFoldersForUndo({oldPath}))
        return false;
    return redoNodeRename(newPath, oldPath);
}

void FrmFileResult::renameNodePair(Node* a, Node* b, const QStringList& newPathList)
{
    if (newPathList.size() < 2 || refuseNodeEdit())
        return;
    QMutexLocker lock(&mutex);
    Data* ds = data();
    if (!a || !b || a == b || !ds->containsNodeLocked(a, 0) || !ds->containsNodeLocked(b, 0))
        return;
    Node* ivA = nullptr;
    Node* ivB = nullptr;
    if (iIVRow >= 0 && iIVRow < ui.table->rowCount()) {
        ivA = mItemNode.value(ui.table->item(iIVRow, NameNA), nullptr);
        ivB = mItemNode.value(ui.table->item(iIVRow, NameNB), nullptr);
    }
    const auto rename = [this](Node* node, const QString& wanted, bool told) {
        QString target = AuxFile::uniqueFilePath(wanted);
        if (!renameNodeFile(node, target))
            AuxLog::warning(QStringLiteral("renameNodePair: cannot rename to %1").arg(target));
        else if (told)
            tellNameTaken(wanted, target);
    };
    const QString& pathA = newPathList.at(0);
    const QString& pathB = newPathList.at(1);
    if (AuxFile::parentPath(pathA) == AuxFile::parentPath(pathB)) {
        // A steps aside first, so that B can take A's old name
        rename(a, pathA + QLatin1Char('_'), false);
        rename(b, pathB, true);
        rename(a, pathA, true);
    } else {
        rename(b, pathB, true);
        rename(a, pathA, true);
    }
    refreshNodeRows({a, b});
    syncRowsOfNodes({a, b});
    if (ivA && ivB)
        iIVRow = rowOfNodePair(ivA, ivB);
}
