#include "core/AuxZip.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QtDebug>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <algorithm>

namespace {

// The size of the next read of a copy loop: what is still expected, in reads of at most
// READ_CHUNK bytes; a short probe once the expected bytes are in, to find the end.
qint64 nextRead(qint64 remaining)
{
    return remaining > 0 ? qMin(remaining, AuxZip::READ_CHUNK) : qint64(65536);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The last run of digits of a name and the non-digit text right before it (back to the
// previous digit or the start), as "(\D*)(\d+)\D*$" finds them: any Unicode decimal digit
// counts, so a run of full-width digits is found too (and then fails the 32-bit reading,
// falling back to text order). False when the name has no digit.
bool splitLastNumber(const QString& name, QStringRef& text, QStringRef& digits)
{
    int end = name.size();
    while (end > 0 && !name.at(end - 1).isDigit())
        --end;
    if (end == 0)
        return false;
    int start = end;
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    int textStart = start;
    while (textStart > 0 && !name.at(textStart - 1).isDigit())
        --textStart;
    digits = name.midRef(start, end - start);
    text = name.midRef(textStart, start - textStart);
    return true;
}

bool lessNaturalName(const QString& a, const QString& b)
{
    const bool aDigitFirst = !a.isEmpty() && isAsciiDigit(a.at(0));
    const bool bDigitFirst = !b.isEmpty() && isAsciiDigit(b.at(0));
    if (!aDigitFirst && !bDigitFirst) {
        QStringRef ta, da, tb, db;
        if (splitLastNumber(a, ta, da) && splitLastNumber(b, tb, db)) {
            bool okA = false, okB = false;
            const int na = da.toInt(&okA);
            const int nb = db.toInt(&okB);
            if (okA && okB && ta.compare(tb, Qt::CaseInsensitive) == 0)
                return na < nb;
        }
    }
    return a.toLower() < b.toLower();
}

// The uncompressed size of an entry as the classic format records it.
quint32 sizeOf(const QuaZipFileInfo64& info)
{
    return quint32(qMin<quint64>(info.uncompressedSize, 0xFFFFFFFFULL));
}

// Reads the open entry's expected bytes, in one read when they are fewer than READ_CHUNK,
// else in reads of READ_CHUNK, and checks that nothing follows. With out, every read goes to
// it at once and data holds one read at a time; without, data collects the whole contents.
// False when the entry ends early, holds more, cannot be decoded or out refuses a write.
bool pumpEntry(QuaZipFile& zf, qint64 expected, QFile* out, QByteArray& data)
{
    data.clear();
    qint64 done = 0;
    while (done < expected) {
        const qint64 want = qMin(AuxZip::READ_CHUNK, expected - done);
        const int at = out ? 0 : data.size();
        data.resize(at + int(want));
        const qint64 got = zf.read(data.data() + at, want);
        if (got <= 0)
            return false;
        data.resize(at + int(got));
        if (out && out->write(data) != got)
            return false;
        done += got;
    }
    char extra;
    return zf.read(&extra, 1) == 0;
}

// The contents of the archive's current entry, read whole into memory; empty when it is over
// MAX_ENTRY_SIZE or cannot be read completely (a CRC error included).
QByteArray readCurrentEntry(QuaZip& archive, const QuaZipFileInfo64& info, const QString& zpath)
{
    if (info.uncompressedSize > quint64(AuxZip::MAX_ENTRY_SIZE)) {
        AuxLog::warning(QStringLiteral("Zip entry %1 of %2 is over %3 bytes, not read")
                            .arg(info.name, zpath)
                            .arg(AuxZip::MAX_ENTRY_SIZE));
        return QByteArray();
    }
    QByteArray data;
    QuaZipFile zf(&archive);
    if (!zf.open(QIODevice::ReadOnly)) {
        AuxLog::warning(
            QStringLiteral("Failed open zip entry %1 of %2: zip error %3").arg(info.name, zpath).arg(zf.getZipError()));
        return QByteArray();
    }
    const bool whole = pumpEntry(zf, qint64(info.uncompressedSize), nullptr, data);
    zf.close();
    if (!whole || zf.getZipError() != UNZ_OK) {
        AuxLog::warning(
            QStringLiteral("Failed read zip entry %1 of %2: zip error %3").arg(info.name, zpath).arg(zf.getZipError()));
        return QByteArray();
    }
    return data;
}

// Hands use the contents of the entries asked for at each directory place of one archive
// (byPlace: place -> index in entries), in one pass; places the archive does not reach, or
// that hold another entry than was listed, read empty.
void readFromArchive(const QString& zpath, const QList<ZipEntryInfo>& entries, QMultiMap<int, int> byPlace,
                     const AuxZip::EntryUse& use)
{
    QuaZip archive(zpath);
    if (!archive.open(QuaZip::mdUnzip))
        AuxLog::warning(QStringLiteral("Failed open zip %1: zip error %2").arg(zpath).arg(archive.getZipError()));
    int place = 0;
    for (bool more = archive.isOpen() && archive.goToFirstFile(); more && !byPlace.isEmpty();
         more = archive.goToNextFile(), ++place) {
        if (byPlace.firstKey() != place)
            continue;
        const QList<int> asking = byPlace.values(place);
        byPlace.remove(place);
        QuaZipFileInfo64 info;
        const bool known = archive.getCurrentFileInfo(&info);
        QByteArray data;
        bool bRead = false;
        for (int i : asking) {
            const ZipEntryInfo& e = entries.at(i);
            const bool same = known && info.name == e.name && sizeOf(info) == e.size;
            if (same && !bRead) {
                data = readCurrentEntry(archive, info, zpath);
                bRead = true;
            }
            use(i, same ? data : QByteArray());
        }
    }
    if (archive.isOpen())
        archive.close();
    for (auto it = byPlace.cbegin(); it != byPlace.cend(); ++it)
        use(it.value(), QByteArray());
}

// Cleans an entry name for unpacking. Leading "../" parts are dropped; what is left must
// stay inside the target: no absolute path, no drive, no ".." part (a "\" counts as a
// separator for this test, as it would where archives are usually made). Returns the
// parts of the relative path; ok false for a name that is refused.
QStringList entryParts(const QString& rawName, bool& ok)
{
    QString name = rawName;
    while (name.startsWith(QLatin1String("../")))
        name.remove(0, 3);
    ok = false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return QStringList();
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return QStringList();
    QString probe = name;
    probe.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList probeParts = probe.split(QLatin1Char('/'));
    for (const QString& p : probeParts)
        if (p == QLatin1String(".."))
            return QStringList();
    QStringList parts;
    for (const QString& p : name.split(QLatin1Char('/')))
        if (!p.isEmpty() && p != QLatin1String("."))
            parts.append(p);
    ok = true;
    return parts;
}

// Makes the folders of parts below target, refusing to pass through a link or a file.
// Folders made here are appended to created.
bool makeFolders(const QString& target, const QStringList& parts, int count, QStringList& created)
{
    QString cur = target;
    for (int i = 0; i < count; ++i) {
        cur += QLatin1Char('/') + parts.at(i);
        const QFileInfo fi(cur);
        if (fi.isSymLink())
            return false;
        if (fi.isDir())
            continue;
        if (fi.exists() || !QDir().mkdir(cur))
            return false;
        created.append(cur);
    }
    return true;
}

// Makes dpath with its missing parents, remembering the folders made.
bool makePath(const QString& dpath, QStringList& created)
{
    const QString abs = AuxFile::absolutePath(dpath);
    QStringList missing;
    QString cur = abs;
    while (!cur.isEmpty() && !QFileInfo(cur).exists() && !QFileInfo(cur).isSymLink()) {
        missing.prepend(cur);
        const QString parent = AuxFile::parentPath(cur);
        if (parent == cur)
            break;
        cur = parent;
    }
    for (const QString& d : missing) {
        if (!QDir().mkdir(d))
            return false;
        created.append(d);
    }
    return QFileInfo(abs).isDir();
}

// Removes the folders this unpacking made, deepest first, as far as they are empty.
void removeCreated(const QStringList& created)
{
    for (int i = created.size() - 1; i >= 0; --i)
        if (QDir(created.at(i))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty())
            QDir().rmdir(created.at(i));
}

// Copies the open entry into a new file at fpath. False on any read or write error, with
// the incomplete file removed.
bool extractEntry(QuaZipFile& zf, const QString& fpath, qint64 expected)
{
    QFile out(fpath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    qint64 done = 0;
    for (;;) {
        const qint64 want = nextRead(expected - done);
        const QByteArray part = zf.read(want);
        if (part.isEmpty()) {
            ok = zf.getZipError() == UNZ_OK && zf.atEnd();
            break;
        }
        if (out.write(part) != part.size()) {
            ok = false;
            break;
        }
        done += part.size();
    }
    if (!out.flush())
        ok = false;
    out.close();
    if (out.error() != QFileDevice::NoError)
        ok = false;
    zf.close();
    if (zf.getZipError() != UNZ_OK)
        ok = false;
    if (!ok)
        QFile::remove(fpath);
    return ok;
}

// Every file of the tree below dpath, hidden ones included, links to folders followed once.
void listForZip(const QString& dpath, const QString& canon, QStringList& files, QSet<QString>& visited)
{
    const QFileInfoList entries =
        QDir(dpath).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& e : entries) {
        const QString p = dpath + QLatin1Char('/') + e.fileName();
        if (!e.isDir()) {
            files.append(p);
            continue;
        }
        const QString c = e.isSymLink() ? e.canonicalFilePath() : canon + QLatin1Char('/') + e.fileName();
        if (c.isEmpty() || visited.contains(c))
            continue;
        visited.insert(c);
        listForZip(p, c, files, visited);
    }
}

// Stores one file as an entry of the open archive. False when anything fails.
bool storeFile(QuaZip& archive, const QString& fpath, const QString& name)
{
    QFile in(fpath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    // the classic format holds 32-bit sizes only
    if (size > qint64(0xFFFFFFFFLL))
        return false;
    QuaZipFile zf(&archive);
    if (!zf.open(QIODevice::WriteOnly, QuaZipNewInfo(name, fpath), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION))
        return false;
    bool ok = true;
    qint64 done = 0;
    for (;;) {
        const qint64 want = nextRead(size - done);
        const QByteArray part = in.read(want);
        if (part.isEmpty())
            break;
        if (zf.write(part) != part.size() || zf.getZipError() != ZIP_OK) {
            ok = false;
            break;
        }
        done += part.size();
        if (done > qint64(0xFFFFFFFFLL)) {
            ok = false;
            break;
        }
    }
    if (in.error() != QFileDevice::NoError)
        ok = false;
    zf.close();
    if (zf.getZipError() != ZIP_OK)
        ok = false;
    return ok;
}

} // namespace

namespace AuxZip {

bool lessNatural(const ZipEntryInfo& a, const ZipEntryInfo& b)
{
    return lessNaturalName(a.name, b.name);
}

bool getEntryList(const QString& zpath, QList<ZipEntryInfo>& list, bool bSkipDir, bool bSort)
{
    if (zpath.isEmpty() || !QFileInfo::exists(zpath))
        return false;
    list.clear();
    const QString source = AuxFile::absolutePath(zpath);
    QuaZip archive(zpath);
    if (archive.open(QuaZip::mdUnzip)) {
        int place = 0;
        for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile(), ++place) {
            QuaZipFileInfo64 info;
            if (!archive.getCurrentFileInfo(&info))
                continue;
            if (bSkipDir && info.name.endsWith(QLatin1Char('/')))
                continue;
            ZipEntryInfo rec;
            rec.name = info.name;
            rec.dateTime = info.dateTime;
            rec.size = sizeOf(info);
            rec.zpath = source;
            rec.index = place;
            list.append(rec);
        }
        archive.close();
    } else {
        AuxLog::warning(QStringLiteral("Failed open zip %1: zip error %2").arg(zpath).arg(archive.getZipError()));
    }
    if (bSort)
        std::stable_sort(list.begin(), list.end(), lessNatural);
    return true;
}

void readEntries(const QList<ZipEntryInfo>& entries, const QList<int>& which, const EntryUse& use)
{
    QMap<QString, QMultiMap<int, int>> wanted; // archive -> directory place -> index in entries
    for (int i : which) {
        const bool known = i >= 0 && i < entries.size() && !entries.at(i).zpath.isEmpty() && entries.at(i).index >= 0;
        if (known)
            wanted[entries.at(i).zpath].insert(entries.at(i).index, i);
        else
            use(i, QByteArray());
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        readFromArchive(it.key(), entries, it.value(), use);
}

QByteArray entryData(const ZipEntryInfo& entry)
{
    QByteArray data;
    readEntries({entry}, {0}, [&data](int, const QByteArray& contents) { data = contents; });
    return data;
}

bool unzip(const QString& zpath, QString& dpath, bool bSubDir, QStringList* fpathList)
{
    if (zpath.isEmpty() || !QFileInfo(zpath).isFile())
        return false;
    if (fpathList)
        fpathList->clear();

    QStringList created; // folders made by this call, parents first
    if (dpath.isEmpty()) {
        QString target = QFileInfo(zpath).absolutePath();
        if (bSubDir)
            target = AuxFile::uniquePath(target + QLatin1Char('/') + AuxFile::completeBaseName(zpath));
        if (!makePath(target, created)) {
            removeCreated(created);
            return false;
        }
        dpath = target;
    }
    const QString target = AuxFile::absolutePath(dpath);

    bool ok = true;        // false stops the unpacking
    bool bRefused = false; // an entry was left out; the others are still unpacked
    int nEntries = 0;
    QuaZip archive(zpath);
    if (!archive.open(QuaZip::mdUnzip)) {
        ok = false;
    } else {
        for (bool more = archive.goToFirstFile(); more && ok; more = archive.goToNextFile()) {
            ++nEntries;
            QuaZipFile zf(&archive);
            if (!zf.open(QIODevice::ReadOnly)) {
                ok = false;
                break;
            }
            QuaZipFileInfo64 info;
            if (!zf.getFileInfo(&info)) {
                zf.close();
                ok = false;
                break;
            }
            bool nameOk = false;
            const QStringList parts = entryParts(info.name, nameOk);
            if (!nameOk) {
                zf.close();
                bRefused = true;
                continue;
            }
            const bool bFolderEntry = info.name.endsWith(QLatin1Char('/'));
            if (bFolderEntry || parts.isEmpty()) {
                zf.close();
                if (!makePath(target, created) || !makeFolders(target, parts, parts.size(), created))
                    bRefused = true;
                continue;
            }
            if (!makePath(target, created) || !makeFolders(target, parts, parts.size() - 1, created)) {
                zf.close();
                bRefused = true;
                continue;
            }
            const QString fpath = AuxFile::uniqueFilePath(target + QLatin1Char('/') + parts.join(QLatin1Char('/')));
            const qint64 expected = qint64(qMin<quint64>(info.uncompressedSize, 0x7FFFFFFFFFFFFFFFULL));
            if (!extractEntry(zf, fpath, expected)) {
                ok = false;
                break;
            }
            AuxFile::setFileTime(fpath, info.dateTime, QDateTime::currentDateTime(), info.dateTime);
            if (fpathList)
                fpathList->append(fpath);
        }
        if (archive.getZipError() != UNZ_OK)
            ok = false;
        archive.close();
    }
    if (nEntries == 0 || bRefused)
        ok = false;
    if (!ok)
        removeCreated(created);
    return ok;
}

bool zip(const QString& dpath, QString& zpath)
{
    if (dpath.isEmpty() || !QFileInfo(dpath).isDir())
        return false;
    QString folder = dpath;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);

    QStringList files;
    const QString canon = QFileInfo(folder).canonicalFilePath();
    QSet<QString> visited{canon};
    listForZip(folder, canon, files, visited);

    if (zpath.isEmpty()) {
        zpath = AuxFile::uniqueFilePath(folder + QStringLiteral(".zip"));
    } else if (QFileInfo(zpath).exists() || QFileInfo(zpath).isSymLink()) {
        return false; // never replace an existing file
    }

    QuaZip archive(zpath);
    archive.setFileNameCodec(Platform::localCodec());
    if (!archive.open(QuaZip::mdCreate)) {
        qWarning("testCreate(): zip.open(): %d", archive.getZipError());
        QFile::remove(zpath);
        return false;
    }
    // an archive written inside the folder does not pack itself
    const QString zipCanon = QFileInfo(zpath).canonicalFilePath();
    const bool bInside = zipCanon.startsWith(canon + QLatin1Char('/'));
    bool ok = true;
    for (const QString& f : files) {
        if (bInside && QFileInfo(f).canonicalFilePath() == zipCanon)
            continue;
        const QString name = f.mid(folder.size() + 1);
        if (!storeFile(archive, f, name)) {
            ok = false;
            break;
        }
    }
    archive.close();
    if (archive.getZipError() != ZIP_OK)
        ok = false;
    if (!ok)
        QFile::remove(zpath);
    return ok;
}

} // namespace AuxZip
