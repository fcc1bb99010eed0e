#pragma once

// Files built byte by byte whose large black pictures compress to a few hundred kilobytes:
// the shape of a decompression bomb.

#include "support/ImageFixture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>

#include <zlib.h>

namespace BombFixture {

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray body(type, 4);
    body += data;
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                          crc.data());
    return chunk + crc;
}

// A valid, black PNG of w x h pixels that is only a few hundred kilobytes long, of the given
// bit depth (8 or 16) and colour type (0 grey, 2 RGB, 4 grey and alpha, 6 RGBA).
inline QByteArray blackPng(int w, int h, int depth = 8, int colourType = 0)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(w), ihdr.data());
    qToBigEndian<quint32>(quint32(h), ihdr.data() + 4);
    ihdr[8] = char(depth);
    ihdr[9] = char(colourType); // no interlace
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;

    z_stream z{};
    deflateInit(&z, 6);
    const QByteArray row(w * channels * depth / 8 + 1, '\0'); // filter byte 0 and black pixels
    QByteArray idat;
    QByteArray buf(1 << 16, '\0');
    for (int y = 0; y < h; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = uInt(row.size());
        const int flush = (y == h - 1) ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = uInt(buf.size());
            deflate(&z, flush);
            idat.append(buf.constData(), buf.size() - int(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", QByteArray());
}

// Small files whose pictures are over the decoding limit, each in a way that the size in
// the file's first header does not show: a 16-bit PNG whose pixels take 8 bytes each, an
// icon whose directory claims 16 x 16 around a large PNG, a GIF whose 16 x 16 picture lies
// on a huge screen, and a progressive JPEG whose coefficients are kept for the whole
// picture. Each is within the limit at four bytes a pixel of its first header's size.
inline QList<QPair<QString, QByteArray>> hiddenBombs()
{
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(qRgb(40, 90, 160));
    return {
        {"16-bit png", blackPng(8200, 8200, 16, 2)},
        {"icon around a large png", ImageFixture::ico(blackPng(12000, 12000), 16, 16)},
        {"gif on a huge screen", ImageFixture::gifHeader(12000, 12000) + ImageFixture::gifDescriptor(16, 16) +
                                     ImageFixture::gifLzw(QByteArray(256, '\1')) + QByteArray(1, ';')},
        {"progressive jpeg", ImageFixture::withJpegSize(ImageFixture::encode(small, "JPG", true), 9000, 9000)},
    };
}

} // namespace BombFixture
