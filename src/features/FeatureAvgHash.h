#pragma once

// The average hash of an image and the process-wide bit-count table its comparison uses.

#include "features/Feature.h"

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QVector>

// Number of set bits of every 16-bit value. Empty until makeBitCount has run (once, at
// start-up, before any worker thread exists); only read afterwards.
extern QVector<int> bitCountTable;

// Fills bitCountTable.
void makeBitCount();

class FeatureAvgHash : public Feature
{
public:
    // nbit x nbit bits; pixel k (row by row) is bit 7 - (k mod 8) of byte k / 8, so the first
    // pixel is the most significant bit of the first byte. Null for an empty hash.
    QByteArray hashBytes;

    FeatureAvgHash() = default;
    FeatureAvgHash(const FeatureAvgHash&) = default;
    FeatureAvgHash& operator=(const FeatureAvgHash&) = default;
    ~FeatureAvgHash() = default;

    // Same length and the same bytes (a null and an empty array are equal).
    bool operator==(const FeatureAvgHash& other) const;
    bool operator!=(const FeatureAvgHash& other) const { return !(*this == other); }

    void clear() { hashBytes = QByteArray(); }
    bool isEmpty() const { return hashBytes.isEmpty(); }

    // hashSim of other, which must be a FeatureAvgHash.
    float simVal(const Feature* other) const override;
    // 1 - (differing bits) / (8 x the shorter length), clamped to [0, 1]; 0 when either hash
    // is empty.
    float hashSim(const FeatureAvgHash& other) const;
    int memSize() const override { return 0; }

    static bool listContains(const QList<FeatureAvgHash>& list, const FeatureAvgHash& hash);
    static bool listsEqual(const QList<FeatureAvgHash>& a, const QList<FeatureAvgHash>& b);
    // Whether a group's hash list counts as unchanged under the sampling type: 1 the first
    // hashes, 2 the first two and the last two, 3 every hash, any other type true.
    static bool compFeatureList(const QList<FeatureAvgHash>& a, const QList<FeatureAvgHash>& b, int type);
};

// hashBytes in QByteArray's stream form: a quint32 length and the bytes; null is 0xFFFFFFFF.
QDataStream& operator<<(QDataStream& s, const FeatureAvgHash& hash);
QDataStream& operator>>(QDataStream& s, FeatureAvgHash& hash);
