#pragma once

// The check that a delete runs before it trusts the rows of its nodes: the nodes whose stamp no
// longer matches the disk, that have none (read from a data file, which proves nothing about the
// disk now) or whose contents are in a cache block are computed again, off the window's thread.
// The Bin modes compare the digest; the feature modes compute the feature and, where it differs,
// rate each of the node's pairs with its fresh feature against the partner's stored one (what the
// partner held when the row was made), so that a node is marked for its own change only; a pair
// of two changed ends is also rated with both fresh. Each node checked gets the stamp of the disk
// as it was read, marked NodeStamp::differs where the contents no longer bear its rows out, so
// that Data::checkOnDisk answers from the stamp alone afterwards (and the check runs once per node
// while the disk stays so). A group that holds a sample of its images only is completed last, so
// that what follows the check pairs its pictures from memory. It touches no widget.

#include "core/PlatformFile.h"

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>

class Data;
class Node;

class ThreadDiskCheck : public QThread
{
    Q_OBJECT

public:
    // What a run does: the file view asks for the completion of sampled groups alone.
    enum class Work
    {
        CheckAndComplete, // the check before a delete, then the completion of sampled groups
        CompleteOnly,     // the completion of sampled groups alone, their stamps left as they are
    };

    // What the list given to the check holds.
    enum class Listed
    {
        All,   // what the delete acts on and the partners its rows join them to (or the groups to
               // complete)
        Doomed // what the delete acts on: the check adds their partners itself, first
    };

    ThreadDiskCheck(Data* data, const QList<Node*>& nodes, QObject* parent = nullptr,
                    Work work = Work::CheckAndComplete, Listed listed = Listed::All);

    // Whether a node must be computed again before its rows can be trusted: its contents are in
    // a cache block, it has no stamp, or its stamp differs from the disk now (one stat). A node
    // whose file has gone, or that left the data set, needs nothing.
    static bool needsCompute(Data* data, Node* node);
    // Whether the check has anything to do for the node: needsCompute, or a group that holds
    // the digests or features of a sample of its images only (Data::holdsSampleOnly), which
    // the check completes after it has checked every node.
    static bool needsRun(Data* data, Node* node);
    // A look at a node's file: its path and what one stat (links followed) showed there.
    struct Look
    {
        Node* node;
        QString path;
        Platform::FileStatus status;
    };
    // needsRun of the file layout's nodes, their files looked at by a few threads at once: true
    // as soon as one needs the run. Each node whose file is as its stamp says (and whose
    // contents were not found to differ at it) is added to looks.
    static bool anyNeedsRun(Data* data, const QList<Node*>& nodes, QVector<Look>& looks);

    // Asks the check to end after the node it is at. Any thread.
    void stop() { bStop = true; }
    // Whether it ended on a stop before every node was checked.
    bool wasStopped() const { return bStopped; }
    // The nodes looked at, partners included. Read after the thread has ended.
    int checkedCount() const { return nodes.size(); }
    // The nodes computed again (the others matched their stamps).
    int computedCount() const { return nComputed; }
    // The groups completed from a sample to every image.
    int completedCount() const { return nCompleted; }
    // The paths of the nodes whose cache block could not be read back: they have left the data
    // set as lost nodes (Data::takeLostNodes). Read after the thread has ended.
    QStringList unreadable() const { return lUnreadable; }
    // What the file layout's run saw of each node whose file was as its stamp says (links
    // followed), so that the same delete need not look again. Read after the thread has ended.
    const QVector<Look>& freshLooks() const { return lLooks; }

signals:
    // done of total nodes checked.
    void sig_Progress(int done, int total);

protected:
    void run() override;

private:
    struct Fresh;
    // A node of the mode computed from the copy's path as a search computes it; null when
    // nothing usable can be read there now.
    Node* computeFresh(const Node* copy, int grpSimType);
    // A copy of a stored node, read back first when its contents are in a cache block; null
    // when it is no longer in the data set.
    std::shared_ptr<Node> storedCopy(Node* node);
    // The feature modes: whether each pair of a node whose feature changed still holds with its
    // fresh feature against the partner's stored one (what the partner held when the row was made).
    bool pairsHoldAgainstStored(Node* node, Node* fresh);
    // Marks NodeStamp::differs on the changed nodes whose own change breaks a pair, and on both
    // ends of a pair of two changed nodes that no longer holds with both fresh features although
    // each end alone still pairs with the other as stored. False on a stop.
    bool rateChanged(QList<Fresh>& changed);

    // The groups that hold a sample only, each completed to every image.
    void completeSampled();

    // The listed nodes with the partners of each, each once, in the order met.
    QList<Node*> withPartners() const;

    Data* data;
    // as listed; with Listed::Doomed, run() adds the partners before anything else reads it
    QList<Node*> nodes;
    const Work work;
    const Listed listed;
    std::atomic<bool> bStop{false};
    // written by run() only, read after it has ended
    bool bStopped = false;
    int nComputed = 0;
    int nCompleted = 0;
    QVector<Look> lLooks;
    QStringList lUnreadable;
};
