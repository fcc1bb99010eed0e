/*
 * Builds test inputs on disk or in memory and reads results back. The file writers create the
 * parent folder first and report failure through their return value, while the readers give an
 * empty result instead. Pictures come from one painter seeded by a number, and archives are
 * written and listed through QuaZip.
 */
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace TestSupport {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The flush brings out write errors still held back by QFile's buffer, which the destructor
    // would swallow.
    return f.write(bytes) == bytes.size() && f.flush();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QMap<QString, QByteArray> filesBelow(const QString& root, QDir::Filters filters)
{
    QMap<QString, QByteArray> out;
    const QDir base(root);
    QDirIterator it(root, filters, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Keys are relative, so trees under two different roots can be compared directly.
        out.insert(base.relativeFilePath(p), readFile(p));
    }
    return out;
}

QImage paintImage(int width, int height, int seed)
{
    QImage img(width, height, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 12345u;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out;
        // the result lies in 0 .. 65535 and is never negative, which keeps the remainders below
        // valid.
        return int((state >> 8) & 0xffff);
    };
    const int r0 = next() % 256, g0 = next() % 256, b0 = next() % 256;
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 stores a pixel as one 32-bit QRgb, so a scan line can be written as an
        // array of them.
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((r0 + x * 255 / qMax(1, width)) % 256, (g0 + y * 255 / qMax(1, height)) % 256,
                           (b0 + (x + y) * 127 / qMax(1, width + height)) % 256);
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 12; ++i) {
        const QColor c(next() % 256, next() % 256, next() % 256);
        const int w = 4 + next() % qMax(1, width / 3), h = 4 + next() % qMax(1, height / 3);
        // At least about half of a shape stays inside the picture: with width 90 and w 20, x is at
        // most 79, leaving 11 columns visible. qMax keeps the divisor above zero for tiny
        // pictures.
        const int x = next() % qMax(1, width - w / 2), y = next() % qMax(1, height - h / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        if (i % 2)
            p.drawEllipse(x, y, w, h);
        else
            p.drawRect(x, y, w, h);
    }
    p.end();
    return img;
}

QByteArray imageBytes(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

bool makeImage(const QString& path, int width, int height, int seed)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return paintImage(width, height, seed).save(path);
}

bool makeZip(const QString& zipPath, const QList<ZipEntry>& entries)
{
    if (!QDir().mkpath(QFileInfo(zipPath).absolutePath()))
        return false;
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        QuaZipNewInfo info(e.name);
        info.dateTime = e.time.isValid() ? e.time : QDateTime::currentDateTime();
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, info)) {
            ok = false;
            break;
        }
        // A folder entry or an empty file has nothing to write; its header alone makes the entry.
        if (!e.bytes.isEmpty() && out.write(e.bytes) != e.bytes.size())
            ok = false;
        out.close();
        // Closing finishes the entry, so its error can be read only now.
        if (out.getZipError() != 0)
            ok = false;
    }
    zip.close();
    // The central directory is written by the close, so the archive counts as good only after it.
    return ok && zip.getZipError() == 0;
}

QStringList zipEntryNames(const QString& zipPath)
{
    QuaZip zip(zipPath);
    if (!zip.open(QuaZip::mdUnzip))
        return {};
    QStringList names;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
        names << zip.getCurrentFileName();
    zip.close();
    return names;
}

} // namespace TestSupport
