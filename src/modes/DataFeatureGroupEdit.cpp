// The AvgHash and OpenCV group data sets' edits of groups and their files on disk (see
// DataFeatureGroup.h).

#include "core/AuxLog.h"
#include "modes/DataFeatureGroup.h"

#include <QSet>

#include <algorithm>
#include <functional>

// ---------------------------------------------------------------- steps

std::unique_ptr<Node> DataFeatureGroup::copyOfGroup(Node* node)
{
    // The caller's pointer may have left the data set since it was obtained, so membership on
    // either side is checked before the node is copied.
    if (!isModeNode(node) || !containsNodeLocked(node, SIDE_BOTH))
        return nullptr;
    // Edits work on this copy: the stored node stays as it is until storeEdited, so a failed disk
    // step leaves nothing to undo in memory.
    std::unique_ptr<Node> copy = copyOf(node);
    // a group whose contents are in a cache block holds no path to edit
    if (copy->path.isEmpty())
        return nullptr;
    return copy;
}

// Narrows copyOfGroup to groups whose files can be edited one by one. Names and features must pair
// by index, because the edits describe a new layout by old indexes. The two refusals made here are
// logged; a null from copyOfGroup passes through silently.
std::unique_ptr<Node> DataFeatureGroup::copyOfFolderGroup(Node* node)
{
    std::unique_ptr<Node> copy = copyOfGroup(node);
    if (!copy)
        return nullptr;
    const char* refused = nullptr;
    if (!isFolderCopy(copy.get()))
        refused = "a file edit of a zip group"; // its names are entries inside the archive
    else if (!featuresPairWithNames(copy.get()))
        refused = "a file edit of a group whose features do not pair with its names";
    if (refused) {
        AuxLog::warning(QStringLiteral("%1: %2 refused for %3")
                            .arg(QLatin1String(className()), QLatin1String(refused), copy->path));
        return nullptr;
    }
    return copy;
}

// Puts the edited copy into the stored node. False means the node left the data set after the copy
// was made; callers then skip updateNode but do not report a failure, since the disk has already
// changed.
bool DataFeatureGroup::storeEdited(Node* node, Node* copy)
{
    QMutexLocker ld(&mutex);
    if (!containsNode(node, SIDE_BOTH))
        return false;
    rekeyPathNoLock(node, copy->path);
    setNodeNoLock(node, copy);
    bModified = true;
    return true;
}

// Rates the pair in address order, so (a, b) and (b, a) make the same call and give the same key
// whichever node was edited. std::less orders unrelated pointers, which a plain < does not
// promise.
QByteArray DataFeatureGroup::rateForEdit(Node* a, Node* b, float& r)
{
    completeFeatures(a);
    completeFeatures(b);
    r = 0.0f;
    return std::less<Node*>()(a, b) ? groupSimilarity(a, b, &r, nullptr, nullptr)
                                    : groupSimilarity(b, a, &r, nullptr, nullptr);
}

// Brings the tree and the edges in line with the stored node: first its existing edges are rated
// again, then the tree proposes new partners. Call it after storeEdited and with mutexIndex held,
// as the edits below do.
void DataFeatureGroup::updateNode(Node* node)
{
    if (!isModeNode(node) || !containsNodeLocked(node, SIDE_BOTH))
        return;
    // Stays true for a node inserted just now, so that the search below runs for it.
    bool leavesChanged = true;
    if (treeHas(node))
        leavesChanged = treeUpdate(node);
    else
        treeInsert(node);
    QList<GroupEdit::EdgePartner> pairs;
    {
        QMutexLocker ld(&mutex);
        pairs = GroupEdit::edgePartners(*this, node);
    }
    QSet<Node*> linked;
    for (const GroupEdit::EdgePartner& p : pairs) {
        float r = 0.0f;
        const QByteArray key = rateForEdit(node, p.partner, r);
        QMutexLocker ld(&mutex);
        // The rating ran without the mutex, so the edge listed earlier may be gone by now and must
        // be looked up before it is touched.
        if (!(p.side == SIDE_SELF ? mNEs : mNEq).containsEdge(p.edge))
            continue;
        if (r > 0.0f) {
            p.edge->key = key;
            linked.insert(p.partner);
        } else {
            dropEdgeNoLock(p.edge, p.side);
        }
    }
    // Unchanged leaves give the search nothing new to start from, so rating the old edges is
    // enough.
    if (!leavesChanged)
        return;
    QList<Node*> near;
    treeSearch(node, near);
    // A group can be proposed more than once; sorting puts equal pointers side by side so that
    // unique drops the repeats and each candidate is rated once.
    std::sort(near.begin(), near.end(), std::less<Node*>());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    const quint8 level = quint8(IniMng::getInt(IniKey::EDGE_LEVEL_DEF));
    for (Node* c : qAsConst(near)) {
        // A linked partner has its renewed edge already, and a second one would double the pair.
        if (c == node || linked.contains(c) || !isModeNode(c))
            continue;
        float r = 0.0f;
        const QByteArray key = rateForEdit(node, c, r);
        if (!(r > 0.0f))
            continue;
        // SIDE_NON means the edge was not taken over, so it still has to be deleted here.
        auto* e = new Edge(newEID(), key, level);
        if (addEdgeOnPairSide(node, c, e) == SIDE_NON)
            delete e;
    }
}

// ---------------------------------------------------------------- groups

