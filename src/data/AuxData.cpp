/*
 * Reads the version out of a data file's first stream string, and ties a cache folder to its data
 * file by a one-line signature file. The signature is written through TargetFile and judged by
 * isCacheSignatureValid from existence, times and text. It has to be written after the data file,
 * and with the same codec that reads it.
 */
#include "data/AuxData.h"

#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "core/TargetFile.h"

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
    // read on the GUI thread: a fifo in the file's place must not hold it
    QFile file;
    if (!Platform::openRegularFile(file, fpath))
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
    // A rest of one or two numbers can be read; one such as 1_2_3 becomes "1.2.3", which is no
    // number and gives 0.
    parts = parts.mid(2);
    bool ok = false;
    // QString::toFloat reads in the C locale whatever the user's locale is.
    const float v = parts.join(QLatin1Char('.')).toFloat(&ok);
    return ok ? v : 0.0f;
}

bool writeCacheSignature(const QString& dir, const QString& fpath, QString* error)
{
    TargetFile sig(signaturePath(dir));
    bool ok = sig.open(true);
    if (ok) {
        const QByteArray line = Platform::localCodec()->fromUnicode(fpath) + '\n';
        // Each call runs only if the one before it succeeded. After a failure the destructor of
        // sig removes the scratch file, and an older signature stays.
        ok = sig.file().write(line) == line.size() && sig.finish() && sig.replace();
    }
    // A short write is no step of TargetFile, so failStep is empty then and the file's own error
    // text is used.
    if (!ok && error)
        *error = sig.failStep().isEmpty() ? sig.errorText() : sig.failStep() + QStringLiteral(": ") + sig.failCause();
    return ok;
}

QString readCacheSignature(const QString& dir)
{
    QFile sig;
    if (!Platform::openRegularFile(sig, signaturePath(dir)))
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
    // Equal times pass; a data file saved again after its signature makes the signature stale.
    if (si.lastModified() < fi.lastModified())
        return false;
    return readCacheSignature(dir) == fpath;
}

} // namespace AuxData
