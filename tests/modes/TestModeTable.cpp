/*
 * Checks the table that ties a mode number to its node class, data class, layout and function
 * pointers, and the calls that depend on it. Rows are looked up by number, by node object and by
 * data object, and the lookups have to agree on the same row. From there the tests go on to
 * making, cloning, measuring and copying nodes through Node pointers, where the dynamic type
 * decides the outcome. Slots ending in _data fill the columns which the slot of the same name
 * fetches by column name. The tests build their own nodes and share no state.
 */
#include "modes/ModeTable.h"

#include "data/Node.h"
#include "data/NodeBinFile.h"
#include "data/NodeBinGroup.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVFile.h"
#include "modes/DataOpenCVGroup.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVDir.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"
#include "support/NodeRecords.h"

#include <QSharedPointer>
#include <QtTest>

#include <memory>

using ModeTable::Layout;
using ModeTable::Mode;
using NodePtr = QSharedPointer<Node>;
// QTest columns hold their values in a QVariant, so the pointer type must be declared as a
// metatype, and that has to happen outside any namespace. Being shared pointers, the nodes are
// freed with the last copy of their row's value.
Q_DECLARE_METATYPE(NodePtr)

namespace {

using TestSupport::avgHash;
using TestSupport::histogram;
using TestSupport::recordOf;

// The text of type_info::name() differs between compilers, so compare it only with another result
// of this function, not with a literal. As a QString it fits a test column and is printed when a
// comparison fails.
QString typeName(const std::type_info& t)
{
    return QString::fromLatin1(t.name());
}

// Classes derived from a mode's classes: they belong to no mode.
class DerivedBinFile : public NodeBinFile
{
public:
    using NodeBinFile::NodeBinFile;
};

// Adds no behaviour to DataBinFile and differs from it only in its dynamic type, which is enough
// for the lookup by object to miss.
class DerivedDataBinFile : public DataBinFile
{
};

// Smallest concrete Data, derived from it directly and not through a mode's class. It stands for a
// data set that the table does not know at all.
class PlainData : public Data
{
public:
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
};

} // namespace

