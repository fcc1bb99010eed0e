#include "gui/fileview/DFVTableWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

DFVTableWidget::DFVTableWidget(QWidget* parent) : QTableWidget(parent) {}

void DFVTableWidget::buildMenu()
{
    const char* context = metaObject()->className();
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    popupMenu = new QMenu(this);
    actView = new QAction(tr(QT_TRANSLATE_NOOP("DFVBTableWidget22", "View")), this);
    actRename = new QAction(tr(QT_TRANSLATE_NOOP("DFVBTableWidget22", "Rename ...")), this);
    actDelete = new QAction(tr(QT_TRANSLATE_NOOP("DFVBTableWidget22", "Delete")), this);
    actReNumber = new QAction(tr(QT_TRANSLATE_NOOP("DFVBTableWidget22", "ReNumber ...")), this);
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
    popupMenu->exec(event->globalPos());
}

DFVBTableWidget22::DFVBTableWidget22(QWidget* parent) : DFVTableWidget(parent)
{
    buildMenu();
}
