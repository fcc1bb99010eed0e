// The MD5 file search over a generated tree of images: copies under other and equal names,
// a re-encoded copy, unrelated images, a sub-folder, a non-image file, a zip archive (never
// opened by the file layout) and a symbolic link back up the tree. Checked: the edge set and
// the sig_newEdge stream with 1 and 8 workers, repeated; the end reason; the base folder;
// the "nThread=" line; a search again with bUpdate after a file changed; files known only on
// the query side; unreadable files; a stop with full queues; the memory limit.
#include "core/AuxFile.h"
#include "core/IniMng.h"
#include "engine/ThreadBinFile.h"
#include "modes/DataBinFile.h"

#include "support/SearchOutcome.h"
#include "support/SlowMatchData.h"
#include "support/StderrCapture.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using TestSupport::edgeSet;
using TestSupport::makeImage;
using TestSupport::nodePaths;
using TestSupport::readFile;
using TestSupport::runSearch;
using TestSupport::writeFile;

// A data set whose files under a name starting with "unreadable" cannot be read, as a file
// without read permission (the tests may run as root, who reads every file).
class UnreadableData : public DataBinFile
{
public:
    void computeFeature(Node* node) override
    {
        if (QFileInfo(node->path).fileName().startsWith(QLatin1String("unreadable")))
            static_cast<NodeBinFile*>(node)->md5.clear();
        else
            DataBinFile::computeFeature(node);
    }
};

using SlowData = TestSupport::SlowMatchData<DataBinFile>;

using TestSupport::StderrCapture;

} // namespace

