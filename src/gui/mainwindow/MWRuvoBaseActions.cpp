// The window's actions, menus, tool bars, drop-downs, status-bar widgets and context menu,
// made once in the constructor.
#include "core/IniMng.h"
#include "gui/common/SharedKeys.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

// Builds an action owned by the window, so Qt deletes it along with the window. `slot` is a SLOT()
// string naming a slot of this window; with null, the action is made but its triggered() signal is
// left unconnected here.
QAction* MWRuvoBase::newAction(const QString& text, const QString& tip, const char* slot, bool checkable)
{
    auto* a = new QAction(text, this);
    a->setStatusTip(tip);
    a->setCheckable(checkable);
    // The string form of connect is resolved at run time, so a misspelt slot still compiles and
    // only yields a Qt warning when this runs. triggered() is named without its bool, so the
    // receiving slot must need no argument and a checkable action has to be asked for its state.
    if (slot)
        connect(a, SIGNAL(triggered()), this, slot);
    return a;
}

// Makes a checkable action and hands it to `group`. No slot is passed because a group reports
// through its own triggered(QAction*) signal, which carries the chosen action. A QActionGroup is
// exclusive by default, so checking one member unchecks the one before. The window, not the group,
// stays the parent.
QAction* MWRuvoBase::newGroupAction(QActionGroup* group, const QString& text, const QString& tip)
{
    QAction* a = newAction(text, tip, nullptr, true);
    group->addAction(a);
    return a;
}

// Works in passes whose order matters: the create steps assign the menu and action pointers, the
// connect steps follow, and the fill steps come last. A new action should be made in a create
// step, so that its pointer is set before the later passes run.
void MWRuvoBase::createActions()
{
    // A Qt widget holds a given action only once, and adding it again just moves it. A menu that
    // needs several separators therefore needs several separator actions.
    actSepA = new QAction(this);
    actSepB = new QAction(this);
    actSepC = new QAction(this);
    actSepD = new QAction(this);
    actSepE = new QAction(this);
    for (QAction* s : {actSepA, actSepB, actSepC, actSepD, actSepE})
        s->setSeparator(true);

    createSearchActions();
    createFileActions();
    createEditActions();
    createViewActions();
    createOptionActions();
    createHelpActions();
    connectEditViewActions();
    connectOptionActions();

    fillSearchAndFileMenus();
    fillEditMenu();
    fillViewMenu();
    fillOptionWindowHelpMenus();
    // The order in this list is the order on the menu bar, from Search to Help. Each pointer must
    // already be set: menuWindow, for example, comes from createHelpActions(). Giving a menu the
    // window as parent settles its ownership but does not put it on the bar.
    for (QMenu* m : {menuSearch, menuFile, menuEdit, menuView, menuOption, menuWindow, menuHelp})
        menuBar()->addMenu(m);

    createToolBars();
    // The title is looked up in the "QObject" translation context, whereas tr() would search the
    // one of this class. Translation files must keep the entry under that context.
    setWindowTitle(QApplication::translate("QObject", "Ruvo"));
    createStatusBar();
    // Connected after the edit menu and its actions exist, so the slot cannot be reached through
    // this signal while they are still being built.
    connect(CmdMng::instance(), SIGNAL(sig_updateMenuEdit()), this, SLOT(slotUpdateMenuEdit()));
    // A pop-up menu that is left out of the menu bar loop above; the window only owns it.
    menuContext = new QMenu(tr("Context Menu"), this);
    // Without this, Qt delivers no drag or drop events to the window.
    setAcceptDrops(true);
}

