#pragma once

// The mode-independent data set: the graph of nodes and edges that one result frame shows,
// with a self side (the searched targets) and a query side (query images), path maps, the
// node-to-edge multimaps, id counters, cache blocks and one lock. Every mode's data set
// derives from it and overrides only its virtual operations.
//
// Sides (Data::Side): as an argument SIDE_BOTH (0) both, SIDE_SELF (1) the self side,
// SIDE_QUERY (2) the query side; as an answer SIDE_NON (0) means neither. Only the self side
// is saved.
//
// Locking: every operation documented "locked" takes `mutex` for its whole run; the lock is
// not recursive, so nothing that holds it calls a locked operation. The unlocked forms
// (containsNode, containsEdge, sideOfNode, sideOfEdge, pairSide, and the protected ...NoLock
// helpers) are for callers that hold the lock or run while no other thread changes the lists.
// A mode takes its own lock before this one, never after.
//
// The hold rule, for Data and every mode: a look-up and the change it leads to happen in one
// hold of the lock that guards them, and what a look-up found is used only within its hold
// (once the lock is let go, a node may leave and an edge may be destroyed). So removeEdge
// finds, tests and destroys the edge in one hold; addEdgeOnPairSide tests the pair's side
// and files the edge in one hold; a node leaves with its edges, path entries and list entry
// in one hold; and a mode files a node in its index only in the hold in which it finds the
// node still in the data set. A mode's multi-step edits hold the mode's lock from start to
// end, and nodes leave a mode's data set only under it, so there the mode lock's hold is the
// one hold. The pointers that queries hand out (nodeAt, edges, findNode ...) are a view: an
// operation that changes anything through one tests it again in its own hold.

#include "data/Edge.h"
#include "data/IndexedList.h"
#include "data/KeptEdge.h"
#include "data/Node.h"
#include "data/NodeEdgeMap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>
#include <memory>

class ImgFeatureOpenCV;
class QLockFile;
class SearchIndexAsOf;
struct ZipEntryInfo;

class Data
{
public:
    // The side arguments and answers (COMP_TYPE names its values 1 and 2 SELF and QUERY).
    enum Side : int
    {
        SIDE_BOTH = 0,  // as an argument: both sides
        SIDE_NON = 0,   // as an answer: on neither side (or no side for the pair)
        SIDE_SELF = 1,  // the searched targets: sNs, sEs, mNEs, mPathNodes
        SIDE_QUERY = 2, // the query images and the edges that touch them: sNq, sEq, mNEq, mPathNodeq
    };
    // The values of VIEW_NODE_FILTER_LEVEL_ENUM and VIEW_EDGE_FILTER_LEVEL_ENUM, by the names
    // of the settings' name table (which do not always say what the value does): each value
    // shows only the pairs noted.
    enum LevelFilter : int
    {
        FILTER_NON = 0,     // everything
        FILTER_ALL = 1,     // everything
        FILTER_NE = 2,      // the level equals the value (a pair: both levels do)
        FILTER_EQ = 3,      // the level differs from the value (a pair: neither level equals it)
        FILTER_OVER = 4,    // the level is at least the value (a pair: both are)
        FILTER_UNDER = 5,   // the level is at most the value (a pair: both are)
        FILTER_EQ_BOTH = 6, // nodes only: the two levels are equal (edges: everything)
        FILTER_NE_BOTH = 7, // nodes only: the two levels differ (edges: everything)
    };

