#pragma once

// A push button that tells which mouse button pressed it: a left press emits sig_clickL, a
// right press sig_clickR. It acts on the press and ignores the event afterwards, so it never
// emits clicked() and a right press opens no context menu of its own.

#include <QPushButton>

class PushButtonExt : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButtonExt(QWidget* parent = nullptr);

signals:
    void sig_clickL();
    void sig_clickR();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
