// The operations of a file view: the folder-name buttons, Apply, swap, the folder and file
// moves, the row menus and the four answers. Each computes a request and emits it; the owning
// frame carries it out and refills the dialog.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewCore.h"

#include <QAction>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextEdit>

namespace {

// A zip archive's new path keeps its suffix, whether or not the new name carries it.
QString keepZipSuffix(const QString& currentPath, const QString& p)
{
    if (!AuxFile::isSuffix(currentPath, QStringLiteral("zip")))
        return p;
    const QString ext = AuxFile::suffixLower(currentPath);
    if (p.toLower().endsWith(QLatin1Char('.') + ext))
        return p;
    return p + QLatin1Char('.') + ext;
}

} // namespace

QString DlgFileViewCore::uniqueFor(const QString& currentPath, const QString& p)
{
    if (AuxFile::isDir(currentPath))
        return AuxFile::uniquePath(p);
    if (AuxFile::isSuffix(currentPath, QStringLiteral("zip")))
        return AuxFile::uniqueFilePath(p);
    return p;
}

QString DlgFileViewCore::currentFileName(QTableWidget* table)
{
    const int r = table->currentRow();
    if (r < 0)
        return QString();
    QTableWidgetItem* cell = table->item(r, COL_NAME);
    return cell ? cell->text() : QString();
}

QStringList DlgFileViewCore::selectedFileNames(QTableWidget* table)
{
    QStringList names;
    QSet<int> seen;
    for (QTableWidgetItem* item : table->selectedItems()) {
        const int r = item->row();
        if (seen.contains(r))
            continue;
        seen.insert(r);
        if (QTableWidgetItem* cell = table->item(r, COL_NAME))
            names.append(cell->text());
    }
    return names;
}

QString DlgFileViewCore::parentName(int s)
{
    Side d = side(s);
    return d.parentField->document()->isModified() ? d.parentField->toPlainText().trimmed() : d.rawParent;
}

bool DlgFileViewCore::parentTyped(int s)
{
    return parentName(s) != side(s).rawParent;
}

QString DlgFileViewCore::currentName(int s)
{
    // an unedited field stands for the raw name, which the rich text may not give back as it is
    Side d = side(s);
    return d.nameField->document()->isModified() ? d.nameField->toPlainText().trimmed() : d.rawName;
}

bool DlgFileViewCore::nameTyped(int s)
{
    return currentName(s) != side(s).rawName;
}

QString DlgFileViewCore::lentName(int s)
{
    Side d = side(s);
    const QString name = currentName(s);
    return AuxFile::isDir(d.dpath) ? name : AuxFile::completeBaseName(name);
}

bool DlgFileViewCore::refuseNewName(const QString& name)
{
    return refuse(name, AuxFile::refusedNewName(name));
}

bool DlgFileViewCore::refusePiece(const QString& piece, bool atStart)
{
    // the piece stands in the new name with its "_": an empty piece gives the "_" alone
    const QString joined = atStart ? piece + QLatin1Char('_') : QLatin1Char('_') + piece;
    return refuse(piece, AuxFile::refusedNewName(joined));
}

bool DlgFileViewCore::refuse(const QString& name, const QString& refusal)
{
    if (refusal.isEmpty())
        return false;
    AuxLog::info(
        QStringLiteral("file view: \"%1\" cannot be part of a new name, nothing renamed: %2").arg(name, refusal));
    tellRefusal(trd("Rename(invalid name)"), refusal);
    makeNameDiffHtml();
    return true;
}

// ---- the folder-name buttons ----

void DlgFileViewCore::sendRename(int s, const QString& currentPath, const QString& target)
{
    // copies: the owner renames and fills the dialog again before the signal returns, and
    // currentPath may be one of its fields
    const QString from = currentPath;
    const QString wanted = target;
    const QString unique = uniqueFor(from, wanted);
    emit sig_renameNode(nodeList.value(s, nullptr), unique);
    if (unique != wanted && !AuxFile::isTaken(from) && AuxFile::isTaken(unique))
        emit sig_tookFreeName(wanted, unique);
}

void DlgFileViewCore::renameWithParent(int s, int how)
{
    Side d = side(s);
    if (d.dpath.isEmpty())
        return;
    // the parent's name is the disk's; only a name typed in its field is checked, and "↓"
    // needs a name at all (a group right under the root has an empty parent name)
    const QString p = parentName(s);
    if (how == 2 ? (parentTyped(s) || p.isEmpty()) && refuseNewName(p) : parentTyped(s) && refusePiece(p, how == 0))
        return;
    QString target;
    if (how == 0)
        target = AuxFile::prefixFileName(d.dpath, p + QLatin1Char('_'));
    else if (how == 1)
        target = AuxFile::suffixFileName(d.dpath, QLatin1Char('_') + p);
    else
        target = keepZipSuffix(d.dpath, AuxFile::replaceFileName(d.dpath, p)); // an archive stays an archive
    sendRename(s, d.dpath, target);
}

