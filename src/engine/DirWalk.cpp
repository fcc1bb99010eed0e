#include "engine/DirWalk.h"

#include "core/AuxFile.h"

#include <QDir>
#include <QFileInfo>

DirWalk::DirWalk(const QString& target)
{
    pending.append(target);
}

QString DirWalk::takeFirst()
{
    const QString p = QDir::cleanPath(pending.takeFirst());
    if (seen.isEmpty() && QFileInfo(p).isDir() && !AuxFile::mayEnterFolder(p, seen))
        return QString(); // the target itself lies on a pseudo file system
    return p;
}

void DirWalk::appendSubDirs(const QString& dpath, const std::atomic<bool>& stop)
{
    const QList<AuxFile::WalkEntry> entries = AuxFile::listWalkEntries(dpath, QDir::Dirs, true);
    for (const AuxFile::WalkEntry& e : entries) {
        if (stop.load())
            return;
        const QString sub = dpath + "/" + e.name;
        if (AuxFile::mayEnterFolder(sub, seen))
            pending.append(sub);
    }
}
