/*
 * Shows the images of a folder as a list beside a picture pane. setDir and sortList replace
 * fpathList, rebuildList turns it into rows, and redraw decodes the file at iPage, rotates it,
 * fits it and puts it in the label. One number links them: a list row, an index into fpathList and
 * thumbDone, and iPage stand for the same file. Background loaders decode thumbnails for the rows
 * in or near view, and a generation number ties their queued signals to the current loader. Code
 * that has already applied a change blocks the widget's signals so that its slot does not apply it
 * again.
 */
#include "gui/dialogs/DlgImageList.h"

#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "engine/ThreadImgListImage.h"
#include "gui/dialogs/ScrollAreaDIL.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHideEvent>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QMultiMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QTransform>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

DlgImageList* dlgImageList = nullptr;

// The setting stores the index, not the size, so reordering or inserting entries changes what
// stored values mean.
const int kIconSizes[] = {32, 64, 128};
const int kIconSizeCount = 3;
const int kRotations[] = {0, 90, 180, 270};
const int kRotationCount = 4;
const int kMouseActCount = 6;
// Codes 1 to 14 are fixed factors that slotZoomIn and slotZoomOut step through; 15 to 17 fit the
// picture to the pane and are not steps.
const int kZoomStepCount = 14;
// Factors of the zoom codes, indexed by the code; 0 for the codes that are not factors.
const float kZoomFactors[DlgImageList::kZoomCount + 1] = {0.0f, 0.1f, 0.25f, 0.5f,  0.75f, 1.0f,  1.25f, 1.5f, 2.0f,
                                                          4.0f, 8.0f, 16.0f, 24.0f, 32.0f, 64.0f, 0.0f,  0.0f, 0.0f};
// Indexed by code - 1, whereas kZoomFactors above is indexed by the code itself: "100%" is text 4
// and factor 5. The macro only marks the strings for translation; tr looks them up at run time.
const char* const kZoomTexts[DlgImageList::kZoomCount] = {
    QT_TRANSLATE_NOOP("DlgImageList", "10%"),      QT_TRANSLATE_NOOP("DlgImageList", "25%"),
    QT_TRANSLATE_NOOP("DlgImageList", "50%"),      QT_TRANSLATE_NOOP("DlgImageList", "75%"),
    QT_TRANSLATE_NOOP("DlgImageList", "100%"),     QT_TRANSLATE_NOOP("DlgImageList", "125%"),
    QT_TRANSLATE_NOOP("DlgImageList", "150%"),     QT_TRANSLATE_NOOP("DlgImageList", "200%"),
    QT_TRANSLATE_NOOP("DlgImageList", "400%"),     QT_TRANSLATE_NOOP("DlgImageList", "800%"),
    QT_TRANSLATE_NOOP("DlgImageList", "1600%"),    QT_TRANSLATE_NOOP("DlgImageList", "2400%"),
    QT_TRANSLATE_NOOP("DlgImageList", "3200%"),    QT_TRANSLATE_NOOP("DlgImageList", "6400%"),
    QT_TRANSLATE_NOOP("DlgImageList", "withinW"),  QT_TRANSLATE_NOOP("DlgImageList", "withinH"),
    QT_TRANSLATE_NOOP("DlgImageList", "withinWxH")};
// Entries 3 to 5 repeat 0 to 2 with "-R". setClickAct and setWheelAct depend on that order when
// they split an index into idx % 3 and idx > 2.
const char* const kMouseActTexts[kMouseActCount] = {
    QT_TRANSLATE_NOOP("DlgImageList", "Move"),   QT_TRANSLATE_NOOP("DlgImageList", "Zoom"),
    QT_TRANSLATE_NOOP("DlgImageList", "Page"),   QT_TRANSLATE_NOOP("DlgImageList", "Move-R"),
    QT_TRANSLATE_NOOP("DlgImageList", "Zoom-R"), QT_TRANSLATE_NOOP("DlgImageList", "Page-R")};
// The position is the list mode kept in iListViewMode: 0 text, 1 icon, 2 both.
const char* const kListTypeTexts[3] = {QT_TRANSLATE_NOOP("DlgImageList", "text only"),
                                       QT_TRANSLATE_NOOP("DlgImageList", "icon only"),
                                       QT_TRANSLATE_NOOP("DlgImageList", "icon & text")};
// At most this many thumbnails are asked for in one pass over the rows in view.
const int kMaxThumbnailsPerPass = 512;

// Accepts 0 to count - 1: with a count of 3, the value 2 is kept, while 3 and -1 give the
// fallback. The fallback itself is not checked.
int inRange(int value, int count, int fallback)
{
    return (value >= 0 && value < count) ? value : fallback;
}

// The position of an action in its group.
int positionIn(QActionGroup* group, QAction* action)
{
    // Gives -1 for an action outside the group; the menu slots treat that as nothing to do.
    return group ? int(group->actions().indexOf(action)) : -1;
}

} // namespace

// Creates the shared dialog on the first call, without a parent, and returns the same pointer from
// then on. Callers must not delete it, because the plain pointer would not notice and the next
// call would hand out a dead object.
DlgImageList* getDlgImageList()
{
    if (!dlgImageList)
        dlgImageList = new DlgImageList;
    return dlgImageList;
}

QString DlgImageList::zoomText(int code)
{
    // Codes start at 1, so code 1 gives "10%"; a code outside the table gives a null string.
    if (code < 1 || code > kZoomCount)
        return QString();
    return tr(kZoomTexts[code - 1]);
}

// ---- construction ----

