// The pair cells of a feature-mode file view: similarity texts and colours, the partner's
// name, the size and date comparison of a pair, "--" for files without partner, and the
// similarity format taken from the settings only when it is safe.
#include "gui/fileview/FileViewPairCells.h"

#include "core/IniMng.h"
#include "gui/common/AuxGui.h"

#include <QTableWidget>
#include <QtTest>

using namespace FileViewPairCells;
using FileViewPairing::Pair;

namespace {

QString textAt(QTableWidget& t, int row, int col)
{
    QTableWidgetItem* item = t.item(row, col);
    return item ? item->text() : QStringLiteral("<none>");
}

// Gives an invalid colour where no item exists. An item without a fill still reports the default
// brush's black here, so the tests for plain cells look at the brush style, Qt::NoBrush, instead.
QColor bgAt(QTableWidget& t, int row, int col)
{
    QTableWidgetItem* item = t.item(row, col);
    return item ? item->background().color() : QColor();
}

// A table with a Name cell per name and, where given, Size and Date cells.
void fill(QTableWidget& t, const QStringList& names, const QStringList& dates = {})
{
    // Rows and columns must exist before setItem(): QTableWidget does not store an item outside
    // its range.
    t.setColumnCount(6);
    t.setRowCount(names.size());
    for (int i = 0; i < names.size(); ++i) {
        t.setItem(i, DlgFileViewCore::COL_NAME, new QTableWidgetItem(names.at(i)));
        // The text is the same "1" in every row. The size comparison uses the numbers handed to
        // write(), not this text.
        t.setItem(i, COL_SIZE, new QTableWidgetItem("1"));
        if (i < dates.size())
            t.setItem(i, COL_DATE, new QTableWidgetItem(dates.at(i)));
    }
}

} // namespace

