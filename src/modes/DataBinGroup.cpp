/*
 * Keeps a data set of image groups, where a node stands for a folder, a zip or a single query
 * image, and links groups that share image digests. A new group may hold digests for a sample of
 * its images only; they are filed in mFN (digest to groups, with mNF as the way back), and
 * findNeighbours looks candidates up there. Comparing two groups first completes both lists from
 * disk, then turns the counts of shared and separate digests into the edge text, which
 * computeRanges later splits into classes. The index belongs to mutexMode, while nodes, edges and
 * path maps belong to mutex; where this code takes both, mutexMode comes first.
 */
#include "modes/DataBinGroup.h"

#include "core/AuxFile.h"
#include "core/AuxZip.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/GroupSource.h"
#include "data/GrpSim.h"
#include "modes/GroupEdit.h"
#include "modes/LevelDefaults.h"

#include <QFileInfo>
#include <QMap>
#include <QMutexLocker>
#include <QPair>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>

using LevelDefaults::edgeLevelDef;
using LevelDefaults::nodeLevelDef;

namespace {

// The texts that begin the edges of the classes 1 to 5.
const QByteArray CLASS_TEXT[DataBinGroup::CLASS_COUNT] = {
    QByteArrayLiteral("1:1:1"), QByteArrayLiteral("1:1:0"), QByteArrayLiteral("1:0"),
    QByteArrayLiteral("0:1"),   QByteArrayLiteral("0:0"),
};

// Null for a null node and for a node of another type, so one test of the result covers both.
NodeBinGroup* asGroup(Node* node)
{
    return dynamic_cast<NodeBinGroup*>(node);
}

QSet<QByteArray> toSet(const QList<QByteArray>& list)
{
    return QSet<QByteArray>(list.begin(), list.end());
}

// The digests of a list that the index can use: an empty digest (an unreadable image) is
// equal to nothing, so it is never filed.
QSet<QByteArray> usableDigests(const QList<QByteArray>& md5)
{
    QSet<QByteArray> out;
    for (const QByteArray& d : md5) {
        if (!d.isEmpty())
            out.insert(d);
    }
    return out;
}

// The counts of the match rule over two complete groups.
struct MatchCounts
{
    int shared = 0; // distinct digests in both
    int onlyA = 0;  // digests of a alone (every empty digest of a among them)
    int onlyB = 0;
    int namesA = 0; // distinct image names of a alone
    int namesB = 0;
};

MatchCounts countMatch(const NodeBinGroup& A, const NodeBinGroup& B)
{
    // Example: a with digests x, y and one empty, b with x and z, gives shared 1, onlyA 2 (y and
    // the empty one) and onlyB 1.
    MatchCounts c;
    QMap<QByteArray, int> digests;
    QMap<QString, int> names;
    // Each group sets its own bit, 1 for a and 2 for b, so a value of 3 marks what both hold. A
    // digest repeated within one group sets the same bit again and counts once, but empty digests
    // count one by one, since two unreadable images can't be taken for equal.
    auto enter = [&](const NodeBinGroup& g, int flag, int& emptyCount) {
        const QStringList images = GroupSource::imageNames(g.names);
        for (int k = 0; k < g.md5.size(); ++k) {
            if (g.md5.at(k).isEmpty())
                ++emptyCount;
            else
                digests[g.md5.at(k)] |= flag;
            // Names and digests are paired by position, so this counts the names of all images
            // only when the digest list is complete.
            if (k < images.size())
                names[images.at(k)] |= flag;
        }
    };
    enter(A, 1, c.onlyA);
    enter(B, 2, c.onlyB);
    for (int f : qAsConst(digests))
        (f == 3 ? c.shared : f == 1 ? c.onlyA : c.onlyB) += 1;
    for (int f : qAsConst(names)) {
        if (f == 1)
            ++c.namesA;
        else if (f == 2)
            ++c.namesB;
    }
    return c;
}

QByteArray textOf(const MatchCounts& c, const NodeBinGroup& A, const NodeBinGroup& B)
{
    // From here on both lists hold at least one digest, which also keeps the division by the
    // smaller size below away from zero.
    if (c.shared == 0)
        return QByteArray();
    // The order of the tests sets the class: both groups have digests of their own (0:0), one
    // group lies within the other (0:1), equal digests under different image names (1:0). Only
    // full agreement goes on to compare the last path parts, and that text carries no percentage.
    QByteArray code;
    if (c.onlyA > 0 && c.onlyB > 0)
        code = "0:0";
    else if (c.onlyA > 0 || c.onlyB > 0)
        code = "0:1";
    else if (c.namesA > 0 || c.namesB > 0)
        code = "1:0";
    else
        return A.path.section(QLatin1Char('/'), -1) == B.path.section(QLatin1Char('/'), -1) ? "1:1:1" : "1:1:0";
    // Integer division rounds down: 2 shared digests between lists of 3 and 5 give 200 / 3 = 66,
    // so the text ends in "..66". Repeated digests count in the list size but not in shared, so
    // they lower the figure.
    const int smaller = std::min(A.md5.size(), B.md5.size());
    return code + ".." + QByteArray::number(c.shared * 100 / smaller);
}

} // namespace

