#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "modes/DataBinFile.h"
#include "support/CacheSetup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <string>

#include <cerrno>
#include <cstring>

namespace {

class CacheData : public Data
{
public:
    QList<Node*> removed;
    QList<Node*> reindexed;

    // The removed nodes are lost nodes of unreadable blocks: the data set owns those.
    ~CacheData() override { qDeleteAll(sNs.toList()); }
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    void removeNode(Node* n) override
    {
        QMutexLocker lock(&mutex);
        unmapPathNoLock(n, 1);
        lock.unlock();
        takeNode(n);
        removed.append(n);
    }
    void reindexNode(Node* n) override { reindexed.append(n); }
};

// n files with distinct contents in folder, each a self-side node with nid = position.
bool addFileNodes(Data& d, int n, const QString& folder)
{
    for (int i = 0; i < n; ++i) {
        const QString f = folder + QStringLiteral("/f%1.bin").arg(d.uniNID);
        if (!TestSupport::writeFile(f, QByteArray::number(d.uniNID) + "-content"))
            return false;
        auto* node = new NodeBinFile(d.newNID(), f, AuxFile::md5(f), 1 + d.uniNID % 3);
        node->bDirty = false; // as a load leaves them
        // as a search leaves them; the stamp stays in memory while the block is on disk
        node->stamp = NodeStamp::ofFile(f);
        d.appendNodeS(node);
        d.mPathNodes.insert(f, node);
    }
    return true;
}

// The mode entry whose cache folders the two copies of the program share.
constexpr int kSharedEntry = 4;

// The other copy of the program in the tests of two processes (this test program, started with
// "--cache-child cacheRoot folder"): enters cache mode with 60 nodes of files in folder, writes
// its cache folder on a line, waits for a line on its input, leaves cache mode and writes "own"
// when every node came back whole as the node of its own file, else "foreign".
int runCacheChild(const QString& cacheRoot, const QString& folder)
{
    TestSupport::useCache(cacheRoot, 10, 0);
    CacheData d;
    d.imode = kSharedEntry;
    if (!addFileNodes(d, 60, folder) || !d.setCacheMode(true))
        return 2;
    std::cout << d.cacheDir().toStdString() << std::endl;
    std::string line;
    std::getline(std::cin, line);
    bool own = d.setCacheMode(false) && d.sNs.size() == 60;
    for (Node* n : d.sNs) {
        const auto* b = static_cast<NodeBinFile*>(n);
        own = own && b->path == folder + QStringLiteral("/f%1.bin").arg(b->nid) && b->md5 == AuxFile::md5(b->path);
    }
    std::cout << (own ? "own" : "foreign") << std::endl;
    return 0;
}

struct Snapshot
{
    int nid;
    QString path;
    QByteArray md5;
    int level;
    NodeStamp stamp;
};

} // namespace

class TestDataCache : public QObject
{
    Q_OBJECT

    QTemporaryDir* tmp = nullptr;
    QString cacheRoot;

