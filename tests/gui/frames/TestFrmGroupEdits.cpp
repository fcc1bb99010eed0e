// The group result frames' edits and flows: node rename and delete (what they push, what they
// refuse), zip and unzip on disk, the query search, the worker flows' texts, loading and saving
// failures, and the level bounds.

#include "core/AuxEnum.h"
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxZip.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/GrpSim.h"
#include "data/NodeBinGroup.h"
#include "data/NodeStamp.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewCore.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"
#include "gui/undo/CmdMaker.h"
#include "gui/undo/CmdMng.h"
#include "modes/NodeAvgHashGroup.h"
#include "modes/NodeOpenCVGroup.h"

#include "support/GroupTree.h"
#include "support/OldDataFiles.h"
#include "support/PhotoFixture.h"
#include "support/RawFs.h"
#include "support/StderrCapture.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <new>

namespace {

IniMng* ini()
{
    return IniMng::instance();
}

constexpr int kGroupModes[] = {int(MatchMode::BIN_GROUP), int(MatchMode::AVGHASH_GROUP), int(MatchMode::OPENCV_GROUP)};

QString modeName(int mode)
{
    return mode == int(MatchMode::BIN_GROUP) ? "Bin" : (mode == int(MatchMode::AVGHASH_GROUP) ? "AvgHash" : "OpenCV");
}

// What the prompts answer and what they were asked.
struct Script
{
    QStringList answers; // the rename box's answers in turn; none left: Cancel
    QStringList titles, texts;
    bool confirm = true;
    QStringList confirms, told;
    QStringList lastCopy; // "title|text" of each last-copy question
    bool lastCopyOk = true;
    int calls = 0;                // number prompts
    QList<int> intValues;         // the starting values of the number prompts
    QList<QByteArray> reEdgeKeys; // the digests the last re-edge worker was given
    bool recordSaves = false;     // saves only note their flag
    QList<bool> saveFlags;
    int failEdges = 0;      // query edges still to fail as out of memory
    QStringList boxes;      // the boxes of files changed since the search: title, a line end, text
    int checks = 0;         // the checks before a delete that computed groups again in a worker
    bool stopCheck = false; // Stop is pressed in each of them
    int questions = 0;      // the last-copy counts made
    // the groups that held a sample only when a count began
    QStringList sampledAtQuestion;
    int fills = 0; // the fills of the file view
    // the groups that held a sample only when a fill of the file view began
    QStringList sampledAtFill;
};
Script script;

template <class F> class Scripted : public F
{
public:
    Scripted() : F(0) {}

protected:
    QString askText(const QString& title, const QString&, const QString& text, bool* ok) override
    {
        script.titles << title;
        script.texts << text;
        *ok = !script.answers.isEmpty();
        return *ok ? script.answers.takeFirst() : QString();
    }
    bool askConfirm(const QString& title, const QString& text) override
    {
        script.confirms << title + "|" + text;
        return script.confirm;
    }
    void tell(const QString& title, const QString& text) override { script.told << title + "|" + text; }
    bool askLastCopy(const QString& title, const QString& text) override
    {
        script.lastCopy << title + "|" + text;
        return script.lastCopyOk;
    }
    void showChangedFilesBox(const QString& title, const QString& text) override
    {
        script.boxes << title + "\n" + text;
    }
    typename F::LostCopies lostCopies(const QList<Node*>& doomed) override
    {
        // the count pairs the pictures of the doomed groups and their partners: what holds a
        // sample only would be read from the disk here, on the window's thread
        ++script.questions;
        Data* d = this->data();
        QList<Node*> met = doomed;
        for (Node* n : doomed)
            met += d->connectedNodes(n, Data::SIDE_BOTH);
        for (Node* n : met) {
            if (d->holdsSampleOnly(n))
                script.sampledAtQuestion << this->copyNode(n)->path;
        }
        return F::lostCopies(doomed);
    }
    void fillFileView(DlgFileViewCore* dlg, Node* a, Node* b) override
    {
        // a group that holds a sample only would be completed from the disk here, on the
        // window's thread
        ++script.fills;
        for (Node* n : {a, b}) {
            if (this->data()->holdsSampleOnly(n))
                script.sampledAtFill << this->copyNode(n)->path;
        }
        F::fillFileView(dlg, a, b);
    }
    void openCheckProgress(QProgressDialog& progress) override
    {
        ++script.checks;
        if (script.stopCheck)
            progress.cancel();
        else
            F::openCheckProgress(progress);
    }
    int askInt(const QString&, const QString&, int value, int, int, bool* ok) override
    {
        ++script.calls;
        script.intValues << value;
        *ok = true;
        return value;
    }
    ThreadPipeline* newReEdgeWorker(const typename F::ReEdgeList& list, int skip) override
    {
        script.reEdgeKeys = list.keys;
        return F::newReEdgeWorker(list, skip);
    }

public:
    using F::slotSave;
    bool slotSave(QString fpath, bool bCompData) override
    {
        if (!script.recordSaves)
            return F::slotSave(fpath, bCompData);
        script.saveFlags << bCompData;
        return true;
    }

protected:
    Edge* newQueryEdge(int eid, const QByteArray& key, quint8 level) override
    {
        if (script.failEdges > 0) {
            --script.failEdges;
            throw std::bad_alloc();
        }
        return F::newQueryEdge(eid, key, level);
    }
};

// A frame of the mode; the AvgHash and OpenCV data sets get an extractor that reads the photo
// pictures of the group tree.
std::unique_ptr<FrmGroupResult> newFrame(int mode)
{
    if (mode == int(MatchMode::BIN_GROUP))
        return std::make_unique<Scripted<FrmBinGroupResultBase>>();
    if (mode == int(MatchMode::AVGHASH_GROUP)) {
        auto f = std::make_unique<Scripted<FrmAvgHashGroupResultBase>>();
        f->dataSet.setImgFeature(new ImgFeatureAvgHash);
        return f;
    }
    // the extractor takes its detector from its user slot, as the program's mode entries do: a
    // data file's header names the slot's lists, and a load applies them
    ini()->setStringList(iniKeyUserDetector(0), {"FAST"});
    ini()->setStringList(iniKeyUserFs(0), {"256", "256", "10", "10", "8", "20", "0.5", "0"});
    auto* x = new ImgFeatureOpenCV;
    if (!x->setModelIndex(0))
        qWarning("the FAST detector of slot 0 was refused");
    auto f = std::make_unique<Scripted<FrmOpenCVGroupResultBase>>();
    f->dataSet.setImgFeature(x);
    return f;
}

// Sets the stored node's level through a work copy of its own type.
void setLevel(Data* d, Node* n, int level)
{
    std::unique_ptr<Node> work(newNodeForMode(d->modeNumber()));
    d->getNode(n, work.get());
    work->level = quint8(level);
    d->setNode(n, work.get());
}

// The folder commands asked for, "<mode> delete <path> <frame> <side>" (one for each group of
// a list command too) and "<mode> rename <old> <new> <frame>"; nothing is pushed.
QStringList asked;
class Recorder : public CmdMaker
{
public:
    explicit Recorder(int mode) : mode(mode) {}
    void registerFrm(QFrame*, int) const override {}
    CmdBase* makeDirDelete(const QString& dpath, int frameId, int side) const override
    {
        asked << QString("%1 delete %2 %3 %4").arg(mode).arg(dpath).arg(frameId).arg(side);
        return nullptr;
    }
    CmdBase* makeNodeDeleteList(const NodeDeleteList& entries, int frameId) const override
    {
        for (const NodeDelete& e : entries)
            makeDirDelete(e.path, frameId, e.side);
        return nullptr;
    }
    CmdBase* makeDirRename(const QString& oldPath, const QString& newPath, int frameId) const override
    {
        asked << QString("%1 rename %2 %3 %4").arg(mode).arg(oldPath, newPath).arg(frameId);
        return nullptr;
    }
    CmdBase* makeFileMoveBetweenDir(const QString& fromPath, const QString& toPath, const QStringList& names,
                                    int frameId) const override
    {
        asked << QString("%1 move %2 %3 %4 %5").arg(mode).arg(fromPath, toPath, names.join(',')).arg(frameId);
        return nullptr;
    }
    const int mode;
};

// A node of the frame's mode for a path, made by hand (no file is read).
Node* handNode(FrmGroupResult& f, const QString& path, int side = 1, bool folder = true)
{
    Data* d = f.data();
    Node* n = newNodeForMode(d->modeNumber());
    n->nid = d->newNID();
    n->path = path;
    n->level = 1;
    n->setFileNames({"a.png"});
    if (auto* bin = dynamic_cast<NodeBinGroup*>(n))
        bin->bDir = folder;
    else if (auto* avg = dynamic_cast<NodeAvgHashGroup*>(n))
        avg->bDir = folder;
    else if (auto* cv = dynamic_cast<NodeOpenCVGroup*>(n))
        cv->bDir = folder;
    if (!d->addNode(n, side)) {
        delete n;
        return nullptr;
    }
    return n;
}

QByteArray okKey(int mode)
{
    return mode == int(MatchMode::BIN_GROUP) ? "1:1:1" : "0.90/0.95/0.95";
}

Edge* handEdge(FrmGroupResult& f, Node* a, Node* b, int side = 1)
{
    auto* e = new Edge(f.data()->newEID(), okKey(f.data()->modeNumber()), 1);
    f.data()->addEdge(a, b, e, side);
    QMutexLocker lock(&f.mutex);
    f.addEdge_unlock(e);
    return e;
}

// The edge the data set makes for two nodes read from disk, added to the frame; null when the
// data set makes none.
Edge* readEdge(FrmGroupResult& f, Node* a, Node* b)
{
    Edge* e = f.data()->newEdge(a, b, false);
    if (e) {
        QMutexLocker lock(&f.mutex);
        f.addEdge_unlock(e);
    }
    return e;
}

void select(FrmGroupResult& f, const QList<Node*>& nodes)
{
    f.ui.table->clearSelection();
    for (Node* n : nodes) {
        const QList<QTableWidgetItem*> cells = f.itemsOfNode(n);
        QVERIFY(!cells.isEmpty());
        cells.first()->setSelected(true);
        f.ui.table->setCurrentItem(cells.first(), QItemSelectionModel::Select);
    }
}

// The relative paths and bytes of every file below root, hidden ones too.
QMap<QString, QByteArray> filesBelow(const QString& root)
{
    return TestSupport::filesBelow(root, QDir::Files | QDir::Hidden);
}

QMap<QString, QByteArray> entriesOf(const QString& zpath)
{
    QMap<QString, QByteArray> out;
    QList<ZipEntryInfo> list;
    AuxZip::getEntryList(zpath, list, true, false);
    for (const ZipEntryInfo& e : list)
        out.insert(e.name, AuxZip::entryData(e));
    return out;
}

// The pairs of the self side as "pathA|pathB key" (the paths in order), sorted.
QStringList pairsOf(FrmGroupResult& f)
{
    Data* d = f.data();
    QStringList out;
    for (Edge* e : d->edges(1)) {
        QList<Node*> pair;
        d->nodesOfEdge(e, pair, 1);
        if (pair.size() != 2)
            continue;
        Node a, b;
        d->getNode(pair.at(0), &a);
        d->getNode(pair.at(1), &b);
        const QString pa = qMin(a.path, b.path), pb = qMax(a.path, b.path);
        out << pa + "|" + pb + " " + QString::fromLatin1(e->key);
    }
    out.sort();
    return out;
}

// The rows of the table as "nameA|nameB" with the names in order, sorted.
QStringList rowsOf(FrmGroupResult& f)
{
    QStringList out;
    for (int r = 0; r < f.ui.table->rowCount(); ++r) {
        const QString a = f.ui.table->item(r, FrmColumn::NameNA)->text();
        const QString b = f.ui.table->item(r, FrmColumn::NameNB)->text();
        out << qMin(a, b) + "|" + qMax(a, b);
    }
    out.sort();
    return out;
}

bool waitIdle(FrmGroupResult& f)
{
    return QTest::qWaitFor([&] { return !f.workerRunning(); }, 60000);
}

} // namespace

