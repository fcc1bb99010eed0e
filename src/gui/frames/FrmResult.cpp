/*
 * Runs the result table that the mode frames share: its menu, shortcuts, column layout, sorting,
 * and the way from selected cells to nodes and edges. setUpFrame comes first, since the other
 * methods use the table and menu it makes. A row stores no edge: mItemNode leads from its two name
 * cells to nodes, and the data set is asked for the edge between them. Layout switches are written
 * to the settings first and read back from there by the slots. Code that changes rows holds off
 * sorting through SortHold or the disable and enable pair, which share the saved sort state.
 */
#include "gui/frames/FrmResult.h"

#include "gui/common/AuxGui.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "engine/ThreadFrmImage.h"
#include "engine/ThreadPipeline.h"
#include "gui/undo/CmdMng.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSet>
#include <QShortcut>
#include <QTableWidget>

// ---- scroll bar ----

FileVScrollBar::FileVScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

// The signal goes out before QScrollBar has handled the release, so a directly connected slot
// still finds the bar in its pressed state.
void FileVScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    emit sig_mouseRelease();
    QScrollBar::mouseReleaseEvent(event);
}

// ---- construction and destruction ----

FrmResult::FrmResult(QWidget* parent) : Frm(parent) {}

// The data set of the frame class goes first; the table, menu and shortcuts go with the
// frame as its children. The mode's frame has stopped and waited for its workers by then.
FrmResult::~FrmResult() = default;

// To be called from the constructor of the mode's frame, not from this class's own: trc goes by
// metaObject(), which during construction names the class whose constructor is running, so called
// earlier the menu would miss the mode's own wordings. The form has to be set up before the table
// is touched, and the menu built before a sort hold can end, because ending one enables
// actSortable.
void FrmResult::setUpFrame(int frameId, FileVScrollBar* scrollBar)
{
    // Nodes and edges travel in queued signals from the workers and the mode conversion,
    // which may reach a frame before any search has been made.
    qRegisterMetaType<Edge*>("Edge*");
    qRegisterMetaType<Node*>("Node*");

    ui.setupUi(this);
    data()->imode = frameId;
    QTableWidget* table = ui.table;
    // Only raises the count: the column constants are used as indexes throughout, so each of them
    // needs a column, while further columns of the form stay.
    if (table->columnCount() < Count)
        table->setColumnCount(Count);
    setHeaderLabels();
    table->horizontalHeader()->setSectionsMovable(true);
    if (IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC)) {
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
    }
    table->setAlternatingRowColors(true);
    table->setSortingEnabled(IniMng::getBool(IniKey::TABLE_SORT));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &FrmResult::slotTableHeaderSortIndicatorChanged);
    buildMenu();
    buildShortcuts();
    connectLayoutEntries();
    tableVScrollBar = scrollBar;
    // The table deletes its former bar and takes this one over, so tableVScrollBar is valid only
    // as long as the table keeps it.
    table->setVerticalScrollBar(tableVScrollBar);
    connect(tableVScrollBar, &FileVScrollBar::sig_mouseRelease, this, &FrmResult::slotTableVScrollReleased);
    clearFrame();
    CmdMng::registerFrm(data()->modeNumber(), this, frameId);
    // the parts of one action change the rows one after the other: the table sorts once at
    // the action's end
    connect(CmdMng::instance(), &CmdMng::sig_actionBegins, this, [this] {
        // A begin that arrives while a hold is already there keeps that hold, so the sort state
        // saved first is the one restored.
        if (!actionSortHold)
            actionSortHold = std::make_unique<SortHold>(*this);
    });
    connect(CmdMng::instance(), &CmdMng::sig_actionEnds, this, [this] { actionSortHold.reset(); });
}

QString FrmResult::trc(const char* text) const
{
    // The frame's own class first, so that a mode can word a text its own way; then the
    // classes it is built on, whose code shows the texts all modes share.
    return AuxGui::trChain(metaObject(), &Frm::staticMetaObject, text);
}

bool FrmResult::hasCurrentRow()
{
    // A current cell that has no item counts as no row, since currentItem() is null for it.
    if (ui.table->currentItem())
        return true;
    emit sig_StatusMessage(trc("Select a row first"));
    return false;
}

