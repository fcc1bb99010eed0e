// The node cache blocks of Data: cache folders, block files, entering and leaving cache mode,
// eviction under the memory budget and the clearing of cache files.

#include "data/Data.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/AuxData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

namespace {

// A block file begins with this text and the key of the cache folder it was written for, so
// that a block is never read back into a data set (or a data file) it does not belong to.
const QString kBlockMagic = QStringLiteral("RUVO_CACHE_BLOCK");

// The keys of the data sets' own folders begin with this (a data file's folder is keyed by the
// MD5 of its path, hexadecimal digits only).
const QByteArray kOwnKeyPrefix = QByteArrayLiteral("ds-");

// A block file names a number of records that the stream must be able to hold at least one
// byte each of; anything above this is a damaged count.
constexpr qint32 kMaxBlockRecords = 1 << 24;

bool isBlockFileName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// Logs the step at which a block file could not be read or written, with the file's own
// account of the cause and the system's (a write cut short by a full disk leaves the file's
// account empty); false, for the caller to return. The caller clears errno before the
// operation and logs right after the step that failed.
bool logFailure(const char* what, const QString& step, const QFileDevice& file)
{
    const int err = errno;
    QString cause = file.errorString();
    if (err != 0)
        cause += QStringLiteral(" (%1)").arg(qt_error_string(err));
    AuxLog::warning(
        QStringLiteral("Failed %1 cache block %2: %3: %4").arg(QLatin1String(what), file.fileName(), step, cause));
    return false;
}

// The stream's state for the log.
QString streamStep(const char* step, const QDataStream& s)
{
    return QStringLiteral("%1 (stream status %2)").arg(QLatin1String(step)).arg(int(s.status()));
}

// Reads the head of a block file: false, logged, when it is not a block file of the cache
// folder of that key. A block written before blocks had a head begins with its record count;
// it is read as such only in the folder of a saved data file (whose signature names the file
// it belongs to), never in a data set's own folder, and the stream is put back to its start.
bool readBlockHead(QDataStream& s, const QByteArray& key, const QFile& file)
{
    QString magic;
    QByteArray owner;
    s >> magic >> owner;
    if (s.status() != QDataStream::Ok || magic != kBlockMagic) {
        if (!key.startsWith(kOwnKeyPrefix) && s.device() && s.device()->seek(0)) {
            s.resetStatus();
            AuxLog::info(QStringLiteral("cache block %1 has no head: read as a block of an earlier version")
                             .arg(file.fileName()));
            return true;
        }
        AuxLog::warning(QStringLiteral("Failed read cache block %1: not a cache block file").arg(file.fileName()));
        return false;
    }
    if (owner != key) {
        AuxLog::warning(QStringLiteral("Refused cache block %1: it belongs to the cache folder \"%2\", not to \"%3\"")
                            .arg(file.fileName(), AuxData::bytesToText(owner.left(64)), AuxData::bytesToText(key)));
        return false;
    }
    return true;
}

// Nodes of the block file, read with prototypes cloned from proto; false on any failure.
bool readRecords(const QString& fpath, const QByteArray& key, const Node* proto, int mode, QList<Node*>& out)
{
    out.clear();
    errno = 0;
    QFile file(fpath);
    if (!file.open(QIODevice::ReadOnly))
        return logFailure("read", QStringLiteral("open"), file);
    QDataStream s(&file);
    s.setVersion(AuxData::STREAM_VERSION);
    if (!readBlockHead(s, key, file))
        return false;
    qint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || n < 0 || n > kMaxBlockRecords || n > file.size())
        return logFailure("read", streamStep("record count", s) + QStringLiteral(" %1").arg(n), file);
    for (qint32 i = 0; i < n; ++i) {
        Node* node = proto ? cloneNode(proto) : nullptr;
        if (!node)
            node = newNodeForMode(mode);
        if (!node)
            break;
        node->read(s);
        out.append(node);
        if (s.status() != QDataStream::Ok)
            break;
    }
    if (out.size() != n || s.status() != QDataStream::Ok) {
        const QString step = s.status() == QDataStream::Ok // the stream is fine: no node could be made
                                 ? QStringLiteral("make a node of mode %1").arg(mode)
                                 : streamStep("record", s) + QStringLiteral(" %1 of %2").arg(out.size()).arg(n);
        qDeleteAll(out);
        out.clear();
        return logFailure("read", step, file);
    }
    return true;
}

} // namespace

