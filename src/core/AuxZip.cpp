#include "core/AuxZip.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStorageInfo>
#include <QtDebug>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <limits>

namespace {

// An archive read through a handle opened only on a regular file, without blocking: a fifo
// or a device named like an archive is never read.
struct ArchiveFile
{
    explicit ArchiveFile(const QString& zpath) : archive(&file)
    {
        QString why;
        regular = Platform::openRegularFile(file, zpath, &why);
        if (!regular && why == QLatin1String("not a regular file"))
            AuxLog::info(QStringLiteral("Zip: ") + zpath + QStringLiteral(" left out, not a regular file"));
    }
    bool openUnzip() { return regular && archive.open(QuaZip::mdUnzip); }

    QFile file;
    QuaZip archive;
    bool regular = false;
};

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

// The place of the first control character (U+0000 to U+001F, U+007F) of an entry name, -1
// when there is none. The zip format stores a name with its length, so a name may hold a NUL,
// which the file system would take for its end: such a name is never listed nor unpacked.
int controlCharAt(const QString& name)
{
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        if (c < 0x20 || c == 0x7F)
            return i;
    }
    return -1;
}

// An entry name as the log shows it: control characters as \xNN.
QString shownName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The uncompressed size of an entry as the classic format records it.
quint32 sizeOf(const QuaZipFileInfo64& info)
{
    return quint32(qMin<quint64>(info.uncompressedSize, 0xFFFFFFFFULL));
}