// Stops at the first folder that cannot be made. Folders made for earlier paths stay, and later
// paths are not tried, so after false the caller must not move anything back.
bool FrmResult::makeFoldersForUndo(const QStringList& paths)
{
    for (const QString& path : paths) {
        QString why;
        if (!AuxFile::makeParentAgain(path, why)) {
            AuxLog::warning(QStringLiteral("%1: undo refused, the folder of %2 cannot be made again: %3")
                                .arg(QLatin1String(metaObject()->className()), path, why));
            emit sig_StatusMessage(trc("Undo failed: the folder %1 cannot be made again, so %2 is not moved back")
                                       .arg(AuxFile::parentPath(path), AuxFile::fileName(path)));
            return false;
        }
    }
    return true;
}

void FrmResult::setHeaderLabels()
{
    const int compType = IniMng::getInt(IniKey::COMP_TYPE);
    // With another comparison type the labels stay as they are.
    if (compType != 1 && compType != 2)
        return;
    const bool query = compType == 2;
    // Labels go to the columns by position, so their order has to match the column constants. With
    // type 2 the query stands on the A side, in the first three columns.
    ui.table->setHorizontalHeaderLabels({
        query ? trc("ThumbQ") : trc("ThumbA"),
        query ? trc("Query") : trc("FileA"),
        query ? trc("Lv (FileQ)") : trc("Lv (FileA)"),
        trc("ThumbB"),
        trc("FileB"),
        trc("Lv (FileB)"),
        trc("Sim"),
        trc("Lv (Sim)"),
    });
}

// Takes the untranslated text, which callers mark with QT_TR_NOOP so that it can be collected for
// translation; trc looks it up here. Entries appear in the order of the calls.
QAction* FrmResult::addMenuAction(const char* text, const char* tip, bool checkable)
{
    auto* act = new QAction(trc(text), this);
    if (tip)
        act->setStatusTip(trc(tip));
    act->setCheckable(checkable);
    popupMenu->addAction(act);
    return act;
}

void FrmResult::buildMenu()
{
    popupMenu = new QMenu(this);
    // "Property" is made in every case but shown only to the developer's eye (BUN)
    actProperty = new QAction(trc("Property"), this);
    actProperty->setStatusTip(trc("Property of node,edge"));
    connect(actProperty, &QAction::triggered, this, &FrmResult::slotPopupProperty);
    if (IniMng::getBool(IniKey::BUN)) {
        popupMenu->addAction(actProperty);
        popupMenu->addSeparator();
    }
    actNodeRename = addMenuAction(QT_TR_NOOP("Node rename"), QT_TR_NOOP("Rename the one node"), false);
    actNodeDelete = addMenuAction(QT_TR_NOOP("Node delete"), QT_TR_NOOP("Delete the selected node"), false);
    actNodeLevelPlus = addMenuAction(QT_TR_NOOP("Node Level +1"), QT_TR_NOOP("Selected / all node 's level +1"), false);
    actNodeLevelMinus =
        addMenuAction(QT_TR_NOOP("Node Level -1"), QT_TR_NOOP("Selected / all node 's level -1"), false);
    actNodeLevelCustom =
        addMenuAction(QT_TR_NOOP("Node Level ..."), QT_TR_NOOP("Selected / all node 's level set value"), false);
    popupMenu->addSeparator();
    actEdgeLevelPlus = addMenuAction(QT_TR_NOOP("Edge Level +1"), QT_TR_NOOP("Selected / all edge 's level +1"), false);
    actEdgeLevelMinus =
        addMenuAction(QT_TR_NOOP("Edge Level -1"), QT_TR_NOOP("Selected / all edge 's level -1"), false);
    actEdgeLevelCustom =
        addMenuAction(QT_TR_NOOP("Edge Level ..."), QT_TR_NOOP("Selected / all edge 's level set value"), false);
    popupMenu->addSeparator();
    buildLayoutMenuEntries();
    actSortable = addMenuAction(QT_TR_NOOP("Sortable"), nullptr, true);
    // setChecked emits toggled, not triggered, so ticking the entry here does not write
    // TABLE_SORT.
    actSortable->setChecked(true);
    popupMenu->addSeparator();
    buildViewerEntry();
    // The program is looked for once, when the menu is built. Without it there is no entry, so
    // code that uses actOpenExplorer must allow for its absence.
    if (QFileInfo::exists(IniMng::getString(IniKey::EXPLORER_PATH))) {
        actOpenExplorer = addMenuAction(QT_TR_NOOP("Open Explorer"), nullptr, false);
        connect(actOpenExplorer, &QAction::triggered, this, &FrmResult::slotPopupOpenExplorer);
    }
    connect(actNodeLevelPlus, &QAction::triggered, this, &FrmResult::slotPopupNodeLevelPlus);
    connect(actNodeLevelMinus, &QAction::triggered, this, &FrmResult::slotPopupNodeLevelMinus);
    connect(actNodeLevelCustom, &QAction::triggered, this, &FrmResult::slotPopupNodeLevelCustom);
    connect(actEdgeLevelPlus, &QAction::triggered, this, &FrmResult::slotPopupEdgeLevelPlus);
    connect(actEdgeLevelMinus, &QAction::triggered, this, &FrmResult::slotPopupEdgeLevelMinus);
    connect(actEdgeLevelCustom, &QAction::triggered, this, &FrmResult::slotPopupEdgeLevelCustom);
    connect(actSortable, &QAction::triggered, this, &FrmResult::slotPopupTableSortable);
}

