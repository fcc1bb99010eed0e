/*
 * Runs the edge export of a DataBinFile as a real thread job and checks both the message it ends
 * with and the bytes it leaves on disk. Each test builds a small graph in memory with addNode and
 * addEdge, passes it with a target path to ThreadDataSaveCSV, and compares the reported strings
 * and the file content with literals. The failure tests also look at the target folder, since a
 * failed or stopped export must leave an earlier file unchanged. The tests share no graph, so they
 * do not depend on the order they run in.
 */
#include "core/IniMng.h"
#include "core/PlatformFile.h"
#include "data/ThreadDataSaveCSV.h"
#include "modes/DataBinFile.h"
#include "support/FileSizeLimit.h"
#include "support/HostileTree.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the messages the run reported. Callers compare the whole list with a single expected
// string, so an extra message fails a test just as a missing one does.
QStringList runExport(Data& data, const QString& fpath)
{
    ThreadDataSaveCSV t(&data, fpath, true);
    return TestSupport::runDataFileThread(t);
}

// Yields nullptr when the data refuses the node, so callers that go on to use the pointer can
// check it first. All nodes get the same 16 key bytes; tests tell them apart by path.
Node* addNode(DataBinFile& data, const QString& path)
{
    auto* n = new NodeBinFile(data.newNID(), path, QByteArray(16, 'k'), 1);
    return data.addNode(n, 1) ? n : nullptr;
}

} // namespace

class TestDataSaveCSV : public QObject
{
    Q_OBJECT
private:
    // Shared by lines() and noEdges(), which therefore use different file names. Tests that list
    // the folder's content make a directory of their own, or files of other tests would show up in
    // the listing.
    QTemporaryDir tmp;

private slots:
    // Qt Test calls this once, after the last test function has run.
    void cleanupTestCase() { IniMng::release(); }

    void lines()
    {
        DataBinFile data;
        Node* b = addNode(data, "/p/b.jpg");
        Node* a = addNode(data, "/p/a.jpg");
        Node* c = addNode(data, "/p/c,1.jpg");
        // the second node has the smaller path; a path holding a comma is quoted
        data.addEdge(b, a, new Edge(data.newEID(), "1:0", 3), 1);
        data.addEdge(a, c, new Edge(data.newEID(), "0.85", 0), 1);
        data.addEdge(c, b, new Edge(data.newEID(), "1:1", 255), 1);
        // a query-side edge is not exported
        auto* q = new NodeBinFile(data.newNID(), "/q/a.jpg", QByteArray(16, 'k'), 1);
        QVERIFY(data.addNode(q, 2));
        // Were this edge exported too, the file would have a fourth line joining /p/a.jpg and
        // /q/a.jpg, and the exact comparison below would fail.
        data.addEdge(q, a, new Edge(data.newEID(), "1:1", 1), 2);

        const QString f = tmp.path() + "/edges.csv";
        QCOMPARE(runExport(data, f), QStringList{"edges.csv save end"});
        // Paths are ordered within each line whichever way the edge was added: b,a comes out as
        // a,b and c,b as b,c, while a,c was already in order. The last two fields are the edge's
        // string and number, unchanged.
        QCOMPARE(TestSupport::readFile(f), QByteArray("/p/a.jpg,/p/b.jpg,1:0,3\n"
                                                      "/p/a.jpg,\"/p/c,1.jpg\",0.85,0\n"
                                                      "/p/b.jpg,\"/p/c,1.jpg\",1:1,255\n"));
        QVERIFY(data.isModified()); // the export is no save: unsaved changes stay unsaved
    }

