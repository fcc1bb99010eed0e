#pragma once

// Pairing the files of side A with those of side B of a feature-mode file view by feature
// similarity: kept apart from the dialogs so that it can be checked on hand-made tables.

#include <QList>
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

} // namespace FileViewPairing
