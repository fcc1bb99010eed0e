#include "data/AuxData.h"

#include <QDataStream>
#include <QFile>
#include <QStringList>

namespace AuxData {

QString bytesToText(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

QString readDataFileMagic(const QString& fpath)
{
    QFile file(fpath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDataStream in(&file);
    in.setVersion(AuxData::STREAM_VERSION);
    QString magic;
    in >> magic;
    if (in.status() != QDataStream::Ok)
        return QString();
    return magic;
}

float dataFileVersion(const QString& fpath)
{
    const QString magic = readDataFileMagic(fpath);
    if (magic.isEmpty() || !magic.contains(QLatin1Char('_')))
        return 0.0f;
    QStringList parts = magic.split(QLatin1Char('_'));
    if (parts.size() < 3)
        return 0.0f;
    parts = parts.mid(2);
    bool ok = false;
    // QString::toFloat reads in the C locale whatever the user's locale is.
    const float v = parts.join(QLatin1Char('.')).toFloat(&ok);
    return ok ? v : 0.0f;
}

} // namespace AuxData
