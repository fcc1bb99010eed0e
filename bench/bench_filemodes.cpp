// Fills the AvgHash file and OpenCV file data sets with synthetic nodes the way a search does
// (addNode, then the candidates of each node rated with isSimilar) and reports, for 25%, 50%
// and 100% of the node count: the time per insertion, the time per candidate search with its
// rating, the candidates per search, and the heap bytes per node (node, feature, path, lists,
// maps and tree). Nodes come in families of near copies, as a photo collection with
// duplicates has. Times per node that stay level as the count grows mean the work stays linear.
//
//   bench_filemodes [node count, default 100000] [avghash | keypoint, default both]

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataOpenCVFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <cstdio>
#include <random>

namespace {

size_t heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A family of five: a random 64-bit hash and four copies with a few bits flipped.
FeatureAvgHash familyHash(int i, std::mt19937_64& rng, quint64& base)
{
    if (i % 5 == 0)
        base = rng();
    quint64 b = base;
    for (int k = int(rng() % 4); k > 0 && i % 5; --k)
        b ^= 1ULL << (rng() % 64);
    FeatureAvgHash h;
    h.hashBytes.resize(8);
    for (int k = 0; k < 8; ++k)
        h.hashBytes[k] = char(quint8(b >> (56 - 8 * k)));
    return h;
}

// A family of five: 40 of 800 bins with random weights summing to 1, then copies whose
// weights are shaken by up to 10%.
FeatureOpenCV familyHistogram(int i, std::mt19937_64& rng, FeatureOpenCV& base)
{
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    if (i % 5 == 0) {
        base.bins.clear();
        while (base.bins.size() < 40)
            base.bins.insert(int(rng() % 800), u(rng));
    }
    FeatureOpenCV f = base;
    float sum = 0.0f;
    for (float& w : f.bins) {
        if (i % 5)
            w *= 0.9f + 0.2f * u(rng);
        sum += w;
    }
    for (float& w : f.bins)
        w /= sum;
    return f;
}

template <class DataT, class MakeFeature> void run(const char* name, int total, MakeFeature make)
{
    std::printf("%s\n%8s %12s %12s %12s %12s %10s\n", name, "nodes", "insert us", "search us", "candidates",
                "bytes/node", "edges");
    for (int n : {total / 4, total / 2, total}) {
        std::mt19937_64 rng(7);
        const size_t before = heapBytes();
        auto* data = new DataT();
        QVector<Node*> nodes;
        nodes.reserve(n);
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            auto* node = new typename std::remove_pointer<decltype(data->findNode(QString(), 1))>::type(
                data->newNID(), QStringLiteral("/photos/d%1/img%2.jpg").arg(i / 500).arg(i), make(i, rng), 1);
            data->addNode(node, 1);
            nodes.append(node);
        }
        const double insertUs = double(t.nsecsElapsed()) / 1000.0 / n;
        const size_t bytes = heapBytes() - before;

        // the edge stage of a search: each node's candidates, rated, edges made
        t.restart();
        qint64 candidates = 0;
        for (Node* node : nodes) {
            const QList<Node*> cands = data->candidateNodes(node, 1);
            candidates += cands.size();
            for (Node* c : cands) {
                if (!data->findEdge(node, c))
                    data->newEdge(node, c, false);
            }
        }
        const double searchUs = double(t.nsecsElapsed()) / 1000.0 / n;
        std::printf("%8d %12.2f %12.2f %12.2f %12.0f %10d\n", n, insertUs, searchUs, double(candidates) / n,
                    double(bytes) / n, data->edgeCount(1));
        std::fflush(stdout);
        delete data;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const QString which = argc > 2 ? QString(argv[2]) : QString();
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.9);
    if (which.isEmpty() || which == "avghash") {
        quint64 base = 0;
        run<DataAvgHashFile>("AvgHash file data set (64-bit hashes)", total,
                             [&base](int i, std::mt19937_64& rng) { return familyHash(i, rng, base); });
    }
    if (which.isEmpty() || which == "keypoint") {
        FeatureOpenCV base;
        run<DataOpenCVFile>("OpenCV file data set (40 of 800 bins)", total,
                            [&base](int i, std::mt19937_64& rng) { return familyHistogram(i, rng, base); });
    }
    return 0;
}
