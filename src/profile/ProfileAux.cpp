/*
 * Reads lists of expected path pairs, walks the pairs a search produced and counts how far the two
 * agree. Both sides become text through pairKey, so a match is a key lookup in a KeyPool and the
 * order of the two paths does not matter. scoreBinFile and scoreHistogram read the right and the
 * similar list through readAnswerList, collect the run's pairs with forEachRunPair, count them and
 * hand finished lines to writeBlock. An answer file that cannot be read is reported and adds
 * nothing to its list, and the scoring goes on. No state is kept between calls.
 */
#include "profile/ProfileAux.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/KeyPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace ProfileAux {

namespace {

// A path of an answer file made absolute against the answer file's folder.
QString resolveIn(const QString& folder, const QString& path)
{
    // QDir::filePath puts the folder before a relative path and returns an absolute one unchanged.
    // It does not tidy ".." parts.
    return QDir(folder).filePath(path);
}

// The text with its first and last character taken off when it begins with a double quote.
QString unquote(QString s)
{
    if (s.startsWith(QLatin1Char('"'))) {
        s.remove(0, 1);
        s.chop(1);
    }
    return s;
}

QString formatG(float v)
{
    // %g keeps six significant digits and drops trailing zeros, which hides single-precision
    // noise: 0.35f is 0.34999999 as a double and still prints as 0.35.
    return QString::asprintf("%g", double(v));
}

// report is null when the run has no report file. The empty line before the block sets it apart
// from what the report already holds.
void writeBlock(const QStringList& lines, QTextStream* report, QTextStream& out, bool blankAfterOut)
{
    if (report) {
        writeLine(*report, QString());
        for (const QString& l : lines)
            writeLine(*report, l);
    }
    for (const QString& l : lines)
        writeLine(out, l);
    if (blankAfterOut)
        writeLine(out, QString());
}

} // namespace

QString pairKey(const QString& a, const QString& b)
{
    return Data::pairKey(a, b);
}

bool readAnswerPairs(const QString& path, QStringList& list, QTextStream& err)
{
    if (!QFileInfo::exists(path)) {
        AuxLog::warning(QStringLiteral("answer file: no file at %1").arg(path));
        return false;
    }
    // a fifo, a device or a folder in its place is never read: it could block or never end
    QFile file;
    QString why;
    if (!Platform::openRegularFile(file, path, &why)) {
        AuxLog::warning(QStringLiteral("answer file: cannot open %1: %2").arg(path, why));
        writeLine(err, QStringLiteral("Err: answer file %1: ").arg(why) + path);
        return false;
    }
    // Checked before the first read, so an oversized file costs no memory. A file of exactly the
    // limit is still read.
    if (file.size() > ANSWER_MAX_BYTES) {
        AuxLog::warning(QStringLiteral("answer file: %1 is larger than %2 bytes").arg(path).arg(ANSWER_MAX_BYTES));
        writeLine(err, QStringLiteral("Err: answer file larger than %1 bytes: ").arg(ANSWER_MAX_BYTES) + path);
        return false;
    }
    QTextStream ts(&file);
    ts.setCodec(Platform::localCodec());
    const QString folder = QFileInfo(path).absolutePath();
    QString base;
    QString line;
    // one record per pair: a quoted path may hold a comma or a line break
    AuxStr::CsvRecordReader records(ts);
    while (records.next(line)) {
        // This test must stay ahead of the comment test below, which would otherwise swallow the
        // base lines as well.
        if (line.startsWith(QLatin1String("#base"))) {
            const QStringList fields = line.split(QLatin1Char(','));
            // a base line without a folder field keeps the current base folder
            if (fields.size() < 2)
                continue;
            QString dir = fields.at(1).trimmed();
            if (dir.toLower() == QLatin1String("curpath"))
                dir = AuxFile::parentPath(path);
            // The slash is needed because base is put before the names as plain text. In
            // /data/ans.csv the line "#base,img" gives "/data/img/", and a later "a.png" becomes
            // "/data/img/a.png".
            base = resolveIn(folder, dir) + QLatin1Char('/');
            continue;
        }
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("//")))
            continue;
        // a quote that closes nowhere is no quoting: the line is split at every comma
        const QStringList fields = records.isOpen() ? line.split(QLatin1Char(',')) : AuxStr::splitCsv(line);
        if (fields.size() < 2)
            continue;
        QString a = fields.at(0).trimmed();
        QString b = fields.at(1).trimmed();
        // Compares the fields as written, before unquoting and before the base folder is added.
        // The pair is appended all the same.
        if (a == b)
            writeLine(err, QStringLiteral("i,j is same  %1 %2").arg(QLatin1String(__FILE__)).arg(__LINE__));
        // Until a base line is seen, base is empty and the name resolves against the answer file's
        // folder. After one, base is already absolute and resolveIn leaves the joined path as it
        // is.
        a = resolveIn(folder, base + unquote(a));
        b = resolveIn(folder, base + unquote(b));
        // Repeated pairs are kept on purpose of the counting: countHits and binHits use up one
        // list entry per match.
        list << pairKey(a, b);
    }
    return true;
}

