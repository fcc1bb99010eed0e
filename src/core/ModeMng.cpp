/*
 * Serves the texts of each match mode from a table indexed by mode number. The first valid lookup
 * builds one shared registry by copying the table into four parallel lists, translating two of the
 * columns on the way. The four public getters go through lookUp, which shares a mutex with
 * release.
 */
#include "core/ModeMng.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct ModeRow
{
    const char* name;
    const char* explain;
    const char* suffix;
    const char* tag;
};

// Position = MatchMode number; the texts of the first two columns are translated.
const ModeRow MODE_ROWS[] = {
    {"", "", "", ""},
    {QT_TRANSLATE_NOOP("QObject", "File-Binary"), QT_TRANSLATE_NOOP("QObject", "Every file, Compare MD5 of file"),
     ".bf.ruvo", "BF"},
    {QT_TRANSLATE_NOOP("QObject", "Dir-Binary (Plain Check)"),
     QT_TRANSLATE_NOOP("QObject", "Every dir, Compare MD5 of 1st file in the dir"), ".bdp.ruvo", "BDP"},
    {QT_TRANSLATE_NOOP("QObject", "Dir-Binary (Full)"),
     QT_TRANSLATE_NOOP("QObject", "Every dir, Compare MD5 of all files in the dir"), ".bdf.ruvo", "BDF"},
    {QT_TRANSLATE_NOOP("QObject", "File-Color"),
     QT_TRANSLATE_NOOP("QObject", "Every file, Compare full color feature of file"), ".cf.ruvo", "CF"},
    {QT_TRANSLATE_NOOP("QObject", "Dir-Color (Plain Check)"),
     QT_TRANSLATE_NOOP("QObject", "Every dir, Compare full color feature of 1st file in the dir"), ".cdp.ruvo", "CDP"},
    // "Eery" is the text the program has always shown.
    {QT_TRANSLATE_NOOP("QObject", "Dir-Color (Full)"),
     QT_TRANSLATE_NOOP("QObject", "Eery dir, Compare full color feature of all files in the dir"), ".cdf.ruvo", "CDF"},
    {"", "", "", ""},
    {"", "", "", ""},
    {"", "", "", ""},
    {"", "", "", ""},
    {"", "", "", ""},
    {"", "", "", ""},
    {"", "", ".ocv%1.ruvo", "OPENCVF"},
    {"", "", ".ocv%1.ruvo", "OPENCVDP"},
    {"", "", ".ocv%1.ruvo", "OPENCVDF"},
    {"", "", "", ""},
    {QT_TRANSLATE_NOOP("QObject", "DirZip-Binary"),
     QT_TRANSLATE_NOOP("QObject", "Every dir/zip, Compare MD5 of the dir/zip"), ".bg.ruvo", "BG"},
    {QT_TRANSLATE_NOOP("QObject", "DirZip-Color"),
     QT_TRANSLATE_NOOP("QObject", "Every dir/zip, Compare full color feature of the dir/zip"), ".cg.ruvo", "CG"},
    {QT_TRANSLATE_NOOP("QObject", "DirZip-"), "", ".og.ruvo", "OG"},
    {QT_TRANSLATE_NOOP("QObject", "File-AvgHash"), QT_TRANSLATE_NOOP("QObject", "Every file, Compare AvgHash of file"),
     ".avh_f.ruvo", "AVGHASHF"},
    {QT_TRANSLATE_NOOP("QObject", "DirZip-AvgHash"),
     QT_TRANSLATE_NOOP("QObject", "Every dir/zip, Compare AvgHash of the dir/zip"), ".avh_g.ruvo", "AVGHASHG"},
};
constexpr int ROW_COUNT = int(sizeof(MODE_ROWS) / sizeof(MODE_ROWS[0]));
// Checks the number of rows only: two swapped rows still compile and give each mode the other's
// texts, so unused numbers keep their blank rows.
static_assert(ROW_COUNT == int(MatchMode::_END), "one registry row per mode 0 to 21");

QString translated(const char* text)
{
    // An empty cell never reaches the translator; for other texts the context "QObject" has to
    // match the one in the table's QT_TRANSLATE_NOOP marks.
    if (!*text)
        return QString();
    return QCoreApplication::translate("QObject", text);
}

// Guards the registry pointer and its lists. It is not recursive, and lookUp holds it while the
// constructor runs, so the constructor must not call a getter.
QMutex registryLock;
ModeMng* registry = nullptr;

} // namespace

ModeMng::ModeMng()
{
    for (const ModeRow& row : MODE_ROWS) {
        // Translation happens here, once: a translator installed later shows only after release
        // and a new lookup.
        sName << translated(row.name);
        sExplain << translated(row.explain);
        // Modes 13 to 15 keep their "%1" unfilled, so suffix(13) returns ".ocv%1.ruvo".
        sSuffix << QString::fromLatin1(row.suffix);
        sTag << QString::fromLatin1(row.tag);
    }
}

QString ModeMng::lookUp(Column column, int mode)
{
    // Tested before the lock, so -1 or 22 gives an empty text without creating the registry. Blank
    // rows such as 7 give empty texts too.
    if (mode < 0 || mode >= ROW_COUNT)
        return QString();
    QMutexLocker locker(&registryLock);
    if (!registry)
        registry = new ModeMng;
    switch (column) {
    case NAME:
        // The returned copy is made before the locker unlocks, so a release on another thread
        // cannot invalidate it.
        return registry->sName.at(mode);
    case EXPLAIN:
        return registry->sExplain.at(mode);
    case SUFFIX:
        return registry->sSuffix.at(mode);
    case TAG:
        return registry->sTag.at(mode);
    }
    return QString();
}

QString ModeMng::name(int mode)
{
    return lookUp(NAME, mode);
}

QString ModeMng::explain(int mode)
{
    return lookUp(EXPLAIN, mode);
}

QString ModeMng::suffix(int mode)
{
    return lookUp(SUFFIX, mode);
}

QString ModeMng::tag(int mode)
{
    return lookUp(TAG, mode);
}

void ModeMng::release()
{
    QMutexLocker locker(&registryLock);
    delete registry;
    // Without this reset the next lookup would use the deleted object instead of building a new
    // one.
    registry = nullptr;
}
