#include "data/Node.h"

#include "data/AuxData.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "data/NodeBinGroup.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVDir.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"

#include <QFile>

#include <typeinfo>

Node::Node(int nid, const QString& path, int level) : nid(nid), path(path), level(quint8(level)), bDirty(true) {}

Node::~Node() = default;

Node& Node::assign(const Node& other)
{
    nid = other.nid;
    path = other.path;
    level = other.level;
    bDirty = other.bDirty;
    return *this;
}

bool Node::operator==(const Node& other) const
{
    return nid == other.nid && path == other.path && level == other.level && bDirty == other.bDirty;
}

bool Node::operator<(const Node& other) const
{
    return quint32(nid) < quint32(other.nid);
}

void Node::clear() {}

void Node::copyFrom(const Node* other)
{
    if (other)
        Node::assign(*other);
}

void Node::clearFeature() {}

void Node::copyFeature(const Node*) {}

QString Node::imagePath() const
{
    return QString();
}

QStringList Node::fileNames() const
{
    return QStringList();
}

void Node::setFileNames(const QStringList&) {}

void Node::read(QDataStream&) {}

void Node::write(QDataStream&) const {}

bool Node::readCacheFile(const QString&)
{
    return false;
}

bool Node::writeCacheFile(const QString&) const
{
    return false;
}

qint64 Node::memSize() const
{
    return 32;
}

// ---- memory estimates ----

qint64 memSizeOfBytes(const QByteArray& bytes)
{
    return qint64(bytes.capacity()) + 67;
}

qint64 memSizeOfString(const QString& text)
{
    if (text.isEmpty())
        return 8;
    return 2 * qint64(text.capacity()) + 68;
}

qint64 memSizeOfStringList(const QStringList& list)
{
    qint64 n = 70;
    for (const QString& s : list)
        n += memSizeOfString(s) + 8;
    return n;
}

qint64 memSizeOfBytesList(const QList<QByteArray>& list)
{
    qint64 n = 70;
    for (const QByteArray& b : list)
        n += qint64(b.capacity()) + 75;
    return n;
}

// ---- helpers dispatching on the exact dynamic type ----

namespace {

template <typename T> bool isType(const Node* n)
{
    return n && typeid(*n) == typeid(T);
}

bool isPlainNode(const Node* n)
{
    return isType<Node>(n);
}

bool isFileType(const Node* n)
{
    return isType<NodeBinFile>(n) || isType<NodeOpenCVFile>(n) || isType<NodeAvgHashFile>(n);
}

bool isGroupType(const Node* n)
{
    return isType<NodeBinGroup>(n) || isType<NodeOpenCVGroup>(n) || isType<NodeAvgHashGroup>(n);
}

bool groupFolderFlag(const Node* n)
{
    if (isType<NodeBinGroup>(n))
        return static_cast<const NodeBinGroup*>(n)->bDir;
    if (isType<NodeOpenCVGroup>(n))
        return static_cast<const NodeOpenCVGroup*>(n)->bDir;
    if (isType<NodeAvgHashGroup>(n))
        return static_cast<const NodeAvgHashGroup*>(n)->bDir;
    return false;
}

void setGroupFolderFlag(Node* n, bool flag)
{
    if (isType<NodeBinGroup>(n))
        static_cast<NodeBinGroup*>(n)->bDir = flag;
    else if (isType<NodeOpenCVGroup>(n))
        static_cast<NodeOpenCVGroup*>(n)->bDir = flag;
    else if (isType<NodeAvgHashGroup>(n))
        static_cast<NodeAvgHashGroup*>(n)->bDir = flag;
}

} // namespace

