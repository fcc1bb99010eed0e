#pragma once

// Reads the Bin file mode's data files older than version 5 into a DataBinFile: the layouts
// "RUVO_BF_4_0" (link triples, placeholders), "RUVO_BF_2_0" (link pairs, every node a new id),
// "RUVO_BF_1_1" (no progress total) and "RUVO_BF_1_0", which the folder mode's "RUVO_BDF_1_0"
// shares (no re-rooting of the base, no LOAD_SAFE test); a folder's node is an ordinary Bin
// file node whose path is the folder. Each has a section of digest entries before its links.

#include "modes/ThreadOldFileLoad.h"

class ThreadBinFileLoad : public ThreadOldFileLoad
{
    Q_OBJECT
public:
    ThreadBinFileLoad(Data* data, QString fpath);

    static QStringList magics(int mode);

protected:
    const QVector<Layout>& layouts() const override;
    QMutex* modeLock() const override;
};
