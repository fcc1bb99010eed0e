// The image viewer's drawing: decoding both sides, rotation and mirroring, the common size of
// the zoom mode, the display at the zoom rate, the menu entries that change them, the coupled
// scroll panes and the layout of the comparison panes.

#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/PlatformFile.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/dialogs/ScrollArea2.h"
#include "gui/dialogs/ScrollArea3.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace {

// A picture's size as its headers tell it, without decoding; 0 x 0 when they tell nothing.
QSize storedSizeOf(QByteArray& bytes)
{
    // The buffer works on the caller's array and does not take it over, so the bytes have to
    // outlive both the buffer and the reader. QBuffer wants a pointer it could write through,
    // which is why the parameter is not const.
    QBuffer buffer(&bytes);
    if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly))
        return QSize(0, 0);
    QImageReader reader(&buffer);
    // Some formats do not tell their size ahead of decoding. The 0 x 0 returned then makes
    // decodeFactor answer 1.0, so decodeSide decodes in full and takes the size from the picture
    // itself.
    const QSize size = reader.size();
    return size.isValid() ? size : QSize(0, 0);
}

// The whole file, when it is a plain file within the decode limit; empty otherwise.
QByteArray readFile(const QString& path)
{
    // a fifo in the image's place is refused at once, never waited on
    return Platform::readRegularFile(path, AuxImg::maxDecodeBytes);
}

// The bytes of a 32-bit picture of this size; beyond any limit when it overflows.
qint64 pictureBytes(const QSize& size)
{
    // The cast comes first so that the product is formed in 64 bits: 30000 x 30000 x 4 is
    // 3,600,000,000, too much for an int. A negative side counts as 0, so an empty size passes a
    // limit test and has to be caught separately.
    return qint64(qMax(0, size.width())) * qMax(0, size.height()) * 4;
}

QString outOfMemory(const QSize& size)
{
    return QStringLiteral("Out of memory: %1 x %2").arg(size.width()).arg(size.height());
}

// Zoom rate codes in the order of groupZoomRate's entries: slotPopupMenuZoomRateGroup looks the
// code up by the action's position, so the two must change together.
const int kRates[] = {-8, -4, -2, 1, 2, 4, 8};

} // namespace

// ---- pure helpers ----

double DlgImageViewer::zoomFactor(int code)
{
    switch (code) {
    case -8:
        return 0.125;
    case -4:
        return 0.25;
    case -2:
        return 0.5;
    case 2:
        return 2.0;
    case 4:
        return 4.0;
    case 8:
        return 8.0;
    default:
        return 1.0;
    }
}

QSize DlgImageViewer::scaledSize(const QSize& size, double factor)
{
    // At factor 0.5, 5 x 3 becomes 3 x 2. A small picture can shrink to nothing: 3 x 3 at 0.125
    // gives 0 x 0, so callers must be ready for an empty size.
    return QSize(int(std::floor(size.width() * factor + 0.5)), int(std::floor(size.height() * factor + 0.5)));
}

QTransform DlgImageViewer::sideTransform(int rot, bool mirrorLR, bool mirrorUD)
{
    // The mirror matrices carry no offset although they flip to negative coordinates:
    // QImage::transformed makes up for the shift and returns the whole picture.
    QTransform m;
    if (mirrorLR && mirrorUD)
        m = QTransform(-1, 0, 0, -1, 0, 0);
    else if (mirrorLR)
        m = QTransform(-1, 0, 0, 1, 0, 0);
    else if (mirrorUD)
        m = QTransform(1, 0, 0, -1, 0, 0);
    if (rot == 90 || rot == 180 || rot == 270)
        m.rotate(rot);
    return m;
}

// ---- decoding ----

double DlgImageViewer::decodeFactor(bool sideA, const QSize& stored) const
{
    // the comparison works on full pictures
    if (bCompImage || stored.isEmpty())
        return 1.0;
    if (iZoomMode == 2) {
        const QScrollArea* pane = sideA ? scrollAreaA : scrollAreaB;
        const int rot = sideA ? iRotA : iRotB;
        // Rotation follows decoding, so the pane has to hold the turned picture. With 4000 x 3000
        // stored, a rotation of 90 and a room of 600 x 400, the turned size is 3000 x 4000 and the
        // factor min(0.2, 0.1) = 0.1: the decode yields 400 x 300, which turns into 300 x 400.
        const QSize turned = (rot == 90 || rot == 270) ? stored.transposed() : stored;
        const QSize room = pane->size() - QSize(2, 2);
        // A pane of 2 pixels or less would give a zero or negative factor; the full size is used
        // instead.
        if (room.isEmpty())
            return 1.0;
        return qMin(1.0, qMin(double(room.width()) / turned.width(), double(room.height()) / turned.height()));
    }
    // Only a reduction is done while decoding. Rates of 1 and above decode at full size and are
    // enlarged by redraw when it fills the labels.
    return qMin(1.0, dZoomRate);
}

