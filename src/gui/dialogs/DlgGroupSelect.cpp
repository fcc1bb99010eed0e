/*
 * Both setters go through fill, which stores the caller's string and whether row 0 is the "(NULL)"
 * row; the button handler reads the same two members to turn the current row back into an answer.
 */
#include "gui/dialogs/DlgGroupSelect.h"

#include "ui_DlgGroupSelectBase.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QListWidget>

const QString DlgGroupSelect::CANCELLED = QStringLiteral("--99--");

DlgGroupSelect::DlgGroupSelect(QWidget* parent) : QDialog(parent), ui(new Ui::DlgGroupSelectBase)
{
    ui->setupUi(this);
    ui->list->setAlternatingRowColors(true);
}

DlgGroupSelect::~DlgGroupSelect() = default;

void DlgGroupSelect::setList(const QStringList& names, QString* answer)
{
    fill(names, answer, false);
}

void DlgGroupSelect::setListWithNull(const QStringList& names, QString* answer)
{
    fill(names, answer, true);
}

void DlgGroupSelect::fill(const QStringList& names, QString* answer, bool bNull)
{
    withNull = bNull;
    this->answer = answer;
    ui->list->clear();
    if (withNull)
        ui->list->addItem(tr("(NULL)"));
    ui->list->addItems(names);
    const int k = answer ? names.indexOf(*answer) : -1;
    // With the "(NULL)" row in front each name sits one row lower: a preset found at index 2
    // selects row 3.
    ui->list->setCurrentRow(k < 0 ? 0 : k + (withNull ? 1 : 0));
}

void DlgGroupSelect::on_buttonBox_clicked(QAbstractButton* button)
{
    switch (ui->buttonBox->buttonRole(button)) {
    case QDialogButtonBox::AcceptRole:
        if (answer) {
            const int row = ui->list->currentRow();
            // Decided by position, so a name that itself reads "(NULL)" is still returned as text.
            if (withNull && row == 0)
                *answer = QString();
            else if (QListWidgetItem* item = ui->list->currentItem())
                *answer = item->text();
            else
                *answer = CANCELLED; // an empty list offers nothing to choose
        }
        break;
    case QDialogButtonBox::RejectRole:
        if (answer)
            *answer = CANCELLED;
        break;
    default:
        break;
    }
    // Cancel ends here too, which is why the string has to carry the outcome.
    accept();
}
