#pragma once

// Text helpers: number formatting, text to bool, MD5 digests, splitting comma-separated
// lines, and the name-difference emphasis of the file-view dialogs.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextStream;

namespace AuxStr {

// Emphasis codes of AuxStr::diff, one per character of a name.
enum DiffCode : int
{
    DIFF_NOT_COMPARED = -1, // the other name is empty
    DIFF_SAME = 0,          // aligned with an equal character
    DIFF_GAP = 2,           // aligned with nothing inside the matched stretch
    DIFF_CHANGED = 3,       // aligned with a different character
    DIFF_OUTSIDE = 9,       // outside the matched stretch
};

// True for the codes that count as different (2, 3 and 9).
inline bool isDiffCode(int code)
{
    return code == DIFF_GAP || code == DIFF_CHANGED || code == DIFF_OUTSIDE;
}

// Decimal digits with "," every three digits from the right: 1234567 gives "1,234,567".
QString numberWithComma(quint64 n);

// "1", "t", "true" (any case) give true, "0", "f", "false" give false, each with *ok set to
// true; anything else gives false with *ok set to false. No trimming.
bool toBool(const QString& text, bool* ok = nullptr);

// The 16 raw bytes of the MD5 digest of the bytes.
QByteArray md5OfBytes(const QByteArray& bytes);

// The 16 raw bytes of the MD5 digest of the text in the local 8-bit code page.
QByteArray md5OfText(const QString& text);

// head + text + tail.
QString enclose(const QString& text, const QString& head, const QString& tail);

// Splits one line of comma-separated values. A field that begins with a double quote runs to
// its closing quote (a doubled quote inside stands for one quote); with stripQuotes the outer
// quotes are removed, otherwise the field is given back in one pair of quotes. Other fields
// are taken as they stand. An empty line gives an empty list; a trailing separator gives a
// final empty field.
QStringList splitCsv(const QString& line, QChar sep = QLatin1Char(','), bool stripQuotes = true);

// A field of a comma-separated line as RFC 4180 writes it: a field holding a comma, a double
// quote, a carriage return or a line feed is put in double quotes, its quotes doubled; any
// other field is given back unchanged, so that plain fields read as they always did.
QString csvField(const QString& field);
// The field in double quotes whatever it holds, its quotes doubled.
QString csvQuoted(const QString& field);
// True when the record ends inside a quoted field: a field that begins with a double quote
// and has no closing one (a doubled quote does not close).
bool csvRecordOpen(const QString& record, QChar sep = QLatin1Char(','));

// Reads the records of comma-separated values from a text stream. A record is a line, joined
// with "\n" to the lines after it when a quoted field of it holds line breaks: when the field
// closes within the next MAX_JOIN lines. A line whose quote closes nowhere near stands alone
// (bOpen then tells so), so that one stray quote never swallows the lines after it.
class CsvRecordReader
{
public:
    static constexpr int MAX_JOIN = 16;
    explicit CsvRecordReader(QTextStream& ts, QChar sep = QLatin1Char(','));
    // The next record; false, record empty, at the end of the stream.
    bool next(QString& record);
    // Whether the record last read ends inside a quoted field.
    bool isOpen() const { return bOpen; }

private:
    QTextStream& ts;
    QChar sep;
    QStringList ahead; // lines read past the record given last
    bool bOpen = false;
};

// The fields of splitCsv (quotes stripped), cut at the first field that contains cut: that
// field keeps its text before cut and every later field is dropped. Used to drop comments.
QStringList splitCsvCut(const QString& line, const QString& cut = QStringLiteral("#"), QChar sep = QLatin1Char(','));

// Aligns a as a whole against the best-fitting stretch of b and gives one DiffCode per
// character of each name. When either name is empty both get DIFF_NOT_COMPARED throughout.
void diff(const QString& a, const QString& b, QVector<int>& codesA, QVector<int>& codesB);

// The name with head before and tail after every run of characters whose code counts as
// different. A code list that does not fit the name leaves the name unchanged. With
// escapeHtml, each character of the name is HTML-escaped (head and tail are markup and stay
// as given), so a name with "&" or "<" reads as itself in rich text.
QString emphasize(const QString& name, const QVector<int>& codes, const QString& head, const QString& tail,
                  bool escapeHtml = false);

// Replaces both names by their emphasised forms (AuxStr::diff, then AuxStr::emphasize).
void emphasizeDiff(QString& a, QString& b, const QString& head, const QString& tail, bool escapeHtml = false);

} // namespace AuxStr
