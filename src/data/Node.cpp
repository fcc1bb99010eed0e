/*
 * Gives nodes their basic identity, copying and comparison, and supplies memory estimates and file
 * streaming helpers. The feature, file name, stream and cache file operations of Node itself do
 * nothing or report an empty or false result.
 */
#include "data/Node.h"

#include "data/AuxData.h"

#include <QFile>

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
    // Compared as unsigned, so negative ids sort last: -1 counts as 4294967295.
    return quint32(nid) < quint32(other.nid);
}

void Node::clear() {}

void Node::copyFrom(const Node* other)
{
    // A null source leaves the node as it is. The qualified name calls this class's assign even if
    // a derived class has its own.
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
    // Two bytes per UTF-16 unit of capacity: capacity 10 gives 88.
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

namespace NodeStream {

bool readFile(const QString& fpath, const std::function<void(QDataStream&)>& f)
{
    QFile file(fpath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream s(&file);
    s.setVersion(AuxData::STREAM_VERSION);
    f(s);
    // A file that ends too early shows only here, after f has already run, so f may have stored
    // values although the result is false.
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
    // Flushed before the close so that a failure to write buffered bytes counts in the result;
    // error() below then covers the close.
    const bool ok = s.status() == QDataStream::Ok && file.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

} // namespace NodeStream
