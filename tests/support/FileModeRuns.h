#pragma once

// The three file modes side by side for the engine tests: a data set of a mode, a search of a
// tree into it, a pipeline run to its end in place (the calling thread processing the queued
// signals, as a frame does) and the data set's graph as sorted, root-relative text.

#include "core/IniMng.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadBinFile.h"
#include "engine/ThreadOpenCVFile.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"
#include "modes/DataOpenCVFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>

namespace FileModeRuns {

enum Kind
{
    BIN = 0,
    AVGHASH = 1,
    OPENCV = 2
};

inline Data* newData(int kind)
{
    if (kind == BIN)
        return new DataBinFile;
    if (kind == AVGHASH) {
        auto* d = new DataAvgHashFile;
        d->setImgFeature(new ImgFeatureAvgHash);
        return d;
    }
    auto* d = new DataOpenCVFile;
    auto* f = new ImgFeatureOpenCV;
    f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
    d->setImgFeature(f);
    return d;
}

inline ThreadPipeline* newSearch(int kind, Data* data, const QString& root)
{
    if (kind == BIN)
        return new ThreadBinFile(data, {root}, false);
    if (kind == AVGHASH)
        return new ThreadAvgHashFile(data, {root}, false);
    return new ThreadOpenCVFile(data, {root}, false);
}

// Runs the pipeline to its end; false when it took longer than limitMs.
inline bool runInPlace(ThreadPipeline* t, int limitMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    t->start();
    while (!t->wait(10)) {
        QCoreApplication::processEvents();
        if (clock.elapsed() > limitMs)
            return false;
    }
    QCoreApplication::processEvents();
    return true;
}

inline QString rel(const QString& root, const QString& path)
{
    return path.startsWith(root + "/") ? path.mid(root.size() + 1) : path;
}

// The paths of a side's nodes, sorted.
inline QStringList nodesOf(Data* data, int side, const QString& root)
{
    QStringList out;
    for (Node* n : (side == 1 ? data->sNs : data->sNq))
        out << rel(root, n->path);
    out.sort();
    return out;
}

// "a|b" per edge of the side (the names in order), sorted; an edge filed under anything but
// two nodes of the data set shows as such.
inline QStringList edgesOf(Data* data, int side, const QString& root)
{
    QStringList out;
    for (Edge* e : data->edges(side)) {
        QList<Node*> ns;
        data->nodesOfEdge(e, ns, side);
        if (ns.size() != 2 || !data->containsNode(ns[0], 0) || !data->containsNode(ns[1], 0)) {
            out << QStringLiteral("edge with %1 nodes, some not in the data set").arg(ns.size());
            continue;
        }
        QString a = rel(root, ns[0]->path), b = rel(root, ns[1]->path);
        if (b < a)
            std::swap(a, b);
        out << a + "|" + b;
    }
    out.sort();
    return out;
}

// A node of the data set's mode for the file, with its feature, filed on the side.
inline Node* fileNode(Data* data, const QString& path, int side)
{
    Node* n = newNodeForMode(data->modeNumber());
    n->path = path;
    data->computeFeature(n);
    n->nid = data->newNID();
    if (!data->addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

// A fresh data set of the kind searched over root.
inline std::unique_ptr<Data> searched(int kind, const QString& root)
{
    std::unique_ptr<Data> data(newData(kind));
    std::unique_ptr<ThreadPipeline> t(newSearch(kind, data.get(), root));
    if (!runInPlace(t.get()))
        return nullptr;
    return data;
}

} // namespace FileModeRuns