    // Fields, in the documented order. The data-file threads read and fill the lists and
    // maps directly while nothing else uses the data set.
    int imode = -1;                  // the result frame's mode entry index; names the cache folder
    bool bOnMemory = true;           // false while in cache mode
    QByteArray cacheKey;             // names the own cache folder ("_default" when empty); see cacheDirOf
    bool bModified = false;          // unsaved changes
    QString strDirBase;              // base folder; node paths are stored relative to it in data files
    int uniNID = 0;                  // next node id
    int uniEID = 0;                  // next edge id
    IndexedList<Node> sNs;           // self-side nodes, owned
    IndexedList<Node> sNq;           // query-side nodes, owned
    int nCacheBlock = 10;            // nodes per cache block
    QMap<int, qint64> mCacheBlock;   // counted blocks held in memory -> their summed Node::memSize
    QList<int> lCacheBlock;          // the same blocks, most recently counted first; eviction takes the last
    IndexedList<Edge> sEs;           // self-side edges, owned
    IndexedList<Edge> sEq;           // query-side edges, owned
    QMap<QString, Node*> mPathNodes; // absolute path -> node, self side
    QMap<QString, Node*> mPathNodeq; // absolute path -> node, query side
    qint64 nMemNode = 0;             // sum of mCacheBlock
    qint64 nMemEdge = 0;             // summed Edge::memSize of the edges added since the last clear
    NodeEdgeMap mNEs;                // self-side edges filed under each of their nodes
    NodeEdgeMap mNEq;                // the same for the query side
    bool bsEsSorted = false;         // sEs is in the mode's sorted order
    bool bsEqSorted = false;         // sEq is in the mode's sorted order
    std::atomic<bool> bAbort{false}; // stop request polled by long operations (indexLoadedNodes)
    QMutex mutex;                    // guards every field above; not recursive

    Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    // Deletes no node and no edge of the data set (the modes' clear does); only the lost
    // nodes that nobody took over (takeLostNodes).
    virtual ~Data();

    // ---- the 48 virtual operations, in their fixed order ----
    virtual bool isModified();                                // locked
    virtual void setModified();                               // locked
    virtual void setDirBase(const QString& path);             // locked
    virtual QString dirBase();                                // locked
    virtual int newNID();                                     // locked
    virtual int newEID();                                     // locked
    virtual bool containsEdge(Edge* edge, int side);          // O(1), no lock
    virtual bool containsNode(Node* node, int side);          // O(1), no lock
    virtual bool containsEdgeLocked(Edge* edge, int side);    // locked
    virtual bool containsNodeLocked(Node* node, int side);    // locked
    virtual bool containsPath(const QString& path, int side); // locked; exact comparison
    virtual int nodeCount(int side);                          // locked
    QStringList selfNodePaths();                              // locked; the self side's paths, in order
    // Side 1 or 2: the node at index (kept within the side's count by the caller); side 0
    // counts through sNs, then sNq, null past the end; any other side null. Locked.
    virtual Node* nodeAt(int index, int side);
    // Side 0 looks on the self side first. Locked.
    virtual Node* findNode(const QString& path, int side);
    // The modes take the node out of the data set (not destroying it).
    virtual void removeNode(Node* node);
    // removeNode for many nodes at once: the lists are swept once at the end instead of once
    // per node and edge, and the edges that go are destroyed then.
    void removeNodes(const QList<Node*>& nodes);
    virtual void reindexNode(Node* node);
    virtual Node* newNode();
    virtual Node* newNodeFromPath(const QString& path);
    // newNodeFromPath in two halves, for a caller that reads the disk in a worker thread and
    // files the nodes on its own: readNodeFromPath reads the path and gives a new node, not
    // filed (null when the path gives none; no lock is held while reading), and
    // fileReadNode offers such a node to the self side, taking it: the node when it was
    // filed, else (the node destroyed) the node that holds its path already, or null.
    virtual Node* readNodeFromPath(const QString& path);
    virtual Node* fileReadNode(Node* node);
    virtual Edge* newEdge(Node* a, Node* b, bool force);
    virtual QList<Node*> candidateNodes(Node* node, int compType) = 0;
    // Every candidate the data set's index proposes, not cut to NE_MAX (the file searches and
    // the file re-node rate them all); candidateNodes where the mode has no such cut.
    virtual QList<Node*> allCandidateNodes(Node* node, int compType) { return candidateNodes(node, compType); }
    virtual bool isSimilar(Node* a, Node* b, QByteArray& text) = 0;
    virtual QByteArray keyTextLocked(Node* a, Node* b);
    virtual QByteArray simTextLocked(Node* a, Node* b, float* value);
    virtual QByteArray matchTextLocked(Node* a, Node* b);
    virtual QByteArray keyText(Node* a, Node* b);
    virtual QByteArray simText(Node* a, Node* b, float* value);
    virtual QByteArray matchText(Node* a, Node* b);
    virtual float similarityLocked(Node* a, Node* b);
    virtual float similarity(Node* a, Node* b);
    virtual QList<Node*> nodesOfKey(const QByteArray& key);
    virtual int edgeCount(int side);           // locked
    virtual Edge* edgeAt(int index, int side); // locked; as nodeAt
    // Files the edge on side 1 (sEs, mNEs under a then b) or 2 (sEq, mNEq); sets bModified,
    // clears the side's sorted flag and adds the edge's memSize to nMemEdge. The data set
    // owns the edge from then on. It does not test the nodes; a caller that takes the side
    // from the nodes uses addEdgeOnPairSide, which tests them in the same hold. Locked.
    virtual void addEdge(Node* a, Node* b, Edge* edge, int side);
    // A copy of sEs (1), sEq (2), or sEs followed by sEq (0). Locked.
    virtual QList<Edge*> edges(int side);
    // out := the nodes under which the edge is filed, in mNEs for side 1 and in mNEq for any
    // other side value. Locked.
    virtual void nodesOfEdge(Edge* edge, QList<Node*>& out, int side);
    // The edges filed under the given nodes, each once. Locked.
    virtual QList<Edge*> edgesOfNodes(const QList<Node*>& nodes, int side);
    // The nodes joined to the node by one edge, each once, the node itself left out. Locked.
    virtual QList<Node*> connectedNodes(Node* node, int side);
    // The newest edge filed under both nodes; side 0 looks on the self side when both nodes
    // are self nodes, on the query side when exactly one is. For a == b only an edge from the
    // node to itself counts. Locked.
    virtual Edge* edgeBetween(Node* a, Node* b, int side);
    // Deletes the edge between a and b (as edgeBetween finds it) unless its level is above
    // EDGE_LEVEL_DEF. Locked: found, tested and removed in one hold.
    virtual bool removeEdge(Node* a, Node* b, int side);
    virtual void sortEdgesLocked(int side);
    virtual void sortEdges(int side);
    // True when the view settings hide the pair (node and edge level filters, similarity
    // limits); false when it is shown.
    virtual bool isFilteredOut(Node* a, Node* b);
    virtual void indexLoadedNodes(const QMap<int, Node*>& loaded);
    // Copies the stored node's data into the caller's node with Node::copyDataTo. Locked.
    virtual void getNode(Node* stored, Node* out);
    virtual void readHeader(QDataStream& s);
    virtual void readHeader6(QDataStream& s);
    virtual void writeHeader(QDataStream& s);
    // A member dump on standard output, for diagnosis; no lock.
    virtual void printDebug();
    // ---- end of the 48 ----

