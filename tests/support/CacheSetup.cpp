#include "support/CacheSetup.h"

#include "core/IniKey.h"
#include "core/IniMng.h"

namespace TestSupport {

void useCache(const QString& cacheRoot, int blockSize, qint64 budget)
{
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::CACHE_MEM_PATH, cacheRoot);
    ini->setInt(IniKey::N_CACHE_BLOCK, blockSize);
    ini->setInt64(IniKey::CACHE_APP_MAX_SIZE, budget);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return;
    savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = bytes;
    active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (!active)
        std::signal(SIGXFSZ, savedHandler);
}

FileSizeLimit::~FileSizeLimit()
{
    if (!active)
        return;
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
}

} // namespace TestSupport
