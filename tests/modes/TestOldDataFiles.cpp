/*
 * Writes data files in the layouts of versions 1_0 to 5_0 byte by byte, loads them with the
 * matching reader and compares the data set afterwards: nodes, edges, id counters, indexes and
 * view limits. Nodes and edges are turned into sorted text lines, so a test states its whole
 * expected result as a list of strings. The tests are table-driven, and a test that adds to
 * existing data first calls preload() to put one node there. The settings in IniMng are shared by
 * the whole process, so a test sets the values it later compares before it starts the load.
 */
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataLoad_5_0.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"
#include "modes/DataOpenCVFile.h"
#include "modes/ThreadAvgHashFileLoad.h"
#include "modes/ThreadBinFileLoad.h"
#include "modes/ThreadOpenCVFileLoad.h"
#include "support/DataTexts.h"
#include "support/LoadState.h"
#include "support/OldDataFiles.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::AVH;
using TestSupport::BF;
using TestSupport::layout5;
using TestSupport::limitsHeader;
using TestSupport::loadWithReader;
using TestSupport::newFileModeData;
using TestSupport::OCV;
using TestSupport::OldContents;
using TestSupport::olderLayout;
using TestSupport::OldLayout;
using TestSupport::oldNodeRecord;
using TestSupport::OldRow;
using TestSupport::oldRows;
using TestSupport::oldSample;
using TestSupport::StreamBytes;

// The feature text the record of that seed gives.
QString featureOf(int mode, char seed)
{
    // The digest is the seed byte sixteen times over: 'a' is 0x61, so the text is "61" repeated 16
    // times.
    if (mode == BF)
        return QString::fromLatin1(QByteArray(16, seed).toHex());
    // The seed's character code is the first bin and the next number the second: 'a' is 97 and
    // gives "97:0.5,98:0.25". Both values are exact in binary, so they print the same after being
    // stored as float or double.
    if (mode == OCV)
        return QStringLiteral("%1:0.5,%2:0.25").arg(int(seed)).arg(int(seed) + 1);
    return QString::fromLatin1(QByteArray(8, seed).toHex());
}

// Must format a loaded node exactly as featureOf() formats a seed, since the two are compared as
// plain text. The node's class decides the form, and "?" can match no expected feature.
QString featureText(const Node* n)
{
    if (auto* b = dynamic_cast<const NodeBinFile*>(n))
        return QString::fromLatin1(b->md5.toHex());
    if (auto* h = dynamic_cast<const NodeAvgHashFile*>(n))
        return QString::fromLatin1(h->feature.hashBytes.toHex());
    if (auto* o = dynamic_cast<const NodeOpenCVFile*>(n)) {
        QStringList bins;
        // The bins are written in the container's order. The text equals that of featureOf() when
        // the lower bin number comes first.
        for (auto it = o->feature.bins.constBegin(); it != o->feature.bins.constEnd(); ++it)
            bins << QStringLiteral("%1:%2").arg(it.key()).arg(double(it.value()));
        return bins.join(QLatin1Char(','));
    }
    return QStringLiteral("?");
}

// The self side's nodes as "nid|path|feature|level", sorted.
QStringList nodeTexts(Data& data)
{
    QStringList out;
    // The two-argument arg() fills the path and the feature in one pass, so a percent marker
    // inside the path is not replaced by the feature.
    for (Node* n : data.sNs)
        out << QStringLiteral("%1|%2|%3|%4").arg(n->nid).arg(n->path, featureText(n)).arg(n->level);
    // Sorting makes the result independent of the order in sNs. It is a text sort, so id 10 would
    // come before id 2; the expected lists here use one-digit ids.
    out.sort();
    return out;
}

// Whether the mode's index holds the node: the digest index, or a leaf in the tree.
bool isIndexed(Data& data, Node* n)
{
    // The node must be of the class that belongs to the data set's mode, because the static_cast
    // to NodeBinFile does no check.
    if (auto* bin = dynamic_cast<DataBinFile*>(&data))
        return bin->nodesOfKey(static_cast<NodeBinFile*>(n)->md5).contains(n);
    if (auto* avh = dynamic_cast<DataAvgHashFile*>(&data))
        return avh->kdTree.containsData(n);
    // The last case is taken without a test: a data set that is neither of the two above has to be
    // a DataOpenCVFile.
    return static_cast<DataOpenCVFile&>(data).kdTree.containsData(n);
}

