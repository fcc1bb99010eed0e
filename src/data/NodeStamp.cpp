/*
 * Builds stamps from file status, to be compared later with the state of the disk. One file or
 * archive gives its status values directly; a folder is summed up from its image files, with a
 * running hash for changes that the totals would hide.
 */
#include "data/NodeStamp.h"

#include "core/AuxFile.h"
#include "core/PlatformFile.h"
#include "data/GroupSource.h"

#include <QFile>

namespace {

// FNV-1a, 64 bits, over the bytes given.
void foldBytes(quint64& h, const void* data, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
}

template <class T> void foldValue(quint64& h, T v)
{
    foldBytes(h, &v, sizeof v);
}

} // namespace

NodeStamp NodeStamp::ofFile(const QString& path)
{
    Platform::FileStatus st;
    if (!Platform::fileStatus(path, st))
        return NodeStamp();
    return ofStatus(st);
}

NodeStamp NodeStamp::ofStatus(const Platform::FileStatus& st)
{
    NodeStamp s;
    s.size = st.size;
    s.mtime = st.mtimeNs;
    s.ctime = st.ctimeNs;
    s.dev = st.dev;
    s.ino = st.ino;
    s.count = 1;
    return s;
}

NodeStamp NodeStamp::ofFiles(const QStringList& files)
{
    NodeStamp s;
    // The default size of -1 would mean no stamp; starting from 0, a folder without image files
    // still gives a known one.
    s.size = 0;
    s.fold = 14695981039346656037ULL;
    // The hash depends on order, so stamps to be compared need their files listed in the same
    // order.
    for (const QString& f : files) {
        Platform::FileStatus st;
        if (!Platform::fileStatus(f, st))
            continue;
        const QByteArray name = QFile::encodeName(f);
        // The extra byte is the terminating zero, which marks where the name ends and the values
        // begin.
        foldBytes(s.fold, name.constData(), size_t(name.size()) + 1);
        for (qint64 v : {st.size, st.mtimeNs, st.ctimeNs})
            foldValue(s.fold, v);
        for (quint64 v : {st.dev, st.ino})
            foldValue(s.fold, v);
        s.size += st.size;
        s.mtime = qMax(s.mtime, st.mtimeNs);
        s.ctime = qMax(s.ctime, st.ctimeNs);
        ++s.count;
    }
    return s;
}

NodeStamp NodeStamp::ofPath(const QString& path, bool groupLayout)
{
    if (groupLayout && AuxFile::isDir(path))
        return ofFiles(GroupSource::folderFiles(path));
    return ofFile(path);
}
