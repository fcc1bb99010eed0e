// Filling the menus, the six tool bars of the settings and their drop-downs, and the
// status-bar widgets.
#include "core/IniMng.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

void MWRuvoBase::fillSearchAndFileMenus()
{
    menuTarget->addActions({actTargetSelf, actTargetQuery});
    menuSearch->addMenu(menuTarget);
    menuSearch->addSeparator();
    menuSearch->addMenu(menuMode);
    menuSearch->addAction(actSearchConvert);
    menuSearch->addSeparator();
    menuSearch->addAction(actExit);

    // Read once while the menu is filled: a later change of the setting does not alter a menu that
    // is already built.
    const bool ddebug = IniMng::getBool(IniKey::DDEBUG);
    menuFile->addActions({actFileLoad, actFileSave});
    if (ddebug) {
        // The Save As submenu gets its entries and its place in the File menu only in this branch;
        // otherwise its first action stands in the File menu directly.
        menuSaveAs->addActions({actFileSaveAsName, actFileSaveAsComp, actFileSaveAsUseCache});
        menuFile->addMenu(menuSaveAs);
    } else {
        menuFile->addAction(actFileSaveAsName);
    }
    menuFile->addAction(actSepA);
    menuFile->addActions(actRecentFileList);
    menuFile->addAction(actFileClearRecentFiles);
    menuFile->addAction(actSepB);
    menuFile->addAction(actFileAdd);
    menuFile->addAction(actSepC);
    menuFile->addActions({actFileClear, actFileClearAll});
    if (ddebug) {
        menuFile->addActions({actFileClearCache, actFileClearCacheAll});
        menuFile->addAction(actSepD);
        menuFile->addActions({actFileSimResult, actFileJudgeSim});
    }
}

// The actSepA to actSepE separators are shared with the File and View menus, which works because
// one QAction may sit in several widgets. addSeparator() instead makes a new separator at each
// call, so filling the same menu twice would leave extra ones.
void MWRuvoBase::fillEditMenu()
{
    menuEdit->addActions({actEditUndo, actEditRedo});
    menuEdit->addAction(actSepA);
    menuEdit->addAction(actEditSelectAll);
    menuEdit->addAction(actSepB);
    menuEdit->addActions({actEditReThumb, actEditReView, actEditReEdge, actEditReNode, actEditReTarget});
    menuEdit->addAction(actSepC);
    menuEdit->addAction(actEditBaseDir);
    menuEdit->addAction(actSepD);
    menuEdit->addAction(actEditReNodeRepair);
    menuFeatureType->addActions(actFeatureTypeList);
    menuEdit->addMenu(menuFeatureType);
    menuEdit->addAction(actSepE);
    menuEdit->addActions({actEditNodeLevelPlus, actEditNodeLevelMinus, actEditNodeLevelCustom});
    menuEdit->addSeparator();
    menuEdit->addActions({actEditEdgeLevelPlus, actEditEdgeLevelMinus, actEditEdgeLevelCustom});
    menuEdit->addSeparator();
    menuEdit->addAction(actEditNodeZip);
}

