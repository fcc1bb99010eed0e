// The readers of the data files that the current reader (ThreadDataLoad, versions "7_0" and
// "6_0") does not read, one entry per reader and mode: the mode, the exact magics the reader
// reads for it, and how to make it. ThreadDataLoad::readerFor looks here by the file's exact
// magic, so a file reaches only a reader that knows its layout; one whose magic no entry
// lists goes to ThreadDataLoad, which refuses it. The group modes' "5_0" files have layouts
// of their own (no complete flag, no mode header), so they go to the group readers, never to
// ThreadDataLoad_5_0.
//
// The mode headers are read through here by their layout (see the modes' data sets) so that a
// loader can keep their bytes until it has accepted the whole file.

#include "core/AuxEnum.h"
#include "data/Data.h"
#include "data/ThreadDataLoad.h"
#include "data/ThreadDataLoad_5_0.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/ThreadAvgHashFileLoad.h"
#include "modes/ThreadBinFileLoad.h"
#include "modes/ThreadBinGroupLoad.h"
#include "modes/ThreadFeatureGroupLoad.h"
#include "modes/ThreadOpenCVFileLoad.h"

namespace {

struct Entry
{
    MatchMode mode;
    QStringList (*magics)(int mode);
    ThreadDataFile* (*make)(Data* data, const QString& fpath);
};

template <class ReaderT> ThreadDataFile* makeReader(Data* data, const QString& fpath)
{
    return new ReaderT(data, fpath);
}

const Entry ENTRIES[] = {
    {MatchMode::BIN_FILE, &ThreadDataLoad_5_0::magics, &makeReader<ThreadDataLoad_5_0>},
    {MatchMode::BIN_FILE, &ThreadBinFileLoad::magics, &makeReader<ThreadBinFileLoad>},
    {MatchMode::OPENCV_FILE, &ThreadDataLoad_5_0::magics, &makeReader<ThreadDataLoad_5_0>},
    {MatchMode::OPENCV_FILE, &ThreadOpenCVFileLoad::magics, &makeReader<ThreadOpenCVFileLoad>},
    {MatchMode::AVGHASH_FILE, &ThreadDataLoad_5_0::magics, &makeReader<ThreadDataLoad_5_0>},
    {MatchMode::AVGHASH_FILE, &ThreadAvgHashFileLoad::magics, &makeReader<ThreadAvgHashFileLoad>},
    {MatchMode::BIN_GROUP, &ThreadBinGroupLoad::magics, &makeReader<ThreadBinGroupLoad>},
    {MatchMode::AVGHASH_GROUP, &ThreadAvgHashGroupLoad::magics, &makeReader<ThreadAvgHashGroupLoad>},
    {MatchMode::OPENCV_GROUP, &ThreadOpenCVGroupLoad::magics, &makeReader<ThreadOpenCVGroupLoad>},
};

} // namespace

ThreadDataFile* newModeDataReader(Data* data, const QString& magic, const QString& fpath)
{
    if (!data)
        return nullptr;
    const int mode = data->modeNumber();
    for (const Entry& e : ENTRIES) {
        if (int(e.mode) == mode && e.magics(mode).contains(magic))
            return e.make(data, fpath);
    }
    return nullptr;
}

void skipModeHeader(Data* data, bool v6, QDataStream& ds)
{
    if (!data)
        return;
    switch (MatchMode(data->modeNumber())) {
    case MatchMode::AVGHASH_FILE:
        if (v6)
            return; // this mode's "6_0" files have no mode header
        [[fallthrough]];
    case MatchMode::AVGHASH_GROUP: {
        qint32 nbit = 0;
        ds >> nbit;
        break;
    }
    case MatchMode::OPENCV_FILE:
    case MatchMode::OPENCV_GROUP: {
        QStringList detectorList, featureList;
        if (!ImgFeatureOpenCV::readParaLists(ds, detectorList, featureList))
            return;
        break;
    }
    default:
        return; // the Bin modes have no mode header
    }
    // VIEW_SIM_VAL_LIMIT_HIGH (not in "6_0"), _LOW and _EDGE
    double limit = 0.0;
    for (int k = v6 ? 1 : 0; k < 3; ++k)
        ds >> limit;
}
