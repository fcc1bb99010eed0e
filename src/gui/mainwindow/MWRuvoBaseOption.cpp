// The Option commands: search and memory limits, threads, the application font, saving and
// returning to the default options, the cache folder, and the dust boxes (choosing, emptying).
//
// Emptying a dust box deletes files for good, so the window never takes a folder as dust box
// that could hold anything else: a file system's root, the home folder or a folder above it,
// the temporary folder itself, or a folder that holds a search target, a data file or the
// program, or one that lies inside a search target. A folder that already holds entries is
// taken only when it is a dust box already.
//
// Emptying removes only what the program put there: the run folders that no running copy
// holds, this copy's own and those a copy that has ended left behind. Everything else in a
// box stays and is named. DustBox::planEmptying decides that per box; the window asks,
// removes and reports.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxMem.h"
#include "core/DustBox.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/StartUp.h"
#include "data/Data.h"
#include "gui/frames/Frm.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QThread>

#include <climits>
#include <cmath>

namespace {

QString canonical(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? AuxFile::absolutePath(path) : c;
}

// True when folder is path or one of the folders above it.
bool holds(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path == folder || path.startsWith(prefix);
}

// Up to three lines of paths, then "... and more".
QString shortList(const QStringList& paths, const QString& more)
{
    QStringList lines = paths.mid(0, 3);
    if (paths.size() > 3)
        lines << more;
    return lines.join(QLatin1Char('\n'));
}

// DRIVE_DUST_PATH as a path below a mount point; empty when it names no folder there.
QString driveDustRelative()
{
    QString rel = QDir::cleanPath(IniMng::getString(IniKey::DRIVE_DUST_PATH));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    if (rel.isEmpty() || rel == QLatin1String(".") || rel == QLatin1String("..") ||
        rel.startsWith(QLatin1String("../")))
        return QString();
    return rel;
}

// The dust box of each mounted file system, in the order the system lists them, whether it
// exists or not: the same mount points that a deletion's dust path is found below
// (IniMng::getDustPath), "/" among them even where it is no mount point of its own.
QStringList driveDustCandidates(const QString& rel)
{
    QStringList list;
    for (const QString& root : Platform::mountRoots()) {
        const QString dpath = QDir::cleanPath(QDir(root).filePath(rel));
        if (!list.contains(dpath))
            list << dpath;
    }
    return list;
}

} // namespace

void MWRuvoBase::connectOptionActions()
{
    connect(actOptNNEMax, SIGNAL(triggered()), this, SLOT(slotOptNNEMax()));
    connect(actOptSetUnionDust, SIGNAL(triggered(bool)), this, SLOT(slotOptSetUnionDust(bool)));
    connect(actOptSetDustPath, SIGNAL(triggered()), this, SLOT(slotOptSetDustPath()));
    connect(actOptClearDust, SIGNAL(triggered()), this, SLOT(slotOptClearDust()));
    connect(actOptClearDustAtEnd, SIGNAL(triggered(bool)), this, SLOT(slotOptClearDustAtEnd(bool)));
    connect(actOptLimitMem, SIGNAL(triggered(bool)), this, SLOT(slotOptLimitMem(bool)));
    connect(actOptNThread, SIGNAL(triggered()), this, SLOT(slotOptNThread()));
    connect(actOptAutoResizeTableRC, SIGNAL(triggered()), this, SLOT(slotOptAutoResizeTableRC()));
    connect(actOptFont, SIGNAL(triggered()), this, SLOT(slotOptFont()));
    connect(actOptDefault, SIGNAL(triggered()), this, SLOT(slotOptDefault()));
    connect(actOptSave, SIGNAL(triggered()), this, SLOT(slotOptSave()));
    connect(actOptAppSize, SIGNAL(triggered()), this, SLOT(slotOptAppSize()));
    connect(actOptCacheMemory, SIGNAL(triggered()), this, SLOT(slotOptCacheMemory()));
    connect(actOptCachePath, SIGNAL(triggered()), this, SLOT(slotOptCachePath()));
    connect(actOptCacheAppSize, SIGNAL(triggered()), this, SLOT(slotOptCacheAppSize()));
    connect(actOptCacheBlockNum, SIGNAL(triggered()), this, SLOT(slotOptCacheBlockNum()));
}

