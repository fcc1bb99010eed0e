// The "&File" commands: load, save, recent files, add, clear and the two reports. Reading and
// writing the data belong to the current frame; the dialogs, questions and the recent list
// are the window's.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

// The entries of suffixList carry their leading dot, so ".ah_f.ruvo" becomes the pattern
// "*.ah_f.ruvo", from which askSaveFileName takes its default suffix. An imode outside the list
// gives an empty suffix, and both patterns then accept every name.
QString MWRuvoBase::dataFileFilter() const
{
    // "All (*)": "*.*" would hide names without a dot here
    return tr("RuvoData (*%1);;All (*)").arg(suffixList.value(imode));
}

QString MWRuvoBase::askOpenFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(this, caption, dir, filter);
}

// Gives a name without a suffix the one passed in: "/d/out" with "csv" becomes "/d/out.csv". An
// empty path (a cancelled dialog), a path ending in a slash, an empty suffix or a file name that
// already has a dot leaves the path unchanged, so "/d/out.txt" keeps its own suffix.
QString MWRuvoBase::addDefaultSuffix(const QString& fpath, const QString& suffix)
{
    QString bare = suffix;
    // Callers pass both ".ah_f.ruvo" and "csv". Only the leading dots go, since the return line
    // adds one back; the inner dot of "ah_f.ruvo" stays.
    while (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    if (fpath.isEmpty() || bare.isEmpty() || fpath.endsWith(QLatin1Char('/')) ||
        AuxFile::fileName(fpath).contains(QLatin1Char('.')))
        return fpath;
    return fpath + QLatin1Char('.') + bare;
}

namespace {

// The suffix of the filter's first pattern: "RuvoData (*.ah_f.ruvo);;All (*)" gives "ah_f.ruvo".
QString firstFilterSuffix(const QString& filter)
{
    // Captures what follows "(*." up to a space, a semicolon or the closing bracket. "All (*)" has
    // no dot after the star and cannot match, so a filter made of it alone gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^\\s;)]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString MWRuvoBase::askSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                                    bool bConfirmOverwrite)
{
    // A dialog of its own rather than the static one, to give it the filter's suffix: a name
    // typed without one gets it, and the overwrite question (when asked) is about that name.
    const QFileInfo start(dir);
    // dir may be a folder to start in or a proposed file. Whatever is not an existing folder
    // counts as a file: "/d/a" opens the dialog in "/d" with "a" filled in.
    const bool startIsFile = !dir.isEmpty() && !start.isDir();
    QFileDialog dialog(this, caption, startIsFile ? start.absolutePath() : dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option is the negative one, hence the inversion. A caller that passes false has to
    // ask about overwriting itself, as slotFileSaveAsName does.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !bConfirmOverwrite);
    dialog.setDefaultSuffix(firstFilterSuffix(filter));
    if (startIsFile)
        dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) returns an empty string for an empty selection, which callers treat like a cancel.
    return dialog.selectedFiles().value(0);
}

QString MWRuvoBase::askExistingDirectory(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(this, caption, dir, QFileDialog::ShowDirsOnly);
}

// Enter accepts here, while Esc or closing the box counts as Cancel. Use askCancelOk where an
// unthinking Enter must not go ahead.
bool MWRuvoBase::askOkCancel(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// Same box as askOkCancel, but Enter chooses Cancel, so the user has to pick OK deliberately.
bool MWRuvoBase::askCancelOk(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// The frame's load waits for its thread and processes events meanwhile: a close in that time
// is deferred (see closeEvent). True when the data was read.
bool MWRuvoBase::loadInto(Frm* frm, const QString& fpath)
{
    // Paired with endWait() below. Both outcomes run down to it; an early return in between would
    // leave the depth raised and the window still waiting.
    ++iWaitDepth;
    const bool ok = frm->slotLoadAdd(fpath);
    if (ok) {
        frm->slotReView();
        // the view's counts take the status bar: a load that left nodes out says so again
        const QString warning = frm->slotLoadWarning();
        if (!warning.isEmpty())
            slotStatusMessage(warning);
    } else
        AuxLog::warning(QStringLiteral("load failed: %1").arg(fpath));
    endWait();
    return ok;
}

// Save type 0 plain, 1 complete data, 2 using the cache; waits like loadInto.
bool MWRuvoBase::saveFrame(Frm* frm, const QString& fpath, int iSaveType)
{
    // As in loadInto, the depth must come down again through endWait() whether or not the save
    // worked, so the result is kept in ok instead of being returned from the branches.
    ++iWaitDepth;
    bool ok;
    if (iSaveType == 1)
        ok = frm->slotSaveAsComp(fpath);
    else if (iSaveType == 2)
        ok = frm->slotSaveAsUseCache(fpath);
    else
        ok = frm->slotSave(fpath);
    if (!ok)
        AuxLog::warning(QStringLiteral("save failed (type %1): %2").arg(iSaveType).arg(fpath));
    endWait();
    return ok;
}

void MWRuvoBase::slotFileLoad()
{
    Frm* frm = currentFrame();
    if (!frm || refuseWhileBusy())
        return;
    // The question comes only when the frame has unsaved edits and the setting asks for it. It
    // precedes the file dialog, so a refusal costs the user no further steps.
    if (frm->slotIsEdit() && IniMng::getBool(IniKey::CONFIRM_CLOSE_EVENT) &&
        !askOkCancel(QMessageBox::Critical, tr("Load"), tr("will be loading without save. continue ?")))
        return;
    const QString fpath = askOpenFileName(tr("Load file name"), strLastDir, dataFileFilter());
    if (fpath.isEmpty() || !QFileInfo::exists(fpath))
        return;
    // Set before the load, so the next dialog opens in this folder even if reading fails. The
    // recent list, in contrast, takes the file only after a successful load.
    strLastDir = AuxFile::parentPath(fpath);
    if (loadInto(frm, fpath))
        addRecentFile(fpath);
}

void MWRuvoBase::slotFileSave()
{
    Frm* frm = currentFrame();
    if (!frm)
        return;
    // With no data file on disk yet, the save asks for a name and about overwriting. An existing
    // data file is written back directly, with no dialog and no question.
    const bool none = !QFileInfo::exists(frm->slotGetDataPath());
    slotFileSaveAsName(none, none, 0);
}

// The common path of all save commands: settle the name, ask about overwriting, write, then update
// the recent list. The dialog opens when bSaveAs is set, and also when the frame's data path is
// empty or a folder, because neither can be written to.
void MWRuvoBase::slotFileSaveAsName(bool bSaveAs, bool bConfirmOverwrite, int iSaveType)
{
    Frm* frm = currentFrame();
    if (!frm || refuseWhileBusy())
        return;
    QString path = frm->slotGetDataPath();
    const QString suffix = suffixList.value(imode);
    if (bSaveAs || path.isEmpty() || AuxFile::isDir(path)) {
        if (AuxFile::isDir(path)) {
            QString dir = path;
            // Trailing slashes go first, so that the last part of the path is the folder's own
            // name; the size test keeps a lone "/".
            while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
                dir.chop(1);
            // Proposes a file inside the folder and named after it: "/d/pics/" gives
            // "/d/pics/pics".
            path = dir + QLatin1Char('/') + AuxFile::fileName(dir);
        } else if (!suffix.isEmpty() && path.endsWith(suffix)) {
            // The dialog is offered the bare name, "/d/a" for "/d/a.ah_f.ruvo"; its default suffix
            // puts the ending back on acceptance.
            path.chop(suffix.size());
        }
        // a name typed without a suffix gets the entry's, so that the load dialog lists it
        path = addDefaultSuffix(askSaveFileName(tr("Save file name"), path, dataFileFilter(), false), suffix);
        // Drops one copy when the ending has come out twice, so "a.ah_f.ruvo.ah_f.ruvo" is saved
        // as "a.ah_f.ruvo".
        if (!suffix.isEmpty() && path.endsWith(suffix + suffix))
            path.chop(suffix.size());
    }
    if (path.isEmpty())
        return;
    // The dialog was told not to ask, so the question is put here, once the name has its final
    // suffix and is the one that will be written.
    if (bConfirmOverwrite && QFileInfo::exists(path) &&
        !askOkCancel(QMessageBox::Warning, tr("Overwrite"), tr("Overwirte OK ?")))
        return;
    strLastDir = AuxFile::parentPath(path);
    // an export (CSV) is written but does not become the page's data file
    if (saveFrame(frm, path, iSaveType) && frm->slotGetDataPath() == path)
        addRecentFile(path);
}

void MWRuvoBase::slotFileSaveAsName(bool bSaveAs, bool bConfirmOverwrite)
{
    slotFileSaveAsName(bSaveAs, bConfirmOverwrite, 0);
}

void MWRuvoBase::slotFileSaveAsName(bool bSaveAs)
{
    slotFileSaveAsName(bSaveAs, true, 0);
}

// Opens the dialog and asks before overwriting. The two variants below do the same and differ only
// in the save type.
void MWRuvoBase::slotFileSaveAsName()
{
    slotFileSaveAsName(true, true, 0);
}

void MWRuvoBase::slotFileSaveAsComp()
{
    slotFileSaveAsName(true, true, 1);
}

void MWRuvoBase::slotFileSaveAsUseCache()
{
    slotFileSaveAsName(true, true, 2);
}

void MWRuvoBase::slotFileRecentFile(QAction* qAction)
{
    // The action's position in the group serves as the index into the stored list.
    // updateRecentFileEntries keeps the two in step by removing missing files from the list itself
    // and not just hiding their entries.
    const int i = groupRecentFile->actions().indexOf(qAction);
    QStringList list = IniMng::getStringList(IniKey::RECENT_FILE_LIST);
    if (i < 0 || i >= list.size() || refuseWhileBusy())
        return;
    const QString fpath = list.at(i);
    if (QFileInfo::exists(fpath)) {
        // The mode must change before currentFrame() is asked for, so that the file goes to the
        // frame that matches its suffix.
        changeModeBySuffix(fpath);
        if (Frm* frm = currentFrame())
            loadInto(frm, fpath);
    }
    // The load processes events while it waits, so the window may have begun to shut down by now;
    // settings and menus are then left alone.
    if (bShutDown)
        return;
    // Moves the chosen name to the front: picking c from a, b, c gives c, a, b. This does not
    // depend on the load's result.
    list.removeOne(fpath);
    list.insert(0, fpath);
    IniMng::instance()->setStringList(IniKey::RECENT_FILE_LIST, list);
    updateMenuTexts();
}

void MWRuvoBase::addRecentFile(const QString& fpath)
{
    QStringList list = IniMng::getStringList(IniKey::RECENT_FILE_LIST);
    list.removeOne(fpath);
    list.insert(0, fpath);
    // A negative setting counts as 0, which empties the list. Without qMax the loop below would
    // never end, since an empty list is still larger than -1.
    const int max = qMax(0, IniMng::getInt(IniKey::RECENT_FILE_MAX));
    while (list.size() > max)
        list.removeLast();
    IniMng::instance()->setStringList(IniKey::RECENT_FILE_LIST, list);
    updateMenuTexts();
}

void MWRuvoBase::slotFileClearRecentFiles()
{
    IniMng::instance()->setStringList(IniKey::RECENT_FILE_LIST, QStringList());
    updateMenuTexts();
}

void MWRuvoBase::changeModeBySuffix(const QString& fpath)
{
    // Only the last two parts of the name are compared: "a.b.ah_f.ruvo" is cut to "ah_f" and
    // "ruvo" and looked up as ".ah_f.ruvo". A suffix that is not in the list leaves the mode as it
    // is.
    QStringList parts = AuxFile::fileName(fpath).split(QLatin1Char('.'), Qt::KeepEmptyParts);
    while (parts.size() > 2)
        parts.removeFirst();
    const int n = suffixList.indexOf(QLatin1Char('.') + parts.join(QLatin1Char('.')));
    if (n < 0 || n >= actModeList.size())
        return;
    // setChecked() does not emit triggered(), so the mode switch is called directly afterwards.
    actModeList.at(n)->setChecked(true);
    slotSearchMode(actModeList.at(n));
}

void MWRuvoBase::slotFileAdd()
{
    Frm* frm = currentFrame();
    if (!frm || refuseWhileBusy())
        return;
    // The dialog starts at the first folder of addTargetList, not the latest one; value(0) gives
    // an empty string while the list is empty.
    const QString dpath = askExistingDirectory(tr("Select Directory"), addTargetList.value(0));
    if (dpath.isEmpty())
        return;
    strLastDir = dpath;
    frm->showSubWindows();
    frm->slotAddTarget(QStringList{dpath});
    addTargetList.append(dpath);
}

// Clears the data (bCache: and its cache) of the current frame or, with bAll, of every frame,
// the current one last.
void MWRuvoBase::clearFrames(bool bAll, bool bCache)
{
    if (refuseWhileBusy())
        return;
    const bool log = IniMng::getBool(IniKey::B_LOG);
    if (log) {
        AuxLog::info(bCache ? (bAll ? QStringLiteral("ClearCacheAll") : QStringLiteral("ClearCache"))
                            : (bAll ? QStringLiteral("ClearAll") : QStringLiteral("Clear")));
        // Sets the base against which getDiff() below measures, so this has to run before any
        // frame is cleared.
        AuxLog::info(QStringLiteral("  mem:%1").arg(AuxMem::setBase()));
    }
    // The frames are gathered first, to fix the order. With three frames and imode 1 the loop
    // takes 0 and 2, skipping null entries, and the current frame is appended after them.
    QList<Frm*> frames;
    if (bAll)
        for (int i = 0; i < frmList.size(); ++i)
            if (i != imode && frmList.at(i))
                frames << frmList.at(i);
    if (Frm* frm = currentFrame())
        frames << frm;
    for (Frm* frm : frames) {
        frm->hideSubWindows();
        if (bCache)
            frm->slotClearCache();
        else
            frm->slotInit();
    }
    if (!bCache && existsDlgQuery() && getDlgQuery()->isVisible())
        getDlgQuery()->removeAll();
    if (log) {
        qint64 diff = 0;
        const quint64 now = AuxMem::getDiff(diff);
        AuxLog::info(QStringLiteral("  mem:%1 (%2)").arg(now).arg(diff));
    }
}

void MWRuvoBase::slotFileClear()
{
    clearFrames(false, false);
}

void MWRuvoBase::slotFileClearAll()
{
    clearFrames(true, false);
}

void MWRuvoBase::slotFileClearCache()
{
    clearFrames(false, true);
}

void MWRuvoBase::slotFileClearCacheAll()
{
    clearFrames(true, true);
}

void MWRuvoBase::slotFileSimResult()
{
    Frm* frm = currentFrame();
    if (!frm || !frm->data() || refuseWhileBusy())
        return;
    const QString fpath = addDefaultSuffix(
        askSaveFileName(tr("Save file name"), QString(), tr("csv (*.csv);;All (*)"), true), QStringLiteral("csv"));
    if (fpath.isEmpty())
        return;
    // The menus stay locked only while the report is written. The unlock comes before the result
    // is tested, so it runs on failure too and the message box appears over usable menus.
    slotMWMenuLock_addTarget();
    const bool ok = frm->data()->writeSimResult(fpath, 0, 0);
    slotMWMenuUnlock_addTarget();
    if (!ok) {
        AuxLog::warning(QStringLiteral("similarity report not written: %1").arg(fpath));
        showMessage(QMessageBox::Information, tr("Failed save file"), tr("Failed save file, %1").arg(fpath));
    }
}

// Works on files alone through a static Data method, so it needs no current frame. The output name
// is asked for first, then the inputs; cancelling the output, result or right file ends the
// command before anything is locked.
void MWRuvoBase::slotFileJudgeSim()
{
    if (refuseWhileBusy())
        return;
    const QString out = addDefaultSuffix(
        askSaveFileName(tr("Save file name"), QString(), tr("csv (*.csv);;All (*)"), true), QStringLiteral("csv"));
    if (out.isEmpty())
        return;
    const QString result = askOpenFileName(tr("Result file name"), QString(), QString());
    if (result.isEmpty())
        return;
    const QString right = askOpenFileName(tr("Right file name"), QString(), QString());
    if (right.isEmpty())
        return;
    const QString similar = askOpenFileName(tr("Similar file name"), QString(), QString());
    slotMWMenuLock_addTarget();
    const bool ok = Data::judgeSimilarity(out, result, right, similar, 0.1f);
    slotMWMenuUnlock_addTarget();
    if (!ok) {
        AuxLog::warning(QStringLiteral("judgement report not written: %1").arg(out));
        showMessage(QMessageBox::Information, tr("Failed save file"), tr("Failed save file, %1").arg(out));
    }
}
