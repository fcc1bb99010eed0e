#pragma once

// The file-view window of a group result frame: the image files of the two groups A and B
// (a folder or a zip archive each) of one table row side by side. At the top the two paths
// and folder names with the buttons that rename, move and swap the groups, below one file
// table per side, at the bottom the buttons that change the pair's level, skip to the next
// pair or close.
//
// The dialog never touches the disk: every edit is emitted as a signal carrying the group
// nodes as untyped pointers, which the owning frame connects directly, turns into an undoable
// command and answers by refilling (setData of the mode's dialog) or emptying (clear) the
// dialog before the signal returns. So no operation uses its members after it has emitted.
//
// DlgFileViewCore is everything the three group modes' dialogs share: the form
// DlgFileView2Base, construction, the context menu and the settings, showing and hiding, the
// scroll coupling of the two tables, the thumbnails of the rows in sight, the view options,
// the image-viewer link, the folder and file operations, the sequence-number check, the
// labels and the name fields. A mode's dialog adds its typed setData and the pairing of the
// two sides' files (fillPairCells); its texts are translated in its own class's context.
//
// GUI thread only; `mutex` serialises the thumbnail loader's two slots.

#include "core/AuxZip.h"
#include "ui_DlgFileView2Base.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QStringList>

class DFVTableWidget;
class PushButtonExt;
class QAction;
class QActionGroup;
class QMenu;
class QTableWidget;
class QTextEdit;
class ThreadFrmImage;

class DlgFileViewCore : public QDialog
{
    Q_OBJECT
public:
    // The columns of both file tables.
    enum Column
    {
        COL_THUMB = 0,
        COL_NAME = 1,
        COL_SIZE = 2,
        COL_DATE = 3,
        COL_SIMV = 4,
        COL_ANOTHER = 5,
    };

    ~DlgFileViewCore() override;

    // ---- members, in their documented order ----
    Ui_DlgFileView2Base ui;
    PushButtonExt* deleteABButtonExt = nullptr; // the visible "Del A,B" (left press A, right press B)
    DFVTableWidget* tableA = nullptr;
    DFVTableWidget* tableB = nullptr;
    QList<void*> nodeList; // [A, B] of the pair shown; handed back untouched in the signals
    QString strDpathA, strDpathB;
    QStringList fnameListA, fnameListB; // row i of a table shows entry i
    bool bZipA = false, bZipB = false;
    QList<ZipEntryInfo> zipEntryListA, zipEntryListB; // image entries, read when needed
    int iImgViewMode = 1;                             // 1 "Same Index", 2 "Pair Index", 3 "Free"
    int iCurIndexA = 0, iCurIndexB = 0;               // the rows whose images the viewer shows
    QColor colorTable[12];
    QMenu* popupMenu = nullptr;
    QAction* actFileInfoDetail = nullptr;
    QAction* actViewThumb = nullptr;
    QMenu* menuThumbSize = nullptr;
    QActionGroup* agThumbSize = nullptr;
    QAction* actThumbSize1 = nullptr;
    QAction* actThumbSize2 = nullptr;
    QAction* actThumbSize3 = nullptr;
    QAction* actThumbSizeCustom = nullptr;
    QAction* actDlgImageViewer = nullptr;
    QMenu* menuDCView = nullptr;
    QActionGroup* agDCView = nullptr;
    QAction* actDCViewSameIndex = nullptr;
    QAction* actDCViewPairIndex = nullptr;
    QAction* actDCViewFree = nullptr;
    bool bFileInfoDetail = true; // Size, Date, SimV and Another shown
    bool bViewThumb = false;     // Thumb shown and thumbnails loaded
    QSize thumbSize{-1, -1};
    ThreadFrmImage* trFrmImage = nullptr;
    QStringList viewerPathList; // [path A, path B] last sent to the image viewer
    QMutex mutex;

    // Empties the dialog and disables it until the next fill; the viewer is hidden.
    void clear();
    // Sets the eight name fields from strDpathA and strDpathB, with the characters that differ
    // between the two emphasised (COMP_EMP_HEAD, COMP_EMP_TAIL). Names are shown as they are
    // (escaped, blanks kept); a field the user has not edited is read back as the raw name.
    void makeNameDiffHtml();

