// Pairing the files of two folders by similarity, and the numbering check of file names, on
// hand-made tables.
#include "gui/dialogs/FileViewPairing.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace FileViewPairing;

namespace {

// "a-b" per pair, in the order taken
QString pairsText(const QVector<Pair>& pairs)
{
    QStringList out;
    for (const Pair& p : pairs)
        out << QString("%1-%2").arg(p.a).arg(p.b);
    return out.join(' ');
}

QString marksText(const QVector<SeqRow>& rows)
{
    QStringList out;
    for (const SeqRow& r : rows) {
        switch (r.mark) {
        case SeqMark::None:
            out << ".";
            break;
        case SeqMark::NoNumber:
            out << "no";
            break;
        case SeqMark::Start0:
            out << "s0";
            break;
        case SeqMark::StartN:
            out << QString("s%1").arg(r.number);
            break;
        case SeqMark::NotIncr:
            out << "inc";
            break;
        }
    }
    return out.join(' ');
}

} // namespace

class TestFileViewPairing : public QObject
{
    Q_OBJECT
private slots:
    void pairs_data()
    {
        QTest::addColumn<int>("nA");
        QTest::addColumn<int>("nB");
        QTest::addColumn<QVector<float>>("table"); // row-major, nA x nB
        QTest::addColumn<QString>("expected");

        // the best pair first, even when it leaves a poor pair for the rest
        QTest::newRow("best first") << 2 << 2 << QVector<float>{0.9f, 0.95f, 0.5f, 0.9f} << "0-1 1-0";
        // all equal: the pair with the highest rows first
        QTest::newRow("all equal") << 2 << 2 << QVector<float>{0.8f, 0.8f, 0.8f, 0.8f} << "1-1 0-0";
        // a tie between (0,2) and (1,0): the higher row of A wins, then (0,...) gets what is left
        QTest::newRow("tie on row of A") << 2 << 3 << QVector<float>{0.1f, 0.2f, 0.7f, 0.7f, 0.3f, 0.2f} << "1-0 0-2";
        // a tie within one row of A: the higher row of B wins
        QTest::newRow("tie on row of B") << 1 << 3 << QVector<float>{0.6f, 0.6f, 0.1f} << "0-1";
        // three on A, one on B: one pass; the other rows stay unpaired
        QTest::newRow("more on A") << 3 << 1 << QVector<float>{0.2f, 0.9f, 0.4f} << "1-0";
        QTest::newRow("more on B") << 1 << 3 << QVector<float>{0.2f, 0.1f, 0.3f} << "0-2";
        // no threshold: zero similarities are paired too
        QTest::newRow("zeros") << 2 << 2 << QVector<float>{0.f, 0.f, 0.f, 0.f} << "1-1 0-0";
        // taking a pair removes both rows: the next pass is the best of what is left, not the
        // second best overall
        QTest::newRow("rows removed") << 3 << 3
                                      << QVector<float>{0.99f, 0.98f, 0.97f, 0.96f, 0.10f, 0.20f, 0.95f, 0.30f, 0.05f}
                                      << "0-0 2-1 1-2";
        QTest::newRow("empty A") << 0 << 3 << QVector<float>{} << "";
        QTest::newRow("wrong table size") << 2 << 2 << QVector<float>{0.5f} << "";
    }
    void pairs()
    {
        QFETCH(int, nA);
        QFETCH(int, nB);
        QFETCH(QVector<float>, table);
        QFETCH(QString, expected);
        const QVector<Pair> got = pairBySimilarity(nA, nB, table);
        QCOMPARE(pairsText(got), expected);
        for (const Pair& p : got)
            QCOMPARE(p.sim, table.at(p.a * nB + p.b));
    }

    // Greedy by value, ties by the highest rows: the same as asking, pass after pass, for the
    // best pair left, on a larger table with many equal values.
    void pairsMatchPassByPass()
    {
        const int nA = 7;
        const int nB = 5;
        QVector<float> table;
        for (int i = 0; i < nA * nB; ++i)
            table << float((i * 37 + 11) % 4) / 4.f; // four values only: plenty of ties
        QVector<bool> freeA(nA, true);
        QVector<bool> freeB(nB, true);
        QVector<Pair> expected;
        for (int pass = 0; pass < 5; ++pass) {
            Pair best;
            for (int a = 0; a < nA; ++a)
                for (int b = 0; b < nB; ++b) {
                    if (!freeA[a] || !freeB[b])
                        continue;
                    const float s = table[a * nB + b];
                    if (best.a < 0 || s >= best.sim) // ">=": later (higher) rows win ties
                        best = Pair{a, b, s};
                }
            freeA[best.a] = freeB[best.b] = false;
            expected << best;
        }
        QCOMPARE(pairsText(pairBySimilarity(nA, nB, table)), pairsText(expected));
    }

