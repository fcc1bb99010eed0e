// The node commands of the group frames (rename, delete, the explorer) and the query search.

#include "gui/frames/FrmGroupResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/GrpSim.h"
#include "data/NodeBinGroup.h"
#include "gui/undo/CmdMng.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVGroup.h"
#include "modes/LevelDefaults.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVGroup.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutexLocker>
#include <QSet>
#include <QTableWidget>

#include <iostream>
#include <memory>
#include <new>

// ---- prompts and pushes ----

QString FrmGroupResult::askText(const QString& title, const QString& label, const QString& text, bool* ok)
{
    return QInputDialog::getText(this, title, label, QLineEdit::Normal, text, ok);
}

bool FrmGroupResult::askConfirm(const QString& title, const QString& text)
{
    // Closing the box or pressing Escape counts as Cancel and so returns false, while Enter takes
    // the default button, Ok.
    return QMessageBox::warning(this, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

void FrmGroupResult::tell(const QString& title, const QString& text)
{
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

bool FrmGroupResult::pushDeleteCommand(const QString& path, int side)
{
    Data* ds = data();
    // The command is given the path and mode, not the Node pointer, so a caller must take the path
    // from the node before pushing.
    return CmdMng::pushDirDelete(ds->modeNumber(), path, ds->imode, side);
}

bool FrmGroupResult::pushRenameCommand(const QString& oldPath, const QString& newPath)
{
    Data* ds = data();
    return CmdMng::pushDirRename(ds->modeNumber(), oldPath, newPath, ds->imode);
}

QString FrmGroupResult::explorerPath(const Node& copy) const
{
    return copy.path;
}

// ---- rename ----

QString FrmGroupResult::renameTarget(const QString& oldPath, const QString& typed)
{
    // An empty result means the trimmed text is no plain name; slotPopupNodeRename pushes nothing
    // for it.
    const QString name = typed.trimmed();
    // a plain name only: the group stays in its parent folder
    if (!AuxFile::isPlainName(name))
        return {};
    QString target = AuxFile::parentPath(oldPath) + QLatin1Char('/') + name;
    // A zip group keeps its suffix even when the user leaves it out or types another: for
    // /p/old.zip, "new" gives /p/new.zip and "new.rar" gives /p/new.rar.zip.
    if (AuxFile::isSuffix(oldPath, QStringLiteral("zip")) && AuxFile::suffixLower(target) != QLatin1String("zip"))
        target += QLatin1Char('.') + AuxFile::suffixLower(oldPath);
    return target;
}

void FrmGroupResult::slotPopupNodeRename()
{
    if (refuseNodeEdit())
        return;
    Node* node = currentCellNode();
    if (!node || !data()->containsNodeLocked(node, 0))
        return;
    // The path is kept as a string, not read from the node again later: it serves both as the
    // command's old path and as the check that the group is still the same one after the box
    // closes.
    const QString oldPath = copyNode(node)->path;
    if (!AuxFile::isTaken(oldPath)) {
        requestNodeDelete(node); // the vanished group leaves the table and the data set
        return;
    }
    QString title = trc("Rename");
    QString label = trc("NewName=");
    // With no slash in the path lastIndexOf gives -1, so mid(0) takes the whole string as the
    // name.
    const QString oldName = oldPath.mid(oldPath.lastIndexOf(QLatin1Char('/')) + 1);
    QString text = oldName;
    // A refused or taken name asks again with the user's own text filled in. Cancel, an unchanged
    // name or a free target ends the loop.
    for (;;) {
        bool ok = false;
        const QString answer = askText(title, label, text, &ok);
        if (!ok)
            return;
        // the name the disk holds is no new name to check: nothing to do
        if (answer.trimmed() == oldName)
            return;
        // Reset on each round, because a refusal is put in front of the label below; without this,
        // refusals would pile up from one round to the next.
        label = trc("NewName=");
        const QString refusal = AuxFile::refusedNewName(answer.trimmed());
        if (!refusal.isEmpty()) {
            AuxLog::info(QStringLiteral("Rename refused: \"%1\" is no plain name").arg(answer));
            title = trc("Rename(invalid name)");
            label = refusal + QLatin1Char('\n') + label;
            text = answer.trimmed();
            continue;
        }
        const QString target = renameTarget(oldPath, answer);
        // The typed text can differ from the old name and still lead back to it: "old" typed for
        // old.zip becomes old.zip again. Without this test the group's own path would be reported
        // as taken.
        if (target == oldPath)
            return;
        if (!target.isEmpty() && !AuxFile::isTaken(target)) {
            // the data set may have changed while the box was open
            if (!refuseNodeEdit() && data()->containsNodeLocked(node, 0) && copyNode(node)->path == oldPath)
                pushRenameCommand(oldPath, target);
            return;
        }
        title = trc("Rename(overlap)");
        text = answer.trimmed();
    }
}

// ---- delete ----

void FrmGroupResult::slotPopupNodeDelete()
{
    if (refuseNodeEdit())
        return;
    QList<Node*> doomed;
    {
        // The lock covers the gathering of the nodes and is released at the end of this block,
        // before confirmDelete and deleteNodes run.
        QMutexLocker lock(&mutex);
        const int side = IniMng::getInt(IniKey::COMP_TYPE);
        Data* ds = data();
        // The result depends on the order of the selection. With A-B and B-C paired and A, B, C
        // selected in that order, A is doomed and spares B; B is skipped, so its own partners are
        // not spared, and C is doomed too. Starting from B, only B goes. For a side other than 1
        // or 2 nothing is spared.
        QSet<Node*> spared;
        for (Node* node : selectedNodes()) {
            if (spared.contains(node) || !ds->containsNodeLocked(node, 0))
                continue;
            // a partner of a node going to the dust box stays: one copy of the pair is kept
            if (side == 1 || side == 2) {
                for (Node* partner : ds->connectedNodes(node, side))
                    spared.insert(partner);
            }
            doomed.append(node);
        }
    }
    if (!confirmDelete(doomed))
        return;
    deleteNodes(doomed);
}

// The other files are named beside the pictures; files that are not pictures have no copies
// the rows know of.
QString FrmGroupResult::lastCopyText(int pictures, int others) const
{
    if (others == 0) {
        if (pictures == 1)
            return trc("1 picture would lose its last copy. Delete all the same?");
        return trc("%1 pictures would lose their last copy. Delete all the same?").arg(pictures);
    }
    if (pictures == 0) {
        if (others == 1)
            return trc("1 file that is not a picture would lose its last copy. Delete all the same?");
        return trc("%1 files that are not pictures would lose their last copy. Delete all the same?").arg(others);
    }
    // The mixed case is put together from two counted parts: 1 and 3 give "1 picture and 3 other
    // files that are not pictures would lose their last copy."
    const QString p = pictures == 1 ? trc("1 picture") : trc("%1 pictures").arg(pictures);
    const QString o = others == 1 ? trc("1 other file that is not a picture")
                                  : trc("%1 other files that are not pictures").arg(others);
    return trc("%1 and %2 would lose their last copy. Delete all the same?").arg(p, o);
}

void FrmGroupResult::deleteNode(Node* node)
{
    requestNodeDelete(node);
}

// ---- query search ----

void FrmGroupResult::slotSearchQuery(QStringList pathList)
{
    if (dataJobRefuses("query search"))
        return;
    const int side = IniMng::getInt(IniKey::COMP_TYPE);
    // Left before the old query's rows are touched, so a refused search keeps the table as it was.
    if (side != 1 && side != 2)
        return;
    Data* ds = data();
    {
        // This must come before slotDeleteQueryInfo, since the loop still lists the old nodes from
        // the data set to find their rows.
        QMutexLocker lock(&mutex);
        // the rows of the old query nodes go with them
        for (int i = 0; i < ds->nodeCount(2); ++i)
            removeNodeRows(ds->nodeAt(i, 2));
    }
    slotDeleteQueryInfo();
    QList<Edge*> made;
    int leftOut = 0;
    for (const QString& path : qAsConst(pathList)) {
        bool failed = false;
        // A null result alone is not a failure: a path that is listed already also gives null but
        // leaves failed unset. Of three paths, one without a feature and one listed already,
        // leftOut becomes 1.
        if (!addQueryNode(path, side, made, &failed) && failed)
            ++leftOut;
    }
    // Edges are added unsorted, path by path, so one sort after the loop is enough; it has to
    // precede slotReView, which shows the result.
    ds->sortEdgesLocked(side);
    slotReView();
    tellQueryLeftOut(leftOut);
}

Edge* FrmGroupResult::newQueryEdge(int eid, const QByteArray& key, quint8 level)
{
    return new Edge(eid, key, level);
}

Node* FrmGroupResult::readQueryNode(const QString& path)
{
    // If the file changes during the read, the node keeps the earlier stamp and the change can
    // still be noticed; a stamp taken afterwards could match content that was never read.
    const NodeStamp stamp = NodeStamp::ofFile(path); // before the image is read
    Node* q = newQueryNode(path);
    if (q)
        q->stamp = stamp;
    return q;
}

Node* FrmGroupResult::addQueryNode(const QString& path, int side, QList<Edge*>& made, bool* failed, bool withEdges)
{
    return fileQueryNode(readQueryNode(path), path, side, made, failed, withEdges);
}

// Takes over q, which may be null. The node is returned once the data set has accepted it; a
// duplicate is deleted here. With withEdges false the node is filed without being compared to
// anything.
Node* FrmGroupResult::fileQueryNode(Node* q, const QString& path, int side, QList<Edge*>& made, bool* failed,
                                    bool withEdges)
{
    Data* ds = data();
    if (!q) {
        AuxLog::info(QStringLiteral("query search: %1 gives no feature").arg(path));
        if (failed)
            *failed = true;
        return nullptr;
    }
    q->nid = ds->newNID();
    q->level = LevelDefaults::nodeLevelDef();
    // On false the node still belongs to this method, hence the delete below.
    if (!ds->addNode(q, side)) {
        AuxLog::info(QStringLiteral("query search: %1 is listed already").arg(path));
        delete q;
        return nullptr;
    }
    if (!withEdges)
        return q;
    // Narrowed to float to match the similarity it is compared with: 0.9 as a float lies slightly
    // below 0.9 as a double, so against a double limit a similarity of exactly 0.9f would be
    // rejected.
    const float limit = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    const QByteArray source = QByteArray("src\\") + metaObject()->className();
    for (Node* c : ds->candidateNodes(q, side)) {
        QByteArray key;
        if (!queryEdgeKey(q, c, limit, key))
            continue;
        Edge* e = nullptr;
        try {
            e = newQueryEdge(ds->newEID(), key, LevelDefaults::edgeLevelDef());
        } catch (const std::bad_alloc&) {
            // that edge is lost; the next candidate may still get one
            AuxLog::error(QStringLiteral("Failed new Edge()"));
            std::cerr << "ERR: BAD ALLOC " << source.constData() << " L:" << __LINE__ << std::endl;
            continue;
        }
        ds->addEdge(q, c, e, side);
        made.append(e);
    }
    return q;
}

namespace GroupQuery {

// The overload is picked by the type of the data object, which is otherwise unused here. The file
// becomes a group of one, with its own path as the group's path and one name beside one digest.
Node* node(DataBinGroup&, const QString& path)
{
    return new NodeBinGroup(0, path, {AuxFile::fileName(path)}, {AuxFile::md5(path)}, 0);
}

Node* node(DataAvgHashGroup& data, const QString& path)
{
    QList<FeatureAvgHash> features;
    GrpSim::avgHashFromFiles({path}, data.getImgFeature(), features, GrpSim::FULL);
    // The list is tested before first() is called, which needs at least one entry. Null tells
    // fileQueryNode that the file gave no feature.
    if (features.isEmpty() || features.first().isEmpty())
        return nullptr;
    return new NodeAvgHashGroup(0, path, {AuxFile::fileName(path)}, features, 0);
}

Node* node(DataOpenCVGroup& data, const QString& path)
{
    QList<FeatureOpenCV> features;
    GrpSim::openCVFromFiles({path}, data.getImgFeature(), features, GrpSim::FULL);
    if (features.isEmpty() || features.first().isEmpty())
        return nullptr;
    return new NodeOpenCVGroup(0, path, {AuxFile::fileName(path)}, features, 0);
}

bool edgeKey(DataBinGroup& data, Node* q, Node* c, float, QByteArray& key)
{
    // No rating takes part: the limit is ignored and each candidate passed in gets an edge, so the
    // choice rests on candidateNodes.
    key = data.matchTextLocked(q, c);
    return true;
}

namespace {
bool ratedKey(DataFeatureGroup& data, Node* q, Node* c, float limit, QByteArray& key)
{
    float r = 0.0f;
    key = data.simText3Locked(q, c, &r, nullptr, nullptr);
    // A similarity equal to the limit is kept: with 0.8, 0.8 passes and 0.79 does not. Written as
    // !(r < limit), the test also lets a NaN through. The key has been overwritten even when this
    // returns false, so callers must go by the result.
    return !key.isEmpty() && !(r < limit);
}
} // namespace

bool edgeKey(DataAvgHashGroup& data, Node* q, Node* c, float limit, QByteArray& key)
{
    return ratedKey(data, q, c, limit, key);
}

bool edgeKey(DataOpenCVGroup& data, Node* q, Node* c, float limit, QByteArray& key)
{
    return ratedKey(data, q, c, limit, key);
}

} // namespace GroupQuery
