#include "data/ThreadDataSave.h"

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/ModeMng.h"
#include "core/Platform.h"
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

#include <algorithm>
#include <memory>

const char* const ThreadDataSave::VERSION_TEXT = "7_0";

ThreadDataSave::ThreadDataSave(Data* data, QString fpath, bool bCompData)
    : data(data), fpath(std::move(fpath)), bStop(false), bCompData(bCompData)
{
}

void ThreadDataSave::slotStop()
{
    bStop = true;
}

bool ThreadDataSave::replaceFile(const QString& src, const QString& dst)
{
    // rename(2) swaps the name over an existing file in one step: at every moment the target
    // holds either the old or the new contents
    return Platform::renamePath(src, dst) == Platform::RenameResult::Done;
}

namespace {

// Removes a cache folder with everything in it, the hidden ".sig" included.
void removeCacheFolder(const QString& dir)
{
    QDir(dir).removeRecursively();
}

} // namespace

void ThreadDataSave::run()
{
    const QString fname = AuxFile::fileName(fpath);
    const QString failText = tr("ERR Failed Write File %1").arg(fname);
    if (!data) {
        emit sig_StatusProgressEnd(failText);
        return;
    }
    const int mode = data->modeNumber();

    // A fresh name beside the target; the target itself is only ever replaced in one rename.
    const QString writePath = AuxFile::uniqueFilePath(fpath);
    QFile file(writePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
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
        if (file.isOpen())
            file.close();
        QFile::remove(writePath);
        QMutexLocker lock(&data->mutex);
        data->bModified = data->bModified || wasModified;
        emit sig_StatusProgressEnd(text);
    };

    std::unique_ptr<Node> full(newNodeForMode(mode));
    std::unique_ptr<Node> holder(newNodeForMode(mode));
    if (!full || !holder) {
        giveUp(failText);
        return;
    }

    const int nNodes = data->sNs.size();
    const int nEdges = data->sEs.size();
    const int total = nNodes + 2 * nEdges;
    const QString base = data->strDirBase;
    const bool relative = !base.isEmpty();
    const QDir baseDir(base);
    const bool cacheMode = data->isCacheMode();

    QDataStream ds(&file);
    ds.setVersion(AuxData::STREAM_VERSION);
    ds << QStringLiteral("RUVO_") + ModeMng::tag(mode) + QLatin1Char('_') + QLatin1String(VERSION_TEXT);
    ds << qint8(bCompData ? 1 : 0);
    data->writeHeader(ds);
    ds << qint32(total);
    ds << (relative ? base : QString());
    emit sig_progRange(0, total);

    auto writeRecord = [&](Node* record) {
        if (!relative) {
            record->write(ds);
            return;
        }
        const QString absPath = record->path;
        record->path = baseDir.relativeFilePath(absPath);
        record->write(ds);
        record->path = absPath;
    };

    // A complete save needs the contents of the nodes whose block is on disk: they are read
    // back from the cache folder one block file at a time, leaving the data set as it is.
    const QString ownDir = data->cacheDir();
    CacheRecordReader reader(data, ownDir);

    bool failed = false;
    QSet<QString> placeholderBlocks; // the block files that hold the placeholders' contents
    int c = 0;

    // ---- nodes
    ds << qint32(nNodes);
    for (int i = 0; i < nNodes && !failed; ++i) {
        if (i % 16 == 0) {
            if (bStop)
                break;
            emit sig_progVal(c);
        }
        Node* n = data->sNs.at(i);
        const bool onDisk = cacheMode && !data->isBlockInMemory(n);
        if (!bCompData) {
            const QString block = onDisk ? QString::number(n->nid / std::max(1, data->nCacheBlock)) : QString();
            if (onDisk && QFileInfo::exists(ownDir + QLatin1Char('/') + block)) {
                ds << qint8(0);
                holder->nid = n->nid;
                holder->write(ds);
                placeholderBlocks.insert(block);
            } else if (onDisk) {
                // its contents are not where a placeholder would find them: written in full
                Node* record = reader.record(n->nid);
                ds << qint8(1);
                if (record)
                    writeRecord(record);
                else
                    failed = true;
            } else {
                ds << qint8(1);
                full->clear();
                data->getNode(n, full.get());
                writeRecord(full.get());
            }
        } else if (onDisk) {
            Node* record = reader.record(n->nid);
            if (record)
                writeRecord(record);
            else
                failed = true; // the file would claim to be complete without this node
        } else {
            full->clear();
            data->getNode(n, full.get());
            writeRecord(full.get());
        }
        ++c;
    }
    full.reset();
    holder.reset();
    reader.release();

    // ---- edges
    if (!bStop && !failed) {
        ds << qint32(nEdges);
        for (int j = 0; j < nEdges; ++j) {
            if (j % 16 == 0) {
                if (bStop)
                    break;
                emit sig_progVal(c);
            }
            ds << *data->sEs.at(j);
            ++c;
        }
    }

    // ---- links: a triple (eid, nid, nid) per edge, written when its second node is met
    if (!bStop && !failed) {
        ds << qint32(nEdges);
        QHash<Edge*, qint32> pending;
        pending.reserve(nEdges);
        int written = 0;
        int pos = 0;
        for (int i = 0; i < nNodes && !bStop && written < nEdges; ++i) {
            Node* n = data->sNs.at(i);
            const QList<Edge*> es = data->mNEs.values(n);
            for (Edge* e : es) {
                if (pos % 16 == 0) {
                    if (bStop)
                        break;
                    emit sig_progVal(c);
                }
                ++pos;
                if (!data->sEs.contains(e))
                    continue;
                auto it = pending.find(e);
                if (it == pending.end()) {
                    pending.insert(e, n->nid);
                    continue;
                }
                ds << qint32(e->eid) << it.value() << qint32(n->nid);
                // remove by key: QHash::erase(iterator) walks the buckets for the next entry
                pending.remove(e);
                ++c;
                if (++written == nEdges)
                    break;
            }
        }
        for (; written < nEdges; ++written)
            ds << qint32(-1) << qint32(-1) << qint32(-1);
    }

    if (bStop) {
        giveUp(tr("%1 save abort").arg(fname));
        return;
    }
    bool ok = !failed && ds.status() == QDataStream::Ok && file.error() == QFileDevice::NoError;
    ok = ok && file.flush();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok) {
        giveUp(failText);
        return;
    }

    // ---- cache folder of the file: the block files its placeholders need, and its ".sig"
    // The data file gets a folder of its own, keyed by its path, with copies of those block
    // files. The data set keeps its own folder, so what it does later with its block files
    // (reading them back and deleting them when it leaves cache mode, clearing its cache)
    // never touches what the data file needs, and a "save as" leaves the older file's folder
    // alone. The folder of a file being replaced is only set aside until the final rename.
    QString fileDir, aside;
    bool madeFileDir = false;
    auto undoCache = [&]() {
        if (madeFileDir)
            removeCacheFolder(fileDir);
        if (!aside.isEmpty())
            QDir().rename(aside, fileDir);
    };
    if (!bCompData) {
        const QByteArray fileKey = AuxStr::md5OfText(fpath).toHex();
        fileDir = data->cacheDirOf(fileKey);
        const bool needed = !placeholderBlocks.isEmpty();
        if (QDir(ownDir).absolutePath() != QDir(fileDir).absolutePath()) {
            if (QFileInfo::exists(fileDir)) {
                aside = AuxFile::uniquePath(fileDir + QStringLiteral(".replaced"));
                if (!QDir().rename(fileDir, aside)) {
                    aside.clear();
                    giveUp(failText);
                    return;
                }
            }
            if (needed) {
                madeFileDir = QDir().mkpath(fileDir);
                bool copied = madeFileDir;
                for (auto it = placeholderBlocks.cbegin(); copied && it != placeholderBlocks.cend(); ++it)
                    copied = QFile::copy(ownDir + QLatin1Char('/') + *it, fileDir + QLatin1Char('/') + *it);
                if (!copied) {
                    undoCache();
                    giveUp(failText);
                    return;
                }
            }
        }
        // without its signature the placeholders could never be read back
        if (QFileInfo(fileDir).isDir() && !AuxData::writeCacheSignature(fileDir, fpath) && needed) {
            undoCache();
            giveUp(failText);
            return;
        }
    }

    if (writePath != fpath && !replaceFile(writePath, fpath)) {
        undoCache();
        giveUp(failText);
        return;
    }
    if (!aside.isEmpty())
        removeCacheFolder(aside); // the cache of the file just replaced
    emit sig_StatusProgressEnd(tr("%1 save end").arg(fname));
}
