// The Bin group data set's edits of groups and their files on disk (see DataBinGroup.h).

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/GroupSource.h"
#include "modes/DataBinGroup.h"
#include "modes/GroupEdit.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

constexpr const char* WHO = "DataBinGroup";

// Null for a null node and for a node of another type, so the callers below use it as a type test.
NodeBinGroup* asGroup(Node* node)
{
    return dynamic_cast<NodeBinGroup*>(node);
}

void refuse(const QString& what, const QString& path)
{
    AuxLog::warning(QStringLiteral("%1: %2 refused for %3").arg(QLatin1String(WHO), what, path));
}

// A digest for a payload position that nothing fills (never used: every pick has a source).
QByteArray noDigest(const QString&)
{
    return QByteArray();
}

} // namespace

// ---------------------------------------------------------------- steps

bool DataBinGroup::copyOfGroup(Node* node, NodeBinGroup& copy)
{
    // The membership test and the copy share one hold of Data's lock, so the copy is one
    // consistent state of a group that is really stored. The edits then work on this copy and
    // leave the stored node alone until storeEdited.
    if (!asGroup(node))
        return false;
    QMutexLocker ld(&mutex);
    if (!containsNode(node, SIDE_BOTH))
        return false;
    node->copyDataTo(&copy);
    // a group whose contents are in a cache block holds no path to edit
    return !copy.path.isEmpty();
}

bool DataBinGroup::copyOfFolderGroup(Node* node, NodeBinGroup& copy)
{
    if (!copyOfGroup(node, copy))
        return false;
    if (!copy.bDir) {
        // a zip group's names are entries inside the archive, not files of a folder
        refuse(QStringLiteral("a file edit of a zip group"), copy.path);
        return false;
    }
    // A group of 10 names with 3 sampled digests is completed here; the files are read while the
    // caller holds the mode lock.
    if (copy.md5.size() != copy.names.size())
        completeDigests(node, copy);
    // Completing can fall short, so the sizes are compared again. The imageNames test makes sure
    // that no name is a non-image: only then does md5[i] belong to names[i], which the layouts of
    // the edits rely on.
    if (copy.md5.size() != copy.names.size() || GroupSource::imageNames(copy.names).size() != copy.names.size()) {
        refuse(QStringLiteral("a file edit of a group whose digests do not pair with its names"), copy.path);
        return false;
    }
    return true;
}

bool DataBinGroup::storeEdited(Node* node, NodeBinGroup& copy)
{
    QMutexLocker ld(&mutex);
    if (!containsNode(node, SIDE_BOTH))
        return false;
    // The path maps are re-keyed while the stored node still carries its old path, and both steps
    // share one hold of the lock, so no other holder sees a map entry and a node that disagree.
    rekeyPathNoLock(node, copy.path);
    setNodeNoLock(node, &copy);
    bModified = true;
    return true;
}

