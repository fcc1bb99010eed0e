#pragma once

// The image viewer: the one window of the process that compares two image files, A and B,
// side by side. It loads each side from a file or from the bytes of a zip entry that the
// caller has read, shows both in coupled scroll panes with zoom, rotation and mirroring, can
// show their channel-wise difference (pane C) with an overview of it (pane D) and step through
// the 8 x 8 blocks that differ, and compares the two files' names, dates, sizes and pixel
// counts in an information panel.
//
// The viewer never touches a file or a data set: "Delete", "LvUp", "LvDown" and "Ignore" only
// emit a signal, and whoever showed the pair (a result frame, a file-view dialog) carries the
// request out. It knows nothing of its callers.
//
// A zip side: its record names an entry of an archive (the archive's path, the entry's place
// and name); the viewer reads the entry's bytes once when the side is loaded and decodes them
// at every redraw. The format is told by the bytes, whatever the entry's name says.
//
// Pictures: every redraw decodes both sides again from their sources, through the guarded
// decode (size caps, files cut short refused), so that a rotation or mirror always starts
// from the pixels as decoded. Where the view is smaller than the picture (a rate below x1,
// "Fit Window Size") and no comparison is shown, the picture is decoded straight at the size
// the view needs; imageA, imageB and sizeCommon are then in those decoded pixels, while
// sizeImageA and sizeImageB keep the size as stored. The comparison always works on full
// pictures, so its blocks are in image pixels.
//
// GUI thread only.

#include "core/AuxZip.h"
#include "ui_DlgImageViewerBase.h"

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class PushButtonExt;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;
class ScrollArea2;
class ScrollArea3;

class DlgImageViewer : public QDialog
{
    Q_OBJECT
public:
    explicit DlgImageViewer(QWidget* parent = nullptr);
    ~DlgImageViewer() override;

    // Shows a new pair: a side with a record whose name is set decodes the record's contents,
    // any other side the file at its path ("File Not Found" when there is none).
    void setImages(QString pathA, QString pathB, ZipEntryInfo zipEntryA, ZipEntryInfo zipEntryB);
    // Replaces one side and keeps the other; a missing plain file leaves the side empty.
    void setImageA(QString path, ZipEntryInfo zipEntry);
    void setImageB(QString path, ZipEntryInfo zipEntry);
    // Enables the "Command Buttons" entry (its check then shows or hides the button rows) or
    // disables it (both rows hidden, the setting kept).
    void setCommandButtonEnabled(bool enable);
    // The path the viewer shows as side index (0 A, 1 B) when that side is a file; empty for a
    // zip entry, for another index and for an emptied viewer. Callers compare it with what
    // they gave before they act on an answer.
    QString shownFilePath(int index) const;
    // Counts the loads (setImages, setImageA, setImageB) since the viewer was made: a caller
    // that notes it after its own load knows, by comparing, whether the viewer's last load
    // was its own.
    quint64 loadSerial() const { return nLoads; }

    // ---- drawing ----
    // Decodes both sides again, applies rotation and mirroring, brings both to the common size
    // by the zoom mode and shows them at the zoom rate; rebuilds the comparison when shown and
    // fills the information panel.
    void redraw();
    // Shows or hides the comparison panes C and D.
    void setCompVisible(bool show);
    // The comparison of the redrawn images (pane C), its blocks and the overview.
    void updateCompImage();
    void makeDiffImage();
    void updateOverview();
    void drawOverviewFrame();

    // ---- pure helpers, for the drawing and for tests ----
    // The factor of a zoom rate code (-8, -4, -2, 1, 2, 4, 8); 1.0 for any other code.
    static double zoomFactor(int code);
    // size times factor, each side rounded to the nearest integer (halves upward).
    static QSize scaledSize(const QSize& size, double factor);
    // The mirror and rotation transform of a side: the mirror, then rotated by rot degrees.
    static QTransform sideTransform(int rot, bool mirrorLR, bool mirrorUD);
    // The difference of two images over their common area, by diff mode (1 Xor ... 4 Xor x8;
    // any other value as 1), as a 32-bit RGB image; blocks (when given) receives up to 100
    // distinct 8 x 8 blocks that hold a difference, in the order a row-by-row scan meets them.
    // A null image when it cannot be allocated.
    static QImage diffImage(const QImage& a, const QImage& b, int diffMode, QList<QPoint>* blocks);
    // The next block a double click steps to: one place for the whole process, kept across
    // pairs and wrapped to 0 when it reaches the end of the current list.
    static int blockIndex();
    static void setBlockIndex(int index);

    // ---- state (see the comment at the top for the pixels they are in) ----
    QString strPathA, strPathB;
    quint64 nLoads = 0; // see loadSerial
    ZipEntryInfo zipEntryA, zipEntryB;
    bool bZipA = false, bZipB = false;
    // The encoded contents of a zip side's entry, read from its archive once per load (the
    // records name the entry; they do not carry its bytes).
    QByteArray zipDataA, zipDataB;
    QImage imageA, imageB;
    QImage imageComp, imageCompKeep, imageOverview;
    QSize sizeImageA, sizeImageB;
    qint64 fileSizeA = 0, fileSizeB = 0;
    QDateTime dateTimeA, dateTimeB;
    int iZoomMode = 1;
    int iZoomRate = 1;
    double dZoomRate = 1.0;
    int iRotA = 0, iRotB = 0;
    bool bMirrorLRA = false, bMirrorUDA = false, bMirrorLRB = false, bMirrorUDB = false;
    int iDiffMode = 1;
    bool bCompImage = false;
    QSize sizeCommon{-1, -1};
    QList<QPoint> blockList;
    QPoint posMenu;
    // The factor at which each kept picture was decoded (1 for full size).
    double dDecodeA = 1.0, dDecodeB = 1.0;
    // A side that was just given a source: the next redraw decodes it though it holds no
    // picture yet (a redraw otherwise decodes only the sides that hold one).
    bool bLoadA = false, bLoadB = false;

