#pragma once

// What the AvgHash group and OpenCV group modes share: one node per folder or zip archive
// carrying the names of its image files and a feature per sampled image (NodeAvgHashGroup,
// NodeOpenCVGroup), a partition tree holding a leaf per indexed feature, and an edge between
// two groups whose greedy matching (GroupMatch.h) pairs at least one couple of images at
// VIEW_SIM_VAL_VALID or above, its key the three ratios "r/m1/m2". The mode header is that of
// the mode's file data set; a "6_0" data file has it without VIEW_SIM_VAL_LIMIT_HIGH.
//
// The node, edge, path-map, candidate, clearing and edge-list operations and the locks are
// those of DataFeatureFile (read its header comment); what differs for groups is here.
//
// Sampling: a node is indexed with the features that its data set's sampling type selects
// (the element imode of GRP_SIM_TYPE_LIST, else GRP_SIM_TYPE_DEF): 1 the first, 2 the first
// two and the last two, 3 all. A new node computes only the sampled features; its first full
// rating completes them to one per image file (completeFeatures), and with GRP_SIM_TYPE 2 a
// rating also indexes the neighbours of the images that the two groups share at their ends.
//
// Decoding never runs under the own lock: the locked ratings complete both nodes first, and
// store a completion only while the stored node is unchanged (same path, names and features).
// groupSimilarity itself decodes nothing; it rates what the nodes hold.

#include "core/AuxFile.h"
#include "core/AuxZip.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/WalkRules.h"
#include "data/GroupSource.h"
#include "data/GrpSim.h"
#include "modes/DataFeatureFile.h"
#include "modes/GroupEdit.h"
#include "modes/GroupMatch.h"

#include <QDir>

#include <memory>

class DataFeatureGroup : public DataFeatureFile
{
public:
    // ---- Data's virtual operations ----
    // A group node for a folder (its image files at any depth, by name) or a zip archive (its
    // entries that are not folders, in natural order) with the sampled features, added on the
    // self side. Null when no feature could be made (not a folder or zip, no image, an archive
    // that cannot be listed). A path the self side holds already gives the node that holds it.
    Node* newNodeFromPath(const QString& path) override;
    Node* readNodeFromPath(const QString& path) override;
    Node* fileReadNode(Node* node) override;
    // The edge of the pair when the rating's r is above 0, or whenever forced: filed on the
    // side of the pair (Data::pairSide), key the three ratios, level EDGE_LEVEL_DEF. Null for
    // a pair without a side, or without a usable feature on one side (not even forced).
    Edge* newEdge(Node* a, Node* b, bool force) override;
    // text := the pair's three-ratio text; true when r is above 0.
    bool isSimilar(Node* a, Node* b, QByteArray& text) override;
    // The three-ratio text under the own lock, value receiving r.
    QByteArray simTextLocked(Node* a, Node* b, float* value) override;
    // The three-ratio text under the own lock; a pair joins when its second ratio m1 reaches
    // limit (VIEW_SIM_VAL_LIMIT_EDGE). Unlike the search, which joins any pair whose r is not
    // 0, a re-edge or re-node thus follows the edge limit the user has set.
    QByteArray joinTextLocked(Node* a, Node* b, float limit, bool* joins) override;
    // Two copies with fresh features still pair when each of their three ratios is at least
    // the one the edge's key gives.
    bool copiesStillPair(Node* a, Node* b, const QByteArray& key) override;
    // The full rating without the own lock (completion included), value receiving r.
    QByteArray simText(Node* a, Node* b, float* value) override;
    // r of the features as the nodes hold them: no completion, no index change. No lock: the
    // tree's search calls it while the own lock is held.
    float similarity(Node* a, Node* b) override;
    // The file modes' re-check with the group rule: an edge whose r fell to 0 is destroyed.
    // The node and its partners are completed first, outside the own lock.
    void reEdgeNode(Node* node, QList<Node*>& out) override;
    // The names and sampled features of the node's folder or zip archive, from the disk.
    void computeFeature(Node* node) override;

    // ---- the group ratings ----
    // The rating under the own lock, both nodes completed first; each ratio through its
    // pointer when that is not null. Empty text for a node of another type.
    virtual QByteArray simText3Locked(Node* a, Node* b, float* r, float* m1, float* m2);
    // The rating of what the nodes hold, with the neighbour indexing of GRP_SIM_TYPE 2. The
    // caller holds the own lock (or knows no other thread uses the data set); a caller that
    // wants the full rating completes the nodes first.
    QByteArray groupSimilarity(Node* a, Node* b, float* r, float* m1, float* m2);
    // Completes a node that holds fewer features than image names to one feature per image
    // file. Decodes without any lock; stores under Data's base lock only when the stored node
    // is unchanged. A completion that yields no feature (an archive that cannot be listed) is
    // not stored. Takes no own lock, so it may run beside a caller that holds it.
    void completeFeatures(Node* node);
    // A group that holds fewer features than image names (a sample).
    bool holdsSampleOnly(Node* node) override;
    // completeFeatures.
    void completeSample(Node* node) override;

