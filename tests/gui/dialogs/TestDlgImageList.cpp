// The image list: its form and menu, listing, sorting, paging, the page's fit sizes, zoom
// and rotation, the picture pane's mouse actions, drops, the thumbnail loader's hand-over
// and the settings it keeps.
#include "core/IniMng.h"
#include "engine/ThreadImgListImage.h"
#include "gui/dialogs/DlgImageList.h"
#include "gui/dialogs/ScrollAreaDIL.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Gives the tests access to the form's widgets by object name and to the protected drop handlers.
// It also replaces the number dialog with a preset answer, so no test waits for input.
class Dlg : public DlgImageList
{
public:
    double sensitiveAnswer = -1; // below 0: the number dialog is cancelled

    QListWidget* list() const { return findChild<QListWidget*>("list"); }
    QComboBox* combo(const char* name) const { return findChild<QComboBox*>(name); }
    QPushButton* button(const char* name) const { return findChild<QPushButton*>(name); }
    QLabel* label() const { return findChild<QLabel*>("label"); }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int r = 0; r < list()->count(); ++r)
            texts << list()->item(r)->text();
        return texts;
    }
    // Takes the bare file names from the dialog's paths, not from the list rows. A file in a
    // subfolder therefore loses the folder part that rowTexts() shows.
    QStringList names() const
    {
        QStringList n;
        for (const QString& p : filePaths())
            n << QFileInfo(p).fileName();
        return n;
    }
    // Calls the protected handler directly, so a drop can be tested without a real drag or an
    // earlier accepted move.
    void sendDrop(QDropEvent* e) { dropEvent(e); }
    void sendDragMove(QDragMoveEvent* e) { dragMoveEvent(e); }
    bool hasIcon(int row) const { return !list()->item(row)->icon().isNull(); }
    // The submenu of the context menu with this title.
    QMenu* submenu(const QString& title) const
    {
        // Separators and plain actions have no menu and are skipped; null comes back if no title
        // matches.
        for (QAction* a : contextMenu()->actions())
            if (a->menu() && a->text() == title)
                return a->menu();
        return nullptr;
    }
    void wheel(int delta)
    {
        // The event carries a vertical angle delta and no pixel delta; 120 is one notch of an
        // ordinary wheel, positive away from the user. It goes to the viewport, where a scroll
        // area receives its wheel events, and sendEvent() returns after handling, so callers can
        // check the result at once.
        QWheelEvent event(QPointF(10, 10), pane()->viewport()->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pane()->viewport(), &event);
    }

protected:
    // Returning false stands for Cancel and leaves the value alone. The limit is below 0 because 0
    // is a sensitivity that the tests do enter.
    bool askWheelSensitive(double, double* value) override
    {
        if (sensitiveAnswer < 0)
            return false;
        *value = sensitiveAnswer;
        return true;
    }
};

// Separators appear as "-", so one comparison covers the grouping as well as the entries.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? "-" : a->text());
    return texts;
}

} // namespace

// Every test function and data row gets a new temporary folder and a fresh start of the settings,
// through init() and cleanup().
class TestDlgImageList : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;

    QString path(const QString& name) const { return tmp->filePath(name); }
    void image(const QString& name, int w = 8, int h = 8, int seed = 1)
    {
        // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
        // function runs on.
        QVERIFY(TestSupport::makeImage(path(name), w, h, seed));
    }
    void images(const QString& dir, int count)
    {
        // Numbers are padded to three digits, p000.png, p001.png and so on, so that ASCII order
        // equals page order: p002 comes before p010. The index also serves as the seed.
        for (int i = 0; i < count; ++i)
            image(QString("%1/p%2.png").arg(dir).arg(i, 3, 10, QChar('0')), 24, 16, i);
    }

