#pragma once

// What the searches of the three file modes (MD5, average hash, keypoints) share: the folder
// walk, the node-making worker and the helpers of their edge stages. A mode's search derives
// its four stages from these and says only what differs: its failure texts and how its edge
// stage rates a node's candidates.
//
// Everything mode-specific goes through the data set's virtual operations: computeFeature
// makes a node's feature from its file, addNode files a new node, updateNodeFeature stores a
// recomputed one, allCandidateNodes, reEdgeNode, findEdge and the rating texts serve the edge
// stage.

#include "engine/ThreadSearch.h"

#include <QByteArray>
#include <QPair>
#include <QSet>
#include <QString>

#include <memory>

// The node's record as a data file holds it: two nodes of one type with the same id, path
// and level have equal records exactly when their features are equal.
QByteArray recordOf(const Node* node);

// Stage 2. Breadth first over the folders that hold no image file of their own; the first
// folder on each path down that holds one is dealt with every image file below it (its
// sub-folders are not walked on their own), in DirInfo items of at most FILES_PER_ITEM files
// in file order, so that one large folder keeps every worker busy. A single-file target is dealt as the
// DirInfo (its folder, [the file]) whatever its type; zip archives are never opened. The
// progress maximum grows by the image files dealt.
class FileWalkStage : public SearchWalkStage
{
public:
    using SearchWalkStage::SearchWalkStage;

    static constexpr int FILES_PER_ITEM = 32;

protected:
    void walkTarget(const QString& target) override;
};

// The failure messages of a mode's worker.
struct FileWorkerTexts
{
    QString msgAlloc;  // making the feature and node of a new file, an allocation failure
    QString msgOther;  // the same, any other failure
    QString msgUpdate; // recomputing the feature of a known file
};

// Stage 3. For each file of a DirInfo: a file the data set knows is only counted, or with
// bUpdate recomputed and, when its feature changed, the recomputed copy queued; a new file
// with a feature gets a node (without an id) for the self side, which is queued. The edge
// stage files and stores them. A file whose
// feature comes out empty (unreadable) is counted and gets no node. After each file that was
// handled, the memory limit is tested.
class FileWorkerStage : public SearchWorkerStage
{
public:
    FileWorkerStage(ThreadSearch* search, SearchPipe* pipe, int index, const FileWorkerTexts& texts);

protected:
    void begin() override;
    void handleDirInfo(const DirInfo& info) override;

private:
    enum class Outcome
    {
        Counted, // only counted, memory test follows
        Empty,   // empty feature: counted, no memory test
        Queued,  // a node went to the edge stage
        Failed   // a caught failure or a stop: the rest of the DirInfo is dropped
    };
    Outcome handleNew(const QString& f);
    Outcome handleKnown(const QString& f);
    // A fresh empty node of the data set's node type; the caller owns it.
    Node* scratchNode() const;

    const FileWorkerTexts texts;
    std::unique_ptr<Node> proto; // an empty node of the data set's type, cloned for scratch nodes
};

// Stage 4 helpers. The stage reads COMP_TYPE once at its start.
class FileEdgeStage : public SearchEdgeStage
{
public:
    using SearchEdgeStage::SearchEdgeStage;

protected:
    void begin() override;

    // Candidates whose file no longer exists leave the data set and cands; the owner is told
    // (sig_deleteNode) and the node is destroyed. Each candidate's file is looked for once a
    // run: a node is a candidate of many nodes, and a file system call for each of them made
    // this stage the slowest of the search.
    void dropVanished(QList<Node*>& cands);
    // The node came from its file in this run (a worker just read it): as a candidate it is
    // not looked for again.
    void markPresent(Node* n) { present.insert(n); }
    // A file listed by two targets: counted once more.
    void refused(Node* node) override;
    // Re-checks the node's edges after its feature may have changed; each dropped partner is
    // reported with sig_updateEdgeView. True when there was one.
    bool reEdge(Node* n);
    // The pair (a, b) of n and c, lower id first; false when it was rated before in this run
    // (each pair is rated once, whichever of its nodes comes first).
    bool firstRating(Node* n, Node* c, Node*& a, Node*& b);
    // Makes the pair's edge with the key text, or writes the text into its existing edge when
    // it differs; emits sig_newEdge or sig_updateEdge. False after a caught failure.
    bool putEdge(Node* a, Node* b, const QByteArray& text);

    void filed(Node* node) override { filedNow.insert(node); }

    int compType = 1;

private:
    // The pairs rated in this run, but for a pair of two nodes filed in this run: those are
    // searched in walk order, so only the later one's search meets the earlier one, and
    // metNow (the partners met in the current node's search) keeps them from being rated
    // twice. Only the edge stage's thread uses these sets.
    QSet<QPair<Node*, Node*>> mPair;
    QSet<Node*> filedNow;      // nodes filed in this run
    QSet<Node*> metNow;        // partners met in the search of searching
    Node* searching = nullptr; // the node whose search runs
    QSet<Node*> present;       // nodes whose file was found or read in this run; only this stage removes nodes
};

// Stage 4 of the searches that rate by a similarity (average hash, keypoints). Per node, up to
// KDTREE_NLOOP_SEARCH search loops: every candidate the tree proposes (not cut to NE_MAX:
// 12 copies of one picture make all 66 pairs), the vanished ones dropped, the node's
// edges re-checked (candidates again when that dropped any), then each candidate rated once
// per run; a pair at or above VIEW_SIM_VAL_LIMIT_EDGE gets its edge. A further loop follows
// while at least half of a loop's candidates were similar. A stop does not cut a node's
// search short.
class SimilarityEdgeStage : public FileEdgeStage
{
public:
    using FileEdgeStage::FileEdgeStage;

protected:
    void begin() override;
    void handleNode(Node* n) override;

private:
    // One search loop; true when a next loop is due.
    bool searchLoop(Node* n);

    float limit = 0.7f;
};