int DataBinGroup::grpSimType() const
{
    // The list holds one sampling type per mode, with imode as the position; a mode outside the
    // list gets the default type.
    const QList<int> list = IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST);
    if (imode >= 0 && imode < list.size())
        return list.at(imode);
    return IniMng::getInt(IniKey::GRP_SIM_TYPE_DEF);
}

QList<QByteArray> DataBinGroup::selectDigests(const QList<QByteArray>& md5, int type, bool otherAll)
{
    const int n = md5.size();
    if (n == 0)
        return {};
    switch (type) {
    case GrpSim::FIRST:
        return {md5.first()};
    case GrpSim::BOUND2: {
        // the first two, then from the last one taken (or n - 2) to the end
        QList<QByteArray> out = md5.mid(0, 2);
        // Worked through: n = 1 gives entry 0 alone, n = 2 gives 0, 1, 1, n = 3 gives 0, 1, 1, 2,
        // and n = 5 gives 0, 1, 3, 4. Callers must therefore expect a digest twice.
        const int from = std::max(n < 2 ? n : 1, n - 2);
        return out + md5.mid(from);
    }
    case GrpSim::FULL:
        return md5;
    default:
        // Any other type selects nothing, unless the caller asks for the whole list through
        // otherAll, as reindexNode does and indexAddedNodeNoLock does not.
        return otherAll ? md5 : QList<QByteArray>();
    }
}

// ---------------------------------------------------------------- digest index

bool DataBinGroup::syncDigestKeys(Node* node, const QList<QByteArray>& md5, QList<QByteArray>* removed)
{
    // Brings the index entries of one node in line with md5 by filing only the difference, so
    // digests that stay keep their place in the filing order. The caller holds the mode lock.
    // Digests taken out are appended to removed when it is given, and the result tells whether
    // anything changed.
    const QSet<QByteArray> wanted = usableDigests(md5);
    const QSet<QByteArray> filed = toSet(mNF.values(node));
    bool changed = false;
    for (const QByteArray& d : filed) {
        if (!wanted.contains(d)) {
            unfileFN(d, node);
            if (removed)
                removed->append(d);
            changed = true;
        }
    }
    for (const QByteArray& d : md5) {
        // filed is the state before this call; the extra look into mNF catches a digest that
        // occurs twice in md5 and was filed a moment ago by this same loop.
        if (!d.isEmpty() && !filed.contains(d) && !mNF.contains(node, d)) {
            fileFN(d, node);
            changed = true;
        }
    }
    return changed;
}

void DataBinGroup::insertFN(const QByteArray& digest, Node* node)
{
    QMutexLocker lm(&mutexMode);
    // The multi-map would accept the same pair again, and the group would then be met twice under
    // one digest.
    if (!digest.isEmpty() && !mFN.contains(digest, node))
        fileFN(digest, node);
}

bool DataBinGroup::containsFN(const QByteArray& digest, Node* node)
{
    QMutexLocker lm(&mutexMode);
    return mFN.contains(digest, node);
}

void DataBinGroup::removeFN(const QByteArray& digest, Node* node)
{
    QMutexLocker lm(&mutexMode);
    unfileFN(digest, node);
}

