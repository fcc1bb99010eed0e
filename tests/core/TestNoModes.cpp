// Moves and saves on a disk that holds no Unix modes, as vfat through FUSE: every chmod and
// chown there fails (EPERM, ENOSYS or EOPNOTSUPP, as such file systems say), and maybe every
// change of times. ctest runs this program with the library NoModesShim.cpp preloaded, which
// refuses those calls below the folder named by RUVO_NOMODES_UNDER; each test sets it.
#include "core/AuxFile.h"
#include "core/TargetFile.h"

#include "support/LogFile.h"
#include "support/RawFs.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <cerrno>

#include <sys/stat.h>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The disk below dpath refuses modes and owners with err (and times with bTimes) while the
// guard lives.
class NoModesDisk
{
public:
    NoModesDisk(const QString& dpath, int err, bool bTimes)
    {
        qputenv("RUVO_NOMODES_UNDER", QFile::encodeName(dpath));
        qputenv("RUVO_NOMODES_ERRNO", QByteArray::number(err));
        qputenv("RUVO_NOMODES_TIMES", bTimes ? "1" : "0");
    }
    ~NoModesDisk()
    {
        qunsetenv("RUVO_NOMODES_UNDER");
        qunsetenv("RUVO_NOMODES_ERRNO");
        qunsetenv("RUVO_NOMODES_TIMES");
    }
    NoModesDisk(const NoModesDisk&) = delete;
    NoModesDisk& operator=(const NoModesDisk&) = delete;
};

// The tree at root as names, kinds, sizes and contents: what a disk without modes keeps.
QStringList namesAndContents(const QString& root)
{
    QStringList out;
    for (const QString& line : TestSupport::rawTree(root, false)) {
        QStringList fields = line.split(QLatin1Char(' '));
        fields.removeAt(2); // the mode
        out << fields.join(QLatin1Char(' '));
    }
    return out;
}

bool saveBytes(const QString& target, const QByteArray& bytes, QString* cause = nullptr)
{
    TargetFile t(target);
    const bool ok = t.open(false) && t.file().write(bytes) == bytes.size() && t.finish() && t.replace();
    if (!ok && cause)
        *cause = t.failStep() + QStringLiteral(": ") + t.failCause();
    return ok;
}

} // namespace

class TestNoModes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // the disk is what the tests say it is only with the shim loaded
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString f = tmp.filePath("probe");
        QVERIFY(writeFile(f, "x"));
        {
            NoModesDisk disk(tmp.path(), ENOSYS, false);
            QVERIFY2(::chmod(QFile::encodeName(f).constData(), 0600) != 0 && errno == ENOSYS,
                     "run with LD_PRELOAD naming the no-modes shim (ctest does)");
        }
        QCOMPARE(::chmod(QFile::encodeName(f).constData(), 0600), 0);
        ::umask(022); // the mode a new file gets where no mode can be given
    }

    // The undo of a delete from such a disk into a dust box on another file system: the files
    // come back onto the disk that cannot take their modes (or times). That is logged, and the
    // move goes on: the tree is back whole, and nothing is left in the dust box.
    void moveBackOntoADiskWithoutModes_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("times"); // the disk refuses times too
        QTest::newRow("file, EPERM") << false << int(EPERM) << false;
        QTest::newRow("file, EOPNOTSUPP, times refused too") << false << int(EOPNOTSUPP) << true;
        QTest::newRow("folder, ENOSYS") << true << int(ENOSYS) << false;
        QTest::newRow("folder, EPERM, times refused too") << true << int(EPERM) << true;
    }
    void moveBackOntoADiskWithoutModes()
    {
        QFETCH(bool, folder);
        QFETCH(int, err);
        QFETCH(bool, times);
        TestSupport::RawTempDir tmp;
        TestSupport::TmpfsMount dust(tmp.filePath("dust"), 1024 * 1024);
        if (!dust.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        TestSupport::LogFile log(tmp.filePath("log.txt"));
        const QString disk = tmp.filePath("disk");
        const QString src = disk + (folder ? "/album" : "/album/p.jpg");
        QVERIFY(QDir().mkpath(disk + "/album/sub"));
        QVERIFY(writeFile(disk + "/album/p.jpg", "picture"));
        QVERIFY(writeFile(disk + "/album/sub/q.jpg", "another"));
        QVERIFY(QFile::setPermissions(disk + "/album/p.jpg", QFile::ReadOwner | QFile::ReadGroup));
        const QStringList before = namesAndContents(src);
        NoModesDisk noModes(disk, err, times);

        QString inDust = tmp.filePath("dust/") + AuxFile::fileName(src);
        QVERIFY(AuxFile::moveUnique(src, inDust));
        QVERIFY(!AuxFile::isTaken(src));
        QString back = src;
        QVERIFY2(AuxFile::moveUnique(inDust, back), qPrintable(log.text()));
        QCOMPARE(back, src);
        QCOMPARE(namesAndContents(src), before);
        QVERIFY(!AuxFile::isTaken(inDust));
        const QString text = log.text();
        QVERIFY2(text.contains("could not be kept") && text.contains(qt_error_string(err)), qPrintable(text));
    }

    // A data file saved a second time on such a disk: the new file cannot be given the old
    // one's mode. That is logged and the save goes on while the new file is open to no one the
    // old one was not open to; where it would be (the old file was made private before), the
    // save is refused and the old file stays.
    void saveAgainOnADiskWithoutModes_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("bPrivate"); // the old file was readable by its owner alone
        QTest::addColumn<bool>("saved");
        QTest::newRow("EPERM") << int(EPERM) << false << true;
        QTest::newRow("ENOSYS") << int(ENOSYS) << false << true;
        QTest::newRow("EOPNOTSUPP") << int(EOPNOTSUPP) << false << true;
        QTest::newRow("a private old file") << int(EPERM) << true << false;
    }
    void saveAgainOnADiskWithoutModes()
    {
        QFETCH(int, err);
        QFETCH(bool, bPrivate);
        QFETCH(bool, saved);
        TestSupport::RawTempDir tmp;
        TestSupport::LogFile log(tmp.filePath("log.txt"));
        const QString disk = tmp.filePath("disk");
        QVERIFY(QDir().mkpath(disk));
        const QString target = disk + "/set.bf.ruvo";
        QVERIFY(saveBytes(target, "first"));
        if (bPrivate)
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        NoModesDisk noModes(disk, err, true);

        QString cause;
        QCOMPARE(saveBytes(target, "second", &cause), saved);
        QCOMPARE(readFile(target), QByteArray(saved ? "second" : "first"));
        const QString text = log.text();
        if (saved) {
            QVERIFY2(text.contains("could not all be kept") && text.contains(qt_error_string(err)), qPrintable(text));
        } else {
            QVERIFY2(cause.contains("wider mode 644"), qPrintable(cause));
        }
        // no scratch file stays behind
        QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"set.bf.ruvo"});
    }
};

QTEST_GUILESS_MAIN(TestNoModes)
#include "TestNoModes.moc"
