#pragma once

// The two commands of a file mode (a file into the dust box, a file renamed) over the mode's
// frame class FrmT, and the family that builds them. A mode's commands are these templates
// with the frame class filled in and text() given (CmdFileModes.h); the frame class serves
//   bool redoNodeDelete(const QString& path, QString& dustPath, KeptEdges& edges, int side);
//   bool undoNodeDelete(QString& path, const QString& dustPath, const KeptEdges& edges, int side);
//   bool redoNodeRename(const QString& oldPath, QString& newPath);
//   bool undoNodeRename(QString& oldPath, const QString& newPath);
//   bool redoNodeDeleteList(NodeDeleteList& entries);
//   bool undoNodeDeleteList(NodeDeleteList& entries);
// The fields passed by reference are the command's own: the frame writes back the values it
// really produced (the place in the dust box, the edges the node had when it went, the path a
// file came back to, the path a rename gave), and the reverse step starts from them. A frame
// that is gone answers nothing: the step fails (FrmRegistry::call).

#include "data/KeptEdge.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/FrmRegistry.h"
#include "gui/undo/NodeDelete.h"

#include <QString>

template <class FrmT> class CmdNodeDeleteOf : public CmdBase
{
public:
    CmdNodeDeleteOf(const QString& path, int frameId, int side) : path(path), frameId(frameId), side(side) {}

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& frm) { return frm.redoNodeDelete(path, dustPath, edges, side); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& frm) { return frm.undoNodeDelete(path, dustPath, edges, side); });
    }

    QString path;     // the file; an undo writes back the path it really came back to
    QString dustPath; // where it lies in the dust box; empty until the first redo
    KeptEdges edges;  // the node's edges as a redo found them; an undo files them again
    int frameId;
    int side; // of the node when the command was made: 1 self, 2 query, 0 neither
};

// Many files into the dust box as one command (one user action). The first redo keeps only
// the entries whose files it moved (a batch stopped part way undoes exactly what moved) and
// succeeds when any moved; later redos and undos move whatever each entry says is still to
// move, and succeed only when all of it moved. SingleT, the mode's command
// for one file, gives the text.
template <class FrmT, class SingleT> class CmdNodeDeleteListOf : public CmdBase
{
public:
    CmdNodeDeleteListOf(const NodeDeleteList& entries, int frameId) : entries(entries), frameId(frameId) {}

    bool redo() override
    {
        const bool ok =
            FrmRegistry<FrmT>::call(frameId, text(), [this](FrmT& frm) { return frm.redoNodeDeleteList(entries); });
        if (!everDone) {
            everDone = true;
            NodeDeleteList moved;
            for (const NodeDelete& e : qAsConst(entries)) {
                if (e.inDust)
                    moved.append(e);
            }
            entries.swap(moved);
            // what moved is pushed as the step even when the rest could not move (told by the frame)
            return !entries.isEmpty();
        }
        return ok;
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(), [this](FrmT& frm) { return frm.undoNodeDeleteList(entries); });
    }
    QString text() const override
    {
        if (entries.isEmpty())
            return QStringLiteral("no files");
        const QString first = SingleT(entries.first().path, frameId, entries.first().side).text();
        return QStringLiteral("%1 and %2 more").arg(first).arg(entries.size() - 1);
    }

    NodeDeleteList entries;
    int frameId;

private:
    bool everDone = false;
};

template <class FrmT> class CmdNodeRenameOf : public CmdBase
{
public:
    CmdNodeRenameOf(const QString& oldPath, const QString& newPath, int frameId)
        : oldPath(oldPath), newPath(newPath), frameId(frameId)
    {
    }

    bool redo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& frm) { return frm.redoNodeRename(oldPath, newPath); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmT>::call(frameId, text(),
                                       [this](FrmT& frm) { return frm.undoNodeRename(oldPath, newPath); });
    }

    QString oldPath; // an undo writes back the path the file really got back
    QString newPath; // a redo writes back the absolute path the file really got
    int frameId;
};

// The family of a file mode: its frames filed in FrmRegistry<FrmT>, its two commands built.
template <class FrmT, class DeleteT, class RenameT> class CmdFileMakerOf : public CmdMakerOf<FrmT>
{
public:
    CmdBase* makeNodeDeleteList(const NodeDeleteList& entries, int frameId) const override
    {
        return new CmdNodeDeleteListOf<FrmT, DeleteT>(entries, frameId);
    }
    CmdBase* makeNodeDelete(const QString& path, int frameId, int side) const override
    {
        return new DeleteT(path, frameId, side);
    }
    CmdBase* makeNodeRename(const QString& oldPath, const QString& newPath, int frameId) const override
    {
        return new RenameT(oldPath, newPath, frameId);
    }
};
