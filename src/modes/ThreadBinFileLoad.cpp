/*
 * Describes the Bin file layouts as rows of flags that steer the shared loader, and finds the lock
 * it holds during the run.
 */
#include "modes/ThreadBinFileLoad.h"

#include "modes/DataBinFile.h"

namespace {

using L = ThreadOldFileLoad::Links;

// magic, total, reroot, placeholders, keepIds, loadSafe, digests, links
const QVector<ThreadOldFileLoad::Layout>& binLayouts()
{
    // The loader keeps a pointer to the row whose magic matches, so the table must outlive the
    // load. In the row "RUVO_BF_2_0", for example, keepIds is false, which sets renumberAll.
    static const QVector<ThreadOldFileLoad::Layout> all = {
        {"RUVO_BF_4_0", true, true, true, true, true, true, L::Triples},
        {"RUVO_BF_2_0", true, true, false, false, true, true, L::Pairs},
        {"RUVO_BF_1_1", false, true, false, true, true, true, L::Pairs},
        {"RUVO_BF_1_0", false, false, false, true, false, true, L::Pairs},
        {"RUVO_BDF_1_0", false, false, false, true, false, true, L::Pairs},
    };
    return all;
}

} // namespace

ThreadBinFileLoad::ThreadBinFileLoad(Data* data, QString fpath) : ThreadOldFileLoad(data, std::move(fpath)) {}

QStringList ThreadBinFileLoad::magics(int)
{
    return magicsOf(binLayouts());
}

const QVector<ThreadOldFileLoad::Layout>& ThreadBinFileLoad::layouts() const
{
    return binLayouts();
}

QMutex* ThreadBinFileLoad::modeLock() const
{
    auto* d = dynamic_cast<DataBinFile*>(data);
    return d ? &d->mutexMode : nullptr;
}
