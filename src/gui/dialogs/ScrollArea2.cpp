/*
 * Scrolls the pane by dragging. The press stores the pointer and both scroll values, and each move
 * computes its target from those stored values rather than from the last move, so clamping at an
 * edge adds up no drift.
 */
#include "gui/dialogs/ScrollArea2.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

ScrollArea2::ScrollArea2(QWidget* parent) : QScrollArea(parent) {}

void ScrollArea2::mousePressEvent(QMouseEvent* event)
{
    posPress = event->localPos().toPoint();
    iPressH = horizontalScrollBar()->value();
    iPressV = verticalScrollBar()->value();
    event->accept();
}

void ScrollArea2::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// Moves arrive only while a button is held (no mouse tracking).
void ScrollArea2::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->localPos().toPoint();
    // Pressed at x 100 with scroll value 40, a move to x 70 sets 40 + 30 = 70.
    horizontalScrollBar()->setValue(iPressH + (posPress.x() - p.x()));
    verticalScrollBar()->setValue(iPressV + (posPress.y() - p.y()));
    event->accept();
}

void ScrollArea2::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(delta / 8);
    event->accept();
}

void ScrollArea2::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}
