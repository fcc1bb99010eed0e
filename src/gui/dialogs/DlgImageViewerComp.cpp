// The image viewer's comparison: the channel-wise difference of A and B (pane C), the 8 x 8
// blocks that hold a difference, the overview of the difference (pane D) with the frame of
// what pane C shows, and the double click that steps through the blocks.

#include "core/AuxImg.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/dialogs/ScrollArea2.h"
#include "gui/dialogs/ScrollArea3.h"

#include <QAction>
#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int kMaxBlocks = 100;

QString outOfMemory(const QSize& size)
{
    return QStringLiteral("Out of memory: %1 x %2").arg(size.width()).arg(size.height());
}

// The amplification of a diff mode: the shift n of (d AND (0xFF >> n)) << n.
int diffShift(int diffMode)
{
    return diffMode >= 2 && diffMode <= 4 ? diffMode - 1 : 0;
}

// The difference of two colours, channel by channel, opaque.
inline QRgb diffColour(QRgb a, QRgb b, int n, int mask)
{
    const int r = ((qRed(a) ^ qRed(b)) & mask) << n;
    const int g = ((qGreen(a) ^ qGreen(b)) & mask) << n;
    const int bl = ((qBlue(a) ^ qBlue(b)) & mask) << n;
    return qRgb(r, g, bl);
}

// A colour table of 256 entries; indices past the image's own table are colour 0.
QVector<QRgb> fullTable(const QImage& image)
{
    QVector<QRgb> table = image.colorTable();
    table.resize(256);
    return table;
}

bool is32(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
}

// Both 1-bit (most significant bit first): a pixel counts 255 or 0 by its image's colour
// table, and the difference is grey, 0 or 255, whatever the diff mode.
void diffMono(const QImage& a, const QImage& b, QImage& out)
{
    auto zeroIsBlack = [](const QImage& im) {
        const QVector<QRgb> t = im.colorTable();
        return !t.isEmpty() && t.at(0) == qRgba(0, 0, 0, 255);
    };
    // a set bit counts 255 when colour 0 is opaque black: flip the bytes of the other kind,
    // so that a set bit always means 255
    const uchar flipA = zeroIsBlack(a) ? 0x00 : 0xFF;
    const uchar flipB = zeroIsBlack(b) ? 0x00 : 0xFF;
    const int w = out.width(), h = out.height();
    const int fullBytes = w / 8;
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        QRgb* po = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int k = 0; k < fullBytes; ++k) {
            const uchar d = uchar((pa[k] ^ flipA) ^ (pb[k] ^ flipB));
            QRgb* o = po + 8 * k;
            for (int bit = 0; bit < 8; ++bit)
                o[bit] = (d & (0x80 >> bit)) ? white : black;
        }
        for (int x = 8 * fullBytes; x < w; ++x) {
            const int shift = 7 - (x & 7);
            const int va = ((pa[x >> 3] ^ flipA) >> shift) & 1;
            const int vb = ((pb[x >> 3] ^ flipB) >> shift) & 1;
            po[x] = (va ^ vb) ? white : black;
        }
    }
}

// Both 8-bit indexed: one table entry per pair of colour indices.
void diffIndexed(const QImage& a, const QImage& b, QImage& out, int n, int mask)
{
    const QVector<QRgb> ta = fullTable(a), tb = fullTable(b);
    std::vector<QRgb> pairs(256 * 256);
    for (int j = 0; j < 256; ++j)
        for (int i = 0; i < 256; ++i)
            pairs[size_t(j) * 256 + size_t(i)] = diffColour(ta.at(i), tb.at(j), n, mask);
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        QRgb* po = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            po[x] = pairs[size_t(pb[x]) * 256 + size_t(pa[x])];
    }
}

// Both 32-bit (with or without alpha): the colour bytes of each pixel combined as they are
// stored, the alpha byte left out (the result is opaque).
void diff32(const QImage& a, const QImage& b, QImage& out, int n, int mask)
{
    const quint32 keep = quint32(mask) * 0x010101u;
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        const quint32* pa = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const quint32* pb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        quint32* po = reinterpret_cast<quint32*>(out.scanLine(y));
        if (n == 0) {
            // eight bytes at a time
            int x = 0;
            for (; x + 1 < w; x += 2) {
                quint64 va, vb;
                std::memcpy(&va, pa + x, 8);
                std::memcpy(&vb, pb + x, 8);
                const quint64 d = ((va ^ vb) & 0x00FFFFFF00FFFFFFull) | 0xFF000000FF000000ull;
                std::memcpy(po + x, &d, 8);
            }
            for (; x < w; ++x)
                po[x] = ((pa[x] ^ pb[x]) & 0x00FFFFFFu) | 0xFF000000u;
            continue;
        }
        // each colour byte keeps its low bits, so the shift never reaches the next byte
        for (int x = 0; x < w; ++x)
            po[x] = (((pa[x] ^ pb[x]) & keep) << n) | 0xFF000000u;
    }
}