    // Every edge stays one record of four fields whatever its paths hold: a field with a
    // comma, a quote or a line break is quoted, its quotes doubled; others are as they were.
    void quotedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << "/p/x y.jpg" << QByteArray("/p/a.jpg,/p/x y.jpg,1:1,1\n");
        QTest::newRow("comma") << "/p/x,y.jpg" << QByteArray("/p/a.jpg,\"/p/x,y.jpg\",1:1,1\n");
        QTest::newRow("quote") << "/p/x\"y\".jpg" << QByteArray("/p/a.jpg,\"/p/x\"\"y\"\".jpg\",1:1,1\n");
        // The break stays inside the quotes as it is, so this one record spans two lines of text
        // and a reader must not split the file at line feeds alone.
        QTest::newRow("line feed") << "/p/x\ny.jpg" << QByteArray("/p/a.jpg,\"/p/x\ny.jpg\",1:1,1\n");
        QTest::newRow("carriage return") << "/p/x\ry.jpg" << QByteArray("/p/a.jpg,\"/p/x\ry.jpg\",1:1,1\n");
        QTest::newRow("semicolon") << "/p/x;y.jpg" << QByteArray("/p/a.jpg,/p/x;y.jpg,1:1,1\n");
    }
    void quotedFields()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        DataBinFile data;
        Node* a = addNode(data, "/p/a.jpg");
        // Each name in the table starts with /p/x and so sorts after /p/a.jpg, which keeps the
        // tested path in the second field of the expected line.
        Node* b = addNode(data, name);
        QVERIFY(a && b);
        data.addEdge(a, b, new Edge(data.newEID(), "1:1", 1), 1);
        QTemporaryDir d;
        const QString f = d.path() + "/q.csv";
        QCOMPARE(runExport(data, f), QStringList{"q.csv save end"});
        QCOMPARE(TestSupport::readFile(f), line);
    }

    void noEdges()
    {
        DataBinFile data;
        addNode(data, "/p/a.jpg");
        const QString f = tmp.path() + "/none.csv";
        QCOMPARE(runExport(data, f), QStringList{"none.csv save end"});
        // Tells an empty export from one that was never written: without edges the file is still
        // created, with no header line and no bytes.
        QVERIFY(QFile::exists(f));
        QCOMPARE(TestSupport::readFile(f), QByteArray());
    }

    void replacesExistingFile()
    {
        QTemporaryDir d;
        const QString f = d.path() + "/x.csv";
        QVERIFY(TestSupport::writeFile(f, "old export\n"));
        DataBinFile data;
        Node* a = addNode(data, "/p/a.jpg");
        Node* b = addNode(data, "/p/b.jpg");
        data.addEdge(a, b, new Edge(data.newEID(), "1:1", 1), 1);
        QCOMPARE(runExport(data, f), QStringList{"x.csv save end"});
        QCOMPARE(TestSupport::readFile(f), QByteArray("/p/a.jpg,/p/b.jpg,1:1,1\n"));
        // The new content must take over the old name with no second file, such as a temporary
        // one, left next to it.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"x.csv"});
    }

    // A fifo named as the export is refused at once and stays a fifo.
    void exportOntoAFifoIsRefused()
    {
        QTemporaryDir d;
        const QString f = d.path() + "/x.csv";
        QVERIFY(TestSupport::makeFifo(f));
        DataBinFile data;
        Node* a = addNode(data, "/p/a.jpg");
        Node* b = addNode(data, "/p/b.jpg");
        data.addEdge(a, b, new Edge(data.newEID(), "1:1", 1), 1);
        QStringList end;
        // Opening a fifo for writing normally blocks until a reader appears, and there is none
        // here. The time limit turns such a hang into a test failure.
        QVERIFY(TestSupport::returnsWithin(10000, [&] { end = runExport(data, f); }, {f}));
        QCOMPARE(end, QStringList{"ERR Failed Write File x.csv"});
        QCOMPARE(Platform::statEntry(f).kind, Platform::EntryKind::Special);
        // QDir::System is needed to see the fifo, which QDir::Files alone would not list. Hidden
        // entries are included so that a leftover dot file would be noticed as well.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"x.csv"});
    }

    void failures_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("end");
        QTest::newRow("stopped") << true << "x.csv save abort";
        QTest::newRow("folder missing") << false << "ERR Failed Write File x.csv";
    }
    void failures()
    {
        QFETCH(bool, stop);
        QFETCH(QString, end);
        QTemporaryDir d;
        // The folder "gone" is never created, so in that row the file cannot be opened. The
        // stopped row uses a valid path, leaving the stop as the only reason for not writing.
        const QString f = stop ? d.path() + "/x.csv" : d.path() + "/gone/x.csv";
        if (stop)
            QVERIFY(TestSupport::writeFile(f, "old export\n"));
        DataBinFile data;
        Node* a = addNode(data, "/p/a.jpg");
        Node* b = addNode(data, "/p/b.jpg");
        data.addEdge(a, b, new Edge(data.newEID(), "1:1", 1), 1);
        // Built here and not through runExport because slotStop() has to be called before the
        // thread runs. That makes the abort certain instead of a race with a very short export.
        ThreadDataSaveCSV t(&data, f, false);
        if (stop)
            t.slotStop();
        QCOMPARE(TestSupport::runDataFileThread(t), QStringList{end});
        if (stop)
            QCOMPARE(TestSupport::readFile(f), QByteArray("old export\n"));
        // One file is the untouched old export of the stopped row; in the other row nothing may
        // have been created.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), stop ? 1 : 0);
    }
    void fullDiskKeepsPreviousExport()
    {
        QTemporaryDir d;
        const QString f = d.path() + "/x.csv";
        QVERIFY(TestSupport::writeFile(f, "old export\n"));
        DataBinFile data;
        // Each edge gives a line of 66 to 70 bytes, so 200 of them make about 13 KiB, well beyond
        // the 4096 byte limit set below. A much smaller graph would fit and the export would
        // succeed.
        for (int i = 0; i < 200; ++i) {
            Node* a = addNode(data, QStringLiteral("/some/long/folder/name/a%1.jpg").arg(i));
            Node* b = addNode(data, QStringLiteral("/some/long/folder/name/b%1.jpg").arg(i));
            QVERIFY(a && b);
            data.addEdge(a, b, new Edge(data.newEID(), "1:0", 1), 1);
        }
        // Declared outside the block so that the result outlives the limit object, which is
        // destroyed before the checks below.
        QStringList end;
        {
            // files of this process cannot grow beyond 4 KiB: writes fail as on a full disk
            TestSupport::FileSizeLimit limit(4096);
            // If the limit could not be set, the test stops here instead of blaming the export for
            // succeeding.
            QVERIFY(limit.isActive());
            end = runExport(data, f);
        }
        QCOMPARE(end, QStringList{"ERR Failed Write File x.csv"});
        QCOMPARE(TestSupport::readFile(f), QByteArray("old export\n"));
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"x.csv"});
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDataSaveCSV)
#include "TestDataSaveCSV.moc"
