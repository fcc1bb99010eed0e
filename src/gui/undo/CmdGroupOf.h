#pragma once

// The seven commands of a group mode over the mode's frame class FrmT, and the family that
// builds them. The three group modes share them; a mode names its classes and gives its texts
// (TextsT, see CmdGroupModes.h). The frame class serves the undo targets of FrmGroupResult.
// The fields passed by reference are the command's own: the frame writes back what it really
// produced (the place in the dust box, the path or name a move or rename gave), and the
// reverse step starts from there. A frame that is gone answers nothing: the step fails
// (FrmRegistry::call).

#include "data/KeptEdge.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/CmdNodeOf.h"
#include "gui/undo/FrmRegistry.h"

#include <QString>
#include <QStringList>

namespace CmdGroup {

// The wanted paths of a name exchange: each group keeps its parent folder and takes the
// other's name, and ".zip" stays with the archive (a zip x.zip and a folder y give y.zip for
// the zip and x for the folder).
void swappedPaths(const QString& pathA, const QString& pathB, QString& swappedA, QString& swappedB);

} // namespace CmdGroup

template <class FrmT, class TextsT> class CmdGroupDirDeleteOf : public CmdBase
{
public:
    CmdGroupDirDeleteOf(const QString& path, int frameId, int side) : path(path), frameId(frameId), side(side) {}

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.redoDirDelete(path, dustPath, edges, side); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.undoDirDelete(path, dustPath, edges, side); });
    }
    QString text() const override { return TextsT::dirDelete(path); }

    QString path;     // the group; an undo writes back the path it really came back to
    QString dustPath; // where it lies in the dust box; empty until the first redo
    KeptEdges edges;  // the group's edges as a redo found them; an undo files them again
    int frameId;
    int side;
};

template <class FrmT, class TextsT> class CmdGroupDirRenameOf : public CmdBase
{
public:
    CmdGroupDirRenameOf(const QString& oldPath, const QString& newPath, int frameId)
        : oldPath(oldPath), newPath(newPath), frameId(frameId)
    {
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(), [this](FrmT& f) { return f.redoDirRename(oldPath, newPath); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(), [this](FrmT& f) { return f.undoDirRename(oldPath, newPath); });
    }
    QString text() const override { return TextsT::dirRename(newPath); }

    QString oldPath; // an undo writes back the path the group really got back
    QString newPath; // a redo writes back the absolute path the group really got
    int frameId;
};

template <class FrmT, class TextsT> class CmdGroupDirSwapOf : public CmdBase
{
public:
    CmdGroupDirSwapOf(const QString& pathA, const QString& pathB, int frameId)
        : pathA(pathA), pathB(pathB), frameId(frameId)
    {
        CmdGroup::swappedPaths(pathA, pathB, swappedA, swappedB);
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.redoDirSwap(pathA, pathB, swappedA, swappedB); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.undoDirSwap(pathA, pathB, swappedA, swappedB); });
    }
    QString text() const override { return TextsT::dirSwap(pathA, pathB); }

    QString pathA;
    QString pathB;
    QString swappedA; // where A goes (B's name in A's folder); a redo writes back the final path
    QString swappedB;
    int frameId;
};

template <class FrmT, class TextsT> class CmdGroupFileDeleteOf : public CmdBase
{
public:
    CmdGroupFileDeleteOf(const QString& dpath, const QString& fname, int frameId, int side)
        : dpath(dpath), fname(fname), frameId(frameId), side(side)
    {
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.redoFileDelete(dpath, fname, dustPath, side); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.undoFileDelete(dpath, fname, dustPath, side); });
    }
    QString text() const override { return TextsT::fileDelete(fname); }

    QString dpath;
    QString fname;    // relative to the group folder; an undo writes back the name it came back as
    QString dustPath; // empty until the first redo
    int frameId;
    int side;
};

