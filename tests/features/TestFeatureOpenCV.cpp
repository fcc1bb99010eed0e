/*
 * Checks the sparse histogram value type as a plain data holder: similarity, equality, memory
 * estimate, emptiness, list comparison and stream format, without extracting anything from an
 * image. featureOf fills the public bins map directly, so the expected numbers can be worked out
 * by hand. Where a test has a partner slot ending in _data, Qt Test runs the partner first and
 * then calls the test once for each row of its table. Symmetric operations are tried in both
 * directions, and reads go into features that already hold a bin, so leftovers would show.
 */
#include "features/FeatureOpenCV.h"

#include <QtTest>

namespace {

using Bins = QMap<int, float>;

FeatureOpenCV featureOf(const Bins& bins)
{
    FeatureOpenCV f;
    f.bins = bins;
    return f;
}

} // namespace

// QFETCH moves values through QVariant, so the QList<FeatureOpenCV> columns of
// compFeatureList_data need the element type registered here.
Q_DECLARE_METATYPE(FeatureOpenCV)

class TestFeatureOpenCV : public QObject
{
    Q_OBJECT
private slots:
    void simVal_data()
    {
        QTest::addColumn<Bins>("a");
        QTest::addColumn<Bins>("b");
        QTest::addColumn<float>("sim");
        // Only bin 5 is in both maps, so the score is min(0.6, 0.3) = 0.3. Bins 7 and 9 have no
        // partner and add nothing.
        QTest::newRow("intersection") << Bins{{5, 0.6f}, {7, 0.4f}} << Bins{{5, 0.3f}, {9, 0.7f}} << 0.3f;
        QTest::newRow("smaller map walked") << Bins{{1, 0.2f}, {2, 0.3f}, {3, 0.5f}} << Bins{{3, 0.4f}} << 0.4f;
        QTest::newRow("equal") << Bins{{1, 0.25f}, {40, 0.75f}} << Bins{{1, 0.25f}, {40, 0.75f}} << 1.0f;
        QTest::newRow("no common bin") << Bins{{1, 0.5f}, {2, 0.5f}} << Bins{{3, 1.0f}} << 0.0f;
        QTest::newRow("empty vs histogram") << Bins{} << Bins{{3, 1.0f}} << 0.0f;
        QTest::newRow("both empty") << Bins{} << Bins{} << 0.0f;
    }
    void simVal()
    {
        QFETCH(Bins, a);
        QFETCH(Bins, b);
        QFETCH(float, sim);
        const FeatureOpenCV fa = featureOf(a);
        const FeatureOpenCV fb = featureOf(b);
        // The score has to be the same from either side, whichever map has fewer bins.
        const float ab = fa.simVal(&fb);
        const float ba = fb.simVal(&fa);
        QVERIFY(!qIsNaN(ab) && !qIsNaN(ba));
        // QCOMPARE on floats allows a tiny relative error, but with an expected 0 that margin
        // vanishes and the result has to be exactly 0.
        QCOMPARE(ab, sim);
        QCOMPARE(ba, sim);
    }

    void equality_data()
    {
        QTest::addColumn<Bins>("a");
        QTest::addColumn<Bins>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << Bins{{1, 0.5f}, {2, 0.5f}} << Bins{{1, 0.5f}, {2, 0.5f}} << true;
        QTest::newRow("other bin") << Bins{{1, 0.5f}, {2, 0.5f}} << Bins{{1, 0.5f}, {3, 0.5f}} << false;
        // The two weights are neighbouring values a couple of float steps apart. Equality is
        // exact, so they differ although a fuzzy comparison would accept them.
        QTest::newRow("other weight") << Bins{{1, 0.5f}} << Bins{{1, 0.5000001f}} << false;
        // A stored bin of weight 0 still counts as a difference: the maps are compared as they
        // are, not by what they add to a score.
        QTest::newRow("more bins") << Bins{{1, 0.5f}} << Bins{{1, 0.5f}, {2, 0.0f}} << false;
        QTest::newRow("both empty") << Bins{} << Bins{} << true;
    }
    void equality()
    {
        QFETCH(Bins, a);
        QFETCH(Bins, b);
        QFETCH(bool, equal);
        QCOMPARE(featureOf(a) == featureOf(b), equal);
        QCOMPARE(featureOf(b) == featureOf(a), equal);
        QCOMPARE(featureOf(a) != featureOf(b), !equal);
    }

    void memSize()
    {
        QCOMPARE(FeatureOpenCV().memSize(), 100);
        Bins bins;
        for (int i = 0; i < 40; ++i)
            bins.insert(i * 3, 1.0f / 40);
        // An empty feature reports 100 and each bin adds 66, so 100 + 40 * 66 = 2740. The keys i *
        // 3 are distinct, which gives exactly 40 bins.
        QCOMPARE(featureOf(bins).memSize(), 2740);
    }

