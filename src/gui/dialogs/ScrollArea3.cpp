/*
 * Turns drags and wheel turns into sigScrollStep without moving any scroll bar itself. The press
 * takes areaC's scroll values as the base that later moves add to.
 */
#include "gui/dialogs/ScrollArea3.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

ScrollArea3::ScrollArea3(QWidget* parent) : QScrollArea(parent) {}

void ScrollArea3::mousePressEvent(QMouseEvent* event)
{
    posPress = event->localPos().toPoint();
    if (areaC) {
        iPressH = areaC->horizontalScrollBar()->value();
        iPressV = areaC->verticalScrollBar()->value();
    }
    event->accept();
}

void ScrollArea3::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ScrollArea3::mouseMoveEvent(QMouseEvent* event)
{
    // Accepted before the scale test, so a drag without a usable scale is consumed too.
    event->accept();
    // without an overview there is no scale to convert by
    if (!(dScale > 0.0))
        return;
    const QPoint p = event->localPos().toPoint();
    // With dScale 0.25, a travel of 10 pixels adds 40; the cast truncates toward zero.
    const int ix = int((p.x() - posPress.x()) / dScale) + iPressH;
    const int iy = int((p.y() - posPress.y()) / dScale) + iPressV;
    emit sigScrollStep(ix, iy);
}

void ScrollArea3::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    emit sigScrollStep(0, -(delta / 8));
    event->accept();
}

void ScrollArea3::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->ignore();
}
