// The average hash of a JPEG decodes only the rows that the reduction to nbit x nbit reads.
// Its hashes, and the reduced pictures they come from, must be exactly those of the whole
// picture decoded by Qt and reduced, for every JPEG: any difference is a fault.
#include "core/AuxImg.h"
#include "core/AuxJpeg.h"
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "support/ImageFixture.h"
#include "support/JpegFixture.h"
#include "support/PhotoFixture.h"

#include <QRandomGenerator>
#include <QtTest>

using JpegFixture::Coding;
using JpegFixture::Space;

namespace {

struct Layout
{
    const char* name;
    Space space;
    int h[4];
    int v[4];
};

// Sampling layouts: the usual ones, the ones whose upsampling needs no context rows (1x4, 4x2,
// 2x4 luma), odd factors, chroma finer than luma, and the four-component spaces.
const Layout layouts[] = {
    {"grey", Space::Grey, {1}, {1}},
    {"grey 2x2", Space::Grey, {2}, {2}},
    {"4:4:4", Space::YCbCr, {1, 1, 1}, {1, 1, 1}},
    {"4:2:2", Space::YCbCr, {2, 1, 1}, {1, 1, 1}},
    {"4:2:0", Space::YCbCr, {2, 1, 1}, {2, 1, 1}},
    {"4:4:0", Space::YCbCr, {1, 1, 1}, {2, 1, 1}},
    {"4:1:1", Space::YCbCr, {4, 1, 1}, {1, 1, 1}},
    {"1x4", Space::YCbCr, {1, 1, 1}, {4, 1, 1}},
    {"4x2", Space::YCbCr, {4, 1, 1}, {2, 1, 1}},
    {"2x4", Space::YCbCr, {2, 1, 1}, {4, 1, 1}},
    {"3x1", Space::YCbCr, {3, 1, 1}, {1, 1, 1}},
    {"1x3", Space::YCbCr, {1, 1, 1}, {3, 1, 1}},
    {"3x2", Space::YCbCr, {3, 1, 1}, {2, 1, 1}},
    {"2x2 Cr 2x1", Space::YCbCr, {2, 1, 2}, {2, 1, 1}},
    {"2x2 chroma 1x2", Space::YCbCr, {2, 1, 1}, {2, 2, 2}},
    {"4x1 chroma 2x1", Space::YCbCr, {4, 2, 2}, {1, 1, 1}},
    {"chroma 2x2", Space::YCbCr, {1, 2, 2}, {1, 2, 2}},
    {"RGB", Space::Rgb, {1, 1, 1}, {1, 1, 1}},
    {"RGB 2x2", Space::Rgb, {2, 1, 1}, {2, 1, 1}},
    {"CMYK", Space::Cmyk, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {"CMYK 2x2", Space::Cmyk, {2, 1, 1, 1}, {2, 1, 1, 1}},
    {"YCCK", Space::Ycck, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {"YCCK 2x2", Space::Ycck, {2, 1, 1, 2}, {2, 1, 1, 2}},
};

const Layout& layout(const char* name)
{
    for (const Layout& l : layouts)
        if (qstrcmp(l.name, name) == 0)
            return l;
    qFatal("no layout %s", name);
}

const char* codingName(Coding c)
{
    switch (c) {
    case Coding::Baseline:
        return "baseline";
    case Coding::Optimized:
        return "optimized";
    case Coding::Progressive:
        return "progressive";
    case Coding::Arithmetic:
        return "arithmetic";
    case Coding::ArithmeticProgressive:
        return "arithmetic progressive";
    case Coding::Scans:
        return "a scan a component";
    case Coding::RestartRows:
        return "restart every row";
    case Coding::RestartMcus:
        return "restart every 7 MCUs";
    }
    return "";
}

const Coding codings[] = {
    Coding::Baseline, Coding::Optimized,   Coding::Progressive, Coding::Arithmetic, Coding::ArithmeticProgressive,
    Coding::Scans,    Coding::RestartRows, Coding::RestartMcus};

struct Case
{
    JpegFixture::Options options;
    int width = 0;
    int height = 0;
    quint32 seed = 0;
    bool photo = false; // a photograph-like picture, else the noisy pattern
    int damage = 0;     // bytes overwritten inside the first scan's data
};

// The sanitizer build (a debug build) makes the largest pictures smaller; one large one stays.
#ifdef NDEBUG
constexpr bool fullSize = true;
#else
constexpr bool fullSize = false;
#endif

QByteArray jpegOf(const Case& c)
{
    // large pictures with less noise, for files of a photograph's size
    const int noiseBits = qint64(c.width) * c.height > 4000000 ? 3 : 5;
    const QImage picture = c.photo ? PhotoFixture::photo(c.width, c.height, c.seed)
                                   : JpegFixture::pattern(c.width, c.height, c.seed, noiseBits);
    QByteArray jpeg = JpegFixture::encode(picture, c.options);
    if (c.damage) {
        const int start = ImageFixture::jpegScanStart(jpeg);
        const int end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
        QRandomGenerator random(c.seed);
        for (int i = 0; i < c.damage && end - start > 8; ++i)
            jpeg[start + 2 + int(random.bounded(end - start - 4))] = char(random.bounded(255));
    }
    return jpeg;
}

// Where two reductions differ first, or an empty text when they are the same.
QString difference(const QImage& got, const QImage& expected)
{
    if (got.format() != expected.format() || got.size() != expected.size())
        return QString("format %1, %2 x %3 against format %4, %5 x %6")
            .arg(got.format())
            .arg(got.width())
            .arg(got.height())
            .arg(expected.format())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                return QString("pixel (%1, %2) is %3, should be %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QString();
}

QtMessageHandler previousHandler = nullptr;

void dropJpegWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg &&
        (text.startsWith(QLatin1String("Corrupt JPEG data")) || text.startsWith(QLatin1String("Premature end"))))
        return;
    previousHandler(type, context, text);
}

} // namespace

Q_DECLARE_METATYPE(Case)

class TestAvgHashJpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        IniMng::release();
        makeBitCount();
        // Qt's reader reports the damaged pictures' data on every decode
        previousHandler = qInstallMessageHandler(dropJpegWarnings);
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        IniMng::release();
    }

    void sameAsFullDecode_data()
    {
        QTest::addColumn<Case>("c");
        QRandomGenerator random(3502);
        auto make = [](const Layout& l, Coding coding, int w, int h, quint32 seed) {
            Case c;
            c.options.space = l.space;
            for (int i = 0; i < 4; ++i) {
                c.options.h[i] = qMax(1, l.h[i]);
                c.options.v[i] = qMax(1, l.v[i]);
            }
            c.options.coding = coding;
            c.options.quality = 50 + int(seed % 49);
            c.width = w;
            c.height = h;
            c.seed = seed;
            c.photo = seed % 3 == 0 && w >= 8 && h >= 8;
            return c;
        };
        auto add = [&](const Layout& l, Coding coding, int w, int h, quint32 seed) {
            QTest::addRow("%s %s %dx%d", l.name, codingName(coding), w, h) << make(l, coding, w, h, seed);
        };
        quint32 seed = 1;
        // every layout in every coding, at two sizes mostly not a multiple of 8 or 16
        for (const Layout& l : layouts)
            for (Coding coding : codings)
                for (int k = 0; k < 2; ++k) {
                    const int limit = random.bounded(2) ? 48 : 640;
                    add(l, coding, 1 + int(random.bounded(limit)), 1 + int(random.bounded(limit)), seed++);
                }
        // the smallest picture, and strips
        for (const Layout& l : layouts) {
            add(l, Coding::Baseline, 1, 1, seed++);
            add(l, Coding::Progressive, 1, 1, seed++);
        }
        for (const char* name : {"grey", "4:2:0", "4:4:4", "1x4", "4x2", "2x2 chroma 1x2", "YCCK 2x2"}) {
            add(layout(name), Coding::Baseline, 1, 5000, seed++);
            add(layout(name), Coding::Progressive, 5000, 1, seed++);
            add(layout(name), Coding::RestartRows, 3, 2999, seed++);
        }
        // lengths where Qt's reduction of colour pictures reads one pixel further on
        add(layout("4:2:0"), Coding::Baseline, 784, 1568, seed++);
        add(layout("1x4"), Coding::Progressive, 1568, 784, seed++);
        add(layout("grey"), Coding::Baseline, 784, 1648, seed++);
        add(layout("4:4:0"), Coding::Arithmetic, 1712, 784, seed++);
        // an EXIF orientation, which Qt's reader leaves unapplied
        for (int orientation : {6, 8}) {
            Case c = make(layout("4:2:0"), Coding::Baseline, 300, 200, seed++);
            c.options.exifOrientation = orientation;
            QTest::addRow("4:2:0 baseline 300x200 EXIF orientation %d", orientation) << c;
        }
        // damaged picture data: both ways give the same, whatever the decoder makes of it
        for (const char* name : {"4:2:0", "4:4:4", "grey", "1x4", "CMYK"})
            for (Coding coding : {Coding::Baseline, Coding::Progressive, Coding::Arithmetic, Coding::RestartMcus}) {
                Case c = make(layout(name), coding, 203, 157, seed++);
                c.damage = 1 + int(c.seed % 4);
                QTest::addRow("%s %s damaged", name, codingName(coding)) << c;
            }
        // pictures of 20 megapixels, and a progressive one of 6 (smaller in the debug build,
        // but for one)
        const int big = fullSize ? 1 : 2;
        add(layout("4:2:0"), Coding::Baseline, 6000, 3400, seed++);
        add(layout("4:4:4"), Coding::Progressive, 3000 / big, 2000 / big, seed++);
        add(layout("1x4"), Coding::Baseline, 6000 / big, 3400 / big, seed++);
        add(layout("grey"), Coding::RestartRows, 3400 / big, 6000 / big, seed++);
    }

    void sameAsFullDecode()
    {
        QFETCH(Case, c);
        const QByteArray jpeg = jpegOf(c);
        QVERIFY(!jpeg.isEmpty());
        const QImage full = AuxImg::decodeImage(QString(), jpeg);
        if (!c.damage) {
            QVERIFY(!full.isNull());
            QCOMPARE(full.size(), QSize(c.width, c.height));
            QCOMPARE(full.format(), c.options.space == Space::Grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        }
        // the largest pictures at the shipped size and the next, the others at more
        const bool large = qint64(c.width) * c.height > 4000000;
        const QVector<int> nbits = large ? QVector<int>{8, 16} : QVector<int>{4, 8, 16, 64};
        for (int nbit : nbits) {
            const QSize size(nbit, nbit);
            const QImage expected =
                full.isNull() ? QImage() : full.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QImage fast;
            const bool read = AuxJpeg::decodeSampled(jpeg, size, &fast);
            // sound data is always read row by row; damaged data may be left to the full decode
            if (!c.damage)
                QVERIFY2(read, qPrintable(QString("nbit %1").arg(nbit)));
            if (read) {
                const QString diff = difference(fast, expected);
                QVERIFY2(diff.isEmpty(), qPrintable(QString("nbit %1: %2").arg(nbit).arg(diff)));
            }
            if (c.damage) {
                const QImage sampled = AuxImg::decodeImageSampled(QString(), jpeg, size);
                QCOMPARE(sampled.isNull(), expected.isNull());
                if (!sampled.isNull()) {
                    const QString diff = difference(sampled, expected);
                    QVERIFY2(diff.isEmpty(), qPrintable(QString("nbit %1: %2").arg(nbit).arg(diff)));
                }
            }

            // the hash the program makes, against the one of the whole picture
            ImgFeatureAvgHash para;
            para.nbit = nbit;
            FeatureAvgHash hash;
            FeatureAvgHash reference;
            ImgFeatureAvgHash::getFeatureFromBytes("photo.jpg", jpeg, &para, &hash);
            ImgFeatureAvgHash::fromImage(full, &para, &reference);
            QCOMPARE(hash.hashBytes.toHex(), reference.hashBytes.toHex());
            QCOMPARE(hash.isEmpty(), full.isNull());
        }
    }

    // Other formats are decoded in full and reduced, with the same checks.
    void otherFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage photo = PhotoFixture::photo(173, 91, 7);
        QTest::newRow("png") << ImageFixture::encode(photo, "PNG");
        QTest::newRow("grey png") << ImageFixture::encode(photo.convertToFormat(QImage::Format_Grayscale8), "PNG");
        QTest::newRow("bmp") << ImageFixture::encode(photo, "BMP");
        QTest::newRow("gif") << ImageFixture::gif(photo);
        QTest::newRow("jpeg cut short") << ImageFixture::encode(photo, "JPG").left(900);
        QTest::newRow("not an image") << QByteArray("neither a picture nor anything else");
    }
    void otherFormats()
    {
        QFETCH(QByteArray, bytes);
        const QImage full = AuxImg::decodeImage(QString(), bytes);
        const QImage sampled = AuxImg::decodeImageSampled(QString(), bytes, QSize(8, 8));
        QCOMPARE(sampled.isNull(), full.isNull());
        if (!full.isNull())
            QVERIFY(difference(sampled, full.scaled(8, 8, Qt::IgnoreAspectRatio, Qt::FastTransformation)).isEmpty());
        QImage ignored;
        QVERIFY(!AuxJpeg::decodeSampled(bytes, QSize(8, 8), &ignored));
    }
};

QTEST_GUILESS_MAIN(TestAvgHashJpeg)
#include "TestAvgHashJpeg.moc"
