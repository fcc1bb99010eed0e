#pragma once

// Image helpers: the guarded decode of image files and bytes, and the 8-bit grey buffer on
// which the image features are computed.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

namespace AuxImg {

// The most bytes one decode may allocate. A small file can claim a huge picture; without a
// bound it would take all memory, once per worker thread.
extern const qint64 maxDecodeBytes;

// Decodes an image: the bytes, or, when they are empty, the file at path. The format is found
// from the content, never from the name, so a file and the same bytes from a zip entry decode
// alike. A null image, with nothing large allocated, when the bytes are no image of a format
// read here, when they hold only part of the picture (a file cut short), or when decoding
// would allocate more than maxDecodeBytes (see decodeCost). Silent: callers treat a null
// image as an unreadable file. Safe to call from several threads at once.
QImage decodeImage(const QString& path, const QByteArray& bytes);

// decodeImage, with the picture scaled while it is decoded to fit into fit keeping its aspect
// ratio (at least 1 x 1; larger pictures shrink, smaller ones grow), so a large photograph
// never takes its full size in memory. The checks of decodeImage apply to the picture as
// stored and to the size asked for. A null image for an empty fit (a side of 0 or less).
QImage decodeImageScaled(const QString& path, const QByteArray& bytes, const QSize& fit);

// decodeImage followed by scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation), pixel
// for pixel and in the same format, but a JPEG is decoded only at the rows that the reduction
// reads (see AuxJpeg::decodeSampled). Other formats, and a JPEG that cannot be read that way,
// are decoded in full and reduced. The checks of decodeImage apply to the picture as stored,
// whichever way it is decoded. A null image for an empty size.
QImage decodeImageSampled(const QString& path, const QByteArray& bytes, const QSize& size);

// The source columns and rows that QImage::scaled(target, Qt::IgnoreAspectRatio,
// Qt::FastTransformation) reads for the target pixels, for a picture of source in format.
// Only the formats that the JPEG reader produces are known: Format_Grayscale8, whose reduction
// maps pixel centres, and Format_RGB32, whose reduction goes through the raster paint engine.
// False, with both lists empty, for any other format, an empty size, or an RGB32 picture with
// a side longer than 32767 pixels, which the paint engine reduces another way.
bool fastScaleIndices(const QSize& source, const QSize& target, QImage::Format format, QVector<int>* columns,
                      QVector<int>* rows);

// The bytes that decoding these bytes allocates, from the headers that the decoder itself
// goes by: the picture at the depth of the format the reader produces (never counted below
// four bytes a pixel), an icon's embedded PNG at its own size, a GIF at its screen size, and
// the whole-picture coefficient buffers of a progressive or multi-scan JPEG. -1 when it
// cannot be told: not an image, a format not read here, or a size the headers do not give.
qint64 decodeCost(const QByteArray& bytes);

// Length in bytes of one row of a grey buffer: width rounded up to a multiple of 4.
inline int grayRowLength(int width)
{
    return (width + 3) & ~3;
}

// Grey of a colour, (R * 11 + G * 16 + B * 5) / 32 (the weights of qGray); alpha is ignored.
inline unsigned char grayOf(int r, int g, int b)
{
    return static_cast<unsigned char>((r * 11 + g * 16 + b * 5) / 32);
}

// A new grey buffer of height rows of grayRowLength(width) bytes, top row first: width grey
// bytes (0 black, 255 white) followed by zero bytes. One-bit images give 0 and 255 only, set
// bits white when colour 0 is opaque black and black otherwise. The caller releases the
// buffer with delete[]. Null when it cannot be allocated; a null image gives an empty (but
// non-null) buffer. Safe to call from several threads at once.
unsigned char* toGray(const QImage& image);

} // namespace AuxImg
