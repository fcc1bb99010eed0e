/*
 * Decodes thumbnails in the background, one request at a time. Callers append requests under a
 * mutex. The loader's own run() only starts a second thread and waits for it; that stage takes a
 * request, reads a plain image or a zip entry, decodes it with the mutex free and emits the result
 * under it. The stop flag is raised under the same mutex, and requests still queued then are
 * dropped.
 */
#include "engine/ThreadFrmImage.h"

#include "core/AuxFile.h"
#include "core/AuxImg.h"
#include "core/AuxLog.h"
#include "core/AuxZip.h"
#include "engine/ThreadPipeline.h"

#include <QMap>
#include <QMetaType>
#include <QMutexLocker>

namespace {

// How long the idle stage waits before it looks at the stop flag again, in ms.
constexpr int IDLE_POLL_MS = 200;
// Archives whose entry lists the stage keeps.
constexpr int ZIP_CACHE_MAX = 4;

} // namespace

// The only stage of ThreadFrmImage: takes the requests one by one, decodes and delivers.
class _TFI_FPList2Image : public QThread
{
public:
    explicit _TFI_FPList2Image(ThreadFrmImage* owner) : T(owner) {}

private:
    void run() override;
    void loadFile(const QString& path, const QSize& size);
    void loadZipEntry(const QString& path, const QString& name, const QSize& size);
    // The returned reference points into zipCache and is good only until the next call, which may
    // evict that listing.
    const QList<ZipEntryInfo>& entriesOf(const QString& path);

    // Stays valid for the whole stage, because the owner's run() waits for the stage before it
    // returns.
    ThreadFrmImage* const T;
    // For this run only: the listings of the archives read last, oldest first in the order.
    QMap<QString, QList<ZipEntryInfo>> zipCache;
    QStringList zipCacheOrder;
};

void _TFI_FPList2Image::run()
{
    QString path;
    QString name;
    QSize size;
    while (!T->isStopped()) {
        // False means a timeout, an early wake or the stop; looping back tests the flag again.
        if (!T->takeRequest(path, name, size, IDLE_POLL_MS))
            continue;
        if (AuxFile::isImageFile(path))
            loadFile(path, size);
        else if (AuxFile::isSuffix(path, QStringLiteral("zip")))
            loadZipEntry(path, name, size);
        // a folder or a file of another kind gives nothing
    }
}

void _TFI_FPList2Image::loadFile(const QString& path, const QSize& size)
{
    const QImage image = AuxImg::decodeImageScaled(path, QByteArray(), size);
    if (!image.isNull())
        T->emitImage(path, image);
}

const QList<ZipEntryInfo>& _TFI_FPList2Image::entriesOf(const QString& path)
{
    auto it = zipCache.find(path);
    if (it != zipCache.end())
        return it.value();
    QList<ZipEntryInfo> list;
    // Whatever the listing gives is kept, even an empty list, so later requests for this archive
    // do not read it again until it is evicted.
    AuxZip::getEntryList(path, list, true, true);
    // Eviction goes by reading order, and a hit does not renew an archive: with A, B, C and D
    // held, reading E drops A even if A was used just before.
    if (zipCacheOrder.size() >= ZIP_CACHE_MAX)
        zipCache.remove(zipCacheOrder.takeFirst());
    zipCacheOrder.append(path);
    return zipCache.insert(path, list).value();
}

void _TFI_FPList2Image::loadZipEntry(const QString& path, const QString& name, const QSize& size)
{
    if (!name.isEmpty() && !ThreadFrmImage::isSafeEntryName(name)) {
        AuxLog::warning(QStringLiteral("Thumbnail of %1: entry name %2 refused").arg(path, name));
        return;
    }
    const QList<ZipEntryInfo>& entries = entriesOf(path);
    const ZipEntryInfo* entry = nullptr;
    for (const ZipEntryInfo& e : entries) {
        const bool match = name.isEmpty() ? AuxFile::isImageFile(e.name) : e.name == name;
        // With an empty name, an image entry whose name is refused is passed over and the next one
        // is tried: "../a.png", "b.png" gives "b.png".
        if (match && ThreadFrmImage::isSafeEntryName(e.name)) {
            entry = &e;
            break;
        }
    }
    if (!entry)
        return;
    const QByteArray contents = AuxZip::entryData(*entry);
    // empty contents would make the decoder read a file of the entry's name
    if (contents.isEmpty())
        return;
    const QImage image = AuxImg::decodeImageScaled(QString(), contents, size);
    if (!image.isNull())
        T->emitImage(path + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("dummy") : name), image);
}