// Creates the search menus with their groups and actions. The three groups each send the chosen
// action to a slot of their own, so the members need no connections.
void MWRuvoBase::createSearchActions()
{
    menuSearch = new QMenu(tr("&Search"), this);
    menuTarget = new QMenu(tr("Target"), this);
    menuMode = new QMenu(tr("Mode"), this);
    menuMatchMode = new QMenu(tr("&MatchMode"), this);

    groupTarget = new QActionGroup(this);
    connect(groupTarget, SIGNAL(triggered(QAction*)), this, SLOT(slotSearchTarget(QAction*)));
    actTargetSelf = newGroupAction(groupTarget, tr("Self"), tr("Set Search Self-Relation"));
    actTargetQuery = newGroupAction(groupTarget, tr("Query"), tr("Set Search Stored Data v.s. Query"));

    groupMode = new QActionGroup(this);
    connect(groupMode, SIGNAL(triggered(QAction*)), this, SLOT(slotSearchMode(QAction*)));
    groupMatchMode = new QActionGroup(this);
    connect(groupMatchMode, SIGNAL(triggered(QAction*)), this, SLOT(slotMatchModeGroup(QAction*)));

    // This action and the next show the same text and tip but call different slots, so tell them
    // apart by pointer and not by label.
    actSearchConvert = newAction(tr("Convert"), tr("Convert Data to Other Mode"), SLOT(slotSearchConvert()));
    actModeConvert = newAction(tr("Convert"), tr("Convert Data to Other Mode"), SLOT(slotModeConvert()));
    // A plain on/off switch: it belongs to no group, so toggling it leaves the target and mode
    // choices alone.
    actReFolder = newAction(tr("ReFolder"), tr("Remove Folders"), nullptr, true);
    actExit = newAction(tr("E&xit"), tr("Exit the application"), SLOT(slotExit()));
    actExit->setShortcut(QKeySequence::Quit);
}

void MWRuvoBase::createFileActions()
{
    menuFile = new QMenu(tr("&File"), this);
    menuSaveAs = new QMenu(tr("Save As ..."), this);

    actFileLoad = newAction(tr("&Load"), tr("Open a data file"), SLOT(slotFileLoad()));
    // Standard keys follow the platform, for instance Ctrl+O on Windows and Command+O on macOS, so
    // no key is spelled out here.
    actFileLoad->setShortcut(QKeySequence::Open);
    actFileSave = newAction(tr("&Save"), tr("Save the data"), SLOT(slotFileSave()));
    actFileSave->setShortcut(QKeySequence::Save);
    actFileSaveAsName = newAction(tr("Save As Name"), tr("Save the data As filename"), SLOT(slotFileSaveAsName()));
    actFileSaveAsComp = newAction(tr("Save As Comp"), tr("Save as complete data"), SLOT(slotFileSaveAsComp()));
    actFileSaveAsUseCache =
        newAction(tr("Save As Use Cache"), tr("Save as use cache data"), SLOT(slotFileSaveAsUseCache()));
    // Must run before code that walks actRecentFileList, since this call creates the entries.
    createRecentFileActions();
    actFileClearRecentFiles =
        newAction(tr("Clear Recent Files"), tr("Clear recent files"), SLOT(slotFileClearRecentFiles()));
    actFileAdd = newAction(tr("&Add"), tr("Add data"), SLOT(slotFileAdd()));
    // "AddData" is not displayed; it is the disambiguation text that lets translators treat this
    // key apart from other "Ctrl+A" strings. The key is taken by Add, so giving it to Select ALL
    // in the same window as well would make it ambiguous, and Qt would then trigger neither
    // action.
    actFileAdd->setShortcut(QKeySequence(tr("Ctrl+A", "AddData"), QKeySequence::NativeText));
    actFileClear = newAction(tr("&Clear"), tr("Clear data this mode"), SLOT(slotFileClear()));
    actFileClearAll = newAction(tr("Clear All"), tr("Clear data all mode"), SLOT(slotFileClearAll()));
    actFileClearCache = newAction(tr("Clear Cache"), tr("Clear cache data this mode"), SLOT(slotFileClearCache()));
    actFileClearCacheAll =
        newAction(tr("Clear Cache All"), tr("Clear cache data all mode"), SLOT(slotFileClearCacheAll()));
    actFileSimResult =
        newAction(tr("Similar Result"), tr("Output Result file of this mode"), SLOT(slotFileSimResult()));
    actFileJudgeSim =
        newAction(tr("Judge Similar"), tr("Input Result & Right & Simi, Output HISTGRAM"), SLOT(slotFileJudgeSim()));
}

