// Loads arbitrary bytes as a data file of an older version into a data set: the first byte
// chooses the mode (Bin file, OpenCV file, AvgHash file, Bin group, AvgHash group, OpenCV
// group), the rest is the file,
// which goes to the reader that its magic chooses (ThreadDataLoad::readerFor). Each mode's file
// has a cache folder with a valid ".sig" and a block file, so placeholders are filled too.
//
// Seeds: one small file of each layout (the group modes' with a zip whose entry leads outside
// it), and nearly valid ones made from them (cut short, a
// count beyond the file, another mode's magic).

#include "FuzzTarget.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/AuxData.h"
#include "data/ThreadDataLoad.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"
#include "modes/DataOpenCVFile.h"
#include "support/OldDataFiles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

using namespace TestSupport;

const int MODES[] = {BF, OCV, AVH, BG, AVHG, OCVG};
constexpr int N_MODES = int(sizeof(MODES) / sizeof(MODES[0]));

bool isGroupMode(int mode)
{
    return mode == BG || mode == AVHG || mode == OCVG;
}

std::unique_ptr<Data> newModeData(int mode)
{
    return isGroupMode(mode) ? newGroupModeData(mode) : newFileModeData(mode);
}

// A record of the mode: a file node, or a folder group of one image.
QByteArray recordOf(int mode, qint32 nid, const QString& path, char seed, int level)
{
    return isGroupMode(mode) ? oldGroupRecord(mode, nid, path, {QStringLiteral("a.jpg")}, seed, level, true)
                             : oldNodeRecord(mode, nid, path, seed, level);
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz_olddata";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// One input file per mode, each with its cache folder.
struct Inputs
{
    QTemporaryDir dir;
    QString files[N_MODES];

    Inputs()
    {
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, dir.path() + QStringLiteral("/cache"));
        IniMng::instance()->setInt(IniKey::N_CACHE_BLOCK, 2);
        for (int i = 0; i < N_MODES; ++i) {
            files[i] = dir.path() + QStringLiteral("/in%1.ruvo").arg(i);
            const std::unique_ptr<Data> probe = newModeData(MODES[i]);
            const QString cache =
                probe->cacheDirOf(QCryptographicHash::hash(files[i].toLocal8Bit(), QCryptographicHash::Md5).toHex());
            QDir().mkpath(cache);
            StreamBytes block;
            block.i32(2);
            block.b.append(recordOf(MODES[i], 0, dir.path() + QStringLiteral("/p/a.jpg"), 'a', 1));
            block.b.append(recordOf(MODES[i], 1, dir.path() + QStringLiteral("/p/b.jpg"), 'a', 2));
            writeFile(cache + QStringLiteral("/0"), block.b);
            writeFile(files[i], QByteArray());
            AuxData::writeCacheSignature(cache, files[i]);
            // newer than any input written later, so the signature stays valid
            const QDateTime later = QDateTime::currentDateTime().addYears(10);
            Platform::setFileTimes(cache + QStringLiteral("/.sig"), later, later);
        }
    }
};

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 1)
        return 0;
    ensureApplication();
    static const QtMessageHandler previous = qInstallMessageHandler(quietMessages);
    Q_UNUSED(previous)
    static Inputs inputs;
    const int which = bytes[0] % N_MODES;
    const QString& path = inputs.files[which];
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return 0;
    f.write(reinterpret_cast<const char*>(bytes + 1), qint64(size - 1));
    f.close();
    const std::unique_ptr<Data> data = newModeData(MODES[which]);
    const std::unique_ptr<ThreadDataFile> load(ThreadDataLoad::readerFor(data.get(), path));
    load->start();
    load->wait();
    return 0;
}

int ruvoFuzzMakeSeeds(const QString& dir)
{
    ensureApplication();
    int written = 0;
    const auto seed = [&](const QString& name, int mode, const QByteArray& file) {
        const int which = int(std::find(std::begin(MODES), std::end(MODES), mode) - std::begin(MODES));
        written += writeFile(dir + QLatin1Char('/') + name, QByteArray(1, char(which)) + file) ? 1 : 0;
    };
    for (const OldRow& r : oldRows()) {
        const QString name = QString::fromLatin1(r.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        OldContents c = oldSample(r.mode, QStringLiteral("C:\\photos\\2010"));
        // a placeholder, where the layout has them
        c.nodes.append(oldNodeRecord(r.mode, 1, QString(), 'x', 0));
        c.links.append({3, 5, 1});
        const OldFile f = oldDataFile(r.layout, c);
        seed(name, r.mode, f.bytes);
        seed(name + QStringLiteral("-cut"), r.mode, f.bytes.left(f.at.value(QStringLiteral("edges")) + 6));
        QByteArray huge = f.bytes;
        huge.replace(f.at.value(QStringLiteral("links")), 4, QByteArray("\x7f\xff\xff\xff", 4));
        seed(name + QStringLiteral("-huge-count"), r.mode, huge);
    }
    for (const int mode : {BG, AVHG, OCVG}) {
        OldContents c;
        c.total = 9;
        c.base = QStringLiteral("C:\\photos\\2010");
        c.nodes = {oldGroupRecord(mode, 5, QStringLiteral("g1"), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")},
                                  'a', 1, true),
                   oldGroupRecord(mode, 7, QStringLiteral("s\\z.zip"), {QStringLiteral("c.jpg")}, 'a', 2, false),
                   oldGroupRecord(mode, 9, QStringLiteral("bad.zip"), {QStringLiteral("../e.jpg")}, 'e', 1, false),
                   recordOf(mode, 1, QString(), 'x', 0)};
        c.edges = {{3, QStringLiteral("1:0"), 2}, {4, QStringLiteral("1:1"), 1}, {6, QStringLiteral("0.5"), 1}};
        c.digests = {{QByteArray(16, 'a'), 5}, {QByteArray(16, 'a'), 7}, {QByteArray(16, 'e'), 9}};
        c.links = {{3, 5, 7}, {4, 7, 9}, {6, 5, 1}, {-1, -1, -1}};
        const OldFile f = oldDataFile(groupLayout(mode), c);
        const QString name = QStringLiteral("group-%1").arg(mode);
        seed(name, mode, f.bytes);
        seed(name + QStringLiteral("-cut"), mode, f.bytes.left(f.at.value(QStringLiteral("edges")) - 5));
        QByteArray huge = f.bytes;
        huge.replace(f.at.value(QStringLiteral("nodes")), 4, QByteArray("\x7f\xff\xff\xff", 4));
        seed(name + QStringLiteral("-huge-count"), mode, huge);
    }
    // a version-5 group file given to the file mode of its kind
    StreamBytes group;
    group.str(QStringLiteral("RUVO_AVGHASHG_5_0")).i32(0).str(QStringLiteral("/r")).i32(0).i32(0).i32(0).i32(0);
    seed(QStringLiteral("group-5_0"), AVH, group.b);
    IniMng::release();
    return written;
}
