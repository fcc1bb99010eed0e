// The MD5 group mode's file view on its own: how it fills its two tables (pairing by digest,
// sequence flags, colours, labels, scroll position), what each button and row menu asks the
// frame for and what it refuses, and its settings. The frame is stood in for by signal spies;
// the two nodes are bare pointers that the dialog never reads.

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "gui/common/PushButtonExt.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewBin2.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>

namespace {

// The settings are one shared instance: what a test stores is seen by the dialogs it opens and by
// later tests, which is why init() puts the values used here back.
IniMng* ini()
{
    return IniMng::instance();
}

// Two different values, so that a request for the wrong side fails its comparison. They point to
// nothing and must never be dereferenced.
void* const NODE_A = reinterpret_cast<void*>(0xA0);
void* const NODE_B = reinterpret_cast<void*>(0xB0);

// The dialog with its prompts answered by the test.
class View : public DlgFileViewBin2
{
public:
    QStringList answers; // the input box's answers in turn; none left: Cancel
    QStringList titles;  // the titles it was asked under
    QStringList refusals; // "title: text" of each refusal box
    // What runRenumber() returns: true stands for OK, false for Cancel.
    bool renumberAccepts = false;
    int intAnswer = -1; // the integer box's answer; below 0: Cancel
    // Plays the user's work in the renumbering dialog: it may reorder the old names and write the
    // new ones. Left unset, both lists stay as they were passed.
    std::function<void(QStringList& from, QStringList& to)> renumberEdit;
    using DlgFileViewCore::fillPairCells;

protected:
    // Answers a prompt without opening a box. The title is noted even when the answer is Cancel,
    // so the list of titles shows how often the dialog asked and why.
    QString askText(const QString& title, const QString&, const QString&, bool* ok) override
    {
        titles << title;
        *ok = !answers.isEmpty();
        // Each answer is used once. When they run out *ok is false, which ends a loop that keeps
        // asking; a fixed answer that is refused would keep it going for ever.
        return *ok ? answers.takeFirst() : QString();
    }
    // Notes the refusal instead of opening a modal box, which would block the test.
    void tellRefusal(const QString& title, const QString& text) override { refusals << title + ": " + text; }
    // Zero counts as a confirmed answer; a negative number stands for Cancel.
    int askInt(const QString&, const QString&, int, int, int, bool* ok) override
    {
        *ok = intAnswer >= 0;
        return *ok ? intAnswer : 0;
    }
    // The edit is applied before the result is returned, so a test can combine changed lists with
    // either OK or Cancel.
    bool runRenumber(const QString&, QStringList& from, QStringList& to) override
    {
        if (renumberEdit)
            renumberEdit(from, to);
        return renumberAccepts;
    }
};

// Makes one digest per letter by repeating it 16 times, the length of an MD5. Equal letters mean
// equal contents, so "ab" against "xb" pairs the two second files without hashing a file.
QList<QByteArray> digests(const QString& letters)
{
    QList<QByteArray> out;
    for (QChar c : letters)
        out << QByteArray(16, c.toLatin1());
    return out;
}

// An invalid colour stands for a cell without an item. For an item without a fill the brush style
// has to be checked, because its colour still reads as black.
QColor bg(QTableWidget* t, int r, int c)
{
    QTableWidgetItem* item = t->item(r, c);
    return item ? item->background().color() : QColor();
}

QString text(QTableWidget* t, int r, int c)
{
    QTableWidgetItem* item = t->item(r, c);
    return item ? item->text() : QString("<none>");
}

QString tip(QTableWidget* t, int r, int c)
{
    QTableWidgetItem* item = t->item(r, c);
    return item ? item->toolTip() : QString("<none>");
}

// Types into a name field as a user would.
void typeName(QTextEdit* field, const QString& name)
{
    // With everything selected, the first key typed replaces the name that the dialog had put into
    // the field.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
}

} // namespace

