/*
 * Saves data sets of duplicate files to a data file, loads such files back and compares status
 * texts, file bytes, nodes, edges and cache folders with what is expected. Most cases build a
 * DataBinFile by hand or from small real files, run one ThreadDataSave or ThreadDataLoad over it,
 * and then look at both the data set and the disk. Expected files are put together byte by byte,
 * so the on-disk layout itself is pinned and a load can be fed damaged or hand-made input. Cases
 * about the cache save nodes as placeholders, whose contents a later load takes from a folder
 * keyed by the data file's path.
 */
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "modes/DataBinFile.h"
#include "support/CacheSetup.h"
#include "support/DataTexts.h"
#include "support/FileSizeLimit.h"
#include "support/HostileTree.h"
#include "support/LoadState.h"
#include "support/OldDataFiles.h"
#include "support/StreamBytes.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using TestSupport::runDataFileThread;
using TestSupport::StreamBytes;

// Runs a save to its end and returns the status texts it reported. Callers compare the whole list
// with a single text, so a second message or a missing one fails the test as well. With complete
// false, nodes whose cache block is on disk may be written as placeholders instead of full
// records.
QStringList save(Data& data, const QString& fpath, bool complete)
{
    ThreadDataSave t(&data, fpath, complete);
    return runDataFileThread(t);
}

// Loads into whatever the data set already holds: nodes of the file are added to those present,
// which the tests about colliding ids and repeated loads build on.
QStringList load(Data& data, const QString& fpath)
{
    ThreadDataLoad t(&data, fpath);
    return runDataFileThread(t);
}

// The end of a save that wrote placeholders: it names the folder the file needs.
QString savedWithCache(const QString& name, int placeholders, int all, const QString& dir)
{
    // Each arg call fills the lowest numbered marker still left, so the calls have to stay in the
    // order of the markers.
    return QStringLiteral("%1 save end: %2 of its %3 nodes are kept in the cache folder %4; moving or renaming the "
                          "file or clearing that folder loses them")
        .arg(name)
        .arg(placeholders)
        .arg(all)
        .arg(dir);
}

// Expected text of a load that could not fill some placeholders. The first number counts the lost
// nodes, the second the nodes the file lists, so 4 of 12 goes with 8 nodes in the data set
// afterwards.
QString loadedInPart(const QString& name, int lost, int all)
{
    return QStringLiteral("%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone")
        .arg(name)
        .arg(lost)
        .arg(all);
}

// The nodes of the self side as "nid|path|md5 hex|level", sorted.
QStringList nodeTexts(Data& data, bool withNid = true)
{
    QStringList out;
    // A node whose block has been moved to the cache has an empty path, so callers take these
    // texts before they switch cache mode on or after they switch it off again.
    for (Node* n : data.sNs) {
        auto* b = dynamic_cast<NodeBinFile*>(n);
        out << (withNid ? QString::number(n->nid) + '|' : QString()) + n->path + '|' +
                   QString::fromLatin1(b ? b->md5.toHex() : QByteArray("?")) + '|' + QString::number(n->level);
    }
    // Sorting makes two data sets comparable whatever order their lists are in. It is a sort of
    // text, so id 10 comes before id 2; that does no harm as long as both sides of a comparison
    // come from here or use ids of one digit.
    out.sort();
    return out;
}

// Name of the cache folder that belongs to a data file: the MD5 of its path in the local 8-bit
// encoding, as 32 hex digits. The key depends on the path alone, not on the contents, so a renamed
// or moved file leads to another folder.
QByteArray keyOf(const QString& fpath)
{
    return QCryptographicHash::hash(fpath.toLocal8Bit(), QCryptographicHash::Md5).toHex();
}

// One file per name with the given contents, and the Bin file data set a search gives.
void buildFromFiles(DataBinFile& data, const QString& dir, const QList<QPair<QString, QByteArray>>& files)
{
    // Files are added one after the other, and each new node gets an edge to every candidate found
    // for it among the nodes so far. Three files with equal bytes therefore end with 3 edges, and
    // a file with bytes of its own gets none.
    for (const auto& f : files) {
        const QString p = dir + '/' + f.first;
        // A failing QVERIFY returns from this helper, not from the test that called it. The
        // failure is recorded, but the caller goes on with a data set that is partly built.
        QVERIFY(TestSupport::writeFile(p, f.second));
        NodeBinFile* n = data.newNodeFromPath(p);
        QVERIFY(n);
        const QList<Node*> cands = data.candidateNodes(n, 1);
        for (Node* c : cands)
            data.newEdge(n, c, false);
    }
}

// Cache folders below dir with blocks of two nodes and a budget of one byte, and twelve files
// f00.png .. f11.png in dir whose bytes repeat every three, searched into data.
void buildCachedTwelve(DataBinFile& data, const QString& dir)
{
    TestSupport::useCache(dir + "/cache", 2, 1);
    data.imode = 0;
    QList<QPair<QString, QByteArray>> files;
    // The contents are "0", "1" and "2" in turn, which gives three groups of four equal files:
    // f00, f03, f06 and f09 hold "0". Twelve nodes in blocks of two make six blocks, the number
    // the placeholder counts in the cache tests are worked out from.
    for (int i = 0; i < 12; ++i)
        files.append({QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0')), QByteArray::number(i % 3)});
    buildFromFiles(data, dir, files);
}

// The small data set whose file is pinned below.
void buildSmall(DataBinFile& data)
{
    // The ids come out as nodes 0, 1, 2 and edge 0, and smallFileBytes() spells out the same ids,
    // paths, digests and levels. A change to one of the two needs the same change in the other.
    // The third node lies outside the base folder on purpose, so that its stored path has to climb
    // out of it.
    data.setDirBase("/r");
    QVERIFY(data.addNode(new NodeBinFile(data.newNID(), "/r/a.jpg", QByteArray(16, '\x11'), 1), 1));
    QVERIFY(data.addNode(new NodeBinFile(data.newNID(), "/r/s/b.jpg", QByteArray(16, '\x11'), 2), 1));
    QVERIFY(data.addNode(new NodeBinFile(data.newNID(), "/other/c.jpg", QByteArray(16, '\x22'), 1), 1));
    data.addEdge(data.sNs.at(0), data.sNs.at(1), new Edge(data.newEID(), "1:0", 3), 1);
}

// The exact file buildSmall() must give. The order is magic, complete flag, progress total, base
// folder, then the node, edge and link blocks, each led by its count. Several tests also cut this
// array short or load it as a valid file.
QByteArray smallFileBytes()
{
    StreamBytes b;
    // The progress total counts each node once and each edge twice, as an edge has one record in
    // the edge block and one in the link block: 3 + 2 * 1 = 5.
    b.str("RUVO_BF_7_0").i8(1).i32(3 + 2 * 1).str("/r");
    // Paths are stored relative to the base folder: /r/s/b.jpg becomes s/b.jpg, and /other/c.jpg
    // becomes ../other/c.jpg.
    b.i32(3)
        .binFileNode(0, "a.jpg", QByteArray(16, '\x11'), 1)
        .binFileNode(1, "s/b.jpg", QByteArray(16, '\x11'), 2)
        .binFileNode(2, "../other/c.jpg", QByteArray(16, '\x22'), 1);
    // The edge block holds what an edge is: its id, its text and its level. Which nodes it joins
    // stands in the link block.
    b.i32(1).i32(0).raw("1:0").i8(3);
    // One link: edge 0 joins nodes 0 and 1. With its count the block is four 32-bit numbers, 16
    // bytes, which the cuts in damagedFile_data() go by.
    b.i32(1).i32(0).i32(0).i32(1);
    return b.b;
}

// Inode number of the file, or 0 when stat fails. It tells a file that was replaced by a new one
// from a file that was rewritten in place.
qulonglong inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qulonglong(st.st_ino) : 0;
}

// The permission bits and the group of a file (-1 when it cannot be read).
int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
// Like modeOf(), it follows a symbolic link to the file behind it and gives -1 when stat fails.
long groupOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? long(st.st_gid) : -1;
}

