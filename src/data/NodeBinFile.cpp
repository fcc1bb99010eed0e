/*
 * Keeps a file's path together with the digest of its contents and moves both between nodes, data
 * streams and single-node cache files. The cache file methods only open a stream and hand it to
 * read or write, so these two must keep the same field order. Copying a digest raises bDirty,
 * while recomputing it leaves the flag as it was.
 */
#include "data/NodeBinFile.h"

#include "core/AuxFile.h"

#include <typeinfo>

NodeBinFile::NodeBinFile(int nid, const QString& path, const QByteArray& md5, int level)
    : Node(nid, path, level), md5(md5)
{
}

NodeBinFile::~NodeBinFile() = default;

void NodeBinFile::clear()
{
    path.clear();
    level = 0;
    bDirty = false;
    md5.clear();
}

void NodeBinFile::copyFrom(const Node* other)
{
    // The exact type counts: null, a group node or a subclass of this type leaves the node
    // unchanged.
    if (!other || typeid(*other) != typeid(NodeBinFile))
        return;
    const auto* o = static_cast<const NodeBinFile*>(other);
    Node::assign(*o);
    md5 = o->md5;
}

void NodeBinFile::clearFeature()
{
    md5.clear();
}

void NodeBinFile::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeBinFile))
        return;
    md5 = static_cast<const NodeBinFile*>(other)->md5;
    bDirty = true;
}

QString NodeBinFile::imagePath() const
{
    return path;
}

QStringList NodeBinFile::fileNames() const
{
    return QStringList();
}

void NodeBinFile::setFileNames(const QStringList&) {}

void NodeBinFile::read(QDataStream& s)
{
    qint32 id = 0;
    qint8 lv = 0;
    s >> id >> path >> md5 >> lv;
    nid = id;
    // The record holds a signed byte: level 200 is written as -56, and this cast gives 200 back.
    level = quint8(lv);
}

void NodeBinFile::write(QDataStream& s) const
{
    s << qint32(nid) << path << md5 << qint8(level);
}

bool NodeBinFile::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeBinFile::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}

qint64 NodeBinFile::memSize() const
{
    return memSizeOfString(path) + 70 + memSizeOfBytes(md5);
}

void NodeBinFile::recomputeMd5()
{
    md5 = AuxFile::md5(path);
}

QDataStream& operator>>(QDataStream& s, NodeBinFile& node)
{
    node.read(s);
    return s;
}
