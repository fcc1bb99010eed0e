#pragma once

// Folder trees that fight a walk or a reader: fifos, links to devices and to pseudo file
// systems, names that are not valid UTF-8. Built in the caller's temporary folder; every call
// that could block is run with a bounded wait.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace TestSupport {

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A file whose name is the raw bytes name in the folder dpath.
inline bool makeRawNamedFile(const QString& dpath, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(dpath) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

// Folders nested below dpath until the path of the deepest one is longer than minBytes, made
// one level at a time from the folder above (a path that long cannot be named whole), with
// the file name holding bytes at the bottom. The deepest folder's path, or "" on a failure.
inline QString makeDeepFile(const QString& dpath, int minBytes, const QByteArray& name, const QByteArray& bytes)
{
    const QByteArray part(200, 'd');
    int fd = ::open(QFile::encodeName(dpath).constData(), O_RDONLY | O_DIRECTORY);
    QByteArray path = QFile::encodeName(dpath);
    while (fd >= 0 && path.size() <= minBytes) {
        if (::mkdirat(fd, part.constData(), 0700) != 0 && errno != EEXIST) {
            ::close(fd);
            return QString();
        }
        const int sub = ::openat(fd, part.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = sub;
        path += '/' + part;
    }
    if (fd < 0)
        return QString();
    const int out = ::openat(fd, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::close(fd);
    if (out < 0)
        return QString();
    const bool ok = ::write(out, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(out);
    return ok ? QFile::decodeName(path) : QString();
}

// Removes the tree at path by its bytes, names Qt cannot hold included (a QTemporaryDir
// leaves such a tree behind); links are removed, never followed.
inline bool removeTree(const QString& path)
{
    const auto remove = [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); };
    return ::nftw(QFile::encodeName(path).constData(), remove, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

// Runs f in a thread of its own and waits at most ms for it. When it has not returned by
// then, each fifo is opened for reading (kept open until the thread ends) and for writing and
// closed again, which frees a reader or a writer blocked on it, and the thread is waited for
// once more; the result is then false: f blocked.
inline bool returnsWithin(int ms, const std::function<void()>& f, const QStringList& fifos = QStringList())
{
    std::unique_ptr<QThread> t(QThread::create(f));
    t->start();
    if (t->wait(ulong(ms)))
        return true;
    // a writer freed this way must not die of the read end closing later
    std::signal(SIGPIPE, SIG_IGN);
    QList<int> readEnds;
    for (const QString& fifo : fifos) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0)
            readEnds << fd;
    }
    for (int round = 0; round < 50 && !t->isFinished(); ++round) {
        for (const QString& fifo : fifos) {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        t->wait(100);
    }
    t->wait();
    for (int fd : readEnds)
        ::close(fd);
    return false;
}

// For a call that must run on the calling thread (a widget's): while it lives, a thread
// waits ms and then keeps freeing whoever blocks on the fifos (as returnsWithin does), so that
// a blocking call returns and the test fails on fired() instead of hanging.
class FifoWatchdog
{
public:
    FifoWatchdog(const QStringList& fifos, int ms) : fifos(fifos)
    {
        thread.reset(QThread::create([this, ms] {
            QMutexLocker lock(&mutex);
            if (!stopped && !wake.wait(&mutex, ulong(ms)) && !stopped) {
                hit = true;
                std::signal(SIGPIPE, SIG_IGN);
                while (!stopped) {
                    for (const QString& fifo : this->fifos) {
                        const QByteArray p = QFile::encodeName(fifo);
                        const int r = ::open(p.constData(), O_RDONLY | O_NONBLOCK);
                        const int w = ::open(p.constData(), O_WRONLY | O_NONBLOCK);
                        if (w >= 0)
                            ::close(w);
                        if (r >= 0)
                            ::close(r);
                    }
                    wake.wait(&mutex, 50);
                }
            }
        }));
        thread->start();
    }
    ~FifoWatchdog()
    {
        {
            QMutexLocker lock(&mutex);
            stopped = true;
            wake.wakeAll();
        }
        thread->wait();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Whether the call outlasted ms and had to be freed.
    bool fired()
    {
        QMutexLocker lock(&mutex);
        return hit;
    }

private:
    QStringList fifos;
    QMutex mutex;
    QWaitCondition wake;
    bool stopped = false; // guarded by mutex
    bool hit = false;     // guarded by mutex
    std::unique_ptr<QThread> thread;
};

} // namespace TestSupport
