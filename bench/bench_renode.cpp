// A re-node over an unchanged tree against the first search of it: 10,000 small image files
// (by default) searched into the MD5 file and the AvgHash file data sets, then re-noded
// without repair, which tests each node's file for existence and reads no image. Prints both
// times, the ratio, and that the re-node left the nodes and edges as they were.
//
//   bench_renode [file count, default 10000]

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadAvgHashFileReNode.h"
#include "engine/ThreadBinFile.h"
#include "engine/ThreadBinFileReNode.h"
#include "features/ImgFeatureAvgHash.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"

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
bool makeTree(const QString& root, int count)
{
    QImage img(32, 32, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 500);
        if (i % 500 == 0 && !QDir().mkpath(folder))
            return false;
        if (i % 10 != 9) {
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x)
                    img.setPixel(x, y, qRgb((x * 8 + i) & 255, (y * 8 + i * 7) & 255, ((x ^ y) * 4 + i * 13) & 255));
            }
        }
        if (!img.save(folder + QStringLiteral("/f%1.png").arg(i), "PNG"))
            return false;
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

template <class DataT, class SearchT, class ReNodeT> void benchMode(const char* name, DataT* data, const QString& root)
{
    SearchT search(data, {root}, false);
    const qint64 tSearch = timed(search);
    const int nodes = data->nodeCount(0), edges = data->edgeCount(0);
    ReNodeT reNode(data, {}, 0, false);
    const qint64 tReNode = timed(reNode);
    std::printf("%-9s nodes %6d edges %6d  search %7lld ms  re-node %6lld ms  ratio %6.1f  unchanged %s\n", name, nodes,
                edges, static_cast<long long>(tSearch), static_cast<long long>(tReNode),
                double(tSearch) / double(qMax<qint64>(1, tReNode)),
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
    QTemporaryDir dir;
    if (!dir.isValid() || !makeTree(dir.path(), count)) {
        std::fprintf(stderr, "cannot make the image tree\n");
        return 1;
    }
    {
        DataBinFile data;
        benchMode<DataBinFile, ThreadBinFile, ThreadBinFileReNode>("MD5", &data, dir.path());
        data.clear();
    }
    {
        DataAvgHashFile data;
        data.setImgFeature(new ImgFeatureAvgHash);
        benchMode<DataAvgHashFile, ThreadAvgHashFile, ThreadAvgHashFileReNode>("AvgHash", &data, dir.path());
        data.clear();
    }
    return 0;
}
