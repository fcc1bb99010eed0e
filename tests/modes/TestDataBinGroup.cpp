// The Bin group data set on real folders and zip archives: the match texts of pairs of groups
// (hand-computed), zip groups whose entries mix images with other files, unreadable images,
// refused entry names, the digests a new group is filed under, node creation from a path,
// the side an edge is filed on, candidates, the class ranges of sorted edges, and a data file
// round trip.
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniMng.h"
#include "data/GroupSource.h"
#include "data/GrpSim.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "data/ThreadDataSaveCSV.h"
#include "modes/DataBinGroup.h"

#include "support/TestSupport.h"
#include "support/ThreadRun.h"
#include "support/ZipFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::readFile;

// The bytes of the picture of a seed (each seed a picture of its own).
QByteArray pic(int seed)
{
    // The cache lives as long as the process, so each picture is painted and encoded once. Files
    // and expected digests both take their bytes from here, which is what lets a test predict the
    // digest of a file from its seed alone.
    static QHash<int, QByteArray> made;
    if (!made.contains(seed))
        made.insert(seed, TestSupport::imageBytes(TestSupport::paintImage(16, 12, seed), "PNG"));
    return made.value(seed);
}

// The digest a group is expected to hold for an image written with this seed, computed from the
// same bytes that makeFolder() and makeZipGroup() write.
QByteArray md5Of(int seed)
{
    return AuxStr::md5OfBytes(pic(seed));
}

// "name=seed" items: a folder file (name relative to the folder) with the picture of seed;
// a seed of -1 is a text file, and in a zip -2 is an image entry that cannot be read.
using Items = QStringList;

// Writes the items below dpath and gives false at the first file that cannot be written. Any
// negative seed becomes a text file here, so -2 has no meaning of its own outside a zip.
bool makeFolder(const QString& dpath, const Items& items)
{
    for (const QString& item : items) {
        const QString name = item.section('=', 0, 0);
        const int seed = item.section('=', 1).toInt();
        if (!TestSupport::writeFile(dpath + "/" + name, seed < 0 ? QByteArray("text") : pic(seed)))
            return false;
    }
    // With no items nothing above has created the folder, so it is made here.
    return QDir(dpath).exists() || QDir().mkpath(dpath);
}

// Builds the archive first and damages it afterwards. The bytes of a -2 entry are a run of 64
// equal letters, unlike any picture or the text entries, so they can be told apart inside the
// finished file.
bool makeZipGroup(const QString& zpath, const Items& items)
{
    QList<TestSupport::ZipEntry> entries;
    QByteArray broken;
    for (const QString& item : items) {
        const QString name = item.section('=', 0, 0);
        const int seed = item.section('=', 1).toInt();
        QByteArray bytes = seed == -1 ? QByteArray("text") : seed == -2 ? QByteArray(64, 'u') : pic(seed);
        if (seed == -2)
            broken = bytes;
        entries.append({name, bytes, {}});
    }
    if (!ZipFixtures::makeStoredZip(zpath, entries))
        return false;
    // An archive without a -2 entry is left as written.
    return broken.isEmpty() || ZipFixtures::damageStoredBytes(zpath, broken);
}

} // namespace

// Each test writes real files into a temporary folder, builds a fresh DataBinGroup over them and
// compares its lists, edges or texts with values worked out by hand from the seeds. Qt Test calls
// init() and cleanup() around every data row, so rows share neither files nor settings nor log.
class TestDataBinGroup : public QObject
{
    Q_OBJECT
private:
    // Replaced in init() and deleted in cleanup(), so paths from at() hold only for the running
    // row.
    std::unique_ptr<QTemporaryDir> dir;
    QString at(const QString& rel) const { return dir->path() + "/" + rel; }
    // Asks for the instance on every call instead of keeping a pointer, because init() and
    // cleanup() release it.
    static IniMng* ini() { return IniMng::instance(); }

