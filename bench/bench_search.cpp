// The average-hash file search over generated photographs (1280x960 JPEG, about 1.2 MP, unless
// --size says otherwise), with BUN on and one worker per core, against a full decode of the same
// files on all cores without the pipeline (each picture decoded whole, then reduced and hashed:
// the extraction as it was before JPEGs were decoded at their sampled rows only); then once with
// BUN off (one worker).
//
// Printed for 1,000 and 4,000 images: the full-decode time, the time of the hashes as the search
// makes them (on all cores, without the pipeline), the search time, its ratio to the full decode,
// the time from the edge stage's last item to the end of the run (its idle tail), the search
// without that tail, and the working-set growth per image (the nodes hold hashes, not pictures).
// Then the marginal time per image from 1,000 to 4,000 images, search against full decode: the
// tail is a constant and drops out there.
//
// The pictures are made once and kept in <temp>/ruvo_bench_search3 (for another size or other
// counts in <temp>/ruvo_bench_search3_<W>x<H>_<SMALL>_<LARGE>; delete it to make them again): a
// smooth random colour field, shapes with edges and corners, sensor noise and a light blur, so
// that their hashes differ as real photographs' do. One in eight is a byte copy of the picture
// before it.
//
//   bench_search            the runs above
//   bench_search --size WxH [--count SMALL LARGE]
//                           the same with pictures of W x H and SMALL and LARGE images (whole
//                           folders of 100; for 12-megapixel photographs: --size 4000x3000
//                           --count 100 500)
//   --one-folder            (with the runs above) SMALL and LARGE images each in one folder
//                           (hard links to the same files) instead of folders of 100
//   bench_search --search DIR [RUNS]
//                           RUNS searches (1 by default) of the image files below DIR and
//                           nothing else (for a profiler): each run's time, edges and edge list
//   bench_search --dir DIR  one search of the image files below DIR, against the full decode
//                           and the hashes of the same files
//   --workers N             (with any of them) N workers for the BUN-on searches instead of
//                           one per core
//   bench_search --order    the 1,000 images searched 5 times each with 1, 2 and 8 workers:
//                           each run's edge count, true pairs (a copy and its original joined),
//                           the digest of its edge list (ids, keys) and of its saved data file
//   bench_search --scale [N]
//                           N (100,000 by default) small pictures (64 x 48) in 100 folders, then
//                           1,000 of the large ones in one folder: each searched with 1 and with
//                           8 workers (time, speed-up, working set per node); before them the
//                           hashes alone of the small pictures with one thread and one a core
//   bench_search --repeat [N]
//                           N searches (20 by default) of the 1,000 images with BUN on, one after
//                           another: each run's time, then the median, the slowest and how far the
//                           slowest lies above the median (an outlier is more than 0.3 s above)
#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/ThreadDataSave.h"
#include "engine/ThreadAvgHashFile.h"
#include "features/ImgFeatureAvgHash.h"
#include "modes/DataAvgHashFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QThread>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// the picture size and the two counts, from the command line
int WIDTH = 1280;
int HEIGHT = 960;
int SMALL = 1000;
int LARGE = 4000;

// Runs f(i) for i in [0, n) on `cores` threads (0: one a core).
template <class F> void onCores(int n, F f, unsigned cores = 0)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    if (cores == 0)
        cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < cores; ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < n; i = next++)
                f(i);
        });
    }
    for (auto& t : threads)
        t.join();
}

QImage photo(int seed)
{
    cv::RNG rng(quint64(seed) * 7919u + 17u);
    cv::Mat field(6, 8, CV_8UC3);
    rng.fill(field, cv::RNG::UNIFORM, 0, 256);
    cv::Mat img;
    cv::resize(field, img, cv::Size(WIDTH, HEIGHT), 0, 0, cv::INTER_CUBIC);
    for (int k = 0; k < 14; ++k) {
        const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
        const cv::Point at(rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT));
        const int size = rng.uniform(20, WIDTH / 5);
        const int thickness = k % 3 == 0 ? 3 : cv::FILLED;
        if (k % 2)
            cv::circle(img, at, size / 2, colour, thickness, cv::LINE_AA);
        else
            cv::rectangle(img, at, at + cv::Point(size, size * 2 / 3), colour, thickness, cv::LINE_AA);
    }
    cv::Mat noise(img.size(), CV_16SC3);
    rng.fill(noise, cv::RNG::NORMAL, 0, 5);
    cv::Mat wide;
    img.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(img, CV_8UC3);
    cv::GaussianBlur(img, img, cv::Size(3, 3), 0);
    return QImage(img.data, img.cols, img.rows, int(img.step), QImage::Format_RGB888).copy();
}