// One 32-bit picture and one 8-bit indexed picture: the indexed pixel's colour against the
// 32-bit pixel.
void diff32Indexed(const QImage& wide, const QImage& indexed, bool wideIsA, QImage& out, int n, int mask)
{
    const QVector<QRgb> table = fullTable(indexed);
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* pw = reinterpret_cast<const QRgb*>(wide.constScanLine(y));
        const uchar* pi = indexed.constScanLine(y);
        QRgb* po = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = table.at(pi[x]);
            po[x] = wideIsA ? diffColour(pw[x], c, n, mask) : diffColour(c, pw[x], n, mask);
        }
    }
}

// Any other pair, through the pixel look-up.
void diffAny(const QImage& a, const QImage& b, QImage& out, int n, int mask)
{
    const int w = out.width(), h = out.height();
    for (int y = 0; y < h; ++y) {
        QRgb* po = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            po[x] = diffColour(a.pixel(x, y), b.pixel(x, y), n, mask);
    }
}

// Up to kMaxBlocks distinct blocks that hold a difference, in the order a scan by pixel rows
// meets them; after a difference the scan goes on at the next block of the row.
void findBlocks(const QImage& diff, QList<QPoint>& blocks)
{
    blocks.clear();
    const int w = diff.width(), h = diff.height();
    const int columns = (w + 7) / 8;
    std::vector<bool> met(size_t(columns) * size_t((h + 7) / 8), false);
    for (int y = 0; y < h; ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(diff.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if ((p[x] & 0x00FFFFFFu) == 0)
                continue;
            const size_t at = size_t(y / 8) * size_t(columns) + size_t(x / 8);
            if (!met[at]) {
                met[at] = true;
                blocks.append(QPoint(x / 8, y / 8));
                if (blocks.size() >= kMaxBlocks)
                    return;
            }
            x = (x / 8) * 8 + 7;
        }
    }
}

// Whether a 32-bit picture of the size may be made.
bool fits(const QSize& size)
{
    return !size.isEmpty() && qint64(size.width()) * size.height() * 4 <= AuxImg::maxDecodeBytes;
}

// The inverse of a picture's pixel, the point kept inside the picture.
QColor inverseAt(const QImage& picture, int x, int y)
{
    const QRgb c = picture.pixel(qBound(0, x, picture.width() - 1), qBound(0, y, picture.height() - 1));
    return QColor(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), 255);
}

// The outline whose corners (x1, y1) and (x2, y2) are both drawn.
void drawOutline(QImage& picture, int x1, int y1, int x2, int y2, const QColor& colour)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
}

} // namespace

