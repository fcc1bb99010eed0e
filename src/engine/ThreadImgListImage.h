#pragma once

// The loader of the image-list dialog: loads a fixed list of image files once, each decoded
// scaled to fit a size fixed at construction, emits sig_image for each in list order and ends.
//
// Two stages joined by a queue of one path, so the list never runs ahead of the loads by more
// than one image: _TIL_List2Path puts the paths, _TIL_Path2Image decodes and emits. A file that
// cannot be decoded is emitted with a null image; an empty list gives one sig_image with an
// empty path and a null image. After slotStop() nothing more is emitted and both stages end.
//
// The stop flag belongs to this object, so a loader being stopped never stops the next one.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class ThreadImgListImage : public QThread
{
    Q_OBJECT
public:
    ThreadImgListImage(const QStringList& fpathList, const QSize& imageSize);
    ~ThreadImgListImage() override;

    // ---- for the stages ----
    const std::atomic<bool>& stopFlag() const { return bStop; }
    // Emits sig_image, unless the stop has been raised.
    void emitImage(const QString& fpath, const QImage& image);

public slots:
    void slotStop() { bStop = true; }

signals:
    void sig_image(QString fpath, QImage image);

private:
    void run() override;

    const QStringList fpathList;
    const QSize imageSize;
    std::atomic<bool> bStop{false}; // false from construction; never cleared, one run per object
};
