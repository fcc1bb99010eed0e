#pragma once

// Hand-made features, a data set that rates pairs by their features, and the concurrent
// snapshot run shared by the partition tree tests.

#include "data/Data.h"
#include "features/FeatureAvgHash.h"
#include "features/FeatureOpenCV.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeOpenCVFile.h"

#include <QAtomicInt>
#include <QList>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace TreeFixture {

// An 8-byte hash holding the 64 bits of a number, most significant first: the similarity of
// two such hashes is 1 - (differing bits) / 64.
inline FeatureAvgHash hash64(quint64 bits)
{
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = char(quint8(bits >> (56 - 8 * i)));
    FeatureAvgHash h;
    h.hashBytes = b;
    return h;
}

// The lowest k bits set.
inline quint64 lowBits(int k)
{
    return k >= 64 ? ~0ULL : (1ULL << k) - 1;
}

// A data set that owns the test's nodes and rates a pair of file nodes by the similarity of
// their features (0 for any other pair).
class TreeData : public Data
{
public:
    ~TreeData() override
    {
        qDeleteAll(sNs.toList());
        qDeleteAll(sNq.toList());
    }
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    float similarity(Node* a, Node* b) override
    {
        if (auto* ha = dynamic_cast<NodeAvgHashFile*>(a)) {
            if (auto* hb = dynamic_cast<NodeAvgHashFile*>(b))
                return ha->feature.hashSim(hb->feature);
        }
        if (auto* oa = dynamic_cast<NodeOpenCVFile*>(a)) {
            if (auto* ob = dynamic_cast<NodeOpenCVFile*>(b))
                return oa->feature.simVal(&ob->feature);
        }
        return 0.0f;
    }

    // A new node on the given side (1 self, 2 query), owned by the data set.
    template <class N> N* add(N* node, int side = 1)
    {
        if (side == 2)
            appendNodeQ(node);
        else
            appendNodeS(node);
        return node;
    }
    NodeAvgHashFile* addHash(quint64 bits, int side = 1)
    {
        return add(new NodeAvgHashFile(newNID(), QStringLiteral("/h/%1").arg(nodeCount(0)), hash64(bits), 1), side);
    }
    NodeOpenCVFile* addHistogram(const FeatureOpenCV& f, int side = 1)
    {
        return add(new NodeOpenCVFile(newNID(), QStringLiteral("/o/%1").arg(nodeCount(0)), f, 1), side);
    }
};

// The rows of the thread tests: one worker and eight.
inline void addWorkerRows()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("1 worker") << 1;
    QTest::newRow("8 workers") << 8;
}

// Runs `workers` threads over equal shares of the nodes: each worker files its odd-numbered
// nodes with insert and its even-numbered ones with update, and searches every eighth node it
// filed. Meanwhile this thread takes bucket snapshots (bucketList, bucketNodes of each bucket,
// countBuckets) until the workers end. True when no snapshot named a node outside the list,
// every snapshot saw a bucket and no search proposed the searched node itself.
template <class Tree>
bool fileWhileSnapshotting(Tree& tree, Data& data, const QList<Node*>& nodes, int workers,
                           const std::function<void(Node*)>& insert, const std::function<void(Node*)>& update)
{
    const int share = nodes.size() / workers;
    QAtomicInt running(workers);
    std::atomic<bool> selfProposed{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            for (int i = w * share; i < (w + 1) * share; ++i) {
                Node* n = nodes.at(i);
                if (i % 2)
                    insert(n);
                else
                    update(n);
                if (i % 8 == 0) {
                    QList<Node*> out;
                    tree.search(n, out, &data);
                    if (out.contains(n))
                        selfProposed = true;
                }
            }
            running.fetchAndSubOrdered(1);
        }));
        threads.back()->start();
    }
    const QSet<Node*> known(nodes.cbegin(), nodes.cend());
    bool foreign = false;
    do {
        const auto buckets = tree.bucketList();
        for (auto* b : buckets) {
            for (Node* n : tree.bucketNodes(b))
                foreign = foreign || !known.contains(n);
        }
        foreign = foreign || tree.countBuckets() < 1;
    } while (running.loadAcquire() > 0);
    for (auto& t : threads)
        t->wait();
    return !foreign && !selfProposed;
}

// The number of leaves over all buckets.
template <class Tree> int leafCount(Tree& tree)
{
    int n = 0;
    for (auto* b : tree.bucketList())
        n += tree.bucketNodes(b).size();
    return n;
}

} // namespace TreeFixture
