/*
 * Supplies neutral defaults for a page: most slots do nothing, and those with a result return
 * true, an empty string or null. The working part is the thumbnail loader thread, which is created
 * on first demand and held in thFrmImage. Every way of ending it, whether by the destructor, its
 * own finish or an explicit stop, goes through releaseThreadFrmImage(), and the next demand then
 * starts a new one.
 */
#include "gui/frames/Frm.h"

#include "engine/ThreadFrmImage.h"

Frm::Frm(QWidget* parent) : QFrame(parent) {}

// The loader has to be gone before the frame is, since its signals are connected to this object.
Frm::~Frm()
{
    releaseThreadFrmImage();
}

// Null is the default answer, so code working on a plain Frm has to test for it.
Data* Frm::data()
{
    return nullptr;
}
void Frm::initTable() {}
void Frm::saveTableState() {}
void Frm::showSubWindows() {}
void Frm::hideSubWindows() {}

bool Frm::slotIsEdit()
{
    return true;
}
QString Frm::slotGetDataPath()
{
    return QString();
}
QString Frm::slotLoadWarning()
{
    return QString();
}
void Frm::slotInit() {}
void Frm::slotClearCache() {}
// Reports success without reading anything; the same holds for the add and save defaults below.
bool Frm::slotLoad(QString)
{
    return true;
}
bool Frm::slotLoadAdd(QString)
{
    return true;
}
bool Frm::slotSave(QString, bool)
{
    return true;
}
bool Frm::slotSave(QString)
{
    return true;
}
// The two save forms of every page, on its slotSave with the flag.
bool Frm::slotSaveAsComp(QString fpath)
{
    // The two forms differ only in the flag, and neither goes through the slotSave() that takes a
    // path alone.
    return slotSave(fpath, true);
}
bool Frm::slotSaveAsUseCache(QString fpath)
{
    return slotSave(fpath, false);
}
void Frm::slotSearchQuery(QStringList) {}
void Frm::slotAddTarget(QStringList) {}
void Frm::slotSelectAll() {}
void Frm::slotReThumb() {}
void Frm::slotReView() {}
void Frm::slotReEdge() {}
void Frm::slotReNode() {}
void Frm::slotReTarget() {}
void Frm::slotBaseDir() {}
void Frm::slotViewResizeRC(bool) {}
void Frm::slotViewNodeComp() {}
void Frm::slotViewNodeName() {}
void Frm::slotViewThumb(bool) {}
void Frm::slotViewThumbSize(int, int) {}
QString Frm::strViewInfo()
{
    return QString();
}
void Frm::slotViewInfo() {}
void Frm::updateAlwaysDataInfo() {}
void Frm::slotWindowFileView() {}
void Frm::slotWindowImageView() {}
void Frm::slotPopupDelete() {}
void Frm::slotPopupRename() {}
void Frm::slotDlgPlainFileView() {}
void Frm::slotPopupNodeLevelPlus() {}
void Frm::slotPopupNodeLevelMinus() {}
void Frm::slotPopupNodeLevelCustom() {}
void Frm::slotPopupEdgeLevelPlus() {}
void Frm::slotPopupEdgeLevelMinus() {}
void Frm::slotPopupEdgeLevelCustom() {}
void Frm::slotPopupFileZip() {}
void Frm::slotPopupViewColumnThumbNA(bool) {}
void Frm::slotPopupViewColumnNameNA(bool) {}
void Frm::slotPopupViewColumnLevelNA(bool) {}
void Frm::slotPopupViewColumnThumbNB(bool) {}
void Frm::slotPopupViewColumnNameNB(bool) {}
void Frm::slotPopupViewColumnLevelNB(bool) {}
void Frm::slotPopupViewColumnNameE(bool) {}
void Frm::slotPopupViewColumnLevelE(bool) {}
void Frm::slotLevelPlus() {}
void Frm::slotLevelMinus() {}
void Frm::slotProgressStop(bool) {}
void Frm::lockTableSortForThread() {}
void Frm::unlockTableSortForThread() {}
void Frm::setTableSortingDisable() {}
void Frm::setTableSortingEnable() {}
void Frm::slotTableVScrollValueChanged(int) {}

void Frm::slotViewResizeRC()
{
    slotViewResizeRC(false);
}

// The loader's images arrive here, and this default drops them.
void Frm::slotTrFrmImageSetImage(QString, QImage) {}

// The thread has already ended, so the wait in the release is short; clearing the pointer is what
// lets a later demand start a new loader.
void Frm::slotTrFrmImageEnd()
{
    releaseThreadFrmImage();
}

void Frm::stopThumbnailLoader()
{
    releaseThreadFrmImage();
}

// The pointer returned is borrowed: any release deletes the loader, so callers should ask again
// rather than keep it.
ThreadFrmImage* Frm::threadFrmImage()
{
    if (thFrmImage)
        return thFrmImage;
    thFrmImage = new ThreadFrmImage(sizeThumb);
    // Both connections are made before start(), so no image or finish signal can be missed.
    connect(thFrmImage, &QThread::finished, this, &Frm::slotTrFrmImageEnd);
    connect(thFrmImage, &ThreadFrmImage::sig_image, this, &Frm::slotTrFrmImageSetImage);
    thFrmImage->start(QThread::InheritPriority);
    return thFrmImage;
}

void Frm::releaseThreadFrmImage()
{
    if (!thFrmImage)
        return;
    ThreadFrmImage* loader = thFrmImage;
    // Cleared before the loader is stopped, so a nested call finds nothing to release and the
    // loader cannot be deleted twice.
    thFrmImage = nullptr;
    // Signals the loader emits while it winds down no longer reach the frame.
    disconnect(loader, nullptr, this, nullptr);
    // A direct call, run in the caller's thread. It must precede wait(), which blocks until the
    // loader's thread has ended.
    loader->slotStop();
    // it ends after the image it is reading, or at once when idle
    loader->wait();
    // Only after wait(), because Qt aborts the program when a QThread is destroyed while still
    // running.
    delete loader;
}
