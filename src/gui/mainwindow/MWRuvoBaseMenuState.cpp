// Menu state: the entries that follow the current mode entry, the value texts, the recent
// files, Undo and Redo, and the busy lock.
#include "core/AuxFile.h"
#include "core/IniMng.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

namespace {

// The entries that the current entry's matching mode switches: bits of the columns it
// enables and of those it disables; columns in neither stay as they are.
struct KindRow
{
    // A bit belongs in on or in off, not both: applyKindStates tests on first, so on would win.
    int on;
    int off;
};

KindRow kindRow(MatchMode kind)
{
    // These values must equal the KindZip, KindBinFolderFilters and other column constants that
    // applyKindStates uses, because it masks the row with those. Change both sides together.
    constexpr int Zip = 1, Folder = 2, File = 4, SimMenu = 8, Feature = 16, HighLow = 32, Edge = 64, FileView = 128,
                  Page = 256;
    switch (kind) {
    case MatchMode::BIN_FILE:
        // Comparing files enables the file filters and disables the folder ones; the folder modes
        // below do the reverse and also enable the file view.
        return {File | SimMenu | Page, Zip | Folder | Feature | HighLow | Edge | FileView};
    case MatchMode::BIN_DIR_PLAIN:
    case MatchMode::BIN_DIR_FULL:
        return {Folder | SimMenu | FileView | Page, Zip | File | Feature | HighLow | Edge};
    case MatchMode::BIN_GROUP:
        return {Zip | Folder | SimMenu | Feature | FileView | Page, File | HighLow | Edge};
    case MatchMode::COLOR_FILE:
    case MatchMode::OPENCV_FILE:
    case MatchMode::AVGHASH_FILE:
        // Folder and File are in neither set, so the single filter entries keep the state the
        // previous mode gave them, while the filter menu itself is disabled. The folder modes
        // below differ only in enabling the file view.
        return {HighLow | Edge | Page, Zip | SimMenu | Feature | FileView};
    case MatchMode::COLOR_DIR_PLAIN:
    case MatchMode::COLOR_DIR_FULL:
    case MatchMode::OPENCV_DIR_PLAIN:
    case MatchMode::OPENCV_DIR_FULL:
        return {HighLow | Edge | FileView | Page, Zip | SimMenu | Feature};
    case MatchMode::COLOR_GROUP:
    case MatchMode::OPENCV_GROUP:
    case MatchMode::AVGHASH_GROUP:
        // The group modes are the image modes that enable Zip and the feature menu; BIN_GROUP
        // above does so for the binary ones.
        return {Zip | Feature | HighLow | Edge | FileView | Page, SimMenu};
    case MatchMode::RE_DIR:
        // the categoriser page has no result table: none of the table's commands and windows
        return {0, Zip | SimMenu | Feature | HighLow | Edge | FileView | Page};
    default:
        // Modes not listed, NON among them, change nothing: each entry keeps its last state.
        return {0, 0};
    }
}

// Goes through float and shows at most six significant digits, which hides the rounding: 0.85 held
// as a float is about 0.85000002 and still reads "0.85".
QString simText(IniKey key)
{
    return QString::number(double(float(IniMng::getDouble(key))), 'g', 6);
}

} // namespace

