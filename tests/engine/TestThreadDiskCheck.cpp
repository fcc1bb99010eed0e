// The check a delete runs over rows read from a data file: each node is computed again from the
// disk, and the nodes it marks as changed (the ones the refusal names) are the ones whose own
// contents no longer bear their rows out, never an unchanged partner of one that did.

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "engine/ThreadDiskCheck.h"
#include "features/FeatureAvgHash.h"
#include "modes/NodeAvgHashFile.h"

#include "support/CacheSetup.h"
#include "support/FileModeRuns.h"
#include "support/GroupModeRuns.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The modes of the table: two file modes and the Bin folder mode.
enum Mode
{
    BIN_FILE,
    AVGHASH_FILE,
    BIN_FOLDER
};

bool savePicture(const QImage& img, const QString& path)
{
    return QDir().mkpath(QFileInfo(path).path()) && img.save(path, "PNG");
}

// One flat colour: its average hash has no bit set.
QImage flatPicture()
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    return img;
}

int differingBits(const FeatureAvgHash& a, const FeatureAvgHash& b)
{
    int n = 0;
    for (int i = 0; i < qMin(a.hashBytes.size(), b.hashBytes.size()); ++i)
        n += bitCountTable.value(quint8(a.hashBytes.at(i) ^ b.hashBytes.at(i)));
    return n;
}

// The hash with the first `count` of the bits in which it differs from `toward` set as there.
FeatureAvgHash movedToward(FeatureAvgHash from, const FeatureAvgHash& toward, int count)
{
    QByteArray& bytes = from.hashBytes;
    for (int i = 0; i < bytes.size() * 8 && count > 0; ++i) {
        const char bit = char(0x80 >> (i % 8));
        if ((bytes.at(i / 8) & bit) != (toward.hashBytes.at(i / 8) & bit)) {
            bytes[i / 8] = char(bytes.at(i / 8) ^ bit);
            --count;
        }
    }
    return from;
}

// The hash with the lowest bit of each of its first `count` bytes flipped.
FeatureAvgHash withBitsFlipped(FeatureAvgHash hash, int count)
{
    for (int i = 0; i < count; ++i)
        hash.hashBytes[i] = char(hash.hashBytes.at(i) ^ 0x01);
    return hash;
}

// The average hash the data set computes from the file now.
FeatureAvgHash hashOnDisk(Data* data, const QString& path)
{
    NodeAvgHashFile n;
    n.path = path;
    data->computeFeature(&n);
    return n.feature;
}

// Gives a stored node another hash, as though its file had held that when the row was made.
void setStoredHash(Data* data, Node* node, const FeatureAvgHash& hash)
{
    NodeAvgHashFile fresh;
    data->getNode(node, &fresh);
    fresh.feature = hash;
    data->updateNodeFeature(node, &fresh);
}

} // namespace

class TestThreadDiskCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    QString root;

    // What the delete's frame makes of the check: the nodes checkOnDisk calls changed, by the
    // name of their file (or folder) without its suffix.
    static QStringList named(Data* data, const QList<Node*>& nodes)
    {
        QStringList out;
        for (Node* n : nodes) {
            if (data->checkOnDisk(n) != Data::DiskState::Unchanged)
                out << QFileInfo(n->path).completeBaseName();
        }
        out.sort();
        return out;
    }

