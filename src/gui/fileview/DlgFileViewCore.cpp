/*
 * Shows the files of two sides, A and B, each a folder or a zip archive, in two tables, with
 * thumbnails from a loader thread and a separate image viewer. setUpDialog takes the two tables,
 * wires the signals and ends in init, which resets the state and loads the settings. Code that
 * serves either side gets its fields through side(s), where 0 is A. Scrolling queues the visible
 * rows with the loader, whose images return by signal into the thumbnail cells. A double click
 * chooses one row per side by the view mode and sends the pair to the viewer. Deletions are only
 * requested here: they leave as signals carrying the node of the side.
 */
#include "gui/fileview/DlgFileViewCore.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadFrmImage.h"
#include "gui/common/AuxGui.h"
#include "gui/common/PushButtonExt.h"
#include "gui/common/SharedKeys.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileRenameDetailBase.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextEdit>
#include <QThread>

namespace {

// setUpDialog copies these by position into colorTable, so an index used elsewhere means a place
// in this list. The bound here and the loop there both say 12 and have to change together.
const char* const kColorNames[12] = {"#ff8080", "#80ff80", "#90ee90", "#00ffff", "#32cd32", "#556b2f",
                                     "#8080ff", "#ffff80", "#c71585", "#8a2be2", "#000000", "#ffffff"};

} // namespace

DlgFileViewCore::DlgFileViewCore(QWidget* parent) : QDialog(parent)
{
    SharedKeys::join(this);
}

DlgFileViewCore::~DlgFileViewCore()
{
    // the loader is a thread of its own: it ends before the dialog goes
    if (trFrmImage) {
        // The connections go first, so that the thread's finished signal cannot start
        // slotTrFrmImageEnd on a dialog being torn down. The wait has to come before the delete,
        // since destroying a running QThread aborts the program.
        disconnect(trFrmImage, nullptr, this, nullptr);
        trFrmImage->slotStop();
        trFrmImage->wait();
        delete trFrmImage;
        trFrmImage = nullptr;
    }
}

QString DlgFileViewCore::trd(const char* text, const char* comment) const
{
    // metaObject() is virtual, so the lookup gets the class of the actual object as one end and
    // QDialog as the other. While a constructor runs, that is the class whose constructor is
    // running, not a class derived from it.
    return AuxGui::trChain(metaObject(), &QDialog::staticMetaObject, text, comment);
}

bool DlgFileViewCore::tooltipsCarryComments() const
{
    // With true, setUpDialog passes a translation comment along with the tips of the A-side
    // insert, set and delete buttons. A translation is looked up by text and comment together, so
    // the choice decides which entry is found.
    return true;
}

bool DlgFileViewCore::menuStartsWithSeparator() const
{
    return false;
}

bool DlgFileViewCore::zipSideDisablesFileEdits() const
{
    return true;
}

int DlgFileViewCore::pairIndexFallback(int irow, int otherCount) const
{
    // The same row when the other side has one, else its first: row 5 against 3 names gives 0.
    // With no names at all the result is still 0, so the caller has to check it against the rows.
    return irow < otherCount ? irow : 0;
}

QString DlgFileViewCore::askText(const QString& title, const QString& label, const QString& text, bool* ok)
{
    return QInputDialog::getText(this, title, label, QLineEdit::Normal, text, ok);
}

int DlgFileViewCore::askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok)
{
    return QInputDialog::getInt(this, title, label, value, min, max, 1, ok);
}

void DlgFileViewCore::tellRefusal(const QString& title, const QString& text)
{
    QMessageBox::warning(this, title, text);
}

bool DlgFileViewCore::runRenumber(const QString& dpath, QStringList& from, QStringList& to)
{
    // The rename dialog gets the addresses of the caller's two lists, so both must live until exec
    // returns. The value 1 is QDialog::Accepted; any other way of closing reports false.
    DlgFileRenameDetailBase dlg(this);
    dlg.setData(dpath, &from, &to);
    return dlg.exec() == 1;
}

DlgFileViewCore::Side DlgFileViewCore::side(int s)
{
    // The entries follow the member order of Side, and any s other than 0 means B. Callers write
    // through the result: viewActIndex sets curIndex and ensureZipEntries appends to entries, and
    // both rely on the dialog's own fields changing, not a copy.
    if (s == 0)
        return Side{tableA,     strDpathA,       fnameListA,      bZipA,      zipEntryListA,
                    iCurIndexA, ui.teditDnamePA, ui.teditDname2A, rawParentA, rawNameA};
    return Side{tableB,     strDpathB,       fnameListB,      bZipB,      zipEntryListB,
                iCurIndexB, ui.teditDnamePB, ui.teditDname2B, rawParentB, rawNameB};
}

// ---- construction ----

