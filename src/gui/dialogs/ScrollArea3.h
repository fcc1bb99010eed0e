#pragma once

// The image viewer's overview pane D. A drag over the overview asks for pane C's scroll
// position to follow, converted from overview pixels to displayed pixels of C by dScale; a
// wheel turn asks for the vertical position -(delta / 8). Both go out as sigScrollStep with
// absolute scroll values.

#include <QPoint>
#include <QScrollArea>

class ScrollArea3 : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea3(QWidget* parent = nullptr);

    QPoint posPress;              // the pointer at the press, in the pane's coordinates
    QScrollArea* areaC = nullptr; // the pane whose scroll values a drag starts from
    int iPressH = 0;              // pane C's scroll values at the press
    int iPressV = 0;
    double dScale = 1.0; // overview pixels per displayed pixel of pane C

signals:
    void sigScrollStep(int ix, int iy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Left to the viewer (the default would take it as a press).
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
