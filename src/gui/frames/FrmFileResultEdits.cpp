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
#include "core/FileMoves.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/Node.h"
#include "data/NodeStamp.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSet>
#include <QShortcut>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    DeleteChecks checks(*this);
    const QList<Node*> nodes = selectedNodes();
    const int row = table->currentItem() ? table->currentRow() : -1;
    const int column = table->currentColumn();
    if (!confirmDelete(nodes))
        return;
    deleteNodes(nodes);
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
        QSet<Node*> spared;
        for (Node* node : selectedNodes()) {
            if (spared.contains(node))
                continue;
            // a neighbour of a node that goes is spared
            if ((side == 1 || side == 2) && ds->containsNodeLocked(node, 0)) {
                for (Node* other : ds->connectedNodes(node, side))
                    spared.insert(other);
            }
            victims.append(node);
        }
    }
    DeleteChecks checks(*this);
    if (!confirmDelete(victims))
        return;
    deleteNodes(victims);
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
    NodeDeleteList one(1);
    one[0].path = path;
    one[0].side = side;
    const bool ok = redoNodeDeleteList(one);
    if (!one.at(0).inDust)
        return false;
    dustPath = one.at(0).dustPath;
    edges = one.at(0).edges;
    return ok;
}

bool FrmFileResult::undoNodeDelete(QString& path, const QString& dustPath, const KeptEdges& edges, int side)
{
    NodeDeleteList one(1);
    one[0].path = path;
    one[0].dustPath = dustPath;
    one[0].edges = edges;
    one[0].side = side;
    one[0].inDust = true;
    const bool ok = undoNodeDeleteList(one);
    if (!one.at(0).inDust)
        path = one.at(0).path;
    return ok;
}

bool FrmFileResult::redoNodeDeleteList(NodeDeleteList& entries)
{
    if (refuseNodeEdit())
        return false;
    Data* ds = data();
    QVector<FileMoves::Move> moves;
    QVector<int> which; // the entry of each move
    {
        QMutexLocker lock(&mutex);
        // the dust box of a folder is asked once: the files of one folder share a file system
        QHash<QString, QString> dustFolders;
        for (int i = 0; i < entries.size(); ++i) {
            const NodeDelete& e = entries.at(i);
            if (e.inDust)
                continue;
            if (!ds->findNode(e.path, 1) && (e.side == 1 || !ds->findNode(e.path, 2))) {
                AuxLog::warning(QStringLiteral("redoNodeDelete: no node has the path %1, nothing deleted").arg(e.path));
                continue;
            }
            const QString folder = AuxFile::parentPath(e.path);
            auto it = dustFolders.find(folder);
            if (it == dustFolders.end())
                it = dustFolders.insert(folder, AuxFile::parentPath(IniMng::getDustPath(e.path)));
            FileMoves::Move m;
            m.src = e.path;
            m.target = it.value() + QLatin1Char('/') + AuxFile::fileName(e.path);
            moves.append(m);
            which.append(i);
        }
    }
    // nothing to move: done already, or no node for a file still to go
    if (moves.isEmpty())
        return std::all_of(entries.cbegin(), entries.cend(), [](const NodeDelete& e) { return e.inDust; });
    if (!beginFileJob("delete"))
        return false;
    // the stamp of each file in the dust box, taken right after its move
    std::vector<NodeStamp> dustStamps(size_t(moves.size()));
    FileMoves batch(moves,
                    [&dustStamps](int k, const QString& target) { dustStamps[size_t(k)] = NodeStamp::ofFile(target); });
    const bool stopped = runFileMoves(batch, trc("Moving the files into the dust box..."));
    endFileJob();

    QVector<int> moved;
    bool query = false;
    {
        QMutexLocker lock(&mutex);
        SortHold hold(*this);
        QList<Node*> gone;
        QVector<int> goneMove; // the move of each node in gone
        for (int k = 0; k < batch.moves.size(); ++k) {
            const FileMoves::Move& m = batch.moves.at(k);
            if (!m.done)
                continue;
            NodeDelete& e = entries[which.at(k)];
            Node* node = ds->findNode(e.path, 1);
            if (!node && e.side != 1)
                node = ds->findNode(e.path, 2);
            e.dustPath = m.target;
            e.inDust = true;
            e.left.reset();
            if (!node)
                continue;
            // the undo files these again: the partners' side of each pair and the levels the
            // user gave
            e.edges = ds->keptEdgesOf(node);
            query = query || e.side == 2;
            moved.append(which.at(k));
            gone.append(node);
            goneMove.append(k);
        }
        dropEdgesToEarlier(entries, moved);
        removeRowsOfNodes(gone);
        ds->removeNodes(gone);
        // out of the data set now: each node goes with its entry, for an undo that finds its
        // file as it left it (the rename changes the status time only)
        for (int g = 0; g < gone.size(); ++g) {
            const int k = goneMove.at(g);
            NodeDelete& e = entries[which.at(k)];
            std::shared_ptr<const Node> node(gone.at(g));
            const NodeStamp& was = node->stamp;
            const NodeStamp& now = dustStamps.at(size_t(k));
            // else the undo reads the file again
            if (was.isKnown() && now.isKnown() && now.size == was.size && now.mtime == was.mtime &&
                now.dev == was.dev && now.ino == was.ino && now.fold == was.fold && featureSize(node.get()) > 0)
                e.left = std::make_shared<const NodeDelete::Left>(NodeDelete::Left{std::move(node), now});
        }
        if (query)
            getDlgQuery()->removeMissingFiles();
    }
    updateAlwaysDataInfo();

    return tellDustMoves(batch, stopped);
}