// Applies the mode's row to the columns selected by the mask; KindAll selects the whole row, a
// single bit just one group of entries.
void MWRuvoBase::applyKindStates(MatchMode kind, int columns)
{
    const KindRow row = kindRow(kind);
    // Three outcomes for each selected column: enable, disable or leave alone. For BIN_FILE the
    // File bit is in on, so filters 6 and 7 are enabled; the Folder bit is in off, so filters 1 to
    // 5 are disabled.
    auto apply = [&](int column, auto&& setEnabled) {
        if (!(columns & column))
            return;
        if (row.on & column)
            setEnabled(true);
        else if (row.off & column)
            setEnabled(false);
    };
    apply(KindZip, [this](bool b) { actEditNodeZip->setEnabled(b); });
    apply(KindBinFolderFilters, [this](bool b) {
        // Entry 0 belongs to neither filter group and is not touched here. The list must hold at
        // least eight entries, as at() does not accept an index out of range.
        for (int i = 1; i <= 5; ++i)
            actSimFilterList.at(i)->setEnabled(b);
    });
    apply(KindBinFileFilters, [this](bool b) {
        actSimFilterList.at(6)->setEnabled(b);
        actSimFilterList.at(7)->setEnabled(b);
    });
    apply(KindSimFilterMenu, [this](bool b) {
        menuSimFilter->setEnabled(b);
        // The toolbar menu may be absent, so it is tested wherever it is used; the menu bar's own
        // is not.
        if (tbdMenuViewSimType)
            tbdMenuViewSimType->setEnabled(b);
    });
    apply(KindFeatureType, [this](bool b) { menuFeatureType->setEnabled(b); });
    apply(KindHighLow, [this](bool b) {
        actViewSimValLimitHigh->setEnabled(b);
        actViewSimValLimitLow->setEnabled(b);
    });
    apply(KindEdge, [this](bool b) { actViewSimValLimitEdge->setEnabled(b); });
    apply(KindFileView, [this](bool b) { actWinFileView->setEnabled(b); });
    apply(KindPageCommands, [this](bool b) {
        for (QAction* a : {actEditSelectAll, actEditReView, actEditReEdge, actEditReNode, actEditReTarget,
                           actEditBaseDir, actEditReNodeRepair, actEditNodeLevelPlus, actEditNodeLevelMinus,
                           actEditNodeLevelCustom, actEditEdgeLevelPlus, actEditEdgeLevelMinus,
                           actEditEdgeLevelCustom, actViewThumb, actWinImageView})
            a->setEnabled(b);
        for (QMenu* m : {menuEdgeLevelFilter, menuEdgeLimit, menuNodeName, menuNodeComp, menuNodeLevelFilter,
                         menuViewColumn, menuThumbSize})
            m->setEnabled(b);
    });
}

// Every entry whose state follows the current entry's mode, the thumbnail switch included.
void MWRuvoBase::applyModeStates()
{
    // An imode outside the list falls back to NON, whose row changes nothing; only the thumbnail
    // entries below are then set.
    const MatchMode kind = modeList.value(imode, MatchMode::NON);
    applyKindStates(kind, KindAll);
    const bool thumb = IniMng::getBool(IniKey::VIEW_THUMBNAIL);
    // Needs both conditions: thumbnails switched on and a page that has a result table.
    actEditReThumb->setEnabled(thumb && kind != MatchMode::RE_DIR);
    // Entries 0 and 3 are the two thumbnail columns, in the order of the column keys in
    // updateMenuTexts.
    actViewColumnList.at(0)->setEnabled(thumb);
    actViewColumnList.at(3)->setEnabled(thumb);
}

QString MWRuvoBase::currentModeName() const
{
    // the folder categoriser has no name in modeNameList: it shows its action's text
    if (imode >= 0 && imode < modeNameList.size())
        return modeNameList.at(imode);
    // Reached when imode is negative or beyond modeNameList; with no action at that index either,
    // the name is empty.
    return imode >= 0 && imode < actModeList.size() ? actModeList.at(imode)->text() : QString();
}

