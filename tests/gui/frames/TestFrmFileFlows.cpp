// The worker flows of the three file result frames: add target, re-edge, re-node, re-target and
// Stop, run as real searches over generated images, and the slots that turn a worker's signals
// into table changes.

#include "core/AuxEnum.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinFile.h"
#include "engine/ThreadPipeline.h"
#include "gui/common/AuxGui.h"
#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"
#include "gui/undo/CmdMng.h"
#include "support/FileModeRuns.h"
#include "support/HostileTree.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include "support/FileFrameModes.h"
#include "support/FileFrames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <unistd.h>

using TestSupport::addFileModeColumn;
using TestSupport::fileModeName;
using TestSupport::ini;
using TestSupport::kFileModes;

namespace {

// What the skip prompts are answered with, and what they were asked.
struct Answers
{
    // False stands for Cancel: askInt then reports not ok and the frame must start nothing.
    bool ok = true;
    int value = 0;
    // Counted so that a test can prove that no prompt came, for instance when a row is selected.
    int calls = 0;
    QString title, label;
    // Stays -1 until a prompt has been asked, which no real upper bound built from counts can
    // equal.
    int max = -1;
    int waitMs = 0; // how long the user takes to answer
};
// One instance for the whole program, because the frame calls askInt from inside its own slots and
// the test has no other way to hand it an answer. init() resets it, so a Cancel or a delay set by
// one test does not reach the next.
Answers answers;

// Replaces the prompt of a file frame by the scripted answer, so that no dialog opens and blocks
// the test. F is the frame class to derive from; newSearchingFileFrame gets this template and the
// mode and gives back the frame for that mode.
template <class F> class Answering : public F
{
public:
    explicit Answering(int frameId) : F(frameId) {}

protected:
    // Accepts only when the prompt offers 0 as its start value and 0 as its lower bound. With
    // other values it reads as Cancel, no run starts, and the calling test fails on the missing
    // start text.
    int askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok) override
    {
        // Recorded before the answer is given, so a cancelled prompt counts as well and its texts
        // can be compared.
        ++answers.calls;
        answers.title = title;
        answers.label = label;
        answers.max = max;
        // The wait keeps the event loop turning, as an open dialog would, so queued signals are
        // still delivered while the user thinks.
        if (answers.waitMs > 0)
            QTest::qWait(answers.waitMs);
        *ok = answers.ok && value == 0 && min == 0;
        return answers.value;
    }
};

// The caller owns the frame. It is handed out as the common base, so a test that needs something
// of one mode has to cast it, as reEdgePrompt does.
std::unique_ptr<FrmFileResult> newFrame(int mode)
{
    return TestSupport::newSearchingFileFrame<Answering>(mode);
}

// The frame's signals to the main window.
struct Spies
{
    // Spies record from their construction on. Build them before the slot under test is called,
    // because the lock and start signals are sent during that call, and after a preparing search
    // whose signals should not count.
    explicit Spies(FrmFileResult* f)
        : lock(f, &FrmFileResult::sig_MWMenuLock_addTarget), unlock(f, &FrmFileResult::sig_MWMenuUnlock_addTarget),
          start(f, &FrmFileResult::sig_StatusProgressStart), range(f, &FrmFileResult::sig_StatusProgressRange),
          value(f, &FrmFileResult::sig_StatusProgressSetVal), end(f, &FrmFileResult::sig_StatusProgressEnd),
          message(f, &FrmFileResult::sig_StatusMessage), stop(f, &FrmFileResult::sig_ProgressStop)
    {
    }
    QSignalSpy lock, unlock, start, range, value, end, message, stop;

    // Takes the first argument of every recorded emission, in the order sent. It fits the signals
    // that carry a text; a signal without arguments would make at(0) fail.
    QStringList texts(QSignalSpy& spy) const
    {
        QStringList out;
        for (const QList<QVariant>& args : spy)
            out << args.at(0).toString();
        return out;
    }
    // Sum over all eight spies: 0 proves that a call told the main window nothing at all, neither
    // a lock nor a message.
    int count() const
    {
        return lock.count() + unlock.count() + start.count() + range.count() + value.count() + end.count() +
               message.count() + stop.count();
    }
};

// Anchored at both ends, so it accepts a bare time such as "12.3457 [sec]" or "1.23457e+06 [sec]"
// and refuses one with anything before it, such as "1 files left out / 2 [sec]". Tests first cut
// off an expected prefix and then match the rest.
const QRegularExpression kSecText("^[0-9.e+]+ \\[sec\\]$");

// The parent folder is made first, as QImage::save does not create it. PNG keeps the pixels
// exactly, so a picture's similarity does not depend on the saving.
bool save(const QImage& img, const QString& path)
{
    return QDir().mkpath(QFileInfo(path).path()) && img.save(path, "PNG");
}

} // namespace

// Each test works on a new frame: it attaches the spies, calls a slot, looks at what the slot did
// before it returned, and then lets runToEnd turn the event loop until the worker's signals have
// been handled. What is checked before runToEnd is therefore the synchronous part of a flow, and
// what is checked after it is the worker's part. Moving a check across that call changes what it
// proves.
class TestFrmFileFlows : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString big; // many photographs: a search that is still busy when the test stops it

    // File names without folders, sorted because parallel workers may add nodes in any order.
    // Duplicates stay: p1.png and sub/p1.png give "p1.png" twice. The node set is read without a
    // lock, so call it when no worker is running.
    static QStringList modePaths(FrmFileResult& f)
    {
        QStringList out;
        for (Node* n : f.data()->sNs)
            out << QFileInfo(n->path).fileName();
        out.sort();
        return out;
    }

    // p1, two copies of it (one under its own name in sub/) and another picture.
    static void makeTree(const QString& root)
    {
        const QImage p1 = PhotoFixture::photo(160, 120, 1);
        // A failed check returns from this helper only. The calling test is marked as failed but
        // goes on with an incomplete tree.
        QVERIFY(save(p1, root + "/p1.png"));
        QVERIFY(QFile::copy(root + "/p1.png", root + "/p1copy.png"));
        QVERIFY(QDir().mkpath(root + "/sub"));
        // Three files with the same bytes make three pairs: p1 with p1copy, p1 with sub/p1, and
        // p1copy with sub/p1. The row counts in the tests rest on this.
        QVERIFY(QFile::copy(root + "/p1.png", root + "/sub/p1.png"));
        QVERIFY(save(PhotoFixture::photo(160, 120, 7), root + "/p7.png"));
    }

    QString newTree()
    {
        // The counter gives every call its own folder. Tests remove and replace files in their
        // tree, and QFile::copy refuses to overwrite, so a second makeTree in the same folder
        // would fail.
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("tree%1").arg(++n));
        makeTree(root);
        return root;
    }

    // Holds every run at its very end until opened, so that a run the test has just stopped is
    // surely still running when the test looks, however fast the machine. runToEnd opens it.
    class EndGate
    {
    public:
        EndGate()
        {
            // The semaphore outlives the gates, and runToEnd opens it even when no gate exists, so
            // permits may be left over. All of them are taken here; with one left, the next run
            // would pass straight through and the gate would hold nothing.
            held().tryAcquire(held().available());
            // The hook is set on the class and not on one worker, so it holds every pipeline run
            // that ends while the gate exists, whichever frame started it.
            ThreadPipeline::setRunEndHook([] {
                // The permit is taken and handed back at once, so a single permit lets any number
                // of waiting runs through, one after the other.
                held().acquire();
                held().release();
            });
        }
        // Opens before it removes the hook, so that a run already waiting in the hook gets out.
        // Declare the gate after the frame: it is then destroyed first, also when a check fails
        // early, and the frame's destructor does not meet a worker that can never end.
        ~EndGate()
        {
            open();
            ThreadPipeline::setRunEndHook({});
        }
        // Adds a permit only when there is none, so opening twice, by runToEnd and then by the
        // destructor, does not pile permits up.
        static void open()
        {
            if (held().available() == 0)
                held().release();
        }

    private:
        // outlives every run, also one a failed test leaves behind
        static QSemaphore& held()
        {
            // Starts with no permit, that is closed. It is made on first use, which C++ guarantees
            // to happen once even when a worker thread and the test get here together.
            static QSemaphore s;
            return s;
        }
    };

    // Every test that starts a worker ends it through this call. A timeout returns from this
    // helper only, so the test continues with its next check.
    static void runToEnd(FrmFileResult& f)
    {
        EndGate::open();
        // The macro keeps processing events while it waits. A plain blocking wait would not do:
        // the worker's queued signals are handled in this thread, and the slot is emptied by such
        // a handler.
        QTRY_VERIFY_WITH_TIMEOUT(!f.workerRunning(), 120000);
    }

    // The frame after a search of root that has ended.
    std::unique_ptr<FrmFileResult> searched(int mode, const QString& root)
    {
        // No spies are attached during this search, so a test that builds them on the returned
        // frame starts counting from zero.
        auto f = newFrame(mode);
        f->slotAddTarget({root});
        runToEnd(*f);
        return f;
    }

    // The row that shows the two files (name cells with the whole path), or -1.
    static int rowOf(FrmFileResult& f, const QString& a, const QString& b)
    {
        // A pair may stand in the table with either file on the left, so both orders are tried.
        // The cells hold whole paths because init() sets VIEW_NODE_NAME to 1. The row number is
        // good only until rows are sorted, added or removed.
        QTableWidget* t = f.ui.table;
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString na = t->item(r, FrmColumn::NameNA)->text();
            const QString nb = t->item(r, FrmColumn::NameNB)->text();
            if ((na == a && nb == b) || (na == b && nb == a))
                return r;
        }
        return -1;
    }

