/*
 * Checks the memory figures of the running process, the comparison with a size limit and the
 * estimates for strings. The limit is tested once with given numbers and once through APP_MAX_SIZE
 * in the settings, which cleanup() releases after each test. Since real figures vary from run to
 * run, those tests compare them with wide bounds and with each other instead of with fixed values.
 */
#include "core/AuxMem.h"
#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QtTest>

#include <cstring>
#include <vector>

namespace {
// The 64-bit constant matters for the products: 5 * GiB would overflow a 32-bit int.
constexpr quint64 GiB = Q_UINT64_C(1) << 30;
constexpr quint64 MiB = Q_UINT64_C(1) << 20;
} // namespace

class TestAuxMem : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { IniMng::release(); }

    // Reaching the limit counts as over, so the comparison is "greater or equal". The limit is
    // compared as unsigned: -1 becomes 2^64 - 1, which 64 GiB does not reach.
    void limitComparison_data()
    {
        QTest::addColumn<quint64>("workingSet");
        QTest::addColumn<qint64>("appMaxSize");
        QTest::addColumn<bool>("over");
        QTest::newRow("above 4 GiB, under the limit") << 5 * GiB << qint64(6 * GiB) << false;
        QTest::newRow("equal to the limit") << 5 * GiB << qint64(5 * GiB) << true;
        QTest::newRow("above the limit") << 5 * GiB + 1 << qint64(5 * GiB) << true;
        QTest::newRow("one byte under") << 100 * MiB - 1 << qint64(100 * MiB) << false;
        QTest::newRow("limit 0, nothing read") << quint64(0) << qint64(0) << true;
        QTest::newRow("nothing read counts as under") << quint64(0) << qint64(1) << false;
        QTest::newRow("negative limit is huge unsigned") << 64 * GiB << qint64(-1) << false;
    }
    void limitComparison()
    {
        QFETCH(quint64, workingSet);
        QFETCH(qint64, appMaxSize);
        QFETCH(bool, over);
        QCOMPARE(AuxMem::isOverLimit(workingSet, appMaxSize), over);
    }

    void limitFromSettings()
    {
        // One byte is less than a running process uses, and 2^60 bytes is far more, so both
        // results hold on whatever machine runs the test.
        IniMng::instance()->setInt64(IniKey::APP_MAX_SIZE, 1);
        QVERIFY(AuxMem::isOverLimit());
        IniMng::instance()->setInt64(IniKey::APP_MAX_SIZE, qint64(1) << 60);
        QVERIFY(!AuxMem::isOverLimit());
    }

    void readsThisProcess()
    {
        const quint64 ws = AuxMem::workingSetSize();
        QVERIFY(ws > MiB);
        quint64 peak, cur, qpp, qp, qpnp, qnp, pf, ppf;
        AuxMem::getCounters(peak, cur, qpp, qp, qpnp, qnp, pf, ppf);
        QVERIFY(cur > MiB);
        QVERIFY(peak >= cur);
        QVERIFY(ppf >= pf);
        // The four middle counters are expected to be 0; one sum checks them together.
        QCOMPARE(qpp + qp + qpnp + qnp, quint64(0));
        const Platform::MemoryCounters byName = AuxMem::getCounters();
        QVERIFY(byName.PeakWorkingSetSize >= byName.WorkingSetSize);
        QVERIFY(byName.WorkingSetSize > MiB);
        const quint64 total = AuxMem::totalPhysical();
        QVERIFY(total > cur);
    }

    void growthFromBase()
    {
        const quint64 base = AuxMem::setBase();
        QVERIFY(base > 0);
        std::vector<char> block(64 * MiB);
        std::memset(block.data(), 1, block.size()); // make the pages resident
        qint64 diff = 0;
        const quint64 now = AuxMem::getDiff(diff);
        // The bound of 48 MiB for a block of 64 leaves room for other pages to leave memory
        // between the two readings.
        QVERIFY2(diff >= qint64(48 * MiB), qPrintable(QString::number(diff)));
        QCOMPARE(qint64(now) - qint64(base), diff);
        QVERIFY(block[block.size() - 1] == 1);
    }

    void stringEstimates()
    {
        QCOMPARE(AuxMem::stringSize(QString()), 8);
        QCOMPARE(AuxMem::stringSize(QString("")), 8);
        QString ten(10, QLatin1Char('x'));
        ten.squeeze();
        QCOMPARE(ten.capacity(), 10);
        // The squeeze() before it matters, because the estimate is based on the capacity and spare
        // room would raise it.
        QCOMPARE(AuxMem::stringSize(ten), 86); // 68 + 2 * 9
        QString one("a");
        one.reserve(40);
        QVERIFY(one.capacity() >= 40);
        QVERIFY(AuxMem::stringSize(one) >= 68 + 2 * 39); // the allocation counts, not the length
        QCOMPARE(AuxMem::stringListSize(QStringList()), 70);
        // The base of 70, then the size of each string plus 8: 70 + 16 + 94 = 180.
        QCOMPARE(AuxMem::stringListSize(QStringList{QString(), ten}), 70 + (8 + 8) + (86 + 8));
    }
};

QTEST_GUILESS_MAIN(TestAuxMem)
#include "TestAuxMem.moc"