QFont MWRuvoBase::askFont(const QFont& initial, bool* ok)
{
    return QFontDialog::getFont(ok, initial, this);
}

int MWRuvoBase::maxThreads()
{
    return 4 * qMax(1, QThread::idealThreadCount());
}

// ---- numbers ----

void MWRuvoBase::slotOptNNEMax()
{
    bool ok = false;
    const int v = askInt(tr("Num NE Max"), tr("val="), IniMng::getInt(IniKey::NE_MAX), 0, INT_MAX, &ok);
    if (!ok)
        return;
    IniMng::instance()->setInt(IniKey::NE_MAX, qMax(0, v));
    updateMenuTexts();
}

void MWRuvoBase::slotOptNThread()
{
    bool ok = false;
    const int v = askInt(tr("Num Thread"), tr("val="), IniMng::getInt(IniKey::N_THREAD), 1, maxThreads(), &ok);
    if (!ok)
        return;
    IniMng::instance()->setInt(IniKey::N_THREAD, qBound(1, v, maxThreads()));
    updateMenuTexts();
    if (IniMng::getBool(IniKey::B_LOG) && IniMng::getBool(IniKey::BUN))
        AuxLog::info(QStringLiteral("N-Thread=%1").arg(IniMng::getInt(IniKey::N_THREAD)));
}

// A byte count entered in whole MB, from 1 MB up to the machine's memory.
void MWRuvoBase::askMemorySize(const QString& title, IniKey key, const char* logHead)
{
    const qint64 physicalMB = qint64(AuxMem::totalPhysical() >> 20);
    const int maxMB = int(qBound<qint64>(1, physicalMB, INT_MAX));
    const int current = int(qBound<qint64>(1, IniMng::getInt64(key) >> 20, maxMB));
    bool ok = false;
    const int v = qBound(1, askInt(title, tr("val[MB]="), current, 1, maxMB, &ok), maxMB);
    if (!ok)
        return;
    IniMng::instance()->setInt64(key, qint64(v) << 20);
    AuxLog::info(QString::fromLatin1(logHead) + QString::number(v));
    updateMenuTexts();
}

void MWRuvoBase::slotOptAppSize()
{
    askMemorySize(tr("App MEM Size"), IniKey::APP_MAX_SIZE, "APP-MEM-LIMIT[MB]=");
}

void MWRuvoBase::slotOptCacheAppSize()
{
    askMemorySize(tr("Cache App Size"), IniKey::CACHE_APP_MAX_SIZE, "CACHE-MEM-LIMIT[MB]=");
}

// The data's cache blocks are laid out by this number: not while a frame works on them.
void MWRuvoBase::slotOptCacheBlockNum()
{
    if (refuseWhileBusy())
        return;
    bool ok = false;
    const int v =
        askInt(tr("Cache Block Num"), tr("val="), qMax(1, IniMng::getInt(IniKey::N_CACHE_BLOCK)), 1, INT_MAX, &ok);
    if (!ok)
        return;
    IniMng::instance()->setInt(IniKey::N_CACHE_BLOCK, qMax(1, v));
    AuxLog::info(QStringLiteral("CACHE-BLOCK-NUM=%1").arg(IniMng::getInt(IniKey::N_CACHE_BLOCK)));
    updateMenuTexts();
}

// ---- switches ----

void MWRuvoBase::slotOptSetUnionDust(bool bval)
{
    IniMng::instance()->setBool(IniKey::B_UNION_DUST, bval);
}

void MWRuvoBase::slotOptClearDustAtEnd(bool bval)
{
    IniMng::instance()->setBool(IniKey::CLEAR_DUST_AT_END, bval);
    if (bval)
        checkDustEmpty();
}

void MWRuvoBase::slotOptLimitMem(bool bval)
{
    IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, bval);
}

void MWRuvoBase::slotOptAutoResizeTableRC()
{
    IniMng::instance()->setBool(IniKey::OPT_AUTO_RESIZE_RC, actOptAutoResizeTableRC->isChecked());
}

void MWRuvoBase::slotOptCacheMemory() {}

