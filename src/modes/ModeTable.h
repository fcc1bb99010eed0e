#pragma once

// The matching modes that have node types and data sets, one row each. Whatever depends on
// which modes exist asks this table: the node factory of a mode number, the copy, feature size
// and feature recomputation of a node, the cross-type rules of Node::copyDataTo, and the mode
// number and layout of a data set. The data layer keeps the declarations of those questions
// (cloneNode, featureSize, newNodeForMode, computeNodeFeature and Node::copyDataTo in
// data/Node.h; Data::modeNumber and Data::isGroupLayout in data/Data.h) and never includes
// this folder; ModeTable.cpp defines them beside the rows.
//
// Rows are matched by exact dynamic type: a class derived from a mode's node or data-set class
// belongs to no mode. The table is a function-local constant, built on first use; nothing
// registers itself at start-up.

#include "core/AuxEnum.h"

#include <QVector>

#include <typeinfo>

class Data;
class Node;

namespace ModeTable {

enum class Layout
{
    File, // one node per image file
    Group // one node per folder or zip archive
};

struct Mode
{
    MatchMode mode = MatchMode::NON;
    Layout layout = Layout::File;
    // The mode's data-set class; null while the mode has none (its nodes are made, copied and
    // read all the same, but no data set answers its number).
    const std::type_info* dataType = nullptr;
    const std::type_info* nodeType = nullptr; // the mode's node class
    // A new empty node of nodeType: nid 0, empty path, level 0, bDirty true.
    Node* (*newNode)() = nullptr;
    // A copy of a node of nodeType, made with its copy constructor.
    Node* (*clone)(const Node* node) = nullptr;
    // The size of the feature of a node of nodeType; 0 means a placeholder.
    int (*featureSize)(const Node* node) = nullptr;
    // Recomputes the feature of a node of nodeType from its file, with the parameters of the
    // data set; null where the mode's nodes have nothing to recompute.
    void (*computeFeature)(Node* node, Data* data) = nullptr;
    // Group layout: the folder-or-zip flag (bDir) of a node of nodeType; null for files.
    bool (*isFolder)(const Node* node) = nullptr;
    void (*setFolder)(Node* node, bool folder) = nullptr;
    // Group layout: the group modes whose nodes take the base fields and the folder flag of
    // this mode's nodes in Node::copyDataTo (their names and features mean other things).
    QVector<MatchMode> foldersTo;
};

// Every row, in ascending mode number.
const QVector<Mode>& modes();
// The row of a mode number; null for a number without one.
const Mode* byNumber(int mode);
// The row whose node class is the node's exact type; null for null, a plain Node and any
// other type.
const Mode* ofNode(const Node* node);
// The row whose data-set class is the data set's exact type; null otherwise.
const Mode* ofData(const Data* data);

} // namespace ModeTable
