#pragma once

// The node of the AvgHash file mode: one image file and its average hash.

#include "data/Node.h"
#include "features/FeatureAvgHash.h"

class NodeAvgHashFile : public Node
{
public:
    FeatureAvgHash feature; // empty for an unreadable image

    NodeAvgHashFile() = default;
    NodeAvgHashFile(int nid, const QString& path, const FeatureAvgHash& feature, int level);
    NodeAvgHashFile(const NodeAvgHashFile& other) = default;
    ~NodeAvgHashFile() override;

    void clear() override;
    void copyFrom(const Node* other) override;
    void clearFeature() override;
    void copyFeature(const Node* other) override;
    QString imagePath() const override;
    QStringList fileNames() const override;
    // qint32 nid, QString path, the hash as one QByteArray, qint8 level.
    void read(QDataStream& s) override;
    void write(QDataStream& s) const override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
    qint64 memSize() const override;

    // out := the node's own hash when it is not empty; the type is not looked at.
    void selectFeatureList(int grpSimType, QList<FeatureAvgHash*>& out);
    void selectFeatureList(int grpSimType, QList<Feature*>& out);
};

QDataStream& operator>>(QDataStream& s, NodeAvgHashFile& node);
