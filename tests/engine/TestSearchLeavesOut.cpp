// What the searches leave out of a searched tree: the dust boxes (marked, named by the
// settings, a drive's own, their run folders), the cache folder, symbolic links to files,
// second names of one file (hard links, a folder reached twice), and a target inside a dust
// box. A deleted file waiting in a dust box, or a link to a file, must never look like a copy
// of the file: deleting the original "because a copy exists" would lose the picture.
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/Data.h"
#include "data/Node.h"
#include "engine/ThreadPipeline.h"

#include "support/FileModeRuns.h"
#include "support/GroupModeRuns.h"
#include "support/SearchOutcome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

using TestSupport::makeImage;
using TestSupport::readFile;
using TestSupport::writeFile;

bool copyFile(const QString& from, const QString& to)
{
    return QDir().mkpath(QFileInfo(to).path()) && writeFile(to, readFile(from));
}

bool mark(const QString& dpath)
{
    return QDir().mkpath(dpath) && writeFile(dpath + "/.ruvo_dust", QByteArray());
}

bool hardLink(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

class TestSearchLeavesOut : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString t; // the searched folder

    QString logText() const { return QString::fromLocal8Bit(readFile(dir->filePath("log.txt"))); }

    // The tree of a case below t (t/a.png is made first for every file case) and the settings
    // it needs; the target searched (t unless the case says otherwise).
    bool makeFileCase(const QString& name, QString& target)
    {
        IniMng* ini = IniMng::instance();
        const QString a = t + "/a.png";
        target = t;
        if (name == "folder reached twice") {
            // no image of t's own: p and q are dealt one by one, and q/lp leads to p again
            return makeImage(t + "/p/b.png", 64, 48, 2) && makeImage(t + "/q/c.png", 64, 48, 3) &&
                   QFile::link(t + "/p", t + "/q/lp");
        }
        if (!makeImage(a, 64, 48, 1))
            return false;
        if (name == "a copy")
            return copyFile(a, t + "/sub/a2.png");
        if (name == "marked dust box")
            return mark(t + "/box") && copyFile(a, t + "/box/a.png");
        if (name == "dust box of the settings") {
            ini->setString(IniKey::DUST_PATH, t + "/dust");
            return copyFile(a, t + "/dust/a.png");
        }
        if (name == "run folder of the dust box") {
            ini->setString(IniKey::DUST_PATH, t + "/dust");
            return copyFile(a, t + "/dust/run-7/a.png");
        }
        if (name == "dust box of a drive") {
            // t is the mount point of its own drive here
            ini->setBool(IniKey::B_UNION_DUST, false);
            ini->setString(IniKey::DRIVE_DUST_PATH, "td");
            Platform::setMountTable({t});
            return copyFile(a, t + "/td/a.png");
        }
        if (name == "cache folder") {
            ini->setString(IniKey::CACHE_MEM_PATH, t + "/cache");
            return copyFile(a, t + "/cache/a.png");
        }
        if (name == "link to a file")
            return QFile::link(a, t + "/l.png");
        if (name == "hard link")
            return hardLink(a, t + "/h.png");
        if (name == "target in a dust box") {
            target = t + "/box/in";
            return mark(t + "/box") && copyFile(a, t + "/box/in/a.png");
        }
        return false;
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        t = dir->filePath("t");
        QVERIFY(QDir().mkpath(t));
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        // the program's folders lie outside the tree unless a case puts them inside
        IniMng::instance()->setString(IniKey::DUST_PATH, dir->filePath("dust"));
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, dir->filePath("cache"));
    }
    void cleanup()
    {
        Platform::setMountTable({});
        TestSupport::endSearchSettings();
        dir.reset();
    }

    void fileModes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<int>("edges");
        QTest::addColumn<QString>("logged"); // a log line, the tree's path as "T"
        QTest::addColumn<int>("dustBoxes");  // the folders the run counts as dust boxes left out
        const QList<QPair<int, QString>> kinds{{FileModeRuns::BIN, "md5"}, {FileModeRuns::AVGHASH, "average hash"}};
        for (const auto& k : kinds) {
            auto row = [&](const char* name) {
                return std::ref(QTest::newRow(qPrintable(k.second + ", " + name)) << k.first << QString(name));
            };
            row("a copy") << QStringList{"a.png", "sub/a2.png"} << 1 << QString() << 0;
            row("marked dust box") << QStringList{"a.png"} << 0 << "Left out, a dust box: T/box" << 1;
            row("dust box of the settings") << QStringList{"a.png"} << 0 << "Left out, a dust box: T/dust" << 1;
            row("run folder of the dust box") << QStringList{"a.png"} << 0 << "Left out, a dust box: T/dust" << 1;
            row("dust box of a drive") << QStringList{"a.png"} << 0 << "Left out, a dust box: T/td" << 1;
            row("cache folder") << QStringList{"a.png"} << 0 << "Left out, the cache folder: T/cache" << 0;
            row("link to a file") << QStringList{"a.png"} << 0
                                  << "Left out, a symbolic link to a file (the file is searched under its own name): "
                                     "T/l.png"
                                  << 0;
            row("hard link") << QStringList{"a.png"} << 0
                             << "Left out, another name of a file met before (a hard link, or a second way to it): "
                                "T/h.png"
                             << 0;
            row("folder reached twice") << QStringList{"p/b.png", "q/c.png"} << 0 << QString() << 0;
            row("target in a dust box") << QStringList() << 0 << "Left out, a target in a dust box: T/box/in" << 1;
        }
    }
    // The file modes make one node of each file, under its own name, and none of what waits
    // in the program's folders.
    void fileModes()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, nodes);
        QFETCH(int, edges);
        QFETCH(QString, logged);
        QFETCH(int, dustBoxes);
        QString target;
        QVERIFY(makeFileCase(name, target));
        std::unique_ptr<Data> data(FileModeRuns::newData(kind));
        std::unique_ptr<ThreadPipeline> search(FileModeRuns::newSearch(kind, data.get(), target));
        QVERIFY(FileModeRuns::runInPlace(search.get()));
        QVERIFY(search->bNormalEnd);
        QCOMPARE(FileModeRuns::nodesOf(data.get(), 1, t), nodes);
        QCOMPARE(FileModeRuns::edgesOf(data.get(), 1, t).size(), edges);
        QCOMPARE(search->dustBoxLeftOutCount(), dustBoxes);
        QCOMPARE(search->leftOutCount(), 0);
        if (!logged.isEmpty()) {
            const QString log = logText();
            QVERIFY2(log.contains(QString(logged).replace("T/", t + "/")), qPrintable(log));
        }
    }

    // A file that an earlier search made a node of counts as met: a hard link of it in a
    // folder added later is no second picture either.
    void hardLinkInALaterSearch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("md5") << int(FileModeRuns::BIN);
        QTest::newRow("average hash") << int(FileModeRuns::AVGHASH);
    }
    void hardLinkInALaterSearch()
    {
        QFETCH(int, kind);
        QVERIFY(makeImage(t + "/first/a.png", 64, 48, 1));
        QVERIFY(makeImage(t + "/second/b.png", 64, 48, 5));
        QVERIFY(hardLink(t + "/first/a.png", t + "/second/h.png"));
        std::unique_ptr<Data> data(FileModeRuns::newData(kind));
        for (const char* folder : {"/first", "/second"}) {
            std::unique_ptr<ThreadPipeline> search(FileModeRuns::newSearch(kind, data.get(), t + folder));
            QVERIFY(FileModeRuns::runInPlace(search.get()));
            QVERIFY(search->bNormalEnd);
        }
        QCOMPARE(FileModeRuns::nodesOf(data.get(), 1, t), (QStringList{"first/a.png", "second/b.png"}));
        QCOMPARE(FileModeRuns::edgesOf(data.get(), 1, t).size(), 0);
        QVERIFY(logText().contains(
            "Left out, another name of a file met before (a hard link, or a second way to it): " + t +
            "/second/h.png"));
    }

    void groupModes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("groups"); // each "path: names"
        QTest::addColumn<int>("dustBoxes");
        for (int kind : {int(GroupModeRuns::MD5), int(GroupModeRuns::AVGHASH)}) {
            auto row = [&](const char* name) {
                return std::ref(QTest::newRow(qPrintable(QString(GroupModeRuns::kindName(kind)) + ", " + name))
                                << kind << QString(name));
            };
            row("a folder and a link to it, one target") << QStringList{"u/A: x.png y.png"} << 0;
            row("a folder and a link to it, two targets") << QStringList{"u/A: x.png y.png"} << 0;
            row("a dust box inside a group") << QStringList{"u/A: x.png y.png"} << 1;
            row("a group inside a dust box") << QStringList{"u/A: x.png y.png"} << 1;
            row("a link to a file inside a group") << QStringList{"u/A: x.png y.png", "u/B: z.png"} << 0;
            row("a link to a zip archive") << QStringList{"u/A: x.png y.png", "u/z.zip: x.png"} << 0;
        }
    }
    // The group modes make one group of each folder and archive, and a group holds no file
    // of a dust box and no link to a file: a folder never pairs with a second name of itself.
    void groupModes()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, groups);
        QFETCH(int, dustBoxes);
        const QString u = t + "/u";
        QVERIFY(makeImage(u + "/A/x.png", 64, 48, 1));
        QVERIFY(makeImage(u + "/A/y.png", 64, 48, 2));
        QStringList targets{u};
        if (name == "a folder and a link to it, one target") {
            QVERIFY(QFile::link(u + "/A", u + "/L"));
        } else if (name == "a folder and a link to it, two targets") {
            QVERIFY(QDir().mkpath(t + "/v"));
            QVERIFY(QFile::link(u + "/A", t + "/v/L"));
            targets << t + "/v";
        } else if (name == "a dust box inside a group") {
            QVERIFY(mark(u + "/A/box"));
            QVERIFY(copyFile(u + "/A/x.png", u + "/A/box/x.png"));
        } else if (name == "a group inside a dust box") {
            QVERIFY(mark(u + "/box"));
            QVERIFY(copyFile(u + "/A/x.png", u + "/box/B/x.png"));
            QVERIFY(copyFile(u + "/A/y.png", u + "/box/B/y.png"));
        } else if (name == "a link to a file inside a group") {
            QVERIFY(makeImage(u + "/B/z.png", 64, 48, 3));
            QVERIFY(QFile::link(u + "/A/x.png", u + "/B/x.png"));
        } else if (name == "a link to a zip archive") {
            QVERIFY(makeImage(t + "/other.png", 64, 48, 4));
            QVERIFY(TestSupport::makeZip(u + "/z.zip", {{"x.png", readFile(t + "/other.png"), {}}}));
            QVERIFY(QFile::link(u + "/z.zip", u + "/l.zip"));
        }
        std::unique_ptr<Data> data(GroupModeRuns::newData(kind));
        std::unique_ptr<ThreadPipeline> search(GroupModeRuns::newSearch(kind, data.get(), targets.first()));
        if (targets.size() > 1)
            search.reset(kind == GroupModeRuns::MD5
                             ? static_cast<ThreadPipeline*>(new ThreadBinGroup(data.get(), targets, false))
                             : new ThreadAvgHashGroup(data.get(), targets, false));
        QVERIFY(FileModeRuns::runInPlace(search.get()));
        QVERIFY(search->bNormalEnd);
        QStringList found;
        for (Node* n : data->sNs)
            found << FileModeRuns::rel(t, n->path) + ": " + n->fileNames().join(' ');
        found.sort();
        QCOMPARE(found, groups);
        QCOMPARE(data->edgeCount(1), 0);
        QCOMPARE(search->dustBoxLeftOutCount(), dustBoxes);
    }

    void picturesInGroupsCounted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("zip");
        for (int kind : {int(GroupModeRuns::MD5), int(GroupModeRuns::AVGHASH), int(GroupModeRuns::KEYPOINT)}) {
            for (bool zip : {false, true})
                QTest::newRow(qPrintable(QString(GroupModeRuns::kindName(kind)) + (zip ? ", zip" : ", folder")))
                    << kind << zip;
        }
    }
    // A picture inside a folder or an archive that does not decode is left out of its group's
    // features and counted, each logged once; a flat picture that decodes (no keypoints to
    // describe) is not a failure. The MD5 modes make a digest of any bytes and count nothing.
    void picturesInGroupsCounted()
    {
        QFETCH(int, kind);
        QFETCH(bool, zip);
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, 3); // every picture of a group
        const QString u = t + "/u";
        QVERIFY(makeImage(t + "/src/a.png", 64, 48, 1));
        QVERIFY(makeImage(t + "/src/whole.jpg", 320, 240, 3));
        const QByteArray jpg = readFile(t + "/src/whole.jpg");
        QByteArray noise(3000, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QImage flat(64, 48, QImage::Format_RGB32);
        flat.fill(Qt::gray);
        const QList<TestSupport::ZipEntry> items{{"a.png", readFile(t + "/src/a.png"), {}},
                                                 {"cut.jpg", jpg.left(jpg.size() / 2), {}},
                                                 {"flat.png", TestSupport::imageBytes(flat, "PNG"), {}},
                                                 {"noise.png", noise, {}}};
        const QString group = zip ? u + "/z.zip" : u + "/A";
        if (zip) {
            QVERIFY(TestSupport::makeZip(group, items));
        } else {
            QVERIFY(QDir().mkpath(group));
            for (const TestSupport::ZipEntry& e : items)
                QVERIFY(writeFile(group + "/" + e.name, e.bytes));
        }
        std::unique_ptr<Data> data(GroupModeRuns::newData(kind));
        std::unique_ptr<ThreadPipeline> search(GroupModeRuns::newSearch(kind, data.get(), u));
        QVERIFY(FileModeRuns::runInPlace(search.get()));
        QVERIFY(search->bNormalEnd);
        QCOMPARE(data->sNs.size(), 1);
        const bool decodes = kind != GroupModeRuns::MD5;
        QCOMPARE(search->leftOutCount(), decodes ? 2 : 0);
        const QString log = logText();
        for (const char* bad : {"cut.jpg", "noise.png"}) {
            const QString line = "Left out, does not decode as a whole picture: " + group + "/" + bad + "\n";
            QVERIFY2(log.count(line) == (decodes ? 1 : 0), qPrintable(log));
        }
        for (const QString& line : log.split('\n'))
            QVERIFY2(!line.contains("Left out") || !line.contains("flat.png"), qPrintable(line));
    }

    void reNodeOfGroups_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(GroupModeRuns::MD5), int(GroupModeRuns::AVGHASH)})
            QTest::newRow(GroupModeRuns::kindName(kind)) << kind;
    }
    // A repair reads a group from the disk as the search does: a dust box that appeared in its
    // folder since, and a link to a file, change nothing.
    void reNodeOfGroups()
    {
        QFETCH(int, kind);
        const QString u = t + "/u";
        QVERIFY(makeImage(u + "/A/x.png", 64, 48, 1));
        QVERIFY(makeImage(u + "/A/y.png", 64, 48, 2));
        std::unique_ptr<Data> data(GroupModeRuns::searched(kind, u));
        QVERIFY(data);
        QVERIFY(mark(u + "/A/box"));
        QVERIFY(copyFile(u + "/A/x.png", u + "/A/box/x.png"));
        QVERIFY(QFile::link(u + "/A/y.png", u + "/A/l.png"));
        std::unique_ptr<ThreadPipeline> t(GroupModeRuns::newReNode(kind, data.get(), true));
        QVERIFY(FileModeRuns::runInPlace(t.get()));
        QCOMPARE(data->sNs.size(), 1);
        QCOMPARE(data->sNs.at(0)->fileNames(), (QStringList{"x.png", "y.png"}));
    }
};

QTEST_GUILESS_MAIN(TestSearchLeavesOut)
#include "TestSearchLeavesOut.moc"