void MWRuvoBase::fillViewMenu()
{
    // The first filter stands apart from the rest: with four entries, one goes above the separator
    // and mid(1) puts three below it. first() needs a list that is not empty, so the filter
    // actions must be created before this runs.
    menuSimFilter->addAction(actSimFilterList.first());
    menuSimFilter->addSeparator();
    menuSimFilter->addActions(actSimFilterList.mid(1));

    menuEdgeLevelFilter->addActions(actEdgeLevelFilterList);
    menuEdgeLevelFilter->addSeparator();
    menuEdgeLevelFilter->addAction(actEdgeLevelFilterThreshold);

    menuEdgeLimit->addAction(actEdgeLimitNo);
    menuEdgeLimit->addSeparator();
    menuEdgeLimit->addActions(actEdgeLimitPresetList);
    menuEdgeLimit->addSeparator();
    menuEdgeLimit->addAction(actEdgeLimitCustom);

    menuNodeName->addActions(actNodeNameList);
    menuNodeComp->addAction(actNodeCompInverse);
    menuNodeComp->addSeparator();
    menuNodeComp->addActions(actNodeCompList);
    menuNodeLevelFilter->addActions(actNodeLevelFilterList);
    menuNodeLevelFilter->addSeparator();
    menuNodeLevelFilter->addAction(actNodeLevelFilterThreshold);
    menuViewColumn->addActions(actViewColumnList);
    menuThumbSize->addActions(actThumbSizePresetList);
    menuThumbSize->addSeparator();
    menuThumbSize->addAction(actThumbSizeCustom);

    // The submenu may still be empty here; createToolBars adds one entry to the same menu object
    // for each bar it makes.
    menuView->addMenu(menuToolbar);
    menuView->addAction(actSepA);
    menuView->addAction(actViewResizeTableRowCol);
    menuView->addAction(actSepB);
    menuView->addMenu(menuSimFilter);
    menuView->addActions({actViewSimValLimitHigh, actViewSimValLimitLow, actViewSimValLimitEdge});
    menuView->addMenu(menuEdgeLevelFilter);
    menuView->addMenu(menuEdgeLimit);
    menuView->addAction(actSepC);
    menuView->addMenu(menuNodeName);
    menuView->addMenu(menuNodeComp);
    menuView->addMenu(menuNodeLevelFilter);
    menuView->addAction(actSepD);
    menuView->addMenu(menuViewColumn);
    menuView->addAction(actViewThumb);
    menuView->addMenu(menuThumbSize);
    menuView->addAction(actSepE);
    menuView->addAction(actViewInfo);
}

void MWRuvoBase::fillOptionWindowHelpMenus()
{
    if (IniMng::getBool(IniKey::DDEBUG)) {
        menuOption->addAction(actOptNNEMax);
        menuOption->addSeparator();
    }
    menuOption->addActions({actOptSetUnionDust, actOptSetDustPath, actOptClearDust, actOptClearDustAtEnd});
    if (IniMng::getBool(IniKey::BUN))
        menuOption->addActions({actOptLimitMem, actOptNThread});
    menuOption->addSeparator();
    menuOption->addAction(actOptAutoResizeTableRC);
    menuOption->addSeparator();
    menuOption->addAction(actOptFont);
    menuOption->addSeparator();
    menuOption->addActions({actOptDefault, actOptSave});

    menuWindow->addActions({actWinFileView, actWinImageView});

    menuHelp->addActions({actHelpDocHtml, actHelpAboutQt, actHelpLicenseLGPL, actHelpLicenseOpenCV});
    menuHelp->addSeparator();
    menuHelp->addAction(actHelpVersion);
}

void MWRuvoBase::createToolBars()
{
    // ids and labels name two parallel lists in the settings, matched by position.
    struct Bar
    {
        QString title;
        IniKey ids, labels;
    };
    const Bar bars[] = {{tr("System"), IniKey::TOOLBAR_SYS_ID, IniKey::TOOLBAR_SYS_LBL},
                        {tr("Mode Bin"), IniKey::TOOLBAR_BIN_ID, IniKey::TOOLBAR_BIN_LBL},
                        {tr("Mode OpenCV"), IniKey::TOOLBAR_OPENCV_ID, IniKey::TOOLBAR_OPENCV_LBL},
                        {tr("User0"), IniKey::TOOLBAR_USER0_ID, IniKey::TOOLBAR_USER0_LBL},
                        {tr("User1"), IniKey::TOOLBAR_USER1_ID, IniKey::TOOLBAR_USER1_LBL},
                        {tr("User2"), IniKey::TOOLBAR_USER2_ID, IniKey::TOOLBAR_USER2_LBL}};
    for (const Bar& b : bars) {
        const QStringList ids = IniMng::getStringList(b.ids);
        // A bar without ids is not created at all, so it gets no entry in the toolbar menu either.
        if (ids.isEmpty())
            continue;
        auto* bar = new QToolBar(b.title, this);
        // QMainWindow's saveState and restoreState recognise a tool bar by its object name, so the
        // titles must differ from one another.
        bar->setObjectName(b.title);
        bar->hide();
        addToolBar(bar);
        // The bar starts hidden; this checkable action shows and hides it and stays in step with
        // its visibility.
        menuToolbar->addAction(bar->toggleViewAction());
        fillToolBar(bar, ids, IniMng::getStringList(b.labels));
    }
}

