#include "core/DustBox.h"

#include "core/AuxLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DustBox {

QString markerName()
{
    return QStringLiteral(".ruvo_dust");
}

bool isMarked(const QString& dpath)
{
    return !dpath.isEmpty() && QFileInfo(QDir(dpath).filePath(markerName())).isFile();
}

bool mark(const QString& dpath)
{
    QFile marker(QDir(dpath).filePath(markerName()));
    if (marker.exists())
        return true;
    if (!marker.open(QIODevice::WriteOnly)) {
        AuxLog::warning(
            QStringLiteral("dust box mark not written: %1: %2").arg(marker.fileName(), marker.errorString()));
        return false;
    }
    return true;
}

} // namespace DustBox
