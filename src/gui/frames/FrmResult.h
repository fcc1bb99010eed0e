#pragma once

// The core that every result frame shares, whatever its layout (pairs of image files in the
// file modes, pairs of folders and zip archives in the group modes): the result table with one
// row per pair, its context menu and shortcuts, the saved column layout, the sort lock, the row
// builder, the rebuild, the data-info line, the property box, the explorer, the thumbnail rows,
// the worker flows (add target, re-edge, re-node, re-target, stop), loading and saving, the level
// commands, and the bookkeeping that keeps the rows in step with the data set.
//
// FrmResult holds everything that depends neither on the layout nor on the mode; the layout
// classes (FrmFileResult, FrmGroupResult) state what their layout changes through the virtual
// operations below; FrmResultOf adds the mode's data set, held by value; each frame class
// (FrmBinFileResultBase, FrmBinGroupResultBase, ...) adds its cells and workers. A frame class
// finishes its construction with setUpFrame, so that the virtual operations of the mode and the
// translation context of the frame class are in place for it.
//
// Rows and nodes: a row is tied to its two nodes only through its two name cells, recorded in
// mItemNode (and in its reverse, which finds the cells of a node without a walk). A node pointer
// kept there may outlive the node's place in the data set: such a pointer is only a key for
// finding and removing its rows; it is never read through and never deleted here. Every other
// use of a kept pointer first asks the data set whether it still holds the node.
//
// Locking: `mutex` is the frame lock, not recursive. An operation whose name ends in "_unlock"
// expects its caller to hold it. Nothing holds it while it pushes an undo command (the
// command's redo takes it) or while a modal box runs its event loop (queued rows of a running
// search arrive there and take it). GUI thread only.

#include "core/PlatformFile.h"
#include "data/Node.h"
#include "gui/frames/FileThumbRows.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmResultBase.h"
#include "gui/undo/NodeDelete.h"

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiHash>
#include <QMutex>
#include <QScrollBar>
#include <QSet>
#include <QSize>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class Data;
class Edge;
class FileMoves;
class Node;
class QProgressDialog;
class QAction;
class QContextMenuEvent;
class QMenu;
class QMouseEvent;
class QProgressDialog;
class QTableWidgetItem;
class ThreadPipeline;
class ThreadDataFile;
class ThreadDiskCheck;
enum class IniKey : int;

// The base folder of the relative names in a frame's name cells. A path below it is cut after
// the folder; any other path goes through QDir::relativeFilePath (".." parts and all).
class NameBase
{
public:
    // An empty folder stands for the process's current folder.
    explicit NameBase(const QString& dirBase);
    QString relative(const QString& path) const;

protected:
    QDir dir;
    QString prefix; // the folder's absolute path, ending in "/"
};

// The table's vertical scroll bar: tells when a mouse button is released on it, so that the
// thumbnails of the rows in view are requested once a drag has ended.
class FileVScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit FileVScrollBar(QWidget* parent = nullptr);
signals:
    void sig_mouseRelease();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The scroll bar under the name each frame class gives it.
class BFVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};
class OpenCVFVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};
class AvgHashFVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};

class FrmResult : public Frm, public FrmColumn
{
    Q_OBJECT
public:
    ~FrmResult() override;

    // ---- members, in their documented order (the data set lives in FrmResultOf) ----
    Ui_FrmResultBase ui; // the form: gridLayout and the result table `table`
    FileVScrollBar* tableVScrollBar = nullptr;
    QString strDataPath;                      // the data file last loaded or saved
    QString strTargetsLeftOut;                // the add target running: what it left out, for its end text
    QMap<QTableWidgetItem*, Node*> mItemNode; // name cell -> the node it shows (see mapItem)
    bool bThumb = false;                      // thumbnails shown: a copy of VIEW_THUMBNAIL
    bool bProgressStop = false;               // stop request of a running load or save
    QString strLoadWarning;                   // the end text of the last load when it left part of the file out
    int iIVRow = -1;                          // row whose pair the image viewer shows, -1 for none
    bool bSortLock = false;                   // while set, "Sortable" is without effect
    bool bSortSaved = false;                  // sorting state remembered by setTableSortingDisable
    int iSortSection = -1;                    // sort indicator remembered by setTableSortingDisable
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    int sortHoldDepth = 0;      // open SortHolds
    QList<Node*> nodeListIV;    // the pair [A, B] shown in the image viewer
    bool bIVVisible = false;    // the viewer was visible when the frame was hidden
    QMutex mutex;               // the frame lock (see the header comment)
    QMenu* popupMenu = nullptr; // the table's context menu
    QAction* actProperty = nullptr;
    QAction* actNodeRename = nullptr;
    QAction* actNodeDelete = nullptr;
    QAction* actNodeLevelPlus = nullptr;
    QAction* actNodeLevelMinus = nullptr;
    QAction* actNodeLevelCustom = nullptr;
    QAction* actEdgeLevelPlus = nullptr;
    QAction* actEdgeLevelMinus = nullptr;
    QAction* actEdgeLevelCustom = nullptr;
    QAction* actSortable = nullptr;
    QAction* actDlgImageViewer = nullptr;
    QAction* actOpenExplorer = nullptr; // null when EXPLORER_PATH named nothing at construction
    bool bIVConnected = false;          // the image viewer's signals reach this frame
    bool bRowCapHit = false;            // the running flow had a pair with no row for VIEW_LIMIT_EDGE

    // ---- Frm ----
    void initTable() override;
    void saveTableState() override;

    // ---- resetting ----
    // Empties the data set, the data path, the item-to-node map and the table, and puts the
    // thumbnail state back from the settings. Callers other than the constructor hold `mutex`.
    void clearFrame();

