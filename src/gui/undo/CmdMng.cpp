#include "gui/undo/CmdMng.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdFamilies.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/FrmRegistry.h"

#include <QUndoCommand>

#include <map>

namespace {

CmdMng* theMng = nullptr;

// The command families by mode number.
std::map<int, std::unique_ptr<CmdMaker>>& makers()
{
    static std::map<int, std::unique_ptr<CmdMaker>> table = CmdFamilies::builtIn();
    return table;
}

const CmdMaker* makerOf(int mode)
{
    const auto it = makers().find(mode);
    return it == makers().end() ? nullptr : it->second.get();
}

void logFailed(const char* what, const CmdBase& cmd)
{
    AuxLog::warning(QStringLiteral("CmdMng: %1 failed: %2").arg(QLatin1String(what), cmd.text()));
}

// The commands of one user action as one command: undone newest first, redone oldest first;
// a part that fails is logged and the others still run.
class CmdAction : public CmdBase
{
public:
    explicit CmdAction(std::vector<CmdBase*>&& taken)
    {
        parts.reserve(taken.size());
        for (CmdBase* part : taken)
            parts.emplace_back(part);
        taken.clear();
    }
    bool redo() override
    {
        const CmdMng::Batch batch;
        bool ok = true;
        for (const std::unique_ptr<CmdBase>& part : parts) {
            if (!part->redo()) {
                logFailed("redo", *part);
                ok = false;
            }
        }
        return ok;
    }
    bool undo() override
    {
        const CmdMng::Batch batch;
        bool ok = true;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!(*it)->undo()) {
                logFailed("undo", **it);
                ok = false;
            }
        }
        return ok;
    }
    QString text() const override
    {
        // for the log only: the first part stands for the action
        return QStringLiteral("%1 and %2 more").arg(parts.front()->text()).arg(parts.size() - 1);
    }

private:
    std::vector<std::unique_ptr<CmdBase>> parts; // never empty
};

// One entry of the stack: owns its command and keeps what its last redo or undo answered.
class CmdEntry : public QUndoCommand
{
public:
    // The command's first redo has run already (and succeeded): the push does not run it again.
    // An action's command logs its failed parts itself.
    CmdEntry(CmdBase* cmd, bool logsItself) : cmd(cmd), logsItself(logsItself) {}

    void redo() override
    {
        if (skipRedo) {
            skipRedo = false;
            return;
        }
        ok = cmd->redo();
        if (!ok && !logsItself)
            logFailed("redo", *cmd);
    }
    void undo() override
    {
        ok = cmd->undo();
        if (!ok && !logsItself)
            logFailed("undo", *cmd);
    }
    bool lastResult() const { return ok; }

private:
    std::unique_ptr<CmdBase> cmd;
    const bool logsItself;
    bool skipRedo = true;
    bool ok = true;
};

} // namespace

CmdMng::CmdMng() : depth(qMax(1, IniMng::getInt(IniKey::CMD_STACK_SIZE)))
{
    // A depth below 1 would trim the pushed command itself; QUndoStack would read 0 as "no limit".
    stack.setUndoLimit(depth);
}

CmdMng::~CmdMng()
{
    stack.clear();
    qDeleteAll(collected);
}

CmdMng* CmdMng::instance()
{
    if (!theMng)
        theMng = new CmdMng();
    return theMng;
}

void CmdMng::shutdown()
{
    FrmRegistries::releaseAll();
    delete theMng;
    theMng = nullptr;
}

bool CmdMng::push(CmdBase* cmd)
{
    return instance()->pushCmd(cmd);
}

bool CmdMng::undo(int n)
{
    return instance()->undoCmds(n);
}

bool CmdMng::redo(int n)
{
    return instance()->redoCmds(n);
}

bool CmdMng::canUndo()
{
    return instance()->stack.canUndo();
}

bool CmdMng::canRedo()
{
    return instance()->stack.canRedo();
}

int CmdMng::undoCount()
{
    return instance()->stack.index();
}

int CmdMng::redoCount()
{
    const QUndoStack& s = instance()->stack;
    return s.count() - s.index();
}

void CmdMng::clear()
{
    instance()->clearCmds();
}

void CmdMng::modeEntriesRebuilt()
{
    instance()->clearCmds();
}

int CmdMng::maxDepth()
{
    return instance()->depth;
}

bool CmdMng::pushCmd(CmdBase* cmd)
{
    if (!cmd) {
        AuxLog::warning(QStringLiteral("CmdMng::push: no command"));
        return false;
    }
    // The first redo runs before the lists change: a failed one leaves nothing to undo (its
    // target has rolled back what it began, or never began).
    if (!cmd->redo()) {
        AuxLog::warning(QStringLiteral("CmdMng: redo failed, nothing pushed: %1").arg(cmd->text()));
        delete cmd;
        emit sig_updateMenuEdit();
        return false;
    }
    if (actionDepth > 0) {
        collected.push_back(cmd);
        return true;
    }
    // QUndoStack::push deletes the redo list, appends and trims to the limit (the entry skips
    // the redo that has run already); the limit is at least 1, so the trim never meets the
    // new command.
    stack.push(new CmdEntry(cmd, false));
    emit sig_updateMenuEdit();
    return true;
}

CmdMng::Action::Action()
{
    instance()->beginAction();
}

CmdMng::Action::~Action()
{
    // a shutdown meanwhile took the collected commands with the manager
    if (theMng)
        theMng->endAction();
}

void CmdMng::beginAction()
{
    if (actionDepth++ == 0 && batchDepth++ == 0)
        emit sig_actionBegins();
}

void CmdMng::endAction()
{
    if (actionDepth <= 0 || --actionDepth > 0)
        return;
    fileCollected();
    if (batchDepth > 0 && --batchDepth == 0)
        emit sig_actionEnds();
    emit sig_updateMenuEdit();
}

