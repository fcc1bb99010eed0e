#include "core/AuxImg.h"
#include "support/ImageFixture.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Bytes = QVector<int>;
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// The whole grey buffer of an image as a list of numbers.
Bytes grayBytes(const QImage& img)
{
    std::unique_ptr<unsigned char[]> buf(AuxImg::toGray(img));
    Bytes out;
    if (!buf)
        return out;
    const int size = img.height() * AuxImg::grayRowLength(img.width());
    for (int k = 0; k < size; ++k)
        out << buf[k];
    return out;
}

QImage filled(int w, int h, QImage::Format format, QRgb argb)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(argb);
    return img.convertToFormat(format);
}

// A one-bit image 10 x 2 with the given colour table; pixels at x = 0 and x = 9 set.
QImage monoImage(QImage::Format format, const QVector<QRgb>& table)
{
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

} // namespace

class TestAuxImg : public QObject
{
    Q_OBJECT
private slots:
    void rowPadding_data()
    {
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
        QTest::newRow("premultiplied, alpha 51") << QImage::Format_ARGB32_Premultiplied << qRgba(255, 0, 0, 51) << 87;
        QTest::newRow("Grayscale8") << QImage::Format_Grayscale8 << qRgb(90, 90, 90) << 90;
    }
    void colourGrey()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QRgb, argb);
        QFETCH(int, grey);
        const QImage img = filled(4, 2, format, argb);
        QCOMPARE(img.format(), format);
        QCOMPARE(grayBytes(img), Bytes(8, grey));
    }

    void indexed()
    {
        QImage img(3, 1, QImage::Format_Indexed8);
        img.setColorTable({qRgb(255, 0, 0), qRgba(0, 0, 255, 0)});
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
        Bytes row(10, clearGrey);
        row[0] = setGrey;
        row[9] = setGrey; // the last partial byte of the row is converted too
        row << 0 << 0;
        QCOMPARE(grayBytes(img), row + row);
    }

    void oneBitAllSet()
    {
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
        const QImage base = TestSupport::paintImage(37, 23, 5).convertToFormat(QImage::Format_RGB32);
        const Bytes expected = grayBytes(base);
        // spot-check the reference against the weights
        const QRgb c = base.pixel(11, 7);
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
        src.setPixel(2, 1, qRgb(255, 255, 255));
        const QString path = dir.filePath("picture." + suffix);
        QVERIFY(src.convertToFormat(saved).save(path));
        const QImage img(path);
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
        const QImage expected = QImage::fromData(bytes);
        QVERIFY(!expected.isNull());
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(TestSupport::writeFile(path, bytes));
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
        QVERIFY(AuxImg::decodeImage(path, bytes).isNull());
    }

    void nullImage()
    {
        std::unique_ptr<unsigned char[]> buf(AuxImg::toGray(QImage()));
        QVERIFY(buf != nullptr);
    }
};

QTEST_GUILESS_MAIN(TestAuxImg)
#include "TestAuxImg.moc"