// Runs after storeEdited, since it rates the stored group. Data's lock is taken only for short
// steps and released around matchText, which may read files; what was seen under an earlier hold
// is therefore tested again under the next one.
void DataBinGroup::updateNode(Node* node)
{
    NodeBinGroup copy;
    QList<GroupEdit::EdgePartner> pairs;
    {
        QMutexLocker ld(&mutex);
        if (!asGroup(node) || !containsNode(node, SIDE_BOTH))
            return;
        node->copyDataTo(&copy);
        pairs = GroupEdit::edgePartners(*this, node);
    }
    const bool keysChanged = syncDigestKeys(node, copy.md5, nullptr);
    QSet<Node*> linked;
    for (const GroupEdit::EdgePartner& p : pairs) {
        const QByteArray text = matchText(node, p.partner);
        QMutexLocker ld(&mutex);
        // The edge may have gone while the lock was free, so membership is tested before the edge
        // is touched.
        if (!(p.side == SIDE_SELF ? mNEs : mNEq).containsEdge(p.edge))
            continue;
        if (text.isEmpty()) {
            dropEdgeNoLock(p.edge, p.side);
        } else {
            p.edge->key = text;
            // Partners whose edge survives are remembered so that the search below does not match
            // them a second time.
            linked.insert(p.partner);
        }
    }
    // With the same digests filed as before, no group can newly share one. A plain rename ends
    // here, having changed edge texts only.
    if (!keysChanged)
        return;
    // the groups that share a digest with it now and have no edge to it yet
    QSet<Node*> found;
    for (const QByteArray& d : copy.md5) {
        // Equal keys lie next to each other in the map, so the walk covers the run of d and stops
        // at the next key. An empty digest ends it at once, because it never counts as shared.
        for (auto it = mFN.constFind(d); !d.isEmpty() && it != mFN.constEnd() && it.key() == d; ++it)
            found.insert(it.value());
    }
    QList<Node*> candidates;
    for (Node* c : qAsConst(found)) {
        if (c != node && !linked.contains(c))
            candidates.append(c);
    }
    // A QSet has no dependable order; sorting by address fixes the order in which edge ids are
    // handed out within this call.
    std::sort(candidates.begin(), candidates.end(), std::less<Node*>());
    const quint8 level = quint8(IniMng::getInt(IniKey::EDGE_LEVEL_DEF));
    for (Node* c : qAsConst(candidates)) {
        const QByteArray text = matchText(node, c);
        if (text.isEmpty())
            continue;
        QMutexLocker ld(&mutex);
        const int side = edgeSide(node, c);
        // Asked under the same hold that files the edge, so a pair cannot get a second one.
        if (side == SIDE_NON || edgeBetweenNoLock(node, c, side))
            continue;
        fileEdgeNoLock(node, c, new Edge(uniEID++, text, level), side);
    }
}

// ---------------------------------------------------------------- groups

bool DataBinGroup::moveNodeToDust(Node* node, QString& dpath)
{
    QMutexLocker lm(&mutexMode);
    NodeBinGroup copy;
    if (!copyOfGroup(node, copy))
        return false;
    // The disk comes first: the group leaves the data set only after the move has succeeded.
    if (!GroupEdit::moveGroupToDust(copy.path, dpath, WHO))
        return false; // the folder or archive stays where it is, and so does its group
    removeNodeNoLock(node);
    return true;
}

bool DataBinGroup::discardNode(Node* node)
{
    QString dpath;
    return moveNodeToDust(node, dpath);
}

bool DataBinGroup::renameNode(Node* node, QString& fpathNew)
{
    QMutexLocker lm(&mutexMode);
    NodeBinGroup copy;
    if (!copyOfGroup(node, copy))
        return false;
    fpathNew = AuxFile::absolutePath(fpathNew);
    if (!GroupEdit::moveGroup(copy.path, AuxFile::isDir(copy.path), fpathNew, WHO))
        return false;
    // moveGroup may have changed the name to a free one, so the group takes the path as it came
    // back.
    copy.path = fpathNew;
    if (!storeEdited(node, copy))
        return false;
    // the texts "1:1:1" and "1:1:0" follow the new name
    updateNode(node);
    return true;
}

// ---------------------------------------------------------------- files of a group

bool DataBinGroup::moveFileToDust(Node* node, const QString& fname, QString& dpath)
{
    QMutexLocker lm(&mutexMode);
    NodeBinGroup copy;
    if (!copyOfFolderGroup(node, copy))
        return false;
    const int i = copy.names.indexOf(fname);
    // The name is looked up first, so an unknown one never reaches the disk.
    if (i < 0 || !GroupEdit::moveMemberToDust(copy.path, fname, dpath, WHO))
        return false;
    // The layout keeps names and digests parallel: removing b from a, b, c with digests 0, 1, 2
    // leaves a, c with 0, 2.
    const GroupEdit::Layout l = GroupEdit::without(copy.names, {i});
    copy.md5 = GroupEdit::payloadOf(l, copy.md5, QList<QByteArray>(), noDigest);
    copy.names = l.names;
    // The file has moved by now, so the result stays true even when the group has left meanwhile.
    if (storeEdited(node, copy))
        updateNode(node);
    return true;
}