void FrmResult::buildLayoutMenuEntries() {}

void FrmResult::connectLayoutEntries() {}

void FrmResult::buildShortcuts()
{
    auto make = [this](IniKey key) {
        // The setting is read in the platform's native key notation and only once: a key changed
        // later does not reach shortcuts already made. They act in the whole window, not only
        // while the table has the focus.
        const QKeySequence keys(IniMng::getString(key), QKeySequence::NativeText);
        return new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut);
    };
    // the double-click and delete keys belong to the viewer link and the delete commands
    make(IniKey::KB_DOUBLE_CLICK)->setObjectName(QStringLiteral("shortcutDoubleClick"));
    connect(make(IniKey::KB_LEVEL_PLUS), &QShortcut::activated, this, &FrmResult::slotLevelPlus);
    connect(make(IniKey::KB_LEVEL_MINUS), &QShortcut::activated, this, &FrmResult::slotLevelMinus);
    connect(make(IniKey::KB_REVIEW), &QShortcut::activated, this, &Frm::slotReView);
    make(IniKey::KB_DELETE)->setObjectName(QStringLiteral("shortcutDelete"));
}

void FrmResult::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // exec runs an event loop of its own, so queued signals from workers can change rows and
    // selection while the menu is open. The slots therefore look at the selection when they run,
    // not when the menu opens.
    popupMenu->exec(event->globalPos());
}

void FrmResult::clearFrame()
{
    IniMng* ini = IniMng::instance();
    const bool viewThumb = IniMng::getBool(IniKey::VIEW_THUMBNAIL);
    // Thumbnails are switched off in the setting as well as in bThumb, because slots such as
    // slotViewThumb read the setting back and would turn them on again in the middle of clearing.
    // The user's value returns once the table is empty.
    ini->setBool(IniKey::VIEW_THUMBNAIL, false);
    bThumb = false;
    clearDataSet();
    strDataPath.clear();
    // The map still points to nodes of the data set just cleared, and its keys are the table's
    // items, so it has to be emptied before clearContents deletes those items.
    clearItemMap();
    // the viewer's pair went with the data set
    nodeListIV.clear();
    iIVRow = -1;
    // Set here already, so that slotViewThumbSize at the end compares equal sizes and makes an
    // ordinary pass instead of calling slotReThumb.
    sizeThumb = QSize(IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W), IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_H));
    ui.table->clearContents();
    ui.table->setRowCount(0);
    ini->setBool(IniKey::VIEW_THUMBNAIL, viewThumb);
    bThumb = viewThumb;
    slotViewThumb(true);
    bSortLock = false;
    slotViewThumbSize(0, 0);
}

// ---- table layout ----