    // ---- selection helpers (none takes `mutex`) ----
    // The distinct nodes of the selected cells of sides A (columns 0 to 2) and B (3 to 5), in
    // selection order; similarity cells are passed over.
    QList<Node*> selectedNodes();
    // The edge of each selected row, with the rows (in step, both emptied first); a row whose
    // nodes or edge cannot be found gives nothing; each edge once.
    void selectedEdges(QList<Edge*>& edges, QList<int>& rows);
    // Node cells give their row's node, similarity cells their row's edge and row.
    void selectedNodesAndEdges(QList<Node*>& nodes, QList<Edge*>& edges, QList<int>& rows);
    // The node shown on the side of the current cell, null for none or a similarity cell. Takes
    // `mutex`; the node is not checked against the data set.
    Node* currentCellNode();

    // ---- row bookkeeping ----
    // The row whose two name cells show a and b (on either side), or -1. Takes no lock.
    int rowOfNodePair(Node* a, Node* b);
    // Removes every row that shows the node. Used as a key only: the node is not read. The
    // caller holds `mutex`.
    void removeNodeRows(Node* node);
    // removeNodeRows for many nodes at once: the rows are found through one walk over the table
    // (when there are many) and removed from the bottom up, each stretch of neighbouring rows
    // in one go. The caller holds `mutex`.
    void removeRowsOfNodes(const QList<Node*>& nodes);
    // Turns the edges into rows, at most one each, with one growth of the table and the sort
    // (when on) applied once. The caller holds `mutex`.
    void addEdges_unlock(const QList<Edge*>& edges);
    // Keeps the table's sorting off for its lifetime: the setTableSortingDisable and
    // setTableSortingEnable pairs met meanwhile do nothing, and the table sorts once at the
    // end, as it was before. Holds nest. For the actions that change many rows.
    class SortHold
    {
    public:
        explicit SortHold(FrmResult& frm);
        ~SortHold();
        SortHold(const SortHold&) = delete;
        SortHold& operator=(const SortHold&) = delete;

    private:
        FrmResult& frm;
    };
    // Runs a batch of file moves in its thread and waits for its end while the window answers.
    // From iMoveProgressFrom moves on a progress box with "Stop" shows how far it is (label
    // its text); Stop asks the batch to end before its next move. True when it was stopped.
    bool runFileMoves(FileMoves& moves, const QString& label);
    // After a batch into the dust box: true when every move was made; else the status bar
    // says how many of how many moved (or which one could not), and the log why.
    bool tellDustMoves(const FileMoves& moves, bool stopped);
    // After a batch of more than one back from the dust box of which only back of want came
    // back: the status bar says how many (stopped: by the user), the log too.
    void tellBackMoves(int back, int want, bool stopped);
    // The kept edges of each moved entry of a batch (in the order of moved) as deleting the
    // nodes one after the other would keep them: an edge to a node that went before it in the
    // batch is that node's to bring back.
    static void dropEdgesToEarlier(NodeDeleteList& entries, const QVector<int>& moved);
    // The entries of a batch still in the dust box, newest first (as single deletes are
    // undone), with one path of each folder that is to hold one again in folders (for
    // makeFoldersForUndo). An entry whose place in the dust box is gone is handed to lost
    // and left out. taken, when given, answers for the index of an entry whether its place in
    // the dust box is taken (looked at before, all at once), in place of a look at each.
    static QVector<int> entriesBack(const NodeDeleteList& entries, QStringList& folders,
                                    const std::function<void(const NodeDelete&)>& lost,
                                    const std::function<bool(int)>& taken = {});
    // requestNodeDelete for each node, and one command for all that go: the mode's list
    // command (CmdMng::pushNodeDeleteList), or its single command when only one goes.
    void deleteNodes(const QList<Node*>& nodes);
    int iMoveProgressFrom = 200;
    // Held from the begin to the end of a command action of many parts (CmdMng::Batch).
    std::unique_ptr<SortHold> actionSortHold;
    // The progress box of the running batch, null when none shows.
    QProgressDialog* moveProgress = nullptr;
    // While deleteNodes runs: the deletes requestNodeDelete would push, collected instead.
    NodeDeleteList* collectedDeletes = nullptr;
    // Deletes the node: through an undoable command when its file exists, at once (rows, data
    // set, node object, and a status text naming the file) when the file has vanished; refused
    // while a worker is in its slot (refuseNodeEdit). A node whose file exists is deleted only
    // while it and every node its edges join it to still hold what the search or the load found
    // (rowStillHolds). The caller must not hold `mutex`.
    void requestNodeDelete(Node* node);
    // Tells the user (status text and log) that a move or rename took the next free "(n)" name
    // `took` because `wanted` was taken; nothing when it got `wanted`.
    void tellNameTaken(const QString& wanted, const QString& took);
    // What became of a file that a row trusts.
    enum class FileChange
    {
        Changed, // other contents than the node holds
        Gone,    // nothing is there any more
        NoCopy   // a Bin pair whose two files do not have one digest (a data file said so)
    };
    // What acts on a row that must still hold: a delete, or a move of the user's files (the
    // file view's moves between the two groups of a pair). It names what did not happen.
    enum class RowEdit
    {
        Delete,
        Move
    };
    // Whether the node and its partners (the nodes joined to it by an edge: the copies that
    // make a delete look safe) are still as their stamps, or for the Bin modes their digests,
    // say (Data::checkOnDisk), and in the Bin modes whether each pair with a match text still
    // matches. Each one that fails gets its rows marked and is told (tellChangedFile); false
    // then. The caller must not hold `mutex`.
    bool rowStillHolds(Node* node, RowEdit edit = RowEdit::Delete);
    // Before the question of a delete: the doomed nodes and their partners that have no stamp
    // (read from a data file), whose stamp differs from the disk or whose contents are in a
    // cache block are computed again in a worker (ThreadDiskCheck), with progress and Stop, so
    // that rowStillHolds afterwards finds fresh stamps and only looks at them; the groups among
    // them that hold a sample only are completed there too, so that the last-copy question
    // pairs their pictures from memory. False, nothing to delete (or to move, for a move), when
    // the user stopped it or a cache block could not be read back (told in the status bar, and
    // for the block in a message box). The caller must not hold `mutex`.
    bool verifyBeforeDelete(const QList<Node*>& doomed, RowEdit edit = RowEdit::Delete);
    // Runs the check (not started yet) in its thread and waits for its end while the window
    // answers, behind a progress box (label, title; total nodes) with Stop, shown through
    // openCheckProgress. True when the user stopped it or it ended on a stop.
    bool runDiskCheck(ThreadDiskCheck& check, const QString& label, const QString& title, int total,
                      Qt::WindowModality modality);
    // The looks at the disk of the delete running now, while a DeleteChecks lives: the nodes
    // that its check before the question found on disk as their stamps say, with what the disk
    // showed. The row check, the question and the existence test of the same delete take them
    // instead of looking again, so each node is looked at once per delete. A question that
    // waits for the user, or a worker that computes nodes again, forgets them: what is checked
    // after that looks again. The file layout only.
    struct CheckedNode
    {
        QString path;
        Platform::FileStatus status;
    };
    QHash<Node*, CheckedNode> checkedNow;
    bool checkingNow = false;
    // Whether ThreadDiskCheck::needsRun holds for any of the nodes; those whose files are as
    // their stamps say are kept in checkedNow.
    bool needsChecksKept(const QList<Node*>& nodes);
    class DeleteChecks
    {
    public:
        explicit DeleteChecks(FrmResult& frm);
        ~DeleteChecks();
        DeleteChecks(const DeleteChecks&) = delete;
        DeleteChecks& operator=(const DeleteChecks&) = delete;

