// The re-node pipelines of the three group modes over a searched tree of folders and zip
// archives (support/GroupTree.h) that was then changed on disk: folders and archives deleted
// and renamed, images replaced, added and removed, a text file added, a folder added. The
// vanished groups leave; repair recomputes the changed groups in place (a query group stays a
// query group, the hostile archive's refused entry stays refused, a text file changes
// nothing) and the edges end as a fresh search of the same tree gives them; a group stored
// under an unclean path ends filed under its clean one; a changed group's leaves follow its
// new features; a stop ends the run within a bound.
#include "core/AuxLog.h"
#include "data/GrpSim.h"

#include "support/GroupModeRuns.h"
#include "support/GroupTree.h"
#include "support/ReRuns.h"
#include "support/SearchOutcome.h"
#include "support/StopRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace GroupModeRuns;
using FileModeRuns::edgesOf;
using FileModeRuns::nodesOf;
using FileModeRuns::rel;
using FileModeRuns::runInPlace;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

struct ReNodeResult
{
    QStringList self, query, edges, deleted, hostileNames;
    QStringList searchEdges; // before the changes
    QStringList stale;       // the groups that do not hold what the disk holds
    bool operator==(const ReNodeResult& o) const
    {
        return self == o.self && query == o.query && edges == o.edges && searchEdges == o.searchEdges &&
               deleted == o.deleted && hostileNames == o.hostileNames && stale == o.stale;
    }
};

QByteArray walshPng(int k)
{
    return TestSupport::imageBytes(TestSupport::walshImage(k, 4), "PNG");
}

} // namespace