    // The panes and the "Del A,B" button that replace the form's.
    ScrollArea2* scrollAreaA = nullptr;
    ScrollArea2* scrollAreaB = nullptr;
    ScrollArea2* scrollAreaC = nullptr;
    ScrollArea3* scrollAreaD = nullptr;
    PushButtonExt* btnDeleteABExt = nullptr;

    // The context menu and its entries.
    QMenu* menuContext = nullptr;
    QAction* actRedraw = nullptr;
    QActionGroup* groupZoomMode = nullptr;
    QActionGroup* groupZoomRate = nullptr;
    QActionGroup* groupRotA = nullptr;
    QActionGroup* groupRotB = nullptr;
    QAction* actMirrorLRA = nullptr;
    QAction* actMirrorUDA = nullptr;
    QAction* actMirrorLRB = nullptr;
    QAction* actMirrorUDB = nullptr;
    QAction* actResetA = nullptr;
    QAction* actResetB = nullptr;
    QAction* actCompImage = nullptr;
    QActionGroup* groupDiffMode = nullptr;
    QAction* actDeleteFile = nullptr;
    QAction* actFileInfo = nullptr;
    QAction* actCmdButton = nullptr;

    Ui_DlgImageViewerBase ui;

signals:
    void sigDeleteFile(int index); // 0 the file shown as A, 1 the file shown as B
    void sigEdgeLvUp();
    void sigEdgeLvDown();
    void sig_returnIgnore();

public slots:
    void slotScrollStep(int ix, int iy);

    // The context menu's entries (public so that a caller or a test can drive the viewer as
    // the menu does).
    void slotPopupMenuRedraw();
    void slotPopupMenuZoomActGroup(QAction* action);
    void slotPopupMenuZoomRateGroup(QAction* action);
    void slotPopupMenuImageARotGroup(QAction* action);
    void slotPopupImageAMirrLR(bool bval);
    void slotPopupImageAMirrUD(bool bval);
    void slotPopupImageAReset();
    void slotPopupMenuImageBRotGroup(QAction* action);
    void slotPopupImageBMirrLR(bool bval);
    void slotPopupImageBMirrUD(bool bval);
    void slotPopupImageBReset();
    void slotPopupCompImage();
    void slotPopupMenuDiffModeGroup(QAction* action);
    void slotPopupDeleteFile();
    void slotPopupFileInfo(bool bval);
    void slotPopupCmdButton(bool bval);
    void slot_slider_H(int value);
    void slot_slider_V(int value);

private slots:
    void on_btnDeleteLeft_clicked(bool checked = false);
    void on_btnDeleteRight_clicked(bool checked = false);
    void on_btnEdgeLvUp_clicked(bool checked = false);
    void on_btnEdgeLvDown_clicked(bool checked = false);
    void on_btnIgnore_clicked(bool checked = false);
    void slot_deleteABButton_clickL();
    void slot_deleteABButton_clickR();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Runs the context menu at the global position (tests replace it).
    virtual void execMenu(const QPoint& globalPos);
    // The "Invalid Action" box (tests replace it).
    virtual void showInvalidAction();

private:
    void replacePanes();
    void buildMenu();
    void resetViewer();
    void applyGeometry();
    void saveGeometryAndEmpty();
    // Empties the images and the labels of the sides named (A, B) and always C and D.
    void clearImages(bool sideA, bool sideB);
    // Stores the side's path and record (the zip flag from the record's name).
    void takeSource(bool sideA, const QString& path, const ZipEntryInfo& entry);
    // Decodes a side from its source at the factor the view needs (decodeFactor), which it
    // writes to factor; a null image when it cannot be read. stored receives the picture's
    // size as stored (0 x 0 when unreadable).
    QImage decodeSide(bool sideA, double* factor, QSize* stored) const;
    // Reloads a side for the redraw and applies its rotation and mirrors.
    void prepareSide(bool sideA);
    // The sizing step of the zoom mode: both pictures brought to sizeCommon.
    void bringToCommonSize();
    // Whether the side has a source to decode (a zip record, or a plain file that exists).
    bool sideReadable(bool sideA) const;
    void takeFileFacts(bool sideA);
    // The factor at which a side is decoded for the current view.
    double decodeFactor(bool sideA, const QSize& stored) const;
    // A side's picture scaled to size for its label, or the "Out of memory" text there.
    void showScaled(QLabel* label, const QImage& image, const QSize& size, bool keepAspect);
    void fillInfoPanel();
    // The image pane under a point of the dialog: 0 A, 1 B, 2 C, 3 D, -1 none.
    int paneAt(const QPoint& p) const;
    // The scroll ranges of A, B and C brought up to their new pictures at once (a layout
    // would otherwise follow only when events are next processed).
    void settlePanes();
    // The scroll positions of A, B and C centred on the point.
    void centreOn(int x, int y);
    // An outline around the block at (px, py), s pixels wide, on a picture.
    static void outlineBlock(QImage& picture, int px, int py, int s);
    void stepToNextBlock();
};

// The process-wide viewer, created with no parent on the first call.
DlgImageViewer* getDlgImageViewer();
// True from the first getDlgImageViewer until deleteDlgImageViewer.
bool existsDlgImageViewer();
// Deletes the viewer, if any, and forgets it.
void deleteDlgImageViewer();
