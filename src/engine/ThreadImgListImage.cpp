#include "engine/ThreadImgListImage.h"

#include "core/AuxImg.h"
#include "engine/ThreadBuf.h"
#include "engine/ThreadFrmImage.h"
#include "engine/ThreadStage.h"
#include "engine/ThreadStatus.h"

#include <QMetaType>

// Producer: the paths of the list, in order.
class _TIL_List2Path : public QThread
{
public:
    _TIL_List2Path(const QStringList& fpathList, ThreadBuf<QString>* buf, ThreadStatus* stat,
                   const std::atomic<bool>& stop)
        : fpathList(fpathList), out(buf, stat, stop), stop(stop)
    {
    }

private:
    void run() override
    {
        for (const QString& path : fpathList) {
            if (stop.load() || !out.put(path))
                break;
        }
        out.finish(QString());
    }

    const QStringList fpathList;
    ThreadProducer<QString> out;
    const std::atomic<bool>& stop;
};

// Consumer: decodes each path and emits it, a null image for a file that cannot be decoded.
class _TIL_Path2Image : public QThread
{
public:
    _TIL_Path2Image(ThreadImgListImage* owner, const QSize& imageSize, ThreadBuf<QString>* buf,
                    const ThreadStatus* listStat, ThreadStatus* stat)
        : owner(owner), imageSize(imageSize), in(buf, {listStat}, owner->stopFlag()), stat(stat)
    {
    }

private:
    void run() override
    {
        in.waitStart();
        QString path;
        while (in.next(path)) {
            owner->emitImage(path, AuxImg::decodeImageScaled(path, QByteArray(), imageSize));
            in.done();
        }
        stat->set(THREAD_STAT_END);
    }

    ThreadImgListImage* const owner;
    const QSize imageSize;
    ThreadConsumer<QString> in;
    ThreadStatus* const stat;
};

ThreadImgListImage::ThreadImgListImage(const QStringList& fpathList, const QSize& imageSize)
    : fpathList(fpathList), imageSize(imageSize)
{
    // sig_image crosses to the GUI thread queued
    qRegisterMetaType<QImage>("QImage");
}

ThreadImgListImage::~ThreadImgListImage()
{
    slotStop();
    wait();
}

void ThreadImgListImage::emitImage(const QString& fpath, const QImage& image)
{
    if (!bStop.load())
        emit sig_image(fpath, image);
}

void ThreadImgListImage::run()
{
    ThreadBuf<QString> buf(1);
    ThreadStatus listStat(THREAD_STAT_INIT);
    ThreadStatus imageStat(THREAD_STAT_INIT);
    _TIL_List2Path list(fpathList, &buf, &listStat, bStop);
    _TIL_Path2Image images(this, imageSize, &buf, &listStat, &imageStat);
    // a stage that could not start would leave the other one waiting: both end at once
    if (!startLoaderStage(&list))
        bStop = true;
    if (!startLoaderStage(&images))
        bStop = true;
    list.wait();
    images.wait();
}