void DlgFileViewCore::setUpDialog(DFVTableWidget* a, DFVTableWidget* b)
{
    // To be called once, from the constructor of the derived class: the virtual hooks asked below
    // would answer with the base versions if the base constructor made the call. The form has to
    // exist before anything touches ui, and init comes last because it uses the tables, the
    // actions and their groups.
    ui.setupUi(this);
    connect(ui.dialogButton, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.dialogButton, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui.dialogButton->setEnabled(false);
    ui.dialogButton->hide();

    // the visible "Del A,B" tells left from right presses
    deleteABButtonExt = new PushButtonExt(this);
    deleteABButtonExt->setText(ui.deleteABButton->text());
    deleteABButtonExt->setSizePolicy(ui.deleteABButton->sizePolicy());
    deleteABButtonExt->setMaximumSize(ui.deleteABButton->maximumSize());
    // takeAt hands over only the layout item. Deleting that item leaves the form's own button
    // alive, and it is hidden below once its caption and sizes have been copied.
    delete ui.verticalLayout_2->takeAt(0);
    ui.verticalLayout_2->insertWidget(0, deleteABButtonExt);
    ui.deleteABButton->hide();
    connect(deleteABButtonExt, &PushButtonExt::sig_clickL, this, &DlgFileViewCore::slot_deleteABButton_clickL);
    connect(deleteABButtonExt, &PushButtonExt::sig_clickR, this, &DlgFileViewCore::slot_deleteABButton_clickR);

    // Set before any of the connections and before init, which reach the tables through these two
    // members.
    tableA = a;
    tableB = b;
    ui.layoutFileListA->addWidget(tableA);
    ui.layoutFileListB->addWidget(tableB);
    // The form's placeholder tables are replaced by the two just added. Their pointers are cleared
    // because ui would otherwise keep addresses of deleted widgets.
    delete ui.tableFnameA;
    delete ui.tableFnameB;
    ui.tableFnameA = nullptr;
    ui.tableFnameB = nullptr;

    // Indexed by column number in the loop below, so the order must match the COL_ constants and
    // there must be an entry for each column up to COL_ANOTHER.
    const QStringList headers = {trd("Thumb"), trd("Name"), trd("Size"), trd("Date"), trd("SimV"), trd("Another")};
    for (DFVTableWidget* t : {tableA, tableB}) {
        t->setColumnCount(COL_ANOTHER + 1);
        for (int c = 0; c <= COL_ANOTHER; ++c) {
            auto* item = new QTableWidgetItem(headers.at(c));
            if (c == COL_SIZE)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setHorizontalHeaderItem(c, item);
        }
        // Once the user drags a section, its visual place differs from its column number. Cells
        // are still addressed by column number; only the saved layout deals with visual places.
        t->horizontalHeader()->setSectionsMovable(true);
        t->verticalHeader()->hide();
        t->setAlternatingRowColors(true);
        t->setSortingEnabled(false);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionMode(QAbstractItemView::ExtendedSelection);
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        // This connection is separate from the scroll coupling and stays when
        // coupleScrollBars(false) runs, so newly visible rows get their thumbnails in each view
        // mode.
        connect(t->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &DlgFileViewCore::slotTableVScrollValueChanged);
    }
    for (int i = 0; i < 12; ++i)
        colorTable[i] = QColor(QLatin1String(kColorNames[i]));

    connect(tableA, &DFVTableWidget::sigPopupView, this, &DlgFileViewCore::slotPopupViewFileA);
    connect(tableA, &DFVTableWidget::sigPopupRename, this, &DlgFileViewCore::slotPopupRenameFileA);
    connect(tableA, &DFVTableWidget::sigPopupDelete, this, &DlgFileViewCore::slotPopupDeleteFileA);
    connect(tableA, &DFVTableWidget::sigPopupRenumDetail, this, &DlgFileViewCore::slotPopupRenumDetailA);
    connect(tableB, &DFVTableWidget::sigPopupView, this, &DlgFileViewCore::slotPopupViewFileB);
    connect(tableB, &DFVTableWidget::sigPopupRename, this, &DlgFileViewCore::slotPopupRenameFileB);
    connect(tableB, &DFVTableWidget::sigPopupDelete, this, &DlgFileViewCore::slotPopupDeleteFileB);
    connect(tableB, &DFVTableWidget::sigPopupRenumDetail, this, &DlgFileViewCore::slotPopupRenumDetailB);

    for (QTextEdit* e :
         {ui.teditDpathOrgA, ui.teditDnamePA, ui.teditDnameA, ui.teditDpathOrgB, ui.teditDnamePB, ui.teditDnameB})
        e->setReadOnly(true);
    ui.teditDpathOrgA->setToolTip(trd("full path"));
    ui.teditDnamePA->setToolTip(trd("parent dir name"));
    ui.teditDnameA->setToolTip(trd("current dir name"));
    ui.teditDpathOrgB->setToolTip(trd("full path"));
    ui.teditDnamePB->setToolTip(trd("parent dir name"));
    ui.teditDnameB->setToolTip(trd("current dir name"));
    const bool comments = tooltipsCarryComments();
    // only the MD5 dialog's A-side tips carry a translation comment
    ui.addDirAEButton->setToolTip(comments ? trd("insert parent dir-name at start", "[!->], DirA")
                                           : trd("insert parent dir-name at start"));
    ui.setDirAButton->setToolTip(comments ? trd("set parent dir-name", "[V], DirA") : trd("set parent dir-name"));
    ui.addDirASButton->setToolTip(comments ? trd("insert parent dir-name at end", "[<-!], DirA")
                                           : trd("insert parent dir-name at end"));
    ui.deleteDirAButton->setToolTip(comments ? trd("delete dir", "[Delete], DirA") : trd("delete dir"));
    ui.addDirBEButton->setToolTip(trd("insert parent dir-name at start"));
    ui.setDirBButton->setToolTip(trd("set parent dir-name"));
    ui.addDirBSButton->setToolTip(trd("insert parent dir-name at end"));
    ui.deleteDirBButton->setToolTip(trd("delete dir"));
    ui.moveDirRight->setToolTip(trd("move dir other folder"));
    ui.moveDirLeft->setToolTip(trd("move dir other folder"));
    ui.renameDirA2Button->setToolTip(trd("rename dir-name"));
    ui.renameDirB2Button->setToolTip(trd("rename dir-name"));
    ui.rnDirBEButton->setToolTip(trd("insert DirA name at start (A2B)"));
    ui.rnDirBSButton->setToolTip(trd("insert DirA name at end (A2B)"));
    ui.swapNameButton->setToolTip(trd("swap dir-name"));
    ui.rnDirAEButton->setToolTip(trd("insert DirB name at start (B2A)"));
    ui.rnDirASButton->setToolTip(trd("insert DirB name at end (B2A)"));
    ui.moveFileRight->setToolTip(trd("move file other folder"));
    ui.moveFileLeft->setToolTip(trd("move file other folder"));

    // the context menu
    popupMenu = new QMenu(this);
    if (menuStartsWithSeparator())
        popupMenu->addSeparator();
    actFileInfoDetail = popupMenu->addAction(trd("File Info Detail"));
    actFileInfoDetail->setCheckable(true);
    actFileInfoDetail->setChecked(true);
    // triggered does not fire on setChecked, so code that sets this tick has to call the slot
    // itself, as loadSettings does. The thumbnail action below uses toggled instead, which fires
    // on each change of the tick, whoever made it.
    connect(actFileInfoDetail, &QAction::triggered, this, &DlgFileViewCore::slotPopupFileInfoDetail);
    actViewThumb = popupMenu->addAction(trd("View Thumbnail"));
    actViewThumb->setCheckable(true);
    connect(actViewThumb, &QAction::toggled, this, &DlgFileViewCore::slotPopupViewThumb);
    menuThumbSize = popupMenu->addMenu(trd("Thumbnail Size"));
    agThumbSize = new QActionGroup(this);
    agThumbSize->setExclusive(true);
    // Both places of %1 take the same number, so a stored 128 reads "128 x 128". Membership in the
    // exclusive group is what unticks the other sizes.
    auto sizeAction = [this](IniKey key) {
        const QString text = QStringLiteral("%1 x %1").arg(IniMng::getInt(key));
        QAction* act = menuThumbSize->addAction(text);
        act->setStatusTip(text);
        act->setCheckable(true);
        agThumbSize->addAction(act);
        return act;
    };
    actThumbSize1 = sizeAction(IniKey::VIEW_THUMBNAIL_SIZE1);
    actThumbSize2 = sizeAction(IniKey::VIEW_THUMBNAIL_SIZE2);
    actThumbSize3 = sizeAction(IniKey::VIEW_THUMBNAIL_SIZE3);
    menuThumbSize->addSeparator();
    actThumbSizeCustom = menuThumbSize->addAction(trd("Custom Size ..."));
    actThumbSizeCustom->setStatusTip(trd("Set Custom Size"));
    actThumbSizeCustom->setCheckable(true);
    agThumbSize->addAction(actThumbSizeCustom);
    connect(agThumbSize, &QActionGroup::triggered, this, &DlgFileViewCore::slotViewThumbSize);
    popupMenu->addSeparator();
    actDlgImageViewer = popupMenu->addAction(trd("DlgImageViewer"));
    actDlgImageViewer->setCheckable(true);
    connect(actDlgImageViewer, &QAction::triggered, this, &DlgFileViewCore::slotPopupDlgImageViewer);
    menuDCView = popupMenu->addMenu(trd("Double Click View"));
    agDCView = new QActionGroup(this);
    agDCView->setExclusive(true);
    actDCViewSameIndex = menuDCView->addAction(trd("Same Index"));
    actDCViewPairIndex = menuDCView->addAction(trd("Pair Index"));
    actDCViewFree = menuDCView->addAction(trd("Free"));
    // The order in which the actions join the group is the mode number: init and loadSettings
    // fetch the action as actions().at(mode - 1), and slotDCView maps the actions to 1, 2 and 3. A
    // new mode has to be added in all these places.
    for (QAction* act : {actDCViewSameIndex, actDCViewPairIndex, actDCViewFree}) {
        act->setCheckable(true);
        agDCView->addAction(act);
    }
    connect(agDCView, &QActionGroup::triggered, this, &DlgFileViewCore::slotDCView);

    // the viewer's delete answers reach every file view; each checks that the pair is its own
    connect(getDlgImageViewer(), &DlgImageViewer::sigDeleteFile, this, &DlgFileViewCore::slotIVDeleteFile);

    // Changing the window flags hides a visible window, so this is done here, before the dialog is
    // first shown.
    setWindowFlags(windowFlags() | Qt::Tool);
    init();
}

void DlgFileViewCore::init()
{
    strDpathA.clear();
    strDpathB.clear();
    bZipA = bZipB = false;
    zipEntryListA.clear();
    zipEntryListB.clear();
    // Mode 1 and coupled scroll bars have to be set together, before loadSettings. slotDCView
    // switches the coupling only when mode 1 is entered or left, so it relies on the two agreeing
    // at the start.
    iImgViewMode = 1;
    coupleScrollBars(true);
    iCurIndexA = iCurIndexB = 0;
    bFileInfoDetail = true;
    bViewThumb = false;
    loadSettings();
    // Called directly because setChecked(false) on an action that is already unticked emits
    // nothing, and the thumbnail column would then stay visible.
    slotPopupViewThumb(false);
    actViewThumb->setChecked(false);
    thumbSize = QSize(IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W), IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_H));
    tableA->setIconSize(thumbSize);
    tableB->setIconSize(thumbSize);
    if (trFrmImage)
        trFrmImage->setThumbSize(thumbSize);
    // Only a square size can match an entry; 160 by 120 sets no tick. Of equal stored sizes the
    // first is taken, and an edge that matches none of the three ticks the custom entry.
    // setChecked does not fire the group's triggered, so slotViewThumbSize does not run here.
    if (thumbSize.width() == thumbSize.height()) {
        const int w = thumbSize.width();
        QAction* act = w == IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE1)   ? actThumbSize1
                       : w == IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE2) ? actThumbSize2
                       : w == IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE3) ? actThumbSize3
                                                                           : actThumbSizeCustom;
        act->setChecked(true);
    }
    thumbSizeTicked = agThumbSize->checkedAction();
    // loadSettings has already brought the mode into 1 to 3, so the index is 0 to 2.
    agDCView->actions().at(iImgViewMode - 1)->setChecked(true);
    // The unique connection lets init run again without one double click opening the pair twice.
    connect(tableA, &QTableWidget::cellDoubleClicked, this, &DlgFileViewCore::slotViewActIndexA, Qt::UniqueConnection);
    connect(tableB, &QTableWidget::cellDoubleClicked, this, &DlgFileViewCore::slotViewActIndexB, Qt::UniqueConnection);
    // Lifts the lock that requestNodeDelete puts on the dialog.
    setEnabled(true);
}

