// The three file result frames: table set-up, saved layout, context menu, the row rules, the
// data info, the property box, the explorer and the row bookkeeping, on data sets built by hand.

#include "core/AuxEnum.h"
#include "core/AuxFile.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinFile.h"
#include "gui/common/AuxGui.h"
#include "gui/frames/FrmFactory.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/undo/CmdBase.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/CmdMng.h"

#include "support/FileFrameModes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

using TestSupport::addFileModeColumn;
using TestSupport::fileModeName;
using TestSupport::ini;
using TestSupport::kFileModes;

namespace {

// A command that only counts its redo.
class CountingCmd : public CmdBase
{
public:
    // Reports success and touches nothing, so the command can enter the undo list while the table
    // and the data set stay as they were. requestNodeDelete builds on that: it expects one undo
    // entry and an unchanged row count.
    bool redo() override { return true; }
    bool undo() override { return true; }
};

// The undo family of a file mode, as far as the frames need it: the frame is not filed, a
// delete request becomes a command that does nothing.
class CountingMaker : public CmdMaker
{
public:
    void registerFrm(QFrame*, int) const override {}
    CmdBase* makeNodeDelete(const QString&, int, int) const override { return new CountingCmd; }
};

// Sends an edge the way a worker does: a signal of another object, by signature.
class EdgeSender : public QObject
{
    Q_OBJECT
signals:
    // nodeAndEdgeSignals looks these signals up by text through SIGNAL(), so the parameter types
    // must stay spelled Edge* and Node*; with another spelling the string lookup fails when the
    // program runs, not when it is compiled.
    void sig_newEdge(Edge* edge);
    void sig_deleteNode(Node* node);
};

// The receiving end for EdgeSender. It stays in the main thread while the sender is moved to a
// worker, so an edge reaches it through the event loop and not by a direct call.
class EdgeTaker : public QObject
{
    Q_OBJECT
public:
    // Null until take() has run, which is what the waiting loop in nodeAndEdgeSignals polls for.
    Edge* got = nullptr;
public slots:
    void take(Edge* edge) { got = edge; }
};

} // namespace

// Qt Test runs the private slots as tests. A slot with a partner named ..._data runs once per row
// of that table, with init() and cleanup() around each run. The frames are locals of the tests, so
// they are gone before cleanup() takes the settings away. The temporary folder is shared by the
// whole run: a file that one row writes is still there for the next.
class TestFrmFileResult : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Settings that the frame reads while it is built, such as the search target or the explorer
    // path, must be written before this call. The result is null when the factory gives no file
    // result frame for the mode.
    std::unique_ptr<FrmFileResult> newFrame(int mode)
    {
        Frm* frm = FrmFactory::creator(MatchMode(mode))(0, nullptr, nullptr);
        auto* file = dynamic_cast<FrmFileResult*>(frm);
        // A failed cast leaves the frame without an owner, so it is destroyed here; deleting a
        // null pointer would do nothing.
        if (!file)
            delete frm;
        return std::unique_ptr<FrmFileResult>(file);
    }

    // A node of the frame's mode on a side, with a digest of its own in the Bin mode.
    static Node* addNode(FrmFileResult& f, const QString& path, int level = 1, int side = 1)
    {
        // The node is filled in before it is handed to the data set, because path and digest are
        // what the set can index it by. A caller that changes the digest later has to call
        // reindexNode, as requestNodeDelete does.
        Data* d = f.data();
        Node* n = newNodeForMode(d->modeNumber());
        // The id comes first because the digest below is made from it: id 2 gives sixteen bytes of
        // value 2. The cast to char keeps the low byte, so ids that are 256 apart share a digest,
        // which happens in dataInfo with its 1234 nodes.
        n->nid = d->newNID();
        n->path = path;
        n->level = quint8(level);
        if (auto* bin = dynamic_cast<NodeBinFile*>(n))
            bin->md5 = QByteArray(16, char(n->nid));
        // A refused node still belongs to the caller, so it is deleted here and null is returned.
        // An accepted one belongs to the data set until removeNode gives it back.
        if (!d->addNode(n, side)) {
            delete n;
            return nullptr;
        }
        return n;
    }

    // Puts the edge into the data set and leaves the table alone; a row appears through addRow or
    // a rebuild. For side 2 the first node is the one of the searched set and the second is the
    // query node, which was added with side 2 as well.
    static Edge* addEdge(FrmFileResult& f, Node* a, Node* b, const QByteArray& key, int level = 1, int side = 1)
    {
        auto* e = new Edge(f.data()->newEID(), key, level);
        f.data()->addEdge(a, b, e, side);
        return e;
    }

    // Shows an edge that is already in the data set. The edge may be refused by the limit, the
    // filters or the row rules, so callers compare the row count afterwards.
    static void addRow(FrmFileResult& f, Edge* e)
    {
        // addEdge_unlock is called with the frame's mutex held, as are refreshNodeRows,
        // removeNodeRows and clearFrame in the tests below. The locker releases it at the end of
        // the scope, before a test calls a slot such as slotReView.
        QMutexLocker lock(&f.mutex);
        f.addEdge_unlock(e);
    }

    // The text of a row's cells: name A, name B, sim.
    static QStringList rowText(FrmFileResult& f, int row)
    {
        // The cells are read without a null check, so the row must exist and have its two name
        // cells and its similarity cell.
        QTableWidget* t = f.ui.table;
        return {t->item(row, FrmColumn::NameNA)->text(), t->item(row, FrmColumn::NameNB)->text(),
                t->item(row, FrmColumn::NameE)->text()};
    }

    // A typical key of the mode: a match code or a similarity value.
    static QByteArray okKey(int mode) { return mode == 1 ? "1:1" : "0.90"; }