constexpr int PER_FOLDER = 100;

// The pictures lie in folders of PER_FOLDER, as a collection does: the search deals one folder
// to a worker at a time. The first SMALL below a/, the others below b/.
QString fileOf(const QString& cache, int i)
{
    const int k = i < SMALL ? i : i - SMALL;
    return QStringLiteral("%1/%2/%3/%4.jpg")
        .arg(cache, i < SMALL ? "a" : "b")
        .arg(k / PER_FOLDER, 2, 10, QLatin1Char('0'))
        .arg(i, 5, 10, QLatin1Char('0'));
}

// The cached pictures; made when the folder lacks its completion mark. Empty on failure.
QString pictures()
{
    QString cache = QDir::tempPath() + "/ruvo_bench_search3";
    if (WIDTH != 1280 || HEIGHT != 960 || SMALL != 1000 || LARGE != 4000)
        cache += QStringLiteral("_%1x%2_%3_%4").arg(WIDTH).arg(HEIGHT).arg(SMALL).arg(LARGE);
    const QString mark = cache + "/complete";
    if (QFile::exists(mark))
        return cache;
    for (int i = 0; i < LARGE; i += PER_FOLDER) {
        if (!QDir().mkpath(QFileInfo(fileOf(cache, i)).path()))
            return QString();
    }
    std::fprintf(stderr, "making %d pictures in %s\n", LARGE, qPrintable(cache));
    std::atomic<int> failed{0};
    // the copies after their originals: first every eighth-but-one, then the rest
    onCores(LARGE, [&](int i) {
        if (i % 8 != 7 && !photo(i).save(fileOf(cache, i), "JPG", 90))
            ++failed;
    });
    for (int i = 7; i < LARGE; i += 8) {
        QFile::remove(fileOf(cache, i));
        if (!QFile::copy(fileOf(cache, i - 1), fileOf(cache, i)))
            ++failed;
    }
    QFile f(mark);
    if (failed || !f.open(QIODevice::WriteOnly))
        return QString();
    return cache;
}

// Every file hashed by hash(path, para, out) on `cores` threads (0: all cores); the time taken.
template <class Hash> qint64 timeOnCores(const QStringList& files, Hash hash, unsigned cores = 0)
{
    ImgFeatureAvgHash para;
    QElapsedTimer clock;
    clock.start();
    onCores(
        files.size(),
        [&](int i) {
            FeatureAvgHash h;
            hash(files.at(i), &para, &h);
        },
        cores);
    return clock.elapsed();
}

// The full decode: each picture decoded whole, reduced and hashed.
qint64 timeFullDecode(const QStringList& files)
{
    return timeOnCores(files, [](const QString& f, const ImgFeatureAvgHash* para, FeatureAvgHash* h) {
        ImgFeatureAvgHash::fromImage(AuxImg::decodeImage(f, QByteArray()), para, h);
    });
}

// The hashes as the search makes them.
qint64 timeHashes(const QStringList& files)
{
    return timeOnCores(files, &ImgFeatureAvgHash::getFeature);
}

QStringList filesOf(const QString& cache, int n)
{
    QStringList files;
    for (int i = 0; i < n; ++i)
        files << fileOf(cache, i);
    return files;
}

struct SearchRun
{
    qint64 ms = 0;
    qint64 tailMs = 0; // from the last progress step to the end of the run
    int workers = 0;
    int nodes = 0;
    int edges = 0;
    int truePairs = 0;      // edges between a byte copy and its original
    double rssPerImage = 0; // bytes
    QByteArray edgeDigest;  // of the sorted edge list: both node ids, the key
    QByteArray fileDigest;  // of the saved data file (only when asked for)
};

// The picture number of a generated file ("…/00123.jpg" gives 123), -1 for another name.
int pictureNumber(const QString& path)
{
    bool ok = false;
    const int i = QFileInfo(path).completeBaseName().toInt(&ok);
    return ok ? i : -1;
}