void MWRuvoBase::slotOptFont()
{
    bool ok = false;
    const QFont font = askFont(QApplication::font(), &ok);
    if (!ok)
        return;
    QApplication::setFont(font);
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::OPT_FONT_FAMILY, font.family());
    ini->setInt(IniKey::OPT_FONT_POINTSIZE, font.pointSize());
    ini->setInt(IniKey::OPT_FONT_WEIGHT, font.weight());
    ini->setBool(IniKey::OPT_FONT_ITALIC, font.italic());
}

// ---- saving and defaults ----

void MWRuvoBase::slotOptSave()
{
    saveWindowState();
    if (!IniMng::instance()->save())
        slotStatusMessage(tr("cannot save the settings (see the log); the ini file is unchanged"));
}

void MWRuvoBase::slotOptDefault()
{
    if (refuseWhileBusy())
        return;
    const QString binDir = IniMng::getString(IniKey::BIN_DIR);
    // the defaults clear the data of every entry, not only the current one's
    if (IniMng::getBool(IniKey::CONFIRM_CLOSE_EVENT) && anyFrameEdited() &&
        !askOkCancel(QMessageBox::Critical, tr("Default Option"),
                     tr("Don't Save Data\nReally return default option ?")))
        return;
    // The mode entries are built anew, and the undo list goes with their frames: what this
    // session deleted stays in the dust box, but Undo no longer brings it back.
    QString question = tr("Can not return to user's setting.\nDose it return default option ?");
    const qint64 deleted = DustBox::ownRunContent().entries;
    if (deleted > 0)
        question += QStringLiteral("\n\n") +
                    tr("%1 files deleted in this session stay in the dust box, but Undo can no longer bring them back.")
                        .arg(deleted);
    if (!askOkCancel(QMessageBox::Warning, tr("Default Option"), question))
        return;
    if (deleted > 0)
        AuxLog::info(QStringLiteral("default options: the undo list goes; %1 deleted files stay in %2")
                         .arg(deleted)
                         .arg(DustBox::ownRunFolders().join(QStringLiteral(", "))));
    slotFileClearAll();
    IniMng* ini = IniMng::instance();
    ini->setDefault();
    ini->setString(IniKey::BIN_DIR, binDir);
    if (QAction* a = actModeList.value(IniMng::getInt(IniKey::I_MODE))) {
        a->setChecked(true);
        slotSearchMode(a);
    }
    // marks the dust folder when it makes it or finds it empty
    StartUp::resolveDustFolders(binDir);
    rebuildModeEntries();
    updateMenuTexts();
    if (Frm* frm = currentFrame())
        frm->initTable();
}

// New mode entries and frames from the (default) settings; the old frames and entry actions go.
void MWRuvoBase::rebuildModeEntries()
{
    takeCentralWidget();
    const QList<Frm*> oldFrames = frmList;
    const QList<QAction*> oldEntries = menuMode->actions();
    frmList.clear();
    // the old frames leave their registries before the new ones take the same indexes
    qDeleteAll(oldFrames);
    createModes();
    for (QAction* a : oldEntries)
        if (a != actReFolder)
            delete a;
    applyOptions();
}

// ---- cache folder ----

void MWRuvoBase::slotOptCachePath()
{
    if (refuseWhileBusy())
        return;
    const QString oldDir = IniMng::getCachePath();
    const QString result = askExistingDirectory(tr("Set Cache Path"), oldDir);
    if (result.isEmpty() || !AuxFile::isDir(result))
        return;
    IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, result);
    const QString newDir = IniMng::getCachePath();
    if (canonical(newDir) == canonical(oldDir))
        return;
    // the cache files go along; sub-folders stay
    QStringList files;
    AuxFile::getFileList(oldDir, files, false, true);
    for (const QString& f : qAsConst(files)) {
        const QString target = QDir(newDir).filePath(AuxFile::fileName(f));
        if (!AuxFile::moveDir(f, target))
            AuxLog::warning(
                QStringLiteral("cache file not moved: %1 -> %2 (%3)").arg(f, target, Platform::lastErrorText()));
    }
}

// ---- dust boxes ----