DlgImageList::DlgImageList(QWidget* parent) : QDialog(parent)
{
    // setupUi also connects the on_<object>_<signal> slots by name, so the slots below run from
    // here on, even while the boxes are being filled.
    ui.setupUi(this);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DlgImageListBase"));
    // The form's own sizes are kept because rebuildList overwrites them in the icon modes and
    // needs them again for text mode.
    listIconSize = ui.list->iconSize();
    listGridSize = ui.list->gridSize();
    // many thousand rows are laid out at once only when they need not be measured one by one
    ui.list->setUniformItemSizes(true);
    ui.list->setSelectionMode(QAbstractItemView::SingleSelection);

    for (const char* text : kListTypeTexts)
        ui.cmbList->addItem(tr(text));
    for (int size : kIconSizes)
        ui.cmbIconSize->addItem(QString::number(size));
    // Box index and zoom code differ by one throughout: index 0 is code 1. Filling this box
    // already calls redraw, before the picture pane is created, which is why redraw tests
    // scrollArea.
    for (int code = 1; code <= kZoomCount; ++code)
        ui.cmbZoom->addItem(zoomText(code));
    for (int rot : kRotations)
        ui.cmbRot->addItem(QString::number(rot));
    // each box's slot runs once for its first item (so the list starts in mode 0)

    // the form's scroll area gives way to the picture pane
    QWidget* contents = ui.scrollArea->takeWidget();
    scrollArea = new ScrollAreaDIL(this);
    scrollArea->setObjectName(QStringLiteral("ScrollAreaDIL"));
    scrollArea->setWidgetResizable(true);
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scrollArea->setWidget(contents);
    ui.hLayoutSplit->removeWidget(ui.scrollArea);
    // takeWidget above has released the contents; otherwise this delete would destroy them along
    // with the old area. The pointer is cleared so that nothing reaches the deleted widget through
    // ui.
    delete ui.scrollArea;
    ui.scrollArea = nullptr;
    connect(scrollArea, &ScrollAreaDIL::sig_zoomIn, this, &DlgImageList::slotZoomIn);
    connect(scrollArea, &ScrollAreaDIL::sig_zoomOut, this, &DlgImageList::slotZoomOut);
    connect(scrollArea, &ScrollAreaDIL::sig_nextPage, this, &DlgImageList::slotNextPage);
    connect(scrollArea, &ScrollAreaDIL::sig_prevPage, this, &DlgImageList::slotPrevPage);

    for (const char* text : kMouseActTexts) {
        ui.cmbClick->addItem(tr(text));
        ui.cmbWheel->addItem(tr(text));
    }
    ui.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(ui.list);
    splitter->addWidget(scrollArea);
    ui.hLayoutSplit->addWidget(splitter);
    splitter->setSizes({50, 100});

    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Must come before loadSettings, which sets and reads the button frame action created here.
    buildContextMenu();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &DlgImageList::showContextMenu);
    setAcceptDrops(true);

    // rows that come into view get their thumbnails; scrolling asks once it pauses
    thumbTimer = new QTimer(this);
    // Single shot with a short delay: each new start begins the 30 ms again, so a burst of
    // requests ends in one pass.
    thumbTimer->setSingleShot(true);
    thumbTimer->setInterval(30);
    connect(thumbTimer, &QTimer::timeout, this, &DlgImageList::loadThumbnailsInView);
    connect(ui.list->verticalScrollBar(), &QScrollBar::valueChanged, this, &DlgImageList::scheduleThumbnails);
    // A resized viewport shows other rows without necessarily moving the scroll bar, so
    // eventFilter watches for it.
    ui.list->viewport()->installEventFilter(this);
    // no loader outlives the event loop
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &DlgImageList::stopLoader);

    loadGeometry();
    // Comes last because it uses the frame action, the picture pane and the splitter, all created
    // above.
    loadSettings();
}

// Waits for the loader threads before the members go away, since Qt does not allow a QThread
// object to be destroyed while its thread is running.
DlgImageList::~DlgImageList()
{
    stopLoader();
}

// Builds the menu groups in the same order as the tables and combo boxes, so that an action's
// position in its group is also the box index. The groups are connected through triggered, which
// setChecked does not emit; showContextMenu can therefore tick entries without running the slots.
void DlgImageList::buildContextMenu()
{
    menuDlg = new QMenu(this);
    auto makeGroup = [this](QMenu* menu, const QStringList& texts, const QStringList& tips, bool checkable,
                            bool exclusive) {
        auto* group = new QActionGroup(this);
        group->setExclusive(exclusive);
        for (int i = 0; i < texts.size(); ++i) {
            QAction* act = menu->addAction(texts.at(i));
            act->setCheckable(checkable);
            // tips may be shorter than texts or empty; the remaining actions simply get no status
            // tip.
            if (i < tips.size())
                act->setStatusTip(tips.at(i));
            group->addAction(act);
        }
        return group;
    };

    actViewButtonFrame = menuDlg->addAction(tr("View Button Frame"));
    actViewButtonFrame->setStatusTip(tr("ON/OFF Button Frame"));
    actViewButtonFrame->setCheckable(true);
    actViewButtonFrame->setChecked(true);
    connect(actViewButtonFrame, &QAction::triggered, this, &DlgImageList::slotViewButtonFrame);
    menuDlg->addSeparator();

    QMenu* menuList = menuDlg->addMenu(tr("ListType ..."));
    grpListType = makeGroup(menuList, {tr(kListTypeTexts[0]), tr(kListTypeTexts[1]), tr(kListTypeTexts[2])},
                            {tr("filename only"), tr("file image only"), tr("filename and file image")}, true, true);
    connect(grpListType, &QActionGroup::triggered, this, &DlgImageList::slotListTypeGroup);
    QStringList sizes;
    for (int size : kIconSizes)
        sizes << QString::number(size);
    grpIconSize = makeGroup(menuDlg->addMenu(tr("IconSize ...")), sizes, {}, true, true);
    connect(grpIconSize, &QActionGroup::triggered, this, &DlgImageList::slotIconSizeGroup);
    menuDlg->addSeparator();

    QMenu* menuFile = menuDlg->addMenu(tr("File ..."));
    // Built by hand because a separator goes in before the fifth entry. The separator belongs to
    // the menu but not to the group, so the two sort actions keep positions 4 and 5, which
    // slotFileGroup relies on.
    grpFile = new QActionGroup(this);
    grpFile->setExclusive(false);
    const QStringList fileTexts = {tr("Start"), tr("Prev"), tr("Next"), tr("End"), tr("Sort Ascii"), tr("Sort Number")};
    const QStringList fileTips = {tr("Start Page"),
                                  tr("Prave Page"),
                                  tr("Next Page"),
                                  tr("End Page"),
                                  tr("Sort FileName with ASCII"),
                                  tr("Sort FileName with NUMBER")};
    for (int i = 0; i < fileTexts.size(); ++i) {
        if (i == 4)
            menuFile->addSeparator();
        QAction* act = menuFile->addAction(fileTexts.at(i));
        act->setStatusTip(fileTips.at(i));
        grpFile->addAction(act);
    }
    connect(grpFile, &QActionGroup::triggered, this, &DlgImageList::slotFileGroup);
    menuDlg->addSeparator();

    QStringList zooms;
    for (int code = 1; code <= kZoomCount; ++code)
        zooms << zoomText(code);
    grpZoom = makeGroup(menuDlg->addMenu(tr("Zoom ...")), zooms, {}, true, true);
    connect(grpZoom, &QActionGroup::triggered, this, &DlgImageList::slotZoomGroup);
    QStringList rots;
    for (int rot : kRotations)
        rots << QString::number(rot);
    grpRot = makeGroup(menuDlg->addMenu(tr("Rotate ...")), rots, {}, true, true);
    connect(grpRot, &QActionGroup::triggered, this, &DlgImageList::slotRotGroup);
    menuDlg->addSeparator();

    QStringList acts;
    for (const char* text : kMouseActTexts)
        acts << tr(text);
    grpClick = makeGroup(menuDlg->addMenu(tr("Mouse Click Act ...")), acts, {}, true, true);
    connect(grpClick, &QActionGroup::triggered, this, &DlgImageList::slotMouseClickActGroup);
    grpWheel = makeGroup(menuDlg->addMenu(tr("Mouse Wheel Act ...")), acts, {}, true, true);
    connect(grpWheel, &QActionGroup::triggered, this, &DlgImageList::slotMouseWheelActGroup);
    QAction* actSens = menuDlg->addAction(tr("Mouse Wheel Sensitive"));
    actSens->setStatusTip(tr("Set Mouse Wheel Sensitive"));
    connect(actSens, &QAction::triggered, this, &DlgImageList::slotMouseWheelSensitive);
}

