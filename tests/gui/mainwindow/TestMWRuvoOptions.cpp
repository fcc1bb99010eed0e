// The main window's Edit, View, Window and Option commands against fake frames: the setting
// each writes, the frame operation it calls, the menu text it refreshes, the busy lock; and
// the dust boxes on temporary folders.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmFactory.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMng.h"
#include "support/DustHolderRun.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDropEvent>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace {

// Every call that reaches a fake frame, as "call[:argument]".
QStringList g_calls;

// Stands in for a real frame so that a test can compare the window's commands against exact text.
// The static casts in Window::current() and Window::frame() rely on the frames a window builds
// being of this type, which init() arranges by registering makeFake for the modes in kFramedModes.
class FakeFrm : public Frm
{
    Q_OBJECT
public:
    // The index is the number the factory hands to makeFake. It appears in the record of slotInit
    // and nowhere else, so other calls look the same whichever frame received them.
    explicit FakeFrm(int index) : index(index) {}
    int index;
    // Returned by slotIsEdit(). defaultOption() sets it on one frame to make the window believe
    // that unsaved data exists.
    bool edited = false;

    // Appends to the global list and not to a member, because the default option command deletes
    // the frames while the test still has to read what they were asked to do.
    void record(const QString& call) { g_calls << call; }

    // These overrides leave no record. Most tests compare g_calls as a whole list, so an entry
    // from building or showing a window would have to appear in their expected values too.
    void initTable() override {}
    void showSubWindows() override {}
    void hideSubWindows() override {}
    void slotDeleteQueryInfo() override {}
    bool slotIsEdit() override { return edited; }
    // Carries the frame's index, giving for example "slotInit@3". defaultOption() filters on
    // "slotInit" and expects six hits.
    void slotInit() override { record(QString("slotInit@%1").arg(index)); }
    void slotSelectAll() override { record("slotSelectAll"); }
    void slotReThumb() override { record("slotReThumb"); }
    void slotReView() override { record("slotReView"); }
    void slotReEdge() override { record("slotReEdge"); }
    void slotReNode() override { record("slotReNode"); }
    void slotReTarget() override { record("slotReTarget"); }
    void slotBaseDir() override { record("slotBaseDir"); }
    // A bool passed to arg() is written as 0 or 1, so a forced resize is recorded as
    // "slotViewResizeRC:1". The expected strings in the data tables depend on that form.
    void slotViewResizeRC(bool bforce) override { record(QString("slotViewResizeRC:%1").arg(bforce)); }
    void slotViewNodeComp() override { record("slotViewNodeComp"); }
    void slotViewNodeName() override { record("slotViewNodeName"); }
    void slotViewThumb(bool bval) override { record(QString("slotViewThumb:%1").arg(bval)); }
    void slotViewThumbSize(int w, int h) override { record(QString("slotViewThumbSize:%1x%2").arg(w).arg(h)); }
    void slotViewInfo() override { record("slotViewInfo"); }
    void updateAlwaysDataInfo() override { record("updateAlwaysDataInfo"); }
    void slotWindowFileView() override { record("slotWindowFileView"); }
    void slotWindowImageView() override { record("slotWindowImageView"); }
    void slotPopupNodeLevelPlus() override { record("slotPopupNodeLevelPlus"); }
    void slotPopupNodeLevelMinus() override { record("slotPopupNodeLevelMinus"); }
    void slotPopupNodeLevelCustom() override { record("slotPopupNodeLevelCustom"); }
    void slotPopupEdgeLevelPlus() override { record("slotPopupEdgeLevelPlus"); }
    void slotPopupEdgeLevelMinus() override { record("slotPopupEdgeLevelMinus"); }
    void slotPopupEdgeLevelCustom() override { record("slotPopupEdgeLevelCustom"); }
    void slotPopupFileZip() override { record("slotPopupFileZip"); }
    // The eight column switches use short names without the slot prefix. The row for "column:0"
    // therefore expects "ThumbNA:0", and the one for "column:7" expects "LevelE:1".
    void slotPopupViewColumnThumbNA(bool b) override { record(QString("ThumbNA:%1").arg(b)); }
    void slotPopupViewColumnNameNA(bool b) override { record(QString("NameNA:%1").arg(b)); }
    void slotPopupViewColumnLevelNA(bool b) override { record(QString("LevelNA:%1").arg(b)); }
    void slotPopupViewColumnThumbNB(bool b) override { record(QString("ThumbNB:%1").arg(b)); }
    void slotPopupViewColumnNameNB(bool b) override { record(QString("NameNB:%1").arg(b)); }
    void slotPopupViewColumnLevelNB(bool b) override { record(QString("LevelNB:%1").arg(b)); }
    void slotPopupViewColumnNameE(bool b) override { record(QString("NameE:%1").arg(b)); }
    void slotPopupViewColumnLevelE(bool b) override { record(QString("LevelE:%1").arg(b)); }
    void slotProgressStop(bool) override {}

    // Puts the window into its busy state as a working frame would. The tests look at the window's
    // actions directly after this call, without running the event loop, so they depend on the
    // signal being delivered at once. unlock() is the way back.
    void lock() { emit sig_MWMenuLock_addTarget(); }
    void unlock() { emit sig_MWMenuUnlock_addTarget(); }

signals:
    void sig_MWMenuLock_addTarget();
    void sig_MWMenuUnlock_addTarget();
};

// The creator that init() registers for the six modes. Its signature is the one FrmFactory
// expects, which is why it receives two feature objects the fake has no use for.
Frm* makeFake(int index, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    // Ownership of both objects passes to the creator, and the fake has no data set to hand them
    // on to, so they would leak if they were not deleted here. Deleting a null pointer does
    // nothing, so either may be absent.
    delete avgHash;
    delete openCV;
    return new FakeFrm(index);
}

// The window with its dialogs answered from lists and its boxes recorded.
class Window : public MWRuvoBase
{
public:
    // The base constructor has finished by the time this body runs, so calls made to frames while
    // the window was being built are dropped. What a test finds in g_calls came after
    // construction.
    Window() { g_calls.clear(); }
    QStringList messages;  // "title|text" of every box, questions included
    QStringList dialogs;   // "title|label|start|min|max" of number dialogs, "caption|start" of folder dialogs
    // An empty list counts as Cancel as well, so a test that expects a dialog and wants it
    // accepted has to fill this before it triggers the action.
    QVariantList answers;  // the next dialog answers in order; an invalid QVariant cancels
    QList<bool> okAnswers; // answers to the next OK / Cancel questions; then okAnswer
    // Used once okAnswers has run out, so a test with a single question can set this alone. The
    // default accepts.
    bool okAnswer = true;
    bool realDialogs = false;        // the number and font dialogs of the window itself
    bool realKeepQuestions = false;  // the window's own box for the questions that default to Cancel
    QStringList cancelDefaults;      // "title|text" of the questions asked with Cancel as default
    std::function<void()> whenAsked; // runs inside each OK / Cancel question

    // The cast is unchecked and rests on the creators from init(). The pointer belongs to the
    // window and goes stale when the default option command rebuilds the entries, so fetch it
    // again after that.
    FakeFrm* current() const { return static_cast<FakeFrm*>(currentFrame()); }
    // Gives null for a number outside the list, since value() returns a default instead of failing
    // as at() would.
    FakeFrm* frame(int n) const { return static_cast<FakeFrm*>(frames().value(n)); }

    // Lets the data tables name an action by text, because the actions themselves do not exist
    // until a window has been built. Unknown names give null, which most callers check with
    // QVERIFY before triggering.
    QAction* action(const QString& name)
    {
        // The table is built at each call, so it holds the pointers the window has now. A new
        // single action needs an entry here before a data row can use it.
        const QHash<QString, QAction*> named = {
            {"undo", actEditUndo},
            {"redo", actEditRedo},
            {"selectAll", actEditSelectAll},
            {"reThumb", actEditReThumb},
            {"reView", actEditReView},
            {"reEdge", actEditReEdge},
            {"reNode", actEditReNode},
            {"reTarget", actEditReTarget},
            {"baseDir", actEditBaseDir},
            {"repair", actEditReNodeRepair},
            {"nodePlus", actEditNodeLevelPlus},
            {"nodeMinus", actEditNodeLevelMinus},
            {"nodeCustom", actEditNodeLevelCustom},
            {"edgePlus", actEditEdgeLevelPlus},
            {"edgeMinus", actEditEdgeLevelMinus},
            {"edgeCustom", actEditEdgeLevelCustom},
            {"zip", actEditNodeZip},
            {"resize", actViewResizeTableRowCol},
            {"simHigh", actViewSimValLimitHigh},
            {"simLow", actViewSimValLimitLow},
            {"simEdge", actViewSimValLimitEdge},
            {"edgeThreshold", actEdgeLevelFilterThreshold},
            {"nodeThreshold", actNodeLevelFilterThreshold},
            {"noLimit", actEdgeLimitNo},
            {"customLimit", actEdgeLimitCustom},
            {"inverse", actNodeCompInverse},
            {"thumb", actViewThumb},
            {"customThumb", actThumbSizeCustom},
            {"info", actViewInfo},
            {"fileView", actWinFileView},
            {"imageView", actWinImageView},
            {"neMax", actOptNNEMax},
            {"unionDust", actOptSetUnionDust},
            {"dustPath", actOptSetDustPath},
            {"clearDust", actOptClearDust},
            {"clearAtEnd", actOptClearDustAtEnd},
            {"limitMem", actOptLimitMem},
            {"nThread", actOptNThread},
            {"autoResize", actOptAutoResizeTableRC},
            {"font", actOptFont},
            {"default", actOptDefault},
            {"save", actOptSave},
            {"appSize", actOptAppSize},
            {"cachePath", actOptCachePath},
            {"cacheAppSize", actOptCacheAppSize},
            {"cacheBlock", actOptCacheBlockNum},
        };
        // Single actions are tried first, so a name without a colon is settled here or, if
        // unknown, ends as null below.
        if (named.contains(name))
            return named.value(name);
        // "list:n" names the n-th action of a list
        const QStringList parts = name.split(':');
        // The number after the colon is a position in the list, not the value the setting gets.
        // "column:7" splits into "column" and "7" and picks the eighth column switch.
        const QHash<QString, QList<QAction*>> lists = {
            {"simType", actSimFilterList},           {"featureType", actFeatureTypeList},
            {"edgeFilter", actEdgeLevelFilterList},  {"nodeFilter", actNodeLevelFilterList},
            {"limitPreset", actEdgeLimitPresetList}, {"nodeName", actNodeNameList},
            {"nodeComp", actNodeCompList},           {"column", actViewColumnList},
            {"thumbPreset", actThumbSizePresetList}};
        // An unknown list name yields an empty list and an index past the end yields null, so a
        // bad name gives null and no crash. Text after the colon that is not a number counts as 0,
        // the first action.
        return parts.size() == 2 ? lists.value(parts.at(0)).value(parts.at(1).toInt()) : nullptr;
    }
    // A menu title or an action text, by the names above ("menu:edgeLimit", "menu:thumbSize").
    QString shownText(const QString& name)
    {
        // Menus are no QAction in the tables above, so the two titles that show a current value
        // are handled before the look-up by action name.
        if (name == "menu:edgeLimit")
            return menuEdgeLimit->title();
        if (name == "menu:thumbSize")
            return menuThumbSize->title();
        QAction* a = action(name);
        // An unknown name gives an empty text, which then fails the caller's comparison with the
        // expected text.
        return a ? a->text() : QString();
    }

protected:
    // Replaces a blocking box, so a test runs on without anyone to press a button. The icon is not
    // recorded, and messages and questions share one list, so their order relative to each other
    // can be checked.
    void showMessage(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
    }
    bool askOkCancel(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        // The text is recorded before whenAsked runs, so the hook already finds the question in
        // messages, and what the hook changes on disk cannot alter what was asked.
        messages << title + "|" + text;
        if (whenAsked)
            whenAsked();
        // With okAnswers {true, false} the first question gets OK, the second Cancel and a third
        // would get okAnswer. takeFirst() uses each answer up, so a question too many shows in
        // messages and does not repeat an old answer.
        return okAnswers.isEmpty() ? okAnswer : okAnswers.takeFirst();
    }
    // Questions whose default is Cancel come through here. Each is noted in cancelDefaults and,
    // through askOkCancel(), in messages as well, so a test can compare the two lists to prove
    // that no question took the other path.
    bool askCancelOk(QMessageBox::Icon icon, const QString& title, const QString& text) override
    {
        // Lets exitEnterKeeps() see the box the window really builds. Nothing is recorded on this
        // path, so that test has to read the text from the box itself.
        if (realKeepQuestions)
            return MWRuvoBase::askCancelOk(icon, title, text);
        cancelDefaults << title + "|" + text;
        return askOkCancel(icon, title, text);
    }
    // Notes the start folder and hands back the next answer. A cancelled dialog is an empty string
    // here, as with Qt's own folder dialog, and an invalid QVariant converts to exactly that.
    QString askExistingDirectory(const QString& caption, const QString& dir) override
    {
        dialogs << caption + "|" + dir;
        const QVariant a = answers.isEmpty() ? QVariant() : answers.takeFirst();
        return a.toString();
    }
    // Returns the answer as it stands, without forcing it into min and max. That is what lets a
    // row answer 300 to a range of 0 to 255 and check that the window itself limits the value.
    int askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok) override
    {
        if (realDialogs)
            return MWRuvoBase::askInt(title, label, value, min, max, ok);
        // The whole call becomes one string, such as "Num NE Max|val=|10|0|2147483647", so a
        // single comparison covers the texts, the start value and both bounds.
        dialogs << QString("%1|%2|%3|%4|%5").arg(title, label).arg(value).arg(min).arg(max);
        // An invalid answer sets ok to false and the result to 0, so a window that ignored ok
        // would store 0 and fail the cancelled rows.
        const QVariant a = answers.isEmpty() ? QVariant() : answers.takeFirst();
        *ok = a.isValid();
        return a.toInt();
    }
    double askDouble(const QString& title, const QString& label, double value, double min, double max, int decimals,
                     bool* ok) override
    {
        // The label "val[%]=" passes through arg() intact, because a percent sign counts as a
        // placeholder just when a digit follows. The numbers are written with up to six
        // significant digits, so 0.7 times 100 appears as "70" even if the product is off in its
        // last bits.
        dialogs << QString("%1|%2|%3|%4|%5|%6").arg(title, label).arg(value).arg(min).arg(max).arg(decimals);
        const QVariant a = answers.isEmpty() ? QVariant() : answers.takeFirst();
        *ok = a.isValid();
        return a.toDouble();
    }
    // Without realDialogs the font question is cancelled and the font given back unchanged, so no
    // test opens the font dialog by accident.
    QFont askFont(const QFont& initial, bool* ok) override
    {
        if (realDialogs)
            return MWRuvoBase::askFont(initial, ok);
        *ok = false;
        return initial;
    }
};