template <class FrmT, class TextsT> class CmdGroupFileListRenameOf : public CmdBase
{
public:
    CmdGroupFileListRenameOf(const QString& dpath, const QStringList& oldNames, const QStringList& newNames,
                             int frameId)
        : dpath(dpath), oldNames(oldNames), newNames(newNames), frameId(frameId)
    {
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.redoFileListRename(dpath, oldNames, newNames); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.undoFileListRename(dpath, oldNames, newNames); });
    }
    QString text() const override { return TextsT::fileListRename(oldNames, newNames); }

    QString dpath;
    QStringList oldNames;
    QStringList newNames;
    int frameId;
};

template <class FrmT, class TextsT> class CmdGroupFileMoveBetweenDirOf : public CmdBase
{
public:
    CmdGroupFileMoveBetweenDirOf(const QString& fromPath, const QString& toPath, const QStringList& names, int frameId)
        : fromPath(fromPath), toPath(toPath), names(names), movedNames(names), frameId(frameId)
    {
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(
            frameId, text(), [this](FrmT& f) { return f.redoFileMoveBetweenDir(fromPath, toPath, names, movedNames); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(
            frameId, text(), [this](FrmT& f) { return f.undoFileMoveBetweenDir(fromPath, toPath, names, movedNames); });
    }
    QString text() const override { return TextsT::fileMove(names); }

    QString fromPath;
    QString toPath;
    // Both narrowed to the files that really moved when a step moves only some of them.
    QStringList names;      // in the source folder; an undo writes back the names they got there
    QStringList movedNames; // in the target folder; a redo writes back the names they got there
    int frameId;
};

template <class FrmT, class TextsT> class CmdGroupFileRenameOf : public CmdBase
{
public:
    CmdGroupFileRenameOf(const QString& dpath, const QString& oldName, const QString& newName, int frameId)
        : dpath(dpath), oldName(oldName), newName(newName), frameId(frameId)
    {
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.redoFileRename(dpath, oldName, newName); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& f) { return f.undoFileRename(dpath, oldName, newName); });
    }
    QString text() const override { return TextsT::fileRename(oldName, newName); }

    QString dpath;
    QString oldName;
    QString newName;
    int frameId;
};

// The family of a group mode: its frames filed in FrmRegistry<FrmT>, its seven commands built.
template <class FrmT, class TextsT> class CmdGroupMakerOf : public CmdMakerOf<FrmT>
{
public:
    CmdBase* makeNodeDeleteList(const NodeDeleteList& entries, int frameId) const override
    {
        return new CmdNodeDeleteListOf<FrmT, CmdGroupDirDeleteOf<FrmT, TextsT>>(entries, frameId);
    }
    CmdBase* makeDirDelete(const QString& dpath, int frameId, int side) const override
    {
        return new CmdGroupDirDeleteOf<FrmT, TextsT>(dpath, frameId, side);
    }
    CmdBase* makeDirRename(const QString& oldPath, const QString& newPath, int frameId) const override
    {
        return new CmdGroupDirRenameOf<FrmT, TextsT>(oldPath, newPath, frameId);
    }
    CmdBase* makeDirSwap(const QString& pathA, const QString& pathB, int frameId) const override
    {
        return new CmdGroupDirSwapOf<FrmT, TextsT>(pathA, pathB, frameId);
    }
    CmdBase* makeFileDelete(const QString& dpath, const QString& fname, int frameId, int side) const override
    {
        return new CmdGroupFileDeleteOf<FrmT, TextsT>(dpath, fname, frameId, side);
    }
    CmdBase* makeFileListRename(const QString& dpath, const QStringList& oldNames, const QStringList& newNames,
                                int frameId) const override
    {
        return new CmdGroupFileListRenameOf<FrmT, TextsT>(dpath, oldNames, newNames, frameId);
    }
    CmdBase* makeFileMoveBetweenDir(const QString& fromPath, const QString& toPath, const QStringList& names,
                                    int frameId) const override
    {
        return new CmdGroupFileMoveBetweenDirOf<FrmT, TextsT>(fromPath, toPath, names, frameId);
    }
    CmdBase* makeFileRename(const QString& dpath, const QString& oldName, const QString& newName,
                            int frameId) const override
    {
        return new CmdGroupFileRenameOf<FrmT, TextsT>(dpath, oldName, newName, frameId);
    }
};
