// The image viewer: loading from files and zip entries, the information panel, the request
// signals, the zoom modes and rates, rotation and mirroring, the comparison image and its
// blocks, the double-click stepping, the coupled panes and the window's life cycle.

#include "core/AuxStr.h"
#include "core/AuxZip.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "gui/common/PushButtonExt.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/dialogs/ScrollArea2.h"
#include "gui/dialogs/ScrollArea3.h"

#include "support/PhotoFixture.h"
#include "support/TestSupport.h"
#include "support/ZipFixtures.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Looked up at every call and not kept in a variable, because init() and cleanup() call
// IniMng::release() around each test.
IniMng* ini()
{
    return IniMng::instance();
}

// The viewer with its menu and its "Invalid Action" box recorded instead of run.
class Viewer : public DlgImageViewer
{
public:
    // Each counter goes up by one per call, so a test can tell "asked once" from "not asked":
    // menuAndDeleteFileByPlace expects no menu and two "Invalid Action" boxes.
    int menus = 0;
    int invalid = 0;

protected:
    // The position is ignored. The viewer has set its actions' enabled state by the time the test
    // reads it, and the event handler returns at once because nothing waits for a choice.
    void execMenu(const QPoint&) override { ++menus; }
    void showInvalidAction() override { ++invalid; }
};

QImage filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage im(w, h, format);
    // A QImage made from a size and a format has uninitialised pixels, so the fill is what makes
    // the content predictable.
    im.fill(colour);
    return im;
}

// The difference of two colour values as the diff mode amplifies it.
int amplified(int a, int b, int mode)
{
    // Modes 2, 3 and 4 shift by 1, 2 and 3 bits; other modes shift by 0 and give the plain xor.
    // The mask clears the bits the shift would push past 255. In mode 4, 0x05 becomes 0x28, while
    // 0x80 is masked by 0x1F to 0 and disappears.
    const int n = mode >= 2 && mode <= 4 ? mode - 1 : 0;
    return ((a ^ b) & (0xFF >> n)) << n;
}

// What the comparison of two pictures must give, pixel by pixel from their colours: the plain
// definition the fast paths have to meet.
QImage expectedDiff(const QImage& a, const QImage& b, int mode)
{
    // Only the area both pictures cover is compared: 37 x 21 against 30 x 25 gives 30 x 21.
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    QImage out(w, h, QImage::Format_RGB32);
    // Both sides have to be mono for the black and white rule; a mono picture beside another
    // format goes through pixel() like the rest.
    const bool mono = a.format() == QImage::Format_Mono && b.format() == QImage::Format_Mono;
    // Turns a bit into the brightness it stands for. With black at index 0, bit 1 gives 255 and
    // bit 0 gives 0; with any other colour at index 0 it is the reverse. Equal bits under opposite
    // tables therefore count as different.
    auto monoValue = [](const QImage& im, int x, int y) {
        const bool set = im.pixelIndex(x, y) == 1;
        const bool zeroBlack = im.colorTable().value(0) == qRgba(0, 0, 0, 255);
        return set == zeroBlack ? 255 : 0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The mode is ignored for a mono pair, whose result is 0 or 255. Passing 255 through
            // amplified() in mode 3 would give 252 and no longer pure white.
            if (mono) {
                const int v = monoValue(a, x, y) ^ monoValue(b, x, y);
                out.setPixel(x, y, qRgb(v, v, v));
                continue;
            }
            // pixel() resolves colour tables and packed formats to 8 bits per channel, so one
            // formula serves every format. Alpha is read along but has no part in the result, as
            // qRgb() makes it opaque.
            const QRgb ca = a.pixel(x, y), cb = b.pixel(x, y);
            out.setPixel(x, y,
                         qRgb(amplified(qRed(ca), qRed(cb), mode), amplified(qGreen(ca), qGreen(cb), mode),
                              amplified(qBlue(ca), qBlue(cb), mode)));
        }
    return out;
}

// The first pixel where two pictures differ as colours, or an empty text.
QString firstDifference(const QImage& got, const QImage& want)
{
    // Sizes come first because the loop below reads both pictures at the coordinates of the first;
    // a smaller second one would be read outside its bounds. Two pictures without pixels and of
    // equal size count as equal.
    if (got.size() != want.size())
        return QString("size %1x%2, want %3x%4")
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    // Scans row by row, so the pixel reported is the topmost, then the leftmost. The mask leaves
    // alpha out, and the colours are printed as six hex digits.
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF))
                return QString("(%1,%2): %3, want %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'))
                    .arg(want.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'));
    return QString();
}

QImage photoOf(int w, int h, quint32 seed, QImage::Format format)
{
    return PhotoFixture::photo(w, h, seed).convertToFormat(format);
}

QImage indexed(int w, int h, quint32 seed)
{
    // ThresholdDither maps each pixel to its closest colour without spreading the error to its
    // neighbours.
    return PhotoFixture::photo(w, h, seed).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

QImage mono(int w, int h, quint32 seed, bool zeroBlack)
{
    QImage im = PhotoFixture::photo(w, h, seed).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    // Replacing the table changes what the bits mean and leaves the bits alone, so the same
    // picture with zeroBlack true and false gives two exact negatives.
    im.setColorTable(zeroBlack ? QVector<QRgb>{qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255)}
                               : QVector<QRgb>{qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255)});
    return im;
}

QColor baseOf(QWidget* w)
{
    // Base is the palette role a line edit paints its background with, so this reads the panel's
    // highlight without rendering anything.
    return w->palette().color(QPalette::Base);
}

