#include "modes/NodeOpenCVFile.h"

#include <typeinfo>

NodeOpenCVFile::NodeOpenCVFile(int nid, const QString& path, const FeatureOpenCV& feature, int level)
    : Node(nid, path, level), feature(feature)
{
}

NodeOpenCVFile::~NodeOpenCVFile() = default;

void NodeOpenCVFile::clear()
{
    path.clear();
    level = 0;
    bDirty = false;
    feature.clear();
}

void NodeOpenCVFile::copyFrom(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeOpenCVFile))
        return;
    const auto* o = static_cast<const NodeOpenCVFile*>(other);
    Node::assign(*o);
    feature = o->feature;
}

void NodeOpenCVFile::clearFeature()
{
    feature.clear();
}

void NodeOpenCVFile::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeOpenCVFile))
        return;
    feature = static_cast<const NodeOpenCVFile*>(other)->feature;
    bDirty = true;
}

QString NodeOpenCVFile::imagePath() const
{
    return path;
}

QStringList NodeOpenCVFile::fileNames() const
{
    return QStringList();
}

void NodeOpenCVFile::setFileNames(const QStringList&) {}

void NodeOpenCVFile::read(QDataStream& s)
{
    qint32 id = 0;
    qint8 lv = 0;
    s >> id >> path >> feature >> lv;
    nid = id;
    level = quint8(lv);
}

void NodeOpenCVFile::write(QDataStream& s) const
{
    s << qint32(nid) << path << feature << qint8(level);
}

bool NodeOpenCVFile::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeOpenCVFile::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}

qint64 NodeOpenCVFile::memSize() const
{
    return memSizeOfString(path) + feature.memSize() + 70;
}

void NodeOpenCVFile::selectFeatureList(int, QList<FeatureOpenCV*>& out)
{
    out.clear();
    if (!feature.isEmpty())
        out.append(&feature);
}

void NodeOpenCVFile::selectFeatureList(int, QList<Feature*>& out)
{
    out.clear();
    if (!feature.isEmpty())
        out.append(&feature);
}

QDataStream& operator>>(QDataStream& s, NodeOpenCVFile& node)
{
    node.read(s);
    return s;
}
