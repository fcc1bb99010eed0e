#include "engine/DirWalk.h"

#include <QDir>
#include <QFileInfo>

DirWalk::DirWalk(const QString& target)
{
    pending.append(target);
}

QString DirWalk::takeFirst()
{
    const QString p = QDir::cleanPath(pending.takeFirst());
    if (QFileInfo(p).isDir())
        markSeen(p);
    return p;
}

void DirWalk::appendSubDirs(const QString& dpath, const std::atomic<bool>& stop)
{
    const QStringList names = QDir(dpath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (stop.load())
            return;
        const QString sub = dpath + "/" + name;
        if (markSeen(sub))
            pending.append(sub);
    }
}

bool DirWalk::markSeen(const QString& dpath)
{
    const QString real = QFileInfo(dpath).canonicalFilePath();
    if (real.isEmpty() || seen.contains(real))
        return false;
    seen.insert(real);
    return true;
}
