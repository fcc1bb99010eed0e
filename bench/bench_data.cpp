// Builds a data set of many Bin file nodes and edges in memory, queries it the way the
// searches, exports and reports do, clears it, and reports CPU time and memory per node.
//
//   bench_data [node count, default 100000]

#include "core/Platform.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

class BenchData : public Data
{
public:
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    void clearAll()
    {
        QMutexLocker lock(&mutex);
        qDeleteAll(sNs.toList());
        qDeleteAll(sNq.toList());
        qDeleteAll(sEs.toList());
        qDeleteAll(sEq.toList());
        sNs.clear();
        sNq.clear();
        sEs.clear();
        sEq.clear();
        mPathNodes.clear();
        mPathNodeq.clear();
        mNEs.clear();
        mNEq.clear();
        uniNID = uniEID = 0;
        nMemEdge = 0;
    }
};

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Phase
{
    const char* name;
    double start;
    explicit Phase(const char* n) : name(n), start(cpuSeconds()) {}
    ~Phase() { std::printf("%-34s %8.3f s CPU\n", name, cpuSeconds() - start); }
};

void runRound(int n, const QStringList& paths, const QList<QByteArray>& digests, bool reportMemory)
{
    const quint64 rssBefore = Platform::workingSetSize();
    const double total = cpuSeconds();
    BenchData d;
    QList<Node*> nodes;
    nodes.reserve(n);
    {
        Phase p("build nodes");
        for (int i = 0; i < n; ++i) {
            auto* node = new NodeBinFile(d.newNID(), paths[i], digests[i], 1);
            d.appendNodeS(node);
            d.mPathNodes.insert(paths[i], node);
            nodes.append(node);
        }
    }
    {
        Phase p("build edges (2 per node)");
        const QByteArray key("1:1");
        for (int i = 0; i < n; ++i) {
            for (int k = 1; k <= 2; ++k) {
                Node* a = nodes[i];
                Node* b = nodes[(i + k * 7919) % n];
                d.addEdge(a, b, new Edge(d.newEID(), key, 1), 1);
            }
        }
    }
    const quint64 rssBuilt = Platform::workingSetSize();
    qint64 estimate = 0;
    for (Node* node : nodes)
        estimate += node->memSize();

    long hits = 0;
    {
        Phase p("containsNodeLocked x n");
        for (Node* node : nodes)
            hits += d.containsNodeLocked(node, 1) ? 1 : 0;
    }
    {
        Phase p("findNode x n");
        for (Node* node : nodes)
            hits += d.findNode(node->path, 0) == node ? 1 : 0;
    }
    {
        Phase p("nodesOfEdge x every edge");
        QList<Node*> out;
        const QList<Edge*> es = d.edges(1);
        for (Edge* e : es) {
            d.nodesOfEdge(e, out, 1);
            hits += out.size();
        }
    }
    {
        Phase p("edgeBetween + connectedNodes x n");
        for (int i = 0; i < n; ++i) {
            hits += d.edgeBetween(nodes[i], nodes[(i + 7919) % n], 0) ? 1 : 0;
            hits += d.connectedNodes(nodes[i], 1).size();
        }
    }
    {
        Phase p("isFilteredOut x n");
        for (int i = 0; i < n; ++i)
            hits += d.isFilteredOut(nodes[i], nodes[(i + 7919) % n]) ? 1 : 0;
    }
    {
        Phase p("removeEdge x 1000");
        for (int i = 0; i < 1000; ++i)
            hits += d.removeEdge(nodes[i], nodes[(i + 7919) % n], 1) ? 1 : 0;
    }
    {
        Phase p("clear");
        d.clearAll();
    }
    std::printf("nodes %d, edges %d, checks %ld\n", n, 2 * n, hits);
    std::printf("total CPU, build + queries + clear: %.3f s\n", cpuSeconds() - total);
    std::printf("memory estimate per node (Node::memSize) %.1f bytes\n", double(estimate) / n);
    if (reportMemory)
        std::printf("resident memory per node incl. 2 edges %.1f bytes\n",
                    double(rssBuilt > rssBefore ? rssBuilt - rssBefore : 0) / n);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    if (n < 2) {
        std::fprintf(stderr, "node count must be at least 2\n");
        return 1;
    }
    // The inputs a search would have computed: paths and digests (not timed).
    QStringList paths;
    QList<QByteArray> digests;
    for (int i = 0; i < n; ++i) {
        paths.append(QStringLiteral("/photos/%1/img_%2.jpg").arg(i / 1000).arg(i));
        digests.append(QCryptographicHash::hash(paths.last().toUtf8(), QCryptographicHash::Md5));
    }
    // Round 1 runs on fresh memory (its time includes the page faults of a first touch);
    // round 2 reuses the memory that round 1 gave back, as a long-running program does.
    for (int round = 1; round <= 2; ++round) {
        std::printf("-- round %d\n", round);
        runRound(n, paths, digests, round == 1); // the second round reuses memory: no resident figure
    }
    return 0;
}