void Node::copyDataTo(Node* to) const
{
    if (!to || to == this)
        return;
    const bool sameType = typeid(*this) == typeid(*to);
    if (isFileType(this)) {
        to->nid = nid;
        if (isPlainNode(to)) {
            to->path = path;
            to->level = level;
            to->bDirty = bDirty;
            return;
        }
        to->level = level;
        to->bDirty = bDirty;
        if (to->path == path)
            return; // the destination keeps its feature
        to->path = path;
        if (sameType)
            to->copyFeature(this);
        else
            to->clearFeature();
        return;
    }
    if (isGroupType(this)) {
        if (sameType) {
            to->copyFrom(this);
            return;
        }
        if (isPlainNode(to)) {
            to->Node::assign(*this);
            return;
        }
        // Only these pairs share their base fields and folder flag; names and features have
        // different meanings in the other types and are left alone.
        const bool carry = (isType<NodeBinGroup>(this) && isType<NodeOpenCVGroup>(to)) ||
                           (isType<NodeOpenCVGroup>(this) && isType<NodeBinGroup>(to)) ||
                           (isType<NodeAvgHashGroup>(this) && isType<NodeBinGroup>(to));
        if (carry) {
            to->Node::assign(*this);
            setGroupFolderFlag(to, groupFolderFlag(this));
        }
    }
}

Node* cloneNode(const Node* node)
{
    if (isType<NodeBinFile>(node))
        return new NodeBinFile(*static_cast<const NodeBinFile*>(node));
    if (isType<NodeBinGroup>(node))
        return new NodeBinGroup(*static_cast<const NodeBinGroup*>(node));
    if (isType<NodeOpenCVFile>(node))
        return new NodeOpenCVFile(*static_cast<const NodeOpenCVFile*>(node));
    if (isType<NodeOpenCVGroup>(node))
        return new NodeOpenCVGroup(*static_cast<const NodeOpenCVGroup*>(node));
    if (isType<NodeAvgHashFile>(node))
        return new NodeAvgHashFile(*static_cast<const NodeAvgHashFile*>(node));
    if (isType<NodeAvgHashGroup>(node))
        return new NodeAvgHashGroup(*static_cast<const NodeAvgHashGroup*>(node));
    return nullptr;
}

int featureSize(const Node* node)
{
    if (isType<NodeBinFile>(node))
        return static_cast<const NodeBinFile*>(node)->md5.size();
    if (isType<NodeBinGroup>(node))
        return static_cast<const NodeBinGroup*>(node)->md5.size();
    if (isType<NodeOpenCVGroup>(node))
        return static_cast<const NodeOpenCVGroup*>(node)->features.size();
    if (isType<NodeAvgHashGroup>(node))
        return static_cast<const NodeAvgHashGroup*>(node)->features.size();
    if (isType<NodeOpenCVFile>(node))
        return static_cast<const NodeOpenCVFile*>(node)->feature.isEmpty() ? 0 : 1;
    if (isType<NodeAvgHashFile>(node))
        return static_cast<const NodeAvgHashFile*>(node)->feature.isEmpty() ? 0 : 1;
    return 0;
}

Node* newNodeForMode(int mode)
{
    Node* n = nullptr;
    switch (mode) {
    case 1:
        n = new NodeBinFile();
        break;
    case 13:
        n = new NodeOpenCVFile();
        break;
    case 17:
        n = new NodeBinGroup();
        break;
    case 19:
        n = new NodeOpenCVGroup();
        break;
    case 20:
        n = new NodeAvgHashFile();
        break;
    case 21:
        n = new NodeAvgHashGroup();
        break;
    default:
        return nullptr;
    }
    n->bDirty = true;
    return n;
}

void computeNodeFeature(Node* node, Data* data)
{
    if (isType<NodeBinFile>(node)) {
        static_cast<NodeBinFile*>(node)->recomputeMd5();
        return;
    }
    if (isType<NodeOpenCVFile>(node)) {
        // Only a data set that extracts keypoint features supplies the parameters; with any
        // other the node keeps the feature it has.
        const ImgFeatureOpenCV* para = data ? data->openCVExtractor() : nullptr;
        if (!para)
            return;
        auto* n = static_cast<NodeOpenCVFile*>(node);
        ImgFeatureOpenCV::getFeature(n->path, para, &n->feature);
    }
}

namespace NodeStream {

bool readFile(const QString& fpath, const std::function<void(QDataStream&)>& f)
{
    QFile file(fpath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream s(&file);
    s.setVersion(AuxData::STREAM_VERSION);
    f(s);
    return s.status() == QDataStream::Ok;
}

bool writeFile(const QString& fpath, const std::function<void(QDataStream&)>& f)
{
    QFile file(fpath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream s(&file);
    s.setVersion(AuxData::STREAM_VERSION);
    f(s);
    const bool ok = s.status() == QDataStream::Ok && file.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace NodeStream
