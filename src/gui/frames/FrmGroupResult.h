#pragma once

// The layout of the three group result frames (Bin, AvgHash and OpenCV groups): one row per
// pair of similar folders or zip archives. The result-frame core (FrmResult) does the work;
// this layout states what differs from the file layout:
// - the menu has "Zip ..." before "Sortable" and "DlgFileView" after it;
// - a new row orders a pair of archives so that abc.zip comes before its copies abc(1).zip;
// - a thumbnail is the first image of a folder, asked for by that file's path, or the first
//   image entry of an archive, asked for by the archive's path; an arriving image goes to the
//   nearest folder or archive on its path that is a node of the self side (the loader answers
//   an archive with the archive's path, "/" and an entry name);
// - the similarity of the AvgHash and OpenCV groups is "x1/x2/x3" (the group similarity first),
//   shown on a colour gradient; the Bin group frame states its match classes itself;
// - the data-info line has the query form only in the Bin group frame.

#include "data/KeptEdge.h"
#include "gui/frames/FrmResult.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QVector>

#include <functional>

class DataBinGroup;
class DataAvgHashGroup;
class DataOpenCVGroup;
class DlgFileViewCore;
namespace AuxZip {
struct ZipRefusal;
}

// The scroll bar under the name each group frame class gives it.
class BGVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};
class AvgHashGVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};
class OpenCVGVScrollBar : public FileVScrollBar
{
    Q_OBJECT
public:
    using FileVScrollBar::FileVScrollBar;
};

class FrmGroupResult : public FrmResult
{
    Q_OBJECT
public:
    QAction* actZip = nullptr;         // "Zip ..." (zip or unzip the node)
    QAction* actDlgFileView = nullptr; // "DlgFileView" (the pair's file-view dialog)

    // ---- the file-view link (FrmGroupResultFileView.cpp) ----
    // The dialog shows the two groups of one row; the row is iIVRow (the file-view row, -1 for
    // none), which the row removals keep pointing at the pair shown. Made on the first opening,
    // then kept (it is a window of its own, deleted with the frame).
    DlgFileViewCore* dlgFileView = nullptr;
    QTableWidgetItem* fileViewItem = nullptr; // the current cell when the file view was last opened
    bool bFileViewWasVisible = false;         // what hideSubWindows hid
    bool bImageViewerWasVisible = false;

    ~FrmGroupResult() override;

    void showSubWindows() override;
    void hideSubWindows() override;
    void slotWindowFileView() override;
    // The file view's pair in the image viewer, as the file view's own "DlgImageViewer" shows
    // it; nothing before the file view was first opened.
    void slotWindowImageView() override;

