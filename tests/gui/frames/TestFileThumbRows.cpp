// The thumbnail rows of the file frames' result table, on a plain table of fixed size.
#include "gui/frames/FileThumbRows.h"
#include "gui/frames/FrmColumn.h"

#include "support/TestSupport.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a file frame tells the rows: the node path of each name cell and the side of its node.
struct FakeFrame
{
    QTableWidget table;
    QHash<QTableWidgetItem*, QString> itemPath;
    QHash<QTableWidgetItem*, int> itemSide;
    QStringList requests;
    QStringList sortCalls;
    FileThumbRows rows{&table, hooks()};

    // rows 20 px high, rows 10..30 of 100 in view (rowAt(height) = 10 + 410 / 20)
    explicit FakeFrame(int rowCount = 100, int scrollTo = 10)
    {
        table.setColumnCount(FrmColumn::Count);
        table.setRowCount(rowCount);
        table.verticalHeader()->setMinimumSectionSize(1);
        table.verticalHeader()->setDefaultSectionSize(20);
        table.resize(300, 410);
        table.show();
        QCoreApplication::processEvents();
        table.verticalScrollBar()->setValue(scrollTo);
        QCoreApplication::processEvents();
    }

    FileThumbRows::Hooks hooks()
    {
        FileThumbRows::Hooks h;
        h.nodePath = [this](QTableWidgetItem* cell) { return itemPath.value(cell); };
        h.nodeCells = [this](const QString& fpath, int side) {
            QList<QTableWidgetItem*> cells;
            for (auto it = itemPath.cbegin(); it != itemPath.cend(); ++it)
                if (it.value() == fpath && itemSide.value(it.key()) == side)
                    cells << it.key();
            return cells;
        };
        h.request = [this](const QString& fpath) { requests << fpath; };
        h.sortingDisable = [this] { sortCalls << "disable"; };
        h.sortingEnable = [this] { sortCalls << "enable"; };
        return h;
    }

    // Shows the node of path in row's name cell of the column (NameNA or NameNB).
    QTableWidgetItem* show(int row, int column, const QString& path, int side = 1)
    {
        auto* cell = new QTableWidgetItem(path);
        table.setItem(row, column, cell);
        itemPath.insert(cell, path);
        itemSide.insert(cell, side);
        return cell;
    }
    bool hasThumb(int row, int column) const
    {
        const QTableWidgetItem* cell = table.item(row, column);
        return cell && !cell->icon().isNull();
    }
};

QImage solid(QRgb colour)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

QIcon iconOf(QRgb colour)
{
    return QIcon(QPixmap::fromImage(solid(colour)));
}

QRgb iconColour(const QTableWidgetItem* cell)
{
    return cell->icon().pixmap(16, 16).toImage().pixel(8, 8);
}

} // namespace

