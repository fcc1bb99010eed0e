// The on-disk edits of the three group data sets (Bin group, AvgHash group, OpenCV group) on
// real folders and zip archives: groups and files deleted into a dust box and brought back,
// groups renamed, files renamed one by one and as a list (swaps, cycles, a blocking file, a
// failure part-way), files moved between groups, refused names and zip groups, and moves that
// fail. After every edit the disk and the data set must agree: each group's names are the
// files in its folder, its digests or features are what a fresh full reading of the folder
// gives, name by name, and the path map finds it under its path.
//
// The pictures are 8 x 8 Walsh patterns: different patterns are neither equal in bytes nor
// similar in their average hashes, so two groups are partners exactly when they share a
// picture.

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/GrpSim.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVGroup.h"

#include "support/GroupTree.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using TestSupport::readFile;

// Each pattern is encoded once and its PNG bytes are kept, so two files made from the same k are
// equal byte for byte and a file on disk can be compared with pic(k) directly. The cache has no
// lock: call it from the test's own thread, as group() and the checks do, and not from reader
// threads.
QByteArray pic(int k)
{
    static QHash<int, QByteArray> made;
    if (!made.contains(k))
        made.insert(k, TestSupport::imageBytes(TestSupport::walshImage(k, 4), "PNG"));
    return made.value(k);
}

// "name=k": a file with Walsh pattern k.
bool makeFolder(const QString& dpath, const QStringList& items)
{
    // "s/b.png=2" splits at the equals sign into the path "s/b.png" and pattern 2. No folder is
    // made here, so the helper relies on writeFile to create the group's folder and sub-folders.
    // An empty list writes nothing and still returns true.
    for (const QString& item : items) {
        if (!TestSupport::writeFile(dpath + "/" + item.section('=', 0, 0), pic(item.section('=', 1).toInt())))
            return false;
    }
    return true;
}

// Entry names go into the archive just as they are written, without any cleaning, so a row can ask
// for an entry such as "../z.png" that points outside the archive.
bool makeZipGroup(const QString& zpath, const QStringList& items)
{
    QList<TestSupport::ZipEntry> entries;
    for (const QString& item : items)
        entries.append({item.section('=', 0, 0), pic(item.section('=', 1).toInt()), {}});
    return TestSupport::makeZip(zpath, entries);
}

// Every file below the folder (not only images), relative to it, sorted.
QStringList filesOf(const QString& dpath)
{
    // The paths are made relative so that a listing can be compared directly with a group's names,
    // for example "s/b.png" for a file in a sub-folder. Blockers such as "b.png_" show up here
    // although no group lists them, which is how leftovers of an edit are noticed.
    QStringList out;
    for (const QString& f : AuxFile::getFileListAll(dpath, false))
        out << QDir(dpath).relativeFilePath(f);
    return out;
}

// The three overloads give the digests or features of any node type one name, so EditorOf can
// compare them without knowing which list it holds. Entry i belongs to names entry i.
QList<QByteArray> payload(const NodeBinGroup& n)
{
    return n.md5;
}
QList<FeatureAvgHash> payload(const NodeAvgHashGroup& n)
{
    return n.features;
}
QList<FeatureOpenCV> payload(const NodeOpenCVGroup& n)
{
    return n.features;
}

// The Bin group works on file digests and needs no extractor, but the overload must exist because
// EditorOf calls equip() for every data set type.
void equip(DataBinGroup&) {}
// Each call makes a new extractor, so the data set under test and the one that checks it do not
// share one.
void equip(DataAvgHashGroup& d)
{
    d.setImgFeature(new ImgFeatureAvgHash);
}
void equip(DataOpenCVGroup& d)
{
    auto* f = new ImgFeatureOpenCV;
    // Both data sets of an EditorOf come through here and so get the same parameters. That matters
    // because agreesWithDisk() compares their features with ==, and features taken with different
    // settings need not be equal.
    f->setPara({"FAST"}, {"256", "256", "10", "10", "8", "20", "0.5", "0"});
    d.setImgFeature(f);
}

// The edits of one data set, seen alike.
class Editor
{
public:
    // The tests hold an EditorOf through std::unique_ptr<Editor>, so deleting it through the base
    // needs a virtual destructor; without it the two data sets inside would not be destroyed
    // properly.
    virtual ~Editor() = default;
    // Gives the tests the data set itself for what needs no concrete node type: edges, the path
    // map and the candidate search.
    virtual Data& data() = 0;
    // Returns null when no group could be made from the path; the tests check for this before they
    // go on.
    virtual Node* add(const QString& path) = 0;
    virtual QString pathOf(Node* n) = 0;
    virtual QStringList names(Node* n) = 0;
    // The group is in the data set under its path, holds one digest or feature per name, and
    // holds what a fresh full reading of its folder gives.
    virtual bool agreesWithDisk(Node* n) = 0;
    // A copy of the group holds one digest or feature per name.
    virtual bool pairsUp(Node* n) = 0;
    // The tests expect that on success the node has left the data set and belongs to the caller,
    // who must delete it, and that on failure it stays with the data set. The path given is
    // overwritten only when something really arrived in the dust box.
    virtual bool moveNodeToDust(Node* n, QString& dpath) = 0;
    // The path goes in as the wanted one and comes out as the one used: asking for "p/other" while
    // that exists gives back "p/other(1)".
    virtual bool renameNode(Node* n, QString& path) = 0;
    virtual bool moveFileToDust(Node* n, const QString& name, QString& dpath) = 0;
    // The name goes in as the wanted one and comes out as the one the file got, which differs when
    // the wanted name is taken on disk.
    virtual bool restoreFileFromDust(Node* n, const QString& dpath, QString& name) = 0;
    // False does not mean that nothing happened: of two files one may have moved while the other
    // could not. The list comes back with the names used, and an entry that did not move keeps the
    // name asked for.
    virtual bool moveFiles(Node* a, Node* b, const QStringList& names, QStringList& to) = 0;
    virtual bool renameFile(Node* n, const QString& from, QString& to) = 0;
    // The tests hold this to all or nothing: either each file of the list gets its new name, or
    // the files, the group and the list of new names are as they were before the call.
    virtual bool renameFileList(Node* n, const QStringList& from, QStringList& to) = 0;
    // Whether a taken new name of a list rename gets "(n)" (the Bin group) or fails.
    virtual bool listRenameMakesFreeNames() const = 0;
};

