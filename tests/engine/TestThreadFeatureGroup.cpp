// The AvgHash group and keypoint group searches over a generated tree (support/GroupTree.h)
// whose ratings are known by hand: the groups, the edges and their "r/m1/m2" keys for each
// sampling type with 1 and 8 workers, the end reason and the progress; a search again with
// bUpdate after a group changed; a stop while the edge stage is busy. The AvgHash searches
// run over the Walsh pictures, the keypoint searches over the photo pictures.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/GrpSim.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadOpenCVGroup.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataOpenCVGroup.h"

#include "support/FeatureSearch.h"
#include "support/GroupTree.h"
#include "support/SearchOutcome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

enum Kind
{
    AVG_HASH,
    KEYPOINT
};

// A data set of the mode with its extractor; slow: its rating takes its time, so that a search
// is still busy when it is stopped.
Data* newData(int kind, bool slow = false)
{
    return TestSupport::newFeatureData<DataAvgHashGroup, DataOpenCVGroup>(kind == KEYPOINT, slow ? 30 : 0);
}

ThreadSearch* newSearch(int kind, Data* data, const QStringList& targets, bool bUpdate)
{
    if (kind == AVG_HASH)
        return new ThreadAvgHashGroup(data, targets, bUpdate);
    return new ThreadOpenCVGroup(data, targets, bUpdate);
}

bool makeTree(int kind, const QString& root)
{
    return TestSupport::makeGroupTree(root,
                                      kind == AVG_HASH ? TestSupport::walshPictures() : TestSupport::photoPictures());
}

// The members of the album family: the same four pictures, so every pair of them matches
// fully.
const QStringList family = {"album", "copy/album", "nested/inner", "resized", "zips/album.zip"};

// The key that stands for half's keys in the keypoint mode (see edgesOf).
const QString HALF_RANGE = QStringLiteral("0.50/m/m");

// Every edge of the tree. The family pairs match four of four pictures. half shares a and b
// with the family:
// - with average hashes its flat x and y are two more pictures, 0.5 similar to the family's c
//   and d, so r = 2/4, m1 = m2 = (1 + 1 + 0.5 + 0.5)/4;
// - with keypoints x and y are photos of their own, each less than VIEW_SIM_VAL_VALID similar
//   to c and d: r = 2/4 and m1 = m2 = (1 + 1 + s + t)/4 for the two similarities s and t
//   that the matching pairs them with (HALF_RANGE, see edgesOf).
// The hostile archive's one group picture is unrelated's u1 (r = m1 = 1/1, m2 = 1/2); its entry
// "../evil.png", album's a, is no part of it, so it meets no family member. unrelated's
// pictures are unlike every other. The broken folders' pictures cannot be read and match
// nothing, not even each other.
QStringList expectedEdges(const QString& halfKey)
{
    QStringList out;
    for (int i = 0; i < family.size(); ++i) {
        for (int j = i + 1; j < family.size(); ++j)
            out << family[i] + "|" + family[j] + "|1.00/1.00/1.00";
        out << (family[i] < "half" ? family[i] + "|half|" : "half|" + family[i] + "|") + halfKey;
    }
    out << "unrelated|zips/hostile.zip|1.00/1.00/0.50";
    out.sort();
    return out;
}

QString halfKey(int kind)
{
    return kind == AVG_HASH ? QStringLiteral("0.50/0.75/0.75") : HALF_RANGE;
}

// The edges with keys; in the keypoint mode half's keys with the family, when they are all the
// same (the family's pictures are the same) and within what x and y allow, become HALF_RANGE.
// s and t are below VIEW_SIM_VAL_VALID (else r would be above 2/4) and, for photos of their
// own, far below: m1 stays under (2 + 0.5 + 0.5)/4.
QStringList edgesOf(int kind, Data& data, const QString& root)
{
    QStringList edges = TestSupport::edgeSet(data, root, true);
    if (kind == AVG_HASH)
        return edges;
    static const QRegularExpression half("^(?:half\\|.*|[^|]*\\|half)\\|(0\\.50/(\\d\\.\\d\\d)/(\\d\\.\\d\\d))$");
    QString key;
    for (QString& e : edges) {
        const QRegularExpressionMatch m = half.match(e);
        if (!m.hasMatch())
            continue;
        const double m1 = m.captured(2).toDouble();
        if (m.captured(2) != m.captured(3) || m1 < 0.5 || m1 >= 0.75 || (!key.isEmpty() && key != m.captured(1)))
            continue; // left as it is, so that the comparison shows it
        key = m.captured(1);
        e.replace(e.size() - key.size(), key.size(), HALF_RANGE);
    }
    return edges;
}

} // namespace

