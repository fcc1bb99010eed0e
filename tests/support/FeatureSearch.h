#pragma once

// What the tests of the AvgHash and keypoint searches share: their data sets with the
// extractors they search with, and a data set whose rating takes its time.

#include "data/Data.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"

#include <QByteArray>
#include <QThread>
#include <QtGlobal>

class Node;

namespace TestSupport {

// A data set of D whose rating takes ms milliseconds longer, so that a search's queues fill
// up, or the search is still busy when it is stopped.
template <class D> class SlowRating : public D
{
public:
    explicit SlowRating(unsigned long ms) : ms(ms) {}
    QByteArray simTextLocked(Node* a, Node* b, float* value) override
    {
        QThread::msleep(ms);
        return D::simTextLocked(a, b, value);
    }

private:
    unsigned long ms;
};

// The FAST corner extractor with the parameters the keypoint searches are tested with: a
// working image of 256 x 256, a grid of 10 x 10 cells of 8 angle bins, the 20 strongest
// keypoints within half the image's area, no spreading.
inline ImgFeatureOpenCV* newFastExtractor()
{
    auto* f = new ImgFeatureOpenCV;
    if (!f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"}))
        qWarning("the FAST detector was refused");
    return f;
}

// A data set of the AvgHash mode A (with a default extractor) or of the keypoint mode K (with
// newFastExtractor); slowMs above 0 makes its rating take that long more (SlowRating).
template <class A, class K> Data* newFeatureData(bool keypoints, unsigned long slowMs = 0)
{
    if (!keypoints) {
        A* d = slowMs ? new SlowRating<A>(slowMs) : new A;
        d->setImgFeature(new ImgFeatureAvgHash);
        return d;
    }
    K* d = slowMs ? new SlowRating<K>(slowMs) : new K;
    d->setImgFeature(newFastExtractor());
    return d;
}

} // namespace TestSupport