// D is the data set and N its node type. Most methods only pass the call on; the template is
// needed because getNode() fills a copy of the concrete node type, which the base class cannot
// name.
template <class D, class N> class EditorOf : public Editor
{
    D d;
    D fresh; // reads every file of a group (sampling type 3)

public:
    // The two data sets differ in imode alone: d works as the tests use it, while fresh is set to
    // read whole groups. They must be equipped alike, or their features could not be compared.
    EditorOf()
    {
        d.imode = 0;
        fresh.imode = 1;
        equip(d);
        equip(fresh);
    }
    Data& data() override { return d; }
    Node* add(const QString& path) override { return d.newNodeFromPath(path); }
    // Works on a copy filled by getNode(), not on the node itself, so the returned path stays
    // valid whatever is done to the group afterwards.
    QString pathOf(Node* n) override
    {
        N c;
        d.getNode(n, &c);
        return c.path;
    }
    QStringList names(Node* n) override
    {
        N c;
        d.getNode(n, &c);
        return c.names;
    }
    // Checks in order that the folder can be read, that the data set holds the node, that the path
    // map leads from its path to this very node, and that names and digests or features match a
    // new reading. Run it when no edit is under way, since disk and data set are read one after
    // the other.
    bool agreesWithDisk(Node* n) override
    {
        N c;
        d.getNode(n, &c);
        // The checking data set is emptied first, so the path is read from disk again and a group
        // kept from an earlier call cannot answer for it.
        fresh.clear();
        Node* f = fresh.newNodeFromPath(c.path);
        // Comparing the found node with n, rather than testing only that one was found, also
        // catches a path that leads to some other group.
        if (!f || !d.containsNodeLocked(n, 1) || d.findNode(c.path, 1) != n)
            return false;
        N fc;
        fresh.getNode(f, &fc);
        // The lists are compared by position, so equal names alone are not enough. After a.png and
        // b.png of ABC are swapped, the names are still a, b, c, but the digests must now be those
        // of pictures 2, 1, 3; an edit that left them at 1, 2, 3 fails here.
        if (c.names != fc.names || payload(c).size() != c.names.size() || payload(c) != payload(fc)) {
            // When the two lists printed here are equal, the difference lies in the digests or
            // features.
            qWarning() << "names" << c.names << "on disk" << fc.names;
            return false;
        }
        return true;
    }
    // Names and digests are taken from one single copy. Asking for them in two calls would let an
    // edit come between and report a mismatch that the group never had. It returns a bool and uses
    // no test macro, since reader threads call it.
    bool pairsUp(Node* n) override
    {
        N c;
        d.getNode(n, &c);
        return payload(c).size() == c.names.size();
    }
    bool moveNodeToDust(Node* n, QString& p) override { return d.moveNodeToDust(n, p); }
    bool renameNode(Node* n, QString& p) override { return d.renameNode(n, p); }
    bool moveFileToDust(Node* n, const QString& name, QString& p) override { return d.moveFileToDust(n, name, p); }
    bool restoreFileFromDust(Node* n, const QString& p, QString& name) override
    {
        return d.restoreFileFromDust(n, p, name);
    }
    bool moveFiles(Node* a, Node* b, const QStringList& names, QStringList& to) override
    {
        return d.moveFiles(a, b, names, to);
    }
    bool renameFile(Node* n, const QString& from, QString& to) override { return d.renameFile(n, from, to); }
    bool renameFileList(Node* n, const QStringList& from, QStringList& to) override
    {
        return d.renameFileList(n, from, to);
    }
    bool listRenameMakesFreeNames() const override { return std::is_same<D, DataBinGroup>::value; }
};

// Any string other than "bin" and "avghash" gives the OpenCV data set, so a misspelt mode would
// not be reported but would test the wrong one.
std::unique_ptr<Editor> makeEditor(const QString& mode)
{
    if (mode == "bin")
        return std::make_unique<EditorOf<DataBinGroup, NodeBinGroup>>();
    if (mode == "avghash")
        return std::make_unique<EditorOf<DataAvgHashGroup, NodeAvgHashGroup>>();
    return std::make_unique<EditorOf<DataOpenCVGroup, NodeOpenCVGroup>>();
}

// These strings are both the mode column of the test tables and the keys makeEditor() compares
// with, so the two places must be changed together.
const QStringList MODES = {"bin", "avghash", "opencv"};
// The modes whose ratings the patterns decide: the corner detector finds no keypoint in such
// small pictures, so no two keypoint groups are ever partners (their features still travel).
const QStringList RATED_MODES = {"bin", "avghash"};