class TestThreadBinFile : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    // root/a: p1.jpg, p1copy.jpg (the same bytes), p2.png, p1.png (p1 encoded as PNG),
    //         notes.txt, pics.zip, sub/p1.jpg (the same bytes as a/p1.jpg)
    // root/b: no image of its own; c/q.jpg, c/loop -> c (a link loop), d/p2.bmp
    void makeTree()
    {
        const QString a = root + "/a";
        QVERIFY(makeImage(a + "/p1.jpg", 64, 48, 1));
        QVERIFY(writeFile(a + "/p1copy.jpg", readFile(a + "/p1.jpg")));
        QVERIFY(writeFile(a + "/sub/p1.jpg", readFile(a + "/p1.jpg")));
        QVERIFY(makeImage(a + "/p1.png", 64, 48, 1));
        QVERIFY(makeImage(a + "/p2.png", 64, 48, 2));
        QVERIFY(writeFile(a + "/notes.txt", "not an image"));
        QVERIFY(TestSupport::makeZip(a + "/pics.zip", {{"p1.jpg", readFile(a + "/p1.jpg"), {}}}));
        QVERIFY(makeImage(root + "/b/c/q.jpg", 40, 40, 3));
        QVERIFY(makeImage(root + "/b/d/p2.bmp", 64, 48, 2));
        QVERIFY(QFile::link(root + "/b/c", root + "/b/c/loop"));
    }
    static QStringList expectedEdges()
    {
        return {"a/p1.jpg|a/p1copy.jpg|1:0", "a/p1.jpg|a/sub/p1.jpg|1:1", "a/p1copy.jpg|a/sub/p1.jpg|1:0"};
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        makeTree();
    }
    void cleanup()
    {
        TestSupport::endSearchSettings();
        dir.reset();
    }

    void searchTree_data()
    {
        QTest::addColumn<int>("workers");
        QTest::newRow("one worker") << 1;
        QTest::newRow("eight workers") << 8;
    }
    void searchTree()
    {
        QFETCH(int, workers);
        ini()->setInt(IniKey::N_THREAD, workers);
        for (int round = 0; round < 3; ++round) {
            DataBinFile data;
            ThreadBinFile t(&data, {root + "/a", root + "/b"}, false);
            QSignalSpy newEdges(&t, &ThreadPipeline::sig_newEdge);
            QSignalSpy range(&t, &ThreadPipeline::sig_progRange);
            QVERIFY(runSearch(t));
            QVERIFY(t.bNormalEnd);
            QCOMPARE(int(t.iEndReason), int(END_REASON_NON));
            QCOMPARE(edgeSet(data, root, true), expectedEdges());
            QCOMPARE(nodePaths(data, root), QStringList({"a/p1.jpg", "a/p1.png", "a/p1copy.jpg", "a/p2.png",
                                                         "a/sub/p1.jpg", "b/c/q.jpg", "b/d/p2.bmp"}));
            // every edge was announced once, and only the edges in the data set
            QSet<Edge*> announced;
            for (const QList<QVariant>& args : newEdges)
                announced.insert(args.at(0).value<Edge*>());
            QCOMPARE(newEdges.size(), 3);
            QCOMPARE(announced, QSet<Edge*>(data.sEs.toList().begin(), data.sEs.toList().end()));
            QVERIFY(!range.isEmpty());
            QCOMPARE(range.last().at(1).toInt(), 7);
            // the targets' deepest common folder
            QCOMPARE(data.dirBase(), root);
        }
    }

    void nThreadLine_data()
    {
        QTest::addColumn<bool>("bun");
        QTest::addColumn<QString>("line");
        QTest::newRow("BUN with N_THREAD 4") << true << "nThread=4\n";
        QTest::newRow("without BUN") << false << "nThread=1\n";
    }
    void nThreadLine()
    {
        QFETCH(bool, bun);
        QFETCH(QString, line);
        ini()->setBool(IniKey::BUN, bun);
        ini()->setInt(IniKey::N_THREAD, 4);
        DataBinFile data;
        ThreadBinFile t(&data, {root + "/b"}, false);
        StderrCapture capture(dir->filePath("stderr.txt"));
        const bool ended = runSearch(t);
        QCOMPARE(capture.text(), line);
        QVERIFY(ended);
    }

    // A second search of a known folder makes nothing; with bUpdate a changed file keeps its
    // node, takes its new digest, loses the edges to its former copies and gains the new ones.
    void searchAgain_data()
    {
        QTest::addColumn<int>("workers");
        QTest::newRow("one worker") << 1;
        QTest::newRow("eight workers") << 8;
    }
    void searchAgain()
    {
        QFETCH(int, workers);
        ini()->setInt(IniKey::N_THREAD, workers);
        DataBinFile data;
        {
            ThreadBinFile t(&data, {root}, false);
            QVERIFY(runSearch(t));
        }
        {
            ThreadBinFile t(&data, {root}, false);
            QSignalSpy newEdges(&t, &ThreadPipeline::sig_newEdge);
            QVERIFY(runSearch(t));
            QCOMPARE(newEdges.size(), 0);
            QCOMPARE(t.progVal(), 7 + workers); // the files, and each worker's end item
        }
        Node* changed = data.findNode(root + "/a/p1copy.jpg", 1);
        QVERIFY(changed);
        const int nid = changed->nid;
        QVERIFY(writeFile(root + "/a/p1copy.jpg", readFile(root + "/a/p2.png")));

        ThreadBinFile t(&data, {data.dirBase()}, true);
        QSignalSpy views(&t, &ThreadPipeline::sig_updateEdgeView);
        QSignalSpy newEdges(&t, &ThreadPipeline::sig_newEdge);
        QVERIFY(runSearch(t));
        QVERIFY(t.bNormalEnd);
        QCOMPARE(data.findNode(root + "/a/p1copy.jpg", 1), changed);
        QCOMPARE(changed->nid, nid);
        QCOMPARE(static_cast<NodeBinFile*>(changed)->md5, AuxFile::md5(root + "/a/p2.png"));
        QCOMPARE(views.size(), 2);
        QCOMPARE(newEdges.size(), 1);
        QCOMPARE(edgeSet(data, root, true), QStringList({"a/p1.jpg|a/sub/p1.jpg|1:1", "a/p1copy.jpg|a/p2.png|1:0"}));
        QCOMPARE(data.nodesOfKey(AuxFile::md5(root + "/a/p2.png")).size(), 2);
    }

    // A file that the data set knows only as a query image has no self-side node to update:
    // under bUpdate it is only counted.
    void queryOnlyFileUnderUpdate()
    {
        DataBinFile data;
        auto* q = new NodeBinFile(data.newNID(), root + "/b/c/q.jpg", QByteArray(16, 'x'), 1);
        QVERIFY(data.addNode(q, 2));
        ThreadBinFile t(&data, {root + "/b"}, true);
        QVERIFY(runSearch(t));
        QVERIFY(t.bNormalEnd);
        QCOMPARE(nodePaths(data, root), QStringList({"b/d/p2.bmp"}));
        QCOMPARE(q->md5, QByteArray(16, 'x'));
    }

    // Files that cannot be read have no digest: no node, no edge, each counted once.
    void unreadableFiles()
    {
        const QString u = root + "/u";
        QVERIFY(makeImage(u + "/ok.jpg", 30, 30, 7));
        QVERIFY(writeFile(u + "/unreadable1.jpg", readFile(u + "/ok.jpg")));
        QVERIFY(writeFile(u + "/unreadable2.jpg", readFile(u + "/ok.jpg")));
        UnreadableData data;
        ThreadBinFile t(&data, {u}, false);
        QVERIFY(runSearch(t));
        QVERIFY(t.bNormalEnd);
        QCOMPARE(nodePaths(data, root), QStringList({"u/ok.jpg"}));
        QCOMPARE(data.edgeCount(1), 0);
        QCOMPARE(t.progVal(), 3);
        QCOMPARE(t.progMax(), 3);
    }

    void stopWithFullQueues()
    {
        // 8 folders of 25 copies: one-slot queues stay full behind a slow edge stage
        for (int f = 0; f < 8; ++f) {
            QVERIFY(makeImage(QStringLiteral("%1/many/f%2/0.png").arg(root).arg(f), 16, 16, f));
            const QByteArray bytes = readFile(QStringLiteral("%1/many/f%2/0.png").arg(root).arg(f));
            for (int i = 1; i < 25; ++i)
                QVERIFY(writeFile(QStringLiteral("%1/many/f%2/%3.png").arg(root).arg(f).arg(i), bytes));
        }
        ini()->setInt(IniKey::THREAD_BUFSIZE_NODE, 1);
        ini()->setInt(IniKey::THREAD_BUFSIZE_EDGE, 1);
        ini()->setInt(IniKey::N_THREAD, 8);
        SlowData data;
        ThreadBinFile t(&data, {root + "/many"}, false);
        const qint64 ms = TestSupport::stopWhenBusy(t, data);
        QVERIFY2(ms >= 0 && ms < 1500, qPrintable(QString::number(ms)));
        QVERIFY(t.bNormalEnd);
        QCOMPARE(int(t.iEndReason), int(END_REASON_NON));
        QVERIFY(data.edgeCount(1) < 8 * 300);
        QVERIFY(data.nodeCount(1) < 8 * 25);
    }

    void memoryLimit()
    {
        ini()->setInt64(IniKey::APP_MAX_SIZE, 1);
        ini()->setInt(IniKey::N_THREAD, 2);
        DataBinFile data;
        ThreadBinFile t(&data, {root}, false);
        QVERIFY(runSearch(t));
        QVERIFY(!t.bNormalEnd);
        QCOMPARE(int(t.iEndReason), int(END_REASON_APP_MEM));
        QVERIFY(data.nodeCount(1) <= 2); // each worker stops after its first file
        QVERIFY(QString::fromLocal8Bit(readFile(dir->filePath("log.txt"))).contains("Over App Mem, STOP"));
    }
};

QTEST_GUILESS_MAIN(TestThreadBinFile)
#include "TestThreadBinFile.moc"
