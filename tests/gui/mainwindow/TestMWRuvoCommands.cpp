// The main window's file commands, batch operations, closing, drops and help commands, run
// against fake frames; and the program's batch start as a separate process.
#include "core/IniMng.h"
#include "core/Platform.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmFactory.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QDirIterator>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

// Every call that reaches a fake frame, in order, as "index:call[:argument]".
QStringList g_calls;
// Set by a frame's destructor: the frame was deleted while its worker still ran.
bool g_deletedWhileRunning = false;

// A result frame that records what the window asks of it. Its load and save answer as told,
// and can run a hook while they "wait" for their thread.
class FakeFrm : public Frm
{
    Q_OBJECT
public:
    explicit FakeFrm(int index) : index(index) {}
    ~FakeFrm() override
    {
        // running goes true only in start() and false only in finish(), so this catches a window
        // that deletes its frames without waiting for the unlock signal.
        if (running)
            g_deletedWhileRunning = true;
    }
    // Entry number given by the factory. It starts each record, so "4:slotLoadAdd:..." and
    // "0:slotLoadAdd:..." show which frame the window chose.
    int index;
    // Answer of slotIsEdit(). Tests set it by hand, and neither a load nor a save of the fake
    // resets it.
    bool edited = false;
    bool loadOk = true;
    bool saveOk = true;
    // Stands for a search thread. wait() sends the same lock signals but leaves this flag alone,
    // so slotProgressStop() does nothing more than record itself while a mere load or save waits.
    bool running = false;
    // Answer of slotGetDataPath(). Tests preset it to choose the case the window sees, and save()
    // moves it on to the saved file unless that is a .csv.
    QString dataPath;
    // Runs inside slotAddTarget() and inside wait(). In wait() the window is already locked when
    // it runs; in slotAddTarget() nothing is locked, so a hook that wants a busy window has to
    // call start() itself.
    std::function<void()> whileWaiting;
    // In slotSave: whether a file of the saved name existed at that moment.
    bool targetExisted = false;

    void record(const QString& call) { g_calls << QString::number(index) + ":" + call; }

    void initTable() override { record("initTable"); }
    void showSubWindows() override { record("showSubWindows"); }
    void hideSubWindows() override { record("hideSubWindows"); }
    void slotDeleteQueryInfo() override {}
    // This query and slotGetDataPath() leave no record. Tests that compare g_calls as a whole
    // therefore don't depend on how often the window asks for the state.
    bool slotIsEdit() override { return edited; }
    QString slotGetDataPath() override { return dataPath; }
    void slotInit() override { record("slotInit"); }
    void slotClearCache() override { record("slotClearCache"); }
    void slotReView() override { record("slotReView"); }
    void slotAddTarget(QStringList list) override
    {
        // The whole list becomes one record with commas, such as "0:slotAddTarget:/t/a,/t/b". A
        // test can thus tell one call with two paths from two calls with one path.
        record("slotAddTarget:" + list.join(','));
        if (whileWaiting)
            whileWaiting();
    }
    bool slotLoadAdd(QString fpath) override { return wait("slotLoadAdd:" + fpath, loadOk); }
    bool slotSave(QString fpath) override { return save("slotSave", fpath); }
    bool slotSaveAsComp(QString fpath) override { return save("slotSaveAsComp", fpath); }
    bool slotSaveAsUseCache(QString fpath) override { return save("slotSaveAsUseCache", fpath); }
    void slotProgressStop(bool) override
    {
        // Recorded for an idle frame too, which lets a test count how many frames were asked to
        // stop. A running one ends 100 ms later from the event loop, so the caller has to keep
        // processing events until the unlock signal comes. The timer is bound to this object and
        // dies with it.
        record("slotProgressStop");
        if (running)
            QTimer::singleShot(100, this, [this] { finish(); });
    }

    // A worker starts: the window is busy until finish().
    void start()
    {
        // Returns at once with the window still locked. Whoever calls start() must arrange a later
        // finish(), by a timer, by slotProgressStop() or by hand.
        running = true;
        emit sig_MWMenuLock_addTarget();
    }
    void finish()
    {
        running = false;
        emit sig_MWMenuUnlock_addTarget();
    }

signals:
    void sig_MWMenuLock_addTarget();
    void sig_MWMenuUnlock_addTarget();

private:
    bool save(const QString& call, const QString& fpath)
    {
        // Taken before the hook and before the write. Later the file may exist because this very
        // save made it, and the answer would say nothing about what the window did beforehand.
        targetExisted = QFileInfo::exists(fpath);
        // The outcome is settled before the file is opened, because opening for writing empties
        // it. With saveOk false an old file keeps its content.
        const bool ok = wait(call + ":" + fpath, saveOk);
        QFile f(fpath);
        if (ok && f.open(QIODevice::WriteOnly))
            f.write("saved");
        // as the file frames do: a saved file becomes the data path, an export does not
        if (ok && !fpath.endsWith(".csv"))
            dataPath = fpath;
        return ok;
    }
    // Like the real frames: busy while the thread runs, events processed meanwhile.
    bool wait(const QString& call, bool ok)
    {
        record(call);
        // The lock comes before the hook, so that whatever the hook does, such as closing the
        // window, meets a busy window. The unlock follows after the hook and the pending events
        // are done.
        emit sig_MWMenuLock_addTarget();
        if (whileWaiting)
            whileWaiting();
        // Lets events queued by the hook arrive while the caller's slot is still on the stack,
        // which is the moment the deferred close has to survive.
        QCoreApplication::processEvents();
        emit sig_MWMenuUnlock_addTarget();
        return ok;
    }
};

// Creator handed to FrmFactory in place of the real frames. It receives two feature objects that
// the fake has no use for and deletes them here, as nothing else in it would keep them; deleting a
// null pointer does no harm.
Frm* makeFake(int index, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    delete avgHash;
    delete openCV;
    return new FakeFrm(index);
}

// The window with its dialogs answered from lists and its messages and programs recorded.
class Window : public MWRuvoBase
{
public:
    // The base constructor has finished by now, so the records start empty for the test. While it
    // ran, its virtual calls could not reach the overrides below, so a box or dialog opened in
    // that phase would not be recorded.
    Window() { g_calls.clear(); } // what the window's construction asked of its frames
    QStringList messages;         // "title|text" of every box, questions included
    QStringList fileDialogs;      // "caption|start" of every file dialog
    QStringList answers;          // what the next file dialogs return, in order
    bool okAnswer = true;         // the answer to every OK / Cancel question
    QStringList launched;         // "program|arg|arg..."

    // Gives null for a number without a value. The cast is unchecked: it holds because init()
    // makes makeFake the creator for the framed modes before a window exists.
    FakeFrm* frame(int n) const { return static_cast<FakeFrm*>(frames().value(n)); }
    FakeFrm* current() const { return static_cast<FakeFrm*>(currentFrame()); }
    // Calls dropEvent() directly, without the drag-enter and drag-move events of a real drag. The
    // event keeps just a pointer to the mime data, so mime is declared first and outlives it.
    void drop(const QList<QUrl>& urls, Qt::DropAction action = Qt::CopyAction)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QDropEvent event(QPointF(5, 5), action, &mime, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&event);
    }

protected:
    // Replaces the modal box, which would block the test run with nobody there to close it.
    // Questions go to the same list, so their order among the messages is kept.
    void showMessage(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
    }
    bool askOkCancel(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
        return okAnswer;
    }
    QString askOpenFileName(const QString& caption, const QString& dir, const QString&) override
    {
        return answer(caption, dir);
    }
    // The filter and the last flag are dropped here, so the tests check the caption and the start
    // folder of a save dialog but not these two.
    QString askSaveFileName(const QString& caption, const QString& dir, const QString&, bool) override
    {
        return answer(caption, dir);
    }
    QString askExistingDirectory(const QString& caption, const QString& dir) override { return answer(caption, dir); }
    void launch(const QString& program, const QStringList& args) override
    {
        if (realLaunch)
            MWRuvoBase::launch(program, args);
        else
            launched << (QStringList{program} + args).join('|');
    }

public:
    // False keeps programs from being started and fills launched instead. helpWithoutOpener() sets
    // it to true, because there the failing start itself is under test.
    bool realLaunch = false;

