#include "support/ZipFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace {

// Writes one entry of the open archive: bytes, or zeroCount zero bytes when bytes is empty.
bool writeEntry(QuaZip& archive, const TestSupport::ZipEntry& e, qint64 zeroCount, int method, int level)
{
    QuaZipNewInfo info(e.name);
    info.dateTime = e.time.isValid() ? e.time : QDateTime::currentDateTime();
    QuaZipFile out(&archive);
    if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, method, level))
        return false;
    bool ok = e.bytes.isEmpty() || out.write(e.bytes) == e.bytes.size();
    const QByteArray zeros(int(qMin<qint64>(zeroCount, 1 << 20)), '\0');
    for (qint64 done = 0; ok && done < zeroCount;) {
        const qint64 n = qMin<qint64>(zeros.size(), zeroCount - done);
        ok = out.write(zeros.constData(), n) == n;
        done += n;
    }
    out.close();
    return ok && out.getZipError() == ZIP_OK;
}

bool openForWriting(QuaZip& archive, const QString& zpath)
{
    return QDir().mkpath(QFileInfo(zpath).absolutePath()) && archive.open(QuaZip::mdCreate);
}

} // namespace

namespace ZipFixtures {

bool makeZeroZip(const QString& zpath, const QList<QPair<QString, qint64>>& entries)
{
    QuaZip archive(zpath);
    if (!openForWriting(archive, zpath))
        return false;
    bool ok = true;
    for (const auto& e : entries)
        ok = ok && writeEntry(archive, TestSupport::ZipEntry{e.first, {}, {}}, e.second, Z_DEFLATED, 1);
    archive.close();
    return ok && archive.getZipError() == ZIP_OK;
}

bool makeStoredZip(const QString& zpath, const QList<TestSupport::ZipEntry>& entries)
{
    QuaZip archive(zpath);
    if (!openForWriting(archive, zpath))
        return false;
    bool ok = true;
    for (const TestSupport::ZipEntry& e : entries)
        ok = ok && writeEntry(archive, e, 0, 0, 0);
    archive.close();
    return ok && archive.getZipError() == ZIP_OK;
}

bool damageStoredBytes(const QString& zpath, const QByteArray& contents)
{
    QByteArray bytes = TestSupport::readFile(zpath);
    const int at = bytes.indexOf(contents);
    if (contents.isEmpty() || at < 0 || bytes.indexOf(contents, at + 1) >= 0)
        return false;
    const int mid = at + contents.size() / 2;
    bytes[mid] = char(bytes.at(mid) ^ 0x01);
    return TestSupport::writeFile(zpath, bytes);
}

QStringList treeOf(const QString& dpath)
{
    QStringList out;
    QDirIterator it(dpath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(dpath.size() + 1);
    out.sort();
    return out;
}

} // namespace ZipFixtures
