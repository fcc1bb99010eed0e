// Thumbnails of large photographs: the loader's scaled decode against a full decode followed
// by a scale, in time and in peak memory (resident set, sampled every 2 ms).
//
//   bench_thumbs [folder] [-n count] [-s size]
//
// Without a folder, count (500) photograph-like JPEGs of 4000 x 3000 (12 MP) are made in a
// temporary folder (a few distinct pictures written again and again, about 1 GB in all).
// Thumbnails are size x size (64).

#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/Platform.h"
#include "engine/ThreadFrmImage.h"

#include "support/PhotoFixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// The highest resident set seen while work runs.
quint64 peakWhile(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::atomic<quint64> peak{Platform::workingSetSize()};
    std::thread sampler([&] {
        while (!done.load()) {
            const quint64 now = Platform::workingSetSize();
            if (now > peak.load())
                peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    done = true;
    sampler.join();
    return peak.load();
}

void report(const char* label, int images, int delivered, double sec, quint64 base, quint64 peak)
{
    const QString line =
        QString::asprintf("%-34s images %5d  delivered %5d  %8.3f s  %8.1f images/s  peak +%7.1f MB\n", label, images,
                          delivered, sec, images / sec, (peak > base ? peak - base : 0) / 1048576.0);
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QStringList makePhotos(const QString& dir, int count)
{
    const int distinct = 4;
    QList<QByteArray> encoded;
    for (int k = 0; k < distinct && k < count; ++k) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPG");
        writer.setQuality(85);
        writer.write(PhotoFixture::photo(4000, 3000, quint32(k + 1)));
        encoded << bytes;
    }
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QStringLiteral("/photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(encoded.at(i % distinct)) != encoded.at(i % distinct).size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return {};
        }
        files << path;
    }
    return files;
}

// Every request through one loader, as a result frame makes them: the count delivered and the
// seconds from the first request to the last delivery.
int runLoader(const QStringList& files, const QSize& size, double& sec)
{
    ThreadFrmImage loader(size);
    QElapsedTimer t;
    std::atomic<int> delivered{0};
    std::atomic<qint64> lastNs{0};
    QObject::connect(
        &loader, &ThreadFrmImage::sig_image, &loader,
        [&](const QString&, const QImage&) {
            lastNs = t.nsecsElapsed();
            ++delivered;
        },
        Qt::DirectConnection);
    loader.start();
    t.start();
    for (const QString& f : files)
        loader.addImage(f);
    // the last request taken may still be decoding: wait until it is in or nothing moves
    QElapsedTimer quiet;
    quiet.start();
    int seen = -1;
    while (delivered.load() < files.size() && (loader.pendingCount() > 0 || quiet.elapsed() < 2000)) {
        if (delivered.load() != seen) {
            seen = delivered.load();
            quiet.restart();
        }
        QThread::msleep(2);
    }
    loader.slotStop();
    loader.wait();
    sec = lastNs.load() / 1e9;
    return delivered.load();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder;
    int count = 500;
    int side = 64;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == "-n" && i + 1 < args.size())
            count = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == "-s" && i + 1 < args.size())
            side = qMax(1, args.at(++i).toInt());
        else
            folder = args.at(i);
    }
    const QSize size(side, side);

    QTemporaryDir tmp;
    QStringList files;
    if (folder.isEmpty()) {
        std::printf("making %d JPEGs of 4000 x 3000 ...\n", count);
        std::fflush(stdout);
        files = makePhotos(tmp.path(), count);
    } else {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext() && files.size() < count) {
            const QString f = it.next();
            if (AuxFile::isImageFile(f))
                files << f;
        }
    }
    if (files.isEmpty())
        return 1;

    QElapsedTimer t;
    int delivered = 0;
    double sec = 0;
    quint64 base = Platform::workingSetSize();
    quint64 peak = peakWhile([&] { delivered = runLoader(files, size, sec); });
    report("loader, scaled decode", files.size(), delivered, sec, base, peak);

    base = Platform::workingSetSize();
    t.start();
    peak = peakWhile([&] {
        delivered = 0;
        for (const QString& f : files)
            delivered += AuxImg::decodeImageScaled(f, QByteArray(), size).isNull() ? 0 : 1;
    });
    report("scaled decode, one thread", files.size(), delivered, t.nsecsElapsed() / 1e9, base, peak);

    base = Platform::workingSetSize();
    t.start();
    peak = peakWhile([&] {
        delivered = 0;
        for (const QString& f : files) {
            const QImage full = AuxImg::decodeImage(f, QByteArray());
            delivered += full.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation).isNull() ? 0 : 1;
        }
    });
    report("full decode then scale, one thread", files.size(), delivered, t.nsecsElapsed() / 1e9, base, peak);
    return 0;
}
