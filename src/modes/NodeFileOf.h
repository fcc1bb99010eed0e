#pragma once

// What the file nodes of the AvgHash and OpenCV file modes share: one image file and its
// feature. FeatureT is the feature class, Self the node class itself (copies only pass
// between nodes of exactly that class). Self gives the memory estimate of its feature as
// static qint64 featureMemSize(const FeatureT&).

#include "data/Node.h"
#include "features/Feature.h"

#include <typeinfo>

template <class FeatureT, class Self> class NodeFileOf : public Node
{
public:
    FeatureT feature; // empty when the image could not be read

    NodeFileOf() = default;
    NodeFileOf(int nid, const QString& path, const FeatureT& feature, int level)
        : Node(nid, path, level), feature(feature)
    {
    }
    NodeFileOf(const NodeFileOf& other) = default;

    // The same contents as every other file node, so that the cache blocks free and restore
    // these nodes as they do the others.
    void clear() override
    {
        path.clear();
        level = 0;
        bDirty = false;
        feature.clear();
    }
    void copyFrom(const Node* other) override
    {
        if (!other || typeid(*other) != typeid(Self))
            return;
        Node::assign(*other);
        feature = static_cast<const Self*>(other)->feature;
    }
    void clearFeature() override { feature.clear(); }
    void copyFeature(const Node* other) override
    {
        if (!other || typeid(*other) != typeid(Self))
            return;
        feature = static_cast<const Self*>(other)->feature;
        bDirty = true;
    }
    QString imagePath() const override { return path; }
    QStringList fileNames() const override { return QStringList(); }
    // qint32 nid, QString path, the feature's own record, qint8 level.
    void read(QDataStream& s) override
    {
        qint32 id = 0;
        qint8 lv = 0;
        s >> id >> path >> feature >> lv;
        nid = id;
        level = quint8(lv);
    }
    void write(QDataStream& s) const override { s << qint32(nid) << path << feature << qint8(level); }
    // The node record (as write) in a file of its own.
    bool readCacheFile(const QString& fpath) override
    {
        return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
    }
    bool writeCacheFile(const QString& fpath) const override
    {
        return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
    }
    qint64 memSize() const override { return memSizeOfString(path) + 70 + Self::featureMemSize(feature); }

    // out := the node's own feature when it is not empty; the type is not looked at.
    void selectFeatureList(int, QList<FeatureT*>& out) { selectOwn(out); }
    void selectFeatureList(int, QList<Feature*>& out) { selectOwn(out); }

    // The record read into a node, for the readers of older data files.
    friend QDataStream& operator>>(QDataStream& s, Self& node)
    {
        node.read(s);
        return s;
    }

private:
    template <typename P> void selectOwn(QList<P*>& out)
    {
        out.clear();
        if (!feature.isEmpty())
            out.append(&feature);
    }
};
