/*
 * Pins the node types: their record bytes, memory estimates, copying, clearing, creation by mode
 * number, cloning, feature computation and cache files. The records are compared with hex written
 * by hand, so that a change of layout cannot hide behind a writer and reader that still agree. The
 * copy tests start from destinations whose fields differ from the source, so it shows which fields
 * arrive and which stay. The rule behind them is that a feature belongs to a path: it is kept on
 * the same path and replaced or dropped on another.
 */
#include "data/Data.h"
#include "data/Node.h"
#include "data/NodeBinFile.h"
#include "data/NodeBinGroup.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"
#include "support/NodeRecords.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::histogram;
using TestSupport::readRecord;
using TestSupport::recordOf;

} // namespace

// A data set that extracts keypoint features with the parameters it holds, as the OpenCV file
// data set does; one without parameters is a plain data set.
class ExtractorData : public Data
{
public:
    // The extractor is handed out as a pointer to this member, so the pointer is good only as long
    // as the data set lives.
    ImgFeatureOpenCV para;
    // Set to false, this makes the data set answer with a null extractor, which computeNodeFeature
    // has to cope with.
    bool bHasExtractor = true;
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    const ImgFeatureOpenCV* openCVExtractor() const override { return bHasExtractor ? &para : nullptr; }
};

class TestNode : public QObject
{
    Q_OBJECT
private slots:
    void binFileRecordBytes()
    {
        NodeBinFile n(5, QStringLiteral("ab"), QByteArray("\x01\x02", 2), 3);
        n.stamp = NodeStamp{1234, 5678, 1}; // in memory only: the record does not change
        const QByteArray expected = QByteArray::fromHex("00000005"
                                                        "00000004"
                                                        "00610062"
                                                        "00000002"
                                                        "0102"
                                                        "03");
        // In order: the nid, the path as UTF-16 with its byte count 4, the digest with its length
        // 2, and the level in one byte.
        QCOMPARE(recordOf(n), expected);

        NodeBinFile back = readRecord<NodeBinFile>(expected);
        QCOMPARE(back.nid, 5);
        QCOMPARE(back.path, QStringLiteral("ab"));
        QCOMPARE(back.md5, QByteArray("\x01\x02", 2));
        QCOMPARE(int(back.level), 3);
        QVERIFY(!back.bDirty); // the dirty flag is not part of the record
        QVERIFY(!back.stamp.isKnown());
    }

    void binGroupRecordBytes()
    {
        NodeBinGroup n(1, QStringLiteral("d"), {QStringLiteral("a")}, {QByteArray("\xAA", 1)}, 2);
        n.bDir = true;
        n.stamp = NodeStamp{99, 77, 4};
        // level comes before the lists in this record, unlike the file node's
        const QByteArray expected = QByteArray::fromHex("00000001"
                                                        "00000002"
                                                        "0064"
                                                        "02"
                                                        "00000001"
                                                        "00000002"
                                                        "0061"
                                                        "00000001"
                                                        "00000001"
                                                        "aa"
                                                        "01");
        // Behind the level come the names and the digests, each list as a count followed by its
        // items with their own lengths. The folder flag is the last byte.
        QCOMPARE(recordOf(n), expected);

        NodeBinGroup back = readRecord<NodeBinGroup>(expected);
        QCOMPARE(back.names, QStringList{QStringLiteral("a")});
        QCOMPARE(back.md5, QList<QByteArray>{QByteArray("\xAA", 1)});
        QCOMPARE(int(back.level), 2);
        QVERIFY(back.bDir);
    }

