#include "data/AuxData.h"

#include "core/Platform.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

QString signaturePath(const QString& dir)
{
    return dir + QStringLiteral("/.sig");
}

} // namespace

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

bool writeCacheSignature(const QString& dir, const QString& fpath, QString* error)
{
    QFile sig(signaturePath(dir));
    bool ok = sig.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (ok) {
        const QByteArray line = Platform::localCodec()->fromUnicode(fpath) + '\n';
        ok = sig.write(line) == line.size() && sig.flush();
        sig.close();
        ok = ok && sig.error() == QFileDevice::NoError;
    }
    if (!ok && error)
        *error = sig.errorString();
    return ok;
}

QString readCacheSignature(const QString& dir)
{
    QFile sig(signaturePath(dir));
    if (!sig.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&sig);
    in.setCodec(Platform::localCodec());
    return in.readLine().trimmed();
}

bool isCacheSignatureValid(const QString& dir, const QString& fpath)
{
    const QFileInfo si(signaturePath(dir));
    const QFileInfo fi(fpath);
    if (!QFileInfo(dir).isDir() || !si.isFile() || !fi.exists())
        return false;
    if (si.lastModified() < fi.lastModified())
        return false;
    return readCacheSignature(dir) == fpath;
}

} // namespace AuxData