QList<Node*> DataBinGroup::nodesOfKey(const QByteArray& key)
{
    QMutexLocker lm(&mutexMode);
    // values() gives the most recently filed first; a group filed twice stays at its last place
    const QList<Node*> all = mFN.values(key);
    QList<Node*> out;
    QSet<Node*> seen;
    // Walking from the oldest entry and prepending keeps the newest-first order while the oldest
    // filing of a group decides its place: values A, B, A become B, A.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!seen.contains(*it)) {
            seen.insert(*it);
            out.prepend(*it);
        }
    }
    return out;
}

// ---------------------------------------------------------------- nodes

NodeBinGroup* DataBinGroup::findNode(const QString& path, int side)
{
    return asGroup(DataBinBase::findNode(path, side));
}

bool DataBinGroup::isModeNode(Node* node) const
{
    return asGroup(node) != nullptr;
}

void DataBinGroup::indexAddedNodeNoLock(Node* node)
{
    // the sampled digests, as the sampling type selects them again (BOUND2 files the second
    // of two or three twice)
    for (const QByteArray& d : selectDigests(asGroup(node)->md5, grpSimType(), false)) {
        if (!d.isEmpty())
            fileFN(d, node);
    }
}

void DataBinGroup::reindexNode(Node* node)
{
    NodeBinGroup* g = asGroup(node);
    if (!g)
        return;
    const int type = grpSimType();
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    // Tested in the same hold as the filing, so that a group that has left the data set does not
    // get back into the index.
    if (!containsNode(node, SIDE_BOTH))
        return;
    syncDigestKeys(node, selectDigests(g->md5, type, true), nullptr);
}

NodeBinGroup* DataBinGroup::newNode()
{
    auto* n = new NodeBinGroup(newNID(), QString(), QStringList(), QList<QByteArray>(), nodeLevelDef());
    n->bDirty = true;
    return n;
}

NodeBinGroup* DataBinGroup::newNodeFromPath(const QString& path)
{
    // Reading and adding are separate steps: readNodeFromPath does the disk work without touching
    // the index, and a path that yields no digests passes through as null.
    return fileReadNode(readNodeFromPath(path));
}

NodeBinGroup* DataBinGroup::readNodeFromPath(const QString& path)
{
    const int type = grpSimType();
    QStringList names;
    QList<QByteArray> md5;
    NodeStamp stamp;
    if (AuxFile::isDir(path)) {
        const QStringList files = GroupSource::folderFiles(path);
        // The stamp is taken before the digests, so a file changed during the reading leaves an
        // older stamp behind and the change can still be noticed.
        stamp = NodeStamp::ofFiles(files);
        names = GroupSource::folderNames(path, files);
        // names lists the whole folder, while md5 holds just what the sampling type picks. This
        // difference in length is how completeDigests later recognises a sample.
        GrpSim::md5FromFiles(files, md5, type);
    } else if (AuxFile::isSuffix(path, QStringLiteral("zip")) && QFileInfo(path).isFile()) {
        stamp = NodeStamp::ofFile(path);
        const QList<ZipEntryInfo> entries = GroupSource::zipEntries(path);
        names = GroupSource::entryNames(entries);
        md5 = GroupSource::zipSampleDigests(entries, type);
    }
    // Also the way out for a path that is neither a folder nor a zip file, since neither branch
    // has then filled the list.
    if (md5.isEmpty())
        return nullptr;
    auto* node = new NodeBinGroup(newNID(), path, names, md5, nodeLevelDef());
    node->stamp = stamp;
    return node;
}

NodeBinGroup* DataBinGroup::fileReadNode(Node* node)
{
    // The result can be another node than the one passed in, when the path is already held, so
    // callers must go on with the returned pointer.
    return node ? asGroup(offerNewNode(node)) : nullptr;
}

