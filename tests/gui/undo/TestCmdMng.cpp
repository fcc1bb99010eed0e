#include "core/IniMng.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/CmdMng.h"
#include "gui/undo/FrmRegistry.h"

#include <QFrame>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// What the probe commands did, in order: "redo a", "undo a", "delete a".
QStringList journal;

QStringList entries(const QString& verb, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names)
        out << verb + " " + name;
    return out;
}

QStringList deletesIn(const QStringList& lines)
{
    return lines.filter(QRegularExpression("^delete "));
}

// A command that only writes down what happens to it. redoOk answers every redo after the
// first, which answers firstRedoOk.
class CmdProbe : public CmdBase
{
public:
    explicit CmdProbe(const QString& name, bool redoOk = true, bool undoOk = true, bool firstRedoOk = true)
        : name(name), redoOk(redoOk), undoOk(undoOk), firstRedoOk(firstRedoOk)
    {
    }
    ~CmdProbe() override { journal << "delete " + name; }
    bool redo() override
    {
        journal << "redo " + name;
        const bool ok = redone ? redoOk : firstRedoOk;
        redone = true;
        return ok;
    }
    bool undo() override
    {
        journal << "undo " + name;
        return undoOk;
    }
    QString text() const override { return name; }

private:
    QString name;
    bool redoOk;
    bool undoOk;
    bool firstRedoOk;
    bool redone = false;
};

// A result frame as its commands see it: a list of paths that they add and take away.
class FrmProbe : public QFrame
{
public:
    using QFrame::QFrame;
    bool add(const QString& path)
    {
        ++calls;
        if (paths.contains(path))
            return false;
        paths << path;
        return true;
    }
    bool remove(const QString& path)
    {
        ++calls;
        return paths.removeOne(path);
    }
    QStringList paths;
    int calls = 0;
};

class FrmOther : public QFrame
{
};

// A command that holds a path and the id of its frame: redo adds the path there, undo takes it away.
class CmdProbeAdd : public CmdBase
{
public:
    CmdProbeAdd(const QString& path, int frameId) : path(path), frameId(frameId) {}
    bool redo() override
    {
        return FrmRegistry<FrmProbe>::call(frameId, text(), [this](FrmProbe& frm) { return frm.add(path); });
    }
    bool undo() override
    {
        return FrmRegistry<FrmProbe>::call(frameId, text(), [this](FrmProbe& frm) { return frm.remove(path); });
    }
    QString text() const override { return "Probe Add " + path; }

private:
    QString path;
    int frameId;
};

constexpr int PROBE_MODE = 17; // the probe family: every kind of command
constexpr int BARE_MODE = 13;  // a family without commands, frames of another class
constexpr int NO_MODE = 5;     // no family at all

// Node delete adds the path to the frame; every other factory builds a probe named after its
// kind and arguments.
class MakerProbe : public CmdMakerOf<FrmProbe>
{
public:
    CmdBase* makeNodeDelete(const QString& path, int frameId, int) const override
    {
        return new CmdProbeAdd(path, frameId);
    }
    CmdBase* makeNodeRename(const QString& oldPath, const QString& newPath, int frameId) const override
    {
        return named({"nodeRename", oldPath, newPath}, frameId);
    }
    CmdBase* makeDirDelete(const QString& dpath, int frameId, int side) const override
    {
        return named({"dirDelete", dpath, QString::number(side)}, frameId);
    }
    CmdBase* makeDirRename(const QString& oldPath, const QString& newPath, int frameId) const override
    {
        return named({"dirRename", oldPath, newPath}, frameId);
    }
    CmdBase* makeDirSwap(const QString& pathA, const QString& pathB, int frameId) const override
    {
        return named({"dirSwap", pathA, pathB}, frameId);
    }
    CmdBase* makeFileDelete(const QString& dpath, const QString& fname, int frameId, int side) const override
    {
        return named({"fileDelete", dpath, fname, QString::number(side)}, frameId);
    }
    CmdBase* makeFileListRename(const QString& dpath, const QStringList& oldNameList, const QStringList& newNameList,
                                int frameId) const override
    {
        return named({"fileListRename", dpath, oldNameList.join(","), newNameList.join(",")}, frameId);
    }
    CmdBase* makeFileMoveBetweenDir(const QString& fromPath, const QString& toPath, const QStringList& fnameList,
                                    int frameId) const override
    {
        return named({"fileMove", fromPath, toPath, fnameList.join(",")}, frameId);
    }
    CmdBase* makeFileRename(const QString& dpath, const QString& oldName, const QString& newName,
                            int frameId) const override
    {
        return named({"fileRename", dpath, oldName, newName}, frameId);
    }

private:
    static CmdBase* named(QStringList parts, int frameId)
    {
        parts << QString::number(frameId);
        return new CmdProbe(parts.join(" "));
    }
};

