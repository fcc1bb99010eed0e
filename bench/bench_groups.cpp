// The group searches over a generated tree of folders and zip archives of small images, as
// a collection of albums with copies has: groups come in families of three (an album, its
// exact copy, and one that shares half of its images), and every fourth group is a zip
// archive. Each group holds 30 to 60 images. For each group mode and each sampling type the
// search runs once from a fresh data set; printed: the groups per second, the edges made, and
// the peak working set of the process so far (AuxMem).
//
//   bench_groups [group count, default 300] [workers, default one per core]
//
// A group mode is one row of modes() below: its name, a new data set, a new search.

#include "core/AuxMem.h"
#include "core/AuxZip.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/GrpSim.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadBinGroup.h"
#include "engine/ThreadOpenCVGroup.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVGroup.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct GroupMode
{
    const char* name;
    std::function<Data*()> newData;
    std::function<ThreadSearch*(Data*, const QStringList&)> newSearch;
};

QVector<GroupMode> modes()
{
    return {
        {"Bin group", [] { return new DataBinGroup(); },
         [](Data* d, const QStringList& targets) { return new ThreadBinGroup(d, targets, false); }},
        {"AvgHash group",
         [] {
             auto* d = new DataAvgHashGroup();
             d->setImgFeature(new ImgFeatureAvgHash);
             return d;
         },
         [](Data* d, const QStringList& targets) { return new ThreadAvgHashGroup(d, targets, false); }},
        {"Keypoint group",
         [] {
             auto* d = new DataOpenCVGroup();
             auto* f = new ImgFeatureOpenCV;
             f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
             d->setImgFeature(f);
             return d;
         },
         [](Data* d, const QStringList& targets) { return new ThreadOpenCVGroup(d, targets, false); }},
    };
}

// An 8 x 8 picture of its own for every seed, as PNG bytes.
QByteArray picture(int seed)
{
    QImage img(8, 8, QImage::Format_RGB32);
    quint32 h = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            img.setPixel(x, y, h | 0xff000000u);
        }
    }
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Group i of the tree: family i / 3; member 0 the album, 1 its copy, 2 half of it and half of
// its own. Every fourth group is packed into zips/ and its folder removed.
bool makeTree(const QString& root, int groups)
{
    for (int i = 0; i < groups; ++i) {
        const int family = i / 3;
        const int n = 30 + (family * 7) % 31;
        const QString folder = QStringLiteral("%1/dirs/d%2/g%3").arg(root).arg(i % 10).arg(i);
        for (int k = 0; k < n; ++k) {
            const int seed = (i % 3 == 2 && k >= n / 2) ? 1000000 + i * 100 + k : family * 100 + k;
            if (!writeFile(QStringLiteral("%1/%2.png").arg(folder).arg(k, 3, 10, QLatin1Char('0')), picture(seed)))
                return false;
        }
        if (i % 4 == 3) {
            QString zpath = QStringLiteral("%1/zips/z%2/g%3.zip").arg(root).arg(i % 10).arg(i);
            QDir().mkpath(QFileInfo(zpath).path());
            if (!AuxZip::zip(folder, zpath) || !QDir(folder).removeRecursively())
                return false;
        }
    }
    return true;
}

void run(const GroupMode& mode, const QString& root, int groups)
{
    std::printf("%s\n%8s %8s %12s %10s %12s\n", mode.name, "type", "groups", "groups/s", "edges", "peak MB");
    const char* typeNames[] = {"", "FIRST", "BOUND2", "FULL"};
    for (int type : {int(GrpSim::FIRST), int(GrpSim::BOUND2), int(GrpSim::FULL)}) {
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE, type);
        IniMng::instance()->setInt(IniKey::GRP_SIM_TYPE_DEF, type);
        std::unique_ptr<Data> data(mode.newData());
        std::unique_ptr<ThreadSearch> search(mode.newSearch(data.get(), {root + "/dirs", root + "/zips"}));
        QElapsedTimer t;
        t.start();
        search->start();
        search->wait();
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        const int made = data->nodeCount(1);
        const quint64 peak = AuxMem::getCounters().PeakWorkingSetSize;
        std::printf("%8s %8d %12.1f %10d %12.1f%s\n", typeNames[type], made, made / seconds, data->edgeCount(1),
                    double(peak) / 1048576.0, made == groups ? "" : "  (groups missing)");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int groups = argc > 1 ? QString(argv[1]).toInt() : 300;
    const int workers = argc > 2 ? QString(argv[2]).toInt() : QThread::idealThreadCount();
    IniMng::instance()->setBool(IniKey::BUN, true);
    IniMng::instance()->setInt(IniKey::N_THREAD, workers);
    IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, false);
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    if (!dir.isValid() || !makeTree(dir.path(), groups)) {
        std::fprintf(stderr, "cannot make the tree in %s\n", qPrintable(dir.path()));
        return 1;
    }
    std::printf("tree of %d groups made in %.1f s, %d workers\n", groups, double(t.elapsed()) / 1000.0, workers);
    for (const GroupMode& m : modes())
        run(m, dir.path(), groups);
    return 0;
}