// Edges, true pairs and the edge list's digest.
void readEdges(Data& data, SearchRun& r)
{
    QStringList lines;
    for (Edge* e : data.edges(1)) {
        QList<Node*> ns;
        data.nodesOfEdge(e, ns, 1);
        if (ns.size() != 2)
            continue;
        lines << QStringLiteral("%1 %2 %3 %4").arg(e->eid).arg(ns[0]->nid).arg(ns[1]->nid).arg(QString(e->key));
        const int a = pictureNumber(ns[0]->path), b = pictureNumber(ns[1]->path);
        const int hi = std::max(a, b), lo = std::min(a, b);
        if (lo >= 0 && hi % 8 == 7 && lo == hi - 1)
            ++r.truePairs;
    }
    lines.sort();
    r.edgeDigest = QCryptographicHash::hash(lines.join('\n').toUtf8(), QCryptographicHash::Md5).toHex().left(12);
}

// The digest of the data set saved to a file.
QByteArray savedDigest(Data& data)
{
    const QString file = QDir::tempPath() + "/ruvo_bench_search_order.ruvo";
    {
        ThreadDataSave save(&data, file, true);
        save.start();
        while (!save.wait(10))
            QCoreApplication::processEvents();
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return "unreadable";
    const QByteArray digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex().left(12);
    f.close();
    QFile::remove(file);
    return digest;
}

SearchRun timeSearch(const QStringList& targets, bool bun, bool withFile = false)
{
    IniMng::instance()->setBool(IniKey::BUN, bun);
    SearchRun r;
    r.workers = ThreadPipeline::workerCount();
    const quint64 rss0 = Platform::workingSetSize();
    {
        DataAvgHashFile data;
        data.setImgFeature(new ImgFeatureAvgHash);
        ThreadAvgHashFile t(&data, targets, false);
        QElapsedTimer clock;
        clock.start();
        t.start();
        // the last change of the progress value marks the edge stage's last item
        int last = -1;
        qint64 lastChange = 0;
        while (!t.wait(2)) {
            const int v = t.progVal();
            if (v != last) {
                last = v;
                lastChange = clock.elapsed();
            }
        }
        r.ms = clock.elapsed();
        if (t.progVal() != last)
            lastChange = r.ms;
        r.tailMs = r.ms - lastChange;
        r.nodes = data.nodeCount(1);
        r.edges = data.edgeCount(1);
        r.rssPerImage = r.nodes ? double(qint64(Platform::workingSetSize()) - qint64(rss0)) / r.nodes : 0.0;
        readEdges(data, r);
        if (withFile)
            r.fileDigest = savedDigest(data);
    }
    return r;
}

// The order mode: 5 searches each with 1, 2 and 8 workers; 0 when every run gave the same
// edge list and the same data file.
int sameOrder(const QString& cache)
{
    const QStringList small{cache + "/a"};
    timeFullDecode(filesOf(cache, SMALL));
    QSet<QByteArray> edgeDigests, fileDigests;
    for (int workers : {1, 2, 8}) {
        IniMng::instance()->setInt(IniKey::N_THREAD, workers);
        for (int run = 0; run < 5; ++run) {
            const SearchRun s = timeSearch(small, workers > 1, true);
            edgeDigests.insert(s.edgeDigest);
            fileDigests.insert(s.fileDigest);
            std::printf("%d workers, run %d: %6lld ms, %d nodes, %d edges, %d true pairs, edge list %s, data file %s\n",
                        workers, run + 1, (long long)s.ms, s.nodes, s.edges, s.truePairs, s.edgeDigest.constData(),
                        s.fileDigest.constData());
            std::fflush(stdout);
        }
    }
    const bool same = edgeDigests.size() == 1 && fileDigests.size() == 1;
    std::printf("%s: %d edge lists, %d data files among 15 runs\n", same ? "identical" : "DIFFERENT",
                int(edgeDigests.size()), int(fileDigests.size()));
    return same ? 0 : 2;
}

// 1 and 8 workers over the targets: times, speed-up, working set per node.
void oneAgainstEight(const char* what, const QStringList& targets)
{
    // three rounds of one search each way, taken in turn; the times are the median run's of
    // each way, the working sets the first round's (the later searches reuse memory that the
    // earlier ones gave back, so only the first shows what a search takes)
    std::vector<SearchRun> ones, eights;
    for (int round = 0; round < 3; ++round) {
        IniMng::instance()->setInt(IniKey::N_THREAD, 1);
        ones.push_back(timeSearch(targets, false));
        IniMng::instance()->setInt(IniKey::N_THREAD, 8);
        eights.push_back(timeSearch(targets, true));
    }
    const double rssOne = ones.front().rssPerImage, rssEight = eights.front().rssPerImage;
    const auto byTime = [](const SearchRun& a, const SearchRun& b) { return a.ms < b.ms; };
    std::sort(ones.begin(), ones.end(), byTime);
    std::sort(eights.begin(), eights.end(), byTime);
    SearchRun one = ones[1];
    SearchRun eight = eights[1];
    one.rssPerImage = rssOne;
    eight.rssPerImage = rssEight;
    std::printf("%s: 1 worker %lld ms, 8 workers %lld ms, speed-up %.2f; %d nodes, %d edges (%s / %s); working set "
                "%+.0f / %+.0f bytes per node\n",
                what, (long long)one.ms, (long long)eight.ms, eight.ms ? double(one.ms) / eight.ms : 0.0, eight.nodes,
                eight.edges, one.edgeDigest.constData(), eight.edgeDigest.constData(), one.rssPerImage,
                eight.rssPerImage);
    std::fflush(stdout);
}

// The hashes alone, as the workers make them, with one thread and with one a core (median of
// three each, taken in turn): how far this machine's cores scale on that work by themselves,
// the bound of a search's speed-up.
void hashesOneAgainstAll(const char* what, const QStringList& files)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<qint64> one, all;
    for (int round = 0; round < 3; ++round) {
        one.push_back(timeOnCores(files, &ImgFeatureAvgHash::getFeature, 1));
        all.push_back(timeOnCores(files, &ImgFeatureAvgHash::getFeature, cores));
    }
    std::sort(one.begin(), one.end());
    std::sort(all.begin(), all.end());
    std::printf("%s, the hashes alone: 1 thread %lld ms, %u threads %lld ms, speed-up %.2f\n", what, (long long)one[1],
                cores, (long long)all[1], all[1] ? double(one[1]) / all[1] : 0.0);
    std::fflush(stdout);
}