// init() registers the fake for these modes and cleanup() takes it out again. A mode added to the
// window's default entries belongs here too, or the casts in Window::current() and Window::frame()
// would no longer hold for it.
const MatchMode kFramedModes[] = {MatchMode::BIN_FILE,  MatchMode::AVGHASH_FILE,  MatchMode::OPENCV_FILE,
                                  MatchMode::BIN_GROUP, MatchMode::AVGHASH_GROUP, MatchMode::OPENCV_GROUP};

// Fetches the instance afresh at each use. A stored pointer would not outlast the release() in
// init() and cleanup().
IniMng* ini()
{
    return IniMng::instance();
}

// The setting of a key name; "NAME[]" is the current entry's element of the list NAME.
QVariant setting(const QString& name, int imode)
{
    // "GRP_SIM_TYPE_LIST[]" loses its last two characters and becomes the key "GRP_SIM_TYPE_LIST",
    // of which the element at position imode is returned. A plain name is looked up unchanged.
    const bool element = name.endsWith("[]");
    const QString key = element ? name.chopped(2) : name;
    // Keys are found by trying the ids from 1 to 399 and comparing names, so the bound has to stay
    // above the highest key in use. setSetting() has the same bound.
    for (int id = 1; id < 400; ++id) {
        if (IniMng::keyName(id) != key)
            continue;
        // List elements are read as doubles even when the setting counts in whole numbers. A
        // stored 3 comes back as 3.0, and QVariant compares that equal to the expected integer 3.
        // A position past the end reads as 0.
        if (element)
            return IniMng::getDoubleList(IniKey(id)).value(imode);
        return IniMng::instance()->value(IniKey(id));
    }
    // An unknown name gives an invalid value, which differs from the expectations in
    // settings_data(), so a misspelt key fails its row and does not pass unnoticed.
    return QVariant();
}

// Writes a setting by name before the window is built. The type of the QVariant chooses the
// setter, so the literal in the data row matters: 1.0 goes to setDouble, true to setBool and -1 to
// setInt.
void setSetting(const QString& name, const QVariant& value)
{
    for (int id = 1; id < 400; ++id)
        if (IniMng::keyName(id) == name) {
            const IniKey key = IniKey(id);
            switch (value.type()) {
            case QVariant::Bool:
                ini()->setBool(key, value.toBool());
                break;
            case QVariant::Double:
                ini()->setDouble(key, value.toDouble());
                break;
            // The memory limits are byte counts that can exceed an int: 2048 MB is 2147483648, one
            // more than INT_MAX. Their rows use Q_INT64_C so that they take this branch.
            case QVariant::LongLong:
                ini()->setInt64(key, value.toLongLong());
                break;
            default:
                ini()->setInt(key, value.toInt());
            }
            // Leaves as soon as the key is written, since falling out of the loop means that no
            // key had the name.
            return;
        }
    // QFAIL marks the running test as failed but returns from this helper alone. The caller goes
    // on with the setting unchanged, so later failures in the same row may just follow from this
    // one.
    QFAIL(qPrintable("no setting " + name));
}

// The default content is a single byte, enough to make the file count as not empty. An existing
// file is overwritten, and it is closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    // Creates the missing parent folders, which lets callers name deep paths such as "group/b.jpg"
    // in one go.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file reads as an empty text. Callers look for a piece of text in the
// result, so a log or settings file that was not written fails their check.
QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Lays out a folder: names ending in "/" are folders (with a file inside), others files.
void makeEntries(const QString& dir, const QStringList& names)
{
    // Runs even for an empty list of names, so the folder exists afterwards in any case.
    QDir().mkpath(dir);
    for (const QString& n : names) {
        // The name "a/" becomes the file a/inner.jpg, so the folder is not empty and a test can
        // tell whether its content survived.
        if (n.endsWith('/'))
            writeFile(dir + "/" + n + "inner.jpg");
        else
            writeFile(dir + "/" + n);
    }
}

// Hidden entries are left out, so the marker file .ruvo_dust does not show up in the expected
// lists. The System flag keeps links with a missing target and special files in the listing. The
// result is sorted by name.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// A file that this copy deletes now: it lands in this copy's run folder of the dust box.
QString deleteIntoDust(const QString& name, const QByteArray& bytes = "x")
{
    // The path comes from the same function the program asks for its dust files. With the name
    // "group/b.jpg" the file lands in a subfolder of this copy's run folder, and the returned path
    // is where it can be checked later.
    const QString target = IniMng::getCommonDustPath(name);
    writeFile(target, bytes);
    return target;
}

// A command that only counts for the history.
void pushCommand()
{
    // The history holds the command from here on. CmdMng is global, so the count outlasts a window
    // and is brought back to nothing by the shutdown in cleanup().
    CmdMng::push(new CmdBase);
}

} // namespace

// Runs the window against fake frames and real files below one temporary folder. That folder lasts
// for the whole run and just its dust box is removed between tests, so other folders carry over
// from row to row. Settings, history, dust box runs and mount table are global, which is why
// init() and cleanup() reset them around each data row.
class TestMWRuvoOptions : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Settings file for the whole run. saveOption() reads it back to see what the window wrote.
    QString iniPath;
    // Differs from row to row, so a log check cannot find a line that another row of the same test
    // left behind.
    QString logPath;

    // Only joins the names; nothing is created. The result is absolute, so it can be compared with
    // the paths that appear in the window's messages.
    QString path(const QString& name) const { return tmp.filePath(name); }