// ---- settings ----

void DlgFileViewCore::loadSettings()
{
    const int x = IniMng::getInt(IniKey::DLG_FILE_VIEW_X);
    const int y = IniMng::getInt(IniKey::DLG_FILE_VIEW_Y);
    // -1 in either coordinate leaves the window where it is, and a size counts only when both
    // parts are positive.
    if (x != -1 && y != -1)
        move(x, y);
    const int w = IniMng::getInt(IniKey::DLG_FILE_VIEW_WIDTH);
    const int h = IniMng::getInt(IniKey::DLG_FILE_VIEW_HEIGHT);
    if (w > 0 && h > 0)
        resize(w, h);
    // The tick is set first because slotPopupFileInfoDetail, called at the end, reads the action
    // and not the member.
    bFileInfoDetail = IniMng::getBool(IniKey::VIEW_FILE_INFO_DETAIL);
    actFileInfoDetail->setChecked(bFileInfoDetail);
    // a stored mode outside 1 to 3 counts as "Same Index"
    int m = IniMng::getInt(IniKey::IMG_VIEW_MODE_ENUM);
    if (m < 1 || m > 3)
        m = 1;
    QAction* act = agDCView->actions().at(m - 1);
    // Called by hand, since setChecked does not fire the group's triggered. It also writes the
    // mode back, so a stored 7 becomes 1 in the settings too.
    slotDCView(act);
    act->setChecked(true);
    const QString state = IniMng::getString(IniKey::DLG_FILE_VIEW_TABLE_STATE);
    if (!state.isEmpty()) {
        // Two comma lists joined by "//": the visual place of each column, then the widths, both
        // in column number order. "1,0,2,3,4,5//60,200,70,120,50,90" puts column 1 in front of
        // column 0 and makes column 0 60 wide. Without the second part the widths stay as they
        // are.
        const QStringList parts = state.split(QStringLiteral("//"));
        const QStringList p = parts.value(0).split(QLatin1Char(','));
        const QStringList wl = parts.size() > 1 ? parts.at(1).split(QLatin1Char(',')) : QStringList();
        for (DFVTableWidget* t : {tableA, tableB}) {
            QHeaderView* header = t->horizontalHeader();
            for (int c = 0; c <= COL_ANOTHER; ++c) {
                // a position outside the header changes nothing
                const int to = p.value(c).toInt();
                // moveSection counts in visual places, while c is a column number. The current
                // place is looked up on each pass because every move shifts the sections in
                // between.
                if (to >= 0 && to <= COL_ANOTHER)
                    header->moveSection(header->visualIndex(c), to);
            }
            for (int i = 0; i < wl.size() && i <= COL_ANOTHER; ++i)
                t->setColumnWidth(i, wl.at(i).toInt());
        }
    }
    // Comes after the widths, so its own sizing wins: with details on, the name column fits its
    // contents, and with details off, the visible columns share the table's width.
    slotPopupFileInfoDetail();
}

