#include "gui/fileview/FileViewPairing.h"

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

} // namespace FileViewPairing
