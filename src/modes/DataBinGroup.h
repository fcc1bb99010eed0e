#pragma once

// The data set of the Bin group mode: one node (NodeBinGroup) per folder of images or zip
// archive of images, and an edge between two groups that hold files of equal content. The
// edge text tells how far the two groups agree:
//
//   "1:1:1"    the same digests and file names, and the same folder or archive name
//   "1:1:0"    the same digests and file names, another folder or archive name
//   "1:0..P"   the same digests, other file names
//   "0:1..P"   the digests of one group are a proper part of the other's
//   "0:0..P"   some digests shared, each group has some of its own
//
// with P the shared digests in percent of the smaller digest list (truncated). An empty text
// means no match. A digest that is empty (an image that could not be read) is never equal to
// anything: it is not filed in the index and counts as a digest of its own group only.
//
// A new group carries the digests of its sampled images only (GRP_SIM_TYPE); the first time the
// match rule meets it, its list is completed to one digest per image name, which the stored
// node keeps. Position i of a complete list belongs to the i-th image name of the group
// (GroupSource::imageNames): a zip group's names also list its other entries, which have no
// digest.
//
// Locks (see DataBinBase): reading files to complete a digest list happens outside Data's lock,
// and where the caller allows it (matchTextLocked, reEdgeNode) outside the mode lock too; the
// completed list is stored only when the stored node has not changed meanwhile.

#include "data/NodeBinGroup.h"
#include "modes/DataBinBase.h"

#include <QByteArray>
#include <QList>
#include <QString>

class DataBinGroup : public DataBinBase
{
public:
    // The edge classes of the view setting VIEW_SIM_TYPE that this mode understands; any other
    // value selects all edges of a side.
    enum BinEdgeClass
    {
        CLASS_111 = 1, // "1:1:1"
        CLASS_110 = 2, // "1:1:0"
        CLASS_10 = 3,  // "1:0.."
        CLASS_01 = 4,  // "0:1.."
        CLASS_00 = 5,  // "0:0.."
    };
    static constexpr int CLASS_COUNT = 5;

    static_assert(CLASS_COUNT <= RANGE_MAX, "a range per class");

    // The group sampling type of this data set: the entry of GRP_SIM_TYPE_LIST at imode when
    // the list is that long, else GRP_SIM_TYPE_DEF; read anew at every call.
    int grpSimType() const;
    // The digests that a sampling type selects from a digest list, as the index files them:
    // FIRST d0; BOUND2 d0, d1, then from the last taken (or n - 2 when that lies below it) to
    // the end, so d1 comes twice for 2 or 3 digests; FULL all. Any other type: none, or all
    // with otherAll.
    static QList<QByteArray> selectDigests(const QList<QByteArray>& md5, int type, bool otherAll);

    // ---- Data's virtual operations ----
    // As DataBinBase::findNode, the node taken as a NodeBinGroup.
    NodeBinGroup* findNode(const QString& path, int side) override;
    // Files the group under the digests its sampling type selects (all of them for a type the
    // data set does not know) and under no others.
    void reindexNode(Node* node) override;
    NodeBinGroup* newNode() override;
    // A group from a folder (its image files, recursively) or a zip archive (its entries but
    // the refused names), sampled by the data set's type and offered to the self side. Null
    // for a path that is neither, or a group without images. When the self side already holds
    // the path, the node that holds it is returned and the new one destroyed.
    NodeBinGroup* newNodeFromPath(const QString& path) override;
    NodeBinGroup* readNodeFromPath(const QString& path) override;
    NodeBinGroup* fileReadNode(Node* node) override;
    // The edge of the pair when the match text is not empty (or force is set), filed on the
    // pair's side (Data::pairSide): self when both are self groups, query when one is. A pair
    // without a side gets no edge.
    Edge* newEdge(Node* a, Node* b, bool force) override;
    QList<Node*> candidateNodes(Node* node, int compType) override;
    // Completes both digest lists outside the locks, then the match rule under the mode lock.
    QByteArray matchTextLocked(Node* a, Node* b) override;
    // A group whose digest list has fewer entries than its images (a sample).
    bool holdsSampleOnly(Node* node) override;
    void completeSample(Node* node) override;
    // The match rule; the caller holds the mode lock. Completes a digest list that is not
    // complete yet (reading files under the mode lock) and, under BOUND2 (the global
    // GRP_SIM_TYPE), files each group also under the digests just outside its overlap with
    // the other.
    QByteArray matchText(Node* a, Node* b) override;
    // The groups filed under a digest, the most recently filed first, each once (at its last
    // place).
    QList<Node*> nodesOfKey(const QByteArray& key) override;
    // Files freshly loaded groups under every digest of their lists and in the self side's
    // path map, in ascending order of their stored ids; stops early when bAbort is raised
    // (tested every 16 nodes). Takes no mode lock.
    void indexLoadedNodes(const QMap<int, Node*>& loaded) override;
    void printDebug() override;