void FrmResult::initTable()
{
    setHeaderLabels();
    bThumb = IniMng::getBool(IniKey::VIEW_THUMBNAIL);
    QTableWidget* table = ui.table;
    // A thumbnail column needs both its own switch and the general one: with VIEW_COL_THUMB_A on
    // and VIEW_THUMBNAIL off it stays hidden, and its own switch keeps its value.
    table->setColumnHidden(ThumbNA, !(IniMng::getBool(IniKey::VIEW_COL_THUMB_A) && bThumb));
    table->setColumnHidden(ThumbNB, !(IniMng::getBool(IniKey::VIEW_COL_THUMB_B) && bThumb));
    table->setColumnHidden(NameNA, !IniMng::getBool(IniKey::VIEW_COL_NAME_A));
    table->setColumnHidden(LevelNA, !IniMng::getBool(IniKey::VIEW_COL_LEVEL_A));
    table->setColumnHidden(NameNB, !IniMng::getBool(IniKey::VIEW_COL_NAME_B));
    table->setColumnHidden(LevelNB, !IniMng::getBool(IniKey::VIEW_COL_LEVEL_B));
    table->setColumnHidden(NameE, !IniMng::getBool(IniKey::VIEW_COL_SIM_VAL));
    table->setColumnHidden(LevelE, !IniMng::getBool(IniKey::VIEW_COL_SIM_LV));
    const QString state = IniMng::getString(IniKey::TABLE_STATE);
    // Restored after the columns were hidden or shown, because restoreTableState decides by
    // isColumnHidden whether a stored width of 0 may be applied.
    if (!state.isEmpty())
        restoreTableState(state);
    table->setSortingEnabled(IniMng::getBool(IniKey::TABLE_SORT));
    slotViewThumbSize(0, 0);
}

// "positions//widths": the visual position and the width of each column in column order. A
// value without "//" restores the positions only.
void FrmResult::restoreTableState(const QString& state)
{
    const QStringList parts = state.split(QStringLiteral("//"), Qt::KeepEmptyParts);
    const QStringList positions = parts.value(0).split(QLatin1Char(','), Qt::KeepEmptyParts);
    const QStringList widths =
        parts.size() > 1 ? parts.at(1).split(QLatin1Char(','), Qt::KeepEmptyParts) : QStringList();
    QHeaderView* header = ui.table->horizontalHeader();
    for (int c = 0; c < Count; ++c) {
        // A position that is missing or not a number counts as 0.
        const int to = c < positions.size() ? positions.at(c).toInt() : 0;
        // The index is looked up anew for each column, since each move shifts others. With 2,0,1
        // for the first three columns and the rest in place, column 0 moves to place 2, which
        // leaves the order 1,2,0; columns 1 and 2 then already stand at 0 and 1.
        header->moveSection(header->visualIndex(c), to);
    }
    // A column hidden when the layout was saved has the width 0 there. A column shown now keeps
    // the width it has instead (or gets the default one): restored as stored, a level column
    // ticked in View since then would be shown with no width at all.
    for (int i = 0; i < widths.size() && i < Count; ++i) {
        const int width = widths.at(i).toInt();
        // With the stored widths 120,0,80 and column 1 now shown at 90 pixels, column 0 gets 120,
        // column 1 keeps 90 and column 2 gets 80.
        if (width > 0 || ui.table->isColumnHidden(i))
            header->resizeSection(i, width);
        else if (header->sectionSize(i) <= 0)
            header->resizeSection(i, header->defaultSectionSize());
    }
}

void FrmResult::saveTableState()
{
    const QHeaderView* header = ui.table->horizontalHeader();
    QStringList positions, widths;
    // Goes by column number, not by what stands where on screen, because restoreTableState reads
    // both lists that way. A change of the format has to be made in both methods.
    for (int c = 0; c < Count; ++c) {
        positions.append(QString::number(header->visualIndex(c)));
        widths.append(QString::number(header->sectionSize(c)));
    }
    IniMng::instance()->setString(IniKey::TABLE_STATE, positions.join(QLatin1Char(',')) + QStringLiteral("//") +
                                                           widths.join(QLatin1Char(',')));
}

void FrmResult::switchColumn(IniKey key, int column, bool bval)
{
    IniMng::instance()->setBool(key, bval);
    if (bval) {
        ui.table->showColumn(column);
        // A hidden column can carry the width 0, which restoreTableState puts back from a saved
        // layout. Showing it alone would then leave nothing to see.
        if (ui.table->columnWidth(column) <= 0)
            ui.table->setColumnWidth(column, 100);
    } else {
        ui.table->hideColumn(column);
    }
}

// Both thumbnail columns shown turn thumbnails on, both hidden turn them off; one of each
// changes nothing more.
void FrmResult::thumbColumnsChanged()
{
    const bool shownA = !ui.table->isColumnHidden(ThumbNA);
    const bool shownB = !ui.table->isColumnHidden(ThumbNB);
    if (shownA != shownB)
        return;
    bThumb = shownA;
    // Has to be written before the call below: slotViewThumb ignores its argument and takes the
    // state from this setting.
    IniMng::instance()->setBool(IniKey::VIEW_THUMBNAIL, shownA);
    slotViewThumb(shownA);
}