bool startLoaderStage(QThread* stage)
{
    stage->start(QThread::InheritPriority);
    // A very short run may be over already, so only a thread neither running nor finished counts
    // as failed.
    if (!stage->isRunning() && !stage->isFinished()) {
        AuxLog::error(QStringLiteral("Failed to start a thumbnail loader's stage thread"));
        return false;
    }
    const int priority = ThreadPipeline::stagePriority();
    // setPriority works only on a running thread and does not accept InheritPriority.
    if (priority != QThread::InheritPriority && stage->isRunning())
        stage->setPriority(QThread::Priority(priority));
    return true;
}

ThreadFrmImage::ThreadFrmImage(QSize thumbSize) : thumbSize(thumbSize), bStop(false)
{
    // sig_image crosses to the GUI thread queued
    qRegisterMetaType<QImage>("QImage");
}

ThreadFrmImage::~ThreadFrmImage()
{
    // Both steps must come before the members go, since the stage uses the mutex and the lists
    // until it ends.
    slotStop();
    wait();
}

void ThreadFrmImage::addRequest(const QString& path, const QString& name, const QString& key)
{
    QMutexLocker lock(&mutex);
    // Only waiting requests count as duplicates: a key leaves the set when its request is taken,
    // so it can be queued again while its image is still being decoded.
    if (keySet.contains(key))
        return;
    fdpathList.append(path);
    fnameList.append(name);
    keyList.append(key);
    keySet.insert(key);
    wake.wakeAll();
}

void ThreadFrmImage::addImage(const QString& fpath)
{
    addRequest(fpath, QString(), fpath);
}

void ThreadFrmImage::addZipImage(const QString& path, const QString& fname)
{
    addRequest(path, fname, path + QLatin1Char('/') + fname);
}

void ThreadFrmImage::setThumbSize(const QSize& size)
{
    QMutexLocker lock(&mutex);
    thumbSize = size;
}

QSize ThreadFrmImage::getThumbSize() const
{
    QMutexLocker lock(&mutex);
    return thumbSize;
}

int ThreadFrmImage::pendingCount() const
{
    QMutexLocker lock(&mutex);
    return keyList.size();
}

bool ThreadFrmImage::takeRequest(QString& path, QString& name, QSize& size, int ms)
{
    QMutexLocker lock(&mutex);
    // Flag and list are tested with the mutex held until the wait releases it, so a wake from
    // addRequest or slotStop cannot slip in between.
    if (fdpathList.isEmpty() && !bStop.load())
        wake.wait(&mutex, ms);
    if (fdpathList.isEmpty() || bStop.load())
        return false;
    path = fdpathList.takeFirst();
    name = fnameList.takeFirst();
    keySet.remove(keyList.takeFirst());
    // The size is read when the request is taken, so a change also applies to requests queued
    // before it.
    size = thumbSize;
    return true;
}

void ThreadFrmImage::emitImage(const QString& key, const QImage& image)
{
    // under the lock, so that nothing goes out once slotStop has returned; the receivers are
    // in other threads (queued), so the emit only posts
    QMutexLocker lock(&mutex);
    // The stop may have come during decoding; that image is dropped here.
    if (bStop.load())
        return;
    emit sig_image(key, image);
}

bool ThreadFrmImage::isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    // Only a whole part equal to ".." is refused: "a/../b.png" fails, "a..b.png" passes.
    return !name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

void ThreadFrmImage::slotStop()
{
    QMutexLocker lock(&mutex);
    bStop = true;
    wake.wakeAll();
}

void ThreadFrmImage::run()
{
    _TFI_FPList2Image stage(this);
    if (!startLoaderStage(&stage))
        return;
    // The stage lives on this stack frame and must have ended before it is destroyed.
    stage.wait();
}