// ---- settings ----

void DlgImageList::loadSettings()
{
    // Drops the listing as well as reading the settings: afterwards no folder is open, and iPage
    // -1 means that there is no page to draw.
    strDir.clear();
    fpathList.clear();
    rowOfPath.clear();
    thumbDone.clear();
    iPage = -1;

    actViewButtonFrame->setChecked(IniMng::getBool(IniKey::DLG_IL_VIEW_BUTTON_FRAME));
    ui.frmComBtn->setVisible(actViewButtonFrame->isChecked());

    // stored values outside the tables fall back to the defaults
    iListViewMode = inRange(IniMng::getInt(IniKey::DLG_IL_LIST_VIEW_MODE), 3, 0);
    iIconSizeIndex = inRange(IniMng::getInt(IniKey::DLG_IL_ICON_SIZE), kIconSizeCount, 0);
    {
        // The fields are already set, so the slots have nothing to add; unblocked, they would
        // rebuild the list once per box.
        const QSignalBlocker blockList(ui.cmbList);
        const QSignalBlocker blockSize(ui.cmbIconSize);
        ui.cmbList->setCurrentIndex(iListViewMode);
        ui.cmbIconSize->setCurrentIndex(iIconSizeIndex);
    }
    ui.cmbIconSize->setEnabled(iListViewMode != 0);

    int zoom = IniMng::getInt(IniKey::DLG_IL_ZOOM_TYPE);
    // Code 5 is 100%, the default for a stored value outside 1 to 17.
    if (zoom == 0 || zoom < 1 || zoom > kZoomCount)
        zoom = 5;
    iZoomType = zoom;
    {
        const QSignalBlocker block(ui.cmbZoom);
        ui.cmbZoom->setCurrentIndex(iZoomType - 1);
    }
    // The rotation is not stored, so it starts at 0 each time.
    iRotation = 0;
    {
        const QSignalBlocker block(ui.cmbRot);
        ui.cmbRot->setCurrentIndex(0);
    }

    // The fallbacks are "Page" for clicks (2) and "Move" for the wheel (0).
    setClickAct(inRange(IniMng::getInt(IniKey::DLG_IL_MOUSE_CLICK_MODE), kMouseActCount, 2));
    setWheelAct(inRange(IniMng::getInt(IniKey::DLG_IL_MOUSE_WHEEL_MODE), kMouseActCount, 0));
    fWheelSensitive = float(IniMng::getInt(IniKey::DLG_IL_MOUSE_WHEEL_SENSITIVE));
    scrollArea->setWheelSensitive(fWheelSensitive);
    bInitScrollAtRedraw = IniMng::getBool(IniKey::DLG_IL_INIT_SCROLL_AT_REDRAW);
    // QSplitter shares its width in proportion to these numbers, so they need not add up to the
    // current width.
    splitter->setSizes({IniMng::getInt(IniKey::DLG_IL_SPLIT_SIZE0), IniMng::getInt(IniKey::DLG_IL_SPLIT_SIZE1)});

    {
        // Blocked so that emptying the list does not reach on_list_itemSelectionChanged.
        const QSignalBlocker block(ui.list);
        ui.list->clear();
    }
    imgPage = QImage();
}

// Takes a checked index from 0 to 5 and splits it for the pane: 4 ("Zoom-R") becomes action 1 with
// the flag true. It sets the box itself with signals blocked, so the box slot, the menu slot and
// loadSettings can all call it without looping.
void DlgImageList::setClickAct(int idx)
{
    iMouseClickAct = idx;
    scrollArea->setClickAct(idx % 3, idx > 2);
    const QSignalBlocker block(ui.cmbClick);
    ui.cmbClick->setCurrentIndex(idx);
}

// The counterpart of setClickAct for the wheel, with the same split and the same demand on the
// index.
void DlgImageList::setWheelAct(int idx)
{
    iMouseWheelAct = idx;
    scrollArea->setWheelAct(idx % 3, idx > 2);
    const QSignalBlocker block(ui.cmbWheel);
    ui.cmbWheel->setCurrentIndex(idx);
}

void DlgImageList::loadGeometry()
{
    const int x = IniMng::getInt(IniKey::DLG_IMAGE_LIST_X), y = IniMng::getInt(IniKey::DLG_IMAGE_LIST_Y);
    // A stored -1 stands for no position; both coordinates must be present before the window is
    // moved.
    if (x != -1 && y != -1)
        move(x, y);
    const int w = IniMng::getInt(IniKey::DLG_IMAGE_LIST_W), h = IniMng::getInt(IniKey::DLG_IMAGE_LIST_H);
    if (w > 0 && h > 0)
        resize(w, h);
}