void DataBinGroup::indexLoadedNodes(const QMap<int, Node*>& loaded)
{
    int k = 0;
    for (auto it = loaded.constBegin(); it != loaded.constEnd(); ++it, ++k) {
        // The abort flag is looked at once every 16 groups. Groups after the stop stay out of both
        // the digest index and the path map.
        if (k % 16 == 0 && bAbort)
            break;
        NodeBinGroup copy;
        getNode(it.value(), &copy);
        // Takes no mode lock, so the caller must hold it or have the data set to itself. Using a
        // set files each digest once per group, even if several of its images are identical.
        for (const QByteArray& d : usableDigests(copy.md5))
            fileFN(d, it.value());
        QMutexLocker ld(&mutex);
        mPathNodes.insert(copy.path, it.value());
    }
}

// ---------------------------------------------------------------- candidates

void DataBinGroup::findNeighbours(Node* node, QList<Node*>& out, int compType)
{
    out.clear();
    if (!asGroup(node))
        return;
    const int neMax = IniMng::getInt(IniKey::NE_MAX);
    QMutexLocker lm(&mutexMode);
    NodeBinGroup copy;
    getNode(node, &copy);
    QSet<Node*> found;
    for (const QByteArray& d : usableDigests(copy.md5)) {
        for (auto it = mFN.constFind(d); it != mFN.constEnd() && it.key() == d; ++it)
            found.insert(it.value());
    }
    // The group is normally filed under its own digests and would otherwise be its own candidate.
    found.remove(node);
    out = found.values();
    // in filing order, so that the cut keeps the same candidates at every run
    std::sort(out.begin(), out.end(), nodeIdLess);
    // The cut comes before the side filter, so fewer than NE_MAX groups may come back even when
    // more would fit: with a limit of 10 and 14 found, the first 10 are kept and filterBySide then
    // removes from those.
    if (neMax > 0 && out.size() > neMax)
        out.erase(out.begin() + neMax, out.end());
    filterBySide(node, out, compType);
}

QList<Node*> DataBinGroup::candidateNodes(Node* node, int compType)
{
    QList<Node*> out;
    findNeighbours(node, out, compType);
    return out;
}

// ---------------------------------------------------------------- the match rule

void DataBinGroup::completeDigests(Node* node, NodeBinGroup& copy)
{
    // Works on a copy so that the files can be read without holding Data's lock. Equal counts of
    // digests and images mean the list is complete, and then the disk is not touched.
    getNode(node, &copy);
    const QStringList images = GroupSource::imageNames(copy.names);
    if (copy.md5.size() == images.size())
        return;
    QList<QByteArray> full;
    if (copy.bDir)
        GrpSim::md5FromDir(copy.path, images, full, GrpSim::FULL);
    else
        full = GroupSource::zipImageDigests(copy.path, images);
    QMutexLocker ld(&mutex);
    auto* g = asGroup(node);
    // stored only over the very state it was computed from
    if (g && containsNode(node, SIDE_BOTH) && g->path == copy.path && g->names == copy.names && g->md5 == copy.md5) {
        // Only the node is updated; the added digests enter the index later, through
        // syncDigestKeys.
        g->md5 = full;
        g->bDirty = true;
        bModified = true;
        detachFromBlockFileNoLock(node);
    }
    // The caller gets the full list even when the node changed meanwhile and nothing was stored,
    // so its comparison still runs on complete data.
    copy.md5 = full;
}

bool DataBinGroup::holdsSampleOnly(Node* node)
{
    if (!asGroup(node) || !containsNodeLocked(node, SIDE_BOTH))
        return false;
    NodeBinGroup copy;
    getNode(node, &copy);
    // The same size test as in completeDigests, so true means that a comparison would have to read
    // this group's files first.
    return copy.md5.size() != GroupSource::imageNames(copy.names).size();
}

void DataBinGroup::completeSample(Node* node)
{
    if (!asGroup(node))
        return;
    // The copy is thrown away; what counts is the full list that completeDigests stores in the
    // node.
    NodeBinGroup copy;
    completeDigests(node, copy);
}

QByteArray DataBinGroup::matchTextLocked(Node* a, Node* b)
{
    if (!asGroup(a) || !asGroup(b))
        return QByteArray();
    // the files are read here, before any lock; matchText then finds both lists complete
    NodeBinGroup A, B;
    completeDigests(a, A);
    completeDigests(b, B);
    QMutexLocker lm(&mutexMode);
    return matchText(a, b);
}

