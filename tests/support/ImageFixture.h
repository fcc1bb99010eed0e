#pragma once

// Image files built in memory, including the ones no Qt writer makes: GIF pictures, run-length
// coded BMPs, icons around any image bytes, progressive JPEGs, and the places where a file can
// be cut short.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace ImageFixture {

inline void putLe16(QByteArray& out, int v)
{
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

inline void putLe32(QByteArray& out, quint32 v)
{
    putLe16(out, int(v & 0xffff));
    putLe16(out, int(v >> 16));
}

// Encodes with Qt's writer of the format ("PNG", "JPG", "BMP", "ICO", "XBM" ...).
inline QByteArray encode(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

// The 6 x 6 x 6 colour cube, padded to 256 entries, as a GIF colour table.
inline QByteArray gifPalette()
{
    QByteArray table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                table += char(r * 51);
                table += char(g * 51);
                table += char(b * 51);
            }
    return table + QByteArray((256 - 216) * 3, '\0');
}

// LZW data of 8-bit colour indices at a fixed code width of 9 bits (a clear code before
// every 253 literals keeps the code table from growing), as code size and sub-blocks.
inline QByteArray gifLzw(const QByteArray& indices)
{
    QByteArray packed;
    quint32 acc = 0;
    int nbits = 0;
    auto put = [&](int code) {
        acc |= quint32(code) << nbits;
        nbits += 9;
        for (; nbits >= 8; nbits -= 8, acc >>= 8)
            packed += char(acc & 0xff);
    };
    for (int i = 0; i < indices.size(); ++i) {
        if (i % 253 == 0)
            put(256);
        put(uchar(indices.at(i)));
    }
    put(257);
    if (nbits > 0)
        packed += char(acc & 0xff);
    QByteArray blocks(1, char(8));
    for (int i = 0; i < packed.size(); i += 255) {
        const QByteArray part = packed.mid(i, 255);
        blocks += char(part.size());
        blocks += part;
    }
    return blocks + QByteArray(1, '\0');
}

// The signature and logical screen of a GIF with the colour cube as its global table.
inline QByteArray gifHeader(int screenW, int screenH)
{
    QByteArray out("GIF89a");
    putLe16(out, screenW);
    putLe16(out, screenH);
    out += char(0xf7); // a global colour table of 256 entries
    out += char(0);
    out += char(0);
    return out + gifPalette();
}

// An image descriptor at (0, 0) of w x h without a local colour table.
inline QByteArray gifDescriptor(int w, int h)
{
    QByteArray d(1, ',');
    putLe16(d, 0);
    putLe16(d, 0);
    putLe16(d, w);
    putLe16(d, h);
    return d + QByteArray(1, '\0');
}

// The picture in the nearest colours of the cube, one frame on a screen of its own size.
inline QByteArray gif(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    QByteArray indices;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            indices += char((qRed(c) + 25) / 51 * 36 + (qGreen(c) + 25) / 51 * 6 + (qBlue(c) + 25) / 51);
        }
    return gifHeader(img.width(), img.height()) + gifDescriptor(img.width(), img.height()) + gifLzw(indices) +
           QByteArray(1, ';');
}

// Where the compressed picture of a GIF made by gif() starts: after the screen, the colour
// table, the image descriptor and the code size.
inline int gifPictureStart()
{
    return 13 + 256 * 3 + 10 + 1;
}

// Where the entropy-coded data of the n-th scan (from 0) of a JPEG starts, just after its
// header; -1 when there is no such scan.
inline int jpegScanStart(const QByteArray& jpeg, int n = 0)
{
    int sos = -1;
    for (int i = 0; i <= n; ++i) {
        sos = jpeg.indexOf(QByteArray("\xff\xda", 2), sos + 1);
        if (sos < 0 || sos + 4 > jpeg.size())
            return -1;
    }
    return sos + 2 + (uchar(jpeg.at(sos + 2)) << 8 | uchar(jpeg.at(sos + 3)));
}

// The JPEG with the picture size in its frame header replaced: the scans then hold far less
// data than the header promises.
inline QByteArray withJpegSize(QByteArray jpeg, int w, int h)
{
    for (int i = 0; i + 9 < jpeg.size(); ++i) {
        const uchar m = uchar(jpeg.at(i + 1));
        if (uchar(jpeg.at(i)) == 0xff && (m == 0xc0 || m == 0xc2)) {
            qToBigEndian<quint16>(quint16(h), jpeg.data() + i + 5);
            qToBigEndian<quint16>(quint16(w), jpeg.data() + i + 7);
            break;
        }
    }
    return jpeg;
}

// An 8-bit run-length coded BMP of a grey picture: one run per pixel, an end-of-line code
// after every row and, when asked, the end-of-bitmap code.
inline QByteArray bmpRle8(const QImage& image, bool endCode = true)
{
    const QImage img = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = img.height() - 1; y >= 0; --y) {
        for (int x = 0; x < img.width(); ++x) {
            pixels += char(1);
            pixels += char(img.constScanLine(y)[x]);
        }
        pixels += QByteArray(2, '\0');
    }
    if (endCode)
        pixels += QByteArray("\0\1", 2);
    QByteArray out("BM");
    putLe32(out, quint32(14 + 40 + 1024 + pixels.size()));
    putLe32(out, 0);
    putLe32(out, 14 + 40 + 1024);
    putLe32(out, 40);
    putLe32(out, quint32(img.width()));
    putLe32(out, quint32(img.height()));
    putLe16(out, 1); // planes
    putLe16(out, 8); // bits a pixel
    putLe32(out, 1); // RLE8
    putLe32(out, quint32(pixels.size()));
    putLe32(out, 0);
    putLe32(out, 0);
    putLe32(out, 256);
    putLe32(out, 0);
    for (int i = 0; i < 256; ++i) {
        out += QByteArray(3, char(i));
        out += char(0);
    }
    return out + pixels;
}

// An icon file whose one directory entry claims dirW x dirH (0 stands for 256) and holds the
// image bytes as they are.
inline QByteArray ico(const QByteArray& image, int dirW, int dirH)
{
    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1); // an icon
    putLe16(out, 1); // one entry
    out += char(dirW & 0xff);
    out += char(dirH & 0xff);
    out += QByteArray(2, '\0');
    putLe16(out, 1);  // planes
    putLe16(out, 32); // bits a pixel
    putLe32(out, quint32(image.size()));
    putLe32(out, 22);
    return out + image;
}

} // namespace ImageFixture
