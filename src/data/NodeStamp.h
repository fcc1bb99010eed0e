#pragma once

// What a node's file, folder or archive looked like on disk when the node's feature was taken
// from it (or last checked against it): the size, the modification and change times, the device
// and the inode. The change time sees a rewrite that kept the size and the modification time
// (touch -r, a file system with coarse times), the inode another file put in the path's place.
// A folder group folds in each of its image files (their names and the same values). A delete
// that trusts a pair compares it with the disk first (Data::checkOnDisk). It lives in memory
// only: data files and cache blocks never hold it, so a node read from either has no stamp until
// one is taken.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Platform {
struct FileStatus;
}

struct NodeStamp
{
    qint64 size = -1; // bytes (a folder group: of all its image files); -1: no stamp taken
    qint64 mtime = 0; // modification time in nanoseconds since the epoch (a folder group: the newest)
    qint64 ctime = 0; // status change time in nanoseconds (a folder group: the newest)
    quint64 dev = 0;  // device and inode of a file or an archive (0 for a folder group)
    quint64 ino = 0;
    quint64 fold = 0; // a folder group: each file's name, size, times, device and inode folded in
    qint32 count = 0; // the image files of a folder group; 1 for a file or an archive
    // The contents were compared at this stamp and found to differ from what the node holds (a
    // check that need not run again while the disk stays so). Not part of the comparison.
    bool differs = false;

    bool isKnown() const { return size >= 0; }
    bool operator==(const NodeStamp& o) const
    {
        return size == o.size && mtime == o.mtime && ctime == o.ctime && dev == o.dev && ino == o.ino &&
               fold == o.fold && count == o.count;
    }
    bool operator!=(const NodeStamp& o) const { return !(*this == o); }

    // The stamp of one file or archive; none when nothing is there.
    static NodeStamp ofFile(const QString& path);
    // The stamp of one file or archive from its status.
    static NodeStamp ofStatus(const Platform::FileStatus& st);
    // The stamp of a folder group made of these image files (full paths, as the group's
    // listing gives them); a file that has gone meanwhile is left out.
    static NodeStamp ofFiles(const QStringList& files);
    // The stamp of a node's path as its layout sees it: a group's folder by its image files
    // (GroupSource::folderFiles, the listing the group searches make), anything else as one file.
    static NodeStamp ofPath(const QString& path, bool groupLayout);
};
