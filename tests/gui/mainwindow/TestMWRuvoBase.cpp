// The main window: mode entries, menus and tool bars, the menu state per mode, the value
// texts, mode switching, the progress display and the busy lock.
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/categorizer/FrmDirCategoryBase.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmColumn.h"
#include "gui/frames/FrmFactory.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DlgFileViewBin2.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMng.h"
#include "modes/DataBinFile.h"
#include "support/CacheSetup.h"
#include "support/StderrCapture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// A result frame that records what the window asks of it and emits the frame signals on
// request.
class FakeFrm : public Frm
{
    Q_OBJECT
public:
    explicit FakeFrm(int index) : index(index) {}
    int index;
    // The calls in the order they came. Most tests clear it just before the step they check, so
    // that the calls made while the window was built do not count.
    QStringList calls;
    Data* dataSet = nullptr; // the data set the frame shows, when a test gives it one

    // Null unless a test sets dataSet, so in most cases the window deals with a page that has no
    // data set.
    Data* data() override { return dataSet; }

    // This override and the ones below only record and do not call the base, so the fake needs no
    // table and no sub-windows.
    void initTable() override { calls << "initTable"; }
    void saveTableState() override { calls << "saveTableState"; }
    void showSubWindows() override { calls << "showSubWindows"; }
    void hideSubWindows() override { calls << "hideSubWindows"; }
    void slotDeleteQueryInfo() override { calls << "slotDeleteQueryInfo"; }
    void slotReView() override { calls << "slotReView"; }
    void updateAlwaysDataInfo() override { calls << "updateAlwaysDataInfo"; }
    // The flag is not recorded: a test can count the stop requests but not tell their argument.
    void slotProgressStop(bool) override { calls << "slotProgressStop"; }
    // The paths follow the name, joined by commas: {"/a.jpg", "/b.jpg"} is logged as
    // "slotSearchQuery:/a.jpg,/b.jpg".
    void slotSearchQuery(QStringList pathList) override { calls << "slotSearchQuery:" + pathList.join(','); }

    // Tests look at the window right after this call without running the event loop, so the window
    // has to react within the emit.
    void lock() { emit sig_MWMenuLock_addTarget(); }
    void unlock() { emit sig_MWMenuUnlock_addTarget(); }
    // Sends a start text, the range 0..0 (a busy bar without a known end) and a data text. The
    // data text is the start text plus " info", so a test can tell the label's text from the
    // status bar's.
    void report(const QString& text)
    {
        emit sig_StatusProgressStart(text);
        emit sig_StatusProgressRange(0, 0);
        emit sig_StatusDataInfo(text + " info");
    }

signals:
    // The window does not know this class, so it can reach these signals only by signature. Names
    // and parameter types must match what it connects, or the page's reports never arrive.
    void sig_MWMenuLock_addTarget();
    void sig_MWMenuUnlock_addTarget();
    void sig_StatusDataInfo(QString mess);
    void sig_StatusProgressStart(QString mess);
    void sig_StatusProgressRange(int min, int max);
    void sig_StatusProgressSetVal(int val);
    void sig_StatusProgressEnd(QString mess);
    void sig_StatusMessage(QString mess);
    void sig_ProgressStop();
};

// Has the shape of FrmFactory::Creator. It takes over the two feature objects and deletes them at
// once, because the fake keeps neither; a null pointer is fine for delete.
Frm* makeFake(int index, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    delete avgHash;
    delete openCV;
    return new FakeFrm(index);
}

// Fills the undo manager's lists: undo commands of which redo are undone again.
void fillUndo(int undo, int redo)
{
    // Starts from empty lists, so a second call in the same test gives exactly the counts asked
    // for.
    CmdMng::clear();
    for (int i = 0; i < undo + redo; ++i)
        CmdMng::push(new CmdBase);
    // Undoing moves the latest commands to the redo side: fillUndo(1, 1) pushes two and undoes
    // one, which leaves one to undo and one to redo, while fillUndo(0, 1) leaves nothing to undo.
    CmdMng::undo(redo);
}

// A command that records its undo and redo (as a file delete and its undo would).
class RecordingCmd : public CmdBase
{
public:
    explicit RecordingCmd(QStringList* log) : log(log) {}
    // Logs each run, including any that happens while the command is pushed, which is why the test
    // clears the log after its pushes.
    bool redo() override
    {
        *log << "redo";
        return true;
    }
    bool undo() override
    {
        *log << "undo";
        return true;
    }

private:
    // Not owned. The list must live as long as the undo manager can still run the command.
    QStringList* log;
};

// The window with its message boxes recorded instead of shown.
class Window : public MWRuvoBase
{
public:
    // One element per box, "title|text", in the order they came. Plain messages and questions
    // share the list.
    QStringList messages;

protected:
    void showMessage(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        // The icon is not recorded, so a test cannot tell a warning from a plain notice.
        messages << title + "|" + text;
    }
    // the file commands' dialogs are cancelled at once
    QString askOpenFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString askSaveFileName(const QString&, const QString&, const QString&, bool) override { return QString(); }
    QString askExistingDirectory(const QString&, const QString&) override { return QString(); }
    // Answers as Cancel: the question is recorded and whatever waits for an OK does not go on.
    bool askOkCancel(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
        return false;
    }
};

// The modes for which init() puts in the fake. BIN_DIR_PLAIN and OPENCV_DIR_PLAIN are left out,
// and entryWithoutFrame counts on BIN_DIR_PLAIN having no page.
const MatchMode kFramedModes[] = {MatchMode::BIN_FILE,  MatchMode::AVGHASH_FILE,  MatchMode::OPENCV_FILE,
                                  MatchMode::BIN_GROUP, MatchMode::AVGHASH_GROUP, MatchMode::OPENCV_GROUP};

// Asks for the instance on each call, because init() and cleanup() release it and a pointer kept
// from an earlier case would no longer be valid.
IniMng* ini()
{
    return IniMng::instance();
}

// Compares the whole text, with its "&" and any value in brackets, and looks only at the menu's
// own entries, not into submenus. Returns null when nothing matches, and several callers use the
// result unchecked, so a renamed entry crashes the test rather than failing it.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Searches all levels below the widget, so submenus are found too. If two menus have the same
// title, the first in the object tree wins.
QMenu* menuTitled(QWidget* w, const QString& title)
{
    for (QMenu* m : w->findChildren<QMenu*>())
        if (m->title() == title)
            return m;
    return nullptr;
}

// The texts of a menu or tool bar, "--" for a separator; hidden entries left out.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList list;
    // The separator check comes before the visibility check, so a hidden separator is still
    // listed. Two "--" in a row can therefore mark a stretch in which no entry is visible.
    for (QAction* a : actions)
        if (a->isSeparator())
            list << "--";
        else if (a->isVisible())
            list << a->text();
    return list;
}

// Leaves the separators out, so that a position in the result is the entry's mode index: with the
// default list, at(0) is the Bin file mode, at(3) Bin group and at(4) AvgHash group.
QList<QAction*> entriesOf(MWRuvoBase& w)
{
    QList<QAction*> list;
    for (QAction* a : menuTitled(&w, "Mode")->actions())
        if (!a->isSeparator())
            list << a;
    return list;
}

// The table's commands of "&Edit", "&View" and "&Window" as "on|text" or "off|text".
QStringList tableEntries(MWRuvoBase& w)
{
    QStringList out;
    // The text is the name given by the caller, so a failing check prints which command had the
    // wrong state.
    auto add = [&out](QAction* a, const QString& text) { out << (a->isEnabled() ? "on|" : "off|") + text; };
    for (const char* t : {"Select ALL", "ReThumb", "ReView", "ReEdge", "ReNode", "ReTarget", "Set Base Dir",
                          "Repair Feature", "Node Level +1", "Node Level -1", "Node Level ...", "Edge Level +1",
                          "Edge Level -1", "Edge Level ..."})
        add(entry(w.menuEdit, t), t);
    for (const char* t : {"Thumbnail"})
        add(entry(w.menuView, t), t);
    // A submenu is switched through its menuAction(). Some of these titles carry a current value,
    // such as the edge limit, so they are reached by member and not by text.
    for (QMenu* m : {w.menuEdgeLevelFilter, w.menuEdgeLimit, w.menuNodeName, w.menuNodeComp, w.menuNodeLevelFilter,
                     w.menuViewColumn, w.menuThumbSize})
        add(m->menuAction(), m->title());
    add(entry(w.menuWindow, "ImageView"), "ImageView");
    return out;
}

QToolBar* toolBar(MWRuvoBase& w, const QString& name)
{
    // Finds the bar by object name and returns null if it was not made, which defaultToolBars uses
    // to show that an unset user bar does not exist.
    return w.findChild<QToolBar*>(name);
}

} // namespace

// Each case gets new settings and fake pages from init(), changes the settings it needs and then
// builds its own Window. The window reads most settings while it is built, so a value set later
// acts only at the next mode switch or update; some cases do this on purpose. The window is a
// local and is gone before cleanup() releases the managers.
class TestMWRuvoBase : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    FrmFactory::Creator realBinFile = nullptr; // the program's own page of the Bin file mode