// Brings the whole menu in line with the settings, the mode and the lock. Code that changes a
// setting shown in a menu, such as the recent list, calls this afterwards instead of touching the
// entries itself.
void MWRuvoBase::updateMenuTexts()
{
    // The actions and menus used below are mostly not tested for null, so nothing may run before
    // they are all built.
    if (!bMenuReady)
        return;
    menuEdit->setEnabled(true);
    menuView->setEnabled(true);
    if (tbdMenuMatchMode)
        tbdMenuMatchMode->setTitle(currentModeName());
    // value() returns null for a stored type outside the list, and the check mark and title then
    // stay as they were.
    if (QAction* a = actSimFilterList.value(IniMng::getInt(IniKey::VIEW_SIM_TYPE))) {
        a->setChecked(true);
        if (tbdMenuViewSimType)
            tbdMenuViewSimType->setTitle(a->text());
    }
    updateRecentFileEntries();
    updateUndoRedo();
    updateValueTexts();

    // The order must match actViewColumnList, since the loop pairs key and action by index. A new
    // column needs a key here, an action there and a higher loop limit.
    const IniKey columns[] = {IniKey::VIEW_COL_THUMB_A, IniKey::VIEW_COL_NAME_A, IniKey::VIEW_COL_LEVEL_A,
                              IniKey::VIEW_COL_THUMB_B, IniKey::VIEW_COL_NAME_B, IniKey::VIEW_COL_LEVEL_B,
                              IniKey::VIEW_COL_SIM_VAL, IniKey::VIEW_COL_SIM_LV};
    for (int i = 0; i < 8; ++i)
        actViewColumnList.at(i)->setChecked(IniMng::getBool(columns[i]));
    // This may enable entries that the busy lock had disabled, which is why the lock is applied
    // again at the very end.
    applyModeStates();
    updateOptionTexts();

    // the busy lock wins over the mode's states until the frame unlocks
    if (bAddTargeting)
        setBusyState(true);
}

// Matches the entries with the stored list and drops missing files on the way. With a, gone, c and
// three entries, "gone" is removed at index 1, c moves up into its place, the third entry is
// hidden and a, c is stored. Names beyond the last entry are not checked.
void MWRuvoBase::updateRecentFileEntries()
{
    QStringList list = IniMng::getStringList(IniKey::RECENT_FILE_LIST);
    bool changed = false;
    for (int i = 0; i < actRecentFileList.size(); ++i) {
        // A loop and not a single test, because the name that moves up into position i may be
        // missing as well.
        while (i < list.size() && !QFileInfo::exists(list.at(i))) {
            list.removeAt(i);
            changed = true;
        }
        QAction* a = actRecentFileList.at(i);
        if (i < list.size())
            a->setText(AuxFile::fileName(list.at(i)));
        a->setVisible(i < list.size());
    }
    // Written back only when a name was dropped. slotFileRecentFile reads the stored list by
    // index, so it has to agree with the visible entries.
    if (changed)
        IniMng::instance()->setStringList(IniKey::RECENT_FILE_LIST, list);
    if (actFileClearRecentFiles)
        actFileClearRecentFiles->setVisible(!list.isEmpty());
}

// Both need a free frame as well as a command to undo or redo. Testing the flag here keeps them
// disabled when the menu is refreshed during a lock.
void MWRuvoBase::updateUndoRedo()
{
    actEditUndo->setEnabled(!bAddTargeting && CmdMng::canUndo());
    actEditRedo->setEnabled(!bAddTargeting && CmdMng::canRedo());
}

void MWRuvoBase::slotUpdateMenuEdit()
{
    updateUndoRedo();
}

