#pragma once

// The settings and conditions under which the tests run a data set in cache mode.

#include <QString>

#include <sys/resource.h>

#include <csignal>

namespace TestSupport {

// Puts the cache folders below cacheRoot (a folder of the test) and sets the nodes per block
// and the memory budget in bytes (0: every block beyond the four-block floor is evicted).
void useCache(const QString& cacheRoot, int blockSize = 10, qint64 budget = 0);

// While it lives, no file of this process can grow beyond the given number of bytes: a write
// past it fails with EFBIG, as on a full disk (SIGXFSZ is ignored meanwhile). The limit and
// the signal's handler are restored when it goes, also when a test fails in between.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isActive() const { return active; }

private:
    struct rlimit saved = {};
    void (*savedHandler)(int) = SIG_DFL;
    bool active = false;
};

} // namespace TestSupport
