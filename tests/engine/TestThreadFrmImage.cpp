// The thumbnail loaders: what they deliver, under which key and at which size, what they
// never deliver, and how they stop.
#include "engine/ThreadFrmImage.h"
#include "engine/ThreadImgListImage.h"

#include "support/ImageFixture.h"
#include "support/RaceRounds.h"
#include "support/TestSupport.h"
#include "support/ZipFixtures.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::imageBytes;
using TestSupport::makeZip;
using TestSupport::writeFile;
using TestSupport::ZipEntry;

namespace {

// One kind of request, as the frames make them.
enum Kind
{
    File, // addImage
    Zip   // addZipImage
};

QImage solid(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

QByteArray png(int w, int h, QRgb colour = qRgb(200, 40, 40))
{
    return imageBytes(solid(w, h, colour), "PNG");
}

// Collects the images a loader delivers, in the receiving (test) thread, as a frame does.
class Collector : public QObject
{
public:
    template <typename T> explicit Collector(T* loader)
    {
        connect(loader, &T::sig_image, this, [this](const QString& key, const QImage& image) {
            keys << key;
            images << image;
        });
    }
    // Waits until key has arrived; false after timeoutMs.
    bool waitFor(const QString& key, int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!keys.contains(key)) {
            if (t.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return true;
    }
    QImage imageOf(const QString& key) const { return images.value(keys.indexOf(key)); }

    QStringList keys;
    QList<QImage> images;
};

// A request made on the loader.
void add(ThreadFrmImage& loader, int kind, const QString& path, const QString& name)
{
    if (kind == Zip)
        loader.addZipImage(path, name);
    else
        loader.addImage(path);
}

} // namespace

class TestThreadFrmImage : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString dir;
    QString sentinel; // a good image whose delivery shows that every earlier request was served

    QString at(const QString& rel) const { return dir + QLatin1Char('/') + rel; }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        dir = tmp.path();
        sentinel = at("sentinel.png");
        QVERIFY(writeFile(sentinel, png(4, 4)));
        QVERIFY(writeFile(at("wide.png"), png(200, 100)));
        QVERIFY(writeFile(at("tall.jpg"), imageBytes(solid(100, 300, qRgb(20, 90, 200)), "JPG")));
        QVERIFY(writeFile(at("tiny.bmp"), imageBytes(solid(16, 8, qRgb(0, 0, 0)), "BMP")));
        // natural order puts b2 before b10; a folder entry and a text entry come first by name
        QVERIFY(makeZip(at("set.zip"),
                        {ZipEntry{"a/", {}, {}}, ZipEntry{"a.txt", "text", {}}, ZipEntry{"b10.png", png(50, 100), {}},
                         ZipEntry{"b2.png", png(120, 60), {}}, ZipEntry{"sub/c.png", png(30, 90), {}}}));

        QByteArray jpeg = imageBytes(TestSupport::paintImage(160, 120, 3), "JPG");
        const int scan = ImageFixture::jpegScanStart(jpeg);
        QVERIFY(scan > 0);
        QVERIFY(writeFile(at("cut.jpg"), jpeg.left(scan + (jpeg.size() - scan) / 2)));
        QVERIFY(writeFile(at("noise.png"), QByteArray(300, 'x')));
        QVERIFY(writeFile(at("image.txt"), png(10, 10)));
        QVERIFY(writeFile(at("set.cbz"), TestSupport::readFile(at("set.zip"))));
        QVERIFY(writeFile(at("folder.png/inner.png"), png(10, 10)));
        QVERIFY(makeZip(at("hostile.zip"),
                        {ZipEntry{"../up.png", png(10, 10), {}}, ZipEntry{"/abs.png", png(10, 10), {}},
                         ZipEntry{"C:/drive.png", png(10, 10), {}}, ZipEntry{"back\\slash.png", png(10, 10), {}},
                         ZipEntry{"sub/../mid.png", png(10, 10), {}}}));
        QVERIFY(ZipFixtures::makeStoredZip(at("damaged.zip"), {ZipEntry{"d.png", png(12, 12), {}}}));
        QVERIFY(ZipFixtures::damageStoredBytes(at("damaged.zip"), png(12, 12)));
        QVERIFY(makeZip(at("brokenentry.zip"), {ZipEntry{"x.png", QByteArray(100, 'y'), {}}}));
        QVERIFY(writeFile(at("notazip.zip"), QByteArray(100, 'z')));
        QVERIFY(writeFile(at("big.jpg"), imageBytes(TestSupport::paintImage(2400, 1800, 5), "JPG")));
    }

