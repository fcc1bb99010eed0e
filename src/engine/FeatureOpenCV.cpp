/*
 * Compares and serializes features held as sparse maps from bin number to weight. simVal()
 * measures the overlap of two features, while the list functions build on exact equality to
 * compare whole sequences with a chosen strictness. The stream operators write and read a count
 * followed by key and value pairs, and must stay in step with each other.
 */
#include "engine/FeatureOpenCV.h"

bool FeatureOpenCV::operator==(const FeatureOpenCV& other) const
{
    // The loop visits only this map's keys, so without the size test extra bins in the other would
    // go unnoticed.
    if (bins.size() != other.bins.size())
        return false;
    for (auto it = bins.constBegin(); it != bins.constEnd(); ++it)
        if (it.value() != other.bins.value(it.key(), 0.0f))
            return false;
    return true;
}

float FeatureOpenCV::simVal(const Feature* other) const
{
    // A null pointer or another kind of feature fails the cast and scores 0.
    const auto* o = dynamic_cast<const FeatureOpenCV*>(other);
    if (!o)
        return 0.0f;
    // Walk the smaller map (this one on a tie) and look its bins up in the other; an empty
    // feature gives 0 either way.
    const QMap<int, float>& small = (o->bins.size() < bins.size()) ? o->bins : bins;
    const QMap<int, float>& large = (o->bins.size() < bins.size()) ? bins : o->bins;
    float sum = 0.0f;
    // Bins present on one side only add nothing: {1: 0.5, 2: 0.5} against {2: 0.3, 4: 0.7} gives
    // min(0.5, 0.3) = 0.3.
    for (auto it = small.constBegin(); it != small.constEnd(); ++it) {
        auto jt = large.constFind(it.key());
        if (jt != large.constEnd())
            sum += qMin(it.value(), jt.value());
    }
    return sum;
}

bool FeatureOpenCV::listContains(const QList<FeatureOpenCV>& list, const FeatureOpenCV& feature)
{
    for (const FeatureOpenCV& f : list)
        if (f == feature)
            return true;
    return false;
}

bool FeatureOpenCV::listsEqual(const QList<FeatureOpenCV>& a, const QList<FeatureOpenCV>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

bool FeatureOpenCV::compFeatureList(const QList<FeatureOpenCV>& a, const QList<FeatureOpenCV>& b, int type)
{
    // Type 1 compares the first entries, type 2 the first two and last two, type 3 everything; any
    // other type accepts all pairs.
    switch (type) {
    case 1:
        return !a.isEmpty() && !b.isEmpty() && a.at(0) == b.at(0);
    case 2: {
        const int na = a.size();
        const int nb = b.size();
        if (na < 2 || nb < 2)
            return false;
        // Lengths may differ and middles are ignored, so A B C D matches A B X C D.
        return a.at(0) == b.at(0) && a.at(1) == b.at(1) && a.at(na - 2) == b.at(nb - 2) && a.at(na - 1) == b.at(nb - 1);
    }
    case 3:
        // Two empty lists match here, whereas types 1 and 2 reject them.
        return listsEqual(a, b);
    default:
        return true;
    }
}

QDataStream& operator<<(QDataStream& s, const FeatureOpenCV& feature)
{
    const QMap<int, float>& m = feature.bins;
    s << qint32(m.size());
    // Highest bin first, so that a reader inserting in stream order rebuilds the same map.
    auto it = m.constEnd();
    while (it != m.constBegin()) {
        // Step back before reading, since constEnd() points past the last bin.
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
    if (n < 0) {
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    // Filled separately and assigned only after every pair was read, so a truncated stream never
    // leaves a partial feature.
    QMap<int, float> m;
    for (qint32 i = 0; i < n; ++i) {
        qint32 key = 0;
        float value = 0.0f;
        s >> key >> value;
        if (s.status() != QDataStream::Ok)
            return s; // feature stays empty
        // A repeated key keeps the value read last.
        m.insert(key, value);
    }
    feature.bins = m;
    return s;
}