    // n image-less files with distinct contents, each a self-side node with nid = position.
    void fill(CacheData& d, int n, const QString& folder = QStringLiteral("files"))
    {
        QVERIFY(addFileNodes(d, n, tmp->filePath(folder)));
    }
    // The head of a block file of the folder of key: its length in bytes.
    static int blockHeadSize(const QByteArray& key) { return 4 + 2 * 16 + 4 + key.size(); }
    // Another copy of the program in cache mode, its cache folder read from its first line.
    bool startChild(QProcess& child, QString& dir)
    {
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--cache-child"), cacheRoot, tmp->filePath(QStringLiteral("child"))});
        if (!child.waitForStarted(10000))
            return false;
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(30000))
                return false;
        }
        dir = QString::fromLocal8Bit(child.readLine()).trimmed();
        return !dir.isEmpty();
    }
    QList<Snapshot> snapshot(const Data& d)
    {
        QList<Snapshot> out;
        for (Node* n : d.sNs) {
            auto* b = static_cast<NodeBinFile*>(n);
            out.append({b->nid, b->path, b->md5, int(b->level), b->stamp});
        }
        return out;
    }
    void compareTo(const Data& d, const QList<Snapshot>& want)
    {
        QCOMPARE(d.sNs.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            auto* b = static_cast<NodeBinFile*>(d.sNs.at(i));
            QCOMPARE(b->nid, want[i].nid);
            QCOMPARE(b->path, want[i].path);
            QCOMPARE(b->md5, want[i].md5);
            QCOMPARE(int(b->level), want[i].level);
            QVERIFY(b->stamp.isKnown() && b->stamp == want[i].stamp);
            QVERIFY(!b->bDirty);
        }
    }
    QStringList blockFiles(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QStringList logLines() const
    {
        return QString::fromLocal8Bit(TestSupport::readFile(tmp->filePath(QStringLiteral("log.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void init()
    {
        IniMng::release();
        tmp = new QTemporaryDir;
        cacheRoot = tmp->filePath(QStringLiteral("cache"));
        TestSupport::useCache(cacheRoot, 10, 0);
        // each test has a log of its own
        IniMng::instance()->setBool(IniKey::B_LOG, true);
        AuxLog::init(tmp->filePath(QStringLiteral("log.txt")));
    }
    void cleanup()
    {
        AuxLog::close();
        delete tmp;
        tmp = nullptr;
        IniMng::release();
    }

    void folderNames()
    {
        CacheData d;
        d.imode = 3;
        QCOMPARE(d.cacheDir(), cacheRoot + QStringLiteral("/3/_default"));
        QCOMPARE(d.cacheBlockFile(12), cacheRoot + QStringLiteral("/3/_default/12"));
        d.cacheKey = "0123456789abcdef0123456789abcdef";
        QCOMPARE(d.cacheDir(), cacheRoot + QStringLiteral("/3/0123456789abcdef0123456789abcdef"));

        // the first block written gives a data set without a key a folder of its own, under a
        // fresh key, with its lock beside it
        CacheData e;
        e.imode = 3;
        fill(e, 60);
        QVERIFY(e.setCacheMode(true));
        QVERIFY(
            QRegularExpression(QStringLiteral("^ds-[0-9a-f]{32}$")).match(QString::fromLatin1(e.cacheKey)).hasMatch());
        QCOMPARE(e.cacheDir(), cacheRoot + QStringLiteral("/3/") + QString::fromLatin1(e.cacheKey));
        QCOMPARE(blockFiles(e.cacheDir()), (QStringList{"0", "1"}));
        QVERIFY(QFileInfo(e.cacheDir() + QStringLiteral(".lock")).isFile());
    }

    // Node count, block size, budget -> blocks written out.
    void eviction_data()
    {
        QTest::addColumn<int>("nodes");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("25 nodes: two blocks, never evicted") << 25 << qint64(0) << QStringList();
        QTest::newRow("four blocks stay whatever the budget") << 45 << qint64(0) << QStringList();
        QTest::newRow("six blocks: oldest two go") << 65 << qint64(0) << QStringList{"0", "1"};
        QTest::newRow("budget large enough") << 65 << qint64(1) << QStringList();
    }
    void eviction()
    {
        QFETCH(int, nodes);
        QFETCH(qint64, budget);
        QFETCH(QStringList, files);
        CacheData d;
        d.imode = 3;
        fill(d, nodes);
        if (budget > 0)
            budget = 1 << 30;
        IniMng::instance()->setInt64(IniKey::CACHE_APP_MAX_SIZE, budget);
        QVERIFY(d.setCacheMode(true));
        QVERIFY(d.isCacheMode());
        QCOMPARE(blockFiles(d.cacheDir()), files);
        QCOMPARE(d.blocksOnDisk(), files.size());
        const int counted = nodes / 10;
        QCOMPARE(d.mCacheBlock.size(), counted - files.size());
        QCOMPARE(d.lCacheBlock.size(), counted - files.size());
        qint64 sum = 0;
        for (qint64 v : d.mCacheBlock)
            sum += v;
        QCOMPARE(d.nMemNode, sum);
        // the evicted nodes keep their ids only
        for (Node* n : d.sNs) {
            const bool out = files.contains(QString::number(n->nid / 10));
            QCOMPARE(!d.isBlockInMemory(n), out);
            QCOMPARE(n->path.isEmpty(), out);
            QCOMPARE(featureSize(n) == 0, out);
        }
    }

    void leavingRestoresEveryNode()
    {
        CacheData d;
        d.imode = 1;
        fill(d, 70);
        const QList<Snapshot> before = snapshot(d);
        QVERIFY(d.setCacheMode(true));
        const QString dir = d.cacheDir();
        QCOMPARE(blockFiles(dir), (QStringList{"0", "1", "2"}));
        // a block file holds its head (text, folder key), the count and the node records in list order
        QByteArray expected;
        {
            QDataStream s(&expected, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            s << QStringLiteral("RUVO_CACHE_BLOCK") << d.cacheKey;
            s << qint32(10);
            for (int i = 0; i < 10; ++i) {
                const Snapshot& n = before[i];
                NodeBinFile(n.nid, n.path, n.md5, n.level).write(s);
            }
        }
        QCOMPARE(TestSupport::readFile(dir + QStringLiteral("/0")), expected);

        QVERIFY(d.setCacheMode(false));
        QVERIFY(!d.isCacheMode());
        compareTo(d, before);
        QVERIFY(blockFiles(dir).isEmpty());
        QVERIFY(d.removed.isEmpty());
        QCOMPARE(d.blocksOnDisk(), 0);
        QVERIFY(d.mCacheBlock.isEmpty());

        // entering again writes the blocks anew
        QVERIFY(d.setCacheMode(true));
        QCOMPARE(blockFiles(dir), (QStringList{"0", "1", "2"}));
        QVERIFY(d.setCacheMode(false));
        compareTo(d, before);
    }

    void nodesAddedInCacheModeSurvive()
    {
        CacheData d;
        d.imode = 0;
        fill(d, 60);
        QVERIFY(d.setCacheMode(true));
        QCOMPARE(d.blocksOnDisk(), 2);
        fill(d, 25); // a later search adds nodes while blocks are on disk
        const QList<Snapshot> added = snapshot(d).mid(60);
        for (Node* n : d.sNs.toList().mid(60))
            QVERIFY(d.isBlockInMemory(n)); // a save writes them in full
        QVERIFY(d.setCacheMode(false));
        QVERIFY(d.removed.isEmpty());
        QCOMPARE(d.sNs.size(), 85);
        const QList<Snapshot> after = snapshot(d);
        for (int i = 0; i < 25; ++i)
            QCOMPARE(after[60 + i].md5, added[i].md5);
        for (Node* n : d.sNs)
            QVERIFY(featureSize(n) > 0);
    }

    void reenteringKeepsWrittenBlocks()
    {
        CacheData d;
        fill(d, 60);
        const QList<Snapshot> before = snapshot(d);
        QVERIFY(d.setCacheMode(true));
        // a second switch while blocks are out must not write the cleared nodes over them
        QVERIFY(d.setCacheMode(true));
        QVERIFY(d.setCacheMode(false));
        for (Node* n : d.sNs)
            n->bDirty = false;
        compareTo(d, before);
    }

    void storedNodeOfEvictedBlockKeepsNewContents()
    {
        CacheData d;
        fill(d, 60);
        QVERIFY(d.setCacheMode(true));
        Node* evicted = d.sNs.at(3);
        NodeBinFile fresh(evicted->nid, tmp->filePath("new.bin"), QByteArray(16, 'z'), 7);
        d.setNode(evicted, &fresh);
        QVERIFY(d.isBlockInMemory(evicted));
        QVERIFY(d.setCacheMode(false));
        QCOMPARE(static_cast<NodeBinFile*>(evicted)->md5, QByteArray(16, 'z'));
        QCOMPARE(evicted->path, tmp->filePath("new.bin"));
    }

    void foreignBlockFileIsNotTrusted()
    {
        CacheData d;
        fill(d, 60);
        const QList<Snapshot> before = snapshot(d);
        // a stale file of another data set where block 0 will go
        d.cacheKey = "ds-00000000000000000000000000000000";
        const QString dir = d.cacheDir();
        QByteArray stale;
        {
            QDataStream s(&stale, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            s << qint32(10);
            for (int i = 0; i < 10; ++i)
                NodeBinFile(i, QStringLiteral("/stale/%1").arg(i), QByteArray(16, 's'), 9).write(s);
        }
        QVERIFY(TestSupport::writeFile(dir + QStringLiteral("/0"), stale));
        for (Node* n : d.sNs)
            n->bDirty = false; // clean blocks: the old rule would have skipped the write
        QVERIFY(d.setCacheMode(true));
        QVERIFY(TestSupport::readFile(dir + QStringLiteral("/0")) != stale);
        QVERIFY(d.setCacheMode(false));
        compareTo(d, before);
    }

    // Two data sets of one mode entry in cache mode at once: each writes its blocks into a
    // folder of its own and gets back exactly its own nodes, whichever leaves first.
    void twoDataSetsOfOneEntryKeepTheirBlocks()
    {
        CacheData one, two;
        one.imode = two.imode = 2;
        fill(one, 60, QStringLiteral("one"));
        fill(two, 60, QStringLiteral("two"));
        const QList<Snapshot> beforeOne = snapshot(one), beforeTwo = snapshot(two);
        QVERIFY(one.setCacheMode(true));
        QVERIFY(two.setCacheMode(true));
        QVERIFY(one.cacheDir() != two.cacheDir());
        QCOMPARE(blockFiles(one.cacheDir()), (QStringList{"0", "1"}));
        QCOMPARE(blockFiles(two.cacheDir()), (QStringList{"0", "1"}));
        QVERIFY(one.setCacheMode(false));
        compareTo(one, beforeOne);
        QVERIFY(two.setCacheMode(false));
        compareTo(two, beforeTwo);
        QVERIFY(one.removed.isEmpty() && two.removed.isEmpty());
    }

    // A block file of another data set put in the place of one of this data set's is refused:
    // the switch fails (the main window says so), the log names the file and whose it is, and
    // none of the other data set's nodes is taken as this one's.
    void blockOfAnotherDataSetIsRefused()
    {
        CacheData one, two;
        one.imode = two.imode = 2;
        fill(one, 60, QStringLiteral("one"));
        fill(two, 60, QStringLiteral("two"));
        const QList<Snapshot> beforeTwo = snapshot(two);
        QVERIFY(one.setCacheMode(true));
        QVERIFY(two.setCacheMode(true));
        const QString ownBlock = one.cacheBlockFile(0);
        QVERIFY(QFile::remove(ownBlock));
        QVERIFY(QFile::copy(two.cacheBlockFile(0), ownBlock));

        QVERIFY(!one.setCacheMode(false));
        const QString refused =
            QStringLiteral("Refused cache block %1: it belongs to the cache folder \"%2\", not to \"%3\"")
                .arg(ownBlock, QString::fromLatin1(two.cacheKey), QString::fromLatin1(one.cacheKey));
        QStringList told;
        for (const QString& line : logLines()) {
            if (line.contains(refused))
                told << line;
        }
        QCOMPARE(told.size(), 1);
        // block 0's nodes leave the data set; block 1 and the rest are its own
        QCOMPARE(one.removed.size(), 10);
        QCOMPARE(one.sNs.size(), 50);
        for (Node* n : one.sNs) {
            QVERIFY(n->nid >= 10);
            QCOMPARE(n->path, tmp->filePath(QStringLiteral("one/f%1.bin").arg(n->nid)));
        }
        // the other data set's own block was never touched
        QVERIFY(two.setCacheMode(false));
        compareTo(two, beforeTwo);
    }

    // Another copy of the program in cache mode with a data set of the same mode entry: while
    // it runs, its folder is its own and stays untouched; once it was killed, its folder is
    // cleared by the next data set that takes a folder.
    void twoProcessesKeepTheirOwnFolders_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("the other copy runs") << false;
        QTest::newRow("the other copy was killed") << true;
    }
    void twoProcessesKeepTheirOwnFolders()
    {
        QFETCH(bool, killed);
        QProcess child;
        QString childDir;
        QVERIFY(startChild(child, childDir));
        QCOMPARE(blockFiles(childDir), (QStringList{"0", "1"}));
        if (killed) {
            child.kill();
            QVERIFY(child.waitForFinished(10000));
            QVERIFY(QFileInfo::exists(childDir + QStringLiteral(".lock"))); // left behind
        }

        CacheData d;
        d.imode = kSharedEntry;
        fill(d, 60, QStringLiteral("parent"));
        const QList<Snapshot> before = snapshot(d);
        QVERIFY(d.setCacheMode(true));
        QVERIFY(d.cacheDir() != childDir);
        QCOMPARE(blockFiles(d.cacheDir()), (QStringList{"0", "1"}));
        if (killed) {
            QVERIFY(!QFileInfo::exists(childDir));
            QVERIFY(!QFileInfo::exists(childDir + QStringLiteral(".lock")));
            QVERIFY(logLines().join('\n').contains(childDir));
        } else {
            QCOMPARE(blockFiles(childDir), (QStringList{"0", "1"}));
        }
        QVERIFY(d.setCacheMode(false));
        compareTo(d, before);
        if (killed)
            return;
        child.write("leave\n");
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(child.readAll()).trimmed(), QStringLiteral("own"));
    }

    // The own folder and its lock go when the data set is cleared or destroyed: none of its
    // nodes is in them any more.
    void ownFolderGoesWithTheDataSet_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("cleared") << false;
        QTest::newRow("destroyed") << true;
    }
    void ownFolderGoesWithTheDataSet()
    {
        QFETCH(bool, destroy);
        auto* data = new DataBinFile;
        data->imode = 7;
        for (int i = 0; i < 60; ++i) {
            const QString f = tmp->filePath(QStringLiteral("files/f%1.bin").arg(i));
            QVERIFY(TestSupport::writeFile(f, QByteArray::number(i)));
            QVERIFY(data->newNodeFromPath(f));
        }
        QVERIFY(data->setCacheMode(true));
        const QString dir = data->cacheDir();
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/0")));
        QVERIFY(QFileInfo::exists(dir + QStringLiteral(".lock")));
        if (destroy) {
            delete data;
            data = nullptr;
        } else {
            data->clear();
            QVERIFY(data->cacheKey.isEmpty());
        }
        QVERIFY(!QFileInfo::exists(dir));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral(".lock")));
        delete data;
    }

    void unreadableBlockIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("cut short") << QByteArray("cut");
        QTest::newRow("wrong count") << QByteArray("count");
        QTest::newRow("missing") << QByteArray("missing");
    }
    void unreadableBlockIsKeptAside()
    {
        QFETCH(QByteArray, damage);
        CacheData d;
        fill(d, 60);
        QVERIFY(d.setCacheMode(true));
        const QString f = d.cacheBlockFile(0);
        QByteArray bytes = TestSupport::readFile(f);
        if (damage == "cut")
            bytes.chop(20);
        else if (damage == "count")
            bytes[blockHeadSize(d.cacheKey) + 3] = 9;
        if (damage == "missing")
            QVERIFY(QFile::remove(f));
        else
            QVERIFY(TestSupport::writeFile(f, bytes));

        QVERIFY(!d.setCacheMode(false));
        // the unreadable file is renamed aside with its bytes, never deleted
        QVERIFY(!QFileInfo::exists(f));
        if (damage != "missing")
            QCOMPARE(TestSupport::readFile(f + QStringLiteral(".unreadable")), bytes);
        // block 0's placeholders leave the data set, last node first; block 1 is restored
        QCOMPARE(d.removed.size(), 10);
        QCOMPARE(d.removed.first()->nid, 9);
        QCOMPARE(d.sNs.size(), 50);
        for (Node* n : d.sNs)
            QVERIFY(featureSize(n) > 0);
        // the lost nodes come with the path they are filed under, so their entries go
        QCOMPARE(d.mPathNodes.size(), 50);
        for (Node* n : d.removed) {
            QCOMPARE(n->path, tmp->filePath(QStringLiteral("files/f%1.bin").arg(n->nid)));
            QVERIFY(!d.containsPath(n->path, 1));
        }
    }

    // The nodes of a block that cannot be read back leave the data set but are not destroyed
    // there, since a frame may still show them: the data set keeps them until a caller takes
    // them over, and destroys the ones nobody took when it is cleared or destroyed.
    void lostNodesWaitForTheirTaker_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("taken over") << "take";
        QTest::newRow("destroyed by the clear") << "clear";
        QTest::newRow("destroyed with the data set") << "destroy";
    }
    void lostNodesWaitForTheirTaker()
    {
        QFETCH(QString, end);
        auto* data = new DataBinFile;
        data->imode = 7;
        for (int i = 0; i < 60; ++i) {
            const QString f = tmp->filePath(QStringLiteral("files/f%1.bin").arg(i));
            QVERIFY(TestSupport::writeFile(f, QByteArray::number(i % 30)));
            QVERIFY(data->newNodeFromPath(f));
        }
        QVERIFY(data->setCacheMode(true));
        QVERIFY(QFile::remove(data->cacheBlockFile(0)));
        QVERIFY(!data->setCacheMode(false));
        QCOMPARE(data->nodeCount(1), 50);
        QCOMPARE(data->lostNodeCount(), 10);
        if (end == "take") {
            const QList<Node*> lost = data->takeLostNodes();
            QCOMPARE(lost.size(), 10);
            QCOMPARE(data->lostNodeCount(), 0);
            for (Node* n : lost) {
                QVERIFY(n->nid < 10);
                QVERIFY(!data->containsNodeLocked(n, 0));
                QVERIFY(!data->containsPath(n->path, 1));
                // the partner of the same contents no longer finds it
                Node* partner = data->findNode(tmp->filePath(QStringLiteral("files/f%1.bin").arg(n->nid + 30)), 1);
                QVERIFY(partner);
                QVERIFY(!data->candidateNodes(partner, 1).contains(n));
                QVERIFY(data->linkedNodes(partner, 1).isEmpty());
            }
            qDeleteAll(lost);
        } else if (end == "clear") {
            data->clear();
            QCOMPARE(data->lostNodeCount(), 0);
        }
        delete data; // what is left goes with it (the sanitizer build reports any leak)
    }

    void unwritableFolderFailsAndKeepsNodes()
    {
        CacheData d;
        fill(d, 60);
        // a file where the cache folder must go
        QVERIFY(TestSupport::writeFile(cacheRoot + QStringLiteral("/-1"), "in the way"));
        QVERIFY(!d.setCacheMode(true));
        for (Node* n : d.sNs)
            QVERIFY(featureSize(n) > 0);
        QVERIFY(d.isBlockInMemory(d.sNs.at(0)));
    }

    // Entering cache mode on a full disk: the block that cannot be written ends the switch
    // with false and a log line that names its file and the cause, its nodes keep their
    // contents, and leaving cache mode gives every node back whole.
    void fullDiskWhileEntering_data()
    {
        QTest::addColumn<int>("bigBlock"); // the block whose file does not fit
        QTest::addColumn<QStringList>("written");
        QTest::newRow("the first block") << 0 << QStringList();
        QTest::newRow("a later block") << 1 << QStringList{"0"};
    }
    void fullDiskWhileEntering()
    {
        QFETCH(int, bigBlock);
        QFETCH(QStringList, written);
        CacheData d;
        d.imode = 6;
        // the records of the big block's nodes, with their long paths, pass the file size limit
        const QString longFolder = QStringLiteral("files/") + QString(200, QLatin1Char('x'));
        for (int b = 0; b < 6; ++b)
            fill(d, 10, b == bigBlock ? longFolder : QStringLiteral("files"));
        const QList<Snapshot> before = snapshot(d);
        {
            TestSupport::FileSizeLimit full(4096);
            QVERIFY(full.isActive());
            QVERIFY(!d.setCacheMode(true));
        }
        const QString dir = d.cacheDir();
        QCOMPARE(blockFiles(dir), written);
        const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
        const QString failed = dir + QLatin1Char('/') + QString::number(bigBlock);
        QStringList told;
        for (const QString& line : logLines()) {
            if (line.contains(failed) && line.contains(cause))
                told << line;
        }
        QCOMPARE(told.size(), 1);
        for (Node* n : d.sNs) {
            if (n->nid / 10 == bigBlock) {
                QVERIFY(d.isBlockInMemory(n));
                QVERIFY(featureSize(n) > 0);
            }
        }
        QVERIFY(d.setCacheMode(false));
        compareTo(d, before);
        QVERIFY(d.removed.isEmpty());
        QVERIFY(blockFiles(dir).isEmpty());
    }

    void cacheFolderScanFindsRecordsByNid()
    {
        CacheData d;
        d.imode = 2;
        d.cacheKey = "00112233445566778899aabbccddeeff";
        fill(d, 2);
        // a saved data file's block: the record of stored nid 3
        const QString f = tmp->filePath("files/f3.bin");
        QVERIFY(TestSupport::writeFile(f, "three"));
        NodeBinFile rec(3, f, AuxFile::md5(f), 4);
        QDir().mkpath(d.cacheDir());
        QVERIFY(writeNodeCacheBlock({&rec}, d.cacheDir() + QStringLiteral("/0"), d.cacheKey));
        // a block of another folder's key is not this folder's
        NodeBinFile foreign(4, f, AuxFile::md5(f), 4);
        QVERIFY(
            writeNodeCacheBlock({&foreign}, d.cacheDir() + QStringLiteral("/1"), "ffffffffffffffffffffffffffffffff"));
        QCOMPARE(d.scanCacheFolder(d.cacheDir(), d.cacheKey), (QMap<int, QString>{{3, QStringLiteral("0")}}));
    }

    void signatureNamesDataFile()
    {
        CacheData d;
        d.imode = 4;
        const QString dataFile = tmp->filePath("x.bf.ruvo");
        QVERIFY(TestSupport::writeFile(dataFile, "data"));
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(Platform::setFileTimes(dataFile, now.addSecs(-60), now.addSecs(-60)));
        d.cacheKey = "0123456789abcdef0123456789abcdef";
        QVERIFY(QDir().mkpath(d.cacheDir()));
        QVERIFY(AuxData::writeCacheSignature(d.cacheDir(), dataFile));
        QCOMPARE(TestSupport::readFile(d.cacheDir() + QStringLiteral("/.sig")), dataFile.toLocal8Bit() + "\n");
        QCOMPARE(AuxData::readCacheSignature(d.cacheDir()), dataFile);
        QVERIFY(AuxData::isCacheSignatureValid(d.cacheDir(), dataFile));
        QVERIFY(!AuxData::isCacheSignatureValid(d.cacheDir(), tmp->filePath("other.bf.ruvo")));
        QVERIFY(!AuxData::isCacheSignatureValid(d.cacheDirOf("ffffffffffffffffffffffffffffffff"), dataFile));
        // a data file newer than its ".sig"
        QVERIFY(Platform::setFileTimes(dataFile, now.addSecs(60), now.addSecs(60)));
        QVERIFY(!AuxData::isCacheSignatureValid(d.cacheDir(), dataFile));
    }

    void clearKeepsFoldersOfOtherDataFiles()
    {
        CacheData d;
        d.imode = 5;
        fill(d, 60);
        QVERIFY(d.setCacheMode(true));
        const QString own = d.cacheDir();
        // the cache folder of another saved data file of the same mode entry
        const QString dataFile = tmp->filePath("y.bf.ruvo");
        QVERIFY(TestSupport::writeFile(dataFile, "data"));
        const QString other = cacheRoot + QStringLiteral("/5/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
        QVERIFY(TestSupport::writeFile(other + QStringLiteral("/.sig"), dataFile.toLocal8Bit() + "\n"));
        QVERIFY(TestSupport::writeFile(other + QStringLiteral("/0"), "its block"));

        d.clearCacheAll();
        QVERIFY(blockFiles(own).isEmpty());
        QCOMPARE(blockFiles(other), (QStringList{".sig", "0"}));
        QCOMPARE(d.blocksOnDisk(), 0);
        QVERIFY(d.mCacheBlock.isEmpty());
        QCOMPARE(d.nMemNode, qint64(0));
    }

    void clearKeepsBlocksSavedWithOwnDataFile_data()
    {
        QTest::addColumn<int>("sigAge"); // seconds the ".sig" is younger than the block files
        QTest::addColumn<bool>("kept");
        QTest::newRow("saved after eviction") << 60 << true;
        QTest::newRow("evicted after the save") << -60 << false;
    }
    void clearKeepsBlocksSavedWithOwnDataFile()
    {
        QFETCH(int, sigAge);
        QFETCH(bool, kept);
        CacheData d;
        d.imode = 4;
        d.cacheKey = "0123456789abcdef0123456789abcdef";
        fill(d, 60);
        QVERIFY(d.setCacheMode(true));
        const QStringList written = blockFiles(d.cacheDir());
        QCOMPARE(written, (QStringList{"0", "1"}));
        // the data file saved with placeholders whose contents are these block files
        const QString dataFile = tmp->filePath("x.bf.ruvo");
        QVERIFY(TestSupport::writeFile(dataFile, "data"));
        QVERIFY(AuxData::writeCacheSignature(d.cacheDir(), dataFile));
        const QDateTime blocks = QDateTime::currentDateTime().addSecs(-600);
        for (const QString& name : written)
            QVERIFY(Platform::setFileTimes(d.cacheDir() + QLatin1Char('/') + name, blocks, blocks));
        const QDateTime sig = blocks.addSecs(sigAge);
        QVERIFY(Platform::setFileTimes(d.cacheDir() + QStringLiteral("/.sig"), sig, sig));

        d.clearCacheAll();
        const QStringList want = kept ? QStringList{".sig", "0", "1"} : QStringList{".sig"};
        QCOMPARE(blockFiles(d.cacheDir()), want);
        QCOMPARE(d.blocksOnDisk(), 0);
    }

    void clearCacheReadsNodesBackFirst()
    {
        CacheData d;
        fill(d, 60);
        const QList<Snapshot> before = snapshot(d);
        QVERIFY(d.setCacheMode(true));
        d.clearCache();
        QVERIFY(blockFiles(d.cacheDir()).isEmpty());
        compareTo(d, before);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--cache-child") == 0)
        return runCacheChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestDataCache test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "TestDataCache.moc"
