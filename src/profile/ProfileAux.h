#pragma once

// The evaluation mode's answer files and scoring. An answer file lists pairs of image paths
// that a search should find; the pairs of a run (its edges, or every pair of its nodes) are
// compared with the answer pairs through their pair keys and counted: as hits and leftovers
// for the Bin file kind, in a histogram of 21 similarity bins for the feature kinds.
//
// The writers take the standard streams as parameters so that a run passes its own
// (QTextStream on stdout and stderr) and a test its buffers. Report lines are flushed one by
// one.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class Data;
class Edge;
class Node;
class QFile;
class QTextStream;

namespace ProfileAux {

// ---- the runs ("-prof" and the words after it) ----
// args are the words after "-prof". Word 0 names the kind: "bf", "avghash" or "opencv"
// (exactly); an empty list or any other word does nothing. The run writes to the standard
// streams (local code page) and to its report file.
void runProfile(QStringList args);
// The same, writing to the given streams (the search threads still write their own lines on
// the standard error stream).
void runProfile(QStringList args, QTextStream& out, QTextStream& err);
// One run of each kind; args are the whole list, word 0 included.
void profileBinFile(QStringList args);
void profileAvgHashFile(QStringList args);
void profileOpenCVFile(QStringList args);

// The text "A,B" of two paths, the smaller by UTF-16 code units first.
QString pairKey(const QString& a, const QString& b);

// Appends the pair key of every data line of an answer file to list. Lines beginning with
// "#base" set the base folder of the lines after them (its second comma field; "curpath" in
// any case names the answer file's folder); other lines beginning with "#" or "//" are
// comments; a data line gives its first two comma fields, trimmed, a leading double quote
// taking off the first and last character, appended to the base folder and resolved against
// the answer file's folder. A data line whose two paths are equal is reported on err and
// kept. False, list unchanged, when no file exists at the path or it cannot be opened; only
// a regular file of at most ANSWER_MAX_BYTES is read (anything else: an "Err: ..." line on err).
constexpr qint64 ANSWER_MAX_BYTES = qint64(256) * 1024 * 1024;
bool readAnswerPairs(const QString& path, QStringList& list, QTextStream& err);
// The same, reporting on the standard error stream.
bool readAnswerPairs(const QString& path, QStringList& list);

// Reads one answer (or pair) file the way a run does: nothing for an empty path; when the
// reader fails, "Err: parse error " on out, two blanks and the path on err, and list stays as
// it was.
void readAnswerList(const QString& path, QStringList& list, QTextStream& out, QTextStream& err);

// Writes the line and a line end, then flushes.
void writeLine(QTextStream& s, const QString& line);

// Opens the report file of a run (created or truncated, text mode, local code page) and sets
// the stream on it; only a regular file is written (a fifo or a device is refused). When it
// cannot be opened, says so on err with the path and answers false.
bool openReport(QFile& file, QTextStream& report, const QString& path, QTextStream& err);

// The key names of the detector and feature settings of user slot n, for the message that a
// slot holds no usable detector. Only the slots 0 to 49 have settings; for any other number
// both texts are "(no user slot n)" and no setting is looked up.
void slotKeyNames(int n, QString& detectorKey, QString& fsKey);

// The pairs of a run, in their fixed order. Without bBootForce every edge of both sides by
// index, with its two nodes on the edge's side (edge set); with bBootForce every pair of nodes
// (i, j), i < j, over both sides, i the outer loop (edge null). The visitor answers false to
// stop the walk.
using PairVisitor = std::function<bool(Node* a, Node* b, Edge* edge)>;
void forEachRunPair(Data* data, bool bBootForce, const PairVisitor& visit);

// ---- Bin file kind: hit counts ----
struct HitCounts
{
    int nRightHit = 0; // pairs of the run found in the right list
    int nSimiHit = 0;  // pairs of the run found in the similar list
    int nRightIgn = 0; // right-list entries left over
    int nSimiIgn = 0;  // similar-list entries left over
};
// Each key takes one occurrence from the right list and, independently, one from the
// similar list.
HitCounts countHits(const QStringList& keys, const QStringList& right, const QStringList& simi);
// "nRightHit,nSimiHit,total", the three numbers, "nRightIgn,nSimiIgn,total", the three numbers.
QStringList hitCountLines(const HitCounts& h);

// ---- feature kinds: 21-bin histogram ----
constexpr int kSimBins = 21;
struct SimHistogram
{
    std::array<int, kSimBins> total{};     // every pair of the run
    std::array<int, kSimBins> nRightHit{}; // pairs found in the right list
    std::array<int, kSimBins> nSimiHit{};  // pairs found in the similar list
};
struct SimPair
{
    QString key;
    float sim = 0.0f;
};
// The bin of a similarity: the integer part of 20 × s in single precision; a value that is not
// a finite number counts in bin 0, and anything outside 0 to 20 is held to the nearer end.
int simBin(float s);
// An edge key read as a single-precision number, 0 when it is not one.
float keySimilarity(const QByteArray& key);
SimHistogram binHits(const QList<SimPair>& pairs, const QStringList& right, const QStringList& simi);
// "ival,total,nRightHit,nSimiHit,nR_S" and one row per bin from 20 down to 0.
QStringList histogramLines(const SimHistogram& h);

// ---- the scoring block of a build run ----
// Read the right list, then the similar list (readAnswerList), score the pairs of the run
// (forEachRunPair) and write the block: to the report, when one is open, an empty line and
// the lines; to out the lines (and, for the histogram, an empty line after them).
void scoreBinFile(Data* data, bool bBootForce, const QString& ansRight, const QString& ansSimi, QTextStream* report,
                  QTextStream& out, QTextStream& err);
void scoreHistogram(Data* data, bool bBootForce, const QString& ansRight, const QString& ansSimi, QTextStream* report,
                    QTextStream& out, QTextStream& err);

} // namespace ProfileAux