// The first n pictures as hard links in one folder cache/name; empty on failure.
QString oneFolder(const QString& cache, const QString& name, int n)
{
    const QString dir = cache + "/" + name;
    if (QFile::exists(dir + "/complete"))
        return dir;
    QDir().mkpath(dir);
    for (const QString& f : filesOf(cache, n)) {
        const QString to = dir + "/" + QFileInfo(f).fileName();
        if (!QFile::exists(to) && ::link(QFile::encodeName(f).constData(), QFile::encodeName(to).constData()) != 0)
            return QString();
    }
    QFile mark(dir + "/complete");
    if (!mark.open(QIODevice::WriteOnly))
        return QString();
    return dir;
}

// The scale mode: n small pictures in 100 folders, and 1,000 large ones in one folder.
int scale(const QString& cache, int n)
{
    const QString smallDir = QDir::tempPath() + QStringLiteral("/ruvo_bench_search_small_%1").arg(n);
    if (!QFile::exists(smallDir + "/complete")) {
        std::fprintf(stderr, "making %d small pictures in %s\n", n, qPrintable(smallDir));
        for (int f = 0; f < 100; ++f)
            QDir().mkpath(QStringLiteral("%1/%2").arg(smallDir).arg(f, 3, 10, QLatin1Char('0')));
        std::atomic<int> failed{0};
        const int w = WIDTH, h = HEIGHT;
        WIDTH = 160; // photo() needs room for its shapes; the picture is then reduced
        HEIGHT = 120;
        onCores(n, [&](int i) {
            const QString file = QStringLiteral("%1/%2/%3.jpg")
                                     .arg(smallDir)
                                     .arg(i % 100, 3, 10, QLatin1Char('0'))
                                     .arg(i, 6, 10, QLatin1Char('0'));
            if (!photo(i).scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file, "JPG", 90))
                ++failed;
        });
        WIDTH = w;
        HEIGHT = h;
        QFile mark(smallDir + "/complete");
        if (failed || !mark.open(QIODevice::WriteOnly))
            return 1;
    }
    const QString oneDir = oneFolder(cache, "one", SMALL);
    if (oneDir.isEmpty())
        return 1;
    QStringList smallFolders;
    for (int f = 0; f < 100; ++f)
        smallFolders << QStringLiteral("%1/%2").arg(smallDir).arg(f, 3, 10, QLatin1Char('0'));
    const QString smallWhat = QStringLiteral("%1 small pictures in 100 folders").arg(n);
    QStringList smallFiles;
    for (const QString& folder : smallFolders)
        smallFiles += AuxFile::getFileListAll(folder, true);
    hashesOneAgainstAll(qPrintable(smallWhat), smallFiles);
    oneAgainstEight(qPrintable(smallWhat), smallFolders);
    timeFullDecode(filesOf(cache, SMALL));
    oneAgainstEight("1,000 pictures in one folder", {oneDir});
    return 0;
}

