#pragma once

// JPEG decoding of only the rows a fast reduction reads, through libjpeg-turbo: the library and
// the decoder settings of Qt's own JPEG reader, so the rows come out as that reader's do.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace AuxJpeg {

// The JPEG data decoded as Qt's JPEG reader decodes it (the library's default settings:
// accurate integer DCT, smooth upsampling, block smoothing, full size, no EXIF rotation; grey
// pictures as Format_Grayscale8, colour and CMYK ones as Format_RGB32), then reduced to size
// as QImage::scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation) reduces it; only the
// rows that the reduction reads are decoded, the others skipped.
//
// False, with out untouched, when the data cannot be decoded this way: not a JPEG, a colour
// space the reader does not handle, any error, or any warning of the library (damaged data),
// which the whole stream is read for; the caller then decodes the picture in full. Checks no
// size or completeness: the caller guards the decode. Safe to call from several threads at
// once.
bool decodeSampled(const QByteArray& data, const QSize& size, QImage* out);

// The size and format that Qt's JPEG reader tells for the data before decoding it (the
// picture's size, Format_Grayscale8 for one component, Format_RGB32 for three or four). False
// when its header cannot be read or the reader would tell no format. Safe from several
// threads at once.
bool readHeader(const QByteArray& data, QSize* size, QImage::Format* format);

} // namespace AuxJpeg
