// Construction of the main window: the mode entries of FRM_MODE_LIST, their frames and the
// options restored from the settings.
#include "gui/mainwindow/MWRuvoBase.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/ModeMng.h"
#include "data/Data.h"
#include "features/FeatureAvgHash.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/frames/Frm.h"
#include "gui/frames/FrmFactory.h"
#include "gui/undo/CmdMng.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFont>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>

#include <cstdio>

namespace {

// The slotted kinds: for these and the OpenCV ones addModeEntry() demands a slot number, loads a
// feature model and passes it to the frame.
bool isAvgHashKind(int kind)
{
    return kind == int(MatchMode::AVGHASH_FILE) || kind == int(MatchMode::AVGHASH_GROUP);
}

// Must stay disjoint from isAvgHashKind(): addModeEntry() tests that one first and takes whatever
// else reaches its feature branch as OpenCV.
bool isOpenCVKind(int kind)
{
    return kind == int(MatchMode::OPENCV_FILE) || kind == int(MatchMode::OPENCV_DIR_PLAIN) ||
           kind == int(MatchMode::OPENCV_DIR_FULL) || kind == int(MatchMode::OPENCV_GROUP);
}

// The flush after the newline makes the line appear at once, even when the stream is a pipe or a
// file that would otherwise be buffered.
void printLine(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Connects signal of sender to slot of receiver when sender's class declares the signal.
void connectIfDeclared(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // SIGNAL() puts a code digit before the signature, which indexOfSignal() does not know:
    // "2sig_StatusMessage(QString)" must become "sig_StatusMessage(QString)".
    const QByteArray sig = QMetaObject::normalizedSignature(signal + 1);
    // The lookup goes by the object's real class, inherited signals included, so a Frm pointer
    // finds what a subclass declares. A missing signal is skipped, where connect() would print a
    // warning.
    if (sender->metaObject()->indexOfSignal(sig.constData()) >= 0)
        QObject::connect(sender, signal, receiver, slot);
}

} // namespace

bool MWRuvoBase::bMenuReady = false;

// The order matters: createActions() makes the menus, groups and fixed actions that createModes()
// fills, applyOptions() needs the finished entry lists to check the stored mode, and
// updateMenuTexts() comes after applyOptions() has set bMenuReady.
MWRuvoBase::MWRuvoBase(QWidget* parent) : QMainWindow(parent)
{
    createActions();
    createModes();
    applyOptions();
    updateMenuTexts();
    printLine(stdout, QStringLiteral("##"));
    printLine(stdout, QStringLiteral("##"));
    printLine(stdout, QStringLiteral("## %1 %2").arg(QString::fromLocal8Bit(__FILE__)).arg(__LINE__));
    printLine(stdout, QStringLiteral(" call makeBitCount()"));
    makeBitCount();
}

// The window owns its frames; those that closing has not deleted go with it.
MWRuvoBase::~MWRuvoBase()
{
    // The conversion has to end first, because it works on a target frame that is deleted below.
    stopConversion();
    const QList<Frm*> frames = frmList;
    // With the list emptied beforehand, currentFrame() gives null to anything that asks while the
    // frames are being destroyed. Null entries in the copy do no harm to qDeleteAll(), and a frame
    // that is still a child of the window takes itself out of it, so it is not deleted twice.
    frmList.clear();
    qDeleteAll(frames);
}

Frm* MWRuvoBase::currentFrame() const
{
    // Null has two causes: an index outside the list, as with no entries at all, or an entry whose
    // mode has no frame class. Callers have to test for it.
    return imode >= 0 && imode < frmList.size() ? frmList.at(imode) : nullptr;
}

// Rebuilds the entry lists from empty. They are parallel, with one index standing for the same
// entry in each, so an element added to one must be added to the others in the same step.
void MWRuvoBase::createModes()
{
    // the new frames take the old ones' indexes: no command of an old frame may reach them
    if (!actModeList.isEmpty())
        CmdMng::modeEntriesRebuilt();
    frmList.clear();
    // The records are keyed by object address, and a new frame may be given the address of a
    // deleted one, whose old status it would then show.
    pageStatus.clear();
    actModeList.clear();
    suffixList.clear();
    modeList.clear();
    modeNameList.clear();
    // QMenu::clear() deletes just the actions that the menu owns, such as those from
    // addSeparator(). The mode entries have the window as parent and are merely taken off the
    // menu.
    menuMode->clear();
    menuMatchMode->clear();
    // actions() returns a copy of the list, so the group can shrink during the loop.
    for (QAction* a : groupMode->actions())
        groupMode->removeAction(a);
    for (QAction* a : groupMatchMode->actions())
        groupMatchMode->removeAction(a);

    // The index the next entry will have in the lists. Separators and refused elements do not
    // advance it: in "X", "--", "Y" with both names accepted, X gets 0 and Y gets 1.
    int n = 0;
    for (const QString& element : IniMng::getStringList(IniKey::FRM_MODE_LIST)) {
        if (element == QLatin1String("--")) {
            auto* sep = new QAction(this);
            sep->setSeparator(true);
            menuMode->addAction(sep);
            menuMatchMode->addAction(sep);
        } else if (addModeEntry(element, n)) {
            ++n;
        }
    }

    menuMatchMode->addSeparator();
    menuMatchMode->addAction(actModeConvert);
    menuMatchMode->addSeparator();
    if (IniMng::getBool(IniKey::FRM_RE_DIRE)) {
        menuMatchMode->addAction(actReFolder);
        menuMatchMode->addSeparator();
        // "&MatchMode" is on no menu bar and its tool-bar drop-down holds the mode entries
        // alone, so the categoriser's entry also goes into "&Search" > "Mode", where the other
        // entries are reached from
        auto* sep = new QAction(this);
        sep->setSeparator(true);
        menuMode->addAction(sep);
        menuMode->addAction(actReFolder);
        groupMatchMode->addAction(actReFolder);
        // At this point n equals the number of entries made above, so it is the index this entry
        // gets in the lists, and its frame is created with that number.
        actModeList.append(actReFolder);
        suffixList.append(QStringLiteral(".ctg"));
        modeList.append(MatchMode::RE_DIR);
        FrmFactory::Creator make = FrmFactory::creator(MatchMode::RE_DIR);
        frmList.append(make ? make(n, nullptr, nullptr) : nullptr);
    }
    // Comes after the last frame is appended, so that the categoriser's frame is connected too.
    wireFrames();
    menuMatchMode->addAction(actExit);
    refillMatchModeDropDown();
}

// One element of FRM_MODE_LIST ("NAME" or "NAME.slot"); false when it makes no entry.
bool MWRuvoBase::addModeEntry(const QString& element, int n)
{
    QString modeName = element;
    // -1 stands for "no slot given". Slots run from 0 to 39: "NAME.7" gives 7, while "NAME.40"
    // makes no entry.
    int u = -1;
    if (element.contains(QLatin1Char('.'))) {
        const QStringList parts = element.split(QLatin1Char('.'));
        modeName = parts.first();
        u = parts.last().toInt();
        if (u < 0 || u > 39)
            return false;
    }
    const int kind = AuxEnum::modeFromName(modeName);
    // Refusals here and below happen before any list or menu is touched, so a bad element leaves
    // the lists in step.
    if (kind == int(MatchMode::NON))
        return false;

    QString name = ModeMng::name(kind);
    QString explain = ModeMng::explain(kind);
    QString suffix = ModeMng::suffix(kind);
    ImgFeatureAvgHash* avgHash = nullptr;
    ImgFeatureOpenCV* openCV = nullptr;
    // These kinds keep their model index and texts in the settings under the slot number, so they
    // cannot do without one. For other kinds the slot has no effect.
    if (isAvgHashKind(kind) || isOpenCVKind(kind)) {
        if (u < 0) {
            std::fprintf(stderr, "ivalid suffux=%d\n modeName=%s\n", -1, element.toLocal8Bit().constData());
            std::fflush(stderr);
            return false;
        }
        // A negative model index means that the slot makes no entry.
        const int d = IniMng::getInt(iniKeyActModeDetector(u));
        if (d < 0)
            return false;
        bool ok;
        if (isAvgHashKind(kind)) {
            avgHash = new ImgFeatureAvgHash;
            ok = avgHash->setModelIndex(d);
        } else {
            openCV = new ImgFeatureOpenCV;
            ok = openCV->setModelIndex(d);
        }
        // One of the two pointers is null here, and deleting null does nothing.
        if (!ok) {
            delete avgHash;
            delete openCV;
            return false;
        }
        // Optional texts of the slot in the order name, explanation, suffix; what is missing falls
        // back to a default. For an AvgHash entry in slot 3 with the single text "Pets", the name
        // is "Pets", the explanation is the kind's own and the suffix is ".ah3.ruvo".
        const QStringList etc = IniMng::getStringList(iniKeyActModeEtc(u));
        if (!etc.isEmpty()) {
            name = etc.at(0);
        } else if (kind == int(MatchMode::AVGHASH_FILE)) {
            name = tr("File-AvgHash Mode %1").arg(u);
        } else if (kind == int(MatchMode::AVGHASH_GROUP)) {
            name = tr("Dir-AvgHash Mode (Group) %1").arg(u);
        } else if (kind == int(MatchMode::OPENCV_FILE)) {
            name = tr("File-OpenCV Mode %1").arg(u);
        } else if (kind == int(MatchMode::OPENCV_GROUP)) {
            name = tr("Dir-OpenCV Mode (Group) %1").arg(u);
        } else if (kind == int(MatchMode::OPENCV_DIR_PLAIN)) {
            name = tr("Dir-OpenCV Mode (Plain) %1").arg(u);
        } else {
            name = tr("Dir-OpenCV Mode (Full) %1").arg(u);
        }
        if (etc.size() >= 2)
            explain = etc.at(1);
        if (etc.size() >= 3)
            suffix = etc.at(2);
        else
            suffix = (isAvgHashKind(kind) ? QStringLiteral(".ah%1.ruvo") : QStringLiteral(".ocv%1.ruvo")).arg(u);
    }

    // Nothing is refused from here on: each list gets its element, a null frame included, and the
    // caller counts n up.
    modeNameList.append(name);
    auto* act = new QAction(name, this);
    act->setCheckable(true);
    act->setStatusTip(explain);
    menuMatchMode->addAction(act);
    groupMode->addAction(act);
    groupMatchMode->addAction(act); // an action sits in one group: it ends in this one
    menuMode->addAction(act);
    actModeList.append(act);
    suffixList.append(suffix);
    modeList.append(MatchMode(kind));

    FrmFactory::Creator make = FrmFactory::creator(MatchMode(kind));
    // The creator receives the feature object, and this method does not delete it afterwards.
    // Without a creator nobody takes it, so it is deleted here.
    if (make) {
        frmList.append(make(n, avgHash, openCV));
    } else {
        delete avgHash;
        delete openCV;
        frmList.append(nullptr);
    }
    return true;
}

// To be called once for a set of frames: the connections are not unique ones, so a second call
// would deliver each report twice.
void MWRuvoBase::wireFrames()
{
    for (Frm* frm : qAsConst(frmList)) {
        if (!frm)
            continue;
        connectIfDeclared(frm, SIGNAL(sig_StatusDataInfo(QString)), this, SLOT(slotStatusDataInfo(QString)));
        connectIfDeclared(frm, SIGNAL(sig_StatusProgressStart(QString)), this, SLOT(slotStatusProgressStart(QString)));
        connectIfDeclared(frm, SIGNAL(sig_StatusProgressRange(int, int)), this,
                          SLOT(slotStatusProgressRange(int, int)));
        connectIfDeclared(frm, SIGNAL(sig_StatusProgressSetVal(int)), this, SLOT(slotStatusProgressSetVal(int)));
        connectIfDeclared(frm, SIGNAL(sig_StatusProgressEnd(QString)), this, SLOT(slotStatusProgressEnd(QString)));
        connectIfDeclared(frm, SIGNAL(sig_StatusMessage(QString)), this, SLOT(slotStatusMessage(QString)));
        // The button reaches the frames of all entries, not just the shown one, since a search may
        // be going on in another page.
        connect(buttonStop, SIGNAL(clicked(bool)), frm, SLOT(slotProgressStop(bool)));
        connectIfDeclared(frm, SIGNAL(sig_MWMenuLock_addTarget()), this, SLOT(slotMWMenuLock_addTarget()));
        connectIfDeclared(frm, SIGNAL(sig_MWMenuUnlock_addTarget()), this, SLOT(slotMWMenuUnlock_addTarget()));
    }
}

// "<head>imode=%1 / mode=%2[, %3]": the action text is added for the feature kinds.
void MWRuvoBase::logModeEntry(const char* head) const
{
    // value() tolerates an index outside the list and yields NON. The at() below is therefore
    // reached just for an index that exists.
    const int kind = int(modeList.value(imode, MatchMode::NON));
    QString text =
        QString::fromLatin1(head) + QStringLiteral("imode=%1 / mode=%2").arg(imode).arg(AuxEnum::modeName(kind));
    if (isAvgHashKind(kind) || isOpenCVKind(kind))
        text += QStringLiteral(", %1").arg(actModeList.at(imode)->text());
    AuxLog::info(text);
}

void MWRuvoBase::applyOptions()
{
    IniMng* ini = IniMng::instance();
    const QString state = IniMng::getString(IniKey::MAINWINDOW_STATE);
    // The layout is kept as hex text. The 0 is the version number, and restoreState() changes
    // nothing when it differs from the one given on saving.
    if (!state.isEmpty())
        restoreState(QByteArray::fromHex(state.toLatin1()), 0);
    const int x = IniMng::getInt(IniKey::MAINWINDOW_X), y = IniMng::getInt(IniKey::MAINWINDOW_Y);
    // -1 marks a position that was never stored; if either coordinate has it, the window stays
    // where the system puts it.
    if (x != -1 && y != -1)
        move(x, y);
    const int w = IniMng::getInt(IniKey::MAINWINDOW_WIDTH), h = IniMng::getInt(IniKey::MAINWINDOW_HEIGHT);
    if (w > 0 && h > 0)
        resize(w, h);

    strLastDir.clear();
    addTargetList.clear();
    imode = IniMng::getInt(IniKey::I_MODE);
    // The list may have become shorter since the index was stored: a 5 with four entries left
    // becomes 0, also in the settings. With no entries imode is 0 as well, which is why the uses
    // of at(imode) in this method first test for an empty list.
    if (imode < 0 || imode >= actModeList.size()) {
        imode = 0;
        ini->setInt(IniKey::I_MODE, 0);
    }
    if (!actModeList.isEmpty()) {
        logModeEntry("");
        actModeList.at(imode)->setChecked(true);
    }
    // The shift turns bytes into megabytes: 1073741824 >> 20 is 1024.
    AuxLog::info(QStringLiteral("APP-MEM-LIMIT[MB]=%1").arg(IniMng::getInt64(IniKey::APP_MAX_SIZE) >> 20));
    if (IniMng::getBool(IniKey::BUN))
        AuxLog::info(QStringLiteral("N-Thread=%1").arg(IniMng::getInt(IniKey::N_THREAD)));
    AuxLog::info(QStringLiteral("NE-MAX=%1").arg(IniMng::getInt(IniKey::NE_MAX)));
    if (IniMng::getBool(IniKey::B_CACHE_MEM)) {
        AuxLog::info(QStringLiteral("CACHE-MEMORY"));
        AuxLog::info(QStringLiteral("CACHE-MEM-LIMIT[MB]=%1").arg(IniMng::getInt64(IniKey::CACHE_APP_MAX_SIZE) >> 20));
    } else {
        AuxLog::info(QStringLiteral("ON-MEMORY"));
    }

    applyCheckStates();
    applyModeStates();

    Frm* frm = currentFrame();
    const bool cache = IniMng::getBool(IniKey::B_CACHE_MEM);
    if (cache && frm && frm->data() && frm->data()->hasNoCacheKey())
        frm->data()->clearCache();
    actOptCacheMemory->setChecked(cache);
    // The two groups get opposite states: the cache commands go with cache mode, the plain clear
    // commands with on-memory mode. The block number can be changed just while the cache is off.
    for (QAction* a : {actFileSaveAsComp, actFileSaveAsUseCache, actFileClearCache, actFileClearCacheAll})
        a->setEnabled(cache);
    for (QAction* a : {actFileClear, actFileClearAll, actOptCacheBlockNum})
        a->setEnabled(!cache);
    actOptAutoResizeTableRC->setChecked(IniMng::getBool(IniKey::OPT_AUTO_RESIZE_RC));

    if (frm) {
        frm->initTable();
        // The window becomes the frame's parent. QMainWindow also schedules a different earlier
        // central widget for deletion, so a frame that is to live on must be taken out before
        // another is set.
        setCentralWidget(frm);
    }
    // An unset font (no family or no size yet) leaves the application's own font.
    const QString family = IniMng::getString(IniKey::OPT_FONT_FAMILY);
    const int points = IniMng::getInt(IniKey::OPT_FONT_POINTSIZE);
    if (!family.isEmpty() && points > 0)
        QApplication::setFont(
            QFont(family, points, IniMng::getInt(IniKey::OPT_FONT_WEIGHT), IniMng::getBool(IniKey::OPT_FONT_ITALIC)));
    if (!actModeList.isEmpty())
        statusBar()->showMessage(actModeList.at(imode)->text(), 10000);
    bMenuReady = true;
}

// Steps 5 to 11 of applying the options: the check states kept in the settings.
void MWRuvoBase::applyCheckStates()
{
    IniMng* ini = IniMng::instance();
    // The stored target counts from 1 and 0 means unset, so 0 is replaced by 1, "Self", before it
    // serves as an index.
    if (IniMng::getInt(IniKey::COMP_TYPE) == 0)
        ini->setInt(IniKey::COMP_TYPE, 1);
    // value() gives null for a number outside the list, and then nothing is checked. setChecked()
    // does not emit triggered(), so restoring a state does not run a command connected to that
    // signal.
    if (QAction* t = groupTarget->actions().value(IniMng::getInt(IniKey::COMP_TYPE) - 1))
        t->setChecked(true);
    // the query list exists from here on, shown for every target but "Self"
    if (IniMng::getInt(IniKey::COMP_TYPE) == 1)
        hideDlgQuery();
    else
        showDlgQuery();

    actEditReNodeRepair->setChecked(IniMng::getBool(IniKey::B_RENODE_REPAIR));
    actNodeCompInverse->setChecked(IniMng::getBool(IniKey::VIEW_NODE_COMP_INV_ORDER));
    if (IniMng::getInt(IniKey::VIEW_NODE_COMP) == 0)
        ini->setInt(IniKey::VIEW_NODE_COMP, 1);
    if (QAction* a = actNodeCompList.value(IniMng::getInt(IniKey::VIEW_NODE_COMP) - 1))
        a->setChecked(true);
    // An unset name style becomes 2, the relative path, which is index 1 of the list.
    if (IniMng::getInt(IniKey::VIEW_NODE_NAME) == 0)
        ini->setInt(IniKey::VIEW_NODE_NAME, 2);
    if (QAction* a = actNodeNameList.value(IniMng::getInt(IniKey::VIEW_NODE_NAME) - 1))
        a->setChecked(true);

    // This setting counts from 0, with 0 for "No filter", so unlike its neighbours it is used as
    // an index without subtracting 1.
    if (QAction* a = actSimFilterList.value(IniMng::getInt(IniKey::VIEW_SIM_TYPE))) {
        a->setChecked(true);
        if (tbdMenuViewSimType)
            tbdMenuViewSimType->setTitle(a->text());
    }
    // Here an unset 0 gives index -1, for which value() returns null, and no entry is checked.
    if (QAction* a = actFeatureTypeList.value(IniMng::getInt(IniKey::GRP_SIM_TYPE) - 1))
        a->setChecked(true);
    // a stored 0 checks the first entry and stays 0
    const int nodeFilter = IniMng::getInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM);
    // Both 0 and 1 lead to the first entry; 3 leads to the third, at index 2.
    if (QAction* a = actNodeLevelFilterList.value(nodeFilter == 0 ? 0 : nodeFilter - 1))
        a->setChecked(true);
    const int edgeFilter = IniMng::getInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM);
    if (QAction* a = actEdgeLevelFilterList.value(edgeFilter == 0 ? 0 : edgeFilter - 1))
        a->setChecked(true);

    const int limit = IniMng::getInt(IniKey::VIEW_LIMIT_EDGE);
    QAction* limitAct = actEdgeLimitCustom;
    const IniKey presets[] = {IniKey::VIEW_LIMIT_EDGE1, IniKey::VIEW_LIMIT_EDGE2, IniKey::VIEW_LIMIT_EDGE3,
                              IniKey::VIEW_LIMIT_EDGE4, IniKey::VIEW_LIMIT_EDGE5};
    // Runs downwards so that the lowest preset wins when several hold the same number: with 100 in
    // presets 2 and 4, preset 2 ends up checked. A limit that matches none stays with the custom
    // entry.
    for (int i = 4; i >= 0; --i)
        if (limit == IniMng::getInt(presets[i]))
            limitAct = actEdgeLimitPresetList.at(i);
    // Tested after the presets, so "no limit" wins even if a preset holds -1.
    if (limit == -1)
        limitAct = actEdgeLimitNo;
    limitAct->setChecked(true);

    const bool thumb = IniMng::getBool(IniKey::VIEW_THUMBNAIL);
    actEditReThumb->setEnabled(thumb);
    actViewThumb->setChecked(thumb);
    const int tw = IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_W), th = IniMng::getInt(IniKey::VIEW_THUMBNAIL_SIZE_H);
    // The size entries stand for squares. With different width and height no entry is checked
    // here.
    if (tw == th) {
        QAction* sizeAct = actThumbSizeCustom;
        const IniKey sizes[] = {IniKey::VIEW_THUMBNAIL_SIZE1, IniKey::VIEW_THUMBNAIL_SIZE2,
                                IniKey::VIEW_THUMBNAIL_SIZE3};
        // Downwards for the same reason as the edge limits: the first of equal presets wins.
        for (int i = 2; i >= 0; --i)
            if (tw == IniMng::getInt(sizes[i]))
                sizeAct = actThumbSizePresetList.at(i);
        sizeAct->setChecked(true);
    }

    actViewInfo->setChecked(IniMng::getBool(IniKey::ALWAYS_VIEW_DATA_INFO));
    actOptSetUnionDust->setChecked(IniMng::getBool(IniKey::B_UNION_DUST));
    actOptClearDustAtEnd->setChecked(IniMng::getBool(IniKey::CLEAR_DUST_AT_END));
    actOptLimitMem->setChecked(IniMng::getBool(IniKey::B_LIMIT_MEM));
}

