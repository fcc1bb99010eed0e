/*
 * Tests the process-wide settings store behind IniMng: key numbering and names, defaults, type
 * conversion on reading, the modified flag, and the dust and cache paths worked out from settings.
 * Table-driven tests pair a _data slot, which fills rows, with a slot of the same name that
 * fetches them. The store is a singleton that is dropped before each row, so a row starts from
 * defaults and sets what it needs itself. The static getters and instance() reach the same store,
 * so values written through one are read back through the other. Path tests work on real folders
 * below one temporary directory.
 */
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"

#include "support/TestSupport.h"

#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// Lets IniKey travel in a QVariant, which the IniKey columns of the data tables and QFETCH rely
// on. The macro has to stand outside the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(IniKey)

namespace {

// Stores v through the setter of v's own type.
void setAny(IniKey key, const QVariant& v)
{
    IniMng* ini = IniMng::instance();
    // The type held in the variant picks the setter, not the declared type of the key. That is how
    // a test can put text under a numeric key, for example the string "12" where an int is read
    // later.
    switch (v.userType()) {
    case QMetaType::Bool:
        ini->setBool(key, v.toBool());
        break;
    case QMetaType::Int:
        ini->setInt(key, v.toInt());
        break;
    case QMetaType::LongLong:
        ini->setInt64(key, v.toLongLong());
        break;
    case QMetaType::Double:
        ini->setDouble(key, v.toDouble());
        break;
    case QMetaType::QString:
        ini->setString(key, v.toString());
        break;
    case QMetaType::QStringList:
        ini->setStringList(key, v.toStringList());
        break;
    // The ids of these list types come from qMetaTypeId rather than from enum constants, so they
    // are compared here instead of being case labels. An invalid variant also ends up in this
    // branch and fails. QFAIL leaves this helper alone; the calling test runs on after the failure
    // is recorded.
    default:
        if (v.userType() == qMetaTypeId<QList<bool>>())
            ini->setBoolList(key, v.value<QList<bool>>());
        else if (v.userType() == qMetaTypeId<QList<int>>())
            ini->setIntList(key, v.value<QList<int>>());
        else if (v.userType() == qMetaTypeId<QList<double>>())
            ini->setDoubleList(key, v.value<QList<double>>());
        else
            QFAIL("unsupported value type in test table");
    }
}

// Reads key through the process-wide getter named by kind.
QVariant getAny(IniKey key, const QString& kind)
{
    if (kind == "bool")
        return IniMng::getBool(key);
    if (kind == "int")
        return IniMng::getInt(key);
    if (kind == "int64")
        return IniMng::getInt64(key);
    if (kind == "double")
        return IniMng::getDouble(key);
    if (kind == "string")
        return IniMng::getString(key);
    // A string list goes back as a QStringList, while number lists are rebuilt below as
    // QVariantList. Expected values in the tables have to use the same two forms.
    if (kind == "stringList")
        return IniMng::getStringList(key);
    // lists come back as lists of variants, which compare by value
    QVariantList list;
    if (kind == "intList")
        for (int v : IniMng::getIntList(key))
            list << v;
    if (kind == "doubleList")
        for (double v : IniMng::getDoubleList(key))
            list << v;
    // Reached with an empty list too, so a getter that yields no elements gives an empty
    // QVariantList and not an invalid variant.
    if (kind == "intList" || kind == "doubleList")
        return list;
    // An unknown kind gives an invalid variant, so a misspelt getter name in a table does not
    // match a valid expected value.
    return QVariant();
}

template <typename T> QVariant listOf(std::initializer_list<T> l)
{
    // The variant keeps the concrete type QList<T>, which setAny needs to find the typed list
    // setter. A QVariantList with the same numbers would match none of its branches.
    return QVariant::fromValue(QList<T>(l));
}

} // namespace

// The temporary directory lives as long as the test object, so files and folders made by one row
// are still there for the next. Only the settings store is renewed between rows; path tests
// therefore use their own subfolders or names where leftovers would matter.
class TestIniMng : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Clears the modified flag without touching the values.
    void clearModified() { IniMng::instance()->saveGen(tmp.filePath("scratch.ini")); }

