#pragma once

// The two pure steps of filling a group file view that need no widget: pairing the files of
// side A with those of side B by feature similarity, and checking the trailing numbers of a
// side's file names. Both are kept apart from the dialogs so that they can be checked on
// hand-made tables.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace FileViewPairing {

struct Pair
{
    int a = -1;      // row of side A
    int b = -1;      // row of side B
    float sim = 0.f; // their similarity
};

// Pairs rows 0..nA-1 of A with rows 0..nB-1 of B, one to one, min(nA, nB) pairs, in the order
// they are taken: each step takes, among the pairs of rows not yet taken, one of the highest
// similarity; among equal similarities the one with the highest row of A and, among those,
// the highest row of B. Every pair takes part, however low its similarity. A NaN similarity
// counts below every number (it comes last, its text stays what the caller makes of it).
QVector<Pair> pairBySimilarity(int nA, int nB, const std::function<float(int, int)>& sim);

// The same over a row-major table: table[a * nB + b] is the similarity of row a of A and row b
// of B. A table of the wrong size gives no pairs.
QVector<Pair> pairBySimilarity(int nA, int nB, const QVector<float>& table);

// The pairs of two feature lists, each feature asked with simVal() of the other.
template <class F> QVector<Pair> pairFeatures(const QList<F>& a, const QList<F>& b)
{
    return pairBySimilarity(a.size(), b.size(), [&](int i, int j) { return a.at(i).simVal(&b.at(j)); });
}

// The number of a file name: the last run of decimal digits ("(\d+)\D*$"), read as an int.
// False when the name has no such run or the digits do not fit an int.
bool nameNumber(const QString& name, int* number);

// The mark of one row of the numbering check.
enum class SeqMark
{
    None,     // in sequence
    NoNumber, // "Not sequence number"
    Start0,   // "Sequence number start 0"
    StartN,   // "Sequence number start %1" (number is n)
    NotIncr,  // "Not incr number from before line"
};

struct SeqRow
{
    SeqMark mark = SeqMark::None;
    int number = 0; // the name's number, where it has one
};

// The numbering check of one side's names, one entry per name: a run 1, 2, 3 ... is expected.
// Rows before the first numbered name are NoNumber; the first numbered name is Start0 (0),
// StartN (other than 0 and 1) or unmarked (1); after it, a name without number is NoNumber and
// a number that is not the previous number plus one is NotIncr (the previous number follows
// every numbered name, marked or not).
QVector<SeqRow> checkSequence(const QStringList& names);

// The first marked row of a check, or the number of rows when none is marked.
int firstMarked(const QVector<SeqRow>& rows);

// The row both tables are first scrolled to: 0 when neither side has a marked row, otherwise
// the lower of the two first marks (a side without mark counts with its row count), stepped
// one row back when it is above 0 and differs from the lower of the two row counts.
int firstScrollRow(int firstMarkA, int countA, int firstMarkB, int countB);

} // namespace FileViewPairing
