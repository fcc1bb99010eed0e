#include "features/FeatureAvgHash.h"

#include <cstring>

QVector<int> bitCountTable;

void makeBitCount()
{
    bitCountTable = QVector<int>();
    bitCountTable.resize(65536);
    for (int i = 0; i < 65536; ++i)
        bitCountTable[i] = qPopulationCount(quint32(i));
}

bool FeatureAvgHash::operator==(const FeatureAvgHash& other) const
{
    // QByteArray compares null and empty arrays as equal.
    return hashBytes == other.hashBytes;
}

float FeatureAvgHash::simVal(const Feature* other) const
{
    const auto* h = dynamic_cast<const FeatureAvgHash*>(other);
    if (!h)
        return 0.0f;
    return hashSim(*h);
}

float FeatureAvgHash::hashSim(const FeatureAvgHash& other) const
{
    const QByteArray& a = hashBytes;
    const QByteArray& b = other.hashBytes;
    const int n = qMin(a.size(), b.size());
    // An empty hash stands for an unreadable image: similar to nothing (0, never 0/0).
    if (n <= 0)
        return 0.0f;

    const uchar* pa = reinterpret_cast<const uchar*>(a.constData());
    const uchar* pb = reinterpret_cast<const uchar*>(b.constData());
    const int la = a.size();
    const int lb = b.size();
    // The table is filled at start-up; without it count the bits directly rather than read
    // outside it.
    const bool useTable = bitCountTable.size() == 65536;
    const int* table = useTable ? bitCountTable.constData() : nullptr;

    int sum = 0;
    int i = 0;
    if (la == lb) {
        // hashes of one length: eight bytes at a time (the searches rate many pairs)
        for (; i + 8 <= n; i += 8) {
            quint64 x, y;
            std::memcpy(&x, pa + i, 8);
            std::memcpy(&y, pb + i, 8);
            sum += int(qPopulationCount(x ^ y));
        }
    }
    for (; i < n; i += 2) {
        // A byte at or beyond the end of its own hash counts as 0: when the lengths differ and
        // n is odd, the last pair reads one byte of the longer hash against 0.
        const uint a0 = pa[i];
        const uint b0 = pb[i];
        const uint a1 = (i + 1 < la) ? pa[i + 1] : 0u;
        const uint b1 = (i + 1 < lb) ? pb[i + 1] : 0u;
        const uint index = (a0 ^ b0) + 256u * (a1 ^ b1);
        sum += table ? table[index] : int(qPopulationCount(index));
    }

    float s = 1.0f - float(sum) / float(8 * n);
    if (s > 1.0f)
        s = 1.0f;
    else if (s < 0.0f)
        s = 0.0f;
    return s;
}

bool FeatureAvgHash::listContains(const QList<FeatureAvgHash>& list, const FeatureAvgHash& hash)
{
    return list.contains(hash);
}

bool FeatureAvgHash::listsEqual(const QList<FeatureAvgHash>& a, const QList<FeatureAvgHash>& b)
{
    return a == b;
}

bool FeatureAvgHash::compFeatureList(const QList<FeatureAvgHash>& a, const QList<FeatureAvgHash>& b, int type)
{
    return compFeatureListOf(a, b, type);
}

QDataStream& operator<<(QDataStream& s, const FeatureAvgHash& hash)
{
    return s << hash.hashBytes;
}

QDataStream& operator>>(QDataStream& s, FeatureAvgHash& hash)
{
    QByteArray bytes;
    s >> bytes;
    if (s.status() != QDataStream::Ok)
        bytes = QByteArray();
    hash.hashBytes = bytes;
    return s;
}
