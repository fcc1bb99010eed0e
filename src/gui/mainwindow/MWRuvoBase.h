#pragma once

// The application's main window. It owns one page (frame) per configured mode entry, shows
// the current entry's frame as its central widget, builds the menus, tool bars and status
// bar, and forwards the menu commands to the current frame through Frm.
//
// A mode entry n has the action actModeList[n], the matching mode modeList[n], the frame
// frmList[n] (null when the mode has no frame class), the data-file suffix suffixList[n] and
// the name modeNameList[n]; the folder-categoriser entry, last when FRM_RE_DIRE is on, has no
// name there. imode is the current entry, stored as I_MODE.
//
// While a frame runs a worker (between its lock and unlock signals) the window is busy
// (bAddTargeting): every menu and action that would change the data is disabled, the
// actions themselves and not only their menus, so that no shortcut reaches them either.
//
// GUI thread only; workers reach the window through the frames' queued signals.

#include "core/AuxEnum.h"
#include "core/IniKey.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QMutex>
#include <QStringList>

class Frm;
class ThreadDataTr;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolBar;

class MWRuvoBase : public QMainWindow
{
    Q_OBJECT
public:
    explicit MWRuvoBase(QWidget* parent = nullptr);
    ~MWRuvoBase() override;

    // Builds the mode entries from FRM_MODE_LIST and wires their frames.
    void createModes();
    // Restores the window layout, the current entry and the check states from the settings.
    void applyOptions();
    // The start-up re-open of the most recent data file (with INIT_AUTO_LOAD).
    void initAutoLoad();
    // Shows and raises the query list, its sig_search connected once to slotSearchQuery.
    void showDlgQuery();
    // Brings enabled states, check states and value texts up to date with the current entry
    // and the settings.
    void updateMenuTexts();

    // True while a frame or the window itself runs a long operation.
    bool isBusy() const { return bAddTargeting; }
    // While busy: tells the user "Now add targeting ..." and returns true; the caller then
    // does nothing. Every path into a frame's data that is not a disabled action asks this.
    bool refuseWhileBusy();

    // The entry lists (read-only for the other window parts and for tests).
    const QList<QAction*>& modeActions() const { return actModeList; }
    const QList<MatchMode>& modes() const { return modeList; }
    const QList<Frm*>& frames() const { return frmList; }
    const QStringList& suffixes() const { return suffixList; }
    const QStringList& modeNames() const { return modeNameList; }
    int currentMode() const { return imode; }
    // The current entry's frame; null when the entry has none.
    Frm* currentFrame() const;
    // True when some entry's frame holds unsaved edits.
    bool anyFrameEdited() const;

    // Switches to the entry whose suffix ends the file's name (".x.ruvo"); no match, no change.
    void changeModeBySuffix(const QString& fpath);
    // fpath with suffix (its leading dot optional) appended when the file name has no suffix
    // of its own (no dot): "walk1" gives "walk1.ah_f.ruvo", "walk1.ah_f.ruvo" and "x.csv" stay.
    // An empty path stays empty.
    static QString addDefaultSuffix(const QString& fpath, const QString& suffix);
    // Puts fpath at the head of RECENT_FILE_LIST, at most RECENT_FILE_MAX long.
    void addRecentFile(const QString& fpath);
    // Stores the current frame's column layout and the window's geometry and layout.
    void saveWindowState();
    // Warns when a dust box still holds files that the exit will delete.
    void checkDustEmpty();

    // ---- the batch commands of the command line (no dialogs, no questions) ----
    // Each is false when it was refused or failed; it has then said why in the log, the status
    // bar and on stderr.
    bool batchChangeMode(int index);
    bool batchAddData(const QString& path);
    bool batchLoad(const QString& path);
    bool batchSave(const QString& path);
    bool batchSaveComp(const QString& path);
    bool batchSaveUseCache(const QString& path);
    void batchSetCacheAppSize(int mb);
    void batchSetCacheBlockNum(int n);
    void batchSetNThread(int n);
    // Processes events until the window is no longer busy.
    void waitWhileBusy();
    // True once the window has shut down: nothing of it may run any more.
    bool isShutDown() const { return bShutDown; }
    // True while a close waits for a wait loop to end; the caller closes the window then.
    bool isClosePending() const { return bClosePending; }
    // The batch word "exit": closes the window without waiting for a question of the dust box
    // (what this session deleted stays in it).
    void batchExit();

public slots:
    void slotUpdateMenuEdit();