void DlgFileViewCore::renameWithOther(int s, bool atStart)
{
    Side d = side(s);
    if (d.dpath.isEmpty())
        return;
    // the other side's name as the disk holds it, or as typed there: typed text must fit in
    // a name, an emptied field lends nothing but the "_"
    const QString m = lentName(1 - s);
    if (nameTyped(1 - s) && refusePiece(m, atStart))
        return;
    const QString target = atStart ? AuxFile::prefixFileName(d.dpath, m + QLatin1Char('_'))
                                   : AuxFile::suffixFileName(d.dpath, QLatin1Char('_') + m);
    sendRename(s, d.dpath, target);
}

void DlgFileViewCore::on_addDirAEButton_clicked(bool)
{
    renameWithParent(0, 0);
}

void DlgFileViewCore::on_addDirASButton_clicked(bool)
{
    renameWithParent(0, 1);
}

void DlgFileViewCore::on_setDirAButton_clicked(bool)
{
    renameWithParent(0, 2);
}

void DlgFileViewCore::on_addDirBEButton_clicked(bool)
{
    renameWithParent(1, 0);
}

void DlgFileViewCore::on_addDirBSButton_clicked(bool)
{
    renameWithParent(1, 1);
}

void DlgFileViewCore::on_setDirBButton_clicked(bool)
{
    renameWithParent(1, 2);
}

void DlgFileViewCore::on_rnDirAEButton_clicked(bool)
{
    renameWithOther(0, true);
}

void DlgFileViewCore::on_rnDirASButton_clicked(bool)
{
    renameWithOther(0, false);
}

void DlgFileViewCore::on_rnDirBEButton_clicked(bool)
{
    renameWithOther(1, true);
}

void DlgFileViewCore::on_rnDirBSButton_clicked(bool)
{
    renameWithOther(1, false);
}

// ---- Apply, swap, move ----

void DlgFileViewCore::applyName(int s)
{
    Side d = side(s);
    if (d.dpath.isEmpty())
        return;
    const QString name = currentName(s);
    const QString target = keepZipSuffix(d.dpath, AuxFile::parentPath(d.dpath) + QLatin1Char('/') + name);
    if (target == d.dpath) {
        makeNameDiffHtml();
        return;
    }
    // a typed name, and a plain one only: the group stays in its parent folder
    if (refuseNewName(name))
        return;
    sendRename(s, d.dpath, target);
}

void DlgFileViewCore::on_renameDirA2Button_clicked(bool)
{
    applyName(0);
}

void DlgFileViewCore::on_renameDirB2Button_clicked(bool)
{
    applyName(1);
}

void DlgFileViewCore::on_swapNameButton_clicked(bool)
{
    if (strDpathA.isEmpty() || strDpathB.isEmpty())
        return;
    // the two names are the disk's own: nothing to check
    const QString pathA = AuxFile::parentPath(strDpathA) + QLatin1Char('/') + AuxFile::fileName(strDpathB);
    const QString pathB = AuxFile::parentPath(strDpathB) + QLatin1Char('/') + AuxFile::fileName(strDpathA);
    emit sig_renameNodeList(nodeList, {pathA, pathB});
}

void DlgFileViewCore::moveDirToOther(int s)
{
    Side me = side(s);
    Side other = side(1 - s);
    if (me.dpath.isEmpty() || other.dpath.isEmpty())
        return;
    if (AuxFile::parentPath(me.dpath) == AuxFile::parentPath(other.dpath))
        return;
    const QString target = AuxFile::replaceFileName(other.dpath, AuxFile::fileName(me.dpath));
    // the other group may lie inside this one: a folder never moves into its own tree
    if (target.startsWith(me.dpath + QLatin1Char('/'))) {
        AuxLog::info(QStringLiteral("file view: %1 is not moved into its own folder %2").arg(me.dpath, target));
        return;
    }
    sendRename(s, me.dpath, target);
}

void DlgFileViewCore::on_moveDirRight_clicked(bool)
{
    moveDirToOther(0);
}

void DlgFileViewCore::on_moveDirLeft_clicked(bool)
{
    moveDirToOther(1);
}

void DlgFileViewCore::moveFilesToOther(int s)
{
    emit sig_moveFileList(nodeList.value(s, nullptr), selectedFileNames(side(s).table), nodeList.value(1 - s, nullptr));
}

void DlgFileViewCore::on_moveFileRight_clicked(bool)
{
    moveFilesToOther(0);
}

void DlgFileViewCore::on_moveFileLeft_clicked(bool)
{
    moveFilesToOther(1);
}

// ---- the answers ----

