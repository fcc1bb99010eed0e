#pragma once

// The file table of a file-view dialog: one row per image file of a side, with its own row
// menu "View", "Rename ...", "Delete", "ReNumber ..." whose entries only emit the table's
// signals; the dialog decides what they do. A right click anywhere in the table (also below
// the last row) opens the menu. Each mode's dialog has its own table class over this one, so
// that the menu texts are translated in that class's context.

#include <QTableWidget>

class QAction;
class QContextMenuEvent;
class QMenu;

class DFVTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    QMenu* popupMenu = nullptr;
    QAction* actView = nullptr;
    QAction* actRename = nullptr;
    QAction* actDelete = nullptr;
    QAction* actReNumber = nullptr;

signals:
    void sigPopupView();
    void sigPopupRename();
    void sigPopupDelete();
    void sigPopupRenumDetail();

protected:
    // Builds the menu; the texts are translated in the context of the most derived class, so a
    // table class calls this from its own constructor.
    explicit DFVTableWidget(QWidget* parent = nullptr);
    void buildMenu();

    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The file table of the MD5 group mode's file view.
class DFVBTableWidget22 : public DFVTableWidget
{
    Q_OBJECT
public:
    explicit DFVBTableWidget22(QWidget* parent = nullptr);
};