class TestFrmGroupEdits : public QObject
{
    Q_OBJECT

    TestSupport::RawTempDir tmp; // names that are no UTF-8 go with it
    int round = 0;
    QString root; // a fresh folder per test function row

    QString path(const QString& rel) const { return root + "/" + rel; }

    // The group tree searched and saved, then loaded into a new frame (out: null on a failure)
    // whose row album | copy/album was read from the data file; with replaced, a picture of
    // copy/album was given other bytes before the load, its mtime put back as a copy tool keeps it.
    void loadAlbumPair(int mode, bool replaced, std::unique_ptr<FrmGroupResult>& out)
    {
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        const QString saved = path("x.ruvo");
        {
            auto a = newFrame(mode);
            a->initTable();
            a->slotAddTarget({root});
            QVERIFY(waitIdle(*a));
            QVERIFY(a->slotSave(saved, true));
        }
        if (replaced) {
            const QString picture = path("copy/album/a.png");
            const QDateTime mtime = QFileInfo(picture).lastModified();
            QVERIFY(TestSupport::writeFile(picture, TestSupport::readFile(path("unrelated/u1.png"))));
            QFile file(picture);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(mtime, QFileDevice::FileModificationTime));
        }
        auto f = newFrame(mode);
        f->initTable();
        QVERIFY(f->slotLoad(saved));
        f->slotReView();
        Node* album = f->data()->findNode(path("album"), 1);
        Node* copy = f->data()->findNode(path("copy/album"), 1);
        QVERIFY(album && copy && f->data()->connectedNodes(album, 1).contains(copy));
        out = std::move(f);
    }