void MWRuvoBase::updateValueTexts()
{
    // One entry that shows a similarity limit. Both text and tip hold a %1, which the loop below
    // fills with the current value of key.
    struct Limit
    {
        QAction* act;
        QString text, tip;
        IniKey key;
    };
    const Limit limits[] = {{actViewSimValLimitHigh, tr("Sim Value Limit High ... (%1)"),
                             tr("Set high sim value to view, change from %1 to ..."), IniKey::VIEW_SIM_VAL_LIMIT_HIGH},
                            {actViewSimValLimitLow, tr("Sim Value Limit Low ... (%1)"),
                             tr("Set low sim value to view, change from %1 to ..."), IniKey::VIEW_SIM_VAL_LIMIT_LOW},
                            {actViewSimValLimitEdge, tr("Sim Value Limit Edge ... (%1)"),
                             tr("Set low sim value to new edge, change from %1 to ..."),
                             IniKey::VIEW_SIM_VAL_LIMIT_EDGE}};
    for (const Limit& l : limits) {
        l.act->setText(l.text.arg(simText(l.key)));
        l.act->setToolTip(l.tip.arg(simText(l.key)));
    }

    const QString levelTexts[] = {tr("Equal (Lv==%1)"), tr("Not Equal (Lv!=%1)"), tr("Over (Lv>=%1)"),
                                  tr("Under (Lv<=%1)")};
    const QString levelTips[] = {tr("Only equal level %1"), tr("Only not equal level %1"), tr("Only over level %1"),
                                 tr("Only under level %1")};
    const int edgeVal = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL);
    const int nodeVal = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL);
    // Text i belongs to entry i + 1, because entry 0 of both lists shows no level. With an edge
    // level of 3, i = 2 sets edge entry 3 to "Over (Lv>=3)".
    for (int i = 0; i < 4; ++i) {
        actEdgeLevelFilterList.at(i + 1)->setText(levelTexts[i].arg(edgeVal));
        actEdgeLevelFilterList.at(i + 1)->setToolTip(levelTips[i].arg(edgeVal));
        actNodeLevelFilterList.at(i + 1)->setText(levelTexts[i].arg(nodeVal));
        actNodeLevelFilterList.at(i + 1)->setToolTip(levelTips[i].arg(nodeVal));
    }
    actEdgeLevelFilterThreshold->setText(tr("Threshoold ... (%1)").arg(edgeVal));
    actEdgeLevelFilterThreshold->setToolTip(tr("Change Threshold from %1 to ...").arg(edgeVal));
    actNodeLevelFilterThreshold->setText(tr("Threshold ... (%1)").arg(nodeVal));
    actNodeLevelFilterThreshold->setToolTip(tr("Change Threshold from %1 to ...").arg(nodeVal));

    // Zero or a negative number means no limit and is shown as "inf".
    const int limit = IniMng::getInt(IniKey::VIEW_LIMIT_EDGE);
    menuEdgeLimit->setTitle(limit > 0 ? tr("Edge Num Limit (%1)").arg(limit) : tr("Edge Num Limit (inf)"));

    // Picks the second text of each pair below when the order is inverted. The rows of both tables
    // must keep the order of actNodeCompList, as they are matched by index.
    const bool inv = IniMng::getBool(IniKey::VIEW_NODE_COMP_INV_ORDER);
    const QString compTexts[][2] = {{tr("Path (abc, xyz)"), tr("Path (xyz, abc)")},
                                    {tr("Name (abc, xyz)"), tr("Name (xyz, abc)")},
                                    {tr("Level (small, big)"), tr("Level (big, small)")},
                                    {tr("Date (old, new)"), tr("Date (new, old)")},
                                    {tr("Size (small, big)"), tr("Size (big, small)")}};
    const QString compTips[][2] = {{tr("Dir/File Path (abc, xyz)"), tr("Dir/File Path (xyz, abc)")},
                                   {tr("Dir/File Name (abc, xyz)"), tr("Dir/File Name (xyz, abc)")},
                                   {tr("Node Level (small, big)"), tr("Node Level (big, small)")},
                                   {tr("Dir/File timestump (old, new)"), tr("Dir/File timestump (new, old)")},
                                   {tr("Dir/File size (small, big)"), tr("Dir/File size (big, small)")}};
    for (int i = 0; i < 5; ++i) {
        actNodeCompList.at(i)->setText(compTexts[i][inv ? 1 : 0]);
        actNodeCompList.at(i)->setToolTip(compTips[i][inv ? 1 : 0]);
    }
}

void MWRuvoBase::updateOptionTexts()
{
    menuThumbSize->setTitle(tr("Thumbnail Size (%1x%2)")
                                .arg(IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W))
                                .arg(IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_H)));
    actOptNNEMax->setText(tr("Num of NE Max ... (%1)").arg(IniMng::getInt(IniKey::NE_MAX)));
    // The setting is in bytes and shown in whole megabytes: 536870912 >> 20 gives 512, and any
    // remainder is dropped.
    actOptAppSize->setText(tr("Max App Size [MB] ... (%1)").arg(qint32(IniMng::getInt64(IniKey::APP_MAX_SIZE) >> 20)));
    actOptCacheAppSize->setText(
        tr("Cache App Size [MB] ... (%1)").arg(qint32(IniMng::getInt64(IniKey::CACHE_APP_MAX_SIZE) >> 20)));
    actOptCacheBlockNum->setText(tr("Cache Block Num ... (%1)").arg(IniMng::getInt(IniKey::N_CACHE_BLOCK)));
    actOptNThread->setText(tr("Num Thread ... (%1)").arg(IniMng::getInt(IniKey::N_THREAD)));
}

