#pragma once

// A data set's edges as texts, so that a test compares a whole graph in one assertion.

#include <QStringList>

class Data;

namespace TestSupport {

// The edges of a side (1 self, 2 query) as "pathA|pathB|key|level", the smaller path first,
// sorted. An edge that is not filed under exactly two nodes is left out.
QStringList edgeTexts(Data& data, int side = 1);
// Every edge of both sides as "pathA|pathB|key|level" in the order of its two ends (paths as
// the data set holds them), sorted; an edge not filed under two nodes gives one line saying so.
QStringList orderedEdgeTexts(Data& data);

} // namespace TestSupport
