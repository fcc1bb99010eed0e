#pragma once

// Reads a data file of version "5_0" of a file mode into its data set, as ThreadDataLoad reads
// "7_0": the magic must be the data set's "RUVO_<tag>_5_0" exactly; the complete flag and the
// mode header (read as in "7_0", and like it applied only once the whole file is accepted)
// follow it; edge keys are stored as text; a node entry with an
// empty path is a placeholder, whatever its feature. The Windows program wrote these files, so
// "\" in their paths separates folders, and a path on a drive or a server is re-rooted with the
// base folder or else counts as a file that is not here.
//
// The group modes have 5_0 layouts of their own, which this reader refuses: those files go to
// their mode's reader (ThreadDataLoad::readerFor).

#include "data/ThreadDataLoad.h"

#include <QStringList>

class ThreadDataLoad_5_0 : public ThreadDataLoad
{
    Q_OBJECT
public:
    ThreadDataLoad_5_0(Data* data, QString fpath);

    // The one magic this reader reads for a mode: "RUVO_" + its tag + "_5_0".
    static QStringList magics(int mode);

protected:
    bool readPrologue(QDataStream& ds, Reading& r) override;
    bool readModeHeader(const QString& version, QDataStream& ds, Reading& r) override;
    Node* readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder) override;
    void readEdgeRecord(QDataStream& ds, Edge& e) override;
};