void DlgImageList::saveSettings()
{
    IniMng* ini = IniMng::instance();
    // pos() includes the window frame just as move() does, and width() and height() leave it out
    // just as resize() does, so saving and loading the geometry does not shift or grow the window.
    ini->setInt(IniKey::DLG_IMAGE_LIST_X, pos().x());
    ini->setInt(IniKey::DLG_IMAGE_LIST_Y, pos().y());
    ini->setInt(IniKey::DLG_IMAGE_LIST_W, width());
    ini->setInt(IniKey::DLG_IMAGE_LIST_H, height());
    ini->setBool(IniKey::DLG_IL_VIEW_BUTTON_FRAME, actViewButtonFrame->isChecked());
    ini->setInt(IniKey::DLG_IL_LIST_VIEW_MODE, iListViewMode);
    ini->setInt(IniKey::DLG_IL_ICON_SIZE, iIconSizeIndex);
    ini->setInt(IniKey::DLG_IL_ZOOM_TYPE, iZoomType);
    ini->setInt(IniKey::DLG_IL_MOUSE_CLICK_MODE, iMouseClickAct);
    ini->setInt(IniKey::DLG_IL_MOUSE_WHEEL_MODE, iMouseWheelAct);
    ini->setInt(IniKey::DLG_IL_MOUSE_WHEEL_SENSITIVE, int(fWheelSensitive));
    ini->setBool(IniKey::DLG_IL_INIT_SCROLL_AT_REDRAW, bInitScrollAtRedraw);
    const QList<int> sizes = splitter->sizes();
    ini->setInt(IniKey::DLG_IL_SPLIT_SIZE0, sizes.value(0));
    ini->setInt(IniKey::DLG_IL_SPLIT_SIZE1, sizes.value(1));
}

// Applies the geometry that hideEvent saved. loadThumbnailsInView does nothing while the dialog is
// hidden, so the pass it skipped is requested here.
void DlgImageList::showEvent(QShowEvent* event)
{
    loadGeometry();
    QDialog::showEvent(event);
    scheduleThumbnails();
}

// The settings are written each time the dialog is hidden, not when it is destroyed.
void DlgImageList::hideEvent(QHideEvent* event)
{
    saveSettings();
    QDialog::hideEvent(event);
}

// ---- listing ----

void DlgImageList::setDir(const QString& dpath, const QString& fpath)
{
    // The running loader works on paths of the old list, so it is retired before that list is
    // replaced.
    retireLoader();
    strDir = dpath;
    {
        const QSignalBlocker block(ui.list);
        ui.list->clear();
    }
    QStringList files;
    if (!AuxFile::getFileList(dpath, files, true, true))
        AuxLog::warning(QStringLiteral("image list: no such folder: %1").arg(dpath));
    // Filtered before the list is stored, so that each index in fpathList is a picture and can
    // serve as a page number.
    files.erase(std::remove_if(files.begin(), files.end(), [](const QString& p) { return !AuxFile::isImageFile(p); }),
                files.end());
    fpathList = files;
    rowOfPath.clear();
    thumbDone.clear();
    if (fpathList.isEmpty())
        return;
    // indexOf compares exactly and gives -1 for a path that is not in the list; max then turns
    // that into the first page.
    iPage = std::max(0, int(fpathList.indexOf(fpath)));
    rebuildList();
    redraw();
}

QString DlgImageList::rowText(const QString& fpath) const
{
    // The trailing slash keeps sibling folders apart: with strDir "/a", "/a/b/c.png" becomes
    // "b/c.png", while "/ab/c.png" does not match the prefix and gets a relative path from QDir.
    const QString prefix = strDir.endsWith(QLatin1Char('/')) ? strDir : strDir + QLatin1Char('/');
    if (fpath.startsWith(prefix))
        return fpath.mid(prefix.size());
    return QDir(strDir).relativeFilePath(fpath);
}

// Recreates all rows from fpathList in the current list mode, then makes iPage current again. The
// list's signals stay blocked throughout, so restoring the row does not decode the page; callers
// that changed the page call redraw themselves.
void DlgImageList::rebuildList()
{
    QListWidget* list = ui.list;
    const QSignalBlocker block(list);
    list->clear();
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    const int a = kIconSizes[inRange(iIconSizeIndex, kIconSizeCount, 0)];

    QStringList texts;
    texts.reserve(fpathList.size());
    rowOfPath.clear();
    rowOfPath.reserve(fpathList.size());
    for (int i = 0; i < fpathList.size(); ++i) {
        rowOfPath.insert(fpathList.at(i), i);
        // In icon-only mode the text is empty but the row is still added, because row numbers have
        // to match fpathList.
        texts << (iListViewMode == 1 ? QString() : rowText(fpathList.at(i)));
    }
    if (iListViewMode == 0) {
        list->setViewMode(QListView::ListMode);
        list->setIconSize(listIconSize);
        list->setGridSize(listGridSize);
        list->setSpacing(1);
    } else {
        list->setViewMode(QListView::IconMode);
        list->setMovement(QListView::Static);
        if (iListViewMode == 1) {
            // For 64-pixel icons this makes cells of 70 x 70. The mode with text, below, uses an
            // icon size of 64 x 84 and cells of 70 x 90.
            list->setIconSize(QSize(a, a));
            list->setGridSize(QSize(a + 6, a + 6));
        } else {
            list->setIconSize(QSize(a, a + 20));
            list->setGridSize(QSize(a + 6, a + 26));
        }
    }
    // Scrolled by pixels: by items, a wrapped icon grid maps the scroll bar's value to rows
    // that are not the ones shown, and the rows in view could not be told.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // one insertion for all rows
    list->addItems(texts);
    // The new rows have no icons yet, so whatever was loaded for the old ones counts for nothing.
    thumbDone.fill(false, fpathList.size());

    if (iListViewMode != 0 && !fpathList.isEmpty()) {
        // A loader still running may be decoding for the previous icon size. Retiring it also
        // empties pendingThumbs; otherwise loadThumbnailsInView could take the new rows as already
        // covered by it.
        retireLoader();
        loadThumbnailsInView();
    }
    if (iPage >= 0 && iPage < list->count())
        list->setCurrentRow(iPage);
}

// ---- thumbnails ----

void DlgImageList::scheduleThumbnails()
{
    // Restarting the running timer postpones the pass, so it happens 30 ms after the last scroll,
    // resize or show. Text mode shows no thumbnails and needs no pass.
    if (iListViewMode != 0)
        thumbTimer->start();
}

