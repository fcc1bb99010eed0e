#pragma once

// The image list: the process-wide, non-modal dialog that browses the image files below one
// folder. The files are listed on the left (names, thumbnails or both) and one of them, the
// page, is drawn on the right, zoomed and rotated; pages turn with the buttons, the menu, the
// list itself and mouse actions on the picture pane (ScrollAreaDIL). A folder or an image
// file dropped on the dialog is opened.
//
// Row i of the list always shows entry i of fpathList. Thumbnails are decoded scaled, off the
// GUI thread, and only for the rows in view: each time rows come into view that have none, a
// fresh ThreadImgListImage loads just those, so a folder of many thousand photographs is
// listed at once. One loader is current. Before another one starts, or another folder is
// listed, the current one is disconnected and stopped; it ends after the image it is decoding
// and is deleted then, so that scrolling never waits for it. Every loader has a generation
// number, and its queued notices are dropped unless they come from the current generation,
// so a late finished() or image of a replaced loader never reaches the new one. When the
// application quits, every loader is stopped and waited for.
//
// GUI thread only, except the loader.

#include "ui_DlgImageListBase.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QVector>

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QTimer;
class QUrl;
class ScrollAreaDIL;
class ThreadImgListImage;

class DlgImageList : public QDialog
{
    Q_OBJECT
public:
    explicit DlgImageList(QWidget* parent = nullptr);
    ~DlgImageList() override;

    // Lists the image files below dpath (own files first, then each sub-folder, depth first)
    // and shows fpath, or the first file when fpath is not listed. Neither shows nor raises
    // the window. A folder without images leaves the page as it was.
    void setDir(const QString& dpath, const QString& fpath);
    // Fills the list widget anew in the current view mode and restarts the thumbnails.
    void rebuildList();
    // Draws the current page by the zoom code and the rotation.
    void redraw();
    // Opens a dropped folder, or the folder of a dropped file with that file as the page;
    // only when exactly one local path was dropped.
    void openDroppedPath(const QList<QUrl>& urls);
    // Stops every thumbnail loader, the current one and those still ending, waits for them
    // and deletes them. Runs when the application quits.
    void stopLoader();

    const QString& dirPath() const { return strDir; }
    const QStringList& filePaths() const { return fpathList; }
    int page() const { return iPage; }
    int zoomType() const { return iZoomType; }
    int rotation() const { return iRotation; }
    float wheelSensitive() const { return fWheelSensitive; }
    const QImage& pageImage() const { return imgPage; }
    ScrollAreaDIL* pane() const { return scrollArea; }
    QMenu* contextMenu() const { return menuDlg; }
    ThreadImgListImage* loader() const { return threadImage; }
    // The current loader and those stopped but not yet ended.
    int loaderCount() const { return (threadImage ? 1 : 0) + retiredLoaders.size(); }

    // The zoom codes 1 to 17: 5 is 100%, 15 "withinW", 16 "withinH", 17 "withinWxH".
    static const int kZoomCount = 17;
    static QString zoomText(int code);

    // How a page of imageSize (after rotation) is drawn in a pane of paneSize at a zoom code:
    // the size asked for and how the picture is fitted to it. scale false: drawn as it is.
    struct PageFit
    {
        QSize size;
        Qt::AspectRatioMode mode = Qt::KeepAspectRatio;
        bool scale = false;
    };
    static PageFit pageFit(const QSize& imageSize, const QSize& paneSize, int zoomType);
    // The size the page is drawn at (the picture's own size when it is not scaled).
    static QSize drawnSize(const QSize& imageSize, const QSize& paneSize, int zoomType);

