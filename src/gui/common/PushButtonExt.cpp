/*
 * Turns mouse presses into one signal per button, bypassing QPushButton's own press handling.
 */
#include "gui/common/PushButtonExt.h"

#include <QMouseEvent>

PushButtonExt::PushButtonExt(QWidget* parent) : QPushButton(parent) {}

void PushButtonExt::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit sig_clickL();
    else if (event->button() == Qt::RightButton)
        emit sig_clickR();
    // An ignored press propagates to the parent widget.
    event->ignore();
}