// Works out the inclusive range of rows in or near view. Returns false, leaving both outputs
// untouched, when there are no rows or the viewport has no height; otherwise both lie within 0 to
// n - 1.
bool DlgImageList::rowsInView(int* first, int* last) const
{
    const QListWidget* list = ui.list;
    const int n = list->count();
    const int height = list->viewport()->height();
    if (n == 0 || height <= 0)
        return false;
    // The grid's shape from the rows' rectangles relative to each other (the rows run left
    // to right, then top to bottom), and the part in view from the scroll bar, in pixels.
    auto topOf = [list](int row) { return list->visualRect(list->model()->index(row, 0)).top(); };
    const int top0 = topOf(0);
    // The first row whose top differs from that of row 0 begins the second line, so its index is
    // the number of columns.
    int columns = 1;
    while (columns < n && topOf(columns) == top0)
        ++columns;
    // When all rows fit on one line there is no second line to measure, and the grid height is
    // used instead.
    const int lineHeight = columns < n ? topOf(columns) - top0 : list->gridSize().height();
    // Without a usable line height the divisions below are impossible, so the pass takes the first
    // rows up to the limit.
    if (lineHeight <= 0) {
        *first = 0;
        *last = std::min(n, kMaxThumbnailsPerPass) - 1;
        return true;
    }
    const int offset = list->verticalScrollBar()->value();
    // one line more on each side makes up for the spacing above the first line
    const int firstLine = std::max(0, offset / lineHeight - 1);
    // With 4 columns, lines of 70 pixels, a viewport of 300 and the bar at 350, firstLine is 350 /
    // 70 - 1 = 4 and lastLine is 650 / 70 + 1 = 10, which gives rows 16 to 43 if the list is that
    // long.
    const int lastLine = (offset + height) / lineHeight + 1;
    *first = std::min(n - 1, firstLine * columns);
    *last = std::min({n - 1, (lastLine + 1) * columns - 1, *first + kMaxThumbnailsPerPass - 1});
    return true;
}

// Starts a loader for the rows in view that still lack a thumbnail. A running loader is kept if it
// still has all of them ahead of it; otherwise it is replaced, so that the rows now in view do not
// wait behind rows scrolled past.
void DlgImageList::loadThumbnailsInView()
{
    if (iListViewMode == 0 || fpathList.isEmpty() || !isVisible())
        return;
    int first = 0, last = -1;
    if (!rowsInView(&first, &last))
        return;
    QStringList wanted;
    // If rows 10 to 20 are pending and 12 to 18 are wanted, the loader stays; if 15 to 25 are
    // wanted, a new one takes over, including those of 15 to 20 not yet delivered.
    bool covered = threadImage != nullptr;
    for (int row = first; row <= last; ++row) {
        // The default true makes a row outside thumbDone count as done, so it is never requested.
        if (thumbDone.value(row, true))
            continue;
        wanted << fpathList.at(row);
        if (!pendingThumbs.contains(fpathList.at(row)))
            covered = false;
    }
    if (wanted.isEmpty() || covered)
        return;

    retireLoader();
    const int a = kIconSizes[inRange(iIconSizeIndex, kIconSizeCount, 0)];
    auto* loader = new ThreadImgListImage(wanted, QSize(a, a));
    // Incremented before use, so a loader's number is never 0, the value threadGen has while no
    // loader is active.
    const quint64 gen = ++lastGen;
    threadImage = loader;
    threadGen = gen;
    pendingThumbs = QSet<QString>(wanted.begin(), wanted.end());
    // queued notices of a loader that has been replaced in the meantime are dropped here
    connect(loader, &QThread::finished, this, [this, gen] {
        if (gen == threadGen)
            slotTrImageEnd();
    });
    // Having this as the context object makes the lambda run in the dialog's thread, which matters
    // because the slot creates a QPixmap.
    connect(loader, &ThreadImgListImage::sig_image, this, [this, gen](QString fpath, QImage image) {
        if (gen == threadGen)
            slotTrImageSetImage(fpath, image);
    });
    // Started after both connections are made, so that no early image or end notice is missed.
    loader->start(QThread::InheritPriority);
}

// Finds the row by path rather than by a number sent along, since the order of the list may have
// changed since the request.
void DlgImageList::slotTrImageSetImage(const QString& fpath, const QImage& image)
{
    pendingThumbs.remove(fpath);
    const auto it = rowOfPath.constFind(fpath);
    if (it == rowOfPath.constEnd())
        return;
    const int row = it.value();
    QListWidgetItem* item = ui.list->item(row);
    if (!item)
        return;
    // Set for an unreadable file as well. Otherwise the row would stay wanted, and as
    // slotTrImageEnd schedules another pass, one loader after another would be started for the
    // same file.
    if (row < thumbDone.size())
        thumbDone[row] = true;
    // an unreadable file keeps an empty icon
    if (!image.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(image)));
}

// Clears the loader's state first, then frees it. The repeated passes come to an end because
// loadThumbnailsInView starts nothing once all rows in range are marked done.
void DlgImageList::slotTrImageEnd()
{
    ThreadImgListImage* loader = threadImage;
    threadImage = nullptr;
    threadGen = 0;
    pendingThumbs.clear();
    if (loader) {
        // finished() is emitted from the thread shortly before it has really ended, so the object
        // may be deleted only after wait().
        loader->wait();
        delete loader;
    }
    // rows may have come into view while it was busy with others
    scheduleThumbnails();
}

// Detaches the current loader without making the interface wait for it. The loader is asked to
// stop and is parked in retiredLoaders under its generation until its thread ends; meanwhile a new
// loader can already start.
void DlgImageList::retireLoader()
{
    ThreadImgListImage* loader = threadImage;
    if (!loader)
        return;
    const quint64 gen = threadGen;
    threadImage = nullptr;
    threadGen = 0;
    pendingThumbs.clear();
    // nothing more of it reaches the slots; it ends after the image it is decoding
    disconnect(loader, nullptr, this, nullptr);
    loader->slotStop();
    retiredLoaders.insert(gen, loader);
    // Looks the loader up by generation instead of holding its pointer. If the check below has
    // already removed and deleted it, take() gives null and a notice still in the queue has
    // nothing to free.
    connect(loader, &QThread::finished, this, [this, gen] {
        ThreadImgListImage* retired = retiredLoaders.take(gen);
        if (retired) {
            retired->wait();
            delete retired;
        }
    });
    // ended before the connection: no finished() will come
    if (loader->isFinished()) {
        retiredLoaders.remove(gen);
        delete loader;
    }
}

