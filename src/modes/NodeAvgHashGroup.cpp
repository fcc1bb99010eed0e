#include "modes/NodeAvgHashGroup.h"

#include "core/AuxFile.h"
#include "core/AuxMem.h"
#include "modes/NodeOpenCVDir.h"

#include <typeinfo>

NodeAvgHashGroup::NodeAvgHashGroup(int nid, const QString& path, const QStringList& names,
                                   const QList<FeatureAvgHash>& features, int level)
    : Node(nid, path, level), names(names), features(features), bDir(AuxFile::isDir(path))
{
}

NodeAvgHashGroup::~NodeAvgHashGroup() = default;

void NodeAvgHashGroup::clear()
{
    path.clear();
    level = 0;
    bDirty = false;
    names.clear();
    features.clear();
}

void NodeAvgHashGroup::copyFrom(const Node* other)
{
    if (!other)
        return;
    if (typeid(*other) == typeid(NodeAvgHashGroup)) {
        const auto* o = static_cast<const NodeAvgHashGroup*>(other);
        Node::assign(*o);
        names = o->names;
        features = o->features;
        bDir = o->bDir;
    }
}

void NodeAvgHashGroup::clearFeature()
{
    features.clear();
}

void NodeAvgHashGroup::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeAvgHashGroup))
        return;
    features = static_cast<const NodeAvgHashGroup*>(other)->features;
    bDirty = true;
}

QString NodeAvgHashGroup::imagePath() const
{
    if (names.isEmpty())
        return QString();
    return path + QLatin1Char('/') + names.first();
}

QStringList NodeAvgHashGroup::fileNames() const
{
    return names;
}

void NodeAvgHashGroup::setFileNames(const QStringList& list)
{
    names = list;
    bDirty = true;
}

void NodeAvgHashGroup::read(QDataStream& s)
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

void NodeAvgHashGroup::write(QDataStream& s) const
{
    s << qint32(nid) << path;
    NodeStream::writeList(s, names);
    NodeStream::writeList(s, features);
    s << qint8(level) << quint8(bDir ? 1 : 0);
}

// The group node of this mode keeps no node files of its own: its contents travel in the
// cache block files only.
bool NodeAvgHashGroup::readCacheFile(const QString&)
{
    return true;
}

bool NodeAvgHashGroup::writeCacheFile(const QString&) const
{
    return true;
}

qint64 NodeAvgHashGroup::memSize() const
{
    qint64 n = qint64(AuxMem::stringSize(path)) + 70 + AuxMem::stringListSize(names);
    for (const FeatureAvgHash& f : features)
        n += 8 + f.memSize();
    return n;
}

void NodeAvgHashGroup::selectFeatureList(int grpSimType, QList<FeatureAvgHash*>& out)
{
    NodeOpenCVDir::selectFrom(features, grpSimType, out);
}

QDataStream& operator>>(QDataStream& s, NodeAvgHashGroup& node)
{
    node.read(s);
    return s;
}
