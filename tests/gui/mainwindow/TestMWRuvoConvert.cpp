// The window's "Convert": the entries it offers, cancelling, a run from the chooser to its end
// (busy meanwhile, the target entry current, the target frame locked and released), the Stop
// button, and a close while a conversion runs.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/dialogs/DlgGroupSelect.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmFactory.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVFile.h"
#include "modes/DataOpenCVGroup.h"
#include "support/GroupTree.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// An AvgHash file data set whose candidate look-up takes its time, so that a conversion into
// it is still running when the test acts.
class SlowAvgHashFile : public DataAvgHashFile
{
public:
    QList<Node*> candidateNodes(Node* node, int compType) override
    {
        QThread::msleep(30);
        return DataAvgHashFile::candidateNodes(node, compType);
    }
};

Data* newData(MatchMode mode, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    std::unique_ptr<ImgFeatureAvgHash> ah(avgHash ? avgHash : new ImgFeatureAvgHash);
    std::unique_ptr<ImgFeatureOpenCV> cv(openCV ? openCV : new ImgFeatureOpenCV);
    switch (mode) {
    case MatchMode::BIN_FILE:
        return new DataBinFile;
    case MatchMode::BIN_GROUP:
        return new DataBinGroup;
    case MatchMode::AVGHASH_FILE: {
        auto* d = new SlowAvgHashFile;
        d->setImgFeature(ah.release());
        return d;
    }
    case MatchMode::AVGHASH_GROUP: {
        auto* d = new DataAvgHashGroup;
        d->setImgFeature(ah.release());
        return d;
    }
    case MatchMode::OPENCV_FILE: {
        auto* d = new DataOpenCVFile;
        d->setImgFeature(cv.release());
        return d;
    }
    default: {
        auto* d = new DataOpenCVGroup;
        d->setImgFeature(cv.release());
        return d;
    }
    }
}

// A result frame with a real data set of its mode that records what the window asks of it and
// what the conversion sends it.
class DataFrm : public Frm
{
    Q_OBJECT
public:
    DataFrm(MatchMode mode, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
        : dataSet(newData(mode, avgHash, openCV))
    {
    }
    std::unique_ptr<Data> dataSet;
    QStringList calls;
    int newEdges = 0;

    Data* data() override { return dataSet.get(); }
    bool slotIsEdit() override { return false; }
    void slotDeleteQueryInfo() override {}
    void slotReView() override { calls << "slotReView"; }
    QString strViewInfo() override { return "view info"; }
    void updateAlwaysDataInfo() override { calls << "updateAlwaysDataInfo"; }
    void lockTableSortForThread() override { calls << "lockTableSortForThread"; }
    void unlockTableSortForThread() override { calls << "unlockTableSortForThread"; }
    void setTableSortingDisable() override { calls << "setTableSortingDisable"; }
    void setTableSortingEnable() override { calls << "setTableSortingEnable"; }
    void slotTableVScrollValueChanged(int v) override { calls << QString("slotTableVScrollValueChanged:%1").arg(v); }
    void slotViewResizeRC(bool b) override { calls << QString("slotViewResizeRC:%1").arg(b); }

public slots:
    void slotAddNewEdge(Edge*) { ++newEdges; }
    void slotUpdateEdge(Edge*) {}
    void slotDeleteNode(Node*) {}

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

template <MatchMode M> Frm* makeFrame(int, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    return new DataFrm(M, avgHash, openCV);
}

const std::pair<MatchMode, FrmFactory::Creator> kCreators[] = {
    {MatchMode::BIN_FILE, &makeFrame<MatchMode::BIN_FILE>},
    {MatchMode::AVGHASH_FILE, &makeFrame<MatchMode::AVGHASH_FILE>},
    {MatchMode::OPENCV_FILE, &makeFrame<MatchMode::OPENCV_FILE>},
    {MatchMode::BIN_GROUP, &makeFrame<MatchMode::BIN_GROUP>},
    {MatchMode::AVGHASH_GROUP, &makeFrame<MatchMode::AVGHASH_GROUP>},
    {MatchMode::OPENCV_GROUP, &makeFrame<MatchMode::OPENCV_GROUP>}};

class Window : public MWRuvoBase
{
public:
    QStringList messages;
    DataFrm* frame(int n) const { return static_cast<DataFrm*>(frames().at(n)); }

protected:
    void showMessage(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
    }
    bool askOkCancel(QMessageBox::Icon, const QString& title, const QString& text) override
    {
        messages << title + "|" + text;
        return false;
    }
};

// What the chooser showed when it came up, and how it was answered.
struct Chooser
{
    std::unique_ptr<QObject> context{new QObject}; // owns the polling
    bool shown = false;
    QString title;
    QStringList rows;
    int currentRow = -1;
};

// Answers the next modal chooser once it is up: answer(dialog) presses its buttons. The
// polling ends with the Chooser.
void answerChooser(Chooser& seen, std::function<void(DlgGroupSelect*)> answer)
{
    auto* timer = new QTimer(seen.context.get());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [&seen, answer, timer] {
        auto* dlg = qobject_cast<DlgGroupSelect*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        timer->stop();
        seen.shown = true;
        seen.title = dlg->windowTitle();
        auto* list = dlg->findChild<QListWidget*>("list");
        for (int i = 0; i < list->count(); ++i)
            seen.rows << list->item(i)->text();
        seen.currentRow = list->currentRow();
        answer(dlg);
    });
    timer->start();
}

void press(DlgGroupSelect* dlg, QDialogButtonBox::StandardButton which, int row = -1)
{
    if (row >= 0)
        dlg->findChild<QListWidget*>("list")->setCurrentRow(row);
    dlg->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

IniMng* ini()
{
    return IniMng::instance();
}

} // namespace

class TestMWRuvoConvert : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // n image files filed in the data set: the first two alike, the third unlike them.
    void fill(Data* data, int n)
    {
        QVERIFY(QDir().mkpath(tmp.filePath("pics")));
        for (int i = 0; i < n; ++i) {
            const QString path = tmp.filePath(QStringLiteral("pics/f%1.png").arg(i));
            if (i < 3) // two patterns that every mode tells apart (support/GroupTree.h)
                QVERIFY(TestSupport::walshImage(i < 2 ? 1 : 5, 4).save(path, "PNG"));
            else
                QVERIFY(TestSupport::makeImage(path, 32, 32, i));
            Node* node = newNodeForMode(data->modeNumber());
            node->path = path;
            data->computeFeature(node);
            node->nid = data->newNID();
            QVERIFY(data->addNode(node, Data::SIDE_SELF));
        }
    }

private slots:
    void init()
    {
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setBool(IniKey::CONFIRM_CLOSE_EVENT, false);
        ini()->setBool(IniKey::CLEAR_DUST_AT_END, false);
        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(tmp.filePath("log.txt"));
        for (const auto& c : kCreators)
            FrmFactory::setCreator(c.first, c.second);
    }
    void cleanup()
    {
        for (const auto& c : kCreators)
            FrmFactory::setCreator(c.first, nullptr);
        AuxLog::close();
        CmdMng::shutdown();
        IniMng::release();
    }