void DlgFileViewCore::saveSettings()
{
    // one consistent pair, so that repeated hides and shows do not drift
    IniMng::instance()->setInt(IniKey::DLG_FILE_VIEW_X, pos().x());
    IniMng::instance()->setInt(IniKey::DLG_FILE_VIEW_Y, pos().y());
    // width() and height() leave out the window frame, as resize() does, while pos() includes it,
    // as move() does. The values therefore fit the calls in loadSettings.
    IniMng::instance()->setInt(IniKey::DLG_FILE_VIEW_WIDTH, width());
    IniMng::instance()->setInt(IniKey::DLG_FILE_VIEW_HEIGHT, height());
    bFileInfoDetail = actFileInfoDetail->isChecked();
    IniMng::instance()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, bFileInfoDetail);
    QStringList positions, widths;
    // Only table A's layout is stored; loadSettings applies it to both tables.
    QHeaderView* header = tableA->horizontalHeader();
    for (int c = 0; c <= COL_ANOTHER; ++c) {
        positions.append(QString::number(header->visualIndex(c)));
        widths.append(QString::number(header->isSectionHidden(c) ? 0 : header->sectionSize(c)));
    }
    IniMng::instance()->setString(IniKey::DLG_FILE_VIEW_TABLE_STATE, positions.join(QLatin1Char(',')) +
                                                                         QStringLiteral("//") +
                                                                         widths.join(QLatin1Char(',')));
    IniMng::instance()->setInt(IniKey::IMG_VIEW_MODE_ENUM, iImgViewMode);
}

// ---- showing, hiding, closing ----

void DlgFileViewCore::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The settings are read again at each show, so a layout saved under the same keys while this
    // dialog was hidden takes effect.
    loadSettings();
}

void DlgFileViewCore::hideEvent(QHideEvent* event)
{
    saveSettings();
    QDialog::hideEvent(event);
}

void DlgFileViewCore::closeEvent(QCloseEvent* event)
{
    // setChecked alone hides nothing, as the slot hangs on triggered, so the slot is called to put
    // the viewer away with the dialog.
    actDlgImageViewer->setChecked(false);
    slotPopupDlgImageViewer();
    saveSettings();
    QDialog::closeEvent(event);
}

