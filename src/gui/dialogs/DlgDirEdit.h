#pragma once

// The folder-name editor: the process-wide, modeless tool window in which the user gives one
// folder a new name. The folder's path below a root folder is shown as a chain of nested
// items; one click puts the chosen part before the name ("└>"), in place of it ("↓") or after
// it ("<┘"), or the typed name is applied. The dialog never touches the disk: it asks its
// owner with sig_renamePath and waits for the owner to call setDir again.
//
// A composed name is checked before anything is asked: an empty name, ".", "..", or a name
// that holds "/", "\" or NUL is refused with a message, because it would rename the folder
// to a sibling "(1)", leave its folder or move it elsewhere. GUI thread only.

#include "ui_DlgDirEditBase.h"

#include <QDialog>
#include <QString>

class DlgDirEdit : public QDialog
{
    Q_OBJECT
public:
    explicit DlgDirEdit(QWidget* parent = nullptr);

    // Shows the folder dpath, its parts taken relative to root when root exists.
    void setDir(const QString& dpath, const QString& root);

    const QString& dirPath() const { return dpath; }
    const QString& rootPath() const { return dpathRoot; }

    // True when name can become a folder's last path part (AuxFile::isPlainName).
    static bool isValidName(const QString& name);

signals:
    void sig_renamePath(QString dpathFrom, QString dpathTo);
    void sig_returnPrev();
    void sig_returnNext();
    void sig_returnClose();

public slots:
    void on_btnAddS_clicked(bool checked = false);
    void on_btnSet_clicked(bool checked = false);
    void on_btnAddE_clicked(bool checked = false);
    void on_btnRename_clicked(bool checked = false);
    void on_editDname_returnPressed();
    void on_btnPrev_clicked(bool checked = false);
    void on_btnNext_clicked(bool checked = false);
    void on_btnClose_clicked(bool checked = false);
    void slotShortCurPrev();
    void slotShortCurNext();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // An information box with an OK button. Tests replace it.
    virtual void showInformation(const QString& title, const QString& text);

private:
    // The text of the current item of the chain; empty, after telling the user, when none.
    QString selectedPart();
    // Asks for the rename of dpath to the new name in the same parent folder, made unique,
    // unless that is dpath itself; false (after telling the user) when the name is refused.
    bool requestRename(const QString& name);
    // The parent path and the old name of dpath.
    QString parentOfDir() const;
    QString nameOfDir() const;

    Ui_DlgDirEditBase ui;
    QString dpath;
    QString dpathRoot;
};

// The process-wide folder-name editor, created without a parent on first use.
DlgDirEdit* getDlgDirEdit();
