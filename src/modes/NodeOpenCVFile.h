#pragma once

// The node of the OpenCV file mode: one image file and its keypoint histogram.

#include "data/Node.h"
#include "features/FeatureOpenCV.h"

class NodeOpenCVFile : public Node
{
public:
    FeatureOpenCV feature; // empty when the image could not be read

    NodeOpenCVFile() = default;
    NodeOpenCVFile(int nid, const QString& path, const FeatureOpenCV& feature, int level);
    NodeOpenCVFile(const NodeOpenCVFile& other) = default;
    ~NodeOpenCVFile() override;

    void clear() override;
    void copyFrom(const Node* other) override;
    void clearFeature() override;
    void copyFeature(const Node* other) override;
    QString imagePath() const override;
    QStringList fileNames() const override;
    void setFileNames(const QStringList& names) override;
    // qint32 nid, QString path, the histogram (quint32 n, then n pairs of qint32 bin and the
    // weight as an 8-byte double, highest bin first), qint8 level.
    void read(QDataStream& s) override;
    void write(QDataStream& s) const override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
    qint64 memSize() const override;

    // out := the node's own feature when it is not empty; the type is not looked at.
    void selectFeatureList(int grpSimType, QList<FeatureOpenCV*>& out);
    void selectFeatureList(int grpSimType, QList<Feature*>& out);
};

QDataStream& operator>>(QDataStream& s, NodeOpenCVFile& node);
