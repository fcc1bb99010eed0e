#pragma once

// What one matching mode's family of undo commands gives the manager: it files that mode's
// frames in their class's registry, and builds the command that each factory of CmdMng asks
// for. A family installs its maker with CmdMng::setMaker before its frames are built; the
// manager then dispatches by mode number and needs no command or frame class of its own.
//
// A make operation answers null for a kind of command that the mode does not have (a file
// mode has no folder commands); CmdMng then pushes nothing.

#include "gui/undo/FrmRegistry.h"
#include "gui/undo/NodeDelete.h"

#include <QFrame>
#include <QString>
#include <QStringList>

class CmdBase;

class CmdMaker
{
public:
    virtual ~CmdMaker();

    // Stores frame at frameId in the registry of the mode's frame class, or null there when
    // frame is not of that class.
    virtual void registerFrm(QFrame* frame, int frameId) const = 0;

    // File modes: a file into the dust box, a file renamed.
    virtual CmdBase* makeNodeDelete(const QString& path, int frameId, int side) const;
    virtual CmdBase* makeNodeRename(const QString& oldPath, const QString& newPath, int frameId) const;
    // File modes: many files into the dust box as one command.
    virtual CmdBase* makeNodeDeleteList(const NodeDeleteList& entries, int frameId) const;

    // Group modes: a group (folder or zip) into the dust box, renamed, two groups' names
    // exchanged; a file of a group into the dust box, a list of files renamed, files moved
    // from one group folder into another, one file renamed. File names are relative to the
    // group folder.
    virtual CmdBase* makeDirDelete(const QString& dpath, int frameId, int side) const;
    virtual CmdBase* makeDirRename(const QString& oldPath, const QString& newPath, int frameId) const;
    virtual CmdBase* makeDirSwap(const QString& pathA, const QString& pathB, int frameId) const;
    virtual CmdBase* makeFileDelete(const QString& dpath, const QString& fname, int frameId, int side) const;
    virtual CmdBase* makeFileListRename(const QString& dpath, const QStringList& oldNameList,
                                        const QStringList& newNameList, int frameId) const;
    virtual CmdBase* makeFileMoveBetweenDir(const QString& fromPath, const QString& toPath,
                                            const QStringList& fnameList, int frameId) const;
    virtual CmdBase* makeFileRename(const QString& dpath, const QString& oldName, const QString& newName,
                                    int frameId) const;
};

// The base of a family whose frames are of class FrmT (a QFrame subclass): registration by a
// dynamic cast into FrmRegistry<FrmT>.
template <class FrmT> class CmdMakerOf : public CmdMaker
{
public:
    void registerFrm(QFrame* frame, int frameId) const override
    {
        FrmRegistry<FrmT>::set(dynamic_cast<FrmT*>(frame), frameId);
    }
};
