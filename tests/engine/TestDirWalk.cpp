// The work list of the search walks: breadth first, names in order, each real folder once,
// so that symbolic links can neither loop a walk nor deal a folder twice.
#include "engine/DirWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

class TestDirWalk : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;

    // Every path the walk takes, relative to the fixture, in order.
    QStringList walk(const QString& target, bool stopAtOnce = false)
    {
        DirWalk w(target);
        std::atomic<bool> stop{stopAtOnce};
        QStringList taken;
        while (!w.isEmpty()) {
            const QString p = w.takeFirst();
            taken.append(QDir(dir.path()).relativeFilePath(p));
            if (QFileInfo(p).isDir())
                w.appendSubDirs(p, stop);
        }
        return taken;
    }

private slots:
    // root/a/a1, root/a/loop -> root/a, root/b/up -> root, root/c -> root/a, root/d,
    // root/.hidden, root/broken -> nowhere
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString root = dir.filePath("root");
        for (const char* sub : {"a/a1", "b", "d", ".hidden"})
            QVERIFY(QDir().mkpath(root + "/" + sub));
        QVERIFY(QFile::link(root + "/a", root + "/a/loop"));
        QVERIFY(QFile::link(root, root + "/b/up"));
        QVERIFY(QFile::link(root + "/a", root + "/c"));
        QVERIFY(QFile::link(root + "/none", root + "/broken"));
    }

    void walksEachRealFolderOnce_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("a folder") << "root" << QStringList{"root", "root/a", "root/b", "root/d", "root/a/a1"};
        QTest::newRow("a trailing /") << "root/" << QStringList{"root", "root/a", "root/b", "root/d", "root/a/a1"};
        QTest::newRow("a link as the target") << "root/c" << QStringList{"root/c", "root/c/a1"};
    }
    void walksEachRealFolderOnce()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, taken);
        QCOMPARE(walk(dir.filePath(target)), taken);
    }

    void stopEndsTheListing() { QCOMPARE(walk(dir.filePath("root"), true), QStringList{"root"}); }
};

QTEST_GUILESS_MAIN(TestDirWalk)
#include "TestDirWalk.moc"