// Each test makes its folders under root, fills a View with setData(), works a button or menu
// action and reads what the signal spies caught. No slot is connected to these signals by the
// tests, so a request has no effect beyond being recorded.
class TestDlgFileView : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // The folder of the running test, replaced by init() before each one.
    QString root;

    // Creates the folder with its missing parents and returns the full path. An existing folder is
    // no error.
    QString mkdir(const QString& rel)
    {
        const QString p = root + "/" + rel;
        QDir().mkpath(p);
        return p;
    }
    // Files of the given sizes (bytes) in a folder.
    void files(const QString& dir, const QStringList& names, qint64 size = 10)
    {
        // The bytes do not matter for the pairing, since the digests are handed to setData()
        // separately.
        for (const QString& n : names)
            TestSupport::writeFile(dir + "/" + n, QByteArray(int(size), 'x'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
    }

    // Runs before every slot and every data row: it gives the test a new folder and brings the
    // settings back to known values.
    void init()
    {
        // The counter is static so that it goes on between calls: t1, t2 and so on. Names made by
        // one test or row therefore never count as taken in the next.
        static int n = 0;
        root = tmp.filePath(QString("t%1").arg(++n));
        QDir().mkpath(root);
        // The pairing cells are written only with this setting on; sequenceFlags() turns it off.
        ini()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, true);
        // Mode 1 shows the same row of both sides in the viewer. Tests that do not set a mode rely
        // on it, such as the row without partner in firstViewShowsTheChosenFile().
        ini()->setInt(IniKey::IMG_VIEW_MODE_ENUM, 1);
        ini()->setString(IniKey::DLG_FILE_VIEW_TABLE_STATE, "");
        // -1 stands for "nothing stored", so the dialog opens where the window system puts it and
        // in its own size.
        ini()->setInt(IniKey::DLG_FILE_VIEW_X, -1);
        ini()->setInt(IniKey::DLG_FILE_VIEW_Y, -1);
        ini()->setInt(IniKey::DLG_FILE_VIEW_WIDTH, -1);
        ini()->setInt(IniKey::DLG_FILE_VIEW_HEIGHT, -1);
    }

    // ---- filling ----

    void pairing_data()
    {
        QTest::addColumn<QStringList>("namesA");
        QTest::addColumn<QString>("md5A");
        QTest::addColumn<QStringList>("namesB");
        QTest::addColumn<QString>("md5B");
        // per row of A, then of B: SimV text | background name (or "-") | tooltip | Another
        QTest::addColumn<QStringList>("rowsA");
        QTest::addColumn<QStringList>("rowsB");
        // Equal digests in the same order: row 0 pairs with row 0 and row 1 with row 1. The
        // similarity is "1", and no cell is coloured or has a tooltip.
        QTest::newRow("same files") << QStringList{"p1.jpg", "p2.jpg"} << "ab" << QStringList{"q1.jpg", "q2.jpg"}
                                    << "ab" << QStringList{"1|-||q1.jpg", "1|-||q2.jpg"}
                                    << QStringList{"1|-||p1.jpg", "1|-||p2.jpg"};
        // Both files of A have the digest of the single file of B. Each of them names q1 as its
        // partner, while q1 names the first of the two. The tooltip gives the counts as left to
        // right on both sides.
        QTest::newRow("twice on A, once on B")
            << QStringList{"p1.jpg", "p2.jpg"} << "dd" << QStringList{"q1.jpg"} << "d"
            << QStringList{"1|#8a2be2|Left : Right = 2 : 1|q1.jpg", "1|#8a2be2|Left : Right = 2 : 1|q1.jpg"}
            << QStringList{"1|#8a2be2|Left : Right = 2 : 1|p1.jpg"};
        // The first files share "a". The second ones, "x" and "y", have no counterpart, so they
        // get "--", an empty partner name and a tooltip that names their own side.
        QTest::newRow("only on one side") << QStringList{"p1.jpg", "p2.jpg"} << "ax" << QStringList{"q1.jpg", "q2.jpg"}
                                          << "ay" << QStringList{"1|-||q1.jpg", "--|#c71585|Exist only left side|"}
                                          << QStringList{"1|-||p1.jpg", "--|#c71585|Exist only right side|"};
    }
    void pairing()
    {
        QFETCH(QStringList, namesA);
        QFETCH(QString, md5A);
        QFETCH(QStringList, namesB);
        QFETCH(QString, md5B);
        QFETCH(QStringList, rowsA);
        QFETCH(QStringList, rowsB);
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        // The named files are not created: the similarity and partner cells must come from the
        // names and digests passed in.
        v.setData({NODE_A, NODE_B}, a, namesA, digests(md5A), b, namesB, digests(md5B));
        for (int s = 0; s < 2; ++s) {
            QTableWidget* t = s == 0 ? v.tableA : v.tableB;
            const QStringList& rows = s == 0 ? rowsA : rowsB;
            QCOMPARE(t->rowCount(), rows.size());
            for (int r = 0; r < rows.size(); ++r) {
                // Four parts: text, background, tooltip, partner. split() keeps empty parts, so a
                // row ending in "|" still has a fourth, empty one and at(3) is valid.
                const QStringList want = rows.at(r).split('|');
                QCOMPARE(text(t, r, DlgFileViewCore::COL_SIMV), want.at(0));
                if (want.at(1) == "-")
                    QCOMPARE(t->item(r, DlgFileViewCore::COL_SIMV)->background().style(), Qt::NoBrush);
                else
                    QCOMPARE(bg(t, r, DlgFileViewCore::COL_SIMV), QColor(want.at(1)));
                QCOMPARE(tip(t, r, DlgFileViewCore::COL_SIMV), want.at(2));
                QCOMPARE(text(t, r, DlgFileViewCore::COL_ANOTHER), want.at(3));
            }
        }
    }

    void sequenceFlags_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("flags"); // per row: background|tooltip, or "" for none
        // A sequence that begins with 0 is marked on its first row, in a colour different from the
        // one for a later start such as 3. A start at 1 carries no flag, as the "leading zeros"
        // row shows.
        QTest::newRow("start 0") << QStringList{"p0.jpg", "p1.jpg", "p2.jpg"}
                                 << QStringList{"#90ee90|Sequence number start 0", "", ""};
        QTest::newRow("start 3") << QStringList{"x3.jpg", "x4.jpg"}
                                 << QStringList{"#00ffff|Sequence number start 3", ""};
        // The flag sits on the row after the gap, where 3 follows 1. Row 2 is plain again, because
        // 4 follows 3: each row is compared with the one before it and not with its position.
        QTest::newRow("gap") << QStringList{"a1.jpg", "a3.jpg", "a4.jpg"}
                             << QStringList{"", "#32cd32|Not incr number from before line", ""};
        QTest::newRow("no number first") << QStringList{"cover.jpg", "a1.jpg"}
                                         << QStringList{"#556b2f|Not sequence number", ""};
        // 99999999999 is larger than a 32-bit number can hold, so the name is flagged like one
        // without a number. The row after it carries no flag.
        QTest::newRow("too long for 32 bits") << QStringList{"a1.jpg", "a99999999999.jpg", "a2.jpg"}
                                              << QStringList{"", "#556b2f|Not sequence number", ""};
        // The values are compared, not the digits as written: 001 counts as 1 and 002 follows it.
        QTest::newRow("leading zeros") << QStringList{"p001.jpg", "p002.jpg"} << QStringList{"", ""};
    }
    void sequenceFlags()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, flags);
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        ini()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, false);
        v.show(); // the setting is read on show
        // One digest per name, as the two lists run in parallel. They are all equal and B is
        // empty, which has no influence on the flags in the name column.
        v.setData({NODE_A, NODE_B}, a, names, digests(QString(names.size(), 'z')), b, {}, {});
        for (int r = 0; r < flags.size(); ++r) {
            QTableWidgetItem* cell = v.tableA->item(r, DlgFileViewCore::COL_NAME);
            QVERIFY(cell);
            // No flag means both an empty tooltip and no brush, so the two are checked together.
            if (flags.at(r).isEmpty()) {
                QVERIFY2(cell->toolTip().isEmpty(), qPrintable(names.at(r)));
                QCOMPARE(cell->background().style(), Qt::NoBrush);
            } else {
                const QStringList want = flags.at(r).split('|');
                QCOMPARE(cell->background().color(), QColor(want.at(0)));
                QCOMPARE(cell->toolTip(), want.at(1));
            }
        }
        // File Info Detail off: no pairing cells are written
        QVERIFY(!v.tableA->item(0, DlgFileViewCore::COL_SIMV));
    }

    void sizesAndLabels()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        // Sizes around the rounding steps: an empty file, one byte less than 2 KiB, and exactly 2
        // KiB.
        TestSupport::writeFile(a + "/z0.jpg", QByteArray());
        TestSupport::writeFile(a + "/z1.jpg", QByteArray(2047, 'x'));
        TestSupport::writeFile(a + "/z2.jpg", QByteArray(2048, 'x'));
        TestSupport::writeFile(b + "/y1.jpg", QByteArray(2047, 'x'));
        View v;
        v.setData({NODE_A, NODE_B}, a, {"z0.jpg", "z1.jpg", "z2.jpg"}, digests("abc"), b, {"y1.jpg"}, digests("b"));
        // The column shows whole KiB rounded down, but at least 1: 0 bytes give 1, 2047 give 1 and
        // 2048 give 2.
        QCOMPARE(text(v.tableA, 0, DlgFileViewCore::COL_SIZE), QString("1"));
        QCOMPARE(text(v.tableA, 1, DlgFileViewCore::COL_SIZE), QString("1"));
        QCOMPARE(text(v.tableA, 2, DlgFileViewCore::COL_SIZE), QString("2"));
        // The total is summed from the bytes, 0 + 2047 + 2048 = 4095; adding the rounded cells
        // would give 4.
        QCOMPARE(v.ui.lblFileListA->text(), QString("FileListA : 3 file(s), 4,095 byte"));
        QCOMPARE(v.ui.lblFileListB->text(), QString("FileListB : 1 file(s), 2,047 byte"));
        // counts differ: both labels black on #ff8080
        QCOMPARE(v.ui.lblFileListA->palette().color(QPalette::Window), QColor("#ff8080"));
        QCOMPARE(v.ui.lblFileListB->palette().color(QPalette::Window), QColor("#ff8080"));
        // equal counts and totals: counts only, no fill
        v.setData({NODE_A, NODE_B}, a, {"z1.jpg"}, digests("a"), b, {"y1.jpg"}, digests("a"));
        // Both sides now have one file of 2047 bytes, so the byte totals drop out of the labels.
        QCOMPARE(v.ui.lblFileListA->text(), QString("FileListA : 1 file(s)"));
        // The same view was coloured by the first fill, so this also checks that a new fill takes
        // the colour back.
        QVERIFY(!v.ui.lblFileListA->autoFillBackground());
    }

    void scrollTarget_data()
    {
        QTest::addColumn<int>("flagA"); // the row of A whose digest B lacks, -1 none
        QTest::addColumn<int>("countB");
        QTest::addColumn<int>("topA");
        // With row 5 flagged, row 4 is the top one, so the file before the first difference can
        // still be seen.
        QTest::newRow("row 5: one row above stays in sight") << 5 << 10 << 4;
        QTest::newRow("row 0: no step back") << 0 << 10 << 0;
        QTest::newRow("nothing flagged: the top") << -1 << 10 << 0;
    }
    void scrollTarget()
    {
        QFETCH(int, flagA);
        QFETCH(int, countB);
        QFETCH(int, topA);
        const QString a = mkdir("a"), b = mkdir("b");
        QStringList names, namesB;
        QString md5A, md5B;
        // Digests "a" to "j", one per row, so that without a flag every row finds its partner in
        // the same row.
        for (int i = 0; i < 10; ++i) {
            names << QString("p%1.jpg").arg(i + 1);
            md5A += QChar('a' + i);
        }
        for (int i = 0; i < countB; ++i) {
            namesB << QString("q%1.jpg").arg(i + 1);
            md5B += QChar('a' + i);
        }
        // "z" occurs nowhere on side B, so this row of A has no partner. The same row of B gets
        // "y" below, which A lacks, so both tables have their first difference in the same row.
        if (flagA >= 0)
            md5A[flagA] = 'z';
        if (flagA >= 0 && flagA < countB)
            md5B[flagA] = 'y';
        View v;
        // The window has to be small enough for ten rows to overflow the table. Without room to
        // scroll, row 4 could not come to the top.
        v.resize(510, 441);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setData({NODE_A, NODE_B}, a, names, digests(md5A), b, namesB, digests(md5B));
        // Lets queued layout and scroll events run before the position is read.
        QCoreApplication::processEvents();
        // rowAt(0) is the row at the top pixel of the visible part, that is, the first one in
        // sight.
        QCOMPARE(v.tableA->rowAt(0), topA);
        QCOMPARE(v.tableB->rowAt(0), topA);
    }

    void clearDisables()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg"}, digests("a"), b, {"q1.jpg"}, digests("a"));
        QVERIFY(v.isEnabled());
        // After clear() the dialog takes no input until the next setData(), which enables it
        // again.
        v.clear();
        QVERIFY(!v.isEnabled());
        QCOMPARE(v.ui.lblFileListA->text(), QString("FileListA :"));
        // The cleared table keeps one row without items, so its row count is 1 and not 0. Code
        // that reads a cell has to expect a null item here.
        QCOMPARE(v.tableA->rowCount(), 1);
        QVERIFY(!v.tableA->item(0, DlgFileViewCore::COL_NAME));
        QVERIFY(v.strDpathA.isEmpty());
    }

    // ---- the folder-name buttons ----

    void folderButtons_data()
    {
        QTest::addColumn<QString>("pathA"); // relative to root; a ".zip" is made as an archive
        QTest::addColumn<QString>("pathB");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("taken"); // made before the click, relative to root
        QTest::addColumn<QString>("wantNode");
        QTest::addColumn<QString>("want"); // relative to root
        // The parent folder's name, 2019, is joined to the folder's own name with "_". The folder
        // stays where it is: only the last part of its path changes.
        QTest::newRow("parent at start") << "photos/2019/trip"
                                         << "other/b"
                                         << "addDirAEButton"
                                         << ""
                                         << "A"
                                         << "photos/2019/2019_trip";
        QTest::newRow("parent at end") << "photos/2019/trip"
                                       << "other/b"
                                       << "addDirASButton"
                                       << ""
                                       << "A"
                                       << "photos/2019/trip_2019";
        QTest::newRow("parent as name") << "photos/2019/trip"
                                        << "other/b"
                                        << "setDirAButton"
                                        << ""
                                        << "A"
                                        << "photos/2019/2019";
        // 2019/2019 exists already, so the name gets "(1)" instead of the request being dropped.
        QTest::newRow("taken name numbered") << "photos/2019/trip"
                                             << "other/b"
                                             << "setDirAButton"
                                             << "photos/2019/2019"
                                             << "A"
                                             << "photos/2019/2019(1)";
        // The added name goes before the suffix, x_b.zip and not x.zip_b, so the result is still
        // named as an archive.
        QTest::newRow("zip suffix inserted") << "a/b/x.zip"
                                             << "other/b"
                                             << "addDirASButton"
                                             << ""
                                             << "A"
                                             << "a/b/x_b.zip";
        // The number also goes before the suffix: x_b(1).zip.
        QTest::newRow("zip taken") << "a/b/x.zip"
                                   << "other/b"
                                   << "addDirASButton"
                                   << "a/b/x_b.zip"
                                   << "A"
                                   << "a/b/x_b(1).zip";
        QTest::newRow("zip keeps its suffix as parent name") << "a/b/x.zip"
                                                             << "other/c"
                                                             << "setDirAButton"
                                                             << ""
                                                             << "A"
                                                             << "a/b/b.zip";
        // The archive's ".zip" is dropped before its name is used, because the renamed side is a
        // folder: y.zip and x give y_x.
        QTest::newRow("B's name without .zip at start") << "p/x"
                                                        << "q/y.zip"
                                                        << "rnDirAEButton"
                                                        << ""
                                                        << "A"
                                                        << "p/y_x";
        QTest::newRow("B's name without .zip at end") << "p/x"
                                                      << "q/y.zip"
                                                      << "rnDirASButton"
                                                      << ""
                                                      << "A"
                                                      << "p/x_y";
        // The B buttons work the other way round: the node sent is B's, and the name taken is A's.
        QTest::newRow("A's name into B") << "p/x"
                                         << "q/y"
                                         << "rnDirBEButton"
                                         << ""
                                         << "B"
                                         << "q/x_y";
        QTest::newRow("B parent at end") << "p/x"
                                         << "q/y"
                                         << "addDirBSButton"
                                         << ""
                                         << "B"
                                         << "q/y_q";
        // A move is a rename as well: A keeps its name x and takes B's parent, q.
        QTest::newRow("move A beside B") << "p/x"
                                         << "q/y"
                                         << "moveDirRight"
                                         << ""
                                         << "A"
                                         << "q/x";
        // p/y is taken, so B arrives as y(1) beside A.
        QTest::newRow("move B beside A, taken") << "p/x"
                                                << "q/y"
                                                << "moveDirLeft"
                                                << "p/y"
                                                << "B"
                                                << "p/y(1)";
    }
    void folderButtons()
    {
        QFETCH(QString, pathA);
        QFETCH(QString, pathB);
        QFETCH(QString, button);
        QFETCH(QString, taken);
        QFETCH(QString, wantNode);
        QFETCH(QString, want);
        // A path ending in ".zip" becomes a real archive with one image entry, since the dialog
        // reads the entries of an archive side; other paths become folders.
        auto make = [this](const QString& rel) {
            const QString p = root + "/" + rel;
            if (rel.endsWith(".zip")) {
                QDir().mkpath(QFileInfo(p).path());
                TestSupport::makeZip(p, {{"a.jpg", QByteArray("x"), QDateTime()}});
            } else {
                QDir().mkpath(p);
            }
            return p;
        };
        const QString a = make(pathA), b = make(pathB);
        // The taken path has to exist before the click, which is when the dialog picks a free
        // name.
        if (!taken.isEmpty())
            make(taken);
        View v;
        v.setData({NODE_A, NODE_B}, a, {"a.jpg"}, digests("a"), b, {"a.jpg"}, digests("a"));
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameNode);
        // Found by object name, so that the data table can say which button to press. A misspelt
        // name gives null and fails in the next line instead of crashing at the click.
        auto* btn = v.findChild<QPushButton*>(button);
        QVERIFY(btn);
        btn->click();
        QCOMPARE(spy.count(), 1);
        // The void pointer travels inside a QVariant, so it is taken out with value<void*>() and
        // compared by address.
        QCOMPARE(spy.at(0).at(0).value<void*>(), wantNode == "A" ? NODE_A : NODE_B);
        QCOMPARE(spy.at(0).at(1).toString(), root + "/" + want);
    }

    void moveDirRefusals_data()
    {
        QTest::addColumn<QString>("pathA");
        QTest::addColumn<QString>("pathB");
        // Beside p/y, p/x would get the path it already has, so there is nothing to ask for.
        QTest::newRow("same parent") << "p/x"
                                     << "p/y";
        // B lies below A: A would move into its own tree
        QTest::newRow("into its own tree") << "p/x"
                                           << "p/x/sub/y";
    }
    void moveDirRefusals()
    {
        QFETCH(QString, pathA);
        QFETCH(QString, pathB);
        const QString a = mkdir(pathA), b = mkdir(pathB);
        View v;
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameNode);
        v.ui.moveDirRight->click();
        QCOMPARE(spy.count(), 0);
    }

    void swapSendsBothPaths()
    {
        const QString a = mkdir("p/x"), b = mkdir("q/y");
        View v;
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        // A swap is sent as one signal with two parallel lists, so the receiver learns of both
        // renames together. Sent one by one, the first could meet a name that the second has yet
        // to free.
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameNodeList);
        v.ui.swapNameButton->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QList<void*>>(), (QList<void*>{NODE_A, NODE_B}));
        // The names change places and the parents stay: p/x becomes p/y, and q/y becomes q/x.
        // Entry 0 of the paths belongs to entry 0 of the nodes.
        QCOMPARE(spy.at(0).at(1).toStringList(), (QStringList{root + "/p/y", root + "/q/x"}));
    }

    // A folder's name is the disk's, whatever it holds: one with a "\" is exchanged as it is.
    void swapTakesNamesAsTheDiskHolds()
    {
        // In the source "\\" is one backslash. The path is a single folder only where that
        // character is no separator, as on Linux.
        const QString a = mkdir("p/x\\y"), b = mkdir("q/z");
        View v;
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameNodeList);
        v.ui.swapNameButton->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toStringList(), (QStringList{root + "/p/z", root + "/q/x\\y"}));
        QCOMPARE(v.refusals, QStringList());
    }

    void apply_data()
    {
        QTest::addColumn<QString>("pathA");
        QTest::addColumn<QString>("typed"); // "-" for no typing
        QTest::addColumn<QString>("want");  // empty: no request
        QTest::addColumn<QString>("told");  // the refusal box, empty for none
        QTest::newRow("unchanged") << "p/x"
                                   << "-"
                                   << ""
                                   << "";
        // The field has to give back "&" and two blanks in a row exactly. Were they altered on the
        // way, an untouched name would look like a new one and cause a rename.
        QTest::newRow("unchanged with & and blanks") << "p/a & b  c"
                                                     << "-"
                                                     << ""
                                                     << "";
        QTest::newRow("typed the same") << "p/x"
                                        << "x"
                                        << ""
                                        << "";
        QTest::newRow("new name") << "p/x"
                                  << "y"
                                  << "p/y"
                                  << "";
        // The typed name has no suffix, so ".zip" is added; the next row shows that it is not
        // added twice.
        QTest::newRow("zip gets its suffix") << "p/x.zip"
                                             << "new"
                                             << "p/new.zip"
                                             << "";
        QTest::newRow("zip suffix typed") << "p/x.zip"
                                          << "new.zip"
                                          << "p/new.zip"
                                          << "";
        // A rename button changes a name, not a place: input with "/" sends no request and brings
        // up the refusal box with its reason.
        QTest::newRow("a path is no name") << "p/x"
                                           << "../y"
                                           << ""
                                           << "Rename(invalid name): A file name cannot hold \"/\".";
        QTest::newRow("dot dot") << "p/x"
                                 << ".."
                                 << ""
                                 << "Rename(invalid name): \"..\" is not a file name.";
    }
    void apply()
    {
        QFETCH(QString, pathA);
        QFETCH(QString, typed);
        QFETCH(QString, want);
        QFETCH(QString, told);
        QString a = root + "/" + pathA;
        // An archive side needs a real zip file, a folder side needs just the folder.
        if (pathA.endsWith(".zip")) {
            QDir().mkpath(QFileInfo(a).path());
            TestSupport::makeZip(a, {{"a.jpg", QByteArray("x"), QDateTime()}});
        } else {
            QDir().mkpath(a);
        }
        const QString b = mkdir("q/y");
        View v;
        v.show();
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        if (typed != "-")
            typeName(v.ui.teditDname2A, typed);
        // The spy starts after the typing, so the requests counted are those of the button press.
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameNode);
        v.ui.renameDirA2Button->click();
        if (want.isEmpty()) {
            // An unchanged name and a refused one both send nothing. The comparison of the
            // refusals below tells the two apart: the unchanged one passes silently.
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(1).toString(), root + "/" + want);
        }
        QCOMPARE(v.refusals, told.isEmpty() ? QStringList() : QStringList{told});
    }

    void nameFieldsEscaped()
    {
        // The names hold characters with a meaning in HTML and two blanks that HTML would fold
        // into one. They differ in the last letter only, "c" against "d".
        const QString a = mkdir("p/a<b>&  c"), b = mkdir("p/a<b>&  d");
        View v;
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        // shown as it is, blanks and all
        QCOMPARE(v.ui.teditDname2A->toPlainText(), QString("a<b>&  c"));
        QCOMPARE(v.ui.teditDnameB->toPlainText(), QString("a<b>&  d"));
        const QString html = v.ui.teditDnameA->toHtml();
        QVERIFY2(html.contains("#ffff00"), qPrintable(html)); // the differing "c" is emphasised
    }

    // ---- the row menus ----

    void renameFileAsksAgain()
    {
        // The files also exist on disk, so "p2.jpg" is taken both in the folder and in the list
        // given to the dialog.
        const QString a = mkdir("a"), b = mkdir("b");
        files(a, {"p1.jpg", "p2.jpg"});
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg", "p2.jpg"}, digests("ab"), b, {}, {});
        // The menu action works on the current row, so row 0 makes p1.jpg the file to rename.
        v.tableA->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameFile);
        // a path, a name with "/" and an empty name are refused, a taken name is asked again
        v.answers = QStringList{"../x.jpg", "a/b.jpg", "  ", "p2.jpg", " new.jpg "};
        v.tableA->actRename->trigger();
        const QString bad = "Rename(invalid name)";
        // A title tells what was wrong with the answer before it. The first prompt is plain, the
        // next three follow the three invalid names, and the last follows the taken "p2.jpg". The
        // fifth answer is accepted.
        QCOMPARE(v.titles, (QStringList{"Rename", bad, bad, bad, "Rename(overlap)"}));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<void*>(), NODE_A);
        QCOMPARE(spy.at(0).at(1).toString(), QString("p1.jpg"));
        // The answer was " new.jpg " with blanks around it; they are cut off before the request is
        // sent.
        QCOMPARE(spy.at(0).at(2).toString(), QString("new.jpg"));
        // Cancel sends nothing
        v.answers = QStringList{"p2.jpg"};
        // "p2.jpg" is taken, so the dialog asks again; no answer is left, which counts as Cancel,
        // and the count stays at 1.
        v.tableA->actRename->trigger();
        QCOMPARE(spy.count(), 1);
    }

    // A file named with a "\" is the disk's: offered unchanged it is asked again as taken,
    // while a "\" typed into the new name is refused.
    void renameFileOfBackslashName()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        files(a, {"x\\y.jpg"});
        View v;
        v.setData({NODE_A, NODE_B}, a, {"x\\y.jpg"}, digests("a"), b, {}, {});
        v.tableA->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameFile);
        // The first answer is the present name, reported as an overlap and not as invalid although
        // it holds a backslash. The second is a new name with one and is invalid. The third is
        // accepted.
        v.answers = QStringList{"x\\y.jpg", "x\\z.jpg", "z.jpg"};
        v.tableA->actRename->trigger();
        QCOMPARE(v.titles, (QStringList{"Rename", "Rename(overlap)", "Rename(invalid name)"}));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toString(), QString("x\\y.jpg"));
        QCOMPARE(spy.at(0).at(2).toString(), QString("z.jpg"));
    }

    void renumberSendsParallelList()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg", "p2.jpg", "p3.jpg"}, digests("abc"), b, {}, {});
        QSignalSpy spy(&v, &DlgFileViewCore::sig_renameFileAll);
        v.renumberAccepts = false;
        // The user declined, so the lists are dropped and the frame hears nothing.
        v.tableA->actReNumber->trigger();
        QCOMPARE(spy.count(), 0);
        // the renumbering dialog may reorder the names: the answer follows the group's order
        v.renumberAccepts = true;
        v.renumberEdit = [](QStringList& from, QStringList& to) {
            from = QStringList{"p3.jpg", "p1.jpg", "p2.jpg"};
            to = QStringList{"p1.jpg", "p2.jpg", "p3.jpg"};
        };
        v.tableA->actReNumber->trigger();
        QCOMPARE(spy.count(), 1);
        // The edit maps p3 to p1, p1 to p2 and p2 to p3. Read in the group's order p1, p2, p3,
        // that gives p2, p3, p1. Sending the dialog's own list would give the files each other's
        // names.
        QCOMPARE(spy.at(0).at(1).toStringList(), (QStringList{"p2.jpg", "p3.jpg", "p1.jpg"}));
    }

    void deleteFileAndMoveFiles()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg", "p2.jpg"}, digests("ab"), b, {"q1.jpg"}, digests("a"));
        QSignalSpy del(&v, &DlgFileViewCore::sig_deleteFile);
        // Delete works on the current row of the table whose menu was used, hence node B and its
        // file name below.
        v.tableB->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        v.tableB->actDelete->trigger();
        QCOMPARE(del.count(), 1);
        QCOMPARE(del.at(0).at(0).value<void*>(), NODE_B);
        QCOMPARE(del.at(0).at(1).toString(), QString("q1.jpg"));

        QSignalSpy move(&v, &DlgFileViewCore::sig_moveFileList);
        // two cells of one row: the name once
        v.tableA->clearSelection();
        // The selection is made of cells, so row 1 is selected twice over. The names must be
        // gathered by row, or p2.jpg would be sent twice.
        v.tableA->item(1, DlgFileViewCore::COL_NAME)->setSelected(true);
        v.tableA->item(1, DlgFileViewCore::COL_SIZE)->setSelected(true);
        v.ui.moveFileRight->click();
        QCOMPARE(move.count(), 1);
        QCOMPARE(move.at(0).at(0).value<void*>(), NODE_A);
        QCOMPARE(move.at(0).at(1).toStringList(), QStringList{"p2.jpg"});
        // The arguments run source node, names, target node; for the right button that is A to B.
        QCOMPARE(move.at(0).at(2).value<void*>(), NODE_B);
        // nothing selected: an empty list all the same
        v.tableB->clearSelection();
        v.ui.moveFileLeft->click();
        QCOMPARE(move.count(), 2);
        QVERIFY(move.at(1).at(1).toStringList().isEmpty());
    }

    void zipSideDisablesFileEdits()
    {
        const QString a = root + "/x.zip", b = mkdir("b");
        // One image and one text entry: the text entry must not count when the archive's contents
        // are compared with the names passed in.
        QVERIFY(TestSupport::makeZip(
            a, {{"p1.jpg", QByteArray("one"), QDateTime()}, {"read.txt", QByteArray("t"), QDateTime()}}));
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg"}, digests("a"), b, {"q1.jpg"}, digests("a"));
        // The archive flag is held per side, so one side can be an archive while the other is a
        // folder.
        QVERIFY(v.bZipA && !v.bZipB);
        // Rename, delete and renumber would change files inside the archive, so they are off on
        // that side. Viewing reads only and stays on, and the folder side keeps its edits.
        QVERIFY(!v.tableA->actRename->isEnabled() && !v.tableA->actDelete->isEnabled() &&
                !v.tableA->actReNumber->isEnabled());
        QVERIFY(v.tableA->actView->isEnabled());
        QVERIFY(v.tableB->actRename->isEnabled());
        // Both move buttons go off, because the archive would be the source of one and the target
        // of the other.
        QVERIFY(!v.ui.moveFileRight->isEnabled() && !v.ui.moveFileLeft->isEnabled());
        // the archive's image entries carry the frame's names (the text entry is no image):
        // the frame's digests stay
        QCOMPARE(v.fnameListA, QStringList{"p1.jpg"});
        // This is not the real MD5 of "one". It is still there, which shows that the entries were
        // not hashed again when the names agreed.
        QCOMPARE(v.md5ListA, digests("a"));
    }

    void zipSideReread()
    {
        // the frame's names are out of date: the archive's image entries are taken
        const QString a = root + "/x.zip", b = mkdir("b");
        QVERIFY(TestSupport::makeZip(
            a, {{"p1.jpg", QByteArray("one"), QDateTime()}, {"p2.jpg", QByteArray("two"), QDateTime()}}));
        View v;
        v.setData({NODE_A, NODE_B}, a, {"old.jpg"}, digests("a"), b, {"q1.jpg"}, digests("a"));
        QCOMPARE(v.fnameListA, (QStringList{"p1.jpg", "p2.jpg"}));
        // On a reread the digest is computed from the entry's contents. value(1) gives an empty
        // array if the list is too short, so the comparison fails instead of stopping the program.
        QCOMPARE(v.md5ListA.value(1), QCryptographicHash::hash("two", QCryptographicHash::Md5));
        // The table follows the archive's two entries and not the single name passed in.
        QCOMPARE(v.tableA->rowCount(), 2);
    }

    void deleteNodeRequests()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        QSignalSpy spy(&v, &DlgFileViewCore::sig_returnDeleteNode);
        // One button serves both sides: the right mouse button asks to delete B, the left one A.
        // The press alone is enough; no release is sent.
        QTest::mousePress(static_cast<QWidget*>(v.deleteABButtonExt), Qt::RightButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<void*>(), NODE_B);
        // disabled until the frame fills it again
        QVERIFY(!v.isEnabled());
        // Every delete request leaves the dialog disabled, so it is filled again before the next
        // press; a disabled button would take no mouse event.
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        QTest::mousePress(static_cast<QWidget*>(v.deleteABButtonExt), Qt::LeftButton);
        QCOMPARE(spy.at(1).at(0).value<void*>(), NODE_A);
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        // The button for B alone sends the same signal, so its request is the third one in the
        // spy.
        v.ui.deleteDirBButton->click();
        QCOMPARE(spy.at(2).at(0).value<void*>(), NODE_B);
    }

    void returnButtons()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        v.setData({NODE_A, NODE_B}, a, {}, {}, b, {}, {});
        QSignalSpy up(&v, &DlgFileViewCore::sig_returnLvUp);
        QSignalSpy down(&v, &DlgFileViewCore::sig_returnLvDown);
        QSignalSpy ignore(&v, &DlgFileViewCore::sig_returnIgnore);
        QSignalSpy close(&v, &DlgFileViewCore::sig_returnClose);
        v.show();
        v.ui.btnEdgeLvUp->click();
        v.ui.btnEdgeLvDown->click();
        v.ui.btnIgnore->click();
        v.ui.btnClose->click();
        QCOMPARE(up.count() + down.count() + ignore.count() + close.count(), 4);
        // modeless: the frame decides when it hides
        QVERIFY(v.isVisible());
    }

    // ---- the image viewer ----

    void viewerDeleteOnce()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        // Real images, since the viewer is opened on them here.
        QVERIFY(TestSupport::makeImage(a + "/p1.png", 16, 16, 1));
        QVERIFY(TestSupport::makeImage(b + "/q1.png", 16, 16, 2));
        View v;
        // The digests differ, so the files are no partners. They still come up together, because
        // mode 1 shows the same row of both sides.
        v.setData({NODE_A, NODE_B}, a, {"p1.png"}, digests("a"), b, {"q1.png"}, digests("b"));
        QSignalSpy spy(&v, &DlgFileViewCore::sig_deleteFile);
        // The signal is emitted directly, which saves working out the cell's position for a mouse
        // event.
        emit v.tableA->cellDoubleClicked(0, DlgFileViewCore::COL_NAME);
        QVERIFY(getDlgImageViewer()->isVisible());
        QCOMPARE(v.viewerPathList, (QStringList{a + "/p1.png", b + "/q1.png"}));
        // The viewer names the side by index, 0 for A and 1 for B; the dialog turns it into a node
        // and the file's bare name.
        emit getDlgImageViewer()->sigDeleteFile(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<void*>(), NODE_B);
        QCOMPARE(spy.at(0).at(1).toString(), QString("q1.png"));
        // a second request for the same pair does nothing
        emit getDlgImageViewer()->sigDeleteFile(1);
        QCOMPARE(spy.count(), 1);
        // the viewer shows another page's pair: not this dialog's request
        emit v.tableA->cellDoubleClicked(0, DlgFileViewCore::COL_NAME);
        // The viewer is shared, so another user of it can put up its own pair. The dialog's path
        // list no longer matches what is shown, and its reaction to the delete signal has to
        // depend on that.
        getDlgImageViewer()->setImages(root + "/x.png", root + "/y.png", ZipEntryInfo(), ZipEntryInfo());
        emit getDlgImageViewer()->sigDeleteFile(0);
        QCOMPARE(spy.count(), 1);
        v.clear();
        // Clearing the dialog also hides the viewer, so no pair of a group that is gone stays on
        // screen.
        QVERIFY(!getDlgImageViewer()->isVisible());
    }

    void doubleClickModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row"); // double-clicked row of A
        QTest::addColumn<int>("rowB");
        // Row 7 of A has no counterpart, as B has five rows; the index is held at B's last row, 4.
        QTest::newRow("same index, beyond B") << 1 << 7 << 4;
        QTest::newRow("pair index") << 2 << 1 << 4;       // p2's partner is q5
        QTest::newRow("pair index, none") << 2 << 7 << 0; // no partner, B shorter: row 0
        QTest::newRow("free") << 3 << 6 << 2;             // B keeps its row
    }
    void doubleClickModes()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(int, rowB);
        const QString a = mkdir("a"), b = mkdir("b");
        // The mode has to be stored before the dialog is shown, as it takes its settings over at
        // that point.
        ini()->setInt(IniKey::IMG_VIEW_MODE_ENUM, mode);
        View v;
        v.show();
        QStringList na, nb;
        for (int i = 0; i < 8; ++i)
            na << QString("p%1.png").arg(i + 1);
        for (int i = 0; i < 5; ++i)
            nb << QString("q%1.png").arg(i + 1);
        // "b" is the one letter the two sides share: row 1 of A and row 4 of B. The other rows
        // have no partner.
        v.setData({NODE_A, NODE_B}, a, na, digests("abcdefgh"), b, nb, digests("xyzwb"));
        // A starting row that is neither 0 nor 4, so that the free mode, which keeps it, cannot be
        // confused with the results of the other modes.
        v.iCurIndexB = 2;
        emit v.tableA->cellDoubleClicked(row, DlgFileViewCore::COL_NAME);
        QCOMPARE(v.iCurIndexA, row);
        QCOMPARE(v.iCurIndexB, rowB);
        // The other table's selection moves along with the row shown, not just the stored index.
        QVERIFY(v.tableB->item(rowB, DlgFileViewCore::COL_NAME)->isSelected());
        // The viewer is shared between the tests, so it is hidden again for the next one.
        v.hideDlgImageViewer();
    }

    // The first "View" opens the viewer on the chosen file and its partner (the file of the
    // same contents on the other side, else the fall-back row), whatever pair it showed before.
    void firstViewShowsTheChosenFile_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("shown"); // file names shown as A and as B
        // Row 3 of A has digest "d", which B has in row 1, so p4 is shown with q2.
        QTest::newRow("A, with a partner") << 0 << 3 << QStringList{"p4.png", "q2.png"};
        // Row 2 of B has digest "b", which A has in row 1, so q3 is shown with p2.
        QTest::newRow("B, with a partner") << 1 << 2 << QStringList{"p2.png", "q3.png"};
        // Digest "c" does not occur in B, so the fall-back of mode 1 applies: the same row, 2,
        // which is q3.
        QTest::newRow("A, no partner") << 0 << 2 << QStringList{"p3.png", "q3.png"};
    }
    void firstViewShowsTheChosenFile()
    {
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(QStringList, shown);
        const QString a = mkdir("a"), b = mkdir("b");
        View v;
        v.show();
        v.setData({NODE_A, NODE_B}, a, {"p1.png", "p2.png", "p3.png", "p4.png"}, digests("abcd"), b,
                  {"q1.png", "q2.png", "q3.png"}, digests("xdb"));
        // the pair an earlier viewer showed, before it was closed
        v.iCurIndexA = 0;
        // Row 0 on both sides is wrong for every data row here, so a viewer that opened on the old
        // pair would fail the path comparison.
        v.iCurIndexB = 0;
        v.hideDlgImageViewer();
        DFVTableWidget* t = side == 0 ? v.tableA : v.tableB;
        t->setCurrentCell(row, DlgFileViewCore::COL_NAME);
        // The menu action does what ticking the viewer action does as well: it leaves that action
        // checked and the window visible.
        t->actView->trigger();
        QVERIFY(v.actDlgImageViewer->isChecked());
        QVERIFY(getDlgImageViewer()->isVisible());
        QCOMPARE(v.viewerPathList, (QStringList{a + "/" + shown.at(0), b + "/" + shown.at(1)}));
        // the dialog keeps the shown rows (a double-click in "Free" mode keeps the other side's)
        QCOMPARE(side == 0 ? v.iCurIndexA : v.iCurIndexB, row);
        // a second "View" replaces only the chosen side
        t->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        t->actView->trigger();
        QCOMPARE(v.viewerPathList.at(side), (side == 0 ? a + "/p1.png" : b + "/q1.png"));
        // The other side keeps the file shown before; the partner is looked up when the viewer
        // opens, not when it is already open.
        QCOMPARE(v.viewerPathList.at(1 - side), (side == 0 ? b + "/" + shown.at(1) : a + "/" + shown.at(0)));
        v.hideDlgImageViewer();
    }

    // ---- settings ----

    void tableStateRoundTrip()
    {
        {
            // The inner scope ends this view before the next one is made, so the second can know
            // the layout only from the settings.
            View v;
            v.show();
            // moveSection() takes positions and not column numbers, so the present position of
            // column 1 is looked up first.
            v.tableA->horizontalHeader()->moveSection(v.tableA->horizontalHeader()->visualIndex(1), 3);
            v.hide(); // saves
        }
        const QString state = ini()->getString(IniKey::DLG_FILE_VIEW_TABLE_STATE);
        // The first part holds the position of each column in column order: column 1 went to
        // position 3, and columns 2 and 3 moved down to 1 and 2. The widths follow after "//".
        QVERIFY2(state.startsWith("0,3,1,2,4,5//0,"), qPrintable(state)); // Thumb hidden: width 0
        View w;
        w.show();
        // The move was made in table A, but both tables take the stored layout.
        QCOMPARE(w.tableA->horizontalHeader()->visualIndex(1), 3);
        QCOMPARE(w.tableB->horizontalHeader()->visualIndex(1), 3);
    }

    void storedModeOutOfRange()
    {
        ini()->setInt(IniKey::IMG_VIEW_MODE_ENUM, 7);
        View v;
        v.show();
        // 7 is no known mode, so the dialog falls back to 1 and ticks the matching menu entry;
        // setting one without the other would leave the menu at odds with the behaviour.
        QCOMPARE(v.iImgViewMode, 1);
        QVERIFY(v.actDCViewSameIndex->isChecked());
    }

    // A stored position outside the six columns moves nothing.
    void storedPositionOutsideTheHeader_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<int>>("visual"); // visual index of columns 0 to 5
        // Column 1 is given position 6, but the six columns have positions 0 to 5. The width part
        // after "//" is empty, which must not do harm either.
        QTest::newRow("above the last column") << "0,6,2,3,4,5//" << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("below the first column") << "0,1,-1,3,4,5//" << QList<int>{0, 1, 2, 3, 4, 5};
    }
    void storedPositionOutsideTheHeader()
    {
        QFETCH(QString, state);
        QFETCH(QList<int>, visual);
        ini()->setString(IniKey::DLG_FILE_VIEW_TABLE_STATE, state);
        View v;
        v.show();
        // The stored text is applied to both tables, so both have to come through it unmoved.
        for (DFVTableWidget* t : {v.tableA, v.tableB}) {
            QList<int> got;
            for (int c = 0; c <= DlgFileViewCore::COL_ANOTHER; ++c)
                got << t->horizontalHeader()->visualIndex(c);
            QCOMPARE(got, visual);
        }
    }

    // "View" with no current row does nothing: the viewer is neither ticked nor shown.
    void viewWithoutCurrentRow()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        files(a, {"p1.jpg"});
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg"}, digests("a"), b, {}, {});
        // Starts from an unticked action and a hidden viewer, whatever an earlier test left
        // behind.
        v.hideDlgImageViewer();
        // Without a current item currentRow() is -1, which must not be used as an index into the
        // name list.
        v.tableA->setCurrentItem(nullptr);
        QCOMPARE(v.tableA->currentRow(), -1);
        v.tableA->actView->trigger();
        QVERIFY(!v.actDlgImageViewer->isChecked());
        // Asks first whether a viewer exists, since none having been made yet is as good as a
        // hidden one.
        QVERIFY(!existsDlgImageViewer() || !getDlgImageViewer()->isVisible());
        // with a current row it ticks and shows the viewer
        v.tableA->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        v.tableA->actView->trigger();
        QVERIFY(v.actDlgImageViewer->isChecked());
        v.hideDlgImageViewer();
    }

    // "Custom Size ...": confirmed, it is ticked with its size; cancelled, the entry ticked
    // before stays ticked and the size stays.
    void customThumbSize_data()
    {
        QTest::addColumn<int>("answer"); // below 0: Cancel
        QTest::addColumn<int>("edge");
        QTest::addColumn<bool>("customTicked");
        QTest::newRow("confirmed") << 50 << 50 << true;
        QTest::newRow("cancelled") << -1 << 64 << false;
    }
    void customThumbSize()
    {
        QFETCH(int, answer);
        QFETCH(int, edge);
        QFETCH(bool, customTicked);
        // 64 by 64 is the size of the second preset, so that entry starts out ticked, as checked
        // below.
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, 64);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, 64);
        View v;
        QVERIFY(v.actThumbSize2->isChecked());
        v.intAnswer = answer;
        // Qt ticks a checkable action before its triggered() signal goes out, so the custom entry
        // is ticked while the question is still open. On Cancel the earlier tick has to be put
        // back.
        v.actThumbSizeCustom->trigger();
        // One number is asked for and used as both width and height: 50 gives 50 by 50.
        QCOMPARE(v.thumbSize, QSize(edge, edge));
        QCOMPARE(v.actThumbSizeCustom->isChecked(), customTicked);
        QCOMPARE(v.actThumbSize2->isChecked(), !customTicked);
        // a second cancel keeps what the first choice ticked
        v.intAnswer = -1;
        // In the "confirmed" row the custom entry is ticked already and must survive the cancelled
        // question; in the other row the preset must.
        v.actThumbSizeCustom->trigger();
        QCOMPARE(v.actThumbSizeCustom->isChecked(), customTicked);
        QCOMPARE(v.actThumbSize2->isChecked(), !customTicked);
    }

    // A thumbnail that arrives for a row whose icon is already there still fits the row's height.
    void thumbnailRefitsTheRow()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        files(a, {"p1.jpg"});
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg"}, digests("a"), b, {}, {});
        v.show();
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        auto* cell = new QTableWidgetItem;
        cell->setIcon(QIcon(QPixmap::fromImage(image)));
        // The table takes ownership of the cell. With the icon in place beforehand, the arriving
        // thumbnail finds nothing new to set, and the row height is all that is left to correct.
        v.tableA->setItem(0, DlgFileViewCore::COL_THUMB, cell);
        v.tableA->resizeRowToContents(0);
        // The height Qt itself finds for this content serves as the reference, so no pixel count
        // that depends on font or style is needed.
        const int fitted = v.tableA->rowHeight(0);
        // a row left taller by an earlier fill
        v.tableA->setRowHeight(0, fitted + 40);
        QCOMPARE(v.tableA->rowHeight(0), fitted + 40);
        // The slot is called by name through the meta-object. View and caller share a thread, so
        // it runs at once and the height can be read in the next line.
        QVERIFY(QMetaObject::invokeMethod(&v, "slotTrFrmImageSetImage", Q_ARG(QString, a + "/p1.jpg"),
                                          Q_ARG(QImage, image)));
        QCOMPARE(v.tableA->rowHeight(0), fitted);
    }

    // The fill fits the small buttons' widths to their captions and their heights to a field's
    // (not to the height they had before the first layout); each name field is one line of the
    // font high, at most, and not forced taller.
    void fillFitsButtonsAndFields()
    {
        const QString a = mkdir("a"), b = mkdir("b");
        files(a, {"p1.jpg"});
        View v;
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg"}, digests("a"), b, {}, {});
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Filled a second time, now that the window has been laid out; the first fill came before
        // the widgets had their final sizes.
        v.setData({NODE_A, NODE_B}, a, {"p1.jpg"}, digests("a"), b, {}, {});
        for (QPushButton* button : {v.ui.addDirAEButton, v.ui.setDirAButton, v.ui.rnDirAEButton, v.ui.swapNameButton,
                                    v.ui.moveDirRight, v.ui.moveFileLeft}) {
            // The limits are taken from the button's own font and caption, so the test holds for
            // other fonts and styles. A caption of 20 pixels allows a width from 28 to 44.
            const int tw = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(button->maximumWidth() >= 1.2 * tw + 4 && button->maximumWidth() <= 2 * tw + 4,
                     qPrintable(button->objectName()));
            QCOMPARE(button->maximumHeight(), button->fontMetrics().height() + 5);
        }
        for (QTextEdit* field : {v.ui.teditDpathOrgA, v.ui.teditDnamePA, v.ui.teditDnameA, v.ui.teditDname2A,
                                 v.ui.teditDpathOrgB, v.ui.teditDnamePB, v.ui.teditDnameB, v.ui.teditDname2B}) {
            QCOMPARE(field->maximumHeight(), field->fontMetrics().height() + 3);
            // No minimum height, so the layout may make the field smaller than the one line
            // allowed by the maximum.
            QCOMPARE(field->minimumHeight(), 0);
        }
    }

    void positionNeedsBothCoordinates()
    {
        // where the window system puts the dialog when nothing is stored
        QPoint placed;
        {
            // A first view with nothing stored shows the default place, which depends on the
            // window system and cannot be written down as a number.
            View ref;
            ref.show();
            placed = ref.pos();
            // Hiding saves the dialog's settings, so the values for the next step are stored after
            // it; otherwise they would be overwritten.
            ref.hide();
        }
        // A valid x with y at -1: the x must not be applied on its own. In the same way the width
        // 0 makes the height 300 void.
        ini()->setInt(IniKey::DLG_FILE_VIEW_X, placed.x() + 120);
        ini()->setInt(IniKey::DLG_FILE_VIEW_Y, -1);
        ini()->setInt(IniKey::DLG_FILE_VIEW_WIDTH, 0);
        ini()->setInt(IniKey::DLG_FILE_VIEW_HEIGHT, 300);
        View v;
        v.show();
        QCOMPARE(v.pos(), placed);
        // The dialog's own size, since one of the two stored lengths was unusable.
        QCOMPARE(v.size(), QSize(510, 441));
        // both coordinates and both lengths stored: applied
        v.hide();
        // Stored after hide(), which saves the old geometry, and before show(), which reads the
        // settings again.
        ini()->setInt(IniKey::DLG_FILE_VIEW_X, placed.x() + 120);
        ini()->setInt(IniKey::DLG_FILE_VIEW_Y, placed.y() + 30);
        ini()->setInt(IniKey::DLG_FILE_VIEW_WIDTH, 600);
        ini()->setInt(IniKey::DLG_FILE_VIEW_HEIGHT, 500);
        v.show();
        // The same x as in the first step now takes effect, because y is valid as well.
        QCOMPARE(v.pos(), placed + QPoint(120, 30));
        QCOMPARE(v.size(), QSize(600, 500));
    }
};

// Creates the application object and runs the slots in the order of their declaration, with init()
// before each.
QTEST_MAIN(TestDlgFileView)
#include "TestDlgFileView.moc"