void DlgFileViewCore::contextMenuEvent(QContextMenuEvent* event)
{
    // A right press on this button is a command of its own, the delete request for side B, so no
    // menu may open over it.
    if (childAt(event->pos()) == deleteABButtonExt) {
        event->ignore();
        return;
    }
    event->accept();
    // The viewer can be shown or hidden without this menu, so the tick is brought up to date just
    // before the menu opens.
    actDlgImageViewer->setChecked(existsDlgImageViewer() && getDlgImageViewer()->isVisible());
    popupMenu->exec(event->globalPos());
}

void DlgFileViewCore::fitWidgetSizes()
{
    const QList<QPushButton*> buttons = {ui.addDirAEButton, ui.setDirAButton,  ui.addDirASButton, ui.addDirBEButton,
                                         ui.setDirBButton,  ui.addDirBSButton, deleteABButtonExt, ui.moveDirRight,
                                         ui.moveDirLeft,    ui.rnDirBEButton,  ui.rnDirBSButton,  ui.rnDirAEButton,
                                         ui.rnDirASButton,  ui.swapNameButton, ui.moveFileRight,  ui.moveFileLeft};
    for (QPushButton* b : buttons) {
        // the caption's width against the form's maximum width; the height is left to the form
        const int tw = b->fontMetrics().horizontalAdvance(b->text());
        const int mw = b->maximumWidth();
        // A maximum within about 1.2 to 2 times the caption's width is kept, anything else is
        // replaced. For a caption of 40 pixels the band is 52 to 84: a maximum of 60 stays, while
        // 30 or 100 becomes 64. The new value lies inside the band, so a repeated call leaves it
        // alone.
        if (mw < 1.2 * tw + 4 || mw > 2 * tw + 4)
            b->setMaximumWidth(int(1.5 * tw + 4));
    }
    for (QTextEdit* e : {ui.teditDpathOrgA, ui.teditDnamePA, ui.teditDnameA, ui.teditDname2A, ui.teditDpathOrgB,
                         ui.teditDnamePB, ui.teditDnameB, ui.teditDname2B}) {
        // one line of the font: the field is no taller than the line and its frame need, and
        // the document keeps no margin that would push the line out of it
        e->document()->setDocumentMargin(0);
        e->setMaximumHeight(e->fontMetrics().height() + 3);
    }
    // every button stands as high as a field and its own frame: a style's taller buttons would
    // otherwise take the rows of the file tables
    const QList<QPushButton*> all = findChildren<QPushButton*>();
    for (QPushButton* b : all) {
        // findChildren also descends into child windows; the test leaves the buttons of other
        // dialogs owned by this one untouched.
        if (b->window() == this)
            b->setMaximumHeight(b->fontMetrics().height() + 5);
    }
}

// ---- scroll coupling ----

void DlgFileViewCore::coupleScrollBars(bool couple)
{
    // Each bar is tied to the slot that sets both bars of its direction. The unique connection
    // makes a second coupling harmless, and the disconnect names the exact slot, so the thumbnail
    // connection of the vertical bars survives.
    const std::initializer_list<std::pair<QScrollBar*, void (DlgFileViewCore::*)(int)>> bars = {
        {tableA->horizontalScrollBar(), &DlgFileViewCore::slot_slider_H},
        {tableB->horizontalScrollBar(), &DlgFileViewCore::slot_slider_H},
        {tableA->verticalScrollBar(), &DlgFileViewCore::slot_slider_V},
        {tableB->verticalScrollBar(), &DlgFileViewCore::slot_slider_V}};
    for (const auto& bar : bars) {
        if (couple)
            connect(bar.first, &QScrollBar::valueChanged, this, bar.second, Qt::UniqueConnection);
        else
            disconnect(bar.first, &QScrollBar::valueChanged, this, bar.second);
    }
}

void DlgFileViewCore::slot_slider_H(int value)
{
    // Setting one bar makes it signal back into this slot. That ends by itself, because setValue
    // emits nothing when the value does not change: if A moves to 10, B is set to 10 and signals,
    // and the nested call finds both at 10.
    tableA->horizontalScrollBar()->setValue(value);
    tableB->horizontalScrollBar()->setValue(value);
}

void DlgFileViewCore::slot_slider_V(int value)
{
    // Ends its mutual calls the same way as slot_slider_H. A bar limits the value to its own
    // range, so a shorter table stops at its last position.
    tableA->verticalScrollBar()->setValue(value);
    tableB->verticalScrollBar()->setValue(value);
}

// ---- delete-node requests ----

void DlgFileViewCore::requestNodeDelete(int s)
{
    // Disabled before processEvents, so that a waiting click cannot start a second request. The
    // repaint and the event round let the greyed dialog appear before the receiver starts work.
    // Nothing here enables the dialog again; init does.
    setEnabled(false);
    repaint();
    QCoreApplication::processEvents();
    actDlgImageViewer->setChecked(false);
    slotPopupDlgImageViewer();
    // With no node stored for the side, the signal carries a null pointer, which the receiver has
    // to expect.
    emit sig_returnDeleteNode(nodeList.value(s, nullptr));
}

void DlgFileViewCore::slot_deleteABButton_clickL()
{
    requestNodeDelete(0);
}

void DlgFileViewCore::slot_deleteABButton_clickR()
{
    requestNodeDelete(1);
}

void DlgFileViewCore::on_deleteDirAButton_clicked(bool)
{
    // No connect call names this slot: Qt links it to the button by the on_, object name, signal
    // name pattern when the form is set up. Renaming the slot or the button breaks the link
    // without a compile error.
    requestNodeDelete(0);
}

void DlgFileViewCore::on_deleteDirBButton_clicked(bool)
{
    requestNodeDelete(1);
}

// ---- the view options ----

