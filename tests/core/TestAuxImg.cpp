/*
 * Checks AuxImg's grey conversion, decoding, decode cost estimate and prediction of Qt's fast
 * scaling. Most slots take rows from a matching _data slot; the grey tests flatten the buffer with
 * grayBytes and compare it, padding included, with a written-out list of numbers. Decoding tests
 * hold decodeImage against QImage::fromData or an expected null image. The scaling tests build
 * pictures whose pixels store their own position, let Qt reduce them, and read back which source
 * pixel Qt chose, so the predicted indices are measured against the Qt in use.
 */
#include "core/AuxImg.h"
#include "support/BombFixture.h"
#include "support/ImageFixture.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using Bytes = QVector<int>;
// Qt Test stores column values as QVariant, so addColumn and QFETCH on QImage::Format need this
// declaration.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// The whole grey buffer of an image as a list of numbers.
Bytes grayBytes(const QImage& img)
{
    // toGray hands over an array the caller must free; the array form of unique_ptr releases it
    // with delete[].
    std::unique_ptr<unsigned char[]> buf(AuxImg::toGray(img));
    Bytes out;
    if (!buf)
        return out;
    // The buffer carries no length of its own, so it is worked out from the height and the padded
    // row length. A 3 x 2 image gives 2 * 4 = 8 numbers, which is why the expected lists contain
    // the zero padding bytes.
    const int size = img.height() * AuxImg::grayRowLength(img.width());
    for (int k = 0; k < size; ++k)
        out << buf[k];
    return out;
}

QImage filled(int w, int h, QImage::Format format, QRgb argb)
{
    // The colour is written raw into an ARGB32 image first, so its alpha survives when the target
    // is ARGB32 and is taken into account when the target is premultiplied. Filling the target
    // format directly would need a pixel value that depends on that format.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(argb);
    return img.convertToFormat(format);
}

// A one-bit image 10 x 2 with the given colour table; pixels at x = 0 and x = 9 set.
QImage monoImage(QImage::Format format, const QVector<QRgb>& table)
{
    // setPixel stores colour indices here, not colours, so replacing the table at the end changes
    // what the bits mean but leaves the bits alone. Width 10 makes a row spill into a second byte:
    // x = 0 is in the first byte, x = 9 in the second, partly used one.
    QImage img(10, 2, format);
    img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    img.fill(0);
    img.setPixel(0, 0, 1);
    img.setPixel(9, 0, 1);
    img.setPixel(0, 1, 1);
    img.setPixel(9, 1, 1);
    img.setColorTable(table);
    return img;
}

// Pictures whose pixels hold their own column and row, so that a reduction tells which source
// pixel each of its pixels came from. Strips are pictures of one row or one column up to
// stripMax pixels long; the plane is planeMax x planeMax. Grey pixels hold 8 bits, so an index
// is spread over several grey pictures.
constexpr int stripMax = 65500;
// Must stay below 4096, since x and y take 12 bits each in an RGB32 pixel, and since x >> 8 and y
// >> 8 share one grey byte at four bits each. Being a multiple of 4 it also serves as the row
// stride of the grey planes without padding.
constexpr int planeMax = 1600;

// Holds raw pixel memory, not QImages, so that one set of buffers can be viewed at many sizes.
// reduced() wraps a part of a buffer by passing a smaller width and height, with the stride
// telling where the next row starts.
struct IndexPictures
{
    // One buffer serves both directions: with one row it is a wide strip, and with a stride of 4
    // bytes it is a column, because an RGB32 pixel fills exactly one 4-byte row.
    std::vector<quint32> rgbStrip;                // pixel i: i
    std::vector<uchar> greyLow, greyHigh;         // pixel i: i & 255, i >> 8
    std::vector<uchar> greyLowTall, greyHighTall; // the same, one pixel a 4-byte row
    std::vector<quint32> rgbPlane;                // x | y << 12
    std::vector<uchar> greyX, greyY, greyHigh2;   // x & 255, y & 255, x >> 8 | (y >> 8) << 4