void MWRuvoBase::initAutoLoad()
{
    // The recent-file re-open and the query search go through the file commands, which open
    // the file in its own mode entry.
    if (!actRecentFileList.isEmpty() && actRecentFileList.first()->isVisible())
        actRecentFileList.first()->trigger();
    // The re-open is triggered before the query search is started. Target 2 is the one after
    // "Self".
    if (IniMng::getInt(IniKey::COMP_TYPE) == 2)
        slotSearchQuery(IniMng::getStringList(IniKey::QUERY_PATH_LIST));
}

void MWRuvoBase::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // An entry without a frame class has no frame, hence the test.
    if (Frm* frm = currentFrame())
        frm->showSubWindows();
}

void MWRuvoBase::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (Frm* frm = currentFrame())
        frm->hideSubWindows();
}

void MWRuvoBase::contextMenuEvent(QContextMenuEvent* event)
{
    // popup() returns at once, unlike exec(), so the handler does not wait for a choice.
    menuContext->popup(event->globalPos());
}

void MWRuvoBase::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events just when the enter event was accepted, so both
    // follow the same rule.
    dragMoveEvent(event);
}

void MWRuvoBase::dragMoveEvent(QDragMoveEvent* event)
{
    // The drag must carry URLs and propose a copy or a move; a proposed link is not accepted.
    if (event->mimeData()->hasUrls() &&
        (event->proposedAction() == Qt::CopyAction || event->proposedAction() == Qt::MoveAction))
        event->acceptProposedAction();
}

void MWRuvoBase::slotExit()
{
    close();
}

void MWRuvoBase::batchExit()
{
    // closeEvent() runs inside close(), so the flag needs to hold for this call alone and is reset
    // for later closes.
    bBatchExit = true;
    close();
    bBatchExit = false;
}

void MWRuvoBase::showMessage(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    // Blocks the caller but runs an event loop, so queued signals from workers are still handled
    // while the box is open.
    box.exec();
}

bool MWRuvoBase::refuseWhileBusy()
{
    if (!bAddTargeting)
        return false;
    showMessage(QMessageBox::Information, tr("Reject"), tr("Now add targeting ..."));
    // The answer stays true even if the work ended while the box was open: the command was refused
    // and has to be given again.
    return true;
}