    // A NaN similarity never pushes a number out of its place.
    void nanComesLast()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const QVector<Pair> got = pairBySimilarity(2, 2, QVector<float>{nan, 0.1f, 0.2f, nan});
        QCOMPARE(pairsText(got), QString("1-0 0-1"));
        QCOMPARE(pairsText(pairBySimilarity(1, 2, QVector<float>{nan, nan})), QString("0-1"));
        QVERIFY(std::isnan(pairBySimilarity(1, 1, QVector<float>{nan}).at(0).sim));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("has");
        QTest::addColumn<int>("number");
        QTest::newRow("before suffix") << "img12.jpg" << true << 12;
        QTest::newRow("last run") << "a12b34.jpg" << true << 34;
        QTest::newRow("leading zeros") << "p007.png" << true << 7;
        QTest::newRow("digits in suffix") << "x1.mp4" << true << 4;
        QTest::newRow("none") << "cover.jpg" << false << 0;
        QTest::newRow("too large") << "p99999999999.jpg" << false << 0;
        QTest::newRow("int max") << "p2147483647.jpg" << true << 2147483647;
    }
    void numbers()
    {
        QFETCH(QString, name);
        QFETCH(bool, has);
        QFETCH(int, number);
        int n = -1;
        QCOMPARE(nameNumber(name, &n), has);
        if (has)
            QCOMPARE(n, number);
    }

    void sequence_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("first");
        QTest::newRow("start 0") << QStringList{"img0.jpg", "img1.jpg", "img2.jpg"} << "s0 . ." << 0;
        QTest::newRow("run from 1") << QStringList{"a1.jpg", "a2.jpg", "a3.jpg"} << ". . ." << 3;
        QTest::newRow("gaps") << QStringList{"x.jpg", "p2.jpg", "p3.jpg", "p5.jpg"} << "no s2 . inc" << 0;
        QTest::newRow("gap then on") << QStringList{"a1.jpg", "a3.jpg", "a4.jpg"} << ". inc ." << 1;
        QTest::newRow("unnumbered inside") << QStringList{"a1.jpg", "cover.jpg", "a2.jpg"} << ". no ." << 1;
        QTest::newRow("no numbers") << QStringList{"x.jpg", "y.jpg"} << "no no" << 0;
        QTest::newRow("too large is no number") << QStringList{"p1.jpg", "p99999999999.jpg", "p2.jpg"} << ". no ." << 1;
        QTest::newRow("int max then any") << QStringList{"p2147483647.jpg", "p1.jpg"} << "s2147483647 inc" << 0;
        QTest::newRow("empty") << QStringList{} << "" << 0;
    }
    void sequence()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, marks);
        QFETCH(int, first);
        const QVector<SeqRow> rows = checkSequence(names);
        QCOMPARE(marksText(rows), marks);
        QCOMPARE(firstMarked(rows), first);
    }

    void scrollRow_data()
    {
        QTest::addColumn<int>("firstA");
        QTest::addColumn<int>("countA");
        QTest::addColumn<int>("firstB");
        QTest::addColumn<int>("countB");
        QTest::addColumn<int>("row");
        QTest::newRow("no marks") << 10 << 10 << 8 << 8 << 0;
        QTest::newRow("step back") << 5 << 10 << 10 << 10 << 4;
        QTest::newRow("mark at 0") << 0 << 10 << 10 << 10 << 0;
        QTest::newRow("lower of two") << 7 << 10 << 3 << 10 << 2;
        // min(5, 3) is the smaller count: no step back
        QTest::newRow("at smaller count") << 5 << 10 << 3 << 3 << 3;
    }
    void scrollRow()
    {
        QFETCH(int, firstA);
        QFETCH(int, countA);
        QFETCH(int, firstB);
        QFETCH(int, countB);
        QFETCH(int, row);
        QCOMPARE(firstScrollRow(firstA, countA, firstB, countB), row);
    }
};

QTEST_APPLESS_MAIN(TestFileViewPairing)
#include "TestFileViewPairing.moc"
