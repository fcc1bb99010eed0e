/*
 * Checks the colour helpers of AuxGui against fixed expectations: the colour made from a
 * similarity value, and the colours put on widgets and table items. The value tests call
 * simValColor() directly, first over a data table and then at both ends of its range. The widget
 * tests build a parentless widget, apply a helper and read the palette back for every colour
 * group. No state passes from one test to the next.
 */
#include "gui/common/AuxGui.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidgetItem>
#include <QtTest>

#include <limits>

namespace {
// A palette stores its colours per group, so a helper that set the active group alone would look
// right until the widget was disabled or its window lost focus.
const QList<QPalette::ColorGroup> GROUPS{QPalette::Active, QPalette::Inactive, QPalette::Disabled};
}

class TestAuxGui : public QObject
{
    Q_OBJECT
private slots:
    void simValHue_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("hue");
        QTest::newRow("0 is red") << 0.0f << 0;
        QTest::newRow("0.5 is green") << 0.5f << 120;
        QTest::newRow("1 is blue") << 1.0f << 240;
        // 0.999 * 240 is 239.76, so rounding would give 240 and fail here.
        QTest::newRow("truncated, not rounded") << 0.999f << 239;
        QTest::newRow("small value") << 0.0042f << 1;
        QTest::newRow("below 0 clamps") << -0.5f << 0;
        QTest::newRow("above 1 clamps") << 1.5f << 240;
        // NaN compares false with every bound, so a clamp made of plain comparisons can let it
        // through; red is the expected result.
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    }
    void simValHue()
    {
        QFETCH(float, value);
        QFETCH(int, hue);
        const QColor c = AuxGui::simValColor(value);
        QCOMPARE(c.hsvHue(), hue);
        // lightened to 150 %: full value, saturation halved
        QCOMPARE(c.value(), 255);
        // Lightening by 150 % takes the value from 255 to about 382; the 127 above the maximum
        // comes off the saturation, leaving 128. The tolerance of one allows for integer rounding.
        QVERIFY2(qAbs(c.hsvSaturation() - 128) <= 1, qPrintable(QString::number(c.hsvSaturation())));
        QCOMPARE(c.alpha(), 255);
    }

    void simValClampsToTheEnds()
    {
        QCOMPARE(AuxGui::simValColor(-0.5f).rgba(), AuxGui::simValColor(0.0f).rgba());
        QCOMPARE(AuxGui::simValColor(1.5f).rgba(), AuxGui::simValColor(1.0f).rgba());
        // a light red: red full, green and blue about half
        const QColor red = AuxGui::simValColor(0.0f).toRgb();
        QCOMPARE(red.red(), 255);
        QVERIFY(qAbs(red.green() - 127) <= 1 && red.green() == red.blue());
    }

    void setAndResetColor()
    {
        QLabel label;
        AuxGui::setColor(&label, QColor("#000000"), QColor("#ff8080"));
        QVERIFY(label.autoFillBackground());
        for (QPalette::ColorGroup g : GROUPS) {
            QCOMPARE(label.palette().color(g, label.foregroundRole()), QColor("#000000"));
            QCOMPARE(label.palette().color(g, label.backgroundRole()), QColor("#ff8080"));
        }
        // The reset gives fixed black on white, not the palette the label had before setColor().
        AuxGui::resetColor(&label);
        QVERIFY(!label.autoFillBackground());
        for (QPalette::ColorGroup g : GROUPS) {
            QCOMPARE(label.palette().color(g, label.foregroundRole()), QColor(Qt::black));
            QCOMPARE(label.palette().color(g, label.backgroundRole()), QColor(Qt::white));
        }
    }

    void setTextColorStartsFromAFreshPalette()
    {
        QLineEdit edit;
        QPalette earlier = edit.palette();
        earlier.setColor(QPalette::WindowText, Qt::red);
        earlier.setColor(QPalette::Window, Qt::green);
        edit.setPalette(earlier);
        AuxGui::setTextColor(&edit, QColor("#000000"), QColor("#ffa0a0"));
        const QLineEdit plain;
        for (QPalette::ColorGroup g : GROUPS) {
            QCOMPARE(edit.palette().color(g, QPalette::Text), QColor("#000000"));
            QCOMPARE(edit.palette().color(g, QPalette::Base), QColor("#ffa0a0"));
            // the earlier colours are gone: the rest is as on a plain line edit
            QCOMPARE(edit.palette().color(g, QPalette::Window), plain.palette().color(g, QPalette::Window));
            QCOMPARE(edit.palette().color(g, QPalette::WindowText), plain.palette().color(g, QPalette::WindowText));
        }
    }

    void setItemColor()
    {
        QTableWidgetItem item("x");
        AuxGui::setItemColor(&item, QColor("#000000"), QColor("#32cd32"));
        QCOMPARE(item.foreground().color(), QColor("#000000"));
        // An unset brush is already black but has no pattern, so the colour check alone would pass
        // on an untouched item.
        QCOMPARE(item.foreground().style(), Qt::SolidPattern);
        QCOMPARE(item.background().color(), QColor("#32cd32"));
        QCOMPARE(item.background().style(), Qt::SolidPattern);
    }
};

QTEST_MAIN(TestAuxGui)
#include "TestAuxGui.moc"
