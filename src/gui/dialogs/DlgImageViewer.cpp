// The image viewer's window: construction, the context menu, the request signals, loading a
// pair, the information panel and the window's life cycle. The drawing is in
// DlgImageViewerDraw.cpp, the comparison in DlgImageViewerComp.cpp.

#include "gui/dialogs/DlgImageViewer.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "gui/common/AuxGui.h"
#include "gui/common/PushButtonExt.h"
#include "gui/common/SharedKeys.h"
#include "gui/dialogs/ScrollArea2.h"
#include "gui/dialogs/ScrollArea3.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QShowEvent>

namespace {

// The one shared viewer. getDlgImageViewer creates it on first use, existsDlgImageViewer lets a
// caller ask without creating it, and deleteDlgImageViewer ends it, after which the next get makes
// a fresh one.
DlgImageViewer* dlgImageViewer = nullptr;

// These texts are made before any catalogue is installed, so they read the same in every
// language.
const QString kFileNotFound = QStringLiteral("File Not Found");

// The panel's comparison colours: the smaller value, the larger one, and equal values.
const QColor kSmaller(0xff, 0xa0, 0xa0);
const QColor kLarger(0xa0, 0xa0, 0xff);
const QColor kEqual(0xff, 0xff, 0xff);

// Colours a pair of panel fields by the comparison of their values (-1 A smaller, 1 B smaller).
void colourPair(QWidget* a, QWidget* b, int order)
{
    // The two calls mirror each other, so a pair gets either one colour of each kind or kEqual
    // twice. With order -1, a gets kSmaller and b kLarger; with 1 they swap.
    const QColor black(0, 0, 0);
    AuxGui::setTextColor(a, black, order < 0 ? kSmaller : order > 0 ? kLarger : kEqual);
    AuxGui::setTextColor(b, black, order < 0 ? kLarger : order > 0 ? kSmaller : kEqual);
}

// Needs only operator< of T, so it serves strings, byte counts and pixel counts alike. orderOf(3,
// 5) is -1, orderOf(5, 3) is 1, and two values of which neither is less give 0.
template <class T> int orderOf(const T& a, const T& b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

DlgImageViewer* getDlgImageViewer()
{
    if (!dlgImageViewer)
        dlgImageViewer = new DlgImageViewer;
    return dlgImageViewer;
}

bool existsDlgImageViewer()
{
    return dlgImageViewer != nullptr;
}

// Deleting null does nothing, so this may be called when no viewer was made. The pointer has to be
// cleared here because the destructor does not do it; a viewer deleted in another way would leave
// getDlgImageViewer returning a dead object.
void deleteDlgImageViewer()
{
    delete dlgImageViewer;
    dlgImageViewer = nullptr;
}

// ---- construction ----

DlgImageViewer::DlgImageViewer(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    // Runs straight after setupUi, because it reads the generated panes' grid positions and then
    // redirects the ui pointers to the new panes.
    replacePanes();
    SharedKeys::join(this);

    // "Del A,B" tells a left press from a right one
    ui.horizontalLayout_6->removeWidget(ui.btnDeleteAB);
    // The generated button is only hidden, not deleted: its text and size policy are still read
    // below for the replacement.
    ui.btnDeleteAB->hide();
    btnDeleteABExt = new PushButtonExt(ui.frmButtonHeader);
    btnDeleteABExt->setObjectName(QStringLiteral("btnDeleteABExt"));
    btnDeleteABExt->setText(ui.btnDeleteAB->text());
    btnDeleteABExt->setSizePolicy(ui.btnDeleteAB->sizePolicy());
    ui.horizontalLayout_6->insertWidget(1, btnDeleteABExt);
    connect(btnDeleteABExt, &PushButtonExt::sig_clickL, this, &DlgImageViewer::slot_deleteABButton_clickL);
    connect(btnDeleteABExt, &PushButtonExt::sig_clickR, this, &DlgImageViewer::slot_deleteABButton_clickR);

    buildMenu();
    applyGeometry();
    setWindowFlags(windowFlags() | Qt::Tool);
    // Has to follow buildMenu, since it sets the check marks of actFileInfo and actCmdButton.
    resetViewer();
}

DlgImageViewer::~DlgImageViewer() = default;

// Swaps the four generated scroll areas for the project's own classes while keeping their contents
// widgets, and so the labels the pictures are shown in. Each new pane takes over the grid cell and
// span of the one it replaces.
void DlgImageViewer::replacePanes()
{
    QGridLayout* grid = ui.gridLayout;
    QPalette grey = palette();
    // The grey is set for every colour group, so a pane looks the same whether the window is
    // active, inactive or disabled.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        grey.setBrush(QPalette::ColorGroup(g), QPalette::Window, QBrush(Qt::gray, Qt::SolidPattern));
    QScrollArea* olds[] = {ui.scrollAreaA, ui.scrollAreaB, ui.scrollAreaC, ui.scrollAreaD};
    const char* names[] = {"scrollAreaA", "scrollAreaB", "scrollAreaC", "scrollAreaD"};
    QLabel* labels[] = {ui.labelA, ui.labelB, ui.labelC, ui.labelD};
    QScrollArea* panes[4] = {};
    for (int i = 0; i < 4; ++i) {
        QScrollArea* old = olds[i];
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        // The cell must be read while the old pane is still in the grid; after removeWidget it has
        // no index there.
        grid->getItemPosition(grid->indexOf(old), &row, &column, &rowSpan, &columnSpan);
        QScrollArea* pane = nullptr;
        if (i < 3) {
            pane = new ScrollArea2(ui.imageFrame);
            pane->setObjectName(QLatin1String(names[i]));
        } else {
            auto* d = new ScrollArea3(ui.imageFrame);
            d->setObjectName(QLatin1String(names[i]));
            d->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            d->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            pane = d;
        }
        // takeWidget hands the contents over to us. Without it, deleting the old scroll area would
        // delete the contents widget and its label too. setWidget below passes the ownership to
        // the new pane.
        QWidget* contents = old->takeWidget();
        grid->removeWidget(old);
        delete old;
        pane->setWidget(contents);
        pane->setWidgetResizable(true);
        pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pane->setPalette(grey);
        pane->setBackgroundRole(QPalette::Window);
        pane->viewport()->setPalette(grey);
        pane->viewport()->setBackgroundRole(QPalette::Window);
        labels[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(pane, row, column, rowSpan, columnSpan);
        panes[i] = pane;
    }
    // The casts rely on the loop above: indexes 0 to 2 are made as ScrollArea2 and index 3 as
    // ScrollArea3.
    scrollAreaA = static_cast<ScrollArea2*>(panes[0]);
    scrollAreaB = static_cast<ScrollArea2*>(panes[1]);
    scrollAreaC = static_cast<ScrollArea2*>(panes[2]);
    scrollAreaD = static_cast<ScrollArea3*>(panes[3]);
    // The generated pointers still refer to the deleted scroll areas, so they are redirected
    // before anything else uses them.
    ui.scrollAreaA = scrollAreaA;
    ui.scrollAreaB = scrollAreaB;
    ui.scrollAreaC = scrollAreaC;
    ui.scrollAreaD = scrollAreaD;

    scrollAreaD->areaC = scrollAreaC;
    connect(scrollAreaD, &ScrollArea3::sigScrollStep, this, &DlgImageViewer::slotScrollStep);
    // Only A, B and C report their scroll bars to the shared slider slots. D has its bars switched
    // off and reports through sigScrollStep instead.
    for (QScrollArea* pane : {static_cast<QScrollArea*>(scrollAreaA), static_cast<QScrollArea*>(scrollAreaB),
                              static_cast<QScrollArea*>(scrollAreaC)}) {
        connect(pane->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DlgImageViewer::slot_slider_H);
        connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, &DlgImageViewer::slot_slider_V);
    }
}

// Builds the menu once; contextMenuEvent refreshes its check marks each time it opens. The order
// of the actions inside a group matters, because contextMenuEvent finds them by index, so an entry
// added or moved here needs the same change there.
void DlgImageViewer::buildMenu()
{
    menuContext = new QMenu(tr("Context Menu"), this);
    actRedraw = menuContext->addAction(tr("Redraw"));
    connect(actRedraw, &QAction::triggered, this, &DlgImageViewer::slotPopupMenuRedraw);

    // Makes an exclusive group of checkable actions with one slot for the whole group, which is
    // handed the chosen action.
    auto group = [this](QMenu* menu, const QStringList& texts, void (DlgImageViewer::*slot)(QAction*)) {
        auto* g = new QActionGroup(this);
        g->setExclusive(true);
        for (const QString& text : texts) {
            QAction* act = menu->addAction(text);
            act->setCheckable(true);
            g->addAction(act);
        }
        connect(g, &QActionGroup::triggered, this, slot);
        return g;
    };
    // Connects triggered rather than toggled: setChecked then only moves the check mark, and the
    // slot runs only when the user picks the entry. resetViewer and contextMenuEvent depend on
    // this.
    auto check = [this](QMenu* menu, const QString& text, void (DlgImageViewer::*slot)(bool)) {
        QAction* act = menu->addAction(text);
        act->setCheckable(true);
        connect(act, &QAction::triggered, this, slot);
        return act;
    };

    QMenu* zoom = menuContext->addMenu(tr("Zoom Mode"));
    // iZoomMode is the position in this list counted from 1, so 2 is "Fit Window Size".
    groupZoomMode = group(zoom, {tr("Normal"), tr("Fit Window Size"), tr("Fit ImageA Size"), tr("Fit ImageB Size")},
                          &DlgImageViewer::slotPopupMenuZoomActGroup);
    zoom->addSeparator();
    groupZoomRate = group(zoom, {tr("x1/8"), tr("x1/4"), tr("x1/2"), tr("x1"), tr("x2"), tr("x4"), tr("x8")},
                          &DlgImageViewer::slotPopupMenuZoomRateGroup);

    const QStringList rotations{tr("Rotate 0"), tr("Rotate 90"), tr("Rotate 180"), tr("Rotate 270")};
    QMenu* menuA = menuContext->addMenu(tr("ImageA"));
    groupRotA = group(menuA, rotations, &DlgImageViewer::slotPopupMenuImageARotGroup);
    menuA->addSeparator();
    actMirrorLRA = check(menuA, tr("Mirror LR"), &DlgImageViewer::slotPopupImageAMirrLR);
    actMirrorUDA = check(menuA, tr("Mirror UD"), &DlgImageViewer::slotPopupImageAMirrUD);
    menuA->addSeparator();
    actResetA = menuA->addAction(tr("Reset"));
    connect(actResetA, &QAction::triggered, this, &DlgImageViewer::slotPopupImageAReset);

    QMenu* menuB = menuContext->addMenu(tr("ImageB"));
    groupRotB = group(menuB, rotations, &DlgImageViewer::slotPopupMenuImageBRotGroup);
    menuB->addSeparator();
    actMirrorLRB = check(menuB, tr("Mirror LR"), &DlgImageViewer::slotPopupImageBMirrLR);
    actMirrorUDB = check(menuB, tr("Mirror UD"), &DlgImageViewer::slotPopupImageBMirrUD);
    menuB->addSeparator();
    actResetB = menuB->addAction(tr("Reset"));
    connect(actResetB, &QAction::triggered, this, &DlgImageViewer::slotPopupImageBReset);

    menuContext->addSeparator();
    actCompImage = menuContext->addAction(tr("CompImage"));
    actCompImage->setCheckable(true);
    connect(actCompImage, &QAction::triggered, this, &DlgImageViewer::slotPopupCompImage);
    QMenu* diff = menuContext->addMenu(tr("Diff Mode"));
    groupDiffMode =
        group(diff, {tr("Xor"), tr("Xor x2"), tr("Xor x4"), tr("Xor x8")}, &DlgImageViewer::slotPopupMenuDiffModeGroup);

    menuContext->addSeparator();
    actDeleteFile = menuContext->addAction(tr("Delete File"));
    connect(actDeleteFile, &QAction::triggered, this, &DlgImageViewer::slotPopupDeleteFile);

    menuContext->addSeparator();
    actFileInfo = check(menuContext, tr("File Info"), &DlgImageViewer::slotPopupFileInfo);
    actCmdButton = check(menuContext, tr("Command Buttons"), &DlgImageViewer::slotPopupCmdButton);
}

// Returns the viewer to its starting state: no pair, comparison hidden, no rotation or mirroring,
// normal zoom at x1. The two button and panel settings are the exception, as they are read back
// from the ini values.
void DlgImageViewer::resetViewer()
{
    setCompVisible(false);
    clearImages(true, true);
    strPathA.clear();
    strPathB.clear();
    bZipA = bZipB = false;
    zipEntryA = ZipEntryInfo();
    zipEntryB = ZipEntryInfo();
    zipDataA.clear();
    zipDataB.clear();
    const bool info = IniMng::getBool(IniKey::VIEW_FILE_INFO);
    actFileInfo->setChecked(info);
    ui.frmInfo->setVisible(info);
    const bool buttons = IniMng::getBool(IniKey::VIEW_COMMAND_BUTTON);
    actCmdButton->setChecked(buttons);
    ui.frmButton->setVisible(buttons);
    ui.frmButtonHeader->setVisible(buttons);
    iZoomMode = 1;
    iZoomRate = 1;
    dZoomRate = 1.0;
    iRotA = iRotB = 0;
    bMirrorLRA = bMirrorUDA = bMirrorLRB = bMirrorUDB = false;
}

// ---- the window's life cycle ----

void DlgImageViewer::applyGeometry()
{
    // The position is applied only when neither coordinate is -1, and the size only when both
    // lengths are above 0; otherwise the window keeps what it has.
    const int x = IniMng::getInt(IniKey::DLG_IMAGE_VIEWER_X);
    const int y = IniMng::getInt(IniKey::DLG_IMAGE_VIEWER_Y);
    const int w = IniMng::getInt(IniKey::DLG_IMAGE_VIEWER_WIDTH);
    const int h = IniMng::getInt(IniKey::DLG_IMAGE_VIEWER_HEIGHT);
    if (x != -1 && y != -1)
        move(x, y);
    if (w > 0 && h > 0)
        resize(w, h);
}

// Drops the pair together with its zip bytes and images, so a hidden viewer does not hold them in
// memory, and stores the geometry that applyGeometry reads at the next show. pos() goes with
// move() and width() and height() with resize(), so a window frame does not shift or grow the
// window from one round to the next.
void DlgImageViewer::saveGeometryAndEmpty()
{
    strPathA.clear();
    strPathB.clear();
    zipEntryA = ZipEntryInfo();
    zipEntryB = ZipEntryInfo();
    zipDataA.clear();
    zipDataB.clear();
    clearImages(true, true);
    IniMng* ini = IniMng::instance();
    ini->setInt(IniKey::DLG_IMAGE_VIEWER_X, pos().x());
    ini->setInt(IniKey::DLG_IMAGE_VIEWER_Y, pos().y());
    ini->setInt(IniKey::DLG_IMAGE_VIEWER_WIDTH, width());
    ini->setInt(IniKey::DLG_IMAGE_VIEWER_HEIGHT, height());
}

void DlgImageViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // a window coming back from the task bar keeps its place
    if (!event->spontaneous())
        applyGeometry();
}

void DlgImageViewer::hideEvent(QHideEvent* event)
{
    // minimising hides the window too; it keeps its pair then
    if (!event->spontaneous())
        saveGeometryAndEmpty();
    QDialog::hideEvent(event);
}

void DlgImageViewer::closeEvent(QCloseEvent* event)
{
    // Closing a visible window also hides it, so hideEvent runs the same method again. That is
    // harmless: the second run finds the pair already empty and stores the geometry once more.
    saveGeometryAndEmpty();
    QDialog::closeEvent(event);
}

// ---- loading ----

void DlgImageViewer::clearImages(bool sideA, bool sideB)
{
    // C and D are cleared whichever side changes, like the comparison images below, because what
    // they held belonged to the previous pair.
    QList<QLabel*> labels{ui.labelC, ui.labelD};
    if (sideA) {
        imageA = QImage();
        labels.append(ui.labelA);
    }
    if (sideB) {
        imageB = QImage();
        labels.append(ui.labelB);
    }
    imageComp = QImage();
    imageCompKeep = QImage();
    imageOverview = QImage();
    for (QLabel* label : labels) {
        label->setText(QString());
        label->setPixmap(QPixmap());
    }
}

// Records where one side comes from, without decoding a picture. An entry with a name makes it a
// zip side, whose bytes are fetched at once; an entry without a name makes it a plain file, and
// the record and bytes of an earlier zip side are emptied.
void DlgImageViewer::takeSource(bool sideA, const QString& path, const ZipEntryInfo& entry)
{
    (sideA ? strPathA : strPathB) = path;
    bool& zip = sideA ? bZipA : bZipB;
    ZipEntryInfo& record = sideA ? zipEntryA : zipEntryB;
    QByteArray& bytes = sideA ? zipDataA : zipDataB;
    zip = !entry.name.isEmpty();
    record = zip ? entry : ZipEntryInfo();
    bytes = zip ? AuxZip::entryData(entry) : QByteArray();
    // Failure is only logged, and the side still counts as a zip side. Both names go into one
    // arg() call, so a "%1" or "%2" inside an entry name is not taken for a placeholder.
    if (zip && bytes.isEmpty())
        AuxLog::error(QStringLiteral("DlgImageViewer: could not read %1 in %2").arg(entry.name, entry.zpath));
}

// A zip side passes without looking at the disk or at its bytes; only a plain path is checked for
// being a file.
bool DlgImageViewer::sideReadable(bool sideA) const
{
    return (sideA ? bZipA : bZipB) || AuxFile::isFile(sideA ? strPathA : strPathB);
}

// Must run after takeSource, which sets the path, the zip flag and the record read here. A zip
// side takes size and time from its entry, not from the archive file.
void DlgImageViewer::takeFileFacts(bool sideA)
{
    qint64& size = sideA ? fileSizeA : fileSizeB;
    QDateTime& time = sideA ? dateTimeA : dateTimeB;
    if (sideA ? bZipA : bZipB) {
        const ZipEntryInfo& record = sideA ? zipEntryA : zipEntryB;
        size = record.size;
        time = record.dateTime;
        return;
    }
    const QFileInfo info(sideA ? strPathA : strPathB);
    const bool exists = info.exists();
    // A missing file gets size 0 and a null time, which the information panel shows as 0 and an
    // empty date.
    size = exists ? info.size() : 0;
    time = exists ? info.lastModified() : QDateTime();
}

// Loads both sides as a new pair. The order matters: clearImages wipes the label texts, so it
// comes before "File Not Found" is written, and the sources are set before the readable flags and
// file facts that depend on them. redraw comes last, when both sides are complete.
void DlgImageViewer::setImages(QString pathA, QString pathB, ZipEntryInfo zipEntryA_, ZipEntryInfo zipEntryB_)
{
    ++nLoads;
    clearImages(true, true);
    takeSource(true, pathA, zipEntryA_);
    takeSource(false, pathB, zipEntryB_);
    if (!bZipA && !AuxFile::isFile(strPathA))
        ui.labelA->setText(kFileNotFound);
    if (!bZipB && !AuxFile::isFile(strPathB))
        ui.labelB->setText(kFileNotFound);
    bLoadA = sideReadable(true);
    bLoadB = sideReadable(false);
    // Zeroed so that a side without a picture does not keep the size of the previous pair.
    sizeImageA = sizeImageB = QSize(0, 0);
    takeFileFacts(true);
    takeFileFacts(false);
    redraw();
    // With the comparison on, the view moves to the first entry of blockList. Entries are scaled
    // by 8 for centreOn, so block (3, 2) centres on point (24, 16).
    if (bCompImage && !blockList.isEmpty()) {
        const QPoint first = blockList.first();
        centreOn(first.x() * 8, first.y() * 8);
    }
}

// Replaces side A alone. B keeps its source and picture, but the comparison images are dropped,
// since they belonged to the old A.
void DlgImageViewer::setImageA(QString path, ZipEntryInfo zipEntry)
{
    ++nLoads;
    clearImages(true, false);
    takeSource(true, path, zipEntry);
    if (!sideReadable(true))
        return;
    bLoadA = true;
    takeFileFacts(true);
    redraw();
}

void DlgImageViewer::setImageB(QString path, ZipEntryInfo zipEntry)
{
    ++nLoads;
    clearImages(false, true);
    takeSource(false, path, zipEntry);
    if (!sideReadable(false))
        return;
    bLoadB = true;
    takeFileFacts(false);
    redraw();
}

// Index 0 is A and 1 is B, the same numbering as in sigDeleteFile. A zip side gives an empty
// string, because its picture is not a file of its own, and so does any other index.
QString DlgImageViewer::shownFilePath(int index) const
{
    if (index == 0)
        return bZipA ? QString() : strPathA;
    if (index == 1)
        return bZipB ? QString() : strPathB;
    return QString();
}

// ---- the information panel ----

void DlgImageViewer::fillInfoPanel()
{
    const QString dateFormat = QStringLiteral("yyyy/MM/dd hh:mm:ss");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    struct Side
    {
        // The path and time are references to the viewer's members, while the byte count and size
        // are copies; the array lives only for this call, so the references cannot outlast the
        // members.
        QLineEdit *path, *name, *date, *fileSize, *imageSize;
        const QString& fpath;
        const QDateTime& time;
        qint64 bytes;
        QSize size;
    };
    const Side sides[] = {
        {ui.editInfoPathA, ui.editInfoNameA, ui.editInfoDateA, ui.editInfoFileSizeA, ui.editInfoImageSizeA, strPathA,
         dateTimeA, fileSizeA, sizeImageA},
        {ui.editInfoPathB, ui.editInfoNameB, ui.editInfoDateB, ui.editInfoFileSizeB, ui.editInfoImageSizeB, strPathB,
         dateTimeB, fileSizeB, sizeImageB},
    };
    for (const Side& s : sides) {
        s.path->setText(s.fpath);
        s.name->setText(AuxFile::fileName(s.fpath));
        s.date->setText(s.time.toString(dateFormat));
        // A negative size is raised to 0 before the cast, as -1 would otherwise turn into a huge
        // unsigned number.
        s.fileSize->setText(AuxStr::numberWithComma(quint64(qMax<qint64>(0, s.bytes))));
        s.imageSize->setText(QStringLiteral("%1 x %2").arg(s.size.width()).arg(s.size.height()));
        for (QLineEdit* e : {s.name, s.date, s.fileSize, s.imageSize})
            e->setAlignment(right);
    }
    const Side& a = sides[0];
    const Side& b = sides[1];
    // Names are compared by character code, so upper case "B" counts as smaller than "a".
    colourPair(a.name, b.name, orderOf(a.name->text(), b.name->text()));
    // Comparing the texts gives the order in time, because the format runs from year down to
    // second with fixed widths. An empty date counts as smaller than any other, and times within
    // the same second count as equal.
    colourPair(a.date, b.date, orderOf(a.date->text(), b.date->text()));
    colourPair(a.fileSize, b.fileSize, orderOf(a.bytes, b.bytes));
    // Image sizes are compared by pixel count: 400 x 300 (120000) is smaller than 350 x 350
    // (122500), although it is wider. The product is taken in 64 bits because 50000 x 50000 no
    // longer fits a 32-bit int.
    colourPair(a.imageSize, b.imageSize,
               orderOf(qint64(a.size.width()) * a.size.height(), qint64(b.size.width()) * b.size.height()));
}

// ---- requests ----

void DlgImageViewer::on_btnDeleteLeft_clicked(bool)
{
    // The viewer deletes nothing itself; it sends the side, 0 for A and 1 for B, and leaves the
    // work to whoever is connected.
    emit sigDeleteFile(0);
}

void DlgImageViewer::on_btnDeleteRight_clicked(bool)
{
    emit sigDeleteFile(1);
}

void DlgImageViewer::slot_deleteABButton_clickL()
{
    emit sigDeleteFile(0);
}

void DlgImageViewer::slot_deleteABButton_clickR()
{
    emit sigDeleteFile(1);
}

void DlgImageViewer::on_btnEdgeLvUp_clicked(bool)
{
    emit sigEdgeLvUp();
}

void DlgImageViewer::on_btnEdgeLvDown_clicked(bool)
{
    emit sigEdgeLvDown();
}

void DlgImageViewer::on_btnIgnore_clicked(bool)
{
    emit sig_returnIgnore();
}

void DlgImageViewer::slotPopupDeleteFile()
{
    // Uses the point where the menu was opened, not the present cursor position, which is over the
    // menu by now. Panes C and D, and a point outside all panes, lead to the message instead.
    const int pane = paneAt(posMenu);
    if (pane == 0 || pane == 1) {
        emit sigDeleteFile(pane);
        return;
    }
    showInvalidAction();
}

void DlgImageViewer::showInvalidAction()
{
    QMessageBox::information(this, tr("Invalid Action"), tr("Please Select Menu on ImageA or ImageB."),
                             QMessageBox::Ok);
}

void DlgImageViewer::slotPopupFileInfo(bool bval)
{
    ui.frmInfo->setVisible(bval);
    IniMng::instance()->setBool(IniKey::VIEW_FILE_INFO, bval);
    // Only "Fit Window Size" depends on the room the panes have, which changes when the panel
    // appears or goes; the other modes need no new drawing here.
    if (iZoomMode == 2)
        redraw();
}

void DlgImageViewer::slotPopupCmdButton(bool bval)
{
    ui.frmButton->setVisible(bval);
    ui.frmButtonHeader->setVisible(bval);
    IniMng::instance()->setBool(IniKey::VIEW_COMMAND_BUTTON, bval);
    if (iZoomMode == 2)
        redraw();
}

// Disabling hides both button frames but leaves the check mark and the stored setting alone, so
// enabling again can restore the user's choice from the check mark.
void DlgImageViewer::setCommandButtonEnabled(bool enable)
{
    actCmdButton->setEnabled(enable);
    if (enable) {
        slotPopupCmdButton(actCmdButton->isChecked());
        return;
    }
    ui.frmButton->hide();
    ui.frmButtonHeader->hide();
}

// ---- the context menu ----

int DlgImageViewer::paneAt(const QPoint& p) const
{
    const QWidget* panes[] = {scrollAreaA, scrollAreaB, scrollAreaC, scrollAreaD};
    for (int i = 0; i < 4; ++i) {
        const QWidget* pane = panes[i];
        // Hidden panes are passed over because they keep their last geometry and could otherwise
        // claim a point that now belongs to a visible pane.
        if (!pane->isVisible())
            continue;
        const QRect area(pane->mapTo(this, QPoint(0, 0)), pane->size());
        if (area.contains(p))
            return i;
    }
    return -1;
}

void DlgImageViewer::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint p = event->pos();
    QWidget* under = childAt(p);
    // A right press on "Del A,B" is a command of its own, the request to delete B, so it must not
    // open the menu as well.
    if (under && (under == btnDeleteABExt || btnDeleteABExt->isAncestorOf(under))) {
        event->ignore();
        return;
    }
    event->accept();
    // From here the check marks are brought in line with the viewer's state. setChecked does not
    // emit triggered, so none of the menu's slots run and nothing is redrawn.
    const QList<QAction*> modes = groupZoomMode->actions();
    if (iZoomMode >= 1 && iZoomMode <= modes.size())
        modes.at(iZoomMode - 1)->setChecked(true);
    groupZoomRate->setEnabled(iZoomMode != 2);
    // In the order of the zoom rate actions; a negative rate is a divisor. A rate of -4 is at
    // index 1 and checks "x1/4", a rate of 1 is at index 3 and checks "x1".
    const int rates[] = {-8, -4, -2, 1, 2, 4, 8};
    for (int i = 0; i < 7; ++i) {
        if (rates[i] == iZoomRate)
            groupZoomRate->actions().at(i)->setChecked(true);
    }
    const int rotations[] = {0, 90, 180, 270};
    for (int i = 0; i < 4; ++i) {
        if (rotations[i] == iRotA)
            groupRotA->actions().at(i)->setChecked(true);
        if (rotations[i] == iRotB)
            groupRotB->actions().at(i)->setChecked(true);
    }
    actMirrorLRA->setChecked(bMirrorLRA);
    actMirrorUDA->setChecked(bMirrorUDA);
    actMirrorLRB->setChecked(bMirrorLRB);
    actMirrorUDB->setChecked(bMirrorUDB);
    const QList<QAction*> diffs = groupDiffMode->actions();
    // iDiffMode counts from 1, so 3 checks "Xor x4" at index 2; a value outside 1 to 4 falls back
    // to "Xor".
    diffs.at(iDiffMode >= 1 && iDiffMode <= 4 ? iDiffMode - 1 : 0)->setChecked(true);
    // Stored before the menu opens, because slotPopupDeleteFile runs while exec is still waiting
    // and reads it to find the pane.
    posMenu = p;
    const int pane = paneAt(p);
    if (pane == 0)
        actDeleteFile->setEnabled(!bZipA);
    else if (pane == 1)
        actDeleteFile->setEnabled(!bZipB);
    execMenu(event->globalPos());
}

// Blocks until the menu is closed; the slot of the chosen action has run by the time it returns.
void DlgImageViewer::execMenu(const QPoint& globalPos)
{
    menuContext->exec(globalPos);
}