QImage DlgImageViewer::decodeSide(bool sideA, double* factor, QSize* stored) const
{
    QByteArray bytes = (sideA ? bZipA : bZipB) ? (sideA ? zipDataA : zipDataB) : readFile(sideA ? strPathA : strPathB);
    *stored = storedSizeOf(bytes);
    *factor = decodeFactor(sideA, *stored);
    QImage image;
    // The lower bound of 1 x 1 keeps a tiny picture at a small rate from asking for an empty
    // decode.
    if (*factor < 1.0)
        image = AuxImg::decodeImageScaled(QString(), bytes, scaledSize(*stored, *factor).expandedTo(QSize(1, 1)));
    else
        image = AuxImg::decodeImage(QString(), bytes);
    // A failed decode reports neutral values, so no later division uses a factor that belongs to
    // no picture. After a full decode the picture's own size replaces what the headers said; after
    // a reduced one the header size stays, since the picture no longer shows it.
    if (image.isNull()) {
        *stored = QSize(0, 0);
        *factor = 1.0;
    } else if (*factor >= 1.0) {
        *stored = image.size();
    }
    return image;
}

void DlgImageViewer::prepareSide(bool sideA)
{
    QImage& image = sideA ? imageA : imageB;
    bool& load = sideA ? bLoadA : bLoadB;
    double& kept = sideA ? dDecodeA : dDecodeB;
    // An empty side is decoded only right after it was given a source. The flag is cleared before
    // the attempt, so a source that cannot be decoded is not tried again at every redraw.
    if (image.isNull() && !load)
        return;
    load = false;
    const QTransform m =
        sideA ? sideTransform(iRotA, bMirrorLRA, bMirrorUDA) : sideTransform(iRotB, bMirrorLRB, bMirrorUDB);
    const bool turns = !m.isIdentity();
    const bool zip = sideA ? bZipA : bZipB;
    const QString& path = sideA ? strPathA : strPathB;
    if (zip || AuxFile::isFile(path)) {
        double factor = 1.0;
        QSize stored;
        // The fresh picture replaces the one that the last redraw turned and brought to the common
        // size, so neither step adds up from redraw to redraw.
        image = decodeSide(sideA, &factor, &stored);
        kept = factor;
        (sideA ? sizeImageA : sizeImageB) = stored;
    } else if (!image.isNull()) {
        // the file has gone: the side keeps its picture, at the factor the view needs now
        const double want = decodeFactor(sideA, image.size());
        // The ratio leads from the factor the picture has to the one wanted: kept at 0.5 and
        // wanted at 0.25, it is scaled by 0.5. Going back up enlarges the reduced pixels; lost
        // detail does not return.
        if (want != kept && kept > 0.0) {
            image = image.scaled(scaledSize(image.size(), want / kept), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            kept = want;
        }
    }
    if (turns && !image.isNull())
        image = image.transformed(m, Qt::FastTransformation);
}

// A picture drawn at the top left of a new black 32-bit picture of the size; scaled to fit it
// first when fit is set. The picture as it was when the new one cannot be made.
static QImage onCanvas(const QImage& image, const QSize& size, bool fit)
{
    // Checked before anything is allocated. Callers cannot count on the requested size, because
    // each failure here hands back the picture unchanged.
    if (pictureBytes(size) > AuxImg::maxDecodeBytes)
        return image;
    // Fitting keeps the proportions: 400 x 300 on an 800 x 800 canvas is drawn as 800 x 600 and
    // leaves the lowest 200 rows black.
    const QImage drawn = fit ? image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation) : image;
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull() || drawn.isNull())
        return image;
    // what the picture does not cover is black, never left as the allocation had it
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, drawn);
    painter.end();
    return canvas;
}

void DlgImageViewer::bringToCommonSize()
{
    // With one side empty the other sets the common size; with both empty it is 0 x 0. No canvas
    // is needed as there is nothing to match.
    if (imageA.isNull() || imageB.isNull()) {
        sizeCommon = imageA.isNull() ? imageB.size() : imageA.size();
        return;
    }
    const QSize a = imageA.size(), b = imageB.size();
    if (a == b) {
        sizeCommon = a;
        return;
    }
    // Mode 3 fits B to A's size and mode 4 fits A to B's.
    switch (iZoomMode) {
    case 3:
        sizeCommon = a;
        imageB = onCanvas(imageB, a, true);
        break;
    case 4:
        sizeCommon = b;
        imageA = onCanvas(imageA, b, true);
        break;
    default: {
        const bool fit = iZoomMode == 2;
        // The smallest size that holds both: 800 x 600 and 640 x 700 give 800 x 700, so both sides
        // get a canvas. Without fit the pixels keep their scale, and the comparison later sees the
        // padding as black.
        sizeCommon = a.expandedTo(b);
        if (a != sizeCommon)
            imageA = onCanvas(imageA, sizeCommon, fit);
        if (b != sizeCommon)
            imageB = onCanvas(imageB, sizeCommon, fit);
        break;
    }
    }
}

