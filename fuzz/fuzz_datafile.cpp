// Loads arbitrary bytes as a data file of the Bin file mode: each input is written to one file
// and read by the load thread into a fresh data set. The cache folder that the file's path
// names holds a valid ".sig" and a block file, so placeholder entries are filled from it too.
//
// Seeds: files saved from small data sets (complete, keeping the cache, with placeholders),
// and nearly valid ones made from them (cut short, another version or mode, odd links and ids).

#include "FuzzTarget.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/AuxData.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "modes/DataBinFile.h"
#include "support/StreamBytes.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The application object a libFuzzer run lacks (the replay driver makes its own).
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz_datafile";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void useCacheFolder(const QString& root)
{
    IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, root);
    IniMng::instance()->setInt(IniKey::N_CACHE_BLOCK, 2);
}

// The file every input is written to, with its cache folder.
struct Input
{
    QTemporaryDir dir;
    QString file;

    Input() : file(dir.path() + QStringLiteral("/in.bf.ruvo"))
    {
        useCacheFolder(dir.path() + QStringLiteral("/cache"));
        DataBinFile probe;
        probe.imode = 0;
        const QString cache =
            probe.cacheDirOf(QCryptographicHash::hash(file.toLocal8Bit(), QCryptographicHash::Md5).toHex());
        QDir().mkpath(cache);
        TestSupport::StreamBytes block;
        block.i32(2)
            .binFileNode(0, dir.path() + QStringLiteral("/p/a.jpg"), QByteArray(16, 'a'), 1)
            .binFileNode(1, dir.path() + QStringLiteral("/p/b.jpg"), QByteArray(16, 'a'), 2);
        TestSupport::writeFile(cache + QStringLiteral("/0"), block.b);
        TestSupport::writeFile(file, QByteArray());
        AuxData::writeCacheSignature(cache, file);
        // newer than any input written later, so the signature stays valid
        const QDateTime later = QDateTime::currentDateTime().addYears(10);
        Platform::setFileTimes(cache + QStringLiteral("/.sig"), later, later);
    }
};

// The load thread's work, run in the calling thread: the same steps without a thread's start
// and end for every input.
class LoadHere : public ThreadDataLoad
{
public:
    using ThreadDataLoad::ThreadDataLoad;
    void runHere() { run(); }
};

// Qt's warnings about the paths of damaged records (a path holding a zero, say) would only
// slow the run down.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// A Bin file data set of n nodes in two digest groups, an edge between consecutive nodes of a
// group, relative to a base folder.
void fillDataSet(DataBinFile& data, int n)
{
    data.setDirBase(QStringLiteral("/r"));
    for (int i = 0; i < n; ++i) {
        const QString path = QStringLiteral("/r/%1/f%2.jpg").arg(i % 3).arg(i);
        auto* node = new NodeBinFile(data.newNID(), path, QByteArray(16, char('a' + i % 2)), 1 + i % 4);
        if (!data.addNode(node, 1)) {
            delete node;
            continue;
        }
        if (i >= 2)
            data.addEdge(data.sNs.at(i - 2), node, new Edge(data.newEID(), i % 3 ? "1:0" : "1:1", i % 5), 1);
    }
}

QByteArray saved(DataBinFile& data, const QString& fpath, bool complete)
{
    ThreadDataSave t(&data, fpath, complete);
    TestSupport::runThread(t);
    return TestSupport::readFile(fpath);
}

