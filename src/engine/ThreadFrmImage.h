#pragma once

// The thumbnail loader of a result frame or a file-view dialog: a long-lived thread that takes
// requests from the GUI thread at any time (an image file, or an entry inside a zip archive),
// decodes each image scaled to the current thumbnail size and hands it back by sig_image.
//
// Use: construct with the thumbnail size, connect sig_image and finished() (automatic
// connections: the images reach the GUI thread queued and in order), start(). Requests are
// served in the order added. To end it: disconnect, slotStop(), wait, delete; the destructor
// stops and waits by itself for an owner that did not.
//
// Keys: sig_image carries the request's key: the path for addImage, the archive path, "/" and
// the entry name for addZipImage. An archive path given to addImage answers with its first
// image entry under the archive path + "/dummy".
//
// Never delivered: an image that cannot be decoded or was cut short, a folder, a file of
// another kind, a missing entry, an entry whose name could point outside the archive (".."
// parts, a leading "/", a drive, a "\"), anything after slotStop().

#include <QImage>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class ThreadFrmImage : public QThread
{
    Q_OBJECT
public:
    explicit ThreadFrmImage(QSize thumbSize);
    ~ThreadFrmImage() override;

    // Queues the image file (or archive) fpath, unless a request with that key still waits.
    void addImage(const QString& fpath);
    // Queues the entry fname of the archive path under the key path + "/" + fname, unless a
    // request with that key still waits.
    void addZipImage(const QString& path, const QString& fname);
    // The size every request taken from now on is fitted into.
    void setThumbSize(const QSize& size);
    QSize getThumbSize() const;
    // Requests still waiting to be taken.
    int pendingCount() const;

    // ---- for the loading stage ----
    bool isStopped() const { return bStop.load(); }
    // Takes the first request with the size it is to be fitted into, waiting up to ms for
    // one; false when there is none (or the stop came first).
    bool takeRequest(QString& path, QString& name, QSize& size, int ms);
    // Emits sig_image with key and image, unless the stop has been raised. A receiver
    // connected directly must not call back into the loader.
    void emitImage(const QString& key, const QImage& image);

    // A zip entry name that stays inside its archive: not empty, no leading "/", no drive, no
    // "\" and no ".." part.
    static bool isSafeEntryName(const QString& name);

public slots:
    // Raises this loader's stop flag; the stage ends after the image it is reading, or at once
    // when idle.
    void slotStop();

signals:
    void sig_image(QString fpath, QImage image);

private:
    void run() override;
    void addRequest(const QString& path, const QString& name, const QString& key);

    // One lock for the requests and the size, so the three lists always advance in step.
    mutable QMutex mutex;
    QWaitCondition wake;     // a request was added or the stop raised; waited on with mutex
    QSize thumbSize;         // guarded by mutex
    QStringList fdpathList;  // guarded by mutex: image file or archive path of each request
    QStringList fnameList;   // guarded by mutex: entry name of each request, empty for a file
    QStringList keyList;     // guarded by mutex: key of each request
    QSet<QString> keySet;    // guarded by mutex: the keys of keyList, for the duplicate test
    std::atomic<bool> bStop; // false from construction; never cleared, one run per object
};

// Starts a loader's stage at the inherited priority, then gives it THREAD_PRIORITY (when that
// lies in 0 to 7, else Qt's low priority). False when its thread could not be made.
bool startLoaderStage(QThread* stage);
