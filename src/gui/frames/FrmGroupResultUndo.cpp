// The undo targets of the group frames: what the undo commands of the group modes call. Each
// target holds the frame lock from start to end and lets the data set do the change on disk
// and in its nodes; then the rows follow.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/FileMoves.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/fileview/DlgFileViewCore.h"
#include "gui/frames/FrmGroupResult.h"
#include "modes/GroupEdit.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QTableWidget>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* kWho = "FrmGroupResult";

// set by tests only, before the frame is used
std::function<void(const QString&)>& nodeReadHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// The parent folder of a "/"-separated path (every part but the last).
QString parentOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// A temporary name beside wanted, free on disk: "_" after a folder's name, before ".zip" in
// an archive's, so that the archive stays an archive between the steps.
QString temporaryPathFor(const QString& wanted)
{
    if (AuxFile::isSuffix(wanted, QStringLiteral("zip")))
        return AuxFile::uniquePath(wanted.left(wanted.size() - 4) + QStringLiteral("_") + wanted.right(4));
    return AuxFile::uniquePath(wanted + QStringLiteral("_"));
}

// The places dpath/back[i] that an undo moves files back to, for each file that still stands
// at its present place dpath/now[i] (the others do not move).
QStringList placesBack(const QString& dpath, const QStringList& back, const QString& nowDir, const QStringList& now)
{
    QStringList out;
    for (int i = 0; i < back.size() && i < now.size(); ++i) {
        if (AuxFile::isTaken(nowDir + QLatin1Char('/') + now.at(i)))
            out.append(dpath + QLatin1Char('/') + back.at(i));
    }
    return out;
}

} // namespace

bool FrmGroupResult::refuseUndoTarget(const QString& path, const char* target)
{
    if (!workerRunning())
        return false;
    AuxLog::warning(
        QStringLiteral("%1: refused while a worker works on the data set: %2").arg(QLatin1String(target), path));
    emit sig_StatusMessage(trc("busy: nodes can be changed once the search has ended"));
    return true;
}

Node* FrmGroupResult::undoTargetNode(const QString& path, const char* target, int side)
{
    if (refuseUndoTarget(path, target))
        return nullptr;
    Node* node = data()->findNode(path, side);
    if (!node)
        AuxLog::warning(QStringLiteral("%1: no group at %2").arg(QLatin1String(target), path));
    return node;
}

void FrmGroupResult::followEdit(QMutexLocker& lock, const QList<Node*>& edited, const FileViewPair& shown,
                                bool bMayEndPair)
{
    syncEditedRows_unlock(edited);
    findFileViewRow(shown);
    // files moved so that the two groups are no pair any more: the dialog goes
    const bool pairEnded = bMayEndPair && !data()->edgeBetween(edited.at(0), edited.at(1), 0);
    lock.unlock();
    if (pairEnded)
        hideFileView();
    else
        fileViewFollows();
}

void FrmGroupResult::syncEditedRows_unlock(const QList<Node*>& nodes)
{
    Data* ds = data();
    QList<Node*> held;
    for (Node* n : nodes) {
        if (n && !held.contains(n) && ds->containsNodeLocked(n, 0))
            held.append(n);
    }
    syncRowsOfNodes(held);
    // a pair that gained an edge gets its row
    const int side = IniMng::getInt(IniKey::COMP_TYPE);
    for (Edge* e : ds->edgesOfNodes(held, side)) {
        QList<Node*> pair;
        const int edgeSide = ds->sideOfEdge(e);
        if (edgeSide != 0)
            edgeNodesOf(e, pair, edgeSide);
        if (pair.size() == 2 && rowOfNodePair(pair.at(0), pair.at(1)) < 0)
            addEdge_unlock(e);
    }
    updateNodeRows(nodes);
    updateAlwaysDataInfo();
}

void FrmGroupResult::tellRestoreFailed(const QString& dustPath, const QString& target)
{
    AuxLog::warning(QStringLiteral("%1: cannot move %2 back to %3").arg(QLatin1String(kWho), dustPath, target));
    emit sig_StatusMessage(trc("cannot move back from the dust box: %1").arg(dustPath));
}

// ---- groups ----

