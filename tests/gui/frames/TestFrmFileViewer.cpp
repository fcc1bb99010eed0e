// The file result frames' image viewer link (showing a row's pair, the viewer's four answers,
// the walk to the next row whose files are present, the wiring while the frame is current) and
// the query search, in the three file modes.

#include "core/AuxEnum.h"
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinFile.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/CmdMng.h"

#include "support/FileFrameModes.h"
#include "support/FileFrames.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using TestSupport::addFileModeColumn;
using TestSupport::ini;

namespace {

// The last-copy questions asked ("title|text"), and the answer they get.
QStringList lastCopyAsked;
// OK is the default, so a delete in a test that isn't about the question would not be held up by
// it. deleteOfTheLastCopyAsks sets the answer for each of its data rows.
bool lastCopyOk = true;

// Derives from whichever frame class is passed as F, so one override of askLastCopy serves all the
// file modes. The question is recorded and answered at once, where a modal dialog would block the
// test run.
template <class F> class Plain : public F
{
public:
    explicit Plain(int frameId) : F(frameId) {}

protected:
    bool askLastCopy(const QString& title, const QString& text) override
    {
        lastCopyAsked << title + "|" + text;
        return lastCopyOk;
    }
};

// The template itself is handed over, and the helper picks the frame class for the mode and wraps
// it in Plain.
std::unique_ptr<FrmFileResult> newFrame(int mode)
{
    return TestSupport::newSearchingFileFrame<Plain>(mode);
}

// What the delete command of the frames was asked for; its redo takes the node out of the
// frame as the real command does, without touching the disk.
struct DeleteRequests
{
    // Filled when a command is made, not when it is run, so an empty list proves that no delete
    // was even requested.
    QStringList paths;
    // Not owned. It points at the frame pairs() built last, which lives only as long as the test's
    // Pairs, so no command may be redone after that.
    FrmFileResult* frame = nullptr;
};
// Shared state between the maker, whose methods are const, the commands it makes and the tests
// that read the paths afterwards.
DeleteRequests requests;

class TakeOutCmd : public CmdBase
{
public:
    // Keeps the path and not a node pointer. The node is looked up when the command runs, so one
    // that has left the data set in the meantime gives false instead of a dangling pointer.
    explicit TakeOutCmd(QString path) : path(std::move(path)) {}
    bool redo() override
    {
        FrmFileResult* f = requests.frame;
        Node* node = f ? f->data()->findNode(path, 0) : nullptr;
        if (!node)
            return false;
        {
            // The order matters: the rows go while the node is still valid, then the data set lets
            // go of it, and only then is it freed. Freeing it earlier would leave the table or the
            // data set with a dangling pointer. The inner block limits the lock to the row
            // removal.
            QMutexLocker lock(&f->mutex);
            f->removeNodeRows(node);
        }
        f->data()->removeNode(node);
        delete node;
        return true;
    }
    QString path;
};

// Stands in for the real command maker in each file mode. Registering a frame does nothing,
// because the commands reach the frame through requests.frame.
class RecordingMaker : public CmdMaker
{
public:
    void registerFrm(QFrame*, int) const override {}
    CmdBase* makeNodeDelete(const QString& path, int, int) const override
    {
        requests.paths << path;
        return new TakeOutCmd(path);
    }
};

// The folder is created first, since QImage::save does not create missing folders; if that fails,
// && skips the save and the result is false. PNG is lossless, so the pixels on disk are the
// generated ones.
bool savePhoto(const QString& path, int w, int h, quint32 seed)
{
    return QDir().mkpath(QFileInfo(path).path()) && PhotoFixture::photo(w, h, seed).save(path, "PNG");
}

// Puts a node straight into the data set, without a search. Returns null if the data set refuses
// it, and the node is then freed here because nobody else holds it. The default digest is 16 equal
// bytes, so nodes added without their own digest count as the same content.
Node* addNode(FrmFileResult& f, const QString& path, int side, const QByteArray& md5 = QByteArray(16, 'a'))
{
    Data* ds = f.data();
    Node* n = newNodeForMode(ds->modeNumber());
    n->nid = ds->newNID();
    n->path = path;
    // Only the Bin mode's nodes carry a digest; for the other node types the cast gives null and
    // the argument is ignored.
    if (auto* bin = dynamic_cast<NodeBinFile*>(n))
        bin->md5 = md5;
    if (!ds->addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

// The key has to suit the mode, as the Bin mode writes pairs such as "1:0" and the others a
// decimal value. The edge is handed to the data set; the returned pointer lets a test read the
// level after an answer.
Edge* addEdge(FrmFileResult& f, Node* a, Node* b, int level)
{
    const QByteArray key = f.data()->modeNumber() == int(MatchMode::BIN_FILE) ? "1:0" : "0.90";
    auto* e = new Edge(f.data()->newEID(), key, level);
    f.data()->addEdge(a, b, e, 1);
    return e;
}

// Null for a cell that does not exist: item() then returns null, which is not a key of the map, so
// the fallback is used.
Node* nodeOf(FrmFileResult& f, int row, int column)
{
    return f.mItemNode.value(f.ui.table->item(row, column), nullptr);
}

QString pathOf(FrmFileResult& f, Node* n)
{
    Node copy;
    f.data()->getNode(n, &copy);
    return copy.path;
}

// Either node may stand in column A, so both orders match: asking for n1 and n2 also finds a row
// that shows n2 and n1. Returns -1 if no row holds the pair.
int rowOf(FrmFileResult& f, Node* x, Node* y)
{
    for (int r = 0; r < f.ui.table->rowCount(); ++r) {
        Node* a = nodeOf(f, r, FrmColumn::NameNA);
        Node* b = nodeOf(f, r, FrmColumn::NameNB);
        if ((a == x && b == y) || (a == y && b == x))
            return r;
    }
    return -1;
}

// The one viewer that all frames share. Where a test expects that none is showing, it asks
// existsDlgImageViewer() first and comes here only if there is one.
DlgImageViewer* viewer()
{
    return getDlgImageViewer();
}

} // namespace

class TestFrmFileViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Numbers the folders within tmp, which lasts for the whole run. A test that removes or adds
    // files therefore cannot disturb a later one.
    int dirs = 0;

    // Four photographs of different sizes and the rows n0-n1, n1-n2, n2-n3 (edge levels 0,
    // 100, 255), in a fresh folder.
    struct Pairs
    {
        // Owns the frame. The node and edge pointers below are plain references into its data set
        // and must not be used once it is gone.
        std::unique_ptr<FrmFileResult> f;
        QList<Node*> n;
        // Edge i joins n[i] and n[i + 1], so an index into this list also names the pair.
        QList<Edge*> e;
        QStringList paths;
    };
    // Builds the data set by hand, so the tests know each node, edge and file without waiting for
    // a search to find them.
    Pairs pairs(int mode)
    {
        Pairs p;
        p.f = newFrame(mode);
        const QString dir = tmp.filePath(QStringLiteral("set%1").arg(++dirs));
        const bool bin = mode == int(MatchMode::BIN_FILE);
        // The sizes grow from 40 x 30 for p0 to 70 x 45 for p3, so a mix-up of A and B shows in
        // the viewer's size fields. In the Bin mode all four are copies of p0 and have its size.
        for (int i = 0; i < 4; ++i) {
            const QString path = dir + QStringLiteral("/p%1.png").arg(i);
            // the Bin mode's pairs are byte copies, as its rows say (a delete checks that)
            if (bin && i > 0)
                QFile::copy(p.paths.first(), path);
            else
                savePhoto(path, 40 + 10 * i, 30 + 5 * i, quint32(i + 1));
            p.paths << path;
            p.n << (bin ? addNode(*p.f, path, 1, AuxFile::md5(path)) : addNode(*p.f, path, 1));
        }
        // Both ends of the level range and a value between them, which levelAnswers needs for its
        // limit cases.
        const int levels[] = {0, 100, 255};
        for (int i = 0; i < 3; ++i)
            p.e << addEdge(*p.f, p.n.at(i), p.n.at(i + 1), levels[i]);
        // The nodes and edges went into the data set directly, so the table has to be rebuilt from
        // it. The modified flag is cleared afterwards, so that a flag found later comes from the
        // answer under test.
        p.f->slotReView();
        p.f->data()->bModified = false;
        // Starts from an empty list before taking the new frame. When a test calls pairs() twice,
        // the delete commands act on the second frame.
        requests = DeleteRequests();
        requests.frame = p.f.get();
        return p;
    }

private slots:
    // The makers are in place before any frame exists, so a delete answer ends in RecordingMaker
    // and the pictures stay on disk.
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        for (int mode : TestSupport::kFileModes)
            CmdMng::setMaker(mode, std::make_unique<RecordingMaker>());
    }
    void init()
    {
        // Drops what the previous test set before the common values are written. The language is
        // fixed because the tests compare English texts word for word.
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        ini()->setBool(IniKey::TABLE_SORT, false);
        ini()->setBool(IniKey::VIEW_COMMAND_BUTTON, true);
        ini()->setInt(IniKey::COMP_TYPE, 1);
    }
    // QtTest calls this after each data row, also after a failed one. Without it the next row
    // could find a viewer that is still open, or commands in the undo history, which
    // deleteOfTheLastCopyAsks counts.
    void cleanup()
    {
        deleteDlgImageViewer();
        requests = DeleteRequests();
        CmdMng::shutdown();
        AuxLog::close();
        IniMng::release();
    }

