// A delete of many groups from a group result frame and its undo: the folders and archives
// move in a thread of their own while the window answers, a large batch shows its progress
// with Stop, a Stop part way leaves one undo step of exactly what moved, and the table sorts
// once per action. Pairs of folders (and archives) of equal bytes, in the Bin group mode, with
// the dust box in the test's temporary folder.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmGroupResult.h"
#include "gui/undo/CmdMng.h"
#include "support/BigDeleteRuns.h"
#include "support/DataTexts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

using TestSupport::spiedTexts;
using TestSupport::tableRows;

using Frame = TestSupport::LastCopyYes<FrmBinGroupResultBase>;

// The threads the last-copy count made its copies of the groups on; written by the count's
// worker, read after it has ended.
QMutex copyThreadsLock;
QList<QThread*> copyThreads; // guarded by copyThreadsLock

// A frame that records the last-copy questions (answered Cancel) and the threads of the count,
// and presses Stop in the count's progress box when told to.
class CountingFrame : public Frame
{
public:
    QStringList questions; // "title|text"
    int counts = 0;        // the counts' progress boxes opened
    bool stopCount = false;

protected:
    bool askLastCopy(const QString& title, const QString& text) override
    {
        questions << title + "|" + text;
        return false;
    }
    void openCountProgress(QProgressDialog& progress) override
    {
        ++counts;
        if (stopCount)
            progress.cancel();
        else
            Frame::openCountProgress(progress);
    }
    std::unique_ptr<Node> pictureCopy(Node* stored, Node* partner) override
    {
        {
            QMutexLocker lock(&copyThreadsLock);
            copyThreads << QThread::currentThread();
        }
        return Frame::pictureCopy(stored, partner);
    }
};

