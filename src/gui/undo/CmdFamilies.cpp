/*
 * Builds the table from mode number to the maker of that mode's undo commands, for three file
 * modes and three group modes. Each call creates new makers, which the caller owns.
 */
#include "gui/undo/CmdFamilies.h"

#include "core/AuxEnum.h"
#include "gui/undo/CmdFileModes.h"
#include "gui/undo/CmdGroupModes.h"

namespace CmdFamilies {

std::map<int, std::unique_ptr<CmdMaker>> builtIn()
{
    std::map<int, std::unique_ptr<CmdMaker>> t;
    t[int(MatchMode::BIN_FILE)] =
        std::make_unique<CmdFileMakerOf<FrmBinFileResultBase, CmdBFNodeDelete, CmdBFNodeRename>>();
    t[int(MatchMode::OPENCV_FILE)] =
        std::make_unique<CmdFileMakerOf<FrmOpenCVFileResultBase, CmdOpenCVFNodeDelete, CmdOpenCVFNodeRename>>();
    t[int(MatchMode::AVGHASH_FILE)] = std::make_unique<
        CmdFileMakerOf<FrmAvgHashFileResultBase, CmdAvgHashFileNodeDelete, CmdAvgHashFileNodeRename>>();
    t[int(MatchMode::BIN_GROUP)] = std::make_unique<CmdGroupMakerOf<FrmBinGroupResultBase, CmdBGTexts>>();
    t[int(MatchMode::OPENCV_GROUP)] = std::make_unique<CmdGroupMakerOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>>();
    // Shares the OpenCV texts, but its own frame class keeps its commands on the AvgHash frames'
    // registry.
    t[int(MatchMode::AVGHASH_GROUP)] = std::make_unique<CmdGroupMakerOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>>();
    return t;
}

} // namespace CmdFamilies
