/*
 * Fills a group node from another node and keeps its record in a cache file through read and
 * write.
 */
#include "modes/NodeOpenCVGroup.h"

NodeOpenCVGroup::~NodeOpenCVGroup() = default;

void NodeOpenCVGroup::copyFrom(const Node* other)
{
    if (!other)
        return;
    if (typeid(*other) == typeid(NodeOpenCVGroup)) {
        copyAllFrom(*static_cast<const NodeOpenCVGroup*>(other));
    } else if (typeid(*other) == typeid(NodeOpenCVDir)) {
        const auto* o = static_cast<const NodeOpenCVDir*>(other);
        Node::assign(*o);
        names = o->names;
        features = o->features;
        // The source class has no folder flag, so it is set here; a node that held a zip archive
        // before would otherwise stay one.
        bDir = true;
    }
}

bool NodeOpenCVGroup::readCacheFile(const QString& fpath)
{
    return NodeStream::readFile(fpath, [this](QDataStream& s) { read(s); });
}

bool NodeOpenCVGroup::writeCacheFile(const QString& fpath) const
{
    return NodeStream::writeFile(fpath, [this](QDataStream& s) { write(s); });
}
