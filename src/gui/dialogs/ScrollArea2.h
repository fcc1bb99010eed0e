#pragma once

// The scroll panes of the image viewer's pictures A, B and the comparison C. A drag moves the
// picture with the pointer; a wheel turn sets the pane's scroll position to (0, delta / 8),
// an absolute value rather than a step. Double clicks are left to the viewer (ignored here).

#include <QPoint>
#include <QScrollArea>

class ScrollArea2 : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea2(QWidget* parent = nullptr);

    QPoint posPress; // the pointer at the press, in the pane's coordinates
    int iPressH = 0; // the scroll values at the press
    int iPressV = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Left to the viewer (the default would take it as a press).
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
