/*
 * Binds two group modes to their layouts, while the lock and the node tests come from the shared
 * template. Each mode has a table of its own, so a reader refuses the other mode's magic.
 */
#include "modes/ThreadFeatureGroupLoad.h"

namespace {

const QVector<ThreadOldFileLoad::Layout>& avgHashLayouts()
{
    // Built once, on first use; the loader points into this table while it reads, so it must not
    // be a temporary.
    static const QVector<ThreadOldFileLoad::Layout> all = ThreadAvgHashGroupLoad::layoutOf("RUVO_AVGHASHG_5_0");
    return all;
}

const QVector<ThreadOldFileLoad::Layout>& openCVLayouts()
{
    static const QVector<ThreadOldFileLoad::Layout> all = ThreadOpenCVGroupLoad::layoutOf("RUVO_OPENCVG_5_0");
    return all;
}

} // namespace

ThreadAvgHashGroupLoad::ThreadAvgHashGroupLoad(Data* data, QString fpath) : FeatureGroupLoadOf(data, std::move(fpath))
{
}

QStringList ThreadAvgHashGroupLoad::magics(int)
{
    return magicsOf(avgHashLayouts());
}

const QVector<ThreadOldFileLoad::Layout>& ThreadAvgHashGroupLoad::layouts() const
{
    return avgHashLayouts();
}

ThreadOpenCVGroupLoad::ThreadOpenCVGroupLoad(Data* data, QString fpath) : FeatureGroupLoadOf(data, std::move(fpath)) {}

QStringList ThreadOpenCVGroupLoad::magics(int)
{
    return magicsOf(openCVLayouts());
}

const QVector<ThreadOldFileLoad::Layout>& ThreadOpenCVGroupLoad::layouts() const
{
    return openCVLayouts();
}
