/*
 * Supplies the shared loader with one file mode's layouts and lock. The magics offered and the
 * layouts matched in the prologue come from the same static table.
 */
#include "modes/ThreadAvgHashFileLoad.h"

#include "modes/DataAvgHashFile.h"

namespace {

const QVector<ThreadOldFileLoad::Layout>& allLayouts()
{
    static const QVector<ThreadOldFileLoad::Layout> all = ThreadOldFileLoad::featureFileLayouts("RUVO_AVGHASHF_4_0");
    return all;
}

} // namespace

ThreadAvgHashFileLoad::ThreadAvgHashFileLoad(Data* data, QString fpath) : ThreadOldFileLoad(data, std::move(fpath)) {}

QStringList ThreadAvgHashFileLoad::magics(int)
{
    return magicsOf(allLayouts());
}

const QVector<ThreadOldFileLoad::Layout>& ThreadAvgHashFileLoad::layouts() const
{
    return allLayouts();
}

QMutex* ThreadAvgHashFileLoad::modeLock() const
{
    auto* d = dynamic_cast<DataAvgHashFile*>(data);
    // Null for another class of data set, on which readPrologue fails before it reads the magic.
    return d ? &d->mutexIndex : nullptr;
}
