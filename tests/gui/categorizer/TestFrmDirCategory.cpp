// The folder categoriser on real folder trees in a temporary folder: category files, both
// modes, tree edits, moves and the clean-up, and the refusals that keep folders where they are.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "gui/categorizer/FrmDirCategoryBase.h"
#include "support/HostileTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The page without modal asks: answers come from the test, messages are recorded.
class Page : public FrmDirCategoryBase
{
public:
    QStringList infos;
    QStringList asked; // the confirmations, "title: text"
    bool confirmAnswer = true;
    QString groupAnswer = QStringLiteral("--99--");
    QString textAnswer;
    bool textAccepted = false;
    QString openAnswer; // the file dialog's choice
    QString dirAnswer;  // the folder dialog's choice

    using FrmDirCategoryBase::loadCategoryFile;
    QTreeWidget* tree() { return findChild<QTreeWidget*>(QStringLiteral("tree")); }
    QTreeWidgetItem* leaf(const QString& dpath) { return dirItem().value(dpath); }

protected:
    void showInformation(const QString& title, const QString& text) override { infos << title + ": " + text; }
    bool askConfirm(const QString& title, const QString& text) override
    {
        asked << title + ": " + text;
        return confirmAnswer;
    }
    bool askText(const QString&, const QString&, QString& text) override
    {
        if (textAccepted)
            text = textAnswer;
        return textAccepted;
    }
    QString askGroup(const QStringList&, const QString&) override { return groupAnswer; }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return openAnswer; }
    QString askDir(const QString&, const QString&) override { return dirAnswer; }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file below root (relative path -> MD5 of its bytes), and every folder (-> "dir").
QMap<QString, QString> snapshot(const QString& root)
{
    QMap<QString, QString> m;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(root).relativeFilePath(p);
        if (QFileInfo(p).isDir()) {
            m[rel] = QStringLiteral("dir");
        } else {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            m[rel] = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
        }
    }
    return m;
}

