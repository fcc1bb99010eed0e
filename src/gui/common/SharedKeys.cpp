/*
 * Keeps the offered actions and the joined windows in two lists, so that offer and join work in
 * either order. Both hold QPointers, which turn null when their object is destroyed.
 */
#include "gui/common/SharedKeys.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace {

QList<QPointer<QAction>> offered;
QList<QPointer<QWidget>> joined;

} // namespace

namespace SharedKeys {

void offer(const QList<QAction*>& actions)
{
    // Withdrawal must come before the clear, since offered alone records what the windows were
    // given.
    for (const QPointer<QWidget>& w : joined) {
        if (!w)
            continue;
        for (const QPointer<QAction>& a : offered)
            if (a)
                w->removeAction(a);
    }
    offered.clear();
    for (QAction* a : actions)
        offered.append(a);
    for (const QPointer<QWidget>& w : joined)
        if (w)
            for (QAction* a : actions)
                w->addAction(a);
}

void join(QWidget* window)
{
    if (!window)
        return;
    joined.removeAll(QPointer<QWidget>());
    joined.append(window);
    for (const QPointer<QAction>& a : offered)
        if (a)
            window->addAction(a);
}

} // namespace SharedKeys
