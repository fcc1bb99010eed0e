#pragma once

// Real file systems for tests that move across them: a small tmpfs of the test's own (a second
// file system, or a full one), a read-only bind mount, entries made by their raw byte names
// (names that are no valid UTF-8, fifos, links), and a listing of a tree as the file system
// holds it, to compare a tree before and after byte for byte.
//
// Mounting needs root: where it is not permitted the guards report isMounted() false, and the
// test skips. The guards always unmount when they go.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace TestSupport {

// A tmpfs of the given size mounted on dpath (made when missing).
class TmpfsMount
{
public:
    TmpfsMount(const QString& dpath, qint64 bytes) : at(QFile::encodeName(dpath))
    {
        QDir().mkpath(dpath);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted = ::mount("tmpfs", at.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TmpfsMount()
    {
        if (mounted && ::umount(at.constData()) != 0)
            ::umount2(at.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool isMounted() const { return mounted; }

private:
    QByteArray at;
    bool mounted = false;
};

// source shown read-only at dpath (made when missing).
class ReadOnlyBind
{
public:
    ReadOnlyBind(const QString& source, const QString& dpath) : at(QFile::encodeName(dpath))
    {
        QDir().mkpath(dpath);
        if (::mount(QFile::encodeName(source).constData(), at.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        mounted = true;
        if (::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            readOnly = false;
        else
            readOnly = true;
    }
    ~ReadOnlyBind()
    {
        if (mounted && ::umount(at.constData()) != 0)
            ::umount2(at.constData(), MNT_DETACH);
    }
    ReadOnlyBind(const ReadOnlyBind&) = delete;
    ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
    bool isMounted() const { return mounted && readOnly; }

private:
    QByteArray at;
    bool mounted = false;
    bool readOnly = false;
};

// The bytes of a path, to which raw names are appended ("\xff" in a QString would not stay
// that byte).
inline QByteArray raw(const QString& path)
{
    return QFile::encodeName(path);
}

// A file named by raw bytes below the folder dpath (bytes too), holding contents.
inline bool writeRawFile(const QByteArray& dpath, const QByteArray& name, const QByteArray& contents)
{
    const QByteArray path = dpath + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    return ::close(fd) == 0 && ok;
}
inline bool writeRawFile(const QString& dpath, const QByteArray& name, const QByteArray& contents)
{
    return writeRawFile(raw(dpath), name, contents);
}

inline bool makeRawDir(const QString& dpath, const QByteArray& name)
{
    return ::mkdir((raw(dpath) + '/' + name).constData(), 0755) == 0;
}

inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

inline bool makeSymlink(const QByteArray& target, const QString& path)
{
    return ::symlink(target.constData(), QFile::encodeName(path).constData()) == 0;
}

// One line per entry of the tree at root, links not followed, sorted by the raw path:
// "<path as hex> <kind> <mode> <size> <mtime s.ns> <md5 of a file | target of a link>".
// The root itself is the entry "."; with bTimes false no modification times are written.
inline QStringList rawTree(const QString& root, bool bTimes = true)
{
    QStringList out;
    QList<QByteArray> todo{QByteArray()};
    const QByteArray base = QFile::encodeName(root);
    while (!todo.isEmpty()) {
        const QByteArray rel = todo.takeFirst();
        const QByteArray path = rel.isEmpty() ? base : base + '/' + rel;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0) {
            out << QStringLiteral("%1 unreadable").arg(QString::fromLatin1(rel.toHex()));
            continue;
        }
        QString kind = QStringLiteral("other");
        QByteArray what;
        if (S_ISREG(st.st_mode)) {
            kind = QStringLiteral("file");
            QFile f;
            // a name that no QString holds is read through its descriptor
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
                what = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
            else if (fd >= 0)
                ::close(fd);
        } else if (S_ISDIR(st.st_mode)) {
            kind = QStringLiteral("dir");
            if (DIR* d = ::opendir(path.constData())) {
                while (const dirent* e = ::readdir(d)) {
                    const QByteArray name(e->d_name);
                    if (name != "." && name != "..")
                        todo << (rel.isEmpty() ? name : rel + '/' + name);
                }
                ::closedir(d);
            }
        } else if (S_ISLNK(st.st_mode)) {
            kind = QStringLiteral("link");
            char buf[4096];
            const ssize_t n = ::readlink(path.constData(), buf, sizeof buf);
            what = n > 0 ? QByteArray(buf, int(n)) : QByteArray();
        } else if (S_ISFIFO(st.st_mode)) {
            kind = QStringLiteral("fifo");
        }
        QString line = QStringLiteral("%1 %2 %3 %4")
                           .arg(rel.isEmpty() ? QStringLiteral(".") : QString::fromLatin1(rel.toHex()), kind)
                           .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                           .arg(S_ISREG(st.st_mode) ? qint64(st.st_size) : 0);
        if (bTimes)
            line += QStringLiteral(" %1.%2").arg(qint64(st.st_mtim.tv_sec)).arg(qint64(st.st_mtim.tv_nsec));
        out << line + QLatin1Char(' ') + QString::fromLatin1(what.toHex());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Removes a tree of any depth (deeper than a path may name) with the system's own tool.
inline void removeDeepTree(const QString& dpath)
{
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), dpath});
}

// A temporary folder that goes whole, names no QString holds and deep trees included.
class RawTempDir : public QTemporaryDir
{
public:
    ~RawTempDir()
    {
        if (isValid())
            removeDeepTree(path());
    }
};

} // namespace TestSupport
