/*
 * Pins down the average-hash feature: the bit-count table, the similarity of two hashes, equality,
 * list comparison and the stream format. Similarity is one minus the share of differing bits,
 * looked up through a global table that is filled once before the tests run. Small helpers build
 * hashes from raw bytes or hex text, so each expected value can be worked out by hand. The stream
 * tests fix the exact bytes and check what a reader is left with when the data ends early.
 */
#include "features/FeatureAvgHash.h"

#include <QBuffer>
#include <QtTest>

// Lets the lists of hashes travel through QTest columns and QFETCH, which need a registered
// metatype for the element.
Q_DECLARE_METATYPE(FeatureAvgHash)

namespace {

FeatureAvgHash hashOf(const QByteArray& bytes)
{
    FeatureAvgHash h;
    h.hashBytes = bytes;
    return h;
}

FeatureAvgHash hex(const char* text)
{
    return hashOf(QByteArray::fromHex(text));
}

QByteArray streamed(const FeatureAvgHash& h)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // The version is pinned so that the expected bytes do not depend on the Qt release that runs
    // the test.
    s.setVersion(QDataStream::Qt_5_2);
    s << h;
    return bytes;
}

} // namespace

class TestFeatureAvgHash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { makeBitCount(); }

    void bitCountTable_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bits");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("alternate") << 0x5555 << 8;
        QTest::newRow("high byte") << 0xFF00 << 8;
        QTest::newRow("all") << 0xFFFF << 16;
    }
    void bitCountTable()
    {
        QFETCH(int, value);
        QFETCH(int, bits);
        // The leading :: is needed because the test slot of the same name hides the global table
        // inside this class. 65536 entries cover every 16-bit value.
        QCOMPARE(::bitCountTable.size(), 65536);
        QCOMPARE(::bitCountTable.at(value), bits);
    }

    void hashSim_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<float>("sim");
        const QByteArray h = QByteArray::fromHex("0123456789abcdef");
        QTest::newRow("equal") << h << h << 1.0f;
        // Every byte is inverted (01 against fe, 23 against dc), so all 64 bits differ and 1 -
        // 64/64 gives 0.
        QTest::newRow("complement") << h << QByteArray::fromHex("fedcba9876543210") << 0.0f;
        // 16 of 64 bits differ: one whole 16-bit pair.
        QTest::newRow("16 bits apart") << h << QByteArray::fromHex("012345677654cdef") << 0.75f;
        // 03 has two bits set, so eight such bytes differ in 16 of 64 bits, the same 0.75 as when
        // the differences sit together.
        QTest::newRow("16 bits apart, spread")
            << QByteArray::fromHex("0000000000000000") << QByteArray::fromHex("0303030303030303") << 0.75f;
        // n = 3: the second pair reads byte 3 of the longer hash against 0 (8 bits), over 24.
        QTest::newRow("3 vs 5 bytes") << QByteArray::fromHex("000000") << QByteArray::fromHex("000000ff00")
                                      << float(1.0f - 8.0f / 24.0f);
        // The same pair swapped: the divisor comes from the shorter hash on whichever side it
        // stands, so the result is symmetric.
        QTest::newRow("5 vs 3 bytes") << QByteArray::fromHex("000000ff00") << QByteArray::fromHex("000000")
                                      << float(1.0f - 8.0f / 24.0f);
        // 16 + 8 + 8 differing bits over 24: below 0, clamped.
        QTest::newRow("3 vs 5 bytes, clamped")
            << QByteArray::fromHex("ffffff") << QByteArray::fromHex("000000ff00") << 0.0f;
        QTest::newRow("empty vs hash") << QByteArray() << h << 0.0f;
        QTest::newRow("hash vs empty") << h << QByteArray() << 0.0f;
        // Two empty hashes count as unlike, although they are equal by ==. Zero bits must not lead
        // to a division of 0 by 0.
        QTest::newRow("both empty") << QByteArray() << QByteArray() << 0.0f;
    }
    void hashSim()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(float, sim);
        const FeatureAvgHash ha = hashOf(a);
        const FeatureAvgHash hb = hashOf(b);
        const float v = ha.hashSim(hb);
        // Checked first so that a NaN is reported by name rather than as an ordinary mismatch.
        QVERIFY2(!qIsNaN(v), "similarity is NaN");
        QCOMPARE(v, sim);
        const Feature* fb = &hb;
        // The general entry point, which takes the other feature as a base pointer, must agree
        // with the typed one.
        QCOMPARE(ha.simVal(fb), sim);
    }

    void hashSimWithoutTable()
    {
        // A comparison before the table exists must not read outside it.
        const QVector<int> saved = ::bitCountTable;
        ::bitCountTable = QVector<int>();
        const float v = hex("0123456789abcdef").hashSim(hex("012345677654cdef"));
        ::bitCountTable = saved;
        // Compared only after the table is back, since a failure returns at once and would leave
        // later tests with an empty table. 89ab against 7654 differs in all 16 bits, so 1 - 16/64
        // is 0.75.
        QCOMPARE(v, 0.75f);
    }

    void equality()
    {
        QVERIFY(hashOf(QByteArray()) == hashOf(QByteArray("")));
        QVERIFY(hex("00ff") == hex("00ff"));
        QVERIFY(hex("00ff") != hex("00fe"));
        QVERIFY(hex("00ff") != hex("00ff00"));
        FeatureAvgHash h = hex("00ff");
        QVERIFY(!h.isEmpty());
        // Asking through the base class must give the same answer as asking the hash itself.
        QVERIFY(!static_cast<const Feature&>(h).isEmpty());
        h.clear();
        QVERIFY(h.isEmpty());
        // Clearing leaves a null array, not just one of length zero; the stream format tells the
        // two apart.
        QVERIFY(h.hashBytes.isNull());
        QVERIFY(static_cast<const Feature&>(h).isEmpty());
        QCOMPARE(h.memSize(), 0);
    }

    // The type selects the rule: 1 compares the first hashes, 2 the first two and the last two, 3
    // the whole lists in order. The other values tried, 0 and 4, accept any lists.
    void compFeatureList_data()
    {
        using L = QList<FeatureAvgHash>;
        QTest::addColumn<L>("a");
        QTest::addColumn<L>("b");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("same");
        const FeatureAvgHash p = hex("01"), q = hex("02"), r = hex("03"), s = hex("04"), t = hex("05");
        QTest::newRow("1: first equal") << L{p, q} << L{p, r} << 1 << true;
        QTest::newRow("1: first differs") << L{p} << L{q} << 1 << false;
        QTest::newRow("1: one list empty") << L{} << L{p} << 1 << false;
        // Without a first hash there is nothing to match, so type 1 says no here, whereas type 3
        // below treats two empty lists as the same.
        QTest::newRow("1: both empty") << L{} << L{} << 1 << false;
        QTest::newRow("2: two and two") << L{p, q} << L{p, q} << 2 << true;
        QTest::newRow("2: two, swapped") << L{p, q} << L{q, p} << 2 << false;
        // Lengths 4 and 5 still match: p, q lead both lists and s, t close both, each counted back
        // from its own end. Using one list's index for the other would compare s with r.
        QTest::newRow("2: ends from each list's own end") << L{p, q, s, t} << L{p, q, r, s, t} << 2 << true;
        QTest::newRow("2: last differs") << L{p, q, r, s} << L{p, q, r, t} << 2 << false;
        QTest::newRow("2: middle ignored") << L{p, q, r, s, t} << L{p, q, p, s, t} << 2 << true;
        // Type 2 needs two hashes, so even identical single-entry lists do not match.
        QTest::newRow("2: too short") << L{p} << L{p} << 2 << false;
        QTest::newRow("3: equal") << L{p, q, r} << L{p, q, r} << 3 << true;
        QTest::newRow("3: middle differs") << L{p, q, r} << L{p, s, r} << 3 << false;
        QTest::newRow("3: lengths differ") << L{p, q} << L{p, q, r} << 3 << false;
        QTest::newRow("3: both empty") << L{} << L{} << 3 << true;
        QTest::newRow("0: anything") << L{p} << L{q} << 0 << true;
        QTest::newRow("4: anything") << L{} << L{q} << 4 << true;
    }
    void compFeatureList()
    {
        using L = QList<FeatureAvgHash>;
        QFETCH(L, a);
        QFETCH(L, b);
        QFETCH(int, type);
        QFETCH(bool, same);
        QCOMPARE(FeatureAvgHash::compFeatureList(a, b, type), same);
    }

    void listContains()
    {
        const QList<FeatureAvgHash> list{hex("01"), hex("0203")};
        QVERIFY(FeatureAvgHash::listContains(list, hex("0203")));
        // 02 is only the first byte of a listed hash; a match needs the whole hash.
        QVERIFY(!FeatureAvgHash::listContains(list, hex("02")));
        QVERIFY(!FeatureAvgHash::listContains({}, hex("01")));
    }

    void stream_data()
    {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<QByteArray>("bytes");
        // A four-byte big-endian length, here 8, comes before the hash bytes.
        QTest::newRow("eight bytes") << QByteArray::fromHex("00000000ffffffff")
                                     << QByteArray::fromHex("0000000800000000ffffffff");
        // A null array is written as the length ffffffff with no data after it.
        QTest::newRow("null") << QByteArray() << QByteArray::fromHex("ffffffff");
    }
    void stream()
    {
        QFETCH(QByteArray, hash);
        QFETCH(QByteArray, bytes);
        const FeatureAvgHash h = hashOf(hash);
        QCOMPARE(streamed(h), bytes);

        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        // Starts with a value no row uses, so a read that left the target untouched would be
        // noticed.
        FeatureAvgHash back = hex("77");
        in >> back;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(back == h);
        // Checked separately from equality, so that a null hash is known to come back null.
        QCOMPARE(back.hashBytes.isNull(), hash.isNull());
    }

    void streamTruncated()
    {
        // The length promises 8 bytes but only 3 follow.
        const QByteArray bytes = QByteArray::fromHex("00000008000000");
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        FeatureAvgHash back = hex("77");
        in >> back;
        QVERIFY(in.status() != QDataStream::Ok);
        // The earlier 77 must be gone too: a failed read leaves an empty hash, not a stale one.
        QVERIFY(back.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFeatureAvgHash)
#include "TestFeatureAvgHash.moc"
