// The Edit, View and Window commands: each stores the user's choice in the settings (and, for
// the similarity limits and the feature type, in the current entry's element of the per-entry
// list) and asks the current frame to apply it.
#include "core/IniMng.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>

#include <climits>

namespace {

// Thumbnails are square; a size outside this range makes no usable icon.
constexpr int kThumbMin = 8;
// Both bounds limit the input dialog and also the value that slotViewThumbSize finally stores.
constexpr int kThumbMax = 1024;

} // namespace

// SIGNAL and SLOT are strings matched at run time: a renamed slot still compiles here and only
// gives a warning when the connect runs. The actions use triggered, which a setChecked from code
// does not emit, so restoring check marks does not run these slots again.
void MWRuvoBase::connectEditViewActions()
{
    connect(actEditUndo, SIGNAL(triggered()), this, SLOT(slotEditUndo()));
    connect(actEditRedo, SIGNAL(triggered()), this, SLOT(slotEditRedo()));
    connect(actEditSelectAll, SIGNAL(triggered()), this, SLOT(slotEditSelectAll()));
    connect(actEditReThumb, SIGNAL(triggered()), this, SLOT(slotEditReThumb()));
    connect(actEditReView, SIGNAL(triggered()), this, SLOT(slotEditReView()));
    connect(actEditReEdge, SIGNAL(triggered()), this, SLOT(slotEditReEdge()));
    connect(actEditReNode, SIGNAL(triggered()), this, SLOT(slotEditReNode()));
    connect(actEditReTarget, SIGNAL(triggered()), this, SLOT(slotEditReTarget()));
    connect(actEditBaseDir, SIGNAL(triggered()), this, SLOT(slotEditBaseDir()));
    connect(actEditReNodeRepair, SIGNAL(triggered(bool)), this, SLOT(slotEditReNodeRepair(bool)));
    connect(groupFeatureType, SIGNAL(triggered(QAction*)), this, SLOT(slotViewGrpSimType(QAction*)));
    connect(actEditNodeLevelPlus, SIGNAL(triggered()), this, SLOT(slotEditNodeLevelPlus()));
    connect(actEditNodeLevelMinus, SIGNAL(triggered()), this, SLOT(slotEditNodeLevelMinus()));
    connect(actEditNodeLevelCustom, SIGNAL(triggered()), this, SLOT(slotEditNodeLevelCustom()));
    connect(actEditEdgeLevelPlus, SIGNAL(triggered()), this, SLOT(slotEditEdgeLevelPlus()));
    connect(actEditEdgeLevelMinus, SIGNAL(triggered()), this, SLOT(slotEditEdgeLevelMinus()));
    connect(actEditEdgeLevelCustom, SIGNAL(triggered()), this, SLOT(slotEditEdgeLevelCustom()));
    connect(actEditNodeZip, SIGNAL(triggered()), this, SLOT(slotEditNodeZip()));

    connect(actViewResizeTableRowCol, SIGNAL(triggered()), this, SLOT(slotViewResizeTableRowCol()));
    connect(groupSimFilter, SIGNAL(triggered(QAction*)), this, SLOT(slotViewSimType(QAction*)));
    connect(actViewSimValLimitHigh, SIGNAL(triggered()), this, SLOT(slotViewSimValLimitHigh()));
    connect(actViewSimValLimitLow, SIGNAL(triggered()), this, SLOT(slotViewSimValLimitLow()));
    connect(actViewSimValLimitEdge, SIGNAL(triggered()), this, SLOT(slotViewSimValLimitEdge()));
    connect(groupEdgeLevelFilter, SIGNAL(triggered(QAction*)), this, SLOT(slotViewEdgeLevelFilter(QAction*)));
    connect(actEdgeLevelFilterThreshold, SIGNAL(triggered()), this, SLOT(slotViewEdgeLevelFilterThreshold()));
    connect(groupEdgeLimit, SIGNAL(triggered(QAction*)), this, SLOT(slotViewEdgeLimit(QAction*)));
    connect(groupNodeName, SIGNAL(triggered(QAction*)), this, SLOT(slotViewNodeName(QAction*)));
    connect(actNodeCompInverse, SIGNAL(triggered()), this, SLOT(slotViewNodeCompInverse()));
    connect(groupNodeComp, SIGNAL(triggered(QAction*)), this, SLOT(slotViewNodeComp(QAction*)));
    connect(groupNodeLevelFilter, SIGNAL(triggered(QAction*)), this, SLOT(slotViewNodeLevelFilter(QAction*)));
    connect(actNodeLevelFilterThreshold, SIGNAL(triggered()), this, SLOT(slotViewNodeLevelFilterThreshold()));
    // Matched by position with actViewColumnList: the actions must be in this order, and the list
    // may hold no more than the eight slots named here.
    const char* columnSlots[] = {SLOT(slotViewColumnThumbNA(bool)), SLOT(slotViewColumnNameNA(bool)),
                                 SLOT(slotViewColumnLevelNA(bool)), SLOT(slotViewColumnThumbNB(bool)),
                                 SLOT(slotViewColumnNameNB(bool)),  SLOT(slotViewColumnLevelNB(bool)),
                                 SLOT(slotViewColumnNameE(bool)),   SLOT(slotViewColumnLevelE(bool))};
    for (int i = 0; i < actViewColumnList.size(); ++i)
        connect(actViewColumnList.at(i), SIGNAL(triggered(bool)), this, columnSlots[i]);
    connect(actViewThumb, SIGNAL(triggered(bool)), this, SLOT(slotViewThumb(bool)));
    connect(groupThumbSize, SIGNAL(triggered(QAction*)), this, SLOT(slotViewThumbSize(QAction*)));
    connect(actViewInfo, SIGNAL(triggered(bool)), this, SLOT(slotViewInfo(bool)));

    connect(actWinFileView, SIGNAL(triggered()), this, SLOT(slotWinFileView()));
    connect(actWinImageView, SIGNAL(triggered()), this, SLOT(slotWinImageView()));
}