// A data set as a load-add finds it: one node of stored id 5, so that the file's node 5 collides.
void preload(Data& data, int mode)
{
    // The node is built by reading a stored record, the same form the data files hold, so one
    // helper serves the three modes. Its seed 'm' and level 1 set it apart from the nodes of the
    // file.
    Node* n = newNodeForMode(mode);
    StreamBytes b;
    b.b = oldNodeRecord(mode, 5, QStringLiteral("/mine/x.jpg"), 'm', 1);
    QDataStream s(b.b);
    // The stream version has to be set before read(), as it decides how Qt types are decoded from
    // the bytes.
    s.setVersion(QDataStream::Qt_5_2);
    n->read(s);
    QVERIFY(data.addNode(n, 1));
    // The id counter must stand above every id in use. With 5 taken the next free id is 6, which
    // is what a colliding node from the file is expected to get.
    data.uniNID = 6;
}

// A row for each layout of oldRows(), holding its index there.
void addLayoutRows()
{
    QTest::addColumn<int>("layout");
    // The row stores an index because a test column needs a type known to Qt's meta-type system.
    // The test fetches the entry again with oldRows().at(), so oldRows() must give the same order
    // on every call.
    const QList<OldRow> all = oldRows();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).name) << i;
}

// The cache key of a data file is the hex MD5 of its path in the local 8-bit encoding. It depends
// on the exact spelling of the path, so it must be computed from the same string that is given to
// the reader.
QByteArray cacheKeyOf(const QString& fpath)
{
    return QCryptographicHash::hash(fpath.toLocal8Bit(), QCryptographicHash::Md5).toHex();
}

} // namespace

// Qt Test runs the private slots as tests, once per row of the slot with the same name and "_data"
// at its end. init() runs before every row and cleanupTestCase() once after the last test.
class TestOldDataFiles : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and is deleted with its contents afterwards. Files written
    // by one row are still there for the next, so a test writes its own input before loading.
    QTemporaryDir tmp;

