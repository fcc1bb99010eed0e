// The group chooser: its form, the rows and the preselection of both setters, and the answer
// that OK, Cancel and Escape leave in the caller's string.
#include "gui/dialogs/DlgGroupSelect.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Null if the form has no list of that name. form() checks for this; the other tests use the
// pointer straight away.
QListWidget* listOf(DlgGroupSelect& dlg)
{
    return dlg.findChild<QListWidget*>("list");
}

// Row texts from top to bottom, so a test can compare content and order in one step.
QStringList rowsOf(DlgGroupSelect& dlg)
{
    QStringList out;
    for (int i = 0; i < listOf(dlg)->count(); ++i)
        out << listOf(dlg)->item(i)->text();
    return out;
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot once per row of the slot with the
// same name plus _data. Each run builds its own dialog.
class TestDlgGroupSelect : public QObject
{
    Q_OBJECT
private slots:
    void form()
    {
        DlgGroupSelect dlg;
        QCOMPARE(dlg.objectName(), QString("DlgGroupSelectBase"));
        QCOMPARE(dlg.windowTitle(), QString("Dialog"));
        QCOMPARE(dlg.size(), QSize(408, 300));
        QVERIFY(listOf(dlg));
        QVERIFY(listOf(dlg)->alternatingRowColors());
        auto* box = dlg.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(box);
        QCOMPARE(box->orientation(), Qt::Horizontal);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    }

    // The rows and the one made current by the preset answer.
    void preselect_data()
    {
        QTest::addColumn<bool>("withNull");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("preset among the names") << false << abc << "b" << abc << 1;
        QTest::newRow("preset not among them") << false << abc << "x" << abc << 0;
        QTest::newRow("case matters") << false << abc << "B" << abc << 0;
        // Both row 1 and row 2 read "b"; the expected 1 means that the first match wins.
        QTest::newRow("first of two equal names")
            << false << QStringList{"a", "b", "b"} << "b" << QStringList{"a", "b", "b"} << 1;
        // The null row pushes the names down by one: "c" is index 2 among the names but row 3 in
        // the list.
        QTest::newRow("null row, preset among the names")
            << true << abc << "c" << QStringList{"(NULL)", "a", "b", "c"} << 3;
        // Without a match row 0 becomes current, which is the null row here and not the first
        // name.
        QTest::newRow("null row, preset not among them")
            << true << abc << "x" << QStringList{"(NULL)", "a", "b", "c"} << 0;
        QTest::newRow("null row, empty preset") << true << abc << "" << QStringList{"(NULL)", "a", "b", "c"} << 0;
    }
    void preselect()
    {
        QFETCH(bool, withNull);
        QFETCH(QStringList, names);
        QFETCH(QString, preset);
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        DlgGroupSelect dlg;
        QString answer = preset;
        dlg.setList({"old", "rows"}, &answer); // a second fill replaces the rows
        if (withNull)
            dlg.setListWithNull(names, &answer);
        else
            dlg.setList(names, &answer);
        QCOMPARE(rowsOf(dlg), rows);
        QCOMPARE(listOf(dlg)->currentRow(), current);
        // Filling and preselecting must not write to the caller's string; only leaving the dialog
        // may.
        QCOMPARE(answer, preset);
    }

    // What each way of leaving writes into the caller's string.
    void answer_data()
    {
        QTest::addColumn<bool>("withNull");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::newRow("OK on a name") << false << 2 << "ok"
                                      << "c";
        // The null row answers with an empty string, not with the "(NULL)" text it shows.
        QTest::newRow("OK on the null row") << true << 0 << "ok"
                                            << "";
        QTest::newRow("OK on a name after the null row") << true << 1 << "ok"
                                                         << "a";
        // Cancel ignores the current row and writes a marker of its own, so a caller can tell it
        // from the empty answer of the null row.
        QTest::newRow("Cancel") << false << 1 << "cancel"
                                << "--99--";
        QTest::newRow("Cancel with the null row") << true << 0 << "cancel"
                                                  << "--99--";
        // Escape and close() write nothing: the text passed in survives, unlike with Cancel.
        QTest::newRow("Escape keeps the preset") << false << 2 << "escape"
                                                 << "preset";
        QTest::newRow("close keeps the preset") << true << 0 << "close"
                                                << "preset";
    }
    void answer()
    {
        QFETCH(bool, withNull);
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        DlgGroupSelect dlg;
        // The dialog is given the address of this string and writes to it only at the click, so it
        // must still exist then.
        QString text = "preset";
        if (withNull)
            dlg.setListWithNull({"a", "b", "c"}, &text);
        else
            dlg.setList({"a", "b", "c"}, &text);
        // show() returns at once, where exec() would block before the test could press a button.
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Set after the fill, because the setter makes a row current itself; "preset" matches no
        // name, so that would be row 0.
        listOf(dlg)->setCurrentRow(row);
        auto* box = dlg.findChild<QDialogButtonBox*>("buttonBox");
        if (how == "ok")
            box->button(QDialogButtonBox::Ok)->click();
        else if (how == "cancel")
            box->button(QDialogButtonBox::Cancel)->click();
        else if (how == "escape")
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            dlg.close();
        QCOMPARE(text, answer);
        QVERIFY(!dlg.isVisible());
    }

    // An empty list offers nothing: OK answers as Cancel does.
    void okOnAnEmptyList()
    {
        DlgGroupSelect dlg;
        QString text = "preset";
        dlg.setList({}, &text);
        dlg.show();
        // With no rows there is no current item whose text could be the answer.
        dlg.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(text, QString("--99--"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDlgGroupSelect)
#include "TestDlgGroupSelect.moc"