// The files are in name order, the order in which names() and filesOf() are expected. Two groups
// made from this list share all three pictures, which makes them partners in the rated modes.
const QStringList ABC = {"a.png=1", "b.png=2", "c.png=3"};

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name and "_data", with init()
// before and cleanup() after every row. Rows therefore share no folder, no settings and no data
// set, and can be run singly by their tag, such as "bin: folder".
class TestGroupEdits : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so that init() can replace it for each row; resetting it deletes the folder
    // with all that a row left behind.
    std::unique_ptr<QTemporaryDir> dir;
    QString at(const QString& rel) const { return dir->path() + "/" + rel; }
    // this process's run folder in the dust box, where what it deletes lands
    QString dust() const { return at("dust") + "/" + DustBox::runName(); }

    // A group of the items at rel ("x.zip" an archive).
    Node* group(Editor& e, const QString& rel, const QStringList& items)
    {
        // Only the end of rel decides between archive and folder. Null comes back both when the
        // files could not be written and when the data set refused the path, so each caller has to
        // check the result before using it.
        const bool made = rel.endsWith(".zip") ? makeZipGroup(at(rel), items) : makeFolder(at(rel), items);
        return made ? e.add(at(rel)) : nullptr;
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        // Dropping the settings object first makes instance() build a new one, so a dust path
        // changed by the row before, as in groupToDustFails(), does not leak into this one.
        IniMng::release();
        IniMng* ini = IniMng::instance();
        ini->setBool(IniKey::B_LOG, true);
        AuxLog::init(at("log.txt"));
        ini->setIntList(IniKey::GRP_SIM_TYPE_LIST, {GrpSim::BOUND2, GrpSim::FULL});
        ini->setInt(IniKey::GRP_SIM_TYPE, GrpSim::BOUND2);
        ini->setInt(IniKey::NE_MAX, 0);
        // With this switch and the path below, the tests expect deletions from p, q and r alike to
        // land together in dust().
        ini->setBool(IniKey::B_UNION_DUST, true);
        ini->setString(IniKey::DUST_PATH, at("dust"));
        // The run folder is made in advance so that rows can put files there before the first
        // deletion and so provoke a taken name.
        QVERIFY(QDir().mkpath(dust()));
    }
    void cleanup()
    {
        // The log file lies inside the temporary folder, so it has to be closed before dir.reset()
        // removes that folder.
        AuxLog::close();
        IniMng::release();
        dir.reset();
    }

    // ---------------------------------------------------------------- whole groups

    void groupToDust_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QStringList>("inDust"); // already in the dust box
        QTest::addColumn<bool>("gone");          // the group vanished from disk before
        QTest::addColumn<QString>("arrives");    // where it arrives in the dust box
        for (const QString& m : MODES) {
            // newRow() returns a reference to a row that cannot be copied, and a lambda with a
            // deduced return type would try to return a copy. So the lambda gives back its address
            // and each use starts with *row(...). The temporary text behind qPrintable() lives
            // until newRow() has copied it.
            auto row = [&m](const char* name) { return &QTest::newRow(qPrintable(m + ": " + name)); };
            *row("folder") << m << "p/album" << QStringList() << false << "album";
            *row("folder, name taken twice")
                << m << "p/album" << QStringList{"album/x", "album(1)/x"} << false << "album(2)";
            *row("zip, counter before the first dot")
                << m << "p/a.b.zip" << QStringList{"a.b.zip"} << false << "a(1).b.zip";
            *row("folder gone from disk") << m << "p/album" << QStringList() << true << "";
        }
    }
    void groupToDust()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rel);
        QFETCH(QStringList, inDust);
        QFETCH(bool, gone);
        QFETCH(QString, arrives);
        auto e = makeEditor(mode);
        Node* a = group(*e, rel, ABC);
        // The partner has the same three pictures under another parent folder. It stays in place
        // and shows whether the deletion also cleaned up on the other end of the edge.
        Node* b = group(*e, "q/album", ABC);
        QVERIFY(a && b);
        const bool rated = RATED_MODES.contains(mode);
        // The edge must really exist first, or the later check that b has none would pass without
        // proving anything. The keypoint mode is let through, as it has no edge to make.
        QVERIFY(!rated || e->data().newEdge(a, b, false));
        // An entry such as "album/x" makes a folder "album" in the dust box. With "album" and
        // "album(1)" both there, the moved group must become "album(2)".
        for (const QString& f : inDust)
            QVERIFY(TestSupport::writeFile(dust() + "/" + f, "taken"));
        // An archive must arrive unchanged, so its bytes are kept before it leaves its place.
        const QByteArray bytes = rel.endsWith(".zip") ? readFile(at(rel)) : QByteArray();
        // The folder is removed only after the data set has read it, so the data set still holds a
        // group with nothing behind it on disk.
        if (gone)
            QVERIFY(QDir(at(rel)).removeRecursively());

        // A recognisable start value shows whether the call wrote to the path: for a group already
        // gone it must answer true and still leave this text alone.
        QString dpath = "as given";
        QVERIFY(e->moveNodeToDust(a, dpath));
        // The node is out of the data set now and nobody else deletes it. Taking it over only
        // after the check above matters: had the move failed, the data set would still hold the
        // node and it would be deleted twice. The pointer also covers the early returns of the
        // macros below.
        std::unique_ptr<Node> owned(a);
        QCOMPARE(dpath, arrives.isEmpty() ? QString("as given") : dust() + "/" + arrives);
        QVERIFY(!QFileInfo::exists(at(rel)));
        if (!gone && rel.endsWith(".zip"))
            QCOMPARE(readFile(dpath), bytes);
        else if (!gone)
            QCOMPARE(filesOf(dpath), QStringList({"a.png", "b.png", "c.png"}));
        // The node is still alive through owned, so its address cannot have been given to a new
        // node that would confuse this lookup.
        QVERIFY(!e->data().containsNodeLocked(a, 0));
        QVERIFY(!e->data().findNode(at(rel), 0));
        // An edge left on b would point to a node that is about to be deleted.
        QVERIFY(e->data().edgesOfNodes({b}, 0).isEmpty());
        QVERIFY(e->agreesWithDisk(b));
    }

    // A dust box that cannot take the group (a file stands where its folder must be): the
    // group stays on disk and in the data set with its edge, and the answer is false.
    void groupToDustFails_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rel");
        for (const QString& m : MODES) {
            QTest::newRow(qPrintable(m + ": folder")) << m << "p/album";
            QTest::newRow(qPrintable(m + ": zip")) << m << "p/a.zip";
        }
    }
    void groupToDustFails()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rel);
        auto e = makeEditor(mode);
        Node* a = group(*e, rel, ABC);
        Node* b = group(*e, "q/album", ABC);
        QVERIFY(a && b);
        const bool rated = RATED_MODES.contains(mode);
        QVERIFY(!rated || e->data().newEdge(a, b, false));
        QVERIFY(TestSupport::writeFile(at("blocker"), "a file"));
        // Set after both groups were made. The run folder would have to lie below this path, and
        // no folder can be created below a plain file, so the move has nowhere to go.
        IniMng::instance()->setString(IniKey::DUST_PATH, at("blocker"));

        QString dpath = "as given";
        // Unlike in groupToDust(), the node is not taken over here, since after a failed move it
        // still belongs to the data set.
        QVERIFY(!e->moveNodeToDust(a, dpath));
        QCOMPARE(dpath, QString("as given"));
        QVERIFY(QFileInfo::exists(at(rel)));
        QCOMPARE(e->data().findNode(at(rel), 1), a);
        QVERIFY(!rated || e->data().edgeBetween(a, b, 0));
        // The file in the way must be neither replaced by a folder nor written to.
        QCOMPARE(readFile(at("blocker")), QByteArray("a file"));
    }

    // A dust box on another file system: the folder is copied and then removed; a link in it,
    // a broken one too, arrives as a link to the same place, so nothing of it is lost.
    void groupToDustAcrossFileSystems_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("brokenLink");
        for (const QString& m : MODES) {
            QTest::newRow(qPrintable(m + ": images only")) << m << false;
            QTest::newRow(qPrintable(m + ": with a broken link")) << m << true;
        }
    }
    void groupToDustAcrossFileSystems()
    {
        QFETCH(QString, mode);
        QFETCH(bool, brokenLink);
        // QTemporaryDir replaces the XXXXXX with characters of its own choice and removes the
        // folder when the test returns, so nothing stays behind outside the row's own folder.
        QTemporaryDir shm(QStringLiteral("/dev/shm/ruvo-test-XXXXXX"));
        // On one and the same file system a plain rename would do, and the copying this test is
        // about would not be exercised.
        if (!shm.isValid() || Platform::sameFileSystem(dir->path(), shm.path()))
            QSKIP("needs /dev/shm on a file system of its own");
        IniMng::instance()->setString(IniKey::DUST_PATH, shm.path());
        auto e = makeEditor(mode);
        Node* a = group(*e, "p/album", ABC);
        QVERIFY(a);
        // The link is named "gone" and points to "none", which does not exist. It is added after
        // the group was read, so the data set knows nothing of it and only the copying of the
        // folder can bring it along.
        if (brokenLink)
            QVERIFY(QFile::link(at("p/album/none"), at("p/album/gone")));

        QString dpath;
        QVERIFY(e->moveNodeToDust(a, dpath));
        std::unique_ptr<Node> owned(a);
        QCOMPARE(dpath, shm.path() + "/" + DustBox::runName() + "/album");
        QCOMPARE(filesOf(dpath), QStringList({"a.png", "b.png", "c.png"}));
        if (brokenLink) {
            // isSymLink() looks at the link itself. exists() follows it and would answer false for
            // a broken link, even one that had arrived.
            QVERIFY(QFileInfo(dpath + "/gone").isSymLink());
            // The target is an absolute path and must still name the old place, not a place below
            // the dust box.
            QCOMPARE(QFileInfo(dpath + "/gone").symLinkTarget(), at("p/album/none"));
        }
        QVERIFY(!QFileInfo::exists(at("p/album")));
        QVERIFY(!e->data().containsNodeLocked(a, 0));
    }

    void renameGroup_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("taken"); // made before the rename
        QTest::addColumn<QString>("final"); // empty: the rename fails
        // A "taken" path also creates its parent folders: "p/other/x" makes p/other a taken name,
        // "r/x" makes the new parent r exist, and "p/x/y" makes p/x exist so that "p/x/../renamed"
        // can be resolved. In the last row a plain file stands where the parent would have to be.
        for (const QString& m : MODES) {
            auto row = [&m](const char* name) { return &QTest::newRow(qPrintable(m + ": " + name)); };
            *row("folder") << m << "p/album"
                           << "p/renamed"
                           << ""
                           << "p/renamed";
            *row("folder to another parent") << m << "p/album"
                                             << "r/album"
                                             << "r/x"
                                             << "r/album";
            *row("folder onto a taken name") << m << "p/album"
                                             << "p/other"
                                             << "p/other/x"
                                             << "p/other(1)";
            *row("zip onto a taken name") << m << "p/a.zip"
                                          << "p/c.d.zip"
                                          << "p/c.d.zip"
                                          << "p/c(1).d.zip";
            *row("relative parts cleaned") << m << "p/album"
                                           << "p/x/../renamed"
                                           << "p/x/y"
                                           << "p/renamed";
            *row("a file where the parent folder must be") << m << "p/album"
                                                           << "blocker/album"
                                                           << "blocker"
                                                           << "";
        }
    }
    void renameGroup()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rel);
        QFETCH(QString, to);
        QFETCH(QString, taken);
        QFETCH(QString, final);
        auto e = makeEditor(mode);
        Node* a = group(*e, rel, ABC);
        Node* b = group(*e, "q/album", ABC);
        QVERIFY(a && b);
        const bool rated = RATED_MODES.contains(mode);
        QVERIFY(!rated || e->data().newEdge(a, b, false));
        if (!taken.isEmpty())
            QVERIFY(TestSupport::writeFile(at(taken), "taken"));
        // Kept for the end: a rename of the group must leave the names inside it alone.
        const QStringList names = e->names(a);

        QString path = at(to);
        QCOMPARE(e->renameNode(a, path), !final.isEmpty());
        // Looked up after the rename and checked before the two outcomes part, because the edge
        // has to survive a successful rename as well as a failed one.
        Edge* edge = e->data().edgeBetween(a, b, 0);
        QVERIFY(!rated || edge);
        // After a failure the old path must still hold in all three places: in the node, in the
        // path map and on disk.
        if (final.isEmpty()) {
            QCOMPARE(e->pathOf(a), at(rel));
            QCOMPARE(e->data().findNode(at(rel), 1), a);
            QVERIFY(QFileInfo::exists(at(rel)));
            QCOMPARE(readFile(at(taken)), QByteArray("taken"));
            return;
        }
        QCOMPARE(path, at(final));
        QCOMPARE(e->pathOf(a), at(final));
        QCOMPARE(e->data().findNode(at(final), 1), a);
        // The map must have dropped the old path; otherwise a lookup there would find a group that
        // now lives elsewhere.
        QVERIFY(!e->data().findNode(at(rel), 1));
        QVERIFY(!QFileInfo::exists(at(rel)));
        QCOMPARE(e->names(a), names);
        // Folders are read again in full; an archive is checked by its path and names only.
        if (!rel.endsWith(".zip"))
            QVERIFY(e->agreesWithDisk(a));
        // the Bin text follows the folder's name
        if (mode == "bin")
            QCOMPARE(edge->key, QByteArray(AuxFile::fileName(final) == "album" ? "1:1:1" : "1:1:0"));
    }

    // ---------------------------------------------------------------- files of a group

    void fileToDustAndBack_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");      // the dust box holds the name already
        QTest::addColumn<QString>("arrives"); // empty: refused, nothing changes
        // Five files for the row whose group holds only a sample of them. After the edit
        // agreesWithDisk() still asks for one digest or feature per name, so the edit has to leave
        // the group completely read.
        const QStringList five = {"a.png=1", "b.png=2", "c.png=3", "d.png=4", "e.png=5"};
        for (const QString& m : MODES) {
            // A file's counter goes before the last dot, "x.tar.png" to "x.tar(1).png", unlike a
            // group's, which goes before the first, "a.b.zip" to "a(1).b.zip".
            auto row = [&m](const char* name) { return &QTest::newRow(qPrintable(m + ": " + name)); };
            *row("file of a folder") << m << "p/album" << ABC << "b.png" << false << "b.png";
            *row("name taken in the dust box") << m << "p/album" << ABC << "b.png" << true << "b(1).png";
            *row("counter before the last dot")
                << m << "p/album" << QStringList{"x.tar.png=1", "y.png=2"} << "x.tar.png" << true << "x.tar(1).png";
            *row("file in a sub-folder") << m << "p/album" << QStringList{"a.png=1", "s/b.png=2"} << "s/b.png" << false
                                         << "b.png";
            *row("group that holds a sample only") << m << "p/five" << five << "c.png" << false << "c.png";
            *row("name the group does not hold") << m << "p/album" << ABC << "z.png" << false << "";
            *row("zip group") << m << "p/a.zip" << ABC << "b.png" << false << "";
            // the entry names a real file beside the archive once its path is cleaned
            *row("zip entry outside the archive")
                << m << "p/h.zip" << QStringList{"../z.png=1", "a.png=2"} << "../z.png" << false << "";
        }
    }
    void fileToDustAndBack()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rel);
        QFETCH(QStringList, items);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QFETCH(QString, arrives);
        auto e = makeEditor(mode);
        Node* a = group(*e, rel, items);
        QVERIFY(a);
        // Only the last part of the name counts in the dust box: "s/b.png" arrives as "b.png",
        // without its sub-folder.
        if (taken)
            QVERIFY(TestSupport::writeFile(dust() + "/" + AuxFile::fileName(name), "taken"));
        // For the entry "../z.png" of p/h.zip, the joined path "p/h.zip/../z.png" cleans to this
        // file. A deletion that trusted the entry name would take it away, so its content is
        // checked after every call.
        QVERIFY(TestSupport::writeFile(at("p/z.png"), "outside")); // beside the group, not in it
        const QStringList names = e->names(a);
        const QByteArray bytes = readFile(at(rel));

        QString dpath = "as given";
        // The call must fail exactly in the rows that give no place of arrival.
        QCOMPARE(e->moveFileToDust(a, name, dpath), !arrives.isEmpty());
        QCOMPARE(readFile(at("p/z.png")), QByteArray("outside"));
        if (arrives.isEmpty()) {
            QCOMPARE(dpath, QString("as given"));
            QCOMPARE(e->names(a), names);
            if (rel.endsWith(".zip"))
                QCOMPARE(readFile(at(rel)), bytes);
            else
                QCOMPARE(filesOf(at(rel)), names);
            return;
        }
        QCOMPARE(dpath, dust() + "/" + arrives);
        QVERIFY(QFileInfo::exists(dpath));
        QVERIFY(!QFileInfo::exists(at(rel) + "/" + name));
        // Removing one entry from the old list keeps the order of the rest, so the comparison also
        // shows that the group did not reorder its names.
        QStringList without = names;
        without.removeOne(name);
        QCOMPARE(e->names(a), without);
        QVERIFY(e->agreesWithDisk(a));

        // The wanted name is the old one with its sub-folder, so "s/b.png" must go back below s
        // although it lay in the dust box as "b.png".
        QString back = name;
        QVERIFY(e->restoreFileFromDust(a, dpath, back));
        QCOMPARE(back, name);
        QVERIFY(!QFileInfo::exists(dpath));
        // The name must be back at its old place in the order and not at the end: a, c becomes a,
        // b, c again.
        QCOMPARE(e->names(a), names);
        QVERIFY(e->agreesWithDisk(a));
    }

    // A restore onto a name that is taken meanwhile takes a free "(n)" name; a restore from a
    // dust path that holds nothing changes nothing.
    void restoreFileFromDust_data()
    {
        QTest::addColumn<QString>("mode");
        for (const QString& m : MODES)
            QTest::newRow(qPrintable(m)) << m;
    }
    void restoreFileFromDust()
    {
        QFETCH(QString, mode);
        auto e = makeEditor(mode);
        Node* a = group(*e, "p/album", ABC);
        QVERIFY(a);
        QString dpath;
        QVERIFY(e->moveFileToDust(a, "b.png", dpath));
        // Written behind the data set's back: the group still lists a and c, while the disk
        // already has another b.png with picture 4.
        QVERIFY(TestSupport::writeFile(at("p/album/b.png"), pic(4)));

        QString missing = "c.png";
        // Nothing lies at this dust path, so the call must fail without adding a name to the
        // group.
        QVERIFY(!e->restoreFileFromDust(a, dust() + "/none.png", missing));
        QCOMPARE(e->names(a), QStringList({"a.png", "c.png"}));

        QString name = "b.png";
        QVERIFY(e->restoreFileFromDust(a, dpath, name));
        QCOMPARE(name, QString("b(1).png"));
        QCOMPARE(readFile(at("p/album/b.png")), pic(4));
        // Names are compared with a fixed list and not through agreesWithDisk(), which would fail
        // here: the disk also holds the foreign b.png, which the group never took in.
        QCOMPARE(e->names(a), QStringList({"a.png", "b(1).png", "c.png"}));
        QCOMPARE(readFile(at("p/album/b(1).png")), pic(2));
    }

    void renameFile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("rel");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("after"); // empty: refused or failed, nothing changes
        for (const QString& m : MODES) {
            auto row = [&m](const char* name) { return &QTest::newRow(qPrintable(m + ": " + name)); };
            *row("to a free name") << m << "p/album"
                                   << "a.png"
                                   << "d.png" << QStringList{"b.png", "c.png", "d.png"};
            *row("into a sub-folder") << m << "p/album"
                                      << "a.png"
                                      << "s/a.png" << QStringList{"b.png", "c.png", "s/a.png"};
            *row("onto a taken name") << m << "p/album"
                                      << "a.png"
                                      << "b.png" << QStringList();
            *row("name not held") << m << "p/album"
                                  << "z.png"
                                  << "d.png" << QStringList();
            *row("out of the folder") << m << "p/album"
                                      << "a.png"
                                      << "../d.png" << QStringList();
            *row("absolute") << m << "p/album"
                             << "a.png"
                             << "/tmp/ruvo-d.png" << QStringList();
            *row("through a climb") << m << "p/album"
                                    << "a.png"
                                    << "s/../d.png" << QStringList();
            *row("empty") << m << "p/album"
                          << "a.png"
                          << "" << QStringList();
            *row("dot") << m << "p/album"
                        << "a.png"
                        << "." << QStringList();
            *row("not an image") << m << "p/album"
                                 << "a.png"
                                 << "a.txt" << QStringList();
            *row("zip group") << m << "p/a.zip"
                              << "a.png"
                              << "d.png" << QStringList();
        }
    }
    void renameFile()
    {
        QFETCH(QString, mode);
        QFETCH(QString, rel);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, after);
        auto e = makeEditor(mode);
        Node* a = group(*e, rel, ABC);
        QVERIFY(a);
        // The row that renames into s needs this folder to exist. It also makes "s/../d.png" a
        // path that would work on disk and end inside the group, so its refusal must come from the
        // check of the name.
        QVERIFY(QDir().mkpath(at("p/album/s")));
        const QStringList names = e->names(a);
        const QByteArray zipBytes = readFile(at("p/a.zip"));

        QString newName = to;
        QCOMPARE(e->renameFile(a, from, newName), !after.isEmpty());
        // This is where "../d.png" would land, seen from p/album; the next line looks for the
        // absolute name.
        QVERIFY(!QFileInfo::exists(at("p/d.png")));
        QVERIFY(!QFileInfo::exists("/tmp/ruvo-d.png"));
        // The listing is checked as well as the names, so a file that moved although the call
        // answered false is noticed too.
        if (after.isEmpty()) {
            QCOMPARE(e->names(a), names);
            if (rel.endsWith(".zip"))
                QCOMPARE(readFile(at(rel)), zipBytes);
            else
                QCOMPARE(filesOf(at(rel)), names);
            return;
        }
        QCOMPARE(newName, to);
        QCOMPARE(e->names(a), after);
        // Every accepted row renames a.png, so the file under the new name must hold picture 1.
        QCOMPARE(readFile(at(rel) + "/" + to), pic(1));
        QVERIFY(e->agreesWithDisk(a));
    }

    void renameFileList_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("blockers"); // files beside the group's, not in it
        QTest::addColumn<QStringList>("written");  // the final names; empty: nothing changes
        // Renaming 1 to 2 and 2 to 3 makes 2.png both a target and a source. Done one by one in
        // list order, the first step would meet a file that has not moved away yet.
        const QStringList twelve = {"1.png=1", "2.png=2"};
        for (const QString& m : MODES) {
            // In the failing rows the reason lies behind a step that works: d.png is free, but the
            // folder of "nodir/e.png" does not exist; and the swap works, but "x" is a plain file,
            // so "x/c.png" cannot be made. The steps already done must be taken back.
            auto row = [&m](const char* name) { return &QTest::newRow(qPrintable(m + ": " + name)); };
            *row("swap") << m << ABC << QStringList{"a.png", "b.png"} << QStringList{"b.png", "a.png"} << QStringList()
                         << QStringList{"b.png", "a.png"};
            *row("cycle of three") << m << ABC << QStringList{"a.png", "b.png", "c.png"}
                                   << QStringList{"b.png", "c.png", "a.png"} << QStringList()
                                   << QStringList{"b.png", "c.png", "a.png"};
            *row("renumbering") << m << twelve << QStringList{"1.png", "2.png"} << QStringList{"2.png", "3.png"}
                                << QStringList() << QStringList{"2.png", "3.png"};
            *row("temporary name taken on disk")
                << m << ABC << QStringList{"a.png", "b.png"} << QStringList{"b.png", "a.png"}
                << QStringList{"b.png_", "a.png_"} << QStringList{"b.png", "a.png"};
            // the last new name is held by a group file outside the list
            *row("swap, then a taken name")
                << m << QStringList{"a.png=1", "b.png=2", "c.png=3", "d.png=4"}
                << QStringList{"a.png", "b.png", "c.png"} << QStringList{"b.png", "a.png", "d.png"} << QStringList()
                << (m == "bin" ? QStringList{"b.png", "a.png", "d(1).png"} : QStringList());
            *row("second step fails, first undone")
                << m << ABC << QStringList{"a.png", "b.png"} << QStringList{"d.png", "nodir/e.png"} << QStringList()
                << QStringList();
            *row("third step fails, two undone")
                << m << ABC << QStringList{"a.png", "b.png", "c.png"} << QStringList{"b.png", "a.png", "x/c.png"}
                << QStringList{"x"} << QStringList();
            *row("name leaves the folder")
                << m << ABC << QStringList{"a.png"} << QStringList{"../a.png"} << QStringList() << QStringList();
            *row("old name not held") << m << ABC << QStringList{"z.png"} << QStringList{"y.png"} << QStringList()
                                      << QStringList();
            *row("lists of different lengths")
                << m << ABC << QStringList{"a.png", "b.png"} << QStringList{"d.png"} << QStringList() << QStringList();
            // a new name held by a group file outside the list
            *row("new name taken") << m << ABC << QStringList{"a.png"} << QStringList{"c.png"} << QStringList()
                                   << (m == "bin" ? QStringList{"c(1).png"} : QStringList());
        }
    }
    void renameFileList()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, items);
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, blockers);
        QFETCH(QStringList, written);
        auto e = makeEditor(mode);
        Node* a = group(*e, "p/album", items);
        QVERIFY(a);
        // Written after the group was read, so they stand in its folder without being among its
        // names, and the edit can find them only by looking at the disk.
        for (const QString& b : blockers)
            QVERIFY(TestSupport::writeFile(at("p/album/" + b), "blocker " + b.toUtf8()));
        const QStringList names = e->names(a);
        const QStringList files = filesOf(at("p/album"));
        // Contents are filed under the old names, so that they can be followed to wherever the
        // rename took them.
        QHash<QString, QByteArray> bytes;
        for (const QString& n : names)
            bytes.insert(n, readFile(at("p/album/" + n)));

        QStringList newNames = to;
        QCOMPARE(e->renameFileList(a, from, newNames), !written.isEmpty());
        for (const QString& b : blockers) {
            if (QFileInfo(at("p/album/" + b)).isFile())
                QCOMPARE(readFile(at("p/album/" + b)), "blocker " + b.toUtf8());
        }
        // A failed rename must leave no trace: the list of new names, the group, the listing and
        // each file's content are compared. Contents are needed because a swap that was not taken
        // back leaves the same names, and the listing would show a file left under a temporary
        // name.
        if (written.isEmpty()) {
            QCOMPARE(newNames, to);
            QCOMPARE(e->names(a), names);
            QCOMPARE(filesOf(at("p/album")), files);
            for (const QString& n : names)
                QCOMPARE(readFile(at("p/album/" + n)), bytes.value(n));
            return;
        }
        QCOMPARE(newNames, written);
        // Follows each file from old to new name. In the cycle a to b, b to c, c to a, the file
        // b.png must now hold what a.png held, c.png what b.png held, and a.png what c.png held.
        for (int i = 0; i < from.size(); ++i)
            QCOMPARE(readFile(at("p/album/" + written.at(i))), bytes.value(from.at(i)));
        QVERIFY(e->agreesWithDisk(a));
    }

    // A temporary name taken between its test and the step onto it is not replaced: the file
    // steps aside under the next free one, and the exchange still ends as asked.
    void renameFileListTemporaryNameTakenMeanwhile_data()
    {
        QTest::addColumn<QString>("mode");
        for (const QString& m : MODES)
            QTest::newRow(qPrintable(m)) << m;
    }
    void renameFileListTemporaryNameTakenMeanwhile()
    {
        QFETCH(QString, mode);
        auto e = makeEditor(mode);
        Node* a = group(*e, "p/album", ABC);
        QVERIFY(a);
        const QByteArray bytesA = readFile(at("p/album/a.png"));
        const QByteArray bytesB = readFile(at("p/album/b.png"));
        // In this swap the edit steps aside to a new name with "_" added, which is the name to be
        // taken at the last moment.
        const QString blocker = at("p/album/b.png_");
        // The hook is told each target just before a file is placed there, after the name was
        // found free, so writing the blocker here hits exactly that gap. The test for its
        // existence keeps it to one write. A QVERIFY in here leaves only the lambda, not the test.
        AuxFile::setBeforePlaceHook([&](const QString& target) {
            if (target == blocker && !QFileInfo::exists(blocker))
                QVERIFY(TestSupport::writeFile(blocker, "blocker"));
        });
        QStringList newNames{"b.png", "a.png"};
        // The answer is kept and checked only after the hook is gone. A failing QVERIFY returns
        // from the test at once, and a hook still installed would then refer to local variables
        // that no longer exist.
        const bool ok = e->renameFileList(a, {"a.png", "b.png"}, newNames);
        AuxFile::setBeforePlaceHook({});
        QVERIFY(ok);
        QCOMPARE(newNames, QStringList({"b.png", "a.png"}));
        QCOMPARE(readFile(blocker), QByteArray("blocker"));
        QCOMPARE(readFile(at("p/album/b.png")), bytesA);
        QCOMPARE(readFile(at("p/album/a.png")), bytesB);
        // The blocker is the only extra file: the other temporary name used in its place must not
        // be left behind.
        QCOMPARE(filesOf(at("p/album")), QStringList({"a.png", "b.png", "b.png_", "c.png"}));
    }

    void moveFiles_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("target"); // the receiving group
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("namesA");
        QTest::addColumn<QStringList>("namesB");
        // The names both groups start with, for the rows in which nothing may move.
        const QStringList a0 = {"a.png", "b.png", "x.png"};
        const QStringList b0 = {"c.png", "x.png"};
        for (const QString& m : MODES) {
            // The expected lists follow character codes: "(" comes before ".", so "x(1).png"
            // stands before "x.png", and "B.png" stands before "c.png". In the row where one of
            // two cannot move, the answer is false and yet b.png has changed groups.
            auto row = [&m](const char* name) { return &QTest::newRow(qPrintable(m + ": " + name)); };
            *row("one file") << m << "q/other" << QStringList{"b.png"} << QStringList{"b.png"} << true
                             << QStringList{"b.png"} << QStringList{"a.png", "x.png"}
                             << QStringList{"b.png", "c.png", "x.png"};
            *row("name taken in the target")
                << m << "q/other" << QStringList{"x.png"} << QStringList{"x.png"} << true << QStringList{"x(1).png"}
                << QStringList{"a.png", "b.png"} << QStringList{"c.png", "x(1).png", "x.png"};
            *row("upper case sorts first")
                << m << "q/other" << QStringList{"b.png"} << QStringList{"B.png"} << true << QStringList{"B.png"}
                << QStringList{"a.png", "x.png"} << QStringList{"B.png", "c.png", "x.png"};
            *row("two files") << m << "q/other" << QStringList{"a.png", "b.png"} << QStringList{"a.png", "b.png"}
                              << true << QStringList{"a.png", "b.png"} << QStringList{"x.png"}
                              << QStringList{"a.png", "b.png", "c.png", "x.png"};
            *row("one of two cannot move")
                << m << "q/other" << QStringList{"a.png", "b.png"} << QStringList{"nodir/a.png", "b.png"} << false
                << QStringList{"nodir/a.png", "b.png"} << QStringList{"a.png", "x.png"}
                << QStringList{"b.png", "c.png", "x.png"};
            *row("name not in the source") << m << "q/other" << QStringList{"z.png"} << QStringList{"z.png"} << false
                                           << QStringList{"z.png"} << a0 << b0;
            *row("name leaves the target") << m << "q/other" << QStringList{"b.png"} << QStringList{"../b.png"} << false
                                           << QStringList{"../b.png"} << a0 << b0;
            *row("into a zip group") << m << "q/other.zip" << QStringList{"b.png"} << QStringList{"b.png"} << false
                                     << QStringList{"b.png"} << a0 << b0;
        }
    }
    void moveFiles()
    {
        QFETCH(QString, mode);
        QFETCH(QString, target);
        QFETCH(QStringList, names);
        QFETCH(QStringList, to);
        QFETCH(bool, ok);
        QFETCH(QStringList, written);
        QFETCH(QStringList, namesA);
        QFETCH(QStringList, namesB);
        auto e = makeEditor(mode);
        // Both groups have an x.png but with different pictures, 3 and 5, so a file that replaced
        // the other one would show up in the comparison of digests.
        Node* a = group(*e, "p/album", {"a.png=1", "b.png=2", "x.png=3"});
        Node* b = group(*e, target, {"c.png=4", "x.png=5"});
        QVERIFY(a && b);
        // Of use only in the row with an archive as target, which must come out unchanged.
        const QByteArray zipBytes = readFile(at("q/other.zip"));

        QStringList toNames = to;
        QCOMPARE(e->moveFiles(a, b, names, toNames), ok);
        // The names are compared in failing rows too: an entry that did not move comes back as it
        // was asked for.
        QCOMPARE(toNames, written);
        QCOMPARE(e->names(a), namesA);
        QCOMPARE(e->names(b), namesB);
        QCOMPARE(filesOf(at("p/album")), namesA);
        // This is where "../b.png" would land, seen from q/other.
        QVERIFY(!QFileInfo::exists(at("q/b.png")));
        QVERIFY(e->agreesWithDisk(a));
        if (target.endsWith(".zip")) {
            QCOMPARE(readFile(at(target)), zipBytes);
            return;
        }
        QCOMPARE(filesOf(at(target)), namesB);
        QVERIFY(e->agreesWithDisk(b));
    }

    // Edits while other threads read the same groups: every copy a reader takes pairs its
    // names with its digests or features, and the candidate searches run beside the edits.
    void editsBesideReaders_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("readers");
        // Only the rated modes, since the test begins and ends with an edge between the two
        // groups.
        for (const QString& m : RATED_MODES) {
            QTest::newRow(qPrintable(m + ": 1 reader")) << m << 1;
            QTest::newRow(qPrintable(m + ": 8 readers")) << m << 8;
        }
    }
    void editsBesideReaders()
    {
        QFETCH(QString, mode);
        QFETCH(int, readers);
        auto e = makeEditor(mode);
        Node* a = group(*e, "p/album", ABC);
        Node* b = group(*e, "q/album", ABC);
        QVERIFY(a && b);
        QVERIFY(e->data().newEdge(a, b, false));
        std::atomic<bool> stop{false};
        // Readers only count what they find. A test macro in a thread would return from the lambda
        // and not from the test, so the count is checked after the threads have ended.
        std::atomic<int> torn{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < readers; ++i) {
            // The readers use the bare pointers a and b. That holds because the edits below rename
            // and refill group a but never take a node out of the data set.
            threads.emplace_back([&] {
                while (!stop) {
                    if (!e->pairsUp(a) || !e->pairsUp(b))
                        ++torn;
                    e->data().candidateNodes(b, 1);
                }
            });
        }
        // A failure ends the loop through this flag and not through QVERIFY: returning while the
        // threads are still joinable would destroy them and end the whole program.
        bool edited = true;
        for (int round = 0; round < 20 && edited; ++round) {
            QStringList to{"b.png", "a.png"};
            // Even rounds rename to p/other and odd ones back to p/album, so each round has a free
            // target, and after the 20 rounds the group is at p/album again.
            QString path = at(round % 2 ? "p/album" : "p/other");
            QString dpath, name = "c.png";
            // Each round puts c.png back, so the next finds all three names. The lists and names
            // are made anew per round because the calls write to them. The chain stops at the
            // first edit that fails.
            edited = e->renameFileList(a, {"a.png", "b.png"}, to) && e->renameNode(a, path) &&
                     e->moveFileToDust(a, "c.png", dpath) && e->restoreFileFromDust(a, dpath, name);
        }
        // The readers must be stopped and joined before the first check, as a failing check leaves
        // the test at once.
        stop = true;
        for (std::thread& t : threads)
            t.join();
        QVERIFY(edited);
        QCOMPARE(torn.load(), 0);
        QVERIFY(e->agreesWithDisk(a));
        QVERIFY(e->data().edgeBetween(a, b, 0));
    }

    // ---------------------------------------------------------------- edges

    // A file edit that takes away the only picture two groups share drops their edge; bringing
    // it back makes one edge again; moving it into a third group links that one instead.
    void fileEditsFollowEdges_data()
    {
        QTest::addColumn<QString>("mode");
        for (const QString& m : RATED_MODES)
            QTest::newRow(qPrintable(m)) << m;
    }
    void fileEditsFollowEdges()
    {
        QFETCH(QString, mode);
        auto e = makeEditor(mode);
        // The groups hold pictures 1, 2, 3 and 1, 4, 5 and 6: a and b share picture 1 alone,
        // through a.png, and c shares none.
        Node* a = group(*e, "p/album", ABC);
        Node* b = group(*e, "q/album", {"a.png=1", "y.png=4", "z.png=5"});
        Node* c = group(*e, "r/album", {"w.png=6"});
        QVERIFY(a && b && c);
        const bool rated = RATED_MODES.contains(mode);
        QVERIFY(!rated || e->data().newEdge(a, b, false));
        // Asking for an edge between groups without a common picture must give none, so the edge
        // of c found at the end can only come from the move.
        QVERIFY(!e->data().newEdge(a, c, false));

        QString dpath;
        QVERIFY(e->moveFileToDust(a, "a.png", dpath));
        QVERIFY(!e->data().edgeBetween(a, b, 0));

        QString name = "a.png";
        QVERIFY(e->restoreFileFromDust(a, dpath, name));
        // The count is checked as well, since a restore that added a second edge beside the first
        // would pass the lookup below.
        QCOMPARE(e->data().edgesOfNodes({a}, 0).size(), 1);
        QVERIFY(e->data().edgeBetween(a, b, 0));

        QStringList to{"a.png"};
        // Picture 1 goes from a to c. That leaves a with 2 and 3, which b does not have, while c
        // now holds 6 and 1 and so becomes the partner of b. One call has to update the edges of
        // both groups.
        QVERIFY(e->moveFiles(a, c, {"a.png"}, to));
        QVERIFY(!e->data().edgeBetween(a, b, 0));
        QVERIFY(e->data().edgeBetween(c, b, 0));
        QCOMPARE(e->data().edgesOfNodes({a}, 0).size(), 0);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The include
// after it is needed because a class with Q_OBJECT is defined in this source file and its
// generated code must see the class.
QTEST_GUILESS_MAIN(TestGroupEdits)
#include "TestGroupEdits.moc"