class TestThreadGroupReNode : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    void setType(int type)
    {
        ini()->setInt(IniKey::GRP_SIM_TYPE, type);
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, type);
    }
    QString queryGroup() const { return dir->path() + "/query/q"; }

    void makeTree()
    {
        QDir(root).removeRecursively();
        QDir(dir->path() + "/query").removeRecursively();
        QVERIFY(TestSupport::makeWalshGroupTree(root));
        QVERIFY(writeFile(queryGroup() + "/u1.png", walshPng(5)));
        QVERIFY(writeFile(queryGroup() + "/u2.png", walshPng(6)));
    }
    // Deletes, renames, changes and adds groups after the search.
    void changeTree()
    {
        QVERIFY(QDir(root + "/resized").removeRecursively());
        QVERIFY(QDir(root + "/broken2").removeRecursively());
        QVERIFY(QFile::remove(root + "/zips/album.zip"));
        QVERIFY(QDir().rename(root + "/copy/album", root + "/copy/album2"));
        QVERIFY(writeFile(root + "/half/x.png", walshPng(3)));         // an image replaced
        QVERIFY(writeFile(root + "/nested/inner/e.png", walshPng(6))); // an image added
        QVERIFY(QFile::remove(root + "/album/d.png"));                 // an image removed
        QVERIFY(writeFile(root + "/unrelated/notes.txt", "no picture"));
        QVERIFY(QFile::remove(root + "/zips/hostile.zip"));
        QVERIFY(TestSupport::makeZip(
            root + "/zips/hostile.zip",
            {{"../evil.png", walshPng(1), {}}, {"u.png", walshPng(5), {}}, {"v.png", walshPng(6), {}}}));
        QVERIFY(writeFile(root + "/added/a.png", walshPng(1)));
        QVERIFY(writeFile(queryGroup() + "/u1.png", walshPng(1)));
    }

    ReNodeResult runReNode(int kind, bool repair)
    {
        ReNodeResult r;
        makeTree();
        std::unique_ptr<Data> data = searched(kind, root);
        if (!data)
            return r;
        if (!groupNode(data.get(), queryGroup(), 2))
            return r;
        r.searchEdges = edgesOf(data.get(), 1, root);
        changeTree();
        std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), repair));
        if (!ReRuns::reNodeCollectingDeleted(t.get(), data.get(), root, r.deleted) || !t->bNormalEnd)
            return r;
        r.self = nodesOf(data.get(), 1, root);
        r.query = nodesOf(data.get(), 2, dir->path());
        r.edges = edgesOf(data.get(), 1, root);
        for (const IndexedList<Node>* side : {&data->sNs, &data->sNq}) {
            for (Node* n : *side) {
                if (!groupIsCurrent(data.get(), n))
                    r.stale << rel(root, n->path);
            }
        }
        r.stale.sort();
        if (Node* h = data->findNode(root + "/zips/hostile.zip", 1))
            r.hostileNames = h->fileNames();
        return r;
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        ini()->setInt(IniKey::NE_MAX, 0);
    }
    void cleanup()
    {
        TestSupport::endSearchSettings();
        dir.reset();
    }

    void reNodeAfterDiskChanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("repair");
        for (int kind : {int(MD5), int(AVGHASH), int(KEYPOINT)}) {
            QTest::newRow(qPrintable(QString(kindName(kind)) + ", repair")) << kind << true;
            QTest::newRow(qPrintable(QString(kindName(kind)) + ", stored features")) << kind << false;
        }
    }
    void reNodeAfterDiskChanges()
    {
        QFETCH(int, kind);
        QFETCH(bool, repair);
        setType(GrpSim::BOUND2);
        ReNodeResult first;
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            const ReNodeResult r = runReNode(kind, repair);
            // the vanished groups leave; the renamed and the added group are not taken in
            QCOMPARE(r.deleted, QStringList({"broken2", "copy/album", "resized", "zips/album.zip"}));
            QCOMPARE(r.self,
                     QStringList({"album", "broken1", "half", "nested/inner", "unrelated", "zips/hostile.zip"}));
            QCOMPARE(r.query, QStringList({"query/q"}));
            if (repair) {
                // a text file is no part of a group, a refused entry name stays refused
                QCOMPARE(r.stale, QStringList());
                QCOMPARE(r.hostileNames, QStringList({"u.png", "v.png"}));
                QVERIFY(QDir(root + "/added").removeRecursively());
                QVERIFY(QDir(root + "/copy").removeRecursively());
                std::unique_ptr<Data> fresh = searched(kind, root);
                QVERIFY(fresh);
                QCOMPARE(r.edges, edgesOf(fresh.get(), 1, root));
            } else {
                // at least the groups whose names changed hold what they held
                for (const char* g : {"album", "nested/inner", "zips/hostile.zip"})
                    QVERIFY2(r.stale.contains(g), qPrintable(r.stale.join(' ')));
                QCOMPARE(r.hostileNames, QStringList({"u.png"}));
                // only the edges of the groups that left are gone
                QStringList kept;
                for (const QString& e : r.searchEdges) {
                    const QStringList ab = e.split('|');
                    if (!r.deleted.contains(ab[0]) && !r.deleted.contains(ab[1]))
                        kept << e;
                }
                QCOMPARE(r.edges, kept);
            }
            if (workers == 1)
                first = r;
            QVERIFY(r == first);
        }
    }

    // A group filed under an unclean path (as an older data file may hold it) ends filed under
    // its clean path, and only there.
    void uncleanPathIsRekeyed_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(MD5), int(AVGHASH), int(KEYPOINT)})
            QTest::newRow(kindName(kind)) << kind;
    }
    void uncleanPathIsRekeyed()
    {
        QFETCH(int, kind);
        QVERIFY(TestSupport::makeWalshGroupTree(root));
        std::unique_ptr<Data> data(newData(kind));
        Node* n = groupNode(data.get(), root + "/album", 1);
        QVERIFY(n);
        const QString unclean = root + "/copy/../album/";
        {
            QMutexLocker lock(&data->mutex);
            data->rekeyPathNoLock(n, unclean);
        }
        QCOMPARE(data->findNode(unclean, 1), n);
        std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), true));
        QVERIFY(runInPlace(t.get()));
        QVERIFY(data->containsNodeLocked(n, 1));
        QCOMPARE(data->findNode(root + "/album", 1), n);
        QVERIFY(!data->findNode(unclean, 1));
        QCOMPARE(data->mPathNodes.size(), 1);
    }

    // With every image indexed, a repaired group that lost an image holds one leaf fewer, and
    // a replaced image's leaf leads to its new partner. (The keypoint extractor finds no
    // keypoint in these small patterns, so only the average hash has leaves to show here.)
    void changedGroupMovesItsLeaves()
    {
        const int kind = AVGHASH;
        setType(GrpSim::FULL);
        QVERIFY(TestSupport::makeWalshGroupTree(root));
        std::unique_ptr<Data> data(newData(kind));
        Node* album = groupNode(data.get(), root + "/album", 1);
        QVERIFY(album);
        auto leavesOf = [&](Node* n) {
            int k = 0;
            for (const QList<Node*>& bucket : data->nodeBuckets())
                k += bucket.count(n);
            return k;
        };
        QCOMPARE(leavesOf(album), 4);
        QVERIFY(QFile::remove(root + "/album/d.png"));
        QVERIFY(writeFile(root + "/album/c.png", walshPng(5)));
        std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), true));
        QVERIFY(runInPlace(t.get()));
        QCOMPARE(leavesOf(album), 3);
        QVERIFY(groupIsCurrent(data.get(), album));
        Node* u = groupNode(data.get(), root + "/unrelated", 1);
        QVERIFY(u);
        QVERIFY(data->candidateNodes(u, 1).contains(album));
    }

    void stopEndsReNode_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(MD5), int(AVGHASH), int(KEYPOINT)})
            QTest::newRow(kindName(kind)) << kind;
    }
    // Every group changes after its node was made, so each one is read and rated again; the
    // queue holds one group, so the producer waits on a full queue when the stop comes.
    void stopEndsReNode()
    {
        QFETCH(int, kind);
        setType(GrpSim::FULL);
        ini()->setInt(IniKey::THREAD_BUFSIZE_RENODE, 1);
        std::unique_ptr<Data> data(newData(kind));
        const int n = 300;
        for (int i = 0; i < n; ++i) {
            const QString g = root + QStringLiteral("/g%1").arg(i);
            QVERIFY(writeFile(g + "/a.png", walshPng(1 + i % 2)));
            QVERIFY(groupNode(data.get(), g, 1));
        }
        for (int i = 0; i < n; ++i)
            QVERIFY(writeFile(root + QStringLiteral("/g%1/a.png").arg(i), walshPng(3 + i % 2)));
        std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), true));
        const TestSupport::StopOutcome s = TestSupport::stopSoonAfterStart(*t);
        QVERIFY(s.ended);
        QVERIFY2(s.ms < 1000, qPrintable(QString::number(s.ms)));
        QVERIFY(t->bNormalEnd);
        if (s.wasRunning)
            QVERIFY(t->progVal() < t->progMax()); // it ended early
    }
};

QTEST_GUILESS_MAIN(TestThreadGroupReNode)
#include "TestThreadGroupReNode.moc"
