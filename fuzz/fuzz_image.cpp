// Fuzz target of the image features: any bytes, taken as a zip entry's, through the average
// hash and the keypoint extractor. Whatever the bytes, neither may crash, hang, or allocate
// more than the decode limit lets through.

#include "FuzzTarget.h"

#include "core/AuxImg.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "support/BombFixture.h"
#include "support/ImageFixture.h"
#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Qt's image plugins are found through the application object; the replay driver has one,
// a libFuzzer run does not.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz_image";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// A quick detector on a small working size: the decode is what is under test.
const ImgFeatureOpenCV* keypointExtractor()
{
    static ImgFeatureOpenCV* para = [] {
        auto* p = new ImgFeatureOpenCV;
        p->setPara({"FAST", "1", "true"}, {"64", "64", "4", "4", "4"});
        return p;
    }();
    return para;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Empty bytes would make the extractors read the file named by the path.
    if (size == 0 || size > size_t(AuxImg::maxDecodeBytes))
        return 0;
    ensureApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const ImgFeatureAvgHash hashPara;
    FeatureAvgHash hash;
    ImgFeatureAvgHash::getFeatureFromBytes(QStringLiteral("fuzz"), bytes, &hashPara, &hash);
    FeatureOpenCV keypoints;
    ImgFeatureOpenCV::getFeatureFromBytes(QStringLiteral("fuzz"), bytes, keypointExtractor(), &keypoints);
    return 0;
}

int ruvoFuzzMakeSeeds(const QString& dir)
{
    using namespace ImageFixture;
    const QImage photo = PhotoFixture::photo(40, 30, 11);
    const QByteArray png = encode(photo, "PNG");
    const QByteArray jpeg = encode(photo, "JPG");
    const QByteArray progressive = encode(photo, "JPG", true);
    const QByteArray gifBytes = gif(photo);
    const QByteArray bmp = encode(photo, "BMP");
    const QByteArray rle = bmpRle8(photo);
    const QList<QPair<QString, QByteArray>> seeds{
        {"photo.png", png},
        {"photo16.png", encode(photo.convertToFormat(QImage::Format_RGBA64), "PNG")},
        {"grey16.png", BombFixture::blackPng(24, 16, 16, 0)},
        {"photo.jpg", jpeg},
        {"progressive.jpg", progressive},
        {"grey-progressive.jpg", encode(photo.convertToFormat(QImage::Format_Grayscale8), "JPG", true)},
        {"photo.gif", gifBytes},
        {"photo.bmp", bmp},
        {"rle.bmp", rle},
        {"photo.ico", encode(photo, "ICO")},
        {"png-in-icon.ico", ico(png, 16, 16)},
        {"photo.xbm", encode(photo.convertToFormat(QImage::Format_Mono), "XBM")},
        {"photo.xpm", encode(photo, "XPM")},
        {"photo.ppm", encode(photo, "PPM")},
        {"photo.pgm", encode(photo, "PGM")},
        {"photo.pbm", encode(photo, "PBM")},
        {"photo.tiff", encode(photo, "TIFF")},
        {"photo.webp", encode(photo, "WEBP")},
        // nearly valid: cut short, or claiming more than they hold
        {"cut-at-scan.jpg", jpeg.left(jpegScanStart(jpeg))},
        {"cut-halfway.jpg", jpeg.left(jpeg.size() / 2)},
        {"cut-second-scan.jpg", progressive.left(jpegScanStart(progressive, 1))},
        {"cut-at-picture.gif", gifBytes.left(gifPictureStart())},
        {"cut-halfway.gif", gifBytes.left(gifBytes.size() / 2)},
        {"cut-rows.bmp", bmp.left(bmp.size() - 200)},
        {"cut-runs.bmp", rle.left(rle.size() / 2)},
        {"cut.png", png.left(png.size() - 30)},
        {"larger-screen.gif", gifHeader(300, 200) + gifDescriptor(16, 16) + gifLzw(QByteArray(256, '\1')) + ";"},
        {"larger-frame.jpg", withJpegSize(progressive, 600, 400)},
    };
    int n = 0;
    for (const auto& seed : seeds)
        if (!seed.second.isEmpty() && TestSupport::writeFile(QDir(dir).filePath(seed.first), seed.second))
            ++n;
    return n;
}
