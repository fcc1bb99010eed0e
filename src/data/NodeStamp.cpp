#include "data/NodeStamp.h"

#include "core/AuxFile.h"
#include "core/PlatformFile.h"
#include "data/GroupSource.h"

NodeStamp NodeStamp::ofFile(const QString& path)
{
    NodeStamp s;
    qint64 size = 0, mtime = 0;
    if (!Platform::sizeAndTime(path, size, mtime))
        return s;
    s.size = size;
    s.mtime = mtime;
    s.count = 1;
    return s;
}

NodeStamp NodeStamp::ofFiles(const QStringList& files)
{
    NodeStamp s;
    s.size = 0;
    for (const QString& f : files) {
        qint64 size = 0, mtime = 0;
        if (!Platform::sizeAndTime(f, size, mtime))
            continue;
        s.size += size;
        s.mtime = qMax(s.mtime, mtime);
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