    void binGroupFolderFlagByte_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<bool>("dir");
        QTest::newRow("0 is a zip") << QByteArray::fromHex("00") << false;
        QTest::newRow("1 is a folder") << QByteArray::fromHex("01") << true;
        // Any value but 0 means a folder, so the byte must be tested against zero and not compared
        // with 1.
        QTest::newRow("2 reads as a folder") << QByteArray::fromHex("02") << true;
    }
    void binGroupFolderFlagByte()
    {
        QFETCH(QByteArray, flag);
        QFETCH(bool, dir);
        // A record with nid 9, an empty path, level 1 and two empty lists, so the flag byte
        // appended at the end is the only thing that varies.
        const QByteArray rec = QByteArray::fromHex("00000009"
                                                   "00000000"
                                                   "01"
                                                   "00000000"
                                                   "00000000") +
                               flag;
        QCOMPARE(readRecord<NodeBinGroup>(rec).bDir, dir);
    }

    void truncatedGroupRecordGivesShortLists()
    {
        // a count of 3 names with only one present: the list stops early without garbage
        const QByteArray rec = QByteArray::fromHex("00000001"
                                                   "00000000"
                                                   "01"
                                                   "00000003"
                                                   "00000002"
                                                   "0061");
        NodeBinGroup back = readRecord<NodeBinGroup>(rec);
        // The reader must stop when the stream runs out instead of adding empty names up to the
        // promised count of 3. The digest list, which would follow, then stays empty.
        QCOMPARE(back.names, QStringList{QStringLiteral("a")});
        QVERIFY(back.md5.isEmpty());
    }

    void memSizeOfEmptyNodes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("size");
        // path 8 + 70 + empty digest 67
        QTest::newRow("bin file") << 1 << qint64(145);
        // path 8 + 70 + empty names 70 + empty digests 70
        QTest::newRow("bin group") << 17 << qint64(218);
        // path 8 + empty histogram 100 + 70
        QTest::newRow("opencv file") << 13 << qint64(178);
        // path 8 + 70 + empty names 70, no features
        QTest::newRow("opencv group") << 19 << qint64(148);
        // path 8 + 70 + the empty hash counted as a byte array 67
        QTest::newRow("avghash file") << 20 << qint64(145);
        // Made up like the OpenCV group: 8 + 70 for the path and 70 for the empty names.
        QTest::newRow("avghash group") << 21 << qint64(148);
    }
    void memSizeOfEmptyNodes()
    {
        QFETCH(int, mode);
        QFETCH(qint64, size);
        // The leading :: is needed, because this class has a test method of the same name that
        // would hide the free function.
        std::unique_ptr<Node> n(::newNodeForMode(mode));
        QVERIFY(n);
        QCOMPARE(n->memSize(), size);
        QCOMPARE(Node().memSize(), qint64(32));
    }

    void memSizeHelpers()
    {
        QString s;
        s.reserve(10);
        s = QStringLiteral("abc");
        // Two bytes for each UTF-16 unit of capacity plus 68. The assignment may replace the
        // reserved buffer, so the capacity is asked from the string and not assumed to be 10.
        QCOMPARE(memSizeOfString(s), 2 * qint64(s.capacity()) + 68);
        QByteArray b(5, 'x');
        // A list costs 70, and each item its capacity plus 75.
        QCOMPARE(memSizeOfBytesList({b, b}), 70 + 2 * (qint64(b.capacity()) + 75));
        // A null string has no buffer to count, so each item costs only 16: 70 + 32 makes 102.
        QCOMPARE(memSizeOfStringList({QString(), QString()}), qint64(70 + 2 * (8 + 8)));
    }

    // copyDataTo between the node types: what arrives in the destination.
    void copyDataToFileSource_data()
    {
        // The two feature columns never hold together. If both are false, the destination must end
        // without a feature.
        QTest::addColumn<int>("destMode");
        QTest::addColumn<bool>("samePath");
        QTest::addColumn<bool>("featureKept");
        QTest::addColumn<bool>("featureFromSource");
        QTest::newRow("bin file, same path keeps digest") << 1 << true << true << false;
        QTest::newRow("bin file, other path takes digest") << 1 << false << false << true;
        QTest::newRow("opencv file, same path keeps feature") << 13 << true << true << false;
        // The source has a digest but no histogram. The old histogram belongs to the old path, so
        // it is dropped rather than kept beside the new one.
        QTest::newRow("opencv file, other path drops feature") << 13 << false << false << false;
    }
    void copyDataToFileSource()
    {
        QFETCH(int, destMode);
        QFETCH(bool, samePath);
        QFETCH(bool, featureKept);
        QFETCH(bool, featureFromSource);

        NodeBinFile src(7, QStringLiteral("/x/a.jpg"), QByteArray(16, 's'), 4);
        src.bDirty = false;
        std::unique_ptr<Node> dst(::newNodeForMode(destMode));
        dst->nid = 1;
        dst->path = samePath ? src.path : QStringLiteral("/x/b.jpg");
        // Level and dirty flag differ from the source, so it shows whether they were copied.
        dst->level = 9;
        dst->bDirty = true;
        // The destination gets a feature of its own kind, filled so that keeping, replacing and
        // dropping it can be told apart.
        if (auto* b = dynamic_cast<NodeBinFile*>(dst.get()))
            b->md5 = QByteArray(16, 'd');
        if (auto* o = dynamic_cast<NodeOpenCVFile*>(dst.get()))
            o->feature = histogram({{1, 1.0f}});

        src.copyDataTo(dst.get());
        QCOMPARE(dst->nid, 7);
        QCOMPARE(int(dst->level), 4);
        QCOMPARE(dst->path, src.path);
        // Tells only whether a feature is there; for a bin file the next block also checks whose
        // it is.
        QCOMPARE(featureSize(dst.get()) > 0, featureKept || featureFromSource);
        if (auto* b = dynamic_cast<NodeBinFile*>(dst.get())) {
            QCOMPARE(b->md5, featureFromSource ? src.md5 : QByteArray(16, 'd'));
            // a copied digest marks the node dirty; otherwise the source's flag arrives
            QCOMPARE(b->bDirty, featureFromSource);
        }
    }

    void copyDataToGroupSource()
    {
        NodeBinGroup src(3, QStringLiteral("/g"), {QStringLiteral("a.jpg")}, {QByteArray(16, 'm')}, 5);
        src.bDir = true;

        // Bin group to AvgHash group: nothing at all, not even the nid
        NodeAvgHashGroup ah(8, QStringLiteral("/h"), {QStringLiteral("h.jpg")}, {}, 2);
        // Between these two group types the call must leave the destination as it was, so a caller
        // cannot count on the nid being set afterwards.
        src.copyDataTo(&ah);
        QCOMPARE(ah.nid, 8);
        QCOMPARE(ah.path, QStringLiteral("/h"));
        QCOMPARE(ah.names, QStringList{QStringLiteral("h.jpg")});

        // Bin group to OpenCV group: base fields and folder flag, names and features stay
        NodeOpenCVGroup oc(9, QStringLiteral("/o"), {QStringLiteral("o.jpg")}, {histogram({{2, 0.5f}})}, 1);
        oc.bDir = false;
        src.copyDataTo(&oc);
        QCOMPARE(oc.nid, 3);
        QCOMPARE(oc.path, QStringLiteral("/g"));
        QCOMPARE(int(oc.level), 5);
        QVERIFY(oc.bDir);
        QCOMPARE(oc.names, QStringList{QStringLiteral("o.jpg")});
        // The histogram stays although the path has changed to /g, unlike in the file node, where
        // another path drops it.
        QCOMPARE(oc.features.size(), 1);

        // same type: every field
        NodeBinGroup same;
        src.copyDataTo(&same);
        QCOMPARE(same.names, src.names);
        QCOMPARE(same.md5, src.md5);
        QVERIFY(same.bDir);

        // a group into a file node: nothing
        NodeBinFile file(4, QStringLiteral("/f"), QByteArray(), 0);
        // Group and file nodes do not mix: even the base fields are left alone.
        src.copyDataTo(&file);
        QCOMPARE(file.nid, 4);

        // a plain node receives the base fields
        Node plain;
        src.copyDataTo(&plain);
        QCOMPARE(plain.nid, 3);
        QCOMPARE(plain.path, QStringLiteral("/g"));
    }

    // The stamp of a node goes where its feature goes: into a node of another path, and with a
    // group's every field; a copy onto the same path keeps the destination's feature and stamp.
    // Clearing (a node whose block went to a cache file) keeps it.
    void stampTravelsWithTheFeature()
    {
        NodeBinFile src(1, QStringLiteral("/a"), QByteArray(16, 'x'), 1);
        src.stamp = NodeStamp{10, 20, 1};
        NodeBinFile other;
        // The destination has an empty path, which differs from /a, so it takes both the digest
        // and the stamp.
        src.copyDataTo(&other);
        QVERIFY(other.stamp == src.stamp);
        NodeBinFile same(1, QStringLiteral("/a"), QByteArray(16, 'y'), 1);
        same.stamp = NodeStamp{30, 40, 1};
        // Both nodes have the path /a, so the stamp 30, 40 and the digest of y bytes must stay
        // together; taking only one of them would pair a digest with the stamp of another state.
        src.copyDataTo(&same);
        QVERIFY(same.stamp == (NodeStamp{30, 40, 1}));
        QCOMPARE(same.md5, QByteArray(16, 'y'));

        NodeBinGroup g(2, QStringLiteral("/g"), {QStringLiteral("a")}, {QByteArray(16, 'g')}, 1);
        g.stamp = NodeStamp{5, 6, 2};
        NodeBinGroup h;
        g.copyDataTo(&h);
        QVERIFY(h.stamp == g.stamp);

        other.clear();
        QVERIFY(other.stamp == src.stamp);
    }

    void clearKeepsNid()
    {
        NodeBinGroup g(42, QStringLiteral("/g"), {QStringLiteral("a")}, {QByteArray(16, 'x')}, 3);
        g.bDir = true;
        // Empties the path, both lists, the level and the dirty flag, but leaves the nid and the
        // folder flag, so the node can still be identified after its data is gone.
        g.clear();
        QCOMPARE(g.nid, 42);
        QVERIFY(g.path.isEmpty());
        QVERIFY(g.names.isEmpty());
        QVERIFY(g.md5.isEmpty());
        QCOMPARE(int(g.level), 0);
        QVERIFY(!g.bDirty);
        QVERIFY(g.bDir);
        QCOMPARE(featureSize(&g), 0);
    }

    void newNodeForMode_data()
    {
        QTest::addColumn<int>("mode");
        // The type is held as the text of its typeid name, which is compared below; an empty text
        // means that the mode has no node type.
        QTest::addColumn<QString>("type");
        QTest::newRow("1") << 1 << QString::fromLatin1(typeid(NodeBinFile).name());
        QTest::newRow("13") << 13 << QString::fromLatin1(typeid(NodeOpenCVFile).name());
        QTest::newRow("17") << 17 << QString::fromLatin1(typeid(NodeBinGroup).name());
        QTest::newRow("19") << 19 << QString::fromLatin1(typeid(NodeOpenCVGroup).name());
        QTest::newRow("20") << 20 << QString::fromLatin1(typeid(NodeAvgHashFile).name());
        QTest::newRow("21") << 21 << QString::fromLatin1(typeid(NodeAvgHashGroup).name());
        QTest::newRow("2 unknown") << 2 << QString();
        QTest::newRow("0 unknown") << 0 << QString();
    }
    void newNodeForMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, type);
        std::unique_ptr<Node> n(::newNodeForMode(mode));
        // An unknown mode gives a null pointer, so callers have to check the result before they
        // use it.
        if (type.isEmpty()) {
            QVERIFY(!n);
            return;
        }
        QVERIFY(n);
        // Dereferencing the pointer makes typeid report the real class of the object and not Node.
        QCOMPARE(QString::fromLatin1(typeid(*n).name()), type);
        QCOMPARE(n->nid, 0);
        QVERIFY(n->path.isEmpty());
        // A new node starts out dirty, unlike one that was just read from a record.
        QVERIFY(n->bDirty);
        QCOMPARE(featureSize(n.get()), 0);
        // a clone keeps the exact type
        std::unique_ptr<Node> c(cloneNode(n.get()));
        QVERIFY(c);
        QCOMPARE(QString::fromLatin1(typeid(*c).name()), type);
    }

    void cloneOfPlainNodeIsNull()
    {
        Node n(1, QStringLiteral("/a"), 1);
        // A plain Node is none of the types that can be cloned, so the result is null. A null
        // argument is accepted and gives null too.
        QVERIFY(!cloneNode(&n));
        QVERIFY(!cloneNode(nullptr));
    }

    void recomputeMd5FromFile()
    {
        QTemporaryDir tmp;
        const QString f = tmp.filePath(QStringLiteral("a.bin"));
        const QByteArray content("some file content");
        QVERIFY(TestSupport::writeFile(f, content));
        NodeBinFile n(0, f, QByteArray(), 1);
        // A bin file node needs nothing from the data set for its digest, so null is enough here.
        computeNodeFeature(&n, nullptr);
        QCOMPARE(n.md5, QCryptographicHash::hash(content, QCryptographicHash::Md5));

        NodeBinFile missing(0, tmp.filePath(QStringLiteral("none")), QByteArray(16, 'x'), 1);
        // The file does not exist. The old digest must go, since keeping it would let the node
        // match as if the file were still there.
        missing.recomputeMd5();
        QCOMPARE(featureSize(&missing), 0);
    }

    void computeOpenCVFeatureWithDataSetExtractor()
    {
        QTemporaryDir tmp;
        const QString img = tmp.filePath(QStringLiteral("a.png"));
        QVERIFY(TestSupport::makeImage(img, 160, 120, 7));
        ExtractorData data;
        QVERIFY(data.para.setPara({"FAST", "1", "true"}, {}));
        FeatureOpenCV want;
        // The reference is taken straight from the extractor with the same parameters, and it must
        // not be empty, or the comparison below would prove nothing.
        ImgFeatureOpenCV::getFeature(img, &data.para, &want);
        QVERIFY(!want.isEmpty());

        NodeOpenCVFile n(3, img, FeatureOpenCV(), 1);
        computeNodeFeature(&n, &data);
        QCOMPARE(n.feature.bins, want.bins);

        // no parameters from the data set, or no data set: the feature stays as it was
        FeatureOpenCV old;
        old.bins.insert(5, 0.5f);
        NodeOpenCVFile kept(4, img, old, 1);
        data.bHasExtractor = false;
        computeNodeFeature(&kept, &data);
        QCOMPARE(kept.feature.bins, old.bins);
        computeNodeFeature(&kept, nullptr);
        QCOMPARE(kept.feature.bins, old.bins);

        // a node type without a file feature to recompute is left alone
        data.bHasExtractor = true;
        NodeAvgHashFile h(5, img, FeatureAvgHash(), 1);
        // Eight bytes set by hand: img is a readable picture, so a recomputed hash would replace
        // them.
        h.feature.hashBytes = QByteArray(8, 'h');
        computeNodeFeature(&h, &data);
        QCOMPARE(h.feature.hashBytes, QByteArray(8, 'h'));
    }

    void cacheFileRoundTrip()
    {
        QTemporaryDir tmp;
        const QString f = tmp.filePath(QStringLiteral("node"));
        NodeBinGroup g(6, QStringLiteral("/g"), {QStringLiteral("a"), QStringLiteral("b")},
                       {QByteArray(16, '1'), QByteArray(16, '2')}, 7);
        QVERIFY(g.writeCacheFile(f));
        // The cache file is the plain stream record, without a header or any other addition.
        QCOMPARE(TestSupport::readFile(f), recordOf(g));
        NodeBinGroup back;
        QVERIFY(back.readCacheFile(f));
        QCOMPARE(back.names, g.names);
        QCOMPARE(back.md5, g.md5);
        QVERIFY(!back.readCacheFile(tmp.filePath(QStringLiteral("missing"))));
        // a file cut short is reported, not read as zeros
        QVERIFY(TestSupport::writeFile(f, recordOf(g).left(9)));
        QVERIFY(!back.readCacheFile(f));
    }
};

QTEST_GUILESS_MAIN(TestNode)
#include "TestNode.moc"
