#pragma once

// A full disk for one scope: while a FileSizeLimit lives, no file of this process can grow
// beyond the given size, so writes past it fail (EFBIG) as they would on a full file system.
// The signal that such a write raises is ignored meanwhile. Both are restored at the end.

#include <csignal>
#include <sys/resource.h>

namespace TestSupport {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
            return;
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (active)
            setrlimit(RLIMIT_FSIZE, &saved);
        if (oldHandler != SIG_ERR)
            std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot simulate the full disk).
    bool isActive() const { return active; }

private:
    struct rlimit saved = {};
    void (*oldHandler)(int) = SIG_ERR;
    bool active = false;
};

} // namespace TestSupport