// Unlike retireLoader, this blocks until the active loader and all retired ones have ended. It
// runs when the application quits and again from the destructor, where it normally finds nothing
// left.
void DlgImageList::stopLoader()
{
    retireLoader();
    const QList<ThreadImgListImage*> loaders = retiredLoaders.values();
    // Emptied before the waiting starts, so that a finished() lambda already queued finds no
    // loader to delete a second time.
    retiredLoaders.clear();
    for (ThreadImgListImage* loader : loaders) {
        disconnect(loader, nullptr, this, nullptr);
        loader->slotStop();
        // wait(100) returns false on a timeout, so the loop goes on until the thread has ended; an
        // image still being decoded holds it up.
        while (!loader->wait(100)) {
        }
        delete loader;
    }
}

bool DlgImageList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.list->viewport() && event->type() == QEvent::Resize)
        scheduleThumbnails();
    // The event is only observed; the base class decides its fate and the viewport still gets its
    // resize.
    return QDialog::eventFilter(watched, event);
}

// ---- paging ----

void DlgImageList::showPage(int i)
{
    // i must be a valid index into fpathList; the callers check that.
    iPage = i;
    {
        // Blocked because the selection slot would call redraw too, and the picture would be
        // decoded twice.
        const QSignalBlocker block(ui.list);
        ui.list->setCurrentRow(i);
    }
    redraw();
}

void DlgImageList::firstPage()
{
    if (!fpathList.isEmpty())
        showPage(0);
}

void DlgImageList::lastPage()
{
    if (!fpathList.isEmpty())
        showPage(fpathList.size() - 1);
}

void DlgImageList::slotNextPage()
{
    const int n = fpathList.size();
    // On the last page nothing is redrawn. With an empty list n - 1 is -1, which again means no
    // page.
    if (iPage + 1 < n)
        showPage(iPage + 1);
    else
        iPage = n - 1;
}

void DlgImageList::slotPrevPage()
{
    // On the first page the picture is left as it is.
    if (iPage - 1 >= 0)
        showPage(iPage - 1);
    else
        iPage = 0;
}

void DlgImageList::on_btnStart_clicked(bool)
{
    firstPage();
}

void DlgImageList::on_btnBefore_clicked(bool)
{
    slotPrevPage();
}

void DlgImageList::on_btnNext_clicked(bool)
{
    slotNextPage();
}

void DlgImageList::on_btnEnd_clicked(bool)
{
    lastPage();
}

void DlgImageList::on_list_itemSelectionChanged()
{
    // Clearing the list can leave no current row (-1), which must not become a page number.
    const int row = ui.list->currentRow();
    if (row < 0 || row >= fpathList.size())
        return;
    iPage = row;
    redraw();
}

// ---- sorting ----

QStringList DlgImageList::sortAscii(QStringList paths)
{
    // Compares by character code, so case counts and digits are not read as numbers: "B" comes
    // before "a", and "img10.png" before "img2.png".
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return paths;
}

// Orders by the last run of digits in the file name, equal numbers by path, and puts paths without
// a usable number at the end: a10.png, cover.png, a2.png becomes a2.png, a10.png, cover.png.
QStringList DlgImageList::sortNumber(const QStringList& paths)
{
    // Only non-digits may follow the group, so "page12_3.png" yields 3, not 12.
    static const QRegularExpression re(QStringLiteral("(\\d+)\\D*$"));
    QMultiMap<int, QString> numbered;
    for (const QString& p : paths) {
        const QRegularExpressionMatch m = re.match(AuxFile::fileName(p));
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const int number = m.captured(1).toInt(&ok, 10);
        // A run of digits too large for an int fails to convert, and its path goes to the rest.
        if (ok)
            numbered.insert(number, p);
    }
    QStringList sorted;
    sorted.reserve(paths.size());
    // how often each path has been placed by its number, so that the rest keeps the others
    QHash<QString, int> placed;
    // uniqueKeys returns the keys in ascending order, so 2 is handled before 10.
    const QList<int> numbers = numbered.uniqueKeys();
    for (int number : numbers) {
        for (const QString& p : sortAscii(numbered.values(number))) {
            sorted << p;
            ++placed[p];
        }
    }
    QStringList rest;
    for (const QString& p : paths) {
        auto it = placed.find(p);
        if (it != placed.end() && it.value() > 0)
            --it.value();
        else
            rest << p;
    }
    sorted << sortAscii(rest);
    return sorted;
}

void DlgImageList::sortList(bool byNumber)
{
    // Sorting reorders the paths and thereby renumbers the pages. The view goes to the first page
    // instead of following the file that was shown.
    fpathList = byNumber ? sortNumber(fpathList) : sortAscii(fpathList);
    iPage = fpathList.isEmpty() ? -1 : 0;
    rebuildList();
    redraw();
}

// ---- page view ----

DlgImageList::PageFit DlgImageList::pageFit(const QSize& imageSize, const QSize& paneSize, int zoomType)
{
    // Computes the size and mode to scale with, without touching any picture, so redraw and
    // drawnSize share the same rules. imageSize has to be the size after rotation.
    PageFit fit;
    const int W = paneSize.width(), H = paneSize.height();
    const float imageRatio = float(imageSize.height()) / float(imageSize.width());
    const float paneRatio = float(H) / float(W);
    auto fitTo = [&](const QSize& target, Qt::AspectRatioMode mode) {
        // The result is 2 pixels smaller than the fitted size each way: 4000 x 3000 in a pane of
        // 800 x 800 fits as 800 x 600 and is returned as 798 x 598.
        fit.size = imageSize.scaled(target, mode) - QSize(2, 2);
        fit.mode = mode;
        fit.scale = true;
    };
    switch (zoomType) {
    case 5:
        fit.size = imageSize;
        break;
    case 15:
        // An image proportionally taller than the pane fills the width less 20 pixels and may run
        // past the bottom: 1000 x 2000 in 800 x 600 gives 780 x 1560, then 778 x 1558. A flatter
        // one fits the width and stays inside the pane.
        if (imageRatio > paneRatio)
            fitTo(QSize(W - 20, H), Qt::KeepAspectRatioByExpanding);
        else
            fitTo(QSize(W, H), Qt::KeepAspectRatio);
        break;
    case 16:
        // The mirror case: a taller image fits inside the height, while a flatter one fills the
        // height less 20 and may run past the side. 2000 x 1000 in 800 x 600 gives 1160 x 580,
        // then 1158 x 578.
        if (imageRatio > paneRatio)
            fitTo(QSize(W, H), Qt::KeepAspectRatio);
        else
            fitTo(QSize(W, H - 20), Qt::KeepAspectRatioByExpanding);
        break;
    case 17:
        fitTo(QSize(W, H), Qt::KeepAspectRatio);
        break;
    default:
        if (zoomType >= 1 && zoomType <= 14) {
            const float f = kZoomFactors[zoomType];
            // Rounded to the nearest pixel, so a very small side can become 0: 3 pixels at 10% are
            // 0.3. redraw and drawnSize both test for that.
            fit.size = QSize(int(std::lround(imageSize.width() * f)), int(std::lround(imageSize.height() * f)));
            fit.scale = true;
        } else {
            fit.size = imageSize;
        }
        break;
    }
    return fit;
}

