#pragma once

// The node of the Bin file mode: one file and the MD5 digest of its whole contents.

#include "data/Node.h"

class NodeBinFile : public Node
{
public:
    QByteArray md5; // 16 raw bytes; empty: no feature yet, or a placeholder

    NodeBinFile() = default;
    NodeBinFile(int nid, const QString& path, const QByteArray& md5, int level);
    NodeBinFile(const NodeBinFile& other) = default;
    ~NodeBinFile() override;

    void clear() override;
    void copyFrom(const Node* other) override;
    void clearFeature() override;
    void copyFeature(const Node* other) override;
    QString imagePath() const override;
    QStringList fileNames() const override;
    void setFileNames(const QStringList& names) override;
    // qint32 nid, QString path, QByteArray md5, qint8 level.
    void read(QDataStream& s) override;
    void write(QDataStream& s) const override;
    bool readCacheFile(const QString& fpath) override;
    bool writeCacheFile(const QString& fpath) const override;
    qint64 memSize() const override;

    // md5 := the digest of the whole file at path; empty when it cannot be read.
    void recomputeMd5();
};

QDataStream& operator>>(QDataStream& s, NodeBinFile& node);
