// The re-edge pipelines over the data sets of the three group modes, on a small tree of photo
// groups (a folder, its copy, a resized copy, a zip of it, a folder sharing half its photos, an
// unrelated folder): with one group picture indexed the tree has one bucket, so every pair is
// proposed; edges removed by hand come back exactly for the pairs whose second ratio m1
// reaches the edge limit (the MD5 groups: exactly the pairs a fresh search joins), a raised
// limit keeps every edge whose groups still match (the test answers sig_updateEdgeView as the
// result frame does), and a stop ends the run within a bound. (TestThreadReEdge shows that a
// group leaving while its pair waits in the queue gets no edge.)
#include "core/AuxLog.h"
#include "data/GrpSim.h"
#include "modes/DataFeatureGroup.h"
#include "modes/ModeTable.h"

#include "support/GroupModeRuns.h"
#include "support/PhotoFixture.h"
#include "support/ReRuns.h"
#include "support/SearchOutcome.h"
#include "support/StopRun.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace GroupModeRuns;
using FileModeRuns::edgesOf;
using FileModeRuns::runInPlace;

namespace {

bool reEdge(int kind, Data* data)
{
    std::unique_ptr<ThreadPipeline> t(newReEdge(kind, data));
    return ReRuns::reEdgeAsFrame(t.get(), data);
}

QByteArray photoPng(int seed, int width = 160)
{
    return TestSupport::imageBytes(PhotoFixture::photo(width, width * 3 / 4, quint32(seed)), "PNG");
}

bool makePhotoGroups(const QString& root)
{
    bool ok = true;
    QList<TestSupport::ZipEntry> zip;
    for (int k = 1; k <= 3; ++k) {
        const QString name = QStringLiteral("p%1.png").arg(k);
        ok = ok && TestSupport::writeFile(root + "/album/" + name, photoPng(k));
        ok = ok && TestSupport::writeFile(root + "/copy/album/" + name, photoPng(k));
        ok = ok && TestSupport::writeFile(root + "/resized/" + name, photoPng(k, 240));
        zip.append({name, photoPng(k), {}});
    }
    for (int k : {1, 2, 7, 8})
        ok = ok && TestSupport::writeFile(root + QStringLiteral("/half/p%1.png").arg(k), photoPng(k));
    for (int k : {9, 10})
        ok = ok && TestSupport::writeFile(root + QStringLiteral("/other/p%1.png").arg(k), photoPng(k));
    return ok && TestSupport::makeZip(root + "/zips/album.zip", zip);
}

} // namespace