QString MWRuvoBase::dustPathRefusal(const QString& dpath, bool bChoosing) const
{
    const QString path = canonical(dpath);
    if (path.isEmpty() || path == Platform::mountRoot(path))
        return tr("The root of a file system can not be the dust box:\n%1").arg(path);
    if (holds(path, canonical(QDir::homePath())) || path == canonical(QDir::tempPath()))
        return tr("The home folder, a folder above it and the temporary folder can not be the dust box:\n%1").arg(path);
    QStringList kept = addTargetList;
    kept << IniMng::getString(IniKey::BIN_DIR);
    for (Frm* frm : frmList)
        if (frm && !frm->slotGetDataPath().isEmpty())
            kept << frm->slotGetDataPath();
    for (const QString& k : qAsConst(kept))
        if (!k.isEmpty() && holds(path, canonical(k)))
            return tr("The dust box can not hold a search target, a data file or the program:\n%1").arg(path);
    if (bChoosing) {
        // the searches would find what was deleted as a copy of its original
        QStringList targets = addTargetList;
        for (Frm* frm : frmList) {
            Data* ds = frm ? frm->data() : nullptr;
            if (!ds || ds->nodeCount(Data::SIDE_SELF) == 0)
                continue;
            // a base as wide as a file system or the home folder says nothing about the targets
            const QString base = canonical(ds->dirBase());
            if (!base.isEmpty() && base != Platform::mountRoot(base) && !holds(base, canonical(QDir::homePath())))
                targets << base;
        }
        for (const QString& t : qAsConst(targets))
            if (!t.isEmpty() && holds(canonical(t), path))
                return tr("The dust box can not lie inside a search target:\n%1").arg(path);
    }
    if (!bChoosing || !DustBox::hasEntries(path))
        return QString();
    // a folder with entries is taken only when it is one of the program's dust boxes
    const QString rel = driveDustRelative();
    const QString driveBox = rel.isEmpty() ? QString() : QDir(Platform::mountRoot(path)).filePath(rel);
    if (DustBox::isMarked(path) || path == canonical(IniMng::getString(IniKey::DUST_PATH)) ||
        (!driveBox.isEmpty() && path == canonical(driveBox)))
        return QString();
    return tr("The folder is not empty; only an empty folder or a dust box can be the dust box:\n%1").arg(path);
}

QStringList MWRuvoBase::dustBoxes() const
{
    QStringList boxes;
    const QString rel = driveDustRelative();
    // without a usable per-drive path every deletion went to DUST_PATH
    if (IniMng::getBool(IniKey::B_UNION_DUST) || rel.isEmpty())
        boxes << AuxFile::absolutePath(IniMng::getString(IniKey::DUST_PATH));
    else
        boxes = driveDustCandidates(rel);
    QStringList usable;
    for (const QString& box : qAsConst(boxes)) {
        if (!AuxFile::isDir(box))
            continue;
        const QString why = dustPathRefusal(box, false);
        if (why.isEmpty())
            usable << box;
        else
            AuxLog::warning(QStringLiteral("dust box left alone: %1").arg(why));
    }
    return usable;
}

void MWRuvoBase::slotOptSetDustPath()
{
    QString start = IniMng::getString(IniKey::DUST_PATH);
    if (!IniMng::getBool(IniKey::B_UNION_DUST)) {
        const QString rel = driveDustRelative();
        const QStringList candidates = driveDustCandidates(rel.isEmpty() ? QStringLiteral("temp_dust") : rel);
        const QStringList boxes = dustBoxes();
        start = !boxes.isEmpty() ? boxes.first() : candidates.value(0);
    }
    const QString chosen = askExistingDirectory(tr("Select dust path"), start);
    if (chosen.isEmpty() || !AuxFile::isDir(chosen))
        return;
    const QString result = AuxFile::absolutePath(chosen);
    const QString why = dustPathRefusal(result, true);
    if (!why.isEmpty()) {
        AuxLog::warning(QStringLiteral("dust path refused: %1").arg(why));
        showMessage(QMessageBox::Warning, tr("Select dust path"), why);
        return;
    }
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::DUST_PATH, result);
    const QString rel = StartUp::pathBelowMountRoot(result);
    if (!rel.isEmpty())
        ini->setString(IniKey::DRIVE_DUST_PATH, rel);
    // a folder with entries of its own is marked only by the program that made it
    DustBox::markIfEmpty(result);
    if (IniMng::getBool(IniKey::CLEAR_DUST_AT_END))
        checkDustEmpty();
}

