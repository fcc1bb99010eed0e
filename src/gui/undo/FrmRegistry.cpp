/*
 * Keeps one shared list of release functions, which a registry joins on creating its vector and
 * releaseAll empties.
 */
#include "gui/undo/FrmRegistry.h"

#include "core/AuxLog.h"

#include <algorithm>
#include <vector>

namespace {

// The release operations of the registries that exist, in the order they were created.
std::vector<void (*)()>& releases()
{
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

namespace FrmRegistries {

void add(void (*release)())
{
    std::vector<void (*)()>& list = releases();
    // A registry released on its own stays listed, so its re-creation must not add a duplicate.
    if (std::find(list.begin(), list.end(), release) == list.end())
        list.push_back(release);
}

void releaseAll()
{
    // Swapping first lets a registry created during the releases register without disturbing this
    // loop.
    std::vector<void (*)()> list;
    list.swap(releases());
    for (void (*release)() : list)
        release();
}

void logBadId(int frameId)
{
    AuxLog::warning(QStringLiteral("FrmRegistry::set: frame id %1 is negative, nothing stored").arg(frameId));
}

void logNoFrame(const QString& what, int frameId)
{
    AuxLog::warning(QStringLiteral("%1: no frame at id %2 (never registered or destroyed), nothing done")
                        .arg(what, QString::number(frameId)));
}

} // namespace FrmRegistries