void FrmResult::slotPopupViewColumnThumbNA(bool bval)
{
    // The column is switched first, because thumbColumnsChanged judges by what the table now
    // shows. If A is shown while B is still hidden, the general thumbnail switch stays as it was;
    // showing B as well turns it on.
    switchColumn(IniKey::VIEW_COL_THUMB_A, ThumbNA, bval);
    thumbColumnsChanged();
}
void FrmResult::slotPopupViewColumnNameNA(bool bval)
{
    switchColumn(IniKey::VIEW_COL_NAME_A, NameNA, bval);
}
void FrmResult::slotPopupViewColumnLevelNA(bool bval)
{
    switchColumn(IniKey::VIEW_COL_LEVEL_A, LevelNA, bval);
}
void FrmResult::slotPopupViewColumnThumbNB(bool bval)
{
    switchColumn(IniKey::VIEW_COL_THUMB_B, ThumbNB, bval);
    thumbColumnsChanged();
}
void FrmResult::slotPopupViewColumnNameNB(bool bval)
{
    switchColumn(IniKey::VIEW_COL_NAME_B, NameNB, bval);
}
void FrmResult::slotPopupViewColumnLevelNB(bool bval)
{
    switchColumn(IniKey::VIEW_COL_LEVEL_B, LevelNB, bval);
}
void FrmResult::slotPopupViewColumnNameE(bool bval)
{
    switchColumn(IniKey::VIEW_COL_SIM_VAL, NameE, bval);
}
void FrmResult::slotPopupViewColumnLevelE(bool bval)
{
    switchColumn(IniKey::VIEW_COL_SIM_LV, LevelE, bval);
}

int FrmResult::thumbColumnWidth() const
{
    return 100;
}

void FrmResult::slotViewThumb(bool)
{
    bThumb = IniMng::getBool(IniKey::VIEW_THUMBNAIL);
    QTableWidget* table = ui.table;
    if (!bThumb) {
        // Only the columns are hidden. Their own switches stay untouched, so turning thumbnails on
        // again brings back just the columns chosen before.
        table->hideColumn(ThumbNA);
        table->hideColumn(ThumbNB);
        return;
    }
    const QPair<int, IniKey> columns[] = {{ThumbNA, IniKey::VIEW_COL_THUMB_A}, {ThumbNB, IniKey::VIEW_COL_THUMB_B}};
    for (const auto& c : columns) {
        const bool shown = IniMng::getBool(c.second);
        table->setColumnHidden(c.first, !shown);
        // A shown column may still have no width from an earlier layout, so it gets the mode's
        // thumbnail width.
        if (shown && table->columnWidth(c.first) <= 0)
            table->setColumnWidth(c.first, thumbColumnWidth());
    }
    slotTableVScrollValueChanged(0);
}

void FrmResult::slotViewThumbSize(int, int)
{
    // Kept for the comparison below. The arguments of the slot are ignored, as the size comes from
    // the settings.
    const QSize old = sizeThumb;
    sizeThumb = QSize(IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W), IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_H));
    ui.table->setIconSize(sizeThumb);
    if (thFrmImage)
        thFrmImage->setThumbSize(sizeThumb);
    // Growth in one direction is enough for slotReThumb: from 100x100 to 120x80 takes that way
    // because of the width, while 80x80 only needs the ordinary pass.
    if (sizeThumb.width() > old.width() || sizeThumb.height() > old.height())
        slotReThumb();
    else
        slotTableVScrollValueChanged(0);
}

void FrmResult::slotSelectAll()
{
    ui.table->selectAll();
}

void FrmResult::slotViewResizeRC(bool bforce)
{
    if (!bforce && !IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC))
        return;
    ui.table->resizeColumnsToContents();
    ui.table->resizeRowsToContents();
}

// ---- sorting and the sort lock ----

void FrmResult::lockTableSortForThread()
{
    actSortable->setEnabled(false);
    // slotPopupTableSortable does nothing while this is set, so sorting cannot be switched by the
    // menu entry during the thread's run. setTableSortingEnable lifts it, as does clearFrame.
    bSortLock = true;
}

void FrmResult::unlockTableSortForThread()
{
    // This does not lift the lock yet. It loads the user's setting as the state to return to, so
    // that the next setTableSortingEnable turns sorting on only if it is wanted, and then frees
    // the menu entry. A setTableSortingDisable in between would overwrite the value with the
    // table's current state.
    bSortSaved = IniMng::getBool(IniKey::TABLE_SORT);
}