void MWRuvoBase::slotOptClearDust()
{
    slotOptClearDust(true);
}

void MWRuvoBase::slotOptClearDust(bool bConfirm)
{
    if (bConfirm && refuseWhileBusy())
        return;
    // planning already takes away the locks of copies that have ended, even if the user cancels
    QStringList dirs, kept, held;
    for (const QString& box : dustBoxes()) {
        const DustBox::EmptyingPlan plan = DustBox::planEmptying(box);
        dirs << plan.dirs;
        held << plan.held;
        kept << plan.kept;
    }
    QStringList notes;
    for (const QString& x : qAsConst(kept))
        AuxLog::info(QStringLiteral("clear dustbox: %1 kept: the program did not put it there").arg(x));
    if (!kept.isEmpty())
        notes << tr("Kept, not put there by this program:\n%1").arg(shortList(kept, tr("... and more")));
    for (const QString& x : qAsConst(held))
        AuxLog::info(
            QStringLiteral("clear dustbox: %1 left alone: another running copy can still undo from it").arg(x));
    if (!held.isEmpty())
        notes << tr("Left alone, in use by another running copy of the program:\n%1")
                     .arg(shortList(held, tr("... and more")));
    const int n = dirs.size();
    if (n == 0) {
        if (bConfirm && !notes.isEmpty())
            showMessage(QMessageBox::Information, tr("Clear dustbox"), notes.join(QStringLiteral("\n\n")));
        return;
    }
    QString text = tr("Delete follow path, OK ?");
    for (int i = 0; i < qMin(3, n); ++i)
        text += QLatin1Char('\n') + dirs.at(i);
    if (n > 3)
        text += QStringLiteral("\n... and more (%1 dirs)").arg(n);
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes.join(QStringLiteral("\n\n"));
    // emptying what this session deleted takes the undo list with it
    const qint64 ownBefore = DustBox::ownRunContent().entries;
    if (ownBefore > 0)
        text += QStringLiteral("\n\n") +
                tr("Undo will no longer bring back the %1 files this session deleted.").arg(ownBefore);
    if (bConfirm && !askOkCancel(QMessageBox::Warning, tr("Clear dustbox"), text))
        return;
    QStringList ownListed;
    for (const QString& x : qAsConst(dirs))
        if (DustBox::isOwnRunEntry(x))
            ownListed << x;
    // the failure list names entries below the common dust box; per-drive entries in full
    const bool unionDust = IniMng::getBool(IniKey::B_UNION_DUST) || driveDustRelative().isEmpty();
    const bool whole =
        clearDustFolders(dirs, unionDust ? AuxFile::absolutePath(IniMng::getString(IniKey::DUST_PATH)) : QString());
    // The undo list can bring back only what lies in this copy's run folders: it stays unless
    // some of that went.
    bool ownGone = DustBox::ownRunContent().entries < ownBefore;
    for (const QString& x : qAsConst(ownListed))
        ownGone = ownGone || !QFileInfo::exists(x);
    // a part that could not be deleted was named in its box: no "emptied" then
    if (ownGone) {
        CmdMng::clear();
        if (whole)
            slotStatusMessage(tr("Dust box emptied; Undo and Redo are cleared"));
    } else {
        AuxLog::info(QStringLiteral("clear dustbox: nothing this session deleted went; the undo list stays"));
        if (whole)
            slotStatusMessage(tr("Dust box emptied"));
    }
}