    void slotSearchQuery(QStringList pathList);
    void slotSearchTarget(QAction* qAction);
    void slotSearchMode(QAction* qAction);
    void slotMatchModeGroup(QAction* qAction);

    void slotExit();

    void slotFileLoad();
    void slotFileSave();
    void slotFileSaveAsName(bool bSaveAs, bool bConfirmOverwrite, int iSaveType);
    void slotFileSaveAsName(bool bSaveAs, bool bConfirmOverwrite);
    void slotFileSaveAsName(bool bSaveAs);
    void slotFileSaveAsName();
    void slotFileSaveAsComp();
    void slotFileSaveAsUseCache();
    void slotFileRecentFile(QAction* qAction);
    void slotFileClearRecentFiles();
    void slotFileAdd();
    void slotFileClear();
    void slotFileClearAll();
    void slotFileClearCache();
    void slotFileClearCacheAll();
    void slotFileSimResult();
    void slotFileJudgeSim();

    void slotHelpDocHtml();
    void slotHelpDocLicenseLGPL();
    void slotHelpDocLicenseOpenCV();
    void slotHelpVersion();

    void slotTBDMenuMatchMode();
    void slotTBDMenuViewSimType();

    void slotMWMenuLock_addTarget();
    void slotMWMenuUnlock_addTarget();
    void slotStatusDataInfo(QString mess);
    void slotStatusProgressStart(QString mess);
    void slotStatusProgressRange(int min, int max);
    void slotStatusProgressSetVal(int val);
    void slotStatusProgressEnd(QString mess, int timeoutMSec);
    void slotStatusProgressEnd(QString mess);
    void slotStatusMessage(QString mess, int timeoutMSec);
    void slotStatusMessage(QString mess);

    // ---- converting the current entry's data into another entry ----
    void slotSearchConvert();
    void slotModeConvert();
    void slotModeConvertEnd();
    // The "Stop" button while a conversion runs.
    void slotStatusStopButton();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dropPaths(QDropEvent* event);

    // A message box with OK (critical, warning or information); tests replace it.
    virtual void showMessage(QMessageBox::Icon icon, const QString& title, const QString& text);
    // A message box with OK (default) and Cancel (escape); true for OK. Tests replace it.
    virtual bool askOkCancel(QMessageBox::Icon icon, const QString& title, const QString& text);
    // The same with Cancel as the default: a key pressed on in a hurry keeps things as they
    // are. For the questions that remove files for good.
    virtual bool askCancelOk(QMessageBox::Icon icon, const QString& title, const QString& text);
    // The file dialogs (Qt's static ones, with the window as parent); empty when cancelled.
    virtual QString askOpenFileName(const QString& caption, const QString& dir, const QString& filter);
    virtual QString askSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                    bool bConfirmOverwrite);
    virtual QString askExistingDirectory(const QString& caption, const QString& dir);
    // Starts an external program with an argument list whose last element is the file to open;
    // a program that cannot start, or that ends with an error, is said in a box naming the file.
    virtual void launch(const QString& program, const QStringList& args);
    // The text of a box that says a file could not be opened, with its full path and why.
    static QString cannotOpenText(const QString& file, const QString& why);