private slots:
    // Made once for all tests, as writing sixty pictures is slow. The tests only read this folder.
    // stopFlow compares the number of finished files with 60, so that bound has to follow the
    // count used here.
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        big = tmp.filePath("big");
        for (int i = 0; i < 60; ++i)
            QVERIFY(save(PhotoFixture::photo(320, 240, quint32(100 + i)), big + QStringLiteral("/b%1.png").arg(i)));
    }
    void init()
    {
        // Drops the settings object of an earlier test, so that values set there do not leak in;
        // the lines below then fill a new one.
        IniMng::release();
        // The tests compare complete message texts, so the language has to be fixed.
        ini()->setString(IniKey::LANG, "en");
        // Points into the temporary folder. Re-target falls back to this folder when the data set
        // has no base, so it must not be a real one.
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        // Makes the name cells show the whole path, which rowOf compares. With bare names p1.png
        // and sub/p1.png could not be told apart.
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        // A flow's end takes the table's sorting from this setting, so tests that expect sorting
        // to come back depend on it.
        ini()->setBool(IniKey::TABLE_SORT, true);
        ini()->setBool(IniKey::B_LIMIT_MEM, false);
        answers = Answers();
    }
    void cleanup()
    {
        CmdMng::shutdown();
        // Tests with a log close it themselves before they read it. This covers a test that
        // returned early on a failed check, and it comes before the settings are released.
        AuxLog::close();
        IniMng::release();
    }

    // ---- end texts ----

    void endText_data()
    {
        QTest::addColumn<bool>("normal");
        QTest::addColumn<int>("reason");
        QTest::addColumn<double>("sec");
        QTest::addColumn<qint64>("appMax");
        QTest::addColumn<bool>("alwaysInfo");
        QTest::addColumn<QString>("text");
        // 1073741824 bytes, that is 1024 MB: a limit for the rows whose text does not mention
        // memory.
        const qint64 mb = Q_INT64_C(1) << 30;
        // Six significant digits, not six decimals: 12.3456789 becomes 12.3457.
        QTest::newRow("six digits") << true << 0 << 12.3456789 << mb << true << "12.3457 [sec]";
        QTest::newRow("half a second") << true << 0 << 0.5 << mb << true << "0.5 [sec]";
        QTest::newRow("exponent") << true << 0 << 1234567.0 << mb << true << "1.23457e+06 [sec]";
        // With ALWAYS_VIEW_DATA_INFO off the end text carries the counts itself. They are all 0
        // because the frame is new and empty.
        QTest::newRow("data counts first") << true << 0 << 2.0 << mb << false << "N:0 / E:0 / V:0 / 2 [sec]";
        // The counts setting is off here too, yet no counts appear: an end that is not normal
        // gives its reason and nothing else, not even the time.
        QTest::newRow("abnormal") << false << int(END_REASON_ABNORMAL) << 2.0 << mb << false << "abnormal end";
        // The limit is kept in bytes and shown in MB of 1048576 bytes: 8589934592 / 1048576 =
        // 8192.
        QTest::newRow("memory 8 GB") << false << int(END_REASON_APP_MEM) << 2.0 << Q_INT64_C(8589934592) << true
                                     << "app max size(8192 MB) end";
        // 1500000000 / 1048576 is about 1430.5, shown as 1430: the fraction is dropped and not
        // rounded up.
        QTest::newRow("memory rounded down")
            << false << int(END_REASON_APP_MEM) << 2.0 << Q_INT64_C(1500000000) << true << "app max size(1430 MB) end";
        QTest::newRow("no reason") << false << int(END_REASON_NON) << 2.0 << mb << true << "";
    }
    // No search runs here. endText is called directly on a fresh frame, after the settings it
    // depends on have been set.
    void endText()
    {
        QFETCH(bool, normal);
        QFETCH(int, reason);
        QFETCH(double, sec);
        QFETCH(qint64, appMax);
        QFETCH(bool, alwaysInfo);
        QFETCH(QString, text);
        ini()->setInt64(IniKey::APP_MAX_SIZE, appMax);
        ini()->setBool(IniKey::ALWAYS_VIEW_DATA_INFO, alwaysInfo);
        auto f = newFrame(int(MatchMode::BIN_FILE));
        QCOMPARE(f->endText(normal, reason, sec), text);
    }

    // ---- what a search leaves out ----

    // A file the search cannot take, beside pictures it takes: the end text counts it, the log
    // names it once. The MD5 modes never decode, so a picture that does not decode is theirs.
    void leftOutCounted_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("why");
        for (int mode : kFileModes) {
            // Decides the expected count for the two broken pictures: 0 in the MD5 mode, which
            // digests any bytes, and 1 in the modes that need pixels. The unreadable file and the
            // deep path count 1 in every mode, since there the bytes cannot be reached at all.
            const bool decodes = mode != int(MatchMode::BIN_FILE);
            const QString m = fileModeName(mode);
            QTest::newRow(qPrintable(m + " truncated jpeg"))
                << mode << "cut" << (decodes ? 1 : 0) << "does not decode as a whole picture";
            QTest::newRow(qPrintable(m + " random bytes as png"))
                << mode << "noise" << (decodes ? 1 : 0) << "does not decode as a whole picture";
            QTest::newRow(qPrintable(m + " unreadable file"))
                << mode << "unreadable" << 1 << "cannot be read (Permission denied)";
            QTest::newRow(qPrintable(m + " path over 4096 bytes"))
                << mode << "deep" << 1 << "a folder that cannot be reached (File name too long)";
        }
    }
    // One body for all four causes: it adds the bad entry to a normal tree, runs a logged search,
    // and checks the kept nodes, the end text and the log against each other.
    void leftOutCounted()
    {
        QFETCH(int, mode);
        QFETCH(QString, cause);
        QFETCH(int, count);
        QFETCH(QString, why);
        // Permission bits do not stop root, so the locked file would be read and nothing left out.
        if (cause == "unreadable" && ::geteuid() == 0)
            QSKIP("root reads every file");
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("leftout%1").arg(++n));
        makeTree(root);
        QString bad;
        if (cause == "cut") {
            bad = root + "/cut.jpg";
            // Written whole and then cut to half its bytes, so the file still begins as a JPEG and
            // the picture data stops midway.
            QVERIFY(PhotoFixture::photo(320, 240, 3).save(bad, "JPG"));
            const QByteArray whole = TestSupport::readFile(bad);
            QVERIFY(TestSupport::writeFile(bad, whole.left(whole.size() / 2)));
        } else if (cause == "noise") {
            bad = root + "/noise.png";
            QByteArray bytes(3000, '\0');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 7919 + 13) % 251);
            // A fixed formula, so every run sees the same bytes. They start with 13 and 151, which
            // is not how a PNG begins, so the content contradicts the file's name.
            QVERIFY(TestSupport::writeFile(bad, bytes));
        } else if (cause == "unreadable") {
            bad = root + "/locked.png";
            QVERIFY(save(PhotoFixture::photo(160, 120, 9), bad));
            // The owner keeps write permission only, so opening the file for reading fails with
            // the "Permission denied" that the log line has to show.
            QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
        } else {
            // The deep file holds the bytes of p7.png, a picture that decodes, so the length of
            // its path is the one reason to leave it out.
            const QString deepest =
                TestSupport::makeDeepFile(root, 4096, "deep.png", TestSupport::readFile(root + "/p7.png"));
            QVERIFY(!deepest.isEmpty());
            // the first folder the walk cannot name: the system takes paths under 4096 bytes
            bad = root;
            // Adds 201 characters at a time until the path reaches the limit. With a root of 40
            // characters, 20 folders give 4060, still under it, and the 21st gives 4261, which is
            // the path the log must name. The folder names must be the ones makeDeepFile creates.
            while (bad.size() < 4096)
                bad += "/" + QString(200, 'd');
        }
        // The log lies beside the tree and not in it, so the search does not come across it.
        const QString logPath = root + ".log";
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        auto f = newFrame(mode);
        Spies s(f.get());
        f->slotAddTarget({root});
        runToEnd(*f);
        // Closed before it is read below, so that the file holds everything that was written.
        AuxLog::close();
        // The tree is removed before the checks, so a failed check cannot leave it behind. rm goes
        // down folder by folder, while a removal that hands whole paths to the system fails on
        // names this long.
        if (cause == "deep")
            QProcess::execute("rm", {"-rf", root});
        QStringList kept{"p1.png", "p1.png", "p1copy.png", "p7.png"};
        if (count == 0)
            kept << QFileInfo(bad).fileName(); // a digest is made of any bytes
        // The added name has to take its sorted place, as modePaths returns a sorted list: cut.jpg
        // belongs before p1.png.
        kept.sort();
        QCOMPARE(modePaths(*f), kept);
        QCOMPARE(s.end.count(), 1);
        const QString end = s.texts(s.end).at(0);
        const QString log = QString::fromUtf8(TestSupport::readFile(logPath));
        const QString line = "Left out, " + why + ": " + bad + "\n";
        // The MD5 mode took the broken picture like any other file, so neither the end text nor
        // the log may speak of left-out files.
        if (count == 0) {
            QVERIFY2(kSecText.match(end).hasMatch(), qPrintable(end));
            QVERIFY2(!log.contains("Left out, "), qPrintable(log));
            return;
        }
        QVERIFY2(end.startsWith(QStringLiteral("%1 files left out, see the log / ").arg(count)),
                 qPrintable(end + "\n" + log));
        // The offset 3 is the length of " / ". What follows has to be the plain time, so the count
        // is the one addition to the end text.
        QVERIFY2(kSecText.match(end.mid(end.indexOf(" / ") + 3)).hasMatch(), qPrintable(end));
        QCOMPARE(log.count(line), 1);
        // The path may not appear in any other line either, which would show that the file had
        // been reported twice in different words.
        QCOMPARE(log.count(bad), 1);
        QVERIFY2(log.contains(QStringLiteral("AddTarget: %1 files left out, each logged above").arg(count)),
                 qPrintable(log));
    }

    // A target that names nothing is no empty success: with another target the search runs and
    // its end counts it; alone it starts nothing and says so.
    void missingTargetIsSaid_data()
    {
        QTest::addColumn<bool>("withTree");
        QTest::newRow("beside a folder") << true;
        QTest::newRow("alone") << false;
    }
    void missingTargetIsSaid()
    {
        QFETCH(bool, withTree);
        // Never created, so neither a file nor a folder answers to it.
        const QString missing = tmp.filePath("no/such/folder");
        QStringList targets{missing};
        if (withTree)
            targets << newTree();
        auto f = newFrame(int(MatchMode::BIN_FILE));
        Spies s(f.get());
        f->slotAddTarget(targets);
        // With no valid target the slot decides before it returns, so the message can be checked
        // without waiting for events.
        if (!withTree) {
            QVERIFY(!f->workerRunning());
            QCOMPARE(s.texts(s.message), QStringList{"1 target(s) not found"});
            QCOMPARE(s.start.count(), 0);
            return;
        }
        runToEnd(*f);
        // The missing target does not disturb the other one: all four files of the tree are there.
        QCOMPARE(modePaths(*f).size(), 4);
        QCOMPARE(s.end.count(), 1);
        const QString end = s.texts(s.end).at(0);
        // This note follows the time, whereas the left-out count of leftOutCounted comes in front
        // of it.
        QVERIFY2(end.endsWith(" / 1 target(s) not found"), qPrintable(end));
    }

    // Without a log the end text does not send the user to one: it says how to get the list.
    void leftOutWithoutLog()
    {
        const QString root = tmp.filePath("leftoutnolog");
        makeTree(root);
        QVERIFY(PhotoFixture::photo(320, 240, 3).save(root + "/cut.jpg", "JPG"));
        const QByteArray whole = TestSupport::readFile(root + "/cut.jpg");
        QVERIFY(TestSupport::writeFile(root + "/cut.jpg", whole.left(whole.size() / 2)));
        // A mode that decodes is needed here; the MD5 mode would take the cut picture and leave
        // nothing out. Logging stays off because the test neither sets B_LOG nor opens a log.
        auto f = newFrame(int(MatchMode::AVGHASH_FILE));
        Spies s(f.get());
        f->slotAddTarget({root});
        runToEnd(*f);
        QCOMPARE(s.end.count(), 1);
        const QString end = s.texts(s.end).at(0);
        QVERIFY2(end.startsWith("1 files left out (start ruvo with -log to list them) / "), qPrintable(end));
    }

    // A dust box inside the searched tree is left out (nothing in it pairs with its original)
    // and the end text says so beside the time, as it says the other left-out entries.
    void dustBoxLeftOutIsSaid_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "1 folder left out: the dust box";
        QTest::newRow("two") << 2 << "2 folders left out: dust boxes";
    }
    void dustBoxLeftOutIsSaid()
    {
        QFETCH(int, boxes);
        QFETCH(QString, text);
        const QString root = newTree();
        for (int i = 0; i < boxes; ++i) {
            const QString box = root + QStringLiteral("/box%1").arg(i);
            // The marker file makes the folder a dust box; its content is empty. It is written
            // first because that also creates the folder, which QFile::copy would not do.
            QVERIFY(TestSupport::writeFile(box + "/.ruvo_dust", QByteArray()));
            QVERIFY(QFile::copy(root + "/p1.png", box + "/p1.png"));
        }
        auto f = newFrame(int(MatchMode::BIN_FILE));
        Spies s(f.get());
        f->slotAddTarget({root});
        runToEnd(*f);
        // A searched box would add its copy as a third or fourth "p1.png". Two of them prove that
        // the box was skipped.
        QCOMPARE(modePaths(*f), QStringList({"p1.png", "p1.png", "p1copy.png", "p7.png"}));
        QCOMPARE(s.end.count(), 1);
        const QString end = s.texts(s.end).at(0);
        QVERIFY2(end.startsWith(text + " / "), qPrintable(end));
        QVERIFY2(kSecText.match(end.mid(text.size() + 3)).hasMatch(), qPrintable(end));
    }

    // ---- add target ----
    // ---- add target ----

    void addTarget_data() { addFileModeColumn(); }
    void addTarget()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = newFrame(mode);
        Spies s(f.get());
        // the rows come one by one as the edges arrive, each with sorting off
        QSignalSpy inserted(f->ui.table->model(), &QAbstractItemModel::rowsInserted);
        // Stays -1 if the end signal never comes, which the check for at least 3 rows then
        // reports.
        int rowsAtEnd = -1;
        // The row count is taken at the moment of the end signal. Comparing it with the count
        // after runToEnd shows that no row arrives after the end was announced.
        connect(f.get(), &FrmFileResult::sig_StatusProgressEnd, this, [&] { rowsAtEnd = f->ui.table->rowCount(); });
        f->slotAddTarget({root});
        // From here to runToEnd no events are processed, so these checks see what the slot itself
        // did: menu locked, start text sent, worker in its slot and sorting off.
        QCOMPARE(s.lock.count(), 1);
        QCOMPARE(s.texts(s.start), QStringList{"add target..."});
        // In Qt's progress bars a range from 0 to 0 means busy without a known total; the number
        // of files is not known before the walk.
        QCOMPARE(s.range.first(), (QList<QVariant>{0, 0}));
        QVERIFY(f->thAddTarget);
        // With sorting on, Qt may move a row as soon as its sort cell is set, and the remaining
        // cells would then land in another row.
        QVERIFY(!f->ui.table->isSortingEnabled());
        QVERIFY(!f->actSortable->isEnabled());
        QCOMPARE(s.unlock.count(), 0);
        runToEnd(*f);
        QCOMPARE(s.unlock.count(), 1);
        QCOMPARE(s.end.count(), 1);
        QVERIFY2(kSecText.match(s.texts(s.end).first()).hasMatch(), qPrintable(s.texts(s.end).first()));
        QCOMPARE(modePaths(*f), QStringList({"p1.png", "p1.png", "p1copy.png", "p7.png"}));
        QVERIFY(rowOf(*f, root + "/p1.png", root + "/p1copy.png") >= 0);
        // The three equal files make three pairs in every mode. The similarity modes may also pair
        // them with p7, hence a lower bound here and the exact number for the MD5 mode only.
        QVERIFY(rowsAtEnd >= 3);
        QCOMPARE(f->ui.table->rowCount(), rowsAtEnd);
        // As many insert signals as rows means that the rows came singly and that the table was
        // not refilled at the end.
        QCOMPARE(inserted.count(), rowsAtEnd);
        if (mode == int(MatchMode::BIN_FILE))
            QCOMPARE(rowsAtEnd, 3);
        // sorting comes back from TABLE_SORT
        QVERIFY(f->ui.table->isSortingEnabled());
        QVERIFY(f->actSortable->isEnabled());
        QVERIFY(!f->bSortLock);
        QCOMPARE(f->strDataPath, root);
    }

    void addTargetSortFromSetting()
    {
        // off before the start, on after: the end follows TABLE_SORT, not the state before
        auto f = newFrame(int(MatchMode::BIN_FILE));
        f->ui.table->setSortingEnabled(false);
        f->slotAddTarget({newTree()});
        runToEnd(*f);
        QVERIFY(f->ui.table->isSortingEnabled());
        // Now the other way round: the table is sorting when the run starts, and the setting turns
        // it off at the end.
        ini()->setBool(IniKey::TABLE_SORT, false);
        f->ui.table->setSortingEnabled(true);
        f->slotAddTarget({newTree()});
        runToEnd(*f);
        QVERIFY(!f->ui.table->isSortingEnabled());
    }

    // The rows of a search come in the order its pairs arrive, up to VIEW_LIMIT_EDGE. When a
    // flow ends with pairs that found no room, the table is rebuilt from the sorted pairs, so
    // that the rows on show are the best ones; under the cap the rows stay as they came.
    // a/ holds four pictures under two names each ("1:0", found first); m/ and z/ hold three
    // pictures under the same names ("1:1", found last).
    void bestRowsUnderTheCap_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("twoTargets");  // a/ searched first, then m/ and z/ added
        QTest::addColumn<QStringList>("keys"); // the rows' similarity cells, sorted
        // Four pairs from a/ and three from m/ and z/. The list is in sorted order because the
        // test sorts the cells before it compares.
        const QStringList all{"1:0", "1:0", "1:0", "1:0", "1:1", "1:1", "1:1"};
        QTest::newRow("everything shown") << 1000 << false << all;
        // A limit of 0 means no cap, not an empty table.
        QTest::newRow("no limit") << 0 << false << all;
        // The first three rows to arrive are "1:0" pairs from a/. They have to give way to the
        // three "1:1" pairs found later.
        QTest::newRow("over the cap") << 3 << false << QStringList{"1:1", "1:1", "1:1"};
        QTest::newRow("over the cap, one more") << 4 << false << QStringList{"1:0", "1:1", "1:1", "1:1"};
        // Here the cap is already filled by the first search, so the second one has to push out
        // rows of an earlier run.
        QTest::newRow("over the cap after an add") << 3 << true << QStringList{"1:1", "1:1", "1:1"};
    }
    void bestRowsUnderTheCap()
    {
        QFETCH(int, limit);
        QFETCH(bool, twoTargets);
        QFETCH(QStringList, keys);
        static int n = 0;
        const QString root = tmp.filePath(QStringLiteral("cap%1").arg(++n));
        for (int i = 0; i < 4; ++i) {
            // Plain text under a .png name is enough, as the MD5 mode does not decode. Every
            // number gives different bytes, so a file pairs with its own double only and the total
            // stays at 4 + 3 = 7 pairs.
            const QByteArray bytes = "pair " + QByteArray::number(i);
            QVERIFY(TestSupport::writeFile(root + QStringLiteral("/a/c%1.png").arg(i), bytes));
            QVERIFY(TestSupport::writeFile(root + QStringLiteral("/a/c%1dup.png").arg(i), bytes));
        }
        for (int i = 0; i < 3; ++i) {
            const QByteArray bytes = "same name " + QByteArray::number(i);
            for (const char* folder : {"/m", "/z"})
                QVERIFY(TestSupport::writeFile(root + folder + QStringLiteral("/d%1.png").arg(i), bytes));
        }
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, limit);
        auto f = newFrame(int(MatchMode::BIN_FILE));
        QTableWidget* table = f->ui.table;
        // Filling the table only inserts rows, so a removal shows that it was rebuilt.
        QSignalSpy removed(table->model(), &QAbstractItemModel::rowsRemoved);
        if (twoTargets) {
            f->slotAddTarget({root + "/a"});
            runToEnd(*f);
            // a/ alone has four pairs and the cap is 3, so one pair has no row even before the
            // second search.
            QCOMPARE(table->rowCount(), 3);
            f->slotAddTarget({root + "/m", root + "/z"});
        } else {
            f->slotAddTarget({root});
        }
        runToEnd(*f);
        // The cap limits the table and not the data: all seven pairs are in the data set whatever
        // the limit is.
        QCOMPARE(f->data()->edgeCount(1), 7);
        QStringList shown;
        for (int r = 0; r < table->rowCount(); ++r)
            shown << table->item(r, FrmColumn::NameE)->text();
        shown.sort();
        QCOMPARE(shown, keys);
        // every row still tied to its two nodes
        for (int r = 0; r < table->rowCount(); ++r) {
            // A rebuild makes new cells, so the map from cells to nodes has to be filled again. A
            // missing entry gives a null pointer here.
            QVERIFY(f->mItemNode.value(table->item(r, FrmColumn::NameNA)));
            QVERIFY(f->mItemNode.value(table->item(r, FrmColumn::NameNB)));
        }
        // a table with room for every pair is left as the rows came: no rebuild
        if (limit < 1 || limit >= 7)
            QCOMPARE(removed.count(), 0);
        QVERIFY(table->isSortingEnabled());
    }

    void dataPathRule()
    {
        const QString root = newTree();
        const QString file = tmp.filePath("single.png");
        QVERIFY(save(PhotoFixture::photo(64, 48, 3), file));
        auto f = newFrame(int(MatchMode::BIN_FILE));
        // The file stands first on purpose, to show that the data path is taken from the first
        // folder and not from the first entry.
        f->slotAddTarget({file, root});
        // the first folder of the list, while the worker gets the whole list
        QCOMPARE(f->strDataPath, root);
        runToEnd(*f);
        QVERIFY(modePaths(*f).contains("single.png"));
        QVERIFY(modePaths(*f).contains("p7.png"));

        // A data path that is already set stays: a later search of another folder does not replace
        // it.
        const QString other = newTree();
        f->slotAddTarget({other});
        runToEnd(*f);
        QCOMPARE(f->strDataPath, root);

        auto g = newFrame(int(MatchMode::BIN_FILE));
        g->slotAddTarget({file});
        // A list without a folder leaves the data path empty.
        QCOMPARE(g->strDataPath, QString());
        runToEnd(*g);
    }

    void addTargetLog_data() { addFileModeColumn(); }
    void addTargetLog()
    {
        QFETCH(int, mode);
        const QString logPath = tmp.filePath(QStringLiteral("log-%1.txt").arg(mode));
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        const QString root = newTree();
        auto f = newFrame(mode);
        f->slotAddTarget({root});
        runToEnd(*f);
        // A second run, stopped at once, so that the log also receives the STOP line checked at
        // the end.
        f->slotAddTarget({big});
        f->slotProgressStop(true);
        runToEnd(*f);
        AuxLog::close();
        const QString log = QString::fromUtf8(TestSupport::readFile(logPath));
        const QString info = AuxLog::prefix(AuxLog::Info);
        // Looks for a whole line: start of the text or a line break, the info prefix, the pattern,
        // a line break. The argument is a regular expression, so literal text such as a path has
        // to be escaped by the caller.
        auto has = [&](const QString& pattern) {
            return log.contains(QRegularExpression("(^|\\n)" + QRegularExpression::escape(info) + pattern + "\\n"));
        };
        QVERIFY2(has(QRegularExpression::escape("AddTarget " + root)), qPrintable(log));
        // The similarity limit is logged only by the modes that use one, so the line has to be
        // missing in the MD5 mode.
        QCOMPARE(has("  ViewSimValLimitEdge:0\\.7"), mode != int(MatchMode::BIN_FILE));
        QVERIFY(has("  mem:[0-9]+"));
        // A second memory line carries the difference in brackets, which may be negative. It
        // cannot satisfy the check above, because that pattern needs the line to end after the
        // number.
        QVERIFY(has("  mem:[0-9]+ \\(-?[0-9]+\\)"));
        QVERIFY(has("  time:[0-9.e+]+"));
        // The tree has four files in every mode. The pair count depends on the mode, so it is left
        // open.
        QVERIFY(has("  N:4 / E:[0-9]+ / V:[0-9]+"));
        QVERIFY(has("STOP AddTarget"));
    }

    // ---- stop ----

    void stopFlow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("stopText");
        for (int mode : kFileModes) {
            QTest::newRow(qPrintable(fileModeName(mode) + " add target")) << mode << 0 << "add target..."
                                                                          << "add target stop";
            QTest::newRow(qPrintable(fileModeName(mode) + " re-edge")) << mode << 1 << "ReEdge..."
                                                                       << "ReEdge stop";
            QTest::newRow(qPrintable(fileModeName(mode) + " re-node")) << mode << 2 << "ReNode..."
                                                                       << "ReNode stop";
        }
    }
    void stopFlow()
    {
        QFETCH(int, mode);
        QFETCH(int, flow);
        QFETCH(QString, startText);
        QFETCH(QString, stopText);
        // the other flows run with one worker
        ini()->setBool(IniKey::BUN, true);
        ini()->setInt(IniKey::N_THREAD, 8);
        // Re-edge and re-node need data to work on, so those flows begin with a finished search of
        // a small tree. The gate is built after it and holds the run that is stopped.
        auto f = flow == 0 ? newFrame(mode) : searched(mode, newTree());
        EndGate gate;
        Spies s(f.get());
        if (flow == 0)
            f->slotAddTarget({big});
        else if (flow == 1)
            f->slotReEdge();
        else
            f->slotReNode();
        // Read straight after the start, before any event could empty the slot again.
        ThreadPipeline* worker = flow == 0 ? f->thAddTarget : (flow == 1 ? f->thReEdge : f->thReNode);
        QVERIFY(worker);
        QCOMPARE(s.texts(s.start), QStringList{startText});
        f->slotProgressStop(true);
        // The stop text is sent by the stop slot itself, while the worker is still running. The
        // worker's own end text follows later as the second one.
        QCOMPARE(s.texts(s.end), QStringList{stopText});
        QCOMPARE(s.unlock.count(), 1);
        QCOMPARE(s.stop.count(), 1);
        QVERIFY(f->bProgressStop);
        // the stopped worker stays in its slot until its own end
        QVERIFY(f->workerRunning());
        runToEnd(*f);
        QCOMPARE(s.end.count(), 2);
        QString last = s.texts(s.end).at(1);
        if (flow == 0) {
            // a stopped search says that its result is partial
            const QRegularExpression partial("^stopped after ([0-9]+) of ([0-9]+) files / ");
            const QRegularExpressionMatch m = partial.match(last);
            QVERIFY2(m.hasMatch(), qPrintable(last));
            QVERIFY(m.captured(1).toInt() <= m.captured(2).toInt());
            // The search was stopped right after its start, so it cannot have finished all 60
            // pictures. The gate does not ensure this: it holds the end of a run and not the work
            // before it.
            QVERIFY(m.captured(1).toInt() < 60);
            last = last.mid(m.capturedLength());
        } else {
            // so does a stopped re-edge or re-node
            QVERIFY2(last.startsWith("stopped, the result is partial / "), qPrintable(last));
            last = last.mid(QString("stopped, the result is partial / ").size());
        }
        QVERIFY2(kSecText.match(last).hasMatch(), qPrintable(last));
        // The stop unlocks the menu and the worker's end unlocks it again, against a single lock.
        // A receiver must therefore treat unlock as a state and not count locks against unlocks.
        QCOMPARE(s.unlock.count(), 2);
        QCOMPARE(s.lock.count(), 1);
        QVERIFY(f->ui.table->isSortingEnabled());
    }

    void stopWithoutWorker()
    {
        auto f = newFrame(int(MatchMode::BIN_FILE));
        // Brings the table into the state a running flow leaves it in, without starting one, so
        // that the stop has something to undo.
        f->setTableSortingDisable();
        f->lockTableSortForThread();
        QVERIFY(!f->ui.table->isSortingEnabled());
        Spies s(f.get());
        f->slotProgressStop(false);
        QVERIFY(f->bProgressStop);
        QCOMPARE(s.stop.count(), 1);
        QCOMPARE(s.unlock.count(), 1);
        // Nothing was running, so there is no end to announce, although the lock is undone and the
        // stop is reported.
        QCOMPARE(s.end.count(), 0);
        QVERIFY(f->ui.table->isSortingEnabled());
        QVERIFY(f->actSortable->isEnabled());
    }

    // A new start while the stopped worker still runs is refused; the old worker's end then
    // empties its own slot, and the next start runs.
    void startWhileStoppedWorkerRuns_data() { addFileModeColumn(); }
    void startWhileStoppedWorkerRuns()
    {
        QFETCH(int, mode);
        ini()->setBool(IniKey::BUN, true);
        // The rule has to hold for a single worker and for eight. Frame, gate and spies are built
        // anew in each round, so the counts start from zero.
        for (int workers : {1, 8}) {
            ini()->setInt(IniKey::N_THREAD, workers);
            auto f = newFrame(mode);
            EndGate gate;
            Spies s(f.get());
            f->slotAddTarget({big});
            ThreadPipeline* old = f->thAddTarget;
            f->slotProgressStop(true);
            QVERIFY(old->isRunning());
            // Both starts have to be refused, which gives the two equal messages below. The slot's
            // pointer, the lock count and the start texts show that neither left a trace.
            f->slotAddTarget({big});
            f->slotReTarget();
            QCOMPARE(f->thAddTarget, old);
            QCOMPARE(s.lock.count(), 1);
            QCOMPARE(s.texts(s.message),
                     QStringList({"busy: the last run is still ending", "busy: the last run is still ending"}));
            QCOMPARE(s.texts(s.start), QStringList{"add target..."});
            runToEnd(*f);
            QCOMPARE(s.end.count(), 2);

            f->slotAddTarget({newTree()});
            // The second lock belongs to this new start; the refused ones did not lock.
            QCOMPARE(s.lock.count(), 2);
            QVERIFY(f->thAddTarget);
            runToEnd(*f);
            QCOMPARE(s.end.count(), 3);
            // A plain time without "stopped after": the stop of the earlier run does not carry
            // over to this one.
            QVERIFY(kSecText.match(s.texts(s.end).last()).hasMatch());
        }
    }

    // A stopped worker that has not ended yet still works on the data set: nothing may empty,
    // refill or write it meanwhile.
    void dataJobsWaitForWorker_data() { addFileModeColumn(); }
    void dataJobsWaitForWorker()
    {
        QFETCH(int, mode);
        const QString saved = newTree() + "/saved.ruvo";
        auto f = newFrame(mode);
        EndGate gate;
        Spies s(f.get());
        f->slotAddTarget({big});
        ThreadPipeline* old = f->thAddTarget;
        f->slotProgressStop(true);
        QVERIFY(old->isRunning());
        const QString path = f->strDataPath;
        // Five calls that would read, replace or empty the data, each of which has to be refused
        // with its own message; hence the size of 5 below. The set then folds them into one text,
        // which shows that all five are the same.
        QVERIFY(!f->slotSave(saved, true));
        QVERIFY(!f->slotLoad(saved));
        QVERIFY(!f->slotLoadAdd(saved));
        f->slotInit();
        f->slotClearCache();
        QCOMPARE(f->thAddTarget, old);
        // An unchanged path shows that slotInit was refused before it cleared anything.
        QCOMPARE(f->strDataPath, path);
        QVERIFY(!QFileInfo::exists(saved));
        const QStringList messages = s.texts(s.message);
        QCOMPARE(messages.size(), 5);
        QCOMPARE(QSet<QString>(messages.begin(), messages.end()).values(),
                 QStringList{"busy: the last run is still ending"});
        runToEnd(*f);
        // The stopped search may have left few nodes or none, so a complete search makes sure that
        // there is something to save.
        f->slotAddTarget({newTree()});
        runToEnd(*f);
        const int nodes = f->data()->nodeCount(0);
        QVERIFY(nodes > 0);
        QVERIFY(f->slotSave(saved, true));
        // Emptied in between, so that the node count after the load can only come from the file.
        f->slotInit();
        QCOMPARE(f->data()->nodeCount(0), 0);
        QVERIFY(f->slotLoad(saved));
        QCOMPARE(f->data()->nodeCount(0), nodes);
    }

    // An end slot that is not called by its slot's worker leaves that worker alone.
    void endSlotKeepsAnotherWorker()
    {
        auto f = newFrame(int(MatchMode::BIN_FILE));
        Spies s(f.get());
        f->slotAddTarget({big});
        ThreadPipeline* running = f->thAddTarget;
        // Called directly by the test and not through the signal of the worker in the slot. Taken
        // for a real end, it would clear the slot and unlock the menu while the search still runs.
        f->slotAddNewEdgeEnd();
        QCOMPARE(f->thAddTarget, running);
        QCOMPARE(s.end.count(), 0);
        QCOMPARE(s.unlock.count(), 0);
        f->slotProgressStop(true);
        runToEnd(*f);
        // The stop text and the worker's own end: the stray call added none.
        QCOMPARE(s.end.count(), 2);
    }

    void destroyWhileRunning_data() { addFileModeColumn(); }
    void destroyWhileRunning()
    {
        QFETCH(int, mode);
        auto f = newFrame(mode);
        f->slotAddTarget({big});
        QVERIFY(f->thAddTarget);
        // Destroyed in the middle of a search, with neither a stop nor a wait, so the frame has to
        // deal with its worker itself.
        f.reset();
        auto g = searched(mode, newTree());
        g->slotReNode();
        QVERIFY(g->thReNode);
        // The second case: the worker has been told to stop but has not ended when its frame goes.
        g->slotProgressStop(true);
        g.reset();
        // nothing of the deleted frames may run later
        QTest::qWait(50);
    }

    // ---- re-edge and re-node ----

    void reEdgePrompt_data() { addFileModeColumn(); }
    void reEdgePrompt()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        Spies s(f.get());
        // Cancel first: the prompt and its bound can be checked while the frame is left untouched
        // for the real run below.
        answers.ok = false;
        f->slotReEdge();
        QCOMPARE(answers.calls, 1);
        QCOMPARE(answers.title, QString("ReEdge Skip Index"));
        Data* ds = f->data();
        // The upper bound counts what re-edge goes through, which differs by mode: digests in the
        // MD5 mode, where the three copies of p1 share one, and buckets plus existing edges in the
        // similarity modes.
        int max = 0;
        if (mode == int(MatchMode::BIN_FILE))
            max = 2; // the digests of p1 and p7
        else if (mode == int(MatchMode::OPENCV_FILE))
            max = static_cast<FrmOpenCVFileResultBase*>(f.get())->dataSet.countBuckets() + ds->edgeCount(1);
        else
            max = static_cast<FrmAvgHashFileResultBase*>(f.get())->dataSet.countBuckets() + ds->edgeCount(1);
        QCOMPARE(answers.max, max);
        QCOMPARE(answers.label, QStringLiteral("Skip [0 ~ %1] = ").arg(max));
        // Cancel: nothing more
        QCOMPARE(s.count(), 0);
        QVERIFY(!f->thReEdge);

        answers.ok = true;
        f->slotReEdge();
        QCOMPARE(s.lock.count(), 1);
        QCOMPARE(s.texts(s.start), QStringList{"ReEdge..."});
        runToEnd(*f);
        QCOMPARE(s.unlock.count(), 1);
        QVERIFY(kSecText.match(s.texts(s.end).value(0)).hasMatch());
        // Re-edge has to leave the known pair in the table, whether kept or found again.
        QVERIFY(rowOf(*f, root + "/p1.png", root + "/p1copy.png") >= 0);

        // a selected row: no prompt
        f->ui.table->selectRow(0);
        f->slotReEdge();
        // Still 2, from the cancelled and the accepted prompt: a selection replaces the question.
        QCOMPARE(answers.calls, 2);
        QVERIFY(f->thReEdge);
        runToEnd(*f);
        QCOMPARE(s.end.count(), 2);
    }

    void reNodePrompt_data() { addFileModeColumn(); }
    void reNodePrompt()
    {
        QFETCH(int, mode);
        auto f = searched(mode, newTree());
        Spies s(f.get());
        answers.ok = false;
        f->slotReNode();
        QCOMPARE(answers.calls, 1);
        QCOMPARE(answers.title, QString("Update All Node / Skip Index"));
        // The bound is the number of nodes, one for each of the tree's four files.
        QCOMPARE(answers.label, QString("No Selected, Update All Node.\nSkip [0 ~ 4] = "));
        QCOMPARE(answers.max, 4);
        QCOMPARE(s.count(), 0);

        answers.ok = true;
        f->slotReNode();
        QCOMPARE(s.texts(s.start), QStringList{"ReNode..."});
        QCOMPARE(s.lock.count(), 1);
        runToEnd(*f);
        QCOMPARE(s.unlock.count(), 1);
        QVERIFY(kSecText.match(s.texts(s.end).value(0)).hasMatch());

        f->ui.table->selectRow(0);
        f->slotReNode();
        QCOMPARE(answers.calls, 2);
        QVERIFY(f->thReNode);
        runToEnd(*f);
        QCOMPARE(s.end.count(), 2);
    }

    // The end text's time is the job's: a question answered after a while does not count.
    void promptTimeNotCounted_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("reEdge");
        for (int mode : kFileModes) {
            QTest::newRow(qPrintable(fileModeName(mode) + " ReEdge")) << mode << true;
            QTest::newRow(qPrintable(fileModeName(mode) + " ReNode")) << mode << false;
        }
    }
    void promptTimeNotCounted()
    {
        QFETCH(int, mode);
        QFETCH(bool, reEdge);
        auto f = searched(mode, newTree());
        Spies s(f.get());
        // Set after the first search, just before the prompt it is meant for.
        answers.waitMs = 600;
        if (reEdge)
            f->slotReEdge();
        else
            f->slotReNode();
        QCOMPARE(answers.calls, 1);
        runToEnd(*f);
        const QString end = s.texts(s.end).value(0);
        QVERIFY2(kSecText.match(end).hasMatch(), qPrintable(end));
        // Takes the part before the first space: "0.0123 [sec]" gives 0.0123.
        const double sec = end.section(' ', 0, 0).toDouble();
        // A clock started before the prompt would show at least the 0.6 seconds of waiting. The
        // job itself has four small pictures and has to stay below that.
        QVERIFY2(sec < 0.6, qPrintable(end));
    }

    void guardsOnEmptyData_data() { addFileModeColumn(); }
    void guardsOnEmptyData()
    {
        QFETCH(int, mode);
        auto f = newFrame(mode);
        Spies s(f.get());
        // With no nodes the slots return before they ask, lock or start anything.
        f->slotReEdge();
        f->slotReNode();
        QCOMPARE(s.count(), 0);
        QCOMPARE(answers.calls, 0);
        QVERIFY(!f->workerRunning());
    }

    // ---- the workers' signals ----

    // A pair reported as no longer matching: its row goes when the test fails, and its edge
    // with it unless the edge's level is above EDGE_LEVEL_DEF.
    void updateEdgeView_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("belowLimit"); // the pair's similarity just below the edge limit, else at it
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("rowKept");
        QTest::addColumn<bool>("edgeKept");
        const int bin = int(MatchMode::BIN_FILE);
        // Equal bytes under another name still match as "1:0", so the report changes nothing.
        QTest::newRow("Bin still 1:0") << bin << "copy.png" << false << 1 << true << true;
        QTest::newRow("Bin no match") << bin << "other.png" << false << 1 << false << false;
        // Level 2 is above the default and level 1 is not. The row goes in both cases; only the
        // edge is kept here.
        QTest::newRow("Bin no match, level above default") << bin << "other.png" << false << 2 << false << true;
        for (int mode : {int(MatchMode::OPENCV_FILE), int(MatchMode::AVGHASH_FILE)}) {
            const QString m = fileModeName(mode);
            // A similarity equal to the limit still counts as a match.
            QTest::newRow(qPrintable(m + " at the limit")) << mode << "near.png" << false << 1 << true << true;
            QTest::newRow(qPrintable(m + " just below")) << mode << "near.png" << true << 1 << false << false;
            QTest::newRow(qPrintable(m + " level above default")) << mode << "near.png" << true << 2 << false << true;
        }
    }
    void updateEdgeView()
    {
        QFETCH(int, mode);
        QFETCH(QString, partner);
        QFETCH(bool, belowLimit);
        QFETCH(int, level);
        QFETCH(bool, rowKept);
        QFETCH(bool, edgeKept);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);
        const QString root = tmp.filePath(QStringLiteral("view%1").arg(QTest::currentDataTag()));
        QImage a1 = PhotoFixture::photo(320, 240, 1);
        QVERIFY(save(a1, root + "/a.png"));
        QVERIFY(QFile::copy(root + "/a.png", root + "/copy.png"));
        QVERIFY(save(PhotoFixture::photo(320, 240, 7), root + "/other.png"));
        // The temporary painter ends with this statement, so the drawing is complete before the
        // image is saved. Grey covers 120 of 320 columns, which gives a picture that is related to
        // a.png but not equal to it.
        QPainter(&a1).fillRect(0, 0, 120, 240, Qt::gray);
        QVERIFY(save(a1, root + "/near.png"));
        auto f = newFrame(mode);
        Data* ds = f->data();
        Node* a = FileModeRuns::fileNode(ds, root + "/a.png", 1);
        Node* b = FileModeRuns::fileNode(ds, root + "/" + partner, 1);
        QVERIFY(a && b);
        float sim = 0.0f;
        // The MD5 mode gets "1:0" even for other.png: that edge claims a match the files do not
        // have, which is what the slot has to discover. The other modes use the measured text and
        // keep the value for setting the limit.
        const QByteArray key = mode == int(MatchMode::BIN_FILE) ? QByteArray("1:0") : ds->simTextLocked(a, b, &sim);
        auto* e = new Edge(ds->newEID(), key, level);
        ds->addEdge(a, b, e, 1);
        {
            // addEdge_unlock is called with the frame's mutex held. The block ends the lock before
            // the slot is called, which would otherwise hang if it took the same mutex.
            QMutexLocker lock(&f->mutex);
            f->addEdge_unlock(e);
        }
        QCOMPARE(f->ui.table->rowCount(), 1);
        if (mode != int(MatchMode::BIN_FILE)) {
            // The smallest float above the measured value, so the pair misses the limit by a
            // single step: 0.75 would give about 0.75000006. Aiming at 2 makes the step go upwards
            // even from 1.0.
            const float limit = belowLimit ? std::nextafter(sim, 2.0f) : sim;
            ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, double(limit));
        }
        f->slotUpdateEdgeView(a, b);
        QCOMPARE(f->ui.table->rowCount(), rowKept ? 1 : 0);
        // A row has two name cells, each with an entry in the map. Both have to go with the row,
        // or they would point to deleted cells.
        QCOMPARE(f->mItemNode.size(), rowKept ? 2 : 0);
        QCOMPARE(ds->findEdge(a, b) != nullptr, edgeKept);
        // a pair without a row changes nothing
        f->slotUpdateEdgeView(b, b);
        QCOMPARE(ds->nodeCount(1), 2);
    }

    // A pair reported after one of its nodes has left the data set: the node is not read, and
    // the row waits for that node's own sig_deleteNode.
    void updateEdgeViewAfterNodeLeft_data() { addFileModeColumn(); }
    void updateEdgeViewAfterNodeLeft()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        const int row = rowOf(*f, root + "/p1.png", root + "/p1copy.png");
        QVERIFY(row >= 0);
        Node* a = f->mItemNode.value(f->ui.table->item(row, FrmColumn::NameNA));
        Node* b = f->mItemNode.value(f->ui.table->item(row, FrmColumn::NameNB));
        const int rows = f->ui.table->rowCount();
        // Taken out of the data set first and then deleted by the test. From here on b is only an
        // address to compare, and reading through it would be an error.
        f->data()->removeNode(b);
        delete b;
        f->slotUpdateEdgeView(a, b);
        // The slot finds that b is no longer in the data set and leaves the row alone.
        QCOMPARE(f->ui.table->rowCount(), rows);
        f->slotDeleteNode(b);
        QVERIFY(f->ui.table->rowCount() < rows);
    }

    void updateEdge_data() { addFileModeColumn(); }
    void updateEdge()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        Data* ds = f->data();
        const int row = rowOf(*f, root + "/p1.png", root + "/p1copy.png");
        QVERIFY(row >= 0);
        QTableWidget* t = f->ui.table;
        // With sorting on, the new cell text could move the row, and the checks below would look
        // at another pair.
        t->setSortingEnabled(false);
        Node* a = f->mItemNode.value(t->item(row, FrmColumn::NameNA));
        Node* b = f->mItemNode.value(t->item(row, FrmColumn::NameNB));
        Edge* e = ds->findEdge(a, b);
        QVERIFY(e);
        const QByteArray key = mode == int(MatchMode::BIN_FILE) ? QByteArray("0:0") : QByteArray("0.85");
        // The key is changed through the data set and not written to the edge directly, unlike the
        // level below.
        QVERIFY(ds->setEdgeKey(e, key));
        e->level = 7;
        const int rows = t->rowCount();
        f->slotUpdateEdge(e);
        QCOMPARE(t->rowCount(), rows);
        QCOMPARE(t->item(row, FrmColumn::NameE)->text(), QString::fromLatin1(key));
        QCOMPARE(t->item(row, FrmColumn::LevelE)->text(), QString("7"));
        if (mode == int(MatchMode::BIN_FILE)) {
            QCOMPARE(t->item(row, FrmColumn::NameE)->background().color(), QColor("#ffc0c0"));
            QCOMPARE(t->item(row, FrmColumn::NameE)->toolTip(), QString("diff feature"));
        } else {
            // The range from the limit 0.7 up to 1.0 is spread over 0 to 1, so 0.85 lies in the
            // middle: 0.15 / 0.3 = 0.5.
            const float x = (0.85f - 0.7f) / (1.0f - 0.7f);
            QCOMPARE(t->item(row, FrmColumn::NameE)->background().color(), AuxGui::simValColor(x));
        }

        // an edge whose pair has no row adds none
        f->removeNodeRows(a);
        const int left = t->rowCount();
        QVERIFY(left < rows);
        f->slotUpdateEdge(e);
        QCOMPARE(t->rowCount(), left);
    }

    // A node the data set gave up: its rows go, the node itself is never read.
    void deleteNode_data() { addFileModeColumn(); }
    void deleteNode()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        Data* ds = f->data();
        QTableWidget* t = f->ui.table;
        const int row = rowOf(*f, root + "/p1.png", root + "/p1copy.png");
        QVERIFY(row >= 0);
        Node* gone = f->mItemNode.value(t->item(row, FrmColumn::NameNB));
        QVERIFY(gone);
        // Counted before the node goes. In the MD5 mode each copy of p1 is in two of the three
        // rows, so one row remains.
        const int rowsOfGone = f->itemsOfNode(gone).size();
        QVERIFY(rowsOfGone >= 1);
        const int rows = t->rowCount();
        ds->removeNode(gone);
        delete gone;
        // Passes the address of a deleted node. The frame may use it as a key to find the rows and
        // must not look inside.
        f->slotDeleteNode(gone);
        QCOMPARE(t->rowCount(), rows - rowsOfGone);
        QVERIFY(f->itemsOfNode(gone).isEmpty());
        // A null node is accepted and changes nothing.
        f->slotDeleteNode(nullptr);
        QCOMPARE(t->rowCount(), rows - rowsOfGone);
    }

    // While a worker is in its slot no node is deleted here.
    void nodeDeleteWaitsForWorker()
    {
        const QString root = newTree();
        auto f = searched(int(MatchMode::BIN_FILE), root);
        Node* node = f->data()->findNode(root + "/p7.png", 1);
        QVERIFY(node);
        Spies s(f.get());
        // A selected row lets re-node start without a prompt.
        f->ui.table->selectRow(0);
        f->slotReNode();
        QVERIFY(f->workerRunning());
        QVERIFY(QFile::remove(root + "/p7.png"));
        f->requestNodeDelete(node);
        QCOMPARE(s.texts(s.message), QStringList{"busy: nodes can be changed once the search has ended"});
        // The refused request leaves the node in place, even though its file has already vanished.
        QVERIFY(f->data()->containsNodeLocked(node, 0));
        runToEnd(*f);
        // once the worker has gone the node of the vanished file goes at once, and is named
        f->requestNodeDelete(node);
        QVERIFY(!f->data()->findNode(root + "/p7.png", 1));
        QCOMPARE(s.texts(s.message), (QStringList{"busy: nodes can be changed once the search has ended",
                                                  root + "/p7.png no longer exists: its rows are removed"}));
    }

    // ---- re-target ----

    void reTargetChanges_data() { addFileModeColumn(); }
    void reTargetChanges()
    {
        QFETCH(int, mode);
        const QString root = newTree();
        auto f = searched(mode, root);
        QCOMPARE(f->data()->nodeCount(1), 4);
        // p7 vanishes, a new copy of p1 comes, and sub/p1 becomes another picture
        QVERIFY(QFile::remove(root + "/p7.png"));
        QVERIFY(QFile::copy(root + "/p1.png", root + "/p1new.png"));
        QVERIFY(QFile::remove(root + "/sub/p1.png"));
        QImage changed = PhotoFixture::photo(160, 120, 9);
        changed.invertPixels();
        QVERIFY(save(changed, root + "/sub/p1.png"));
        Spies s(f.get());
        f->slotReTarget();
        // Both phases are announced before the slot returns, so the existence check runs inside
        // the call and the worker is started by its end.
        QCOMPARE(s.texts(s.start), QStringList({"Phase 1/2 Check Exist...", "Phage 2/2 Update Node..."}));
        QCOMPARE(s.texts(s.end), QStringList{"Phase 1/2 Check Exist end"});
        // Four nodes are checked for their files. p7.png is gone, so three remain for the second
        // range, and the last range of 0 to 0 belongs to the search, whose total is not known yet.
        QCOMPARE(s.range.at(0), (QList<QVariant>{0, 4}));
        QCOMPARE(s.range.at(1), (QList<QVariant>{0, 3}));
        QCOMPARE(s.range.at(2), (QList<QVariant>{0, 0}));
        QCOMPARE(s.value.at(s.value.count() - 1).at(0).toInt(), 3);
        QCOMPARE(rowOf(*f, root + "/p1.png", root + "/p7.png"), -1);
        // Two phases, but one lock for the whole flow, matched by the single unlock at the
        // worker's end.
        QCOMPARE(s.lock.count(), 1);
        runToEnd(*f);
        QCOMPARE(s.unlock.count(), 1);
        QVERIFY(kSecText.match(s.texts(s.end).last()).hasMatch());
        // p7 has left and p1new has been found. The changed sub/p1.png keeps its name in the list,
        // as it is the same path with new content.
        QCOMPARE(modePaths(*f), QStringList({"p1.png", "p1.png", "p1copy.png", "p1new.png"}));
        QVERIFY(rowOf(*f, root + "/p1.png", root + "/p1new.png") >= 0);
        // the changed file has lost its partners
        QCOMPARE(rowOf(*f, root + "/p1.png", root + "/sub/p1.png"), -1);
        QCOMPARE(rowOf(*f, root + "/p1copy.png", root + "/sub/p1.png"), -1);
        QVERIFY(f->data()->findNode(root + "/sub/p1.png", 1));
    }

    void reTargetWithoutBase()
    {
        const QString root = newTree();
        ini()->setString(IniKey::BIN_DIR, root);
        auto f = newFrame(int(MatchMode::BIN_FILE));
        QCOMPARE(f->data()->dirBase(), QString());
        f->slotReTarget();
        // The empty base is filled from BIN_DIR during the call, before the worker has done
        // anything.
        QCOMPARE(f->data()->dirBase(), root);
        runToEnd(*f);
        QCOMPARE(f->data()->nodeCount(1), 4);
    }

    // The viewer's row follows the rows removed above it.
    void reTargetViewerRow_data()
    {
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("above") << 2 << 5 << 4;
        QTest::newRow("first row, viewer on the second") << 0 << 1 << 0;
        QTest::newRow("below") << 3 << 1 << 1;
        // When the viewer's own row goes, the number stays, so it now points to the row that
        // followed.
        QTest::newRow("the viewer's row") << 2 << 2 << 2;
    }
    void reTargetViewerRow()
    {
        QFETCH(int, removed);
        QFETCH(int, before);
        QFETCH(int, after);
        // Keeps the rows in the order they are added, so that the row numbers of the data table
        // mean the same pairs every time.
        ini()->setBool(IniKey::TABLE_SORT, false);
        const QString root = tmp.filePath(QStringLiteral("viewer%1%2").arg(removed).arg(before));
        auto f = newFrame(int(MatchMode::BIN_FILE));
        Data* ds = f->data();
        // With a base set, re-target works on this folder and does not fall back to BIN_DIR, which
        // would take in the files of the other tests.
        ds->setDirBase(root);
        Node* hub = nullptr;
        for (int i = 0; i < 7; ++i) {
            const QString path = root + QStringLiteral("/n%1.png").arg(i);
            QVERIFY(save(PhotoFixture::photo(32, 24, 1), path));
            Node* n = FileModeRuns::fileNode(ds, path, 1);
            QVERIFY(n);
            // The first node is joined with each of the other six and those are not joined with
            // one another. Removing any file but the hub's therefore takes away exactly one row.
            if (!hub) {
                hub = n;
                continue;
            }
            auto* e = new Edge(ds->newEID(), "1:0", 1);
            ds->addEdge(hub, n, e, 1);
            QMutexLocker lock(&f->mutex);
            f->addEdge_unlock(e);
        }
        QCOMPARE(f->ui.table->rowCount(), 6);
        // The hub may stand on either side, so the other name is taken. Removing the hub's file
        // would empty the whole table.
        QString gone = f->ui.table->item(removed, FrmColumn::NameNB)->text();
        if (gone == hub->path)
            gone = f->ui.table->item(removed, FrmColumn::NameNA)->text();
        QVERIFY(QFile::remove(gone));
        f->iIVRow = before;
        f->slotReTarget();
        // Checked before any events run: the number is corrected inside the slot, together with
        // the removal of the row.
        QCOMPARE(f->iIVRow, after);
        QCOMPARE(f->ui.table->rowCount(), 5);
        QVERIFY(!ds->findNode(gone, 1));
        runToEnd(*f);
    }
};

// The frames are widgets and need an application object, which this main function creates. The moc
// file has to be included below because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_MAIN(TestFrmFileFlows)
#include "TestFrmFileFlows.moc"
