#pragma once

// The settings and conditions (a full disk among them) under which the tests run a data set in cache mode.

#include "support/FileSizeLimit.h"

#include <QString>

namespace TestSupport {

// Puts the cache folders below cacheRoot (a folder of the test) and sets the nodes per block
// and the memory budget in bytes (0: every block beyond the four-block floor is evicted).
void useCache(const QString& cacheRoot, int blockSize = 10, qint64 budget = 0);

} // namespace TestSupport
