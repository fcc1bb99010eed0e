// Which rows a result page shows, in all six modes: the rows follow the data set whichever
// way the data got there. A search, a re-node, a re-edge and the workers' row updates leave the
// rows a rebuild of the table (Edit > ReView) shows for the same data, and an edge the data set
// gives up takes its row with it.

#include "core/AuxEnum.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/frames/FrmGroupResult.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"
#include "gui/undo/CmdMng.h"

#include "support/FileFrames.h"
#include "support/GroupTree.h"
#include "support/PhotoFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

IniMng* ini()
{
    return IniMng::instance();
}

constexpr int kAllModes[] = {int(MatchMode::BIN_FILE),  int(MatchMode::OPENCV_FILE),  int(MatchMode::AVGHASH_FILE),
                             int(MatchMode::BIN_GROUP), int(MatchMode::OPENCV_GROUP), int(MatchMode::AVGHASH_GROUP)};

bool isGroup(int mode)
{
    return mode == int(MatchMode::BIN_GROUP) || mode == int(MatchMode::OPENCV_GROUP) ||
           mode == int(MatchMode::AVGHASH_GROUP);
}

QString modeName(int mode)
{
    switch (MatchMode(mode)) {
    case MatchMode::BIN_FILE:
        return "Bin file";
    case MatchMode::OPENCV_FILE:
        return "OpenCV file";
    case MatchMode::AVGHASH_FILE:
        return "AvgHash file";
    case MatchMode::BIN_GROUP:
        return "Bin group";
    case MatchMode::OPENCV_GROUP:
        return "OpenCV group";
    default:
        return "AvgHash group";
    }
}

void addModeColumn()
{
    QTest::addColumn<int>("mode");
    for (int mode : kAllModes)
        QTest::newRow(qPrintable(modeName(mode))) << mode;
}

// A page whose skip prompts are answered with 0.
template <class F> class Quiet : public F
{
public:
    explicit Quiet(int frameId) : F(frameId) {}

protected:
    int askInt(const QString&, const QString&, int value, int, int, bool* ok) override
    {
        *ok = true;
        return value;
    }
};

std::unique_ptr<FrmResult> newFrame(int mode)
{
    if (!isGroup(mode))
        return TestSupport::newSearchingFileFrame<Quiet>(mode);
    if (mode == int(MatchMode::BIN_GROUP))
        return std::make_unique<Quiet<FrmBinGroupResultBase>>(0);
    if (mode == int(MatchMode::AVGHASH_GROUP)) {
        auto f = std::make_unique<Quiet<FrmAvgHashGroupResultBase>>(0);
        f->dataSet.setImgFeature(new ImgFeatureAvgHash);
        return f;
    }
    auto* x = new ImgFeatureOpenCV;
    x->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
    auto f = std::make_unique<Quiet<FrmOpenCVGroupResultBase>>(0);
    f->dataSet.setImgFeature(x);
    return f;
}

bool waitIdle(FrmResult& f)
{
    const bool idle = QTest::qWaitFor([&] { return !f.workerRunning(); }, 120000);
    // the last queued row signals
    QTest::qWait(20);
    return idle;
}

// The rows as "A | B | key", in the table's order of sides, sorted.
QStringList rowsOf(FrmResult& f)
{
    QTableWidget* t = f.ui.table;
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        const auto text = [&](int column) { return t->item(r, column) ? t->item(r, column)->text() : QString(); };
        out << text(FrmColumn::NameNA) + " | " + text(FrmColumn::NameNB) + " | " + text(FrmColumn::NameE);
    }
    out.sort();
    return out;
}

// The rows a rebuild shows for the frame's data now; the rebuild replaces the frame's rows.
QStringList reViewRowsOf(FrmResult& f)
{
    f.slotReView();
    return rowsOf(f);
}

bool hasRowOf(FrmResult& f, const QString& a, const QString& b)
{
    for (const QString& row : rowsOf(f)) {
        const QStringList parts = row.split(" | ");
        if ((parts.at(0) == a && parts.at(1) == b) || (parts.at(0) == b && parts.at(1) == a))
            return true;
    }
    return false;
}