// ---- free block file functions ----

bool writeNodeCacheBlock(const QList<Node*>& nodes, const QString& fpath, const QByteArray& key)
{
    errno = 0;
    QFile file(fpath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return logFailure("write", QStringLiteral("open"), file);
    QDataStream s(&file);
    s.setVersion(AuxData::STREAM_VERSION);
    s << kBlockMagic << key;
    s << qint32(nodes.size());
    for (const Node* n : nodes)
        n->write(s);
    if (s.status() != QDataStream::Ok)
        return logFailure("write", streamStep("records", s), file);
    if (!file.flush())
        return logFailure("write", QStringLiteral("flush"), file);
    file.close();
    if (file.error() != QFileDevice::NoError)
        return logFailure("write", QStringLiteral("close"), file);
    return true;
}

bool readNodeCacheBlock(QList<Node*>& nodes, const QString& fpath, int mode, const QByteArray& key)
{
    errno = 0;
    QFile file(fpath);
    if (!file.open(QIODevice::ReadOnly))
        return logFailure("read", QStringLiteral("open"), file);
    QDataStream s(&file);
    s.setVersion(AuxData::STREAM_VERSION);
    if (!readBlockHead(s, key, file))
        return false;
    qint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || n < 0 || n > kMaxBlockRecords || n > file.size())
        return logFailure("read", streamStep("record count", s) + QStringLiteral(" %1").arg(n), file);
    while (nodes.size() < n) {
        Node* node = newNodeForMode(mode);
        if (!node)
            return logFailure("read", QStringLiteral("make a node of mode %1").arg(mode), file);
        nodes.append(node);
    }
    while (nodes.size() > n)
        delete nodes.takeLast();
    for (Node* node : nodes)
        node->read(s);
    if (s.status() != QDataStream::Ok)
        return logFailure("read", streamStep("records", s), file);
    return true;
}

bool copyNodeCacheBlock(const QString& from, const QByteArray& fromKey, const QString& to, const QByteArray& toKey)
{
    errno = 0;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return logFailure("read", QStringLiteral("open"), in);
    QDataStream s(&in);
    s.setVersion(AuxData::STREAM_VERSION);
    if (!readBlockHead(s, fromKey, in))
        return false;
    const QByteArray records = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return logFailure("read", QStringLiteral("records"), in);
    errno = 0;
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return logFailure("write", QStringLiteral("open"), out);
    QDataStream o(&out);
    o.setVersion(AuxData::STREAM_VERSION);
    o << kBlockMagic << toKey;
    if (o.status() != QDataStream::Ok || out.write(records) != records.size())
        return logFailure("write", QStringLiteral("records"), out);
    if (!out.flush())
        return logFailure("write", QStringLiteral("flush"), out);
    out.close();
    if (out.error() != QFileDevice::NoError)
        return logFailure("write", QStringLiteral("close"), out);
    return true;
}

// ---- folders and names ----

bool Data::hasNoCacheKey()
{
    QMutexLocker lock(&mutex);
    return cacheKey.isEmpty();
}

bool Data::isBlockInMemory(Node* node)
{
    QMutexLocker lock(&mutex);
    return isBlockInMemoryNoLock(node);
}

bool Data::isBlockInMemoryNoLock(Node* node) const
{
    return !mNodeBlockFile.contains(node);
}

QString Data::cacheDirOf(const QByteArray& key) const
{
    const QString base = IniMng::getCachePath() + QLatin1Char('/') + QString::number(imode);
    if (key.isEmpty())
        return base + QStringLiteral("/_default");
    return base + QLatin1Char('/') + AuxData::bytesToText(key);
}

QString Data::cacheDir() const
{
    // the folder held stays the data set's own even when the cache path setting changes
    return cacheLock ? cacheLockDir : cacheDirOf(cacheKey);
}

QString Data::cacheBlockFile(int block) const
{
    return cacheDir() + QLatin1Char('/') + QString::number(block);
}

