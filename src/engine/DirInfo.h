#pragma once

// The unit of work of a node-creating worker: a folder (or, in the group layouts, a zip
// archive) and the full paths of its files, or in the file layouts a run of them. The walk of
// a search deals one DirInfo to one worker; a DirInfo queue holds one per slot.
//
// The end item, which a walk puts into a worker's queue when it dealt it nothing, is a
// DirInfo with an empty path (and an empty list).

#include <QString>
#include <QStringList>

struct DirInfo
{
    QString path;      // folder, zip archive, or the folder of a single-file target
    QStringList files; // full paths; empty for a zip group (its worker reads the entries)
    qint64 seq = -1;   // its place in the walk, from 0, given when it is dealt

    bool isEnd() const { return path.isEmpty(); }
};
