#pragma once

// Image helpers: the 8-bit grey buffer on which the image features are computed.

#include <QImage>

namespace AuxImg {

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