    // The keypoint extractor parameters of a data set that computes keypoint features (the
    // OpenCV file data set overrides it); null in every other data set. computeNodeFeature
    // uses them to recompute an OpenCV file node's feature.
    virtual const ImgFeatureOpenCV* openCVExtractor() const { return nullptr; }

    // ---- what the file-layout searches ask of a data set (src/data/DataFeature.cpp) ----
    // Files the node on a side (1 or 2) under its path; false, nothing changed, when the side
    // holds that path already. The base files it in the side's path map and list, sets
    // bModified and hands it to reindexNode. Locked.
    virtual bool addNode(Node* node, int side);
    // The edge that joins the two nodes on their pair side (pairSide), or null. Locked.
    virtual Edge* findEdge(Node* a, Node* b);
    // Every edge of the node on either side, with its partner's path and side, its order,
    // key and level, so that keptEdgesRestore can file them again after the node was deleted
    // and made anew. Locked.
    KeptEdges keptEdgesOf(Node* node);
    // Files again, under the node, each kept edge whose partner the data set still holds at
    // that path and side, with a new id and the kept key and level; an edge whose partner is
    // gone, or whose pair no longer has the kept side, is left out and logged. The edges
    // filed, in the kept order. Locked.
    QList<Edge*> keptEdgesRestore(Node* node, const KeptEdges& kept);
    // After the node's feature may have changed: destroys its edges (of its own side) whose
    // pair is no longer similar (isSimilar) and lists their partners in out, each once. A
    // data set with an index also files the node again. Locked in steps.
    virtual void reEdgeNode(Node* node, QList<Node*>& out);
    // Computes the feature of a node that holds only a path, from its file: the base asks
    // computeNodeFeature; a data set with an extractor of its own overrides it. An empty
    // feature (featureSize 0) means the file could not be read. No lock.
    virtual void computeFeature(Node* node);
    // Writes a recomputed feature, file names (of a group) and path from fresh (a node of the
    // same type) into the stored node, which becomes dirty. setNode keeps a stored node's feature while the path
    // is unchanged, so a search that rehashed a known file comes this way. A data set whose
    // index holds copies of features (a partition tree) re-files the node here. Locked.
    virtual void updateNodeFeature(Node* stored, Node* fresh);