// ---- the own cache folder ----
//
// Each data set writes its blocks into a folder of its own, CACHE_MEM_PATH/imode/ds-<random>,
// and holds the lock file CACHE_MEM_PATH/imode/ds-<random>.lock beside it for as long as it
// uses the folder: another data set, of this process or of another copy of the program, never
// picks the same folder, and a folder whose lock is held is never cleared. The lock is taken
// before the folder is made and given up after it is removed, so a folder without a held lock
// belongs to nobody. A lock left by a process that ended without giving it up is stale (its
// process is gone); the folder under it is cleared by the next data set that claims a folder.

namespace {

QString lockFileOf(const QString& parent, const QByteArray& key)
{
    return parent + QLatin1Char('/') + AuxData::bytesToText(key) + QStringLiteral(".lock");
}

// Only the lock's process counts, however old the lock is: a long run keeps its folder.
std::unique_ptr<QLockFile> newCacheLock(const QString& fpath)
{
    auto lock = std::make_unique<QLockFile>(fpath);
    lock->setStaleLockTime(0);
    return lock;
}

// Clears the own folders of the mode entry's folder that no live data set holds.
void sweepAbandonedFolders(const QString& parent, const QByteArray& ownKey)
{
    QSet<QString> keys;
    const QStringList names =
        QDir(parent).entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    const QString prefix = QString::fromLatin1(kOwnKeyPrefix);
    for (QString name : names) {
        if (!name.startsWith(prefix))
            continue;
        if (name.endsWith(QLatin1String(".lock")))
            name.chop(5);
        else if (name.contains(QLatin1Char('.')))
            continue; // QLockFile's own helper files
        keys.insert(name);
    }
    keys.remove(AuxData::bytesToText(ownKey));
    for (const QString& key : qAsConst(keys)) {
        const std::unique_ptr<QLockFile> lock = newCacheLock(lockFileOf(parent, key.toUtf8()));
        if (!lock->tryLock(0))
            continue; // in use
        const QString dir = parent + QLatin1Char('/') + key;
        if (QFileInfo(dir).isDir()) {
            if (QDir(dir).removeRecursively())
                AuxLog::info(QStringLiteral("Removed the cache folder %1 that no running program uses").arg(dir));
            else
                AuxLog::warning(QStringLiteral("Failed remove the abandoned cache folder %1").arg(dir));
        }
        lock->unlock();
    }
}

} // namespace

QByteArray Data::newCacheKey()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return kOwnKeyPrefix + QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex();
}

bool Data::claimCacheFolderNoLock()
{
    if (cacheLock) {
        if (QDir().mkpath(cacheLockDir))
            return true;
        AuxLog::warning(
            QStringLiteral("Failed make the cache folder %1 (%2)").arg(cacheLockDir, qt_error_string(errno)));
        return false;
    }
    const QString parent = IniMng::getCachePath() + QLatin1Char('/') + QString::number(imode);
    if (!QDir().mkpath(parent)) {
        AuxLog::warning(QStringLiteral("Failed make the cache folder %1 (%2)").arg(parent, qt_error_string(errno)));
        return false;
    }
    // A key that another data set holds is never shared: a fresh one is drawn.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (cacheKey.isEmpty() || attempt > 0)
            cacheKey = newCacheKey();
        std::unique_ptr<QLockFile> lock = newCacheLock(lockFileOf(parent, cacheKey));
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue;
            AuxLog::warning(QStringLiteral("Failed lock the cache folder %1 (lock error %2)")
                                .arg(cacheDirOf(cacheKey))
                                .arg(int(lock->error())));
            cacheKey.clear();
            return false;
        }
        const QString dir = cacheDirOf(cacheKey);
        if (!QDir().mkpath(dir)) {
            AuxLog::warning(QStringLiteral("Failed make the cache folder %1 (%2)").arg(dir, qt_error_string(errno)));
            lock->unlock();
            cacheKey.clear();
            return false;
        }
        cacheLock = std::move(lock);
        cacheLockDir = dir;
        sweepAbandonedFolders(parent, cacheKey);
        return true;
    }
    AuxLog::warning(QStringLiteral("Failed find a free cache folder in %1").arg(parent));
    cacheKey.clear();
    return false;
}