    // Destroys every node and edge and empties the tree; the cache files stay (clearWithCache
    // removes them).
    void clear();
    // The data set's sampling type (see the header comment).
    int samplingType() const;

    // ---- edits of groups and their files on disk (DataFeatureGroupEdit.cpp) ----
    // Each holds the own lock from start to end, checks every move it makes, and changes the
    // data set only for the moves that succeeded: the stored node takes its new names,
    // features and path under Data's lock, a changed path is re-keyed in the path maps, and
    // the group's edges follow (updateNode). An argument marked (in/out) receives the final
    // path or name, which an undo needs to find the file again; it is written only when its
    // move succeeded. The file edits work on folder groups whose features pair with their
    // names (a group that holds a sample only is completed first); they refuse zip groups,
    // names that leave the group's folder and new names that are not image files before
    // touching the disk. The features travel with their files; only a file that comes back
    // from the dust box is decoded.
    //
    // Deletes a group into the dust box (IniMng::getDustPath; a taken name gets "(n)") and
    // takes it out of the data set with its leaves and edges; the node object is the caller's
    // then. dustPath (out) receives the final place. A group whose folder or archive is gone is
    // taken out with dustPath left as it was. False, the group kept, when the move fails.
    bool moveNodeToDust(Node* node, QString& dustPath);
    // moveNodeToDust, the dust path dropped.
    bool discardNode(Node* node);
    // Renames or moves a group to newPath (in/out: made absolute, then free with "(n)" after a
    // folder's name or before the first dot of an archive's name); its edges are rated again.
    bool renameNode(Node* node, QString& newPath);
    // Deletes the file fname of a group into DUST_PATH (dustPath, out, its final place there).
    // False, nothing changed, when the group does not hold the name or the move fails.
    bool moveFileToDust(Node* node, const QString& fname, QString& dustPath);
    // Moves a deleted file from dustPath back into its group as fname (in/out: a taken name
    // gets "(n)"); its feature is computed from the file.
    bool restoreFileFromDust(Node* node, const QString& dustPath, QString& fname);
    // Moves the files fromNames of folder group `from` into folder group `to` under toNames
    // (in/out, the same length; a taken name gets "(n)"); to's names end in ascending order.
    // True when every file moved; a file that did not move keeps its place, its bookkeeping
    // and its entry of toNames.
    bool moveFiles(Node* from, Node* to, const QStringList& fromNames, QStringList& toNames);
    // Renames one file inside its group's folder; a taken new name makes it fail. newName
    // (in/out) is written back relative to the folder.
    bool renameFile(Node* node, const QString& oldName, QString& newName);
    // Renames several files of a group at once, also in cycles, through temporary names that
    // are free on disk; a taken new name makes it fail. When a step fails, the steps done are
    // undone and the group follows where its files really are. newNames (in/out) receives the
    // final names when everything worked.
    bool renameFileList(Node* node, const QStringList& oldNames, QStringList& newNames);
    // Re-evaluates a group after its files changed: its leaves follow its features, its edges
    // get fresh keys (an edge whose r fell to 0 is destroyed), and when its leaves changed, an
    // edge is made to every partner the tree proposes that rates above 0 and has none yet. The
    // caller holds the own lock.
    void updateNode(Node* node);

protected:
    // ---- what each mode supplies ----
    // A new node (not added) for the folder or zip archive at path with the features the
    // sampling type selects; null when none could be made.
    virtual Node* buildNode(const QString& path, int type) = 0;
    // Completes a copy in place; false when it needs no completion or yields no feature.
    virtual bool completeCopy(Node* copy) = 0;
    // Whether a stored node still holds what the copy was taken from (the base lock is held).
    virtual bool sameContents(const Node* stored, const Node* copy) const = 0;
    virtual GroupMatch::Ratios rateCopies(const Node* a, const Node* b) const = 0;
    // Indexes the neighbours of the shared end images (GRP_SIM_TYPE 2) of the pair.
    virtual void insertNeighbours(Node* a, Node* b, const Node* ca, const Node* cb) = 0;

    // ---- what the edits ask of each mode ----
    // Whether a copy is a folder group (not a zip archive).
    virtual bool isFolderCopy(const Node* copy) const = 0;
    // Whether a copy holds exactly one feature per name.
    virtual bool featuresPairWithNames(const Node* copy) const = 0;
    // The copy's names and features follow the layout: OWN picks from the copy itself, OTHER
    // picks from other, FILE picks computed from the file in the copy's folder.
    virtual void relayout(Node* copy, const GroupEdit::Layout& layout, const Node* other) = 0;

