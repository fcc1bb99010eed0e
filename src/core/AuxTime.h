#pragma once

// Time helpers: the log's time stamp, two process-wide stopwatches (a general one for the
// timing lines of the result frames and one for the progress display of the main window)
// and a duration as text.

#include <QString>
#include <QtGlobal>

namespace AuxTime {

// The current local date-time as "yyyy/MM/dd hh:mm:ss.zzz".
QString nowText();

// The general stopwatch. Before its first restart it reads the time since midnight.
void restart();
// Seconds since the last restart (whole milliseconds / 1000).
double elapsedSec();

// The progress stopwatch, read the same way.
void progressRestart();
double progressElapsedSec();

// Whole seconds as text: up to 60 the plain number; then "mm:ss" below an hour, "hh:mm:ss"
// below a day, and from a day on hours without bound, minutes and seconds ("25:01:01").
QString secToText(qint64 s);

} // namespace AuxTime
