// A re-node over an unchanged tree against the first search of it: 10,000 small image files
// (by default) searched into the MD5 file and the AvgHash file data sets, then re-noded
// without repair, which tests each node's file for existence and reads no image; and the group
// form: a few hundred folders of four small images (300 by default) searched into the MD5
// group and the AvgHash group data sets, then re-noded without repair and with repair (every
// group read and sampled again, none found changed). Prints the times, the ratio of search to
// re-node, and that the re-node left the nodes and edges as they were.
//
//   bench_renode [file count, default 10000] [folder count, default 300]

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadAvgHashFileReNode.h"
#include "engine/ThreadAvgHashGroup.h"
#include "engine/ThreadAvgHashGroupReNode.h"
#include "engine/ThreadBinFile.h"
#include "engine/ThreadBinFileReNode.h"
#include "engine/ThreadBinGroup.h"
#include "engine/ThreadBinGroupReNode.h"
#include "features/ImgFeatureAvgHash.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

// Small pictures in folders of 500: gradients whose colours follow the index, every tenth
// one a copy of the one before, so the search has pairs to join.
void paint(QImage& img, int i)
{
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            img.setPixel(x, y, qRgb((x * 8 + i) & 255, (y * 8 + i * 7) & 255, ((x ^ y) * 4 + i * 13) & 255));
    }
}

bool makeTree(const QString& root, int count)
{
    QImage img(32, 32, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 500);
        if (i % 500 == 0 && !QDir().mkpath(folder))
            return false;
        if (i % 10 != 9)
            paint(img, i);
        if (!img.save(folder + QStringLiteral("/f%1.png").arg(i), "PNG"))
            return false;
    }
    return true;
}

// Folders of four pictures each; every tenth folder holds the pictures of the one before.
bool makeGroupTree(const QString& root, int folders)
{
    QImage img(32, 32, QImage::Format_RGB32);
    for (int g = 0; g < folders; ++g) {
        const QString folder = root + QStringLiteral("/g%1").arg(g);
        if (!QDir().mkpath(folder))
            return false;
        const int base = g % 10 == 9 ? g - 1 : g;
        for (int k = 0; k < 4; ++k) {
            paint(img, base * 4 + k);
            if (!img.save(folder + QStringLiteral("/i%1.png").arg(k), "PNG"))
                return false;
        }
    }
    return true;
}

qint64 timed(QThread& t)
{
    QElapsedTimer clock;
    clock.start();
    t.start();
    t.wait();
    return clock.elapsed();
}

// Searches root, re-nodes without repair and, with withRepair, with repair over the
// unchanged tree, and prints the times.
template <class DataT, class SearchT, class ReNodeT>
void benchMode(const char* name, DataT* data, const QString& root, bool withRepair)
{
    SearchT search(data, {root}, false);
    const qint64 tSearch = timed(search);
    const int nodes = data->nodeCount(0), edges = data->edgeCount(0);
    ReNodeT reNode(data, {}, 0, false);
    const qint64 tReNode = timed(reNode);
    QString repair;
    if (withRepair) {
        ReNodeT again(data, {}, 0, true);
        repair = QStringLiteral("  repair %1 ms").arg(timed(again), 6);
    }
    std::printf("%-9s nodes %6d edges %6d  search %7lld ms  re-node %6lld ms  ratio %6.1f%s  unchanged %s\n", name,
                nodes, edges, static_cast<long long>(tSearch), static_cast<long long>(tReNode),
                double(tSearch) / double(qMax<qint64>(1, tReNode)), qPrintable(repair),
                nodes == data->nodeCount(0) && edges == data->edgeCount(0) ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    IniMng::instance()->setBool(IniKey::BUN, true);
    IniMng::instance()->setInt(IniKey::N_THREAD, QThread::idealThreadCount());
    IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, false);
    const int folders = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 300;
    QTemporaryDir dir;
    const QString files = dir.path() + QStringLiteral("/files");
    const QString groups = dir.path() + QStringLiteral("/groups");
    if (!dir.isValid() || !makeTree(files, count) || !makeGroupTree(groups, folders)) {
        std::fprintf(stderr, "cannot make the image trees\n");
        return 1;
    }
    {
        DataBinFile data;
        benchMode<DataBinFile, ThreadBinFile, ThreadBinFileReNode>("MD5", &data, files, false);
        data.clear();
    }
    {
        DataAvgHashFile data;
        data.setImgFeature(new ImgFeatureAvgHash);
        benchMode<DataAvgHashFile, ThreadAvgHashFile, ThreadAvgHashFileReNode>("AvgHash", &data, files, false);
        data.clear();
    }
    {
        DataBinGroup data;
        benchMode<DataBinGroup, ThreadBinGroup, ThreadBinGroupReNode>("MD5 G", &data, groups, true);
        data.clear();
    }
    {
        DataAvgHashGroup data;
        data.setImgFeature(new ImgFeatureAvgHash);
        benchMode<DataAvgHashGroup, ThreadAvgHashGroup, ThreadAvgHashGroupReNode>("AvgHash G", &data, groups, true);
        data.clear();
    }
    return 0;
}
