/*
 * Default command steps that change nothing and report success, with an empty text.
 */
#include "gui/undo/CmdBase.h"

bool CmdBase::redo()
{
    return true;
}

bool CmdBase::undo()
{
    return true;
}

QString CmdBase::text() const
{
    return QString();
}

CmdBase::~CmdBase() = default;
