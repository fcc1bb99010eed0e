// Builds a data set of many Bin file nodes and edges in memory, queries it the way the
// searches, exports and reports do, clears it, and reports CPU time and memory per node.
// Then builds a Bin file data set the way the search does (add, candidates, edge for each),
// from one thread and from eight at once, and edits it the way the frames do.
//
//   bench_data [node count, default 100000]

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "modes/DataBinFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <thread>
#include <vector>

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
                d.addEdge(a, b, new Edge(d.newEID(), key, 1), Data::SIDE_SELF);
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
            hits += d.containsNodeLocked(node, Data::SIDE_SELF) ? 1 : 0;
    }
    {
        Phase p("findNode x n");
        for (Node* node : nodes)
            hits += d.findNode(node->path, Data::SIDE_BOTH) == node ? 1 : 0;
    }
    {
        Phase p("nodesOfEdge x every edge");
        QList<Node*> out;
        const QList<Edge*> es = d.edges(Data::SIDE_SELF);
        for (Edge* e : es) {
            d.nodesOfEdge(e, out, Data::SIDE_SELF);
            hits += out.size();
        }
    }
    {
        Phase p("edgeBetween + connectedNodes x n");
        for (int i = 0; i < n; ++i) {
            hits += d.edgeBetween(nodes[i], nodes[(i + 7919) % n], Data::SIDE_BOTH) ? 1 : 0;
            hits += d.connectedNodes(nodes[i], Data::SIDE_SELF).size();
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
            hits += d.removeEdge(nodes[i], nodes[(i + 7919) % n], Data::SIDE_SELF) ? 1 : 0;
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

// The search's work on a Bin file data set: each worker adds its share of the nodes and links
// each to its candidates; every digest is shared by three files.
void runBinFileSearch(int n, int workers, const QStringList& paths)
{
    DataBinFile d;
    const double start = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&d, &paths, n, w, workers] {
            for (int i = w; i < n; i += workers) {
                auto* node = new NodeBinFile(d.newNID(), paths[i], QByteArray::number(i / 3).leftJustified(16, '.'), 1);
                if (!d.addNode(node, Data::SIDE_SELF)) {
                    delete node;
                    continue;
                }
                for (Node* c : d.candidateNodes(node, Data::SIDE_SELF)) {
                    if (!d.findEdge(node, c))
                        d.newEdge(node, c, false);
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::printf("%-34s %8.3f s CPU %8.3f s wall\n", workers == 1 ? "search, 1 worker" : "search, 8 workers",
                cpuSeconds() - start, double(wall.elapsed()) / 1000.0);
    if (workers == 1) {
        Phase p("dropEdge + reEdgeNode + removeNode x 1000");
        QList<Node*> partners;
        for (int i = 0; i < 1000; ++i) {
            Node* a = d.nodeAt(3 * i, Data::SIDE_SELF);
            Node* b = d.nodeAt(3 * i + 1, Data::SIDE_SELF);
            d.dropEdge(a, b);
            d.reEdgeNode(a, partners);
            d.removeNode(b);
            delete b;
        }
    }
    std::printf("nodes %d, edges %d\n", d.nodeCount(Data::SIDE_SELF), d.edgeCount(Data::SIDE_SELF));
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
    // every candidate is linked, as the search does with the default cut
    IniMng::instance()->setInt(IniKey::NE_MAX, 0);
    std::printf("-- Bin file data set\n");
    runBinFileSearch(n, 1, paths);
    runBinFileSearch(n, 8, paths);
    return 0;
}
