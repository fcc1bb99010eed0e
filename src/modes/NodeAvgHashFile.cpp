#include "modes/NodeAvgHashFile.h"

#include <typeinfo>

NodeAvgHashFile::NodeAvgHashFile(int nid, const QString& path, const FeatureAvgHash& feature, int level)
    : Node(nid, path, level), feature(feature)
{
}

NodeAvgHashFile::~NodeAvgHashFile() = default;

// The same contents as the other file nodes, so that cache blocks of this mode free and
// restore their nodes like every other mode's.
void NodeAvgHashFile::clear()
{
    path.clear();
    level = 0;
    bDirty = false;
    feature.clear();
}

void NodeAvgHashFile::copyFrom(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeAvgHashFile))
        return;
    const auto* o = static_cast<const NodeAvgHashFile*>(other);
    Node::assign(*o);
    feature = o->feature;
}

void NodeAvgHashFile::clearFeature()
{
    feature.clear();
}

void NodeAvgHashFile::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeAvgHashFile))
        return;
    feature = static_cast<const NodeAvgHashFile*>(other)->feature;
    bDirty = true;
}

QString NodeAvgHashFile::imagePath() const
{
    return path;
}

QStringList NodeAvgHashFile::fileNames() const
{
    return QStringList();
}

void NodeAvgHashFile::read(QDataStream& s)
{
    qint32 id = 0;
    qint8 lv = 0;
    s >> id >> path >> feature >> lv;
    nid = id;
    level = quint8(lv);
}

void NodeAvgHashFile::write(QDataStream& s) const
{
    s << qint32(nid) << path << feature << qint8(level);
}

bool NodeAvgHashFile::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeAvgHashFile::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}

qint64 NodeAvgHashFile::memSize() const
{
    return memSizeOfString(path) + 70 + memSizeOfBytes(feature.hashBytes);
}

void NodeAvgHashFile::selectFeatureList(int, QList<FeatureAvgHash*>& out)
{
    out.clear();
    if (!feature.isEmpty())
        out.append(&feature);
}

void NodeAvgHashFile::selectFeatureList(int, QList<Feature*>& out)
{
    out.clear();
    if (!feature.isEmpty())
        out.append(&feature);
}

QDataStream& operator>>(QDataStream& s, NodeAvgHashFile& node)
{
    node.read(s);
    return s;
}
