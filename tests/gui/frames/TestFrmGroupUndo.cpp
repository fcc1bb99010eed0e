// The undo commands of the three group modes over a real tree of folders and a zip archive:
// every command's redo keeps the disk and the data set in step, undoing everything gives the
// tree back byte for byte with nothing left in the dust box, and redoing gives the edited tree
// again. Also the commands' texts, the exchanged names of a swap, and the failures.

#include "core/AuxEnum.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"
#include "gui/undo/CmdGroupModes.h"
#include "gui/undo/CmdMng.h"

#include "support/BigDeleteRuns.h"
#include "support/DataTexts.h"
#include "support/PhotoFixture.h"
#include "support/RawFs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

constexpr int BIN = int(MatchMode::BIN_GROUP);
constexpr int AVG = int(MatchMode::AVGHASH_GROUP);
constexpr int CV = int(MatchMode::OPENCV_GROUP);

QByteArray jpg(int seed)
{
    return TestSupport::imageBytes(PhotoFixture::photo(96, 72, quint32(seed)), "JPG");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool setMTime(const QString& path, const QDateTime& time)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// root/p/a and root/p/b hold the same three pictures, root/q/c.zip them too, root/q/d two
// others.
bool makeTree(const QString& root)
{
    bool ok = true;
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString("%1.jpg").arg(k);
        ok = ok && writeFile(root + "/p/a/" + n, jpg(k)) && writeFile(root + "/p/b/" + n, jpg(k));
    }
    ok = ok && writeFile(root + "/q/d/4.jpg", jpg(4)) && writeFile(root + "/q/d/5.jpg", jpg(5));
    return ok && TestSupport::makeZip(root + "/q/c.zip",
                                      {{"1.jpg", jpg(1), {}}, {"2.jpg", jpg(2), {}}, {"3.jpg", jpg(3), {}}});
}

// Every file below root (but the dust box) with its bytes, by relative path.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> out = TestSupport::filesBelow(root, QDir::Files | QDir::Hidden);
    for (auto it = out.begin(); it != out.end();)
        it = it.key().startsWith("dust/") ? out.erase(it) : std::next(it);
    return out;
}

int filesIn(const QString& dir)
{
    int n = 0;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

QStringList imagesOnDisk(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    const QDir base(dir);
    while (it.hasNext())
        out.append(base.relativeFilePath(it.next()));
    out.sort();
    return out;
}

// The query images the frames read (newQueryNode), each with the thread that read it.
struct QueryReads
{
    QMutex lock;
    QStringList paths;       // guarded by lock
    QList<QThread*> threads; // guarded by lock

    void clear()
    {
        QMutexLocker l(&lock);
        paths.clear();
        threads.clear();
    }
};
QueryReads queryReads;

// A frame whose re-node prompt is answered "update all" without a box.
template <class F> class Unprompted : public F
{
public:
    using F::F;

protected:
    int askInt(const QString&, const QString&, int value, int, int, bool* ok) override
    {
        *ok = true;
        return value;
    }
    Node* newQueryNode(const QString& path) override
    {
        {
            QMutexLocker l(&queryReads.lock);
            queryReads.paths << path;
            queryReads.threads << QThread::currentThread();
        }
        return F::newQueryNode(path);
    }
};

} // namespace

class TestFrmGroupUndo : public QObject
{
    Q_OBJECT

    TestSupport::RawTempDir tmp; // names that are no UTF-8 go with it
    QString root;

    static std::unique_ptr<FrmGroupResult> newFrame(int mode, int frameId)
    {
        if (mode == CV) {
            auto* x = new ImgFeatureOpenCV;
            x->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
            auto* f = new Unprompted<FrmOpenCVGroupResultBase>(frameId);
            f->dataSet.setImgFeature(x);
            return std::unique_ptr<FrmGroupResult>(f);
        }
        if (mode == AVG) {
            auto* f = new Unprompted<FrmAvgHashGroupResultBase>(frameId);
            f->dataSet.setImgFeature(new ImgFeatureAvgHash);
            return std::unique_ptr<FrmGroupResult>(f);
        }
        return std::unique_ptr<FrmGroupResult>(new Unprompted<FrmBinGroupResultBase>(frameId));
    }

    // The frame with the groups of the tree on its self side.
    std::unique_ptr<FrmGroupResult> frameOverTree(int mode, int frameId)
    {
        auto f = newFrame(mode, frameId);
        for (const char* g : {"p/a", "p/b", "q/c.zip", "q/d"}) {
            if (!f->data()->newNodeFromPath(root + "/" + g))
                return nullptr;
        }
        return f;
    }

    // Every group of the data set stands on disk, and a folder group lists exactly the
    // pictures of its folder; no group is left whose path is gone.
    static void checkAgree(FrmGroupResult& f, const char* step)
    {
        Data* ds = f.data();
        for (int i = 0; i < ds->nodeCount(1); ++i) {
            Node* n = ds->nodeAt(i, 1);
            auto copy = std::unique_ptr<Node>(ds->newNode());
            ds->getNode(n, copy.get());
            QVERIFY2(QFileInfo::exists(copy->path), qPrintable(QString("%1: %2 gone").arg(step, copy->path)));
            if (QFileInfo(copy->path).isDir()) {
                QStringList names = copy->fileNames();
                names.sort();
                QCOMPARE(names, imagesOnDisk(copy->path));
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        IniMng::instance()->setString(IniKey::LANG, "en");
        IniMng::instance()->setString(IniKey::BIN_DIR, tmp.path());
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 1);
        IniMng::instance()->setBool(IniKey::B_UNION_DUST, true);
    }

    void init()
    {
        static int n = 0;
        root = tmp.filePath(QString("t%1").arg(++n));
        QVERIFY(makeTree(root));
        IniMng::instance()->setString(IniKey::DUST_PATH, root + "/dust");
        QDir().mkpath(root + "/dust");
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 1);
        CmdMng::clear();
    }

