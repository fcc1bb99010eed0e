#pragma once

// Process memory: the memory counters, the memory-limit test that stops a search when the
// process grows past APP_MAX_SIZE, a base from which growth is reported, the machine's total
// physical memory and the memory estimates of strings. All figures are byte counts.

#include "core/Platform.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace AuxMem {

// Reads the process's memory counters into the kept record and returns the working set
// (resident set); 0, with the record left as it was, when they cannot be read.
quint64 workingSetSize();

// Refreshes the kept record and gives its eight counters. When the counters cannot be read
// the record as last read is given.
void getCounters(quint64& PeakWorkingSetSize, quint64& WorkingSetSize, quint64& QuotaPeakPagedPoolUsage,
                 quint64& QuotaPagedPoolUsage, quint64& QuotaPeakNonPagedPoolUsage, quint64& QuotaNonPagedPoolUsage,
                 quint64& PagefileUsage, quint64& PeakPagefileUsage);

// The same record by field name (a page-fault count is included); preferred, since eight
// outputs of one type are easily swapped.
Platform::MemoryCounters getCounters();

// Reads the working set, keeps it as the base and returns it (0, base unchanged, when it
// cannot be read).
quint64 setBase();

// Reads the working set and returns it; diff gets the working set minus the base (both 0
// when it cannot be read).
quint64 getDiff(qint64& diff);

// True when the working set is at or above the APP_MAX_SIZE setting. Safe from any thread.
bool isOverLimit();
// The comparison itself: the limit is taken as an unsigned 64-bit number.
bool isOverLimit(quint64 workingSet, qint64 appMaxSize);

// Total physical memory of the machine in bytes; 0 when it cannot be read.
quint64 totalPhysical();

// Memory estimate of a string: 8 when it is empty, else 68 + 2 * (capacity - 1).
int stringSize(const QString& text);

// Memory estimate of a string list: 70 plus stringSize + 8 for each string.
int stringListSize(const QStringList& list);

} // namespace AuxMem
