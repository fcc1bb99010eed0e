/*
 * Builds the row menu and forwards its actions as the table's signals. A concrete table class
 * calls buildMenu() in its constructor, which must happen before the first context menu event
 * because that handler uses popupMenu unchecked.
 */
#include "gui/fileview/DFVTableWidget.h"

#include "gui/common/AuxGui.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

DFVTableWidget::DFVTableWidget(QWidget* parent) : QTableWidget(parent) {}

void DFVTableWidget::buildMenu()
{
    // the texts live with this class; a table class may still word one its own way
    auto shown = [this](const char* text) {
        // metaObject() is virtual, and during construction it yields the class whose constructor
        // is running; called from the base constructor, buildMenu() would not see the derived
        // class.
        return AuxGui::trChain(metaObject(), &QTableWidget::staticMetaObject, text);
    };
    popupMenu = new QMenu(this);
    actView = new QAction(shown(QT_TR_NOOP("View")), this);
    actRename = new QAction(shown(QT_TR_NOOP("Rename ...")), this);
    actDelete = new QAction(shown(QT_TR_NOOP("Delete")), this);
    actReNumber = new QAction(shown(QT_TR_NOOP("ReNumber ...")), this);
    popupMenu->addAction(actView);
    popupMenu->addSeparator();
    popupMenu->addAction(actRename);
    popupMenu->addAction(actDelete);
    popupMenu->addSeparator();
    popupMenu->addAction(actReNumber);
    connect(actView, &QAction::triggered, this, &DFVTableWidget::sigPopupView);
    connect(actRename, &QAction::triggered, this, &DFVTableWidget::sigPopupRename);
    connect(actDelete, &QAction::triggered, this, &DFVTableWidget::sigPopupDelete);
    connect(actReNumber, &QAction::triggered, this, &DFVTableWidget::sigPopupRenumDetail);
}

void DFVTableWidget::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // exec() blocks until the menu closes, so the connected slots normally run before it returns.
    popupMenu->exec(event->globalPos());
}

DFVBTableWidget22::DFVBTableWidget22(QWidget* parent) : DFVTableWidget(parent)
{
    buildMenu();
}
