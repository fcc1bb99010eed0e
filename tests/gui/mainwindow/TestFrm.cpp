// The frame base and the result form that every result frame shares.
#include "gui/frames/Frm.h"
#include "gui/frames/FrmResultBase.h"

#include <QGridLayout>
#include <QTableWidget>
#include <QtTest>

namespace {

// Overrides only slotDeleteQueryInfo, and with an empty body, so every answer the tests read from
// it comes from the base class.
class PlainFrm : public Frm
{
public:
    void slotDeleteQueryInfo() override {}
};

} // namespace

class TestFrm : public QObject
{
    Q_OBJECT
private slots:
    void formOnUnnamedFrame()
    {
        // The frame has no object name, so setupUi gives it the form's own; formKeepsFrameName
        // covers the other case.
        QFrame frame;
        Ui_FrmResultBase ui;
        ui.setupUi(&frame);
        QCOMPARE(frame.objectName(), QStringLiteral("FrmResultBase"));
        QCOMPARE(frame.size(), QSize(502, 264));
        QCOMPARE(frame.frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame.frameShadow(), QFrame::Raised);
        QCOMPARE(ui.gridLayout->objectName(), QStringLiteral("gridLayout"));
        QCOMPARE(ui.gridLayout->spacing(), 0);
        QCOMPARE(ui.gridLayout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(ui.table->objectName(), QStringLiteral("table"));
        QCOMPARE(ui.table->parentWidget(), &frame);
        // With spacing and margins both 0, the table in cell (0, 0) fills the frame to its border.
        QCOMPARE(ui.gridLayout->itemAtPosition(0, 0)->widget(), ui.table);
        QCOMPARE(ui.table->columnCount(), 2);
        QCOMPARE(ui.table->horizontalHeaderItem(0)->text(), QStringLiteral("c1"));
        QCOMPARE(ui.table->horizontalHeaderItem(1)->text(), QStringLiteral("c2"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("FrmResultBase"));
    }

    void formKeepsFrameName()
    {
        QFrame frame;
        // The name is set before setupUi, which must then leave it alone: a named frame keeps its
        // name, and lookups by object name still work.
        frame.setObjectName(QStringLiteral("FrmBinGroup"));
        Ui_FrmResultBase ui;
        ui.setupUi(&frame);
        QCOMPARE(frame.objectName(), QStringLiteral("FrmBinGroup"));
    }

    // What the window relies on of a page that overrides nothing: it counts as edited, has no
    // data file and no data set, and its saves and loads report success.
    void defaults()
    {
        PlainFrm frm;
        QVERIFY(frm.slotIsEdit());
        QVERIFY(frm.slotGetDataPath().isEmpty());
        QVERIFY(frm.data() == nullptr);
        QVERIFY(frm.strViewInfo().isEmpty());
        // Success here cannot come from reading a file, so a true from these calls says only that
        // the page does not override them.
        QVERIFY(frm.slotLoad(QStringLiteral("/nowhere/x.bf.ruvo")));
        QVERIFY(frm.slotLoadAdd(QStringLiteral("/nowhere/x.bf.ruvo")));
        QVERIFY(frm.slotSave(QStringLiteral("/nowhere/x.bf.ruvo")));
        QVERIFY(frm.slotSave(QStringLiteral("/nowhere/x.bf.ruvo"), true));
        QVERIFY(frm.slotSaveAsComp(QStringLiteral("/nowhere/x.bf.ruvo")));
        QVERIFY(frm.slotSaveAsUseCache(QStringLiteral("/nowhere/x.bf.ruvo")));
        QVERIFY(frm.parentWidget() == nullptr);
    }

    // The operations are slots too, so the window can connect to them by signature.
    void operationsAreSlots_data()
    {
        // Signatures are written in Qt's normalized form, without spaces or parameter names,
        // because indexOfSlot compares them as text.
        QTest::addColumn<QString>("signature");
        QTest::newRow("stop") << "slotProgressStop(bool)";
        QTest::newRow("query") << "slotSearchQuery(QStringList)";
        QTest::newRow("delete query") << "slotDeleteQueryInfo()";
        QTest::newRow("column") << "slotPopupViewColumnLevelE(bool)";
        QTest::newRow("scroll") << "slotTableVScrollValueChanged(int)";
        // moc lists a slot that has default arguments once more without them, so the short
        // signature can be found and connected as well.
        QTest::newRow("resize default") << "slotViewResizeRC()";
    }
    void operationsAreSlots()
    {
        QFETCH(QString, signature);
        // indexOfSlot returns -1 for a signature that is not a slot, be it absent or a plain
        // method; 0 is a valid index.
        QVERIFY(Frm::staticMetaObject.indexOfSlot(signature.toLatin1().constData()) >= 0);
    }
};

// QTEST_MAIN supplies the application object, which must exist before any frame or form can be
// built.
QTEST_MAIN(TestFrm)
#include "TestFrm.moc"
