/*
 * Checks how the printf-style setting for similarity values is vetted and then used to turn a
 * number into text. Each case stores a format in the shared settings object, then asks Feature
 * either for the format it accepts or for the finished text. A setting with exactly one plain
 * floating-point conversion passes unchanged, while the refused ones fall back to %4.2f. Because
 * the settings are process-wide, they are dropped before each case and once more at the end.
 */
#include "core/IniMng.h"
#include "features/Feature.h"

#include <QtTest>

class TestFeature : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row as well, so a format set by one row cannot reach
    // the next.
    void init() { IniMng::release(); }
    void cleanupTestCase() { IniMng::release(); }

    void simValFormat_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("format");
        QTest::newRow("shipped") << "%4.2f"
                                 << "%4.2f";
        QTest::newRow("precision only") << "%.3f"
                                        << "%.3f";
        QTest::newRow("exponent") << "%10.3E"
                                  << "%10.3E";
        QTest::newRow("general with flags") << "%-+08g"
                                            << "%-+08g";
        // The doubled percent sign prints a literal one and takes no argument, so this still
        // counts as a single conversion.
        QTest::newRow("text and percent sign") << "sim %5.1f%%"
                                               << "sim %5.1f%%";
        QTest::newRow("string conversion") << "%s"
                                           << "%4.2f";
        // %n would store through a pointer argument, but only a double is passed, so one valid
        // conversion after it does not rescue the setting.
        QTest::newRow("write-back conversion") << "%n%4.2f"
                                               << "%4.2f";
        QTest::newRow("integer conversion") << "%d"
                                            << "%4.2f";
        QTest::newRow("two conversions") << "%4.2f/%4.2f"
                                         << "%4.2f";
        QTest::newRow("no conversion") << "sim"
                                       << "%4.2f";
        QTest::newRow("empty") << ""
                               << "%4.2f";
        // The star takes its width from an extra int argument that a lone double does not supply.
        QTest::newRow("width from an argument") << "%*f"
                                                << "%4.2f";
        QTest::newRow("huge width") << "%999f"
                                    << "%4.2f";
        QTest::newRow("huge precision") << "%.100f"
                                        << "%4.2f";
        // The L modifier promises a long double, which does not match the double being formatted.
        QTest::newRow("length modifier") << "%4.2Lf"
                                         << "%4.2f";
        QTest::newRow("lone percent sign") << "%4.2f %"
                                           << "%4.2f";
    }
    void simValFormat()
    {
        QFETCH(QString, setting);
        QFETCH(QString, format);
        IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, setting);
        QCOMPARE(Feature::simValFormat(), format);
    }

    void simValText_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("shipped") << "%4.2f" << 0.8125 << QByteArray("0.81");
        // 0.5 gives the five characters 0.500, and the width of 6 adds one leading space.
        QTest::newRow("padded") << "%6.3f" << 0.5 << QByteArray(" 0.500");
        QTest::newRow("exponent") << "%.1e" << 0.25 << QByteArray("2.5e-01");
        QTest::newRow("refused format") << "%s" << 1.0 << QByteArray("1.00");
    }
    void simValText()
    {
        QFETCH(QString, setting);
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, setting);
        // The user's locale never changes the decimal point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QByteArray got = Feature::simValText(value);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the German locale set for later tests.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(got, text);
    }
    // A format set between two texts applies to the second (the texts keep the format they
    // read until a setting changes).
    void simValTextFollowsAChangedFormat()
    {
        IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, "%4.2f");
        QCOMPARE(Feature::simValText(0.5), QByteArray("0.50"));
        IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, "%5.3f");
        QCOMPARE(Feature::simValText(0.5), QByteArray("0.500"));
        // Dropping the settings must also end the use of %5.3f, so the text goes back to two
        // decimals.
        IniMng::release();
        QCOMPARE(Feature::simValText(0.5), QByteArray("0.50"));
    }
};

QTEST_GUILESS_MAIN(TestFeature)
#include "TestFeature.moc"