private:
    QString answer(const QString& caption, const QString& dir)
    {
        // The request is recorded before the answer is looked up, so a cancelled dialog counts as
        // well.
        fileDialogs << caption + "|" + dir;
        // An empty string is what a cancelled dialog returns. A test that gives too few answers
        // therefore sees the surplus dialogs cancelled, not a hang.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// init() installs the fakes and cleanup() removes them through this one list, so both cover the
// same modes. The tests name entries by number in this order: without BIN_GROUP entry 3 has no
// frame, and a ".ah_g.ruvo" file opens entry 4. The count of six is also expected in the texts "0
// to 5" and in the number of stop calls.
const MatchMode kFramedModes[] = {MatchMode::BIN_FILE,  MatchMode::AVGHASH_FILE,  MatchMode::OPENCV_FILE,
                                  MatchMode::BIN_GROUP, MatchMode::AVGHASH_GROUP, MatchMode::OPENCV_GROUP};

// Fetches the instance at each call. The result must not be kept across tests, because init() and
// cleanup() release the manager.
IniMng* ini()
{
    return IniMng::instance();
}

// Creates missing folders on the way and replaces an existing file. A failed QVERIFY here marks
// the test as failed but returns from this helper alone; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array for a file that cannot be opened, the same as for an empty one. Callers
// look for some content in it, so a missing file fails their check.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the program itself on the off-screen platform, in folder.
void startProgram(QProcess& p, const QString& folder, const QStringList& args)
{
    // Folder and environment have to be set before start(), which hands them to the new process.
    // The function doesn't wait: the caller waits for the end, or for the start, and reads the
    // output.
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert() replaces an inherited value, so a desktop session's own setting cannot bring up
    // real windows.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(RUVO_BINARY, args);
}

} // namespace

// Each test sets files and settings first and creates the Window last, because construction
// already reads settings and makes the frames. It then calls a slot or batch method and compares
// g_calls, messages, fileDialogs and launched with what it expects. The temporary folder is shared
// by the whole run, so files left by one test are still there for the next; tests that need an
// empty folder make their own.
class TestMWRuvoCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // File that a closing window saves to. Tests that load another settings file have to load this
    // one again at their end.
    QString iniPath;

    QString path(const QString& name) const { return tmp.filePath(name); }

