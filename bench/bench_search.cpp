// The average-hash file search over a folder of generated JPEG files, with BUN on and one
// worker per core, against decoding and hashing the same files on all cores without the
// pipeline. Prints both times and their ratio, for 1,000 and 4,000 images.
//
// The bench data set indexes hashes by exact value (candidates: the other nodes of the same
// hash): the partition tree has its own benchmark, this one measures the pipeline around the
// decoding.
#include "core/IniMng.h"
#include "data/Data.h"
#include "engine/ThreadAvgHashFile.h"
#include "features/ImgFeatureAvgHash.h"
#include "modes/NodeAvgHashFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMultiHash>
#include <QMutexLocker>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

class BenchData : public Data
{
public:
    ImgFeatureAvgHash para;
    QMultiHash<QByteArray, Node*> byHash;
    QMutex mutexIndex; // guards byHash

    ~BenchData() override { qDeleteAll(sNs.toList()); }
    Node* newNode() override { return new NodeAvgHashFile(); }
    void computeFeature(Node* node) override
    {
        ImgFeatureAvgHash::getFeature(node->path, &para, &static_cast<NodeAvgHashFile*>(node)->feature);
    }
    void reindexNode(Node* node) override
    {
        QMutexLocker lock(&mutexIndex);
        byHash.insert(static_cast<NodeAvgHashFile*>(node)->feature.hashBytes, node);
    }
    QList<Node*> candidateNodes(Node* node, int) override
    {
        QMutexLocker lock(&mutexIndex);
        QList<Node*> out = byHash.values(static_cast<NodeAvgHashFile*>(node)->feature.hashBytes);
        out.removeAll(node);
        return out;
    }
    bool isSimilar(Node* a, Node* b, QByteArray& text) override
    {
        float v = 0;
        text = simTextLocked(a, b, &v);
        return v >= 0.7f;
    }
    QByteArray simTextLocked(Node* a, Node* b, float* value) override
    {
        NodeAvgHashFile ca, cb;
        getNode(a, &ca);
        getNode(b, &cb);
        *value = ca.feature.simVal(&cb.feature);
        return QByteArray::number(double(*value), 'f', 2);
    }
};

// Runs f(i) for i in [0, n) on every core.
template <class F> void onAllCores(int n, F f)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::thread::hardware_concurrency(); ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < n; i = next++)
                f(i);
        });
    }
    for (auto& t : threads)
        t.join();
}

bool saveImage(const QString& fpath, int seed)
{
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(seed * 37 % 360, 200, 200));
    QPainter p(&img);
    for (int k = 0; k < 6; ++k) {
        const int v = seed * 7919 + k * 104729;
        p.fillRect(v % 560, (v / 7) % 400, 40 + v % 80, 30 + v % 50, QColor::fromHsv(v % 360, 255, v % 256));
    }
    p.end();
    return img.save(fpath, "JPG", 90);
}

// n JPEG files of 640x480, one in eight a copy of an earlier one.
void makeFolder(const QString& dpath, int n)
{
    onAllCores(n, [&](int i) {
        saveImage(QStringLiteral("%1/%2.jpg").arg(dpath).arg(i, 5, 10, QLatin1Char('0')), i % 8 == 7 ? i - 1 : i);
    });
}

qint64 timeDecode(const QStringList& files)
{
    ImgFeatureAvgHash para;
    QElapsedTimer clock;
    clock.start();
    onAllCores(files.size(), [&](int i) {
        FeatureAvgHash h;
        ImgFeatureAvgHash::getFeature(files.at(i), &para, &h);
    });
    return clock.elapsed();
}

qint64 timeSearch(const QString& dpath, int* nodes, int* edges)
{
    BenchData data;
    ThreadAvgHashFile t(&data, {dpath}, false);
    QElapsedTimer clock;
    clock.start();
    t.start();
    t.wait();
    const qint64 ms = clock.elapsed();
    *nodes = data.nodeCount(1);
    *edges = data.edgeCount(1);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int cores = int(std::thread::hardware_concurrency());
    IniMng::instance()->setBool(IniKey::BUN, true);
    IniMng::instance()->setInt(IniKey::N_THREAD, cores);
    IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, false);
    for (int n : {1000, 4000}) {
        QTemporaryDir dir;
        makeFolder(dir.path(), n);
        const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QStringList paths;
        for (const QString& f : files)
            paths << dir.path() + "/" + f;
        const qint64 decode = timeDecode(paths);
        int nodes = 0, edges = 0;
        const qint64 search = timeSearch(dir.path(), &nodes, &edges);
        std::printf("%5d images, %d cores: search %lld ms (%d nodes, %d edges), decode %lld ms, ratio %.2f\n", n, cores,
                    (long long)search, nodes, edges, (long long)decode, decode ? double(search) / decode : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