void FrmResult::setTableSortingDisable()
{
    // Under a SortHold the state is already saved. Saving again would record sorting as off, and
    // the end of the hold would then leave it off.
    if (sortHoldDepth > 0)
        return;
    QTableWidget* table = ui.table;
    // Sorting has to rest while rows are filled: with it on, setting an item in the sort column
    // can move the row at once, and the next cells would land in another row.
    bSortSaved = table->isSortingEnabled();
    iSortSection = table->horizontalHeader()->sortIndicatorSection();
    sortOrder = table->horizontalHeader()->sortIndicatorOrder();
    if (bSortSaved)
        table->setSortingEnabled(false);
}

void FrmResult::setTableSortingEnable()
{
    if (sortHoldDepth > 0)
        return;
    if (bSortSaved) {
        ui.table->setSortingEnabled(true);
        // Switching sorting on sorts by whatever the header shows at that moment. The saved column
        // and order are set afterwards, in case the indicator moved in the meantime.
        ui.table->horizontalHeader()->setSortIndicator(iSortSection, sortOrder);
    }
    // The lock goes even when sorting itself stays off, so that the user can switch it on again.
    bSortLock = false;
    actSortable->setEnabled(true);
}

FrmResult::SortHold::SortHold(FrmResult& frm) : frm(frm)
{
    // Called before the count rises, as setTableSortingDisable returns at once for a depth above
    // 0. Holds may be nested: with one inside another the depth runs 1, 2, 1, 0, and the table
    // sorts once, at the last step.
    if (frm.sortHoldDepth == 0)
        frm.setTableSortingDisable();
    ++frm.sortHoldDepth;
}

FrmResult::SortHold::~SortHold()
{
    // The count falls first, so that setTableSortingEnable gets past its own depth check. The
    // frame is held by reference and must outlive the hold.
    if (--frm.sortHoldDepth == 0)
        frm.setTableSortingEnable();
}

void FrmResult::slotPopupTableSortable(bool bval)
{
    if (bSortLock)
        return;
    IniMng::instance()->setBool(IniKey::TABLE_SORT, bval);
    ui.table->setSortingEnabled(bval);
}

void FrmResult::slotTableHeaderSortIndicatorChanged(int, Qt::SortOrder)
{
    // Names and levels move with their rows; only the thumbnails need another pass after a sort.
    if (!bThumb)
        return;
    ui.table->viewport()->update();
    // The table sorts on the same signal, and whether before or after this slot depends on the
    // order of the connections: every time sorting is switched off and on again (as each
    // arriving thumbnail does) the table's own connection comes last. The pass waits until the
    // rows have moved, so that the rows now in view are the ones asked for.
    QMetaObject::invokeMethod(
        this, [this] { slotTableVScrollValueChanged(0); }, Qt::QueuedConnection);
}

// Connected by its name when the form is set up, so renaming this slot or the table widget cuts
// the connection without a compile error.
void FrmResult::on_table_currentItemChanged(QTableWidgetItem*, QTableWidgetItem*)
{
    slotTableVScrollValueChanged(0);
}

void FrmResult::slotTableVScrollReleased()
{
    slotTableVScrollValueChanged(0);
}

// ---- small slots ----

bool FrmResult::slotIsEdit()
{
    return data()->isModified();
}

QString FrmResult::slotGetDataPath()
{
    const QString base = data()->dirBase();
    // The path of the data file wins, and the base folder stands in only while there is none. If
    // both are empty the result is empty.
    return !strDataPath.isEmpty() || base.isEmpty() ? strDataPath : base;
}

// ---- data info ----

QString FrmResult::strViewInfo()
{
    Data* ds = data();
    // Clamped before the cast, as a count of -1 would otherwise turn into
    // 18,446,744,073,709,551,615.
    auto n = [](int count) { return AuxStr::numberWithComma(quint64(qMax(0, count))); };
    const int rows = ui.table->rowCount();
    switch (IniMng::getInt(IniKey::COMP_TYPE)) {
    case 1:
        return trc("N:%1 / E:%2 / V:%3").arg(n(ds->nodeCount(1)), n(ds->edgeCount(1)), n(rows));
    case 2:
        // Side 1 holds the targets and side 2 the queries, while the edges are those of type 2
        // alone. V counts table rows, so it can differ from E.
        return trc("N(trg):%1 / N(qry):%2 / E:%3 / V:%4")
            .arg(n(ds->nodeCount(1)), n(ds->nodeCount(2)), n(ds->edgeCount(2)), n(rows));
    default:
        return QString();
    }
}

