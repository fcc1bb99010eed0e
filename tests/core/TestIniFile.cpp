/*
 * Runs the settings store through real ini files in a temporary folder and checks what loading,
 * correcting, migrating and saving do to values, to the file and to the modified flag. Data-driven
 * tests write a few lines with writeIni, load them into the one shared store and read the key back
 * with the getter that fits the expected value. The store is released before each test function
 * and data row, yet the path remembered from a load outlives that release, so the test that needs
 * no remembered path has to run first. Helpers above the class build variant streams by hand and
 * set up a small disk that can be filled.
 */
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"

#include "support/HostileTree.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Test data columns travel as QVariants, so addColumn and QFETCH can carry an IniKey only once it
// is declared to Qt's meta-type system.
Q_DECLARE_METATYPE(IniKey)

namespace {

// Reads key with the getter that matches the type of expected; lists come back as lists of
// variants so that they compare by value.
QVariant current(IniKey key, const QVariant& expected)
{
    // The expected value decides how the key is read: QVariant(4) goes through getInt, while
    // Q_INT64_C(1) goes through getInt64. A row whose expected literal has the wrong type
    // therefore tests a different getter, not just a different number.
    switch (expected.userType()) {
    case QMetaType::Bool:
        return IniMng::getBool(key);
    case QMetaType::Int:
        return IniMng::getInt(key);
    case QMetaType::LongLong:
        return IniMng::getInt64(key);
    case QMetaType::Double:
        return IniMng::getDouble(key);
    case QMetaType::QString:
        return IniMng::getString(key);
    case QMetaType::QStringList:
        return IniMng::getStringList(key);
    default: {
        // a list of variants: ints or doubles by the first expected element (doubles when empty)
        const QVariantList exp = expected.toList();
        QVariantList out;
        // An empty expected list says nothing about its element type, so it is read as doubles.
        // The row for FRM_B_MODE_ORG_LIST relies on this: it passes when getDoubleList gives back
        // no elements.
        if (!exp.isEmpty() && exp.first().userType() == QMetaType::Int) {
            for (int v : IniMng::getIntList(key))
                out << v;
        } else {
            for (double v : IniMng::getDoubleList(key))
                out << v;
        }
        return out;
    }
    }
}

// The parameter type turns whole numbers into doubles too, so doubles({0.9, 1}) holds two Double
// variants. That matters because current() looks at the type of the first element to choose
// between the int and the double getter.
QVariantList doubles(std::initializer_list<double> l)
{
    QVariantList out;
    for (double d : l)
        out << d;
    return out;
}

// The Int type of the first element is what sends current() to getIntList; the same numbers built
// with doubles() would be read with getDoubleList.
QVariantList ints(std::initializer_list<int> l)
{
    QVariantList out;
    for (int i : l)
        out << i;
    return out;
}

// Four bytes of a data stream (big-endian).
QByteArray u32(quint32 v)
{
    // Shifts of 24, 16, 8 and 0 put the high byte first, so u32(0x7fffffff) gives 7f ff ff ff and
    // u32(1 << 28) gives 10 00 00 00. Being able to write a bare count is the point: a real stream
    // writer would not announce elements that it does not write.
    QByteArray b;
    for (int shift = 24; shift >= 0; shift -= 8)
        b += char((v >> shift) & 0xff);
    return b;
}

// The data stream of a variant as the ini format's variant notation holds it (Qt 4.0 streams).
QByteArray streamed(const QVariant& v)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    // The version fixes the layout as type id followed directly by the value, without the null
    // flag that later stream versions insert between them. The streams put together with u32() use
    // the same layout, so both kinds can be wrapped by variantText.
    s.setVersion(QDataStream::Qt_4_0);
    s << v;
    return b;
}

// A value in the ini format's variant notation, every byte of the stream escaped.
QByteArray variantText(const QByteArray& stream, const QByteArray& prefix = "@Variant(")
{
    // Escaping even printable bytes keeps commas, quotes and closing brackets inside the stream
    // from being taken as ini syntax. It also means that a hexadecimal escape is followed by a
    // backslash or the final bracket, so no following digit can be drawn into it.
    QByteArray out = prefix;
    for (char c : stream)
        out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return out + ')';
}

// A list holding a list holding ... levels deep, the innermost holding one int.
QByteArray nestedLists(int levels)
{
    // Each level adds a list type and a count of one, eight bytes; the int at the centre adds
    // eight more. nestedLists(2) is 24 bytes, and nestedLists(50000) is 400008 bytes, which
    // variantText turns into about 1.6 million characters of text.
    QByteArray b;
    for (int k = 0; k < levels; ++k)
        b += u32(QMetaType::QVariantList) + u32(1);
    return b + u32(QMetaType::Int) + u32(3);
}

// A value that stays as the store had it (a default worked out on this machine).
constexpr int kKeeps = INT_MIN;

// Eleven texts but ten modes, because "--" is a separator and not an entry. The per-mode lists are
// sized by the entries, which is why the migration tests expect lists of 10 beside this list of
// 11.
const QStringList kStageBModes{
    "BIN_FILE",  "OPENCV_FILE.2",   "OPENCV_FILE.6",   "OPENCV_FILE.7",   "OPENCV_FILE.11", "--",
    "BIN_GROUP", "OPENCV_GROUP.12", "OPENCV_GROUP.13", "OPENCV_GROUP.14", "OPENCV_GROUP.15"};

// A small tmpfs mounted at dir for the life of the guard (root only); unmounted however the
// test ends.
class TmpfsMount
{
public:
    TmpfsMount(const QString& dir, const QByteArray& size) : dir(dir)
    {
        // The mount point has to exist before mount() is called. Without the privilege to mount,
        // the folder is still made but mounted stays false, and the caller is expected to ask
        // isMounted() before relying on the size limit.
        QDir().mkpath(dir);
        mounted = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, ("size=" + size).constData()) == 0;
    }
    ~TmpfsMount()
    {
        // Only a mount made by this guard is taken down. MNT_DETACH removes it from the tree even
        // while a file on it is still open, so a test that returns early from a failed check does
        // not leave the folder mounted.
        if (mounted)
            ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time in its destructor, so the guard can be
    // neither copied nor assigned.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool isMounted() const { return mounted; }

private:
    QString dir;
    bool mounted = false;
};

// Fills the file system of path with one file until a write fails, then gives back
// freePages pages of 4096 bytes.
bool fillDisk(const QString& path, int freePages)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    // The chunk is one page of 4096 bytes, the same unit in which freePages is counted, so what is
    // given back is a whole number of pages.
    const QByteArray chunk(4096, 'f');
    off_t size = 0;
    // A short write ends the loop just as a failed one does, and its bytes are not added to size.
    // size is thus a multiple of 4096 and counts complete chunks only.
    while (::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size())
        size += chunk.size();
    // Cutting the file's tail is what gives room back: freePages 2 shortens it by 8192 bytes. With
    // 0 the call still cuts off a partly written last chunk. The result is false when fewer pages
    // were written than are to be freed, or when the cut itself fails.
    const bool ok = size >= off_t(freePages) * 4096 && ::ftruncate(fd, size - off_t(freePages) * 4096) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// One object serves the whole run and its slots run in the order they are declared, so the
// counter, the temporary folder and the path remembered by the store carry over from one test to
// the next. Moving a test to the top can break the one that expects nothing to be remembered.
class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Counts up across the whole run and is not reset between rows. freshPath takes file names
    // from it (f1.ini, f2.ini and so on), and the full-disk test takes its mount folder names from
    // the same counter.
    int serial = 0;

    // A fresh file name for every fixture (Qt's settings class caches files by name).
    QString freshPath(const QString& suffix = "ini")
    {
        return tmp.filePath(QString("f%1.%2").arg(++serial).arg(suffix));
    }

    // Returns the path of a newly named file, or an empty string when writing fails. An empty path
    // has its own meaning for load(), so a caller that gets one is no longer testing the text it
    // passed in.
    QString writeIni(const QByteArray& text)
    {
        const QString path = freshPath();
        if (!TestSupport::writeFile(path, text))
            return QString();
        return path;
    }

    QStringList keysInFile(const QString& path)
    {
        // Works on raw lines: section headers and blank lines have no '=' and drop out, and a line
        // that starts with '=' is skipped as well. The text before the first '=' is taken
        // untrimmed and without its section, so "LANG = en" would give "LANG " with a trailing
        // blank.
        QStringList keys;
        for (const QByteArray& line : TestSupport::readFile(path).split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                keys << QString::fromLatin1(line.left(eq));
        }
        return keys;
    }

