/*
 * Checks how the OpenCV and AvgHash nodes are stored, picked from and copied. A node is turned
 * into record bytes, compared with bytes written out by hand, and read back through readRecord(),
 * a stream operator or a cache file, which holds the same bytes as the record. Other tests fix
 * which features a selection type yields and which fields pass between nodes of equal or different
 * classes. Nodes are built in memory, and the tests that touch the disk work in a temporary folder
 * of their own.
 */
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVDir.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"
#include "support/NodeRecords.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using TestSupport::avgHash;
using TestSupport::histogram;
using TestSupport::readRecord;
using TestSupport::recordOf;

// Feature k of a list of n, told apart by their single bin.
QList<FeatureOpenCV> numbered(int n)
{
    QList<FeatureOpenCV> list;
    for (int k = 0; k < n; ++k)
        list.append(histogram({{k, 1.0f}}));
    return list;
}

// A node of type T read from record bytes with the stream operator of its type.
template <typename T> T streamedRecord(const QByteArray& bytes)
{
    // T needs a default constructor, as the operator fills an existing node.
    T n;
    QDataStream s(bytes);
    // The encoding of some types depends on the stream version, and the default follows the Qt
    // release in use, so the version is fixed before the first read.
    s.setVersion(QDataStream::Qt_5_2);
    s >> n;
    return n;
}

// Turns picked pointers into positions, so that a selection can be compared with a plain list of
// numbers. A pointer that is not in the list yields all.size(), for example 3 for a list of three,
// which no expected list contains, so the comparison fails.
template <typename F> QList<int> indexesOf(const QList<F*>& picked, const QList<F>& all)
{
    QList<int> out;
    // QList keeps large items apart from each other: find each pointer by identity.
    for (F* p : picked) {
        int k = 0;
        while (k < all.size() && &all.at(k) != p)
            ++k;
        out.append(k);
    }
    return out;
}

} // namespace

class TestNodeModes : public QObject
{
    Q_OBJECT
private slots:
    void openCVFileRecordBytes()
    {
        // The weights 0.5 and 0.25 are exact in binary, so widening them to double gives the round
        // patterns 3fe0... and 3fd0... without rounding digits.
        NodeOpenCVFile n(2, QStringLiteral("p"), histogram({{1, 0.5f}, {3, 0.25f}}), 1);
        // bins from the highest down, weights as 8-byte doubles
        const QByteArray expected = QByteArray::fromHex("00000002"
                                                        "00000002"
                                                        "0070"
                                                        "00000002"
                                                        "00000003"
                                                        "3fd0000000000000"
                                                        "00000001"
                                                        "3fe0000000000000"
                                                        "01");
        QCOMPARE(recordOf(n), expected);
        NodeOpenCVFile back = readRecord<NodeOpenCVFile>(expected);
        QCOMPARE(back.nid, 2);
        QCOMPARE(back.path, QStringLiteral("p"));
        QVERIFY(back.feature == n.feature);
        QCOMPARE(int(back.level), 1);
        // A node just read matches its record, so it is not marked as changed.
        QVERIFY(!back.bDirty);
    }

    void openCVFileEmptyFeature()
    {
        NodeOpenCVFile n(1, QStringLiteral("/a.jpg"), FeatureOpenCV(), 1);
        const QByteArray rec = recordOf(n);
        // The offset skips the number (4 bytes), the path length (4) and the six UTF-16 characters
        // of "/a.jpg" (12). The four bytes at 20 are the bin count, which is zero for an empty
        // feature.
        QCOMPARE(rec.mid(4 + 4 + 12, 4), QByteArray::fromHex("00000000"));
        NodeOpenCVFile back = readRecord<NodeOpenCVFile>(rec);
        QVERIFY(back.feature.isEmpty());
        QList<FeatureOpenCV*> picked;
        // An empty feature is left out of the selection, so callers get an empty list and not a
        // pointer to an empty histogram.
        back.selectFeatureList(2, picked);
        QVERIFY(picked.isEmpty());
        QCOMPARE(featureSize(&back), 0);
        n.feature = histogram({{4, 1.0f}});
        n.selectFeatureList(7, picked); // the type is not looked at
        QCOMPARE(picked, QList<FeatureOpenCV*>{&n.feature});
        QCOMPARE(n.memSize(), memSizeOfString(n.path) + 66 + 100 + 70);
    }

