#include "core/Platform.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    void memoryCountersAreConsistent()
    {
        Platform::MemoryCounters c;
        QVERIFY(Platform::memoryCounters(c));
        QVERIFY(c.WorkingSetSize > 0);
        QVERIFY(c.PeakWorkingSetSize >= c.WorkingSetSize);
        QVERIFY(c.PeakPagefileUsage >= c.PagefileUsage);
        QCOMPARE(c.QuotaPagedPoolUsage, quint64(0));
        QVERIFY(Platform::workingSetSize() > 0);
        QVERIFY(Platform::totalPhysicalMemory() > Platform::workingSetSize());
    }

    void workingSetGrowsWithTouchedMemory()
    {
        const quint64 before = Platform::workingSetSize();
        QByteArray block(64 * 1024 * 1024, 'x'); // touched, so resident
        const quint64 after = Platform::workingSetSize();
        QVERIFY2(after >= before + 32 * 1024 * 1024, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        QCOMPARE(block.at(block.size() - 1), 'x');
    }

    void mountRootOfMissingPathUsesAncestor()
    {
        QTemporaryDir dir;
        const QString root = Platform::mountRoot(dir.path());
        QCOMPARE(Platform::mountRoot(dir.path() + "/no/such/file.jpg"), root);
        QVERIFY(dir.path().startsWith(root));
        QVERIFY(root == "/" || !root.endsWith('/'));
        QCOMPARE(Platform::mountRoot("/"), QString("/"));
    }

    void sameFileSystem()
    {
        QTemporaryDir dir;
        QVERIFY(Platform::sameFileSystem(dir.path(), dir.path() + "/missing/x"));
        QVERIFY(Platform::sameFileSystem(dir.path() + "/a", dir.path() + "/b"));
        if (QFileInfo::exists("/proc/self"))
            QVERIFY(!Platform::sameFileSystem(dir.path(), "/proc/self"));
    }

    // Listed folders stand for volumes of their own: the mount point, the same-volume test and
    // the rename all see the boundary; an empty list takes it away again.
    void volumeBoundaries()
    {
        QTemporaryDir dir;
        const QString vol = dir.filePath("vol");
        QVERIFY(QDir().mkpath(vol + "/in"));
        QVERIFY(TestSupport::writeFile(dir.filePath("a.txt"), "a"));
        QVERIFY(TestSupport::writeFile(vol + "/in/b.txt", "b"));
        Platform::setVolumeBoundaries({vol + "/"});
        QCOMPARE(Platform::mountRoot(vol + "/in/b.txt"), vol);
        QCOMPARE(Platform::mountRoot(vol + "/in/missing/c.txt"), vol);
        QVERIFY(Platform::mountRoot(dir.filePath("a.txt")) != vol);
        QVERIFY(Platform::mountRoot(dir.filePath("volume")) != vol); // a name that only starts alike
        QVERIFY(!Platform::sameFileSystem(dir.filePath("a.txt"), vol + "/in"));
        QVERIFY(Platform::sameFileSystem(vol, vol + "/in/b.txt"));
        QCOMPARE(Platform::renamePath(dir.filePath("a.txt"), vol + "/a.txt"), Platform::RenameResult::CrossDevice);
        QVERIFY(QFileInfo::exists(dir.filePath("a.txt")));
        QCOMPARE(Platform::renamePath(vol + "/in/b.txt", vol + "/b.txt"), Platform::RenameResult::Done);
        Platform::setVolumeBoundaries({});
        QVERIFY(Platform::sameFileSystem(dir.filePath("a.txt"), vol));
        QCOMPARE(Platform::renamePath(dir.filePath("a.txt"), vol + "/a.txt"), Platform::RenameResult::Done);
    }

    void setFileTimes()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("a.txt");
        QVERIFY(TestSupport::writeFile(f, "abc"));
        const QDateTime t(QDate(2011, 5, 6), QTime(7, 8, 10));
        QVERIFY(Platform::setFileTimes(f, t, t));
        QCOMPARE(QFileInfo(f).lastModified(), t);
        QVERIFY(!Platform::setFileTimes(dir.filePath("missing/b.txt"), t, t));
    }

    void bitText() { QCOMPARE(Platform::bitText(), QString("64bit")); }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
