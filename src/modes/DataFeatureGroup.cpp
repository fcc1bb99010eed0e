/*
 * Turns a folder or archive into a single group node and rates pairs of groups through three
 * ratios, whose text becomes the edge key. Nodes start with a sample of their image features, and
 * the rating entry points that need the full set complete both nodes before they rate. Ratings
 * work on copies of the nodes, so a rating never writes to the stored ones. The steps that depend
 * on the kind of feature go through virtual methods such as buildNode, completeCopy and
 * rateCopies. Two locks are used: mutexIndex around adding nodes, rating and filing edges, and
 * mutex around storing a completion.
 */
#include "modes/DataFeatureGroup.h"

#include <QSet>

int DataFeatureGroup::samplingType() const
{
    const QList<int> list = IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST);
    // With a list of 1, 3 a data set whose imode is 1 samples by type 3; an imode of 2 or below 0
    // falls through to the default.
    if (imode >= 0 && imode < list.size())
        return list.at(imode);
    return IniMng::getInt(IniKey::GRP_SIM_TYPE_DEF);
}

Node* DataFeatureGroup::newNodeFromPath(const QString& path)
{
    return fileReadNode(readNodeFromPath(path));
}

Node* DataFeatureGroup::readNodeFromPath(const QString& path)
{
    return buildNode(path, samplingType());
}

Node* DataFeatureGroup::fileReadNode(Node* made)
{
    // Owns the node until it is added, so a refused duplicate is destroyed on return. The lock is
    // declared later and is therefore released before that happens.
    std::unique_ptr<Node> node(made);
    if (!node)
        return nullptr;
    QMutexLocker li(&mutexIndex);
    if (addNodeNoLock(node.get(), 1))
        return node.release();
    // the self side holds that group already: the caller gets the node that stands for it
    Node* known = mPathNodes.value(node->path, nullptr);
    return isModeNode(known) ? known : nullptr;
}

void DataFeatureGroup::computeFeature(Node* node)
{
    if (!isModeNode(node))
        return;
    // A throwaway node carries what the disk holds now. Only its names, features and stamp are
    // taken over, so the given node keeps its identity; when nothing can be built, all three are
    // emptied rather than left stale.
    const std::unique_ptr<Node> built(buildNode(node->path, samplingType()));
    if (built) {
        node->setFileNames(built->fileNames());
        node->copyFeature(built.get());
        node->stamp = built->stamp;
    } else {
        node->setFileNames(QStringList());
        node->clearFeature();
        node->stamp = NodeStamp();
    }
}

// ---------------------------------------------------------------- completion

bool DataFeatureGroup::holdsSampleOnly(Node* node)
{
    if (!isModeNode(node) || !containsNodeLocked(node, 0))
        return false;
    const std::unique_ptr<Node> copy = copyOf(node);
    // Counts image names, not all names, because an archive may list other entries. Ten images
    // sampled by type 2 give four features, and 4 != 10 marks a sample.
    return featureSize(copy.get()) != GroupSource::imageNames(copy->fileNames()).size();
}

void DataFeatureGroup::completeSample(Node* node)
{
    completeFeatures(node);
}

void DataFeatureGroup::completeFeatures(Node* node)
{
    if (!isModeNode(node) || !containsNodeLocked(node, 0))
        return;
    const std::unique_ptr<Node> before = copyOf(node);
    // A second copy is completed so that the first stays as it was read and can serve as the
    // reference for the comparison below.
    std::unique_ptr<Node> done(cloneNode(before.get()));
    if (!done || !completeCopy(done.get()))
        return;
    // Check and store share one hold of the lock; with a gap between them a change could be
    // overwritten.
    QMutexLocker ld(&mutex);
    // the node may have left or changed while its images were decoded
    if (containsNode(node, 0) && sameContents(node, before.get()))
        setNodeNoLock(node, done.get());
}

// ---------------------------------------------------------------- ratings

QByteArray DataFeatureGroup::rateNoLock(Node* a, Node* b, GroupMatch::Ratios& q, bool neighbours)
{
    // Reset before the early return, so the caller never sees the ratios of an earlier rating.
    q = GroupMatch::Ratios();
    if (!isModeNode(a) || !isModeNode(b))
        return QByteArray();
    const std::unique_ptr<Node> ca = copyOf(a);
    const std::unique_ptr<Node> cb = copyOf(b);
    q = rateCopies(ca.get(), cb.get());
    // Runs after the ratios are computed, so the added leaves affect later tree searches but not
    // this result.
    if (neighbours && IniMng::getInt(IniKey::GRP_SIM_TYPE) == GrpSim::BOUND2)
        insertNeighbours(a, b, ca.get(), cb.get());
    return GroupMatch::text(q);
}