// Delivers one event straight to the widget and returns after it is handled. For a move, button is
// NoButton and held names the button kept down; that is how a drag is told from plain hovering.
// The event may live on the stack because sendEvent() does not take ownership.
void sendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it; a slot
// ending in _data supplies the rows for the test of the same name. All tests write into the one
// folder tmp, so a file name used twice refers to the same file.
class TestDlgImageViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // PNG is the default because it is lossless: several tests compare loaded pixels with the
    // source exactly. Only truncatedFileStaysEmpty asks for JPG. The result is an empty text if
    // the picture could not be written.
    QString save(const QImage& img, const QString& name, const char* format = "PNG")
    {
        const QString path = tmp.filePath(name);
        if (!img.save(path, format))
            return QString();
        return path;
    }

    // A label without a picture returns a null pixmap, whose size is 0 x 0.
    static QSize pixmapSize(QLabel* label) { return label->pixmap(Qt::ReturnByValue).size(); }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }
    void init()
    {
        IniMng::release();
        // The tests compare texts shown to the user, such as "File Not Found" and the menu
        // entries, so the language is fixed before any viewer is made.
        ini()->setString(IniKey::LANG, "en");
        // The block index is static and outlives the viewer; without this reset a double-click
        // test would start where an earlier one stopped.
        DlgImageViewer::setBlockIndex(0);
    }
    void cleanup() { IniMng::release(); }

    // ---- loading and the panel ----

    void missingFilesShowFileNotFound()
    {
        Viewer v;
        // An empty ZipEntryInfo marks a side as a plain file, so both paths are looked up on disk.
        v.setImages(tmp.filePath("gone1.png"), tmp.filePath("gone2.png"), ZipEntryInfo(), ZipEntryInfo());
        QCOMPARE(v.ui.labelA->text(), QString("File Not Found"));
        QCOMPARE(v.ui.labelB->text(), QString("File Not Found"));
        QVERIFY(v.imageA.isNull() && v.imageB.isNull());
        QCOMPARE(v.ui.editInfoImageSizeA->text(), QString("0 x 0"));
        QCOMPARE(v.ui.editInfoImageSizeB->text(), QString("0 x 0"));
        QCOMPARE(v.ui.editInfoFileSizeA->text(), QString("0"));
        QCOMPARE(v.ui.editInfoDateA->text(), QString());
        // The name is taken from the path alone and is shown although no such file exists.
        QCOMPARE(v.ui.editInfoNameA->text(), QString("gone1.png"));
    }

    void loadsBothAndColoursThePanel()
    {
        const QString a = save(photoOf(100, 50, 1, QImage::Format_RGB32), "a.png");
        // The subfolder makes the full path of B differ from its bare name in more than the folder
        // all tests share, so the path and name fields are checked apart.
        QDir().mkpath(tmp.filePath("other"));
        const QString b = save(photoOf(80, 60, 2, QImage::Format_RGB32), "other/b.png");
        const QDateTime older = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
        {
            // setFileTime() needs an open file. The inner scope closes it again before the viewer
            // reads the date. A was written just now, so 2020 makes B the older one.
            QFile f(b);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(older, QFileDevice::FileModificationTime));
        }
        Viewer v;
        v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
        QCOMPARE(v.sizeImageA, QSize(100, 50));
        QCOMPARE(v.sizeImageB, QSize(80, 60));
        QCOMPARE(v.ui.editInfoImageSizeA->text(), QString("100 x 50"));
        QCOMPARE(v.ui.editInfoImageSizeB->text(), QString("80 x 60"));
        QCOMPARE(v.ui.editInfoPathB->text(), b);
        QCOMPARE(v.ui.editInfoNameB->text(), QString("b.png"));
        QCOMPARE(v.ui.editInfoDateB->text(), QString("2020/01/02 03:04:05"));
        // The expected byte count is read from the disk, since the size of a PNG depends on its
        // encoder. For the same reason it is not known which file is larger, and the colour of the
        // size fields is not checked here.
        QCOMPARE(v.ui.editInfoFileSizeA->text(), AuxStr::numberWithComma(quint64(QFileInfo(a).size())));
        QCOMPARE(v.ui.editInfoImageSizeA->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // Red marks the lesser value of a pair and blue the greater: the name that sorts first,
        // the earlier date, the smaller pixel count.
        const QColor red("#ffa0a0"), blue("#a0a0ff");
        // "a.png" < "b.png"; B is older; 5000 pixels against 4800
        QCOMPARE(baseOf(v.ui.editInfoNameA), red);
        QCOMPARE(baseOf(v.ui.editInfoNameB), blue);
        QCOMPARE(baseOf(v.ui.editInfoDateB), red);
        QCOMPARE(baseOf(v.ui.editInfoDateA), blue);
        QCOMPARE(baseOf(v.ui.editInfoImageSizeB), red);
        QCOMPARE(baseOf(v.ui.editInfoImageSizeA), blue);
        QCOMPARE(v.ui.labelA->toolTip(), a);
    }

    // Builds two files that agree in every compared fact: the same name in two folders, the same
    // bytes through a copy, and a modification time set on both, because a copy need not keep it.
    void equalFactsLeaveThePanelWhite()
    {
        QDir().mkpath(tmp.filePath("s1"));
        QDir().mkpath(tmp.filePath("s2"));
        const QString a = save(photoOf(30, 20, 3, QImage::Format_RGB32), "s1/same.png");
        const QString b = tmp.filePath("s2/same.png");
        QVERIFY(QFile::copy(a, b));
        const QDateTime t = QDateTime(QDate(2021, 5, 6), QTime(7, 8, 9));
        for (const QString& p : {a, b}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
        }
        Viewer v;
        v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
        // The path fields are not in this list, as the two paths do differ in their folder.
        for (QLineEdit* e :
             {v.ui.editInfoNameA, v.ui.editInfoNameB, v.ui.editInfoDateA, v.ui.editInfoDateB, v.ui.editInfoFileSizeA,
              v.ui.editInfoFileSizeB, v.ui.editInfoImageSizeA, v.ui.editInfoImageSizeB})
            QCOMPARE(baseOf(e), QColor("#ffffff"));
    }

    // A zip side decodes its entry's bytes, whatever the entry's name says; "Delete File" is
    // off over its pane while the "Delete" buttons still ask.
    void zipSideDecodesTheEntry()
    {
        // The picture is encoded in memory, so its exact byte count is at hand for the check of
        // fileSizeA below.
        QByteArray png;
        {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            QVERIFY(photoOf(64, 48, 4, QImage::Format_RGB32).save(&buf, "PNG"));
        }
        const QString zpath = tmp.filePath("pics.zip");
        // The entry name has no suffix, so the format can only be recognised from the bytes.
        QVERIFY(ZipFixtures::makeStoredZip(zpath, {{"inside/noSuffix", png, QDateTime()}}));
        QList<ZipEntryInfo> entries;
        QVERIFY(AuxZip::getEntryList(zpath, entries, true, false));
        QCOMPARE(entries.size(), 1);
        const QString b = save(photoOf(64, 48, 5, QImage::Format_RGB32), "zb.png");
        Viewer v;
        v.resize(600, 400);
        v.show();
        // The pane under the pointer is found from positions in the window, which are only
        // meaningful once the layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setImages(entries.first().name, b, entries.first(), ZipEntryInfo());
        QVERIFY(v.bZipA);
        QCOMPARE(v.sizeImageA, QSize(64, 48));
        QCOMPARE(v.fileSizeA, qint64(png.size()));
        // Side 0 is A and side 1 is B. A zip entry has no file of its own on disk to name, so its
        // side gives an empty path.
        QCOMPARE(v.shownFilePath(0), QString());
        QCOMPARE(v.shownFilePath(1), b);
        // The event goes to the viewer itself, with the point mapped from the pane, so it is the
        // viewer that has to work out which pane lies there. (5, 5) is just inside the pane's
        // corner.
        auto menuOver = [&](QWidget* pane) {
            const QPoint p = pane->mapTo(&v, QPoint(5, 5));
            QContextMenuEvent e(QContextMenuEvent::Mouse, p, v.mapToGlobal(p));
            QApplication::sendEvent(&v, &e);
        };
        menuOver(v.scrollAreaA);
        QCOMPARE(v.menus, 1);
        QVERIFY(!v.actDeleteFile->isEnabled());
        // The second menu shows that the state of "Delete File" is set anew each time: off over
        // the zip side A, on again over the plain file B.
        menuOver(v.scrollAreaB);
        QVERIFY(v.actDeleteFile->isEnabled());
        QSignalSpy del(&v, &DlgImageViewer::sigDeleteFile);
        v.ui.btnDeleteLeft->click();
        QCOMPARE(del.count(), 1);
        QCOMPARE(del.at(0).at(0).toInt(), 0);
    }

    void setImageAWithAMissingFileKeepsB()
    {
        const QString a = save(photoOf(40, 30, 6, QImage::Format_RGB32), "ka.png");
        const QString b = save(photoOf(40, 30, 7, QImage::Format_RGB32), "kb.png");
        Viewer v;
        v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
        // A QImage copy shares its pixels until one side changes, so this keeps the old content
        // whatever happens to v.imageB later.
        const QImage keptB = v.imageB;
        v.setImageA(tmp.filePath("nothing.png"), ZipEntryInfo());
        QVERIFY(v.imageA.isNull());
        // Replacing one side by a missing file leaves its label empty, unlike setImages(), which
        // writes "File Not Found".
        QCOMPARE(v.ui.labelA->text(), QString());
        QCOMPARE(v.imageB, keptB);
        QVERIFY(!v.ui.labelB->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(v.ui.editInfoImageSizeB->text(), QString("40 x 30"));
    }

    // A file cut short is refused by the guarded decode: the side stays empty.
    void truncatedFileStaysEmpty()
    {
        // The whole file serves as side B later on. That it loads shows that the empty side A
        // comes from the cut and not from the JPG format.
        const QString full = save(photoOf(120, 90, 8, QImage::Format_RGB32), "full.jpg", "JPG");
        QFile f(full);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString cut = tmp.filePath("cut.jpg");
        QFile c(cut);
        QVERIFY(c.open(QIODevice::WriteOnly));
        // Half of the bytes leaves the picture data without its end. JPEG decoders can fill up the
        // missing part and still return a picture, so a null image is not a matter of course here.
        c.write(bytes.left(bytes.size() / 2));
        // Closing flushes the bytes to disk before the viewer opens the file.
        c.close();
        Viewer v;
        v.setImages(cut, full, ZipEntryInfo(), ZipEntryInfo());
        QVERIFY(v.imageA.isNull());
        QVERIFY(!v.imageB.isNull());
        QCOMPARE(v.ui.editInfoImageSizeA->text(), QString("0 x 0"));
    }

    // ---- the request signals ----

    void buttonsAndPressesAsk()
    {
        Viewer v;
        QSignalSpy del(&v, &DlgImageViewer::sigDeleteFile);
        QSignalSpy up(&v, &DlgImageViewer::sigEdgeLvUp);
        QSignalSpy down(&v, &DlgImageViewer::sigEdgeLvDown);
        QSignalSpy ignore(&v, &DlgImageViewer::sig_returnIgnore);
        v.ui.btnDeleteRight->click();
        v.ui.btnEdgeLvUp->click();
        v.ui.btnEdgeLvDown->click();
        v.ui.btnIgnore->click();
        // A press without a release is enough to ask. The right button stands for B and the left
        // for A, so the three requests arrive as 1, 1, 0, the first of them from btnDeleteRight.
        QTest::mousePress(v.btnDeleteABExt, Qt::RightButton);
        QTest::mousePress(v.btnDeleteABExt, Qt::LeftButton);
        QCOMPARE(del.count(), 3);
        QCOMPARE(del.at(0).at(0).toInt(), 1);
        QCOMPARE(del.at(1).at(0).toInt(), 1);
        QCOMPARE(del.at(2).at(0).toInt(), 0);
        QCOMPARE(up.count(), 1);
        QCOMPARE(down.count(), 1);
        QCOMPARE(ignore.count(), 1);
        QCOMPARE(v.btnDeleteABExt->text(), QString("Del A,B"));
        QVERIFY(!v.ui.btnDeleteAB->isVisible());
    }

    // The right press on "Del A,B" opens no menu; "Delete File" elsewhere than over A or B
    // only says so.
    void menuAndDeleteFileByPlace()
    {
        Viewer v;
        v.resize(600, 400);
        // setChecked() does not emit triggered(), so the slot is called by hand after it. The
        // panes C and D and the button row have to be open, or the positions used below would not
        // lie on them.
        v.actCompImage->setChecked(true);
        v.slotPopupCompImage();
        v.actCmdButton->setChecked(true);
        v.slotPopupCmdButton(true);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QSignalSpy del(&v, &DlgImageViewer::sigDeleteFile);
        // The point is given in the viewer's coordinates, since the event is sent to the viewer
        // and not to the button.
        const QPoint onButton = v.btnDeleteABExt->mapTo(&v, QPoint(3, 3));
        QContextMenuEvent e(QContextMenuEvent::Mouse, onButton, v.mapToGlobal(onButton));
        QApplication::sendEvent(&v, &e);
        QCOMPARE(v.menus, 0);
        // The casts give the braced list a single element type.
        for (QWidget* pane : {static_cast<QWidget*>(v.scrollAreaC), static_cast<QWidget*>(v.scrollAreaD)}) {
            // posMenu stands in for the place where the menu was opened; slotPopupDeleteFile()
            // uses it to choose the side. Setting it directly avoids a menu round trip for each
            // pane.
            v.posMenu = pane->mapTo(&v, QPoint(4, 4));
            v.slotPopupDeleteFile();
        }
        QCOMPARE(v.invalid, 2);
        QCOMPARE(del.count(), 0);
        v.posMenu = v.scrollAreaB->mapTo(&v, QPoint(4, 4));
        v.slotPopupDeleteFile();
        QCOMPARE(del.count(), 1);
        QCOMPARE(del.at(0).at(0).toInt(), 1);
    }

    void menuHasItsEntries()
    {
        Viewer v;
        QStringList top;
        for (QAction* a : v.menuContext->actions())
            top << (a->isSeparator() ? QString("-") : a->text());
        // The order counts as well as the texts, with "-" standing for a separator.
        QCOMPARE(top, QStringList({"Redraw", "Zoom Mode", "ImageA", "ImageB", "-", "CompImage", "Diff Mode", "-",
                                   "Delete File", "-", "File Info", "Command Buttons"}));
        QStringList rates;
        for (QAction* a : v.groupZoomRate->actions())
            rates << a->text();
        // Other tests pick a rate by its position in this list: index 2 is x1/2, 3 is x1 and 6 is
        // x8. Inserting an entry would shift them.
        QCOMPARE(rates, QStringList({"x1/8", "x1/4", "x1/2", "x1", "x2", "x4", "x8"}));
        QCOMPARE(v.windowTitle(), QString("DlgImageView"));
    }

    // ---- zoom, rotation, mirroring ----

    void commonSizeAndDisplay_data()
    {
        // Counted from 1, while the actions of the mode group count from 0.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rate"); // index into the rate group
        QTest::addColumn<QSize>("sizeA");
        QTest::addColumn<QSize>("sizeB");
        // The size both pictures are brought to, so that they can be compared pixel by pixel. The
        // shown size is this one multiplied by the rate if the rate is above x1.
        QTest::addColumn<QSize>("common");
        QTest::addColumn<QSize>("shownA");
        QTest::addColumn<QSize>("shownB");
        // The larger width comes from A and the larger height from B: max(100, 80) x max(50, 60) =
        // 100 x 60.
        QTest::newRow("normal pads to the larger sides")
            << 1 << 3 << QSize(100, 50) << QSize(80, 60) << QSize(100, 60) << QSize(100, 60) << QSize(100, 60);
        QTest::newRow("normal x2") << 1 << 4 << QSize(100, 50) << QSize(80, 60) << QSize(100, 60) << QSize(200, 120)
                                   << QSize(200, 120);
        // A sets the size and B is scaled to it, 100 x 80 down to 50 x 40, so no padding arises.
        QTest::newRow("fit A halves a B twice as large")
            << 3 << 3 << QSize(50, 40) << QSize(100, 80) << QSize(50, 40) << QSize(50, 40) << QSize(50, 40);
        // B sets the size: A shrinks from 50 x 40 to 20 x 16, and x4 then shows 80 x 64.
        QTest::newRow("fit B at x4") << 4 << 5 << QSize(50, 40) << QSize(20, 16) << QSize(20, 16) << QSize(80, 64)
                                     << QSize(80, 64);
        // decoded straight at half size: the common size is in decoded pixels
        QTest::newRow("normal x1/2 decodes at half size")
            << 1 << 2 << QSize(100, 50) << QSize(80, 60) << QSize(50, 30) << QSize(50, 30) << QSize(50, 30);
    }
    void commonSizeAndDisplay()
    {
        QFETCH(int, mode);
        QFETCH(int, rate);
        QFETCH(QSize, sizeA);
        QFETCH(QSize, sizeB);
        QFETCH(QSize, common);
        QFETCH(QSize, shownA);
        QFETCH(QSize, shownB);
        // Every row writes the same two names again, replacing the pictures of the row before.
        const QString a = save(photoOf(sizeA.width(), sizeA.height(), 11, QImage::Format_RGB32), "ca.png");
        const QString b = save(photoOf(sizeB.width(), sizeB.height(), 12, QImage::Format_RGB32), "cb.png");
        Viewer v;
        v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
        // Mode and rate are changed after loading, so the pictures already in place have to be
        // rebuilt, at x1/2 with other pixel sizes than before.
        v.slotPopupMenuZoomActGroup(v.groupZoomMode->actions().at(mode - 1));
        v.slotPopupMenuZoomRateGroup(v.groupZoomRate->actions().at(rate));
        QCOMPARE(v.sizeCommon, common);
        QCOMPARE(v.imageA.size(), common);
        QCOMPARE(v.imageB.size(), common);
        QCOMPARE(pixmapSize(v.ui.labelA), shownA);
        QCOMPARE(pixmapSize(v.ui.labelB), shownB);
        // the panel keeps the sizes as stored
        QCOMPARE(v.sizeImageA, sizeA);
        QCOMPARE(v.sizeImageB, sizeB);
    }

    // What the drawn picture does not cover is black, whatever the memory held before.
    void paddingIsBlack()
    {
        // White pictures make any padding stand out: A leaves the rows from 50 on uncovered, B the
        // columns from 80 on.
        const QString a = save(filled(100, 50, qRgb(255, 255, 255)), "pa.png");
        const QString b = save(filled(80, 60, qRgb(255, 255, 255)), "pb.png");
        // Whether freed memory is handed out again is up to the allocator; repeating the attempt
        // gives leftover bytes more chances to show.
        for (int round = 0; round < 3; ++round) {
            {
                // leave bright bytes behind in the heap the padding may reuse
                QList<QImage> dirt;
                // The padded picture takes 100 x 60 x 4 = 24000 bytes. Widths of 100 to 102 give
                // blocks of that size and slightly above, and all of them are freed when the list
                // leaves its scope, just before the viewer is made.
                for (int i = 0; i < 64; ++i) {
                    dirt.append(QImage(100 + i % 3, 60, QImage::Format_RGB32));
                    dirt.last().fill(qRgb(200, 100, 50));
                }
            }
            Viewer v;
            v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
            QCOMPARE(v.sizeCommon, QSize(100, 60));
            QCOMPARE(v.imageA.pixel(10, 55), qRgb(0, 0, 0));
            QCOMPARE(v.imageA.pixel(99, 59), qRgb(0, 0, 0));
            QCOMPARE(v.imageB.pixel(90, 2), qRgb(0, 0, 0));
            // The last check lies inside the picture and guards against a result that is black all
            // over.
            QCOMPARE(v.imageB.pixel(10, 10), qRgb(255, 255, 255));
        }
    }

    void mirrorsAndRotations()
    {
        const QImage src = photoOf(40, 20, 13, QImage::Format_RGB32);
        const QString a = save(src, "ra.png");
        const QString b = save(photoOf(40, 20, 14, QImage::Format_RGB32), "rb.png");
        Viewer v;
        v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
        // In the rotation group index 1 is a quarter turn clockwise and index 2 a half turn.
        v.slotPopupMenuImageARotGroup(v.groupRotA->actions().at(2));
        const QImage rotated180 = v.imageA;
        v.slotPopupImageAReset();
        QCOMPARE(v.imageA, src);
        // Mirroring left to right and then top to bottom equals a half turn, so the two ways have
        // to agree on every pixel.
        v.slotPopupImageAMirrLR(true);
        v.slotPopupImageAMirrUD(true);
        QCOMPARE(v.imageA, rotated180);
        QCOMPARE(rotated180.pixel(0, 0), src.pixel(39, 19));
        v.slotPopupImageAReset();
        // A turns portrait: the common size takes the larger width and the larger height
        v.slotPopupMenuImageARotGroup(v.groupRotA->actions().at(1));
        // The turned A is 20 x 40 and B is still 40 x 20, so the common size is 40 x 40 and A
        // fills only its left half.
        QCOMPARE(v.sizeCommon, QSize(40, 40));
        // clockwise: the top left corner goes to the top right
        QCOMPARE(v.imageA.pixel(19, 0), src.pixel(0, 0));
        // For a source height of 20, a clockwise turn moves (x, y) to (19 - y, x); the bottom
        // right corner (39, 19) thus arrives at (0, 39).
        QCOMPARE(v.imageA.pixel(0, 39), src.pixel(39, 19));
        // the turn does not build on itself: every redraw starts from the decoded pixels
        v.slotPopupMenuRedraw();
        QCOMPARE(v.imageA.pixel(19, 0), src.pixel(0, 0));
    }

    void tooLargeADisplaySaysOutOfMemory()
    {
        const QString a = save(filled(3000, 3000, qRgb(10, 20, 30)), "big.png");
        const QString b = save(filled(3000, 3000, qRgb(10, 20, 30)), "big2.png");
        Viewer v;
        v.setImages(a, b, ZipEntryInfo(), ZipEntryInfo());
        // Index 6 is x8: 3000 x 8 = 24000 pixels a side, or 2,304,000,000 bytes at 4 bytes a
        // pixel.
        v.slotPopupMenuZoomRateGroup(v.groupZoomRate->actions().at(6));
        QCOMPARE(v.ui.labelA->text(), QString("Out of memory: 24000 x 24000"));
        QVERIFY(v.ui.labelA->pixmap(Qt::ReturnByValue).isNull());
    }

    // ---- the comparison ----

    void diffMatchesItsDefinition_data()
    {
        QTest::addColumn<QImage>("a");
        QTest::addColumn<QImage>("b");
        QTest::addColumn<int>("mode");
        // The width of 37 is no multiple of 4 or 8. QImage aligns its lines to 4 bytes, so an
        // indexed line of 37 bytes takes 40, and code running over the line end would read
        // padding.
        const QImage p1 = photoOf(37, 21, 21, QImage::Format_RGB32), p2 = photoOf(37, 21, 22, QImage::Format_RGB32);
        for (int mode = 1; mode <= 4; ++mode) {
            const QByteArray m = QByteArray::number(mode);
            QTest::newRow(("rgb32 " + m).constData()) << p1 << p2 << mode;
            QTest::newRow(("argb32 and rgb32 " + m).constData())
                << photoOf(37, 21, 21, QImage::Format_ARGB32) << p2 << mode;
            QTest::newRow(("indexed pair " + m).constData()) << indexed(37, 21, 23) << indexed(37, 21, 24) << mode;
            QTest::newRow(("indexed and rgb32 " + m).constData()) << indexed(37, 21, 23) << p2 << mode;
            QTest::newRow(("rgb32 and indexed " + m).constData()) << p1 << indexed(37, 21, 24) << mode;
            // These two also differ in size, so the result is cut to the common 30 x 21.
            QTest::newRow(("other formats " + m).constData())
                << photoOf(37, 21, 21, QImage::Format_RGB888) << photoOf(30, 25, 22, QImage::Format_RGB16) << mode;
        }
        // 45 pixels fill five bytes and five bits of a sixth, which exercises the end of a line.
        // The opposite colour tables and mode 3 check that bits are read as colours and not
        // amplified.
        QTest::newRow("mono pair, odd width") << mono(45, 9, 25, true) << mono(45, 9, 26, false) << 3;
    }
    void diffMatchesItsDefinition()
    {
        QFETCH(QImage, a);
        QFETCH(QImage, b);
        QFETCH(int, mode);
        const QImage got = DlgImageViewer::diffImage(a, b, mode, nullptr);
        // Comparing a text with an empty one makes a failure print the first wrong pixel instead
        // of only "not equal".
        QCOMPARE(firstDifference(got, expectedDiff(a, b, mode)), QString());
    }

    void diffPinnedValues()
    {
        // identical: black, no block
        QList<QPoint> blocks;
        const QImage p = photoOf(30, 30, 31, QImage::Format_RGB32);
        QImage d = DlgImageViewer::diffImage(p, p, 1, &blocks);
        QCOMPARE(firstDifference(d, filled(30, 30, qRgb(0, 0, 0))), QString());
        QVERIFY(blocks.isEmpty());
        // "Xor x8" drops the high bit of 0x10 ^ 0x90
        d = DlgImageViewer::diffImage(filled(8, 8, qRgb(0x10, 0, 0)), filled(8, 8, qRgb(0x90, 0, 0)), 4, &blocks);
        QCOMPARE(d.pixel(3, 3) & 0xFFFFFF, 0u);
        // The colours do differ here, yet no block is listed: a block counts by the amplified
        // result, not by the raw colours.
        QVERIFY(blocks.isEmpty());
        // equal bit patterns under opposite colour tables: white everywhere
        const QImage m = mono(20, 5, 32, true);
        // The copy shares its pixels until setColorTable() detaches it, so m keeps its own table.
        QImage flipped = m;
        flipped.setColorTable({qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255)});
        d = DlgImageViewer::diffImage(m, flipped, 1, nullptr);
        QCOMPARE(firstDifference(d, filled(20, 5, qRgb(255, 255, 255))), QString());
    }

    void blocks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QPoint>>("pixels"); // pixels of B that differ
        // Block coordinates, each the pixel's divided by 8: (17, 3) gives (2, 0) and (5, 9) gives
        // (0, 1). A block is listed once, where it is first met, so (4, 4) adds nothing after (3,
        // 2).
        QTest::addColumn<QList<QPoint>>("want");
        QTest::newRow("one pixel") << QSize(40, 40) << QList<QPoint>{{17, 3}} << QList<QPoint>{{2, 0}};
        // met by pixel rows: (20,1) in block (2,0) before (3,2) of block (0,0)
        QTest::newRow("by pixel rows") << QSize(40, 40) << QList<QPoint>{{3, 2}, {20, 1}, {5, 9}, {4, 4}}
                                       << QList<QPoint>{{2, 0}, {0, 0}, {0, 1}};
    }
    void blocks()
    {
        QFETCH(QSize, size);
        QFETCH(QList<QPoint>, pixels);
        QFETCH(QList<QPoint>, want);
        const QImage a = filled(size.width(), size.height(), qRgb(9, 9, 9));
        QImage b = a;
        // A difference of 1 in blue alone is the smallest there is, and it has to be enough to
        // list the block.
        for (const QPoint& p : pixels)
            b.setPixel(p, qRgb(9, 9, 10));
        QList<QPoint> got;
        DlgImageViewer::diffImage(a, b, 1, &got);
        QCOMPARE(got, want);
    }

    void blocksStopAtAHundred()
    {
        QList<QPoint> got;
        // Every pixel differs, in 103 x 5 blocks. The first pixel row alone meets 103 of them, so
        // the hundred that are kept all lie in block row 0.
        DlgImageViewer::diffImage(filled(820, 40, qRgb(0, 0, 0)), filled(820, 40, qRgb(1, 1, 1)), 1, &got);
        QCOMPARE(got.size(), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(got.at(i), QPoint(i, 0));
    }

    // A double click outlines the next block in A, B and C and centres the panes on it; the
    // place wraps after the last block and is kept across pairs.
    void doubleClickStepsThroughBlocks()
    {
        const QImage a = filled(1200, 1000, qRgb(255, 255, 255));
        QImage b = a;
        b.setPixel(817, 603, qRgb(0, 0, 0));
        b.setPixel(100, 900, qRgb(0, 0, 0));
        const QString pa = save(a, "da.png"), pb = save(b, "db.png");
        Viewer v;
        // The window is much smaller than the 1200 x 1000 picture, so the scroll bars have room to
        // centre on a block.
        v.resize(700, 600);
        v.actCompImage->setChecked(true);
        v.slotPopupCompImage();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setImages(pa, pb, ZipEntryInfo(), ZipEntryInfo());
        // (817, 603) divided by 8 gives (102, 75) and (100, 900) gives (12, 112). The upper pixel
        // comes first although it lies further right.
        QCOMPARE(v.blockList, (QList<QPoint>{{102, 75}, {12, 112}}));
        // a new pair is scrolled to its first block, in image pixels
        const int pageH = v.scrollAreaA->horizontalScrollBar()->pageStep();
        const int pageV = v.scrollAreaA->verticalScrollBar()->pageStep();
        // Block (102, 75) starts at pixel (816, 600); half a page is taken off to bring it to the
        // middle of the pane.
        QCOMPARE(v.scrollAreaA->horizontalScrollBar()->value(), 816 - pageH / 2);
        QCOMPARE(v.scrollAreaC->verticalScrollBar()->value(), 600 - pageV / 2);
        // Scrolls back to the origin, so that the values checked after the double click can only
        // come from that click.
        v.slotScrollStep(0, 0);
        QTest::mouseDClick(&v, Qt::LeftButton);
        // The index names the block the next click will take: the click used block 0 and left 1
        // behind.
        QCOMPARE(DlgImageViewer::blockIndex(), 1);
        QCOMPARE(v.scrollAreaB->horizontalScrollBar()->value(), 816 - pageH / 2);
        QCOMPARE(v.scrollAreaB->verticalScrollBar()->value(), 600 - pageV / 2);
        // the outline: corners (815, 599) and (824, 608), in the inverse of white
        const QImage shown = v.ui.labelA->pixmap(Qt::ReturnByValue).toImage();
        // Block pixels run from 816 to 823 and from 600 to 607; the outline lies one pixel outside
        // them, so the block itself stays uncovered, as (820, 604) shows.
        QCOMPARE(shown.pixel(815, 599) & 0xFFFFFF, 0u);
        QCOMPARE(shown.pixel(824, 604) & 0xFFFFFF, 0u);
        QCOMPARE(shown.pixel(820, 604) & 0xFFFFFF, 0xFFFFFFu);
        // The comparison is black around the block, so its inverse outline is white, the opposite
        // of the one in A.
        QCOMPARE(v.ui.labelC->pixmap(Qt::ReturnByValue).toImage().pixel(824, 608) & 0xFFFFFF, 0xFFFFFFu);
        // a double click over a pane reaches the viewer too
        const QPoint inPane(30, 30);
        sendMouse(v.scrollAreaA->viewport(), QEvent::MouseButtonDblClick, inPane, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(DlgImageViewer::blockIndex(), 2);
        // The index stands at 2 with two blocks in the list, so this click starts over at block 0
        // and leaves 1 again.
        QTest::mouseDClick(&v, Qt::LeftButton);
        QCOMPARE(DlgImageViewer::blockIndex(), 1);
    }

    void identicalPairIsBlackAndClicksDoNothing()
    {
        const QString pa = save(photoOf(64, 64, 41, QImage::Format_RGB32), "ia.png");
        const QString pb = tmp.filePath("ib.png");
        // QFile::copy() refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(pb);
        QVERIFY(QFile::copy(pa, pb));
        Viewer v;
        v.actCompImage->setChecked(true);
        v.slotPopupCompImage();
        v.setImages(pa, pb, ZipEntryInfo(), ZipEntryInfo());
        QCOMPARE(firstDifference(v.imageComp, filled(64, 64, qRgb(0, 0, 0))), QString());
        QVERIFY(v.blockList.isEmpty());
        QTest::mouseDClick(&v, Qt::LeftButton);
        QCOMPARE(DlgImageViewer::blockIndex(), 0);
        // changing the diff mode rebuilds the list from the new comparison only
        v.slotPopupMenuDiffModeGroup(v.groupDiffMode->actions().at(3));
        QCOMPARE(v.iDiffMode, 4);
        QVERIFY(v.blockList.isEmpty());
    }

    // With nothing to compare there is no overview to frame and no scale to convert a drag by.
    void overviewWithoutAComparison()
    {
        int warnings = 0;
        // A message handler is a plain function pointer, so the lambda cannot capture the local
        // count and reaches it through this static pointer. It is assigned separately because a
        // static initialiser runs only once.
        static int* counter = nullptr;
        counter = &warnings;
        // a frame drawn on no picture, or a pixel read outside one, warns
        const QtMessageHandler old =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Only warnings that mention QImage or QPainter count; unrelated messages must not
                // fail the test.
                if (type == QtWarningMsg && (text.contains("QImage") || text.contains("QPainter")))
                    ++*counter;
            });
        Viewer v;
        v.resize(500, 400);
        v.actCompImage->setChecked(true);
        v.slotPopupCompImage();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setImages(tmp.filePath("none-a.png"), tmp.filePath("none-b.png"), ZipEntryInfo(), ZipEntryInfo());
        v.slot_slider_H(5);
        v.drawOverviewFrame();
        // A scale of zero is what a missing overview amounts to; dividing the drag by it would
        // give no usable distance.
        v.scrollAreaD->dScale = 0.0;
        QSignalSpy step(v.scrollAreaD, &ScrollArea3::sigScrollStep);
        sendMouse(v.scrollAreaD->viewport(), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(v.scrollAreaD->viewport(), QEvent::MouseMove, {30, 10}, Qt::NoButton, Qt::LeftButton);
        // Restored ahead of the checks: a failing QCOMPARE returns at once and would leave a
        // handler behind that writes to a local which no longer exists.
        qInstallMessageHandler(old);
        QCOMPARE(step.count(), 0);
        QCOMPARE(warnings, 0);
        QVERIFY(v.ui.labelD->pixmap(Qt::ReturnByValue).isNull());
    }

    // ---- the panes ----

    void panesScrollTogether()
    {
        const QString pa = save(photoOf(1500, 1200, 51, QImage::Format_RGB32), "sa.png");
        const QString pb = save(photoOf(1500, 1200, 52, QImage::Format_RGB32), "sb.png");
        Viewer v;
        v.resize(700, 600);
        v.actCompImage->setChecked(true);
        v.slotPopupCompImage();
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setImages(pa, pb, ZipEntryInfo(), ZipEntryInfo());
        // Takes absolute positions, not distances: it sets the panes to (200, 100) wherever they
        // stood.
        v.slotScrollStep(200, 100);
        QCOMPARE(v.scrollAreaA->horizontalScrollBar()->value(), 200);
        // one notch forward over pane B: absolute values (0, 15) in all three
        QWheelEvent wheel(QPointF(20, 20), v.scrollAreaB->viewport()->mapToGlobal(QPoint(20, 20)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.scrollAreaB->viewport(), &wheel);
        for (QScrollArea* pane : {static_cast<QScrollArea*>(v.scrollAreaA), static_cast<QScrollArea*>(v.scrollAreaB),
                                  static_cast<QScrollArea*>(v.scrollAreaC)}) {
            // The panes stood at (200, 100) before the wheel turned, so both coordinates have been
            // replaced and not added to.
            QCOMPARE(pane->horizontalScrollBar()->value(), 0);
            QCOMPARE(pane->verticalScrollBar()->value(), 15);
        }
        // a drag 10 pixels to the left moves the picture with the pointer
        v.slotScrollStep(100, 50);
        QWidget* port = v.scrollAreaA->viewport();
        // The press records where the drag starts; the move is measured from it. Ten pixels to the
        // left raise the bar from 100 to 110, and the vertical value stays at 50.
        sendMouse(port, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(port, QEvent::MouseMove, {90, 100}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(v.scrollAreaB->horizontalScrollBar()->value(), 110);
        QCOMPARE(v.scrollAreaC->verticalScrollBar()->value(), 50);
        // a drag over the overview, converted by its scale
        v.scrollAreaD->dScale = 0.25;
        QWidget* d = v.scrollAreaD->viewport();
        sendMouse(d, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(d, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton);
        // The panes stood at 110, and 10 overview pixels at scale 0.25 are 40 picture pixels,
        // which makes 150. Dragging right raises the value here but lowers it over a pane, because
        // here the pointer moves the frame and there the picture.
        QCOMPARE(v.scrollAreaC->horizontalScrollBar()->value(), 150);
        QCOMPARE(v.scrollAreaA->horizontalScrollBar()->value(), 150);
    }

    // ---- the window ----

    void hidingEmptiesAndStoresTheWindow()
    {
        const QString pa = save(photoOf(40, 30, 61, QImage::Format_RGB32), "ha.png");
        Viewer v;
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        // Resized only after the window is exposed, so that the size handling of the first show
        // cannot replace it.
        v.resize(420, 330);
        v.setImages(pa, pa, ZipEntryInfo(), ZipEntryInfo());
        QVERIFY(!v.imageA.isNull());
        v.hide();
        QVERIFY(v.imageA.isNull() && v.imageB.isNull());
        QVERIFY(v.strPathA.isEmpty());
        QVERIFY(v.ui.labelA->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(IniMng::getInt(IniKey::DLG_IMAGE_VIEWER_WIDTH), 420);
        QCOMPARE(IniMng::getInt(IniKey::DLG_IMAGE_VIEWER_HEIGHT), 330);
        // A size given while the window is hidden is not stored; the next show takes 420 x 330
        // from the settings again.
        v.resize(300, 200);
        v.show();
        QCOMPARE(v.size(), QSize(420, 330));
        // Showing the window again loads nothing; it stays empty until new pictures are set.
        QVERIFY(v.imageA.isNull());
    }

    void viewSettingsFollowTheMenu()
    {
        // Set before the viewer is made, because its constructor brings the menu and the panels in
        // line with the settings.
        ini()->setBool(IniKey::VIEW_FILE_INFO, true);
        Viewer v;
        QVERIFY(v.actFileInfo->isChecked());
        // isHidden() is asked instead of isVisible(), since the viewer is never shown here and
        // isVisible() would be false for all its children.
        QVERIFY(!v.ui.frmInfo->isHidden());
        QVERIFY(v.ui.frmButton->isHidden());
        v.slotPopupCmdButton(true);
        QVERIFY(IniMng::getBool(IniKey::VIEW_COMMAND_BUTTON));
        QVERIFY(!v.ui.frmButton->isHidden() && !v.ui.frmButtonHeader->isHidden());
        // Calling the slot directly does not tick the action, so its state is matched by hand
        // before the buttons are switched off and on.
        v.actCmdButton->setChecked(true);
        // Disabling hides the row for now but leaves the stored choice alone, which is why
        // enabling it again brings the row back.
        v.setCommandButtonEnabled(false);
        QVERIFY(v.ui.frmButton->isHidden());
        QVERIFY(IniMng::getBool(IniKey::VIEW_COMMAND_BUTTON));
        v.setCommandButtonEnabled(true);
        QVERIFY(!v.ui.frmButton->isHidden());
    }
};

// Supplies main() together with the QApplication that widgets need. The test class is declared in
// a source file, so the moc output has to be included after it.
QTEST_MAIN(TestDlgImageViewer)
#include "TestDlgImageViewer.moc"