    // Each request is answered once, under its key, fitted into 64 x 64 keeping the shape.
    void delivers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSize>("size");
        const QString zip = at("set.zip");
        QTest::newRow("wide file") << int(File) << at("wide.png") << QString() << at("wide.png") << QSize(64, 32);
        QTest::newRow("tall jpeg") << int(File) << at("tall.jpg") << QString() << at("tall.jpg") << QSize(21, 64);
        QTest::newRow("small file grows")
            << int(File) << at("tiny.bmp") << QString() << at("tiny.bmp") << QSize(64, 32);
        QTest::newRow("named entry") << int(Zip) << zip << "b10.png" << zip + "/b10.png" << QSize(32, 64);
        QTest::newRow("entry in a folder") << int(Zip) << zip << "sub/c.png" << zip + "/sub/c.png" << QSize(21, 64);
        QTest::newRow("archive: first image entry") << int(File) << zip << QString() << zip + "/dummy" << QSize(64, 32);
    }
    void delivers()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QSize, size);
        ThreadFrmImage loader(QSize(64, 64));
        Collector got(&loader);
        loader.start();
        add(loader, kind, path, name);
        loader.addImage(sentinel);
        QVERIFY(got.waitFor(sentinel));
        QCOMPARE(got.keys, QStringList({key, sentinel}));
        QCOMPARE(got.images.first().size(), size);
    }

    // Nothing comes back for these; the sentinel after them still does.
    void notDelivered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("jpeg cut short") << int(File) << at("cut.jpg") << QString();
        QTest::newRow("no image inside") << int(File) << at("noise.png") << QString();
        QTest::newRow("missing file") << int(File) << at("gone.png") << QString();
        QTest::newRow("image under another suffix") << int(File) << at("image.txt") << QString();
        QTest::newRow("folder named like an image") << int(File) << at("folder.png") << QString();
        QTest::newRow("archive of another suffix") << int(File) << at("set.cbz") << QString();
        QTest::newRow("missing entry") << int(Zip) << at("set.zip") << "b3.png";
        QTest::newRow("entry name differs in case") << int(Zip) << at("set.zip") << "B2.png";
        QTest::newRow("undecodable entry") << int(Zip) << at("brokenentry.zip") << "x.png";
        QTest::newRow("entry failing its check") << int(Zip) << at("damaged.zip") << "d.png";
        QTest::newRow("not an archive") << int(File) << at("notazip.zip") << QString();
        QTest::newRow("missing archive") << int(Zip) << at("gone.zip") << "x.png";
        QTest::newRow("only hostile entries") << int(File) << at("hostile.zip") << QString();
        for (const char* hostile : {"../up.png", "/abs.png", "C:/drive.png", "back\\slash.png", "sub/../mid.png"})
            QTest::newRow(hostile) << int(Zip) << at("hostile.zip") << QString::fromLatin1(hostile);
    }
    void notDelivered()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, name);
        ThreadFrmImage loader(QSize(64, 64));
        Collector got(&loader);
        loader.start();
        add(loader, kind, path, name);
        loader.addImage(sentinel);
        QVERIFY(got.waitFor(sentinel));
        QCOMPARE(got.keys, QStringList{sentinel});
    }

    // A request whose key still waits is dropped; once taken, it may be made again.
    void duplicatesDropped()
    {
        ThreadFrmImage loader(QSize(64, 64));
        Collector got(&loader);
        const QString zip = at("set.zip");
        for (int i = 0; i < 3; ++i) {
            loader.addImage(at("wide.png"));
            loader.addZipImage(zip, "b2.png");
        }
        loader.addImage(zip); // key zip + "/dummy" is another key than zip + "/b2.png"
        QCOMPARE(loader.pendingCount(), 3);
        loader.start();
        loader.addImage(sentinel);
        QVERIFY(got.waitFor(sentinel));
        QCOMPARE(got.keys, QStringList({at("wide.png"), zip + "/b2.png", zip + "/dummy", sentinel}));
        loader.addImage(at("wide.png"));
        QVERIFY(got.waitFor(at("wide.png")));
        QTRY_COMPARE(got.keys.count(at("wide.png")), 2);
    }

    // Requests taken after a size change use the new size; an empty size delivers nothing.
    void thumbSizeChange()
    {
        ThreadFrmImage loader(QSize(64, 64));
        Collector got(&loader);
        loader.start();
        loader.addImage(at("wide.png"));
        QVERIFY(got.waitFor(at("wide.png")));
        loader.setThumbSize(QSize(32, 100));
        QCOMPARE(loader.getThumbSize(), QSize(32, 100));
        loader.addImage(at("wide.png"));
        QTRY_COMPARE(got.keys.size(), 2);
        QCOMPARE(got.images.at(0).size(), QSize(64, 32));
        QCOMPARE(got.images.at(1).size(), QSize(32, 16));
        loader.setThumbSize(QSize(0, 64));
        loader.addImage(at("tall.jpg"));
        loader.setThumbSize(QSize(64, 64));
        loader.addImage(sentinel);
        QVERIFY(got.waitFor(sentinel));
        // the jpeg was taken either before or after the size came back; never at size 0
        for (const QImage& image : qAsConst(got.images))
            QVERIFY(!image.isNull() && image.width() > 0);
    }

    // A stop ends an idle loader at once and a busy one after its current image; nothing is
    // delivered after it.
    void stopsPromptly_data()
    {
        QTest::addColumn<int>("pending");
        QTest::newRow("idle") << 0;
        QTest::newRow("busy") << 400;
    }
    void stopsPromptly()
    {
        QFETCH(int, pending);
        ThreadFrmImage loader(QSize(64, 64));
        std::atomic<bool> stopped{false};
        std::atomic<int> afterStop{0};
        connect(
            &loader, &ThreadFrmImage::sig_image, this,
            [&](const QString&, const QImage&) {
                if (stopped.load())
                    ++afterStop;
            },
            Qt::DirectConnection);
        loader.start();
        // distinct keys for one large picture, so that every request decodes
        for (int i = 0; i < pending; ++i)
            loader.addImage(dir + QString(QStringLiteral("/.")).repeated(i + 1) + QStringLiteral("/big.jpg"));
        QThread::msleep(50);
        QElapsedTimer t;
        t.start();
        loader.slotStop();
        stopped = true;
        QVERIFY(loader.wait(1000));
        QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(afterStop.load(), 0);
    }

    // Requests added from many threads while the loader runs: every key is answered with the
    // image of its own request (the request lists never tear), at least once and never more
    // often than it was asked for.
    void manyRequests_data()
    {
        QTest::addColumn<int>("workers");
        QTest::newRow("1 worker") << 1;
        QTest::newRow("8 workers") << 8;
    }
    void manyRequests()
    {
        QFETCH(int, workers);
        const int nFiles = 500;
        const int nEntries = 500;
        QTemporaryDir many;
        QList<ZipEntry> entries;
        // the colour of image i tells i, so a key that came with another request's image shows
        auto colour = [](int i) { return qRgb(i % 256, i / 256 * 40, 100); };
        for (int i = 0; i < nFiles; ++i)
            QVERIFY(writeFile(many.path() + QStringLiteral("/f%1.png").arg(i), png(4, 4, colour(i))));
        for (int i = 0; i < nEntries; ++i)
            entries << ZipEntry{QStringLiteral("e%1.png").arg(i), png(4, 4, colour(nFiles + i)), {}};
        const QString zip = many.path() + "/many.zip";
        QVERIFY(makeZip(zip, entries));
        QHash<QString, int> indexOf;
        for (int i = 0; i < nFiles; ++i)
            indexOf.insert(many.path() + QStringLiteral("/f%1.png").arg(i), i);
        for (int i = 0; i < nEntries; ++i)
            indexOf.insert(zip + QStringLiteral("/e%1.png").arg(i), nFiles + i);

        for (int round = 0; round < 3; ++round) {
            ThreadFrmImage loader(QSize(4, 4));
            Collector got(&loader);
            loader.start();
            std::atomic<int> asked{0};
            // every worker asks for its share, and all of them for the first 50 of each kind
            TestSupport::runWorkers(workers, [&](int w) {
                for (int i = 0; i < nFiles; ++i) {
                    if (i % workers == w || i < 50) {
                        loader.addImage(many.path() + QStringLiteral("/f%1.png").arg(i));
                        loader.addZipImage(zip, QStringLiteral("e%1.png").arg(i));
                        asked += 2;
                    }
                }
            });
            QTRY_VERIFY_WITH_TIMEOUT(QSet<QString>(got.keys.begin(), got.keys.end()).size() == nFiles + nEntries,
                                     60000);
            loader.slotStop();
            QVERIFY(loader.wait(5000));
            QCoreApplication::processEvents();
            QVERIFY(got.keys.size() <= asked.load());
            for (int k = 0; k < got.keys.size(); ++k) {
                QVERIFY2(indexOf.contains(got.keys.at(k)), qPrintable(got.keys.at(k)));
                QCOMPARE(got.images.at(k).pixel(1, 1), colour(indexOf.value(got.keys.at(k))));
            }
        }
    }

    // The image list: every file in order, a null image for one that cannot be decoded, then
    // the end.
    void imageListInOrder()
    {
        const QStringList list{at("wide.png"), at("cut.jpg"), at("tall.jpg"), at("gone.png")};
        ThreadImgListImage loader(list, QSize(50, 50));
        Collector got(&loader);
        loader.start();
        QVERIFY(loader.wait(10000));
        QCoreApplication::processEvents();
        QCOMPARE(got.keys, list);
        QCOMPARE(got.images.at(0).size(), QSize(50, 25));
        QVERIFY(got.images.at(1).isNull());
        QCOMPARE(got.images.at(2).size(), QSize(16, 50));
        QVERIFY(got.images.at(3).isNull());
    }

    void imageListEmpty()
    {
        ThreadImgListImage loader(QStringList(), QSize(50, 50));
        Collector got(&loader);
        loader.start();
        QVERIFY(loader.wait(10000));
        QCoreApplication::processEvents();
        QCOMPARE(got.keys, QStringList{QString()});
        QVERIFY(got.images.first().isNull());
    }

    // A stop ends both stages although the list stage waits for the one slot of the queue.
    void imageListStops()
    {
        QStringList list;
        for (int i = 0; i < 500; ++i)
            list << at(i % 2 ? "wide.png" : "tall.jpg");
        ThreadImgListImage loader(list, QSize(50, 50));
        Collector got(&loader);
        loader.start();
        QTRY_VERIFY(!got.keys.isEmpty());
        loader.slotStop();
        QVERIFY(loader.wait(2000));
        QCoreApplication::processEvents();
        QVERIFY(got.keys.size() < list.size());
    }

    // Destroying a loader that still runs with requests waiting stops and waits for it.
    void destroyedWhileRunning()
    {
        auto* loader = new ThreadFrmImage(QSize(64, 64));
        loader->start();
        for (int i = 0; i < 50; ++i)
            loader->addZipImage(at("set.zip"), QStringLiteral("b%1.png").arg(i));
        loader->addImage(at("tall.jpg"));
        QTRY_VERIFY(loader->isRunning());
        delete loader;
        auto* list = new ThreadImgListImage({at("wide.png"), at("tall.jpg")}, QSize(8, 8));
        list->start();
        delete list;
    }
};

QTEST_GUILESS_MAIN(TestThreadFrmImage)
#include "TestThreadFrmImage.moc"
