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

} // namespace TestSupport
