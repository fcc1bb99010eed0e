#pragma once

// What the re-edge and re-node pipelines of the file modes share: the rule that rates a pair
// and keeps its edge, the two-stage re-edge pipeline over a data set's edges and work groups,
// and the nodes the stages take out of the data set, which the coordinator destroys once both
// stages have ended (a queued pair may still name them until then; receivers of
// sig_deleteNode use the pointer only as a key).
//
// Rating rules:
//   similarity (average hash, keypoints): text and whether the pair joins :=
//     Data::joinTextLocked (two files join when their similarity reaches
//     VIEW_SIM_VAL_LIMIT_EDGE, two groups when their second ratio m1 reaches it); a pair
//     without an edge gets one when it joins;
//   match (MD5): text := Data::matchTextLocked; a pair gets an edge when the text is not empty.
// An existing edge gets the new text. Edges are filed on the pair's side (query pairs on the
// query side) in the same hold that tests that both nodes are still in the data set, so no
// edge is ever filed under a node that has left.

#include "engine/ThreadPipeline.h"
#include "engine/ThreadStage.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>

#include <atomic>

class Data;

using NodePair = QPair<Node*, Node*>;

// One work item of a re-edge: a pair to rate (a, b), or, for a walk over digests, the nodes
// filed under one digest (group, digest set); anything else is the end item.
struct ReEdgeItem
{
    Node* a = nullptr;
    Node* b = nullptr;
    QList<Node*> group;
    bool digest = false;
};

// The nodes the stages of a run took out of the data set, destroyed together once the stages
// have ended.
class RemovedNodes
{
public:
    RemovedNodes() = default;
    RemovedNodes(const RemovedNodes&) = delete;
    RemovedNodes& operator=(const RemovedNodes&) = delete;
    ~RemovedNodes() { deleteAll(); }

    void keep(Node* n);
    void deleteAll();

private:
    QMutex mutex; // guards nodes
    QSet<Node*> nodes;
};

// One run's pair rating; only the thread of the stage that owns it uses it.
class PairEdgeWriter
{
public:
    enum Rule
    {
        RULE_SIMILARITY,
        RULE_MATCH
    };
    // What an existing edge gets:
    //   BELOW_VIEW    the new text; a pair whose rating no longer makes an edge is handed to
    //                 the view with sig_updateEdgeView (the frame rates it again and drops the
    //                 row), any other with sig_updateEdge (the re-edge); a match code's edge
    //                 is kept and gets sig_updateEdge only when its code changed
    //   BELOW_UPDATE  the new text only while the rating still makes an edge, and
    //                 sig_updateEdge whenever the text differs (the re-node of the file
    //                 layouts and of the MD5 groups)
    //   BELOW_REKEY   the new text and sig_updateEdge whenever the text differs (the re-node
    //                 of the groups with features)
    enum BelowLimit
    {
        BELOW_VIEW,
        BELOW_UPDATE,
        BELOW_REKEY
    };
    enum Result
    {
        SKIPPED, // rated before in this run, or a node has left
        NO_EDGE, // rated, no edge made or kept
        EDGED    // rated, an edge made or kept
    };

    PairEdgeWriter(ThreadPipeline* co, Data* data, Rule rule, BelowLimit below);
    // Reads VIEW_SIM_VAL_LIMIT_EDGE; called once at the start of the stage.
    void begin();
    // Rates the pair once per run (whichever node comes first), the node of the lower id as the
    // first of the pair, and makes, updates or reports its edge. False on a caught failure, which ends the run.
    bool ratePair(Node* x, Node* y, Result& result);
    // A node leaves the data set: its pairs are forgotten so that a later node at the same
    // address is rated afresh.
    void forget(Node* n);

private:
    ThreadPipeline* const co;
    Data* const data;
    const Rule rule;
    const BelowLimit below;
    float limit = 0.7f;
    QSet<NodePair> rated;
};

// The coordinator of a re-edge: re-checks the given edges (all of both sides when none are
// given), then proposes every pair of nodes that share a bucket of the data set's partition
// tree, unless edges were given; the skip index counts over the edges, then the buckets. The
// MD5 re-edge walks digests instead: the producer queues the nodes of each digest, the
// consumer drops the vanished ones and matches the rest; the skip index counts digests and is
// cut to their number.
//
// Progress: the value starts at the skip index and the maximum is the number of edges (of
// digests); the maximum grows by one for each bucket pair queued. The producer counts an edge
// it does not queue; the consumer counts every item it takes: a pair, a digest, the end item.
class ThreadReEdge : public ThreadPipeline
{
    Q_OBJECT
public:
    Data* const data;

    // The nodes taken out of the data set during the run; destroyed by the coordinator after
    // its stages have ended.
    RemovedNodes removed;

    // For the stages.
    const QList<Edge*> edgeList;
    const int skip;
    virtual PairEdgeWriter::Rule rule() const = 0;
    // The groups whose pairs are proposed, as snapshots taken under the data set's locks.
    virtual QList<QList<Node*>> workGroups();
    // Whether the walk re-checks edges before the groups (the MD5 re-edge walks digests only).
    virtual bool walksEdges() const { return true; }

    // For the stages: the node is still in the data set and its file still exists; a node
    // whose file vanished leaves the data set. Either way a node found gone is reported.
    bool nodeLives(Node* n);
    QString pathOf(Node* n);

protected:
    ThreadReEdge(Data* data, QList<Edge*> edges, int skip);

    // The stages of the pipeline class, named after it.
    virtual ThreadStage* newProducer(ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat) = 0;
    virtual ThreadStage* newConsumer(ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat) = 0;

private:
    void runStages() override;
};

// Producer: the edges to re-check, then the pairs of every bucket; or the digests.
class ReEdgeProducerStage : public ThreadStage
{
public:
    ReEdgeProducerStage(ThreadReEdge* re, ThreadBuf<ReEdgeItem>* buf, ThreadStatus* stat);

protected:
    void work() override;

private:
    // False when the run is stopped.
    bool checkEdge(Edge* e);
    bool proposeGroup(const QList<Node*>& group);
    bool putPair(Node* a, Node* b);

    ThreadReEdge* const re;
    ThreadProducer<ReEdgeItem> out;
};

// Consumer: rates each pair queued, or the pairs of each digest queued.
class ReEdgeConsumerStage : public ThreadStage
{
public:
    ReEdgeConsumerStage(ThreadReEdge* re, ThreadBuf<ReEdgeItem>* buf, const ThreadStatus* in, ThreadStatus* stat,
                        PairEdgeWriter::Rule rule);

protected:
    void work() override;

private:
    // The pairs of one digest's nodes that are still there; false on a caught failure.
    bool rateDigest(QList<Node*> nodes);
    bool ratePair(Node* a, Node* b);

    ThreadReEdge* const re;
    ThreadConsumer<ReEdgeItem> input;
    ThreadStatus* const stat;
    PairEdgeWriter writer;
};
