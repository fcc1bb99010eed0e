#pragma once

// The layout of the three file result frames (Bin, OpenCV and AvgHash files): one row per pair
// of similar image files. The result-frame core (FrmResult) does the work; this layout adds the
// image viewer's menu entry, and its thumbnails are the images of the files themselves.

#include "data/KeptEdge.h"
#include "gui/frames/FrmResult.h"
#include "gui/undo/NodeDelete.h"

class FrmFileResult : public FrmResult
{
    Q_OBJECT
    // ---- edits with undo: delete and rename (FrmFileResultEdits.cpp) ----
    // A delete or rename of a file that exists becomes an undoable command of the frame's mode
    // (CmdMng::pushNodeDelete, CmdMng::pushNodeRename); the command's redo and undo come back
    // to the four operations below. Every one of them is refused (false, the user told) while
    // a worker is in its slot or a load or save runs, and answers false, changing nothing, when
    // its file cannot be moved: the user is told in the status bar and the log says why.
public slots:
    // The KB_DELETE key: every selected node; then the cell at the old current row and column
    // becomes current and the viewer is asked for that row's pair.
    virtual void slotDelete();
    // "Node delete": the selected nodes, of two nodes joined by an edge of the compared side
    // only the one selected first.
    virtual void slotPopupNodeDelete();
    // "Node rename": asks for the new name of the node of the current cell.
    virtual void slotPopupNodeRename();
    // Pushes the rename of the node to fpath.
    virtual void slotRenameNode(void* node_, QString fpath);

public:
    // Moves the file of the node at path (self side for side 1, else self then query side) into
    // the dust box; dustPath receives its place there and edges the node's edges. The node
    // goes with its rows and edges.
    bool redoNodeDelete(const QString& path, QString& dustPath, KeptEdges& edges, int side);
    // Moves the file back from dustPath to path (a taken path gets "(n)" before its suffix and
    // is written back) and adds a new node for it on the side, with its rows and the kept edges
    // whose partners are still held (a node that had none gets its candidates' edges).
    bool undoNodeDelete(QString& path, const QString& dustPath, const KeptEdges& edges, int side);
    // The same for many files as one step (CmdMng::pushNodeDeleteList): the files move in a
    // thread of their own (FileMoves) while the window answers, a large batch with a progress
    // box and Stop; then the nodes, their edges and their rows go together, and the table
    // sorts once. Each entry tells what became of its file (NodeDelete). True when every file
    // still to move moved; a batch stopped or failing part way says "N of M" in the status bar.
    bool redoNodeDeleteList(NodeDeleteList& entries);
    // Moves back every file of the entries that lies in the dust box, the newest first, and
    // files new nodes with their kept edges and rows, as undoNodeDelete does for one. The
    // features are computed in the moving thread, and the table grows and sorts once.
    bool undoNodeDeleteList(NodeDeleteList& entries);
    // Renames the self node at oldPath to newPath (made absolute; a taken path gets "(n)"
    // before its suffix; the final path is written back).
    bool redoNodeRename(const QString& oldPath, QString& newPath);
    // redoNodeRename(newPath, oldPath).
    bool undoNodeRename(QString& oldPath, const QString& newPath);
    // Renames two nodes at once, without a command, so that two files of one folder can
    // exchange their names (the first goes through a free temporary name); a failed step is
    // logged and the rest still tried.
    void renameNodePair(Node* a, Node* b, const QStringList& newPathList);

    // Why a new file name typed for a rename cannot be used (a message for the user), empty
    // when it can: AuxFile::refusedNewName.
    QString refusedFileName(const QString& name) const;

protected:
    // The mode's moves of a node's file (its data set's moveNodeToDust and renameNode).
    virtual bool moveNodeFileToDust(Node* node, QString& dustPath) = 0;
    virtual bool renameNodeFile(Node* node, QString& newPath) = 0;
    // The last-copy question counts pictures.
    QString lastCopyText(int pictures, int others) const override;
    // The rename dialog (QInputDialog::getText); tests answer it.
    virtual QString askNewName(const QString& title, const QString& label, const QString& text, bool* ok);