// ---- busy lock ----

QList<QMenu*> MWRuvoBase::busyMenus() const
{
    // These menus are disabled as a whole, which also greys out their titles; busyActions covers
    // the shortcuts of the commands that must not run.
    return {menuMatchMode, menuFile, menuSaveAs};
}

// Every action that would change a frame's data or start work on it. Disabling the menus that
// hold them is not enough: a disabled menu leaves its actions' shortcuts working.
QList<QAction*> MWRuvoBase::busyActions() const
{
    QList<QAction*> list = {actFileLoad,
                            actFileSave,
                            actFileSaveAsName,
                            actFileSaveAsComp,
                            actFileSaveAsUseCache,
                            actEditReView,
                            actEditReEdge,
                            actEditReNode,
                            actEditReTarget,
                            actEditBaseDir,
                            actEditNodeZip,
                            actFileAdd,
                            actFileClear,
                            actFileClearAll,
                            actFileClearCache,
                            actFileClearCacheAll,
                            actFileSimResult,
                            actFileJudgeSim,
                            actEditNodeLevelPlus,
                            actEditNodeLevelMinus,
                            actEditNodeLevelCustom,
                            actEditEdgeLevelPlus,
                            actEditEdgeLevelMinus,
                            actEditEdgeLevelCustom,
                            actViewSimValLimitHigh,
                            actViewSimValLimitLow,
                            actViewSimValLimitEdge,
                            actOptDefault,
                            actOptClearDust,
                            actSearchConvert,
                            actModeConvert};
    // The recent files start a load and the edge limits belong to a group, so both are added from
    // their lists and need no change here when entries are added.
    list += actRecentFileList;
    list += groupEdgeLimit->actions();
    return list;
}

// With false this enables every listed menu and action, whatever the mode or cache setting allows.
// A caller that unlocks must therefore work out those states again, as slotMWMenuUnlock_addTarget
// does.
void MWRuvoBase::setBusyState(bool busy)
{
    for (QMenu* m : busyMenus())
        m->setEnabled(!busy);
    for (QAction* a : busyActions())
        a->setEnabled(!busy);
    // Undo and Redo are only switched off here. Whether they may come back depends on CmdMng, so
    // updateUndoRedo decides that after the unlock.
    if (busy) {
        actEditUndo->setEnabled(false);
        actEditRedo->setEnabled(false);
    }
}

void MWRuvoBase::slotMWMenuLock_addTarget()
{
    // The flag outlasts this one pass over the menus: updateMenuTexts and updateUndoRedo read it,
    // so a refresh during the work does not lift the lock.
    bAddTargeting = true;
    setBusyState(true);
}

void MWRuvoBase::slotMWMenuUnlock_addTarget()
{
    // Must be cleared before updateUndoRedo() below, which would otherwise still see the lock and
    // leave Undo and Redo disabled.
    bAddTargeting = false;
    setBusyState(false);
    // The cache-dependent file entries, the mode's entries, Undo and Redo depend on more than
    // the lock.
    const bool cache = IniMng::getBool(IniKey::B_CACHE_MEM);
    // The cache setting splits the entries in two: with the cache on, the complete save, the cache
    // save and the cache clears are available; with it off, the plain clears are.
    for (QAction* a : {actFileSaveAsComp, actFileSaveAsUseCache, actFileClearCache, actFileClearCacheAll})
        a->setEnabled(cache);
    for (QAction* a : {actFileClear, actFileClearAll})
        a->setEnabled(!cache);
    // Has to follow setBusyState(false), which has just enabled page commands and limits
    // regardless of mode. In RE_DIR, for instance, this disables them again.
    applyModeStates();
    updateUndoRedo();
}