void DlgFileViewCore::slotPopupFileInfoDetail()
{
    // Reads the tick, so callers have to set the action first. The column header stays as long as
    // either the details or the thumbnails are on; slotPopupViewThumb keeps the same rule from its
    // side.
    bFileInfoDetail = actFileInfoDetail->isChecked();
    for (DFVTableWidget* t : {tableA, tableB}) {
        QHeaderView* header = t->horizontalHeader();
        if (bFileInfoDetail) {
            header->show();
            header->setSectionResizeMode(QHeaderView::Interactive);
            for (int c : {COL_SIZE, COL_DATE, COL_SIMV, COL_ANOTHER})
                t->showColumn(c);
            t->resizeColumnToContents(COL_NAME);
        } else {
            if (!bViewThumb)
                header->hide();
            for (int c : {COL_SIZE, COL_DATE, COL_SIMV, COL_ANOTHER})
                t->hideColumn(c);
            // the visible sections share the width once
            header->setSectionResizeMode(QHeaderView::Stretch);
            // Going back to Interactive keeps the widths just given out and lets the user drag the
            // sections again.
            header->setSectionResizeMode(QHeaderView::Interactive);
        }
    }
    IniMng::instance()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, bFileInfoDetail);
}

void DlgFileViewCore::slotPopupViewThumb(bool bval)
{
    // Set before slotReThumb, whose last request for images returns at once when this is false.
    bViewThumb = bval;
    for (DFVTableWidget* t : {tableA, tableB}) {
        QHeaderView* header = t->horizontalHeader();
        if (bval) {
            header->show();
            t->showColumn(COL_THUMB);
        } else {
            if (!bFileInfoDetail)
                header->hide();
            t->hideColumn(COL_THUMB);
            header->setSectionResizeMode(QHeaderView::Stretch);
            header->setSectionResizeMode(QHeaderView::Interactive);
        }
    }
    // Needed when switching off too: the cells are emptied, and rows made tall by pictures shrink
    // back to the height of the text.
    slotReThumb();
}

void DlgFileViewCore::slotReThumb()
{
    for (DFVTableWidget* t : {tableA, tableB}) {
        // A new item has no icon, and requestThumbnails asks only for cells without one, so this
        // is what forces a reload. setItem deletes the item it replaces.
        for (int r = 0; r < t->rowCount(); ++r)
            t->setItem(r, COL_THUMB, new QTableWidgetItem());
        t->resizeRowsToContents();
    }
    // Runs after the rows are resized, because the request works on the rows visible at their
    // present height. The 0 is ignored by the slot.
    slotTableVScrollValueChanged(0);
    tableA->resizeColumnToContents(COL_THUMB);
    tableB->resizeColumnToContents(COL_THUMB);
}

void DlgFileViewCore::slotViewThumbSize(QAction* qAction)
{
    // Starts from the present width, which is what remains when the custom size question is
    // cancelled.
    int edge = thumbSize.width();
    if (qAction == actThumbSize1) {
        edge = IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE1);
    } else if (qAction == actThumbSize2) {
        edge = IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE2);
    } else if (qAction == actThumbSize3) {
        edge = IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE3);
    } else if (qAction == actThumbSizeCustom) {
        bool ok = false;
        const int v = askInt(trd("Thumbnail Size"), trd("val="), thumbSize.width(), 0, 2147483647, &ok);
        if (ok) {
            edge = v;
        } else {
            // cancelled: the entry ticked before stays ticked (none when none was)
            actThumbSizeCustom->setChecked(false);
            if (thumbSizeTicked)
                thumbSizeTicked->setChecked(true);
        }
    }
    // Remembered after the choice is settled, since the group has already moved its tick by the
    // time the question for a custom size is open, and a later cancel needs the earlier entry.
    thumbSizeTicked = agThumbSize->checkedAction();
    const QSize old = thumbSize;
    thumbSize = QSize(edge, edge);
    tableA->setIconSize(thumbSize);
    tableB->setIconSize(thumbSize);
    if (trFrmImage)
        trFrmImage->setThumbSize(thumbSize);
    // Icons scale down but not up. From 64 to 128 the loaded pictures are too small and are
    // fetched anew; from 128 to 64 they are kept, and only visible rows without an icon are asked
    // for.
    if (thumbSize.width() > old.width() || thumbSize.height() > old.height())
        slotReThumb();
    else
        slotTableVScrollValueChanged(0);
}

void DlgFileViewCore::slotDCView(QAction* qAction)
{
    const int old = iImgViewMode;
    if (qAction == actDCViewSameIndex)
        iImgViewMode = 1;
    else if (qAction == actDCViewPairIndex)
        iImgViewMode = 2;
    else if (qAction == actDCViewFree)
        iImgViewMode = 3;
    // The coupling changes only when mode 1 is entered or left: 1 to 3 frees the bars, 3 to 1 ties
    // them again, and 2 to 3 touches nothing.
    if (iImgViewMode == 1 && old != 1)
        coupleScrollBars(true);
    else if (iImgViewMode != 1 && old == 1)
        coupleScrollBars(false);
    IniMng::instance()->setInt(IniKey::IMG_VIEW_MODE_ENUM, iImgViewMode);
}

// ---- thumbnails ----

ThreadFrmImage* DlgFileViewCore::threadFrmImage()
{
    // The thread is created on the first request and again after it has been released. It has no
    // parent, so this class must delete it. It takes the size valid at that moment, and later
    // changes have to be passed on with setThumbSize.
    if (!trFrmImage) {
        trFrmImage = new ThreadFrmImage(thumbSize);
        connect(trFrmImage, &QThread::finished, this, &DlgFileViewCore::slotTrFrmImageEnd);
        connect(trFrmImage, &ThreadFrmImage::sig_image, this, &DlgFileViewCore::slotTrFrmImageSetImage);
        trFrmImage->start(QThread::InheritPriority);
    }
    return trFrmImage;
}