    void openCVFileCacheFile()
    {
        QTemporaryDir tmp;
        const QString f = tmp.filePath(QStringLiteral("n"));
        NodeOpenCVFile n(9, QStringLiteral("/x.png"), histogram({{7, 0.125f}}), 3);
        QVERIFY(n.writeCacheFile(f));
        // The file has no header or trailer of its own; a change to the record layout therefore
        // changes the cache files as well.
        QCOMPARE(TestSupport::readFile(f), recordOf(n));
        NodeOpenCVFile back;
        QVERIFY(back.readCacheFile(f));
        QVERIFY(back.feature == n.feature);
        // A missing file is reported through the return value.
        QVERIFY(!back.readCacheFile(tmp.filePath(QStringLiteral("none"))));
    }

    // Type 1 takes the first feature, type 2 the first two and the last two, type 3 the whole list
    // and type 4 nothing. Type 2 takes no feature twice: with 3 features the two ends overlap at
    // index 1 and the result is 0, 1, 2, while with 5 only the middle index 2 is left out.
    void selectFeatureList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("picked");
        QTest::newRow("first of 3") << 3 << 1 << QList<int>{0};
        QTest::newRow("first of none") << 0 << 1 << QList<int>{};
        QTest::newRow("bound2 of 0") << 0 << 2 << QList<int>{};
        QTest::newRow("bound2 of 1") << 1 << 2 << QList<int>{0};
        QTest::newRow("bound2 of 2") << 2 << 2 << QList<int>{0, 1};
        QTest::newRow("bound2 of 3") << 3 << 2 << QList<int>{0, 1, 2};
        QTest::newRow("bound2 of 4") << 4 << 2 << QList<int>{0, 1, 2, 3};
        QTest::newRow("bound2 of 5") << 5 << 2 << QList<int>{0, 1, 3, 4};
        QTest::newRow("bound2 of 8") << 8 << 2 << QList<int>{0, 1, 6, 7};
        QTest::newRow("full of 3") << 3 << 3 << QList<int>{0, 1, 2};
        QTest::newRow("type 4 gives nothing") << 5 << 4 << QList<int>{};
    }
    void selectFeatureList()
    {
        QFETCH(int, count);
        QFETCH(int, type);
        QFETCH(QList<int>, picked);

        NodeOpenCVDir dir;
        dir.features = numbered(count);
        // A leftover null pointer would add the extra index count to the result and fail the
        // comparison.
        QList<FeatureOpenCV*> out{nullptr}; // emptied first
        dir.selectFeatureList(type, out);
        // Matching by address also proves that the selection points into the node's own list and
        // holds no copies, so the pointers are good only as long as that list is left alone.
        QCOMPARE(indexesOf(out, dir.features), picked);

        // The list still holds the pointers into dir, so this call has to empty it too.
        NodeOpenCVGroup g(0, QString(), {}, numbered(count), 1);
        g.selectFeatureList(type, out);
        QCOMPARE(indexesOf(out, g.features), picked);

        NodeAvgHashGroup ah;
        // QByteArray(1, char(k)) has a length of one even for k = 0, so the first hash is a zero
        // byte and not an empty hash.
        for (int k = 0; k < count; ++k)
            ah.features.append(avgHash(QByteArray(1, char(k))));
        QList<FeatureAvgHash*> hout;
        ah.selectFeatureList(type, hout);
        QCOMPARE(indexesOf(hout, ah.features), picked);
    }

    // imagePath() joins the path and the first name, and stays empty while there are no names. The
    // record puts names before features and ends with the level; unlike a group's record it has no
    // folder flag after it.
    void openCVDirRecordAndPaths()
    {
        NodeOpenCVDir d;
        QVERIFY(d.imagePath().isEmpty());
        d.nid = 4;
        d.path = QStringLiteral("/d");
        d.level = 2;
        d.names = QStringList{QStringLiteral("a.jpg")};
        d.features = {histogram({{0, 1.0f}})};
        QCOMPARE(d.imagePath(), QStringLiteral("/d/a.jpg"));
        // The name's length field is 0a because the five characters of "a.jpg" take two bytes
        // each. After it come one feature, its one bin, the bin's number 0 and the weight 1.0.
        const QByteArray expected = QByteArray::fromHex("00000004"
                                                        "00000004"
                                                        "002f0064"
                                                        "00000001"
                                                        "0000000a"
                                                        "0061002e006a00700067"
                                                        "00000001"
                                                        "00000001"
                                                        "00000000"
                                                        "3ff0000000000000"
                                                        "02");
        QCOMPARE(recordOf(d), expected);
        NodeOpenCVDir back = readRecord<NodeOpenCVDir>(expected);
        QCOMPARE(back.names, d.names);
        QCOMPARE(back.features.size(), 1);
        QVERIFY(back.features.first() == d.features.first());
    }

    void openCVDirFromGroup_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder group") << true;
        QTest::newRow("zip group") << false;
    }
    // Number, path and level are copied in both cases, but names and features only from a group
    // that is a folder.
    void openCVDirFromGroup()
    {
        QFETCH(bool, folder);
        NodeOpenCVGroup g(5, QStringLiteral("/g.zip"), {QStringLiteral("a.jpg")}, numbered(2), 3);
        // Set by hand, so the result does not depend on what the constructor made of the path.
        g.bDir = folder;
        NodeOpenCVDir d;
        // With a zip group this old name must disappear: the copy empties the list and does not
        // just skip it.
        d.names = QStringList{QStringLiteral("old")};
        d.copyFrom(&g);
        QCOMPARE(d.nid, 5);
        QCOMPARE(d.path, g.path);
        QCOMPARE(int(d.level), 3);
        QVERIFY(d.bDirty);
        QCOMPARE(d.names.isEmpty(), !folder);
        QCOMPARE(d.features.size(), folder ? 2 : 0);
    }

    // The directory node's record has no folder flag, so the group takes true from the source's
    // class. The flag starts as false here to make that change visible.
    void openCVGroupFromDirIsFolder()
    {
        NodeOpenCVDir d;
        d.nid = 8;
        d.path = QStringLiteral("/d");
        d.names = QStringList{QStringLiteral("x.png")};
        d.features = numbered(1);
        NodeOpenCVGroup g;
        g.bDir = false;
        g.copyFrom(&d);
        QVERIFY(g.bDir);
        QCOMPARE(g.nid, 8);
        QCOMPARE(g.names, d.names);
        QCOMPARE(g.features.size(), 1);
    }

    void avgHashGroupRecordBytes()
    {
        // The second hash is empty but keeps its place in the list. A null QByteArray is written
        // as the length ffffffff with no bytes after it, whereas the first hash is written as
        // length 1 and the byte 0f.
        NodeAvgHashGroup g(7, QStringLiteral("z"), {QStringLiteral("a"), QStringLiteral("b")},
                           {avgHash(QByteArray("\x0f", 1)), FeatureAvgHash()}, 4);
        g.bDir = false;
        // After the two hashes come the level as one byte (04) and the folder flag (00), which is
        // the last byte of a group's record.
        const QByteArray expected = QByteArray::fromHex("00000007"
                                                        "00000002"
                                                        "007a"
                                                        "00000002"
                                                        "00000002"
                                                        "0061"
                                                        "00000002"
                                                        "0062"
                                                        "00000002"
                                                        "00000001"
                                                        "0f"
                                                        "ffffffff"
                                                        "04"
                                                        "00");
        QCOMPARE(recordOf(g), expected);
        NodeAvgHashGroup back = readRecord<NodeAvgHashGroup>(expected);
        QCOMPARE(back.nid, 7);
        QCOMPARE(back.names, g.names);
        QCOMPARE(back.features.size(), 2);
        QCOMPARE(back.features[0].hashBytes, QByteArray("\x0f", 1));
        QVERIFY(back.features[1].isEmpty());
        QCOMPARE(int(back.level), 4);
        QVERIFY(!back.bDir); // a zip archive's node stays a zip
    }

    void openCVGroupCacheFileEqualsRecord()
    {
        QTemporaryDir tmp;
        const QString f = tmp.filePath(QStringLiteral("g"));
        NodeOpenCVGroup g(3, QStringLiteral("/g"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, numbered(2), 6);
        g.bDir = true;
        QVERIFY(g.writeCacheFile(f));
        QCOMPARE(TestSupport::readFile(f), recordOf(g));
        // The reader starts without names or features, so what is compared below came from the
        // file.
        NodeOpenCVGroup back;
        QVERIFY(back.readCacheFile(f));
        QCOMPARE(back.names, g.names);
        QVERIFY(FeatureOpenCV::listsEqual(back.features, g.features));
        QVERIFY(back.bDir);
        QCOMPARE(int(back.level), 6);
        QVERIFY(!back.readCacheFile(tmp.filePath(QStringLiteral("none"))));
    }

    void avgHashGroupMemSizeAndClear()
    {
        NodeAvgHashGroup g(11, QString(), {}, {avgHash("a"), avgHash("b"), avgHash("c")}, 2);
        QCOMPARE(g.memSize(), qint64(8 + 70 + 70 + 3 * 8));
        g.bDir = true;
        g.names = QStringList{QStringLiteral("a.jpg")};
        // The path is empty here, and the separator is still put before the name.
        QCOMPARE(g.imagePath(), QStringLiteral("/a.jpg"));
        // Drops the names and features but keeps the number and the folder flag, so the node can
        // still be identified. With the names gone, imagePath() is empty again.
        g.clear();
        QCOMPARE(g.nid, 11);
        QVERIFY(g.bDir);
        QVERIFY(g.names.isEmpty() && g.features.isEmpty());
        QVERIFY(g.imagePath().isEmpty());
        // another type leaves the node as it was
        NodeOpenCVGroup other(1, QStringLiteral("/o"), {}, {}, 1);
        g.copyFrom(&other);
        QCOMPARE(g.nid, 11);
    }

    // The constructor takes no folder flag and works it out from the path it is given, so the
    // folder and the archive must exist before the nodes are built. A node built this way also
    // starts out dirty.
    void groupFolderFlagFromDisk()
    {
        QTemporaryDir tmp;
        QVERIFY(TestSupport::makeImage(tmp.filePath(QStringLiteral("g/a.png")), 8, 8, 1));
        QVERIFY(TestSupport::makeZip(tmp.filePath(QStringLiteral("z.zip")), {{QStringLiteral("a.png"), "x", {}}}));
        NodeAvgHashGroup dir(0, tmp.filePath(QStringLiteral("g")), {QStringLiteral("a.png")}, {}, 1);
        NodeOpenCVGroup zip(0, tmp.filePath(QStringLiteral("z.zip")), {QStringLiteral("a.png")}, {}, 1);
        QVERIFY(dir.bDir);
        QVERIFY(!zip.bDir);
        QVERIFY(dir.bDirty);
    }

    void avgHashFileRecordAndCopies()
    {
        NodeAvgHashFile n(1, QStringLiteral("a"), avgHash(QByteArray::fromHex("8001")), 2);
        // The hash is written as a byte array, with length 2 and then 80 01, between the path and
        // the level.
        const QByteArray expected = QByteArray::fromHex("00000001"
                                                        "00000002"
                                                        "0061"
                                                        "00000002"
                                                        "8001"
                                                        "02");
        QCOMPARE(recordOf(n), expected);
        NodeAvgHashFile back = readRecord<NodeAvgHashFile>(expected);
        QCOMPARE(back.feature.hashBytes, QByteArray::fromHex("8001"));
        QCOMPARE(featureSize(&back), 1);

        // same path: the stored hash stays; another path: the hash travels
        NodeAvgHashFile stored(1, QStringLiteral("a"), avgHash("old"), 1);
        n.copyDataTo(&stored);
        QCOMPARE(stored.feature.hashBytes, QByteArray("old"));
        stored.path = QStringLiteral("b");
        n.copyDataTo(&stored);
        QCOMPARE(stored.feature.hashBytes, QByteArray::fromHex("8001"));

        // the cache blocks can free and restore this type too
        n.clear();
        QCOMPARE(n.nid, 1);
        QCOMPARE(featureSize(&n), 0);
        n.copyFrom(&back);
        QCOMPARE(n.feature.hashBytes, back.feature.hashBytes);

        // When recomputing is not possible, the old hash is kept and not emptied.
        computeNodeFeature(&back, nullptr); // no file behind it: nothing to recompute
        QCOMPARE(back.feature.hashBytes, QByteArray::fromHex("8001"));
    }

    // A source of another class is ignored without an error, by copyFrom() as well as
    // copyFeature(). Callers have to match the classes themselves if they need the copy to happen.
    void fileNodesCopyOnlyFromTheirOwnType()
    {
        NodeOpenCVFile oc(1, QStringLiteral("/o.jpg"), histogram({{3, 1.0f}}), 2);
        NodeAvgHashFile ah(2, QStringLiteral("/a.jpg"), avgHash("h"), 3);

        NodeOpenCVFile ocCopy;
        ocCopy.copyFrom(&ah);
        ocCopy.copyFeature(&ah);
        QCOMPARE(ocCopy.nid, 0);
        QVERIFY(ocCopy.feature.isEmpty());
        // A default-built file node has bDirty false and the refused copies leave it so, whereas
        // newNodeForMode() hands out nodes with the flag set.
        QVERIFY(!ocCopy.bDirty);
        ocCopy.copyFrom(&oc);
        QCOMPARE(ocCopy.nid, 1);
        QCOMPARE(ocCopy.path, oc.path);
        QCOMPARE(int(ocCopy.level), 2);
        QVERIFY(ocCopy.feature == oc.feature);

        NodeAvgHashFile ahCopy;
        ahCopy.copyFeature(&oc);
        QVERIFY(ahCopy.feature.isEmpty());
        QVERIFY(!ahCopy.bDirty);
        ahCopy.copyFeature(&ah);
        QCOMPARE(ahCopy.feature.hashBytes, QByteArray("h"));
        // Taking over a feature changes what the record would contain, and the node is marked
        // dirty for it.
        QVERIFY(ahCopy.bDirty);
        QVERIFY(ahCopy.path.isEmpty()); // only the feature travels

        // A file node is its own image, so no name is joined to the path as it is for folders.
        QCOMPARE(ah.imagePath(), ah.path);
        QVERIFY(ah.fileNames().isEmpty());
        ah.setFileNames({QStringLiteral("x.jpg")}); // a file node has no names to keep
        QVERIFY(ah.fileNames().isEmpty());
    }

    // Reads with operator>> and writes again. Equal bytes cover the fields of the record in one
    // comparison, the folder flag of the groups included.
    void streamOperatorsReadTheRecord()
    {
        const NodeOpenCVFile oc(1, QStringLiteral("/o.jpg"), histogram({{3, 0.5f}}), 2);
        const NodeAvgHashFile ah(2, QStringLiteral("/a.jpg"), avgHash("h"), 3);
        NodeOpenCVGroup og(3, QStringLiteral("/g"), {QStringLiteral("a.jpg")}, numbered(2), 4);
        og.bDir = true;
        // This flag stays as the constructor set it, since both sides of the comparison carry the
        // same value.
        const NodeAvgHashGroup ag(4, QStringLiteral("/z.zip"), {QStringLiteral("b.jpg")}, {avgHash("g")}, 5);
        QCOMPARE(recordOf(streamedRecord<NodeOpenCVFile>(recordOf(oc))), recordOf(oc));
        QCOMPARE(recordOf(streamedRecord<NodeAvgHashFile>(recordOf(ah))), recordOf(ah));
        QCOMPARE(recordOf(streamedRecord<NodeOpenCVGroup>(recordOf(og))), recordOf(og));
        QCOMPARE(recordOf(streamedRecord<NodeAvgHashGroup>(recordOf(ag))), recordOf(ag));
    }

    // Between two groups of the same class copyDataTo() also carries names and features, while the
    // pairs of different modes allowed by the mode table pass on the base fields and the folder
    // flag only.
    void groupTypesCopyOnlyWithinTheirRules()
    {
        NodeOpenCVGroup oc(1, QStringLiteral("/o"), {QStringLiteral("o.jpg")}, numbered(1), 2);
        NodeAvgHashGroup ah(2, QStringLiteral("/a"), {QStringLiteral("a.jpg")}, {avgHash("h")}, 3);
        oc.copyDataTo(&ah); // OpenCV group to AvgHash group: nothing
        QCOMPARE(ah.nid, 2);
        ah.copyDataTo(&oc); // AvgHash group to OpenCV group: nothing
        QCOMPARE(oc.nid, 1);
        // The refused copies left oc as it was, so it can still serve as the source with its one
        // name and one feature.
        NodeOpenCVGroup same;
        oc.copyDataTo(&same);
        QCOMPARE(same.names, oc.names);
        QCOMPARE(same.features.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNodeModes)
#include "TestNodeModes.moc"
