// The three group result frames (folders and zip archives): table set-up and saved layout, the
// row rules and filters, the rebuild, the row refresh after an edit, the view options, the
// thumbnails, and a search of a tree of folders and archives from start to end.

#include "core/AuxEnum.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/NodeBinGroup.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/common/AuxGui.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmFactory.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"
#include "gui/undo/CmdMng.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVGroup.h"

#include "support/GroupTree.h"
#include "support/PhotoFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QLinearGradient>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Asks for the instance on each call and keeps no pointer, because init() and cleanup() release it
// around each test.
IniMng* ini()
{
    return IniMng::instance();
}

// Held as int because the test tables' "mode" column and newFrame() take an int. The list feeds
// the shared data rows and the loop in rowFilters().
constexpr int kGroupModes[] = {int(MatchMode::BIN_GROUP), int(MatchMode::AVGHASH_GROUP), int(MatchMode::OPENCV_GROUP)};

// A mode that is neither Bin nor AvgHash falls through to "OpenCV". A further mode in kGroupModes
// needs its own branch here, or two rows would share a tag and two searches the same tree folder.
QString groupModeName(int mode)
{
    return mode == int(MatchMode::BIN_GROUP) ? "Bin" : (mode == int(MatchMode::AVGHASH_GROUP) ? "AvgHash" : "OpenCV");
}

// The whole _data body of the tests that vary by mode alone. A test with further columns declares
// its own "mode" column and can't call this as well.
void addGroupModeColumn()
{
    QTest::addColumn<int>("mode");
    // The string behind qPrintable lives until the end of the statement, long enough for newRow to
    // copy the tag.
    for (int mode : kGroupModes)
        QTest::newRow(qPrintable(groupModeName(mode))) << mode;
}

// A key every mode shows under the default settings.
QByteArray okKey(int mode)
{
    // Bin keys name a class of match, the other modes carry values parted by "/". The first value,
    // 0.90, is the one the similarity limits are tested on, so tests that narrow the limits have
    // to keep it inside or bring their own keys.
    return mode == int(MatchMode::BIN_GROUP) ? "1:1:1" : "0.90/0.95/0.95";
}

// The Bin group frame with the thumbnail rules in reach.
class BinProbe : public FrmBinGroupResultBase
{
public:
    using FrmBinGroupResultBase::FrmBinGroupResultBase;
    using FrmGroupResult::thumbNodeCells;
    using FrmGroupResult::thumbRequestPath;
};

// A group frame of the mode with its node box text in reach.
template <class F> class InfoProbe : public F
{
public:
    // Fixes the base's argument at 0 so that std::make_unique can build a probe of any mode
    // without arguments.
    InfoProbe() : F(0) {}
    using FrmResult::propertyText;
};

} // namespace

// A test sets its options, builds a frame, fills the data set with addNode() and addEdge(), and
// then makes rows in one of two ways: addRow() offers a single edge to the table, slotReView()
// rebuilds the table from the data set. Results are read back through cell() and the frame's
// mItemNode map. The temporary folder is shared by all tests of the run, so those that write files
// each use a subfolder of their own; the other paths are just names and needn't exist.
class TestFrmGroupResult : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // Builds the frame through the factory, as a chosen mode would, and hands ownership to the
    // caller.
    static std::unique_ptr<FrmGroupResult> newFrame(int mode)
    {
        Frm* frm = FrmFactory::creator(MatchMode(mode))(0, nullptr, nullptr);
        auto* group = dynamic_cast<FrmGroupResult*>(frm);
        // A frame of another type fails the cast and would leak, as the returned pointer is then
        // empty. With a null frame the delete does nothing.
        if (!group)
            delete frm;
        return std::unique_ptr<FrmGroupResult>(group);
    }

    // A group node of the frame's mode: a folder (with its file names) or a zip archive.
    static Node* addNode(FrmGroupResult& f, const QString& path, int level = 1, int side = 1, bool folder = true,
                         const QStringList& names = {"a.png"})
    {
        // The node class depends on the frame's mode, and each of the three classes has its own
        // bDir, hence the chain of casts below. The file names are only stored, not looked for on
        // the disk.
        Data* d = f.data();
        Node* n = newNodeForMode(d->modeNumber());
        n->nid = d->newNID();
        n->path = path;
        // Levels are kept in eight bits, so a value above 255 would wrap around.
        n->level = quint8(level);
        n->setFileNames(names);
        if (auto* bin = dynamic_cast<NodeBinGroup*>(n))
            bin->bDir = folder;
        else if (auto* avg = dynamic_cast<NodeAvgHashGroup*>(n))
            avg->bDir = folder;
        else if (auto* cv = dynamic_cast<NodeOpenCVGroup*>(n))
            cv->bDir = folder;
        // On refusal the data set has not taken the node, so it is freed here and the caller gets
        // null. After success the node is left to the data set and must not be deleted by the
        // test.
        if (!d->addNode(n, side)) {
            delete n;
            return nullptr;
        }
        return n;
    }

    // Fills the data set only; no row appears until addRow() or slotReView(). Side 2 is passed
    // where one of the nodes is a query node, which may be either argument. The returned edge lets
    // a test change key and level later.
    static Edge* addEdge(FrmGroupResult& f, Node* a, Node* b, const QByteArray& key, int level = 1, int side = 1)
    {
        auto* e = new Edge(f.data()->newEID(), key, level);
        f.data()->addEdge(a, b, e, side);
        return e;
    }

    // Holds the frame's mutex for the duration of the call. The row rules still apply, so the edge
    // may end up without a row; tests that need one check rowCount() first.
    static void addRow(FrmGroupResult& f, Edge* e)
    {
        QMutexLocker lock(&f.mutex);
        f.addEdge_unlock(e);
    }

    // A missing row or cell gives an empty string, so a wrong row count shows up as a failed
    // comparison and not as a crash.
    static QString cell(FrmGroupResult& f, int row, int column)
    {
        QTableWidgetItem* item = f.ui.table->item(row, column);
        return item ? item->text() : QString();
    }

    // Only builds the path below the temporary folder. Tests that need the folder on disk call
    // mkpath() themselves.
    QString dir(const QString& name) const { return tmp.filePath(name); }