    // The chooser lists the other entries of the current entry's layout, the first row
    // current; a text taken already gets a number; Cancel changes nothing.
    void offersEntriesOfTheLayout_data()
    {
        QTest::addColumn<QStringList>("modeList");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("rows");
        IniMng::release();
        const QStringList defaults = ini()->stringListValue(IniKey::FRM_MODE_LIST);
        QTest::newRow("a file entry") << defaults << 0 << QStringList{"ファイル - AvgHash", "ファイル - FAST"};
        QTest::newRow("a group entry") << defaults << 4 << QStringList{"DirZip-Binary", "フォルダZIP - FAST"};
        QTest::newRow("equal texts") << QStringList{"BIN_FILE", "BIN_GROUP", "BIN_FILE", "BIN_FILE"} << 3
                                     << QStringList{"File-Binary", "File-Binary(2)"};
    }
    void offersEntriesOfTheLayout()
    {
        QFETCH(QStringList, modeList);
        QFETCH(int, current);
        QFETCH(QStringList, rows);
        ini()->setStringList(IniKey::FRM_MODE_LIST, modeList);
        Window w;
        w.modeActions().at(current)->trigger();
        QCOMPARE(w.currentMode(), current);
        Chooser seen;
        answerChooser(seen, [](DlgGroupSelect* dlg) { press(dlg, QDialogButtonBox::Cancel); });
        w.actSearchConvert->trigger();
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QString("Select Mode"));
        QCOMPARE(seen.rows, rows);
        QCOMPARE(seen.currentRow, 0);
        QCOMPARE(w.currentMode(), current);
        QVERIFY(!w.isBusy());
        QVERIFY(!TestSupport::readFile(tmp.filePath("log.txt")).contains("DataTr"));
    }

    // With no other entry of its layout nothing is shown; Escape converts nothing either, even
    // where the current entry's text, which it leaves as the answer, is also a candidate's.
    void noChoiceConvertsNothing()
    {
        ini()->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE", "BIN_GROUP"});
        {
            Window w;
            Chooser seen;
            answerChooser(seen, [](DlgGroupSelect* dlg) { dlg->reject(); });
            w.actModeConvert->trigger();
            QTest::qWait(100);
            QVERIFY(!seen.shown);
            QApplication::processEvents();
        }
        ini()->setStringList(IniKey::FRM_MODE_LIST, {"BIN_FILE", "BIN_FILE"});
        Window w;
        Chooser seen;
        answerChooser(seen, [](DlgGroupSelect* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
        w.actSearchConvert->trigger();
        QVERIFY(seen.shown);
        QCOMPARE(w.currentMode(), 0);
        QVERIFY(!w.isBusy());
    }

    // A run: the target entry becomes current, the window is busy and the target frame's
    // table locked until the end; the target gets the data and the frame its new edges.
    void convertRunsToTheEnd()
    {
        Window w;
        fill(w.frame(0)->data(), 3);
        Data* from = w.frame(0)->data();
        Edge* raised = from->newEdge(from->nodeAt(0, 1), from->nodeAt(2, 1), true);
        QVERIFY(raised);
        raised->level = 5;
        Chooser seen;
        answerChooser(seen, [](DlgGroupSelect* dlg) { press(dlg, QDialogButtonBox::Ok, 0); });
        w.actSearchConvert->trigger();
        QVERIFY(seen.shown);

        DataFrm* to = w.frame(1);
        QCOMPARE(w.currentMode(), 1);
        QCOMPARE(IniMng::getInt(IniKey::I_MODE), 1);
        QVERIFY(w.modeActions().at(1)->isChecked());
        QVERIFY(w.isBusy());
        QVERIFY(!w.actSearchConvert->isEnabled());
        QVERIFY(w.buttonStop->isVisibleTo(&w));
        QCOMPARE(to->calls.mid(to->calls.indexOf("slotReView")),
                 QStringList({"slotReView", "lockTableSortForThread", "setTableSortingDisable"}));
        to->calls.clear();

        QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 20000);
        QCOMPARE(to->calls,
                 QStringList({"unlockTableSortForThread", "setTableSortingEnable", "slotTableVScrollValueChanged:0",
                              "slotViewResizeRC:0", "updateAlwaysDataInfo"}));
        QCOMPARE(to->data()->nodeCount(Data::SIDE_SELF), 3);
        QCOMPARE(to->data()->edgeCount(Data::SIDE_SELF), 2); // the raised pair and the alike pair
        QCOMPARE(to->newEdges, 2);
        QVERIFY(w.actSearchConvert->isEnabled());
        QVERIFY(!w.buttonStop->isVisibleTo(&w));
        QVERIFY(w.statusBar()->currentMessage().endsWith(" [sec]"));
        const QByteArray log = TestSupport::readFile(tmp.filePath("log.txt"));
        QVERIFY(log.contains("INFO     DataTr\nINFO       From imode=0 / mode=BIN_FILE\n"
                             "INFO       To   imode=1 / mode=AVGHASH_FILE\nINFO       mem:"));
        QVERIFY(log.contains("INFO       time:"));
    }

    // A source file gone since its search is not converted, and the end says how many.
    void goneFilesAreCountedAtTheEnd()
    {
        Window w;
        fill(w.frame(0)->data(), 3);
        QVERIFY(QFile::remove(tmp.filePath("pics/f2.png")));
        Chooser seen;
        answerChooser(seen, [](DlgGroupSelect* dlg) { press(dlg, QDialogButtonBox::Ok, 0); });
        w.actSearchConvert->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 20000);
        QCOMPARE(w.frame(1)->data()->nodeCount(Data::SIDE_SELF), 2);
        const QString end = w.statusBar()->currentMessage();
        QVERIFY2(end.startsWith("1 nodes not converted, see the log / ") && end.endsWith(" [sec]"), qPrintable(end));
        QVERIFY(TestSupport::readFile(tmp.filePath("log.txt"))
                    .contains("Left out, no longer exists, not converted: " + tmp.filePath("pics/f2.png").toUtf8()));
    }

    // The Stop button ends a running conversion early; a close while one runs stops it and
    // waits for it before the frames go.
    void stopAndCloseEndTheRun()
    {
        auto started = [](Window& w) {
            w.modeActions().at(0)->trigger(); // the entry the run before ended in is current now
            Chooser seen;
            answerChooser(seen, [](DlgGroupSelect* dlg) { press(dlg, QDialogButtonBox::Ok, 0); });
            w.actSearchConvert->trigger();
            return seen.shown && w.isBusy();
        };
        {
            Window w;
            fill(w.frame(0)->data(), 120);
            QVERIFY(started(w));
            QTRY_VERIFY_WITH_TIMEOUT(w.frame(1)->data()->nodeCount(1) > 2, 10000);
            w.buttonStop->click();
            QTRY_VERIFY_WITH_TIMEOUT(!w.isBusy(), 3000);
            QVERIFY(w.frame(1)->data()->nodeCount(1) < 120);
            // a stopped run is no success
            QVERIFY2(w.statusBar()->currentMessage().startsWith("conversion stopped, the result is partial / "),
                     qPrintable(w.statusBar()->currentMessage()));
            QVERIFY(TestSupport::readFile(tmp.filePath("log.txt")).contains("STOP DatTr"));
        }
        Window w;
        fill(w.frame(0)->data(), 120);
        QVERIFY(started(w));
        QTRY_VERIFY_WITH_TIMEOUT(w.frame(1)->data()->nodeCount(1) > 2, 10000);
        QPointer<Frm> target = w.frame(1);
        QElapsedTimer clock;
        clock.start();
        w.close();
        QVERIFY(w.isShutDown());
        QVERIFY(target.isNull());
        // the rest of the run would take seconds (120 nodes of 30 ms each at least)
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_MAIN(TestMWRuvoConvert)
#include "TestMWRuvoConvert.moc"