    // ---- whether a node still holds what its file holds (DataStamp.cpp) ----
    enum class DiskState
    {
        Unchanged, // the file (folder, archive) holds what the node says
        Changed,   // it changed since the node was taken from it
        Gone       // nothing is at the node's path
    };
    // Compares a node with its file (folder, archive) on disk: Gone when nothing is at its
    // path; when the stamp taken with its feature (or at its last check) matches, Unchanged,
    // or Changed where that check found other contents (NodeStamp::differs); otherwise the
    // mode's contents test decides (sameContentsOnDisk), its answer stamped. Where the mode
    // cannot tell by contents, a node without a stamp counts as unchanged (and is stamped now)
    // and one whose stamp differs as changed: a delete checks those first in a worker
    // (DiskCheck), which computes their features again. A node whose contents are in a cache
    // block is read back first (readNodeBack); Changed when that fails. Reads the disk; takes
    // the locks it needs.
    DiskState checkOnDisk(Node* node);
    // Whether the file at a work copy's path holds what the copy holds, by contents: 1 yes,
    // 0 no, -1 cannot tell (a feature says what is alike, not what is the same). -1 by
    // default; the Bin modes compare digests. No lock.
    virtual int sameContentsOnDisk(const Node* copy);
    // Whether sameContentsOnDisk can tell (the Bin modes compare digests; the others compare
    // features computed again, and their pairs).
    virtual bool checksContentsOnDisk() const { return false; }
    // Whether two work copies (their features computed from the disk now, or as stored when
    // the row was made) still make the pair that an edge with this key shows: the feature file
    // modes by a similarity at or above the edge limit, the feature group modes by ratios at
    // least those of the key (the same share of pictures).
    // False by default (the Bin modes compare digests instead). No lock.
    virtual bool copiesStillPair(Node* a, Node* b, const QByteArray& key);
    // Sets the stamp of a node that is still in the data set. Locked.
    void setNodeStamp(Node* node, const NodeStamp& stamp);
    // Whether the node's contents are in a cache block file (its path and feature empty in
    // memory). Locked.
    bool isNodeInBlockFile(Node* node);
    // Reads the cache block that holds the node's contents back into memory, so that it can be
    // checked and deleted as any other; true when it is in memory (or was all along). Its nodes
    // stay in memory from then on. The nodes of a block that cannot be read become lost nodes
    // (see takeLostNodes); false then. Takes the locks it needs.
    bool readNodeBack(Node* node);
    // Whether the node holds its digests or features for a sample of its images only, so that
    // the pairing of its pictures (the file view, the question before a delete) would first read
    // the disk to complete it. Memory only; locked. False in the modes that hold no samples.
    virtual bool holdsSampleOnly(Node* node);
    // Completes such a node to one digest or feature per image from the disk, as the mode's
    // match rule does, and keeps it; nothing for a complete node. Reads the disk; takes the locks
    // it needs, so any thread may call it.
    virtual void completeSample(Node* node);

    // ---- what the re-edge and re-node pipelines ask of a data set (DataFeature.cpp) ----
    // The groups of nodes that may be alike: the buckets of a partition tree, the files of one
    // digest. Snapshots taken under the locks that guard them; empty for a data set without
    // such groups.
    virtual QList<QList<Node*>> nodeBuckets();
    // The text of a pair and whether the re-edge and re-node pipelines join it by an edge
    // (joins): by default when simTextLocked's value reaches limit (VIEW_SIM_VAL_LIMIT_EDGE);
    // the group data sets with features weigh their second ratio m1 against it. Locked.
    virtual QByteArray joinTextLocked(Node* a, Node* b, float limit, bool* joins);
    // Writes the key of an edge that is still in the data set; false, nothing written, when it
    // is gone. Sets bModified. Locked.
    bool setEdgeKey(Edge* edge, const QByteArray& key);
    // Sets the level of an edge that is still in the data set: to level, or with step to its
    // level plus level, kept within 0 to 255 (never wrapping). False, nothing written, when the
    // edge is gone. Leaves bModified to the caller. Locked.
    bool setEdgeLevel(Edge* edge, int level, bool step = false);