private slots:
    // Qt Test runs this once before the first init(). Afterwards the factory hands out makeFake
    // for this mode, so the real creator has to be picked up here.
    void initTestCase() { realBinFile = FrmFactory::creator(MatchMode::BIN_FILE); }
    void init()
    {
        // Drops whatever the previous case stored, so that the calls below fill a new settings
        // object.
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        // What the program writes below its own folder lands in the temporary directory and goes
        // away with it.
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, &makeFake);
    }
    void cleanup()
    {
        // Takes the fakes out again, as well as the real page that
        // levelColumnsStayShownAcrossTargets puts in for the Bin file mode.
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, nullptr);
        // Drops the commands a case left in the undo manager, so the next window does not start
        // with something to undo.
        CmdMng::shutdown();
        IniMng::release();
    }

    // ---- mode entries ----

    void modeEntries_data()
    {
        // Each row gives a mode list, the names and file suffixes expected from it, and the exact
        // text that building the window writes to stderr.
        QTest::addColumn<QStringList>("modeList");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("suffixes");
        QTest::addColumn<QString>("errors");
        // A data function runs before init(), so this reads the default list; cleanup() of the
        // case before has released any changed settings.
        QTest::newRow("defaults") << ini()->stringListValue(IniKey::FRM_MODE_LIST)
                                  << QStringList{"File-Binary",   "ファイル - AvgHash",    "ファイル - FAST",
                                                 "DirZip-Binary", "フォルダZIP - AvgHash", "フォルダZIP - FAST"}
                                  << QStringList{".bf.ruvo", ".ah_f.ruvo", ".fst_f.ruvo",
                                                 ".bg.ruvo", ".ah_g.ruvo", ".fst_g.ruvo"}
                                  << "";
        // A feature mode needs a slot after the dot. Without one its index is -1, the entry is
        // dropped and a message goes to stderr; BIN_FILE needs no slot and stays. The message is
        // compared letter by letter, so its spelling here must match the program's.
        QTest::newRow("feature mode without slot")
            << QStringList{"AVGHASH_FILE", "BIN_FILE"} << QStringList{"File-Binary"} << QStringList{".bf.ruvo"}
            << "ivalid suffux=-1\n modeName=AVGHASH_FILE\n";
        // A slot that is not a number counts as 0, just as QString::toInt gives 0 on failure, so
        // the entry is kept and takes the name and suffix of slot 0.
        QTest::newRow("slot of letters is slot 0")
            << QStringList{"OPENCV_FILE.abc"} << QStringList{"ファイル - EIGEN"} << QStringList{".egn_f.ruvo"} << "";
        // Entries out of range are dropped without a message. BIN_FILE.45 goes too, although this
        // mode does not use its slot, so the range holds for plain modes as well. The window is
        // then built with no entry at all.
        QTest::newRow("slots out of range")
            << QStringList{"AVGHASH_FILE.40", "AVGHASH_FILE.-1", "BIN_FILE.45"} << QStringList() << QStringList() << "";
        // The slot is taken from the last part: "OPENCV_FILE.any.7" is slot 7.
        QTest::newRow("middle part ignored")
            << QStringList{"OPENCV_FILE.any.7"} << QStringList{"ファイル - ORB"} << QStringList{".orb_f.ruvo"} << "";
        // Within the range a slot changes nothing for a Bin mode: the entry is the same as for
        // plain "BIN_FILE".
        QTest::newRow("plain mode ignores its slot")
            << QStringList{"BIN_FILE.5"} << QStringList{"File-Binary"} << QStringList{".bf.ruvo"} << "";
        // Names are matched with their case, so "bin_file" is as unknown as "NOPE". Both are
        // skipped silently and only BIN_GROUP is left.
        QTest::newRow("unknown and lower-case names") << QStringList{"NOPE", "bin_file", "BIN_GROUP"}
                                                      << QStringList{"DirZip-Binary"} << QStringList{".bg.ruvo"} << "";
    }
    void modeEntries()
    {
        QFETCH(QStringList, modeList);
        QFETCH(QStringList, names);
        QFETCH(QStringList, suffixes);
        QFETCH(QString, errors);
        ini()->setStringList(IniKey::FRM_MODE_LIST, modeList);
        // Must exist before the window, because the messages are written while the window is
        // built.
        TestSupport::StderrCapture capture(tmp.filePath("stderr.txt"));
        Window w;
        QCOMPARE(capture.text(), errors);
        QCOMPARE(w.modeNames(), names);
        QCOMPARE(w.suffixes(), suffixes);
        // Names, actions and frames run in parallel: position i means the same entry in each of
        // them, which the loop below relies on.
        QCOMPARE(w.modeActions().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(w.modeActions().at(i)->text(), names.at(i));
            QVERIFY(w.frames().at(i) != nullptr);
        }
    }

    void slotWithoutExtrasGetsDefaultNameAndSuffix()
    {
        // With the slot's extras emptied, name and suffix are built from the feature, the kind of
        // mode and the slot number: slot 7 of a file mode gives "File-OpenCV Mode 7" and
        // ".ocv7.ruvo", slot 17 of a group mode "Dir-AvgHash Mode (Group) 17" and ".ah17.ruvo".
        ini()->setStringList(IniKey::FRM_MODE_LIST, {"OPENCV_FILE.7", "AVGHASH_GROUP.17"});
        ini()->setStringList(iniKeyActModeEtc(7), {});
        ini()->setStringList(iniKeyActModeEtc(17), {});
        Window w;
        QCOMPARE(w.modeNames(), QStringList({"File-OpenCV Mode 7", "Dir-AvgHash Mode (Group) 17"}));
        QCOMPARE(w.suffixes(), QStringList({".ocv7.ruvo", ".ah17.ruvo"}));
    }

    void separatorsShiftNoIndex()
    {
        // "--" stands for a separator. It shows up in the menus but takes no mode index, so the
        // four elements here give two modes.
        ini()->setStringList(IniKey::FRM_MODE_LIST, {"--", "BIN_FILE", "BIN_GROUP", "--"});
        Window w;
        QCOMPARE(texts(menuTitled(&w, "Mode")->actions()), QStringList({"--", "File-Binary", "DirZip-Binary", "--"}));
        // This menu holds the same entries and then its own tail, so the list's last separator is
        // followed directly by the one before "Convert".
        QCOMPARE(texts(w.menuMatchMode->actions()),
                 QStringList({"--", "File-Binary", "DirZip-Binary", "--", "--", "Convert", "--", "E&xit"}));
        QCOMPARE(w.modes(), QList<MatchMode>({MatchMode::BIN_FILE, MatchMode::BIN_GROUP}));
    }

    void folderCategoriserEntryComesLast()
    {
        ini()->setBool(IniKey::FRM_RE_DIRE, true);
        Window w;
        // Six entries from the default list plus the categoriser. modeNames() below still has six,
        // since it covers only the entries made from the list.
        QCOMPARE(w.modeActions().size(), 7);
        QCOMPARE(w.modeActions().last()->text(), QStringLiteral("ReFolder"));
        QCOMPARE(w.suffixes().last(), QStringLiteral(".ctg"));
        QCOMPARE(w.modes().last(), MatchMode::RE_DIR);
        QCOMPARE(w.modeNames().size(), 6);
        // This page is the real class, because init() replaces only the pages of kFramedModes.
        QVERIFY(dynamic_cast<FrmDirCategoryBase*>(w.frames().last()) != nullptr);
        // Ten texts come before it: the six entries with their separator make seven, then "--",
        // "Convert" and "--".
        QCOMPARE(texts(w.menuMatchMode->actions()).mid(10), QStringList({"ReFolder", "--", "E&xit"}));

        // choosing it shows the categoriser page
        w.modeActions().last()->trigger();
        // The index is zero-based, so 6 is the seventh entry, behind the six of the list.
        QCOMPARE(w.currentMode(), 6);
        QVERIFY(w.centralWidget() == w.frames().last());
    }

    // "&MatchMode" is on no menu bar and its drop-down on no tool bar that starts shown: the
    // categoriser's entry is reached from "&Search" > "Mode", after the six
    void folderCategoriserInTheSearchMenu()
    {
        ini()->setBool(IniKey::FRM_RE_DIRE, true);
        Window w;
        QMenu* mode = menuTitled(&w, "Mode");
        QVERIFY(mode);
        QVERIFY(w.menuBar()->actions().contains(w.menuSearch->menuAction()));
        QVERIFY(w.menuSearch->actions().contains(mode->menuAction()));
        // the six with their separator, then the categoriser
        QCOMPARE(texts(mode->actions()).mid(7), QStringList({"--", "ReFolder"}));
        // Chosen from this menu, the entry must do all that it does elsewhere: set the mode, bring
        // in the page and check the action.
        mode->actions().last()->trigger();
        QCOMPARE(w.currentMode(), 6);
        QVERIFY(w.centralWidget() == w.frames().last());
        QVERIFY(w.modeActions().last()->isChecked());
        w.modeActions().first()->trigger();
        QCOMPARE(w.currentMode(), 0);

        // without the switch the menu holds the six alone
        ini()->setBool(IniKey::FRM_RE_DIRE, false);
        // A second window is needed because the switch is read while a window is built; the first
        // one keeps its entry.
        Window plain;
        QCOMPARE(texts(menuTitled(&plain, "Mode")->actions()).size(), 7);
        // The action exists even with the switch off and is only left out of the menu.
        QVERIFY(!menuTitled(&plain, "Mode")->actions().contains(plain.actReFolder));
    }

    void storedModeOutOfRangeFallsBack()
    {
        // There are six entries, so 99 names none of them.
        ini()->setInt(IniKey::I_MODE, 99);
        Window w;
        QCOMPARE(w.currentMode(), 0);
        // The fallback is also written back, so the settings agree with the page that is shown.
        QCOMPARE(ini()->intValue(IniKey::I_MODE), 0);
        QVERIFY(w.modeActions().at(0)->isChecked());
        QCOMPARE(w.centralWidget(), w.frames().at(0));
        // At start the page only sets up its table. The calls that refresh its figures and show
        // its sub-windows belong to a mode switch; see switchingFramesKeepsThem.
        QCOMPARE(static_cast<FakeFrm*>(w.frames().at(0))->calls, QStringList({"initTable"}));
    }

    void windowGeometryFromSettings()
    {
        // One negative coordinate puts both back to 0: the stored y of 100 is not used, while
        // width and height still apply.
        ini()->setInt(IniKey::MAINWINDOW_X, -1);
        ini()->setInt(IniKey::MAINWINDOW_Y, 100);
        ini()->setInt(IniKey::MAINWINDOW_WIDTH, 640);
        ini()->setInt(IniKey::MAINWINDOW_HEIGHT, 480);
        Window w;
        QCOMPARE(w.size(), QSize(640, 480));
        QCOMPARE(w.pos(), QPoint(0, 0));
    }

    void storedChoicesChecked()
    {
        // 0 is not among the sort choices, so the first one is checked and the setting becomes 1.
        // For the node filter on the next statement 0 is a real choice, "No Filter (All)", and
        // stays as it is.
        ini()->setInt(IniKey::VIEW_NODE_COMP, 0);
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM, 0);
        // 48 x 48 matches no preset, so "Custom Size ..." is the entry that gets the check mark.
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, 48);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, 48);
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 500);
        Window w;
        QCOMPARE(w.groupNodeComp->checkedAction(), w.actNodeCompList.at(0));
        QCOMPARE(ini()->intValue(IniKey::VIEW_NODE_COMP), 1);
        QCOMPARE(w.groupNodeLevelFilter->checkedAction()->text(), QStringLiteral("No Filter (All)"));
        QCOMPARE(ini()->intValue(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM), 0);
        QCOMPARE(w.groupThumbSize->checkedAction()->text(), QStringLiteral("Custom Size ..."));
        QCOMPARE(w.groupEdgeLimit->checkedAction()->text(), QStringLiteral("500"));
        QCOMPARE(w.groupNodeName->checkedAction()->text(), QStringLiteral("Rel")); // stored 0 reads 2
        QCOMPARE(w.groupTarget->checkedAction()->text(), QStringLiteral("Self"));
    }

    void thumbnailSizesThatDifferCheckNothing()
    {
        // Unlike the square 48 x 48 of storedChoicesChecked, a size with different sides checks no
        // entry, not even the custom one. Only the menu title tells the user the current size.
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, 48);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, 64);
        Window w;
        QVERIFY(w.groupThumbSize->checkedAction() == nullptr);
        QCOMPARE(w.menuThumbSize->title(), QStringLiteral("Thumbnail Size (48x64)"));
    }

    // ---- menus and tool bars ----

    void menuShapes_data()
    {
        QTest::addColumn<bool>("ddebug");
        QTest::addColumn<bool>("bun");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("option");
        // The parts of the option menu that both rows share. The extra entries of the second row
        // go before, between and after them.
        const QStringList optBase = {"Set Union Dust", "Set Dust Path ...", "Clear Dustbox", "Clear Dustbox At End"};
        const QStringList optTail = {"--", "Auto Resize Table RC", "--",         "Font ...",
                                     "--", "Default Option",       "Save Option"};
        // "Clear Recent Files" is in the file menu but does not appear in this list, because it is
        // hidden while there are no recent files.
        QTest::newRow("plain") << false << false << QStringList{"&Load", "&Save", "Save As Name", "--",       "--",
                                                                "&Add",  "--",    "&Clear",       "Clear All"}
                               << optBase + optTail;
        // Both switches are on at once, so this row alone does not tell which of them brings which
        // entry. "Save As Name" also reads "Save As ..." here.
        QTest::newRow("ddebug and bun") << true << true << QStringList{"&Load",
                                                                       "&Save",
                                                                       "Save As ...",
                                                                       "--",
                                                                       "--",
                                                                       "&Add",
                                                                       "--",
                                                                       "&Clear",
                                                                       "Clear All",
                                                                       "Clear Cache",
                                                                       "Clear Cache All",
                                                                       "--",
                                                                       "Similar Result",
                                                                       "Judge Similar"}
                                        << QStringList{"Num of NE Max ... (10)", "--"} + optBase +
                                               QStringList{"Limit Memory", "Num Thread ... (1)"} + optTail;
    }
    void menuShapes()
    {
        QFETCH(bool, ddebug);
        QFETCH(bool, bun);
        QFETCH(QStringList, file);
        QFETCH(QStringList, option);
        // Both switches have to be set before the window is built, since the menus are put
        // together then.
        ini()->setBool(IniKey::DDEBUG, ddebug);
        ini()->setBool(IniKey::BUN, bun);
        Window w;
        // There is no "&MatchMode" on the bar; its entries are reached through "&Search" > "Mode".
        QCOMPARE(texts(w.menuBar()->actions()),
                 QStringList({"&Search", "&File", "&Edit", "&View", "&Option", "&Window", "&Help"}));
        QCOMPARE(texts(menuTitled(&w, "&File")->actions()), file);
        QCOMPARE(texts(menuTitled(&w, "&Option")->actions()), option);
        QCOMPARE(texts(menuTitled(&w, "&Search")->actions()),
                 QStringList({"Target", "--", "Mode", "Convert", "--", "E&xit"}));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ruvo"));
        // Qt delivers drop events only to a widget that accepts drops, so without this flag files
        // could not be dropped on the window.
        QVERIFY(w.acceptDrops());
    }

    void addHasCtrlA()
    {
        Window w;
        // Ctrl+A is the usual key for selecting all, but here it belongs to "&Add". "Select ALL"
        // must have no shortcut: with two enabled actions on one key Qt finds it ambiguous and
        // triggers neither.
        QCOMPARE(w.actFileAdd->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
        QVERIFY(w.actEditSelectAll->shortcut().isEmpty());
        QCOMPARE(w.actFileLoad->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(w.actEditUndo->shortcut(), QKeySequence(QKeySequence::Undo));
    }

    void defaultToolBars()
    {
        Window w;
        QCOMPARE(texts(toolBar(w, "System")->actions()), QStringList({"&Save", "--", "Undo", "Redo", "--", "Zip ..."}));
        // A drop-down sits on a bar through its menuAction(), so it can be compared as an action
        // like any other button.
        QCOMPARE(toolBar(w, "Mode Bin")->actions(), QList<QAction*>({w.tbdMenuViewSimType->menuAction()}));
        QCOMPARE(w.tbdMenuViewSimType->title(), QStringLiteral("No filter"));
        QCOMPARE(texts(toolBar(w, "Mode OpenCV")->actions()),
                 QStringList({"Sim Value Limit Low ... (0.8)", "Sim Value Limit Edge ... (0.7)"}));
        QVERIFY(toolBar(w, "User0") == nullptr);
        QCOMPARE(w.findChildren<QToolBar*>().size(), 3);
        QCOMPARE(texts(w.menuToolbar->actions()), QStringList({"System", "Mode Bin", "Mode OpenCV"}));
        // The window has not been shown, so isVisible() would be false for any bar. isHidden() is
        // true only because the bars themselves are hidden.
        for (QToolBar* bar : w.findChildren<QToolBar*>())
            QVERIFY(bar->isHidden());
        // The mode drop-down is made only when a user bar asks for "MODE"; other code has to
        // expect null here.
        QVERIFY(w.tbdMenuMatchMode == nullptr);
    }

    void userToolBarPairsLabelsByPosition()
    {
        // Labels belong to ids by position, dropped ids included: "" leaves EDIT_UNDO its own
        // entry, "one" goes away with NO_SUCH and "two" meets the separator. MODE has no label
        // left, so the plain drop-down is expected.
        ini()->setStringList(IniKey::TOOLBAR_USER0_ID, {"EDIT_UNDO", "NO_SUCH", "--", "MODE"});
        ini()->setStringList(IniKey::TOOLBAR_USER0_LBL, {"", "one", "two"});
        // FILE_LOAD is listed twice on purpose, to show what happens to a repeated command.
        ini()->setStringList(IniKey::TOOLBAR_USER1_ID, {"FILE_LOAD", "FILE_SAVE", "FILE_LOAD", "MODE"});
        Window w;
        const QList<QAction*> user0 = toolBar(w, "User0")->actions();
        QCOMPARE(user0.size(), 3);
        QCOMPARE(user0.at(0), w.actEditUndo);
        QVERIFY(user0.at(1)->isSeparator());
        QCOMPARE(user0.at(2), w.tbdMenuMatchMode->menuAction());
        // a widget holds an action once: the repeated command sits at its later place
        const QList<QAction*> user1 = toolBar(w, "User1")->actions();
        QCOMPARE(user1, QList<QAction*>({w.actFileSave, w.actFileLoad, w.tbdMenuMatchMode->menuAction()}));
        // the drop-down holds the entries and their separator, not Convert or E&xit
        QCOMPARE(texts(w.tbdMenuMatchMode->actions()),
                 QStringList({"File-Binary", "ファイル - AvgHash", "ファイル - FAST", "--", "DirZip-Binary",
                              "フォルダZIP - AvgHash", "フォルダZIP - FAST"}));
        // The drop-down's title follows the current entry, here the first.
        QCOMPARE(w.tbdMenuMatchMode->title(), QStringLiteral("File-Binary"));
    }

    void skippedEntryLetsMatchModeActionIn()
    {
        // Three elements but only two entries, as "NOPE" makes none. The drop-down still holds
        // three actions, and the third is a separator.
        ini()->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE", "NOPE", "BIN_GROUP"});
        ini()->setStringList(IniKey::TOOLBAR_USER0_ID, {"MODE"});
        Window w;
        QCOMPARE(texts(w.tbdMenuMatchMode->actions()), QStringList({"File-Binary", "DirZip-Binary", "--"}));
    }

    void recentFiles()
    {
        // The second file is never written, so it stands for a recent file that has been deleted
        // since the last run.
        const QString a = tmp.filePath("a.bf.ruvo"), b = tmp.filePath("b.bg.ruvo"), c = tmp.filePath("c.bf.ruvo");
        QVERIFY(TestSupport::writeFile(a, "x"));
        QVERIFY(TestSupport::writeFile(c, "x"));
        ini()->setStringList(IniKey::RECENT_FILE_LIST, {a, b, c});
        Window w;
        // The actions are made once for the largest number of recent files, and those not in use
        // are hidden; texts() leaves hidden ones out.
        QCOMPARE(w.actRecentFileList.size(), 8);
        QCOMPARE(texts(w.actRecentFileList), QStringList({"a.bf.ruvo", "c.bf.ruvo"}));
        // Building the window also removes the missing file from the settings, not only from the
        // menu.
        QCOMPARE(ini()->stringListValue(IniKey::RECENT_FILE_LIST), QStringList({a, c}));
        QVERIFY(w.actFileClearRecentFiles->isVisible());

        // a file deleted while the program runs leaves at the next update
        QVERIFY(QFile::remove(a));
        // The update looks for the files on disk again, so no restart is needed for the menu to
        // drop one.
        w.updateMenuTexts();
        QCOMPARE(texts(w.actRecentFileList), QStringList({"c.bf.ruvo"}));
        QCOMPARE(ini()->stringListValue(IniKey::RECENT_FILE_LIST), QStringList({c}));

        QVERIFY(QFile::remove(c));
        w.updateMenuTexts();
        QVERIFY(texts(w.actRecentFileList).isEmpty());
        QVERIFY(!w.actFileClearRecentFiles->isVisible());
    }

    void noRecentEntriesWithoutMax()
    {
        // With a maximum of 0 no action is made for recent files, but the entry that clears them
        // still exists, so code that shows or hides it needs no null check.
        ini()->setInt(IniKey::RECENT_FILE_MAX, 0);
        Window w;
        QVERIFY(w.actRecentFileList.isEmpty());
        QVERIFY(entry(w.menuFile, "Clear Recent Files") != nullptr);
    }

    void edgeLimitPresets()
    {
        // A limit of 0 takes this preset out of the menu.
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE2, 0);
        Window w;
        // The group still counts the hidden choices: seven actions, of which the menu below shows
        // only four.
        QCOMPARE(w.groupEdgeLimit->actions().size(), 7);
        QCOMPARE(texts(w.menuEdgeLimit->actions()), QStringList({"No-Limit", "--", "150", "1000", "--", "Custom..."}));
        QCOMPARE(w.actEdgeLimitPresetList.at(0)->statusTip(), QStringLiteral("Max 150 view edges"));
    }

    // ---- menu state by mode ----

    // Each mode's states hold from the start, after an Add (the busy lock and its unlock) and
    // after a switch from the categoriser page, which turns the table's commands off.
    void menuStateByMode_data()
    {
        // Each flag is one expected state: "folderFilters" covers the similarity filters 1 to 5,
        // "fileFilters" 6 and 7, "simMenu" the filter submenu with its drop-down, and "limits" the
        // three similarity limits.
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("zip");
        QTest::addColumn<bool>("folderFilters");
        QTest::addColumn<bool>("fileFilters");
        QTest::addColumn<bool>("simMenu");
        QTest::addColumn<bool>("featureType");
        QTest::addColumn<bool>("limits");
        QTest::addColumn<bool>("fileView");
        struct Row
        {
            const char* name;
            // Written as in the mode list: the mode, and for a feature mode a dot and its slot.
            const char* element;
            bool zip, folderFilters, fileFilters, simMenu, featureType, limits, fileView;
        };
        // entries that a mode leaves alone keep their created state (enabled)
        const Row rows[] = {{"Bin file", "BIN_FILE", false, false, true, true, false, false, false},
                            {"Bin folder", "BIN_DIR_PLAIN", false, true, false, true, false, false, true},
                            {"Bin group", "BIN_GROUP", true, true, false, true, true, false, true},
                            {"AvgHash file", "AVGHASH_FILE.16", false, true, true, false, false, true, false},
                            {"OpenCV folder", "OPENCV_DIR_PLAIN.2", false, true, true, false, false, true, true},
                            {"AvgHash group", "AVGHASH_GROUP.17", true, true, true, false, true, true, true},
                            {"OpenCV group", "OPENCV_GROUP.12", true, true, true, false, true, true, true}};
        // Seven modes at three stages make 21 cases. The expected states do not depend on the
        // stage, which is the point of the test.
        for (const Row& r : rows)
            for (const char* stage : {"start", "add", "switch"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(r.name, stage)))
                    << r.element << stage << r.zip << r.folderFilters << r.fileFilters << r.simMenu << r.featureType
                    << r.limits << r.fileView;
    }
    void menuStateByMode()
    {
        QFETCH(QString, element);
        QFETCH(QString, stage);
        QFETCH(bool, zip);
        QFETCH(bool, folderFilters);
        QFETCH(bool, fileFilters);
        QFETCH(bool, simMenu);
        QFETCH(bool, featureType);
        QFETCH(bool, limits);
        QFETCH(bool, fileView);
        // A list of one element, so the mode under test has index 0.
        ini()->setStringList(IniKey::FRM_MODE_LIST, {element});
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true); // else ReThumb is off in every mode
        if (stage == "switch") {
            // The categoriser's entry follows the single mode and so has index 1. The window
            // starts there, and the switch to index 0 happens below.
            ini()->setBool(IniKey::FRM_RE_DIRE, true);
            ini()->setInt(IniKey::I_MODE, 1);
        }
        Window w;
        // Calls the slots directly instead of running a real Add: the unlock must put back the
        // mode's states and not simply enable everything.
        if (stage == "add") {
            w.slotMWMenuLock_addTarget();
            w.slotMWMenuUnlock_addTarget();
        } else if (stage == "switch") {
            QCOMPARE(w.currentMode(), 1);
            // Makes sure the command really was off before the switch, or the checks below would
            // prove nothing about turning it on again.
            QVERIFY(!w.actEditReEdge->isEnabled());
            w.modeActions().at(0)->trigger();
        }
        QCOMPARE(w.currentMode(), 0);
        QCOMPARE(entry(w.menuEdit, "Zip ...")->isEnabled(), zip);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(w.actSimFilterList.at(i)->isEnabled(), folderFilters);
        QCOMPARE(w.actSimFilterList.at(6)->isEnabled(), fileFilters);
        QCOMPARE(w.actSimFilterList.at(7)->isEnabled(), fileFilters);
        // Filter 0 stands for no filter and fits both kinds of mode, so it stays enabled.
        QVERIFY(w.actSimFilterList.at(0)->isEnabled());
        QCOMPARE(w.menuSimFilter->isEnabled(), simMenu);
        // The tool bar drop-down is a menu of its own and has to be switched together with the
        // submenu.
        QCOMPARE(w.tbdMenuViewSimType->menuAction()->isEnabled(), simMenu);
        QCOMPARE(w.menuFeatureType->isEnabled(), featureType);
        QCOMPARE(w.actViewSimValLimitHigh->isEnabled(), limits);
        QCOMPARE(w.actViewSimValLimitLow->isEnabled(), limits);
        QCOMPARE(w.actViewSimValLimitEdge->isEnabled(), limits);
        QCOMPARE(entry(w.menuWindow, "FileView")->isEnabled(), fileView);
        // the table's commands are every result page's
        for (const QString& t : tableEntries(w))
            QVERIFY2(t.startsWith("on|"), qPrintable(t));
    }

    // The categoriser page has no result table: the table's commands and windows are off
    // whenever it is current, however it became so, and come back on a result page.
    void categoriserPageTurnsTableCommandsOff_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("started on it") << "start";
        QTest::newRow("switched to it") << "switch";
        QTest::newRow("busy lock lifted on it") << "unlock";
    }
    void categoriserPageTurnsTableCommandsOff()
    {
        QFETCH(QString, way);
        ini()->setBool(IniKey::FRM_RE_DIRE, true);
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        // The default list has six entries, so 6 is the categoriser. The other ways start on entry
        // 3, Bin group, where the table's commands are on, and move over from there.
        ini()->setInt(IniKey::I_MODE, way == "start" ? 6 : 3);
        Window w;
        if (way != "start")
            w.modeActions().last()->trigger();
        // Lifting the busy lock enables commands again, and it must not do so for those that this
        // page has turned off.
        if (way == "unlock") {
            w.slotMWMenuLock_addTarget();
            w.slotMWMenuUnlock_addTarget();
        }
        QCOMPARE(w.currentMode(), 6);
        for (const QString& t : tableEntries(w))
            QVERIFY2(t.startsWith("off|"), qPrintable(t));
        // These two are not part of tableEntries() because on result pages they depend on the
        // mode, but on this page they are off too.
        QVERIFY(!entry(w.menuEdit, "Zip ...")->isEnabled());
        QVERIFY(!entry(w.menuWindow, "FileView")->isEnabled());
        // what the page has stays
        QVERIFY(entry(w.menuView, "Resize Table RowCol")->isEnabled());
        QVERIFY(entry(w.menuView, "Info")->isEnabled());
        QVERIFY(w.menuFile->isEnabled());

        // Leaving the page must turn the commands on again, and entry 3 is one where they all
        // apply.
        w.modeActions().at(3)->trigger(); // Bin group
        for (const QString& t : tableEntries(w))
            QVERIFY2(t.startsWith("on|"), qPrintable(t));
    }

    void filtersUntouchedWhileSubmenuDisabled()
    {
        Window w;
        // The window starts in the Bin file mode: folder filters such as 1 are off and file
        // filters such as 6 are on.
        QVERIFY(!w.actSimFilterList.at(1)->isEnabled());
        entriesOf(w).at(1)->trigger(); // AvgHash file
        // The AvgHash mode disables only the submenu. The entries inside keep what the Bin file
        // mode gave them, so 1 is still off and 6 still on.
        QVERIFY(!w.menuSimFilter->isEnabled());
        QVERIFY(!w.actSimFilterList.at(1)->isEnabled());
        QVERIFY(w.actSimFilterList.at(6)->isEnabled());
        entriesOf(w).at(3)->trigger(); // Bin group
        // Once a Bin mode opens the submenu again, its filters are set anew: in Bin group 1 goes
        // on and 6 goes off.
        QVERIFY(w.menuSimFilter->isEnabled());
        QVERIFY(w.actSimFilterList.at(1)->isEnabled());
        QVERIFY(!w.actSimFilterList.at(6)->isEnabled());
    }

    // ---- value texts ----

    void valueTexts_data()
    {
        // The key travels as an int, a type the data table already knows, and is turned back into
        // an IniKey in the test.
        QTest::addColumn<int>("key");
        // The type held here matters: it decides which setter stores the value, so an integer
        // meant for setInt64 has to be a qlonglong.
        QTest::addColumn<QVariant>("value");
        // A short name that the test looks up in its table of actions. The action itself cannot be
        // given here, as no window exists yet.
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("text");
        // An empty tool tip means that the tool tip is not checked for this row, not that it must
        // be empty.
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("low limit") << int(IniKey::VIEW_SIM_VAL_LIMIT_LOW) << QVariant(0.8) << "low"
                                   << "Sim Value Limit Low ... (0.8)"
                                   << "Set low sim value to view, change from 0.8 to ...";
        // A whole number is written without decimals: 1.0 reads "1" in both texts.
        QTest::newRow("high limit one") << int(IniKey::VIEW_SIM_VAL_LIMIT_HIGH) << QVariant(1.0) << "high"
                                        << "Sim Value Limit High ... (1)"
                                        << "Set high sim value to view, change from 1 to ...";
        QTest::newRow("edge limit") << int(IniKey::VIEW_SIM_VAL_LIMIT_EDGE) << QVariant(0.65) << "edge"
                                    << "Sim Value Limit Edge ... (0.65)"
                                    << "Set low sim value to new edge, change from 0.65 to ...";
        // Equal, under and threshold all show the same stored level, so one change of the setting
        // has to reach each of these texts.
        QTest::newRow("edge filter equal") << int(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL) << QVariant(3) << "edgeEqual"
                                           << "Equal (Lv==3)"
                                           << "Only equal level 3";
        QTest::newRow("edge filter under") << int(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL) << QVariant(3) << "edgeUnder"
                                           << "Under (Lv<=3)"
                                           << "Only under level 3";
        QTest::newRow("edge threshold") << int(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL) << QVariant(3) << "edgeThreshold"
                                        << "Threshoold ... (3)"
                                        << "Change Threshold from 3 to ...";
        QTest::newRow("node filter over") << int(IniKey::VIEW_NODE_FILTER_LEVEL_VAL) << QVariant(4) << "nodeOver"
                                          << "Over (Lv>=4)"
                                          << "Only over level 4";
        QTest::newRow("node threshold") << int(IniKey::VIEW_NODE_FILTER_LEVEL_VAL) << QVariant(4) << "nodeThreshold"
                                        << "Threshold ... (4)"
                                        << "Change Threshold from 4 to ...";
        QTest::newRow("edge count") << int(IniKey::VIEW_LIMIT_EDGE) << QVariant(1000) << "edgeLimit"
                                    << "Edge Num Limit (1000)"
                                    << "";
        // Both -1 and, in the next row, 0 mean that there is no limit, shown as "inf".
        QTest::newRow("edge count none") << int(IniKey::VIEW_LIMIT_EDGE) << QVariant(-1) << "edgeLimit"
                                         << "Edge Num Limit (inf)"
                                         << "";
        QTest::newRow("edge count zero") << int(IniKey::VIEW_LIMIT_EDGE) << QVariant(0) << "edgeLimit"
                                         << "Edge Num Limit (inf)"
                                         << "";
        QTest::newRow("path order") << int(IniKey::VIEW_NODE_COMP_INV_ORDER) << QVariant(false) << "path"
                                    << "Path (abc, xyz)"
                                    << "Dir/File Path (abc, xyz)";
        // The example in brackets turns round with the order, in the text and in the tool tip
        // alike.
        QTest::newRow("path inverse") << int(IniKey::VIEW_NODE_COMP_INV_ORDER) << QVariant(true) << "path"
                                      << "Path (xyz, abc)"
                                      << "Dir/File Path (xyz, abc)";
        QTest::newRow("size inverse") << int(IniKey::VIEW_NODE_COMP_INV_ORDER) << QVariant(true) << "size"
                                      << "Size (big, small)"
                                      << "Dir/File size (big, small)";
        // The size is stored in bytes and shown in megabytes: 3221225472 / 1048576 = 3072. The
        // value is above the largest 32-bit int, 2147483647, so it also shows that no step narrows
        // it.
        QTest::newRow("app size") << int(IniKey::APP_MAX_SIZE) << QVariant(qlonglong(3221225472LL)) << "appSize"
                                  << "Max App Size [MB] ... (3072)"
                                  << "";
        // One byte less than a megabyte: the division rounds down, so the text reads 0 and not 1.
        QTest::newRow("app size below a megabyte")
            << int(IniKey::APP_MAX_SIZE) << QVariant(qlonglong(1048575)) << "appSize"
            << "Max App Size [MB] ... (0)"
            << "";
        QTest::newRow("cache blocks") << int(IniKey::N_CACHE_BLOCK) << QVariant(12) << "cacheBlocks"
                                      << "Cache Block Num ... (12)"
                                      << "";
    }
    void valueTexts()
    {
        QFETCH(int, key);
        QFETCH(QVariant, value);
        QFETCH(QString, entryName);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        const IniKey k = IniKey(key);
        // Settings have one setter per type, so the row's variant is sent to the one that fits.
        // The value must be stored before the window is built, because the texts are made then.
        switch (value.type()) {
        case QVariant::Double:
            ini()->setDouble(k, value.toDouble());
            break;
        case QVariant::Bool:
            ini()->setBool(k, value.toBool());
            break;
        case QVariant::LongLong:
            ini()->setInt64(k, value.toLongLong());
            break;
        default:
            ini()->setInt(k, value.toInt());
        }
        Window w;
        // Built after the window, whose actions it points to. The positions in the filter and sort
        // lists are fixed by the order in which the window makes its entries.
        const QHash<QString, QAction*> actions = {
            {"low", w.actViewSimValLimitLow},
            {"high", w.actViewSimValLimitHigh},
            {"edge", w.actViewSimValLimitEdge},
            {"edgeEqual", w.actEdgeLevelFilterList.at(1)},
            {"edgeUnder", w.actEdgeLevelFilterList.at(4)},
            {"edgeThreshold", w.actEdgeLevelFilterThreshold},
            {"nodeOver", w.actNodeLevelFilterList.at(3)},
            {"nodeThreshold", w.actNodeLevelFilterThreshold},
            {"edgeLimit", w.menuEdgeLimit->menuAction()},
            {"path", w.actNodeCompList.at(0)},
            {"size", w.actNodeCompList.at(4)},
            {"appSize", w.actOptAppSize},
            {"cacheBlocks", w.actOptCacheBlockNum},
        };
        QAction* a = actions.value(entryName);
        // value() gives null for a name that is not in the table, so a mistyped row fails here
        // instead of crashing on the next statement.
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        if (!toolTip.isEmpty())
            QCOMPARE(a->toolTip(), toolTip);
    }

    void thumbnailOffDisablesThumbEntries()
    {
        ini()->setBool(IniKey::VIEW_THUMBNAIL, false);
        ini()->setBool(IniKey::VIEW_COL_LEVEL_A, true);
        Window w;
        QVERIFY(!entry(w.menuEdit, "ReThumb")->isEnabled());
        const QStringList expected = {"ThumbA", "NodeA",      "Lv (NodeA)", "ThumbB",
                                      "NodeB",  "Lv (NodeB)", "Sim",        "Lv (Sim)"};
        QCOMPARE(texts(w.menuViewColumn->actions()), expected);
        // Positions 0 and 3 are "ThumbA" and "ThumbB": without thumbnails only these two columns
        // cannot be chosen, and the other six stay available.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w.actViewColumnList.at(i)->isEnabled(), i != 0 && i != 3);
        QVERIFY(w.actViewColumnList.at(2)->isChecked());  // from the settings
        QVERIFY(!w.actViewColumnList.at(5)->isChecked()); // VIEW_COL_LEVEL_B is off by default
    }

    void undoRedoFollowTheManager()
    {
        Window w;
        QVERIFY(!w.actEditUndo->isEnabled());
        // No update of the window is called after this, so the change must reach it from the undo
        // manager itself.
        fillUndo(0, 1);
        QVERIFY(!w.actEditUndo->isEnabled());
        QVERIFY(w.actEditRedo->isEnabled());
        // The bar holds the same action as the menu, so its button follows the state without any
        // code of its own.
        QVERIFY(toolBar(w, "System")->actions().contains(w.actEditRedo));
        // Clears the lists first, so the earlier redo is gone and the two states change places.
        fillUndo(1, 0);
        QVERIFY(w.actEditUndo->isEnabled());
        QVERIFY(!w.actEditRedo->isEnabled());
    }

    // The Undo and Redo keys reach the main window's commands from the windows where files are
    // cleaned up, made before or after the main window; while the window is busy they are refused.
    void undoRedoKeysInCleanUpWindows_data()
    {
        // "window" picks the dialog and "madeFirst" says whether it exists before the main window;
        // the viewer is tested only in the later order.
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("madeFirst");
        QTest::newRow("image viewer") << "viewer" << false;
        QTest::newRow("file view") << "fileView" << false;
        QTest::newRow("file view made before the main window") << "fileView" << true;
    }
    void undoRedoKeysInCleanUpWindows()
    {
        QFETCH(QString, window);
        QFETCH(bool, madeFirst);
        std::unique_ptr<QWidget> early;
        // Made while there is no main window to ask, so its keys must find the window's commands
        // later on.
        if (madeFirst)
            early.reset(new DlgFileViewBin2);
        Window w;
        // Does not own the dialog: early, late or the viewer's own delete function does.
        QWidget* dlg = early.get();
        std::unique_ptr<QWidget> late;
        if (!dlg) {
            if (window == "viewer") {
                // The viewer is reached through its getter and is not held by a unique_ptr here;
                // it is released at the end with deleteDlgImageViewer().
                dlg = getDlgImageViewer();
            } else {
                late.reset(new DlgFileViewBin2);
                dlg = late.get();
            }
        }
        QStringList log;
        CmdMng::clear();
        CmdMng::push(new RecordingCmd(&log));
        CmdMng::push(new RecordingCmd(&log));
        // Only what the keys do shall be in the log, whatever the pushes may have written.
        log.clear();
        dlg->show();
        // A shortcut works only in the active window, so the test waits for the activation before
        // it sends a key.
        QApplication::setActiveWindow(dlg);
        QVERIFY(QTest::qWaitForWindowActive(dlg));

        QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(log, QStringList({"undo"}));
        // Two commands were pushed and one key press undoes exactly one. A count of 0 would mean
        // that the key had been handled twice.
        QCOMPARE(CmdMng::undoCount(), 1);
        QTest::keyClick(dlg, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(log, QStringList({"undo", "redo"}));
        QCOMPARE(CmdMng::undoCount(), 2);

        // a search that runs locks the keys, as it locks the menu entries
        static_cast<FakeFrm*>(w.currentFrame())->lock();
        QTest::keyClick(dlg, Qt::Key_Z, Qt::ControlModifier);
        // The log is unchanged: under the lock the key neither undoes a command nor leaves a
        // trace.
        QCOMPARE(log, QStringList({"undo", "redo"}));
        static_cast<FakeFrm*>(w.currentFrame())->unlock();

        dlg->hide();
        if (window == "viewer")
            deleteDlgImageViewer();
        // The commands point to the local log, so they have to go before the list does.
        CmdMng::clear();
    }

    // ---- mode switching and search target ----

    void switchingFramesKeepsThem()
    {
        Window w;
        auto* first = static_cast<FakeFrm*>(w.frames().at(0));
        auto* group = static_cast<FakeFrm*>(w.frames().at(3));
        // QMainWindow deletes its old central widget when a new one is set. The window therefore
        // has to take the page out first, and this guard would turn null if it did not.
        QPointer<FakeFrm> guard(first);
        first->calls.clear();
        entriesOf(w).at(3)->trigger();
        QCOMPARE(w.currentMode(), 3);
        QCOMPARE(ini()->intValue(IniKey::I_MODE), 3);
        // Hiding the sub-windows and saving the table layout happen while leaving, before the new
        // page is set up.
        QCOMPARE(first->calls, QStringList({"hideSubWindows", "saveTableState"}));
        QVERIFY(guard);
        // A page that is not shown has no parent, so Qt does not delete it with the window; its
        // owner has to do that.
        QVERIFY(first->parentWidget() == nullptr);
        QCOMPARE(w.centralWidget(), group);
        // The table comes first, then the figures in the status bar, then the sub-windows.
        QCOMPARE(group->calls, QStringList({"initTable", "updateAlwaysDataInfo", "showSubWindows"}));

        // the current entry again: its table is set up again, its windows are not hidden
        group->calls.clear();
        entriesOf(w).at(3)->trigger();
        QCOMPARE(group->calls, QStringList({"initTable", "updateAlwaysDataInfo", "showSubWindows"}));

        entriesOf(w).at(0)->trigger();
        QCOMPARE(w.centralWidget(), first);
        // The group page is let go in the same way, so pages can be changed back and forth any
        // number of times.
        QVERIFY(group->parentWidget() == nullptr);
    }

    // The cache switch that cannot read a block back tells the user: here the block file of
    // another data set of the same entry was put in the place of one of the frame's.
    void failedCacheSwitchIsSaid()
    {
        TestSupport::useCache(tmp.path() + "/cache", 10, 0);
        // Declared before the window, so the data sets outlive the page that is given one of them.
        DataBinFile data, other;
        for (DataBinFile* d : {&data, &other}) {
            // Both belong to the same entry, 0, so the only thing wrong with the swapped block
            // file is whose data it holds.
            d->imode = 0;
            const QString folder = tmp.path() + (d == &data ? "/own/" : "/other/");
            for (int i = 0; i < 60; ++i) {
                // The content holds the folder's path, so the files differ between the two sets as
                // well as within each.
                QVERIFY(TestSupport::writeFile(folder + QString::number(i), folder.toUtf8() + QByteArray::number(i)));
                QVERIFY(d->newNodeFromPath(folder + QString::number(i)));
            }
        }
        Window w;
        auto* first = static_cast<FakeFrm*>(w.frames().at(0));
        first->dataSet = &data;
        // The cache setting is applied when a page is entered, so the helper stores it, goes to
        // entry 3 and comes back to entry 0.
        auto enterAgain = [&](bool cache) {
            ini()->setBool(IniKey::B_CACHE_MEM, cache);
            entriesOf(w).at(3)->trigger();
            entriesOf(w).at(0)->trigger();
        };
        enterAgain(true);
        QVERIFY(data.isCacheMode());
        // Going into cache mode succeeds silently, so the message expected below can only come
        // from the way back.
        QVERIFY(w.messages.isEmpty());
        QVERIFY(other.setCacheMode(true));
        // QFile::copy does not overwrite, so the block file must be removed before the other set's
        // is put in its place.
        QVERIFY(QFile::remove(data.cacheBlockFile(0)));
        QVERIFY(QFile::copy(other.cacheBlockFile(0), data.cacheBlockFile(0)));
        enterAgain(false);
        // Cache mode ends even though one block could not be read; the data set does not stay half
        // in the cache.
        QVERIFY(!data.isCacheMode());
        QCOMPARE(w.messages, QStringList{"Failed|Failed On Memory from cache data.\nRemoved data, failed to convert"});
        // Ten of the sixty nodes are lost with the swapped block, and the other fifty are read
        // back.
        QCOMPARE(data.nodeCount(1), 50);
        first->dataSet = nullptr;
    }

    void entryWithoutFrame()
    {
        // BIN_DIR_PLAIN has a name and an entry but no page, so its place in frames() is null and
        // code that walks the list must expect that.
        ini()->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE", "BIN_DIR_PLAIN"});
        Window w;
        QVERIFY(w.frames().at(1) == nullptr);
        QPointer<Frm> first(w.frames().at(0));
        entriesOf(w).at(1)->trigger();
        // The mode changes although there is nothing to show, and the window is left without a
        // central widget.
        QCOMPARE(w.currentMode(), 1);
        QVERIFY(w.centralWidget() == nullptr);
        // The page that was shown before must survive the switch, because the last step of the
        // test returns to it.
        QVERIFY(first);
        w.slotSearchTarget(w.actTargetSelf); // no frame to ask: nothing happens
        w.slotSearchQuery({"/q.jpg"});
        entriesOf(w).at(0)->trigger();
        QCOMPARE(w.centralWidget(), first.data());
    }

    void simTypeFittedToMode_data()
    {
        // "target" is the index of the entry switched to, "stored" the filter in the settings and
        // "expected" what the switch leaves there.
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        // Filter 6 is for files only, and Bin group uses 1 to 5, so the value falls back to 0, no
        // filter.
        QTest::newRow("Bin group drops a file filter") << 3 << 6 << 0;
        QTest::newRow("Bin group keeps a folder filter") << 3 << 4 << 4;
        QTest::newRow("Bin file keeps a file filter") << 0 << 6 << 6;
        QTest::newRow("Bin file drops a folder filter") << 0 << 3 << 0;
        // The filter submenu is off in the AvgHash modes, so the value is left alone, even 3,
        // which the Bin file mode drops.
        QTest::newRow("AvgHash keeps any value") << 1 << 3 << 3;
    }
    void simTypeFittedToMode()
    {
        QFETCH(int, target);
        QFETCH(int, stored);
        QFETCH(int, expected);
        // Starts on another entry than the target, so that choosing the target is a real switch.
        ini()->setInt(IniKey::I_MODE, target == 3 ? 0 : 3);
        Window w;
        // Stored after the window is built, or the starting mode would fit the value first: a 6
        // would not survive a start in Bin group.
        ini()->setInt(IniKey::VIEW_SIM_TYPE, stored);
        entriesOf(w).at(target)->trigger();
        QCOMPARE(ini()->intValue(IniKey::VIEW_SIM_TYPE), expected);
        if (target != 1)
            QCOMPARE(w.groupSimFilter->checkedAction(), w.actSimFilterList.at(expected));
    }

    void entryLimitsLoadedOnSwitch()
    {
        Window w;
        QList<double> low = ini()->doubleListValue(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST);
        // One low limit for each of the six entries at least, so index 4 exists.
        QVERIFY(low.size() >= 6);
        low[4] = 0.55;
        ini()->setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST, low);
        // Choosing entry 4 copies its own value from the list into the current limit, so 0.55
        // shows both there and in the menu text.
        entriesOf(w).at(4)->trigger();
        QCOMPARE(ini()->doubleValue(IniKey::VIEW_SIM_VAL_LIMIT_LOW), 0.55);
        QCOMPARE(w.actViewSimValLimitLow->text(), QStringLiteral("Sim Value Limit Low ... (0.55)"));
    }

    void searchTarget()
    {
        Window w;
        auto* frm = static_cast<FakeFrm*>(w.frames().at(0));
        frm->calls.clear();
        entry(w.menuTarget, "Query")->trigger();
        QCOMPARE(ini()->intValue(IniKey::COMP_TYPE), 2);
        // Choosing a target sets up the table again and then refreshes the view, in this order,
        // because the columns come before their content.
        QCOMPARE(frm->calls, QStringList({"initTable", "slotReView"}));
        frm->calls.clear();
        entry(w.menuTarget, "Self")->trigger();
        QCOMPARE(ini()->intValue(IniKey::COMP_TYPE), 1);
        // Going back to Self also removes the query's data, and does it first, so that the new
        // view is not built on it.
        QCOMPARE(frm->calls, QStringList({"slotDeleteQueryInfo", "initTable", "slotReView"}));
        w.slotSearchQuery({"/a.jpg", "/b.jpg"});
        QCOMPARE(frm->calls.last(), QStringLiteral("slotSearchQuery:/a.jpg,/b.jpg"));
    }

    // The level columns ticked in View stay shown, with a width, after Target > Query and
    // back to Self, also when the column layout in the settings was saved while they were
    // hidden (the first entry's real file page).
    void levelColumnsStayShownAcrossTargets_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("default layout") << QString();
        // After the "//" come the widths of the columns 0 to 7, with 0 for a hidden one: the level
        // columns are hidden, and column 4 has the 130 that the last check looks for.
        QTest::newRow("saved with the level columns hidden") << "0,1,2,3,4,5,6,7//0,120,0,0,130,0,140,0";
    }
    void levelColumnsStayShownAcrossTargets()
    {
        QFETCH(QString, state);
        QVERIFY(realBinFile);
        // The table belongs to the real page, so it replaces the fake that init() has just put in.
        FrmFactory::setCreator(MatchMode::BIN_FILE, realBinFile);
        if (!state.isEmpty())
            ini()->setString(IniKey::TABLE_STATE, state);
        Window w;
        auto* frm = dynamic_cast<FrmFileResult*>(w.frames().at(0));
        QVERIFY(frm);
        QTableWidget* t = frm->ui.table;
        const int levels[] = {FrmColumn::LevelNA, FrmColumn::LevelNB, FrmColumn::LevelE};
        for (int c : levels) {
            // The columns start hidden in both rows, so that the trigger below switches them on
            // and not off.
            QVERIFY(t->isColumnHidden(c));
            // The actions in View have the same order as the table's columns, so a column number
            // finds its action.
            w.actViewColumnList.at(c)->trigger();
            QVERIFY(w.actViewColumnList.at(c)->isChecked());
        }
        auto shown = [&] {
            QStringList out;
            // A hidden column is written as width 0, so ":0" catches both a hidden column and one
            // that is shown without any width.
            for (int c : levels)
                out << QString("%1:%2").arg(c).arg(t->isColumnHidden(c) ? 0 : t->columnWidth(c));
            return out.join(',');
        };
        const QString ticked = shown();
        QVERIFY2(!ticked.contains(":0"), qPrintable(ticked));
        entry(w.menuTarget, "Query")->trigger();
        // Compares the widths too: a column that came back with another width would also fail.
        QCOMPARE(shown(), ticked);
        entry(w.menuTarget, "Self")->trigger();
        QCOMPARE(shown(), ticked);
        // the other columns keep the stored widths
        if (!state.isEmpty())
            QCOMPARE(t->columnWidth(FrmColumn::NameNB), 130);
    }

    // ---- status bar and progress ----

    void progressRewrites_data()
    {
        // "rewrites" lists the values at which the status text changes while the progress runs
        // from 0 to "last".
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("rewrites");
        QList<int> thousand;
        // For a maximum of 1000 the text changes at 0, 5, 10 up to 980 and then at each value to
        // 1000. That makes 197 + 20 = 217 rewrites instead of 1001.
        for (int v = 0; v <= 980; v += 5)
            thousand << v;
        for (int v = 981; v <= 1000; ++v)
            thousand << v;
        QTest::newRow("step 5, every value past 97 %") << 1000 << 1000 << thousand;
        // At the rate of the first row, 5 in 1000, the step would be 500; the cap makes it 100, so
        // a long run still shows signs of life.
        QTest::newRow("step capped at 100") << 100000 << 250 << QList<int>({0, 100, 200});
        QTest::newRow("small range: every value") << 150 << 3 << QList<int>({0, 1, 2, 3});
    }
    void progressRewrites()
    {
        QFETCH(int, max);
        QFETCH(int, last);
        QFETCH(QList<int>, rewrites);
        Window w;
        w.slotStatusProgressStart("work");
        w.slotStatusProgressRange(0, max);
        QList<int> seen;
        // Taken after the range is set, so that the start text alone does not count as a rewrite.
        QString previous = w.statusBar()->currentMessage();
        for (int v = 0; v <= last; ++v) {
            w.slotStatusProgressSetVal(v);
            const QString now = w.statusBar()->currentMessage();
            // The text contains the current value, so a rewrite shows itself as a change of the
            // message.
            if (now != previous)
                seen << v;
            previous = now;
        }
        QCOMPARE(seen, rewrites);
        // Only the text is written sparingly; the bar itself takes every value.
        QCOMPARE(w.progressBar->value(), last);
    }

    void progressTextAndWidgets()
    {
        Window w;
        QVERIFY(!w.labelInfo->isHidden());
        w.slotStatusProgressStart("add target...");
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("add target..."));
        QVERIFY(!w.progressBar->isHidden());
        QVERIFY(!w.buttonStop->isHidden());
        // The data label gives way to the bar and the stop button while a job runs, and comes back
        // when it ends.
        QVERIFY(w.labelInfo->isHidden());
        w.slotStatusProgressRange(0, 0); // a busy bar: no division by its maximum
        w.slotStatusProgressSetVal(0);
        // With a maximum of 0 the remaining time cannot be worked out, so the text shows zeros.
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("add target...  0 / 0, rest 0, past 0"));
        w.slotStatusProgressEnd("12.5 [sec]");
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("12.5 [sec]"));
        QVERIFY(w.progressBar->isHidden());
        QVERIFY(w.buttonStop->isHidden());
        QVERIFY(!w.labelInfo->isHidden());
    }

    void dataInfoOnlyWhenShown()
    {
        ini()->setBool(IniKey::ALWAYS_VIEW_DATA_INFO, false);
        Window w;
        QVERIFY(w.labelInfo->isHidden());
        w.slotStatusDataInfo("N:1 / E:2 / V:3 ");
        // While the setting is off the text is dropped, not just hidden.
        QVERIFY(w.labelInfo->text().isEmpty());
        // The setting is looked up at each report, so switching it on works for the next one
        // without a new window.
        ini()->setBool(IniKey::ALWAYS_VIEW_DATA_INFO, true);
        w.slotStatusDataInfo("N:1 / E:2 / V:3 ");
        QCOMPARE(w.labelInfo->text(), QStringLiteral("N:1 / E:2 / V:3 "));
    }

    void frameSignalsReachTheWindow()
    {
        Window w;
        auto* frm = static_cast<FakeFrm*>(w.frames().at(0));
        // Entry 4 is not the current page; it is here to show that "Stop" reaches the pages in the
        // background as well.
        auto* other = static_cast<FakeFrm*>(w.frames().at(4));
        frm->report("ReEdge...");
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("ReEdge..."));
        QVERIFY(!w.progressBar->isHidden());
        QCOMPARE(w.labelInfo->text(), QStringLiteral("ReEdge... info"));
        // one click on "Stop" asks every frame, current or not
        w.buttonStop->click();
        // Exactly once: a count of 2 would mean that the button or the page had been connected
        // twice.
        QCOMPARE(frm->calls.count("slotProgressStop"), 1);
        QCOMPARE(other->calls.count("slotProgressStop"), 1);
    }

    // A search goes on in one page while another is shown: its figures stay out of the shown
    // page's status bar, and come back with its page.
    void eachPageShowsItsOwnStatus_data()
    {
        QTest::addColumn<bool>("endsWhileAway");
        QTest::newRow("search ends while another page is shown") << true;
        QTest::newRow("search still running on return") << false;
    }
    void eachPageShowsItsOwnStatus()
    {
        QFETCH(bool, endsWhileAway);
        ini()->setBool(IniKey::ALWAYS_VIEW_DATA_INFO, true);
        Window w;
        auto* file = static_cast<FakeFrm*>(w.frames().at(0));
        auto* group = static_cast<FakeFrm*>(w.frames().at(4));
        // Reported while the file page is shown, so this is the text that must be back when the
        // page returns.
        emit file->sig_StatusDataInfo("N:3 / E:1 / V:1 ");
        entriesOf(w).at(4)->trigger();
        QVERIFY(w.labelInfo->text().isEmpty()); // the group page has reported nothing yet
        group->report("add target...");
        // Replaces the open range of report() with a real one, so there is a maximum and a value
        // to restore later.
        emit group->sig_StatusProgressRange(0, 100);
        emit group->sig_StatusProgressSetVal(10);

        entriesOf(w).at(0)->trigger(); // during the search
        QVERIFY(w.progressBar->isHidden());
        QVERIFY(w.buttonStop->isHidden());
        QCOMPARE(w.labelInfo->text(), QStringLiteral("N:3 / E:1 / V:1 "));
        QVERIFY(!w.labelInfo->isHidden());
        // The message of the running search goes away as well, since the file page has said
        // nothing of its own.
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        // These reports come from the page in the background. The window must keep them for that
        // page without showing them.
        emit group->sig_StatusProgressSetVal(50);
        emit group->sig_StatusDataInfo("N:2,635 / E:24,407 / V:1,000 ");
        emit group->sig_StatusMessage("N:2,635 / E:24,407 / V:1,000");
        if (endsWhileAway)
            emit group->sig_StatusProgressEnd("3.614 [sec]");
        QVERIFY(w.progressBar->isHidden());
        QCOMPARE(w.labelInfo->text(), QStringLiteral("N:3 / E:1 / V:1 "));
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        // the shown page's own reports are shown
        emit file->sig_StatusMessage("N:3 / E:1 / V:1");
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("N:3 / E:1 / V:1"));

        entriesOf(w).at(4)->trigger();
        // The label shows the latest figures, which arrived while the page was away, and not those
        // from before the switch.
        QCOMPARE(w.labelInfo->text(), QStringLiteral("N:2,635 / E:24,407 / V:1,000 "));
        if (endsWhileAway) {
            QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("3.614 [sec]"));
            QVERIFY(w.progressBar->isHidden());
            QVERIFY(!w.labelInfo->isHidden());
        } else {
            // On return the start text stands without figures; they come with the next value, 60
            // below.
            QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("add target..."));
            QVERIFY(!w.progressBar->isHidden());
            QVERIFY(!w.buttonStop->isHidden());
            QCOMPARE(w.progressBar->maximum(), 100);
            // 50 was reported while the page was away, so the bar goes on from there and not from
            // the 10 last seen.
            QCOMPARE(w.progressBar->value(), 50);
            emit group->sig_StatusProgressSetVal(60);
            QVERIFY(w.statusBar()->currentMessage().startsWith("add target...  60 / 100, rest "));
            emit group->sig_StatusProgressEnd("3.614 [sec]");
            QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("3.614 [sec]"));
            QVERIFY(w.progressBar->isHidden());
        }
    }

    // ---- busy lock ----

    void busyLockDisablesWhatChangesData()
    {
        Window w;
        // One command on each side, so that Undo and Redo would both be enabled if it were not for
        // the lock.
        fillUndo(1, 1);
        entriesOf(w).at(3)->trigger(); // Bin group: "Zip ..." enabled by the mode
        auto* frm = static_cast<FakeFrm*>(w.frames().at(3));
        frm->lock();
        QVERIFY(w.isBusy());
        // The menu is disabled as a whole and, as checked below, so are its commands, because
        // shortcuts and tool bar buttons reach the commands without the menu.
        QVERIFY(!w.menuFile->isEnabled());
        QVERIFY(!w.menuMatchMode->isEnabled());
        const QStringList edit = {"Undo",     "Redo",         "ReView",        "ReEdge",         "ReNode",
                                  "ReTarget", "Set Base Dir", "Node Level +1", "Edge Level ...", "Zip ..."};
        for (const QString& t : edit)
            QVERIFY2(!entry(w.menuEdit, t)->isEnabled(), qPrintable(t));
        for (const char* t : {"&Load", "&Save", "Save As Name", "&Add", "&Clear", "Clear All"})
            QVERIFY2(!entry(w.menuFile, t)->isEnabled(), t);
        QVERIFY(!entry(w.menuOption, "Default Option")->isEnabled());
        QVERIFY(!entry(w.menuOption, "Clear Dustbox")->isEnabled());
        QVERIFY(!entry(w.menuSearch, "Convert")->isEnabled());
        // choosing another entry stays possible
        QVERIFY(menuTitled(&w, "Mode")->isEnabled());
        QVERIFY(entriesOf(w).at(0)->isEnabled());

        // neither the undo manager nor a menu update lifts the lock
        fillUndo(1, 1);
        w.updateMenuTexts();
        QVERIFY(!w.actEditUndo->isEnabled());
        QVERIFY(!w.actEditNodeZip->isEnabled());
        QVERIFY(!w.actFileAdd->isEnabled());

        frm->unlock();
        QVERIFY(!w.isBusy());
        QVERIFY(w.menuFile->isEnabled());
        QVERIFY(w.actFileAdd->isEnabled());
        // The refill left one command to undo, so the unlock has to look at the undo manager and
        // not just enable the entry.
        QVERIFY(w.actEditUndo->isEnabled());
        QVERIFY(w.actOptDefault->isEnabled());
        QVERIFY(!w.actViewSimValLimitLow->isEnabled()); // still off in a Bin mode
    }

    void busyLockStopsTheAddShortcut()
    {
        Window w;
        w.show();
        // Needed for the key press to reach the shortcut, as a window that is not active ignores
        // it.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy added(w.actFileAdd, &QAction::triggered);
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        // The first press shows that the key works at all; without it the unchanged count under
        // the lock would mean nothing.
        QCOMPARE(added.count(), 1);

        static_cast<FakeFrm*>(w.frames().at(0))->lock();
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(added.count(), 1);

        static_cast<FakeFrm*>(w.frames().at(0))->unlock();
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        // The unlock must bring the shortcut back, so a single Add does not cost the key for the
        // rest of the session.
        QCOMPARE(added.count(), 2);
    }

    void labelledButtonRefusesWhileBusy()
    {
        ini()->setStringList(IniKey::TOOLBAR_USER0_ID, {"FILE_SAVE"});
        ini()->setStringList(IniKey::TOOLBAR_USER0_LBL, {"Keep"});
        Window w;
        QAction* keep = toolBar(w, "User0")->actions().value(0);
        // A label makes a separate action with its own text, which passes its click on to the
        // entry. Without a label the entry itself sits on the bar.
        QVERIFY(keep && keep != w.actFileSave);
        QCOMPARE(keep->text(), QStringLiteral("Keep"));
        QSignalSpy saved(w.actFileSave, &QAction::triggered);
        keep->trigger();
        QCOMPARE(saved.count(), 1);

        w.slotMWMenuLock_addTarget();
        // The button stays enabled so that the user can click it and be told why nothing happens;
        // the entry it stands for is not triggered.
        QVERIFY(keep->isEnabled());
        keep->trigger();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(w.messages, QStringList({"Reject|Now add targeting ..."}));
    }

    // A labelled button greys out with its entry when the mode turns the entry off, but not
    // with the busy lock, under which it refuses.
    void labelledButtonFollowsTheModeState()
    {
        ini()->setStringList(IniKey::TOOLBAR_USER0_ID, {"EDIT_NODE_ZIP"});
        ini()->setStringList(IniKey::TOOLBAR_USER0_LBL, {"Pack"});
        Window w;
        // value(0) gives null if the bar has no action, and the check that follows stops the test
        // then.
        QAction* pack = toolBar(w, "User0")->actions().value(0);
        QVERIFY(pack && pack != w.actEditNodeZip);
        QVERIFY(!pack->isEnabled()); // Bin file
        entriesOf(w).at(3)->trigger(); // Bin group
        // The separate action has to copy the state of its entry whenever a mode switch changes
        // it.
        QVERIFY(pack->isEnabled());
        w.slotMWMenuLock_addTarget();
        QVERIFY(pack->isEnabled());
        w.slotMWMenuUnlock_addTarget();
        QVERIFY(pack->isEnabled());
        entriesOf(w).at(0)->trigger();
        QVERIFY(!pack->isEnabled());
        // The unlock must give back the mode's state here too: in the Bin file mode the button
        // stays off afterwards.
        w.slotMWMenuLock_addTarget();
        w.slotMWMenuUnlock_addTarget();
        QVERIFY(!pack->isEnabled());
    }

    void refuseWhileBusy()
    {
        Window w;
        // When the window is idle the call returns false and shows nothing, so a command can ask
        // it first and carry on.
        QVERIFY(!w.refuseWhileBusy());
        QVERIFY(w.messages.isEmpty());
        w.slotMWMenuLock_addTarget();
        // One call both answers and tells the user, so a caller that gets true needs no message of
        // its own.
        QVERIFY(w.refuseWhileBusy());
        QCOMPARE(w.messages, QStringList({"Reject|Now add targeting ..."}));
        w.slotMWMenuUnlock_addTarget();
        QVERIFY(!w.refuseWhileBusy());
    }

    // The unlock gives back the mode's own states at once, not only the busy set's.
    void unlockKeepsTheModeStates()
    {
        Window w;
        QVERIFY(!w.actEditNodeZip->isEnabled()); // Bin file
        w.slotMWMenuLock_addTarget();
        // "Zip ..." is off in this mode and is also disabled by the lock, so an unlock that simply
        // enabled its whole set would turn it on.
        w.slotMWMenuUnlock_addTarget();
        QVERIFY(!w.actEditNodeZip->isEnabled());
        QVERIFY(w.actFileAdd->isEnabled());
    }
};

// FakeFrm and the test class carry Q_OBJECT in a .cpp file, so moc's output has to be included
// below, after both are defined.
QTEST_MAIN(TestMWRuvoBase)
#include "TestMWRuvoBase.moc"