    // ---- showing a row ----

    void openingARowShowsBothImages_data() { addFileModeColumn(); }
    void openingARowShowsBothImages()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        const int r = rowOf(f, p.n.at(1), p.n.at(2));
        QVERIFY(r >= 0);
        f.on_table_cellDoubleClicked(r, 3);
        QVERIFY(viewer()->isVisible());
        Node* a = nodeOf(f, r, FrmColumn::NameNA);
        Node* b = nodeOf(f, r, FrmColumn::NameNB);
        // The order is part of the check: A comes first, and the delete answers' index 0 or 1
        // refers to it.
        QCOMPARE(f.nodeListIV, (QList<Node*>{a, b}));
        QCOMPARE(f.iIVRow, r);
        QVERIFY(f.actDlgImageViewer->isChecked());
        QCOMPARE(viewer()->strPathA, pathOf(f, a));
        QCOMPARE(viewer()->strPathB, pathOf(f, b));
        // The expected sizes are read from the files again, so they do not depend on which node
        // the table put into column A.
        const QSize sa = QImage(pathOf(f, a)).size(), sb = QImage(pathOf(f, b)).size();
        QCOMPARE(viewer()->ui.editInfoImageSizeA->text(), QString("%1 x %2").arg(sa.width()).arg(sa.height()));
        QCOMPARE(viewer()->ui.editInfoImageSizeB->text(), QString("%1 x %2").arg(sb.width()).arg(sb.height()));
    }

    // Window > "ImageView" opens the viewer on the current row, also after the viewer was
    // closed; without a current row the status bar says so.
    void windowEntryShowsTheCurrentRow_data() { addFileModeColumn(); }
    void windowEntryShowsTheCurrentRow()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        QSignalSpy message(&f, &FrmFileResult::sig_StatusMessage);
        f.ui.table->setCurrentItem(nullptr);
        f.slotWindowImageView();
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), QString("Select a row first"));
        QVERIFY(!existsDlgImageViewer() || !viewer()->isVisible());

        f.on_table_cellDoubleClicked(0, 0);
        QVERIFY(viewer()->isVisible());
        // Closing hides the shared viewer but does not destroy it, so the same object can be asked
        // for its visibility on the next line.
        viewer()->close();
        QVERIFY(!viewer()->isVisible());
        const int r = rowOf(f, p.n.at(2), p.n.at(3));
        f.ui.table->setCurrentCell(r, FrmColumn::NameE);
        f.slotWindowImageView();
        QVERIFY(viewer()->isVisible());
        QCOMPARE(f.iIVRow, r);
        QCOMPARE(viewer()->strPathA, pathOf(f, nodeOf(f, r, FrmColumn::NameNA)));
        QCOMPARE(viewer()->strPathB, pathOf(f, nodeOf(f, r, FrmColumn::NameNB)));
        // Still the one message from the start: a showing that succeeds adds none.
        QCOMPARE(message.count(), 1);
    }

    // A row whose file has gone loses that node instead: A first, one node per showing.
    void vanishedFilesLoseTheirNodes_data() { addFileModeColumn(); }
    void vanishedFilesLoseTheirNodes()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        const int r = rowOf(f, p.n.at(2), p.n.at(3));
        Node* a = nodeOf(f, r, FrmColumn::NameNA);
        Node* b = nodeOf(f, r, FrmColumn::NameNB);
        QVERIFY(QFile::remove(pathOf(f, a)));
        QVERIFY(QFile::remove(pathOf(f, b)));
        // The exact loss depends on which node is A. Without n2 two rows go (n1-n2 and n2-n3),
        // without n3 only one, so the test asks just for fewer rows.
        const int rows = f.ui.table->rowCount();
        f.on_table_cellDoubleClicked(r, 0);
        QVERIFY(!existsDlgImageViewer() || !viewer()->isVisible());
        // From here on a serves only as an address to look up; the node has been taken out and
        // must not be dereferenced.
        QVERIFY(!f.data()->containsNodeLocked(a, 0));
        QVERIFY(f.data()->containsNodeLocked(b, 0));
        QVERIFY(f.ui.table->rowCount() < rows);
        // no command for a file that is already gone
        QVERIFY(requests.paths.isEmpty());
    }

    // ---- the answers ----

    void ignoreWalksForwardToTheEnd_data() { addFileModeColumn(); }
    void ignoreWalksForwardToTheEnd()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        const int n = f.ui.table->rowCount();
        QCOMPARE(n, 3);
        // Makes the frame the current one, which connects the viewer's answers to it. The signals
        // emitted below would otherwise not reach it.
        f.showSubWindows();
        f.on_table_cellDoubleClicked(0, 0);
        // Row 0 is already showing, so the first answer leads to row 1 and the second to row 2.
        // The third, after the loop, finds no further row, and -1 then means that no row is shown.
        for (int r = 1; r < n; ++r) {
            emit viewer()->sig_returnIgnore();
            QCOMPARE(f.iIVRow, r);
            QVERIFY(viewer()->isVisible());
            QCOMPARE(f.ui.table->currentRow(), r);
            QCOMPARE(f.ui.table->currentColumn(), int(FrmColumn::NameE));
            QCOMPARE(viewer()->strPathA, pathOf(f, nodeOf(f, r, FrmColumn::NameNA)));
        }
        emit viewer()->sig_returnIgnore();
        QCOMPARE(f.iIVRow, -1);
        QVERIFY(!viewer()->isVisible());
        // the walk stays at the end
        emit viewer()->sig_returnIgnore();
        QCOMPARE(f.iIVRow, -1);
    }

    // The level answers change the pair's edge (kept within 0 to 255), flag the data set as
    // edited, and move on.
    void levelAnswers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("edge");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("want");
        for (int mode : TestSupport::kFileModes) {
            const QByteArray m = TestSupport::fileModeName(mode).toLatin1();
            // The edge index picks the starting level: index 1 starts at 100 and goes to 101,
            // index 2 stays at 255 and index 0 stays at 0.
            QTest::newRow((m + " up from 100").constData()) << mode << 1 << true << 101;
            QTest::newRow((m + " up at 255").constData()) << mode << 2 << true << 255;
            QTest::newRow((m + " down at 0").constData()) << mode << 0 << false << 0;
        }
    }
    void levelAnswers()
    {
        QFETCH(int, mode);
        QFETCH(int, edge);
        QFETCH(bool, up);
        QFETCH(int, want);
        // Set before pairs() builds the frame, because the level is also read back from its table
        // column.
        ini()->setBool(IniKey::VIEW_COL_SIM_LV, true);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        f.showSubWindows();
        const int r = rowOf(f, p.n.at(edge), p.n.at(edge + 1));
        f.on_table_cellDoubleClicked(r, 0);
        if (up)
            emit viewer()->sigEdgeLvUp();
        else
            emit viewer()->sigEdgeLvDown();
        QCOMPARE(int(p.e.at(edge)->level), want);
        QCOMPARE(f.ui.table->item(r, FrmColumn::LevelE)->text(), QString::number(want));
        // Holds for the limit cases too: an "up" at 255 leaves the level as it was, yet the data
        // set counts as edited.
        QVERIFY(f.data()->isModified());
        // The walk goes on from the answered row. With three rows, an answer on row 1 leads to row
        // 2, and one on row 2 ends the walk with -1.
        QCOMPARE(f.iIVRow, r + 1 < f.ui.table->rowCount() ? r + 1 : -1);
    }

    // The pair's row is found again from its nodes: a row index gone stale does not lose the
    // answer.
    void answersFollowThePairNotAStaleRow_data() { addFileModeColumn(); }
    void answersFollowThePairNotAStaleRow()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        f.showSubWindows();
        const int r = rowOf(f, p.n.at(0), p.n.at(1));
        f.on_table_cellDoubleClicked(r, 0);
        // Far outside the three rows, so the answer can only find its edge through the nodes in
        // nodeListIV. The level must still go from 0 to 1, and the walk must go on from the real
        // row.
        f.iIVRow = 1000;
        emit viewer()->sigEdgeLvUp();
        QCOMPARE(int(p.e.at(0)->level), 1);
        QCOMPARE(f.iIVRow, r + 1 < f.ui.table->rowCount() ? r + 1 : -1);
    }

    // "Delete A" asks the frame's delete command for that file; the viewer moves on.
    void deleteAnswerAsksTheDeleteCommand_data() { addFileModeColumn(); }
    void deleteAnswerAsksTheDeleteCommand()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        f.showSubWindows();
        const int r = rowOf(f, p.n.at(0), p.n.at(1));
        f.on_table_cellDoubleClicked(r, 0);
        Node* a = nodeOf(f, r, FrmColumn::NameNA);
        const QString pathA = pathOf(f, a);
        // 0 stands for image A and 1 for image B.
        emit viewer()->sigDeleteFile(0);
        QCOMPARE(requests.paths, QStringList{pathA});
        QVERIFY(!f.data()->containsNodeLocked(a, 0));
        // the next pair with both files present is shown
        QVERIFY(viewer()->isVisible());
        // Whichever end of the pair A was, a row remains to be shown: without n0 there are n1-n2
        // and n2-n3, without n1 there is n2-n3.
        QCOMPARE(f.nodeListIV.size(), 2);
        QVERIFY(!f.nodeListIV.contains(a));
        QCOMPARE(viewer()->strPathA, pathOf(f, f.nodeListIV.at(0)));
        // The removal shifts the rows, so the expected index is looked up from the shown nodes and
        // not worked out from r.
        QCOMPARE(f.iIVRow, rowOf(f, f.nodeListIV.at(0), f.nodeListIV.at(1)));
    }

    // A delete from the viewer whose other copies (the rows' chain n0-n1-n2-n3) have gone from
    // the disk meanwhile asks first; Cancel sends nothing, OK sends the one delete.
    void deleteOfTheLastCopyAsks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        for (int mode : TestSupport::kFileModes) {
            QTest::newRow(qPrintable(TestSupport::fileModeName(mode) + " cancel")) << mode << false;
            QTest::newRow(qPrintable(TestSupport::fileModeName(mode) + " OK")) << mode << true;
        }
    }
    void deleteOfTheLastCopyAsks()
    {
        QFETCH(int, mode);
        QFETCH(bool, ok);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        f.showSubWindows();
        const int r = rowOf(f, p.n.at(0), p.n.at(1));
        f.on_table_cellDoubleClicked(r, 0);
        // Finds the side on which n0 is shown, since its file is the one that stays on disk.
        const int index = nodeOf(f, r, FrmColumn::NameNA) == p.n.at(0) ? 0 : 1;
        // The files go only after the row has been opened. Opening it with a file missing would
        // take that node out and show no pair to answer.
        for (int i = 1; i < 4; ++i)
            QVERIFY(QFile::remove(p.paths.at(i)));
        // Neither pairs() nor cleanup() empties this list, so questions from earlier rows would
        // otherwise be counted here.
        lastCopyAsked.clear();
        lastCopyOk = ok;
        emit viewer()->sigDeleteFile(index);
        QCOMPARE(lastCopyAsked, QStringList{"Delete|1 picture would lose its last copy. Delete all the same?"});
        QCOMPARE(requests.paths, ok ? QStringList{p.paths.at(0)} : QStringList());
        // OK leaves one command in the undo history; after Cancel none was made, so the count
        // stays at 0.
        QCOMPARE(CmdMng::undoCount(), ok ? 1 : 0);
        lastCopyOk = true;
    }

    // The viewer is shared: when it shows what someone else gave it (another pair, a zip entry),
    // a delete answer sends nothing.
    void deleteRefusedForWhatTheFrameDidNotShow_data() { addFileModeColumn(); }
    void deleteRefusedForWhatTheFrameDidNotShow()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        f.showSubWindows();
        f.on_table_cellDoubleClicked(0, 0);
        const QList<Node*> shown = f.nodeListIV;
        // A real copy of a shown file, so that the refusal must come from the different path and
        // not from a missing or different picture.
        const QString decoy = QFileInfo(p.paths.at(0)).path() + "/decoy.png";
        QVERIFY(QFile::copy(p.paths.at(0), decoy));
        // Sets the images behind the frame's back: nodeListIV still names the old pair while the
        // viewer shows the decoy twice.
        viewer()->setImages(decoy, decoy, ZipEntryInfo(), ZipEntryInfo());
        emit viewer()->sigDeleteFile(0);
        QVERIFY(requests.paths.isEmpty());
        ZipEntryInfo entry;
        entry.name = QFileInfo(pathOf(f, shown.at(1))).fileName();
        // Opening the row again brings the frame and the viewer back into step, so that only the
        // zip entry on side B differs. The entry has the file name of the row's own B, so an equal
        // name must not be enough for a delete.
        f.on_table_cellDoubleClicked(0, 0);
        viewer()->setImageB(entry.name, entry);
        emit viewer()->sigDeleteFile(1);
        QVERIFY(requests.paths.isEmpty());
        for (Node* n : shown)
            QVERIFY(f.data()->containsNodeLocked(n, 0));
    }

    // Only the current frame gets the answers; the viewer comes back with the frame.
    void answersReachOnlyTheCurrentFrame()
    {
        Pairs p = pairs(int(MatchMode::AVGHASH_FILE));
        Pairs q = pairs(int(MatchMode::BIN_FILE));
        FrmFileResult& f = *p.f;
        FrmFileResult& g = *q.f;
        f.showSubWindows();
        // Called twice on purpose. If the second call connected the signals again, the one answer
        // below would walk two rows, to row 2.
        f.showSubWindows();
        f.on_table_cellDoubleClicked(0, 0);
        emit viewer()->sig_returnIgnore();
        // connected once: one step
        QCOMPARE(f.iIVRow, 1);
        f.hideSubWindows();
        QVERIFY(!viewer()->isVisible());
        // The frame remembers that its viewer was open when it was hidden, and this brings the
        // viewer back at the end of the test.
        QVERIFY(f.bIVVisible);
        g.showSubWindows();
        g.on_table_cellDoubleClicked(0, 0);
        emit viewer()->sig_returnIgnore();
        // f keeps its row while g walks from 0 to 1: the answer went to g alone.
        QCOMPARE(f.iIVRow, 1);
        QCOMPARE(g.iIVRow, 1);
        g.hideSubWindows();
        f.showSubWindows();
        QVERIFY(viewer()->isVisible());
    }

    void theMenuEntryShowsAndHides_data() { addFileModeColumn(); }
    void theMenuEntryShowsAndHides()
    {
        QFETCH(int, mode);
        Pairs p = pairs(mode);
        FrmFileResult& f = *p.f;
        f.actDlgImageViewer->trigger();
        QVERIFY(f.actDlgImageViewer->isChecked());
        QVERIFY(viewer()->isVisible());
        QCOMPARE(f.iIVRow, 0);
        // Hiding through the menu differs from closing the viewer's own window, after which
        // windowEntryShowsTheCurrentRow expects the window command to open it again.
        f.actDlgImageViewer->trigger();
        QVERIFY(!viewer()->isVisible());
        // the window command raises a shown viewer and never shows a hidden one
        f.slotWindowImageView();
        QVERIFY(!viewer()->isVisible());
        f.ui.table->setCurrentCell(2, FrmColumn::NameNB);
        f.slotDoubleClick();
        QVERIFY(viewer()->isVisible());
        QCOMPARE(f.iIVRow, 2);
    }

    // ---- query search ----

    // Copies, an unreadable file and a missing one are searched against a data set that holds
    // the originals and, in the Bin mode, a node whose file could not be read.
    void querySearchFillsTheQuerySide_data() { addFileModeColumn(); }
    void querySearchFillsTheQuerySide()
    {
        QFETCH(int, mode);
        const QString set = tmp.filePath(QStringLiteral("qset%1").arg(++dirs));
        // Uses the number just taken for the set folder, as the log file does, so the three names
        // belong together.
        const QString qdir = tmp.filePath(QStringLiteral("query%1").arg(dirs));
        QVERIFY(savePhoto(set + "/p1.png", 160, 120, 1));
        QVERIFY(savePhoto(set + "/p7.png", 160, 120, 7));
        QVERIFY(QDir().mkpath(qdir));
        QVERIFY(QFile::copy(set + "/p1.png", qdir + "/p1.png"));
        // Copied under another name, so the Bin mode finds equal content with unequal names and
        // can be told apart from p1.png, where both agree.
        QVERIFY(QFile::copy(set + "/p7.png", qdir + "/other7.png"));
        {
            // The block closes the file, and so flushes it, before the search reads it.
            QFile junk(qdir + "/junk.png");
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("this is no picture");
        }
        const QString logPath = tmp.filePath(QStringLiteral("query%1.log").arg(dirs));
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        auto f = newFrame(mode);
        f->slotAddTarget({set});
        // The search runs in a worker, and the macro keeps the event loop going while it waits,
        // for up to 120 seconds. The data set is looked at only once the worker has finished.
        QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning(), 120000);
        Data* ds = f->data();
        QCOMPARE(ds->nodeCount(1), 2);
        if (mode == int(MatchMode::BIN_FILE))
            // a stored file that could not be read: no digest
            QVERIFY(addNode(*f, set + "/ghost.png", 1, QByteArray()));
        ini()->setInt(IniKey::COMP_TYPE, 2);
        f->initTable();
        const QStringList query{qdir + "/p1.png", qdir + "/junk.png", qdir + "/missing.png", qdir + "/other7.png"};
        // The second round repeats the query with the log closed, which changes the status text.
        // It also shows that a new query replaces the old nodes and rows and does not add to them.
        for (int round = 0; round < 2; ++round) {
            QSignalSpy status(f.get(), &FrmResult::sig_StatusMessage);
            f->slotSearchQuery(query);
            // what it could not take is said, not only logged
            const int missed = mode == int(MatchMode::BIN_FILE) ? 1 : 2;
            // In the Bin mode only missing.png is left out. The other modes also leave out
            // junk.png, which is no picture, so they report 2.
            const QString told =
                round == 0 ? QStringLiteral("%1 files left out, see the log").arg(missed)
                           : QStringLiteral("%1 files left out (start ruvo with -log to list them)").arg(missed);
            QVERIFY(!status.isEmpty());
            QCOMPARE(status.last().at(0).toString(), told);
            QStringList queryNodes;
            for (Node* n : ds->sNq)
                queryNodes << QFileInfo(n->path).fileName();
            // Sorted so that the comparison does not depend on the order in which the nodes are
            // stored.
            queryNodes.sort();
            // the Bin mode reads any file; a missing one has no digest and is never paired
            const QStringList want = mode == int(MatchMode::BIN_FILE)
                                         ? QStringList({"junk.png", "other7.png", "p1.png"})
                                         : QStringList({"other7.png", "p1.png"});
            QCOMPARE(queryNodes, want);
            if (round == 0) {
                // each file left out is told in the log
                AuxLog::close();
                const QString log = QString::fromUtf8(TestSupport::readFile(logPath));
                QStringList leftOut{"missing.png"};
                if (mode != int(MatchMode::BIN_FILE))
                    leftOut << "junk.png";
                for (const QString& n : leftOut)
                    QVERIFY2(log.contains("query search: " + qdir + "/" + n + " cannot be read, left out"),
                             qPrintable(log));
                QVERIFY(!log.contains("p1.png cannot be read"));
            }
            QStringList rows;
            for (int r = 0; r < f->ui.table->rowCount(); ++r) {
                Node* a = nodeOf(*f, r, FrmColumn::NameNA);
                Node* b = nodeOf(*f, r, FrmColumn::NameNB);
                // Column A has to hold the query file (side 2) and column B the file from the data
                // set (side 1), so no row may pair two files of the same side.
                QCOMPARE(ds->sideOfNode(a), 2);
                QCOMPARE(ds->sideOfNode(b), 1);
                rows << QFileInfo(a->path).fileName() + ">" + QFileInfo(b->path).fileName();
            }
            QVERIFY2(rows.contains("p1.png>p1.png"), qPrintable(rows.join(' ')));
            QVERIFY2(rows.contains("other7.png>p7.png"), qPrintable(rows.join(' ')));
            if (mode == int(MatchMode::BIN_FILE)) {
                // Exactly two: junk.png matches nothing, and ghost.png, which has no digest, must
                // not be paired either. The other modes only require that the two expected pairs
                // are among the rows.
                QCOMPARE(rows.size(), 2);
                // One string was added per table row, so an index in the list is also the row
                // number. The text is "1:1" where the file names agree as well and "1:0" where
                // only the content does.
                QCOMPARE(f->ui.table->item(rows.indexOf("p1.png>p1.png"), FrmColumn::NameE)->text(), QString("1:1"));
                QCOMPARE(f->ui.table->item(rows.indexOf("other7.png>p7.png"), FrmColumn::NameE)->text(),
                         QString("1:0"));
            }
        }
        // An empty query clears side 2 and the table but leaves side 1 alone: the two photographs,
        // plus ghost.png in the Bin mode, which makes three.
        f->slotSearchQuery({});
        QCOMPARE(ds->nodeCount(2), 0);
        QCOMPARE(f->ui.table->rowCount(), 0);
        QCOMPARE(ds->nodeCount(1), mode == int(MatchMode::BIN_FILE) ? 3 : 2);
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFrmFileViewer)
#include "TestFrmFileViewer.moc"