    // ---- what the group-layout searches ask of a data set with an extractor of its own ----
    // A new group node (nid and level not set, not filed) for a folder with its image files
    // (names relative to it) or a zip archive with its entries (refused names already left
    // out), holding the features of the images that the sampling type selects. Null when the
    // sample gives no feature, and in a data set that makes no such groups. Decodes; no lock.
    virtual Node* newGroupNode(const QString& path, const QStringList& names, const QStringList& files,
                               const QList<ZipEntryInfo>& entries, int type);
    // Whether a freshly sampled group (from newGroupNode) holds what a copy of the stored one
    // holds: the same names in the same order and, under the sampling type, the same features
    // (a stored list that a rating has completed is compared where the sample picks). No lock.
    virtual bool sameGroupSample(const Node* stored, const Node* fresh, int type) const;
    // The places in a freshly sampled group's list (from newGroupNode) whose image gave
    // nothing: it could not be read or, in the modes that decode, did not decode or has nothing
    // to describe. Ascending; none in a data set that makes no such groups. No lock.
    virtual QList<int> emptySamples(const Node* fresh) const;

    // The name of isFilteredOut in the pipelines: true when the view filters leave the pair out.
    bool passLevelFilter(Node* a, Node* b) { return isFilteredOut(a, b); }

    // ---- the searches that a run's edge stage runs side by side ----
    // The settings a neighbour search reads, taken once for many candidates.
    struct SearchSettings
    {
        int neMax = 0;                                                // NE_MAX
        int nodeFilter = 0, nodeVal = 0, edgeFilter = 0, edgeVal = 0; // the view's level filters
        float high = 1.0f, low = 0.0f;                                // VIEW_SIM_VAL_LIMIT_HIGH, _LOW
        // The searched node has no edge yet (filed in this search, its own search still to
        // come): no edge of it is looked up, so that another thread may add edges meanwhile.
        bool searchedHasNoEdge = false;
        static SearchSettings read();
    };
    // isFilteredOut under the settings given and without the lock, for callers that know that
    // no thread changes the nodes and the index meanwhile (nor the edges of a, when the
    // settings say it has none).
    bool isFilteredOutFrozen(Node* a, Node* b, const SearchSettings& settings);
    // similarity under the same condition, without a lock; the locked one unless a data set
    // has its own.
    virtual float similarityFrozen(Node* a, Node* b) { return similarityLocked(a, b); }
    // The index of a data set that can search a node as of its filing (see SearchIndexAsOf);
    // null for the others.
    virtual SearchIndexAsOf* indexAsOf() { return nullptr; }
    void edges(QList<Edge*>& out, int side) { out = edges(side); }

    // Copies the source into the stored node (Node::copyDataTo), then marks it dirty. Locked.
    void setNode(Node* stored, Node* source);
    // Removes the node's first occurrence from sNq when it is there, else from sNs; maps,
    // edges and index untouched, the node not deleted. Also forgets the node in the cache
    // bookkeeping. Locked.
    void takeNode(Node* node);
    void appendNodeS(Node* node); // locked; maps untouched
    void appendNodeQ(Node* node); // locked; maps untouched
    int sideOfEdge(Edge* edge);   // 2 query, 1 self, 0 neither; no lock
    int sideOfNode(Node* node);   // 2 query, 1 self, 0 neither; no lock
    // 1 when both nodes are self nodes, 2 when exactly one is, 0 when neither; no lock.
    int pairSide(Node* a, Node* b);
    // The side an edge of the pair is filed on: SIDE_SELF when both are self nodes,
    // SIDE_QUERY when one is a self node and the other a query node, else SIDE_NON (two query
    // nodes, or a node that is not in the data set: such a pair gets no edge). No lock.
    int edgeSide(Node* a, Node* b);
    // Tests the pair's side (edgeSide) and files the edge there as addEdge does, in one hold.
    // The side it was filed on, or SIDE_NON when the pair has none; the edge then stays the
    // caller's. Locked.
    int addEdgeOnPairSide(Node* a, Node* b, Edge* edge);
    void setAbort(bool flag) { bAbort = flag; }
    // The mode number of the data set's exact dynamic type (1, 13, 17, 19, 20, 21), else 0,
    // and whether that mode has the group layout (false for no mode). Both are answered by
    // the mode table and defined with it (src/modes/ModeTable.cpp).
    int modeNumber() const;
    bool isGroupLayout() const;

