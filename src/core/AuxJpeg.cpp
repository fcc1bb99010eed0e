#include "core/AuxJpeg.h"

#include "core/AuxImg.h"

#include <QVector>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#if !defined(LIBJPEG_TURBO_VERSION_NUMBER) || LIBJPEG_TURBO_VERSION_NUMBER < 1005000
#error "libjpeg-turbo 1.5 or later is needed (jpeg_skip_scanlines)"
#endif

namespace {

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to
// the setjmp of the call that is running. Warnings (damaged data) only count in num_warnings.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void onMessage(j_common_ptr) {}

struct Decoder
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;

    Decoder()
    {
        // zeroed, so that destroying it is harmless whatever step failed
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&err, 0, sizeof err);
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = onError;
        err.pub.output_message = onMessage;
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// Each libjpeg call runs inside one of these: a jump out of the library lands in its setjmp,
// and the functions own no object that the jump would skip.

bool openStream(Decoder* d, const uchar* bytes, unsigned long size)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_create_decompress(&d->cinfo);
    jpeg_mem_src(&d->cinfo, bytes, size);
    return jpeg_read_header(&d->cinfo, TRUE) == JPEG_HEADER_OK;
}

bool calcOutput(Decoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    jpeg_calc_output_dimensions(&d->cinfo);
    return true;
}

bool startOutput(Decoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    return jpeg_start_decompress(&d->cinfo) == TRUE;
}

bool readRow(Decoder* d, uchar* row)
{
    if (setjmp(d->err.jump))
        return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&d->cinfo, rows, 1) == 1;
}

bool skipRows(Decoder* d, JDIMENSION count)
{
    if (setjmp(d->err.jump))
        return false;
    return jpeg_skip_scanlines(&d->cinfo, count) == count;
}

bool finishStream(Decoder* d)
{
    if (setjmp(d->err.jump))
        return false;
    return jpeg_finish_decompress(&d->cinfo) == TRUE;
}

// Reads row y into row. Rows before it are skipped, but where the upsampler makes several rows
// at once without rows of context (luma sampled 1x3, 1x4 or 4x2, luma 2x2 over chroma 1x2, or
// 2x2 with chroma too narrow to be smoothed), libjpeg-turbo's skip can land inside such a row
// group on a wrong row. So the skip only ever goes to the start of a row group (in every
// layout, which costs at most a few rows read), and the rows from there to y are read.
bool readRowAt(Decoder* d, JDIMENSION y, JDIMENSION rowGroup, uchar* row)
{
    const JDIMENSION next = d->cinfo.output_scanline;
    if (y < next)
        return false;
    const JDIMENSION groupStart = y - y % rowGroup;
    if (groupStart > next && !skipRows(d, groupStart - next))
        return false;
    while (d->cinfo.output_scanline <= y) {
        if (!readRow(d, row))
            return false;
    }
    return true;
}

enum class Colour
{
    Grey,
    Rgb,
    Cmyk,
};

} // namespace

namespace AuxJpeg {

bool readHeader(const QByteArray& data, QSize* size, QImage::Format* format)
{
    if (data.isEmpty())
        return false;
    Decoder d;
    if (!openStream(&d, reinterpret_cast<const uchar*>(data.constData()), static_cast<unsigned long>(data.size())) ||
        !calcOutput(&d))
        return false;
    switch (d.cinfo.output_components) {
    case 1:
        *format = QImage::Format_Grayscale8;
        break;
    case 3:
    case 4:
        *format = QImage::Format_RGB32;
        break;
    default:
        return false;
    }
    *size = QSize(int(d.cinfo.output_width), int(d.cinfo.output_height));
    return true;
}

bool decodeSampled(const QByteArray& data, const QSize& size, QImage* out)
{
    if (!out || size.isEmpty() || data.isEmpty())
        return false;
    Decoder d;
    if (!openStream(&d, reinterpret_cast<const uchar*>(data.constData()), static_cast<unsigned long>(data.size())))
        return false;

    // The settings jpeg_read_header leaves are the ones Qt's reader decodes with; its output
    // colour space follows the picture's: grey, RGB (from YCbCr or RGB) or CMYK (from CMYK
    // or YCCK).
    Colour colour;
    switch (d.cinfo.out_color_space) {
    case JCS_GRAYSCALE:
        colour = Colour::Grey;
        break;
    case JCS_RGB:
        colour = Colour::Rgb;
        break;
    case JCS_CMYK:
        colour = Colour::Cmyk;
        break;
    default:
        return false;
    }
    if (!startOutput(&d))
        return false;
    const int components = colour == Colour::Grey ? 1 : colour == Colour::Rgb ? 3 : 4;
    if (d.cinfo.output_components != components)
        return false;
    const JDIMENSION width = d.cinfo.output_width;
    const JDIMENSION height = d.cinfo.output_height;
    if (width < 1 || height < 1)
        return false;
    const QImage::Format format = colour == Colour::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    QVector<int> columns;
    QVector<int> rows;
    if (!AuxImg::fastScaleIndices(QSize(int(width), int(height)), size, format, &columns, &rows) ||
        columns.size() != size.width() || rows.size() != size.height())
        return false;
    for (int x : columns) {
        if (x < 0 || JDIMENSION(x) >= width)
            return false;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) < 0 || JDIMENSION(rows.at(i)) >= height || (i > 0 && rows.at(i) < rows.at(i - 1)))
            return false;
    }

    QImage small(size, format);
    if (small.isNull())
        return false;
    std::vector<uchar> row(size_t(width) * size_t(components));
    const JDIMENSION rowGroup = JDIMENSION(qMax(1, d.cinfo.max_v_samp_factor));
    int have = -1; // the picture row in row
    for (int j = 0; j < rows.size(); ++j) {
        const int y = rows.at(j);
        if (y != have) {
            if (!readRowAt(&d, JDIMENSION(y), rowGroup, row.data()))
                return false;
            have = y;
        }
        const uchar* src = row.data();
        uchar* line = small.scanLine(j);
        switch (colour) {
        case Colour::Grey:
            for (int k = 0; k < columns.size(); ++k)
                line[k] = src[columns.at(k)];
            break;
        case Colour::Rgb: {
            QRgb* dst = reinterpret_cast<QRgb*>(line);
            for (int k = 0; k < columns.size(); ++k) {
                const uchar* p = src + 3 * columns.at(k);
                dst[k] = qRgb(p[0], p[1], p[2]);
            }
            break;
        }
        case Colour::Cmyk: {
            // as Qt's reader turns CMYK into RGB
            QRgb* dst = reinterpret_cast<QRgb*>(line);
            for (int k = 0; k < columns.size(); ++k) {
                const uchar* p = src + 4 * columns.at(k);
                const int black = p[3];
                dst[k] = qRgb(black * p[0] / 255, black * p[1] / 255, black * p[2] / 255);
            }
            break;
        }
        }
    }

    // The rest of the stream is read as well: damage below the last sampled row shows as a
    // warning or an error, as it does in a full decode. A skip to the very end would stop
    // reading the data, so the last row is read.
    if (have < int(height) - 1 && !readRowAt(&d, height - 1, rowGroup, row.data()))
        return false;
    if (!finishStream(&d) || d.err.pub.num_warnings != 0)
        return false;
    *out = small;
    return true;
}

} // namespace AuxJpeg