    void emptiness()
    {
        FeatureOpenCV f = featureOf({{1, 1.0f}});
        QVERIFY(!f.isEmpty());
        QVERIFY(!static_cast<const Feature&>(f).isEmpty());
        f.clear();
        QVERIFY(f.isEmpty());
        QVERIFY(static_cast<const Feature&>(f).isEmpty());
    }

    void compFeatureList_data()
    {
        using L = QList<FeatureOpenCV>;
        QTest::addColumn<L>("a");
        QTest::addColumn<L>("b");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("same");
        const FeatureOpenCV p = featureOf({{1, 1.0f}}), q = featureOf({{2, 1.0f}}), r = featureOf({{3, 1.0f}}),
                            s = featureOf({{4, 1.0f}});
        QTest::newRow("1: first equal") << L{p, q} << L{p} << 1 << true;
        QTest::newRow("1: one list empty") << L{p} << L{} << 1 << false;
        // The lengths are 4 and 5, and index 2 holds r in one list and p in the other. They still
        // match, because the end s is found at index 3 in the first list and at index 4 in the
        // second.
        QTest::newRow("2: ends from each list's own end") << L{p, q, r, s} << L{p, q, p, r, s} << 2 << true;
        QTest::newRow("2: second differs") << L{p, q} << L{p, r} << 2 << false;
        QTest::newRow("3: equal") << L{p, q, r} << L{p, q, r} << 3 << true;
        QTest::newRow("3: lengths differ") << L{p, q} << L{p, q, r} << 3 << false;
        QTest::newRow("0: anything") << L{p} << L{q} << 0 << true;
        QTest::newRow("4: anything") << L{p} << L{q} << 4 << true;
    }
    void compFeatureList()
    {
        using L = QList<FeatureOpenCV>;
        QFETCH(L, a);
        QFETCH(L, b);
        QFETCH(int, type);
        QFETCH(bool, same);
        QCOMPARE(FeatureOpenCV::compFeatureList(a, b, type), same);
    }

    void listContains()
    {
        const QList<FeatureOpenCV> list{featureOf({{1, 0.5f}, {2, 0.5f}}), featureOf({{7, 1.0f}})};
        QVERIFY(FeatureOpenCV::listContains(list, featureOf({{7, 1.0f}})));
        // This feature shares bin 1 and its weight with the first list entry. A partial overlap is
        // not containment.
        QVERIFY(!FeatureOpenCV::listContains(list, featureOf({{1, 0.5f}, {3, 0.5f}})));
    }

    void stream()
    {
        // Highest bin first, each a qint32 bin and the weight as an 8-byte double.
        const FeatureOpenCV f = featureOf({{1, 0.5f}, {7, 0.25f}});
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            // The stream version is pinned so that the bytes compared below do not depend on the
            // default of the Qt in use.
            s.setVersion(QDataStream::Qt_5_2);
            s << f;
        }
        QCOMPARE(bytes.toHex(), QByteArray("00000002"
                                           "00000007"
                                           "3fd0000000000000"
                                           "00000001"
                                           "3fe0000000000000"));
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        // Bin 99 is in the target beforehand, so a read that merges instead of replacing fails the
        // comparison.
        FeatureOpenCV back = featureOf({{99, 1.0f}});
        in >> back;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(back == f);
    }

    void streamRoundTrip()
    {
        Bins bins;
        // 37 shares no factor with 800, so the 40 keys are distinct, and they wrap: i = 22 gives
        // 814 % 800 = 14. Most weights are not exact binary fractions, yet they have to survive
        // the trip through double unchanged.
        for (int i = 0; i < 40; ++i)
            bins.insert(i * 37 % 800, 1.0f / float(i + 3));
        const FeatureOpenCV f = featureOf(bins);
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            s << f << FeatureOpenCV();
        }
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        FeatureOpenCV back, empty = featureOf({{1, 1.0f}});
        in >> back >> empty;
        QVERIFY(back == f);
        QVERIFY(empty.isEmpty());
        QVERIFY(in.atEnd());
    }

    void streamDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The first pair is complete (bin 7, weight 0.25) and the second stops two bytes into its
        // weight. The complete pair has to be dropped as well.
        QTest::newRow("truncated pair") << QByteArray::fromHex("00000002000000073fd0000000000000000000013fe0");
        QTest::newRow("count beyond the data") << QByteArray::fromHex("7fffffff000000073fd0000000000000");
        QTest::newRow("negative count") << QByteArray::fromHex("ffffffff");
    }
    void streamDamaged()
    {
        QFETCH(QByteArray, bytes);
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        FeatureOpenCV back = featureOf({{99, 1.0f}});
        in >> back;
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(back.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFeatureOpenCV)
#include "TestFeatureOpenCV.moc"