private slots:
    // Qt Test calls this before each data row as well as before each plain test. An IniMng pointer
    // must not be kept across it, since the next access builds a new store.
    void init() { IniMng::release(); }
    // init runs ahead of a test and not after the last one, so the store left by the last test is
    // dropped here.
    void cleanupTestCase() { IniMng::release(); }

    void keyNames_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("lower bound") << 0 << "_INI";
        QTest::newRow("first setting") << 1 << "VERSION";
        // Mode entries take two ids per slot, detector first: 22 + 2n and 23 + 2n. Slot 16 has its
        // detector at 22 + 32 = 54, and slot 49 has its texts at 23 + 98 = 121, so the next
        // setting starts at 122.
        QTest::newRow("first mode-entry detector") << 22 << "ACT_MODE_OPENCV0_DETECTOR";
        QTest::newRow("first mode-entry texts") << 23 << "ACT_MODE_OPENCV0_ETC";
        QTest::newRow("mode-entry slot 16 detector") << 54 << "ACT_MODE_OPENCV16_DETECTOR";
        QTest::newRow("last mode-entry texts") << 121 << "ACT_MODE_OPENCV49_ETC";
        QTest::newRow("after the mode entries") << 122 << "IMGF_MAX_SIZE_W_DEF";
        // Extractors follow the same pairing from 130: detector at 130 + 2n, image at 131 + 2n.
        // The last image, n = 49, is 131 + 98 = 229, directly before KDTREE_NLEAF at 230.
        QTest::newRow("first extractor detector") << 130 << "USER0_DETECTOR";
        QTest::newRow("first extractor image") << 131 << "USER0_FS";
        QTest::newRow("last extractor image") << 229 << "USER49_FS";
        QTest::newRow("after the extractors") << 230 << "KDTREE_NLEAF";
        QTest::newRow("explorer") << 250 << "EXPLORER_PATH";
        QTest::newRow("per-mode list") << 285 << "GRP_SIM_TYPE_LIST";
        QTest::newRow("font") << 305 << "OPT_FONT_FAMILY";
        QTest::newRow("dust") << 313 << "B_UNION_DUST";
        QTest::newRow("emphasis head") << 354 << "COMP_EMP_HEAD";
        QTest::newRow("layout version") << 387 << "INI_VER";
        QTest::newRow("last setting") << 389 << "DDEBUG";
        QTest::newRow("upper bound") << 390 << "_END";
        // Ids outside 0 to 390 give an empty name. The two bounds themselves do have names,
        // although they hold no value.
        QTest::newRow("beyond the table") << 391 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void keyNames()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(IniMng::keyName(id), name);
    }

    void keyNamesAreUniqueAndFamiliesNumbered()
    {
        QSet<QString> seen;
        // Runs over both bounds as well as the settings, 391 ids in all. An empty name would mean
        // a gap in the table, a repeated one that two ids could not be told apart by name.
        for (int id = 0; id <= 390; ++id) {
            const QString name = IniMng::keyName(id);
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(id)));
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen.insert(name);
        }
        for (int n = 0; n < 50; ++n) {
            QCOMPARE(IniMng::keyName(iniKeyActModeDetector(n)), QString("ACT_MODE_OPENCV%1_DETECTOR").arg(n));
            QCOMPARE(IniMng::keyName(iniKeyActModeEtc(n)), QString("ACT_MODE_OPENCV%1_ETC").arg(n));
            QCOMPARE(IniMng::keyName(iniKeyUserDetector(n)), QString("USER%1_DETECTOR").arg(n));
            QCOMPARE(IniMng::keyName(iniKeyUserFs(n)), QString("USER%1_FS").arg(n));
        }
        // The loop above compares helpers with names, so it would still pass if both moved
        // together. These two fixed numbers tie the helpers to absolute ids: 22 + 2 * 2 = 26 and
        // 131 + 2 * 49 = 229.
        QCOMPARE(int(iniKeyActModeDetector(2)), 26);
        QCOMPARE(int(iniKeyUserFs(49)), 229);
    }

    void defaults_data()
    {
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("expected");
        // Cells are wrapped in QVariant because a cell must have exactly the column's type. The
        // type inside matters too: defaults() compares it before the value, so a double default
        // has to be written 0.9 and an int default 1.
        QTest::newRow("version") << IniKey::VERSION << QVariant(QString("6.1.0"));
        QTest::newRow("program folder") << IniKey::BIN_DIR << QVariant(QString("./"));
        QTest::newRow("log off") << IniKey::B_LOG << QVariant(false);
        QTest::newRow("language") << IniKey::LANG << QVariant(QString("ja"));
        QTest::newRow("node level") << IniKey::NODE_LEVEL_DEF << QVariant(1);
        QTest::newRow("mode list") << IniKey::FRM_MODE_LIST
                                   << QVariant(QStringList{"BIN_FILE", "AVGHASH_FILE.16", "OPENCV_FILE.2", "--",
                                                           "BIN_GROUP", "AVGHASH_GROUP.17", "OPENCV_GROUP.12"});
        // Bool, int and double lists are held as QVariantList, so an empty one is expected as
        // QVariantList() and would not match an empty QStringList.
        QTest::newRow("empty bool list") << IniKey::FRM_B_MODE_ORG_LIST << QVariant(QVariantList());
        QTest::newRow("slot 0 detector") << IniKey::ACT_MODE_OPENCV0_DETECTOR << QVariant(0);
        QTest::newRow("slot 0 texts") << IniKey::ACT_MODE_OPENCV0_ETC
                                      << QVariant(QStringList{QStringLiteral("ファイル - EIGEN"),
                                                              QStringLiteral("(モード説明)"), ".egn_f.ruvo"});
        QTest::newRow("slot 4 detector") << IniKey::ACT_MODE_OPENCV4_DETECTOR << QVariant(4);
        QTest::newRow("slot 4 texts empty") << IniKey::ACT_MODE_OPENCV4_ETC << QVariant(QStringList());
        // Slot number and detector number are separate things: slot 8 uses detector 5 and slot 17
        // uses detector 9, while an unused slot holds -1. Slots 0 and 4 merely happen to have
        // equal numbers.
        QTest::newRow("slot 8 shares detector 5") << IniKey::ACT_MODE_OPENCV8_DETECTOR << QVariant(5);
        QTest::newRow("slot 8 texts") << IniKey::ACT_MODE_OPENCV8_ETC
                                      << QVariant(QStringList{QStringLiteral("フォルダ - SURF(簡易)"),
                                                              QStringLiteral("(モード説明)"), ".srf_dp.ruvo"});
        QTest::newRow("slot 17 texts") << IniKey::ACT_MODE_OPENCV17_ETC
                                       << QVariant(QStringList{QStringLiteral("フォルダZIP - AvgHash"),
                                                               QStringLiteral("(モード説明)"), ".ah_g.ruvo"});
        QTest::newRow("slot 17 detector") << IniKey::ACT_MODE_OPENCV17_DETECTOR << QVariant(9);
        QTest::newRow("slot 18 unused") << IniKey::ACT_MODE_OPENCV18_DETECTOR << QVariant(-1);
        QTest::newRow("slot 49 texts") << IniKey::ACT_MODE_OPENCV49_ETC << QVariant(QStringList());
        QTest::newRow("size limit rate") << IniKey::IMGF_SIZE_LIMIT_RATE << QVariant(0.9);
        // Extractor parameters are kept as text, so the comparison is by character: "0.90" and
        // "0.9" would count as different.
        QTest::newRow("extractor 0 image")
            << IniKey::USER0_FS << QVariant(QStringList{"256", "256", "10", "10", "8", "40", "0.90", "0"});
        QTest::newRow("extractor 1 image empty") << IniKey::USER1_FS << QVariant(QStringList());
        QTest::newRow("extractor 2") << IniKey::USER2_DETECTOR << QVariant(QStringList{"FAST", "1", "true"});
        QTest::newRow("extractor 4 empty") << IniKey::USER4_DETECTOR << QVariant(QStringList());
        QTest::newRow("extractor 6") << IniKey::USER6_DETECTOR
                                     << QVariant(QStringList{"MSER", "4", "5", "100", ".25", ".2", "100", "1.00",
                                                             ".003", "5"});
        QTest::newRow("extractor 7") << IniKey::USER7_DETECTOR
                                     << QVariant(QStringList{"ORB", "100", "2.0", "4", "1", "0", "2", "0", "4"});
        QTest::newRow("extractor 9") << IniKey::USER9_DETECTOR << QVariant(QStringList{"AVGHASH", "8"});
        QTest::newRow("extractor 10 empty") << IniKey::USER10_DETECTOR << QVariant(QStringList());
        QTest::newRow("node buffer") << IniKey::THREAD_BUFSIZE_NODE << QVariant(10000);
        QTest::newRow("double-click key is one blank") << IniKey::KB_DOUBLE_CLICK << QVariant(QString(" "));
        QTest::newRow("browser") << IniKey::BROWSER_PATH << QVariant(QString("xdg-open"));
        QTest::newRow("table state") << IniKey::TABLE_STATE
                                     << QVariant(QString("0,1,2,3,4,5,6,7//100,100,50,100,100,50,100,50"));
        QTest::newRow("number format") << IniKey::SIM_VAL_FORMAT << QVariant(QString("%4.2f"));
        QTest::newRow("group types") << IniKey::GRP_SIM_TYPE_LIST << QVariant(QVariantList{2, 2, 2, 2, 2, 2, 2});
        QTest::newRow("edge limits") << IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST
                                     << QVariant(QVariantList{0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7});
        QTest::newRow("high limits") << IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST
                                     << QVariant(QVariantList{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
        QTest::newRow("edge filter level") << IniKey::VIEW_EDGE_FILTER_LEVEL_VAL << QVariant(1);
        QTest::newRow("node filter level") << IniKey::VIEW_NODE_FILTER_LEVEL_VAL << QVariant(1);
        QTest::newRow("dust") << IniKey::DUST_PATH << QVariant(QString("./dust"));
        QTest::newRow("drive dust") << IniKey::DRIVE_DUST_PATH << QVariant(QString("temp_dust"));
        QTest::newRow("cache") << IniKey::CACHE_MEM_PATH << QVariant(QString("./cache"));
        QTest::newRow("system tool bar") << IniKey::TOOLBAR_SYS_ID
                                         << QVariant(QStringList{"FILE_SAVE", "--", "EDIT_UNDO", "EDIT_REDO", "--",
                                                                 "EDIT_NODE_ZIP"});
        QTest::newRow("emphasis head") << IniKey::COMP_EMP_HEAD
                                       << QVariant(QString("<span style=\"font-weight:bold; background:#ffff00;\">"));
        QTest::newRow("emphasis tail") << IniKey::COMP_EMP_TAIL << QVariant(QString("</span>"));
        QTest::newRow("image-list split") << IniKey::DLG_IL_SPLIT_SIZE1 << QVariant(100);
        QTest::newRow("layout version") << IniKey::INI_VER << QVariant(5);
        QTest::newRow("last setting") << IniKey::DDEBUG << QVariant(false);
    }
    void defaults()
    {
        QFETCH(IniKey, key);
        QFETCH(QVariant, expected);
        // Reads the raw variant instead of using a typed getter, because a getter converts and
        // would hide a default stored with the wrong type.
        const QVariant stored = IniMng::instance()->value(key);
        // Checked first since QVariant equality may convert between types; an int 1 and a 64-bit 1
        // compare equal.
        QCOMPARE(stored.userType(), expected.userType());
        QCOMPARE(stored, expected);
        // Building the store and reading from it must leave the modified flag clear.
        QVERIFY(!IniMng::instance()->modified());
    }

    void everySettingHasAValueOfItsType()
    {
        // Maps the declared type of a key to the type its default is stored with. The three number
        // and bool lists share QVariantList; only the string list has a type of its own. A
        // declared type absent from this map would look up as 0, which no valid variant has, and
        // so fail.
        static const QMap<IniType, int> metaTypes{{IniType::Bool, QMetaType::Bool},
                                                  {IniType::Int, QMetaType::Int},
                                                  {IniType::Int64, QMetaType::LongLong},
                                                  {IniType::Double, QMetaType::Double},
                                                  {IniType::String, QMetaType::QString},
                                                  {IniType::StringList, QMetaType::QStringList},
                                                  {IniType::BoolList, QMetaType::QVariantList},
                                                  {IniType::IntList, QMetaType::QVariantList},
                                                  {IniType::DoubleList, QMetaType::QVariantList}};
        // Ids 1 to 389 are the settings proper. The bounds 0 and 390 are checked after the loop to
        // hold nothing.
        for (int id = 1; id <= 389; ++id) {
            const QVariant v = IniMng::instance()->value(IniKey(id));
            QVERIFY2(v.isValid(), qPrintable(IniMng::keyName(id)));
            QCOMPARE(v.userType(), metaTypes.value(iniKeyType(IniKey(id))));
        }
        QVERIFY(!IniMng::instance()->value(IniKey::_INI).isValid());
        QVERIFY(!IniMng::instance()->value(IniKey::_END).isValid());
    }

    void memoryLimits_data()
    {
        QTest::addColumn<quint64>("physical");
        QTest::addColumn<qint64>("appMax");
        QTest::addColumn<qint64>("cacheMax");
        const quint64 mib = 1048576;
        // 8192 MiB less 100 MiB is 8092 MiB, or 8485076992 bytes, and the cache gets half of that,
        // 4046 MiB or 4242538496 bytes. The next row adds 1000 bytes and expects the same result,
        // as the sum is done in whole MiB.
        QTest::newRow("8 GiB") << 8192 * mib << Q_INT64_C(8485076992) << Q_INT64_C(4242538496);
        QTest::newRow("bytes past a MiB are dropped")
            << 8192 * mib + 1000 << Q_INT64_C(8485076992) << Q_INT64_C(4242538496);
        // The 100 MiB are taken off only above 100 MiB, so 100 stays 100 while 101 drops to 1. The
        // casts are needed because mib is unsigned and the columns are qint64.
        QTest::newRow("100 MiB, no deduction") << 100 * mib << qint64(100 * mib) << qint64(50 * mib);
        QTest::newRow("101 MiB") << 101 * mib << qint64(1 * mib) << qint64(1 * mib);
        // At 1 and 2 MiB the cache limit equals the memory limit instead of being halved. From 3
        // MiB the half is rounded down to whole MiB: 3 / 2 gives 1.
        QTest::newRow("2 MiB, cache equals memory") << 2 * mib << qint64(2 * mib) << qint64(2 * mib);
        QTest::newRow("3 MiB") << 3 * mib << qint64(3 * mib) << qint64(1 * mib);
        // A physical size of zero must give zero limits and not wrap below zero in the
        // subtraction.
        QTest::newRow("unknown") << quint64(0) << qint64(0) << qint64(0);
    }
    void memoryLimits()
    {
        QFETCH(quint64, physical);
        QFETCH(qint64, appMax);
        QFETCH(qint64, cacheMax);
        const QPair<qint64, qint64> limits = IniMng::memoryLimits(physical);
        QCOMPARE(limits.first, appMax);
        QCOMPARE(limits.second, cacheMax);
    }

    void memoryDefaultsFollowThisMachine()
    {
        // The expected values depend on the machine, so they are computed with the function that
        // memoryLimits() tests on fixed numbers. The test needs a platform that reports its memory
        // size; a reported zero fails on the next line.
        const QPair<qint64, qint64> limits = IniMng::memoryLimits(Platform::totalPhysicalMemory());
        QVERIFY(limits.first > 0);
        QCOMPARE(IniMng::getInt64(IniKey::APP_MAX_SIZE), limits.first);
        QCOMPARE(IniMng::getInt64(IniKey::CACHE_APP_MAX_SIZE), limits.second);
    }

    // The programs the frames start: the desktop's opener, by default and with no arguments.
    void programDefaultsNameTheDesktopOpener()
    {
        // Only the file name is compared here, so this default may carry a folder in front. The
        // browser default has to be the bare name.
        QCOMPARE(QFileInfo(IniMng::getString(IniKey::EXPLORER_PATH)).fileName(), QString("xdg-open"));
        QCOMPARE(IniMng::getString(IniKey::BROWSER_PATH), QString("xdg-open"));
        QCOMPARE(IniMng::getStringList(IniKey::BROWSER_ARG_LIST), QStringList());
    }

    void getterConversions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text 12 as int") << QVariant(QString("12")) << "int" << QVariant(12);
        // Text that is no number reads as 0 without an error.
        QTest::newRow("text abc as int") << QVariant(QString("abc")) << "int" << QVariant(0);
        QTest::newRow("big text as int64")
            << QVariant(QString("8485076992")) << "int64" << QVariant(Q_INT64_C(8485076992));
        QTest::newRow("text as double") << QVariant(QString("0.25")) << "double" << QVariant(0.25);
        QTest::newRow("text true as bool") << QVariant(QString("true")) << "bool" << QVariant(true);
        QTest::newRow("text 0 as bool") << QVariant(QString("0")) << "bool" << QVariant(false);
        QTest::newRow("int as string") << QVariant(7) << "string" << QVariant(QString("7"));
        // A single string read as a string list becomes a list of one, but read as an int list it
        // gives an empty list, as the last row of this table shows.
        QTest::newRow("string as list") << QVariant(QString("a")) << "stringList" << QVariant(QStringList{"a"});
        QTest::newRow("list as int") << QVariant(QStringList{"1", "2"}) << "int" << QVariant(0);
        // An element that cannot be converted becomes 0 and keeps its place, so positions in the
        // list stay aligned: "0.5", "y", "2" reads as 0.5, 0.0, 2.0.
        QTest::newRow("texts 1 and x as ints")
            << QVariant(QStringList{"1", "x"}) << "intList" << QVariant(QVariantList{1, 0});
        QTest::newRow("texts as doubles")
            << QVariant(QStringList{"0.5", "y", "2"}) << "doubleList" << QVariant(QVariantList{0.5, 0.0, 2.0});
        QTest::newRow("ints as doubles") << listOf<int>({1, 2}) << "doubleList" << QVariant(QVariantList{1.0, 2.0});
        QTest::newRow("ints as texts") << listOf<int>({1, 2}) << "stringList" << QVariant(QStringList{"1", "2"});
        QTest::newRow("single text is no list") << QVariant(QString("3")) << "intList" << QVariant(QVariantList());
    }
    void getterConversions()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, getter);
        QFETCH(QVariant, expected);
        // One key serves for all rows because the setters accept a value of another type than the
        // key's own. The conversion under test takes place on reading.
        setAny(IniKey::N_CACHE_BLOCK, stored);
        QCOMPARE(getAny(IniKey::N_CACHE_BLOCK, getter), expected);
    }

    void idsOutsideTheTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("lower bound") << 0;
        QTest::newRow("upper bound") << 390;
        QTest::newRow("negative") << -3;
        QTest::newRow("far beyond") << 100000;
    }
    void idsOutsideTheTable()
    {
        QFETCH(int, id);
        const IniKey key = IniKey(id);
        // Writes to an id outside the table are dropped: the flag stays clear and the reads below
        // give the empty value of their type, not the 5 or "a" written here. This covers the named
        // bounds 0 and 390 as well as ids far outside.
        IniMng::instance()->setInt(key, 5);
        IniMng::instance()->setStringList(key, {"a"});
        QVERIFY(!IniMng::instance()->modified());
        QCOMPARE(IniMng::getBool(key), false);
        QCOMPARE(IniMng::getInt(key), 0);
        QCOMPARE(IniMng::getInt64(key), qint64(0));
        QCOMPARE(IniMng::getDouble(key), 0.0);
        QCOMPARE(IniMng::getString(key), QString());
        QCOMPARE(IniMng::getStringList(key), QStringList());
        QCOMPARE(IniMng::getIntList(key), QList<int>());
        QCOMPARE(IniMng::getDoubleList(key), QList<double>());
    }

    void setterModifiedFlag_data()
    {
        QTest::addColumn<IniKey>("key");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        QTest::addColumn<bool>("modified");
        const double nan = std::nan("");
        // An invalid "before" means that the default stays in place. Those rows depend on the
        // defaults, for instance 1 for N_THREAD and "ja" for LANG, and have to follow if a default
        // changes.
        const QVariant none;
        QTest::newRow("bool unchanged") << IniKey::LOAD_SAFE << none << QVariant(false) << false;
        QTest::newRow("bool changed") << IniKey::LOAD_SAFE << none << QVariant(true) << true;
        QTest::newRow("int unchanged") << IniKey::N_THREAD << none << QVariant(1) << false;
        QTest::newRow("int changed") << IniKey::N_THREAD << none << QVariant(2) << true;
        // The starting value is set explicitly since the default of this key depends on the
        // machine's memory. The two numbers lie beyond 32 bits and differ by one.
        QTest::newRow("int64 changed") << IniKey::APP_MAX_SIZE << QVariant(Q_INT64_C(5000000000))
                                       << QVariant(Q_INT64_C(5000000001)) << true;
        QTest::newRow("double unchanged") << IniKey::VIEW_SIM_VAL_VALID << none << QVariant(0.8) << false;
        // NaN is not equal to itself, so storing it again counts as a change.
        QTest::newRow("double NaN over NaN") << IniKey::VIEW_SIM_VAL_VALID << QVariant(nan) << QVariant(nan) << true;
        QTest::newRow("string differs in case") << IniKey::LANG << none << QVariant(QString("JA")) << true;
        QTest::newRow("string unchanged") << IniKey::LANG << none << QVariant(QString("ja")) << false;
        QTest::newRow("string list unchanged")
            << IniKey::TOOLBAR_BIN_ID << none << QVariant(QStringList{"VIEW_SIM_TYPE"}) << false;
        // A trailing empty string is an element like the others and makes the list different.
        QTest::newRow("string list longer")
            << IniKey::TOOLBAR_BIN_ID << none << QVariant(QStringList{"VIEW_SIM_TYPE", ""}) << true;
        // The shared elements are equal here, so a comparison that stopped at the shorter length
        // would miss the change.
        QTest::newRow("int list only longer")
            << IniKey::GRP_SIM_TYPE_LIST << listOf<int>({2, 2}) << listOf<int>({2, 2, 2}) << true;
        QTest::newRow("int list unchanged")
            << IniKey::GRP_SIM_TYPE_LIST << listOf<int>({2, 3}) << listOf<int>({2, 3}) << false;
        QTest::newRow("double list element")
            << IniKey::VIEW_SIM_VAL_VALID_LIST << listOf<double>({0.5, 0.6}) << listOf<double>({0.5, 0.7}) << true;
        QTest::newRow("bool list unchanged")
            << IniKey::FRM_B_MODE_ORG_LIST << listOf<bool>({true, false}) << listOf<bool>({true, false}) << false;
        QTest::newRow("bool list changed")
            << IniKey::FRM_B_MODE_ORG_LIST << listOf<bool>({true, false}) << listOf<bool>({true, true}) << true;
        // The new value is compared with the old one as converted to the setter's type: text "4"
        // reads as 4, so nothing counts as changed. The next row does the same for a list of
        // texts.
        QTest::newRow("text 4 then number 4") << IniKey::N_THREAD << QVariant(QString("4")) << QVariant(4) << false;
        QTest::newRow("texts then same ints")
            << IniKey::GRP_SIM_TYPE_LIST << QVariant(QStringList{"1", "3"}) << listOf<int>({1, 3}) << false;
    }
    void setterModifiedFlag()
    {
        QFETCH(IniKey, key);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        QFETCH(bool, modified);
        // setAny reports a failure for an invalid variant, so rows that start from the default
        // have to skip it.
        if (before.isValid())
            setAny(key, before);
        // Storing "before" may itself have set the flag. Saving to a scratch file clears it while
        // the values stay, so what is seen below comes from the second store alone.
        clearModified();
        QVERIFY(!IniMng::instance()->modified());
        setAny(key, after);
        QCOMPARE(IniMng::instance()->modified(), modified);
    }

    void setterStoresItsOwnType()
    {
        IniMng* ini = IniMng::instance();
        ini->setString(IniKey::N_THREAD, "4");
        QCOMPARE(ini->value(IniKey::N_THREAD).userType(), int(QMetaType::QString));
        // The number equals the text already stored, yet the stored type has to change from string
        // to int. Together with the "text 4 then number 4" row this means that a setter replaces
        // the value even when it leaves the modified flag alone.
        ini->setInt(IniKey::N_THREAD, 4);
        QCOMPARE(ini->value(IniKey::N_THREAD).userType(), int(QMetaType::Int));
        ini->setIntList(IniKey::GRP_SIM_TYPE_LIST, {1, 3});
        // The typed list is converted on storing, so the raw value is a QVariantList, the same
        // form as the list defaults.
        QCOMPARE(ini->value(IniKey::GRP_SIM_TYPE_LIST), QVariant(QVariantList{1, 3}));
    }

    void releaseStartsFromDefaults()
    {
        IniMng::instance()->setString(IniKey::LANG, "en");
        IniMng::instance()->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE"});
        // Drops the store with its unsaved changes; the getter on the next line builds a new one.
        // Pointers taken from instance() before this call are no longer valid, which is why the
        // checks fetch it again.
        IniMng::release();
        QCOMPARE(IniMng::getString(IniKey::LANG), QString("ja"));
        QCOMPARE(IniMng::getStringList(IniKey::FRM_MODE_LIST).size(), 7);
        QVERIFY(!IniMng::instance()->modified());
    }

    void setDefaultAgainRestoresAndKeepsTheDefaultFont()
    {
        IniMng* ini = IniMng::instance();
        // The default font is taken from the running system, so the test remembers whatever it is
        // instead of naming one. It must be non-empty even though this program runs without a GUI
        // application object.
        const QString captured = ini->stringValue(IniKey::OPT_DEF_FONT_FAMILY);
        QVERIFY(!captured.isEmpty());
        QCOMPARE(ini->stringValue(IniKey::OPT_FONT_FAMILY), captured);

        ini->setString(IniKey::OPT_FONT_FAMILY, "Chosen");
        ini->setInt(IniKey::OPT_FONT_POINTSIZE, 31);
        // Plays the part of default-font values that came in after start-up. They differ from both
        // the captured font and the chosen one, so the checks below can tell which of the three
        // won.
        ini->setString(IniKey::OPT_DEF_FONT_FAMILY, "Loaded");
        ini->setInt(IniKey::OPT_DEF_FONT_POINTSIZE, 13);
        ini->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE"});
        ini->setInt(IniKey::EDGE_LEVEL_DEF, 9);
        ini->setDefault();

        // setDefault keeps the default-font pair as it stands and copies it over the chosen font:
        // "Chosen" and 31 give way to "Loaded" and 13. Other settings go back to their built-in
        // values.
        QCOMPARE(ini->stringValue(IniKey::OPT_DEF_FONT_FAMILY), QString("Loaded"));
        QCOMPARE(ini->stringValue(IniKey::OPT_FONT_FAMILY), QString("Loaded"));
        QCOMPARE(ini->intValue(IniKey::OPT_FONT_POINTSIZE), 13);
        QCOMPARE(ini->stringListValue(IniKey::FRM_MODE_LIST).size(), 7);
        QCOMPARE(ini->intValue(IniKey::EDGE_LEVEL_DEF), 1);
        // The filter level is 1 as well, so the 9 stored in EDGE_LEVEL_DEF before the reset has
        // not leaked into it.
        QCOMPARE(ini->intValue(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL), 1);
        QVERIFY(!ini->modified());

        // a new store gets the font taken at the first defaults of the process
        IniMng::release();
        // Read through the static getter because ini points to the released store. "Loaded"
        // belonged to that store only and must not survive it.
        QCOMPARE(IniMng::getString(IniKey::OPT_DEF_FONT_FAMILY), captured);
    }

    void unionDustPath_data()
    {
        QTest::addColumn<QString>("fpath");
        QTest::addColumn<QString>("expected"); // below the dust folder
        QTest::newRow("file") << "/data/photos/a.jpg"
                              << "a.jpg";
        // A folder path ending in a slash must still give the folder's own name, not an empty one
        // that would point at the run folder itself.
        QTest::newRow("folder with trailing slash") << "/data/photos/"
                                                    << "photos";
        QTest::newRow("bare name") << "a.jpg"
                                   << "a.jpg";
    }
    void unionDustPath()
    {
        QFETCH(QString, fpath);
        QFETCH(QString, expected);
        const QString dust = tmp.filePath("app/dust");
        // With the union setting on, files from any place go to the one common folder, so the
        // source path supplies nothing but its last name. The paths in the table need not exist.
        IniMng::instance()->setBool(IniKey::B_UNION_DUST, true);
        IniMng::instance()->setString(IniKey::DUST_PATH, dust);
        // into this copy's run folder, in a box that the first deletion made and marked
        QCOMPARE(IniMng::getDustPath(fpath), dust + "/" + DustBox::runName() + "/" + expected);
        QVERIFY(DustBox::isMarked(dust));
    }

    // The common dust folder, removed by another program after start-up, is made again as
    // soon as a move asks where to go; so is it when the per-drive folder gives way to it.
    void removedDustBoxIsMadeAgain_data()
    {
        QTest::addColumn<bool>("unionDust");
        QTest::newRow("common dust box") << true;
        QTest::newRow("per-drive box falls back to the common one") << false;
    }
    void removedDustBoxIsMadeAgain()
    {
        QFETCH(bool, unionDust);
        const QString dust = tmp.filePath("removed/dust");
        QVERIFY(QDir().mkpath(dust));
        IniMng* ini = IniMng::instance();
        // The settings are stored while the folder still exists and it is removed afterwards, so a
        // folder made when the setting was stored would not be enough to pass.
        ini->setBool(IniKey::B_UNION_DUST, unionDust);
        ini->setString(IniKey::DUST_PATH, dust);
        // An empty per-drive folder is refused, which sends the second row on to the common
        // folder. In the first row the setting plays no part.
        ini->setString(IniKey::DRIVE_DUST_PATH, "");
        // Removes the parent too, so the whole chain of folders has to be made again and not just
        // the last one.
        QVERIFY(QDir(tmp.filePath("removed")).removeRecursively());
        QCOMPARE(IniMng::getDustPath(tmp.filePath("photos/a.jpg")), dust + "/" + DustBox::runName() + "/a.jpg");
        QVERIFY(QFileInfo(dust).isDir());
        QVERIFY(QDir(dust).removeRecursively());
        // Asks for the common folder directly, so the answer is the same in both rows whatever the
        // union setting says. This time only the dust folder itself is missing.
        QCOMPARE(IniMng::getCommonDustPath("b.jpg"), dust + "/" + DustBox::runName() + "/b.jpg");
        QVERIFY(QFileInfo(dust).isDir());
    }

    void driveDustPathIsOnTheFilesMount()
    {
        const QString common = tmp.filePath("common");
        const QString driveDust = tmp.filePath("drive/dust");
        const QString file = tmp.filePath("photos/a.jpg");
        QVERIFY(TestSupport::writeFile(file, "x"));
        // The per-drive setting is a path relative to the mount point of the file being deleted.
        // With a mount at "/" and a temporary directory /tmp/t, the setting below becomes
        // "tmp/t/drive/dust".
        const QString root = Platform::mountRoot(file);
        IniMng* ini = IniMng::instance();
        ini->setBool(IniKey::B_UNION_DUST, false);
        ini->setString(IniKey::DUST_PATH, common);
        ini->setString(IniKey::DRIVE_DUST_PATH, QDir(root).relativeFilePath(driveDust));
        // Makes sure that the folder found further down was made by getDustPath and not left by
        // something earlier.
        QVERIFY(!QFileInfo::exists(driveDust));

        QCOMPARE(IniMng::getDustPath(file), driveDust + "/" + DustBox::runName() + "/a.jpg");
        QVERIFY(DustBox::isMarked(driveDust));
        QVERIFY(QFileInfo(driveDust).isDir());
    }

    void driveDustFallsBackToCommon_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::newRow("cannot be created under a file") << "blocker/dust";
        QTest::newRow("empty would be the mount point") << "";
        QTest::newRow("climbs out of the mount") << "../../x";
    }
    void driveDustFallsBackToCommon()
    {
        QFETCH(QString, drive);
        const QString file = tmp.filePath("photos/b.jpg");
        QVERIFY(TestSupport::writeFile(file, "x"));
        // A plain file where a folder would be needed: no directory can be made below it, so this
        // row fails on creation, while the other two are refused for where they point.
        QVERIFY(TestSupport::writeFile(tmp.filePath("blocker"), "not a folder"));
        const QString root = Platform::mountRoot(file);
        // the folder under the blocking file is named relative to this test's mount
        const QString rel = drive.startsWith("blocker") ? QDir(root).relativeFilePath(tmp.filePath(drive)) : drive;
        IniMng* ini = IniMng::instance();
        ini->setBool(IniKey::B_UNION_DUST, false);
        ini->setString(IniKey::DUST_PATH, tmp.filePath("common"));
        ini->setString(IniKey::DRIVE_DUST_PATH, rel);
        // In all three rows the caller still gets a usable path, in the common folder, and no
        // error.
        QCOMPARE(IniMng::getDustPath(file), tmp.filePath("common") + "/" + DustBox::runName() + "/b.jpg");
        QVERIFY(!QFileInfo::exists(tmp.filePath("blocker/dust")));
    }

    // The cache folder lies with the program, as the dust folder does, whatever the current
    // folder; an empty setting does not put it at the file-system root.
    void cachePath_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        QTest::newRow("default") << "./cache"
                                 << "/opt/ruvo/cache";
        // Empty and blank settings count as not set and give the default folder beside the
        // program.
        QTest::newRow("empty") << ""
                               << "/opt/ruvo/cache";
        QTest::newRow("blanks") << "  "
                                << "/opt/ruvo/cache";
        QTest::newRow("relative") << "work/c"
                                  << "/opt/ruvo/work/c";
        // Unlike the per-drive dust folder, the cache folder may climb out of its base: "../c"
        // from /opt/ruvo is cleaned to /opt/c. An absolute setting ignores the program folder and
        // loses its trailing slash.
        QTest::newRow("climbing") << "../c"
                                  << "/opt/c";
        QTest::newRow("absolute") << "/var/c/"
                                  << "/var/c";
    }
    void cachePath()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        IniMng::instance()->setString(IniKey::BIN_DIR, "/opt/ruvo");
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, setting);
        QCOMPARE(IniMng::getCachePath(), folder);
        // Working out the folder must not write back: the setting keeps its text as entered, even
        // when it is blank or relative.
        QCOMPARE(IniMng::getString(IniKey::CACHE_MEM_PATH), setting);
    }

    void readersAndWriterShareTheStore()
    {
        // worker threads read while the GUI thread writes; every read must see one whole value
        const QStringList a{"alpha", "beta", "gamma"};
        // The two lists differ in length and in all elements, so a mix of old and new content
        // equals neither of them.
        const QStringList b{"one", "two"};
        IniMng* ini = IniMng::instance();
        // Stored before the readers start; otherwise they could see the default value and count it
        // as torn.
        ini->setStringList(IniKey::QUERY_PATH_LIST, a);
        std::atomic<bool> stop{false};
        std::atomic<int> torn{0};
        std::vector<std::thread> readers;
        for (int t = 0; t < 4; ++t) {
            readers.emplace_back([&] {
                while (!stop.load()) {
                    const QStringList v = IniMng::getStringList(IniKey::QUERY_PATH_LIST);
                    // Readers only count mismatches. A Qt Test macro would merely return from the
                    // lambda here, so the verdict is left to the main thread.
                    if (v != a && v != b)
                        ++torn;
                    // The result is not needed. The call mixes reads of a second key, which the
                    // writer also changes, into the load.
                    IniMng::getInt(IniKey::N_THREAD);
                }
            });
        }
        for (int i = 0; i < 20000; ++i) {
            // Even rounds write b and odd rounds a, so the first round already changes the value
            // and every later one changes it again.
            ini->setStringList(IniKey::QUERY_PATH_LIST, (i % 2) ? a : b);
            ini->setInt(IniKey::N_THREAD, i);
        }
        // All readers have to be joined before the first check. A failing QCOMPARE returns at
        // once, and destroying a thread that is still joinable ends the program; the threads also
        // use local variables of this function.
        stop = true;
        for (std::thread& r : readers)
            r.join();
        QCOMPARE(torn.load(), 0);
        // The loop ends with i = 19999, so the last write must be the one that stands.
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), 19999);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestIniMng)
#include "TestIniMng.moc"
