// The node and edge levels of the three file result frames: the six context-menu entries and
// the two level keys, on data sets built by hand.

#include "core/AuxEnum.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinFile.h"
#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"
#include "gui/undo/CmdMng.h"

#include "support/FileFrameModes.h"
#include "support/FileFrames.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using TestSupport::addFileModeColumn;
using TestSupport::fileModeName;
using TestSupport::ini;
using TestSupport::kFileModes;

namespace {

// What the level prompts are answered with, and what they were asked.
struct Answers
{
    bool ok = true;
    int value = 0;
    int calls = 0;
    QString title, label;
    // The -1 defaults lie outside the 0 to 255 range, so a prompt that was never opened can't be
    // mistaken for one that asked with level 0 or min 0.
    int asked = -1, min = -1, max = -1;
    bool unlocked = false;          // the frame lock was free while the prompt ran
    std::function<void()> meantime; // run while the prompt is open
    bool startSave = false;         // a save begins while the prompt is open and still runs
                                    // when it is answered (it ends once events run again)
};
// Global because the frames are built by a factory that takes only a class template, so a test has
// no frame-specific way to hand over its answers. init() puts it back to defaults before each data
// row; a test that opens a second prompt has to reset it itself, as promptAnsweredWhileBusy()
// does.
Answers answers;

// Stands in for the modal prompt of whichever frame class F is: askInt() records its arguments,
// runs what the test planned for the time the prompt is open, and answers at once. No dialog has
// to be driven, and everything else in F stays as it is.
template <class F> class Answering : public F
{
public:
    explicit Answering(int frameId) : F(frameId) {}

protected:
    int askInt(const QString& title, const QString& label, int value, int min, int max, bool* ok) override
    {
        ++answers.calls;
        answers.title = title;
        answers.label = label;
        answers.asked = value;
        answers.min = min;
        answers.max = max;
        // tryLock() returns at once where lock() would wait, so a frame that opens its prompt with
        // its lock taken makes prompt() fail on answers.unlocked and doesn't hang the run.
        answers.unlocked = this->mutex.tryLock();
        if (answers.unlocked)
            this->mutex.unlock();
        // Runs before the return, so the frame sees the changed selection or the started search
        // when it gets the answer, just as if the user had acted behind an open dialog.
        if (answers.meantime)
            answers.meantime();
        // The job is ended by a zero timer, which can fire only when events are processed again.
        // Until then the file job counts as running, so the frame handles the answer while busy.
        // The timer is set only if the job really began, to keep begin and end paired.
        if (answers.startSave && this->beginFileJob("Save"))
            QTimer::singleShot(0, this, [this]() { this->endFileJob(); });
        *ok = answers.ok;
        // The value is returned on Cancel too, so only *ok tells the frame to ignore it. With ok
        // false and value 200, a frame that skipped that check would write 200 and be caught.
        return answers.value;
    }
};

std::unique_ptr<FrmFileResult> newFrame(int mode)
{
    return TestSupport::newSearchingFileFrame<Answering>(mode);
}

// Self nodes a, b, c and d (d in no row), a query node q; self edges e1 = a-b and e2 = a-c,
// so that a shows in two rows, and the query edge eq = q-a.
struct Graph
{
    // The pointers are borrowed: nodes and edges are handed to the frame's data set, so a Graph is
    // usable only as long as its frame. They stay null when fill() isn't called, as in the "empty"
    // rows of prompt().
    Node *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *q = nullptr;
    Edge *e1 = nullptr, *e2 = nullptr, *eq = nullptr;
    // The order a, b, c, d, q is the order of the level strings that fill() reads and nodeLevels()
    // writes; edges() does the same for e1, e2, eq. Changing it here alone would shift every
    // expected value.
    QList<Node*> nodes() const { return {a, b, c, d, q}; }
    QList<Edge*> edges() const { return {e1, e2, eq}; }
};

// Adds one node straight to the data set, without a search. Side 1 is used for the self nodes and
// side 2 for the query node. The table doesn't show it until slotReView() has run.
Node* addNode(FrmFileResult& f, const QString& path, int level, int side)
{
    Data* ds = f.data();
    Node* n = newNodeForMode(ds->modeNumber());
    n->nid = ds->newNID();
    n->path = path;
    // quint8 holds 0 to 255, so a larger number in a test row would wrap, 256 becoming 0. The rows
    // stay inside that range.
    n->level = quint8(level);
    // one digest for all: in the Bin mode a pair is a pair of copies
    if (auto* bin = dynamic_cast<NodeBinFile*>(n))
        bin->md5 = QByteArray(16, 'a');
    // A node that the data set turns down still belongs to this function, so it is deleted here
    // and the caller gets null.
    if (!ds->addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

Edge* addEdge(FrmFileResult& f, Node* a, Node* b, int level, int side)
{
    // The edge key is text whose form depends on the mode: a pair of numbers in the Bin mode, a
    // decimal fraction in the others. The level is independent of it and is passed separately.
    const QByteArray key = f.data()->modeNumber() == int(MatchMode::BIN_FILE) ? "1:1" : "0.90";
    auto* e = new Edge(f.data()->newEID(), key, level);
    f.data()->addEdge(a, b, e, side);
    return e;
}

// Levels as "a,b,c,d,q" and "e1,e2,eq".
Graph fill(FrmFileResult& f, const QString& dir, const QString& nodeLevels, const QString& edgeLevels)
{
    // nodeLevels must hold five numbers and edgeLevels three, since at() doesn't allow an index
    // past the end. Text that isn't a number would silently become level 0.
    const QStringList n = nodeLevels.split(','), e = edgeLevels.split(',');
    Graph g;
    // a is first both in insertion and by path, and the prompt rows that expect the level of the
    // first target count on that: with "6,9,9,9,3" the prompt has to offer 6.
    g.a = addNode(f, dir + "/a.png", n.at(0).toInt(), 1);
    g.b = addNode(f, dir + "/b.png", n.at(1).toInt(), 1);
    g.c = addNode(f, dir + "/c.png", n.at(2).toInt(), 1);
    g.d = addNode(f, dir + "/d.png", n.at(3).toInt(), 1);
    g.q = addNode(f, dir + "/q.png", n.at(4).toInt(), 2);
    g.e1 = addEdge(f, g.a, g.b, e.at(0).toInt(), 1);
    g.e2 = addEdge(f, g.a, g.c, e.at(1).toInt(), 1);
    // The query edge hangs on q and a, so a takes part in all three edges, while e1 and e2 are the
    // only ones on the self side.
    g.eq = addEdge(f, g.q, g.a, e.at(2).toInt(), 2);
    return g;
}

// Asks the data set for a copy of the node, so the tests compare what it holds. Edges have no such
// detour: edgeLevels() reads them through their pointers.
int levelOf(FrmFileResult& f, Node* n)
{
    Node copy;
    f.data()->getNode(n, &copy);
    return copy.level;
}

// Gives the levels in the same format that fill() takes, so a test can compare the result with its
// expected column as plain text, and a failure prints all five levels at once.
QString nodeLevels(FrmFileResult& f, const Graph& g)
{
    QStringList out;
    for (Node* n : g.nodes())
        out << QString::number(levelOf(f, n));
    return out.join(',');
}

QString edgeLevels(const Graph& g)
{
    QStringList out;
    for (Edge* e : g.edges())
        out << QString::number(e->level);
    return out.join(',');
}

// The row that shows the pair, or -1.
int rowOf(FrmFileResult& f, Node* x, Node* y)
{
    // The rows are searched by node and not by position, because sorting and rebuilding can move
    // them. Both orders are accepted, as a pair may show either node on the left.
    QTableWidget* t = f.ui.table;
    for (int r = 0; r < t->rowCount(); ++r) {
        // mItemNode links a name cell to its node. value() gives null for a cell it doesn't know,
        // which matches neither x nor y, so such a row is passed over.
        Node* na = f.mItemNode.value(t->item(r, FrmColumn::NameNA));
        Node* nb = f.mItemNode.value(t->item(r, FrmColumn::NameNB));
        if ((na == x && nb == y) || (na == y && nb == x))
            return r;
    }
    return -1;
}

// Every row's level cells against the data set: "" when they agree, else the first mismatch.
QString shownAgainstData(FrmFileResult& f)
{
    // The cells are compared as text with the data set's levels, in the order left node, right
    // node, edge. This catches a level that was changed in the data but not repainted, such as a
    // in its second row after only the selected row was updated. An empty table counts as
    // agreeing.
    QTableWidget* t = f.ui.table;
    for (int r = 0; r < t->rowCount(); ++r) {
        Node* na = f.mItemNode.value(t->item(r, FrmColumn::NameNA));
        Node* nb = f.mItemNode.value(t->item(r, FrmColumn::NameNB));
        const QString la = QString::number(levelOf(f, na)), lb = QString::number(levelOf(f, nb));
        // The edge is used without a null check: each row shows a pair that has an edge in the
        // data set.
        const QString le = QString::number(f.data()->findEdge(na, nb)->level);
        const QString shown = t->item(r, FrmColumn::LevelNA)->text() + "," + t->item(r, FrmColumn::LevelNB)->text() +
                              "," + t->item(r, FrmColumn::LevelE)->text();
        if (shown != la + "," + lb + "," + le)
            return QString("row %1 shows %2, data %3,%4,%5").arg(r).arg(shown, la, lb, le);
    }
    return QString();
}

// Selects a cell: "nodeCell" the level cell of a in the row of e1, "simCell" that row's
// similarity cell, "both" the two, "none" nothing.
void select(FrmFileResult& f, const Graph& g, const QString& what)
{
    QTableWidget* t = f.ui.table;
    // Starts from nothing, so repeated calls in a loop don't add up, and "none" really leaves an
    // empty selection.
    t->clearSelection();
    // Leaves before looking for the row of e1, since that row exists only when the self pairs are
    // shown. With compType 2 or 3 the tests may therefore pass only "none".
    if (what == "none")
        return;
    const int r = rowOf(f, g.a, g.b);
    // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test goes on.
    QVERIFY(r >= 0);
    // Which side of the row holds a isn't fixed, so the level column is chosen from the name cell.
    // Taking LevelNA blindly could select b.
    const int levelA =
        f.mItemNode.value(t->item(r, FrmColumn::NameNA)) == g.a ? FrmColumn::LevelNA : FrmColumn::LevelNB;
    if (what == "nodeCell" || what == "both")
        t->item(r, levelA)->setSelected(true);
    if (what == "simCell" || what == "both")
        t->item(r, FrmColumn::NameE)->setSelected(true);
}

// Fires a level entry the way the user does: the menu action, or the key's shortcut.
void fire(FrmFileResult& f, const QString& entry)
{
    // The six menu entries are found by name; value() gives null for the two keys, which then go
    // on to the shortcut search below. Pass only names from kEntries, as a name that is neither in
    // the map nor "z" ends up at the x key.
    const QMap<QString, QAction*> actions{
        {"node+", f.actNodeLevelPlus}, {"node-", f.actNodeLevelMinus}, {"nodeSet", f.actNodeLevelCustom},
        {"edge+", f.actEdgeLevelPlus}, {"edge-", f.actEdgeLevelMinus}, {"edgeSet", f.actEdgeLevelCustom},
    };
    if (QAction* act = actions.value(entry)) {
        act->trigger();
        return;
    }
    const QKeySequence key(entry == "z" ? "z" : "x");
    for (QShortcut* s : f.findChildren<QShortcut*>()) {
        if (s->key() == key) {
            // Emitting the signal directly spares the test a shown window with keyboard focus,
            // which a real key press would need.
            emit s->activated();
            return;
        }
    }
    QFAIL("no such entry");
}

// The refusal tests fire each of these twice, with and without a selection, and expect 2 * 8 = 16
// messages. An entry added here needs a branch in fire() too.
const QStringList kEntries{"node+", "node-", "nodeSet", "edge+", "edge-", "edgeSet", "z", "x"};

// Runs `during` inside the wait of the frame's next save, while its thread is held at its
// first step by the data set's lock, taken when the save announces itself.
class InsideSave : public QObject
{
public:
    // The save announces itself, this thread takes the data set's lock, and the save's thread gets
    // stuck on it. While the frame waits, its event processing fires the zero timer, which runs
    // `during` and then unlocks, so the save can finish. `during` must not itself need that lock.
    // What it captures by reference must outlive the save.
    InsideSave(FrmFileResult& f, std::function<void()> during)
    {
        connect(&f, &FrmFileResult::sig_StatusProgressStart, this, [this, &f, during]() {
            // Acts on the first progress signal only. A second one would take the lock again, with
            // no one left to release it in time.
            if (!armed)
                return;
            armed = false;
            // Lock and unlock both run in the thread of this object, as a mutex must be released
            // by the thread that took it.
            f.data()->mutex.lock();
            QTimer::singleShot(0, this, [this, &f, during]() {
                during();
                ran = true;
                f.data()->mutex.unlock();
            });
        });
    }
    // Lets the test prove that `during` really ran inside the save; without that check, a save
    // that never processed events would leave nothing tested.
    bool ran = false;

private:
    bool armed = true;
};

} // namespace

class TestFrmFileLevels : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    // Qt Test calls this before each data row and cleanup() after it, so no row sees the settings
    // or answers of the one before. Self pairs and an unsorted table are the defaults; a test that
    // needs others sets them before it builds its frame.
    void init()
    {
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        ini()->setInt(IniKey::COMP_TYPE, 1);
        ini()->setBool(IniKey::TABLE_SORT, false);
        answers = Answers();
        // 200 occurs in none of the starting levels, so wherever it turns up in a result, it came
        // from the prompt.
        answers.value = 200;
    }
    void cleanup()
    {
        CmdMng::shutdown();
        IniMng::release();
    }

    // Every entry over a small graph: which nodes and edges it takes, saturation at 0 and
    // 255, the fall-backs, the rebuild after every edge of a side, the modified flag, and
    // the table showing every new level in every row.
    void levels_data()
    {
        // The columns have to be declared in the order in which newRow() below streams its values,
        // and with the same types.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("compType");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("nodesFrom"); // a,b,c,d,q
        QTest::addColumn<QString>("edgesFrom"); // e1,e2,eq
        QTest::addColumn<QString>("nodesTo");
        QTest::addColumn<QString>("edgesTo");
        // Expected to be true only for the edge entries fired without a selection, which act on a
        // whole side. Changes to selected cells, and node changes, are written into the existing
        // cells.
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("modified");
        struct Row
        {
            const char* name;
            const char* entry;
            int compType;
            const char* selection;
            const char *nodesFrom, *edgesFrom, *nodesTo, *edgesTo;
            bool rebuilt, modified;
        };
        // compType picks the side: 1 takes e1 and e2, 2 takes eq, 3 takes no edge. Node entries
        // ignore it and take a to d, so q stays at 7 throughout. Example "edge+ node cell takes
        // its row": a's cell lies in the row of e1, so edges 4,4,7 become 5,4,7. Only the keys
        // without a selection leave the modified flag off; "z stays at 255" expects it set though
        // no level moves.
        const Row rows[] = {
            {"node+ all targets, not q", "node+", 1, "none", "4,4,4,4,7", "4,4,7", "5,5,5,5,7", "4,4,7", false, true},
            {"node+ stays at 255", "node+", 1, "none", "255,255,254,255,7", "4,4,7", "255,255,255,255,7", "4,4,7",
             false, true},
            {"node- all targets", "node-", 1, "none", "4,4,4,4,7", "4,4,7", "3,3,3,3,7", "4,4,7", false, true},
            {"node- stays at 0", "node-", 1, "none", "0,1,0,0,7", "4,4,7", "0,0,0,0,7", "4,4,7", false, true},
            {"node+ selected only", "node+", 1, "nodeCell", "4,4,4,4,7", "4,4,7", "5,4,4,4,7", "4,4,7", false, true},
            {"node+ sim cell falls back", "node+", 1, "simCell", "4,4,4,4,7", "4,4,7", "5,5,5,5,7", "4,4,7", false,
             true},
            {"node+ query side keeps q", "node+", 2, "none", "4,4,4,4,7", "4,4,7", "5,5,5,5,7", "4,4,7", false, true},
            {"node set all targets", "nodeSet", 1, "none", "4,4,4,4,7", "4,4,7", "200,200,200,200,7", "4,4,7", false,
             true},
            {"node set selected", "nodeSet", 1, "nodeCell", "4,4,4,4,7", "4,4,7", "200,4,4,4,7", "4,4,7", false, true},
            {"edge+ every self edge", "edge+", 1, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "5,5,7", true, true},
            {"edge+ stays at 255", "edge+", 1, "none", "4,4,4,4,7", "255,254,7", "4,4,4,4,7", "255,255,7", true, true},
            {"edge- every self edge", "edge-", 1, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "3,3,7", true, true},
            {"edge- stays at 0", "edge-", 1, "none", "4,4,4,4,7", "0,1,7", "4,4,4,4,7", "0,0,7", true, true},
            {"edge+ every query edge", "edge+", 2, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "4,4,8", true, true},
            {"edge+ no side", "edge+", 3, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "4,4,7", true, true},
            {"edge+ node cell takes its row", "edge+", 1, "nodeCell", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "5,4,7", false,
             true},
            {"edge+ sim cell", "edge+", 1, "simCell", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "5,4,7", false, true},
            {"edge set every self edge", "edgeSet", 1, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "200,200,7", true,
             true},
            {"edge set selected", "edgeSet", 1, "simCell", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "200,4,7", false, true},
            {"z node cell raises only nodes", "z", 1, "nodeCell", "4,4,4,4,7", "4,4,7", "5,4,4,4,7", "4,4,7", false,
             true},
            {"z sim cell raises only edges", "z", 1, "simCell", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "5,4,7", false,
             true},
            {"z stays at 255", "z", 1, "both", "255,4,4,4,7", "255,4,7", "255,4,4,4,7", "255,4,7", false, true},
            {"x node and edge", "x", 1, "both", "4,4,4,4,7", "4,4,7", "3,4,4,4,7", "3,4,7", false, true},
            {"x stays at 0", "x", 1, "both", "0,4,4,4,7", "0,4,7", "0,4,4,4,7", "0,4,7", false, true},
            {"z without selection", "z", 1, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "4,4,7", false, false},
            {"x without selection", "x", 1, "none", "4,4,4,4,7", "4,4,7", "4,4,4,4,7", "4,4,7", false, false},
        };
        for (int mode : kFileModes) {
            for (const Row& r : rows)
                QTest::newRow(qPrintable(fileModeName(mode) + ": " + r.name))
                    << mode << QString(r.entry) << r.compType << QString(r.selection) << QString(r.nodesFrom)
                    << QString(r.edgesFrom) << QString(r.nodesTo) << QString(r.edgesTo) << r.rebuilt << r.modified;
        }
    }
    void levels()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(int, compType);
        QFETCH(QString, selection);
        QFETCH(QString, nodesFrom);
        QFETCH(QString, edgesFrom);
        QFETCH(QString, nodesTo);
        QFETCH(QString, edgesTo);
        QFETCH(bool, rebuilt);
        QFETCH(bool, modified);
        // Has to be set before slotReView(), which fills the table for the chosen side.
        ini()->setInt(IniKey::COMP_TYPE, compType);
        auto f = newFrame(mode);
        const Graph g = fill(*f, tmp.path(), nodesFrom, edgesFrom);
        // fill() changed only the data set; this builds the rows that select() and the level
        // checks need.
        f->slotReView();
        QTableWidget* t = f->ui.table;
        // Type 1 shows a-b and a-c, type 2 shows q-a, and type 3 shows nothing.
        QCOMPARE(t->rowCount(), compType == 1 ? 2 : (compType == 2 ? 1 : 0));
        select(*f, g, selection);
        // a mark that only a rebuild takes away
        if (t->rowCount() > 0)
            t->setItem(0, FrmColumn::ThumbNA, new QTableWidgetItem("mark"));
        // Cleared after the setup, so that the flag checked below can come only from the fired
        // entry.
        f->data()->bModified = false;

        fire(*f, entry);

        QCOMPARE(nodeLevels(*f, g), nodesTo);
        QCOMPARE(edgeLevels(g), edgesTo);
        QCOMPARE(f->data()->isModified(), modified);
        // After a rebuild the thumbnail cell may be missing or hold another item, so both the item
        // and its text are tested.
        const bool marked =
            t->rowCount() > 0 && t->item(0, FrmColumn::ThumbNA) && t->item(0, FrmColumn::ThumbNA)->text() == "mark";
        // With type 3 the table has no row to put the mark on, so `!marked` is true whatever the
        // entry did, and the expectation has to allow for it.
        QCOMPARE(!marked, rebuilt || compType == 3);
        QCOMPARE(shownAgainstData(*f), QString());
        // The two set entries must ask exactly once, and the steps and keys must not ask at all.
        QCOMPARE(answers.calls, entry.endsWith("Set") ? 1 : 0);
    }

