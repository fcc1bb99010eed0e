// The load of a large Bin file data set, as the program reads a data file, against a load that
// takes no stamps and against one that takes a stamp (one file status) of every node, as loads
// once did. Every node names a real empty file of its own (folders of 1000, made once in the
// work folder), so a stamp asks the system about a file that is there, with its inode cached:
// the least that a stamp costs. The data set (every two consecutive nodes share a digest and an
// edge) is saved to a data file, which is then loaded `rounds` times by each of three runs in
// turn, each into a fresh data set:
//   load       the reader the program picks for the file (ThreadDataLoad::readerFor), as a
//              frame runs it
//   no stamps  the same, while every file-status call for a node's file is answered "no such
//              file" at once, without a system call (StatTap): a load that takes no stamps,
//              whatever the code under it calls
//   stamping   the same reader taking NodeStamp::ofPath of each node it keeps, in its thread
// It prints the median time of each run, the file-status calls each made for the nodes' files,
// the ratio load / load that takes no stamps (1.1 at most) and what the stamps would add.
//
//   bench_loadstamps [nodes, default 1000000] [rounds, default 5] [work folder, default a temporary one]

#include "StatTap.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/NodeStamp.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataSave.h"
#include "modes/DataBinFile.h"
#include "support/ThreadRun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The load as it was when each node kept got the stamp of its file.
class StampingLoad : public ThreadDataLoad
{
public:
    using ThreadDataLoad::ThreadDataLoad;

protected:
    bool acceptNode(const Reading&, const Node* node) const override
    {
        // the node is the reading's own until the commit, as it was when the stamps were taken
        const_cast<Node*>(node)->stamp = NodeStamp::ofPath(node->path, false);
        return true;
    }
};

QString nodePath(const QString& root, int i)
{
    return root + QStringLiteral("/%1/%2.jpg").arg(i / 1000).arg(i);
}

bool makeFiles(const QString& root, int n)
{
    for (int i = 0; i < n; ++i) {
        if (i % 1000 == 0 && !QDir().mkpath(root + QStringLiteral("/%1").arg(i / 1000)))
            return false;
        const int fd = ::open(QFile::encodeName(nodePath(root, i)).constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

struct Run
{
    const char* name;
    std::vector<double> seconds;
    long long calls = 0; // file-status calls for the nodes' files, of the last load
    double median() const
    {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0.0 : s.at(s.size() / 2);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(2, QString::fromLocal8Bit(argv[1]).toInt()) : 1000000;
    const int rounds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    QTemporaryDir tmp;
    const QString dir = argc > 3 ? QString::fromLocal8Bit(argv[3]) : tmp.path();
    IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, dir + QStringLiteral("/cache"));
    IniMng::instance()->setInt(IniKey::NE_MAX, 0);
    IniMng::instance()->setBool(IniKey::LOAD_SAFE, false);

    const QString root = dir + QStringLiteral("/photos");
    QElapsedTimer t;
    t.start();
    if (!makeFiles(root, n)) {
        std::fprintf(stderr, "cannot make the files below %s\n", qPrintable(root));
        return 1;
    }
    std::printf("bench_loadstamps: %d nodes, each naming an empty file of its own below %s (made in %.1f s)\n", n,
                qPrintable(root), double(t.elapsed()) / 1000.0);

    const QString dataFile = dir + QStringLiteral("/loadstamps.bf.ruvo");
    {
        DataBinFile data;
        data.setDirBase(root);
        for (int i = 0; i < n; ++i) {
            const QByteArray digest = QCryptographicHash::hash(QByteArray::number(i / 2), QCryptographicHash::Md5);
            auto* node = new NodeBinFile(data.newNID(), nodePath(root, i), digest, 1);
            data.addNode(node, 1);
            if (i % 2 == 1) {
                for (Node* c : data.candidateNodes(node, 1))
                    data.newEdge(node, c, false);
            }
        }
        ThreadDataSave save(&data, dataFile, true);
        const QStringList end = TestSupport::runDataFileThread(save);
        if (!save.succeeded()) {
            std::fprintf(stderr, "the save failed: %s\n", qPrintable(end.join(QStringLiteral("; "))));
            return 1;
        }
        std::printf("data file %s: %lld bytes, %d edges\n", qPrintable(dataFile), QFile(dataFile).size(),
                    data.edgeCount(1));
    }

    StatTap::setFolder(QFile::encodeName(root).constData());
    Run runs[] = {{"load", {}}, {"no stamps", {}}, {"stamping", {}}};
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            // each round starts with another run, so that none always follows the same one
            const int which = (round + k) % 3;
            Run& run = runs[which];
            DataBinFile back;
            std::unique_ptr<ThreadDataFile> load(which == 2 ? new StampingLoad(&back, dataFile)
                                                            : ThreadDataLoad::readerFor(&back, dataFile));
            StatTap::reset();
            StatTap::setMode(which == 1 ? StatTap::Mode::Answer : StatTap::Mode::Count);
            t.restart();
            const QStringList end = TestSupport::runDataFileThread(*load);
            const double s = double(t.nsecsElapsed()) / 1e9;
            StatTap::setMode(StatTap::Mode::Off);
            run.calls = StatTap::calls();
            if (!load->succeeded() || back.nodeCount(1) != n || back.edgeCount(1) != n / 2) {
                std::fprintf(stderr, "%s: the load failed or lost nodes (%d nodes, %d edges): %s\n", run.name,
                             back.nodeCount(1), back.edgeCount(1), qPrintable(end.join(QStringLiteral("; "))));
                return 1;
            }
            run.seconds.push_back(s);
        }
    }

    std::printf("median of %d loads each:\n", rounds);
    for (const Run& run : runs)
        std::printf("  %-10s %8.3f s  %9lld file-status calls for the nodes (%.3f per node)\n", run.name, run.median(),
                    run.calls, double(run.calls) / n);
    const double load = runs[0].median();
    const double none = runs[1].median();
    const double stamping = runs[2].median();
    std::printf("load / load that takes no stamps   %.3f (at most 1.1)\n", none > 0 ? load / none : 0.0);
    std::printf("a stamping load would add          %.3f s (%.2f us per node, %.0f %% of the load)\n", stamping - load,
                (stamping - load) * 1e6 / n, load > 0 ? (stamping - load) * 100.0 / load : 0.0);
    IniMng::release();
    return 0;
}
