/*
 * Holds a folder's image names and keypoint histograms and moves them between memory, streams and
 * cache files. The cache file methods wrap read and write, so a cache file holds the same record
 * as any other stream. Copying goes by the exact class of the source node.
 */
#include "modes/NodeOpenCVDir.h"

#include "modes/NodeOpenCVGroup.h"

#include <typeinfo>

NodeOpenCVDir::~NodeOpenCVDir() = default;

void NodeOpenCVDir::clear()
{
    path.clear();
    level = 0;
    bDirty = false;
    names.clear();
    features.clear();
}

void NodeOpenCVDir::copyFrom(const Node* other)
{
    if (!other)
        return;
    // typeid compares the exact class, so a source of any other class, even one derived from these
    // two, leaves this node unchanged.
    if (typeid(*other) == typeid(NodeOpenCVDir)) {
        const auto* o = static_cast<const NodeOpenCVDir*>(other);
        Node::assign(*o);
        names = o->names;
        features = o->features;
    } else if (typeid(*other) == typeid(NodeOpenCVGroup)) {
        const auto* o = static_cast<const NodeOpenCVGroup*>(other);
        Node::assign(*o);
        if (o->bDir) {
            names = o->names;
            features = o->features;
        } else {
            names.clear();
            features.clear();
        }
    }
}

void NodeOpenCVDir::clearFeature()
{
    features.clear();
}

void NodeOpenCVDir::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeOpenCVDir))
        return;
    features = static_cast<const NodeOpenCVDir*>(other)->features;
    bDirty = true;
}

QString NodeOpenCVDir::imagePath() const
{
    if (names.isEmpty())
        return QString();
    return path + QLatin1Char('/') + names.first();
}

QStringList NodeOpenCVDir::fileNames() const
{
    return names;
}

void NodeOpenCVDir::setFileNames(const QStringList& list)
{
    names = list;
    bDirty = true;
}

void NodeOpenCVDir::read(QDataStream& s)
{
    qint32 id = 0;
    qint8 lv = 0;
    s >> id >> path;
    NodeStream::readList(s, names);
    NodeStream::readList(s, features);
    s >> lv;
    nid = id;
    // The level travels as a signed byte, and the cast through quint8 restores values above 127:
    // 200 is written as -56 and read back as 200.
    level = quint8(lv);
}

void NodeOpenCVDir::write(QDataStream& s) const
{
    s << qint32(nid) << path;
    NodeStream::writeList(s, names);
    NodeStream::writeList(s, features);
    s << qint8(level);
}

bool NodeOpenCVDir::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeOpenCVDir::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}

qint64 NodeOpenCVDir::memSize() const
{
    qint64 n = memSizeOfString(path) + 70 + memSizeOfStringList(names);
    for (const FeatureOpenCV& f : features)
        n += f.memSize() + 8;
    return n;
}

void NodeOpenCVDir::selectFeatureList(int grpSimType, QList<FeatureOpenCV*>& out)
{
    // The pointers lead into this node's own list, so they hold only until it is changed or
    // destroyed. With type 2, five features give indexes 0, 1, 3 and 4, and three give each one
    // once.
    selectFrom(features, grpSimType, out);
}
