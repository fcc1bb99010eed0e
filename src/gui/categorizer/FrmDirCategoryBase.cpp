/*
 * Walks the target folders down to the first folders that hold images, plans a new place for them
 * and moves the ticked ones there. The plan lives in two maps keyed by a folder's present path,
 * mDirTo for its to-path and mDirItem for its tree leaf, so code that renames or moves a folder
 * has to keep both in step. categorize() rebuilds the plan, the tree slots then adjust single
 * entries, slotExeMove() carries them out and cleanMovedFrom() removes the folders left empty.
 * With category rules a folder goes to MoveTo/group/name, otherwise to MoveTo/name. The long loops
 * poll bStop, which slotProgressStop() sets.
 */
#include "gui/categorizer/FrmDirCategoryBase.h"

#include "ui_FrmDirCategoryBase.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "core/WalkRules.h"
#include "gui/common/AuxGui.h"
#include "gui/dialogs/DlgDirEdit.h"
#include "gui/dialogs/DlgGroupSelect.h"
#include "gui/dialogs/DlgImageList.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QQueue>
#include <QTextStream>
#include <QTreeWidgetItem>
#include <QUrl>

#include <cerrno>

namespace {

// Stands in the group column of a folder without a group. slotDlgDirEditRename reads that column
// back and hands it to toPathFor, which in rule mode gives no to-path for this text.
const QString NO_GROUP = QStringLiteral("--");

// A group name that stays one folder level below MoveTo.
bool isSafeGroupName(const QString& g)
{
    // The name is appended to MoveTo as "MoveTo/name": an empty name or "." would mean MoveTo
    // itself, and ".." its parent.
    if (g.isEmpty() || g == QLatin1String(".") || g == QLatin1String(".."))
        return false;
    // A separator would turn one name into several levels, as "a/b" does, and a null character
    // would end the path early in the system calls.
    return !g.contains(QLatin1Char('/')) && !g.contains(QLatin1Char('\\')) && !g.contains(QLatin1Char(':')) &&
           !g.contains(QChar(0));
}

} // namespace

// The order matters: setupUi makes the widgets, buildMenu makes the actions, and initFromOptions
// at the end ticks both according to the settings.
FrmDirCategoryBase::FrmDirCategoryBase(QWidget* parent) : Frm(parent), ui(new Ui::FrmDirCategoryBase)
{
    // Besides making the widgets, this connects the on_<object>_<signal> slots by their names, so
    // renaming a widget or such a slot silently breaks the connection.
    ui->setupUi(this);
    setAcceptDrops(true);
    ui->tree->header()->setSectionsMovable(true);
    ui->tree->setSortingEnabled(true);
    // Cells are not edited in place: a changed name, group or to-path must also reach the disk or
    // the maps, which the edit slots take care of.
    ui->tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click starts an edit or a preview (on_tree_itemDoubleClicked), so it must not fold
    // the branch as well.
    ui->tree->setExpandsOnDoubleClick(false);
    if (IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC))
        slotViewResizeRC(true);
    buildMenu();

    // The rename dialog reports the wanted name by signal; the renaming on disk and the step to
    // the neighbouring folder are done by the slots connected here.
    DlgDirEdit* e = getDlgDirEdit();
    connect(e, SIGNAL(sig_renamePath(QString, QString)), this, SLOT(slotDlgDirEditRename(QString, QString)));
    connect(e, SIGNAL(sig_returnPrev()), this, SLOT(slotDlgDirEditReturnPrev()));
    connect(e, SIGNAL(sig_returnNext()), this, SLOT(slotDlgDirEditReturnNext()));
    connect(e, SIGNAL(sig_returnClose()), this, SLOT(slotDlgDirEditReturnClose()));
    initFromOptions();
}

FrmDirCategoryBase::~FrmDirCategoryBase()
{
    delete ui;
}

// The arguments are ignored, since sorting folders by path needs no image features. The page is
// made without a parent, so it belongs to the caller until it is given one.
Frm* FrmDirCategoryBase::create(int, ImgFeatureAvgHash*, ImgFeatureOpenCV*)
{
    return new FrmDirCategoryBase(nullptr);
}

