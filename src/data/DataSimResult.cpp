// The similarity-result export of a data set and the judgement report that bins such a result
// file against two answer lists. Both read and write text in the local code page.

#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "core/TargetFile.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/KeyPool.h"

#include <QFile>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The similarity written for an edge: the text of its key up to the first "/", 0 when that
// is not a number.
double simValueOfKey(const QByteArray& key)
{
    const QString text = AuxData::bytesToText(key);
    bool ok = false;
    const double v = text.section(QLatin1Char('/'), 0, 0).toDouble(&ok);
    return ok ? v : 0.0;
}

// Counts per bin index; the bin's value is index × width.
struct JudgeHistograms
{
    QMap<int, int> right;
    QMap<int, int> simi;
    QMap<int, int> other;
};

// The bin index of a result value: ⌊v / width⌋ in single precision. A value that is not a
// finite number, or whose index does not fit in an int, counts as 0.
int judgeBinIndex(float v, float width)
{
    const float q = std::floor(v / width);
    if (!std::isfinite(q) || q < float(std::numeric_limits<int>::min()) || q >= float(std::numeric_limits<int>::max()))
        return 0;
    return int(q);
}

void writeJudgeTable(QTextStream& ts, const JudgeHistograms& h, float width)
{
    // lo starts at 1 and hi at 0, so an empty result gives no bin line
    int iLo = int(std::floor(1.0f / width));
    int iHi = 0;
    for (const QMap<int, int>* m : {&h.right, &h.simi, &h.other}) {
        if (m->isEmpty())
            continue;
        iLo = std::min(iLo, m->firstKey());
        iHi = std::max(iHi, m->lastKey());
    }
    ts << "range,right,simi,oth,sum\n";
    int sumR = 0, sumS = 0, sumO = 0;
    for (int i = iHi; i >= iLo; --i) {
        const float v = float(i) * width;
        const int r = h.right.value(i), s = h.simi.value(i), o = h.other.value(i);
        ts << double(v) << ',' << r << ',' << s << ',' << o << ',' << (r + s + o) << '\n';
        sumR += r;
        sumS += s;
        sumO += o;
    }
    ts << "sum," << sumR << ',' << sumS << ',' << sumO << ',' << (sumR + sumS + sumO) << '\n';
}

// Opens a report's scratch file (see TargetFile: a fifo, a device or a folder at fpath is
// refused); false, logged under what, when it cannot be.
bool openReport(TargetFile& target, QTextStream& ts, const char* what, const QString& fpath)
{
    if (!target.open(true)) {
        AuxLog::error(QStringLiteral("%1: cannot open %2: %3: %4")
                          .arg(QLatin1String(what), fpath, target.failStep(), target.failCause()));
        return false;
    }
    ts.setDevice(&target.file());
    ts.setCodec(Platform::localCodec());
    return true;
}

// Puts the written report in its place; false, logged, when a write or the rename failed (the
// file that stood there stays).
bool placeReport(TargetFile& target, QTextStream& ts, const char* what, const QString& fpath)
{
    ts.flush();
    if (ts.status() != QTextStream::Ok) {
        AuxLog::error(QStringLiteral("%1: writing %2 failed: %3").arg(QLatin1String(what), fpath, target.errorText()));
        return false;
    }
    if (!target.finish() || !target.replace()) {
        AuxLog::error(QStringLiteral("%1: writing %2 failed: %3: %4")
                          .arg(QLatin1String(what), fpath, target.failStep(), target.failCause()));
        return false;
    }
    return true;
}

} // namespace

QString Data::pairKey(const QString& a, const QString& b)
{
    // the two paths as the fields of one comma-separated line, so that a key splits back into
    // its paths whatever they hold
    const QString fa = AuxStr::csvField(a);
    const QString fb = AuxStr::csvField(b);
    return b < a ? fb + QLatin1Char(',') + fa : fa + QLatin1Char(',') + fb;
}

bool Data::writeSimResult(const QString& fpath, int limit, int side)
{
    TargetFile file(fpath);
    QTextStream ts;
    if (!openReport(file, ts, "similarity result", fpath))
        return false;
    const bool constantOne = modeNumber() == 1;
    QList<int> sides;
    if (side == 0 || side == 1)
        sides << 1;
    if (side == 0 || side == 2)
        sides << 2;
    int written = 0;
    for (int s : sides) {
        const QList<Edge*> list = edges(s);
        for (Edge* e : list) {
            if (limit > 0 && written >= limit)
                break;
            QList<Node*> nodes;
            nodesOfEdge(e, nodes, s);
            if (nodes.size() < 2)
                continue;
            const auto paths = std::minmax(nodes.at(0)->path, nodes.at(1)->path);
            const double value = constantOne ? 1.0 : simValueOfKey(e->key);
            ts << AuxStr::csvQuoted(paths.first) << ',' << AuxStr::csvQuoted(paths.second) << ',' << value << ','
               << uint(e->level) << '\n';
            ++written;
        }
    }
    return placeReport(file, ts, "similarity result", fpath);
}

QStringList Data::readListFile(const QString& fpath)
{
    QStringList keys;
    QFile file;
    QString why;
    if (!Platform::openRegularFile(file, fpath, &why)) {
        AuxLog::warning(QStringLiteral("list file: cannot open %1: %2").arg(fpath, why));
        return keys;
    }
    QTextStream ts(&file);
    ts.setCodec(Platform::localCodec());
    QString line;
    AuxStr::CsvRecordReader records(ts);
    while (records.next(line)) {
        const QStringList fields = AuxStr::splitCsvCut(line, QStringLiteral("#"), QLatin1Char(','));
        if (fields.size() >= 2)
            keys << pairKey(fields.at(0), fields.at(1));
    }
    return keys;
}

bool Data::judgeSimilarity(const QString& fpath, const QString& resultPath, const QString& rightPath,
                           const QString& simiPath, float width)
{
    if (!(width > 0.0f) || !std::isfinite(width)) {
        AuxLog::error(QStringLiteral("judgement: bin width %1 is not a positive number").arg(double(width)));
        return false;
    }
    KeyPool right(readListFile(rightPath));
    KeyPool simi(readListFile(simiPath));
    QFile in;
    QString why;
    if (!Platform::openRegularFile(in, resultPath, &why)) {
        AuxLog::error(QStringLiteral("judgement: cannot open the result file %1: %2").arg(resultPath, why));
        return false;
    }
    JudgeHistograms h;
    QTextStream rs(&in);
    rs.setCodec(Platform::localCodec());
    QString line;
    AuxStr::CsvRecordReader records(rs);
    while (records.next(line)) {
        const QStringList fields = AuxStr::splitCsvCut(line, QStringLiteral("#"), QLatin1Char(','));
        if (fields.size() < 3)
            continue;
        const QString key = pairKey(fields.at(0), fields.at(1));
        bool ok = false;
        float v = fields.at(2).toFloat(&ok);
        if (!ok)
            v = 0.0f;
        const int bin = judgeBinIndex(v, width);
        if (right.take(key))
            ++h.right[bin];
        else if (simi.take(key))
            ++h.simi[bin];
        else
            ++h.other[bin];
    }
    in.close();

    TargetFile out(fpath);
    QTextStream ts;
    if (!openReport(out, ts, "judgement", fpath))
        return false;
    writeJudgeTable(ts, h, width);
    return placeReport(out, ts, "judgement", fpath);
}
