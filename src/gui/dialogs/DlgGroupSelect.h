#pragma once

// A small modal dialog that picks one name from a list and hands the choice back in a string
// the caller owns. The caller fills it with setList or setListWithNull, sets a title if it
// wants one, runs exec() and reads its string: the chosen name, the empty string for the
// "(NULL)" row, or "--99--" after Cancel. Closing with Escape or the window's close button
// leaves the string as the caller preset it. The dialog's own result code means nothing.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QAbstractButton;

namespace Ui {
class DlgGroupSelectBase;
}

class DlgGroupSelect : public QDialog
{
    Q_OBJECT
public:
    // The answer after Cancel.
    static const QString CANCELLED;

    explicit DlgGroupSelect(QWidget* parent = nullptr);
    ~DlgGroupSelect() override;

    // Fills the list with names and makes current the first row equal to *answer (exact,
    // case-sensitive), else row 0. The dialog writes its answer into *answer.
    void setList(const QStringList& names, QString* answer);
    // The same with the row "(NULL)" first; the preset is looked for among the names after it,
    // and OK on the "(NULL)" row answers the empty string.
    void setListWithNull(const QStringList& names, QString* answer);

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    void fill(const QStringList& names, QString* answer, bool bNull);

    std::unique_ptr<Ui::DlgGroupSelectBase> ui;
    QString* answer = nullptr; // the caller's, not owned
    bool withNull = false;
};