// Creates a fixed pool of entries, as many as RECENT_FILE_MAX says at this moment; zero or a
// negative value gives none. A later change of the setting does not resize the pool by itself.
void MWRuvoBase::createRecentFileActions()
{
    groupRecentFile = new QActionGroup(this);
    connect(groupRecentFile, SIGNAL(triggered(QAction*)), this, SLOT(slotFileRecentFile(QAction*)));
    for (int i = 0; i < IniMng::getInt(IniKey::RECENT_FILE_MAX); ++i) {
        // Made directly instead of through newGroupAction(), which would make the entries
        // checkable. The group serves here just to bring all clicks to one slot, with the clicked
        // action as argument.
        auto* a = new QAction(QString(), this);
        groupRecentFile->addAction(a);
        actRecentFileList.append(a);
    }
    // Runs after the loop because the entries are created without text and the list has to be
    // complete first.
    updateRecentFileEntries();
}

void MWRuvoBase::createEditActions()
{
    menuEdit = new QMenu(tr("&Edit"), this);
    menuFeatureType = new QMenu(tr("Feature Type"), this);

    actEditUndo = newAction(tr("Undo"), tr("Undo command"));
    actEditUndo->setShortcut(QKeySequence::Undo);
    // Undo and Redo both start disabled, as no command has been carried out when the window is
    // built.
    actEditUndo->setEnabled(false);
    actEditRedo = newAction(tr("Redo"), tr("Redo command"));
    actEditRedo->setShortcut(QKeySequence::Redo);
    actEditRedo->setEnabled(false);
    // the keys also work in the image viewer and the file views, where most clean-up happens
    SharedKeys::offer({actEditUndo, actEditRedo});
    actEditSelectAll = newAction(tr("Select ALL"), tr("Select All Item"));
    actEditReThumb = newAction(tr("ReThumb"), tr("Re-thumbnail"));
    actEditReView = newAction(tr("ReView"), tr("Re-view result"));
    actEditReEdge = newAction(tr("ReEdge"), tr("Re-construct edge"));
    actEditReNode = newAction(tr("ReNode"), tr("Re-construct node; delete node and update feature"));
    actEditReTarget = newAction(tr("ReTarget"), tr("Re-construct node tree; ReNode + new Node"));
    actEditBaseDir = newAction(tr("Set Base Dir"), tr("Base Dir is use to view related path"));
    // Unlike the commands around it, this one is checkable: it holds a setting and does not start
    // a job.
    actEditReNodeRepair = newAction(tr("Repair Feature"), tr("Repair Feature at RE-Node"), nullptr, true);

    groupFeatureType = new QActionGroup(this);
    // The assignment replaces the whole list, and the position follows the order written here:
    // FIRST is 0, BOUND2 is 1 and FULL is 2. Insert new types with care, as that shifts the later
    // positions.
    actFeatureTypeList = {newGroupAction(groupFeatureType, tr("FIRST"), tr("First Image Feature")),
                          newGroupAction(groupFeatureType, tr("BOUND2"), tr("First,Second, (n-1), n Image Feature")),
                          newGroupAction(groupFeatureType, tr("FULL"), tr("Full Image Feature"))};

    actEditNodeLevelPlus = newAction(tr("Node Level +1"), tr("Selected / all node 's level +1"));
    actEditNodeLevelMinus = newAction(tr("Node Level -1"), tr("Selected / all node 's level -1"));
    actEditNodeLevelCustom = newAction(tr("Node Level ..."), tr("Selected / all node 's level set value"));
    actEditEdgeLevelPlus = newAction(tr("Edge Level +1"), tr("Selected / all edge 's level +1"));
    actEditEdgeLevelMinus = newAction(tr("Edge Level -1"), tr("Selected / all edge 's level -1"));
    actEditEdgeLevelCustom = newAction(tr("Edge Level ..."), tr("Selected / all edge 's level set value"));
    actEditNodeZip = newAction(tr("Zip ..."), tr("Zip/UnZip"));
}

