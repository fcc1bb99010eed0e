// The renumbering dialog: the prefix, digits and start it reads from the first name, the new
// names it makes, the orders it sorts by, and that only OK hands the lists back.

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "gui/fileview/DlgFileRenameDetailBase.h"

#include "support/TestSupport.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the dialog through its own members and widgets. In each test setData() gets the addresses
// of two lists: the names, which a sort reorders in place, and the new names, which the dialog
// fills and refills.
class TestDlgFileRenameDetail : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    // Runs once before the first test. The temporary folder goes with the test object, and with it
    // the files written below it.
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        IniMng::instance()->setString(IniKey::LANG, "en");
        IniMng::instance()->setString(IniKey::BIN_DIR, tmp.path());
    }

    void fromFirstName_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("to");
        // The first name alone decides: "0012" gives four digits and start 12, and the text before
        // it is the prefix. The third file takes 14 under the same prefix but keeps its own
        // ".png".
        QTest::newRow("number and prefix") << QStringList{"IMG_0012.jpg", "IMG_0013.jpg", "x.png"} << "IMG_" << 4 << 12
                                           << QStringList{"IMG_0012.jpg", "IMG_0013.jpg", "IMG_0014.png"};
        // Without a number in the first name the prefix is empty, not "cover", and the numbering
        // falls back to three digits from 1.
        QTest::newRow("no digits") << QStringList{"cover.jpg", "b.png"} << "" << 3 << 1
                                   << QStringList{"001.jpg", "002.png"};
        QTest::newRow("number first") << QStringList{"0012.jpg"} << "" << 4 << 12 << QStringList{"0012.jpg"};
        // 99999999999 does not fit an int, so digits and start fall back to 3 and 1, while the
        // prefix "a" is still taken.
        QTest::newRow("number too long") << QStringList{"a99999999999.jpg", "b.jpg"} << "a" << 3 << 1
                                         << QStringList{"a001.jpg", "a002.jpg"};
        // The last number of the whole name counts, even inside the suffix: "2" gives one digit
        // and start 2, the text before it "a12.jp" is the prefix, and the suffix ".jp2" is
        // appended again.
        QTest::newRow("digit in the suffix")
            << QStringList{"a12.jp2"} << "a12.jp" << 1 << 2 << QStringList{"a12.jp2.jp2"};
        QTest::newRow("empty") << QStringList{} << "" << 3 << 1 << QStringList{};
        // members of sub-folders keep their own sub-folder; only the file-name part is numbered
        QTest::newRow("sub-folders") << QStringList{"sub/p1.png", "p2.png", "a/b/cover.jpg"} << "p" << 1 << 1
                                     << QStringList{"sub/p1.png", "p2.png", "a/b/p3.jpg"};
        // The "2" of "sub2" is not read as a number. In "x.d/y" the dot belongs to the folder, so
        // the file has no suffix and becomes "x.d/002".
        QTest::newRow("digits only in the folder")
            << QStringList{"sub2/cover.png", "x.d/y"} << "" << 3 << 1 << QStringList{"sub2/001.png", "x.d/002"};
    }
    void fromFirstName()
    {
        QFETCH(QStringList, from);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(int, start);
        QFETCH(QStringList, to);
        // The lists are declared before the dialog and so outlive it. The dialog keeps their
        // addresses: digitsAndPrefix() sees the second list change long after setData().
        QStringList f = from, t;
        DlgFileRenameDetailBase dlg;
        dlg.setData(tmp.path(), &f, &t);
        QCOMPARE(dlg.strPrefix, prefix);
        QCOMPARE(dlg.iDigit, digits);
        QCOMPARE(dlg.iStart, start);
        QCOMPARE(t, to);
        QCOMPARE(dlg.table->rowCount(), from.size());
        QCOMPARE(f, from); // no sort chosen: the order as given
    }

    void digitsAndPrefix()
    {
        QStringList f{"p1.jpg", "p2.jpg"}, t;
        DlgFileRenameDetailBase dlg;
        dlg.setData(tmp.path(), &f, &t);
        // Zero digits means no padding; the number itself is still written.
        dlg.digitSpin->setValue(0);
        QCOMPARE(t, (QStringList{"p1.jpg", "p2.jpg"}));
        dlg.digitSpin->setValue(3);
        dlg.startSpin->setValue(999);
        // The digits are a minimum width: 999 fills three places, and the next number grows to
        // 1000 instead of being cut.
        QCOMPARE(t, (QStringList{"p999.jpg", "p1000.jpg"}));
        // setText() does not emit editingFinished(), so the signal is sent by hand to make the
        // dialog take the new prefix.
        dlg.prefixLineEdit->setText("");
        emit dlg.prefixLineEdit->editingFinished();
        QCOMPARE(t, (QStringList{"999.jpg", "1000.jpg"}));
        QCOMPARE(dlg.table->item(1, 1)->text(), QString("1000.jpg"));
    }

    void sorts_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("asc");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<QStringList>("to");
        const QStringList nums{"p10.jpg", "p9.jpg", "cover.jpg", "p09.jpg"};
        // p9 and p09 are both number 9; ascending puts p09 first and descending puts it second,
        // while the name without a number stays last both ways. The new names start at 10 because
        // the start was read from "p10.jpg", the first name before the sort.
        QTest::newRow("num asc") << nums << 2 << true << QStringList{"p09.jpg", "p9.jpg", "p10.jpg", "cover.jpg"}
                                 << QStringList{"p10.jpg", "p11.jpg", "p12.jpg", "p13.jpg"};
        QTest::newRow("num des") << nums << 2 << false << QStringList{"p10.jpg", "p9.jpg", "p09.jpg", "cover.jpg"}
                                 << QStringList{"p10.jpg", "p11.jpg", "p12.jpg", "p13.jpg"};
        // every file keeps its own suffix
        QTest::newRow("ascii des") << QStringList{"a.png", "b.jpg"} << 1 << false << QStringList{"b.jpg", "a.png"}
                                   << QStringList{"001.jpg", "002.png"};
        // "B" is 0x42 and "a" is 0x61, so the capital letter comes first; an order without regard
        // to case would give the reverse.
        QTest::newRow("ascii by code unit") << QStringList{"a.jpg", "B.jpg"} << 1 << true
                                            << QStringList{"B.jpg", "a.jpg"} << QStringList{"001.jpg", "002.jpg"};
        // The numbers compared are 2, 10 and none. Were the folder read, d1, d5 and d9 would give
        // another order.
        QTest::newRow("num of the file-name part") << QStringList{"d9/p2.jpg", "d1/p10.jpg", "d5/cover.jpg"} << 2
                                                   << true << QStringList{"d9/p2.jpg", "d1/p10.jpg", "d5/cover.jpg"}
                                                   << QStringList{"d9/p2.jpg", "d1/p3.jpg", "d5/p4.jpg"};
        // Type 0 means that no order was chosen: sortList() leaves the names where they are, even
        // with the descending flag.
        QTest::newRow("order before any type") << QStringList{"b.jpg", "a.jpg"} << 0 << false
                                               << QStringList{"b.jpg", "a.jpg"} << QStringList{"001.jpg", "002.jpg"};
    }
    void sorts()
    {
        QFETCH(QStringList, from);
        QFETCH(int, type);
        QFETCH(bool, asc);
        QFETCH(QStringList, sorted);
        QFETCH(QStringList, to);
        QStringList f = from, t;
        DlgFileRenameDetailBase dlg;
        dlg.setData(tmp.path(), &f, &t);
        dlg.iSortType = type;
        dlg.bSortAsc = asc;
        // sortList() puts the names in order, then makeNewNames() numbers them in that order. Both
        // the list and column 0 of the table must show it.
        dlg.sortList();
        dlg.makeNewNames();
        QCOMPARE(f, sorted);
        QCOMPARE(t, to);
        for (int i = 0; i < f.size(); ++i)
            QCOMPARE(dlg.table->item(i, 0)->text(), f.at(i));
    }

    // A click on a column header sorts the preview for viewing, right after the fill and after
    // a sort by type alike; the lists keep their order, and each row keeps its new name.
    void headerClickSorts_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("after the fill") << 0;
        QTest::newRow("after a sort by type") << int(DlgFileRenameDetailBase::SORT_NUM);
    }
    void headerClickSorts()
    {
        QFETCH(int, type);
        QStringList f{"p2.jpg", "p3.jpg", "p1.jpg"}, t;
        DlgFileRenameDetailBase dlg;
        dlg.setData(tmp.path(), &f, &t);
        // A descending sort leaves p3, p2, p1, so the ascending order expected after the click
        // cannot be a leftover of this step.
        if (type != 0) {
            dlg.iSortType = type;
            dlg.bSortAsc = false;
            dlg.sortList();
            dlg.makeNewNames();
        }
        // Copies taken before the click, as the dialog holds the addresses of f and t and a change
        // would show in them directly.
        const QStringList from = f, to = t;
        dlg.show();
        // The header's section positions are read below, so the window has to be laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QHeaderView* header = dlg.table->horizontalHeader();
        // The middle of the first section, away from its edges, where a press would start a resize
        // instead of a sort.
        const QPoint at(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QStringList shown;
        for (int r = 0; r < dlg.table->rowCount(); ++r) {
            shown << dlg.table->item(r, 0)->text();
            // Looks up the new name through the old one, since the row number no longer matches
            // the list index. This works because the three names differ.
            QCOMPARE(dlg.table->item(r, 1)->text(), to.at(from.indexOf(shown.last())));
        }
        QCOMPARE(shown, (QStringList{"p1.jpg", "p2.jpg", "p3.jpg"}));
        QCOMPARE(f, from);
        QCOMPARE(t, to);
    }

    void sizeSortsByWholeSize()
    {
        const QString d = tmp.filePath("sizes");
        QDir().mkpath(d);
        TestSupport::writeFile(d + "/big.jpg", QByteArray(3000, 'x'));
        TestSupport::writeFile(d + "/small.jpg", QByteArray(10, 'x'));
        // a file of 2 GiB and more without writing it
        QFile huge(d + "/huge.jpg");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The cast makes the product 64 bits wide; 2 * 1024 * 1024 * 1024 is 2147483648, one more
        // than an int holds. A size cut to 32 bits would turn negative and sort first.
        QVERIFY(huge.resize(qint64(2) * 1024 * 1024 * 1024 + 5));
        huge.close();
        QStringList f{"huge.jpg", "big.jpg", "small.jpg"}, t;
        DlgFileRenameDetailBase dlg;
        dlg.setData(d, &f, &t);
        dlg.iSortType = DlgFileRenameDetailBase::SORT_SIZE;
        dlg.sortList();
        QCOMPARE(f, (QStringList{"small.jpg", "big.jpg", "huge.jpg"}));
        // Column 2 shows whole KiB, rounded down: 2147483653 bytes are 2097152 KiB and 5 bytes
        // over.
        QCOMPARE(dlg.table->item(2, 2)->text(), QString::number(qint64(2) * 1024 * 1024 + 0));
        QFile::remove(d + "/huge.jpg");
    }

    void onlyOkAccepts()
    {
        QStringList f{"p1.jpg"}, t;
        DlgFileRenameDetailBase dlg;
        dlg.setData(tmp.path(), &f, &t);
        // exec() blocks, so the click is queued beforehand and runs once the dialog's own event
        // loop has started.
        QTimer::singleShot(0, [&dlg] { dlg.dialogButtonBox->button(QDialogButtonBox::Cancel)->click(); });
        QCOMPARE(dlg.exec(), 0);
        QTimer::singleShot(0, [&dlg] { dlg.dialogButtonBox->button(QDialogButtonBox::Ok)->click(); });
        // The same dialog is run a second time, so the result of the cancelled run must not stick.
        QCOMPARE(dlg.exec(), 1);
    }
};

// QTEST_MAIN creates the application object that the dialog needs.
QTEST_MAIN(TestDlgFileRenameDetail)
#include "TestDlgFileRenameDetail.moc"
