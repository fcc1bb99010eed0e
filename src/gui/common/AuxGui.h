#pragma once

// Colours of widgets and table items, texts translated along a class chain, and files opened
// in the desktop's programs.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

struct QMetaObject;

class QObject;
class QTableWidgetItem;
class QWidget;

namespace AuxGui {

// Colour of a similarity value: v clamped to [0, 1] maps to a hue from red (0) through green
// (0.5) to blue (1) at full saturation, lightened to 150 %.
QColor simValColor(float v);

// The widget fills its background; its foreground role gets fg and its background role bg
// in every colour group.
void setColor(QWidget* widget, const QColor& fg, const QColor& bg);

// The widget stops filling its background; foreground role black, background role white.
void resetColor(QWidget* widget);

// The widget gets a fresh default palette whose Text role is text and Base role is base.
void setTextColor(QWidget* widget, const QColor& text, const QColor& base);

// The item's foreground and background become solid brushes of fg and bg.
void setItemColor(QTableWidgetItem* item, const QColor& fg, const QColor& bg);

// The text translated in the context of the class mo, else of the classes it is built on up
// to (not including) stop, so that a shared base can hold the texts all its classes show while
// a class can still word one its own way; the text itself when no context has it.
QString trChain(const QMetaObject* mo, const QMetaObject* stop, const char* text, const char* comment = nullptr);

// Starts program with args (an argument list, never a shell string) to open a file or a folder
// in one of the desktop's programs (Platform::startOpener). What keeps it from opening it is
// logged under what and handed to tell as one translated line: at once when the program cannot
// be started ("Cannot start %1: %2"), and later, in this thread's event loop, when it ends with
// an error ("%1 ended with code %2.", "%1 crashed."), unless owner is gone by then. True when
// the program started.
bool openWith(QObject* owner, const QString& what, const QString& program, const QStringList& args,
              std::function<void(const QString& why)> tell);

} // namespace AuxGui
