#pragma once

// The settings the data-file tests start from, and what a load may change besides the nodes
// and edges: the view limits with their per-mode lists, and the data set's extractor
// parameters (what a mode header holds).

#include <QString>
#include <QStringList>

class Data;

namespace TestSupport {

// A fresh settings object whose cache and dust folders lie below dir.
void initLoadSettings(const QString& dir);

// Sets the three view limits to values that no mode header of the tests carries.
void setOwnViewLimits();

// The view limits, their lists and the extractor's parameters ("no extractor" when the data
// set has none yet), one line each.
QStringList headerState(Data& data);

} // namespace TestSupport