// The value moves in steps of 1, and ok becomes false when the user cancels, so callers test it
// before they use the result.
int MWRuvoBase::askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok)
{
    return QInputDialog::getInt(this, title, label, value, min, max, 1, ok);
}

double MWRuvoBase::askDouble(const QString& title, const QString& label, double value, double min, double max,
                             int decimals, bool* ok)
{
    return QInputDialog::getDouble(this, title, label, value, min, max, decimals, ok);
}

// The value goes into the plain setting and into the current entry's element of its list.
void MWRuvoBase::storeEntryInt(IniKey key, IniKey listKey, int value)
{
    IniMng* ini = IniMng::instance();
    ini->setInt(key, value);
    QList<int> list = IniMng::getIntList(listKey);
    // A list too short for the current entry is filled up with the new value. With two elements
    // and imode 4, three are appended at 2, 3 and 4, so entries 2 and 3 receive this value as
    // well. imode must not be negative.
    while (list.size() <= imode)
        list.append(value);
    list[imode] = value;
    ini->setIntList(listKey, list);
}

// The counterpart of storeEntryInt for fractions, with the same filling of a short list. The
// similarity limits go through here so that the plain setting and the entry's element stay equal.
void MWRuvoBase::storeEntryDouble(IniKey key, IniKey listKey, double value)
{
    IniMng* ini = IniMng::instance();
    ini->setDouble(key, value);
    QList<double> list = IniMng::getDoubleList(listKey);
    while (list.size() <= imode)
        list.append(value);
    list[imode] = value;
    ini->setDoubleList(listKey, list);
}

// A choice of a group that rebuilds the table is refused while busy; the group's check marks
// go back to the stored choices.
bool MWRuvoBase::refuseChoiceWhileBusy()
{
    // True means refused, and the caller must return without storing anything.
    if (!refuseWhileBusy())
        return false;
    // The clicked action has already changed its check mark by the time triggered arrives, so a
    // refusal has to put the marks back from the settings.
    applyCheckStates();
    return true;
}

// ---- forwarding commands ----

void MWRuvoBase::forward(void (Frm::*operation)(), bool changesData)
{
    // With changesData false the busy state is not asked at all, so selecting, thumbnails and the
    // view windows stay usable while a worker runs. Pass true for an operation that alters the
    // data or rebuilds the table. Without a current frame nothing happens.
    if (changesData && refuseWhileBusy())
        return;
    if (Frm* frm = currentFrame())
        (frm->*operation)();
}

// Undo and redo go to CmdMng, not to the current frame, and take back or repeat one command per
// call. The busy test comes first because a command could change data that a worker is using.
void MWRuvoBase::slotEditUndo()
{
    if (refuseWhileBusy())
        return;
    if (CmdMng::canUndo())
        CmdMng::undo(1);
}

