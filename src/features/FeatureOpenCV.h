#pragma once

// The keypoint histogram of an image: keypoints binned over a grid of cells and over
// orientation, weighted by keypoint size and normalised (see ImgFeatureOpenCV).

#include "features/Feature.h"

#include <QDataStream>
#include <QList>
#include <QMap>

class FeatureOpenCV : public Feature
{
public:
    // bin number -> weight; only bins that received weight are present. Empty for an empty
    // feature.
    QMap<int, float> bins;

    FeatureOpenCV() = default;
    FeatureOpenCV(const FeatureOpenCV&) = default;
    FeatureOpenCV& operator=(const FeatureOpenCV&) = default;
    ~FeatureOpenCV() = default;

    // Same number of bins and, bin by bin, the same weights (compared as floats).
    bool operator==(const FeatureOpenCV& other) const;
    bool operator!=(const FeatureOpenCV& other) const { return !(*this == other); }

    void clear() { bins.clear(); }
    bool isEmpty() const { return bins.isEmpty(); }

    // Histogram intersection with other, which must be a FeatureOpenCV: the sum over the
    // bins of the smaller map of the smaller weight. 0 when either is empty.
    float simVal(const Feature* other) const override;
    // bins x 66 + 100.
    int memSize() const override { return bins.size() * 66 + 100; }

    static bool listContains(const QList<FeatureOpenCV>& list, const FeatureOpenCV& feature);
    static bool listsEqual(const QList<FeatureOpenCV>& a, const QList<FeatureOpenCV>& b);
    // The rules of FeatureAvgHash::compFeatureList.
    static bool compFeatureList(const QList<FeatureOpenCV>& a, const QList<FeatureOpenCV>& b, int type);
};

// A qint32 count, then the pairs from the highest bin down, each a qint32 bin and the weight
// as the stream writes floats (8-byte doubles in data files). Reading stops at a stream error
// and then leaves the feature empty.
QDataStream& operator<<(QDataStream& s, const FeatureOpenCV& feature);
QDataStream& operator>>(QDataStream& s, FeatureOpenCV& feature);
