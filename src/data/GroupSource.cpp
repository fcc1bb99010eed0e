/*
 * Turns a folder or a zip archive into the ordered names and the MD5 digests of a group. A zip
 * listing first loses the entries with refused names, and the digests are made from what remains.
 * Both digest functions build a list of entry indices to read and a map from each index to its
 * places in the result, then share one reader that fills a result already sized with empty
 * digests. Nothing is kept between calls: zipImageDigests lists the archive again each time, while
 * zipSampleDigests works on entries its caller has listed.
 */
#include "data/GroupSource.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/AuxZip.h"
#include "core/WalkRules.h"
#include "data/GrpSim.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace {

// The digests of entries[which[k]] into out[places of which[k]]: reads those entries only, one
// at a time. An entry that reads empty although it holds bytes could not be read.
void readDigests(const QList<ZipEntryInfo>& entries, const QList<int>& which, const QHash<int, QList<int>>& places,
                 QList<QByteArray>& out)
{
    AuxZip::readEntries(entries, which, [&](int i, const QByteArray& data) {
        const bool unreadable = data.isEmpty() && entries.at(i).size > 0;
        const QByteArray digest = unreadable ? QByteArray() : AuxStr::md5OfBytes(data);
        // One entry can serve several places, so it is read and digested once and the digest is
        // stored in each of them.
        for (int k : places.value(i))
            out[k] = digest;
    });
}

} // namespace

bool GroupSource::isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // The size test must come first, as at(1) needs two characters. Only a letter before the colon
    // makes a drive prefix: "C:x" is refused, "1:x" passes.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    // Compares whole parts, so "a/../b" is refused while "a..b/c" passes.
    return !parts.contains(QStringLiteral(".."));
}

QStringList GroupSource::folderFiles(const QString& dpath)
{
    WalkRules rules(false);
    QStringList files = AuxFile::listNodeFiles(dpath, rules, true);
    std::sort(files.begin(), files.end());
    return files;
}

QStringList GroupSource::folderFiles(const QString& dpath, const AuxFile::WalkListing& listing, WalkRules& rules)
{
    // the group's own walk: its folders are not the search walk's
    QSet<Platform::FileId> visited{listing.id};
    QStringList files = AuxFile::listNodeFiles(dpath, listing, rules, true, visited);
    std::sort(files.begin(), files.end());
    return files;
}

QStringList GroupSource::folderNames(const QString& dpath, const QStringList& files)
{
    const QDir dir(dpath);
    QStringList names;
    names.reserve(files.size());
    for (const QString& f : files)
        names.append(dir.relativeFilePath(f));
    return names;
}

QList<ZipEntryInfo> GroupSource::zipEntries(const QString& zpath)
{
    QList<ZipEntryInfo> entries;
    if (!AuxZip::getEntryList(zpath, entries, true, true))
        return entries;
    // Runs from the end so that removeAt shifts only entries already checked.
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (!isSafeEntryName(entries.at(i).name)) {
            AuxLog::warning(QStringLiteral("Zip group %1: entry \"%2\" left out, its name leads outside the archive")
                                .arg(zpath, entries.at(i).name));
            entries.removeAt(i);
        }
    }
    return entries;
}

QStringList GroupSource::entryNames(const QList<ZipEntryInfo>& entries)
{
    QStringList names;
    names.reserve(entries.size());
    for (const ZipEntryInfo& e : entries)
        names.append(e.name);
    return names;
}

QStringList GroupSource::imageNames(const QStringList& names)
{
    QStringList images;
    for (const QString& n : names) {
        if (AuxFile::isImageFile(n))
            images.append(n);
    }
    return images;
}

QList<QByteArray> GroupSource::zipSampleDigests(const QList<ZipEntryInfo>& entries, int type)
{
    QList<bool> isImage;
    isImage.reserve(entries.size());
    for (const ZipEntryInfo& e : entries)
        isImage.append(AuxFile::isImageFile(e.name));
    const QList<int> which = GrpSim::selectIndices(isImage, type);
    QHash<int, QList<int>> places;
    // With five images and BOUND2, which is 0, 1, 3, 4, so entry 3 fills place 2 of the result.
    for (int k = 0; k < which.size(); ++k)
        places[which.at(k)].append(k);
    QList<QByteArray> out;
    out.reserve(which.size());
    for (int k = 0; k < which.size(); ++k)
        out.append(QByteArray());
    readDigests(entries, which, places, out);
    return out;
}

QList<QByteArray> GroupSource::zipImageDigests(const QString& zpath, const QStringList& images)
{
    const QList<ZipEntryInfo> entries = zipEntries(zpath);
    QHash<QString, int> byName;
    // When two entries share a name, the later one replaces the earlier in the map.
    for (int i = 0; i < entries.size(); ++i)
        byName.insert(entries.at(i).name, i);
    // which entries to read, and for each the places in images it serves
    QList<int> which;
    QHash<int, QList<int>> places;
    for (int k = 0; k < images.size(); ++k) {
        const int i = byName.value(images.at(k), -1);
        if (i < 0)
            continue;
        // A repeated name adds a place but no second read. For images a, b, a with a at entry 4
        // and b at entry 2, which becomes 4, 2 and places holds 4 -> 0, 2 and 2 -> 1.
        if (!places.contains(i))
            which.append(i);
        places[i].append(k);
    }
    // Reordering which is harmless because places is keyed by entry index, not by position in
    // which.
    std::sort(which.begin(), which.end());
    QList<QByteArray> out;
    out.reserve(images.size());
    for (int k = 0; k < images.size(); ++k)
        out.append(QByteArray());
    readDigests(entries, which, places, out);
    return out;
}
