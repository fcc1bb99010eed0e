// The rating of two groups: the greedy one-to-one matching of their feature lists into the
// ratios r, m1 and m2. Groups of 60 against 60 images (the size of a photo folder), with
// average hashes and with keypoint histograms; about half the images of the second group are
// near copies of the first group's, the rest unrelated. Reports ratings per second, the time
// of the similarity table and of the matching apart, and the checksum of the ratios so that
// a faster matching can be checked for the same results.
//
//   bench_groupmatch [ratings, default 2000] [group size, default 60]

#include "features/FeatureAvgHash.h"
#include "features/FeatureOpenCV.h"
#include "modes/GroupMatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {

FeatureAvgHash randomHash(QRandomGenerator& rng)
{
    FeatureAvgHash h;
    h.hashBytes = QByteArray(8, '\0');
    for (int i = 0; i < 8; ++i)
        h.hashBytes[i] = char(rng.bounded(256));
    return h;
}

FeatureAvgHash nearHash(const FeatureAvgHash& from, QRandomGenerator& rng)
{
    FeatureAvgHash h = from;
    h.hashBytes.detach();
    for (int k = 0, n = int(rng.bounded(6)); k < n; ++k) {
        const int bit = int(rng.bounded(64));
        h.hashBytes[bit / 8] = char(quint8(h.hashBytes[bit / 8]) ^ (0x80 >> (bit % 8)));
    }
    return h;
}

FeatureOpenCV randomHistogram(QRandomGenerator& rng)
{
    FeatureOpenCV f;
    for (int k = 0; k < 40; ++k)
        f.bins.insert(int(rng.bounded(800)), float(rng.bounded(1.0)) / 40.0f);
    return f;
}

FeatureOpenCV nearHistogram(const FeatureOpenCV& from, QRandomGenerator& rng)
{
    FeatureOpenCV f = from;
    for (auto it = f.bins.begin(); it != f.bins.end(); ++it)
        *it *= float(0.9 + rng.bounded(0.2));
    return f;
}

template <class F, class Random, class Near> void run(const char* name, int ratings, int size, Random random, Near near)
{
    QRandomGenerator rng(1);
    QList<F> a, b;
    for (int i = 0; i < size; ++i)
        a.append(random(rng));
    for (int i = 0; i < size; ++i)
        b.append(i % 2 ? random(rng) : near(a.at(int(rng.bounded(size))), rng));
    const float valid = 0.8f;

    double checksum = 0.0;
    QElapsedTimer whole;
    whole.start();
    for (int k = 0; k < ratings; ++k) {
        const GroupMatch::Ratios q = GroupMatch::rate(a, b, valid);
        checksum += q.r + q.m1 + q.m2;
    }
    const double wholeMs = double(whole.nsecsElapsed()) / 1e6;

    QVector<float> sims;
    for (const F& x : a)
        for (const F& y : b)
            sims.append(x.simVal(&y));
    QElapsedTimer match;
    match.start();
    for (int k = 0; k < ratings; ++k)
        checksum += GroupMatch::greedy(sims, size, size, valid).m1;
    const double matchMs = double(match.nsecsElapsed()) / 1e6;

    std::printf("%-9s %d x %d: %8.0f ratings/s  (%.3f ms each; matching alone %.3f ms)  checksum %.6f\n", name, size,
                size, ratings / (wholeMs / 1000.0), wholeMs / ratings, matchMs / ratings, checksum);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int ratings = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const int size = argc > 2 ? qMax(1, atoi(argv[2])) : 60;
    run<FeatureAvgHash>("avghash", ratings, size, randomHash, nearHash);
    run<FeatureOpenCV>("keypoint", ratings, size, randomHistogram, nearHistogram);
    return 0;
}
