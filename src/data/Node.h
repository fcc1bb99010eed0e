#pragma once

// A vertex of a data set's similarity graph: one image file in the file layouts, one folder
// or zip archive in the group layouts. The node types of every mode derive from Node; the
// data set owns its nodes and deletes them through Node pointers.

#include "data/NodeStamp.h"

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class Data;

class Node
{
public:
    qint32 nid = 0;      // unique within its data set; names the node's cache block (nid / nCacheBlock)
    QString path;        // absolute path of the file, folder or zip archive
    quint8 level = 0;    // the user's level; new nodes get NODE_LEVEL_DEF
    bool bDirty = false; // changed since it was last written to its cache block (never stored)
    // The file (folder, archive) as it was when the feature was taken from it; never stored,
    // and none in a node read from a data file or made empty. It travels with the feature:
    // the copy constructor, Node::copyDataTo and Data::updateNodeFeature carry it where they
    // carry the feature; assign, copyFrom, clear and read leave it as it was.
    NodeStamp stamp;

    Node() = default;
    Node(int nid, const QString& path, int level);
    Node(const Node& other) = default;
    virtual ~Node();

    // The fifteen operations below have the same order in every node type.

    // Copies nid, path, level and bDirty; returns this node.
    virtual Node& assign(const Node& other);
    // Equal nid, path, level and bDirty (the fields of subclasses are not compared).
    virtual bool operator==(const Node& other) const;
    // By nid, compared unsigned.
    virtual bool operator<(const Node& other) const;
    // Drops path, level, dirty flag and feature; the nid stays, so a cleared node still
    // answers to its cache block.
    virtual void clear();
    // Every field from a node of the same type (the base copies the four base fields).
    virtual void copyFrom(const Node* other);
    virtual void clearFeature();
    // The feature of a node of the same type; sets bDirty.
    virtual void copyFeature(const Node* other);
    // The image that stands for the node (the file itself, or a group's first file).
    virtual QString imagePath() const;
    virtual QStringList fileNames() const;
    virtual void setFileNames(const QStringList& names);
    // The node's record in data files and cache block files.
    virtual void read(QDataStream& s);
    virtual void write(QDataStream& s) const;
    // One node in a file of its own; false only when the file cannot be opened.
    virtual bool readCacheFile(const QString& fpath);
    virtual bool writeCacheFile(const QString& fpath) const;
    // Memory estimate in bytes for the cache accounting (pure arithmetic on capacities).
    virtual qint64 memSize() const;

    // Copies this node's data into another node that may be of another type: a feature
    // travels only between nodes of the same type (between file nodes only when their paths
    // differ, between group nodes always). Defined with the mode table, as the helpers below.
    void copyDataTo(Node* to) const;
};

// An order of nodes that does not depend on where they lie in memory: by id, and only for
// equal ids by address. The searches order their candidates and pairs by it, so that a search
// gives the same result at every run.
inline bool nodeIdLess(const Node* a, const Node* b)
{
    return a->nid != b->nid ? a->nid < b->nid : a < b;
}

// Memory estimates built on the allocated capacity of each container.
qint64 memSizeOfBytes(const QByteArray& bytes);           // capacity + 67
qint64 memSizeOfString(const QString& text);              // 8 when empty, else 2 x capacity + 68
qint64 memSizeOfStringList(const QStringList& list);      // 70 + sum of (memSizeOfString + 8)
qint64 memSizeOfBytesList(const QList<QByteArray>& list); // 70 + sum of (capacity + 75)

// ---- node helpers that depend on which modes exist ----
// They dispatch on a node's exact dynamic type (or on a mode number) and are answered by the
// mode table: declared here for the data layer, defined in src/modes/ModeTable.cpp.

// A copy of a node made with its type's copy constructor; null for a plain Node or an
// unknown type. The caller owns it.
Node* cloneNode(const Node* node);

// The size of a node's feature: the digest's bytes of a Bin file node, the number of
// features of a group node, 1 or 0 for the other file nodes. 0 means a placeholder.
int featureSize(const Node* node);

// A new empty node (nid 0, empty path, level 0, bDirty true) of the type of a mode number
// (1, 13, 17, 19, 20, 21); null for any other number. The caller owns it.
Node* newNodeForMode(int mode);

// Recomputes the feature of a file node from its file: the MD5 of a Bin file node, the
// keypoint histogram of an OpenCV file node with the extractor parameters of its data set
// (Data::openCVExtractor; a data set that gives none leaves the feature as it is). Every
// other node type is left as it is.
void computeNodeFeature(Node* node, Data* data);

// Record helpers shared by the node types: a list is a quint32 count and that many items;
// reading empties the list first and stops early, without an error, at the end of the
// stream or at a stream failure (a damaged count never makes a huge allocation).
namespace NodeStream {

template <typename T> void readList(QDataStream& s, QList<T>& list)
{
    list.clear();
    quint32 n = 0;
    s >> n;
    for (quint32 i = 0; i < n && s.status() == QDataStream::Ok && !s.atEnd(); ++i) {
        T item;
        s >> item;
        if (s.status() != QDataStream::Ok)
            break;
        list.append(item);
    }
}

template <typename T> void writeList(QDataStream& s, const QList<T>& list)
{
    s << quint32(list.size());
    for (const T& item : list)
        s << item;
}

// Opens a file and runs f on a data stream of the fixed version; false when the file cannot
// be opened or the stream reports a failure.
bool readFile(const QString& fpath, const std::function<void(QDataStream&)>& f);
bool writeFile(const QString& fpath, const std::function<void(QDataStream&)>& f);

} // namespace NodeStream