class MakerBare : public CmdMakerOf<FrmOther>
{
};

// Pushes a probe command per name, in order.
void pushAll(const QStringList& names)
{
    for (const QString& name : names)
        QVERIFY(CmdMng::push(new CmdProbe(name)));
}

// Every factory once, for mode.
QList<bool> pushEveryKind(int mode)
{
    return {CmdMng::pushNodeDelete(mode, "/d/a.jpg", 3, 1),
            CmdMng::pushNodeRename(mode, "/d/a.jpg", "/d/b.jpg", 3),
            CmdMng::pushDirDelete(mode, "/g/x.zip", 3, 2),
            CmdMng::pushDirRename(mode, "/g/x", "/g/y", 3),
            CmdMng::pushDirSwap(mode, "/p/x.zip", "/q/y", 3),
            CmdMng::pushFileDelete(mode, "/g/x", "sub/a.jpg", 3, 1),
            CmdMng::pushFileListRename(mode, "/g/x", {"a.jpg", "b.jpg"}, {"c.jpg", "d.jpg"}, 3),
            CmdMng::pushFileMoveBetweenDir(mode, "/g/x", "/g/y", {"a.jpg", "b.jpg"}, 3),
            CmdMng::pushFileRename(mode, "/g/x", "a.jpg", "b.jpg", 3)};
}

} // namespace