    private:
        FrmResult& frm;
        bool was;
    };
    // A file found while refusing to delete (or move) refused: logged at once, and told with the
    // others of the same user action (flushChangedFiles, from a zero timer).
    void tellChangedFile(const QString& refused, const QString& changed, FileChange change,
                         RowEdit edit = RowEdit::Delete);
    // The status text and one message box for the files collected by tellChangedFile.
    void flushChangedFiles();
    // Marks the name cells of a node whose file (path: it, or a file of its group) changed
    // after the search: their colour, and a tooltip that says so. Takes `mutex`.
    void markChangedRows(Node* node, const QString& path, FileChange change);
    // The row a viewer walks on to: the first from r on (after a delete, r clamped into the
    // rows that are left) whose two nodes are held and both still on disk. A node found gone
    // is dropped on the way (drop); -1 when no row is left, when a row shows a node not held,
    // or when a drop is refused (the rows stay). Takes no lock.
    int walkToPresentRow(int r, bool afterDelete, const std::function<bool(Node*)>& held,
                         const std::function<bool(Node*)>& present, const std::function<void(Node*)>& drop);
    // Rewrites the name and level cells of the nodes' rows. The caller holds `mutex`.
    void refreshNodeRows(const QList<Node*>& nodes);
    // The LevelE cell of rows[i] shows the level of edges[i]. The caller holds `mutex`.
    void refreshEdgeLevelCells(const QList<Edge*>& edges, const QList<int>& rows);
    // Rewrites the name and level cells of the given nodes (every node with rows when none is
    // given) and the edge levels of their rows; a node the data set no longer holds loses its
    // rows. Takes no lock.
    void updateNodeRows(const QList<Node*>& nodes);
    void updateNodeRows();

    // ---- the last copies ----
    // What a delete would leave without a copy on disk: pictures, and in the group layout the
    // other files of the doomed folders (a video, notes), which no row pairs.
    struct LostCopies
    {
        int pictures = 0;
        int others = 0;
        bool isEmpty() const { return pictures == 0 && others == 0; }
    };
    // A shown row as the count reads it: its two name cells (keys of the cell map, never read
    // through) and its similarity text.
    struct ShownRow
    {
        QTableWidgetItem* a = nullptr;
        QTableWidgetItem* b = nullptr;
        QString simText;
    };
    // The table's rows in their order, with the cell map as it was when they were taken, and
    // the looks of the delete running now (checkedNow, while checkingNow): what a count off the
    // window's thread reads in place of the table and the frame (both shared, not copied).
    struct ShownRows
    {
        QVector<ShownRow> rows;
        QMap<QTableWidgetItem*, Node*> itemNode;
        QHash<Node*, CheckedNode> checked;
    };
    // Taken on the window's thread: the row cells and texts only, a walk without look-ups.
    ShownRows shownRows() const;
    // How far a count in a worker is, and its Stop; any thread.
    struct CountProgress
    {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> stop{false};
        // One more step done; false once Stop was pressed.
        bool step()
        {
            done.fetch_add(1, std::memory_order_relaxed);
            return !stop.load(std::memory_order_relaxed);
        }
    };
    // The file layout: a doomed file keeps a copy only through its own rows (no chain through
    // other rows), to a partner that the row shows as a copy (rowIsCopy) and that stays on
    // disk: the data set still holds it, and the disk, asked now, shows it is there, is not
    // the doomed file under another name and lies in no doomed folder (links followed,
    // Platform::DoomedEntries). A doomed file already gone loses nothing. Every other doomed
    // file loses its last copy. Two lost files joined by such a row are copies of one picture,
    // counted once: taken in path order (whatever the order of the selection), each lost file
    // counts as a picture unless such a row joins it to a lost file counted before (so a pair
    // counts 1, and a chain a-b-c of three lost files 2: a and c are not joined). One walk over
    // the rows, each path looked at once. Takes no lock and touches no widget: it may run in a
    // worker (rows: what the table showed when the delete began).
    // On a stop (progress, when given) it ends early with what it counted so far.
    virtual LostCopies countLostCopies(const QList<Node*>& doomed, const ShownRows& rows, CountProgress* progress);
    // The count on the window's thread, over the rows shown now.
    virtual LostCopies lostCopies(const QList<Node*>& doomed);
    // Up to this many nodes to act on, the checks and the count before a delete run on the
    // window's thread (a few milliseconds); a larger delete runs them in a worker behind a
    // progress box with Stop: on the window's thread they took seconds for 100,000 rows, with
    // the window frozen.
    static constexpr int kCheckedHere = 256;
    // The count of a large delete in a worker, behind the check's progress box; false (lost
    // untouched) when the user stopped it.
    bool countLostCopiesInWorker(const QList<Node*>& doomed, LostCopies& lost);
    // A delete of the doomed nodes may go on: it keeps a copy of every picture, or the user said
    // OK to the question that tells how many would lose their last one. Asks without `mutex`;
    // refuses at once (told) while a worker is in its slot. A delete of more than kCheckedHere
    // nodes counts in a worker; Stop there deletes nothing (told in the status bar).
    bool confirmDelete(const QList<Node*>& doomed);
    // The question for what a delete of count nodes would lose, asked and logged; true when
    // nothing is lost or the user said OK.
    bool askLostCopies(const LostCopies& lost, int count);

