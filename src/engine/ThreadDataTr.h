#pragma once

// Mode conversion: carries the files and folders of one data set (the source) and the edge
// levels the user raised in it into the data set of another mode (the target). Three
// two-stage pipelines run one after another:
//
//   1 prune the target    every target node whose file or folder is gone leaves the target
//                         (sig_deleteNode)
//   2 carry edge levels   every source edge above EDGE_LEVEL_DEF gets its pair in the target,
//                         joined by an edge (made even when the target finds the pair
//                         dissimilar) that takes the source edge's level
//   3 convert the nodes   every source node whose file exists gets its target node (a node the
//                         target holds for the path is updated), and the target's own rules
//                         add the edges to its candidates
//
// Before the first pipeline the target's base folder becomes the source's.
//
// The source is only read: a source node whose file is gone is skipped, never removed, since
// the source's frame still shows it. Target nodes that leave are destroyed when the run ends
// (the receivers of sig_deleteNode use the pointer only as a key). Every wait of a stage is a
// timed poll that looks at the stop flag again; a wait for a node or an edge that the target
// was asked to file gives up after waitPolls polls and treats it as refused, so no answer of
// a data set can hold the run. The conversion reports no end reason of its own: the window
// reports the end.

#include "engine/ThreadPipeline.h"
#include "engine/ThreadReEdge.h"
#include "engine/ThreadStage.h"

#include <QPair>
#include <QSet>

#include <atomic>

class Data;

class ThreadDataTr : public ThreadPipeline
{
    Q_OBJECT
public:
    // How often, every WAIT_POLL_MS, a stage looks for a node or an edge it had the target
    // make before it takes it as refused.
    static constexpr int WAIT_POLL_MS = 50;
    static constexpr int WAIT_POLLS = 20;

    ThreadDataTr(Data* source, Data* target);

    Data* const source; // not owned
    Data* const target; // not owned

    // ---- for the stages ----
    // The target nodes pipeline 1 took out; destroyed when the run has ended.
    RemovedNodes removed;
    // Waits until the target holds the node (the edge); false when it does not within the
    // bound, or the run was stopped.
    bool waitForNode(Node* node);
    bool waitForEdge(Edge* edge);
    // The path of a node as the data set holds it (empty while its contents are in a cache
    // block file).
    static QString pathOf(Data* data, Node* node);
    // The target node for the source node: the one the target holds for its path, or a new one
    // (null when the target makes none or refuses it).
    Node* targetNodeFor(Node* sourceNode);

protected:
    void runStages() override;

private:
    template <class Producer, class Consumer, class T> void runPipeline(IniKey capacity, int max);
};

// ---- pipeline 1: prune the target ----

// Puts every target edge.
class _TDATA_TR_ToData2ToEdge : public ThreadStage
{
public:
    _TDATA_TR_ToData2ToEdge(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, ThreadStatus* stat);

protected:
    void work() override;

private:
    ThreadDataTr* const tr;
    ThreadProducer<Edge*> out;
};

// Takes out of the target the nodes of each edge whose file or folder is gone.
class _TDATA_TR_ToEdge2ToNode : public ThreadStage
{
public:
    _TDATA_TR_ToEdge2ToNode(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, const ThreadStatus* in, ThreadStatus* stat);

protected:
    void work() override;

private:
    void pruneNode(Node* n);

    ThreadDataTr* const tr;
    ThreadConsumer<Edge*> input;
    ThreadStatus* const stat;
};

// ---- pipeline 2: carry the edge levels ----

// Puts the source edges whose level is above EDGE_LEVEL_DEF.
class _TDATA_TR_Data2Edge : public ThreadStage
{
public:
    _TDATA_TR_Data2Edge(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, ThreadStatus* stat);

protected:
    void work() override;

private:
    ThreadDataTr* const tr;
    ThreadProducer<Edge*> out;
};

// Joins the target nodes of each source edge's pair and gives the edge the source's level.
class _TDATA_TR_Edge2Edge : public ThreadStage
{
public:
    _TDATA_TR_Edge2Edge(ThreadDataTr* tr, ThreadBuf<Edge*>* buf, const ThreadStatus* in, ThreadStatus* stat);

protected:
    void work() override;

private:
    void carry(Edge* e);

    ThreadDataTr* const tr;
    ThreadConsumer<Edge*> input;
    ThreadStatus* const stat;
};

// ---- pipeline 3: convert the nodes ----

// Puts the source nodes whose file or folder exists.
class _TDATA_TR_Data2Node : public ThreadStage
{
public:
    _TDATA_TR_Data2Node(ThreadDataTr* tr, ThreadBuf<Node*>* buf, ThreadStatus* stat);

protected:
    void work() override;

private:
    ThreadDataTr* const tr;
    ThreadProducer<Node*> out;
};

// Makes or updates the target node of each source node and the target's edges to its
// candidates.
class _TDATA_TR_Node2Node : public ThreadStage
{
public:
    _TDATA_TR_Node2Node(ThreadDataTr* tr, ThreadBuf<Node*>* buf, const ThreadStatus* in, ThreadStatus* stat);

protected:
    void work() override;

private:
    void convert(Node* n);
    // Writes the source node's data into the target's node for the same path.
    void update(Node* t, Node* c);
    void edgeCandidates(Node* t);

    ThreadDataTr* const tr;
    ThreadConsumer<Node*> input;
    ThreadStatus* const stat;
    bool groupLayout = false;
    int compType = 1;
    QSet<QPair<Node*, Node*>> examined; // the pairs looked at in this run, smaller address first
};