private slots:
    void initTestCase()
    {
        for (int mode : kGroupModes)
            CmdMng::setMaker(mode, std::make_unique<Recorder>(mode));
    }

    void init()
    {
        IniMng::release();
        root = tmp.filePath(QString("r%1").arg(++round));
        QVERIFY(QDir().mkpath(root + "/dust"));
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, root);
        ini()->setString(IniKey::DUST_PATH, root + "/dust");
        ini()->setBool(IniKey::B_UNION_DUST, true);
        ini()->setString(IniKey::EXPLORER_PATH, QString());
        ini()->setInt(IniKey::VIEW_NODE_NAME, 1);
        ini()->setInt(IniKey::VIEW_NODE_COMP, 1);
        ini()->setBool(IniKey::TABLE_SORT, false);
        ini()->setBool(IniKey::ALWAYS_VIEW_DATA_INFO, true);
        ini()->setInt(IniKey::COMP_TYPE, 1);
        script = Script();
        asked.clear();
    }
    void cleanup()
    {
        AuxZip::setBeforeCompareHook(nullptr);
        CmdMng::shutdown();
        IniMng::release();
    }

    // ---- rename ----

    void renameTarget_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::newRow("plain") << "/r/x"
                               << "y"
                               << "/r/y";
        QTest::newRow("blanks trimmed") << "/r/x"
                                        << "  y \t"
                                        << "/r/y";
        QTest::newRow("empty") << "/r/x"
                               << ""
                               << "";
        QTest::newRow("blanks only") << "/r/x"
                                     << "   "
                                     << "";
        QTest::newRow("dot") << "/r/x"
                             << "."
                             << "";
        QTest::newRow("dot dot") << "/r/x"
                                 << ".."
                                 << "";
        QTest::newRow("up and out") << "/r/x"
                                    << "../y"
                                    << "";
        QTest::newRow("into a folder") << "/r/x"
                                       << "a/b"
                                       << "";
        QTest::newRow("backslash") << "/r/x"
                                   << "a\\b"
                                   << "";
        QTest::newRow("absolute") << "/r/x"
                                  << "/tmp/y"
                                  << "";
        QTest::newRow("zip keeps its suffix") << "/r/z.zip"
                                              << "w"
                                              << "/r/w.zip";
        QTest::newRow("zip suffix in capitals") << "/r/z.zip"
                                                << "w.ZIP"
                                                << "/r/w.ZIP";
        QTest::newRow("zip other suffix") << "/r/z.zip"
                                          << "w.tar"
                                          << "/r/w.tar.zip";
        QTest::newRow("capital zip node") << "/r/Z.ZIP"
                                          << "w"
                                          << "/r/w.zip";
        QTest::newRow("folder with a dot") << "/r/x"
                                           << "y.v2"
                                           << "/r/y.v2";
    }
    void renameTarget()
    {
        QFETCH(QString, old);
        QFETCH(QString, typed);
        QFETCH(QString, target);
        QCOMPARE(FrmGroupResult::renameTarget(old, typed), target);
    }

    void renameLoop_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("pushed"); // the new name, empty for none
        QTest::addColumn<QString>("again");  // the title of every later prompt
        const QString taken = "Rename(overlap)", invalid = "Rename(invalid name)";
        for (int mode : kGroupModes) {
            const QString m = modeName(mode) + " ";
            QTest::newRow(qPrintable(m + "free")) << mode << QStringList{"y"} << 1 << "y" << taken;
            QTest::newRow(qPrintable(m + "unchanged")) << mode << QStringList{" x "} << 1 << "" << taken;
            QTest::newRow(qPrintable(m + "cancel")) << mode << QStringList{} << 1 << "" << taken;
            QTest::newRow(qPrintable(m + "taken folder")) << mode << QStringList{"taken"} << 2 << "" << taken;
            QTest::newRow(qPrintable(m + "taken file, then free"))
                << mode << QStringList{"file.jpg", "y"} << 2 << "y" << taken;
            QTest::newRow(qPrintable(m + "broken link")) << mode << QStringList{"link"} << 2 << "" << taken;
            QTest::newRow(qPrintable(m + "escapes refused"))
                << mode << QStringList{"../y", "a/b", "..", "y"} << 4 << "y" << invalid;
            QTest::newRow(qPrintable(m + "empty")) << mode << QStringList{""} << 2 << "" << invalid;
            QTest::newRow(qPrintable(m + "case only")) << mode << QStringList{"X"} << 1 << "X" << taken;
        }
    }
    void renameLoop()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, answers);
        QFETCH(int, prompts);
        QFETCH(QString, pushed);
        QFETCH(QString, again);
        QVERIFY(QDir().mkpath(path("x")) && QDir().mkpath(path("taken")) && QDir().mkpath(path("other")));
        QVERIFY(TestSupport::writeFile(path("file.jpg"), "f"));
        QVERIFY(QFile::link(path("nowhere"), path("link")));
        auto f = newFrame(mode);
        Node* x = handNode(*f, path("x"));
        Node* o = handNode(*f, path("other"));
        handEdge(*f, x, o);
        select(*f, {x});
        script.answers = answers;
        f->slotPopupNodeRename();
        QCOMPARE(script.titles.size(), prompts);
        QCOMPARE(script.titles.first(), QString("Rename"));
        QCOMPARE(script.texts.first(), QString("x"));
        for (int i = 1; i < prompts; ++i) {
            QCOMPARE(script.titles.at(i), again);
            QCOMPARE(script.texts.at(i), answers.at(i - 1).trimmed());
        }
        QCOMPARE(asked, pushed.isEmpty()
                            ? QStringList()
                            : QStringList{QString("%1 rename %2 %3 0").arg(mode).arg(path("x"), path(pushed))});
        // nothing on disk changed here: the command does the renaming
        QVERIFY(QFileInfo(path("x")).isDir());
        QVERIFY(!QFileInfo::exists(tmp.filePath("y")));
    }

    // A folder name holding "\\" (left by an archive made on Windows) is the disk's: OK with
    // it unchanged does nothing, and only a name typed anew is checked.
    void renameExistingBackslashName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("pushed");
        for (int mode : kGroupModes) {
            const QString m = modeName(mode) + " ";
            QTest::newRow(qPrintable(m + "unchanged")) << mode << QStringList{"x\\y"} << QStringList{"Rename"} << "";
            QTest::newRow(qPrintable(m + "typed backslash refused"))
                << mode << QStringList{"x\\z", "z"} << QStringList{"Rename", "Rename(invalid name)"} << "z";
        }
    }
    void renameExistingBackslashName()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, titles);
        QFETCH(QString, pushed);
        QVERIFY(QDir().mkpath(path("x\\y")) && QDir().mkpath(path("other")));
        auto f = newFrame(mode);
        Node* x = handNode(*f, path("x\\y"));
        Node* o = handNode(*f, path("other"));
        handEdge(*f, x, o);
        select(*f, {x});
        script.answers = answers;
        f->slotPopupNodeRename();
        QCOMPARE(script.titles, titles);
        QCOMPARE(asked, pushed.isEmpty()
                            ? QStringList()
                            : QStringList{QString("%1 rename %2 %3 0").arg(mode).arg(path("x\\y"), path(pushed))});
    }

    // A group whose folder has vanished leaves at once: no box, no command, and the status
    // text names it.
    void renameVanished()
    {
        auto f = newFrame(int(MatchMode::BIN_GROUP));
        QVERIFY(QDir().mkpath(path("b")));
        Node* a = handNode(*f, path("gone"));
        Node* b = handNode(*f, path("b"));
        handEdge(*f, a, b);
        select(*f, {a});
        QSignalSpy message(f.get(), &FrmGroupResult::sig_StatusMessage);
        f->slotPopupNodeRename();
        QVERIFY(script.titles.isEmpty());
        QVERIFY(asked.isEmpty());
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), path("gone") + " no longer exists: its rows are removed");
        QCOMPARE(f->data()->nodeCount(1), 1);
        QCOMPARE(f->ui.table->rowCount(), 0);
    }

    // ---- delete ----

    void deleteKeepsOneOfPair_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void deleteKeepsOneOfPair()
    {
        QFETCH(int, mode);
        // each folder holds the one picture its node names, so that a kept partner is its copy
        for (const char* d : {"a", "b", "c", "d"}) {
            QVERIFY(QDir().mkpath(path(d)));
            QVERIFY(PhotoFixture::photo(160, 120, 1).save(path(d) + "/a.png", "PNG"));
        }
        auto f = newFrame(mode);
        Node* a = handNode(*f, path("a"));
        Node* b = handNode(*f, path("b"));
        Node* c = handNode(*f, path("c"));
        Node* d = handNode(*f, path("d"));
        handEdge(*f, a, b);
        handEdge(*f, c, d);

        // the whole row of a and b, and c: a goes, b stays as the kept copy; c goes
        f->ui.table->clearSelection();
        const int row = f->rowOfNodePair(a, b);
        f->ui.table->selectRow(row);
        Node* first = f->mItemNode.value(f->ui.table->item(row, FrmColumn::NameNA));
        f->itemsOfNode(c).first()->setSelected(true);
        f->slotPopupNodeDelete();
        const QString fmt = QString("%1 delete %2 0 1").arg(mode);
        QCOMPARE(asked, QStringList({fmt.arg(first->path), fmt.arg(path("c"))}));
        QVERIFY(script.lastCopy.isEmpty()); // b and d stay

        // unjoined nodes each get their command; on the query side nothing counts as joined
        asked.clear();
        ini()->setInt(IniKey::COMP_TYPE, 2);
        select(*f, {a, b, d});
        f->slotPopupNodeDelete();
        QCOMPARE(asked, QStringList({fmt.arg(path("a")), fmt.arg(path("b")), fmt.arg(path("d"))}));
        // a and b are every copy of their picture (counted once); c stays for d
        QCOMPARE(script.lastCopy, QStringList{"Delete|1 picture would lose its last copy. Delete all the same?"});
        asked.clear();
        script.lastCopyOk = false;
        select(*f, {a, b, d});
        f->slotPopupNodeDelete();
        QVERIFY(asked.isEmpty());
    }

    // In a feature folder mode a picture's copy is the picture the file view pairs with it (the
    // most similar pair first, each picture once) when that pair reaches the edge limit; the
    // row's own similarity says nothing of the single pictures. Hashes are 8 bytes in hex.
    void featureFolderPicturesPairOneToOne_data()
    {
        QTest::addColumn<QStringList>("hashesA");
        QTest::addColumn<QStringList>("hashesB");
        QTest::addColumn<QString>("text"); // empty: no question
        const QString zero = "0000000000000000", ones = "ffffffffffffffff";
        const QString one = "Delete|1 picture would lose its last copy. Delete all the same?";
        QTest::newRow("each picture has its match") << QStringList{zero, ones} << QStringList{ones, zero} << "";
        QTest::newRow("a pair at 0.75 is a copy")
            << QStringList{zero, ones} << QStringList{zero, "ffffffffffff0000"} << "";
        QTest::newRow("a pair at 0.625 is none")
            << QStringList{zero, ones} << QStringList{zero, "ffffffffff000000"} << one;
        QTest::newRow("one match for two alike pictures")
            << QStringList{zero, "00000000000000ff"} << QStringList{zero} << one;
    }
    void featureFolderPicturesPairOneToOne()
    {
        QFETCH(QStringList, hashesA);
        QFETCH(QStringList, hashesB);
        QFETCH(QString, text);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.7);
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        const auto group = [&](const QString& name, const QStringList& hashes) {
            QStringList names;
            QList<FeatureAvgHash> features;
            for (int i = 0; i < hashes.size(); ++i) {
                names << QString("p%1.png").arg(i + 1);
                FeatureAvgHash h;
                h.hashBytes = QByteArray::fromHex(hashes.at(i).toLatin1());
                features << h;
                [&] { QVERIFY(TestSupport::writeFile(path(name) + "/" + names.last(), "a picture")); }();
            }
            auto* n = static_cast<NodeAvgHashGroup*>(handNode(*f, path(name)));
            n->names = names;
            n->features = features;
            // the hashes stand for the files as they are now: the check before the delete trusts them
            n->stamp = NodeStamp::ofPath(path(name), true);
            return n;
        };
        Node* a = group("A", hashesA);
        Node* b = group("B", hashesB);
        handEdge(*f, a, b);
        select(*f, {a});
        script.lastCopyOk = false;
        f->slotDelete();
        QCOMPARE(script.lastCopy, text.isEmpty() ? QStringList() : QStringList{text});
        QCOMPARE(asked.isEmpty(), !text.isEmpty());
    }

    // A group delete trusts its pairs only while the folders hold what the search found: when
    // a partner's picture got other bytes after the search, or the partner has gone, the
    // group stays and the box names the partner; a touch is no change: the digests, or the
    // features computed again, say so.
    void deleteChecksThePartners_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("edit"); // "bytes", "gone" or "touch"
        QTest::addColumn<bool>("deleted");
        const int bin = int(MatchMode::BIN_GROUP), avg = int(MatchMode::AVGHASH_GROUP);
        QTest::newRow("Bin: a partner's picture has other bytes") << bin << "bytes" << false;
        // a gone partner is no copy: the last-copy question of the delete counts it so
        QTest::newRow("Bin: a partner is gone") << bin << "gone" << true;
        QTest::newRow("Bin: a partner's picture only touched") << bin << "touch" << true;
        QTest::newRow("AvgHash: a partner's picture has other bytes") << avg << "bytes" << false;
        QTest::newRow("AvgHash: a partner's picture only touched") << avg << "touch" << true;
    }
    void deleteChecksThePartners()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(bool, deleted);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        Node* album = f->data()->findNode(path("album"), 1);
        Node* copy = f->data()->findNode(path("copy/album"), 1);
        QVERIFY(album && copy);
        QVERIFY(f->data()->connectedNodes(album, 1).contains(copy));
        if (edit == "gone") {
            QVERIFY(QDir(path("copy/album")).removeRecursively());
        } else {
            // the first picture: every sampling type reads it
            if (edit == "bytes")
                QVERIFY(
                    TestSupport::writeFile(path("copy/album/a.png"), TestSupport::readFile(path("unrelated/u1.png"))));
            QFile file(path("copy/album/a.png"));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        f->deleteNode(album);
        const QString fmt = QString("%1 delete %2 0 1").arg(mode);
        QCOMPARE(asked, deleted ? QStringList{fmt.arg(path("album"))} : QStringList());
        QCoreApplication::processEvents();
        if (deleted) {
            QVERIFY(script.boxes.isEmpty());
            return;
        }
        QTRY_COMPARE(script.boxes.size(), 1);
        const QString line = path("copy/album") + (edit == "gone" ? " (gone)" : " (changed)");
        QVERIFY2(script.boxes.first().contains("\n" + line + "\n"), qPrintable(script.boxes.first()));
        QVERIFY(script.boxes.first().contains("Not deleted:\n" + path("album") + "\n"));
        for (QTableWidgetItem* cell : f->itemsOfNode(copy))
            QVERIFY(cell->toolTip().endsWith("since the search: " + path("copy/album")));
    }

    // Rows read from a data file prove nothing about the folders now: before the first delete
    // the partner's pictures are read again, and a picture replaced before the load (with the
    // mtime put back, as a copy tool keeps it) leaves the group where it is. Stop in that check
    // deletes nothing. The file view's moves between the two groups of the row (a file into
    // the other folder, the folder next to the other one) are checked the same way and say
    // what they did not move.
    void loadedGroupPairIsChecked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("edit");   // "none", "bytes" (before the load) or "stop"
        QTest::addColumn<QString>("action"); // "delete", "move file" or "move folder"
        for (int mode : kGroupModes) {
            for (const char* edit : {"none", "bytes", "stop"}) {
                QTest::newRow(qPrintable(modeName(mode) + ": " + edit)) << mode << QString(edit) << "delete";
                for (const char* action : {"move file", "move folder"}) {
                    QTest::newRow(qPrintable(modeName(mode) + ": " + edit + ", " + action))
                        << mode << QString(edit) << QString(action);
                }
            }
        }
    }
    void loadedGroupPairIsChecked()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(QString, action);
        std::unique_ptr<FrmGroupResult> f;
        loadAlbumPair(mode, edit == "bytes", f);
        QVERIFY(f);
        Node* album = f->data()->findNode(path("album"), 1);
        Node* copy = f->data()->findNode(path("copy/album"), 1);
        script.stopCheck = edit == "stop";
        QSignalSpy message(f.get(), &FrmResult::sig_StatusMessage);

        QString command;
        if (action == "delete") {
            select(*f, {album});
            f->slotPopupNodeDelete();
            command = QString("%1 delete %2 0 1").arg(mode).arg(path("album"));
        } else if (action == "move file") {
            f->slotMoveFileList(album, {"b.png"}, copy);
            command = QString("%1 move %2 %3 b.png 0").arg(mode).arg(path("album"), path("copy/album"));
        } else {
            f->slotRenameNode(album, path("copy/album(1)"));
            command = QString("%1 rename %2 %3 0").arg(mode).arg(path("album"), path("copy/album(1)"));
        }
        QCOMPARE(script.checks, 1);
        QCOMPARE(asked, edit == "none" ? QStringList{command} : QStringList());
        QCoreApplication::processEvents();
        const bool move = action != "delete";
        QStringList said;
        for (const QList<QVariant>& args : message)
            said << args.at(0).toString();
        if (edit == "stop") {
            QVERIFY2(said.contains(move ? "Move stopped: nothing was moved" : "Delete stopped: nothing was deleted"),
                     qPrintable(said.join('\n')));
            QVERIFY(script.boxes.isEmpty());
        } else if (edit == "bytes") {
            QTRY_COMPARE(script.boxes.size(), 1);
            const QString& box = script.boxes.first();
            QVERIFY2(box.contains("\n" + path("copy/album") + " (changed)\n"), qPrintable(box));
            QVERIFY2(box.contains((move ? "Not moved:\n" : "Not deleted:\n") + path("album") + "\n"), qPrintable(box));
            // only the replaced picture's group changed: the status names it, in every mode
            const QString status =
                QString("%1 %2 changed since the search").arg(move ? "Not moved:" : "Not deleted:", path("copy/album"));
            QVERIFY2(said.contains(status), qPrintable(said.join('\n')));
            QVERIFY2(!box.contains(path("album") + " (changed)"), qPrintable(box));
        } else {
            QVERIFY(script.boxes.isEmpty());
        }
    }

    // A folder pair whose digests (or features) cover a sample of its pictures only (as a data
    // file of an earlier run carries them): the check before the delete completes both in its
    // worker, so the last-copy count pairs every picture from memory, and a picture that the
    // sample does not reach is still found missing.
    void sampledPairIsCompletedBeforeTheQuestion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("copyLacksOne"); // the partner lacks a picture in the middle
        QTest::addColumn<QStringList>("question");
        for (int mode : {int(MatchMode::BIN_GROUP), int(MatchMode::AVGHASH_GROUP)}) {
            QTest::newRow(qPrintable(modeName(mode) + ": the same pictures")) << mode << false << QStringList();
            QTest::newRow(qPrintable(modeName(mode) + ": a middle picture missing"))
                << mode << true << QStringList{"Delete|1 picture would lose its last copy. Delete all the same?"};
        }
    }
    void sampledPairIsCompletedBeforeTheQuestion()
    {
        QFETCH(int, mode);
        QFETCH(bool, copyLacksOne);
        QFETCH(QStringList, question);
        ini()->setInt(IniKey::GRP_SIM_TYPE, GrpSim::BOUND2);
        constexpr int kPictures = 12;
        const TestSupport::GroupPictures pictures = TestSupport::photoPictures();
        for (int i = 1; i <= kPictures; ++i) {
            const QString name = QString("p%1.png").arg(i, 2, 10, QChar('0'));
            const QByteArray png = TestSupport::imageBytes(pictures.picture(i, false), "PNG");
            QVERIFY(TestSupport::writeFile(path("big/" + name), png));
            if (!(copyLacksOne && i == kPictures / 2))
                QVERIFY(TestSupport::writeFile(path("backup/big/" + name), png));
        }
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        Data* d = f->data();
        Node* big = d->findNode(path("big"), 1);
        Node* copy = d->findNode(path("backup/big"), 1);
        QVERIFY(big && copy && d->connectedNodes(big, 1).contains(copy));
        // the sample the search started from: the first two and the last two pictures
        const auto sampleOf = [](auto list) { return list.mid(0, 2) + list.mid(list.size() - 2); };
        for (Node* n : {big, copy}) {
            std::unique_ptr<Node> g(newNodeForMode(d->modeNumber()));
            d->getNode(n, g.get());
            QVERIFY(featureSize(g.get()) > 4);
            if (auto* bin = dynamic_cast<NodeBinGroup*>(g.get()))
                bin->md5 = sampleOf(bin->md5);
            else if (auto* avg = dynamic_cast<NodeAvgHashGroup*>(g.get()))
                avg->features = sampleOf(avg->features);
            d->setNode(n, g.get());
            QVERIFY(d->holdsSampleOnly(n));
        }
        script.lastCopyOk = false;
        select(*f, {big});
        f->slotPopupNodeDelete();
        QCOMPARE(script.checks, 1);
        QCOMPARE(script.questions, 1);
        QCOMPARE(script.sampledAtQuestion, QStringList());
        QCOMPARE(script.lastCopy, question);
        QCOMPARE(asked,
                 copyLacksOne ? QStringList() : QStringList{QString("%1 delete %2 0 1").arg(mode).arg(path("big"))});
    }

    // The file view of a folder pair whose digests (or features) cover a sample of its
    // pictures only: both groups are completed in a worker behind a progress box before the
    // view opens, so that its fill reads memory alone, and it shows what it shows for the pair
    // read in full. Stop in that box opens nothing and says so.
    void sampledPairIsCompletedBeforeTheFileView_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("stop");
        for (int mode : {int(MatchMode::BIN_GROUP), int(MatchMode::AVGHASH_GROUP)}) {
            QTest::newRow(qPrintable(modeName(mode) + ": opened")) << mode << false;
            QTest::newRow(qPrintable(modeName(mode) + ": stopped")) << mode << true;
        }
    }
    void sampledPairIsCompletedBeforeTheFileView()
    {
        QFETCH(int, mode);
        QFETCH(bool, stop);
        ini()->setInt(IniKey::GRP_SIM_TYPE, GrpSim::BOUND2);
        ini()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, true);
        constexpr int kPictures = 12;
        const TestSupport::GroupPictures pictures = TestSupport::photoPictures();
        for (int i = 1; i <= kPictures; ++i) {
            const QString name = QString("p%1.png").arg(i, 2, 10, QChar('0'));
            const QByteArray png = TestSupport::imageBytes(pictures.picture(i, false), "PNG");
            QVERIFY(TestSupport::writeFile(path("big/" + name), png));
            // the copy lacks a middle picture, which the sample does not reach
            if (i != kPictures / 2)
                QVERIFY(TestSupport::writeFile(path("backup/big/" + name), png));
        }
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        Data* d = f->data();
        Node* big = d->findNode(path("big"), 1);
        Node* copy = d->findNode(path("backup/big"), 1);
        QVERIFY(big && copy);
        const QList<QTableWidgetItem*> cells = f->itemsOfNode(big);
        QVERIFY(!cells.isEmpty());
        const int row = cells.first()->row();
        const auto open = [&] {
            f->ui.table->setCurrentCell(row, FrmColumn::NameE);
            f->slotDlgFileView();
        };
        // every cell of the two lists, row by row
        const auto shown = [&] {
            QStringList out;
            for (QTableWidget* t : {static_cast<QTableWidget*>(f->dlgFileView->tableA),
                                    static_cast<QTableWidget*>(f->dlgFileView->tableB)}) {
                for (int r = 0; r < t->rowCount(); ++r) {
                    QStringList cellTexts;
                    for (int c = 0; c < t->columnCount(); ++c)
                        cellTexts << (t->item(r, c) ? t->item(r, c)->text() : QString());
                    out << cellTexts.join('|');
                }
                out << "--";
            }
            return out;
        };

        // the pair as the search read it in full: no worker, and the view as it must stay
        open();
        QVERIFY(f->dlgFileView && f->dlgFileView->isVisible());
        QCOMPARE(script.checks, 0);
        const QStringList full = shown();
        QCOMPARE(full.size(), 2 * kPictures + 1);
        f->slotDlgFileViewReturnClose();

        // the sample the search started from: the first two and the last two pictures
        const auto sampleOf = [](auto list) { return list.mid(0, 2) + list.mid(list.size() - 2); };
        for (Node* n : {big, copy}) {
            std::unique_ptr<Node> g(newNodeForMode(d->modeNumber()));
            d->getNode(n, g.get());
            if (auto* bin = dynamic_cast<NodeBinGroup*>(g.get()))
                bin->md5 = sampleOf(bin->md5);
            else if (auto* avg = dynamic_cast<NodeAvgHashGroup*>(g.get()))
                avg->features = sampleOf(avg->features);
            d->setNode(n, g.get());
            QVERIFY(d->holdsSampleOnly(n));
        }
        script.fills = 0;
        script.stopCheck = stop;
        QSignalSpy status(f.get(), &FrmResult::sig_StatusMessage);
        open();
        if (!stop) {
            QCOMPARE(script.sampledAtFill, QStringList());
            QCOMPARE(script.fills, 1);
            QCOMPARE(script.checks, 1);
            QVERIFY(f->dlgFileView->isVisible());
            QVERIFY(!d->holdsSampleOnly(big) && !d->holdsSampleOnly(copy));
            QCOMPARE(shown(), full);
            return;
        }
        QCOMPARE(script.checks, 1);
        QCOMPARE(script.fills, 0);
        QVERIFY(!f->dlgFileView->isVisible());
        QCOMPARE(f->iIVRow, -1);
        QStringList said;
        for (const QList<QVariant>& args : qAsConst(status))
            said << args.at(0).toString();
        QCOMPARE(said, QStringList{"File view stopped: nothing was opened"});
    }

    // A vanished group is dropped without a command, and the status text names it.
    void deleteVanished()
    {
        auto f = newFrame(int(MatchMode::AVGHASH_GROUP));
        QVERIFY(QDir().mkpath(path("b")));
        Node* a = handNode(*f, path("gone"));
        Node* b = handNode(*f, path("b"));
        handEdge(*f, a, b);
        f->data()->bModified = false;
        select(*f, {a});
        QSignalSpy message(f.get(), &FrmGroupResult::sig_StatusMessage);
        f->slotPopupNodeDelete();
        QVERIFY(asked.isEmpty());
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), path("gone") + " no longer exists: its rows are removed");
        QVERIFY(f->data()->containsNodeLocked(b, 1));
        QCOMPARE(f->data()->nodeCount(1), 1);
        QCOMPARE(f->ui.table->rowCount(), 0);
        QVERIFY(f->slotIsEdit());
    }

    // ---- zip and unzip ----

    void zipRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("zipTaken"); // album.zip stands beside the folder already
        for (int mode : kGroupModes) {
            QTest::newRow(qPrintable(modeName(mode))) << mode << false;
            QTest::newRow(qPrintable(modeName(mode) + " name taken")) << mode << true;
        }
    }
    void zipRoundTrip()
    {
        QFETCH(int, mode);
        QFETCH(bool, zipTaken);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        if (zipTaken)
            QVERIFY(TestSupport::writeFile(path("album.zip"), "not mine"));
        // an empty folder is part of the tree too: it goes into the archive and comes back
        QVERIFY(QDir().mkpath(path("album/empty/deeper")));
        const QMap<QString, QByteArray> original = filesBelow(path("album"));
        QVERIFY(original.size() == 4);
        const QStringList originalTree = TestSupport::rawTree(path("album"), false);
        auto f = newFrame(mode);
        Data* d = f->data();
        Node* album = d->newNodeFromPath(path("album"));
        Node* copy = d->newNodeFromPath(path("copy/album"));
        QVERIFY(album && copy);
        QVERIFY(readEdge(*f, album, copy));
        Node work;
        d->getNode(album, &work);
        const int nid = work.nid;
        setLevel(d, album, 7);

        select(*f, {album});
        f->slotPopupFileZip();
        QCOMPARE(script.confirms, QStringList{"zip confirm|from dir to zip, OK?"});
        QVERIFY(script.told.isEmpty());
        const QString zpath = path(zipTaken ? "album(1).zip" : "album.zip");
        QVERIFY(!QFileInfo::exists(path("album")));
        QCOMPARE(entriesOf(zpath), original);
        QVERIFY(TestSupport::zipEntryNames(zpath).contains("empty/deeper/"));
        QCOMPARE(filesBelow(path("dust/" + DustBox::runName() + "/album")), original);
        if (zipTaken)
            QCOMPARE(TestSupport::readFile(path("album.zip")), QByteArray("not mine"));
        Node* zipped = d->findNode(zpath, 1);
        QVERIFY(zipped);
        d->getNode(zipped, &work);
        QCOMPARE(work.nid, nid);
        QCOMPARE(int(work.level), 7);
        QVERIFY(d->edgeBetween(zipped, copy, 1));
        QVERIFY(f->rowOfNodePair(zipped, copy) >= 0);
        QVERIFY(d->findNode(path("album"), 1) == nullptr);

        // and back: the folder under the archive's name, the archive in the dust box
        script.confirms.clear();
        select(*f, {zipped});
        f->slotPopupFileZip();
        QCOMPARE(script.confirms, QStringList{"unzip confirm|from zip to dir, OK?"});
        const QString folder = zpath.left(zpath.size() - 4);
        QVERIFY(!QFileInfo::exists(zpath));
        QCOMPARE(filesBelow(folder), original);
        QCOMPARE(TestSupport::rawTree(folder, false), originalTree);
        QCOMPARE(entriesOf(path("dust/" + DustBox::runName() + "/" + QFileInfo(zpath).fileName())), original);
        Node* back = d->findNode(folder, 1);
        QVERIFY(back);
        d->getNode(back, &work);
        QCOMPARE(work.nid, nid);
        QVERIFY(f->rowOfNodePair(back, copy) >= 0);
    }

    // A failed unzip (a hostile entry name) takes back the folder it made and keeps the archive,
    // its node and its rows; the user is told.
    void failedUnzipKeepsOriginal_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void failedUnzipKeepsOriginal()
    {
        QFETCH(int, mode);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        const QByteArray png = TestSupport::readFile(path("album/a.png"));
        QVERIFY(TestSupport::makeZip(path("zips/hostile.zip"), {{"b.png", png, {}}, {"x/../../../evil.png", png, {}}}));
        const QByteArray bytes = TestSupport::readFile(path("zips/hostile.zip"));
        auto f = newFrame(mode);
        Data* d = f->data();
        Node* hostile = d->newNodeFromPath(path("zips/hostile.zip"));
        Node* other = d->newNodeFromPath(path("album"));
        QVERIFY(hostile && other);
        QVERIFY(readEdge(*f, hostile, other));
        select(*f, {hostile});
        f->slotPopupFileZip();
        QCOMPARE(script.told.size(), 1);
        QVERIFY(script.told.first().contains(path("zips/hostile.zip")));
        QCOMPARE(TestSupport::readFile(path("zips/hostile.zip")), bytes);
        QVERIFY(!QFileInfo::exists(path("zips/hostile")));
        QVERIFY(!QFileInfo::exists(root + "/evil.png") && !QFileInfo::exists(path("zips/evil.png")));
        QVERIFY(QDir(path("dust")).isEmpty());
        QVERIFY(d->containsNodeLocked(hostile, 1));
        QVERIFY(f->rowOfNodePair(hostile, other) >= 0);
    }

    // A folder that an archive cannot hold whole is not zipped: the user is told which entry
    // and why, the folder stays as it was with its node and rows, and nothing goes into the
    // dust box.
    void refusedZipKeepsFolder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("Bin, name that is no UTF-8") << int(MatchMode::BIN_GROUP) << "raw name"
                                                    << "holds a name that is not valid text: \\xff.png";
        QTest::newRow("Bin, fifo") << int(MatchMode::BIN_GROUP) << "fifo"
                                   << "holds a fifo, socket or device: pipe";
        QTest::newRow("AvgHash, broken link") << int(MatchMode::AVGHASH_GROUP) << "broken link"
                                              << "holds a link, which an archive cannot keep: gone.png";
    }
    void refusedZipKeepsFolder()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        const QString album = path("album");
        if (kind == "raw name")
            QVERIFY(TestSupport::writeRawFile(album, "\xff.png", TestSupport::readFile(album + "/a.png")));
        else if (kind == "fifo")
            QVERIFY(TestSupport::makeFifo(album + "/pipe"));
        else
            QVERIFY(TestSupport::makeSymlink("nothing", album + "/gone.png"));
        const QStringList before = TestSupport::rawTree(album);
        auto f = newFrame(mode);
        Data* d = f->data();
        Node* a = d->newNodeFromPath(album);
        Node* copy = d->newNodeFromPath(path("copy/album"));
        QVERIFY(a && copy);
        QVERIFY(readEdge(*f, a, copy));
        select(*f, {a});
        f->slotPopupFileZip();
        QCOMPARE(script.told.size(), 1);
        QCOMPARE(script.told.first(), "Zip/UnZip|Failed, the original is kept:\n" + album + "\n    " + reason);
        QCOMPARE(TestSupport::rawTree(album), before);
        QVERIFY(!QFileInfo::exists(path("album.zip")));
        QVERIFY(QDir(path("dust")).isEmpty());
        QVERIFY(d->containsNodeLocked(a, 1));
        QVERIFY(f->rowOfNodePair(a, copy) >= 0);
    }

    // A folder that changes while it is packed (a camera import, a sync client) is compared with
    // what was packed before it goes: the new archive is taken back, the folder stays as it is
    // now with its node and rows, nothing goes into the dust box, and the user reads which
    // entry changed. The change is made between the packing and the compare.
    void zipOfChangingFolderKeepsFolder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Bin, a file arrives") << int(MatchMode::BIN_GROUP) << "album"
                                             << "arrive"
                                             << "new.png";
        QTest::newRow("AvgHash, a file grows") << int(MatchMode::AVGHASH_GROUP) << "album"
                                               << "grow"
                                               << "c.png";
        QTest::newRow("OpenCV, a file deeper down gets a new time") << int(MatchMode::OPENCV_GROUP) << "nested/inner"
                                                                    << "touch"
                                                                    << "sub/d.png";
        QTest::newRow("Bin, a file goes") << int(MatchMode::BIN_GROUP) << "album"
                                          << "remove"
                                          << "b.png";
    }
    void zipOfChangingFolderKeepsFolder()
    {
        QFETCH(int, mode);
        QFETCH(QString, group);
        QFETCH(QString, change);
        QFETCH(QString, entry);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        const QString dir = path(group);
        auto f = newFrame(mode);
        Data* d = f->data();
        Node* a = d->newNodeFromPath(dir);
        Node* copy = d->newNodeFromPath(path("copy/album"));
        QVERIFY(a && copy);
        QVERIFY(readEdge(*f, a, copy));
        QStringList changed; // the folder as the change left it
        AuxZip::setBeforeCompareHook([&](const QString& folder) {
            QCOMPARE(folder, dir);
            QVERIFY(QFileInfo::exists(dir + ".zip"));
            const QString p = dir + "/" + entry;
            if (change == "arrive") {
                QVERIFY(TestSupport::writeFile(p, TestSupport::readFile(dir + "/a.png")));
            } else if (change == "grow") {
                QFile file(p);
                QVERIFY(file.open(QIODevice::Append) && file.write("more") == 4);
            } else if (change == "touch") {
                QFile file(p);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(
                    file.setFileTime(QFileInfo(p).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
            } else {
                QVERIFY(QFile::remove(p));
            }
            changed = TestSupport::rawTree(dir);
        });
        select(*f, {a});
        f->slotPopupFileZip();
        AuxZip::setBeforeCompareHook(nullptr);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(script.told, QStringList{"Zip/UnZip|Failed, the original is kept:\n" + dir +
                                          "\n    changed while it was packed: " + entry});
        QCOMPARE(TestSupport::rawTree(dir), changed);
        QVERIFY(!QFileInfo::exists(dir + ".zip"));
        QVERIFY(QDir(path("dust")).isEmpty());
        QVERIFY(d->containsNodeLocked(a, 1));
        QVERIFY(f->rowOfNodePair(a, copy) >= 0);
    }

    // Query images are no archives; a cancelled box changes nothing.
    void zipSkipsQueryAndCancel()
    {
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(int(MatchMode::BIN_GROUP));
        Data* d = f->data();
        Node* album = d->newNodeFromPath(path("album"));
        Node* copy = d->newNodeFromPath(path("copy/album"));
        Node* q = handNode(*f, path("album/a.png"), 2, false);
        QVERIFY(album && copy && q);
        QVERIFY(readEdge(*f, album, copy));
        ini()->setInt(IniKey::COMP_TYPE, 2);
        handEdge(*f, q, album, 2);
        select(*f, {q});
        f->slotPopupFileZip();
        QVERIFY(script.confirms.isEmpty());
        QVERIFY(QFileInfo(path("album/a.png")).isFile());

        ini()->setInt(IniKey::COMP_TYPE, 1);
        script.confirm = false;
        select(*f, {album});
        f->slotPopupFileZip();
        QCOMPARE(script.confirms.size(), 1);
        QVERIFY(QFileInfo(path("album")).isDir());
        QVERIFY(!QFileInfo::exists(path("album.zip")));
        QVERIFY(d->containsNodeLocked(album, 1));
        QVERIFY(f->rowOfNodePair(album, copy) >= 0);
    }

    // ---- query search ----

    void querySearch_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void querySearch()
    {
        QFETCH(int, mode);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        Data* d = f->data();
        Node* album = d->newNodeFromPath(path("album"));
        QVERIFY(album && d->newNodeFromPath(path("unrelated")));
        ini()->setInt(IniKey::COMP_TYPE, 2);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        f->initTable();
        const bool bin = mode == int(MatchMode::BIN_GROUP);
        QSignalSpy status(f.get(), &FrmResult::sig_StatusMessage);
        f->slotSearchQuery({path("broken1/bad.png"), path("album/a.png")});
        // the Bin mode takes any file's digest; the others skip an image they cannot read,
        // and say so
        QCOMPARE(d->nodeCount(2), bin ? 2 : 1);
        QStringList told;
        for (const QList<QVariant>& s : qAsConst(status))
            told << s.at(0).toString();
        QCOMPARE(told.filter("left out"),
                 bin ? QStringList() : QStringList{"1 files left out (start ruvo with -log to list them)"});
        Node* q = d->findNode(path("album/a.png"), 2);
        QVERIFY(q);
        Edge* e = d->edgeBetween(q, album, 2);
        QVERIFY(e);
        QCOMPARE(int(e->level), ini()->getInt(IniKey::EDGE_LEVEL_DEF));
        QVERIFY(f->rowOfNodePair(q, album) >= 0);
        QCOMPARE(f->ui.table->item(f->rowOfNodePair(q, album), FrmColumn::NameNA)->text(), path("album/a.png"));

        // a second search replaces the first, with its rows; above every rating the AvgHash and
        // OpenCV modes make no edge, the Bin mode one for every candidate
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 1.01);
        f->slotSearchQuery({path("copy/album/a.png")});
        QCOMPARE(d->nodeCount(2), 1);
        QVERIFY(d->findNode(path("album/a.png"), 2) == nullptr);
        Node* q2 = d->findNode(path("copy/album/a.png"), 2);
        QVERIFY(q2);
        QCOMPARE(d->edgeBetween(q2, album, 2) != nullptr, bin);
        QCOMPARE(f->ui.table->rowCount(), bin ? 1 : 0);
    }

    // ---- the worker flows ----

    void flowTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("flow");
        for (int mode : kGroupModes)
            for (const char* flow : {"add", "reEdge", "reNode", "reTarget"})
                QTest::newRow(qPrintable(modeName(mode) + " " + flow)) << mode << QString(flow);
    }
    void flowTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, flow);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        QVERIFY(f->data()->nodeCount(1) > 3);
        f->data()->setDirBase(root);
        QVERIFY(QDir(path("unrelated")).removeRecursively());

        QSignalSpy lock(f.get(), &FrmResult::sig_MWMenuLock_addTarget);
        QSignalSpy unlock(f.get(), &FrmResult::sig_MWMenuUnlock_addTarget);
        QSignalSpy starts(f.get(), &FrmResult::sig_StatusProgressStart);
        QSignalSpy ends(f.get(), &FrmResult::sig_StatusProgressEnd);
        QString startText, stopText;
        if (flow == "add") {
            f->slotAddTarget({path("album")});
            startText = "add target...";
            stopText = "add target stop";
        } else if (flow == "reEdge") {
            f->slotReEdge();
            startText = "ReEdge...";
            stopText = "ReEdge stop";
        } else if (flow == "reNode") {
            f->slotReNode();
            startText = "ReNode...";
            stopText = "ReNode stop";
        } else {
            f->slotReTarget();
            startText = "Phage 2/2 Update Node...";
            stopText = "add target stop";
            // the first phase dropped the vanished folder before the second began
            QVERIFY(f->data()->findNode(path("unrelated"), 1) == nullptr);
        }
        QVERIFY(f->workerRunning());
        QCOMPARE(lock.size(), 1);
        QCOMPARE(starts.last().at(0).toString(), startText);
        f->slotProgressStop(true);
        QVERIFY(waitIdle(*f));
        QTest::qWait(50);
        QStringList endTexts;
        for (const QList<QVariant>& args : ends)
            endTexts << args.at(0).toString();
        if (flow == "reTarget") {
            QCOMPARE(starts.first().at(0).toString(), QString("Phase 1/2 Check Exist..."));
            QCOMPARE(endTexts.takeFirst(), QString("Phase 1/2 Check Exist end"));
        }
        QCOMPARE(endTexts.size(), 2);
        QCOMPARE(endTexts.at(0), stopText);
        // a stopped search says that its result is partial, in groups; a stopped re-edge or
        // re-node says so too
        const QString partial = flow == "add" || flow == "reTarget" ? "stopped after [0-9]+ of [0-9]+ groups / "
                                                                    : "stopped, the result is partial / ";
        QVERIFY2(QRegularExpression("^" + partial + "[0-9.e+]+ \\[sec\\]$").match(endTexts.at(1)).hasMatch(),
                 qPrintable(endTexts.at(1)));
        QVERIFY(unlock.size() >= 1);
        QVERIFY(!f->workerRunning());
    }

    // After the tree changed on disk (a folder deleted, one renamed, an image replaced in a
    // third), re-node and then re-target leave the frame as a fresh search of the changed tree
    // does; the re-node alone already shows everything but the renamed folder's new name.
    void reNodeMatchesFreshSearch_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : {int(MatchMode::BIN_GROUP), int(MatchMode::AVGHASH_GROUP)})
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void reNodeMatchesFreshSearch()
    {
        QFETCH(int, mode);
        ini()->setBool(IniKey::B_RENODE_REPAIR, true);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        f->data()->setDirBase(root);
        const QStringList before = pairsOf(*f);
        QVERIFY(!before.isEmpty());

        QVERIFY(QDir(path("resized")).removeRecursively());
        QVERIFY(QDir().rename(path("nested"), path("moved")));
        QVERIFY(QFile::remove(path("half/a.png")));
        QVERIFY(QFile::copy(path("unrelated/u1.png"), path("half/a.png")));

        f->ui.table->clearSelection();
        f->slotReNode();
        QVERIFY(waitIdle(*f));
        QTest::qWait(20);
        auto fresh = newFrame(mode);
        fresh->initTable();
        fresh->slotAddTarget({root});
        QVERIFY(waitIdle(*fresh));
        QTest::qWait(20);
        QStringList expected = pairsOf(*fresh);
        QStringList withoutMoved;
        for (const QString& p : qAsConst(expected))
            if (!p.contains(path("moved")))
                withoutMoved << p;
        QCOMPARE(pairsOf(*f), withoutMoved);
        QVERIFY(withoutMoved != expected); // the renamed folder had pairs

        f->slotReTarget();
        QVERIFY(waitIdle(*f));
        QTest::qWait(20);
        QCOMPARE(pairsOf(*f), expected);
        f->slotReView();
        fresh->slotReView();
        QCOMPARE(rowsOf(*f), rowsOf(*fresh));
    }

    // ---- window entries, re-edge lists, saves, query failures, level dialogs, older files ----

    // Window > ImageView shows the file view's pair in the image viewer once the file view is
    // open; before that it does nothing.
    void windowImageView_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void windowImageView()
    {
        QFETCH(int, mode);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        QVERIFY(f->ui.table->rowCount() > 0);
        DlgImageViewer* viewer = getDlgImageViewer();
        viewer->hide();
        f->slotWindowImageView();
        QVERIFY(!viewer->isVisible());

        f->ui.table->setCurrentCell(0, FrmColumn::NameE);
        f->slotDlgFileView();
        QVERIFY(f->dlgFileView && f->dlgFileView->isVisible());
        // the file view's viewer switch is on, the user has closed the viewer window
        f->dlgFileView->actDlgImageViewer->setChecked(true);
        viewer->hide();
        f->slotWindowImageView();
        QVERIFY(viewer->isVisible());
        f->dlgFileView->hide();
        viewer->hide();
    }

    // The MD5 group re-edge of selected rows walks the digests each row's two folders share,
    // each once; a row whose folders share none leaves the list empty, so the skip index is
    // asked for.
    void binReEdgeSharedDigests()
    {
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(int(MatchMode::BIN_GROUP));
        f->initTable();
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        Data* d = f->data();
        Node* album = d->findNode(path("album"), 1);
        Node* half = d->findNode(path("half"), 1);
        Node* copy = d->findNode(path("copy/album"), 1);
        Node* unrelated = d->findNode(path("unrelated"), 1);
        QVERIFY(album && half && copy && unrelated);
        const int rowA = f->rowOfNodePair(album, half), rowB = f->rowOfNodePair(half, copy);
        QVERIFY(rowA >= 0 && rowB >= 0);
        f->ui.table->clearSelection();
        f->ui.table->item(rowA, FrmColumn::NameE)->setSelected(true);
        f->ui.table->item(rowB, FrmColumn::NameE)->setSelected(true);
        f->slotReEdge();
        QVERIFY(waitIdle(*f));
        QCOMPARE(script.calls, 0);
        // album and half share a and b; half and copy/album the same two
        QList<QByteArray> shared = {AuxFile::md5(path("album/a.png")), AuxFile::md5(path("album/b.png"))};
        std::sort(shared.begin(), shared.end());
        QList<QByteArray> keys = script.reEdgeKeys;
        std::sort(keys.begin(), keys.end());
        QCOMPARE(keys, shared);

        handEdge(*f, album, unrelated);
        const int none = f->rowOfNodePair(album, unrelated);
        QVERIFY(none >= 0);
        f->ui.table->clearSelection();
        f->ui.table->item(none, FrmColumn::NameE)->setSelected(true);
        f->slotReEdge();
        QVERIFY(waitIdle(*f));
        QCOMPARE(script.calls, 1);
        QVERIFY(script.reEdgeKeys.isEmpty());
    }

    // A group frame's plain save writes every node in full, whatever B_CACHE_MEM says.
    void plainSaveIsComplete_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("cacheMem");
        for (int mode : kGroupModes) {
            for (bool cacheMem : {false, true})
                QTest::newRow(qPrintable(modeName(mode) + (cacheMem ? " cache on" : " cache off"))) << mode << cacheMem;
        }
    }
    void plainSaveIsComplete()
    {
        QFETCH(int, mode);
        QFETCH(bool, cacheMem);
        ini()->setBool(IniKey::B_CACHE_MEM, cacheMem);
        auto f = newFrame(mode);
        script.recordSaves = true;
        QVERIFY(f->slotSave(path("x.ruvo")));
        QCOMPARE(script.saveFlags, QList<bool>{true});
    }

    // An edge of the query search that cannot be allocated is logged and reported on the
    // standard error stream; the next candidate still gets its edge.
    void queryEdgeOutOfMemory_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void queryEdgeOutOfMemory()
    {
        QFETCH(int, mode);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        Data* d = f->data();
        QVERIFY(d->newNodeFromPath(path("album")) && d->newNodeFromPath(path("copy/album")));
        ini()->setInt(IniKey::COMP_TYPE, 2);
        ini()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.0);
        f->initTable();
        f->slotSearchQuery({path("album/a.png")});
        QCOMPARE(d->edgeCount(2), 2);

        ini()->setBool(IniKey::B_LOG, true);
        AuxLog::init(path("log.txt"));
        script.failEdges = 1;
        QString err;
        {
            TestSupport::StderrCapture capture(path("stderr.txt"));
            f->slotSearchQuery({path("album/a.png")});
            err = capture.text();
        }
        AuxLog::close();
        QCOMPARE(script.failEdges, 0);
        QCOMPARE(d->nodeCount(2), 1);
        QCOMPARE(d->edgeCount(2), 1);
        QCOMPARE(f->ui.table->rowCount(), 1);
        const QRegularExpression line(QString("^ERR: BAD ALLOC src\\\\%1 L:[1-9][0-9]*\n$")
                                          .arg(QRegularExpression::escape(f->metaObject()->className())));
        QVERIFY2(line.match(err).hasMatch(), qPrintable(err));
        QVERIFY(QString::fromLocal8Bit(TestSupport::readFile(path("log.txt"))).contains("Failed new Edge()"));
    }

    // "Edge Level ..." with nothing selected in query mode starts from the first query-side
    // edge in the MD5 group frame and from the first self-side edge in the other two; it sets
    // every query-side edge.
    void edgeLevelDialogStart_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void edgeLevelDialogStart()
    {
        QFETCH(int, mode);
        auto f = newFrame(mode);
        f->initTable();
        Node* a = handNode(*f, "/s/a");
        Node* b = handNode(*f, "/s/b");
        Node* q = handNode(*f, "/q/x.png", 2);
        Edge* self = handEdge(*f, a, b);
        Edge* query = handEdge(*f, q, a, 2);
        self->level = 5;
        query->level = 9;
        ini()->setInt(IniKey::COMP_TYPE, 2);
        f->ui.table->clearSelection();
        f->slotPopupEdgeLevelCustom();
        const int start = mode == int(MatchMode::BIN_GROUP) ? 9 : 5;
        QCOMPARE(script.intValues, QList<int>{start});
        QCOMPARE(int(query->level), start);
        QCOMPARE(int(self->level), 5);
    }

    // An older group data file ("5_0", a layout of its own) loads into its frame.
    void olderGroupFileLoads_data()
    {
        QTest::addColumn<int>("mode");
        for (int mode : kGroupModes)
            QTest::newRow(qPrintable(modeName(mode))) << mode;
    }
    void olderGroupFileLoads()
    {
        QFETCH(int, mode);
        TestSupport::OldContents c;
        c.total = 10;
        c.base = path("old");
        c.nodes = {TestSupport::oldGroupRecord(mode, 5, "g1", {"a.jpg", "b.jpg"}, 'a', 1, true),
                   TestSupport::oldGroupRecord(mode, 7, "g2", {"c.jpg"}, 'a', 2, true)};
        c.edges = {{3, "1:0", 4}};
        if (mode == int(MatchMode::BIN_GROUP))
            c.digests = {{QByteArray(16, 'a'), 5}, {QByteArray(16, 'b'), 5}, {QByteArray(16, 'a'), 7}};
        c.links = {{3, 5, 7}};
        const QString file = path("old.ruvo");
        QVERIFY(TestSupport::writeFile(file, TestSupport::oldDataFile(TestSupport::groupLayout(mode), c).bytes));
        auto f = newFrame(mode);
        QSignalSpy ends(f.get(), &FrmResult::sig_StatusProgressEnd);
        QVERIFY(f->slotLoadAdd(file));
        QCOMPARE(ends.value(0).value(0).toString(), QString("old.ruvo load end"));
        Data* d = f->data();
        QCOMPARE(d->nodeCount(1), 2);
        Node* g1 = d->findNode(path("old/g1"), 1);
        Node* g2 = d->findNode(path("old/g2"), 1);
        QVERIFY(g1 && g2);
        Edge* e = d->edgeBetween(g1, g2, 1);
        QVERIFY(e);
        QCOMPARE(e->key, QByteArray("1:0"));
        QCOMPARE(int(e->level), 4);
        QCOMPARE(f->strDataPath, file);
    }

    // ---- loading and saving ----

    void loadSaveFailures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("kind");
        for (int mode : kGroupModes)
            for (const char* kind :
                 {"cut short", "version 5.5", "missing", "save inside a file", "save read-only folder"})
                QTest::newRow(qPrintable(modeName(mode) + " " + kind)) << mode << QString(kind);
    }
    void loadSaveFailures()
    {
        QFETCH(int, mode);
        QFETCH(QString, kind);
        QVERIFY(TestSupport::makeGroupTree(root, TestSupport::photoPictures()));
        auto f = newFrame(mode);
        f->slotAddTarget({root});
        QVERIFY(waitIdle(*f));
        const QString saved = path("mine.ruvo");
        QVERIFY(f->slotSave(saved));
        const QByteArray savedBytes = TestSupport::readFile(saved);
        const QString base = f->data()->dirBase();
        f->slotPopupNodeLevelPlus(); // an unsaved change
        QVERIFY(f->slotIsEdit());
        const int nodes = f->data()->nodeCount(1);

        QSignalSpy ends(f.get(), &FrmResult::sig_StatusProgressEnd);
        QString other = path("other.ruvo");
        bool ok = true;
        if (kind == "cut short") {
            QVERIFY(TestSupport::writeFile(other, savedBytes.left(60)));
            ok = f->slotLoadAdd(other);
        } else if (kind == "version 5.5") {
            QByteArray bytes = savedBytes;
            const QByteArray seven = QByteArray("\0_\0007\0_\0000", 8);
            QVERIFY(bytes.indexOf(seven) > 0 && bytes.indexOf(seven) < 40);
            bytes.replace(bytes.indexOf(seven), seven.size(), QByteArray("\0_\0005\0_\0005", 8));
            QVERIFY(TestSupport::writeFile(other, bytes));
            ok = f->slotLoadAdd(other);
            QCOMPARE(ends.value(0).value(0).toString(), QString("ERR UnSupport Format other.ruvo"));
        } else if (kind == "missing") {
            ok = f->slotLoadAdd(path("none.ruvo"));
        } else if (kind == "save inside a file") {
            other = saved + "/x.ruvo";
            ok = f->slotSave(other);
        } else {
            QVERIFY(QDir().mkpath(path("ro")));
            other = path("ro/mine.ruvo");
            QVERIFY(QFile::copy(saved, other));
            QVERIFY(QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // root ignores permissions: the case says nothing then
            if (QFileInfo(path("ro")).isWritable() || TestSupport::writeFile(path("ro/probe"), "p")) {
                QFile::remove(path("ro/probe"));
                QFile::setPermissions(path("ro"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("permissions are not enforced here");
            }
            ok = f->slotSave(other);
            QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QCOMPARE(TestSupport::readFile(other), savedBytes);
        }
        QVERIFY(!ok);
        QVERIFY(!ends.isEmpty());
        QCOMPARE(f->strDataPath, saved);
        QCOMPARE(f->data()->dirBase(), base);
        QVERIFY(f->slotIsEdit());
        QCOMPARE(TestSupport::readFile(saved), savedBytes);
        QCOMPARE(f->data()->nodeCount(1), nodes);
        QVERIFY(!f->fileJobRunning());
    }

    // ---- levels ----

    void levelBounds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("modified");
        for (int mode : kGroupModes) {
            const QString m = modeName(mode) + " ";
            QTest::newRow(qPrintable(m + "node +1 at 255")) << mode << "node+" << 255 << 255 << true;
            QTest::newRow(qPrintable(m + "node -1 at 0")) << mode << "node-" << 0 << 0 << true;
            QTest::newRow(qPrintable(m + "node +1")) << mode << "node+" << 4 << 5 << true;
            QTest::newRow(qPrintable(m + "edge +1 at 255")) << mode << "edge+" << 255 << 255 << true;
            QTest::newRow(qPrintable(m + "edge -1 at 0")) << mode << "edge-" << 0 << 0 << true;
            QTest::newRow(qPrintable(m + "key z, nothing selected")) << mode << "z" << 4 << 4 << false;
        }
    }
    void levelBounds()
    {
        QFETCH(int, mode);
        QFETCH(QString, command);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, modified);
        QVERIFY(QDir().mkpath(path("a")) && QDir().mkpath(path("b")));
        auto f = newFrame(mode);
        Node* a = handNode(*f, path("a"));
        Node* b = handNode(*f, path("b"));
        const bool node = command.startsWith("node") || command == "z";
        if (node)
            setLevel(f->data(), a, before);
        Edge* e = handEdge(*f, a, b);
        if (!node)
            f->data()->setEdgeLevel(e, before);
        f->data()->bModified = false;
        f->ui.table->clearSelection();
        if (command == "node+")
            f->slotPopupNodeLevelPlus();
        else if (command == "node-")
            f->slotPopupNodeLevelMinus();
        else if (command == "edge+")
            f->slotPopupEdgeLevelPlus();
        else if (command == "edge-")
            f->slotPopupEdgeLevelMinus();
        else
            f->slotLevelPlus();
        Node work;
        f->data()->getNode(a, &work);
        QCOMPARE(node ? int(work.level) : int(e->level), after);
        QCOMPARE(f->slotIsEdit(), modified);
        const int row = f->rowOfNodePair(a, b);
        QVERIFY(row >= 0);
        if (node) {
            const int column = f->mItemNode.value(f->ui.table->item(row, FrmColumn::NameNA)) == a ? FrmColumn::LevelNA
                                                                                                  : FrmColumn::LevelNB;
            QCOMPARE(f->ui.table->item(row, column)->text(), QString::number(after));
        } else {
            QCOMPARE(f->ui.table->item(row, FrmColumn::LevelE)->text(), QString::number(after));
        }
    }
};

QTEST_MAIN(TestFrmGroupEdits)
#include "TestFrmGroupEdits.moc"