    // The name cells that show the node, from the reverse of mItemNode.
    QList<QTableWidgetItem*> itemsOfNode(Node* node) const;
    // The same in the order of mItemNode's keys.
    QList<QTableWidgetItem*> sortedItemsOfNode(Node* node) const;

    // ---- search, recompute and stop ----
    // Each flow runs one worker in its slot; the frame owns it from its start until its own
    // finished() reaches the flow's end slot, which waits for its thread and deletes it. A
    // stopped worker stays in its slot until then, so a start that meets a full slot is
    // refused (never deleting a running thread), and while any slot is full no node of the
    // data set is deleted or renamed here: the worker's stages may hold it.
    ThreadPipeline* thAddTarget = nullptr; // add target, and the second phase of re-target
    ThreadPipeline* thReEdge = nullptr;
    ThreadPipeline* thReNode = nullptr;

    // True while any worker slot holds a worker, running or stopped and not yet ended.
    bool workerRunning() const;
    // workerRunning(), and when it is true the user is told that node edits wait for the end.
    bool refuseNodeEdit();
    // The end text of a worker: the time "%1 [sec]" (led by the data counts and " / " when
    // ALWAYS_VIEW_DATA_INFO is off) after a normal end, else the text of the end reason.
    QString endText(bool bNormalEnd, int iEndReason, double sec);

    void slotAddTarget(QStringList fdpathList) override;
    void slotReEdge() override;
    void slotReNode() override;
    void slotReTarget() override;
    // Stops the workers of the three slots, without deleting them, and unlocks the window.
    void slotProgressStop(bool) override;
    // Starts the add-target worker on the list as it is.
    virtual void slotAddTarget_modoless(QStringList fdpathList);
    // Drops the nodes whose files have vanished, then searches the base folder again.
    void runReTarget();

public slots:
    // The slots of the workers' signals (a mode conversion connects the first three by name).
    virtual void slotAddNewEdge(Edge* edge);
    virtual void slotAddNewEdgeEnd();
    void slotUpdateEdge(Edge* edge);
    void slotUpdateEdgeView(Node* nodei, Node* nodej);
    void slotDeleteNode(Node* node);
    void slotReEdgeEnd();
    void slotReNodeEnd();

protected:
    // What a re-edge works on: the selected edges, or in the Bin mode their digests; both
    // empty for the whole data set.
    struct ReEdgeList
    {
        QList<Edge*> edges;
        QList<QByteArray> keys;
        bool isEmpty() const { return edges.isEmpty() && keys.isEmpty(); }
    };
    // The mode's workers on the frame's data set, not started.
    virtual ThreadPipeline* newAddTargetWorker(const QStringList& targets, bool bUpdate) = 0;
    virtual ThreadPipeline* newReEdgeWorker(const ReEdgeList& list, int skip) = 0;
    virtual ThreadPipeline* newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair) = 0;
    // Pushes the undoable delete of the node at path (on side); by default the file command.
    virtual bool pushDeleteCommand(const QString& path, int side);
    // What "Open Explorer" opens for a work copy of a node; by default its folder.
    virtual QString explorerPath(const Node& copy) const;
    // The box of a folder that "Open Explorer" could not show, with the reason.
    void showExplorerFailure(const QString& folder, const QString& why);
    // Drops the data set's edge of the pair unless its level is above EDGE_LEVEL_DEF.
    virtual void dropPairEdge(Node* a, Node* b) = 0;
    // Whether a re-edge has anything to work on; by default any node on either side.
    virtual bool reEdgeHasData();
    // The re-edge list of the selected edges; by default the edges themselves.
    virtual void reEdgeListOf(const QList<Edge*>& selected, ReEdgeList& out);
    // The largest skip index the re-edge prompt offers.
    virtual int reEdgePromptMax() = 0;
    // Whether the re-edge worker reports pairs that no longer match; by default it does.
    virtual bool reEdgeSendsViewPairs() const;
    // Whether a pair the worker reported still matches; by default while its similarity is
    // not below VIEW_SIM_VAL_LIMIT_EDGE.
    virtual bool pairStillMatches(Node* a, Node* b);
    // Whether the add-target log names the edge limit; by default it does.
    virtual bool logsEdgeLimit() const;
    // The text of the last-copy question for the pictures and the other files that would lose
    // their last copy (the file layout has no other files).
    virtual QString lastCopyText(int pictures, int others) const = 0;
    // Whether the row of node and partner, whose similarity cell reads simText, shows partner
    // as a copy of node; by default while the similarity is not below VIEW_SIM_VAL_LIMIT_EDGE.
    // Any thread: the count of a large delete asks it in a worker, so it touches no widget.
    virtual bool rowIsCopy(Node* node, Node* partner, const QString& simText);
    // The last-copy question, a critical box with OK and Cancel (Cancel the default); true for
    // OK. Tests answer it.
    virtual bool askLastCopy(const QString& title, const QString& text);
    // The skip prompts; tests answer them.
    virtual int askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok);
    // The box that lists the files which changed after the search (flushChangedFiles); not
    // modal, so that the action that found them goes on. Tests read it instead.
    virtual void showChangedFilesBox(const QString& title, const QString& text);
    // Shows the progress of a check of the disk (runDiskCheck: before a delete, before the file
    // view of a group pair), just before its worker starts. Tests press Stop in it.
    virtual void openCheckProgress(QProgressDialog& progress);
    // Shows the progress of the last-copy count of a large delete, just before its worker starts.
    // Tests press Stop in it.
    virtual void openCountProgress(QProgressDialog& progress);
    // Stops the worker of every slot, waits until its thread has ended and deletes it; its
    // end slot does not run. The mode's frame calls it before its data set goes.
    void stopAndDeleteWorkers();
    // Removes a row with its two name cells from the map; a row above the viewer's row moves
    // it up. The caller holds `mutex`.
    void removeTableRow(int r);

