#pragma once

// Exports the self-side edges of a data set as comma-separated text: one line
// "path1,path2,key,level" per edge, the smaller path first, no header; a field holding a
// comma, a quote or a line break is quoted (AuxStr::csvField). The text is written under a
// hidden scratch name and renamed over the target, as a save does (TargetFile).

#include "data/ThreadDataFile.h"

class QTextStream;

class ThreadDataSaveCSV : public ThreadDataFile
{
    Q_OBJECT
public:
    // The third argument is the frame's complete-data flag; the export has no use for it.
    ThreadDataSaveCSV(Data* data, QString fpath, bool bCompData);

protected:
    void run() override;

private:
    // The lines of every edge; false when a stop was asked for.
    bool writeLines(QTextStream& ts);

    bool bCompData;
};