void Data::releaseCacheFolderNoLock()
{
    if (cacheLock) {
        // Its blocks belong to this data set alone (a data file saved using the cache has a
        // folder of its own); once the data set lets the folder go, nobody reads them.
        if (QFileInfo(cacheLockDir).isDir() && !QDir(cacheLockDir).removeRecursively())
            AuxLog::warning(QStringLiteral("Failed remove the cache folder %1").arg(cacheLockDir));
        cacheLock->unlock();
        cacheLock.reset();
        cacheLockDir.clear();
    }
    cacheKey.clear();
}

int Data::blocksOnDisk()
{
    QMutexLocker lock(&mutex);
    return mBlockFile.size();
}

// ---- entering and leaving cache mode ----

bool Data::setCacheMode(bool on)
{
    if (on) {
        QMutexLocker lock(&mutex);
        bOnMemory = false;
        // Block files are named by block number: while some are on disk the block size stays.
        if (mBlockFile.isEmpty())
            nCacheBlock = std::max(1, IniMng::getInt(IniKey::N_CACHE_BLOCK));
        mCacheBlock.clear();
        lCacheBlock.clear();
        mCountedBlockNodes.clear();
        nMemNode = 0;

        // Full blocks by node id; the nodes of later ids always stay in memory. A block whose
        // file is already on disk, or whose nodes are there, is not counted again.
        const int k = sNs.size() / nCacheBlock;
        QVector<QVector<Node*>> members(k);
        for (Node* n : sNs) {
            if (mNodeBlockFile.contains(n) || n->nid < 0)
                continue;
            const int b = n->nid / nCacheBlock;
            if (b < k)
                members[b].append(n);
        }
        for (int b = 0; b < k; ++b) {
            if (members[b].isEmpty() || mBlockFile.contains(QString::number(b)))
                continue;
            qint64 sum = 0;
            for (const Node* n : members[b])
                sum += n->memSize();
            mCacheBlock.insert(b, sum);
            mCountedBlockNodes.insert(b, members[b]);
            nMemNode += sum;
            lCacheBlock.prepend(b);
        }
        return evictBlocks();
    }

    QList<Node*> lost, restored;
    bool result;
    {
        QMutexLocker lock(&mutex);
        bOnMemory = true;
        result = readBackBlocksNoLock(lost, restored);
        mCacheBlock.clear();
        lCacheBlock.clear();
        mCountedBlockNodes.clear();
        nMemNode = 0;
    }
    // After the lock: the mode's operations take its own lock before this one.
    for (Node* n : restored)
        reindexNode(n);
    keepLostNodes(lost);
    return result;
}

bool Data::evictBlocks()
{
    const quint64 budget = quint64(IniMng::getInt64(IniKey::CACHE_APP_MAX_SIZE));
    while (true) {
        if (lCacheBlock.size() <= 4)
            return true;
        if (quint64(nMemNode + nMemEdge) <= budget)
            return true;
        const int c = lCacheBlock.takeLast();
        const QVector<Node*> nodes = mCountedBlockNodes.value(c);
        const QString name = QString::number(c);

        // Every counted block is written: a file of that name that this data set did not
        // write (counted blocks never have one of its own) is not trusted.
        if (!claimCacheFolderNoLock()) {
            AuxLog::warning(QStringLiteral("Cache block %1 stays in memory").arg(c));
            return false;
        }
        const QString fpath = cacheDir() + QLatin1Char('/') + name;
        if (!writeNodeCacheBlock(QList<Node*>(nodes.begin(), nodes.end()), fpath, cacheKey)) {
            // the cause is logged; what is left of the file holds nothing of use
            QFile part(fpath);
            if (part.exists() && !part.remove())
                AuxLog::warning(QStringLiteral("Failed remove cache block %1: %2").arg(fpath, part.errorString()));
            AuxLog::warning(QStringLiteral("Cache block %1 stays in memory").arg(c));
            return false;
        }
        CacheBlockFile rec;
        rec.fileName = name;
        for (Node* n : nodes) {
            rec.nodes.append(n);
            rec.storedNids.append(n->nid);
            rec.nids.append(n->nid);
            rec.paths.append(n->path);
            mNodeBlockFile.insert(n, name);
        }
        mBlockFile.insert(name, rec);
        nMemNode -= mCacheBlock.take(c);
        mCountedBlockNodes.remove(c);
        for (Node* n : nodes)
            n->clear();
    }
}

