// The query image list: its form, adding files and folders, removing, searching, thumbnails,
// drops, the settings it keeps and the process-wide instance.
#include "core/IniMng.h"
#include "gui/dialogs/DlgQuery.h"
#include "support/BombFixture.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

#include <unistd.h>

namespace {

// The query list with its file dialog and warning box answered by the test.
class Dlg : public DlgQuery
{
public:
    // What askQueryFiles() hands back when Add is clicked. An empty list stands for a cancelled
    // file dialog.
    QStringList chosen;
    // Collects "title|text" for each warning, oldest first, so a test can check both that a
    // warning came and that none did.
    QStringList warnings;

    // Finds the widget by its object name, so the names in the form are part of what these tests
    // rely on. findChild() gives null for an unknown name, and the callers use the result without
    // a test.
    QTableWidget* table() const { return findChild<QTableWidget*>("table"); }
    QCheckBox* thumbBox() const { return findChild<QCheckBox*>("chkThumbnail"); }
    QPushButton* button(const char* name) const { return findChild<QPushButton*>(name); }

    // The Name and Path cells of every row, "name|path".
    QStringList rows() const
    {
        // A cell without an item is written as "-", so a row that was only partly filled shows up
        // as a plain text difference in the comparison instead of a null access.
        QStringList list;
        for (int r = 0; r < table()->rowCount(); ++r) {
            const QTableWidgetItem* name = table()->item(r, QueryColumn::Name);
            const QTableWidgetItem* path = table()->item(r, QueryColumn::Path);
            list << (name ? name->text() : "-") + "|" + (path ? path->text() : "-");
        }
        return list;
    }
    // A cell with no item at all and an item with an empty icon both count as having no thumbnail.
    // The tests only care whether a picture is there.
    bool hasThumbnail(int row) const
    {
        const QTableWidgetItem* item = table()->item(row, QueryColumn::Thumb);
        return item && !item->icon().isNull();
    }
    // Scrolls the row into view, where rows get their thumbnails; true once it is there. A
    // larger font or screen leaves fewer rows in view than a test expects.
    bool showRow(int row)
    {
        // One visible pixel of the cell is enough, since intersects() accepts a partial overlap.
        // The tests call this inside QTRY_VERIFY, so the scrolling is repeated until the layout of
        // the table has caught up.
        QTableWidget* t = table();
        t->scrollToItem(t->item(row, QueryColumn::Path));
        const QRect cell = t->visualItemRect(t->item(row, QueryColumn::Path));
        return cell.isValid() && t->viewport()->rect().intersects(cell);
    }
    // Adds one cell to what is already selected, because the Select flag does not clear the
    // earlier cells. The order here is row, column, while the test data holds QPoint(column, row),
    // hence the calls with c.y(), c.x().
    void select(int row, int column)
    {
        table()->selectionModel()->select(table()->model()->index(row, column), QItemSelectionModel::Select);
    }
    // Calls the handler directly instead of going through a real drag, so the result is known as
    // soon as the call returns. The mime data lives on the stack and is valid only during that
    // call.
    bool sendDragMove(const QList<QUrl>& urls, Qt::DropAction action)
    {
        QMimeData mime;
        if (!urls.isEmpty())
            mime.setUrls(urls);
        QDragMoveEvent event(QPoint(5, 5), action, &mime, Qt::LeftButton, Qt::NoModifier);
        // The event starts out as not accepted, so a result of true can only come from the handler
        // itself.
        event.setAccepted(false);
        dragMoveEvent(&event);
        return event.isAccepted();
    }
    // Reports nothing back; the tests look at queryPaths() afterwards. Without urls the mime data
    // carries plain text, so the handler meets a drop that has content but nothing it can list.
    void sendDrop(const QList<QUrl>& urls, Qt::DropAction action)
    {
        QMimeData mime;
        if (!urls.isEmpty())
            mime.setUrls(urls);
        else
            mime.setText("no urls");
        QDropEvent event(QPointF(5, 5), action, &mime, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&event);
    }

protected:
    // These two overrides stand in for the modal file dialog and message box, which would
    // otherwise stop the test run and wait for a user.
    QStringList askQueryFiles() override { return chosen; }
    void showWarning(const QString& title, const QString& text) override { warnings << title + "|" + text; }
};

// Asks for the instance on every call instead of keeping a pointer, because init() and cleanup()
// release it between tests.
IniMng* ini()
{
    return IniMng::instance();
}

// Turns names relative to the test folder into the full paths that the list holds: with dir "/t",
// "d/a.png" becomes "/t/d/a.png". An empty name stays an empty string and is not turned into the
// folder itself. The order is kept, since the comparisons depend on it.
QStringList withPrefix(const QString& dir, const QStringList& names)
{
    QStringList list;
    for (const QString& n : names)
        list << (n.isEmpty() ? QString() : dir + "/" + n);
    return list;
}

} // namespace

