#pragma once

// The node of the OpenCV group mode: one folder or zip archive, the names of its image files
// and one feature per sampled file.

#include "data/Node.h"
#include "engine/FeatureOpenCV.h"

class NodeOpenCVGroup : public Node
{
public:
    QStringList names;             // image files relative to the folder, or the archive's entries
    QList<FeatureOpenCV> features; // the sampled files' features, in the order of their names
    bool bDir = false;             // true for a folder, false for a zip archive

    NodeOpenCVGroup() = default;
    // bDir := whether path is an existing folder.
    NodeOpenCVGroup(int nid, const QString& path, const QStringList& names, const QList<FeatureOpenCV>& features,
                    int level);
    NodeOpenCVGroup(const NodeOpenCVGroup& other) = default;
    ~NodeOpenCVGroup() override;

    void clear() override;
    void copyFrom(const Node* other) override;
    void clearFeature() override;
    void copyFeature(const Node* other) override;
    QString imagePath() const override;
    QStringList fileNames() const override;
    void setFileNames(const QStringList& names) override;
    // qint32 nid, QString path, QStringList names, quint32 count + features, qint8 level,
    // one byte bDir (any non-zero byte reads as a folder).
    void read(QDataStream& s) override;
    void write(QDataStream& s) const override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
    qint64 memSize() const override;

    // The features that represent the node in an index, by GRP_SIM_TYPE: 1 the first; 2 the
    // first two and the last two, each once; 3 all; any other value none.
    void selectFeatureList(int grpSimType, QList<FeatureOpenCV*>& out);
};

QDataStream& operator>>(QDataStream& s, NodeOpenCVGroup& node);