bool readAnswerPairs(const QString& path, QStringList& list)
{
    QTextStream err(stderr);
    return readAnswerPairs(path, list, err);
}

void readAnswerList(const QString& path, QStringList& list, QTextStream& out, QTextStream& err)
{
    if (path.isEmpty())
        return;
    if (!readAnswerPairs(path, list, err)) {
        // scripts read the failure line on the standard output; the path goes with the errors
        writeLine(out, QStringLiteral("Err: parse error "));
        writeLine(err, QStringLiteral("  ") + path);
    }
}

void writeLine(QTextStream& s, const QString& line)
{
    s << line << '\n';
    s.flush();
}

bool openReport(QFile& file, QTextStream& report, const QString& path, QTextStream& err)
{
    // lines are read while the run goes on, so the report is written in place; a fifo or a
    // device named as the report is refused, not written to (or waited on)
    QString why;
    // Text mode turns the '\n' of writeLine into the platform's line end. The stream set up below
    // keeps a pointer to file, so file must stay alive while report is in use.
    if (!Platform::openRegularFileToWrite(file, path, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text,
                                          &why)) {
        AuxLog::error(QStringLiteral("report file: cannot open %1: %2").arg(path, why));
        writeLine(err, QStringLiteral("Err: cannot open report file"));
        writeLine(err, QStringLiteral("  ") + path);
        return false;
    }
    report.setDevice(&file);
    report.setCodec(Platform::localCodec());
    return true;
}

void slotKeyNames(int n, QString& detectorKey, QString& fsKey)
{
    if (n < 0 || n >= kIniKeySlotCount) {
        detectorKey = fsKey = QStringLiteral("(no user slot %1)").arg(n);
        return;
    }
    detectorKey = IniMng::keyName(iniKeyUserDetector(n));
    fsKey = IniMng::keyName(iniKeyUserFs(n));
}

// The counts are read once before the loops, so a visitor must not add or remove nodes or edges.
// With bBootForce, n nodes give n(n-1)/2 visits, so 4 nodes give 6 pairs.
void forEachRunPair(Data* data, bool bBootForce, const PairVisitor& visit)
{
    if (bBootForce) {
        const int n = data->nodeCount(0);
        for (int i = 0; i < n; ++i) {
            Node* a = data->nodeAt(i, 0);
            for (int j = i + 1; j < n; ++j) {
                if (!visit(a, data->nodeAt(j, 0), nullptr))
                    return;
            }
        }
        return;
    }
    const int n = data->edgeCount(0);
    for (int i = 0; i < n; ++i) {
        Edge* e = data->edgeAt(i, 0);
        QList<Node*> nodes;
        data->nodesOfEdge(e, nodes, data->sideOfEdge(e));
        // An edge that does not resolve to exactly two nodes has no pair to score. It is logged
        // and skipped, and the walk goes on.
        if (nodes.size() != 2) {
            AuxLog::warning(
                QStringLiteral("scoring: edge %1 is filed under %2 nodes; left out").arg(e->eid).arg(nodes.size()));
            continue;
        }
        if (!visit(nodes.at(0), nodes.at(1), e))
            return;
    }
}

// Taking a key uses up its entry, so duplicates match one for one. Keys {K, K} against right {K}
// and similar {K, K} give nRightHit 1, nSimiHit 2 and no leftovers. A key in both lists counts in
// both, so the printed total can exceed the number of pairs.
HitCounts countHits(const QStringList& keys, const QStringList& right, const QStringList& simi)
{
    KeyPool r(right);
    KeyPool s(simi);
    HitCounts h;
    for (const QString& k : keys) {
        if (r.take(k))
            ++h.nRightHit;
        if (s.take(k))
            ++h.nSimiHit;
    }
    h.nRightIgn = r.left();
    h.nSimiIgn = s.left();
    return h;
}