    // A group frame saves every node in full, whatever B_CACHE_MEM says.
    using FrmResult::slotSave;
    bool slotSave(QString fpath) override;

public slots:
    // Opens the file view on the current row (row 0 without one): a group whose folder or
    // archive has vanished is dropped instead. slotDlgFileView does the same.
    void slotDlgFileView();
    void slotDlgFileView_modoless();
    // Fills the dialog with the pair of the file-view row, or empties it; its visibility stays.
    // A group of the pair that holds a sample only is completed first (completeForFileView);
    // a Stop there empties and hides the dialog as Close does: false then.
    bool slotDlgFileViewSet();
    void slotDlgFileViewConnect();
    void slotDlgFileViewDisConnect();
    // The dialog's answers: each hides it, then walks to the next row whose two groups exist
    // (Close only hides). A walk that runs out of rows leaves the dialog hidden.
    void slotDlgFileViewReturnClose();
    void slotDlgFileViewReturnIgnore();
    void slotDlgFileViewReturnLvUp();
    void slotDlgFileViewReturnLvDown();
    void slotDlgFileViewReturnDeleteNode(void* node_);
    // KB_DOUBLE_CLICK: the file view of the current row; KB_DELETE: the selected groups deleted,
    // one command each, then the file view of the row now at the old current row.
    void slotDoubleClick();
    void slotDelete();
    // The dialog's file edits, each one undoable command of the frame. A node that the data
    // set no longer holds (deleted meanwhile) is refused.
    void slotRenameNode(void* node_, QString dpath);
    void slotRenameNodeList(QList<void*> nodeList_, QStringList newPathList);
    void slotDeleteFile(void* node_, QString fname);
    void slotRenameFile(void* node_, QString fnameFrom, QString fnameTo);
    // fnameList is parallel to the group's image names; an empty or unchanged entry keeps its file.
    void slotRenameFileAll(void* node_, QStringList fnameList);
    void slotMoveFileList(void* nodeFrom_, QStringList fnameList, void* nodeTo_);

private slots:
    void on_table_cellDoubleClicked(int irow, int icol);

protected:
    // ---- what the mode gives the file view ----
    // Whether the mode has a file-view dialog (else "DlgFileView" stays disabled); by default not.
    virtual bool hasFileView() const;
    // A group search's progress counts groups.
    QString stoppedText(int done, int total) override;
    // The mode's dialog, not connected (null by default).
    virtual DlgFileViewCore* newFileViewDialog();
    // Fills the mode's dialog with the pair a, b, both held and present on disk and completed
    // (completeForFileView); reads no digests or features from the disk.
    virtual void fillFileView(DlgFileViewCore* dlg, Node* a, Node* b);
    // Opening the file view on row r, and a walk that found row r: whether the walk stops there
    // with the dialog hidden. By default the walk never stops early.
    virtual void fileViewOpened(int r);
    virtual bool fileViewWalkStops(int r);
    // Whether a member file that the file view asks to delete, and the files its pairing shows
    // as its copies, still hold what the pairing says; a changed one is marked and told as for
    // a row (tellChangedFile), and the member stays. By default a view claims no identity: true.
    virtual bool memberStillHolds(Node* node, const QString& fname);
    // A file-view request whose name would leave the group's folder: logged (with why, when
    // given) and told.
    void refuseFileViewRequest(const QString& what, const QString& why = QString());

    void connectLayoutEntries() override;

    // The node as a node of the data set: null when the data set no longer holds it.
    Node* heldNode(void* node_);
    // Whether the group's folder or archive exists.
    bool groupPresent(Node* node);
    // The image names of a group as its file view lists them.
    static QStringList fileViewNames(const Node& copy);
    // Completes the groups a and b that hold the digests or features of a sample of their
    // images only, in a worker behind a progress box with Stop, while the window answers; a
    // Stop is said in the status bar: false then.
    bool completeForFileView(Node* a, Node* b);
    // Walks from row r to the first row whose two groups exist, dropping vanished ones on the
    // way; afterDelete lowers r into the table instead of ending past its last row.
    void walkFileView(int r, bool afterDelete);
    void stepFileViewEdgeLevel(int delta);
    void hideFileView();
    void showFileView();
    // After an undo target changed files or names of groups: the dialog shows the pair again.
    // A deleted group that the dialog shows empties it. The caller does not hold `mutex`.
    void fileViewFollows(Node* deleted = nullptr);
    // The two nodes of the file-view row (nulls for none), taken before an edit; after it,
    // findFileViewRow sets the file-view row to that pair's row again, wherever a sorted table
    // has put it (-1 when the pair lost its row). Both under `mutex`.
    using FileViewPair = QPair<Node*, Node*>;
    FileViewPair fileViewPair() const;
    void findFileViewRow(const FileViewPair& shown);
    // The end of an undo target's edit of the edited nodes, entered with `mutex` held by lock:
    // their rows follow the data, the dialog finds the shown pair again, then lock is released
    // and the dialog follows; with bMayEndPair (edited is the pair a, b) a pair that lost its
    // edge hides the dialog instead.
    void followEdit(QMutexLocker& lock, const QList<Node*>& edited, const FileViewPair& shown,
                    bool bMayEndPair = false);

public:
    // "N:%1 / E:%2 / V:%3" for the self side whatever COMP_TYPE says, unless the frame shows
    // the query form (infoHasQueryForm).
    QString strViewInfo() override;

    // The values of a group similarity key ("x1/x2/x3" or "x1/x2"), read as floats; other
    // numbers of parts give what they hold.
    static QList<float> keyValues(const QByteArray& key);

