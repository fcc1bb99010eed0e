// Pairing the files of two folders by similarity, on hand-made tables.
#include "gui/fileview/FileViewPairing.h"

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
};

QTEST_APPLESS_MAIN(TestFileViewPairing)
#include "TestFileViewPairing.moc"