private slots:
    // Runs before each test function and each data row. Replacing the QTemporaryDir deletes the
    // previous folder, and the language is fixed to "en" because the tests compare visible texts.
    void init()
    {
        tmp.reset(new QTemporaryDir);
        IniMng::release();
        IniMng::instance()->setString(IniKey::LANG, "en");
    }
    void cleanup() { IniMng::release(); }

    // ---- form, menu and defaults ----

    void formAndDefaults()
    {
        Dlg d;
        QCOMPARE(d.objectName(), QStringLiteral("DlgImageListBase"));
        QCOMPARE(d.windowTitle(), QStringLiteral("DlgImageList"));
        QVERIFY(d.acceptDrops());
        // Reads all entries of a combo box in order. The order matters, since the other tests
        // choose entries by index.
        auto items = [&](const char* name) {
            QStringList t;
            for (int i = 0; i < d.combo(name)->count(); ++i)
                t << d.combo(name)->itemText(i);
            return t;
        };
        QCOMPARE(items("cmbList"), QStringList({"text only", "icon only", "icon & text"}));
        QCOMPARE(items("cmbIconSize"), QStringList({"32", "64", "128"}));
        QCOMPARE(items("cmbZoom"),
                 QStringList({"10%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%", "1600%",
                              "2400%", "3200%", "6400%", "withinW", "withinH", "withinWxH"}));
        QCOMPARE(items("cmbRot"), QStringList({"0", "90", "180", "270"}));
        const QStringList acts = {"Move", "Zoom", "Page", "Move-R", "Zoom-R", "Page-R"};
        QCOMPARE(items("cmbClick"), acts);
        QCOMPARE(items("cmbWheel"), acts);
        QCOMPARE(d.button("btnStart")->text(), QStringLiteral("| <-"));
        QCOMPARE(d.button("btnBefore")->toolTip(), QStringLiteral("Prev"));
        QCOMPARE(d.button("btnEnd")->text(), QStringLiteral("-> |"));

        // the picture pane sits beside the list in a splitter
        QVERIFY(!d.findChild<QScrollArea*>("scrollArea"));
        QCOMPARE(d.pane()->objectName(), QStringLiteral("ScrollAreaDIL"));
        auto* splitter = qobject_cast<QSplitter*>(d.pane()->parentWidget());
        QVERIFY(splitter);
        QCOMPARE(splitter->widget(0), d.list());
        QCOMPARE(splitter->widget(1), d.pane());

        // defaults: zoom 0 read as 100%, clicks turn pages, the wheel moves, sensitivity 5
        QCOMPARE(d.zoomType(), 5);
        // Zoom types count from 1 and combo rows from 0, so type 5 is row 4, "100%". Types 1 to 14
        // are percentages; 15 to 17 are withinW, withinH and withinWxH.
        QCOMPARE(d.combo("cmbZoom")->currentText(), QStringLiteral("100%"));
        QCOMPARE(d.combo("cmbClick")->currentText(), QStringLiteral("Page"));
        QCOMPARE(d.combo("cmbWheel")->currentText(), QStringLiteral("Move"));
        // The six actions are three modes, 0 Move, 1 Zoom and 2 Page, followed by the same three
        // reversed. Row 4, "Zoom-R", is thus mode 1 with the reverse flag set.
        QCOMPARE(d.pane()->clickMode(), 2);
        QCOMPARE(d.pane()->wheelMode(), 0);
        QCOMPARE(d.wheelSensitive(), 5.0f);
        // The list starts as text only, where an icon size has no use; the thumbnail test sees the
        // box enabled in "icon only".
        QVERIFY(!d.combo("cmbIconSize")->isEnabled());
        // No folder has been opened yet, so no page is current.
        QCOMPARE(d.page(), -1);

        QCOMPARE(
            actionTexts(d.contextMenu()),
            QStringList({"View Button Frame", "-", "ListType ...", "IconSize ...", "-", "File ...", "-", "Zoom ...",
                         "Rotate ...", "-", "Mouse Click Act ...", "Mouse Wheel Act ...", "Mouse Wheel Sensitive"}));
        QMenu* file = d.submenu("File ...");
        // sortFromTheMenu() picks the two sort actions by their position from the end, so a new
        // entry after them would break that test.
        QCOMPARE(actionTexts(file), QStringList({"Start", "Prev", "Next", "End", "-", "Sort Ascii", "Sort Number"}));
        QStringList tips;
        for (QAction* a : file->actions())
            if (!a->isSeparator())
                tips << a->statusTip();
        QCOMPARE(tips, QStringList({"Start Page", "Prave Page", "Next Page", "End Page", "Sort FileName with ASCII",
                                    "Sort FileName with NUMBER"}));
    }

    void storedValuesOutsideTheTables()
    {
        // Written before the dialog is built, because its constructor reads the stored choices.
        IniMng* ini = IniMng::instance();
        // The list modes are rows 0 to 2, so 7 falls back to row 0, as the icon size of -1 does
        // below.
        ini->setInt(IniKey::DLG_IL_LIST_VIEW_MODE, 7);
        ini->setInt(IniKey::DLG_IL_ICON_SIZE, -1);
        ini->setInt(IniKey::DLG_IL_ZOOM_TYPE, 99);
        // 6 is the first value past the six actions. It gives the default "Page", row 2, and not
        // row 0.
        ini->setInt(IniKey::DLG_IL_MOUSE_CLICK_MODE, 6);
        ini->setInt(IniKey::DLG_IL_MOUSE_WHEEL_MODE, 4);
        Dlg d;
        QCOMPARE(d.combo("cmbList")->currentIndex(), 0);
        QCOMPARE(d.combo("cmbIconSize")->currentIndex(), 0);
        QCOMPARE(d.zoomType(), 5);
        QCOMPARE(d.combo("cmbClick")->currentIndex(), 2);
        // a stored value inside the table is taken: 4 is "Zoom-R"
        QCOMPARE(d.pane()->wheelMode(), 1);
        QVERIFY(d.pane()->wheelReverse());
    }

    // ---- listing ----

    void listing()
    {
        image("d/b.jpg");
        image("d/a.png");
        image("d/sub/c.jpg");
        image("d/sub/deeper/e.pgm");
        image("d/sub2/f.bmp");
        // Lies among the images and must not show up in the rows.
        QVERIFY(TestSupport::writeFile(path("d/notes.txt"), "text"));
        Dlg d;
        // An empty second path selects no file, so the first page is opened.
        d.setDir(path("d"), QString());
        // Rows show paths relative to the opened folder and include deeper folders. "sub/" comes
        // before "sub2/" because '/' sorts before '2'.
        QCOMPARE(d.rowTexts(), QStringList({"a.png", "b.jpg", "sub/c.jpg", "sub/deeper/e.pgm", "sub2/f.bmp"}));
        QCOMPARE(d.page(), 0);
        QCOMPARE(d.list()->currentRow(), 0);
        QVERIFY(!d.pageImage().isNull());

        d.setDir(path("d"), path("d/sub/c.jpg"));
        QCOMPARE(d.page(), 2);
        QCOMPARE(d.list()->currentRow(), 2);
        // another letter case is another file
        d.setDir(path("d"), path("d/SUB/c.jpg"));
        QCOMPARE(d.page(), 0);

        // a folder without images leaves the page as it was
        QVERIFY(QDir().mkpath(path("empty")));
        // Moves to page 1 first, so that the check below can tell a page that was kept from one
        // reset to 0.
        d.setDir(path("d"), path("d/b.jpg"));
        d.setDir(path("empty"), QString());
        QCOMPARE(d.list()->count(), 0);
        QCOMPARE(d.page(), 1);
        QVERIFY(!d.label()->pixmap(Qt::ReturnByValue).isNull());
    }

    // ---- sorting ----

    void sortNumber_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // a2 and b2 share the number 2 and stay in ASCII order, c3d counts as 3 although a letter
        // follows, then comes a10. x.jpg has no number and goes last.
        QTest::newRow("trailing numbers") << QStringList({"a10.jpg", "a2.jpg", "b2.png", "c3d.jpg", "x.jpg"})
                                          << QStringList({"a2.jpg", "b2.png", "c3d.jpg", "a10.jpg", "x.jpg"});
        // img007 and img7 both count as 7; the tie is settled by the text, where '0' sorts before
        // '7'.
        QTest::newRow("equal numbers in ascii order")
            << QStringList({"img7.jpg", "img007.jpg", "b1.jpg"}) << QStringList({"b1.jpg", "img007.jpg", "img7.jpg"});
        // Only the last run of digits is read: s10_p3 counts as 3 and s2_p10 as 10, so the 10 and
        // the 2 at the front play no part.
        QTest::newRow("last digit run counts")
            << QStringList({"s2_p10.jpg", "s10_p3.jpg"}) << QStringList({"s10_p3.jpg", "s2_p10.jpg"});
        // A number that does not fit an int is treated as no number. z99999999999 therefore lands
        // behind b5, next to a.jpg and in ASCII order with it.
        QTest::newRow("too large for an int") << QStringList({"z99999999999.jpg", "b5.jpg", "a.jpg"})
                                              << QStringList({"b5.jpg", "a.jpg", "z99999999999.jpg"});
        // 2147483647 is the largest 32-bit int and still sorts as a number; one more sends the
        // file to the unnumbered ones at the end.
        QTest::newRow("largest int") << QStringList({"m2147483647.jpg", "m2147483648.jpg", "m1.jpg"})
                                     << QStringList({"m1.jpg", "m2147483647.jpg", "m2147483648.jpg"});
    }
    void sortNumber()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        // The "/d/" paths are never created on disk: sortNumber() is static and is tested here on
        // the strings alone.
        QStringList paths, expected;
        for (const QString& n : names)
            paths << "/d/" + n;
        for (const QString& n : sorted)
            expected << "/d/" + n;
        QCOMPARE(DlgImageList::sortNumber(paths), expected);
    }

    void sortFromTheMenu()
    {
        for (const char* n : {"a10.jpg", "a2.jpg", "b2.png", "c3d.jpg", "x.jpg", "B.jpg"})
            image(QString("s/") + n);
        Dlg d;
        // Opens the last file, page 5, so that page 0 after the sort shows that sorting goes back
        // to the first page.
        d.setDir(path("s"), path("s/x.jpg"));
        QCOMPARE(d.names(), QStringList({"B.jpg", "a10.jpg", "a2.jpg", "b2.png", "c3d.jpg", "x.jpg"}));
        QMenu* file = d.submenu("File ...");
        // The last entry is "Sort Number". B.jpg and x.jpg have no number and follow a10.jpg.
        file->actions().last()->trigger();
        QCOMPARE(d.names(), QStringList({"a2.jpg", "b2.png", "c3d.jpg", "a10.jpg", "B.jpg", "x.jpg"}));
        QCOMPARE(d.rowTexts(), d.names());
        QCOMPARE(d.page(), 0);
        // The second entry from the end is "Sort Ascii".
        file->actions().at(file->actions().size() - 2)->trigger();
        // upper case before lower case
        QCOMPARE(d.names(), QStringList({"B.jpg", "a10.jpg", "a2.jpg", "b2.png", "c3d.jpg", "x.jpg"}));
    }

    // ---- paging ----

    void paging()
    {
        images("p", 3);
        Dlg d;
        d.show();
        d.setDir(path("p"), QString());
        // Already on the first page: Prev stays there and does not wrap round to the last one.
        d.button("btnBefore")->click();
        QCOMPARE(d.page(), 0);
        d.button("btnNext")->click();
        QCOMPARE(d.page(), 1);
        QCOMPARE(d.list()->currentRow(), 1);
        d.button("btnEnd")->click();
        QCOMPARE(d.page(), 2);
        // Next on the last page stays there as well.
        d.button("btnNext")->click();
        QCOMPARE(d.page(), 2);
        d.button("btnStart")->click();
        QCOMPARE(d.page(), 0);
        // the list's keys turn pages too
        d.list()->setFocus();
        QTest::keyClick(d.list(), Qt::Key_Down);
        QCOMPARE(d.page(), 1);
        QTest::keyClick(d.list(), Qt::Key_End);
        QCOMPARE(d.page(), 2);
        // clicks in "Page": left next, right previous
        QTest::mouseClick(d.pane()->viewport(), Qt::RightButton);
        // The click mode is still its default, "Page", so the right button goes from page 2 back
        // to page 1.
        QCOMPARE(d.page(), 1);
        QTest::mouseClick(d.pane()->viewport(), Qt::LeftButton);
        QCOMPARE(d.page(), 2);
        // the wheel in "Page": toward the user is the next page
        d.combo("cmbWheel")->setCurrentIndex(2);
        // A positive delta turns away from the user and goes back a page, from 2 to 1.
        d.wheel(120);
        QCOMPARE(d.page(), 1);
        d.wheel(-120);
        QCOMPARE(d.page(), 2);
    }

    // ---- page view ----

    void fitSizes_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("drawn");
        // An 800 x 600 pane leaves a box of 798 x 598 here. The height is the tighter limit: 4000
        // * 598 / 3000 = 797.3, drawn 797 wide.
        QTest::newRow("withinWxH") << QSize(4000, 3000) << 17 << QSize(797, 598);
        // Fitted to the width, the tall picture becomes 2338 high, far more than the pane's 600,
        // and is given a width of 779. The wide one in the next row, only 264 high, gets 792.
        QTest::newRow("withinW, tall") << QSize(1000, 3000) << 15 << QSize(779, 2338);
        QTest::newRow("withinW, wide") << QSize(3000, 1000) << 15 << QSize(792, 264);
        // The same effect the other way round: at 1738 the wide picture overruns the pane's 800
        // and is drawn 579 high, while the tall one, 198 wide, gets 594.
        QTest::newRow("withinH, wide") << QSize(3000, 1000) << 16 << QSize(1738, 579);
        QTest::newRow("withinH, tall") << QSize(1000, 3000) << 16 << QSize(198, 594);
        QTest::newRow("100%") << QSize(4000, 3000) << 5 << QSize(4000, 3000);
        QTest::newRow("25%") << QSize(400, 200) << 2 << QSize(100, 50);
        // 10 * 0.75 = 7.5 becomes 8, and 6 * 0.75 = 4.5 becomes 5.
        QTest::newRow("75% rounds halves up") << QSize(10, 6) << 4 << QSize(8, 5);
        // 4 * 0.1 = 0.4 leaves no whole pixel. The expected value is a default QSize, which is -1
        // x -1 and invalid, not 0 x 0.
        QTest::newRow("10% of a small image") << QSize(4, 4) << 1 << QSize();
    }
    void fitSizes()
    {
        QFETCH(QSize, image);
        QFETCH(int, zoom);
        QFETCH(QSize, drawn);
        QCOMPARE(DlgImageList::drawnSize(image, QSize(800, 600), zoom), drawn);
    }

    void unreadablePageText_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("text");
        // A picture that cannot be read has the size 0 x 0, and a percentage of it stays 0 x 0.
        // The two fit modes below report the box of the pane instead, 2 less than each side for
        // withinWxH and another 20 less in height for withinH.
        QTest::newRow("100%") << 5 << "Out of memory: 0 x 0";
        QTest::newRow("200%") << 8 << "Out of memory: 0 x 0";
        QTest::newRow("withinWxH") << 17 << "Out of memory: 798 x 598";
        QTest::newRow("withinH") << 16 << "Out of memory: 798 x 578";
    }
    void unreadablePageText()
    {
        QFETCH(int, zoom);
        QFETCH(QString, text);
        const DlgImageList::PageFit fit = DlgImageList::pageFit(QSize(0, 0), QSize(800, 600), zoom);
        // The text is checked twice with the same numbers: built from the static pageFit(), and
        // then as the dialog's label shows it.
        QCOMPARE(QString("Out of memory: %1 x %2").arg(fit.size.width()).arg(fit.size.height()), text);

        QVERIFY(TestSupport::writeFile(path("bad/broken.jpg"), "not a picture"));
        Dlg d;
        // Zoom and pane size are set before the folder is opened, so the page is drawn with both.
        // The combo row is the zoom type less 1.
        d.combo("cmbZoom")->setCurrentIndex(zoom - 1);
        d.pane()->resize(800, 600);
        d.setDir(path("bad"), QString());
        QCOMPARE(d.label()->text(), text);
        QVERIFY(d.pageImage().isNull());
    }

    void rotationAndZoom()
    {
        image("r/w.png", 40, 20);
        Dlg d;
        d.setDir(path("r"), QString());
        QCOMPARE(d.pageImage().size(), QSize(40, 20));
        d.combo("cmbRot")->setCurrentIndex(1);
        QCOMPARE(d.rotation(), 90);
        QCOMPARE(d.pageImage().size(), QSize(20, 40));
        // a right turn: the top-left corner goes to the top right
        QImage source(path("r/w.png"));
        // The turned picture is 20 wide, so its top right pixel is at x = 19. The source is
        // converted to the same format first, so that a difference in format cannot change the
        // pixel value.
        QCOMPARE(d.pageImage().pixel(19, 0), source.convertToFormat(d.pageImage().format()).pixel(0, 0));
        // The angle is absolute: from 90, choosing 180 gives 180 and not 270, and the combo box
        // follows the menu.
        d.submenu("Rotate ...")->actions().at(2)->trigger();
        QCOMPARE(d.rotation(), 180);
        QCOMPARE(d.combo("cmbRot")->currentIndex(), 2);
        QCOMPARE(d.pageImage().size(), QSize(40, 20));

        d.combo("cmbZoom")->setCurrentIndex(7); // 200%
        QCOMPARE(d.pageImage().size(), QSize(80, 40));
        QCOMPARE(d.label()->pixmap(Qt::ReturnByValue).size(), QSize(80, 40));
        d.slotZoomIn();
        // One step from 200%, type 8, to 400%, type 9; the 40 x 20 picture is then 160 x 80.
        QCOMPARE(d.zoomType(), 9);
        QCOMPARE(d.pageImage().size(), QSize(160, 80));
        QCOMPARE(d.combo("cmbZoom")->currentText(), QStringLiteral("400%"));
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        // The fit types have no percentage to step from, so both directions start as if from 100%,
        // type 5, and reach 6 or 4.
        QTest::newRow("withinW") << 15 << 6 << 4;
        QTest::newRow("withinWxH") << 17 << 6 << 4;
        QTest::newRow("100%") << 5 << 6 << 4;
        // 14 is the last percentage. Zooming in stops there and must not run on into type 15,
        // which is a fit mode.
        QTest::newRow("6400% stays") << 14 << 14 << 13;
        QTest::newRow("10% stays") << 1 << 2 << 1;
    }
    void zoomSteps()
    {
        QFETCH(int, from);
        QFETCH(int, in);
        QFETCH(int, out);
        Dlg d;
        d.combo("cmbZoom")->setCurrentIndex(from - 1);
        d.slotZoomIn();
        QCOMPARE(d.zoomType(), in);
        QCOMPARE(d.combo("cmbZoom")->currentIndex(), in - 1);
        // Goes back to the starting zoom, because the step above has already changed it.
        d.combo("cmbZoom")->setCurrentIndex(from - 1);
        d.slotZoomOut();
        QCOMPARE(d.zoomType(), out);
    }

    // ---- the pane's mouse actions ----

    void wheelStep_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<float>("sensitive");
        QTest::addColumn<int>("step");
        // 120 / 8 = 15, with the sign turned round: rolling away from the user lowers the scroll
        // bar's value.
        QTest::newRow("away from the user scrolls up") << 120 << false << 1.0f << -15;
        // 15 * 2.5 = 37.5, cut to 37 and not rounded.
        QTest::newRow("sensitivity 2.5") << -120 << false << 2.5f << 37;
        QTest::newRow("reversed") << 120 << true << 2.5f << 37;
        // The division by 8 is done in whole numbers before the sensitivity counts: 7 / 8 = 0, and
        // 0 * 5 stays 0. Multiplying first would give 4.
        QTest::newRow("touch pad delta below 8") << 7 << false << 5.0f << 0;
        QTest::newRow("sensitivity 0") << -120 << false << 0.0f << 0;
    }
    void wheelStep()
    {
        QFETCH(int, delta);
        QFETCH(bool, reverse);
        QFETCH(float, sensitive);
        QFETCH(int, step);
        QCOMPARE(ScrollAreaDIL::wheelStep(delta, reverse, sensitive), step);
    }

    void wheelZoomWithSensitivityZeroZoomsOut()
    {
        image("z/a.png", 40, 20);
        Dlg d;
        d.setDir(path("z"), QString());
        d.combo("cmbWheel")->setCurrentIndex(1);
        // 0 is an accepted answer here; only a negative value plays the cancelled dialog.
        d.sensitiveAnswer = 0;
        d.slotMouseWheelSensitive();
        QCOMPARE(d.pane()->wheelSensitive(), 0.0f);
        // With sensitivity 0 the wheel step is 0 in both directions, and a zero step zooms out. So
        // both turns lower the type, from 5 to 4 and then to 3.
        d.wheel(-120);
        QCOMPARE(d.zoomType(), 4);
        d.wheel(120);
        QCOMPARE(d.zoomType(), 3);
        // cancelling the number dialog changes nothing
        d.sensitiveAnswer = -1;
        d.slotMouseWheelSensitive();
        QCOMPARE(d.wheelSensitive(), 0.0f);
    }

    void dragMovesThePicture()
    {
        // Far larger than the 500 x 400 dialog, so the pane can scroll both ways at 100%.
        image("m/big.png", 900, 900);
        Dlg d;
        d.resize(500, 400);
        d.show();
        d.setDir(path("m"), QString());
        d.combo("cmbClick")->setCurrentIndex(0);
        // The scroll ranges are only known once the layout has run, hence the waiting. More than
        // 100 leaves room for the values below, which would otherwise be clamped.
        QTRY_VERIFY(d.pane()->horizontalScrollBar()->maximum() > 100);
        QTRY_VERIFY(d.pane()->verticalScrollBar()->maximum() > 100);
        QWidget* vp = d.pane()->viewport();
        // In a Qt move event button() is NoButton and the held buttons are in buttons(), so the
        // two arguments differ for MouseMove.
        auto send = [vp](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, vp->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &e);
        };
        send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(70, 60), Qt::LeftButton);
        // The mouse went 30 left and 40 up. The picture follows it, which raises the bars by 30
        // and 40.
        QCOMPARE(d.pane()->horizontalScrollBar()->value(), 30);
        QCOMPARE(d.pane()->verticalScrollBar()->value(), 40);
        // reversed, the picture moves against the mouse
        d.combo("cmbClick")->setCurrentIndex(3);
        // Starts at 50 to leave room on both sides: moving 20 to the right gives 70 when reversed,
        // where plain "Move" would give 30.
        d.pane()->horizontalScrollBar()->setValue(50);
        send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(120, 100), Qt::LeftButton);
        QCOMPARE(d.pane()->horizontalScrollBar()->value(), 70);
        // a redraw starts at the top left again
        d.slotZoomIn();
        QCOMPARE(d.pane()->horizontalScrollBar()->value(), 0);
    }

    // ---- context menu ----

    void contextMenuNotOverThePane()
    {
        images("c", 2);
        Dlg d;
        d.resize(600, 400);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setDir(path("c"), QString());
        // Row 16 is withinWxH, not the default, so the check mark tested below must come from this
        // choice.
        d.combo("cmbZoom")->setCurrentIndex(16);
        auto request = [](QWidget* w) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(w, &e);
        };
        // Over the pane the right button is a mouse action, such as the previous page in "Page",
        // so no menu may open there.
        request(d.pane()->viewport());
        QVERIFY(!d.contextMenu()->isVisible());
        request(d.list()->viewport());
        QVERIFY(d.contextMenu()->isVisible());
        // the menu shows the current choices
        QVERIFY(d.submenu("Zoom ...")->actions().at(16)->isChecked());
        // Row 2 is "Page", the default click action.
        QVERIFY(d.submenu("Mouse Click Act ...")->actions().at(2)->isChecked());
        d.contextMenu()->hide();
    }

    // ---- drops ----

    void drops()
    {
        image("x/a.jpg");
        image("x/b.jpg");
        QVERIFY(TestSupport::writeFile(path("x/readme.txt"), "text"));
        image("y/c.jpg");
        Dlg d;
        // The event keeps only a pointer to the mime data. Both live on the stack until the
        // handler, called directly, has returned.
        auto drop = [&d](const QList<QUrl>& urls, Qt::DropAction action) {
            QMimeData mime;
            mime.setUrls(urls);
            QDropEvent e(QPointF(5, 5), action, &mime, Qt::LeftButton, Qt::NoModifier);
            d.sendDrop(&e);
        };
        drop({QUrl::fromLocalFile(path("x"))}, Qt::CopyAction);
        QCOMPARE(d.names(), QStringList({"a.jpg", "b.jpg"}));
        QCOMPARE(d.page(), 0);
        // A dropped image opens its folder at that image, here page 1, and a move is taken just
        // like a copy.
        drop({QUrl::fromLocalFile(path("x/b.jpg"))}, Qt::MoveAction);
        QCOMPARE(d.page(), 1);
        // a file that is no image opens its folder at the first image
        drop({QUrl::fromLocalFile(path("y/c.jpg"))}, Qt::CopyAction);
        // The drop before this one moved the dialog to y, so finding x afterwards shows that the
        // text file's folder was really opened.
        drop({QUrl::fromLocalFile(path("x/readme.txt"))}, Qt::CopyAction);
        QCOMPARE(d.dirPath(), path("x"));
        QCOMPARE(d.page(), 0);
        // several URLs, a link, a remote URL or a missing path do nothing
        drop({QUrl::fromLocalFile(path("y")), QUrl::fromLocalFile(path("x"))}, Qt::CopyAction);
        // These drops name y, a remote URL or a missing path, so a dialog that took one would no
        // longer be in x.
        drop({QUrl::fromLocalFile(path("y"))}, Qt::LinkAction);
        drop({QUrl("http://example.invalid/y")}, Qt::CopyAction);
        drop({QUrl::fromLocalFile(path("missing"))}, Qt::CopyAction);
        QCOMPARE(d.dirPath(), path("x"));

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path("y"))});
        QDragMoveEvent link(QPoint(5, 5), Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so that the state after the call is the handler's own decision.
        link.setAccepted(false);
        d.sendDragMove(&link);
        QVERIFY(!link.isAccepted());
        QDragMoveEvent copy(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        copy.setAccepted(false);
        d.sendDragMove(&copy);
        QVERIFY(copy.isAccepted());
    }

    // ---- thumbnails ----

    void thumbnailsForTheRowsInViewOnly()
    {
        // Far more rows than a 500 x 300 dialog can show, so loading everything would be noticed.
        images("many", 400);
        Dlg d;
        d.resize(500, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setDir(path("many"), QString());
        d.combo("cmbList")->setCurrentIndex(1);
        QVERIFY(d.combo("cmbIconSize")->isEnabled());
        // The default icon size of 32 plus 6 gives the cell size 38 x 38.
        QCOMPARE(d.list()->gridSize(), QSize(38, 38));
        // Icons arrive through the event loop from another thread, so the test has to keep it
        // running while it waits.
        QTRY_VERIFY(d.hasIcon(0));
        // the first loader of a process waits out a longer idle tail
        QTRY_VERIFY_WITH_TIMEOUT(!d.loader(), 20000);
        QVERIFY(!d.hasIcon(399));
        int withIcon = 0;
        for (int r = 0; r < 400; ++r)
            withIcon += d.hasIcon(r);
        // The count of rows in view depends on style and font, so the test sets only a loose
        // bound: fewer than half of the 400.
        QVERIFY2(withIcon < 200, qPrintable(QString::number(withIcon)));
        // rows that come into view get theirs
        d.list()->scrollToBottom();
        // Scrolling has to start loading again, as the earlier loader was already gone.
        QTRY_VERIFY(d.hasIcon(399));
        // "icon & text": icons and names
        d.combo("cmbList")->setCurrentIndex(2);
        // The cell keeps its width and grows by 20 in height, from 38 to 58, to hold the name.
        QCOMPARE(d.list()->gridSize(), QSize(38, 58));
        QCOMPARE(d.list()->item(0)->text(), QStringLiteral("p000.png"));
        QTRY_VERIFY(d.hasIcon(0));
    }

    void changingFoldersMidLoad()
    {
        images("A", 60);
        // photographs large enough that the second loader is still busy when the first
        // loader's late notices arrive
        for (int i = 0; i < 60; ++i)
            image(QString("B/b%1.jpg").arg(i, 2, 10, QChar('0')), 640, 480, i);
        Dlg d;
        d.resize(900, 700);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Icons are switched on before the folder is opened, so setDir() itself starts a loader.
        d.combo("cmbList")->setCurrentIndex(1);
        d.setDir(path("A"), QString());
        ThreadImgListImage* first = d.loader();
        QVERIFY(first);
        // the first loader ends; its finished() and images wait in the queue
        QVERIFY(first->wait(20000));
        // wait() blocked this thread without running the event loop, so the first loader's notices
        // are still queued when the second one starts.
        d.setDir(path("B"), QString());
        ThreadImgListImage* second = d.loader();
        QVERIFY(second);
        // The loader is forgotten only when its own finished() arrives, after all its images
        // (queued in order). A late finished() of the first loader that deleted the second
        // one would leave rows without icons here.
        QElapsedTimer clock;
        clock.start();
        while (d.loader() && clock.elapsed() < 20000) {
            // Compared before each round of events: until it is forgotten, the current loader must
            // remain the second one, whatever notices come in from the first.
            QCOMPARE(d.loader(), second);
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        // Fails if the loop ended through the 20 second limit instead of the loader's own end.
        QVERIFY(!d.loader());
        QCOMPARE(d.list()->count(), 60);
        int inView = 0;
        for (int r = 0; r < d.list()->count(); ++r)
            if (d.list()->visualItemRect(d.list()->item(r)).intersects(d.list()->viewport()->rect())) {
                ++inView;
                QVERIFY2(d.hasIcon(r), qPrintable(QString::number(r)));
            }
        // Keeps the loop above from passing without having checked anything, as it would with no
        // row in view.
        QVERIFY(inView >= 20);
        QCOMPARE(d.dirPath(), path("B"));
    }

    void quitStopsTheLoaders()
    {
        images("q", 60);
        Dlg d;
        d.resize(900, 700);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.combo("cmbList")->setCurrentIndex(1);
        d.setDir(path("q"), QString());
        QVERIFY(d.loader());
        // a second loader replaces the first, which is still ending
        d.combo("cmbList")->setCurrentIndex(2);
        QVERIFY(d.loader());
        // Calls the signal by name, which runs its directly connected slots before returning but
        // does not end the application, so the test can look at the result.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        // The count must include the replaced loader too; checking loader() alone would miss one
        // that is still ending.
        QCOMPARE(d.loaderCount(), 0);
    }

    // ---- settings ----

    void settingsRoundTrip()
    {
        {
            // The inner block destroys this dialog before the settings are read back and a second
            // one is built.
            Dlg d;
            d.show();
            d.resize(1100, 520);
            d.combo("cmbList")->setCurrentIndex(2);
            d.combo("cmbIconSize")->setCurrentIndex(1);
            d.combo("cmbZoom")->setCurrentIndex(16);
            d.combo("cmbClick")->setCurrentIndex(4);
            d.combo("cmbWheel")->setCurrentIndex(5);
            d.sensitiveAnswer = 2.5;
            d.slotMouseWheelSensitive();
            // The first entry, "View Button Frame", switches the button row off.
            d.contextMenu()->actions().first()->trigger();
            QVERIFY(d.findChild<QFrame*>("frmComBtn")->isHidden());
            d.hide();
        }
        QCOMPARE(IniMng::getInt(IniKey::DLG_IMAGE_LIST_W), 1100);
        // The sensitivity is stored as a whole number: 2.5 becomes 2, and the next dialog starts
        // with 2.0.
        QCOMPARE(IniMng::getInt(IniKey::DLG_IL_MOUSE_WHEEL_SENSITIVE), 2);
        // The stored value is the zoom type, which counts from 1, so combo row 16 is saved as 17.
        QCOMPARE(IniMng::getInt(IniKey::DLG_IL_ZOOM_TYPE), 17);
        QVERIFY(!IniMng::getBool(IniKey::DLG_IL_VIEW_BUTTON_FRAME));
        Dlg again;
        QCOMPARE(again.size(), QSize(1100, 520));
        QCOMPARE(again.combo("cmbList")->currentIndex(), 2);
        QCOMPARE(again.combo("cmbIconSize")->currentIndex(), 1);
        QCOMPARE(again.zoomType(), 17);
        // Row 4, "Zoom-R", comes back as mode 1 reversed, and row 5, "Page-R", as mode 2.
        QCOMPARE(again.pane()->clickMode(), 1);
        QVERIFY(again.pane()->clickReverse());
        QCOMPARE(again.pane()->wheelMode(), 2);
        QCOMPARE(again.wheelSensitive(), 2.0f);
        // isHidden() tells whether the frame itself was hidden. isVisible() would be false in any
        // case, because this dialog is never shown.
        QVERIFY(again.findChild<QFrame*>("frmComBtn")->isHidden());
    }

    void singleton()
    {
        DlgImageList* d = getDlgImageList();
        // Repeated calls must return the same dialog. It has no parent, so no other widget deletes
        // it along with its children.
        QCOMPARE(getDlgImageList(), d);
        QVERIFY(!d->parent());
    }
};

QTEST_MAIN(TestDlgImageList)
#include "TestDlgImageList.moc"