bool FrmGroupResult::redoDirDelete(const QString& path, QString& dustPath, KeptEdges& edges, int side)
{
    QMutexLocker lock(&mutex);
    Data* ds = data();
    Node* node = undoTargetNode(path, "redoDirDelete", side == 1 ? 1 : 0);
    if (!node)
        return false;
    const int nodeSide = ds->sideOfNode(node);
    // the undo files these again: the partners' side of each pair and the levels the user
    // gave (taken before the move, which takes the node out of the data set)
    KeptEdges kept = ds->keptEdgesOf(node);
    // a move that fails keeps the group, its rows and its edges
    if (!groupMoveNodeToDust(node, dustPath)) {
        emit sig_StatusMessage(trc("cannot move into the dust box: %1").arg(path));
        return false;
    }
    edges = std::move(kept);
    removeNodeRows(node);
    // the file view must not hand the freed node back
    const bool shown = dlgFileView && dlgFileView->nodeList.contains(node);
    delete node;
    if (nodeSide == 2 && existsDlgQuery())
        getDlgQuery()->removeMissingFiles();
    updateAlwaysDataInfo();
    lock.unlock();
    if (shown)
        dlgFileView->clear();
    return true;
}

bool FrmGroupResult::undoDirDelete(QString& path, const QString& dustPath, const KeptEdges& edges, int side)
{
    if (refuseUndoTarget(path, "undoDirDelete"))
        return false;
    if (dustPath.isEmpty() || !QFileInfo::exists(dustPath)) {
        tellRestoreFailed(dustPath, path);
        return false;
    }
    // the folder the group lay in may have gone meanwhile: it is made again, or the group
    // stays in the dust box
    if (!makeFoldersForUndo({path}))
        return false;
    QString target = path;
    if (!GroupEdit::moveGroup(dustPath, AuxFile::isDir(dustPath), target, kWho)) {
        tellRestoreFailed(dustPath, path);
        return false;
    }
    return groupBack(path, target, dustPath, edges, side, readGroupNode(target, side));
}

void FrmGroupResult::setNodeReadHook(std::function<void(const QString& path)> hook)
{
    nodeReadHook() = std::move(hook);
}

Node* FrmGroupResult::readGroupNode(const QString& path, int side)
{
    if (nodeReadHook())
        nodeReadHook()(path);
    return side == 2 ? readQueryNode(path) : data()->readNodeFromPath(path);
}

bool FrmGroupResult::groupBack(QString& path, const QString& target, const QString& dustPath, const KeptEdges& edges,
                               int side, Node* read)
{
    std::unique_ptr<Node> readNode(read);
    const QString origPath = path;
    tellNameTaken(path, target);
    path = target;
    QMutexLocker lock(&mutex);
    Data* ds = data();
    if (side == 2) {
        // a query image comes back as a new query node (new id, default level) with the edges
        // it had, or with new edges to its candidates when it had none
        QList<Edge*> made;
        Node* q = fileQueryNode(readNode.release(), path, 2, made, nullptr, edges.isEmpty());
        if (!q) {
            AuxLog::warning(QStringLiteral("undoDirDelete: %1 is back, but gives no query node").arg(path));
            emit sig_StatusMessage(trc("cannot rebuild the query node of %1").arg(path));
            updateAlwaysDataInfo();
            return false;
        }
        made += ds->keptEdgesRestore(q, edges);
        ds->sortEdgesLocked(2);
        for (Edge* e : qAsConst(made))
            addEdge_unlock(e);
        if (existsDlgQuery()) {
            getDlgQuery()->addQueryFile(path);
            getDlgQuery()->removeMissingFiles();
        }
        updateAlwaysDataInfo();
        return true;
    }
    // the group comes back as a new node of the self side (new id, default level)
    Node* node = ds->fileReadNode(readNode.release());
    if (!node) {
        // no image in it (or none that reads): no group comes back, so the undo has not been
        // done, and the folder goes back into the dust box, where the command finds it again
        lock.unlock();
        QString back = dustPath;
        const bool inDust = GroupEdit::moveGroup(path, AuxFile::isDir(path), back, kWho);
        AuxLog::warning(QStringLiteral("%1: undoDirDelete: %2 holds no images and gives no group; %3")
                            .arg(QLatin1String(kWho), path,
                                 inDust
                                     ? QStringLiteral("it is back in the dust box at ") + back
                                     : QStringLiteral("it stays at %1 (the move back to %2 failed)").arg(path, back)));
        emit sig_StatusMessage(trc("Undo failed: %1 holds no images and gives no group").arg(path));
        if (inDust)
            path = origPath;
        return false;
    }
    if (!edges.isEmpty()) {
        // the edges it had come back as they were, partners' sides and levels included
        for (Edge* e : ds->keptEdgesRestore(node, edges))
            addEdge_unlock(e);
        updateAlwaysDataInfo();
        return true;
    }
    const int compType = IniMng::getInt(IniKey::COMP_TYPE);
    for (Node* other : ds->candidateNodes(node, compType)) {
        if (other == node || ds->edgeBetween(node, other, 0))
            continue;
        if (Edge* e = ds->newEdge(node, other, false))
            addEdge_unlock(e);
    }
    updateAlwaysDataInfo();
    return true;
}

