/*
 * Checks the average-hash extractor: the bits it produces for pictures with known answers, the
 * pictures it refuses, and the ways its bit size is set, stored and read back. Most picture tests
 * go through both entry points, getFeature with a path and getFeatureFromBytes with a name and the
 * file's content, and expect the same result from each. A refusal shows as an empty hash, which
 * differs from a hash whose bytes are all zero. The parameter tests start from a size other than
 * the default of 8, so that a kept value and a reset one can be told apart. Files go to one
 * temporary directory shared by all tests.
 */
#include "core/AuxImg.h"
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "support/BombFixture.h"
#include "support/ImageFixture.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// 8 x 8 grey image whose pixel k (row by row) has the grey value k.
QImage rampImage()
{
    // The picture has one pixel for each of the 64 bits at nbit 8, so the expected hash can be
    // read straight from the pixel values.
    QImage img(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int v = y * 8 + x;
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return img;
}

QByteArray hashOfFile(const QString& path, int nbit)
{
    // Returns the raw hash bytes, nbit * nbit / 8 of them on success and none when the picture is
    // refused.
    ImgFeatureAvgHash para;
    para.nbit = nbit;
    FeatureAvgHash out;
    ImgFeatureAvgHash::getFeature(path, &para, &out);
    return out.hashBytes;
}

} // namespace

