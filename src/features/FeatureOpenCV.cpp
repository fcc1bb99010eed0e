/*
 * Compares and streams keypoint histograms kept as sparse maps from bin number to weight. A bin
 * missing from one map adds nothing to the similarity, and the two stream operators must keep the
 * same order and types for files to stay readable.
 */
#include "features/FeatureOpenCV.h"

bool FeatureOpenCV::operator==(const FeatureOpenCV& other) const
{
    if (bins.size() != other.bins.size())
        return false;
    // With equal sizes, walking one map is enough: a bin absent from the other reads as 0 and
    // differs from any nonzero weight.
    for (auto it = bins.constBegin(); it != bins.constEnd(); ++it)
        if (it.value() != other.bins.value(it.key(), 0.0f))
            return false;
    return true;
}

float FeatureOpenCV::simVal(const Feature* other) const
{
    const auto* o = dynamic_cast<const FeatureOpenCV*>(other);
    if (!o)
        return 0.0f;
    // Walk the smaller map (this one on a tie) and look its bins up in the other; an empty
    // feature gives 0 either way.
    const QMap<int, float>& small = (o->bins.size() < bins.size()) ? o->bins : bins;
    const QMap<int, float>& large = (o->bins.size() < bins.size()) ? bins : o->bins;
    // For example {1: 0.5, 4: 0.5} against {1: 0.3, 7: 0.7} shares only bin 1 and gives 0.3.
    float sum = 0.0f;
    for (auto it = small.constBegin(); it != small.constEnd(); ++it) {
        auto jt = large.constFind(it.key());
        if (jt != large.constEnd())
            sum += qMin(it.value(), jt.value());
    }
    return sum;
}

bool FeatureOpenCV::listContains(const QList<FeatureOpenCV>& list, const FeatureOpenCV& feature)
{
    return list.contains(feature);
}

bool FeatureOpenCV::listsEqual(const QList<FeatureOpenCV>& a, const QList<FeatureOpenCV>& b)
{
    return a == b;
}

bool FeatureOpenCV::compFeatureList(const QList<FeatureOpenCV>& a, const QList<FeatureOpenCV>& b, int type)
{
    return compFeatureListOf(a, b, type);
}

QDataStream& operator<<(QDataStream& s, const FeatureOpenCV& feature)
{
    const QMap<int, float>& m = feature.bins;
    s << qint32(m.size());
    // Highest bin first, so that a reader inserting in stream order rebuilds the same map.
    auto it = m.constEnd();
    while (it != m.constBegin()) {
        --it;
        s << qint32(it.key()) << it.value();
    }
    return s;
}

QDataStream& operator>>(QDataStream& s, FeatureOpenCV& feature)
{
    feature.bins.clear();
    qint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok)
        return s;
    // The status tells the caller about a corrupt count; a count of 0 is a valid empty feature.
    if (n < 0) {
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    // Filled aside and assigned only after all n pairs are read, so a broken stream leaves no
    // partial histogram. No room is reserved for n, so an oversized count ends at the first failed
    // read.
    QMap<int, float> m;
    for (qint32 i = 0; i < n; ++i) {
        qint32 key = 0;
        float value = 0.0f;
        s >> key >> value;
        if (s.status() != QDataStream::Ok)
            return s; // feature stays empty
        m.insert(key, value);
    }
    feature.bins = m;
    return s;
}