namespace {

// The moves of a batch of groups: a folder or an archive moves whole, under the names its
// own single move would give.
void moveGroups(FileMoves& batch)
{
    batch.setMoveOne([](const QString& src, QString& target) {
        return GroupEdit::moveGroup(src, AuxFile::isDir(src), target, kWho);
    });
}

} // namespace

bool FrmGroupResult::redoNodeDeleteList(NodeDeleteList& entries)
{
    if (entries.isEmpty() || refuseUndoTarget(entries.first().path, "redoNodeDeleteList"))
        return entries.isEmpty();
    Data* ds = data();
    QVector<FileMoves::Move> moves;
    QVector<int> which; // the entry of each move
    {
        QMutexLocker lock(&mutex);
        for (int i = 0; i < entries.size(); ++i) {
            const NodeDelete& e = entries.at(i);
            if (e.inDust)
                continue;
            if (!ds->findNode(e.path, e.side == 1 ? 1 : 0)) {
                AuxLog::warning(QStringLiteral("redoNodeDeleteList: no group at %1, nothing deleted").arg(e.path));
                continue;
            }
            FileMoves::Move m;
            m.src = e.path;
            m.target = IniMng::getDustPath(e.path);
            moves.append(m);
            which.append(i);
        }
    }
    // nothing to move: done already, or no node for a group still to go
    if (moves.isEmpty())
        return std::all_of(entries.cbegin(), entries.cend(), [](const NodeDelete& e) { return e.inDust; });
    if (!beginFileJob("delete"))
        return false;
    FileMoves batch(moves);
    moveGroups(batch);
    const bool stopped = runFileMoves(batch, trc("Moving the groups into the dust box..."));
    endFileJob();

    bool shown = false;
    {
        QMutexLocker lock(&mutex);
        SortHold hold(*this);
        QVector<int> moved;
        QList<Node*> gone;
        bool query = false;
        for (int k = 0; k < batch.moves.size(); ++k) {
            const FileMoves::Move& m = batch.moves.at(k);
            if (!m.done)
                continue;
            NodeDelete& e = entries[which.at(k)];
            Node* node = ds->findNode(e.path, e.side == 1 ? 1 : 0);
            e.dustPath = m.target;
            e.inDust = true;
            if (!node)
                continue;
            // the undo files these again: the partners' side of each pair and the levels the
            // user gave
            e.edges = ds->keptEdgesOf(node);
            query = query || ds->sideOfNode(node) == 2;
            shown = shown || (dlgFileView && dlgFileView->nodeList.contains(node));
            moved.append(which.at(k));
            gone.append(node);
        }
        dropEdgesToEarlier(entries, moved);
        removeRowsOfNodes(gone);
        ds->removeNodes(gone);
        qDeleteAll(gone);
        if (query && existsDlgQuery())
            getDlgQuery()->removeMissingFiles();
        updateAlwaysDataInfo();
    }
    // the file view must not hand a freed node back
    if (shown)
        dlgFileView->clear();
    return tellDustMoves(batch, stopped);
}