void MWRuvoBase::slotEditRedo()
{
    if (refuseWhileBusy())
        return;
    if (CmdMng::canRedo())
        CmdMng::redo(1);
}

void MWRuvoBase::slotEditSelectAll()
{
    // False: the selection may change while a worker runs.
    forward(&Frm::slotSelectAll, false);
}
void MWRuvoBase::slotEditReThumb()
{
    forward(&Frm::slotReThumb, false);
}
void MWRuvoBase::slotEditReView()
{
    // True although the data stays as it is: rebuilding the table would collide with a worker that
    // is still filling it.
    forward(&Frm::slotReView, true);
}
void MWRuvoBase::slotEditReEdge()
{
    forward(&Frm::slotReEdge, true);
}
void MWRuvoBase::slotEditReNode()
{
    forward(&Frm::slotReNode, true);
}
void MWRuvoBase::slotEditReTarget()
{
    forward(&Frm::slotReTarget, true);
}
void MWRuvoBase::slotEditBaseDir()
{
    forward(&Frm::slotBaseDir, true);
}
void MWRuvoBase::slotEditNodeLevelPlus()
{
    // This and the following level commands call the same frame slots as the popup menu, so a
    // change in those slots affects both ways in.
    forward(&Frm::slotPopupNodeLevelPlus, true);
}
void MWRuvoBase::slotEditNodeLevelMinus()
{
    forward(&Frm::slotPopupNodeLevelMinus, true);
}
void MWRuvoBase::slotEditNodeLevelCustom()
{
    forward(&Frm::slotPopupNodeLevelCustom, true);
}
void MWRuvoBase::slotEditEdgeLevelPlus()
{
    forward(&Frm::slotPopupEdgeLevelPlus, true);
}
void MWRuvoBase::slotEditEdgeLevelMinus()
{
    forward(&Frm::slotPopupEdgeLevelMinus, true);
}
void MWRuvoBase::slotEditEdgeLevelCustom()
{
    forward(&Frm::slotPopupEdgeLevelCustom, true);
}
void MWRuvoBase::slotEditNodeZip()
{
    forward(&Frm::slotPopupFileZip, true);
}
void MWRuvoBase::slotWinFileView()
{
    forward(&Frm::slotWindowFileView, false);
}
void MWRuvoBase::slotWinImageView()
{
    forward(&Frm::slotWindowImageView, false);
}

// Passes true, for a resize the user asked for; the end of a conversion calls the same frame slot
// with false.
void MWRuvoBase::slotViewResizeTableRowCol()
{
    if (Frm* frm = currentFrame())
        frm->slotViewResizeRC(true);
}

// Only the setting changes; the current frame is not told, and nothing is recomputed here.
void MWRuvoBase::slotEditReNodeRepair(bool bval)
{
    IniMng::instance()->setBool(IniKey::B_RENODE_REPAIR, bval);
}

// ---- view switches and columns ----

void MWRuvoBase::setColumn(IniKey key, void (Frm::*operation)(bool), bool bval)
{
    // Stored first and without a busy test, so the choice is kept even when no page is open.
    IniMng::instance()->setBool(key, bval);
    if (Frm* frm = currentFrame())
        (frm->*operation)(bval);
}

void MWRuvoBase::slotViewColumnThumbNA(bool bval)
{
    setColumn(IniKey::VIEW_COL_THUMB_A, &Frm::slotPopupViewColumnThumbNA, bval);
}
void MWRuvoBase::slotViewColumnNameNA(bool bval)
{
    setColumn(IniKey::VIEW_COL_NAME_A, &Frm::slotPopupViewColumnNameNA, bval);
}
void MWRuvoBase::slotViewColumnLevelNA(bool bval)
{
    setColumn(IniKey::VIEW_COL_LEVEL_A, &Frm::slotPopupViewColumnLevelNA, bval);
}
void MWRuvoBase::slotViewColumnThumbNB(bool bval)
{
    setColumn(IniKey::VIEW_COL_THUMB_B, &Frm::slotPopupViewColumnThumbNB, bval);
}
void MWRuvoBase::slotViewColumnNameNB(bool bval)
{
    setColumn(IniKey::VIEW_COL_NAME_B, &Frm::slotPopupViewColumnNameNB, bval);
}
void MWRuvoBase::slotViewColumnLevelNB(bool bval)
{
    setColumn(IniKey::VIEW_COL_LEVEL_B, &Frm::slotPopupViewColumnLevelNB, bval);
}
void MWRuvoBase::slotViewColumnNameE(bool bval)
{
    // The column called NameE here is kept under VIEW_COL_SIM_VAL, and LevelE below under
    // VIEW_COL_SIM_LV; the key and the frame slot must stay paired like this.
    setColumn(IniKey::VIEW_COL_SIM_VAL, &Frm::slotPopupViewColumnNameE, bval);
}
void MWRuvoBase::slotViewColumnLevelE(bool bval)
{
    setColumn(IniKey::VIEW_COL_SIM_LV, &Frm::slotPopupViewColumnLevelE, bval);
}

