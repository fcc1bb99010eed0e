/*
 * Draws the test pictures, encodes them as PNG in memory and writes them out as the folders and
 * zip archives that a group search walks. A picture set reaches makeGroupTree as a function plus
 * two extra images, so one layout serves both Walsh patterns and photo-like pictures.
 * groupTreePaths is written out by hand and has to change together with that layout.
 */
#include "support/GroupTree.h"

#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QDir>

namespace {

// Row and column sequencies of the patterns: none is flat, each holds corners.
constexpr int kU[] = {0, 1, 2, 3, 4, 5, 6};
// Paired with kU by index. No pair repeats, so two different patterns agree in exactly half of the
// cells. k is not range checked and must stay within 0 to 6.
constexpr int kV[] = {0, 1, 3, 2, 5, 6, 7};

// The side of a photo picture; the extractor brings it to its working size by doubling.
constexpr int kPhotoSide = 128;

int parity(int v)
{
    // Each pass clears the lowest set bit and flips p: 6 (110) becomes 4, then 0, and the result
    // is 0.
    int p = 0;
    for (; v; v &= v - 1)
        p ^= 1;
    return p;
}

QByteArray png(const QImage& img)
{
    return TestSupport::imageBytes(img, "PNG");
}

QImage flat(QRgb colour)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

} // namespace

QImage TestSupport::walshImage(int k, int cell)
{
    QImage img(8 * cell, 8 * cell, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // the last quarter of each cell stays black, so that every white cell has four
            // corners for a corner detector (touching cells would meet in crossings)
            const bool margin = x % cell >= cell - cell / 4 || y % cell >= cell - cell / 4;
            // For k = 2, cell (2, 0) gives 2 ^ 0 = 2, one set bit, so white; cell (2, 1) gives 2 ^
            // 1 = 3, two set bits, so black.
            const int bit = margin ? 0 : parity((kU[k] & (x / cell)) ^ (kV[k] & (y / cell)));
            img.setPixel(x, y, bit ? 0xffffffffu : 0xff000000u);
        }
    }
    return img;
}

TestSupport::GroupPictures TestSupport::walshPictures()
{
    // The black rim grows with the cell, 1 pixel of 4 and 2 of 8, so the 64 pixel picture is the
    // 32 pixel one with each pixel doubled.
    return {[](int k, bool twice) { return walshImage(k, twice ? 8 : 4); }, flat(0xff3060a0u), flat(0xffc0a030u)};
}

TestSupport::GroupPictures TestSupport::photoPictures()
{
    const auto picture = [](int k, bool twice) {
        const QImage img = PhotoFixture::photo(kPhotoSide, kPhotoSide, quint32(k));
        // Fast scaling repeats pixels; smooth scaling would blend neighbours.
        return twice ? img.scaled(2 * kPhotoSide, 2 * kPhotoSide, Qt::IgnoreAspectRatio, Qt::FastTransformation) : img;
    };
    // Seeds 7 and 8 are used by no numbered picture of the tree.
    return {picture, picture(7, false), picture(8, false)};
}

bool TestSupport::makeGroupTree(const QString& root, const GroupPictures& pictures)
{
    const QStringList abcd = {"a", "b", "c", "d"};
    QList<ZipEntry> zip{{"0read.txt", "read me", {}}};
    bool ok = true;
    for (int i = 0; i < abcd.size(); ++i) {
        // Encoded once, so album, its copy, nested/inner and the zip share identical bytes.
        const QByteArray bytes = png(pictures.picture(i + 1, false));
        ok = ok && writeFile(QString("%1/album/%2.png").arg(root, abcd[i]), bytes);
        ok = ok && writeFile(QString("%1/copy/album/%2.png").arg(root, abcd[i]), bytes);
        ok = ok && writeFile(QString("%1/resized/%2.png").arg(root, abcd[i]), png(pictures.picture(i + 1, true)));
        const QString inner = i < 3 ? QString("%1/nested/inner/%2.png") : QString("%1/nested/inner/sub/%2.png");
        ok = ok && writeFile(inner.arg(root, abcd[i]), bytes);
        zip.append({abcd[i] + ".png", bytes, {}});
    }
    const QByteArray a = png(pictures.picture(1, false));
    const QByteArray u1 = png(pictures.picture(5, false));
    ok = ok && writeFile(root + "/half/a.png", a);
    ok = ok && writeFile(root + "/half/b.png", png(pictures.picture(2, false)));
    ok = ok && writeFile(root + "/half/x.png", png(pictures.x));
    ok = ok && writeFile(root + "/half/y.png", png(pictures.y));
    ok = ok && writeFile(root + "/unrelated/u1.png", u1);
    ok = ok && writeFile(root + "/unrelated/u2.png", png(pictures.picture(6, false)));
    // A full PNG signature, then text where the first chunk belongs.
    const QByteArray bad("\x89PNG\r\n\x1a\n but nothing after the signature");
    ok = ok && writeFile(root + "/broken1/bad.png", bad) && writeFile(root + "/broken2/bad.png", bad);
    ok = ok && makeZip(root + "/zips/album.zip", zip);
    ok = ok && makeZip(root + "/zips/hostile.zip", {{"../evil.png", a, {}}, {"u.png", u1, {}}});
    return ok && QDir().mkpath(root + "/empty");
}

QStringList TestSupport::groupTreePaths()
{
    return {"album",        "broken1", "broken2",   "copy/album",     "half",
            "nested/inner", "resized", "unrelated", "zips/album.zip", "zips/hostile.zip"};
}