class TestFrmGroupBigDelete : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString dust; // this process's run folder in the test's dust box
    QString root;
    int made = 0; // the trees made so far, each in a folder of its own

    // n pairs of groups of equal bytes, each pair its own: the folder a<i> with two pictures
    // and, as its copy, the folder b<i> or (every fifth pair) the archive b<i>.zip; a frame
    // showing one row per pair, sorted by the names of side A, descending.
    template <class F = Frame> std::unique_ptr<F> pairsFrame(int n)
    {
        root = tmp.filePath(QStringLiteral("tree%1").arg(++made));
        auto f = std::make_unique<F>();
        Data* d = f->data();
        d->setDirBase(root);
        for (int i = 0; i < n; ++i) {
            const QString num = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString a = root + "/a" + num;
            const QByteArray one = "one " + num.toLatin1();
            const QByteArray two = "two " + num.toLatin1();
            [&] {
                QVERIFY(TestSupport::writeFile(a + "/1.jpg", one));
                QVERIFY(TestSupport::writeFile(a + "/2.jpg", two));
            }();
            QString b = root + "/b" + num;
            if (i % 5 == 0) {
                b += ".zip";
                [&] { QVERIFY(TestSupport::makeZip(b, {{"1.jpg", one, {}}, {"2.jpg", two, {}}})); }();
            } else {
                [&] {
                    QVERIFY(TestSupport::writeFile(b + "/1.jpg", one));
                    QVERIFY(TestSupport::writeFile(b + "/2.jpg", two));
                }();
            }
            [&] {
                Node* na = d->newNodeFromPath(a);
                Node* nb = d->newNodeFromPath(b);
                QVERIFY(na && nb);
                QVERIFY(d->newEdge(na, nb, false));
            }();
        }
        f->resize(800, 600);
        f->slotReView();
        f->ui.table->sortByColumn(FrmColumn::NameNA, Qt::DescendingOrder);
        return f;
    }

    // Selects the A cell of every row.
    static void selectSideA(QTableWidget* t)
    {
        t->clearSelection();
        for (int r = 0; r < t->rowCount(); ++r)
            t->setRangeSelected(QTableWidgetSelectionRange(r, FrmColumn::NameNA, r, FrmColumn::NameNA), true);
    }

    int dustCount() const { return QDir(dust).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(); }

    // The groups named a<i> still standing in the tree.
    int groupsLeft() const { return QDir(root).entryList({"a*"}, QDir::Dirs).size(); }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }
    void cleanupTestCase() { DustBox::releaseRuns(); }
    void init()
    {
        dust = TestSupport::deleteTestSettings(tmp);
        QVERIFY(!dust.isEmpty());
    }
    void cleanup() { TestSupport::deleteTestCleanup(); }

    // The delete of many groups (folders and archives) is one undo step that sorts the table
    // at most twice; its undo puts every group, edge and row back in the order the table was
    // sorted in, and its redo takes them again.
    void undoPutsEveryGroupBack()
    {
        const int n = 60;
        auto f = pairsFrame(n);
        QTableWidget* t = f->ui.table;
        Data* d = f->data();
        const QStringList rowsBefore = tableRows(t);
        const QStringList edgesBefore = TestSupport::orderedEdgeTexts(*d);
        QCOMPARE(rowsBefore.size(), n);
        QSignalSpy sorts(t->model(), &QAbstractItemModel::layoutChanged);

        selectSideA(t);
        f->slotDelete();
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(dustCount(), n);
        QCOMPARE(groupsLeft(), 0);
        QCOMPARE(d->nodeCount(1), n);
        QCOMPARE(t->rowCount(), 0);
        QVERIFY2(sorts.count() <= 2, qPrintable(QString::number(sorts.count())));

        sorts.clear();
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(dustCount(), 0);
        QCOMPARE(groupsLeft(), n);
        QCOMPARE(d->nodeCount(1), 2 * n);
        QCOMPARE(TestSupport::orderedEdgeTexts(*d), edgesBefore);
        QCOMPARE(tableRows(t), rowsBefore);
        QVERIFY2(sorts.count() <= 2, qPrintable(QString::number(sorts.count())));

        QVERIFY(CmdMng::redo(1));
        QCOMPARE(dustCount(), n);
        QCOMPARE(t->rowCount(), 0);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(tableRows(t), rowsBefore);
        QCOMPARE(TestSupport::orderedEdgeTexts(*d), edgesBefore);
    }

    // A Stop part way, pressed in the progress box while the groups move: what moved is one
    // undo step that brings back exactly that, what did not move stays with its rows, and the
    // status bar says how many of how many moved.
    void stopPartWay()
    {
        const int n = 200;
        const int stopAt = 40;
        auto f = pairsFrame(n);
        f->iMoveProgressFrom = 50;
        QTableWidget* t = f->ui.table;
        Data* d = f->data();
        const QStringList rowsBefore = tableRows(t);
        const QStringList edgesBefore = TestSupport::orderedEdgeTexts(*d);
        QSignalSpy status(f.get(), &FrmResult::sig_StatusMessage);

        // before the stopAt-th move the moving thread waits until the window has pressed Stop
        bool boxShown = false;
        {
            TestSupport::StopAtMove stop(f.get(), stopAt);
            selectSideA(t);
            f->slotDelete();
            boxShown = stop.boxShown;
        }

        QVERIFY(boxShown);
        QCOMPARE(dustCount(), stopAt);
        QCOMPARE(groupsLeft(), n - stopAt);
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(t->rowCount(), n - stopAt);
        QCOMPARE(d->nodeCount(1), 2 * n - stopAt);
        // the rows that stay are those of the groups still in place
        for (const QString& row : tableRows(t))
            QVERIFY2(QFileInfo::exists(QDir(root).absoluteFilePath(row.section('|', 0, 0))), qPrintable(row));
        QVERIFY(spiedTexts(status).contains(
            QStringLiteral("Stopped: %1 of %2 files moved into the dust box").arg(stopAt).arg(n)));

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(dustCount(), 0);
        QCOMPARE(groupsLeft(), n);
        QCOMPARE(tableRows(t), rowsBefore);
        QCOMPARE(TestSupport::orderedEdgeTexts(*d), edgesBefore);
        // the redo moves again what the step had moved, nothing more
        QVERIFY(CmdMng::redo(1));
        QCOMPARE(dustCount(), stopAt);
        QCOMPARE(t->rowCount(), n - stopAt);

        // a Stop in the undo: what came back has its rows again, the rest stays in the dust box
        f->iMoveProgressFrom = 10;
        const int backAt = 10;
        status.clear();
        {
            TestSupport::StopAtMove stop(f.get(), backAt);
            QVERIFY(!CmdMng::undo(1));
            QVERIFY(stop.boxShown);
        }
        QCOMPARE(dustCount(), stopAt - backAt);
        QCOMPARE(t->rowCount(), n - stopAt + backAt);
        QVERIFY(spiedTexts(status).contains(
            QStringLiteral("Stopped: %1 of %2 files moved back from the dust box").arg(backAt).arg(stopAt)));
    }

    // The last-copy count of a delete of more groups than the window's thread checks runs in a
    // worker and counts what the same count on the window's thread counts: side A alone keeps a
    // copy of every picture in B (no question), every group loses both pictures of each pair
    // once. Stop in the count's box deletes nothing.
    void largeCountRunsInAWorker_data()
    {
        QTest::addColumn<bool>("everyGroup");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("pictures");
        const int n = FrmResult::kCheckedHere + 4;
        QTest::newRow("side A, each keeps its copy") << false << false << 0;
        QTest::newRow("every group") << true << false << 2 * n;
        QTest::newRow("Stop in the count") << true << true << 2 * n;
    }
    void largeCountRunsInAWorker()
    {
        QFETCH(bool, everyGroup);
        QFETCH(bool, stop);
        QFETCH(int, pictures);
        const int n = FrmResult::kCheckedHere + 4;
        auto f = pairsFrame<CountingFrame>(n);
        QTableWidget* t = f->ui.table;
        if (everyGroup)
            t->selectAll();
        else
            selectSideA(t);
        QList<Node*> doomed;
        for (QTableWidgetItem* item : t->selectedItems()) {
            Node* node = f->mItemNode.value(item, nullptr);
            if (node && !doomed.contains(node))
                doomed << node;
        }
        QCOMPARE(doomed.size(), everyGroup ? 2 * n : n);
        // the same count on the window's thread
        const FrmResult::LostCopies here = f->lostCopies(doomed);
        QCOMPARE(here.pictures, pictures);
        QCOMPARE(here.others, 0);
        copyThreads.clear();
        QSignalSpy status(f.get(), &FrmResult::sig_StatusMessage);
        f->stopCount = stop;

        f->slotDelete();
        QCOMPARE(f->counts, 1);
        if (stop) {
            QVERIFY(f->questions.isEmpty());
            QVERIFY(spiedTexts(status).contains("Delete stopped: nothing was deleted"));
        } else {
            QCOMPARE(f->questions, pictures == 0
                                       ? QStringList()
                                       : QStringList{QString("Delete|%1 pictures would lose their last copy. Delete "
                                                             "all the same?")
                                                         .arg(pictures)});
            QVERIFY(!copyThreads.isEmpty());
            for (QThread* th : qAsConst(copyThreads))
                QVERIFY(th != QCoreApplication::instance()->thread());
        }
        if (pictures > 0) {
            QCOMPARE(dustCount(), 0);
            QCOMPARE(groupsLeft(), n);
            QCOMPARE(CmdMng::undoCount(), 0);
            QCOMPARE(t->rowCount(), n);
        } else {
            QCOMPARE(dustCount(), n);
            QCOMPARE(groupsLeft(), 0);
            QCOMPARE(CmdMng::undoCount(), 1);
        }
    }

    // The window's event loop runs while the groups move, into the dust box and back: a zero
    // timer started just before the delete (and the undo) fires before the moves have ended.
    void windowAnswersDuringTheMoves()
    {
        const int n = 30;
        auto f = pairsFrame(n);
        QSemaphore fired;
        std::atomic<bool> firedDuringMoves{false};
        std::atomic<int> placed{0};
        AuxFile::setBeforePlaceHook([&](const QString&) {
            // the first move waits for the timer (a frozen window would never fire it)
            if (++placed == 1)
                firedDuringMoves = fired.tryAcquire(1, 10000);
        });
        QTimer::singleShot(0, f.get(), [&] { fired.release(); });
        selectSideA(f->ui.table);
        f->slotDelete();
        QVERIFY(firedDuringMoves);
        QCOMPARE(dustCount(), n);

        placed = 0;
        firedDuringMoves = false;
        QTimer::singleShot(0, f.get(), [&] { fired.release(); });
        QVERIFY(CmdMng::undo(1));
        QVERIFY(firedDuringMoves);
        QCOMPARE(dustCount(), 0);
        QCOMPARE(groupsLeft(), n);
    }

    // The undo reads the groups (their listings and digests) in the moving thread, each right
    // after its folder is back: the window thread only files the ready nodes and rows.
    void undoReadsTheGroupsOffTheWindowThread()
    {
        const int n = 30;
        auto f = pairsFrame(n);
        QTableWidget* t = f->ui.table;
        const QStringList rowsBefore = tableRows(t);
        selectSideA(t);
        f->slotDelete();
        QCOMPARE(dustCount(), n);

        QMutex readsLock;
        QList<QThread*> readers; // guarded by readsLock
        QStringList read;        // guarded by readsLock
        FrmGroupResult::setNodeReadHook([&](const QString& path) {
            QMutexLocker lock(&readsLock);
            readers.append(QThread::currentThread());
            // the group is back where it is read
            if (QFileInfo(path).isDir())
                read.append(QFileInfo(path).fileName());
        });
        const bool undone = CmdMng::undo(1);
        FrmGroupResult::setNodeReadHook({});
        QVERIFY(undone);
        QCOMPARE(readers.size(), n);
        QCOMPARE(read.size(), n);
        for (QThread* th : qAsConst(readers))
            QVERIFY(th != QCoreApplication::instance()->thread());
        QCOMPARE(groupsLeft(), n);
        QCOMPARE(tableRows(t), rowsBefore);
    }

    // A group that comes back without images gives no group: it goes back into the dust box
    // and the status bar says so, while the others come back with their rows.
    void undoOfAGroupWithoutImages_data()
    {
        QTest::addColumn<QStringList>("leftInIt");
        QTest::newRow("empty folder") << QStringList();
        QTest::newRow("no picture in it") << QStringList{"notes.txt"};
    }
    void undoOfAGroupWithoutImages()
    {
        QFETCH(QStringList, leftInIt);
        const int n = 12;
        auto f = pairsFrame(n);
        QTableWidget* t = f->ui.table;
        QSignalSpy status(f.get(), &FrmResult::sig_StatusMessage);
        selectSideA(t);
        f->slotDelete();
        QCOMPARE(dustCount(), n);

        // in the dust box, the group a0003 loses its pictures
        const QStringList inDust = QDir(dust).entryList({"a0003*"}, QDir::Dirs);
        QCOMPARE(inDust.size(), 1);
        QDir emptied(dust + "/" + inDust.first());
        for (const QString& name : emptied.entryList(QDir::Files))
            QVERIFY(emptied.remove(name));
        for (const QString& name : leftInIt)
            QVERIFY(TestSupport::writeFile(emptied.filePath(name), "not a picture"));

        QVERIFY(!CmdMng::undo(1));
        QCOMPARE(groupsLeft(), n - 1);
        QVERIFY(!QFileInfo::exists(root + "/a0003"));
        QCOMPARE(dustCount(), 1);
        QVERIFY(QFileInfo(emptied.path()).isDir());
        QCOMPARE(t->rowCount(), n - 1);
        for (const QString& row : tableRows(t))
            QVERIFY2(!row.contains("a0003"), qPrintable(row));
        QVERIFY(spiedTexts(status).contains(
            QStringLiteral("Undo failed: %1 holds no images and gives no group").arg(root + "/a0003")));
    }
};

QTEST_MAIN(TestFrmGroupBigDelete)
#include "TestFrmGroupBigDelete.moc"