// Has to run before initFromOptions, which uses actTreeSort, actDcDirEdit and actDcImageList
// without testing them for null.
void FrmDirCategoryBase::buildMenu()
{
    auto add = [this](const QString& text, const QString& tip, const char* slot) {
        QAction* a = menuContext.addAction(text);
        a->setStatusTip(tip);
        // The slot is looked up by its text at run time: a misspelt one compiles and only gives a
        // warning when the connection is made. The text also picks the overload, so
        // SLOT(slotAddTarget()) means the one that opens a dialog.
        connect(a, SIGNAL(triggered()), this, slot);
        return a;
    };
    add(tr("PreView"), tr("PerView Image files"), SLOT(slotPreView()));
    add(tr("Edit Name"), tr("Edit Folder Name at current cell of Name column"), SLOT(slotEditName()));
    add(tr("Change Group"), tr("Change group at current cell of Group column"), SLOT(slotChangeGroup()));
    add(tr("Edit To"), tr("Edit to-path at current cell of To column"), SLOT(slotEditTo()));
    QMenu* sub = menuContext.addMenu(tr("DoubleClick Act Mode"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    actDcDirEdit = sub->addAction(tr("DlgDirEdit"));
    actDcImageList = sub->addAction(tr("DlgImageList"));
    for (QAction* a : {actDcDirEdit, actDcImageList}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // The group emits this when the user picks an entry, not when initFromOptions calls
    // setChecked, so restoring the setting does not write it again.
    connect(group, SIGNAL(triggered(QAction*)), this, SLOT(slotGroupDblCkActMode(QAction*)));
    menuContext.addSeparator();
    add(tr("Categorize"), tr("Categorize folder in target, and remake tree"), SLOT(slotReCategorize()));
    add(tr("Load Category File"), tr("Load Category File, and re-categorize"), SLOT(slotLoadCategoryFile()));
    add(tr("Edit Category File"), tr("Open category file in the desktop's editor"), SLOT(slotEditCategoryFile()));
    add(tr("Set Target"), tr("Set target path, and recategorize"), SLOT(slotSetTarget()));
    add(tr("Add Target"), tr("Add target path, and recategorize"), SLOT(slotAddTarget()));
    add(tr("Set TO Dir"), tr("Set TO path from directory dialog"), SLOT(slotChangeToBase()));
    menuContext.addSeparator();
    actTreeSort = menuContext.addAction(tr("Tree Sort"));
    actTreeSort->setStatusTip(tr("Set enable/disable tree column"));
    actTreeSort->setCheckable(true);
    actTreeSort->setChecked(true);
    connect(actTreeSort, SIGNAL(triggered(bool)), this, SLOT(slotTreeSort(bool)));
    menuContext.addSeparator();
    add(tr("Init"), tr("Data Initiarize"), SLOT(slotInit()));
    add(tr("Delete Empty Dir"), tr("Delete empty folder in target dir"), SLOT(slotDelEmpDir()));
    menuContext.addSeparator();
    add(tr("Exe Move"), tr("Exe to Move Dir"), SLOT(slotExeMove()));
}

// --- modal asks ---

void FrmDirCategoryBase::showInformation(const QString& title, const QString& text)
{
    QMessageBox::information(this, title, text);
}

// Ok is the default button, so Enter confirms; closing the box with Escape counts as Cancel and
// gives false.
bool FrmDirCategoryBase::askConfirm(const QString& title, const QString& text)
{
    return QMessageBox::warning(this, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

// text is the preset on entry and the answer on return. On Cancel it is left alone and the result
// is false, so callers must test the result and not the text.
bool FrmDirCategoryBase::askText(const QString& title, const QString& label, QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(this, title, label, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

// The dialog writes its result through the pointer given to setListWithNull, so answer is declared
// before dlg and outlives it. The return value of exec() is not used: a cancelled dialog is known
// by the text DlgGroupSelect::CANCELLED, which slotChangeGroup tests.
QString FrmDirCategoryBase::askGroup(const QStringList& names, const QString& preset)
{
    QString answer = preset;
    DlgGroupSelect dlg(this);
    dlg.setListWithNull(names, &answer);
    dlg.exec();
    return answer;
}

// An empty result means that the user cancelled; the same holds for askDir.
QString FrmDirCategoryBase::askOpenFile(const QString& title, const QString& start, const QString& filter)
{
    return QFileDialog::getOpenFileName(this, title, start, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

QString FrmDirCategoryBase::askDir(const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(this, title, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

// --- Frm operations ---

bool FrmDirCategoryBase::slotIsEdit()
{
    return false;
}

void FrmDirCategoryBase::slotInit()
{
    QMutexLocker lock(&mutex);
    initFromOptions();
    // initFromOptions reports its counts before it empties the maps, so the status is sent again
    // with the cleared ones.
    updateAlwaysDataInfo();
}

void FrmDirCategoryBase::slotDeleteQueryInfo() {}

void FrmDirCategoryBase::slotViewResizeRC(bool bforce)
{
    // Without bforce the columns are fitted only when the auto-resize option is on; the
    // constructor forces it after testing that option itself.
    if (!bforce && !IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC))
        return;
    for (int c = 0; c < 3; ++c)
        ui->tree->resizeColumnToContents(c);
}

// MoveDir counts the folders that have a to-path, ticked or not, so it can be larger than the
// number slotExeMove asks about.
void FrmDirCategoryBase::updateAlwaysDataInfo()
{
    QString text;
    if (ui->chkCategoryFile->isChecked())
        text = tr("Category:%1, TargetDir:%2, MoveDir:%3").arg(sRegExp.size()).arg(nDirFound).arg(mDirTo.size());
    else
        text = tr("TargetDir:%1, MoveDir:%2").arg(nDirFound).arg(mDirTo.size());
    emit sig_StatusDataInfo(text + QLatin1Char(' '));
}

void FrmDirCategoryBase::slotProgressStop(bool)
{
    // The running loop sees the flag at its next check. Each phase clears it at its start, so a
    // stop in phase 1 of categorize() still lets phases 2 and 3 handle the folders found so far.
    bStop = true;
}

// Brings the page back to the saved settings and drops targets, plan and tree. The check boxes are
// set by setChecked, which does not emit clicked, so the on_..._clicked slots stay out of it.
// strDirMoveToUser and sMovedFromDirs are kept.
void FrmDirCategoryBase::initFromOptions()
{
    IniMng* ini = IniMng::instance();
    const bool g = IniMng::getBool(IniKey::FRM_DIRCATE_GROUPING);
    ui->grpSetBox->setChecked(g);
    ui->frmSettingInner->setVisible(g);
    ini->setBool(IniKey::FRM_DIRCATE_GROUPING, g);
    const bool u = IniMng::getBool(IniKey::FRM_DIRCATE_CTFILE_USE);
    ui->chkCategoryFile->setChecked(u);
    ui->editCategoryFPath->setEnabled(u);
    ui->btnCategoryFPath->setEnabled(u);
    ini->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, u);
    updateAlwaysDataInfo();

    // A file that still exists is read again, which also sets the MoveTo folder. When it is
    // refused, strCtgError stays set and categorize() reports it; a file that is gone is forgotten
    // for this session.
    strCtgFile = IniMng::getString(IniKey::FRM_DIRCATE_CTFILE);
    if (!strCtgFile.isEmpty() && QFileInfo::exists(strCtgFile))
        loadCategoryFile(strCtgFile);
    else
        strCtgFile.clear();
    ui->editCategoryFPath->setText(strCtgFile);

    const bool t = IniMng::getBool(IniKey::FRM_DIRCATE_TREE_SORT);
    ui->tree->setSortingEnabled(t);
    actTreeSort->setChecked(t);

    sDirTarget.clear();
    strDirCommon.clear();
    strDirCommonUp.clear();
    nDirFound = 0;
    mDirTo.clear();
    // Must be emptied together with the tree: clearing the tree deletes its items, and the map
    // would be left with dangling pointers.
    mDirItem.clear();
    nMoveFailed = 0;
    // A category file brings its own MoveTo folder. Without one, the folder the user chose last by
    // dialog or by typing is taken up again, so it survives a reset.
    if (strCtgFile.isEmpty()) {
        strDirMoveTo = strDirMoveToUser;
        ui->editTargetDPathTo->setText(strDirMoveTo);
    }
    // 1 opens the rename dialog and 2 the image list. Any other stored number, 0 or 7 for example,
    // falls back to 1.
    const int m = IniMng::getInt(IniKey::FRM_DIRCATE_DC_ACT_MODE);
    iDblClickMode = (m == 1 || m == 2) ? m : 1;
    (iDblClickMode == 2 ? actDcImageList : actDcDirEdit)->setChecked(true);
    ui->editTargetDPathFrom->setText(QString());
    ui->tree->clear();
}

// --- category file ---

bool FrmDirCategoryBase::loadCategoryFile(QString fpath)
{
    // The results of the last file go first, so after a refusal there are no rules and no MoveTo
    // folder from the file before. The new file is parsed into locals and copied into the members
    // only when every group name is accepted.
    strDirMoveTo.clear();
    sPattern.clear();
    sGroup.clear();
    sGroupUniq.clear();
    sRegExp.clear();
    strCtgError.clear();

    // opened without blocking: a fifo named as the category file is refused, never waited on
    QFile file;
    QString why;
    if (!Platform::openRegularFile(file, fpath, &why)) {
        AuxLog::warning(QStringLiteral("category file: cannot open %1: %2").arg(fpath, why));
        strCtgError = tr("Category file %1 not read: %2").arg(fpath, why);
        return false;
    }
    QTextStream in(&file);
    // Set before the first read, so that the whole file is decoded with the same codec.
    in.setCodec(Platform::localCodec());
    const QString fileDir = QFileInfo(fpath).absolutePath();
    QString moveTo;
    bool haveMoveTo = false;
    QStringList bad;
    QStringList patterns, groups;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank and comment lines count too, so the number in the error message is the one an
        // editor shows.
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        // The first line that is neither blank nor a comment is the MoveTo folder; the lines after
        // it are rules of the form "pattern,group".
        if (!haveMoveTo) {
            haveMoveTo = true;
            // a relative MoveTo belongs to the category file, not to the program's folder
            moveTo = AuxFile::absolutePath(QDir(fileDir).filePath(line));
            continue;
        }
        // Fields after the second are ignored: "cat,animals,x" gives the pattern "cat" and the
        // group "animals". A line without a comma is passed over without an error.
        const QStringList parts = line.split(QLatin1Char(','));
        if (parts.size() < 2)
            continue;
        const QString group = parts.at(1).trimmed();
        if (!isSafeGroupName(group)) {
            // Reading goes on after a bad group name, so the message can list all of them at once;
            // a single one is enough to refuse the file below.
            bad << tr("line %1: group \"%2\"").arg(lineNo).arg(group);
            continue;
        }
        patterns << parts.at(0).trimmed();
        groups << group;
    }
    if (!bad.isEmpty()) {
        strCtgError = tr("Category file refused: a group name must be one folder name "
                         "(not empty, \".\" or \"..\", without \"/\", \"\\\" or \":\").\n") +
                      bad.join(QLatin1Char('\n'));
        AuxLog::warning(QStringLiteral("category file %1 refused: %2").arg(fpath, bad.join(QStringLiteral("; "))));
        return false;
    }
    if (haveMoveTo) {
        strDirMoveTo = moveTo;
        ui->editTargetDPathTo->setText(strDirMoveTo);
    }
    // sPattern, sGroup and sRegExp are parallel lists: rule r is entry r in each, and categorize()
    // relies on that when it turns a match into a group.
    for (int i = 0; i < patterns.size(); ++i) {
        sPattern << patterns.at(i);
        sGroup << groups.at(i);
        if (!sGroupUniq.contains(groups.at(i)))
            sGroupUniq << groups.at(i);
        // The stars let the pattern match anywhere in the full path, since categorize() uses
        // exactMatch: "cat" becomes "*cat*" and matches "/p/My Cats/2". A star also spans "/". An
        // empty pattern gives "**", which matches every path, so a last line ",misc" catches what
        // the earlier rules leave.
        sRegExp << QRegExp(QLatin1Char('*') + patterns.at(i) + QLatin1Char('*'), Qt::CaseInsensitive,
                           QRegExp::Wildcard);
    }
    return true;
}

void FrmDirCategoryBase::slotLoadCategoryFile()
{
    const QString fpath = askOpenFile(tr("Category File"), strCtgFile, tr("CategoryFile (*.ctg);;All (*)"));
    if (fpath.isEmpty() || !QFileInfo::exists(fpath))
        return;
    // The outcome is kept in ok, and the status is updated before any box opens, because the rule
    // count has changed in either case.
    const bool ok = loadCategoryFile(fpath);
    updateAlwaysDataInfo();
    if (!ok) {
        if (!strCtgError.isEmpty())
            showInformation(tr("Category File"), strCtgError);
    } else if (!strDirMoveTo.isEmpty()) {
        // mkpath also succeeds when the folder is already there, so a failure here means that it
        // could not be made.
        if (!QDir().mkpath(strDirMoveTo)) {
            showInformation(tr("Failed Make Dir"), tr("Failed Make Dir which target dir move to it.") +
                                                       QLatin1Char('\n') +
                                                       tr("Exe context menu,  \"Change To BaseDir\""));
        } else {
            QStringList failed;
            for (const QString& g : qAsConst(sGroupUniq)) {
                const QString d = strDirMoveTo + QLatin1Char('/') + g;
                // mkdir returns false for a folder that already exists, which would otherwise be
                // listed as a failure.
                if (QFileInfo::exists(d))
                    continue;
                if (!QDir(strDirMoveTo).mkdir(g) && failed.size() < 4) {
                    AuxLog::warning(QStringLiteral("category file: cannot make the group folder ") + d);
                    failed << g;
                }
            }
            if (!failed.isEmpty()) {
                // Collecting stops at four names and the fourth is only a marker: with failures a,
                // b, c and d the box shows a, b, c and " ... and more".
                if (failed.size() == 4) {
                    failed.removeLast();
                    failed << tr(" ... and more");
                }
                showInformation(tr("Failed Make SubDir"), tr("Failed Make Dir,\n") + failed.join(QLatin1Char('\n')));
            }
        }
    }
    // The path is kept after a refused file too. strCtgError is then still set, and categorize()
    // refuses to plan while the category box is ticked.
    strCtgFile = fpath;
    ui->editCategoryFPath->setText(strCtgFile);
    IniMng::instance()->setString(IniKey::FRM_DIRCATE_CTFILE, strCtgFile);
    recategorizeTargets();
}

// The category file in the desktop's editor. Without an opener, or when it finds no program,
// the box names the file in full so that the user can open it by hand.
void FrmDirCategoryBase::slotEditCategoryFile()
{
    if (strCtgFile.isEmpty() || !QFileInfo(strCtgFile).isFile())
        return;
    const QString fpath = QFileInfo(strCtgFile).absoluteFilePath();
    // The lambda holds its own copy of fpath, so the message can still name the file if it runs
    // after this slot has returned.
    AuxGui::openWith(
        this, QStringLiteral("category file"), Platform::defaultExplorer(), {fpath}, [this, fpath](const QString& why) {
            showInformation(
                tr("Edit Category File"),
                tr("Cannot open the category file:\n%1\n\n%2\nOpen it in an editor of your own.").arg(fpath, why));
        });
}

// --- targets and MoveTo ---

void FrmDirCategoryBase::slotAddTarget(QStringList fdpathList)
{
    // Takes folders only, each path once as text. Targets are added to those already there;
    // slotSetTarget empties the list first to replace them.
    for (const QString& p : fdpathList) {
        if (AuxFile::isDir(p) && !sDirTarget.contains(p))
            sDirTarget << p;
    }
    sDirTarget.sort();
    if (!sDirTarget.isEmpty())
        ui->editTargetDPathFrom->setText(sDirTarget.first());
    // Runs even when no path was accepted, and rebuilds the plan from scratch, so groups and
    // to-paths changed by hand are lost.
    categorize();
}

void FrmDirCategoryBase::slotAddTarget()
{
    // value(0) gives an empty string for an empty list, where first() would fail.
    const QString d = askDir(tr("Select Target Dir"), sDirTarget.value(0));
    if (!d.isEmpty() && AuxFile::isDir(d))
        slotAddTarget(QStringList{d});
}

void FrmDirCategoryBase::slotSetTarget()
{
    const QString d = askDir(tr("Select Target Dir"), sDirTarget.value(0));
    if (d.isEmpty() || !AuxFile::isDir(d))
        return;
    sDirTarget.clear();
    slotAddTarget(QStringList{d});
}

void FrmDirCategoryBase::dropPaths(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& u : event->mimeData()->urls())
        paths << u.toLocalFile();
    // A single file with this suffix is ignored altogether: without the early return it would add
    // no target but still cause a new plan.
    if (paths.size() == 1 && AuxFile::isFile(paths.first()) && AuxFile::isSuffix(paths.first(), QStringLiteral("ruvo")))
        return;
    slotAddTarget(paths);
}

void FrmDirCategoryBase::slotChangeToBase()
{
    const QString d = askDir(tr("Set TO Dir"), strDirMoveTo);
    if (d.isEmpty() || !AuxFile::isDir(d))
        return;
    // strDirMoveToUser is the user's own choice, which initFromOptions restores; strDirMoveTo is
    // the folder in force, which a category file can replace. Both are set here, and a new plan is
    // made only when the folder in force really changes.
    strDirMoveToUser = AuxFile::absolutePath(d);
    ui->editTargetDPathTo->setText(strDirMoveToUser);
    if (strDirMoveToUser != strDirMoveTo) {
        strDirMoveTo = strDirMoveToUser;
        recategorizeTargets();
    }
}

// A new MoveTo folder (or category file) gives the targets already added a new plan, also
// when the last one was refused for want of a MoveTo folder and listed nothing.
void FrmDirCategoryBase::recategorizeTargets()
{
    if (!sDirTarget.isEmpty())
        categorize();
}

// editingFinished comes on Enter and also when the field loses the focus. The comparison with the
// present folder keeps a mere visit to the field from opening a dialog or making a new plan.
void FrmDirCategoryBase::on_editTargetDPathTo_editingFinished()
{
    const QString typed = ui->editTargetDPathTo->text().trimmed();
    if (typed == strDirMoveTo)
        return;
    if (!typed.isEmpty() && QFileInfo::exists(typed)) {
        const QString abs = AuxFile::absolutePath(typed);
        ui->editTargetDPathTo->setText(abs);
        strDirMoveToUser = abs;
        if (abs != strDirMoveTo) {
            strDirMoveTo = abs;
            recategorizeTargets();
        }
    } else {
        // An empty text or a path that does not exist cannot be used, so the user is asked for a
        // folder instead.
        slotChangeToBase();
    }
}

void FrmDirCategoryBase::on_grpSetBox_clicked(bool checked)
{
    ui->frmSettingInner->setVisible(checked);
    IniMng::instance()->setBool(IniKey::FRM_DIRCATE_GROUPING, checked);
}

// Saves the choice but leaves the present plan alone: bRuleMode is read from the box at the next
// categorize().
void FrmDirCategoryBase::on_chkCategoryFile_clicked(bool checked)
{
    ui->editCategoryFPath->setEnabled(checked);
    ui->btnCategoryFPath->setEnabled(checked);
    IniMng::instance()->setBool(IniKey::FRM_DIRCATE_CTFILE_USE, checked);
    updateAlwaysDataInfo();
}

void FrmDirCategoryBase::slotTreeSort(bool bval)
{
    ui->tree->setSortingEnabled(bval);
    IniMng::instance()->setBool(IniKey::FRM_DIRCATE_TREE_SORT, bval);
}

void FrmDirCategoryBase::slotGroupDblCkActMode(QAction* act)
{
    if (act == actDcDirEdit)
        iDblClickMode = 1;
    else if (act == actDcImageList)
        iDblClickMode = 2;
    IniMng::instance()->setInt(IniKey::FRM_DIRCATE_DC_ACT_MODE, iDblClickMode);
}

void FrmDirCategoryBase::slotReCategorize()
{
    categorize();
}
void FrmDirCategoryBase::on_btnCategorize_clicked(bool)
{
    categorize();
}
void FrmDirCategoryBase::on_btnCategoryFPath_clicked(bool)
{
    slotLoadCategoryFile();
}
void FrmDirCategoryBase::on_btnTargetDPathFrom_clicked(bool)
{
    slotSetTarget();
}
void FrmDirCategoryBase::on_btnTargetDPathTo_clicked(bool)
{
    slotChangeToBase();
}
void FrmDirCategoryBase::on_btnMoveDir_clicked(bool)
{
    // the button asks as the menu's "Exe Move" does: MoveTo is kept from one start to the
    // next, so one click must not move into a destination the user no longer has in mind
    slotExeMove(true);
}

// --- events ---

void FrmDirCategoryBase::contextMenuEvent(QContextMenuEvent* event)
{
    menuContext.popup(event->globalPos());
    event->accept();
}

void FrmDirCategoryBase::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() &&
        (event->proposedAction() == Qt::CopyAction || event->proposedAction() == Qt::MoveAction))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FrmDirCategoryBase::dropEvent(QDropEvent* event)
{
    // Tested again because the action offered at the drop can differ from the one at the time of
    // entering; a link action is not taken.
    if (!event->mimeData()->hasUrls() || event->proposedAction() == Qt::LinkAction) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropPaths(event);
}

void FrmDirCategoryBase::closeEvent(QCloseEvent* event)
{
    Frm::closeEvent(event);
}

// --- path checks ---

bool FrmDirCategoryBase::isBelow(const QString& path, const QString& base)
{
    // Compares text only and does not touch the disk. The closing "/" makes the match end at a
    // whole name: "/m/ab" is not below "/m/a". The base itself does not count as below, and path
    // must already be in the form absolutePath gives, so that a path with ".." in it cannot pass
    // by its beginning alone.
    if (base.isEmpty() || path.isEmpty())
        return false;
    const QString b = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return path.startsWith(b) && path.size() > b.size() && AuxFile::absolutePath(path) == path;
}

// In rule mode the result is MoveTo even when that is empty, and refuseBase then turns it down. In
// flatten mode an empty MoveTo falls back to the common folder of the targets, but slotExeMove
// does not move into that, because refuseMoveTo asks for a MoveTo folder first.
QString FrmDirCategoryBase::destinationBase() const
{
    if (bRuleMode || !strDirMoveTo.isEmpty())
        return strDirMoveTo;
    return strDirCommon;
}

// Like refuseBase it returns the reason as text for the user, and an empty string when there is no
// objection.
QString FrmDirCategoryBase::refuseMoveTo() const
{
    if (strDirMoveTo.isEmpty())
        return tr("No MoveTo folder: choose the folder to move into first (the \"...\" button of \"MoveTo :\", or "
                  "\"Set TO Dir\" in the right-click menu).");
    return refuseBase(strDirMoveTo);
}

QString FrmDirCategoryBase::refuseBase(const QString& base) const
{
    if (base.isEmpty())
        return tr("No destination folder: set MoveTo or the targets first.");
    // Has to be tested before absolutePath is used below, which would make an absolute path out of
    // a relative one.
    if (!QDir::isAbsolutePath(base))
        return tr("The destination folder \"%1\" is not an absolute path.").arg(base);
    if (AuxFile::absolutePath(base) == QLatin1String("/"))
        return tr("The destination folder may not be the root folder.");
    if (!AuxFile::isDir(base))
        return tr("The destination folder \"%1\" does not exist.").arg(base);
    return QString();
}

// Shows a modal box, so categorize() calls finish() first to take the wait cursor away. strRefusal
// keeps the reason until the next categorising or move clears it.
void FrmDirCategoryBase::refuse(const QString& why)
{
    strRefusal = why;
    AuxLog::warning(QStringLiteral("categoriser: ") + why);
    showInformation(tr("ReFolder"), why);
}

// A to-path must be free on disk and also not promised to another folder of the plan, as nothing
// has been moved yet. With "/a/x" and "/b/x" both going to "/m", the first gets "/m/x" and the
// second a numbered name. self is left out, so a folder's own earlier to-path does not count as
// taken.
QString FrmDirCategoryBase::uniqueToPath(const QString& base, const QString& self) const
{
    auto taken = [&](const QString& c) {
        if (AuxFile::isTaken(c))
            return true;
        for (auto it = mDirTo.cbegin(); it != mDirTo.cend(); ++it)
            if (it.key() != self && it.value() == c)
                return true;
        return false;
    };
    QString candidate = base;
    int n = 1;
    while (taken(candidate)) {
        // The number is always applied to base, not to the last candidate, so suffixes do not pile
        // up.
        candidate = AuxFile::uniquePathFrom(base, n);
        ++n;
    }
    return candidate;
}

// Gives the to-path of one folder, or an empty string when it should not move: no usable base, no
// group in rule mode, already in place, or a destination that is not allowed. group is ignored in
// flatten mode.
QString FrmDirCategoryBase::toPathFor(const QString& dpath, const QString& group) const
{
    const QString base = destinationBase();
    if (!refuseBase(base).isEmpty())
        return QString();
    QString parent = base;
    if (bRuleMode) {
        if (group.isEmpty() || group == NO_GROUP || !isSafeGroupName(group))
            return QString();
        parent = base + QLatin1Char('/') + group;
    }
    // already where it would go
    if (AuxFile::parentPath(dpath) == parent)
        return QString();
    const QString to = uniqueToPath(parent + QLatin1Char('/') + AuxFile::fileName(dpath), dpath);
    // A folder cannot move into itself: with MoveTo "/p/a/out" the folder "/p/a" would go to
    // "/p/a/out/a", which lies below it, so it gets no to-path.
    if (!isBelow(to, base) || to == dpath || isBelow(to, dpath))
        return QString();
    return to;
}

// For display: "/m/animals/cat" against "/m" gives "animals/cat", the extra 1 skipping the slash.
// A path that is not below base is returned in full, which also covers a path equal to base.
QString FrmDirCategoryBase::relativeTo(const QString& path, const QString& base) const
{
    if (path.isEmpty())
        return QString();
    if (isBelow(path, base))
        return path.mid(base.size() + (base.endsWith(QLatin1Char('/')) ? 0 : 1));
    return path;
}

// --- categorising ---

void FrmDirCategoryBase::categorize()
{
    // Override cursors are stacked, so every return below goes through finish(), which takes this
    // one off exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mDirTo.clear();
    mDirItem.clear();
    {
        const QSignalBlocker block(ui->tree);
        ui->tree->clear();
    }
    strDirCommon.clear();
    strDirCommonUp.clear();
    strRefusal.clear();
    nDirFound = 0;
    // Fixed for the whole life of the plan: later edits and the move use the mode the plan was
    // made in, even if the box is clicked in between. A file without rules gives flatten mode.
    bRuleMode = ui->chkCategoryFile->isChecked() && !sRegExp.isEmpty();

    auto finish = [this]() {
        updateAlwaysDataInfo();
        QApplication::restoreOverrideCursor();
    };
    if (ui->chkCategoryFile->isChecked() && !strCtgError.isEmpty()) {
        finish();
        refuse(strCtgError);
        return;
    }

    // phase 1: the image folders
    emit sig_StatusProgressStart(tr("1/3; Search Dir..."));
    // An empty range, as the number of folders is not known before the walk.
    emit sig_StatusProgressRange(0, 0);
    bStop = false;
    const QString moveTo = strDirMoveTo.isEmpty() ? QString() : AuxFile::absolutePath(strDirMoveTo);
    QStringList found;
    // the dust boxes and the cache folder are never sorted
    WalkRules rules(false);
    for (const QString& target : qAsConst(sDirTarget)) {
        // Looked at between targets only, so the walk of the current target is finished first.
        if (bStop)
            break;
        QQueue<QString> queue;
        if (rules.leavesOutTarget(target).isEmpty())
            queue.enqueue(target);
        // Holds resolved paths, so a folder reached by two names is walked once and a loop of
        // folders comes to an end. A folder that no longer exists has an empty canonical path and
        // is skipped.
        QSet<QString> seen;
        while (!queue.isEmpty()) {
            const QString d = queue.dequeue();
            const QString real = QFileInfo(d).canonicalFilePath();
            if (real.isEmpty() || seen.contains(real))
                continue;
            seen.insert(real);
            if (!rules.leavesOutFolder(d, Platform::statEntry(d).id, DustBox::isMarked(d)).isEmpty())
                continue;
            const QDir dir(d);
            bool image = false;
            for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
                if (AuxFile::isImageFile(d + QLatin1Char('/') + name)) {
                    image = true;
                    break;
                }
            }
            // A folder with an image of its own is taken whole and not searched further: if "/t/a"
            // and "/t/a/b" both hold images, this walk lists "/t/a", and b moves along inside it.
            if (image) {
                found << d;
                continue;
            }
            for (const QString& name :
                 dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
                // Only subfolders are compared with MoveTo, so a target that is itself the MoveTo
                // folder is still walked.
                const QString sub = d + QLatin1Char('/') + name;
                // sorted folders stay out of the walk
                if (!moveTo.isEmpty() && sub == moveTo)
                    continue;
                queue.enqueue(sub);
            }
        }
        if (strDirCommon.isEmpty()) {
            strDirCommon = target;
        } else {
            // Compared name by name and not letter by letter: "/p/cats" and "/p/cars" share "/p",
            // not "/p/ca".
            const QStringList a = strDirCommon.split(QLatin1Char('/'));
            const QStringList b = target.split(QLatin1Char('/'));
            QStringList common;
            for (int i = 0; i < a.size() && i < b.size() && a.at(i) == b.at(i); ++i)
                common << a.at(i);
            strDirCommon = common.join(QLatin1Char('/'));
        }
        // The root item of the tree shows the common folder itself, so renameMidDir needs the
        // level above it to build paths from item names.
        strDirCommonUp = strDirCommon.isEmpty() ? QString() : strDirCommon + QStringLiteral("/..");
    }
    emit sig_StatusProgressEnd(tr("1/3; Search Dir End"));
    // a folder below two nested targets is found by both walks: it is one folder
    found.removeDuplicates();
    // Counted before phase 2 drops the folders that are already in place, so the status can show
    // more folders than the tree.
    nDirFound = found.size();
    // The order decides who keeps the plain name when two folders have the same one: uniqueToPath
    // gives it to the path that sorts first.
    found.sort();

    if (sDirTarget.isEmpty()) {
        finish();
        return;
    }
    const QString base = destinationBase();
    // folders move only into a MoveTo folder (slotExeMove): without one, flatten mode has no
    // plan to show, and says so now rather than at the move
    QString why;
    // A missing destination matters only when there is something to move; with no image folder
    // found the tree just stays empty.
    if (!found.isEmpty())
        why = !bRuleMode && strDirMoveTo.isEmpty() ? refuseMoveTo() : refuseBase(base);
    if (!why.isEmpty()) {
        nDirFound = 0;
        finish();
        refuse(why);
        return;
    }

    // phase 2: to-paths
    emit sig_StatusProgressStart(tr("2/3; Categorize..."));
    emit sig_StatusProgressRange(0, found.size());
    bStop = false;
    QMap<QString, QString> groupOf;
    for (int i = 0; i < found.size(); ++i) {
        emit sig_StatusProgressSetVal(i);
        if (bStop)
            break;
        const QString f = found.at(i);
        QString group;
        if (bRuleMode) {
            // The first matching rule wins, so the order of lines in the file counts: with
            // "cat,animals" before "catalog,books", the folder "/p/catalog" goes to animals.
            for (int r = 0; r < sRegExp.size(); ++r) {
                if (sRegExp.at(r).exactMatch(f)) {
                    group = sGroup.at(r);
                    break;
                }
            }
            // A folder that no rule matches stays in found, so the tree still lists it, without a
            // group and without a to-path.
            if (group.isEmpty())
                continue;
            groupOf[f] = group;
        }
        const QString parent = bRuleMode ? base + QLatin1Char('/') + group : base;
        if (AuxFile::parentPath(f) == parent) {
            // already where it would go
            found.removeAt(i);
            // The next entry has moved into the freed place; without stepping back it would be
            // passed over.
            --i;
            continue;
        }
        const QString to = toPathFor(f, group);
        // Without a to-path the folder is shown but has no entry in mDirTo, and so slotExeMove
        // does not see it.
        if (!to.isEmpty())
            mDirTo[f] = to;
    }
    emit sig_StatusProgressEnd(tr("2/3; Categorize End"));

    // phase 3: the tree
    const bool sorting = ui->tree->isSortingEnabled();
    // Keeps on_tree_itemChanged from running for every text and tick set while the tree is filled.
    // It lasts until the function returns.
    const QSignalBlocker block(ui->tree);
    // The one folder left is the common folder itself, for instance a single target that holds
    // images directly. One item then serves as root and leaf; the general way would show the same
    // name twice.
    if (found.size() == 1 && found.first() == strDirCommon) {
        const QString f = found.first();
        auto* item = new QTreeWidgetItem;
        item->setText(0, AuxFile::fileName(strDirCommon));
        item->setText(1, NO_GROUP);
        item->setText(2, relativeTo(mDirTo.value(f), bRuleMode ? base : strDirCommon));
        item->setCheckState(0, Qt::Checked);
        ui->tree->addTopLevelItem(item);
        item->setExpanded(true);
        mDirItem[f] = item;
        finish();
        return;
    }
    auto* root = new QTreeWidgetItem;
    root->setText(0, AuxFile::fileName(strDirCommon));
    root->setCheckState(0, Qt::Checked);
    ui->tree->addTopLevelItem(root);
    root->setExpanded(true);
    emit sig_StatusProgressStart(tr("3/3; View..."));
    emit sig_StatusProgressRange(0, found.size());
    bStop = false;
    // Keyed by the path from the root and not by the name, so "x/a" and "y/a" get nodes of their
    // own.
    QMap<QString, QTreeWidgetItem*> inner;
    for (int i = 0; i < found.size(); ++i) {
        emit sig_StatusProgressSetVal(i);
        if (bStop)
            break;
        const QString f = found.at(i);
        // relativeTo would return the common folder in full, since a folder is not below itself;
        // its plain name makes it a leaf directly under the root.
        const QString rel = f == strDirCommon ? AuxFile::fileName(f) : relativeTo(f, strDirCommon);
        const QStringList parts = rel.split(QLatin1Char('/'));
        QTreeWidgetItem* cur = root;
        QString relPath;
        // Leaves out the last name, which becomes the leaf: "x/y/z" uses or makes the nodes "x"
        // and "x/y" and puts z below them.
        for (int j = 0; j + 1 < parts.size(); ++j) {
            relPath += (j ? QStringLiteral("/") : QString()) + parts.at(j);
            QTreeWidgetItem* it = inner.value(relPath);
            if (!it) {
                it = new QTreeWidgetItem;
                it->setText(0, parts.at(j));
                it->setCheckState(0, Qt::Checked);
                cur->addChild(it);
                inner[relPath] = it;
            }
            cur = it;
        }
        auto* leaf = new QTreeWidgetItem;
        leaf->setText(0, parts.last());
        leaf->setText(1, groupOf.value(f, NO_GROUP));
        leaf->setText(2, relativeTo(mDirTo.value(f), bRuleMode ? base : strDirCommon));
        leaf->setCheckState(0, Qt::Checked);
        cur->addChild(leaf);
        // After a stop the remaining folders get no leaf. Their to-paths are still in mDirTo, but
        // isTicked is false for them, so they are not moved.
        mDirItem[f] = leaf;
    }
    emit sig_StatusProgressEnd(tr("3/3; View End"));
    ui->tree->setSortingEnabled(sorting);
    ui->tree->expandAll();
    slotViewResizeRC(false);
    finish();
}

// --- tree ---

QString FrmDirCategoryBase::dirOfItem(QTreeWidgetItem* item) const
{
    // A search through the whole map by value. Nodes that only group others are not in the map and
    // give an empty string, which is how callers tell them from image folders.
    for (auto it = mDirItem.cbegin(); it != mDirItem.cend(); ++it)
        if (it.value() == item)
            return it.key();
    return QString();
}

bool FrmDirCategoryBase::isImageDirItem(QTreeWidgetItem* item) const
{
    const QString d = dirOfItem(item);
    // The folder must still be on disk, so a leaf whose folder has vanished does not count.
    return !d.isEmpty() && QFileInfo::exists(d);
}

QList<QTreeWidgetItem*> FrmDirCategoryBase::subtree(QTreeWidgetItem* item) const
{
    // Level by level, with item itself first in the result. item must not be null, as it is
    // dereferenced at once.
    QList<QTreeWidgetItem*> out;
    QQueue<QTreeWidgetItem*> queue;
    queue.enqueue(item);
    while (!queue.isEmpty()) {
        QTreeWidgetItem* it = queue.dequeue();
        out << it;
        for (int i = 0; i < it->childCount(); ++i)
            queue.enqueue(it->child(i));
    }
    return out;
}

void FrmDirCategoryBase::setCheckBelow(QTreeWidgetItem* item)
{
    const Qt::CheckState s = item->checkState(0);
    for (QTreeWidgetItem* it : subtree(item))
        it->setCheckState(0, s);
}

// Goes from the nearest parent up to the root, as each level depends on the one below. A partly
// checked child counts as neither, so a parent with two checked children and a partly checked one
// becomes partly checked. A null item does nothing.
void FrmDirCategoryBase::updateAncestors(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) {
        int checked = 0, unchecked = 0;
        for (int i = 0; i < p->childCount(); ++i) {
            const Qt::CheckState s = p->child(i)->checkState(0);
            if (s == Qt::Checked)
                ++checked;
            else if (s == Qt::Unchecked)
                ++unchecked;
        }
        const int n = p->childCount();
        p->setCheckState(0, checked == n ? Qt::Checked : unchecked == n ? Qt::Unchecked : Qt::PartiallyChecked);
    }
}

void FrmDirCategoryBase::on_tree_itemChanged(QTreeWidgetItem* item, int)
{
    // The ticks set below emit this same signal; without the flag each of them would start the
    // whole update again. The signal also comes for changed texts, where the ticks are merely set
    // to what they already are.
    if (bInItemChanged || !item)
        return;
    bInItemChanged = true;
    setCheckBelow(item);
    updateAncestors(item);
    bInItemChanged = false;
}

void FrmDirCategoryBase::on_tree_itemExpanded(QTreeWidgetItem* item)
{
    // Opening the items below emits itemExpanded again for them; the flag leaves the work to the
    // outermost call.
    if (bInItemExpanded || !item)
        return;
    bInItemExpanded = true;
    for (QTreeWidgetItem* it : subtree(item))
        it->setExpanded(true);
    bInItemExpanded = false;
}

void FrmDirCategoryBase::on_tree_itemCollapsed(QTreeWidgetItem* item)
{
    if (bInItemCollapsed || !item)
        return;
    bInItemCollapsed = true;
    for (QTreeWidgetItem* it : subtree(item))
        it->setExpanded(false);
    bInItemCollapsed = false;
}

void FrmDirCategoryBase::on_tree_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    if (!item)
        return;
    // The edit slots take no item but read currentItem(), so it has to be set before they are
    // called.
    ui->tree->setCurrentItem(item);
    if (isImageDirItem(item)) {
        if (column == 0)
            iDblClickMode == 2 ? slotPreView() : slotEditName();
        else if (column == 1)
            slotChangeGroup();
        else if (column == 2)
            slotEditTo();
    } else if (column == 0) {
        slotEditName();
    }
}

// Works for image folders only; for a grouping node or a folder that is gone nothing opens.
void FrmDirCategoryBase::slotPreView()
{
    QTreeWidgetItem* item = ui->tree->currentItem();
    if (!item || !isImageDirItem(item))
        return;
    DlgImageList* dlg = getDlgImageList();
    dlg->setDir(dirOfItem(item), QString());
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
}

void FrmDirCategoryBase::showDirEdit(const QString& dpath)
{
    DlgDirEdit* e = getDlgDirEdit();
    e->setDir(dpath, strDirCommonUp);
    e->show();
    e->raise();
    e->activateWindow();
}

void FrmDirCategoryBase::slotEditName()
{
    QTreeWidgetItem* item = ui->tree->currentItem();
    if (!item)
        return;
    // An image folder is renamed through the dialog, whose signal leads to slotDlgDirEditRename.
    // Any other node gets a plain question and renameMidDir, which has to correct the paths of all
    // folders below it.
    if (isImageDirItem(item)) {
        showDirEdit(dirOfItem(item));
        return;
    }
    QString text = item->text(0);
    if (!askText(tr("Rename Dir"), tr("NewName="), text))
        return;
    text = text.trimmed();
    if (text.isEmpty() || text == item->text(0))
        return;
    if (!DlgDirEdit::isValidName(text)) {
        showInformation(tr("Rename Dir"), tr("\"%1\" is not a folder name.").arg(text));
        return;
    }
    renameMidDir(item, text);
    // The dialog may still be open on a folder whose path the rename has just changed.
    getDlgDirEdit()->hide();
}

void FrmDirCategoryBase::renameMidDir(QTreeWidgetItem* item, QString dnameNew)
{
    if (!item || strDirCommonUp.isEmpty() || !DlgDirEdit::isValidName(dnameNew))
        return;
    // A grouping node stores no path, so it is put together from the item names above it. With the
    // common folder "/p/t", the item b below a gives "/p/t/.." and "/t/a", that is "/p/t/a", and
    // so oldPath "/p/t/a/b". Column 0 must therefore hold the real folder names.
    QStringList names;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        names.prepend(p->text(0));
    const QString parent =
        AuxFile::absolutePath(strDirCommonUp + (names.isEmpty() ? QString() : QLatin1Char('/') + names.join('/')));
    const QString oldPath = parent + QLatin1Char('/') + item->text(0);
    const QString wanted = parent + QLatin1Char('/') + dnameNew;
    // Gathered from the map while its keys are still the old paths; the loop after the move
    // replaces them one by one.
    QStringList collected;
    for (QTreeWidgetItem* it : subtree(item)) {
        const QString f = dirOfItem(it);
        if (!f.isEmpty())
            collected << f;
    }
    // a taken name becomes the first free "(n)" form, also one taken during the rename itself
    QString target = wanted;
    // target is changed to the name really used, so everything after this line works with target
    // and not with wanted. Nothing in the maps has been touched when it fails.
    if (!AuxFile::moveDirUnique(oldPath, target)) {
        AuxLog::warning(QStringLiteral("categoriser: rename %1 -> %2 failed").arg(oldPath, target));
        showInformation(tr("Rename Dir"), tr("Failed to rename \"%1\".").arg(oldPath));
        return;
    }
    sMovedFromDirs.remove(oldPath);
    // rewrite whole path components only: the old path itself, or the old path and "/"
    auto rewrite = [&](const QString& p) {
        if (p == oldPath)
            return target;
        if (p.startsWith(oldPath + QLatin1Char('/')))
            return target + p.mid(oldPath.size());
        return p;
    };
    for (const QString& f : qAsConst(collected)) {
        const QString f2 = rewrite(f);
        QTreeWidgetItem* leaf = mDirItem.take(f);
        mDirItem[f2] = leaf;
        // The to-path is rewritten as well, because the destination can lie inside the folder just
        // renamed.
        if (mDirTo.contains(f)) {
            const QString to = rewrite(mDirTo.take(f));
            if (!to.isEmpty())
                mDirTo[f2] = to;
        }
    }
    item->setText(0, AuxFile::fileName(target));
}

void FrmDirCategoryBase::slotDlgDirEditRename(QString dpathFrom, QString dpathTo)
{
    // May be null when the dialog shows a folder that is not in the tree; the rename on disk is
    // then done all the same.
    QTreeWidgetItem* leaf = mDirItem.value(dpathFrom);
    if (!AuxFile::moveDirUnique(dpathFrom, dpathTo)) {
        AuxLog::warning(QStringLiteral("categoriser: rename %1 -> %2 failed").arg(dpathFrom, dpathTo));
        showInformation(tr("Rename Dir"), tr("Failed to rename \"%1\".").arg(dpathFrom));
        return;
    }
    const bool hadTo = mDirTo.contains(dpathFrom);
    // The old entry has to go before toPathFor is asked: it is stored under the old path, so
    // uniqueToPath would take it for another folder's claim and give a numbered name.
    mDirTo.remove(dpathFrom);
    if (leaf) {
        mDirItem.remove(dpathFrom);
        mDirItem[dpathTo] = leaf;
        const QString group = leaf->text(1);
        // the same to-path the categorising would give the renamed folder
        const QString to = hadTo ? toPathFor(dpathTo, group) : QString();
        if (!to.isEmpty())
            mDirTo[dpathTo] = to;
        leaf->setText(0, AuxFile::fileName(dpathTo));
        leaf->setText(2, relativeTo(to, bRuleMode ? destinationBase() : strDirCommon));
        leaf->setCheckState(0, Qt::Checked);
    }
    showDirEdit(dpathTo);
}

void FrmDirCategoryBase::moveCurrent(bool down)
{
    getDlgDirEdit()->hide();
    QTreeWidgetItem* item = ui->tree->currentItem();
    if (!item)
        return;
    // Stepping on from a folder ticks it for the move.
    item->setCheckState(0, Qt::Checked);
    // Goes over grouping nodes to the next leaf. itemBelow and itemAbove see visible rows only, so
    // collapsed branches are skipped. At the end of the list the last item reached stays current;
    // going up that is the root, for which the dialog does not open again unless it is an image
    // folder itself.
    do {
        QTreeWidgetItem* next = down ? ui->tree->itemBelow(item) : ui->tree->itemAbove(item);
        if (!next)
            break;
        item = next;
        ui->tree->setCurrentItem(item);
        ui->tree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    } while (item->childCount() > 0);
    if (isImageDirItem(item))
        showDirEdit(dirOfItem(item));
}

void FrmDirCategoryBase::slotDlgDirEditReturnNext()
{
    moveCurrent(true);
}

void FrmDirCategoryBase::slotDlgDirEditReturnPrev()
{
    moveCurrent(false);
}

void FrmDirCategoryBase::slotDlgDirEditReturnClose()
{
    getDlgDirEdit()->hide();
}

void FrmDirCategoryBase::slotChangeGroup()
{
    QTreeWidgetItem* item = ui->tree->currentItem();
    if (!item)
        return;
    QList<QTreeWidgetItem*> leaves;
    // On a grouping node the new group is meant for all folders below it, on a leaf for that one
    // alone.
    for (QTreeWidgetItem* it : subtree(item))
        if (it->childCount() == 0)
            leaves << it;
    if (leaves.isEmpty())
        return;
    const QString answer = askGroup(sGroupUniq, leaves.first()->text(1));
    // Cancel differs from an empty answer: Cancel changes nothing, while an empty answer takes the
    // folders out of their group and out of the move.
    if (answer == DlgGroupSelect::CANCELLED)
        return;
    for (QTreeWidgetItem* leaf : qAsConst(leaves)) {
        const QString f = dirOfItem(leaf);
        if (f.isEmpty())
            continue;
        // The old to-path is dropped first, so a folder that ends without a valid group cannot
        // keep its old destination.
        mDirTo.remove(f);
        if (answer.isEmpty() || !isSafeGroupName(answer) || !refuseBase(strDirMoveTo).isEmpty()) {
            leaf->setText(1, NO_GROUP);
            leaf->setText(2, QString());
            continue;
        }
        // Built here and not by toPathFor, because a group picked by hand counts in flatten mode
        // too: the folder then goes to MoveTo/group/name.
        const QString to =
            uniqueToPath(strDirMoveTo + QLatin1Char('/') + answer + QLatin1Char('/') + AuxFile::fileName(f), f);
        if (!isBelow(to, strDirMoveTo) || isBelow(to, f)) {
            leaf->setText(1, NO_GROUP);
            leaf->setText(2, QString());
            continue;
        }
        mDirTo[f] = to;
        leaf->setText(1, answer);
        leaf->setText(2, relativeTo(to, strDirMoveTo));
    }
    updateAlwaysDataInfo();
}

void FrmDirCategoryBase::slotEditTo()
{
    QTreeWidgetItem* item = ui->tree->currentItem();
    if (!item)
        return;
    if (!isImageDirItem(item)) {
        showInformation(tr("Re-Select"), tr("please select term cell"));
        return;
    }
    const QString f = dirOfItem(item);
    const QString old = mDirTo.value(f);
    QString text = old;
    if (!askText(tr("Rename ToPath"), tr("NewName="), text))
        return;
    text = text.trimmed();
    // An empty answer keeps the present to-path and does not delete it; to take a folder out of
    // the move it has to be unticked or ungrouped.
    if (text.isEmpty() || text == old)
        return;
    // a relative answer is taken against the destination folder; every to-path stays below it
    const QString base = destinationBase();
    const QString why = refuseBase(base);
    if (!why.isEmpty()) {
        refuse(why);
        return;
    }
    // filePath leaves an absolute answer as it is: with the base "/m", the answer "x/y" gives
    // "/m/x/y", while "/other/y" stays and is refused by the next test.
    const QString abs = AuxFile::absolutePath(QDir(base).filePath(text));
    if (!isBelow(abs, base) || abs == f || isBelow(abs, f)) {
        refuse(tr("The to-path \"%1\" does not lie below \"%2\", or lies inside the folder itself.").arg(text, base));
        return;
    }
    mDirTo.remove(f);
    const QString to = uniqueToPath(abs, f);
    mDirTo[f] = to;
    item->setText(2, to);
    getDlgDirEdit()->hide();
    updateAlwaysDataInfo();
}

// Deleting an item takes it out of its parent, so the child count is right for the next step. The
// loop ends before the root, which stays even when it is empty. The caller must already have
// removed the leaf from mDirItem.
void FrmDirCategoryBase::removeLeafAndEmptyParents(QTreeWidgetItem* leaf)
{
    QTreeWidgetItem* parent = leaf->parent();
    delete leaf;
    while (parent && parent->childCount() == 0 && parent->parent()) {
        QTreeWidgetItem* up = parent->parent();
        delete parent;
        parent = up;
    }
}

// --- moving ---

void FrmDirCategoryBase::slotExeMove()
{
    slotExeMove(true);
}

// bConfirm false only leaves out the question; the checks of the destination are made either way.
void FrmDirCategoryBase::slotExeMove(bool bConfirm)
{
    strRefusal.clear();
    // Folders move only into a MoveTo folder that exists, in both modes: without one, flatten
    // mode would pour every image folder into the targets' common base, with no undo.
    const QString whyTo = refuseMoveTo();
    if (!whyTo.isEmpty()) {
        refuse(whyTo);
        return;
    }
    if (bConfirm) {
        // Counts what will really be tried: folders with a to-path whose leaf is ticked, not all
        // of mDirTo.
        int ticked = 0;
        for (auto it = mDirTo.cbegin(); it != mDirTo.cend(); ++it)
            ticked += isTicked(it.key()) ? 1 : 0;
        if (!askConfirm(tr("Move Dir"), tr("Move Dir, OK ?") + QLatin1Char('\n') +
                                            tr("%1 folder(s) move below %2").arg(ticked).arg(destinationBase())))
            return;
    }
    // With nothing to move, the folders left by earlier moves are still cleaned up, for instance
    // after a cleaning that was stopped.
    if (mDirTo.isEmpty()) {
        cleanMovedFrom();
        resetPage();
        return;
    }
    const QString base = destinationBase();
    const QString why = refuseBase(base);
    if (!why.isEmpty()) {
        refuse(why);
        return;
    }
    // cleanMovedFrom uses these copies because resetPage empties sDirTarget, while folders left
    // over from a stopped cleaning may be handled later.
    sCleanTargets = sDirTarget;
    sCleanStops = sDirTarget;
    // The common folder and the destination must outlast the cleaning even when the moves have
    // emptied them.
    sCleanStops << strDirCommon << base << strDirMoveTo;

    // A copy of the keys, since the loop removes entries from mDirTo as it goes.
    const QStringList folders = mDirTo.keys();
    bStop = false;
    emit sig_StatusProgressStart(tr("Move Dir..."));
    emit sig_StatusProgressRange(0, folders.size());
    int skipped = 0;
    QStringList failed;
    const QSignalBlocker block(ui->tree);
    for (int i = 0; i < folders.size(); ++i) {
        emit sig_StatusProgressSetVal(i);
        if (bStop)
            break;
        const QString f = folders.at(i);
        if (!isTicked(f)) {
            ++skipped;
            continue;
        }
        // Not null here, because isTicked has already required a leaf for f.
        QTreeWidgetItem* leaf = mDirItem.value(f);
        // A copy, because moveLeafFolder changes it to the place really used; the warning below
        // still names the planned one.
        QString to = mDirTo.value(f);
        const QString cause = moveLeafFolder(f, to, base);
        if (!cause.isEmpty()) {
            AuxLog::warning(QStringLiteral("categoriser: move %1 -> %2 failed: %3").arg(f, mDirTo.value(f), cause));
            failed << f;
            continue;
        }
        AuxLog::info(QStringLiteral("categoriser: moved %1 -> %2").arg(f, to));
        // Remembered for cleanMovedFrom, since this parent may now be empty.
        sMovedFromDirs.insert(AuxFile::parentPath(f));
        // Both entries go before the leaf is deleted, so that mDirItem does not keep a pointer to
        // it.
        mDirTo.remove(f);
        mDirItem.remove(f);
        removeLeafAndEmptyParents(leaf);
    }
    nMoveFailed = failed.size();
    emit sig_StatusProgressEnd(tr("Move Dir End"));
    if (!failed.isEmpty()) {
        QStringList shown = failed.mid(0, 3);
        if (failed.size() > 3)
            shown << tr(" ... and more");
        showInformation(tr("Move Dir"),
                        tr("Failed to move %1 folder(s); they stay ticked in the tree:\n").arg(failed.size()) +
                            shown.join(QLatin1Char('\n')));
    }
    if (skipped == 0 && failed.isEmpty()) {
        mDirTo.clear();
        ui->tree->clear();
    }
    // Without failures the page starts afresh: the targets and the folders that were not ticked
    // leave it too and have to be added again. After a failure tree and targets stay, so the move
    // can be repeated.
    if (failed.isEmpty()) {
        cleanMovedFrom();
        resetPage();
    } else {
        // the failures stay ticked in the tree; only what the moves emptied is cleaned
        cleanMovedFrom();
        updateAlwaysDataInfo();
    }
}

bool FrmDirCategoryBase::isTicked(const QString& f) const
{
    // A to-path without a leaf counts as not ticked, so a folder the user could not see in the
    // tree is not moved.
    const QTreeWidgetItem* leaf = mDirItem.value(f, nullptr);
    return leaf && leaf->checkState(0) == Qt::Checked;
}

QString FrmDirCategoryBase::moveLeafFolder(const QString& f, QString& to, const QString& base)
{
    // Returns an empty string on success and otherwise the cause for the log. The plan may be old
    // by now, so its paths are tested again and the disk is looked at anew before anything is made
    // or moved. to comes back as the place really used.
    if (to.isEmpty())
        return QStringLiteral("it has no to-path");
    if (!isBelow(to, base))
        return QStringLiteral("the to-path lies outside ") + base;
    if (to == f || isBelow(to, f))
        return QStringLiteral("the to-path is the folder itself or lies inside it");
    if (!AuxFile::isDir(f))
        return QStringLiteral("the folder is gone");
    // the group folder below MoveTo, made on demand; never anything outside the base
    const QString parent = AuxFile::parentPath(to);
    if (parent != base && !AuxFile::isDir(parent)) {
        if (!isBelow(parent, base))
            return QStringLiteral("the group folder lies outside ") + base;
        // Cleared so that the message cannot show an error left by some earlier call; the same is
        // done before the move.
        errno = 0;
        if (!QDir().mkpath(parent))
            return QStringLiteral("the group folder %1 cannot be made: %2").arg(parent, Platform::errorText(errno));
    }
    errno = 0;
    if (!AuxFile::moveDirUnique(f, to)) {
        // Kept at once, as the calls made by isTaken may overwrite errno.
        const int err = errno;
        if (AuxFile::isTaken(to))
            return QStringLiteral("%1 was taken when the folder was to move there").arg(to);
        return Platform::errorText(err);
    }
    if (!isBelow(to, base))
        return QStringLiteral("it was moved to %1, outside %2").arg(to, base);
    return QString();
}

void FrmDirCategoryBase::cleanMovedFrom()
{
    // only the folders that moves left behind, each up to (not including) its target
    QStringList dirs = sMovedFromDirs.values();
    dirs.sort();
    bStop = false;
    emit sig_StatusProgressStart(tr("Del Dir..."));
    emit sig_StatusProgressRange(0, dirs.size());
    auto removable = [this](const QString& p) {
        // A folder may go only if it exists, is none of the stops and lies strictly below one of
        // the targets; anything else ends the climb.
        if (p.isEmpty() || p == QLatin1String("/") || sCleanStops.contains(p) || !AuxFile::isDir(p))
            return false;
        for (const QString& t : qAsConst(sCleanTargets))
            if (isBelow(p, t))
                return true;
        return false;
    };
    for (int i = 0; i < dirs.size(); ++i) {
        emit sig_StatusProgressSetVal(i);
        if (bStop)
            break;
        // Climbs as long as folders turn out empty: after "/t/a/b/x" has moved away, "/t/a/b"
        // goes, then "/t/a", and the target "/t" ends it.
        QString p = dirs.at(i);
        // rmdir refuses a folder that still holds anything, hidden entries included
        while (removable(p) && QDir().rmdir(p))
            p = AuxFile::parentPath(p);
        // Forgotten whether it could be removed or not, so a folder that still holds something is
        // not tried again. After a stop the ones not reached stay in the set for a later run.
        sMovedFromDirs.remove(dirs.at(i));
    }
    emit sig_StatusProgressEnd(tr("Del Dir End"));
}

void FrmDirCategoryBase::slotDelEmpDir()
{
    // The command on its own: every empty folder below the targets goes, deepest first, by
    // rmdir alone, so a folder that holds anything (a hidden entry, a name the listing cannot
    // show) stays; links are never followed, and a target that lies below no other target
    // stays itself.
    if (sDirTarget.isEmpty()) {
        refuse(tr("No target folder: add a target folder first."));
        return;
    }
    // Keeps the outermost targets only: of "/t" and "/t/a" just "/t" remains, so "/t/a" is treated
    // like any other subfolder and goes when it is empty. isBelow is strict, so a target does not
    // rule itself out.
    QStringList tops;
    for (const QString& t : qAsConst(sDirTarget)) {
        bool inner = false;
        for (const QString& u : qAsConst(sDirTarget))
            inner = inner || isBelow(t, u);
        if (!inner)
            tops << t;
    }
    // The work starts one level below the targets, which keeps the targets themselves and gives
    // the progress a count. Links are left out here, and hidden subfolders at this level are not
    // listed.
    QStringList subs;
    for (const QString& t : qAsConst(tops)) {
        const QFileInfoList entries = QDir(t).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& e : entries)
            if (!e.isSymLink())
                subs << t + QLatin1Char('/') + e.fileName();
    }
    bStop = false;
    emit sig_StatusProgressStart(tr("Del Dir..."));
    emit sig_StatusProgressRange(0, subs.size());
    for (int i = 0; i < subs.size(); ++i) {
        emit sig_StatusProgressSetVal(i);
        if (bStop)
            break;
        QStringList failures;
        AuxFile::removeEmptyDirs(subs.at(i), failures, true);
        for (const QString& f : qAsConst(failures))
            AuxLog::warning(QStringLiteral("categoriser: Delete Empty Dir: ") + f);
    }
    emit sig_StatusProgressEnd(tr("Del Dir End"));
    // The sweep has covered the targets, so there is nothing left for cleanMovedFrom to remember.
    sMovedFromDirs.clear();
    resetPage();
}

void FrmDirCategoryBase::resetPage()
{
    initFromOptions();
    // the status told before the maps were emptied
    updateAlwaysDataInfo();
}
