/*
 * Fallbacks for a command family: a maker overrides the operations its mode supports, and the rest
 * answer null here, which CmdMng::pushMade turns into a log line and false.
 */
#include "gui/undo/CmdMaker.h"

// Virtual because CmdMng's table destroys families through unique_ptr<CmdMaker>.
CmdMaker::~CmdMaker() = default;

CmdBase* CmdMaker::makeNodeDelete(const QString&, int, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeNodeDeleteList(const NodeDeleteList&, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeNodeRename(const QString&, const QString&, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeDirDelete(const QString&, int, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeDirRename(const QString&, const QString&, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeDirSwap(const QString&, const QString&, int) const
{
    return nullptr;
}

// An override must match this signature, const included, or calls still land here and nothing is
// pushed.
CmdBase* CmdMaker::makeFileDelete(const QString&, const QString&, int, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeFileListRename(const QString&, const QStringList&, const QStringList&, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeFileMoveBetweenDir(const QString&, const QString&, const QStringList&, int) const
{
    return nullptr;
}

CmdBase* CmdMaker::makeFileRename(const QString&, const QString&, const QString&, int) const
{
    return nullptr;
}
