#include "modes/ModeTable.h"

#include "data/Data.h"
#include "data/Node.h"
#include "data/NodeBinFile.h"
#include "data/NodeBinGroup.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVFile.h"
#include "modes/DataOpenCVGroup.h"
#include "modes/NodeAvgHashFile.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVFile.h"
#include "modes/NodeOpenCVGroup.h"

namespace {

using ModeTable::Layout;
using ModeTable::Mode;

// Stands in the data-set place of a mode whose data-set class the program does not have.
struct NoDataSet;

template <class DataT> const std::type_info* dataTypeOf()
{
    return &typeid(DataT);
}

template <> [[maybe_unused]] const std::type_info* dataTypeOf<NoDataSet>()
{
    return nullptr;
}

template <class NodeT> Node* newNodeOf()
{
    Node* n = new NodeT();
    n->bDirty = true;
    return n;
}

template <class NodeT> Node* cloneOf(const Node* n)
{
    return new NodeT(*static_cast<const NodeT*>(n));
}

// ---- feature-size rules ----

// The digest's bytes of a Bin file node, the number of digests of a Bin group node.
template <class NodeT> int digestSize(const Node* n)
{
    return static_cast<const NodeT*>(n)->md5.size();
}

// The number of features of a group node.
template <class NodeT> int featureCount(const Node* n)
{
    return static_cast<const NodeT*>(n)->features.size();
}

// 1 when the file node holds a feature, else 0.
template <class NodeT> int hasFeature(const Node* n)
{
    return static_cast<const NodeT*>(n)->feature.isEmpty() ? 0 : 1;
}

// ---- feature recomputation ----

void recomputeDigest(Node* n, Data*)
{
    static_cast<NodeBinFile*>(n)->recomputeMd5();
}

// Only a data set that extracts keypoint features supplies the parameters; with any other the
// node keeps the feature it has.
void recomputeHistogram(Node* n, Data* data)
{
    const ImgFeatureOpenCV* para = data ? data->openCVExtractor() : nullptr;
    if (!para)
        return;
    auto* node = static_cast<NodeOpenCVFile*>(n);
    ImgFeatureOpenCV::getFeature(node->path, para, &node->feature);
}

// ---- folder flag of the group nodes ----

template <class NodeT> bool isFolderOf(const Node* n)
{
    return static_cast<const NodeT*>(n)->bDir;
}

template <class NodeT> void setFolderOf(Node* n, bool folder)
{
    static_cast<NodeT*>(n)->bDir = folder;
}

// ---- rows ----

template <class DataT, class NodeT> Mode modeOf(MatchMode m, Layout layout, int (*featureSize)(const Node*))
{
    Mode r;
    r.mode = m;
    r.layout = layout;
    r.dataType = dataTypeOf<DataT>();
    r.nodeType = &typeid(NodeT);
    r.newNode = &newNodeOf<NodeT>;
    r.clone = &cloneOf<NodeT>;
    r.featureSize = featureSize;
    return r;
}

template <class DataT, class NodeT>
Mode fileMode(MatchMode m, int (*featureSize)(const Node*), void (*computeFeature)(Node*, Data*) = nullptr)
{
    Mode r = modeOf<DataT, NodeT>(m, Layout::File, featureSize);
    r.computeFeature = computeFeature;
    return r;
}

template <class DataT, class NodeT>
Mode groupMode(MatchMode m, int (*featureSize)(const Node*), const QVector<MatchMode>& foldersTo)
{
    Mode r = modeOf<DataT, NodeT>(m, Layout::Group, featureSize);
    r.isFolder = &isFolderOf<NodeT>;
    r.setFolder = &setFolderOf<NodeT>;
    r.foldersTo = foldersTo;
    return r;
}

// The modes, in ascending number. Adding a mode: write its data-set class (derived from Data)
// and its node class (derived from Node), include their headers above and add its row here
// with fileMode or groupMode: the two classes, its MatchMode, its feature-size rule, and for
// a file mode the recomputation of a node's feature from its file (if it has one), for a group
// mode the group modes that take its nodes' base fields and folder flag. A mode whose node
// class comes before its data set has NoDataSet in the data-set place; writing the data set
// then means putting its class there. Nothing else in the program lists the modes.
const QVector<Mode>& table()
{
    static const QVector<Mode> rows = {
        fileMode<DataBinFile, NodeBinFile>(MatchMode::BIN_FILE, &digestSize<NodeBinFile>, &recomputeDigest),
        fileMode<DataOpenCVFile, NodeOpenCVFile>(MatchMode::OPENCV_FILE, &hasFeature<NodeOpenCVFile>,
                                                 &recomputeHistogram),
        groupMode<DataBinGroup, NodeBinGroup>(MatchMode::BIN_GROUP, &digestSize<NodeBinGroup>,
                                              {MatchMode::OPENCV_GROUP}),
        groupMode<DataOpenCVGroup, NodeOpenCVGroup>(MatchMode::OPENCV_GROUP, &featureCount<NodeOpenCVGroup>,
                                                    {MatchMode::BIN_GROUP}),
        fileMode<DataAvgHashFile, NodeAvgHashFile>(MatchMode::AVGHASH_FILE, &hasFeature<NodeAvgHashFile>),
        groupMode<DataAvgHashGroup, NodeAvgHashGroup>(MatchMode::AVGHASH_GROUP, &featureCount<NodeAvgHashGroup>,
                                                      {MatchMode::BIN_GROUP}),
    };
    return rows;
}

template <class Pred> const Mode* findRow(Pred pred)
{
    for (const Mode& m : table()) {
        if (pred(m))
            return &m;
    }
    return nullptr;
}

bool isPlainNode(const Node* n)
{
    return typeid(*n) == typeid(Node);
}

// Node::copyDataTo from a node of a file mode.
void copyFileNodeData(const Node* from, Node* to)
{
    to->nid = from->nid;
    if (isPlainNode(to)) {
        to->path = from->path;
        to->level = from->level;
        to->bDirty = from->bDirty;
        return;
    }
    to->level = from->level;
    to->bDirty = from->bDirty;
    if (to->path == from->path)
        return; // the destination keeps its feature
    to->path = from->path;
    if (typeid(*from) == typeid(*to)) {
        to->copyFeature(from);
        to->stamp = from->stamp;
    } else {
        to->clearFeature();
        to->stamp = NodeStamp();
    }
}

// Node::copyDataTo from a node of a group mode.
void copyGroupNodeData(const Mode& fromMode, const Node* from, Node* to)
{
    if (typeid(*from) == typeid(*to)) {
        to->copyFrom(from);
        to->stamp = from->stamp;
        return;
    }
    if (isPlainNode(to)) {
        to->Node::assign(*from);
        return;
    }
    const Mode* toMode = ModeTable::ofNode(to);
    if (toMode && toMode->setFolder && fromMode.foldersTo.contains(toMode->mode)) {
        to->Node::assign(*from);
        toMode->setFolder(to, fromMode.isFolder(from));
    }
}

} // namespace