bool DataBinGroup::restoreFileFromDust(Node* node, const QString& dpath, QString& fname)
{
    QMutexLocker lm(&mutexMode);
    NodeBinGroup copy;
    if (!copyOfFolderGroup(node, copy))
        return false;
    if (!GroupEdit::isImageMemberName(fname)) {
        refuse(QStringLiteral("restoring a file as ") + fname, copy.path);
        return false;
    }
    QString target = copy.path + QLatin1Char('/') + fname;
    if (!GroupEdit::moveMember(dpath, target, WHO))
        return false;
    // The move may have picked another name because fname was taken; the group must list the one
    // now on disk.
    fname = GroupEdit::memberNameOf(copy.path, target);
    const QString dir = copy.path;
    const GroupEdit::Layout l = GroupEdit::withFile(copy.names, fname);
    // Only the restored file lacks a digest in the old list. It is read from its new place, so
    // this has to follow the move.
    copy.md5 = GroupEdit::payloadOf(l, copy.md5, QList<QByteArray>(), [&dir](const QString& name) {
        return AuxFile::md5(dir + QLatin1Char('/') + name);
    });
    copy.names = l.names;
    if (storeEdited(node, copy))
        updateNode(node);
    return true;
}

bool DataBinGroup::moveFiles(Node* a, Node* b, const QStringList& names, QStringList& toNames)
{
    if (a == b || names.size() != toNames.size())
        return false;
    QMutexLocker lm(&mutexMode);
    NodeBinGroup A, B;
    if (!copyOfFolderGroup(a, A) || !copyOfFolderGroup(b, B))
        return false;
    // Places in a's old name list of the files that really moved; added holds the names they got
    // in b.
    QList<int> gone;
    QStringList added;
    const bool all = GroupEdit::moveMembers(A.path, A.names, B.path, names, toNames, gone, added, WHO);
    if (gone.isEmpty())
        return all;
    const GroupEdit::Layout la = GroupEdit::without(A.names, gone);
    const GroupEdit::Layout lb = GroupEdit::merged(B.names, added, gone);
    // B must be built before A.md5 is cut, because gone counts in a's old list. If x leaves x, y
    // with digests D, E, gone is 0 and b receives D; after the cut, place 0 would give E.
    B.md5 = GroupEdit::payloadOf(lb, B.md5, A.md5, noDigest);
    B.names = lb.names;
    A.md5 = GroupEdit::payloadOf(la, A.md5, QList<QByteArray>(), noDigest);
    A.names = la.names;
    if (storeEdited(a, A))
        updateNode(a);
    // b follows second, so its update rates the pair a and b with both digest lists final.
    if (storeEdited(b, B))
        updateNode(b);
    return all;
}

bool DataBinGroup::renameMembers(Node* node, const QStringList& from, QStringList& to, bool uniqueTargets)
{
    QMutexLocker lm(&mutexMode);
    NodeBinGroup copy;
    if (!copyOfFolderGroup(node, copy))
        return false;
    // Receives, parallel to from, the name each file really has afterwards.
    QStringList where;
    const bool ok = GroupEdit::renameList(copy.path, copy.names, from, to, uniqueTargets, where, WHO);
    if (where != from) {
        // what really moved, also when a failure could not be undone in full
        const GroupEdit::Layout l = GroupEdit::renamed(copy.names, from, where);
        // Digests follow their files: after swapping a.jpg and b.jpg, each name goes with the
        // digest the other one had.
        copy.md5 = GroupEdit::payloadOf(l, copy.md5, QList<QByteArray>(), noDigest);
        copy.names = l.names;
        if (storeEdited(node, copy))
            updateNode(node);
    }
    // On failure the caller's list keeps the names it asked for, although the group may have
    // followed a partial rename.
    if (ok)
        to = where;
    return ok;
}

bool DataBinGroup::renameFile(Node* node, const QString& oldName, QString& newName)
{
    QStringList to{newName};
    // With uniqueTargets false a taken name is an error, not a reason to pick a free one.
    if (!renameMembers(node, {oldName}, to, false))
        return false;
    newName = to.first();
    return true;
}

bool DataBinGroup::renameFileList(Node* node, const QStringList& oldNames, QStringList& newNames)
{
    return renameMembers(node, oldNames, newNames, true);
}
