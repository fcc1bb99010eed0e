#include "data/ThreadDataLoad.h"

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/ModeMng.h"
#include "data/AuxData.h"
#include "data/Data.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

// ---------------------------------------------------------------- CacheRecordReader

CacheRecordReader::CacheRecordReader(Data* data, const QString& dir) : data(data), dir(dir) {}

CacheRecordReader::~CacheRecordReader()
{
    release();
}

void CacheRecordReader::release()
{
    qDeleteAll(records);
    records.clear();
    current.clear();
}

bool CacheRecordReader::load(const QString& name)
{
    if (name == current)
        return true;
    release();
    current = name;
    QList<Node*> nodes;
    if (!readNodeCacheBlock(nodes, dir + QLatin1Char('/') + name, data->modeNumber())) {
        qDeleteAll(nodes);
        return false;
    }
    for (Node* n : nodes) {
        if (records.contains(n->nid))
            delete records.take(n->nid);
        records.insert(n->nid, n);
    }
    return true;
}

Node* CacheRecordReader::record(int nid)
{
    if (!data || nid < 0)
        return nullptr;
    // Block files are named by block number; try the block the nid falls in first.
    int block = data->nCacheBlock;
    if (!data->isCacheMode())
        block = IniMng::getInt(IniKey::N_CACHE_BLOCK);
    if (block >= 1) {
        const QString name = QString::number(nid / block);
        if (QFileInfo::exists(dir + QLatin1Char('/') + name) && load(name) && records.contains(nid))
            return records.value(nid);
    }
    if (!bScanned) {
        index = data->scanCacheFolder(dir);
        bScanned = true;
    }
    const QString name = index.value(nid);
    if (name.isEmpty() || !load(name))
        return nullptr;
    return records.value(nid, nullptr);
}

// ---------------------------------------------------------------- ThreadDataLoad

ThreadDataLoad::ThreadDataLoad(Data* data, QString fpath) : data(data), fpath(std::move(fpath)), bStop(false)
{
    if (data)
        data->setAbort(false);
}

void ThreadDataLoad::slotStop()
{
    QMutexLocker lock(&mutexStop);
    bStop = true;
    if (data && !bCommitted)
        data->setAbort(true);
}

QString ThreadDataLoad::rerootBase(const QString& base, const QString& fpath)
{
    const QString p = AuxFile::parentPath(AuxFile::absolutePath(fpath));
    const QStringList a = p.split(QLatin1Char('/'));
    const QStringList b = base.split(QLatin1Char('/'));
    // the last folder name of the file's folder that the stored base also holds
    for (int i = a.size() - 1; i >= 0; --i) {
        if (a.at(i).isEmpty())
            continue;
        for (int j = b.size() - 1; j >= 0; --j) {
            if (a.at(i) == b.at(j))
                return (a.mid(0, i + 1) + b.mid(j + 1)).join(QLatin1Char('/'));
        }
    }
    return p;
}

namespace {

// AuxFile::absolutePath without asking the system for the working folder when the path is
// absolute already (the same result; a search or a load makes every node path this way).
QString absoluteNodePath(const QString& path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : AuxFile::absolutePath(path);
}

struct Link
{
    Edge* edge;
    Node* a;
    Node* b;
};

} // namespace

