/*
 * Formats and parses small values, reads and writes comma-separated records, and marks where two
 * names differ. The quoting rule lives in two scanners, splitCsv, which cuts a record into fields,
 * and csvRecordOpen, which tells whether a quoted field still waits for its end, so a change to
 * one needs the same change in the other. CsvRecordReader uses the second to join stream lines
 * into records ready for the first. For names, diff gives each character a code and emphasize
 * wraps the runs of differing codes. The free functions keep nothing between calls; the reader
 * holds lines it has read ahead.
 */
#include "core/AuxStr.h"

#include "core/Platform.h"

#include <QCryptographicHash>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

const QString STR_TRUE = QStringLiteral("true");
const QString STR_FALSE = QStringLiteral("false");

// The alignment matrix has 16-bit cells; names beyond this size are not compared (they are
// far longer than any file or folder name).
constexpr int DIFF_MAX_LENGTH = 65000;
// 16,777,216 cells of two bytes keep the matrix within 32 MiB; two names of 4095 characters (4096
// x 4096 cells) just fit.
constexpr qint64 DIFF_MAX_CELLS = 16 * 1024 * 1024;

} // namespace

namespace AuxStr {

QString numberWithComma(quint64 n)
{
    const QString digits = QString::number(n);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int len = digits.size();
    for (int k = 0; k < len; ++k) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: with 7 digits at k = 1 and k = 4. Without k > 0, "123456" would begin with a
        // comma.
        if (k > 0 && (len - k) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(k);
    }
    return out;
}

bool toBool(const QString& text, bool* ok)
{
    const QString t = text.toLower();
    bool known = true;
    bool value = false;
    if (t == QLatin1String("1") || t == QLatin1String("t") || t == STR_TRUE)
        value = true;
    else if (t == QLatin1String("0") || t == QLatin1String("f") || t == STR_FALSE)
        value = false;
    else
        known = false;
    // Unknown text also returns false, so only ok tells it from a real "0"; a caller that passes
    // null cannot see the difference.
    if (ok)
        *ok = known;
    return value;
}

QByteArray md5OfBytes(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

QByteArray md5OfText(const QString& text)
{
    QTextCodec* codec = Platform::localCodec();
    // The digest covers encoded bytes, so text beyond ASCII can give another digest under another
    // code page.
    const QByteArray bytes = codec ? codec->fromUnicode(text) : text.toLocal8Bit();
    return md5OfBytes(bytes);
}

QString enclose(const QString& text, const QString& head, const QString& tail)
{
    return head + text + tail;
}

QStringList splitCsv(const QString& line, QChar sep, bool stripQuotes)
{
    QStringList fields;
    const int n = line.size();
    if (n == 0)
        return fields;
    const QChar quote = QLatin1Char('"');
    int i = 0;
    while (true) {
        int next = n; // position of the separator that ends this field, n at the line's end
        QString field;
        // After a trailing separator i equals n; the test keeps at() inside the line, and the
        // other branch then yields the empty last field.
        if (i < n && line.at(i) == quote) {
            // quoted: up to the closing quote, a doubled quote does not close
            int j = i + 1;
            int close = -1;
            while (j < n) {
                if (line.at(j) == quote) {
                    if (j + 1 < n && line.at(j + 1) == quote) {
                        j += 2;
                        continue;
                    }
                    close = j;
                    break;
                }
                ++j;
            }
            if (close < 0) {
                field = line.mid(i); // never closed: the rest of the line
            } else {
                // The search starts after the closing quote, so separators inside the quotes do
                // not split. Text between that quote and the separator stays in the field.
                int s = line.indexOf(sep, close + 1);
                next = s < 0 ? n : s;
                field = line.mid(i, next - i);
            }
            if (field.size() >= 2 && field.startsWith(quote) && field.endsWith(quote))
                field = field.mid(1, field.size() - 2);
            // Must follow the removal of the outer quotes: """" becomes "" and then one quote,
            // while the other order would leave nothing.
            field.replace(QLatin1String("\"\""), QLatin1String("\""));
            if (!stripQuotes)
                field = quote + field + quote;
        } else {
            int s = line.indexOf(sep, i);
            next = s < 0 ? n : s;
            field = line.mid(i, next - i);
        }
        fields << field;
        if (next >= n)
            break;
        i = next + 1; // at the line's end this makes one more, empty, field
    }
    return fields;
}

QString csvQuoted(const QString& field)
{
    QString out = field;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString csvField(const QString& field)
{
    // Only the comma is tested as separator; for a line with another separator, csvQuoted protects
    // the field.
    for (const QChar c : field) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return csvQuoted(field);
    }
    return field;
}

bool csvRecordOpen(const QString& record, QChar sep)
{
    const QChar quote = QLatin1Char('"');
    const int n = record.size();
    int i = 0;
    while (i < n) {
        // A quote counts only as the first character of a field, so a"b is closed. In x,"a"" the
        // last two quotes are a doubled pair, j runs to the end and the record is open.
        if (record.at(i) == quote) {
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    return true;
                if (record.at(j) == quote) {
                    if (j + 1 < n && record.at(j + 1) == quote) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        }
        const int s = record.indexOf(sep, i);
        if (s < 0)
            return false;
        i = s + 1;
    }
    return false;
}

// Only a reference to the stream is kept, so the stream must outlive the reader. Lines may wait in
// ahead, so reading the stream directly between calls can miss them.
CsvRecordReader::CsvRecordReader(QTextStream& ts, QChar sep) : ts(ts), sep(sep) {}

bool CsvRecordReader::next(QString& record)
{
    record.clear();
    bOpen = false;
    if (ahead.isEmpty()) {
        if (!ts.readLineInto(&record))
            return false;
    } else {
        record = ahead.takeFirst();
    }
    if (!csvRecordOpen(record, sep))
        return true;
    QString joined = record;
    QString line;
    for (int k = 0; k < MAX_JOIN; ++k) {
        // Lines left in ahead by an earlier failed join are used first; the stream is read only
        // when they run out.
        if (k == ahead.size()) {
            if (!ts.readLineInto(&line))
                break;
            ahead.append(line);
        }
        joined += QLatin1Char('\n') + ahead.at(k);
        if (!csvRecordOpen(joined, sep)) {
            // Only the k + 1 joined lines go; lines read further ahead stay for later calls.
            ahead.erase(ahead.begin(), ahead.begin() + k + 1);
            record = joined;
            return true;
        }
    }
    // The limit or the end of the stream was reached: record still holds its first line alone, and
    // the lines tried stay in ahead to be given as records of their own.
    bOpen = true;
    return true;
}

QStringList splitCsvCut(const QString& line, const QString& cut, QChar sep)
{
    QStringList fields = splitCsv(line, sep, true);
    // An empty cut would be found at position 0 of the first field and drop everything.
    if (cut.isEmpty())
        return fields;
    for (int k = 0; k < fields.size(); ++k) {
        // The search runs on fields already stripped of quotes, so a cut inside a quoted field
        // counts too. With "#", the line a,b #c,d gives "a" and "b ".
        const int pos = fields.at(k).indexOf(cut);
        if (pos >= 0) {
            fields[k].truncate(pos);
            fields.erase(fields.begin() + k + 1, fields.end());
            break;
        }
    }
    return fields;
}

// Fills a matrix where cell (i, j) is the lowest cost of aligning the first i characters of a with
// a stretch of b ending at j, each change or gap costing 1. For "cat" against "xcats" the cheapest
// end is j = 4 at cost 0, and b gets the codes 9 0 0 0 9.
void diff(const QString& a, const QString& b, QVector<int>& codesA, QVector<int>& codesB)
{
    // These codes also remain when the names are too long to compare; isDiffCode does not count
    // them, so emphasize then marks nothing.
    codesA = QVector<int>(a.size(), DIFF_NOT_COMPARED);
    codesB = QVector<int>(b.size(), DIFF_NOT_COMPARED);
    if (a.isEmpty() || b.isEmpty())
        return;
    // rows and columns are one longer than the names: index k + 1 stands for character k
    const int n = a.size() + 1;
    const int m = b.size() + 1;
    // The product is taken in 64 bits, since two lengths near the limit multiply to over four
    // billion.
    if (n > DIFF_MAX_LENGTH || m > DIFF_MAX_LENGTH || qint64(n) * m > DIFF_MAX_CELLS)
        return;
    std::vector<quint16> D(size_t(n) * size_t(m));
    auto at = [&D, m](int i, int j) -> quint16& { return D[size_t(i) * size_t(m) + size_t(j)]; };
    // a may start anywhere in b at no cost
    for (int j = 0; j < m; ++j)
        at(0, j) = 0;
    // With no character of b used, each of the i characters of a costs 1.
    for (int i = 0; i < n; ++i)
        at(i, 0) = quint16(i);
    for (int i = 1; i < n; ++i) {
        const QChar ca = a.at(i - 1);
        for (int j = 1; j < m; ++j) {
            if (ca == b.at(j - 1))
                at(i, j) = at(i - 1, j - 1);
            else
                at(i, j) = quint16(1 + std::min({at(i - 1, j - 1), at(i - 1, j), at(i, j - 1)}));
        }
    }
    // b may end anywhere after the match at no cost; the last of the cheapest ends wins
    int end = 0;
    // With "ab" against "abab" columns 2 and 4 both cost 0; column 4 wins, so the first "ab" of b
    // is outside.
    for (int j = 1; j < m; ++j) {
        if (at(n - 1, j) <= at(n - 1, end))
            end = j;
    }

    // walk back, remembering the steps: 0 diagonal, 1 only in a, 2 only in b
    std::vector<char> steps;
    steps.reserve(size_t(n + m));
    int i = n - 1;
    int j = end;
    while (i > 0 && j > 0) {
        const quint16 dg = at(i - 1, j - 1);
        const quint16 up = at(i - 1, j);
        const quint16 left = at(i, j - 1);
        // On equal cost the diagonal goes first, so a changed character is paired rather than
        // shown as two gaps.
        if (dg <= up && dg <= left) {
            steps.push_back(0);
            --i;
            --j;
        } else if (left <= up) {
            steps.push_back(2);
            --j;
        } else {
            steps.push_back(1);
            --i;
        }
    }

    // forward from the cell where the walk stopped
    for (int k = 0; k < i; ++k)
        codesA[k] = DIFF_OUTSIDE;
    // The walk ends when either index reaches 0, so at most one of these two loops does anything.
    for (int k = 0; k < j; ++k)
        codesB[k] = DIFF_OUTSIDE;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        switch (*it) {
        case 0:
            ++i;
            ++j;
            // A diagonal step stands for a match or a change alike; only the characters tell
            // which.
            if (a.at(i - 1) == b.at(j - 1)) {
                codesA[i - 1] = DIFF_SAME;
                codesB[j - 1] = DIFF_SAME;
            } else {
                codesA[i - 1] = DIFF_CHANGED;
                codesB[j - 1] = DIFF_CHANGED;
            }
            break;
        case 1:
            ++i;
            codesA[i - 1] = DIFF_GAP;
            break;
        default:
            ++j;
            codesB[j - 1] = DIFF_GAP;
            break;
        }
    }
    // Column end stands for character end - 1, so character end is the first one past the match.
    for (int k = end; k < b.size(); ++k)
        codesB[k] = DIFF_OUTSIDE;
}

QString emphasize(const QString& name, const QVector<int>& codes, const QString& head, const QString& tail,
                  bool escapeHtml)
{
    if (codes.isEmpty() || codes.size() != name.size())
        return escapeHtml ? name.toHtmlEscaped() : name;
    QString out;
    out.reserve(name.size() + 4 * (head.size() + tail.size()));
    bool inRun = false;
    for (int k = 0; k < name.size(); ++k) {
        // Neighbouring codes 2, 3 and 9 form one run. With "[" and "]", "xcats" coded 9 0 0 0 9
        // becomes "[x]cat[s]".
        const bool different = isDiffCode(codes.at(k));
        if (different && !inRun) {
            out += head;
            inRun = true;
        } else if (!different && inRun) {
            out += tail;
            inRun = false;
        }
        if (escapeHtml)
            out += QString(name.at(k)).toHtmlEscaped();
        else
            out += name.at(k);
    }
    // Closes a run that reaches the last character, which no later equal character would end.
    if (inRun)
        out += tail;
    return out;
}

void emphasizeDiff(QString& a, QString& b, const QString& head, const QString& tail, bool escapeHtml)
{
    QVector<int> codesA;
    QVector<int> codesB;
    // Both code lists are made before either name is replaced, since they index the characters of
    // the plain names.
    diff(a, b, codesA, codesB);
    a = emphasize(a, codesA, head, tail, escapeHtml);
    b = emphasize(b, codesB, head, tail, escapeHtml);
}

} // namespace AuxStr