void DlgFileViewCore::releaseThreadFrmImage()
{
    if (!trFrmImage)
        return;
    // Disconnected before the stop, so that the end of the thread does not lead back here through
    // slotTrFrmImageEnd. The loop then waits for the thread to end, as a running QThread must not
    // be deleted.
    disconnect(trFrmImage, &QThread::finished, this, &DlgFileViewCore::slotTrFrmImageEnd);
    disconnect(trFrmImage, &ThreadFrmImage::sig_image, this, &DlgFileViewCore::slotTrFrmImageSetImage);
    trFrmImage->slotStop();
    while (trFrmImage->isRunning())
        QThread::msleep(100);
    delete trFrmImage;
    // The null lets threadFrmImage start a fresh loader at the next request.
    trFrmImage = nullptr;
}

void DlgFileViewCore::slotTrFrmImageEnd()
{
    // The same mutex guards the delivery of an image in slotTrFrmImageSetImage, so the loader is
    // not released in the middle of one.
    QMutexLocker lock(&mutex);
    releaseThreadFrmImage();
}

void DlgFileViewCore::requestThumbnails(int s)
{
    Side d = side(s);
    QTableWidget* t = d.table;
    const int n = t->rowCount();
    if (n <= 0)
        return;
    // rowAt answers -1 where no row lies. At the top that is taken as row 0, and at the bottom as
    // the last row: 3 rows in a tall table give first 0 and last 2.
    int first = t->rowAt(0);
    if (first < 0)
        first = 0;
    int last = t->rowAt(t->height());
    if (last < 0)
        last = n - 1;
    // Bounded by the rows and by the names separately, because a row without a name has no file to
    // load.
    for (int r = first; r <= last && r < n && r < d.names.size(); ++r) {
        if (d.zip) {
            QTableWidgetItem* cell = t->item(r, COL_THUMB);
            if (!cell) {
                cell = new QTableWidgetItem();
                t->setItem(r, COL_THUMB, cell);
            }
            // A row whose image is still on its way has no icon yet, so it is handed to the loader
            // again at the next scroll.
            if (cell->icon().isNull())
                threadFrmImage()->addZipImage(d.dpath, d.names.at(r));
        } else {
            const QString path = d.dpath + QLatin1Char('/') + d.names.at(r);
            // A file that has gone since the table was filled is passed over. For a zip side the
            // name is an entry inside the archive, so there is no path on disk to test.
            if (!QFileInfo::exists(path))
                continue;
            QTableWidgetItem* cell = t->item(r, COL_THUMB);
            if (!cell) {
                cell = new QTableWidgetItem();
                t->setItem(r, COL_THUMB, cell);
            }
            if (cell->icon().isNull())
                threadFrmImage()->addImage(path);
        }
    }
}

void DlgFileViewCore::slotTableVScrollValueChanged(int)
{
    // The scroll value is not used; the visible rows are read from the tables. Both sides are
    // served whichever bar moved.
    if (!bViewThumb)
        return;
    requestThumbnails(0);
    requestThumbnails(1);
}

void DlgFileViewCore::slotTrFrmImageSetImage(QString fpath, QImage image)
{
    QMutexLocker lock(&mutex);
    // the side whose folder holds the path; when one folder lies inside the other the deeper
    // one is meant
    const bool underA = !strDpathA.isEmpty() && fpath.startsWith(strDpathA + QLatin1Char('/'));
    // The added slash keeps a folder /pics from claiming /pics2/a.jpg.
    const bool underB = !strDpathB.isEmpty() && fpath.startsWith(strDpathB + QLatin1Char('/'));
    QTableWidget* t = nullptr;
    QString name;
    // With A at /pics and B at /pics/new, the path /pics/new/a.jpg lies under both; A's path is
    // shorter, so the image goes to B as a.jpg. When both sides name the same folder, A takes it.
    if (underA && (!underB || strDpathA.size() >= strDpathB.size())) {
        t = tableA;
        name = fpath.mid(strDpathA.size() + 1);
    } else if (underB) {
        t = tableB;
        name = fpath.mid(strDpathB.size() + 1);
    }
    // An image requested for an earlier pair can arrive after the paths have changed. It belongs
    // to neither side then and is dropped.
    if (!t)
        return;
    // A QPixmap may be made only in the GUI thread, so the loader's QImage is converted here.
    const QIcon icon(QPixmap::fromImage(image));
    for (QTableWidgetItem* item : t->findItems(name, Qt::MatchExactly)) {
        // findItems searches every column, and the "Another" column can hold the same file name;
        // only a hit in the name column marks the file's own row.
        if (item->column() != COL_NAME)
            continue;
        const int r = item->row();
        QTableWidgetItem* cell = t->item(r, COL_THUMB);
        if (!cell) {
            cell = new QTableWidgetItem();
            t->setItem(r, COL_THUMB, cell);
        }
        if (cell->icon().isNull())
            cell->setIcon(icon);
        // also when the icon was there: the row may have been refilled at another height
        t->resizeRowToContents(r);
    }
}

// ---- the image viewer ----

