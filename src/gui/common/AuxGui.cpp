/*
 * Recolours widgets and table items, looks texts up along a class chain, and launches external
 * openers. The functions keep no state between calls, and the colour setters do nothing on a null
 * target. A launch can fail at two moments, at the start or after the program has run, and
 * openWith reports both through the same tell callback.
 */
#include "gui/common/AuxGui.h"

#include "core/AuxLog.h"
#include "core/Platform.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <QBrush>
#include <QPalette>
#include <QTableWidgetItem>
#include <QWidget>

#include <algorithm>

namespace AuxGui {

QColor simValColor(float v)
{
    const float clamped = std::min(1.0f, std::max(0.0f, v));
    // The hue stops at 240 because 360 would be red again and make both ends look alike; v = 0.5
    // gives 120, green.
    const int hue = static_cast<int>(clamped * 240.0f);
    return QColor::fromHsv(hue, 255, 255, 255).lighter(150);
}

void setColor(QWidget* widget, const QColor& fg, const QColor& bg)
{
    if (!widget)
        return;
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::All, widget->foregroundRole(), fg);
    pal.setColor(QPalette::All, widget->backgroundRole(), bg);
    widget->setPalette(pal);
}

void resetColor(QWidget* widget)
{
    if (!widget)
        return;
    widget->setAutoFillBackground(false);
    QPalette pal = widget->palette();
    // Fixed colours are written, not those the widget had before setColor.
    pal.setColor(QPalette::All, widget->foregroundRole(), Qt::black);
    pal.setColor(QPalette::All, widget->backgroundRole(), Qt::white);
    widget->setPalette(pal);
}

void setTextColor(QWidget* widget, const QColor& text, const QColor& base)
{
    if (!widget)
        return;
    // Starting from a default palette means roles set earlier by setColor are not carried over.
    QPalette pal;
    pal.setColor(QPalette::All, QPalette::Text, text);
    pal.setColor(QPalette::All, QPalette::Base, base);
    widget->setPalette(pal);
}

void setItemColor(QTableWidgetItem* item, const QColor& fg, const QColor& bg)
{
    if (!item)
        return;
    item->setForeground(QBrush(fg));
    item->setBackground(QBrush(bg));
}

} // namespace AuxGui

QString AuxGui::trChain(const QMetaObject* mo, const QMetaObject* stop, const char* text, const char* comment)
{
    for (; mo && mo != stop; mo = mo->superClass()) {
        const QString t = QCoreApplication::translate(mo->className(), text, comment);
        // translate() hands back the source text when a context lacks it, so an equal result means
        // "try the superclass".
        if (t != QLatin1String(text))
            return t;
    }
    return QString::fromUtf8(text);
}

bool AuxGui::openWith(QObject* owner, const QString& what, const QString& program, const QStringList& args,
                      std::function<void(const QString& why)> tell)
{
    const QString shown = args.join(QLatin1Char(' '));
    // The callback can run long after this call, so it copies what it needs and watches owner
    // through a QPointer; a null owner leaves only the log entry.
    QPointer<QObject> alive(owner);
    auto onFailure = [alive, what, program, shown, tell](int exitCode) {
        AuxLog::warning(
            QStringLiteral("%1: %2 could not open %3: exit code %4").arg(what, program, shown).arg(exitCode));
        if (!alive || !tell)
            return;
        // A negative exit code is told as a crash; 3 gives "ended with code 3".
        tell(exitCode < 0 ? QCoreApplication::translate("AuxGui", "%1 crashed.").arg(program)
                          : QCoreApplication::translate("AuxGui", "%1 ended with code %2.").arg(program).arg(exitCode));
    };
    QString cause;
    if (Platform::startOpener(program, args, &cause, onFailure))
        return true;
    AuxLog::warning(QStringLiteral("%1: could not start %2 on %3: %4").arg(what, program, shown, cause));
    if (tell)
        tell(QCoreApplication::translate("AuxGui", "Cannot start %1: %2").arg(program, cause));
    return false;
}
