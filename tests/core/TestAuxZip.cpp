/*
 * Checks listing, reading, packing and unpacking of zip archives against real files in temporary
 * folders. Archives come from fixtures that can also produce odd names, damaged data or very large
 * entries, and many tests compare the folder tree before and after a call to prove that nothing
 * was left behind or touched. Failures are checked through the return value and through a
 * ZipRefusal that carries the cause and often the entry. Two hooks let a test act in the middle of
 * a packing run; they are global to AuxZip and must be taken out again before the test ends.
 */
#include "core/AuxFile.h"
#include "core/AuxZip.h"

#include "core/Platform.h"

#include "support/RawFs.h"
#include "support/TestSupport.h"
#include "support/ZipFixtures.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::makeZip;
using TestSupport::readFile;
using TestSupport::writeFile;
using TestSupport::ZipEntry;
using ZipFixtures::treeOf;

namespace {

// Zip times have a resolution of two seconds.
const QDateTime kTime(QDate(2019, 5, 6), QTime(7, 8, 10));

QStringList namesOf(const QList<ZipEntryInfo>& list)
{
    QStringList names;
    for (const ZipEntryInfo& e : list)
        names << e.name;
    return names;
}

// Sets nothing but the name. That is enough for lessNatural, and in readEntries() it plays a
// record that came from no listing.
ZipEntryInfo entry(const QString& name)
{
    ZipEntryInfo e;
    e.name = name;
    return e;
}

// Bytes that show where they stand: every 4096 bytes the offset is written, so a chunk
// lost, doubled or moved shows.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    // The bound keeps the four bytes of the offset inside the array even when the size is no
    // multiple of 4096.
    for (int i = 0; i + 4 <= size; i += 4096)
        memcpy(b.data() + i, &i, 4);
    return b;
}

// Bytes that do not compress (a fixed linear congruential sequence).
QByteArray noise(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 2^32, so the sequence is the same on each run. The top byte
        // is taken because the low bits of such a generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        b.data()[i] = char(x >> 24);
    }
    return b;
}

