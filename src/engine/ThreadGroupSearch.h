#pragma once

// What the searches of the three group modes (MD5, average hash, keypoints) share: the walk
// that turns folders and zip archives into groups, the worker that makes and updates group
// nodes, and the edge stage that joins each new group to its candidates. A mode's search
// derives its stages from these and says only what differs: how a group's features are
// sampled and compared (GroupWorkerStage::newGroup, sameGroup), on which side the workers
// work, how a pair is rated (GroupEdgeStage::rate), its failure texts and what its progress
// counts.
//
// Everything else goes through the data set's virtual operations: addNode files a new group,
// setNode stores a recomputed one, candidateNodes, reEdgeNode, findEdge and the rating serve
// the edge stage. Features are computed in the workers, outside every lock of the data set.

#include "core/AuxZip.h"
#include "engine/ThreadFileSearch.h"

#include <QList>
#include <QString>
#include <QStringList>

// Stage 2. Breadth first from each target: a folder that directly holds an image file is one
// group with every image file below it (sorted by path; its sub-folders and the zip archives
// in it belong to it and are not walked); a folder without images of its own makes each of
// its zip archives a group and hands its sub-folders to the walk. A target that is not a
// folder yields nothing. The progress maximum grows by one per group dealt.
class GroupWalkStage : public SearchWalkStage
{
public:
    GroupWalkStage(ThreadSearch* search, SearchPipe* pipe);

protected:
    void walkTarget(const QString& target) override;

private:
    bool dealGroup(const DirInfo& info);
};

// What a group is made of when a worker looks at it.
struct GroupInput
{
    QString path;                // the folder or the archive
    bool bDir = false;           // a folder (else a zip archive)
    QStringList names;           // folder: image paths relative to it; zip: entry names
    QStringList files;           // folder: the full paths of its image files
    QList<ZipEntryInfo> entries; // zip: its entries (refused names left out), not yet read
};

// The failure messages of a mode's worker and what its progress counts.
struct GroupWorkerTexts
{
    QString msgAlloc;  // making the features and node of a new group, an allocation failure
    QString msgOther;  // the same, any other failure
    QString msgUpdate; // recomputing the features of a known group
    // With bUpdate, a known group whose recomputation gives no features is counted.
    bool countEmptyUpdate = true;
};

// Stage 3. For each DirInfo (one group): a group the data set knows is only counted, or with
// bUpdate recomputed and, when its names or features changed, the recomputed copy queued; a
// new group with features gets a node (without an id) for the worker's side, which is queued.
// The edge stage files and stores them.
// After each new group, node or not, the worker marks its word and tests the memory limit.
class GroupWorkerStage : public SearchWorkerStage
{
public:
    GroupWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index, const GroupWorkerTexts& texts);

    // Reads what the group is made of (a folder's files as the walk listed them); false for a
    // path that is neither a folder nor a zip. The re-node reads groups the same way.
    static bool readGroup(const DirInfo& info, GroupInput& in);

protected:
    void begin() override;
    void handleDirInfo(const DirInfo& info) override;

    // A new node of the mode (nid and level not yet set) with the sampled features of the
    // group, or null when the sample gives none (a group without images). Runs in the worker,
    // without any lock; may throw.
    virtual Node* newGroup(const GroupInput& in) = 0;
    // Whether a recomputed group (fresh, from newGroup) equals the stored one (a copy): the
    // same names in the same order and the same sampled features.
    virtual bool sameGroup(const Node* stored, const Node* fresh) = 0;
    // The side the worker files new groups on and looks up known ones: COMP_TYPE by default.
    virtual int workSide() const { return compType; }

    int compType = 1;   // COMP_TYPE, read at the start
    int grpSimType = 2; // GRP_SIM_TYPE, read at the start

private:
    // Counts the pictures of the group that gave no feature by a failure (they cannot be read,
    // do not decode) as left out, each logged with its cause.
    void noteEmptySamples(const GroupInput& in, const Node* fresh);
    // False after a caught failure.
    bool handleNew(const DirInfo& info);
    bool handleKnown(const DirInfo& info);

    const GroupWorkerTexts texts;
};

// Stage 4. Per group: its candidates, the vanished ones dropped, its edges re-checked
// (candidates again when that reported any), the partners of its remaining self-side edges
// added, then each pair rated once per run; a pair that rate() joins gets its edge, on the
// pair's side.
class GroupEdgeStage : public FileEdgeStage
{
public:
    // countEveryItem: the progress counts every item taken (null end items and groups that
    // left the data set too), not only the groups rated.
    GroupEdgeStage(ThreadSearch* search, SearchPipe* pipe, bool countEveryItem);

protected:
    void handleNode(Node* n) override;
    // A group filed before by an overlapping target counts nothing.
    void refused(Node* node) override;
    // Data::setNode: names and features of the recomputed group.
    void storeChanged(Node* stored, Node* fresh) override;
    // Rates the pair (lower id first): text receives the edge key; true when the pair is
    // joined.
    virtual bool rate(Node* a, Node* b, QByteArray& text) = 0;

private:
    void rateCandidates(Node* n);

    const bool countEveryItem;
};

// Stage 3 of the group modes whose data set has a feature extractor (average hash,
// keypoints): the data set samples a group (Data::newGroupNode) and tells whether a
// recomputed group is unchanged (Data::sameGroupSample), both with GRP_SIM_TYPE; the worker
// works on side COMP_TYPE.
class FeatureGroupWorkerStage : public GroupWorkerStage
{
public:
    using GroupWorkerStage::GroupWorkerStage;

protected:
    Node* newGroup(const GroupInput& in) override;
    bool sameGroup(const Node* stored, const Node* fresh) override;
};

// Stage 4 of the same modes: a pair is rated by the data set's three-ratio text (both groups
// completed first) and joined exactly when its group ratio r is not 0 (a NaN counts as not 0).
// Only the groups still in the data set count as progress.
class FeatureGroupEdgeStage : public GroupEdgeStage
{
public:
    FeatureGroupEdgeStage(ThreadSearch* search, SearchPipe* pipe);

protected:
    bool rate(Node* a, Node* b, QByteArray& text) override;
};