    // ---- what the group searches ask of a data set ----
    // A new group (nid and level not set, not filed) with the digests of the images that the
    // sampling type selects; null when it has no image. Reads files; no lock.
    Node* newGroupNode(const QString& path, const QStringList& names, const QStringList& files,
                       const QList<ZipEntryInfo>& entries, int type) override;
    // The same names, and the same digests where the sample takes them: a stored list that the
    // match rule has completed is compared at the places the sample picks. No lock.
    bool sameGroupSample(const Node* stored, const Node* fresh, int type) const override;
    // The places of digests that could not be made (a file or entry that cannot be read).
    QList<int> emptySamples(const Node* fresh) const override;
    // 1 when the group on disk gives the copy's names and, as the sampling type reads them,
    // its digests (a query image: its one digest); else 0; -1 for a copy without digests.
    // Reads files; no lock.
    int sameContentsOnDisk(const Node* copy) override;
    bool checksContentsOnDisk() const override { return true; }
    // The groups of each digest of the index (uniqueKeysFN, nodesOfKey), ascending.
    QList<QList<Node*>> nodeBuckets() override;
    // After the group's digests may have changed: files it under exactly its digests, re-rates
    // its edges (a changed text is written into the edge, an empty one destroys it) and brings
    // its path entries up to date. out receives, each once, the groups whose pair rows must be
    // shown again: those filed under a digest the group lost, and the partners of destroyed
    // edges. A group no longer in the data set is left alone.
    void reEdgeNode(Node* node, QList<Node*>& out) override;

    // ---- the mode's own operations (side 1 self, 2 query) ----
    void insertFN(const QByteArray& digest, Node* node); // unless the pair is filed already
    bool containsFN(const QByteArray& digest, Node* node);
    void removeFN(const QByteArray& digest, Node* node); // every such pair
    // The candidates of a group: the other groups filed under any digest of its list, in id
    // order (nodeIdLess), cut to NE_MAX, then filtered by side (compType 1: no query groups;
    // otherwise a self group keeps query groups and a query group keeps the others).
    void findNeighbours(Node* node, QList<Node*>& out, int compType);
    // In node-identity order.
    QList<Node*> linkedNodes(Node* node, int side) override;