private slots:
    // Binds the settings to a file in the temporary folder before the first test. saveOption()
    // counts on that file still being the target after the release in init().
    void initTestCase()
    {
        iniPath = path("ruvo.ini");
        ini()->load(iniPath);
    }
    void init()
    {
        // Starts from default settings. Many rows expect a default as the dialog's start value,
        // such as 1000 for the edge limit, and would fail if an earlier row's choice were still in
        // place.
        IniMng::release();
        // Goes with the release: without it, values written by saveOption() could be read in again
        // by a later test.
        QFile::remove(iniPath);
        ini()->setString(IniKey::LANG, "en");
        // Points the program's folder into the temporary folder. Places derived from it, like
        // bin/cache and bin/dust in later tests, stay out of the real installation.
        ini()->setString(IniKey::BIN_DIR, path("bin"));
        QDir().mkpath(path("bin"));
        ini()->setString(IniKey::DUST_PATH, path("dust"));
        // the dust box as start-up leaves it: made by the program, with its marker
        QDir().mkpath(path("dust"));
        // The marker decides whether the box counts as the program's own. It can be written once
        // the folder exists, hence after mkpath. unmarkedDustPathKept() shows the case without it.
        DustBox::mark(path("dust"));
        // Keeps the question about unsaved data out of the way. defaultOption() sets the value per
        // row because there the question is what is tested.
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, false);
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, &makeFake);
        g_calls.clear();
        // The tag of the current row becomes part of the name, with spaces turned into
        // underscores: "threads" gives log-threads.txt. Tests without rows share log-.txt, and
        // equal tags in different tests share a file too, which is why it is deleted next.
        logPath = path(QString("log-%1.txt").arg(QTest::currentDataTag()).replace(' ', '_'));
        QFile::remove(logPath);
    }
    // Qt calls this after a failed test as well, so what has to be undone for the next test
    // belongs here and not at the end of a test function, which a failed check leaves early.
    void cleanup()
    {
        AuxLog::close();
        // Takes back the mount table that clearDustPerFileSystem() installs, so later tests do not
        // see its made-up file systems.
        Platform::setMountTable({});
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, nullptr);
        CmdMng::shutdown();
        IniMng::release();
        // The run folder and its lock are kept in static state that outlives the window. They are
        // given up here before the box is deleted, so that the next test starts a run of its own.
        DustBox::releaseRuns();
        QDir(path("dust")).removeRecursively();
    }

    // ---- Edit and Window commands that hand over to the frame ----

    void forwarding_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("call");
        // True for commands that change data or rebuild the table. While a frame works they must
        // answer with the "Reject" message and leave the frame alone; the others go through as
        // before.
        QTest::addColumn<bool>("refusedWhileBusy");
        QTest::newRow("select all") << "selectAll"
                                    << "slotSelectAll" << false;
        QTest::newRow("re-thumbnail") << "reThumb"
                                      << "slotReThumb" << false;
        QTest::newRow("re-view") << "reView"
                                 << "slotReView" << true;
        QTest::newRow("re-edge") << "reEdge"
                                 << "slotReEdge" << true;
        QTest::newRow("re-node") << "reNode"
                                 << "slotReNode" << true;
        QTest::newRow("re-target") << "reTarget"
                                   << "slotReTarget" << true;
        QTest::newRow("base folder") << "baseDir"
                                     << "slotBaseDir" << true;
        QTest::newRow("node level +1") << "nodePlus"
                                       << "slotPopupNodeLevelPlus" << true;
        QTest::newRow("node level -1") << "nodeMinus"
                                       << "slotPopupNodeLevelMinus" << true;
        QTest::newRow("node level set") << "nodeCustom"
                                        << "slotPopupNodeLevelCustom" << true;
        QTest::newRow("edge level +1") << "edgePlus"
                                       << "slotPopupEdgeLevelPlus" << true;
        QTest::newRow("edge level -1") << "edgeMinus"
                                       << "slotPopupEdgeLevelMinus" << true;
        QTest::newRow("edge level set") << "edgeCustom"
                                        << "slotPopupEdgeLevelCustom" << true;
        QTest::newRow("zip") << "zip"
                             << "slotPopupFileZip" << true;
        // The menu command forces the resize, which is the 1 at the end of the expected call.
        QTest::newRow("resize table") << "resize"
                                      << "slotViewResizeRC:1" << false;
        QTest::newRow("file view") << "fileView"
                                   << "slotWindowFileView" << false;
        QTest::newRow("image view") << "imageView"
                                    << "slotWindowImageView" << false;
    }
    // Triggers the same action twice, first idle and then locked. In the idle half exactly one
    // frame call and no message may appear, so a command that also refreshed something else would
    // fail.
    void forwarding()
    {
        QFETCH(QString, action);
        QFETCH(QString, call);
        QFETCH(bool, refusedWhileBusy);
        Window w;
        QAction* a = w.action(action);
        QVERIFY(a);
        // Starts from an enabled action whatever state the new window gave it, so that a disabled
        // one further down is the effect of the lock.
        a->setEnabled(true);
        a->trigger();
        QCOMPARE(g_calls, QStringList{call});
        QVERIFY(w.messages.isEmpty());

        // while a frame works; trigger() reaches the slot even when the action is disabled
        g_calls.clear();
        w.current()->lock();
        // For a refused row the expected value is false, so the action has to be disabled. For the
        // others both sides are the same expression, and the enabled state is left open.
        QCOMPARE(a->isEnabled(), !refusedWhileBusy && a->isEnabled());
        a->trigger();
        QCOMPARE(g_calls, refusedWhileBusy ? QStringList() : QStringList{call});
        QCOMPARE(w.messages, refusedWhileBusy ? QStringList{"Reject|Now add targeting ..."} : QStringList());
    }

    // Two pushed commands give an undo count of 2. One undo moves a command over, leaving 1 and 1,
    // and the redo brings the count back to 2. Under the lock the count has to stay at 2.
    void undoRedo()
    {
        Window w;
        w.action("undo")->trigger(); // empty lists: nothing happens
        w.action("redo")->trigger();
        pushCommand();
        pushCommand();
        QVERIFY(w.action("undo")->isEnabled());
        w.action("undo")->trigger();
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(CmdMng::redoCount(), 1);
        w.action("redo")->trigger();
        QCOMPARE(CmdMng::undoCount(), 2);

        // while busy neither the shortcut nor a direct trigger undoes
        w.current()->lock();
        QVERIFY(!w.action("undo")->isEnabled());
        w.action("undo")->trigger();
        QCOMPARE(CmdMng::undoCount(), 2);
        QCOMPARE(w.messages, QStringList{"Reject|Now add targeting ..."});
        // Releasing the lock has to enable the action again without a new command being pushed,
        // since the history still holds two entries.
        w.current()->unlock();
        QVERIFY(w.action("undo")->isEnabled());
    }

    // ---- settings written by the View and Option commands ----

    void settings_data()
    {
        QTest::addColumn<QVariantMap>("before");   // settings made before the window is built
        QTest::addColumn<QString>("action");       // see Window::action
        QTest::addColumn<QVariantList>("answers"); // dialog answers; invalid = Cancel
        QTest::addColumn<QString>("dialog");       // the number dialog asked; "" none
        QTest::addColumn<QVariantMap>("settings"); // expected afterwards
        QTest::addColumn<QStringList>("calls");    // frame operations called
        QTest::addColumn<QString>("shown");        // "name=text" of a menu entry afterwards; "" none
        QTest::addColumn<QString>("logged");       // a log line; "" none
        // A default-constructed QVariant is invalid, which the dialog overrides in Window take as
        // Cancel. A list holding it differs from an empty list in purpose: it says that a dialog
        // is expected and refused.
        const QVariant cancel;
        const QVariantMap none;
        // The upper bound of dialogs whose value has no limit of its own, as it appears in the
        // recorded text.
        const QString max = QString::number(INT_MAX);
        // Depends on the machine, so the expected dialog text is put together at run time.
        const QString threads = QString::number(MWRuvoBase::maxThreads());
        // Shifting by 20 bits turns bytes into megabytes. The result is capped at INT_MAX because
        // the dialog works with int bounds.
        const QString physicalMB = QString::number(qMin<quint64>(Platform::totalPhysicalMemory() >> 20, INT_MAX));

        // The column is on by default, so one trigger switches it off. Column 7 in the next row
        // starts off and goes on, which covers both directions.
        QTest::newRow("column thumb A off")
            << none << "column:0" << QVariantList() << "" << QVariantMap{{"VIEW_COL_THUMB_A", false}}
            << QStringList{"ThumbNA:0"} << ""
            << "";
        QTest::newRow("column sim level on") << none << "column:7" << QVariantList() << ""
                                             << QVariantMap{{"VIEW_COL_SIM_LV", true}} << QStringList{"LevelE:1"} << ""
                                             << "";
        QTest::newRow("repair feature") << none << "repair" << QVariantList() << ""
                                        << QVariantMap{{"B_RENODE_REPAIR", true}} << QStringList() << ""
                                        << "";
        QTest::newRow("thumbnail on") << none << "thumb" << QVariantList() << ""
                                      << QVariantMap{{"VIEW_THUMBNAIL", true}} << QStringList{"slotViewThumb:1"} << ""
                                      << "";
        // Switching the information off and on reaches different frame operations: off calls
        // slotViewInfo, on calls updateAlwaysDataInfo. The row after this one sets the switch off
        // first to get the other direction.
        QTest::newRow("info off") << none << "info" << QVariantList() << ""
                                  << QVariantMap{{"ALWAYS_VIEW_DATA_INFO", false}} << QStringList{"slotViewInfo"} << ""
                                  << "";
        QTest::newRow("info on") << QVariantMap{{"ALWAYS_VIEW_DATA_INFO", false}} << "info" << QVariantList() << ""
                                 << QVariantMap{{"ALWAYS_VIEW_DATA_INFO", true}} << QStringList{"updateAlwaysDataInfo"}
                                 << ""
                                 << "";
        // In this list the position equals the stored value, 4 for 4. In the lists for feature
        // type, edge and node filter, node comparison and node name the stored value is one more
        // than the position, for example "edgeFilter:3" stores 4.
        QTest::newRow("sim filter subset") << none << "simType:4" << QVariantList() << ""
                                           << QVariantMap{{"VIEW_SIM_TYPE", 4}} << QStringList{"slotReView"} << ""
                                           << "";
        // Writes the value twice, once as the current setting and once into the current entry's
        // place in the list. No frame call is expected.
        QTest::newRow("feature type full")
            << none << "featureType:2" << QVariantList() << ""
            << QVariantMap{{"GRP_SIM_TYPE", 3}, {"GRP_SIM_TYPE_LIST[]", 3}} << QStringList() << ""
            << "";
        QTest::newRow("edge filter over")
            << none << "edgeFilter:3" << QVariantList() << "" << QVariantMap{{"VIEW_EDGE_FILTER_LEVEL_ENUM", 4}}
            << QStringList{"slotReView"} << ""
            << "";
        QTest::newRow("node filter levels differ")
            << none << "nodeFilter:6" << QVariantList() << "" << QVariantMap{{"VIEW_NODE_FILTER_LEVEL_ENUM", 7}}
            << QStringList{"slotReView"} << ""
            << "";
        QTest::newRow("node comp date") << none << "nodeComp:3" << QVariantList() << ""
                                        << QVariantMap{{"VIEW_NODE_COMP", 4}} << QStringList{"slotViewNodeComp"} << ""
                                        << "";
        QTest::newRow("node name trem") << none << "nodeName:2" << QVariantList() << ""
                                        << QVariantMap{{"VIEW_NODE_NAME", 3}} << QStringList{"slotViewNodeName"} << ""
                                        << "";
        // Checks a text that belongs to another action: turning the order round changes how the
        // first comparison entry describes itself.
        QTest::newRow("inverse order on")
            << none << "inverse" << QVariantList() << "" << QVariantMap{{"VIEW_NODE_COMP_INV_ORDER", true}}
            << QStringList{"slotViewNodeComp"} << "nodeComp:0=Path (xyz, abc)"
            << "";
        QTest::newRow("edge threshold") << none << "edgeThreshold" << QVariantList{7}
                                        << "Edge filter level value|val=|1|0|255"
                                        << QVariantMap{{"VIEW_EDGE_FILTER_LEVEL_VAL", 7}} << QStringList{"slotReView"}
                                        << "edgeThreshold=Threshoold ... (7)"
                                        << "";
        // After Cancel the value, the menu text and the frame all stay as they were. The text
        // still has to show the 1 that was stored before.
        QTest::newRow("edge threshold cancelled")
            << none << "edgeThreshold" << QVariantList{cancel} << "Edge filter level value|val=|1|0|255"
            << QVariantMap{{"VIEW_EDGE_FILTER_LEVEL_VAL", 1}} << QStringList() << "edgeThreshold=Threshoold ... (1)"
            << "";
        // The answer 300 lies above the upper bound 255 and is stored as 255. The menu shows the
        // stored number, not the one typed in.
        QTest::newRow("node threshold clamped")
            << none << "nodeThreshold" << QVariantList{300} << "Node filter level value|val=|1|0|255"
            << QVariantMap{{"VIEW_NODE_FILTER_LEVEL_VAL", 255}} << QStringList{"slotReView"}
            << "nodeThreshold=Threshold ... (255)"
            << "";
        // The preset replaces the default limit of 1000 with 150, which changes what the tables
        // show, so a re-view follows.
        QTest::newRow("edge limit preset")
            << none << "limitPreset:0" << QVariantList() << "" << QVariantMap{{"VIEW_LIMIT_EDGE", 150}}
            << QStringList{"slotReView"} << "menu:edgeLimit=Edge Num Limit (150)"
            << "";
        // No limit is stored as -1 and shown as "inf". Choosing it when it is set already must not
        // cost a re-view, so the expected list of calls is empty.
        QTest::newRow("no limit when already none")
            << QVariantMap{{"VIEW_LIMIT_EDGE", -1}} << "noLimit" << QVariantList() << ""
            << QVariantMap{{"VIEW_LIMIT_EDGE", -1}} << QStringList() << "menu:edgeLimit=Edge Num Limit (inf)"
            << "";
        QTest::newRow("custom limit") << none << "customLimit" << QVariantList{42}
                                      << "Limit number of view edge|Max=|1000|0|" + max
                                      << QVariantMap{{"VIEW_LIMIT_EDGE", 42}} << QStringList{"slotReView"}
                                      << "menu:edgeLimit=Edge Num Limit (42)"
                                      << "";
        QTest::newRow("custom limit cancelled")
            << none << "customLimit" << QVariantList{cancel} << "Limit number of view edge|Max=|1000|0|" + max
            << QVariantMap{{"VIEW_LIMIT_EDGE", 1000}} << QStringList() << ""
            << "";
        QTest::newRow("thumbnail preset")
            << none << "thumbPreset:1" << QVariantList() << ""
            << QVariantMap{{"VIEW_THUMBNAIL_SIZE_W", 64}, {"VIEW_THUMBNAIL_SIZE_H", 64}}
            << QStringList{"slotViewThumbSize:64x64"} << "menu:thumbSize=Thumbnail Size (64x64)"
            << "";
        // Cancel is not without effect here: the height follows the width. From 48 by 20 the size
        // becomes 48 by 48, and the frame is told about it.
        QTest::newRow("custom thumbnail cancelled squares the width")
            << QVariantMap{{"VIEW_THUMBNAIL_SIZE_W", 48}, {"VIEW_THUMBNAIL_SIZE_H", 20}} << "customThumb"
            << QVariantList{cancel} << "Thumbnail Size|val=|48|8|1024"
            << QVariantMap{{"VIEW_THUMBNAIL_SIZE_W", 48}, {"VIEW_THUMBNAIL_SIZE_H", 48}}
            << QStringList{"slotViewThumbSize:48x48"} << "menu:thumbSize=Thumbnail Size (48x48)"
            << "";
        // The answer 100000 is cut to 1024. The height is not among the expected settings but is
        // seen in the recorded call.
        QTest::newRow("custom thumbnail clamped")
            << none << "customThumb" << QVariantList{100000} << "Thumbnail Size|val=|32|8|1024"
            << QVariantMap{{"VIEW_THUMBNAIL_SIZE_W", 1024}} << QStringList{"slotViewThumbSize:1024x1024"} << ""
            << "";

        // the three similarity limits, from high 1.0, low 0.8, edge 0.7
        const QVariantMap limits = {
            {"VIEW_SIM_VAL_LIMIT_HIGH", 1.0}, {"VIEW_SIM_VAL_LIMIT_LOW", 0.8}, {"VIEW_SIM_VAL_LIMIT_EDGE", 0.7}};
        // The dialog works in percent and the settings in fractions, so 60 becomes 0.6. The edge
        // limit of 0.7 lies above the new high limit and is pulled down to 0.6, while the low
        // limit stays at 0.8. A moved edge limit means the edges have to be built again, hence
        // slotReEdge.
        QTest::newRow("high 60 lowers the edge limit")
            << limits << "simHigh" << QVariantList{60.0} << "Sim value limit view|val[%]=|100|0|100|0"
            << QVariantMap{{"VIEW_SIM_VAL_LIMIT_HIGH", 0.6},
                           {"VIEW_SIM_VAL_LIMIT_HIGH_LIST[]", 0.6},
                           {"VIEW_SIM_VAL_LIMIT_EDGE", 0.6},
                           {"VIEW_SIM_VAL_LIMIT_EDGE_LIST[]", 0.6},
                           {"VIEW_SIM_VAL_LIMIT_LOW", 0.8}}
            << QStringList{"slotReEdge"} << "simHigh=Sim Value Limit High ... (0.6)"
            << "";
        // The edge limit of 0.7 is still below 0.9 and stays. What changes is which edges are
        // shown, so a re-view is enough.
        QTest::newRow("high 90 re-views")
            << limits << "simHigh" << QVariantList{90.0} << "Sim value limit view|val[%]=|100|0|100|0"
            << QVariantMap{{"VIEW_SIM_VAL_LIMIT_HIGH", 0.9}, {"VIEW_SIM_VAL_LIMIT_EDGE", 0.7}}
            << QStringList{"slotReView"} << ""
            << "";
        // Here the edge limit moves upwards past the low limit of 0.8, which is raised with it to
        // 0.85. The high limit of 1.0 is already above and stays.
        QTest::newRow("edge 85 raises the low limit")
            << limits << "simEdge" << QVariantList{85.0} << "Sim value limit edge|val=|70|0|100|0"
            << QVariantMap{{"VIEW_SIM_VAL_LIMIT_EDGE", 0.85},
                           {"VIEW_SIM_VAL_LIMIT_LOW", 0.85},
                           {"VIEW_SIM_VAL_LIMIT_LOW_LIST[]", 0.85},
                           {"VIEW_SIM_VAL_LIMIT_HIGH", 1.0}}
            << QStringList{"slotReEdge"} << "simLow=Sim Value Limit Low ... (0.85)"
            << "";
        // The low limit falls to 0.3, below the edge limit of 0.7, and takes the edge limit down
        // with it. The edge menu text has to follow although another command was used.
        QTest::newRow("low 30 lowers the edge limit")
            << limits << "simLow" << QVariantList{30.0} << "Sim value limit view|val[%]=|80|0|100|0"
            << QVariantMap{{"VIEW_SIM_VAL_LIMIT_LOW", 0.3}, {"VIEW_SIM_VAL_LIMIT_EDGE", 0.3}}
            << QStringList{"slotReEdge"} << "simEdge=Sim Value Limit Edge ... (0.3)"
            << "";
        // The counterpart to the row above: 0.75 still lies above the edge limit of 0.7, so
        // nothing else moves and the frame is just viewed again.
        QTest::newRow("low 75 re-views") << limits << "simLow" << QVariantList{75.0}
                                         << "Sim value limit view|val[%]=|80|0|100|0"
                                         << QVariantMap{{"VIEW_SIM_VAL_LIMIT_LOW", 0.75},
                                                        {"VIEW_SIM_VAL_LIMIT_EDGE", 0.7}}
                                         << QStringList{"slotReView"} << ""
                                         << "";
        QTest::newRow("limit cancelled") << limits << "simEdge" << QVariantList{cancel}
                                         << "Sim value limit edge|val=|70|0|100|0"
                                         << QVariantMap{{"VIEW_SIM_VAL_LIMIT_EDGE", 0.7}} << QStringList() << ""
                                         << "";

        // options
        QTest::newRow("edges per node") << none << "neMax" << QVariantList{25} << "Num NE Max|val=|10|0|" + max
                                        << QVariantMap{{"NE_MAX", 25}} << QStringList()
                                        << "neMax=Num of NE Max ... (25)"
                                        << "";
        // The answer 2 has to lie within maxThreads(), as a larger one would be clamped. The
        // expected log line includes its run of spaces.
        QTest::newRow("threads") << QVariantMap{{"BUN", true}} << "nThread" << QVariantList{2}
                                 << "Num Thread|val=|1|1|" + threads << QVariantMap{{"N_THREAD", 2}} << QStringList()
                                 << "nThread=Num Thread ... (2)"
                                 << "INFO     N-Thread=2";
        // Zero threads would leave nothing to do the work, so the smallest value stored is 1.
        QTest::newRow("no threads clamped to one")
            << none << "nThread" << QVariantList{0} << "Num Thread|val=|1|1|" + threads << QVariantMap{{"N_THREAD", 1}}
            << QStringList() << "nThread=Num Thread ... (1)"
            << "";
        QTest::newRow("too many threads clamped")
            << none << "nThread" << QVariantList{100000} << "Num Thread|val=|1|1|" + threads
            << QVariantMap{{"N_THREAD", MWRuvoBase::maxThreads()}} << QStringList() << ""
            << "";
        // The start value 1024 is the stored 1073741824 bytes in megabytes. The answer 2048 is
        // multiplied by 1048576 and gives 2147483648, which no longer fits an int and has to be
        // stored with 64 bits.
        QTest::newRow("memory limit 2048 MB")
            << QVariantMap{{"APP_MAX_SIZE", Q_INT64_C(1073741824)}} << "appSize" << QVariantList{2048}
            << "App MEM Size|val[MB]=|1024|1|" + physicalMB << QVariantMap{{"APP_MAX_SIZE", Q_INT64_C(2147483648)}}
            << QStringList() << "appSize=Max App Size [MB] ... (2048)"
            << "INFO     APP-MEM-LIMIT[MB]=2048";
        // The same conversion downwards: 512 times 1048576 is 536870912. This setting is separate
        // from the memory limit of the program and has its own log line.
        QTest::newRow("cache memory 512 MB")
            << QVariantMap{{"CACHE_APP_MAX_SIZE", Q_INT64_C(1073741824)}} << "cacheAppSize" << QVariantList{512}
            << "Cache App Size|val[MB]=|1024|1|" + physicalMB
            << QVariantMap{{"CACHE_APP_MAX_SIZE", Q_INT64_C(536870912)}} << QStringList()
            << "cacheAppSize=Cache App Size [MB] ... (512)"
            << "INFO     CACHE-MEM-LIMIT[MB]=512";
        QTest::newRow("memory limit cancelled")
            << QVariantMap{{"APP_MAX_SIZE", Q_INT64_C(1073741824)}} << "appSize" << QVariantList{cancel}
            << "App MEM Size|val[MB]=|1024|1|" + physicalMB << QVariantMap{{"APP_MAX_SIZE", Q_INT64_C(1073741824)}}
            << QStringList() << ""
            << "";
        // The dialog's range starts at 1, and an answer of 0 is raised to that. The log line shows
        // the value after clamping.
        QTest::newRow("cache block zero clamped")
            << none << "cacheBlock" << QVariantList{0} << "Cache Block Num|val=|10|1|" + max
            << QVariantMap{{"N_CACHE_BLOCK", 1}} << QStringList() << "cacheBlock=Cache Block Num ... (1)"
            << "INFO     CACHE-BLOCK-NUM=1";
        QTest::newRow("union dust off") << none << "unionDust" << QVariantList() << ""
                                        << QVariantMap{{"B_UNION_DUST", false}} << QStringList() << ""
                                        << "";
        QTest::newRow("limit memory off")
            << none << "limitMem" << QVariantList() << "" << QVariantMap{{"B_LIMIT_MEM", false}} << QStringList() << ""
            << "";
        QTest::newRow("auto resize on") << none << "autoResize" << QVariantList() << ""
                                        << QVariantMap{{"OPT_AUTO_RESIZE_RC", true}} << QStringList() << ""
                                        << "";
        QTest::newRow("clear at end off") << none << "clearAtEnd" << QVariantList() << ""
                                          << QVariantMap{{"CLEAR_DUST_AT_END", false}} << QStringList() << ""
                                          << "";
    }
    void settings()
    {
        QFETCH(QVariantMap, before);
        QFETCH(QString, action);
        QFETCH(QVariantList, answers);
        QFETCH(QString, dialog);
        QFETCH(QVariantMap, settings);
        QFETCH(QStringList, calls);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        // Logging is switched on before the log is opened, the order the other tests that read the
        // log keep as well.
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        // Has to come before the window is built, so that its menu texts and check marks start
        // from these values and the trigger toggles from the state the row describes.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            setSetting(it.key(), it.value());
        Window w;
        w.answers = answers;
        QAction* a = w.action(action);
        QVERIFY(a);
        a->trigger();

        // Also catches a dialog that should not have come: a row with an empty text demands that
        // none was asked.
        QCOMPARE(w.dialogs, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            const QVariant v = setting(it.key(), w.currentMode());
            // The limits result from dividing percentages, so they are compared with a tolerance.
            // qFuzzyCompare is of no use against 0.0; none of the expected fractions is zero, and
            // a new row should keep to that.
            if (it.value().type() == QVariant::Double)
                QVERIFY2(qFuzzyCompare(v.toDouble(), it.value().toDouble()), qPrintable(it.key() + "=" + v.toString()));
            else
                QVERIFY2(v == it.value(), qPrintable(it.key() + "=" + v.toString()));
        }
        QCOMPARE(g_calls, calls);
        if (!shown.isEmpty()) {
            // Only the first "=" separates the name from the text, so the text itself may contain
            // more of them. "nodeComp:0=Path (xyz, abc)" gives the name "nodeComp:0" and the rest
            // as text.
            const int eq = shown.indexOf('=');
            QCOMPARE(w.shownText(shown.left(eq)), shown.mid(eq + 1));
        }
        // The log is split into lines and one of them has to match in full, so a line with
        // something added before or after does not count.
        if (!logged.isEmpty())
            QVERIFY2(readFile(logPath).split('\n').contains(logged), qPrintable(readFile(logPath)));
        QVERIFY(w.messages.isEmpty());
    }

    // The info switch also shows or hides the status bar's information label.
    void infoLabel()
    {
        Window w;
        // A child widget reports itself as invisible while its window is hidden, so without this
        // the second check could not succeed. The information is on by default, so the first
        // trigger hides the label.
        w.show();
        w.action("info")->trigger();
        QVERIFY(!w.labelInfo->isVisible());
        w.action("info")->trigger();
        QVERIFY(w.labelInfo->isVisible());
    }

    // The number dialog itself: title, label and range reach Qt's dialog.
    void realNumberDialog()
    {
        Window w;
        w.realDialogs = true;
        QString title, label;
        int maximum = 0;
        // The trigger below does not return until the dialog closes, so the answer has to be
        // scheduled first. The timer fires inside the dialog's own event loop, where the dialog is
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            label = d->labelText();
            maximum = d->intMaximum();
            d->setIntValue(MWRuvoBase::maxThreads() + 5); // beyond the range: the dialog keeps it inside
            d->accept();
        });
        w.action("nThread")->trigger();
        QCOMPARE(title, QString("Num Thread"));
        QCOMPARE(label, QString("val="));
        QCOMPARE(maximum, MWRuvoBase::maxThreads());
        // The value offered was five above the maximum, so the stored maximum shows that the range
        // really reached the dialog.
        QCOMPARE(IniMng::getInt(IniKey::N_THREAD), MWRuvoBase::maxThreads());
    }

    void font_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void font()
    {
        QFETCH(bool, accept);
        const QFont before = QApplication::font();
        Window w;
        w.realDialogs = true;
        QFont chosen = before;
        // Seven points larger than before, so an accepted choice cannot be mistaken for the font
        // that was already set.
        chosen.setPointSize(before.pointSize() + 7);
        const int storedSize = IniMng::getInt(IniKey::OPT_FONT_POINTSIZE);
        // Scheduled ahead of the trigger for the same reason as in realNumberDialog(): the font
        // dialog blocks until it is answered. Both rows set the new font, so the cancelled one
        // proves that it is the answer that counts.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->setCurrentFont(chosen);
            accept ? d->accept() : d->reject();
        });
        w.action("font")->trigger();
        const QFont now = QApplication::font();
        // The font belongs to the whole application and is put back before the first check. A
        // failed check leaves the function at once and would otherwise hand the larger font to the
        // tests that follow.
        QApplication::setFont(before);
        if (accept) {
            QCOMPARE(now.pointSize(), chosen.pointSize());
            // Compared with the font now in use and not with the chosen one, so the stored family,
            // weight and slant have to match what the application took over.
            QCOMPARE(IniMng::getString(IniKey::OPT_FONT_FAMILY), now.family());
            QCOMPARE(IniMng::getInt(IniKey::OPT_FONT_POINTSIZE), chosen.pointSize());
            QCOMPARE(IniMng::getInt(IniKey::OPT_FONT_WEIGHT), now.weight());
            QCOMPARE(IniMng::getBool(IniKey::OPT_FONT_ITALIC), now.italic());
        } else {
            QCOMPARE(now, before);
            QCOMPARE(IniMng::getInt(IniKey::OPT_FONT_POINTSIZE), storedSize);
        }
    }

    void saveOption()
    {
        Window w;
        // Differs from the default of 10, so finding it in the file shows that the current value
        // was saved.
        ini()->setInt(IniKey::NE_MAX, 77);
        w.action("save")->trigger();
        const QString text = readFile(iniPath);
        QVERIFY(text.contains("NE_MAX=77"));
        // The command stores the window's layout along with the options, not just the values set
        // through menus.
        QVERIFY(text.contains("MAINWINDOW_STATE="));
    }

    // The commands that change data, or the table under a running worker, refuse while a frame
    // works; the choice groups keep their old check mark. The others go on.
    void busyLock_data()
    {
        QTest::addColumn<QString>("action");
        // In a group where one choice excludes the others, triggering an action moves the check
        // mark before the window can object. A refused row therefore names the old choice and
        // demands that the mark came back to it.
        QTest::addColumn<QString>("checked"); // the action checked afterwards; "" not looked at
        QTest::addColumn<bool>("refused");
        QTest::newRow("sim filter") << "simType:4"
                                    << "simType:0" << true;
        QTest::newRow("edge level filter") << "edgeFilter:2"
                                           << "edgeFilter:0" << true;
        QTest::newRow("node level filter") << "nodeFilter:2"
                                           << "nodeFilter:0" << true;
        QTest::newRow("node comp") << "nodeComp:2"
                                   << "nodeComp:0" << true;
        QTest::newRow("inverse order") << "inverse"
                                       << "" << true;
        // Position 2 is the preset that is checked under the default limit, so the mark has to
        // return there after position 0 was tried.
        QTest::newRow("edge limit") << "limitPreset:0"
                                    << "limitPreset:2" << true;
        QTest::newRow("edge threshold") << "edgeThreshold"
                                        << "" << true;
        QTest::newRow("node threshold") << "nodeThreshold"
                                        << "" << true;
        QTest::newRow("high limit") << "simHigh"
                                    << "" << true;
        QTest::newRow("low limit") << "simLow"
                                   << "" << true;
        QTest::newRow("edge limit value") << "simEdge"
                                          << "" << true;
        QTest::newRow("clear dustbox") << "clearDust"
                                       << "" << true;
        QTest::newRow("default option") << "default"
                                        << "" << true;
        QTest::newRow("cache path") << "cachePath"
                                    << "" << true;
        QTest::newRow("cache block") << "cacheBlock"
                                     << "" << true;
        // Names the choice that is current already. Nothing changes then, so neither a frame call
        // nor a dialog follows, and busyLock() makes an exception for this row.
        QTest::newRow("node name") << "nodeName:0"
                                   << "nodeName:0" << false;
        QTest::newRow("column") << "column:1"
                                << "" << false;
        QTest::newRow("thumbnail size") << "thumbPreset:2"
                                        << "thumbPreset:2" << false;
        QTest::newRow("edges per node") << "neMax"
                                        << "" << false;
    }
    void busyLock()
    {
        QFETCH(QString, action);
        QFETCH(QString, checked);
        QFETCH(bool, refused);
        writeFile(path("dust/a.jpg"));
        ini()->setInt(IniKey::NE_MAX, 10);
        Window w;
        // Gives number dialogs something valid to return. For a refused row the dialog list has to
        // stay empty, so the refusal comes before the question and not after it.
        w.answers = {50, 50};
        w.current()->lock();
        QAction* a = w.action(action);
        a->trigger();
        // The same set of checks serves the refused rows whatever their action was. It covers the
        // message, dialogs, frame calls and the file in the box, and also two settings that a
        // refused choice must have left at their defaults.
        if (refused) {
            QCOMPARE(w.messages, QStringList{"Reject|Now add targeting ..."});
            QVERIFY(w.dialogs.isEmpty());
            QVERIFY(g_calls.isEmpty());
            QVERIFY(QFileInfo::exists(path("dust/a.jpg")));
            QCOMPARE(IniMng::getInt(IniKey::VIEW_SIM_TYPE), 0);
            QCOMPARE(IniMng::getBool(IniKey::VIEW_NODE_COMP_INV_ORDER), false);
            QCOMPARE(w.action("inverse")->isChecked(), false);
        } else {
            QVERIFY(w.messages.isEmpty());
            // A command that is let through has to show some effect, either a frame call or a
            // dialog. This tells it apart from one that is silently ignored.
            QVERIFY(!g_calls.isEmpty() || !w.dialogs.isEmpty() || action == "nodeName:0");
        }
        if (!checked.isEmpty())
            QVERIFY(w.action(checked)->isChecked());
    }

    // ---- dust boxes ----

    // Only run folders go, in name order, three named; everything else in the box stays and
    // the question (or, with no run folder to remove, a box of its own) names it.
    void clearDust_data()
    {
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("question"); // "" none
        QTest::addColumn<QStringList>("left");
        const QString d = path("dust");
        // The common beginning of names that have the form of a run folder. The rows add a digit,
        // so name order is also number order.
        const QString r = "run-20261201-100000-";
        // The folders are given out of order and have to be named in order. With five of them,
        // three are named and the count in brackets covers the whole set, not the two left out.
        QTest::newRow("five run folders") << QStringList{r + "5/", r + "2/", r + "1/", r + "4/", r + "3/"} << true
                                          << "Clear dustbox|Delete follow path, OK ?\n" + d + "/" + r + "1\n" + d +
                                                 "/" + r + "2\n" + d + "/" + r + "3\n... and more (5 dirs)"
                                          << QStringList();
        // The boundary case: exactly three names fit, so no "... and more" follows.
        QTest::newRow("three listed in full") << QStringList{r + "1/", r + "2/", r + "3/"} << true
                                              << "Clear dustbox|Delete follow path, OK ?\n" + d + "/" + r + "1\n" + d +
                                                     "/" + r + "2\n" + d + "/" + r + "3"
                                              << QStringList();
        QTest::newRow("cancelled") << QStringList{r + "1/"} << false
                                   << "Clear dustbox|Delete follow path, OK ?\n" + d + "/" + r + "1"
                                   << QStringList{r + "1"};
        // Starting with "run-" does not make a run folder: "run-photos" is kept like the other
        // entries. Four entries are kept and sorted, so x.jpg is the one hidden behind "... and
        // more", which here carries no count.
        QTest::newRow("a user's entries are named and kept")
            << QStringList{r + "1/", "a/", "x.jpg", ".hidden", "run-photos/"} << true
            << "Clear dustbox|Delete follow path, OK ?\n" + d + "/" + r +
                   "1\n\nKept, not put there by this program:\n" + d + "/.hidden\n" + d + "/a\n" + d +
                   "/run-photos"
                   "\n... and more"
            << QStringList{".hidden", "a", "run-photos", "x.jpg"};
        // Window records messages and questions in the same list, so the box is checked by its
        // text. The answer OK in this row has no effect on the file.
        QTest::newRow("only a user's entries: said, nothing asked")
            << QStringList{"x.jpg"} << true << "Clear dustbox|Kept, not put there by this program:\n" + d + "/x.jpg"
            << QStringList{"x.jpg"};
        QTest::newRow("empty box asks nothing") << QStringList() << true << "" << QStringList();
    }
    void clearDust()
    {
        QFETCH(QStringList, content);
        QFETCH(bool, ok);
        QFETCH(QString, question);
        QFETCH(QStringList, left);
        makeEntries(path("dust"), content);
        Window w;
        pushCommand();
        w.okAnswer = ok;
        w.action("clearDust")->trigger();
        QCOMPARE(w.messages, question.isEmpty() ? QStringList() : QStringList{question});
        QStringList kept = left;
        // The listing below includes hidden entries, so the marker has to be expected too. It must
        // survive, or the box would count as a user's folder next time.
        kept << ".ruvo_dust";
        // Both lists are sorted by the same comparison, since the order of a directory listing can
        // follow other rules for dots and hyphens.
        kept.sort();
        QStringList now = QDir(path("dust")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        now.sort();
        QCOMPARE(now, kept);
        // the dust box itself stays; nothing this session deleted went, so the history stays
        QVERIFY(QFileInfo(path("dust")).isDir());
        QVERIFY(DustBox::isMarked(path("dust")));
        // The pushed command is there for this check: the folders removed came from elsewhere, so
        // Undo loses nothing and the history must not be cleared.
        QCOMPARE(CmdMng::undoCount(), 1);
    }

    // The per-file-system boxes: each mount's box below its mount point; the common box stays.
    // The file systems are the test's own: "/" and a "drive" folder, whether or not the system
    // lists "/" (a chroot's root is no mount point), so that the box below "/" is a folder of
    // the test's too.
    void clearDustPerFileSystem_data()
    {
        QTest::addColumn<bool>("rootListed");
        QTest::newRow("root is a mount point") << true;
        QTest::newRow("root is no mount point") << false;
    }
    void clearDustPerFileSystem()
    {
        QFETCH(bool, rootListed);
        // The path is made canonical so that it can be compared with what the program derives from
        // mount points. Each row has its own base, because the temporary folder is not emptied
        // between rows.
        const QString base = QFileInfo(tmp.path()).canonicalFilePath() + (rootListed ? "/listed" : "/unlisted");
        const QString drive = base + "/drive";
        // The setting holds one relative path that is applied below each mount point. If base were
        // /tmp/x/listed, rel would be tmp/x/listed/temp_dust: below "/" that is rootBox, and below
        // the drive it is /tmp/x/listed/drive/tmp/x/listed/temp_dust, which is driveBox.
        const QString rel = base.mid(1) + "/temp_dust";
        const QString rootBox = base + "/temp_dust";
        const QString driveBox = drive + "/" + rel;
        const QString ended = "run-20261201-100000-7";
        makeEntries(rootBox, {ended + "/", "f.jpg"});
        makeEntries(driveBox, {"g.jpg"});
        // Both boxes get the marker, as they were made by the test and not by the program.
        DustBox::mark(rootBox);
        DustBox::mark(driveBox);
        makeEntries(path("dust"), {"common.jpg"});
        // Without "/" in the table the root box has to be found all the same, so both rows expect
        // identical results.
        Platform::setMountTable(rootListed ? QStringList{"/", drive} : QStringList{drive});
        // Switches from the common box to one box per file system. The common box gets a file of
        // its own above, to show that it is left alone in this mode.
        ini()->setBool(IniKey::B_UNION_DUST, false);
        ini()->setString(IniKey::DRIVE_DUST_PATH, rel);
        // a deletion on either file system goes into that one's box
        QCOMPARE(IniMng::getDustPath(drive + "/x.jpg"), driveBox + "/" + DustBox::runName() + "/x.jpg");
        QCOMPARE(IniMng::getDustPath(base + "/y.jpg"), rootBox + "/" + DustBox::runName() + "/y.jpg");
        Window w;
        // The order matters for the question and for the folder dialog, which both begin with the
        // root's box.
        QCOMPARE(w.dustBoxes(), QStringList({rootBox, driveBox}));
        w.action("clearDust")->trigger();
        // the two deletions above made this copy's run folder in each box
        const QString run = "/" + DustBox::runName();
        QCOMPARE(w.messages,
                 QStringList{"Clear dustbox|Delete follow path, OK ?\n" + rootBox + "/" + ended + "\n" + rootBox + run +
                             "\n" + driveBox + run + "\n\nKept, not put there by this program:\n" + rootBox +
                             "/f.jpg\n" + driveBox + "/g.jpg"});
        // this copy's locks stay, held while it runs, and what the user put there
        QCOMPARE(entries(rootBox), (QStringList{"f.jpg", DustBox::runName() + ".lock"}));
        QCOMPARE(entries(driveBox), (QStringList{"g.jpg", DustBox::runName() + ".lock"}));
        QCOMPARE(entries(path("dust")), QStringList{"common.jpg"});

        // the folder dialog starts at the first existing box
        w.action("dustPath")->trigger();
        // No answer was prepared, so the dialog counts as cancelled and the setting is not
        // touched. Just its start folder is of interest.
        QCOMPARE(w.dialogs, QStringList{"Select dust path|" + rootBox});
    }

    // "Abort Delete" keeps the remaining run folders.
    void clearDustAborted()
    {
        const QString r = "run-20261201-100000-";
        makeEntries(path("dust"), {r + "1/", r + "2/", r + "3/", r + "4/"});
        Window w;
        w.show();
        pushCommand();
        // An interval of 0 lets the timer fire whenever the event loop gets a turn, which during
        // the deletion is when the progress dialog handles its events. It is started before the
        // trigger because the command returns when the deletion is over.
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, [&] {
            for (auto* d : w.findChildren<QProgressDialog*>())
                if (d->isVisible() && !d->wasCanceled()) {
                    // A failed comparison here leaves the lambda and not the test, but still marks
                    // the test as failed.
                    QCOMPARE(d->labelText(), QString("Delete paths..."));
                    d->cancel();
                    poll.stop();
                }
        });
        poll.start();
        w.action("clearDust")->trigger();
        const QStringList left = entries(path("dust"));
        // How many folders go before the cancel takes effect depends on timing. The last one in
        // name order is the one that must still be there, and it would be gone if the dialog had
        // not appeared.
        QVERIFY2(left.contains(r + "4"), qPrintable(left.join(',')));
        QCOMPARE(CmdMng::undoCount(), 1);
    }

    // Run folders that cannot be removed are named (three, then "... and more") and logged.
    void clearDustFailures()
    {
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        const QString r = "run-20261201-100000-";
        makeEntries(path("dust"), {r + "1/", r + "2/", r + "3/", r + "4/"});
        Window w;
        pushCommand();
        // after the question: the folders become files
        w.whenAsked = [&] {
            // The hook runs when the folders have been listed and named but not yet removed.
            // Swapping each for a file of the same name makes the removal of a folder fail without
            // depending on file permissions.
            for (const char* d : {"1", "2", "3", "4"}) {
                QDir(path("dust/" + r + d)).removeRecursively();
                writeFile(path("dust/" + r + d));
            }
        };
        w.action("clearDust")->trigger();
        QCOMPARE(w.messages.size(), 2);
        // The question came first and this box second. It lists bare names without the path, while
        // the log carries the full path.
        QCOMPARE(w.messages.at(1),
                 "Failed rm dir|Failed to Delete Path\n" + r + "1\n" + r + "2\n" + r + "3\n... and more");
        const QString log = readFile(logPath);
        QVERIFY2(log.contains("FAILED: remove dir=" + path("dust/" + r + "1")), qPrintable(log));
        // A deletion that failed takes nothing away from Undo, so the history stays.
        QCOMPARE(CmdMng::undoCount(), 1);
    }

    // A link in a run folder goes, what it points to stays; a link named as a run folder is no
    // run folder of the program's and stays, and so does what it points to.
    void clearDustKeepsLinkTargets()
    {
        makeEntries(path("outside"), {"keep/", "keep.jpg"});
        const QString run = path("dust/run-20261201-100000-1");
        QDir().mkpath(run);
        // The links lie inside a real run folder, one to a folder and one to a file. Removing the
        // folder has to delete the links as such and not follow them.
        QVERIFY(QFile::link(path("outside/keep"), run + "/folderLink"));
        QVERIFY(QFile::link(path("outside/keep.jpg"), run + "/fileLink.jpg"));
        // Has the name of a run folder but is a link to a folder outside. The name alone must not
        // be enough to have it emptied.
        QVERIFY(QFile::link(path("outside/keep"), path("dust/run-20261201-100000-2")));
        Window w;
        w.slotOptClearDust(false);
        QCOMPARE(entries(path("dust")), QStringList{"run-20261201-100000-2"});
        QCOMPARE(entries(path("outside")), (QStringList{"keep", "keep.jpg"}));
        // Checks one level further down than the listing above, where a deletion that followed the
        // links would have emptied the folder yet left the folder itself.
        QVERIFY(QFileInfo::exists(path("outside/keep/inner.jpg")));
    }

    // "Clear Dustbox" leaves another running copy's run folder (and its lock) and whatever the
    // program did not put there; a copy that has ended left its folder behind, and that goes.
    // The undo list goes only with what this session deleted.
    void clearDustKeepsOtherCopies_data()
    {
        QTest::addColumn<bool>("ownDeleted");
        QTest::newRow("this session deleted a file") << true;
        QTest::newRow("this session deleted nothing") << false;
    }
    void clearDustKeepsOtherCopies()
    {
        QFETCH(bool, ownDeleted);
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        // Starts a second process that holds a run folder with a lock in the same box. It lives
        // until the end of the test, so its folder counts as in use when the box is cleared.
        DustHolderRun other(RUVO_DUST_HOLDER, path("dust"));
        const QString held = other.runFolder();
        // An empty path means that the helper did not start, and the checks below would then be
        // about nothing.
        QVERIFY2(!held.isEmpty(), "the holder did not start");
        DustHolderRun ended(RUVO_DUST_HOLDER, path("dust"));
        const QString left = ended.runFolder();
        QVERIFY(!left.isEmpty());
        // Ends the second helper before the command runs. Its folder stays behind, but no process
        // holds the lock any more, which is how it differs from the first one.
        ended.end(true);
        makeEntries(path("dust"), {"old.jpg", "oldGroup/"});
        // Comes before the window is built and counts as a deletion of this session all the same,
        // since the run folder belongs to the process and not to the window.
        const QString own = ownDeleted ? deleteIntoDust("mine.jpg") : QString();
        Window w;
        pushCommand();
        w.action("clearDust")->trigger();
        // One box has to carry everything: what goes, what another copy holds, what is kept and
        // what Undo loses.
        QCOMPARE(w.messages.size(), 1);
        QVERIFY2(w.messages.first().contains("Left alone, in use by another running copy of the program:\n" + held),
                 qPrintable(w.messages.first()));
        QVERIFY(QFileInfo::exists(held + "/held.jpg"));
        QVERIFY(QFileInfo::exists(held + ".lock"));
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(!QFileInfo::exists(left + ".lock"));
        QVERIFY2(w.messages.first().contains("Kept, not put there by this program:\n" + path("dust/old.jpg") + "\n" +
                                             path("dust/oldGroup")),
                 qPrintable(w.messages.first()));
        QVERIFY(QFileInfo::exists(path("dust/old.jpg")));
        QVERIFY(QFileInfo::exists(path("dust/oldGroup/inner.jpg")));
        QVERIFY(DustBox::isMarked(path("dust")));
        if (ownDeleted)
            QVERIFY(!QFileInfo::exists(own));
        // The history is cleared just when files of this session were removed with the box,
        // because its commands could no longer bring them back. Otherwise the pushed command
        // stays.
        QCOMPARE(CmdMng::undoCount(), ownDeleted ? 0 : 1);
        // the question said what the undo list loses, and the end says it went
        QCOMPARE(w.messages.first().contains("Undo will no longer bring back the 1 files this session deleted."),
                 ownDeleted);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QString(ownDeleted ? "Dust box emptied; Undo and Redo are cleared" : "Dust box emptied"));
        QVERIFY2(readFile(logPath).contains("left alone: another running copy can still undo from it"),
                 qPrintable(readFile(logPath)));
        // a later deletion of this copy finds its run folder again
        QVERIFY(QFileInfo(QFileInfo(deleteIntoDust("later.jpg")).path()).isDir());
    }

    // Closing with CLEAR_DUST_AT_END asks once, Cancel the default, about what this session
    // deleted and what a copy that ended without emptying left in its run folder ("%E" in the
    // question); OK removes those run folders, Cancel keeps them. Another running copy's folder
    // and what the program did not put there stay. Nothing to remove, nothing asked.
    void exitAsksAboutRunFolders_data()
    {
        QTest::addColumn<bool>("atEnd");
        // The number also says how many calls to deleteIntoDust() are made. Two files of 1048576
        // and 524288 bytes add up to the 1.5 MB in the question.
        QTest::addColumn<int>("ownFiles");    // of 1 MB and 0.5 MB
        QTest::addColumn<QString>("earlier"); // "" none, "killed", "ended": a copy that ended so
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("question"); // "" none
        const QString cancel = "\n\nCancel keeps the files in the dust box: the next exit asks about them again, "
                               "and Clear Dustbox removes them.";
        const QString two = "Clear dustbox|Empty the dust box?\n2 files, 1.5 MB, deleted in this session" + cancel;
        // The placeholder stands for a run folder whose name is not known until the helper has
        // started, so exitAsksAboutRunFolders() fills it in.
        const QString earlier = "\n1 file, 0.1 MB, left by an earlier session that ended without emptying it:\n%E";
        QTest::newRow("OK empties this session's") << true << 2 << "" << true << two;
        QTest::newRow("Cancel keeps them") << true << 2 << "" << false << two;
        QTest::newRow("one file") << true << 1 << "" << true
                                  << "Clear dustbox|Empty the dust box?\n1 file, 1.0 MB, deleted in this session" +
                                         cancel;
        QTest::newRow("a killed copy's files")
            << true << 0 << "killed" << true << "Clear dustbox|Empty the dust box?" + earlier + cancel;
        QTest::newRow("a killed copy's files kept")
            << true << 0 << "killed" << false << "Clear dustbox|Empty the dust box?" + earlier + cancel;
        // Both groups are named in a single question with a count and a size each, so one answer
        // decides about both.
        QTest::newRow("this session's and an ended copy's")
            << true << 2 << "ended" << true
            << "Clear dustbox|Empty the dust box?\n2 files, 1.5 MB, deleted in this session" + earlier + cancel;
        QTest::newRow("nothing deleted, nothing asked") << true << 0 << "" << true << "";
        // The setting comes before everything else: although there are files from both sources,
        // nothing is asked and nothing is removed.
        QTest::newRow("clear at end off") << false << 2 << "killed" << true << "";
    }
    void exitAsksAboutRunFolders()
    {
        QFETCH(bool, atEnd);
        QFETCH(int, ownFiles);
        QFETCH(QString, earlier);
        QFETCH(bool, ok);
        QFETCH(QString, question);
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        // Runs through every row, so that each answer is also checked against a folder that is in
        // use.
        DustHolderRun other(RUVO_DUST_HOLDER, path("dust"));
        QVERIFY2(!other.runFolder().isEmpty(), "the holder did not start");
        QString left;
        // The helper is confined to this block and has ended before the window closes. What lasts
        // is its folder, whose path is kept in left.
        if (!earlier.isEmpty()) {
            DustHolderRun ended(RUVO_DUST_HOLDER, path("dust"));
            left = ended.runFolder();
            QVERIFY2(!left.isEmpty(), "the holder did not start");
            // True kills the helper and false lets it end in an orderly way. Neither empties the
            // folder, so the question has to treat both alike.
            ended.end(earlier == "killed");
        }
        question.replace("%E", left);
        makeEntries(path("dust"), {"old.jpg", "oldGroup/"});
        ini()->setBool(IniKey::CLEAR_DUST_AT_END, atEnd);
        QString run;
        // The path of the deleted file without its name is this copy's run folder. It stays empty
        // in rows without own files, which skip the checks on it.
        if (ownFiles > 0)
            run = QFileInfo(deleteIntoDust("a.jpg", QByteArray(1 << 20, 'a'))).path();
        if (ownFiles > 1)
            deleteIntoDust("group/b.jpg", QByteArray(1 << 19, 'b'));
        // Built after the deletions and the settings. The question at exit has to find the files
        // on disk, as this window took no part in deleting them.
        Window w;
        w.show();
        pushCommand();
        w.okAnswer = ok;
        w.slotExit();
        QVERIFY(w.isShutDown());
        QCOMPARE(w.messages, question.isEmpty() ? QStringList() : QStringList{question});
        // a key pressed on in a hurry keeps the files
        QCOMPARE(w.cancelDefaults, w.messages);
        // Folders go if there was a question and it was answered with OK. A row without a question
        // keeps its files even though its answer is set to OK.
        const bool gone = !question.isEmpty() && ok;
        if (ownFiles > 0) {
            QCOMPARE(QFileInfo::exists(run + "/a.jpg"), !gone);
            QCOMPARE(QFileInfo::exists(run), !gone);
            // the lock goes with the process in any case; a kept folder is left for later
            QVERIFY(!QFileInfo::exists(run + ".lock"));
        }
        // For the folder left behind the same rule applies as for the own one, and its lock goes
        // even when the files are kept.
        if (!left.isEmpty()) {
            QCOMPARE(QFileInfo::exists(left + "/held.jpg"), !gone);
            QCOMPARE(QFileInfo::exists(left), !gone);
            QVERIFY(!QFileInfo::exists(left + ".lock"));
        }
        QVERIFY(QFileInfo::exists(other.runFolder() + "/held.jpg"));
        QVERIFY(QFileInfo::exists(other.runFolder() + ".lock"));
        QVERIFY(QFileInfo::exists(path("dust/old.jpg")));
        QVERIFY(QFileInfo::exists(path("dust/oldGroup/inner.jpg")));
        // Keeping files is written to the log, so that a box which goes on growing can be
        // explained later.
        if (!question.isEmpty() && !ok)
            QVERIFY2(readFile(logPath).contains("dust box kept at exit: "), qPrintable(readFile(logPath)));
    }

    // Enter on the window's own exit question keeps the dust box.
    void exitEnterKeeps()
    {
        const QString target = deleteIntoDust("a.jpg");
        Window w;
        w.show();
        w.realKeepQuestions = true;
        QString text;
        bool cancelIsDefault = false;
        QTimer poll;
        // The box appears at some point during the exit, so the timer looks again every 10 ms
        // until it is there. A single shot could come too early and leave the box open for good.
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            // The box is closed by the key below, so its text and default button have to be read
            // first.
            text = box->text();
            cancelIsDefault = box->defaultButton() == box->button(QMessageBox::Cancel);
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        w.slotExit();
        QVERIFY(w.isShutDown());
        // The file is one byte long and still shown as 0.1 MB, so a small amount is not displayed
        // as nothing.
        QVERIFY2(text.startsWith("Empty the dust box?\n1 file, 0.1 MB, deleted in this session"), qPrintable(text));
        QVERIFY(cancelIsDefault);
        QVERIFY(QFileInfo::exists(target));
    }

    // An empty run folder goes at exit, whatever the question and the setting say: this copy's
    // own and one that a copy which has ended left. A running copy's empty folder stays, and so
    // does a left folder with a file in it when the files are kept.
    void emptyRunFoldersGoAtExit_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("clear at end off") << "off";
        QTest::newRow("question cancelled") << "cancel";
        QTest::newRow("batch exit") << "batch";
    }
    void emptyRunFoldersGoAtExit()
    {
        QFETCH(QString, how);
        // Its file is removed right after the start, which leaves a folder that is empty but
        // locked by a running process. Emptiness alone must not be a reason to delete it.
        DustHolderRun other(RUVO_DUST_HOLDER, path("dust"));
        QVERIFY2(!other.runFolder().isEmpty(), "the holder did not start");
        QVERIFY(QFile::remove(other.runFolder() + "/held.jpg"));
        const QString own = DustBox::runFolder(path("dust"));
        // a deletion undone: the folder that held it stays behind empty
        QVERIFY(QDir().mkpath(own + "/group"));
        QVERIFY(QDir().rmdir(own + "/group"));
        // No process holds a lock for this name, so it counts as left by a copy that has ended.
        // The folder ending in 8 is the same case with a file in it and has to stay.
        const QString emptyLeft = path("dust/run-20261201-100000-9");
        QVERIFY(QDir().mkpath(emptyLeft));
        makeEntries(path("dust/run-20261201-100000-8"), {"f.jpg"});
        // On for the cancelled question and for the batch exit. In the batch case nothing is asked
        // although the setting would call for it.
        ini()->setBool(IniKey::CLEAR_DUST_AT_END, how != "off");
        Window w;
        w.show();
        w.okAnswer = false;
        if (how == "batch")
            w.batchExit();
        else
            w.slotExit();
        QVERIFY(w.isShutDown());
        // The one question is about the file in the folder ending in 8, since this copy's own
        // folder is empty.
        QCOMPARE(w.messages.size(), how == "cancel" ? 1 : 0);
        // Empty folders go without being mentioned, including the lock beside this copy's own.
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(!QFileInfo::exists(own + ".lock"));
        QVERIFY(!QFileInfo::exists(emptyLeft));
        QVERIFY(QFileInfo::exists(path("dust/run-20261201-100000-8/f.jpg")));
        QVERIFY(QFileInfo(other.runFolder()).isDir());
        QVERIFY(QFileInfo::exists(other.runFolder() + ".lock"));
    }

    // The batch word "exit" never waits for the question: what this session deleted stays.
    void batchExitAsksNothing()
    {
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        const QString target = deleteIntoDust("a.jpg");
        Window w;
        w.show();
        // okAnswer is left at OK, so if a question did come up, the file would be removed and the
        // check on it would fail as well.
        w.batchExit();
        QVERIFY(w.isShutDown());
        QVERIFY(w.messages.isEmpty());
        QVERIFY(QFileInfo::exists(target));
        QVERIFY2(readFile(logPath).contains("dust box kept at exit (a batch exit asks nothing): 1 files"),
                 qPrintable(readFile(logPath)));
    }

    // A DUST_PATH that names a folder of the user's (no marker, hand-edited) keeps its files at
    // Clear dustbox and at exit, and the question names them; what this session deleted into
    // it is still this session's to remove.
    void unmarkedDustPathKept()
    {
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(logPath);
        const QString user = path("userPhotos");
        makeEntries(user, {"1.jpg", "2.jpg", "3.jpg", "4.jpg"});
        ini()->setString(IniKey::DUST_PATH, user);
        // Puts a run folder into the user's folder without marking it. The program's right to
        // delete there is thus limited to that run folder.
        const QString mine = deleteIntoDust("mine.jpg");
        QVERIFY(!DustBox::isMarked(user));
        Window w;
        w.show();
        w.okAnswer = true;
        w.action("clearDust")->trigger();
        QCOMPARE(w.messages.size(), 1);
        QVERIFY2(w.messages.first().contains("Kept, not put there by this program:\n" + user + "/1.jpg\n" + user +
                                             "/2.jpg\n" + user + "/3.jpg\n... and more"),
                 qPrintable(w.messages.first()));
        // The four pictures are still there and the own file is gone, although both were in the
        // same folder when the command ran.
        QCOMPARE(entries(user).filter(".jpg").size(), 4);
        QVERIFY(!QFileInfo::exists(mine));
        // A second deletion after the box was cleared gives the exit something to ask about. The
        // messages are emptied so that the exit's question is the sole entry.
        deleteIntoDust("mine2.jpg");
        w.messages.clear();
        w.slotExit();
        QVERIFY(w.isShutDown());
        QCOMPARE(w.messages.size(), 1);
        QVERIFY2(
            w.messages.first().startsWith("Clear dustbox|Empty the dust box?\n1 file, 0.1 MB, deleted in this session"),
            qPrintable(w.messages.first()));
        // Compares the whole listing, so a run folder or a lock left behind in the user's folder
        // would be noticed.
        QCOMPARE(entries(user), (QStringList{"1.jpg", "2.jpg", "3.jpg", "4.jpg"}));
        QVERIFY(!DustBox::isMarked(user));
        QVERIFY(readFile(logPath).contains(user + "/1.jpg kept: the program did not put it there"));
    }

    // Switching "Clear Dustbox At End" on warns about files that the exit will delete.
    void clearAtEndWarns_data()
    {
        QTest::addColumn<QStringList>("content");
        QTest::addColumn<bool>("warned");
        QTest::newRow("a file below") << QStringList{"a/"} << true;
        QTest::newRow("empty folders only") << QStringList() << false;
    }
    void clearAtEndWarns()
    {
        QFETCH(QStringList, content);
        QFETCH(bool, warned);
        makeEntries(path("dust"), content);
        // Folders without files, nested two deep, must not set off the warning. The marker file is
        // in the box in both rows and does not count either.
        QDir().mkpath(path("dust/empty/deeper"));
        // The action toggles, so it has to start from off to be switched on by the trigger.
        ini()->setBool(IniKey::CLEAR_DUST_AT_END, false);
        Window w;
        w.action("clearAtEnd")->trigger();
        QVERIFY(IniMng::getBool(IniKey::CLEAR_DUST_AT_END));
        QCOMPARE(w.messages, warned ? QStringList{"not Empty|Dir is not empty\nthe exit asks before it empties what "
                                                  "this and earlier sessions deleted; anything else in it stays"}
                                    : QStringList());
    }

    // A dust path that holds the program's folder (here through a hand-edited setting) is
    // never emptied, not even at exit.
    void dangerousDustPathNotEmptied()
    {
        writeFile(path("bin/ruvo.bin"));
        // The path leads up from the program's folder to the one above it, so it holds the program
        // without having its path as a beginning. The check has to resolve the dots to notice.
        ini()->setString(IniKey::DUST_PATH, path("bin/.."));
        Window w;
        // The unsuitable folder is left out when the boxes are gathered, so the command and the
        // exit, which work on that list, do not get to it.
        QVERIFY(w.dustBoxes().isEmpty());
        w.slotOptClearDust(false);
        QVERIFY(QFileInfo::exists(path("bin/ruvo.bin")));
        QVERIFY(w.messages.isEmpty());
    }

    void setDustPath_data()
    {
        QTest::addColumn<QString>("chosen");      // relative to the temp folder, or an absolute path
        QTest::addColumn<QStringList>("content"); // entries of the chosen folder before
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("warned"); // "not Empty" after the choice
        QTest::newRow("empty folder") << "newdust" << QStringList() << true << false;
        // A folder that holds files and has no marker is taken for a user's and refused. The next
        // row shows that folders inside are enough for that.
        QTest::newRow("folder with a user's files") << "photos" << QStringList{"a.jpg"} << false << false;
        QTest::newRow("folder with only folders") << "photos" << QStringList{"sub/"} << false << false;
        // The marker in the content makes the difference: the folder is accepted with the same
        // picture in it, and the warning about files follows.
        QTest::newRow("earlier dust box") << "olddust" << QStringList{".ruvo_dust", "a.jpg"} << true << true;
        QTest::newRow("current dust box") << "dust" << QStringList{"a.jpg"} << true << true;
        QTest::newRow("file system root") << "/" << QStringList() << false << false;
        QTest::newRow("home folder") << QDir::homePath() << QStringList() << false << false;
        QTest::newRow("temporary folder") << QDir::tempPath() << QStringList() << false << false;
        // The target is tgt/pics, so this path resolves to tgt, the folder around it. Clearing
        // such a box would reach the pictures that are being searched.
        QTest::newRow("holds a search target") << "tgt/pics/.." << QStringList() << false << false;
        QTest::newRow("inside a search target") << "tgt/pics/box" << QStringList() << false << false;
        // Shares the parent folder with the target but neither holds it nor lies in it, so it is
        // allowed.
        QTest::newRow("beside a search target") << "tgt/box" << QStringList() << true << false;
        QTest::newRow("a user's folder named by hand") << "dust" << QStringList{"a.jpg"} << true << true;
        // Resolves to the temporary folder, which contains bin, the program's folder in these
        // tests.
        QTest::newRow("holds the program") << "." << QStringList() << false << false;
        QTest::newRow("cancelled") << "" << QStringList() << false << false;
        QTest::newRow("missing folder") << "gone" << QStringList() << false << false;
    }
    void setDustPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, content);
        QFETCH(bool, accepted);
        QFETCH(bool, warned);
        QDir().mkpath(path("dust"));
        QDir().mkpath(path("tgt/pics"));
        // Three cases: an empty name stands for Cancel and stays empty, an absolute path is taken
        // as it is, and anything else is placed below the temporary folder.
        const QString dpath = chosen.isEmpty() ? QString() : QDir::isAbsolutePath(chosen) ? chosen : path(chosen);
        // Real system folders must not be written to, and "gone" has to stay missing, so these
        // rows get no content.
        if (!chosen.isEmpty() && chosen != "gone" && !QDir::isAbsolutePath(chosen))
            makeEntries(dpath, content);
        // a hand-edited DUST_PATH naming a folder of the user's: chosen again, it stays unmarked
        const bool usersFolder = QByteArray(QTest::currentDataTag()) == "a user's folder named by hand";
        if (usersFolder)
            QVERIFY(QFile::remove(path("dust/.ruvo_dust")));
        const QString oldDust = IniMng::getString(IniKey::DUST_PATH);
        const QString oldDrive = IniMng::getString(IniKey::DRIVE_DUST_PATH);
        Window w;
        // Registers tgt/pics as a search target, which the rows about targets need. It has to
        // happen before the folder is chosen.
        w.batchAddData(path("tgt/pics"));
        g_calls.clear();
        w.answers = {dpath};
        w.action("dustPath")->trigger();

        // The dialog opens at the current box, whatever is chosen afterwards.
        QCOMPARE(w.dialogs, QStringList{"Select dust path|" + oldDust});
        const QString abs = AuxFile::absolutePath(dpath);
        if (accepted) {
            QCOMPARE(IniMng::getString(IniKey::DUST_PATH), abs);
            // Two settings change together. The second is the same folder relative to its mount
            // point: with "/" as the root, /tmp/x/newdust becomes tmp/x/newdust, ready to be
            // applied below other mount points.
            QCOMPARE(IniMng::getString(IniKey::DRIVE_DUST_PATH),
                     QDir(Platform::mountRoot(abs)).relativeFilePath(QFileInfo(abs).canonicalFilePath()));
            // An accepted folder is marked as the program's own, with the one exception of a
            // user's folder that was already set by hand. Choosing it again must not turn its
            // files into the program's.
            QCOMPARE(QFileInfo::exists(abs + "/.ruvo_dust"), !usersFolder);
            QCOMPARE(w.messages, warned ? QStringList{"not Empty|Dir is not empty\nthe exit asks before it empties "
                                                      "what this and earlier sessions deleted; anything else in it "
                                                      "stays"}
                                        : QStringList());
        } else {
            QCOMPARE(IniMng::getString(IniKey::DUST_PATH), oldDust);
            QCOMPARE(IniMng::getString(IniKey::DRIVE_DUST_PATH), oldDrive);
            // A refusal is explained in a box unless there is nothing to explain: a cancelled
            // dialog and a missing folder are passed over in silence.
            const bool explained = !chosen.isEmpty() && chosen != "gone";
            QCOMPARE(w.messages.size(), explained ? 1 : 0);
            if (explained)
                QVERIFY(w.messages.first().startsWith("Select dust path|"));
            // A refused folder must not be marked, or the next attempt would accept it as an
            // earlier dust box. The absolute paths are not looked at.
            if (!QDir::isAbsolutePath(chosen) && !chosen.isEmpty())
                QVERIFY(!QFileInfo::exists(abs + "/.ruvo_dust"));
        }
    }

    // ---- default options ----

    void defaultOption_data()
    {
        QTest::addColumn<int>("edited");   // entry whose frame holds edits; -1 none
        // With this setting off, edited data raises no question of its own, and just the one about
        // the options remains.
        QTest::addColumn<bool>("confirm"); // CONFIRM_CLOSE_EVENT
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("reset");
        const QString data = "Default Option|Don't Save Data\nReally return default option ?";
        const QString defaults = "Default Option|Can not return to user's setting.\nDose it return default option ?";
        QTest::newRow("nothing edited") << -1 << true << QList<bool>{true} << QStringList{defaults} << true;
        QTest::newRow("nothing edited, cancelled")
            << -1 << true << QList<bool>{false} << QStringList{defaults} << false;
        // Entry 3 is not the current one, so the window has to look at its other frames too. Two
        // questions come in a fixed order: first the data, then the options.
        QTest::newRow("another frame edited")
            << 3 << true << QList<bool>{true, true} << QStringList{data, defaults} << true;
        // Cancelling the first question ends the command, so the second is not asked and one
        // answer is enough.
        QTest::newRow("another frame edited, data kept")
            << 3 << true << QList<bool>{false} << QStringList{data} << false;
        QTest::newRow("current frame edited, defaults cancelled")
            << 0 << true << QList<bool>{true, false} << QStringList{data, defaults} << false;
        QTest::newRow("edited, question off") << 3 << false << QList<bool>{true} << QStringList{defaults} << true;
    }
    void defaultOption()
    {
        QFETCH(int, edited);
        QFETCH(bool, confirm);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, reset);
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, confirm);
        // Both values differ from the defaults, which are 10 and entry 0. They show whether the
        // settings were reset and whether the window went back to its first entry.
        ini()->setInt(IniKey::NE_MAX, 77);
        ini()->setInt(IniKey::I_MODE, 2);
        Window w;
        if (edited >= 0)
            w.frame(edited)->edited = true;
        // A QPointer turns null when the frame is deleted. That tells a rebuilt frame from the old
        // one, which a plain pointer could not do reliably.
        QPointer<Frm> old = w.current();
        QCOMPARE(w.currentMode(), 2);
        w.okAnswers = answers;
        g_calls.clear();
        w.action("default")->trigger();

        QCOMPARE(w.messages, questions);
        // A cancelled command must leave everything in place: no frame cleared, the same frame
        // object still current and the settings as before.
        if (!reset) {
            QVERIFY(g_calls.isEmpty());
            QCOMPARE(IniMng::getInt(IniKey::NE_MAX), 77);
            QCOMPARE(w.current(), old.data());
            QCOMPARE(w.currentMode(), 2);
            return;
        }
        // every frame's data was cleared, then the entries were built anew from the defaults
        QCOMPARE(g_calls.filter("slotInit").size(), 6);
        QCOMPARE(IniMng::getInt(IniKey::NE_MAX), 10);
        // The program's folder is no user option and has to survive the reset. The dust folder
        // checked below is derived from it.
        QCOMPARE(IniMng::getString(IniKey::BIN_DIR), path("bin"));
        QVERIFY(old.isNull());
        QCOMPARE(w.frames().size(), 6);
        QCOMPARE(w.currentMode(), 0);
        // The central widget has to be the new frame, as the old one was deleted with its entry.
        QCOMPARE(w.centralWidget(), static_cast<QWidget*>(w.current()));
        QCOMPARE(w.modeActions().size(), 6);
        QVERIFY(w.modeActions().at(0)->isChecked());
        // the default "./dust" does not exist here: the program's own dust folder is made
        if (!QFileInfo(AuxFile::absolutePath("dust")).isDir()) {
            // Applies when the working directory of the test has no dust folder. The box then
            // moves to the program's folder, which here lies in the temporary folder.
            QCOMPARE(IniMng::getString(IniKey::DUST_PATH), path("bin/dust"));
            QVERIFY(QFileInfo(path("bin/dust")).isDir());
        }
    }

    // The undo list goes with the rebuilt entries: the question says how many of this session's
    // deletions Undo can no longer bring back, and those files stay in the dust box.
    void defaultOptionTellsWhatUndoLoses_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("cancelled") << false;
    }
    void defaultOptionTellsWhatUndoLoses()
    {
        QFETCH(bool, ok);
        // The two files alone make the number in the question. No command is pushed, so the count
        // comes from the deletions and not from the length of the history.
        const QString a = deleteIntoDust("a.jpg");
        const QString b = deleteIntoDust("group/b.jpg");
        ini()->setInt(IniKey::NE_MAX, 77);
        Window w;
        w.okAnswers = {ok};
        w.action("default")->trigger();
        QCOMPARE(w.messages,
                 QStringList{"Default Option|Can not return to user's setting.\nDose it return default option ?\n\n"
                             "2 files deleted in this session stay in the dust box, but Undo can no longer bring them "
                             "back."});
        // Cancel keeps the 77 set above, while OK returns to the default of 10. The files are kept
        // in both cases, because resetting the options does not clear the box.
        QCOMPARE(IniMng::getInt(IniKey::NE_MAX), ok ? 10 : 77);
        QVERIFY(QFileInfo::exists(a));
        QVERIFY(QFileInfo::exists(b));
    }

    // ---- cache folder ----

    void cachePath()
    {
        // Two files and a folder in the default cache place, which lies below the program's
        // folder. The files have to move to the new place, while the subfolder is not part of the
        // cache and stays.
        makeEntries(path("bin/cache"), {"c1.dat", "c2.dat", "keep/"});
        QDir().mkpath(path("cache2"));
        Window w;
        w.answers = {path("cache2")};
        w.action("cachePath")->trigger();
        QCOMPARE(w.dialogs, QStringList{"Set Cache Path|" + path("bin/cache")});
        QCOMPARE(IniMng::getString(IniKey::CACHE_MEM_PATH), path("cache2"));
        // Both folders are compared in full, so a file that was copied and not moved would show up
        // in the old one.
        QCOMPARE(entries(path("cache2")), (QStringList{"c1.dat", "c2.dat"}));
        QCOMPARE(entries(path("bin/cache")), QStringList{"keep"});
    }
};

// Supplies a QApplication, which the windows and dialogs need. The include after it brings in the
// meta-object code for the classes with Q_OBJECT in this source file, and has to come after their
// definitions.
QTEST_MAIN(TestMWRuvoOptions)
#include "TestMWRuvoOptions.moc"