// A group other than this process's own that it may give its files: any group for the
// superuser, else one of its supplementary groups; -1 when there is none.
long otherGroup()
{
    // The superuser may give a file to any group number, whether or not the system knows a group
    // of that number, so it is enough that the number differs from the process's own group.
    if (geteuid() == 0)
        return getegid() == 65534 ? 65533 : 65534;
    // With more than 64 supplementary groups getgroups fails and returns -1. The loop then does
    // not run and the result is -1, on which the caller skips its test.
    gid_t groups[64];
    const int n = getgroups(64, groups);
    for (int i = 0; i < n; ++i) {
        if (groups[i] != getegid())
            return long(groups[i]);
    }
    return -1;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The rows of a test run one after the other in the same process,
// so settings changed through IniMng and files left in tmp are seen by later rows and tests unless
// they are set or written again.
class TestDataFile : public QObject
{
    Q_OBJECT
private:
    // One folder for the whole run. Tests that use it write the file they need first, or remove
    // it; tests that list a folder or set up a cache of their own make a separate QTemporaryDir
    // instead.
    QTemporaryDir tmp;

private slots:
    // Qt Test calls init() before each test and before each data row, not once for the class.
    void init() { TestSupport::initLoadSettings(tmp.path()); }
    // Runs once, after the last test. The settings object must live until then, since the tests
    // reach for it through IniMng::instance().
    void cleanupTestCase() { IniMng::release(); }

    void emptyDataSetFile_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QByteArray>("bytes");
        // The bytes are spelled out here without StreamBytes, so the layout is checked apart from
        // the helper the other tests write with. A string is stored as its length in bytes
        // followed by big-endian UTF-16: 0x16 is 22, two bytes for each of the 11 characters of
        // the magic. A length of ffffffff marks a null string, here the base folder that was not
        // set.
        const QByteArray magic = QByteArray::fromHex("00000016"
                                                     "00520055005600"
                                                     "4f005f00420046005f0037005f0030");
        // complete flag, progress total 0, empty base folder, three counts 0
        QTest::newRow("complete") << true
                                  << magic + QByteArray::fromHex("01"
                                                                 "00000000"
                                                                 "ffffffff"
                                                                 "00000000"
                                                                 "00000000"
                                                                 "00000000");
        // With no nodes there is nothing that could be a placeholder, so the two expected files
        // differ in the flag byte alone.
        QTest::newRow("keeping the cache") << false
                                           << magic + QByteArray::fromHex("00"
                                                                          "00000000"
                                                                          "ffffffff"
                                                                          "00000000"
                                                                          "00000000"
                                                                          "00000000");
    }
    void emptyDataSetFile()
    {
        QFETCH(bool, complete);
        QFETCH(QByteArray, bytes);
        DataBinFile data;
        const QString f = tmp.path() + "/empty.bf.ruvo";
        // Both rows save to the same path. Without the removal the second row would save over the
        // first row's file instead of making a new one.
        QFile::remove(f);
        // The plain text is expected in both rows: the warning about the cache folder belongs to a
        // save that wrote at least one placeholder.
        QCOMPARE(save(data, f, complete), QStringList{"empty.bf.ruvo save end"});
        QCOMPARE(TestSupport::readFile(f), bytes);
        // the data set keeps its own cache folder whichever way it is saved
        QVERIFY(data.cacheKey.isEmpty());
    }

    // The file is the same byte for byte whether the nodes carry the stamps of their files or
    // not: the stamps stay in memory.
    void smallDataSetFile_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::newRow("no stamps") << false;
        QTest::newRow("stamped nodes") << true;
    }
    void smallDataSetFile()
    {
        QFETCH(bool, stamped);
        DataBinFile data;
        buildSmall(data);
        if (stamped) {
            // Each node gets a stamp of its own, 1000, 1001 and 1002 in the first value, so stamps
            // that reached the file would show as extra or changed bytes.
            for (Node* n : data.sNs)
                n->stamp = NodeStamp{1000 + n->nid, 2000, 1};
        }
        // Sets the flag explicitly, so that finding it clear after the save shows that the save
        // cleared it.
        data.setModified();
        const QString f = tmp.path() + "/small.bf.ruvo";
        QCOMPARE(save(data, f, true), QStringList{"small.bf.ruvo save end"});
        // Compared as hex so that a mismatch prints as readable text.
        QCOMPARE(TestSupport::readFile(f).toHex(), smallFileBytes().toHex());
        QVERIFY(!data.isModified());
        // the data set's own paths stay absolute
        QCOMPARE(data.sNs.at(1)->path, QString("/r/s/b.jpg"));
    }

    // A Bin load leaves the stamps to the first check, which reads the digest: a data file
    // whose pair is no longer (or never was) two copies is not believed.
    void loadedNodesAreCheckedByDigest()
    {
        QTemporaryDir d;
        DataBinFile data;
        // Two files with equal bytes, hence two nodes that share a digest. The first is left alone
        // and the second is changed after the load.
        buildFromFiles(data, d.path(), {{"x.png", "one"}, {"y.png", "one"}});
        const QString f = d.path() + "/pair.bf.ruvo";
        QCOMPARE(save(data, f, true), QStringList{"pair.bf.ruvo save end"});
        DataBinFile back;
        QCOMPARE(load(back, f), QStringList{"pair.bf.ruvo load end"});
        for (Node* n : back.sNs)
            QVERIFY(!n->stamp.isKnown());
        // The new content has the same length as the old, three bytes, so the size gives nothing
        // away and the digest has to tell the change.
        QVERIFY(TestSupport::writeFile(d.path() + "/y.png", "two"));
        Node* x = back.findNode(d.path() + "/x.png", 1);
        QCOMPARE(back.checkOnDisk(back.findNode(d.path() + "/y.png", 1)), Data::DiskState::Changed);
        QCOMPARE(back.checkOnDisk(x), Data::DiskState::Unchanged);
        // checked by its digest, it is checked by its stamp from then on
        QVERIFY(x->stamp == NodeStamp::ofFile(x->path));
        // With the file gone a stamp or digest remembered from before must not count: the check
        // has to answer Gone, although the same node was Unchanged a moment ago.
        QVERIFY(QFile::remove(d.path() + "/x.png"));
        QCOMPARE(back.checkOnDisk(x), Data::DiskState::Gone);
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("complete") << true;
        QTest::newRow("keeping the cache, nothing cached") << false;
    }
    void roundTrip()
    {
        QFETCH(bool, complete);
        QTemporaryDir d;
        DataBinFile data;
        data.setDirBase(d.path());
        // The three files holding "one" give three edges among themselves and the fourth gives
        // none. The edge added by hand below makes four.
        buildFromFiles(data, d.path(),
                       {{"a/x.png", "one"}, {"b/x.png", "one"}, {"c/y.png", "one"}, {"d/z.png", "two"}});
        // Levels are set by hand on one node and one edge, so that the comparison after the load
        // also covers levels that were changed after the search.
        data.sNs.at(2)->level = 7;
        data.sEs.at(0)->level = 4;
        // a node without a digest (a file that could not be read) and a raised edge to it
        auto* blank = new NodeBinFile(data.newNID(), d.path() + "/e/broken.png", QByteArray(), 1);
        QVERIFY(TestSupport::writeFile(blank->path, ""));
        QVERIFY(data.addNode(blank, 1));
        data.addEdge(data.sNs.at(3), blank, new Edge(data.newEID(), "", 9), 1);
        // The snapshots are taken after the last change and before the save. They are what the
        // loaded data set is measured against.
        const QStringList nodes = nodeTexts(data);
        const QStringList edges = TestSupport::edgeTexts(data);
        QCOMPARE(edges.size(), 4);

        const QString f = d.path() + "/all.bf.ruvo";
        QCOMPARE(save(data, f, complete), QStringList{"all.bf.ruvo save end"});

        DataBinFile back;
        QCOMPARE(load(back, f), QStringList{"all.bf.ruvo load end"});
        QCOMPARE(nodeTexts(back), nodes);
        QCOMPARE(TestSupport::edgeTexts(back), edges);
        QCOMPARE(back.dirBase(), d.path());
        // Five nodes with ids 0 to 4, so the next free id is 5.
        QCOMPARE(back.uniNID, 5);
        QVERIFY(!back.isModified());
        // the loaded nodes are indexed: path maps, digests, edge classes
        NodeBinFile* x = back.findNode(d.path() + "/a/x.png", 1);
        QVERIFY(x);
        QCOMPARE(back.nodesOfKey(x->md5).size(), 3);
        // The call fills in both bounds, and their difference is the number of edges in that
        // class: two of the four edges here.
        int first = 0, end = 0;
        back.edgeRange(DataBinFile::CLASS_10, 1, first, end);
        QCOMPARE(end - first, 2);

        // the same file again adds nothing
        QCOMPARE(load(back, f), QStringList{"all.bf.ruvo load end"});
        QCOMPARE(nodeTexts(back), nodes);
        QCOMPARE(back.edgeCount(1), 4);
    }

    // The data set already uses node ids 0 and 1 and edge id 0, and the file uses the same numbers
    // again. The file's nodes 0, 1, 2 have to become 2, 3, 4, and its link has to follow them, so
    // that it still joins a.jpg and s/b.jpg and not the two nodes that were there first.
    void collidingIdsAreRenumbered()
    {
        const QString f = tmp.path() + "/small.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, smallFileBytes()));
        DataBinFile data;
        QVERIFY(data.addNode(new NodeBinFile(data.newNID(), "/mine/1.jpg", QByteArray(16, 'm'), 1), 1));
        QVERIFY(data.addNode(new NodeBinFile(data.newNID(), "/mine/2.jpg", QByteArray(16, 'm'), 1), 1));
        data.addEdge(data.sNs.at(0), data.sNs.at(1), new Edge(data.newEID(), "1:0", 1), 1);
        QCOMPARE(load(data, f), QStringList{"small.bf.ruvo load end"});
        // the stored base "/r" does not exist here: the file's own folder takes its place
        const QString r = tmp.path();
        // The stored path ../other/c.jpg is resolved against the new base, which makes it a
        // neighbour of the temporary folder instead of /other/c.jpg.
        const QString c = AuxFile::absolutePath(r + "/../other/c.jpg");
        QCOMPARE(data.dirBase(), r);
        QCOMPARE(nodeTexts(data), QStringList({"0|/mine/1.jpg|" + QByteArray(16, 'm').toHex() + "|1",
                                               "1|/mine/2.jpg|" + QByteArray(16, 'm').toHex() + "|1",
                                               "2|" + r + "/a.jpg|" + QByteArray(16, '\x11').toHex() + "|1",
                                               "3|" + r + "/s/b.jpg|" + QByteArray(16, '\x11').toHex() + "|2",
                                               "4|" + c + "|" + QByteArray(16, '\x22').toHex() + "|1"}));
        QCOMPARE(TestSupport::edgeTexts(data),
                 QStringList({"/mine/1.jpg|/mine/2.jpg|1:0|1", r + "/a.jpg|" + r + "/s/b.jpg|1:0|3"}));
        // Two nodes of its own plus three loaded ones make the next free id 5.
        QCOMPARE(data.uniNID, 5);
        // every loaded edge gets a fresh id
        QCOMPARE(data.uniEID, 2);
        QCOMPARE(data.findNode(r + "/s/b.jpg", 1)->nid, 3);
    }

    // The file is well formed and empty but carries the magic of another mode. The load has to
    // stop at the magic, before it touches the nodes, the base folder or the cache key of a data
    // set that already holds something.
    void otherModeFileChangesNothing()
    {
        const QString f = tmp.path() + "/group.bg.ruvo";
        StreamBytes b;
        b.str("RUVO_BG_7_0").i8(1).i32(0).nullStr().i32(0).i32(0).i32(0);
        QVERIFY(TestSupport::writeFile(f, b.b));
        // even a valid signature for that file must not be taken over
        const QString cacheDir = tmp.path() + "/cache/0/" + QString::fromLatin1(keyOf(f));
        QVERIFY(TestSupport::writeFile(cacheDir + "/.sig", f.toLocal8Bit() + "\n"));
        DataBinFile data;
        data.imode = 0;
        buildSmall(data);
        const QStringList before = nodeTexts(data);
        QCOMPARE(load(data, f), QStringList{"ERR UnSupport Format group.bg.ruvo"});
        QCOMPARE(nodeTexts(data), before);
        QCOMPARE(data.edgeCount(1), 1);
        QVERIFY(data.cacheKey.isEmpty());
        QCOMPARE(data.dirBase(), QString("/r"));
    }

    // A file that cannot be opened gives a status text of its own, apart from the one for a file
    // that was opened but could not be read as a data file.
    void missingFile()
    {
        DataBinFile data;
        QCOMPARE(load(data, tmp.path() + "/none.bf.ruvo"), QStringList{"ERR Failed Open File none.bf.ruvo"});
    }

    void damagedFile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        const int BF = TestSupport::BF;
        const QByteArray good = smallFileBytes();
        QTest::newRow("empty file") << BF << QByteArray();
        QTest::newRow("not a data file") << BF << QByteArray("this is just some text, not a data file\n");
        // Ten bytes hold the length word and three of the eleven characters of the magic.
        QTest::newRow("cut inside the magic") << BF << good.left(10);
        // The first node record starts at byte 43: 26 for the magic, 1 for the flag, 4 for the
        // total, 8 for the base folder and 4 for the node count. Its id ends at 47 and its path
        // would end at 61, so 60 cuts the last byte of "a.jpg".
        QTest::newRow("cut inside a node record") << BF << good.left(60);
        // Minus 16 bytes takes off the whole link block with its count, and minus 4 in the next
        // row takes off just the second node id of the link.
        QTest::newRow("cut inside the edge block") << BF << good.left(good.size() - 16);
        QTest::newRow("cut inside the link block") << BF << good.left(good.size() - 4);
        StreamBytes huge;
        // The count claims about two thousand million nodes while not one record follows. The load
        // has to refuse it and must not try to make room for that many.
        huge.str("RUVO_BF_7_0").i8(1).i32(0).nullStr().i32(0x7fffffff);
        QTest::newRow("node count beyond the file") << BF << huge.b;
        StreamBytes negative;
        negative.str("RUVO_BF_7_0").i8(1).i32(0).nullStr().i32(0).i32(-5).i32(0);
        QTest::newRow("negative edge count") << BF << negative.b;
        // a mode header that would change the view limits and the extractor, then a file that
        // proves damaged
        StreamBytes lists;
        // A list is stored as its count and then its strings: one name here, then eight values
        // that are strings too, even where they look like numbers.
        lists.i32(1).str("ORB").i32(8);
        for (const char* item : {"128", "128", "4", "4", "4", "50", "0.5", "0"})
            lists.str(item);
        // The 6_0 header of this mode ends in two doubles where the 7_0 header ends in three, so a
        // reader has to pick the layout by version to reach the base folder at the right byte.
        const struct
        {
            const char* name;
            int mode;
            const char* magic;
            QByteArray header;
        } headers[] = {
            {"AvgHash 7_0", TestSupport::AVH, "RUVO_AVGHASHF_7_0", StreamBytes().i32(16).f64(0.5).f64(0.4).f64(0.3).b},
            {"OpenCV 7_0", TestSupport::OCV, "RUVO_OPENCVF_7_0", lists.b + StreamBytes().f64(0.5).f64(0.4).f64(0.3).b},
            {"OpenCV 6_0", TestSupport::OCV, "RUVO_OPENCVF_6_0", lists.b + StreamBytes().f64(0.4).f64(0.3).b},
        };
        for (const auto& h : headers) {
            StreamBytes b;
            // The mode header belongs between the complete flag and the progress total. It is
            // appended straight to the byte array because it has been encoded already.
            b.str(h.magic).i8(1).b.append(h.header);
            const QByteArray prologue = b.i32(3).str("/r").b;
            // Three cuts for each header: one byte short of the end of the base folder, an
            // impossible node count, and a record that ends after its path. In each of them the
            // header itself is whole and readable, so a load that applied it on reading would be
            // noticed.
            QTest::addRow("%s, cut in the base folder", h.name) << h.mode << prologue.left(prologue.size() - 1);
            QTest::addRow("%s, node count beyond the file", h.name)
                << h.mode << prologue + StreamBytes().i32(0x7fffffff).b;
            QTest::addRow("%s, cut in a node record", h.name)
                << h.mode << prologue + StreamBytes().i32(1).i32(0).str("a.jpg").b;
        }
    }
    // Nothing of the file enters the data set, and its mode header changes neither the view
    // limits nor the extractor.
    void damagedFile()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        const QString f = tmp.path() + "/damaged.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, bytes));
        std::unique_ptr<Data> data = TestSupport::newFileModeData(mode);
        // The limits are set before the snapshot is taken. The header of the file carries values
        // of its own, and the comparison at the end shows whether any of them got through.
        TestSupport::setOwnViewLimits();
        const QStringList header = TestSupport::headerState(*data);
        QCOMPARE(load(*data, f), QStringList{"ERR UnSupport Format damaged.bf.ruvo"});
        QCOMPARE(data->nodeCount(0), 0);
        QCOMPARE(data->edgeCount(0), 0);
        QVERIFY(data->mPathNodes.isEmpty());
        QCOMPARE(data->uniNID, 0);
        QCOMPARE(TestSupport::headerState(*data), header);
    }

    void saveOverExistingFile()
    {
        QTemporaryDir d;
        const QString f = d.path() + "/x.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, "old data file"));
        // a user's file already has the first free name: the save must pass it by
        QVERIFY(TestSupport::writeFile(d.path() + "/x.bf(1).ruvo", "user file"));
        // Has to be read before the save. The new file is made while the old one still exists, so
        // the two cannot share an inode number, and a differing number afterwards proves the
        // replacement.
        const qulonglong oldInode = inodeOf(f);
        DataBinFile data;
        buildSmall(data);
        QCOMPARE(save(data, f, true), QStringList{"x.bf.ruvo save end"});
        QCOMPARE(TestSupport::readFile(f), smallFileBytes());
        QCOMPARE(TestSupport::readFile(d.path() + "/x.bf(1).ruvo"), QByteArray("user file"));
        QVERIFY(!QFile::exists(d.path() + "/x.bf(2).ruvo"));
        // the target was replaced by a new file, not written over in place
        QVERIFY(inodeOf(f) != oldInode);
    }

    // A fifo, a device or a folder where the file should be: the save is refused and leaves
    // it as it was, the load and the version probe refuse it at once.
    void refusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("device") << "device";
        QTest::newRow("folder") << "folder";
    }
    void refusesWhatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir d;
        const QString f = d.path() + "/x.bf.ruvo";
        const QByteArray nf = QFile::encodeName(f);
        if (kind == "device") {
            // a private node with the numbers of the null device, never the system's own
            if (::mknod(nf.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(f));
        } else {
            QVERIFY(TestSupport::makeFifo(f));
        }
        // Type, permission bits, device numbers and inode together identify what stood at the
        // path. The second look uses lstat, so a symbolic link put in its place would show as
        // well.
        struct stat before;
        QCOMPARE(::stat(nf.constData(), &before), 0);
        DataBinFile data;
        buildSmall(data);
        QStringList saved, loaded;
        float version = -1;
        // Opening a fifo waits for someone at the other end, so a save or load that simply opened
        // the path could hang for good. The time limit of ten seconds turns that into a failed
        // test.
        QVERIFY(TestSupport::returnsWithin(10000, [&] { saved = save(data, f, true); }, {f}));
        QCOMPARE(saved, QStringList{"ERR Failed Write File x.bf.ruvo"});
        DataBinFile other;
        // The variable starts at -1, so the 0 found afterwards must come from the probe, which
        // gives 0 for a path it cannot read a version from.
        QVERIFY(TestSupport::returnsWithin(10000, [&] { version = AuxData::dataFileVersion(f); }, {f}));
        QCOMPARE(version, 0.0f);
        QVERIFY(TestSupport::returnsWithin(10000, [&] { loaded = load(other, f); }, {f}));
        QCOMPARE(loaded, QStringList{"ERR Failed Open File x.bf.ruvo"});
        struct stat after;
        QCOMPARE(::lstat(nf.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        // Hidden is needed to see a scratch file, whose name starts with a dot, and System to see
        // the fifo or device itself. One entry in the list means that nothing was left beside it.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"x.bf.ruvo"});
    }

    // What a save killed before its rename leaves beside the file (its scratch file) goes at
    // the next save of that file; nothing else does, and no numbered name is taken.
    void saveRemovesLeftoverOfAKilledSave()
    {
        QTemporaryDir d;
        const QString f = d.path() + "/x.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, "old data file"));
        // A scratch file is named after its target: a dot, the file name, a random part and
        // ".part". The next line makes one for another data file in the same folder, which a save
        // of x.bf.ruvo must leave alone.
        QVERIFY(TestSupport::writeFile(d.path() + "/.x.bf.ruvo.k1LLed00.part", "cut data file"));
        QVERIFY(TestSupport::writeFile(d.path() + "/.y.bf.ruvo.k1LLed00.part", "another file's"));
        DataBinFile data;
        buildSmall(data);
        QCOMPARE(save(data, f, true), QStringList{"x.bf.ruvo save end"});
        QCOMPARE(TestSupport::readFile(f), smallFileBytes());
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{".y.bf.ruvo.k1LLed00.part", "x.bf.ruvo"}));
    }

    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("file system full") << "full disk";
        QTest::newRow("folder missing") << "missing folder";
        // a file the user made read-only is not replaced behind their back
        QTest::newRow("read-only file") << "read-only";
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(QString, cause);
        // In the missing folder case there is nowhere to put an old file. The test then checks
        // that neither file appeared, instead of comparing contents.
        const bool oldFile = cause != "missing folder";
        QTemporaryDir d;
        const QString f = oldFile ? d.path() + "/x.bf.ruvo" : d.path() + "/gone/x.bf.ruvo";
        const QByteArray old = "the good old data file";
        if (oldFile)
            QVERIFY(TestSupport::writeFile(f, old));
        // Replacing a file by a rename needs write access to the folder, not to the file, and the
        // superuser is not held back by permission bits at all. The save therefore has to look at
        // the mode of the target itself.
        if (cause == "read-only")
            QCOMPARE(::chmod(QFile::encodeName(f).constData(), 0444), 0);
        DataBinFile data;
        // The file must outgrow the 4096 bytes allowed below: 300 digests of 16 bytes alone are
        // 4800. The digest byte wraps round after 255, so some digests repeat, which does not
        // matter here as no edges are made.
        for (int i = 0; i < 300; ++i)
            QVERIFY(data.addNode(new NodeBinFile(data.newNID(), QStringLiteral("/some/long/folder/name/%1.png").arg(i),
                                                 QByteArray(16, char(i)), 1),
                                 1));
        QVERIFY(data.isModified());

        QStringList end;
        if (cause == "full disk") {
            // files of this process cannot grow beyond 4 KiB: writes fail as on a full disk
            TestSupport::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            end = save(data, f, true);
        } else {
            end = save(data, f, true);
        }
        QCOMPARE(end, QStringList{"ERR Failed Write File x.bf.ruvo"});
        if (oldFile)
            QCOMPARE(TestSupport::readFile(f), old);
        else
            QVERIFY(!QFile::exists(f));
        if (cause == "read-only")
            QCOMPARE(modeOf(f), 0444);
        // A missing folder lists as empty, which gives the 0 expected there.
        QCOMPARE(QDir(AuxFile::parentPath(f)).entryList(QDir::Files).size(), oldFile ? 1 : 0);
        // Nothing reached the disk, so the data set still has to count as unsaved.
        QVERIFY(data.isModified());
    }

    void interruptedSaveKeepsOldFile_data()
    {
        QTest::addColumn<bool>("folderMoved"); // else stopped
        QTest::addColumn<QString>("end");
        QTest::newRow("stopped") << false << "x.bf.ruvo save abort";
        // the new file is removed where it is now, not where it was made
        QTest::newRow("folder renamed while the file is written") << true << "ERR Failed Write File x.bf.ruvo";
    }
    void interruptedSaveKeepsOldFile()
    {
        QFETCH(bool, folderMoved);
        QFETCH(QString, end);
        QTemporaryDir d;
        const QString f = d.path() + "/sub/x.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, "old"));
        DataBinFile data;
        buildSmall(data);
        // The thread is made here and not through save(), because it has to be connected or
        // stopped before it runs.
        ThreadDataSave t(&data, f, true);
        bool moved = false;
        if (folderMoved) {
            // the user renames the folder while the new file is being written in it
            QObject::connect(
                &t, &ThreadDataSave::sig_progVal, &t,
                [&]() {
                    // Progress is reported more than once. The flag keeps a later report from
                    // trying the rename again and overwriting the result of the first.
                    if (!moved)
                        moved = QDir().rename(d.path() + "/sub", d.path() + "/moved");
                },
                Qt::DirectConnection);
        } else {
            // The stop is asked for before the thread starts, so the request has to survive the
            // start and the save has to end with "abort".
            t.slotStop();
        }
        QCOMPARE(runDataFileThread(t), QStringList{end});
        QCOMPARE(moved, folderMoved);
        // Looks where the folder is now. Both the old file and any remains of the new one went
        // along with the rename.
        const QString folder = d.path() + (folderMoved ? "/moved" : "/sub");
        QCOMPARE(TestSupport::readFile(folder + "/x.bf.ruvo"), QByteArray("old"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"x.bf.ruvo"});
        QVERIFY(data.isModified());
    }

    void stoppedLoadAddsNothing()
    {
        const QString f = tmp.path() + "/small.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, smallFileBytes()));
        DataBinFile data;
        ThreadDataLoad t(&data, f);
        // Stopped before it starts, so the outcome does not depend on timing. The file is valid,
        // which leaves the stop as the reason that no node or path gets in.
        t.slotStop();
        QCOMPARE(runDataFileThread(t), QStringList{"small.bf.ruvo load abort"});
        QCOMPARE(data.nodeCount(0), 0);
        QVERIFY(data.mPathNodes.isEmpty());
    }

    // nodes whose block is on disk travel as placeholders and come back from the cache folder
    void cacheKeptAcrossSaveAndLoad_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("keeping the cache") << false;
        QTest::newRow("complete save in cache mode") << true;
    }
    void cacheKeptAcrossSaveAndLoad()
    {
        QFETCH(bool, complete);
        QTemporaryDir d;
        DataBinFile data;
        // The texts of nodes and edges are taken while everything is in memory; once cache mode is
        // on, nodes on disk have no path to read.
        buildCachedTwelve(data, d.path());
        const QStringList nodes = nodeTexts(data);
        const QStringList edges = TestSupport::edgeTexts(data);
        QVERIFY(data.setCacheMode(true));
        QVERIFY(data.blocksOnDisk() > 0);
        QVERIFY(data.sNs.at(0)->path.isEmpty()); // block 0 is on disk

        const QString f = d.path() + "/cached.bf.ruvo";
        // six blocks of two, four stay in memory: four nodes travel as placeholders
        QCOMPARE(save(data, f, complete),
                 QStringList{complete ? QString("cached.bf.ruvo save end")
                                      : savedWithCache("cached.bf.ruvo", 4, 12, data.cacheDirOf(keyOf(f)))});
        // A save that keeps the cache gives the data file a folder of its own, with the blocks and
        // a ".sig" whose first line is the path of the data file. The data set's own block 0 must
        // still be there, so the blocks cannot simply have been moved over.
        if (!complete) {
            // the file's folder is keyed by its path; the data set keeps its own folder
            QVERIFY(data.cacheDir() != data.cacheDirOf(keyOf(f)));
            QVERIFY(QFileInfo::exists(data.cacheBlockFile(0)));
            QFile sig(data.cacheDirOf(keyOf(f)) + "/.sig");
            QVERIFY(sig.open(QIODevice::ReadOnly | QIODevice::Text));
            QCOMPARE(QString::fromLocal8Bit(sig.readLine()).trimmed(), f);
        }

        DataBinFile back;
        // The loader gets the same imode as the data set that saved; with that value the cache
        // folders of these tests lie below cache/0.
        back.imode = 0;
        QCOMPARE(load(back, f), QStringList{"cached.bf.ruvo load end"});
        QCOMPARE(nodeTexts(back), nodes);
        QCOMPARE(TestSupport::edgeTexts(back), edges);

        // the data set itself gets every node back
        QVERIFY(data.setCacheMode(false));
        QCOMPARE(nodeTexts(data), nodes);
    }

    void placeholderNeedsValidSignature_data()
    {
        QTest::addColumn<QString>("sig");      // text of the ".sig"; "-" for none
        QTest::addColumn<bool>("sigOlder");    // the ".sig" is older than the data file
        // Two more values are special: "-" writes the block without a head, and "none" writes no
        // block at all and leaves an empty folder. In the signature column an empty text stands
        // for the path of the data file itself.
        QTest::addColumn<QByteArray>("owner"); // the folder key the block file names; empty: the file's
        QTest::addColumn<bool>("filled");
        QTest::newRow("no signature") << "-" << false << QByteArray() << false;
        QTest::newRow("signature names another file") << "/elsewhere/p.bf.ruvo" << false << QByteArray() << false;
        QTest::newRow("signature older than the file") << "" << true << QByteArray() << false;
        QTest::newRow("valid signature") << "" << false << QByteArray() << true;
        QTest::newRow("block of another cache folder")
            << "" << false << QByteArray("ds-0123456789abcdef0123456789abcdef") << false;
        // a file saved using the cache by an earlier version: its blocks have no head
        QTest::newRow("block without a head, of an earlier version") << "" << false << QByteArray("-") << true;
        QTest::newRow("block files cleared") << "" << false << QByteArray("none") << false;
    }
    void placeholderNeedsValidSignature()
    {
        QFETCH(QString, sig);
        QFETCH(bool, sigOlder);
        QFETCH(QByteArray, owner);
        QFETCH(bool, filled);
        QTemporaryDir d;
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, d.path() + "/cache");
        const QString f = d.path() + "/p.bf.ruvo";
        const QByteArray md5a(16, 'a'), md5b(16, 'b');
        // node 0 in memory, node 1 a placeholder, node 2 in memory; edges 0-1 and 0-2
        StreamBytes b;
        const QString r = d.path();
        // With a complete flag of 0, each node record is led by a byte: 1 for a full record, 0 for
        // a placeholder whose path and digest are empty. The total is 3 nodes + 2 * 2 edges.
        b.str("RUVO_BF_7_0").i8(0).i32(3 + 4).str(r);
        b.i32(3)
            .i8(1)
            .binFileNode(0, "a.jpg", md5a, 1)
            .i8(0)
            .binFileNode(1, QString(), QByteArray(), 0)
            .i8(1)
            .binFileNode(2, "c.jpg", md5a, 1);
        b.i32(2).i32(0).raw("1:0").i8(1).i32(1).raw("1:0").i8(1);
        // Two links: edge 0 joins nodes 0 and 1, edge 1 joins nodes 0 and 2.
        b.i32(2).i32(0).i32(0).i32(1).i32(1).i32(0).i32(2);
        QVERIFY(TestSupport::writeFile(f, b.b));
        const QString cacheDir = d.path() + "/cache/0/" + QString::fromLatin1(keyOf(f));
        StreamBytes block;
        if (owner != "-")
            block.cacheBlockHead(owner.isEmpty() ? keyOf(f) : owner);
        // Block 0 holds nodes 0 and 1 with absolute paths, unlike the data file. Node 1 has a
        // digest and a level of 5 found nowhere else, so its text after the load shows that it was
        // filled from here.
        block.i32(2).binFileNode(0, r + "/a.jpg", md5a, 1).binFileNode(1, r + "/b.jpg", md5b, 5);
        if (owner != "none")
            QVERIFY(TestSupport::writeFile(cacheDir + "/0", block.b));
        else
            QVERIFY(QDir().mkpath(cacheDir));
        if (sig != "-")
            QVERIFY(TestSupport::writeFile(cacheDir + "/.sig", (sig.isEmpty() ? f : sig).toLocal8Bit() + "\n"));
        QFile df(f);
        QVERIFY(df.open(QIODevice::ReadWrite));
        const QDateTime now = QDateTime::currentDateTime();
        // The signature was written a moment ago. Moving the data file's time 60 seconds ahead
        // makes the signature older than the file, and 60 seconds back makes it newer. A full
        // minute keeps coarse file times from blurring the order.
        QVERIFY(df.setFileTime(sigOlder ? now.addSecs(60) : now.addSecs(-60), QFileDevice::FileModificationTime));
        df.close();

        DataBinFile data;
        data.imode = 0;
        // an unfilled placeholder is said, never a plain "load end"
        QCOMPARE(load(data, f), QStringList{filled ? QString("p.bf.ruvo load end") : loadedInPart("p.bf.ruvo", 1, 3)});
        const QString na = "0|" + r + "/a.jpg|" + md5a.toHex() + "|1";
        const QString nb = "1|" + r + "/b.jpg|" + md5b.toHex() + "|5";
        const QString nc = "2|" + r + "/c.jpg|" + md5a.toHex() + "|1";
        const QString eab = r + "/a.jpg|" + r + "/b.jpg|1:0|1";
        const QString eac = r + "/a.jpg|" + r + "/c.jpg|1:0|1";
        if (filled) {
            QCOMPARE(nodeTexts(data), QStringList({na, nb, nc}));
            QCOMPARE(TestSupport::edgeTexts(data), QStringList({eab, eac}));
        } else {
            // Without node 1 the edge between 0 and 1 has lost an end and must go too; the edge
            // between 0 and 2 stays.
            QCOMPARE(nodeTexts(data), QStringList({na, nc}));
            QCOMPARE(TestSupport::edgeTexts(data), QStringList{eac});
        }
        // the folder stays the data file's: the data set keeps its own cache elsewhere
        QVERIFY(data.cacheKey.isEmpty());
    }

    // The cache folder of a saved file must outlive what other data sets do with their own
    // caches after loading it, and a "save as" of the data set that wrote it.
    void savedCacheFolderSurvives_data()
    {
        QTest::addColumn<int>("then");
        QTest::newRow("a loader evicts and clears its cache") << 0;
        QTest::newRow("the writer saves under another name") << 1;
        QTest::newRow("the writer leaves cache mode") << 2;
        QTest::newRow("the writer clears its cache") << 3;
        QTest::newRow("the writer saves over the file again") << 4;
    }
    void savedCacheFolderSurvives()
    {
        QFETCH(int, then);
        QTemporaryDir d;
        DataBinFile data;
        buildCachedTwelve(data, d.path());
        const QStringList nodes = nodeTexts(data);
        const QStringList edges = TestSupport::edgeTexts(data);
        QVERIFY(data.setCacheMode(true));
        QVERIFY(data.blocksOnDisk() > 0);
        const QString f = d.path() + "/x.bf.ruvo";
        QCOMPARE(save(data, f, false), QStringList{savedWithCache("x.bf.ruvo", 4, 12, data.cacheDirOf(keyOf(f)))});

        // Each branch does one thing that might damage the folder belonging to x.bf.ruvo. The load
        // after the branches is the real check, and it has to give all nodes and edges back.
        if (then == 4) {
            QCOMPARE(save(data, f, false), QStringList{savedWithCache("x.bf.ruvo", 4, 12, data.cacheDirOf(keyOf(f)))});
            // the replaced file's cache folder was set aside and is gone now
            const QStringList folders = QDir(d.path() + "/cache/0").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(folders.filter(".replaced"), QStringList());
            QVERIFY(folders.contains(QString::fromLatin1(keyOf(f))));
        } else if (then == 2) {
            QVERIFY(data.setCacheMode(false));
            QCOMPARE(nodeTexts(data), nodes);
        } else if (then == 3) {
            // Clears the data set together with its own cache folder. The folder made for the
            // saved file has another key and must stay.
            data.clearWithCache();
        } else if (then == 1) {
            const QString g = d.path() + "/y.bf.ruvo";
            QCOMPARE(save(data, g, false), QStringList{savedWithCache("y.bf.ruvo", 4, 12, data.cacheDirOf(keyOf(g)))});
            DataBinFile other;
            other.imode = 0;
            QCOMPARE(load(other, g), QStringList{"y.bf.ruvo load end"});
            QCOMPARE(nodeTexts(other), nodes);
        } else {
            DataBinFile other;
            other.imode = 0;
            QCOMPARE(load(other, f), QStringList{"x.bf.ruvo load end"});
            QCOMPARE(nodeTexts(other), nodes);
            // The loader now moves blocks out to a cache of its own and then clears that cache. If
            // it had taken over the folder of the data file, both steps would hit the saved
            // blocks.
            QVERIFY(other.setCacheMode(true));
            QVERIFY(other.blocksOnDisk() > 0);
            other.clearWithCache();
        }

        DataBinFile back;
        back.imode = 0;
        QCOMPARE(load(back, f), QStringList{"x.bf.ruvo load end"});
        QCOMPARE(nodeTexts(back), nodes);
        QCOMPARE(TestSupport::edgeTexts(back), edges);
    }

    // A file saved using the cache whose folder no longer goes with it loads the nodes it holds
    // itself and says how many of its nodes were lost with the cache.
    void cacheGoneMakesPartialLoad_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("file moved to another folder") << "moved";
        QTest::newRow("file renamed") << "renamed";
        QTest::newRow("cache folder cleared") << "cleared";
    }
    void cacheGoneMakesPartialLoad()
    {
        QFETCH(QString, how);
        QTemporaryDir d;
        DataBinFile data;
        buildCachedTwelve(data, d.path());
        QVERIFY(data.setCacheMode(true));
        const QString f = d.path() + "/x.bf.ruvo";
        QCOMPARE(save(data, f, false), QStringList{savedWithCache("x.bf.ruvo", 4, 12, data.cacheDirOf(keyOf(f)))});

        // g is where the data file ends up. Moving and renaming both change the path and so the
        // key, and the folder made under the old key is no longer found. In the cleared case the
        // path stays and the folder is what goes.
        QString g = f;
        if (how == "moved") {
            QVERIFY(QDir().mkpath(d.path() + "/elsewhere"));
            g = d.path() + "/elsewhere/x.bf.ruvo";
        } else if (how == "renamed") {
            g = d.path() + "/y.bf.ruvo";
        } else {
            QVERIFY(QDir(data.cacheDirOf(keyOf(f))).removeRecursively());
        }
        if (g != f)
            QVERIFY(QFile::rename(f, g));

        DataBinFile back;
        back.imode = 0;
        QCOMPARE(load(back, g), QStringList{loadedInPart(AuxFile::fileName(g), 4, 12)});
        // Twelve nodes less the four placeholders leaves eight.
        QCOMPARE(back.nodeCount(0), 8);
    }

    void rerootBase_data()
    {
        QTest::addColumn<QString>("fileDir");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        // The stored base and the file's folder share the name "photos". What follows it in the
        // base, "2010", is added to the folder the file is in now.
        QTest::newRow("last shared folder name") << "/e/backup/photos"
                                                 << "/d/photos/2010"
                                                 << "/e/backup/photos/2010";
        QTest::newRow("deeper rest") << "/e/photos"
                                     << "/d/photos/2010/summer"
                                     << "/e/photos/2010/summer";
        // No folder name in common, so the file's own folder becomes the base.
        QTest::newRow("nothing shared") << "/e/backup"
                                        << "/d/photos/2010"
                                        << "/e/backup";
    }
    void rerootBase()
    {
        QFETCH(QString, fileDir);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(ThreadDataLoad::rerootBase(base, fileDir + "/x.bf.ruvo"), expected);
    }

    // The same rule as in rerootBase(), here through a whole load. The stored base
    // /gone/photos/2010 does not exist and the file now lies in backup/photos, so sub/a.jpg is
    // looked for below backup/photos/2010.
    void movedFolderIsFound()
    {
        QTemporaryDir d;
        const QString f = d.path() + "/backup/photos/m.bf.ruvo";
        StreamBytes b;
        b.str("RUVO_BF_7_0")
            .i8(1)
            .i32(1)
            .str("/gone/photos/2010")
            .i32(1)
            .binFileNode(0, "sub/a.jpg", QByteArray(16, 'a'), 1);
        b.i32(0).i32(0);
        QVERIFY(TestSupport::writeFile(f, b.b));
        DataBinFile data;
        QCOMPARE(load(data, f), QStringList{"m.bf.ruvo load end"});
        QCOMPARE(data.dirBase(), d.path() + "/backup/photos/2010");
        QVERIFY(data.findNode(d.path() + "/backup/photos/2010/sub/a.jpg", 1));
    }

    void loadSafeSkipsVanishedFiles_data()
    {
        QTest::addColumn<bool>("safe");
        QTest::newRow("LOAD_SAFE on") << true;
        QTest::newRow("LOAD_SAFE off") << false;
    }
    void loadSafeSkipsVanishedFiles()
    {
        QFETCH(bool, safe);
        QTemporaryDir d;
        DataBinFile data;
        buildFromFiles(data, d.path(), {{"a.png", "one"}, {"b.png", "one"}, {"c.png", "one"}});
        const QString f = d.path() + "/s.bf.ruvo";
        QCOMPARE(save(data, f, true), QStringList{"s.bf.ruvo save end"});
        QVERIFY(QFile::remove(d.path() + "/b.png"));
        // Set after the save and before the load, because it decides what the load does with the
        // missing b.png.
        IniMng::instance()->setBool(IniKey::LOAD_SAFE, safe);
        DataBinFile back;
        QCOMPARE(load(back, f), QStringList{"s.bf.ruvo load end"});
        // With the setting on, b.png is dropped together with its two edges, which leaves 2 nodes
        // and the edge between a.png and c.png. With it off, all 3 nodes and 3 edges come in
        // although one file is gone.
        QCOMPARE(back.nodeCount(1), safe ? 2 : 3);
        QCOMPARE(back.edgeCount(1), safe ? 1 : 3);
    }

    void onlyKnownVersionsLoad_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("loads");
        QTest::newRow("7_0") << "7_0" << true;
        QTest::newRow("6_0") << "6_0" << true;
        QTest::newRow("5_0, a layout of its own") << "5_0" << false;
        QTest::newRow("8_0, never written") << "8_0" << false;
        QTest::newRow("99_0") << "99_0" << false;
        QTest::newRow("no version") << "" << false;
        QTest::newRow("7_0 with more after it") << "7_0_1" << false;
    }
    void onlyKnownVersionsLoad()
    {
        QFETCH(QString, version);
        QFETCH(bool, loads);
        const QString f = tmp.path() + "/v.bf.ruvo";
        StreamBytes b;
        // The rest of the file is the same in each row, so the outcome hangs on the version text
        // alone. An empty version leaves the magic ending in an underscore.
        b.str("RUVO_BF_" + version).i8(1).i32(2 + 2).str(tmp.path());
        b.i32(2).binFileNode(0, "a.jpg", QByteArray(16, 'a'), 1).binFileNode(1, "b.jpg", QByteArray(16, 'a'), 1);
        b.i32(1).edge(0, "1:0", 3).i32(1).link(0, 0, 1);
        QVERIFY(TestSupport::writeFile(f, b.b));
        DataBinFile data;
        QCOMPARE(load(data, f), QStringList{loads ? "v.bf.ruvo load end" : "ERR UnSupport Format v.bf.ruvo"});
        const QString r = tmp.path();
        QCOMPARE(TestSupport::edgeTexts(data), loads ? QStringList{r + "/a.jpg|" + r + "/b.jpg|1:0|3"} : QStringList());
        QCOMPARE(data.nodeCount(0), loads ? 2 : 0);
        QCOMPARE(data.uniNID, loads ? 2 : 0);
    }

    void linkNamingOneNodeTwiceIsIgnored()
    {
        const QString f = tmp.path() + "/twice.bf.ruvo";
        StreamBytes b;
        b.str("RUVO_BF_7_0").i8(1).i32(2 + 4).str(tmp.path());
        b.i32(2).binFileNode(0, "a.jpg", QByteArray(16, 'a'), 1).binFileNode(1, "b.jpg", QByteArray(16, 'a'), 1);
        b.i32(2).edge(0, "1:0", 1).edge(1, "1:0", 2);
        // The first link names node 0 at both ends and has to be passed over; the second is an
        // ordinary one. Level 2 in the edge text below proves that it was edge 1 that stayed.
        b.i32(2).link(0, 0, 0).link(1, 0, 1);
        QVERIFY(TestSupport::writeFile(f, b.b));
        DataBinFile data;
        QCOMPARE(load(data, f), QStringList{"twice.bf.ruvo load end"});
        const QString r = tmp.path();
        QCOMPARE(TestSupport::edgeTexts(data), QStringList{r + "/a.jpg|" + r + "/b.jpg|1:0|2"});
        QCOMPARE(data.edgeCount(1), 1);
        Node* a = data.findNode(r + "/a.jpg", 1);
        QVERIFY(a);
        // An edge is entered under both of its nodes, so one edge makes two entries, one of them
        // under a.jpg. The ignored link must not have left any behind.
        QCOMPARE(data.mNEs.count(a), 1);
        QCOMPARE(data.mNEs.size(), 2);
    }

    // The records of a file stand in the order of their ids, whatever order the data set's
    // lists have come to, so that the same data set gives the same bytes. A file whose ids a
    // load keeps (nodes 0..3 into an empty data set, edges 0..3 in link order) comes back
    // byte for byte from a load and a save, and again from the next load and save.
    void sameDataSameBytes_data()
    {
        QTest::addColumn<bool>("built");
        QTest::newRow("loaded from the file") << false;
        QTest::newRow("built with its lists out of id order") << true;
    }
    void sameDataSameBytes()
    {
        QFETCH(bool, built);
        const QString r = tmp.path();
        const QByteArray x(16, 'x'), y(16, 'y');
        StreamBytes b;
        b.str("RUVO_BF_7_0").i8(1).i32(5 + 2 * 4).str(r);
        b.i32(5)
            .binFileNode(0, "a.jpg", x, 1)
            .binFileNode(1, "b.jpg", x, 2)
            .binFileNode(2, "s/c.jpg", x, 1)
            .binFileNode(3, "d.jpg", y, 1)
            .binFileNode(4, "e.jpg", y, 3);
        // Levels and texts differ from edge to edge, so records written in another order would
        // change the bytes.
        b.i32(4).edge(0, "1:0", 1).edge(1, "1:1", 5).edge(2, "1:0", 3).edge(3, "1:1", 2);
        b.i32(4).link(0, 0, 1).link(1, 0, 2).link(2, 1, 2).link(3, 3, 4);
        const QString f = r + "/ordered.bf.ruvo";
        QVERIFY(TestSupport::writeFile(f, b.b));

        DataBinFile data;
        if (built) {
            // QVERIFY returns without a value and cannot be used in a lambda that returns a node.
            // A refused node is passed on as null and caught by the check after the last one.
            auto node = [&](int nid, const QString& name, const QByteArray& md5, int level) {
                auto* n = new NodeBinFile(nid, r + "/" + name, md5, level);
                return data.addNode(n, 1) ? n : nullptr;
            };
            data.setDirBase(r);
            // nodes and edges made in another order than their ids, each edge's nodes swapped
            Node* e = node(4, "e.jpg", y, 3);
            Node* c = node(2, "s/c.jpg", x, 1);
            Node* a = node(0, "a.jpg", x, 1);
            Node* d = node(3, "d.jpg", y, 1);
            Node* bn = node(1, "b.jpg", x, 2);
            QVERIFY(a && bn && c && d && e);
            // The ids are given by hand and the edges added in the order 3, 2, 0, 1. As the nodes
            // are swapped too, the save has to sort the records by id and put the smaller node id
            // first in each link to match the expected bytes.
            data.addEdge(e, d, new Edge(3, "1:1", 2), 1);
            data.addEdge(c, bn, new Edge(2, "1:0", 3), 1);
            data.addEdge(bn, a, new Edge(0, "1:0", 1), 1);
            data.addEdge(c, a, new Edge(1, "1:1", 5), 1);
        } else {
            QCOMPARE(load(data, f), QStringList{"ordered.bf.ruvo load end"});
        }
        const QString g = r + "/again.bf.ruvo";
        QCOMPARE(save(data, g, true), QStringList{"again.bf.ruvo save end"});
        QCOMPARE(TestSupport::readFile(g).toHex(), b.b.toHex());

        // A second trip through a load and a save, this time over the first file, shows that the
        // result has settled and does not drift.
        DataBinFile back;
        QCOMPARE(load(back, g), QStringList{"again.bf.ruvo load end"});
        QCOMPARE(save(back, f, true), QStringList{"ordered.bf.ruvo save end"});
        QCOMPARE(TestSupport::readFile(f).toHex(), b.b.toHex());
    }

    void storedIdsAtTheTopOfTheRange()
    {
        const QString f = tmp.path() + "/ids.bf.ruvo";
        // The largest 32-bit int. Going on counting from it would overflow into negative ids, so
        // the load cannot keep these numbers and has to give out new ones.
        const qint32 top = 0x7fffffff;
        StreamBytes b;
        // a progress total at the top of the range, too
        b.str("RUVO_BF_7_0").i8(1).i32(top).str(tmp.path());
        b.i32(2)
            .binFileNode(top, "a.jpg", QByteArray(16, 'a'), 1)
            .binFileNode(top - 1, "b.jpg", QByteArray(16, 'a'), 1);
        // The edge id is 9 although there is one edge: the link finds its edge by id, not by its
        // place in the block.
        b.i32(1).edge(9, "1:0", 4).i32(1).link(9, top, top - 1);
        QVERIFY(TestSupport::writeFile(f, b.b));
        DataBinFile data;
        // A node already in the data set takes id 0, so the loaded nodes have to keep clear of it
        // as well.
        QVERIFY(data.addNode(new NodeBinFile(data.newNID(), "/mine/1.jpg", QByteArray(16, 'm'), 1), 1));
        ThreadDataLoad t(&data, f);
        // The spy must exist before the thread runs, or it would miss the progress range. Each
        // recorded range has to start at 0 or above and must not end before it starts, which an
        // overflowing total would break.
        QSignalSpy ranges(&t, &ThreadDataLoad::sig_progRange);
        QCOMPARE(runDataFileThread(t), QStringList{"ids.bf.ruvo load end"});
        QVERIFY(!ranges.isEmpty());
        for (const QList<QVariant>& range : qAsConst(ranges)) {
            QVERIFY(range.at(0).toInt() >= 0);
            QVERIFY(range.at(1).toInt() >= range.at(0).toInt());
        }
        QSet<int> ids;
        for (Node* n : data.sNs) {
            QVERIFY(n->nid >= 0);
            QVERIFY(n->nid < data.uniNID);
            ids.insert(n->nid);
        }
        // A set drops duplicates, so a size of 3 means that the three nodes have three different
        // ids.
        QCOMPARE(ids.size(), 3);
        // the nodes made next get ids of their own
        const int next = data.newNID();
        const int after = data.newNID();
        QVERIFY(next >= 0);
        QVERIFY(after > next);
        QVERIFY(!ids.contains(next));
        QVERIFY(!ids.contains(after));
        const QString r = tmp.path();
        QCOMPARE(TestSupport::edgeTexts(data), QStringList{r + "/a.jpg|" + r + "/b.jpg|1:0|4"});
    }

    // A save replaces the file's contents, not what the user made of the file.
    void saveKeepsTheTargetFile_data()
    {
        QTest::addColumn<int>("mode");          // permission bits of the file saved over
        QTest::addColumn<bool>("anotherGroup"); // the file belongs to a group not the process's own
        QTest::addColumn<bool>("throughLink");  // the path saved to is a symbolic link to the file
        QTest::newRow("private file") << 0600 << false << false;
        QTest::newRow("file shared with a group") << 0640 << true << false;
        QTest::newRow("through a symbolic link") << 0644 << false << true;
        QTest::newRow("private file through a symbolic link") << 0600 << true << true;
    }
    void saveKeepsTheTargetFile()
    {
        QFETCH(int, mode);
        QFETCH(bool, anotherGroup);
        QFETCH(bool, throughLink);
        QTemporaryDir d;
        const QString real = d.path() + "/real/x.bf.ruvo";
        QVERIFY(TestSupport::writeFile(real, "old data file"));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        long group = long(getegid());
        if (anotherGroup) {
            group = otherGroup();
            if (group < 0)
                QSKIP("this process has no second group to give a file");
            // An owner of -1 leaves the owner as it is and changes just the group. Without a
            // second group to use, the row is skipped above.
            QCOMPARE(::chown(QFile::encodeName(real).constData(), uid_t(-1), gid_t(group)), 0);
        }
        QString f = real;
        if (throughLink) {
            f = d.path() + "/link.bf.ruvo";
            // The target is relative and is resolved from the folder the link is in, not from the
            // working folder of the process.
            QCOMPARE(::symlink("real/x.bf.ruvo", QFile::encodeName(f).constData()), 0);
        }
        DataBinFile data;
        buildSmall(data);
        QCOMPARE(save(data, f, true), QStringList{AuxFile::fileName(f) + " save end"});
        QCOMPARE(TestSupport::readFile(real), smallFileBytes());
        // The save puts a new file in place of the old one, and a new file starts with default
        // permissions and group. Both have to be carried over, or a private file would become
        // readable to others by being saved.
        QCOMPARE(modeOf(real), mode);
        QCOMPARE(groupOf(real), group);
        QCOMPARE(QDir(d.path() + "/real").entryList(QDir::Files), QStringList{"x.bf.ruvo"});
        if (throughLink) {
            // The link must still be a link to the same file. A rename onto the path that was
            // given would have replaced the link itself and left the real file with its old
            // contents.
            QVERIFY(QFileInfo(f).isSymLink());
            QCOMPARE(QFileInfo(f).symLinkTarget(), real);
            QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"link.bf.ruvo"});
        }
    }

    // Behind the fixed status texts, every failure leaves its step and cause in the log.
    void failuresAreLogged_data()
    {
        // The test picks its setup from the start and the end of this text, so the wording in the
        // rows has to match the startsWith and endsWith calls below.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("logged"); // texts the log line holds
        QTest::newRow("save into a missing folder")
            << "save, missing folder" << QStringList{"ThreadDataSave", "open", "No such file or directory"};
        // The size limit makes the write fail with the system's error for a file that has grown
        // too large, not with the one for a full disk; hence this text.
        QTest::newRow("save on a full disk") << "save, full disk" << QStringList{"ThreadDataSave", "File too large"};
        QTest::newRow("load of a missing file")
            << "load, missing file" << QStringList{"ThreadDataLoad", "open", "No such file or directory"};
        QTest::newRow("load of a cut file")
            << "load, cut file" << QStringList{"ThreadDataLoad", "node record 0", "the file ends inside it"};
        QTest::newRow("load of another mode's file")
            << "load, other mode" << QStringList{"ThreadDataLoad", "magic", "RUVO_BG_7_0"};
    }
    void failuresAreLogged()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, logged);
        QTemporaryDir d;
        const QString log = d.path() + "/ruvo.log";
        // Logging is switched on in the settings before the log is opened, and the log goes to a
        // folder of this row, so no line of another row gets in.
        IniMng::instance()->setBool(IniKey::B_LOG, true);
        AuxLog::init(log);
        DataBinFile data;
        QStringList end;
        if (fixture.startsWith("save")) {
            for (int i = 0; i < 300; ++i)
                QVERIFY(data.addNode(new NodeBinFile(data.newNID(), QStringLiteral("/a/long/folder/name/%1.png").arg(i),
                                                     QByteArray(16, char(i)), 1),
                                     1));
            if (fixture.endsWith("missing folder")) {
                end = save(data, d.path() + "/gone/x.bf.ruvo", true);
            } else {
                // The limit holds for all files this process writes, the log included. The one
                // line expected there stays far below 4096 bytes, while the 300 nodes do not fit.
                TestSupport::FileSizeLimit limit(4096);
                QVERIFY(limit.isActive());
                end = save(data, d.path() + "/x.bf.ruvo", true);
            }
            QCOMPARE(end, QStringList{"ERR Failed Write File x.bf.ruvo"});
        } else {
            const QString f = d.path() + "/x.bf.ruvo";
            if (fixture.endsWith("cut file"))
                QVERIFY(TestSupport::writeFile(f, smallFileBytes().left(60)));
            if (fixture.endsWith("other mode"))
                QVERIFY(TestSupport::writeFile(f, StreamBytes().str("RUVO_BG_7_0").i8(1).b));
            end = load(data, f);
            QCOMPARE(end, QStringList{fixture.endsWith("missing file") ? "ERR Failed Open File x.bf.ruvo"
                                                                       : "ERR UnSupport Format x.bf.ruvo"});
        }
        // The log is closed before it is read back, so that the line is in the file by then.
        AuxLog::close();
        const QStringList lines = QString::fromLocal8Bit(TestSupport::readFile(log)).split('\n', Qt::SkipEmptyParts);
        // One failure, one line: a second line would mean that the same failure was reported twice
        // or that something else went wrong too.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).startsWith("ERROR    "), qPrintable(lines.at(0)));
        for (const QString& text : logged)
            QVERIFY2(lines.at(0).contains(text), qPrintable(lines.at(0)));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in a
// source file, and its moc output has to be included at the end, after the declaration.
QTEST_GUILESS_MAIN(TestDataFile)
#include "TestDataFile.moc"
