#pragma once

// What the main window sees of every page it hosts: the result frames and the folder
// categoriser. The window keeps its pages as Frm*, forwards each menu command and life-cycle
// step to the current page through these operations, and learns what a page does only through
// the page's signals. Every operation has a default body (an empty one, success, or "edited"
// for slotIsEdit); a page overrides what it supports.
//
// Frm declares no signals. Every result frame declares these nine, which the window connects
// by signature when it builds its mode entries:
//   sig_MWMenuLock_addTarget()            a worker or long operation starts: the window is busy
//   sig_MWMenuUnlock_addTarget()          it has ended: busy off
//   sig_StatusDataInfo(QString)           new text for the data-info label
//   sig_StatusProgressStart(QString)      show the progress bar and "Stop" with this text
//   sig_StatusProgressRange(int,int)      range of the progress bar
//   sig_StatusProgressSetVal(int)         current progress value
//   sig_StatusProgressEnd(QString)        the operation ended: this text, bar and "Stop" hidden
//   sig_StatusMessage(QString)            a plain status-bar message
//   sig_ProgressStop()                    inside the page only: reaches the thread it waits for
// The folder categoriser declares the six status signals but not the two lock signals.
// Every result frame also declares slotAddNewEdge(Edge*), slotUpdateEdge(Edge*) and
// slotDeleteNode(Node*), which a mode conversion into its entry connects to.
//
// All operations run in the GUI thread; workers reach a page only through queued signals.
//
// Thumbnail loader: the result frames share one way of owning theirs. thFrmImage is null
// until the first request (threadFrmImage()), then runs, idle between requests, until it is
// released: by slotTrFrmImageEnd when it has ended, by stopThumbnailLoader when the window
// closes, and by the destructor, so no running loader thread is ever destroyed. thFrmImage is
// created, used, released and deleted in the GUI thread only, and the loader thread never
// touches it, so none of these needs the frame's lock; releasing under that lock would only
// block the frame's other slots while the loader winds down.

#include <QFrame>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class Data;
class ThreadFrmImage;

class Frm : public QFrame
{
    Q_OBJECT
public:
    explicit Frm(QWidget* parent = nullptr);
    // Stops the thumbnail loader and waits for it.
    ~Frm() override;

    // The page's data set; null for a page without one.
    virtual Data* data();
    // Header texts, column visibility and the saved column layout: the page becomes current.
    virtual void initTable();
    // Stores the column layout (TABLE_STATE): the page stops being current, or the window
    // state is saved.
    virtual void saveTableState();
    // Shows again the floating windows that hideSubWindows hid.
    virtual void showSubWindows();
    // Hides the page's floating windows, remembering which were visible.
    virtual void hideSubWindows();

public slots:
    // True when the data has unsaved edits. A page that cannot tell counts as edited.
    virtual bool slotIsEdit();
    // The data file of the page; empty when the data was never saved.
    virtual QString slotGetDataPath();
    // What the last load left out, as its end text said it; empty after a whole load.
    virtual QString slotLoadWarning();
    virtual void slotInit();
    virtual void slotClearCache();
    virtual bool slotLoad(QString fpath);
    virtual bool slotLoadAdd(QString fpath);
    virtual bool slotSave(QString fpath, bool bCompData);
    virtual bool slotSave(QString fpath);
    // slotSave with fpath and bCompData true (every node in full) or false (keeping the cache).
    virtual bool slotSaveAsComp(QString fpath);
    virtual bool slotSaveAsUseCache(QString fpath);
    virtual void slotSearchQuery(QStringList pathList);
    // Drops the query side's nodes and edges; every page defines it.
    virtual void slotDeleteQueryInfo() = 0;
    virtual void slotAddTarget(QStringList fdpathList);
    virtual void slotSelectAll();
    virtual void slotReThumb();
    virtual void slotReView();
    virtual void slotReEdge();
    virtual void slotReNode();
    virtual void slotReTarget();
    virtual void slotBaseDir();
    virtual void slotViewResizeRC(bool bforce);
    virtual void slotViewNodeComp();
    virtual void slotViewNodeName();
    virtual void slotViewThumb(bool bval);
    virtual void slotViewThumbSize(int sizeW, int sizeH);
    // Short counts text of the page.
    virtual QString strViewInfo();
    virtual void slotViewInfo();
    // Emits the counts text through sig_StatusDataInfo.
    virtual void updateAlwaysDataInfo();
    virtual void slotWindowFileView();
    virtual void slotWindowImageView();
    virtual void slotPopupDelete();
    virtual void slotPopupRename();
    virtual void slotDlgPlainFileView();
    virtual void slotPopupNodeLevelPlus();
    virtual void slotPopupNodeLevelMinus();
    virtual void slotPopupNodeLevelCustom();
    virtual void slotPopupEdgeLevelPlus();
    virtual void slotPopupEdgeLevelMinus();
    virtual void slotPopupEdgeLevelCustom();
    virtual void slotPopupFileZip();
    virtual void slotPopupViewColumnThumbNA(bool bval);
    virtual void slotPopupViewColumnNameNA(bool bval);
    virtual void slotPopupViewColumnLevelNA(bool bval);
    virtual void slotPopupViewColumnThumbNB(bool bval);
    virtual void slotPopupViewColumnNameNB(bool bval);
    virtual void slotPopupViewColumnLevelNB(bool bval);
    virtual void slotPopupViewColumnNameE(bool bval);
    virtual void slotPopupViewColumnLevelE(bool bval);
    virtual void slotLevelPlus();
    virtual void slotLevelMinus();
    // The window's "Stop" button: stop the page's running worker, load or save.
    virtual void slotProgressStop(bool);
    virtual void lockTableSortForThread();
    virtual void unlockTableSortForThread();
    virtual void setTableSortingDisable();
    virtual void setTableSortingEnable();
    virtual void slotTableVScrollValueChanged(int);

    // slotViewResizeRC(false).
    void slotViewResizeRC();

    // An image from the thumbnail loader, keyed as it was requested. The default drops it.
    virtual void slotTrFrmImageSetImage(QString fpath, QImage image);
    // The loader's finished(): releases it; the next request makes a new one.
    void slotTrFrmImageEnd();
    // Stops every thumbnail loader of the page and waits until each has ended (the window's
    // close, before its frames go). The frame's own loader is released; the next request
    // would make a new one.
    virtual void stopThumbnailLoader();

protected:
    // The frame's thumbnail loader, made and started on first use with sizeThumb.
    ThreadFrmImage* threadFrmImage();
    // When there is a loader: disconnects it from the frame, stops it, waits until its thread
    // has ended, deletes it and sets thFrmImage to null.
    void releaseThreadFrmImage();

    QSize sizeThumb;                      // the size new loaders fit their images into
    ThreadFrmImage* thFrmImage = nullptr; // owned; null while there is none
};