void DlgFileViewCore::returnAnswer(void (DlgFileViewCore::*signal)(), bool accepted)
{
    emit(this->*signal)();
    if (isModal())
        done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

void DlgFileViewCore::on_btnEdgeLvUp_clicked(bool)
{
    returnAnswer(&DlgFileViewCore::sig_returnLvUp, true);
}

void DlgFileViewCore::on_btnEdgeLvDown_clicked(bool)
{
    returnAnswer(&DlgFileViewCore::sig_returnLvDown, true);
}

void DlgFileViewCore::on_btnIgnore_clicked(bool)
{
    returnAnswer(&DlgFileViewCore::sig_returnIgnore, true);
}

void DlgFileViewCore::on_btnClose_clicked(bool)
{
    returnAnswer(&DlgFileViewCore::sig_returnClose, false);
}

// ---- the row menus ----

void DlgFileViewCore::viewFile(int s)
{
    Side d = side(s);
    const QString name = currentFileName(d.table);
    if (name.isEmpty())
        return;
    const int r = d.table->currentRow();
    if (!actDlgImageViewer->isChecked()) {
        // the viewer opens on the chosen file and its partner, not on the pair it showed last
        d.curIndex = r;
        side(1 - s).curIndex = partnerRow(s, r);
        actDlgImageViewer->setChecked(true);
        slotPopupDlgImageViewer();
        return;
    }
    QString path;
    ZipEntryInfo entry;
    if (d.zip) {
        ensureZipEntries(s);
        path = d.names.value(r);
        entry = d.entries.value(r);
    } else {
        path = AuxFile::isDir(d.dpath) ? d.dpath + QLatin1Char('/') + name : d.dpath;
    }
    DlgImageViewer* viewer = getDlgImageViewer();
    if (s == 0)
        viewer->setImageA(path, entry);
    else
        viewer->setImageB(path, entry);
    viewerLoadSerial = viewer->loadSerial();
    if (viewerPathList.size() != 2)
        viewerPathList = QStringList{QString(), QString()};
    viewerPathList[s] = path;
}

void DlgFileViewCore::renameFile(int s)
{
    Side d = side(s);
    const QString old = currentFileName(d.table);
    if (old.isEmpty())
        return;
    // A name is taken when it is the old name itself, or when the side holds it already: a
    // file or folder of that name in the folder, an entry of that name in the archive.
    auto taken = [&](const QString& name) {
        if (name == old)
            return true;
        return d.zip ? d.names.contains(name) : QFileInfo::exists(d.dpath + QLatin1Char('/') + name);
    };
    // A new name renames the file where it is: a member of a sub-folder ("sub/p1.png") keeps
    // its sub-folder, any other file its group's folder. Only the typed last part is checked;
    // the old name, and the sub-folder it lies in, are the disk's.
    const QString folder = AuxFile::parentPath(old);
    auto refused = [&](const QString& name) {
        if (name == old)
            return QString();
        if (folder.isEmpty())
            return AuxFile::refusedNewName(name);
        if (AuxFile::parentPath(name) != folder)
            return trd("The file stays in its folder \"%1\".").arg(folder);
        return AuxFile::refusedNewName(AuxFile::fileName(name));
    };
    QString edit = old;
    QString title = trd("Rename");
    QString label = trd("FileName=");
    // asked at least once (the file may have gone, or lie in an archive), then again until
    // the name is free or the user cancels
    for (;;) {
        bool ok = true;
        edit = askText(title, label, edit, &ok).trimmed();
        if (!ok)
            return;
        label = trd("FileName=");
        const QString refusal = refused(edit);
        if (!refusal.isEmpty()) {
            title = trd("Rename(invalid name)");
            label = refusal + QLatin1Char('\n') + label;
            continue;
        }
        if (!taken(edit))
            break;
        title = trd("Rename(overlap)");
    }
    emit sig_renameFile(nodeList.value(s, nullptr), old, edit);
}

void DlgFileViewCore::deleteFile(int s)
{
    const QString name = currentFileName(side(s).table);
    if (name.isEmpty())
        return;
    emit sig_deleteFile(nodeList.value(s, nullptr), name);
}

void DlgFileViewCore::renumber(int s)
{
    Side d = side(s);
    QStringList from;
    for (int r = 0; r < d.table->rowCount(); ++r) {
        if (QTableWidgetItem* cell = d.table->item(r, COL_NAME))
            from.append(cell->text());
    }
    QStringList to = from;
    if (!runRenumber(d.dpath, from, to))
        return;
    QHash<QString, QString> map;
    for (int i = 0; i < from.size() && i < to.size(); ++i)
        map.insert(from.at(i), to.at(i));
    QStringList result;
    result.reserve(d.names.size());
    for (const QString& name : qAsConst(d.names))
        result.append(map.value(name));
    emit sig_renameFileAll(nodeList.value(s, nullptr), result);
}

void DlgFileViewCore::slotPopupViewFileA()
{
    viewFile(0);
}

void DlgFileViewCore::slotPopupViewFileB()
{
    viewFile(1);
}

void DlgFileViewCore::slotPopupRenameFileA()
{
    renameFile(0);
}

void DlgFileViewCore::slotPopupRenameFileB()
{
    renameFile(1);
}

void DlgFileViewCore::slotPopupDeleteFileA()
{
    deleteFile(0);
}

void DlgFileViewCore::slotPopupDeleteFileB()
{
    deleteFile(1);
}

void DlgFileViewCore::slotPopupRenumDetailA()
{
    renumber(0);
}

void DlgFileViewCore::slotPopupRenumDetailB()
{
    renumber(1);
}
