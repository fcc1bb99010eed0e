#pragma once

// The node of the Bin group mode: one folder or zip archive, the names of its files and the
// MD5 digests of the sampled files.

#include "data/Node.h"

class NodeBinGroup : public Node
{
public:
    QStringList names;     // the file names of the folder or archive
    QList<QByteArray> md5; // the digests of the sampled files, in sample order
    bool bDir = false;     // true for a folder, false for a zip archive

    NodeBinGroup() = default;
    // bDir := whether path is an existing folder.
    NodeBinGroup(int nid, const QString& path, const QStringList& names, const QList<QByteArray>& md5, int level);
    NodeBinGroup(const NodeBinGroup& other) = default;
    ~NodeBinGroup() override;

    void clear() override;
    void copyFrom(const Node* other) override;
    void clearFeature() override;
    void copyFeature(const Node* other) override;
    QString imagePath() const override;
    QStringList fileNames() const override;
    void setFileNames(const QStringList& names) override;
    // qint32 nid, QString path, qint8 level, quint32 count + names, quint32 count + digests,
    // one byte bDir (any non-zero byte reads as a folder).
    void read(QDataStream& s) override;
    void write(QDataStream& s) const override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
    qint64 memSize() const override;
};

QDataStream& operator>>(QDataStream& s, NodeBinGroup& node);