// The UTF-16 bytes of a text, as a data stream holds a string's code units.
QByteArray utf16(const QString& text)
{
    return TestSupport::StreamBytes().str(text).b.mid(4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    ensureApplication();
    static const QtMessageHandler previous = qInstallMessageHandler(quietMessages);
    Q_UNUSED(previous)
    static Input input;
    // a new file each time: truncating the old one makes some file systems flush it to disk
    QFile::remove(input.file);
    QFile f(input.file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(bytes), qint64(size));
    f.close();
    DataBinFile data;
    data.imode = 0;
    LoadHere load(&data, input.file);
    load.runHere();
    return 0;
}

int ruvoFuzzMakeSeeds(const QString& dir)
{
    ensureApplication();
    QTemporaryDir work;
    useCacheFolder(work.path() + QStringLiteral("/cache"));
    IniMng::instance()->setInt64(IniKey::CACHE_APP_MAX_SIZE, 1);
    QList<QPair<QString, QByteArray>> seeds;

    DataBinFile empty;
    seeds.append({QStringLiteral("empty"), saved(empty, work.path() + QStringLiteral("/empty"), true)});
    DataBinFile small;
    fillDataSet(small, 6);
    const QByteArray complete = saved(small, work.path() + QStringLiteral("/complete"), true);
    seeds.append({QStringLiteral("complete"), complete});
    seeds.append({QStringLiteral("keeping-cache"), saved(small, work.path() + QStringLiteral("/keep"), false)});
    DataBinFile cached;
    cached.imode = 0;
    fillDataSet(cached, 12);
    cached.setCacheMode(true);
    seeds.append({QStringLiteral("placeholders"), saved(cached, work.path() + QStringLiteral("/cached"), false)});
    cached.setCacheMode(false);

    // nearly valid: cut short, another version, another mode
    seeds.append({QStringLiteral("cut-in-nodes"), complete.left(complete.size() / 3)});
    seeds.append({QStringLiteral("cut-in-links"), complete.left(complete.size() - 5)});
    QByteArray v6 = complete;
    seeds.append(
        {QStringLiteral("version-6"), v6.replace(utf16(QStringLiteral("_7_0")), utf16(QStringLiteral("_6_0")))});
    QByteArray v5 = complete;
    seeds.append(
        {QStringLiteral("version-5"), v5.replace(utf16(QStringLiteral("_7_0")), utf16(QStringLiteral("_5_0")))});
    QByteArray bg = complete;
    seeds.append(
        {QStringLiteral("group-mode"), bg.replace(utf16(QStringLiteral("_BF_")), utf16(QStringLiteral("_BG_")))});
    // odd links and ids, written by hand: a placeholder, ids at the top of the range, a link
    // from a node to itself, padding, and counts beyond the file
    TestSupport::StreamBytes odd;
    odd.str(QStringLiteral("RUVO_BF_7_0")).i8(0).i32(0x7fffffff).str(QStringLiteral("/r"));
    odd.i32(4)
        .i8(1)
        .binFileNode(0x7fffffff, QStringLiteral("a.jpg"), QByteArray(16, 'a'), 1)
        .i8(0)
        .binFileNode(1, QString(), QByteArray(), 0)
        .i8(1)
        .binFileNode(0x7ffffffe, QStringLiteral("../b.jpg"), QByteArray(16, 'a'), 1)
        .i8(1)
        .binFileNode(-3, QStringLiteral("/abs/c.jpg"), QByteArray(), 255);
    odd.i32(3).edge(0, "1:0", 1).edge(1, "1:1", 2).edge(0, "", 3);
    odd.i32(5).link(0, 0x7fffffff, 0x7fffffff).link(1, 1, 0x7ffffffe).link(0, -3, 1).link(-1, -1, -1).link(7, 0, 1);
    seeds.append({QStringLiteral("odd-ids-and-links"), odd.b});
    TestSupport::StreamBytes huge;
    huge.str(QStringLiteral("RUVO_BF_7_0")).i8(1).i32(0).nullStr().i32(0x7fffffff).i32(5);
    seeds.append({QStringLiteral("count-beyond-file"), huge.b});

    int written = 0;
    for (const auto& s : qAsConst(seeds))
        written += TestSupport::writeFile(dir + QLatin1Char('/') + s.first, s.second) ? 1 : 0;
    IniMng::release();
    return written;
}
