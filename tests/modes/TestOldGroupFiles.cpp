/*
 * Checks that group data files of an older layout load correctly in the three group modes, BG,
 * AVHG and OCVG, and that damaged or stopped loads add nothing. Tests that load a file have
 * TestSupport::oldDataFile turn records, edges and links into bytes, write them to a temporary
 * folder, and run a reader on a fresh data set. Nodes are then compared as sorted texts, by path
 * or by count, next to edges and id counters. Settings live in the IniMng singleton, so they must
 * be in place before a load starts.
 */
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/NodeBinGroup.h"
#include "data/ThreadDataLoad.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVGroup.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVGroup.h"
#include "support/DataTexts.h"
#include "support/LoadState.h"
#include "support/OldDataFiles.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

using TestSupport::AVHG;
using TestSupport::BG;
using TestSupport::groupLayout;
using TestSupport::loadWithReader;
using TestSupport::newGroupModeData;
using TestSupport::OCVG;
using TestSupport::OldContents;
using TestSupport::oldGroupRecord;

// The row loops run over these modes. A further mode would also need its own branch in modeName,
// featureText, isFolder and isIndexed, which otherwise take it for OCVG or give no text.
const int GROUP_MODES[] = {BG, AVHG, OCVG};

QString modeName(int mode)
{
    return mode == BG ? "BG" : mode == AVHG ? "AVGHASHG" : "OPENCVG";
}

// The features of a group, one character each: the seed it was written with.
QString featureText(const Node* n)
{
    // Group 5 of groupSample, written with seed 'a' and two file names, reads back as "ab": one
    // feature for each name, the seed rising by one. A feature of the wrong size shows as '?', and
    // a node of another type gives an empty text.
    QString out;
    if (auto* b = dynamic_cast<const NodeBinGroup*>(n)) {
        for (const QByteArray& d : b->md5)
            out += d.size() == 16 ? QChar(d.at(0)) : QChar('?');
    } else if (auto* h = dynamic_cast<const NodeAvgHashGroup*>(n)) {
        for (const FeatureAvgHash& f : h->features)
            out += f.hashBytes.size() == 8 ? QChar(f.hashBytes.at(0)) : QChar('?');
    } else if (auto* o = dynamic_cast<const NodeOpenCVGroup*>(n)) {
        // The size is tested before firstKey(), which must not be called on an empty map. The
        // exact comparison with 0.5f is sound because 0.5 has an exact binary form.
        for (const FeatureOpenCV& f : o->features)
            out +=
                f.bins.size() == 2 && f.bins.value(f.bins.firstKey()) == 0.5f ? QChar(f.bins.firstKey()) : QChar('?');
    }
    return out;
}

// Needs a group node of one of the three types, not null: the last cast is unchecked and takes
// whatever is left for an OpenCV group.
bool isFolder(const Node* n)
{
    if (auto* b = dynamic_cast<const NodeBinGroup*>(n))
        return b->bDir;
    if (auto* h = dynamic_cast<const NodeAvgHashGroup*>(n))
        return h->bDir;
    return static_cast<const NodeOpenCVGroup*>(n)->bDir;
}

// The self side's groups as "nid|path|names|features|level|D or Z", sorted.
QStringList nodeTexts(Data& data)
{
    QStringList out;
    for (Node* n : data.sNs)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(n->nid)
                   .arg(n->path, n->fileNames().join(','), featureText(n))
                   .arg(n->level)
                   .arg(isFolder(n) ? "D" : "Z");
    // Sorting drops the order of sNs from the comparison. It sorts as text, so "10|" would come
    // before "5|"; expected lists must be written in that order.
    out.sort();
    return out;
}

// Whether the mode's index holds the group: its first digest in the digest index, or a leaf.
bool isIndexed(Data& data, Node* n)
{
    // The data set's type decides the node's type, so the casts of n need a node of the same mode.
    // For a group without digests value(0) gives an empty key instead of reading past the end.
    if (auto* bin = dynamic_cast<DataBinGroup*>(&data))
        return bin->nodesOfKey(static_cast<NodeBinGroup*>(n)->md5.value(0)).contains(n);
    if (auto* avh = dynamic_cast<DataAvgHashGroup*>(&data))
        return avh->kdTree.containsData(n);
    return static_cast<DataOpenCVGroup&>(data).kdTree.containsData(n);
}