    // The set-level prompts: their texts, the range 0 to 255 and the default, the level of
    // the first node or edge taken; Cancel changes nothing, the modified flag included.
    void prompt_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("compType");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("nodesFrom");
        QTest::addColumn<QString>("edgesFrom");
        QTest::addColumn<int>("asked");
        for (int mode : kFileModes) {
            const QString m = fileModeName(mode) + ": ";
            auto row = [&](const char* name, const char* entry, int compType, const char* selection, const char* nodes,
                           const char* edges, int asked) {
                QTest::newRow(qPrintable(m + name)) << mode << QString(entry) << compType << QString(selection)
                                                    << QString(nodes) << QString(edges) << asked;
            };
            // Here a's level 9 differs from all others, so a prompt that offered another node's
            // level would show.
            row("node selected", "nodeSet", 1, "nodeCell", "9,6,6,6,3", "4,4,7", 9);
            row("node first target", "nodeSet", 1, "none", "6,9,9,9,3", "4,4,7", 6);
            // The query side makes no difference for nodes: the offer is a's 6, not q's 3.
            row("node first target in query mode", "nodeSet", 2, "none", "6,9,9,9,3", "4,4,7", 6);
            row("node without nodes", "nodeSet", 1, "empty", "", "", 0);
            row("edge selected", "edgeSet", 1, "simCell", "4,4,4,4,7", "12,11,13", 12);
            row("edge first of the side", "edgeSet", 1, "none", "4,4,4,4,7", "11,11,13", 11);
            // For edges the side does count: the same levels give 13, from eq, where the row above
            // gives 11. With no side, or with no edges at all, the offer falls to 0.
            row("edge first of the query side", "edgeSet", 2, "none", "4,4,4,4,7", "11,11,13", 13);
            row("edge without side", "edgeSet", 3, "none", "4,4,4,4,7", "11,11,13", 0);
            row("edge without edges", "edgeSet", 1, "empty", "", "", 0);
        }
    }
    void prompt()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(int, compType);
        QFETCH(QString, selection);
        QFETCH(QString, nodesFrom);
        QFETCH(QString, edgesFrom);
        QFETCH(int, asked);
        ini()->setInt(IniKey::COMP_TYPE, compType);
        auto f = newFrame(mode);
        Graph g;
        // "empty" keeps the data set bare, so the prompt has no node or edge to take its default
        // from. The pointers in g stay null, which is why the level comparison at the end is
        // skipped as well.
        if (selection != "empty") {
            g = fill(*f, tmp.path(), nodesFrom, edgesFrom);
            f->slotReView();
            select(*f, g, selection);
        }
        f->data()->bModified = false;
        // Only ok is switched off; the value stays 200, so a level written in spite of Cancel
        // would show in the comparison below.
        answers.ok = false;
        fire(*f, entry);
        QCOMPARE(answers.calls, 1);
        QCOMPARE(answers.title, QString(entry == "nodeSet" ? "Set node level" : "Set edge level"));
        QCOMPARE(answers.label, QString("Level="));
        QCOMPARE(answers.asked, asked);
        QCOMPARE(answers.min, 0);
        QCOMPARE(answers.max, 255);
        QVERIFY(answers.unlocked);
        QVERIFY(!f->data()->isModified());
        if (selection != "empty") {
            QCOMPARE(nodeLevels(*f, g), nodesFrom);
            QCOMPARE(edgeLevels(g), edgesFrom);
        }
    }

    // The selection is read again once the prompt has been answered: what is selected then
    // gets the value.
    void promptTakesSelectionAfterwards_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("nodesTo");
        QTest::addColumn<QString>("edgesTo");
        for (int mode : kFileModes) {
            // The cell selected before the prompt belongs to a, the one selected during it to b.
            // The result 4,200,4,4,7 shows that b got the value and that the earlier selection was
            // dropped.
            QTest::newRow(qPrintable(fileModeName(mode) + ": node")) << mode << "nodeSet"
                                                                     << "4,200,4,4,7"
                                                                     << "4,4,7";
            QTest::newRow(qPrintable(fileModeName(mode) + ": edge")) << mode << "edgeSet"
                                                                     << "4,4,4,4,7"
                                                                     << "4,200,7";
        }
    }
    void promptTakesSelectionAfterwards()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(QString, nodesTo);
        QFETCH(QString, edgesTo);
        auto f = newFrame(mode);
        const Graph g = fill(*f, tmp.path(), "4,4,4,4,7", "4,4,7");
        f->slotReView();
        select(*f, g, entry == "nodeSet" ? "nodeCell" : "simCell");
        QTableWidget* t = f->ui.table;
        // meanwhile the user picks b's cell in the row of e2's neighbour, or the row of e2
        answers.meantime = [&]() {
            t->clearSelection();
            if (entry == "nodeSet") {
                const int r = rowOf(*f, g.a, g.b);
                const int nameB =
                    f->mItemNode.value(t->item(r, FrmColumn::NameNA)) == g.b ? FrmColumn::NameNA : FrmColumn::NameNB;
                // This picks b's name cell, not its level cell, so the test also covers that a
                // name cell stands for its node.
                t->item(r, nameB)->setSelected(true);
            } else {
                t->item(rowOf(*f, g.a, g.c), FrmColumn::LevelE)->setSelected(true);
            }
        };
        fire(*f, entry);
        QCOMPARE(answers.calls, 1);
        QCOMPARE(nodeLevels(*f, g), nodesTo);
        QCOMPARE(edgeLevels(g), edgesTo);
        QCOMPARE(shownAgainstData(*f), QString());
    }

    // A search or a save that starts while a set-level prompt is open is still running when the
    // prompt is answered: the answer is refused with the busy message and no level changes.
    // Once it has ended, the same entry sets the level.
    void promptAnsweredWhileBusy_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("meantime");
        QTest::addColumn<QString>("told");
        for (int mode : kFileModes) {
            for (const char* entry : {"nodeSet", "edgeSet"}) {
                const QString name = fileModeName(mode) + ": " + entry;
                QTest::newRow(qPrintable(name + ", search started"))
                    << mode << QString(entry) << "search"
                    << "busy: levels can be changed once the search has ended";
                QTest::newRow(qPrintable(name + ", save started"))
                    << mode << QString(entry) << "save"
                    << "busy: levels can be changed once the load or save has ended";
            }
        }
    }
    void promptAnsweredWhileBusy()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(QString, meantime);
        QFETCH(QString, told);
        // One folder for each mode, so a search finds only the two small pictures written here and
        // not those of another mode.
        const QString pics = tmp.filePath(QString("busy%1").arg(mode));
        QVERIFY(QDir().mkpath(pics));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(pics + "/b1.png", "PNG"));
        QVERIFY(image.save(pics + "/b2.png", "PNG"));
        auto f = newFrame(mode);
        const Graph g = fill(*f, tmp.path(), "4,4,4,4,7", "4,4,7");
        f->slotReView();
        select(*f, g, "both");
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        if (meantime == "search")
            answers.meantime = [&]() { f->slotAddTarget({pics}); };
        else
            answers.startSave = true;
        fire(*f, entry);
        QCOMPARE(answers.calls, 1);
        // Makes sure the busy state lasted until after the answer; otherwise the unchanged levels
        // below would prove nothing.
        QVERIFY(f->workerRunning() || f->fileJobRunning());
        QCOMPARE(nodeLevels(*f, g), QString("4,4,4,4,7"));
        QCOMPARE(edgeLevels(g), QString("4,4,7"));
        QVERIFY(!message.isEmpty());
        // Only the last message is compared, because starting the search may send messages of its
        // own before the refusal.
        QCOMPARE(message.last().at(0).toString(), told);

        // The wait processes events, which lets the worker finish and the queued endFileJob() run.
        // It gives up after 120000 ms, two minutes.
        QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning() && !f->fileJobRunning(), 120000);
        // Drops meantime and startSave too; otherwise the second prompt would start another search
        // or save and be refused again.
        answers = Answers();
        answers.value = 200;
        // Selected anew, as the search may have changed the table. "both" covers a and e1, so only
        // the one that fits the entry is checked below.
        select(*f, g, "both");
        fire(*f, entry);
        if (entry == "nodeSet")
            QCOMPARE(levelOf(*f, g.a), 200);
        else
            QCOMPARE(int(g.e1->level), 200);
    }

    // In a table sorted by a node level column the keys write every cell into the row it was
    // selected in; the rows sort again once the cells are written.
    void keysInSortedTable_data() { addFileModeColumn(); }
    void keysInSortedTable()
    {
        QFETCH(int, mode);
        ini()->setBool(IniKey::TABLE_SORT, true);
        auto f = newFrame(mode);
        const Graph g = fill(*f, tmp.path(), "4,4,4,4,7", "4,4,7");
        f->slotReView();
        QTableWidget* t = f->ui.table;
        QVERIFY(t->isSortingEnabled());
        const int rowB = rowOf(*f, g.a, g.b);
        const int nameB =
            f->mItemNode.value(t->item(rowB, FrmColumn::NameNA)) == g.b ? FrmColumn::NameNA : FrmColumn::NameNB;
        // b and c must stand in the same column, or sorting by that column would not compare the
        // two.
        QCOMPARE(f->mItemNode.value(t->item(rowOf(*f, g.a, g.c), nameB)), g.c);
        // b's row goes to the other end once b is raised
        t->sortItems(nameB + 1, rowB == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        QCOMPARE(rowOf(*f, g.a, g.b), rowB);
        t->item(rowB, nameB + 1)->setSelected(true);
        // The second cell lies in the other row, in the row of e2. If the table sorted again right
        // after b's cell was written, e2's new level would land in the wrong row, which
        // shownAgainstData() would report.
        t->item(rowOf(*f, g.a, g.c), FrmColumn::NameE)->setSelected(true);
        fire(*f, "z");
        QCOMPARE(nodeLevels(*f, g), QString("4,5,4,4,7"));
        QCOMPARE(edgeLevels(g), QString("4,5,7"));
        QCOMPARE(shownAgainstData(*f), QString());
        // With two rows, 1 - rowB is the other one: the rows did sort again in the end.
        QCOMPARE(rowOf(*f, g.a, g.b), 1 - rowB);
        QVERIFY(t->isSortingEnabled());
    }

    // While a search has its worker in its slot, every entry refuses with a message and
    // changes nothing; once it has ended they work again.
    void refusedWhileWorkerRuns_data() { addFileModeColumn(); }
    void refusedWhileWorkerRuns()
    {
        QFETCH(int, mode);
        const QString pics = tmp.filePath(QString("pics%1").arg(mode));
        QVERIFY(QDir().mkpath(pics));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(pics + "/g1.png", "PNG"));
        QVERIFY(image.save(pics + "/g2.png", "PNG"));
        auto f = newFrame(mode);
        const Graph g = fill(*f, tmp.path(), "4,4,4,4,7", "4,4,7");
        f->slotReView();
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        f->slotAddTarget({pics});
        // The worker must already be there when slotAddTarget() returns, since the loop below
        // fires its entries straight away.
        QVERIFY(f->workerRunning());
        for (const QString& entry : kEntries) {
            select(*f, g, "both");
            fire(*f, entry);
            select(*f, g, "none");
            fire(*f, entry);
        }
        // Eight entries, each fired twice, give 16 messages. The keys without a selection, which
        // otherwise do nothing, have to refuse as well.
        QCOMPARE(message.count(), 2 * kEntries.size());
        for (const QList<QVariant>& args : message)
            QCOMPARE(args.at(0).toString(), QString("busy: levels can be changed once the search has ended"));
        // The refusal comes before the prompt, so the user isn't asked for a value that can't be
        // used.
        QCOMPARE(answers.calls, 0);
        QCOMPARE(nodeLevels(*f, g), QString("4,4,4,4,7"));
        QCOMPARE(edgeLevels(g), QString("4,4,7"));
        QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning(), 120000);
        // d stands in no row, so only the fall-back to all target nodes can raise it from 4 to 5.
        f->slotPopupNodeLevelPlus();
        QCOMPARE(levelOf(*f, g.d), 5);
    }

    // While a save runs (its thread waiting for the data set's lock, which is held meanwhile),
    // every entry refuses at once, without waiting for that lock, and changes nothing.
    void refusedWhileSaveRuns_data() { addFileModeColumn(); }
    void refusedWhileSaveRuns()
    {
        QFETCH(int, mode);
        auto f = newFrame(mode);
        const Graph g = fill(*f, tmp.path(), "4,4,4,4,7", "4,4,7");
        f->slotReView();
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        QStringList told;
        // Only select() and fire() are called in here, and the levels are compared after the save,
        // because the data set's lock is held all the while.
        InsideSave job(*f, [&]() {
            // The save may have sent messages already; counting from here keeps just those of the
            // fired entries.
            const int before = message.count();
            for (const QString& entry : kEntries) {
                select(*f, g, "both");
                fire(*f, entry);
                select(*f, g, "none");
                fire(*f, entry);
            }
            for (int i = before; i < message.count(); ++i)
                told << message.at(i).at(0).toString();
        });
        const QString saved = tmp.filePath(QString("levels%1.ruvo").arg(mode));
        QVERIFY(f->slotSave(saved, true));
        QVERIFY(job.ran);
        // The count is checked before the duplicates are removed: first that each call was
        // answered, then that all answers read the same.
        QCOMPARE(told.size(), 2 * kEntries.size());
        told.removeDuplicates();
        QCOMPARE(told, QStringList{"busy: levels can be changed once the load or save has ended"});
        QCOMPARE(answers.calls, 0);
        QCOMPARE(nodeLevels(*f, g), QString("4,4,4,4,7"));
        QCOMPARE(edgeLevels(g), QString("4,4,7"));
    }
};

QTEST_MAIN(TestFrmFileLevels)
#include "TestFrmFileLevels.moc"
