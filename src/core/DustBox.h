#pragma once

// What marks a folder as one of the program's dust boxes. Every dust box the program makes or
// is given holds the marker, a hidden file, so that a folder of the user's named by a setting
// is never taken for one, and so that the searches can leave every dust box out.

#include <QString>

namespace DustBox {

// The name of the marker file: hidden, so listings skip it and a box with only the marker in
// it counts as empty.
QString markerName();
// Whether the folder dpath holds the marker.
bool isMarked(const QString& dpath);
// Writes the marker into dpath when it is missing; false (logged) when it cannot be written.
bool mark(const QString& dpath);

} // namespace DustBox