// A data set as a load-add finds it: one group of stored id 5, so that the file's group 5 collides.
void preload(Data& data, int mode)
{
    Node* n = newNodeForMode(mode);
    const QByteArray rec = oldGroupRecord(mode, 5, "/mine/x", {"m.jpg"}, 'm', 1, true);
    // The encoding of Qt types depends on the stream version, so it is pinned here instead of
    // following the Qt in use.
    QDataStream s(rec);
    s.setVersion(QDataStream::Qt_5_2);
    n->read(s);
    // A failed QVERIFY leaves only this helper; the calling test is marked as failed but carries
    // on.
    QVERIFY(data.addNode(n, 1));
    // The counter has to lie above the ids in use. With 5 taken and 6 next, the file's own group 5
    // is expected to come out as 6.
    data.uniNID = 6;
}

// Groups 5 (g1) and 7 (s/g2), folders sharing the feature 'a'; 9, a zip stored relative;
// 11, g1's path again; 13, a zip with an entry that leads outside it. Edges 3 (5-7) and 4
// (7-9) load; 6 (to the skipped 11) and 8 (to the refused 13), 10 (never linked) and 12 (to a
// group the file lacks) do not; then padding.
OldContents groupSample(int mode, const QString& base)
{
    OldContents c;
    c.total = 30;
    c.base = base;
    // The arguments after the mode are id, path, file names, feature seed, level and whether the
    // group is a folder.
    c.nodes = {oldGroupRecord(mode, 5, "g1", {"a.jpg", "b.jpg"}, 'a', 1, true),
               oldGroupRecord(mode, 7, "s/g2", {"c.jpg"}, 'a', 2, true),
               oldGroupRecord(mode, 9, "arch/z.zip", {"x/d.jpg"}, 'c', 3, false),
               oldGroupRecord(mode, 11, "g1", {"a.jpg"}, 'a', 4, true),
               oldGroupRecord(mode, 13, "bad.zip", {"../e.jpg"}, 'e', 1, false)};
    // An edge is given as id, key and level; which groups it joins stands apart, in the links
    // below.
    c.edges = {{3, "1:0", 2}, {4, "0.5", 5}, {6, "1:0", 1}, {8, "1:1", 1}, {10, "1:1", 7}, {12, "1:1", 1}};
    // One digest for each feature, with the id of its group: group 5 has two names and so two
    // entries. The groups that will not load, 11 and 13, are listed as well, so their digests must
    // not bring them in.
    c.digests = {{QByteArray(16, 'a'), 5}, {QByteArray(16, 'b'), 5},  {QByteArray(16, 'a'), 7},
                 {QByteArray(16, 'c'), 9}, {QByteArray(16, 'a'), 11}, {QByteArray(16, 'e'), 13}};
    // A link is an edge id and the ids of its two groups. Edge 10 has none, and 99 is no group of
    // this file.
    c.links = {{3, 5, 7}, {6, 7, 11}, {4, 7, 9}, {8, 5, 13}, {12, 9, 99}, {-1, -1, -1}};
    return c;
}

void addModeRows()
{
    QTest::addColumn<int>("mode");
    for (int m : GROUP_MODES)
        QTest::newRow(qPrintable(modeName(m))) << m;
}

// An edge as TestSupport::edgeTexts shows it.
QString edgeText(QString a, QString b, const QString& keyAndLevel)
{
    // The smaller path goes first, so that the order in which an edge holds its ends does not
    // matter. In BG mode the zip lies under the working folder, and whether that sorts before the
    // base folder depends on where the test runs.
    if (b < a)
        std::swap(a, b);
    return a + '|' + b + '|' + keyAndLevel;
}

} // namespace

