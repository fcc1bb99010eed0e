#pragma once

// The renumbering dialog of a file view: gives every file of one side a new name made of a
// prefix, a running number of at least iDigit digits and the file's own suffix, numbered in
// the order the user picks (as given, by name, by the number in the name, by modification time
// or by size, ascending or descending), with a preview of old and new names. It changes nothing
// on disk: after exec() returns 1 the caller's fromList holds the old names in the chosen order
// and toList, position by position, their new names.

#include "ui_DlgFileRenameDetailBase.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAbstractButton;

class DlgFileRenameDetailBase : public QDialog, public Ui_DlgFileRenameDetailBase
{
    Q_OBJECT
public:
    // The sort types.
    enum SortType
    {
        SORT_NONE = 0,
        SORT_ASCII = 1,
        SORT_NUM = 2,
        SORT_DATE = 3,
        SORT_SIZE = 4,
    };

    explicit DlgFileRenameDetailBase(QWidget* parent = nullptr);
    ~DlgFileRenameDetailBase() override;

    QString strDpath;
    QStringList* fromList = nullptr; // the caller's; every sort reorders it
    QStringList* toList = nullptr;   // the caller's; entry i is the new name of fromList[i]
    QString strPrefix;
    int iDigit = 3;
    int iStart = 1;
    bool bSortAsc = true;
    int iSortType = SORT_NONE;

    // Takes the folder and the two lists (kept alive by the caller while the dialog is used),
    // reads prefix, digits and start from the first name, sorts and makes the new names.
    void setData(const QString& dpath, QStringList* from, QStringList* to);
    // Reorders fromList by iSortType and bSortAsc and refills the preview.
    void sortList();
    // Rebuilds toList and the "To" column.
    void makeNewNames();

private slots:
    void on_prefixLineEdit_editingFinished();
    void on_digitSpin_valueChanged(int i);
    void on_startSpin_valueChanged(int i);
    void on_sortGroupBox_clicked(bool checked);
    void on_sortOrderButtonGroup_buttonPressed(QAbstractButton* button);
    void on_sortTypeButtonGroup_buttonPressed(QAbstractButton* button);
    void on_sortPushButton_pressed();
    void on_dialogButtonBox_clicked(QAbstractButton* button);

private:
    void refillTable();
    // Rows shown by the position of their entry in fromList (the user may have sorted the view).
    int rowOfEntry(int i) const;
};
