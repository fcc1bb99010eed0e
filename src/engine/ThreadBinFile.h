#pragma once

// The search of the Bin file mode: every image file below the targets gets a node with the
// MD5 digest of its whole contents, and two files with the same digest are joined by an edge
// whose key is the data set's match text ("1:1" same file name, "1:0" different names).
//
//   1  _TBF_TargetList2Target   target list -> targets (the common search stage)
//   2  _TBF_Target2DirInfo      the folder walk, dealt to N workers
//   3  _TBF_DirInfo2NewNode     digests and nodes
//   4  _TBF_Node2NewEdge        one candidate search per node: the files of the same digest
//
// A file that cannot be read has no digest: it is counted and gets no node, so unreadable
// files are never shown as copies of each other.

#include "engine/ThreadFileSearch.h"

class ThreadBinFile : public ThreadSearch
{
    Q_OBJECT
public:
    ThreadBinFile(Data* data, QStringList targets, bool bUpdate);

protected:
    // Writes "nThread=" and the worker count on the standard error stream.
    void runStarts(int nThread) override;
    ThreadStage* newWalkStage(SearchPipe& pipe) override;
    ThreadStage* newWorkerStage(SearchPipe& pipe, int index) override;
    ThreadStage* newEdgeStage(SearchPipe& pipe) override;

private:
    static DealCounters counters;
};

class _TBF_Target2DirInfo : public FileWalkStage
{
public:
    using FileWalkStage::FileWalkStage;
};

class _TBF_DirInfo2NewNode : public FileWorkerStage
{
public:
    _TBF_DirInfo2NewNode(ThreadSearch* search, SearchPipe* pipe, int index);
};

class _TBF_Node2NewEdge : public FileEdgeStage
{
public:
    using FileEdgeStage::FileEdgeStage;

protected:
    void handleNode(Node* n) override;
};
