#pragma once

// JPEG files written with libjpeg itself, in the layouts no Qt writer makes: any sampling
// factors, grey, RGB, CMYK and YCCK, progressive, arithmetic coding, one scan a component,
// restart intervals, an EXIF orientation.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace JpegFixture {

enum class Space
{
    Grey,
    YCbCr,
    Rgb,  // stored as RGB, without a colour transform
    Cmyk, // Adobe CMYK
    Ycck, // Adobe YCCK
};

enum class Coding
{
    Baseline,
    Optimized, // Huffman tables made for the picture
    Progressive,
    Arithmetic,
    ArithmeticProgressive,
    Scans,       // sequential, one scan a component
    RestartRows, // a restart marker every row of MCUs
    RestartMcus, // a restart marker every 7 MCUs
};

struct Options
{
    Space space = Space::YCbCr;
    // sampling factors (horizontal, vertical) of each component
    int h[4] = {1, 1, 1, 1};
    int v[4] = {1, 1, 1, 1};
    Coding coding = Coding::Baseline;
    int quality = 85;
    int exifOrientation = 0; // 0: no EXIF block
};

inline int components(Space s)
{
    return s == Space::Grey ? 1 : (s == Space::Cmyk || s == Space::Ycck) ? 4 : 3;
}

inline void failed(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "JpegFixture: libjpeg failed: %s\n", text);
    std::abort();
}

// An EXIF block (APP1) that holds only the orientation tag.
inline QByteArray exifOrientation(int orientation)
{
    QByteArray b("Exif\0\0II*\0\x08\0\0\0", 14);
    b += QByteArray("\x01\0", 2);                   // one entry
    b += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // orientation, SHORT, count 1
    b += char(orientation);
    b += QByteArray("\0\0\0", 3);
    b += QByteArray("\0\0\0\0", 4); // no next directory
    return b;
}

// The picture (any format) written as a JPEG. CMYK and YCCK get C, M, Y from the inverted
// red, green and blue, and K from a pattern of its own.
inline QByteArray encode(const QImage& picture, const Options& o)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int nc = components(o.space);

    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = failed;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = nc;
    cinfo.in_color_space = nc == 1 ? JCS_GRAYSCALE : nc == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    switch (o.space) {
    case Space::Grey:
        jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
        break;
    case Space::YCbCr:
        jpeg_set_colorspace(&cinfo, JCS_YCbCr);
        break;
    case Space::Rgb:
        jpeg_set_colorspace(&cinfo, JCS_RGB);
        break;
    case Space::Cmyk:
        jpeg_set_colorspace(&cinfo, JCS_CMYK);
        break;
    case Space::Ycck:
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
        break;
    }
    jpeg_set_quality(&cinfo, o.quality, TRUE);
    for (int c = 0; c < nc; ++c) {
        cinfo.comp_info[c].h_samp_factor = o.h[c];
        cinfo.comp_info[c].v_samp_factor = o.v[c];
    }
    std::vector<jpeg_scan_info> scans;
    switch (o.coding) {
    case Coding::Baseline:
        break;
    case Coding::Optimized:
        cinfo.optimize_coding = TRUE;
        break;
    case Coding::Progressive:
        jpeg_simple_progression(&cinfo);
        break;
    case Coding::Arithmetic:
        cinfo.arith_code = TRUE;
        break;
    case Coding::ArithmeticProgressive:
        cinfo.arith_code = TRUE;
        jpeg_simple_progression(&cinfo);
        break;
    case Coding::Scans:
        for (int c = 0; c < nc; ++c) {
            jpeg_scan_info s = {};
            s.comps_in_scan = 1;
            s.component_index[0] = c;
            s.Ss = 0;
            s.Se = 63;
            scans.push_back(s);
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = nc;
        break;
    case Coding::RestartRows:
        cinfo.restart_in_rows = 1;
        break;
    case Coding::RestartMcus:
        cinfo.restart_interval = 7;
        break;
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (o.exifOrientation) {
        const QByteArray exif = exifOrientation(o.exifOrientation);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    }
    std::vector<JSAMPLE> line(size_t(w) * size_t(nc));
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            JSAMPLE* p = line.data() + size_t(x) * size_t(nc);
            const int r = qRed(src[x]);
            const int g = qGreen(src[x]);
            const int b = qBlue(src[x]);
            if (nc == 1) {
                p[0] = JSAMPLE(qGray(r, g, b));
            } else if (nc == 3) {
                p[0] = JSAMPLE(r);
                p[1] = JSAMPLE(g);
                p[2] = JSAMPLE(b);
            } else {
                p[0] = JSAMPLE(255 - r);
                p[1] = JSAMPLE(255 - g);
                p[2] = JSAMPLE(255 - b);
                p[3] = JSAMPLE((x * 7 + y * 3 + r) & 255);
            }
        }
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char*>(out), int(outSize));
    std::free(out);
    return bytes;
}

// A picture that differs from row to row and from column to column nearly everywhere (a wrong
// row or column shows in its samples): gradients, bands, a disc, and noise of noiseBits bits
// (fewer make smaller files). Quick to make at any size.
inline QImage pattern(int w, int h, quint32 seed, int noiseBits = 5)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 state = seed * 2654435761u + 12345u;
    const int cx = int((seed * 37u) % quint32(qMax(1, w)));
    const int cy = int((seed * 53u) % quint32(qMax(1, h)));
    const qint64 r2 = qint64(qMax(1, qMin(w, h) / 3)) * qMax(1, qMin(w, h) / 3);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> (32 - noiseBits)) - (1 << (noiseBits - 1));
            const bool inside = qint64(x - cx) * (x - cx) + qint64(y - cy) * (y - cy) < r2;
            const int r = (x * 255 / qMax(1, w - 1) + noise + (inside ? 90 : 0)) & 255;
            const int g = (y * 255 / qMax(1, h - 1) + noise * 2 + ((x / 13 + y / 7) % 2) * 60) & 255;
            const int b = ((x + y) * 3 + noise * 3 + int(seed) * 29) & 255;
            line[x] = qRgb(r, g, b);
        }
    }
    return img;
}

} // namespace JpegFixture