private slots:
    void init()
    {
        // Starts from fresh settings, so that a value written by an earlier test cannot leak in.
        // What follows is the common base: full paths as names, the node with the lower path on
        // side A, and no explorer.
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        // With sorting off the rows stay in the order they were added, which the tests rely on
        // when they address row 0 or row 7 directly.
        ini()->setBool(IniKey::TABLE_SORT, false);
    }
    void cleanup()
    {
        // Runs after a failed test too, so commands filed by one test do not count in the
        // undoCount() of the next.
        CmdMng::shutdown();
        IniMng::release();
    }

    // ---- skeleton ----

    void headerLabels_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("compType");
        QTest::addColumn<QStringList>("labels");
        // The two lists differ in the first three labels, those of side A, because that is where
        // query mode puts the query node.
        const QStringList self{"ThumbA", "FileA", "Lv (FileA)", "ThumbB", "FileB", "Lv (FileB)", "Sim", "Lv (Sim)"};
        const QStringList query{"ThumbQ", "Query", "Lv (FileQ)", "ThumbB", "FileB", "Lv (FileB)", "Sim", "Lv (Sim)"};
        for (int mode : kFileModes) {
            QTest::newRow(qPrintable(fileModeName(mode) + " self")) << mode << 1 << self;
            QTest::newRow(qPrintable(fileModeName(mode) + " query")) << mode << 2 << query;
        }
    }
    void headerLabels()
    {
        QFETCH(int, mode);
        QFETCH(int, compType);
        QFETCH(QStringList, labels);
        // Set before the frame is built, since the constructor already writes the header labels.
        ini()->setInt(IniKey::COMP_TYPE, compType);
        auto f = newFrame(mode);
        QVERIFY(f);
        auto texts = [&] {
            QStringList out;
            for (int c = 0; c < FrmColumn::Count; ++c)
                out << f->ui.table->horizontalHeaderItem(c)->text();
            return out;
        };
        QCOMPARE(texts(), labels);
        QCOMPARE(f->data()->imode, 0);
        QVERIFY(f->ui.table->alternatingRowColors());
        QCOMPARE(f->ui.table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(f->ui.table->horizontalHeader()->sectionsMovable());
        QCOMPARE(f->ui.table->verticalScrollBar(), static_cast<QScrollBar*>(f->tableVScrollBar));
        // initTable follows a changed search target; any other value leaves the labels
        ini()->setInt(IniKey::COMP_TYPE, 3 - compType);
        // 3 - compType turns 1 into 2 and 2 into 1, so each data row switches to the other label
        // set.
        f->initTable();
        QVERIFY(texts() != labels);
        // 7 is neither of the two search targets used above, so the labels of the last valid one
        // have to stay.
        ini()->setInt(IniKey::COMP_TYPE, 7);
        const QStringList before = texts();
        f->initTable();
        QCOMPARE(texts(), before);
    }

    void scrollBarClasses()
    {
        const char* names[] = {"BFVScrollBar", "OpenCVFVScrollBar", "AvgHashFVScrollBar"};
        // names and kFileModes are paired by index, so a change in the order of the modes needs
        // the same change in the names.
        for (int i = 0; i < 3; ++i) {
            auto f = newFrame(kFileModes[i]);
            // Both sides are C strings, which QCOMPARE compares by content and not by address.
            QCOMPARE(f->tableVScrollBar->metaObject()->className(), names[i]);
            QSignalSpy released(f->tableVScrollBar, &FileVScrollBar::sig_mouseRelease);
            f->resize(300, 200);
            f->show();
            QTest::mouseRelease(f->tableVScrollBar, Qt::LeftButton);
            QCOMPARE(released.count(), 1);
        }
    }

    void tableStateRestore_data()
    {
        // A state is two comma lists with // between them. Entry c of the first list is the visual
        // position of logical column c, entry c of the second its width. So "2,0,1,..." puts
        // column 0 at position 2, column 1 at 0 and column 2 at 1, which reads 1,2,0 from left to
        // right.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QList<int>>("visualOrder"); // logical column at each visual position
        QTest::addColumn<QList<int>>("widths");      // of columns 0 and 1
        QTest::newRow("moved") << "2,0,1,3,4,5,6,7//100,100,50,100,100,50,100,50" << QList<int>{1, 2, 0, 3, 4, 5, 6, 7}
                               << QList<int>{100, 100};
        // Missing positions count as 0 and the columns are moved in logical order. After the three
        // given entries the header reads 1,0,2,3,4,5,6,7; then columns 3 to 7 go to the front one
        // after another, which ends in 7,6,5,4,3,1,0,2.
        QTest::newRow("short lists") << "1,0,2//80,90" << QList<int>{7, 6, 5, 4, 3, 1, 0, 2} << QList<int>{80, 90};
        // -1 stands for a width that the state does not give. For column 1 the test then expects
        // the default width, for column 0 it checks nothing.
        QTest::newRow("no widths part") << "1,0,2,3,4,5,6,7" << QList<int>{1, 0, 2, 3, 4, 5, 6, 7}
                                        << QList<int>{-1, -1};
        // "x" puts column 0 at position 0. Column 1 then goes to 0, column 2 to 1 and so on, so
        // each step pushes column 0 one place to the right until it is last.
        QTest::newRow("not numbers count as 0")
            << "x,0,1,2,3,4,5,6//77" << QList<int>{1, 2, 3, 4, 5, 6, 7, 0} << QList<int>{77, -1};
    }
    void tableStateRestore()
    {
        QFETCH(QString, state);
        QFETCH(QList<int>, visualOrder);
        QFETCH(QList<int>, widths);
        // A hidden section reports the size 0, so the name column A has to be visible for its
        // width to be compared.
        ini()->setBool(IniKey::VIEW_COL_NAME_A, true);
        auto f = newFrame(1);
        QHeaderView* h = f->ui.table->horizontalHeader();
        // Taken before the state is written, because the second initTable below replaces the
        // widths.
        const int defaultWidth1 = h->sectionSize(1);
        ini()->setString(IniKey::TABLE_STATE, state);
        f->initTable();
        QList<int> order;
        for (int v = 0; v < FrmColumn::Count; ++v)
            order << h->logicalIndex(v);
        QCOMPARE(order, visualOrder);
        if (widths.at(1) >= 0)
            QCOMPARE(h->sectionSize(1), widths.at(1));
        else
            QCOMPARE(h->sectionSize(1), defaultWidth1);
        if (widths.at(0) >= 0) {
            // column 0 is hidden (thumbnails off): its width shows once it is shown
            f->ui.table->showColumn(0);
            QCOMPARE(h->sectionSize(0), widths.at(0));
        }
    }

    void tableStateSave()
    {
        auto f = newFrame(13);
        ini()->setString(IniKey::TABLE_STATE, "1,0,2,3,4,5,6,7//100,120,50,100,130,50,140,50");
        f->initTable();
        // Emptied so that the text compared below can come from nowhere but saveTableState.
        ini()->setString(IniKey::TABLE_STATE, QString());
        // The order is saved as it was loaded. Of the eight widths 120, 130 and 140 survive,
        // because a hidden column reports 0 whatever width it was given.
        f->saveTableState();
        // thumbnails off and the level columns hidden by default: width 0
        QCOMPARE(ini()->getString(IniKey::TABLE_STATE), QString("1,0,2,3,4,5,6,7//0,120,0,0,130,0,140,0"));
    }

    void contextMenu_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bun");
        QTest::addColumn<bool>("explorer");
        for (int mode : kFileModes) {
            QTest::newRow(qPrintable(fileModeName(mode) + " plain")) << mode << false << false;
            QTest::newRow(qPrintable(fileModeName(mode) + " bun, explorer")) << mode << true << true;
        }
    }
    void contextMenu()
    {
        QFETCH(int, mode);
        QFETCH(bool, bun);
        QFETCH(bool, explorer);
        ini()->setBool(IniKey::BUN, bun);
        // The plain rows name a file that does not exist. They cannot use explorer.sh, because an
        // earlier row may have left that file in the shared folder.
        ini()->setString(IniKey::EXPLORER_PATH, explorer ? QString(tmp.path() + "/explorer.sh") : tmp.path() + "/none");
        if (explorer) {
            // An empty file without execute permission is enough for the menu entry: the frame
            // needs the file to exist when the menu is built, and starting it is a matter for
            // later.
            QFile script(tmp.path() + "/explorer.sh");
            QVERIFY(script.open(QIODevice::WriteOnly));
        }
        auto f = newFrame(mode);
        QStringList got;
        // Each action becomes one line of text, "text|tip", with |on or |off added when it can be
        // checked. One comparison then covers order, wording, separators and check state together.
        for (QAction* a : f->popupMenu->actions()) {
            if (a->isSeparator()) {
                got << "--";
                continue;
            }
            got << a->text() + "|" + a->statusTip() + (a->isCheckable() ? (a->isChecked() ? "|on" : "|off") : "");
        }
        QStringList expected;
        if (bun)
            expected << "Property|Property of node,edge"
                     << "--";
        expected << "Node rename|Rename the one node"
                 << "Node delete|Delete the selected node"
                 << "Node Level +1|Selected / all node 's level +1"
                 << "Node Level -1|Selected / all node 's level -1"
                 << "Node Level ...|Selected / all node 's level set value"
                 << "--"
                 << "Edge Level +1|Selected / all edge 's level +1"
                 << "Edge Level -1|Selected / all edge 's level -1"
                 << "Edge Level ...|Selected / all edge 's level set value"
                 << "--"
                 << "Sortable||on"
                 << "--"
                 << "DlgImageViewer||off";
        if (explorer)
            expected << "Open Explorer|";
        QCOMPARE(got, expected);
        // The property action exists in both cases; BUN decides whether it is put in the menu.
        QVERIFY(f->actProperty);
        QCOMPARE(f->actOpenExplorer != nullptr, explorer);
        // the menu is built once
        ini()->setBool(IniKey::BUN, !bun);
        QCOMPARE(f->popupMenu->actions().size(), expected.size());
    }

    void sortLock()
    {
        auto f = newFrame(20);
        QVERIFY(f->actSortable->isChecked()); // checked although TABLE_SORT is false
        // The lock stands for a running worker: the menu entry is disabled, and the slot called
        // directly changes neither the table nor the stored setting.
        f->lockTableSortForThread();
        QVERIFY(!f->actSortable->isEnabled());
        f->slotPopupTableSortable(true);
        QVERIFY(!f->ui.table->isSortingEnabled());
        QCOMPARE(ini()->getBool(IniKey::TABLE_SORT), false);
        // The pair also ends the lock: after it the menu entry is enabled again and the slot takes
        // effect.
        f->setTableSortingDisable();
        f->setTableSortingEnable();
        QVERIFY(f->actSortable->isEnabled());
        f->slotPopupTableSortable(true);
        QVERIFY(f->ui.table->isSortingEnabled());
        QCOMPARE(ini()->getBool(IniKey::TABLE_SORT), true);
        // the disable / enable pair keeps the sort indicator
        f->ui.table->horizontalHeader()->setSortIndicator(4, Qt::DescendingOrder);
        f->setTableSortingDisable();
        QVERIFY(!f->ui.table->isSortingEnabled());
        f->setTableSortingEnable();
        QVERIFY(f->ui.table->isSortingEnabled());
        QCOMPARE(f->ui.table->horizontalHeader()->sortIndicatorSection(), 4);
        QCOMPARE(f->ui.table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void thumbColumnSwitches()
    {
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        auto f = newFrame(1);
        QTableWidget* t = f->ui.table;
        QVERIFY(!t->isColumnHidden(FrmColumn::ThumbNA) && !t->isColumnHidden(FrmColumn::ThumbNB));
        // The common thumbnail switch follows the two columns in one direction. Hiding A alone
        // leaves it on, hiding B as well turns it off, and showing A again stores the column's own
        // setting but does not turn the common switch back on.
        f->slotPopupViewColumnThumbNA(false);
        QVERIFY(t->isColumnHidden(FrmColumn::ThumbNA));
        QCOMPARE(ini()->getBool(IniKey::VIEW_THUMBNAIL), true);
        f->slotPopupViewColumnThumbNB(false);
        QCOMPARE(ini()->getBool(IniKey::VIEW_THUMBNAIL), false);
        QVERIFY(!f->bThumb);
        f->slotPopupViewColumnThumbNA(true);
        QCOMPARE(ini()->getBool(IniKey::VIEW_THUMBNAIL), false);
        QCOMPARE(ini()->getBool(IniKey::VIEW_COL_THUMB_A), true);
        // a column that comes back without width gets 100 pixels
        t->setColumnWidth(FrmColumn::LevelE, 0);
        // A width of 0 would leave the column invisible although it is no longer hidden, hence the
        // fallback width.
        f->slotPopupViewColumnLevelE(true);
        QVERIFY(!t->isColumnHidden(FrmColumn::LevelE));
        QCOMPARE(t->columnWidth(FrmColumn::LevelE), 100);
        QCOMPARE(ini()->getBool(IniKey::VIEW_COL_SIM_LV), true);
    }

    void dataPathAndEdit()
    {
        auto f = newFrame(13);
        // An empty data set counts as nothing to edit; the first node at the end of the test
        // changes that.
        QVERIFY(!f->slotIsEdit());
        QCOMPARE(f->slotGetDataPath(), QString());
        // The data path has an order of preference: the path of the data file if there is one,
        // then the base folder, then an empty string.
        f->data()->setDirBase("/pics");
        QCOMPARE(f->slotGetDataPath(), QString("/pics"));
        f->strDataPath = "/saved/x.ocv1.ruvo";
        QCOMPARE(f->slotGetDataPath(), QString("/saved/x.ocv1.ruvo"));
        addNode(*f, "/pics/a.jpg");
        QVERIFY(f->slotIsEdit());
    }

    // ---- rows ----

    void rowLimitAndFilters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("nodeFilter");
        QTest::addColumn<int>("edgeFilter");
        QTest::addColumn<int>("rows"); // of the four edges below
        // edges: levels (2,2) e1, (2,3) e1, (2,2) e5, (4,4) e5
        for (int mode : kFileModes) {
            const QString m = fileModeName(mode) + " ";
            // The limit stops the fourth edge. Zero and negative limits mean that there is no
            // limit.
            QTest::newRow(qPrintable(m + "limit 3")) << mode << 3 << 1 << 1 << 3;
            QTest::newRow(qPrintable(m + "limit 0 is none")) << mode << 0 << 1 << 1 << 4;
            QTest::newRow(qPrintable(m + "limit -1 is none")) << mode << -1 << 1 << 1 << 4;
            // Equal pairs are (2,2), (2,2) and (4,4), so 3 rows; the one pair that differs is
            // (2,3). With x=2 both nodes must match, so (2,3) fails and 2 rows are left.
            QTest::newRow(qPrintable(m + "node levels equal both")) << mode << 0 << 6 << 1 << 3;
            QTest::newRow(qPrintable(m + "node levels differ")) << mode << 0 << 7 << 1 << 1;
            QTest::newRow(qPrintable(m + "node levels equal x=2")) << mode << 0 << 2 << 1 << 2;
            QTest::newRow(qPrintable(m + "node levels over x=3")) << mode << 0 << 4 << 1 << 1;
            // Two edges have exactly level 5 and none has more, and yet 2 rows are expected: this
            // filter lets the value itself pass. "not 5" leaves the two edges of level 1.
            QTest::newRow(qPrintable(m + "edge level over 5")) << mode << 0 << 1 << 4 << 2;
            QTest::newRow(qPrintable(m + "edge level not 5")) << mode << 0 << 1 << 3 << 2;
        }
    }
    void rowLimitAndFilters()
    {
        QFETCH(int, mode);
        QFETCH(int, limit);
        QFETCH(int, nodeFilter);
        QFETCH(int, edgeFilter);
        QFETCH(int, rows);
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, limit);
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM, nodeFilter);
        // Filter 4 gets the value 3, so that (4,4) passes and (2,3) fails through its first node.
        // The other filters that use a value get 2.
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL, nodeFilter == 4 ? 3 : 2);
        ini()->setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM, edgeFilter);
        ini()->setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL, 5);
        auto f = newFrame(mode);
        const int levels[4][3] = {{2, 2, 1}, {2, 3, 1}, {2, 2, 5}, {4, 4, 5}};
        for (int i = 0; i < 4; ++i) {
            Node* a = addNode(*f, QString("/d/a%1.jpg").arg(i), levels[i][0]);
            Node* b = addNode(*f, QString("/d/b%1.jpg").arg(i), levels[i][1]);
            addRow(*f, addEdge(*f, a, b, okKey(mode), levels[i][2]));
        }
        QCOMPARE(f->ui.table->rowCount(), rows);
        // mItemNode has one entry for each name cell, so a shown row adds two and a refused edge
        // must add none.
        QCOMPARE(f->mItemNode.size(), 2 * rows);
    }

    void rowsRefused_data() { addFileModeColumn(); }
    void rowsRefused()
    {
        QFETCH(int, mode);
        auto f = newFrame(mode);
        Node* a = addNode(*f, "/d/a.jpg");
        Node* b = addNode(*f, "/d/b.jpg");
        // two nodes of one path (only the query side takes a path twice)
        Node* q = addNode(*f, "/d/a.jpg", 1, 2);
        // Without this check a refused query node would turn the test into one about a null node.
        QVERIFY(q);
        Edge* same = addEdge(*f, a, q, okKey(mode), 1, 2);
        // The edge lies on the query side, so the search target is switched to that side. The
        // refusal then comes from the equal paths and not from the wrong side.
        ini()->setInt(IniKey::COMP_TYPE, 2);
        addRow(*f, same);
        QCOMPARE(f->ui.table->rowCount(), 0);
        ini()->setInt(IniKey::COMP_TYPE, 1);
        // an edge that left the data set
        Edge* gone = addEdge(*f, a, b, okKey(mode));
        // Proves that the edge was really in the set and has left it; otherwise the missing row
        // would say nothing.
        QVERIFY(f->data()->removeEdge(a, b, 1));
        addRow(*f, gone);
        QCOMPARE(f->ui.table->rowCount(), 0);
    }

    void nodeOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("comp");
        QTest::addColumn<bool>("inv");
        QTest::addColumn<QString>("left");
        for (int mode : kFileModes) {
            const QString m = fileModeName(mode) + " ";
            // By path /a/x.jpg comes first, by level /b/x.jpg does because 2 is below 5. The
            // inverse order swaps the result in both cases.
            QTest::newRow(qPrintable(m + "path")) << mode << 1 << false << "/a/x.jpg";
            QTest::newRow(qPrintable(m + "path inverse")) << mode << 1 << true << "/b/x.jpg";
            QTest::newRow(qPrintable(m + "level")) << mode << 3 << false << "/b/x.jpg";
            QTest::newRow(qPrintable(m + "level inverse")) << mode << 3 << true << "/a/x.jpg";
        }
    }
    void nodeOrder()
    {
        QFETCH(int, mode);
        QFETCH(int, comp);
        QFETCH(bool, inv);
        QFETCH(QString, left);
        ini()->setInt(IniKey::VIEW_NODE_COMP, comp);
        ini()->setBool(IniKey::VIEW_NODE_COMP_INV_ORDER, inv);
        auto f = newFrame(mode);
        // /b/x.jpg has the lower level
        Node* a = addNode(*f, "/a/x.jpg", 5);
        Node* b = addNode(*f, "/b/x.jpg", 2);
        addRow(*f, addEdge(*f, a, b, okKey(mode)));
        QCOMPARE(rowText(*f, 0).first(), left);
        // The map must follow the displayed side and not the argument order of addEdge, since the
        // other methods find a cell's node through it.
        QCOMPARE(f->mItemNode.value(f->ui.table->item(0, FrmColumn::NameNA))->path, left);
        QCOMPARE(f->ui.table->item(0, FrmColumn::LevelNA)->text(), left == "/a/x.jpg" ? QString("5") : QString("2"));
        QCOMPARE(int(f->ui.table->item(0, FrmColumn::LevelNA)->textAlignment()), int(Qt::AlignCenter));
    }

    void queryNodeOnSideA_data() { addFileModeColumn(); }
    void queryNodeOnSideA()
    {
        QFETCH(int, mode);
        ini()->setInt(IniKey::COMP_TYPE, 2);
        auto f = newFrame(mode);
        // the self node's path sorts first, the query node still goes to side A
        Node* self = addNode(*f, "/a/self.jpg");
        Node* query = addNode(*f, "/z/query.jpg", 1, 2);
        // init() set the order by path, under which /a/self.jpg would take side A. The query rule
        // therefore has to win over the node order.
        addRow(*f, addEdge(*f, self, query, okKey(mode), 1, 2));
        QCOMPARE(f->ui.table->rowCount(), 1);
        QCOMPARE(rowText(*f, 0).first(), QString("/z/query.jpg"));
    }

    void nodeNames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("nodeName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        for (int mode : kFileModes) {
            const QString m = fileModeName(mode) + " ";
            const QString p = "/data/sub/x.jpg";
            // The tooltip gives what the cell leaves out: nothing for a full path, the full path
            // for a relative name, the relative name for a bare file name.
            QTest::newRow(qPrintable(m + "path")) << mode << 1 << p << p << "";
            QTest::newRow(qPrintable(m + "relative")) << mode << 2 << p << "sub/x.jpg" << p;
            QTest::newRow(qPrintable(m + "file name")) << mode << 3 << p << "x.jpg"
                                                       << "sub/x.jpg";
            // /dat and /data share their first letters but are different folders, so the relative
            // name has to climb out of the base with "..".
            QTest::newRow(qPrintable(m + "relative outside the base")) << mode << 2 << "/dat/x.jpg"
                                                                       << "../dat/x.jpg"
                                                                       << "/dat/x.jpg";
        }
    }
    void nodeNames()
    {
        QFETCH(int, mode);
        QFETCH(int, nodeName);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        ini()->setInt(IniKey::VIEW_NODE_NAME, nodeName);
        auto f = newFrame(mode);
        // Must come before the row is added, because the names are worked out when the cells are
        // written.
        f->data()->setDirBase("/data");
        Node* a = addNode(*f, path);
        // This path sorts after both test paths: 's' is below 'y' in /data/, and in /dat/ against
        // /data the slash is below the 'a'. The node under test is therefore on side A in each
        // data row.
        Node* b = addNode(*f, "/data/y.jpg");
        addRow(*f, addEdge(*f, a, b, okKey(mode)));
        QTableWidgetItem* cell = f->ui.table->item(0, FrmColumn::NameNA);
        QCOMPARE(cell->text(), text);
        QCOMPARE(cell->toolTip(), tip);
        // the bookkeeping writes the same names again
        cell->setText("stale");
        // Stays locked to the end of the test, since refreshNodeRows is called with the mutex
        // held.
        QMutexLocker lock(&f->mutex);
        f->refreshNodeRows({a});
        QCOMPARE(cell->text(), text);
        QCOMPARE(cell->toolTip(), tip);
    }

    void binSimCell_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("simType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1:1") << QByteArray("1:1") << "#c0ffc0"
                             << "same feature, same fname" << 0 << true;
        QTest::newRow("1:0") << QByteArray("1:0") << "#ffffc0"
                             << "same feature, diff fname" << 0 << true;
        QTest::newRow("0:0") << QByteArray("0:0") << "#ffc0c0"
                             << "diff feature" << 0 << true;
        // An unknown code is still shown, but without a colour or a tooltip. An empty colour text
        // in this table means that the cell has no brush.
        QTest::newRow("other code") << QByteArray("2:2") << ""
                                    << "" << 0 << true;
        QTest::newRow("complete match keeps 1:1") << QByteArray("1:1") << "#c0ffc0"
                                                  << "same feature, same fname" << 6 << true;
        QTest::newRow("complete match drops 1:0") << QByteArray("1:0") << ""
                                                  << "" << 6 << false;
        // When a single edge is added, filter 6 drops 1:0 and filter 7 drops 1:1; 0:0 passes
        // filter 6 here. A rebuild is stricter, see reViewSimFilters.
        QTest::newRow("complete match keeps 0:0") << QByteArray("0:0") << "#ffc0c0"
                                                  << "diff feature" << 6 << true;
        QTest::newRow("name differs drops 1:1") << QByteArray("1:1") << ""
                                                << "" << 7 << false;
        QTest::newRow("name differs keeps 1:0") << QByteArray("1:0") << "#ffffc0"
                                                << "same feature, diff fname" << 7 << true;
    }
    void binSimCell()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, colour);
        QFETCH(QString, tip);
        QFETCH(int, simType);
        QFETCH(bool, shown);
        ini()->setInt(IniKey::VIEW_SIM_TYPE, simType);
        auto f = newFrame(1);
        // C++ does not fix the order in which the two addNode arguments are evaluated, so either
        // node may get the lower id. The tests written this way must not depend on ids.
        addRow(*f, addEdge(*f, addNode(*f, "/a.jpg"), addNode(*f, "/b.jpg"), key));
        QCOMPARE(f->ui.table->rowCount(), shown ? 1 : 0);
        // A refused edge has no cells, and item() would give null below.
        if (!shown)
            return;
        QTableWidgetItem* cell = f->ui.table->item(0, FrmColumn::NameE);
        QCOMPARE(cell->text(), QString::fromLatin1(key));
        QCOMPARE(cell->toolTip(), tip);
        if (colour.isEmpty()) {
            QCOMPARE(cell->background().style(), Qt::NoBrush);
        } else {
            QCOMPARE(cell->background().style(), Qt::SolidPattern);
            QCOMPARE(cell->background().color().name(), colour);
        }
    }

    void heatSimCell_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("compType");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("hue"); // of the colour before lightening; -1: not shown
        // The expected hues lie on a line from 0 at 0.70 to 240 at 1.00. For 0.85 that is 0.15 /
        // 0.30 * 240 = 120, for 0.79 it is 0.09 / 0.30 * 240 = 72. Values outside are clamped, so
        // 0.60 gives 0 and 1.01 gives 240.
        for (int mode : {13, 20}) {
            const QString m = fileModeName(mode) + " ";
            QTest::newRow(qPrintable(m + "0.79 below the low limit")) << mode << 1 << QByteArray("0.79") << false << -1;
            // In self mode both limits belong to the range: 0.80 and 1.00 are shown, 0.79 and 1.01
            // are not.
            QTest::newRow(qPrintable(m + "0.80 at the low limit")) << mode << 1 << QByteArray("0.80") << true << 80;
            QTest::newRow(qPrintable(m + "0.85 green")) << mode << 1 << QByteArray("0.85") << true << 120;
            QTest::newRow(qPrintable(m + "1.00 blue")) << mode << 1 << QByteArray("1.00") << true << 240;
            QTest::newRow(qPrintable(m + "1.01 above the high limit"))
                << mode << 1 << QByteArray("1.01") << false << -1;
            // Text that is not a number reads as 0, which is below the low limit of 0.8.
            QTest::newRow(qPrintable(m + "not a number")) << mode << 1 << QByteArray("abc") << false << -1;
            // Query mode does not apply the two limits, so the same 0.79 that is hidden above gets
            // a row here.
            QTest::newRow(qPrintable(m + "query 0.79 red")) << mode << 2 << QByteArray("0.79") << true << 72;
            QTest::newRow(qPrintable(m + "query 0.60 clamped red")) << mode << 2 << QByteArray("0.60") << true << 0;
            QTest::newRow(qPrintable(m + "query 1.01 clamped blue")) << mode << 2 << QByteArray("1.01") << true << 240;
        }
    }
    void heatSimCell()
    {
        QFETCH(int, mode);
        QFETCH(int, compType);
        QFETCH(QByteArray, key);
        QFETCH(bool, shown);
        QFETCH(int, hue);
        ini()->setInt(IniKey::COMP_TYPE, compType);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.8);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 1.0);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
        auto f = newFrame(mode);
        // The search target and the side share their numbers: 1 is the set itself, 2 the query
        // side.
        const int side = compType;
        addRow(*f, addEdge(*f, addNode(*f, "/a.jpg"), addNode(*f, "/b.jpg", 1, side), key, 1, side));
        QCOMPARE(f->ui.table->rowCount(), shown ? 1 : 0);
        if (!shown)
            return;
        QTableWidgetItem* cell = f->ui.table->item(0, FrmColumn::NameE);
        QCOMPARE(cell->text(), QString::fromLatin1(key));
        QVERIFY(cell->toolTip().isEmpty());
        QCOMPARE(cell->background().style(), Qt::SolidPattern);
        // The hue -1 of the hidden rows does not get this far, as those rows returned above.
        QCOMPARE(cell->background().color(), QColor::fromHsv(hue, 255, 255, 255).lighter(150));
    }

    // ---- rebuild and view operations ----

    void reViewRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("rows");
        for (int mode : kFileModes) {
            QTest::newRow(qPrintable(fileModeName(mode) + " no limit")) << mode << 0 << 3;
            QTest::newRow(qPrintable(fileModeName(mode) + " limit 2")) << mode << 2 << 2;
            QTest::newRow(qPrintable(fileModeName(mode) + " limit -1")) << mode << -1 << 3;
        }
    }
    void reViewRows()
    {
        QFETCH(int, mode);
        QFETCH(int, limit);
        QFETCH(int, rows);
        // Both nodes of an edge must have level 1, which drops the edge of c and d because c has
        // level 9.
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM, 2);
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL, 1);
        auto f = newFrame(mode);
        Node* a = addNode(*f, "/p/a.jpg");
        Node* b = addNode(*f, "/p/b.jpg");
        addEdge(*f, a, b, okKey(mode));
        // The data set keeps this edge and counts it, but the rebuild shows a pair once, whichever
        // way round it was entered.
        addEdge(*f, b, a, okKey(mode));                                                // the same pair again
        addEdge(*f, addNode(*f, "/p/c.jpg", 9), addNode(*f, "/p/d.jpg"), okKey(mode)); // node level 9
        addEdge(*f, addNode(*f, "/p/e.jpg"), addNode(*f, "/p/f.jpg"), okKey(mode));
        addEdge(*f, addNode(*f, "/p/g.jpg"), addNode(*f, "/p/h.jpg"), okKey(mode));
        // The same path on both sides. In self mode the node of side 1 counts, while the query
        // node and this edge do not.
        addEdge(*f, addNode(*f, "/p/s.jpg"), addNode(*f, "/p/s.jpg", 1, 2), okKey(mode), 1, 2); // query side
        // Without a limit the rows are a-b, e-f and g-h. A limit of 2 cuts one of them off.
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, limit);
        // the rebuild starts from an empty table
        f->ui.table->setRowCount(7);
        QSignalSpy info(f.get(), &FrmFileResult::sig_StatusDataInfo);
        f->slotReView();
        QCOMPARE(f->ui.table->rowCount(), rows);
        QCOMPARE(f->mItemNode.size(), 2 * rows);
        // The nodes are a to h and s, which makes 9. The edges are a-b, b-a, c-d, e-f and g-h,
        // which makes 5 although at most three rows are shown. The last signal is read because a
        // rebuild may send more than one.
        QCOMPARE(info.last().at(0).toString(), QString("N:9 / E:5 / V:%1 ").arg(rows));
        for (int r = 0; r < rows; ++r)
            QVERIFY(f->ui.table->item(r, FrmColumn::NameNA)->text() < f->ui.table->item(r, FrmColumn::NameNB)->text());
    }

    void reViewSimFilters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("compType");
        QTest::addColumn<int>("simType");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("shown");
        const QStringList bin{"1:0", "1:0", "0:0"};
        // During a rebuild filter 6 leaves nothing of a data set without 1:1, so 0:0 goes too,
        // although a single added edge of that code is shown.
        QTest::newRow("Bin complete match without 1:1") << 1 << 1 << 6 << bin << QStringList();
        // The rebuild with filter 7 keeps the two 1:0 edges and drops 0:0.
        QTest::newRow("Bin name differs") << 1 << 1 << 7 << bin << QStringList({"1:0", "1:0"});
        QTest::newRow("Bin all") << 1 << 1 << 0 << bin << QStringList({"1:0", "1:0", "0:0"});
        const QStringList values{"1.00", "0.80", "0.79"};
        for (int mode : {13, 20}) {
            // No limit is set in this test, so 0.80 shown and 0.79 hidden follow from the default
            // low limit.
            QTest::newRow(qPrintable(fileModeName(mode) + " self limits"))
                << mode << 1 << 0 << values << QStringList({"1.00", "0.80"});
            QTest::newRow(qPrintable(fileModeName(mode) + " query side unlimited"))
                << mode << 2 << 0 << values << values;
        }
    }
    void reViewSimFilters()
    {
        QFETCH(int, mode);
        QFETCH(int, compType);
        QFETCH(int, simType);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, shown);
        ini()->setInt(IniKey::VIEW_SIM_TYPE, simType);
        auto f = newFrame(mode);
        int i = 0;
        for (const QString& key : keys) {
            Node* a = addNode(*f, QString("/z/a%1.jpg").arg(i));
            Node* b = addNode(*f, QString("/a/b%1.jpg").arg(i++), 1, compType);
            addEdge(*f, a, b, key.toLatin1(), 1, compType);
        }
        // Changed after the frame was built: the rebuild reads the search target when it runs.
        ini()->setInt(IniKey::COMP_TYPE, compType);
        f->slotReView();
        QStringList got;
        for (int r = 0; r < f->ui.table->rowCount(); ++r) {
            got << f->ui.table->item(r, FrmColumn::NameE)->text();
            // query mode: the query node on side A although its path sorts first
            if (compType == 2)
                QVERIFY(f->ui.table->item(r, FrmColumn::NameNA)->text().startsWith("/a/"));
        }
        // The order of the rows is not part of this test, so both lists are sorted before they are
        // compared.
        got.sort();
        shown.sort();
        QCOMPARE(got, shown);
    }

    void viewNodeCompAndName()
    {
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        auto f = newFrame(13);
        f->data()->setDirBase("/d");
        Node* a = addNode(*f, "/d/a.jpg", 5);
        Node* b = addNode(*f, "/d/b.jpg", 2);
        addRow(*f, addEdge(*f, a, b, "0.90"));
        QCOMPARE(rowText(*f, 0).mid(0, 2), QStringList({"/d/a.jpg", "/d/b.jpg"}));
        // A made-up cell instead of an image, whose text shows where the thumbnail goes when the
        // sides are swapped.
        f->ui.table->setItem(0, FrmColumn::ThumbNA, new QTableWidgetItem("thumb of a"));
        ini()->setInt(IniKey::VIEW_NODE_COMP, 3); // by level: b first
        // Swaps the sides within the existing row: names, levels, thumbnails and the map entries
        // have to move together. The node b has level 2 and a has level 5, so b takes side A.
        f->slotViewNodeComp();
        QCOMPARE(rowText(*f, 0).mid(0, 2), QStringList({"/d/b.jpg", "/d/a.jpg"}));
        QCOMPARE(f->ui.table->item(0, FrmColumn::LevelNA)->text(), QString("2"));
        QCOMPARE(f->ui.table->item(0, FrmColumn::ThumbNB)->text(), QString("thumb of a"));
        QCOMPARE(f->mItemNode.value(f->ui.table->item(0, FrmColumn::NameNA)), b);
        ini()->setInt(IniKey::VIEW_NODE_NAME, 3);
        // The view operation rewrites the names in place. With the base /d the relative name of
        // /d/b.jpg is b.jpg, so here text and tooltip are the same.
        f->slotViewNodeName();
        QCOMPARE(rowText(*f, 0).mid(0, 2), QStringList({"b.jpg", "a.jpg"}));
        QCOMPARE(f->ui.table->item(0, FrmColumn::NameNA)->toolTip(), QString("b.jpg"));
        // the full path leaves the tooltip as it was
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        f->slotViewNodeName();
        QCOMPARE(f->ui.table->item(0, FrmColumn::NameNA)->text(), QString("/d/b.jpg"));
        QCOMPARE(f->ui.table->item(0, FrmColumn::NameNA)->toolTip(), QString("b.jpg"));
    }

    // ---- data info ----

    void dataInfo_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("compType");
        QTest::addColumn<QString>("text");
        for (int mode : kFileModes) {
            // 1234 nodes in a chain give 1233 edges, enough to show the thousands separators. V is
            // 1,000 because the test leaves the row limit at its default.
            QTest::newRow(qPrintable(fileModeName(mode) + " self")) << mode << 1 << "N:1,234 / E:1,233 / V:1,000";
            // V is still 1,000 here: the search target changes without a rebuild, so the number of
            // rows in the table is unchanged.
            QTest::newRow(qPrintable(fileModeName(mode) + " query"))
                << mode << 2 << "N(trg):1,234 / N(qry):2 / E:1 / V:1,000";
            QTest::newRow(qPrintable(fileModeName(mode) + " other")) << mode << 3 << "";
        }
    }
    void dataInfo()
    {
        QFETCH(int, mode);
        QFETCH(int, compType);
        QFETCH(QString, text);
        auto f = newFrame(mode);
        QList<Node*> nodes;
        for (int i = 0; i < 1234; ++i)
            nodes << addNode(*f, QString("/d/%1.jpg").arg(i));
        // Links each node with the one before it, so that no pair occurs twice and the row limit
        // is the one reason for a missing row.
        for (int i = 1; i < 1234; ++i)
            addRow(*f, addEdge(*f, nodes.at(i - 1), nodes.at(i), okKey(mode)));
        QCOMPARE(f->ui.table->rowCount(), 1000);
        addEdge(*f, nodes.at(0), addNode(*f, "/q/1.jpg", 1, 2), okKey(mode), 1, 2);
        addNode(*f, "/q/2.jpg", 1, 2);
        ini()->setInt(IniKey::COMP_TYPE, compType);
        // The spies start after the rows were added, because each added row sends its own data
        // info.
        QSignalSpy info(f.get(), &FrmFileResult::sig_StatusDataInfo);
        QSignalSpy message(f.get(), &FrmFileResult::sig_StatusMessage);
        QCOMPARE(f->strViewInfo(), text);
        // The two calls report on different signals: updateAlwaysDataInfo sends the data info with
        // a blank at the end, slotViewInfo the status message without it. Hence one signal on the
        // first spy and not two.
        f->updateAlwaysDataInfo();
        f->slotViewInfo();
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toString(), text + " ");
        QCOMPARE(message.at(0).at(0).toString(), text);
    }

    void addedRowSendsInfo()
    {
        auto f = newFrame(1);
        QSignalSpy info(f.get(), &FrmFileResult::sig_StatusDataInfo);
        addRow(*f, addEdge(*f, addNode(*f, "/a.jpg"), addNode(*f, "/b.jpg"), "1:1"));
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.at(0).at(0).toString(), QString("N:2 / E:1 / V:1 "));
        // a refused edge sends nothing
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 1);
        // The row limit is full, so the edge is refused and no info goes out, although the data
        // set now has two more nodes and one more edge.
        addRow(*f, addEdge(*f, addNode(*f, "/c.jpg"), addNode(*f, "/d.jpg"), "1:1"));
        QCOMPARE(info.count(), 1);
    }

    // ---- property box and explorer ----

    void property_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body"); // NID, HEX and EID stand for the ids and the digest
        // The ids are known once the nodes exist, so property() replaces these marks before it
        // compares.
        const QString nodeB = "id:NID\npath:/b/y.jpg\nlevel:3";
        QTest::newRow("Bin node on the level cell of B")
            << 1 << int(FrmColumn::LevelNB) << "Node Info" << nodeB + "\nfeature:HEX";
        QTest::newRow("OpenCV node on the name cell of B")
            << 13 << int(FrmColumn::NameNB) << "Node Info" << nodeB + "\nfeature.mapSize:0";
        QTest::newRow("AvgHash node on the thumbnail cell of B")
            << 20 << int(FrmColumn::ThumbNB) << "Node Info" << nodeB + "\nfeature.nBit:0";
        QTest::newRow("Bin edge") << 1 << int(FrmColumn::NameE) << "Edge Info"
                                  << "id:EID\nsimVal:1:0\nlevel:4";
        QTest::newRow("OpenCV edge") << 13 << int(FrmColumn::LevelE) << "Edge Info"
                                     << "id:EID\nsimVal:1:0\nlevel:4";
    }
    void property()
    {
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // "1:0" reads as the similarity 0 in the feature modes
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);
        auto f = newFrame(mode);
        Node* a = addNode(*f, "/a/x.jpg", 1);
        // The path /b/y.jpg sorts after /a/x.jpg, which puts this node on side B, the side whose
        // cells the table of test data names.
        Node* b = addNode(*f, "/b/y.jpg", 3);
        Edge* e = addEdge(*f, a, b, "1:0", 4);
        addRow(*f, e);
        QCOMPARE(f->ui.table->rowCount(), 1);
        // Gives the thumbnail cell an item, so that the box is asked for on a cell that is not
        // empty.
        if (column == FrmColumn::ThumbNB)
            f->ui.table->setItem(0, FrmColumn::ThumbNB, new QTableWidgetItem);
        // Makes the cell current and selects it as well; propertyWithoutEdgeSelection shows that
        // the current cell alone is not enough for an edge.
        f->ui.table->setCurrentCell(0, column);
        body.replace("NID", QString::number(b->nid));
        // Rebuilds the digest that addNode made: the id as two hex digits, sixteen times, so id 2
        // becomes 02 repeated 16 times.
        body.replace("HEX", QString::number(b->nid, 16).rightJustified(2, '0').repeated(16));
        body.replace("EID", QString::number(e->eid));
        QString gotTitle, gotBody;
        bool lockFree = false;
        // slotPopupProperty blocks while the modal box is open, so the inspection is queued
        // beforehand and runs inside the event loop of the box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If there is no box, the captured texts stay empty and the comparisons below fail.
            if (!box)
                return;
            gotTitle = box->windowTitle();
            gotBody = box->text();
            // the box runs without the frame lock: queued rows can get it
            lockFree = f->mutex.tryLock();
            // Given back at once, since the frame needs its mutex again after the box has closed.
            if (lockFree)
                f->mutex.unlock();
            // Ends the event loop of the box; without it slotPopupProperty would not return.
            box->accept();
        });
        f->slotPopupProperty();
        QCOMPARE(gotTitle, title);
        QCOMPARE(gotBody, body);
        QVERIFY(lockFree);
    }

    void propertyWithoutEdgeSelection()
    {
        auto f = newFrame(1);
        addRow(*f, addEdge(*f, addNode(*f, "/a.jpg"), addNode(*f, "/b.jpg"), "1:1"));
        f->ui.table->setCurrentCell(0, FrmColumn::NameE);
        // Clears the selection but leaves the current cell on the edge.
        f->ui.table->clearSelection();
        bool boxShown = false;
        // A safety net: a box that opens against expectation is noted and closed, so the test
        // fails and does not hang.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                boxShown = true;
                w->close();
            }
        });
        f->slotPopupProperty();
        // Without a box no event loop has run yet, so the timer is still waiting. It has to fire
        // here, while the local variable it captured still exists.
        QCoreApplication::processEvents();
        QVERIFY(!boxShown);
    }

    void openExplorer()
    {
        const QString calls = tmp.path() + "/calls.txt";
        const QString script = tmp.path() + "/explorer.sh";
        {
            // The inner block closes the file before the script is run; a script that is still
            // open for writing may be refused by the system.
            QFile s(script);
            QVERIFY(s.open(QIODevice::WriteOnly));
            // Each start of the script adds a line with the number of its arguments and the first
            // of them, so both extra arguments and extra starts can be seen.
            s.write(QString("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '%1'\n").arg(calls).toUtf8());
        }
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ini()->setString(IniKey::EXPLORER_PATH, script);
        auto f = newFrame(1);
        Node* x = addNode(*f, "/a/x.jpg");
        Node* y = addNode(*f, "/b/y.jpg");
        Node* z = addNode(*f, "/c/z.jpg");
        addRow(*f, addEdge(*f, x, y, "1:1"));
        addRow(*f, addEdge(*f, x, z, "1:1"));
        QTableWidget* t = f->ui.table;
        // Select adds a cell to the selection without clearing it, which builds up a selection of
        // single cells in both rows.
        auto select = [t](int row, int column) {
            t->selectionModel()->select(t->model()->index(row, column), QItemSelectionModel::Select);
        };
        // x in three cells, y once; similarity cells give no node
        select(0, FrmColumn::NameNA);
        select(0, FrmColumn::LevelNA);
        select(1, FrmColumn::NameNA);
        select(0, FrmColumn::NameNB);
        // This row pairs x with z. If a similarity cell counted as its nodes, /c would be opened
        // too.
        select(1, FrmColumn::NameE);
        f->slotPopupOpenExplorer();
        // The explorer is a process of its own and writes its line some time after the slot has
        // returned.
        QTRY_VERIFY(QFile(calls).size() > 0);
        // The first line may be there while another process is still running; the pause lets late
        // or surplus calls show up.
        QTest::qWait(300);
        QFile out(calls);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(out.readAll()).split('\n', Qt::SkipEmptyParts);
        // The processes may finish in either order. "1|/a" means one argument, the folder and not
        // the file, and one call although x was selected in three cells.
        lines.sort();
        QCOMPARE(lines, QStringList({"1|/a", "1|/b"}));
    }

    // A file manager that cannot be started, or that ends with an error (xdg-open finding no
    // file manager), gives a box that names the folder in full.
    void openExplorerFailure_data()
    {
        QTest::addColumn<QString>("script"); // the explorer's script; "" one without execute permission
        QTest::addColumn<QString>("why");    // @ is the script's path
        // The frame's text goes on with the system's reason after the colon, so the test compares
        // the beginning and the end and leaves the middle open.
        QTest::newRow("not startable") << "" << "Cannot start @: ";
        QTest::newRow("opener ends with an error") << "#!/bin/sh\nexit 3\n"
                                                   << "@ ended with code 3.";
        // 127 is the exit status of a shell that does not find a command.
        QTest::newRow("no file manager on PATH") << "#!/bin/sh\nnautilus \"$1\"\n"
                                                 << "@ ended with code 127.";
    }
    void openExplorerFailure()
    {
        QFETCH(QString, script);
        QFETCH(QString, why);
        // An empty folder as the whole PATH makes sure that the command in the script is not
        // found, even on a machine that has it. The shell itself still starts, because the script
        // names it by its full path.
        const QString bin = tmp.path() + "/emptybin"; // the only folder on PATH
        QVERIFY(QDir().mkpath(bin));
        const QString explorer = tmp.path() + "/xdg-open";
        {
            QFile s(explorer);
            QVERIFY(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
            s.write(script.isEmpty() ? QByteArray("#!/bin/sh\n") : script.toUtf8());
        }
        // The file exists but may not be run, so the menu entry is offered and the start fails
        // afterwards.
        QFile::setPermissions(explorer, script.isEmpty() ? QFile::ReadOwner | QFile::WriteOwner
                                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        why.replace("@", explorer);
        ini()->setString(IniKey::EXPLORER_PATH, explorer);
        auto f = newFrame(1);
        QVERIFY(f->actOpenExplorer);
        const QString folder = tmp.path() + "/photos";
        addRow(*f, addEdge(*f, addNode(*f, folder + "/x.jpg"), addNode(*f, folder + "/y.jpg"), "1:1"));
        QTableWidget* t = f->ui.table;
        t->selectionModel()->select(t->model()->index(0, FrmColumn::NameNA), QItemSelectionModel::Select);
        // PATH belongs to the whole process, so it is put back once the box has appeared.
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit());
        f->slotPopupOpenExplorer();
        // The failure may be known only after the slot has returned, so the box is looked for
        // among the children of the frame.
        QTRY_VERIFY(f->findChild<QMessageBox*>());
        qputenv("PATH", oldPath);
        const QList<QMessageBox*> boxes = f->findChildren<QMessageBox*>();
        QCOMPARE(boxes.size(), 1);
        const QString text = boxes.first()->text();
        QCOMPARE(boxes.first()->windowTitle(), QString("Open Explorer"));
        QVERIFY2(text.startsWith("Cannot open this folder:\n" + folder + "\n\n" + why), qPrintable(text));
        QVERIFY2(text.endsWith("\nOpen it in a file manager of your own."), qPrintable(text));
        delete boxes.first();
    }

    // ---- row bookkeeping ----

    void rowOfNodePair()
    {
        auto f = newFrame(1);
        QList<Node*> n;
        for (int i = 0; i < 9; ++i)
            n << addNode(*f, QString("/p/%1.jpg").arg(i));
        // Every row contains node 0, and the pair (0, i) lies in row i - 1. The pair (0, 8) is
        // therefore in row 7.
        for (int i = 1; i < 9; ++i)
            addRow(*f, addEdge(*f, n.at(0), n.at(i), "1:1"));
        QCOMPARE(f->rowOfNodePair(n.at(0), n.at(8)), 7);
        // The order of the two nodes does not matter, since a row may show them either way round.
        QCOMPARE(f->rowOfNodePair(n.at(8), n.at(0)), 7);
        // Both nodes have rows, but none in common.
        QCOMPARE(f->rowOfNodePair(n.at(3), n.at(8)), -1);
    }

    void removeNodeRowsMovesViewerRow_data()
    {
        QTest::addColumn<int>("viewerRow");
        QTest::addColumn<int>("removedRow");
        QTest::addColumn<int>("after");
        // A row removed above the viewer row shifts it up by one, so 5 becomes 4. A row removed
        // below leaves it alone, and -1, no viewer row, must not be counted down.
        QTest::newRow("above the viewer row") << 5 << 2 << 4;
        QTest::newRow("row 0 under viewer row 1") << 1 << 0 << 0;
        QTest::newRow("below the viewer row") << 1 << 3 << 1;
        QTest::newRow("no viewer row") << -1 << 0 << -1;
    }
    void removeNodeRowsMovesViewerRow()
    {
        QFETCH(int, viewerRow);
        QFETCH(int, removedRow);
        QFETCH(int, after);
        auto f = newFrame(20);
        QList<Node*> a;
        for (int i = 0; i < 6; ++i) {
            a << addNode(*f, QString("/p/a%1.jpg").arg(i));
            // Each pair has its own two nodes, so removing one node takes away exactly one row.
            addRow(*f, addEdge(*f, a.last(), addNode(*f, QString("/p/b%1.jpg").arg(i)), "0.90"));
        }
        f->iIVRow = viewerRow;
        QMutexLocker lock(&f->mutex);
        f->removeNodeRows(a.at(removedRow));
        QCOMPARE(f->ui.table->rowCount(), 5);
        QCOMPARE(f->iIVRow, after);
        // Five rows are left with two entries each. The partner of the removed node must leave the
        // map too, although the node itself is still in the data set.
        QCOMPARE(f->mItemNode.size(), 10);
        QVERIFY(f->itemsOfNode(a.at(removedRow)).isEmpty());
    }

    void refreshNodeRowsAllRows()
    {
        ini()->setInt(IniKey::VIEW_NODE_NAME, 3);
        auto f = newFrame(13);
        Node* hub = addNode(*f, "/p/hub.jpg", 1);
        for (int i = 0; i < 3; ++i)
            addRow(*f, addEdge(*f, hub, addNode(*f, QString("/q/%1.jpg").arg(i)), "0.90"));
        {
            // The change is made on a copy and handed over through setNode. The address of hub
            // stays the same, so the map entries still point to it.
            auto copy = std::unique_ptr<Node>(cloneNode(hub));
            copy->path = "/p/renamed.jpg";
            copy->level = 7;
            f->data()->setNode(hub, copy.get());
        }
        QMutexLocker lock(&f->mutex);
        // The null entry has to be skipped without harm.
        f->refreshNodeRows({nullptr, hub});
        int seen = 0;
        for (int r = 0; r < 3; ++r) {
            // The hub can be on either side of a row, so both name columns are searched. The level
            // column is the one right after its name column, hence c + 1.
            for (int c : {int(FrmColumn::NameNA), int(FrmColumn::NameNB)}) {
                if (f->mItemNode.value(f->ui.table->item(r, c)) != hub)
                    continue;
                ++seen;
                QCOMPARE(f->ui.table->item(r, c)->text(), QString("renamed.jpg"));
                QCOMPARE(f->ui.table->item(r, c + 1)->text(), QString("7"));
            }
        }
        // Makes sure that the checks in the loop really ran, once for each of the three rows.
        QCOMPARE(seen, 3);
    }

    void requestNodeDelete_data() { addFileModeColumn(); }
    void requestNodeDelete()
    {
        QFETCH(int, mode);
        CmdMng::setMaker(mode, std::make_unique<CountingMaker>());
        auto f = newFrame(mode);
        const QString kept = tmp.path() + "/kept.jpg";
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Node* onDisk = addNode(*f, kept);
        // the nodes of the files that exist hold what the files hold (a delete checks that)
        const auto truthful = [&](Node* n) {
            if (auto* b = dynamic_cast<NodeBinFile*>(n)) {
                // The digest was made up when the node was added, so the data set still files it
                // under that value; reindexNode moves it to the new one.
                b->md5 = AuxFile::md5(b->path);
                f->data()->reindexNode(b);
            }
            return n;
        };
        truthful(onDisk);
        // No file is created for this path, which is what sends its delete down the other way.
        Node* vanished = addNode(*f, tmp.path() + "/vanished.jpg");
        addRow(*f, addEdge(*f, onDisk, vanished, okKey(mode)));
        // a partner that exists and is what its node says (a delete checks its partners)
        const QString other = tmp.path() + "/other.jpg";
        QFile otherFile(other);
        QVERIFY(otherFile.open(QIODevice::WriteOnly));
        otherFile.close();
        // A second row for the existing file. It must survive the removal of the vanished node,
        // and it is the row counted at the end.
        addRow(*f, addEdge(*f, onDisk, truthful(addNode(*f, other)), okKey(mode)));
        // a file that is gone is dropped at once, without a command
        f->requestNodeDelete(vanished);
        QCOMPARE(f->ui.table->rowCount(), 1);
        QVERIFY(!f->data()->containsNodeLocked(vanished, 0));
        QCOMPARE(CmdMng::undoCount(), 0);
        // a file that exists goes through the undo list; the command does the rest
        f->requestNodeDelete(onDisk);
        QCOMPARE(CmdMng::undoCount(), 1);
        // The row is still there because the command of CountingMaker does nothing; the frame
        // leaves the removal to the command.
        QCOMPARE(f->ui.table->rowCount(), 1);
        // The maker is registered outside the frame, so it is taken back to keep it from the
        // following tests.
        CmdMng::setMaker(mode, nullptr);
    }

    // A node that a worker took out of the data set and destroyed is only a key: its rows go,
    // it is not read and not destroyed again (the address sanitizer would tell).
    void updateNodeRowsDropsGoneNodes_data() { addFileModeColumn(); }
    void updateNodeRowsDropsGoneNodes()
    {
        QFETCH(int, mode);
        ini()->setInt(IniKey::VIEW_NODE_NAME, 2);
        auto f = newFrame(mode);
        Node* a = addNode(*f, "/p/a.jpg");
        Node* b = addNode(*f, "/p/b.jpg");
        Node* c = addNode(*f, "/p/c.jpg");
        addRow(*f, addEdge(*f, a, b, okKey(mode), 3));
        addRow(*f, addEdge(*f, b, c, okKey(mode), 4));
        Edge* bc = f->data()->findEdge(b, c);
        // Written straight into the edge, so the table still shows 4 until updateNodeRows has run.
        bc->level = 9;
        // removeNode takes the node out but does not destroy it; deleting it is then up to the
        // caller.
        f->data()->removeNode(a);
        delete a;
        f->data()->setDirBase("/p");
        // Called without the frame's mutex held, unlike refreshNodeRows. The row of a and b goes,
        // the row of b and c gets the new names and the edge level.
        f->updateNodeRows({a, b, c});
        QCOMPARE(f->ui.table->rowCount(), 1);
        QCOMPARE(f->mItemNode.size(), 2);
        QCOMPARE(rowText(*f, 0).mid(0, 2), QStringList({"b.jpg", "c.jpg"}));
        QCOMPARE(f->ui.table->item(0, FrmColumn::LevelE)->text(), QString("9"));
        // without a list: every node with rows, every edge of the compared side
        f->data()->setDirBase("/");
        bc->level = 8;
        // With the base "/" the names become p/b.jpg and p/c.jpg, which shows that the surviving
        // row was written again.
        f->updateNodeRows();
        QCOMPARE(f->ui.table->rowCount(), 1);
        QCOMPARE(rowText(*f, 0).mid(0, 2), QStringList({"p/b.jpg", "p/c.jpg"}));
        QCOMPARE(f->ui.table->item(0, FrmColumn::LevelE)->text(), QString("8"));
    }

    // Over every row, after the table has sorted its rows and while a gone node's row is
    // removed: each remaining row gets the texts and levels of its own nodes and edge.
    void updateNodeRowsAfterSort_data() { addFileModeColumn(); }
    void updateNodeRowsAfterSort()
    {
        QFETCH(int, mode);
        ini()->setInt(IniKey::VIEW_NODE_NAME, 2);
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        auto f = newFrame(mode);
        f->data()->setDirBase("/p");
        Node* d = addNode(*f, "/p/d.jpg");
        Node* e = addNode(*f, "/p/e.jpg", 2);
        Node* a = addNode(*f, "/p/a.jpg");
        Node* b = addNode(*f, "/p/b.jpg", 3);
        Node* c = addNode(*f, "/p/c.jpg");
        Node* x = addNode(*f, "/p/x.jpg");
        Edge* de = addEdge(*f, d, e, okKey(mode), 4);
        Edge* ab = addEdge(*f, a, b, okKey(mode), 3);
        // The rows are added in the order d, a, c, so sorting by name moves them and a row number
        // from before no longer fits.
        addRow(*f, de);
        addRow(*f, ab);
        addRow(*f, addEdge(*f, c, x, okKey(mode), 5));
        QTableWidget* t = f->ui.table;
        t->setSortingEnabled(true);
        t->sortByColumn(FrmColumn::NameNA, Qt::AscendingOrder);
        // The row of c is in the middle, so removing it shifts the row of d from 2 to 1 while the
        // update is under way.
        QCOMPARE(t->item(1, FrmColumn::NameNA)->text(), QString("c.jpg"));
        f->data()->removeNode(x);
        delete x;
        ab->level = 7;
        de->level = 8;
        e->level = 6;
        // Changes each name, and with it the texts of the column by which the table is sorted.
        f->data()->setDirBase("/");
        f->updateNodeRows();
        QCOMPARE(t->rowCount(), 2);
        // Two rows with two name cells each. The node c is still in the data set but has no row
        // left.
        QCOMPARE(f->mItemNode.size(), 4);
        // Name and level of A, name and level of B, level of the edge. The 7, 6 and 8 are the
        // values changed above; a row mixed up with another would show the wrong combination.
        const QStringList want[] = {{"p/a.jpg", "1", "p/b.jpg", "3", "7"}, {"p/d.jpg", "1", "p/e.jpg", "6", "8"}};
        for (int r = 0; r < 2; ++r) {
            QStringList got;
            for (int column :
                 {FrmColumn::NameNA, FrmColumn::LevelNA, FrmColumn::NameNB, FrmColumn::LevelNB, FrmColumn::LevelE})
                got << t->item(r, column)->text();
            QCOMPARE(got, want[r]);
        }
        QCOMPARE(f->rowOfNodePair(d, e), 1);
    }

    void property_andExplorerSkipGoneNodes()
    {
        ini()->setBool(IniKey::BUN, true);
        auto f = newFrame(1);
        Node* a = addNode(*f, "/p/a.jpg");
        addRow(*f, addEdge(*f, a, addNode(*f, "/p/b.jpg"), "1:1"));
        f->ui.table->setCurrentCell(0, FrmColumn::NameNA);
        // The cell stays current although its node is gone, so the slot has to ask the data set
        // before it reads the node.
        f->data()->removeNode(a);
        delete a;
        bool boxShown = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                boxShown = true;
                w->close();
            }
        });
        f->slotPopupProperty();
        // Lets the waiting timer run while its captured variable is still alive.
        QCoreApplication::processEvents();
        QVERIFY(!boxShown);
    }

    // ---- signals of workers ----

    // Workers reach a frame with queued signals that carry nodes and edges; the frame makes
    // both types known, so that a spy (or any QVariant) can hold them too.
    void nodeAndEdgeSignals()
    {
        // Not used any further: building the frame is what registers the two pointer types, and
        // that has to happen before the spies are made.
        auto f = newFrame(1);
        Edge edge(1, "1:1", 1);
        NodeBinFile node;
        EdgeSender sender;
        QSignalSpy edgeSpy(&sender, SIGNAL(sig_newEdge(Edge*)));
        QSignalSpy nodeSpy(&sender, SIGNAL(sig_deleteNode(Node*)));
        QVERIFY(edgeSpy.isValid() && nodeSpy.isValid());
        EdgeTaker taker;
        // The connection type is left open, so Qt picks it when the signal is sent. Sender and
        // receiver are then in different threads, and the edge is queued for the main thread.
        QVERIFY(connect(&sender, SIGNAL(sig_newEdge(Edge*)), &taker, SLOT(take(Edge*))));
        QThread worker;
        sender.moveToThread(&worker);
        worker.start();
        // Runs in the thread of the sender, because that is where the context object now lives.
        QMetaObject::invokeMethod(&sender, [&] {
            emit sender.sig_newEdge(&edge);
            emit sender.sig_deleteNode(&node);
        });
        QTRY_COMPARE(taker.got, &edge);
        // Both signals are sent within one call, which the worker finishes before its event loop
        // can end. After wait() the spies are therefore complete and no longer written to.
        worker.quit();
        worker.wait();
        QCOMPARE(edgeSpy.count(), 1);
        const QVariant e = edgeSpy.at(0).at(0);
        QVERIFY(e.userType() != QMetaType::UnknownType);
        QCOMPARE(e.userType(), QMetaType::type("Edge*"));
        // The variant stores the pointer itself, so its data is the address of an Edge* and has to
        // be read through one more level.
        QCOMPARE(*static_cast<Edge* const*>(e.constData()), &edge);
        const QVariant n = nodeSpy.at(0).at(0);
        QCOMPARE(n.userType(), QMetaType::type("Node*"));
        QCOMPARE(*static_cast<Node* const*>(n.constData()), static_cast<Node*>(&node));
    }

    // ---- thumbnails ----

    void thumbnailsArrive_data() { addFileModeColumn(); }
    void thumbnailsArrive()
    {
        QFETCH(int, mode);
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, 32);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, 32);
        const QString pa = tmp.filePath("thumb_a.png"), pb = tmp.filePath("thumb_b.png");
        for (const QString& p : {pa, pb}) {
            QImage img(200, 100, QImage::Format_RGB32);
            img.fill(p == pa ? Qt::red : Qt::blue);
            QVERIFY(img.save(p));
        }
        auto f = newFrame(mode);
        f->resize(600, 300);
        f->show();
        // Images are asked for by the rows in view, so the window has to be on the screen before
        // rows are added.
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        Node* a = addNode(*f, pa);
        Node* b = addNode(*f, pb);
        // Has a node but no file, so its cell must stay without an image.
        Node* gone = addNode(*f, tmp.filePath("missing.png"));
        addRow(*f, addEdge(*f, a, b, okKey(mode)));
        addRow(*f, addEdge(*f, b, gone, okKey(mode)));
        QTableWidget* t = f->ui.table;
        auto icon = [t](int row, int col) {
            // A thumbnail cell may have no item yet; that counts as an empty icon, which lets the
            // waiting loops poll it.
            QTableWidgetItem* it = t->item(row, col);
            return it ? it->icon() : QIcon();
        };
        // the rows added on the first screen ask at once; the images come back scaled
        QTRY_VERIFY(!icon(0, FrmColumn::ThumbNA).isNull() && !icon(0, FrmColumn::ThumbNB).isNull());
        // row 1 pairs b with a file that is not there, which is never asked for
        const bool bOnA = t->item(1, FrmColumn::NameNA)->text() == pb;
        // Waiting for b first makes the check for the missing file meaningful: the images of this
        // row have had time to arrive.
        QTRY_VERIFY(!icon(1, bOnA ? FrmColumn::ThumbNA : FrmColumn::ThumbNB).isNull());
        // 200 x 100 fitted into 32 x 32 with its proportions kept gives 32 x 16.
        QCOMPARE(icon(0, FrmColumn::ThumbNA).availableSizes().value(0), QSize(32, 16));
        QVERIFY(icon(1, bOnA ? FrmColumn::ThumbNB : FrmColumn::ThumbNA).isNull());
        // the re-thumb empties every cell, then the rows in view get their images again
        f->slotReThumb();
        QTRY_VERIFY(!icon(0, FrmColumn::ThumbNA).isNull() && !icon(0, FrmColumn::ThumbNB).isNull());
        // with thumbnails off nothing is asked for
        ini()->setBool(IniKey::VIEW_THUMBNAIL, false);
        f->slotViewThumb(false);
        f->slotReThumb();
        // Gives an unwanted image time to arrive before the cell is checked.
        QTest::qWait(300);
        QVERIFY(icon(0, FrmColumn::ThumbNA).isNull());
    }

    void clearFrameEmptiesAll()
    {
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        auto f = newFrame(20);
        addRow(*f, addEdge(*f, addNode(*f, "/a.jpg"), addNode(*f, "/b.jpg"), "0.9"));
        f->strDataPath = "/x.ruvo";
        // Set to values other than the defaults, so that the reset can be seen.
        f->iIVRow = 0;
        QMutexLocker lock(&f->mutex);
        // Called with the mutex held. It empties table, map and data set together, as map entries
        // left behind would point to nodes that no longer exist.
        f->clearFrame();
        QCOMPARE(f->ui.table->rowCount(), 0);
        QVERIFY(f->mItemNode.isEmpty());
        QCOMPARE(f->data()->nodeCount(1), 0);
        QVERIFY(f->strDataPath.isEmpty());
        QCOMPARE(f->iIVRow, -1);
        // The thumbnail switch is a view setting and not part of the data, so it outlives the
        // clearing.
        QVERIFY(f->bThumb);
        QCOMPARE(ini()->getBool(IniKey::VIEW_THUMBNAIL), true);
        QCOMPARE(f->ui.table->iconSize(), QSize(32, 32));
    }
};

// Supplies a main() with an application object, which the widgets need. The generated moc code is
// included below because the classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestFrmFileResult)
#include "TestFrmFileResult.moc"
