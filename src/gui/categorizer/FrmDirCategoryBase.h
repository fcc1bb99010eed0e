#pragma once

// The folder categoriser page ("ReFolder"). The user names target folders; the page finds the
// image folders below them (folders that directly hold an image file), gives each a to-path,
// either by the rules of a category file (".ctg": MoveTo folder, then "pattern,group" lines) or
// by flattening them into one folder, shows them in a tree with check boxes, and moves the
// ticked folders, then removes the folders that the moves left empty.
//
// Everything runs in the GUI thread, straight on the file system; there is no data set and no
// undo. Because the page moves a user's folders, every path it acts on is checked first:
// - group names of a category file never leave MoveTo (no empty, ".", ".." names, no "/",
//   "\" or ":"), and a relative MoveTo is taken against the category file's folder;
// - nothing is categorised or moved unless the destination base is a non-empty, existing,
//   absolute folder other than the root, and every to-path lies below it; nothing is moved
//   without a MoveTo folder that exists, in either mode;
// - no folder is moved into its own tree, and folders already at their destination stay;
// - every move's result is checked: failed folders stay ticked in the tree and are counted;
// - the clean-up after a move removes only the former parents of moved folders (rmdir, never
//   the base, a target or the root); "Delete Empty Dir" on its own removes every empty folder
//   below the targets (rmdir only, links not followed).

#include "gui/frames/Frm.h"

#include <QMap>
#include <QMenu>
#include <QMutex>
#include <QRegExp>
#include <QSet>
#include <QStringList>

class QAction;
class QActionGroup;
class QTreeWidgetItem;

namespace Ui {
class FrmDirCategoryBase;
}

class FrmDirCategoryBase : public Frm
{
    Q_OBJECT
public:
    explicit FrmDirCategoryBase(QWidget* parent = nullptr);
    ~FrmDirCategoryBase() override;

    // The factory's creator for the "ReFolder" entry.
    static Frm* create(int frameIndex, class ImgFeatureAvgHash* avgHash, class ImgFeatureOpenCV* openCV);

    // Reads a category file; false (no rules, MoveTo "") when it cannot be opened or when it is
    // refused (loadError() then says why).
    bool loadCategoryFile(QString fpath);
    // Why the last category file was refused, or why the last categorising or move did not run;
    // empty when nothing was refused.
    QString loadError() const { return strCtgError; }
    QString lastRefusal() const { return strRefusal; }

    // Finds the image folders of the targets, gives them to-paths and rebuilds the tree.
    void categorize();
    // Folder of an item ("" for the root and inner items).
    QString dirOfItem(QTreeWidgetItem* item) const;

    // State, for the window's status and for tests.
    const QMap<QString, QString>& dirTo() const { return mDirTo; }
    const QMap<QString, QTreeWidgetItem*>& dirItem() const { return mDirItem; }
    QStringList targets() const { return sDirTarget; }
    QString dirCommon() const { return strDirCommon; }
    QString dirMoveTo() const { return strDirMoveTo; }
    QStringList groups() const { return sGroupUniq; }
    int failedMoveCount() const { return nMoveFailed; }

signals:
    void sig_StatusDataInfo(QString mess);
    void sig_StatusProgressStart(QString mess);
    void sig_StatusProgressRange(int min, int max);
    void sig_StatusProgressSetVal(int val);
    void sig_StatusProgressEnd(QString mess);
    void sig_StatusMessage(QString mess);

public slots:
    bool slotIsEdit() override;
    void slotInit() override;
    void slotDeleteQueryInfo() override;
    void slotAddTarget(QStringList fdpathList) override;
    void slotViewResizeRC(bool bforce) override;
    void updateAlwaysDataInfo() override;
    void slotProgressStop(bool) override;

    void slotReCategorize();
    void slotLoadCategoryFile();
    void slotEditCategoryFile();
    void slotSetTarget();
    void slotAddTarget();
    void slotChangeToBase();
    void slotTreeSort(bool bval);
    void slotGroupDblCkActMode(QAction* act);

    void slotPreView();
    void slotEditName();
    void renameMidDir(QTreeWidgetItem* item, QString dnameNew);
    void slotChangeGroup();
    void slotEditTo();
    void slotDlgDirEditRename(QString dpathFrom, QString dpathTo);
    void slotDlgDirEditReturnPrev();
    void slotDlgDirEditReturnNext();
    void slotDlgDirEditReturnClose();
    void slotExeMove(bool bConfirm);
    void slotExeMove();
    void slotDelEmpDir();