// Predicts the size redraw will draw at, without decoding or scaling an image, and must therefore
// follow the same steps. An invalid QSize means that nothing can be drawn.
QSize DlgImageList::drawnSize(const QSize& imageSize, const QSize& paneSize, int zoomType)
{
    const PageFit fit = pageFit(imageSize, paneSize, zoomType);
    if (!fit.scale)
        return imageSize;
    if (fit.size.width() <= 0 || fit.size.height() <= 0 || imageSize.isEmpty())
        return QSize();
    // The fitted size is only a target, and the ratio is applied once more: with 4000 x 3000 the
    // target 798 x 598 yields 797 x 598.
    return imageSize.scaled(fit.size, fit.mode);
}

void DlgImageList::redraw()
{
    // Without a valid page the shown picture stays. Otherwise the file is decoded afresh each
    // time, so repeated zooming scales the full image and never an already reduced one.
    if (iPage >= 0 && iPage < fpathList.size()) {
        QImage image = AuxImg::decodeImage(fpathList.at(iPage), QByteArray());
        // Rotated before fitting, because 90 and 270 degrees swap the sides that pageFit compares
        // with the pane.
        if (!image.isNull() && (iRotation == 90 || iRotation == 180 || iRotation == 270))
            image = image.transformed(QTransform().rotate(iRotation), Qt::FastTransformation);
        const QSize pane = scrollArea ? scrollArea->size() : QSize();
        const PageFit fit = pageFit(image.size(), pane, iZoomType);
        if (fit.scale && !image.isNull()) {
            if (fit.size.width() > 0 && fit.size.height() > 0)
                image = image.scaled(fit.size, fit.mode, Qt::FastTransformation);
            else
                image = QImage();
        }
        imgPage = image;
        if (image.isNull()) {
            // A QLabel shows either text or a pixmap, and setting one removes the other, so the
            // content to be seen is set last in both branches.
            ui.label->setPixmap(QPixmap());
            ui.label->setText(QStringLiteral("Out of memory: %1 x %2").arg(fit.size.width()).arg(fit.size.height()));
        } else {
            ui.label->setText(QString());
            ui.label->setPixmap(QPixmap::fromImage(image));
        }
    }
    // When the option is off, the scroll bars are not reset here, so turning a page or zooming
    // does not jump to the top left corner.
    if (scrollArea && bInitScrollAtRedraw) {
        scrollArea->horizontalScrollBar()->setValue(0);
        scrollArea->verticalScrollBar()->setValue(0);
    }
}

void DlgImageList::slotZoomIn()
{
    // The fit modes have no neighbours to step to, so stepping starts from 100%: zooming in from
    // "withinW" gives 125%.
    if (iZoomType < 1 || iZoomType > kZoomStepCount)
        iZoomType = 5;
    const int i = iZoomType - 1;
    if (i + 1 >= kZoomStepCount)
        return;
    // i is one below the old code, so i + 2 is the next one: from code 5, i is 4 and the new code
    // 6.
    iZoomType = i + 2;
    {
        // redraw is called below; without the block the box's slot would draw the same page first.
        const QSignalBlocker block(ui.cmbZoom);
        ui.cmbZoom->setCurrentIndex(iZoomType - 1);
    }
    redraw();
}

void DlgImageList::slotZoomOut()
{
    if (iZoomType < 1 || iZoomType > kZoomStepCount)
        iZoomType = 5;
    const int i = iZoomType - 1;
    // Code 1, the smallest factor, is the end of the steps.
    if (i - 1 < 0)
        return;
    // i, the old box index, is already the next lower code: from code 5 it is 4, which is 75%.
    iZoomType = i;
    {
        const QSignalBlocker block(ui.cmbZoom);
        ui.cmbZoom->setCurrentIndex(iZoomType - 1);
    }
    redraw();
}

// ---- combo boxes ----

void DlgImageList::on_cmbList_currentIndexChanged(int idx)
{
    // A combo box reports -1 when it has no current item.
    if (idx < 0 || idx > 2)
        return;
    iListViewMode = idx;
    ui.cmbIconSize->setEnabled(idx != 0);
    rebuildList();
}

void DlgImageList::on_cmbIconSize_currentIndexChanged(int idx)
{
    if (idx < 0 || idx >= kIconSizeCount)
        return;
    iIconSizeIndex = idx;
    // Text mode has no use for the icon size, but the index is kept for the next switch to an icon
    // mode.
    if (iListViewMode != 0)
        rebuildList();
}

void DlgImageList::on_cmbZoom_currentIndexChanged(int idx)
{
    if (idx < 0 || idx >= kZoomCount)
        return;
    iZoomType = idx + 1;
    redraw();
}

void DlgImageList::on_cmbRot_currentIndexChanged(int idx)
{
    if (idx < 0 || idx >= kRotationCount)
        return;
    iRotation = kRotations[idx];
    redraw();
}

void DlgImageList::on_cmbClick_currentIndexChanged(int idx)
{
    if (idx >= 0 && idx < kMouseActCount && scrollArea)
        setClickAct(idx);
}