void MWRuvoBase::createViewActions()
{
    menuView = new QMenu(tr("&View"), this);
    menuToolbar = new QMenu(tr("Toolbar"), this);
    actViewResizeTableRowCol = newAction(tr("Resize Table RowCol"), tr("Resize Table Cell Row and Col"));

    menuSimFilter = new QMenu(tr("Sim Filter"), this);
    groupSimFilter = new QActionGroup(this);
    struct Filter
    {
        QString text, tip;
        const char* colour;
    };
    // Each row becomes one action, and its row number becomes its position in actSimFilterList, 0
    // to 7. The labels are not unique: rows 1 and 6 share a text, while rows 3 and 7 share text,
    // tip and colour. Identify a filter by its action or position, never by its text.
    const Filter filters[] = {{tr("No filter"), tr("No filter"), nullptr},
                              {tr("Complete Match"), tr("Same MD5; fname; dname"), "#32cd32"},
                              {tr("Same Cont, Diff DName"), tr("Same MD5; fname, Diff dname"), "#c0ffc0"},
                              {tr("Same Cont, Diff FName"), tr("Same MD5, Diff fname"), "#ffffc0"},
                              {tr("Subset"), tr("Other include Another"), "#ffd0a0"},
                              {tr("Same Part"), tr("Same a number of file's MD5"), "#ffc0c0"},
                              {tr("Complete Match"), tr("Same MD5; fname"), "#c0ffc0"},
                              {tr("Same Cont, Diff FName"), tr("Same MD5, Diff fname"), "#ffffc0"}};
    for (const Filter& f : filters) {
        QAction* a = newGroupAction(groupSimFilter, f.text, f.tip);
        // A null colour, as in the "No filter" row, leaves the action without an icon. The other
        // rows get a filled 16 by 16 square as a colour key.
        if (f.colour) {
            QPixmap pix(16, 16);
            pix.fill(QColor(QString::fromLatin1(f.colour)));
            a->setIcon(QIcon(pix));
        }
        actSimFilterList.append(a);
    }
    actViewSimValLimitHigh = newAction(tr("Sim Value Limit High ..."), tr("Set high sim value to view"));
    actViewSimValLimitLow = newAction(tr("Sim Value Limit Low ..."), tr("Set low sim value to view"));
    actViewSimValLimitEdge = newAction(tr("Sim Value Limit Edge ..."), tr("Set low sim value to new edge"));

    createViewFilterActions();
    createViewNodeActions();
    createViewColumnActions();

    actViewThumb = newAction(tr("Thumbnail"), tr("View Thumbnail ON/OFF"), nullptr, true);
    menuThumbSize = new QMenu(tr("Thumbnail Size"), this);
    groupThumbSize = new QActionGroup(this);
    for (IniKey key : {IniKey::VIEW_THUMBNAIL_SIZE1, IniKey::VIEW_THUMBNAIL_SIZE2, IniKey::VIEW_THUMBNAIL_SIZE3}) {
        // A single arg() call replaces both %1 markers, so a setting of 128 gives "128 x 128". The
        // sizes are read once here, so the labels do not follow later changes to the settings on
        // their own.
        const QString text = tr("%1 x %1").arg(IniMng::getInt(key));
        actThumbSizePresetList.append(newGroupAction(groupThumbSize, text, text));
    }
    // Shares the group with the presets, so choosing it unchecks them, but it is kept out of
    // actThumbSizePresetList, whose positions 0 to 2 match SIZE1 to SIZE3.
    actThumbSizeCustom = newGroupAction(groupThumbSize, tr("Custom Size ..."), tr("Set Custom Size"));
    actViewInfo = newAction(tr("Info"), tr("Information"), nullptr, true);
}