// The setting and the menu texts are brought up to date before the frame is called, so the frame
// already finds the new value if it reads the setting.
void MWRuvoBase::slotViewThumb(bool bval)
{
    IniMng::instance()->setBool(IniKey::VIEW_THUMBNAIL, bval);
    updateMenuTexts();
    if (Frm* frm = currentFrame())
        frm->slotViewThumb(bval);
}

void MWRuvoBase::slotViewInfo(bool bval)
{
    IniMng::instance()->setBool(IniKey::ALWAYS_VIEW_DATA_INFO, bval);
    // The label changes even without a page; only its content needs a frame.
    labelInfo->setVisible(bval);
    Frm* frm = currentFrame();
    if (!frm)
        return;
    // Switched on, the frame fills the permanent label. Switched off, slotViewInfo is called once
    // instead; slotModeConvertEnd likewise adds the info to its message only while this setting is
    // off.
    if (bval)
        frm->updateAlwaysDataInfo();
    else
        frm->slotViewInfo();
}

// ---- choice groups ----

void MWRuvoBase::slotViewSimType(QAction* qAction)
{
    // This choice is stored counted from 0, unlike the other groups in this part: the third action
    // stores 2 here but would store 3 through storeReViewChoice.
    const int n = actSimFilterList.indexOf(qAction);
    // The lookup is tested first, so an action that is not in the list is ignored without any
    // refusal.
    if (n < 0 || refuseChoiceWhileBusy())
        return;
    IniMng::instance()->setInt(IniKey::VIEW_SIM_TYPE, n);
    // The submenu may not exist; when it does, its title shows the chosen filter.
    if (tbdMenuViewSimType)
        tbdMenuViewSimType->setTitle(qAction->text());
    if (Frm* frm = currentFrame())
        frm->slotReView();
}

// Counted from 1 and stored for the current entry too. No frame is called and the busy state is
// not asked, because the table does not change.
void MWRuvoBase::slotViewGrpSimType(QAction* qAction)
{
    const int n = actFeatureTypeList.indexOf(qAction);
    if (n >= 0)
        storeEntryInt(IniKey::GRP_SIM_TYPE, IniKey::GRP_SIM_TYPE_LIST, n + 1);
}

// A choice counted from 1 that the frame applies by rebuilding its table.
void MWRuvoBase::storeReViewChoice(const QList<QAction*>& actions, QAction* qAction, IniKey key)
{
    const int n = actions.indexOf(qAction);
    if (n < 0 || refuseChoiceWhileBusy())
        return;
    // The second action of the list stores 2. The order of the actions is therefore part of the
    // stored format: inserting one in the middle would change the meaning of saved settings.
    IniMng::instance()->setInt(key, n + 1);
    if (Frm* frm = currentFrame())
        frm->slotReView();
}

void MWRuvoBase::slotViewEdgeLevelFilter(QAction* qAction)
{
    storeReViewChoice(actEdgeLevelFilterList, qAction, IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM);
}

void MWRuvoBase::slotViewNodeLevelFilter(QAction* qAction)
{
    storeReViewChoice(actNodeLevelFilterList, qAction, IniKey::VIEW_NODE_FILTER_LEVEL_ENUM);
}

// Stored like storeReViewChoice, but the frame applies it with slotViewNodeComp instead of
// slotReView, which is why it does not share that method.
void MWRuvoBase::slotViewNodeComp(QAction* qAction)
{
    const int n = actNodeCompList.indexOf(qAction);
    if (n < 0 || refuseChoiceWhileBusy())
        return;
    IniMng::instance()->setInt(IniKey::VIEW_NODE_COMP, n + 1);
    if (Frm* frm = currentFrame())
        frm->slotViewNodeComp();
}