class TestFileThumbRows : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString file(const QString& name) const { return tmp.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        for (const char* name : {"a.png", "b.png", "c.png", "d.png"})
            QVERIFY(TestSupport::makeImage(file(name), 8, 8, 1));
    }

    // first = the row at the top, last = the row at the widget's height or the last row.
    void windowOfRows_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("scrollTo");
        QTest::addColumn<bool>("any");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("rows 10 to 30 in view") << 100 << 10 << true << 10 << 30;
        QTest::newRow("every row in view") << 15 << 0 << true << 0 << 14;
        QTest::newRow("empty table") << 0 << 0 << false << 0 << 0;
    }
    void windowOfRows()
    {
        QFETCH(int, rowCount);
        QFETCH(int, scrollTo);
        QFETCH(bool, any);
        FakeFrame f(rowCount, scrollTo);
        int gotFirst = 0;
        int gotLast = 0;
        QCOMPARE(f.rows.rowsInView(gotFirst, gotLast), any);
        if (any) {
            QFETCH(int, first);
            QFETCH(int, last);
            QCOMPARE(gotFirst, first);
            QCOMPARE(gotLast, last);
        }
    }

    // Rows 10..30 in view: an image is taken for rows 10 to 2 * 30 - 10 = 50.
    void placedWithinWindow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("placed");
        QTest::newRow("row 45") << 45 << FrmColumn::NameNA << true;
        QTest::newRow("row 50, the bound") << 50 << FrmColumn::NameNB << true;
        QTest::newRow("row 51") << 51 << FrmColumn::NameNA << false;
        QTest::newRow("row 9") << 9 << FrmColumn::NameNA << false;
        QTest::newRow("row 10, the top") << 10 << FrmColumn::NameNB << true;
        QTest::newRow("a cell that is no name cell") << 20 << FrmColumn::NameE << false;
    }
    void placedWithinWindow()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, placed);
        FakeFrame f;
        f.show(row, column, file("a.png"));
        const int thumbColumn = column == FrmColumn::NameNB ? FrmColumn::ThumbNB : FrmColumn::ThumbNA;
        QCOMPARE(f.rows.placeImage(file("a.png"), solid(qRgb(0, 0, 255))), placed ? 1 : 0);
        QCOMPARE(f.hasThumb(row, thumbColumn), placed);
        if (placed)
            QVERIFY(f.table.rowHeight(row) >= 16);
    }

    // Every row of a short table lies in its window: the last row takes its image too.
    void placedInLastRow()
    {
        FakeFrame f(15, 0);
        f.show(14, FrmColumn::NameNB, file("a.png"));
        QCOMPARE(f.rows.placeImage(file("a.png"), solid(qRgb(0, 0, 255))), 1);
        QVERIFY(f.hasThumb(14, FrmColumn::ThumbNB));
    }

    // One image fills every cell of its node in the window at once, sorting held off meanwhile;
    // a query image's cells get it too.
    void oneImageFillsItsRows()
    {
        FakeFrame f;
        f.show(12, FrmColumn::NameNA, file("a.png"));
        f.show(20, FrmColumn::NameNA, file("a.png"));
        f.show(25, FrmColumn::NameNB, file("a.png"), 2);
        f.show(60, FrmColumn::NameNA, file("a.png"));
        f.show(13, FrmColumn::NameNA, file("b.png"));
        QCOMPARE(f.rows.placeImage(file("a.png"), solid(qRgb(0, 0, 255))), 3);
        QVERIFY(f.hasThumb(12, FrmColumn::ThumbNA));
        QVERIFY(f.hasThumb(20, FrmColumn::ThumbNA));
        QVERIFY(f.hasThumb(25, FrmColumn::ThumbNB));
        QVERIFY(!f.hasThumb(60, FrmColumn::ThumbNA));
        QVERIFY(!f.hasThumb(13, FrmColumn::ThumbNA));
        QCOMPARE(f.sortCalls, QStringList({"disable", "enable"}));
        // an image for a path no node holds changes nothing and leaves the sorting alone
        QCOMPARE(f.rows.placeImage(file("z.png"), solid(qRgb(0, 0, 255))), 0);
        QCOMPARE(f.sortCalls.size(), 2);
    }

    void iconNeverReplaced()
    {
        FakeFrame f;
        f.show(15, FrmColumn::NameNA, file("a.png"));
        f.table.setItem(15, FrmColumn::ThumbNA, new QTableWidgetItem(iconOf(qRgb(255, 0, 0)), QString()));
        QCOMPARE(f.rows.placeImage(file("a.png"), solid(qRgb(0, 0, 255))), 0);
        QCOMPARE(iconColour(f.table.item(15, FrmColumn::ThumbNA)), qRgb(255, 0, 0));
    }

    // The rows in view are requested, side A before side B, only where a file exists and the
    // thumbnail cell has no icon; missing thumbnail cells are made on the way.
    void requestsRowsInView()
    {
        FakeFrame f;
        f.show(10, FrmColumn::NameNA, file("a.png"));
        f.show(10, FrmColumn::NameNB, file("b.png"), 2);
        f.show(11, FrmColumn::NameNA, file("gone.png"));
        f.show(12, FrmColumn::NameNB, file("c.png"));
        f.table.setItem(12, FrmColumn::ThumbNB, new QTableWidgetItem(iconOf(qRgb(1, 2, 3)), QString()));
        f.show(30, FrmColumn::NameNB, file("d.png"));
        f.show(31, FrmColumn::NameNA, file("d.png"));
        f.show(9, FrmColumn::NameNA, file("d.png"));
        f.table.setItem(14, FrmColumn::NameNA, new QTableWidgetItem("no node"));
        f.rows.requestVisible(false);
        QVERIFY(f.requests.isEmpty());
        f.rows.requestVisible(true);
        QCOMPARE(f.requests, QStringList({file("a.png"), file("b.png"), file("d.png")}));
        QVERIFY(f.table.item(10, FrmColumn::ThumbNA) && f.table.item(30, FrmColumn::ThumbNB));
        QVERIFY(!f.table.item(11, FrmColumn::ThumbNA));
        QVERIFY(!f.table.item(14, FrmColumn::ThumbNA));
    }

    void emptyTableRequestsNothing()
    {
        FakeFrame f(0, 0);
        f.rows.requestVisible(true);
        f.rows.reThumb(true);
        QVERIFY(f.requests.isEmpty());
    }

    // Re-thumb empties every thumbnail cell, in view or not, then requests the rows in view.
    void reThumbEmptiesAll_data()
    {
        QTest::addColumn<bool>("bThumb");
        QTest::newRow("thumbnails on") << true;
        QTest::newRow("thumbnails off") << false;
    }
    void reThumbEmptiesAll()
    {
        QFETCH(bool, bThumb);
        FakeFrame f;
        for (int r = 0; r < 100; ++r) {
            f.table.setItem(r, FrmColumn::ThumbNA, new QTableWidgetItem(iconOf(qRgb(9, 9, 9)), QString()));
            f.table.setItem(r, FrmColumn::ThumbNB, new QTableWidgetItem(iconOf(qRgb(9, 9, 9)), QString()));
        }
        f.show(20, FrmColumn::NameNA, file("a.png"));
        f.rows.reThumb(bThumb);
        for (int r = 0; r < 100; ++r)
            QVERIFY(!f.hasThumb(r, FrmColumn::ThumbNA) && !f.hasThumb(r, FrmColumn::ThumbNB));
        QCOMPARE(f.sortCalls, QStringList({"disable", "enable"}));
        QCOMPARE(f.requests, bThumb ? QStringList{file("a.png")} : QStringList());
    }
};

QTEST_MAIN(TestFileThumbRows)
#include "TestFileThumbRows.moc"