QByteArray DataBinGroup::matchText(Node* a, Node* b)
{
    if (!asGroup(a) || !asGroup(b))
        return QByteArray();
    // The caller holds the mode lock, because matchCopies may file digests, but not Data's lock,
    // which completeDigests takes itself. Each copy is consistent in itself, though the two are
    // taken one after the other.
    NodeBinGroup A, B;
    completeDigests(a, A);
    completeDigests(b, B);
    return matchCopies(a, A, b, B);
}

QByteArray DataBinGroup::matchCopies(Node* a, const NodeBinGroup& A, Node* b, const NodeBinGroup& B)
{
    // Besides having nothing to compare, an empty list must not reach fileBoundaries, which takes
    // first() and last() of both.
    if (A.md5.isEmpty() || B.md5.isEmpty())
        return QByteArray();
    if (IniMng::getInt(IniKey::GRP_SIM_TYPE) == GrpSim::BOUND2) {
        fileBoundaries(b, B.md5, A.md5);
        fileBoundaries(a, A.md5, B.md5);
    }
    return textOf(countMatch(A, B), A, B);
}

void DataBinGroup::fileBoundaries(Node* x, const QList<QByteArray>& mx, const QList<QByteArray>& other)
{
    // the files just before the other group's first file and just after its last one in x's
    // list, so that x is found also through the files that lie outside their overlap
    QList<QByteArray> toFile;
    // An empty digest would be found at any unreadable image of x and point to a false position,
    // so it is not searched for.
    if (!other.first().isEmpty()) {
        // Example: for a list p, q, r, s and a first digest r, i is 2 and q, then p are added.
        // When the digest is absent, i is -1 and the loop does not run.
        const int i = mx.indexOf(other.first());
        for (int k = 1; k <= 2 && i - k >= 0; ++k)
            toFile.append(mx.at(i - k));
    }
    if (!other.last().isEmpty()) {
        const int j = mx.indexOf(other.last());
        for (int k = 1; k <= 2 && j + k < mx.size() - 1; ++k)
            toFile.append(mx.at(j + k));
    }
    if (toFile.isEmpty())
        return;
    {
        // A short hold is enough: nodes leave only under the mode lock, which the caller holds, so
        // x stays in the data set while it is filed below.
        QMutexLocker ld(&mutex);
        if (!containsNode(x, SIDE_BOTH))
            return;
    }
    for (const QByteArray& d : toFile) {
        if (!d.isEmpty() && !mFN.contains(d, x))
            fileFN(d, x);
    }
}

// ---------------------------------------------------------------- edges

Edge* DataBinGroup::newEdge(Node* a, Node* b, bool force)
{
    const quint8 level = edgeLevelDef();
    // Worked out before the locks are taken here, since it may read whole files from disk. With
    // force set, a pair without a match still gets an edge, whose text is then empty.
    const QByteArray text = matchTextLocked(a, b);
    if (!force && text.isEmpty())
        return nullptr;
    QMutexLocker lm(&mutexMode);
    QMutexLocker ld(&mutex);
    // the pair's side (pairSide), with a pair that touches no query group of this data set
    // left out
    const int side = edgeSide(a, b);
    if (side == SIDE_NON)
        return nullptr;
    auto* e = new Edge(uniEID++, text, level);
    fileEdgeNoLock(a, b, e, side);
    return e;
}

QList<Node*> DataBinGroup::linkedNodes(Node* node, int side)
{
    QList<Node*> out = DataBinBase::linkedNodes(node, side);
    // std::less gives pointers a total order, which a plain comparison does not promise. The order
    // follows addresses, so it can differ from one run to the next.
    std::sort(out.begin(), out.end(), std::less<Node*>());
    return out;
}

// Builds a throwaway group for comparison with a stored one, which is why its id and level are 0
// and it is never added. Folders use files and zips use entries, so the other argument may be
// empty. The caller owns the result; null means that no digest was obtained.
Node* DataBinGroup::newGroupNode(const QString& path, const QStringList& names, const QStringList& files,
                                 const QList<ZipEntryInfo>& entries, int type)
{
    QList<QByteArray> md5;
    // taken before the files are read: a change made meanwhile shows at the next check
    const NodeStamp stamp = AuxFile::isDir(path) ? NodeStamp::ofFiles(files) : NodeStamp::ofFile(path);
    if (AuxFile::isDir(path))
        GrpSim::md5FromFiles(files, md5, type);
    else
        md5 = GroupSource::zipSampleDigests(entries, type);
    if (md5.isEmpty())
        return nullptr;
    auto* node = new NodeBinGroup(0, path, names, md5, 0);
    node->stamp = stamp;
    return node;
}