void MWRuvoBase::createViewFilterActions()
{
    // Both level filters draw on these texts and the tips below, matched by position. The first
    // five rows compare one level with a threshold x; the last two compare the levels of nodes A
    // and B with each other.
    const QString levelTexts[] = {
        tr("No Filter (All)"), tr("Equal (Lv==x)"),         tr("Not Equal (Lv!=x)"),        tr("Over (Lv>=x)"),
        tr("Under (Lv<=x)"),   tr("Equal Both (LvA==LvB)"), tr("Not Equal Both (LvA!=LvB)")};
    const QString levelTips[] = {tr("No Filter (All)"),
                                 tr("Only equal level"),
                                 tr("Only not equal level"),
                                 tr("Only over level"),
                                 tr("Only under level"),
                                 tr("Only equal both node level"),
                                 tr("Only not equal both node level")};

    menuEdgeLevelFilter = new QMenu(tr("Edge Level Filter"), this);
    groupEdgeLevelFilter = new QActionGroup(this);
    // Stops after five rows because the A/B comparisons are offered for nodes only. A new row
    // placed before index 5 would push "Under" out of this menu, or bring in a wrong row, unless
    // the bound changes too.
    for (int i = 0; i < 5; ++i)
        actEdgeLevelFilterList.append(newGroupAction(groupEdgeLevelFilter, levelTexts[i], levelTips[i]));
    // Kept outside the group and not checkable, so opening it does not disturb the checked
    // comparison. The node threshold below is set up the same way.
    actEdgeLevelFilterThreshold = newAction(tr("Threshold ..."), tr("Set Threshold"));

    menuNodeLevelFilter = new QMenu(tr("Node Level Filter"), this);
    groupNodeLevelFilter = new QActionGroup(this);
    // Takes all seven rows, so the bound must equal the length of both arrays. Positions 0 to 4
    // mean the same here as in the edge list.
    for (int i = 0; i < 7; ++i)
        actNodeLevelFilterList.append(newGroupAction(groupNodeLevelFilter, levelTexts[i], levelTips[i]));
    actNodeLevelFilterThreshold = newAction(tr("Threshold ..."), tr("Set Threshold"));

    menuEdgeLimit = new QMenu(tr("Edge Num Limit"), this);
    groupEdgeLimit = new QActionGroup(this);
    actEdgeLimitNo = newGroupAction(groupEdgeLimit, tr("No-Limit"), tr("No limit number of view edge"));
    for (IniKey key : {IniKey::VIEW_LIMIT_EDGE1, IniKey::VIEW_LIMIT_EDGE2, IniKey::VIEW_LIMIT_EDGE3,
                       IniKey::VIEW_LIMIT_EDGE4, IniKey::VIEW_LIMIT_EDGE5}) {
        const int v = IniMng::getInt(key);
        QAction* a = newGroupAction(groupEdgeLimit, QString::number(v), tr("Max %1 view edges").arg(v));
        // A preset of zero or less is hidden but still appended, which keeps positions in step
        // with the keys. With settings 100, 0 and 500 for the first three, entry 1 is invisible
        // and 500 stays at position 2.
        a->setVisible(v > 0);
        actEdgeLimitPresetList.append(a);
    }
    actEdgeLimitCustom = newGroupAction(groupEdgeLimit, tr("Custom..."), tr("user set maximun value"));
}

void MWRuvoBase::createViewNodeActions()
{
    menuNodeName = new QMenu(tr("Node Name"), this);
    groupNodeName = new QActionGroup(this);
    actNodeNameList = {newGroupAction(groupNodeName, tr("Abs"), tr("Absorute")),
                       newGroupAction(groupNodeName, tr("Rel"), tr("Relation")),
                       newGroupAction(groupNodeName, tr("Trem"), tr("Terminate"))};

    menuNodeComp = new QMenu(tr("Node Comp"), this);
    // Left out of groupNodeComp on purpose of combination: being independent, it can be on
    // together with whichever sort key is checked there.
    actNodeCompInverse = newAction(tr("Inverse"), tr("Inverse order"), nullptr, true);
    groupNodeComp = new QActionGroup(this);
    actNodeCompList = {newGroupAction(groupNodeComp, tr("Path"), tr("Dir/File Path")),
                       newGroupAction(groupNodeComp, tr("Name"), tr("Dir/File Name")),
                       newGroupAction(groupNodeComp, tr("Level"), tr("Node Level")),
                       newGroupAction(groupNodeComp, tr("Date"), tr("Dir/File timestump")),
                       newGroupAction(groupNodeComp, tr("Size"), tr("Dir/File size [KB]"))};
}

void MWRuvoBase::createViewColumnActions()
{
    menuViewColumn = new QMenu(tr("View column"), this);
    const QString texts[] = {tr("ThumbA"), tr("NodeA"),      tr("Lv (NodeA)"), tr("ThumbB"),
                             tr("NodeB"),  tr("Lv (NodeB)"), tr("Sim"),        tr("Lv (Sim)")};
    const QString tips[] = {tr("Set Visible Column of Thumbnail A-side"), tr("Set Visible Column of Node A-side"),
                            tr("Set Visible Column of Level A-side"),     tr("Set Visible Column of Thumbnail B-side"),
                            tr("Set Visible Column of Node B-side"),      tr("Set Visible Column of Level B-side"),
                            tr("Set Visible Column of Similar"),          tr("Set Visible Column of Level Similar")};
    // The texts and tips are paired by position, so both arrays must keep eight rows in the same
    // order: 0 to 2 for side A, 3 to 5 for side B, 6 and 7 for the similarity. No group is used,
    // since several columns can be shown at once.
    for (int i = 0; i < 8; ++i) {
        QAction* a = newAction(texts[i], tips[i], nullptr, true);
        // Columns start out checked. setChecked() does not emit triggered(), so this runs no
        // triggered() handler.
        a->setChecked(true);
        actViewColumnList.append(a);
    }
}

