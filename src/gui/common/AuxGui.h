#pragma once

// Colours of widgets and table items, and texts translated along a class chain.

#include <QColor>
#include <QString>

struct QMetaObject;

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

} // namespace AuxGui
