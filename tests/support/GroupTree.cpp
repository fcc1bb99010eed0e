#include "support/GroupTree.h"

#include "support/TestSupport.h"

#include <QDir>

namespace {

// Row and column sequencies of the patterns: none is flat, each holds corners.
constexpr int kU[] = {0, 1, 2, 3, 4, 5, 6};
constexpr int kV[] = {0, 1, 3, 2, 5, 6, 7};

int parity(int v)
{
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
            const int bit = margin ? 0 : parity((kU[k] & (x / cell)) ^ (kV[k] & (y / cell)));
            img.setPixel(x, y, bit ? 0xffffffffu : 0xff000000u);
        }
    }
    return img;
}

bool TestSupport::makeWalshGroupTree(const QString& root)
{
    const QStringList abcd = {"a", "b", "c", "d"};
    QList<ZipEntry> zip{{"0read.txt", "read me", {}}};
    bool ok = true;
    for (int i = 0; i < abcd.size(); ++i) {
        const QByteArray bytes = png(walshImage(i + 1, 4));
        ok = ok && writeFile(QString("%1/album/%2.png").arg(root, abcd[i]), bytes);
        ok = ok && writeFile(QString("%1/copy/album/%2.png").arg(root, abcd[i]), bytes);
        ok = ok && writeFile(QString("%1/resized/%2.png").arg(root, abcd[i]), png(walshImage(i + 1, 8)));
        const QString inner = i < 3 ? QString("%1/nested/inner/%2.png") : QString("%1/nested/inner/sub/%2.png");
        ok = ok && writeFile(inner.arg(root, abcd[i]), bytes);
        zip.append({abcd[i] + ".png", bytes, {}});
    }
    ok = ok && writeFile(root + "/half/a.png", png(walshImage(1, 4)));
    ok = ok && writeFile(root + "/half/b.png", png(walshImage(2, 4)));
    ok = ok && writeFile(root + "/half/x.png", png(flat(0xff3060a0u)));
    ok = ok && writeFile(root + "/half/y.png", png(flat(0xffc0a030u)));
    ok = ok && writeFile(root + "/unrelated/u1.png", png(walshImage(5, 4)));
    ok = ok && writeFile(root + "/unrelated/u2.png", png(walshImage(6, 4)));
    const QByteArray bad("\x89PNG\r\n\x1a\n but nothing after the signature");
    ok = ok && writeFile(root + "/broken1/bad.png", bad) && writeFile(root + "/broken2/bad.png", bad);
    ok = ok && makeZip(root + "/zips/album.zip", zip);
    ok = ok && makeZip(root + "/zips/hostile.zip",
                       {{"../evil.png", png(walshImage(1, 4)), {}}, {"u.png", png(walshImage(5, 4)), {}}});
    return ok && QDir().mkpath(root + "/empty");
}

QStringList TestSupport::walshGroupPaths()
{
    return {"album",        "broken1", "broken2",   "copy/album",     "half",
            "nested/inner", "resized", "unrelated", "zips/album.zip", "zips/hostile.zip"};
}
