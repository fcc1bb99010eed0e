/*
 * Keeps one table of creator functions indexed by matching mode, which lookups read and
 * replacements change in place. Both go through the same range check before they index it.
 */
#include "gui/frames/FrmFactory.h"

#include "gui/categorizer/FrmDirCategoryBase.h"
#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"

#include <array>

namespace {

using Table = std::array<FrmFactory::Creator, size_t(MatchMode::_END)>;

// The frame classes that exist, by matching mode.
Table builtIn()
{
    // The braces set every slot to null, so a mode not listed below has no creator.
    Table t{};
    t[size_t(MatchMode::BIN_FILE)] = &FrmBinFileResultBase::create;
    t[size_t(MatchMode::OPENCV_FILE)] = &FrmOpenCVFileResultBase::create;
    t[size_t(MatchMode::AVGHASH_FILE)] = &FrmAvgHashFileResultBase::create;
    t[size_t(MatchMode::BIN_GROUP)] = &FrmBinGroupResultBase::create;
    t[size_t(MatchMode::OPENCV_GROUP)] = &FrmOpenCVGroupResultBase::create;
    t[size_t(MatchMode::AVGHASH_GROUP)] = &FrmAvgHashGroupResultBase::create;
    t[size_t(MatchMode::RE_DIR)] = &FrmDirCategoryBase::create;
    return t;
}

Table& table()
{
    // Built on the first call and then kept, so a replaced creator stays replaced.
    static Table t = builtIn();
    return t;
}

bool inRange(MatchMode mode)
{
    // Slot 0 exists in the array but is refused, as is _END, one past the last.
    return int(mode) > 0 && int(mode) < int(MatchMode::_END);
}

} // namespace

namespace FrmFactory {

Creator creator(MatchMode mode)
{
    return inRange(mode) ? table()[size_t(mode)] : nullptr;
}

Creator setCreator(MatchMode mode, Creator c)
{
    if (!inRange(mode))
        return nullptr;
    Creator old = table()[size_t(mode)];
    table()[size_t(mode)] = c;
    return old;
}

} // namespace FrmFactory
