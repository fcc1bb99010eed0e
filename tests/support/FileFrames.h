#pragma once

// A file-layout result page ready to search: the mode's frame class, wrapped by the test's own
// subclass Wrap<F> (constructed with a frame id), with the data set's extractor set up for
// small photographs.

#include "core/AuxEnum.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"

#include <memory>

namespace TestSupport {

template <template <class> class Wrap> std::unique_ptr<FrmFileResult> newSearchingFileFrame(int mode)
{
    if (mode == int(MatchMode::BIN_FILE))
        return std::make_unique<Wrap<FrmBinFileResultBase>>(0);
    if (mode == int(MatchMode::OPENCV_FILE)) {
        auto f = std::make_unique<Wrap<FrmOpenCVFileResultBase>>(0);
        auto* x = new ImgFeatureOpenCV;
        x->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
        f->dataSet.setImgFeature(x);
        return f;
    }
    auto f = std::make_unique<Wrap<FrmAvgHashFileResultBase>>(0);
    f->dataSet.setImgFeature(new ImgFeatureAvgHash);
    return f;
}

} // namespace TestSupport