    bool pairHolds(Node* node, Node* other) override;
    bool edgeNodesDropsLeftNodes() const override { return false; }

private:
    QByteArray rateNoLock(Node* a, Node* b, GroupMatch::Ratios& q, bool neighbours);

    // ---- the edits' steps (the own lock is held) ----
    // A copy of a group that is still in the data set and has a path; null otherwise.
    std::unique_ptr<Node> copyOfGroup(Node* node);
    // copyOfGroup of a folder group whose features pair with its names; null (logged) for a
    // zip group or a group that holds a sample only.
    std::unique_ptr<Node> copyOfFolderGroup(Node* node);
    // Writes the edited copy into the stored group in one hold of Data's lock, its path
    // re-keyed in the path maps; false when the group has left.
    bool storeEdited(Node* node, Node* copy);
    bool renameMembers(Node* node, const QStringList& from, QStringList& to);
    // The rating of a pair in address order, completed first; r through its pointer.
    QByteArray rateForEdit(Node* a, Node* b, float& r);
};

// The shared body of the group modes over their node, tree, extractor and feature types.
// Source supplies the feature computations: fromFiles(files, extractor, out, type),
// fromZipEntries(entries, extractor, out, type) and fromDir(folder, names, extractor, out,
// type) (the GrpSim functions of the mode).
template <class NodeT, class TreeT, class ExtractorT, class Source>
class DataGroupOf : public DataIndexOf<DataFeatureGroup, NodeT, TreeT, ExtractorT>
{
    using Base = DataIndexOf<DataFeatureGroup, NodeT, TreeT, ExtractorT>;
    using F = typename decltype(NodeT::features)::value_type;

public:
    using Base::Base;

protected:
    // An empty node (newNode); the group modes build their nodes from the disk in buildNode.
    Node* makeNode(int nid, const QString& path, int level, bool) override
    {
        auto* n = new NodeT();
        n->nid = nid;
        n->path = path;
        n->level = quint8(level);
        n->bDirty = true;
        return n;
    }
    Node* buildNode(const QString& path, int type) override
    {
        QStringList names;
        QList<F> features;
        NodeStamp stamp;
        if (AuxFile::isDir(path)) {
            // what a walk that makes nodes leaves out is no part of a group
            WalkRules rules(false);
            const QStringList files = AuxFile::listNodeFiles(path, rules, true);
            stamp = NodeStamp::ofFiles(files);
            const QDir dir(path);
            for (const QString& f : files)
                names.append(dir.relativeFilePath(f));
            Source::fromFiles(files, this->imgFeature, features, type);
        } else if (AuxFile::isSuffix(path, QStringLiteral("zip"))) {
            stamp = NodeStamp::ofFile(path);
            const QList<ZipEntryInfo> entries = GroupSource::zipEntries(path);
            for (const ZipEntryInfo& e : entries)
                names.append(e.name);
            Source::fromZipEntries(entries, this->imgFeature, features, type);
        }
        if (features.isEmpty())
            return nullptr;
        auto* node = new NodeT(this->newNID(), path, names, features, IniMng::getInt(IniKey::NODE_LEVEL_DEF));
        node->stamp = stamp;
        return node;
    }
    bool completeCopy(Node* copy) override
    {
        auto* n = static_cast<NodeT*>(copy);
        int images = 0;
        for (const QString& name : n->names)
            images += AuxFile::isImageFile(name) ? 1 : 0;
        if (n->features.size() == images)
            return false;
        QList<F> all;
        if (n->bDir) {
            Source::fromDir(n->path, n->names, this->imgFeature, all, GrpSim::FULL);
        } else {
            Source::fromZipEntries(GroupSource::zipEntries(n->path), this->imgFeature, all, GrpSim::FULL);
        }
        if (all.isEmpty())
            return false;
        n->features = all;
        return true;
    }
    bool sameContents(const Node* stored, const Node* copy) const override
    {
        const auto* s = static_cast<const NodeT*>(stored);
        const auto* c = static_cast<const NodeT*>(copy);
        return s->path == c->path && s->bDir == c->bDir && s->names == c->names && s->features == c->features;
    }
    Node* newGroupNode(const QString& path, const QStringList& names, const QStringList& files,
                       const QList<ZipEntryInfo>& entries, int type) override
    {
        QList<F> features;
        // taken before the images are read: a change made meanwhile shows at the next check
        const NodeStamp stamp = AuxFile::isDir(path) ? NodeStamp::ofFiles(files) : NodeStamp::ofFile(path);
        if (AuxFile::isDir(path))
            Source::fromFiles(files, this->imgFeature, features, type);
        else
            Source::fromZipEntries(entries, this->imgFeature, features, type);
        if (features.isEmpty())
            return nullptr;
        auto* node = new NodeT(0, path, names, features, 0);
        node->stamp = stamp;
        return node;
    }
    bool sameGroupSample(const Node* stored, const Node* fresh, int type) const override
    {
        if (!this->isModeNode(stored) || !this->isModeNode(fresh))
            return false;
        const auto* s = static_cast<const NodeT*>(stored);
        const auto* f = static_cast<const NodeT*>(fresh);
        // equal lists are unchanged under every type (a group of one image under type 2 too)
        return s->names == f->names &&
               (s->features == f->features || F::compFeatureList(s->features, f->features, type));
    }
    GroupMatch::Ratios rateCopies(const Node* a, const Node* b) const override
    {
        return GroupMatch::rate(static_cast<const NodeT*>(a)->features, static_cast<const NodeT*>(b)->features,
                                GroupMatch::validLimit());
    }
    void insertNeighbours(Node* a, Node* b, const Node* ca, const Node* cb) override
    {
        const QList<F>& fa = static_cast<const NodeT*>(ca)->features;
        const QList<F>& fb = static_cast<const NodeT*>(cb)->features;
        if (fa.isEmpty() || fb.isEmpty())
            return;
        insertBeside(fa, fb, b);
        insertBeside(fb, fa, a);
    }
    QList<int> emptySamples(const Node* fresh) const override
    {
        QList<int> out;
        if (!this->isModeNode(fresh))
            return out;
        const QList<F>& features = static_cast<const NodeT*>(fresh)->features;
        for (int k = 0; k < features.size(); ++k) {
            if (features.at(k).isEmpty())
                out.append(k);
        }
        return out;
    }
    bool featureEmptyOf(const Node* copy) const override
    {
        for (const F& f : static_cast<const NodeT*>(copy)->features) {
            if (!f.isEmpty())
                return false;
        }
        return true;
    }
    bool storedSimOf(Node* a, Node* b, float& value, bool) override
    {
        const std::unique_ptr<Node> ca = this->copyOf(a);
        const std::unique_ptr<Node> cb = this->copyOf(b);
        const GroupMatch::Ratios q = rateCopies(ca.get(), cb.get());
        value = q.r;
        return q.rated;
    }
    void treeInsert(Node* node) override
    {
        NodeT copy;
        this->getNode(node, &copy);
        QList<F*> picked;
        copy.selectFeatureList(this->samplingType(), picked);
        this->kdTree.insertList(picked, node);
    }
    bool treeUpdate(Node* node) override { return this->kdTree.updateNode(node); }
    bool isFolderCopy(const Node* copy) const override { return static_cast<const NodeT*>(copy)->bDir; }
    bool featuresPairWithNames(const Node* copy) const override
    {
        const auto* n = static_cast<const NodeT*>(copy);
        return n->features.size() == n->names.size();
    }
    void relayout(Node* copy, const GroupEdit::Layout& layout, const Node* other) override
    {
        auto* n = static_cast<NodeT*>(copy);
        const QList<F> none;
        const QList<F>& theirs = other ? static_cast<const NodeT*>(other)->features : none;
        const QString dir = n->path;
        n->features = GroupEdit::payloadOf(layout, n->features, theirs, [this, &dir](const QString& name) {
            QList<F> one;
            Source::fromFiles(QStringList{dir + QLatin1Char('/') + name}, this->imgFeature, one, GrpSim::FULL);
            return one.value(0);
        });
        n->names = layout.names;
    }

private:
    // The first index of an equal usable feature, -1 when there is none (an empty feature
    // equals nothing).
    static int indexOfEqual(const QList<F>& list, const F& f)
    {
        if (f.isEmpty())
            return -1;
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i) == f)
                return i;
        }
        return -1;
    }
    // Where `from`'s first image stands in `to` at k, to's images k-1 and k-2 are indexed;
    // where from's last image stands at c, to's images c+1 and c+2 while they come before
    // to's last. The leaves are owned by owner (the node `to` was copied from).
    void insertBeside(const QList<F>& from, const QList<F>& to, Node* owner)
    {
        const int n = to.size();
        const int k = indexOfEqual(to, from.first());
        for (int d = 1; d <= 2 && k - d >= 0; ++d)
            this->kdTree.insert(&to.at(k - d), owner);
        const int c = indexOfEqual(to, from.last());
        for (int d = 1; d <= 2 && c >= 0 && c + d <= n - 2; ++d)
            this->kdTree.insert(&to.at(c + d), owner);
    }
};
