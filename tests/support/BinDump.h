#pragma once

// The member dump of the Bin data sets (printDebug), captured, and the dump of the small data
// set both Bin data set tests print: two nodes below "/r" that share one digest, one self-side
// edge between them, nothing on the query side, neither side sorted.

#include "data/Data.h"
#include "support/StderrCapture.h"

#include <QString>

namespace TestSupport {

// What data.printDebug() writes on standard output, captured through the file fpath.
inline QString printDebugOutput(Data& data, const QString& fpath)
{
    StderrCapture capture(fpath, 1);
    data.printDebug();
    return capture.text();
}

// The dump of that data set, headed by className; pathMaps: with the sizes of the two path
// maps (the Bin file data set has them, the Bin group data set not).
inline QString twoNodeBinDump(const QString& className, bool pathMaps)
{
    return className +
           "::printDebug()\n"
           "  strDirBase=/r\n"
           "  uniNID=2\n"
           "  uniEID=1\n"
           "  sNs.size()=2\n"
           "  sEs.size()=1\n"
           "  sEq.size()=0\n" +
           QString(pathMaps ? "  mPathNodes.size()=2\n"
                              "  mPathNodeq.size()=0\n"
                            : "") +
           "  mFN:\n"
           "    size()=2\n"
           "    ukey.size()=1\n"
           "     val.size()=2\n"
           "  mNEs:\n"
           "    size()=2\n"
           "    ukey.size()=2\n"
           "     val.size()=2\n"
           "  mNEq:\n"
           "    size()=0\n"
           "    ukey.size()=0\n"
           "     val.size()=0\n"
           "  bsEsSorted:0\n"
           "  bsEqSorted:0\n";
}

} // namespace TestSupport