bool FrmGroupResult::undoNodeDeleteList(NodeDeleteList& entries)
{
    if (entries.isEmpty() || refuseUndoTarget(entries.first().path, "undoNodeDeleteList"))
        return entries.isEmpty();
    bool ok = true;
    QStringList folders; // one path of each folder to hold a group again
    const QVector<int> which = entriesBack(entries, folders, [this, &ok](const NodeDelete& e) {
        tellRestoreFailed(e.dustPath, e.path);
        ok = false;
    });
    if (which.isEmpty())
        return ok;
    // the folder a group lay in may have gone meanwhile: it is made again, or the groups stay
    // in the dust box
    if (!makeFoldersForUndo(folders))
        return false;
    QVector<FileMoves::Move> moves;
    moves.reserve(which.size());
    for (int i : qAsConst(which)) {
        FileMoves::Move m;
        m.src = entries.at(i).dustPath;
        m.target = entries.at(i).path;
        moves.append(m);
    }
    // each group's node (and each query image's) is read in the moving thread, right after
    // its folder or file is back; the window only files the ready nodes
    std::vector<std::unique_ptr<Node>> made(size_t(which.size()));
    QVector<int> sides(which.size());
    for (int k = 0; k < which.size(); ++k)
        sides[k] = entries.at(which.at(k)).side;
    const auto readNode = [this, &made, &sides](int k, const QString& target) {
        made[size_t(k)].reset(readGroupNode(target, sides.at(k)));
    };
    if (!beginFileJob("undo delete"))
        return false;
    FileMoves batch(moves, readNode);
    moveGroups(batch);
    const bool stopped = runFileMoves(batch, trc("Moving the groups back from the dust box..."));
    endFileJob();

    // the table sorts once for all the rows that come back
    SortHold hold(*this);
    int back = 0;
    for (int k = 0; k < batch.moves.size(); ++k) {
        const FileMoves::Move& m = batch.moves.at(k);
        NodeDelete& e = entries[which.at(k)];
        if (!m.done) {
            if (k < batch.progress()) {
                tellRestoreFailed(e.dustPath, e.path);
                ok = false;
            }
            continue;
        }
        QString path = e.path;
        const bool isBack = groupBack(path, m.target, e.dustPath, e.edges, e.side, made[size_t(k)].release());
        // a group that gives no node goes back into the dust box; should that fail, it stays
        // at the place it got
        if (isBack || !AuxFile::isTaken(e.dustPath)) {
            e.path = path;
            e.inDust = false;
        }
        ok = ok && isBack;
        back += isBack ? 1 : 0;
    }
    tellBackMoves(back, batch.count(), stopped);
    // a Stop leaves the rest in the dust box: the step is not undone in full
    return ok && back == batch.count();
}

bool FrmGroupResult::redoDirRename(const QString& oldPath, QString& newPath)
{
    newPath = AuxFile::absolutePath(newPath);
    QMutexLocker lock(&mutex);
    Node* node = undoTargetNode(oldPath, "redoDirRename");
    if (!node)
        return false;
    if (oldPath == newPath)
        return true;
    const FileViewPair shown = fileViewPair();
    QString wanted = newPath;
    if (!groupRenameNode(node, wanted)) {
        emit sig_StatusMessage(trc("cannot rename %1").arg(oldPath));
        return false;
    }
    tellNameTaken(newPath, wanted);
    newPath = wanted;
    followEdit(lock, {node}, shown);
    return true;
}

bool FrmGroupResult::undoDirRename(QString& oldPath, const QString& newPath)
{
    // a rename into another folder goes back into a folder that may have gone meanwhile
    if (AuxFile::isTaken(newPath) && !makeFoldersForUndo({oldPath}))
        return false;
    return redoDirRename(newPath, oldPath);
}

bool FrmGroupResult::renameGroupStep(Node* node, QString& wanted)
{
    QString target = wanted;
    if (!groupRenameNode(node, target))
        return false;
    wanted = target;
    return true;
}

bool FrmGroupResult::redoDirSwap(const QString& pathA, const QString& pathB, QString& swappedA, QString& swappedB)
{
    QMutexLocker lock(&mutex);
    Node* a = undoTargetNode(pathA, "redoDirSwap");
    Node* b = a ? undoTargetNode(pathB, "redoDirSwap") : nullptr;
    if (!a || !b || a == b)
        return false;
    // two groups of one name in different folders (x/p and y/p, or x/p.zip and y/p): each
    // already bears the other's name, and renaming either onto itself would only give it "(1)"
    if (swappedA == pathA && swappedB == pathB) {
        AuxLog::info(
            QStringLiteral("redoDirSwap: %1 and %2 bear the same name, nothing to exchange").arg(pathA, pathB));
        return true;
    }
    const FileViewPair shown = fileViewPair();
    QString finalA = swappedA;
    QString finalB = swappedB;
    bool ok;
    if (parentOf(swappedA) == parentOf(swappedB)) {
        // A steps aside first, so that B's new name (A's old one) is free
        QString aside = temporaryPathFor(swappedA);
        ok = renameGroupStep(a, aside);
        if (ok && !renameGroupStep(b, finalB)) {
            QString back = pathA;
            renameGroupStep(a, back);
            ok = false;
        } else if (ok && !renameGroupStep(a, finalA)) {
            QString backB = pathB;
            QString backA = pathA;
            renameGroupStep(b, backB);
            renameGroupStep(a, backA);
            ok = false;
        }
    } else {
        ok = renameGroupStep(b, finalB);
        if (ok && !renameGroupStep(a, finalA)) {
            QString back = pathB;
            renameGroupStep(b, back);
            ok = false;
        }
    }
    if (!ok) {
        AuxLog::warning(QStringLiteral("redoDirSwap: %1 and %2 keep their names").arg(pathA, pathB));
        emit sig_StatusMessage(trc("cannot swap the names of %1 and %2").arg(pathA, pathB));
        followEdit(lock, {a, b}, shown);
        return false;
    }
    swappedA = finalA;
    swappedB = finalB;
    followEdit(lock, {a, b}, shown);
    return true;
}