void FrmResult::slotViewInfo()
{
    emit sig_StatusMessage(strViewInfo());
}

void FrmResult::updateAlwaysDataInfo()
{
    emit sig_StatusDataInfo(strViewInfo() + QLatin1Char(' '));
}

Node* FrmResult::currentCellNode()
{
    // Takes the frame lock itself, unlike selectedNodes. The lock ends with the method, so the
    // caller has to check that the node is still in the data set before using it.
    QMutexLocker lock(&mutex);
    QTableWidgetItem* current = ui.table->currentItem();
    if (!current)
        return nullptr;
    const int column = current->column();
    if (column == NameE || column == LevelE)
        return nullptr;
    // The node is kept with the name cell only, so a click on the thumbnail or level has to be led
    // there: columns up to LevelNA go to NameNA, those after it to NameNB.
    return mItemNode.value(ui.table->item(current->row(), column <= LevelNA ? NameNA : NameNB), nullptr);
}

// ---- property box and explorer ----

bool FrmResult::propertyText(QString& title, QString& body)
{
    // Takes no lock: the caller holds the frame lock, as slotPopupProperty does, because the item
    // map and the selection are read here.
    QTableWidget* table = ui.table;
    QTableWidgetItem* current = table->currentItem();
    if (!current)
        return false;
    const int column = current->column(), row = current->row();
    if (column == NameE || column == LevelE) {
        QList<Edge*> edges;
        QList<int> rows;
        selectedEdges(edges, rows);
        if (edges.isEmpty())
            return false;
        // This is the first edge of the selection, which need not belong to the row of the current
        // cell.
        const Edge* e = edges.first();
        title = trc("Edge Info");
        body = QStringLiteral("id:%1\nsimVal:%2\nlevel:%3")
                   .arg(QString::number(e->eid), AuxData::bytesToText(e->key), QString::number(e->level));
        return true;
    }
    QTableWidgetItem* nameCell = table->item(row, column <= LevelNA ? NameNA : NameNB);
    Node* node = mItemNode.value(nameCell, nullptr);
    // The map may still name a node that has left the data set. The check goes by the pointer and
    // must come before copyNode reads the node.
    if (!node || !data()->containsNodeLocked(node, 0))
        return false;
    const std::unique_ptr<Node> copy = copyNode(node);
    title = trc("Node Info");
    // The three values go in with one arg call, which replaces them in a single pass. With chained
    // calls, a path that contains %3 would have the level put into its name.
    body = QStringLiteral("id:%1\npath:%2\nlevel:%3")
               .arg(QString::number(copy->nid), copy->path, QString::number(copy->level)) +
           featureLine(copy.get());
    return true;
}

void FrmResult::slotPopupProperty()
{
    QString title, body;
    mutex.lock();
    const bool found = propertyText(title, body);
    mutex.unlock();
    // shown without the frame lock: the box's event loop delivers the rows of a running search
    if (found)
        QMessageBox::information(this, title, body, QMessageBox::Ok);
}

QString FrmResult::explorerPath(const Node& copy) const
{
    return AuxFile::parentPath(copy.path);
}