// Qt Test runs the private slots one by one, with init() before and cleanup() after each, and once
// per row where a slot of the same name ending in _data supplies rows. So each run has its own
// empty folder and a fresh IniMng, and no test may count on files or settings left by another.
class TestDlgQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;

    // Usable only once init() has made the folder. The file need not exist, and several tests use
    // this for names that are deliberately missing.
    QString path(const QString& name) const { return tmp->filePath(name); }
    // A QVERIFY that fails in this helper marks the test as failed but returns only from the
    // helper, so the calling test still runs on. The seed varies the picture, for tests that want
    // files with different contents.
    void image(const QString& name, int w = 8, int h = 8, int seed = 1)
    {
        QVERIFY(TestSupport::makeImage(path(name), w, h, seed));
    }
    void text(const QString& name) { QVERIFY(TestSupport::writeFile(path(name), "not a picture")); }

private slots:
    void init()
    {
        // The new folder is made before the old one is destroyed, and destroying a QTemporaryDir
        // deletes its files. Paths kept from an earlier test are therefore dead from here on.
        tmp.reset(new QTemporaryDir);
        IniMng::release();
        // Has to be set before a dialog is built, as the tests compare button texts, tool tips and
        // the warning with their English wording.
        ini()->setString(IniKey::LANG, "en");
    }
    void cleanup()
    {
        // The shared dialog goes before the settings object, because the dialog reads and stores
        // its state through IniMng. The call is also made after tests that never asked for the
        // shared dialog.
        deleteDlgQuery();
        IniMng::release();
    }

    // ---- the form ----

    void form()
    {
        Dlg d;
        QCOMPARE(d.objectName(), QStringLiteral("DlgQueryBase"));
        QCOMPARE(d.windowTitle(), QStringLiteral("DlgQuery"));
        QCOMPARE(d.size(), QSize(400, 300));

        // The layouts are checked from the outside in. Each qobject_cast is verified before its
        // result is used, since a wrong layout type gives null and the next itemAt() would then
        // crash instead of failing the test.
        auto* top = qobject_cast<QVBoxLayout*>(d.layout());
        QVERIFY(top);
        QCOMPARE(top->objectName(), QStringLiteral("verticalLayout_3"));
        auto* upper = qobject_cast<QHBoxLayout*>(top->itemAt(0)->layout());
        auto* lower = qobject_cast<QHBoxLayout*>(top->itemAt(1)->layout());
        QVERIFY(upper && lower);
        QCOMPARE(upper->objectName(), QStringLiteral("horizontalLayout_2"));
        QCOMPARE(lower->objectName(), QStringLiteral("horizontalLayout"));
        auto* left = qobject_cast<QVBoxLayout*>(upper->itemAt(0)->layout());
        auto* right = qobject_cast<QVBoxLayout*>(upper->itemAt(1)->layout());
        QVERIFY(left && right);
        QCOMPARE(left->objectName(), QStringLiteral("verticalLayout_2"));
        QCOMPARE(right->objectName(), QStringLiteral("verticalLayout"));
        QCOMPARE(left->itemAt(0)->widget(), d.thumbBox());
        QCOMPARE(left->itemAt(1)->widget(), d.table());

        // the buttons column: Add, spacer, Remove, All Remove, spacer
        QCOMPARE(right->count(), 5);
        QCOMPARE(right->itemAt(0)->widget(), d.button("btnAdd"));
        QCOMPARE(right->itemAt(2)->widget(), d.button("btnRemove"));
        QCOMPARE(right->itemAt(3)->widget(), d.button("btnAllRemove"));
        // Positions 1 and 4 are the two spacers. Both expand vertically, so they share the spare
        // height, and Remove and All Remove stay together between them.
        for (int i : {1, 4}) {
            QSpacerItem* s = right->itemAt(i)->spacerItem();
            QVERIFY(s);
            QCOMPARE(s->sizeHint(), QSize(20, 40));
            QCOMPARE(s->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        }
        QCOMPARE(lower->count(), 3);
        QCOMPARE(lower->itemAt(0)->widget(), d.button("btnSearch"));
        QVERIFY(lower->itemAt(1)->spacerItem());
        QCOMPARE(lower->itemAt(1)->spacerItem()->sizeHint(), QSize(40, 20));
        QCOMPARE(lower->itemAt(1)->spacerItem()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        auto* box = d.findChild<QDialogButtonBox*>("buttonBox");
        QCOMPARE(lower->itemAt(2)->widget(), box);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Close);
        QCOMPARE(box->orientation(), Qt::Horizontal);
        // isHidden() is used because the dialog was never shown: isVisible() would be false for
        // every child here, while isHidden() is true only for a widget that was hidden explicitly.
        QVERIFY(box->isHidden());

        QCOMPARE(d.thumbBox()->text(), QStringLiteral("Thumbnail"));
        QCOMPARE(d.button("btnAdd")->text(), QStringLiteral("Add"));
        QCOMPARE(d.button("btnRemove")->text(), QStringLiteral("Remove"));
        QCOMPARE(d.button("btnRemove")->toolTip(), QStringLiteral("Remove Seleted Item"));
        QCOMPARE(d.button("btnAllRemove")->text(), QStringLiteral("All Remove"));
        QCOMPARE(d.button("btnAllRemove")->toolTip(), QStringLiteral("Remove All Item"));
        QCOMPARE(d.button("btnSearch")->text(), QStringLiteral("Search"));

        QTableWidget* t = d.table();
        QCOMPARE(t->columnCount(), 3);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Thumb"));
        QCOMPARE(t->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("Path"));
        QVERIFY(t->alternatingRowColors());
        // Rows must stay in the order in which they were added. The other tests address rows by
        // number and compare the table with queryPaths() position by position, which sorting would
        // upset.
        QVERIFY(!t->isSortingEnabled());
        QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(t->horizontalHeader()->sectionsMovable());
        QVERIFY(t->horizontalHeader()->stretchLastSection());
        QVERIFY(!t->verticalHeader()->isHidden());
        QCOMPARE(t->iconSize(), QSize(32, 32));
        QVERIFY(d.acceptDrops());
        // thumbnails off by default: the Thumb column is hidden
        QVERIFY(!d.thumbBox()->isChecked());
        QVERIFY(t->isColumnHidden(QueryColumn::Thumb));
    }

    void namedDialogKeepsItsName()
    {
        // setupUi names the dialog only when it has no name yet; the form's close box is wired
        QDialog plain;
        plain.setObjectName("mine");
        Ui_DlgQueryBase ui;
        ui.setupUi(&plain);
        QCOMPARE(plain.objectName(), QStringLiteral("mine"));
        plain.show();
        // Sends the signal that a click on the Close button leads to. The dialog was shown just
        // before, so its being invisible afterwards proves that the signal is connected to it.
        emit ui.buttonBox->rejected();
        QVERIFY(!plain.isVisible());
    }

    // ---- adding ----

    void add_data()
    {
        // Names are relative to the test folder. "added" is passed to addQueryFile() one entry at
        // a time, and "listed" is the expected result for both the path list and the table rows.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("one file") << QStringList{"one.png"} << QStringList{"one.png"};
        QTest::newRow("folder: its image files below it, in name order")
            << QStringList{"d"} << QStringList{"d/a.png", "d/b.jpg", "d/sub/c.bmp"};
        // d/b.jpg is listed first, then the folder brings a.png, b.jpg and sub/c.bmp. The known
        // b.jpg is skipped and keeps row 0, so the name order of the folder holds only for the new
        // entries.
        QTest::newRow("file then its folder: the file once, where it was first added")
            << QStringList{"d/b.jpg", "d"} << QStringList{"d/b.jpg", "d/a.png", "d/sub/c.bmp"};
        QTest::newRow("the same file twice") << QStringList{"one.png", "one.png"} << QStringList{"one.png"};
        QTest::newRow("a folder twice") << QStringList{"d", "d"} << QStringList{"d/a.png", "d/b.jpg", "d/sub/c.bmp"};
        // a single file goes in as chosen, with no test of its suffix or its contents
        QTest::newRow("a missing file is added")
            << QStringList{"gone.png", "one.png"} << QStringList{"gone.png", "one.png"};
        QTest::newRow("a file of any suffix is added")
            << QStringList{"notes.txt", "one.png"} << QStringList{"notes.txt", "one.png"};
        QTest::newRow("a file without a suffix is added")
            << QStringList{"d/readme.txt", "noext"} << QStringList{"d/readme.txt", "noext"};
        QTest::newRow("an image without an image suffix is added by its content")
            << QStringList{"picture"} << QStringList{"picture"};
        QTest::newRow("an unreadable file with an image suffix is added")
            << QStringList{"broken.jpg"} << QStringList{"broken.jpg"};
        QTest::newRow("a folder without images adds nothing") << QStringList{"empty"} << QStringList{};
        // a copy waiting in a dust box, a link to a file and a second name are no query files
        QTest::newRow("a folder: no dust box, no link, one name per file")
            << QStringList{"q"} << QStringList{"q/a.png", "q/sub/b.png"};
    }
    void add()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, listed);
        // The whole tree is built for every data row, whichever entries the row adds. Rows that
        // add a folder thus also prove that unrelated files beside it stay out.
        image("one.png");
        image("d/b.jpg");
        image("d/a.png");
        image("d/sub/c.bmp");
        text("d/readme.txt");
        text("notes.txt");
        text("noext");
        text("broken.jpg");
        text("empty/x.txt");
        image("q/a.png");
        image("q/sub/b.png", 8, 8, 2);
        image("q/box/c.png", 8, 8, 3);
        // The empty .ruvo_dust file is what marks q/box as a dust box. It is the reason why
        // q/box/c.png, a valid image, is missing from the expected list.
        QVERIFY(TestSupport::writeFile(path("q/box/.ruvo_dust"), QByteArray()));
        QVERIFY(QFile::link(path("q/a.png"), path("q/l.png")));
        // A hard link, so h.png and a.png are two names of one file. Only q/a.png, the first in
        // name order, is expected. The call to link() needs a POSIX system and the file name in
        // its local encoding, hence encodeName().
        QVERIFY(::link(QFile::encodeName(path("q/a.png")).constData(),
                       QFile::encodeName(path("q/h.png")).constData()) == 0);
        QVERIFY(
            TestSupport::writeFile(path("picture"), TestSupport::imageBytes(TestSupport::paintImage(6, 6, 2), "PNG")));

        Dlg d;
        for (const QString& a : added)
            d.addQueryFile(path(a));
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), listed));
        QStringList rows;
        // The Name cell holds only the last part of the path while the Path cell holds all of it:
        // "d/sub/c.bmp" gives "c.bmp|" followed by the full path.
        for (const QString& l : listed)
            rows << QFileInfo(l).fileName() + "|" + path(l);
        QCOMPARE(d.rows(), rows);
        // The comparison of the rows above has already returned on a difference, so the table has
        // as many rows as "listed" and at(r) stays in range.
        for (int r = 0; r < d.table()->rowCount(); ++r)
            QCOMPARE(d.table()->item(r, QueryColumn::Path)->toolTip(), path(listed.at(r)));
    }

    void fileDialogAddsEveryChosenFile()
    {
        image("a.png");
        image("b.png");
        Dlg d;
        // The names are given in reverse order on purpose: files picked in the dialog are to be
        // listed as they were chosen, not sorted.
        d.chosen = QStringList{path("b.png"), path("a.png")};
        d.button("btnAdd")->click();
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), {"b.png", "a.png"}));
        d.chosen.clear(); // cancelled
        d.button("btnAdd")->click();
        QCOMPARE(d.queryPaths().size(), 2);
    }

    void drops_data()
    {
        // "accepted" is the expected answer to the drag move only. The drop is sent even where the
        // move was refused, so dropEvent() has to turn down links and data without urls on its
        // own.
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a folder and a file, copied")
            << QStringList{"d", "one.png"} << int(Qt::CopyAction) << QStringList{"d/a.png", "one.png"} << true;
        QTest::newRow("moved") << QStringList{"one.png"} << int(Qt::MoveAction) << QStringList{"one.png"} << true;
        QTest::newRow("a link is ignored") << QStringList{"one.png"} << int(Qt::LinkAction) << QStringList{} << false;
        QTest::newRow("no urls") << QStringList{} << int(Qt::CopyAction) << QStringList{} << false;
        QTest::newRow("a remote url is passed over") << QStringList{"http://example.invalid/x.png", "one.png"}
                                                     << int(Qt::CopyAction) << QStringList{"one.png"} << true;
        QTest::newRow("a path with dot parts is made absolute")
            << QStringList{"d/../one.png"} << int(Qt::CopyAction) << QStringList{"one.png"} << true;
    }
    void drops()
    {
        QFETCH(QStringList, urls);
        QFETCH(int, action);
        QFETCH(QStringList, listed);
        QFETCH(bool, accepted);
        image("one.png");
        image("d/a.png");
        QList<QUrl> list;
        // The prefix "http" decides that an entry is a remote url and is used unchanged. Any other
        // entry is taken as a file in the test folder, so a local test name must not start that
        // way.
        for (const QString& u : urls)
            list << (u.startsWith("http") ? QUrl(u) : QUrl::fromLocalFile(path(u)));
        Dlg d;
        QCOMPARE(d.sendDragMove(list, Qt::DropAction(action)), accepted);
        d.sendDrop(list, Qt::DropAction(action));
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), listed));
    }

    // ---- removing ----

    void removeSelected_data()
    {
        QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
        QTest::addColumn<QStringList>("left");
        // Both cells, columns 1 and 2, lie in row 1. The row must be removed once: removing row 1
        // for each cell would take b.png and then c.png, which has moved up into its place.
        QTest::newRow("two cells of one row")
            << QList<QPoint>{{1, 1}, {2, 1}} << QStringList{"a.png", "c.png", "d.png"};
        // Rows 3, 0 and 1 are selected in that order. Each removal shifts the rows below it, so
        // removing 0 and then 1 by number would hit c.png, the one row that has to stay.
        QTest::newRow("rows apart and together") << QList<QPoint>{{2, 3}, {1, 0}, {1, 1}} << QStringList{"c.png"};
        QTest::newRow("every row") << QList<QPoint>{{1, 0}, {1, 1}, {1, 2}, {1, 3}} << QStringList{};
    }
    void removeSelected()
    {
        QFETCH(QList<QPoint>, cells);
        QFETCH(QStringList, left);
        for (const char* n : {"a.png", "b.png", "c.png", "d.png"})
            image(n);
        Dlg d;
        for (const char* n : {"a.png", "b.png", "c.png", "d.png"})
            d.addQueryFile(path(n));
        for (const QPoint& c : cells)
            d.select(c.y(), c.x());
        d.button("btnRemove")->click();
        QCOMPARE(d.warnings, QStringList());
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), left));
        QCOMPARE(d.table()->rowCount(), left.size());
        // The table and the path list are checked separately, because a removal has to keep both
        // in step.
        for (int r = 0; r < left.size(); ++r)
            QCOMPARE(d.table()->item(r, QueryColumn::Path)->text(), path(left.at(r)));
        // the removed paths can be added again
        d.addQueryFile(path("b.png"));
        // Every data row removes b.png. If its path were still remembered as listed, adding it
        // again would be ignored as a duplicate and it would not be the last entry.
        QCOMPARE(d.queryPaths().last(), path("b.png"));
    }

    void removeWithoutSelectionWarns()
    {
        image("a.png");
        Dlg d;
        d.addQueryFile(path("a.png"));
        d.button("btnRemove")->click();
        QCOMPARE(d.warnings, QStringList{"Warning|No selected table row/cell"});
        QCOMPARE(d.queryPaths(), QStringList{path("a.png")});
    }

    void removeOneAndAll()
    {
        for (const char* n : {"a.png", "b.png", "c.png"})
            image(n);
        Dlg d;
        for (const char* n : {"a.png", "b.png", "c.png"})
            d.addQueryFile(path(n));
        d.removeQueryFile(path("b.png"));
        // Removing an unknown path must leave the rows as they are, which the comparison below
        // shows for both a.png and c.png.
        d.removeQueryFile(path("none.png")); // not listed: nothing happens
        QCOMPARE(d.rows(), QStringList({"a.png|" + path("a.png"), "c.png|" + path("c.png")}));
        d.button("btnAllRemove")->click();
        QCOMPARE(d.queryPaths(), QStringList());
        QCOMPARE(d.table()->rowCount(), 0);
        d.addQueryFile(path("c.png"));
        d.removeAll();
        QCOMPARE(d.table()->rowCount(), 0);
        QVERIFY(d.queryPaths().isEmpty());
    }

    void removeMissingFiles()
    {
        const QStringList names{"a.png", "b.png", "c.png", "d.png", "e.png"};
        for (const QString& n : names)
            image(n);
        Dlg d;
        for (const QString& n : names)
            d.addQueryFile(path(n));
        // two neighbours and one further on
        for (const char* n : {"b.png", "c.png", "e.png"})
            QVERIFY(QFile::remove(path(n)));
        // b.png and c.png are rows 1 and 2. A pass that removes row 1 and then steps on to row 2
        // would miss c.png, which has moved to row 1. e.png covers the last row.
        d.removeMissingFiles();
        QCOMPARE(d.rows(), QStringList({"a.png|" + path("a.png"), "d.png|" + path("d.png")}));
        // a deleted query file that comes back is listed again at the end
        image("b.png");
        d.addQueryFile(path("b.png"));
        d.removeMissingFiles();
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), {"a.png", "d.png", "b.png"}));
    }

    // ---- search ----

    void search_data()
    {
        // The number of images to make and add; they are named 0.png, 1.png and so on, so a name
        // tells its row.
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("nothing selected: every path in list order")
            << 3 << QList<QPoint>{} << QStringList{"0.png", "1.png", "2.png"};
        QTest::newRow("an empty list sends an empty list") << 0 << QList<QPoint>{} << QStringList{};
        // The cells lie in rows 2, 0, 2, 0. The first mention of a row sets its place, which gives
        // 2.png and then 0.png, where table order would give 0.png first.
        QTest::newRow("selection order, each row once")
            << 3 << QList<QPoint>{{2, 2}, {1, 0}, {1, 2}, {2, 0}} << QStringList{"2.png", "0.png"};
    }
    void search()
    {
        QFETCH(int, files);
        QFETCH(QList<QPoint>, cells);
        QFETCH(QStringList, sent);
        Dlg d;
        for (int i = 0; i < files; ++i) {
            image(QString("%1.png").arg(i));
            d.addQueryFile(path(QString("%1.png").arg(i)));
        }
        for (const QPoint& c : cells)
            d.select(c.y(), c.x());
        // The spy has to be connected before the click. The signal is sent during click(), so the
        // count can be checked at once without an event loop.
        QSignalSpy spy(&d, &DlgQuery::sig_search);
        d.button("btnSearch")->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), withPrefix(tmp->path(), sent));
    }

    // Search passes on the listed paths even when a file is gone. Dropping such entries is left to
    // removeMissingFiles(), so a receiver of sig_search must be ready for paths that no longer
    // exist.
    void searchDoesNotTestTheFiles()
    {
        image("a.png");
        Dlg d;
        d.addQueryFile(path("a.png"));
        QVERIFY(QFile::remove(path("a.png")));
        QSignalSpy spy(&d, &DlgQuery::sig_search);
        d.button("btnSearch")->click();
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{path("a.png")});
    }

    // ---- thumbnails ----

    void thumbnails()
    {
        image("wide.png", 200, 100);
        image("tall.jpg", 50, 300);
        text("broken.jpg");
        // 60000 x 60000 is 3.6 billion pixels, about 14 GB at four bytes each, so the image has to
        // be refused before it is decoded in full.
        QVERIFY(TestSupport::writeFile(path("bomb.png"), BombFixture::blackPng(60000, 60000)));
        // Stored before the dialog is built, so that it starts with thumbnails on and the rows get
        // them as they are added.
        ini()->setBool(IniKey::DLG_QUERY_THUMB, true);
        Dlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (const char* n : {"wide.png", "broken.jpg", "tall.jpg", "bomb.png"})
            d.addQueryFile(path(n));
        QCOMPARE(d.queryPaths().size(), 4);
        // decoded at the size that fits the 32 x 32 box
        QTRY_VERIFY(d.showRow(0));
        QTableWidgetItem* wide = d.table()->item(0, QueryColumn::Thumb);
        QVERIFY(wide);
        // 200 x 100 is scaled by 32/200, which gives 32 x 16: the longer side fills the box and
        // the ratio is kept.
        QCOMPARE(wide->icon().availableSizes(), QList<QSize>{QSize(32, 16)});
        QVERIFY(wide->text().isEmpty());
        QVERIFY(d.table()->rowHeight(0) >= 16);
        QTRY_VERIFY(d.showRow(2));
        QTableWidgetItem* tall = d.table()->item(2, QueryColumn::Thumb);
        QVERIFY(tall);
        // 50 x 300 is scaled by 32/300. The width comes to 5.33 and is expected as 5, the height
        // is the full 32.
        QCOMPARE(tall->icon().availableSizes(), QList<QSize>{QSize(5, 32)});
        // an unreadable image and one too large to decode keep their rows without a thumbnail
        for (int row : {1, 3}) {
            QTRY_VERIFY(d.showRow(row));
            // The row has just been brought into view, so a missing thumbnail here means that the
            // image was turned down and not merely that the row was never looked at.
            QVERIFY(!d.hasThumbnail(row));
        }
    }

    void thumbnailsOnlyForRowsInView()
    {
        // The numbers are padded to three digits, 000.png to 119.png, so that name order equals
        // number order and row 119 is the last file.
        for (int i = 0; i < 120; ++i)
            image(QString("d/%1.png").arg(i, 3, 10, QChar('0')), 4, 4, i);
        ini()->setBool(IniKey::DLG_QUERY_THUMB, true);
        Dlg d;
        d.resize(400, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.addQueryFile(path("d"));
        QCOMPARE(d.queryPaths().size(), 120);
        QVERIFY(d.hasThumbnail(0));
        // A window 300 pixels high cannot show 120 rows, so the last one has to be without a
        // thumbnail until the list is scrolled.
        QVERIFY(!d.hasThumbnail(119));
        d.table()->scrollToBottom();
        QTRY_VERIFY(d.hasThumbnail(119));
    }

    void thumbnailSwitch()
    {
        image("a.png", 20, 20);
        image("b.png", 20, 20);
        // a stored Thumb column of width 0
        ini()->setString(IniKey::DLG_QUERY_TABLE_STATE, "0,1,2//0,80,120");
        Dlg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.addQueryFile(path("a.png"));
        d.addQueryFile(path("b.png"));
        QVERIFY(!d.hasThumbnail(0));

        d.thumbBox()->setChecked(true);
        QVERIFY(ini()->boolValue(IniKey::DLG_QUERY_THUMB));
        QVERIFY(!d.table()->isColumnHidden(QueryColumn::Thumb));
        // Showing the column with its stored width of 0 would leave it invisible although the box
        // is checked, so it is expected to take the header's default width instead.
        QCOMPARE(d.table()->columnWidth(QueryColumn::Thumb), d.table()->horizontalHeader()->defaultSectionSize());
        QVERIFY(d.hasThumbnail(0));
        QTRY_VERIFY(d.showRow(1));
        QVERIFY(d.hasThumbnail(1));

        // off: the column is hidden, and entries whose files are gone go
        QVERIFY(QFile::remove(path("a.png")));
        d.thumbBox()->setChecked(false);
        QVERIFY(!ini()->boolValue(IniKey::DLG_QUERY_THUMB));
        QVERIFY(d.table()->isColumnHidden(QueryColumn::Thumb));
        QCOMPARE(d.queryPaths(), QStringList{path("b.png")});
        QCOMPARE(d.rows(), QStringList{"b.png|" + path("b.png")});
    }

    // ---- settings ----

    void settingsRoundTrip()
    {
        for (const char* n : {"a.png", "b.png", "c.png"})
            image(n);
        // Declared outside the block because it is compared with the second dialog. The block ends
        // the first dialog before the second is made, so the second can know its state only from
        // the settings.
        QSize size;
        {
            Dlg d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            d.move(120, 90);
            // a size of its own, above the least size of the form (which grows with the font)
            size = d.minimumSizeHint().expandedTo(QSize(500, 320)) + QSize(20, 20);
            d.resize(size);
            for (const char* n : {"c.png", "a.png", "b.png"})
                d.addQueryFile(path(n));
            QHeaderView* h = d.table()->horizontalHeader();
            // moveSection() takes visual positions, not column numbers, hence visualIndex().
            // Afterwards Thumb stands at 1, Name at 0 and Path at 2, which is the "1,0,2" expected
            // in the stored state.
            h->moveSection(h->visualIndex(QueryColumn::Name), 0); // Name, Thumb, Path
            // (above the least width a section may have, which grows with the font)
            const int nameWidth = h->minimumSectionSize() + 77;
            d.table()->setColumnWidth(QueryColumn::Name, nameWidth);
            const int pathWidth = d.table()->columnWidth(QueryColumn::Path);
            // (restored rows size the Name column to its contents again, so only the stored
            // text shows the width)
            d.hide();
            // the hidden Thumb column counts as width 0
            QCOMPARE(ini()->stringValue(IniKey::DLG_QUERY_TABLE_STATE),
                     QString("1,0,2//0,%1,%2").arg(nameWidth).arg(pathWidth));
            QCOMPARE(ini()->intValue(IniKey::DLG_QUERY_W), size.width());
            QCOMPARE(ini()->intValue(IniKey::DLG_QUERY_H), size.height());
            QCOMPARE(ini()->stringListValue(IniKey::QUERY_PATH_LIST),
                     withPrefix(tmp->path(), {"c.png", "a.png", "b.png"}));
        }
        // The stored position is read back instead of assuming 120, 90, since a window system may
        // place the window elsewhere than asked.
        const QPoint pos(ini()->intValue(IniKey::DLG_QUERY_X), ini()->intValue(IniKey::DLG_QUERY_Y));
        QVERIFY(QFile::remove(path("a.png"))); // a saved path whose file is gone is not restored

        Dlg d;
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), {"c.png", "b.png"}));
        QCOMPARE(d.rows(), QStringList({"c.png|" + path("c.png"), "b.png|" + path("b.png")}));
        QHeaderView* h = d.table()->horizontalHeader();
        QCOMPARE(h->visualIndex(QueryColumn::Thumb), 1);
        QCOMPARE(h->visualIndex(QueryColumn::Name), 0);
        QCOMPARE(h->visualIndex(QueryColumn::Path), 2);
        QCOMPARE(d.size(), size);
        QCOMPARE(d.pos(), pos);
    }

    void showReloadsSavedPaths()
    {
        image("a.png");
        image("b.png");
        Dlg d;
        d.addQueryFile(path("a.png"));
        // Written after the dialog was built, so b.png can only come from show(). The saved paths
        // are merged into the list: a.png keeps its first place and is not doubled, and gone.png
        // is left out because it does not exist.
        ini()->setStringList(IniKey::QUERY_PATH_LIST, {path("b.png"), path("a.png"), path("gone.png")});
        d.show();
        QCOMPARE(d.queryPaths(), withPrefix(tmp->path(), {"a.png", "b.png"}));
    }

    void storedTableState_data()
    {
        // widths: the expected width of each column, "" not looked at (the stretched last
        // column), "plain" the width it has without a stored state. "m+N", in the state too,
        // is N above the least width a section may have, which grows with the font: such a
        // width is taken as it is at any font size.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("widths");
        // (the Path column takes its contents' width when the thumbnail state is applied)
        QTest::newRow("positions and widths")
            << "1,0,2//m+40,m+66,90" << QList<int>{1, 0, 2} << QStringList{"m+40", "m+66", ""};
        QTest::newRow("no widths part: positions only")
            << "2,0,1" << QList<int>{2, 0, 1} << QStringList{"", "plain", ""};
        // The missing positions count as 0, so every column goes to the front in turn: Thumb, then
        // Name, Thumb, then Path, Name, Thumb. That puts Thumb at 2, Name at 1 and Path at 0.
        QTest::newRow("too few numbers: missing positions count as 0, missing widths stay")
            << "0//m+40,m+55" << QList<int>{2, 1, 0} << QStringList{"", "m+55", "plain"};
        // 9 and -1 are no column positions, so the order stays as it was. The width -5 leaves
        // Thumb at its plain width, and 200000 for Name is cut to 10000.
        QTest::newRow("numbers outside the columns are passed over, huge widths bounded")
            << "9,-1,2//-5,200000" << QList<int>{0, 1, 2} << QStringList{"plain", "10000", ""};
    }
    void storedTableState()
    {
        QFETCH(QString, state);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, widths);
        // The Thumb column has to be shown here, because a hidden column reports a width of 0 and
        // its stored width could not be checked.
        ini()->setBool(IniKey::DLG_QUERY_THUMB, true);
        QList<int> plainWidths;
        int least = 0;
        {
            // Measured before any table state is stored. The dialog is gone again before the state
            // is written, so it cannot disturb the one under test.
            Dlg plain;
            for (int c = 0; c < 3; ++c)
                plainWidths << plain.table()->columnWidth(c);
            least = plain.table()->horizontalHeader()->minimumSectionSize();
        }
        // With a least width of 30, "m+40" gives 70; text without the prefix is read as a plain
        // number.
        const auto width = [least](const QString& text) {
            return text.startsWith("m+") ? least + text.mid(2).toInt() : text.toInt();
        };
        const QRegularExpression relative("m\\+\\d+");
        // Replaces one "m+N" per turn and searches again from the start, as the text changes
        // length. The inserted digits never match, so the loop ends. With a least width of 30,
        // "1,0,2//m+40,m+66,90" becomes "1,0,2//70,96,90".
        for (QRegularExpressionMatch m = relative.match(state); m.hasMatch(); m = relative.match(state))
            state.replace(m.capturedStart(), m.capturedLength(), QString::number(width(m.captured())));
        ini()->setString(IniKey::DLG_QUERY_TABLE_STATE, state);
        Dlg d;
        QHeaderView* h = d.table()->horizontalHeader();
        QList<int> got;
        for (int c = 0; c < 3; ++c)
            got << h->visualIndex(c);
        QCOMPARE(got, positions);
        for (int c = 0; c < 3; ++c) {
            if (widths.at(c) == "plain")
                QCOMPARE(d.table()->columnWidth(c), plainWidths.at(c));
            else if (!widths.at(c).isEmpty())
                QCOMPARE(d.table()->columnWidth(c), width(widths.at(c)));
        }
    }

    void unsetGeometryKeepsTheForm()
    {
        // Width and height count only as a pair, and so do x and y. With -1 for one of them,
        // neither the stored 600 nor the stored 50 is used, and the size of the form and position
        // 0, 0 remain.
        ini()->setInt(IniKey::DLG_QUERY_W, 600);
        ini()->setInt(IniKey::DLG_QUERY_H, -1);
        ini()->setInt(IniKey::DLG_QUERY_X, 50);
        ini()->setInt(IniKey::DLG_QUERY_Y, -1);
        Dlg d;
        QCOMPARE(d.size(), QSize(400, 300));
        QCOMPARE(d.pos(), QPoint(0, 0));
    }

    // ---- the process-wide instance ----

    void singleton()
    {
        // Asking whether the dialog exists must not create it. This also relies on cleanup()
        // having deleted any instance of an earlier test.
        QVERIFY(!existsDlgQuery());
        DlgQuery* d = getDlgQuery();
        QVERIFY(d);
        QVERIFY(existsDlgQuery());
        // Without a parent no other widget deletes the dialog, so it lives until deleteDlgQuery()
        // is called.
        QVERIFY(!d->parent());
        QVERIFY(!d->isVisible());
        QCOMPARE(getDlgQuery(), d);
        // A QPointer turns null when its object is destroyed. It shows that close() keeps the
        // dialog and that deleteDlgQuery() destroys it at once, since no event loop runs before
        // the check.
        QPointer<DlgQuery> guard(d);
        d->close(); // closing does not delete it
        QVERIFY(guard);
        deleteDlgQuery();
        QVERIFY(!guard);
        QVERIFY(!existsDlgQuery());
        // After a deletion the next call has to build a new dialog instead of returning the old
        // pointer. This last instance is left for cleanup() to delete.
        QVERIFY(getDlgQuery() != nullptr);
        QVERIFY(existsDlgQuery());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDlgQuery)
#include "TestDlgQuery.moc"
