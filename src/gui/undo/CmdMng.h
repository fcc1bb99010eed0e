#pragma once

// The process-wide keeper of the undo and redo lists, driven by the main window's Edit menu.
// A pushed command runs its redo at once and goes to the end of the undo list, which keeps at
// most the max depth (CMD_STACK_SIZE when the manager is created, at least 1) newest commands;
// a push also deletes every command that was undone. Undo moves commands from the end of the
// undo list to the end of the redo list, redo moves them back; a command that reports failure
// moves all the same. sig_updateMenuEdit follows every change of the lists.
//
// The lists are a QUndoStack: the commands up to its index form the undo list (oldest first),
// the ones after it the redo list.
//
// The factories build the command of a mode through the mode's CmdMaker (see CmdMaker.h).
//
// One user action, one undo step: while an Action is open, each command pushed runs its redo at
// once as always, but the ones that succeed are collected instead of going onto the undo list
// one by one. When the outermost Action closes, the collected commands go onto the undo list as
// one entry (nothing when none succeeded): its undo reverses the parts newest first, its redo
// repeats them oldest first, and a part that fails is logged (its frame tells the user) while
// the others still run. So the max depth counts user actions, however many files each moved.
//
// GUI thread only; no lock. Commands call frame operations that take the frame's own lock, so
// nothing may push, undo or redo while it holds a frame's lock.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include "gui/undo/NodeDelete.h"

#include <memory>
#include <vector>

class CmdBase;
class CmdMaker;
class QFrame;

class CmdMng : public QObject
{
    Q_OBJECT
public:
    // The manager, created on first use (max depth read from CMD_STACK_SIZE, both lists empty).
    static CmdMng* instance();
    // Releases every frame registry and destroys the manager with the commands it holds; a later
    // instance() creates a new one.
    static void shutdown();

    // Takes cmd over and runs its redo. When the redo succeeds, deletes the redo list, appends
    // cmd to the undo list and trims that to the max depth (never reaching cmd). When it fails,
    // cmd is deleted and both lists stay as they were: an edit that could not be made (a swap
    // refused while a search runs, a rename onto a taken name) leaves nothing that a later
    // Undo could perform. Answers the redo's result; a null command is refused.
    static bool push(CmdBase* cmd);
    // Undoes the n newest commands (every one for n negative or larger than the list), newest
    // first; false when any of them failed. Signals once, also for n = 0.
    static bool undo(int n);
    // The mirror of undo over the redo list (the most recently undone first); no trimming.
    static bool redo(int n);
    static bool canUndo();
    static bool canRedo();
    static int undoCount();
    static int redoCount();
    // Deletes every command of the undo list (oldest first), then of the redo list; signals once.
    static void clear();
    // The main window calls this when it rebuilds its mode entries ("Default Option"): the new
    // frames take the ids of the old ones, so no command of an old frame may run on them. Both
    // lists are emptied as by clear().
    static void modeEntriesRebuilt();

    // The max depth this manager was created with.
    static int maxDepth();

    // Opens one user action for its lifetime (see the header comment). Actions nest: an inner
    // one joins the outermost. An undo, redo or clear while one is open first files what it
    // has collected so far as one entry (clear deletes it), and the action goes on collecting.
    class Action
    {
    public:
        Action();
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;
    };

    // Installs the command family of a mode number (replacing an earlier one). The families
    // belong to the process, not to one manager: they outlive shutdown().
    static void setMaker(int mode, std::unique_ptr<CmdMaker> maker);
    // Files frame at frameId in the registry of the mode's frame class (null when frame is of
    // another class); a mode without a family stores nothing.
    static void registerFrm(int mode, QFrame* frame, int frameId);

    // The factories: build the mode's command from the arguments and push it; the answer is
    // push's, or false (nothing pushed, a log line) when the mode has no such command.
    static bool pushNodeDelete(int mode, QString path, int frameId, int side);
    static bool pushNodeRename(int mode, QString oldPath, QString newPath, int frameId);
    static bool pushNodeDeleteList(int mode, const NodeDeleteList& entries, int frameId);
    static bool pushDirDelete(int mode, QString dpath, int frameId, int side);
    static bool pushDirRename(int mode, QString oldPath, QString newPath, int frameId);
    static bool pushDirSwap(int mode, QString pathA, QString pathB, int frameId);
    static bool pushFileDelete(int mode, QString dpath, QString fname, int frameId, int side);
    static bool pushFileListRename(int mode, QString dpath, QStringList oldNameList, QStringList newNameList,
                                   int frameId);
    static bool pushFileMoveBetweenDir(int mode, QString fromPath, QString toPath, QStringList fnameList, int frameId);
    static bool pushFileRename(int mode, QString dpath, QString oldName, QString newName, int frameId);

    // Opens a stretch of work of many commands for its lifetime: an open Action, or the undo
    // or redo of one that holds several commands. sig_actionBegins goes out when the outermost
    // opens and sig_actionEnds when it closes, so that a frame can keep its table from sorting
    // again after each part.
    class Batch
    {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

signals:
    void sig_updateMenuEdit();
    void sig_actionBegins();
    void sig_actionEnds();

private:
    CmdMng();
    ~CmdMng() override;

    bool pushCmd(CmdBase* cmd);
    bool undoCmds(int n);
    bool redoCmds(int n);
    void clearCmds();
    bool lastResultAt(int index) const;
    void beginAction();
    void endAction();
    // Puts what the open action has collected onto the undo list as one entry, if anything.
    void fileCollected();

    template <class Make> static bool pushMade(const char* factory, int mode, Make&& make);

    const int depth;
    QUndoStack stack;
    int actionDepth = 0;             // open Actions
    int batchDepth = 0;              // open Batches
    std::vector<CmdBase*> collected; // owned: what the open action has done, oldest first
};
