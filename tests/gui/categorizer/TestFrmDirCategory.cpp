// The folder categoriser on real folder trees in a temporary folder: category files, both
// modes, tree edits, moves and the clean-up, and the refusals that keep folders where they are.

#include "core/IniMng.h"
#include "gui/categorizer/FrmDirCategoryBase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The page without modal asks: answers come from the test, messages are recorded.
class Page : public FrmDirCategoryBase
{
public:
    QStringList infos;
    QString groupAnswer = QStringLiteral("--99--");
    QString textAnswer;
    bool textAccepted = false;

    using FrmDirCategoryBase::loadCategoryFile;
    QTreeWidget* tree() { return findChild<QTreeWidget*>(QStringLiteral("tree")); }
    QTreeWidgetItem* leaf(const QString& dpath) { return dirItem().value(dpath); }

protected:
    void showInformation(const QString& title, const QString& text) override { infos << title + ": " + text; }
    bool askConfirm(const QString&, const QString&) override { return true; }
    bool askText(const QString&, const QString&, QString& text) override
    {
        if (textAccepted)
            text = textAnswer;
        return textAccepted;
    }
    QString askGroup(const QStringList&, const QString&) override { return groupAnswer; }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString askDir(const QString&, const QString&) override { return QString(); }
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

    // Flatten mode: no rules, MoveTo empty, so the folders go straight below the common base.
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

        page.slotExeMove(false);
        QCOMPARE(page.failedMoveCount(), 0);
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

    // Renaming a folder rewrites only the paths that lie in it, not those that merely share
    // its text as a prefix.
    void renameRewritesWholeComponents()
    {
        writeFile(root + "/t/img/cats/x/1.jpg", "1");
        writeFile(root + "/t/img/cats_sorted/y/2.jpg", "2");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, false);
        page.slotInit();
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

    void statusTextAndSignals()
    {
        writeFile(root + "/t/a/1.jpg", "1");
        writeFile(root + "/t/b/2.jpg", "2");
        Page page;
        IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, true);
        page.slotInit();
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