bool DataFeatureGroup::moveNodeToDust(Node* node, QString& dustPath)
{
    // Held across the disk step and the change of the data set, as in the other edits here, so
    // that they exclude one another.
    QMutexLocker li(&mutexIndex);
    const std::unique_ptr<Node> copy = copyOfGroup(node);
    if (!copy)
        return false;
    if (!GroupEdit::moveGroupToDust(copy->path, dustPath, className()))
        return false; // the folder or archive stays where it is, and so does its group
    // Also reached when nothing was left on disk to move; dustPath then keeps the caller's value.
    removeNodeNoLock(node);
    return true;
}

bool DataFeatureGroup::discardNode(Node* node)
{
    QString dustPath;
    return moveNodeToDust(node, dustPath);
}

bool DataFeatureGroup::renameNode(Node* node, QString& newPath)
{
    QMutexLocker li(&mutexIndex);
    const std::unique_ptr<Node> copy = copyOfGroup(node);
    if (!copy)
        return false;
    newPath = AuxFile::absolutePath(newPath);
    if (!GroupEdit::moveGroup(copy->path, AuxFile::isDir(copy->path), newPath, className()))
        return false;
    // The move may have settled on another free name, so the path is taken from newPath after the
    // move, not before.
    copy->path = newPath;
    if (storeEdited(node, copy.get()))
        updateNode(node);
    return true;
}

// ---------------------------------------------------------------- files of a group

bool DataFeatureGroup::moveFileToDust(Node* node, const QString& fname, QString& dustPath)
{
    // Comes before the copy, so that the copy holds the features to be carried over and can pass
    // the pairing check.
    completeFeatures(node);
    QMutexLocker li(&mutexIndex);
    const std::unique_ptr<Node> copy = copyOfFolderGroup(node);
    if (!copy)
        return false;
    const int i = copy->fileNames().indexOf(fname);
    if (i < 0 || !GroupEdit::moveMemberToDust(copy->path, fname, dustPath, className()))
        return false;
    relayout(copy.get(), GroupEdit::without(copy->fileNames(), {i}), nullptr);
    if (storeEdited(node, copy.get()))
        updateNode(node);
    return true;
}

bool DataFeatureGroup::restoreFileFromDust(Node* node, const QString& dustPath, QString& fname)
{
    completeFeatures(node);
    QMutexLocker li(&mutexIndex);
    const std::unique_ptr<Node> copy = copyOfFolderGroup(node);
    if (!copy || !GroupEdit::isImageMemberName(fname))
        return false;
    QString target = copy->path + QLatin1Char('/') + fname;
    if (!GroupEdit::moveMember(dustPath, target, className()))
        return false;
    // The wanted name may have been taken; the name the file really got goes to the layout and
    // back to the caller.
    fname = GroupEdit::memberNameOf(copy->path, target);
    relayout(copy.get(), GroupEdit::withFile(copy->fileNames(), fname), nullptr);
    if (storeEdited(node, copy.get()))
        updateNode(node);
    return true;
}

bool DataFeatureGroup::moveFiles(Node* from, Node* to, const QStringList& fromNames, QStringList& toNames)
{
    // Within one group, the two copies would be of the same node and the second store would
    // overwrite the first.
    if (from == to || fromNames.size() != toNames.size())
        return false;
    completeFeatures(from);
    completeFeatures(to);
    QMutexLocker li(&mutexIndex);
    const std::unique_ptr<Node> a = copyOfFolderGroup(from);
    const std::unique_ptr<Node> b = a ? copyOfFolderGroup(to) : nullptr;
    if (!b)
        return false;
    const QStringList namesA = a->fileNames();
    QList<int> gone;
    QStringList added;
    const bool all = GroupEdit::moveMembers(a->path, namesA, b->path, fromNames, toNames, gone, added, className());
    // Nothing moved, so neither layout changes; the result is still true when the lists were
    // empty.
    if (gone.isEmpty())
        return all;
    // the receiving group takes its features from the source before the source loses them
    relayout(b.get(), GroupEdit::merged(b->fileNames(), added, gone), a.get());
    relayout(a.get(), GroupEdit::without(namesA, gone), nullptr);
    if (storeEdited(from, a.get()))
        updateNode(from);
    if (storeEdited(to, b.get()))
        updateNode(to);
    // False can follow a partial move: the files that did move stay moved, and both groups already
    // show them.
    return all;
}

bool DataFeatureGroup::renameMembers(Node* node, const QStringList& from, QStringList& to)
{
    completeFeatures(node);
    QMutexLocker li(&mutexIndex);
    const std::unique_ptr<Node> copy = copyOfFolderGroup(node);
    if (!copy)
        return false;
    const QStringList names = copy->fileNames();
    QStringList where;
    const bool ok = GroupEdit::renameList(copy->path, names, from, to, false, where, className());
    if (where != from) {
        // what really moved, also when a failure could not be undone in full
        relayout(copy.get(), GroupEdit::renamed(names, from, where), nullptr);
        if (storeEdited(node, copy.get()))
            updateNode(node);
    }
    // After a failure the caller's list keeps the requested names.
    if (ok)
        to = where;
    return ok;
}

bool DataFeatureGroup::renameFile(Node* node, const QString& oldName, QString& newName)
{
    QStringList to{newName};
    if (!renameMembers(node, {oldName}, to))
        return false;
    newName = to.first();
    return true;
}

bool DataFeatureGroup::renameFileList(Node* node, const QStringList& oldNames, QStringList& newNames)
{
    return renameMembers(node, oldNames, newNames);
}