private slots:
    // Qt Test runs this before every data row, not just once per test function, so a row can't
    // inherit options from the row before it.
    void init()
    {
        IniMng::release();
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        // With 1 the name cells show the full path, which is why so many checks compare a cell
        // with dir(...).
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        // With 1 the two sides of a row are ordered by path: the lower path goes to side A. Tests
        // that expect a certain node on side A rely on it.
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        // Without sorting, rows stay in the order they were added, so a test can read its first
        // edge from row 0.
        ini()->setBool(IniKey::TABLE_SORT, false);
        ini()->setInt(IniKey::COMP_TYPE, 1);
    }
    // Runs after a failed check too, since QVERIFY and QCOMPARE just return from the test. The
    // frame is a local of the test and therefore already destroyed when the singletons go.
    void cleanup()
    {
        CmdMng::shutdown();
        IniMng::release();
    }

    // ---- construction and layout ----

    void headerMenuAndTableState_data() { addGroupModeColumn(); }
    void headerMenuAndTableState()
    {
        QFETCH(int, mode);
        // Column order, then "//", then widths. The order swaps columns 0 and 2, so LevelNA shows
        // first and ThumbNA third. The fifth width, 120, belongs to column 4, NameNB. A swap is
        // its own inverse, so the order reads the same from logical to visual and back.
        ini()->setString(IniKey::TABLE_STATE, "2,1,0,3,4,5,6,7//100,110,50,100,120,50,90,50");
        auto f = newFrame(mode);
        QVERIFY(f);
        QCOMPARE(f->data()->modeNumber(), mode);
        f->initTable();
        QHeaderView* h = f->ui.table->horizontalHeader();
        QStringList labels;
        for (int c = 0; c < 8; ++c)
            labels << f->ui.table->horizontalHeaderItem(c)->text();
        QCOMPARE(labels,
                 QStringList({"ThumbA", "FileA", "Lv (FileA)", "ThumbB", "FileB", "Lv (FileB)", "Sim", "Lv (Sim)"}));
        QCOMPARE(h->visualIndex(FrmColumn::LevelNA), 0);
        QCOMPARE(h->visualIndex(FrmColumn::ThumbNA), 2);
        QCOMPARE(h->sectionSize(FrmColumn::NameNB), 120);
        // Emptied first, so that the text found afterwards can only come from saveTableState().
        ini()->setString(IniKey::TABLE_STATE, QString());
        f->saveTableState();
        QVERIFY(ini()->getString(IniKey::TABLE_STATE).startsWith("2,1,0,3,4,5,6,7//"));

        // The labels follow COMP_TYPE at the time of the call: a second initTable() on the same
        // frame turns side A into the query side.
        ini()->setInt(IniKey::COMP_TYPE, 2);
        f->initTable();
        QCOMPARE(f->ui.table->horizontalHeaderItem(FrmColumn::ThumbNA)->text(), QString("ThumbQ"));
        QCOMPARE(f->ui.table->horizontalHeaderItem(FrmColumn::NameNA)->text(), QString("Query"));
        QCOMPARE(f->ui.table->horizontalHeaderItem(FrmColumn::LevelNA)->text(), QString("Lv (FileQ)"));

        // the group entries of the context menu, in their places
        QStringList texts;
        for (QAction* a : f->popupMenu->actions())
            if (!a->isSeparator())
                texts << a->text();
        // Separators were skipped above, so the list pins the order of the entries but not where
        // the groups are parted.
        QCOMPARE(texts, QStringList({"Node rename", "Node delete", "Node Level +1", "Node Level -1", "Node Level ...",
                                     "Edge Level +1", "Edge Level -1", "Edge Level ...", "Zip ...", "Sortable",
                                     "DlgFileView"}));
        QCOMPARE(f->actZip->statusTip(), QString("Zip/UnZip"));
    }

    // ---- the row rules ----

    void rowFilters_data()
    {
        // x is the value for the node filter and y the one for the edge filter. Filter 1 with
        // value 0 lets the levels of these rows through, so each row puts just one of the two
        // filters to work.
        QTest::addColumn<int>("nodeFilter");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("edgeFilter");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("levelA");
        QTest::addColumn<int>("levelB");
        QTest::addColumn<int>("edgeLevel");
        QTest::addColumn<bool>("row");
        // Filter 2 wants both node levels equal to x: levels 1 and 2 fail against 1, levels 2 and
        // 2 pass against 2.
        QTest::newRow("node equal, one differs") << 2 << 1 << 1 << 0 << 1 << 2 << 1 << false;
        // Filter 3 is not the plain opposite of filter 2: neither level may equal x. Levels 1 and
        // 2 against 1 fail under both filters.
        QTest::newRow("node not equal, one equals") << 3 << 1 << 1 << 0 << 1 << 2 << 1 << false;
        QTest::newRow("node not equal, none equals") << 3 << 1 << 1 << 0 << 2 << 3 << 1 << true;
        QTest::newRow("node equal, both equal") << 2 << 2 << 1 << 0 << 2 << 2 << 1 << true;
        // Filters 6 and 7 compare the two node levels with each other. Levels 4 and 4 pass
        // although x is 0.
        QTest::newRow("node levels alike") << 6 << 0 << 1 << 0 << 4 << 4 << 1 << true;
        QTest::newRow("node levels differ") << 7 << 0 << 1 << 0 << 4 << 4 << 1 << false;
        QTest::newRow("edge at least, below") << 1 << 0 << 4 << 2 << 1 << 1 << 1 << false;
        // The bound itself counts: with y at 2, edge level 1 is dropped and level 2 stays.
        QTest::newRow("edge at least, at") << 1 << 0 << 4 << 2 << 1 << 1 << 2 << true;
        QTest::newRow("edge at most, above") << 1 << 0 << 5 << 2 << 1 << 1 << 3 << false;
    }
    void rowFilters()
    {
        QFETCH(int, nodeFilter);
        QFETCH(int, x);
        QFETCH(int, edgeFilter);
        QFETCH(int, y);
        QFETCH(int, levelA);
        QFETCH(int, levelB);
        QFETCH(int, edgeLevel);
        QFETCH(bool, row);
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_ENUM, nodeFilter);
        ini()->setInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL, x);
        ini()->setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM, edgeFilter);
        ini()->setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL, y);
        // The level rules are the same in the three frames, so each data row runs through all
        // modes on new frames, with the settings made once above.
        for (int mode : kGroupModes) {
            auto f = newFrame(mode);
            Node* a = addNode(*f, dir("fa"), levelA);
            Node* b = addNode(*f, dir("fb"), levelB);
            // The key passes the similarity rule in each mode, which leaves the decision to the
            // level filters.
            addRow(*f, addEdge(*f, a, b, okKey(mode), edgeLevel));
            QCOMPARE(f->ui.table->rowCount(), row ? 1 : 0);
        }
    }

    void rowLimitAndCells_data() { addGroupModeColumn(); }
    void rowLimitAndCells()
    {
        QFETCH(int, mode);
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 3);
        auto f = newFrame(mode);
        QList<Node*> nodes;
        // Five nodes in a chain give four pairs, g0-g1 to g3-g4, one more than the limit of 3. The
        // fourth is refused, and the first row has g0 on side A and g1 on side B.
        for (int i = 0; i < 5; ++i)
            nodes << addNode(*f, dir(QString("g%1").arg(i)), 7);
        for (int i = 0; i < 4; ++i)
            addRow(*f, addEdge(*f, nodes.at(i), nodes.at(i + 1), okKey(mode), 9));
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(cell(*f, 0, FrmColumn::NameNA), dir("g0"));
        QCOMPARE(cell(*f, 0, FrmColumn::LevelNA), QString("7"));
        QCOMPARE(cell(*f, 0, FrmColumn::NameE), QString(okKey(mode)));
        QCOMPARE(cell(*f, 0, FrmColumn::LevelE), QString("9"));
        QCOMPARE(t->item(0, FrmColumn::LevelNB)->textAlignment(), int(Qt::AlignCenter));
        // The map leads from a name cell to its node; the frame depends on it to find the node
        // behind a row whatever the cell shows.
        QCOMPARE(f->mItemNode.value(t->item(0, FrmColumn::NameNB)), nodes.at(1));
        // no limit
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, -1);
        // The limit is read anew for each edge, so -1 works on the existing frame. The count goes
        // from 3 to 4, not 5: the pair refused earlier stays in the data set and does not come
        // back by itself.
        addRow(*f, addEdge(*f, nodes.at(0), nodes.at(4), okKey(mode)));
        QCOMPARE(t->rowCount(), 4);
    }

    // An archive goes before its numbered copies, whichever node the data set gives first.
    void zipCopyOrder_data()
    {
        // comp is 1 for the order by path and 2 for the order by name. first and second are the
        // order in which the nodes are created, sideA is the path expected on side A; empty means
        // that the test works it out.
        QTest::addColumn<int>("comp");
        QTest::addColumn<bool>("inverse");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("sideA");
        // Plain text order would be wrong here: "(" sorts before ".", which would put "abc(1).zip"
        // ahead of "abc.zip".
        QTest::newRow("path ascending") << 1 << false << "x/abc(1).zip"
                                        << "x/abc.zip"
                                        << "x/abc.zip";
        QTest::newRow("path ascending, other way") << 1 << false << "x/abc.zip"
                                                   << "x/abc(1).zip"
                                                   << "x/abc.zip";
        // The inverse order turns the copy rule around too, so the numbered copy leads.
        QTest::newRow("path descending") << 1 << true << "x/abc.zip"
                                         << "x/abc(1).zip"
                                         << "x/abc(1).zip";
        QTest::newRow("path descending, other way") << 1 << true << "x/abc(1).zip"
                                                    << "x/abc.zip"
                                                    << "x/abc(1).zip";
        QTest::newRow("name ascending") << 2 << false << "y/abc(copy).zip"
                                        << "x/abc.zip"
                                        << "x/abc.zip";
        // A folder has no suffix, and "x/abc" is the beginning of "x/abc(1)", so plain path order
        // already gives the expected result.
        QTest::newRow("folders ascending") << 1 << false << "x/abc(1)"
                                           << "x/abc"
                                           << "x/abc";
        // equal names: the pair stays in the order the data set gives its nodes (by address)
        QTest::newRow("equal folder names keep their order") << 2 << false << "y/abc"
                                                             << "x/abc"
                                                             << "";
        QTest::newRow("equal archive names keep their order") << 2 << false << "y/abc.zip"
                                                              << "x/abc.zip"
                                                              << "";
        // "a(1)" is no copy of "b", so the ordinary path order decides and the copy number has no
        // part in it.
        QTest::newRow("unrelated archives") << 1 << false << "x/b.zip"
                                            << "x/a(1).zip"
                                            << "x/a(1).zip";
    }
    void zipCopyOrder()
    {
        QFETCH(int, comp);
        QFETCH(bool, inverse);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, sideA);
        ini()->setInt(IniKey::VIEW_NODE_COMP, comp);
        ini()->setBool(IniKey::VIEW_NODE_COMP_INV_ORDER, inverse);
        auto f = newFrame(int(MatchMode::BIN_GROUP));
        // The suffix in the table decides the kind of node: ".zip" makes an archive, anything else
        // a folder.
        Node* a = addNode(*f, dir(first), 1, 1, !first.endsWith(".zip"));
        Node* b = addNode(*f, dir(second), 1, 1, !second.endsWith(".zip"));
        addRow(*f, addEdge(*f, a, b, "1:1:0"));
        QCOMPARE(f->ui.table->rowCount(), 1);
        // Addresses differ from run to run, so the table can't name the result for equal names.
        // std::less is used because it gives a total order over unrelated pointers, which the
        // plain operator does not promise.
        const QString expected = sideA.isEmpty() ? (std::less<Node*>()(a, b) ? first : second) : sideA;
        QCOMPARE(cell(*f, 0, FrmColumn::NameNA), dir(expected));
    }

    void binSimClasses_data()
    {
        // The class is the part of the key before ".."; the number after it does not affect the
        // filter. simType 0 shows the classes tried with it, while 3 picks 1:0, 4 picks 0:1 and 5
        // picks 0:0.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("simType");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("tip");
        QTest::newRow("1:0 under 2") << QByteArray("1:0..100") << 2 << false << ""
                                     << "";
        QTest::newRow("1:0 under 3") << QByteArray("1:0..100") << 3 << true << "#ffffc0"
                                     << "same md5, diff fname";
        QTest::newRow("1:0 under 0") << QByteArray("1:0..100") << 0 << true << "#ffffc0"
                                     << "same md5, diff fname";
        QTest::newRow("1:1:1") << QByteArray("1:1:1") << 1 << true << "#32cd32"
                               << "same md5, same fname, same dname";
        QTest::newRow("1:1:0") << QByteArray("1:1:0") << 0 << true << "#c0ffc0"
                               << "same md5, same fname, diff dname";
        QTest::newRow("0:1") << QByteArray("0:1..50") << 4 << true << "#ffd0a0"
                             << "other include another";
        QTest::newRow("0:0") << QByteArray("0:0..20") << 5 << true << "#ffc0c0"
                             << "same part file";
        QTest::newRow("0:0 under 1") << QByteArray("0:0..20") << 1 << false << ""
                                     << "";
        // A key of no known class isn't filtered out, even with one class selected. Its row comes
        // without colour and tooltip.
        QTest::newRow("no class") << QByteArray("7:7") << 4 << true << ""
                                  << "";
    }
    void binSimClasses()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, simType);
        QFETCH(bool, row);
        QFETCH(QString, colour);
        QFETCH(QString, tip);
        ini()->setInt(IniKey::VIEW_SIM_TYPE, simType);
        auto f = newFrame(int(MatchMode::BIN_GROUP));
        // The compiler may evaluate the two addNode() calls in either order, so p and q can get
        // their ids either way round. Nothing below looks at the ids.
        addRow(*f, addEdge(*f, addNode(*f, dir("p")), addNode(*f, dir("q")), key));
        QCOMPARE(f->ui.table->rowCount(), row ? 1 : 0);
        // A hidden edge has no cell to inspect.
        if (!row)
            return;
        QTableWidgetItem* sim = f->ui.table->item(0, FrmColumn::NameE);
        QCOMPARE(sim->text(), QString::fromLatin1(key));
        QCOMPARE(sim->toolTip(), tip);
        // A brush that was never set still reports a colour, so the absence of a background has to
        // be read from its style.
        if (colour.isEmpty())
            QCOMPARE(sim->background().style(), Qt::NoBrush);
        else
            QCOMPARE(sim->background().color(), QColor(colour));
    }

    void featureSimKeys_data()
    {
        // The limits are 0.8 to 1.0 for all rows of this table, and each key is tried in both
        // feature modes, tagged with the mode's name.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("row");
        for (int mode : {int(MatchMode::AVGHASH_GROUP), int(MatchMode::OPENCV_GROUP)}) {
            const QString m = groupModeName(mode);
            QTest::newRow(qPrintable(m + " first value 0")) << mode << QByteArray("0.00/0.95/0.90") << false;
            // the rule of the rebuild: the first value within the limits
            QTest::newRow(qPrintable(m + " below the limits")) << mode << QByteArray("0.50/0.95/0.90") << false;
            // The lower limit is included, and the later values don't count: 0.50 twice does no
            // harm once the first value is 0.80.
            QTest::newRow(qPrintable(m + " within the limits")) << mode << QByteArray("0.80/0.50/0.50") << true;
            // The rule holds for keys of two values as well: 0.75 in front drops the pair although
            // 0.80 follows.
            QTest::newRow(qPrintable(m + " two values below")) << mode << QByteArray("0.75/0.80") << false;
            QTest::newRow(qPrintable(m + " two values within")) << mode << QByteArray("0.85/0.80") << true;
        }
    }
    void featureSimKeys()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, key);
        QFETCH(bool, row);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.8);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 1.0);
        auto f = newFrame(mode);
        addRow(*f, addEdge(*f, addNode(*f, dir("p")), addNode(*f, dir("q")), key));
        QCOMPARE(f->ui.table->rowCount(), row ? 1 : 0);
        // Only the Bin classes explain themselves in a tooltip; a key made of values has none.
        if (row)
            QVERIFY(f->ui.table->item(0, FrmColumn::NameE)->toolTip().isEmpty());
    }

    void gradient_data()
    {
        // stops are the positions across the cell from 0 to 1. places are the arguments for
        // AuxGui::simValColor() at those positions, from 0 to 1, so the table needs no colour
        // codes.
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QList<qreal>>("stops");
        QTest::addColumn<QList<float>>("places");
        QTest::newRow("full match") << QByteArray("1.00/1.00/1.00") << QList<qreal>{0.25, 0.33, 0.4, 0.6, 0.67, 0.75}
                                    << QList<float>{1, 1, 1, 1, 1, 1};
        // With the edge limit at 0.7, a later value of 0.70 lands on place 0, while the first
        // value, 0.50, is placed at 0.5. The stop at 0.33 lies between them and gets the middle,
        // (0.5 + 0) / 2 = 0.25.
        QTest::newRow("at the edge limit")
            << QByteArray("0.50/0.70/0.70") << QList<qreal>{0.25, 0.33, 0.4, 0.6, 0.67, 0.75}
            << QList<float>{0.5f, 0.25f, 0, 0, 0, 0};
        // a place of -1 is not looked at
        QTest::newRow("two values") << QByteArray("1.00/0.70") << QList<qreal>{0.25, 0.5, 0.75}
                                    << QList<float>{1, -1, 0};
    }
    void gradient()
    {
        QFETCH(QByteArray, key);
        QFETCH(QList<qreal>, stops);
        QFETCH(QList<float>, places);
        // The edge limit is the value that maps to the lowest colour for the later parts of the
        // key, so the expected places in the table hold for 0.7 only.
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
        // every key of the table gets its row
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        addRow(*f, addEdge(*f, addNode(*f, dir("p")), addNode(*f, dir("q")), key));
        QCOMPARE(f->ui.table->rowCount(), 1);
        const QGradient* g = f->ui.table->item(0, FrmColumn::NameE)->background().gradient();
        // A plain brush has no gradient and returns null; the check has to come before the stops
        // are read.
        QVERIFY(g);
        const QGradientStops got = g->stops();
        QCOMPARE(got.size(), stops.size());
        for (int i = 0; i < got.size(); ++i) {
            // QCOMPARE compares floating-point values with a small tolerance, so positions need
            // not match to the last bit.
            QCOMPARE(got.at(i).first, stops.at(i));
            if (places.at(i) >= 0)
                QCOMPARE(got.at(i).second, AuxGui::simValColor(places.at(i)));
        }
        // drawn across the cell wherever the column stands: the first stop's colour near its
        // left end, the last stop's near its right end
        QTableWidget* t = f->ui.table;
        // Wide enough for sample points well inside the flat ends: a twentieth of 300 is 15
        // pixels, far outside the first stop at 0.25, and the same holds on the right beyond 0.75.
        t->setColumnWidth(FrmColumn::NameE, 300);
        f->resize(1200, 200);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        const QImage shot = t->viewport()->grab().toImage();
        const QRect r = t->visualItemRect(t->item(0, FrmColumn::NameE));
        // The column has to start away from the viewport's left edge, or a gradient laid over the
        // whole viewport could pass as one laid over the cell.
        QVERIFY(r.left() > 100);
        // Painting may round the colours a little, so each channel may be off by up to 7.
        const auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
        };
        const QColor left = shot.pixelColor(r.left() + r.width() / 20, r.top() + 1);
        const QColor right = shot.pixelColor(r.right() - r.width() / 20, r.top() + 1);
        QVERIFY2(near(left, got.first().second), qPrintable(left.name() + " " + got.first().second.name()));
        QVERIFY2(near(right, got.last().second), qPrintable(right.name() + " " + got.last().second.name()));
    }

    // ---- the rebuild ----

    void reViewKeepsTheMostSimilar()
    {
        // 200 pairs meet a limit of 150, so the rebuild has to choose. The lower similarity limit
        // of 0 makes sure that only the row limit drops any.
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 150);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        Node* hub = addNode(*f, dir("hub"));
        // The first value rises with i, from 0.500 to 0.699, so the most similar pairs are put in
        // last. A rebuild that took the first 150 it met would fail. No rows are made here;
        // slotReView() reads the pairs from the data set.
        for (int i = 0; i < 200; ++i)
            addEdge(*f, hub, addNode(*f, dir(QString("n%1").arg(i))),
                    QString("0.%1/0.90/0.90").arg(500 + i).toLatin1());
        // Sorting is on before the rebuild and must be found unchanged after it. The edges share
        // one level, so sorting by LevelE says nothing about similarity.
        f->ui.table->setSortingEnabled(true);
        f->ui.table->sortByColumn(FrmColumn::LevelE, Qt::DescendingOrder);
        f->slotReView();
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), 150);
        // A set of the first five characters, such as "0.550", because the order of the rows is
        // not under test here.
        QSet<QString> shown;
        for (int r = 0; r < t->rowCount(); ++r)
            shown << cell(*f, r, FrmColumn::NameE).left(5);
        // The 150 highest values are those from i = 50, key 0.550, to i = 199, key 0.699.
        for (int i = 50; i < 200; ++i)
            QVERIFY2(shown.contains(QString("0.%1").arg(500 + i)), qPrintable(QString::number(i)));
        // Two name cells for each of the 150 rows. The hub is counted once per row, as the map is
        // keyed by cell and not by node.
        QCOMPARE(f->mItemNode.size(), 300);
        QVERIFY(t->isSortingEnabled());
        QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), int(FrmColumn::LevelE));
        QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    void reViewFilters_data()
    {
        // The expected keys are written in sorted order, because the test sorts what it finds
        // before comparing.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("simType");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("shown");
        const int bin = int(MatchMode::BIN_GROUP), avg = int(MatchMode::AVGHASH_GROUP);
        QTest::newRow("bin all classes") << bin << 0 << QStringList{"1:1:1", "1:0..40", "0:0..10"}
                                         << QStringList{"0:0..10", "1:0..40", "1:1:1"};
        // The class alone decides: 1:0 is kept with 40 and with 70 behind the dots.
        QTest::newRow("bin class 3") << bin << 3 << QStringList{"1:1:1", "1:0..40", "1:0..70", "0:0..10"}
                                     << QStringList{"1:0..40", "1:0..70"};
        // 0.75 is below the limit of 0.8 despite its high later values, 0.80 lies on it, and 0.95
        // stays with 0.10 twice behind it.
        QTest::newRow("avghash limits on the first value")
            << avg << 0 << QStringList{"0.75/0.99/0.98", "0.80/0.90/0.90", "0.95/0.10/0.10"}
            << QStringList{"0.80/0.90/0.90", "0.95/0.10/0.10"};
    }
    void reViewFilters()
    {
        QFETCH(int, mode);
        QFETCH(int, simType);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, shown);
        ini()->setInt(IniKey::VIEW_SIM_TYPE, simType);
        // Set for the Bin rows as well, where the value limits have no effect: "0:0..10" still
        // gets its row.
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.8);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 1.0);
        auto f = newFrame(mode);
        Node* hub = addNode(*f, dir("hub"));
        for (int i = 0; i < keys.size(); ++i)
            addEdge(*f, hub, addNode(*f, dir(QString("n%1").arg(i))), keys.at(i).toLatin1());
        f->slotReView();
        QStringList got;
        for (int r = 0; r < f->ui.table->rowCount(); ++r)
            got << cell(*f, r, FrmColumn::NameE);
        got.sort();
        QCOMPARE(got, shown);
    }

    // ---- the row refresh after an edit ----

    void refreshAfterEdit_data() { addGroupModeColumn(); }
    void refreshAfterEdit()
    {
        QFETCH(int, mode);
        auto f = newFrame(mode);
        const bool bin = mode == int(MatchMode::BIN_GROUP);
        // Two rows that share node b: a-b in row 0 and b-c in row 1. Only a is handed to the
        // refresh later, so row 1 must come through untouched.
        Node* a = addNode(*f, dir("ra"));
        Node* b = addNode(*f, dir("rb"));
        Node* c = addNode(*f, dir("rc"));
        Edge* ab = addEdge(*f, a, b, okKey(mode), 0);
        addRow(*f, ab);
        addRow(*f, addEdge(*f, b, c, okKey(mode), 0));
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), 2);

        // the folder got a new name, its pair a new key and level
        a->path = dir("ra2");
        // For Bin the new key moves the pair from class 1:1:1 to 0:0, so text, colour and tooltip
        // all have to change. "ra2" still sorts before "rb", which keeps node a on side A.
        const QByteArray newKey = bin ? "0:0..30" : "0.50/0.60/0.60";
        ab->key = newKey;
        ab->level = 5;
        f->updateNodeRows({a});
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(cell(*f, 0, FrmColumn::NameNA), dir("ra2"));
        QCOMPARE(cell(*f, 0, FrmColumn::LevelE), QString("5"));
        QTableWidgetItem* sim = t->item(0, FrmColumn::NameE);
        if (bin) {
            QCOMPARE(sim->text(), QString("0:0..30"));
            QCOMPARE(sim->background().color(), QColor("#ffc0c0"));
            QCOMPARE(sim->toolTip(), QString("same part file"));
        } else {
            // The feature frames refresh name and level but leave the similarity cell with the old
            // key.
            QCOMPARE(sim->text(), QString(okKey(mode)));
        }

        // the pair lost its edge: the Bin group frame drops its row, the others keep it
        QTableWidgetItem* nameA = t->item(0, FrmColumn::NameNA);
        QTableWidgetItem* nameB = t->item(0, FrmColumn::NameNB);
        // Set while the edge is still in the data set; ab is not used again after the removal
        // below.
        ab->level = 0;
        QVERIFY(f->data()->removeEdge(a, b, 1));
        f->updateNodeRows({a});
        QCOMPARE(t->rowCount(), bin ? 1 : 2);
        QCOMPARE(f->mItemNode.contains(nameA), !bin);
        QCOMPARE(f->mItemNode.contains(nameB), !bin);
        // With the first row gone in the Bin frame, b-c moves up to row 0; in the other frames it
        // is still row 1.
        QCOMPARE(cell(*f, bin ? 0 : 1, FrmColumn::NameNA), dir("rb"));
    }

    // ---- view options ----

    void viewInfo_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // The target nodes are t1, t2 and t3, and the query node is counted apart in the Bin text
        // only. E reads 1 although the test adds an edge on each side, and V is the number of
        // rows.
        QTest::newRow("Bin") << int(MatchMode::BIN_GROUP) << "N(trg):3 / N(qry):1 / E:1 / V:1";
        QTest::newRow("AvgHash") << int(MatchMode::AVGHASH_GROUP) << "N:3 / E:1 / V:1";
        QTest::newRow("OpenCV") << int(MatchMode::OPENCV_GROUP) << "N:3 / E:1 / V:1";
    }
    void viewInfo()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        ini()->setInt(IniKey::COMP_TYPE, 2);
        auto f = newFrame(mode);
        Node* q = addNode(*f, dir("query"), 1, 2);
        Node* a = addNode(*f, dir("t1"));
        addNode(*f, dir("t2"));
        // This pair goes into the data set without a row, so V has to stay at 1 whatever the data
        // set holds.
        addEdge(*f, addNode(*f, dir("t3")), a, okKey(mode));
        addRow(*f, addEdge(*f, a, q, okKey(mode), 1, 2));
        QCOMPARE(f->ui.table->rowCount(), 1);
        // the query node stands on side A
        QCOMPARE(cell(*f, 0, FrmColumn::NameNA), dir("query"));
        QCOMPARE(f->strViewInfo(), text);
        // The spy is attached just before the call, so the first signal it holds comes from
        // updateAlwaysDataInfo(), which adds a space to the text.
        QSignalSpy info(f.get(), &FrmResult::sig_StatusDataInfo);
        f->updateAlwaysDataInfo();
        QCOMPARE(info.takeFirst().at(0).toString(), text + " ");
    }

    void sidesAndThumbColumns()
    {
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        ini()->setBool(IniKey::VIEW_COL_THUMB_A, true);
        ini()->setBool(IniKey::VIEW_COL_THUMB_B, true);
        // With 0 the pair keeps the order in which it was added, so "s/b" stands on side A
        // although "s/a" is the lower path.
        ini()->setInt(IniKey::VIEW_NODE_COMP, 0);
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        QTableWidget* t = f->ui.table;
        Node* a = addNode(*f, dir("s/b"), 3);
        Node* b = addNode(*f, dir("s/a"), 4);
        addRow(*f, addEdge(*f, a, b, okKey(int(MatchMode::AVGHASH_GROUP))));
        QCOMPARE(cell(*f, 0, FrmColumn::NameNA), dir("s/b"));
        // by path: the sides change places with their cells
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        // Reorders the rows already in the table, without a rebuild. Name, level and the map entry
        // must move together, or an action on a cell would hit the wrong node.
        f->slotViewNodeComp();
        QCOMPARE(cell(*f, 0, FrmColumn::NameNA), dir("s/a"));
        QCOMPARE(cell(*f, 0, FrmColumn::LevelNA), QString("4"));
        QCOMPARE(f->mItemNode.value(t->item(0, FrmColumn::NameNA)), b);
        // names: the last part, the path relative to the base folder as tooltip
        f->data()->setDirBase(dir("s"));
        ini()->setInt(IniKey::VIEW_NODE_NAME, 3);
        f->slotViewNodeName();
        // After the swap side B holds "s/b". Its last part and its path relative to the base
        // folder "s" are both "b", so cell and tooltip read the same.
        QCOMPARE(cell(*f, 0, FrmColumn::NameNB), QString("b"));
        QCOMPARE(t->item(0, FrmColumn::NameNB)->toolTip(), QString("b"));

        // one thumbnail column hidden leaves thumbnails on, both hidden turn them off
        f->slotViewThumb(true);
        QVERIFY(f->bThumb);
        f->slotPopupViewColumnThumbNA(false);
        QVERIFY(f->bThumb);
        f->slotPopupViewColumnThumbNB(false);
        QVERIFY(!f->bThumb);
        // The option is written back along with the frame's own flag.
        QVERIFY(!ini()->getBool(IniKey::VIEW_THUMBNAIL));
        // A column of width 0 would stay invisible when switched on again; showing it has to give
        // it a usable width, here 100.
        t->setColumnWidth(FrmColumn::ThumbNA, 0);
        f->slotPopupViewColumnThumbNA(true);
        f->slotPopupViewColumnThumbNB(true);
        QVERIFY(f->bThumb);
        QCOMPARE(t->columnWidth(FrmColumn::ThumbNA), 100);
    }

    // ---- thumbnails ----

    void thumbPaths()
    {
        // None of these files exist. With no file found, the request path of a folder falls back
        // to the first name in its list.
        BinProbe f(0);
        Node* folder = addNode(f, dir("t/a/b"), 1, 1, true, {"x.jpg", "y.jpg"});
        Node* zip = addNode(f, dir("t/a/c.zip"), 1, 1, false, {"p.png"});
        Node* bare = addNode(f, dir("t/e"), 1, 1, true, {});
        Node* top = addNode(f, dir("t/up"));
        Node* query = addNode(f, dir("t/q"), 1, 2);
        // A folder is asked for by a file inside it, an archive by its own path, and a folder
        // without file names gives an empty path, which means no request.
        QCOMPARE(f.thumbRequestPath(folder), dir("t/a/b/x.jpg"));
        QCOMPARE(f.thumbRequestPath(zip), dir("t/a/c.zip"));
        QCOMPARE(f.thumbRequestPath(bare), QString());

        addRow(f, addEdge(f, folder, zip, "1:1:0"));
        addRow(f, addEdge(f, top, folder, "1:1:0"));
        // The pair with the query node, on side 2, gets no row while COMP_TYPE is 1: three edges,
        // two rows.
        addRow(f, addEdge(f, query, top, "1:1:0", 1, 2));
        QCOMPARE(f.ui.table->rowCount(), 2);
        // a folder's file, an archive's entry (in a folder of the archive too), a file deep
        // below the node, and a path below no self node
        QCOMPARE(f.thumbNodeCells(dir("t/a/b/x.jpg"), 1), f.sortedItemsOfNode(folder));
        QCOMPARE(f.thumbNodeCells(dir("t/a/c.zip/d/p.png"), 1), f.sortedItemsOfNode(zip));
        QCOMPARE(f.thumbNodeCells(dir("t/up/deep/er/z.jpg"), 1), f.sortedItemsOfNode(top));
        QCOMPARE(f.thumbNodeCells(dir("t/a/b/x.jpg"), 2), QList<QTableWidgetItem*>());
        QCOMPARE(f.thumbNodeCells(dir("t/q/x.jpg"), 1), QList<QTableWidgetItem*>());
        // The folder stands in two rows, once with the archive and once with "t/up". This also
        // shows that the comparisons above did not just match two empty lists.
        QCOMPARE(f.sortedItemsOfNode(folder).size(), 2);
    }

    // The node box of a group: its files and the line of its first feature, each on a line of
    // its own.
    void nodeInfo_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("featureLine");
        // The first md5 is set to 16 bytes of "a", which is 0x61, so its hex form is "61" sixteen
        // times. AvgHash gets 8 bytes, which make 64 bits, and OpenCV gets two bins.
        QTest::newRow("Bin") << int(MatchMode::BIN_GROUP) << "\nfeature[0]:" + QString("61").repeated(16);
        QTest::newRow("AvgHash") << int(MatchMode::AVGHASH_GROUP) << "\nfeature[0].nBit:64";
        QTest::newRow("OpenCV") << int(MatchMode::OPENCV_GROUP) << "\nfeature[0].mapSize:2";
    }
    void nodeInfo()
    {
        QFETCH(int, mode);
        QFETCH(QString, featureLine);
        // The frame is kept by its base class, but propertyText() is only reachable through the
        // probe. The casts near the end must therefore name the same probe type as the branch that
        // built it.
        std::unique_ptr<FrmGroupResult> f;
        if (mode == int(MatchMode::BIN_GROUP))
            f = std::make_unique<InfoProbe<FrmBinGroupResultBase>>();
        else if (mode == int(MatchMode::AVGHASH_GROUP))
            f = std::make_unique<InfoProbe<FrmAvgHashGroupResultBase>>();
        else
            f = std::make_unique<InfoProbe<FrmOpenCVGroupResultBase>>();
        Node* a = addNode(*f, "/g/a", 3, 1, true, {"x.png", "y.png"});
        Node* b = addNode(*f, "/g/b");
        QVERIFY(a && b);
        // the first feature of the stored group
        if (auto* bin = dynamic_cast<NodeBinGroup*>(a)) {
            // A second feature is stored here to show that the box prints the first one only.
            bin->md5 = {QByteArray(16, 'a'), QByteArray(16, 'b')};
        } else if (auto* avg = dynamic_cast<NodeAvgHashGroup*>(a)) {
            FeatureAvgHash h;
            h.hashBytes = QByteArray(8, 'a');
            avg->features = {h, h};
        } else if (auto* cv = dynamic_cast<NodeOpenCVGroup*>(a)) {
            FeatureOpenCV h;
            h.bins.insert(1, 0.5f);
            h.bins.insert(2, 0.5f);
            cv->features = {h};
        }
        addRow(*f, addEdge(*f, a, b, okKey(mode)));
        // The box describes the node of the current cell, so the pair needs a row and one of the
        // cells of a has to be selected first.
        f->ui.table->setCurrentItem(f->itemsOfNode(a).first());
        QString title, body;
        if (mode == int(MatchMode::BIN_GROUP))
            QVERIFY(static_cast<InfoProbe<FrmBinGroupResultBase>*>(f.get())->propertyText(title, body));
        else if (mode == int(MatchMode::AVGHASH_GROUP))
            QVERIFY(static_cast<InfoProbe<FrmAvgHashGroupResultBase>*>(f.get())->propertyText(title, body));
        else
            QVERIFY(static_cast<InfoProbe<FrmOpenCVGroupResultBase>*>(f.get())->propertyText(title, body));
        QCOMPARE(title, QString("Node Info"));
        // The id is taken from the node, as the data set hands it out. Two file names give
        // "file.size:2", but just the first of them is printed.
        QCOMPARE(body, QString("id:%1\npath:/g/a\nlevel:3\nfile.size:2\nfname[0]:x.png").arg(a->nid) + featureLine);
    }

    // A folder's thumbnail is asked for by its first file still on the disk.
    void thumbPathSkipsRemovedFiles_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("asked");
        QTest::newRow("all there") << QStringList() << "a.png";
        QTest::newRow("first removed") << QStringList{"a.png"} << "b.png";
        QTest::newRow("first two removed") << QStringList{"a.png", "b.png"} << "c.png";
        // nothing is there: the request pass finds no file and asks for nothing
        QTest::newRow("all removed") << QStringList{"a.png", "b.png", "c.png"} << "a.png";
    }
    void thumbPathSkipsRemovedFiles()
    {
        QFETCH(QStringList, removed);
        QFETCH(QString, asked);
        // The folder is named after the data row, with spaces replaced, so files removed in one
        // row are not missing in the next.
        const QString d = dir(QString("removed/%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(QDir().mkpath(d));
        for (const char* name : {"a.png", "b.png", "c.png"})
            QVERIFY(PhotoFixture::photo(16, 16, 1).save(d + "/" + name));
        BinProbe f(0);
        Node* n = addNode(f, d, 1, 1, true, {"a.png", "b.png", "c.png"});
        QVERIFY(n);
        // The files go after the node was made, so its list still holds all three names and the
        // frame has to look at the disk to skip the removed ones.
        for (const QString& name : removed)
            QVERIFY(QFile::remove(d + "/" + name));
        QCOMPARE(f.thumbRequestPath(n), d + "/" + asked);
    }

    // Requests go out for the rows in view only; an arriving image fills every cell of its node
    // in view; a vanished folder asks for nothing.
    void thumbsOfTheRowsInView()
    {
        ini()->setBool(IniKey::VIEW_COL_THUMB_A, true);
        ini()->setBool(IniKey::VIEW_COL_THUMB_B, true);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, 16);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, 16);
        // 0 lifts the row limit here, so all 80 pairs get rows, far more than the small window can
        // show.
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
        const QString root = dir("thumbs");
        QVERIFY(QDir().mkpath(root + "/hub"));
        QVERIFY(PhotoFixture::photo(32, 32, 1).save(root + "/hub/a.png"));
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        // Shown before the rows exist, because which rows are in view depends on the real size of
        // the viewport.
        f->resize(600, 320);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // "hub" sorts before the "n.." folders, so it takes side A in every row and its one image
        // has many cells to fill.
        Node* hub = addNode(*f, root + "/hub");
        for (int i = 0; i < 80; ++i) {
            // Two digits, n00 to n79, keep text order and number order alike.
            const QString d = root + QString("/n%1").arg(i, 2, 10, QChar('0'));
            QVERIFY(QDir().mkpath(d));
            QVERIFY(PhotoFixture::photo(32, 32, quint32(i + 2)).save(d + "/a.png"));
            addEdge(*f, hub, addNode(*f, d), okKey(int(MatchMode::AVGHASH_GROUP)));
        }
        // rows without thumbnails; then the folder of row 0's side B leaves the disk, and
        // thumbnails are switched on
        f->slotReView();
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), 80);
        // The node is looked up through the table, so the test does not depend on which pair the
        // rebuild puts first.
        Node* gone = f->mItemNode.value(t->item(0, FrmColumn::NameNB));
        QVERIFY(QDir(gone->path).removeRecursively());
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        f->slotViewThumb(true);
        const auto icon = [t](int row, int column) {
            QTableWidgetItem* item = t->item(row, column);
            return item && !item->icon().isNull();
        };
        // Images arrive from the loader while events are processed, so these checks are repeated
        // until they hold or time out.
        QTRY_VERIFY(icon(1, FrmColumn::ThumbNB));
        QTRY_VERIFY(icon(0, FrmColumn::ThumbNA));
        // the hub's image reaches every cell of it in the window of rows
        QTRY_VERIFY(icon(2, FrmColumn::ThumbNA));
        // The checks that follow look for icons that must not appear, so late images first get
        // time to arrive.
        QTest::qWait(300);
        QVERIFY(!icon(0, FrmColumn::ThumbNB));
        QVERIFY(!icon(79, FrmColumn::ThumbNB));
        // Side A of row 60 is the hub, whose image has already arrived; the cell stays empty
        // because the row is out of view.
        QVERIFY(!icon(60, FrmColumn::ThumbNA));
        // The loader is stopped while the frame still exists, before it goes out of scope.
        f->stopThumbnailLoader();
    }

    // A sort by a header click brings rows into view that had no thumbnails: they are asked
    // for at once, without a scroll, also after sorting has been switched off and on again by
    // the thumbnails that arrived before
    void sortBringsThumbsIntoView()
    {
        // Set before the frame is built, as the option that lets the header sort this table.
        ini()->setBool(IniKey::TABLE_SORT, true);
        ini()->setBool(IniKey::VIEW_COL_THUMB_A, true);
        ini()->setBool(IniKey::VIEW_COL_THUMB_B, true);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_W, 16);
        ini()->setInt(IniKey::VIEW_THUMBNAIL_SIZE_H, 16);
        ini()->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
        ini()->setBool(IniKey::VIEW_THUMBNAIL, true);
        const QString root = dir("sorted");
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        f->resize(600, 320);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QStringList dirs;
        for (int i = 0; i < 60; ++i) {
            dirs << root + QString("/n%1").arg(i, 2, 10, QChar('0'));
            QVERIFY(QDir().mkpath(dirs.last()));
            QVERIFY(PhotoFixture::photo(32, 32, quint32(i + 2)).save(dirs.last() + "/a.png"));
        }
        // pairs n00-n30, n01-n31, ...
        for (int i = 0; i < 30; ++i)
            addEdge(*f, addNode(*f, dirs.at(i)), addNode(*f, dirs.at(i + 30)), okKey(int(MatchMode::AVGHASH_GROUP)));
        f->slotViewThumb(true);
        f->slotReView();
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), 30);
        const auto icon = [t](int row, int column) {
            QTableWidgetItem* item = t->item(row, column);
            return item && !item->icon().isNull();
        };
        // Setting the indicator has the same effect as a click on the header: with sorting enabled
        // the table sorts itself.
        t->horizontalHeader()->setSortIndicator(FrmColumn::NameNA, Qt::AscendingOrder);
        QTRY_VERIFY(icon(0, FrmColumn::ThumbNA) && icon(0, FrmColumn::ThumbNB));
        // The row at the bottom edge of the viewport, or -1 if the rows end above it. It has to be
        // below 20 so that row 29 is certainly out of view.
        const int inView = t->rowAt(t->viewport()->height() - 1);
        QVERIFY(inView > 0 && inView < 20);
        QTest::qWait(300);
        QVERIFY(!icon(29, FrmColumn::ThumbNA));
        // The last row has no thumbnail yet. Descending order brings it to the top, so an icon
        // there can only come from a request made after the second sort.
        const QString last = t->item(29, FrmColumn::NameNA)->text();

        t->horizontalHeader()->setSortIndicator(FrmColumn::NameNA, Qt::DescendingOrder);
        QCOMPARE(t->item(0, FrmColumn::NameNA)->text(), last);
        QTRY_VERIFY(icon(0, FrmColumn::ThumbNA) && icon(0, FrmColumn::ThumbNB));
        // The bottom of the view has to be filled as well. If inView is 9, that row now shows n20,
        // which stood at row 20 before and out of view.
        QTRY_VERIFY(icon(inView, FrmColumn::ThumbNA));
        f->stopThumbnailLoader();
    }

    // ---- a search of folders and archives ----

    void searchFillsTheTable_data() { addGroupModeColumn(); }
    void searchFillsTheTable()
    {
        QFETCH(int, mode);
        // Each mode searches a tree of its own, so what one run leaves on disk does not reach the
        // next.
        const QString root = dir("tree" + groupModeName(mode));
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        // Built directly and not with newFrame(), because dataSet is reached through the concrete
        // frame class and the two feature modes need their feature object before the search
        // starts.
        std::unique_ptr<FrmGroupResult> f;
        if (mode == int(MatchMode::OPENCV_GROUP)) {
            auto* x = new ImgFeatureOpenCV;
            x->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
            auto* frm = new FrmOpenCVGroupResultBase(0);
            frm->dataSet.setImgFeature(x);
            f.reset(frm);
        } else if (mode == int(MatchMode::AVGHASH_GROUP)) {
            auto* frm = new FrmAvgHashGroupResultBase(0);
            frm->dataSet.setImgFeature(new ImgFeatureAvgHash);
            f.reset(frm);
        } else {
            f.reset(new FrmBinGroupResultBase(0));
        }
        // The spies are attached before the search is started, since the first signals are sent
        // while slotAddTarget() is still running.
        QSignalSpy lock(f.get(), &FrmResult::sig_MWMenuLock_addTarget);
        QSignalSpy unlock(f.get(), &FrmResult::sig_MWMenuUnlock_addTarget);
        QSignalSpy start(f.get(), &FrmResult::sig_StatusProgressStart);
        QSignalSpy end(f.get(), &FrmResult::sig_StatusProgressEnd);
        f->slotAddTarget({root + "/missing", root});
        // The missing target stands first in the list, yet the data path is the root that exists.
        QCOMPARE(f->slotGetDataPath(), root);
        // No events have been processed since the call, so the lock and the start message must
        // have been sent by the call itself and not by its later work.
        QCOMPARE(lock.count(), 1);
        QCOMPARE(start.takeFirst().at(0).toString(), QString("add target..."));
        // Waits with events being processed, up to two minutes, since the search runs in a worker.
        QTRY_VERIFY_WITH_TIMEOUT(!f->workerRunning(), 120000);
        QCOMPARE(unlock.count(), 1);
        QCOMPARE(end.count(), 1);
        // the missing target is skipped, and said
        QVERIFY2(end.at(0).at(0).toString().endsWith(" [sec] / 1 target(s) not found"),
                 qPrintable(end.at(0).at(0).toString()));
        QTableWidget* t = f->ui.table;
        QVERIFY(t->rowCount() > 0);
        // the folder and its exact copy are a pair of every mode
        bool copyPair = false;
        for (int r = 0; r < t->rowCount(); ++r) {
            // A set, because it doesn't matter which of the two folders stands on side A.
            const QSet<QString> pair{cell(*f, r, FrmColumn::NameNA), cell(*f, r, FrmColumn::NameNB)};
            copyPair = copyPair || pair == QSet<QString>{root + "/album", root + "/copy/album"};
        }
        QVERIFY(copyPair);
        // Two entries per row and none left over: the map matches the table after a search as it
        // does after a rebuild.
        QCOMPARE(f->mItemNode.size(), 2 * t->rowCount());
    }
};

// Supplies main() with the application object the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFrmGroupResult)
#include "TestFrmGroupResult.moc"
