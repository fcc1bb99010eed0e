#include "data/ThreadDataSave.h"

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/ModeMng.h"
#include "core/TargetFile.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/ThreadDataLoad.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

const char* const ThreadDataSave::VERSION_TEXT = "7_0";

// What one run writes with, and what it leaves to undo.
struct ThreadDataSave::Writing
{
    TargetFile* target = nullptr; // the file written
    int mode = 0;
    int nNodes = 0;
    int nEdges = 0;
    // the nodes and edges in the order they are written, by id: the same data set gives the
    // same bytes whatever order its lists have come to (a load, sorting the edges, undo)
    QVector<Node*> nodes;
    QVector<Edge*> edges;
    QString base; // node paths are written relative to it when it is not empty
    QDir baseDir;
    bool cacheMode = false;
    QString ownDir;                            // the data set's cache folder
    QByteArray ownKey;                         // and its key
    std::unique_ptr<CacheRecordReader> reader; // records of nodes whose block is on disk
    std::unique_ptr<Node> full;                // scratch node for full records
    std::unique_ptr<Node> holder;              // scratch node for placeholders
    QSet<QString> placeholderBlocks;           // the block files that hold the placeholders' contents
    int placeholders = 0;                      // node entries written as placeholders
    qint64 count = 0;                          // records written so far
    QString fileDir;                           // the file's cache folder
    QString aside;                             // the folder it had before, set aside until the rename
    bool madeFileDir = false;
    QString failStep;
    QString failCause;

    bool fail(const QString& step, const QString& cause)
    {
        failStep = step;
        failCause = cause;
        return false;
    }
};

ThreadDataSave::ThreadDataSave(Data* data, QString fpath, bool bCompData)
    : ThreadDataFile(data, std::move(fpath)), bCompData(bCompData)
{
}

bool ThreadDataSave::streamOk(QDataStream& ds, Writing& w, const QString& step)
{
    if (ds.status() == QDataStream::Ok && w.target->file().error() == QFileDevice::NoError)
        return true;
    return w.fail(step, w.target->errorText());
}

void ThreadDataSave::run()
{
    bSucceeded = false;
    const QString failText = tr("ERR Failed Write File %1").arg(fileName());
    if (!data) {
        logFailure(QStringLiteral("start"), QStringLiteral("no data set"));
        emit sig_StatusProgressEnd(failText);
        return;
    }
    // A scratch file beside the target; the target itself is only ever replaced in one rename.
    TargetFile target(fpath);
    if (!target.open(false)) {
        logFailure(target.failStep(), target.failCause());
        emit sig_StatusProgressEnd(failText);
        return;
    }
    bool wasModified;
    {
        QMutexLocker lock(&data->mutex);
        wasModified = data->bModified;
        data->bModified = false;
    }
    auto giveUp = [&](const QString& text) {
        target.discard();
        QMutexLocker lock(&data->mutex);
        data->bModified = data->bModified || wasModified;
        emit sig_StatusProgressEnd(text);
    };

    Writing w;
    w.target = &target;
    QDataStream ds(&target.file());
    ds.setVersion(AuxData::STREAM_VERSION);
    const bool written = writePrologue(ds, w) && writeNodes(ds, w) && writeEdges(ds, w) && writeLinks(ds, w);
    if (bStop) {
        giveUp(tr("%1 save abort").arg(fileName()));
        return;
    }
    bool ok = written && (target.finish() || w.fail(target.failStep(), target.failCause()));
    ok = ok && (bCompData || writeFileCache(w));
    ok = ok && (target.replace() || w.fail(target.failStep(), target.failCause()));
    if (!ok) {
        logFailure(w.failStep, w.failCause);
        undoFileCache(w);
        giveUp(failText);
        return;
    }
    if (!w.aside.isEmpty())
        QDir(w.aside).removeRecursively(); // the cache of the file just replaced
    bSucceeded = true;
    if (w.placeholders > 0) {
        // the file alone does not hold these nodes: say where they are and what loses them
        emit sig_StatusProgressEnd(tr("%1 save end: %2 of its %3 nodes are kept in the cache folder %4; moving or "
                                      "renaming the file or clearing that folder loses them")
                                       .arg(fileName())
                                       .arg(w.placeholders)
                                       .arg(w.nodes.size())
                                       .arg(QDir::toNativeSeparators(w.fileDir)));
        return;
    }
    emit sig_StatusProgressEnd(tr("%1 save end").arg(fileName()));
}

