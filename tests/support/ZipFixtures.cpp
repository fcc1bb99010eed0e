/*
 * Makes archives in two ways: through QuaZip, where one entry writer serves both the deflated
 * zeros and the stored entries, and byte by byte, where the headers are laid out here. The
 * remaining helpers damage a stored entry in place and list a folder tree. The QuaZip makers stop
 * adding entries at the first failure but still close the archive before they judge the result.
 */
#include "support/ZipFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <zlib.h>

namespace {

// Writes one entry of the open archive: bytes, or zeroCount zero bytes when bytes is empty.
bool writeEntry(QuaZip& archive, const TestSupport::ZipEntry& e, qint64 zeroCount, int method, int level)
{
    QuaZipNewInfo info(e.name);
    info.dateTime = e.time.isValid() ? e.time : QDateTime::currentDateTime();
    QuaZipFile out(&archive);
    if (!out.open(QIODevice::WriteOnly, info, nullptr, 0, method, level))
        return false;
    // Contents and zeros are written one after the other, so a caller gives one and leaves the
    // other empty or 0.
    bool ok = e.bytes.isEmpty() || out.write(e.bytes) == e.bytes.size();
    // One block of at most 1 MiB is reused, so memory use stays small whatever the entry's size:
    // 2.5 MiB of zeros go out as 1, 1 and 0.5 MiB.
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
    // The folder has to exist before the archive is opened, and a failed mkpath skips the opening.
    return QDir().mkpath(QFileInfo(zpath).absolutePath()) && archive.open(QuaZip::mdCreate);
}

// Appends the low bytes of value, lowest first: 0x04034b50 in 4 bytes becomes 50 4b 03 04. With 2
// bytes the upper half is dropped. More than 4 would shift a 32-bit value by its full width, which
// is undefined.
void putLE(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

namespace ZipFixtures {

QByteArray handMadeZip(const QList<QPair<QByteArray, QByteArray>>& entries)
{
    // 2019-05-06 07:08:10 in the DOS form of the format
    const quint32 dosTime = (7u << 11) | (8u << 5) | (10u / 2);
    // Years count from 1980: 39 << 9, plus 5 << 5, plus 6 gives 20134. The time above counts
    // seconds in steps of two, so 10 is kept as 5.
    const quint32 dosDate = ((2019u - 1980u) << 9) | (5u << 5) | 6u;
    QByteArray out;
    QByteArray central;
    for (const auto& e : entries) {
        const QByteArray& name = e.first;
        const QByteArray& data = e.second;
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        // Taken before the local header is appended, since the central directory must point at its
        // first byte. The fixed part of that header is 30 bytes, so after a first entry with a
        // 5-byte name and 10 bytes of contents the second starts at 45.
        const quint32 offset = quint32(out.size());
        putLE(out, 0x04034b50, 4); // local header
        putLE(out, 20, 2);         // version needed
        putLE(out, 0, 2);          // flags
        putLE(out, 0, 2);          // stored
        putLE(out, dosTime, 2);
        putLE(out, dosDate, 2);
        putLE(out, crc, 4);
        // Compressed and uncompressed size are the same because the entry is stored.
        putLE(out, quint32(data.size()), 4);
        putLE(out, quint32(data.size()), 4);
        putLE(out, quint32(name.size()), 2);
        putLE(out, 0, 2); // extra field length
        out += name;
        out += data;
        // Collected in a buffer of its own, because all central records must follow the last
        // entry's contents. Its values have to agree with those of the local header.
        putLE(central, 0x02014b50, 4); // central directory header
        putLE(central, 20, 2);         // made by
        putLE(central, 20, 2);         // version needed
        putLE(central, 0, 2);
        putLE(central, 0, 2);
        putLE(central, dosTime, 2);
        putLE(central, dosDate, 2);
        putLE(central, crc, 4);
        putLE(central, quint32(data.size()), 4);
        putLE(central, quint32(data.size()), 4);
        putLE(central, quint32(name.size()), 2);
        putLE(central, 0, 2); // extra
        putLE(central, 0, 2); // comment
        putLE(central, 0, 2); // disk
        putLE(central, 0, 2); // internal attributes
        putLE(central, 0, 4); // external attributes
        putLE(central, offset, 4);
        central += name;
    }
    const quint32 centralAt = quint32(out.size());
    out += central;
    putLE(out, 0x06054b50, 4); // end of central directory
    putLE(out, 0, 2);
    putLE(out, 0, 2);
    // Entries on this disk and entries in total, equal in a one-part archive. Each field has 16
    // bits, so the count must stay within 65535.
    putLE(out, quint32(entries.size()), 2);
    putLE(out, quint32(entries.size()), 2);
    putLE(out, quint32(central.size()), 4);
    putLE(out, centralAt, 4);
    putLE(out, 0, 2); // comment length
    return out;
}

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
    // Method 0 stores the bytes as they are, which damageStoredBytes relies on to find them.
    for (const TestSupport::ZipEntry& e : entries)
        ok = ok && writeEntry(archive, e, 0, 0, 0);
    archive.close();
    return ok && archive.getZipError() == ZIP_OK;
}

bool damageStoredBytes(const QString& zpath, const QByteArray& contents)
{
    QByteArray bytes = TestSupport::readFile(zpath);
    const int at = bytes.indexOf(contents);
    // An empty pattern would match anywhere. Searching on from at + 1 also finds an overlapping
    // second match, and a match in a name or header counts too.
    if (contents.isEmpty() || at < 0 || bytes.indexOf(contents, at + 1) >= 0)
        return false;
    const int mid = at + contents.size() / 2;
    // Flipping one bit always changes the byte and keeps the file's length, so every offset stays
    // valid. For "hello" at 40, byte 42 turns from 'l' into 'm'.
    bytes[mid] = char(bytes.at(mid) ^ 0x01);
    return TestSupport::writeFile(zpath, bytes);
}

QStringList treeOf(const QString& dpath)
{
    QStringList out;
    QDirIterator it(dpath, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The cut assumes dpath has no trailing slash; with one, each path would lose its first
    // character.
    while (it.hasNext())
        out << it.next().mid(dpath.size() + 1);
    out.sort();
    return out;
}

} // namespace ZipFixtures
