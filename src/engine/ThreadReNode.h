#pragma once

// What the re-node pipelines of every mode share. A re-node brings the nodes of a data set up
// to date with the disk: a node whose file, folder or zip archive no longer exists leaves the
// data set (and is reported with sig_deleteNode); in repair mode every other node's feature is
// computed again from the disk, and a node whose feature changed gets the new one through the
// data set's locked update (its leaves move in the tree, it stays on its own side), loses the
// edges that no longer hold and is searched again for partners.
//
//   producer  the given nodes, or every node of both sides from the last to the first (so a
//             node leaving never shifts an index still to be visited), after the skip count;
//             a node not in the data set is reported, a vanished path leaves, the rest is
//             queued
//   consumer  the feature test and the new search for each node queued: FileReNodeStage for
//             the file layouts here, GroupReNodeStage (ThreadGroupReNode.h) for the groups
//
// A node stored with a relative or unclean path gets its clean absolute path (the path map
// follows). An image that cannot be read now keeps its stored feature.

#include "engine/ThreadReEdge.h"

#include <memory>

class ThreadReNode : public ThreadPipeline
{
    Q_OBJECT
public:
    Data* const data;
    const QList<Node*> nodeList;
    const int skip;
    const bool repair;
    RemovedNodes removed;

    virtual PairEdgeWriter::Rule rule() const = 0;
    // An empty node of the data set's type; null when the mode table does not know it.
    Node* scratchNode() const;

protected:
    ThreadReNode(Data* data, QList<Node*> nodes, int skip, bool repair);

    virtual ThreadStage* newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat) = 0;
    virtual ThreadStage* newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat) = 0;

private:
    void runStages() override;

    std::unique_ptr<Node> proto;
};

class ReNodeListStage : public ThreadStage
{
public:
    ReNodeListStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, ThreadStatus* stat);

protected:
    void work() override;

private:
    // False when the run is stopped.
    bool testNode(Node* n);

    ThreadReNode* const rn;
    ThreadProducer<Node*> out;
};

// What the consumers share: the loop over the queued nodes (a null end item, or a node no
// longer in the data set, is only counted) and the pair rating of the run.
class ReNodeConsumerStage : public ThreadStage
{
protected:
    ReNodeConsumerStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat,
                        PairEdgeWriter::BelowLimit below);

    void work() override;
    // Reads the settings of the run, once, before the first node.
    virtual void begin() {}
    // False after a caught failure, which ends the run.
    virtual bool handleNode(Node* n) = 0;
    // Reports the node and takes it out of the data set; the coordinator destroys it later.
    void dropNode(Node* n);
    // After the node's feature changed: its edges that no longer hold are destroyed by the
    // data set, and each lost partner is reported with sig_updateEdgeView.
    void dropLostEdges(Node* n);
    // Rates the node against each candidate (until a stop); made counts the pairs that gave
    // or kept an edge. False after a caught failure.
    bool ratePairs(Node* n, const QList<Node*>& cands, int& made);

    ThreadReNode* const rn;
    ThreadStatus* const stat;
    PairEdgeWriter writer;
    int compType = 1; // COMP_TYPE, read in work()

private:
    ThreadConsumer<Node*> input;
};

// The consumer of the file layouts: a changed feature is searched again in up to
// KDTREE_NLOOP_SEARCH passes (one for a digest), until a pass in which fewer than half of the
// candidates gave or kept an edge.
class FileReNodeStage : public ReNodeConsumerStage
{
public:
    FileReNodeStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat);

protected:
    void begin() override;
    bool handleNode(Node* n) override;

private:
    bool searchAgain(Node* n);

    int nLoop = 1;
};

// The consumer of the group layouts. In repair mode a group is read from the disk as the group
// search reads it (a folder's image files below it, a zip archive's entries without the
// refused names) and sampled with GRP_SIM_TYPE; a group whose names or features come out
// empty, stored or read, leaves the data set. A group whose sample differs is changed in
// place on its own side (names, features, leaves), its edges that no longer hold are dropped,
// and it is rated once against its candidates and the partners it keeps: a pair without an
// edge is joined by the data set's rule (Data::joinTextLocked: for the groups with features
// a second ratio m1 that reaches VIEW_SIM_VAL_LIMIT_EDGE), an existing edge takes the new text.
//
// Both consumers forget the pairs a changed node was rated in before its change (as the
// candidate of another changed node, with its old feature), so those are rated again.
class GroupReNodeStage : public ReNodeConsumerStage
{
public:
    GroupReNodeStage(ThreadReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat);

protected:
    void begin() override;
    bool handleNode(Node* n) override;

private:
    // The group as the disk holds it now (repair) or as stored; null when it has no names or
    // no features. False after a caught failure.
    bool readGroupNow(const Node* copy, std::unique_ptr<Node>& now);
    bool rateAgain(Node* n);

    int grpSimType = 2;
};

// The body of a re-node coordinator over its two stage classes and its rating rule. Each
// pipeline class derives from it with a meta-object of its own (its name is the one the
// failure lines give).
template <class ProducerT, class ConsumerT, PairEdgeWriter::Rule R> class ReNodeOf : public ThreadReNode
{
public:
    ReNodeOf(Data* data, QList<Node*> nodes, int skip, bool repair) : ThreadReNode(data, nodes, skip, repair) {}

    PairEdgeWriter::Rule rule() const override { return R; }

protected:
    ThreadStage* newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat) override
    {
        return new ProducerT(this, buf, stat);
    }
    ThreadStage* newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat) override
    {
        return new ConsumerT(this, buf, in, stat);
    }
};