    // The name in the Name cell of the table's current row; empty without one.
    static QString currentFileName(QTableWidget* table);
    // The Name texts of the selected rows, each row once, in the order the table reports its
    // selected cells.
    static QStringList selectedFileNames(QTableWidget* table);
    // The number at the end of a file name ("(\d+)\D*$", 32-bit); false when there is none.
    static bool sequenceNumber(const QString& name, int& number);
    // The new path of a group renamed or moved to p: for a folder the first free of p, p(1),
    // ...; for a zip archive the first free dir/base(n).zip; otherwise p.
    static QString uniqueFor(const QString& currentPath, const QString& p);
    // Sends the rename of side s (now at currentPath) to uniqueFor(currentPath, target), and
    // tells the name it took when target was taken and the rename was done.
    void sendRename(int s, const QString& currentPath, const QString& target);

public slots:
    // Shows the viewer with the current pair while "DlgImageViewer" is ticked; hides it when not.
    void slotPopupDlgImageViewer();
    // Unticks "DlgImageViewer" and hides the viewer.
    void hideDlgImageViewer();

signals:
    void sig_renameNode(void* node_, QString dpath);
    // A rename or move sent by sig_renameNode took the free "(n)" name `took` because `wanted`
    // was taken: sent once it is done, so that the owner can say so.
    void sig_tookFreeName(QString wanted, QString took);
    void sig_renameNodeList(QList<void*> nodeList_, QStringList newPathList);
    void sig_deleteFile(void* node_, QString fname);
    void sig_renameFile(void* node_, QString fnameFrom, QString fnameTo);
    void sig_renameFileAll(void* node_, QStringList fnameList);
    void sig_moveFileList(void* nodeFrom_, QStringList fnameList, void* nodeTo_);
    void sig_returnDeleteNode(void* node_);
    void sig_returnLvUp();
    void sig_returnLvDown();
    void sig_returnIgnore();
    void sig_returnClose();

protected:
    explicit DlgFileViewCore(QWidget* parent = nullptr);
    // The construction steps over the mode's two tables; the dialog class's constructor calls
    // it, so that its translation context and its virtual operations are in place.
    void setUpDialog(DFVTableWidget* a, DFVTableWidget* b);

    // ---- filling, for the mode's setData ----
    // Stores the pair: nodes, paths and names; empties both zip entry lists; tells zip sides.
    void takePair(const QList<void*>& nodes, const QString& dpathA, const QStringList& fnamesA, const QString& dpathB,
                  const QStringList& fnamesB);
    // Reads the image entries of the zip side (0 A, 1 B) into its entry list, in natural name
    // order; true when their names differ from the side's name list, which then takes them.
    bool rereadZipSide(int side);
    // The rest of the fill once the side lists are in place: the rows with names, sizes and
    // dates, the sequence-number flags, the pairing (fillPairCells, with File Info Detail on),
    // the labels, the scroll position, the enabling of the file edits and the name fields.
    void fillTables();
    // Fills the SimV and Another cells (and whatever else the mode colours) of both tables.
    // firstA and firstB come in as the first rows the sequence check flagged (the row count for
    // none); a pairing that decides the scroll target itself writes its rows and answers true.
    virtual bool fillPairCells(int& firstA, int& firstB) = 0;

    // ---- what differs between the modes ----
    // Whether the four A-side button tooltips are told apart by a translation comment.
    virtual bool tooltipsCarryComments() const;
    // Whether the dialog's context menu starts with a separator.
    virtual bool menuStartsWithSeparator() const;
    // Whether a zip side disables its file edits (Rename, Delete, ReNumber, the file moves).
    virtual bool zipSideDisablesFileEdits() const;
    // "Pair Index" with no partner named: the row of the other table for row irow.
    virtual int pairIndexFallback(int irow, int otherCount) const;

    // ---- prompts; tests answer them ----
    virtual QString askText(const QString& title, const QString& label, const QString& text, bool* ok);
    virtual int askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok);
    // Tells the user why a request was refused (a warning box).
    virtual void tellRefusal(const QString& title, const QString& text);
    // Runs the renumbering dialog over the side's folder: from and to as it leaves them; true
    // when it was accepted.
    virtual bool runRenumber(const QString& dpath, QStringList& from, QStringList& to);

    // The text in the dialog class's translation context.
    QString trd(const char* text, const char* comment = nullptr) const;

    void init();
    void loadSettings();
    void saveSettings();
    // Fits the sixteen small buttons to their captions and the eight name fields to one line.
    void fitWidgetSizes();
    ThreadFrmImage* threadFrmImage();
    void releaseThreadFrmImage();

    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected slots:
    virtual void slotPopupViewFileA();
    virtual void slotPopupViewFileB();
    virtual void slotPopupRenameFileA();
    virtual void slotPopupRenameFileB();
    virtual void slotPopupDeleteFileA();
    virtual void slotPopupDeleteFileB();
    virtual void slotPopupRenumDetailA();
    virtual void slotPopupRenumDetailB();

