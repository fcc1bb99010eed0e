#pragma once

// Text helpers: number formatting, text to bool, MD5 digests, splitting comma-separated
// lines, and the name-difference emphasis of the file-view dialogs.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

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