bool FrmFileResult::undoNodeDeleteList(NodeDeleteList& entries)
{
    if (refuseNodeEdit())
        return false;
    bool ok = true;
    QStringList folders; // one path of each folder to hold a file again
    // the places in the dust box, looked at all at once; what stat does not find may still be
    // a link that leads nowhere
    QStringList dustPaths;
    dustPaths.reserve(entries.size());
    for (const NodeDelete& e : qAsConst(entries))
        dustPaths.append(e.inDust ? e.dustPath : QString());
    const QVector<Platform::FileStatus> inBox = Platform::fileStatuses(dustPaths);
    const auto taken = [&inBox, &dustPaths](int i) {
        return inBox.at(i).kind != Platform::EntryKind::Missing || AuxFile::isTaken(dustPaths.at(i));
    };
    const QVector<int> which = entriesBack(
        entries, folders,
        [this, &ok](const NodeDelete& e) {
            tellEditFailed(trc("Undo failed: %1 is no longer in the dust box").arg(e.path),
                           e.dustPath.isEmpty() ? QStringLiteral("no dust path") : e.dustPath);
            ok = false;
        },
        taken);
    if (which.isEmpty())
        return ok;
    // the folder a file came from may have gone meanwhile (removed as empty, by hand or by
    // another program): it is made again, or the files stay in the dust box
    if (!makeFoldersForUndo(folders))
        return false;

    Data* ds = data();
    // the new nodes get their features in the moving thread, right after their files are back
    std::vector<std::unique_ptr<Node>> made;
    made.reserve(size_t(which.size()));
    QVector<FileMoves::Move> moves;
    moves.reserve(which.size());
    for (int i : qAsConst(which)) {
        made.emplace_back(ds->newNode());
        FileMoves::Move m;
        m.src = entries.at(i).dustPath;
        m.target = entries.at(i).path;
        moves.append(m);
    }
    // the stamp of each file in the dust box just before it moves back: a file found as the
    // delete left it keeps the feature its node had
    std::vector<NodeStamp> before(size_t(moves.size()));
    const auto stampBefore = [&before, &entries, &which](int k) {
        const NodeDelete& e = entries.at(which.at(k));
        if (e.left)
            before[size_t(k)] = NodeStamp::ofFile(e.dustPath);
        return true;
    };
    const auto computeFeature = [&made, &before, &entries, &which, ds](int k, const QString& target) {
        Node* node = made[size_t(k)].get();
        if (!node)
            return;
        node->path = target;
        const NodeDelete& e = entries.at(which.at(k));
        const NodeStamp& was = before.at(size_t(k));
        if (e.left && was.isKnown() && was == e.left->dustStamp) {
            // the move back changes the status time only
            const NodeStamp now = NodeStamp::ofFile(target);
            if (now.size == was.size && now.mtime == was.mtime && now.dev == was.dev && now.ino == was.ino) {
                node->copyFeature(e.left->node.get());
                node->stamp = now;
                return;
            }
        }
        ds->computeFeature(node);
    };
    if (!beginFileJob("undo delete"))
        return false;
    FileMoves batch(moves, computeFeature);
    batch.setBeforeEach(stampBefore);
    const bool stopped = runFileMoves(batch, trc("Moving the files back from the dust box..."));
    endFileJob();

    const int compType = IniMng::getInt(IniKey::COMP_TYPE);
    QList<QPair<QString, QString>> failures; // text, cause: told once the lock is given up
    QStringList queryPaths;
    int back = 0;
    {
        QMutexLocker lock(&mutex);
        SortHold hold(*this);
        QList<Edge*> restored;
        for (int k = 0; k < batch.moves.size(); ++k) {
            const FileMoves::Move& m = batch.moves.at(k);
            NodeDelete& e = entries[which.at(k)];
            if (!m.done) {
                if (k < batch.progress()) {
                    failures.append({trc("Undo failed: %1 could not be moved back from the dust box").arg(e.path),
                                     e.dustPath + QStringLiteral(" -> ") + m.target});
                    ok = false;
                }
                continue;
            }
            std::unique_ptr<Node> node = std::move(made[size_t(k)]);
            // the undo of this file has not been done: it goes back into the dust box
            const auto putBack = [&](const QString& text, const QString& cause) {
                node.reset();
                const bool inDust = AuxFile::moveFile(m.target, e.dustPath);
                failures.append({text, inDust ? cause + QStringLiteral(", the file is back in the dust box")
                                              : cause + QStringLiteral(", and the file stays at ") + m.target});
                if (!inDust) {
                    e.inDust = false;
                    e.path = m.target;
                }
                ok = false;
            };
            if (node && featureSize(node.get()) == 0) { // the file is back but does not read: no node
                putBack(trc("Undo failed: %1 could not be read and gives no node").arg(m.target),
                        QStringLiteral("no feature"));
                continue;
            }
            if (!node || !ds->addNode(node.get(), e.side == 2 ? 2 : 1)) { // the path is held already
                putBack(trc("Undo failed: %1 could not be added again").arg(m.target),
                        QStringLiteral("the path is held"));
                continue;
            }
            Node* added = node.release();
            tellNameTaken(e.path, m.target);
            e.path = m.target;
            e.inDust = false;
            e.left.reset(); // the node has its feature again
            ++back;
            // the edges it had come back as they were, partners' sides and levels included; a
            // node that had none is joined to its candidates, as a new one would be
            const QList<Node*> partners = e.edges.isEmpty() ? ds->candidateNodes(added, compType) : QList<Node*>();
            restored += ds->keptEdgesRestore(added, e.edges);
            for (Node* partner : partners) {
                Node* a = added;
                Node* b = partner;
                // the query node first in query mode, else any fixed order: the address order
                if (compType == 2 ? ds->containsNodeLocked(b, 2) : std::less<Node*>()(b, a))
                    std::swap(a, b);
                if (Edge* edge = ds->newEdge(a, b, false))
                    restored.append(edge);
            }
            if (e.side == 2)
                queryPaths.append(e.path);
        }
        addEdges_unlock(restored);
    }
    if (!queryPaths.isEmpty()) {
        DlgQuery* query = getDlgQuery();
        for (const QString& path : qAsConst(queryPaths))
            query->addQueryFile(path);
        query->removeMissingFiles();
    }
    updateAlwaysDataInfo();
    for (const auto& failure : qAsConst(failures))
        tellEditFailed(failure.first, failure.second);
    const int want = batch.moves.size();
    tellBackMoves(back, want, stopped);
    return ok && back == want;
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