bool ThreadDataSave::writePrologue(QDataStream& ds, Writing& w)
{
    w.mode = data->modeNumber();
    w.full.reset(newNodeForMode(w.mode));
    w.holder.reset(newNodeForMode(w.mode));
    if (!w.full || !w.holder)
        return w.fail(QStringLiteral("node type"), QStringLiteral("mode %1 has no nodes").arg(w.mode));
    w.nodes = QVector<Node*>(data->sNs.begin(), data->sNs.end());
    w.edges = QVector<Edge*>(data->sEs.begin(), data->sEs.end());
    std::stable_sort(w.nodes.begin(), w.nodes.end(), [](const Node* a, const Node* b) { return a->nid < b->nid; });
    std::stable_sort(w.edges.begin(), w.edges.end(), [](const Edge* a, const Edge* b) { return a->eid < b->eid; });
    w.nNodes = w.nodes.size();
    w.nEdges = w.edges.size();
    w.base = data->strDirBase;
    w.baseDir = QDir(w.base);
    w.cacheMode = data->isCacheMode();
    // A complete save needs the contents of the nodes whose block is on disk: they are read
    // back from the cache folder one block file at a time, leaving the data set as it is.
    w.ownDir = data->cacheDir();
    w.ownKey = data->cacheKey;
    w.reader = std::make_unique<CacheRecordReader>(data, w.ownDir, w.ownKey);

    const qint64 total = qint64(w.nNodes) + 2 * qint64(w.nEdges);
    ds << QStringLiteral("RUVO_") + ModeMng::tag(w.mode) + QLatin1Char('_') + QLatin1String(VERSION_TEXT);
    ds << qint8(bCompData ? 1 : 0);
    data->writeHeader(ds);
    ds << qint32(std::min<qint64>(total, std::numeric_limits<qint32>::max()));
    ds << (w.base.isEmpty() ? QString() : w.base);
    progRange(0, total);
    return streamOk(ds, w, QStringLiteral("write the header"));
}

bool ThreadDataSave::writeBlock(QDataStream& ds, Writing& w, int n, const QString& what,
                                const std::function<bool(int)>& writeRecord)
{
    ds << qint32(n);
    for (int i = 0; i < n; ++i) {
        if (!goOn(i, w.count) || !writeRecord(i))
            return false;
        ++w.count;
    }
    return streamOk(ds, w, QStringLiteral("write the ") + what);
}

bool ThreadDataSave::writeNodes(QDataStream& ds, Writing& w)
{
    const bool ok =
        writeBlock(ds, w, w.nNodes, QStringLiteral("nodes"), [&](int i) { return writeNode(ds, w, w.nodes.at(i)); });
    w.full.reset();
    w.holder.reset();
    w.reader->release();
    return ok;
}

bool ThreadDataSave::writeNode(QDataStream& ds, Writing& w, Node* n)
{
    const bool onDisk = w.cacheMode && !data->isBlockInMemory(n);
    if (!onDisk) {
        if (!bCompData)
            ds << qint8(1);
        w.full->clear();
        data->getNode(n, w.full.get());
        writeRecord(ds, w, w.full.get());
        return true;
    }
    if (!bCompData) {
        const QString block = QString::number(n->nid / std::max(1, data->nCacheBlock));
        if (QFileInfo::exists(w.ownDir + QLatin1Char('/') + block)) {
            ds << qint8(0);
            w.holder->nid = n->nid;
            w.holder->write(ds);
            w.placeholderBlocks.insert(block);
            ++w.placeholders;
            return true;
        }
        // its contents are not where a placeholder would find them: written in full
        ds << qint8(1);
    }
    Node* record = w.reader->record(n->nid);
    if (!record) // the file would lack this node
        return w.fail(QStringLiteral("read the cache"),
                      QStringLiteral("no block file of %1 holds node %2").arg(w.ownDir).arg(n->nid));
    writeRecord(ds, w, record);
    return true;
}