CmdMng::Batch::Batch()
{
    CmdMng* m = instance();
    if (m->batchDepth++ == 0)
        emit m->sig_actionBegins();
}

CmdMng::Batch::~Batch()
{
    // a shutdown meanwhile took the manager
    if (theMng && theMng->batchDepth > 0 && --theMng->batchDepth == 0)
        emit theMng->sig_actionEnds();
}

void CmdMng::fileCollected()
{
    if (collected.empty())
        return;
    // one part needs no wrapper; the entry takes the place of a single push either way
    CmdBase* cmd = nullptr;
    bool logsItself = false;
    if (collected.size() == 1) {
        cmd = collected.front();
    } else {
        cmd = new CmdAction(std::move(collected));
        logsItself = true;
    }
    collected.clear();
    stack.push(new CmdEntry(cmd, logsItself));
}

bool CmdMng::undoCmds(int n)
{
    fileCollected();
    const int k = (n < 0 || n > stack.index()) ? stack.index() : n;
    bool ok = true;
    for (int i = 0; i < k; ++i) {
        stack.undo();
        ok = lastResultAt(stack.index()) && ok;
    }
    emit sig_updateMenuEdit();
    return ok;
}

bool CmdMng::redoCmds(int n)
{
    // a redo list is gone once an open action has pushed anything: filing it drops the list
    fileCollected();
    const int held = stack.count() - stack.index();
    const int k = (n < 0 || n > held) ? held : n;
    bool ok = true;
    for (int i = 0; i < k; ++i) {
        stack.redo();
        ok = lastResultAt(stack.index() - 1) && ok;
    }
    emit sig_updateMenuEdit();
    return ok;
}

void CmdMng::clearCmds()
{
    stack.clear();
    qDeleteAll(collected);
    collected.clear();
    emit sig_updateMenuEdit();
}

bool CmdMng::lastResultAt(int index) const
{
    return static_cast<const CmdEntry*>(stack.command(index))->lastResult();
}

void CmdMng::setMaker(int mode, std::unique_ptr<CmdMaker> maker)
{
    makers()[mode] = std::move(maker);
}

void CmdMng::registerFrm(int mode, QFrame* frame, int frameId)
{
    if (const CmdMaker* maker = makerOf(mode))
        maker->registerFrm(frame, frameId);
    else
        AuxLog::warning(QStringLiteral("CmdMng::registerFrm: mode %1 has no undo commands, frame id %2 not registered")
                            .arg(mode)
                            .arg(frameId));
}

template <class Make> bool CmdMng::pushMade(const char* factory, int mode, Make&& make)
{
    const CmdMaker* maker = makerOf(mode);
    CmdBase* cmd = maker ? make(*maker) : nullptr;
    if (!cmd) {
        AuxLog::warning(QStringLiteral("CmdMng::%1: mode %2 has no such command, nothing pushed")
                            .arg(QLatin1String(factory))
                            .arg(mode));
        return false;
    }
    return push(cmd);
}

bool CmdMng::pushNodeDelete(int mode, QString path, int frameId, int side)
{
    return pushMade("pushNodeDelete", mode, [&](const CmdMaker& m) { return m.makeNodeDelete(path, frameId, side); });
}

bool CmdMng::pushNodeDeleteList(int mode, const NodeDeleteList& entries, int frameId)
{
    return pushMade("pushNodeDeleteList", mode,
                    [&](const CmdMaker& m) { return m.makeNodeDeleteList(entries, frameId); });
}

bool CmdMng::pushNodeRename(int mode, QString oldPath, QString newPath, int frameId)
{
    return pushMade("pushNodeRename", mode,
                    [&](const CmdMaker& m) { return m.makeNodeRename(oldPath, newPath, frameId); });
}

bool CmdMng::pushDirDelete(int mode, QString dpath, int frameId, int side)
{
    return pushMade("pushDirDelete", mode, [&](const CmdMaker& m) { return m.makeDirDelete(dpath, frameId, side); });
}

bool CmdMng::pushDirRename(int mode, QString oldPath, QString newPath, int frameId)
{
    return pushMade("pushDirRename", mode,
                    [&](const CmdMaker& m) { return m.makeDirRename(oldPath, newPath, frameId); });
}

bool CmdMng::pushDirSwap(int mode, QString pathA, QString pathB, int frameId)
{
    return pushMade("pushDirSwap", mode, [&](const CmdMaker& m) { return m.makeDirSwap(pathA, pathB, frameId); });
}

bool CmdMng::pushFileDelete(int mode, QString dpath, QString fname, int frameId, int side)
{
    return pushMade("pushFileDelete", mode,
                    [&](const CmdMaker& m) { return m.makeFileDelete(dpath, fname, frameId, side); });
}

bool CmdMng::pushFileListRename(int mode, QString dpath, QStringList oldNameList, QStringList newNameList, int frameId)
{
    return pushMade("pushFileListRename", mode,
                    [&](const CmdMaker& m) { return m.makeFileListRename(dpath, oldNameList, newNameList, frameId); });
}

bool CmdMng::pushFileMoveBetweenDir(int mode, QString fromPath, QString toPath, QStringList fnameList, int frameId)
{
    return pushMade("pushFileMoveBetweenDir", mode,
                    [&](const CmdMaker& m) { return m.makeFileMoveBetweenDir(fromPath, toPath, fnameList, frameId); });
}

bool CmdMng::pushFileRename(int mode, QString dpath, QString oldName, QString newName, int frameId)
{
    return pushMade("pushFileRename", mode,
                    [&](const CmdMaker& m) { return m.makeFileRename(dpath, oldName, newName, frameId); });
}
