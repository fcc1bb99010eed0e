#include "gui/dialogs/FileViewPairing.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace FileViewPairing {

QVector<Pair> pairBySimilarity(int nA, int nB, const std::function<float(int, int)>& sim)
{
    QVector<Pair> out;
    if (nA <= 0 || nB <= 0)
        return out;
    // All nA x nB pairs, best first. Taking the best pair whose two rows are both still free,
    // walking down this order, takes the same pairs in the same order as asking, pass after
    // pass, for the best pair left among the free rows.
    QVector<Pair> all;
    all.reserve(nA * nB);
    for (int a = 0; a < nA; ++a)
        for (int b = 0; b < nB; ++b)
            all.append(Pair{a, b, sim(a, b)});
    std::sort(all.begin(), all.end(), [](const Pair& x, const Pair& y) {
        const bool xn = std::isnan(x.sim);
        const bool yn = std::isnan(y.sim);
        if (xn != yn)
            return yn; // a number before a NaN
        if (!xn && x.sim != y.sim)
            return x.sim > y.sim;
        if (x.a != y.a)
            return x.a > y.a;
        return x.b > y.b;
    });
    const int passes = std::min(nA, nB);
    QVector<bool> usedA(nA, false);
    QVector<bool> usedB(nB, false);
    out.reserve(passes);
    for (const Pair& p : all) {
        if (usedA.at(p.a) || usedB.at(p.b))
            continue;
        usedA[p.a] = true;
        usedB[p.b] = true;
        out.append(p);
        if (out.size() == passes)
            break;
    }
    return out;
}

QVector<Pair> pairBySimilarity(int nA, int nB, const QVector<float>& table)
{
    if (nA < 0 || nB < 0 || table.size() != nA * nB)
        return {};
    return pairBySimilarity(nA, nB, [&](int a, int b) { return table.at(a * nB + b); });
}

bool nameNumber(const QString& name, int* number)
{
    static const QRegularExpression re(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok, 10);
    if (!ok)
        return false;
    if (number)
        *number = n;
    return true;
}

QVector<SeqRow> checkSequence(const QStringList& names)
{
    QVector<SeqRow> rows(names.size());
    int i = 0;
    int prev = 0;
    // Up to the first numbered name.
    for (; i < names.size(); ++i) {
        int n = 0;
        if (!nameNumber(names.at(i), &n)) {
            rows[i].mark = SeqMark::NoNumber;
            continue;
        }
        rows[i].number = n;
        if (n == 0)
            rows[i].mark = SeqMark::Start0;
        else if (n != 1)
            rows[i].mark = SeqMark::StartN;
        prev = n;
        ++i;
        break;
    }
    // The run after it.
    for (; i < names.size(); ++i) {
        int n = 0;
        if (!nameNumber(names.at(i), &n)) {
            rows[i].mark = SeqMark::NoNumber;
            continue;
        }
        rows[i].number = n;
        // prev + 1 in 64 bits: INT_MAX followed by anything is out of sequence, not overflow
        if (static_cast<qint64>(n) != static_cast<qint64>(prev) + 1)
            rows[i].mark = SeqMark::NotIncr;
        prev = n;
    }
    return rows;
}

int firstMarked(const QVector<SeqRow>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).mark != SeqMark::None)
            return i;
    return rows.size();
}

int firstScrollRow(int firstMarkA, int countA, int firstMarkB, int countB)
{
    int c = 0;
    if (firstMarkA < countA || firstMarkB < countB)
        c = std::min(firstMarkA, firstMarkB);
    const int m = std::min(countA, countB);
    if (c != m && c > 0)
        --c;
    return c;
}

} // namespace FileViewPairing
