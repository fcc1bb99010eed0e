#pragma once

// Node records in and out of bytes, and small feature builders, for the node tests.

#include "data/Node.h"
#include "features/FeatureAvgHash.h"
#include "features/FeatureOpenCV.h"

#include <QByteArray>
#include <QDataStream>

#include <initializer_list>
#include <utility>

namespace TestSupport {

// The bytes of a node's record as a data file holds it.
inline QByteArray recordOf(const Node& n)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_5_2);
    n.write(s);
    return bytes;
}

// A node of type T read from record bytes.
template <typename T> T readRecord(const QByteArray& bytes)
{
    T n;
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_5_2);
    n.read(s);
    return n;
}

// A keypoint histogram from (bin, weight) pairs.
inline FeatureOpenCV histogram(std::initializer_list<std::pair<int, float>> bins)
{
    FeatureOpenCV f;
    for (const auto& b : bins)
        f.bins.insert(b.first, b.second);
    return f;
}

// An average hash holding the given bytes.
inline FeatureAvgHash avgHash(const QByteArray& bytes)
{
    FeatureAvgHash h;
    h.hashBytes = bytes;
    return h;
}

// Features "k" of a family in which two features k1 and k2 are 1 - |k1 - k2| / 64 similar in
// either mode (exact in single precision): a hash with its first k of 64 bits set, a
// histogram {0: 1 - k/64, 1: k/64}. A negative k gives an empty feature (an unreadable image).
inline FeatureAvgHash hashOfK(int k)
{
    FeatureAvgHash h;
    if (k < 0)
        return h;
    h.hashBytes = QByteArray(8, '\0');
    for (int i = 0; i < k; ++i)
        h.hashBytes[i / 8] = char(quint8(h.hashBytes[i / 8]) | (0x80 >> (i % 8)));
    return h;
}

inline FeatureOpenCV histogramOfK(int k)
{
    FeatureOpenCV f;
    if (k < 0)
        return f;
    f.bins.insert(0, 1.0f - float(k) / 64.0f);
    if (k > 0)
        f.bins.insert(1, float(k) / 64.0f);
    return f;
}

} // namespace TestSupport