    void on_tree_itemChanged(QTreeWidgetItem* item, int column);
    void on_tree_itemCollapsed(QTreeWidgetItem* item);
    void on_tree_itemExpanded(QTreeWidgetItem* item);
    void on_tree_itemDoubleClicked(QTreeWidgetItem* item, int column);

private slots:
    void on_btnCategorize_clicked(bool);
    void on_grpSetBox_clicked(bool checked);
    void on_chkCategoryFile_clicked(bool checked);
    void on_btnCategoryFPath_clicked(bool);
    void on_btnTargetDPathFrom_clicked(bool);
    void on_editTargetDPathTo_editingFinished();
    void on_btnTargetDPathTo_clicked(bool);
    void on_btnMoveDir_clicked(bool);

protected:
    void initFromOptions();
    void dropPaths(QDropEvent* event);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The modal asks, replaced by tests.
    virtual void showInformation(const QString& title, const QString& text);
    virtual bool askConfirm(const QString& title, const QString& text);
    // false when cancelled.
    virtual bool askText(const QString& title, const QString& label, QString& text);
    // The group chooser's answer ("--99--" for Cancel, "" for "(NULL)").
    virtual QString askGroup(const QStringList& names, const QString& preset);
    virtual QString askOpenFile(const QString& title, const QString& start, const QString& filter);
    virtual QString askDir(const QString& title, const QString& start);

private:
    void buildMenu();
    // Back to the initial state after a move or a clean-up, with the status told again.
    void resetPage();
    // rmdir of the former parents of moved folders, going up while empty, below their target.
    void cleanMovedFrom();
    // Moves the image folder f to its to-path (made free as "(n)", written back) below base,
    // making its group folder on demand. Empty when it moved, else the cause (for the log).
    QString moveLeafFolder(const QString& f, QString& to, const QString& base);
    // Whether the image folder f has a leaf in the tree and it is ticked: only those move.
    bool isTicked(const QString& f) const;
    // The folder to-paths go below in the current mode; "" before any categorising.
    QString destinationBase() const;
    // Why the MoveTo folder cannot take moved folders (empty, missing, ...); "" when it can.
    QString refuseMoveTo() const;
    // Why base cannot take moved folders; "" when it can.
    QString refuseBase(const QString& base) const;
    // path lies strictly below base (whole path components).
    static bool isBelow(const QString& path, const QString& base);
    // base + suffixes made free against the disk and the to-paths of other folders than self.
    QString uniqueToPath(const QString& base, const QString& self = QString()) const;
    // The to-path a folder gets from its group (rule mode) or the flatten destination, with the
    // folder's name; "" when it gets none.
    QString toPathFor(const QString& dpath, const QString& group) const;
    QString relativeTo(const QString& path, const QString& base) const;
    void refuse(const QString& why);
    void setCheckBelow(QTreeWidgetItem* item);
    void updateAncestors(QTreeWidgetItem* item);
    void removeLeafAndEmptyParents(QTreeWidgetItem* leaf);
    QList<QTreeWidgetItem*> subtree(QTreeWidgetItem* item) const;
    void moveCurrent(bool down);
    void showDirEdit(const QString& dpath);
    void recategorizeTargets();
    bool isImageDirItem(QTreeWidgetItem* item) const;

    Ui::FrmDirCategoryBase* ui = nullptr;
    QStringList sDirTarget;
    QString strDirCommon;
    QString strDirCommonUp;
    int nDirFound = 0;
    QMap<QString, QString> mDirTo;
    QMap<QString, QTreeWidgetItem*> mDirItem;
    QString strCtgFile;
    QString strDirMoveTo;
    QString strDirMoveToUser;
    QStringList sPattern;
    QList<QRegExp> sRegExp;
    QStringList sGroup;
    QStringList sGroupUniq;
    bool bStop = false;
    QMutex mutex;
    QMenu menuContext;
    int iDblClickMode = 1;

    bool bRuleMode = false;       // the mode of the last categorising
    QString strCtgError;          // why the category file was refused
    QString strRefusal;           // why the last categorise or move was refused
    QSet<QString> sMovedFromDirs; // former parents of moved folders, cleaned by slotDelEmpDir
    QStringList sCleanStops;      // folders the clean-up never removes (targets, bases)
    QStringList sCleanTargets;    // the clean-up stays strictly below one of these
    int nMoveFailed = 0;
    bool bInItemChanged = false;
    bool bInItemCollapsed = false;
    bool bInItemExpanded = false;

    QAction* actTreeSort = nullptr;
    QAction* actDcDirEdit = nullptr;
    QAction* actDcImageList = nullptr;
};
