// The file views of the AvgHash and keypoint group frames after a real search of a tree of
// folders and an archive: every file shown beside its most similar file on the other side,
// and the requests of the dialog carried out on disk and undone.

#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewAvgHash.h"
#include "gui/fileview/DlgFileViewOpenCV2.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmColumn.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"
#include "gui/undo/CmdMng.h"

#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

IniMng* ini()
{
    return IniMng::instance();
}

constexpr int kSide = 160;

QByteArray pngOf(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

QImage picture(int seed, bool twice)
{
    const QImage img = PhotoFixture::photo(kSide, kSide, quint32(seed));
    return twice ? img.scaled(2 * kSide, 2 * kSide, Qt::IgnoreAspectRatio, Qt::FastTransformation) : img;
}

// The dialog of a mode with its text prompt answered by the test.
template <class DlgT> class View : public DlgT
{
public:
    QStringList answers; // in turn; none left: Cancel
    QString askText(const QString&, const QString&, const QString&, bool* ok) override
    {
        *ok = !answers.isEmpty();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// A frame of the mode whose dialog is the scripted one.
template <class FrmT, class DlgT> class Frame : public FrmT
{
public:
    Frame() : FrmT(5) {}
    DlgFileViewCore* newFileViewDialog() override { return new View<DlgT>; }
};

// The frames of the two modes behind one face.
struct Mode
{
    std::unique_ptr<FrmGroupResult> frame;
    std::function<void(QStringList)> answer; // the dialog's next rename answers
};

Mode newMode(bool keypoints)
{
    Mode m;
    if (keypoints) {
        auto* f = new Frame<FrmOpenCVGroupResultBase, DlgFileViewOpenCV2>;
        auto* x = new ImgFeatureOpenCV;
        x->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
        f->dataSet.setImgFeature(x);
        m.frame.reset(f);
        m.answer = [f](QStringList a) { static_cast<View<DlgFileViewOpenCV2>*>(f->dlgFileView)->answers = a; };
    } else {
        auto* f = new Frame<FrmAvgHashGroupResultBase, DlgFileViewAvgHash>;
        f->dataSet.setImgFeature(new ImgFeatureAvgHash);
        m.frame.reset(f);
        m.answer = [f](QStringList a) { static_cast<View<DlgFileViewAvgHash>*>(f->dlgFileView)->answers = a; };
    }
    return m;
}

} // namespace

class TestFrmFeatureFileView : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root, dust;
    // the seed of the picture behind each file name
    QMap<QString, int> seedOf;

    // set/ holds pictures 1 to 4 as s1 ... s4; big/ the same pictures at twice the size under
    // other names in another order; box.zip the pictures of set/ in a third order.
    bool makeTree()
    {
        seedOf.clear();
        const int bigOrder[] = {3, 1, 4, 2};
        const int zipOrder[] = {2, 4, 1, 3};
        QList<TestSupport::ZipEntry> entries;
        for (int i = 0; i < 4; ++i) {
            const QString s = QString("s%1.png").arg(i + 1);
            const QString b = QString("big%1.png").arg(i + 1);
            const QString z = QString("z%1.png").arg(i + 1);
            seedOf[s] = i + 1;
            seedOf[b] = bigOrder[i];
            seedOf[z] = zipOrder[i];
            if (!TestSupport::writeFile(root + "/set/" + s, pngOf(picture(i + 1, false))) ||
                !TestSupport::writeFile(root + "/big/" + b, pngOf(picture(bigOrder[i], true))))
                return false;
            entries.append({z, pngOf(picture(zipOrder[i], false)), {}});
        }
        return TestSupport::makeZip(root + "/box.zip", entries);
    }

    // The file view opened on the row of the groups a and b (the names the table shows, either
    // order).
    static DlgFileViewCore* openPair(FrmGroupResult& f, const QString& a, const QString& b)
    {
        QTableWidget* t = f.ui.table;
        for (int r = 0; r < t->rowCount(); ++r) {
            const QSet<QString> pair{t->item(r, FrmColumn::NameNA)->text(), t->item(r, FrmColumn::NameNB)->text()};
            if (pair == QSet<QString>{QFileInfo(a).fileName(), QFileInfo(b).fileName()}) {
                t->setCurrentCell(r, FrmColumn::NameE);
                f.slotDlgFileView();
                return f.dlgFileView;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setInt(IniKey::COMP_TYPE, 1);
        ini()->setBool(IniKey::B_UNION_DUST, true);
        ini()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, true);
        ini()->setInt(IniKey::VIEW_NODE_NAME, 0);
    }

    void init()
    {
        static int n = 0;
        const QString base = tmp.filePath(QString("t%1").arg(++n));
        root = base + "/tree";
        dust = base + "/dust";
        QDir().mkpath(dust);
        ini()->setString(IniKey::DUST_PATH, dust);
        QVERIFY(makeTree());
        CmdMng::clear();
    }

    void cleanup()
    {
        if (existsDlgImageViewer())
            getDlgImageViewer()->hide();
        CmdMng::clear();
    }

    void pairsAndEdits_data()
    {
        QTest::addColumn<bool>("keypoints");
        QTest::newRow("AvgHash") << false;
        QTest::newRow("OpenCV") << true;
    }
    void pairsAndEdits()
    {
        QFETCH(bool, keypoints);
        Mode m = newMode(keypoints);
        FrmGroupResult& f = *m.frame;
        f.slotAddTarget({root});
        QVERIFY(QTest::qWaitFor([&] { return !f.workerRunning(); }, 120000));
        QVERIFY(f.actDlgFileView->isEnabled());

        // each file beside the file of the same picture, folder to folder and folder to archive
        for (const QString& other : {root + "/big", root + "/box.zip"}) {
            DlgFileViewCore* v = openPair(f, root + "/set", other);
            QVERIFY2(v, qPrintable(other));
            QCOMPARE(v->metaObject()->className(), keypoints ? "DlgFileViewOpenCV2" : "DlgFileViewAvgHash");
            QVERIFY(v->isVisible() && v->isEnabled());
            for (int s = 0; s < 2; ++s) {
                QTableWidget* t = s == 0 ? v->tableA : v->tableB;
                QCOMPARE(t->rowCount(), 4);
                for (int r = 0; r < 4; ++r) {
                    const QString name = t->item(r, DlgFileViewCore::COL_NAME)->text();
                    QTableWidgetItem* another = t->item(r, DlgFileViewCore::COL_ANOTHER);
                    QVERIFY2(another, qPrintable(name));
                    QCOMPARE(seedOf.value(another->text()), seedOf.value(name));
                }
            }
        }

        // the pair set/ and big/ again, set/ on one side
        DlgFileViewCore* v = openPair(f, root + "/set", root + "/big");
        QVERIFY(v);
        const bool setIsA = v->strDpathA == root + "/set";
        DFVTableWidget* setTable = setIsA ? v->tableA : v->tableB;
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(root);

        // delete a file into the dust box, and back
        setTable->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        const QString first = setTable->item(0, DlgFileViewCore::COL_NAME)->text();
        setTable->actDelete->trigger();
        QVERIFY(!QFileInfo::exists(root + "/set/" + first));
        QCOMPARE(TestSupport::filesBelow(dust + "/" + DustBox::runName()).size(), 1);
        QCOMPARE(setTable->rowCount(), 3);

        // rename a file
        setTable->setCurrentCell(0, DlgFileViewCore::COL_NAME);
        const QString second = setTable->item(0, DlgFileViewCore::COL_NAME)->text();
        m.answer({"renamed.png"});
        setTable->actRename->trigger();
        QVERIFY(QFileInfo::exists(root + "/set/renamed.png"));
        QVERIFY(!QFileInfo::exists(root + "/set/" + second));

        // move a file to the other folder
        setTable->clearSelection();
        setTable->setCurrentCell(1, DlgFileViewCore::COL_NAME);
        const QString moved = setTable->item(1, DlgFileViewCore::COL_NAME)->text();
        (setIsA ? v->ui.moveFileRight : v->ui.moveFileLeft)->click();
        QVERIFY(QFileInfo::exists(root + "/big/" + moved));
        QVERIFY(!QFileInfo::exists(root + "/set/" + moved));
        QCOMPARE(v->fnameListA.size() + v->fnameListB.size(), 7);

        // exchange the two folders' names
        v->ui.swapNameButton->click();
        QVERIFY(QFileInfo::exists(root + "/big/renamed.png"));
        QVERIFY(QFileInfo::exists(root + "/set/big1.png"));

        QCOMPARE(CmdMng::undoCount(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY(CmdMng::undo(-1));
        QCOMPARE(TestSupport::filesBelow(root), before);
        QCOMPARE(TestSupport::filesBelow(dust + "/" + DustBox::runName()).size(), 0);
        // the dialog follows: four files again, each with its partner
        QCOMPARE(v->fnameListA.size(), 4);
        QVERIFY(v->tableA->item(0, DlgFileViewCore::COL_ANOTHER));
    }

    // At the default view limits, a file of each of set/ and big/ into the dust box through the
    // file view: the pair keeps its edge at a similarity below the lower limit. Its row stays with the new key, and
    // the dialog goes on showing the pair, so that the user can go on cleaning it; the next
    // re-view applies the row rule and hides it.
    void deleteKeepsThePairsRowUntilReView_data()
    {
        QTest::addColumn<bool>("keypoints");
        QTest::newRow("AvgHash") << false;
        QTest::newRow("OpenCV") << true;
    }
    void deleteKeepsThePairsRowUntilReView()
    {
        QFETCH(bool, keypoints);
        Mode m = newMode(keypoints);
        FrmGroupResult& f = *m.frame;
        f.slotAddTarget({root});
        QVERIFY(QTest::qWaitFor([&] { return !f.workerRunning(); }, 120000));
        DlgFileViewCore* v = openPair(f, root + "/set", root + "/big");
        QVERIFY(v);
        // big1.png (picture 3) and then s1.png (picture 1): two pictures left in common of three
        const bool bigIsA = v->strDpathA == root + "/big";
        for (const QString& name : {QString("big1.png"), QString("s1.png")}) {
            DFVTableWidget* table = (name.startsWith("big") == bigIsA) ? v->tableA : v->tableB;
            const QList<QTableWidgetItem*> hits = table->findItems(name, Qt::MatchExactly);
            QVERIFY2(!hits.isEmpty(), qPrintable(name));
            table->setCurrentCell(hits.first()->row(), DlgFileViewCore::COL_NAME);
            table->actDelete->trigger();
        }
        QCOMPARE(TestSupport::filesBelow(root + "/big").size(), 3);
        QCOMPARE(TestSupport::filesBelow(root + "/set").size(), 3);

        Data* ds = f.data();
        Node* set = ds->findNode(root + "/set", 1);
        Node* big = ds->findNode(root + "/big", 1);
        QVERIFY(set && big);
        Edge* e = ds->edgeBetween(set, big, 0);
        QVERIFY(e);
        const double first = AuxData::bytesToText(e->key).section('/', 0, 0).toDouble();
        QVERIFY2(first < IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW), e->key.constData());

        const int row = f.rowOfNodePair(set, big);
        QVERIFY(row >= 0);
        QCOMPARE(f.iIVRow, row);
        QCOMPARE(f.ui.table->item(row, FrmColumn::NameE)->text(), AuxData::bytesToText(e->key));
        QVERIFY(v->isVisible());
        QCOMPARE(v->fnameListA.size(), 3);
        QCOMPARE(v->fnameListB.size(), 3);

        f.slotReView();
        QCOMPARE(f.rowOfNodePair(set, big), -1);
        QCOMPARE(ds->edgeBetween(set, big, 0), e);
    }
};

QTEST_MAIN(TestFrmFeatureFileView)
#include "TestFrmFeatureFileView.moc"
