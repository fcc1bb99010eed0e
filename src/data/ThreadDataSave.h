#pragma once

// Writes a data set to a data file of the current format ("7_0") in a worker thread. The file
// is written under a hidden scratch name beside the target (TargetFile) and only then renamed
// over it, so a failed or stopped save never touches a file that stood at the target before.

#include "data/ThreadDataFile.h"

#include <functional>

class QDataStream;
class Node;

class ThreadDataSave : public ThreadDataFile
{
    Q_OBJECT
public:
    // bCompData true writes every node in full; false writes the nodes whose cache block is
    // on disk as placeholders and gives the file a cache folder of its own (keyed by its
    // path) with copies of those block files and a ".sig" naming the file. The data set's
    // cache key and folder stay as they are.
    ThreadDataSave(Data* data, QString fpath, bool bCompData);

    // The version written into the magic of every file.
    static const char* const VERSION_TEXT;

protected:
    void run() override;

private:
    struct Writing;

    // The steps of run(), in file order; each false when the file cannot be written on
    // (Writing::failStep says why) or a stop was asked for.
    bool writePrologue(QDataStream& ds, Writing& w);
    // A block of records: its count, then each record through writeRecord (false when it
    // cannot be written), with the progress-and-stop check before each.
    bool writeBlock(QDataStream& ds, Writing& w, int n, const QString& what,
                    const std::function<bool(int)>& writeRecord);
    bool writeNodes(QDataStream& ds, Writing& w);
    bool writeNode(QDataStream& ds, Writing& w, Node* n);
    void writeRecord(QDataStream& ds, Writing& w, Node* record);
    bool writeEdges(QDataStream& ds, Writing& w);
    bool writeLinks(QDataStream& ds, Writing& w);
    // The cache folder of the file: copies of the block files its placeholders need, and its
    // ".sig". undoFileCache puts back what a failure after it leaves.
    bool writeFileCache(Writing& w);
    void undoFileCache(Writing& w);
    // Whether the stream and the file took everything so far; false (with the cause) else.
    static bool streamOk(QDataStream& ds, Writing& w, const QString& step);

    bool bCompData;
};
