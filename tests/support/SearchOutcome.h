#pragma once

// Reading what a file search left in its data set, named by the paths below the searched
// root, and driving a search the way the search tests need: to its end, or stopped while it
// is busy.

#include <QByteArray>
#include <QString>
#include <QStringList>

class Data;
class Node;
class ThreadPipeline;

namespace TestSupport {

// The self-side nodes' paths below root, sorted.
QStringList nodePaths(Data& data, const QString& root);

// "name|name" for every self-side edge, the names in order, sorted; with withKey the edge's
// key follows ("name|name|key"). An edge not filed under exactly two nodes gives a line that
// says so, so that a comparison shows it.
QStringList edgeSet(Data& data, const QString& root, bool withKey);

// The settings the search tests start from, on a fresh settings object: the log on (written
// to logPath), BUN on, one worker, the memory limit on with a budget nothing reaches.
// endSearchSettings closes the log and drops the settings object again.
void initSearchSettings(const QString& logPath);
void endSearchSettings();

// Starts the search and waits for its end; false when it has not ended within ms.
bool runSearch(ThreadPipeline& t, int ms = 120000);

// Starts the search, waits (at most 20 s) until its data set holds a self-side edge, stops it
// and gives the milliseconds from the stop to the end of the run. -1: no edge came; -2: the
// run had not ended 10 s after the stop.
qint64 stopWhenBusy(ThreadPipeline& t, Data& data);

// The node's record as a data file holds it: equal records, equal features.
QByteArray nodeRecord(const Node* node);

} // namespace TestSupport
