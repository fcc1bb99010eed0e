/*
 * Connects one file mode to the shared loader: a static table serves both magics and layouts, and
 * the lock comes from the data set.
 */
#include "modes/ThreadOpenCVFileLoad.h"

#include "modes/DataOpenCVFile.h"

namespace {

const QVector<ThreadOldFileLoad::Layout>& allLayouts()
{
    static const QVector<ThreadOldFileLoad::Layout> all = ThreadOldFileLoad::featureFileLayouts("RUVO_OPENCVF_4_0");
    return all;
}

} // namespace

ThreadOpenCVFileLoad::ThreadOpenCVFileLoad(Data* data, QString fpath) : ThreadOldFileLoad(data, std::move(fpath)) {}

QStringList ThreadOpenCVFileLoad::magics(int)
{
    return magicsOf(allLayouts());
}

const QVector<ThreadOldFileLoad::Layout>& ThreadOpenCVFileLoad::layouts() const
{
    return allLayouts();
}

QMutex* ThreadOpenCVFileLoad::modeLock() const
{
    auto* d = dynamic_cast<DataOpenCVFile*>(data);
    // The cast gives null for another mode's data set; run then takes no lock and readPrologue
    // reports the failure.
    return d ? &d->mutexIndex : nullptr;
}
