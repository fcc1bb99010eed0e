#pragma once

// Reads the OpenCV file mode's data files older than version 5 into a DataOpenCVFile: "RUVO_OPENCVF_4_0" and the
// colour mode's "RUVO_CF_2_0" and "RUVO_CF_1_0", whose node records hold keypoint histograms as this
// mode's do. None has a mode header: the extractor's parameters and the view limits stay as
// they are. The loaded nodes get their leaves in the data set's tree when they are added.

#include "modes/ThreadOldFileLoad.h"

class ThreadOpenCVFileLoad : public ThreadOldFileLoad
{
    Q_OBJECT
public:
    ThreadOpenCVFileLoad(Data* data, QString fpath);

    static QStringList magics(int mode);

protected:
    const QVector<Layout>& layouts() const override;
    QMutex* modeLock() const override;
};