namespace ModeTable {

const QVector<Mode>& modes()
{
    return table();
}

const Mode* byNumber(int mode)
{
    return findRow([mode](const Mode& m) { return int(m.mode) == mode; });
}

const Mode* ofNode(const Node* node)
{
    if (!node)
        return nullptr;
    const std::type_info& t = typeid(*node);
    return findRow([&t](const Mode& m) { return *m.nodeType == t; });
}

const Mode* ofData(const Data* data)
{
    if (!data)
        return nullptr;
    const std::type_info& t = typeid(*data);
    return findRow([&t](const Mode& m) { return m.dataType && *m.dataType == t; });
}

} // namespace ModeTable

// ---- the questions of the data layer ----

Node* cloneNode(const Node* node)
{
    const Mode* m = ModeTable::ofNode(node);
    return m ? m->clone(node) : nullptr;
}

int featureSize(const Node* node)
{
    const Mode* m = ModeTable::ofNode(node);
    return m ? m->featureSize(node) : 0;
}

Node* newNodeForMode(int mode)
{
    const Mode* m = ModeTable::byNumber(mode);
    return m ? m->newNode() : nullptr;
}

void computeNodeFeature(Node* node, Data* data)
{
    const Mode* m = ModeTable::ofNode(node);
    if (m && m->computeFeature)
        m->computeFeature(node, data);
}

void Node::copyDataTo(Node* to) const
{
    if (!to || to == this)
        return;
    const Mode* m = ModeTable::ofNode(this);
    if (!m)
        return;
    if (m->layout == Layout::File)
        copyFileNodeData(this, to);
    else
        copyGroupNodeData(*m, this, to);
}

int Data::modeNumber() const
{
    const Mode* m = ModeTable::ofData(this);
    return m ? int(m->mode) : 0;
}

bool Data::isGroupLayout() const
{
    const Mode* m = ModeTable::ofData(this);
    return m && m->layout == Layout::Group;
}
