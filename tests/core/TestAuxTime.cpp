/*
 * Checks the conversion of seconds to text, the text of the current time and two stopwatches that
 * run independently. Real time passes in these tests, so they compare against ranges. The order of
 * the functions matters: Qt Test runs them as declared, and the first one needs a progress
 * stopwatch that has not been restarted yet.
 */
#include "core/AuxTime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

class TestAuxTime : public QObject
{
    Q_OBJECT
private slots:
    // must run before anything restarts the progress stopwatch
    void stopwatchBeforeFirstRestartReadsTimeOfDay()
    {
        const double expected = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        // Without a restart the stopwatch counts from midnight, so the elapsed seconds equal the
        // time of day; two seconds allow for a slow call.
        QVERIFY(qAbs(AuxTime::progressElapsedSec() - expected) < 2.0);
    }

    // Up to 60 the plain number is kept, from 61 on it is minutes and seconds, from 3600 on hours
    // come in front. Hours do not turn into days: 90061 is 25 * 3600 + 61 and gives 25:01:01.
    void secToText_data()
    {
        QTest::addColumn<qint64>("sec");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-5) << "-5";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("60") << qint64(60) << "60";
        QTest::newRow("61") << qint64(61) << "01:01";
        QTest::newRow("3599") << qint64(3599) << "59:59";
        QTest::newRow("3600") << qint64(3600) << "01:00:00";
        QTest::newRow("3661") << qint64(3661) << "01:01:01";
        QTest::newRow("86399") << qint64(86399) << "23:59:59";
        QTest::newRow("86400") << qint64(86400) << "24:00:00";
        QTest::newRow("day, hour, minute, second") << qint64(90061) << "25:01:01";
        QTest::newRow("many days") << qint64(360000 * 10 + 59) << "1000:00:59";
    }
    void secToText()
    {
        QFETCH(qint64, sec);
        QFETCH(QString, text);
        QCOMPARE(AuxTime::secToText(sec), text);
    }

    void nowText()
    {
        // The millisecond added on both sides allows for rounding in the text.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        const QString text = AuxTime::nowText();
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        QVERIFY2(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}$").match(text).hasMatch(),
                 qPrintable(text));
        const QDateTime parsed = QDateTime::fromString(text, "yyyy/MM/dd hh:mm:ss.zzz");
        QVERIFY(parsed.isValid());
        QVERIFY(parsed >= before && parsed <= after);
    }

    void stopwatchesRunApart()
    {
        AuxTime::restart();
        QThread::msleep(120);
        AuxTime::progressRestart();
        QThread::msleep(60);
        const double general = AuxTime::elapsedSec();
        const double progress = AuxTime::progressElapsedSec();
        // The general stopwatch spans both pauses, 120 + 60 = 180 ms, the progress one just the
        // second. The upper bound is wide because a sleep may last longer than asked.
        QVERIFY2(general >= 0.18 && general < 5.0, qPrintable(QString::number(general)));
        QVERIFY2(progress >= 0.06 && progress < general, qPrintable(QString::number(progress)));
        AuxTime::restart();
        QVERIFY(AuxTime::elapsedSec() < 0.1);
    }
};

QTEST_GUILESS_MAIN(TestAuxTime)
#include "TestAuxTime.moc"