// labels is taken by value because the loop uses it up. A list shorter than ids is fine: the
// remaining buttons get an empty label.
void MWRuvoBase::fillToolBar(QToolBar* bar, const QStringList& ids, QStringList labels)
{
    for (const QString& name : ids) {
        // Taken before the id is looked at, so separators and unknown names use up a label too.
        // With ids A, SEPARATOR, B the labels must be "x", "", "y"; with just "x", "y" the
        // separator would swallow "y" and B would get none.
        const QString label = labels.isEmpty() ? QString() : labels.takeFirst();
        const int id = AuxEnum::toolbarIdFromName(name);
        if (id == int(ToolbarId::SEPARATOR))
            bar->addSeparator();
        else if (QAction* a = toolBarAction(id, label))
            bar->addAction(a);
    }
}

QAction* MWRuvoBase::toolBarAction(int id, const QString& label)
{
    // The two drop-downs are menus, so they are answered before the table and their label is
    // ignored; the button shows the menu's title.
    if (id == int(ToolbarId::MODE))
        return matchModeDropDown()->menuAction();
    if (id == int(ToolbarId::VIEW_SIM_TYPE))
        return viewSimTypeDropDown()->menuAction();
    // Built at each call from the current pointers, so the actions must exist before the tool bars
    // are made.
    const QHash<int, QAction*> byId = {
        {int(ToolbarId::FILE_LOAD), actFileLoad},
        {int(ToolbarId::FILE_SAVE), actFileSave},
        {int(ToolbarId::FILE_ADD), actFileAdd},
        {int(ToolbarId::FILE_CLEAR), actFileClear},
        {int(ToolbarId::FILE_CLEAR_ALL), actFileClearAll},
        {int(ToolbarId::EDIT_UNDO), actEditUndo},
        {int(ToolbarId::EDIT_REDO), actEditRedo},
        {int(ToolbarId::EDIT_RE_THUMB), actEditReThumb},
        {int(ToolbarId::EDIT_RE_VIEW), actEditReView},
        {int(ToolbarId::EDIT_RE_EDGE), actEditReEdge},
        {int(ToolbarId::EDIT_RE_NODE), actEditReNode},
        {int(ToolbarId::EDIT_RE_TARGET), actEditReTarget},
        {int(ToolbarId::EDIT_NODE_LEVEL_PLUS), actEditNodeLevelPlus},
        {int(ToolbarId::EDIT_NODE_LEVEL_MINUS), actEditNodeLevelMinus},
        {int(ToolbarId::EDIT_NODE_LEVEL_CUSTOM), actEditNodeLevelCustom},
        {int(ToolbarId::EDIT_EDGE_LEVEL_PLUS), actEditEdgeLevelPlus},
        {int(ToolbarId::EDIT_EDGE_LEVEL_MINUS), actEditEdgeLevelMinus},
        {int(ToolbarId::EDIT_EDGE_LEVEL_CUSTOM), actEditEdgeLevelCustom},
        {int(ToolbarId::EDIT_NODE_ZIP), actEditNodeZip},
        {int(ToolbarId::VIEW_SIM_VAL_LIMIT_HIGH), actViewSimValLimitHigh},
        {int(ToolbarId::VIEW_SIM_VAL_LIMIT_LOW), actViewSimValLimitLow},
        {int(ToolbarId::VIEW_SIM_VAL_LIMIT_EDGE), actViewSimValLimitEdge},
        {int(ToolbarId::OPT_CLEAR_DUST), actOptClearDust},
        {int(ToolbarId::HELP_DOC_HTML), actHelpDocHtml},
        {int(ToolbarId::HELP_VERSION), actHelpVersion},
    };
    // An id missing from the table gives a null pointer, which fillToolBar skips.
    QAction* menuAct = byId.value(id);
    // Without a label the button is the menu's own action, so its text, icon and enabled state are
    // shared directly.
    if (!menuAct || label.isEmpty())
        return menuAct;
    // A labelled button is an action of its own that runs the same command. It follows the
    // menu entry's state except for the busy lock: while the window is busy it refuses instead.
    auto* own = new QAction(label, this);
    connect(own, &QAction::triggered, this, [this, menuAct] {
        // follow keeps the button enabled during the busy lock, so a click can arrive while the
        // menu action is disabled; refuseWhileBusy then decides whether it stops here.
        if (bAddTargeting && !menuAct->isEnabled() && refuseWhileBusy())
            return;
        menuAct->trigger();
    });
    // bAddTargeting is read only when this runs, that is when menuAct reports a change. The flag
    // must therefore have its new value before the menu action is enabled or disabled, or the
    // button keeps the old state.
    auto follow = [this, own, menuAct] { own->setEnabled(menuAct->isEnabled() || bAddTargeting); };
    // With own as the context object, the connection ends when the button's action is destroyed.
    connect(menuAct, &QAction::changed, own, follow);
    // Sets the starting state, since changed() fires only on later changes.
    follow();
    return own;
}