protected:
    // A start while busy (its slot full, or for re-target any slot): told and logged; true
    // when refused.
    bool refuseStart(bool busy, const char* flow);
    // The one busy check behind the refusals: true while a load or save runs (the user told
    // jobText, when given) or while workerBusy (told workerText); logged either way.
    bool refuseWhileBusy(const char* what, bool workerBusy, const char* workerText, const char* jobText = nullptr);
    // The start sequence with `mutex` held: the worker goes into the slot, its signals are
    // connected to the end slot and the table slots, and it starts.
    void startWorker_unlock(ThreadPipeline*& slot, ThreadPipeline* worker, void (FrmResult::*endSlot)(), bool viewPairs,
                            const QString& startText);
    // In an end slot: when the slot's own worker sent finished(), it is waited for, its end
    // fields read and it is deleted. False when the call came from anything else while the
    // slot still holds a worker (that worker's own end is yet to come).
    // end, when given, takes what the worker left out by a failure, whether the user stopped it
    // (a normal end with the stop flag raised), and done and total its progress then.
    struct WorkerEnd
    {
        int leftOut = 0;
        int dustBoxes = 0; // folders left out as dust boxes
        bool stopped = false;
        int done = 0;
        int total = 0;
    };
    bool takeEndedWorker(ThreadPipeline*& slot, bool& normal, int& reason, WorkerEnd* end = nullptr);
    // The end text's part on what a run left out or whether it was stopped ("" for neither).
    QString partialText(const WorkerEnd& end);
    // "N files left out, see the log", or without a log how to get one.
    QString leftOutText(int n) const;
    // "1 folder left out: the dust box", or the count of them.
    QString dustBoxLeftOutText(int n) const;
    // After a query search: the files it could not take (each logged), in the status bar.
    void tellQueryLeftOut(int n);
    // The stopped search's words: how far its progress came (in files here).
    virtual QString stoppedText(int done, int total);
    // The end steps every flow shares: sorting back from TABLE_SORT, the window unlocked,
    // thumbnails, sizes and the data info.
    void endFlow_unlock();
    // At the end of a flow whose pairs did not all get a row under VIEW_LIMIT_EDGE (the rows
    // came in the order the pairs arrived): the table is rebuilt, so that the rows on show are
    // the most similar pairs. Nothing happens while every pair that passes has its row.
    void reviewCappedRows_unlock();
    // The end slot of re-edge and re-node over their slot.
    void endRecompute(ThreadPipeline*& slot);
    // The log lines at the end of add target (B_LOG).
    void logAddTargetEnd(double sec);
    // Re-target's first phase, `mutex` held: the nodes whose files are gone leave.
    void dropVanishedNodes_unlock();

public:
    // ---- loading and saving ----
    // The data set is read from and written to data files by the data-file threads: the frame
    // picks the thread, forwards its progress and end text, and waits in place until it ends,
    // processing events meanwhile. The wait does not hold `mutex` (the events it delivers may
    // take it): a busy flag, set and cleared under `mutex`, marks the job instead. While it is
    // set the frame's data-changing operations refuse (another load or save, the clearing,
    // the base folder, the table rebuild) and arriving thumbnails are dropped.
    bool fileJobRunning() const { return bFileJob; }
    // The frame reset (clearFrame) and the data info; slotClearCache first lets the data set
    // delete its cache files.
    void slotInit() override;
    void slotClearCache() override;
    // Loads fpath: slotLoad into the emptied frame, slotLoadAdd into the data set as it is.
    // By the file's version: below 5 the mode's reader of older files, 5 the "5_0" reader, 6
    // and up the current reader; a version between 5 and 6 is refused. True when the file
    // was read: then it becomes the data path, and the base folder is the one the file
    // carries (slotLoadAdd keeps one the data set had), else the file's folder. False when it
    // failed, was stopped or was refused: the data path and the base folder stay as they were.
    bool slotLoad(QString fpath) override;
    bool slotLoadAdd(QString fpath) override;
    // Writes the data set to fpath (bCompData: every node in full). A path with the suffix
    // "csv" (any case) gets a CSV export in the modes that have one: it answers as a save but
    // does not become the data path. False when the file was not written or the save stopped:
    // the old file, the data path and the modified flag stay as they were.
    bool slotSave(QString fpath, bool bCompData) override;
    // Without a flag: the cache-keeping save with B_CACHE_MEM on, else the complete one.
    bool slotSave(QString fpath) override;
    // Asks for the base folder of the relative names; with VIEW_NODE_NAME REL the name cells
    // are rewritten, answered or not.
    void slotBaseDir() override;

protected:
    // ---- what the mode gives to loading and saving ----
    // Whether a save to fpath is a CSV export; by default for a "csv" suffix in any case.
    virtual bool exportsCsv(const QString& fpath) const;
    // The detail of the "Save" log line; by default the flag as 1 or 0.
    virtual QString saveDetail(bool bCompData) const;
    // Deletes the data set's cache files and empties it.
    virtual void clearDataSetWithCache() = 0;
    // The folder dialog of slotBaseDir (empty when cancelled); tests answer it themselves.
    virtual QString askBaseDir(const QString& start);

