#pragma once

// One evaluation run of a file-layout mode: the words after "-prof" are parsed, the mode's data
// set is built for one target folder by its search (or, in pair mode, pair by pair), and the
// outcome goes to the given output and error streams and to the optional report file. The
// three kinds differ only in the points of RunKind; everything else is one procedure.

#include <QStringList>

class QTextStream;

namespace ProfileAux {

enum class RunKind
{
    BinFile,     // "bf": MD5 digests, hit counts
    AvgHashFile, // "avghash": average hashes, similarity histogram
    OpenCVFile,  // "opencv": keypoint histograms, similarity histogram
};

// The whole run of one kind; args are the words after "-prof", word 0 the kind included.
void runKind(RunKind kind, QStringList args, QTextStream& out, QTextStream& err);

} // namespace ProfileAux
