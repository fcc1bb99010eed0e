#pragma once

// Reads the AvgHash file mode's data files older than version 5 into a DataAvgHashFile: "RUVO_AVGHASHF_4_0" and the
// colour mode's "RUVO_CF_2_0" and "RUVO_CF_1_0", whose node records hold average hashes as this
// mode's do. None has a mode header: the extractor's parameters and the view limits stay as
// they are. The loaded nodes get their leaves in the data set's tree when they are added.

#include "modes/ThreadOldFileLoad.h"

class ThreadAvgHashFileLoad : public ThreadOldFileLoad
{
    Q_OBJECT
public:
    ThreadAvgHashFileLoad(Data* data, QString fpath);

    static QStringList magics(int mode);

protected:
    const QVector<Layout>& layouts() const override;
    QMutex* modeLock() const override;
};
