#pragma once

// The picture pane of the image list: a scroll area that turns mouse presses, drags and wheel
// turns into scrolling, zoom steps or page turns, by the actions chosen for clicks and for the
// wheel. Mode 0 moves the picture, 1 zooms, 2 turns pages; "reversed" swaps the directions.
// Any other mode (-1 before the dialog sets one) does nothing.

#include <QPoint>
#include <QScrollArea>

class ScrollAreaDIL : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollAreaDIL(QWidget* parent = nullptr);

    void setClickAct(int mode, bool reverse)
    {
        iClickMode = mode;
        bClickReverse = reverse;
    }
    void setWheelAct(int mode, bool reverse)
    {
        iWheelMode = mode;
        bWheelReverse = reverse;
    }
    void setWheelSensitive(float value) { fWheelSensitive = value; }

    int clickMode() const { return iClickMode; }
    bool clickReverse() const { return bClickReverse; }
    int wheelMode() const { return iWheelMode; }
    bool wheelReverse() const { return bWheelReverse; }
    float wheelSensitive() const { return fWheelSensitive; }

    // The scroll step of one wheel event: delta / 8 (truncated), negated unless reversed,
    // times the sensitivity, truncated toward zero.
    static int wheelStep(int delta, bool reverse, float sensitive);

signals:
    void sig_zoomIn();
    void sig_zoomOut();
    void sig_nextPage();
    void sig_prevPage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint ptPress{0, 0};
    int iHValuePress = 0;
    int iVValuePress = 0;
    int iClickMode = -1;
    bool bClickReverse = false;
    int iWheelMode = -1;
    bool bWheelReverse = false;
    float fWheelSensitive = 1.0f;
};
