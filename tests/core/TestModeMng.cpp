// The matching-mode names, the tool-bar names and the mode registry.
#include "core/AuxEnum.h"
#include "core/ModeMng.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

namespace {

// Answers only for the context the registry translates in, so a wrong context shows.
class FakeCatalogue : public QTranslator
{
public:
    // A QTranslator with nothing loaded counts as empty, and installTranslator() returns false for
    // an empty one, which would fail the QVERIFY in translatedWhenBuilt. This class loads nothing
    // either, so it has to claim content.
    bool isEmpty() const override { return false; }
    // Qt asks its installed translators in turn and falls back to the source text when they return
    // a null string. A lookup in another context therefore comes back without brackets, and the
    // comparison fails.
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        // The brackets mark a text that went through the catalogue: "File-Binary" becomes
        // "<File-Binary>". An empty source text would become "<>", which is how a needless lookup
        // of an empty name would show.
        return QStringLiteral("<") + QString::fromLatin1(sourceText) + QStringLiteral(">");
    }
};

} // namespace

// Pins the numbers, names and registry texts of the matching modes, and the ids and names of the
// tool bar. The expected values are written out as literals instead of being taken from the enums,
// so renumbering or renaming an entry fails here even when the program stays consistent with
// itself.
class TestModeMng : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and after each data row. The registry keeps the
    // texts it was built with, so releasing it here stops one row's language from reaching the
    // next; the next lookup builds it anew.
    void cleanup() { ModeMng::release(); }

    void modeFromName_data()
    {
        // The name is stored as bytes so that the test can pass it on as it is to the QByteArray
        // overload and convert it for the QString one.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("mode");
        QTest::newRow("first real mode") << QByteArray("BIN_FILE") << 1;
        QTest::newRow("last real mode") << QByteArray("AVGHASH_GROUP") << 21;
        QTest::newRow("categoriser") << QByteArray("RE_DIR") << 16;
        QTest::newRow("older mode") << QByteArray("SURF_DIR_FULL") << 12;
        // 0 is both the number of NON and the answer for an unknown name, so a caller cannot tell
        // the two apart from the result alone.
        QTest::newRow("NON itself") << QByteArray("NON") << 0;
        QTest::newRow("lower case is not a name") << QByteArray("bin_file") << 0;
        // The marker does have a name in the other direction, as modeNameEnds shows, but reading
        // that name back must not yield 22.
        QTest::newRow("end marker is not a mode") << QByteArray("_END") << 0;
        // The lookup neither trims nor matches part of a name: this blank, the cut-off "BIN_" and
        // the ".2" slot below each turn a near match into 0.
        QTest::newRow("trailing blank") << QByteArray("BIN_FILE ") << 0;
        QTest::newRow("prefix of a name") << QByteArray("BIN_") << 0;
        QTest::newRow("mode list entry with its slot") << QByteArray("OPENCV_FILE.2") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void modeFromName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, mode);
        // The byte and the string overload must agree on every row, the rejected names included.
        QCOMPARE(AuxEnum::modeFromName(name), mode);
        QCOMPARE(AuxEnum::modeFromName(QString::fromLatin1(name)), mode);
    }

    // Every mode number: its id name and its registry row, as the program has always had them.
    void modeTable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("idName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("explain");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("tag");
        // Mode 0 has an id name but four empty registry texts, so looking it up is harmless and
        // yields nothing to show.
        QTest::newRow("0") << 0 << "NON"
                           << ""
                           << ""
                           << ""
                           << "";
        QTest::newRow("1") << 1 << "BIN_FILE"
                           << "File-Binary"
                           << "Every file, Compare MD5 of file"
                           << ".bf.ruvo"
                           << "BF";
        QTest::newRow("2") << 2 << "BIN_DIR_PLAIN"
                           << "Dir-Binary (Plain Check)"
                           << "Every dir, Compare MD5 of 1st file in the dir"
                           << ".bdp.ruvo"
                           << "BDP";
        QTest::newRow("3") << 3 << "BIN_DIR_FULL"
                           << "Dir-Binary (Full)"
                           << "Every dir, Compare MD5 of all files in the dir"
                           << ".bdf.ruvo"
                           << "BDF";
        QTest::newRow("4") << 4 << "COLOR_FILE"
                           << "File-Color"
                           << "Every file, Compare full color feature of file"
                           << ".cf.ruvo"
                           << "CF";
        QTest::newRow("5") << 5 << "COLOR_DIR_PLAIN"
                           << "Dir-Color (Plain Check)"
                           << "Every dir, Compare full color feature of 1st file in the dir"
                           << ".cdp.ruvo"
                           << "CDP";
        QTest::newRow("6") << 6 << "COLOR_DIR_FULL"
                           << "Dir-Color (Full)"
                           << "Eery dir, Compare full color feature of all files in the dir"
                           << ".cdf.ruvo"
                           << "CDF";
        // Modes 7 to 12 have id names but empty registry texts. They still occupy their numbers,
        // which is why OPENCV_FILE is 13 and not 7; dropping one would shift each mode after it.
        QTest::newRow("7") << 7 << "Y_FILE"
                           << ""
                           << ""
                           << ""
                           << "";
        QTest::newRow("8") << 8 << "Y_DIR_PLAIN"
                           << ""
                           << ""
                           << ""
                           << "";
        QTest::newRow("9") << 9 << "Y_DIR_FULL"
                           << ""
                           << ""
                           << ""
                           << "";
        QTest::newRow("10") << 10 << "SURF_FILE"
                            << ""
                            << ""
                            << ""
                            << "";
        QTest::newRow("11") << 11 << "SURF_DIR_PLAIN"
                            << ""
                            << ""
                            << ""
                            << "";
        QTest::newRow("12") << 12 << "SURF_DIR_FULL"
                            << ""
                            << ""
                            << ""
                            << "";
        // The suffix comes back with its %1 still in place, for the caller to fill in. Modes 13 to
        // 15 share this one pattern, so only their tags tell them apart in the registry.
        QTest::newRow("13") << 13 << "OPENCV_FILE"
                            << ""
                            << ""
                            << ".ocv%1.ruvo"
                            << "OPENCVF";
        QTest::newRow("14") << 14 << "OPENCV_DIR_PLAIN"
                            << ""
                            << ""
                            << ".ocv%1.ruvo"
                            << "OPENCVDP";
        QTest::newRow("15") << 15 << "OPENCV_DIR_FULL"
                            << ""
                            << ""
                            << ".ocv%1.ruvo"
                            << "OPENCVDF";
        QTest::newRow("16") << 16 << "RE_DIR"
                            << ""
                            << ""
                            << ""
                            << "";
        QTest::newRow("17") << 17 << "BIN_GROUP"
                            << "DirZip-Binary"
                            << "Every dir/zip, Compare MD5 of the dir/zip"
                            << ".bg.ruvo"
                            << "BG";
        QTest::newRow("18") << 18 << "COLOR_GROUP"
                            << "DirZip-Color"
                            << "Every dir/zip, Compare full color feature of the dir/zip"
                            << ".cg.ruvo"
                            << "CG";
        // This name ends in its hyphen and the explanation is empty. Unlike modes 13 to 15, the
        // suffix has no %1 to fill in.
        QTest::newRow("19") << 19 << "OPENCV_GROUP"
                            << "DirZip-"
                            << ""
                            << ".og.ruvo"
                            << "OG";
        QTest::newRow("20") << 20 << "AVGHASH_FILE"
                            << "File-AvgHash"
                            << "Every file, Compare AvgHash of file"
                            << ".avh_f.ruvo"
                            << "AVGHASHF";
        QTest::newRow("21") << 21 << "AVGHASH_GROUP"
                            << "DirZip-AvgHash"
                            << "Every dir/zip, Compare AvgHash of the dir/zip"
                            << ".avh_g.ruvo"
                            << "AVGHASHG";
    }
    void modeTable()
    {
        QFETCH(int, mode);
        QFETCH(QString, idName);
        QFETCH(QString, name);
        QFETCH(QString, explain);
        QFETCH(QString, suffix);
        QFETCH(QString, tag);
        // The plain number and the enum value take different overloads, and both must give the
        // same id name.
        QCOMPARE(AuxEnum::modeName(mode), idName);
        QCOMPARE(AuxEnum::modeName(static_cast<MatchMode>(mode)), idName);
        // Row 0 is left out because an unknown name also gives 0, so reading "NON" back would
        // prove nothing here.
        if (mode != 0)
            QCOMPARE(AuxEnum::modeFromName(idName), mode);
        // no catalogue is installed: the texts are the program's own
        QCOMPARE(ModeMng::name(mode), name);
        QCOMPARE(ModeMng::explain(mode), explain);
        QCOMPARE(ModeMng::suffix(mode), suffix);
        QCOMPARE(ModeMng::tag(mode), tag);
        QCOMPARE(ModeMng::tag(static_cast<MatchMode>(mode)), tag);
    }

    // Checks both sides of the valid range 0 to 21. AuxEnum still names the end marker 22, while
    // the registry has no text for it; 23 and -1 give an empty string instead of reading outside a
    // table.
    void modeNameEnds()
    {
        QCOMPARE(AuxEnum::modeName(MatchMode::_END), QStringLiteral("_END"));
        // The marker's value is the number of modes, 0 to 21 making 22. A mode added before it
        // moves this number and needs a row of its own in modeTable_data.
        QCOMPARE(int(MatchMode::_END), 22);
        QCOMPARE(AuxEnum::modeName(23), QString());
        QCOMPARE(AuxEnum::modeName(-1), QString());
        QCOMPARE(ModeMng::name(22), QString());
        QCOMPARE(ModeMng::tag(-1), QString());
    }

    void toolbarIdFromName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("NON") << QByteArray("NON") << 0;
        QTest::newRow("mode") << QByteArray("MODE") << 1;
        QTest::newRow("load") << QByteArray("FILE_LOAD") << 2;
        QTest::newRow("undo") << QByteArray("EDIT_UNDO") << 7;
        QTest::newRow("zip") << QByteArray("EDIT_NODE_ZIP") << 20;
        QTest::newRow("same name as a setting") << QByteArray("VIEW_SIM_TYPE") << 21;
        QTest::newRow("edge limit") << QByteArray("VIEW_SIM_VAL_LIMIT_EDGE") << 24;
        QTest::newRow("clear dust") << QByteArray("OPT_CLEAR_DUST") << 25;
        QTest::newRow("version") << QByteArray("HELP_VERSION") << 27;
        // The separator is looked up by the text "--" and has an id of its own, 28. A single
        // hyphen, tested below, is no name.
        QTest::newRow("separator") << QByteArray("--") << 28;
        QTest::newRow("end marker") << QByteArray("_END") << 0;
        QTest::newRow("lower case") << QByteArray("mode") << 0;
        QTest::newRow("single hyphen") << QByteArray("-") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void toolbarIdFromName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, id);
        QCOMPARE(AuxEnum::toolbarIdFromName(name), id);
        QCOMPARE(AuxEnum::toolbarIdFromName(QString::fromLatin1(name)), id);
        // Only accepted names are turned back into text. The rejected ones all give 0, and one id
        // cannot map back to "mode", "-" and "_END" alike.
        if (id != 0)
            QCOMPARE(AuxEnum::toolbarIdName(id), QString::fromLatin1(name));
    }

    // Names and explanations come from the catalogue installed when the registry is built;
    // suffixes and tags never change with the language.
    void translatedWhenBuilt()
    {
        // This first lookup builds the registry while no catalogue is installed, which fixes the
        // plain texts until the next release().
        QCOMPARE(ModeMng::name(1), QStringLiteral("File-Binary")); // built before the catalogue
        FakeCatalogue catalogue;
        QVERIFY(QCoreApplication::installTranslator(&catalogue));
        // Installing a catalogue does not touch a registry that is already built, so a language
        // change shows only after release().
        QCOMPARE(ModeMng::name(1), QStringLiteral("File-Binary"));

        ModeMng::release();
        QCOMPARE(ModeMng::name(1), QStringLiteral("<File-Binary>"));
        QCOMPARE(ModeMng::explain(21), QStringLiteral("<Every dir/zip, Compare AvgHash of the dir/zip>"));
        QCOMPARE(ModeMng::name(19), QStringLiteral("<DirZip->"));
        // The fake would answer "<>" for an empty text, so an empty result proves that the
        // registry does not send empty names to the catalogue.
        QCOMPARE(ModeMng::name(13), QString()); // nothing to translate
        QCOMPARE(ModeMng::suffix(1), QStringLiteral(".bf.ruvo"));
        QCOMPARE(ModeMng::tag(20), QStringLiteral("AVGHASHF"));

        // Removing the catalogue leaves the built registry as it was, the mirror image of
        // installing it: the bracketed name stays until the release() below.
        QCoreApplication::removeTranslator(&catalogue);
        QCOMPARE(ModeMng::name(1), QStringLiteral("<File-Binary>"));
        ModeMng::release();
        QCOMPARE(ModeMng::name(1), QStringLiteral("File-Binary"));
    }
};

// This main creates a QCoreApplication without a GUI; installing a translator needs that
// application object.
QTEST_GUILESS_MAIN(TestModeMng)
#include "TestModeMng.moc"