// Options that are on/off states are made checkable and start unchecked, as newAction() sets no
// check mark. The rest are plain commands that keep no state in the action.
void MWRuvoBase::createOptionActions()
{
    menuOption = new QMenu(tr("&Option"), this);
    actOptNNEMax = newAction(tr("Num of NE Max ..."), tr("Set Num of Max from Node to Edge"));
    actOptSetUnionDust =
        newAction(tr("Set Union Dust"), tr("Use Union Dust Box / User Dust Box on Every Drive"), nullptr, true);
    actOptSetDustPath = newAction(tr("Set Dust Path ..."), tr("Set dust path"));
    actOptClearDust = newAction(tr("Clear Dustbox"), tr("Delete file and dir in dustbox"));
    actOptClearDustAtEnd =
        newAction(tr("Clear Dustbox At End"), tr("Delete file and dir in dustbox at end"), nullptr, true);
    actOptLimitMem = newAction(tr("Limit Memory"), tr("Limit safe memory"), nullptr, true);
    actOptNThread = newAction(tr("Num Thread ..."), tr("Set Num Thread"));
    actOptAutoResizeTableRC =
        newAction(tr("Auto Resize Table RC"), tr("Auto resize table cell row and col"), nullptr, true);
    actOptFont = newAction(tr("Font ..."), tr("Set Application Font"));
    actOptDefault = newAction(tr("Default Option"), tr("Return Default Option"));
    actOptSave = newAction(tr("Save Option"), tr("Save option"));
    actOptAppSize = newAction(tr("Max App Size [MB] ..."), tr("Set Application Max Memory Size"));
    actOptCacheMemory = newAction(tr("Cache Memory"), tr("Set Use Cache Memory"), nullptr, true);
    actOptCachePath = newAction(tr("Cache Path ..."), tr("Set Cache Path"));
    actOptCacheAppSize = newAction(tr("Cache App Size [MB] ..."), tr("Set Threshold Memory, which use cache"));
    actOptCacheBlockNum =
        newAction(tr("Cache Block Num ..."), tr("Set Num of Cache Block, which is node per 1 cache file"));
}

// Creates two top-level menus, Window and Help. createActions() adds both to the menu bar, so both
// must be set here.
void MWRuvoBase::createHelpActions()
{
    menuWindow = new QMenu(tr("&Window"), this);
    actWinFileView = newAction(tr("FileView"), tr("Show FileView"));
    actWinImageView = newAction(tr("ImageView"), tr("Show ImageView"));

    menuHelp = new QMenu(tr("&Help"), this);
    actHelpDocHtml = newAction(tr("Doc(HTML) ..."), tr("Open doc/index.html on Browser"), SLOT(slotHelpDocHtml()));
    actHelpAboutQt = newAction(tr("About Qt ..."), tr("Show the Qt library's About box"));
    // Connected by hand because newAction() can only target this window, while aboutQt() is a slot
    // of the application object.
    connect(actHelpAboutQt, SIGNAL(triggered()), qApp, SLOT(aboutQt()));
    actHelpLicenseLGPL =
        newAction(tr("License Agreement (Qt/LGPL) ..."), tr("Open license_LGPL.txt"), SLOT(slotHelpDocLicenseLGPL()));
    actHelpLicenseOpenCV = newAction(tr("License Agreement (OpenCV/BSD) ..."), tr("Open license_OpenCV.txt"),
                                     SLOT(slotHelpDocLicenseOpenCV()));
    actHelpVersion = newAction(tr("Version"), tr("View Application Version"), SLOT(slotHelpVersion()));
}