void printRun(int n, qint64 decode, qint64 hashes, const SearchRun& s)
{
    std::printf("%5d images, %2d workers: full decode %6lld ms, hashes %6lld ms (ratio %.2f), search %6lld ms "
                "(ratio %.2f), idle tail %5lld ms, search without tail %6lld ms (ratio %.2f); %d nodes, %d edges, "
                "%d true pairs, working set %+.0f bytes per image\n",
                n, s.workers, (long long)decode, (long long)hashes, decode ? double(hashes) / decode : 0.0,
                (long long)s.ms, decode ? double(s.ms) / decode : 0.0, (long long)s.tailMs,
                (long long)(s.ms - s.tailMs), decode ? double(s.ms - s.tailMs) / decode : 0.0, s.nodes, s.edges,
                s.truePairs, s.rssPerImage);
    std::fflush(stdout);
}

template <typename F> qint64 medianOf3(F time)
{
    qint64 t[3] = {time(), time(), time()};
    std::sort(t, t + 3);
    return t[1];
}

// The run of three searches of the targets (8 workers) whose time without its tail is the median.
SearchRun medianSearchOf3(const QStringList& targets)
{
    std::vector<SearchRun> runs{timeSearch(targets, true), timeSearch(targets, true), timeSearch(targets, true)};
    std::sort(runs.begin(), runs.end(),
              [](const SearchRun& a, const SearchRun& b) { return a.ms - a.tailMs < b.ms - b.tailMs; });
    return runs[1];
}

// One search of the image files below a folder, against their full decode and their hashes.
int runFolder(const QString& folder)
{
    const QStringList files = AuxFile::getFileListAll(folder, true);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no image files below %s\n", qPrintable(folder));
        return 1;
    }
    timeFullDecode(files); // every file read once, so that each run finds them in memory
    const qint64 decode = timeFullDecode(files);
    const qint64 hashes = timeHashes(files);
    const SearchRun search = timeSearch(QStringList{folder}, true);
    printRun(files.size(), decode, hashes, search);
    std::printf("per image: full decode %.3f ms, hashes %.3f ms, search %.3f ms, search without tail %.3f ms\n",
                double(decode) / files.size(), double(hashes) / files.size(), double(search.ms) / files.size(),
                double(search.ms - search.tailMs) / files.size());
    return 0;
}