void MWRuvoBase::slotViewNodeName(QAction* qAction)
{
    const int n = actNodeNameList.indexOf(qAction);
    // No busy test here, so the name style can be changed while a worker runs.
    if (n < 0)
        return;
    IniMng::instance()->setInt(IniKey::VIEW_NODE_NAME, n + 1);
    if (Frm* frm = currentFrame())
        frm->slotViewNodeName();
}

void MWRuvoBase::slotViewNodeCompInverse()
{
    // Must come before isChecked is read: on a refusal applyCheckStates sets the mark back to the
    // stored order, and the toggled state must not be stored.
    if (refuseChoiceWhileBusy())
        return;
    const bool inv = actNodeCompInverse->isChecked();
    // The frame reorders only when the direction really differs from the stored one; the menu
    // texts are refreshed in both cases.
    if (inv != IniMng::getBool(IniKey::VIEW_NODE_COMP_INV_ORDER)) {
        IniMng::instance()->setBool(IniKey::VIEW_NODE_COMP_INV_ORDER, inv);
        if (Frm* frm = currentFrame())
            frm->slotViewNodeComp();
    }
    updateMenuTexts();
}

// ---- number inputs ----

void MWRuvoBase::askLevelThreshold(const QString& title, IniKey key)
{
    // Asked before the dialog opens, so the user does not type a value that would then be refused.
    if (refuseWhileBusy())
        return;
    bool ok = false;
    const int v = askInt(title, tr("val="), IniMng::getInt(key), 0, 255, &ok);
    if (!ok)
        return;
    // Levels stay within 0 to 255 whatever askInt returns: 300 would be stored as 255. The table
    // is rebuilt even if the value is the same as before.
    IniMng::instance()->setInt(key, qBound(0, v, 255));
    if (Frm* frm = currentFrame())
        frm->slotReView();
    updateMenuTexts();
}

void MWRuvoBase::slotViewEdgeLevelFilterThreshold()
{
    askLevelThreshold(tr("Edge filter level value"), IniKey::VIEW_EDGE_FILTER_LEVEL_VAL);
}

void MWRuvoBase::slotViewNodeLevelFilterThreshold()
{
    askLevelThreshold(tr("Node filter level value"), IniKey::VIEW_NODE_FILTER_LEVEL_VAL);
}

// A limit of -1 means no limit. The new limit starts as the old one, so a cancelled input or an
// unknown action leaves it unchanged.
void MWRuvoBase::slotViewEdgeLimit(QAction* qAction)
{
    if (refuseChoiceWhileBusy())
        return;
    const int old = IniMng::getInt(IniKey::VIEW_LIMIT_EDGE);
    // Matched by position with actEdgeLimitPresetList, which may hold at most these five actions.
    // The numbers themselves come from the settings.
    const IniKey presets[] = {IniKey::VIEW_LIMIT_EDGE1, IniKey::VIEW_LIMIT_EDGE2, IniKey::VIEW_LIMIT_EDGE3,
                              IniKey::VIEW_LIMIT_EDGE4, IniKey::VIEW_LIMIT_EDGE5};
    int limit = old;
    const int preset = actEdgeLimitPresetList.indexOf(qAction);
    if (qAction == actEdgeLimitNo) {
        limit = -1;
    } else if (preset >= 0) {
        limit = IniMng::getInt(presets[preset]);
    } else if (qAction == actEdgeLimitCustom) {
        bool ok = false;
        // With no limit set, old is -1, below the dialog's minimum, so the input starts at 0.
        const int v = askInt(tr("Limit number of view edge"), tr("Max="), old, 0, INT_MAX, &ok);
        if (ok)
            limit = qMax(0, v);
    }
    IniMng::instance()->setInt(IniKey::VIEW_LIMIT_EDGE, limit);
    // An unchanged limit spares the rebuild of the table, which a cancelled input would otherwise
    // cause.
    if (limit == old)
        return;
    if (Frm* frm = currentFrame())
        frm->slotReView();
    updateMenuTexts();
}