class TestThreadFeatureGroup : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    void setType(int type, int workers)
    {
        ini()->setInt(IniKey::GRP_SIM_TYPE, type);
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, type);
        ini()->setInt(IniKey::N_THREAD, workers);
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

    void searchTree_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("workers");
        for (int kind : {int(AVG_HASH), int(KEYPOINT)}) {
            const char* name = kind == AVG_HASH ? "AvgHash" : "keypoint";
            for (int workers : {1, 8}) {
                QTest::addRow("%s, FIRST, %d workers", name, workers) << kind << int(GrpSim::FIRST) << workers;
                QTest::addRow("%s, BOUND2, %d workers", name, workers) << kind << int(GrpSim::BOUND2) << workers;
                QTest::addRow("%s, FULL, %d workers", name, workers) << kind << int(GrpSim::FULL) << workers;
            }
        }
    }
    void searchTree()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, workers);
        QVERIFY(makeTree(kind, root));
        setType(type, workers);
        std::unique_ptr<Data> data(newData(kind));
        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, false));
        QSignalSpy newEdges(t.get(), &ThreadPipeline::sig_newEdge);
        QVERIFY(TestSupport::runSearch(*t));
        QVERIFY(t->bNormalEnd);
        QCOMPARE(int(t->iEndReason), int(END_REASON_NON));
        QCOMPARE(TestSupport::nodePaths(*data, root), TestSupport::groupTreePaths());
        const QStringList edges = expectedEdges(halfKey(kind));
        QCOMPARE(edgesOf(kind, *data, root), edges);
        QCOMPARE(newEdges.size(), edges.size());
        // every group dealt is taken by the edge stage while it is in the data set
        QCOMPARE(t->progMax(), TestSupport::groupTreePaths().size());
        QCOMPARE(t->progVal(), t->progMax());
        Node* hostile = data->findNode(root + "/zips/hostile.zip", 1);
        QVERIFY(hostile);
        QCOMPARE(hostile->fileNames(), QStringList{"u.png"});
        Node* zip = data->findNode(root + "/zips/album.zip", 1);
        QVERIFY(zip);
        QCOMPARE(zip->fileNames(), (QStringList{"0read.txt", "a.png", "b.png", "c.png", "d.png"}));
        Node* nested = data->findNode(root + "/nested/inner", 1);
        QVERIFY(nested);
        QCOMPARE(nested->fileNames(), (QStringList{"a.png", "b.png", "c.png", "sub/d.png"}));
    }

    // Searching again with bUpdate: unchanged groups are only counted; half, without x and y,
    // is recomputed and re-rated: it now shares two of two pictures with the
    // family (r = m1 = 2/2, m2 = 2/4).
    void searchAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("workers");
        QTest::newRow("AvgHash, 1 worker") << int(AVG_HASH) << 1;
        QTest::newRow("AvgHash, 8 workers") << int(AVG_HASH) << 8;
        // one row: the search that finds nothing changed ends only after the edge stage's
        // last wait of about 5 s
        QTest::newRow("keypoint, 8 workers") << int(KEYPOINT) << 8;
    }
    void searchAgain()
    {
        QFETCH(int, kind);
        QFETCH(int, workers);
        QVERIFY(makeTree(kind, root));
        setType(GrpSim::BOUND2, workers);
        std::unique_ptr<Data> data(newData(kind));
        {
            std::unique_ptr<ThreadSearch> first(newSearch(kind, data.get(), {root}, false));
            QVERIFY(TestSupport::runSearch(*first));
        }
        Node* half = data->findNode(root + "/half", 1);
        QVERIFY(half);
        {
            // nothing changed: no node is queued, every group is counted once
            std::unique_ptr<ThreadSearch> same(newSearch(kind, data.get(), {root}, true));
            QSignalSpy newEdges(same.get(), &ThreadPipeline::sig_newEdge);
            QVERIFY(TestSupport::runSearch(*same));
            QVERIFY(same->bNormalEnd);
            QCOMPARE(newEdges.size(), 0);
            QCOMPARE(same->progVal(), same->progMax());
            QCOMPARE(edgesOf(kind, *data, root), expectedEdges(halfKey(kind)));
        }
        QVERIFY(QFile::remove(root + "/half/x.png"));
        QVERIFY(QFile::remove(root + "/half/y.png"));
        std::unique_ptr<ThreadSearch> again(newSearch(kind, data.get(), {root}, true));
        QSignalSpy newEdges(again.get(), &ThreadPipeline::sig_newEdge);
        QVERIFY(TestSupport::runSearch(*again));
        QVERIFY(again->bNormalEnd);
        QCOMPARE(int(again->iEndReason), int(END_REASON_NON));
        QCOMPARE(data->findNode(root + "/half", 1), half); // the stored node, brought up to date
        QCOMPARE(half->fileNames(), (QStringList{"a.png", "b.png"}));
        QCOMPARE(newEdges.size(), 0);
        QCOMPARE(edgesOf(kind, *data, root), expectedEdges(QStringLiteral("1.00/1.00/0.50")));
        QCOMPARE(again->progVal(), again->progMax());
    }

    // A stop while the edge stage rates ends every stage within a second.
    void stopWhileRating_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("workers");
        QTest::newRow("AvgHash, 1 worker") << int(AVG_HASH) << 1;
        QTest::newRow("AvgHash, 8 workers") << int(AVG_HASH) << 8;
        QTest::newRow("keypoint, 1 worker") << int(KEYPOINT) << 1;
        QTest::newRow("keypoint, 8 workers") << int(KEYPOINT) << 8;
    }
    void stopWhileRating()
    {
        QFETCH(int, kind);
        QFETCH(int, workers);
        QVERIFY(makeTree(kind, root));
        setType(GrpSim::FULL, workers);
        std::unique_ptr<Data> data(newData(kind, true));
        std::unique_ptr<ThreadSearch> t(newSearch(kind, data.get(), {root}, false));
        const qint64 ms = TestSupport::stopWhenBusy(*t, *data);
        QVERIFY2(ms >= 0, qPrintable(QString::number(ms)));
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        QVERIFY(TestSupport::edgeSet(*data, root, true).size() < expectedEdges(halfKey(kind)).size());
    }
};

QTEST_GUILESS_MAIN(TestThreadFeatureGroup)
#include "TestThreadFeatureGroup.moc"
