#pragma once

#include <QList>

class QAction;
class QWidget;

// The main window's edit keys (Undo, Redo) that also work in the windows where files are cleaned up
// (the image viewer, the file views). The main window offers its actions once; each such window
// joins when it is made, in either order. A window that holds an action reaches its shortcut while
// it is the active window, and the action runs the main window's own slot, with its questions and
// status texts.
namespace SharedKeys {

// Offers these actions to every joined window (earlier offers are withdrawn); an empty list
// withdraws them all.
void offer(const QList<QAction*>& actions);

// Adds the offered actions to the window now and to any offered later.
void join(QWidget* window);

} // namespace SharedKeys