void DlgImageViewer::showScaled(QLabel* label, const QImage& image, const QSize& size, bool keepAspect)
{
    QImage shown;
    if (!size.isEmpty() && pictureBytes(size) <= AuxImg::maxDecodeBytes)
        shown = image.scaled(size, keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // One test covers an empty size, a size over the limit and a scaling that failed.
    if (shown.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(outOfMemory(size));
        return;
    }
    // The text is cleared before the pixmap is set, because a QLabel holds one or the other and
    // setText would drop the new pixmap.
    label->setText(QString());
    label->setPixmap(QPixmap::fromImage(shown));
}

void DlgImageViewer::redraw()
{
    // The blocks belong to the previous pictures. Unless updateCompImage fills the list again
    // below, a double click finds nothing to step to.
    blockList.clear();
    // Both sides are turned before their sizes are compared, since a quarter turn swaps width and
    // height.
    prepareSide(true);
    prepareSide(false);
    bringToCommonSize();
    // in modes 1, 3 and 4 both sides were decoded at the same factor; the rate is what is
    // left of it
    const double decoded = imageA.isNull() ? dDecodeB : dDecodeA;
    // At x0.25 a side decoded at 0.25 is shown at rate 1. With the comparison on, it is decoded in
    // full and shown at 0.25. At x4 the decode is full and the rate 4.
    const double rate = dZoomRate / (decoded > 0.0 ? decoded : 1.0);
    struct Side
    {
        QImage& image;
        QLabel* label;
        QScrollArea* pane;
    };
    const Side sides[] = {{imageA, ui.labelA, scrollAreaA}, {imageB, ui.labelB, scrollAreaB}};
    for (const Side& s : sides) {
        if (s.image.isNull())
            continue;
        // "Fit Window Size" ignores the zoom rate for A and B and fills each pane as far as the
        // proportions allow.
        const QSize size = iZoomMode == 2 ? s.pane->size() - QSize(2, 2) : scaledSize(sizeCommon, rate);
        showScaled(s.label, s.image, size, true);
    }
    ui.labelA->setToolTip(strPathA);
    ui.labelB->setToolTip(strPathB);
    // Runs after A and B are shown, because it compares the pictures at their common size and
    // matches pane C's label to A's.
    if (bCompImage)
        updateCompImage();
    fillInfoPanel();
}

// ---- menu entries ----

void DlgImageViewer::slotPopupMenuRedraw()
{
    redraw();
}

void DlgImageViewer::slotPopupMenuZoomActGroup(QAction* action)
{
    const int i = groupZoomMode->actions().indexOf(action);
    // The position in the group is the mode less one; an action from elsewhere has index -1 and
    // selects mode 1.
    iZoomMode = i >= 0 ? i + 1 : 1;
    redraw();
}

void DlgImageViewer::slotPopupMenuZoomRateGroup(QAction* action)
{
    const int i = groupZoomRate->actions().indexOf(action);
    // The group may hold no more entries than kRates, as the index is used unchecked at the upper
    // end.
    iZoomRate = i >= 0 ? kRates[i] : 1;
    dZoomRate = zoomFactor(iZoomRate);
    redraw();
}

static int rotationOf(QActionGroup* group, QAction* action)
{
    const int i = group->actions().indexOf(action);
    // Entries stand for quarter turns in order: index 3 is 270 degrees, and an unknown action
    // gives 0.
    return i > 0 ? i * 90 : 0;
}

void DlgImageViewer::slotPopupMenuImageARotGroup(QAction* action)
{
    iRotA = rotationOf(groupRotA, action);
    redraw();
}

void DlgImageViewer::slotPopupImageAMirrLR(bool bval)
{
    // Like the other entries for a side, this only records the state; redraw builds the whole
    // transform from it.
    bMirrorLRA = bval;
    redraw();
}

void DlgImageViewer::slotPopupImageAMirrUD(bool bval)
{
    bMirrorUDA = bval;
    redraw();
}

void DlgImageViewer::slotPopupImageAReset()
{
    iRotA = 0;
    bMirrorLRA = bMirrorUDA = false;
    redraw();
}

void DlgImageViewer::slotPopupMenuImageBRotGroup(QAction* action)
{
    iRotB = rotationOf(groupRotB, action);
    redraw();
}

void DlgImageViewer::slotPopupImageBMirrLR(bool bval)
{
    bMirrorLRB = bval;
    redraw();
}

void DlgImageViewer::slotPopupImageBMirrUD(bool bval)
{
    bMirrorUDB = bval;
    redraw();
}

void DlgImageViewer::slotPopupImageBReset()
{
    iRotB = 0;
    bMirrorLRB = bMirrorUDB = false;
    redraw();
}

// ---- scrolling ----

void DlgImageViewer::slotScrollStep(int ix, int iy)
{
    // Without this the scroll bars could still have the range of the previous picture and would
    // clamp the new positions to it.
    settlePanes();
    // In mode 2 A and B are fitted to their panes, while pane C is still drawn at the zoom rate
    // and needs scrolling.
    if (iZoomMode != 2) {
        scrollAreaA->horizontalScrollBar()->setValue(ix);
        scrollAreaA->verticalScrollBar()->setValue(iy);
        scrollAreaB->horizontalScrollBar()->setValue(ix);
        scrollAreaB->verticalScrollBar()->setValue(iy);
    }
    scrollAreaC->horizontalScrollBar()->setValue(ix);
    scrollAreaC->verticalScrollBar()->setValue(iy);
}

void DlgImageViewer::slot_slider_H(int value)
{
    // A scroll bar already at the value emits no change, so setting the pane that was moved is
    // harmless.
    for (QScrollArea* pane : {static_cast<QScrollArea*>(scrollAreaA), static_cast<QScrollArea*>(scrollAreaB),
                              static_cast<QScrollArea*>(scrollAreaC)})
        pane->horizontalScrollBar()->setValue(value);
    // The frame in the overview marks what pane C shows, so it has to follow each move.
    if (bCompImage)
        drawOverviewFrame();
}

void DlgImageViewer::slot_slider_V(int value)
{
    for (QScrollArea* pane : {static_cast<QScrollArea*>(scrollAreaA), static_cast<QScrollArea*>(scrollAreaB),
                              static_cast<QScrollArea*>(scrollAreaC)})
        pane->verticalScrollBar()->setValue(value);
    if (bCompImage)
        drawOverviewFrame();
}

void DlgImageViewer::settlePanes()
{
    for (QScrollArea* pane : {static_cast<QScrollArea*>(scrollAreaA), static_cast<QScrollArea*>(scrollAreaB),
                              static_cast<QScrollArea*>(scrollAreaC)}) {
        if (QLayout* layout = pane->widget()->layout())
            layout->activate();
        // makes the pane size its contents and its scroll bars again
        pane->setWidgetResizable(true);
    }
}

void DlgImageViewer::centreOn(int x, int y)
{
    settlePanes();
    // The page step is the visible width: for x = 500 and a page of 300 the position is 350, which
    // shows 350 to 650. Near an edge setValue clamps the result to the range.
    const int h = x - scrollAreaA->horizontalScrollBar()->pageStep() / 2;
    const int v = y - scrollAreaA->verticalScrollBar()->pageStep() / 2;
    for (QScrollArea* pane : {static_cast<QScrollArea*>(scrollAreaA), static_cast<QScrollArea*>(scrollAreaB),
                              static_cast<QScrollArea*>(scrollAreaC)}) {
        pane->horizontalScrollBar()->setValue(h);
        pane->verticalScrollBar()->setValue(v);
    }
}

// ---- layout ----

void DlgImageViewer::setCompVisible(bool show)
{
    // decodeFactor reads this flag, so the pictures held may be reduced ones until the caller
    // redraws, as slotPopupCompImage does.
    bCompImage = show;
    scrollAreaC->setVisible(show);
    scrollAreaD->setVisible(show);
    const QSize a = scrollAreaA->size(), b = scrollAreaB->size(), c = scrollAreaC->size();
    if (show) {
        // Panes A and C of nearly equal height mean that the space is already split, and the sizes
        // are left alone.
        if (qAbs(a.height() - c.height()) < 6)
            return;
        // The four panes share what A and C hold in height: 600 and 200 become 400 each.
        const QSize half((a.width() + b.width()) / 2, (a.height() + c.height()) / 2);
        for (QWidget* pane : {static_cast<QWidget*>(scrollAreaA), static_cast<QWidget*>(scrollAreaB),
                              static_cast<QWidget*>(scrollAreaC), static_cast<QWidget*>(scrollAreaD)})
            pane->resize(half);
        return;
    }
    // A hidden pane keeps its size, so C's height can be handed to A and B.
    const QSize full((a.width() + b.width()) / 2, a.height() + c.height());
    scrollAreaA->resize(full);
    scrollAreaB->resize(full);
}

void DlgImageViewer::resizeEvent(QResizeEvent* event)
{
    // The overview's size derives from panes A and D, so its picture and scale are made anew;
    // without a comparison picture the call returns at once.
    updateOverview();
    QDialog::resizeEvent(event);
}
