#pragma once

// The tools of the tests of a large delete from a result frame (GUI tests only): the rows of
// the table as texts, the texts a signal carried, and a Stop pressed in the frame's progress
// box while the moves run.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "gui/frames/FrmResult.h"
#include "gui/undo/CmdMng.h"

#include <QDir>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>

#include <atomic>

namespace TestSupport {

// The settings of a delete test, from fresh: English texts, the bin folder and a new dust box
// (its folders one by one) in tmp, one row per edge and no row cap, the table sorted, the self
// side compared. The process's run folder in that dust box, or empty when it was not made.
inline QString deleteTestSettings(const QTemporaryDir& tmp)
{
    IniMng::release();
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::LANG, "en");
    ini->setString(IniKey::BIN_DIR, tmp.path());
    ini->setString(IniKey::EXPLORER_PATH, QString());
    ini->setInt(IniKey::VIEW_NODE_NAME, 1);
    ini->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
    ini->setBool(IniKey::TABLE_SORT, true);
    ini->setInt(IniKey::COMP_TYPE, 1);
    static int n = 0;
    const QString box = tmp.filePath(QStringLiteral("dust%1").arg(++n));
    if (!QDir().mkpath(box))
        return {};
    ini->setBool(IniKey::B_UNION_DUST, true);
    ini->setString(IniKey::DUST_PATH, box);
    return box + "/" + DustBox::runName();
}

// The end of each delete test: no move hook, no commands, the log closed, the settings gone.
inline void deleteTestCleanup()
{
    AuxFile::setBeforePlaceHook({});
    CmdMng::shutdown();
    AuxLog::close();
    IniMng::release();
}

// A result frame of class F (frame id 0) that says yes to the last-copy question, should one
// come.
template <class F> class LastCopyYes : public F
{
public:
    LastCopyYes() : F(0) {}

protected:
    bool askLastCopy(const QString&, const QString&) override { return true; }
};

// Every row as "A|B|key", in table order.
inline QStringList tableRows(QTableWidget* t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r) {
        out << t->item(r, FrmColumn::NameNA)->text() + "|" + t->item(r, FrmColumn::NameNB)->text() + "|" +
                   t->item(r, FrmColumn::NameE)->text();
    }
    return out;
}

// The first argument of each signal the spy caught, as text.
inline QStringList spiedTexts(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

// Before the stopAt-th move the moving thread waits until the window has clicked Stop in the
// frame's progress box; boxShown tells whether the box showed then. The hook stays until the
// object goes.
class StopAtMove
{
public:
    StopAtMove(FrmResult* frame, int stopAt)
    {
        AuxFile::setBeforePlaceHook([this, frame, stopAt](const QString&) {
            if (++placed != stopAt)
                return;
            QMetaObject::invokeMethod(
                frame,
                [this, frame] {
                    if (QProgressDialog* box = frame->moveProgress) {
                        boxShown = box->isVisible();
                        if (QPushButton* stop = box->findChild<QPushButton*>())
                            stop->click();
                    }
                    pressed.release();
                },
                Qt::QueuedConnection);
            pressed.tryAcquire(1, 20000);
        });
    }
    ~StopAtMove() { AuxFile::setBeforePlaceHook({}); }
    StopAtMove(const StopAtMove&) = delete;
    StopAtMove& operator=(const StopAtMove&) = delete;

    std::atomic<bool> boxShown{false};

private:
    std::atomic<int> placed{0};
    QSemaphore pressed;
};

} // namespace TestSupport