    // The edits' and the image viewer link's entries and keys.
    void connectLayoutEntries() override;

private:
    // Wires the delete key and the delete and rename entries of the menu.
    void connectEdits();
    // An edit that cannot be done: logged with its cause, and told in the status bar.
    void tellEditFailed(const QString& text, const QString& cause);

    // ---- the image viewer link (FrmFileResultViewer.cpp) ----
    // A row's pair is shown in the process-wide image viewer when both files are present; a
    // row whose file has vanished loses that node instead (one node per showing). While the
    // frame is the current page, the viewer's four answers reach it: delete A or B (through
    // requestNodeDelete, so the file goes to the dust box by an undoable command), raise or
    // lower the pair's edge level, ignore; each then shows the next row whose two files are
    // present. The viewer shows what it was given and knows nothing of the frame: an answer is
    // acted on only while the viewer still shows this frame's pair, and a zip side is never a
    // file of the frame. Every kept node is checked against the data set before it is read.
    // GUI thread only; nothing here holds `mutex` (requestNodeDelete takes it itself).
public:
    void showSubWindows() override;
    void hideSubWindows() override;
    void slotWindowImageView() override;
    // The query search (FrmFileResultQuery.cpp): in query mode (COMP_TYPE 2) the query side
    // is dropped and made again from the files of pathList: one query node per readable file
    // (an unreadable one is skipped in every mode, never paired), its partners among the data
    // set's images, an edge for each partner that matches; then the table is rebuilt.
    void slotSearchQuery(QStringList pathList) override;

public slots:
    void on_table_cellDoubleClicked(int irow, int icol);
    // The double-click key: shows the current row, then gives the focus back to the window.
    virtual void slotDoubleClick();
    void slotPopupDlgImageViewer();
    void slotIVDeleteFile(int index);
    void slotIVEdgeLvUp();
    void slotIVEdgeLvDown();
    void slotIVIgnoreReturn();

private:
    // The action, the key and the table's double click wired to the link (construction).
    void connectViewerLink();
    // The node's absolute path when the data set still holds it and its file exists.
    bool presentFile(Node* node, QString& path);
    // Whether the viewer still shows the pair, side index from a file (not a zip entry).
    bool viewerShowsPair(int index);
    // The pair's row again from its nodes (the table may have been sorted); iIVRow as it is
    // when the pair has no row.
    void findPairRow();
    // Walks to the next row whose two files are present, from iIVRow (afterDelete: the row
    // the deletion left there, at most the last row), and shows it; iIVRow -1 when none.
    void showNextViewableRow(bool afterDelete);
    // The level answers: the pair's edge level by delta, kept within 0 to 255.
    void stepViewerEdgeLevel(int delta);
    void hideViewer();

    // ---- query search ----
    // The query node of a file: its feature from the file; null (nothing made) when the file
    // gives none.
    Node* newQueryNode(const QString& path);
    // The node's partners on the self side, by the mode's index.
    QList<Node*> queryPartners(Node* node, int side);
    // The edge text of a query node and a partner; false when the pair gets no edge.
    bool queryEdgeText(Node* node, Node* partner, QByteArray& text);

protected:
    explicit FrmFileResult(QWidget* parent = nullptr);

    // "DlgImageViewer", checkable.
    void buildViewerEntry() override;
};

// A file frame over the mode's data set.
template <class DataT, class NodeT> class FrmFileResultOf : public FrmResultOf<FrmFileResult, DataT, NodeT>
{
protected:
    using FrmResultOf<FrmFileResult, DataT, NodeT>::FrmResultOf;

    bool moveNodeFileToDust(Node* node, QString& dustPath) override
    {
        return this->dataSet.moveNodeToDust(node, dustPath);
    }
    bool renameNodeFile(Node* node, QString& newPath) override { return this->dataSet.renameNode(node, newPath); }
};