    // ---- node commands (FrmGroupResultNodes.cpp) ----
    // Renames the node of the current cell: asks for the new name, again under
    // "Rename(overlap)" while the name is taken (nothing is ever replaced) or is no plain name
    // (empty, ".", "..", holding "/" or "\": a folder keeps its parent), then pushes the
    // folder-rename command. A zip node's new name keeps the ".zip" suffix. Refused while a
    // worker is in its slot or a load or save runs.
    void slotPopupNodeRename();
    // Deletes the selected nodes as one command (FrmResult::deleteNodes); of nodes joined by an edge on
    // the side COMP_TYPE names only the first in selection order goes, so one copy of a pair
    // stays.
    void slotPopupNodeDelete();
    // The frame's one way of deleting a node (see requestNodeDelete). The caller must not hold
    // `mutex`.
    void deleteNode(Node* node);
    // The new path of a node renamed to typed (blanks trimmed), or empty when typed is no plain
    // name of a file or folder; a zip node's path keeps its "zip" suffix.
    static QString renameTarget(const QString& oldPath, const QString& typed);

    // ---- zip and unzip (FrmGroupResultZip.cpp) ----
    // Turns each selected folder node into a zip archive and each selected zip node into a
    // folder (query nodes and other files are passed over), asking once for each direction
    // before anything changes. The old folder or archive goes into the dust box only after the
    // new one was made in full; the new node keeps the old id and level and gets fresh edges
    // and rows. A failed conversion removes what it made, keeps the node and says so. No undo.
    void slotPopupFileZip() override;

    // ---- query search (FrmGroupResultNodes.cpp) ----
    // Replaces the query side: a one-file group per readable image of pathList on the side
    // COMP_TYPE names, with an edge to each candidate that passes the mode's rule, then the
    // table is rebuilt.
    void slotSearchQuery(QStringList pathList) override;

protected:
    explicit FrmGroupResult(QWidget* parent = nullptr);

    void buildLayoutMenuEntries() override;
    void buildViewerEntry() override;
    bool zipCopyOrder() const override;
    QString thumbRequestPath(Node* stored) override;
    QList<QTableWidgetItem*> thumbNodeCells(const QString& fpath, int side) override;
    // The AvgHash and OpenCV group frames fit each requested row; the Bin group frame does not.
    bool thumbRequestResizesRows() const override;
    // "\nfile.size:%1", "\nfname[0]:%1" and the feature line of the first feature.
    QString featureLine(const Node* copy) const override;

    // The similarity of the AvgHash and OpenCV groups, for a new row as for the rebuild: the
    // key's first value (the group similarity r) within the limits, on the self side.
    bool simPasses(const QByteArray& key, int compType) const override;
    // A reported pair of AvgHash or OpenCV groups still matches while its group similarity r
    // is above 0, whatever the edge limit: a pair that merely fell below it keeps its edge
    // and its level.
    bool pairStillMatches(Node* a, Node* b) override;
    // A horizontal gradient over the similarity column's width from the key's values.
    void fillSimCell(QTableWidgetItem* item, const QByteArray& key) const override;