// Makes below dpath a chain of folders whose path is longer than a path may be, with one file
// at its end; false when the chain cannot be made.
bool makeDeepChain(const QString& dpath)
{
    // Works from folder to folder through descriptors, because the whole path could not be passed
    // to a call: 18 names of 250 bytes with their separators make 4518 bytes, more than the 4096 a
    // path may have. A single name of 250 stays below the usual limit of 255.
    int fd = ::open(QFile::encodeName(dpath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray name(250, 'd');
    bool ok = fd >= 0;
    for (int i = 0; ok && i < 18; ++i) {
        ok = ::mkdirat(fd, name.constData(), 0755) == 0;
        // The parent is closed whether or not the next folder opened, so one descriptor is held at
        // a time. After a failure fd is -1, which ends the loop and skips the close at the end.
        const int next = ok ? ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
        ok = ok && fd >= 0;
    }
    if (ok) {
        const int file = ::openat(fd, "deep.jpg", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ok = file >= 0 && ::write(file, "D", 1) == 1;
        if (file >= 0)
            ::close(file);
    }
    if (fd >= 0)
        ::close(fd);
    return ok;
}

} // namespace

class TestAuxZip : public QObject
{
    Q_OBJECT
private slots:
    // The last number decides when the text in front of it is equal without regard to case. That
    // text reaches back only to the digit before it: in x9/a2 and x1/a10 it is the same, so 2
    // against 10 counts. Names that start with the number are compared as text, which puts 10.jpg
    // before 2.jpg, as are numbers beyond 32 bits.
    void lessNatural_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("aFirst");
        QTest::addColumn<bool>("bFirst");
        QTest::newRow("numbers in a folder") << "a/2.jpg"
                                             << "a/10.jpg" << true << false;
        QTest::newRow("text before the number ignores case") << "img2.jpg"
                                                             << "IMG10.jpg" << true << false;
        QTest::newRow("a leading digit compares as text") << "10.jpg"
                                                          << "2.jpg" << true << false;
        QTest::newRow("equal numbers are equal") << "a01.jpg"
                                                 << "a1.jpg" << false << false;
        QTest::newRow("different text before the number") << "b2.jpg"
                                                          << "a10.jpg" << false << true;
        QTest::newRow("only the last number counts") << "x9/a2.jpg"
                                                     << "x1/a10.jpg" << true << false;
        QTest::newRow("no digits: lower-cased text") << "B.jpg"
                                                     << "a.jpg" << false << true;
        QTest::newRow("beyond 32 bits: text") << "a99999999999.jpg"
                                              << "a2.jpg" << false << true;
        // full-width digits are digits too: the text before the last number is "a" in both
        QTest::newRow("full-width digits bound the text") << "b１a10.jpg"
                                                          << "b２a9.jpg" << false << true;
        // full-width numbers are found but not read as numbers: text order
        QTest::newRow("full-width number: text") << "x１０.jpg"
                                                 << "x９.jpg" << true << false;
    }
    void lessNatural()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aFirst);
        QFETCH(bool, bFirst);
        // Asked in both directions, since equal names such as a01 and a1 must not be less than
        // each other either way; a sort depends on that.
        QCOMPARE(AuxZip::lessNatural(entry(a), entry(b)), aFirst);
        QCOMPARE(AuxZip::lessNatural(entry(b), entry(a)), bFirst);
    }

    // The two flags are independent in the call: skip leaves folder entries out, sort brings in
    // the natural order. Without them the listing follows the archive, with "b/" at its end.
    void getEntryList_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("natural order without folders") << true << true << QStringList{"b/2.jpg", "b/10.jpg"};
        QTest::newRow("archive order") << false << false << QStringList{"b/10.jpg", "b/2.jpg", "b/"};
    }
    void getEntryList()
    {
        QFETCH(bool, skip);
        QFETCH(bool, sort);
        QFETCH(QStringList, names);
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/a.zip";
        QVERIFY(makeZip(z, {{"b/10.jpg", "ten", kTime}, {"b/2.jpg", "two!", kTime}, {"b/", {}, kTime}}));
        // The stale record must vanish: a listing that succeeds replaces the content of the list
        // and does not add to it.
        QList<ZipEntryInfo> list{entry("stale")};
        QVERIFY(AuxZip::getEntryList(z, list, skip, sort));
        QCOMPARE(namesOf(list), names);
        for (const ZipEntryInfo& e : list) {
            const QByteArray expected = e.name == "b/10.jpg" ? "ten" : e.name == "b/2.jpg" ? "two!" : "";
            QCOMPARE(AuxZip::entryData(e), expected);
            QCOMPARE(e.size, quint32(expected.size()));
            QCOMPARE(e.dateTime, kTime);
        }
    }

    // a1, a01 and A1 are equal for lessNatural, the same text and the number 1, so their order
    // must come from the archive. That needs a stable sort; b.jpg stands second in the archive and
    // moves behind them.
    void sortKeepsArchiveOrderOfEqualNames()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/a.zip";
        QVERIFY(makeZip(z, {{"a1.jpg", "x", {}}, {"b.jpg", "x", {}}, {"a01.jpg", "x", {}}, {"A1.jpg", "x", {}}}));
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(z, list, true, true));
        QCOMPARE(namesOf(list), QStringList({"a1.jpg", "a01.jpg", "A1.jpg", "b.jpg"}));
    }

    // The two failures differ. A missing file gives false and leaves the caller's list alone; a
    // file that is no archive gives true and an empty list. The result alone therefore does not
    // tell whether the file was an archive.
    void getEntryListOfMissingOrForeignFile()
    {
        QTemporaryDir tmp;
        QList<ZipEntryInfo> list{entry("kept")};
        QVERIFY(!AuxZip::getEntryList(tmp.path() + "/none.zip", list, true, true));
        QCOMPARE(namesOf(list), QStringList{"kept"});
        QVERIFY(writeFile(tmp.path() + "/bad.zip", "this is not an archive"));
        QVERIFY(AuxZip::getEntryList(tmp.path() + "/bad.zip", list, true, true));
        QVERIFY(list.isEmpty());
    }

    // Entry names are stored with their length, so they may hold any byte: a NUL would cut
    // the name the file system sees, other control bytes make names no one can type.
    void controlBytesInNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("refused");
        // The length is given because the constructor would otherwise stop at the NUL and the row
        // would test a plain "a".
        QTest::newRow("NUL") << QByteArray("a\0b.jpg", 7) << true;
        QTest::newRow("NUL at the end") << QByteArray("ab.jpg\0", 7) << true;
        QTest::newRow("byte 0x01") << QByteArray("c\x01.jpg") << true;
        QTest::newRow("line feed") << QByteArray("x\ny.jpg") << true;
        QTest::newRow("byte 0x1F in a folder part") << QByteArray("d\x1f/e.jpg") << true;
        QTest::newRow("DEL") << QByteArray("f\x7f.jpg") << true;
        QTest::newRow("space and tilde") << QByteArray("s p~.jpg") << false;
        QTest::newRow("UTF-8 letter") << QByteArray("\xc3\xa9.jpg") << false;
    }
    void controlBytesInNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, refused);
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/h.zip";
        // Three entries with the doubtful name in the middle, so that both neighbours can be
        // checked: they must be listed and readable whatever happens to the one between them.
        QVERIFY(writeFile(z, ZipFixtures::handMadeZip({{"first.jpg", "F"}, {name, "N"}, {"last.jpg", "L"}})));

        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(z, list, true, false));
        QStringList expected{"first.jpg", QString::fromUtf8(name), "last.jpg"};
        if (refused)
            expected.removeAt(1);
        QCOMPARE(namesOf(list), expected);
        // the entries after a left-out one keep their place in the archive
        QCOMPARE(list.last().index, 2);
        QCOMPARE(AuxZip::entryData(list.last()), QByteArray("L"));

        // the unpacking is refused as a whole, before anything is made or written
        QVERIFY(writeFile(tmp.path() + "/given/old.jpg", "old"));
        const QStringList before = treeOf(tmp.path());
        // First into a folder that unzip chooses itself, then into one that exists and holds a
        // file. For a refused name both rounds must leave the tree as it was.
        for (const bool given : {false, true}) {
            QString dpath = given ? tmp.path() + "/given" : QString();
            QStringList extracted{"stale"};
            AuxZip::ZipRefusal why;
            const bool ok = AuxZip::unzip(z, dpath, true, &extracted, AuxZip::MAX_UNZIP_SIZE, &why);
            QCOMPARE(ok, !refused);
            // the reason reaches the caller, who tells the user
            QCOMPARE(why.kind, refused ? AuxZip::ZipRefusal::ControlName : AuxZip::ZipRefusal::None);
            if (refused) {
                // The name in the refusal is made fit for display: it keeps its first letter, and
                // the control byte appears as an escape starting with \x.
                QVERIFY2(why.entry.startsWith(name.left(1)) && why.entry.contains("\\x"), qPrintable(why.entry));
                // The "stale" text put in beforehand must be gone, so a caller does not take old
                // paths for unpacked files after a failure.
                QCOMPARE(extracted, QStringList());
                QCOMPARE(treeOf(tmp.path()), before);
            } else {
                QCOMPARE(extracted.size(), 3);
                QCOMPARE(readFile(dpath + "/" + QString::fromUtf8(name)), QByteArray("N"));
            }
        }
        QCOMPARE(readFile(tmp.path() + "/given/old.jpg"), QByteArray("old"));
    }

    // A folder holding a file whose name has a control character is refused before its
    // archive is made, with the file named: no archive entry may hold such a name.
    void zipRefusesControlNames()
    {
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.path() + "/album/a.jpg", "A"));
        QVERIFY(writeFile(tmp.path() + "/album/sub/x\ny.jpg", "N"));
        QString zpath;
        AuxZip::ZipRefusal why;
        QVERIFY(!AuxZip::zip(tmp.path() + "/album", zpath, &why));
        QCOMPARE(why.kind, AuxZip::ZipRefusal::ControlName);
        // The path is relative to the packed folder, and the line feed stands in it as it is,
        // unlike the escaped name that unzip reports.
        QCOMPARE(why.entry, QStringLiteral("sub/x\ny.jpg"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/album.zip"));
        QVERIFY(QFileInfo::exists(tmp.path() + "/album/sub/x\ny.jpg"));
    }

    // The cause of an unpacking that cannot be done whole reaches the caller.
    void unzipSaysWhy()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/two.zip";
        QVERIFY(makeZip(z, {{"a.jpg", pattern(1000), {}}, {"b.jpg", pattern(2000), {}}}));
        QString dpath = tmp.path() + "/out";
        AuxZip::ZipRefusal why;
        // The entries need 1000 + 2000 = 3000 bytes and the cap is 2500, so the second does not
        // fit. The target folder did not exist before and must not exist afterwards.
        QVERIFY(!AuxZip::unzip(z, dpath, false, nullptr, 2500, &why));
        QCOMPARE(why.kind, AuxZip::ZipRefusal::NoRoom);
        QVERIFY(!QFileInfo::exists(dpath));

        const QString broken = tmp.path() + "/broken.zip";
        // Starts with the signature of a zip entry but has no directory behind it, so a look at
        // the first bytes would not be enough to notice.
        QVERIFY(writeFile(broken, "PK\x03\x04 not an archive"));
        // Emptied so that unzip chooses the folder again. The refusal is reused as well, and the
        // second call must replace the NoRoom of the first.
        dpath.clear();
        QVERIFY(!AuxZip::unzip(broken, dpath, true, nullptr, AuxZip::MAX_UNZIP_SIZE, &why));
        QCOMPARE(why.kind, AuxZip::ZipRefusal::Unreadable);
    }

    void largeEntriesComeBackWhole()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/big.zip";
        // Exactly 50 * 2^20 bytes, while the next entry goes beyond that mark. The offsets written
        // by pattern() would show a part that was lost or repeated at the boundary.
        const QByteArray exact = pattern(52428800);
        const QByteArray over = pattern(60000000);
        QVERIFY(makeZip(z, {{"exact.bin", exact, {}}, {"over.bin", over, {}}}));
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(z, list, true, false));
        QCOMPARE(list.size(), 2);
        QVERIFY(AuxZip::entryData(list.at(0)) == exact);
        QVERIFY(AuxZip::entryData(list.at(1)) == over);
        QCOMPARE(list.at(1).size, quint32(60000000));
    }

    // An entry larger than one listing may hold is listed as unreadable instead of being
    // inflated into memory; the entries around it are read as usual.
    void oversizeEntryIsUnreadable()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/bomb.zip";
        // One byte over the limit is the smallest size that must be refused.
        const qint64 hugeSize = AuxZip::MAX_ENTRY_SIZE + 1;
        QVERIFY(ZipFixtures::makeZeroZip(z, {{"a.jpg", 3}, {"huge.jpg", hugeSize}, {"c.jpg", 3}}));
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(z, list, true, false));
        QCOMPARE(namesOf(list), QStringList({"a.jpg", "huge.jpg", "c.jpg"}));
        QCOMPARE(AuxZip::entryData(list.at(0)), QByteArray(3, '\0'));
        QVERIFY(AuxZip::entryData(list.at(1)).isEmpty());
        // The listing still gives the true size, so a caller can tell an entry too large to read
        // from one that is empty.
        QCOMPARE(list.at(1).size, quint32(hugeSize));
        QCOMPARE(AuxZip::entryData(list.at(2)), QByteArray(3, '\0'));
    }

    void corruptEntryIsUnreadable()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/c.zip";
        // Noise keeps the compressed data about as long as the content, some 100000 bytes, so
        // bytes 200 to 299 surely lie inside the first entry. Data that compresses well might end
        // before them, and the damage would hit something else.
        const QByteArray body = noise(100000);
        QVERIFY(makeZip(z, {{"a.jpg", body, {}}, {"b.jpg", "fine", {}}}));
        // damage the compressed data of the first entry, behind its local header
        QByteArray bytes = readFile(z);
        // XOR with a value other than zero changes each byte it touches, so the damage cannot
        // leave the data as it was.
        for (int i = 200; i < 300; ++i)
            bytes[i] = char(bytes[i] ^ 0x5a);
        QVERIFY(writeFile(z, bytes));
        QList<ZipEntryInfo> list;
        // Listing still succeeds, as the directory at the end of the archive is intact; the damage
        // shows when the first entry's data is read.
        QVERIFY(AuxZip::getEntryList(z, list, true, false));
        QCOMPARE(namesOf(list), QStringList({"a.jpg", "b.jpg"}));
        QVERIFY(AuxZip::entryData(list.at(0)).isEmpty());
        QCOMPARE(AuxZip::entryData(list.at(1)), QByteArray("fine"));
    }

    // A listing holds names, times and sizes, not contents: listing an archive that unpacks
    // to 256 MiB costs next to no memory, and an entry's bytes come when they are asked for.
    void listingHoldsNoContents()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/zeros.zip";
        const qint64 entrySize = qint64(32) << 20;
        QList<QPair<QString, qint64>> zeros;
        for (int i = 0; i < 8; ++i)
            zeros << qMakePair(QString("z%1.bmp").arg(i), entrySize);
        QVERIFY(ZipFixtures::makeZeroZip(z, zeros));
        const quint64 before = Platform::workingSetSize();
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(z, list, true, true));
        // Subtracting the smaller of the two figures gives 0 when memory has shrunk, where a plain
        // unsigned difference would wrap to a huge number.
        const quint64 grown = Platform::workingSetSize() - qMin(before, Platform::workingSetSize());
        QCOMPARE(list.size(), 8);
        // The bound is the size of one entry, 32 MiB, so holding the content of even one of the
        // eight would exceed it.
        QVERIFY2(grown < quint64(entrySize), qPrintable(QString("listing took %1 bytes").arg(grown)));
        QCOMPARE(list.at(3).name, QStringLiteral("z3.bmp"));
        QCOMPARE(list.at(3).size, quint32(entrySize));
        QCOMPARE(AuxZip::entryData(list.at(3)), QByteArray(int(entrySize), '\0'));
    }

    // Reading a selection of a sorted listing hands each asked entry its own bytes once,
    // whatever the archive order; an entry that is not (any more) what was listed reads empty.
    void readEntries()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/r.zip";
        QVERIFY(makeZip(
            z, {{"p10.jpg", "ten", kTime}, {"d/", {}, kTime}, {"p2.jpg", "two", kTime}, {"p1.jpg", "one", kTime}}));
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(z, list, true, true));
        QCOMPARE(namesOf(list), QStringList({"p1.jpg", "p2.jpg", "p10.jpg"}));
        list << entry("loose.jpg"); // a record that was never listed
        QMap<int, QByteArray> got;
        int calls = 0;
        // The numbers are positions in the sorted list: 2 is p10.jpg, 0 is p1.jpg and 3 the loose
        // record. The map leaves the order of the calls open, and the counter makes sure that
        // there was one call per position, which the map alone would hide.
        AuxZip::readEntries(list, {2, 0, 3}, [&](int i, const QByteArray& bytes) {
            ++calls;
            got.insert(i, bytes);
        });
        QCOMPARE(calls, 3);
        QCOMPARE(got, (QMap<int, QByteArray>{{0, "one"}, {2, "ten"}, {3, {}}}));

        // the archive is replaced: its second entry now has another name, its third is gone
        QVERIFY(QFile::remove(z));
        QVERIFY(makeZip(z, {{"p10.jpg", "TEN", kTime}, {"other.jpg", "other", kTime}}));
        // p10.jpg is first in both archives, so the old record reads the new content. p2.jpg and
        // p1.jpg stood third and fourth, places that an archive of two entries does not have, and
        // they read empty instead of giving another entry's bytes.
        QCOMPARE(AuxZip::entryData(list.at(2)), QByteArray("TEN"));
        QVERIFY(AuxZip::entryData(list.at(1)).isEmpty());
        QVERIFY(AuxZip::entryData(list.at(0)).isEmpty());
    }

    // The folder is named after the archive, and a taken name gets a number: x exists, so the
    // rounds give x(1) and x(2). Even an empty x is not used. dpath starts empty and returns the
    // chosen folder.
    void unzipIntoOwnSubFolder()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/x.zip";
        QVERIFY(makeZip(z, {{"s/", {}, kTime}, {"a.jpg", "A", kTime}, {"s/b.jpg", "B", kTime}, {"e/", {}, kTime}}));
        QVERIFY(QDir().mkpath(tmp.path() + "/x"));
        for (int round = 1; round <= 2; ++round) {
            QString dpath;
            QStringList extracted{"stale"};
            QVERIFY(AuxZip::unzip(z, dpath, true, &extracted));
            const QString expected = tmp.path() + QStringLiteral("/x(%1)").arg(round);
            QCOMPARE(dpath, expected);
            // The result lists files in archive order; the folders s and e are made but not
            // listed.
            QCOMPARE(extracted, QStringList({expected + "/a.jpg", expected + "/s/b.jpg"}));
            QCOMPARE(treeOf(expected), QStringList({"a.jpg", "e", "s", "s/b.jpg"}));
            QCOMPARE(readFile(expected + "/s/b.jpg"), QByteArray("B"));
            QCOMPARE(QFileInfo(expected + "/s/b.jpg").lastModified(), kTime);
        }
        QVERIFY(QDir(tmp.path() + "/x").isEmpty());
    }

    // An empty dpath with the sub-folder flag off means the folder of the archive itself. The file
    // already there keeps its name and content, and the unpacked one moves to p(1).jpg.
    void unzipIntoArchiveFolder()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/x.zip";
        QVERIFY(makeZip(z, {{"p.jpg", "new", kTime}}));
        QVERIFY(writeFile(tmp.path() + "/p.jpg", "old"));
        QString dpath;
        QStringList extracted;
        QVERIFY(AuxZip::unzip(z, dpath, false, &extracted));
        QCOMPARE(dpath, tmp.path());
        QCOMPARE(extracted, QStringList{tmp.path() + "/p(1).jpg"});
        QCOMPARE(readFile(tmp.path() + "/p.jpg"), QByteArray("old"));
        QCOMPARE(readFile(tmp.path() + "/p(1).jpg"), QByteArray("new"));
    }

    // Entry names come from outside: none may lead out of the target folder.
    void unzipEntryNames_data()
    {
        // Leading ../ parts, ./ parts and doubled separators are dropped and the rest is unpacked.
        // A climb behind a folder name, an absolute path, a drive letter or a climb written with
        // backslashes refuses the entry, even where the path could have been shortened to
        // something harmless.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extractedAs"); // empty: refused
        QTest::newRow("leading ../ dropped") << "../../a.jpg"
                                             << "a.jpg";
        QTest::newRow("./ and doubled separators") << "./s//c.jpg"
                                                   << "s/c.jpg";
        QTest::newRow(".. further in") << "a/../../b.jpg"
                                       << "";
        QTest::newRow(".. at the end of a folder entry") << "a/../"
                                                         << "";
        QTest::newRow("absolute path") << "/abs.jpg"
                                       << "";
        QTest::newRow("drive path") << "C:/x.jpg"
                                    << "";
        QTest::newRow("backslash climb") << "..\\x.jpg"
                                         << "";
        QTest::newRow("backslash climb further in") << "a/..\\..\\b.jpg"
                                                    << "";
    }
    void unzipEntryNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, extractedAs);
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/in/h.zip";
        QVERIFY(makeZip(z, {{name, "hostile", kTime}, {"ok.jpg", "fine", kTime}}));
        const QString out = tmp.path() + "/out";
        // The target lies two levels below out, and the archive in a folder beside it, so an entry
        // that climbed one or two levels would show up in the trees compared at the end.
        QString dpath = out + "/t/u";
        QVERIFY(QDir().mkpath(dpath));
        QStringList extracted;
        const bool ok = AuxZip::unzip(z, dpath, false, &extracted);
        // One refused name makes the result false, but ok.jpg is still unpacked and stays. That
        // differs from control characters in a name, which refuse the whole archive before
        // anything is written.
        QCOMPARE(ok, !extractedAs.isEmpty());
        QCOMPARE(dpath, out + "/t/u");
        QCOMPARE(readFile(dpath + "/ok.jpg"), QByteArray("fine"));
        QStringList expectedTree{"t", "t/u", "t/u/ok.jpg"};
        if (!extractedAs.isEmpty()) {
            QCOMPARE(readFile(dpath + "/" + extractedAs), QByteArray("hostile"));
            expectedTree << "t/u/" + extractedAs;
            // A name with a folder part adds that folder to the tree as well: s/c.jpg brings "s".
            if (extractedAs.contains('/'))
                expectedTree << "t/u/" + AuxFile::parentPath(extractedAs);
        }
        expectedTree.sort();
        QCOMPARE(treeOf(out), expectedTree);
        QCOMPARE(treeOf(tmp.path() + "/in"), QStringList{"h.zip"});
        QCOMPARE(extracted.size(), extractedAs.isEmpty() ? 1 : 2);
    }

    // Two kinds of link wait in the target. ln leads to an outside folder, so the entry below it
    // is refused. p.jpg points to a file that does not exist, yet its name counts as taken, so the
    // entry becomes p(1).jpg; opening the link for writing would have made made.jpg outside.
    void unzipNeverWritesThroughLinks()
    {
        QTemporaryDir tmp;
        const QString outside = tmp.path() + "/outside";
        const QString t = tmp.path() + "/t";
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QDir().mkpath(t));
        QVERIFY(QFile::link(outside, t + "/ln"));
        QVERIFY(QFile::link(outside + "/made.jpg", t + "/p.jpg"));
        const QString z = tmp.path() + "/l.zip";
        QVERIFY(makeZip(z, {{"ln/evil.jpg", "evil", kTime}, {"p.jpg", "p", kTime}}));
        QString dpath = t;
        QStringList extracted;
        QVERIFY(!AuxZip::unzip(z, dpath, false, &extracted));
        QCOMPARE(extracted, QStringList{t + "/p(1).jpg"});
        QCOMPARE(readFile(t + "/p(1).jpg"), QByteArray("p"));
        QVERIFY(QDir(outside).isEmpty());
    }

    // The three ways to name a target clean up differently: a folder unzip made itself may go
    // again, while the archive's own folder and a given one must stay.
    void unzipFailureRemovesOnlyWhatItMade_data()
    {
        QTest::addColumn<bool>("subDir");
        QTest::addColumn<bool>("givenTarget");
        QTest::newRow("own sub-folder") << true << false;
        QTest::newRow("archive folder") << false << false;
        QTest::newRow("given target") << false << true;
    }
    void unzipFailureRemovesOnlyWhatItMade()
    {
        QFETCH(bool, subDir);
        QFETCH(bool, givenTarget);
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/x.zip";
        QVERIFY(writeFile(z, "this is not an archive"));
        // Empty folders are the ones a careless clean-up would take along, so one stands beside
        // the archive and another inside the given target.
        QVERIFY(QDir().mkpath(tmp.path() + "/keep/empty"));
        QVERIFY(QDir().mkpath(tmp.path() + "/given/old"));
        const QStringList before = treeOf(tmp.path());
        QString dpath = givenTarget ? tmp.path() + "/given" : QString();
        QVERIFY(!AuxZip::unzip(z, dpath, subDir));
        QCOMPARE(treeOf(tmp.path()), before);
    }

    void unzipFailureRemovesFoldersItMade()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/x.zip";
        // a refused name makes the result false, so the folders made on the way go again
        QVERIFY(makeZip(z, {{"a/b/", {}, kTime}, {"/abs.jpg", "x", kTime}}));
        // Neither new nor new/t exists, so unzip has to make both, and the a/b folders below them.
        // The final tree shows that the whole chain is removed, up to the topmost folder it had
        // made.
        QString dpath = tmp.path() + "/new/t";
        QVERIFY(!AuxZip::unzip(z, dpath, false));
        QCOMPARE(treeOf(tmp.path()), QStringList{"x.zip"});
    }

    // Nothing to unpack counts as failure: a missing archive leaves dpath empty, and an archive
    // without entries leaves no folder behind.
    void unzipEmptyOrMissingArchive()
    {
        QTemporaryDir tmp;
        QString dpath;
        QVERIFY(!AuxZip::unzip(tmp.path() + "/none.zip", dpath, true));
        QVERIFY(dpath.isEmpty());
        QVERIFY(makeZip(tmp.path() + "/e.zip", {}));
        QVERIFY(!AuxZip::unzip(tmp.path() + "/e.zip", dpath, true));
        QCOMPARE(treeOf(tmp.path()), QStringList{"e.zip"});
    }

    // An unpacking that stops part way takes back every file and folder it wrote, so no
    // half-unpacked archive is left to be taken for the whole; what was there before stays.
    void unzipFailureTakesBackWhatItWrote_data()
    {
        QTest::addColumn<QString>("flaw");
        QTest::addColumn<bool>("givenTarget");
        for (const bool given : {false, true}) {
            const char* where = given ? ", given target" : ", own sub-folder";
            QTest::newRow(qPrintable(QString("damaged last entry") + where)) << "damaged last" << given;
            QTest::newRow(qPrintable(QString("damaged only entry") + where)) << "damaged only" << given;
            QTest::newRow(qPrintable(QString("over the cap") + where)) << "over cap" << given;
        }
    }
    void unzipFailureTakesBackWhatItWrote()
    {
        QFETCH(QString, flaw);
        QFETCH(bool, givenTarget);
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/x.zip";
        // A run of one letter that occurs nowhere else in the archive, so that damageStoredBytes
        // can be told which bytes to spoil. The entries are stored, so the content stands in the
        // file as it is.
        const QByteArray bad(3000, 'b');
        qint64 cap = AuxZip::MAX_UNZIP_SIZE;
        if (flaw == "over cap") {
            QVERIFY(ZipFixtures::makeZeroZip(z, {{"a.bin", 1 << 20}, {"s/b.bin", 1 << 20}, {"c.bin", 1 << 20}}));
            // 5 MiB halved is 2.5 MiB: two of the three entries of 1 MiB fit, the third goes over.
            cap = (qint64(5) << 20) / 2;
        } else {
            QList<ZipEntry> entries{{"s/b.jpg", bad, kTime}};
            if (flaw == "damaged last")
                entries.prepend({"a.jpg", QByteArray(2000, 'a'), kTime});
            QVERIFY(ZipFixtures::makeStoredZip(z, entries));
            QVERIFY(ZipFixtures::damageStoredBytes(z, bad));
        }
        QVERIFY(writeFile(tmp.path() + "/given/old.jpg", "old"));
        const QStringList before = treeOf(tmp.path());
        QString dpath = givenTarget ? tmp.path() + "/given" : QString();
        QStringList extracted{"stale"};
        // The sub-folder flag is set in each row, yet with a given target that folder is used;
        // old.jpg in it must survive the clean-up.
        QVERIFY(!AuxZip::unzip(z, dpath, true, &extracted, cap));
        QCOMPARE(extracted, QStringList());
        QCOMPARE(treeOf(tmp.path()), before);
        QCOMPARE(readFile(tmp.path() + "/given/old.jpg"), QByteArray("old"));
    }

    // The cap itself is still allowed: two entries of 1 MiB need exactly 2 MiB. The folder entry
    // adds nothing to the sum. A null list of extracted files is accepted.
    void unzipUpToTheCap()
    {
        QTemporaryDir tmp;
        const QString z = tmp.path() + "/x.zip";
        QVERIFY(ZipFixtures::makeZeroZip(z, {{"a.bin", 1 << 20}, {"b.bin", 1 << 20}, {"e/", 0}}));
        QString dpath = tmp.path() + "/t";
        QVERIFY(AuxZip::unzip(z, dpath, false, nullptr, qint64(2) << 20));
        QCOMPARE(treeOf(dpath), QStringList({"a.bin", "b.bin", "e"}));
        QCOMPARE(readFile(dpath + "/b.bin"), QByteArray(1 << 20, '\0'));
    }

    void zipFolder()
    {
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/a.jpg", "A"));
        QVERIFY(writeFile(f + "/s/b.jpg", "B"));
        QVERIFY(writeFile(f + "/.hidden", "H"));
        QVERIFY(QDir().mkpath(f + "/empty"));
        // Both rounds start with an empty zpath. In the second f.zip is taken by the first, so the
        // archive is called f(1).zip.
        for (const QString& expected : {tmp.path() + "/f.zip", tmp.path() + "/f(1).zip"}) {
            QString zpath;
            QVERIFY(AuxZip::zip(f, zpath));
            QCOMPARE(zpath, expected);
            QStringList names = TestSupport::zipEntryNames(zpath);
            names.sort();
            // The hidden file is packed, and the empty folder has an entry of its own. The folder
            // s has none, because the path of s/b.jpg already implies it.
            QCOMPARE(names, QStringList({".hidden", "a.jpg", "empty/", "s/b.jpg"}));
        }
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(tmp.path() + "/f.zip", list, true, true));
        // Place 2 in natural order, after .hidden and a.jpg, as the listing leaves the folder
        // entry out.
        QCOMPARE(list.at(2).name, QStringLiteral("s/b.jpg"));
        QCOMPARE(AuxZip::entryData(list.at(2)), QByteArray("B"));
    }

    void zipAndUnzipKeepTimes()
    {
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/s/a.jpg", "A"));
        AuxFile::setFileTime(f + "/s/a.jpg", QDateTime(), QDateTime(), kTime);
        QString zpath;
        QVERIFY(AuxZip::zip(f, zpath));
        QString dpath = tmp.path() + "/back";
        QVERIFY(AuxZip::unzip(zpath, dpath, false));
        QCOMPARE(readFile(dpath + "/s/a.jpg"), QByteArray("A"));
        QCOMPARE(QFileInfo(dpath + "/s/a.jpg").lastModified(), kTime);
    }

    // A folder holding an entry that an archive cannot keep is not packed: the packing is
    // refused before an archive is made, the refusal names the entry, and the folder stays as
    // it was.
    void zipRefusesWhatItCannotStore_data()
    {
        QTest::addColumn<QString>("kind");
        // The refusal travels as an int, since a column of the enum's own type would have to be
        // declared to the meta-type system first.
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("entry"); // empty: not compared
        // A byte that is no UTF-8 cannot be shown as text, so the refusal writes it as the four
        // characters \xff.
        QTest::newRow("name that is no UTF-8") << "raw name" << int(AuxZip::ZipRefusal::NotText) << "sub/\\xff.jpg";
        QTest::newRow("fifo") << "fifo" << int(AuxZip::ZipRefusal::Special) << "sub/pipe";
        QTest::newRow("broken link") << "broken link" << int(AuxZip::ZipRefusal::Link) << "gone.jpg";
        QTest::newRow("link to a file of the folder") << "file link" << int(AuxZip::ZipRefusal::Link) << "ln.jpg";
        QTest::newRow("entry below a path over 4096 bytes") << "deep" << int(AuxZip::ZipRefusal::Unreadable) << "";
    }
    void zipRefusesWhatItCannotStore()
    {
        QFETCH(QString, kind);
        QFETCH(int, refusal);
        QFETCH(QString, entry);
        TestSupport::RawTempDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/a.jpg", "A"));
        QVERIFY(writeFile(f + "/sub/b.jpg", "B"));
        if (kind == "raw name")
            QVERIFY(TestSupport::writeRawFile(f + "/sub", "\xff.jpg", "raw"));
        else if (kind == "fifo")
            QVERIFY(TestSupport::makeFifo(f + "/sub/pipe"));
        else if (kind == "broken link")
            QVERIFY(TestSupport::makeSymlink("nothing", f + "/gone.jpg"));
        else if (kind == "file link")
            QVERIFY(TestSupport::makeSymlink("a.jpg", f + "/ln.jpg"));
        else
            QVERIFY(makeDeepChain(f + "/sub"));
        // Taken by raw names, so that the entry whose name is no valid text takes part in the
        // comparison as well.
        const QStringList before = TestSupport::rawTree(f);
        QString zpath;
        AuxZip::ZipRefusal why;
        const bool ok = AuxZip::zip(f, zpath, &why);
        const QStringList after = TestSupport::rawTree(f);
        QVERIFY(!ok);
        QCOMPARE(int(why.kind), refusal);
        if (!entry.isEmpty())
            QCOMPARE(why.entry, entry);
        // Even on refusal zpath returns the name the archive would have had, though no such file
        // was made.
        QCOMPARE(zpath, tmp.path() + "/f.zip");
        QVERIFY(!QFileInfo::exists(zpath));
        QCOMPARE(after, before);
    }

    // The extended time field keeps each file's modification time through a zip round trip to
    // the millisecond (the classic field holds even seconds only); the listing shows it too.
    void zipRoundTripKeepsTimes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("mtime");
        // An odd second is the smallest case that the classic field loses: with its steps of two
        // seconds, 5:06:07 could not come back.
        QTest::newRow("odd second") << "a.jpg" << QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
        QTest::newRow("milliseconds") << "b.jpg" << QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8, 890));
        QTest::newRow("in a sub-folder, winter") << "s/c.jpg" << QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59, 1));
    }
    void zipRoundTripKeepsTimes()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, mtime);
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/" + name, "T"));
        AuxFile::setFileTime(f + "/" + name, QDateTime(), QDateTime(), mtime);
        // Makes sure that the file system has kept the milliseconds; otherwise a loss here would
        // look like a fault of the archive.
        QCOMPARE(QFileInfo(f + "/" + name).lastModified(), mtime);
        QString zpath;
        QVERIFY(AuxZip::zip(f, zpath));
        QList<ZipEntryInfo> list;
        QVERIFY(AuxZip::getEntryList(zpath, list, true, false));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().dateTime, mtime);
        QString dpath = tmp.path() + "/back";
        QVERIFY(AuxZip::unzip(zpath, dpath, false));
        QCOMPARE(QFileInfo(dpath + "/" + name).lastModified(), mtime);
    }

    // Packing an empty folder succeeds and gives an archive without entries, although unzip
    // returns false for such an archive.
    void zipEmptyFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir().mkpath(tmp.path() + "/e"));
        QString zpath;
        QVERIFY(AuxZip::zip(tmp.path() + "/e", zpath));
        QVERIFY(QFileInfo(zpath).isFile());
        QVERIFY(TestSupport::zipEntryNames(zpath).isEmpty());
    }

    // An empty sub-folder becomes a folder entry, so that the archive holds the whole tree and
    // unpacking gives it back as it was; a listing of the files leaves folder entries out.
    void zipKeepsEmptyFolders_data()
    {
        QTest::addColumn<QStringList>("tree");    // files, and folders ending in "/"
        QTest::addColumn<QStringList>("entries"); // the archive's entries, sorted
        QTest::newRow("empty sub-folder beside files")
            << QStringList{"a.jpg", "s/b.jpg", "empty/"} << QStringList{"a.jpg", "empty/", "s/b.jpg"};
        // An entry is made for the innermost empty folders alone. s/x holds y and z, so it is not
        // empty and follows from their paths.
        QTest::newRow("nested empty folder")
            << QStringList{"s/b.jpg", "s/x/y/", "s/x/z/"} << QStringList{"s/b.jpg", "s/x/y/", "s/x/z/"};
        QTest::newRow("hidden empty folder") << QStringList{"a.jpg", ".cache/"} << QStringList{".cache/", "a.jpg"};
        QTest::newRow("only empty folders") << QStringList{"sub/", "a/b/c/"} << QStringList{"a/b/c/", "sub/"};
    }
    void zipKeepsEmptyFolders()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, entries);
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(QDir().mkpath(f));
        // A name ending in "/" becomes a folder, any other a file with its own path as content, so
        // contents swapped between files could be noticed.
        for (const QString& t : tree)
            QVERIFY(t.endsWith('/') ? QDir().mkpath(f + "/" + t) : writeFile(f + "/" + t, t.toUtf8()));
        const QStringList before = TestSupport::rawTree(f, false);
        QString zpath;
        QVERIFY(AuxZip::zip(f, zpath));
        QStringList names = TestSupport::zipEntryNames(zpath);
        names.sort();
        QCOMPARE(names, entries);
        QList<ZipEntryInfo> files;
        QVERIFY(AuxZip::getEntryList(zpath, files, true, true));
        QStringList fileNames = namesOf(files);
        fileNames.sort();
        // The pattern keeps names that do not end in "/", which are the ones a listing without
        // folders must give.
        QCOMPARE(fileNames, entries.filter(QRegularExpression("[^/]$")));
        QString dpath = tmp.path() + "/back";
        QVERIFY(AuxZip::unzip(zpath, dpath, false));
        QCOMPARE(TestSupport::rawTree(dpath, false), before);
        QCOMPARE(TestSupport::rawTree(f, false), before);
    }

    // Four reasons to refuse: the folder is missing, the path is a file, the archive's folder does
    // not exist, and the archive's name is taken.
    void zipRefusals()
    {
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.path() + "/f/a.jpg", "A"));
        QString zpath;
        QVERIFY(!AuxZip::zip(tmp.path() + "/none", zpath));
        QVERIFY(!AuxZip::zip(tmp.path() + "/f/a.jpg", zpath));
        zpath = tmp.path() + "/no/such/folder/f.zip";
        // Announces the warning, and the test fails if it does not come. The number in it is an
        // error code of the zip library, so the pattern accepts whatever it is.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^testCreate\\(\\): zip\\.open\\(\\): -?\\d+$"));
        QVERIFY(!AuxZip::zip(tmp.path() + "/f", zpath));
        // an existing file is never replaced
        QVERIFY(writeFile(tmp.path() + "/old.zip", "keep me"));
        zpath = tmp.path() + "/old.zip";
        QVERIFY(!AuxZip::zip(tmp.path() + "/f", zpath));
        QCOMPARE(readFile(tmp.path() + "/old.zip"), QByteArray("keep me"));
    }

    // A name taken between the test that it is free and the making of the archive is never
    // written over: a name zip chose gives way to the next free one, a name the caller gave
    // is refused.
    void zipNeverWritesOverANameTakenMeanwhile_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("chosen name") << false << "f(1).zip";
        QTest::newRow("given name") << true << "";
    }
    void zipNeverWritesOverANameTakenMeanwhile()
    {
        QFETCH(bool, given);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/a.jpg", "A"));
        const QString taken = tmp.path() + "/f.zip";
        // The hook receives the name about to be created and takes it at that very moment. The
        // test for an existing file lets it write once, so a second attempt under f(1).zip goes
        // through undisturbed.
        AuxZip::setBeforeCreateHook([&](const QString& zpath) {
            if (zpath == taken && !QFileInfo::exists(taken))
                QVERIFY(writeFile(taken, "keep me"));
        });
        QString zpath = given ? taken : QString();
        // With a given name there is no other to turn to, so the failed creation is reported with
        // a warning. With a chosen name the test expects success under the next name and announces
        // no message.
        if (given)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^testCreate\\(\\): zip\\.open\\(\\): -?\\d+$"));
        AuxZip::ZipRefusal why;
        const bool ok = AuxZip::zip(f, zpath, &why);
        // The hook refers to local variables, so it must go before the function ends. It is
        // removed ahead of the comparisons, because a failing one returns at once.
        AuxZip::setBeforeCreateHook(nullptr);
        QCOMPARE(readFile(taken), QByteArray("keep me"));
        QCOMPARE(ok, !expected.isEmpty());
        if (ok) {
            QCOMPARE(zpath, tmp.path() + "/" + expected);
            QCOMPARE(TestSupport::zipEntryNames(zpath), QStringList{"a.jpg"});
        } else {
            QCOMPARE(int(why.kind), int(AuxZip::ZipRefusal::Failed));
        }
        // The whole list of files is compared, in name order, so a leftover from the failed first
        // attempt would be noticed as well.
        const QStringList files = expected.isEmpty() ? QStringList{"f.zip"} : QStringList{"f(1).zip", "f.zip"};
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), files);
    }

    // The folder is compared with what was packed once the archive is written: an entry that
    // came, went or changed meanwhile fails the packing, names the entry and leaves no archive.
    // An archive written inside the folder itself is no change.
    void zipOfChangingFolderFails_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("inside");   // the archive is written into the folder
        QTest::addColumn<QString>("entry"); // "" : no change is seen
        // Each row makes one kind of change. An empty entry means that the packing must succeed,
        // and the checks at the end derive the expected result, archive and cause from it.
        QTest::newRow("nothing changes") << "" << false << "";
        QTest::newRow("nothing changes, archive inside the folder") << "" << true << "";
        QTest::newRow("a file arrives deeper down") << "arrive" << false << "s/new.jpg";
        QTest::newRow("a file arrives, archive inside the folder") << "arrive" << true << "s/new.jpg";
        QTest::newRow("a file grows") << "grow" << false << "a.jpg";
        QTest::newRow("a file gets a new time") << "touch" << false << "a.jpg";
        QTest::newRow("a file goes") << "remove" << false << "s/b.jpg";
        QTest::newRow("a folder arrives") << "folder" << false << "s/new";
    }
    void zipOfChangingFolderFails()
    {
        QFETCH(QString, change);
        QFETCH(bool, inside);
        QFETCH(QString, entry);
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/a.jpg", "A"));
        QVERIFY(writeFile(f + "/s/b.jpg", "B"));
        // Called after the archive is written and before the folder is compared, the moment at
        // which a change can no longer reach the archive. A failing check inside returns from the
        // hook and not from the test.
        AuxZip::setBeforeCompareHook([&](const QString& folder) {
            QCOMPARE(folder, f);
            if (change == "arrive") {
                QVERIFY(writeFile(f + "/s/new.jpg", "N"));
            } else if (change == "grow") {
                // One more byte changes the size of a file that is already packed.
                QFile file(f + "/a.jpg");
                QVERIFY(file.open(QIODevice::Append) && file.write("+") == 1);
            } else if (change == "touch") {
                QFile file(f + "/a.jpg");
                QVERIFY(file.open(QIODevice::ReadWrite));
                // The content and size stay the same and the time moves back a day, so the new
                // time alone must be noticed.
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
            } else if (change == "remove") {
                QVERIFY(QFile::remove(f + "/s/b.jpg"));
            } else if (change == "folder") {
                QVERIFY(QDir().mkdir(f + "/s/new"));
            }
        });
        // Inside means a sub-folder of the packed folder, so the archive itself is a new file
        // there, and the comparison must leave it out while still finding s/new.jpg beside it.
        QString zpath = inside ? f + "/s/f.zip" : QString();
        AuxZip::ZipRefusal why;
        const bool ok = AuxZip::zip(f, zpath, &why);
        // Removed before the checks, because it refers to this function's variables and a failing
        // check would return with it still in place.
        AuxZip::setBeforeCompareHook(nullptr);
        QCOMPARE(ok, entry.isEmpty());
        // After a failure zpath still holds the name that was tried, and no file may be left under
        // it.
        QCOMPARE(QFileInfo::exists(zpath), entry.isEmpty());
        QCOMPARE(int(why.kind), int(entry.isEmpty() ? AuxZip::ZipRefusal::None : AuxZip::ZipRefusal::Changed));
        QCOMPARE(why.entry, entry);
    }

    // A file that cannot be stored makes the packing fail, and no partial archive stays.
    void zipFailsOnUnreadableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no read permission") << "permission";
        QTest::newRow("read error") << "read error";
    }
    void zipFailsOnUnreadableFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f";
        QVERIFY(writeFile(f + "/a.jpg", "A"));
        if (kind == "permission") {
            QVERIFY(writeFile(f + "/locked.jpg", "L"));
            QFile::setPermissions(f + "/locked.jpg", QFileDevice::Permissions());
            // A user such as root can read the file despite its permissions; the packing would
            // then have no reason to fail, so the row is skipped.
            if (QFile(f + "/locked.jpg").open(QIODevice::ReadOnly))
                QSKIP("file permissions do not stop reading for this user");
        } else {
            // a file that opens but fails to read
            if (!QFile(QStringLiteral("/proc/self/mem")).exists())
                QSKIP("no /proc/self/mem here");
            // The file belongs to the system and cannot be made in the test folder, so a link
            // brings it there. Reading it from the start fails, as nothing is mapped at address 0.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), f + "/mem.jpg"));
        }
        QString zpath;
        QVERIFY(!AuxZip::zip(f, zpath));
        // The name chosen for the archive is returned although the packing failed, which lets the
        // next line look for a partial file under it.
        QCOMPARE(zpath, tmp.path() + "/f.zip");
        QVERIFY(!QFileInfo::exists(zpath));
    }
};

QTEST_GUILESS_MAIN(TestAuxZip)
#include "TestAuxZip.moc"