// Not refused while busy. The width alone is read as the starting size, since thumbnails are
// square, and an action that is neither a preset nor the custom one ends with that same width.
void MWRuvoBase::slotViewThumbSize(QAction* qAction)
{
    int size = IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W);
    const IniKey presets[] = {IniKey::VIEW_THUMBNAIL_SIZE1, IniKey::VIEW_THUMBNAIL_SIZE2, IniKey::VIEW_THUMBNAIL_SIZE3};
    const int preset = actThumbSizePresetList.indexOf(qAction);
    if (preset >= 0) {
        // A preset comes from the settings without a check of its own; the qBound below covers it,
        // so 5 becomes 8 and 5000 becomes 1024.
        size = IniMng::getInt(presets[preset]);
    } else if (qAction == actThumbSizeCustom) {
        bool ok = false;
        const int v = askInt(tr("Thumbnail Size"), tr("val="), size, kThumbMin, kThumbMax, &ok);
        if (ok)
            size = v;
    }
    // a cancelled dialog still stores the width as both sides
    size = qBound(kThumbMin, size, kThumbMax);
    IniMng* ini = IniMng::instance();
    ini->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, size);
    ini->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, size);
    updateMenuTexts();
    // Called after both sides are stored, so settings and frame agree.
    if (Frm* frm = currentFrame())
        frm->slotViewThumbSize(size, size);
}

// ---- similarity limits (fractions, entered in whole per cent) ----

bool MWRuvoBase::askSimLimit(const QString& title, const QString& label, IniKey key, double& v)
{
    if (refuseWhileBusy())
        return false;
    bool ok = false;
    // No decimals are shown, so a stored 0.873 appears as 87, and confirming it untouched yields
    // 0.87.
    const double percent = askDouble(title, label, IniMng::getDouble(key) * 100.0, 0, 100, 0, &ok);
    if (!ok)
        return false;
    // Back to a fraction: 85 becomes 0.85, which is the form the settings and the comparisons use.
    v = qBound(0.0, percent, 100.0) / 100.0;
    return true;
}

// The high or the low view limit; the edge limit follows it down. A lowered edge limit needs
// new edges, else the table is only rebuilt.
void MWRuvoBase::setViewLimit(IniKey key, IniKey listKey)
{
    double v = 0;
    if (!askSimLimit(tr("Sim value limit view"), tr("val[%]="), key, v))
        return;
    // With an edge limit of 0.80, a new view limit of 0.70 pulls the edge limit down to 0.70 and
    // asks for new edges. With an edge limit of 0.60 it stays, and only the table is rebuilt.
    const bool lowerEdge = IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE) > v;
    storeEntryDouble(key, listKey, v);
    if (lowerEdge)
        storeEntryDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, v);
    updateMenuTexts();
    // The limits must be stored before this call, as the frame is to work with the new ones. This
    // way goes through forward, which asks the busy state once more; the slotReView below does
    // not.
    if (lowerEdge)
        slotEditReEdge();
    else if (Frm* frm = currentFrame())
        frm->slotReView();
}

void MWRuvoBase::slotViewSimValLimitHigh()
{
    setViewLimit(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST);
}

void MWRuvoBase::slotViewSimValLimitLow()
{
    setViewLimit(IniKey::VIEW_SIM_VAL_LIMIT_LOW, IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST);
}

// The edge limit pushes the low limit up, and the high limit only when the low one moved.
void MWRuvoBase::slotViewSimValLimitEdge()
{
    double v = 0;
    if (!askSimLimit(tr("Sim value limit edge"), tr("val="), IniKey::VIEW_SIM_VAL_LIMIT_EDGE, v))
        return;
    // Both comparisons use the old limits, so they come before anything is stored. With low 0.60
    // and high 0.75, an edge limit of 0.70 raises only the low limit, to 0.70, while 0.80 raises
    // both to 0.80. If the low limit is already at or above the edge limit, the high one is not
    // looked at.
    const bool raiseLow = IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW) < v;
    const bool raiseHigh = raiseLow && IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH) < v;
    storeEntryDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, v);
    if (raiseLow)
        storeEntryDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST, v);
    if (raiseHigh)
        storeEntryDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST, v);
    updateMenuTexts();
    // New edges are requested whether the limit went up or down, unlike in setViewLimit, where a
    // table rebuild can be enough.
    if (Frm* frm = currentFrame())
        frm->slotReEdge();
}
