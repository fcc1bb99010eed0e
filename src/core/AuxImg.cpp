#include "core/AuxImg.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QSize>
#include <QVector>

#include <cstring>
#include <new>

const qint64 AuxImg::maxDecodeBytes = qint64(512) * 1024 * 1024;

namespace {

// The whole file, when it is a plain file not larger than the decode limit.
QByteArray readImageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential())
        return QByteArray();
    const qint64 size = file.size();
    if (size <= 0 || size > AuxImg::maxDecodeBytes)
        return QByteArray();
    return file.read(size);
}

// One bit per pixel. Set bits are white when colour 0 is exactly opaque black, otherwise
// black; the bit order follows the format.
void monoToGray(const QImage& image, unsigned char* out, int rowLength)
{
    const int w = image.width();
    const int h = image.height();
    const QVector<QRgb> table = image.colorTable();
    const bool zeroIsBlack = !table.isEmpty() && table.at(0) == qRgba(0, 0, 0, 255);
    const unsigned char setValue = zeroIsBlack ? 255 : 0;
    const unsigned char clearValue = zeroIsBlack ? 0 : 255;
    const bool lsbFirst = image.format() == QImage::Format_MonoLSB;
    for (int y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(y);
        unsigned char* dst = out + size_t(y) * size_t(rowLength);
        for (int x = 0; x < w; ++x) {
            const int shift = lsbFirst ? (x & 7) : 7 - (x & 7);
            dst[x] = ((src[x >> 3] >> shift) & 1) ? setValue : clearValue;
        }
    }
}

// Eight-bit indexed: through a table of the grey of each colour; an index without a colour
// gives 0.
void indexedToGray(const QImage& image, unsigned char* out, int rowLength)
{
    const int w = image.width();
    const int h = image.height();
    unsigned char grey[256] = {};
    const QVector<QRgb> table = image.colorTable();
    for (int k = 0; k < table.size() && k < 256; ++k)
        grey[k] = AuxImg::grayOf(qRed(table.at(k)), qGreen(table.at(k)), qBlue(table.at(k)));
    for (int y = 0; y < h; ++y) {
        const uchar* src = image.constScanLine(y);
        unsigned char* dst = out + size_t(y) * size_t(rowLength);
        for (int x = 0; x < w; ++x)
            dst[x] = grey[src[x]];
    }
}

// 32-bit pixels (blue, green, red, alpha in memory); premultiplied ones are first brought
// back to their straight colour, as the pixel accessor gives it.
void rgb32ToGray(const QImage& image, unsigned char* out, int rowLength, bool premultiplied)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        unsigned char* dst = out + size_t(y) * size_t(rowLength);
        for (int x = 0; x < w; ++x) {
            const QRgb c = premultiplied ? qUnpremultiply(src[x]) : src[x];
            dst[x] = AuxImg::grayOf(qRed(c), qGreen(c), qBlue(c));
        }
    }
}

// Grey images are their own grey values (the weights add up to 32).
void grayscale8ToGray(const QImage& image, unsigned char* out, int rowLength)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y)
        std::memcpy(out + size_t(y) * size_t(rowLength), image.constScanLine(y), size_t(w));
}

// Every other format, through the pixel accessor.
void anyToGray(const QImage& image, unsigned char* out, int rowLength)
{
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        unsigned char* dst = out + size_t(y) * size_t(rowLength);
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            dst[x] = AuxImg::grayOf(qRed(c), qGreen(c), qBlue(c));
        }
    }
}

} // namespace

namespace AuxImg {

QImage decodeImage(const QString& path, const QByteArray& bytes)
{
    QByteArray data = bytes.isEmpty() ? readImageFile(path) : bytes;
    if (data.isEmpty())
        return QImage();
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) * 4 > maxDecodeBytes)
        return QImage();
    return reader.read();
}

unsigned char* toGray(const QImage& image)
{
    const int w = image.isNull() ? 0 : image.width();
    const int h = image.isNull() ? 0 : image.height();
    const int rowLength = grayRowLength(w);
    const size_t size = size_t(h) * size_t(rowLength);
    unsigned char* out = new (std::nothrow) unsigned char[size];
    if (!out)
        return nullptr;
    if (size == 0)
        return out;
    // the row padding (and anything a converter leaves) is zero
    std::memset(out, 0, size);
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        monoToGray(image, out, rowLength);
        break;
    case QImage::Format_Indexed8:
        indexedToGray(image, out, rowLength);
        break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        rgb32ToGray(image, out, rowLength, false);
        break;
    case QImage::Format_ARGB32_Premultiplied:
        rgb32ToGray(image, out, rowLength, true);
        break;
    case QImage::Format_Grayscale8:
        grayscale8ToGray(image, out, rowLength);
        break;
    default:
        anyToGray(image, out, rowLength);
        break;
    }
    return out;
}

} // namespace AuxImg