    // Removes the node's entry from the path map of a side (1 or 2), found by its path; an
    // entry that holds the node under another path is found by a walk. No lock: for the
    // modes, which hold the lock while they take a node out.
    void unmapPathNoLock(Node* node, int side);
    // Files the node under newPath in the path map of each side that holds it under its
    // current path, then sets its path. No lock: the caller holds it.
    void rekeyPathNoLock(Node* node, const QString& newPath);

    // ---- similarity-result export and judgement report (DataSimResult.cpp) ----
    // Writes one line per edge, "\"p1\",\"p2\",value,level", the smaller path first: side 1
    // the self side, 2 the query side, 0 both (self first); limit > 0 caps the lines. The
    // value is 1 in the Bin file mode, else the similarity at the head of the edge's key.
    // False when the file cannot be opened.
    bool writeSimResult(const QString& fpath, int limit, int side);
    // The pair keys of the first two fields of every line of a list file ("#" starts a
    // comment), duplicates kept, in file order; empty when the file cannot be read.
    static QStringList readListFile(const QString& fpath);
    // Counts the pairs of a result file per similarity bin as right, similar or other against
    // the two list files and writes the table "range,right,simi,oth,sum" to fpath. False
    // when the result file or the output cannot be opened, or the bin width is not positive.
    static bool judgeSimilarity(const QString& fpath, const QString& resultPath, const QString& rightPath,
                                const QString& simiPath, float width);
    // "a,b" with the smaller path (by UTF-16 code units) first, each path a comma-separated
    // field (AuxStr::csvField: quoted only when it holds a comma, a quote or a line break).
    static QString pairKey(const QString& a, const QString& b);

    // ---- nodes lost with an unreadable cache block ----
    // Leaving cache mode and clearing the cache take the nodes whose block cannot be read back
    // out of the data set (the mode's removeNode). They are not destroyed there, since a result
    // frame may still show them in its rows: the data set keeps them in a list of its own, the
    // frame takes them over and destroys them once their rows are gone, and whatever nobody
    // took is destroyed by the modes' clear and by the destructor. Locked.
    QList<Node*> takeLostNodes();
    int lostNodeCount();