QByteArray DataFeatureGroup::groupSimilarity(Node* a, Node* b, float* r, float* m1, float* m2)
{
    GroupMatch::Ratios q;
    const QByteArray text = rateNoLock(a, b, q, true);
    if (r)
        *r = q.r;
    if (m1)
        *m1 = q.m1;
    if (m2)
        *m2 = q.m2;
    return text;
}

QByteArray DataFeatureGroup::simText3Locked(Node* a, Node* b, float* r, float* m1, float* m2)
{
    completeFeatures(a);
    completeFeatures(b);
    QMutexLocker li(&mutexIndex);
    return groupSimilarity(a, b, r, m1, m2);
}

QByteArray DataFeatureGroup::simTextLocked(Node* a, Node* b, float* value)
{
    return simText3Locked(a, b, value, nullptr, nullptr);
}

QByteArray DataFeatureGroup::joinTextLocked(Node* a, Node* b, float limit, bool* joins)
{
    float m1 = 0.0f;
    // With a limit of 0.5, a pair with m1 0.4 does not join however high its r is. An empty text
    // never joins, even at a limit of 0.
    const QByteArray text = simText3Locked(a, b, nullptr, &m1, nullptr);
    *joins = !text.isEmpty() && m1 >= limit;
    return text;
}

bool DataFeatureGroup::copiesStillPair(Node* a, Node* b, const QByteArray& key)
{
    if (!isModeNode(a) || !isModeNode(b))
        return false;
    // a group's key says what share of its pictures the other holds: the pair holds while
    // each of its ratios is still at least that (a rating depends on what else was rated with
    // it, so the text itself may differ); a picture replaced in either lowers them
    const GroupMatch::Ratios q = rateCopies(a, b);
    if (!q.rated)
        return false;
    // The fresh ratios pass through the same text form as the key, so both are compared as
    // written.
    const QList<QByteArray> now = GroupMatch::text(q).split('/'), was = key.split('/');
    if (was.isEmpty() || now.size() != was.size())
        return false;
    for (int i = 0; i < was.size(); ++i) {
        bool okNow = false, okWas = false;
        const double n = now.at(i).toDouble(&okNow), w = was.at(i).toDouble(&okWas);
        // One lower ratio is enough to fail: a key 0.5/0.6/0.4 against 0.7/0.6/0.3 fails on the
        // third. A part that is not a number fails too.
        if (!okNow || !okWas || n < w)
            return false;
    }
    return true;
}

QByteArray DataFeatureGroup::simText(Node* a, Node* b, float* value)
{
    completeFeatures(a);
    completeFeatures(b);
    return groupSimilarity(a, b, value, nullptr, nullptr);
}

float DataFeatureGroup::similarity(Node* a, Node* b)
{
    if (!isModeNode(a) || !isModeNode(b))
        return 0.0f;
    const std::unique_ptr<Node> ca = copyOf(a);
    const std::unique_ptr<Node> cb = copyOf(b);
    return rateCopies(ca.get(), cb.get()).r;
}

bool DataFeatureGroup::isSimilar(Node* a, Node* b, QByteArray& text)
{
    float r = 0.0f;
    text = simText3Locked(a, b, &r, nullptr, nullptr);
    return r > 0.0f;
}

Edge* DataFeatureGroup::newEdge(Node* a, Node* b, bool force)
{
    const quint8 level = quint8(IniMng::getInt(IniKey::EDGE_LEVEL_DEF));
    completeFeatures(a);
    completeFeatures(b);
    QMutexLocker li(&mutexIndex);
    GroupMatch::Ratios q;
    const QByteArray text = rateNoLock(a, b, q, true);
    // Forcing waives the threshold on r, but not the need for a rating.
    if (!q.rated || (!force && !(q.r > 0.0f)))
        return nullptr;
    auto* e = new Edge(newEID(), text, qint8(level));
    // An edge that found no side belongs to nobody else, so it is deleted here.
    if (addEdgeOnPairSide(a, b, e) == SIDE_NON) {
        delete e;
        return nullptr;
    }
    return e;
}

bool DataFeatureGroup::pairHolds(Node* node, Node* other)
{
    float r = 0.0f;
    groupSimilarity(node, other, &r, nullptr, nullptr);
    return r > 0.0f;
}

void DataFeatureGroup::reEdgeNode(Node* node, QList<Node*>& out)
{
    out.clear();
    if (!isModeNode(node))
        return;
    // the decoding happens here, before the re-check takes the own lock
    completeFeatures(node);
    // A partner connected on both sides appears twice in the joined list; the set keeps it from
    // being completed again.
    QList<Node*> partners = connectedNodes(node, 1) + connectedNodes(node, 2);
    QSet<Node*> done;
    for (Node* p : partners) {
        if (!done.contains(p)) {
            done.insert(p);
            completeFeatures(p);
        }
    }
    DataFeatureFile::reEdgeNode(node, out);
}

void DataFeatureGroup::clear()
{
    QMutexLocker li(&mutexIndex);
    clearNoLock();
}
