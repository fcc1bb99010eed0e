// The three file result frames' loading, saving, clearing and base folder: the round trip, the
// choice of the reader by the file's version, failures and stops that keep the frame as it
// was, the CSV export, the log lines, and the frame's refusals while a job runs.

#include "core/AuxEnum.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinFile.h"
#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"
#include "gui/undo/CmdMng.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeOpenCVFile.h"
#include "support/CacheSetup.h"
#include "support/FileSizeLimit.h"
#include "support/HostileTree.h"
#include "support/OldDataFiles.h"
#include "support/StreamBytes.h"
#include "support/TestSupport.h"

#include "support/FileFrameModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using TestSupport::StreamBytes;

using TestSupport::addFileModeColumn;
using TestSupport::fileModeName;
using TestSupport::ini;
using TestSupport::kFileModes;

namespace {

// What the base-folder dialog answers, and the folders it was opened at.
struct BaseDirDialog
{
    // Cleared before each test row by init(). An empty answer plays the cancelled dialog, and a
    // path is returned as it stands, whether or not that folder exists.
    QString answer;
    // One entry per opening, so a test can check how often the dialog came up as well as where:
    // baseDir expects exactly one entry, busyFrameRefuses expects none.
    QStringList starts;
} dialog;

// A frame whose base-folder dialog answers from `dialog`.
template <class F> class Frame : public F
{
public:
    Frame() : F(0) {}

protected:
    // Replaces the modal dialog, which would block the test until someone answered it. The start
    // folder is recorded before the answer goes back, so a cancelled dialog is counted too.
    QString askBaseDir(const QString& start) override
    {
        dialog.starts << start;
        return dialog.answer;
    }
};

// Any mode other than BIN_FILE and OPENCV_FILE falls through to the average hash frame, so a new
// file mode needs a branch of its own here.
std::unique_ptr<FrmFileResult> newFrame(int mode)
{
    if (mode == int(MatchMode::BIN_FILE))
        return std::make_unique<Frame<FrmBinFileResultBase>>();
    if (mode == int(MatchMode::OPENCV_FILE))
        return std::make_unique<Frame<FrmOpenCVFileResultBase>>();
    return std::make_unique<Frame<FrmAvgHashFileResultBase>>();
}

// A node of the frame's mode with a feature made of seed.
Node* addNode(FrmFileResult& f, const QString& path, char seed, int level = 1)
{
    // The node's class follows the data set's mode number, not a parameter, so a node always fits
    // the frame it is put into. The level is narrowed to eight bits.
    Data* d = f.data();
    Node* n = newNodeForMode(d->modeNumber());
    n->nid = d->newNID();
    n->path = path;
    n->level = quint8(level);
    // The casts pick the feature that the node's class has. With seed 'a' (97) a Bin node gets
    // sixteen bytes 'a' as md5, an OpenCV node the bins 97: 0.5 and 98: 0.25, and an average hash
    // node eight bytes 'a'. Different seeds therefore give different features.
    if (auto* bin = dynamic_cast<NodeBinFile*>(n))
        bin->md5 = QByteArray(16, seed);
    else if (auto* cv = dynamic_cast<NodeOpenCVFile*>(n))
        cv->feature.bins = {{int(seed), 0.5f}, {int(seed) + 1, 0.25f}};
    else if (auto* hash = dynamic_cast<NodeAvgHashFile*>(n))
        hash->feature.hashBytes = QByteArray(8, seed);
    // A node that the data set refuses still belongs to this function and is deleted here. After a
    // successful add it must not be deleted by the caller, who only borrows the returned pointer.
    if (!d->addNode(n, 1)) {
        delete n;
        return nullptr;
    }
    return n;
}

// a - b and b - c, with levels of their own, based at pics; flagged as modified.
void fill(FrmFileResult& f, const QString& pics)
{
    // In the Bin mode the three nodes share one md5 and the edges carry texts like "1:1"; in the
    // other modes the features differ and the edges carry decimals such as "0.90".
    const bool bin = f.data()->modeNumber() == int(MatchMode::BIN_FILE);
    Node* a = addNode(f, pics + "/a.jpg", 'a', 2);
    Node* b = addNode(f, pics + "/s/b.jpg", bin ? 'a' : 'b', 3);
    Node* c = addNode(f, pics + "/c.jpg", bin ? 'a' : 'c', 1);
    // Nodes, edges and their levels all get distinct values where possible (nodes 2, 3, 1 and
    // edges 4, 5), so a level that a round trip swaps or drops shows up in rows().
    f.data()->addEdge(a, b, new Edge(f.data()->newEID(), bin ? "1:1" : "0.90", 4), 1);
    f.data()->addEdge(b, c, new Edge(f.data()->newEID(), bin ? "1:0" : "0.85", 5), 1);
    f.data()->setDirBase(pics);
    // Tests rely on this flag: a successful save has to clear it, while a failed or stopped one
    // has to leave it set.
    f.data()->setModified();
}

// Every row as "name A|level A|name B|level B|sim|level", sorted.
QStringList rows(FrmFileResult& f)
{
    QStringList out;
    QTableWidget* t = f.ui.table;
    // An absent cell reads as "-", which keeps it apart from a cell with empty text and avoids
    // following a null item.
    auto text = [t](int r, int c) { return t->item(r, c) ? t->item(r, c)->text() : QString("-"); };
    for (int r = 0; r < t->rowCount(); ++r)
        out << QStringList{text(r, FrmColumn::NameNA),  text(r, FrmColumn::LevelNA), text(r, FrmColumn::NameNB),
                           text(r, FrmColumn::LevelNB), text(r, FrmColumn::NameE),   text(r, FrmColumn::LevelE)}
                   .join('|');
    // Sorting takes the row order out of the comparison: two frames count as equal when they show
    // the same pairs, in whatever order the edges were read back.
    out.sort();
    return out;
}

// The window's Stop button, as slotProgressStop passes it on: the flag ends the wait, the
// signal reaches the thread.
void pressStop(FrmFileResult& f)
{
    f.bProgressStop = true;
    emit f.sig_ProgressStop();
}

// Runs `during` inside the wait of the frame's next load or save, while its thread is sure to
// be still at work: the data set's lock, taken when the job announces itself, holds the
// thread at its first step until `during` has run.
class InsideJob : public QObject
{
public:
    // The frame is captured by reference and must outlive this object. Tests declare the job after
    // the frame, so it is destroyed first, and its connections, which have it as context, end with
    // it.
    InsideJob(FrmFileResult& f, std::function<void()> during)
    {
        connect(&f, &FrmFileResult::sig_StatusProgressStart, this, [this, &f, during]() {
            if (armed == false)
                return;
            // Disarmed before anything else, so the mutex is taken once only, even if `during`
            // tries to start a further job that announces itself with the same signal.
            armed = false;
            f.data()->mutex.lock();
            // The zero timer puts `during` off until events are delivered, which happens in the
            // frame's wait and not inside the signal's emission. By then the job is really
            // running, and a slot called from `during` meets the frame in its busy state.
            QTimer::singleShot(0, this, [this, &f, during]() {
                during();
                // Set after `during` has returned and before the thread is let go, so a true value
                // means that the whole callback ran while the job was held.
                ran = true;
                // Lock and unlock both run on the thread that owns this object, as a mutex must be
                // released by the thread that took it. Slots called from `during` run with the
                // mutex held, so they must turn back before they need it.
                f.data()->mutex.unlock();
            });
        });
    }
    // Tests check this after the job; otherwise a job that ended without ever delivering events
    // would pass with nothing tried.
    bool ran = false;

private:
    bool armed = true;
};

// Taken before and after a failed save, the two sorted listings show whether the save left a
// partial or temporary file beside the target.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// QtTest calls each private slot once per row of its _data function, with init() and cleanup()
// around every row. The temporary folder and the log file live as long as the object and are
// shared by all rows, which is why files go into freshDir() and the log is read by offset.
class TestFrmFileLoadSave : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Set once in initTestCase, which hands the same path to AuxLog; logOf() reads the file from
    // there.
    QString logPath;