private slots:
    void initTestCase() { makeBitCount(); }
    void init()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        root = tmp->path() + "/tree";
        IniMng::release();
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, tmp->path() + "/cache");
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.8);
    }
    void cleanup() { IniMng::release(); }
    void cleanupTestCase() { IniMng::release(); }

    // A pair A | B found by a search, saved and loaded again, so that neither node has a stamp
    // and the check computes both. Then files change on disk (and, for the feature rows, what
    // the row holds is set to a hash of its own), and the check runs over both ends.
    void namesTheNodeThatChanged_data()
    {
        QTest::addColumn<int>("mode");
        // "b": B holds another picture; "ab": A and B each hold another one; "same": both hold
        // one same other picture; "drift": A's file now hashes a little off what its row holds
        // (still a copy of B's) while B holds another picture; "apart": the row holds a hash
        // between two pictures that A and B now hold, each a copy of the row alone but not of
        // each other
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("changed");
        const QStringList a{"a"}, b{"b"}, ab{"a", "b"};
        QTest::newRow("Bin file: B rewritten") << int(BIN_FILE) << "b" << b;
        QTest::newRow("Bin file: both rewritten") << int(BIN_FILE) << "ab" << ab;
        QTest::newRow("Bin file: both rewritten alike") << int(BIN_FILE) << "same" << ab;
        QTest::newRow("AvgHash file: B rewritten") << int(AVGHASH_FILE) << "b" << b;
        QTest::newRow("AvgHash file: both rewritten") << int(AVGHASH_FILE) << "ab" << ab;
        QTest::newRow("AvgHash file: both rewritten alike") << int(AVGHASH_FILE) << "same" << ab;
        QTest::newRow("AvgHash file: A a little off, B rewritten") << int(AVGHASH_FILE) << "drift" << b;
        QTest::newRow("AvgHash file: both drifted apart") << int(AVGHASH_FILE) << "apart" << ab;
        QTest::newRow("Bin folder: B rewritten") << int(BIN_FOLDER) << "b" << b;
        QTest::newRow("Bin folder: both rewritten") << int(BIN_FOLDER) << "ab" << ab;
    }
    void namesTheNodeThatChanged()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(QStringList, changed);
        const bool folder = mode == BIN_FOLDER;
        // the picture of A and B: a file each, or the first of three in a folder each
        const QString fileA = root + (folder ? "/a/1.png" : "/a.png");
        const QString fileB = root + (folder ? "/b/1.png" : "/b.png");
        for (const QString& f : {fileA, fileB}) {
            QVERIFY(savePicture(PhotoFixture::photo(160, 120, 1), f));
            if (folder) {
                for (int seed : {2, 3})
                    QVERIFY(savePicture(PhotoFixture::photo(160, 120, seed),
                                        QFileInfo(f).path() + QString("/%1.png").arg(seed)));
            }
        }
        const int kind = mode == BIN_FILE ? FileModeRuns::BIN : FileModeRuns::AVGHASH;
        std::unique_ptr<Data> found(folder ? GroupModeRuns::searched(GroupModeRuns::MD5, root)
                                           : FileModeRuns::searched(kind, root));
        QVERIFY(found);
        QCOMPARE(found->edgeCount(1), 1);
        const QString saved = tmp->path() + "/pair.ruvo";
        {
            ThreadDataSave save(found.get(), saved, true);
            QCOMPARE(TestSupport::runDataFileThread(save).size(), 1);
        }
        std::unique_ptr<Data> data(folder ? GroupModeRuns::newData(GroupModeRuns::MD5) : FileModeRuns::newData(kind));
        {
            ThreadDataLoad load(data.get(), saved);
            QCOMPARE(TestSupport::runDataFileThread(load), QStringList{"pair.ruvo load end"});
        }
        Node* nodeA = data->findNode(folder ? root + "/a" : fileA, 1);
        Node* nodeB = data->findNode(folder ? root + "/b" : fileB, 1);
        QVERIFY(nodeA && nodeB && data->connectedNodes(nodeA, 1).contains(nodeB));
        QVERIFY(!nodeA->stamp.isKnown() && !nodeB->stamp.isKnown());

        const QImage other = PhotoFixture::photo(160, 120, 9);
        if (edit == "b" || edit == "drift") {
            QVERIFY(savePicture(flatPicture(), fileB));
        } else if (edit == "ab") {
            QVERIFY(savePicture(other, fileA));
            QVERIFY(savePicture(flatPicture(), fileB));
        } else if (edit == "same") {
            QVERIFY(savePicture(other, fileA));
            QVERIFY(savePicture(other, fileB));
        } else if (edit == "apart") {
            QVERIFY(savePicture(other, fileB));
        }
        if (edit == "drift") {
            const FeatureAvgHash now = hashOnDisk(data.get(), fileA);
            setStoredHash(data.get(), nodeA, withBitsFlipped(now, 2));
            setStoredHash(data.get(), nodeB, now);
        } else if (edit == "apart") {
            // the row holds a hash half way between the two pictures; the edge limit lets each
            // reach it, but not the other picture
            const FeatureAvgHash p = hashOnDisk(data.get(), fileA), q = hashOnDisk(data.get(), fileB);
            const int d = differingBits(p, q);
            QVERIFY2(d >= 4, qPrintable(QString::number(d)));
            const int half = (d + 1) / 2;
            const FeatureAvgHash middle = movedToward(p, q, half);
            setStoredHash(data.get(), nodeA, middle);
            setStoredHash(data.get(), nodeB, middle);
            IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE,
                                          1.0 - double(half) / (8 * p.hashBytes.size()));
            QVERIFY(middle.hashSim(p) >= float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)));
            QVERIFY(middle.hashSim(q) >= float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)));
            QVERIFY(p.hashSim(q) < float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)));
        }

        const QList<Node*> nodes{nodeA, nodeB};
        ThreadDiskCheck check(data.get(), nodes);
        check.start();
        QVERIFY(check.wait(120000));
        QVERIFY(!check.wasStopped());
        QCOMPARE(check.computedCount(), 2);
        QCOMPARE(named(data.get(), nodes), changed);
    }

    // A changed node is rated against every partner it has, also one that is not among the
    // checked nodes and whose contents sit in a cache block: the block is read back, so the
    // partner is rated as it is, not as an empty feature that pairs with nothing.
    void ratesAPartnerInACacheBlock()
    {
        TestSupport::useCache(tmp->path() + "/cache", 1, 1);
        std::unique_ptr<Data> data(FileModeRuns::newData(FileModeRuns::AVGHASH));
        // the oldest blocks are written out first: C and the first filler
        QList<Node*> made;
        for (const char* name : {"c", "f1", "a", "b", "f2", "f3"}) {
            const QString file = root + "/" + name + ".png";
            const int seed = name[0] == 'f' ? 10 + name[1] - '0' : 1;
            QVERIFY(savePicture(PhotoFixture::photo(160, 120, quint32(seed)), file));
            Node* n = FileModeRuns::fileNode(data.get(), file, 1);
            QVERIFY(n);
            made << n;
        }
        Node *c = made.at(0), *a = made.at(2), *b = made.at(3);
        QVERIFY(data->newEdge(a, b, false) && data->newEdge(b, c, false));
        QVERIFY(!data->edgeBetween(a, c, Data::SIDE_BOTH));
        // B's file hashes a little off what its row holds, still a copy of both partners
        setStoredHash(data.get(), b, withBitsFlipped(hashOnDisk(data.get(), root + "/b.png"), 2));
        for (Node* n : made)
            data->setNodeStamp(n, NodeStamp()); // as read from a data file
        QVERIFY(data->setCacheMode(true));
        QVERIFY(!data->isBlockInMemory(c));

        // a delete of A checks A and its partner B
        const QList<Node*> nodes{a, b};
        ThreadDiskCheck check(data.get(), nodes);
        check.start();
        QVERIFY(check.wait(120000));
        QVERIFY(!check.wasStopped());
        QCOMPARE(check.computedCount(), 2);
        QCOMPARE(named(data.get(), nodes), QStringList());
        QVERIFY(data->setCacheMode(false));
    }
};

QTEST_GUILESS_MAIN(TestThreadDiskCheck)
#include "TestThreadDiskCheck.moc"
