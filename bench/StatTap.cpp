#include "StatTap.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <string>

// No system header that declares the file-status functions is included here: they are defined
// below with C linkage, and their buffers are passed on untouched.

namespace {

std::atomic<int> tapMode{0};
std::atomic<long long> tapCalls{0};
// written before the mode leaves Off, read while it is on
std::string tapPrefix;

// Whether the call is for a path below the folder: 0 pass on, 1 pass on counted, 2 answer.
int look(const char* path)
{
    const int mode = tapMode.load(std::memory_order_relaxed);
    if (mode == 0 || !path || std::strncmp(path, tapPrefix.c_str(), tapPrefix.size()) != 0)
        return 0;
    tapCalls.fetch_add(1, std::memory_order_relaxed);
    return mode;
}

template <typename F> F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

namespace StatTap {

void setFolder(const char* dpath)
{
    tapPrefix = std::string(dpath) + '/';
}

void setMode(Mode mode)
{
    tapMode = mode == Mode::Off ? 0 : (mode == Mode::Count ? 1 : 2);
}

long long calls()
{
    return tapCalls.load();
}

void reset()
{
    tapCalls = 0;
}

} // namespace StatTap

#define RUVO_TAP_PATH_CALL(name, params, args, path)                                                                   \
    extern "C" int name params                                                                                         \
    {                                                                                                                  \
        using Fn = int(*) params;                                                                                      \
        static const Fn real = next<Fn>(#name);                                                                        \
        if (look(path) == 2) {                                                                                         \
            errno = ENOENT;                                                                                            \
            return -1;                                                                                                 \
        }                                                                                                              \
        return real args;                                                                                              \
    }

RUVO_TAP_PATH_CALL(stat, (const char* p, void* b), (p, b), p)
RUVO_TAP_PATH_CALL(stat64, (const char* p, void* b), (p, b), p)
RUVO_TAP_PATH_CALL(lstat, (const char* p, void* b), (p, b), p)
RUVO_TAP_PATH_CALL(lstat64, (const char* p, void* b), (p, b), p)
RUVO_TAP_PATH_CALL(fstatat, (int d, const char* p, void* b, int f), (d, p, b, f), p)
RUVO_TAP_PATH_CALL(fstatat64, (int d, const char* p, void* b, int f), (d, p, b, f), p)
RUVO_TAP_PATH_CALL(statx, (int d, const char* p, int f, unsigned m, void* b), (d, p, f, m, b), p)
RUVO_TAP_PATH_CALL(access, (const char* p, int m), (p, m), p)
RUVO_TAP_PATH_CALL(faccessat, (int d, const char* p, int m, int f), (d, p, m, f), p)