    // ---- node cache blocks ----
    // Block b holds the self-side nodes whose nid / nCacheBlock is b. Entering cache mode
    // counts the full blocks and writes the oldest ones to block files in the cache folder
    // until the budget is met, clearing their nodes down to their ids; leaving it reads back
    // exactly the blocks that were written out. The record of written blocks is kept by node,
    // so nodes added later (a search or a load in cache mode) always stay in memory.
    bool isCacheMode() const { return !bOnMemory; }
    bool hasNoCacheKey(); // locked
    // False when the node's contents are in a cache block file (the save then writes it as a
    // placeholder). Locked.
    bool isBlockInMemory(Node* node);
    bool isBlockInMemoryNoLock(Node* node) const;
    // CACHE_MEM_PATH/imode/key, or CACHE_MEM_PATH/imode/_default for an empty key. No lock.
    // A data set's own folder gets a random key ("ds-" and 32 hexadecimal digits) when it first
    // writes a block, held with a lock file for as long as the data set uses it (see
    // claimCacheFolderNoLock); a data file saved using the cache has a folder of its own keyed
    // by the MD5 of its path, which holds copies of the blocks its placeholders need.
    QString cacheDirOf(const QByteArray& key) const;
    QString cacheDir() const;
    QString cacheBlockFile(int block) const; // cacheDir()/block
    // Enters or leaves cache mode; false when a block cannot be written or read back (the
    // nodes of a block that cannot be read back become lost nodes, see takeLostNodes).
    bool setCacheMode(bool on);
    // Evicts blocks until the budget or the four-block floor is reached; false when a block
    // file cannot be written. The caller holds the lock.
    bool evictBlocks();
    // For the modes' clear, whose nodes go away: forgets the bookkeeping and deletes the cache
    // files of this data set's own cache folder and of "_default". A folder whose ".sig" names
    // an existing data file belongs to that file: only the block files this data set wrote
    // are deleted from it. Other folders of the mode entry are never touched. Locked.
    void clearCacheAll();
    // For the user's "clear cache": reads back every node held only in a block file, then
    // deletes the cache files of the own folder (with the same rule) and forgets the
    // bookkeeping. Nodes that cannot be read back are removed with removeNode and become lost
    // nodes. Locked, but not around the removals.
    void clearCache();
    // Number of blocks whose contents are in block files.
    int blocksOnDisk();
    // nid -> block file name for every record of the numbered block files in a cache folder
    // that belong to the folder of that key, read with the node type of this data set's mode.
    // No lock.
    QMap<int, QString> scanCacheFolder(const QString& dir, const QByteArray& key) const;
    // A fresh random key for a data set's own cache folder.
    static QByteArray newCacheKey();

protected:
    // A block of nodes whose contents are in a block file.
    struct CacheBlockFile
    {
        QString fileName;        // inside cacheDir()
        QVector<Node*> nodes;    // in file order; null where a node left the data set
        QVector<int> storedNids; // the nid of each record in the file
        QVector<int> nids;       // each node's nid when it was written
        QVector<QString> paths;  // each node's path when it was written
    };
    QMap<int, QVector<Node*>> mCountedBlockNodes; // counted block in memory -> its nodes
    QMap<QString, CacheBlockFile> mBlockFile;     // file name -> block held in it
    QHash<Node*, QString> mNodeBlockFile;         // node -> file name of its block
    QList<Node*> lLostNode;                       // lost nodes nobody took yet, owned (takeLostNodes)
    std::unique_ptr<QLockFile> cacheLock;         // held while the own cache folder is in use
    QString cacheLockDir;                         // the folder it holds

    // Makes sure that the own cache folder exists and that this data set holds its lock: the
    // first time, under cacheKey when it is set and free, else under a fresh key, and clears
    // the own folders of the mode entry whose lock no running program holds. False, logged,
    // when no folder can be made or locked. The caller holds the lock.
    bool claimCacheFolderNoLock();
    // Removes the own cache folder and gives up its lock (the modes' clear and the destructor:
    // no node of the data set is in it any more); cacheKey becomes empty.
    void releaseCacheFolderNoLock();

    // Reads every block back; nodes that cannot be restored are returned for removal, nodes
    // that were not filed under their restored path (re-filed while their block was on disk)
    // are filed in mPathNodes and returned in restored, for the mode's reindexNode once the
    // lock is released. No lock.
    bool readBackBlocksNoLock(QList<Node*>& lost, QList<Node*>& restored);
    bool readBackBlockNoLock(const QString& fileName, QList<Node*>& lost, QList<Node*>& restored);
    // Empties every record of the cache blocks (the modes' clear calls it with the lock held,
    // before deleting the nodes).
    void forgetCacheBookkeepingNoLock();
    // Takes a node out of the record of its block file (it left the data set, or now holds
    // fresh contents in memory).
    void detachFromBlockFileNoLock(Node* node);
    void removeCacheFilesOf(const QString& dir);
    // Takes the lost nodes out of the data set with the mode's removeNode, then keeps them in
    // lLostNode. Called without the lock (removeNode takes the mode's lock first).
    void keepLostNodes(const QList<Node*>& lost);
    // Destroys the lost nodes that nobody took (the modes' clear calls it with the lock held).
    void deleteLostNodesNoLock();

