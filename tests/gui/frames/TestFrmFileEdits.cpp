// Deleting files into the dust box and renaming them from the three file result frames, with
// undo and redo: real searches over generated photographs, real moves on disk, the dust box in
// the test's temporary folder.

#include "core/AuxEnum.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinFile.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/undo/CmdFileModes.h"
#include "gui/undo/CmdMng.h"
#include "support/CacheSetup.h"
#include "support/DataTexts.h"
#include "support/FileFrameModes.h"
#include "support/FileFrames.h"
#include "support/FileSizeLimit.h"
#include "support/LogFile.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using TestSupport::addFileModeColumn;
using TestSupport::ini;

namespace {

// What the rename dialog is answered with (a null string cancels), and the titles it showed.
struct Answers
{
    QStringList script;
    QStringList titles;
    QStringList labels;
    QStringList lastCopy; // "title|text" of each last-copy question
    bool lastCopyOk = true;
    QStringList boxes;      // the boxes of files changed since the search: title, a line end, text
    int checks = 0;         // the checks before a delete that computed nodes again in a worker
    bool stopCheck = false; // Stop is pressed in each of them
    int counts = 0;         // the last-copy counts of large deletes, made in a worker
    bool stopCount = false; // Stop is pressed in each of them
};
Answers answers;
// The threads the last-copy count asked whether a row is a copy on; written by the count's
// worker, read after it has ended.
QMutex copyThreadsLock;
QList<QThread*> copyThreads; // guarded by copyThreadsLock

template <class F> class Answering : public F
{
public:
    explicit Answering(int frameId) : F(frameId) {}

protected:
    QString askNewName(const QString& title, const QString& label, const QString&, bool* ok) override
    {
        answers.titles << title;
        answers.labels << label;
        const QString answer = answers.script.isEmpty() ? QString() : answers.script.takeFirst();
        *ok = !answer.isNull();
        return answer;
    }
    bool askLastCopy(const QString& title, const QString& text) override
    {
        answers.lastCopy << title + "|" + text;
        return answers.lastCopyOk;
    }
    void showChangedFilesBox(const QString& title, const QString& text) override
    {
        answers.boxes << title + "\n" + text;
    }
    void openCheckProgress(QProgressDialog& progress) override
    {
        ++answers.checks;
        if (answers.stopCheck)
            progress.cancel();
        else
            F::openCheckProgress(progress);
    }
    void openCountProgress(QProgressDialog& progress) override
    {
        ++answers.counts;
        if (answers.stopCount)
            progress.cancel();
        else
            F::openCountProgress(progress);
    }
    bool rowIsCopy(Node* node, Node* partner, const QString& simText) override
    {
        {
            QMutexLocker lock(&copyThreadsLock);
            copyThreads << QThread::currentThread();
        }
        return F::rowIsCopy(node, partner, simText);
    }
};

// Gives a file other bytes, or none, or only a later time, as another program might.
void editFile(const QString& path, const QString& edit, const QByteArray& otherBytes)
{
    if (edit == "gone") {
        QVERIFY(QFile::remove(path));
        return;
    }
    if (edit == "bytes")
        QVERIFY(TestSupport::writeFile(path, otherBytes));
    // a time well after the search's, whatever the file system's clock step
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

// A whole second, so that a test can set it back exactly on any file system.
const QDateTime kOldTime = QDateTime::fromSecsSinceEpoch(1600000000);

void setOldTime(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(kOldTime, QFileDevice::FileModificationTime));
}

qint64 ctimeOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
}

// Waits until a change made now gets a later change time than the file's: the kernel's clock
// for file times moves in steps of a tick.
void waitForNextTick(const QString& file)
{
    const qint64 was = ctimeOf(file);
    const QString probe = QFileInfo(file).path() + "/.probe";
    QTRY_VERIFY_WITH_TIMEOUT(TestSupport::writeFile(probe, "x") && ctimeOf(probe) > was, 10000);
    QVERIFY(QFile::remove(probe));
}

// A picture that no mode takes for a copy of a photograph: one flat grey, which hashes to
// all zero bits and gives no keypoint.
QByteArray otherPicture()
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor(128, 128, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

bool save(const QImage& img, const QString& path)
{
    return QDir().mkpath(QFileInfo(path).path()) && img.save(path, "PNG");
}

// Every file below root (hidden ones too) by its path relative to root, with its bytes.
QMap<QString, QByteArray> treeBytes(const QString& root)
{
    return TestSupport::filesBelow(root, QDir::Files | QDir::Hidden | QDir::System);
}

QStringList imageFiles(const QString& root)
{
    QStringList out;
    for (const QString& rel : treeBytes(root).keys()) {
        if (rel.endsWith(".png"))
            out << root + "/" + rel;
    }
    return out;
}

QStringList nodePaths(Data* ds, int side)
{
    QStringList out;
    for (Node* n : (side == 1 ? ds->sNs : ds->sNq))
        out << n->path;
    out.sort();
    return out;
}

} // namespace