private:
    // ---- construction of the actions, menus, tool bars and status bar ----
    void createActions();
    QAction* newAction(const QString& text, const QString& tip, const char* slot = nullptr, bool checkable = false);
    QAction* newGroupAction(QActionGroup* group, const QString& text, const QString& tip);
    void createSearchActions();
    void createFileActions();
    void createRecentFileActions();
    void createEditActions();
    void createViewActions();
    void createViewFilterActions();
    void createViewNodeActions();
    void createViewColumnActions();
    void createOptionActions();
    void createHelpActions();
    void fillSearchAndFileMenus();
    void fillEditMenu();
    void fillViewMenu();
    void fillOptionWindowHelpMenus();
    void createToolBars();
    void fillToolBar(QToolBar* bar, const QStringList& ids, QStringList labels);
    QAction* toolBarAction(int id, const QString& label);
    QMenu* matchModeDropDown();
    QMenu* viewSimTypeDropDown();
    void refillMatchModeDropDown();
    void createStatusBar();

    // ---- mode entries ----
    bool addModeEntry(const QString& element, int n);
    void wireFrames();
    void logModeEntry(const char* head) const;
    void applyCheckStates();

    // ---- menu state ----
    enum KindColumn
    {
        KindZip = 1,
        KindBinFolderFilters = 2,
        KindBinFileFilters = 4,
        KindSimFilterMenu = 8,
        KindFeatureType = 16,
        KindHighLow = 32,
        KindEdge = 64,
        KindFileView = 128,
        KindPageCommands = 256,
        KindAll = 511
    };
    void applyKindStates(MatchMode kind, int columns);
    void applyModeStates();
    void updateRecentFileEntries();
    void updateValueTexts();
    void updateOptionTexts();
    void updateUndoRedo();
    QString currentModeName() const;

    // ---- what each page shows in the status bar ----
    // A page's reports (progress, messages, data figures) are shown while it is the current
    // page and kept for it otherwise, so that a search going on in another page does not write
    // its figures over the shown page's; the page shows its own again when it is chosen.
    struct PageStatus
    {
        QString info;          // its last data figures
        bool progress = false; // between its progress start and end
        QString progressMess;
        int min = 0, max = 0, val = 0;
        QElapsedTimer clock; // since its progress start
        QString message;     // its last message, shown until messageUntil
        QDeadlineTimer messageUntil;
    };
    // The record of the page that sent the report being handled; null for the window's own
    // reports (a conversion, the reports of "&File"), which are always shown.
    PageStatus* reportingPage(bool* shown);
    // Shows the current page's kept status (after a change of page).
    void showPageStatus();
    QHash<const QObject*, PageStatus> pageStatus;

    // ---- busy lock ----
    QList<QAction*> busyActions() const;
    QList<QMenu*> busyMenus() const;
    void setBusyState(bool busy);

    // ---- file commands ----
    QString dataFileFilter() const;
    bool loadInto(Frm* frm, const QString& fpath);
    bool saveFrame(Frm* frm, const QString& fpath, int iSaveType);
    void clearFrames(bool bAll, bool bCache);
    bool batchSaveType(const QString& path, int iSaveType);
    void batchRefused(const QString& logLine, const QString& statusText);
    void batchFailed(const QString& what);
    QString withSuffix(const QString& path) const;
    void openHelpFile(const QString& name);

    // ---- closing ----
    void stopAndWaitForWorkers();
    void shutDown();
    void endWait();

    // ---- mode switching ----
    // Hides the query list (created first when it does not exist yet).
    void hideDlgQuery();
    void leaveFrame(int old);
    void enterFrame();
    void fitViewSettings(MatchMode kind);
    void switchCacheMode(Frm* frm);

    // ---- conversion ----
    // The entries the current entry's data can be converted into: the others of its layout.
    QList<int> convertCandidates() const;
    void startConversion(Frm* frmFrom, int to);
    // Stops a running conversion and waits for its end (closing, destruction).
    void stopConversion();
    // The running conversion and its target frame; at most one at a time.
    ThreadDataTr* threadDataTr = nullptr;
    Frm* frmDataTrTo = nullptr;
    // ---- Edit, View and Window commands (MWRuvoBaseEdit.cpp) ----
