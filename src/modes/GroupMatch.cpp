/*
 * Reduces a similarity matrix to three ratios, formats them as text and reads the similarity limit
 * from the settings.
 */
#include "modes/GroupMatch.h"

#include "core/IniKey.h"
#include "core/IniMng.h"

#include <algorithm>
#include <numeric>
#include <vector>

GroupMatch::Ratios GroupMatch::greedy(const QVector<float>& sims, int na, int nb, float valid)
{
    Ratios q;
    // Leaves the result 0/0/0 and unrated; with too few sims the sort would read past their end.
    if (na <= 0 || nb <= 0 || sims.size() != na * nb)
        return q;
    // By similarity, descending; among equals the larger flat index (larger i, then larger j)
    // first: the order in which the pairs are matched.
    std::vector<int> order(size_t(na) * size_t(nb));
    std::iota(order.begin(), order.end(), 0);
    // The comparison needs sims free of NaN, which would break its strict ordering; rate stores 0
    // for NaN beforehand.
    std::sort(order.begin(), order.end(), [&sims](int x, int y) {
        const float sx = sims[x], sy = sims[y];
        return sx != sy ? sx > sy : x > y;
    });
    const int pairs = std::min(na, nb);
    std::vector<char> usedRow(size_t(na), 0), usedCol(size_t(nb), 0);
    int count = 0, matched = 0;
    float sum = 0.0f;
    // With na = nb = 2 and sims 0.9, 0.8, 0.8, 0.1, the sweep takes 0.9, skips both 0.8 and ends
    // with 0.1, so m1 = 1.0 / 2 = 0.5.
    for (int k : order) {
        const int i = k / nb, j = k % nb;
        if (usedRow[size_t(i)] || usedCol[size_t(j)])
            continue;
        usedRow[size_t(i)] = usedCol[size_t(j)] = 1;
        const float w = sims[k];
        if (w >= valid)
            ++count;
        sum += w;
        if (++matched == pairs)
            break;
    }
    const float lo = float(pairs), hi = float(std::max(na, nb));
    q.r = std::min(1.0f, float(count) / lo);
    q.m1 = std::min(1.0f, sum / lo);
    q.m2 = std::min(1.0f, sum / hi);
    q.rated = true;
    return q;
}

QByteArray GroupMatch::text(const Ratios& q)
{
    return Feature::simValText(double(q.r)) + '/' + Feature::simValText(double(q.m1)) + '/' +
           Feature::simValText(double(q.m2));
}

float GroupMatch::validLimit()
{
    return float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_VALID));
}