class TestThreadGroupReEdge : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        TestSupport::initSearchSettings(dir->filePath("log.txt"));
        ini()->setInt(IniKey::NE_MAX, 0);
        ini()->setInt(IniKey::GRP_SIM_TYPE, GrpSim::FIRST);
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, GrpSim::FIRST);
        QVERIFY(makePhotoGroups(root));
    }
    void cleanup()
    {
        TestSupport::endSearchSettings();
        dir.reset();
    }

    void limitChange_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(MD5), int(AVGHASH), int(KEYPOINT)})
            QTest::newRow(kindName(kind)) << kind;
    }
    void limitChange()
    {
        QFETCH(int, kind);
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
            std::unique_ptr<Data> data = searched(kind, root);
            QVERIFY(data);
            const QStringList searchEdges = edgesOf(data.get(), 1, root);
            QVERIFY(searchEdges.size() > 3);
            // a raised limit: the pairs below it are handed to the view, which keeps the ones
            // that still match
            ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 1.0);
            QVERIFY(reEdge(kind, data.get()));
            QCOMPARE(edgesOf(data.get(), 1, root), searchEdges);
            for (double limit : {0.5, 0.8, 1.0}) {
                ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, limit);
                ReRuns::dropAllEdges(data.get());
                QVERIFY(reEdge(kind, data.get()));
                const QStringList edges = edgesOf(data.get(), 1, root);
                if (kind == MD5) {
                    // a digest match makes an edge at any limit
                    QCOMPARE(edges, searchEdges);
                    continue;
                }
                QCOMPARE(edges, ReRuns::pairsAtLimit(data.get(), limit, root));
            }
        }
    }

    // After the user changes the edge limit, the re-edge joins the pairs whose second ratio m1
    // reaches the new limit: the album, its copy and its zip are the same pictures (m1 1); the
    // resized copy and the folder sharing two of its four photos come next; the unrelated
    // folder joins the coarse average hashes only at a low limit.
    void reEdgeAtLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QStringList>("edges");
        const QStringList same{"album|copy/album", "album|zips/album.zip", "copy/album|zips/album.zip"};
        const QStringList near = same + QStringList{"album|half",        "album|resized",
                                                    "copy/album|half",   "copy/album|resized",
                                                    "half|resized",      "half|zips/album.zip",
                                                    "resized|zips/album.zip"};
        const QStringList low = near + QStringList{"album|other", "copy/album|other", "half|other", "other|resized",
                                                   "other|zips/album.zip"};
        QTest::newRow("average hash 0.5") << int(AVGHASH) << 0.5 << low;
        QTest::newRow("average hash 0.8") << int(AVGHASH) << 0.8 << near;
        QTest::newRow("average hash 1.0") << int(AVGHASH) << 1.0 << same;
        const QStringList halfKp = same + QStringList{"album|half", "copy/album|half", "half|zips/album.zip"};
        QTest::newRow("keypoints 0.5") << int(KEYPOINT) << 0.5 << halfKp;
        QTest::newRow("keypoints 0.8") << int(KEYPOINT) << 0.8 << same;
        QTest::newRow("keypoints 1.0") << int(KEYPOINT) << 1.0 << same;
    }
    void reEdgeAtLimit()
    {
        QFETCH(int, kind);
        QFETCH(double, limit);
        QFETCH(QStringList, edges);
        std::sort(edges.begin(), edges.end());
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
        std::unique_ptr<Data> data = searched(kind, root);
        QVERIFY(data);
        ReRuns::dropAllEdges(data.get());
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, limit);
        // the same edges at every run
        for (int run = 0; run < 2; ++run) {
            QVERIFY(reEdge(kind, data.get()));
            QStringList got = edgesOf(data.get(), 1, root);
            std::sort(got.begin(), got.end());
            QCOMPARE(got, edges);
        }
    }

    // The edges a search made stay through a re-edge at a higher limit and a re-node that
    // rates every group again, as long as the groups still match (r not 0): the folder sharing
    // two of its four photos with the album keeps its edge although its second ratio is below
    // the limit. Once the edges are gone, the re-node joins only the pairs that reach it.
    void searchEdgesStay_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(MD5), int(AVGHASH), int(KEYPOINT)})
            QTest::newRow(kindName(kind)) << kind;
    }
    void searchEdgesStay()
    {
        QFETCH(int, kind);
        const float limit = 0.95f;
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, double(limit));
        std::unique_ptr<Data> data = searched(kind, root);
        QVERIFY(data);
        const QStringList searchEdges = edgesOf(data.get(), 1, root);
        QVERIFY(searchEdges.contains("album|half"));
        auto* features = dynamic_cast<DataFeatureGroup*>(data.get());
        if (features) {
            float r = 0.0f, m1 = 0.0f;
            features->simText3Locked(data->findNode(root + "/album", 1), data->findNode(root + "/half", 1), &r, &m1,
                                     nullptr);
            QVERIFY2(r > 0.0f && m1 < limit, qPrintable(QString("r %1 m1 %2").arg(r).arg(m1)));
        }

        QVERIFY(reEdge(kind, data.get()));
        QCOMPARE(edgesOf(data.get(), 1, root), searchEdges);

        // every stored group names a file more than its folder holds, so that the repairing
        // re-node reads each one again, as the search read it, and rates it afresh
        const auto reNodeAll = [&] {
            for (Node* n : data->sNs) {
                std::unique_ptr<Node> copy(newNodeForMode(data->modeNumber()));
                data->getNode(n, copy.get());
                copy->setFileNames(copy->fileNames() << "gone.png");
                data->setNode(n, copy.get());
            }
            std::unique_ptr<ThreadPipeline> t(newReNode(kind, data.get(), true));
            return runInPlace(t.get()) && t->bNormalEnd;
        };
        QVERIFY(reNodeAll());
        QCOMPARE(edgesOf(data.get(), 1, root), searchEdges);

        ReRuns::dropAllEdges(data.get());
        QVERIFY(reNodeAll());
        const QStringList edges = edgesOf(data.get(), 1, root);
        if (!features) {
            QCOMPARE(edges, searchEdges); // a digest match at any limit
            return;
        }
        QCOMPARE(edges, ReRuns::pairsAtLimit(data.get(), limit, root));
        QVERIFY(!edges.contains("album|half"));
        QVERIFY(edges.contains("album|copy/album"));
    }

    void stopEndsReEdge_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {int(MD5), int(AVGHASH), int(KEYPOINT)})
            QTest::newRow(kindName(kind)) << kind;
    }
    // Many groups of one picture: one digest or one crowded bucket with a great many pairs,
    // each of which becomes an edge at the limit 0; the queue holds one pair.
    void stopEndsReEdge()
    {
        QFETCH(int, kind);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        ini()->setInt(IniKey::THREAD_BUFSIZE_REEDGE, 1);
        const QByteArray bytes = photoPng(1, 64);
        std::unique_ptr<Data> data(newData(kind));
        const int n = 400;
        for (int i = 0; i < n; ++i) {
            const QString g = root + QStringLiteral("/same/g%1").arg(i);
            QVERIFY(TestSupport::writeFile(g + "/a.png", bytes));
            QVERIFY(groupNode(data.get(), g, 1));
        }
        std::unique_ptr<ThreadPipeline> t(newReEdge(kind, data.get()));
        const TestSupport::StopOutcome s = TestSupport::stopSoonAfterStart(*t);
        QVERIFY(s.ended);
        QVERIFY2(s.ms < 1000, qPrintable(QString::number(s.ms)));
        QVERIFY(t->bNormalEnd);
        if (s.wasRunning) // it ended early: far from every one of the pairs has its edge
            QVERIFY2(data->edgeCount(1) < n * (n - 1) / 2, qPrintable(QString::number(data->edgeCount(1))));
    }
};

QTEST_GUILESS_MAIN(TestThreadGroupReEdge)
#include "TestThreadGroupReEdge.moc"