bool FrmGroupResult::undoDirSwap(QString& pathA, QString& pathB, const QString& swappedA, const QString& swappedB)
{
    if (AuxFile::isTaken(swappedA) && AuxFile::isTaken(swappedB) && !makeFoldersForUndo({pathA, pathB}))
        return false;
    return redoDirSwap(swappedA, swappedB, pathA, pathB);
}

// ---- files of a group ----

bool FrmGroupResult::redoFileDelete(const QString& dpath, const QString& fname, QString& dustPath, int)
{
    QMutexLocker lock(&mutex);
    Node* node = undoTargetNode(dpath, "redoFileDelete");
    if (!node)
        return false;
    const FileViewPair shown = fileViewPair();
    QString dust;
    if (!groupMoveFileToDust(node, fname, dust)) {
        emit sig_StatusMessage(trc("cannot move into the dust box: %1").arg(dpath + QLatin1Char('/') + fname));
        return false;
    }
    dustPath = dust;
    followEdit(lock, {node}, shown);
    return true;
}

bool FrmGroupResult::undoFileDelete(const QString& dpath, QString& fname, const QString& dustPath, int)
{
    QMutexLocker lock(&mutex);
    Node* node = undoTargetNode(dpath, "undoFileDelete");
    if (!node)
        return false;
    const FileViewPair shown = fileViewPair();
    QString name = fname;
    if (dustPath.isEmpty() || !QFileInfo::exists(dustPath)) {
        tellRestoreFailed(dustPath, dpath + QLatin1Char('/') + fname);
        return false;
    }
    // the group's folder (or the sub-folder the file lay in) may have gone meanwhile
    if (!makeFoldersForUndo({dpath + QLatin1Char('/') + fname}))
        return false;
    if (!groupRestoreFile(node, dustPath, name)) {
        tellRestoreFailed(dustPath, dpath + QLatin1Char('/') + fname);
        return false;
    }
    tellNameTaken(dpath + QLatin1Char('/') + fname, dpath + QLatin1Char('/') + name);
    fname = name;
    followEdit(lock, {node}, shown);
    return true;
}

bool FrmGroupResult::redoFileListRename(const QString& dpath, const QStringList& oldNames, QStringList& newNames)
{
    QMutexLocker lock(&mutex);
    Node* node = undoTargetNode(dpath, "redoFileListRename");
    if (!node)
        return false;
    const FileViewPair shown = fileViewPair();
    QStringList names = newNames;
    const bool ok = groupRenameFileList(node, oldNames, names);
    if (ok)
        newNames = names;
    else
        emit sig_StatusMessage(trc("cannot rename the files of %1").arg(dpath));
    followEdit(lock, {node}, shown);
    return ok;
}

bool FrmGroupResult::undoFileListRename(const QString& dpath, QStringList& oldNames, const QStringList& newNames)
{
    // a file may come back into a sub-folder that has gone meanwhile
    if (!makeFoldersForUndo(placesBack(dpath, oldNames, dpath, newNames)))
        return false;
    return redoFileListRename(dpath, newNames, oldNames);
}

