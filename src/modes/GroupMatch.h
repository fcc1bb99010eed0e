#pragma once

// The rating of two groups of images: their features are matched one to one, greedily, the
// most similar pair first, and the matching yields three ratios:
//   r  the number of matched pairs at least VIEW_SIM_VAL_VALID similar, over the smaller count
//   m1 the summed similarity of all matched pairs over the smaller count
//   m2 the same sum over the larger count
// each cut to 1. Among pairs of equal similarity the one with the larger index in the first
// list is taken first, then the one with the larger index in the second list; every feature is
// matched at most once, and exactly min(na, nb) pairs are matched.
//
// Only usable features take part: an empty feature (an unreadable image) is left out of both
// counts, so unreadable images never match each other. A side without a usable feature gives
// 0/0/0 and counts as not rated.

#include "features/Feature.h"

#include <QByteArray>
#include <QList>
#include <QVector>

#include <cmath>

namespace GroupMatch {

struct Ratios
{
    float r = 0.0f;
    float m1 = 0.0f;
    float m2 = 0.0f;
    bool rated = false; // false when a side had no usable feature
};

// The greedy matching over the na x nb similarities of two usable feature lists, row-major
// (sims[i * nb + j] rates feature i of the first list with feature j of the second). The pairs
// are sorted once and swept with used-row and used-column flags.
Ratios greedy(const QVector<float>& sims, int na, int nb, float valid);

// "r/m1/m2", each in SIM_VAL_FORMAT (read once per ratio).
QByteArray text(const Ratios& q);

// VIEW_SIM_VAL_VALID as a float.
float validLimit();

// The usable features of a list, in order.
template <class F> QVector<const F*> usable(const QList<F>& list)
{
    QVector<const F*> out;
    out.reserve(list.size());
    for (const F& f : list) {
        if (!f.isEmpty())
            out.append(&f);
    }
    return out;
}

// The ratios of two feature lists (FeatureAvgHash, FeatureOpenCV).
template <class F> Ratios rate(const QList<F>& fa, const QList<F>& fb, float valid)
{
    const QVector<const F*> a = usable(fa);
    const QVector<const F*> b = usable(fb);
    QVector<float> sims;
    sims.reserve(a.size() * b.size());
    for (const F* x : a) {
        for (const F* y : b) {
            const float s = x->simVal(y);
            sims.append(std::isnan(s) ? 0.0f : s);
        }
    }
    return greedy(sims, a.size(), b.size(), valid);
}

} // namespace GroupMatch