bool Data::readBackBlocksNoLock(QList<Node*>& lost, QList<Node*>& restored)
{
    bool ok = true;
    // Ascending block order; numbered files first in numeric order.
    QStringList names = mBlockFile.keys();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const bool na = isBlockFileName(a), nb = isBlockFileName(b);
        if (na != nb)
            return na;
        if (na && a.size() != b.size())
            return a.size() < b.size();
        return a < b;
    });
    for (const QString& name : names)
        ok = readBackBlockNoLock(name, lost, restored) && ok;
    return ok;
}

bool Data::readBackBlockNoLock(const QString& fileName, QList<Node*>& lost, QList<Node*>& restored)
{
    const CacheBlockFile rec = mBlockFile.take(fileName);
    const QString fpath = cacheDir() + QLatin1Char('/') + fileName;

    // The nodes still in the data set, with the nid their record carries in the file.
    QHash<int, Node*> wanted;
    const Node* proto = nullptr;
    for (int i = 0; i < rec.nodes.size(); ++i) {
        Node* n = rec.nodes.at(i);
        if (!n)
            continue;
        mNodeBlockFile.remove(n);
        if (!sNs.contains(n) || n->nid != rec.nids.at(i))
            continue; // left the data set without telling the bookkeeping
        wanted.insert(rec.storedNids.at(i), n);
        if (!proto)
            proto = n;
    }

    QList<Node*> records;
    bool readable = readRecords(fpath, cacheKey, proto, modeNumber(), records);
    if (readable && records.size() != rec.nodes.size())
        readable = false; // not the file this data set wrote
    QHash<int, Node*> byNid;
    for (Node* r : records)
        byNid.insert(r->nid, r);
    if (readable) {
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            if (!byNid.contains(it.key())) {
                readable = false;
                break;
            }
        }
    }

    if (!readable) {
        // The file may hold the only copy of these nodes: it is kept aside, never deleted.
        QFile file(fpath);
        if (file.exists()) {
            const QString aside = AuxFile::uniquePath(fpath + QStringLiteral(".unreadable"));
            if (file.rename(aside))
                AuxLog::warning(QStringLiteral("Failed read cache block %1, kept as %2").arg(fpath, aside));
            else
                AuxLog::warning(QStringLiteral("Failed read cache block %1, and failed keep it as %2: %3")
                                    .arg(fpath, aside, file.errorString()));
        } else {
            AuxLog::warning(QStringLiteral("Failed read cache block %1, file missing").arg(fpath));
        }
        qDeleteAll(records);
        // Block by block, and within a block last node first.
        for (int i = rec.nodes.size() - 1; i >= 0; --i) {
            Node* n = rec.nodes.at(i);
            if (n && wanted.value(rec.storedNids.at(i)) == n) {
                // Still filed under the path it had: the mode's removeNode finds the entry by it.
                if (n->path.isEmpty())
                    n->path = rec.paths.value(i);
                lost.append(n);
            }
        }
        return false;
    }

    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        Node* n = it.value();
        const int keep = n->nid;
        n->copyFrom(byNid.value(it.key()));
        n->nid = keep;
        n->bDirty = false;
        // An evicted node stayed filed under its path; one filed under another path while its
        // block was on disk is filed again under the path it gets back, and the mode must
        // file it too.
        if (mPathNodes.value(n->path, nullptr) != n) {
            auto stale = mPathNodes.find(QString());
            if (stale != mPathNodes.end() && stale.value() == n)
                mPathNodes.erase(stale);
            if (!mPathNodes.contains(n->path))
                mPathNodes.insert(n->path, n);
            else
                AuxLog::warning(QStringLiteral("Cached node %1 is in the data set twice").arg(n->path));
            restored.append(n);
        }
    }
    qDeleteAll(records);
    QFile file(fpath);
    if (!file.remove())
        AuxLog::warning(QStringLiteral("Failed remove cache block %1: %2").arg(fpath, file.errorString()));
    return true;
}

