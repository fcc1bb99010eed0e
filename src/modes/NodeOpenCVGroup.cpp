#include "modes/NodeOpenCVGroup.h"

#include "core/AuxFile.h"
#include "core/AuxMem.h"
#include "modes/NodeOpenCVDir.h"

#include <typeinfo>

NodeOpenCVGroup::NodeOpenCVGroup(int nid, const QString& path, const QStringList& names,
                                 const QList<FeatureOpenCV>& features, int level)
    : Node(nid, path, level), names(names), features(features), bDir(AuxFile::isDir(path))
{
}

NodeOpenCVGroup::~NodeOpenCVGroup() = default;

void NodeOpenCVGroup::clear()
{
    path.clear();
    level = 0;
    bDirty = false;
    names.clear();
    features.clear();
}

void NodeOpenCVGroup::copyFrom(const Node* other)
{
    if (!other)
        return;
    if (typeid(*other) == typeid(NodeOpenCVGroup)) {
        const auto* o = static_cast<const NodeOpenCVGroup*>(other);
        Node::assign(*o);
        names = o->names;
        features = o->features;
        bDir = o->bDir;
    } else if (typeid(*other) == typeid(NodeOpenCVDir)) {
        const auto* o = static_cast<const NodeOpenCVDir*>(other);
        Node::assign(*o);
        names = o->names;
        features = o->features;
        bDir = true;
    }
}

void NodeOpenCVGroup::clearFeature()
{
    features.clear();
}

void NodeOpenCVGroup::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeOpenCVGroup))
        return;
    features = static_cast<const NodeOpenCVGroup*>(other)->features;
    bDirty = true;
}

QString NodeOpenCVGroup::imagePath() const
{
    if (names.isEmpty())
        return QString();
    return path + QLatin1Char('/') + names.first();
}

QStringList NodeOpenCVGroup::fileNames() const
{
    return names;
}

void NodeOpenCVGroup::setFileNames(const QStringList& list)
{
    names = list;
    bDirty = true;
}

void NodeOpenCVGroup::read(QDataStream& s)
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

void NodeOpenCVGroup::write(QDataStream& s) const
{
    s << qint32(nid) << path;
    NodeStream::writeList(s, names);
    NodeStream::writeList(s, features);
    s << qint8(level) << quint8(bDir ? 1 : 0);
}

bool NodeOpenCVGroup::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeOpenCVGroup::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}

qint64 NodeOpenCVGroup::memSize() const
{
    qint64 n = qint64(AuxMem::stringSize(path)) + 70 + AuxMem::stringListSize(names);
    for (const FeatureOpenCV& f : features)
        n += 8 + f.memSize();
    return n;
}

void NodeOpenCVGroup::selectFeatureList(int grpSimType, QList<FeatureOpenCV*>& out)
{
    NodeOpenCVDir::selectFrom(features, grpSimType, out);
}

QDataStream& operator>>(QDataStream& s, NodeOpenCVGroup& node)
{
    node.read(s);
    return s;
}
