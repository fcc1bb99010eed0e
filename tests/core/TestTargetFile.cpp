// The file a save writes: what it refuses to replace, the scratch name it writes under, and
// what a save killed before its rename leaves (and the next save takes away).
#include "core/TargetFile.h"

#include "core/PlatformFile.h"

#include "support/HostileTree.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char* const kChildTarget = "RUVO_TEST_KILLED_SAVE_TARGET";

// The child's part: a large save written and on the disk, then held before its rename until
// the parent kills it.
int killedSaveChild(const QString& target)
{
    TargetFile t(target);
    if (!t.open(false))
        return 2;
    const QByteArray block(1 << 20, 'n');
    for (int i = 0; i < 8; ++i)
        t.file().write(block);
    if (!t.finish())
        return 3;
    std::fputs("written\n", stdout);
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// Every save step in order; true when the file was put in place.
bool saveBytes(const QString& target, const QByteArray& bytes)
{
    TargetFile t(target);
    if (!t.open(false))
        return false;
    t.file().write(bytes);
    return t.finish() && t.replace();
}

QStringList allNames(const QString& dpath)
{
    return QDir(dpath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestTargetFile : public QObject
{
    Q_OBJECT
private:
    // The names a save left in the folder that are scratch names of target.
    static QStringList scratchesOf(const QString& dpath, const QString& target)
    {
        QStringList out;
        for (const QString& n : allNames(dpath))
            if (TargetFile::isScratchOf(n, target))
                out << n;
        return out;
    }

    // A child process that holds a written save of target before its rename.
    bool startHeldSave(QProcess& child, const QString& target)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildTarget, target);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        if (!child.waitForStarted(10000))
            return false;
        QByteArray said;
        while (!said.contains("written\n") && child.state() == QProcess::Running && child.waitForReadyRead(20000))
            said += child.readAllStandardOutput();
        return said.contains("written\n");
    }

private slots:
    // Only a regular file (or nothing) at the target is replaced; anything else stays as it
    // was and the save says why, at once.
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to a fifo") << "link to a fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("device") << "device";
    }
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir d;
        const QString thing = d.filePath("x.bf.ruvo");
        QString target = thing;
        struct stat before;
        if (kind == "device") {
            // a private node with the numbers of the null device, never the system's own
            if (::mknod(QFile::encodeName(thing).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(thing));
        } else {
            QVERIFY(TestSupport::makeFifo(thing));
        }
        if (kind == "link to a fifo") {
            target = d.filePath("link.bf.ruvo");
            QCOMPARE(::symlink("x.bf.ruvo", QFile::encodeName(target).constData()), 0);
        }
        QCOMPARE(::stat(QFile::encodeName(thing).constData(), &before), 0);
        const QStringList names = allNames(d.path());

        bool opened = true;
        TargetFile t(target);
        QVERIFY(TestSupport::returnsWithin(5000, [&] { opened = t.open(false); }, {thing}));
        QVERIFY(!opened);
        QVERIFY2(t.failCause().contains("not a regular file"), qPrintable(t.failCause()));

        struct stat after;
        QCOMPARE(::lstat(QFile::encodeName(thing).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(allNames(d.path()), names);
    }

    // A fifo put at the target while the file was written is not replaced by the rename.
    void refusesAFifoPutInMeanwhile()
    {
        QTemporaryDir d;
        const QString target = d.filePath("r.ini");
        QVERIFY(TestSupport::writeFile(target, "old"));
        TargetFile t(target);
        QVERIFY(t.open(false));
        t.file().write("new");
        QVERIFY(t.finish());
        QVERIFY(QFile::remove(target));
        QVERIFY(TestSupport::makeFifo(target));
        QVERIFY(!t.replace());
        QCOMPARE(t.failCause(), QString("not a regular file"));
        t.discard();
        QCOMPARE(Platform::statEntry(target).kind, Platform::EntryKind::Special);
        QCOMPARE(allNames(d.path()), QStringList{"r.ini"});
    }

    // The first save of a file as much as every later one: nothing stands under the final name
    // until the file is complete, and the scratch name is one no file dialog lists.
    void writesUnderAHiddenScratchName_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("first save") << false;
        QTest::newRow("over an old file") << true;
    }
    void writesUnderAHiddenScratchName()
    {
        QFETCH(bool, oldFile);
        QTemporaryDir d;
        const QString target = d.filePath("photos.bf.ruvo");
        if (oldFile)
            QVERIFY(TestSupport::writeFile(target, "old"));
        TargetFile t(target);
        QVERIFY(t.open(false));
        t.file().write("new contents");
        QVERIFY(t.finish());
        const QFileInfo scratch(t.scratchPath());
        QCOMPARE(scratch.absolutePath(), QFileInfo(target).absolutePath());
        QVERIFY(scratch.fileName().startsWith(".photos.bf.ruvo."));
        QVERIFY(scratch.fileName().endsWith(".part"));
        QVERIFY(TargetFile::isScratchOf(scratch.fileName(), "photos.bf.ruvo"));
        // what the load dialog shows: its suffix filter and "All", hidden names left out
        const QStringList listed =
            QDir(d.path()).entryList(QStringList{"*.bf.ruvo"}, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
        QCOMPARE(listed, oldFile ? QStringList{"photos.bf.ruvo"} : QStringList());
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot), listed);
        QCOMPARE(TestSupport::readFile(target), oldFile ? QByteArray("old") : QByteArray());
        QVERIFY(t.replace());
        QCOMPARE(TestSupport::readFile(target), QByteArray("new contents"));
        QCOMPARE(allNames(d.path()), QStringList{"photos.bf.ruvo"});
    }

    void scratchNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("isScratch");
        QTest::newRow("own scratch") << ".r.ini.aB3dE6gH.part"
                                     << "r.ini" << true;
        QTest::newRow("another file's scratch") << ".s.ini.aB3dE6gH.part"
                                                << "r.ini" << false;
        QTest::newRow("scratch of a longer name") << ".r.ini.x.aB3dE6gH.part"
                                                  << "r.ini" << false;
        QTest::newRow("short tag") << ".r.ini.aB3dE6g.part"
                                   << "r.ini" << false;
        QTest::newRow("tag with a dot") << ".r.ini.aB3d.6gH.part"
                                        << "r.ini" << false;
        QTest::newRow("other ending") << ".r.ini.aB3dE6gH.tmp"
                                      << "r.ini" << false;
        QTest::newRow("numbered name") << "r(1).ini"
                                       << "r.ini" << false;
        QTest::newRow("the target itself") << "r.ini"
                                           << "r.ini" << false;
    }
    void scratchNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QFETCH(bool, isScratch);
        QCOMPARE(TargetFile::isScratchOf(name, target), isScratch);
    }

    // A name near the limit still gets a scratch name the file system takes.
    void longNameFits()
    {
        QTemporaryDir d;
        const QString name = QString(120, QChar(0x3042)) + ".bf.ruvo"; // 360 bytes in UTF-8: too long
        const QString fitting = QString(80, QChar(0x3042)) + ".bf.ruvo";
        const QString target = d.filePath(fitting);
        QVERIFY(saveBytes(target, "a"));
        TargetFile t(target);
        QVERIFY(t.open(false));
        QVERIFY(QFile::encodeName(QFileInfo(t.scratchPath()).fileName()).size() <= 255);
        QVERIFY(TargetFile::isScratchOf(QFileInfo(t.scratchPath()).fileName(), fitting));
        t.discard();
        QVERIFY(QFile::encodeName(TargetFile::scratchName(name, "aB3dE6gH")).size() <= 255);
    }

    // A save killed between its write and its rename leaves the old file and its scratch file;
    // while the save still runs, another save of the file leaves its scratch alone; once it is
    // dead, the next save removes it and nothing else.
    void killedSaveLeavesOnlyItsScratch()
    {
        QTemporaryDir d;
        const QString target = d.filePath("old.bf.ruvo");
        QVERIFY(TestSupport::writeFile(target, "old file"));
        const QStringList foreign{".old.bf.ruvo.short.part", ".other.bf.ruvo.aB3dE6gH.part", "old.bf(1).ruvo"};
        for (const QString& f : foreign)
            QVERIFY(TestSupport::writeFile(d.filePath(f), "not a leftover of old.bf.ruvo"));

        QProcess child;
        QVERIFY(startHeldSave(child, target));
        const QStringList held = scratchesOf(d.path(), "old.bf.ruvo");
        QCOMPARE(held.size(), 1);
        QCOMPARE(QFileInfo(d.filePath(held.first())).size(), qint64(8 << 20));
        // a save meanwhile is put in place, and the running save's file stays
        QVERIFY(saveBytes(target, "saved meanwhile"));
        QCOMPARE(scratchesOf(d.path(), "old.bf.ruvo"), held);

        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(TestSupport::readFile(target), QByteArray("saved meanwhile"));
        QCOMPARE(scratchesOf(d.path(), "old.bf.ruvo"), held);

        QVERIFY(saveBytes(target, "next save"));
        QCOMPARE(TestSupport::readFile(target), QByteArray("next save"));
        QStringList expected = foreign;
        expected << "old.bf.ruvo";
        expected.sort();
        QCOMPARE(allNames(d.path()), expected);
    }

    // A killed first save leaves nothing under the final name, only its scratch file.
    void killedFirstSaveLeavesNoFile()
    {
        QTemporaryDir d;
        const QString target = d.filePath("r.ini");
        QProcess child;
        QVERIFY(startHeldSave(child, target));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(scratchesOf(d.path(), "r.ini").size(), 1);
        QVERIFY(saveBytes(target, "[General]\n"));
        QCOMPARE(allNames(d.path()), QStringList{"r.ini"});
    }
};

int main(int argc, char* argv[])
{
    const QByteArray target = qgetenv(kChildTarget);
    if (!target.isEmpty()) {
        QCoreApplication app(argc, argv);
        return killedSaveChild(QFile::decodeName(target));
    }
    QCoreApplication app(argc, argv);
    TestTargetFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestTargetFile.moc"