private slots:
    void init() { TestSupport::initLoadSettings(tmp.path()); }
    void cleanupTestCase() { IniMng::release(); }

    // Each layout's file, added to a data set that holds a node of a colliding id.
    void layoutLoads_data() { addLayoutRows(); }
    // The sample file holds nodes 5, 7 and 9 and two edges between them. Loading it over
    // preload()'s node 5 checks the renumbering, the joining of edges to the renumbered nodes and
    // the paths in one go.
    void layoutLoads()
    {
        QFETCH(int, layout);
        const OldRow row = oldRows().at(layout);
        const int mode = row.mode;
        const bool keepIds = row.keepIds;
        const bool version5 = row.layout.version5;
        const QString base = tmp.path() + "/photos";
        QVERIFY(QDir().mkpath(base));
        const QString f = tmp.path() + "/old.ruvo";
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(row.layout, oldSample(mode, base)).bytes));
        // A value unlike the 0.7 in the 5_0 sample, so the last check can tell a limit taken from
        // the file from one left alone.
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.25);
        std::unique_ptr<Data> data = newFileModeData(mode);
        preload(*data, mode);

        // The whole message list is compared, so an additional warning or error also fails the
        // row.
        QCOMPARE(loadWithReader(*data, f), QStringList{"old.ruvo load end"});
        // 5 collides with the node there; where ids are kept, 7 and 9 stay
        const QString ids = keepIds ? "679" : "678";
        // The file's node 5 becomes 6. Where ids are kept the others stay 7 and 9; otherwise they
        // are numbered on as 7 and 8. Nodes a and b share one feature, and c lies outside the base
        // folder and keeps its absolute path.
        QCOMPARE(nodeTexts(*data),
                 QStringList({"5|/mine/x.jpg|" + featureOf(mode, 'm') + "|1",
                              QString("%1|%2/a.jpg|%3|1").arg(ids[0]).arg(base, featureOf(mode, 'a')),
                              QString("%1|%2/s/b.jpg|%3|2").arg(ids[1]).arg(base, featureOf(mode, 'a')),
                              QString("%1|/elsewhere/c.jpg|%2|3").arg(ids[2]).arg(featureOf(mode, 'c'))}));
        // The counter ends one past the highest id in use: 9 + 1 where ids are kept, 8 + 1 where
        // they are given anew.
        QCOMPARE(data->uniNID, keepIds ? 10 : 9);
        // Edges are named by the paths of their two nodes, so these lines are the same whether or
        // not the ids changed. A link still using the file's id 5 would show /mine/x.jpg here.
        QCOMPARE(TestSupport::edgeTexts(*data), QStringList({"/elsewhere/c.jpg|" + base + "/s/b.jpg|0.5|5",
                                                             base + "/a.jpg|" + base + "/s/b.jpg|1:0|2"}));
        QCOMPARE(data->uniEID, 2);
        QCOMPARE(data->mNEs.size(), 4);
        QCOMPARE(data->dirBase(), base);
        // the nodes are in the path map and the mode's index
        Node* a = data->findNode(base + "/a.jpg", 1);
        Node* b = data->findNode(base + "/s/b.jpg", 1);
        // The pointers are checked first because isIndexed() reads through them.
        QVERIFY(a && b);
        QCOMPARE(data->mPathNodes.size(), 4);
        // Nodes a and b have equal features, so the index must hold two nodes for one key; keeping
        // just the last one added would fail here.
        QVERIFY(isIndexed(*data, a));
        QVERIFY(isIndexed(*data, b));
        // only a 5_0 file carries the view limits
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE), version5 && mode != BF ? 0.7 : 0.25);
    }

    // Cut short anywhere, or with a count beyond what the file holds: refused, nothing added.
    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        const QString base = tmp.path() + "/photos";
        for (const OldRow& r : oldRows()) {
            // Besides the bytes, the file comes with a table of named offsets, which lets a row
            // cut or patch a chosen spot whatever the layout's size.
            const TestSupport::OldFile f = TestSupport::oldDataFile(r.layout, oldSample(r.mode, base));
            // Adds the rows common to damaged files and returns a function that adds further ones
            // under the same name prefix and mode.
            const TestSupport::DamagedRow row = TestSupport::addDamagedRows(r.name, r.mode, f, "node");
            const int nodes = f.at.value("nodes");
            row("cut in the magic", f.bytes.left(7));
            // Seven bytes past this offset lies beyond the node count but inside the first record,
            // so the count looks right and the data for it runs out.
            row("cut in the first node", f.bytes.left(nodes + 7));
            // A negative count passes a test that merely compares it with the bytes left, so it
            // needs a check of its own. The nodes before it have been read by then and must still
            // not be added.
            row("negative link count", TestSupport::patched(f.bytes, f.at.value("links"), -2));
        }
    }
    // A 5_0 file's mode header changes nothing either: the view limits and the extractor
    // parameters stay.
    void damagedFileChangesNothing()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(tmp.path() + "/photos"));
        const QString f = tmp.path() + "/damaged.ruvo";
        QVERIFY(TestSupport::writeFile(f, bytes));
        std::unique_ptr<Data> data = newFileModeData(mode);
        // With a node already present, a load that empties the data set can be told from one that
        // leaves it alone.
        preload(*data, mode);
        // nodeTexts is passed as a function, so the helper can take the text of the nodes at the
        // moments it needs it.
        TestSupport::checkDamagedLoad(*data, f, nodeTexts);
    }

    // A load that is stopped must leave the data set as it found it, in every layout.
    void stoppedLoadChangesNothing_data() { addLayoutRows(); }
    void stoppedLoadChangesNothing()
    {
        QFETCH(int, layout);
        const OldRow row = oldRows().at(layout);
        const int mode = row.mode;
        const QString f = tmp.path() + "/stopped.ruvo";
        // The file is whole and valid, so the stop is the sole reason for nothing being added.
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(row.layout, oldSample(mode, tmp.path())).bytes));
        std::unique_ptr<Data> data = newFileModeData(mode);
        preload(*data, mode);
        TestSupport::checkStoppedLoad(*data, f, nodeTexts);
    }

    // A file reaches only the reader of its exact magic; whatever none reads is refused.
    void routedByExactMagic_data()
    {
        // The magic is passed directly and no file is written; the result is the class name of the
        // chosen reader.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("magic");
        QTest::addColumn<QString>("reader");
        // ThreadDataLoad is also the expected reader for a magic that no older reader claims.
        const QString current = "ThreadDataLoad", v5 = "ThreadDataLoad_5_0";
        QTest::newRow("BF 7_0") << BF << "RUVO_BF_7_0" << current;
        QTest::newRow("BF 6_0") << BF << "RUVO_BF_6_0" << current;
        QTest::newRow("BF 5_0") << BF << "RUVO_BF_5_0" << v5;
        for (const char* m : {"RUVO_BF_4_0", "RUVO_BF_2_0", "RUVO_BF_1_1", "RUVO_BF_1_0", "RUVO_BDF_1_0"})
            QTest::newRow(m) << BF << m << "ThreadBinFileLoad";
        QTest::newRow("BF 3_0, never a layout") << BF << "RUVO_BF_3_0" << current;
        // A match on the beginning of the magic would send this one to the 4_0 reader.
        QTest::newRow("BF 4_0 with more after it") << BF << "RUVO_BF_4_0_1" << current;
        // The version at the end is 5_0 but the kind differs, so matching the version alone would
        // pick the wrong reader.
        QTest::newRow("Bin group 5_0 into Bin file") << BF << "RUVO_BG_5_0" << current;
        QTest::newRow("colour file into Bin file") << BF << "RUVO_CF_1_0" << current;
        QTest::newRow("OPENCVF 5_0") << OCV << "RUVO_OPENCVF_5_0" << v5;
        // The two CF magics also appear in the AvgHash rows below with another reader: the magic
        // alone does not decide, the data set's mode does too. The row names include the mode to
        // stay distinct.
        for (const char* m : {"RUVO_OPENCVF_4_0", "RUVO_CF_2_0", "RUVO_CF_1_0"})
            QTest::newRow(qPrintable(QString("%1 into OpenCV").arg(m))) << OCV << m << "ThreadOpenCVFileLoad";
        QTest::newRow("OpenCV group 5_0 into OpenCV file") << OCV << "RUVO_OG_5_0" << current;
        QTest::newRow("AVGHASHF 5_0") << AVH << "RUVO_AVGHASHF_5_0" << v5;
        for (const char* m : {"RUVO_AVGHASHF_4_0", "RUVO_CF_2_0", "RUVO_CF_1_0"})
            QTest::newRow(qPrintable(QString("%1 into AvgHash").arg(m))) << AVH << m << "ThreadAvgHashFileLoad";
        QTest::newRow("AvgHash group 5_0 into AvgHash file") << AVH << "RUVO_AVGHASHG_5_0" << current;
        QTest::newRow("AvgHash 2_0, never a layout") << AVH << "RUVO_AVGHASHF_2_0" << current;
        QTest::newRow("no magic") << AVH << "" << current;
    }
    void routedByExactMagic()
    {
        QFETCH(int, mode);
        QFETCH(QString, magic);
        QFETCH(QString, reader);
        std::unique_ptr<Data> data = newFileModeData(mode);
        QCOMPARE(TestSupport::readerFor(*data, magic, tmp.path() + "/routed.ruvo"), reader);
    }

    // A group file of version 5 (its own layout: no complete flag, no mode header) never
    // reaches the file modes' 5_0 reader, and its bytes never become view limits.
    void groupFileOfVersion5IsRefused()
    {
        const QString f = tmp.path() + "/group.avh_g.ruvo";
        StreamBytes b;
        b.str("RUVO_AVGHASHG_5_0").i32(0x3ff00000).str(tmp.path()).i32(0).i32(0).i32(0).i32(0);
        QVERIFY(TestSupport::writeFile(f, b.b));
        // Set before the load, so that bytes of the group file taken for a limit would show as a
        // changed value.
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 0.95);
        DataAvgHashFile data;
        // Set by hand, as in the other tests that build a data set without newFileModeData().
        data.imode = 0;
        QCOMPARE(loadWithReader(data, f), QStringList{"ERR UnSupport Format group.avh_g.ruvo"});
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH), 0.95);
        QCOMPARE(data.nodeCount(0), 0);
    }

    // A reader given a file it does not read, or a data set of another mode, refuses it.
    void readerRefusesWhatItDoesNotRead_data()
    {
        // These rows skip the routing and start a named reader directly, so the reader's own check
        // of magic and mode is what is tested. A row has either a magic foreign to the reader or a
        // data set of another mode.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("magic");
        QTest::newRow("5_0 reader, a 4_0 file") << "5_0" << BF << "RUVO_BF_4_0";
        QTest::newRow("5_0 reader, another mode's 5_0") << "5_0" << BF << "RUVO_OPENCVF_5_0";
        QTest::newRow("Bin file reader, a 5_0 file") << "BF" << BF << "RUVO_BF_5_0";
        QTest::newRow("Bin file reader, 3_0") << "BF" << BF << "RUVO_BF_3_0";
        // The magic is compared with regard to case.
        QTest::newRow("Bin file reader, lower case") << "BF" << BF << "ruvo_bf_4_0";
        QTest::newRow("Bin file reader, an OpenCV data set") << "BF" << OCV << "RUVO_BF_4_0";
        QTest::newRow("OpenCV reader, an AvgHash 4_0") << "OCV" << OCV << "RUVO_AVGHASHF_4_0";
        QTest::newRow("AvgHash reader, a Bin data set") << "AVH" << BF << "RUVO_CF_1_0";
    }
    void readerRefusesWhatItDoesNotRead()
    {
        QFETCH(QString, reader);
        QFETCH(int, mode);
        QFETCH(QString, magic);
        const QString f = tmp.path() + "/other.ruvo";
        // The body is a Bin file sample in an older layout whatever the magic says. The refusal
        // has to come from the magic or the mode, before the body matters.
        OldContents c = oldSample(BF, tmp.path());
        OldLayout l = olderLayout(magic, true, true, false);
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(l, c).bytes));
        std::unique_ptr<Data> data = newFileModeData(mode);
        // Declared after the data set, so it is destroyed first; the reader holds a plain pointer
        // to the data.
        std::unique_ptr<ThreadDataFile> t;
        if (reader == "5_0")
            t = std::make_unique<ThreadDataLoad_5_0>(data.get(), f);
        else if (reader == "BF")
            t = std::make_unique<ThreadBinFileLoad>(data.get(), f);
        else if (reader == "OCV")
            t = std::make_unique<ThreadOpenCVFileLoad>(data.get(), f);
        else
            t = std::make_unique<ThreadAvgHashFileLoad>(data.get(), f);
        QCOMPARE(TestSupport::runDataFileThread(*t), QStringList{"ERR UnSupport Format other.ruvo"});
        // No preload() here: the data set starts empty and must still be empty after the refusal.
        QCOMPARE(data->nodeCount(0), 0);
        QVERIFY(data->mPathNodes.isEmpty());
    }

    // Paths of the Windows program: "\" separates folders; a drive or a server is re-rooted with
    // the base folder where the layout re-roots, and is otherwise a file that is not here.
    void windowsPaths_data()
    {
        QTest::addColumn<QString>("magic");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // below the data file's folder; empty: not loaded
        // The data file lies in "<temp>/backup/photos". The base "C:\photos\2010" shares the
        // folder "photos" with it, so the base becomes "<temp>/backup/photos/2010" and a.jpg is
        // found below that.
        QTest::newRow("relative to a drive base") << "RUVO_BF_4_0"
                                                  << "C:\\photos\\2010"
                                                  << "a.jpg"
                                                  << "2010/a.jpg";
        QTest::newRow("backslashes") << "RUVO_BF_4_0"
                                     << "C:\\photos\\2010"
                                     << "s\\b.jpg"
                                     << "2010/s/b.jpg";
        // Drive letter and folders differ from the base in case, yet count as inside it, as
        // Windows paths ignore case. The file's own name is kept as written.
        QTest::newRow("absolute inside the base") << "RUVO_BF_4_0"
                                                  << "C:\\photos\\2010"
                                                  << "c:\\PHOTOS\\2010\\c.jpg"
                                                  << "2010/c.jpg";
        QTest::newRow("absolute elsewhere") << "RUVO_BF_4_0"
                                            << "C:\\photos\\2010"
                                            << "D:\\other\\e.jpg"
                                            << "";
        // On Windows "C:e.jpg" means a file in the current folder of drive C, so it is not
        // relative to the base and cannot be placed below it.
        QTest::newRow("drive-relative") << "RUVO_BF_4_0"
                                        << "C:\\photos\\2010"
                                        << "C:e.jpg"
                                        << "";
        // No folder name in the base matches one above the data file, so the data file's own
        // folder stands in for the base.
        QTest::newRow("no common folder") << "RUVO_BF_4_0"
                                          << "E:\\pics"
                                          << "a.jpg"
                                          << "a.jpg";
        // The base ends in "photos", the name of the data file's folder, so nothing is left to
        // append and "s/a.jpg" follows directly.
        QTest::newRow("server share") << "RUVO_BF_4_0"
                                      << "\\\\server\\share\\photos"
                                      << "s\\a.jpg"
                                      << "s/a.jpg";
        QTest::newRow("drive path, no base") << "RUVO_BF_4_0"
                                             << ""
                                             << "C:\\photos\\a.jpg"
                                             << "";
        // The base stays on its drive, so even a relative path ends up at a place that does not
        // exist here.
        QTest::newRow("1_0 does not re-root") << "RUVO_BF_1_0"
                                              << "C:\\photos"
                                              << "a.jpg"
                                              << "";
        QTest::newRow("1_0, absolute") << "RUVO_BF_1_0"
                                       << "C:\\photos"
                                       << "C:\\photos\\a.jpg"
                                       << "";
        QTest::newRow("5_0") << "RUVO_BF_5_0"
                             << "C:\\photos\\2010"
                             << "s\\b.jpg"
                             << "2010/s/b.jpg";
    }
    void windowsPaths()
    {
        QFETCH(QString, magic);
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir d;
        const QString folder = d.path() + "/backup/photos";
        QVERIFY(QDir().mkpath(folder));
        const QString f = folder + "/win.ruvo";
        OldContents c;
        c.base = base;
        // Node 0 carries the path under test. Node 1 is an ordinary absolute path that loads in
        // every row and serves as the other end of the edge.
        c.nodes = {oldNodeRecord(BF, 0, path, 'a', 1), oldNodeRecord(BF, 1, folder + "/z.jpg", 'a', 1)};
        c.edges = {{0, "1:0", 1}};
        // A link is an edge id followed by two node ids: edge 0 joins nodes 0 and 1.
        c.links = {{0, 0, 1}};
        const bool is5 = magic.endsWith("5_0");
        OldLayout l = is5 ? layout5(magic, QByteArray()) : olderLayout(magic, true, true, false);
        // 1_0 needs other layout flags than the versions after it, so the choice above is
        // replaced.
        if (magic == "RUVO_BF_1_0")
            l = olderLayout(magic, false, true, true);
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(l, c).bytes));
        DataBinFile data;
        data.imode = 0;
        QCOMPARE(loadWithReader(data, f), QStringList{"win.ruvo load end"});
        QStringList paths;
        for (Node* n : data.sNs) {
            // Picks out the node under test by its id. When that node is left out, z.jpg must not
            // move up to id 0, or it would be listed here.
            if (n->nid == 0)
                paths << n->path;
            // Outside Windows, Qt takes "C:\photos" for a relative path. Making it absolute would
            // put it below the current folder, which this check catches.
            QVERIFY2(!n->path.startsWith(QDir::currentPath() + "/"), qPrintable(n->path));
            QVERIFY2(!n->path.contains("\\") && !n->path.contains(":"), qPrintable(n->path));
        }
        QCOMPARE(paths, expected.isEmpty() ? QStringList() : QStringList{folder + "/" + expected});
        // An edge needs both of its nodes, so it goes when node 0 is not loaded.
        QCOMPARE(data.edgeCount(1), expected.isEmpty() ? 0 : 1);
    }

    void edgeOfThreeNodesIsDropped_data()
    {
        QTest::addColumn<int>("mode");
        // The same magic is loaded in two modes, as both read CF 2_0 files.
        QTest::newRow("CF 2_0 as OpenCV") << OCV;
        QTest::newRow("CF 2_0 as AvgHash") << AVH;
    }
    // An edge id that the links give three loaded nodes joins none of them: the edge is left
    // out, its nodes and the other edges load.
    void edgeOfThreeNodesIsDropped()
    {
        QFETCH(int, mode);
        QTemporaryDir d;
        const QString p = d.path();
        const QString f = p + "/three.ruvo";
        OldContents c;
        c.total = 3;
        c.nodes = {oldNodeRecord(mode, 0, p + "/a.jpg", 'a', 1), oldNodeRecord(mode, 1, p + "/b.jpg", 'a', 1),
                   oldNodeRecord(mode, 2, p + "/c.jpg", 'a', 1)};
        // Both edges have the value 0.5; the last number, 3 or 2, shows in the result which of
        // them was kept.
        c.edges = {{0, "0.5", 3}, {1, "0.5", 2}};
        // edge 0 at nodes 0, 1 and 2 (2 named twice), edge 1 at nodes 0 and 1
        c.links = {{0, 0, 1}, {0, 2, 2}, {1, 0, 1}};
        QVERIFY(TestSupport::writeFile(
            f, TestSupport::oldDataFile(olderLayout("RUVO_CF_2_0", true, false, true), c).bytes));
        std::unique_ptr<Data> data = newFileModeData(mode);
        QCOMPARE(loadWithReader(*data, f), QStringList{"three.ruvo load end"});
        QCOMPARE(data->nodeCount(1), 3);
        // Nodes 0 and 1 belong to the dropped edge as well, and still keep edge 1 between them.
        QCOMPARE(TestSupport::edgeTexts(*data), QStringList{p + "/a.jpg|" + p + "/b.jpg|0.5|2"});
    }

    void relativePathUnderEmptyBase_data()
    {
        QTest::addColumn<QString>("magic");
        QTest::newRow("1_0") << "RUVO_BF_1_0";
        QTest::newRow("4_0") << "RUVO_BF_4_0";
        QTest::newRow("5_0") << "RUVO_BF_5_0";
    }
    // A relative node path below an empty base folder is kept as it was stored, whatever folder
    // the program was started in.
    void relativePathUnderEmptyBase()
    {
        QFETCH(QString, magic);
        QTemporaryDir d;
        const QString f = d.path() + "/rel.ruvo";
        OldContents c;
        // The base folder is left empty in the contents. The second node is absolute, so the edge
        // has an end that does not depend on how the relative path is treated.
        c.nodes = {oldNodeRecord(BF, 0, "photos/a.jpg", 'a', 1), oldNodeRecord(BF, 1, d.path() + "/z.jpg", 'a', 1)};
        c.edges = {{0, "1:0", 1}};
        c.links = {{0, 0, 1}};
        OldLayout l = magic.endsWith("5_0") ? layout5(magic, QByteArray()) : olderLayout(magic, true, true, false);
        if (magic == "RUVO_BF_1_0")
            l = olderLayout(magic, false, true, true);
        QVERIFY(TestSupport::writeFile(f, TestSupport::oldDataFile(l, c).bytes));
        const QString before = QDir::currentPath();
        // The current folder is the data file's own, so resolving against it would give
        // "<temp>/photos/a.jpg" in place of the stored text.
        QVERIFY(QDir::setCurrent(d.path()));
        DataBinFile data;
        data.imode = 0;
        const QStringList messages = loadWithReader(data, f);
        // Restored before any result is compared: a failed QCOMPARE returns at once and would
        // leave the later tests in a folder that is about to be deleted.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(messages, QStringList{"rel.ruvo load end"});
        QStringList paths;
        for (Node* n : data.sNs)
            paths << n->path;
        paths.sort();
        QCOMPARE(paths, QStringList({d.path() + "/z.jpg", "photos/a.jpg"}));
        QCOMPARE(data.edgeCount(1), 1);
    }

    // A 4_0 placeholder takes its node from the file's cache folder when the ".sig" is valid.
    void placeholderFilledFromTheCache_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("magic");
        QTest::addColumn<bool>("validSig");
        QTest::newRow("BF 4_0") << BF << "RUVO_BF_4_0" << true;
        QTest::newRow("OPENCVF 4_0") << OCV << "RUVO_OPENCVF_4_0" << true;
        QTest::newRow("AVGHASHF 4_0") << AVH << "RUVO_AVGHASHF_4_0" << true;
        QTest::newRow("BF 4_0, no signature") << BF << "RUVO_BF_4_0" << false;
    }
    void placeholderFilledFromTheCache()
    {
        QFETCH(int, mode);
        QFETCH(QString, magic);
        QFETCH(bool, validSig);
        QTemporaryDir d;
        // The cache path is a setting the load depends on, so it has to be in place before the
        // reader starts.
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, d.path() + "/cache");
        const QString r = d.path();
        const QString f = r + "/cached.ruvo";
        OldContents c;
        c.base = r;
        // Node 1 is the placeholder: an empty path and level 0. Its seed 'x' differs from the
        // cached 'b', so a feature left over from the file would be noticed.
        c.nodes = {oldNodeRecord(mode, 0, "a.jpg", 'a', 1), oldNodeRecord(mode, 1, QString(), 'x', 0)};
        c.edges = {{0, "1:0", 3}};
        c.digests = {{QByteArray(16, 'a'), 0}};
        c.links = {{0, 0, 1}};
        QVERIFY(
            TestSupport::writeFile(f, TestSupport::oldDataFile(olderLayout(magic, true, mode == BF, false), c).bytes));
        // Blocks of this file lie in a folder named by its cache key, and the block written below
        // is called "0".
        const QString cacheDir = r + "/cache/0/" + QString::fromLatin1(cacheKeyOf(f));
        StreamBytes block;
        // The block is a head with the same key, a count of 1 and one node record. It has the
        // placeholder's id 1, with the real path, feature and level 5.
        block.cacheBlockHead(cacheKeyOf(f)).i32(1).b.append(oldNodeRecord(mode, 1, r + "/b.jpg", 'b', 5));
        QVERIFY(TestSupport::writeFile(cacheDir + "/0", block.b));
        // The signature holds the data file's path and a line end. Without it the same block must
        // not be used.
        if (validSig)
            QVERIFY(TestSupport::writeFile(cacheDir + "/.sig", f.toLocal8Bit() + "\n"));
        QFile df(f);
        QVERIFY(df.open(QIODevice::ReadWrite));
        // Moves the data file a minute into the past, so the cache files just written are newer
        // than it. Qt sets a file time only on an open file, hence the open() before.
        QVERIFY(df.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        df.close();
        std::unique_ptr<Data> data = newFileModeData(mode);
        // without the cache the placeholder is lost, and the load says so
        QCOMPARE(loadWithReader(*data, f),
                 QStringList{validSig
                                 ? QString("cached.ruvo load end")
                                 : QString("cached.ruvo load incomplete: 1 of 2 nodes of this file were in a cache "
                                           "that is gone")});
        const QString na = "0|" + r + "/a.jpg|" + featureOf(mode, 'a') + "|1";
        const QString nb = "1|" + r + "/b.jpg|" + featureOf(mode, 'b') + "|5";
        QCOMPARE(nodeTexts(*data), validSig ? QStringList({na, nb}) : QStringList{na});
        // The edge comes back with the cached node, and is left out when its second end is
        // missing.
        QCOMPARE(TestSupport::edgeTexts(*data),
                 validSig ? QStringList{r + "/a.jpg|" + r + "/b.jpg|1:0|3"} : QStringList());
    }

    // The view limits of a 5_0 mode header are taken only within 0 to 1.
    void viewLimitsOfVersion5_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("edge");
        QTest::addColumn<double>("expected");
        QTest::newRow("OpenCV, in range") << OCV << 0.6 << 0.6;
        QTest::newRow("OpenCV, above 1") << OCV << 7.5 << 0.25;
        // The lower bound belongs to the range: 0.0 is taken, while -0.5 leaves the 0.25 set
        // before the load.
        QTest::newRow("AvgHash, in range") << AVH << 0.0 << 0.0;
        QTest::newRow("AvgHash, negative") << AVH << -0.5 << 0.25;
        // Comparisons with NaN are false, so a test for "below 0 or above 1" would let it through;
        // the value has to be shown to lie inside the range.
        QTest::newRow("AvgHash, not a number") << AVH << qQNaN() << 0.25;
    }
    void viewLimitsOfVersion5()
    {
        QFETCH(int, mode);
        QFETCH(double, edge);
        QFETCH(double, expected);
        IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.25);
        const QString f = tmp.path() + "/limits.ruvo";
        OldContents c;
        c.base = tmp.path();
        c.nodes = {oldNodeRecord(mode, 0, "a.jpg", 'a', 1)};
        const QString magic = mode == OCV ? "RUVO_OPENCVF_5_0" : "RUVO_AVGHASHF_5_0";
        // The other two limits stay in range at 0.9 and 0.8, so the edge limit is what varies
        // between rows.
        QVERIFY(TestSupport::writeFile(
            f, TestSupport::oldDataFile(layout5(magic, limitsHeader(mode, 0.9, 0.8, edge)), c).bytes));
        std::unique_ptr<Data> data = newFileModeData(mode);
        QCOMPARE(loadWithReader(*data, f), QStringList{"limits.ruvo load end"});
        QCOMPARE(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE), expected);
        // A limit out of range is skipped on its own; the file is still accepted and its node
        // loaded.
        QCOMPARE(data->nodeCount(1), 1);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestOldDataFiles)
#include "TestOldDataFiles.moc"
