#pragma once

// The command families the program starts with, by mode number: one per mode whose result
// frames exist. CmdMng begins with these; CmdMng::setMaker replaces one (tests put their own
// in place). A new mode's family is one more entry in CmdFamilies.cpp.

#include "gui/undo/CmdMaker.h"

#include <map>
#include <memory>

namespace CmdFamilies {

std::map<int, std::unique_ptr<CmdMaker>> builtIn();

} // namespace CmdFamilies