    IndexPictures()
        : rgbStrip(stripMax), greyLow(stripMax), greyHigh(stripMax), greyLowTall(stripMax * 4),
          greyHighTall(stripMax * 4), rgbPlane(planeMax * planeMax), greyX(planeMax * planeMax),
          greyY(planeMax * planeMax), greyHigh2(planeMax * planeMax)
    {
        // Index 1000 becomes 232 in the low buffer and 3 in the high one, and 3 * 256 + 232 gives
        // 1000 back. In the tall buffers the value sits at byte 4 * i and the three bytes after it
        // stay 0 as row padding. The alpha byte is set to 255 and is masked off again by rgbIndex.
        for (int i = 0; i < stripMax; ++i) {
            rgbStrip[i] = 0xff000000u | quint32(i);
            greyLow[i] = greyLowTall[4 * i] = uchar(i & 255);
            greyHigh[i] = greyHighTall[4 * i] = uchar(i >> 8);
        }
        for (int y = 0; y < planeMax; ++y)
            for (int x = 0; x < planeMax; ++x) {
                const int k = y * planeMax + x;
                // The largest value, 1599 | 1599 << 12, fits in the 24 colour bits, so the
                // coordinates do not run into the alpha byte.
                rgbPlane[k] = 0xff000000u | quint32(x) | quint32(y) << 12;
                greyX[k] = uchar(x & 255);
                greyY[k] = uchar(y & 255);
                // For x = 1000, y = 700 the three grey bytes are 232, 188 and 3 | 2 << 4 = 35.
                // Reading back, 35 & 15 = 3 restores x as 3 * 256 + 232, and 35 >> 4 = 2 restores
                // y as 2 * 256 + 188.
                greyHigh2[k] = uchar(x >> 8 | (y >> 8) << 4);
            }
    }
};

