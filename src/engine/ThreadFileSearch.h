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
#include <vector>

class SearchIndexAsOf;
class ThreadHelpers;

// The node's record as a data file holds it: two nodes of one type with the same id, path
// and level have equal records exactly when their features are equal.
QByteArray recordOf(const Node* node);

// Stage 2. Breadth first over the folders that hold no image file of their own; the first
// folder on each path down that holds one is dealt with every image file below it (its
// sub-folders are not walked on their own), in DirInfo items of at most FILES_PER_ITEM files
// in file order, as equal in size as the folder allows, so that one large folder keeps every
// worker busy. A single-file target is dealt as the DirInfo (its folder, [the file]) whatever
// its type; zip archives are never opened. The progress maximum grows by the image files dealt.
class FileWalkStage : public SearchWalkStage
{
public:
    FileWalkStage(ThreadSearch* search, SearchPipe* pipe);

    static constexpr int FILES_PER_ITEM = 32;
    // A folder's files in runs of at most FILES_PER_ITEM, in file order, their sizes differing
    // by one at most (100 files: four of 25); none for no file.
    static QList<QStringList> splitIntoItems(const QStringList& files);

protected:
    void walkTarget(const QString& target) override;

private:
    bool knowsNodes = false; // the data set's files are known to rules (before the first walk)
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
// handled, the memory limit is tested. The worker reads NODE_LEVEL_DEF and B_LIMIT_MEM once,
// when it starts.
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
    quint8 levelDef = 0;         // NODE_LEVEL_DEF, the level of a new node
    bool limitMem = false;       // B_LIMIT_MEM: the memory limit is tested
};

// A set of nodes that stays short as a rule (the partners one search meets): a list while it
// is, a hash set beyond.
class ShortNodeSet
{
public:
    bool contains(Node* n) const { return set.isEmpty() ? list.contains(n) : set.contains(n); }
    void insert(Node* n);
    void remove(Node* n);
    void clear();

private:
    static constexpr int LIST_MAX = 32;
    QVector<Node*> list;
    QSet<Node*> set; // all of them, once there are more than LIST_MAX
};

// Stage 4 helpers. The stage reads COMP_TYPE and EDGE_LEVEL_DEF once at its start.
class FileEdgeStage : public SearchEdgeStage
{
public:
    FileEdgeStage(ThreadSearch* search, SearchPipe* pipe);

protected:
    void begin() override;
    // Before this stage takes a node out or changes the tree (what other threads may be
    // reading).
    virtual void beforeChange() {}

    // Candidates whose file no longer exists leave the data set and cands; the owner is told
    // (sig_deleteNode) and the node is destroyed. Each candidate's file is looked for once a
    // run: a node is a candidate of many nodes, and a file system call for each of them made
    // this stage the slowest of the search.
    void dropVanished(QList<Node*>& cands);
    // Whether the node's file is there (a node without a path counts as there). No lock of
    // this stage's; any thread.
    bool fileThere(Node* n) const;
    // The node came from its file in this run (a worker just read it): as a candidate it is
    // not looked for again.
    void markPresent(Node* n)
    {
        if (!filedThisRun(n))
            present.insert(n);
    }
    // A file listed by two targets: counted once more.
    void refused(Node* node) override;
    // Re-checks the node's edges after its feature may have changed; each dropped partner is
    // reported with sig_updateEdgeView. True when there was one.
    bool reEdge(Node* n);
    // The pair (a, b) of n and c, lower id first; false when it was rated before in this run
    // (each pair is rated once, whichever of its nodes comes first).
    bool firstRating(Node* n, Node* c, Node*& a, Node*& b);
    // The same with the pair's order (nodeIdLess(n, c)) and filedThisRun(c) known.
    bool firstRating(Node* n, Node* c, bool nFirst, bool cFiledThisRun, Node*& a, Node*& b);
    // Makes the pair's edge with the key text, or writes the text into its existing edge when
    // it differs; emits sig_newEdge or sig_updateEdge. False after a caught failure.
    bool putEdge(Node* a, Node* b, const QByteArray& text);
    // Makes the edge of a pair known to have none, on the pair's side (Data::pairSide): none
    // for a side other than 1 or 2. False after a caught failure.
    bool putNewEdge(Node* a, Node* b, const QByteArray& text, int side);

    // Whether the node was filed in this run: its id was given in it (ids only grow).
    bool filedThisRun(const Node* n) const { return n->nid >= firstNid; }

    int compType = 1;
    int edgeLevelDef = 1; // EDGE_LEVEL_DEF, read at the start
    quint64 removals = 0; // nodes dropVanished took out in this run

private:
    // The pairs rated in this run, but for a pair of two nodes filed in this run: those are
    // searched in walk order, so only the later one's search meets the earlier one, and
    // metNow (the partners met in the current node's search) keeps them from being rated
    // twice. Only the edge stage's thread uses these sets.
    QSet<QPair<Node*, Node*>> mPair;
    int firstNid = 0;          // the first id given in this run
    ShortNodeSet metNow;       // partners met in the search of searching
    Node* searching = nullptr; // the node whose search runs
    // nodes known before the run whose file was found in it (the nodes filed in it count as
    // found); only this stage removes nodes
    QSet<Node*> present;
};