class TestFrmFileEdits : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString dust;

    // p1, two copies of it (one under its own name in sub/), another picture and a text file.
    QString newTree()
    {
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("tree%1").arg(++n));
        const QImage p1 = PhotoFixture::photo(160, 120, 1);
        [&] {
            QVERIFY(save(p1, root + "/p1.png"));
            QVERIFY(QFile::copy(root + "/p1.png", root + "/p1copy.png"));
            QVERIFY(QDir().mkpath(root + "/sub"));
            QVERIFY(QFile::copy(root + "/p1.png", root + "/sub/p1.png"));
            QVERIFY(save(PhotoFixture::photo(160, 120, 7), root + "/p7.png"));
            QVERIFY(TestSupport::writeFile(root + "/notes.txt", "not an image"));
        }();
        return root;
    }

    static std::unique_ptr<FrmFileResult> searched(int mode, const QString& root)
    {
        auto f = TestSupport::newSearchingFileFrame<Answering>(mode);
        f->slotAddTarget({root});
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning(), 120000); }();
        return f;
    }

    // A frame that shows the rows of a data file, as a load from the menu does (no node has a
    // stamp): null when the file does not load.
    static std::unique_ptr<FrmFileResult> loaded(int mode, const QString& saved)
    {
        auto f = TestSupport::newSearchingFileFrame<Answering>(mode);
        if (!f->slotLoad(saved))
            return nullptr;
        f->slotReView();
        return f;
    }

    static Node* nodeAt(FrmFileResult& f, const QString& path) { return f.data()->findNode(path, 1); }

    // The rows as "a|b" pairs of the paths their cells show, sorted.
    static QStringList rowPairs(FrmFileResult& f)
    {
        QStringList out;
        QTableWidget* t = f.ui.table;
        for (int r = 0; r < t->rowCount(); ++r) {
            QString a = t->item(r, FrmColumn::NameNA)->text(), b = t->item(r, FrmColumn::NameNB)->text();
            if (b < a)
                std::swap(a, b);
            out << a + "|" + b;
        }
        out.sort();
        return out;
    }

    // The disk and the data set agree: the self side holds exactly the image files of the
    // tree, every edge joins two of its nodes, every row shows two of them, and the rows are
    // those a rebuild of the table makes.
    static void checkAgree(FrmFileResult& f, const QString& root)
    {
        QStringList files = imageFiles(root);
        files.sort();
        QCOMPARE(nodePaths(f.data(), 1), files);
        Data* ds = f.data();
        for (Edge* e : ds->edges(1)) {
            QList<Node*> ns;
            ds->nodesOfEdge(e, ns, 1);
            QCOMPARE(ns.size(), 2);
            QVERIFY(ds->containsNodeLocked(ns.at(0), 1) && ds->containsNodeLocked(ns.at(1), 1));
        }
        QTableWidget* t = f.ui.table;
        for (int r = 0; r < t->rowCount(); ++r) {
            for (int c : {int(FrmColumn::NameNA), int(FrmColumn::NameNB)}) {
                Node* n = f.mItemNode.value(t->item(r, c), nullptr);
                QVERIFY(n && ds->containsNodeLocked(n, 1));
            }
        }
        const QStringList rows = rowPairs(f);
        f.slotReView();
        QCOMPARE(rowPairs(f), rows);
    }

    int dustCount() const { return treeBytes(dust).size(); }

    static QStringList texts(const QSignalSpy& spy)
    {
        QStringList out;
        for (const QList<QVariant>& args : spy)
            out << args.at(0).toString();
        return out;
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
        ini()->setBool(IniKey::TABLE_SORT, true);
        ini()->setBool(IniKey::B_LIMIT_MEM, false);
        ini()->setInt(IniKey::COMP_TYPE, 1);
        // one dust box for every file, inside the test's folder, empty at each start
        static int n = 0;
        const QString box = tmp.filePath(QStringLiteral("dust%1").arg(++n));
        QVERIFY(QDir().mkpath(box));
        ini()->setBool(IniKey::B_UNION_DUST, true);
        ini()->setString(IniKey::DUST_PATH, box);
        // what this process deletes lands in its own run folder of the box
        dust = box + "/" + DustBox::runName();
        answers = Answers();
        copyThreads.clear();
    }
    void cleanup()
    {
        Platform::setVolumeBoundaries({});
        CmdMng::shutdown();
        AuxLog::close();
        IniMng::release();
    }

    // Deletes and renames walked forward, undone to the start and redone to the end: after
    // each step the disk and the data set agree; undone, the tree is what it was byte for
    // byte and the dust box is empty; redone, it is what the steps made of it.
    void walkUndoRedo_data() { addFileModeColumn(); }
    void walkUndoRedo()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        const QMap<QString, QByteArray> before = treeBytes(root);
        QVERIFY(f->data()->edgeCount(1) > 0);
        checkAgree(*f, root);

        f->requestNodeDelete(nodeAt(*f, root + "/p1copy.png"));
        QVERIFY(!QFileInfo::exists(root + "/p1copy.png"));
        QCOMPARE(dustCount(), 1);
        checkAgree(*f, root);

        f->slotRenameNode(nodeAt(*f, root + "/sub/p1.png"), root + "/sub/renamed.png");
        QVERIFY(QFileInfo::exists(root + "/sub/renamed.png"));
        checkAgree(*f, root);

        f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
        checkAgree(*f, root);

        // the name the first delete freed
        f->slotRenameNode(nodeAt(*f, root + "/p1.png"), root + "/p1copy.png");
        QCOMPARE(TestSupport::readFile(root + "/p1copy.png"), before.value("p1.png"));
        checkAgree(*f, root);
        QCOMPARE(CmdMng::undoCount(), 4);
        const QMap<QString, QByteArray> after = treeBytes(root);

        QVERIFY(CmdMng::undo(-1));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(dustCount(), 0);
        checkAgree(*f, root);
        QCOMPARE(f->data()->edgeCount(1) > 0, true);

        QVERIFY(CmdMng::redo(-1));
        QCOMPARE(treeBytes(root), after);
        QCOMPARE(dustCount(), 2);
        checkAgree(*f, root);

        QVERIFY(CmdMng::undo(-1));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(dustCount(), 0);
    }

    // Every edge of the data set as "pathA|pathB|key|level", in the order of its two ends, sorted.
    static QStringList edgeSet(Data* ds) { return TestSupport::orderedEdgeTexts(*ds); }

    // The undo of a delete brings back exactly the edges the node had: one whose level the
    // user changed keeps its level, and one that the partner's side made (here a pair no
    // search of the node would give, with the partner first) comes back with its key, level
    // and order. A redo and a second undo give the same. For a searched file and for a query
    // image (whose edges join it to searched files).
    void undoBringsBackTheEdges_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("side");
        for (int side : {1, 2}) {
            for (int mode : TestSupport::kFileModes) {
                const QString name = TestSupport::fileModeName(mode) + (side == 1 ? " self" : " query");
                QTest::newRow(qPrintable(name)) << mode << side;
            }
        }
    }
    void undoBringsBackTheEdges()
    {
        QFETCH(int, mode);
        QFETCH(int, side);
        const QString root = newTree();
        // a copy of p7 gives it a digest in the Bin mode, so that the disk bears out its pairs
        QVERIFY(QFile::copy(root + "/p7.png", root + "/p7copy.png"));
        auto f = searched(mode, root);
        Data* ds = f->data();
        QString victimPath = root + "/p1copy.png";
        Node* victim = nodeAt(*f, victimPath);
        Node* p1 = nodeAt(*f, root + "/p1.png");
        Node* p7 = nodeAt(*f, root + "/p7.png");
        QVERIFY(victim && p1 && p7);
        if (side == 2) {
            // a copy of p1 outside the searched tree, searched as a query image
            const QString qdir = root + "-query";
            QVERIFY(QDir().mkpath(qdir));
            victimPath = qdir + "/q1.png";
            QVERIFY(QFile::copy(root + "/p1.png", victimPath));
            ini()->setInt(IniKey::COMP_TYPE, 2);
            f->initTable();
            f->slotSearchQuery({victimPath});
            victim = ds->findNode(victimPath, 2);
            QVERIFY(victim);
        }
        Edge* raised = ds->edgeBetween(victim, p1, side);
        QVERIFY(raised);
        QVERIFY(ds->setEdgeLevel(raised, 5));
        // a mode that checks contents trusts a pair of two different pictures only without a key
        const QByteArray handKey = ds->checksContentsOnDisk() ? QByteArray() : QByteArray("by hand");
        // the only edge of its pair: one a search may have made goes first
        while (ds->removeEdge(p7, victim, side)) {
        }
        ds->addEdge(p7, victim, new Edge(ds->newEID(), handKey, 3), side);
        f->slotReView();
        QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning(), 120000);
        const QStringList before = edgeSet(ds);
        const QStringList rowsBefore = rowPairs(*f);
        QVERIFY(before.contains(root + "/p7.png|" + victimPath + "|" + handKey + "|3"));

        f->requestNodeDelete(victim);
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(!ds->findNode(victimPath, 0));
        QVERIFY(ds->edgeCount(0) < before.size());

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(edgeSet(ds), before);
        QCOMPARE(rowPairs(*f), rowsBefore);
        QVERIFY(ds->findNode(victimPath, side));
        if (side == 1)
            checkAgree(*f, root);

        QVERIFY(CmdMng::redo(1));
        QVERIFY(!ds->findNode(victimPath, 0));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(edgeSet(ds), before);
        QCOMPARE(rowPairs(*f), rowsBefore);
        if (side == 1)
            checkAgree(*f, root);
    }

    // A partner that has gone by the time of the undo leaves its edge out; the others come back.
    void undoSkipsAGonePartner_data() { addFileModeColumn(); }
    void undoSkipsAGonePartner()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        QVERIFY(QFile::copy(root + "/p7.png", root + "/p7copy.png"));
        auto f = searched(mode, root);
        Data* ds = f->data();
        Node* victim = nodeAt(*f, root + "/p1copy.png");
        Node* p7 = nodeAt(*f, root + "/p7.png");
        QVERIFY(victim && p7);
        const QByteArray handKey = ds->checksContentsOnDisk() ? QByteArray() : QByteArray("by hand");
        ds->addEdge(victim, p7, new Edge(ds->newEID(), handKey, 3), 1);
        f->slotReView();
        QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning(), 120000);
        const QStringList before = edgeSet(ds);

        f->requestNodeDelete(victim);
        QCOMPARE(CmdMng::undoCount(), 1);
        // the partner's file goes, and its node with it, without a command
        const QString p7Path = p7->path;
        QVERIFY(QFile::remove(p7Path));
        f->requestNodeDelete(p7);
        QVERIFY(!nodeAt(*f, p7Path));
        QCOMPARE(CmdMng::undoCount(), 1);
        QStringList expected;
        for (const QString& e : before) {
            if (!e.contains(p7Path))
                expected << e;
        }
        QVERIFY(expected.size() < before.size());

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(edgeSet(ds), expected);
        QVERIFY(nodeAt(*f, root + "/p1copy.png"));
    }

    // A delete trusts a row only while the disk bears it out: when the file, or a file its
    // edges pair it with, changed after the search (other bytes, or gone), nothing moves, the
    // changed file's cells are marked and one box names it. A touch that keeps the bytes is no
    // change: the digest, or the feature computed again, says so.
    void deleteChecksTheRow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("edit");    // "bytes", "gone" or "touch"
        QTest::addColumn<QString>("changed"); // the file edited, below the tree
        QTest::addColumn<bool>("deleted");    // whether p1copy.png went
        const int bin = int(MatchMode::BIN_FILE), avg = int(MatchMode::AVGHASH_FILE);
        QTest::newRow("Bin: a partner has other bytes") << bin << "bytes"
                                                        << "p1.png" << false;
        QTest::newRow("Bin: the file itself has other bytes") << bin << "bytes"
                                                              << "p1copy.png" << false;
        // a gone partner is no copy: the last-copy question of the delete counts it so
        QTest::newRow("Bin: a partner is gone") << bin << "gone"
                                                << "sub/p1.png" << true;
        QTest::newRow("Bin: a partner only touched") << bin << "touch"
                                                     << "p1.png" << true;
        QTest::newRow("Bin: a file of no pair changed") << bin << "bytes"
                                                        << "p7.png" << true;
        QTest::newRow("AvgHash: a partner has other bytes") << avg << "bytes"
                                                            << "p1.png" << false;
        QTest::newRow("AvgHash: a partner only touched") << avg << "touch"
                                                         << "p1.png" << true;
    }
    void deleteChecksTheRow()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(QString, changed);
        QFETCH(bool, deleted);
        const QString root = newTree();
        auto f = searched(mode, root);
        Node* victim = nodeAt(*f, root + "/p1copy.png");
        Node* edited = nodeAt(*f, root + "/" + changed);
        QVERIFY(victim && edited);
        editFile(root + "/" + changed, edit, otherPicture());
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);

        f->requestNodeDelete(victim);
        QCOMPARE(!QFileInfo::exists(root + "/p1copy.png"), deleted);
        QCOMPARE(CmdMng::undoCount(), deleted ? 1 : 0);
        QCoreApplication::processEvents();
        if (deleted) {
            QVERIFY(answers.boxes.isEmpty());
            return;
        }
        QVERIFY(f->data()->containsNodeLocked(victim, 1));
        QCOMPARE(dustCount(), 0);
        QTRY_COMPARE(answers.boxes.size(), 1);
        const QString path = root + "/" + changed;
        const QString line = path + (edit == "gone" ? " (gone)" : " (changed)");
        QVERIFY2(answers.boxes.first().startsWith("Changed since the search\n"), qPrintable(answers.boxes.first()));
        QVERIFY2(answers.boxes.first().contains("\n" + line + "\n"), qPrintable(answers.boxes.first()));
        QVERIFY(answers.boxes.first().contains("Not deleted:\n" + root + "/p1copy.png\n"));
        QCOMPARE(texts(message), QStringList{"Not deleted: " + path + " changed since the search"});
        const QList<QTableWidgetItem*> cells = f->itemsOfNode(edited);
        QVERIFY(!cells.isEmpty());
        for (QTableWidgetItem* cell : cells)
            QCOMPARE(cell->toolTip(),
                     (edit == "gone" ? "Gone since the search: " : "Changed since the search: ") + path);
    }

    // The files of one user action are told once: Select All and "d" over a pair whose file
    // changed refuses every node that trusts it, in one box that names the file once.
    void oneBoxForOneAction()
    {
        const QString root = newTree();
        auto f = searched(int(MatchMode::BIN_FILE), root);
        editFile(root + "/p1.png", "bytes", "other bytes");
        const QMap<QString, QByteArray> before = treeBytes(root);
        f->ui.table->selectAll();
        f->slotDelete();
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(CmdMng::undoCount(), 0);
        QTRY_COMPARE(answers.boxes.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes.first().count(root + "/p1.png"), 2); // once changed, once not deleted
        for (const char* name : {"p1copy.png", "sub/p1.png"})
            QVERIFY(answers.boxes.first().contains(root + "/" + name + "\n"));
    }

    // A data file from elsewhere can pair any two files: a loaded pair is believed only while
    // the files still hold what the file says, the digests in the Bin mode, features that
    // still pair in the feature modes, whether they changed before the load or after it.
    void loadedPairIsChecked_data()
    {
        QTest::addColumn<int>("mode");
        // to p1copy.png: "none", "bytes" before the load, "touch" after it; or "pair": the file
        // pairs p7.png with p1.png, two different files with their own digests, as "1:0"
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("deleted"); // whether p1.png (p7.png for "pair") went
        QTest::addColumn<QString>("told"); // the line of the box
        const int bin = int(MatchMode::BIN_FILE), avg = int(MatchMode::AVGHASH_FILE);
        QTest::newRow("Bin: still copies") << bin << "none" << true << "";
        QTest::newRow("Bin: now two different files") << bin << "bytes" << false << "/p1copy.png (changed)";
        QTest::newRow("Bin: a pair of two different files") << bin << "pair" << false << "/p1.png (no copy)";
        const int cv = int(MatchMode::OPENCV_FILE);
        QTest::newRow("AvgHash: unchanged since the load") << avg << "none" << true << "";
        // the feature is computed again: the same picture still pairs
        QTest::newRow("AvgHash: touched after the load") << avg << "touch" << true << "";
        QTest::newRow("AvgHash: another picture before the load") << avg << "bytes" << false << "/p1copy.png (changed)";
        QTest::newRow("OpenCV: unchanged since the load") << cv << "none" << true << "";
        QTest::newRow("OpenCV: another picture before the load") << cv << "bytes" << false << "/p1copy.png (changed)";
    }
    void loadedPairIsChecked()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(bool, deleted);
        QFETCH(QString, told);
        const QString root = newTree();
        auto a = searched(mode, root);
        if (edit == "pair") {
            Data* ds = a->data();
            ds->addEdge(nodeAt(*a, root + "/p7.png"), nodeAt(*a, root + "/p1.png"), new Edge(ds->newEID(), "1:0", 1),
                        1);
        }
        const QString victim = root + (edit == "pair" ? "/p7.png" : "/p1.png");
        const QString saved = root + ".ruvo";
        QVERIFY(a->slotSave(saved, true));
        if (edit == "bytes") // the data file still pairs it with p1.png
            QVERIFY(TestSupport::writeFile(root + "/p1copy.png", otherPicture()));
        auto b = loaded(mode, saved);
        QVERIFY(b);
        Node* p1 = nodeAt(*b, root + "/p1.png");
        QVERIFY(p1 && b->data()->connectedNodes(p1, 1).contains(nodeAt(*b, root + "/p1copy.png")));
        if (edit == "touch")
            editFile(root + "/p1copy.png", "touch", QByteArray());
        b->requestNodeDelete(nodeAt(*b, victim));
        QCOMPARE(!QFileInfo::exists(victim), deleted);
        QCoreApplication::processEvents();
        if (deleted) {
            QVERIFY(answers.boxes.isEmpty());
            return;
        }
        QTRY_COMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().contains("\n" + root + told + "\n"), qPrintable(answers.boxes.first()));
    }

    // A rewrite that keeps the size and the modification time (touch -r after it, a file
    // system with coarse times) is seen: the partner now holds another picture, so the delete
    // that trusted it moves nothing.
    void rewriteKeepingSizeAndTime_data() { addFileModeColumn(); }
    void rewriteKeepingSizeAndTime()
    {
        QFETCH(int, mode);
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("rewrite%1").arg(++n));
        QVERIFY(save(PhotoFixture::photo(160, 120, 1), root + "/a.png"));
        // one size for all: a picture reads the same with zeros after its end
        QByteArray a = TestSupport::readFile(root + "/a.png"), b = otherPicture();
        const int size = qMax(a.size(), b.size()) + 16;
        a.append(QByteArray(size - a.size(), '\0'));
        b.append(QByteArray(size - b.size(), '\0'));
        for (const char* name : {"a.png", "acopy.png"}) {
            QVERIFY(TestSupport::writeFile(root + "/" + name, a));
            setOldTime(root + "/" + name);
        }
        QVERIFY(TestSupport::writeFile(root + "/b.png", b));
        setOldTime(root + "/b.png");
        auto f = searched(mode, root);
        Node* victim = nodeAt(*f, root + "/acopy.png");
        QVERIFY(victim && f->data()->connectedNodes(victim, 1).contains(nodeAt(*f, root + "/a.png")));

        waitForNextTick(root + "/a.png");
        QVERIFY(TestSupport::writeFile(root + "/a.png", b));
        setOldTime(root + "/a.png");
        f->requestNodeDelete(victim);
        QVERIFY(QFileInfo::exists(root + "/acopy.png"));
        QCOMPARE(CmdMng::undoCount(), 0);
        QTRY_COMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().contains("\n" + root + "/a.png (changed)\n"), qPrintable(answers.boxes.first()));
    }

    // The first delete after a load computes what its rows need in a worker, once: a node it
    // checked keeps its stamp, so the next delete that trusts it computes nothing.
    void loadedRowsAreCheckedOnce_data() { addFileModeColumn(); }
    void loadedRowsAreCheckedOnce()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        const QString saved = root + ".ruvo";
        QVERIFY(searched(mode, root)->slotSave(saved, true));
        auto f = loaded(mode, saved);
        QVERIFY(f);

        f->requestNodeDelete(nodeAt(*f, root + "/p1copy.png"));
        QVERIFY(!QFileInfo::exists(root + "/p1copy.png"));
        QCOMPARE(answers.checks, 1);
        // its partners were checked with it
        f->requestNodeDelete(nodeAt(*f, root + "/sub/p1.png"));
        QVERIFY(!QFileInfo::exists(root + "/sub/p1.png"));
        QCOMPARE(answers.checks, 1);
        QCOMPARE(CmdMng::undoCount(), 2);
        QVERIFY(answers.boxes.isEmpty());
    }

    // Stop in the check before a delete deletes nothing, asks nothing, and says so.
    void stopInTheCheckDeletesNothing_data() { addFileModeColumn(); }
    void stopInTheCheckDeletesNothing()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        const QString saved = root + ".ruvo";
        QVERIFY(searched(mode, root)->slotSave(saved, true));
        auto f = loaded(mode, saved);
        QVERIFY(f);
        const QMap<QString, QByteArray> before = treeBytes(root);
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        answers.stopCheck = true;
        static int n = 0;
        const TestSupport::LogFile log(tmp.filePath(QStringLiteral("stopcheck%1.log").arg(++n)));

        f->ui.table->selectAll();
        f->slotDelete();
        QCOMPARE(answers.checks, 1);
        // the log names the action and how many nodes were looked at
        const QRegularExpression logged(QStringLiteral("checked \\d+ nodes against the disk before a delete, \\d+ "
                                                       "computed again, 0 completed from a sample, stopped: "
                                                       "nothing deleted"));
        QVERIFY2(log.text().contains(logged), qPrintable(log.text()));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(dustCount(), 0);
        QVERIFY(answers.lastCopy.isEmpty());
        QVERIFY(texts(message).contains("Delete stopped: nothing was deleted"));
        QCOMPARE(f->data()->nodeCount(1), 4);
    }

    // A delete of many rows checks their stamps in the worker even when every stamp is
    // fresh (a stat each, which on the window's thread froze it for seconds at 100,000 rows),
    // and the worker finds the partners itself: a partner changed since the search keeps its
    // doomed node, while the other nodes go.
    void largeDeleteChecksInTheWorker_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("partnerChanged");
        QTest::newRow("every stamp fresh, Stop pressed") << true << false;
        QTest::newRow("a partner changed since the search") << false << true;
    }
    void largeDeleteChecksInTheWorker()
    {
        QFETCH(bool, stop);
        QFETCH(bool, partnerChanged);
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("large%1").arg(++n));
        const QString seed = root + "-seed.png"; // beside the tree, not in it
        QVERIFY(save(PhotoFixture::photo(16, 12, 1), seed));
        const QByteArray picture = TestSupport::readFile(seed);
        const int pairs = 300; // more rows than a delete checks on the window's thread
        for (int i = 0; i < pairs; ++i) {
            // a picture of its own per pair: its bytes end differently
            const QByteArray bytes = picture + QByteArray::number(i);
            QVERIFY(TestSupport::writeFile(root + QStringLiteral("/a%1.png").arg(i), bytes));
            QVERIFY(TestSupport::writeFile(root + QStringLiteral("/b%1.png").arg(i), bytes));
        }
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
        auto f = searched(int(MatchMode::BIN_FILE), root);
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), pairs);
        Node* kept = f->mItemNode.value(t->item(0, FrmColumn::NameNA));
        Node* partner = f->mItemNode.value(t->item(0, FrmColumn::NameNB));
        QVERIFY(kept && partner);
        const QString keptPath = kept->path, partnerPath = partner->path;
        if (partnerChanged)
            editFile(partnerPath, "bytes", "other bytes");
        const QMap<QString, QByteArray> before = treeBytes(root);
        answers.stopCheck = stop;

        t->clearSelection();
        t->setCurrentCell(0, FrmColumn::NameNA);
        t->selectColumn(FrmColumn::NameNA);
        f->slotDelete();
        QCOMPARE(answers.checks, 1);
        if (stop) {
            QCOMPARE(treeBytes(root), before);
            QCOMPARE(dustCount(), 0);
            return;
        }
        QTRY_VERIFY(!f->workerRunning() && CmdMng::undoCount() == 1);
        QVERIFY(QFileInfo::exists(keptPath));
        QCOMPARE(dustCount(), pairs - 1);
        QTRY_COMPARE(answers.boxes.size(), 1);
        QVERIFY2(answers.boxes.first().contains(partnerPath + " (changed)"), qPrintable(answers.boxes.first()));
    }

    // A row whose node's contents sit in a cache block deletes its file as any other: into
    // the dust box, with an undo step that brings it back.
    void cachedNodeIsDeleted_data() { addFileModeColumn(); }
    void cachedNodeIsDeleted()
    {
        QFETCH(int, mode);
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("cached%1").arg(++n));
        QVERIFY(save(PhotoFixture::photo(160, 120, 1), root + "/p1.png"));
        for (int k = 0; k < 5; ++k)
            QVERIFY(QFile::copy(root + "/p1.png", root + QStringLiteral("/copy%1.png").arg(k)));
        QVERIFY(save(PhotoFixture::photo(160, 120, 7), root + "/p7.png"));
        QVERIFY(save(PhotoFixture::photo(160, 120, 9), root + "/p9.png"));
        TestSupport::useCache(tmp.filePath(QStringLiteral("cache%1").arg(n)), 1, 1);
        auto f = searched(mode, root);
        Data* ds = f->data();
        // blocks of one node: all but four are written out
        QVERIFY(ds->setCacheMode(true));
        QCOMPARE(ds->blocksOnDisk(), 4);
        Node* victim = nullptr;
        for (Node* node : ds->sNs) {
            if (!ds->isBlockInMemory(node) && !ds->connectedNodes(node, 1).isEmpty())
                victim = node;
        }
        QVERIFY(victim);
        const QMap<QString, QByteArray> before = treeBytes(root);

        f->requestNodeDelete(victim);
        QCOMPARE(dustCount(), 1);
        QCOMPARE(treeBytes(root).size(), before.size() - 1);
        QString gone;
        for (const QString& name : before.keys()) {
            if (!QFileInfo::exists(root + "/" + name))
                gone = name;
        }
        QVERIFY(gone.startsWith("copy") || gone == "p1.png");
        QVERIFY(!nodeAt(*f, root + "/" + gone));
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(answers.boxes.isEmpty());

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(dustCount(), 0);
        QVERIFY(nodeAt(*f, root + "/" + gone));
    }

    // The texts of the commands, filled with what they hold when asked.
    void commandTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("BF delete") << CmdBFNodeDelete("/d/a.jpg", 0, 1).text() << "BF Node Delete /d/a.jpg";
        QTest::newRow("BF rename") << CmdBFNodeRename("/d/a.jpg", "/d/b.jpg", 0).text() << "BF Node Rename to /d/b.jpg";
        QTest::newRow("OpenCV delete") << CmdOpenCVFNodeDelete("/d/a.jpg", 0, 2).text() << "CF Node Delete /d/a.jpg";
        QTest::newRow("OpenCV rename") << CmdOpenCVFNodeRename("/d/a.jpg", "/d/b.jpg", 0).text()
                                       << "CF Node Rename to /d/b.jpg";
        QTest::newRow("AvgHash delete") << CmdAvgHashFileNodeDelete("/d/a.jpg", 0, 1).text()
                                        << "CF Node Delete /d/a.jpg";
        QTest::newRow("AvgHash rename") << CmdAvgHashFileNodeRename("/d/a.jpg", "/d/b.jpg", 0).text()
                                        << "CF Node Rename to /d/b.jpg";
    }
    void commandTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // A file that came back to a taken name keeps its suffix ("(n)" before it), the command
    // remembers that name, and the next redo deletes that file, not the newcomer.
    void restoreOntoTakenName_data() { addFileModeColumn(); }
    void restoreOntoTakenName()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        const QByteArray p7 = TestSupport::readFile(root + "/p7.png");
        f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
        QVERIFY(TestSupport::writeFile(root + "/p7.png", "newcomer"));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::readFile(root + "/p7(1).png"), p7);
        Node* back = nodeAt(*f, root + "/p7(1).png");
        QVERIFY(back);
        QCOMPARE(int(back->level), IniMng::getInt(IniKey::NODE_LEVEL_DEF));
        QVERIFY(CmdMng::redo(1));
        QVERIFY(!QFileInfo::exists(root + "/p7(1).png"));
        QCOMPARE(TestSupport::readFile(root + "/p7.png"), QByteArray("newcomer"));
        QVERIFY(!nodeAt(*f, root + "/p7(1).png"));
    }

    // A file that another program removed meanwhile: deleting or renaming its row drops the
    // node and its rows at once, without a command, and the status text names the file.
    void goneFileIsSaid_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("delete") << "delete";
        QTest::newRow("delete key") << "key";
        QTest::newRow("rename") << "rename";
    }
    void goneFileIsSaid()
    {
        QFETCH(QString, entry);
        const QString root = newTree();
        auto f = searched(int(MatchMode::BIN_FILE), root);
        const QString gone = root + "/p1copy.png";
        Node* node = nodeAt(*f, gone);
        QVERIFY(node);
        QVERIFY(QFile::remove(gone));
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        if (entry == "delete") {
            f->requestNodeDelete(node);
        } else {
            const QList<QTableWidgetItem*> cells = f->itemsOfNode(node);
            QVERIFY(!cells.isEmpty());
            f->ui.table->clearSelection();
            cells.first()->setSelected(true);
            f->ui.table->setCurrentItem(cells.first(), QItemSelectionModel::Select);
            if (entry == "key")
                f->slotDelete();
            else
                f->slotPopupNodeRename();
        }
        QVERIFY(answers.titles.isEmpty());
        QCOMPARE(texts(message), QStringList{gone + " no longer exists: its rows are removed"});
        QVERIFY(!nodeAt(*f, gone));
        QVERIFY(f->itemsOfNode(node).isEmpty());
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(dustCount(), 0);
        checkAgree(*f, root);
    }

    // A move that had to take the next free "(n)" name says the name it took: the undo of a
    // delete whose name is taken meanwhile, a rename onto a name taken after it was asked for,
    // and the exchange of two names when one of them is taken.
    void takenNameIsSaid_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("undo of a delete") << "undo";
        QTest::newRow("rename") << "rename";
        QTest::newRow("name exchange") << "pair";
    }
    void takenNameIsSaid()
    {
        QFETCH(QString, how);
        const QString root = newTree();
        auto f = searched(int(MatchMode::BIN_FILE), root);
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        QString wanted, took;
        if (how == "undo") {
            f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
            QVERIFY(TestSupport::writeFile(root + "/p7.png", "newcomer"));
            message.clear();
            QVERIFY(CmdMng::undo(1));
            wanted = root + "/p7.png";
            took = root + "/p7(1).png";
        } else if (how == "rename") {
            // the name was free when the user typed it; the command finds it taken
            QVERIFY(TestSupport::writeFile(root + "/new.png", "newcomer"));
            f->slotRenameNode(nodeAt(*f, root + "/p1.png"), root + "/new.png");
            wanted = root + "/new.png";
            took = root + "/new(1).png";
        } else {
            // p7 takes the name of sub/p1, which p1 holds beside it; sub/p1 takes p7's
            f->renameNodePair(nodeAt(*f, root + "/p7.png"), nodeAt(*f, root + "/sub/p1.png"),
                              {root + "/p1.png", root + "/sub/p7.png"});
            QVERIFY(nodeAt(*f, root + "/sub/p7.png"));
            wanted = root + "/p1.png";
            took = root + "/p1(1).png";
        }
        // what held the name keeps it
        QVERIFY(QFileInfo::exists(wanted));
        if (how != "pair")
            QCOMPARE(TestSupport::readFile(wanted), QByteArray("newcomer"));
        QVERIFY(QFileInfo::exists(took));
        QVERIFY(nodeAt(*f, took));
        QCOMPARE(texts(message), QStringList{wanted + " was taken: the new name is " + QFileInfo(took).fileName()});
    }

    // A delete whose file cannot go into the dust box keeps the node, its rows and its file,
    // and says so; nothing is left on the undo list, so Undo does not touch the file.
    void deleteIntoBrokenDustKeepsNode_data() { addFileModeColumn(); }
    void deleteIntoBrokenDustKeepsNode()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        // a file where the dust folder should be: nothing can be moved below it
        const QString blocker = tmp.filePath(QStringLiteral("blocker%1").arg(mode));
        QVERIFY(TestSupport::writeFile(blocker, "x"));
        ini()->setString(IniKey::DUST_PATH, blocker);
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        Node* node = nodeAt(*f, root + "/p1.png");
        const int rows = f->ui.table->rowCount();
        f->requestNodeDelete(node);
        QVERIFY(QFileInfo::exists(root + "/p1.png"));
        QVERIFY(f->data()->containsNodeLocked(node, 1));
        QCOMPARE(f->ui.table->rowCount(), rows);
        QVERIFY(!f->itemsOfNode(node).isEmpty());
        QCOMPARE(texts(message),
                 QStringList{"Delete failed: " + root + "/p1.png could not be moved into the dust box"});
        checkAgree(*f, root);

        QVERIFY(!CmdMng::canUndo());
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo::exists(root + "/p1.png"));
        QCOMPARE(nodePaths(f->data(), 1).count(root + "/p1.png"), 1);
        QVERIFY(texts(message).filter("Undo").isEmpty());
    }

    // An undo whose file has left the dust box (the box was emptied) adds no node and says so.
    // An undo whose file comes back but no longer reads as an image gives no node: it fails,
    // says so, and the file goes back into the dust box, the command onto the redo side. (The
    // Bin file mode reads any file, so only the modes that decode images have the case.)
    void undoWithoutAUsableDustFileFails_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dustFile"); // "gone": removed from the box; "unreadable": no picture now
        QTest::addColumn<QString>("tail");     // the message after the file's path
        for (int mode : TestSupport::kFileModes)
            QTest::addRow("%s, dust file gone", qPrintable(TestSupport::fileModeName(mode)))
                << mode << "gone"
                << "is no longer in the dust box";
        for (int mode : {int(MatchMode::OPENCV_FILE), int(MatchMode::AVGHASH_FILE)})
            QTest::addRow("%s, dust file unreadable", qPrintable(TestSupport::fileModeName(mode)))
                << mode << "unreadable"
                << "could not be read and gives no node";
    }
    void undoWithoutAUsableDustFileFails()
    {
        QFETCH(int, mode);
        QFETCH(QString, dustFile);
        QFETCH(QString, tail);
        const QString root = newTree();
        auto f = searched(mode, root);
        f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
        QCOMPARE(dustCount(), 1);
        if (dustFile == "gone")
            QVERIFY(QFile::remove(dust + "/p7.png"));
        else
            QVERIFY(TestSupport::writeFile(dust + "/p7.png", "not a picture"));
        const QStringList nodes = nodePaths(f->data(), 1);
        const int rows = f->ui.table->rowCount();
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        QVERIFY(!CmdMng::undo(1));
        QCOMPARE(nodePaths(f->data(), 1), nodes);
        QCOMPARE(f->ui.table->rowCount(), rows);
        QVERIFY(!QFileInfo::exists(root + "/p7.png"));
        if (dustFile == "unreadable") {
            QVERIFY(QFileInfo::exists(dust + "/p7.png"));
            QCOMPARE(CmdMng::redoCount(), 1);
        }
        QCOMPARE(texts(message), QStringList{"Undo failed: " + root + "/p7.png " + tail});
    }

    // A delete or a move to another folder, then the folder the file came from removed (empty
    // now, by hand or by another program): the undo makes it again, and the file is back with
    // its bytes and its time. Where a file stands in the folder's place, the undo fails, says
    // why, and the file stays in the dust box (or where the rename put it).
    void undoMakesTheGoneFolderAgain_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("rename"); // a rename into another folder, else a delete
        QTest::addColumn<bool>("blocked");
        for (int mode : TestSupport::kFileModes) {
            const QString name = TestSupport::fileModeName(mode);
            for (bool rename : {false, true}) {
                for (bool blocked : {false, true}) {
                    QTest::addRow("%s, %s%s", qPrintable(name), rename ? "rename" : "delete",
                                  blocked ? ", a file in the way" : "")
                        << mode << rename << blocked;
                }
            }
        }
    }
    void undoMakesTheGoneFolderAgain()
    {
        QFETCH(int, mode);
        QFETCH(bool, rename);
        QFETCH(bool, blocked);
        const QString root = newTree();
        const QString file = root + "/sub/p1.png";
        const QDateTime mtime = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 30 * 86400);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(mtime, QFileDevice::FileModificationTime));
        }
        auto f = searched(mode, root);
        const QMap<QString, QByteArray> before = treeBytes(root);
        const QString moved = root + "/other/p1.png";
        if (rename) {
            QVERIFY(QDir().mkpath(root + "/other"));
            f->slotRenameNode(nodeAt(*f, file), moved);
            QVERIFY(QFileInfo::exists(moved));
        } else {
            f->requestNodeDelete(nodeAt(*f, file));
            QCOMPARE(dustCount(), 1);
        }
        QVERIFY(QDir().rmdir(root + "/sub"));
        if (blocked)
            QVERIFY(TestSupport::writeFile(root + "/sub", "a file where the folder was"));
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);

        if (blocked) {
            QVERIFY(!CmdMng::undo(1));
            QVERIFY(QFileInfo(root + "/sub").isFile());
            QCOMPARE(dustCount(), rename ? 0 : 1);
            QCOMPARE(QFileInfo::exists(moved), rename);
            QVERIFY(!nodeAt(*f, file));
            QCOMPARE(texts(message), QStringList{"Undo failed: the folder " + root +
                                                 "/sub cannot be made again, so p1.png is not moved back"});
            return;
        }
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(QFileInfo(file).lastModified(), mtime);
        QCOMPARE(dustCount(), 0);
        QVERIFY(nodeAt(*f, file));
        checkAgree(*f, root);
    }

    // The rename dialog: a name that is no file name of the folder, or one that is taken, is
    // asked for again; Cancel and the unchanged name make no command.
    void renameDialog_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("result"); // the file's name at the end
        QTest::addColumn<QString>("from");   // its name before
        const QString bad = "Rename(invalid name)";
        QTest::newRow("plain") << QStringList{"new.png"} << QStringList{"Rename"} << "new.png"
                               << "p1.png";
        QTest::newRow("trimmed") << QStringList{"  new.png "} << QStringList{"Rename"} << "new.png"
                                 << "p1.png";
        QTest::newRow("empty") << QStringList{"", "new.png"} << QStringList{"Rename", bad} << "new.png"
                               << "p1.png";
        QTest::newRow("blank") << QStringList{"   ", "new.png"} << QStringList{"Rename", bad} << "new.png"
                               << "p1.png";
        QTest::newRow("dot") << QStringList{".", "new.png"} << QStringList{"Rename", bad} << "new.png"
                             << "p1.png";
        QTest::newRow("dot dot") << QStringList{"..", "new.png"} << QStringList{"Rename", bad} << "new.png"
                                 << "p1.png";
        QTest::newRow("into a folder") << QStringList{"sub/x.png", "new.png"} << QStringList{"Rename", bad} << "new.png"
                                       << "p1.png";
        QTest::newRow("out of it") << QStringList{"../x.png", "new.png"} << QStringList{"Rename", bad} << "new.png"
                                   << "p1.png";
        QTest::newRow("nul") << QStringList{QString("x") + QChar(0) + "y.png", "new.png"} << QStringList{"Rename", bad}
                             << "new.png"
                             << "p1.png";
        QTest::newRow("taken") << QStringList{"p7.png", "new.png"} << QStringList{"Rename", "Rename(overlap)"}
                               << "new.png"
                               << "p1.png";
        QTest::newRow("taken by a folder")
            << QStringList{"sub", "new.png"} << QStringList{"Rename", "Rename(overlap)"} << "new.png"
            << "p1.png";
        QTest::newRow("unchanged") << QStringList{"p1.png"} << QStringList{"Rename"} << "p1.png"
                                   << "p1.png";
        QTest::newRow("cancel") << QStringList{} << QStringList{"Rename"} << "p1.png"
                                << "p1.png";
        QTest::newRow("cancel after refusal") << QStringList{"a/b"} << QStringList{"Rename", bad} << "p1.png"
                                              << "p1.png";
        // a name holding "\\" is the disk's: OK with it unchanged does nothing; typed anew it is refused
        QTest::newRow("unchanged backslash name") << QStringList{"a\\b.png"} << QStringList{"Rename"} << "a\\b.png"
                                                  << "a\\b.png";
        QTest::newRow("typed backslash") << QStringList{"a\\c.png", "c.png"} << QStringList{"Rename", bad} << "c.png"
                                         << "a\\b.png";
    }
    void renameDialog()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, titles);
        QFETCH(QString, result);
        QFETCH(QString, from);
        const QString root = newTree();
        if (from != "p1.png")
            QVERIFY(QFile::rename(root + "/p1.png", root + "/" + from));
        auto f = searched(int(MatchMode::BIN_FILE), root);
        Node* node = nodeAt(*f, root + "/" + from);
        QVERIFY(node);
        const QList<QTableWidgetItem*> cells = f->itemsOfNode(node);
        QVERIFY(!cells.isEmpty());
        f->ui.table->setCurrentItem(cells.first());
        answers.script = script;
        f->slotPopupNodeRename();
        QCOMPARE(answers.titles, titles);
        QVERIFY(QFileInfo::exists(root + "/" + result));
        QCOMPARE(CmdMng::undoCount(), result == from ? 0 : 1);
        QCOMPARE(nodeAt(*f, root + "/" + result), node);
        QVERIFY(!QFileInfo::exists(root + "/sub/x.png") && !QFileInfo::exists(tmp.filePath("x.png")));
        if (titles.contains("Rename(invalid name)"))
            QVERIFY(answers.labels.at(1).endsWith("\nNewName="));
    }

    // A rename the file system refuses (a name too long for it) changes nothing, says so and
    // leaves no command behind.
    void failedRenamePushesNothing_data() { addFileModeColumn(); }
    void failedRenamePushesNothing()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(CmdMng::redoCount(), 1);
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        const QString tooLong = root + "/" + QString(300, 'x') + ".png";
        f->slotRenameNode(nodeAt(*f, root + "/p1.png"), tooLong);
        QVERIFY(QFileInfo::exists(root + "/p1.png"));
        QVERIFY(nodeAt(*f, root + "/p1.png"));
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(CmdMng::redoCount(), 1); // the lists are as they were
        QCOMPARE(texts(message), QStringList{"Rename failed: " + root + "/p1.png could not be renamed to " + tooLong});
        checkAgree(*f, root);
    }

    // A dust box on another file system: the delete copies the file there and removes it here,
    // the undo the other way; a copy that cannot be completed (the file system is full) leaves
    // the file where it is and nothing in the dust box.
    void dustOnAnotherVolume_data() { addFileModeColumn(); }
    void dustOnAnotherVolume()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        Platform::setVolumeBoundaries({QFileInfo(dust).path()});
        QVERIFY(!Platform::sameFileSystem(root, dust));
        const QMap<QString, QByteArray> before = treeBytes(root);

        f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
        QVERIFY(!QFileInfo::exists(root + "/p7.png"));
        QCOMPARE(TestSupport::readFile(dust + "/p7.png"), before.value("p7.png"));
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(dustCount(), 0);
        checkAgree(*f, root);

        const qint64 size = QFileInfo(root + "/p1.png").size();
        QVERIFY(size > 2048);
        {
            TestSupport::FileSizeLimit full(rlim_t(size / 2));
            if (!full.isActive())
                QSKIP("the file size limit cannot be set here");
            f->requestNodeDelete(nodeAt(*f, root + "/p1.png"));
        }
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(dustCount(), 0);
        QVERIFY(nodeAt(*f, root + "/p1.png"));
        checkAgree(*f, root);
    }

    // "Node delete" spares a neighbour of a node it deletes; the delete key deletes every
    // selected node and makes the cell at the old place current.
    void deleteSlots_data() { addFileModeColumn(); }
    void deleteSlots()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        QTableWidget* t = f->ui.table;
        // the row of p1.png and p1copy.png, the cells of both names selected
        const auto selectPair = [&] {
            int r = -1;
            for (int i = 0; i < t->rowCount(); ++i) {
                if (t->item(i, FrmColumn::NameNA)->text() == root + "/p1.png" ||
                    t->item(i, FrmColumn::NameNB)->text() == root + "/p1.png") {
                    const QString other = t->item(i, FrmColumn::NameNA)->text() == root + "/p1.png"
                                              ? t->item(i, FrmColumn::NameNB)->text()
                                              : t->item(i, FrmColumn::NameNA)->text();
                    if (other == root + "/p1copy.png")
                        r = i;
                }
            }
            QVERIFY(r >= 0);
            t->clearSelection();
            t->setCurrentCell(r, FrmColumn::NameNA);
            t->selectionModel()->select(t->model()->index(r, FrmColumn::NameNA), QItemSelectionModel::Select);
            t->selectionModel()->select(t->model()->index(r, FrmColumn::NameNB), QItemSelectionModel::Select);
        };
        selectPair();
        const QString first = t->item(t->currentRow(), FrmColumn::NameNA)->text();
        const QString second = first == root + "/p1.png" ? root + "/p1copy.png" : root + "/p1.png";
        f->slotPopupNodeDelete();
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(QFileInfo::exists(second));
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(CmdMng::undo(1));
        checkAgree(*f, root);

        selectPair();
        const int current = t->currentRow();
        QSignalSpy viewer(t, &QTableWidget::cellDoubleClicked);
        f->slotDelete();
        QVERIFY(!QFileInfo::exists(root + "/p1.png"));
        QVERIFY(!QFileInfo::exists(root + "/p1copy.png"));
        QCOMPARE(CmdMng::undoCount(), 1);    // one step; the push after the undo dropped the undone command
        QVERIFY(answers.lastCopy.isEmpty()); // sub/p1.png stays
        checkAgree(*f, root);
        if (current < t->rowCount()) {
            QCOMPARE(t->currentRow(), current);
            QCOMPARE(viewer.count(), 1);
            QCOMPARE(viewer.first().at(0).toInt(), current);
        }
        QVERIFY(CmdMng::undo(-1));
        checkAgree(*f, root);
    }

    // Select All and the delete key on more files than the undo list holds commands: one
    // question for every picture, then one Undo brings every file back with its bytes and
    // modification time, and one Redo sends them all again.
    void selectAllIsOneUndoStep()
    {
        QCOMPARE(CmdMng::maxDepth(), 10);
        const QString root = tmp.filePath("many");
        QVERIFY(QDir().mkpath(root + "/copy"));
        for (int i = 0; i < 12; ++i) {
            const QString a = QString("%1/p%2.png").arg(root).arg(i);
            QVERIFY(save(PhotoFixture::photo(64, 48, quint32(100 + i)), a));
            QVERIFY(QFile::copy(a, QString("%1/copy/p%2.png").arg(root).arg(i)));
        }
        // older times, so that a file made afresh would show
        const QDateTime old = QDateTime::currentDateTime().addDays(-30);
        for (const QString& file : imageFiles(root)) {
            QFile fh(file);
            QVERIFY(fh.open(QIODevice::ReadWrite));
            QVERIFY(fh.setFileTime(old.addSecs(file.size()), QFileDevice::FileModificationTime));
        }
        QMap<QString, QDateTime> times;
        for (const QString& file : imageFiles(root))
            times.insert(file, QFileInfo(file).lastModified());
        const QMap<QString, QByteArray> before = treeBytes(root);
        QCOMPARE(before.size(), 24);

        auto f = searched(int(MatchMode::BIN_FILE), root);
        QCOMPARE(f->ui.table->rowCount(), 12);
        f->slotSelectAll();
        f->slotDelete();
        QCOMPARE(answers.lastCopy, QStringList{"Delete|12 pictures would lose their last copy. Delete all the same?"});
        QVERIFY(imageFiles(root).isEmpty());
        QCOMPARE(dustCount(), 24);
        QCOMPARE(CmdMng::undoCount(), 1);

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(treeBytes(root), before);
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            QCOMPARE(QFileInfo(it.key()).lastModified(), it.value());
        QCOMPARE(dustCount(), 0);
        checkAgree(*f, root);
        QCOMPARE(f->ui.table->rowCount(), 12);

        QVERIFY(CmdMng::redo(1));
        QVERIFY(imageFiles(root).isEmpty());
        QCOMPARE(dustCount(), 24);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(treeBytes(root), before);
    }

    // A delete that would leave a group of the rows (here p1.png, p1copy.png and sub/p1.png,
    // joined by their rows) without a file on disk asks once first; Cancel moves nothing, OK
    // moves them all as one undo step. A delete that keeps a copy asks nothing. A file gone
    // from the disk already is no copy.
    void lastCopyAsks_data()
    {
        QTest::addColumn<QStringList>("selected"); // the files whose cells are selected
        QTest::addColumn<QString>("goneBefore");   // removed behind the frame's back first
        QTest::addColumn<bool>("popup");           // "Node delete" instead of the key
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("moved");
        const QStringList pair{"p1.png", "p1copy.png"};
        const QStringList all{"p1.png", "p1copy.png", "sub/p1.png"};
        QTest::newRow("a row of two, the third kept") << pair << "" << false << true << false << 2;
        QTest::newRow("every copy, cancelled") << all << "" << false << false << true << 0;
        QTest::newRow("every copy, OK") << all << "" << false << true << true << 3;
        QTest::newRow("the third gone already, cancelled") << pair << "sub/p1.png" << false << false << true << 0;
        QTest::newRow("the third gone already, OK") << pair << "sub/p1.png" << false << true << true << 2;
        QTest::newRow("Node delete keeps the partners") << all << "" << true << false << false << 1;
    }
    void lastCopyAsks()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, goneBefore);
        QFETCH(bool, popup);
        QFETCH(bool, ok);
        QFETCH(bool, asks);
        QFETCH(int, moved);
        const QString root = newTree();
        auto f = searched(int(MatchMode::BIN_FILE), root);
        if (!goneBefore.isEmpty())
            QVERIFY(QFile::remove(root + "/" + goneBefore));
        const QMap<QString, QByteArray> before = treeBytes(root);
        QTableWidget* t = f->ui.table;
        t->clearSelection();
        for (const QString& rel : selected) {
            Node* n = nodeAt(*f, root + "/" + rel);
            QVERIFY(n);
            const QList<QTableWidgetItem*> cells = f->itemsOfNode(n);
            QVERIFY(!cells.isEmpty());
            cells.first()->setSelected(true);
        }
        answers.lastCopyOk = ok;
        if (popup)
            f->slotPopupNodeDelete();
        else
            f->slotDelete();
        QCOMPARE(answers.lastCopy,
                 asks ? QStringList{"Delete|1 picture would lose its last copy. Delete all the same?"} : QStringList());
        QCOMPARE(dustCount(), moved);
        QCOMPARE(CmdMng::undoCount(), moved > 0 ? 1 : 0);
        if (moved == 0) {
            QCOMPARE(treeBytes(root), before);
            return;
        }
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(treeBytes(root), before);
        QCOMPARE(dustCount(), 0);
    }

    // A doomed file keeps a copy only through its own rows, to a partner that the row shows as
    // a copy (the same digest in the Bin mode, a similarity at or above the edge limit in the
    // feature modes) and that the disk, asked at the delete, shows is another file: no chain
    // through other rows, and no other name of the doomed file. Lost files joined by such a row
    // are one picture; taken in path order, a file joined to a counted one is not counted again.
    // Files are "name=bytes" (a Bin node's digest follows its bytes), rows "a|b|key"; the disk
    // changes after the rows were made.
    void lastCopyCountsOwnRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("doomed");
        QTest::addColumn<int>("pictures"); // 0: no question
        const int bin = int(MatchMode::BIN_FILE);
        const int avg = int(MatchMode::AVGHASH_FILE);
        const QStringList pair{"a1.png=a", "a2.png=a"};
        const QStringList pairRow{"a1.png|a2.png|1:1"};
        QTest::newRow("Bin 1:1 partner stays") << bin << pair << pairRow << "" << QStringList{"a1.png"} << 0;
        QTest::newRow("Bin 1:0 partner stays")
            << bin << QStringList{"a1.png=a", "sub/b.png=a"} << QStringList{"a1.png|sub/b.png|1:0"} << ""
            << QStringList{"a1.png"} << 0;
        QTest::newRow("Bin both of a pair count once")
            << bin << pair << pairRow << "" << QStringList{"a1.png", "a2.png"} << 1;
        QTest::newRow("Bin row whose digests differ")
            << bin << QStringList{"a1.png=a", "a2.png=b"} << pairRow << "" << QStringList{"a1.png"} << 1;
        QTest::newRow("Bin partner gone") << bin << pair << pairRow << "gone" << QStringList{"a1.png"} << 1;
        QTest::newRow("Bin partner a hard link to the doomed file")
            << bin << pair << pairRow << "hard" << QStringList{"a1.png"} << 1;
        QTest::newRow("Bin partner a link to the doomed file")
            << bin << pair << pairRow << "soft" << QStringList{"a1.png"} << 1;
        QTest::newRow("Bin partner in a folder linked to the doomed file's")
            << bin << QStringList{"A/p.png=a", "L/p.png=a"} << QStringList{"A/p.png|L/p.png|1:1"} << "folder link"
            << QStringList{"A/p.png"} << 1;
        QTest::newRow("Bin no chain through another row")
            << bin << QStringList{"a1.png=a", "a2.png=a", "a3.png=a"}
            << QStringList{"a1.png|a2.png|1:1", "a2.png|a3.png|1:1"} << "" << QStringList{"a1.png", "a2.png"} << 1;
        const QStringList chain{"x.png=x", "y.png=y", "z.png=z"};
        const QStringList chainRows{"x.png|y.png|0.80", "y.png|z.png|0.80"};
        QTest::newRow("AvgHash chain, the middle doomed")
            << avg << chain << chainRows << "" << QStringList{"y.png"} << 0;
        QTest::newRow("AvgHash chain, two doomed")
            << avg << chain << chainRows << "" << QStringList{"x.png", "y.png"} << 1;
        QTest::newRow("AvgHash chain, all three doomed")
            << avg << chain << chainRows << "" << QStringList{"z.png", "y.png", "x.png"} << 2;
        QTest::newRow("AvgHash row below the edge limit")
            << avg << chain << QStringList{"x.png|y.png|0.65"} << "" << QStringList{"x.png"} << 1;
        QTest::newRow("AvgHash row at the edge limit")
            << avg << chain << QStringList{"x.png|y.png|0.70"} << "" << QStringList{"x.png"} << 0;
    }
    void lastCopyCountsOwnRows()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, files);
        QFETCH(QStringList, rows);
        QFETCH(QString, edit);
        QFETCH(QStringList, doomed);
        QFETCH(int, pictures);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.5);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("own%1").arg(++n));
        auto f = TestSupport::newSearchingFileFrame<Answering>(mode);
        Data* ds = f->data();
        QHash<QString, Node*> nodes;
        for (const QString& file : files) {
            const QString name = file.section('=', 0, 0);
            const QByteArray bytes = file.section('=', 1).toUtf8();
            QVERIFY(QDir().mkpath(QFileInfo(root + "/" + name).path()));
            QVERIFY(TestSupport::writeFile(root + "/" + name, bytes));
            Node* node = newNodeForMode(mode);
            node->nid = ds->newNID();
            node->path = root + "/" + name;
            if (auto* b = dynamic_cast<NodeBinFile*>(node))
                b->recomputeMd5();
            QVERIFY(ds->addNode(node, 1));
            nodes.insert(name, node);
        }
        for (const QString& row : rows) {
            const QStringList p = row.split('|');
            ds->addEdge(nodes.value(p.at(0)), nodes.value(p.at(1)), new Edge(ds->newEID(), p.at(2).toUtf8(), 1), 1);
        }
        f->slotReView();
        QCOMPARE(f->ui.table->rowCount(), rows.size());

        const QByteArray a1 = QFile::encodeName(root + "/a1.png");
        const QByteArray a2 = QFile::encodeName(root + "/a2.png");
        if (edit == "gone") {
            QVERIFY(QFile::remove(root + "/a2.png"));
        } else if (edit == "hard") {
            QVERIFY(QFile::remove(root + "/a2.png"));
            QCOMPARE(::link(a1.constData(), a2.constData()), 0);
        } else if (edit == "soft") {
            QVERIFY(QFile::remove(root + "/a2.png"));
            QVERIFY(QFile::link(root + "/a1.png", root + "/a2.png"));
        } else if (edit == "folder link") {
            QVERIFY(QDir(root + "/L").removeRecursively());
            QVERIFY(QFile::link(root + "/A", root + "/L"));
        }
        const QMap<QString, QByteArray> before = treeBytes(root);

        QTableWidget* t = f->ui.table;
        t->clearSelection();
        for (const QString& name : doomed)
            f->itemsOfNode(nodes.value(name)).first()->setSelected(true);
        answers.lastCopyOk = false;
        f->slotDelete();
        const QString text =
            pictures == 1
                ? "Delete|1 picture would lose its last copy. Delete all the same?"
                : QString("Delete|%1 pictures would lose their last copy. Delete all the same?").arg(pictures);
        QCOMPARE(answers.lastCopy, pictures == 0 ? QStringList() : QStringList{text});
        if (pictures > 0)
            QCOMPARE(treeBytes(root), before); // cancelled: nothing moved
    }

    // The last-copy count of a large delete (more nodes than the window's thread checks) runs
    // in a worker behind a progress box, and counts what the same count on the window's thread
    // counts; Stop in it deletes nothing and asks nothing. Pairs a|b of their own picture, every
    // third one a chain a|b, b|c: all of a chain doomed counts 2 (a and c are not joined), a
    // chain without c 1; a pair without b keeps its copy.
    void largeCountRunsInAWorker_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("sideA"); // the A cell of each row, else Select All
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("pictures");
        const int bin = int(MatchMode::BIN_FILE);
        const int avg = int(MatchMode::AVGHASH_FILE);
        QTest::newRow("Bin, every file, cancelled") << bin << false << false << false << 400;
        QTest::newRow("Bin, side A, cancelled") << bin << true << false << false << 100;
        QTest::newRow("Bin, side A, OK") << bin << true << false << true << 100;
        QTest::newRow("Bin, Stop in the count") << bin << false << true << true << 400;
        QTest::newRow("AvgHash, every file, cancelled") << avg << false << false << false << 400;
        QTest::newRow("AvgHash, side A, cancelled") << avg << true << false << false << 100;
    }
    void largeCountRunsInAWorker()
    {
        QFETCH(int, mode);
        QFETCH(bool, sideA);
        QFETCH(bool, stop);
        QFETCH(bool, ok);
        QFETCH(int, pictures);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.5);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("count%1").arg(++n));
        auto f = TestSupport::newSearchingFileFrame<Answering>(mode);
        Data* ds = f->data();
        const auto addFile = [&](const QString& name, const QByteArray& bytes) -> Node* {
            if (!TestSupport::writeFile(root + "/" + name, bytes))
                return nullptr;
            Node* node = newNodeForMode(mode);
            node->nid = ds->newNID();
            node->path = root + "/" + name;
            if (auto* b = dynamic_cast<NodeBinFile*>(node))
                b->recomputeMd5();
            return ds->addNode(node, 1) ? node : nullptr;
        };
        const auto addRow = [&](Node* a, Node* b) {
            ds->addEdge(a, b, new Edge(ds->newEID(), QByteArray(mode == int(MatchMode::BIN_FILE) ? "1:1" : "0.80"), 1),
                        1);
        };
        const int pairs = 300;
        int files = 0;
        for (int i = 0; i < pairs; ++i) {
            const QString num = QStringLiteral("%1.png").arg(i, 4, 10, QLatin1Char('0'));
            const QByteArray bytes = "picture " + QByteArray::number(i);
            Node* a = addFile("a" + num, bytes);
            Node* b = addFile("b" + num, bytes);
            QVERIFY(a && b);
            addRow(a, b);
            files += 2;
            if (i % 3 == 0) {
                Node* c = addFile("c" + num, bytes);
                QVERIFY(c);
                addRow(b, c);
                ++files;
            }
        }
        f->slotReView();
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), pairs + pairs / 3);
        t->clearSelection();
        if (sideA) {
            for (int r = 0; r < t->rowCount(); ++r)
                t->item(r, FrmColumn::NameNA)->setSelected(true);
        } else {
            t->selectAll();
        }
        QList<Node*> doomed;
        for (QTableWidgetItem* item : t->selectedItems()) {
            Node* node = f->mItemNode.value(item, nullptr);
            if (node && !doomed.contains(node))
                doomed << node;
        }
        QVERIFY(doomed.size() > FrmResult::kCheckedHere);
        // the same count on the window's thread
        const FrmResult::LostCopies here = f->lostCopies(doomed);
        QCOMPARE(here.pictures, pictures);
        QCOMPARE(here.others, 0);
        copyThreads.clear();
        const QMap<QString, QByteArray> before = treeBytes(root);
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        answers.stopCount = stop;
        answers.lastCopyOk = ok;

        f->slotDelete();
        QCOMPARE(answers.counts, 1);
        if (stop) {
            QVERIFY(answers.lastCopy.isEmpty());
            QVERIFY(texts(message).contains("Delete stopped: nothing was deleted"));
        } else {
            QCOMPARE(answers.lastCopy,
                     QStringList{
                         QString("Delete|%1 pictures would lose their last copy. Delete all the same?").arg(pictures)});
            QVERIFY(!copyThreads.isEmpty());
            for (QThread* th : qAsConst(copyThreads))
                QVERIFY(th != QCoreApplication::instance()->thread());
        }
        if (!ok || stop) {
            QCOMPARE(treeBytes(root), before);
            QCOMPARE(dustCount(), 0);
            QCOMPARE(CmdMng::undoCount(), 0);
            QCOMPARE(ds->nodeCount(1), files);
            return;
        }
        QTRY_VERIFY(!f->workerRunning() && CmdMng::undoCount() == 1);
        QCOMPARE(dustCount(), doomed.size());
    }

    // A command whose frame has gone does nothing and answers false: the file stays in the
    // dust box, and nothing is read through the old frame.
    void commandOfGoneFrame()
    {
        const QString root = newTree();
        auto f = searched(int(MatchMode::OPENCV_FILE), root);
        f->requestNodeDelete(nodeAt(*f, root + "/p7.png"));
        QCOMPARE(dustCount(), 1);
        f.reset();
        QVERIFY(!CmdMng::undo(1));
        QVERIFY(!QFileInfo::exists(root + "/p7.png"));
        QCOMPARE(dustCount(), 1);
        QVERIFY(!CmdMng::redo(1));
    }

    // The undo of a query file's delete puts it back on the query side and into the query list.
    void queryDelete()
    {
        const QString root = newTree();
        auto f = searched(int(MatchMode::BIN_FILE), root);
        const QString q = tmp.filePath("query/q.png");
        QVERIFY(QDir().mkpath(QFileInfo(q).path()));
        QVERIFY(QFile::copy(root + "/p1.png", q));
        Node* node = f->data()->newNode();
        node->path = q;
        f->data()->computeFeature(node);
        QVERIFY(f->data()->addNode(node, 2));
        QVERIFY(CmdMng::pushNodeDelete(int(MatchMode::BIN_FILE), q, 0, 2));
        QVERIFY(!QFileInfo::exists(q));
        QVERIFY(!f->data()->findNode(q, 2));
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo::exists(q));
        QVERIFY(f->data()->findNode(q, 2));
        QVERIFY(!f->data()->findNode(q, 1));
        QVERIFY(getDlgQuery()->queryPaths().contains(q));
        deleteDlgQuery();
    }
};

QTEST_MAIN(TestFrmFileEdits)
#include "TestFrmFileEdits.moc"