class TestCmdMng : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        CmdMng::setMaker(PROBE_MODE, std::make_unique<MakerProbe>());
        CmdMng::setMaker(BARE_MODE, std::make_unique<MakerBare>());
    }
    void cleanup()
    {
        CmdMng::shutdown();
        IniMng::release();
        journal.clear();
    }

    void pushTrimsToTheStackSize_data()
    {
        QTest::addColumn<int>("stackSize");
        QTest::addColumn<int>("pushes");
        QTest::addColumn<int>("kept");
        QTest::newRow("ten held, an eleventh push") << 10 << 11 << 10;
        QTest::newRow("exactly full") << 10 << 10 << 10;
        QTest::newRow("depth above the pushes") << 50 << 4 << 4;
        QTest::newRow("one") << 1 << 3 << 1;
        QTest::newRow("zero counts as one") << 0 << 3 << 1;
        QTest::newRow("negative counts as one") << -4 << 3 << 1;
    }
    void pushTrimsToTheStackSize()
    {
        QFETCH(int, stackSize);
        QFETCH(int, pushes);
        QFETCH(int, kept);
        IniMng::instance()->setInt(IniKey::CMD_STACK_SIZE, stackSize);
        QStringList names;
        for (int i = 0; i < pushes; ++i)
            names << QString("c%1").arg(i);
        pushAll(names);

        QCOMPARE(CmdMng::maxDepth(), qMax(1, stackSize));
        QCOMPARE(CmdMng::undoCount(), kept);
        // every push ran its redo; only the oldest were deleted, oldest first
        QCOMPARE(journal.filter(QRegularExpression("^redo ")), entries("redo", names));
        QCOMPARE(deletesIn(journal), entries("delete", names.mid(0, pushes - kept)));

        // what is left are the newest, the newest last
        journal.clear();
        QVERIFY(CmdMng::undo(-1));
        QStringList newestFirst = names.mid(pushes - kept);
        std::reverse(newestFirst.begin(), newestFirst.end());
        QCOMPARE(journal, entries("undo", newestFirst));
    }

    void maxDepthIsReadOnceAtCreation()
    {
        QCOMPARE(CmdMng::maxDepth(), 10);
        IniMng::instance()->setInt(IniKey::CMD_STACK_SIZE, 2);
        pushAll({"a", "b", "c", "d"});
        QCOMPARE(CmdMng::undoCount(), 4);
        CmdMng::shutdown();
        QCOMPARE(CmdMng::maxDepth(), 2);
    }

    void pushDeletesTheRedoList()
    {
        pushAll({"a", "b", "c"});
        CmdMng::undo(2);
        QVERIFY(CmdMng::canRedo());
        journal.clear();
        pushAll({"d"});
        QVERIFY(!CmdMng::canRedo());
        QCOMPARE(CmdMng::redoCount(), 0);
        QCOMPARE(deletesIn(journal), entries("delete", {"c", "b"}));
        journal.clear();
        CmdMng::undo(-1);
        QCOMPARE(journal, entries("undo", {"d", "a"}));
    }

    void undoCount_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("undone");
        QTest::newRow("-1 undoes all") << -1 << QStringList{"c", "b", "a"};
        QTest::newRow("more than held") << 5 << QStringList{"c", "b", "a"};
        QTest::newRow("two of three") << 2 << QStringList{"c", "b"};
        QTest::newRow("zero changes nothing") << 0 << QStringList{};
    }
    void undoCount()
    {
        QFETCH(int, n);
        QFETCH(QStringList, undone);
        pushAll({"a", "b", "c"});
        journal.clear();
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        QVERIFY(CmdMng::undo(n));
        QCOMPARE(journal, entries("undo", undone));
        QCOMPARE(CmdMng::undoCount(), 3 - undone.size());
        QCOMPARE(CmdMng::redoCount(), undone.size());
        QCOMPARE(spy.count(), 1);
    }

    void redoCount_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("redone");
        QTest::newRow("-1 redoes all, last undone first") << -1 << QStringList{"a", "b", "c"};
        QTest::newRow("more than held") << 7 << QStringList{"a", "b", "c"};
        QTest::newRow("one") << 1 << QStringList{"a"};
        QTest::newRow("zero changes nothing") << 0 << QStringList{};
    }
    void redoCount()
    {
        QFETCH(int, n);
        QFETCH(QStringList, redone);
        pushAll({"a", "b", "c"});
        CmdMng::undo(-1);
        journal.clear();
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        QVERIFY(CmdMng::redo(n));
        QCOMPARE(journal, entries("redo", redone));
        QCOMPARE(CmdMng::undoCount(), redone.size());
        QCOMPARE(CmdMng::redoCount(), 3 - redone.size());
        QCOMPARE(spy.count(), 1);
        // a redone command is back at the end of the undo list
        if (!redone.isEmpty()) {
            journal.clear();
            CmdMng::undo(1);
            QCOMPARE(journal, entries("undo", {redone.last()}));
        }
    }

    // A command that was made once and fails a later undo or redo moves between the lists all
    // the same.
    void failedCommandsStillMove()
    {
        pushAll({"a"});
        QVERIFY(CmdMng::push(new CmdProbe("b", false, false)));
        QCOMPARE(CmdMng::undoCount(), 2);
        pushAll({"c"});
        journal.clear();
        QVERIFY(!CmdMng::undo(-1));
        QCOMPARE(journal, entries("undo", {"c", "b", "a"}));
        QCOMPARE(CmdMng::redoCount(), 3);
        journal.clear();
        QVERIFY(!CmdMng::redo(-1));
        QCOMPARE(journal, entries("redo", {"a", "b", "c"}));
        QCOMPARE(CmdMng::undoCount(), 3);
        QVERIFY(CmdMng::undo(1)); // c alone succeeds
        QVERIFY(!CmdMng::push(nullptr));
        QCOMPARE(CmdMng::undoCount(), 2);
    }

    // An edit whose first redo fails leaves nothing to undo: it is deleted at once, the undo
    // list and the redo list stay as they were, and a later Undo reaches the edit before it.
    void failedFirstRedoPushesNothing()
    {
        pushAll({"a", "b"});
        QVERIFY(CmdMng::undo(1));
        journal.clear();
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        QVERIFY(!CmdMng::push(new CmdProbe("x", true, true, false)));
        QCOMPARE(journal, QStringList({"redo x", "delete x"}));
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(CmdMng::redoCount(), 1);
        QCOMPARE(spy.count(), 1);
        journal.clear();
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(journal, entries("undo", {"a"}));
    }

    // One user action is one entry of the undo list, however many commands it pushed: with the
    // default depth of 10, twelve parts plus nine later pushes are all kept; undo runs the
    // parts newest first, redo oldest first.
    void actionIsOneStep()
    {
        QCOMPARE(CmdMng::maxDepth(), 10);
        QStringList parts;
        for (int i = 0; i < 12; ++i)
            parts << QString("p%1").arg(i);
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        {
            CmdMng::Action action;
            pushAll(parts);
            QCOMPARE(CmdMng::undoCount(), 0);
        }
        QCOMPARE(spy.count(), 1);
        QCOMPARE(CmdMng::undoCount(), 1);
        pushAll({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
        QCOMPARE(CmdMng::undoCount(), 10);
        QVERIFY(deletesIn(journal).isEmpty());

        journal.clear();
        QVERIFY(CmdMng::undo(-1));
        QStringList newestFirst = parts;
        std::reverse(newestFirst.begin(), newestFirst.end());
        QCOMPARE(journal, entries("undo", QStringList{"i", "h", "g", "f", "e", "d", "c", "b", "a"} + newestFirst));
        journal.clear();
        QVERIFY(CmdMng::redo(1));
        QCOMPARE(journal, entries("redo", parts));
        QCOMPARE(CmdMng::undoCount(), 1);

        // an eleventh action trims the first one whole
        journal.clear();
        pushAll({"x0", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9"});
        QCOMPARE(CmdMng::undoCount(), 10);
        QCOMPARE(deletesIn(journal).size(), 9 + 12); // the dropped redo list, then the action
        QStringList trimmed = deletesIn(journal).mid(9);
        trimmed.sort();
        QStringList expected = entries("delete", parts);
        expected.sort();
        QCOMPARE(trimmed, expected);
    }

    // The work of an action of many parts is framed once, from its first part to its last, so
    // that a frame can sort its table once: its push, its undo and its redo, nested actions
    // included. A single command is not framed.
    void actionIsFramedOnce()
    {
        CmdMng* m = CmdMng::instance();
        connect(m, &CmdMng::sig_actionBegins, m, [] { journal << "begins"; });
        connect(m, &CmdMng::sig_actionEnds, m, [] { journal << "ends"; });
        {
            CmdMng::Action outer;
            pushAll({"a"});
            {
                CmdMng::Action inner;
                pushAll({"b"});
            }
            pushAll({"c"});
        }
        QCOMPARE(journal, QStringList({"begins", "redo a", "redo b", "redo c", "ends"}));
        journal.clear();
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(journal, QStringList({"begins", "undo c", "undo b", "undo a", "ends"}));
        journal.clear();
        QVERIFY(CmdMng::redo(1));
        QCOMPARE(journal, QStringList({"begins", "redo a", "redo b", "redo c", "ends"}));
        journal.clear();
        pushAll({"d"});
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(journal, QStringList({"redo d", "undo d"}));
    }

    // The parts that fail their first redo are not kept; an action where none succeeded files
    // nothing and leaves the redo list alone. A part that fails a later undo or redo is
    // reported by the answer while the others still run.
    void actionKeepsTheSucceededParts()
    {
        pushAll({"a"});
        QVERIFY(CmdMng::undo(1));
        {
            CmdMng::Action action;
            QVERIFY(!CmdMng::push(new CmdProbe("x", true, true, false)));
        }
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(CmdMng::redoCount(), 1);

        journal.clear();
        {
            CmdMng::Action action;
            QVERIFY(CmdMng::push(new CmdProbe("p", true, true)));
            QVERIFY(!CmdMng::push(new CmdProbe("q", true, true, false)));
            QVERIFY(CmdMng::push(new CmdProbe("r", false, false)));
            QVERIFY(CmdMng::push(new CmdProbe("s", true, true)));
        }
        // the filed action drops the redo list, as a push does
        QCOMPARE(journal, QStringList({"redo p", "redo q", "delete q", "redo r", "redo s", "delete a"}));
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(CmdMng::redoCount(), 0);
        journal.clear();
        QVERIFY(!CmdMng::undo(1));
        QCOMPARE(journal, entries("undo", {"s", "r", "p"}));
        journal.clear();
        QVERIFY(!CmdMng::redo(1));
        QCOMPARE(journal, entries("redo", {"p", "r", "s"}));
    }

    // An inner action joins the outer one; an undo while an action is open first files what it
    // has collected, and the action goes on with a new entry.
    void actionsNestAndUndoFilesTheOpenOne()
    {
        {
            CmdMng::Action outer;
            pushAll({"a"});
            {
                CmdMng::Action inner;
                pushAll({"b"});
            }
            QCOMPARE(CmdMng::undoCount(), 0);
            pushAll({"c"});
            journal.clear();
            QVERIFY(CmdMng::undo(1));
            QCOMPARE(journal, entries("undo", {"c", "b", "a"}));
            pushAll({"d", "e"});
        }
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(CmdMng::redoCount(), 0);
        journal.clear();
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(journal, entries("undo", {"e", "d"}));
        {
            CmdMng::Action action;
            pushAll({"f"});
            CmdMng::clear();
            QCOMPARE(deletesIn(journal).last(), QString("delete f"));
        }
        QVERIFY(!CmdMng::canUndo());
    }

    void clearDeletesBothLists()
    {
        pushAll({"a", "b", "c"});
        CmdMng::undo(1);
        journal.clear();
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        CmdMng::clear();
        QCOMPARE(journal, entries("delete", {"a", "b", "c"}));
        QVERIFY(!CmdMng::canUndo());
        QVERIFY(!CmdMng::canRedo());
        QCOMPARE(spy.count(), 1);
    }

    // The window's slotUpdateMenuEdit reads canUndo and canRedo on every signal.
    void menuStateFollowsEveryChange()
    {
        QStringList seen;
        const QMetaObject::Connection c = connect(CmdMng::instance(), &CmdMng::sig_updateMenuEdit, this, [&seen]() {
            seen << QString(CmdMng::canUndo() ? "U" : "-") + (CmdMng::canRedo() ? "R" : "-");
        });
        CmdMng::undo(1);
        pushAll({"a"});
        CmdMng::undo(1);
        CmdMng::redo(1);
        CmdMng::undo(0);
        pushAll({"b"});
        CmdMng::undo(1);
        pushAll({"c"});
        CmdMng::undo(-1);
        CmdMng::clear();
        disconnect(c);
        QCOMPARE(seen, (QStringList{"--", "U-", "-R", "U-", "U-", "U-", "UR", "U-", "-R", "--"}));
    }

    void registryGrowsByTenPastItsEnd()
    {
        FrmProbe f3, f20, f5;
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 0);
        FrmRegistry<FrmProbe>::set(&f3, 3);
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 13);
        QCOMPARE(FrmRegistry<FrmProbe>::get(3), &f3);
        QCOMPARE(FrmRegistry<FrmProbe>::get(0), nullptr);
        QCOMPARE(FrmRegistry<FrmProbe>::get(12), nullptr);
        FrmRegistry<FrmProbe>::set(&f20, 20);
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 30);
        FrmRegistry<FrmProbe>::set(&f5, 5);
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 30);
        QCOMPARE(FrmRegistry<FrmProbe>::get(5), &f5);
        QCOMPARE(FrmRegistry<FrmProbe>::get(20), &f20);
        // outside the vector: no frame, and a negative id stores nothing
        QCOMPARE(FrmRegistry<FrmProbe>::get(30), nullptr);
        QCOMPARE(FrmRegistry<FrmProbe>::get(-1), nullptr);
        FrmRegistry<FrmProbe>::set(&f5, -2);
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 30);
        // each class has its own registry
        QCOMPARE(FrmRegistry<FrmOther>::size(), 0);
    }

    void registerFrmFilesByTheModesClass()
    {
        FrmProbe probe;
        FrmOther other;
        CmdMng::registerFrm(PROBE_MODE, &probe, 4);
        QCOMPARE(FrmRegistry<FrmProbe>::get(4), &probe);
        CmdMng::registerFrm(PROBE_MODE, &other, 2);
        QCOMPARE(FrmRegistry<FrmProbe>::get(2), nullptr);
        QCOMPARE(FrmRegistry<FrmOther>::size(), 0);
        CmdMng::registerFrm(PROBE_MODE, &other, 4); // a frame of another class replaces it by null
        QCOMPARE(FrmRegistry<FrmProbe>::get(4), nullptr);
        CmdMng::registerFrm(NO_MODE, &probe, 20);
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 14);
        CmdMng::registerFrm(BARE_MODE, &other, 1);
        QCOMPARE(FrmRegistry<FrmOther>::get(1), &other);
    }

    void registryForgetsDestroyedFrames()
    {
        auto* window = new QFrame;
        auto* owned = new FrmProbe(window);
        auto* single = new FrmProbe;
        FrmRegistry<FrmProbe>::set(owned, 2);
        FrmRegistry<FrmProbe>::set(single, 5);
        delete single;
        QCOMPARE(FrmRegistry<FrmProbe>::get(5), nullptr);
        QCOMPARE(FrmRegistry<FrmProbe>::get(2), owned);
        delete window; // the main window takes its frames with it
        QCOMPARE(FrmRegistry<FrmProbe>::get(2), nullptr);
    }

    void commandsReachTheirOwnFrame()
    {
        FrmProbe f2, f5;
        CmdMng::registerFrm(PROBE_MODE, &f2, 2);
        CmdMng::registerFrm(PROBE_MODE, &f5, 5);
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 12);
        QVERIFY(CmdMng::pushNodeDelete(PROBE_MODE, "/d/a.jpg", 2, 1));
        QVERIFY(CmdMng::pushNodeDelete(PROBE_MODE, "/d/b.jpg", 5, 1));
        QCOMPARE(f2.paths, QStringList{"/d/a.jpg"});
        QCOMPARE(f5.paths, QStringList{"/d/b.jpg"});
        QVERIFY(CmdMng::undo(-1));
        QVERIFY(f2.paths.isEmpty() && f5.paths.isEmpty());
        QVERIFY(CmdMng::redo(1));
        QCOMPARE(f2.paths, QStringList{"/d/a.jpg"}); // the same change again
        QVERIFY(f5.paths.isEmpty());
        QVERIFY(!CmdMng::push(new CmdProbeAdd("/d/a.jpg", 2))); // the frame's own refusal comes through
    }

    void commandOfADestroyedFrameAnswersFalse()
    {
        auto* frm = new FrmProbe;
        FrmProbe survivor;
        CmdMng::registerFrm(PROBE_MODE, frm, 3);
        CmdMng::registerFrm(PROBE_MODE, &survivor, 4);
        QVERIFY(CmdMng::pushNodeDelete(PROBE_MODE, "/d/a.jpg", 3, 1));
        delete frm;
        QVERIFY(!CmdMng::undo(1));
        QCOMPARE(CmdMng::redoCount(), 1); // moved all the same
        QVERIFY(!CmdMng::redo(1));
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(!CmdMng::pushNodeDelete(PROBE_MODE, "/d/b.jpg", 3, 1));
        QCOMPARE(survivor.calls, 0);
    }

    void rebuildingTheModeEntriesClearsTheLists()
    {
        auto* old = new FrmProbe;
        CmdMng::registerFrm(PROBE_MODE, old, 2);
        CmdMng::pushNodeDelete(PROBE_MODE, "/d/a.jpg", 2, 1);
        CmdMng::pushNodeDelete(PROBE_MODE, "/d/b.jpg", 2, 1);
        CmdMng::undo(1);
        // "Default Option": the old frame goes, a new one takes its id
        delete old;
        FrmProbe fresh;
        fresh.paths = QStringList{"/d/a.jpg", "/d/b.jpg"};
        CmdMng::registerFrm(PROBE_MODE, &fresh, 2);
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        CmdMng::modeEntriesRebuilt();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!CmdMng::canUndo());
        QVERIFY(!CmdMng::canRedo());
        CmdMng::undo(-1);
        CmdMng::redo(-1);
        QCOMPARE(fresh.calls, 0);
        QCOMPARE(fresh.paths, (QStringList{"/d/a.jpg", "/d/b.jpg"}));
    }

    void factoriesBuildTheModesCommands()
    {
        FrmProbe frm;
        CmdMng::registerFrm(PROBE_MODE, &frm, 3);
        QCOMPARE(pushEveryKind(PROBE_MODE), QVector<bool>(9, true).toList());
        QCOMPARE(frm.paths, QStringList{"/d/a.jpg"});
        QCOMPARE(journal, (QStringList{"redo nodeRename /d/a.jpg /d/b.jpg 3", "redo dirDelete /g/x.zip 2 3",
                                       "redo dirRename /g/x /g/y 3", "redo dirSwap /p/x.zip /q/y 3",
                                       "redo fileDelete /g/x sub/a.jpg 1 3",
                                       "redo fileListRename /g/x a.jpg,b.jpg c.jpg,d.jpg 3",
                                       "redo fileMove /g/x /g/y a.jpg,b.jpg 3", "redo fileRename /g/x a.jpg b.jpg 3"}));
        QCOMPARE(CmdMng::undoCount(), 9);
    }

    void factoriesWithoutACommandPushNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("family without these commands") << BARE_MODE;
        QTest::newRow("mode without a family") << NO_MODE;
    }
    void factoriesWithoutACommandPushNothing()
    {
        QFETCH(int, mode);
        pushAll({"a"});
        CmdMng::undo(1);
        QSignalSpy spy(CmdMng::instance(), &CmdMng::sig_updateMenuEdit);
        QCOMPARE(pushEveryKind(mode), QVector<bool>(9, false).toList());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(CmdMng::redoCount(), 1); // the redo list is untouched too
    }

    void shutdownReleasesTheManagerAndTheRegistries()
    {
        FrmProbe probe;
        FrmOther other;
        CmdMng::registerFrm(PROBE_MODE, &probe, 1);
        CmdMng::registerFrm(BARE_MODE, &other, 1);
        pushAll({"a", "b"});
        CmdMng::undo(1);
        journal.clear();
        CmdMng::shutdown();
        QCOMPARE(journal, entries("delete", {"a", "b"}));
        QCOMPARE(FrmRegistry<FrmProbe>::size(), 0);
        QCOMPARE(FrmRegistry<FrmOther>::size(), 0);
        QCOMPARE(FrmRegistry<FrmProbe>::get(1), nullptr);
        // a new manager, and the families are still there
        QVERIFY(!CmdMng::canUndo());
        CmdMng::registerFrm(PROBE_MODE, &probe, 1);
        QCOMPARE(FrmRegistry<FrmProbe>::get(1), &probe);
    }
};

QTEST_MAIN(TestCmdMng)
#include "TestCmdMng.moc"