class TestModeTable : public QObject
{
    Q_OBJECT
private slots:
    // Holds one line for each of the six rows that rowsAscendAndAreFoundByTheirTypes() counts, so
    // a new mode needs a line here and a higher count there.
    void rowOfEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("nodeType");
        QTest::addColumn<QString>("dataType"); // empty: the mode has no data set yet
        QTest::newRow("1 Bin file") << 1 << false << typeName(typeid(NodeBinFile)) << typeName(typeid(DataBinFile));
        QTest::newRow("13 OpenCV file") << 13 << false << typeName(typeid(NodeOpenCVFile))
                                        << typeName(typeid(DataOpenCVFile));
        QTest::newRow("17 Bin group") << 17 << true << typeName(typeid(NodeBinGroup)) << typeName(typeid(DataBinGroup));
        QTest::newRow("19 OpenCV group") << 19 << true << typeName(typeid(NodeOpenCVGroup))
                                         << typeName(typeid(DataOpenCVGroup));
        QTest::newRow("20 AvgHash file") << 20 << false << typeName(typeid(NodeAvgHashFile))
                                         << typeName(typeid(DataAvgHashFile));
        QTest::newRow("21 AvgHash group")
            << 21 << true << typeName(typeid(NodeAvgHashGroup)) << typeName(typeid(DataAvgHashGroup));
    }
    void rowOfEachMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, group);
        QFETCH(QString, nodeType);
        QFETCH(QString, dataType);
        const Mode* m = ModeTable::byNumber(mode);
        // QVERIFY leaves the function when it fails, so the lines below do not dereference a null
        // row.
        QVERIFY(m);
        QCOMPARE(int(m->mode), mode);
        QCOMPARE(m->layout == Layout::Group, group);
        QCOMPARE(typeName(*m->nodeType), nodeType);
        // A row without a data class has a null dataType. It becomes a null QString, which
        // compares equal to an empty column.
        QCOMPARE(m->dataType ? typeName(*m->dataType) : QString(), dataType);
        // the folder flag belongs to the group layout, the feature recomputation to files
        QCOMPARE(m->isFolder != nullptr, group);
        QCOMPARE(m->setFolder != nullptr, group);
        if (group)
            QVERIFY(!m->computeFeature);
        QCOMPARE(m->foldersTo.isEmpty(), !group);
        // A copy target must be a group row other than the source's own; copies within one mode
        // are not listed in foldersTo.
        for (MatchMode to : m->foldersTo) {
            const Mode* t = ModeTable::byNumber(int(to));
            QVERIFY(t && t->layout == Layout::Group && t != m);
        }
    }

    // Besides values before the first row and after the last, this takes gaps between rows: 18
    // lies between 17 and 19 and must still give null, not a neighbouring row.
    void numbersWithoutRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("NON") << 0;
        QTest::newRow("an older mode") << 2;
        QTest::newRow("the folder categoriser") << 16;
        QTest::newRow("an older group mode") << 18;
        QTest::newRow("_END") << 22;
        QTest::newRow("negative") << -1;
    }
    void numbersWithoutRow()
    {
        QFETCH(int, mode);
        QVERIFY(!ModeTable::byNumber(mode));
        QVERIFY(!newNodeForMode(mode));
    }

    void rowsAscendAndAreFoundByTheirTypes()
    {
        const QVector<Mode>& rows = ModeTable::modes();
        QCOMPARE(rows.size(), 6);
        for (int i = 0; i < rows.size(); ++i) {
            const Mode& m = rows.at(i);
            // The strict comparison rules out a repeated mode number as well as a wrong order.
            if (i > 0)
                QVERIFY(int(rows.at(i - 1).mode) < int(m.mode));
            // Compares addresses, so the lookups must return the row inside the vector that
            // modes() refers to; an equal copy of the row would fail.
            QCOMPARE(ModeTable::byNumber(int(m.mode)), &m);
            // newNode() hands over a raw pointer that the caller owns.
            std::unique_ptr<Node> n(m.newNode());
            QCOMPARE(ModeTable::ofNode(n.get()), &m);
        }
        QVERIFY(!ModeTable::ofNode(nullptr));
        QVERIFY(!ModeTable::ofData(nullptr));
    }

    // Every mode's empty node and its clone, with the record bytes as the mark of the contents.
    void newNodesAndClonesOfEveryMode()
    {
        for (const Mode& m : ModeTable::modes()) {
            std::unique_ptr<Node> n(newNodeForMode(int(m.mode)));
            QVERIFY(n);
            QCOMPARE(typeName(typeid(*n)), typeName(*m.nodeType));
            QCOMPARE(n->nid, 0);
            QVERIFY(n->path.isEmpty());
            QCOMPARE(int(n->level), 0);
            QVERIFY(n->bDirty);
            QCOMPARE(featureSize(n.get()), 0);

            // These values differ from the empty node's, so a field that cloneNode() left out
            // would change the record bytes compared below.
            n->nid = 12;
            n->path = QStringLiteral("/p");
            n->level = 4;
            n->setFileNames({QStringLiteral("a.jpg")});
            std::unique_ptr<Node> c(cloneNode(n.get()));
            QVERIFY(c && c.get() != n.get());
            QCOMPARE(typeName(typeid(*c)), typeName(*m.nodeType));
            QCOMPARE(recordOf(*c), recordOf(*n));
            // Compared separately because the dirty flag is not among the fields of the records
            // spelled out in TestNodeModes.cpp.
            QCOMPARE(c->bDirty, n->bDirty);
        }
    }

    // The unit of featureSize() depends on the mode: a bin file with one 16-byte digest gives 16,
    // while a bin group with two such digests gives 2, not 32.
    void featureSizeRules_data()
    {
        QTest::addColumn<NodePtr>("node");
        QTest::addColumn<int>("size");
        QTest::newRow("bin file: digest bytes")
            << NodePtr(new NodeBinFile(1, QStringLiteral("/a"), QByteArray(16, 'd'), 1)) << 16;
        QTest::newRow("bin group: digests")
            << NodePtr(new NodeBinGroup(1, QStringLiteral("/g"), {}, {QByteArray(16, 'a'), QByteArray(16, 'b')}, 1))
            << 2;
        QTest::newRow("opencv file: one histogram")
            << NodePtr(new NodeOpenCVFile(1, QStringLiteral("/a"), histogram({{1, 1.0f}, {2, 1.0f}}), 1)) << 1;
        QTest::newRow("avghash file: one hash")
            << NodePtr(new NodeAvgHashFile(1, QStringLiteral("/a"), avgHash(QByteArray(8, 'h')), 1)) << 1;
        // The empty histogram in the middle counts too, which makes the result 3 and not 2.
        QTest::newRow("opencv group: histograms")
            << NodePtr(new NodeOpenCVGroup(1, QStringLiteral("/g"), {},
                                           {histogram({{1, 1.0f}}), histogram({}), histogram({{3, 1.0f}})}, 1))
            << 3;
        QTest::newRow("avghash group: hashes")
            << NodePtr(new NodeAvgHashGroup(1, QStringLiteral("/g"), {}, {avgHash("a"), avgHash("b")}, 1)) << 2;
        // The list is filled, so the 0 expected here comes from the node's class and not from a
        // lack of features.
        NodeOpenCVDir* dir = new NodeOpenCVDir();
        dir->features = {histogram({{1, 1.0f}})};
        QTest::newRow("opencv dir: no mode's node") << NodePtr(dir) << 0;
        QTest::newRow("derived bin file: no mode's node")
            << NodePtr(new DerivedBinFile(1, QStringLiteral("/a"), QByteArray(16, 'd'), 1)) << 0;
        QTest::newRow("plain node") << NodePtr(new Node(1, QStringLiteral("/a"), 1)) << 0;
    }
    void featureSizeRules()
    {
        QFETCH(NodePtr, node);
        QFETCH(int, size);
        QCOMPARE(featureSize(node.data()), size);
    }

    // Lookup goes by exact type. A derived object gets no row although it could be used as its
    // base, and whatever needs the row does nothing or gives null.
    void derivedClassesBelongToNoMode()
    {
        DerivedBinFile derived(3, QStringLiteral("/a"), QByteArray(16, 'd'), 2);
        QVERIFY(!ModeTable::ofNode(&derived));
        QVERIFY(!cloneNode(&derived));
        // Number and path differ from the source's 3 and "/a", so a partial copy would show.
        NodeBinFile target(9, QStringLiteral("/b"), QByteArray(16, 't'), 1);
        derived.copyDataTo(&target); // a source of no mode copies nothing
        QCOMPARE(target.nid, 9);
        QCOMPARE(target.path, QStringLiteral("/b"));

        DataBinFile bin;
        QCOMPARE(ModeTable::ofData(&bin), ModeTable::byNumber(1));
        QCOMPARE(bin.modeNumber(), 1);
        QVERIFY(!bin.isGroupLayout());
        DerivedDataBinFile derivedData;
        QVERIFY(!ModeTable::ofData(&derivedData));
        // Without a row the mode number falls back to 0, which has no row either, and the layout
        // counts as not being a group.
        QCOMPARE(derivedData.modeNumber(), 0);
        QVERIFY(!derivedData.isGroupLayout());
        PlainData plain;
        QCOMPARE(plain.modeNumber(), 0);
    }

    // Node::copyDataTo between two group nodes of different modes: the base fields and the
    // folder flag arrive only along the pairs the table names; names and features never.
    void groupCopiesAcrossModes_data()
    {
        // The three group modes make six ordered pairs, and the rule has a direction: 21 to 17
        // carries the fields while 17 to 21 does not.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("carried");
        QTest::newRow("bin group to opencv group") << 17 << 19 << true;
        QTest::newRow("opencv group to bin group") << 19 << 17 << true;
        QTest::newRow("avghash group to bin group") << 21 << 17 << true;
        QTest::newRow("bin group to avghash group") << 17 << 21 << false;
        QTest::newRow("opencv group to avghash group") << 19 << 21 << false;
        QTest::newRow("avghash group to opencv group") << 21 << 19 << false;
    }
    void groupCopiesAcrossModes()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, carried);
        const Mode* fromMode = ModeTable::byNumber(from);
        const Mode* toMode = ModeTable::byNumber(to);
        std::unique_ptr<Node> src(fromMode->newNode());
        src->nid = 5;
        src->path = QStringLiteral("/g");
        src->level = 3;
        src->setFileNames({QStringLiteral("s.jpg")});
        // New nodes start with bDirty true, so after the copy a false flag on dst shows that the
        // source's value arrived.
        src->bDirty = false;
        fromMode->setFolder(src.get(), true);
        std::unique_ptr<Node> dst(toMode->newNode());
        dst->nid = 9;
        dst->path = QStringLiteral("/o");
        dst->level = 1;
        dst->setFileNames({QStringLiteral("d.jpg")});
        // Set to the opposite of the source's flag, so that isFolder() below tells a carried flag
        // from an untouched one.
        toMode->setFolder(dst.get(), false);

        src->copyDataTo(dst.get());
        QCOMPARE(dst->nid, carried ? 5 : 9);
        QCOMPARE(dst->path, carried ? src->path : QStringLiteral("/o"));
        QCOMPARE(int(dst->level), carried ? 3 : 1);
        QCOMPARE(dst->bDirty, !carried);
        QCOMPARE(toMode->isFolder(dst.get()), carried);
        // The target keeps its own names in both cases, even when path and number were replaced.
        QCOMPARE(dst->fileNames(), QStringList{QStringLiteral("d.jpg")});
    }
};

// The generated main() sets up a QCoreApplication, so no display is needed. The moc file is
// included below because a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same translation unit.
QTEST_GUILESS_MAIN(TestModeTable)
#include "TestModeTable.moc"
