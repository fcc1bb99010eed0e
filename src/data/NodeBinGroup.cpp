/*
 * Keeps the file names of a folder or archive beside a list of digests, and moves both between
 * nodes, data streams and single-node cache files. The two lists are replaced independently:
 * setting names leaves the digests, and copying a feature leaves the names, so their positions
 * need not match. The record has no field tags, so read and write must keep the same order.
 */
#include "data/NodeBinGroup.h"

#include "core/AuxFile.h"

#include <typeinfo>

NodeBinGroup::NodeBinGroup(int nid, const QString& path, const QStringList& names, const QList<QByteArray>& md5,
                           int level)
    : Node(nid, path, level), names(names), md5(md5), bDir(AuxFile::isDir(path))
{
}

NodeBinGroup::~NodeBinGroup() = default;

void NodeBinGroup::clear()
{
    // bDir keeps its value here; within this class only construction, copyFrom and read set it.
    path.clear();
    level = 0;
    bDirty = false;
    names.clear();
    md5.clear();
}

void NodeBinGroup::copyFrom(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeBinGroup))
        return;
    const auto* o = static_cast<const NodeBinGroup*>(other);
    Node::assign(*o);
    names = o->names;
    md5 = o->md5;
    bDir = o->bDir;
}

void NodeBinGroup::clearFeature()
{
    md5.clear();
}

void NodeBinGroup::copyFeature(const Node* other)
{
    if (!other || typeid(*other) != typeid(NodeBinGroup))
        return;
    md5 = static_cast<const NodeBinGroup*>(other)->md5;
    bDirty = true;
}

QString NodeBinGroup::imagePath() const
{
    if (names.isEmpty())
        return QString();
    // For an archive this is no path on disk: /a/b.zip with first name 1.jpg gives /a/b.zip/1.jpg.
    return path + QLatin1Char('/') + names.first();
}

QStringList NodeBinGroup::fileNames() const
{
    return names;
}

void NodeBinGroup::setFileNames(const QStringList& list)
{
    names = list;
    bDirty = true;
}

void NodeBinGroup::read(QDataStream& s)
{
    qint32 id = 0;
    qint8 lv = 0;
    s >> id >> path >> lv;
    nid = id;
    level = quint8(lv);
    NodeStream::readList(s, names);
    NodeStream::readList(s, md5);
    // Starts at 0, so a record that ends before this byte reads as an archive.
    quint8 dir = 0;
    s >> dir;
    bDir = dir != 0;
}

void NodeBinGroup::write(QDataStream& s) const
{
    s << qint32(nid) << path << qint8(level);
    NodeStream::writeList(s, names);
    NodeStream::writeList(s, md5);
    s << quint8(bDir ? 1 : 0);
}

bool NodeBinGroup::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeBinGroup::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}

qint64 NodeBinGroup::memSize() const
{
    return memSizeOfString(path) + 70 + memSizeOfStringList(names) + memSizeOfBytesList(md5);
}

QDataStream& operator>>(QDataStream& s, NodeBinGroup& node)
{
    node.read(s);
    return s;
}