void DlgFileViewCore::ensureZipEntries(int s)
{
    Side d = side(s);
    // Read once and kept until the list is cleared. An archive without image entries leaves it
    // empty and is read again at each call.
    if (!d.entries.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<ZipEntryInfo> entries;
    AuxZip::getEntryList(d.dpath, entries, true, true);
    // entry i belongs to row i: only the image entries, as the fill takes them
    for (const ZipEntryInfo& e : qAsConst(entries)) {
        // Of a/1.jpg, readme.txt and a/2.png the list keeps two, so a/2.png has index 1, the same
        // as its row. Keeping the text file would shift every later entry against the table.
        if (AuxFile::isImageFile(e.name))
            d.entries.append(e);
    }
    QApplication::restoreOverrideCursor();
}

void DlgFileViewCore::slotPopupDlgImageViewer()
{
    // The tick is the input: callers set it and then call this slot, which either hides the viewer
    // or shows it with the current pair.
    if (!actDlgImageViewer->isChecked()) {
        if (existsDlgImageViewer())
            getDlgImageViewer()->hide();
        return;
    }
    DlgImageViewer* viewer = getDlgImageViewer();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    QString paths[2];
    ZipEntryInfo entries[2];
    for (int s = 0; s < 2; ++s) {
        Side d = side(s);
        if (d.zip) {
            ensureZipEntries(s);
            // value() gives an empty name and a default entry for an index out of range, such as
            // the -1 that viewActIndex can store for an empty side.
            paths[s] = d.names.value(d.curIndex);
            entries[s] = d.entries.value(d.curIndex);
        } else if (AuxFile::isDir(d.dpath)) {
            // The name comes from the cell of the current row, else from the first row. An empty
            // table leads to an empty path.
            QTableWidgetItem* cell = d.table->item(d.curIndex, COL_NAME);
            if (!cell)
                cell = d.table->item(0, COL_NAME);
            paths[s] = cell ? d.dpath + QLatin1Char('/') + cell->text() : QString();
        } else {
            // Neither a zip side nor a folder: the side's path itself goes to the viewer.
            paths[s] = d.dpath;
        }
    }
    viewerPathList = QStringList{paths[0], paths[1]};
    viewer->setImages(paths[0], paths[1], entries[0], entries[1]);
    // Taken after setImages, so that it stands for the load just made. slotIVDeleteFile compares
    // it to tell whether the viewer still shows this pair.
    viewerLoadSerial = viewer->loadSerial();
}

void DlgFileViewCore::hideDlgImageViewer()
{
    actDlgImageViewer->setChecked(false);
    slotPopupDlgImageViewer();
}

void DlgFileViewCore::slotIVDeleteFile(int index)
{
    // The viewer's signal reaches each file view, so a dialog that has sent no pair, or whose pair
    // is used up, returns here.
    if (viewerPathList.size() != 2 || (index != 0 && index != 1) || !existsDlgImageViewer())
        return;
    Side d = side(index);
    const QString path = viewerPathList.at(index);
    // only a file of this dialog's folder that the viewer still shows; a zip entry is no file
    // the frame could delete, and a path outside the folder names no file of the pair
    if (d.zip || d.dpath.isEmpty() || !path.startsWith(d.dpath + QLatin1Char('/')) ||
        getDlgImageViewer()->loadSerial() != viewerLoadSerial || getDlgImageViewer()->shownFilePath(index) != path)
        return;
    // The name is relative to the folder: /pics/sub/a.jpg under /pics gives sub/a.jpg.
    const QString fname = path.mid(d.dpath.size() + 1);
    if (fname.isEmpty())
        return;
    // Cleared before the signal goes out, so that a second answer for the same pair is ignored
    // until the viewer has been filled again.
    viewerPathList.clear();
    emit sig_deleteFile(nodeList.value(index, nullptr), fname);
}

void DlgFileViewCore::viewActIndex(int s, int irow)
{
    Side me = side(s);
    Side other = side(1 - s);
    int rowMe = irow;
    int rowOther = irow;
    if (iImgViewMode == 1) {
        const int n = other.table->rowCount();
        // Same index, held to the other side's last row: row 7 against 5 rows gives 4. An empty
        // table gives -1, which the selection step below has to skip.
        if (irow >= n)
            rowOther = n - 1;
    } else if (iImgViewMode == 2) {
        rowOther = partnerRow(s, irow);
    } else {
        // Free mode leaves the other side on the row it already had.
        rowOther = other.curIndex;
    }
    // These writes go through side() into the dialog's members, where the loops below and
    // slotPopupDlgImageViewer read them.
    me.curIndex = rowMe;
    other.curIndex = rowOther;
    for (int k = 0; k < 2; ++k) {
        QTableWidget* t = side(k).table;
        const int r = side(k).curIndex;
        // NoUpdate moves the current cell without changing the selection, which is rebuilt as
        // whole rows further down.
        t->setCurrentCell(r, COL_NAME, QItemSelectionModel::NoUpdate);
        if (QTableWidgetItem* cell = t->item(r, COL_NAME))
            t->scrollToItem(cell);
    }
    tableA->clearSelection();
    tableB->clearSelection();
    for (int k = 0; k < 2; ++k) {
        QTableWidget* t = side(k).table;
        const int r = side(k).curIndex;
        // Guards against -1 and against an index kept from a longer table. The whole row is
        // selected by hand because the tables select single cells.
        if (r >= 0 && r < t->rowCount())
            t->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, COL_ANOTHER), true);
    }
    actDlgImageViewer->setChecked(true);
    slotPopupDlgImageViewer();
}

int DlgFileViewCore::partnerRow(int s, int irow)
{
    Side me = side(s);
    Side other = side(1 - s);
    QTableWidgetItem* another = me.table->item(irow, COL_ANOTHER);
    // The "Another" cell holds the partner's file name, and its place in the other side's names is
    // the row: b.jpg in a.jpg, b.jpg gives 1. For equal names the first counts. A missing cell or
    // an unknown name goes to pairIndexFallback.
    const int k = another ? other.names.indexOf(another->text()) : -1;
    return k >= 0 ? k : pairIndexFallback(irow, other.names.size());
}

void DlgFileViewCore::slotViewActIndexA(int irow, int)
{
    viewActIndex(0, irow);
}

void DlgFileViewCore::slotViewActIndexB(int irow, int)
{
    viewActIndex(1, irow);
}