    // The last-copy question counts the pictures of the doomed folders, and names their other
    // files.
    QString lastCopyText(int pictures, int others) const override;
    // The folder layout: each picture of a doomed folder (or archive) keeps a copy only where a
    // partner joined to the folder by one of its own rows stays on disk (as in the file layout)
    // and holds a match of it as the file view pairs the two (pictureCopies), and in a partner
    // folder that match stays itself: a hard link or a link to a doomed picture is no copy of
    // it (an archive's entries have no name of their own on disk: the archive whole is asked).
    // Every picture without one is lost, whatever the row says (a subset, a
    // similar folder, a partner that lacks some pictures); a lost picture paired with a lost
    // picture of a doomed folder that was counted (the folders in path order) is that
    // picture again, counted once, as in the file layout. The files of the
    // folder that are not pictures (and images the group does not list) are read from the disk
    // and counted as others and pictures. Takes no lock and touches no widget (pictureCopy,
    // pictureCopies and fileViewNames read the data set and the disk only): it may run in a
    // worker.
    LostCopies countLostCopies(const QList<Node*>& doomed, const ShownRows& rows, CountProgress* progress) override;
    // The file view's delete of the picture fname of node: the question when no partner of node
    // (by its own rows) that stays holds a match of it on disk. True when it may go on.
    bool confirmFileDelete(Node* node, const QString& fname);
    // A copy of the stored group whose keys (digests, features) pair with its image names one by
    // one, completed first when it holds a sample only (partner: a group the completion may read
    // with it); null when the data set no longer holds it. Any thread: it touches no widget.
    virtual std::unique_ptr<Node> pictureCopy(Node* stored, Node* partner) = 0;
    // For each image of the copy a, the image of the copy b that the file view pairs with it as
    // its copy, or -1 (in the order of fileViewNames). A copy whose keys do not pair with its
    // names has no copies. Any thread.
    virtual QVector<int> pictureCopies(const Node& a, const Node& b) const = 0;
    // The command pushes and the prompts of the node commands; tests answer the prompts.
    bool pushDeleteCommand(const QString& path, int side) override;
    virtual bool pushRenameCommand(const QString& oldPath, const QString& newPath);
    virtual QString askText(const QString& title, const QString& label, const QString& text, bool* ok);
    // A warning box with OK and Cancel: true for OK.
    virtual bool askConfirm(const QString& title, const QString& text);
    virtual void tell(const QString& title, const QString& text);
    // A group node opens in the explorer itself (its folder, or its archive).
    QString explorerPath(const Node& copy) const override;

    // One conversion of slotPopupFileZip; false (failures gets the reason) when it failed.
    bool convertGroup(Node* node, const QString& path, bool folder, int compType, QStringList& failures);
    // Why a folder was not packed, in the user's words; empty when no reason is known.
    QString zipRefusalText(const AuxZip::ZipRefusal& refusal) const;

    // ---- what the mode gives ----
    // Takes the node out of the data set with its folder or archive moved into the dust box;
    // false, the node kept, when the move failed. The node object is the caller's then.
    virtual bool discardGroupNode(Node* node) = 0;
    // A new query node (not filed, nid 0) for the image file at path, or null when the file
    // gives no feature.
    virtual Node* newQueryNode(const QString& path) = 0;
    // The key of a new query edge between q and its candidate c; false when the pair gets no
    // edge under the edge limit.
    virtual bool queryEdgeKey(Node* q, Node* c, float limit, QByteArray& key) = 0;
    // A new query edge; tests make it fail.
    virtual Edge* newQueryEdge(int eid, const QByteArray& key, quint8 level);
    // Builds the query node of the image at path, files it on the side (new id, default level)
    // and, withEdges, joins it to each candidate whose key passes the query edge limit; the new
    // edges are appended to made. Null, nothing filed, when the image gives no feature (failed, when
    // given, is set then) or the side lists the path already.
    Node* addQueryNode(const QString& path, int side, QList<Edge*>& made, bool* failed = nullptr,
                       bool withEdges = true);
    // addQueryNode in two halves, for a caller that reads the image in a worker thread:
    // readQueryNode reads the image at path into a new query node, not filed (its stamp taken
    // before the image is read; null when the file gives no feature), and takes no lock;
    // fileQueryNode files such a node (taken; null q: none) as addQueryNode does.
    Node* readQueryNode(const QString& path);
    Node* fileQueryNode(Node* q, const QString& path, int side, QList<Edge*>& made, bool* failed = nullptr,
                        bool withEdges = true);
    // Whether the copy of a stored node is a folder (false: a zip archive).
    virtual bool isFolderNode(const Node& copy) const = 0;
    // The feature line of a node box for a copy that has at least one feature; empty without.
    virtual QString firstFeatureLine(const Node& copy) const = 0;
    // Whether the data-info line has the query form when COMP_TYPE is 2; by default not.
    virtual bool infoHasQueryForm() const;