    // A group from a folder ("x.zip" names an archive) made of the items.
    NodeBinGroup* group(DataBinGroup& d, const QString& rel, const Items& items)
    {
        // The suffix alone picks the kind of fixture; the node is then made from the path in the
        // same way for both.
        const bool zip = rel.endsWith(".zip");
        // A null result means either that the fixture could not be written or that
        // newNodeFromPath() refused the path, so callers check the pointer before using it.
        if (!(zip ? makeZipGroup(at(rel), items) : makeFolder(at(rel), items)))
            return nullptr;
        return d.newNodeFromPath(at(rel));
    }

private slots:
    // The folder has to exist before the log is opened inside it, and the settings are released
    // before new ones are set so that a value changed by an earlier row cannot leak in. BOUND2 and
    // an unlimited candidate count (NE_MAX 0) are the base that single tests then change.
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        IniMng::release();
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(at("log.txt"));
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, GrpSim::BOUND2);
        ini()->setInt(IniKey::GRP_SIM_TYPE, GrpSim::BOUND2);
        ini()->setInt(IniKey::NE_MAX, 0);
    }
    // The log is closed before the folder goes, since an open file would keep some platforms from
    // deleting it.
    void cleanup()
    {
        AuxLog::close();
        IniMng::release();
        dir.reset();
    }

    // Reading the expected texts: the first field is 1 where both groups hold the same set of
    // pictures, and a third field, present only in the full matches, is 1 where the last parts of
    // the two paths are equal. Otherwise a percentage follows the two dots. An empty text means no
    // match.
    void matchText_data()
    {
        QTest::addColumn<QString>("pathA");
        QTest::addColumn<Items>("a");
        QTest::addColumn<QString>("pathB");
        QTest::addColumn<Items>("b");
        QTest::addColumn<QString>("text");
        const Items abc = {"a.png=1", "b.png=2", "c.png=3"};
        QTest::newRow("same files, same folder name") << "p/album" << abc << "q/album" << abc << "1:1:1";
        QTest::newRow("same files, other folder name") << "p/album" << abc << "q/other" << abc << "1:1:0";
        // The pictures are still the same three, hence 1 and 100, but c.png has become z.png,
        // which turns the second field to 0 and replaces the third field by the percentage.
        QTest::newRow("one file renamed")
            << "p/album" << abc << "q/album" << Items{"a.png=1", "b.png=2", "z.png=3"} << "1:0..100";
        // The percentage is taken over the smaller group: four shared of four gives 100, where
        // four of six would give 66.
        QTest::newRow("four in six") << "p/four" << Items{"a.png=1", "b.png=2", "c.png=3", "d.png=4"} << "p/six"
                                     << Items{"a.png=1", "b.png=2", "c.png=3", "d.png=4", "e.png=5", "f.png=6"}
                                     << "0:1..100";
        // One shared picture of three is 33.3 percent, written as the whole number 33.
        QTest::newRow("one of three shared")
            << "p/x" << abc << "p/y" << Items{"a.png=1", "y.png=8", "z.png=9"} << "0:0..33";
        // The archive's suffix counts as part of its name, so "a" and "a.zip" differ and the third
        // field is 0.
        QTest::newRow("folder and zip of the same name") << "p/a" << abc << "p/a.zip" << abc << "1:1:0";
        QTest::newRow("nothing shared") << "p/x" << abc << "p/y" << Items{"x.png=7", "y.png=8"} << "";
        // A repeated picture counts once: one shared digest against two images gives 50, although
        // both groups hold the same set of pictures.
        QTest::newRow("two copies of one picture")
            << "p/x" << Items{"a.png=1", "b.png=1"} << "p/y" << Items{"a.png=1", "c.png=1"} << "1:0..50";
        QTest::newRow("sub-folder names")
            << "p/x" << Items{"a.png=1", "s/b.png=2"} << "q/x" << Items{"a.png=1", "s/b.png=2"} << "1:1:1";
        // the names of a zip's images are paired with its digests, whatever other entries
        // stand between them
        QTest::newRow("zip with text entries among the images")
            << "p/a" << abc << "q/a.zip" << Items{"0read.txt=-1", "a.png=1", "b.png=2", "b.txt=-1", "c.png=3"}
            << "1:1:0";
        QTest::newRow("zip with a text entry, a file renamed")
            << "p/a" << abc << "q/a.zip" << Items{"0read.txt=-1", "a.png=1", "b.png=2", "d.png=3"} << "1:0..100";
        // an image that cannot be read equals nothing, not even another unreadable one
        QTest::newRow("unreadable image in both")
            << "p/a.zip" << Items{"a.png=1", "bad.png=-2"} << "q/a.zip" << Items{"a.png=1", "bad.png=-2"} << "0:0..50";
        QTest::newRow("only unreadable images")
            << "p/a.zip" << Items{"bad.png=-2"} << "q/a.zip" << Items{"bad.png=-2"} << "";
    }
    // Runs each row under all three ways of sampling digests. The text must not depend on the
    // type, because the comparison works on complete lists and not on the digests sampled at
    // creation.
    void matchText()
    {
        QFETCH(QString, pathA);
        QFETCH(Items, a);
        QFETCH(QString, pathB);
        QFETCH(Items, b);
        QFETCH(QString, text);
        for (int type : {GrpSim::FIRST, GrpSim::BOUND2, GrpSim::FULL}) {
            ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, type);
            DataBinGroup d;
            NodeBinGroup* na = group(d, pathA, a);
            NodeBinGroup* nb = group(d, pathB, b);
            QVERIFY(na && nb);
            QCOMPARE(QString::fromLatin1(d.matchTextLocked(na, nb)), text);
            // Swapping the arguments must not change the text, so an edge reads the same whichever
            // node it is made from.
            QCOMPARE(QString::fromLatin1(d.matchTextLocked(nb, na)), text);
            // the lists are complete now: one digest per image name, kept by the stored nodes
            for (NodeBinGroup* n : {na, nb})
                QCOMPARE(n->md5.size(), GroupSource::imageNames(n->names).size());
            // The rows keep their groups below p and q, so removing these two gives the next type
            // an empty start.
            QDir(at("p")).removeRecursively();
            QDir(at("q")).removeRecursively();
        }
    }

    // Checks that comparing two groups fills in the digests that sampling left out. BOUND2 takes
    // the first two and last two of x's five images and so misses c.png, one of y's two pictures.
    // Without completion only one of two would match, giving 50 instead of 100.
    void completedListIsStored()
    {
        DataBinGroup d;
        NodeBinGroup* x = group(d, "x", {"a.png=1", "b.png=2", "c.png=3", "d.png=4", "e.png=5"});
        NodeBinGroup* y = group(d, "y", {"a.png=1", "c.png=3"});
        QVERIFY(x && y);
        QCOMPARE(x->md5, (QList<QByteArray>{md5Of(1), md5Of(2), md5Of(4), md5Of(5)})); // sampled
        // Cleared so that the check at the end can only be met by the comparison marking the node
        // as changed, which matters because its stored list has grown.
        x->bDirty = false;
        QCOMPARE(d.matchTextLocked(x, y), QByteArray("0:1..100"));
        QCOMPARE(x->md5, (QList<QByteArray>{md5Of(1), md5Of(2), md5Of(3), md5Of(4), md5Of(5)}));
        QVERIFY(x->bDirty);
    }

    // BOUND2 samples from both ends of the list, and the ends may overlap. With three images the
    // front gives 1, 2 and the back gives 2, 3, so digest 2 is filed twice. FIRST files one digest
    // and FULL files them all.
    void filedDigests_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("images");
        QTest::addColumn<QList<int>>("filed"); // seeds, with repeats
        QTest::newRow("BOUND2, five") << int(GrpSim::BOUND2) << 5 << QList<int>{1, 2, 4, 5};
        QTest::newRow("BOUND2, three") << int(GrpSim::BOUND2) << 3 << QList<int>{1, 2, 2, 3};
        QTest::newRow("BOUND2, two") << int(GrpSim::BOUND2) << 2 << QList<int>{1, 2, 2};
        QTest::newRow("BOUND2, one") << int(GrpSim::BOUND2) << 1 << QList<int>{1};
        QTest::newRow("FIRST, five") << int(GrpSim::FIRST) << 5 << QList<int>{1};
        QTest::newRow("FULL, five") << int(GrpSim::FULL) << 5 << QList<int>{1, 2, 3, 4, 5};
    }
    void filedDigests()
    {
        QFETCH(int, type);
        QFETCH(int, images);
        QFETCH(QList<int>, filed);
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, type);
        Items items;
        // With at most five images the names stay single digits, so order by name and order by
        // seed agree.
        for (int i = 1; i <= images; ++i)
            items << QString("%1.png=%1").arg(i);
        DataBinGroup d;
        NodeBinGroup* g = group(d, "g", items);
        QVERIFY(g);
        QList<QByteArray> want;
        for (int s : filed)
            want << md5Of(s);
        // Both lists are sorted because the order of the keys is not under test, but repeats are
        // kept and must agree in number.
        std::sort(want.begin(), want.end());
        QList<QByteArray> got = d.mFN.keys(g);
        std::sort(got.begin(), got.end());
        QCOMPARE(got, want);
    }

    // Two dots are refused only as a whole part of the path; inside a name, as in "a..b.png", they
    // are ordinary characters. Backslashes and drive letters are refused on every platform, not
    // just where they separate paths.
    void refusedEntryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a.png" << true;
        QTest::newRow("in a folder") << "sub/a.png" << true;
        QTest::newRow("dots in a name") << "a..b.png" << true;
        QTest::newRow("parent part") << "../a.png" << false;
        QTest::newRow("inner parent part") << "sub/../../a.png" << false;
        QTest::newRow("leading slash") << "/etc/a.png" << false;
        QTest::newRow("drive") << "C:/a.png" << false;
        QTest::newRow("drive without slash") << "C:a.png" << false;
        QTest::newRow("backslash") << "sub\\a.png" << false;
        QTest::newRow("backslash parent") << "..\\a.png" << false;
    }
    void refusedEntryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(GroupSource::isSafeEntryName(name), safe);
        // a zip group leaves such an entry out: not named, not sampled, not compared
        DataBinGroup d;
        ini()->setInt(IniKey::GRP_SIM_TYPE_DEF, GrpSim::FULL);
        // The first entry is a plain image, so the group still has a picture and gets a node even
        // when the second entry is refused.
        NodeBinGroup* g = group(d, "z.zip", {"0ok.png=1", name + "=2"});
        QVERIFY(g);
        QCOMPARE(g->names, safe ? (QStringList{"0ok.png", name}) : (QStringList{"0ok.png"}));
        QCOMPARE(g->md5.size(), safe ? 2 : 1);
        // The log is new for each row, so this text can only come from the archive just opened. It
        // has to be absent when the name is accepted.
        QCOMPARE(QString::fromLocal8Bit(readFile(at("log.txt"))).contains("left out"), !safe);
    }

    // Covers which paths become a group and what its lists hold. A folder's names list its images
    // only, while a zip's names keep entries such as readme.txt too; digests exist for images
    // alone in both, so the two lists of a zip may differ in length.
    void nodeFromPath()
    {
        DataBinGroup d;
        QVERIFY(makeFolder(at("g"), {"a.png=1", "s/b.png=2", "notes.txt=-1"}));
        QVERIFY(makeFolder(at("textonly"), {"a.txt=-1"}));
        QVERIFY(makeZipGroup(at("mixed.zip"), {"a.png=1", "readme.txt=-1"}));
        QVERIFY(makeZipGroup(at("noimage.zip"), {"readme.txt=-1"}));
        NodeBinGroup* g = d.newNodeFromPath(at("g"));
        QVERIFY(g && g->bDir);
        QCOMPARE(g->names, (QStringList{"a.png", "s/b.png"}));
        // A path without any image, or one that does not exist, gives null and leaves no node
        // behind.
        QVERIFY(!d.newNodeFromPath(at("textonly")));
        QVERIFY(!d.newNodeFromPath(at("noimage.zip")));
        QVERIFY(!d.newNodeFromPath(at("missing")));
        NodeBinGroup* z = d.newNodeFromPath(at("mixed.zip"));
        QVERIFY(z && !z->bDir);
        QCOMPARE(z->names, (QStringList{"a.png", "readme.txt"}));
        QCOMPARE(z->md5, QList<QByteArray>{md5Of(1)});
        // the same folder again, also under an uncleaned name: the group that holds it
        QCOMPARE(d.newNodeFromPath(at("g")), g);
        QCOMPARE(d.newNodeFromPath(at("g/../g/")), g);
        // Only g and z count: the three refused paths and the two repeated requests added nothing.
        QCOMPARE(d.nodeCount(1), 2);
        QCOMPARE(d.mFN.keys(g).size(), 3); // BOUND2 over two digests: the second twice
    }

    // An edge between two self groups is filed on side 1, and one between a self group and a query
    // group on side 2. Query groups are built by hand and added to side 2, since newNodeFromPath()
    // puts its groups on side 1.
    void edgeSide()
    {
        DataBinGroup d;
        const Items items = {"a.png=1"};
        NodeBinGroup* s1 = group(d, "s1", items);
        NodeBinGroup* s2 = group(d, "s2", items);
        QVERIFY(makeFolder(at("q1"), items) && makeFolder(at("q2"), items));
        auto* q1 = new NodeBinGroup(d.newNID(), at("q1"), {"a.png"}, {md5Of(1)}, 1);
        auto* q2 = new NodeBinGroup(d.newNID(), at("q2"), {"a.png"}, {md5Of(1)}, 1);
        QVERIFY(d.addNode(q1, 2) && d.addNode(q2, 2));
        Edge* ss = d.newEdge(s1, s2, false);
        Edge* sq = d.newEdge(s1, q1, false);
        QVERIFY(ss && sq);
        QCOMPARE(d.sideOfEdge(ss), 1);
        QCOMPARE(d.sideOfEdge(sq), 2);
        // The lookup takes the two ends in either order.
        QCOMPARE(d.findEdge(q1, s1), sq);
        QVERIFY(!d.newEdge(q1, q2, true)); // two query groups have no side
        // candidates by side: a self group asked for query candidates, and the other way
        QList<Node*> out;
        // The last argument is the side the edge would be filed on, not the side the candidates
        // come from: s1 asked with 2 gets the query groups, while q1 asked with 2 gets the self
        // groups. The list is refilled by each call and leaves out the node itself.
        d.findNeighbours(s1, out, 1);
        QCOMPARE(out, QList<Node*>{s2});
        d.findNeighbours(s1, out, 2);
        std::sort(out.begin(), out.end());
        QList<Node*> queries{q1, q2};
        std::sort(queries.begin(), queries.end());
        QCOMPARE(out, queries);
        d.findNeighbours(q1, out, 2);
        std::sort(out.begin(), out.end());
        QList<Node*> selves{s1, s2};
        std::sort(selves.begin(), selves.end());
        QCOMPARE(out, selves);
        // a raised edge stays, a default one goes
        sq->level = 5;
        // The refusal is reported as false and the edge stays on side 2, so the counts end at 0
        // and 1.
        QVERIFY(!d.dropEdge(s1, q1));
        QVERIFY(d.dropEdge(s2, s1));
        QCOMPARE(d.edgeCount(1), 0);
        QCOMPARE(d.edgeCount(2), 1);
    }

    // All sixteen groups share one picture, so g has fifteen candidates. With NE_MAX at 10 the ten
    // that come first by nodeIdLess remain; with 0 there is no limit.
    void candidatesCut()
    {
        ini()->setInt(IniKey::NE_MAX, 10);
        DataBinGroup d;
        QList<Node*> others;
        Node* g = group(d, "g", {"a.png=1"});
        for (int i = 0; i < 15; ++i)
            others << group(d, QString("o%1").arg(i), {"a.png=1"});
        // The result is compared without sorting it, so findNeighbours() has to deliver this order
        // itself.
        std::sort(others.begin(), others.end(), nodeIdLess);
        QList<Node*> out;
        d.findNeighbours(g, out, 1);
        QCOMPARE(out, others.mid(0, 10));
        ini()->setInt(IniKey::NE_MAX, 0);
        d.findNeighbours(g, out, 1);
        QCOMPARE(out, others);
    }

    // Each class is a half-open range over the sorted edges, with the best matches first. In the
    // first row 1:1:1 is class 1 at 0 to 1, 1:1:0 is class 2 at 1 to 2, and 0:1..100 is class 4 at
    // 2 to 3. Class 3 is empty at its place, 2 to 2, while class 5, which would start past the
    // last edge, comes back as 0 to 0.
    void classRanges_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("ranges"); // first, end of the classes 1 to 5
        QTest::newRow("three classes") << QStringList{"0:1..100", "1:1:1", "1:1:0"}
                                       << QList<int>{0, 1, 1, 2, 2, 2, 2, 3, 0, 0};
        QTest::newRow("percentages as text")
            << QStringList{"0:1..50", "0:1..100"} << QList<int>{0, 0, 0, 0, 0, 0, 0, 2, 0, 0};
        // Sorted, 1:1:1 is at 0, 1:0..100 at 1, 0:1..10 at 2 and the two 0:0 texts at 3 and 4, so
        // class 5 ends at 5. The empty text at index 5 belongs to none of the five classes.
        QTest::newRow("all five, an empty text last")
            << QStringList{"", "0:0..33", "1:0..100", "0:1..10", "1:1:1", "0:0..5"}
            << QList<int>{0, 1, 1, 1, 1, 2, 2, 3, 3, 5};
        QTest::newRow("empty side") << QStringList{} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void classRanges()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, ranges);
        DataBinGroup d;
        Node* a = group(d, "a", {"a.png=1"});
        Node* b = group(d, "b", {"a.png=1"});
        // The texts are set directly on edges between the same two nodes, so any mixture can be
        // tried without files that would produce it.
        for (const QString& t : texts)
            d.addEdge(a, b, new Edge(d.newEID(), t.toLatin1(), 1), 1);
        QList<int> got;
        for (int c = 1; c <= 5; ++c) {
            // Starting at -1 makes an output that edgeRange() leaves unset show up as a mismatch.
            int first = -1, end = -1;
            d.edgeRange(c, 1, first, end);
            got << first << end;
        }
        QCOMPARE(got, ranges);
        int first = -1, end = -1;
        // Class 0 stands for the whole side, including edges with an empty text.
        d.edgeRange(0, 1, first, end);
        QCOMPARE(QList<int>({first, end}), QList<int>({0, int(texts.size())}));
    }

    // The order is setNode() first, then reEdgeNode(), which works from the node's new lists. It
    // refreshes the edge text and fills the list with the neighbours affected. The first change
    // leaves one shared picture of two, hence 0:0..50; the second leaves none, and the edge is
    // removed.
    void reEdgeAfterChange()
    {
        DataBinGroup d;
        NodeBinGroup* x = group(d, "x", {"a.png=1", "b.png=2"});
        NodeBinGroup* y = group(d, "y", {"a.png=1", "b.png=2"});
        QVERIFY(d.newEdge(x, y, false));
        QCOMPARE(d.edgeAt(0, 1)->key, QByteArray("1:1:0"));
        // y's images change on disk and in the node: the edge's text follows
        NodeBinGroup fresh(y->nid, y->path, {"a.png", "c.png"}, {md5Of(1), md5Of(3)}, 1);
        // The replacement is a local object that carries y's id and path. y itself stays the node
        // in the data set, so pointers to it remain usable afterwards.
        d.setNode(y, &fresh);
        QList<Node*> out;
        d.reEdgeNode(y, out);
        QCOMPARE(d.edgeAt(0, 1)->key, QByteArray("0:0..50"));
        // The digest index has to follow the change as well: an old entry left behind would keep
        // offering y as a candidate for a picture it no longer has.
        QVERIFY(!d.containsFN(md5Of(2), y));
        QVERIFY(d.containsFN(md5Of(3), y));
        QCOMPARE(out, QList<Node*>{x}); // filed under b's digest, which y lost
        // nothing shared any more: the edge goes, and x is told
        NodeBinGroup other(y->nid, y->path, {"d.png"}, {md5Of(4)}, 1);
        d.setNode(y, &other);
        d.reEdgeNode(y, out);
        QCOMPARE(d.edgeCount(1), 0);
        QCOMPARE(out, QList<Node*>{x});
    }

    // Saves a data set, loads it into an empty one and compares both as text, then exports the
    // loaded one as CSV. The groups a, b and c.zip share picture 1, which gives three pairs; the
    // lone group checks that a node without edges survives.
    void dataFileRoundTrip()
    {
        DataBinGroup d;
        d.imode = 0;
        QList<NodeBinGroup*> gs = {
            group(d, "r/a", {"a.png=1", "b.png=2", "c.png=3"}), group(d, "r/b", {"a.png=1", "b.png=2", "c.png=3"}),
            group(d, "r/c.zip", {"a.png=1", "t.txt=-1", "z.png=9"}), group(d, "r/lone", {"l.png=7"})};
        for (NodeBinGroup* g : gs)
            QVERIFY(g);
        for (NodeBinGroup* g : gs) {
            for (Node* c : d.candidateNodes(g, 1))
                if (!d.findEdge(g, c))
                    d.newEdge(g, c, false);
        }
        QCOMPARE(d.edgeCount(1), 3);
        // Levels other than the default, one on a node and one on an edge, so that a file that
        // dropped them would be noticed.
        gs.at(3)->level = 4;
        d.findEdge(gs.at(0), gs.at(1))->level = 3;
        const QString f = at("round.bg.ruvo");
        ThreadDataSave save(&d, f, true);
        QCOMPARE(TestSupport::runDataFileThread(save).size(), 1);

        DataBinGroup back;
        back.imode = 0;
        ThreadDataLoad load(&back, f);
        QCOMPARE(TestSupport::runDataFileThread(load), QStringList{"round.bg.ruvo load end"});
        QCOMPARE(back.nodeCount(1), 4);
        // Describes a data set as sorted lines, one per node and one per edge. Ids are left out
        // and the two paths of an edge are sorted, so the comparison depends neither on numbering
        // nor on the order of storage.
        auto texts = [](DataBinGroup& data) {
            QStringList out;
            for (Node* n : data.sNs) {
                auto* g = static_cast<NodeBinGroup*>(n);
                QStringList md5;
                for (const QByteArray& m : g->md5)
                    md5 << QString::fromLatin1(m.toHex());
                out << QString("%1 %2 %3 %4 %5")
                           .arg(g->path, g->names.join(','), md5.join(','))
                           .arg(g->level)
                           .arg(g->bDir);
            }
            for (Edge* e : data.edges(1)) {
                QList<Node*> ns;
                data.nodesOfEdge(e, ns, 1);
                QStringList ps{ns.value(0)->path, ns.value(1)->path};
                ps.sort();
                out << ps.join('|') + " " + QString::fromLatin1(e->key) + " " + QString::number(e->level);
            }
            out.sort();
            return out;
        };
        QCOMPARE(texts(back), texts(d));
        // the export writes each pair with its match code
        const QString csv = at("e.csv");
        ThreadDataSaveCSV exportCsv(&back, csv, true);
        TestSupport::runDataFileThread(exportCsv);
        QStringList lines = QString::fromLocal8Bit(readFile(csv)).split('\n', Qt::SkipEmptyParts);
        lines.sort();
        // Each line holds the two paths, the match text and the edge's level. The archive has two
        // images, a.png and z.png, and shares one of them, hence 50; its text entry does not
        // count.
        QCOMPARE(lines,
                 (QStringList{at("r/a") + "," + at("r/b") + ",1:1:0,3", at("r/a") + "," + at("r/c.zip") + ",0:0..50,1",
                              at("r/b") + "," + at("r/c.zip") + ",0:0..50,1"}));
        // the loaded groups are filed under every digest of their lists
        for (Node* n : back.sNs) {
            // Loading has to rebuild the path lookup and the digest index too, or the loaded
            // groups could not be found as candidates later.
            QCOMPARE(back.findNode(n->path, 1), n);
            for (const QByteArray& m : static_cast<NodeBinGroup*>(n)->md5)
                QVERIFY(back.containsFN(m, n));
        }
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataBinGroup)
#include "TestDataBinGroup.moc"
