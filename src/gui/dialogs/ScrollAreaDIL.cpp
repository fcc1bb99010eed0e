/*
 * Maps presses, drags and wheel turns to scroll bar changes or signals, chosen by iClickMode and
 * iWheelMode. Zooming and page turning are only signalled, while scrolling is done here. A mode 0
 * drag depends on the press having stored the pointer and the scroll values first.
 */
#include "gui/dialogs/ScrollAreaDIL.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

ScrollAreaDIL::ScrollAreaDIL(QWidget* parent) : QScrollArea(parent) {}

int ScrollAreaDIL::wheelStep(int delta, bool reverse, float sensitive)
{
    // A delta of 120 gives 15, so -15 unless reversed; at sensitivity 0.5 that is -7.5, which
    // becomes -7.
    const int d = delta / 8;
    return int(float(reverse ? d : -d) * sensitive);
}

void ScrollAreaDIL::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    switch (iClickMode) {
    case 0:
        ptPress = event->localPos().toPoint();
        iHValuePress = horizontalScrollBar()->value();
        iVValuePress = verticalScrollBar()->value();
        break;
    case 1:
        if (button == Qt::LeftButton)
            bClickReverse ? emit sig_zoomOut() : emit sig_zoomIn();
        else if (button == Qt::RightButton)
            bClickReverse ? emit sig_zoomIn() : emit sig_zoomOut();
        break;
    case 2:
        if (button == Qt::LeftButton)
            bClickReverse ? emit sig_prevPage() : emit sig_nextPage();
        else if (button == Qt::RightButton)
            bClickReverse ? emit sig_nextPage() : emit sig_prevPage();
        break;
    default:
        break;
    }
    event->accept();
}

void ScrollAreaDIL::mouseMoveEvent(QMouseEvent* event)
{
    // Without the button test, a move with mouse tracking on would scroll from an old press
    // position.
    if (iClickMode != 0 || event->buttons() == Qt::NoButton)
        return;
    const QPoint p = event->localPos().toPoint();
    // Unreversed, a pointer going from x 50 to 30 gives dx 20 and the picture follows it; reversed
    // gives -20.
    const int dx = bClickReverse ? p.x() - ptPress.x() : ptPress.x() - p.x();
    const int dy = bClickReverse ? p.y() - ptPress.y() : ptPress.y() - p.y();
    horizontalScrollBar()->setValue(iHValuePress + dx);
    verticalScrollBar()->setValue(iVValuePress + dy);
    event->accept();
}

void ScrollAreaDIL::wheelEvent(QWheelEvent* event)
{
    const bool reverse = bWheelReverse;
    const int step = wheelStep(event->angleDelta().y(), reverse, fWheelSensitive);
    switch (iWheelMode) {
    case 0:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        break;
    case 1:
        // Unreversed, a delta of 120 makes the step negative and so zooms out.
        step > 0 ? emit sig_zoomIn() : emit sig_zoomOut();
        break;
    case 2:
        step > 0 ? emit sig_nextPage() : emit sig_prevPage();
        break;
    default:
        break;
    }
    event->accept();
}