class TestImgFeatureAvgHash : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Drops settings left in the singleton, so that the slot tests see the shipped detector
        // lists.
        IniMng::release();
        makeBitCount();
    }
    void cleanupTestCase() { IniMng::release(); }

    void construct()
    {
        const ImgFeatureAvgHash para;
        QCOMPARE(para.nbit, 8);
        QCOMPARE(para.modelIndex, 0);
    }

    void hashOfImage_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("nbit");
        QTest::addColumn<QByteArray>("hash");
        // Mean of 0..63 is 31 (31.5 truncated): pixels 32..63 are set.
        QTest::newRow("grey ramp") << rampImage() << 8 << QByteArray::fromHex("00000000ffffffff");
        QImage uniform(40, 30, QImage::Format_RGB32);
        uniform.fill(qRgb(120, 130, 140));
        // In a uniform picture no pixel is above the mean, so each bit is 0 whatever the colour.
        QTest::newRow("uniform") << uniform << 8 << QByteArray(8, '\0');
        QImage halves(16, 16, QImage::Format_RGB32);
        halves.fill(Qt::black);
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x)
                halves.setPixel(x, y, qRgb(255, 255, 255));
        // Scaled to 8 x 8, a row is four black and four white pixels, 00001111 = 0x0f. The
        // leftmost pixel is therefore the highest bit of its byte.
        QTest::newRow("black and white halves, scaled down") << halves << 8 << QByteArray(8, '\x0f');
        // 16 * 16 bits make 32 bytes.
        QTest::newRow("nbit 16") << uniform << 16 << QByteArray(32, '\0');
        // A row has only 4 bits here, 0011, and two rows share a byte: 0x33. The 16 bits make two
        // bytes.
        QTest::newRow("nbit 4") << halves << 4 << QByteArray::fromHex("3333");
        QTest::newRow("tiff") << rampImage() << 8 << QByteArray::fromHex("00000000ffffffff");
        QTest::newRow("bmp") << rampImage() << 8 << QByteArray::fromHex("00000000ffffffff");
    }
    void hashOfImage()
    {
        QFETCH(QImage, image);
        QFETCH(int, nbit);
        QFETCH(QByteArray, hash);
        const QString tag = QTest::currentDataTag();
        // The tags "tiff" and "bmp" double as the file suffix, from which QImage::save picks the
        // format. Renaming those rows would turn them into further png tests.
        const QString suffix = (tag == "tiff" || tag == "bmp") ? tag : QString("png");
        const QString path = dir.filePath(QString("%1.%2").arg(tag, suffix));
        QVERIFY2(image.save(path), "no image writer for the format");
        QCOMPARE(hashOfFile(path, nbit).toHex(), hash.toHex());

        // The same bytes from a zip entry give the same hash.
        ImgFeatureAvgHash para;
        para.nbit = nbit;
        FeatureAvgHash fromBytes;
        // The test creates no file under this name, so the hash has to come from the bytes.
        ImgFeatureAvgHash::getFeatureFromBytes("sub/entry." + suffix, TestSupport::readFile(path), &para, &fromBytes);
        QCOMPARE(fromBytes.hashBytes.toHex(), hash.toHex());
    }

    void emptyBytesReadTheFile()
    {
        const QString path = dir.filePath("ramp.png");
        QVERIFY(rampImage().save(path));
        ImgFeatureAvgHash para;
        FeatureAvgHash out;
        // An empty array stands for "no bytes given", and the picture is then read from the path.
        ImgFeatureAvgHash::getFeatureFromBytes(path, QByteArray(), &para, &out);
        QCOMPARE(out.hashBytes.toHex(), QByteArray("00000000ffffffff"));
    }

    // A file and the same bytes from a zip entry hash alike whatever their names say: the
    // format is found from the content.
    void formatFromContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("png named jpg") << "ramp.jpg" << TestSupport::imageBytes(rampImage(), "PNG");
        QTest::newRow("bmp named png") << "ramp.png" << TestSupport::imageBytes(rampImage(), "BMP");
        QTest::newRow("png without suffix") << "ramp" << TestSupport::imageBytes(rampImage(), "PNG");
    }
    void formatFromContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        // A folder of its own keeps this ramp.png, which may hold a BMP, apart from the one
        // written by emptyBytesReadTheFile.
        const QString path = dir.filePath("content/" + name);
        QVERIFY(TestSupport::writeFile(path, bytes));
        QCOMPARE(hashOfFile(path, 8).toHex(), QByteArray("00000000ffffffff"));
        ImgFeatureAvgHash para;
        FeatureAvgHash fromBytes;
        ImgFeatureAvgHash::getFeatureFromBytes("album/" + name, bytes, &para, &fromBytes);
        QCOMPARE(fromBytes.hashBytes.toHex(), QByteArray("00000000ffffffff"));
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Empty bytes mean that no file is written for this row.
        QTest::newRow("missing file") << "missing.png" << QByteArray();
        QTest::newRow("not an image") << "text.jpg" << QByteArray("hello, this is not a picture");
        // A PNG has an 8-byte signature and a 25-byte header chunk, so 30 bytes end inside that
        // chunk's checksum.
        QTest::newRow("truncated png") << "cut.png" << TestSupport::imageBytes(rampImage(), "PNG").left(30);
    }
    void unreadable()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = dir.filePath(name);
        if (!bytes.isEmpty())
            QVERIFY(TestSupport::writeFile(path, bytes));
        FeatureAvgHash out = FeatureAvgHash();
        // The old content has to be cleared on failure, otherwise a caller that reuses the object
        // would take the previous picture's hash for this one's.
        out.hashBytes = "stale";
        ImgFeatureAvgHash para;
        ImgFeatureAvgHash::getFeature(path, &para, &out);
        QVERIFY(out.isEmpty());
        out.hashBytes = "stale";
        // For the missing file a single byte is passed instead of an empty array, which would make
        // the call read the path and test the same thing twice.
        ImgFeatureAvgHash::getFeatureFromBytes(path, bytes.isEmpty() ? QByteArray("x") : bytes, &para, &out);
        QVERIFY(out.isEmpty());
    }

    void decompressionBomb()
    {
        // A small file that decodes to a picture over the decoding limit gives an empty hash
        // instead of taking the memory.
        const QString path = dir.filePath("bomb.png");
        const QByteArray png = BombFixture::blackPng(12000, 12000);
        // The file itself has to be small, so that its size on disk cannot be the reason for the
        // refusal.
        QVERIFY(png.size() < 2 * 1024 * 1024);
        QVERIFY(TestSupport::writeFile(path, png));
        // The header is readable and announces the full size. This shows that the fixture is a
        // real picture and not one refused as damaged.
        QCOMPARE(QImageReader(path).size(), QSize(12000, 12000));
        // At four bytes a pixel the picture would need 576,000,000 bytes.
        QVERIFY(qint64(12000) * 12000 * 4 > AuxImg::maxDecodeBytes);
        QVERIFY(hashOfFile(path, 8).isEmpty());

        ImgFeatureAvgHash para;
        FeatureAvgHash out;
        ImgFeatureAvgHash::getFeatureFromBytes("bomb.png", png, &para, &out);
        QVERIFY(out.isEmpty());

        // A black picture within the limit hashes as usual.
        const QString fine = dir.filePath("fine.png");
        // The same generator at a small size is accepted, so the refusal above comes from the
        // dimensions and not from the way the PNG is built.
        QVERIFY(TestSupport::writeFile(fine, BombFixture::blackPng(300, 200)));
        QCOMPARE(hashOfFile(fine, 8), QByteArray(8, '\0'));
    }

    // Small files whose pictures are over the limit in ways that the size in their first
    // header does not show are refused as well.
    void hiddenDecompressionBombs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        for (const auto& bomb : BombFixture::hiddenBombs())
            QTest::newRow(qPrintable(bomb.first)) << bomb.second;
    }
    void hiddenDecompressionBombs()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() < 2 * 1024 * 1024);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const QSize claimed = QImageReader(&buffer).size();
        // An invalid QSize is -1 x -1, whose product is positive and would slip through the limit
        // check on the next line.
        QVERIFY(claimed.isValid());
        // The claimed size is within the limit, so a check of this size alone would let the
        // picture through.
        QVERIFY(qint64(claimed.width()) * claimed.height() * 4 <= AuxImg::maxDecodeBytes);

        const QString path = dir.filePath(QString("bomb %1").arg(QTest::currentDataTag()));
        QVERIFY(TestSupport::writeFile(path, bytes));
        QVERIFY(hashOfFile(path, 8).isEmpty());
        ImgFeatureAvgHash para;
        FeatureAvgHash out;
        ImgFeatureAvgHash::getFeatureFromBytes("bomb", bytes, &para, &out);
        QVERIFY(out.isEmpty());
    }

    // Photos cut short give no hash. Decoded, their missing part would be filled in evenly,
    // and different photos would hash alike.
    void truncatedPhotos_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("halfway"); // else where the picture data starts
        QTest::newRow("jpeg cut after its scan header") << "jpeg" << false;
        QTest::newRow("jpeg cut halfway") << "jpeg" << true;
        QTest::newRow("progressive jpeg cut after its first scan") << "progressive jpeg" << false;
        QTest::newRow("gif cut at its picture") << "gif" << false;
        QTest::newRow("gif cut halfway") << "gif" << true;
    }
    void truncatedPhotos()
    {
        QFETCH(QString, format);
        QFETCH(bool, halfway);
        // Collects the hashes of the uncut photos, to show at the end that the seeds give pictures
        // the hash can tell apart.
        QSet<QByteArray> wholeHashes;
        for (quint32 seed = 1; seed <= 3; ++seed) {
            const QImage photo = PhotoFixture::photo(160, 120, seed);
            const QByteArray whole =
                format == "gif" ? ImageFixture::gif(photo) : ImageFixture::encode(photo, "JPG", format != "jpeg");
            // The cut is either at half the file or where the picture data starts. For a
            // progressive JPEG, scan index 1 is used, so its first scan stays whole and a decoder
            // would already have a coarse picture to show.
            int at = whole.size() / 2;
            if (!halfway)
                at = format == "gif" ? ImageFixture::gifPictureStart()
                                     : ImageFixture::jpegScanStart(whole, format == "jpeg" ? 0 : 1);
            // A cut at 0 would leave an empty file, which is refused for another reason and would
            // prove nothing about truncation.
            QVERIFY(at > 0);
            const QString stem = dir.filePath(QString("cut/%1 %2").arg(QTest::currentDataTag()).arg(seed));
            QVERIFY(TestSupport::writeFile(stem + " whole", whole));
            QVERIFY(TestSupport::writeFile(stem + " cut", whole.left(at)));
            const QByteArray hash = hashOfFile(stem + " whole", 8);
            // The uncut photo has to hash, otherwise the empty result for the cut one could come
            // from a format this build cannot read.
            QVERIFY(!hash.isEmpty());
            wholeHashes.insert(hash);

            QVERIFY(hashOfFile(stem + " cut", 8).isEmpty());
            ImgFeatureAvgHash para;
            FeatureAvgHash out;
            ImgFeatureAvgHash::getFeatureFromBytes("cut", whole.left(at), &para, &out);
            QVERIFY(out.isEmpty());
        }
        QCOMPARE(wholeHashes.size(), 3);
    }

    // There are three outcomes. A list that does not begin with this detector's name, in any case,
    // returns false and changes nothing. A missing or unreadable size returns true and resets nbit
    // to 8. A readable size that is out of range or not a multiple of 4 returns true and keeps the
    // old nbit.
    void setPara_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("nbit");
        // Every row starts from nbit 12.
        QTest::newRow("AVGHASH 16") << QStringList{"AVGHASH", "16"} << true << 16;
        QTest::newRow("name alone") << QStringList{"avghash"} << true << 8;
        QTest::newRow("unreadable size") << QStringList{"AvgHash", "x"} << true << 8;
        QTest::newRow("largest") << QStringList{"AvgHash", "64"} << true << 64;
        QTest::newRow("smallest") << QStringList{"AvgHash", "4"} << true << 4;
        QTest::newRow("other detector") << QStringList{"EIGEN", "1000"} << false << 12;
        QTest::newRow("empty list") << QStringList{} << false << 12;
        QTest::newRow("zero kept") << QStringList{"AvgHash", "0"} << true << 12;
        QTest::newRow("not a multiple of 4 kept") << QStringList{"AvgHash", "10"} << true << 12;
        QTest::newRow("too large kept") << QStringList{"AvgHash", "68"} << true << 12;
        // The number fits into an int, but its square, the bit count of the hash, would not.
        QTest::newRow("huge kept") << QStringList{"AvgHash", "2000000000"} << true << 12;
        // -8 is a multiple of 4, so this row needs the lower bound and not just the divisibility
        // rule.
        QTest::newRow("negative kept") << QStringList{"AvgHash", "-8"} << true << 12;
    }
    void setPara()
    {
        QFETCH(QStringList, list);
        QFETCH(bool, ok);
        QFETCH(int, nbit);
        ImgFeatureAvgHash para;
        para.nbit = 12;
        QCOMPARE(para.setPara(list), ok);
        QCOMPARE(para.nbit, nbit);
    }

    void setModelIndex_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("ok");
        QTest::newRow("shipped AvgHash slot") << 9 << true;
        QTest::newRow("keypoint slot") << 0 << false;
        QTest::newRow("empty slot") << 4 << false;
        QTest::newRow("outside the slots") << 50 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void setModelIndex()
    {
        QFETCH(int, slot);
        QFETCH(bool, ok);
        ImgFeatureAvgHash para;
        para.nbit = 16;
        QCOMPARE(para.setModelIndex(slot), ok);
        // The slot number is stored even when the slot is refused, while nbit changes only on
        // success.
        QCOMPARE(para.modelIndex, slot);
        QCOMPARE(para.nbit, ok ? 8 : 16);
    }

    void setModelIndexFromSettings()
    {
        // Puts a detector list into a user slot, so setModelIndex has to take the size 32 from the
        // settings and not from a shipped list.
        IniMng::instance()->setStringList(iniKeyUserDetector(12), {"AvgHash", "32"});
        ImgFeatureAvgHash para;
        QVERIFY(para.setModelIndex(12));
        QCOMPARE(para.nbit, 32);
        // Drops the user slot again, so that it does not reach later tests.
        IniMng::release();
    }

    void paraList()
    {
        ImgFeatureAvgHash para;
        QVERIFY(para.setModelIndex(9));
        // The fields come first, then the slot's two lists joined with commas. This slot has an
        // empty feature list, so nothing follows the comma of "FeaturePara,".
        const QStringList expected{"nbit,8", "modelIndex,9", "DetectorPara,AVGHASH,8", "FeaturePara,"};
        QCOMPARE(para.paraList(), expected);
    }

    void writePara()
    {
        ImgFeatureAvgHash para;
        QVERIFY(para.setPara({"AvgHash", "16"}));
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_5_2);
        para.writePara(s);
        // Only nbit is written, as a big-endian 32-bit number: 16 is 0x00000010. The detector name
        // is not part of the data.
        QCOMPARE(bytes.toHex(), QByteArray("00000010"));
    }

    void readPara_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("nbit");
        // Every row starts from nbit 12.
        QTest::newRow("16") << QByteArray::fromHex("00000010") << 16;
        QTest::newRow("zero kept") << QByteArray::fromHex("00000000") << 12;
        QTest::newRow("huge kept") << QByteArray::fromHex("7fffffff") << 12;
        // fffffff8 is -8 as a signed 32-bit number.
        QTest::newRow("negative kept") << QByteArray::fromHex("fffffff8") << 12;
        // Two of the four bytes are there. The half-read number must not reach nbit.
        QTest::newRow("truncated kept") << QByteArray::fromHex("0000") << 12;
    }
    void readPara()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, nbit);
        ImgFeatureAvgHash para;
        para.nbit = 12;
        QDataStream s(bytes);
        s.setVersion(QDataStream::Qt_5_2);
        para.readPara(s);
        QCOMPARE(para.nbit, nbit);
    }
};

QTEST_GUILESS_MAIN(TestImgFeatureAvgHash)
#include "TestImgFeatureAvgHash.moc"