int FrmGroupResult::moveFilesStep(Node* a, const QString& aPath, Node* b, const QString& bPath, QStringList& names,
                                  QStringList& toNames)
{
    const auto in = [](const QString& dir, const QString& name) { return dir + QLatin1Char('/') + name; };
    QVector<bool> stood(names.size());
    for (int i = 0; i < names.size(); ++i)
        stood[i] = AuxFile::isTaken(in(aPath, names.at(i)));
    QStringList to = toNames.size() == names.size() ? toNames : names;
    groupMoveFiles(a, b, names, to);
    // a file moved when it has left its place and stands under its new name; a name given
    // twice moves once
    QStringList movedFrom, movedTo, stayed;
    for (int i = 0; i < names.size(); ++i) {
        const QString& n = names.at(i);
        if (names.indexOf(n) == i && stood.at(i) && !AuxFile::isTaken(in(aPath, n)) &&
            AuxFile::isTaken(in(bPath, to.at(i)))) {
            movedFrom.append(n);
            movedTo.append(to.at(i));
        } else {
            stayed.append(n);
        }
    }
    if (movedFrom.isEmpty()) {
        AuxLog::warning(QStringLiteral("%1: no file moved from %2 to %3").arg(QLatin1String(kWho), aPath, bPath));
        emit sig_StatusMessage(trc("cannot move the files of %1").arg(aPath));
        return 0;
    }
    // a name taken in b: the file took the next free "(n)" name there (said first, so that
    // a failure below stays in view)
    for (int i = 0; i < movedFrom.size(); ++i)
        tellNameTaken(in(bPath, movedFrom.at(i)), in(bPath, movedTo.at(i)));
    if (!stayed.isEmpty()) {
        const QString list = stayed.join(QStringLiteral(", "));
        AuxLog::warning(QStringLiteral("%1: of the files moved from %2 to %3 these stayed: %4")
                            .arg(QLatin1String(kWho), aPath, bPath, list));
        emit sig_StatusMessage(trc("cannot move some files of %1: %2").arg(aPath, list));
    }
    names = movedFrom;
    toNames = movedTo;
    return int(movedFrom.size());
}

bool FrmGroupResult::redoFileMoveBetweenDir(const QString& fromPath, const QString& toPath, QStringList& names,
                                            QStringList& movedNames)
{
    QMutexLocker lock(&mutex);
    Node* a = undoTargetNode(fromPath, "redoFileMoveBetweenDir");
    Node* b = a ? undoTargetNode(toPath, "redoFileMoveBetweenDir") : nullptr;
    if (!a || !b || a == b)
        return false;
    const FileViewPair shown = fileViewPair();
    // the command keeps only the files that moved, with the names they got
    const bool ok = moveFilesStep(a, fromPath, b, toPath, names, movedNames) > 0;
    followEdit(lock, {a, b}, shown, true);
    return ok;
}

bool FrmGroupResult::undoFileMoveBetweenDir(const QString& fromPath, const QString& toPath, QStringList& names,
                                            QStringList& movedNames)
{
    QMutexLocker lock(&mutex);
    Node* a = undoTargetNode(fromPath, "undoFileMoveBetweenDir");
    Node* b = a ? undoTargetNode(toPath, "undoFileMoveBetweenDir") : nullptr;
    if (!a || !b || a == b)
        return false;
    // the source folder (or a sub-folder of it) may have gone meanwhile, emptied by the move
    if (!makeFoldersForUndo(placesBack(fromPath, names, toPath, movedNames)))
        return false;
    const FileViewPair shown = fileViewPair();
    const int wanted = int(movedNames.size());
    // only what came back is moved out again by a redo
    const int back = moveFilesStep(b, toPath, a, fromPath, movedNames, names);
    followEdit(lock, {a, b}, shown, true);
    return back > 0 && back == wanted;
}

bool FrmGroupResult::redoFileRename(const QString& dpath, const QString& oldName, QString& newName)
{
    QMutexLocker lock(&mutex);
    Node* node = undoTargetNode(dpath, "redoFileRename");
    if (!node)
        return false;
    const FileViewPair shown = fileViewPair();
    QString name = newName;
    if (!groupRenameFile(node, oldName, name)) {
        emit sig_StatusMessage(trc("cannot rename %1").arg(dpath + QLatin1Char('/') + oldName));
        return false;
    }
    tellNameTaken(dpath + QLatin1Char('/') + newName, dpath + QLatin1Char('/') + name);
    newName = name;
    followEdit(lock, {node}, shown);
    return true;
}

bool FrmGroupResult::undoFileRename(const QString& dpath, QString& oldName, const QString& newName)
{
    if (!makeFoldersForUndo(placesBack(dpath, {oldName}, dpath, {newName})))
        return false;
    return redoFileRename(dpath, newName, oldName);
}