// Every entry below root by the bytes of its name, never through a QString: a folder as "d",
// a link as "l:" + its target, a file as "f:" + its bytes; links are not followed.
void rawWalk(const QByteArray& root, const QByteArray& rel, QMap<QByteArray, QByteArray>& m)
{
    const QByteArray dpath = rel.isEmpty() ? root : root + '/' + rel;
    DIR* d = ::opendir(dpath.constData());
    if (!d)
        return;
    while (dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray r = rel.isEmpty() ? name : rel + '/' + name;
        const QByteArray p = root + '/' + r;
        struct stat st;
        if (::lstat(p.constData(), &st) != 0) {
            m[r] = "?";
        } else if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            const ssize_t n = ::readlink(p.constData(), buf, sizeof buf);
            m[r] = "l:" + QByteArray(buf, n > 0 ? int(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            m[r] = "d";
            rawWalk(root, r, m);
        } else {
            QByteArray bytes;
            const int fd = ::open(p.constData(), O_RDONLY);
            char buf[4096];
            ssize_t n;
            while (fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0)
                bytes.append(buf, int(n));
            if (fd >= 0)
                ::close(fd);
            m[r] = "f:" + bytes;
        }
    }
    ::closedir(d);
}
QMap<QByteArray, QByteArray> rawSnapshot(const QString& root)
{
    QMap<QByteArray, QByteArray> m;
    rawWalk(QFile::encodeName(root), QByteArray(), m);
    return m;
}

bool rawMkdir(const QString& parent, const QByteArray& name)
{
    return ::mkdir((QFile::encodeName(parent) + '/' + name).constData(), 0700) == 0;
}
bool rawFile(const QString& parent, const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open((QFile::encodeName(parent) + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

// The image files of a snapshot by content, each content with every place it is found.
QMultiMap<QString, QString> imagesByContent(const QMap<QString, QString>& snap)
{
    QMultiMap<QString, QString> m;
    for (auto it = snap.cbegin(); it != snap.cend(); ++it)
        if (it.value() != QLatin1String("dir") && !it.key().endsWith(QLatin1String(".txt")))
            m.insert(it.value(), it.key());
    return m;
}

} // namespace

class TestFrmDirCategory : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;    // the tree the page works on
    QString outside; // a neighbour that must never change

    void setCtg(const QString& fpath)
    {
        IniMng::instance()->setString(IniKey::FRM_DIRCATE_CTFILE, fpath);
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, true);
    }

private slots:
    void initTestCase()
    {
        qputenv("LANG", "en");
        QVERIFY(tmp.isValid());
    }
    void cleanupTestCase()
    {
        // names that are not valid UTF-8 are beyond QTemporaryDir's clean-up
        TestSupport::removeTree(tmp.path());
    }

    void init()
    {
        root = tmp.path() + "/" + QTest::currentTestFunction() + "/" +
               (QTest::currentDataTag() ? QTest::currentDataTag() : "x");
        root.replace(' ', '_');
        outside = root + "-outside";
        writeFile(outside + "/keep/o.jpg", "outside image");
        writeFile(outside + "/keep/empty.txt", "");
        QDir().mkpath(outside + "/emptydir");
        setCtg(QString());
    }

    void categoryFileParsing()
    {
        const QString ctg = root + "/rules/my.ctg";
        writeFile(ctg, "# comment\n\n; also comment\n  ../dest  \nphoto , Photos , ignored\nno comma line\n"
                       " cat,Cats\n,All\ndog,Cats\n");
        Page page;
        QVERIFY(page.loadCategoryFile(ctg));
        // a relative MoveTo belongs to the category file's folder, not to the working folder
        QCOMPARE(page.dirMoveTo(), QDir::cleanPath(root + "/dest"));
        QCOMPARE(page.groups(), (QStringList{"Photos", "Cats", "All"}));
        QVERIFY(page.loadError().isEmpty());

        writeFile(root + "/rules/only.ctg", "# nothing\n; here\n");
        QVERIFY(page.loadCategoryFile(root + "/rules/only.ctg"));
        QCOMPARE(page.dirMoveTo(), QString());
        QVERIFY(page.groups().isEmpty());
    }

    // A fifo chosen as the category file: the load returns at once and the box says why.
    // "Edit Category File" without an opener on PATH, or with one that finds no editor, names
    // the file in full, so that the user can open it by hand.
    void editCategoryFileWithoutOpener_data()
    {
        QTest::addColumn<QString>("opener"); // the fake xdg-open's script; "" none on PATH
        QTest::addColumn<QString>("why");
        QTest::newRow("no opener") << ""
                                   << "Cannot start xdg-open: ";
        QTest::newRow("opener finds no editor") << "#!/bin/sh\nexit 4\n"
                                                << "@/xdg-open ended with code 4.";
    }
    void editCategoryFileWithoutOpener()
    {
        QFETCH(QString, opener);
        QFETCH(QString, why);
        const QString ctg = root + "/rules/my.ctg";
        writeFile(ctg, "/data/sorted\nholiday,Travel\n");
        const QString bin = root + "/bin"; // the only folder on PATH
        QVERIFY(QDir().mkpath(bin));
        if (!opener.isEmpty()) {
            writeFile(bin + "/xdg-open", opener.toLatin1());
            QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        why.replace("@", bin);
        Page page;
        page.openAnswer = ctg;
        page.slotLoadCategoryFile();
        page.infos.clear();
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit());
        page.slotEditCategoryFile();
        QTRY_COMPARE(page.infos.size(), 1);
        qputenv("PATH", oldPath);
        const QString head = "Edit Category File: Cannot open the category file:\n" + ctg + "\n\n" + why;
        QVERIFY2(page.infos.first().startsWith(head), qPrintable(page.infos.first()));
        QVERIFY2(page.infos.first().endsWith("\nOpen it in an editor of your own."), qPrintable(page.infos.first()));
    }

    void categoryFileThatIsAFifo()
    {
        const QString ctg = root + "/rules/fifo.ctg";
        QDir().mkpath(root + "/rules");
        QVERIFY(TestSupport::makeFifo(ctg));
        Page page;
        page.openAnswer = ctg;
        bool loaded = true;
        QVERIFY(TestSupport::returnsWithin(5000, [&] { loaded = page.loadCategoryFile(ctg); }, {ctg}));
        QVERIFY(!loaded);
        page.slotLoadCategoryFile();
        QCOMPARE(page.infos, QStringList{"Category File: Category file " + ctg + " not read: not a regular file"});
        QVERIFY(page.groups().isEmpty());
    }

    // Rule mode end to end: categorise, untick one folder, change a group, edit a to-path, move.
    void ruleModeMovesAndCleansUp()
    {
        writeFile(root + "/src/2010/Kitten Pics/a.jpg", "cat a");
        writeFile(root + "/src/2010/Kitten Pics/deep/b.png", "cat b, below an image folder");
        writeFile(root + "/src/2011/puppies/c.gif", "dog c");
        writeFile(root + "/src/2011/kittens/d.bmp", "cat d");
        writeFile(root + "/src/2011/kittens/notes.txt", "not an image");
        writeFile(root + "/src/other/e.jpg", "no rule");
        writeFile(root + "/src/keepme/f.jpg", "unticked");
        writeFile(root + "/src/edit/g.jpg", "edited to-path");
        QDir().mkpath(root + "/src/never-a-parent");
        writeFile(root + "/sorted.ctg", "sorted\nkitten,Cats\npupp,Dogs\nkeepme,Dogs\nedit,Dogs\n");
        setCtg(root + "/sorted.ctg");
        const auto imagesBefore = imagesByContent(snapshot(root));
        const auto outsideBefore = snapshot(outside);

        Page page;
        const QString out = root + "/sorted";
        QVERIFY(QDir().mkpath(out + "/Cats/kittens")); // taken: the next cats folder gets "(1)"
        page.slotAddTarget({root + "/src"});
        QVERIFY2(page.lastRefusal().isEmpty(), qPrintable(page.lastRefusal()));
        QCOMPARE(page.dirTo().value(root + "/src/2010/Kitten Pics"), out + "/Cats/Kitten Pics");
        QCOMPARE(page.dirTo().value(root + "/src/2011/kittens"), out + "/Cats/kittens(1)");
        QCOMPARE(page.dirTo().value(root + "/src/2011/puppies"), out + "/Dogs/puppies");
        QVERIFY(!page.dirTo().contains(root + "/src/other"));
        QVERIFY(!page.dirItem().contains(root + "/src/2010/Kitten Pics/deep"));
        QCOMPARE(page.leaf(root + "/src/2011/kittens")->text(1), QStringLiteral("Cats"));
        QCOMPARE(page.leaf(root + "/src/2011/kittens")->text(2), QStringLiteral("Cats/kittens(1)"));
        QCOMPARE(page.leaf(root + "/src/other")->text(1), QStringLiteral("--"));

        // edits: untick one, move another to a different group, type a relative to-path
        page.leaf(root + "/src/keepme")->setCheckState(0, Qt::Unchecked);
        QCOMPARE(page.leaf(root + "/src/keepme")->parent()->checkState(0), Qt::PartiallyChecked);
        page.tree()->setCurrentItem(page.leaf(root + "/src/2011/puppies"));
        page.groupAnswer = "Cats";
        page.slotChangeGroup();
        QCOMPARE(page.dirTo().value(root + "/src/2011/puppies"), out + "/Cats/puppies");
        page.tree()->setCurrentItem(page.leaf(root + "/src/edit"));
        page.textAccepted = true;
        page.textAnswer = "Dogs/by hand";
        page.slotEditTo();
        QCOMPARE(page.dirTo().value(root + "/src/edit"), out + "/Dogs/by hand");

        page.slotExeMove(false);
        QCOMPARE(page.failedMoveCount(), 0);
        const auto after = snapshot(root);
        const auto imagesAfter = imagesByContent(after);
        QCOMPARE(imagesAfter.size(), imagesBefore.size());
        for (const QString& sum : imagesBefore.uniqueKeys())
            QCOMPARE(imagesAfter.values(sum).size(), 1);
        QVERIFY(after.contains("sorted/Cats/Kitten Pics/a.jpg"));
        QVERIFY(after.contains("sorted/Cats/Kitten Pics/deep/b.png"));
        QVERIFY(after.contains("sorted/Cats/kittens(1)/d.bmp"));
        QVERIFY(after.contains("sorted/Cats/kittens(1)/notes.txt"));
        QVERIFY(after.contains("sorted/Cats/puppies/c.gif"));
        QVERIFY(after.contains("sorted/Dogs/by hand/g.jpg"));
        QVERIFY(after.contains("src/other/e.jpg"));
        QVERIFY(after.contains("src/keepme/f.jpg"));
        // the emptied former parents went; the target and an unrelated empty folder stay
        QVERIFY(!after.contains("src/2010"));
        QVERIFY(!after.contains("src/2011"));
        QVERIFY(!after.contains("src/edit"));
        QVERIFY(after.contains("src/never-a-parent"));
        QVERIFY(after.contains("sorted/Cats/kittens"));
        QCOMPARE(snapshot(outside), outsideBefore);
        QVERIFY(page.dirTo().isEmpty()); // the page is back at its start
        QVERIFY(page.infos.isEmpty());

        // a second run leaves the sorted folders alone, even with MoveTo inside the target
        Page again;
        writeFile(root + "/src/2012/kittens/h.jpg", "cat h");
        again.slotAddTarget({root});
        QCOMPARE(again.dirTo().keys(), (QStringList{root + "/src/2012/kittens", root + "/src/keepme"}));
        QCOMPARE(again.dirTo().value(root + "/src/2012/kittens"), out + "/Cats/kittens(2)");
    }

    // Flatten mode: no rules, MoveTo the common base, so the folders go straight below it.
    void flattenModeMovesAndCleansUp()
    {
        writeFile(root + "/t/a/x/1.jpg", "a/x");
        writeFile(root + "/t/b/x/2.jpg", "b/x");
        writeFile(root + "/t/b/c/d/3.jpg", "b/c/d");
        writeFile(root + "/t/here/4.jpg", "already in the base");
        writeFile(root + "/t/b/.hidden/keep", "");
        writeFile(root + "/t/b/c/.dot", "hidden file keeps c");
        const auto imagesBefore = imagesByContent(snapshot(root));
        const auto outsideBefore = snapshot(outside);

        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        page.dirAnswer = root + "/t";
        page.slotChangeToBase();
        page.slotAddTarget({root + "/t/a", root + "/t/b", root + "/t/here"});
        QCOMPARE(page.dirCommon(), root + "/t");
        QCOMPARE(page.dirTo().value(root + "/t/a/x"), root + "/t/x");
        QCOMPARE(page.dirTo().value(root + "/t/b/x"), root + "/t/x(1)");
        QCOMPARE(page.dirTo().value(root + "/t/b/c/d"), root + "/t/d");
        QVERIFY(!page.dirItem().contains(root + "/t/here"));
        QCOMPARE(page.tree()->topLevelItemCount(), 1);
        QCOMPARE(page.tree()->topLevelItem(0)->text(0), QStringLiteral("t"));

        // rename an inner folder on disk: the folders below follow by whole path components
        QTreeWidgetItem* bItem = page.leaf(root + "/t/b/x")->parent();
        page.renameMidDir(bItem, "bee");
        QVERIFY(QFileInfo::exists(root + "/t/bee/x/2.jpg"));
        QCOMPARE(page.dirTo().value(root + "/t/bee/x"), root + "/t/x(1)");
        QVERIFY(page.dirItem().contains(root + "/t/bee/c/d"));

        QSignalSpy info(&page, SIGNAL(sig_StatusDataInfo(QString)));
        page.slotExeMove(false);
        QCOMPARE(page.failedMoveCount(), 0);
        QCOMPARE(info.last().at(0).toString(), QStringLiteral("TargetDir:0, MoveDir:0 "));
        const auto after = snapshot(root);
        const auto imagesAfter = imagesByContent(after);
        for (const QString& sum : imagesBefore.uniqueKeys())
            QCOMPARE(imagesAfter.values(sum).size(), 1);
        QVERIFY(after.contains("t/x/1.jpg"));
        QVERIFY(after.contains("t/x(1)/2.jpg"));
        QVERIFY(after.contains("t/d/3.jpg"));
        QVERIFY(after.contains("t/here/4.jpg"));
        // emptied parents go; a folder holding a hidden entry stays (rmdir only); targets stay
        QVERIFY(after.contains("t/a"));
        QVERIFY(after.contains("t/bee/c/.dot"));
        QVERIFY(after.contains("t/bee/.hidden/keep"));
        QCOMPARE(snapshot(outside), outsideBefore);
    }

    // A folder name taken between the test that it is free and the rename itself is not
    // replaced: the folder takes the next free "(n)" name, and the tree follows it.
    void renameOntoANameTakenMeanwhile()
    {
        writeFile(root + "/t/img/cats/x/1.jpg", "1");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        page.dirAnswer = root + "/t/img";
        page.slotChangeToBase();
        page.slotAddTarget({root + "/t/img"});
        const QString taken = root + "/t/img/kitties";
        AuxFile::setBeforePlaceHook([&](const QString& target) {
            if (target == taken && !QFileInfo::exists(taken))
                QVERIFY(QDir().mkdir(taken));
        });
        page.renameMidDir(page.leaf(root + "/t/img/cats/x")->parent(), "kitties");
        AuxFile::setBeforePlaceHook({});
        QVERIFY(QDir(taken).isEmpty());
        QVERIFY(QFileInfo::exists(root + "/t/img/kitties(1)/x/1.jpg"));
        QVERIFY(page.dirItem().contains(root + "/t/img/kitties(1)/x"));
        QCOMPARE(page.leaf(root + "/t/img/kitties(1)/x")->parent()->text(0), QStringLiteral("kitties(1)"));
    }

    // Renaming a folder rewrites only the paths that lie in it, not those that merely share
    // its text as a prefix.
    void renameRewritesWholeComponents()
    {
        writeFile(root + "/t/img/cats/x/1.jpg", "1");
        writeFile(root + "/t/img/cats_sorted/y/2.jpg", "2");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        page.dirAnswer = root + "/t/img";
        page.slotChangeToBase();
        page.slotAddTarget({root + "/t/img"});
        page.renameMidDir(page.leaf(root + "/t/img/cats/x")->parent(), "kitties");
        QVERIFY(page.dirItem().contains(root + "/t/img/kitties/x"));
        QVERIFY(page.dirItem().contains(root + "/t/img/cats_sorted/y"));
        QCOMPARE(page.dirTo().value(root + "/t/img/cats_sorted/y"), root + "/t/img/y");
        QCOMPARE(page.dirItem().size(), 2);
        for (const QString& to : page.dirTo())
            QVERIFY2(!to.isEmpty(), "no empty to-path is invented");
    }

    // After a rename through the folder-name editor, the to-path is what categorising gives.
    void editorRenameRecomputesToPath()
    {
        writeFile(root + "/t/a/kitten1/1.jpg", "1");
        writeFile(root + "/t/b/x/2.jpg", "2");
        writeFile(root + "/r.ctg", "out\nkitten,Cats\nzzq,Other\n");
        QDir().mkpath(root + "/out");
        setCtg(root + "/r.ctg");
        Page page;
        page.slotAddTarget({root + "/t"});
        QCOMPARE(page.dirTo().value(root + "/t/a/kitten1"), root + "/out/Cats/kitten1");
        page.slotDlgDirEditRename(root + "/t/a/kitten1", root + "/t/a/kitty");
        QVERIFY(QFileInfo::exists(root + "/t/a/kitty/1.jpg"));
        QCOMPARE(page.dirTo().value(root + "/t/a/kitty"), root + "/out/Cats/kitty");
        QCOMPARE(page.leaf(root + "/t/a/kitty")->text(2), QStringLiteral("Cats/kitty"));
        QCOMPARE(page.leaf(root + "/t/a/kitty")->text(1), QStringLiteral("Cats"));
    }

    // A move that fails keeps its folder ticked in the tree and is counted; the rest move.
    void failedMoveStaysTickedAndCounted()
    {
        writeFile(root + "/t/a/kitten1/1.jpg", "1");
        writeFile(root + "/t/a/puppy1/2.jpg", "2");
        writeFile(root + "/r.ctg", "out\nkitten,Cats\npupp,Dogs\n");
        QDir().mkpath(root + "/out");
        setCtg(root + "/r.ctg");
        Page page;
        page.slotAddTarget({root + "/t"});
        QCOMPARE(page.dirTo().size(), 2);
        writeFile(root + "/out/Dogs", "a file where the group folder would be");
        page.slotExeMove(false);
        QCOMPARE(page.failedMoveCount(), 1);
        QVERIFY(QFileInfo::exists(root + "/out/Cats/kitten1/1.jpg"));
        QVERIFY(QFileInfo::exists(root + "/t/a/puppy1/2.jpg"));
        QVERIFY(page.dirTo().contains(root + "/t/a/puppy1"));
        QCOMPARE(page.leaf(root + "/t/a/puppy1")->checkState(0), Qt::Checked);
        QCOMPARE(page.infos.size(), 1);
        QVERIFY(page.infos.first().contains("1 folder"));
    }

    // The "MoveDir" button asks as "Exe Move" does, with the number of ticked folders and the
    // MoveTo folder they go below; Cancel moves nothing. Every folder moved is logged with its
    // old and new place, every failure with its cause.
    void moveDirButtonAsksAndLogs_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("blockDogs"); // a file where the Dogs group folder would be made
        QTest::newRow("Cancel") << false << false;
        QTest::newRow("OK") << true << false;
        QTest::newRow("OK, one move fails") << true << true;
    }
    void moveDirButtonAsksAndLogs()
    {
        QFETCH(bool, answer);
        QFETCH(bool, blockDogs);
        writeFile(root + "/t/a/kitten1/1.jpg", "1");
        writeFile(root + "/t/a/puppy1/2.jpg", "2");
        writeFile(root + "/t/a/keepme/3.jpg", "3");
        writeFile(root + "/r.ctg", "out\nkitten,Cats\npupp,Dogs\nkeep,Dogs\n");
        QDir().mkpath(root + "/out");
        setCtg(root + "/r.ctg");
        const QString logPath = root + "/log.txt";
        IniMng::instance()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        Page page;
        page.confirmAnswer = answer;
        page.slotAddTarget({root + "/t"});
        QCOMPARE(page.dirTo().size(), 3);
        page.leaf(root + "/t/a/keepme")->setCheckState(0, Qt::Unchecked);
        if (blockDogs)
            writeFile(root + "/out/Dogs", "a file where the group folder would be");
        const auto before = snapshot(root + "/t");

        auto* button = page.findChild<QPushButton*>(QStringLiteral("btnMoveDir"));
        QVERIFY(button);
        button->click();
        AuxLog::close();
        IniMng::instance()->setBool(IniKey::B_LOG, false);
        QCOMPARE(page.asked, QStringList{"Move Dir: Move Dir, OK ?\n2 folder(s) move below " + root + "/out"});
        QFile logFile(logPath);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QString log = QString::fromLocal8Bit(logFile.readAll());
        const QString movedCats = "categoriser: moved " + root + "/t/a/kitten1 -> " + root + "/out/Cats/kitten1";
        const QString movedDogs = "categoriser: moved " + root + "/t/a/puppy1 -> " + root + "/out/Dogs/puppy1";
        if (!answer) {
            QCOMPARE(snapshot(root + "/t"), before);
            QVERIFY(!log.contains("categoriser: move"));
            QCOMPARE(page.dirTo().size(), 3);
            return;
        }
        QVERIFY(QFileInfo::exists(root + "/out/Cats/kitten1/1.jpg"));
        QVERIFY(QFileInfo::exists(root + "/t/a/keepme/3.jpg"));
        QVERIFY2(log.contains(movedCats), qPrintable(log));
        QCOMPARE(QFileInfo::exists(root + "/out/Dogs/puppy1/2.jpg"), !blockDogs);
        QCOMPARE(log.contains(movedDogs), !blockDogs);
        const QString failed = "categoriser: move " + root + "/t/a/puppy1 -> " + root +
                               "/out/Dogs/puppy1 failed: the group folder " + root + "/out/Dogs cannot be made: ";
        QVERIFY2(log.contains(failed) == blockDogs, qPrintable(log));
    }

    // Category files and destinations that would send folders elsewhere move nothing and say why.
    void hostileSetupsMoveNothing_data()
    {
        QTest::addColumn<QString>("ctg");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty group") << "out\ncat,\n"
                                     << "group";
        QTest::newRow("dot group") << "out\ncat,.\n"
                                   << "group";
        QTest::newRow("dot-dot group") << "out\ncat,..\n"
                                       << "group";
        QTest::newRow("slash group") << "out\ncat,../../escape\n"
                                     << "group";
        QTest::newRow("absolute group") << "out\ncat,/etc\n"
                                        << "group";
        QTest::newRow("backslash group") << "out\ncat,a\\b\n"
                                         << "group";
        QTest::newRow("colon group") << "out\ncat,C:x\n"
                                     << "group";
        QTest::newRow("MoveTo elsewhere") << "/nonexistent-ruvo-test/elsewhere\ncat,Cats\n"
                                          << "does not exist";
        QTest::newRow("MoveTo root") << "/\ncat,Cats\n"
                                     << "root";
    }
    void hostileSetupsMoveNothing()
    {
        QFETCH(QString, ctg);
        QFETCH(QString, why);
        writeFile(root + "/t/a/kitten1/1.jpg", "1");
        QDir().mkpath(root + "/out");
        writeFile(root + "/h.ctg", ctg.toUtf8());
        setCtg(root + "/h.ctg");
        const auto before = snapshot(root);
        Page page;
        page.slotAddTarget({root + "/t"});
        QVERIFY(page.dirTo().isEmpty());
        QCOMPARE(page.infos.size(), 1);
        QVERIFY2(page.infos.first().contains(why), qPrintable(page.infos.first()));
        page.slotExeMove(false);
        QCOMPARE(snapshot(root), before);
        QVERIFY(!QFileInfo::exists("/nonexistent-ruvo-test"));
    }

    // Flatten mode needs a real base: targets that share only "/" give none.
    void flattenWithoutCommonBaseRefuses()
    {
        writeFile(root + "/t/a/1.jpg", "1");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        page.slotAddTarget({root + "/t/a", "/proc/self/fd"});
        QVERIFY(page.dirTo().isEmpty());
        QCOMPARE(page.infos.size(), 1);
        page.slotExeMove(false);
        QVERIFY(QFileInfo::exists(root + "/t/a/1.jpg"));
    }

    // MoveDir with no MoveTo folder, or one that is gone, moves nothing in either mode: the
    // tree on disk stays byte for byte (names as bytes) and the page says why, keeping its tree.
    void moveDirWithoutMoveToMovesNothing_data()
    {
        QTest::addColumn<QString>("ctg");       // "" : flatten mode
        QTest::addColumn<QString>("chosenTo");  // MoveTo chosen by dialog, relative to root; "" : none
        QTest::addColumn<bool>("removeMoveTo"); // MoveTo taken away after categorising
        QTest::addColumn<bool>("confirm");      // "Exe Move" (asks) or the "MoveDir" button
        QTest::addColumn<QString>("why");
        QTest::newRow("flatten, MoveTo gone") << ""
                                              << "out" << true << false << "does not exist";
        QTest::newRow("rule mode, relative MoveTo gone") << "out\nx,G\ny,G\n"
                                                         << "" << true << false << "does not exist";
    }
    void moveDirWithoutMoveToMovesNothing()
    {
        QFETCH(QString, ctg);
        QFETCH(QString, chosenTo);
        QFETCH(bool, removeMoveTo);
        QFETCH(bool, confirm);
        QFETCH(QString, why);
        writeFile(root + "/t/a/x/1.jpg", "a/x");
        writeFile(root + "/t/b/y/2.jpg", "b/y");
        writeFile(root + "/t/b/y/.hidden", "hidden");
        QVERIFY(rawFile(root + "/t/a/x", "\xff\xfe-raw.jpg", "not UTF-8"));
        QVERIFY(rawMkdir(root + "/t/b", "\xe9t\xe9"));
        QVERIFY(rawFile(root + "/t/b", "\xe9t\xe9/z.png", "latin-1 folder"));
        QDir().mkpath(root + "/t/b/empty");
        QVERIFY(QFile::link(outside + "/keep", root + "/t/b/link"));
        Page page;
        if (ctg.isEmpty()) {
            IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        } else {
            writeFile(root + "/rules/r.ctg", ctg.toUtf8());
            setCtg(root + "/rules/r.ctg");
        }
        QDir().mkpath(root + "/rules/out");
        if (!chosenTo.isEmpty()) {
            page.dirAnswer = root + "/rules/" + chosenTo;
            page.slotChangeToBase();
        }
        page.slotInit();
        if (!ctg.isEmpty()) // the category file's relative MoveTo is taken against its folder
            QCOMPARE(page.dirMoveTo(), root + "/rules/out");
        page.slotAddTarget({root + "/t"});
        QVERIFY2(page.infos.isEmpty(), qPrintable(page.infos.join(" | ")));
        QCOMPARE(page.dirTo().size(), 2);
        if (removeMoveTo)
            QVERIFY(QDir().rmdir(root + "/rules/out"));
        const auto before = rawSnapshot(root);
        const auto outsideBefore = rawSnapshot(outside);

        page.slotExeMove(confirm);
        QCOMPARE(rawSnapshot(root), before);
        QCOMPARE(rawSnapshot(outside), outsideBefore);
        QCOMPARE(page.infos.size(), 1);
        QVERIFY2(page.infos.first().contains(why), qPrintable(page.infos.first()));
        QVERIFY(!page.lastRefusal().isEmpty());
        QVERIFY(page.infos.first().endsWith(page.lastRefusal()));
        // the tree stays, so that a MoveTo folder can be chosen and the move made
        QCOMPARE(page.dirTo().size(), 2);
        QCOMPARE(page.dirItem().size(), 2);
    }

    // Flatten mode with no MoveTo folder: folders only move into a MoveTo folder, so pressing
    // "Categorize" shows the refusal "MoveDir" would give, and lists no plan; "MoveDir" then
    // refuses with the same text and moves nothing.
    void flattenWithoutMoveToRefusesWhenCategorising_data()
    {
        QTest::addColumn<bool>("confirm"); // "Exe Move" (asks) or the "MoveDir" button
        QTest::newRow("MoveDir") << false;
        QTest::newRow("Exe Move") << true;
    }
    void flattenWithoutMoveToRefusesWhenCategorising()
    {
        QFETCH(bool, confirm);
        writeFile(root + "/t/a/x/1.jpg", "a/x");
        writeFile(root + "/t/b/y/2.jpg", "b/y");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        QCOMPARE(page.dirMoveTo(), QString());
        const auto before = rawSnapshot(root);
        const QString refusal =
            QStringLiteral("ReFolder: No MoveTo folder: choose the folder to move into first (the \"...\" button of "
                           "\"MoveTo :\", or \"Set TO Dir\" in the right-click menu).");
        // adding the target categorises, and so does the button
        page.slotAddTarget({root + "/t"});
        QCOMPARE(page.infos, QStringList{refusal});
        page.findChild<QPushButton*>(QStringLiteral("btnCategorize"))->click();
        QCOMPARE(page.infos, (QStringList{refusal, refusal}));
        QVERIFY(page.dirTo().isEmpty());
        QVERIFY(page.dirItem().isEmpty());
        QCOMPARE(page.tree()->topLevelItemCount(), 0);
        QCOMPARE(page.targets(), QStringList{root + "/t"});

        page.slotExeMove(confirm);
        QCOMPARE(page.infos, (QStringList{refusal, refusal, refusal}));
        QVERIFY(page.asked.isEmpty());
        QCOMPARE(rawSnapshot(root), before);
    }

    // The targets added before the MoveTo folder got the refusal and no plan; choosing the
    // folder with "..." or typing it lists their plan without adding them again.
    void moveToChosenAfterTheTargetsListsThePlan_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("the ... button") << false;
        QTest::newRow("typed into MoveTo") << true;
    }
    void moveToChosenAfterTheTargetsListsThePlan()
    {
        QFETCH(bool, typed);
        writeFile(root + "/t/a/x/1.jpg", "a/x");
        writeFile(root + "/t/b/y/2.jpg", "b/y");
        QDir().mkpath(root + "/out");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        page.slotAddTarget({root + "/t"});
        QCOMPARE(page.infos.size(), 1);
        QVERIFY(page.infos.first().startsWith(QStringLiteral("ReFolder: No MoveTo folder: ")));
        QVERIFY(page.dirTo().isEmpty());

        if (typed) {
            auto* edit = page.findChild<QLineEdit*>(QStringLiteral("editTargetDPathTo"));
            QVERIFY(edit);
            edit->setText(root + "/out");
            emit edit->editingFinished();
        } else {
            page.dirAnswer = root + "/out";
            page.findChild<QPushButton*>(QStringLiteral("btnTargetDPathTo"))->click();
        }
        QCOMPARE(page.dirMoveTo(), root + "/out");
        QCOMPARE(page.infos.size(), 1);
        QCOMPARE(page.targets(), QStringList{root + "/t"});
        QCOMPARE(page.dirTo().keys(), (QStringList{root + "/t/a/x", root + "/t/b/y"}));
        QCOMPARE(page.dirTo().value(root + "/t/a/x"), root + "/out/x");
        QCOMPARE(page.dirTo().value(root + "/t/b/y"), root + "/out/y");
        QCOMPARE(page.dirItem().size(), 2);
        // nothing moved before "MoveDir"
        QVERIFY(QFileInfo::exists(root + "/t/a/x/1.jpg"));
    }

    // "Delete Empty Dir" on its own removes the empty folders below the targets, deepest
    // first, by rmdir: a folder holding anything stays, links are not followed, the targets
    // and everything outside them stay, and names are compared as bytes.
    void deleteEmptyDirRemovesEmptyFoldersBelowTargets()
    {
        const QString t = root + "/t", t2 = root + "/t2";
        QDir().mkpath(t + "/e1");
        QDir().mkpath(t + "/e2/e3/e4");
        QDir().mkpath(t + "/e2/e5");
        writeFile(t + "/hidden/.keep", "");
        QDir().mkpath(t + "/hiddendir/.git");
        writeFile(t + "/full/a.txt", "text");
        writeFile(t + "/img/1.jpg", "image");
        QDir().mkpath(t + "/img/emptysub");
        QDir().mkpath(t + "/raw");
        QVERIFY(rawFile(t + "/raw", "\xff\xfe", "a name that is not UTF-8"));
        QDir().mkpath(t + "/rawdir");
        QVERIFY(rawMkdir(t + "/rawdir", "\xff"));
        QVERIFY(QFile::link(outside + "/emptydir", t + "/link"));
        QDir().mkpath(t2);
        QDir().mkpath(root + "/beside/empty"); // not below a target
        const auto before = rawSnapshot(root);
        const auto outsideBefore = rawSnapshot(outside);

        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
        page.dirAnswer = root + "/beside";
        page.slotChangeToBase();
        page.slotAddTarget({t, t2});
        QSignalSpy ends(&page, SIGNAL(sig_StatusProgressEnd(QString)));
        QSignalSpy info(&page, SIGNAL(sig_StatusDataInfo(QString)));
        page.slotDelEmpDir();

        auto expected = before;
        for (const char* gone : {"t/e1", "t/e2", "t/e2/e3", "t/e2/e3/e4", "t/e2/e5", "t/img/emptysub"})
            QVERIFY(expected.remove(gone) == 1);
        QCOMPARE(rawSnapshot(root), expected);
        QCOMPARE(rawSnapshot(outside), outsideBefore);
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends.first().at(0).toString(), QStringLiteral("Del Dir End"));
        QVERIFY(page.infos.isEmpty());
        QVERIFY(page.targets().isEmpty()); // the page is back at its start, and says so
        QCOMPARE(info.last().at(0).toString(), QStringLiteral("TargetDir:0, MoveDir:0 "));

        // with no target there is nothing to clean, and the page says so
        page.slotDelEmpDir();
        QCOMPARE(rawSnapshot(root), expected);
        QCOMPARE(page.infos.size(), 1);
        QVERIFY2(page.infos.first().contains("No target folder"), qPrintable(page.infos.first()));
    }

    // Targets without an image folder, a single target that holds images, nested targets: the
    // tree's items, their texts, the count and the progress.
    void treeShapes_data()
    {
        QTest::addColumn<QStringList>("images");  // relative to root
        QTest::addColumn<QStringList>("targets"); // relative to root
        QTest::addColumn<bool>("rules");          // rule mode (MoveTo "out", every folder to group G)
        QTest::addColumn<QStringList>("items");   // "depth|Name|Group|To", in tree order
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("ends");
        const QStringList all{"1/3; Search Dir End", "2/3; Categorize End", "3/3; View End"};
        const QStringList single{"1/3; Search Dir End", "2/3; Categorize End"};
        QTest::newRow("no image folder, flatten") << QStringList{"t/a/notes.txt"} << QStringList{"t"} << false
                                                  << QStringList{"0|t||"} << "TargetDir:0, MoveDir:0 " << all;
        QTest::newRow("no image folder, rules") << QStringList{"t/a/notes.txt"} << QStringList{"t"} << true
                                                << QStringList{"0|t||"} << "Category:1, TargetDir:0, MoveDir:0 " << all;
        QTest::newRow("single folder, rules: no group shown")
            << QStringList{"t/1.jpg"} << QStringList{"t"} << true << QStringList{"0|t|--|G/t"}
            << "Category:1, TargetDir:1, MoveDir:1 " << single;
        QTest::newRow("nested targets list each folder once")
            << QStringList{"t/a/x/1.jpg", "t/b/2.jpg"} << QStringList{"t", "t/a"} << false
            << QStringList{"0|t||", "1|a||", "2|x|--|@/out/x", "1|b|--|@/out/b"} << "TargetDir:2, MoveDir:2 " << all;
        QTest::newRow("nested targets, rules")
            << QStringList{"t/a/x/1.jpg"} << QStringList{"t/a", "t"} << true
            << QStringList{"0|t||", "1|a||", "2|x|G|G/x"} << "Category:1, TargetDir:1, MoveDir:1 " << all;
    }
    void treeShapes()
    {
        QFETCH(QStringList, images);
        QFETCH(QStringList, targets);
        QFETCH(bool, rules);
        QFETCH(QStringList, items);
        QFETCH(QString, info);
        QFETCH(QStringList, ends);
        for (const QString& f : images)
            writeFile(root + "/" + f, "bytes");
        QDir().mkpath(root + "/out");
        if (rules) {
            writeFile(root + "/r.ctg", "out\n,G\n");
            setCtg(root + "/r.ctg");
        } else {
            IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        }
        Page page;
        page.dirAnswer = root + "/out";
        if (!rules)
            page.slotChangeToBase();
        page.slotInit();
        page.tree()->sortByColumn(0, Qt::AscendingOrder);
        QSignalSpy infos(&page, SIGNAL(sig_StatusDataInfo(QString)));
        QSignalSpy spyEnds(&page, SIGNAL(sig_StatusProgressEnd(QString)));
        QStringList abs;
        for (const QString& t : targets)
            abs << root + "/" + t;
        page.slotAddTarget(abs);
        QStringList got;
        for (QTreeWidgetItemIterator it(page.tree()); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            got << QString::number(depth) + "|" + (*it)->text(0) + "|" + (*it)->text(1) + "|" + (*it)->text(2);
        }
        items.replaceInStrings("@", root);
        QCOMPARE(got, items);
        QCOMPARE(infos.last().at(0).toString(), info);
        QStringList gotEnds;
        for (const auto& a : spyEnds)
            gotEnds << a.at(0).toString();
        QCOMPARE(gotEnds, ends);
        QVERIFY(page.infos.isEmpty());
        QCOMPARE(page.dirItem().size(), page.dirTo().size());
    }

    // Group folders that cannot be made are named by group, at most three and " ... and more".
    void failedSubDirListsGroupNames()
    {
        QDir().mkpath(root + "/out");
        QStringList groups;
        QByteArray ctg = "out\n";
        for (int i = 1; i <= 5; ++i) {
            // a name longer than a file system takes: the folder cannot be made
            groups << QString(300, QChar('a' + i));
            ctg += "p" + QByteArray::number(i) + "," + groups.last().toUtf8() + "\n";
        }
        writeFile(root + "/long.ctg", ctg);
        Page page;
        page.openAnswer = root + "/long.ctg";
        page.slotLoadCategoryFile();
        QCOMPARE(page.infos, QStringList{"Failed Make SubDir: Failed Make Dir,\n" + groups.at(0) + "\n" + groups.at(1) +
                                         "\n" + groups.at(2) + "\n ... and more"});
    }

    void statusTextAndSignals()
    {
        writeFile(root + "/t/a/1.jpg", "1");
        writeFile(root + "/t/b/2.jpg", "2");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, true);
        page.slotInit();
        page.dirAnswer = root + "/t";
        page.slotChangeToBase();
        QSignalSpy info(&page, SIGNAL(sig_StatusDataInfo(QString)));
        QSignalSpy ends(&page, SIGNAL(sig_StatusProgressEnd(QString)));
        page.slotAddTarget({root + "/t"});
        QCOMPARE(info.last().at(0).toString(), QStringLiteral("Category:0, TargetDir:2, MoveDir:0 "));
        QStringList texts;
        for (const auto& a : ends)
            texts << a.at(0).toString();
        QCOMPARE(texts, (QStringList{"1/3; Search Dir End", "2/3; Categorize End", "3/3; View End"}));
    }
};

QTEST_MAIN(TestFrmDirCategory)
#include "TestFrmDirCategory.moc"