QList<int> DataBinGroup::emptySamples(const Node* fresh) const
{
    QList<int> out;
    const auto* g = dynamic_cast<const NodeBinGroup*>(fresh);
    if (!g)
        return out;
    // The positions refer to the digest list, not to the images, and the two differ for a sample:
    // digests x, empty, y, empty give 1 and 3.
    for (int k = 0; k < g->md5.size(); ++k) {
        if (g->md5.at(k).isEmpty())
            out.append(k);
    }
    return out;
}

int DataBinGroup::sameContentsOnDisk(const Node* copy)
{
    const auto* g = dynamic_cast<const NodeBinGroup*>(copy);
    if (!g)
        return 0;
    if (g->md5.isEmpty())
        return -1; // no digest: the group claims nothing about its files' bytes
    const int type = grpSimType();
    std::unique_ptr<Node> now;
    if (AuxFile::isDir(g->path)) {
        const QStringList files = GroupSource::folderFiles(g->path);
        now.reset(newGroupNode(g->path, GroupSource::folderNames(g->path, files), files, {}, type));
    } else if (AuxFile::isSuffix(g->path, QStringLiteral("zip"))) {
        const QList<ZipEntryInfo> entries = GroupSource::zipEntries(g->path);
        now.reset(newGroupNode(g->path, GroupSource::entryNames(entries), {}, entries, type));
    } else {
        // a query image: one file and its digest
        const QByteArray digest = AuxFile::md5(g->path);
        // An unreadable or missing file has an empty digest and so counts as changed.
        return g->md5.size() == 1 && !digest.isEmpty() && digest == g->md5.first() ? 1 : 0;
    }
    // The group is read again with the current sampling type, and no result at all counts as
    // different contents.
    return now && sameGroupSample(g, now.get(), type) ? 1 : 0;
}

bool DataBinGroup::sameGroupSample(const Node* stored, const Node* fresh, int type) const
{
    const auto* s = dynamic_cast<const NodeBinGroup*>(stored);
    const auto* f = dynamic_cast<const NodeBinGroup*>(fresh);
    // Digests are compared by position, which means something only when both name lists are equal.
    if (!s || !f || s->names != f->names)
        return false;
    const int images = GroupSource::imageNames(s->names).size();
    // Two samples, or two complete lists, are compared directly. What remains is a complete stored
    // list against a fresh sample.
    if (s->md5.size() != images || images == f->md5.size())
        return s->md5 == f->md5;
    // a complete list: position i belongs to the i-th image, which the sample picks alike
    const QList<int> picked = GrpSim::selectIndices(QVector<bool>(images, true).toList(), type);
    if (picked.size() != f->md5.size())
        return false;
    for (int k = 0; k < picked.size(); ++k) {
        // If the picked positions were 0, 1, 4 and 5, the fresh digest at 2 would have to equal
        // the stored one at 4.
        if (s->md5.at(picked.at(k)) != f->md5.at(k))
            return false;
    }
    return true;
}

QList<QList<Node*>> DataBinGroup::nodeBuckets()
{
    QList<QList<Node*>> out;
    // A group appears in one bucket for each digest it is filed under, so buckets may overlap.
    for (const QByteArray& digest : uniqueKeysFN())
        out.append(nodesOfKey(digest));
    return out;
}

