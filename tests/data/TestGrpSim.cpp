/*
 * Checks which files of a group GrpSim samples and that the features come out in the right order.
 * Type 1 takes the first image, type 2 the first two and the last two, and type 3 all of them;
 * other types take none. Each choice is made from file paths, from a folder with names and from
 * zip entries, and the three ways must give equal lists. The image tests use the pictures and the
 * keypoint parameters that initTestCase prepares, so nothing there works without it.
 */
#include "core/AuxZip.h"
#include "core/IniMng.h"
#include "data/GrpSim.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray md5Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// Each file's contents are its own name, so a digest tells which file was taken.
QByteArray contentsOf(const QString& name)
{
    return name.toUtf8();
}

} // namespace

class TestGrpSim : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    ImgFeatureAvgHash hashPara;
    // Has no usable settings of its own until initTestCase calls setPara; the expected and the
    // tested histograms must both be made with this one object.
    ImgFeatureOpenCV keyPara;
    // Image files of the folder "images", each clearly different from the others.
    QStringList imageNames{"a.png", "b.jpg", "c.png", "d.bmp", "e.png", "f.png"};

    QString imagesDir() const { return dir.filePath("images"); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        IniMng::release();
        makeBitCount();
        QVERIFY(keyPara.setPara({"FAST", "1", "true"}, {}));
        QList<FeatureAvgHash> seen;
        for (int i = 0; i < imageNames.size(); ++i) {
            const QString path = imagesDir() + "/" + imageNames[i];
            // The last argument differs for each image, running 11, 18, 25 and on to 46, so that
            // the pictures differ.
            QVERIFY(TestSupport::makeImage(path, 96, 72, 11 + 7 * i));
            FeatureAvgHash h;
            ImgFeatureAvgHash::getFeature(path, &hashPara, &h);
            QVERIFY(!h.isEmpty());
            // If two images had matching hashes, taking the wrong file could go unnoticed in
            // imageFeatures.
            QVERIFY2(!FeatureAvgHash::listContains(seen, h), "fixture images must hash apart");
            seen << h;
        }
        // A file that is no image, which the sampling has to pass over.
        QVERIFY(TestSupport::writeFile(imagesDir() + "/notes.txt", "not an image"));
    }
    void cleanupTestCase() { IniMng::release(); }

    void sampling_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("taken");
        const QStringList six{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
        // The first two and the last two overlap in b.jpg, which must still be taken only once.
        QTest::newRow("BOUND2 of three") << QStringList{"a.jpg", "b.jpg", "c.jpg"} << 2
                                         << QStringList{"a.jpg", "b.jpg", "c.jpg"};
        QTest::newRow("BOUND2 of four") << QStringList(six.mid(0, 4)) << 2 << QStringList(six.mid(0, 4));
        // The first group large enough to lose a file: c.jpg in the middle is dropped.
        QTest::newRow("BOUND2 of five") << QStringList(six.mid(0, 5)) << 2
                                        << QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg"};
        QTest::newRow("BOUND2 of six") << six << 2 << QStringList{"a.jpg", "b.jpg", "e.jpg", "f.jpg"};
        // The only image is both first and last, but gives one entry.
        QTest::newRow("BOUND2 of one image") << QStringList{"x.txt", "a.jpg", "y.txt"} << 2 << QStringList{"a.jpg"};
        // Files that are no images do not use up a place: e.jpeg is still among the last two,
        // although n3.doc follows it.
        QTest::newRow("BOUND2 skips other files")
            << QStringList{"a.jpg", "n1.txt", "b.png", "c.gif", "n2.txt", "d.bmp", "e.jpeg", "n3.doc"} << 2
            << QStringList{"a.jpg", "b.png", "d.bmp", "e.jpeg"};
        // The first image is meant, not the first file, so readme.txt is passed over.
        QTest::newRow("FIRST skips other files")
            << QStringList{"readme.txt", "b.png", "c.jpg"} << 1 << QStringList{"b.png"};
        QTest::newRow("FIRST without images") << QStringList{"readme.txt", "list.csv"} << 1 << QStringList{};
        // The file y has no suffix at all and is skipped like x.txt.
        QTest::newRow("FULL") << QStringList{"a.jpg", "x.txt", "b.tiff", "c.xpm", "y", "d.pgm"} << 3
                              << QStringList{"a.jpg", "b.tiff", "c.xpm", "d.pgm"};
        QTest::newRow("suffix in any case")
            << QStringList{"sub/pic.JPG", "sub/other.Png"} << 3 << QStringList{"sub/pic.JPG", "sub/other.Png"};
        // A type outside 1 to 3 takes nothing, and the old content of the output list must still
        // go.
        QTest::newRow("type 0") << six << 0 << QStringList{};
        QTest::newRow("type 4") << six << 4 << QStringList{};
        QTest::newRow("empty input") << QStringList{} << 2 << QStringList{};
    }
    void sampling()
    {
        QFETCH(QStringList, names);
        QFETCH(int, type);
        QFETCH(QStringList, taken);
        // The tag of the row names the folder, so the rows do not share files or archives.
        const QString folder = dir.filePath(QString("md5/%1").arg(QTest::currentDataTag()));
        QStringList files;
        QList<TestSupport::ZipEntry> zipped;
        for (const QString& n : names) {
            QVERIFY(TestSupport::writeFile(folder + "/" + n, contentsOf(n)));
            files << folder + "/" + n;
            zipped << TestSupport::ZipEntry{n, contentsOf(n), {}};
        }
        // the same files as the entries of an archive, listed in archive order
        const QString zipPath = folder + ".zip";
        QVERIFY(TestSupport::makeZip(zipPath, zipped));
        QList<ZipEntryInfo> entries;
        QVERIFY(AuxZip::getEntryList(zipPath, entries, true, false));
        // The listing holds the files that are no images as well, so leaving them out is the work
        // of GrpSim.
        QCOMPARE(entries.size(), names.size());
        // The contents are the names, so the expected digests can be made from the wanted names
        // without reading a file.
        QList<QByteArray> expected;
        for (const QString& n : taken)
            expected << md5Of(contentsOf(n));

        // The stale item shows that each function empties the list before it fills it. This
        // matters most for the rows that expect no result.
        QList<QByteArray> out{"stale"};
        GrpSim::md5FromFiles(files, out, type);
        QCOMPARE(out, expected);
        out = {"stale"};
        GrpSim::md5FromDir(folder, names, out, type);
        QCOMPARE(out, expected);
        out = {"stale"};
        GrpSim::md5FromZipEntries(entries, out, type);
        QCOMPARE(out, expected);
    }

    void unreadableStillCounts()
    {
        QList<QByteArray> out;
        // Neither file exists. Type 1 settles on the first name alone and keeps its place with an
        // empty digest; it does not move on to the second.
        GrpSim::md5FromFiles({dir.filePath("gone.jpg"), dir.filePath("gone2.jpg")}, out, 1);
        QCOMPARE(out.size(), 1);
        QVERIFY(out.first().isEmpty());

        const QString broken = dir.filePath("broken/x.png");
        QVERIFY(TestSupport::writeFile(broken, "not a png"));
        QList<FeatureAvgHash> hashes;
        // A file with an image suffix that cannot be decoded counts as an image with an empty
        // hash, so the hash of a.png stays at index 1 and is not moved up.
        GrpSim::avgHashFromFiles({broken, imagesDir() + "/a.png"}, &hashPara, hashes, 3);
        QCOMPARE(hashes.size(), 2);
        QVERIFY(hashes.at(0).isEmpty());
        QVERIFY(!hashes.at(1).isEmpty());
        QList<FeatureOpenCV> histograms;
        GrpSim::openCVFromFiles({broken}, &keyPara, histograms, 1);
        QCOMPARE(histograms.size(), 1);
        QVERIFY(histograms.at(0).isEmpty());
    }

    void imageFeatures_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("FIRST") << 1 << QStringList{"a.png"};
        // Of the six images, c.png and d.bmp fall out of the middle. The trailing notes.txt does
        // not take the place of f.png.
        QTest::newRow("BOUND2") << 2 << QStringList{"a.png", "b.jpg", "e.png", "f.png"};
        QTest::newRow("FULL") << 3 << QStringList{"a.png", "b.jpg", "c.png", "d.bmp", "e.png", "f.png"};
    }
    void imageFeatures()
    {
        QFETCH(int, type);
        QFETCH(QStringList, taken);
        // The folder listing as the searches give it: sorted, the text file among the images.
        const QStringList names{"a.png", "b.jpg", "c.png", "d.bmp", "e.png", "f.png", "notes.txt"};
        // The expected features come straight from the extractors, one file at a time, so this
        // test is about choice and order and not about the values themselves.
        QList<FeatureAvgHash> expectedHashes;
        QList<FeatureOpenCV> expectedHistograms;
        for (const QString& n : taken) {
            FeatureAvgHash h;
            ImgFeatureAvgHash::getFeature(imagesDir() + "/" + n, &hashPara, &h);
            expectedHashes << h;
            FeatureOpenCV f;
            ImgFeatureOpenCV::getFeature(imagesDir() + "/" + n, &keyPara, &f);
            // Two lists of empty histograms could agree even if nothing was extracted.
            QVERIFY(!f.isEmpty());
            expectedHistograms << f;
        }

        QStringList files;
        for (const QString& n : names)
            files << imagesDir() + "/" + n;
        QList<FeatureAvgHash> hashes;
        GrpSim::avgHashFromFiles(files, &hashPara, hashes, type);
        QVERIFY(FeatureAvgHash::listsEqual(hashes, expectedHashes));
        hashes.clear();
        GrpSim::avgHashFromDir(imagesDir(), names, &hashPara, hashes, type);
        QVERIFY(FeatureAvgHash::listsEqual(hashes, expectedHashes));
        QList<FeatureOpenCV> histograms;
        GrpSim::openCVFromFiles(files, &keyPara, histograms, type);
        QVERIFY(FeatureOpenCV::listsEqual(histograms, expectedHistograms));
        histograms.clear();
        GrpSim::openCVFromDir(imagesDir(), names, &keyPara, histograms, type);
        QVERIFY(FeatureOpenCV::listsEqual(histograms, expectedHistograms));

        // The same images inside a zip archive, under a folder entry and with a text entry,
        // as the group searches list them.
        const QString zipPath = dir.filePath(QString("zips/%1.zip").arg(QTest::currentDataTag()));
        // The folder entry has a name but no data and must not show up in the listing.
        QList<TestSupport::ZipEntry> zipEntries{{"pics/", {}, {}}};
        for (const QString& n : names)
            zipEntries << TestSupport::ZipEntry{"pics/" + n, TestSupport::readFile(imagesDir() + "/" + n), {}};
        QVERIFY(TestSupport::makeZip(zipPath, zipEntries));
        QList<ZipEntryInfo> entries;
        QVERIFY(AuxZip::getEntryList(zipPath, entries, true, true));
        // Seven entries are expected: six images and the text file, without the folder entry.
        QCOMPARE(entries.size(), names.size());
        hashes.clear();
        // The features from the archive must equal those from disk, since the entries hold the
        // same bytes as the files.
        GrpSim::avgHashFromZipEntries(entries, &hashPara, hashes, type);
        QVERIFY(FeatureAvgHash::listsEqual(hashes, expectedHashes));
        histograms.clear();
        GrpSim::openCVFromZipEntries(entries, &keyPara, histograms, type);
        QVERIFY(FeatureOpenCV::listsEqual(histograms, expectedHistograms));
    }

    void emptyEntryReadsNoFile()
    {
        // An entry whose data could not be read must not be decoded from a file that happens
        // to carry its name in the working folder.
        const QString cwd = QDir::currentPath();
        // The working folder now holds a real a.png, so a fallback to the bare name would find and
        // decode it.
        QVERIFY(QDir::setCurrent(imagesDir()));
        // Only the name is set; the entry carries no image data.
        ZipEntryInfo e;
        e.name = "a.png";
        QList<FeatureAvgHash> hashes;
        GrpSim::avgHashFromZipEntries({e}, &hashPara, hashes, 1);
        QList<FeatureOpenCV> histograms;
        GrpSim::openCVFromZipEntries({e}, &keyPara, histograms, 1);
        // The working folder belongs to the whole process. It is restored before the checks,
        // because a failed check returns from the method at once.
        QVERIFY(QDir::setCurrent(cwd));
        // The entry still keeps its place in the lists, with an empty feature, just as an
        // unreadable file does.
        QCOMPARE(hashes.size(), 1);
        QVERIFY(hashes.at(0).isEmpty());
        QCOMPARE(histograms.size(), 1);
        QVERIFY(histograms.at(0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGrpSim)
#include "TestGrpSim.moc"