void Data::detachFromBlockFileNoLock(Node* node)
{
    auto it = mNodeBlockFile.find(node);
    if (it == mNodeBlockFile.end())
        return;
    auto rt = mBlockFile.find(it.value());
    if (rt != mBlockFile.end()) {
        for (Node*& n : rt->nodes) {
            if (n == node)
                n = nullptr;
        }
    }
    mNodeBlockFile.erase(it);
}

QMap<int, QString> Data::scanCacheFolder(const QString& dir, const QByteArray& key) const
{
    QMap<int, QString> out;
    // Records are read with the type of this data set's nodes.
    const Node* proto = sNs.isEmpty() ? nullptr : sNs.first();
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (!isBlockFileName(name))
            continue;
        QList<Node*> records;
        if (!readRecords(dir + QLatin1Char('/') + name, key, proto, modeNumber(), records))
            continue;
        for (Node* r : records) {
            out.insert(r->nid, name);
            delete r;
        }
    }
    return out;
}

// ---- clearing ----

void Data::forgetCacheBookkeepingNoLock()
{
    mCacheBlock.clear();
    lCacheBlock.clear();
    mCountedBlockNodes.clear();
    mBlockFile.clear();
    mNodeBlockFile.clear();
    nMemNode = 0;
}

void Data::removeCacheFilesOf(const QString& dir)
{
    if (!QFileInfo(dir).isDir())
        return;
    // A folder whose ".sig" names a data file that exists belongs to that file: only the
    // block files this data set wrote itself after that file was saved are removed from it.
    // A block file that is not newer than the ".sig" may hold the contents of the file's
    // placeholders and stays.
    const QString sig = AuxData::readCacheSignature(dir);
    const bool tied = !sig.isEmpty() && QFileInfo::exists(sig);
    if (tied) {
        const QDateTime saved = QFileInfo(dir + QStringLiteral("/.sig")).lastModified();
        for (auto it = mBlockFile.cbegin(); it != mBlockFile.cend(); ++it) {
            const QString f = dir + QLatin1Char('/') + it.key();
            if (QFileInfo(f).lastModified() > saved)
                QFile::remove(f);
        }
        return;
    }
    QStringList files;
    AuxFile::getFileList(dir, files, true, false);
    for (const QString& f : files)
        QFile::remove(f);
}

void Data::clearCacheAll()
{
    QMutexLocker lock(&mutex);
    const QString own = cacheDir();
    const QString def = cacheDirOf(QByteArray());
    removeCacheFilesOf(own);
    if (QDir(own).absolutePath() != QDir(def).absolutePath())
        removeCacheFilesOf(def);
    forgetCacheBookkeepingNoLock();
}

void Data::clearCache()
{
    QList<Node*> lost, restored;
    {
        QMutexLocker lock(&mutex);
        // Nodes held only in block files come back before their files go.
        readBackBlocksNoLock(lost, restored);
        removeCacheFilesOf(cacheDir());
        forgetCacheBookkeepingNoLock();
    }
    for (Node* n : restored)
        reindexNode(n);
    keepLostNodes(lost);
}

// ---- lost nodes ----

void Data::keepLostNodes(const QList<Node*>& lost)
{
    if (lost.isEmpty())
        return;
    for (Node* n : lost)
        removeNode(n);
    QMutexLocker lock(&mutex);
    int kept = 0;
    for (Node* n : lost) {
        // a node the mode did not take out still belongs to its list
        if (sNs.contains(n) || sNq.contains(n) || lLostNode.contains(n))
            continue;
        lLostNode.append(n);
        ++kept;
    }
    AuxLog::warning(QStringLiteral("%1 nodes of unreadable cache blocks left the data set").arg(kept));
}

QList<Node*> Data::takeLostNodes()
{
    QMutexLocker lock(&mutex);
    QList<Node*> out;
    out.swap(lLostNode);
    return out;
}

int Data::lostNodeCount()
{
    QMutexLocker lock(&mutex);
    return lLostNode.size();
}

void Data::deleteLostNodesNoLock()
{
    qDeleteAll(lLostNode);
    lLostNode.clear();
}
