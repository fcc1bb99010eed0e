/*
 * Checks text helpers: numbers and booleans, MD5, reading and writing CSV, and marking the
 * differences between two names. Most tests come as a pair, a _data function that fills a table
 * and a function of the same name that runs once per row. The CSV tests build on each other, since
 * what csvField writes is read back with splitCsv, and records that span lines are put together by
 * a reader over a text stream. The diff tests go from codes per character, through marking by
 * given codes, to both steps in one call.
 */
#include "core/AuxStr.h"

#include <QtTest>

using Codes = QVector<int>;

class TestAuxStr : public QObject
{
    Q_OBJECT
private slots:
    // Groups of three are counted from the right, so 1234567 becomes 1,234,567. The last row is
    // 2^64 - 1, the largest value a quint64 holds.
    void numberWithComma_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << quint64(0) << "0";
        QTest::newRow("under a thousand") << quint64(999) << "999";
        QTest::newRow("a thousand") << quint64(1000) << "1,000";
        QTest::newRow("six digits") << quint64(123456) << "123,456";
        QTest::newRow("millions") << quint64(1234567) << "1,234,567";
        QTest::newRow("largest") << quint64(18446744073709551615ULL) << "18,446,744,073,709,551,615";
    }
    void numberWithComma()
    {
        QFETCH(quint64, value);
        QFETCH(QString, text);
        QCOMPARE(AuxStr::numberWithComma(value), text);
    }

    // German groups digits with dots, so a result that followed the default locale would read
    // 1.234.567.
    void numberWithCommaIgnoresLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = AuxStr::numberWithComma(1234567);
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and the German default would stay for the tests after it.
        QLocale::setDefault(saved);
        QCOMPARE(text, QStringLiteral("1,234,567"));
    }

    // Six words are accepted in either case: 1, t, true, 0, f and false. Blanks are not trimmed.
    // Whatever else comes gives false with ok set to false, so a caller needs the flag to tell "0"
    // from "yes".
    void toBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1") << "1" << true << true;
        QTest::newRow("t") << "t" << true << true;
        QTest::newRow("true") << "true" << true << true;
        QTest::newRow("TRUE") << "TRUE" << true << true;
        QTest::newRow("T") << "T" << true << true;
        QTest::newRow("0") << "0" << false << true;
        QTest::newRow("f") << "f" << false << true;
        QTest::newRow("False") << "False" << false << true;
        QTest::newRow("leading blank") << " true" << false << false;
        QTest::newRow("trailing blank") << "1 " << false << false;
        QTest::newRow("yes") << "yes" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("2") << "2" << false << false;
    }
    void toBool()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QFETCH(bool, ok);
        // Starts as the opposite of what is expected, so a toBool that left the flag untouched
        // would fail.
        bool gotOk = !ok;
        QCOMPARE(AuxStr::toBool(text, &gotOk), value);
        QCOMPARE(gotOk, ok);
        QCOMPARE(AuxStr::toBool(text), value); // without an ok flag
    }

    void md5_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("empty") << QByteArray() << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    }
    void md5()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, hex);
        const QByteArray digest = AuxStr::md5OfBytes(bytes);
        QCOMPARE(digest.size(), 16); // raw bytes, not text
        QCOMPARE(digest.toHex(), hex);
        // The rows hold ASCII text alone, so the bytes of the text are the same in Latin-1 and
        // UTF-8 and one digest serves both functions.
        QCOMPARE(AuxStr::md5OfText(QString::fromLatin1(bytes)).toHex(), hex);
    }

    void enclose() { QCOMPARE(AuxStr::enclose("b", "<", ">"), QStringLiteral("<b>")); }

    // A quote opens a quoted field only at the field's start; in a"b it is an ordinary character.
    // Doubled quotes become one whether or not the outer quotes are stripped. A quote that does
    // not close stays in the text, and separators behind it no longer split. An empty line has no
    // fields, while a lone separator has two empty ones.
    void splitCsv_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty line") << ""
                                    << "," << true << QStringList();
        QTest::newRow("plain") << "a,b,c"
                               << "," << true << QStringList{"a", "b", "c"};
        QTest::newRow("trailing separator") << "a,b,"
                                            << "," << true << QStringList{"a", "b", ""};
        QTest::newRow("leading separator") << ",a"
                                           << "," << true << QStringList{"", "a"};
        QTest::newRow("only a separator") << ","
                                          << "," << true << QStringList{"", ""};
        QTest::newRow("quoted separator, stripped") << "\"a,b\",c"
                                                    << "," << true << QStringList{"a,b", "c"};
        QTest::newRow("quoted separator, kept") << "\"a,b\",c"
                                                << "," << false << QStringList{"\"a,b\"", "c"};
        QTest::newRow("doubled quote, stripped") << "\"say \"\"hi\"\"\",x"
                                                 << "," << true << QStringList{"say \"hi\"", "x"};
        QTest::newRow("doubled quote, kept") << "\"say \"\"hi\"\"\",x"
                                             << "," << false << QStringList{"\"say \"hi\"\"", "x"};
        QTest::newRow("empty quoted field") << "\"\",x"
                                            << "," << true << QStringList{"", "x"};
        QTest::newRow("quote inside a plain field") << "a\"b,c"
                                                    << "," << true << QStringList{"a\"b", "c"};
        QTest::newRow("unclosed quote takes the rest") << "x,\"abc,def"
                                                       << "," << true << QStringList{"x", "\"abc,def"};
        QTest::newRow("other separator") << "a;b,c"
                                         << ";" << true << QStringList{"a", "b,c"};
        QTest::newRow("unquoted blanks stay") << " a , b"
                                              << "," << true << QStringList{" a ", " b"};
    }
    void splitCsv()
    {
        QFETCH(QString, line);
        QFETCH(QString, sep);
        QFETCH(bool, strip);
        QFETCH(QStringList, fields);
        // The column holds a string, but splitCsv takes a single character as separator, hence
        // at(0).
        QCOMPARE(AuxStr::splitCsv(line, sep.at(0), strip), fields);
    }

    // RFC 4180: only a field holding a comma, a quote, CR or LF is quoted.
    void csvField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain path stays") << "/p/a b.jpg"
                                          << "/p/a b.jpg";
        QTest::newRow("empty stays") << ""
                                     << "";
        QTest::newRow("comma") << "/p/a,b.jpg"
                               << "\"/p/a,b.jpg\"";
        QTest::newRow("quote doubled") << "/p/say \"hi\".jpg"
                                       << "\"/p/say \"\"hi\"\".jpg\"";
        QTest::newRow("line feed") << "/p/a\nb"
                                   << "\"/p/a\nb\"";
        QTest::newRow("carriage return") << "/p/a\rb"
                                         << "\"/p/a\rb\"";
        QTest::newRow("semicolon and hash stay") << "/p/a;b#c"
                                                 << "/p/a;b#c";
    }
    void csvField()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(AuxStr::csvField(field), written);
        // Reads the written field back with a second field behind it. An unquoted comma would give
        // three fields, and a quote left undoubled would end the field too early.
        QCOMPARE(AuxStr::splitCsv(written + ",x"), QStringList({field, "x"}));
    }

    // Records come back raw, with their quotes and inner line breaks, ready for splitCsv. An open
    // quote may reach over at most 16 further lines: closing on the 16th gives one record, closing
    // on the 17th gives 18 records of one line each. So a stray quote costs its own line and does
    // not draw in the rest of the text.
    void csvRecordReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("plain lines") << "a,b\nc,d\n" << QStringList{"a,b", "c,d"};
        QTest::newRow("line break in a quoted field") << "\"a\nb\",c\nd,e\n" << QStringList{"\"a\nb\",c", "d,e"};
        QTest::newRow("two line breaks, doubled quote") << "x,\"1\n\"\"2\n3\"\ny\n"
                                                        << QStringList{"x,\"1\n\"\"2\n3\"", "y"};
        QTest::newRow("quote inside a plain field does not open") << "a\"b,c\nd\n" << QStringList{"a\"b,c", "d"};
        QTest::newRow("a quote that closes nowhere swallows nothing") << "\"a,b\nc,d\n" << QStringList{"\"a,b", "c,d"};
        QTest::newRow("a quote that closes too late swallows nothing")
            << "\"a\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\"\n"
            << QStringList{"\"a", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                           "9",   "10", "11", "12", "13", "14", "15", "16", "17\""};
        QTest::newRow("a quote that closes at the last line it may")
            << "\"a\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\"\nz\n"
            << QStringList{"\"a\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\"", "z"};
        QTest::newRow("no last line end") << "a,b" << QStringList{"a,b"};
    }
    void csvRecordReader()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, records);
        QTextStream ts(&text, QIODevice::ReadOnly);
        AuxStr::CsvRecordReader reader(ts);
        QStringList got;
        QString record;
        while (reader.next(record))
            got << record;
        QCOMPARE(got, records);
        // The call that returns false also clears the record, so the last one read does not linger
        // in the caller's variable.
        QVERIFY(record.isEmpty());
    }

    // The line is cut at the first "#" before it is split, so quotes give no protection: from
    // "x#y",z just the opening quote and the x remain, and the quote goes as well. A line that is
    // nothing but a comment gives one empty field, an empty line gives none.
    void splitCsvCut_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("comment after fields") << "p1,p2 #note" << QStringList{"p1", "p2 "};
        QTest::newRow("comment line") << "#comment" << QStringList{""};
        QTest::newRow("no comment") << "a,b" << QStringList{"a", "b"};
        QTest::newRow("later fields dropped") << "a#x,b,c" << QStringList{"a"};
        QTest::newRow("quotes do not protect") << "\"x#y\",z" << QStringList{"x"};
        QTest::newRow("quotes stripped") << "\"a,b\",c" << QStringList{"a,b", "c"};
        QTest::newRow("empty line") << "" << QStringList();
    }
    void splitCsvCut()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(AuxStr::splitCsvCut(line, "#", ','), fields);
    }

    // The codes: 0 is a character equal to its partner, 3 one paired with a different character, 2
    // an extra one between paired characters, 9 one before or after the stretch where the names
    // overlap, and -1 stands throughout when nothing was aligned. For abc in xabcx the longer name
    // gets 9, 0, 0, 0, 9. Each result has as many codes as its name has characters.
    void diff_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<Codes>("codesA");
        QTest::addColumn<Codes>("codesB");
        QTest::newRow("last character differs") << "img01"
                                                << "img02" << Codes{0, 0, 0, 0, 3} << Codes{0, 0, 0, 0, 3};
        QTest::newRow("a inside b") << "abc"
                                    << "xabcx" << Codes{0, 0, 0} << Codes{9, 0, 0, 0, 9};
        QTest::newRow("extra character in a") << "abxc"
                                              << "abc" << Codes{0, 0, 2, 0} << Codes{0, 0, 0};
        QTest::newRow("extra character in b") << "abc"
                                              << "abxc" << Codes{0, 0, 0} << Codes{0, 0, 2, 0};
        // equal costs prefer the diagonal step, so "a" is paired with "b" rather than left out
        QTest::newRow("tie prefers diagonal") << "ac"
                                              << "abc" << Codes{3, 0} << Codes{9, 3, 0};
        QTest::newRow("a empty") << ""
                                 << "abc" << Codes{} << Codes{-1, -1, -1};
        QTest::newRow("b empty") << "ab"
                                 << "" << Codes{-1, -1} << Codes{};
        QTest::newRow("case matters") << "A"
                                      << "a" << Codes{3} << Codes{3};
    }
    void diff()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(Codes, codesA);
        QFETCH(Codes, codesB);
        // Filled with a stray value beforehand, so that a diff which appended to the vectors
        // instead of replacing their content would fail.
        Codes gotA{7};
        Codes gotB{7};
        AuxStr::diff(a, b, gotA, gotB);
        QCOMPARE(gotA, codesA);
        QCOMPARE(gotB, codesB);
    }

    // Positive codes open a run whatever their value, and neighbours share it: 9, 9, 0, 3, 2, -1
    // on abcdef marks ab and de. Both 0 and -1 stay unmarked. When there are fewer codes than
    // characters, nothing is marked. Escaping applies to the characters of the name and not to the
    // markers around them, and it happens without codes too.
    void emphasize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Codes>("codes");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("result");
        QTest::newRow("runs of 2, 3 and 9") << "abcdef" << Codes{9, 9, 0, 3, 2, -1} << false << "<ab>c<de>f";
        QTest::newRow("run to the end is closed") << "abc" << Codes{0, 3, 3} << false << "a<bc>";
        QTest::newRow("nothing different") << "abc" << Codes{0, -1, 0} << false << "abc";
        QTest::newRow("codes too short") << "abc" << Codes{3, 3} << false << "abc";
        QTest::newRow("no codes") << "abc" << Codes{} << false << "abc";
        QTest::newRow("markup copied unchanged") << "<i>" << Codes{0, 3, 0} << false << "<<i>>";
        QTest::newRow("escaped inside and outside runs") << "a&<b" << Codes{0, 3, 3, 0} << true << "a<&amp;&lt;>b";
        QTest::newRow("escaped without codes") << "x & y" << Codes{} << true << "x &amp; y";
    }
    void emphasize()
    {
        QFETCH(QString, name);
        QFETCH(Codes, codes);
        QFETCH(bool, escape);
        QFETCH(QString, result);
        QCOMPARE(AuxStr::emphasize(name, codes, "<", ">", escape), result);
    }

    // Both names are changed in place. A suffix such as " (2)" lies behind the overlap and becomes
    // a single run. With one name empty there is no alignment, the codes are -1, and the other
    // name stays unmarked instead of being marked from end to end.
    void emphasizeDiff_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("resultA");
        QTest::addColumn<QString>("resultB");
        QTest::newRow("numbered names") << "img01"
                                        << "img02"
                                        << "img0[1]"
                                        << "img0[2]";
        QTest::newRow("a inside b") << "abc"
                                    << "xabcx"
                                    << "abc"
                                    << "[x]abc[x]";
        QTest::newRow("copy suffix is one run") << "IMG_1234"
                                                << "IMG_1234 (2)"
                                                << "IMG_1234"
                                                << "IMG_1234[ (2)]";
        QTest::newRow("two runs") << "a1b2c"
                                  << "a9b8c"
                                  << "a[1]b[2]c"
                                  << "a[9]b[8]c";
        QTest::newRow("one name empty") << ""
                                        << "abc"
                                        << ""
                                        << "abc";
        QTest::newRow("identical") << "same.jpg"
                                   << "same.jpg"
                                   << "same.jpg"
                                   << "same.jpg";
    }
    void emphasizeDiff()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, resultA);
        QFETCH(QString, resultB);
        AuxStr::emphasizeDiff(a, b, "[", "]");
        QCOMPARE(a, resultA);
        QCOMPARE(b, resultB);
    }

    void overlongNamesAreLeftAlone()
    {
        // far beyond any file name: not aligned, so both stay as they are
        QString a(70000, QLatin1Char('a'));
        // Differs from a by one character at the end, which a real alignment would mark; unchanged
        // names therefore show that the alignment was left out. Comparing each character with each
        // would be 70000 * 70001, about 4.9 billion, steps.
        QString b = a + QLatin1Char('b');
        const QString a0 = a;
        const QString b0 = b;
        AuxStr::emphasizeDiff(a, b, "[", "]");
        QCOMPARE(a, a0);
        QCOMPARE(b, b0);
        Codes codesA;
        Codes codesB;
        AuxStr::diff(a0, b0, codesA, codesB);
        // Even without an alignment the vectors are as long as the names, filled with -1, so code
        // that walks names and codes together still finds a code for each character.
        QCOMPARE(codesA, Codes(a0.size(), -1));
        QCOMPARE(codesB, Codes(b0.size(), -1));
    }

    // The head holds quotes, a colon and semicolons, and is put in exactly as given.
    void emphasizeDiffWithSettingsMarkup()
    {
        QString a = "img01";
        QString b = "img02";
        const QString head = "<span style=\"font-weight:bold; background:#ffff00;\">";
        const QString tail = "</span>";
        AuxStr::emphasizeDiff(a, b, head, tail);
        QCOMPARE(a, QStringLiteral("img0<span style=\"font-weight:bold; background:#ffff00;\">1</span>"));
        QCOMPARE(b, QStringLiteral("img0<span style=\"font-weight:bold; background:#ffff00;\">2</span>"));
    }
};

QTEST_GUILESS_MAIN(TestAuxStr)
#include "TestAuxStr.moc"