// Stage 4 of the searches that rate by a similarity (average hash, keypoints). Per node, up to
// KDTREE_NLOOP_SEARCH search loops: every candidate the tree proposes (not cut to NE_MAX:
// 12 copies of one picture make all 66 pairs), the vanished ones dropped, the node's
// edges re-checked (candidates again when that dropped any; a node at its first search after
// its filing has none), then each candidate rated once per run; a pair at or above
// VIEW_SIM_VAL_LIMIT_EDGE gets its edge. A further loop follows
// while at least half of a loop's candidates were similar. A stop does not cut a node's
// search short.
//
// With more than one worker, a data set whose index searches as of a filing
// (Data::indexAsOf) and the file of every node it holds at the start still there, the fresh
// nodes are taken in runs: each is filed and its search held, and when the run ends (the run
// is full; the queue is empty, another kind of item comes or the input ends: then every run is
// finished) the searches of the first loop and their ratings are made side by side on the
// workers' helpers (by this stage alone when few nodes wait in the queue), with nothing
// changing the nodes or the tree meanwhile, while this stage finishes the run before: each
// node's loops in filing order as above, with what was found (it waits for the helpers before
// it takes a node out or changes the tree). Each search sees the tree as it stood at the
// node's filing (its later leaves and the splits they made unseen), so the edges, their order
// and their keys are those of searching each node at once.
// A node taken out meanwhile (its file gone) makes the later nodes of the run search again.
class SimilarityEdgeStage : public FileEdgeStage
{
public:
    SimilarityEdgeStage(ThreadSearch* search, SearchPipe* pipe);
    ~SimilarityEdgeStage() override;

    // The most nodes a run takes before it is searched (or half the workers' queue, when that
    // is less: a small queue keeps the runs short): a longer run wakes the helpers less often,
    // and keeps more of the tree's earlier shape meanwhile.
    static constexpr int MAX_RUN = 512;
    // The nodes waiting in the workers' queue from which a run's searches go to the helpers
    // (at most a sixteenth of the queue: none for a queue of less than 16 slots); with fewer,
    // this stage makes them alone and the workers go on.
    static constexpr int SIDE_BY_SIDE_BACKLOG = 64;

protected:
    void begin() override;
    void handleNode(Node* n) override;
    void filed(Node* node) override;
    void beforeWait() override { flushRuns(); }
    void end() override { flushRuns(); }
    void beforeChange() override { quiesce(); }
    void storeChanged(Node* stored, Node* fresh) override;

private:
    // A fresh node of the run, and what its first search found (prepared: the search ran).
    struct Held
    {
        struct Rating
        {
            float first = 0.0f; // the similarity of the pair (lower id first)
            float value = 0.0f; // with its text, when first reaches the limit
            QByteArray text;
            bool nFirst = false;        // nodeIdLess(node, candidate)
            bool cFiledThisRun = false; // the candidate was filed in this run
            int side = 0;               // the pair's side (Data::pairSide), when first reaches the limit
        };
        Node* node = nullptr;
        quint64 asOf = 0;
        const void* hold = nullptr;
        bool prepared = false;
        bool allFiledThisRun = false; // every candidate was filed in this run
        QList<Node*> cands;
        std::vector<Rating> ratings; // one per candidate
    };

    // The node's loops; prep, when given, holds the first loop's search. Its searches see the
    // tree as of the filing number asOf, 0: as it stands. fresh: the node was filed in this
    // run and this is its first search.
    void searchNode(Node* n, const Held* prep, quint64 asOf, bool fresh);
    // One search loop; true when a next loop is due.
    bool searchLoop(Node* n, const Held* prep, quint64 asOf, bool fresh);
    QList<Node*> candidatesOf(Node* n, quint64 asOf);
    // The first search of a held node and its ratings, with no lock (see the class comment).
    void prepare(Held& h, const Data::SearchSettings& settings);
    // Ends the run being filed: its searches are made (on the helpers, while this stage
    // finishes the run before), and it waits for its finishing in `pending`.
    void searchRun();
    // Searches and finishes every run: nothing is left held.
    void flushRuns();
    // The nodes' loops in filing order, with what their searches found unless a node was
    // taken out since removedBefore.
    void finishRun(std::vector<Held>& prepared, quint64 removedBefore);
    void releaseRun(std::vector<Held>& held);
    // Waits for the helpers' searches, when they run.
    void quiesce();
    // Whether the file of every node the data set held at the start is there (each is then
    // known to be, see markPresent); looked for on the helpers.
    bool knownFilesPresent();

    float limit = 0.7f;
    int nLoop = 10;
    int runLimit = MAX_RUN;
    SearchIndexAsOf* index = nullptr; // null: every node is searched when it is filed
    std::unique_ptr<ThreadHelpers> helpers;
    std::vector<Held> run;       // filed, their searches to come
    std::vector<Held> pending;   // searched, to be finished
    quint64 pendingRemovals = 0; // removals when the searches of pending began
    Data::SearchSettings runSettings;
    bool helpersBusy = false; // the helpers search run
    Node* lastFiled = nullptr;
};