protected:
    // True (logged) while a load or save runs: the operation named by what is refused.
    bool fileJobRefuses(const char* what) const;
    // fileJobRefuses, or a worker still in its slot (told to the user): the data set must not
    // be emptied or refilled under it.
    bool dataJobRefuses(const char* what);
    // Marks the job under `mutex`; false (logged) when one runs already.
    bool beginFileJob(const char* what);
    void endFileJob();
    // Wires the thread to the frame, runs it and waits for it, then deletes it; true when it
    // succeeded and no stop was asked for. partial (when given) tells whether it succeeded with
    // part of the file left out, endText (when given) receives its end text.
    bool runFileJob(ThreadDataFile* thread, bool* partial = nullptr, QString* endText = nullptr);
    bool loadFile(const QString& fpath, bool add);
    // The memory and time lines that close a job's log.
    static void logJobEnd();
    // The save's file and cache lines.
    void logSaveSizes(const QString& fpath, bool bCompData);

    bool bFileJob = false; // a load or save runs; set and cleared under `mutex`, GUI thread only

    // ---- levels ----
    // The user's levels of nodes and edges, 0 to 255: raised or lowered by one (never past 0
    // or 255) or set to a typed value, straight in the data set and the table, not undoable.
    // Nodes change through a work copy written back with Data::setNode (a node whose cache
    // block is in a block file is left as it is), edges through Data::setEdgeLevel. While a
    // worker is in its slot or a load or save runs, the slots refuse, tell the user and change
    // nothing. The input boxes run without `mutex`; the selection is read again after them.
public slots:
    // The menu entries: the selected nodes, or every target node (never a query node).
    void slotPopupNodeLevelPlus() override;
    void slotPopupNodeLevelMinus() override;
    void slotPopupNodeLevelCustom() override;
    // The menu entries: the edges of the selected rows, or every edge of the side COMP_TYPE
    // names, after which the table is rebuilt.
    void slotPopupEdgeLevelPlus() override;
    void slotPopupEdgeLevelMinus() override;
    void slotPopupEdgeLevelCustom() override;
    // The two keys: the nodes of the selected node cells and the edges of the rows of the
    // selected similarity cells; nothing without a selection.
    void slotLevelPlus() override;
    void slotLevelMinus() override;

protected:
    // askInt with the title, the label "Level=" and the range 0 to 255.
    int askLevel(const char* title, int value, bool* ok);
    // True, told and logged, while a worker is in its slot or a load or save runs.
    bool refuseLevelEdit();
    // The nodes of the menu entries; the edges with their rows (no rows for the fall-back).
    QList<Node*> levelNodes();
    void levelEdges(QList<Edge*>& edges, QList<int>& rows);
    // The side whose first edge gives "Edge Level ..." its starting value when no row is
    // selected; by default the side COMP_TYPE names.
    virtual int edgeLevelStartSide() const;
    // Sets the level of each node (with step: adds level), kept within 0 to 255. The caller
    // holds `mutex`.
    void writeNodeLevels_unlock(const QList<Node*>& nodes, int level, bool step);
    // The same for edges, through the data set's locked write.
    void writeEdgeLevels_unlock(const QList<Edge*>& edges, int level, bool step);
    // The menu entries' work after the refusal test: the nodes or edges taken again under
    // `mutex`, changed, the data set flagged modified, and the table brought up to date.
    void changeNodeLevels(int level, bool step);
    void changeEdgeLevels(int level, bool step);
    // The keys' work.
    void stepSelectedLevels(int delta);

signals:
    void sig_MWMenuLock_addTarget();
    void sig_MWMenuUnlock_addTarget();
    void sig_StatusDataInfo(QString mess);
    void sig_StatusProgressStart(QString mess);
    void sig_StatusProgressRange(int min, int max);
    void sig_StatusProgressSetVal(int val);
    void sig_StatusProgressEnd(QString mess);
    void sig_StatusMessage(QString mess);
    void sig_ProgressStop();

public slots:
    bool slotIsEdit() override;
    QString slotGetDataPath() override;
    QString slotLoadWarning() override;
    // Turns one edge of the data set into at most one row. The caller holds `mutex`.
    void addEdge_unlock(Edge* edge);
    void slotSelectAll() override;
    void slotViewResizeRC(bool bforce) override;
    void slotReView() override;
    void slotViewNodeComp() override;
    void slotViewNodeName() override;
    void slotViewThumb(bool bval) override;
    void slotViewThumbSize(int sizeW, int sizeH) override;
    QString strViewInfo() override;
    void slotViewInfo() override;
    void updateAlwaysDataInfo() override;
    void slotPopupProperty();
    void slotPopupTableSortable(bool bval);
    void slotPopupViewColumnThumbNA(bool bval) override;
    void slotPopupViewColumnNameNA(bool bval) override;
    void slotPopupViewColumnLevelNA(bool bval) override;
    void slotPopupViewColumnThumbNB(bool bval) override;
    void slotPopupViewColumnNameNB(bool bval) override;
    void slotPopupViewColumnLevelNB(bool bval) override;
    void slotPopupViewColumnNameE(bool bval) override;
    void slotPopupViewColumnLevelE(bool bval) override;
    void slotPopupOpenExplorer();
    void lockTableSortForThread() override;
    void unlockTableSortForThread() override;
    void setTableSortingDisable() override;
    void setTableSortingEnable() override;
    // Thumbnails (see FileThumbRows): the rows in view ask for their images, an arriving image
    // goes into its node's cells, the re-thumb empties every thumbnail cell and asks again.
    void slotTableVScrollValueChanged(int) override;
    void slotTrFrmImageSetImage(QString fpath, QImage image) override;
    void slotReThumb() override;

private slots:
    void on_table_currentItemChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void slotTableHeaderSortIndicatorChanged(int logicalIndex, Qt::SortOrder order);
    void slotTableVScrollReleased();

