// The main window and the query list: the search target shows or hides the list, its Search
// reaches the current frame once, the clear commands empty it, and the close stores and
// deletes it. Run against fake frames.
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmFactory.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Every call that reaches a fake frame, in order, as "index:call[:argument]".
QStringList g_calls;

// Stands in for a real frame and only writes down the slots that the window calls. Its signals are
// declared but emitted nowhere here, so no status text, progress or menu lock in these tests comes
// from a frame.
class FakeFrm : public Frm
{
    Q_OBJECT
public:
    explicit FakeFrm(int index) : index(index) {}
    int index;

    void record(const QString& call) { g_calls << QString::number(index) + ":" + call; }

    bool slotIsEdit() override { return false; }
    void slotDeleteQueryInfo() override { record("slotDeleteQueryInfo"); }
    void slotSearchQuery(QStringList pathList) override { record("slotSearchQuery:" + pathList.join(',')); }
    void slotInit() override { record("slotInit"); }
    void slotAddTarget(QStringList list) override { record("slotAddTarget:" + list.join(',')); }

signals:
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

// Both feature objects belong to the creator once it is called. The fake has no use for them, so
// they are deleted here, and a null one does no harm. Deleting them needs their complete types,
// hence the two feature headers above.
Frm* makeFake(int index, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    delete avgHash;
    delete openCV;
    return new FakeFrm(index);
}

// The window with its message boxes recorded instead of shown.
class Window : public MWRuvoBase
{
public:
    QStringList messages;

    // Calls the protected dropEvent directly, with no drag enter before it and no event loop. The
    // event only points to mime and does not own it, so mime is declared first and outlives it.
    void drop(const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        dropEvent(&event);
    }

protected:
    void showMessage(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
    }
    // Answers as if OK had been pressed. A real modal box would block the test run here.
    bool askOkCancel(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
        return true;
    }
};

// init and cleanup both walk this list, so a mode added here gets the fake creator before each
// test and loses it afterwards.
const MatchMode kFramedModes[] = {MatchMode::BIN_FILE,  MatchMode::AVGHASH_FILE,  MatchMode::OPENCV_FILE,
                                  MatchMode::BIN_GROUP, MatchMode::AVGHASH_GROUP, MatchMode::OPENCV_GROUP};

// Asks for the instance on every call, because init and cleanup release it and a pointer kept
// across tests could go stale.
IniMng* ini()
{
    return IniMng::instance();
}

QStringList searchCalls()
{
    return g_calls.filter(":slotSearchQuery:");
}

} // namespace

class TestMWRuvoQuery : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString iniPath;

    QString path(const QString& name) const { return tmp.filePath(name); }
    // A failed QVERIFY returns from this helper only: the failure is recorded, but the calling
    // test goes on with its next line.
    void addImage(const QString& name)
    {
        QVERIFY(TestSupport::makeImage(path(name), 8, 8, 1));
        getDlgQuery()->addQueryFile(path(name));
    }