    // ---- the whole walk ----

    void walkEveryCommand_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Bin") << BIN;
        QTest::newRow("AvgHash") << AVG;
        QTest::newRow("OpenCV") << CV;
    }
    void walkEveryCommand()
    {
        QFETCH(int, mode);
        auto f = frameOverTree(mode, 3);
        QVERIFY(f);
        const QMap<QString, QByteArray> before = snapshot(root);
        const QString pa = root + "/p/a", pb = root + "/p/b";

        QVERIFY(CmdMng::pushFileRename(mode, pa, "1.jpg", "9.jpg", 3));
        QVERIFY(QFileInfo::exists(pa + "/9.jpg") && !QFileInfo::exists(pa + "/1.jpg"));
        checkAgree(*f, "file rename");

        // a permutation: 2 and 3 exchange their names
        QVERIFY(CmdMng::pushFileListRename(mode, pa, {"2.jpg", "3.jpg"}, {"3.jpg", "2.jpg"}, 3));
        QCOMPARE(snapshot(root).value("p/a/3.jpg"), before.value("p/a/2.jpg"));
        QCOMPARE(snapshot(root).value("p/a/2.jpg"), before.value("p/a/3.jpg"));
        checkAgree(*f, "list rename");

        // onto a taken name: the moved file gets "(1)" before its suffix
        QVERIFY(CmdMng::pushFileMoveBetweenDir(mode, pa, pb, {"2.jpg"}, 3));
        QCOMPARE(snapshot(root).value("p/b/2(1).jpg"), before.value("p/a/3.jpg"));
        QVERIFY(!QFileInfo::exists(pa + "/2.jpg"));
        checkAgree(*f, "move");

        QVERIFY(CmdMng::pushFileDelete(mode, pb, "1.jpg", 3, 1));
        QVERIFY(!QFileInfo::exists(pb + "/1.jpg"));
        QCOMPARE(filesIn(root + "/dust/" + DustBox::runName()), 1);
        checkAgree(*f, "file delete");

        QVERIFY(CmdMng::pushDirRename(mode, root + "/q/d", root + "/q/e", 3));
        QVERIFY(QFileInfo(root + "/q/e").isDir() && !QFileInfo::exists(root + "/q/d"));
        checkAgree(*f, "dir rename");

        // one parent: the two folders exchange their names
        const QMap<QString, QByteArray> preSwap = snapshot(root);
        QVERIFY(CmdMng::pushDirSwap(mode, pa, pb, 3));
        QCOMPARE(snapshot(root).value("p/a/2(1).jpg"), preSwap.value("p/b/2(1).jpg"));
        QCOMPARE(snapshot(root).value("p/b/9.jpg"), preSwap.value("p/a/9.jpg"));
        QVERIFY(!QFileInfo::exists(root + "/p/a_") && !QFileInfo::exists(root + "/p/b_"));
        checkAgree(*f, "swap");

        // a zip and a folder of other parents: ".zip" stays with the archive
        QVERIFY(CmdMng::pushDirSwap(mode, root + "/q/c.zip", pa, 3));
        QVERIFY(QFileInfo(root + "/q/a.zip").isFile());
        QVERIFY(QFileInfo(root + "/p/c").isDir());
        checkAgree(*f, "zip swap");

        QVERIFY(CmdMng::pushDirDelete(mode, root + "/q/e", 3, 1));
        QVERIFY(!QFileInfo::exists(root + "/q/e"));
        QVERIFY(!f->data()->findNode(root + "/q/e", 1));
        checkAgree(*f, "dir delete");

        const QMap<QString, QByteArray> edited = snapshot(root);
        QCOMPARE(CmdMng::undoCount(), 8);
        QVERIFY(CmdMng::undo(-1));
        QCOMPARE(snapshot(root), before);
        QCOMPARE(filesIn(root + "/dust/" + DustBox::runName()), 0);
        checkAgree(*f, "undo all");
        QCOMPARE(f->data()->nodeCount(1), 4);

        QVERIFY(CmdMng::redo(-1));
        QCOMPARE(snapshot(root), edited);
        checkAgree(*f, "redo all");
        QVERIFY(CmdMng::undo(-1));
        QCOMPARE(snapshot(root), before);
        CmdMng::clear();
    }

    // ---- texts and swapped paths ----

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QStringList ab{"a.jpg", "b.jpg"}, cd{"c.jpg", "d.jpg"};
        QTest::newRow("BG list") << CmdBGFileListRename("/p/a", ab, cd, 0).text()
                                 << "BG FileList Rename from a.jpg,b.jpg to c.jpg,d.jpg";
        QTest::newRow("BG dir delete") << CmdBGDirDelete("/p/a", 0, 1).text() << "BG Dir Delete /p/a";
        QTest::newRow("BG dir rename") << CmdBGDirRename("/p/a", "/p/z", 0).text() << "BG Dir Rename to /p/z";
        QTest::newRow("BG swap") << CmdBGDirSwap("/p/a", "/q/b", 0).text() << "BG Dir Swap /p/a and /q/b";
        QTest::newRow("BG file delete") << CmdBGFileDelete("/p/a", "s/x.jpg", 0, 1).text() << "BG File Delete s/x.jpg";
        QTest::newRow("BG move") << CmdBGFileMoveBetweenDir("/p/a", "/p/b", ab, 0).text() << "BG File Move a.jpg,b.jpg";
        QTest::newRow("BG file rename") << CmdBGFileRename("/p/a", "a.jpg", "c.jpg", 0).text()
                                        << "BG File Rename from a.jpg to c.jpg";
        QTest::newRow("OpenCVG list") << CmdOpenCVGFileListRename("/p/a", ab, cd, 0).text()
                                      << "OpenCVG FileList Rename from a.jpg,b.jpg to c.jpg,d.jpg";
        QTest::newRow("AvgHash list") << CmdAvgHashGroupFileListRename("/p/a", ab, cd, 0).text()
                                      << "OpenCVG FileList Rename from a.jpg,b.jpg to c.jpg,d.jpg";
        QTest::newRow("AvgHash delete") << CmdAvgHashGroupDirDelete("/p/a", 0, 1).text() << "OpenCVG Dir Delete /p/a";
        QTest::newRow("OpenCVG swap") << CmdOpenCVGDirSwap("/p/a", "/q/b", 0).text()
                                      << "OpenCVG Dir Swap /p/a and /q/b";
        QTest::newRow("AvgHash file rename") << CmdAvgHashGroupFileRename("/p/a", "a.jpg", "c.jpg", 0).text()
                                             << "OpenCVG File Rename from a.jpg to c.jpg";
        QTest::newRow("OpenCVG move") << CmdOpenCVGFileMoveBetweenDir("/p/a", "/p/b", ab, 0).text()
                                      << "OpenCVG File Move a.jpg,b.jpg";
        // names that hold "%1" or "%2" stay as they are
        QTest::newRow("BG swap, %2 in a name")
            << CmdBGDirSwap("/p/50%2", "/q/%1", 0).text() << "BG Dir Swap /p/50%2 and /q/%1";
        QTest::newRow("OpenCVG swap, %2 in a name")
            << CmdOpenCVGDirSwap("/p/50%2", "/q/b", 0).text() << "OpenCVG Dir Swap /p/50%2 and /q/b";
        QTest::newRow("BG list, %2 in a name") << CmdBGFileListRename("/p/a", {"x%2.jpg"}, {"y.jpg"}, 0).text()
                                               << "BG FileList Rename from x%2.jpg to y.jpg";
        QTest::newRow("AvgHash list, %2 in a name")
            << CmdAvgHashGroupFileListRename("/p/a", {"x%2.jpg"}, {"%1.jpg"}, 0).text()
            << "OpenCVG FileList Rename from x%2.jpg to %1.jpg";
        QTest::newRow("BG file rename, %2 in a name")
            << CmdBGFileRename("/p/a", "a%2.jpg", "c.jpg", 0).text() << "BG File Rename from a%2.jpg to c.jpg";
        QTest::newRow("OpenCVG file rename, %2 in a name") << CmdOpenCVGFileRename("/p/a", "a%2.jpg", "c.jpg", 0).text()
                                                           << "OpenCVG File Rename from a%2.jpg to c.jpg";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void swappedPaths_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("wantA");
        QTest::addColumn<QString>("wantB");
        QTest::newRow("zip and folder") << "q/c.zip"
                                        << "p/a"
                                        << "q/a.zip"
                                        << "p/c";
        QTest::newRow("folder and zip") << "p/a"
                                        << "q/c.zip"
                                        << "p/c"
                                        << "q/a.zip";
        QTest::newRow("two folders") << "p/a"
                                     << "p/b"
                                     << "p/b"
                                     << "p/a";
        QTest::newRow("a missing zip is no zip") << "q/x.zip"
                                                 << "p/a"
                                                 << "q/a"
                                                 << "p/x.zip";
    }
    void swappedPaths()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, wantA);
        QFETCH(QString, wantB);
        CmdAvgHashGroupDirSwap cmd(root + "/" + a, root + "/" + b, 0);
        QCOMPARE(cmd.swappedA, root + "/" + wantA);
        QCOMPARE(cmd.swappedB, root + "/" + wantB);
    }

    // ---- failures ----

    // A group whose move into the dust box fails stays, with its folder, and the push answers
    // false.
    void failedDustMoveKeepsTheGroup()
    {
        auto f = frameOverTree(BIN, 4);
        QVERIFY(f);
        QVERIFY(writeFile(root + "/blocker", "x"));
        IniMng::instance()->setString(IniKey::DUST_PATH, root + "/blocker/dust");
        QVERIFY(!CmdMng::pushDirDelete(BIN, root + "/p/a", 4, 1));
        QVERIFY(f->data()->findNode(root + "/p/a", 1));
        QVERIFY(QFileInfo(root + "/p/a").isDir());
        QVERIFY(!CmdMng::pushFileDelete(BIN, root + "/p/b", "1.jpg", 4, 1));
        QVERIFY(QFileInfo::exists(root + "/p/b/1.jpg"));
        checkAgree(*f, "failed delete");
    }

    // A dust box on another file system: a group deleted into it and brought back, and a file
    // likewise, keep every entry as the file system holds it: names that are no UTF-8, links
    // as links (one to the sibling group, one out of the tree), hidden files, modes and times.
    void dustBoxOnAnotherFileSystem_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Bin") << BIN;
        QTest::newRow("OpenCV") << CV;
    }
    void dustBoxOnAnotherFileSystem()
    {
        QFETCH(int, mode);
        TestSupport::TmpfsMount dust(root + "/dust", 8 * 1024 * 1024);
        if (!dust.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        const QString pa = root + "/p/a", pb = root + "/p/b";
        QVERIFY(TestSupport::writeRawFile(pa, "\xff\xfe.txt", "not utf-8"));
        QVERIFY(TestSupport::makeRawDir(pa, "sub\x80"));
        QVERIFY(TestSupport::writeRawFile(TestSupport::raw(pa) + "/sub\x80", "\xe9.txt", "deeper"));
        QVERIFY(writeFile(pa + "/.hidden", "h"));
        QVERIFY(TestSupport::makeSymlink("../b", pa + "/to-sibling"));
        QVERIFY(TestSupport::makeSymlink(QFile::encodeName(root + "/q"), pa + "/to-outside"));
        auto f = frameOverTree(mode, 8);
        QVERIFY(f);
        const QStringList groupBefore = TestSupport::rawTree(pa);
        const QStringList siblingBefore = TestSupport::rawTree(pb);
        const QStringList outsideBefore = TestSupport::rawTree(root + "/q");

        QVERIFY(CmdMng::pushDirDelete(mode, pa, 8, 1));
        QVERIFY(!QFileInfo::exists(pa));
        QCOMPARE(TestSupport::rawTree(root + "/dust/" + DustBox::runName() + "/a"), groupBefore);
        QCOMPARE(TestSupport::rawTree(pb), siblingBefore);
        QCOMPARE(TestSupport::rawTree(root + "/q"), outsideBefore);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::rawTree(pa), groupBefore);
        QVERIFY(!QFileInfo::exists(root + "/dust/" + DustBox::runName() + "/a"));
        QVERIFY(f->data()->findNode(pa, 1));

        QVERIFY(CmdMng::pushFileDelete(mode, pb, "1.jpg", 8, 1));
        QVERIFY(!QFileInfo::exists(pb + "/1.jpg"));
        QVERIFY(CmdMng::undo(1));
        // the folder's own time moves with the file that left and came back
        QCOMPARE(TestSupport::rawTree(pb).mid(1), siblingBefore.mid(1));
        CmdMng::clear();
    }

    // The dust box removed by another program meanwhile is made again: the delete works, and
    // its undo brings the item back.
    void removedDustBoxIsMadeAgain_data()
    {
        QTest::addColumn<bool>("wholeGroup");
        QTest::newRow("a group") << true;
        QTest::newRow("a file of a group") << false;
    }
    void removedDustBoxIsMadeAgain()
    {
        QFETCH(bool, wholeGroup);
        auto f = frameOverTree(BIN, 13);
        QVERIFY(f);
        const QMap<QString, QByteArray> before = snapshot(root);
        QVERIFY(QDir(root + "/dust").removeRecursively());
        if (wholeGroup)
            QVERIFY(CmdMng::pushDirDelete(BIN, root + "/q/d", 13, 1));
        else
            QVERIFY(CmdMng::pushFileDelete(BIN, root + "/q/d", "4.jpg", 13, 1));
        QCOMPARE(filesIn(root + "/dust/" + DustBox::runName()), wholeGroup ? 2 : 1);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root), before);
        checkAgree(*f, "undo of a delete into a removed dust box");
        CmdMng::clear();
    }

    // A folder removed after an edit (emptied by the edit, then taken away as empty by hand, by
    // another program or by the categoriser): the undo makes it again, with every folder above
    // it that went too, and the file or group is back with its bytes and its time. Where a
    // file stands in the folder's place, the undo fails, says why, and the entry stays in the
    // dust box (or where the edit put it).
    void undoMakesTheGoneFolderAgain_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("blocked");
        const QList<QPair<const char*, int>> modes{{"Bin", BIN}, {"AvgHash", AVG}, {"OpenCV", CV}};
        for (const auto& m : modes) {
            for (const char* edit : {"group delete", "file delete", "file move", "group rename"}) {
                QTest::addRow("%s, %s", m.first, edit) << m.second << QString(edit) << false;
                QTest::addRow("%s, %s, a file in the way", m.first, edit) << m.second << QString(edit) << true;
            }
        }
    }
    void undoMakesTheGoneFolderAgain()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(bool, blocked);
        // a group two folders down, whose one picture the edits take away
        const QString e = root + "/r/s/e";
        QVERIFY(writeFile(e + "/6.jpg", jpg(6)));
        const QDateTime mtime = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 30 * 86400);
        QVERIFY(setMTime(e + "/6.jpg", mtime));
        auto f = frameOverTree(mode, 14);
        QVERIFY(f);
        QVERIFY(f->data()->newNodeFromPath(e));
        const QMap<QString, QByteArray> before = snapshot(root);
        const QString pb = root + "/p/b", elsewhere = root + "/elsewhere";
        QString now; // where the picture is after the edit
        if (edit == "group delete") {
            QVERIFY(CmdMng::pushDirDelete(mode, e, 14, 1));
        } else if (edit == "file delete") {
            QVERIFY(CmdMng::pushFileDelete(mode, e, "6.jpg", 14, 1));
        } else if (edit == "file move") {
            QVERIFY(CmdMng::pushFileMoveBetweenDir(mode, e, pb, {"6.jpg"}, 14));
            now = pb + "/6.jpg";
        } else {
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(CmdMng::pushDirRename(mode, e, elsewhere + "/e", 14));
            now = elsewhere + "/e/6.jpg";
        }
        QVERIFY(!QFileInfo::exists(e + "/6.jpg"));
        QCOMPARE(filesIn(root + "/dust/" + DustBox::runName()), now.isEmpty() ? 1 : 0);
        QVERIFY(QDir(root + "/r").removeRecursively());
        if (blocked)
            QVERIFY(writeFile(root + "/r", "a file where the folder was"));
        QSignalSpy told(f.get(), &FrmResult::sig_StatusMessage);

        if (blocked) {
            QVERIFY(!CmdMng::undo(1));
            QVERIFY(QFileInfo(root + "/r").isFile());
            QCOMPARE(filesIn(root + "/dust/" + DustBox::runName()), now.isEmpty() ? 1 : 0);
            if (!now.isEmpty())
                QVERIFY(QFileInfo::exists(now));
            const bool wholeGroup = edit.startsWith("group");
            const QString shown = wholeGroup ? "the folder " + root + "/r/s cannot be made again, so e"
                                             : "the folder " + e + " cannot be made again, so 6.jpg";
            QCOMPARE(told.count(), 1);
            QCOMPARE(told.at(0).at(0).toString(), "Undo failed: " + shown + " is not moved back");
            CmdMng::clear();
            return;
        }
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root).value("r/s/e/6.jpg"), before.value("r/s/e/6.jpg"));
        QCOMPARE(QFileInfo(e + "/6.jpg").lastModified(), mtime);
        QCOMPARE(filesIn(root + "/dust/" + DustBox::runName()), 0);
        if (!now.isEmpty())
            QVERIFY(!QFileInfo::exists(now));
        QVERIFY(f->data()->findNode(e, 1));
        checkAgree(*f, "undo into a folder made again");
        CmdMng::clear();
    }

    // An undo whose move back fails answers false, adds no node and tells the user.
    void failedRestoreAddsNoNode()
    {
        auto f = frameOverTree(AVG, 5);
        QVERIFY(f);
        QSignalSpy told(f.get(), &FrmResult::sig_StatusMessage);
        QVERIFY(CmdMng::pushDirDelete(AVG, root + "/q/d", 5, 1));
        QVERIFY(QDir(root + "/dust/" + DustBox::runName() + "/d").removeRecursively());
        const int nodes = f->data()->nodeCount(1);
        QVERIFY(!CmdMng::undo(1));
        QCOMPARE(f->data()->nodeCount(1), nodes);
        QVERIFY(!f->data()->findNode(root + "/q/d", 1));
        QCOMPARE(told.count(), 1);
        CmdMng::clear();
    }

    // A group whose folder comes back without images gives no node: the undo fails, says so,
    // puts the folder back into the dust box and leaves the command on the redo side.
    void undoOfAGroupWithoutImagesFails_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("bin group") << BIN;
        QTest::newRow("avghash group") << AVG;
        QTest::newRow("opencv group") << CV;
    }
    void undoOfAGroupWithoutImagesFails()
    {
        QFETCH(int, mode);
        auto f = frameOverTree(mode, 8);
        QVERIFY(f);
        QSignalSpy told(f.get(), &FrmResult::sig_StatusMessage);
        QVERIFY(CmdMng::pushDirDelete(mode, root + "/q/d", 8, 1));
        const QString dust = root + "/dust/" + DustBox::runName() + "/d";
        QVERIFY(QFile::remove(dust + "/4.jpg") && QFile::remove(dust + "/5.jpg"));
        QVERIFY(writeFile(dust + "/notes.txt", "no picture"));
        const int nodes = f->data()->nodeCount(1);
        QVERIFY(!CmdMng::undo(1));
        QCOMPARE(f->data()->nodeCount(1), nodes);
        QVERIFY(!f->data()->findNode(root + "/q/d", 1));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).toString(),
                 QString("Undo failed: %1 holds no images and gives no group").arg(root + "/q/d"));
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(CmdMng::redoCount(), 1);
        // nothing was undone: the folder is where the command left it
        QVERIFY(!QFileInfo::exists(root + "/q/d"));
        QVERIFY(QFileInfo::exists(dust + "/notes.txt"));
        CmdMng::clear();
    }

    // A file deleted and brought back onto a name taken meanwhile keeps its suffix and says the
    // name it took; a redo then deletes that file and not the newcomer.
    void restoredFileKeepsItsSuffix()
    {
        auto f = frameOverTree(BIN, 6);
        QVERIFY(f);
        const QString pa = root + "/p/a";
        const QByteArray old = snapshot(root).value("p/a/1.jpg");
        QVERIFY(CmdMng::pushFileDelete(BIN, pa, "1.jpg", 6, 1));
        QVERIFY(writeFile(pa + "/1.jpg", "newcomer"));
        QSignalSpy message(f.get(), &FrmResult::sig_StatusMessage);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root).value("p/a/1(1).jpg"), old);
        // the status text says the name it took
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), pa + "/1.jpg was taken: the new name is 1(1).jpg");
        QVERIFY(CmdMng::redo(1));
        QVERIFY(!QFileInfo::exists(pa + "/1(1).jpg"));
        QCOMPARE(snapshot(root).value("p/a/1.jpg"), QByteArray("newcomer"));
        CmdMng::clear();
    }

    // A group deleted, its place taken by a new folder: the undo brings it back under "(1)" and
    // says so, and the redo deletes that one.
    void restoredGroupTakesAFreeName()
    {
        auto f = frameOverTree(BIN, 7);
        QVERIFY(f);
        QVERIFY(CmdMng::pushDirDelete(BIN, root + "/q/d", 7, 1));
        QVERIFY(QDir().mkpath(root + "/q/d"));
        QSignalSpy message(f.get(), &FrmResult::sig_StatusMessage);
        QVERIFY(CmdMng::undo(1));
        QVERIFY(f->data()->findNode(root + "/q/d(1)", 1));
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), root + "/q/d was taken: the new name is d(1)");
        QCOMPARE(imagesOnDisk(root + "/q/d(1)"), QStringList({"4.jpg", "5.jpg"}));
        QVERIFY(CmdMng::redo(1));
        QVERIFY(QFileInfo(root + "/q/d").isDir());
        QVERIFY(!QFileInfo::exists(root + "/q/d(1)"));
        CmdMng::clear();
    }

    // A list rename whose temporary names are taken on disk leaves those files alone.
    void listRenameLeavesForeignFilesAlone()
    {
        auto f = frameOverTree(BIN, 8);
        QVERIFY(f);
        const QString pa = root + "/p/a";
        QVERIFY(writeFile(pa + "/1.jpg_", "foreign"));
        QVERIFY(writeFile(pa + "/2.jpg_", "foreign"));
        const QMap<QString, QByteArray> before = snapshot(root);
        QVERIFY(CmdMng::pushFileListRename(BIN, pa, {"1.jpg", "2.jpg"}, {"2.jpg", "1.jpg"}, 8));
        QCOMPARE(snapshot(root).value("p/a/1.jpg_"), QByteArray("foreign"));
        QCOMPARE(snapshot(root).value("p/a/2.jpg"), before.value("p/a/1.jpg"));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root), before);
        CmdMng::clear();
    }

    // An exchange refused while a search runs leaves nothing to undo: once the search has
    // ended, Undo reaches the edit made before it and leaves the exchanged groups or files
    // where they are.
    void refusedExchangeLeavesNothingToUndo_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("edit");
        for (int mode : {BIN, AVG, CV}) {
            const QString name = mode == BIN ? "Bin" : mode == AVG ? "AvgHash" : "OpenCV";
            QTest::newRow(qPrintable(name + " swap")) << mode << "swap";
            QTest::newRow(qPrintable(name + " list rename")) << mode << "list";
        }
    }
    void refusedExchangeLeavesNothingToUndo()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        auto f = frameOverTree(mode, 10);
        QVERIFY(f);
        f->initTable();
        const QString pa = root + "/p/a";
        const QMap<QString, QByteArray> before = snapshot(root);
        QVERIFY(CmdMng::pushFileRename(mode, root + "/q/d", "4.jpg", "6.jpg", 10));
        QSignalSpy told(f.get(), &FrmResult::sig_StatusMessage);
        // the worker's end reaches the frame only through the event loop: it runs until then
        f->slotReNode();
        QVERIFY(f->workerRunning());
        const bool pushed = edit == "swap"
                                ? CmdMng::pushDirSwap(mode, pa, root + "/q/d", 10)
                                : CmdMng::pushFileListRename(mode, pa, {"1.jpg", "2.jpg"}, {"2.jpg", "1.jpg"}, 10);
        QVERIFY(!pushed);
        QVERIFY(told.count() >= 1);
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !f->workerRunning(); }, 60000));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root), before);
        QVERIFY(!CmdMng::canUndo());
        checkAgree(*f, "undo after a refused exchange");
        CmdMng::clear();
    }

    // Two groups of one name in different folders already bear each other's name: the swap
    // changes nothing, neither on disk nor in the data set, and nor does its undo.
    void swapOfOneNameChangesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("two folders") << BIN << "x/s"
                                     << "y/s";
        QTest::newRow("zip and folder") << AVG << "x/s.zip"
                                        << "y/s";
        QTest::newRow("folder and zip") << CV << "x/s"
                                        << "y/s.zip";
    }
    void swapOfOneNameChangesNothing()
    {
        QFETCH(int, mode);
        QFETCH(QString, a);
        QFETCH(QString, b);
        for (const QString& g : {a, b}) {
            if (g.endsWith(".zip"))
                QVERIFY(TestSupport::makeZip(root + "/" + g, {{"4.jpg", jpg(4), {}}, {"5.jpg", jpg(5), {}}}));
            else
                QVERIFY(writeFile(root + "/" + g + "/1.jpg", jpg(1)) && writeFile(root + "/" + g + "/7.jpg", jpg(7)));
        }
        auto f = frameOverTree(mode, 11);
        QVERIFY(f);
        QVERIFY(f->data()->newNodeFromPath(root + "/" + a) && f->data()->newNodeFromPath(root + "/" + b));
        const QMap<QString, QByteArray> before = snapshot(root);
        QVERIFY(CmdMng::pushDirSwap(mode, root + "/" + a, root + "/" + b, 11));
        QCOMPARE(snapshot(root), before);
        QVERIFY(f->data()->findNode(root + "/" + a, 1) && f->data()->findNode(root + "/" + b, 1));
        checkAgree(*f, "swap of one name");
        CmdMng::undo(1);
        QCOMPARE(snapshot(root), before);
        checkAgree(*f, "undo of the swap of one name");
        CmdMng::clear();
    }

    // A query image deleted and brought back is a query node again, with its edges and rows.
    void undoneQueryDeleteRebuildsTheQueryNode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Bin") << BIN;
        QTest::newRow("AvgHash") << AVG;
        QTest::newRow("OpenCV") << CV;
    }
    void undoneQueryDeleteRebuildsTheQueryNode()
    {
        QFETCH(int, mode);
        const QString img = root + "/query/1.jpg";
        QVERIFY(writeFile(img, jpg(1)));
        auto f = frameOverTree(mode, 12);
        QVERIFY(f);
        Data* ds = f->data();
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 2);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        f->initTable();
        f->slotSearchQuery({img});
        Node* q = ds->findNode(img, 2);
        QVERIFY(q);
        auto partnerPaths = [&](Node* n) {
            QStringList out;
            for (Node* c : ds->connectedNodes(n, 2)) {
                auto copy = std::unique_ptr<Node>(ds->newNode());
                ds->getNode(c, copy.get());
                out << copy->path;
            }
            out.sort();
            return out;
        };
        const QStringList partners = partnerPaths(q);
        for (const char* g : {"p/a", "p/b", "q/c.zip"})
            QVERIFY2(f->rowOfNodePair(q, ds->findNode(root + "/" + g, 1)) >= 0, g);

        QVERIFY(CmdMng::pushDirDelete(mode, img, 12, 2));
        QVERIFY(!QFileInfo::exists(img));
        QVERIFY(!ds->findNode(img, 0));
        QCOMPARE(f->ui.table->rowCount(), 0);

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(QFileInfo(img).size(), jpg(1).size());
        Node* back = ds->findNode(img, 2);
        QVERIFY(back);
        QCOMPARE(ds->sideOfNode(back), 2);
        QCOMPARE(partnerPaths(back), partners);
        // the groups that hold the picture are shown with it again
        for (const char* g : {"p/a", "p/b", "q/c.zip"})
            QVERIFY2(f->rowOfNodePair(back, ds->findNode(root + "/" + g, 1)) >= 0, g);
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 1);
        CmdMng::clear();
    }

    // Query images deleted as one step (a list delete) and brought back: each image is read
    // again in the moving thread, right after it is back, and the window only files the ready
    // query nodes, which get the edges and rows they had.
    void undoneQueryListDeleteReadsOffTheWindowThread_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Bin") << BIN;
        QTest::newRow("AvgHash") << AVG;
        QTest::newRow("OpenCV") << CV;
    }
    void undoneQueryListDeleteReadsOffTheWindowThread()
    {
        QFETCH(int, mode);
        // one picture of p/a, p/b and q/c.zip, and one of q/d
        const QStringList images{root + "/query/1.jpg", root + "/query/4.jpg"};
        QVERIFY(writeFile(images.at(0), jpg(1)) && writeFile(images.at(1), jpg(4)));
        auto f = frameOverTree(mode, 15);
        QVERIFY(f);
        Data* ds = f->data();
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 2);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        f->initTable();
        f->slotSearchQuery(images);
        const auto sortedRows = [&] {
            QStringList rows = TestSupport::tableRows(f->ui.table);
            rows.sort();
            return rows;
        };
        const QStringList edgesBefore = TestSupport::orderedEdgeTexts(*ds);
        const QStringList rowsBefore = sortedRows();
        for (const QString& img : images) {
            QVERIFY2(ds->findNode(img, 2), qPrintable(img));
            QVERIFY2(rowsBefore.join('\n').contains(QFileInfo(img).fileName()), qPrintable(img));
        }

        NodeDeleteList entries;
        for (const QString& img : images) {
            NodeDelete e;
            e.path = img;
            e.side = 2;
            entries << e;
        }
        QVERIFY(CmdMng::pushNodeDeleteList(mode, entries, 15));
        for (const QString& img : images)
            QVERIFY(!QFileInfo::exists(img) && !ds->findNode(img, 0));
        QCOMPARE(f->ui.table->rowCount(), 0);

        queryReads.clear();
        QVERIFY(CmdMng::undo(1));
        QStringList read = queryReads.paths;
        read.sort();
        QCOMPARE(read, images);
        for (QThread* th : qAsConst(queryReads.threads))
            QVERIFY(th != QCoreApplication::instance()->thread());
        for (const QString& img : images)
            QCOMPARE(ds->sideOfNode(ds->findNode(img, 2)), 2);
        QCOMPARE(TestSupport::orderedEdgeTexts(*ds), edgesBefore);
        QCOMPARE(sortedRows(), rowsBefore);
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 1);
        CmdMng::clear();
    }

    // Every edge of the data set as "pathA|pathB|key|level", in the order of its two ends, sorted.
    static QStringList edgeSet(Data* ds) { return TestSupport::orderedEdgeTexts(*ds); }

    // A group deleted and brought back has exactly the edges it had: one whose level the user
    // changed keeps it, and one the partner's side made (a pair no search of the group gives,
    // the partner first) comes back with its key, level and order; a redo and a second undo
    // give the same. On the self side and for a query image.
    void undoneDirDeleteBringsBackTheEdges_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        QTest::newRow("Bin self") << BIN << 1;
        QTest::newRow("AvgHash self") << AVG << 1;
        QTest::newRow("OpenCV self") << CV << 1;
        QTest::newRow("Bin query") << BIN << 2;
        QTest::newRow("AvgHash query") << AVG << 2;
        QTest::newRow("OpenCV query") << CV << 2;
    }
    void undoneDirDeleteBringsBackTheEdges()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        const QString img = root + "/query/1.jpg";
        QVERIFY(writeFile(img, jpg(1)));
        auto f = frameOverTree(mode, 14);
        QVERIFY(f);
        Data* ds = f->data();
        Node* pa = ds->findNode(root + "/p/a", 1);
        Node* pb = ds->findNode(root + "/p/b", 1);
        Node* qd = ds->findNode(root + "/q/d", 1);
        QVERIFY(pa && pb && qd);
        QString victimPath = root + "/p/a";
        Node* victim = pa;
        Node* raisedPartner = pb;
        if (side == 1) {
            // the edge a search gives the two folders of the same pictures
            QVERIFY(ds->newEdge(pa, pb, false));
        } else {
            IniMng::instance()->setInt(IniKey::COMP_TYPE, 2);
            IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
            f->initTable();
            f->slotSearchQuery({img});
            victimPath = img;
            victim = ds->findNode(img, 2);
            QVERIFY(victim);
            raisedPartner = pa;
        }
        Edge* raised = ds->edgeBetween(victim, raisedPartner, 0);
        QVERIFY(raised);
        QVERIFY(ds->setEdgeLevel(raised, 5));
        ds->addEdge(qd, victim, new Edge(ds->newEID(), "by hand", 3), side);
        const QStringList before = edgeSet(ds);
        QVERIFY(before.contains(root + "/q/d|" + victimPath + "|by hand|3"));

        QVERIFY(CmdMng::pushDirDelete(mode, victimPath, 14, side));
        QVERIFY(!ds->findNode(victimPath, 0));
        QVERIFY(ds->edgeCount(0) < before.size());

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(edgeSet(ds), before);
        Node* back = ds->findNode(victimPath, side);
        QVERIFY(back);
        QVERIFY(f->rowOfNodePair(back, raisedPartner) >= 0);

        QVERIFY(CmdMng::redo(1));
        QVERIFY(!ds->findNode(victimPath, 0));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(edgeSet(ds), before);
        IniMng::instance()->setInt(IniKey::COMP_TYPE, 1);
        CmdMng::clear();
    }

    // A move between two groups of which one file cannot move (a read-only mount on it): the
    // files that moved can be undone, exactly those, and the namesake of the stuck file in the
    // target is never touched; when no file moves, nothing is pushed.
    void partialMoveUndoesTheMovedFiles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("moved"); // their names in the target
        const QStringList three{"1.jpg", "2.jpg", "3.jpg"};
        QTest::newRow("Bin, two of three") << BIN << three << QStringList{"1(1).jpg", "3(1).jpg"};
        QTest::newRow("AvgHash, two of three") << AVG << three << QStringList{"1(1).jpg", "3(1).jpg"};
        QTest::newRow("OpenCV, two of three") << CV << three << QStringList{"1(1).jpg", "3(1).jpg"};
        QTest::newRow("Bin, the stuck one alone") << BIN << QStringList{"2.jpg"} << QStringList();
        QTest::newRow("OpenCV, the stuck one alone") << CV << QStringList{"2.jpg"} << QStringList();
    }
    void partialMoveUndoesTheMovedFiles()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, names);
        QFETCH(QStringList, moved);
        const QString pa = root + "/p/a", pb = root + "/p/b";
        // the target's 2.jpg is another picture than the stuck source file of that name
        QVERIFY(writeFile(pb + "/2.jpg", jpg(7)));
        TestSupport::ReadOnlyBind pin(pa + "/2.jpg", pa + "/2.jpg");
        if (!pin.isMounted())
            QSKIP("a read-only bind mount is not permitted here");
        auto f = frameOverTree(mode, 14);
        QVERIFY(f);
        const QMap<QString, QByteArray> before = snapshot(root);
        QSignalSpy told(f.get(), &FrmResult::sig_StatusMessage);

        const bool pushed = CmdMng::pushFileMoveBetweenDir(mode, pa, pb, names, 14);
        QCOMPARE(pushed, !moved.isEmpty());
        QCOMPARE(CmdMng::undoCount(), moved.isEmpty() ? 0 : 1);
        QVERIFY(told.count() >= 1);
        QVERIFY(told.last().first().toString().contains("2.jpg") || moved.isEmpty());
        QVERIFY(QFileInfo::exists(pa + "/2.jpg"));
        QCOMPARE(snapshot(root).value("p/b/2.jpg"), before.value("p/b/2.jpg"));
        QVERIFY(!QFileInfo::exists(pb + "/2(1).jpg"));
        for (const QString& m : moved)
            QVERIFY2(QFileInfo::exists(pb + "/" + m), qPrintable(m));
        checkAgree(*f, "partial move");
        if (moved.isEmpty()) {
            QCOMPARE(snapshot(root), before);
            return;
        }

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root), before);
        checkAgree(*f, "undo of a partial move");
        // the redo moves those files again, and its undo brings them back once more
        QVERIFY(CmdMng::redo(1));
        for (const QString& m : moved)
            QVERIFY2(QFileInfo::exists(pb + "/" + m), qPrintable(m));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(snapshot(root), before);
        checkAgree(*f, "second undo");
        CmdMng::clear();
    }

    // A command of a frame that is gone changes nothing and answers false.
    void goneFrameAnswersFalse()
    {
        {
            auto f = frameOverTree(CV, 9);
            QVERIFY(f);
        }
        QVERIFY(!CmdMng::pushDirDelete(CV, root + "/p/a", 9, 1));
        QVERIFY(QFileInfo(root + "/p/a").isDir());
        CmdMng::clear();
    }
};

QTEST_MAIN(TestFrmGroupUndo)
#include "TestFrmGroupUndo.moc"
