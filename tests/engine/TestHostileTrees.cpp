// Folder trees built to fight the walk: fifos and links to endless devices named like images,
// links into pseudo file systems, link loops, a second way to a folder, and file names that
// are not valid UTF-8. The searches must end (every wait here is bounded), make nodes only of
// the regular files inside the tree, and say in the log what they left out.
#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadBinFile.h"
#include "engine/ThreadBinGroup.h"
#include "features/ImgFeatureAvgHash.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"

#include "support/HostileTree.h"
#include "support/SearchOutcome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::makeImage;
using TestSupport::nodePaths;
using TestSupport::readFile;
using TestSupport::writeFile;

enum Mode
{
    BIN_FILE,
    AVG_HASH_FILE,
    BIN_GROUP
};

// A valid UTF-8 name, and one that is not.
const QByteArray GOOD_NAME = "ok-\xc3\xa9.jpg";
const QByteArray BAD_NAME = "bad-\xff\xfe.jpg";

} // namespace

class TestHostileTrees : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    QStringList fifos;

    QString logText() const { return QString::fromLocal8Bit(readFile(dir->filePath("log.txt"))); }

    // root/x: a.jpg, b.jpg (a copy of a), fifo.jpg (a fifo), zero.jpg -> /dev/zero,
    //         null.jpg -> /dev/null, GOOD_NAME and BAD_NAME (copies of a), sub/c.jpg,
    //         zsub -> sub (a second way to sub), loop -> root
    // root: proc -> /proc/self, sys -> /sys
    void makeTree()
    {
        const QString x = root + "/x";
        QVERIFY(makeImage(x + "/a.jpg", 64, 48, 1));
        QVERIFY(writeFile(x + "/b.jpg", readFile(x + "/a.jpg")));
        QVERIFY(makeImage(x + "/sub/c.jpg", 64, 48, 2));
        QVERIFY(TestSupport::makeFifo(x + "/fifo.jpg"));
        fifos << x + "/fifo.jpg";
        QVERIFY(QFile::link("/dev/zero", x + "/zero.jpg"));
        QVERIFY(QFile::link("/dev/null", x + "/null.jpg"));
        QVERIFY(TestSupport::makeRawNamedFile(x, GOOD_NAME, readFile(x + "/a.jpg")));
        QVERIFY(TestSupport::makeRawNamedFile(x, BAD_NAME, readFile(x + "/a.jpg")));
        QVERIFY(QFile::link(x + "/sub", x + "/zsub"));
        QVERIFY(QFile::link(root, x + "/loop"));
        QVERIFY(QFile::link("/proc/self", root + "/proc"));
        if (QFileInfo("/sys").isDir())
            QVERIFY(QFile::link("/sys", root + "/sys"));
    }

    // Runs the search to its end, freeing a worker blocked on a fifo if it has not ended in
    // time; false then.
    bool runBounded(ThreadPipeline& t)
    {
        t.start();
        QElapsedTimer clock;
        clock.start();
        while (!t.wait(50)) {
            QCoreApplication::processEvents();
            if (clock.elapsed() > 20000) {
                TestSupport::returnsWithin(
                    100, [&] { t.wait(); }, fifos);
                return false;
            }
        }
        QCoreApplication::processEvents();
        return true;
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        fifos.clear();
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        makeTree();
    }
    void cleanup()
    {
        TestSupport::endSearchSettings();
        QVERIFY(TestSupport::removeTree(dir->path()));
        dir.reset();
    }

    // The readers of walked files open only regular files, and never block on a fifo.
    void readersOpenOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("fifo") << "fifo.jpg";
        QTest::newRow("link to /dev/zero") << "zero.jpg";
        QTest::newRow("link to /dev/null") << "null.jpg";
    }
    void readersOpenOnlyRegularFiles()
    {
        QFETCH(QString, name);
        const QString path = root + "/x/" + name;
        QByteArray digest = "unset";
        QImage image(4, 4, QImage::Format_RGB32);
        QVERIFY2(TestSupport::returnsWithin(
                     5000, [&] { digest = AuxFile::md5(path); }, fifos),
                 "md5 blocked");
        QVERIFY(digest.isEmpty());
        QVERIFY2(TestSupport::returnsWithin(
                     5000, [&] { image = AuxImg::decodeImage(path, QByteArray()); }, fifos),
                 "decode blocked");
        QVERIFY(image.isNull());
        // the regular file beside them is read as before
        QCOMPARE(AuxFile::md5(root + "/x/a.jpg").size(), 16);
    }

    void searchStaysInsideTheTree_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("workers");
        QTest::newRow("MD5 files, one worker") << int(BIN_FILE) << 1;
        QTest::newRow("MD5 files, eight workers") << int(BIN_FILE) << 8;
        QTest::newRow("average hash files") << int(AVG_HASH_FILE) << 4;
        QTest::newRow("MD5 folders") << int(BIN_GROUP) << 4;
    }
    // Every search ends, its nodes are the regular files (or folders) of the tree, each real
    // folder once, and the log names what was left out.
    void searchStaysInsideTheTree()
    {
        QFETCH(int, mode);
        QFETCH(int, workers);
        IniMng::instance()->setInt(IniKey::N_THREAD, workers);
        std::unique_ptr<Data> data;
        std::unique_ptr<ThreadPipeline> t;
        if (mode == BIN_FILE) {
            auto* d = new DataBinFile;
            data.reset(d);
            t.reset(new ThreadBinFile(d, {root}, false));
        } else if (mode == AVG_HASH_FILE) {
            auto* d = new DataAvgHashFile;
            d->setImgFeature(new ImgFeatureAvgHash);
            data.reset(d);
            t.reset(new ThreadAvgHashFile(d, {root}, false));
        } else {
            auto* d = new DataBinGroup;
            data.reset(d);
            t.reset(new ThreadBinGroup(d, {root}, false));
        }
        QVERIFY2(runBounded(*t), "the search blocked");
        QVERIFY(t->bNormalEnd);
        // all left out on purpose, none by a failure
        QCOMPARE(t->leftOutCount(), 0);

        QStringList expected;
        if (mode == BIN_GROUP) {
            expected << "x";
        } else {
            expected << "x/a.jpg"
                     << "x/b.jpg"
                     << "x/sub/c.jpg"
                     << "x/" + QFile::decodeName(GOOD_NAME);
            if (AuxFile::nameRoundTrips(BAD_NAME))
                expected << "x/" + QFile::decodeName(BAD_NAME);
            expected.sort();
        }
        QCOMPARE(nodePaths(*data, root), expected);

        const QString log = logText();
        for (const char* special : {"fifo.jpg", "zero.jpg", "null.jpg"})
            QVERIFY2(log.contains("not a regular file") && log.contains(root + "/x/" + special), qPrintable(log));
        QVERIFY2(log.contains("Left out, a folder on a pseudo file system (proc): " + root + "/proc"), qPrintable(log));
        if (!AuxFile::nameRoundTrips(BAD_NAME))
            QVERIFY2(log.contains("Left out, a name this program cannot hold: " + root + "/x/bad-\\xff\\xfe.jpg"),
                     qPrintable(log));
    }

    // A folder below a path the system cannot take is counted as left out, once, and logged
    // with its cause; the rest of the tree is searched.
    void deepFolderCounted_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("MD5 files") << int(BIN_FILE);
        QTest::newRow("average hash files") << int(AVG_HASH_FILE);
        QTest::newRow("MD5 folders") << int(BIN_GROUP);
    }
    void deepFolderCounted()
    {
        QFETCH(int, mode);
        const QString top = dir->filePath("deeptree");
        const QByteArray jpg = readFile(root + "/x/a.jpg");
        QVERIFY(!jpg.isEmpty());
        QVERIFY(QDir().mkpath(top + "/album"));
        QVERIFY(TestSupport::writeFile(top + "/album/a.jpg", jpg));
        QVERIFY(QDir().mkpath(top + "/deep"));
        QVERIFY(!TestSupport::makeDeepFile(top + "/deep", 4096, "z.jpg", jpg).isEmpty());
        QString bad = top + "/deep";
        while (bad.size() < 4096)
            bad += "/" + QString(200, 'd');
        std::unique_ptr<Data> data;
        std::unique_ptr<ThreadPipeline> t;
        if (mode == BIN_FILE) {
            auto* d = new DataBinFile;
            data.reset(d);
            t.reset(new ThreadBinFile(d, {top}, false));
        } else if (mode == AVG_HASH_FILE) {
            auto* d = new DataAvgHashFile;
            d->setImgFeature(new ImgFeatureAvgHash);
            data.reset(d);
            t.reset(new ThreadAvgHashFile(d, {top}, false));
        } else {
            auto* d = new DataBinGroup;
            data.reset(d);
            t.reset(new ThreadBinGroup(d, {top}, false));
        }
        const bool ended = runBounded(*t);
        const int leftOut = t->leftOutCount();
        t.reset();
        QProcess::execute("rm", {"-rf", top});
        QVERIFY2(ended, "the search blocked");
        QCOMPARE(nodePaths(*data, top), QStringList{mode == BIN_GROUP ? "album" : "album/a.jpg"});
        QCOMPARE(leftOut, 1);
        const QString log = logText();
        QCOMPARE(log.count("Left out, a folder that cannot be reached (File name too long): " + bad + "\n"), 1);
    }

    void walkListing_data()
    {
        QTest::addColumn<bool>("files");
        QTest::newRow("files and folders") << true;
        QTest::newRow("folders only") << false;
    }
    // One folder as a walk lists it: folders and regular files, links followed, by name, the
    // hidden ones not; a fifo and a broken link are left out, logged when files were asked for,
    // and a name a QString cannot hold is left out and logged either way.
    void walkListing()
    {
        QFETCH(bool, files);
        const QString w = root + "/w";
        QVERIFY(writeFile(w + "/b.jpg", "b"));
        QVERIFY(writeFile(w + "/.h.jpg", "h"));
        QVERIFY(QDir().mkpath(w + "/d"));
        QVERIFY(QDir().mkpath(w + "/.hd"));
        QVERIFY(QFile::link(w + "/d", w + "/ld"));
        QVERIFY(QFile::link(w + "/b.jpg", w + "/a.jpg"));
        QVERIFY(QFile::link(w + "/gone.jpg", w + "/broken.jpg"));
        QVERIFY(TestSupport::makeFifo(w + "/fifo.jpg"));
        QVERIFY(TestSupport::makeRawNamedFile(w, BAD_NAME, "x"));

        QStringList listed;
        for (const AuxFile::WalkEntry& e :
             AuxFile::listWalkEntries(w, files ? QDir::Files | QDir::Dirs : QDir::Dirs, true))
            listed << e.name + (e.isDir ? "/" : "");
        QStringList expected = files ? QStringList{"a.jpg", "b.jpg", "d/", "ld/"} : QStringList{"d/", "ld/"};
        const bool badKept = AuxFile::nameRoundTrips(BAD_NAME);
        if (badKept && files) {
            expected << QFile::decodeName(BAD_NAME);
            expected.sort();
        }
        QCOMPARE(listed, expected);

        const QString log = logText();
        for (const char* left : {"fifo.jpg", "broken.jpg"})
            QCOMPARE(
                log.contains("Left out, not a regular file (a fifo, socket, device or broken link): " + w + "/" + left),
                files);
        QVERIFY(!log.contains(".h"));
        if (!badKept)
            QVERIFY2(log.contains("Left out, a name this program cannot hold: " + w + "/bad-\\xff\\xfe.jpg"),
                     qPrintable(log));
    }

    void namesThatRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("ASCII") << QByteArray("plain.jpg");
        QTest::newRow("valid UTF-8") << GOOD_NAME;
        QTest::newRow("a lone continuation byte") << QByteArray("c-\x80.jpg");
        QTest::newRow("an overlong sequence") << QByteArray("o-\xc0\xaf.jpg");
        QTest::newRow("a truncated sequence") << QByteArray("t-\xe2\x82.jpg");
    }
    // A name is kept exactly when QFile opens the same file through the QString it gives.
    void namesThatRoundTrip()
    {
        QFETCH(QByteArray, name);
        const QString x = root + "/x";
        QVERIFY(TestSupport::makeRawNamedFile(x, name, "bytes"));
        const bool kept = AuxFile::nameRoundTrips(name);
        QCOMPARE(QFile(x + "/" + QFile::decodeName(name)).exists(), kept);
        QStringList files;
        QVERIFY(AuxFile::getFileList(x, files, false, true));
        QCOMPARE(files.contains(x + "/" + QFile::decodeName(name)), kept);
        QCOMPARE(AuxFile::escapedBytes("a\\b\xff"), QString("a\\x5cb\\xff"));
    }
};

QTEST_GUILESS_MAIN(TestHostileTrees)
#include "TestHostileTrees.moc"
