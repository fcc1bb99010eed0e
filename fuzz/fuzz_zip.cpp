// Fuzz target of the zip helpers. The bytes are taken for an archive file: it is listed, every
// listed entry's contents are read, and it is unpacked twice, into a given folder (which holds
// a link to a folder beside it) and into an own sub-folder next to the archive. All of it
// happens inside a fresh temporary folder that is removed after each input; nothing may be
// written anywhere else, nothing may be written through the link, and the archive stays as it
// was.

#include "FuzzTarget.h"

#include "core/AuxZip.h"
#include "support/TestSupport.h"
#include "support/ZipFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>

#include <cstdio>
#include <cstdlib>

namespace {

// What one input may unpack to: more than any seed holds, little enough to keep runs fast.
constexpr qint64 MAX_FUZZ_UNZIP = qint64(1) << 20;

void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_zip: %s\n", what);
        std::abort();
    }
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char arg0[] = "fuzz_zip";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication app(argc, argv);
}

bool isBelow(const QString& path, const QString& dpath)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(dpath) + QLatin1Char('/'));
}

// Lists the archive and reads every entry once; contents never exceed what was listed.
void listAndRead(const QString& zpath)
{
    QList<ZipEntryInfo> list;
    require(AuxZip::getEntryList(zpath, list, true, true), "an existing archive file must list");
    QList<int> all;
    for (int i = 0; i < list.size(); ++i)
        all << i;
    for (const ZipEntryInfo& e : qAsConst(list)) {
        for (const QChar c : e.name)
            require(c.unicode() >= 0x20 && c.unicode() != 0x7F, "a name holding a control character was listed");
    }
    QVector<int> calls(list.size(), 0);
    AuxZip::readEntries(list, all, [&](int i, const QByteArray& bytes) {
        require(i >= 0 && i < list.size(), "contents handed for an index not asked for");
        ++calls[i];
        require(bytes.isEmpty() || quint32(bytes.size()) == list.at(i).size, "contents differ from the listed size");
    });
    for (int n : calls)
        require(n == 1, "every asked entry gets exactly one call");
}