void ThreadDataSave::writeRecord(QDataStream& ds, Writing& w, Node* record)
{
    if (w.base.isEmpty()) {
        record->write(ds);
        return;
    }
    const QString absPath = record->path;
    record->path = w.baseDir.relativeFilePath(absPath);
    record->write(ds);
    record->path = absPath;
}

bool ThreadDataSave::writeEdges(QDataStream& ds, Writing& w)
{
    return writeBlock(ds, w, w.nEdges, QStringLiteral("edges"), [&](int j) {
        ds << *w.edges.at(j);
        return true;
    });
}

bool ThreadDataSave::writeLinks(QDataStream& ds, Writing& w)
{
    // a triple (eid, nid, nid) per edge filed under two nodes of the side, in the order of the
    // edges, the lower nid first
    ds << qint32(w.nEdges);
    int written = 0;
    for (int j = 0; j < w.nEdges; ++j) {
        if (!goOn(j, w.count))
            break;
        Edge* e = w.edges.at(j);
        qint32 nids[2];
        int found = 0;
        data->mNEs.forEachNodeOf(e, [&](Node* n) {
            if (found < 2 && data->sNs.contains(n))
                nids[found++] = qint32(n->nid);
        });
        if (found < 2)
            continue;
        ds << qint32(e->eid) << std::min(nids[0], nids[1]) << std::max(nids[0], nids[1]);
        ++w.count;
        ++written;
    }
    // the triples of edges that are not filed under two nodes, as padding
    for (; written < w.nEdges; ++written)
        ds << qint32(-1) << qint32(-1) << qint32(-1);
    return streamOk(ds, w, QStringLiteral("write the links"));
}

bool ThreadDataSave::writeFileCache(Writing& w)
{
    // The data file gets a folder of its own, keyed by its path, with copies of the block
    // files its placeholders need. The data set keeps its own folder, so what it does later
    // with its block files (reading them back and deleting them when it leaves cache mode,
    // clearing its cache) never touches what the data file needs, and a "save as" leaves the
    // older file's folder alone. The folder of a file being replaced is only set aside until
    // the final rename.
    const QByteArray fileKey = AuxStr::md5OfText(fpath).toHex();
    w.fileDir = data->cacheDirOf(fileKey);
    const bool needed = !w.placeholderBlocks.isEmpty();
    if (QDir(w.ownDir).absolutePath() != QDir(w.fileDir).absolutePath()) {
        if (QFileInfo::exists(w.fileDir)) {
            const QString aside = AuxFile::uniquePath(w.fileDir + QStringLiteral(".replaced"));
            if (!QDir().rename(w.fileDir, aside))
                return w.fail(QStringLiteral("set aside ") + w.fileDir, QStringLiteral("rename failed"));
            w.aside = aside;
        }
        if (needed) {
            w.madeFileDir = QDir().mkpath(w.fileDir);
            if (!w.madeFileDir)
                return w.fail(QStringLiteral("make ") + w.fileDir, QStringLiteral("mkpath failed"));
            // each copy is marked as a block of the file's folder (the cause of a failure is logged)
            for (const QString& block : qAsConst(w.placeholderBlocks)) {
                const QString src = w.ownDir + QLatin1Char('/') + block;
                if (!copyNodeCacheBlock(src, w.ownKey, w.fileDir + QLatin1Char('/') + block, fileKey))
                    return w.fail(QStringLiteral("copy ") + src, QStringLiteral("see the cache block lines before"));
            }
        }
    }
    // without its signature the placeholders could never be read back
    QString cause;
    if (QFileInfo(w.fileDir).isDir() && !AuxData::writeCacheSignature(w.fileDir, fpath, &cause) && needed)
        return w.fail(QStringLiteral("write the signature in ") + w.fileDir, cause);
    return true;
}

void ThreadDataSave::undoFileCache(Writing& w)
{
    if (w.madeFileDir)
        QDir(w.fileDir).removeRecursively();
    if (!w.aside.isEmpty())
        QDir().rename(w.aside, w.fileDir);
    w.madeFileDir = false;
    w.aside.clear();
}