    // ---- the graph under a held lock ----
    // setNode and takeNode without the lock.
    void setNodeNoLock(Node* stored, Node* source);
    void takeNodeNoLock(Node* node);
    // Files the edge on side 1 or 2 as addEdge does.
    void fileEdgeNoLock(Node* a, Node* b, Edge* edge, int side);
    // The edge between a and b as edgeBetween finds it, with the side it was found on.
    Edge* edgeBetweenNoLock(Node* a, Node* b, int side, int* foundSide = nullptr);
    // Takes the edge out of a side's multimap (under every node it is filed under) and list,
    // clears the side's sorted flag and destroys it; false when the side does not hold it.
    bool dropEdgeNoLock(Edge* edge, int side);
    // Destroys every edge of the node on both sides (an edge from the node to itself once).
    void dropEdgesOfNodeNoLock(Node* node);
    // Empties the query side for the modes' deleteQueryInfo: destroys its edges, empties sNq,
    // sEq, mPathNodeq and mNEq and clears bsEqSorted. Gives the nodes that were only on the
    // query side, each once, in list order: they are out of the data set now and the caller's
    // to take out of its index and destroy. Locked.
    QList<Node*> releaseQuerySide();
    // Set (under the lock) while removeNodes runs: takeNodeNoLock and dropEdgeNoLock only mark
    // what leaves the lists, and the dropped edges wait in edgesLeaving until the sweep, so that
    // a list never shows a destroyed edge.
    bool bBatchRemoval = false;
    QList<Edge*> edgesLeaving;
    // An edge that leaves its side's list: marked during removeNodes, else taken out at once.
    void unlistEdgeNoLock(Edge* edge, int side);
    // An edge that has left its maps and list: destroyed, or kept for the sweep.
    void destroyEdgeLaterNoLock(Edge* edge);
};

// A block file: the text "RUVO_CACHE_BLOCK" and the key of the cache folder it belongs to
// (QString, QByteArray), then qint32 n = the number of nodes and each node's record in list
// order. Writing: false when the file cannot be opened or written.
bool writeNodeCacheBlock(const QList<Node*>& nodes, const QString& fpath, const QByteArray& key);
// Reads a block file into the nodes: the list is made to hold exactly the file's count of
// nodes (new nodes of the mode appended, surplus ones deleted), then each is read in order.
// False, logged, when the file cannot be opened, is not a block of the folder of that key,
// the stream fails or nodes of the mode cannot be made.
bool readNodeCacheBlock(QList<Node*>& nodes, const QString& fpath, int mode, const QByteArray& key);
// Copies the block file of the folder of fromKey to a block file of the folder of toKey; false,
// logged, when the source is not a block of fromKey or a file cannot be read or written.
bool copyNodeCacheBlock(const QString& from, const QByteArray& fromKey, const QString& to, const QByteArray& toKey);

// The node transfer of the mode conversion: for a node of the source data set, the node that
// the destination makes from the same file (its newNodeFromPath), or null. A file node of any
// file mode is made from its path; a folder group of any group mode is made from the folder's
// path; a zip group and a node of any other data set give null. It depends on which modes
// exist: defined with the Bin file data set (src/modes/DataBinFile.cpp).
Node* addTargetFromNode(Data* source, Data* destination, Node* sourceNode);

// What a data set with a partition tree offers the edge stage of a search, so that it can
// search several freshly filed nodes side by side and still get what it would get searching
// each one right after its filing: every leaf carries its filing number, and a search "as of"
// a number sees neither the leaves filed later nor, while it is held, the splits they caused.
class SearchIndexAsOf
{
public:
    virtual ~SearchIndexAsOf() = default;
    // Holds the node's search as of now, and gives the filing number of the node's leaf; null
    // when it cannot (the node has not exactly one leaf). Every hold is released with
    // releaseSearch; while one lasts, the index keeps what its later filings change.
    virtual const void* holdSearch(Node* node, quint64& filing) = 0;
    virtual void releaseSearch(const void* hold) = 0;
    // Releases that many holds at once.
    virtual void releaseSearches(int count) = 0;
    // allCandidateNodes as of a filing number. Locked.
    virtual QList<Node*> candidatesAsOf(Node* node, int compType, quint64 asOf) = 0;
    // The same without any lock, for callers that know that no thread changes the data set
    // meanwhile (any number of these may run at once). False, out empty, when it cannot: the
    // caller asks candidatesAsOf instead.
    virtual bool candidatesFrozen(Node* node, int compType, quint64 asOf, const Data::SearchSettings& settings,
                                  QList<Node*>& out) = 0;
    // simText under the same condition, without a lock.
    virtual QByteArray simTextFrozen(Node* a, Node* b, float* value) = 0;
};
