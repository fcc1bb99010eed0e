#pragma once

// What the re-node pipelines of the file modes share. A re-node brings the nodes of a data
// set up to date with the disk: a node whose file no longer exists leaves the data set (and
// is reported with sig_deleteNode); in repair mode every other node's feature is computed
// again from its file, and a node whose feature changed gets the new one through the data
// set's locked update (its leaves move in the tree, it stays on its own side), loses the edges
// that no longer hold and is searched again for partners.
//
//   producer  the given nodes, or every node of both sides from the last to the first (so a
//             node leaving never shifts an index still to be visited), after the skip count;
//             a node not in the data set is reported, a vanished file leaves, the rest is
//             queued
//   consumer  the feature test and the new search for each node queued
//
// A node stored with a relative or unclean path gets its clean absolute path (the path map
// follows). An image that cannot be read now keeps its stored feature.

#include "engine/ThreadReEdge.h"

#include <memory>

class ThreadFileReNode : public ThreadPipeline
{
    Q_OBJECT
public:
    Data* const data;
    const QList<Node*> nodeList;
    const int skip;
    const bool repair;
    RemovedNodes removed;

    virtual PairEdgeWriter::Rule rule() const = 0;
    virtual std::atomic<int>* waitCounter() = 0;
    // An empty node of the data set's type; null when the mode table does not know it.
    Node* scratchNode() const;

protected:
    ThreadFileReNode(Data* data, QList<Node*> nodes, int skip, bool repair);

    virtual ThreadStage* newProducer(ThreadBuf<Node*>* buf, ThreadStatus* stat) = 0;
    virtual ThreadStage* newConsumer(ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat) = 0;

private:
    void runStages() override;

    std::unique_ptr<Node> proto;
};

class ReNodeListStage : public ThreadStage
{
public:
    ReNodeListStage(ThreadFileReNode* rn, ThreadBuf<Node*>* buf, ThreadStatus* stat);

protected:
    void work() override;

private:
    // False when the run is stopped.
    bool testNode(Node* n);

    ThreadFileReNode* const rn;
    ThreadProducer<Node*> out;
};

class ReNodeStage : public ThreadStage
{
public:
    ReNodeStage(ThreadFileReNode* rn, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat);

protected:
    void work() override;

private:
    // False after a caught failure.
    bool handleNode(Node* n);
    bool searchAgain(Node* n);

    ThreadFileReNode* const rn;
    ThreadConsumer<Node*> input;
    ThreadStatus* const stat;
    PairEdgeWriter writer;
    int compType = 1;
    int nLoop = 1;
};