protected:
    explicit FrmResult(QWidget* parent = nullptr);

    // Builds the form, the table, the menu, the shortcuts and the scroll bar, clears the frame
    // and registers it for the undo commands. The frame class's constructor calls it last.
    void setUpFrame(int frameId, FileVScrollBar* scrollBar);

    // ---- what the mode gives ----
    // Empties the data set.
    virtual void clearDataSet() = 0;
    // The two nodes of an edge on a side, as the mode's data set gives them.
    virtual void edgeNodesOf(Edge* edge, QList<Node*>& out, int side) = 0;
    // A work copy of a stored node (Data::getNode into a node of the mode's type).
    virtual std::unique_ptr<Node> copyNode(Node* stored) = 0;
    // The feature line of the node box, for a work copy.
    virtual QString featureLine(const Node* copy) const = 0;
    // Whether the similarity filter lets an edge with this key through; by default the key is
    // a similarity value kept between VIEW_SIM_VAL_LIMIT_LOW and _HIGH on the self side.
    virtual bool simPasses(const QByteArray& key, int compType) const;
    // Fills the similarity cell; by default the value on a colour scale from the edge limit.
    virtual void fillSimCell(QTableWidgetItem* item, const QByteArray& key) const;
    // The width a thumbnail column gets when it is shown with no width.
    virtual int thumbColumnWidth() const;
    // The rebuild: sorts the side's edges and gives the stretch [first, end) to walk (by
    // default all of them), the side to ask for an edge's nodes, and whether an edge's value
    // is shown (by default the similarity limits on the self side).
    virtual void reviewStretch(int side, int& first, int& end);
    virtual int reviewNodeSide(Edge* edge, int compType);
    virtual bool reviewValuePasses(const QByteArray& key, int compType) const;

    // ---- what the layout gives ----
    // The context-menu entries of the layout's own commands, put between the level entries and
    // "Sortable" (none by default), and its floating-window entry after "Sortable".
    virtual void buildLayoutMenuEntries();
    virtual void buildViewerEntry() = 0;
    // Connects the layout's own menu entries and keys once the menu and the shortcuts exist;
    // by default nothing.
    virtual void connectLayoutEntries();
    // Whether the ascending order of names and paths puts an archive before its numbered copies
    // (abc.zip before abc(1).zip) when it orders a new row's pair; by default it does not.
    virtual bool zipCopyOrder() const;
    // The thumbnail rows: the path a stored node's image is asked for by (empty for none; by
    // default the node's own path), and the name cells an arriving image goes to on a side (by
    // default those of the node holding that very path).
    virtual QString thumbRequestPath(Node* stored);
    virtual QList<QTableWidgetItem*> thumbNodeCells(const QString& fpath, int side);
    // Whether the request pass fits each row it visits to its contents; by default not.
    virtual bool thumbRequestResizesRows() const;
    // After updateNodeRows has rewritten the node cells: the similarity cells of the rows of
    // the held nodes (rows as in rewriteNodeCells). By default nothing more.
    virtual void refreshPairCells_unlock(const QList<Node*>& held, const QHash<QTableWidgetItem*, int>* rows);

    // The text in the frame class's translation context, else in that of the nearest class it
    // derives from that translates it (the catalogue holds shared texts under the class whose
    // code shows them: FrmResult, FrmFileResult, FrmGroupResult).
    QString trc(const char* text) const;
    // Whether the table has a current row; without one the status bar says so.
    bool hasCurrentRow();
    // Before an undo moves a file or folder back to each of the paths: makes every folder that
    // is to hold one of them again when it has gone (AuxFile::makeParentAgain). False, with
    // the cause in the log and the user told in the status bar, when one cannot be made; the
    // undo then moves nothing.
    bool makeFoldersForUndo(const QStringList& paths);
    // The similarity value of an edge key (0 for a key that is not a number).
    static float simValueOf(const QByteArray& key);

    void contextMenuEvent(QContextMenuEvent* event) override;

    // Files the name cell under the node in both directions (a cell filed before gets the
    // new node); unmapItem forgets a cell; clearItemMap forgets all.
    void mapItem(QTableWidgetItem* item, Node* node);
    void unmapItem(QTableWidgetItem* item);
    void clearItemMap();

    // Text and tooltip of a name cell for a node path, by VIEW_NODE_NAME (1 the path, 2 the
    // path relative to the base folder, 3 the file name; any other value as 2).
    static QString nameText(const QString& path, const NameBase& base, int nodeName, QString& tip);
    // Whether the node-level filter (VIEW_NODE_FILTER_LEVEL_ENUM with x) keeps a pair of
    // levels; edgeLevelPasses the same for the edge-level filter.
    static bool nodeLevelsPass(int filter, int x, int a, int b);
    static bool edgeLevelPasses(int filter, int y, int e);
    // Whether b comes strictly before a by VIEW_NODE_COMP (reversed with inv).
    static bool bComesFirst(int comp, bool inv, const Node& a, const Node& b);
    // Whether, with a before b by VIEW_NODE_COMP 1 (paths) or 2 (names), b is the archive of
    // which a is a numbered copy (a: abc(1).zip, b: abc.zip), so that b goes first; inv turns the
    // test round (a is the archive of b's copy).
    static bool zipCopyFirst(int comp, bool inv, const Node& a, const Node& b);

