#include "core/AuxImg.h"

#include "core/AuxJpeg.h"
#include "core/AuxLog.h"
#include "core/PlatformFile.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QList>
#include <QPixelFormat>
#include <QSize>
#include <QVector>

#include <cmath>
#include <cstring>
#include <new>

const qint64 AuxImg::maxDecodeBytes = qint64(512) * 1024 * 1024;

namespace {

quint32 le16(const uchar* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8;
}

quint32 le32(const uchar* p)
{
    return le16(p) | le16(p + 2) << 16;
}

quint32 be16(const uchar* p)
{
    return quint32(p[0]) << 8 | quint32(p[1]);
}

// What the look at the bytes before decoding found.
struct Inspection
{
    bool complete = false; // the bytes hold the whole picture that the reader decodes
    qint64 cost = -1;      // bytes the decode allocates; -1 when it cannot be told
};

// A picture of the given size in the given format. Formats below 32 bits a pixel count as
// 32 (the limit then stands for the same pixel count in every format); an unknown format
// counts as the deepest, 64.
qint64 pictureCost(const QSize& size, QImage::Format format)
{
    if (!size.isValid() || size.isEmpty())
        return -1;
    int bits = format == QImage::Format_Invalid ? 64 : int(QImage::toPixelFormat(format).bitsPerPixel());
    if (bits <= 0)
        bits = 64;
    bits = qMax(bits, 32);
    const qint64 line = (qint64(size.width()) * bits + 31) / 32 * 4;
    // Beyond any limit (and kept clear of overflow).
    const qint64 huge = qint64(1) << 62;
    return qint64(size.height()) > huge / line ? huge : line * size.height();
}

qint64 addCosts(qint64 a, qint64 b)
{
    return (a < 0 || b < 0) ? -1 : a + b;
}

// Start-of-frame markers: 0xC0 to 0xCF except the Huffman table, the reserved one and the
// arithmetic-coding conditioning.
bool isJpegFrame(uchar m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The coefficient buffers that libjpeg holds for the whole picture when it cannot decode
// scan by scan: 64 two-byte coefficients for every 8 x 8 block of every component, the
// blocks rounded up to whole MCUs. sof points at the frame header after its length.
qint64 jpegCoefficientBytes(const uchar* sof, qint64 len)
{
    if (len < 6)
        return -1;
    const qint64 h = be16(sof + 1);
    const qint64 w = be16(sof + 3);
    const int nf = sof[5];
    if (nf < 1 || len < 6 + 3 * qint64(nf))
        return -1;
    int hmax = 1;
    int vmax = 1;
    for (int i = 0; i < nf; ++i) {
        hmax = qMax(hmax, sof[7 + 3 * i] >> 4);
        vmax = qMax(vmax, sof[7 + 3 * i] & 15);
    }
    const qint64 mcuColumns = (w + 8 * hmax - 1) / (8 * hmax);
    const qint64 mcuRows = (h + 8 * vmax - 1) / (8 * vmax);
    qint64 total = 0;
    for (int i = 0; i < nf; ++i) {
        const int hs = qMax(1, sof[7 + 3 * i] >> 4);
        const int vs = qMax(1, sof[7 + 3 * i] & 15);
        total += mcuColumns * hs * mcuRows * vs * 128;
    }
    return total;
}

struct JpegLayout
{
    bool complete = false; // frame, scan and end marker all there
    qint64 extraBytes = 0; // coefficient buffers of a progressive or multi-scan picture
};

// Walks the markers of a JPEG up to its end marker. The entropy-coded data after a scan
// header runs to the next 0xFF that is neither a stuffed zero nor a restart marker; bytes
// after the end marker do not matter. A file cut short has no end marker: libjpeg would
// fill in the rest of the picture in grey.
JpegLayout walkJpeg(const QByteArray& data)
{
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    JpegLayout out;
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return out;
    const uchar* sof = nullptr;
    qint64 sofLen = 0;
    bool wholePicture = false; // libjpeg keeps every coefficient
    int scans = 0;
    qint64 pos = 2;
    for (;;) {
        const void* ff = pos < n ? std::memchr(p + pos, 0xFF, size_t(n - pos)) : nullptr;
        if (!ff)
            return out;
        pos = static_cast<const uchar*>(ff) - p;
        while (pos < n && p[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return out;
        const uchar m = p[pos++];
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7))
            continue;
        if (m == 0xD9)
            break;
        if (pos + 2 > n)
            return out;
        const qint64 len = be16(p + pos);
        if (len < 2 || pos + len > n)
            return out;
        if (isJpegFrame(m) && !sof) {
            sof = p + pos + 2;
            sofLen = len - 2;
            wholePicture = (m & 0x03) == 0x02; // progressive
        } else if (m == 0xDA) {
            if (!sof || sofLen < 6)
                return out;
            // a first scan with fewer components than the frame means several scans
            if (scans++ == 0 && (len < 3 || p[pos + 2] < sof[5]))
                wholePicture = true;
        }
        pos += len;
    }
    if (!sof || scans == 0)
        return out;
    out.complete = true;
    out.extraBytes = wholePicture ? jpegCoefficientBytes(sof, sofLen) : 0;
    return out;
}

// Skips GIF data sub-blocks (a length byte, that many bytes, up to a zero length) from pos;
// the position after them, or -1 when the bytes end first.
qint64 skipGifBlocks(const uchar* p, qint64 n, qint64 pos)
{
    while (pos < n) {
        const int len = p[pos++];
        if (len == 0)
            return pos;
        pos += len;
    }
    return -1;
}

// Walks a GIF up to the end of its first picture, the one the reader decodes; false when
// the bytes end before. screen gets the logical screen size, frame the picture's own.
bool walkGif(const QByteArray& data, QSize* screen, QSize* frame)
{
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    if (n < 13)
        return false;
    *screen = QSize(int(le16(p + 6)), int(le16(p + 8)));
    qint64 pos = 13;
    if (p[10] & 0x80)
        pos += qint64(3) << ((p[10] & 7) + 1);
    while (pos >= 0 && pos < n) {
        if (p[pos] == 0x21) {
            // an extension: its label, then sub-blocks
            pos = skipGifBlocks(p, n, pos + 2);
        } else if (p[pos] == 0x2C) {
            if (pos + 10 > n)
                return false;
            *frame = QSize(int(le16(p + pos + 5)), int(le16(p + pos + 7)));
            const uchar flags = p[pos + 9];
            pos += 10;
            if (flags & 0x80)
                pos += qint64(3) << ((flags & 7) + 1);
            // the LZW code size, then the picture's sub-blocks
            return skipGifBlocks(p, n, pos + 1) >= 0;
        } else {
            // the trailer, or anything else, before a picture
            return false;
        }
    }
    return false;
}

// Run-length coded BMP pixels (RLE8 or RLE4): complete at the end-of-bitmap code or when
// the line ends and skips have covered every row.
bool bmpRleComplete(const uchar* p, qint64 n, bool rle8, qint64 rows)
{
    qint64 pos = 0;
    qint64 row = 0;
    while (pos + 2 <= n) {
        const uchar count = p[pos];
        const uchar code = p[pos + 1];
        pos += 2;
        if (count != 0)
            continue; // a run of count pixels
        if (code == 0) {
            if (++row >= rows)
                return true;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (pos + 2 > n)
                return false;
            row += p[pos + 1];
            pos += 2;
            if (row >= rows)
                return true;
        } else {
            // code literal pixels, padded to an even byte count
            const qint64 len = rle8 ? code : (code + 1) / 2;
            pos += (len + 1) & ~qint64(1);
        }
    }
    return false;
}

// Whether a BMP holds all its pixel rows. The pixels start at the offset of the file
// header, but never inside the headers.
bool bmpComplete(const QByteArray& data)
{
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    if (n < 26)
        return false;
    const qint64 infoSize = le32(p + 14);
    qint64 w = 0;
    qint64 h = 0;
    int bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        w = le16(p + 18);
        h = le16(p + 20);
        bits = int(le16(p + 24));
    } else if (infoSize >= 40 && n >= 54) {
        w = qint32(le32(p + 18));
        h = qAbs(qint64(qint32(le32(p + 22))));
        bits = int(le16(p + 28));
        compression = le32(p + 30);
    } else {
        return false;
    }
    if (w <= 0 || h <= 0 || bits <= 0 || bits > 64)
        return false;
    const qint64 start = qMax(qint64(le32(p + 10)), 14 + infoSize);
    if (start >= n)
        return false;
    switch (compression) {
    case 0: // plain rows
    case 3: // bit fields
    case 6: // bit fields with alpha
        return (n - start) / ((w * bits + 31) / 32 * 4) >= h;
    case 1:
    case 2:
        return bmpRleComplete(p + start, n - start, compression == 1, h);
    default:
        return false;
    }
}

// An XBM holds its bits between braces: a file cut short misses the closing one.
bool xbmComplete(const QByteArray& data)
{
    const int open = data.indexOf('{');
    return open >= 0 && data.indexOf('}', open) > open;
}

// An icon or cursor: the reader decodes the first directory entry. An embedded PNG is
// decoded at the size of its own header, whatever the directory claims; the other entries
// (bitmaps) are decoded at the directory's size, which the reader bounds to 256.
Inspection inspectIco(const QByteArray& data, QImageReader& reader)
{
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    const qint64 n = data.size();
    Inspection r;
    if (n < 22 || le16(p) != 0 || le16(p + 4) == 0)
        return r;
    const qint64 size = le32(p + 14);
    const qint64 offset = le32(p + 18);
    if (offset + size > n)
        return r;
    r.complete = true;
    if (size >= 8 && std::memcmp(p + offset, "\x89PNG\r\n\x1a\n", 8) == 0) {
        QByteArray embedded = QByteArray::fromRawData(data.constData() + offset, int(n - offset));
        QBuffer buffer(&embedded);
        if (!buffer.open(QIODevice::ReadOnly))
            return r;
        QImageReader png(&buffer, "png");
        r.cost = pictureCost(png.size(), png.imageFormat());
    } else {
        r.cost = pictureCost(reader.size(), reader.imageFormat());
    }
    return r;
}

// Formats of one picture whose reader tells its size and depth before decoding and fails (a
// null image) when the picture is cut short.
bool isPlainFormat(const QByteArray& format)
{
    static const QList<QByteArray> formats{"png", "pbm", "pgm", "ppm", "tiff", "webp", "wbmp", "xpm"};
    return formats.contains(format);
}

// The checks before decoding, by the format the reader found in the content. Formats not
// named here (animations such as MNG, containers such as ICNS, any plugin added to Qt
// later) are not read: their allocations cannot be told from their headers.
Inspection inspect(const QByteArray& data, QImageReader& reader)
{
    const QByteArray format = reader.format().toLower();
    Inspection r;
    if (format == "jpeg" || format == "jpg") {
        const JpegLayout jpeg = walkJpeg(data);
        r.complete = jpeg.complete;
        r.cost = addCosts(pictureCost(reader.size(), reader.imageFormat()), jpeg.extraBytes);
    } else if (format == "gif") {
        // The reader allocates the logical screen, which its size() does not tell.
        QSize screen;
        QSize frame;
        r.complete = walkGif(data, &screen, &frame);
        r.cost = qMax(pictureCost(screen, QImage::Format_ARGB32), pictureCost(frame, QImage::Format_ARGB32));
        r.cost = qMax(r.cost, pictureCost(reader.size(), QImage::Format_ARGB32));
    } else if (format == "ico" || format == "cur") {
        r = inspectIco(data, reader);
    } else if (format == "bmp" || format == "xbm" || isPlainFormat(format)) {
        r.complete = format == "bmp" ? bmpComplete(data) : format == "xbm" ? xbmComplete(data) : true;
        r.cost = pictureCost(reader.size(), reader.imageFormat());
    }
    return r;
}

// The whole file, when it is a regular file not larger than the decode limit.
QByteArray readImageFile(const QString& path)
{
    if (path.isEmpty())
        return QByteArray();
    // never a fifo or a device put where an image was listed: it could block or never end
    QString why;
    const QByteArray bytes = Platform::readRegularFile(path, AuxImg::maxDecodeBytes, &why);
    if (bytes.isEmpty() && why == QLatin1String("not a regular file"))
        AuxLog::info(QStringLiteral("Image: ") + path + QStringLiteral(" left out, not a regular file"));
    return bytes;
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

// How the guarded decode delivers the picture.
struct DecodeRequest
{
    const QSize* fit = nullptr;    // scaled while decoding to fit into it, keeping the aspect ratio
    const QSize* sample = nullptr; // reduced to exactly this size by the fast transformation
};

// The guarded decode of decodeImage, decodeImageScaled and decodeImageSampled.
QImage decode(const QString& path, const QByteArray& bytes, const DecodeRequest& request)
{
    QByteArray data = bytes.isEmpty() ? readImageFile(path) : bytes;
    if (data.isEmpty())
        return QImage();
    if (request.sample && data.size() >= 2 && uchar(data.at(0)) == 0xFF && uchar(data.at(1)) == 0xD8) {
        // a JPEG (the content Qt's reader takes as one) is checked as below from its own
        // header, without the reader's plugin look-up, which every search worker would wait
        // on; whatever this cannot decode takes the reader's way
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        if (AuxJpeg::readHeader(data, &size, &format)) {
            const JpegLayout jpeg = walkJpeg(data);
            const qint64 cost = addCosts(pictureCost(size, format), jpeg.extraBytes);
            if (!jpeg.complete || cost < 0 || cost > AuxImg::maxDecodeBytes)
                return QImage();
            QImage small;
            if (AuxJpeg::decodeSampled(data, *request.sample, &small))
                return small;
        }
    }
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    const Inspection look = inspect(data, reader);
    if (!look.complete || look.cost < 0 || look.cost > AuxImg::maxDecodeBytes)
        return QImage();
    if (request.fit) {
        // the reader decodes straight at the small size where its format allows (JPEG)
        const QSize full = reader.size();
        if (!full.isValid() || full.isEmpty())
            return QImage();
        const QSize target = full.scaled(*request.fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        if (pictureCost(target, QImage::Format_ARGB32) > AuxImg::maxDecodeBytes)
            return QImage();
        reader.setScaledSize(target);
    }
    if (request.sample) {
        const QByteArray format = reader.format().toLower();
        QImage small;
        if ((format == "jpeg" || format == "jpg") && AuxJpeg::decodeSampled(data, *request.sample, &small))
            return small;
        const QImage image = reader.read();
        if (image.isNull())
            return image;
        return image.scaled(*request.sample, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return reader.read();
}

// For each of n target pixels, the source pixel of length whose span holds the target pixel's
// centre: ceil((2k + 1) length / 2n) - 1.
QVector<int> centreIndices(int length, int n)
{
    QVector<int> out(n);
    for (int k = 0; k < n; ++k)
        out[k] = int((qint64(2 * k + 1) * length + 2 * qint64(n) - 1) / (2 * qint64(n))) - 1;
    return out;
}

// The same for the paint engine's scaling blit. It draws the picture into a target of length
// times the scale factor, which can come out a hair below n, and steps through the source in
// 16.16 fixed point from the centre of the first pixel, in unsigned arithmetic. So it mostly
// reads the centre pixel, but one further where the target came out short.
QVector<int> blitIndices(int length, int n)
{
    QVector<int> out(n);
    const double scale = double(n) / length;
    const double drawn = length * scale;
    const double step = length / drawn;
    const quint32 ix = quint32(int(65536 * step));
    const quint32 first = quint32(int(std::ceil(0.5 * step * 65536))) - 1;
    for (int k = 0; k < n; ++k)
        out[k] = int((first + quint32(k) * ix) >> 16);
    return out;
}

} // namespace

namespace AuxImg {

QImage decodeImage(const QString& path, const QByteArray& bytes)
{
    return decode(path, bytes, DecodeRequest());
}

QImage decodeImageScaled(const QString& path, const QByteArray& bytes, const QSize& fit)
{
    if (fit.isEmpty())
        return QImage();
    DecodeRequest request;
    request.fit = &fit;
    return decode(path, bytes, request);
}

QImage decodeImageSampled(const QString& path, const QByteArray& bytes, const QSize& size)
{
    if (size.isEmpty())
        return QImage();
    DecodeRequest request;
    request.sample = &size;
    return decode(path, bytes, request);
}

bool fastScaleIndices(const QSize& source, const QSize& target, QImage::Format format, QVector<int>* columns,
                      QVector<int>* rows)
{
    columns->clear();
    rows->clear();
    if (source.isEmpty() || target.isEmpty())
        return false;
    if (format == QImage::Format_Grayscale8) {
        *columns = centreIndices(source.width(), target.width());
        *rows = centreIndices(source.height(), target.height());
        return true;
    }
    // past 32767 pixels a side the paint engine leaves its scaling blit for a slower path
    if (format != QImage::Format_RGB32 || source.width() > 32767 || source.height() > 32767)
        return false;
    *columns = blitIndices(source.width(), target.width());
    *rows = blitIndices(source.height(), target.height());
    return true;
}

qint64 decodeCost(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (data.isEmpty() || !buffer.open(QIODevice::ReadOnly))
        return -1;
    QImageReader reader(&buffer);
    return inspect(data, reader).cost;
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
