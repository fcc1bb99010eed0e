#pragma once

// What the group nodes of the AvgHash and OpenCV group modes share: one folder or zip
// archive, the names of its image files and one feature per sampled file. FeatureT is the
// feature class, Self the node class itself (copies of features only pass between nodes of
// exactly that class).

#include "core/AuxFile.h"
#include "core/AuxMem.h"
#include "data/Node.h"
#include "modes/NodeOpenCVDir.h"

#include <typeinfo>

template <class FeatureT, class Self> class NodeGroupOf : public Node
{
public:
    QStringList names;        // image files relative to the folder, or the archive's entries
    QList<FeatureT> features; // the sampled files' features, in the order of their names
    bool bDir = false;        // true for a folder, false for a zip archive

    NodeGroupOf() = default;
    // bDir := whether path is an existing folder.
    NodeGroupOf(int nid, const QString& path, const QStringList& names, const QList<FeatureT>& features, int level)
        : Node(nid, path, level), names(names), features(features), bDir(AuxFile::isDir(path))
    {
    }
    NodeGroupOf(const NodeGroupOf& other) = default;

    void clear() override
    {
        path.clear();
        level = 0;
        bDirty = false;
        names.clear();
        features.clear();
    }
    void clearFeature() override { features.clear(); }
    void copyFeature(const Node* other) override
    {
        if (!other || typeid(*other) != typeid(Self))
            return;
        features = static_cast<const Self*>(other)->features;
        bDirty = true;
    }
    QString imagePath() const override
    {
        if (names.isEmpty())
            return QString();
        return path + QLatin1Char('/') + names.first();
    }
    QStringList fileNames() const override { return names; }
    void setFileNames(const QStringList& list) override
    {
        names = list;
        bDirty = true;
    }
    // qint32 nid, QString path, QStringList names, quint32 count + features, qint8 level,
    // one byte bDir (any non-zero byte reads as a folder).
    void read(QDataStream& s) override
    {
        qint32 id = 0;
        qint8 lv = 0;
        s >> id >> path;
        NodeStream::readList(s, names);
        NodeStream::readList(s, features);
        s >> lv;
        nid = id;
        level = quint8(lv);
        quint8 dir = 0;
        s >> dir;
        bDir = dir != 0;
    }
    void write(QDataStream& s) const override
    {
        s << qint32(nid) << path;
        NodeStream::writeList(s, names);
        NodeStream::writeList(s, features);
        s << qint8(level) << quint8(bDir ? 1 : 0);
    }
    qint64 memSize() const override
    {
        qint64 n = qint64(AuxMem::stringSize(path)) + 70 + AuxMem::stringListSize(names);
        for (const FeatureT& f : features)
            n += 8 + f.memSize();
        return n;
    }

    // The features that represent the node in an index, by GRP_SIM_TYPE: 1 the first; 2 the
    // first two and the last two, each once; 3 all; any other value none.
    void selectFeatureList(int grpSimType, QList<FeatureT*>& out)
    {
        NodeOpenCVDir::selectFrom(features, grpSimType, out);
    }

    // The record read into a node, for the readers of older data files.
    friend QDataStream& operator>>(QDataStream& s, Self& node)
    {
        node.read(s);
        return s;
    }

protected:
    // Every field from a node of the same class.
    void copyAllFrom(const Self& o)
    {
        Node::assign(o);
        names = o.names;
        features = o.features;
        bDir = o.bDir;
    }
};
