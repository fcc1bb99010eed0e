#pragma once

// An undoable change to the user's files. A command holds paths, names and the id of the
// result frame that made it, never a pointer: each redo and undo finds the frame again in its
// class's frame registry (FrmRegistry) and lets the frame do the work. Commands live in the
// GUI thread only; CmdMng owns them once they are pushed.

#include <QString>

class CmdBase
{
public:
    CmdBase() = default;

    // Performs the change (again); true on success.
    virtual bool redo();
    // Reverses it; true on success.
    virtual bool undo();
    // One line naming the change with the command's current paths or names.
    virtual QString text() const;

    virtual ~CmdBase();
};