private slots:
    void initTestCase()
    {
        // every save of the settings goes to this test's own file
        iniPath = path("ruvo.ini");
        // Runs once, before the first init(). init() releases the manager without loading again,
        // so the tests count on this path staying in force for later saves.
        ini()->load(iniPath);
    }
    void init()
    {
        // Drops the values of the test before. The file goes too, so that a test finding it
        // afterwards knows its own window wrote it.
        IniMng::release();
        QFile::remove(iniPath);
        // The expected messages and menu texts are English, so the language must not come from the
        // machine.
        ini()->setString(IniKey::LANG, "en");
        // The Help entries look for their documents from this folder, so a test can supply or
        // withhold them with writeFile(path(...)).
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        // closing empties the dust box: never the one of the folder the tests run in
        ini()->setString(IniKey::DUST_PATH, path("dust"));
        ini()->setStringList(IniKey::RECENT_FILE_LIST, {});
        // Has to happen before a Window is constructed, because the window asks the factory for
        // its frames at that point.
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, &makeFake);
        g_calls.clear();
        g_deletedWhileRunning = false;
    }
    void cleanup()
    {
        // Runs after a failed test as well. The test's local windows are already destroyed then,
        // so no frame is left when the command manager and the settings go.
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, nullptr);
        CmdMng::shutdown();
        IniMng::release();
    }

    // ---- save ----

    void save_data()
    {
        // Paths are relative to the temporary folder. Of the files named here, just old.bf.ruvo
        // and the folder "set" are created by the test. As the fake's save really writes its file,
        // a row that expects no overwrite question needs an answer that no earlier row has saved.
        QTest::addColumn<QString>("dataPath"); // relative to the temp folder; "" none
        QTest::addColumn<QString>("answer");   // the save dialog's answer; "-" no dialog expected
        QTest::addColumn<QString>("proposed"); // where the dialog starts
        QTest::addColumn<bool>("asked");       // "Overwirte OK ?" asked
        QTest::addColumn<bool>("ok");          // the answer to it
        QTest::addColumn<QString>("saved");    // the path handed to slotSave; "" none
        QTest::newRow("existing file saved again without dialog") << "old.bf.ruvo"
                                                                  << "-"
                                                                  << "" << false << true << "old.bf.ruvo";
        QTest::newRow("new data asks overwrite of a chosen file") << ""
                                                                  << "old.bf.ruvo"
                                                                  << "" << true << true << "old.bf.ruvo";
        QTest::newRow("overwrite refused") << ""
                                           << "old.bf.ruvo"
                                           << "" << true << false << "";
        // The data path is known but its file is gone, so the window cannot save back to it. The
        // dialog starts at "gone", the old name less ".bf.ruvo".
        QTest::newRow("deleted data file opens the dialog without its suffix")
            << "gone.bf.ruvo"
            << "new.bf.ruvo"
            << "gone" << false << true << "new.bf.ruvo";
        // Here the data path is a folder, "set". The proposal is a file inside it named after it:
        // "set/set", still without a suffix.
        QTest::newRow("folder proposes folder and its name") << "set"
                                                             << "set/set.bf.ruvo"
                                                             << "set/set" << false << true << "set/set.bf.ruvo";
        QTest::newRow("suffix twice saved once") << ""
                                                 << "x.bf.ruvo.bf.ruvo"
                                                 << "" << false << true << "x.bf.ruvo";
        QTest::newRow("name without suffix gets the entry's") << ""
                                                              << "plain"
                                                              << "" << false << true << "plain.bf.ruvo";
        QTest::newRow("name with a suffix of its own saved as typed") << ""
                                                                      << "walk1.old"
                                                                      << "" << false << true << "walk1.old";
        QTest::newRow("name with the entry's suffix saved as typed") << ""
                                                                     << "walk1.bf.ruvo"
                                                                     << "" << false << true << "walk1.bf.ruvo";
        // "old" itself doesn't exist, but "old.bf.ruvo" does. If the question were decided on the
        // name as typed, the file would be replaced without a word.
        QTest::newRow("suffix added before the overwrite question") << ""
                                                                    << "old"
                                                                    << "" << true << true << "old.bf.ruvo";
        QTest::newRow("dialog cancelled") << ""
                                          << ""
                                          << "" << false << true << "";
    }
    void save()
    {
        QFETCH(QString, dataPath);
        QFETCH(QString, answer);
        QFETCH(QString, proposed);
        QFETCH(bool, asked);
        QFETCH(bool, ok);
        QFETCH(QString, saved);
        writeFile(path("old.bf.ruvo"));
        QDir().mkpath(path("set"));
        Window w;
        w.current()->dataPath = dataPath.isEmpty() ? QString() : path(dataPath);
        // Copied before the save, since a successful save() moves the frame's data path to the new
        // file and the check of the dialog's start would compare with the wrong value.
        const QString dataPathBefore = w.current()->dataPath; // a save changes it
        w.okAnswer = ok;
        if (answer != "-")
            w.answers << (answer.isEmpty() ? QString() : path(answer));

        w.slotFileSave();

        if (answer == "-") {
            QVERIFY(w.fileDialogs.isEmpty());
        } else {
            QCOMPARE(w.fileDialogs.size(), 1);
            // An empty "proposed" means that the dialog starts at the data path as it stood. In
            // the rows that use this it is empty, so the expected record is "Save file name|" with
            // nothing behind it.
            QCOMPARE(w.fileDialogs.first(), "Save file name|" + (proposed.isEmpty() ? dataPathBefore : path(proposed)));
        }
        // The text has to match the window's character for character, including its spelling.
        QCOMPARE(w.messages.contains("Overwrite|Overwirte OK ?"), asked);
        const QStringList expected = saved.isEmpty() ? QStringList() : QStringList{"0:slotSave:" + path(saved)};
        // The filter ":slotSave" also catches slotSaveAsComp and slotSaveAsUseCache, so a save of
        // the wrong kind or a second save fails here.
        QCOMPARE(g_calls.filter(":slotSave"), expected);
        // value(0) gives an empty string for an empty list. init() emptied the list, so this
        // covers both the saved path at the head and, after a refusal or cancel, no entry.
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST).value(0), saved.isEmpty() ? "" : path(saved));
    }

    void addDefaultSuffix_data()
    {
        // The rows share one rule: a dot anywhere in the last part of the path means the name is
        // kept as typed, and without one the suffix is added. So "/d/walk1.ruvo" stays although
        // its suffix is incomplete, while "/d.x/walk1" gets one, as its dot is in a folder. A
        // suffix given as "csv" is joined with a dot.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare name") << "/d/walk1"
                                   << ".ah_f.ruvo"
                                   << "/d/walk1.ah_f.ruvo";
        QTest::newRow("entry's suffix not doubled") << "/d/walk1.ah_f.ruvo"
                                                    << ".ah_f.ruvo"
                                                    << "/d/walk1.ah_f.ruvo";
        QTest::newRow("last part of the suffix alone") << "/d/walk1.ruvo"
                                                       << ".ah_f.ruvo"
                                                       << "/d/walk1.ruvo";
        QTest::newRow("another suffix kept") << "/d/walk1.csv"
                                             << ".ah_f.ruvo"
                                             << "/d/walk1.csv";
        QTest::newRow("dot in a folder name only") << "/d.x/walk1"
                                                   << ".bf.ruvo"
                                                   << "/d.x/walk1.bf.ruvo";
        QTest::newRow("suffix without its dot") << "/d/report"
                                                << "csv"
                                                << "/d/report.csv";
        QTest::newRow("hidden name kept") << "/d/.walk"
                                          << ".bf.ruvo"
                                          << "/d/.walk";
        QTest::newRow("cancelled stays empty") << ""
                                               << ".bf.ruvo"
                                               << "";
        QTest::newRow("no suffix to add") << "/d/walk1"
                                          << ""
                                          << "/d/walk1";
    }
    void addDefaultSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, suffix);
        QFETCH(QString, saved);
        // Static and free of settings and frames, so no Window is needed.
        QCOMPARE(MWRuvoBase::addDefaultSuffix(typed, suffix), saved);
    }

    // the report's name typed without a suffix is written as a .csv
    void reportGetsCsvSuffix()
    {
        Window w;
        // One answer for each of the four dialogs, the last one cancelled. The run ends in a box
        // that names the report's path, and the ".csv" in it can come from nowhere but the suffix
        // added to the typed "judge".
        w.answers << path("judge") << path("no-result.csv") << path("no-right.txt") << QString();
        w.slotFileJudgeSim();
        QCOMPARE(w.fileDialogs.size(), 4);
        QCOMPARE(w.messages, QStringList{"Failed save file|Failed save file, " + path("judge.csv")});
    }

    void saveAsTypes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("call");
        QTest::newRow("save as name") << "Save As Name"
                                      << "slotSave";
        QTest::newRow("save as comp") << "Save As Comp"
                                      << "slotSaveAsComp";
        QTest::newRow("save as use cache") << "Save As Use Cache"
                                           << "slotSaveAsUseCache";
    }
    void saveAsTypes()
    {
        QFETCH(QString, action);
        QFETCH(QString, call);
        writeFile(path("d.bf.ruvo"));
        Window w;
        w.current()->dataPath = path("d.bf.ruvo"); // exists, yet "as" always asks
        w.answers << path("e.bf.ruvo");
        QAction* act = nullptr;
        // Found by its text, so the test also ties each menu text to the kind of save it starts.
        for (QAction* a : {w.actFileSaveAsName, w.actFileSaveAsComp, w.actFileSaveAsUseCache})
            if (a->text() == action)
                act = a;
        QVERIFY(act);
        // A disabled action cannot be triggered, so the test enables it whatever state the window
        // left it in.
        act->setEnabled(true);
        act->trigger();
        QCOMPARE(w.fileDialogs.size(), 1);
        // "slotSave" is part of all three call names, so the comparison also shows that none of
        // the other kinds ran.
        QCOMPARE(g_calls.filter("slotSave"), QStringList{"0:" + call + ":" + path("e.bf.ruvo")});
    }

    // A load or save that failed must not become a recent file: a later "&Save" of a file
    // that was never read would write over it.
    void failedLoadOrSaveNotRecent_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("load") << true;
        QTest::newRow("save") << false;
    }
    void failedLoadOrSaveNotRecent()
    {
        QFETCH(bool, load);
        writeFile(path("a.bf.ruvo"));
        ini()->setStringList(IniKey::RECENT_FILE_LIST, {path("a.bf.ruvo")});
        // The file exists, so in the save case the window asks about overwriting; okAnswer is true
        // by default and lets the save go on to the frame, where it fails.
        writeFile(path("foreign.bf.ruvo"));
        Window w;
        w.current()->loadOk = false;
        w.current()->saveOk = false;
        w.answers << path("foreign.bf.ruvo");
        if (load)
            w.slotFileLoad();
        else
            w.slotFileSaveAsName();
        // Proves that the attempt reached the frame. Without this the unchanged list below would
        // also be found if the slot had given up earlier.
        QCOMPARE(g_calls.filter(load ? "slotLoadAdd" : "slotSave").size(), 1);
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), QStringList{path("a.bf.ruvo")});
        // A failed load must not refresh the view, because nothing new was read.
        QVERIFY(!g_calls.contains("0:slotReView"));
    }

    // An export is written but is no data file: it never becomes a recent file.
    void exportNotRecent()
    {
        ini()->setStringList(IniKey::RECENT_FILE_LIST, {path("a.bf.ruvo")});
        Window w;
        w.current()->dataPath = path("a.bf.ruvo");
        // Two saves in one window: the .csv leaves the list and the frame's data path as they
        // were, and the data file after it goes to the head. The second one shows that the list
        // still accepts entries, so the first result isn't just a dead list.
        w.answers << path("out.csv") << path("b.bf.ruvo");
        w.slotFileSaveAsName();
        QCOMPARE(g_calls.filter("slotSave"), QStringList{"0:slotSave:" + path("out.csv")});
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), QStringList{path("a.bf.ruvo")});
        w.slotFileSaveAsName();
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), (QStringList{path("b.bf.ruvo"), path("a.bf.ruvo")}));
    }

    void loadAsksAboutEdits_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("ok");
        // The question needs both edits and the setting. In the "question off" row the answer is
        // Cancel, so a question asked by mistake would stop the load and fail the row.
        QTest::addColumn<bool>("loaded");
        QTest::newRow("edited, answer OK") << true << true << true << true;
        QTest::newRow("edited, cancelled") << true << true << false << false;
        QTest::newRow("edited, question off") << true << false << false << true;
        QTest::newRow("not edited") << false << true << false << true;
    }
    void loadAsksAboutEdits()
    {
        QFETCH(bool, edited);
        QFETCH(bool, confirm);
        QFETCH(bool, ok);
        QFETCH(bool, loaded);
        writeFile(path("l.ah_g.ruvo"));
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, confirm);
        Window w;
        w.current()->edited = edited;
        w.okAnswer = ok;
        w.answers << path("l.ah_g.ruvo");
        w.slotFileLoad();
        QCOMPARE(w.messages.contains("Load|will be loading without save. continue ?"), edited && confirm);
        // another entry's suffix still loads into the current entry
        const QStringList expected = {"0:slotLoadAdd:" + path("l.ah_g.ruvo"), "0:slotReView"};
        // Compared as a whole: a refused load must not reach the frame at all, and a granted one
        // is followed by slotReView and nothing else.
        QCOMPARE(g_calls, loaded ? expected : QStringList());
        // ".ah_g.ruvo" belongs to entry 4, yet the load dialog stays with the current entry.
        // Recent files and drops do switch, see recentFileOpens() and drops().
        QCOMPARE(w.currentMode(), 0);
    }

    // ---- recent files ----

    void recentFileList_data()
    {
        // The list holds at most eight. With r0 to r7 present, adding r8 pushes r7 out; adding r5
        // moves it from sixth place to the head, so nothing is lost and nothing is listed twice.
        QTest::addColumn<int>("existing"); // files already listed, newest first
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ninth drops the oldest")
            << 8 << "r8" << QStringList{"r8", "r0", "r1", "r2", "r3", "r4", "r5", "r6"};
        QTest::newRow("existing name moves to the head")
            << 8 << "r5" << QStringList{"r5", "r0", "r1", "r2", "r3", "r4", "r6", "r7"};
        QTest::newRow("short list grows") << 2 << "r9" << QStringList{"r9", "r0", "r1"};
    }
    void recentFileList()
    {
        QFETCH(int, existing);
        QFETCH(QString, added);
        QFETCH(QStringList, expected);
        QStringList list;
        // Creates all ten files, so the outcome cannot depend on a listed file being absent.
        for (int i = 0; i < 10; ++i)
            writeFile(path(QString("r%1").arg(i)));
        for (int i = 0; i < existing; ++i)
            list << path(QString("r%1").arg(i));
        ini()->setStringList(IniKey::RECENT_FILE_LIST, list);
        Window w;
        w.addRecentFile(path(added));
        QStringList want;
        for (const QString& name : expected)
            want << path(name);
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), want);
        // The menu shows the bare file name, while the setting keeps the full path.
        QCOMPARE(w.actRecentFileList.first()->text(), added);
    }

    void recentFileOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry");
        QTest::newRow("other entry's suffix switches entry") << "x.ah_g.ruvo" << 4;
        QTest::newRow("suffix of no entry loads into the current entry") << "x.zz.ruvo" << 0;
    }
    void recentFileOpens()
    {
        QFETCH(QString, name);
        QFETCH(int, entry);
        writeFile(path(name));
        writeFile(path("first.bf.ruvo"));
        // Written before the window is made. The file under test stands second, so that its move
        // to the head after opening can be seen.
        ini()->setStringList(IniKey::RECENT_FILE_LIST, {path("first.bf.ruvo"), path(name)});
        Window w;
        w.actRecentFileList.at(1)->trigger();
        // ".ah_g.ruvo" selects entry 4 and the load reaches frame 4. ".zz.ruvo" belongs to no
        // entry, so entry 0 stays and its frame gets the load.
        QCOMPARE(w.currentMode(), entry);
        QVERIFY(w.modeActions().at(entry)->isChecked());
        QVERIFY(g_calls.contains(QString("%1:slotLoadAdd:%2").arg(entry).arg(path(name))));
        QVERIFY(w.messages.isEmpty());
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), (QStringList{path(name), path("first.bf.ruvo")}));
        w.actFileClearRecentFiles->trigger();
        QVERIFY(IniMng::getStringList(IniKey::RECENT_FILE_LIST).isEmpty());
        // Clearing has to reach the menu as well as the setting: the first entry is hidden.
        QVERIFY(!w.actRecentFileList.first()->isVisible());
    }

    // ---- add and clear ----

    void addFolder()
    {
        Window w;
        w.answers << path("pics");
        w.slotFileAdd();
        // No folder has been added yet, so the dialog gets an empty start folder.
        QCOMPARE(w.fileDialogs, QStringList{"Select Directory|"});
        QCOMPARE(g_calls, (QStringList{"0:showSubWindows", "0:slotAddTarget:" + path("pics")}));
        w.answers << QString();
        w.slotFileAdd(); // the dialog now starts at the first folder added; cancelled
        QCOMPARE(w.fileDialogs.last(), "Select Directory|" + path("pics"));
        // Still the two calls of the first round: a cancelled dialog must neither show the
        // sub-windows nor add an empty target.
        QCOMPARE(g_calls.size(), 2);
    }

    void clearCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("calls");
        const QStringList init = {"hideSubWindows", "slotInit"};
        const QStringList cache = {"hideSubWindows", "slotClearCache"};
        // Builds the expected records frame by frame, with a frame's steps together: on({0, 2},
        // init) gives 0:hideSubWindows, 0:slotInit, 2:hideSubWindows, 2:slotInit. A window that
        // first hid the sub-windows of all frames would fail.
        auto on = [](const QList<int>& frames, const QStringList& steps) {
            QStringList list;
            for (int f : frames)
                for (const QString& s : steps)
                    list << QString::number(f) + ":" + s;
            return list;
        };
        // entry 2 is current; entry 3 has no frame
        QTest::newRow("clear") << "clear" << on({2}, init);
        QTest::newRow("clear all: current last, no frame skipped") << "clearAll" << on({0, 1, 4, 5, 2}, init);
        QTest::newRow("clear cache") << "clearCache" << on({2}, cache);
        QTest::newRow("clear cache all") << "clearCacheAll" << on({0, 1, 4, 5, 2}, cache);
    }
    void clearCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, calls);
        // Has to come before the Window, which then gets no frame for entry 3. The "all" commands
        // must step over that gap without a crash.
        FrmFactory::setCreator(MatchMode::BIN_GROUP, nullptr);
        // The window starts on this entry, so frame 2 is the current one and is expected last,
        // after 0, 1, 4 and 5.
        ini()->setInt(IniKey::I_MODE, 2);
        Window w;
        g_calls.clear();
        if (command == "clear")
            w.slotFileClear();
        else if (command == "clearAll")
            w.slotFileClearAll();
        else if (command == "clearCache")
            w.slotFileClearCache();
        else
            w.slotFileClearCacheAll();
        QCOMPARE(g_calls, calls);
    }

    // ---- batch ----

    void batchChangeMode_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("status"); // a refusal, "" for none
        QTest::newRow("entry 2") << 2 << 2 << "";
        // Index 99 must leave entry 0 selected, both as the current mode and as the checked
        // action. The message repeats the word as given and names the valid range.
        QTest::newRow("out of range") << 99 << 0 << "Batch cm,99 refused: no such mode entry (0 to 5)";
        QTest::newRow("negative") << -1 << 0 << "Batch cm,-1 refused: no such mode entry (0 to 5)";
    }
    // A word naming no entry is refused with a word, and the page stays.
    void batchChangeMode()
    {
        QFETCH(int, index);
        QFETCH(int, entry);
        QFETCH(QString, status);
        Window w;
        w.batchChangeMode(index);
        QCOMPARE(w.currentMode(), entry);
        QVERIFY(w.modeActions().at(entry)->isChecked());
        if (!status.isEmpty())
            QCOMPARE(w.statusBar()->currentMessage(), status);
    }

    void batchSetters_data()
    {
        // The expected upper limit depends on the machine: with 8 hardware threads it is 32. It is
        // at least 4, so the row "nth 3" stays below it everywhere.
        const int most = 4 * qMax(1, QThread::idealThreadCount());
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("stored");
        // The value is given in MiB and stored in bytes: 512 * 1024 * 1024 = 536870912. A negative
        // one is stored as 0.
        QTest::newRow("cas 512") << "cas" << 512 << Q_INT64_C(536870912);
        QTest::newRow("cas negative") << "cas" << -5 << Q_INT64_C(0);
        QTest::newRow("cbn 7") << "cbn" << 7 << Q_INT64_C(7);
        QTest::newRow("cbn 0 is one block") << "cbn" << 0 << Q_INT64_C(1);
        QTest::newRow("nth 3") << "nth" << 3 << Q_INT64_C(3);
        QTest::newRow("nth 0 is one thread") << "nth" << 0 << Q_INT64_C(1);
        QTest::newRow("nth huge is capped") << "nth" << 100000 << qint64(most);
    }
    void batchSetters()
    {
        QFETCH(QString, command);
        QFETCH(int, value);
        QFETCH(qint64, stored);
        Window w;
        if (command == "cas") {
            w.batchSetCacheAppSize(value);
            QCOMPARE(IniMng::getInt64(IniKey::CACHE_APP_MAX_SIZE), stored);
        } else if (command == "cbn") {
            w.batchSetCacheBlockNum(value);
            // Widened so that all rows can share the 64-bit column "stored".
            QCOMPARE(qint64(IniMng::getInt(IniKey::N_CACHE_BLOCK)), stored);
        } else {
            w.batchSetNThread(value);
            QCOMPARE(qint64(IniMng::getInt(IniKey::N_THREAD)), stored);
        }
    }

    void batchLoad_data()
    {
        // The rule differs from addDefaultSuffix(): a name is kept only if it ends in the current
        // entry's own suffix. "c.ah_g.ruvo" is thus looked up as "c.ah_g.ruvo.bf.ruvo", which
        // doesn't exist, although the file as given does.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("loaded"); // "" nothing loaded
        QTest::newRow("name without suffix") << "b"
                                             << "b.bf.ruvo";
        QTest::newRow("own suffix") << "b.bf.ruvo"
                                    << "b.bf.ruvo";
        QTest::newRow("other entry's suffix gets the current one") << "c.ah_g.ruvo"
                                                                   << "";
        QTest::newRow("missing file") << "none"
                                      << "";
    }
    void batchLoad()
    {
        QFETCH(QString, given);
        QFETCH(QString, loaded);
        writeFile(path("b.bf.ruvo"));
        writeFile(path("c.ah_g.ruvo"));
        Window w;
        w.batchLoad(path(given));
        const QStringList expected = {"0:slotLoadAdd:" + path(loaded), "0:slotReView"};
        QCOMPARE(g_calls, loaded.isEmpty() ? QStringList() : expected);
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST),
                 loaded.isEmpty() ? QStringList() : QStringList{path(loaded)});
        // a file that is not there is said
        if (loaded.isEmpty())
            QCOMPARE(w.statusBar()->currentMessage(),
                     "Batch load refused: " + path(given + ".bf.ruvo") + " does not exist");
    }

    // The save replaces the old file only once the new one is complete: the batch must not
    // delete it beforehand.
    void batchSaveKeepsOldFileUntilReplaced_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("call");
        QTest::newRow("save") << 0 << "slotSave";
        QTest::newRow("save comp") << 1 << "slotSaveAsComp";
        QTest::newRow("save cache") << 2 << "slotSaveAsUseCache";
    }
    void batchSaveKeepsOldFileUntilReplaced()
    {
        QFETCH(int, type);
        QFETCH(QString, call);
        writeFile(path("keep.bf.ruvo"), "old data");
        Window w;
        // A failing save shows whether the old file was touched: the fake writes nothing, so "old
        // data" can be gone only if the window itself removed or emptied it.
        w.current()->saveOk = false; // the save fails
        if (type == 0)
            w.batchSave(path("keep"));
        else if (type == 1)
            w.batchSaveComp(path("keep"));
        else
            w.batchSaveUseCache(path("keep"));
        QCOMPARE(g_calls, QStringList{"0:" + call + ":" + path("keep.bf.ruvo")});
        // Noted by the fake on entry to the save, before it does anything. It tells a file that
        // was left in place from one that was deleted first.
        QVERIFY(w.current()->targetExisted);
        QCOMPARE(readFile(path("keep.bf.ruvo")), QByteArray("old data"));
        // The batch has nobody to answer, so unlike "Save" from the menu it must not ask before
        // writing over an existing file.
        QVERIFY(w.messages.isEmpty());
    }

    // An empty name, or one whose last part is empty or only dots, would save the bare suffix,
    // a hidden file in the current folder or the folder named: the word is refused, said in the
    // status bar, and nothing is written.
    void batchSaveWithoutName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name"); // "<cwd>" stands for the current folder
        QTest::newRow("save") << 0 << "";
        QTest::newRow("saveComp") << 1 << "";
        QTest::newRow("saveCache") << 2 << "";
        QTest::newRow("a folder") << 0 << "sub/";
        QTest::newRow("a folder, saveComp") << 1 << "<cwd>/sub/";
        QTest::newRow("the current folder") << 2 << "<cwd>/";
        QTest::newRow("a dot") << 0 << "sub/.";
        QTest::newRow("two dots") << 0 << "..";
    }
    void batchSaveWithoutName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        ini()->setString(IniKey::LANG, "en");
        // A folder of its own, so that the relative names "sub/" and ".." are resolved there and
        // the folder can be listed in full afterwards.
        QTemporaryDir cwd;
        QVERIFY(QDir(cwd.path()).mkdir("sub"));
        name.replace("<cwd>", cwd.path());
        const QString before = QDir::currentPath();
        // The current folder belongs to the whole process, so it is put back further down.
        QVERIFY(QDir::setCurrent(cwd.path()));
        Window w;
        w.show();
        g_calls.clear();
        bool done = true;
        if (type == 0)
            done = w.batchSave(name);
        else if (type == 1)
            done = w.batchSaveComp(name);
        else
            done = w.batchSaveUseCache(name);
        // Hidden entries are included on purpose: a file named by the bare suffix, ".bf.ruvo",
        // starts with a dot and would otherwise escape the listing.
        QDirIterator it(cwd.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList written;
        while (it.hasNext())
            written << it.next();
        // Put back before the checks, because a failed check leaves the function at once and later
        // tests would run in a folder that is deleted with cwd.
        QVERIFY(QDir::setCurrent(before));
        // Just the folder made above may be there. The remaining checks show that the refusal came
        // before the frame was called and that it was reported.
        QCOMPARE(written, QStringList{cwd.filePath("sub")});
        QVERIFY(!done);
        QVERIFY(g_calls.isEmpty());
        QCOMPARE(w.statusBar()->currentMessage(), QString("Batch save refused: no file name given, nothing saved"));
        QCOMPARE(IniMng::getStringList(IniKey::RECENT_FILE_LIST), QStringList());
    }

    // "addData" returns only when the search has ended, so that a following "save" finds it
    // finished.
    void batchAddDataWaitsForTheSearch()
    {
        QVERIFY(QDir().mkpath(path("pics")));
        Window w;
        FakeFrm* frm = w.current();
        // Imitates a search that outlives the call that started it: slotAddTarget() returns with
        // the window locked, and the end comes 300 ms later by timer. batchAddData() must process
        // events while it waits, or the timer could not fire.
        frm->whileWaiting = [frm] {
            frm->start();
            QTimer::singleShot(300, frm, [frm] { frm->finish(); });
        };
        QVERIFY(w.batchAddData(path("pics")));
        QVERIFY(!frm->running);
        QVERIFY(!w.isBusy());
        // slotFileAdd() records showSubWindows before the target; the batch goes straight to the
        // frame.
        QCOMPARE(g_calls, QStringList{"0:slotAddTarget:" + path("pics")}); // no sub-windows shown
    }

    // ---- closing ----

    void closeQuestion_data()
    {
        QTest::addColumn<int>("edited"); // entry whose frame holds edits; -1 none
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("current frame edited, OK") << 0 << true << true << true << true;
        QTest::newRow("current frame edited, cancelled") << 0 << true << false << true << false;
        // The edits are in frame 3 while entry 0 is shown, so the question has to look at all
        // frames and not just at the current one.
        QTest::newRow("other frame edited, cancelled") << 3 << true << false << true << false;
        // The answer is Cancel here too. The window closes all the same, which it could not if the
        // question had been put and obeyed.
        QTest::newRow("edited, question off") << 0 << false << false << false << true;
        QTest::newRow("nothing edited") << -1 << true << false << false << true;
    }
    void closeQuestion()
    {
        QFETCH(int, edited);
        QFETCH(bool, confirm);
        QFETCH(bool, ok);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, confirm);
        ini()->setBool(IniKey::CLEAR_DUST_AT_END, true);
        ini()->setInt(IniKey::NE_MAX, 77); // a change that a save would write
        Window w;
        w.show();
        if (edited >= 0)
            w.frame(edited)->edited = true;
        w.okAnswer = ok;
        // Turns null when the frame is deleted, so it can be read after the close without touching
        // freed memory.
        QPointer<Frm> frm = w.current();
        w.slotExit();
        QCOMPARE(w.messages, asked ? QStringList{"Close|Don't Save Data\nReally exit ?"} : QStringList());
        QCOMPARE(w.isShutDown(), closed);
        QCOMPARE(frm.isNull(), closed);
        QCOMPARE(w.isVisible(), !closed);
        // the settings file is written only by a close that goes through
        QCOMPARE(QFileInfo::exists(iniPath), closed);
        if (closed)
            QVERIFY(readFile(iniPath).contains("NE_MAX=77"));
    }

    // A close while a search runs stops the search and waits for it before the frames go.
    void closeStopsAndWaitsForWorkers()
    {
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, false);
        Window w;
        w.show();
        w.frame(0)->start();
        // Two lock signals meet a single unlock from finish(). A window that counted locks would
        // stay busy and the close would not get through.
        w.frame(0)->start(); // a second lock changes nothing
        QVERIFY(w.isBusy());
        QPointer<Frm> frm = w.current();
        // The fake ends 100 ms after it is asked to stop, so slotExit() has to keep events running
        // until then. Otherwise the frame's destructor would find it still running.
        w.slotExit();
        QVERIFY(w.isShutDown());
        QVERIFY(frm.isNull());
        QVERIFY(!g_deletedWhileRunning);
        // One request for each of the six frames, idle ones included.
        QCOMPARE(g_calls.filter("slotProgressStop").size(), 6);
    }

    // A close that arrives while a load or save waits for its thread, or while the batch waits,
    // is carried out only after the wait: the slot that waits still uses its frame.
    void closeDuringWaitIsDeferred_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("load wait") << "load";
        QTest::newRow("save wait") << "save";
        QTest::newRow("batch wait") << "addData";
    }
    void closeDuringWaitIsDeferred()
    {
        QFETCH(QString, command);
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, false);
        writeFile(path("w.bf.ruvo"));
        QVERIFY(QDir().mkpath(path("pics")));
        Window w;
        w.show();
        FakeFrm* frm = w.current();
        QPointer<Frm> guard = frm;
        bool aliveAfterClose = false;
        // Holds references to this test's locals. That works because the commands below return
        // only after the hook has run, while the locals still exist.
        auto closeInside = [&w, &guard, &aliveAfterClose] {
            w.close(); // the window manager's close, inside the wait
            // Gives a close that was merely postponed to the event loop the chance to run too
            // early. The flag afterwards tells whether the frame and the window outlived it.
            QCoreApplication::processEvents();
            aliveAfterClose = !guard.isNull() && !w.isShutDown();
        };
        frm->whileWaiting = [frm, closeInside, command] {
            // For load and save the fake calls this hook from wait(), with the window already
            // locked. slotAddTarget() locks nothing, so that case starts a search and closes from
            // a timer instead.
            if (command != "addData") {
                closeInside();
                return;
            }
            frm->start(); // the search runs on after slotAddTarget has returned
            QTimer::singleShot(100, frm, [frm, closeInside] {
                // The close must come before finish(): it has to hit the window while the batch is
                // still waiting.
                closeInside();
                frm->finish();
            });
        };
        // The given name "w" becomes "w.bf.ruvo", the file written above, so the load reaches the
        // frame.
        if (command == "load")
            w.batchLoad(path("w"));
        else if (command == "save")
            w.batchSave(path("w"));
        else
            w.batchAddData(path("pics"));
        QVERIFY(aliveAfterClose);
        // The command has returned and the frame still exists; the close is only noted. It goes
        // through once QTRY_VERIFY lets the event loop run.
        QVERIFY(!guard.isNull());
        QVERIFY(w.isClosePending());
        // the menu path: the deferred close runs from the event loop
        QTRY_VERIFY(w.isShutDown());
        QVERIFY(guard.isNull());
    }

    // MAINWINDOW_STATE written at one exit gives the next start the same tool-bar layout.
    void windowStateRestoredAtNextStart()
    {
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, false);
        QString moved;
        {
            Window w;
            w.show();
            QList<QToolBar*> bars = w.findChildren<QToolBar*>();
            QVERIFY(!bars.isEmpty());
            QToolBar* bar = bars.first();
            // Qt's saved window state identifies tool bars by their object names, so the second
            // window's bar is found by the same name.
            moved = bar->objectName();
            // The move proves something only if the bar was not on the left to begin with.
            QVERIFY(w.toolBarArea(bar) != Qt::LeftToolBarArea);
            w.addToolBar(Qt::LeftToolBarArea, bar);
            w.slotExit();
            QVERIFY(w.isShutDown());
        }
        const QString state = QString::fromLatin1(readFile(iniPath));
        QVERIFY(state.contains("MAINWINDOW_STATE"));
        // Release and load make sure that the state comes from the file and not from values still
        // in memory.
        IniMng::release();
        ini()->load(iniPath);
        // The state is binary data, kept in the settings as lower-case hex digits.
        QVERIFY(QRegularExpression("^[0-9a-f]+$").match(IniMng::getString(IniKey::MAINWINDOW_STATE)).hasMatch());
        Window next;
        next.show();
        QToolBar* bar = next.findChild<QToolBar*>(moved);
        QVERIFY(bar);
        QCOMPARE(next.toolBarArea(bar), Qt::LeftToolBarArea);
    }

    // A dust box that still holds files is emptied at exit: the user is warned first.
    void dustBoxWarning_data()
    {
        QTest::addColumn<QString>("content"); // a path below the dust box; "" none
        QTest::addColumn<bool>("warned");
        QTest::newRow("a file") << "deep/a.jpg" << true;
        // Folders alone don't count as content, however deep; the check searches for files below
        // them, as the "deep/a.jpg" row shows.
        QTest::newRow("empty folders only") << "deep/er/" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void dustBoxWarning()
    {
        QFETCH(QString, content);
        QFETCH(bool, warned);
        // A fresh folder for each row, so that a file from the row before cannot cause the
        // warning.
        QTemporaryDir dust;
        // A trailing slash in the test data stands for a folder, anything else that isn't empty
        // for a file.
        if (content.endsWith('/'))
            QDir().mkpath(dust.filePath(content));
        else if (!content.isEmpty())
            writeFile(dust.filePath(content));
        ini()->setBool(IniKey::B_UNION_DUST, true);
        ini()->setString(IniKey::DUST_PATH, dust.path());
        Window w;
        w.checkDustEmpty();
        QCOMPARE(w.messages, warned ? QStringList{"not Empty|Dir is not empty\nthe exit asks before it empties what "
                                                  "this and earlier sessions deleted; anything else in it stays"}
                                    : QStringList());
    }

    // ---- drops ----

    void drops_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("compType");
        QTest::addColumn<int>("entry");
        // "@" stands for the temporary folder, whose name is not known until the test runs.
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("folder in self search")
            << QStringList{"pics"} << 1 << 0 << QStringList{"0:showSubWindows", "0:slotAddTarget:@pics"};
        // A drop in query search first goes back to self search, hence the extra initTable, and
        // then adds the target as usual.
        QTest::newRow("folder in query search switches to self")
            << QStringList{"pics"} << 2 << 0 << QStringList{"0:initTable", "0:showSubWindows", "0:slotAddTarget:@pics"};
        QTest::newRow("data file of another entry")
            << QStringList{"x.ah_f.ruvo"} << 1 << 1 << QStringList{"1:slotLoadAdd:@x.ah_f.ruvo", "1:slotReView"};
        QTest::newRow("data file of no entry")
            << QStringList{"x.zz.ruvo"} << 1 << 0 << QStringList{"0:slotLoadAdd:@x.zz.ruvo", "0:slotReView"};
        // A single data file is loaded, but two of them become targets, handed over in one call.
        // With more than one file the suffix no longer decides, so entry 0 stays.
        QTest::newRow("two data files are targets")
            << QStringList{"x.ah_f.ruvo", "x.zz.ruvo"} << 1 << 0
            << QStringList{"0:showSubWindows", "0:slotAddTarget:@x.ah_f.ruvo,@x.zz.ruvo"};
        QTest::newRow("one image file is a target")
            << QStringList{"a.jpg"} << 1 << 0 << QStringList{"0:showSubWindows", "0:slotAddTarget:@a.jpg"};
    }
    void drops()
    {
        QFETCH(QStringList, names);
        QFETCH(int, compType);
        QFETCH(int, entry);
        QFETCH(QStringList, calls);
        QDir().mkpath(path("pics"));
        for (const QString& f : {"x.ah_f.ruvo", "x.zz.ruvo", "a.jpg"})
            writeFile(path(f));
        // Has to be set before the window is made, so that it starts in the search type of the
        // row.
        ini()->setInt(IniKey::COMP_TYPE, compType);
        Window w;
        g_calls.clear();
        QList<QUrl> urls;
        for (const QString& n : names)
            urls << QUrl::fromLocalFile(path(n));
        w.drop(urls);
        for (QString& c : calls)
            c.replace("@", tmp.path() + "/");
        // a switch of entry comes first; then only these calls
        QCOMPARE(g_calls.mid(g_calls.size() - calls.size()), calls);
        // Covers the part that the comparison above skips: over the whole list there is just one
        // load or one add.
        QCOMPARE(g_calls.filter(QRegularExpression("slotLoadAdd|slotAddTarget")).size(), 1);
        QCOMPARE(w.currentMode(), entry);
        // Both starting values end as 1, and in the rows that began with 2 the menu's check mark
        // must have followed.
        QCOMPARE(IniMng::getInt(IniKey::COMP_TYPE), 1);
        if (compType == 2)
            QVERIFY(w.actTargetSelf->isChecked());
        QVERIFY(w.messages.isEmpty());
    }

    void dropRefused()
    {
        QDir().mkpath(path("pics"));
        Window w;
        // Locks the window as a running search does. The drop is then refused with a message and
        // no frame is called.
        w.current()->start();
        g_calls.clear();
        w.drop({QUrl::fromLocalFile(path("pics"))});
        QCOMPARE(w.messages, QStringList{"Reject|Now add targeting ..."});
        QVERIFY(g_calls.isEmpty());
        w.current()->finish();
        // The frame has finished, so being busy can no longer be the reason; it is the link action
        // alone that makes the window ignore this drop.
        w.drop({QUrl::fromLocalFile(path("pics"))}, Qt::LinkAction); // a link is not a drop of files
        QVERIFY(g_calls.isEmpty());
    }

    // ---- help ----

    void helpManual_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("launched"); // "@" the manual's path
        QTest::newRow("default opener") << QString("xdg-open") << QStringList() << "xdg-open|@";
        QTest::newRow("browser without arguments") << "firefox" << QStringList() << "firefox|@";
        QTest::newRow("browser with arguments") << "firefox" << QStringList{"--new-window"} << "firefox|--new-window|@";
        // A list holding one empty string counts as no arguments, so no empty argument is passed
        // ahead of the file.
        QTest::newRow("one empty argument is none") << "firefox" << QStringList{""} << "firefox|@";
        // "%opener" is replaced by Platform::defaultExplorer() in the test. The name "rundll32" is
        // matched exactly: the next row in capitals is started as an ordinary program.
        QTest::newRow("windows handler means the desktop opener") << "rundll32" << QStringList{""} << "%opener|@";
        QTest::newRow("handler name in capitals is a program") << "RUNDLL32" << QStringList() << "RUNDLL32|@";
        // An empty program falls back to the desktop opener, but arguments that were set are still
        // passed, with the file last.
        QTest::newRow("empty program keeps its arguments") << "" << QStringList{"-a", "b"} << "%opener|-a|b|@";
    }
    void helpManual()
    {
        QFETCH(QString, browser);
        QFETCH(QStringList, args);
        QFETCH(QString, launched);
        // BIN_DIR is the temporary folder, so the manual is found beside the "program".
        writeFile(path("doc/index.html"));
        ini()->setString(IniKey::BROWSER_PATH, browser);
        ini()->setStringList(IniKey::BROWSER_ARG_LIST, args);
        Window w;
        w.actHelpDocHtml->trigger();
        launched.replace("@", path("doc/index.html"));
        launched.replace("%opener", Platform::defaultExplorer());
        QCOMPARE(w.launched, QStringList{launched});
        QVERIFY(w.messages.isEmpty());
    }

    void helpMissingAndVersion_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("present"); // a file written first; "" none
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("launched"); // "@" the temp folder
        QTest::newRow("manual missing") << "Doc(HTML) ..."
                                        << ""
                                        << "Help|Not Found doc/index.html"
                                        << "";
        QTest::newRow("OpenCV licence missing") << "License Agreement (OpenCV/BSD) ..."
                                                << ""
                                                << "Help|Not Found license_OpenCV.txt"
                                                << "";
        // The other licence is present here, to show that the entry asks for its own file and
        // doesn't make do with the one that exists.
        QTest::newRow("LGPL licence missing") << "License Agreement (Qt/LGPL) ..."
                                              << "license_OpenCV.txt"
                                              << "Help|Not Found license_LGPL.txt"
                                              << "";
        QTest::newRow("OpenCV licence opened") << "License Agreement (OpenCV/BSD) ..."
                                               << "license_OpenCV.txt"
                                               << ""
                                               << "%opener|@/license_OpenCV.txt";
        // The expected text contains the version number and has to change together with the
        // program's.
        QTest::newRow("version") << "Version"
                                 << ""
                                 << "Version Infomation|Ruvo (64bit) Version 6.1.0"
                                 << "";
    }
    void helpMissingAndVersion()
    {
        QFETCH(QString, action);
        QFETCH(QString, present);
        QFETCH(QString, message);
        QFETCH(QString, launched);
        // The folder is shared by the run and helpManual() has already written the manual, so a
        // "missing" row has to remove what is there.
        for (const QString& f : {"doc/index.html", "license_LGPL.txt", "license_OpenCV.txt"})
            QFile::remove(path(f));
        if (!present.isEmpty())
            writeFile(path(present));
        Window w;
        QAction* act = nullptr;
        for (QAction* a : w.menuHelp->actions())
            if (a->text() == action)
                act = a;
        QVERIFY(act);
        act->trigger();
        QCOMPARE(w.messages, message.isEmpty() ? QStringList() : QStringList{message});
        launched.replace("@", tmp.path());
        launched.replace("%opener", Platform::defaultExplorer());
        QCOMPARE(w.launched, launched.isEmpty() ? QStringList() : QStringList{launched});
    }

    // The documents lie beside the program or, for an installed copy, in P/share/ruvo beside
    // P/bin; the Japanese manual is opened where the texts are Japanese.
    void helpDocumentsFound_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("bin");       // BIN_DIR below the temp folder
        QTest::addColumn<QStringList>("files"); // written below the temp folder
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened"); // below the temp folder; "" a "Not Found" box
        const QString manual = "Doc(HTML) ...";
        const QString lgpl = "License Agreement (Qt/LGPL) ...";
        QTest::newRow("Japanese manual") << "ja"
                                         << "p" << QStringList{"p/doc/index.html", "p/doc/index_ja.html"} << manual
                                         << "p/doc/index_ja.html";
        QTest::newRow("English manual") << "en"
                                        << "p" << QStringList{"p/doc/index.html", "p/doc/index_ja.html"} << manual
                                        << "p/doc/index.html";
        // The language decides which manual is tried first, not whether one is opened: without
        // index_ja.html the plain index.html is taken.
        QTest::newRow("English when the Japanese one is missing")
            << "ja"
            << "p" << QStringList{"p/doc/index.html"} << manual << "p/doc/index.html";
        // With the program in i/bin the documents are looked for in i/share/ruvo, that is beside
        // bin and not below it.
        QTest::newRow("installed manual")
            << "ja"
            << "i/bin" << QStringList{"i/share/ruvo/doc/index_ja.html"} << manual << "i/share/ruvo/doc/index_ja.html";
        QTest::newRow("installed licence")
            << "en"
            << "i/bin" << QStringList{"i/share/ruvo/license_LGPL.txt"} << lgpl << "i/share/ruvo/license_LGPL.txt";
        QTest::newRow("beside the program first")
            << "en"
            << "i/bin" << QStringList{"i/bin/license_LGPL.txt", "i/share/ruvo/license_LGPL.txt"} << lgpl
            << "i/bin/license_LGPL.txt";
        // The trailing slash makes the test create a folder. It has the right name and lies in the
        // place searched first, yet has to be passed over as if nothing were there.
        QTest::newRow("a folder of that name is no document")
            << "en"
            << "i/bin" << QStringList{"i/bin/license_LGPL.txt/"} << lgpl << "";
    }
    void helpDocumentsFound()
    {
        QFETCH(QString, lang);
        QFETCH(QString, bin);
        QFETCH(QStringList, files);
        QFETCH(QString, action);
        QFETCH(QString, opened);
        QTemporaryDir root;
        for (const QString& f : files) {
            if (f.endsWith('/'))
                QVERIFY(QDir().mkpath(root.filePath(f)));
            else
                writeFile(root.filePath(f));
        }
        // Some rows put no file into the program's folder, so it has to be created separately.
        QVERIFY(QDir().mkpath(root.filePath(bin)));
        ini()->setString(IniKey::LANG, lang);
        ini()->setString(IniKey::BIN_DIR, root.filePath(bin));
        ini()->setString(IniKey::BROWSER_PATH, "");
        ini()->setStringList(IniKey::BROWSER_ARG_LIST, {});
        Window w;
        // The entry is looked up by the same text in the Japanese rows, so that text has to be
        // equal in both languages. Without a match nothing is triggered and the checks below fail.
        for (QAction* a : w.menuHelp->actions())
            if (a->text() == action)
                a->trigger();
        if (opened.isEmpty()) {
            QCOMPARE(w.messages, QStringList{"Help|Not Found license_LGPL.txt"});
            QVERIFY(w.launched.isEmpty());
        } else {
            QVERIFY(w.messages.isEmpty());
            QCOMPARE(w.launched, QStringList{Platform::defaultExplorer() + "|" + root.filePath(opened)});
        }
    }

    // Without an opener on PATH, or with one that finds no program for the file, each Help entry
    // says which file it could not open, in full, so that the user can open it by hand.
    void helpWithoutOpener_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");   // below the program's folder
        QTest::addColumn<QString>("opener"); // the fake xdg-open's script; "" none on PATH
        QTest::addColumn<QString>("why");
        // Imitates an opener that starts but reports failure. The shell is given by its full path,
        // so the script runs although PATH holds nothing but its own folder.
        const QString fails = "#!/bin/sh\nexit 3\n";
        QTest::newRow("manual, no opener") << "Doc(HTML) ..."
                                           << "doc/index.html"
                                           << ""
                                           << "Cannot start xdg-open: ";
        QTest::newRow("LGPL licence, no opener") << "License Agreement (Qt/LGPL) ..."
                                                 << "license_LGPL.txt"
                                                 << ""
                                                 << "Cannot start xdg-open: ";
        QTest::newRow("OpenCV licence, no opener") << "License Agreement (OpenCV/BSD) ..."
                                                   << "license_OpenCV.txt"
                                                   << ""
                                                   << "Cannot start xdg-open: ";
        QTest::newRow("manual, opener finds no browser")
            << "Doc(HTML) ..."
            << "doc/index.html" << fails << "@/xdg-open ended with code 3.";
        QTest::newRow("licence, opener finds no viewer")
            << "License Agreement (Qt/LGPL) ..."
            << "license_LGPL.txt" << fails << "@/xdg-open ended with code 3.";
    }
    void helpWithoutOpener()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, opener);
        QFETCH(QString, why);
        QTemporaryDir root;
        QTemporaryDir bin; // the only folder on PATH
        writeFile(root.filePath("p/" + file));
        if (!opener.isEmpty()) {
            writeFile(bin.filePath("xdg-open"), opener.toLatin1());
            // Without the execute permission the script would not be started at all, and the test
            // would see the other message, "Cannot start".
            QFile::setPermissions(bin.filePath("xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        why.replace("@", bin.path());
        const QByteArray oldPath = qgetenv("PATH");
        // Changed in this process, because the window starts the opener from here. With bin as the
        // one folder on PATH, an opener installed on the machine is not found.
        qputenv("PATH", bin.path().toLocal8Bit());
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, root.filePath("p"));
        ini()->setString(IniKey::BROWSER_PATH, "");
        ini()->setStringList(IniKey::BROWSER_ARG_LIST, {});
        Window w;
        // Lets launch() go through to the real code, which has to notice the failure and report
        // it.
        w.realLaunch = true;
        for (QAction* a : w.menuHelp->actions())
            if (a->text() == action)
                a->trigger();
        // Waits with the event loop running, since the exit code is known only after the opener
        // has ended.
        QTRY_COMPARE(w.messages.size(), 1);
        qputenv("PATH", oldPath);
        const QString text = w.messages.first();
        // Just the beginning and the end of the text are compared: after "Cannot start xdg-open: "
        // comes a reason whose wording the test leaves open.
        const QString head = "Help|Cannot open this file:\n" + root.filePath("p/" + file) + "\n\n" + why;
        QVERIFY2(text.startsWith(head), qPrintable(text));
        QVERIFY2(text.endsWith("\nOpen it in a browser or a viewer of your own."), qPrintable(text));
    }

    // ---- the program's batch start ----

    void batchRunsAndExitsWithoutEventLoop()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("run.ini");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        // an unknown word is skipped (and makes the exit code 1); the words behind "exit" never run
        p.start(RUVO_BINARY, {"-ini", ini, "-bcl", "cm,2,nth,3,bogus,exit,cm,4"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        IniMng::release();
        // Reads the file that the other process left behind. The local name ini hides the helper
        // function of that name, so the manager is addressed directly here.
        IniMng::instance()->load(ini);
        QCOMPARE(IniMng::getInt(IniKey::I_MODE), 2);
        // The limit is at least 4, so this comes to 3 on any machine; written this way it follows
        // the same rule as batchSetters().
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), qMin(3, 4 * qMax(1, QThread::idealThreadCount())));
        IniMng::release();
        IniMng::instance()->load(iniPath); // back to this test's own settings file
    }

    // A batch "exit" has nobody to answer the question before unsaved data is lost: with the
    // search's result unsaved the program still closes and ends with 0, within the time.
    void batchExitWithUnsavedDataEnds()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("pics"));
        // Two files with the same picture, so that the search has a match to find and a result is
        // left unsaved.
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(dir.filePath("pics/a.png")));
        QVERIFY(img.save(dir.filePath("pics/b.png")));
        const QString ini = dir.filePath("run.ini");
        // Turns the question on explicitly. The test is meant to show that the batch ends although
        // a close by hand would ask.
        writeFile(ini, "[General]\nCONFIRM_CLOSE_EVENT=true\nLANG=en\n");
        QProcess p;
        startProgram(
            p, dir.path(),
            {"-ini", ini, "-log", dir.filePath("l.txt"), "-bcl", "cm,0,cl,ad," + dir.filePath("pics") + ",exit"});
        // A process that waits for an answer would run on without end. After 60 seconds it is
        // killed, and the check below reports the reason.
        const bool ended = p.waitForFinished(60000);
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        QVERIFY2(ended, "the batch exit waited for a question");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QByteArray log = readFile(dir.filePath("l.txt"));
        // the search ran and left its result unsaved
        QVERIFY2(log.contains("batch exit: closing without saving the edited data"), log.constData());
        QVERIFY(log.contains("end at "));
        IniMng::release();
        IniMng::instance()->load(iniPath); // back to this test's own settings file
    }

    // A batch word that does nothing, a typo or one without its argument, is said on stderr
    // and in the log; the known words around it still run.
    void batchSkippedWordsAreSaid()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("run.ini");
        writeFile(ini, "[General]\nLANG=en\n");
        QProcess p;
        // "add" is no word, so nothing takes "pics" as its argument and it is read as a word of
        // its own. One typo thus gives two messages.
        startProgram(p, dir.path(), {"-ini", ini, "-log", dir.filePath("l.txt"), "-bcl", "cm,0,add,pics,exit"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        const QString log = QString::fromLocal8Bit(readFile(dir.filePath("l.txt")));
        for (const QString& line : {QStringLiteral("batch word \"add\" is not known; skipped"),
                                    QStringLiteral("batch word \"pics\" is not known; skipped")}) {
            // On stderr the line carries the program's name in front; the log is searched for the
            // bare text.
            QVERIFY2(err.contains("ruvo: " + line + "\n"), qPrintable(err));
            QVERIFY2(log.contains(line), qPrintable(log));
        }
        // The known word before the typo did its work.
        QVERIFY2(log.contains("ChangeMode imode=0"), qPrintable(log));

        QProcess q;
        // "ad" is the last word, so its argument is missing altogether. This run has neither an
        // "exit" nor a log file.
        startProgram(q, dir.path(), {"-ini", ini, "-bcl", "cm,1,ad"});
        QVERIFY(q.waitForStarted(10000));
        // no exit word: the window stays; the refusal is said before it waits
        QString seen;
        const auto said = [&] {
            // Each read returns just what is new, and a line can arrive in pieces, so the output
            // is collected before it is searched.
            seen += QString::fromLocal8Bit(q.readAllStandardError());
            return seen.contains("ruvo: batch word \"ad\" needs an argument; skipped\n");
        };
        QTRY_VERIFY2_WITH_TIMEOUT(said(), qPrintable(seen), 30000);
        // The program would go on showing its window, so the test has to end it.
        q.kill();
        q.waitForFinished(5000);
        IniMng::release();
        IniMng::instance()->load(iniPath);
    }

    // Every batch word that did not do its work is said on stderr and in the log, the words
    // around it still run, and the batch ends with 1 at "exit"; 0 only when every word did
    // its work.
    void batchFailuresAreSaidAndEndWithOne_data()
    {
        QTest::addColumn<QString>("words"); // "<dir>" stands for the test's folder
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("saved"); // a data file the batch wrote, "" none
        QTest::newRow("every word works")
            << "cl,cm,0,ad,<dir>/pics,s,<dir>/out,exit" << QStringList() << 0 << "out.bf.ruvo";
        // Empty parts are skipped where a word is expected. Behind a word that takes an argument
        // an empty part is that argument, as the row "a save without a name" shows with "s,,exit".
        QTest::newRow("empty parts are no words") << "cl,,cm,0,,exit," << QStringList() << 0 << "";
        // Two refusals don't stop the run: the save after them still writes x.bf.ruvo, but the
        // exit code is 1. The first text stops before the last entry's number, as the test looks
        // for a part of the line.
        QTest::newRow("mode entry out of range, a target that names nothing")
            << "cl,cm,9,ad,<dir>/nonexistent,s,<dir>/x,exit"
            << QStringList{"batch cm,9 refused: the mode entries are 0 to ",
                           "batch addData refused: <dir>/nonexistent does not exist"}
            << 1 << "x.bf.ruvo";
        QTest::newRow("a load of nothing")
            << "cm,0,l,<dir>/none,exit" << QStringList{"batch load refused: <dir>/none.bf.ruvo does not exist"} << 1
            << "";
        QTest::newRow("a save without a name")
            << "cm,0,s,,exit" << QStringList{"batch save refused: the word has no file name, nothing saved"} << 1 << "";
        QTest::newRow("a save into a folder")
            << "cm,0,s,<dir>/,exit" << QStringList{"batch save refused: <dir>/ names no file, nothing saved"} << 1
            << "";
        // The folder "nofolder" is never made, so the name is accepted and it is the writing that
        // fails. The message therefore says "failed" and not "refused".
        QTest::newRow("a save that fails") << "cm,0,ad,<dir>/pics,s,<dir>/nofolder/x,exit"
                                           << QStringList{"batch save <dir>/nofolder/x.bf.ruvo failed"} << 1 << "";
    }
    void batchFailuresAreSaidAndEndWithOne()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, said);
        QFETCH(int, code);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("pics")));
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(dir.filePath("pics/a.png")));
        QVERIFY(img.save(dir.filePath("pics/b.png")));
        const QString ini = dir.filePath("run.ini");
        writeFile(ini, "[General]\nLANG=en\n");
        words.replace("<dir>", dir.path());
        QProcess p;
        startProgram(p, dir.path(), {"-ini", ini, "-log", dir.filePath("l.txt"), "-bcl", words});
        const bool ended = p.waitForFinished(60000);
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        QVERIFY(ended);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        const QString log = QString::fromLocal8Bit(readFile(dir.filePath("l.txt")));
        // The loop variable is a copy, so the replacement leaves the row's list as it is; qAsConst
        // keeps the loop from detaching that list.
        for (QString line : qAsConst(said)) {
            line.replace("<dir>", dir.path());
            QVERIFY2(err.contains("ruvo: " + line), qPrintable(err));
            QVERIFY2(log.contains("WARNING  " + line), qPrintable(log));
        }
        // A run without failures must not print a single batch message, which the loop above,
        // having nothing to look for, would not notice.
        if (said.isEmpty())
            QVERIFY2(!err.contains("ruvo: batch"), qPrintable(err));
        QCOMPARE(p.exitCode(), code);
        // The second pattern and the Hidden flag also find a file named by the suffix alone, so a
        // nameless save that wrote something would show up here.
        const QStringList data = QDir(dir.path()).entryList({"*.ruvo", ".*.ruvo"}, QDir::Files | QDir::Hidden);
        QCOMPARE(data, saved.isEmpty() ? QStringList() : QStringList{saved});
        IniMng::release();
        IniMng::instance()->load(iniPath);
    }
};

// Supplies main() with the application object and runs the private slots as tests. The include
// below it is needed because classes with Q_OBJECT are defined in this .cpp file, so their
// generated code has to be compiled with it.
QTEST_MAIN(TestMWRuvoCommands)
#include "TestMWRuvoCommands.moc"
