/*
 * Shows a folder path as a chain of items and turns clicks into rename requests and navigation
 * signals. setDir stores the path and fills the chain; the button slots compose a name from the
 * selected part and the present one, and requestRename checks it before emitting. The stored path
 * does not change after a request, so later edits build on the old name until setDir runs again.
 * Window position and size go through IniMng on each hide and show.
 */
#include "gui/dialogs/DlgDirEdit.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"

#include <QCloseEvent>
#include <QDir>
#include <QHideEvent>
#include <QMessageBox>
#include <QShortcut>
#include <QShowEvent>

namespace {

DlgDirEdit* dlgDirEdit = nullptr;

} // namespace

// The pointer is not reset when the dialog is destroyed, so callers must not delete it.
DlgDirEdit* getDlgDirEdit()
{
    if (!dlgDirEdit)
        dlgDirEdit = new DlgDirEdit;
    return dlgDirEdit;
}

DlgDirEdit::DlgDirEdit(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.dtree->setAlternatingRowColors(true);
    // Up and Down are bound to the dialog as a whole and do the same as the Prev and Next buttons.
    auto* up = new QShortcut(QKeySequence(Qt::Key_Up), this);
    connect(up, &QShortcut::activated, this, &DlgDirEdit::slotShortCurPrev);
    auto* down = new QShortcut(QKeySequence(Qt::Key_Down), this);
    connect(down, &QShortcut::activated, this, &DlgDirEdit::slotShortCurNext);
    setWindowFlags(windowFlags() | Qt::Tool);
    ui.dtree->clear();
    ui.editDname->clear();
}

bool DlgDirEdit::isValidName(const QString& name)
{
    return AuxFile::isPlainName(name);
}

void DlgDirEdit::setDir(const QString& dpath, const QString& root)
{
    this->dpath = dpath;
    dpathRoot = root;
    ui.dtree->clear();
    ui.editDname->clear();

    // With root "/a", the path "/a/b/c" becomes "b/c" and gives two items; without an existing
    // root it is split whole, with an empty first part.
    QString rel = dpath;
    if (!root.isEmpty() && AuxFile::isDir(root))
        rel = QDir(root).relativeFilePath(dpath);
    const QStringList parts = rel.split(QLatin1Char('/'));
    ui.editDname->setText(parts.last());

    QTreeWidgetItem* parentItem = nullptr;
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < parts.size(); ++i) {
        // parentItem trails item by one level, so after the loop it is the folder just above the
        // last part.
        parentItem = item;
        // the empty first part of an absolute path stands for the root folder
        const QString text = (i == 0 && parts.at(i).isEmpty()) ? QStringLiteral("/") : parts.at(i);
        if (parentItem)
            item = new QTreeWidgetItem(parentItem, {text});
        else
            item = new QTreeWidgetItem(ui.dtree, {text});
        item->setExpanded(true);
    }
    // For "b/c" this preselects "b", so one click can apply the nearest parent's name; a single
    // part has no parent to select.
    ui.dtree->setCurrentItem(parts.size() >= 2 ? parentItem : nullptr);
}

// An empty result tells the button slots to stop. The "/" item does get through, but requestRename
// refuses any name made from it.
QString DlgDirEdit::selectedPart()
{
    const QTreeWidgetItem* item = ui.dtree->currentItem();
    if (!item) {
        showInformation(tr("Attention"), tr("No Selected Item"));
        return QString();
    }
    return item->text(0);
}

QString DlgDirEdit::parentOfDir() const
{
    return AuxFile::parentPath(dpath);
}

QString DlgDirEdit::nameOfDir() const
{
    return AuxFile::fileName(dpath);
}

bool DlgDirEdit::requestRename(const QString& name)
{
    if (!isValidName(name)) {
        AuxLog::warning(QStringLiteral("folder rename refused, invalid name \"%1\" for %2").arg(name, dpath));
        showInformation(tr("Attention"), tr("Invalid Folder Name: \"%1\"").arg(name));
        return false;
    }
    // For "/a/b/c" and the name "b_c" this is "/a/b/b_c".
    const QString newPath = parentOfDir() + QLatin1Char('/') + name;
    // The comparison comes before uniquePath, which would otherwise find the folder itself in the
    // way and add a suffix to an unchanged name.
    if (newPath != dpath)
        emit sig_renamePath(dpath, AuxFile::uniquePath(newPath));
    // True means the name was accepted, even if unchanged; it does not say that the owner's rename
    // succeeded.
    return true;
}

void DlgDirEdit::on_btnAddS_clicked(bool)
{
    const QString part = selectedPart();
    if (part.isEmpty())
        return;
    // Part "b" and folder "c" give "b_c". The rename is requested before the step to the next
    // folder, because that step may replace dpath.
    if (requestRename(part + QLatin1Char('_') + nameOfDir()))
        emit sig_returnNext();
}

void DlgDirEdit::on_btnSet_clicked(bool)
{
    const QString part = selectedPart();
    if (part.isEmpty())
        return;
    if (requestRename(part))
        emit sig_returnNext();
}

void DlgDirEdit::on_btnAddE_clicked(bool)
{
    const QString part = selectedPart();
    if (part.isEmpty())
        return;
    if (requestRename(nameOfDir() + QLatin1Char('_') + part))
        emit sig_returnNext();
}

void DlgDirEdit::on_btnRename_clicked(bool)
{
    // Unlike the three part buttons, this stays on the present folder.
    requestRename(ui.editDname->text());
}

void DlgDirEdit::on_editDname_returnPressed()
{
    on_btnRename_clicked();
}

void DlgDirEdit::on_btnPrev_clicked(bool)
{
    emit sig_returnPrev();
}

void DlgDirEdit::on_btnNext_clicked(bool)
{
    emit sig_returnNext();
}

void DlgDirEdit::on_btnClose_clicked(bool)
{
    // The window is not closed here; that is left to whoever receives the signal.
    emit sig_returnClose();
}

void DlgDirEdit::slotShortCurPrev()
{
    emit sig_returnPrev();
}

void DlgDirEdit::slotShortCurNext()
{
    emit sig_returnNext();
}

void DlgDirEdit::showInformation(const QString& title, const QString& text)
{
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

void DlgDirEdit::showEvent(QShowEvent* event)
{
    const int x = IniMng::getInt(IniKey::DLG_DIR_EDIT_X), y = IniMng::getInt(IniKey::DLG_DIR_EDIT_Y);
    // -1 in either coordinate counts as no stored position, and a size must be positive to be
    // applied.
    if (x != -1 && y != -1)
        move(x, y);
    const int w = IniMng::getInt(IniKey::DLG_DIR_EDIT_W), h = IniMng::getInt(IniKey::DLG_DIR_EDIT_H);
    if (w > 0 && h > 0)
        resize(w, h);
    QDialog::showEvent(event);
}

void DlgDirEdit::hideEvent(QHideEvent* event)
{
    IniMng* ini = IniMng::instance();
    // pos() includes the window frame as move() expects, and width() and height() exclude it as
    // resize() does, so the geometry does not drift between showings.
    ini->setInt(IniKey::DLG_DIR_EDIT_X, pos().x());
    ini->setInt(IniKey::DLG_DIR_EDIT_Y, pos().y());
    ini->setInt(IniKey::DLG_DIR_EDIT_W, width());
    ini->setInt(IniKey::DLG_DIR_EDIT_H, height());
    QDialog::hideEvent(event);
}

void DlgDirEdit::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}
