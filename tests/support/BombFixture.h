#pragma once

// PNG files built byte by byte: a large black picture that compresses to a small file, the
// shape of a decompression bomb.

#include <QByteArray>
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

// A valid, black, 8-bit grey PNG of w x h pixels that is only a few hundred kilobytes long.
inline QByteArray blackPng(int w, int h)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(w), ihdr.data());
    qToBigEndian<quint32>(quint32(h), ihdr.data() + 4);
    ihdr[8] = 8; // depth; colour type 0 (grey), no interlace

    z_stream z{};
    deflateInit(&z, 6);
    const QByteArray row(w + 1, '\0'); // filter byte 0 and w black pixels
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

} // namespace BombFixture
