// Features per second of the average hash and of keypoint histograms over a folder of images,
// on one thread and on several threads with one extractor each.
//
//   bench_features [folder] [-t threads] [-d DETECTOR ...]
//
// Without a folder, 200 photograph-like pictures of 640 x 480 are made in a temporary folder.
// The FAST keypoint slot is always measured; -d adds other detector slots by name (EIGEN,
// HARRIS, MSER, ORB, BRISK, SIFT) with their shipped parameters.

#include "core/AuxFile.h"
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"

#include "support/PhotoFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

QStringList shippedList(const QString& name)
{
    const QString n = name.toUpper();
    if (n == "EIGEN")
        return {"EIGEN", "1000", "0.01", "1.0", "3", "0.04"};
    if (n == "HARRIS")
        return {"HARRIS", "1000", "0.01", "1.0", "3", "0.04"};
    if (n == "FAST")
        return {"FAST", "1", "true"};
    if (n == "MSER")
        return {"MSER", "4", "5", "100", ".25", ".2", "100", "1.00", ".003", "5"};
    if (n == "ORB")
        return {"ORB", "100", "2.0", "4", "1", "0", "2", "0", "4"};
    if (n == "BRISK")
        return {"BRISK", "30", "3", "1.0"};
    if (n == "SIFT")
        return {"SIFT"};
    return {};
}

// Runs work(i) for every image index on nThreads threads (images dealt out in turn) and prints
// the rate; each thread gets its own context from makeContext.
template <typename Context>
void measure(const char* label, const QStringList& files, int nThreads,
             const std::function<std::unique_ptr<Context>()>& makeContext,
             const std::function<bool(Context&, const QString&)>& work)
{
    std::vector<std::unique_ptr<Context>> contexts;
    for (int t = 0; t < nThreads; ++t)
        contexts.push_back(makeContext());
    std::atomic<int> next{0};
    std::atomic<int> empty{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int t = 0; t < nThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = next++; i < files.size(); i = next++)
                if (!work(*contexts[size_t(t)], files.at(i)))
                    ++empty;
        });
    for (std::thread& th : threads)
        th.join();
    const double sec = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    // QString::asprintf writes numbers the same under every locale.
    const QString line = QString::asprintf("%-28s threads %2d  images %6d  empty %5d  %8.3f s  %10.1f features/s\n",
                                           label, nThreads, int(files.size()), empty.load(), sec, files.size() / sec);
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString folder;
    int nThreads = int(std::thread::hardware_concurrency());
    QStringList detectors{"FAST"};
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "-t" && i + 1 < args.size())
            nThreads = qMax(1, args[++i].toInt());
        else if (args[i] == "-d" && i + 1 < args.size())
            detectors << args[++i].toUpper();
        else
            folder = args[i];
    }
    nThreads = qMax(1, nThreads);

    QTemporaryDir tmp;
    if (folder.isEmpty()) {
        folder = tmp.path();
        for (int i = 0; i < 200; ++i)
            PhotoFixture::photo(640, 480, quint32(i)).save(QString("%1/p%2.jpg").arg(folder).arg(i, 3, 10, QChar('0')));
    }
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (AuxFile::isImageFile(f))
            files << f;
    }
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no image files in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("%d image files in %s\n", int(files.size()), qPrintable(folder));

    IniMng::instance()->setBool(IniKey::BUN, true);
    makeBitCount();

    const std::function<std::unique_ptr<ImgFeatureAvgHash>()> makeHash = [] {
        return std::unique_ptr<ImgFeatureAvgHash>(new ImgFeatureAvgHash);
    };
    const std::function<bool(ImgFeatureAvgHash&, const QString&)> hash = [](ImgFeatureAvgHash& p, const QString& f) {
        FeatureAvgHash out;
        ImgFeatureAvgHash::getFeature(f, &p, &out);
        return !out.isEmpty();
    };
    measure<ImgFeatureAvgHash>("AvgHash nbit 8", files, 1, makeHash, hash);
    if (nThreads > 1)
        measure<ImgFeatureAvgHash>("AvgHash nbit 8", files, nThreads, makeHash, hash);

    for (const QString& d : detectors) {
        const QStringList list = shippedList(d);
        const std::function<std::unique_ptr<ImgFeatureOpenCV>()> makeOpenCV = [list] {
            std::unique_ptr<ImgFeatureOpenCV> p(new ImgFeatureOpenCV);
            if (!p->setPara(list, {}))
                std::fprintf(stderr, "detector %s refused\n", qPrintable(list.value(0)));
            return p;
        };
        const std::function<bool(ImgFeatureOpenCV&, const QString&)> keypoints = [](ImgFeatureOpenCV& p,
                                                                                    const QString& f) {
            FeatureOpenCV out;
            ImgFeatureOpenCV::getFeature(f, &p, &out);
            return !out.isEmpty();
        };
        const QByteArray label = ("OpenCV " + d).toUtf8();
        measure<ImgFeatureOpenCV>(label.constData(), files, 1, makeOpenCV, keypoints);
        if (nThreads > 1)
            measure<ImgFeatureOpenCV>(label.constData(), files, nThreads, makeOpenCV, keypoints);
    }
    return 0;
}