namespace {

// rounded up to a tenth, so that a few small files do not read as "0.0 MB"
QString megabytes(qint64 bytes)
{
    return QString::number(std::ceil(double(bytes) * 10 / double(1 << 20)) / 10, 'f', 1);
}

// "1 file, 0.1 MB" or "12 files, 3.4 MB"
QString filesText(const DustBox::Content& c)
{
    return c.entries == 1 ? MWRuvoBase::tr("1 file, %1 MB").arg(megabytes(c.bytes))
                          : MWRuvoBase::tr("%1 files, %2 MB").arg(c.entries).arg(megabytes(c.bytes));
}

QStringList existingFolders(const QStringList& folders)
{
    QStringList list;
    for (const QString& f : folders)
        if (QFileInfo(f).isDir())
            list << f;
    return list;
}

} // namespace

// The exit's share of the dust box: what this copy deleted and what earlier copies that ended
// without emptying their run folders left, and only after the user agreed. A batch run asks
// nothing and keeps it.
void MWRuvoBase::emptyDustAtExit()
{
    const QStringList own = existingFolders(DustBox::ownRunFolders());
    QStringList earlier;
    for (const QString& box : dustBoxes())
        earlier << DustBox::leftRunFolders(box);
    const DustBox::Content ownContent = DustBox::contentOf(own);
    const DustBox::Content earlierContent = DustBox::contentOf(earlier);
    if (ownContent.entries == 0 && earlierContent.entries == 0)
        return;
    QStringList what;
    if (ownContent.entries > 0)
        what << QStringLiteral("%1 files, %2 MB in %3")
                    .arg(ownContent.entries)
                    .arg(megabytes(ownContent.bytes), own.join(", "));
    if (earlierContent.entries > 0)
        what << QStringLiteral("earlier sessions: %1 files, %2 MB in %3")
                    .arg(earlierContent.entries)
                    .arg(megabytes(earlierContent.bytes), earlier.join(", "));
    if (bBatchExit) {
        AuxLog::info(QStringLiteral("dust box kept at exit (a batch exit asks nothing): ") + what.join("; "));
        return;
    }
    QString text = tr("Empty the dust box?");
    if (ownContent.entries > 0)
        text += QLatin1Char('\n') + tr("%1, deleted in this session").arg(filesText(ownContent));
    if (earlierContent.entries > 0)
        text += QLatin1Char('\n') + (earlier.size() == 1
                                         ? tr("%1, left by an earlier session that ended without emptying it:\n%2")
                                         : tr("%1, left by earlier sessions that ended without emptying them:\n%2"))
                                        .arg(filesText(earlierContent), shortList(earlier, tr("... and more")));
    text += QStringLiteral("\n\n") + tr("Cancel keeps the files in the dust box: the next exit asks about them "
                                        "again, and Clear Dustbox removes them.");
    if (!askCancelOk(QMessageBox::Warning, tr("Clear dustbox"), text)) {
        AuxLog::info(QStringLiteral("dust box kept at exit: ") + what.join("; "));
        return;
    }
    QStringList folders = own;
    if (earlierContent.entries > 0)
        folders << earlier;
    if (clearDustFolders(folders, QString()))
        AuxLog::info(QStringLiteral("dust box emptied at exit: ") + what.join("; "));
}

// Deletes the run folders under a window-modal progress dialog; "Abort Delete" skips the
// remaining ones. False when something could not be deleted (the user is told which, the log
// says why).
bool MWRuvoBase::clearDustFolders(const QStringList& dirs, const QString& base)
{
    const int n = dirs.size();
    QProgressDialog progress(tr("Delete paths..."), tr("Abort Delete"), 0, n, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const QDir baseDir(base);
    auto shown = [&](const QString& p) { return base.isEmpty() ? p : baseDir.relativeFilePath(p); };
    QStringList failed;
    for (int i = 0; i < dirs.size(); ++i) {
        progress.setValue(i);
        if (progress.wasCanceled())
            break;
        QStringList why;
        if (!AuxFile::clearDir(dirs.at(i), why, true)) {
            failed << shown(dirs.at(i));
            for (const QString& line : qAsConst(why))
                AuxLog::warning(QStringLiteral("clear dustbox: ") + line);
        }
    }
    progress.setValue(n);
    if (failed.isEmpty())
        return true;
    if (failed.size() > 3) {
        failed = failed.mid(0, 3);
        failed << tr("... and more");
    }
    showMessage(QMessageBox::Information, tr("Failed rm dir"),
                tr("Failed to Delete Path") + QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
    return false;
}