// The repeated-run mode: returns 0 when no run lies more than 0.3 s above the median.
int repeatSmall(const QString& cache, int runs)
{
    const QStringList small{cache + "/a"};
    timeFullDecode(filesOf(cache, SMALL)); // read once, so that every run finds the files in memory
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        const SearchRun s = timeSearch(small, true);
        times.push_back(s.ms);
        std::printf("run %2d: %6lld ms (after the last node %5lld ms), %d nodes, %d edges\n", i + 1, (long long)s.ms,
                    (long long)s.tailMs, s.nodes, s.edges);
        std::fflush(stdout);
    }
    std::vector<qint64> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const qint64 median = sorted[sorted.size() / 2];
    const qint64 slowest = sorted.back();
    const bool outlier = slowest - median > 300;
    std::printf("%d runs of %d images: median %lld ms, fastest %lld ms, slowest %lld ms, slowest - median %lld ms%s\n",
                runs, SMALL, (long long)median, (long long)sorted.front(), (long long)slowest,
                (long long)(slowest - median), outlier ? " (OUTLIER: more than 300 ms)" : "");
    return outlier ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    IniMng::instance()->setInt(IniKey::N_THREAD, cores);
    IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, false);
    QStringList args = app.arguments();
    const int w = args.indexOf(QLatin1String("--workers"));
    if (w > 0 && w + 1 < args.size()) {
        IniMng::instance()->setInt(IniKey::N_THREAD, std::max(1, args.at(w + 1).toInt()));
        args.erase(args.begin() + w, args.begin() + w + 2);
    }
    if (args.size() > 2 && args.at(1) == QLatin1String("--search")) {
        const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 1;
        const int workers = IniMng::getInt(IniKey::N_THREAD);
        for (int i = 0; i < runs; ++i) {
            const SearchRun s = timeSearch(QStringList{args.at(2)}, workers > 1);
            std::printf("%d workers: %lld ms, %d nodes, %d edges, edge list %s\n", workers, (long long)s.ms, s.nodes,
                        s.edges, s.edgeDigest.constData());
            std::fflush(stdout);
        }
        return 0;
    }
    if (args.size() > 2 && args.at(1) == QLatin1String("--dir"))
        return runFolder(args.at(2));
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args.at(++i).split(QLatin1Char('x'));
            WIDTH = wh.size() == 2 ? std::max(16, wh.at(0).toInt()) : WIDTH;
            HEIGHT = wh.size() == 2 ? std::max(16, wh.at(1).toInt()) : HEIGHT;
        } else if (args.at(i) == QLatin1String("--count") && i + 2 < args.size()) {
            SMALL = std::max(PER_FOLDER, args.at(++i).toInt() / PER_FOLDER * PER_FOLDER);
            LARGE = std::max(2 * SMALL, args.at(++i).toInt() / PER_FOLDER * PER_FOLDER);
        }
    }
    const QString cache = pictures();
    if (cache.isEmpty()) {
        std::fprintf(stderr, "the pictures could not be made\n");
        return 1;
    }
    std::printf("%d cores, %dx%d JPEG, one in eight a copy\n", cores, WIDTH, HEIGHT);
    if (args.size() > 1 && args.at(1) == QLatin1String("--order"))
        return sameOrder(cache);
    if (args.size() > 1 && args.at(1) == QLatin1String("--scale"))
        return scale(cache, args.size() > 2 ? std::max(100, args.at(2).toInt()) : 100000);
    if (args.size() > 1 && args.at(1) == QLatin1String("--repeat")) {
        const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 20;
        return repeatSmall(cache, runs);
    }

    QStringList small{cache + "/a"}, large{cache + "/a", cache + "/b"};
    if (args.contains(QLatin1String("--one-folder"))) {
        small = QStringList{oneFolder(cache, "one", SMALL)};
        large = QStringList{oneFolder(cache, QStringLiteral("one_%1").arg(LARGE), LARGE)};
        if (small.first().isEmpty() || large.first().isEmpty()) {
            std::fprintf(stderr, "the one-folder links could not be made\n");
            return 1;
        }
        std::printf("each set in one folder\n");
    }
    const QStringList smallFiles = filesOf(cache, SMALL), largeFiles = filesOf(cache, LARGE);
    timeFullDecode(largeFiles); // every file read once, so that each run finds them in memory
    // each figure is the median of three runs: one run of a few hundred ms moves by a tenth
    // with the machine's other work
    const qint64 decodeSmall = medianOf3([&] { return timeFullDecode(smallFiles); });
    const qint64 hashesSmall = medianOf3([&] { return timeHashes(smallFiles); });
    const SearchRun searchSmall = medianSearchOf3(small);
    printRun(SMALL, decodeSmall, hashesSmall, searchSmall);
    const qint64 decodeLarge = medianOf3([&] { return timeFullDecode(largeFiles); });
    const qint64 hashesLarge = medianOf3([&] { return timeHashes(largeFiles); });
    const SearchRun searchLarge = medianSearchOf3(large);
    printRun(LARGE, decodeLarge, hashesLarge, searchLarge);

    const double n = LARGE - SMALL;
    const double searchPer = (searchLarge.ms - searchLarge.tailMs - searchSmall.ms + searchSmall.tailMs) / n;
    const double decodePer = (decodeLarge - decodeSmall) / n;
    const double hashesPer = (hashesLarge - hashesSmall) / n;
    std::printf("marginal per image, %d to %d: search %.3f ms, full decode %.3f ms (ratio %.2f), hashes %.3f ms "
                "(ratio %.2f)\n",
                SMALL, LARGE, searchPer, decodePer, decodePer > 0 ? searchPer / decodePer : 0.0, hashesPer,
                decodePer > 0 ? hashesPer / decodePer : 0.0);

    printRun(SMALL, decodeSmall, hashesSmall, timeSearch(small, false));
    return 0;
}