private slots:
    void initTestCase()
    {
        // every save of the settings goes to this test's own file
        iniPath = path("ruvo.ini");
        ini()->load(iniPath);
    }
    // Builds no window, so that a test can first set COMP_TYPE, which the window reads while it is
    // constructed. The creators have to be in place by then as well.
    void init()
    {
        IniMng::release();
        // Closing a window writes this file, and what one test stored must not reach the next.
        QFile::remove(iniPath);
        // The tests compare action texts such as "Self" and "Query", so the language is fixed.
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, &makeFake);
        g_calls.clear();
    }
    // Runs after a failed test too. The test's window was a local and is already gone, but the
    // list may still exist, since only one test closes its window.
    void cleanup()
    {
        deleteDlgQuery();
        for (MatchMode m : kFramedModes)
            FrmFactory::setCreator(m, nullptr);
        CmdMng::shutdown();
        IniMng::release();
    }

    void optionsShowOrHideTheList_data()
    {
        QTest::addColumn<int>("compType");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("checked");
        QTest::newRow("self") << 1 << false << "Self";
        QTest::newRow("query") << 2 << true << "Query";
        QTest::newRow("unset counts as self") << 0 << false << "Self";
    }
    void optionsShowOrHideTheList()
    {
        QFETCH(int, compType);
        QFETCH(bool, shown);
        QFETCH(QString, checked);
        ini()->setInt(IniKey::COMP_TYPE, compType);
        Window w;
        // the list exists from the start either way
        QVERIFY(existsDlgQuery());
        // The window itself is never shown here, so a visible list does not depend on a visible
        // window.
        QCOMPARE(getDlgQuery()->isVisible(), shown);
        QCOMPARE(w.groupTarget->checkedAction()->text(), checked);
    }

    void targetSwitchesTheList()
    {
        Window w;
        QVERIFY(!getDlgQuery()->isVisible());
        // Drops whatever the construction of the window recorded, so that the filters below see
        // the switches alone.
        g_calls.clear();
        w.actTargetQuery->trigger();
        QCOMPARE(ini()->intValue(IniKey::COMP_TYPE), 2);
        QVERIFY(getDlgQuery()->isVisible());
        QCOMPARE(g_calls.filter("slotDeleteQueryInfo"), QStringList());

        w.actTargetSelf->trigger();
        QCOMPARE(ini()->intValue(IniKey::COMP_TYPE), 1);
        QVERIFY(!getDlgQuery()->isVisible());
        // The filter has no index in it, so a call to another frame, or a second one to frame 0,
        // would make the lists differ.
        QCOMPARE(g_calls.filter("slotDeleteQueryInfo"), QStringList{"0:slotDeleteQueryInfo"});
    }

    void searchReachesTheCurrentFrameOnce()
    {
        Window w;
        // shown three times: by the target, again by the target, and by the options
        w.actTargetQuery->trigger();
        w.actTargetQuery->trigger();
        w.applyOptions();
        addImage("q.png");
        g_calls.clear();
        // The button is found by its object name, so renaming it breaks this at run time, not at
        // compile time. click() runs the connected slots before it returns.
        getDlgQuery()->findChild<QPushButton*>("btnSearch")->click();
        // Compares the whole list: if each showing added another connection, one click would
        // record several searches.
        QCOMPARE(searchCalls(), QStringList{"0:slotSearchQuery:" + path("q.png")});

        // after a change of entry the search goes to the new current frame
        w.slotSearchMode(w.modeActions().at(3));
        g_calls.clear();
        getDlgQuery()->findChild<QPushButton*>("btnSearch")->click();
        QCOMPARE(searchCalls(), QStringList{"3:slotSearchQuery:" + path("q.png")});
    }

    void clearEmptiesAVisibleList_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("Clear, shown") << true << "slotFileClear" << true;
        QTest::newRow("Clear All, shown") << true << "slotFileClearAll" << true;
        QTest::newRow("Clear, hidden") << false << "slotFileClear" << false;
        QTest::newRow("Clear Cache keeps the list") << true << "slotFileClearCache" << false;
        QTest::newRow("Clear Cache All keeps the list") << true << "slotFileClearCacheAll" << false;
    }
    void clearEmptiesAVisibleList()
    {
        QFETCH(bool, shown);
        QFETCH(QString, command);
        QFETCH(bool, emptied);
        // With 1 the list exists but stays hidden. It still takes the image, and the hidden row
        // expects Clear to leave it there.
        ini()->setInt(IniKey::COMP_TYPE, shown ? 2 : 1);
        Window w;
        addImage("q.png");
        // Calls the slot by its name in the data row. invokeMethod answers false for an unknown
        // name, so a renamed slot fails here instead of passing unnoticed.
        QVERIFY(QMetaObject::invokeMethod(&w, command.toLatin1().constData()));
        QCOMPARE(getDlgQuery()->queryPaths().isEmpty(), emptied);
    }

    void droppedFoldersSwitchToSelf()
    {
        ini()->setInt(IniKey::COMP_TYPE, 2);
        QVERIFY(QDir().mkpath(path("pics")));
        Window w;
        QVERIFY(getDlgQuery()->isVisible());
        w.drop({QUrl::fromLocalFile(path("pics"))});
        QCOMPARE(ini()->intValue(IniKey::COMP_TYPE), 1);
        QVERIFY(w.actTargetSelf->isChecked());
        QVERIFY(!getDlgQuery()->isVisible());
        // The drop has to do both: switch the target and hand the folder, once, to the current
        // frame.
        QCOMPARE(g_calls.filter("slotAddTarget"), QStringList{"0:slotAddTarget:" + path("pics")});
    }

    void closeStoresAndDeletesTheList()
    {
        ini()->setInt(IniKey::COMP_TYPE, 2);
        Window w;
        w.show();
        addImage("q.png");
        // Turns null when the dialog is destroyed, which proves a real deletion during close(). A
        // dialog still waiting for deleteLater would count as alive.
        QPointer<DlgQuery> dlg(getDlgQuery());
        w.close();
        QVERIFY(w.isShutDown());
        QVERIFY(!dlg);
        QVERIFY(!existsDlgQuery());
        // the list was closed, and so stored, before the settings file was written
        QFile f(iniPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(f.readAll());
        QVERIFY2(written.contains("QUERY_PATH_LIST") && written.contains(path("q.png")), qPrintable(written));
        QVERIFY(written.contains("DLG_QUERY_W="));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included because
// Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestMWRuvoQuery)
#include "TestMWRuvoQuery.moc"
