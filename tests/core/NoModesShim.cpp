// A disk without Unix modes for the tests, as vfat through FUSE is one: loaded with LD_PRELOAD,
// this library refuses every change of the mode or owner of a path at or below the folder that
// RUVO_NOMODES_UNDER names, failing with the error number RUVO_NOMODES_ERRNO (EPERM when unset
// or not a number); with RUVO_NOMODES_TIMES set to 1, every change of times there too. The
// variables are read at each call, so a test switches the disk on and off as it goes; while
// RUVO_NOMODES_UNDER is unset or empty, every call goes straight through.
//
// Calls by an open file (fchmod, fchown, futimens) are judged by the path the kernel keeps for
// that file; calls relative to a folder handle, by that folder's path.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <class Fn> Fn next(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

// The path of an open handle (AT_FDCWD: the current folder); empty when it cannot be told.
std::string pathOfHandle(int fd)
{
    char buf[PATH_MAX];
    if (fd == AT_FDCWD)
        return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

bool under(const std::string& path, const std::string& root)
{
    if (root.empty() || path.compare(0, root.size(), root) != 0)
        return false;
    return path.size() == root.size() || path[root.size()] == '/' || root.back() == '/';
}

// Whether a change at path (made relative to the handle dirfd when it is relative) is refused;
// errno is then set to the refusal's error.
bool refused(int dirfd, const char* path, bool times)
{
    const char* root = std::getenv("RUVO_NOMODES_UNDER");
    if (!root || !*root)
        return false;
    if (times) {
        const char* t = std::getenv("RUVO_NOMODES_TIMES");
        if (!t || std::strcmp(t, "1") != 0)
            return false;
    }
    std::string full;
    if (path && *path == '/') {
        full = path;
    } else {
        full = pathOfHandle(dirfd);
        if (path && *path)
            full += '/' + std::string(path);
    }
    // the handles' paths are the kernel's, without links: the folder is judged as both
    char real[PATH_MAX];
    const bool hit = under(full, root) || (::realpath(root, real) && under(full, real));
    if (!hit)
        return false;
    const char* e = std::getenv("RUVO_NOMODES_ERRNO");
    const int err = e ? std::atoi(e) : 0;
    errno = err > 0 ? err : EPERM;
    return true;
}

} // namespace

extern "C" {

int chmod(const char* path, mode_t mode)
{
    if (refused(AT_FDCWD, path, false))
        return -1;
    return next<int (*)(const char*, mode_t)>("chmod")(path, mode);
}

int fchmod(int fd, mode_t mode)
{
    if (refused(fd, nullptr, false))
        return -1;
    return next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags)
{
    if (refused(dirfd, path, false))
        return -1;
    return next<int (*)(int, const char*, mode_t, int)>("fchmodat")(dirfd, path, mode, flags);
}

int chown(const char* path, uid_t owner, gid_t group)
{
    if (refused(AT_FDCWD, path, false))
        return -1;
    return next<int (*)(const char*, uid_t, gid_t)>("chown")(path, owner, group);
}

int lchown(const char* path, uid_t owner, gid_t group)
{
    if (refused(AT_FDCWD, path, false))
        return -1;
    return next<int (*)(const char*, uid_t, gid_t)>("lchown")(path, owner, group);
}

int fchown(int fd, uid_t owner, gid_t group)
{
    if (refused(fd, nullptr, false))
        return -1;
    return next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

int fchownat(int dirfd, const char* path, uid_t owner, gid_t group, int flags)
{
    if (refused(dirfd, path, false))
        return -1;
    return next<int (*)(int, const char*, uid_t, gid_t, int)>("fchownat")(dirfd, path, owner, group, flags);
}

int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags)
{
    if (refused(dirfd, path, true))
        return -1;
    return next<int (*)(int, const char*, const struct timespec*, int)>("utimensat")(dirfd, path, times, flags);
}

int futimens(int fd, const struct timespec times[2])
{
    if (refused(fd, nullptr, true))
        return -1;
    return next<int (*)(int, const struct timespec*)>("futimens")(fd, times);
}

int utimes(const char* path, const struct timeval times[2])
{
    if (refused(AT_FDCWD, path, true))
        return -1;
    return next<int (*)(const char*, const struct timeval*)>("utimes")(path, times);
}

int lutimes(const char* path, const struct timeval times[2])
{
    if (refused(AT_FDCWD, path, true))
        return -1;
    return next<int (*)(const char*, const struct timeval*)>("lutimes")(path, times);
}

int futimes(int fd, const struct timeval times[2])
{
    if (refused(fd, nullptr, true))
        return -1;
    return next<int (*)(int, const struct timeval*)>("futimes")(fd, times);
}

int utime(const char* path, const struct utimbuf* times)
{
    if (refused(AT_FDCWD, path, true))
        return -1;
    return next<int (*)(const char*, const struct utimbuf*)>("utime")(path, times);
}

} // extern "C"
