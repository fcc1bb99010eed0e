#pragma once

// What a node's file, folder or archive looked like on disk when the node's feature was taken
// from it: the size and the modification time, for a folder group summed over its image files.
// A delete that trusts a pair compares it with the disk first (Data::checkOnDisk). It lives in
// memory only: data files and cache blocks never hold it, so a node read from either has no
// stamp until one is taken.

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct NodeStamp
{
    qint64 size = -1; // bytes (a folder group: of all its image files); -1: no stamp taken
    qint64 mtime = 0; // modification time in nanoseconds since the epoch (a folder group: the newest)
    qint32 count = 0; // the image files of a folder group; 1 for a file or an archive

    bool isKnown() const { return size >= 0; }
    bool operator==(const NodeStamp& o) const { return size == o.size && mtime == o.mtime && count == o.count; }
    bool operator!=(const NodeStamp& o) const { return !(*this == o); }

    // The stamp of one file or archive; none when nothing is there.
    static NodeStamp ofFile(const QString& path);
    // The stamp of a folder group made of these image files (full paths, as the group's
    // listing gives them); a file that has gone meanwhile is left out.
    static NodeStamp ofFiles(const QStringList& files);
    // The stamp of a node's path as its layout sees it: a group's folder by its image files
    // (GroupSource::folderFiles, the listing the group searches make), anything else as one file.
    static NodeStamp ofPath(const QString& path, bool groupLayout);
};