// Each slot fills two tables, builds a pair list, calls write() once and then reads the cells
// back. The tables are locals of the slot, so no cell carries over; the settings are shared and
// need init().
class TestFileViewPairCells : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before every slot and every data row. The reset matters because simFormat()
    // leaves its last format in the shared settings.
    void init() { IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, "%4.2f"); }

    void crossedPairs()
    {
        QTableWidget ta, tb;
        const QStringList na{"a1.jpg", "a2.jpg"};
        const QStringList nb{"b1.jpg", "b2.jpg"};
        fill(ta, na);
        fill(tb, nb);
        // Row-major: a1 has 0.9 with b1 and 0.95 with b2, a2 has 0.5 with b1 and 0.9 with b2. The
        // best value 0.95 takes a1-b2, which leaves a2-b1 with 0.5 although a2-b2 is higher.
        const QVector<float> sims{0.9f, 0.95f, 0.5f, 0.9f};
        const QVector<Pair> pairs = FileViewPairing::pairBySimilarity(2, 2, sims);
        write({&ta, na, 2, {10, 10}}, {&tb, nb, 2, {10, 10}}, pairs);
        QCOMPARE(textAt(ta, 0, COL_SIMV), QString("0.95"));
        QCOMPARE(textAt(tb, 1, COL_SIMV), QString("0.95"));
        QCOMPARE(textAt(ta, 1, COL_SIMV), QString("0.50"));
        QCOMPARE(textAt(ta, 0, COL_ANOTHER), QString("b2.jpg"));
        QCOMPARE(textAt(tb, 1, COL_ANOTHER), QString("a1.jpg"));
        QCOMPARE(textAt(ta, 1, COL_ANOTHER), QString("b1.jpg"));
        QCOMPARE(textAt(tb, 0, COL_ANOTHER), QString("a2.jpg"));
        // The expected colour is computed from the similarity as a number, the same value the pair
        // carries, not from the text rounded to two places.
        QCOMPARE(bgAt(ta, 0, COL_SIMV), AuxGui::simValColor(0.95f));
        QCOMPARE(bgAt(tb, 0, COL_SIMV), AuxGui::simValColor(0.5f));
        QCOMPARE(ta.item(0, COL_SIMV)->foreground().color(), QColor("#000000"));
        // Both pairs join different rows, 0-1 and 1-0, and the partner cells on both sides are
        // filled. samePairsNotShifted() has pairs 0-0 and 1-1 and expects no fill.
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(bgAt(ta, r, COL_ANOTHER), QColor("#ffff80"));
            QCOMPARE(bgAt(tb, r, COL_ANOTHER), QColor("#ffff80"));
        }
        // equal sizes leave the Size cells alone
        QCOMPARE(ta.item(0, COL_SIZE)->background().style(), Qt::NoBrush);
    }

    void samePairsNotShifted()
    {
        QTableWidget ta, tb;
        const QStringList n{"x1.jpg", "x2.jpg"};
        fill(ta, n);
        fill(tb, n);
        // With four equal values the highest rows win the tie: 1-1 is taken first, then 0-0, so
        // each file meets its namesake in its own row. The size lists are empty, which write() has
        // to accept.
        write({&ta, n, 2, {}}, {&tb, n, 2, {}}, FileViewPairing::pairBySimilarity(2, 2, {0.8f, 0.8f, 0.8f, 0.8f}));
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(textAt(ta, r, COL_ANOTHER), n.at(r));
            QCOMPARE(ta.item(r, COL_ANOTHER)->background().style(), Qt::NoBrush);
            QCOMPARE(tb.item(r, COL_ANOTHER)->background().style(), Qt::NoBrush);
        }
    }

    void unpairedRows()
    {
        QTableWidget ta, tb;
        const QStringList na{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
        const QStringList nb{"z.jpg"};
        fill(ta, na);
        fill(tb, nb);
        // only three features on A: row 3 takes no part and gets neither cell
        write({&ta, na, 3, {}}, {&tb, nb, 1, {}}, FileViewPairing::pairBySimilarity(3, 1, {0.2f, 0.9f, 0.4f}));
        // B has a single file, so there is one pair: row 1 with 0.9. Rows 0 and 2 of A have a
        // feature but no partner left.
        QCOMPARE(textAt(ta, 1, COL_SIMV), QString("0.90"));
        QCOMPARE(textAt(ta, 0, COL_SIMV), QString("--"));
        QCOMPARE(textAt(ta, 2, COL_SIMV), QString("--"));
        QCOMPARE(textAt(ta, 0, COL_ANOTHER), QString("<none>"));
        QCOMPARE(ta.item(0, COL_SIMV)->background().style(), Qt::NoBrush);
        QCOMPARE(textAt(ta, 3, COL_SIMV), QString("<none>"));
        QCOMPARE(textAt(tb, 0, COL_ANOTHER), QString("b.jpg"));
    }

    // The larger and the newer file of a pair blue, the other red; equal dates stay plain.
    void sizeAndDate()
    {
        QTableWidget ta, tb;
        const QStringList na{"entry.jpg", "same.jpg"};
        const QStringList nb{"file.jpg", "same.jpg"};
        fill(ta, na, {"2024/01/02 10:00:00", "2024/05/05 05:05:05"});
        fill(tb, nb, {"2023/12/31 23:59:59", "2024/05/05 05:05:05"});
        // The high values lie on the diagonal, so the pairs are 0-0 and 1-1. Row 0 compares 500
        // with 2000 bytes, row 1 compares 7 with 7.
        write({&ta, na, 2, {500, 7}}, {&tb, nb, 2, {2000, 7}},
              FileViewPairing::pairBySimilarity(2, 2, {0.9f, 0.1f, 0.1f, 0.9f}));
        // In row 0 the file of B is larger but the file of A is newer, 2024/01/02 against
        // 2023/12/31. The same row of A is therefore red for size and blue for date, which shows
        // that the two comparisons do not depend on each other.
        QCOMPARE(bgAt(tb, 0, COL_SIZE), QColor("#a0a0ff"));
        QCOMPARE(bgAt(ta, 0, COL_SIZE), QColor("#ffa0a0"));
        QCOMPARE(ta.item(0, COL_SIZE)->foreground().color(), QColor("#000000"));
        QCOMPARE(bgAt(ta, 0, COL_DATE), QColor("#a0a0ff"));
        QCOMPARE(bgAt(tb, 0, COL_DATE), QColor("#ffa0a0"));
        QCOMPARE(ta.item(1, COL_SIZE)->background().style(), Qt::NoBrush);
        QCOMPARE(ta.item(1, COL_DATE)->background().style(), Qt::NoBrush);
    }

    // The similarity format comes from the settings only when it is one numeric conversion;
    // anything else would read arguments that are not there.
    void simFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << "%4.2f"
                                 << "0.95";
        QTest::newRow("three places") << "%5.3f"
                                      << "0.950";
        // "%%" prints a percent sign and takes no argument, so this is still one conversion. 0.95
        // without decimals rounds to 1, giving "1%".
        QTest::newRow("percent sign") << "%.0f%%"
                                      << "1%";
        // From here on the formats are refused, and the text is the one "%4.2f" gives for 0.95.
        QTest::newRow("string") << "%s"
                                << "0.95";
        QTest::newRow("write") << "%n"
                               << "0.95";
        QTest::newRow("two numbers") << "%f %f"
                                     << "0.95";
        QTest::newRow("no conversion") << "sim"
                                       << "0.95";
        // This is a single numeric conversion, yet it is refused for its width.
        QTest::newRow("huge width") << "%999f"
                                    << "0.95";
    }
    void simFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        // write() has no parameter for the format, so it must be in the settings before the call.
        IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, format);
        QTableWidget ta, tb;
        fill(ta, {"a.jpg"});
        fill(tb, {"b.jpg"});
        // The pair is built by hand, row 0 with row 0, so that the text depends on the format
        // alone and not on the pairing.
        write({&ta, {"a.jpg"}, 1, {}}, {&tb, {"b.jpg"}, 1, {}}, {Pair{0, 0, 0.95f}});
        QCOMPARE(textAt(ta, 0, COL_SIMV), text);
    }
};

// QTEST_MAIN creates the application object that QTableWidget needs; the main without an
// application would not do here.
QTEST_MAIN(TestFileViewPairCells)
#include "TestFileViewPairCells.moc"