public slots:
    void slotEditUndo();
    void slotEditRedo();
    void slotEditSelectAll();
    void slotEditReThumb();
    void slotEditReView();
    void slotEditReEdge();
    void slotEditReNode();
    void slotEditReTarget();
    void slotEditBaseDir();
    void slotEditReNodeRepair(bool bval);
    void slotEditNodeLevelPlus();
    void slotEditNodeLevelMinus();
    void slotEditNodeLevelCustom();
    void slotEditEdgeLevelPlus();
    void slotEditEdgeLevelMinus();
    void slotEditEdgeLevelCustom();
    void slotEditNodeZip();
    void slotViewResizeTableRowCol();
    void slotViewSimType(QAction* qAction);
    void slotViewGrpSimType(QAction* qAction);
    void slotViewSimValLimitHigh();
    void slotViewSimValLimitLow();
    void slotViewSimValLimitEdge();
    void slotViewEdgeLevelFilter(QAction* qAction);
    void slotViewEdgeLevelFilterThreshold();
    void slotViewEdgeLimit(QAction* qAction);
    void slotViewNodeCompInverse();
    void slotViewNodeComp(QAction* qAction);
    void slotViewNodeName(QAction* qAction);
    void slotViewNodeLevelFilter(QAction* qAction);
    void slotViewNodeLevelFilterThreshold();
    void slotViewColumnThumbNA(bool bval);
    void slotViewColumnNameNA(bool bval);
    void slotViewColumnLevelNA(bool bval);
    void slotViewColumnThumbNB(bool bval);
    void slotViewColumnNameNB(bool bval);
    void slotViewColumnLevelNB(bool bval);
    void slotViewColumnNameE(bool bval);
    void slotViewColumnLevelE(bool bval);
    void slotViewThumb(bool bval);
    void slotViewThumbSize(QAction* qAction);
    void slotViewInfo(bool bval);
    void slotWinFileView();
    void slotWinImageView();

protected:
    // The number dialogs (Qt's static ones, with the window as parent, step 1); tests replace them.
    virtual int askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok);
    virtual double askDouble(const QString& title, const QString& label, double value, double min, double max,
                             int decimals, bool* ok);

private:
    void connectEditViewActions();
    void storeEntryInt(IniKey key, IniKey listKey, int value);
    void storeEntryDouble(IniKey key, IniKey listKey, double value);
    bool refuseChoiceWhileBusy();
    void forward(void (Frm::*operation)(), bool changesData);
    void setColumn(IniKey key, void (Frm::*operation)(bool), bool bval);
    void storeReViewChoice(const QList<QAction*>& actions, QAction* qAction, IniKey key);
    void askLevelThreshold(const QString& title, IniKey key);
    bool askSimLimit(const QString& title, const QString& label, IniKey key, double& v);
    void setViewLimit(IniKey key, IniKey listKey);

    // ---- Option commands and dust boxes (MWRuvoBaseOption.cpp) ----
public slots:
    void slotOptNNEMax();
    void slotOptSetUnionDust(bool bval);
    void slotOptSetDustPath();
    void slotOptClearDust();
    // Removes the dust boxes' run folders that no running copy holds, and nothing else; bConfirm
    // asks first. The undo and redo lists are emptied when this session's deletions went.
    void slotOptClearDust(bool bConfirm);
    void slotOptClearDustAtEnd(bool bval);
    void slotOptLimitMem(bool bval);
    void slotOptNThread();
    void slotOptAutoResizeTableRC();
    void slotOptFont();
    void slotOptSave();
    void slotOptDefault();
    void slotOptAppSize();
    void slotOptCacheMemory();
    void slotOptCachePath();
    void slotOptCacheAppSize();
    void slotOptCacheBlockNum();

public:
    // The dust boxes that exist now: DUST_PATH, or the dust box below each file system's mount
    // point. A folder that could never be a dust box (see dustPathRefusal) is left out.
    QStringList dustBoxes() const;
    // Why dpath may not be the dust box (a message for the user); empty when it may. With
    // bChoosing, a folder that holds entries is refused too unless it is a dust box already.
    QString dustPathRefusal(const QString& dpath, bool bChoosing) const;
    // The most worker threads "Num Thread ..." accepts: a few per processor core.
    static int maxThreads();

protected:
    // The font dialog (Qt's static one); tests replace it.
    virtual QFont askFont(const QFont& initial, bool* ok);

