#include "data/ThreadDataLoad.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/ModeMng.h"
#include "core/PlatformFile.h"
#include "data/AuxData.h"
#include "data/Data.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <limits>

// ---------------------------------------------------------------- CacheRecordReader

CacheRecordReader::CacheRecordReader(Data* data, const QString& dir, const QByteArray& key)
    : data(data), dir(dir), key(key)
{
}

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
    if (!readNodeCacheBlock(nodes, dir + QLatin1Char('/') + name, data->modeNumber(), key)) {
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
        index = data->scanCacheFolder(dir, key);
        bScanned = true;
    }
    const QString name = index.value(nid);
    if (name.isEmpty() || !load(name))
        return nullptr;
    return records.value(nid, nullptr);
}

// ---------------------------------------------------------------- ThreadDataLoad

namespace {

// Stored node ids from here up are renumbered like colliding ones. No data set makes that many
// nodes in its life, so such an id comes from a damaged or foreign file, and keeping it would
// leave too few ids (or none: the next id of 0x7fffffff overflows) for the nodes made later.
constexpr int kMaxKeptNid = 1 << 30;

// AuxFile::absolutePath without asking the system for the working folder when the path is
// absolute already (the same result; a search or a load makes every node path this way).
QString absoluteNodePath(const QString& path)
{
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : AuxFile::absolutePath(path);
}

// A path as the Windows program wrote it, with "/" for its separators.
QString fromWindows(const QString& path)
{
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

bool ThreadDataLoad::isWindowsRooted(const QString& path)
{
    return (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) ||
           path.startsWith(QLatin1String("//"));
}

ThreadDataLoad::Reading::Reading() = default;

ThreadDataLoad::Reading::~Reading()
{
    qDeleteAll(keptOrder);
    qDeleteAll(edges);
}

ThreadDataLoad::ThreadDataLoad(Data* data, QString fpath) : ThreadDataFile(data, std::move(fpath))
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
// The end texts of the readers built on this one, each under its reader's class name, so
// that the catalogue holds them there; this class's own are marked in endText.
[[maybe_unused]] const char* const kReaderEndTexts[] = {
    QT_TRANSLATE_NOOP("ThreadDataLoad_5_0", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadDataLoad_5_0", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadDataLoad_5_0", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadDataLoad_5_0", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadDataLoad_5_0",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
    QT_TRANSLATE_NOOP("ThreadBinFileLoad", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadBinFileLoad", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadBinFileLoad", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadBinFileLoad", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadBinFileLoad",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
    QT_TRANSLATE_NOOP("ThreadBinGroupLoad", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadBinGroupLoad", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadBinGroupLoad", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadBinGroupLoad", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadBinGroupLoad",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
    QT_TRANSLATE_NOOP("ThreadOpenCVFileLoad", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadOpenCVFileLoad", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadOpenCVFileLoad", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadOpenCVFileLoad", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadOpenCVFileLoad",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
    QT_TRANSLATE_NOOP("ThreadAvgHashFileLoad", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadAvgHashFileLoad", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadAvgHashFileLoad", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadAvgHashFileLoad", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadAvgHashFileLoad",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
    QT_TRANSLATE_NOOP("ThreadAvgHashGroupLoad", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadAvgHashGroupLoad", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadAvgHashGroupLoad", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadAvgHashGroupLoad", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadAvgHashGroupLoad",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
    QT_TRANSLATE_NOOP("ThreadOpenCVGroupLoad", "%1 load end"),
    QT_TRANSLATE_NOOP("ThreadOpenCVGroupLoad", "ERR Failed Open File %1"),
    QT_TRANSLATE_NOOP("ThreadOpenCVGroupLoad", "ERR UnSupport Format %1"),
    QT_TRANSLATE_NOOP("ThreadOpenCVGroupLoad", "%1 load abort"),
    QT_TRANSLATE_NOOP("ThreadOpenCVGroupLoad",
                      "%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"),
};
} // namespace

QString ThreadDataLoad::endText(End end, int lost, int all) const
{
    // The catalogue holds each reader's texts under its own class name.
    const char* context = metaObject()->className();
    const char* text = QT_TR_NOOP("%1 load end");
    switch (end) {
    case End::OpenFailed:
        text = QT_TR_NOOP("ERR Failed Open File %1");
        break;
    case End::Unsupported:
        text = QT_TR_NOOP("ERR UnSupport Format %1");
        break;
    case End::Stopped:
        text = QT_TR_NOOP("%1 load abort");
        break;
    case End::Partial:
        return QCoreApplication::translate(
                   context, QT_TR_NOOP("%1 load incomplete: %2 of %3 nodes of this file were in a cache that is gone"))
            .arg(fileName())
            .arg(lost)
            .arg(all);
    case End::Done:
        break;
    }
    return QCoreApplication::translate(context, text).arg(fileName());
}

ThreadDataFile* ThreadDataLoad::readerFor(Data* data, const QString& fpath)
{
    const QString magic = AuxData::readDataFileMagic(fpath);
    if (data && !magic.isEmpty()) {
        const QString prefix = QStringLiteral("RUVO_") + ModeMng::tag(data->modeNumber()) + QLatin1Char('_');
        const bool current = magic == prefix + QLatin1String("7_0") || magic == prefix + QLatin1String("6_0");
        if (!current) {
            if (ThreadDataFile* reader = newModeDataReader(data, magic, fpath))
                return reader;
        }
    }
    return new ThreadDataLoad(data, fpath);
}

bool ThreadDataLoad::failed(Reading& r, const QString& step, const QString& cause)
{
    r.failStep = step;
    r.failCause = cause;
    return false;
}

QString ThreadDataLoad::streamCause(const QDataStream& ds)
{
    QString status;
    switch (ds.status()) {
    case QDataStream::ReadPastEnd:
        status = QStringLiteral("the file ends inside it");
        break;
    case QDataStream::ReadCorruptData:
        status = QStringLiteral("damaged data");
        break;
    default:
        status = QStringLiteral("stream status %1").arg(int(ds.status()));
        break;
    }
    const QIODevice* device = ds.device();
    return device ? status + QStringLiteral(" (") + device->errorString() + QLatin1Char(')') : status;
}

void ThreadDataLoad::run()
{
    bSucceeded = false;
    bPartial = false;
    // never blocks: a fifo or a device in the file's place is refused as "not a regular file"
    QFile file;
    QString why = QStringLiteral("no data set");
    if (!data || !Platform::openRegularFile(file, fpath, &why)) {
        logFailure(QStringLiteral("open"), why);
        emit sig_StatusProgressEnd(endText(End::OpenFailed));
        return;
    }
    QDataStream ds(&file);
    ds.setVersion(AuxData::STREAM_VERSION);
    Reading r;
    beginReading(r);
    const bool read = readFile(ds, r);
    file.close();
    if (!read || bStop) {
        // nothing of the file enters the data set
        if (!r.failStep.isEmpty())
            logFailure(r.failStep, r.failCause);
        emit sig_StatusProgressEnd(endText(r.failStep.isEmpty() ? End::Stopped : End::Unsupported));
        return;
    }
    commit(r);
    bSucceeded = true;
    if (r.lostToCache > 0) {
        // the rest of the file is in, but it is not the file as it was saved
        bPartial = true;
        AuxLog::warning(QStringLiteral("%1 %2: %3 of %4 nodes of this file were in a cache that is gone (%5)")
                            .arg(QString::fromLatin1(metaObject()->className()), fpath)
                            .arg(r.lostToCache)
                            .arg(r.nodeEntries)
                            .arg(r.cache ? QStringLiteral("no block file of %1 holds them").arg(r.cacheDir)
                                         : QStringLiteral("no valid signature in %1").arg(r.cacheDir)));
        emit sig_StatusProgressEnd(endText(End::Partial, r.lostToCache, r.nodeEntries));
        return;
    }
    emit sig_StatusProgressEnd(endText(End::Done));
}

bool ThreadDataLoad::readFile(QDataStream& ds, Reading& r)
{
    return readPrologue(ds, r) && readNodes(ds, r) && readEdges(ds, r) && readLinks(ds, r);
}

void ThreadDataLoad::beginReading(Reading& r)
{
    r.mode = data->modeNumber();
    r.loadSafe = IniMng::getBool(IniKey::LOAD_SAFE);
    {
        QMutexLocker lock(&data->mutex);
        r.knownPaths.reserve(data->mPathNodes.size());
        for (auto it = data->mPathNodes.constBegin(); it != data->mPathNodes.constEnd(); ++it)
            r.knownPaths.insert(it.key());
    }
    // The cache folder that a save with placeholders tied to this file.
    const QByteArray fileKey = AuxStr::md5OfText(fpath).toHex();
    const QString fileCacheDir = data->cacheDirOf(fileKey);
    r.cacheDir = fileCacheDir;
    if (AuxData::isCacheSignatureValid(fileCacheDir, fpath))
        r.cache = std::make_unique<CacheRecordReader>(data, fileCacheDir, fileKey);
}

bool ThreadDataLoad::readPrologue(QDataStream& ds, Reading& r)
{
    QString magic;
    ds >> magic;
    if (ds.status() != QDataStream::Ok)
        return failed(r, QStringLiteral("magic"), streamCause(ds));
    const QString tag = ModeMng::tag(r.mode);
    const QString prefix = QStringLiteral("RUVO_") + tag + QLatin1Char('_');
    if (tag.isEmpty() || !magic.startsWith(prefix))
        return failed(r, QStringLiteral("magic"),
                      QStringLiteral("\"%1\" does not begin with \"%2\"").arg(magic.left(40), prefix));
    qint8 complete = 1;
    ds >> complete;
    r.complete = complete != 0;
    const QString version = magic.mid(prefix.size());
    if (!readModeHeader(version, ds, r))
        return failed(r, QStringLiteral("version"), QStringLiteral("version \"%1\" is not read here").arg(version));
    qint32 total = 0;
    ds >> total;
    r.total = total;
    progRange(0, total);
    return readBaseFolder(ds, r, true);
}

bool ThreadDataLoad::readBaseFolder(QDataStream& ds, Reading& r, bool reroot)
{
    QString base;
    ds >> base;
    if (ds.status() != QDataStream::Ok)
        return failed(r, QStringLiteral("header"), streamCause(ds));
    if (r.windowsPaths)
        base = fromWindows(base);
    const bool windows = r.windowsPaths && isWindowsRooted(base);
    if (reroot && !base.isEmpty() && (windows || !QFileInfo(base).isDir())) {
        if (windows)
            r.storedBase = base;
        base = rerootBase(base, fpath);
    }
    r.base = base;
    return true;
}

bool ThreadDataLoad::readModeHeader(const QString& version, QDataStream& ds, Reading& r)
{
    // Another version may have another layout (5_0 has edge keys of another type): read as
    // this one it would load garbage, so it is refused.
    if (version != QLatin1String("7_0") && version != QLatin1String("6_0"))
        return false;
    keepModeHeader(ds, version == QLatin1String("6_0"), r);
    return true;
}

void ThreadDataLoad::keepModeHeader(QDataStream& ds, bool v6, Reading& r)
{
    QIODevice* device = ds.device();
    const qint64 start = device ? device->pos() : -1;
    skipModeHeader(data, v6, ds);
    if (!device || ds.status() != QDataStream::Ok)
        return; // the steps after it fail on the stream
    const qint64 end = device->pos();
    if (end == start || !device->seek(start))
        return;
    const QByteArray bytes = device->read(end - start);
    if (bytes.size() != end - start) {
        ds.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    Data* d = data;
    r.applyHeader = [d, bytes, v6]() {
        QDataStream hs(bytes);
        hs.setVersion(AuxData::STREAM_VERSION);
        if (v6)
            d->readHeader6(hs);
        else
            d->readHeader(hs);
    };
}

bool ThreadDataLoad::readBlock(QDataStream& ds, Reading& r, const QString& what,
                               const std::function<bool()>& readRecord)
{
    qint32 n = 0;
    ds >> n;
    if (ds.status() != QDataStream::Ok)
        return failed(r, what + QStringLiteral(" count"), streamCause(ds));
    if (n < 0)
        return failed(r, what + QStringLiteral(" count"), QStringLiteral("negative count %1").arg(n));
    for (qint32 k = 0; k < n; ++k) {
        if (!goOn(k, r.count))
            return false;
        if (!readRecord())
            return failed(r, what + QStringLiteral(" record %1").arg(k), streamCause(ds));
        ++r.count;
    }
    return true;
}

bool ThreadDataLoad::readNodes(QDataStream& ds, Reading& r)
{
    const bool ok = readBlock(ds, r, QStringLiteral("node"), [&]() {
        bool placeholder = false;
        Node* node = readNodeEntry(ds, r, placeholder);
        if (!node)
            return false;
        keepNode(r, node, placeholder);
        return true;
    });
    if (r.cache)
        r.cache->release();
    return ok;
}

Node* ThreadDataLoad::readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder)
{
    std::unique_ptr<Node> node(newNodeForMode(r.mode));
    if (!node)
        return nullptr;
    qint8 inMemory = 1;
    if (!r.complete)
        ds >> inMemory;
    node->read(ds);
    if (ds.status() != QDataStream::Ok)
        return nullptr;
    placeholder = !r.complete && inMemory == 0;
    return node.release();
}

void ThreadDataLoad::keepNode(Reading& r, Node* node, bool placeholder)
{
    std::unique_ptr<Node> owned(node);
    const int storedNid = node->nid;
    bool keep = true;
    ++r.nodeEntries;
    if (placeholder) {
        // its contents are in the file's cache folder, if anywhere
        Node* record = r.cache ? r.cache->record(storedNid) : nullptr;
        if (record) {
            node->copyFrom(record);
            node->nid = storedNid;
            node->path = node->path.isEmpty() ? QString() : absoluteNodePath(node->path);
        } else {
            keep = false;
            ++r.lostToCache;
        }
    } else {
        node->path = node->path.isEmpty() ? QString() : placedPath(r, node->path);
    }
    if (keep) {
        keep = !node->path.isEmpty() && !r.knownPaths.contains(node->path) && !r.kept.contains(storedNid) &&
               !(r.loadSafe && !QFileInfo::exists(node->path)) && acceptNode(r, node);
    }
    if (!keep) {
        if (!r.kept.contains(storedNid))
            r.skipped.insert(storedNid);
        return;
    }
    r.knownPaths.insert(node->path);
    r.kept.insert(storedNid, node);
    r.keptOrder.append(owned.release());
}

bool ThreadDataLoad::acceptNode(const Reading&, const Node*) const
{
    return true;
}

QString ThreadDataLoad::placedPath(const Reading& r, const QString& stored)
{
    QString p = r.windowsPaths ? fromWindows(stored) : stored;
    if (r.windowsPaths && isWindowsRooted(p)) {
        // Found again only when it lay inside the stored base and the base was re-rooted;
        // anywhere else it is a file that is not here (never one below the working folder).
        const QString inside = r.storedBase.endsWith(QLatin1Char('/')) ? r.storedBase : r.storedBase + QLatin1Char('/');
        if (r.storedBase.isEmpty() || !p.startsWith(inside, Qt::CaseInsensitive))
            return QString();
        p = r.base + QLatin1Char('/') + p.mid(inside.size());
    } else if (!QDir::isAbsolutePath(p)) {
        // below no base folder a relative path stays as it was stored: made absolute it would
        // depend on the folder the program was started in
        if (r.base.isEmpty())
            return p;
        if (r.windowsPaths && isWindowsRooted(r.base))
            return QString(); // below a Windows base that was not re-rooted
        p = r.base + QLatin1Char('/') + p;
    }
    return absoluteNodePath(p);
}

bool ThreadDataLoad::readEdges(QDataStream& ds, Reading& r)
{
    return readBlock(ds, r, QStringLiteral("edge"), [&]() {
        auto e = std::make_unique<Edge>();
        readEdgeRecord(ds, *e);
        if (ds.status() != QDataStream::Ok)
            return false;
        // a later record with the same id replaces the earlier one
        const qint32 eid = e->eid;
        delete r.edges.value(eid, nullptr);
        r.edges.insert(eid, e.release());
        return true;
    });
}

void ThreadDataLoad::readEdgeRecord(QDataStream& ds, Edge& e)
{
    ds >> e;
}

bool ThreadDataLoad::readLinks(QDataStream& ds, Reading& r)
{
    return readBlock(ds, r, QStringLiteral("link"), [&]() {
        qint32 eid = 0, nid1 = 0, nid2 = 0;
        ds >> eid >> nid1 >> nid2;
        if (ds.status() != QDataStream::Ok)
            return false;
        linkTriple(r, eid, nid1, nid2);
        return true;
    });
}

void ThreadDataLoad::linkTriple(Reading& r, qint32 eid, qint32 nid1, qint32 nid2)
{
    if (r.dealt.contains(eid))
        return;
    r.dealt.insert(eid);
    Edge* e = r.edges.value(eid, nullptr);
    if (!e)
        return;
    // an edge at a node not kept, or from a node to itself, is deleted with the edges that no
    // triple linked
    if (nid1 == nid2 || r.skipped.contains(nid1) || r.skipped.contains(nid2) || !r.kept.contains(nid1) ||
        !r.kept.contains(nid2))
        return;
    r.links.append(Reading::Link{e, r.kept.value(nid1), r.kept.value(nid2)});
}

void ThreadDataLoad::commit(Reading& r)
{
    {
        QMutexLocker stopLock(&mutexStop);
        bCommitted = true;
        data->setAbort(false);
    }
    if (r.applyHeader)
        r.applyHeader();
    // every edge read that no valid triple linked
    QSet<Edge*> linked;
    linked.reserve(r.links.size());
    for (const Reading::Link& l : qAsConst(r.links))
        linked.insert(l.edge);
    for (Edge* e : qAsConst(r.edges)) {
        if (!linked.contains(e))
            delete e;
    }
    r.edges.clear();
    // the nodes get no stamp: what a data file says proves nothing about the disk now, so the
    // first delete that trusts them computes them again (ThreadDiskCheck)
    addToDataSet(r);
    fillPathMap(r);
    progRange(0, 0);
    data->indexLoadedNodes(r.kept);
    data->sortEdges(0);
}

void ThreadDataLoad::addToDataSet(Reading& r)
{
    // The data set does not take the file's cache key: the placeholders were filled from the
    // file's cache folder while reading, so nothing of it is needed any more, and with its key
    // the data set's later evictions would write over (and its clear delete) the block files
    // that the data file still depends on.
    QMutexLocker lock(&data->mutex);
    // a Windows base that was not re-rooted names nothing here
    data->strDirBase = r.windowsPaths && isWindowsRooted(r.base) ? QString() : r.base;

    QSet<int> used;
    used.reserve(data->sNs.size() + r.keptOrder.size());
    for (Node* n : data->sNs)
        used.insert(n->nid);
    for (Node* n : qAsConst(r.keptOrder)) {
        if (r.renumberAll || n->nid < 0 || n->nid >= kMaxKeptNid || used.contains(n->nid)) {
            n->nid = data->uniNID;
            if (data->uniNID < std::numeric_limits<int>::max()) // as Data::newNID
                ++data->uniNID;
        } else if (data->uniNID <= n->nid) {
            data->uniNID = n->nid + 1;
        }
        used.insert(n->nid);
        n->bDirty = false;
        data->sNs.append(n);
    }
    r.keptOrder.clear(); // the data set's now
    for (const Reading::Link& l : qAsConst(r.links)) {
        l.edge->eid = data->uniEID++;
        data->sEs.append(l.edge);
        data->mNEs.insert(l.a, l.edge);
        data->mNEs.insert(l.b, l.edge);
        data->nMemEdge += l.edge->memSize();
    }
    r.links.clear();
    data->bsEsSorted = false;
}

void ThreadDataLoad::fillPathMap(Reading& r)
{
    progRange(r.count, r.total + r.kept.size());
    qint64 k = 0;
    for (auto it = r.kept.constBegin(); it != r.kept.constEnd(); ++it, ++k) {
        reportProgress(k, r.count);
        QMutexLocker lock(&data->mutex);
        data->mPathNodes.insert(it.value()->path, it.value());
        ++r.count;
    }
}
