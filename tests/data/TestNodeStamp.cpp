// The stamp of a node's file or folder group sees a rewrite that kept the size and the
// modification time, and another file put in the path's place; a file that was only read keeps
// its stamp.

#include "data/NodeStamp.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A whole second, so that it is set back exactly on any file system.
const QDateTime kTime = QDateTime::fromSecsSinceEpoch(1600000000);

bool setTime(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(kTime, QFileDevice::FileModificationTime);
}

qint64 ctimeOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}

} // namespace

class TestNodeStamp : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Waits until a change made now gets a later change time than the file's: the kernel's
    // clock for file times moves in steps of a tick.
    static void waitForNextTick(const QString& dir, const QString& file)
    {
        const qint64 was = ctimeOf(file);
        const QString probe = dir + "/.probe";
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::writeFile(probe, "x") && ctimeOf(probe) > was, 10000);
        QVERIFY(QFile::remove(probe));
    }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    void stampSeesRewrites_data()
    {
        QTest::addColumn<bool>("group"); // the stamp of a folder group (else of a.png)
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("changes");
        QTest::newRow("file: only read") << false << "read" << false;
        QTest::newRow("file: rewritten, size and time kept") << false << "rewrite" << true;
        QTest::newRow("file: another file renamed over it") << false << "replace" << true;
        QTest::newRow("group: only read") << true << "read" << false;
        QTest::newRow("group: an image rewritten, size and time kept") << true << "rewrite" << true;
        QTest::newRow("group: another file renamed over an image") << true << "replace" << true;
    }
    void stampSeesRewrites()
    {
        QFETCH(bool, group);
        QFETCH(QString, edit);
        QFETCH(bool, changes);
        static int n = 0;
        const QString dir = tmp.filePath(QString::number(++n));
        QVERIFY(QDir().mkpath(dir));
        const QString a = dir + "/a.png", b = dir + "/b.png";
        QVERIFY(TestSupport::writeFile(a, "first picture"));
        QVERIFY(TestSupport::writeFile(b, "other picture"));
        QVERIFY(setTime(a) && setTime(b));
        const QStringList files{a, b};
        const auto stamp = [&] { return group ? NodeStamp::ofFiles(files) : NodeStamp::ofFile(a); };
        const NodeStamp before = stamp();
        QVERIFY(before.isKnown());
        waitForNextTick(dir, a);

        if (edit == "read") {
            QCOMPARE(TestSupport::readFile(a), QByteArray("first picture"));
        } else if (edit == "rewrite") {
            QVERIFY(TestSupport::writeFile(a, "other picture"));
            QVERIFY(setTime(a));
        } else {
            const QString c = dir + "/c.tmp";
            QVERIFY(TestSupport::writeFile(c, "other picture"));
            QVERIFY(setTime(c));
            QVERIFY(::rename(QFile::encodeName(c).constData(), QFile::encodeName(a).constData()) == 0);
        }
        const NodeStamp after = stamp();
        QCOMPARE(after.size, before.size);
        QCOMPARE(after.mtime, before.mtime);
        QCOMPARE(after != before, changes);
    }

    // A folder group's stamp follows its listing: an image that went, or came, changes it.
    void groupStampFollowsItsFiles()
    {
        const QString dir = tmp.filePath("listing");
        QVERIFY(QDir().mkpath(dir));
        for (const char* name : {"a.png", "b.png"}) {
            QVERIFY(TestSupport::writeFile(dir + "/" + name, "same"));
            QVERIFY(setTime(dir + "/" + name));
        }
        const NodeStamp both = NodeStamp::ofFiles({dir + "/a.png", dir + "/b.png"});
        QVERIFY(NodeStamp::ofFiles({dir + "/a.png"}) != both);
        // the same values under other names
        QVERIFY(QFile::rename(dir + "/b.png", dir + "/c.png"));
        QVERIFY(setTime(dir + "/c.png"));
        QVERIFY(NodeStamp::ofFiles({dir + "/a.png", dir + "/c.png"}) != both);
        QVERIFY(!NodeStamp::ofFile(dir + "/gone.png").isKnown());
    }
};

QTEST_GUILESS_MAIN(TestNodeStamp)
#include "TestNodeStamp.moc"