bool savePicture(const QImage& img, const QString& path)
{
    return QDir().mkpath(QFileInfo(path).path()) && img.save(path, "PNG");
}

} // namespace

class TestFrmRowRule : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    int round = 0;

    // The average hashes of two photo pictures are alike whatever their seeds (sky above,
    // ground below): the AvgHash modes get the Walsh patterns, which differ in half their
    // cells, the others the photo pictures, which give keypoints.
    static bool walsh(int mode)
    {
        return mode == int(MatchMode::AVGHASH_FILE) || mode == int(MatchMode::AVGHASH_GROUP);
    }
    static QImage picture(int mode, int k)
    {
        return walsh(mode) ? TestSupport::walshImage(k, 16) : PhotoFixture::photo(320, 240, quint32(k));
    }

    // The tree of the mode, below a fresh folder: for a file mode a picture, a byte copy of it
    // under another name and an unrelated picture; for a group mode the group tree.
    QString newTree(int mode)
    {
        const QString root = tmp.filePath(QStringLiteral("t%1").arg(++round));
        if (isGroup(mode)) {
            if (!TestSupport::makeGroupTree(root,
                                            walsh(mode) ? TestSupport::walshPictures() : TestSupport::photoPictures()))
                return QString();
            return root;
        }
        if (!savePicture(picture(mode, 1), root + "/a.png") || !QFile::copy(root + "/a.png", root + "/copy.png") ||
            !savePicture(picture(mode, 2), root + "/other.png"))
            return QString();
        return root;
    }

    // The pair that a change on disk takes apart: the copy and its original.
    static QString original(int mode, const QString& root) { return root + (isGroup(mode) ? "/album" : "/a.png"); }
    static QString copy(int mode, const QString& root) { return root + (isGroup(mode) ? "/copy/album" : "/copy.png"); }

    // Replaces every picture of the copy by one that matches nothing else in the tree: the
    // negative of a Walsh pattern, a photo of a new seed.
    static bool changeCopy(int mode, const QString& root)
    {
        const QString at = copy(mode, root);
        const QStringList files = isGroup(mode) ? QDir(at).entryList(QDir::Files, QDir::Name) : QStringList{QString()};
        if (files.isEmpty())
            return false;
        quint32 seed = 40;
        for (const QString& name : files) {
            const QString file = name.isEmpty() ? at : at + "/" + name;
            QImage img(file);
            if (img.isNull() || !QFile::remove(file))
                return false;
            if (walsh(mode))
                img.invertPixels();
            else
                img = PhotoFixture::photo(img.width(), img.height(), ++seed);
            if (!savePicture(img, file))
                return false;
        }
        return true;
    }

    std::unique_ptr<FrmResult> searched(int mode, const QString& root)
    {
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        if (!waitIdle(*f))
            return nullptr;
        return f;
    }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }
    void init()
    {
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        ini()->setInt(IniKey::COMP_TYPE, 1);
        ini()->setBool(IniKey::TABLE_SORT, false);
        ini()->setBool(IniKey::B_LIMIT_MEM, false);
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, -1);
    }
    void cleanup()
    {
        CmdMng::shutdown();
        IniMng::release();
    }

    // Under the default limits (0.8 to 1 for the shown similarity, 0.7 for an edge) a search
    // shows what a rebuild shows: in the group modes no pair whose group similarity lies
    // below the lower limit, although it is an edge.
    void searchShowsTheReViewRows_data() { addModeColumn(); }
    void searchShowsTheReViewRows()
    {
        QFETCH(int, mode);
        const QString root = newTree(mode);
        QVERIFY(!root.isEmpty());
        auto f = searched(mode, root);
        QVERIFY(f);
        const QStringList rows = rowsOf(*f);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows, reViewRowsOf(*f));
    }

    // A repair re-node after the copy's pictures changed on disk: the data set drops the
    // pair's edge, and its row goes with it (a Bin file row "1:0" would otherwise tell the
    // user that two files that now differ are the same). The rows left are a rebuild's.
    void reNodeDropsTheRowsOfLostEdges_data() { addModeColumn(); }
    void reNodeDropsTheRowsOfLostEdges()
    {
        QFETCH(int, mode);
        ini()->setBool(IniKey::B_RENODE_REPAIR, true);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);
        const QString root = newTree(mode);
        QVERIFY(!root.isEmpty());
        auto f = searched(mode, root);
        QVERIFY(f);
        Data* ds = f->data();
        Node* a = ds->findNode(original(mode, root), 1);
        Node* b = ds->findNode(copy(mode, root), 1);
        QVERIFY(a && b);
        QVERIFY(ds->edgeBetween(a, b, 0));
        QVERIFY(hasRowOf(*f, original(mode, root), copy(mode, root)));

        QVERIFY(changeCopy(mode, root));
        f->ui.table->clearSelection();
        f->slotReNode();
        QVERIFY(waitIdle(*f));
        QVERIFY(ds->containsNodeLocked(b, 0));
        QVERIFY(!ds->edgeBetween(a, b, 0));
        QVERIFY(!hasRowOf(*f, original(mode, root), copy(mode, root)));
        const QStringList rows = rowsOf(*f);
        QCOMPARE(rows, reViewRowsOf(*f));
    }

    // A worker rewrote the key of a shown pair to one that the row rule refuses (a similarity
    // below the lower limit; a Bin code that came out empty): the row goes, the edge stays,
    // and the table is a rebuild's.
    void updateEdgeHidesRowsOutsideTheRule_data() { addModeColumn(); }
    void updateEdgeHidesRowsOutsideTheRule()
    {
        QFETCH(int, mode);
        const QString root = newTree(mode);
        QVERIFY(!root.isEmpty());
        auto f = searched(mode, root);
        QVERIFY(f);
        Data* ds = f->data();
        Node* a = ds->findNode(original(mode, root), 1);
        Node* b = ds->findNode(copy(mode, root), 1);
        QVERIFY(a && b);
        Edge* e = ds->edgeBetween(a, b, 0);
        QVERIFY(e);
        const int rows = f->ui.table->rowCount();
        const bool bin = mode == int(MatchMode::BIN_FILE) || mode == int(MatchMode::BIN_GROUP);
        const QByteArray key = bin ? QByteArray() : (isGroup(mode) ? QByteArray("0.50/0.90/0.90") : QByteArray("0.50"));
        QVERIFY(ds->setEdgeKey(e, key));
        f->slotUpdateEdge(e);
        QVERIFY(!hasRowOf(*f, original(mode, root), copy(mode, root)));
        QCOMPARE(f->ui.table->rowCount(), rows - 1);
        QCOMPARE(ds->edgeBetween(a, b, 0), e);
        const QStringList left = rowsOf(*f);
        QCOMPARE(left, reViewRowsOf(*f));
    }

    // The AvgHash and OpenCV group pages take a reported pair's row and edge away only when
    // the pair's group similarity r is 0: a re-edge after the edge limit was raised keeps a
    // pair that merely fell below it, with its edge (and the level it may carry).
    void groupPairsStayWhileSimilar_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : {int(MatchMode::AVGHASH_GROUP), int(MatchMode::OPENCV_GROUP)})
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void groupPairsStayWhileSimilar()
    {
        QFETCH(int, mode);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);
        const QString root = newTree(mode);
        QVERIFY(!root.isEmpty());
        auto f = searched(mode, root);
        QVERIFY(f);
        Data* ds = f->data();
        Node* album = ds->findNode(root + "/album", 1);
        Node* half = ds->findNode(root + "/half", 1);
        Node* unrelated = ds->findNode(root + "/unrelated", 1);
        QVERIFY(album && half && unrelated);
        float r = 0.0f;
        ds->simTextLocked(album, half, &r);
        QVERIFY2(r > 0.0f && r < 0.99f, qPrintable(QString::number(r)));
        QVERIFY(ds->edgeBetween(album, half, 0));
        QVERIFY(hasRowOf(*f, root + "/album", root + "/half"));

        // r 0: the row and the edge go
        ds->simTextLocked(album, unrelated, &r);
        QCOMPARE(r, 0.0f);
        auto* zero = new Edge(ds->newEID(), "0.00/0.00/0.00", 1);
        ds->addEdge(album, unrelated, zero, 1);
        {
            QMutexLocker lock(&f->mutex);
            f->addEdge_unlock(zero);
        }
        QVERIFY(hasRowOf(*f, root + "/album", root + "/unrelated"));
        f->slotUpdateEdgeView(album, unrelated);
        QVERIFY(!hasRowOf(*f, root + "/album", root + "/unrelated"));
        QVERIFY(!ds->edgeBetween(album, unrelated, 0));

        // r above 0 under a raised edge limit: the row and the edge stay
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.99);
        f->slotUpdateEdgeView(album, half);
        QVERIFY(hasRowOf(*f, root + "/album", root + "/half"));
        QVERIFY(ds->edgeBetween(album, half, 0));
        f->ui.table->clearSelection();
        f->slotReEdge();
        QVERIFY(waitIdle(*f));
        QVERIFY(ds->edgeBetween(album, half, 0));
        QVERIFY(hasRowOf(*f, root + "/album", root + "/half"));
        const QStringList rows = rowsOf(*f);
        QCOMPARE(rows, reViewRowsOf(*f));
    }

    // An edit that changes the pairs' keys (two files of the copied folder into the dust box;
    // the copied file renamed to its original's name in another folder, which makes a Bin code
    // "1:1"): every row left shows its pair's edge with the new key, a row whose key the row
    // rule now refuses stays until the rebuild, and the rebuild shows no row the edit did not.
    void editLeavesTheReViewRows_data() { addModeColumn(); }
    void editLeavesTheReViewRows()
    {
        QFETCH(int, mode);
        const QString root = newTree(mode);
        QVERIFY(!root.isEmpty());
        ini()->setBool(IniKey::B_UNION_DUST, true);
        const QString dustBox = tmp.filePath(QStringLiteral("dust%1").arg(round));
        QVERIFY(QDir().mkpath(dustBox));
        ini()->setString(IniKey::DUST_PATH, dustBox);
        auto f = searched(mode, root);
        QVERIFY(f);
        const QStringList before = rowsOf(*f);
        QVERIFY(hasRowOf(*f, original(mode, root), copy(mode, root)));
        if (isGroup(mode)) {
            auto* g = static_cast<FrmGroupResult*>(f.get());
            QString dust;
            QVERIFY(g->redoFileDelete(copy(mode, root), "c.png", dust, 1));
            QVERIFY(g->redoFileDelete(copy(mode, root), "d.png", dust, 1));
        } else {
            QVERIFY(QDir().mkpath(root + "/sub"));
            QString target = root + "/sub/a.png";
            QVERIFY(static_cast<FrmFileResult*>(f.get())->redoNodeRename(copy(mode, root), target));
            QCOMPARE(target, root + "/sub/a.png");
        }
        const QStringList after = rowsOf(*f);
        if (mode == int(MatchMode::BIN_FILE) || isGroup(mode))
            QVERIFY(after != before);
        Data* ds = f->data();
        QTableWidget* t = f->ui.table;
        for (int r = 0; r < t->rowCount(); ++r) {
            Edge* e = ds->edgeBetween(f->mItemNode.value(t->item(r, FrmColumn::NameNA)),
                                      f->mItemNode.value(t->item(r, FrmColumn::NameNB)), 0);
            QVERIFY(e);
            QCOMPARE(t->item(r, FrmColumn::NameE)->text(), AuxData::bytesToText(e->key));
        }
        for (const QString& row : reViewRowsOf(*f))
            QVERIFY2(after.contains(row), qPrintable(row));
    }
};

QTEST_MAIN(TestFrmRowRule)
#include "TestFrmRowRule.moc"