// Each test with a _data function runs once per row, and QFETCH takes the row's values by column
// name. A column renamed in one of the two must be renamed in the other.
class TestOldGroupFiles : public QObject
{
    Q_OBJECT
private:
    // Shared by the tests for the life of the object, so each test that writes here uses a file
    // name of its own. Tests that depend on which folders exist make a temporary folder for
    // themselves.
    QTemporaryDir tmp;

private slots:
    // Qt Test calls this before each data row, not once per function, so the load settings are set
    // up again after a row that changed some.
    void init() { TestSupport::initLoadSettings(tmp.path()); }
    void cleanupTestCase() { IniMng::release(); }

    // Each group layout, added to a data set that holds a group of a colliding id.
    void layoutLoads_data() { addModeRows(); }
    void layoutLoads()
    {
        QFETCH(int, mode);
        const QString base = tmp.path() + "/photos";
        QVERIFY(QDir().mkpath(base));
        const QString f = tmp.path() + "/old.ruvo";
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(groupLayout(mode), groupSample(mode, base)).bytes));
        // A value set before the load, so that the check at the end can tell whether the reader
        // touched it.
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.25);
        std::unique_ptr<Data> data = newGroupModeData(mode);
        preload(*data, mode);

        QCOMPARE(loadWithReader(*data, f), QStringList{"old.ruvo load end"});
        // the Bin group layout never stored zip paths below the base folder
        const QString zip = (mode == BG ? QDir::currentPath() : base) + "/arch/z.zip";
        // The file's group 5 comes out as 6 because the preloaded group holds 5, while 7 and 9 are
        // free and keep their ids. Groups 11 and 13 must not appear.
        QCOMPARE(nodeTexts(*data), QStringList({"5|/mine/x|m.jpg|m|1|D", "6|" + base + "/g1|a.jpg,b.jpg|ab|1|D",
                                                "7|" + base + "/s/g2|c.jpg|a|2|D", "9|" + zip + "|x/d.jpg|c|3|Z"}));
        // The highest id in use is 9, so the next is 10; the skipped ids 11 and 13 must not push
        // the counter up.
        QCOMPARE(data->uniNID, 10);
        QStringList edges = {edgeText(base + "/g1", base + "/s/g2", "1:0|2"), edgeText(base + "/s/g2", zip, "0.5|5")};
        edges.sort();
        QCOMPARE(TestSupport::edgeTexts(*data), edges);
        // Two edges were added, so the counter stands at 2, not at 5 as it would if it followed
        // the stored ids 3 and 4.
        QCOMPARE(data->uniEID, 2);
        QCOMPARE(data->mNEs.size(), 4);
        QCOMPARE(data->dirBase(), base);
        // One path for each group, the preloaded one included. An entry left behind by a refused
        // group would show here as a fifth.
        QCOMPARE(data->mPathNodes.size(), 4);
        for (const QString& p : {base + "/g1", base + "/s/g2", zip}) {
            Node* n = data->findNode(p, 1);
            // The null check has to come first, since isIndexed reads from the node.
            QVERIFY2(n, qPrintable(p));
            QVERIFY2(isIndexed(*data, n), qPrintable(p));
        }
        // the layout has no mode header: the view limits stay
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE), 0.25);
    }

    // Cut short anywhere, or with a count beyond what the file holds: refused, nothing added.
    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        const QString base = tmp.path() + "/photos";
        for (int mode : GROUP_MODES) {
            const TestSupport::OldFile f = TestSupport::oldDataFile(groupLayout(mode), groupSample(mode, base));
            // The returned function adds the rows below, which depend on the group layout: it
            // takes a label and the damaged bytes.
            const TestSupport::DamagedRow row = TestSupport::addDamagedRows(modeName(mode), mode, f, "group");
            const QByteArray& good = f.bytes;
            // The offset of the node count, from which the cuts and patches below are measured.
            const int nodes = f.at.value("nodes");
            row("cut in the magic", good.left(9));
            // QDataStream writes a string as a four-byte length and two bytes per character. Going
            // back over the base's characters, its length and two bytes more ends inside the total
            // that stands before it.
            row("cut in the total", good.left(nodes - base.size() * 2 - 6));
            // This is nodes + 22. The name count starts at nodes + 16, or + 17 for BG, and takes
            // four bytes, so the cut falls inside the length of the first name in each layout.
            row("cut in the first group's names", good.left(nodes + 4 + 4 + 4 + 4 + 6));
            // The largest signed 32-bit number, far more names than the file has bytes. The BG
            // record has one byte more before its name count.
            row("huge name count", TestSupport::patched(good, nodes + 16 + (mode == BG ? 1 : 0), 0x7fffffff));
            row("negative node count", TestSupport::patched(good, nodes, -1));
        }
    }
    // The layouts have no mode header: the view limits and the extractor parameters stay too.
    void damagedFileChangesNothing()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(tmp.path() + "/photos"));
        const QString f = tmp.path() + "/damaged.ruvo";
        QVERIFY(TestSupport::writeFile(f, bytes));
        std::unique_ptr<Data> data = newGroupModeData(mode);
        // The group already there gives the check something that a failed load could lose or
        // change.
        preload(*data, mode);
        TestSupport::checkDamagedLoad(*data, f, nodeTexts);
    }

    void stoppedLoadChangesNothing_data() { addModeRows(); }
    // The file itself is good, so the stop is the only reason for nothing to be added.
    void stoppedLoadChangesNothing()
    {
        QFETCH(int, mode);
        const QString f = tmp.path() + "/stopped.ruvo";
        QVERIFY(TestSupport::writeFile(
            f, TestSupport::oldDataFile(groupLayout(mode), groupSample(mode, tmp.path())).bytes));
        std::unique_ptr<Data> data = newGroupModeData(mode);
        preload(*data, mode);
        TestSupport::checkStoppedLoad(*data, f, nodeTexts);
    }

    // A group file reaches its mode's reader by its exact magic; whatever none reads is refused.
    void routedByExactMagic_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("magic");
        QTest::addColumn<QString>("reader");
        const QString current = "ThreadDataLoad";
        QTest::newRow("BG 5_0") << BG << "RUVO_BG_5_0"
                                << "ThreadBinGroupLoad";
        QTest::newRow("AVGHASHG 5_0") << AVHG << "RUVO_AVGHASHG_5_0"
                                      << "ThreadAvgHashGroupLoad";
        QTest::newRow("OPENCVG 5_0") << OCVG << "RUVO_OPENCVG_5_0"
                                     << "ThreadOpenCVGroupLoad";
        // From here on each magic misses the three above by its version, its tag, the mode of the
        // data set or the letter case, and the choice must fall to the current reader.
        QTest::newRow("BG 7_0") << BG << "RUVO_BG_7_0" << current;
        QTest::newRow("BG 4_0, never a layout") << BG << "RUVO_BG_4_0" << current;
        QTest::newRow("AVGHASHG 4_0, never a layout") << AVHG << "RUVO_AVGHASHG_4_0" << current;
        QTest::newRow("OG 5_0, the tag's own") << OCVG << "RUVO_OG_5_0" << current;
        QTest::newRow("AvgHash group 5_0 into OpenCV group") << OCVG << "RUVO_AVGHASHG_5_0" << current;
        QTest::newRow("Bin file 4_0 into Bin group") << BG << "RUVO_BF_4_0" << current;
        QTest::newRow("BG 5_0 in lower case") << BG << "ruvo_bg_5_0" << current;
    }
    void routedByExactMagic()
    {
        QFETCH(int, mode);
        QFETCH(QString, magic);
        QFETCH(QString, reader);
        std::unique_ptr<Data> data = newGroupModeData(mode);
        QCOMPARE(TestSupport::readerFor(*data, magic, tmp.path() + "/routed.ruvo"), reader);
    }

    // A group with a file name that could lead outside it is not loaded, nor are its edges.
    void unsafeNamesAreRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bDir");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loaded");
        for (int mode : GROUP_MODES) {
            const QString m = modeName(mode);
            // The lambda holds m and mode by reference, so it is made anew for each mode and must
            // not outlive the loop pass.
            const auto row = [&](const char* what, bool dir, const QString& name, bool loaded) {
                QTest::newRow(qPrintable(m + ", " + what)) << mode << dir << name << loaded;
            };
            // The first ".." goes from x back to the top of the zip, the second leads out of it,
            // so looking at the start of the name is not enough.
            row("zip, parent part", false, "x/../../e.jpg", false);
            row("zip, leading slash", false, "/etc/e.jpg", false);
            // A drive without a slash after it, which a test for absolute paths that looks for a
            // leading "/" would let through.
            row("zip, drive", false, "C:e.jpg", false);
            // The name is "..\e.jpg". Where "/" is the separator it is one plain file name, so the
            // backslash has to count as a separator too.
            row("zip, backslash", false, "..\\e.jpg", false);
            row("zip, empty name", false, "", false);
            row("folder, parent part", true, "../e.jpg", false);
            // Two dots count only as a whole path part; "a..b" is an ordinary folder name and must
            // load.
            row("zip, dots inside a name", false, "a..b/e.jpg", true);
        }
    }
    void unsafeNamesAreRefused()
    {
        QFETCH(int, mode);
        QFETCH(bool, bDir);
        QFETCH(QString, name);
        QFETCH(bool, loaded);
        const QString base = tmp.path();
        const QString f = base + "/names.ruvo";
        OldContents c;
        c.base = base;
        // The first group is sound and has to load in every row. The second has a good name before
        // the tested one, so a single bad name must refuse the whole group. Its path is absolute
        // because BG would not put a relative zip path below the base.
        c.nodes = {oldGroupRecord(mode, 0, "ok", {"a.jpg"}, 'a', 1, true),
                   oldGroupRecord(mode, 1, base + "/g.zip", {"a.jpg", name}, 'a', 1, bDir)};
        c.edges = {{0, "1:0", 1}};
        c.digests = {{QByteArray(16, 'a'), 0}, {QByteArray(16, 'a'), 1}};
        c.links = {{0, 0, 1}};
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(groupLayout(mode), c).bytes));
        std::unique_ptr<Data> data = newGroupModeData(mode);
        QCOMPARE(loadWithReader(*data, f), QStringList{"names.ruvo load end"});
        QCOMPARE(data->findNode(base + "/g.zip", 1) != nullptr, loaded);
        // A refused group leaves the other one alone: one node, no edge and one path, though the
        // load itself still ends normally.
        QCOMPARE(data->nodeCount(1), loaded ? 2 : 1);
        QCOMPARE(data->edgeCount(1), loaded ? 1 : 0);
        QCOMPARE(data->mPathNodes.size(), loaded ? 2 : 1);
    }

    // With LOAD_SAFE, a group whose folder is gone or that has no feature is skipped.
    void loadSafe_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("featured");
        QTest::addColumn<bool>("loadSafe");
        QTest::addColumn<bool>("loaded");
        for (int mode : GROUP_MODES) {
            const QString m = modeName(mode);
            QTest::newRow(qPrintable(m + ", there, featured")) << mode << true << true << true << true;
            QTest::newRow(qPrintable(m + ", there, no feature")) << mode << true << false << true << false;
            QTest::newRow(qPrintable(m + ", gone")) << mode << false << true << true << false;
            // Neither the folder nor a feature is there, yet the group loads, because both checks
            // depend on LOAD_SAFE.
            QTest::newRow(qPrintable(m + ", gone, no LOAD_SAFE")) << mode << false << false << false << true;
        }
    }
    void loadSafe()
    {
        QFETCH(int, mode);
        QFETCH(bool, exists);
        QFETCH(bool, featured);
        QFETCH(bool, loadSafe);
        QFETCH(bool, loaded);
        // A new folder for each row: in the shared one, the "g" made for an earlier row would
        // still be there when a row wants it gone.
        QTemporaryDir d;
        const QString base = d.path();
        QVERIFY(QDir().mkpath(base + "/kept"));
        if (exists)
            QVERIFY(QDir().mkpath(base + "/g"));
        // Set after init() has run and before the load, so that the row's value is the one in
        // force.
        IniMng::instance()->setBool(IniKey::LOAD_SAFE, loadSafe);
        const QString f = base + "/safe.ruvo";
        OldContents c;
        c.base = base;
        // The first group has its folder and a feature in every row and shows that the load
        // worked. Seed 0 stands for a group without features.
        c.nodes = {oldGroupRecord(mode, 0, "kept", {"a.jpg"}, 'a', 1, true),
                   oldGroupRecord(mode, 1, "g", {"b.jpg"}, featured ? 'a' : 0, 1, true)};
        c.edges = {{0, "1:0", 1}};
        c.digests = {{QByteArray(16, 'a'), 0}};
        c.links = {{0, 0, 1}};
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(groupLayout(mode), c).bytes));
        std::unique_ptr<Data> data = newGroupModeData(mode);
        QCOMPARE(loadWithReader(*data, f), QStringList{"safe.ruvo load end"});
        QVERIFY(data->findNode(base + "/kept", 1));
        QCOMPARE(data->findNode(base + "/g", 1) != nullptr, loaded);
        QCOMPARE(data->edgeCount(1), loaded ? 1 : 0);
    }

    // Paths of the Windows program: "\" separates folders, and a drive path is re-rooted with
    // the base folder or else names nothing here; a relative zip path of the Bin group layout
    // stays off the base.
    void windowsPaths_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("bDir");
        QTest::addColumn<QString>("expected"); // "@" the data file's folder, "." the working folder
        for (int mode : GROUP_MODES) {
            const QString m = modeName(mode);
            const auto row = [&](const char* what, const QString& path, bool dir, const QString& expected) {
                QTest::newRow(qPrintable(m + ", " + what)) << mode << path << dir << expected;
            };
            // The stored base is C:\photos\2010 and the data file lies in a folder named photos.
            // That folder takes the place of C:\photos, so the base becomes "@/2010" and "s\g" is
            // found below it.
            row("folder below the base", "s\\g", true, "@/2010/s/g");
            // Folder names of a drive path match whatever their case, so PHOTOS fits the base's
            // photos; the zip row does the same with the drive letter.
            row("folder on the drive, inside the base", "C:\\PHOTOS\\2010\\g", true, "@/2010/g");
            // An empty expected path means that the group is not loaded.
            row("folder on another drive", "D:\\other\\g", true, "");
            row("zip on the drive, inside the base", "c:\\photos\\2010\\z.zip", false, "@/2010/z.zip");
            row("zip on another drive", "D:\\z.zip", false, "");
            row("zip, relative", "s\\z.zip", false, mode == BG ? "./s/z.zip" : "@/2010/s/z.zip");
        }
    }
    void windowsPaths()
    {
        QFETCH(int, mode);
        QFETCH(QString, path);
        QFETCH(bool, bDir);
        QFETCH(QString, expected);
        QTemporaryDir d;
        const QString folder = d.path() + "/backup/photos";
        QVERIFY(QDir().mkpath(folder));
        const QString f = folder + "/win.ruvo";
        OldContents c;
        c.base = "C:\\photos\\2010";
        // The second group has a path of this system and loads in every row. It is the other end
        // of the edge, so the edge count also tells whether the tested group came in.
        c.nodes = {oldGroupRecord(mode, 0, path, {"a.jpg"}, 'a', 1, bDir),
                   oldGroupRecord(mode, 1, folder + "/k", {"a.jpg"}, 'a', 1, true)};
        c.edges = {{0, "1:0", 1}};
        c.links = {{0, 0, 1}};
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(groupLayout(mode), c).bytes));
        std::unique_ptr<Data> data = newGroupModeData(mode);
        QCOMPARE(loadWithReader(*data, f), QStringList{"win.ruvo load end"});
        QStringList paths;
        for (Node* n : data->sNs) {
            if (n->path != folder + "/k")
                paths << n->path;
            QVERIFY2(!n->path.contains("\\") && !n->path.contains(":"), qPrintable(n->path));
        }
        QString want = expected;
        // Both patterns are tied to the start, so only the leading marker is replaced: in
        // "./s/z.zip" the dot before "zip" stays.
        want.replace(QRegularExpression("^@"), folder).replace(QRegularExpression("^\\."), QDir::currentPath());
        // An empty text must become an empty list, since a list holding one empty text would not
        // compare equal to it.
        QCOMPARE(paths, expected.isEmpty() ? QStringList() : QStringList{want});
        QCOMPARE(data->edgeCount(1), expected.isEmpty() ? 0 : 1);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestOldGroupFiles)
#include "TestOldGroupFiles.moc"