private slots:
    void slotTrFrmImageEnd();
    void slotTrFrmImageSetImage(QString fpath, QImage image);
    void on_addDirASButton_clicked(bool checked = false);
    void on_setDirAButton_clicked(bool checked = false);
    void on_addDirAEButton_clicked(bool checked = false);
    void on_deleteDirAButton_clicked(bool checked = false);
    void on_moveDirRight_clicked(bool checked = false);
    void on_moveDirLeft_clicked(bool checked = false);
    void on_addDirBSButton_clicked(bool checked = false);
    void on_setDirBButton_clicked(bool checked = false);
    void on_addDirBEButton_clicked(bool checked = false);
    void on_deleteDirBButton_clicked(bool checked = false);
    void slot_deleteABButton_clickL();
    void slot_deleteABButton_clickR();
    void on_renameDirA2Button_clicked(bool checked = false);
    void on_renameDirB2Button_clicked(bool checked = false);
    void on_rnDirBSButton_clicked(bool checked = false);
    void on_rnDirBEButton_clicked(bool checked = false);
    void on_rnDirASButton_clicked(bool checked = false);
    void on_rnDirAEButton_clicked(bool checked = false);
    void on_swapNameButton_clicked(bool checked = false);
    void on_moveFileRight_clicked(bool checked = false);
    void on_moveFileLeft_clicked(bool checked = false);
    void on_btnEdgeLvUp_clicked(bool checked = false);
    void on_btnEdgeLvDown_clicked(bool checked = false);
    void on_btnIgnore_clicked(bool checked = false);
    void on_btnClose_clicked(bool checked = false);
    void slot_slider_H(int value);
    void slot_slider_V(int value);
    void slotViewActIndexA(int irow, int icol);
    void slotViewActIndexB(int irow, int icol);
    void slotPopupFileInfoDetail();
    void slotPopupViewThumb(bool bval);
    void slotViewThumbSize(QAction* qAction);
    void slotDCView(QAction* qAction);
    void slotReThumb();
    void slotTableVScrollValueChanged(int);
    void slotIVDeleteFile(int index);

private:
    // One side's members, so that the A and B operations share one body (0 A, 1 B).
    struct Side
    {
        DFVTableWidget* table;
        QString& dpath;
        QStringList& names;
        bool& zip;
        QList<ZipEntryInfo>& entries;
        int& curIndex;
        QTextEdit* parentField; // teditDnamePA / PB
        QTextEdit* nameField;   // teditDname2A / 2B
        const QString& rawParent;
        const QString& rawName;
    };
    Side side(int s);

    // The steps of the operations, on side s (0 A, 1 B).
    void requestNodeDelete(int s);
    void renameWithParent(int s, int how); // how: 0 at the start, 1 at the end, 2 replacing
    void renameWithOther(int s, bool atStart);
    void applyName(int s);
    void moveDirToOther(int s);
    void moveFilesToOther(int s);
    void viewFile(int s);
    void renameFile(int s);
    void deleteFile(int s);
    void renumber(int s);
    void returnAnswer(void (DlgFileViewCore::*signal)(), bool accepted);
    // The names typed or shown: a field the user has not edited gives its raw name.
    QString parentName(int s);
    QString currentName(int s);
    // Whether the parent-name or name field of side s holds text the user typed (edited and
    // no longer the name on disk). Only typed text goes through the name check: a name that
    // exists is whatever the disk holds (a "\" is an ordinary character here).
    bool parentTyped(int s);
    bool nameTyped(int s);
    // The name of a group without the ".zip" of an archive (the name B or A lends the other).
    QString lentName(int s);
    // Whether name, typed or lent for the new name of a group, is refused by the name check;
    // a refusal is logged, told to the user, and the name fields are drawn again.
    bool refuseNewName(const QString& name);
    // The same for a piece that goes in front of (atStart) or behind a name with a "_".
    bool refusePiece(const QString& piece, bool atStart);
    bool refuse(const QString& name, const QString& refusal);
    // Reads a zip side's image entries when its list is empty (wait cursor).
    void ensureZipEntries(int s);
    void viewActIndex(int s, int irow);
    // The row of the other side that pairs with row irow of side s: the file its "Another" cell
    // names, else the fall-back row.
    int partnerRow(int s, int irow);
    void coupleScrollBars(bool couple);
    void requestThumbnails(int s);
    void sequenceCheck(int s, int& first);
    void setFieldHtml(QTextEdit* field, const QString& html);

    // The viewer's load count right after this dialog's last load: a delete the viewer asks
    // for is this dialog's only while they agree.
    quint64 viewerLoadSerial = 0;
    // The "Thumbnail Size" entry ticked after the last choice (null for none): a cancelled
    // "Custom Size ..." ticks it again.
    QAction* thumbSizeTicked = nullptr;
    // The raw names of the fields (makeNameDiffHtml).
    QString rawParentA, rawParentB, rawNameA, rawNameB;
};