// The QImage only wraps the caller's memory, so the buffer has to stay alive and unchanged while
// the result is in use: scaled can hand back the same image when the size is already n x n.
// FastTransformation picks single source pixels; a smooth one would blend neighbours and destroy
// the stored indices.
QImage reduced(const void* bits, int w, int h, int bytesPerLine, QImage::Format format, int n)
{
    return QImage(static_cast<const uchar*>(bits), w, h, bytesPerLine, format)
        .scaled(n, n, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The source index of target pixel (k, j) of reductions of index pictures: an RGB32 one, or
// a grey pair (low and high byte).
int rgbIndex(const QImage& r, int k, int j)
{
    // Dropping the alpha byte leaves the stored number: the plain index for a strip, or x | y <<
    // 12 for a plane, which the caller splits further.
    return int(reinterpret_cast<const quint32*>(r.constScanLine(j))[k] & 0xffffffu);
}

// Both pictures must be reduced from the same size to the same n, since the two bytes are joined
// only if Qt picked the same source pixel in both. Low 232 and high 3 give index 1000.
int greyIndex(const QImage& low, const QImage& high, int k, int j)
{
    return low.constScanLine(j)[k] | high.constScanLine(j)[k] << 8;
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds, and the QFETCH names and types
// must match the columns declared there. A slot without such a partner runs once.
class TestAuxImg : public QObject
{
    Q_OBJECT
private slots:
    void rowPadding_data()
    {
        // The fill is pure red, whose grey is 255 * 11 / 32 = 87 rounded down, so a padding byte
        // of 0 cannot be mistaken for a pixel. Rows are padded to a multiple of four: 3 becomes 4
        // and 5 becomes 8, while 4 stays as it is.
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("3 x 2: one zero byte a row") << 3 << 2 << Bytes{87, 87, 87, 0, 87, 87, 87, 0};
        QTest::newRow("4 wide: no padding") << 4 << 1 << Bytes{87, 87, 87, 87};
        QTest::newRow("5 wide: three zero bytes")
            << 5 << 2 << Bytes{87, 87, 87, 87, 87, 0, 0, 0, 87, 87, 87, 87, 87, 0, 0, 0};
        QTest::newRow("1 wide") << 1 << 1 << Bytes{87, 0, 0, 0};
    }
    void rowPadding()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(Bytes, bytes);
        QCOMPARE(grayBytes(filled(w, h, QImage::Format_RGB32, qRgb(255, 0, 0))), bytes);
    }

    void colourGrey_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QRgb>("argb");
        QTest::addColumn<int>("grey");
        // The expected greys follow (11 * red + 16 * green + 5 * blue) / 32 in whole numbers.
        // Green gives 4080 / 32 = 127, blue 1275 / 32 = 39, and the mixed colour (1100 + 2400 +
        // 1000) / 32 = 140, with the fraction cut off rather than rounded. The weights add up to
        // 32, so white stays 255.
        const QList<QPair<QImage::Format, QString>> formats = {{QImage::Format_RGB32, "RGB32"},
                                                               {QImage::Format_ARGB32, "ARGB32"},
                                                               {QImage::Format_RGB888, "RGB888"},
                                                               {QImage::Format_RGBA64, "RGBA64"},
                                                               {QImage::Format_RGBA8888, "RGBA8888"}};
        for (const auto& f : formats) {
            const QByteArray n = f.second.toLatin1();
            QTest::newRow(n + " white") << f.first << qRgb(255, 255, 255) << 255;
            QTest::newRow(n + " black") << f.first << qRgb(0, 0, 0) << 0;
            QTest::newRow(n + " red") << f.first << qRgb(255, 0, 0) << 87;
            QTest::newRow(n + " green") << f.first << qRgb(0, 255, 0) << 127;
            QTest::newRow(n + " blue") << f.first << qRgb(0, 0, 255) << 39;
            QTest::newRow(n + " mixed") << f.first << qRgb(100, 150, 200) << 140;
        }
        QTest::newRow("ARGB32 alpha ignored") << QImage::Format_ARGB32 << qRgba(255, 0, 0, 0) << 87;
        // premultiplied pixels are read as their straight colour, not as stored
        QTest::newRow("premultiplied, opaque") << QImage::Format_ARGB32_Premultiplied << qRgb(100, 150, 200) << 140;
        // At alpha 51 the stored red is 255 * 51 / 255 = 51, which would give grey 17. Expecting
        // 87 shows that the colour is unmultiplied before it is weighted.
        QTest::newRow("premultiplied, alpha 51") << QImage::Format_ARGB32_Premultiplied << qRgba(255, 0, 0, 51) << 87;
        QTest::newRow("Grayscale8") << QImage::Format_Grayscale8 << qRgb(90, 90, 90) << 90;
    }
    void colourGrey()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QRgb, argb);
        QFETCH(int, grey);
        const QImage img = filled(4, 2, format, argb);
        // Makes sure the conversion really delivered the format the row is about; otherwise the
        // grey check could pass on another format. The image is 4 wide, so its 2 rows give 8 bytes
        // without padding.
        QCOMPARE(img.format(), format);
        QCOMPARE(grayBytes(img), Bytes(8, grey));
    }

    void indexed()
    {
        // Index 1 is a fully transparent blue, which still counts as 39, and index 0 is red with
        // 87. The last 0 in the expected list is padding, the one before it stands for the index
        // without a colour.
        QImage img(3, 1, QImage::Format_Indexed8);
        img.setColorTable({qRgb(255, 0, 0), qRgba(0, 0, 255, 0)});
        // The indices are written straight into the row because setPixel refuses an index that
        // lies outside the colour table, and 7 has to get in.
        img.scanLine(0)[0] = 1;
        img.scanLine(0)[1] = 0;
        img.scanLine(0)[2] = 7; // no colour at this index
        QCOMPARE(grayBytes(img), (Bytes{39, 87, 0, 0}));
    }

    void oneBit_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QVector<QRgb>>("table");
        QTest::addColumn<int>("setGrey");
        QTest::addColumn<int>("clearGrey");
        // Which grey a set bit gets depends on colour 0. With opaque black there, set bits are
        // expected as 255 and clear bits as 0. In the other rows, including a transparent black
        // and a missing table, the two are swapped.
        const QVector<QRgb> blackFirst{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        const QVector<QRgb> whiteFirst{qRgb(255, 255, 255), qRgb(0, 0, 0)};
        QTest::newRow("MSB, colour 0 black") << QImage::Format_Mono << blackFirst << 255 << 0;
        QTest::newRow("LSB, colour 0 black") << QImage::Format_MonoLSB << blackFirst << 255 << 0;
        QTest::newRow("MSB, colour 0 white") << QImage::Format_Mono << whiteFirst << 0 << 255;
        QTest::newRow("LSB, colour 0 white") << QImage::Format_MonoLSB << whiteFirst << 0 << 255;
        QTest::newRow("colour 0 black but transparent")
            << QImage::Format_Mono << QVector<QRgb>{qRgba(0, 0, 0, 0), qRgb(255, 255, 255)} << 0 << 255;
        QTest::newRow("no colour table") << QImage::Format_Mono << QVector<QRgb>() << 0 << 255;
    }
    void oneBit()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QVector<QRgb>, table);
        QFETCH(int, setGrey);
        QFETCH(int, clearGrey);
        const QImage img = monoImage(format, table);
        // Pixel 0 tells the bit orders apart: read in the wrong order it would turn up at x = 7.
        // Ten pixels are padded to 12, hence the two zeros, which stay 0 even where clear pixels
        // are 255.
        Bytes row(10, clearGrey);
        row[0] = setGrey;
        row[9] = setGrey; // the last partial byte of the row is converted too
        row << 0 << 0;
        QCOMPARE(grayBytes(img), row + row);
    }

    void oneBitAllSet()
    {
        // With every pixel set, the two padding bytes of each row must still be 0, so the
        // conversion has to stop at the width and not at the end of the last source byte.
        QImage img(10, 3, QImage::Format_Mono);
        img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        img.fill(1);
        Bytes row(10, 255);
        row << 0 << 0;
        QCOMPARE(grayBytes(img), row + row + row);
    }

    // decoders hand out different formats for the same picture; the grey buffer is the same
    void sameGreyAcrossFormats_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("ARGB32") << QImage::Format_ARGB32;
        QTest::newRow("ARGB32_Premultiplied") << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("RGB888") << QImage::Format_RGB888;
        QTest::newRow("RGBA64") << QImage::Format_RGBA64;
        QTest::newRow("RGBX8888") << QImage::Format_RGBX8888;
    }
    void sameGreyAcrossFormats()
    {
        QFETCH(QImage::Format, format);
        // Going through RGB32 first removes any transparency, so the later conversions,
        // premultiplied included, start from opaque colours and lose nothing that would change the
        // grey.
        const QImage base = TestSupport::paintImage(37, 23, 5).convertToFormat(QImage::Format_RGB32);
        const Bytes expected = grayBytes(base);
        // spot-check the reference against the weights
        const QRgb c = base.pixel(11, 7);
        // A 37-pixel row takes 40 bytes, so pixel (11, 7) is at 7 * 40 + 11 = 291. Without this
        // check, an error common to all the formats would go unnoticed, because the comparison
        // below uses the same toGray on both sides.
        QCOMPARE(expected.at(7 * 40 + 11), (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32);
        QCOMPARE(grayBytes(base.convertToFormat(format)), expected);
    }

    void decodedFiles_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QImage::Format>("saved");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<int>("fillGrey");
        QTest::addColumn<QImage::Format>("decoded");
        // "saved" is the format of the image handed to the writer, "decoded" the one Qt's reader
        // is expected to give back. They differ where the file type cannot keep the original, as
        // with xpm, pgm, xbm and pbm.
        QTest::newRow("png") << "png" << QImage::Format_RGB32 << qRgb(255, 0, 0) << 87 << QImage::Format_RGB32;
        QTest::newRow("png with alpha") << "png" << QImage::Format_ARGB32 << qRgba(255, 0, 0, 128) << 87
                                        << QImage::Format_ARGB32;
        QTest::newRow("png 16 bit") << "png" << QImage::Format_RGBA64 << qRgb(255, 0, 0) << 87 << QImage::Format_RGBA64;
        QTest::newRow("bmp") << "bmp" << QImage::Format_RGB32 << qRgb(255, 0, 0) << 87 << QImage::Format_RGB32;
        QTest::newRow("xpm, indexed") << "xpm" << QImage::Format_RGB32 << qRgb(255, 0, 0) << 87
                                      << QImage::Format_Indexed8;
        QTest::newRow("pgm, grey") << "pgm" << QImage::Format_RGB32 << qRgb(40, 40, 40) << 40
                                   << QImage::Format_Grayscale8;
        QTest::newRow("xbm, one bit LSB first")
            << "xbm" << QImage::Format_RGB32 << qRgb(0, 0, 0) << 0 << QImage::Format_MonoLSB;
        QTest::newRow("pbm, one bit MSB first")
            << "pbm" << QImage::Format_RGB32 << qRgb(0, 0, 0) << 0 << QImage::Format_Mono;
    }
    void decodedFiles()
    {
        QFETCH(QString, suffix);
        QFETCH(QImage::Format, saved);
        QFETCH(QRgb, fill);
        QFETCH(int, fillGrey);
        QFETCH(QImage::Format, decoded);
        QTemporaryDir dir;
        QImage src(6, 3, QImage::Format_ARGB32);
        src.fill(fill);
        // One white pixel away from the middle and the edges makes the picture asymmetric, so
        // swapped rows, reversed bits or inverted black and white would show. It stands at index 2
        // of the middle row in the expected list.
        src.setPixel(2, 1, qRgb(255, 255, 255));
        const QString path = dir.filePath("picture." + suffix);
        QVERIFY(src.convertToFormat(saved).save(path));
        const QImage img(path);
        // Confirms that the file really leads to the pixel format the row is meant to cover,
        // before the grey values are judged.
        QCOMPARE(img.format(), decoded);
        Bytes row(6, fillGrey);
        row << 0 << 0;
        Bytes middle = row;
        middle[2] = 255;
        QCOMPARE(grayBytes(img), row + middle + row);
    }

    // The format comes from the content: a file and the same bytes decode to the same
    // picture as Qt's reader finds in them, whatever the name says.
    void decodeFormatFromContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QImage picture = TestSupport::paintImage(40, 30, 3);
        QTest::newRow("png") << "picture.png" << ImageFixture::encode(picture, "PNG");
        QTest::newRow("png named jpg") << "picture.jpg" << ImageFixture::encode(picture, "PNG");
        QTest::newRow("jpeg named png") << "picture.png" << ImageFixture::encode(picture, "JPG");
        QTest::newRow("gif named bmp") << "picture.bmp" << ImageFixture::gif(picture);
        QTest::newRow("bmp without suffix") << "picture" << ImageFixture::encode(picture, "BMP");
    }
    void decodeFormatFromContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // The bytes alone go in here, without a name, so the expected picture cannot be influenced
        // by a misleading suffix.
        const QImage expected = QImage::fromData(bytes);
        QVERIFY(!expected.isNull());
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(TestSupport::writeFile(path, bytes));
        // The same picture is asked for in two ways: with no bytes, where the path has to be read
        // from disk, and with bytes, where the path is a name the test does not create and the
        // bytes have to be enough.
        QCOMPARE(AuxImg::decodeImage(path, QByteArray()), expected);
        QCOMPARE(AuxImg::decodeImage("archive/" + name, bytes), expected);
    }

    void decodeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing file") << "/nonexistent/picture.png" << QByteArray();
        QTest::newRow("a folder") << "." << QByteArray();
        QTest::newRow("not an image") << "words.png" << QByteArray("plain words, no picture");
        QTest::newRow("empty bytes, no file") << "" << QByteArray();
    }
    void decodeNothing()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        // Failure is reported as a null image, whether the path cannot be read as a picture or the
        // given bytes hold none.
        QVERIFY(AuxImg::decodeImage(path, bytes).isNull());
    }

    // What a decode allocates, told from the headers the decoder goes by; never less than
    // what the decoded picture takes.
    void decodeCost_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("cost");
        // At 30 x 20 the usual cost is 2400 bytes, and 4800 at 8 bytes a pixel. The progressive
        // jpeg adds its coefficients: 30 and 20 pixels need 4 and 3 blocks of 8, so 12 * 128 =
        // 1536 more, 3936 together.
        const QImage picture = TestSupport::paintImage(30, 20, 4);
        QTest::newRow("png, 8-bit colour") << ImageFixture::encode(picture, "PNG") << qint64(30 * 20 * 4);
        QTest::newRow("png, 16-bit colour: 8 bytes a pixel")
            << ImageFixture::encode(picture.convertToFormat(QImage::Format_RGBA64), "PNG") << qint64(30 * 20 * 8);
        QTest::newRow("png, 16-bit grey: counted at 4 bytes")
            << BombFixture::blackPng(30, 20, 16, 0) << qint64(30 * 20 * 4);
        QTest::newRow("png, one bit: counted at 4 bytes")
            << ImageFixture::encode(picture.convertToFormat(QImage::Format_Mono), "PNG") << qint64(30 * 20 * 4);
        QTest::newRow("bmp") << ImageFixture::encode(picture, "BMP") << qint64(30 * 20 * 4);
        QTest::newRow("xpm") << ImageFixture::encode(picture, "XPM") << qint64(30 * 20 * 4);
        QTest::newRow("jpeg") << ImageFixture::encode(picture, "JPG") << qint64(30 * 20 * 4);
        // 4 x 3 blocks of 8 x 8 coefficients of 2 bytes for the one grey component
        QTest::newRow("progressive grey jpeg: coefficients of every block")
            << ImageFixture::encode(picture.convertToFormat(QImage::Format_Grayscale8), "JPG", true)
            << qint64(30 * 20 * 4 + 4 * 3 * 128);
        QTest::newRow("gif") << ImageFixture::gif(picture) << qint64(30 * 20 * 4);
        // The cost follows the 300 x 200 screen and not the 16 x 16 picture on it: 240000 bytes
        // instead of 1024. The icon around a larger png is the same kind of case, where the size
        // inside the png counts and not the one in the icon's directory.
        QTest::newRow("gif picture on a larger screen")
            << ImageFixture::gifHeader(300, 200) + ImageFixture::gifDescriptor(16, 16) +
                   ImageFixture::gifLzw(QByteArray(256, '\1')) + QByteArray(1, ';')
            << qint64(300 * 200 * 4);
        QTest::newRow("icon") << ImageFixture::encode(picture, "ICO") << qint64(30 * 20 * 4);
        QTest::newRow("icon claiming 16 x 16 around a png of 300 x 200")
            << ImageFixture::ico(BombFixture::blackPng(300, 200, 8, 6), 16, 16) << qint64(300 * 200 * 4);
        // the depth is not told: counted at the deepest, 8 bytes
        QTest::newRow("webp") << ImageFixture::encode(picture, "WEBP") << qint64(30 * 20 * 8);
        QTest::newRow("icns: size not told") << ImageFixture::encode(picture, "ICNS") << qint64(-1);
        QTest::newRow("not an image") << QByteArray("plain words, no picture") << qint64(-1);
        QTest::newRow("nothing") << QByteArray() << qint64(-1);
    }
    void decodeCost()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, cost);
        QCOMPARE(AuxImg::decodeCost(bytes), cost);
        const QImage decoded = AuxImg::decodeImage(QString(), bytes);
        // A cost of -1 goes together with a refused decode: what cannot be measured beforehand,
        // such as icns, comes back as a null image. For the rest the cost is an upper bound, so a
        // one-bit png may take far less than the 2400 bytes counted.
        QCOMPARE(decoded.isNull(), cost < 0);
        if (!decoded.isNull())
            QVERIFY(decoded.sizeInBytes() <= cost);
    }

    // A picture cut short is not decoded: the reader would fill in the rest evenly. Bytes
    // after the end of the picture do not matter.
    void decodeIncomplete_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded");
        const QImage picture = TestSupport::paintImage(40, 30, 6);
        const QByteArray jpeg = ImageFixture::encode(picture, "JPG");
        const QByteArray progressive = ImageFixture::encode(picture, "JPG", true);
        const QByteArray gif = ImageFixture::gif(picture);
        const QByteArray bmp = ImageFixture::encode(picture, "BMP");
        const QByteArray rle = ImageFixture::bmpRle8(picture);
        const QByteArray ico = ImageFixture::encode(picture, "ICO");
        const QByteArray xbm = ImageFixture::encode(picture.convertToFormat(QImage::Format_Mono), "XBM");
        const QByteArray png = ImageFixture::encode(picture, "PNG");
        QTest::newRow("jpeg") << jpeg << true;
        QTest::newRow("jpeg with bytes after its end") << jpeg + QByteArray(100, '\0') << true;
        // The cuts are placed where the headers are still whole, so the size is known and only the
        // pixel data is short. The end marker of a jpeg is its last two bytes, and lacking it is
        // already enough for a refusal.
        QTest::newRow("jpeg cut after its scan header") << jpeg.left(ImageFixture::jpegScanStart(jpeg)) << false;
        QTest::newRow("jpeg cut in its scan") << jpeg.left(jpeg.size() - 40) << false;
        QTest::newRow("jpeg without its end marker") << jpeg.left(jpeg.size() - 2) << false;
        QTest::newRow("progressive jpeg") << progressive << true;
        // The scans of a progressive jpeg each refine the picture, so stopping between two of them
        // leaves a file that looks tidy but lacks detail. It has to be refused as well.
        QTest::newRow("progressive jpeg cut after a scan")
            << progressive.left(ImageFixture::jpegScanStart(progressive, 2)) << false;
        QTest::newRow("gif") << gif << true;
        // Only the one-byte trailer is gone and the picture data before it is complete, so this
        // still decodes, unlike the two gif cuts below.
        QTest::newRow("gif without its trailer") << gif.left(gif.size() - 1) << true;
        QTest::newRow("gif cut at its picture") << gif.left(ImageFixture::gifPictureStart()) << false;
        QTest::newRow("gif cut in its picture") << gif.left(gif.size() / 2) << false;
        QTest::newRow("bmp") << bmp << true;
        // A row of 40 pixels at 3 bytes is 120 bytes, already a multiple of 4, so this removes
        // exactly one row.
        QTest::newRow("bmp without its last row") << bmp.left(bmp.size() - 40 * 3) << false;
        QTest::newRow("run-length bmp") << rle << true;
        QTest::newRow("run-length bmp ending with its last line") << ImageFixture::bmpRle8(picture, false) << true;
        QTest::newRow("run-length bmp cut") << rle.left(rle.size() - 100) << false;
        QTest::newRow("icon") << ico << true;
        QTest::newRow("icon cut") << ico.left(ico.size() - 10) << false;
        QTest::newRow("xbm") << xbm << true;
        QTest::newRow("xbm cut") << xbm.left(xbm.size() - 20) << false;
        QTest::newRow("png cut") << png.left(png.size() - 20) << false;
    }
    void decodeIncomplete()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        const QImage img = AuxImg::decodeImage(QString(), bytes);
        QCOMPARE(!img.isNull(), decoded);
        // A complete picture must also match what Qt reads from the same bytes, trailing bytes
        // included. For a refused one there is nothing to compare.
        if (decoded)
            QCOMPARE(img, QImage::fromData(bytes));
    }

    // The rows and columns that QImage::scaled reads, held against Qt itself: every length
    // from 1 to 6000 and longer ones up to libjpeg's limit, on strips, where one axis alone is
    // reduced (or enlarged) ...
    void fastScaleIndicesOnStrips_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("n");
        for (int n : {1, 3, 4, 8, 16, 64}) {
            QTest::addRow("RGB32 to %d", n) << QImage::Format_RGB32 << n;
            QTest::addRow("Grayscale8 to %d", n) << QImage::Format_Grayscale8 << n;
        }
    }
    void fastScaleIndicesOnStrips()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, n);
        // Static, so the large buffers are filled once and then shared by the runs for the
        // different data rows.
        static const IndexPictures pictures;
        QVector<int> lengths;
        for (int l = 1; l <= 6000; ++l)
            lengths << l;
        // Past 6000 the lengths are sampled in steps of 997. The values added after that include
        // both sides of the limit, 32767 and 32768, and stripMax itself.
        for (int l = 6007; l < stripMax; l += 997)
            lengths << l;
        lengths << 8191 << 16381 << 32749 << 32767 << 32768 << 65497 << stripMax;
        const bool grey = format == QImage::Format_Grayscale8;
        const QVector<int> zeros(n, 0);
        for (int l : lengths) {
            QVector<int> columns, rows, columnsTall, rowsTall;
            // The same length is tried as a row and as a column. The reduced axis must give the
            // same indices both times, and the other axis, one pixel long, can only give 0 for
            // each of the n targets.
            const bool known = AuxImg::fastScaleIndices(QSize(l, 1), QSize(n, n), format, &columns, &rows);
            const bool knownTall = AuxImg::fastScaleIndices(QSize(1, l), QSize(n, n), format, &columnsTall, &rowsTall);
            // the paint engine takes another way past 32767 pixels
            QCOMPARE(known, grey || l <= 32767);
            QCOMPARE(knownTall, known);
            if (!known) {
                // A refusal must leave both lists empty, so a caller cannot go on with indices
                // that do not apply. There is nothing to hold against Qt for such a length.
                QVERIFY(columns.isEmpty() && rows.isEmpty());
                continue;
            }
            QCOMPARE(columns, rowsTall);
            QCOMPARE(rows, zeros);
            QCOMPARE(columnsTall, zeros);
            QImage wide, tall, wideHigh, tallHigh;
            if (grey) {
                // (l + 3) & ~3 rounds the row up to a multiple of 4, so 5 becomes 8. At the
                // longest strips it reaches 65500 at most, which is stripMax, so the view stays
                // inside the buffer.
                wide = reduced(pictures.greyLow.data(), l, 1, (l + 3) & ~3, format, n);
                wideHigh = reduced(pictures.greyHigh.data(), l, 1, (l + 3) & ~3, format, n);
                tall = reduced(pictures.greyLowTall.data(), 1, l, 4, format, n);
                tallHigh = reduced(pictures.greyHighTall.data(), 1, l, 4, format, n);
            } else {
                wide = reduced(pictures.rgbStrip.data(), l, 1, l * 4, format, n);
                tall = reduced(pictures.rgbStrip.data(), 1, l, 4, format, n);
            }
            for (int k = 0; k < n; ++k)
                for (int j = 0; j < n; ++j) {
                    // k walks along the reduced axis and j along the other one, so the arguments
                    // are swapped for the tall picture. Every j must show the same index, because
                    // the source has only one row or column to repeat.
                    const int across = grey ? greyIndex(wide, wideHigh, k, j) : rgbIndex(wide, k, j);
                    const int down = grey ? greyIndex(tall, tallHigh, j, k) : rgbIndex(tall, j, k);
                    if (across != columns.at(k) || down != columns.at(k))
                        QFAIL(qPrintable(QString("length %1, target pixel %2: Qt reads %3 across and %4 down, "
                                                 "the function says %5")
                                             .arg(l)
                                             .arg(k)
                                             .arg(across)
                                             .arg(down)
                                             .arg(columns.at(k))));
                }
        }
    }

    // ... and on pictures reduced along both axes at once, where each axis keeps its own
    // indices whatever the other one's length, and on grey pictures with long sides.
    void fastScaleIndicesOnPlanes_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("n");
        for (int n : {8, 16}) {
            QTest::addRow("RGB32 to %d", n) << QImage::Format_RGB32 << n;
            QTest::addRow("Grayscale8 to %d", n) << QImage::Format_Grayscale8 << n;
        }
    }
    void fastScaleIndicesOnPlanes()
    {
        QFETCH(QImage::Format, format);
        QFETCH(int, n);
        static const IndexPictures pictures;
        QVector<QSize> sizes{{784, 1568}, {1568, 784}, {1, 1}, {1, planeMax}, {planeMax, planeMax}, {7, 13}};
        // The fixed seed gives the same sizes in each run, so a failure can be repeated.
        // bounded(planeMax) ends at 1599, and adding 1 gives sides from 1 to 1600.
        QRandomGenerator random(35);
        while (sizes.size() < 300)
            sizes << QSize(1 + int(random.bounded(planeMax)), 1 + int(random.bounded(planeMax)));
        // Only grey gets the longer sizes: each has a side beyond 32767, where fastScaleIndices
        // refuses RGB32, and the check that it returns true would fail.
        const bool grey = format == QImage::Format_Grayscale8;
        // grey pictures longer than the plane, made for each size
        if (grey)
            sizes << QSize(40000, 5) << QSize(5, 40000) << QSize(65500, 3) << QSize(33000, 40);
        std::vector<uchar> bigX, bigY, bigHigh;
        for (const QSize& size : qAsConst(sizes)) {
            QVector<int> columns, rows;
            QVERIFY(AuxImg::fastScaleIndices(size, QSize(n, n), format, &columns, &rows));
            QImage r1, r2, r3;
            if (!grey) {
                // The stride stays that of the full plane while width and height shrink, so the
                // view is the top left corner of the plane and its pixels still hold their own x
                // and y.
                r1 = reduced(pictures.rgbPlane.data(), size.width(), size.height(), planeMax * 4, format, n);
            } else if (size.width() <= planeMax && size.height() <= planeMax) {
                r1 = reduced(pictures.greyX.data(), size.width(), size.height(), planeMax, format, n);
                r2 = reduced(pictures.greyY.data(), size.width(), size.height(), planeMax, format, n);
                r3 = reduced(pictures.greyHigh2.data(), size.width(), size.height(), planeMax, format, n);
            } else {
                // Wider than the plane, so the stride is rounded up to 4 bytes here: a width of 5
                // gives 8. assign clears the unused bytes at the row ends along with the rest.
                const int line = (size.width() + 3) & ~3;
                bigX.assign(size_t(line) * size.height(), 0);
                bigY.assign(bigX.size(), 0);
                bigHigh.assign(bigX.size(), 0);
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x) {
                        const size_t k = size_t(y) * line + x;
                        bigX[k] = uchar(x & 255);
                        bigY[k] = uchar(y & 255);
                        // the high bytes, which fit in 8 bits together for these sizes
                        bigHigh[k] = uchar(size.width() > size.height() ? x >> 8 : y >> 8);
                    }
                r1 = reduced(bigX.data(), size.width(), size.height(), line, format, n);
                r2 = reduced(bigY.data(), size.width(), size.height(), line, format, n);
                r3 = reduced(bigHigh.data(), size.width(), size.height(), line, format, n);
            }
            // Must pick out the same sizes as the branch that built the big pictures, because
            // their high byte is laid out differently: it belongs to the long side alone instead
            // of being split four bits each.
            const bool big = grey && (size.width() > planeMax || size.height() > planeMax);
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    int x, y;
                    if (!grey) {
                        x = rgbIndex(r1, k, j) & 0xfff;
                        y = rgbIndex(r1, k, j) >> 12;
                    } else {
                        const int high = r3.constScanLine(j)[k];
                        x = r1.constScanLine(j)[k];
                        y = r2.constScanLine(j)[k];
                        if (!big) {
                            // Low four bits for x, high four for y, the reverse of how greyHigh2
                            // was filled.
                            x |= (high & 15) << 8;
                            y |= (high >> 4) << 8;
                        } else if (size.width() > size.height()) {
                            // The short sides are at most 40, so their low byte is already the
                            // whole index. Only the long side needs the high byte: 39999 is 156 *
                            // 256 + 63.
                            x |= high << 8;
                        } else {
                            y |= high << 8;
                        }
                    }
                    // Column indices depend on k alone and row indices on j alone, so one list for
                    // each axis has to explain all n x n target pixels. The message names the size
                    // and the pixel, since one data row covers hundreds of sizes.
                    if (x != columns.at(k) || y != rows.at(j))
                        QFAIL(qPrintable(QString("%1 x %2, target pixel (%3, %4): Qt reads (%5, %6), the function "
                                                 "says (%7, %8)")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(k)
                                             .arg(j)
                                             .arg(x)
                                             .arg(y)
                                             .arg(columns.at(k))
                                             .arg(rows.at(j))));
                }
        }
    }

    void fastScaleIndicesUnknown_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QImage::Format>("format");
        // Formats without a known rule, empty sides and RGB32 sides past the limit. 32768 is the
        // first length refused, one more than the longest accepted on the strips.
        QTest::newRow("ARGB32") << QSize(100, 100) << QImage::Format_ARGB32;
        QTest::newRow("Indexed8") << QSize(100, 100) << QImage::Format_Indexed8;
        QTest::newRow("no width") << QSize(0, 100) << QImage::Format_RGB32;
        QTest::newRow("no height") << QSize(100, 0) << QImage::Format_Grayscale8;
        QTest::newRow("RGB32 too wide") << QSize(32768, 100) << QImage::Format_RGB32;
        QTest::newRow("RGB32 too tall") << QSize(8, 40000) << QImage::Format_RGB32;
    }
    void fastScaleIndicesUnknown()
    {
        QFETCH(QSize, source);
        QFETCH(QImage::Format, format);
        // The lists start out filled, so finding them empty afterwards proves that the call
        // cleared them and did not merely leave them alone.
        QVector<int> columns{1}, rows{2};
        QVERIFY(!AuxImg::fastScaleIndices(source, QSize(8, 8), format, &columns, &rows));
        QVERIFY(columns.isEmpty() && rows.isEmpty());
    }

    void nullImage()
    {
        // A null image has no pixels, yet toGray still returns a buffer rather than a null
        // pointer, and it is owned and freed here like any other.
        std::unique_ptr<unsigned char[]> buf(AuxImg::toGray(QImage()));
        QVERIFY(buf != nullptr);
    }
};

// Starts a QCoreApplication without a display, which is enough because the tests work on QImage
// and not on QPixmap or widgets. The moc file has to be included below since the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestAuxImg)
#include "TestAuxImg.moc"