    // ---- edits of groups and their files on disk (DataBinGroupEdit.cpp) ----
    // Each holds the mode lock from start to end, checks every move it makes, and changes the
    // data set only for the moves that succeeded: the stored node takes its new names, digests
    // and path under Data's lock, a changed path is re-keyed in the path maps, and the group's
    // edges follow (updateNode). An argument marked (in/out) receives the final path or name,
    // which an undo needs to find the file again; it is written only when its move succeeded.
    // The file edits work on folder groups whose digest list pairs with their names (the list is
    // completed first when it holds only a sample); they refuse zip groups, names that leave
    // the group's folder and new names that are not image files before touching the disk.
    //
    // Deletes a group into the dust box (IniMng::getDustPath; a taken name gets "(n)") and
    // takes it out of the data set; the node object is the caller's then. dpath (out) receives
    // the final place. A group whose folder or archive is gone is taken out with dpath left as
    // it was. False, the group kept, when the move fails.
    bool moveNodeToDust(Node* node, QString& dpath);
    // moveNodeToDust, the dust path dropped.
    bool discardNode(Node* node);
    // Deletes the file fname of a group into DUST_PATH (dpath, out, its final place there).
    // False, nothing changed, when the group does not hold the name or the move fails.
    bool moveFileToDust(Node* node, const QString& fname, QString& dpath);
    // Moves a deleted file from dpath back into its group as fname (in/out: a taken name gets
    // "(n)"); its digest is read from the file.
    bool restoreFileFromDust(Node* node, const QString& dpath, QString& fname);
    // Moves the files names of folder group a into folder group b under toNames (in/out, the
    // same length; a taken name gets "(n)"); the digests travel with the files and b's names
    // end in ascending order. True when every file moved; a file that did not move keeps its
    // place, its bookkeeping and its entry of toNames.
    bool moveFiles(Node* a, Node* b, const QStringList& names, QStringList& toNames);
    // Renames or moves a group to fpathNew (in/out: made absolute, then free with "(n)" after a
    // folder's name or before the first dot of an archive's name).
    bool renameNode(Node* node, QString& fpathNew);
    // Renames one file of a group inside its folder; a taken new name makes it fail. newName
    // (in/out) is written back relative to the folder.
    bool renameFile(Node* node, const QString& oldName, QString& newName);
    // Renames several files of a group at once, also in cycles (a.jpg to b.jpg and b.jpg to
    // a.jpg), through temporary names that are free on disk; a taken new name gets "(n)". When
    // a step fails, the steps done are undone and the group follows where its files really
    // are. newNames (in/out) receives the final names when everything worked.
    bool renameFileList(Node* node, const QStringList& oldNames, QStringList& newNames);
    // Re-evaluates a group after its files changed: files it under exactly its digests, gives
    // its edges their new texts (an edge whose text became empty is destroyed) and, when its
    // digests changed, makes an edge to every group that now shares a digest with it and has
    // none yet. The caller holds the mode lock.
    void updateNode(Node* node);

protected:
    bool isModeNode(Node* node) const override;
    // Under the sampled digests, as the sampling type selects them.
    void indexAddedNodeNoLock(Node* node) override;
    // The runs of the classes 1 to 5 into r[0 .. 4].
    void computeRanges(const IndexedList<Edge>& list, EdgeRange* r) override;
    // Classes 1 to 5.
    int rangeSlot(int edgeClass) const override;

private:
    // Files the group under exactly the non-empty digests of md5 (each once); removed gets the
    // digests it was filed under and no longer is. True when anything changed.
    bool syncDigestKeys(Node* node, const QList<QByteArray>& md5, QList<QByteArray>* removed);

    // Completes the stored group's digest list when it is not complete: the files are read
    // without any lock of Data's; the list is stored only when the group is still in the data
    // set and unchanged. copy receives the group as it then is.
    void completeDigests(Node* node, NodeBinGroup& copy);
    // The match rule on two complete copies; files boundary digests under BOUND2.
    QByteArray matchCopies(Node* a, const NodeBinGroup& A, Node* b, const NodeBinGroup& B);
    void fileBoundaries(Node* b, const QList<QByteArray>& mb, const QList<QByteArray>& ma);

    // Under the mode lock: the path entries of the sides the group is on follow its path.
    void followPath(Node* node, const QString& path);

    // ---- the edits' steps (the mode lock is held) ----
    // A copy of a group that is still in the data set and has a path; false otherwise.
    bool copyOfGroup(Node* node, NodeBinGroup& copy);
    // copyOfGroup of a folder group whose digests pair with its names by position, completing
    // them when the group holds a sample only; false (logged) for a zip group or a list that
    // cannot be completed.
    bool copyOfFolderGroup(Node* node, NodeBinGroup& copy);
    // Writes the edited copy into the stored group in one hold of Data's lock, its path
    // re-keyed in the path maps; false when the group has left.
    bool storeEdited(Node* node, NodeBinGroup& copy);
    bool renameMembers(Node* node, const QStringList& from, QStringList& to, bool uniqueTargets);
};