void DlgImageList::on_cmbWheel_currentIndexChanged(int idx)
{
    if (idx >= 0 && idx < kMouseActCount && scrollArea)
        setWheelAct(idx);
}

// ---- context menu ----

void DlgImageList::showContextMenu(const QPoint& pos)
{
    auto check = [](QActionGroup* group, int i) {
        if (QAction* act = group->actions().value(i))
            act->setChecked(true);
    };
    // Changes made through the boxes do not reach the menu, so its ticks are brought up to date
    // each time it is about to open.
    check(grpListType, iListViewMode);
    check(grpIconSize, iIconSizeIndex);
    check(grpZoom, ui.cmbZoom->currentIndex());
    check(grpRot, ui.cmbRot->currentIndex());
    check(grpClick, ui.cmbClick->currentIndex());
    check(grpWheel, ui.cmbWheel->currentIndex());
    // clicks on the picture act on the picture
    const QRect paneRect(scrollArea->mapTo(this, QPoint(0, 0)), scrollArea->size());
    // pos is in the dialog's coordinates, which is why the pane's rectangle was mapped to the
    // dialog first.
    if (paneRect.contains(pos))
        return;
    menuDlg->popup(mapToGlobal(pos));
}

void DlgImageList::slotViewButtonFrame()
{
    // Qt toggles a checkable action before it emits triggered, so isChecked() already gives the
    // new state.
    ui.frmComBtn->setVisible(actViewButtonFrame->isChecked());
}

void DlgImageList::slotListTypeGroup(QAction* action)
{
    const int i = positionIn(grpListType, action);
    if (i < 0 || i > 2)
        return;
    if (ui.cmbList->currentIndex() != i) {
        // the box's own slot applies the change
        ui.cmbList->setCurrentIndex(i);
        return;
    }
    // The box already stands at i and would emit no change, so the choice is applied here
    // directly.
    iListViewMode = i;
    ui.cmbIconSize->setEnabled(i != 0);
    rebuildList();
}

void DlgImageList::slotIconSizeGroup(QAction* action)
{
    const int i = positionIn(grpIconSize, action);
    if (i < 0 || i >= kIconSizeCount)
        return;
    if (ui.cmbIconSize->currentIndex() != i) {
        // a disabled box still runs its slot, which rebuilds only in the icon modes
        ui.cmbIconSize->setCurrentIndex(i);
        return;
    }
    iIconSizeIndex = i;
    if (iListViewMode != 0)
        rebuildList();
}

void DlgImageList::slotFileGroup(QAction* action)
{
    // The cases are positions in grpFile, so they depend on the order of fileTexts in
    // buildContextMenu.
    switch (positionIn(grpFile, action)) {
    case 0:
        firstPage();
        break;
    case 1:
        slotPrevPage();
        break;
    case 2:
        slotNextPage();
        break;
    case 3:
        lastPage();
        break;
    case 4:
        sortList(false);
        break;
    case 5:
        sortList(true);
        break;
    default:
        break;
    }
}

void DlgImageList::slotZoomGroup(QAction* action)
{
    const int i = positionIn(grpZoom, action);
    if (i < 0 || i >= kZoomCount)
        return;
    // Goes through the box so that box and picture change together. Its slot does the redraw,
    // hence the early return.
    if (ui.cmbZoom->currentIndex() != i) {
        ui.cmbZoom->setCurrentIndex(i);
        return;
    }
    iZoomType = i + 1;
    redraw();
}

void DlgImageList::slotRotGroup(QAction* action)
{
    const int i = positionIn(grpRot, action);
    if (i < 0 || i >= kRotationCount)
        return;
    if (ui.cmbRot->currentIndex() != i) {
        ui.cmbRot->setCurrentIndex(i);
        return;
    }
    iRotation = kRotations[i];
    redraw();
}

void DlgImageList::slotMouseClickActGroup(QAction* action)
{
    const int i = positionIn(grpClick, action);
    // No detour through the box is needed, since setClickAct moves the box itself.
    if (i >= 0 && i < kMouseActCount)
        setClickAct(i);
}

void DlgImageList::slotMouseWheelActGroup(QAction* action)
{
    const int i = positionIn(grpWheel, action);
    if (i >= 0 && i < kMouseActCount)
        setWheelAct(i);
}

void DlgImageList::slotMouseWheelSensitive()
{
    double value = 0;
    // Cancelling the prompt keeps the old rate, both here and in the pane.
    if (!askWheelSensitive(fWheelSensitive, &value))
        return;
    fWheelSensitive = float(value);
    scrollArea->setWheelSensitive(fWheelSensitive);
}

// Asks for a number from 0 to 1000 with two decimals. *value is written only when the user
// confirms, and the result tells whether that happened.
bool DlgImageList::askWheelSensitive(double current, double* value)
{
    bool ok = false;
    const double v = QInputDialog::getDouble(this, tr("Mouse Wheel Sensitive"), tr("Rate="), current, 0, 1000, 2, &ok);
    if (ok)
        *value = v;
    return ok;
}

// ---- drops ----

void DlgImageList::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends move and drop events only after the enter event has been accepted, so both use the
    // same test.
    dragMoveEvent(event);
}

void DlgImageList::dragMoveEvent(QDragMoveEvent* event)
{
    // Copy and move proposals are taken; links and data without URLs are turned down.
    if (event->mimeData()->hasUrls() &&
        (event->proposedAction() == Qt::CopyAction || event->proposedAction() == Qt::MoveAction))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DlgImageList::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || event->proposedAction() == Qt::LinkAction) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    openDroppedPath(event->mimeData()->urls());
}

void DlgImageList::openDroppedPath(const QList<QUrl>& urls)
{
    // One folder can be open at a time, so a drop of several items opens nothing.
    if (urls.size() != 1)
        return;
    // a remote URL has no local path; an empty one would stand for the current folder
    if (!urls.first().isLocalFile() || urls.first().toLocalFile().isEmpty()) {
        AuxLog::warning(QStringLiteral("image list drop ignored, not a local file: %1").arg(urls.first().toString()));
        return;
    }
    const QString path = AuxFile::absolutePath(urls.first().toLocalFile());
    // A folder opens at its first picture. A file opens its parent folder at that file, or at the
    // first picture if the file is not among the listed images.
    if (AuxFile::isDir(path))
        setDir(path, QString());
    else if (AuxFile::isFile(path))
        setDir(AuxFile::parentPath(path), path);
}
