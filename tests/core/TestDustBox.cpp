// The dust box's marker and the run folders that keep one running copy's deletions apart from
// another's.
#include "core/DustBox.h"
#include "support/DustHolderRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestDustBox : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString path(const QString& name) const { return tmp.filePath(name); }

private slots:
    void cleanup() { DustBox::releaseRuns(); }

    // The run folder is made on the first deletion into a box, with its lock beside it; a box
    // that is new or empty then becomes a dust box, one that holds a user's files does not.
    void runFolderMadeOnFirstUse_data()
    {
        QTest::addColumn<QStringList>("before"); // entries of the box before; "-" no box at all
        QTest::addColumn<bool>("marked");
        QTest::newRow("new box") << QStringList{"-"} << true;
        QTest::newRow("empty box") << QStringList() << true;
        QTest::newRow("marked box with entries") << QStringList{".ruvo_dust", "old.jpg"} << true;
        QTest::newRow("a user's folder") << QStringList{"photo.jpg", "photo2.jpg"} << false;
    }
    void runFolderMadeOnFirstUse()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, marked);
        const QString box = path(QTest::currentDataTag()).replace(' ', '_');
        if (before != QStringList{"-"}) {
            QVERIFY(QDir().mkpath(box));
            for (const QString& n : before)
                QVERIFY(TestSupport::writeFile(box + "/" + n, "x"));
        }
        const QString run = DustBox::runFolder(box);
        QCOMPARE(run, box + "/" + DustBox::runName());
        QVERIFY(QFileInfo(run).isDir());
        QVERIFY(QFileInfo::exists(run + ".lock"));
        QCOMPARE(DustBox::isMarked(box), marked);
        QVERIFY(DustBox::isOwnRunEntry(run));
        QVERIFY(DustBox::isOwnRunEntry(run + ".lock"));
        QVERIFY(!DustBox::isHeldByOtherRun(run));
        for (const QString& n : before)
            if (n != "-")
                QVERIFY(QFileInfo::exists(box + "/" + n));
        // the same folder for every later deletion, made again when it went meanwhile
        QCOMPARE(DustBox::runFolder(box), run);
        QVERIFY(QDir(run).removeRecursively());
        QCOMPARE(DustBox::runFolder(box), run);
        QVERIFY(QFileInfo(run).isDir());
        QCOMPARE(DustBox::ownRunFolders(), QStringList{run});
    }

    // What this session deleted: files and empty folders, at any depth, and their bytes.
    void ownRunContent()
    {
        const QString a = DustBox::runFolder(path("boxA"));
        const QString b = DustBox::runFolder(path("boxB"));
        QCOMPARE(DustBox::ownRunContent().entries, qint64(0));
        QVERIFY(TestSupport::writeFile(a + "/one.jpg", QByteArray(1000, 'x')));
        QVERIFY(TestSupport::writeFile(a + "/group/two.jpg", QByteArray(24, 'y')));
        QVERIFY(QDir().mkpath(b + "/emptyGroup"));
        QVERIFY(QFile::link(a + "/one.jpg", b + "/link.jpg"));
        const DustBox::Content c = DustBox::ownRunContent();
        QCOMPARE(c.entries, qint64(4));
        QCOMPARE(c.bytes, qint64(1024));
    }

    // Another copy's run folder counts as held while that copy runs; once it has ended,
    // normally or killed, the folder counts as left behind.
    void otherCopyHoldsItsRunFolder_data()
    {
        QTest::addColumn<bool>("crash");
        QTest::newRow("ends normally") << false;
        QTest::newRow("is killed") << true;
    }
    void otherCopyHoldsItsRunFolder()
    {
        QFETCH(bool, crash);
        const QString box = path(crash ? "heldK" : "heldN");
        DustHolderRun other(RUVO_DUST_HOLDER, box);
        const QString run = other.runFolder();
        QVERIFY2(!run.isEmpty(), "the holder did not start");
        QVERIFY(run != box + "/" + DustBox::runName());
        QVERIFY(DustBox::isRunFolderName(QFileInfo(run).fileName()));
        QVERIFY(QFileInfo::exists(run + "/held.jpg"));
        QVERIFY(!DustBox::isOwnRunEntry(run));
        // held however long ago it was taken
        {
            QFile lock(run + ".lock");
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        QVERIFY(DustBox::isHeldByOtherRun(run));
        QVERIFY(DustBox::isHeldByOtherRun(run + ".lock"));
        QVERIFY(QFileInfo::exists(run + ".lock"));
        other.end(crash);
        QCOMPARE(QFileInfo::exists(run + ".lock"), crash);
        QVERIFY(!DustBox::isHeldByOtherRun(run));
        QVERIFY(!QFileInfo::exists(run + ".lock"));
        QVERIFY(QFileInfo::exists(run + "/held.jpg"));
    }

    // Emptying a box plans to remove only run folders that no running copy holds: this copy's
    // and one a killed copy left (its stale lock goes while planning, and so does a stale lock
    // whose folder went). Everything else stays and is listed, a hidden file and a link named
    // as a run folder too.
    void planRemovesOnlyFreeRunFolders()
    {
        const QString box = path("plan");
        const QString own = DustBox::runFolder(box);
        QVERIFY(TestSupport::writeFile(own + "/mine.jpg", "x"));
        DustHolderRun running(RUVO_DUST_HOLDER, box);
        DustHolderRun killed(RUVO_DUST_HOLDER, box);
        DustHolderRun killedNoFolder(RUVO_DUST_HOLDER, box);
        QVERIFY2(!running.runFolder().isEmpty() && !killed.runFolder().isEmpty() &&
                     !killedNoFolder.runFolder().isEmpty(),
                 "a holder did not start");
        killed.end(true);
        killedNoFolder.end(true);
        QVERIFY(QDir(killedNoFolder.runFolder()).removeRecursively());
        QVERIFY(QFileInfo::exists(killed.runFolder() + ".lock"));
        QVERIFY(QFileInfo::exists(killedNoFolder.runFolder() + ".lock"));
        QVERIFY(TestSupport::writeFile(box + "/photo.jpg", "x"));
        QVERIFY(TestSupport::writeFile(box + "/album/p.jpg", "x"));
        QVERIFY(TestSupport::writeFile(box + "/.hidden", "x"));
        QVERIFY(QDir().mkpath(path("elsewhere")));
        QVERIFY(QFile::link(path("elsewhere"), box + "/run-20261201-100000-2"));

        const DustBox::EmptyingPlan plan = DustBox::planEmptying(box);
        QStringList dirs = plan.dirs;
        QStringList expected{own, killed.runFolder()};
        expected.sort();
        QCOMPARE(dirs, expected);
        QCOMPARE(plan.held, QStringList{running.runFolder()});
        QCOMPARE(plan.kept,
                 (QStringList{box + "/.hidden", box + "/album", box + "/photo.jpg", box + "/run-20261201-100000-2"}));
        QVERIFY(!QFileInfo::exists(killed.runFolder() + ".lock"));
        QVERIFY(!QFileInfo::exists(killedNoFolder.runFolder() + ".lock"));
        QVERIFY(QFileInfo::exists(running.runFolder() + ".lock"));
        QVERIFY(QFileInfo::exists(own + ".lock"));
        QCOMPARE(DustBox::leftRunFolders(box), QStringList{killed.runFolder()});
        // planning removes no folder and no file of the user's
        QVERIFY(QFileInfo::exists(killed.runFolder() + "/held.jpg"));
        QVERIFY(QFileInfo::exists(box + "/album/p.jpg"));
    }

    // Giving up the locks leaves the folders for a later emptying.
    void releaseKeepsTheFolders()
    {
        const QString run = DustBox::runFolder(path("released"));
        QVERIFY(TestSupport::writeFile(run + "/a.jpg", "x"));
        DustBox::releaseRuns();
        QVERIFY(!QFileInfo::exists(run + ".lock"));
        QVERIFY(QFileInfo::exists(run + "/a.jpg"));
        QVERIFY(DustBox::ownRunFolders().isEmpty());
        QVERIFY(!DustBox::isHeldByOtherRun(run));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("lock");
        QTest::newRow("run folder") << "run-20261217-101010-42" << true << false;
        QTest::newRow("its lock") << "run-20261217-101010-42.lock" << false << true;
        QTest::newRow("a deleted file") << "running.jpg" << false << false;
        QTest::newRow("a deleted folder named like one") << "run-photos" << false << false;
        QTest::newRow("a deleted lock file") << "run-photos.lock" << false << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, lock);
        QCOMPARE(DustBox::isRunFolderName(name), folder);
        QCOMPARE(DustBox::isRunLockName(name), lock);
    }
};

QTEST_GUILESS_MAIN(TestDustBox)
#include "TestDustBox.moc"