QStringList hitCountLines(const HitCounts& h)
{
    return {QStringLiteral("nRightHit,nSimiHit,total"),
            QStringLiteral("%1,%2,%3").arg(h.nRightHit).arg(h.nSimiHit).arg(h.nRightHit + h.nSimiHit),
            QStringLiteral("nRightIgn,nSimiIgn,total"),
            QStringLiteral("%1,%2,%3").arg(h.nRightIgn).arg(h.nSimiIgn).arg(h.nRightIgn + h.nSimiIgn)};
}

int simBin(float s)
{
    // Comes first because converting NaN or infinity to int is undefined. Positive infinity
    // therefore lands in bin 0, not in the top bin.
    if (!std::isfinite(s))
        return 0;
    // 0.35f is slightly below 0.35, but the float product rounds to exactly 7. In double precision
    // it would stay at 6.9999999 and be cut to 6.
    const float p = 20.0f * s; // single precision on purpose: 0.35 must land in bin 7
    if (!(p > 0.0f))
        return 0;
    // Clamping before the conversion also covers a large finite s whose product overflows to
    // infinity.
    if (p >= float(kSimBins - 1))
        return kSimBins - 1;
    return int(p);
}

float keySimilarity(const QByteArray& key)
{
    bool ok = false;
    const float s = AuxData::bytesToText(key).toFloat(&ok);
    return ok ? s : 0.0f;
}

SimHistogram binHits(const QList<SimPair>& pairs, const QStringList& right, const QStringList& simi)
{
    KeyPool r(right);
    KeyPool s(simi);
    SimHistogram h;
    for (const SimPair& p : pairs) {
        const int b = simBin(p.sim);
        if (r.take(p.key))
            ++h.nRightHit[b];
        if (s.take(p.key))
            ++h.nSimiHit[b];
        // Counted whether or not the pair is in a list, so the totals over the bins add up to the
        // number of pairs.
        ++h.total[b];
    }
    return h;
}

QStringList histogramLines(const SimHistogram& h)
{
    QStringList lines{QStringLiteral("ival,total,nRightHit,nSimiHit,nR_S")};
    for (int b = kSimBins - 1; b >= 0; --b) {
        // ival is the lower edge of the bin. Bin 7 with 5 pairs, 2 right and 1 similar hit prints
        // "0.35,5,2,1,3"; the top bin, 1, also takes everything above 1.
        const float ival = 0.05f * float(b);
        lines << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(formatG(ival))
                     .arg(h.total[b])
                     .arg(h.nRightHit[b])
                     .arg(h.nSimiHit[b])
                     .arg(h.nRightHit[b] + h.nSimiHit[b]);
    }
    return lines;
}

void scoreBinFile(Data* data, bool bBootForce, const QString& ansRight, const QString& ansSimi, QTextStream* report,
                  QTextStream& out, QTextStream& err)
{
    QStringList right, simi;
    readAnswerList(ansRight, right, out, err);
    readAnswerList(ansSimi, simi, out, err);
    QStringList keys;
    forEachRunPair(data, bBootForce, [&keys](Node* a, Node* b, Edge*) {
        keys << pairKey(a->path, b->path);
        return true;
    });
    writeBlock(hitCountLines(countHits(keys, right, simi)), report, out, false);
}

void scoreHistogram(Data* data, bool bBootForce, const QString& ansRight, const QString& ansSimi, QTextStream* report,
                    QTextStream& out, QTextStream& err)
{
    QStringList right, simi;
    readAnswerList(ansRight, right, out, err);
    readAnswerList(ansSimi, simi, out, err);
    QList<SimPair> pairs;
    forEachRunPair(data, bBootForce, [&pairs, data](Node* a, Node* b, Edge* e) {
        SimPair p;
        p.key = pairKey(a->path, b->path);
        // A found edge already carries its similarity as text in its key. In the walk over all
        // node pairs there is no edge, so the value is worked out here through the out parameter
        // and the returned text is dropped.
        if (e) {
            p.sim = keySimilarity(e->key);
        } else {
            data->simTextLocked(a, b, &p.sim);
        }
        pairs << p;
        return true;
    });
    writeBlock(histogramLines(binHits(pairs, right, simi)), report, out, true);
}

} // namespace ProfileAux