private:
    void connectOptionActions();
    void askMemorySize(const QString& title, IniKey key, const char* logHead);
    void rebuildModeEntries();
    bool clearDustFolders(const QStringList& dirs, const QString& base);
    // At exit with CLEAR_DUST_AT_END: asks whether what this session deleted, and what earlier
    // copies that ended without emptying left in their run folders, may go, and removes those
    // run folders on OK (DustBox); nothing of a running copy's, nothing but run folders.
    void emptyDustAtExit();

public:
    // ---- menus (created once by createActions) ----
    QMenu* menuSearch = nullptr;
    QMenu* menuTarget = nullptr;
    QMenu* menuMode = nullptr;
    QMenu* menuMatchMode = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuSaveAs = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuFeatureType = nullptr;
    QMenu* menuView = nullptr;
    QMenu* menuToolbar = nullptr;
    QMenu* menuSimFilter = nullptr;
    QMenu* menuEdgeLevelFilter = nullptr;
    QMenu* menuEdgeLimit = nullptr;
    QMenu* menuNodeName = nullptr;
    QMenu* menuNodeComp = nullptr;
    QMenu* menuNodeLevelFilter = nullptr;
    QMenu* menuViewColumn = nullptr;
    QMenu* menuThumbSize = nullptr;
    QMenu* menuOption = nullptr;
    QMenu* menuWindow = nullptr;
    QMenu* menuHelp = nullptr;

    // ---- action groups ----
    QActionGroup* groupTarget = nullptr;
    QActionGroup* groupMode = nullptr;
    QActionGroup* groupMatchMode = nullptr;
    QActionGroup* groupRecentFile = nullptr;
    QActionGroup* groupSimFilter = nullptr;
    QActionGroup* groupFeatureType = nullptr;
    QActionGroup* groupEdgeLevelFilter = nullptr;
    QActionGroup* groupEdgeLimit = nullptr;
    QActionGroup* groupNodeName = nullptr;
    QActionGroup* groupNodeComp = nullptr;
    QActionGroup* groupNodeLevelFilter = nullptr;
    QActionGroup* groupThumbSize = nullptr;

    // ---- actions ----
    QAction* actSepA = nullptr; // the five shared separators
    QAction* actSepB = nullptr;
    QAction* actSepC = nullptr;
    QAction* actSepD = nullptr;
    QAction* actSepE = nullptr;
    QAction* actTargetSelf = nullptr;
    QAction* actTargetQuery = nullptr;
    QAction* actSearchConvert = nullptr;
    QAction* actModeConvert = nullptr;
    QAction* actReFolder = nullptr;
    QAction* actExit = nullptr;
    QList<QAction*> actModeList;

    QAction* actFileLoad = nullptr;
    QAction* actFileSave = nullptr;
    QAction* actFileSaveAsName = nullptr;
    QAction* actFileSaveAsComp = nullptr;
    QAction* actFileSaveAsUseCache = nullptr;
    QList<QAction*> actRecentFileList;
    QAction* actFileClearRecentFiles = nullptr;
    QAction* actFileAdd = nullptr;
    QAction* actFileClear = nullptr;
    QAction* actFileClearAll = nullptr;
    QAction* actFileClearCache = nullptr;
    QAction* actFileClearCacheAll = nullptr;
    QAction* actFileSimResult = nullptr;
    QAction* actFileJudgeSim = nullptr;

    QAction* actEditUndo = nullptr;
    QAction* actEditRedo = nullptr;
    QAction* actEditSelectAll = nullptr;
    QAction* actEditReThumb = nullptr;
    QAction* actEditReView = nullptr;
    QAction* actEditReEdge = nullptr;
    QAction* actEditReNode = nullptr;
    QAction* actEditReTarget = nullptr;
    QAction* actEditBaseDir = nullptr;
    QAction* actEditReNodeRepair = nullptr;
    QList<QAction*> actFeatureTypeList; // FIRST, BOUND2, FULL
    QAction* actEditNodeLevelPlus = nullptr;
    QAction* actEditNodeLevelMinus = nullptr;
    QAction* actEditNodeLevelCustom = nullptr;
    QAction* actEditEdgeLevelPlus = nullptr;
    QAction* actEditEdgeLevelMinus = nullptr;
    QAction* actEditEdgeLevelCustom = nullptr;
    QAction* actEditNodeZip = nullptr;

    QAction* actViewResizeTableRowCol = nullptr;
    QList<QAction*> actSimFilterList; // "No filter" and the seven filters, VIEW_SIM_TYPE order
    QAction* actViewSimValLimitHigh = nullptr;
    QAction* actViewSimValLimitLow = nullptr;
    QAction* actViewSimValLimitEdge = nullptr;
    QList<QAction*> actEdgeLevelFilterList; // the five checkable entries
    QAction* actEdgeLevelFilterThreshold = nullptr;
    QAction* actEdgeLimitNo = nullptr;
    QList<QAction*> actEdgeLimitPresetList; // five presets
    QAction* actEdgeLimitCustom = nullptr;
    QList<QAction*> actNodeNameList; // Abs, Rel, Trem
    QAction* actNodeCompInverse = nullptr;
    QList<QAction*> actNodeCompList;        // Path, Name, Level, Date, Size
    QList<QAction*> actNodeLevelFilterList; // the seven checkable entries
    QAction* actNodeLevelFilterThreshold = nullptr;
    QList<QAction*> actViewColumnList; // FrmColumn order
    QAction* actViewThumb = nullptr;
    QList<QAction*> actThumbSizePresetList; // three presets
    QAction* actThumbSizeCustom = nullptr;
    QAction* actViewInfo = nullptr;

    QAction* actOptNNEMax = nullptr;
    QAction* actOptSetUnionDust = nullptr;
    QAction* actOptSetDustPath = nullptr;
    QAction* actOptClearDust = nullptr;
    QAction* actOptClearDustAtEnd = nullptr;
    QAction* actOptLimitMem = nullptr;
    QAction* actOptNThread = nullptr;
    QAction* actOptAutoResizeTableRC = nullptr;
    QAction* actOptFont = nullptr;
    QAction* actOptDefault = nullptr;
    QAction* actOptSave = nullptr;
    QAction* actOptAppSize = nullptr;
    QAction* actOptCacheMemory = nullptr;
    QAction* actOptCachePath = nullptr;
    QAction* actOptCacheAppSize = nullptr;
    QAction* actOptCacheBlockNum = nullptr;

    QAction* actWinFileView = nullptr;
    QAction* actWinImageView = nullptr;

    QAction* actHelpDocHtml = nullptr;
    QAction* actHelpAboutQt = nullptr;
    QAction* actHelpLicenseLGPL = nullptr;
    QAction* actHelpLicenseOpenCV = nullptr;
    QAction* actHelpVersion = nullptr;

    // ---- tool-bar drop-downs (null until a tool bar lists them) ----
    QMenu* tbdMenuMatchMode = nullptr;
    QMenu* tbdMenuViewSimType = nullptr;

    // ---- status bar and context menu ----
    QLabel* labelInfo = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* buttonStop = nullptr;
    QMenu* menuContext = nullptr;

private:
    // Progress state; mutexProgress guards these four and the info label.
    QString progressMess;
    int progressMax = 0;
    int progressStep = 1;
    int progressNext = 0;

    QStringList modeNameList;
    QList<MatchMode> modeList;
    QList<Frm*> frmList;
    QStringList suffixList;
    QString strLastDir;
    QStringList addTargetList;
    int imode = 0;
    QMutex mutexProgress;
    bool bAddTargeting = false;
    // Nesting depth of the window's wait loops (a load or save that waits for its thread, the
    // batch wait); a close that arrives meanwhile is deferred until the depth is back at 0.
    int iWaitDepth = 0;
    bool bClosePending = false;
    bool bClosing = false;
    bool bShutDown = false;
    bool bBatchExit = false; // the close comes from the batch word "exit": no question

    // Set once the options have been applied for the first time (for the process); menu-state
    // updates before that change nothing.
    static bool bMenuReady;
};