// A folder the file manager did not show is named in full, so that the user can open it by hand.
void FrmResult::showExplorerFailure(const QString& folder, const QString& why)
{
    auto* box = new QMessageBox(
        QMessageBox::Warning, trc("Open Explorer"),
        trc("Cannot open this folder:\n%1\n\n%2\nOpen it in a file manager of your own.").arg(folder, why),
        QMessageBox::Ok, this);
    // open() returns at once and the frame keeps no pointer to the box, so the box has to delete
    // itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void FrmResult::slotPopupOpenExplorer()
{
    const QString program = IniMng::getString(IniKey::EXPLORER_PATH);
    QStringList folders;
    {
        // The lock covers only the gathering of the paths. Programs are started after it is
        // released, when nothing but strings is needed and the nodes may go.
        QMutexLocker lock(&mutex);
        for (Node* node : selectedNodes()) {
            if (data()->containsNodeLocked(node, 0))
                folders.append(QFileInfo(explorerPath(*copyNode(node))).absoluteFilePath());
        }
    }
    for (const QString& folder : qAsConst(folders)) {
        // The failure handler keeps its own copy of the folder, so it does not depend on this loop
        // still running when it is called.
        const bool started =
            AuxGui::openWith(this, QStringLiteral("Open Explorer"), program, {Platform::toNative(folder)},
                             [this, folder](const QString& why) { showExplorerFailure(folder, why); });
        // the same program fails on every folder: one box says it
        if (!started)
            return;
    }
}

// ---- selection helpers ----

QList<Node*> FrmResult::selectedNodes()
{
    // The caller holds the frame lock, as this method takes none. A node shown in several selected
    // rows is returned once, at the place where it was first met.
    QList<Node*> out;
    QSet<Node*> seen;
    QTableWidget* table = ui.table;
    const auto take = [&](int row, int nameColumn) {
        Node* node = mItemNode.value(table->item(row, nameColumn), nullptr);
        if (node && !seen.contains(node)) {
            seen.insert(node);
            out.append(node);
        }
    };
    // Range by range and row by row, in the order of the selected cells, each side of a row
    // looked up once however many of its cells are selected: a Select All of 100,000 rows
    // would otherwise list and look up every cell.
    for (const QItemSelectionRange& range : table->selectionModel()->selection()) {
        // A range can touch both sides. From LevelNA (2) to NameNB (4) it gives A, since 2 is not
        // past LevelNA, and B, since 4 is past LevelNA and 2 is not past LevelNB. A range over the
        // similarity columns alone gives neither.
        const bool sideA = range.left() <= LevelNA;
        const bool sideB = range.right() > LevelNA && range.left() <= LevelNB;
        if (!sideA && !sideB)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (sideA)
                take(row, NameNA);
            if (sideB)
                take(row, NameNB);
        }
    }
    return out;
}

void FrmResult::selectedEdges(QList<Edge*>& edges, QList<int>& rows)
{
    // Both lists are filled in step: rows.at(i) is the row in which edges.at(i) was found. A
    // selected cell in whatever column counts for its row, so cells in rows 4, 4 and 7 lead to two
    // lookups.
    edges.clear();
    rows.clear();
    QSet<int> seenRows;
    QSet<Edge*> seenEdges;
    QTableWidget* table = ui.table;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        if (seenRows.contains(row))
            continue;
        seenRows.insert(row);
        Node* a = mItemNode.value(table->item(row, NameNA), nullptr);
        Node* b = mItemNode.value(table->item(row, NameNB), nullptr);
        // A row whose name cell is missing or has no node gives a null here and is left out, as is
        // a pair that has no edge in the data set.
        Edge* edge = a && b ? data()->findEdge(a, b) : nullptr;
        if (edge && !seenEdges.contains(edge)) {
            seenEdges.insert(edge);
            edges.append(edge);
            rows.append(row);
        }
    }
}

void FrmResult::selectedNodesAndEdges(QList<Node*>& nodes, QList<Edge*>& edges, QList<int>& rows)
{
    nodes.clear();
    edges.clear();
    rows.clear();
    QSet<Node*> seenNodes;
    QSet<int> seenRows;
    QSet<Edge*> seenEdges;
    QTableWidget* table = ui.table;
    for (const QModelIndex& index : table->selectionModel()->selectedIndexes()) {
        const int row = index.row(), column = index.column();
        // The column decides what a cell stands for: up to LevelNB the node of its side, beyond
        // that the edge of its row. With NameNA and NameE of one row selected, the result is node
        // A and the edge, but not node B.
        if (column <= LevelNB) {
            Node* node = mItemNode.value(table->item(row, column <= LevelNA ? NameNA : NameNB), nullptr);
            if (node && !seenNodes.contains(node)) {
                seenNodes.insert(node);
                nodes.append(node);
            }
            continue;
        }
        if (seenRows.contains(row))
            continue;
        Node* a = mItemNode.value(table->item(row, NameNA), nullptr);
        Node* b = mItemNode.value(table->item(row, NameNB), nullptr);
        Edge* edge = a && b ? data()->findEdge(a, b) : nullptr;
        if (edge && !seenEdges.contains(edge)) {
            // The row is marked only once its edge has been taken, so edges and rows stay equally
            // long and a row is entered once even if both its similarity cells are selected.
            seenRows.insert(row);
            seenEdges.insert(edge);
            edges.append(edge);
            rows.append(row);
        }
    }
}