protected:
    // The view settings that decide which edges get rows and how, read at once.
    struct RowRules
    {
        int limit = 0, compType = 1, nodeFilter = 1, nodeX = 0, edgeFilter = 1, edgeY = 0;
        int nodeComp = 1, nodeName = 2;
        bool inverse = false;
        static RowRules read();
    };
    // A row to be: its two stored nodes with their paths and levels (plain nodes read under the
    // data set's lock, without their features), A first once ordered; the edge's key and level.
    struct RowPair
    {
        Node* a = nullptr;
        Node* b = nullptr;
        Node ca, cb;
        QByteArray key;
        quint8 edgeLevel = 0;
    };
    // Reads the pair; false when it gets no row by its paths or its node levels.
    bool takePair(Node* a, Node* b, const RowRules& rules, RowPair& pair);
    // The rest of the row rule, after takePair: an edge gets a row when its key is not empty,
    // its level passes the edge-level filter and its key the similarity filter (simPasses).
    // The rebuild, the row builder and every later change of a row follow this one rule, so
    // that the same data shows the same rows however it was reached.
    bool edgePassesRowRule(const QByteArray& key, int edgeLevel, const RowRules& rules) const;
    // Makes the row of the pair (a, b) follow its edge: the row takes the edge's key and level
    // while the edge passes the row rule, and goes when the pair has no edge any more or, with
    // bApplyRule, its edge no longer passes (the edge itself stays). With sorting off; true
    // when the row went.
    bool syncPairRow(int row, Node* a, Node* b, Edge* edge, bool bApplyRule = true);
    // After an edit changed the nodes (held by the data set): every row that shows one of them
    // takes its pair's new key and level, and goes only when the pair has lost its edge. A row
    // whose new key the row rule would refuse stays until the next re-view, so that the pair
    // being cleaned stays in the table and in the file view.
    void syncRowsOfNodes(const QList<Node*>& nodes);
    // The query node first in query mode, otherwise the order of VIEW_NODE_COMP.
    void orderPair(RowPair& pair, const RowRules& rules);
    // Fills the count rows from first on, which the table has already, with sorting off; the
    // model tells its views of the whole stretch once instead of once per cell.
    void fillRows(int first, const RowPair* rows, int count, const NameBase& base, int nodeName);
    void fillRow(int row, const RowPair& pair, const NameBase& base, int nodeName);
    // The rebuild's walk over the edges of a side: the rows it makes, in order, within the limit.
    void reviewEdges(int side, const RowRules& rules, std::vector<RowPair>& rows);
    // The base folder of the data set's dirBase, kept between rows and made again when that
    // folder (or, for an empty one, the current folder) changes.
    const NameBase& rowNameBase();
    std::unique_ptr<NameBase> nameBaseKept;
    QString nameBaseDir; // the dirBase nameBaseKept was made for, or the current folder for an empty one

    // Construction steps.
    void setHeaderLabels();
    void buildMenu();
    QAction* addMenuAction(const char* text, const char* tip, bool checkable);
    void buildShortcuts();
    // The column switch of a setting: stores bval, shows or hides the column.
    void switchColumn(IniKey key, int column, bool bval);
    void thumbColumnsChanged();
    void restoreTableState(const QString& state);
    // Puts a row's name and level cells of one side for the node (stored: the node it shows).
    void setNodeCells(int row, int nameColumn, const Node& node, Node* stored, const NameBase& base, int nodeName);
    // The row of each name cell, from one walk over the table. Once the table has sorted or
    // removed rows, it finds the row of a cell only by a search through all its cells: work
    // over every row asks this instead.
    using CellRows = QHash<QTableWidgetItem*, int>;
    CellRows nameCellRows() const;
    // rowOfNodePair with the rows of the cells from rows, or from the table for none.
    int rowOfNodePair(Node* a, Node* b, const CellRows* rows);
    // The name and level texts of a kept node's cells (their rows from rows, as above).
    void rewriteNodeCells(Node* node, const NameBase& base, int nodeName, const CellRows* rows = nullptr);
    // updateNodeRows over the nodes; all: the edge levels of the whole compared side.
    void updateRows(const QList<Node*>& nodes, bool all);
    // The node box or the edge box text of the current cell; empty when there is none.
    bool propertyText(QString& title, QString& body);

    // The thumbnail rows of the table, made on first use.
    FileThumbRows& thumbRows();
    std::unique_ptr<FileThumbRows> thumbs;

    // Reverse of mItemNode, kept in step by mapItem / unmapItem / clearItemMap.
    QMultiHash<Node*, QTableWidgetItem*> mNodeItem;

    // What tellChangedFile collected for the next flushChangedFiles: the files not deleted
    // (and those not moved) and the changed ones, each once, in the order met, with what became
    // of each.
    QStringList changedRefused;
    QStringList changedNotMoved;
    QStringList changedFiles;
    QHash<QString, FileChange> changedHow;
};

// The mode's data set held by value, and the operations that only need its type. BaseT is the
// layout class (FrmFileResult or FrmGroupResult).
template <class BaseT, class DataT, class NodeT> class FrmResultOf : public BaseT
{
public:
    DataT dataSet; // the frame's graph; its imode is the frame id

    // A worker still in a slot works on the data set: it is stopped and waited for first.
    ~FrmResultOf() override { this->stopAndDeleteWorkers(); }

    Data* data() override { return &dataSet; }
    void slotDeleteQueryInfo() override { dataSet.deleteQueryInfo(); }

protected:
    using BaseT::BaseT;

    // A new frame of class FrmT for a mode entry whose data set takes over the extractor of
    // its mode (mine); the other extractor is not used.
    template <class FrmT, class MineT, class OtherT> static Frm* makeTaking(int frameIndex, MineT* mine, OtherT* other)
    {
        delete other;
        auto* frm = new FrmT(frameIndex);
        if (mine)
            frm->dataSet.setImgFeature(mine);
        return frm;
    }

    void clearDataSet() override { dataSet.clear(); }
    void clearDataSetWithCache() override { dataSet.clearWithCache(); }
    void edgeNodesOf(Edge* edge, QList<Node*>& out, int side) override { dataSet.edgeNodes(edge, out, side); }
    void dropPairEdge(Node* a, Node* b) override { dataSet.dropEdge(a, b); }
    std::unique_ptr<Node> copyNode(Node* stored) override
    {
        auto copy = std::make_unique<NodeT>();
        dataSet.getNode(stored, copy.get());
        return copy;
    }
};