    // A fresh folder of the test, with a picture folder "pics" in it.
    QString freshDir()
    {
        // The counter is static, so each call gives a new folder (case1, case2 and so on) and no
        // row finds files left by an earlier one. A test that needs the same folder twice must
        // keep the returned path.
        static int n = 0;
        const QString d = tmp.path() + QString("/case%1").arg(++n);
        // The sub-folder s is where fill() places b.jpg, and baseDir takes it as the new base
        // folder.
        QDir().mkpath(d + "/pics/s");
        return d;
    }

    // The log lines written by act.
    QStringList logOf(const std::function<void()>& act)
    {
        // The log grows over the whole run, so its size before act marks where act's own lines
        // begin. QFileInfo gives 0 for a file that does not exist yet, and then everything is
        // read.
        const qint64 before = QFileInfo(logPath).size();
        act();
        QFile f(logPath);
        // The text stands in for the lines, so a log that cannot be opened shows up in the failed
        // comparison and is not taken for an act that logged nothing.
        if (!f.open(QIODevice::ReadOnly))
            return {"no log"};
        f.seek(before);
        return QString::fromLocal8Bit(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // One row per mode, or per mode and kind (kinds starting "csv" only where there is a CSV
    // export).
    static void addModeRows(const QStringList& kinds = {})
    {
        // QtTest needs the columns before the first row. The "kind" column exists only when kinds
        // are given, so only such tests may fetch it.
        QTest::addColumn<int>("mode");
        if (!kinds.isEmpty())
            QTest::addColumn<QString>("kind");
        for (int mode : kFileModes) {
            if (kinds.isEmpty())
                QTest::newRow(qPrintable(fileModeName(mode))) << mode;
            for (const QString& kind : kinds) {
                // The Bin frame writes a data file even under a CSV name, as csvSuffix shows, so
                // the export kinds do not apply to it. With the four kinds of failedSaveKeepsFrame
                // the Bin mode gets three rows and each other mode four.
                if (mode != int(MatchMode::BIN_FILE) || !kind.startsWith("csv"))
                    QTest::newRow(qPrintable(fileModeName(mode) + ", " + kind)) << mode << kind;
            }
        }
    }

    // A frame of the mode filled at d/pics, saved to d/mine.ruvo and then edited again.
    static std::unique_ptr<FrmFileResult> savedFrame(int mode, const QString& d)
    {
        auto fr = newFrame(mode);
        fill(*fr, d + "/pics");
        // Makes mine.ruvo the frame's data path, the value that later failures must leave alone. A
        // failed save returns null, so callers check the pointer first.
        if (!fr->slotSave(d + "/mine.ruvo", true))
            return nullptr;
        // The save has just cleared the flag. Setting it again lets a test tell a failed save,
        // which keeps it, from one that wrongly counted as done.
        fr->data()->setModified();
        return fr;
    }

private slots:
    void initTestCase()
    {
        logPath = tmp.path() + "/ruvo.log";
        AuxLog::init(logPath);
    }
    void init()
    {
        IniMng::release();
        // The tests compare status texts word for word in English.
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        // 1 shows absolute paths, 2 paths relative to the base folder and 3 is the TERM form, as
        // the rows of baseDir name them. With absolute names the cell text can serve as a path,
        // which busyFrameRefuses uses.
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        // Some tests address row 0 directly, so the table must not reorder its rows by itself.
        ini()->setBool(IniKey::TABLE_SORT, false);
        // Logging stays off unless a test turns it on, as saveForms and loadLog do for the frame
        // under test.
        ini()->setBool(IniKey::B_LOG, false);
        // Forgets the answer and the openings of the previous row; both live in a variable shared
        // by the whole program.
        dialog = BaseDirDialog();
    }
    void cleanup()
    {
        CmdMng::shutdown();
        IniMng::release();
    }

    // ---- round trip ----

    void saveThenLoad_data() { addModeRows(); }
    void saveThenLoad()
    {
        QFETCH(int, mode);
        const QString d = freshDir();
        const QString f = d + "/x.ruvo";
        auto a = newFrame(mode);
        fill(*a, d + "/pics");
        a->slotReView();
        QCOMPARE(a->ui.table->rowCount(), 2);
        // The spies are set up after slotReView, so they hold only what the save emits.
        QSignalSpy starts(a.get(), &FrmFileResult::sig_StatusProgressStart);
        QSignalSpy ends(a.get(), &FrmFileResult::sig_StatusProgressEnd);
        QSignalSpy locks(a.get(), &FrmFileResult::sig_MWMenuLock_addTarget);
        QSignalSpy unlocks(a.get(), &FrmFileResult::sig_MWMenuUnlock_addTarget);
        QVERIFY(a->slotSave(f, true));
        QCOMPARE(starts.value(0).value(0).toString(), QString("x.ruvo saveing..."));
        // The last end signal counts here, as others may come before it. value() gives a default
        // for an index out of range, so with no signal at all the comparison fails instead of
        // reading past the list.
        QCOMPARE(ends.value(ends.size() - 1).value(0).toString(), QString("x.ruvo save end"));
        // Exactly one lock and one unlock: a second lock, or a lock without its unlock, would
        // leave the window's menu out of step with the job.
        QCOMPARE(locks.size(), 1);
        QCOMPARE(unlocks.size(), 1);
        QCOMPARE(a->strDataPath, f);
        QVERIFY(!a->slotIsEdit());
        QVERIFY(!a->fileJobRunning());

        auto b = newFrame(mode);
        // This frame starts with a node and a data path of its own, so the checks below can tell a
        // load that replaces from one that adds: three nodes must remain, not four.
        addNode(*b, d + "/pics/gone.jpg", 'z');
        b->strDataPath = d + "/before.ruvo";
        QSignalSpy loadStarts(b.get(), &FrmFileResult::sig_StatusProgressStart);
        QSignalSpy loadEnds(b.get(), &FrmFileResult::sig_StatusProgressEnd);
        QVERIFY(b->slotLoad(f));
        QCOMPARE(loadStarts.value(0).value(0).toString(), QString("x.ruvo loading..."));
        QCOMPARE(loadEnds.value(loadEnds.size() - 1).value(0).toString(), QString("x.ruvo load end"));
        b->slotReView();
        QCOMPARE(rows(*b), rows(*a));
        // slotLoad emptied the frame first
        QCOMPARE(b->data()->nodeCount(1), 3);
        QCOMPARE(b->strDataPath, f);
        // The second frame was never given a base folder, so this one can only have come from the
        // file.
        QCOMPARE(b->data()->dirBase(), d + "/pics");
    }

    // A file saved using the cache says that it needs its cache folder; moved away from it, it
    // loads in part: the frame says how much is missing, keeps what was read, and does not take
    // the file as its data file (a plain save would write over it with fewer nodes).
    void cacheGoneLoadsInPart_data() { addModeRows(); }
    void cacheGoneLoadsInPart()
    {
        QFETCH(int, mode);
        const QString d = freshDir();
        TestSupport::useCache(d + "/cache", 1, 1);
        auto a = newFrame(mode);
        fill(*a, d + "/pics");
        // Three more nodes without edges bring the set to six, enough for some of them to leave
        // memory for the cache.
        for (char c : {'d', 'e', 'f'})
            addNode(*a, d + QString("/pics/%1.jpg").arg(c), c, 1);
        // six blocks of one node, four stay in memory
        QVERIFY(a->data()->setCacheMode(true));
        const QString f = d + "/x.ruvo";
        QSignalSpy ends(a.get(), &FrmFileResult::sig_StatusProgressEnd);
        // The false asks for a file that leans on the cache. Such a save succeeds, yet its end
        // message has to name the risk.
        QVERIFY(a->slotSave(f, false));
        // The cache folder's name is the md5 of the file's path in hex, which is why the message
        // warns of moving or renaming: another path gives another folder name.
        QCOMPARE(ends.value(ends.size() - 1).value(0).toString(),
                 QString("x.ruvo save end: 2 of its 6 nodes are kept in the cache folder %1; moving or renaming "
                         "the file or clearing that folder loses them")
                     .arg(a->data()->cacheDirOf(AuxStr::md5OfText(f).toHex())));

        const QString g = d + "/y.ruvo";
        // After the rename the folder name is worked out from y.ruvo, where no blocks lie,
        // although the blocks saved for x.ruvo are untouched.
        QVERIFY(QFile::rename(f, g));
        auto b = newFrame(mode);
        QSignalSpy loadEnds(b.get(), &FrmFileResult::sig_StatusProgressEnd);
        QVERIFY(b->slotLoad(g));
        QCOMPARE(loadEnds.value(loadEnds.size() - 1).value(0).toString(),
                 QString("y.ruvo load incomplete: 2 of 6 nodes of this file were in a cache that is gone"));
        // Six nodes less the two that were only in the cache.
        QCOMPARE(b->data()->nodeCount(1), 4);
        QVERIFY(b->strDataPath.isEmpty());
        // What was read counts as unsaved, since no file on disk is tied to it.
        QVERIFY(b->slotIsEdit());
        // kept for the window, whose view counts take the status bar after a load
        QCOMPARE(b->slotLoadWarning(), loadEnds.value(loadEnds.size() - 1).value(0).toString());
        // a whole load clears it
        QVERIFY(a->slotSave(d + "/whole.ruvo", true));
        // Frame a still holds all six nodes, so its complete save needs no cache and the next load
        // has nothing to warn of.
        QVERIFY(b->slotLoad(d + "/whole.ruvo"));
        QVERIFY(b->slotLoadWarning().isEmpty());
        QCOMPARE(b->strDataPath, d + "/whole.ruvo");
    }

    // The base folder after a load: the one the file carries; a slotLoadAdd keeps the one the
    // data set had; the data file's folder only where neither gives one.
    void baseFolderAfterLoad_data()
    {
        QTest::addColumn<bool>("add");
        // folders of the case ("" none; expected "": the data file's own folder)
        QTest::addColumn<QString>("frameBase"); // of the frame before the load
        QTest::addColumn<QString>("fileBase");  // written into the file
        QTest::addColumn<QString>("expected");
        // The columns carry short folder names because the real paths exist only once freshDir()
        // has run; the test puts them under its own folder.
        auto row = [](const char* name, bool add, const char* frame, const char* file, const char* expected) {
            QTest::newRow(name) << add << QString(frame) << QString(file) << QString(expected);
        };
        row("load: the file's base", false, "mine", "theirs", "theirs");
        row("load: no base in the file", false, "mine", "", "");
        // Both sides give a base and the frame's wins: adding a file to a data set must not move
        // the base of what is already there.
        row("load add: the frame's base stays", true, "mine", "theirs", "mine");
        row("load add: no base yet, the file's", true, "", "theirs", "theirs");
        row("load add: neither has one", true, "", "", "");
    }
    void baseFolderAfterLoad()
    {
        QFETCH(bool, add);
        QFETCH(QString, frameBase);
        QFETCH(QString, fileBase);
        QFETCH(QString, expected);
        const QString d = freshDir();
        const QString f = d + "/b.bf.ruvo";
        // An empty name has to stay an empty path; joined to d it would become the test folder
        // itself, and the rows without a base would no longer test that case.
        auto folder = [&d](const QString& name) { return name.isEmpty() ? QString() : d + "/" + name; };
        QVERIFY(QDir().mkpath(d + "/mine") && QDir().mkpath(d + "/theirs"));
        // absolute paths: the base folder only shapes how they are stored
        StreamBytes b;
        // Written by hand so that the base folder in the file can be set freely, also to none. The
        // stream starts with the magic, then the flag that saveForms reads back as 1 for a
        // complete file.
        b.str("RUVO_BF_7_0").i8(1).i32(2 + 2).str(folder(fileBase));
        b.i32(2).binFileNode(0, "/p/a.jpg", QByteArray(16, 'a'), 1).binFileNode(1, "/p/b.jpg", QByteArray(16, 'a'), 1);
        b.i32(1).edge(0, "1:0", 3).i32(1).link(0, 0, 1);
        QVERIFY(TestSupport::writeFile(f, b.b));
        auto fr = newFrame(int(MatchMode::BIN_FILE));
        fr->data()->setDirBase(folder(frameBase));
        QVERIFY(add ? fr->slotLoadAdd(f) : fr->slotLoad(f));
        QCOMPARE(fr->data()->nodeCount(1), 2);
        // Where neither side gives a base, the expected folder is d, because the data file lies
        // directly in it.
        QCOMPARE(fr->data()->dirBase(), expected.isEmpty() ? d : folder(expected));
        QCOMPARE(fr->strDataPath, f);
    }

    // ---- the reader by version ----

    void versionDispatch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("nodes"); // after the load; -1: refused
        const QString base = "/base";
        for (const TestSupport::OldRow& row : TestSupport::oldRows()) {
            const QString name = row.name;
            // Only the old rows named with 4_0 or 5_0, or starting with "CF 2_0", are taken from
            // the shared table; the others are left out here.
            if (!name.contains("4_0") && !name.contains("5_0") && !name.startsWith("CF 2_0"))
                continue;
            const auto file = TestSupport::oldDataFile(row.layout, TestSupport::oldSample(row.mode, base));
            QTest::newRow(row.name) << row.mode << file.bytes << 3;
            // The same bytes are used twice: the OpenCV frame must read three nodes from them, the
            // Bin frame must refuse them. The prefix of the magic therefore counts as well as the
            // number.
            if (name == "CF 2_0 as OpenCV") {
                // the colour mode's files are no older Bin files
                QTest::newRow("CF 2_0 into the Bin frame") << int(MatchMode::BIN_FILE) << file.bytes << -1;
            }
        }
        // Both versions get the same body and differ only in the magic, so one reader has to
        // accept both.
        for (const char* version : {"6_0", "7_0"}) {
            StreamBytes b;
            b.str(QString("RUVO_BF_") + version).i8(1).i32(2 + 2).str(base);
            b.i32(2).binFileNode(0, "a.jpg", QByteArray(16, 'a'), 1).binFileNode(1, "b.jpg", QByteArray(16, 'a'), 1);
            b.i32(1).edge(0, "1:0", 3).i32(1).link(0, 0, 1);
            QTest::newRow(qPrintable(QString("BF ") + version)) << int(MatchMode::BIN_FILE) << b.b << 2;
        }
        // a 5_0 body under a magic between 5 and 6: no reader is tried
        const auto five = TestSupport::oldDataFile(TestSupport::layout5("RUVO_BF_5_5", QByteArray()),
                                                   TestSupport::oldSample(TestSupport::BF, base));
        // Refused although the body itself is a valid 5_0 one: the choice rests on the number in
        // the magic, and 5_5 has no reader.
        QTest::newRow("BF 5_5") << int(MatchMode::BIN_FILE) << five.bytes << -1;
    }
    void versionDispatch()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QFETCH(int, nodes);
        const QString d = freshDir();
        const QString f = d + "/v.ruvo";
        QVERIFY(TestSupport::writeFile(f, bytes));
        auto fr = newFrame(mode);
        QSignalSpy ends(fr.get(), &FrmFileResult::sig_StatusProgressEnd);
        QSignalSpy ranges(fr.get(), &FrmFileResult::sig_StatusProgressRange);
        QCOMPARE(fr->slotLoadAdd(f), nodes >= 0);
        // Success and refusal alike must end with a single message, so that an earlier reader's
        // error is not shown before the final one.
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends.at(0).at(0).toString(), nodes >= 0 ? QString("v.ruvo load end") : "ERR UnSupport Format v.ruvo");
        // A refused file (-1) must leave the frame with 0 nodes, which qMax turns into the
        // expected count.
        QCOMPARE(fr->data()->nodeCount(1), qMax(0, nodes));
        QCOMPARE(fr->strDataPath, nodes >= 0 ? f : QString());
        if (QByteArray(QTest::currentDataTag()) == "BF 5_5")
            QCOMPARE(ranges.size(), 1); // only the frame's own busy range: no thread ran
    }

    // A file that cannot be opened reaches the current reader, which tells so.
    void missingFile_data() { addModeRows(); }
    void missingFile()
    {
        QFETCH(int, mode);
        auto fr = newFrame(mode);
        QSignalSpy ends(fr.get(), &FrmFileResult::sig_StatusProgressEnd);
        // The message must speak of opening, not of an unsupported format, although no version
        // could be read from the file.
        QVERIFY(!fr->slotLoadAdd(freshDir() + "/none.ruvo"));
        QCOMPARE(ends.value(0).value(0).toString(), QString("ERR Failed Open File none.ruvo"));
    }

    // ---- failures keep the frame as it was ----

    void failedLoadKeepsFrame_data() { addModeRows({"missing", "cut short", "other mode", "fifo"}); }
    void failedLoadKeepsFrame()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        const QString d = freshDir();
        auto fr = savedFrame(mode, d);
        QVERIFY(fr);
        const QString saved = d + "/mine.ruvo";
        fr->slotReView();
        const QStringList rowsBefore = rows(*fr);

        const QString f = d + "/bad.ruvo";
        // Sixty bytes leave the magic readable: in a Bin file its 11 characters take 4 + 22 = 26
        // bytes in the stream. The reader is thus chosen normally and fails only further on, when
        // it may already have started work.
        if (kind == "cut short")
            QVERIFY(TestSupport::writeFile(f, TestSupport::readFile(saved).left(60)));
        else if (kind == "other mode") {
            // The Bin frame is given an OpenCV file and the other frames a Bin file, so every mode
            // meets a complete file that is not its own.
            auto other =
                newFrame(mode == int(MatchMode::BIN_FILE) ? int(MatchMode::OPENCV_FILE) : int(MatchMode::BIN_FILE));
            // The foreign base folder differs from the frame's, so a base taken over before the
            // refusal would show in the dirBase check.
            fill(*other, "/elsewhere");
            QVERIFY(other->slotSave(f, true));
        } else if (kind == "fifo") {
            // Opening a fifo for reading blocks until a writer comes. A frame that opened it like
            // a file would hang, and the watchdog's 5000 ms bound would tell.
            QVERIFY(TestSupport::makeFifo(f));
        }
        {
            // a fifo in the file's place is refused at once, on the window's own thread
            TestSupport::FifoWatchdog watchdog({f}, 5000);
            QSignalSpy ends(fr.get(), &FrmFileResult::sig_StatusProgressEnd);
            QVERIFY(!fr->slotLoadAdd(f));
            QVERIFY(!watchdog.fired());
            if (kind == "fifo")
                QCOMPARE(ends.value(0).value(0).toString(), QString("ERR Failed Open File bad.ruvo"));
        }
        QCOMPARE(fr->strDataPath, saved);
        QCOMPARE(fr->data()->dirBase(), d + "/pics");
        QVERIFY(fr->slotIsEdit());
        QCOMPARE(fr->data()->nodeCount(1), 3);
        // The table is built anew from the data set, so the comparison checks the data and not
        // just cells that nobody has touched.
        fr->slotReView();
        QCOMPARE(rows(*fr), rowsBefore);
        QVERIFY(!fr->fileJobRunning());
    }

    void failedSaveKeepsFrame_data()
    {
        addModeRows({"disk full", "read-only target", "inside a file", "csv disk full"});
    }
    void failedSaveKeepsFrame()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        const QString d = freshDir();
        auto fr = savedFrame(mode, d);
        QVERIFY(fr);
        const QString saved = d + "/mine.ruvo";

        // An older file already stands at the target. A save that fails must leave its content as
        // it was, so nothing may be written over it before the new file is complete.
        QString target = d + "/old.ruvo";
        const QByteArray old = "the old file";
        QVERIFY(TestSupport::writeFile(target, old));
        if (kind == "read-only target")
            QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
        // The parent of the target is now a plain file, old.ruvo, so x.ruvo cannot be created at
        // all. The checks below then read old.ruvo in place of the target.
        if (kind == "inside a file")
            target = target + "/x.ruvo";
        if (kind.startsWith("csv")) {
            target = d + "/old.csv";
            QVERIFY(TestSupport::writeFile(target, old));
        }
        // Listed only after the targets are in place, so that these count as known files.
        const QStringList filesBefore = filesIn(d);
        QSignalSpy ends(fr.get(), &FrmFileResult::sig_StatusProgressEnd);
        bool ok = true;
        // Covers both "disk full" and "csv disk full".
        if (kind.endsWith("disk full")) {
            // The old file has 12 bytes, so the limit is 20. That is less than the 26 bytes of a
            // Bin file's magic alone and less than one CSV line here, so the write runs into it.
            // The block keeps the limit object's life to the save.
            TestSupport::FileSizeLimit limit(old.size() + 8);
            if (!limit.isActive())
                QSKIP("the file size limit cannot be set here");
            ok = fr->slotSave(target, true);
        } else {
            ok = fr->slotSave(target, true);
        }
        QVERIFY(!ok);
        // Every kind gives the same message with the target's bare name, for example old.csv, or
        // x.ruvo for the target inside a file.
        QCOMPARE(ends.value(0).value(0).toString(), "ERR Failed Write File " + QFileInfo(target).fileName());
        QCOMPARE(fr->strDataPath, saved);
        QCOMPARE(fr->data()->dirBase(), d + "/pics");
        QVERIFY(fr->slotIsEdit());
        QCOMPARE(TestSupport::readFile(kind == "inside a file" ? d + "/old.ruvo" : target), old);
        QCOMPARE(filesIn(d), filesBefore);
    }

    // ---- stops ----

    void stopDuringSave_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        for (int mode : kFileModes)
            QTest::newRow(qPrintable(fileModeName(mode))) << mode << "old.ruvo";
        // One mode stands for the CSV export, which the Bin frame does not have.
        QTest::newRow("OpenCV, csv") << int(MatchMode::OPENCV_FILE) << "old.csv";
    }
    void stopDuringSave()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        const QString d = freshDir();
        auto fr = savedFrame(mode, d);
        QVERIFY(fr);
        const QString saved = d + "/mine.ruvo";
        const QString target = d + "/" + name;
        QVERIFY(TestSupport::writeFile(target, "the old file"));
        const QStringList filesBefore = filesIn(d);
        QSignalSpy ends(fr.get(), &FrmFileResult::sig_StatusProgressEnd);
        // Stop arrives while the thread is held at its first step, so the outcome does not depend
        // on how fast this small save would finish.
        InsideJob job(*fr, [&fr]() { pressStop(*fr); });
        QVERIFY(!fr->slotSave(target, true));
        QVERIFY(job.ran);
        QCOMPARE(ends.value(0).value(0).toString(), name + " save abort");
        // Stopping has to leave the older file whole, the same promise as for a failed save.
        QCOMPARE(TestSupport::readFile(target), QByteArray("the old file"));
        QCOMPARE(filesIn(d), filesBefore);
        QCOMPARE(fr->strDataPath, saved);
        QVERIFY(fr->slotIsEdit());
        QVERIFY(!fr->fileJobRunning());
    }

    void stopDuringLoad_data() { addModeRows(); }
    void stopDuringLoad()
    {
        QFETCH(int, mode);
        const QString d = freshDir();
        auto source = newFrame(mode);
        fill(*source, d + "/pics");
        const QString f = d + "/x.ruvo";
        QVERIFY(source->slotSave(f, true));
        auto fr = newFrame(mode);
        // The frame has a node, a base folder and a data path of its own. Had the stopped load
        // added its three nodes, the count would be 4 and not 1.
        addNode(*fr, "/own/a.jpg", 'q');
        fr->data()->setDirBase("/own");
        fr->strDataPath = d + "/own.ruvo";
        QSignalSpy ends(fr.get(), &FrmFileResult::sig_StatusProgressEnd);
        InsideJob job(*fr, [&fr]() { pressStop(*fr); });
        QVERIFY(!fr->slotLoadAdd(f));
        QVERIFY(job.ran);
        QCOMPARE(ends.value(0).value(0).toString(), QString("x.ruvo load abort"));
        QCOMPARE(fr->data()->nodeCount(1), 1);
        QCOMPARE(fr->data()->dirBase(), QString("/own"));
        QCOMPARE(fr->strDataPath, d + "/own.ruvo");
    }

    // ---- while a job runs ----

    // The wait delivers events: slots that take the frame lock must not wait for it, and what
    // changes or reads the data set (a rebuild, a clear, another job, a thumbnail) is refused.
    void busyFrameRefuses_data() { addModeRows({"load", "save"}); }
    void busyFrameRefuses()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        const bool save = kind == "save";
        // Thumbnails must be on, or the missing icon after the job would prove nothing.
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        const QString d = freshDir();
        auto fr = newFrame(mode);
        fill(*fr, d + "/pics");
        const QString f = d + "/x.ruvo";
        QVERIFY(fr->slotSave(f, true));
        fr->resize(800, 400);
        fr->show();
        fr->slotReView();
        const QStringList rowsBefore = rows(*fr);
        QCOMPARE(rowsBefore.size(), 2);
        QTableWidget* t = fr->ui.table;
        // Absolute names are on, so the cell's text is the path under which slotTrFrmImageSetImage
        // finds the node.
        const QString pathA = t->item(0, FrmColumn::NameNA)->text();
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString other = d + "/other.ruvo";
        // Both start at the values that fail the test, so a callback that never ran cannot pass
        // for a refusal.
        bool running = false, secondJob = true;
        InsideJob job(*fr, [&]() {
            running = fr->fileJobRunning();
            fr->slotTrFrmImageSetImage(pathA, image);
            // The marker shows whether the table was touched: a rebuild or a clear would replace
            // the text, and it must still be there after the job.
            t->item(0, FrmColumn::NameNB)->setText("kept");
            fr->slotReView();
            fr->slotInit();
            fr->slotClearCache();
            // Must return before asking: the test later checks that the dialog was not opened at
            // all.
            fr->slotBaseDir();
            // neither a search nor a node delete may work on the data set meanwhile
            fr->slotAddTarget({d + "/pics"});
            fr->slotReEdge();
            fr->slotReNode();
            fr->slotReTarget();
            fr->requestNodeDelete(fr->mItemNode.value(t->item(0, FrmColumn::NameNA)));
            // If any of the search or delete calls above had started a worker, this turns the flag
            // false and the check after the job fails.
            running = running && !fr->workerRunning();
            // The chain stops at the first job that is accepted, and one is enough to fail the
            // test. All three must be refused.
            secondJob = fr->slotSave(other, true) || fr->slotLoadAdd(f) || fr->slotLoad(f);
        });
        QVERIFY(save ? fr->slotSave(f, true) : fr->slotLoadAdd(f));
        QVERIFY(job.ran);
        QVERIFY(running);
        QVERIFY(!secondJob);
        QVERIFY(!QFileInfo::exists(other));
        QVERIFY(dialog.starts.isEmpty());
        QVERIFY(!fr->fileJobRunning());
        // In the load case the frame adds its own file to itself. The count stays at 3, since the
        // paths are already in the data set and are not added twice.
        QCOMPARE(fr->data()->nodeCount(1), 3);
        auto hasThumb = [t]() {
            QTableWidgetItem* cell = t->item(0, FrmColumn::ThumbNA);
            return cell && !cell->icon().isNull();
        };
        QVERIFY(!hasThumb());
        QCOMPARE(t->item(0, FrmColumn::NameNB)->text(), QString("kept"));
        // the same image once the job has ended
        fr->slotTrFrmImageSetImage(pathA, image);
        QVERIFY(hasThumb());
    }

    // ---- CSV ----

    void csvSuffix_data() { addModeRows(); }
    void csvSuffix()
    {
        QFETCH(int, mode);
        const bool bin = mode == int(MatchMode::BIN_FILE);
        const QString d = freshDir();
        auto fr = newFrame(mode);
        fill(*fr, d + "/pics");
        fr->strDataPath = d + "/mine.ruvo";
        // The upper-case suffix checks that CSV is recognised regardless of case.
        const QString f = d + "/out.CSV";
        QVERIFY(fr->slotSave(f, true));
        const QByteArray bytes = TestSupport::readFile(f);
        if (bin) {
            // a data file under that name, which becomes the data path
            QVERIFY(bytes.startsWith(StreamBytes().str("RUVO_BF_7_0").b));
            QCOMPARE(fr->strDataPath, f);
            QVERIFY(!fr->slotIsEdit());
        } else {
            const QString p = d + "/pics/";
            // Each line is path, path, similarity and level. The second edge was added as b to c,
            // yet c.jpg comes first in its line, so the order within a pair is not that of
            // addEdge.
            QCOMPARE(QString::fromLocal8Bit(bytes).split('\n', Qt::SkipEmptyParts),
                     (QStringList{p + "a.jpg," + p + "s/b.jpg,0.90,4", p + "c.jpg," + p + "s/b.jpg,0.85,5"}));
            // an export cannot be loaded back: the data stays tied to its file, still unsaved
            QCOMPARE(fr->strDataPath, d + "/mine.ruvo");
            QVERIFY(fr->slotIsEdit());
        }
    }

    // ---- the save forms and the log ----

    void saveForms_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("form"); // "comp", "cache", "plain"
        QTest::addColumn<bool>("cacheMem");
        QTest::addColumn<bool>("complete");
        for (int mode : kFileModes) {
            const QString m = fileModeName(mode);
            // Only the plain form follows the B_CACHE_MEM setting. The "comp" and "cache" rows set
            // it to the opposite of what they ask for, so a form that wrongly obeyed the setting
            // would write the wrong flag.
            QTest::newRow(qPrintable(m + ", plain, no cache")) << mode << "plain" << false << true;
            QTest::newRow(qPrintable(m + ", plain, cache")) << mode << "plain" << true << false;
            QTest::newRow(qPrintable(m + ", comp")) << mode << "comp" << true << true;
            QTest::newRow(qPrintable(m + ", cache")) << mode << "cache" << false << false;
        }
    }
    void saveForms()
    {
        QFETCH(int, mode);
        QFETCH(QString, form);
        QFETCH(bool, cacheMem);
        QFETCH(bool, complete);
        ini()->setBool(IniKey::B_CACHE_MEM, cacheMem);
        ini()->setBool(IniKey::B_LOG, true);
        const QString d = freshDir();
        auto fr = newFrame(mode);
        fill(*fr, d + "/pics");
        const QString f = d + "/x.ruvo";
        // the data set's cache folder, counted with its sub-folders
        const QString cache = fr->data()->cacheDir();
        QVERIFY(QDir().mkpath(cache + "/sub"));
        // Two files of 5 and 3 bytes, one of them in a sub-folder. They give the "nfiles:2" and
        // "dsize:8" lines below, which come out right only if the count goes into sub-folders.
        QVERIFY(TestSupport::writeFile(cache + "/0", "block") && TestSupport::writeFile(cache + "/sub/1", "abc"));
        const QStringList log = logOf([&]() {
            const bool ok = form == "comp"    ? fr->slotSaveAsComp(f)
                            : form == "cache" ? fr->slotSaveAsUseCache(f)
                                              : fr->slotSave(f);
            QVERIFY(ok);
        });
        // the flag after the magic
        QDataStream ds(TestSupport::readFile(f));
        // The stream version fixes how the values are encoded, so the reading side has to name it
        // and not rely on the library's default.
        ds.setVersion(QDataStream::Qt_5_2);
        QString magic;
        qint8 flag = -1;
        ds >> magic >> flag;
        QCOMPARE(int(flag), complete ? 1 : 0);
        const bool bin = mode == int(MatchMode::BIN_FILE);
        // The Bin frame logs the form as a word, "comp" or "cach", the other frames as 1 or 0.
        const QString detail = bin ? (complete ? "comp" : "cach") : (complete ? "1" : "0");
        QStringList expected{"Save " + detail + " " + f, "  mem:N", "  mem:N (N)", "  time:T",
                             "  fsize:" + QString::number(QFileInfo(f).size())};
        // A complete file does not depend on the cache, so the three lines about it appear only
        // for a save that uses it.
        if (!complete)
            expected << "   cach:" + cache << "  nfiles:2"
                     << "  dsize:8";
        // Removed before the comparison, because a failed QCOMPARE returns at once and would leave
        // the planted files behind.
        QDir(cache).removeRecursively();
        QStringList got;
        for (QString line : log) {
            // The prefix is "INFO" and five spaces, nine characters in all, as the lines in
            // loadLog show.
            line.remove(0, 9); // the level prefix
            // Memory and time differ from run to run, so their numbers become N and T. The file
            // size stays, as it can be checked exactly. The anchors keep the two memory forms
            // apart: "  mem:512" matches the first pattern, "  mem:512 (-8)" the second, whose
            // bracketed number may be negative.
            line.replace(QRegularExpression("^(  mem:)\\d+$"), "\\1N");
            line.replace(QRegularExpression("^(  mem:)\\d+ \\(-?\\d+\\)$"), "\\1N (N)");
            line.replace(QRegularExpression("^(  time:)[0-9.e+-]+$"), "\\1T");
            got << line;
        }
        QCOMPARE(got, expected);
    }

    void loadLog_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("log");
        QTest::newRow("load") << false << true;
        QTest::newRow("load add") << true << true;
        QTest::newRow("log off") << false << false;
    }
    void loadLog()
    {
        QFETCH(bool, add);
        QFETCH(bool, log);
        const QString d = freshDir();
        auto source = newFrame(int(MatchMode::AVGHASH_FILE));
        fill(*source, d + "/pics");
        const QString f = d + "/x.ruvo";
        QVERIFY(source->slotSave(f, true));
        // Set after the source file was saved, so that the setting governs the load alone.
        ini()->setBool(IniKey::B_LOG, log);
        auto fr = newFrame(int(MatchMode::AVGHASH_FILE));
        const QStringList lines = logOf([&]() { QVERIFY(add ? fr->slotLoadAdd(f) : fr->slotLoad(f)); });
        if (!log) {
            QCOMPARE(lines, QStringList());
            return;
        }
        // A heading with the path, memory, memory with a number in brackets, and time. Unlike a
        // save, a load logs no file size.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QString("INFO     ") + (add ? "LoadAdd " : "Load ") + f);
        QVERIFY2(QRegularExpression("^INFO       mem:\\d+$").match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
        QVERIFY2(QRegularExpression("^INFO       mem:\\d+ \\(-?\\d+\\)$").match(lines.at(2)).hasMatch(),
                 qPrintable(lines.at(2)));
        QVERIFY2(QRegularExpression("^INFO       time:[0-9.e+-]+$").match(lines.at(3)).hasMatch(),
                 qPrintable(lines.at(3)));
    }

    // ---- clearing ----

    void clearing_data() { addModeRows({"init", "clear cache"}); }
    void clearing()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        const bool withCache = kind == "clear cache";
        const QString d = freshDir();
        auto fr = newFrame(mode);
        fill(*fr, d + "/pics");
        fr->strDataPath = d + "/x.ruvo";
        fr->slotReView();
        QCOMPARE(fr->ui.table->rowCount(), 2);
        // A planted block in the cache folder tells the two ways of clearing apart.
        const QString block = fr->data()->cacheDir() + "/0";
        QVERIFY(QDir().mkpath(fr->data()->cacheDir()));
        QVERIFY(TestSupport::writeFile(block, "block"));
        QSignalSpy info(fr.get(), &FrmFileResult::sig_StatusDataInfo);
        if (withCache)
            fr->slotClearCache();
        else
            fr->slotInit();
        QCOMPARE(fr->data()->nodeCount(0), 0);
        QCOMPARE(fr->data()->edgeCount(0), 0);
        QCOMPARE(fr->ui.table->rowCount(), 0);
        // The map's keys are table items, which the emptied table no longer has; an entry left
        // behind would point to a deleted item.
        QVERIFY(fr->mItemNode.isEmpty());
        QVERIFY(fr->strDataPath.isEmpty());
        QCOMPARE(info.value(info.size() - 1).value(0).toString(), QString("N:0 / E:0 / V:0 "));
        // slotInit empties the frame and leaves the cache folder alone, while slotClearCache also
        // removes the blocks.
        QCOMPARE(QFileInfo::exists(block), !withCache);
        // After slotInit the block is still there; it is taken away so that later rows do not meet
        // it.
        QFile::remove(block);
    }

    // ---- base folder ----

    void baseDir_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("nodeName");
        QTest::addColumn<QString>("answer"); // "sub": the picture folder's sub-folder
        QTest::addColumn<QString>("base");   // after
        QTest::addColumn<QString>("nameA");  // a's name cell, once it was spoilt
        auto row = [](const QString& name, int mode, int nodeName, const char* answer, const char* base,
                      const char* nameA) {
            QTest::newRow(qPrintable(name)) << mode << nodeName << QString(answer) << QString(base) << QString(nameA);
        };
        for (int mode : kFileModes) {
            // With pics/s as the new base, pics/a.jpg is one folder up, hence "../a.jpg".
            row(fileModeName(mode) + ", REL, a folder", mode, 2, "sub", "sub", "../a.jpg");
            // A cancelled dialog keeps the base, but relative names are written again all the
            // same: the spoilt cell returns to "a.jpg".
            row(fileModeName(mode) + ", REL, cancelled", mode, 2, "", "pics", "a.jpg");
        }
        const int bin = int(MatchMode::BIN_FILE);
        // A folder that does not exist is treated like a cancelled dialog, so the base stays at
        // pics.
        row("Bin, REL, a folder that is not there", bin, 2, "/not/there", "pics", "a.jpg");
        // Absolute names do not depend on the base, so the cell is not rewritten and stays spoilt
        // although the base has changed.
        row("Bin, ABS, a folder", bin, 1, "sub", "sub", "spoilt");
        row("Bin, TERM, cancelled", bin, 3, "", "pics", "spoilt");
    }
    void baseDir()
    {
        QFETCH(int, mode);
        QFETCH(int, nodeName);
        QFETCH(QString, answer);
        QFETCH(QString, base);
        QFETCH(QString, nameA);
        ini()->setInt(IniKey::VIEW_NODE_NAME, nodeName);
        const QString d = freshDir();
        const QString pics = d + "/pics";
        auto fr = newFrame(mode);
        fill(*fr, pics);
        {
            // fill() has flagged the set as modified. The flag is cleared under the data set's
            // lock so that the last check can show that a change of the base folder does not count
            // as an edit.
            QMutexLocker lock(&fr->data()->mutex);
            fr->data()->bModified = false;
        }
        fr->slotReView();
        // the one name cell of a
        const QList<QTableWidgetItem*> cells = fr->itemsOfNode(fr->data()->findNode(pics + "/a.jpg", 1));
        // Node a belongs to one edge only, so it appears in a single cell.
        QCOMPARE(cells.size(), 1);
        QTableWidgetItem* cell = cells.first();
        // A wrong text makes it visible whether slotBaseDir writes the cell again.
        cell->setText("spoilt");
        dialog.answer = answer == "sub" ? pics + "/s" : answer;
        fr->slotBaseDir();
        // The dialog opens once, at the base the data set has at that moment.
        QCOMPARE(dialog.starts, QStringList{pics});
        QCOMPARE(fr->data()->dirBase(), base == "sub" ? pics + "/s" : pics);
        QCOMPARE(cell->text(), nameA);
        QVERIFY(!fr->slotIsEdit());
    }
};

// The frames are widgets and need the application object that this macro sets up. The moc output
// is included after it because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_MAIN(TestFrmFileLoadSave)
#include "TestFrmFileLoadSave.moc"
