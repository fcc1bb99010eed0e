/*
 * Writes the cache folder, block size and memory budget into the shared settings store, where they
 * outlast the call.
 */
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

} // namespace TestSupport
