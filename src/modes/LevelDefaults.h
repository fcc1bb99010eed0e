#pragma once

// The levels the data sets give their new nodes and edges: the NODE_LEVEL_DEF and
// EDGE_LEVEL_DEF settings, as the unsigned bytes that levels are.

#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QtGlobal>

namespace LevelDefaults {

inline quint8 nodeLevelDef()
{
    return quint8(IniMng::getInt(IniKey::NODE_LEVEL_DEF));
}

inline quint8 edgeLevelDef()
{
    return quint8(IniMng::getInt(IniKey::EDGE_LEVEL_DEF));
}

} // namespace LevelDefaults