// The modification time of an entry: the extended (NTFS) time where the archive holds one,
// to the millisecond, else the classic 2-second time.
QDateTime entryTime(const QuaZipFileInfo64& info)
{
    const QDateTime ntfs = info.getNTFSmTime();
    return ntfs.isValid() ? ntfs.toLocalTime() : info.dateTime;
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

// Closes an entry that was read; the first zip error of the read or of the close (where a CRC
// error shows), UNZ_OK when there was none.
int closeEntry(QuaZipFile& zf)
{
    const int readError = zf.getZipError();
    zf.close();
    return readError != UNZ_OK ? readError : zf.getZipError();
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
    const int error = closeEntry(zf);
    if (!whole || error != UNZ_OK) {
        AuxLog::warning(
            QStringLiteral("Failed read zip entry %1 of %2: zip error %3").arg(info.name, zpath).arg(error));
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
    ArchiveFile source(zpath);
    QuaZip& archive = source.archive;
    if (!source.openUnzip())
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
    while (!cur.isEmpty() && !AuxFile::isTaken(cur)) {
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

// What one unpacking has made, so that a failure can take it back.
struct Unpacking
{
    QString zpath;          // the archive, for the log
    QString target;         // absolute target folder
    QStringList created;    // folders made, parents first
    QStringList written;    // files written
    bool bRefused = false;  // an entry was left out; the others are still unpacked
    AuxZip::ZipRefusal why; // the first cause of a failure or a refused entry
};

// Keeps the first cause only: the one the user reads of.
void noteCause(Unpacking& job, AuxZip::ZipRefusal::Kind kind, const QString& entry)
{
    if (job.why.kind != AuxZip::ZipRefusal::None)
        return;
    job.why.kind = kind;
    job.why.entry = entry;
}

// Removes every file and folder the unpacking made (folders as far as they are empty again).
void takeBack(Unpacking& job)
{
    for (const QString& f : qAsConst(job.written)) {
        QFile file(f);
        if (!file.remove())
            AuxLog::warning(QStringLiteral("Failed unzip %1: remove %2: %3").arg(job.zpath, f, file.errorString()));
    }
    job.written.clear();
    removeCreated(job.created);
}

// True when the entries the archive declares may be unpacked: no name holds a control
// character, and together they fit into what the unpacking may write, maxSize bytes and no
// more than the target's file system has free. Runs before anything is written.
bool fitsCap(QuaZip& archive, Unpacking& job, qint64 maxSize)
{
    quint64 cap = quint64(qMax<qint64>(maxSize, 0));
    // a target still to be made lies on the file system of its nearest existing ancestor
    QString probe = job.target;
    while (!probe.isEmpty() && !QFileInfo::exists(probe))
        probe = AuxFile::parentPath(probe);
    const QStorageInfo storage(probe.isEmpty() ? QStringLiteral("/") : probe);
    if (storage.isValid() && storage.bytesAvailable() >= 0)
        cap = qMin(cap, quint64(storage.bytesAvailable()));
    quint64 total = 0;
    int place = 0;
    bool more = archive.goToFirstFile();
    for (; more; more = archive.goToNextFile(), ++place) {
        QuaZipFileInfo64 info;
        if (!archive.getCurrentFileInfo(&info))
            break;
        const int bad = controlCharAt(info.name);
        if (bad >= 0) {
            AuxLog::warning(QStringLiteral("Failed unzip %1: the name of entry %2 (\"%3\") holds the control "
                                           "character 0x%4, nothing unpacked")
                                .arg(job.zpath)
                                .arg(place)
                                .arg(shownName(info.name))
                                .arg(info.name.at(bad).unicode(), 2, 16, QLatin1Char('0')));
            noteCause(job, AuxZip::ZipRefusal::ControlName, shownName(info.name));
            return false;
        }
        if (info.uncompressedSize > cap - total) {
            AuxLog::warning(QStringLiteral("Failed unzip %1: the entries hold more than the %2 bytes allowed at %3")
                                .arg(job.zpath)
                                .arg(cap)
                                .arg(job.target));
            noteCause(job, AuxZip::ZipRefusal::NoRoom, info.name);
            return false;
        }
        total += info.uncompressedSize;
    }
    if (!more && archive.getZipError() == UNZ_OK)
        return true;
    AuxLog::warning(
        QStringLiteral("Failed unzip %1: read the directory: zip error %2").arg(job.zpath).arg(archive.getZipError()));
    noteCause(job, AuxZip::ZipRefusal::Unreadable, QString());
    return false;
}

// Copies the open entry into a new file at fpath. False on any read or write error, with the
// incomplete file removed and the cause logged.
bool extractEntry(QuaZipFile& zf, const QString& fpath, const QuaZipFileInfo64& info, const QString& zpath)
{
    QFile out(fpath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        AuxLog::warning(QStringLiteral("Failed unzip %1: create %2: %3").arg(zpath, fpath, out.errorString()));
        return false;
    }
    QByteArray buf;
    const qint64 expected = qint64(qMin<quint64>(info.uncompressedSize, quint64(std::numeric_limits<qint64>::max())));
    bool ok = pumpEntry(zf, expected, &out, buf) && out.flush();
    // close() forgets an earlier write error, so it is taken first
    QString writeError = out.error() != QFileDevice::NoError ? out.errorString() : QString();
    out.close();
    if (writeError.isEmpty() && out.error() != QFileDevice::NoError)
        writeError = out.errorString();
    const int zipError = closeEntry(zf);
    if (!writeError.isEmpty())
        AuxLog::warning(QStringLiteral("Failed unzip %1: write %2: %3").arg(zpath, fpath, writeError));
    else if (!ok || zipError != UNZ_OK)
        AuxLog::warning(
            QStringLiteral("Failed unzip %1: read entry %2: zip error %3").arg(zpath, info.name).arg(zipError));
    ok = ok && writeError.isEmpty() && zipError == UNZ_OK;
    if (!ok)
        QFile::remove(fpath);
    return ok;
}

// Unpacks the archive's current entry. False when the unpacking must stop; a refused name
// only marks the job.
bool unpackEntry(QuaZip& archive, Unpacking& job)
{
    QuaZipFile zf(&archive);
    QuaZipFileInfo64 info;
    if (!zf.open(QIODevice::ReadOnly) || !zf.getFileInfo(&info)) {
        AuxLog::warning(QStringLiteral("Failed unzip %1: open entry %2: zip error %3")
                            .arg(job.zpath, archive.getCurrentFileName())
                            .arg(zf.getZipError()));
        noteCause(job, AuxZip::ZipRefusal::Unreadable, archive.getCurrentFileName());
        return false;
    }
    bool nameOk = false;
    const QStringList parts = entryParts(info.name, nameOk);
    const bool bFolder = info.name.endsWith(QLatin1Char('/')) || parts.isEmpty();
    const int nFolders = bFolder ? parts.size() : parts.size() - 1;
    if (!nameOk || !makeFolders(job.target, parts, nFolders, job.created)) {
        AuxLog::warning(
            QStringLiteral("Unzip %1: entry %2 left out, it would leave %3").arg(job.zpath, info.name, job.target));
        job.bRefused = true;
        noteCause(job, AuxZip::ZipRefusal::Unsafe, info.name);
        return true;
    }
    if (bFolder)
        return true;
    const QString fpath = AuxFile::uniqueFilePath(job.target + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    if (!extractEntry(zf, fpath, info, job.zpath)) {
        noteCause(job, AuxZip::ZipRefusal::Failed, info.name);
        return false;
    }
    job.written.append(fpath);
    const QDateTime written = entryTime(info);
    AuxFile::setFileTime(fpath, written, QDateTime::currentDateTime(), written);
    return true;
}

// Unpacks every entry in archive order. False when one stops the unpacking, or there is none.
bool unpackEntries(QuaZip& archive, Unpacking& job)
{
    int nEntries = 0;
    for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile()) {
        ++nEntries;
        if (!unpackEntry(archive, job))
            return false;
    }
    if (archive.getZipError() != UNZ_OK || nEntries == 0) {
        AuxLog::warning(QStringLiteral("Failed unzip %1: %2 entries, zip error %3")
                            .arg(job.zpath)
                            .arg(nEntries)
                            .arg(archive.getZipError()));
        return false;
    }
    return true;
}

// What to pack: the files of the folder tree and its empty sub-folders, which become folder
// entries, so that the archive holds the whole tree. Every entry of the folder as the file
// system holds it must be a file or a folder with a name that is text; anything else refuses
// the packing.
bool listForZip(const QString& folder, QList<Platform::RawEntry>& entries, QList<Platform::RawEntry>& packed,
                AuxZip::ZipRefusal& refusal)
{
    using Platform::RawEntry;
    QString why;
    const bool whole = Platform::walkRawTree(QFile::encodeName(folder), entries, why);
    auto refuse = [&](AuxZip::ZipRefusal::Kind kind, const QByteArray& rel, const QString& cause) {
        refusal.kind = kind;
        refusal.entry = AuxFile::nameRoundTrips(rel) ? QFile::decodeName(rel) : AuxFile::escapedBytes(rel);
        AuxLog::warning(QStringLiteral("Zip %1 refused: %2").arg(folder, cause));
        return false;
    };
    for (int i = 1; i < entries.size(); ++i) {
        const RawEntry& e = entries.at(i);
        const QString shown = folder + QLatin1Char('/') + AuxFile::escapedBytes(e.rel);
        if (!AuxFile::nameRoundTrips(e.rel))
            return refuse(AuxZip::ZipRefusal::NotText, e.rel, QStringLiteral("a name that is no text: ") + shown);
        // an archive entry may hold no control character: the archive could not be listed whole
        if (controlCharAt(QFile::decodeName(e.rel)) >= 0)
            return refuse(AuxZip::ZipRefusal::ControlName, e.rel,
                          QStringLiteral("a name with a control character: ") + shown);
        if (e.kind == RawEntry::Link)
            return refuse(AuxZip::ZipRefusal::Link, e.rel, QStringLiteral("a link: ") + shown);
        if (e.kind == RawEntry::Special)
            return refuse(AuxZip::ZipRefusal::Special, e.rel, QStringLiteral("a fifo, socket or device: ") + shown);
        // the classic format holds 32-bit sizes only
        if (e.kind == RawEntry::File && e.size > qint64(0xFFFFFFFFLL))
            return refuse(AuxZip::ZipRefusal::TooLarge, e.rel, QStringLiteral("over 4 GiB: ") + shown);
    }
    if (!whole) {
        // the walk stopped at what it could not read; the entry is named in the cause
        refusal.kind = AuxZip::ZipRefusal::Unreadable;
        refusal.entry = why;
        AuxLog::warning(QStringLiteral("Zip %1 refused: cannot read all of it: %2").arg(folder, why));
        return false;
    }
    QSet<QByteArray> holding; // the folders that hold an entry
    for (int i = 1; i < entries.size(); ++i) {
        const QByteArray& rel = entries.at(i).rel;
        const int slash = rel.lastIndexOf('/');
        holding.insert(slash < 0 ? QByteArray() : rel.left(slash));
    }
    for (int i = 1; i < entries.size(); ++i) {
        const RawEntry& e = entries.at(i);
        if (e.kind == RawEntry::File || (e.kind == RawEntry::Dir && !holding.contains(e.rel)))
            packed.append(e);
    }
    return true;
}

std::function<void(const QString&)>& beforeCompareHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<void(const QString&)>& beforeCreateHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

// Whether the folder still holds what its walk before the packing found: every entry below
// it with the same kind, size and modification time, and no entry more. The archive itself
// (zipRel, when written inside the folder) does not count, nor the time of the folder that
// received it. changed receives the first entry that differs.
bool folderUnchanged(const QString& folder, const QList<Platform::RawEntry>& before, const QByteArray& zipRel,
                     QByteArray& changed, QString& why)
{
    QList<Platform::RawEntry> after;
    if (!Platform::walkRawTree(QFile::encodeName(folder), after, why))
        return false;
    Platform::RawTreeAllowance allowed;
    allowed.leftOut = zipRel;
    allowed.freeTimes.insert(QByteArray()); // the folder's own time: the archive may lie beside it
    if (!zipRel.startsWith("../")) {
        const int slash = zipRel.lastIndexOf('/');
        allowed.freeTimes.insert(slash < 0 ? QByteArray() : zipRel.left(slash));
    }
    return Platform::sameRawTree(before, after, allowed, changed, why);
}

// The entry record of the file or folder at path, with its times also in the extended (NTFS)
// field, which keeps them to the millisecond where the classic one rounds to 2 seconds.
QuaZipNewInfo newEntryInfo(const QString& name, const QString& path)
{
    const QFileInfo fi(path);
    QuaZipNewInfo info(name, path);
    info.setFileNTFSmTime(fi.lastModified());
    info.setFileNTFSaTime(fi.lastRead());
    return info;
}

// Stores an empty folder as a folder entry (name ending in "/", no contents) of the open
// archive, with its times in the extended field. False, with the cause logged, on failure.
bool storeFolder(QuaZip& archive, const QString& dpath, const QString& name)
{
    const QuaZipNewInfo info = newEntryInfo(name, dpath);
    QuaZipFile zf(&archive);
    // stored, not deflated: there is nothing to compress
    if (!zf.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0)) {
        AuxLog::warning(QStringLiteral("Zip: open folder entry %1: zip error %2").arg(name).arg(zf.getZipError()));
        return false;
    }
    zf.close();
    if (zf.getZipError() != ZIP_OK) {
        AuxLog::warning(QStringLiteral("Zip: close folder entry %1: zip error %2").arg(name).arg(zf.getZipError()));
        return false;
    }
    return true;
}

// Stores one file as an entry of the open archive, with its times in the extended field.
// False, with the cause logged, when anything fails.
bool storeFile(QuaZip& archive, const QString& fpath, const QString& name, qint64 expected)
{
    QFile in;
    QString why;
    if (!Platform::openRegularFile(in, fpath, &why)) {
        AuxLog::warning(QStringLiteral("Zip: open %1: %2").arg(fpath, why));
        return false;
    }
    const QuaZipNewInfo info = newEntryInfo(name, fpath);
    QuaZipFile zf(&archive);
    if (!zf.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)) {
        AuxLog::warning(QStringLiteral("Zip: open entry %1: zip error %2").arg(name).arg(zf.getZipError()));
        return false;
    }
    bool ok = true;
    qint64 done = 0;
    for (;;) {
        const QByteArray part = in.read(nextRead(expected - done));
        if (part.isEmpty())
            break;
        if (zf.write(part) != part.size() || zf.getZipError() != ZIP_OK) {
            AuxLog::warning(QStringLiteral("Zip: write entry %1: zip error %2").arg(name).arg(zf.getZipError()));
            ok = false;
            break;
        }
        done += part.size();
    }
    if (in.error() != QFileDevice::NoError) {
        AuxLog::warning(QStringLiteral("Zip: read %1: %2").arg(fpath, in.errorString()));
        ok = false;
    } else if (ok && done != expected) {
        AuxLog::warning(QStringLiteral("Zip: %1 holds %2 bytes, %3 expected").arg(fpath).arg(done).arg(expected));
        ok = false;
    }
    zf.close();
    if (zf.getZipError() != ZIP_OK) {
        AuxLog::warning(QStringLiteral("Zip: close entry %1: zip error %2").arg(name).arg(zf.getZipError()));
        ok = false;
    }
    return ok;
}

// Whether the written archive lists exactly the stored entries with their sizes.
bool archiveHolds(const QString& zpath, const QHash<QString, qint64>& stored)
{
    QList<ZipEntryInfo> list;
    if (!AuxZip::getEntryList(zpath, list, false, false) || list.size() != stored.size()) {
        AuxLog::warning(
            QStringLiteral("Zip %1: %2 entries read back, %3 stored").arg(zpath).arg(list.size()).arg(stored.size()));
        return false;
    }
    for (const ZipEntryInfo& e : qAsConst(list)) {
        if (!stored.contains(e.name) || stored.value(e.name) != qint64(e.size)) {
            AuxLog::warning(QStringLiteral("Zip %1: entry %2 read back is not what was stored").arg(zpath, e.name));
            return false;
        }
    }
    return true;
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
    ArchiveFile archiveFile(zpath);
    QuaZip& archive = archiveFile.archive;
    if (archiveFile.openUnzip()) {
        int place = 0;
        for (bool more = archive.goToFirstFile(); more; more = archive.goToNextFile(), ++place) {
            QuaZipFileInfo64 info;
            if (!archive.getCurrentFileInfo(&info))
                continue;
            const int bad = controlCharAt(info.name);
            if (bad >= 0) {
                AuxLog::warning(QStringLiteral("Zip %1: entry %2 (\"%3\") left out, its name holds the control "
                                               "character 0x%4")
                                    .arg(zpath)
                                    .arg(place)
                                    .arg(shownName(info.name))
                                    .arg(info.name.at(bad).unicode(), 2, 16, QLatin1Char('0')));
                continue;
            }
            if (bSkipDir && info.name.endsWith(QLatin1Char('/')))
                continue;
            ZipEntryInfo rec;
            rec.name = info.name;
            rec.dateTime = entryTime(info);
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

bool unzip(const QString& zpath, QString& dpath, bool bSubDir, QStringList* fpathList, qint64 maxSize,
           ZipRefusal* refusal)
{
    if (refusal)
        *refusal = ZipRefusal();
    if (zpath.isEmpty() || !QFileInfo(zpath).isFile()) {
        if (refusal)
            refusal->kind = ZipRefusal::Unreadable;
        return false;
    }
    if (fpathList)
        fpathList->clear();

    Unpacking job;
    job.zpath = zpath;
    if (dpath.isEmpty()) {
        dpath = QFileInfo(zpath).absolutePath();
        if (bSubDir)
            dpath = AuxFile::uniquePath(dpath + QLatin1Char('/') + AuxFile::completeBaseName(zpath));
    }
    job.target = AuxFile::absolutePath(dpath);

    ArchiveFile source(zpath);
    QuaZip& archive = source.archive;
    bool ok = source.openUnzip();
    if (!ok) {
        AuxLog::warning(QStringLiteral("Failed unzip %1: open: zip error %2").arg(zpath).arg(archive.getZipError()));
        noteCause(job, ZipRefusal::Unreadable, QString());
    }
    // the target is made once the archive is known to fit, and taken back with the rest
    ok = ok && fitsCap(archive, job, maxSize);
    if (ok && !makePath(job.target, job.created)) {
        AuxLog::warning(QStringLiteral("Failed unzip %1: make folder %2").arg(zpath, job.target));
        noteCause(job, ZipRefusal::Failed, QString());
        ok = false;
    }
    ok = ok && unpackEntries(archive, job);
    if (!ok)
        noteCause(job, ZipRefusal::Unreadable, QString());
    if (refusal)
        *refusal = job.why;
    if (archive.isOpen())
        archive.close();
    if (!ok)
        takeBack(job);
    else if (job.bRefused)
        removeCreated(job.created);
    if (fpathList)
        *fpathList = job.written;
    return ok && !job.bRefused;
}

void setBeforeCompareHook(std::function<void(const QString& dpath)> hook)
{
    beforeCompareHook() = std::move(hook);
}

void setBeforeCreateHook(std::function<void(const QString& zpath)> hook)
{
    beforeCreateHook() = std::move(hook);
}

bool zip(const QString& dpath, QString& zpath, ZipRefusal* refusal)
{
    ZipRefusal own;
    ZipRefusal& why = refusal ? *refusal : own;
    why = ZipRefusal();
    if (dpath.isEmpty() || !QFileInfo(dpath).isDir())
        return false;
    QString folder = dpath;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);

    const bool bChosen = zpath.isEmpty();
    if (bChosen) {
        zpath = AuxFile::uniqueFilePath(folder + QStringLiteral(".zip"));
    } else if (AuxFile::isTaken(zpath)) {
        why.kind = ZipRefusal::Failed;
        return false; // never replace an existing file
    }

    QList<Platform::RawEntry> walked, packed;
    if (!listForZip(folder, walked, packed, why))
        return false;

    // the archive's file is made so that it fails on a taken name: a chosen name taken since
    // it was found free gives way to the next free one, a name the caller gave is refused
    QFile out;
    for (int tries = 0;; ++tries) {
        out.setFileName(zpath);
        if (beforeCreateHook())
            beforeCreateHook()(zpath);
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        const bool bTaken = AuxFile::isTaken(zpath);
        if (!bChosen || !bTaken || tries >= 100) {
            AuxLog::warning(QStringLiteral("Zip %1: create %2: %3").arg(folder, zpath, out.errorString()));
            qWarning("testCreate(): zip.open(): %d", UNZ_OPENERROR);
            why.kind = ZipRefusal::Failed;
            return false;
        }
        AuxLog::info(QStringLiteral("Zip %1: %2 was taken meanwhile, the next free name is tried").arg(folder, zpath));
        zpath = AuxFile::uniqueFilePath(folder + QStringLiteral(".zip"));
    }

    QuaZip archive(&out);
    archive.setFileNameCodec(Platform::localCodec());
    if (!archive.open(QuaZip::mdCreate)) {
        qWarning("testCreate(): zip.open(): %d", archive.getZipError());
        QFile::remove(zpath);
        why.kind = ZipRefusal::Failed;
        return false;
    }
    // an archive written inside the folder does not pack itself
    const QByteArray zipRel = QFile::encodeName(QDir(folder).relativeFilePath(zpath));
    QHash<QString, qint64> stored;
    bool ok = true;
    for (const Platform::RawEntry& e : qAsConst(packed)) {
        if (e.rel == zipRel)
            continue;
        const QString rel = QFile::decodeName(e.rel);
        const QString source = folder + QLatin1Char('/') + rel;
        const bool bFolder = e.kind == Platform::RawEntry::Dir;
        const QString name = bFolder ? rel + QLatin1Char('/') : rel;
        if (bFolder ? !storeFolder(archive, source, name) : !storeFile(archive, source, name, e.size)) {
            why.entry = rel;
            ok = false;
            break;
        }
        stored.insert(name, bFolder ? 0 : e.size);
    }
    archive.close();
    if (archive.getZipError() != ZIP_OK) {
        AuxLog::warning(QStringLiteral("Zip %1: close: zip error %2").arg(zpath).arg(archive.getZipError()));
        ok = false;
    }
    ok = ok && archiveHolds(zpath, stored);
    if (ok) {
        // what came, went or changed during the packing is not in the archive: the folder
        // must be what was packed before anyone lets it go
        if (beforeCompareHook())
            beforeCompareHook()(folder);
        QByteArray changed;
        QString cause;
        if (!folderUnchanged(folder, walked, zipRel, changed, cause)) {
            AuxLog::warning(QStringLiteral("Zip %1: the folder changed while it was packed (%2: %3); the archive %4 is "
                                           "removed")
                                .arg(folder, AuxFile::escapedBytes(changed), cause, zpath));
            QFile::remove(zpath);
            why.kind = ZipRefusal::Changed;
            why.entry = changed.isEmpty()                  ? cause
                        : AuxFile::nameRoundTrips(changed) ? QFile::decodeName(changed)
                                                           : AuxFile::escapedBytes(changed);
            return false;
        }
    }
    if (!ok) {
        why.kind = ZipRefusal::Failed;
        QFile::remove(zpath);
    }
    return ok;
}

} // namespace AuxZip