    // ---- the undo targets (FrmGroupResultUndo.cpp) ----
public:
    // What the undo commands of the group modes call (GUI thread, without `mutex`: each takes
    // it). Paths are absolute; file names are relative to their group folder. An argument
    // passed by non-const reference is the command's own field: the target writes the final
    // path or name into it, so that the reverse step finds the files where they really are.
    // A target answers false when it finds no node to act on, when a worker still works on the
    // data set, and when its move or rename on disk fails; a failure leaves the data set and
    // the rows as they were and is logged (a failed move back also tells the user).
    //
    // A group (folder or zip) into the dust box, and back under its path or a free "(n)" form
    // of it, as a new node (new id, default level); edges receives the group's edges as they
    // stood, and the undo files again those whose partners are still held (a group that had
    // none gets new edges to its candidates).
    bool redoDirDelete(const QString& path, QString& dustPath, KeptEdges& edges, int side);
    bool undoDirDelete(QString& path, const QString& dustPath, const KeptEdges& edges, int side);
    // The same for many groups as one step (CmdMng::pushNodeDeleteList): the folders and
    // archives move in a thread of their own (runFileMoves) while the window answers, and
    // each entry is written back with what really happened to it (NodeDelete), so that a
    // batch stopped part way leaves every entry telling where its group is.
    bool redoNodeDeleteList(NodeDeleteList& entries);
    bool undoNodeDeleteList(NodeDeleteList& entries);
    // A group renamed or moved; newPath is made absolute, and free with "(n)".
    bool redoDirRename(const QString& oldPath, QString& newPath);
    bool undoDirRename(QString& oldPath, const QString& newPath);
    // Two groups exchange their names (wanted: swappedA for A, swappedB for B); in one parent
    // folder through a temporary name free on disk. A failed step undoes the steps before it.
    bool redoDirSwap(const QString& pathA, const QString& pathB, QString& swappedA, QString& swappedB);
    bool undoDirSwap(QString& pathA, QString& pathB, const QString& swappedA, const QString& swappedB);
    // One file of a group into the dust box, and back into its folder (a taken name gets "(n)"
    // before its suffix).
    bool redoFileDelete(const QString& dpath, const QString& fname, QString& dustPath, int side);
    bool undoFileDelete(const QString& dpath, QString& fname, const QString& dustPath, int side);
    // Several files of a group renamed at once (also exchanging names).
    bool redoFileListRename(const QString& dpath, const QStringList& oldNames, QStringList& newNames);
    bool undoFileListRename(const QString& dpath, QStringList& oldNames, const QStringList& newNames);
    // Files moved from one group folder into another; movedNames receives their final names
    // there, and the undo writes the names they got back into names. When only some files
    // move, both lists are narrowed to the files that did (so that the reverse step moves
    // those and never a file that already stood there) and the user is told about the rest;
    // the redo is true once any file moved, the undo only when every file came back.
    bool redoFileMoveBetweenDir(const QString& fromPath, const QString& toPath, QStringList& names,
                                QStringList& movedNames);
    bool undoFileMoveBetweenDir(const QString& fromPath, const QString& toPath, QStringList& names,
                                QStringList& movedNames);
    // One file of a group renamed inside its folder.
    bool redoFileRename(const QString& dpath, const QString& oldName, QString& newName);
    bool undoFileRename(const QString& dpath, QString& oldName, const QString& newName);

protected:
    // The group edits of the mode's data set (see DataBinGroup and DataFeatureGroup).
    virtual bool groupMoveNodeToDust(Node* node, QString& dustPath) = 0;
    virtual bool groupRenameNode(Node* node, QString& newPath) = 0;
    virtual bool groupMoveFileToDust(Node* node, const QString& fname, QString& dustPath) = 0;
    virtual bool groupRestoreFile(Node* node, const QString& dustPath, QString& fname) = 0;
    virtual bool groupMoveFiles(Node* from, Node* to, const QStringList& names, QStringList& toNames) = 0;
    virtual bool groupRenameFile(Node* node, const QString& oldName, QString& newName) = 0;
    virtual bool groupRenameFileList(Node* node, const QStringList& oldNames, QStringList& newNames) = 0;

private:
    // True (logged, told) while a worker still works on the data set: no node may change.
    bool refuseUndoTarget(const QString& path, const char* target);
    // The node at path on the side (1 self, 0 self first, then query); null (logged) for none,
    // or while a worker holds the data set.
    Node* undoTargetNode(const QString& path, const char* target, int side = 1);
    // After an edit of the nodes: a row for each of their edges that has none, no row for a
    // pair without an edge, the node cells rewritten, the data info. The caller holds `mutex`.
    void syncEditedRows_unlock(const QList<Node*>& nodes);
    // Renames node to wanted (made free), written back; rolled-back steps are logged.
    bool renameGroupStep(Node* node, QString& wanted);
    // Moves the files names of group a (folder aPath) into group b (folder bPath) under toNames
    // and narrows both lists to the files that really moved, as the disk shows it; the files
    // that stayed are logged and told. The number of files that moved; the caller holds `mutex`.
    int moveFilesStep(Node* a, const QString& aPath, Node* b, const QString& bPath, QStringList& names,
                      QStringList& toNames);
    // A failed move back out of the dust box: logged and told.
    void tellRestoreFailed(const QString& dustPath, const QString& target);
    // The group that came back from dustPath to target (wanted at path, written back) as a
    // node again, with its edges; a folder that gives no group goes back into the dust box.
    // read is the node readGroupNode made from target for the side (taken; null: the group or
    // the query image gave none).
    bool groupBack(QString& path, const QString& target, const QString& dustPath, const KeptEdges& edges, int side,
                   Node* read);
    // The node of the group at path, or on the query side (2) of the query image at path, read
    // from the disk and not filed (null when it gives none); the part of bringing a group back
    // that may run in a moving thread.
    Node* readGroupNode(const QString& path, int side);

public:
    // Tests only: hook is called with the path of each group or query image that readGroupNode
    // reads, in the thread that reads it. An empty hook (the default) removes it.
    static void setNodeReadHook(std::function<void(const QString& path)> hook);
};