private slots:
    // Runs before each test function and each data row, so a row starts from the default values
    // with the modified flag clear. The remembered ini path is not dropped by this, as
    // loadPathIsRememberedForTheSave shows by loading without a path after a release.
    void init() { IniMng::release(); }
    void cleanupTestCase() { IniMng::release(); }

    // Runs first: nothing is remembered yet.
    void loadWithoutPathReadsTheProgramFolder()
    {
        // This is the precondition for the rest of the test: once some load with a path has
        // succeeded, load(QString()) goes to that path instead of looking for ruvo.ini in BIN_DIR.
        QVERIFY(IniMng::rememberedPath().isEmpty());
        const QString dir = tmp.filePath("program");
        QVERIFY(TestSupport::writeFile(dir + "/ruvo.ini", "[General]\nLANG=en\n"));
        IniMng* ini = IniMng::instance();
        ini->setString(IniKey::BIN_DIR, dir);
        // Setting BIN_DIR marks the store modified, which makes the later check meaningful: the
        // flag is clear afterwards because the load cleared it, not because it was never set.
        QVERIFY(ini->modified());
        ini->load(QString());
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QVERIFY(!ini->modified());
        // Finding the file through the program folder does not count as being told a path, so
        // nothing is remembered from it.
        QVERIFY(IniMng::rememberedPath().isEmpty());
    }

    // When there is no file at the path, the load changes neither the values nor the flag, so a
    // pending change can still be saved. A file that exists but is not recognised behaves
    // differently: unrecognisedFileIsNotRead expects the flag to be cleared.
    void missingFileKeepsStoreAndFlag()
    {
        IniMng* ini = IniMng::instance();
        ini->setString(IniKey::LANG, "en");
        ini->load(tmp.filePath("absent.ini"));
        QCOMPARE(ini->stringValue(IniKey::LANG), QString("en"));
        QVERIFY(ini->modified());
    }

    void iniFormat_data()
    {
        // The answer is "gen" for the current format, "org" for the older one and an empty text
        // for neither. The first line that is neither blank nor a comment decides, so a LANG line
        // further down does not rescue a file that begins with another key.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("format");
        QTest::newRow("current") << QByteArray("[General]\nLANG=en\n") << "gen";
        QTest::newRow("current, any case, CRLF") << QByteArray("[GENERAL]\r\nLANG=en\r\n") << "gen";
        QTest::newRow("blank lines first") << QByteArray("\n  \n[General]\nLANG=en\n") << "gen";
        QTest::newRow("comment first") << QByteArray("; my settings\n# more\n[General]\n") << "gen";
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[General]\n") << "gen";
        QTest::newRow("older") << QByteArray("LANG\tS\tja\nN_THREAD\tI\t2\n") << "org";
        QTest::newRow("older, lower case") << QByteArray("lang\ts\tja\n") << "org";
        QTest::newRow("older after a blank line") << QByteArray("\nLANG\tS\tja\n") << "org";
        // Differs from the accepted older row only in its separators: recognising the older format
        // takes tabs on the LANG line, although later lines of such a file may be separated by
        // single blanks (see the row "blank separators").
        QTest::newRow("older with a blank, not a tab") << QByteArray("LANG S ja\n") << "";
        QTest::newRow("older not starting with LANG") << QByteArray("N_THREAD\tI\t2\nLANG\tS\tja\n") << "";
        QTest::newRow("other section") << QByteArray("[Other]\nLANG=en\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void iniFormat()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, format);
        QCOMPARE(IniMng::iniFormat(writeIni(text)), format);
    }

    // A file that is not there gives the same empty answer as one that is not recognised, so this
    // function alone cannot tell the two apart.
    void iniFormatOfMissingFile() { QCOMPARE(IniMng::iniFormat(tmp.filePath("none.ini")), QString()); }

    // Goes one step further than the format check: the comment and the blank line must not stop
    // the values after them from being loaded.
    void leadingCommentDoesNotLoseTheFile()
    {
        const QString path = writeIni("; edited by hand\n\n[General]\nLANG=en\nN_THREAD=3\n");
        IniMng::instance()->load(path);
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), 3);
    }

    void currentFormatValue_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("string") << QByteArray("LANG=en") << IniKey::LANG << QVariant(QString("en"));
        QTest::newRow("int") << QByteArray("N_THREAD=4") << IniKey::N_THREAD << QVariant(4);
        // Text that does not convert is not turned into 0; the setting stays at 10, its default in
        // a fresh store.
        QTest::newRow("int that is no number keeps its value")
            << QByteArray("N_CACHE_BLOCK=abc") << IniKey::N_CACHE_BLOCK << QVariant(10);
        QTest::newRow("bool true") << QByteArray("LOAD_SAFE=true") << IniKey::LOAD_SAFE << QVariant(true);
        QTest::newRow("bool false") << QByteArray("B_LIMIT_MEM=false") << IniKey::B_LIMIT_MEM << QVariant(false);
        QTest::newRow("double") << QByteArray("VIEW_SIM_VAL_VALID=0.55") << IniKey::VIEW_SIM_VAL_VALID
                                << QVariant(0.55);
        QTest::newRow("int64") << QByteArray("APP_MAX_SIZE=123456789012") << IniKey::APP_MAX_SIZE
                               << QVariant(Q_INT64_C(123456789012));
        QTest::newRow("string list") << QByteArray("RECENT_FILE_LIST=/a/x.ruvo, /b/y.ruvo") << IniKey::RECENT_FILE_LIST
                                     << QVariant(QStringList{"/a/x.ruvo", "/b/y.ruvo"});
        QTest::newRow("single text for a list")
            << QByteArray("QUERY_PATH_LIST=/q") << IniKey::QUERY_PATH_LIST << QVariant(QStringList{"/q"});
        // This is how Qt's settings class notes an empty list. It must replace the default with an
        // empty list and not be mistaken for a missing key.
        QTest::newRow("empty list is kept empty")
            << QByteArray("TOOLBAR_BIN_ID=@Invalid()") << IniKey::TOOLBAR_BIN_ID << QVariant(QStringList());
        QTest::newRow("quoted text with commas")
            << QByteArray("TABLE_STATE=\"2,1//30,40\"") << IniKey::TABLE_STATE << QVariant(QString("2,1//30,40"));
        QTest::newRow("int list of texts") << QByteArray("GRP_SIM_TYPE_LIST=1, 3, 1, 3, 1, 3")
                                           << IniKey::GRP_SIM_TYPE_LIST << QVariant(ints({1, 3, 1, 3, 1, 3}));
        // Two steps show in the result: "x" is dropped, leaving {3}, and then the list is filled
        // with 2 up to the six entries of the default mode list.
        QTest::newRow("int list drops what is no number, then fills up")
            << QByteArray("GRP_SIM_TYPE_LIST=x, 3") << IniKey::GRP_SIM_TYPE_LIST << QVariant(ints({3, 2, 2, 2, 2, 2}));
        QTest::newRow("double list") << QByteArray("VIEW_SIM_VAL_LIMIT_HIGH_LIST=0.9, 0.95, 1, 1, 1, 1")
                                     << IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST
                                     << QVariant(doubles({0.9, 0.95, 1, 1, 1, 1}));
        QTest::newRow("absent key keeps the default")
            << QByteArray("OTHER=1") << IniKey::RECENT_FILE_MAX << QVariant(8);
        // Qt writes a list of one value in its variant notation
        QTest::newRow("one-element int list as Qt writes it")
            << QByteArray("FRM_MODE_LIST=BIN_FILE\nGRP_SIM_TYPE_LIST=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2"
                          "\\0\\0\\0\\x3)")
            << IniKey::GRP_SIM_TYPE_LIST << QVariant(ints({3}));
        // FRM_MODE_LIST=BIN_FILE shortens the mode list to one entry. Without it the single value
        // would be filled up to six elements, and the row could not show that exactly one came out
        // of the notation.
        QTest::newRow("one-element double list as Qt writes it")
            << QByteArray("FRM_MODE_LIST=BIN_FILE\nVIEW_SIM_VAL_VALID_LIST=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1"
                          "\\0\\0\\0\\x6?\\xd0\\0\\0\\0\\0\\0\\0)")
            << IniKey::VIEW_SIM_VAL_VALID_LIST << QVariant(doubles({0.25}));
        QTest::newRow("number in variant notation")
            << QByteArray("N_THREAD=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x4)") << IniKey::N_THREAD << QVariant(4);
        // From here the text is generated from a real value, so the row checks that a well-formed
        // stream is accepted and not merely that malformed ones are turned away.
        QTest::newRow("text in variant notation")
            << "KB_DELETE=" + variantText(streamed(QString("k"))) << IniKey::KB_DELETE << QVariant(QString("k"));
        QTest::newRow("text list in variant notation") << "QUERY_PATH_LIST=" + variantText(streamed(QStringList{"/q"}))
                                                       << IniKey::QUERY_PATH_LIST << QVariant(QStringList{"/q"});
    }
    void currentFormatValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(IniKey, key);
        QFETCH(QVariant, expected);
        IniMng::instance()->load(writeIni("[General]\n" + line + "\n"));
        QCOMPARE(current(key, expected), expected);
        // Reading a file leaves nothing to save, even in the rows where a value was refused,
        // filled up or missing.
        QVERIFY(!IniMng::instance()->modified());
    }

    // Looks at the stored variants themselves. The typed getters used elsewhere return an int
    // whatever is stored, so they could not show that text from the file had been left in the
    // store as text.
    void currentFormatKeepsTheDefaultsType()
    {
        IniMng::instance()->load(writeIni("[General]\nN_THREAD=4\nGRP_SIM_TYPE_LIST=1, 3, 1, 3, 1, 3\n"));
        QCOMPARE(IniMng::instance()->value(IniKey::N_THREAD).userType(), int(QMetaType::Int));
        const QVariantList list = IniMng::instance()->value(IniKey::GRP_SIM_TYPE_LIST).toList();
        QCOMPARE(list.size(), 6);
        QCOMPARE(list.first().userType(), int(QMetaType::Int));
    }

    // A value in Qt's variant notation is a data stream that the settings class would trust:
    // counts and sizes that its own text cannot hold, nesting, images, types the program does
    // not know. The rest of the file still loads, the setting keeps its value, and the load
    // says what it refused (foreign keys are never read, so they need no word).
    void hostileVariant_data()
    {
        // noted tells whether the load's notes must name the key. In rows that attack through the
        // foreign key "A" the checked key is an unrelated setting, which has to keep its default
        // of 8 and must not be mentioned.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("noted");
        // Announces 2147483647 elements and then ends, so a reader that reserved room by the count
        // would ask for memory far beyond what the text could ever fill.
        const QByteArray hugeList = u32(QMetaType::QVariantList) + u32(0x7fffffff);
        QTest::newRow("huge list under a foreign key, as a file would hold it")
            << QByteArray("A=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)") << IniKey::RECENT_FILE_MAX << QVariant(8)
            << false;
        QTest::newRow("huge list for a list setting")
            << "FRM_B_MODE_ORG_LIST=" + variantText(hugeList) << IniKey::FRM_B_MODE_ORG_LIST << QVariant(QVariantList())
            << true;
        QTest::newRow("huge text list") << "RECENT_FILE_LIST=" + variantText(u32(QMetaType::QStringList) + u32(1 << 28))
                                        << IniKey::RECENT_FILE_LIST << QVariant(QStringList()) << true;
        // The first character of the marker is itself escaped here and in the next row, in
        // hexadecimal and in octal. A search of the raw line for "@Variant(" would find nothing,
        // so the check has to hold for the text after its escapes are resolved.
        QTest::newRow("marker as a hexadecimal escape")
            << QByteArray("QUERY_PATH_LIST=\\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)") << IniKey::QUERY_PATH_LIST
            << QVariant(QStringList()) << true;
        QTest::newRow("marker as an octal escape")
            << QByteArray("QUERY_PATH_LIST=\\100Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)") << IniKey::QUERY_PATH_LIST
            << QVariant(QStringList()) << true;
        // One bad element refuses the whole setting: the harmless "/a.ruvo" before it is not kept
        // either, and the list stays empty.
        QTest::newRow("one element of a list") << "RECENT_FILE_LIST=/a.ruvo, " + variantText(hugeList)
                                               << IniKey::RECENT_FILE_LIST << QVariant(QStringList()) << true;
        QTest::newRow("date-time notation")
            << "A=" + variantText(u32(QMetaType::QVariantList) + '\0' + u32(0x7fffffff), "@DateTime(")
            << IniKey::RECENT_FILE_MAX << QVariant(8) << false;
        // Each level has an honest count of one, so a check of counts against the remaining bytes
        // would pass it. Only a limit on depth helps, since reading nested lists recurses once per
        // level.
        QTest::newRow("nested deeper than the stack holds")
            << "A=" + variantText(nestedLists(50000)) << IniKey::RECENT_FILE_MAX << QVariant(8) << false;
        // The mode list of two entries makes the expected default {2, 2}. The nesting is just two
        // levels deep here, so the refusal is about a list inside a list being no number, not
        // about depth.
        QTest::newRow("nested lists for a list setting")
            << "FRM_MODE_LIST=A, B\nGRP_SIM_TYPE_LIST=" + variantText(nestedLists(2)) << IniKey::GRP_SIM_TYPE_LIST
            << QVariant(ints({2, 2})) << true;
        // The length field claims 64 bytes while two follow. KB_DELETE keeps its default "d"
        // instead of taking the part that is there.
        QTest::newRow("text longer than its payload")
            << "KB_DELETE=" + variantText(u32(QMetaType::QString) + u32(64) + QByteArray("\0a", 2)) << IniKey::KB_DELETE
            << QVariant(QString("d")) << true;
        // A count of 2 with a single element behind it. The 3 that could be read is not used: the
        // expected list is the plain default of six times 2.
        QTest::newRow("fewer elements than counted")
            << "GRP_SIM_TYPE_LIST=" + variantText(u32(QMetaType::QVariantList) + u32(2) + u32(QMetaType::Int) + u32(3))
            << IniKey::GRP_SIM_TYPE_LIST << QVariant(ints({2, 2, 2, 2, 2, 2})) << true;
        // The stream is intact and of a type Qt can read, but it is not one a setting uses, so it
        // is refused for its type. The next row does the same with a text list for a single
        // number.
        QTest::newRow("image for a text setting")
            << "KB_DELETE=" + variantText(streamed(QImage(4, 4, QImage::Format_RGB32))) << IniKey::KB_DELETE
            << QVariant(QString("d")) << true;
        QTest::newRow("text list for a number setting") << "N_CACHE_BLOCK=" + variantText(streamed(QStringList{"4"}))
                                                        << IniKey::N_CACHE_BLOCK << QVariant(10) << true;
        // The type is given by name instead of by a built-in number. The length of 5 includes the
        // terminating zero, which is why the byte array is built with an explicit size.
        QTest::newRow("type by a name") << "KB_DELETE=" + variantText(u32(127) + u32(5) + QByteArray("QFoo\0", 5))
                                        << IniKey::KB_DELETE << QVariant(QString("d")) << true;
    }
    void hostileVariant()
    {
        QFETCH(QByteArray, line);
        QFETCH(IniKey, key);
        QFETCH(QVariant, expected);
        QFETCH(bool, noted);
        // The tested line stands between two ordinary ones. LANG and N_THREAD both being read
        // shows that refusing a value neither stops the load early nor swallows the line after it.
        IniMng::instance()->load(writeIni("[General]\nLANG=en\n" + line + "\nN_THREAD=3\n"));
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), 3);
        QCOMPARE(current(key, expected), expected);
        QCOMPARE(IniMng::instance()->takeLoadNotes().join('\n').contains(IniMng::keyName(key)), noted);
        QVERIFY(!IniMng::instance()->modified());
    }

    // The settings class reads the file it rewrites, foreign keys and sections included.
    void saveOverAHostileFileKeepsTheRest()
    {
        // The file is never loaded before the save, so what is checked is the reading that the
        // save does on its own when it merges the store into an existing file.
        const QByteArray huge("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
        const QString path = writeIni("[General]\nA=" + huge + "\nFOREIGN=kept\nBUN=true\n[Other]\nB=" +
                                      variantText(nestedLists(50000)) + "\nx=1\n");
        IniMng* ini = IniMng::instance();
        ini->setInt(IniKey::N_THREAD, 5);
        ini->saveGen(path);
        QVERIFY(!ini->modified());
        const QByteArray text = TestSupport::readFile(path);
        QVERIFY(text.startsWith("[General]\n"));
        // The leading line break ties the match to a whole key at the start of a line. A plain
        // "A=" would also match the end of other key names in the file.
        QVERIFY(!text.contains("\nA="));
        QVERIFY(!text.contains("\nB="));
        QVERIFY(text.contains("\nFOREIGN=kept\n"));
        QVERIFY(text.contains("\nBUN=true\n"));
        QVERIFY(text.contains("\nN_THREAD=5\n"));
        QVERIFY(text.contains("[Other]\nx=1\n"));
        const QString notes = ini->takeLoadNotes().join('\n');
        // A key from [General] is named bare, one from another section with the section in front,
        // as "Other/B". Each dropped entry has a note of its own.
        QVERIFY(notes.contains(": A removed"));
        QVERIFY(notes.contains(": Other/B removed"));
        // Releasing first makes the value come from the rewritten file: a store that still held 5
        // would pass even if the file could not be read.
        IniMng::release();
        IniMng::instance()->load(path);
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), 5);
    }

    // Loads during start-up happen before the log is open (start-up writes the notes then);
    // a load with an open log writes them at once.
    void refusedValueIsLogged()
    {
        // Two faults in one load: a type that does not fit the setting and a text that does not
        // convert. Both have to reach the log during load(), and the log is closed before its file
        // is read back.
        const QString logPath = tmp.filePath("refused.log");
        IniMng::instance()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        IniMng::instance()->load(
            writeIni("[General]\nN_CACHE_BLOCK=" + variantText(streamed(QStringList{"4"})) + "\nNE_MAX=x\n"));
        AuxLog::close();
        const QByteArray log = TestSupport::readFile(logPath);
        QVERIFY(log.contains("WARNING  Ini "));
        QVERIFY(log.contains(": N_CACHE_BLOCK refused (QStringList for a single value), kept its value\n"));
        QVERIFY(log.contains("Ini NE_MAX: x does not convert, kept its value\n"));
        // Writing the notes to the log does not use them up: both can still be fetched. Taking
        // them empties the list, so a second call returns nothing.
        QCOMPARE(IniMng::instance()->takeLoadNotes().size(), 2);
        QVERIFY(IniMng::instance()->takeLoadNotes().isEmpty());
    }

    void roundTrip()
    {
        const QString path = freshPath();
        const QString japanese = QStringLiteral("フォルダ - 写真");
        {
            IniMng* ini = IniMng::instance();
            ini->setString(IniKey::LANG, "en");
            ini->setString(IniKey::MAINWINDOW_STATE, japanese);
            ini->setString(IniKey::COMP_EMP_HEAD, "<b style=\"x; y\">");
            ini->setStringList(IniKey::TOOLBAR_SYS_ID, {});
            ini->setStringList(IniKey::RECENT_FILE_LIST, {"/one, with comma.ruvo"});
            // Two modes and a separator make room for exactly two values in each per-mode list, so
            // the pairs {3, 1} and {0.25, 0.125} are neither filled up nor cut by the load below.
            ini->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE", "--", "BIN_GROUP"});
            ini->setIntList(IniKey::GRP_SIM_TYPE_LIST, {3, 1});
            ini->setDoubleList(IniKey::VIEW_SIM_VAL_VALID_LIST, {0.25, 0.125});
            // Nine thousand million does not fit in 32 bits, so a path through int anywhere on the
            // way would change it. The 0.1 in the next line has no exact binary form and must be
            // written with enough digits to come back equal.
            ini->setInt64(IniKey::CACHE_APP_MAX_SIZE, Q_INT64_C(9000000000));
            ini->setDouble(IniKey::IMGF_SIZE_LIMIT_RATE, 0.1);
            ini->setBool(IniKey::CONFIRM_CLOSE_EVENT, false);
            ini->save(path);
            QVERIFY(!ini->modified());
        }
        // Drops the values in memory so that the comparisons below see what the file holds.
        IniMng::release();
        IniMng::instance()->load(path);
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QCOMPARE(IniMng::getString(IniKey::MAINWINDOW_STATE), japanese);
        QCOMPARE(IniMng::getString(IniKey::COMP_EMP_HEAD), QString("<b style=\"x; y\">"));
        QCOMPARE(IniMng::getStringList(IniKey::TOOLBAR_SYS_ID), QStringList());
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), QStringList{"/one, with comma.ruvo"});
        QCOMPARE(IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST), (QList<int>{3, 1}));
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_VALID_LIST), (QList<double>{0.25, 0.125}));
        QCOMPARE(IniMng::getInt64(IniKey::CACHE_APP_MAX_SIZE), Q_INT64_C(9000000000));
        QCOMPARE(IniMng::getDouble(IniKey::IMGF_SIZE_LIMIT_RATE), 0.1);
        QCOMPARE(IniMng::getBool(IniKey::CONFIRM_CLOSE_EVENT), false);
        // one-element lists of numbers survive too
        IniMng::instance()->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE"});
        // The mode list was cut to one entry just before, so a single number is a full list. Qt
        // writes such a list in its variant notation, a different path through the file from the
        // comma-separated pairs above.
        IniMng::instance()->setIntList(IniKey::GRP_SIM_TYPE_LIST, {3});
        const QString single = freshPath();
        IniMng::instance()->save(single);
        IniMng::release();
        IniMng::instance()->load(single);
        QCOMPARE(IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST), QList<int>{3});
    }

    // Every setting that the file holds reads back as it was written, whatever its text looks
    // like to the ini format (blanks, commas, quotes, semicolons, empty lists, Japanese).
    void everyDefaultSurvivesTheFile()
    {
        const QString path = freshPath();
        IniMng* ini = IniMng::instance();
        // Snapshot of the values before anything is saved, taken through value() so that type and
        // content are compared together later.
        QMap<int, QVariant> before;
        for (int id = 1; id <= 389; ++id)
            before.insert(id, ini->value(IniKey(id)));
        ini->setInt(IniKey::N_THREAD, 1); // the file is written only when modified
        // Setting a value equal to the present one does not mark the store modified, and N_THREAD
        // already stands at 1 by default. Switching LOAD_SAFE on and off again does mark it and
        // ends on false, the value that the comparison below must find.
        ini->setBool(IniKey::LOAD_SAFE, true);
        ini->setBool(IniKey::LOAD_SAFE, false);
        ini->save(path);
        IniMng::release();
        // Three settings are given other values first, so finding the originals afterwards proves
        // that the load wrote them, and not just that a fresh store has the same defaults.
        IniMng::instance()->setString(IniKey::LANG, "changed");
        IniMng::instance()->setString(IniKey::KB_DOUBLE_CLICK, "changed");
        IniMng::instance()->setStringList(IniKey::TOOLBAR_SYS_LBL, {"changed"});
        IniMng::instance()->load(path);
        for (int id = 1; id <= 389; ++id) {
            const IniKey key = IniKey(id);
            // the per-mode lists are fitted to the six mode entries after every load
            if (id >= int(IniKey::GRP_SIM_TYPE_LIST) && id <= int(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST)) {
                // Compares at most the first six elements. The default of
                // VIEW_SIM_VAL_LIMIT_EDGE_LIST has seven and comes back with six, which is
                // intended fitting and not a loss in the file.
                QCOMPARE(IniMng::instance()->value(key).toList(), before.value(id).toList().mid(0, 6));
                continue;
            }
            QVERIFY2(IniMng::instance()->value(key) == before.value(id), qPrintable(IniMng::keyName(id)));
        }
    }

    void saveLeavesOutProgramKeys()
    {
        const QString path = writeIni("[General]\nVERSION=1.0\nBIN_DIR=/old\nB_LOG=true\nBUN=true\nFOREIGN=kept\n");
        IniMng* ini = IniMng::instance();
        // The store says false while the file says true, so the check on BUN further down can tell
        // which of the two ended up in the saved file.
        ini->setBool(IniKey::BUN, false);
        ini->setBool(IniKey::B_LOG, true);
        ini->setString(IniKey::BIN_DIR, "/program");
        QVERIFY(ini->modified());
        ini->saveGen(path);
        const QByteArray text = TestSupport::readFile(path);
        QVERIFY(text.startsWith("[General]"));
        const QStringList keys = keysInFile(path);
        QVERIFY(!keys.contains("VERSION"));
        QVERIFY(!keys.contains("BIN_DIR"));
        QVERIFY(!keys.contains("B_LOG"));
        QVERIFY(keys.contains("FOREIGN"));
        QVERIFY(text.contains("\nBUN=true")); // left as it was, not the store's false
        // None of these three was set in this test. Their presence shows that a save writes the
        // store's settings in full and not just those that were changed.
        QVERIFY(keys.contains("LANG"));
        QVERIFY(keys.contains("USER49_FS"));
        QVERIFY(keys.contains("DDEBUG"));

        // a file without BUN gets none
        const QString fresh = freshPath();
        ini->setBool(IniKey::BUN, true);
        ini->saveGen(fresh);
        QVERIFY(!keysInFile(fresh).contains("BUN"));
        // INI_VER being there proves that the second file was really written; without that, the
        // absence of BUN would also hold for an empty or missing file.
        QVERIFY(keysInFile(fresh).contains("INI_VER"));
    }

    void saveWritesOnlyWhenModified()
    {
        // The blanks around '=' are the detector: a save writes keys as "KEY=value", so even a
        // rewrite with unchanged values would alter these bytes.
        const QByteArray text("[General]\nLANG = en\n");
        const QString path = writeIni(text);
        IniMng* ini = IniMng::instance();
        ini->load(path);
        ini->setString(IniKey::LANG, "en"); // same value: still unmodified
        // An empty path means the file remembered from the load. Since setting the same value left
        // the flag clear, nothing is written.
        ini->save(QString());
        QCOMPARE(TestSupport::readFile(path), text);

        ini->setInt(IniKey::N_THREAD, 6);
        ini->save(QString());
        QVERIFY(!ini->modified());
        QVERIFY(TestSupport::readFile(path).contains("\nN_THREAD=6"));
    }

    void failedSaveStaysModified()
    {
        // A regular file stands where a folder would be needed, so "blocker/ruvo.ini" cannot be
        // created whatever rights the test runs with, root included.
        QVERIFY(TestSupport::writeFile(tmp.filePath("blocker"), "a file, not a folder"));
        IniMng* ini = IniMng::instance();
        ini->setInt(IniKey::N_THREAD, 5);
        ini->saveGen(tmp.filePath("blocker/ruvo.ini"));
        QVERIFY(ini->modified());
        const QString good = freshPath();
        // The failed attempt lost nothing: the value is still in the store and goes to a different
        // path without being set again.
        ini->saveGen(good);
        QVERIFY(!ini->modified());
        QVERIFY(TestSupport::readFile(good).contains("\nN_THREAD=5"));
    }

    // A save on a full disk leaves the ini file as it was, byte for byte, says why, and keeps
    // the store modified; once there is room, the next save writes it.
    void fullDiskKeepsTheFile_data()
    {
        // Two free pages are 8192 bytes, while the test makes sure that the ini file is larger
        // than 12288. The write therefore fails partway through in those rows, and not at the
        // first byte as with 0 pages.
        QTest::addColumn<int>("freePages");     // left free on the disk of the ini file
        QTest::addColumn<bool>("unsafeEntry");  // the file holds an entry the save drops
        QTest::addColumn<bool>("scratchThere"); // the temporary folder lies on the full disk too
        QTest::newRow("no page free") << 0 << false << false;
        QTest::newRow("room for part of the file") << 2 << false << false;
        QTest::newRow("an entry to drop, no page free") << 0 << true << false;
        QTest::newRow("an entry to drop, room for part of the file") << 2 << true << false;
        QTest::newRow("scratch copy on the full disk, room for part of it") << 4 << false << true;
    }
    void fullDiskKeepsTheFile()
    {
        QFETCH(int, freePages);
        QFETCH(bool, unsafeEntry);
        QFETCH(bool, scratchThere);
        // A folder of its own for each row, because every row mounts a new file system there. The
        // guard is a local object, so a check that fails and returns early still unmounts it.
        const QString dir = tmp.filePath(QString("disk%1").arg(++serial));
        TmpfsMount disk(dir, "1m");
        if (!disk.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        const QString path = dir + "/ruvo.ini";
        IniMng* ini = IniMng::instance();
        ini->setString(IniKey::FRM_DIRCATE_CTFILE, QString(3000, 'u')); // a file of a few pages
        // The first version has to be written while there is room; it is the content that the
        // failed save must leave untouched.
        QVERIFY(ini->saveGen(path));
        if (unsafeEntry) {
            QFile f(path);
            // Appended behind the store's back, so the entry is in the file but was never loaded.
            // It becomes part of before, and a failed save must not have dropped it either.
            QVERIFY(f.open(QIODevice::Append));
            QVERIFY(f.write("[Foreign]\nA=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n") > 0);
        }
        const QByteArray before = TestSupport::readFile(path);
        // Guards the premise of the test: if the settings ever became short enough to fit into the
        // freed pages, the save would succeed and the rows would prove nothing.
        QVERIFY(before.size() > 3 * 4096);
        QVERIFY(fillDisk(dir + "/filler", freePages));
        const QByteArray oldTmp = qgetenv("TMPDIR");
        if (scratchThere)
            qputenv("TMPDIR", QFile::encodeName(dir));
        // Discards notes from the preparation, so the search for "not written" below sees only
        // what the failing save reports.
        ini->takeLoadNotes();
        ini->setString(IniKey::FRM_DIRCATE_CTFILE, QString(3100, 'v'));
        // The result is kept instead of being checked on the spot, because a failed QVERIFY
        // returns at once and would leave TMPDIR pointing at the full disk for the tests that
        // follow.
        const bool saved = ini->saveGen(path);
        if (scratchThere)
            qputenv("TMPDIR", oldTmp);
        QVERIFY(!saved);
        QCOMPARE(TestSupport::readFile(path), before);
        QVERIFY(ini->modified());
        const QStringList notes = ini->takeLoadNotes();
        QVERIFY2(!notes.filter("not written").isEmpty(), qPrintable(notes.join('\n')));
        // nothing is left beside it, and a save after room was made writes the new value
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "ruvo.ini"}));
        // Removing the filler is the only change before the second attempt. The value was not set
        // again, so it can only come from a store that kept it and stayed modified.
        QVERIFY(QFile::remove(dir + "/filler"));
        QVERIFY(ini->saveGen(path));
        QVERIFY(!ini->modified());
        QVERIFY(TestSupport::readFile(path).contains(QByteArray(3100, 'v')));
    }

    void loadPathIsRememberedForTheSave()
    {
        const QString path = writeIni("[General]\nLANG=en\n");
        IniMng::instance()->load(path);
        QCOMPARE(IniMng::rememberedPath(), path);
        IniMng::instance()->setInt(IniKey::RECENT_FILE_MAX, 3);
        IniMng::instance()->save(QString());
        QVERIFY(TestSupport::readFile(path).contains("\nRECENT_FILE_MAX=3"));
        // a later load without a path reads the same file, whatever BIN_DIR says
        IniMng::release();
        // Points BIN_DIR at a folder with no ini file. Reading 3 afterwards shows both that the
        // remembered path wins over BIN_DIR and that it outlived the release.
        IniMng::instance()->setString(IniKey::BIN_DIR, tmp.filePath("elsewhere"));
        IniMng::instance()->load(QString());
        QCOMPARE(IniMng::getInt(IniKey::RECENT_FILE_MAX), 3);
    }

    // The file exists but has no section the program knows. LANG stays at its default "ja" and not
    // the "en" standing under [Other], and the flag is cleared although nothing was taken from the
    // file.
    void unrecognisedFileIsNotRead()
    {
        const QString path = writeIni("[Other]\nLANG=en\n");
        IniMng::instance()->setInt(IniKey::N_THREAD, 2);
        IniMng::instance()->load(path);
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("ja"));
        QVERIFY(!IniMng::instance()->modified());
    }

    void olderFormatValue_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("I") << QByteArray("N_THREAD\tI\t4") << IniKey::N_THREAD << QVariant(4);
        // (a count that is in range at 0: the thread count would be raised to 1 afterwards)
        QTest::newRow("I that is no number") << QByteArray("NE_MAX\tI\tfour") << IniKey::NE_MAX << QVariant(0);
        QTest::newRow("D") << QByteArray("VIEW_SIM_VAL_VALID\tD\t0.65") << IniKey::VIEW_SIM_VAL_VALID << QVariant(0.65);
        // Blanks around the value are trimmed, those inside are not: "  /my dust  box " becomes
        // "/my dust  box" with both inner blanks.
        QTest::newRow("S keeps inner blanks")
            << QByteArray("DUST_PATH\tS\t  /my dust  box ") << IniKey::DUST_PATH << QVariant(QString("/my dust  box"));
        // For a text, a missing value means an empty text, which replaces the default "d". For a
        // number a missing value makes the whole line void, as the NE_MAX row further down shows
        // with its default 10.
        QTest::newRow("S without value") << QByteArray("KB_DELETE\tS") << IniKey::KB_DELETE << QVariant(QString());
        QTest::newRow("B zero") << QByteArray("B_LIMIT_MEM\tB\t0") << IniKey::B_LIMIT_MEM << QVariant(false);
        QTest::newRow("B non-zero") << QByteArray("LOAD_SAFE\tB\t2") << IniKey::LOAD_SAFE << QVariant(true);
        QTest::newRow("SL") << QByteArray("RECENT_FILE_LIST\tSL\t/a.ruvo\t/b.ruvo") << IniKey::RECENT_FILE_LIST
                            << QVariant(QStringList{"/a.ruvo", "/b.ruvo"});
        // Two tabs in a row enclose an empty element, so "a", nothing, "b" gives three texts.
        // Joining neighbouring tabs would shift the later elements.
        QTest::newRow("SL keeps empty fields") << QByteArray("QUERY_PATH_LIST\tSL\ta\t\tb") << IniKey::QUERY_PATH_LIST
                                               << QVariant(QStringList{"a", "", "b"});
        QTest::newRow("C") << QByteArray("MAINWINDOW_STATE\tC\t#ff0000") << IniKey::MAINWINDOW_STATE
                           << QVariant(QString("#ff0000"));
        // One blank separates the fields, so a second one makes the type field empty and the line
        // is passed over. With single blanks, as in the row "blank separators", the same kind of
        // line is read.
        QTest::newRow("two blanks before the type: skipped")
            << QByteArray("N_CACHE_BLOCK  I 7") << IniKey::N_CACHE_BLOCK << QVariant(10);
        QTest::newRow("unknown type letter")
            << QByteArray("N_CACHE_BLOCK\tX\t7") << IniKey::N_CACHE_BLOCK << QVariant(10);
        QTest::newRow("missing value: skipped") << QByteArray("NE_MAX\tI") << IniKey::NE_MAX << QVariant(10);
        QTest::newRow("blank separators") << QByteArray("NE_MAX I 12") << IniKey::NE_MAX << QVariant(12);
        QTest::newRow("int list from texts") << QByteArray("GRP_SIM_TYPE_LIST\tSL\t3\t1\t3\t1\t3\t1")
                                             << IniKey::GRP_SIM_TYPE_LIST << QVariant(ints({3, 1, 3, 1, 3, 1}));
    }
    void olderFormatValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(IniKey, key);
        QFETCH(QVariant, expected);
        // The LANG line has to come first and use tabs, because it is what makes the file count as
        // the older format at all.
        IniMng::instance()->load(writeIni("LANG\tS\ten\n" + line + "\n"));
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QCOMPARE(current(key, expected), expected);
        QVERIFY(!IniMng::instance()->modified());
    }

    // The letter says how a line's text reads; the value then takes its setting's type, or the
    // setting keeps its value when it does not convert.
    void olderFormatTakesTheSettingsType_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("expected");
        // The default memory limit depends on the machine running the test, so the expected value
        // is worked out with the same call instead of being written as a number.
        const qint64 appMax = IniMng::memoryLimits(Platform::totalPhysicalMemory()).first;
        QTest::newRow("text for an int") << QByteArray("N_THREAD\tS\t3") << IniKey::N_THREAD << QVariant(3);
        QTest::newRow("int for a bool") << QByteArray("LOAD_SAFE\tI\t1") << IniKey::LOAD_SAFE << QVariant(true);
        QTest::newRow("text that is no number for an int64")
            << QByteArray("APP_MAX_SIZE\tS\tbig") << IniKey::APP_MAX_SIZE << QVariant(appMax);
        QTest::newRow("text for an int64")
            << QByteArray("APP_MAX_SIZE\tS\t123456789012") << IniKey::APP_MAX_SIZE << QVariant(Q_INT64_C(123456789012));
        // 99999999999 is a number but lies beyond 2147483647. It is treated as not converting, so
        // N_THREAD keeps 1; it is neither wrapped nor cut to the largest int.
        QTest::newRow("text past the int range")
            << QByteArray("N_THREAD\tS\t99999999999") << IniKey::N_THREAD << QVariant(1);
        // Colours are stored as text in the long form, each digit of the short form doubled:
        // "#123" becomes "#112233". A text that names no colour leaves the setting as it was.
        QTest::newRow("colour for a text")
            << QByteArray("LANG\tC\t#123") << IniKey::LANG << QVariant(QString("#112233"));
        QTest::newRow("colour for a number") << QByteArray("N_THREAD\tC\t#123") << IniKey::N_THREAD << QVariant(1);
        QTest::newRow("no colour") << QByteArray("KB_DELETE\tC\tnocolour") << IniKey::KB_DELETE
                                   << QVariant(QString("d"));
        QTest::newRow("int for a double")
            << QByteArray("VIEW_SIM_VAL_VALID\tI\t1") << IniKey::VIEW_SIM_VAL_VALID << QVariant(1.0);
        // A fraction is rounded and not cut off: 2.6 gives 3.
        QTest::newRow("double for an int")
            << QByteArray("NODE_LEVEL_DEF\tD\t2.6") << IniKey::NODE_LEVEL_DEF << QVariant(3);
        QTest::newRow("text for a text list") << QByteArray("RECENT_FILE_LIST\tS\t/a b.ruvo")
                                              << IniKey::RECENT_FILE_LIST << QVariant(QStringList{"/a b.ruvo"});
        QTest::newRow("texts for a number")
            << QByteArray("N_CACHE_BLOCK\tSL\t4\t5") << IniKey::N_CACHE_BLOCK << QVariant(10);
        QTest::newRow("colours for a text list")
            << QByteArray("QUERY_PATH_LIST\tCL\tred\t#00f") << IniKey::QUERY_PATH_LIST
            << QVariant(QStringList{"#ff0000", "#0000ff"});
        // "x" drops out and leaves {3, 1}; four times the default 2 then brings the list to the
        // six entries of the mode list.
        QTest::newRow("texts for an int list") << QByteArray("GRP_SIM_TYPE_LIST\tSL\t3\tx\t1")
                                               << IniKey::GRP_SIM_TYPE_LIST << QVariant(QVariantList{3, 1, 2, 2, 2, 2});
    }
    void olderFormatTakesTheSettingsType()
    {
        QFETCH(QByteArray, line);
        QFETCH(IniKey, key);
        QFETCH(QVariant, expected);
        IniMng::instance()->load(writeIni("LANG\tS\tja\n" + line + "\n"));
        const QVariant stored = IniMng::instance()->value(key);
        // The type is compared on its own first, since comparing two variants may convert between
        // number types and let an int pass for a double.
        QCOMPARE(stored.userType(), expected.userType());
        QCOMPARE(stored, expected);
        QVERIFY(!IniMng::instance()->modified());
    }

    // The older format is read, never written: the next save turns the same file into the
    // current format, and what the older file said is still there afterwards.
    void olderFileIsRewrittenInTheCurrentFormat()
    {
        const QString path = writeIni("LANG\tS\ten\nN_THREAD\tI\t3\nLOAD_SAFE\tI\t1\n"
                                      "DUST_PATH\tS\t/my dust\nRECENT_FILE_LIST\tSL\t/a.ruvo\t/b.ruvo\n");
        IniMng::instance()->load(path);
        // A load leaves the store unmodified, so without this change the save would write nothing
        // and the file would stay in the older format.
        IniMng::instance()->setInt(IniKey::NE_MAX, 7);
        IniMng::instance()->save(QString());
        const QByteArray text = TestSupport::readFile(path);
        QVERIFY(text.startsWith("[General]\n"));
        // Tabs separate the fields of the older format, so a single one left over would point to a
        // line carried across unconverted.
        QVERIFY(!text.contains('\t'));

        IniMng::release();
        IniMng::instance()->load(path);
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), 3);
        // The older file gave this setting as an int with the letter I. Compared as a variant, it
        // must come back as a bool.
        QCOMPARE(IniMng::instance()->value(IniKey::LOAD_SAFE), QVariant(true));
        QCOMPARE(IniMng::getString(IniKey::DUST_PATH), QString("/my dust"));
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), (QStringList{"/a.ruvo", "/b.ruvo"}));
        QCOMPARE(IniMng::getInt(IniKey::NE_MAX), 7);
    }

    void validation_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("expected");
        // the default mode list has six entries and one separator
        QTest::newRow("mode index past the entries") << QByteArray("I_MODE=9") << IniKey::I_MODE << QVariant(0);
        QTest::newRow("mode index of the last entry") << QByteArray("I_MODE=5") << IniKey::I_MODE << QVariant(5);
        QTest::newRow("mode index one past") << QByteArray("I_MODE=6") << IniKey::I_MODE << QVariant(0);
        // With FRM_RE_DIRE on, one more mode follows the six entries, so index 6 becomes valid.
        // The row before it has the same index without the switch and falls back to 0.
        QTest::newRow("mode index one past with the categoriser")
            << QByteArray("I_MODE=6\nFRM_RE_DIRE=true") << IniKey::I_MODE << QVariant(6);
        QTest::newRow("negative mode index") << QByteArray("I_MODE=-1") << IniKey::I_MODE << QVariant(0);
        // "--" does not count: the list has two entries, so the valid indexes are 0 and 1, and 2
        // falls back to 0. Counting the separator would wrongly let it through.
        QTest::newRow("mode index against a loaded list")
            << QByteArray("FRM_MODE_LIST=BIN_FILE, --, BIN_GROUP\nI_MODE=2") << IniKey::I_MODE << QVariant(0);
        QTest::newRow("node level 255") << QByteArray("NODE_LEVEL_DEF=255") << IniKey::NODE_LEVEL_DEF << QVariant(255);
        // 255 is the highest level accepted. One more falls to 0 and is not held at 255, unlike
        // the counts in countsAreClamped, which go to the nearest limit.
        QTest::newRow("node level 256 would wrap")
            << QByteArray("NODE_LEVEL_DEF=256") << IniKey::NODE_LEVEL_DEF << QVariant(0);
        QTest::newRow("node level -1") << QByteArray("NODE_LEVEL_DEF=-1") << IniKey::NODE_LEVEL_DEF << QVariant(0);
        QTest::newRow("edge level 257") << QByteArray("EDGE_LEVEL_DEF=257") << IniKey::EDGE_LEVEL_DEF << QVariant(0);
        QTest::newRow("edge level 0") << QByteArray("EDGE_LEVEL_DEF=0") << IniKey::EDGE_LEVEL_DEF << QVariant(0);
        // The filler comes from the matching _DEF setting in the same file, 0.6 here, and not from
        // the built-in default of 0.8. The two values from the file stay in front.
        QTest::newRow("short list filled with its default")
            << QByteArray("VIEW_SIM_VAL_LIMIT_LOW_LIST=0.1, 0.2\nVIEW_SIM_VAL_LIMIT_LOW_DEF=0.6")
            << IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST << QVariant(doubles({0.1, 0.2, 0.6, 0.6, 0.6, 0.6}));
        QTest::newRow("default seven cut to six") << QByteArray("LANG=ja") << IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST
                                                  << QVariant(doubles({0.7, 0.7, 0.7, 0.7, 0.7, 0.7}));
        QTest::newRow("long group list cut") << QByteArray("GRP_SIM_TYPE_LIST=1, 2, 3, 1, 2, 3, 1, 2")
                                             << IniKey::GRP_SIM_TYPE_LIST << QVariant(ints({1, 2, 3, 1, 2, 3}));
        QTest::newRow("valid list filled") << QByteArray("VIEW_SIM_VAL_VALID_LIST=0.5, 0.5\nFRM_MODE_LIST=A, B, C")
                                           << IniKey::VIEW_SIM_VAL_VALID_LIST << QVariant(doubles({0.5, 0.5, 0.8}));
        QTest::newRow("high list cut to a loaded list")
            << QByteArray("FRM_MODE_LIST=A, --, B") << IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST
            << QVariant(doubles({1.0, 1.0}));
        // An empty list means that the feature is not used and is left alone, while a list with
        // one element, as in the next row, is filled up to the number of modes.
        QTest::newRow("empty suffix list stays empty") << QByteArray("USER_MODE_SUFFIX_LIST=@Invalid()")
                                                       << IniKey::USER_MODE_SUFFIX_LIST << QVariant(QStringList());
        QTest::newRow("one suffix filled with .x.ruvo")
            << QByteArray("USER_MODE_SUFFIX_LIST=.a.ruvo") << IniKey::USER_MODE_SUFFIX_LIST
            << QVariant(QStringList{".a.ruvo", ".x.ruvo", ".x.ruvo", ".x.ruvo", ".x.ruvo", ".x.ruvo"});
        QTest::newRow("one name filled with empty texts")
            << QByteArray("USER_MODE_NAME_LIST=mine") << IniKey::USER_MODE_NAME_LIST
            << QVariant(QStringList{"mine", "", "", "", "", ""});
        QTest::newRow("long explanations cut") << QByteArray("FRM_MODE_LIST=A, B\nUSER_MODE_EXPLAIN_LIST=a, b, c")
                                               << IniKey::USER_MODE_EXPLAIN_LIST << QVariant(QStringList{"a", "b"});
        QTest::newRow("edge filter 8") << QByteArray("VIEW_EDGE_FILTER_LEVEL_ENUM=8")
                                       << IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM << QVariant(1);
        QTest::newRow("edge filter 7") << QByteArray("VIEW_EDGE_FILTER_LEVEL_ENUM=7")
                                       << IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM << QVariant(7);
        QTest::newRow("node filter -1") << QByteArray("VIEW_NODE_FILTER_LEVEL_ENUM=-1")
                                        << IniKey::VIEW_NODE_FILTER_LEVEL_ENUM << QVariant(1);
        QTest::newRow("node comparison 6") << QByteArray("VIEW_NODE_COMP=6") << IniKey::VIEW_NODE_COMP << QVariant(1);
        QTest::newRow("node comparison 5") << QByteArray("VIEW_NODE_COMP=5") << IniKey::VIEW_NODE_COMP << QVariant(5);
        QTest::newRow("node name 4") << QByteArray("VIEW_NODE_NAME=4") << IniKey::VIEW_NODE_NAME << QVariant(0);
        QTest::newRow("node name 3") << QByteArray("VIEW_NODE_NAME=3") << IniKey::VIEW_NODE_NAME << QVariant(3);
        QTest::newRow("image view 4") << QByteArray("IMG_VIEW_MODE_ENUM=4") << IniKey::IMG_VIEW_MODE_ENUM
                                      << QVariant(1);
        QTest::newRow("image view 0") << QByteArray("IMG_VIEW_MODE_ENUM=0") << IniKey::IMG_VIEW_MODE_ENUM
                                      << QVariant(1);
        QTest::newRow("image view -2") << QByteArray("IMG_VIEW_MODE_ENUM=-2") << IniKey::IMG_VIEW_MODE_ENUM
                                       << QVariant(1);
        QTest::newRow("image view 3") << QByteArray("IMG_VIEW_MODE_ENUM=3") << IniKey::IMG_VIEW_MODE_ENUM
                                      << QVariant(3);
        // limits that would empty every feature, cut every search or stop every search
        QTest::newRow("keypoint count 0") << QByteArray("IMGF_N_LIMIT=0") << IniKey::IMGF_N_LIMIT << QVariant(40);
        QTest::newRow("keypoint count -3") << QByteArray("IMGF_N_LIMIT=-3") << IniKey::IMGF_N_LIMIT << QVariant(40);
        QTest::newRow("keypoint count 1") << QByteArray("IMGF_N_LIMIT=1") << IniKey::IMGF_N_LIMIT << QVariant(1);
        QTest::newRow("area rate 0") << QByteArray("IMGF_SIZE_LIMIT_RATE=0") << IniKey::IMGF_SIZE_LIMIT_RATE
                                     << QVariant(0.9);
        QTest::newRow("area rate -0.5") << QByteArray("IMGF_SIZE_LIMIT_RATE=-0.5") << IniKey::IMGF_SIZE_LIMIT_RATE
                                        << QVariant(0.9);
        // A value that is not a number compares false with everything, so a simple "less than or
        // equal to zero" test would let it pass; it needs a check of its own. Infinity is refused
        // in the next row, while 1.5 is accepted.
        QTest::newRow("area rate nan") << QByteArray("IMGF_SIZE_LIMIT_RATE=nan") << IniKey::IMGF_SIZE_LIMIT_RATE
                                       << QVariant(0.9);
        QTest::newRow("area rate inf") << QByteArray("IMGF_SIZE_LIMIT_RATE=inf") << IniKey::IMGF_SIZE_LIMIT_RATE
                                       << QVariant(0.9);
        QTest::newRow("area rate 1.5") << QByteArray("IMGF_SIZE_LIMIT_RATE=1.5") << IniKey::IMGF_SIZE_LIMIT_RATE
                                       << QVariant(1.5);
        QTest::newRow("neighbours -1") << QByteArray("NE_MAX=-1") << IniKey::NE_MAX << QVariant(10);
        QTest::newRow("neighbours 0") << QByteArray("NE_MAX=0") << IniKey::NE_MAX << QVariant(0);
        const qint64 appMax = IniMng::memoryLimits(Platform::totalPhysicalMemory()).first;
        // 0 and negative limits fall back to the machine's own default, yet 1 is accepted: the
        // rule is that a limit must be positive, not that it must be sensible.
        QTest::newRow("memory limit 0") << QByteArray("APP_MAX_SIZE=0") << IniKey::APP_MAX_SIZE << QVariant(appMax);
        QTest::newRow("memory limit -5") << QByteArray("APP_MAX_SIZE=-5") << IniKey::APP_MAX_SIZE << QVariant(appMax);
        QTest::newRow("memory limit 1") << QByteArray("APP_MAX_SIZE=1") << IniKey::APP_MAX_SIZE
                                        << QVariant(Q_INT64_C(1));
        QTest::newRow("similarity limit nan")
            << QByteArray("VIEW_SIM_VAL_LIMIT_LOW=nan") << IniKey::VIEW_SIM_VAL_LIMIT_LOW << QVariant(0.8);
        QTest::newRow("similarity limit inf")
            << QByteArray("VIEW_SIM_VAL_VALID=inf") << IniKey::VIEW_SIM_VAL_VALID << QVariant(0.8);
        QTest::newRow("similarity default -inf")
            << QByteArray("VIEW_SIM_VAL_LIMIT_EDGE_DEF=-inf") << IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF << QVariant(0.7);
        // Bad elements are replaced where they stand, so the others keep their place: nan and inf
        // become 0.95 from the _DEF setting, and 0.9 stays second.
        QTest::newRow("list elements that are no number take the list's default")
            << QByteArray("VIEW_SIM_VAL_LIMIT_HIGH_LIST=nan, 0.9, inf, 1, 1, 1\nVIEW_SIM_VAL_LIMIT_HIGH_DEF=0.95")
            << IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST << QVariant(doubles({0.95, 0.9, 0.95, 1, 1, 1}));
        // Shows the order of the corrections: the _DEF value is repaired to 0.8 first and the list
        // is filled from it afterwards. The other way round, nan would be copied into five
        // elements.
        QTest::newRow("a list default that is no number fills with its own default")
            << QByteArray("VIEW_SIM_VAL_LIMIT_LOW_DEF=nan\nVIEW_SIM_VAL_LIMIT_LOW_LIST=0.5")
            << IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST << QVariant(doubles({0.5, 0.8, 0.8, 0.8, 0.8, 0.8}));
    }
    void validation()
    {
        QFETCH(QByteArray, lines);
        QFETCH(IniKey, key);
        QFETCH(QVariant, expected);
        IniMng::instance()->load(writeIni("[General]\n" + lines + "\n"));
        QCOMPARE(current(key, expected), expected);
        QVERIFY(!IniMng::instance()->modified());
    }

    // A count, size or limit from the file is brought into the range the program serves, with
    // one note naming the key, the value read and the value used; a value already in range
    // and a text that is no number (the setting keeps its value) add no such note.
    void countsAreClamped_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        struct Expect
        {
            const char* key;
            // Expected results in the order of the four texts tried. Where the result for -1 is
            // -1, the range of that key includes it; where it is 0, 1 or 8, that is the lower
            // limit. NE_MAX is the exception: -1 gives its default 10.
            int zero, minusOne, huge, noNumber;
        };
        // what 0, -1, 2^31-1 and "x" become
        const Expect expects[] = {
            {"RECENT_FILE_MAX", 0, 0, 100, 8},
            {"THREAD_BUFSIZE_TARGET", 1, 1, 1000000, 10},
            {"THREAD_BUFSIZE_NODE", 1, 1, 1000000, 10000},
            {"THREAD_BUFSIZE_EDGE", 1, 1, 1000000, 1000},
            {"THREAD_BUFSIZE_RENODE", 1, 1, 1000000, 1000},
            {"THREAD_BUFSIZE_REEDGE", 1, 1, 1000000, 1000},
            {"THREAD_BUFSIZE_DATATR", 1, 1, 1000000, 100},
            {"N_THREAD", 1, 1, 64, 1},
            {"CMD_STACK_SIZE", 1, 1, 10000, 10},
            {"N_CACHE_BLOCK", 1, 1, 1000000, 10},
            {"NE_MAX", 0, 10, 1000000, 10},
            {"KDTREE_NLEAF", 0, 0, 100000, 0},
            {"KDTREE_NLOOP_SEARCH", 1, 1, 1000, 10},
            {"VIEW_LIMIT_EDGE", 0, -1, 2147483647, 1000},
            {"VIEW_LIMIT_EDGE1", 0, -1, 2147483647, 150},
            {"VIEW_LIMIT_EDGE2", 0, -1, 2147483647, 500},
            {"VIEW_LIMIT_EDGE3", 0, -1, 2147483647, 1000},
            {"VIEW_LIMIT_EDGE4", 0, -1, 2147483647, -1},
            {"VIEW_LIMIT_EDGE5", 0, -1, 2147483647, -1},
            {"VIEW_THUMBNAIL_SIZE_W", 8, 8, 1024, 32},
            {"VIEW_THUMBNAIL_SIZE_H", 8, 8, 1024, 32},
            {"VIEW_THUMBNAIL_SIZE1", 8, 8, 1024, 32},
            {"VIEW_THUMBNAIL_SIZE2", 8, 8, 1024, 64},
            {"VIEW_THUMBNAIL_SIZE3", 8, 8, 1024, 128},
            {"OPT_FONT_POINTSIZE", 0, -1, 200, kKeeps},
            {"OPT_DEF_FONT_POINTSIZE", 0, -1, 200, kKeeps},
            {"OPT_FONT_WEIGHT", 0, 0, 99, kKeeps},
            {"OPT_DEF_FONT_WEIGHT", 0, 0, 99, kKeeps},
            {"DLG_IL_MOUSE_WHEEL_SENSITIVE", 0, 0, 1000, 5},
            {"MAINWINDOW_X", 0, -1, 32767, -1},
            {"MAINWINDOW_Y", 0, -1, 32767, -1},
            {"MAINWINDOW_WIDTH", 0, -1, 32767, 500},
            {"MAINWINDOW_HEIGHT", 0, -1, 32767, 200},
            {"DLG_FILE_VIEW_X", 0, -1, 32767, -1},
            {"DLG_FILE_VIEW_Y", 0, -1, 32767, -1},
            {"DLG_FILE_VIEW_WIDTH", 0, -1, 32767, -1},
            {"DLG_FILE_VIEW_HEIGHT", 0, -1, 32767, -1},
            {"DLG_IMAGE_VIEWER_X", 0, -1, 32767, -1},
            {"DLG_IMAGE_VIEWER_Y", 0, -1, 32767, -1},
            {"DLG_IMAGE_VIEWER_WIDTH", 0, -1, 32767, -1},
            {"DLG_IMAGE_VIEWER_HEIGHT", 0, -1, 32767, -1},
            {"DLG_DIR_EDIT_X", 0, -1, 32767, -1},
            {"DLG_DIR_EDIT_Y", 0, -1, 32767, -1},
            {"DLG_DIR_EDIT_W", 0, -1, 32767, -1},
            {"DLG_DIR_EDIT_H", 0, -1, 32767, -1},
            {"DLG_QUERY_X", 0, -1, 32767, -1},
            {"DLG_QUERY_Y", 0, -1, 32767, -1},
            {"DLG_QUERY_W", 0, -1, 32767, -1},
            {"DLG_QUERY_H", 0, -1, 32767, -1},
            {"DLG_IMAGE_LIST_X", 0, -1, 32767, -1},
            {"DLG_IMAGE_LIST_Y", 0, -1, 32767, -1},
            {"DLG_IMAGE_LIST_W", 0, -1, 32767, -1},
            {"DLG_IMAGE_LIST_H", 0, -1, 32767, -1},
            {"DLG_IL_SPLIT_SIZE0", 0, 0, 32767, 50},
            {"DLG_IL_SPLIT_SIZE1", 0, 0, 32767, 100},
        };
        // Unfolds each table line into four rows named after key and text, such as "N_THREAD -1",
        // so a failure points straight at the value that was tried.
        for (const Expect& e : expects) {
            QTest::addRow("%s 0", e.key) << QByteArray(e.key) << QByteArray("0") << e.zero;
            QTest::addRow("%s -1", e.key) << QByteArray(e.key) << QByteArray("-1") << e.minusOne;
            QTest::addRow("%s 2^31-1", e.key) << QByteArray(e.key) << QByteArray("2147483647") << e.huge;
            QTest::addRow("%s no number", e.key) << QByteArray(e.key) << QByteArray("x") << e.noNumber;
        }
        // Window positions may be negative, so their lower limit shows only with a value far below
        // it. The next row is the upper limit itself, which has to pass without a note.
        QTest::newRow("far below") << QByteArray("MAINWINDOW_Y") << QByteArray("-2147483648") << -32767;
        QTest::newRow("in range") << QByteArray("RECENT_FILE_MAX") << QByteArray("100") << 100;
    }
    void countsAreClamped()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        // Serves as "not found" while the key is looked up by name. A misspelt name in the table
        // then fails the check below instead of testing some other setting.
        IniKey id = IniKey::_INI;
        for (int i = kIniKeyFirst; i <= kIniKeyLast; ++i)
            if (IniMng::keyName(i) == QLatin1String(key))
                id = IniKey(i);
        QVERIFY(id != IniKey::_INI);
        IniMng* ini = IniMng::instance();
        // The machine's default has to be read before the load, while the store is still fresh;
        // read afterwards, it would be compared with itself.
        if (expected == kKeeps)
            expected = IniMng::getInt(id);
        ini->takeLoadNotes();
        ini->load(writeIni("[General]\n" + key + "=" + text + "\n"));
        QCOMPARE(IniMng::getInt(id), expected);
        QStringList clampNotes;
        for (const QString& n : ini->takeLoadNotes())
            if (n.contains("out of range"))
                clampNotes << n;
        // A note is due when the text was a number and the result differs from it.
        // RECENT_FILE_MAX=0 stays 0 and needs none; RECENT_FILE_MAX=-1 becomes 0 and needs exactly
        // one, ending in ", 0 used". For "x" the load has a different note, which the filter above
        // leaves out.
        if (text != "x" && QByteArray::number(expected) != text) {
            QCOMPARE(clampNotes.size(), 1);
            const QString& note = clampNotes.first();
            QVERIFY2(note.startsWith("Ini " + key + "=" + text + " out of range"), qPrintable(note));
            QVERIFY2(note.endsWith(QStringLiteral(", %1 used").arg(expected)), qPrintable(note));
        } else {
            QCOMPARE(clampNotes, QStringList());
        }
    }

    void migrationStages_data()
    {
        // Versions below 4 get the new layout, including 0 and negative ones. Version 4 is merely
        // raised to 5, and a version later than 5 is left as it is, so a newer file is not marked
        // as older.
        QTest::addColumn<int>("iniVer");
        QTest::addColumn<bool>("stageB");
        QTest::addColumn<int>("iniVerAfter");
        QTest::newRow("0") << 0 << true << 5;
        QTest::newRow("negative") << -2 << true << 5;
        QTest::newRow("1") << 1 << true << 5;
        QTest::newRow("2") << 2 << true << 5;
        QTest::newRow("3") << 3 << true << 5;
        QTest::newRow("4") << 4 << false << 5;
        QTest::newRow("5") << 5 << false << 5;
        QTest::newRow("later") << 7 << false << 7;
    }
    void migrationStages()
    {
        QFETCH(int, iniVer);
        QFETCH(bool, stageB);
        QFETCH(int, iniVerAfter);
        // two entries of an early layout; stage A (for 1) adds the two group entries and an
        // element for each to three of the per-mode lists, stage B replaces the whole layout
        // with ten entries, and the per-mode lists follow the layout at once, filled up with
        // their defaults (the same values that stage A appends)
        const QByteArray text = "[General]\nINI_VER=" + QByteArray::number(iniVer) +
                                "\nFRM_MODE_LIST=BIN_FILE, OPENCV_FILE.2\nI_MODE=1\n"
                                "GRP_SIM_TYPE_LIST=1, 1\nVIEW_SIM_VAL_LIMIT_HIGH_LIST=0.9, 0.9\n";
        IniMng::instance()->load(writeIni(text));
        // The number of modes after the load: ten in the new layout, or the two that the file
        // itself lists.
        const int n = stageB ? 10 : 2;
        QList<int> grp{1, 1};
        QList<double> high{0.9, 0.9};
        // The file's two values stay in front and defaults follow, eight of them when the layout
        // was replaced. With n at 2 the loop does not run, and the lists are expected exactly as
        // written in the file.
        while (grp.size() < n) {
            grp << 2;
            high << 1.0;
        }
        QCOMPARE(IniMng::getInt(IniKey::INI_VER), iniVerAfter);
        QCOMPARE(IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST), grp);
        // The file has no such list, so with n at 10 or 2 the whole list consists of its default.
        // It must follow the mode count all the same.
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_VALID_LIST), QVector<double>(n, 0.8).toList());
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST), QVector<double>(n, 0.7).toList());
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST).size(), n);
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST), high);
        QCOMPARE(IniMng::getStringList(IniKey::FRM_MODE_LIST),
                 stageB ? kStageBModes : (QStringList{"BIN_FILE", "OPENCV_FILE.2"}));
        // Index 1 would be valid in the new layout too, but it would mean a different mode there,
        // so replacing the layout sets it back to 0.
        QCOMPARE(IniMng::getInt(IniKey::I_MODE), stageB ? 0 : 1);
        // Migration alone does not count as a change by the user, so closing the program after a
        // mere load does not rewrite the file.
        QVERIFY(!IniMng::instance()->modified());
    }

    void stageAKeepsPresentGroupEntries()
    {
        // Three entries and three values, with the group modes already present after the
        // separator, so this list starts out with one value per mode.
        IniMng::instance()->load(writeIni("[General]\nINI_VER=1\n"
                                          "FRM_MODE_LIST=BIN_FILE, --, BIN_GROUP, OPENCV_GROUP.10\n"
                                          "GRP_SIM_TYPE_LIST=1, 3, 1\n"));
        // the file's three values stay in front; the list then follows stage B's ten entries
        QCOMPARE(IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST), (QList<int>{1, 3, 1, 2, 2, 2, 2, 2, 2, 2}));
        // The file's own OPENCV_GROUP.10 is gone: the later stage replaces the layout and does not
        // merge it with the present one.
        QCOMPARE(IniMng::getStringList(IniKey::FRM_MODE_LIST), kStageBModes);
    }

    void stageBReplacesTheSlots()
    {
        // Each line sets a slot to something the new layout does not have there, so a slot that
        // the migration forgot would show its old value in the checks below.
        IniMng::instance()->load(writeIni("[General]\nINI_VER=3\n"
                                          "USER_MODE_NAME_LIST=a, b\nUSER_MODE_SUFFIX_LIST=.a, .b\n"
                                          "ACT_MODE_OPENCV2_DETECTOR=7\nACT_MODE_OPENCV2_ETC=x, y, z\n"
                                          "ACT_MODE_OPENCV20_DETECTOR=3\nACT_MODE_OPENCV20_ETC=p, q, r\n"
                                          "USER2_DETECTOR=ORB, 1\nUSER1_FS=1, 2\nUSER0_FS=9\nUSER20_DETECTOR=FAST\n"));
        QCOMPARE(IniMng::getStringList(IniKey::USER_MODE_NAME_LIST), QStringList());
        QCOMPARE(IniMng::getStringList(IniKey::USER_MODE_SUFFIX_LIST), QStringList());
        // Slots that the new layout uses are overwritten, so the file's 7 becomes 2 here and the
        // three texts of this slot are replaced along with it.
        QCOMPARE(IniMng::getInt(IniKey::ACT_MODE_OPENCV2_DETECTOR), 2);
        QCOMPARE(IniMng::getStringList(IniKey::ACT_MODE_OPENCV2_ETC),
                 (QStringList{QStringLiteral("ファイル - FAST"), QStringLiteral("(モード説明)"), ".fst_f.ruvo"}));
        QCOMPARE(IniMng::getStringList(IniKey::ACT_MODE_OPENCV15_ETC),
                 (QStringList{QStringLiteral("フォルダZIP - BRISK"), QStringLiteral("(モード説明)"), ".bri_g.ruvo"}));
        QCOMPARE(IniMng::getInt(IniKey::ACT_MODE_OPENCV16_DETECTOR), -1);
        QCOMPARE(IniMng::getStringList(IniKey::ACT_MODE_OPENCV16_ETC), QStringList());
        // Slots that the new layout does not use are cleared even when the file had filled them: 3
        // becomes -1, and the texts p, q and r become an empty list.
        QCOMPARE(IniMng::getInt(IniKey::ACT_MODE_OPENCV20_DETECTOR), -1);
        QCOMPARE(IniMng::getStringList(IniKey::ACT_MODE_OPENCV20_ETC), QStringList());
        QCOMPARE(IniMng::getStringList(IniKey::USER2_DETECTOR), (QStringList{"FAST", "1", "true"}));
        QCOMPARE(IniMng::getStringList(IniKey::USER6_DETECTOR),
                 (QStringList{"MSER", "5", "60", "14400", ".25", ".2", "200", "1.01", ".003", "5"}));
        QCOMPARE(IniMng::getStringList(IniKey::USER7_DETECTOR),
                 (QStringList{"ORB", "500", "1.2", "8", "31", "0", "2", "0", "31"}));
        QCOMPARE(IniMng::getStringList(IniKey::USER8_DETECTOR), (QStringList{"BRISK", "30", "3", "1.0"}));
        QCOMPARE(IniMng::getStringList(IniKey::USER9_DETECTOR), QStringList());
        QCOMPARE(IniMng::getStringList(IniKey::USER20_DETECTOR), QStringList());
        QCOMPARE(IniMng::getStringList(IniKey::USER0_FS),
                 (QStringList{"256", "256", "10", "10", "8", "40", "0.90", "0"}));
        // Cleared although the file gave it two values, while USER0_FS just above is filled with a
        // full set of eight in place of its single 9.
        QCOMPARE(IniMng::getStringList(IniKey::USER1_FS), QStringList());
        // the per-mode lists follow the new layout's ten entries at once
        QCOMPARE(IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST).size(), 10);
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST).size(), 10);
    }

    void nextLoadFitsListsToMigratedLayout()
    {
        const QString path = writeIni("[General]\nINI_VER=2\n");
        IniMng::instance()->load(path);
        // The migrated layout has to reach the disk, and migration leaves the flag clear, so some
        // setting must be changed before the save writes anything.
        IniMng::instance()->setInt(IniKey::N_THREAD, 2);
        IniMng::instance()->save(path);
        IniMng::release();
        IniMng::instance()->load(path);
        // This second load reads a file that already has the new version. The layout must come
        // back unchanged and the lists at ten entries, with no second migration.
        QCOMPARE(IniMng::getStringList(IniKey::FRM_MODE_LIST), kStageBModes);
        QCOMPARE(IniMng::getIntList(IniKey::GRP_SIM_TYPE_LIST).size(), 10);
        QCOMPARE(IniMng::getDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST).size(), 10);
    }

    // "-ini" naming a fifo or a device: the load returns at once and reads nothing, the save
    // is refused and leaves the node as it was; the notes say why.
    void iniThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("device") << "device";
    }
    void iniThatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        const QString path = freshPath();
        const QByteArray native = QFile::encodeName(path);
        if (kind == "device") {
            // a private node with the numbers of the null device, never the system's own
            if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else {
            QVERIFY(TestSupport::makeFifo(path));
        }
        struct stat before;
        // Records the node's identity beforehand, to be compared after the refused save.
        QCOMPARE(::stat(native.constData(), &before), 0);
        IniMng* ini = IniMng::instance();
        ini->takeLoadNotes();
        ini->setString(IniKey::LANG, "en");
        // Opening a fifo for reading normally waits until someone opens it for writing, so a load
        // that simply opened the path would hang the whole run. The time limit turns that into a
        // failed check.
        QVERIFY(TestSupport::returnsWithin(5000, [&] { ini->load(path); }, {path}));
        // "en" was set in memory and not read from anywhere: refusing the file leaves the present
        // values alone instead of going back to the default "ja".
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("en"));
        QStringList notes = ini->takeLoadNotes();
        QVERIFY2(!notes.filter("not read: not a regular file").isEmpty(), qPrintable(notes.join('\n')));

        ini->setInt(IniKey::N_THREAD, 3);
        // Starts out as true so that the check below passes only when save() really returned
        // false.
        bool saved = true;
        QVERIFY(TestSupport::returnsWithin(5000, [&] { saved = ini->save(path); }, {path}));
        QVERIFY(!saved);
        QVERIFY(ini->modified());
        notes = ini->takeLoadNotes();
        QVERIFY2(!notes.filter("not written").filter("not a regular file").isEmpty(), qPrintable(notes.join('\n')));
        struct stat after;
        // lstat looks at the name itself, so a link put in its place would be noticed. An
        // unchanged inode number shows that the node was not replaced by a new file, and the
        // device numbers that it is still the same device.
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
    }

    // The scratch file of an ini save that was killed before its rename goes at the next save.
    void saveRemovesLeftoverOfAKilledSave()
    {
        // A folder of its own, so that its complete listing can be compared at the end without
        // files from other tests in it.
        QTemporaryDir d;
        const QString path = d.filePath("r.ini");
        QVERIFY(TestSupport::writeFile(path, "[General]\nLANG=en\n"));
        // Stands for what a killed save leaves behind: a hidden name built from the ini's own,
        // holding a text cut off in the middle of a line. Its content must not find its way into
        // the saved file.
        QVERIFY(TestSupport::writeFile(d.filePath(".r.ini.k1LLed00.part"), "[General]\nLA"));
        IniMng* ini = IniMng::instance();
        ini->load(path);
        ini->setInt(IniKey::N_THREAD, 3);
        QVERIFY(ini->save(path));
        QVERIFY(TestSupport::readFile(path).contains("N_THREAD=3"));
        // The leftover's name begins with a dot, so the listing has to include hidden entries;
        // without that flag the check would pass with the file still there.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"r.ini"});
    }

    // An ini named through a link: the file it names gets the settings, the link stays a link.
    void saveThroughLinkKeepsTheLink()
    {
        QTemporaryDir d;
        const QString real = d.filePath("conf/real.ini");
        QVERIFY(TestSupport::writeFile(real, "[General]\nLANG=en\n"));
        const QString link = d.filePath("r.ini");
        // The target is relative and is resolved from the link's own folder, not from the current
        // one, so a save that follows the link has to take this into account.
        QCOMPARE(::symlink("conf/real.ini", QFile::encodeName(link).constData()), 0);
        IniMng* ini = IniMng::instance();
        ini->load(link);
        ini->setInt(IniKey::N_THREAD, 5);
        QVERIFY(ini->save(link));
        // Saving by renaming a scratch file onto the link's path would replace the link with a
        // regular file, and conf/real.ini would keep its old settings. Both are checked here.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), real);
        QVERIFY(TestSupport::readFile(real).contains("N_THREAD=5"));
        // The folder of the real file must hold nothing else afterwards, so no scratch file was
        // left next to it either.
        QCOMPARE(
            QDir(d.filePath("conf")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"real.ini"});
    }
};

// Runs the tests without a graphical application object, so no display is needed; the QImage in
// the variant rows works without one. The moc output is included below because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "TestIniFile.moc"