    // Ascending by full path, UTF-16 code units (upper case before lower case).
    static QStringList sortAscii(QStringList paths);
    // By the number at the end of the file name (the last run of digits followed only by
    // non-digits), ascending; equal numbers in "Sort Ascii" order; then the files without a
    // number, or with one too large for a 32-bit int, in "Sort Ascii" order.
    static QStringList sortNumber(const QStringList& paths);

public slots:
    void on_cmbList_currentIndexChanged(int idx);
    void on_cmbIconSize_currentIndexChanged(int idx);
    void on_cmbZoom_currentIndexChanged(int idx);
    void on_cmbRot_currentIndexChanged(int idx);
    void on_cmbClick_currentIndexChanged(int idx);
    void on_cmbWheel_currentIndexChanged(int idx);
    void on_btnStart_clicked(bool checked = false);
    void on_btnBefore_clicked(bool checked = false);
    void on_btnNext_clicked(bool checked = false);
    void on_btnEnd_clicked(bool checked = false);
    void on_list_itemSelectionChanged();
    void slotNextPage();
    void slotPrevPage();
    void slotZoomIn();
    void slotZoomOut();
    void slotViewButtonFrame();
    void slotListTypeGroup(QAction* action);
    void slotIconSizeGroup(QAction* action);
    void slotFileGroup(QAction* action);
    void slotZoomGroup(QAction* action);
    void slotRotGroup(QAction* action);
    void slotMouseClickActGroup(QAction* action);
    void slotMouseWheelActGroup(QAction* action);
    void slotMouseWheelSensitive();
    // An image of the loader: the icon of the row that lists fpath (none when not listed).
    void slotTrImageSetImage(const QString& fpath, const QImage& image);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The number dialog for the wheel sensitivity; false when cancelled. Tests replace it.
    virtual bool askWheelSensitive(double current, double* value);

private:
    void buildContextMenu();
    void loadSettings();
    void loadGeometry();
    void saveSettings();
    void showContextMenu(const QPoint& pos);
    // iPage = i, row i current in the list, redraw.
    void showPage(int i);
    void firstPage();
    void lastPage();
    void sortList(bool byNumber);
    void setClickAct(int idx);
    void setWheelAct(int idx);
    QString rowText(const QString& fpath) const;
    // Starts a loader for the rows in view that have no thumbnail yet, unless the running
    // loader is already loading all of them.
    void loadThumbnailsInView();
    void scheduleThumbnails();
    // The first and last rows in view, or false when none is.
    bool rowsInView(int* first, int* last) const;
    // The current loader's finished(): delete it, then look at the rows in view again.
    void slotTrImageEnd();
    // Disconnects and stops the current loader without waiting: it is deleted when its
    // finished() arrives, or by stopLoader.
    void retireLoader();

    Ui_DlgImageListBase ui;
    ScrollAreaDIL* scrollArea = nullptr;
    QSplitter* splitter = nullptr;

    QString strDir;
    QStringList fpathList;
    // the row of each listed path
    QHash<QString, int> rowOfPath;
    // per row: its thumbnail has arrived (or could not be read) since the last rebuild
    QVector<bool> thumbDone;
    int iPage = -1;
    int iListViewMode = 0;
    int iIconSizeIndex = 0;
    int iZoomType = 5;
    int iRotation = 0;
    int iMouseClickAct = 0;
    int iMouseWheelAct = 0;
    float fWheelSensitive = 1.0f;
    bool bInitScrollAtRedraw = true;
    QImage imgPage;

    ThreadImgListImage* threadImage = nullptr;
    // generation of threadImage; 0 while there is none
    quint64 threadGen = 0;
    quint64 lastGen = 0;
    // stopped loaders that have not ended yet, by generation
    QHash<quint64, ThreadImgListImage*> retiredLoaders;
    // paths threadImage was asked for and has not delivered yet
    QSet<QString> pendingThumbs;
    QTimer* thumbTimer = nullptr;

    QSize listIconSize;
    QSize listGridSize;

    QMenu* menuDlg = nullptr;
    QAction* actViewButtonFrame = nullptr;
    QActionGroup* grpListType = nullptr;
    QActionGroup* grpIconSize = nullptr;
    QActionGroup* grpFile = nullptr;
    QActionGroup* grpZoom = nullptr;
    QActionGroup* grpRot = nullptr;
    QActionGroup* grpClick = nullptr;
    QActionGroup* grpWheel = nullptr;
};

// The process-wide image list, created without a parent on first use and never deleted.
DlgImageList* getDlgImageList();
