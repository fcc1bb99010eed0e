// A delete of many files from a file result frame and its undo: the files move in a thread of
// their own while the window answers, a large batch shows its progress with Stop, the table
// sorts once per action, and the names in the dust box stay unique. Small files in pairs of
// equal bytes, in the Bin file mode, with the dust box in the test's temporary folder.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/undo/CmdMng.h"
#include "support/BigDeleteRuns.h"
#include "support/DataTexts.h"
#include "support/FileFrameModes.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

using TestSupport::spiedTexts;
using TestSupport::tableRows;

using Frame = TestSupport::LastCopyYes<FrmBinFileResultBase>;

// A frame whose last-copy question runs duringQuestion, then answers OK.
class AskingFrame : public FrmBinFileResultBase
{
public:
    AskingFrame() : FrmBinFileResultBase(0) {}
    std::function<void()> duringQuestion;

protected:
    bool askLastCopy(const QString&, const QString&) override
    {
        if (duringQuestion)
            duringQuestion();
        return true;
    }
};

class TestFrmBigDelete : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString dust; // this process's run folder in the test's dust box
    QString root;

    // n pairs a<i>.jpg / b<i>.jpg of equal bytes (each pair its own), the a files in folders
    // of 50, the b files beside them; a frame showing one row per pair, sorted by the names
    // of side A, descending.
    template <class F = Frame> std::unique_ptr<F> pairsFrame(int n)
    {
        static int made = 0;
        root = tmp.filePath(QStringLiteral("tree%1").arg(++made));
        auto f = std::make_unique<F>();
        Data* d = f->data();
        d->setDirBase(root);
        for (int i = 0; i < n; ++i) {
            const QString folder = root + QStringLiteral("/%1").arg(i / 50);
            [&] { QVERIFY(QDir().mkpath(folder)); }();
            Node* a = f->dataSet.newNode();
            Node* b = f->dataSet.newNode();
            a->path = folder + QStringLiteral("/a%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            b->path = folder + QStringLiteral("/b%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            for (Node* x : {a, b}) {
                [&] { QVERIFY(TestSupport::writeFile(x->path, QByteArray::number(i))); }();
                d->computeFeature(x);
                d->addNode(x, 1);
            }
            d->newEdge(a, b, false);
        }
        f->resize(800, 600);
        f->slotReView();
        f->ui.table->sortByColumn(FrmColumn::NameNA, Qt::DescendingOrder);
        return f;
    }

    // Selects the A cell of every step-th row.
    static void selectSideA(QTableWidget* t, int step)
    {
        t->clearSelection();
        for (int r = 0; r < t->rowCount(); r += step)
            t->setRangeSelected(QTableWidgetSelectionRange(r, FrmColumn::NameNA, r, FrmColumn::NameNA), true);
    }

    int dustCount() const { return QDir(dust).entryList(QDir::Files).size(); }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }
    void cleanupTestCase() { DustBox::releaseRuns(); }
    void init()
    {
        dust = TestSupport::deleteTestSettings(tmp);
        QVERIFY(!dust.isEmpty());
    }
    void cleanup() { TestSupport::deleteTestCleanup(); }

    // The delete of many rows is one undo step; its undo puts every node, edge and row back,
    // in the order the table was sorted in, and its redo takes them again. Whether the rows
    // that go form one stretch or many.
    void undoPutsEveryRowBack_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("every row") << 1;
        QTest::newRow("every third row") << 3;
    }
    void undoPutsEveryRowBack()
    {
        QFETCH(int, step);
        const int n = 240;
        auto f = pairsFrame(n);
        QTableWidget* t = f->ui.table;
        Data* d = f->data();
        const QStringList rowsBefore = tableRows(t);
        const QStringList edgesBefore = TestSupport::orderedEdgeTexts(*d);
        QCOMPARE(rowsBefore.size(), n);
        const int gone = (n + step - 1) / step;
        QStringList rowsLeft;
        for (int r = 0; r < n; ++r) {
            if (r % step != 0)
                rowsLeft << rowsBefore.at(r);
        }

        selectSideA(t, step);
        f->slotDelete();
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(dustCount(), gone);
        QCOMPARE(d->nodeCount(1), 2 * n - gone);
        QCOMPARE(tableRows(t), rowsLeft);

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(dustCount(), 0);
        QCOMPARE(d->nodeCount(1), 2 * n);
        QCOMPARE(TestSupport::orderedEdgeTexts(*d), edgesBefore);
        QCOMPARE(tableRows(t), rowsBefore);
        QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), int(FrmColumn::NameNA));
        QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

        QVERIFY(CmdMng::redo(1));
        QCOMPARE(dustCount(), gone);
        QCOMPARE(tableRows(t), rowsLeft);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(tableRows(t), rowsBefore);
        QCOMPARE(TestSupport::orderedEdgeTexts(*d), edgesBefore);
    }

    // The table sorts once per action, not once per row: its model reorders its rows at most
    // twice in the delete, the undo and the redo of many rows.
    void sortsOncePerAction()
    {
        const int n = 120;
        auto f = pairsFrame(n);
        QTableWidget* t = f->ui.table;
        QSignalSpy sorts(t->model(), &QAbstractItemModel::layoutChanged);
        selectSideA(t, 1);
        f->slotDelete();
        QVERIFY2(sorts.count() <= 2, qPrintable(QString::number(sorts.count())));
        sorts.clear();
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(t->rowCount(), n);
        QVERIFY2(sorts.count() <= 2, qPrintable(QString::number(sorts.count())));
        sorts.clear();
        QVERIFY(CmdMng::redo(1));
        QVERIFY2(sorts.count() <= 2, qPrintable(QString::number(sorts.count())));
    }

    // A Stop part way, pressed in the progress box while the files move: what moved is one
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
            selectSideA(t, 1);
            f->slotDelete();
            boxShown = stop.boxShown;
        }

        QVERIFY(boxShown);
        QCOMPARE(dustCount(), stopAt);
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(t->rowCount(), n - stopAt);
        QCOMPARE(d->nodeCount(1), 2 * n - stopAt);
        // the rows that stay are those of the files still in place
        for (const QString& row : tableRows(t))
            QVERIFY(QFile::exists(row.section('|', 0, 0)));
        QVERIFY(spiedTexts(status).contains(
            QStringLiteral("Stopped: %1 of %2 files moved into the dust box").arg(stopAt).arg(n)));

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(dustCount(), 0);
        QCOMPARE(tableRows(t), rowsBefore);
        QCOMPARE(TestSupport::orderedEdgeTexts(*d), edgesBefore);
        // the redo moves again what the step had moved, nothing more
        QVERIFY(CmdMng::redo(1));
        QCOMPARE(dustCount(), stopAt);
        QCOMPARE(t->rowCount(), n - stopAt);
    }

    // The window's event loop runs while the files move: a zero timer started just before the
    // delete fires before the moves have ended.
    void windowAnswersDuringTheMoves()
    {
        auto f = pairsFrame(60);
        QSemaphore fired;
        std::atomic<bool> firedDuringMoves{false};
        std::atomic<int> placed{0};
        AuxFile::setBeforePlaceHook([&](const QString&) {
            // the first move waits for the timer (a frozen window would never fire it)
            if (++placed == 1)
                firedDuringMoves = fired.tryAcquire(1, 10000);
        });
        QTimer::singleShot(0, f.get(), [&] { fired.release(); });
        selectSideA(f->ui.table, 1);
        f->slotDelete();
        QVERIFY(firedDuringMoves);
        QCOMPARE(dustCount(), 60);
    }

    // The undo takes over the digest of a file it finds in the dust box as the delete left it,
    // and reads a file changed there again: a rewrite that kept the size and the modification
    // time (touch -r after it) too, seen by its status time. A digest taken over blindly would
    // make the changed file pass for a copy of its partner, and a delete of that partner would
    // then lose its last copy.
    void undoReadsWhatChangedInTheDustBox_data()
    {
        QTest::addColumn<QByteArray>("rewrite"); // the new bytes of a0000.jpg, empty: left alone
        QTest::newRow("as the delete left it") << QByteArray();
        QTest::newRow("rewritten, size and time kept") << QByteArray("9");
        QTest::newRow("rewritten, another size") << QByteArray("999");
    }
    void undoReadsWhatChangedInTheDustBox()
    {
        QFETCH(QByteArray, rewrite);
        auto f = pairsFrame(3);
        Data* d = f->data();
        const QString a = root + "/0/a0000.jpg";
        const QString b = root + "/0/b0000.jpg";
        selectSideA(f->ui.table, 1);
        f->slotDelete();
        QCOMPARE(dustCount(), 3);
        const QString inDust = dust + "/a0000.jpg";
        QVERIFY(QFile::exists(inDust));
        if (!rewrite.isEmpty()) {
            const QByteArray native = QFile::encodeName(inDust);
            struct stat was;
            QVERIFY(::stat(native.constData(), &was) == 0);
            // the status time of the rewrite must differ from that of the move into the box
            const auto ctime = [](const QString& path) {
                Platform::FileStatus st;
                return Platform::fileStatus(path, st) ? st.ctimeNs : -1;
            };
            const QString probe = dust + "/.probe";
            const qint64 moved = ctime(inDust);
            QTRY_VERIFY_WITH_TIMEOUT(TestSupport::writeFile(probe, "x") && ctime(probe) > moved, 10000);
            QVERIFY(QFile::remove(probe));
            QVERIFY(TestSupport::writeFile(inDust, rewrite));
            // the modification time set back to the nanosecond
            const struct timespec times[2] = {was.st_atim, was.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, native.constData(), times, 0) == 0);
            struct stat now;
            QVERIFY(::stat(native.constData(), &now) == 0);
            QCOMPARE(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
            QCOMPARE(now.st_ino, was.st_ino);
        }

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(d->nodeCount(1), 6);
        const QByteArray bytes = TestSupport::readFile(a);
        QCOMPARE(bytes, rewrite.isEmpty() ? QByteArray("0") : rewrite);
        auto* node = dynamic_cast<NodeBinFile*>(d->findNode(a, 1));
        QVERIFY(node);
        QCOMPARE(node->md5, QCryptographicHash::hash(bytes, QCryptographicHash::Md5));

        // the partner of a changed file has no copy left: its delete is refused
        f->requestNodeDelete(d->findNode(b, 1));
        QCOMPARE(QFile::exists(b), !rewrite.isEmpty());
        QCOMPARE(CmdMng::undoCount(), rewrite.isEmpty() ? 1 : 0);
    }

    // A file changed while the last-copy question waits for the user is seen: the delete looks
    // at the disk again after the answer, and the rows that the change no longer bears out
    // stay, with their files.
    void changeDuringTheQuestionIsSeen()
    {
        auto f = pairsFrame<AskingFrame>(3);
        QTableWidget* t = f->ui.table;
        const QString a0 = root + "/0/a0000.jpg";
        const QString b0 = root + "/0/b0000.jpg";
        const QString a1 = root + "/0/a0001.jpg";
        f->duringQuestion = [&] { QVERIFY(TestSupport::writeFile(b0, "changed meanwhile")); };
        // both files of the first row (the question asks for them) and one of another row
        t->clearSelection();
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString a = t->item(r, FrmColumn::NameNA)->text();
            if (a.endsWith("a0000.jpg"))
                t->setRangeSelected(QTableWidgetSelectionRange(r, FrmColumn::NameNA, r, FrmColumn::NameNB), true);
            else if (a.endsWith("a0001.jpg"))
                t->setRangeSelected(QTableWidgetSelectionRange(r, FrmColumn::NameNA, r, FrmColumn::NameNA), true);
        }
        f->slotDelete();
        QVERIFY(QFile::exists(a0));
        QCOMPARE(TestSupport::readFile(b0), QByteArray("changed meanwhile"));
        QVERIFY(!QFile::exists(a1));
        QCOMPARE(dustCount(), 1);
        QCOMPARE(CmdMng::undoCount(), 1);
    }

    // The names in the dust box stay unique when the run folder holds some already, and when
    // a name is taken between the choice and the move; each file comes back from its own.
    void dustNamesStayUnique_data()
    {
        QTest::addColumn<bool>("takenAtTheLastMoment");
        QTest::newRow("names in the run folder") << false;
        QTest::newRow("a name taken at the last moment") << true;
    }
    void dustNamesStayUnique()
    {
        QFETCH(bool, takenAtTheLastMoment);
        const QString base = tmp.filePath(QStringLiteral("same%1").arg(takenAtTheLastMoment));
        auto f = std::make_unique<Frame>();
        Data* d = f->data();
        QStringList doomed;
        for (int i = 0; i < 3; ++i) {
            const QString folder = base + QStringLiteral("/%1").arg(i);
            QVERIFY(QDir().mkpath(folder));
            Node* a = f->dataSet.newNode();
            Node* b = f->dataSet.newNode();
            a->path = folder + "/x.jpg";
            b->path = folder + "/keep.jpg";
            for (Node* x : {a, b}) {
                QVERIFY(TestSupport::writeFile(x->path, "picture " + QByteArray::number(i)));
                d->computeFeature(x);
                d->addNode(x, 1);
            }
            d->newEdge(a, b, false);
            doomed << a->path;
        }
        f->slotReView();
        QVERIFY(QDir().mkpath(dust));
        QVERIFY(TestSupport::writeFile(dust + "/x.jpg", "there before"));
        QVERIFY(TestSupport::writeFile(dust + "/x(1).jpg", "there before too"));
        if (takenAtTheLastMoment) {
            AuxFile::setBeforePlaceHook([this](const QString& target) {
                if (target == dust + "/x(3).jpg" && !QFile::exists(target))
                    TestSupport::writeFile(target, "came meanwhile");
            });
        }

        QTableWidget* t = f->ui.table;
        t->clearSelection();
        for (int r = 0; r < t->rowCount(); ++r) {
            const int c =
                t->item(r, FrmColumn::NameNA)->text().endsWith("/x.jpg") ? FrmColumn::NameNA : FrmColumn::NameNB;
            t->setRangeSelected(QTableWidgetSelectionRange(r, c, r, c), true);
        }
        f->slotDelete();
        AuxFile::setBeforePlaceHook({});
        QCOMPARE(CmdMng::undoCount(), 1);
        for (const QString& p : doomed)
            QVERIFY(!QFile::exists(p));
        QCOMPARE(TestSupport::readFile(dust + "/x.jpg"), QByteArray("there before"));
        QCOMPARE(TestSupport::readFile(dust + "/x(1).jpg"), QByteArray("there before too"));
        QStringList expected{"x(1).jpg", "x(2).jpg", "x.jpg"};
        expected << (takenAtTheLastMoment ? QStringList{"x(3).jpg", "x(4).jpg", "x(5).jpg"}
                                          : QStringList{"x(3).jpg", "x(4).jpg"});
        expected.sort();
        QCOMPARE(QDir(dust).entryList(QDir::Files, QDir::Name), expected);

        QVERIFY(CmdMng::undo(1));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(TestSupport::readFile(doomed.at(i)), "picture " + QByteArray::number(i));
        QStringList left{"x(1).jpg", "x.jpg"};
        if (takenAtTheLastMoment)
            left << "x(3).jpg";
        left.sort();
        QCOMPARE(QDir(dust).entryList(QDir::Files, QDir::Name), left);
    }
};

QTEST_MAIN(TestFrmBigDelete)
#include "TestFrmBigDelete.moc"