QImage DlgImageViewer::diffImage(const QImage& a, const QImage& b, int diffMode, QList<QPoint>* blocks)
{
    if (blocks)
        blocks->clear();
    const QSize area(qMin(a.width(), b.width()), qMin(a.height(), b.height()));
    if (area.isEmpty() || qint64(area.width()) * area.height() * 4 > AuxImg::maxDecodeBytes)
        return QImage();
    QImage out(area, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    const int n = diffShift(diffMode);
    const int mask = 0xFF >> n;
    const QImage::Format fa = a.format(), fb = b.format();
    if (fa == QImage::Format_Mono && fb == QImage::Format_Mono)
        diffMono(a, b, out);
    else if (fa == QImage::Format_Indexed8 && fb == QImage::Format_Indexed8)
        diffIndexed(a, b, out, n, mask);
    else if (is32(fa) && is32(fb))
        diff32(a, b, out, n, mask);
    else if (is32(fa) && fb == QImage::Format_Indexed8)
        diff32Indexed(a, b, true, out, n, mask);
    else if (fa == QImage::Format_Indexed8 && is32(fb))
        diff32Indexed(b, a, false, out, n, mask);
    else
        diffAny(a, b, out, n, mask);
    if (blocks)
        findBlocks(out, *blocks);
    return out;
}

void DlgImageViewer::makeDiffImage()
{
    imageComp = diffImage(imageA, imageB, iDiffMode, &blockList);
    if (imageComp.isNull()) {
        const QSize area(qMin(imageA.width(), imageB.width()), qMin(imageA.height(), imageB.height()));
        ui.labelC->setPixmap(QPixmap());
        ui.labelC->setText(outOfMemory(area));
        return;
    }
    ui.labelC->setText(QString());
}

void DlgImageViewer::updateCompImage()
{
    setCursor(Qt::WaitCursor);
    blockList.clear();
    if (imageA.isNull() || imageB.isNull()) {
        imageComp = imageCompKeep = imageOverview = QImage();
        for (QLabel* label : {ui.labelC, ui.labelD}) {
            label->setText(QString());
            label->setPixmap(QPixmap());
        }
        setCursor(Qt::ArrowCursor);
        return;
    }
    makeDiffImage();
    if (imageComp.isNull()) {
        imageCompKeep = imageOverview = QImage();
        ui.labelD->setText(QString());
        ui.labelD->setPixmap(QPixmap());
        setCursor(Qt::ArrowCursor);
        return;
    }
    imageCompKeep = imageComp;
    showScaled(ui.labelC, imageComp, scaledSize(imageComp.size(), dZoomRate), false);
    if (ui.labelC->size() != ui.labelA->size())
        ui.labelC->resize(ui.labelA->size());
    updateOverview();
    setCursor(Qt::ArrowCursor);
}

void DlgImageViewer::updateOverview()
{
    if (imageComp.width() <= 0 || imageComp.height() <= 0)
        return;
    const QSize target(int(std::floor((scrollAreaA->width() + scrollAreaD->width()) / 2.0 + 0.5)),
                       int(std::floor((scrollAreaA->height() + scrollAreaD->height()) / 2.0 + 0.5)));
    imageOverview = target.isEmpty() ? QImage() : imageComp.scaled(target, Qt::KeepAspectRatio, Qt::FastTransformation);
    scrollAreaD->dScale = double(imageOverview.width()) / imageComp.width() / dZoomRate;
    if (imageOverview.isNull()) {
        ui.labelD->setPixmap(QPixmap());
        ui.labelD->setText(QStringLiteral("Low Memory"));
        return;
    }
    ui.labelD->setText(QString());
    ui.labelD->setPixmap(QPixmap::fromImage(imageOverview));
    drawOverviewFrame();
}

void DlgImageViewer::drawOverviewFrame()
{
    // nothing to frame, and no scale to frame it by, without an overview
    if (imageOverview.isNull() || imageComp.width() <= 0 || !(dZoomRate > 0.0))
        return;
    const double m = double(imageOverview.width()) / imageComp.width() / dZoomRate;
    auto round = [](double v) { return int(std::floor(v + 0.5)); };
    const int t = round(scrollAreaC->horizontalScrollBar()->value() * m);
    const int v = round(scrollAreaC->verticalScrollBar()->value() * m);
    const int a = round(scrollAreaC->width() * m);
    const int b = round(scrollAreaC->height() * m);
    QImage copy = imageOverview.convertToFormat(QImage::Format_RGB32);
    drawOutline(copy, t - 1, v - 1, t + a, v + b, inverseAt(copy, t, v));
    ui.labelD->setPixmap(QPixmap::fromImage(copy));
}

void DlgImageViewer::slotPopupCompImage()
{
    setCompVisible(actCompImage->isChecked());
    redraw();
}

void DlgImageViewer::slotPopupMenuDiffModeGroup(QAction* action)
{
    const int i = groupDiffMode->actions().indexOf(action);
    iDiffMode = i >= 0 ? i + 1 : 1;
    if (bCompImage)
        updateCompImage();
}

void DlgImageViewer::outlineBlock(QImage& picture, int px, int py, int s)
{
    drawOutline(picture, px - 1, py - 1, px + s, py + s, inverseAt(picture, px, py));
}

void DlgImageViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    stepToNextBlock();
}

// The process-wide place in the block list of the double-click stepping.
static int iBlockIndex = 0;

void DlgImageViewer::stepToNextBlock()
{
    if (blockList.isEmpty())
        return;
    if (iBlockIndex >= blockList.size() || iBlockIndex < 0)
        iBlockIndex = 0;
    const QPoint block = blockList.at(iBlockIndex);
    const double r = dZoomRate;
    auto round = [](double v) { return int(std::floor(v + 0.5)); };
    const int px = round(8 * block.x() * r), py = round(8 * block.y() * r), s = round(8 * r);
    const QSize size = scaledSize(sizeCommon, r);
    struct Side
    {
        const QImage& image;
        QLabel* label;
    };
    for (const Side& side : {Side{imageA, ui.labelA}, Side{imageB, ui.labelB}}) {
        if (side.image.isNull())
            continue;
        QImage picture = fits(size) ? side.image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation) : QImage();
        if (picture.isNull()) {
            side.label->setPixmap(QPixmap());
            side.label->setText(outOfMemory(size));
            continue;
        }
        picture = picture.convertToFormat(QImage::Format_RGB32);
        outlineBlock(picture, px, py, s);
        side.label->setText(QString());
        side.label->setPixmap(QPixmap::fromImage(picture));
    }
    imageComp = imageCompKeep;
    const QSize compSize = scaledSize(imageComp.size(), r);
    QImage picture =
        fits(compSize) ? imageComp.scaled(compSize, Qt::IgnoreAspectRatio, Qt::FastTransformation) : QImage();
    if (picture.isNull()) {
        ui.labelC->setPixmap(QPixmap());
        ui.labelC->setText(outOfMemory(compSize));
    } else {
        outlineBlock(picture, px, py, s);
        ui.labelC->setText(QString());
        ui.labelC->setPixmap(QPixmap::fromImage(picture));
    }
    centreOn(px, py);
    ++iBlockIndex;
}

int DlgImageViewer::blockIndex()
{
    return iBlockIndex;
}

void DlgImageViewer::setBlockIndex(int index)
{
    iBlockIndex = index;
}