// What a query search asks of each group mode: the one-file group of an image (nid 0, not
// filed; null when the file gives no feature: the Bin mode takes any file's digest) and the
// key of a query pair (false: no edge).
namespace GroupQuery {
Node* node(DataBinGroup& data, const QString& path);
Node* node(DataAvgHashGroup& data, const QString& path);
Node* node(DataOpenCVGroup& data, const QString& path);
bool edgeKey(DataBinGroup& data, Node* q, Node* c, float limit, QByteArray& key);
bool edgeKey(DataAvgHashGroup& data, Node* q, Node* c, float limit, QByteArray& key);
bool edgeKey(DataOpenCVGroup& data, Node* q, Node* c, float limit, QByteArray& key);
} // namespace GroupQuery

// A group frame over the mode's data set.
template <class DataT, class NodeT> class FrmGroupResultOf : public FrmResultOf<FrmGroupResult, DataT, NodeT>
{
protected:
    using FrmResultOf<FrmGroupResult, DataT, NodeT>::FrmResultOf;

    bool isFolderNode(const Node& copy) const override { return static_cast<const NodeT&>(copy).bDir; }
    bool discardGroupNode(Node* node) override { return this->dataSet.discardNode(node); }
    Node* newQueryNode(const QString& path) override { return GroupQuery::node(this->dataSet, path); }
    bool queryEdgeKey(Node* q, Node* c, float limit, QByteArray& key) override
    {
        return GroupQuery::edgeKey(this->dataSet, q, c, limit, key);
    }

    bool groupMoveNodeToDust(Node* node, QString& dustPath) override
    {
        return this->dataSet.moveNodeToDust(node, dustPath);
    }
    bool groupRenameNode(Node* node, QString& newPath) override { return this->dataSet.renameNode(node, newPath); }
    bool groupMoveFileToDust(Node* node, const QString& fname, QString& dustPath) override
    {
        return this->dataSet.moveFileToDust(node, fname, dustPath);
    }
    bool groupRestoreFile(Node* node, const QString& dustPath, QString& fname) override
    {
        return this->dataSet.restoreFileFromDust(node, dustPath, fname);
    }
    bool groupMoveFiles(Node* from, Node* to, const QStringList& names, QStringList& toNames) override
    {
        return this->dataSet.moveFiles(from, to, names, toNames);
    }
    bool groupRenameFile(Node* node, const QString& oldName, QString& newName) override
    {
        return this->dataSet.renameFile(node, oldName, newName);
    }
    bool groupRenameFileList(Node* node, const QStringList& oldNames, QStringList& newNames) override
    {
        return this->dataSet.renameFileList(node, oldNames, newNames);
    }
};
