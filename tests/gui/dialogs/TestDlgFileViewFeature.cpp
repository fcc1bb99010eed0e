// The file views of the AvgHash and OpenCV group modes: what they add to the shared core (the
// form's differences, the pairing by feature similarity, a zip side's features computed again)
// and the faults mended on the way: a rename that never sends a name unchanged or unasked, and
// a viewer delete that reaches only the dialog that loaded the viewer last.

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "features/FeatureAvgHash.h"
#include "features/ImgFeatureAvgHash.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewAvgHash.h"
#include "gui/fileview/DlgFileViewBin2.h"
#include "gui/fileview/DlgFileViewOpenCV2.h"

#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The AvgHash dialog with its prompt answered from a script.
class ScriptedAvgHash : public DlgFileViewAvgHash
{
public:
    QStringList answers; // in turn; none left: Cancel
    QStringList titles;
    QString askText(const QString& title, const QString&, const QString&, bool* ok) override
    {
        titles << title;
        *ok = !answers.isEmpty();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    using DlgFileViewCore::fillPairCells;
};

// A 64-bit hash: the bits of mask set in an otherwise empty hash.
FeatureAvgHash hash(quint64 mask)
{
    FeatureAvgHash h;
    h.hashBytes.resize(8);
    for (int i = 0; i < 8; ++i)
        h.hashBytes[i] = char((mask >> (8 * (7 - i))) & 0xff);
    return h;
}

QString cellText(QTableWidget* t, int row, int col)
{
    QTableWidgetItem* item = t->item(row, col);
    return item ? item->text() : QStringLiteral("<none>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray jpegOf(quint32 seed)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    PhotoFixture::photo(96, 64, seed).save(&buf, "JPG");
    return bytes;
}

} // namespace

class TestDlgFileViewFeature : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root;
    QString dirA, dirB;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        makeBitCount();
        IniMng::instance()->setString(IniKey::LANG, "en");
    }

    void init()
    {
        static int n = 0;
        root = tmp.filePath(QString("t%1").arg(++n));
        dirA = root + "/p/setA";
        dirB = root + "/q/setB";
        QVERIFY(QDir().mkpath(dirA) && QDir().mkpath(dirB));
        for (const QString& f : {dirA + "/a1.jpg", dirA + "/a2.jpg", dirB + "/b1.jpg", dirB + "/b2.jpg"})
            QVERIFY(writeFile(f, "x"));
        IniMng::instance()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, true);
        IniMng::instance()->setInt(IniKey::IMG_VIEW_MODE_ENUM, 1);
        IniMng::instance()->setString(IniKey::SIM_VAL_FORMAT, "%4.2f");
    }

    // The differences from the MD5 group dialog, in both feature dialogs.
    void form_data()
    {
        QTest::addColumn<bool>("openCV");
        QTest::newRow("AvgHash") << false;
        QTest::newRow("OpenCV") << true;
    }
    void form()
    {
        QFETCH(bool, openCV);
        std::unique_ptr<DlgFileViewCore> dlg;
        if (openCV)
            dlg.reset(new DlgFileViewOpenCV2);
        else
            dlg.reset(new DlgFileViewAvgHash);
        QCOMPARE(dlg->metaObject()->className(), openCV ? "DlgFileViewOpenCV2" : "DlgFileViewAvgHash");
        QCOMPARE(dlg->tableA->metaObject()->className(), openCV ? "DFVOpenCVTableWidget2" : "DFVAvgHashTableWidget2");
        QCOMPARE(dlg->tableB->metaObject()->className(), dlg->tableA->metaObject()->className());
        QCOMPARE(dlg->tableA->columnCount(), 6);
        QCOMPARE(dlg->windowTitle(), QString("DlgFileView"));
        QVERIFY(dlg->windowFlags() & Qt::Tool);
        // the context menu begins with a separator
        const QList<QAction*> menu = dlg->popupMenu->actions();
        QVERIFY(!menu.isEmpty());
        QVERIFY(menu.at(0)->isSeparator());
        QCOMPARE(menu.at(1)->text(), QString("File Info Detail"));
        QStringList rows;
        for (QAction* a : dlg->tableA->popupMenu->actions())
            rows << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(rows, (QStringList{"View", "-", "Rename ...", "Delete", "-", "ReNumber ..."}));
        QCOMPARE(dlg->ui.addDirAEButton->toolTip(), QString("insert parent dir-name at start"));
    }

    // The files are paired by similarity, the best pair first, each file once; the "Another"
    // cells name the partner.
    void pairsByFeatures()
    {
        ScriptedAvgHash dlg;
        int a = 1, b = 2;
        // a1 = b2 exactly; b1 is 4 bits from a1; a2 is 16 bits from a1, 20 from b1
        const QList<FeatureAvgHash> fa{hash(0), hash(0xffff000000000000ull)};
        const QList<FeatureAvgHash> fb{hash(0xf), hash(0)};
        dlg.setData({&a, &b}, dirA, {"a1.jpg", "a2.jpg"}, fa, dirB, {"b1.jpg", "b2.jpg"}, fb, nullptr);
        QVERIFY(dlg.isEnabled());
        QCOMPARE(cellText(dlg.tableA, 0, DlgFileViewCore::COL_SIMV), QString("1.00"));
        QCOMPARE(cellText(dlg.tableA, 0, DlgFileViewCore::COL_ANOTHER), QString("b2.jpg"));
        QCOMPARE(cellText(dlg.tableB, 1, DlgFileViewCore::COL_ANOTHER), QString("a1.jpg"));
        QCOMPARE(cellText(dlg.tableA, 1, DlgFileViewCore::COL_SIMV), QString("0.69"));
        QCOMPARE(cellText(dlg.tableA, 1, DlgFileViewCore::COL_ANOTHER), QString("b1.jpg"));
        QCOMPARE(dlg.tableA->item(0, DlgFileViewCore::COL_ANOTHER)->background().color(), QColor("#ffff80"));
        // same sizes: no byte totals, equal counts: plain labels
        QCOMPARE(dlg.ui.lblFileListA->text(), QString("FileListA : 2 file(s)"));

        // with File Info Detail off there is no pairing
        dlg.actFileInfoDetail->setChecked(false);
        dlg.bFileInfoDetail = false;
        dlg.setData({&a, &b}, dirA, {"a1.jpg", "a2.jpg"}, fa, dirB, {"b1.jpg", "b2.jpg"}, fb, nullptr);
        QCOMPARE(cellText(dlg.tableA, 0, DlgFileViewCore::COL_SIMV), QString("<none>"));
        QCOMPARE(cellText(dlg.tableA, 0, DlgFileViewCore::COL_NAME), QString("a1.jpg"));
    }

    // A zip side whose image entries differ from the names given gets the archive's names and
    // one feature computed for each entry; non-image entries are left out.
    void zipSideResampled()
    {
        const QString zip = root + "/q/set.zip";
        QVERIFY(TestSupport::makeZip(zip, {{"0read.txt", "hello", {}},
                                           {"b1.jpg", jpegOf(1), {}},
                                           {"b2.jpg", jpegOf(2), {}},
                                           {"b3.jpg", jpegOf(3), {}}}));
        ImgFeatureAvgHash para;
        ScriptedAvgHash dlg;
        int a = 1, b = 2;
        dlg.setData({&a, &b}, dirA, {"a1.jpg", "a2.jpg"}, {hash(0), hash(1)}, zip, {"b1.jpg"}, {hash(0)}, &para);
        QVERIFY(dlg.bZipB);
        QCOMPARE(dlg.fnameListB, (QStringList{"b1.jpg", "b2.jpg", "b3.jpg"}));
        QCOMPARE(dlg.featureListB.size(), 3);
        for (const FeatureAvgHash& f : dlg.featureListB)
            QVERIFY(!f.isEmpty());
        QCOMPARE(dlg.zipEntryListB.size(), 3);
        QCOMPARE(dlg.tableB->rowCount(), 3);
        // two of B's three rows are paired, one shows "--"
        int dashes = 0;
        for (int r = 0; r < 3; ++r)
            dashes += cellText(dlg.tableB, r, DlgFileViewCore::COL_SIMV) == "--" ? 1 : 0;
        QCOMPARE(dashes, 1);
        // the file edits stay open on a zip side (the frame decides)
        QVERIFY(dlg.tableB->actRename->isEnabled());
        QVERIFY(dlg.ui.moveFileRight->isEnabled());

        // names that agree with the archive keep the frame's features
        dlg.setData({&a, &b}, dirA, {"a1.jpg"}, {hash(0)}, zip, {"b1.jpg", "b2.jpg", "b3.jpg"},
                    {hash(7), hash(8), hash(9)}, &para);
        QCOMPARE(dlg.featureListB.first().hashBytes, hash(7).hashBytes);
    }

    // "Pair Index" without a partner named shows row 0 of the other side.
    void pairIndexFallback()
    {
        IniMng::instance()->setInt(IniKey::IMG_VIEW_MODE_ENUM, 2);
        ScriptedAvgHash dlg;
        int a = 1, b = 2;
        dlg.bFileInfoDetail = false; // no Another cells
        dlg.actFileInfoDetail->setChecked(false);
        dlg.setData({&a, &b}, dirA, {"a1.jpg", "a2.jpg"}, {}, dirB, {"b1.jpg", "b2.jpg"}, {}, nullptr);
        QCOMPARE(dlg.iImgViewMode, 2);
        QMetaObject::invokeMethod(&dlg, "slotViewActIndexA", Q_ARG(int, 1), Q_ARG(int, 1));
        QCOMPARE(dlg.iCurIndexA, 1);
        QCOMPARE(dlg.iCurIndexB, 0);
        getDlgImageViewer()->hide();
    }

    // "Rename ...": asked at least once, on a folder side and on a zip side alike; a name that
    // is taken, unchanged or no plain name is asked for again; the old name is never sent.
    void rename_data()
    {
        QTest::addColumn<bool>("zipSide");
        QTest::addColumn<bool>("vanished");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("sent"); // empty: nothing
        QTest::newRow("trimmed") << false << false << QStringList{"  n.jpg "} << QStringList{"Rename"} << "n.jpg";
        QTest::newRow("unchanged asks again")
            << false << false << QStringList{"a1.jpg"} << QStringList{"Rename", "Rename(overlap)"} << "";
        QTest::newRow("taken then free") << false << false << QStringList{"a2.jpg", "c.jpg"}
                                         << QStringList{"Rename", "Rename(overlap)"} << "c.jpg";
        QTest::newRow("no plain name") << false << false << QStringList{"../c.jpg", "  ", "c.jpg"}
                                       << QStringList{"Rename", "Rename(invalid name)", "Rename(invalid name)"}
                                       << "c.jpg";
        QTest::newRow("vanished file") << false << true << QStringList{} << QStringList{"Rename"} << "";
        QTest::newRow("vanished, unchanged")
            << false << true << QStringList{"a1.jpg"} << QStringList{"Rename", "Rename(overlap)"} << "";
        QTest::newRow("zip, unchanged") << true << false << QStringList{"b1.jpg"}
                                        << QStringList{"Rename", "Rename(overlap)"} << "";
        QTest::newRow("zip, entry taken")
            << true << false << QStringList{"b2.jpg", "z.jpg"} << QStringList{"Rename", "Rename(overlap)"} << "z.jpg";
    }
    void rename()
    {
        QFETCH(bool, zipSide);
        QFETCH(bool, vanished);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, titles);
        QFETCH(QString, sent);
        const QString zip = root + "/q/set.zip";
        QVERIFY(TestSupport::makeZip(zip, {{"b1.jpg", "1", {}}, {"b2.jpg", "2", {}}}));
        ScriptedAvgHash dlg;
        int a = 1, b = 2;
        dlg.setData({&a, &b}, dirA, {"a1.jpg", "a2.jpg"}, {}, zip, {"b1.jpg", "b2.jpg"}, {}, nullptr);
        if (vanished)
            QVERIFY(QFile::remove(dirA + "/a1.jpg"));
        DFVTableWidget* t = zipSide ? dlg.tableB : dlg.tableA;
        t->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        QSignalSpy spy(&dlg, &DlgFileViewCore::sig_renameFile);
        dlg.answers = answers;
        emit t->sigPopupRename();
        QCOMPARE(dlg.titles, titles);
        if (sent.isEmpty()) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.at(0).at(0).value<void*>(), zipSide ? static_cast<void*>(&b) : static_cast<void*>(&a));
            QCOMPARE(spy.at(0).at(1).toString(), zipSide ? QString("b1.jpg") : QString("a1.jpg"));
            QCOMPARE(spy.at(0).at(2).toString(), sent);
        }
    }

    // The viewer is shared by every file view: its delete request goes to the dialog that
    // loaded it last, and only for a file in that dialog's folder.
    void viewerDeleteReachesLastLoader()
    {
        DlgFileViewAvgHash first, second;
        int a = 1, b = 2, c = 3, d = 4;
        first.setData({&a, &b}, dirA, {"a1.jpg", "a2.jpg"}, {}, dirB, {"b1.jpg", "b2.jpg"}, {}, nullptr);
        second.setData({&c, &d}, dirA, {"a1.jpg", "a2.jpg"}, {}, dirB, {"b1.jpg", "b2.jpg"}, {}, nullptr);
        QSignalSpy spyFirst(&first, &DlgFileViewCore::sig_deleteFile);
        QSignalSpy spySecond(&second, &DlgFileViewCore::sig_deleteFile);
        DlgImageViewer* viewer = getDlgImageViewer();

        first.actDlgImageViewer->setChecked(true);
        first.slotPopupDlgImageViewer();
        // the second dialog shows the very same files
        second.actDlgImageViewer->setChecked(true);
        second.slotPopupDlgImageViewer();
        emit viewer->sigDeleteFile(1);
        QCOMPARE(spyFirst.count(), 0);
        QCOMPARE(spySecond.count(), 1);
        QCOMPARE(spySecond.at(0).at(0).value<void*>(), static_cast<void*>(&d));
        QCOMPARE(spySecond.at(0).at(1).toString(), QString("b1.jpg"));
        // consumed: a second request sends nothing
        emit viewer->sigDeleteFile(1);
        QCOMPARE(spySecond.count(), 1);

        // someone else loads the viewer: the dialog's pair is no longer shown
        second.slotPopupDlgImageViewer();
        viewer->setImages(dirA + "/a1.jpg", dirB + "/b1.jpg", {}, {});
        emit viewer->sigDeleteFile(0);
        QCOMPARE(spyFirst.count() + spySecond.count(), 1);
        // a new pair forgets what the viewer was given for the old one
        second.slotPopupDlgImageViewer();
        second.setData({&c, &d}, dirA, {"a1.jpg", "a2.jpg"}, {}, dirB, {"b1.jpg", "b2.jpg"}, {}, nullptr);
        emit viewer->sigDeleteFile(0);
        QCOMPARE(spySecond.count(), 1);
        viewer->hide();
    }

    // Opened at its built size with fresh settings, each kind of file view shows at least six
    // whole rows in each file table at the desktop's usual font: the top block's buttons, fields
    // and spacing leave the tables their room.
    void defaultSizeShowsSixRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Bin") << "Bin";
        QTest::newRow("AvgHash") << "AvgHash";
        QTest::newRow("OpenCV") << "OpenCV";
    }
    void defaultSizeShowsSixRows()
    {
        QFETCH(QString, kind);
        // the offscreen platform's own font is larger than a desktop's
        const QFont appFont = QApplication::font();
        QApplication::setFont(QFont("Sans Serif", 9));
        struct RestoreFont
        {
            QFont font;
            ~RestoreFont() { QApplication::setFont(font); }
        } restore{appFont};
        for (IniKey k : {IniKey::DLG_FILE_VIEW_X, IniKey::DLG_FILE_VIEW_Y, IniKey::DLG_FILE_VIEW_WIDTH,
                         IniKey::DLG_FILE_VIEW_HEIGHT})
            IniMng::instance()->setInt(k, -1);
        IniMng::instance()->setString(IniKey::DLG_FILE_VIEW_TABLE_STATE, "");
        QStringList namesA, namesB;
        QList<QByteArray> digests;
        QList<FeatureAvgHash> hashes;
        for (int i = 1; i <= 12; ++i) {
            namesA << QString("a%1.jpg").arg(i);
            namesB << QString("b%1.jpg").arg(i);
            QVERIFY(writeFile(dirA + "/" + namesA.last(), "x") && writeFile(dirB + "/" + namesB.last(), "x"));
            digests << QByteArray(16, char('a' + i));
            hashes << hash(quint64(i));
        }
        int a = 1, b = 2;
        std::unique_ptr<DlgFileViewCore> dlg;
        if (kind == "Bin") {
            auto* d = new DlgFileViewBin2;
            dlg.reset(d);
            d->setData({&a, &b}, dirA, namesA, digests, dirB, namesB, digests);
        } else if (kind == "AvgHash") {
            auto* d = new DlgFileViewAvgHash;
            dlg.reset(d);
            d->setData({&a, &b}, dirA, namesA, hashes, dirB, namesB, hashes, nullptr);
        } else {
            auto* d = new DlgFileViewOpenCV2;
            dlg.reset(d);
            d->setData({&a, &b}, dirA, namesA, {}, dirB, namesB, {}, nullptr);
        }
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QCOMPARE(dlg->size(), QSize(510, 441));
        // nothing of the form is squeezed below its own minimum
        QVERIFY2(dlg->minimumSizeHint().height() <= dlg->height(),
                 qPrintable(QString::number(dlg->minimumSizeHint().height())));
        for (QTableWidget* t : {static_cast<QTableWidget*>(dlg->tableA), static_cast<QTableWidget*>(dlg->tableB)}) {
            QTRY_VERIFY(t->viewport()->height() > 0);
            // the rows wholly inside the visible part of the table
            const QRect seen = t->viewport()->rect();
            int whole = 0;
            for (int r = 0; r < t->rowCount(); ++r) {
                if (seen.contains(t->visualItemRect(t->item(r, DlgFileViewCore::COL_NAME))))
                    ++whole;
            }
            QVERIFY2(
                whole >= 6,
                qPrintable(
                    QString("%1 rows of %2 px in %3 px").arg(whole).arg(t->rowHeight(0)).arg(t->viewport()->height())));
        }
    }
};

QTEST_MAIN(TestDlgFileViewFeature)
#include "TestDlgFileViewFeature.moc"