// Unpacks the archive; whatever it reports written lies inside the target and exists.
void unpack(const QString& zpath, QString dpath, bool bSubDir, const QString& box)
{
    QStringList written;
    const bool ok = AuxZip::unzip(zpath, dpath, bSubDir, &written, MAX_FUZZ_UNZIP);
    require(isBelow(dpath, box), "the target must lie beside the archive");
    for (const QString& f : written) {
        require(isBelow(f, dpath), "a file was written outside the target");
        require(QFileInfo(f).isFile() && !QFileInfo(f).isSymLink(), "a reported file is missing");
    }
    // a failure that kept no file leaves no trace: a folder it chose goes, a given one is as before
    if (!ok && written.isEmpty()) {
        if (bSubDir)
            require(!QFileInfo::exists(dpath), "a failed unpacking left its folder behind");
        else
            require(ZipFixtures::treeOf(dpath) == QStringList{QStringLiteral("ln")},
                    "a failed unpacking left something behind");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    // the nesting lets an escape of up to three levels land where it is seen
    QTemporaryDir root;
    require(root.isValid(), "no temporary folder");
    const QString run = root.path() + QStringLiteral("/run");
    const QString box = run + QStringLiteral("/box");
    const QString outside = run + QStringLiteral("/outside");
    const QString zpath = box + QStringLiteral("/in.zip");
    const QString given = box + QStringLiteral("/out");
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    require(TestSupport::writeFile(zpath, bytes) && QDir().mkpath(given) && QDir().mkpath(outside), "no fixture");
    require(QFile::link(outside, given + QStringLiteral("/ln")), "no link");

    listAndRead(zpath);
    unpack(zpath, given, false, box);
    unpack(zpath, QString(), true, box);

    require(TestSupport::readFile(zpath) == bytes, "the archive was changed");
    require(QDir(outside).isEmpty(), "something was written through the link");
    for (const QString& p : ZipFixtures::treeOf(root.path())) {
        const QString top = p.section(QLatin1Char('/'), 0, 2);
        const bool allowed = p == QLatin1String("run") || p == QLatin1String("run/box") ||
                             p == QLatin1String("run/outside") || top == QLatin1String("run/box/in.zip") ||
                             top == QLatin1String("run/box/out") || top == QLatin1String("run/box/in") ||
                             top.startsWith(QLatin1String("run/box/in("));
        require(allowed, "something was written outside the targets");
    }
    return 0;
}

int ruvoFuzzMakeSeeds(const QString& dir)
{
    using TestSupport::ZipEntry;
    const QDateTime t(QDate(2020, 2, 3), QTime(4, 5, 6));
    int n = 0;
    const auto seed = [&n, &dir](const char* name, bool made) {
        if (made && QFileInfo(dir + QLatin1Char('/') + QLatin1String(name)).isFile())
            ++n;
    };
    const QString d = dir + QLatin1Char('/');
    seed(
        "valid.zip",
        TestSupport::makeZip(
            d + "valid.zip",
            {{"a.jpg", "jpeg bytes", t}, {"s/", {}, t}, {"s/10.png", "ten", t}, {"s/2.png", "two", t}, {"e/", {}, t}}));
    seed("names.zip", TestSupport::makeZip(d + "names.zip", {{"../../up.jpg", "up", t},
                                                             {"a/../../b.jpg", "b", t},
                                                             {"/abs.jpg", "abs", t},
                                                             {"C:/drive.jpg", "c", t},
                                                             {"..\\back.jpg", "back", t},
                                                             {"./s//c.jpg", "c", t},
                                                             {"ln/evil.jpg", "evil", t},
                                                             {"a/../", {}, t}}));
    seed("clash.zip", TestSupport::makeZip(
                          d + "clash.zip",
                          {{"p.jpg", "1", t}, {"p.jpg", "2", t}, {"d", "file", t}, {"d/x.jpg", "under a file", t}}));
    const QByteArray bad(600, 'b');
    seed("damaged.zip",
         ZipFixtures::makeStoredZip(d + "damaged.zip", {{"a.jpg", QByteArray(500, 'a'), t}, {"b.jpg", bad, t}}) &&
             ZipFixtures::damageStoredBytes(d + "damaged.zip", bad));
    seed("stored.zip", ZipFixtures::makeStoredZip(d + "stored.zip", {{"x.bmp", QByteArray(300, 'x'), t}}));
    // zeros over what an input may unpack to, and within it
    seed("zeros.zip", ZipFixtures::makeZeroZip(d + "zeros.zip", {{"z1.bmp", 768 << 10}, {"z2.bmp", 768 << 10}}));
    seed("zero.zip", ZipFixtures::makeZeroZip(d + "zero.zip", {{"z.bmp", 512 << 10}}));
    // names no zip library writes: a NUL, a control byte, a line feed
    seed("control.zip",
         TestSupport::writeFile(
             d + "control.zip",
             ZipFixtures::handMadeZip(
                 {{"ok.jpg", "ok"}, {QByteArray("a\0b.jpg", 7), "nul"}, {"c\x01.jpg", "one"}, {"s/d\ne.jpg", "lf"}})));
    seed("empty.zip", TestSupport::makeZip(d + "empty.zip", {}));
    const QByteArray valid = TestSupport::readFile(d + "valid.zip");
    seed("truncated.zip", TestSupport::writeFile(d + "truncated.zip", valid.left(valid.size() / 2)));
    seed("tail.zip", TestSupport::writeFile(d + "tail.zip", valid.right(valid.size() / 3)));
    seed("text.zip", TestSupport::writeFile(d + "text.zip", "this is not an archive"));
    return n;
}
