// Builds a Bin file data set of many nodes and edges in memory (synthetic digests, no disk
// walk), then saves it to a data file, loads that file into a fresh data set and exports the
// edges as CSV, printing the wall time of each step and the bytes written.
//
//   bench_datafile [node count, default 100000] [work folder, default a temporary one]

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "data/ThreadDataSaveCSV.h"
#include "modes/DataBinFile.h"
#include "support/ThreadRun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The end message of a data-file thread run to its end.
template <typename T> QString runThread(T& thread)
{
    return TestSupport::runThread(thread).value(0);
}

void report(const char* step, const QElapsedTimer& t, const QString& end, qint64 bytes)
{
    std::printf("%-10s %9.3f s  %12lld bytes  %s\n", step, double(t.nsecsElapsed()) / 1e9, (long long)bytes,
                end.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    QTemporaryDir tmp;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, dir + QStringLiteral("/cache"));
    IniMng::instance()->setInt(IniKey::NE_MAX, 0);

    // Every pair of consecutive nodes shares a digest: n nodes, n / 2 edges, about a third of
    // them with equal file names ("1:1").
    QElapsedTimer t;
    t.start();
    DataBinFile data;
    data.setDirBase(QStringLiteral("/photos"));
    for (int i = 0; i < n; ++i) {
        const int pair = i / 2;
        const QByteArray digest = QCryptographicHash::hash(QByteArray::number(pair), QCryptographicHash::Md5);
        const QString name =
            (pair % 3 == 0) ? QStringLiteral("same%1.jpg").arg(pair) : QStringLiteral("img%1.jpg").arg(i);
        auto* node = new NodeBinFile(data.newNID(), QStringLiteral("/photos/d%1/%2").arg(i % 2).arg(name), digest, 1);
        data.addNode(node, 1);
        if (i % 2 == 1) {
            const QList<Node*> cands = data.candidateNodes(node, 1);
            for (Node* c : cands)
                data.newEdge(node, c, false);
        }
    }
    std::printf("nodes %d, edges %d\n", data.nodeCount(1), data.edgeCount(1));
    report("build", t, QString(), 0);

    const QString dataFile = dir + QStringLiteral("/bench.bf.ruvo");
    t.restart();
    ThreadDataSave save(&data, dataFile, true);
    QString end = runThread(save);
    report("save", t, end, QFileInfo(dataFile).size());

    t.restart();
    ThreadDataSave again(&data, dataFile, true);
    end = runThread(again);
    report("resave", t, end, QFileInfo(dataFile).size());

    t.restart();
    DataBinFile back;
    ThreadDataLoad load(&back, dataFile);
    end = runThread(load);
    report("load", t, end, QFileInfo(dataFile).size());
    std::printf("loaded nodes %d, edges %d\n", back.nodeCount(1), back.edgeCount(1));

    t.restart();
    ThreadDataLoad loadAgain(&back, dataFile);
    end = runThread(loadAgain);
    report("reload", t, end, 0);
    std::printf("after reload nodes %d, edges %d\n", back.nodeCount(1), back.edgeCount(1));

    const QString csvFile = dir + QStringLiteral("/bench.csv");
    t.restart();
    ThreadDataSaveCSV csv(&data, csvFile, true);
    end = runThread(csv);
    report("csv", t, end, QFileInfo(csvFile).size());

    IniMng::release();
    return 0;
}
