/*
 * Pins the fixed texts, the constant PI2 and the two match style tables of AuxConst to literal
 * values. Each style test takes a key, a colour and a tool tip from its data slot, looks the key
 * up with findMatchStyle in one of the tables and compares the entry that comes back. An empty
 * colour in a row stands for a key that must find nothing, so a null pointer is then the right
 * result.
 */
#include "core/AuxConst.h"

#include <QtTest>

class TestAuxConst : public QObject
{
    Q_OBJECT
private slots:
    void fixedTexts()
    {
        QCOMPARE(AuxConst::STR_FILE_NOT_FOUND, QStringLiteral("File Not Found"));
        QCOMPARE(AuxConst::STR_LOW_MEMORY, QStringLiteral("Low Memory"));
        // The text has to hold two place markers, since each arg call fills the lowest-numbered
        // one left: 640 goes in first, then 480.
        QCOMPARE(AuxConst::STR_OUT_OF_MEMORY.arg(640).arg(480), QStringLiteral("Out of memory: 640 x 480"));
    }

    void twoPi() { QCOMPARE(AuxConst::PI2, 6.283185307179586); }

    void binGroupStyles_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("1:1:1") << QByteArray("1:1:1") << "#32cd32"
                               << "same md5, same fname, same dname";
        QTest::newRow("1:1:0") << QByteArray("1:1:0") << "#c0ffc0"
                               << "same md5, same fname, diff dname";
        QTest::newRow("1:0") << QByteArray("1:0") << "#ffffc0"
                             << "same md5, diff fname";
        QTest::newRow("0:1") << QByteArray("0:1") << "#ffd0a0"
                             << "other include another";
        // The key carries a share behind its class, so the lookup has to lead 0:0..50% to the
        // #ffc0c0 style without asking for equal keys.
        QTest::newRow("0:0 with share") << QByteArray("0:0..50%") << "#ffc0c0"
                                        << "same part file";
        QTest::newRow("no match") << QByteArray("") << ""
                                  << "";
        QTest::newRow("unknown") << QByteArray("2:0") << ""
                                 << "";
    }
    void binGroupStyles()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, color);
        QFETCH(QString, toolTip);
        const AuxConst::MatchStyle* s = AuxConst::findMatchStyle(AuxConst::binGroupMatchStyles(), key);
        // Pointers are compared: the QByteArray and the QString form of a key must lead to the
        // very same entry, or both to null.
        const AuxConst::MatchStyle* t = AuxConst::findMatchStyle(AuxConst::binGroupMatchStyles(), QString(key));
        QCOMPARE(s, t);
        if (color.isEmpty()) {
            QVERIFY(s == nullptr);
            return;
        }
        QVERIFY(s != nullptr);
        QCOMPARE(s->color.name(), color);
        QCOMPARE(QString(s->toolTip), toolTip);
    }

    void binFileStyles_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("1:1") << "1:1"
                             << "#c0ffc0"
                             << "same feature, same fname";
        QTest::newRow("1:0") << "1:0"
                             << "#ffffc0"
                             << "same feature, diff fname";
        QTest::newRow("0:0") << "0:0"
                             << "#ffc0c0"
                             << "diff feature";
        // 0:1 does have a style in the group table, so this row shows that the two tables are kept
        // apart.
        QTest::newRow("0:1 is not a file class") << "0:1"
                                                 << ""
                                                 << "";
    }
    void binFileStyles()
    {
        QFETCH(QString, key);
        QFETCH(QString, color);
        QFETCH(QString, toolTip);
        const AuxConst::MatchStyle* s = AuxConst::findMatchStyle(AuxConst::binFileMatchStyles(), key);
        if (color.isEmpty()) {
            QVERIFY(s == nullptr);
            return;
        }
        QVERIFY(s != nullptr);
        QCOMPARE(s->color.name(), color);
        QCOMPARE(QString(s->toolTip), toolTip);
    }
};

QTEST_GUILESS_MAIN(TestAuxConst)
#include "TestAuxConst.moc"