void DataBinGroup::reEdgeNode(Node* node, QList<Node*>& out)
{
    out.clear();
    if (!asGroup(node) || !containsNodeLocked(node, SIDE_BOTH))
        return;
    NodeBinGroup copy;
    bool rated;
    {
        QMutexLocker ld(&mutex);
        rated = mNEs.contains(node) || mNEq.contains(node);
    }
    // a group with edges is rated again: its files are read before the mode lock is taken
    // (a group without edges keeps its sampled list until it meets a candidate)
    if (rated)
        completeDigests(node, copy);
    QMutexLocker lm(&mutexMode);
    QList<GroupEdit::EdgePartner> pairs;
    {
        QMutexLocker ld(&mutex);
        if (!containsNode(node, SIDE_BOTH))
            return;
        // Read again under both locks, because the group may have changed since its files were
        // read; the index and path steps below use this state.
        node->copyDataTo(&copy);
        pairs = GroupEdit::edgePartners(*this, node);
    }
    auto report = [&out](Node* n) {
        if (!out.contains(n))
            out.append(n);
    };
    QList<QByteArray> removed;
    syncDigestKeys(node, copy.md5, &removed);
    // Groups still filed under a digest this node has lost were found through it before, so their
    // rows need showing again.
    for (const QByteArray& d : removed) {
        for (auto it = mFN.constFind(d); it != mFN.constEnd() && it.key() == d; ++it)
            report(it.value());
    }
    for (const GroupEdit::EdgePartner& p : pairs) {
        // the rule takes Data's lock itself; the edge is looked at again afterwards
        const QByteArray text = matchText(node, p.partner);
        QMutexLocker ld(&mutex);
        // Data's lock was free during the match, so the edge may be gone by now. The pointer is
        // only looked up here and not followed until the side's map confirms it.
        if (!(p.side == SIDE_SELF ? mNEs : mNEq).containsEdge(p.edge))
            continue;
        if (!text.isEmpty()) {
            if (p.edge->key != text)
                p.edge->key = text;
            continue;
        }
        report(p.partner);
        dropEdgeNoLock(p.edge, p.side);
    }
    followPath(node, copy.path);
}

void DataBinGroup::followPath(Node* node, const QString& path)
{
    // a path change that a side's path map was not told of; only the sides the group is on
    QMutexLocker ld(&mutex);
    for (int side : {SIDE_SELF, SIDE_QUERY}) {
        QMap<QString, Node*>& map = side == SIDE_SELF ? mPathNodes : mPathNodeq;
        // Nothing to do when the node is not on this side or its map already leads from the path
        // to it.
        if (!(side == SIDE_SELF ? sNs : sNq).contains(node) || map.value(path, nullptr) == node)
            continue;
        // The old entry goes first, or the group would still be found under its former path. The
        // insert then replaces whatever node the map held at the new path.
        unmapPathNoLock(node, side);
        map.insert(path, node);
    }
}

// ---------------------------------------------------------------- sorting and classes

void DataBinGroup::computeRanges(const IndexedList<Edge>& list, EdgeRange* r)
{
    // Relies on the list being sorted descending by text, which puts the classes in the order of
    // CLASS_TEXT. Example: 1:1:1, 1:0..80, 1:0..50, 0:0..20 gives the ranges 0-1, 1-1, 1-3, 3-3
    // and 3-4, with the end excluded.
    const int n = list.size();
    int p = 0;
    for (int c = 0; c < CLASS_COUNT; ++c) {
        const QByteArray& text = CLASS_TEXT[c];
        if (p < n && list.at(p)->key.startsWith(text)) {
            // a class's edges follow one another in the sorted list
            const auto end = std::partition_point(list.begin() + p, list.end(),
                                                  [&text](const Edge* e) { return e->key.startsWith(text); });
            r[c] = EdgeRange{p, int(end - list.begin())};
            p = r[c].end;
        } else if (c == CLASS_COUNT - 1 && p >= n) {
            r[c] = EdgeRange();
        } else {
            // A class without edges gets an empty range at the place where its edges would stand,
            // and p stays put for the next class.
            r[c] = EdgeRange{p, p};
        }
    }
}

int DataBinGroup::rangeSlot(int edgeClass) const
{
    // Slots count from 0 in class order, so class 3 is slot 2; -1 marks a class this mode does not
    // know.
    return edgeClass >= CLASS_111 && edgeClass <= CLASS_00 ? edgeClass - CLASS_111 : -1;
}

// ---------------------------------------------------------------- diagnosis

void DataBinGroup::printDebug()
{
    printMembers(QStringLiteral("DataBinGroup::printDebug()"), false);
}
