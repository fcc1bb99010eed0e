/*
 * Gives the shared group loader its single layout, the data set's lock and the tests for folders
 * and missing digests.
 */
#include "modes/ThreadBinGroupLoad.h"

#include "data/NodeBinGroup.h"
#include "modes/DataBinGroup.h"

namespace {

const QVector<ThreadOldFileLoad::Layout>& binGroupLayouts()
{
    // magic, total, reroot, placeholders, keepIds, loadSafe, digests, links
    static const QVector<ThreadOldFileLoad::Layout> all = {
        {"RUVO_BG_5_0", true, true, true, true, true, true, ThreadOldFileLoad::Links::Triples},
    };
    return all;
}

} // namespace

ThreadBinGroupLoad::ThreadBinGroupLoad(Data* data, QString fpath) : ThreadOldGroupLoad(data, std::move(fpath)) {}

QStringList ThreadBinGroupLoad::magics(int)
{
    return magicsOf(binGroupLayouts());
}

const QVector<ThreadOldFileLoad::Layout>& ThreadBinGroupLoad::layouts() const
{
    return binGroupLayouts();
}

QMutex* ThreadBinGroupLoad::modeLock() const
{
    auto* d = dynamic_cast<DataBinGroup*>(data);
    return d ? &d->mutexMode : nullptr;
}

bool ThreadBinGroupLoad::isFolder(const Node* node) const
{
    auto* g = dynamic_cast<const NodeBinGroup*>(node);
    // False for a zip archive, whose relative path readNodeEntry then makes absolute, so that the
    // base folder is not put before it.
    return g && g->bDir;
}

bool ThreadBinGroupLoad::isFeatureless(const Node* node) const
{
    auto* g = dynamic_cast<const NodeBinGroup*>(node);
    // A node of another class counts as featureless too. Under LOAD_SAFE, acceptNode skips such a
    // group.
    return !g || g->md5.isEmpty();
}