QMenu* MWRuvoBase::matchModeDropDown()
{
    // Making the menu once also connects the slot once; a second connection would open the menu
    // twice per click. It starts empty and is filled by refillMatchModeDropDown.
    if (!tbdMenuMatchMode) {
        tbdMenuMatchMode = new QMenu(tr("MatchMode"), this);
        connect(tbdMenuMatchMode->menuAction(), SIGNAL(triggered()), this, SLOT(slotTBDMenuMatchMode()));
    }
    return tbdMenuMatchMode;
}

QMenu* MWRuvoBase::viewSimTypeDropDown()
{
    if (!tbdMenuViewSimType) {
        tbdMenuViewSimType = new QMenu(tr("ViewSimType"), this);
        // These are the same actions as in the View menu, so check marks agree in both places.
        // They are added only once: entries that join the list later do not appear here.
        tbdMenuViewSimType->addAction(actSimFilterList.first());
        tbdMenuViewSimType->addSeparator();
        tbdMenuViewSimType->addActions(actSimFilterList.mid(1));
        connect(tbdMenuViewSimType->menuAction(), SIGNAL(triggered()), this, SLOT(slotTBDMenuViewSimType()));
    }
    return tbdMenuViewSimType;
}

// Must run after the tool bars are made, and again when the modes change: without a drop-down it
// does nothing.
void MWRuvoBase::refillMatchModeDropDown()
{
    if (!tbdMenuMatchMode)
        return;
    // clear() deletes only actions that the menu itself owns; the entries borrowed from
    // menuMatchMode survive and can be added again.
    tbdMenuMatchMode->clear();
    const QList<QAction*> all = menuMatchMode->actions();
    // Shows no more entries than there are configured modes: 3 modes and 5 actions give the first
    // 3, while 6 modes and 5 actions give all 5.
    const int n = qMin(IniMng::getStringList(IniKey::FRM_MODE_LIST).size(), all.size());
    tbdMenuMatchMode->addActions(all.mid(0, n));
}

// Runs when the button itself is clicked, and opens the menu at the mouse pointer. exec() returns
// only after the menu has closed.
void MWRuvoBase::slotTBDMenuMatchMode()
{
    if (tbdMenuMatchMode)
        tbdMenuMatchMode->exec(QCursor::pos());
}

void MWRuvoBase::slotTBDMenuViewSimType()
{
    if (tbdMenuViewSimType)
        tbdMenuViewSimType->exec(QCursor::pos());
}

void MWRuvoBase::createStatusBar()
{
    labelInfo = new QLabel(this);
    labelInfo->setVisible(IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO));
    progressBar = new QProgressBar(this);
    progressBar->setMaximumSize(150, 16777215);
    progressBar->hide();
    buttonStop = new QPushButton(tr("Stop"), this);
    buttonStop->hide();
    // Permanent widgets sit at the right end, in the order added, and temporary status messages do
    // not cover them.
    statusBar()->addPermanentWidget(labelInfo, 0);
    statusBar()->addPermanentWidget(progressBar, 0);
    statusBar()->addPermanentWidget(buttonStop, 0);
}