void ThreadDataLoad::run()
{
    const QString fname = AuxFile::fileName(fpath);
    QFile file(fpath);
    if (!data || !file.open(QIODevice::ReadOnly)) {
        emit sig_StatusProgressEnd(tr("ERR Failed Open File %1").arg(fname));
        return;
    }
    const QString unsupported = tr("ERR UnSupport Format %1").arg(fname);
    const int mode = data->modeNumber();

    // The cache folder that a save with placeholders tied to this file.
    const QByteArray fileKey = AuxStr::md5OfText(fpath).toHex();
    const QString fileCacheDir = data->cacheDirOf(fileKey);
    const bool bSigValid = AuxData::isCacheSignatureValid(fileCacheDir, fpath);

    QDataStream ds(&file);
    ds.setVersion(AuxData::STREAM_VERSION);
    QString magic;
    ds >> magic;
    const QString tag = ModeMng::tag(mode);
    const QString prefix = QStringLiteral("RUVO_") + tag + QLatin1Char('_');
    if (ds.status() != QDataStream::Ok || tag.isEmpty() || !magic.startsWith(prefix)) {
        emit sig_StatusProgressEnd(unsupported);
        return;
    }
    const QString version = magic.mid(prefix.size());

    qint8 complete = 1;
    ds >> complete;
    if (version == QLatin1String("7_0"))
        data->readHeader(ds);
    else if (version == QLatin1String("6_0"))
        data->readHeader6(ds);

    const bool bLoadSafe = IniMng::getBool(IniKey::LOAD_SAFE);
    qint32 total = 0;
    ds >> total;
    emit sig_progRange(0, total);
    QString base;
    ds >> base;
    if (!base.isEmpty() && !QFileInfo(base).isDir())
        base = rerootBase(base, fpath);
    const bool relative = !base.isEmpty();

    QSet<QString> knownPaths;
    {
        QMutexLocker lock(&data->mutex);
        for (auto it = data->mPathNodes.constBegin(); it != data->mPathNodes.constEnd(); ++it)
            knownPaths.insert(it.key());
    }

    QList<Node*> keptOrder;     // the nodes kept, in file order
    QMap<int, Node*> kept;      // nid as stored -> node kept for it
    QSet<int> skipped;          // nids as stored of the entries not kept
    QMap<int, Edge*> readEdges; // eid as stored -> edge read
    QSet<int> dealt;            // eids the link block has dealt with
    QList<Link> links;
    bool bCorrupt = false;
    int c = 0;

    // ---- nodes
    CacheRecordReader cache(data, fileCacheDir);
    qint32 nNodes = 0;
    ds >> nNodes;
    if (ds.status() != QDataStream::Ok || nNodes < 0)
        bCorrupt = true;
    for (qint32 k = 0; k < nNodes && !bCorrupt; ++k) {
        if (bStop)
            break;
        if (k % 16 == 0) {
            emit sig_progVal(c);
            if (bStop)
                break;
        }
        Node* node = newNodeForMode(mode);
        if (!node) {
            bCorrupt = true;
            break;
        }
        qint8 inMemory = 1;
        if (complete == 0)
            ds >> inMemory;
        node->read(ds);
        if (ds.status() != QDataStream::Ok) {
            delete node;
            bCorrupt = true;
            break;
        }
        ++c;
        const int storedNid = node->nid;
        bool keep = true;
        if (complete == 0 && inMemory == 0) {
            // a placeholder: its contents are in the file's cache folder, if anywhere
            Node* record = bSigValid ? cache.record(storedNid) : nullptr;
            if (record) {
                node->copyFrom(record);
                node->nid = storedNid;
            } else {
                keep = false;
            }
        } else if (node->path.isEmpty()) {
            keep = false;
        } else if (relative && !QDir::isAbsolutePath(node->path)) {
            node->path = base + QLatin1Char('/') + node->path;
        }
        if (keep) {
            node->path = absoluteNodePath(node->path);
            if (node->path.isEmpty() || knownPaths.contains(node->path) || kept.contains(storedNid) ||
                (bLoadSafe && !QFileInfo::exists(node->path)))
                keep = false;
        }
        if (!keep) {
            if (!kept.contains(storedNid))
                skipped.insert(storedNid);
            delete node;
            continue;
        }
        knownPaths.insert(node->path);
        kept.insert(storedNid, node);
        keptOrder.append(node);
    }
    cache.release();

    // ---- edges
    if (!bStop && !bCorrupt) {
        qint32 nEdges = 0;
        ds >> nEdges;
        if (ds.status() != QDataStream::Ok || nEdges < 0)
            bCorrupt = true;
        for (qint32 k = 0; k < nEdges && !bCorrupt; ++k) {
            if (k % 16 == 0) {
                if (bStop)
                    break;
                emit sig_progVal(c);
            }
            auto* e = new Edge;
            ds >> *e;
            if (ds.status() != QDataStream::Ok) {
                delete e;
                bCorrupt = true;
                break;
            }
            ++c;
            delete readEdges.value(e->eid, nullptr);
            readEdges.insert(e->eid, e);
        }
    }

    // ---- links
    if (!bStop && !bCorrupt) {
        qint32 nLinks = 0;
        ds >> nLinks;
        if (ds.status() != QDataStream::Ok || nLinks < 0)
            bCorrupt = true;
        for (qint32 k = 0; k < nLinks && !bCorrupt; ++k) {
            if (k % 16 == 0) {
                if (bStop)
                    break;
                emit sig_progVal(c);
            }
            qint32 eid = 0, nid1 = 0, nid2 = 0;
            ds >> eid >> nid1 >> nid2;
            if (ds.status() != QDataStream::Ok) {
                bCorrupt = true;
                break;
            }
            ++c;
            if (dealt.contains(eid))
                continue;
            dealt.insert(eid);
            Edge* e = readEdges.value(eid, nullptr);
            if (!e)
                continue;
            if (skipped.contains(nid1) || skipped.contains(nid2) || !kept.contains(nid1) || !kept.contains(nid2))
                continue; // deleted with the edges that no triple linked
            links.append(Link{e, kept.value(nid1), kept.value(nid2)});
        }
    }

    if (bStop || bCorrupt) {
        // nothing of the file enters the data set
        qDeleteAll(keptOrder);
        qDeleteAll(readEdges);
        emit sig_StatusProgressEnd(bCorrupt ? unsupported : tr("%1 load end").arg(fname));
        return;
    }
    // every edge read that no valid triple linked
    {
        QSet<Edge*> linked;
        for (const Link& l : links)
            linked.insert(l.edge);
        for (Edge* e : qAsConst(readEdges)) {
            if (!linked.contains(e))
                delete e;
        }
    }

    // ---- commit
    {
        QMutexLocker stopLock(&mutexStop);
        bCommitted = true;
        data->setAbort(false);
    }
    // The data set does not take the file's cache key: the placeholders were filled from the
    // file's cache folder above, so nothing of it is needed any more, and with its key the
    // data set's later evictions would write over (and its clear delete) the block files
    // that the data file still depends on.
    {
        QMutexLocker lock(&data->mutex);
        data->strDirBase = base;

        QSet<int> used;
        used.reserve(data->sNs.size() + keptOrder.size());
        for (Node* n : data->sNs)
            used.insert(n->nid);
        for (Node* n : qAsConst(keptOrder)) {
            if (used.contains(n->nid) || n->nid < 0)
                n->nid = data->uniNID++;
            else if (data->uniNID <= n->nid)
                data->uniNID = n->nid + 1;
            used.insert(n->nid);
            n->bDirty = false;
            data->sNs.append(n);
        }
        for (const Link& l : qAsConst(links)) {
            l.edge->eid = data->uniEID++;
            data->sEs.append(l.edge);
            data->mNEs.insert(l.a, l.edge);
            data->mNEs.insert(l.b, l.edge);
            data->nMemEdge += l.edge->memSize();
        }
        data->bsEsSorted = false;
    }
    emit sig_progRange(c, total + kept.size());
    {
        int k = 0;
        for (auto it = kept.constBegin(); it != kept.constEnd(); ++it, ++k) {
            if (k % 16 == 0)
                emit sig_progVal(c);
            QMutexLocker lock(&data->mutex);
            data->mPathNodes.insert(it.value()->path, it.value());
            ++c;
        }
    }
    emit sig_progRange(0, 0);
    data->indexLoadedNodes(kept);
    file.close();
    data->sortEdges(0);
    emit sig_StatusProgressEnd(tr("%1 load end").arg(fname));
}
