// The AvgHash and keypoint file searches over a generated tree of images: a copy, a
// re-encoding and a resized copy of one picture, an unrelated picture, a sub-folder, a
// non-image file, an image cut short and a zip archive (which the file layout never opens).
// Checked with 1 and 8 workers, repeated: the same edge set every time, the copies joined,
// no node for what is not a readable image, every edge announced once, a normal end.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadOpenCVFile.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataOpenCVFile.h"

#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

struct SearchResult
{
    QStringList nodes;
    QStringList edges; // "name|name", the names in order
    int announced = 0;
    bool normalEnd = false;
    int endReason = -1;
};

// Runs one search of the given kind (0 AvgHash, 1 keypoints) over root to its end.
SearchResult search(int kind, const QString& root)
{
    std::unique_ptr<Data> data;
    std::unique_ptr<ThreadSearch> t;
    if (kind == 0) {
        auto* d = new DataAvgHashFile;
        d->setImgFeature(new ImgFeatureAvgHash);
        data.reset(d);
        t.reset(new ThreadAvgHashFile(d, {root}, false));
    } else {
        auto* d = new DataOpenCVFile;
        auto* f = new ImgFeatureOpenCV;
        if (!f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"}))
            qWarning("the FAST detector was refused");
        d->setImgFeature(f);
        data.reset(d);
        t.reset(new ThreadOpenCVFile(d, {root}, false));
    }
    QSignalSpy newEdges(t.get(), &ThreadPipeline::sig_newEdge);
    t->start();
    SearchResult r;
    if (!t->wait(120000))
        return r;
    r.normalEnd = t->bNormalEnd;
    r.endReason = int(t->iEndReason);
    r.announced = newEdges.size();
    for (Node* n : data->sNs)
        r.nodes << n->path.mid(root.size() + 1);
    r.nodes.sort();
    for (Edge* e : data->edges(1)) {
        QList<Node*> ns;
        data->nodesOfEdge(e, ns, 1);
        if (ns.size() != 2) {
            r.edges << QStringLiteral("edge filed under %1 nodes").arg(ns.size());
            continue;
        }
        QString a = ns[0]->path.mid(root.size() + 1), b = ns[1]->path.mid(root.size() + 1);
        if (b < a)
            std::swap(a, b);
        r.edges << a + "|" + b;
    }
    r.edges.sort();
    return r;
}

} // namespace

class TestThreadFeatureFile : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    static IniMng* ini() { return IniMng::instance(); }

    void makeTree()
    {
        const QImage photo = PhotoFixture::photo(320, 240, 1);
        const QImage other = PhotoFixture::photo(320, 240, 7);
        QVERIFY(photo.save(root + "/p1.jpg", "JPG", 90));
        QVERIFY(writeFile(root + "/p1copy.jpg", readFile(root + "/p1.jpg")));
        QVERIFY(photo.save(root + "/p1.png", "PNG"));
        QVERIFY(photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(root + "/sub/p1small.jpg", "JPG", 90));
        QVERIFY(other.save(root + "/p7.png", "PNG"));
        QVERIFY(writeFile(root + "/notes.txt", "not an image"));
        const QByteArray jpg = readFile(root + "/p1.jpg");
        QVERIFY(writeFile(root + "/cut.jpg", jpg.left(jpg.size() / 2)));
        QVERIFY(TestSupport::makeZip(root + "/pics.zip", {{"p1.jpg", jpg, {}}}));
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        root = dir->path() + "/tree";
        QVERIFY(QDir().mkpath(root + "/sub"));
        IniMng::release();
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(dir->filePath("log.txt"));
        ini()->setBool(IniKey::BUN, true);
        ini()->setBool(IniKey::B_LIMIT_MEM, true);
        ini()->setInt64(IniKey::APP_MAX_SIZE, Q_INT64_C(1) << 50);
        makeTree();
    }
    void cleanup()
    {
        AuxLog::close();
        IniMng::release();
        dir.reset();
    }

    void searchTree_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("average hash") << 0;
        QTest::newRow("keypoints") << 1;
    }
    void searchTree()
    {
        QFETCH(int, kind);
        QStringList firstEdges;
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            for (int round = 0; round < 2; ++round) {
                const SearchResult r = search(kind, root);
                QVERIFY(r.normalEnd);
                QCOMPARE(r.endReason, int(END_REASON_NON));
                // the cut image has no feature, so it has no node; the text file and the
                // archive are never taken
                QCOMPARE(r.nodes, QStringList({"p1.jpg", "p1.png", "p1copy.jpg", "p7.png", "sub/p1small.jpg"}));
                QVERIFY2(r.edges.contains("p1.jpg|p1copy.jpg"), qPrintable(r.edges.join(' ')));
                if (kind == 0) {
                    QVERIFY2(r.edges.contains("p1.jpg|p1.png"), qPrintable(r.edges.join(' ')));
                    QVERIFY2(r.edges.contains("p1.jpg|sub/p1small.jpg"), qPrintable(r.edges.join(' ')));
                }
                QCOMPARE(r.announced, r.edges.size());
                if (firstEdges.isEmpty())
                    firstEdges = r.edges;
                QCOMPARE(r.edges, firstEdges);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestThreadFeatureFile)
#include "TestThreadFeatureFile.moc"
