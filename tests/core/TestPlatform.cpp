/*
 * Exercises the Platform functions against the real system: files, links and fifos in temporary
 * folders, the process's own memory figures and its environment. Where the machine cannot be
 * relied on to offer a case, a test sets process-wide state instead: a mount table, volume
 * boundaries, the permitted ways to rename or the choice of own folders. That state outlives a
 * test function, so each such test has to put it back. A failed check returns from the function at
 * once, which is why several tests first collect their results, then restore the state and only
 * then compare.
 */
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "support/RawFs.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

#include <unistd.h>

// Most of the tests are table driven: the function ending in _data declares the columns and rows,
// and its partner fetches them by name, so a column's name and type must match the QFETCH that
// reads it.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    // A whole regular file in one read; anything else, or a file past the limit, gives nothing
    // and says why, without blocking on a fifo.
    void readRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("why");
        // One piece is 17 bytes, so 300 of them make 5100. The limit rows rest on that size: 5100
        // is still read whole, while 5099 gives nothing at all, not the first 5099 bytes.
        const QByteArray bytes = QByteArray("\xff\xd8 small picture ").repeated(300);
        QTest::newRow("regular file") << "file" << qint64(1 << 20) << bytes << QString();
        QTest::newRow("exactly at the limit") << "file" << qint64(bytes.size()) << bytes << QString();
        QTest::newRow("one byte past the limit") << "file" << qint64(bytes.size() - 1) << QByteArray() << "too large";
        // An empty file yields the same empty bytes as a failure, so only the reason tells what
        // happened.
        QTest::newRow("empty file") << "empty" << qint64(1 << 20) << QByteArray() << "empty";
        QTest::newRow("fifo") << "fifo" << qint64(1 << 20) << QByteArray() << "not a regular file";
        QTest::newRow("folder") << "dir" << qint64(1 << 20) << QByteArray() << "not a regular file";
        QTest::newRow("missing") << "missing" << qint64(1 << 20) << QByteArray() << "No such file or directory";
    }
    void readRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        QFETCH(QByteArray, expected);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path() + "/x.jpg";
        if (kind == "file" || kind == "empty") {
            // The file object ends with this block, which flushes and closes it, so the reader
            // later sees all the bytes.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == "file")
                QCOMPARE(f.write(QByteArray("\xff\xd8 small picture ").repeated(300)), qint64(17 * 300));
        } else if (kind == "fifo") {
            QVERIFY(TestSupport::makeFifo(path));
        } else if (kind == "dir") {
            QVERIFY(QDir().mkpath(path));
        }
        // Both start with a text that no row expects, so a read that leaves the result or the
        // reason untouched cannot pass for one that gave nothing.
        QString said = "unset";
        QByteArray got = "unset";
        // Opening a fifo for reading normally waits for a writer, and here none comes. On a thread
        // of its own such a wait shows as a failure after 5000 ms instead of hanging the whole
        // run.
        std::unique_ptr<QThread> t(QThread::create([&] { got = Platform::readRegularFile(path, limit, &said); }));
        t->start();
        QVERIFY2(t->wait(5000), "the read blocked");
        QCOMPARE(got, expected);
        // A successful read is judged by its bytes alone; what it leaves in the reason is not
        // checked.
        if (!why.isEmpty())
            QCOMPARE(said, why);
    }

    void memoryCountersAreConsistent()
    {
        Platform::MemoryCounters c;
        QVERIFY(Platform::memoryCounters(c));
        QVERIFY(c.WorkingSetSize > 0);
        // A peak can never lie below the current value, whatever the machine, so these relations
        // hold where fixed figures would not.
        QVERIFY(c.PeakWorkingSetSize >= c.WorkingSetSize);
        QVERIFY(c.PeakPagefileUsage >= c.PagefileUsage);
        // This counter is expected to be exactly 0, unlike the others, which are only compared
        // with each other.
        QCOMPARE(c.QuotaPagedPoolUsage, quint64(0));
        QVERIFY(Platform::workingSetSize() > 0);
        QVERIFY(Platform::totalPhysicalMemory() > Platform::workingSetSize());
    }

    void workingSetGrowsWithTouchedMemory()
    {
        const quint64 before = Platform::workingSetSize();
        // Filling the block writes to each of its pages. Memory that is only reserved would not
        // count as resident, and the working set would hardly move.
        QByteArray block(64 * 1024 * 1024, 'x'); // touched, so resident
        const quint64 after = Platform::workingSetSize();
        // Only half of the 64 MiB has to show up, 33554432 bytes, because other pages of the
        // process may leave memory between the two readings.
        QVERIFY2(after >= before + 32 * 1024 * 1024, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        // Reading the block after the second measurement keeps it in use until then.
        QCOMPARE(block.at(block.size() - 1), 'x');
    }

    // Threads that read the working set (a search's workers) leave no open file behind.
    void workingSetReadersCloseTheirFiles()
    {
        // Listing the folder opens a descriptor itself, but it does so in both counts, so the
        // comparison is not affected.
        const auto openFiles = [] {
            return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
        };
        // Whatever this thread keeps open for its own readings is opened before the first count
        // and so is not taken for a leak.
        Platform::workingSetSize();
        const int before = openFiles();
        // Each round uses a new thread, so a single file left behind per thread would raise the
        // count by 20.
        for (int round = 0; round < 20; ++round) {
            quint64 seen = 0;
            std::unique_ptr<QThread> t(QThread::create([&seen] { seen = Platform::workingSetSize(); }));
            t->start();
            QVERIFY(t->wait(10000));
            QVERIFY(seen > 0);
        }
        // a thread's own files close as it exits, which may be just after wait() returned
        QTRY_COMPARE(openFiles(), before);
    }

    void mountRootOfMissingPathUsesAncestor()
    {
        QTemporaryDir dir;
        const QString root = Platform::mountRoot(dir.path());
        // A path that does not exist yet, such as the target of a move, is answered by its nearest
        // existing ancestor, here the temporary folder itself.
        QCOMPARE(Platform::mountRoot(dir.path() + "/no/such/file.jpg"), root);
        QVERIFY(dir.path().startsWith(root));
        // The root has no trailing slash unless it is "/" itself; code that appends "/" and a name
        // depends on knowing this.
        QVERIFY(root == "/" || !root.endsWith('/'));
        QCOMPARE(Platform::mountRoot("/"), QString("/"));
    }

    // With a mount table of the test's own: the longest mount point that holds the path's real
    // place, "/" where none does (a chroot's root is no mount point), and "/" always listed.
    void mountTable_data()
    {
        QTest::addColumn<bool>("rootListed");
        QTest::newRow("root is a mount point") << true;
        QTest::newRow("root is no mount point") << false;
    }
    void mountTable()
    {
        QFETCH(bool, rootListed);
        QTemporaryDir dir;
        // The temporary folder may itself be reached through a link. Mount points are matched
        // against real paths, so the expected values have to start from the real one.
        const QString base = QFileInfo(dir.path()).canonicalFilePath();
        const QString a = base + "/a", ab = base + "/a/b";
        QVERIFY(QDir().mkpath(ab + "/deep"));
        QVERIFY(QDir().mkpath(a + "/bc"));
        QVERIFY(QFile::link(ab, base + "/link"));
        // The entries are deliberately uneven: a trailing slash that must be trimmed and a
        // relative path that must be dropped. Both show in the expected roots "/", a and ab.
        QStringList table{a + "/", ab, "relative/is/no/mount"};
        if (rootListed)
            table.append("/");
        // The table applies to the whole process, so every answer is collected before the empty
        // list further down brings the system's table back. A check in between could return early
        // and leave this table to the later tests.
        Platform::setMountTable(table);
        const QStringList roots = Platform::mountRoots();
        const QString atA = Platform::mountRoot(a + "/x.jpg");
        // Both a and ab hold this path, and the longer one wins. The last two parts do not exist,
        // so the answer also relies on the existing folder above them.
        const QString deep = Platform::mountRoot(ab + "/deep/missing/y.jpg");
        const QString sibling = Platform::mountRoot(a + "/bc");
        // The link lies outside both mount points but leads into ab, so matching on the text of
        // the path alone would wrongly give "/".
        const QString linked = Platform::mountRoot(base + "/link/deep");
        // No listed mount point but "/" holds the base folder, and the answer must be "/" even in
        // the row that does not list it.
        const QString outside = Platform::mountRoot(base);
        Platform::setMountTable({});
        QCOMPARE(roots, QStringList({"/", a, ab}));
        QCOMPARE(atA, a);
        QCOMPARE(deep, ab);
        QCOMPARE(sibling, a); // "a/b" does not hold "a/bc"
        QCOMPARE(linked, ab);
        QCOMPARE(outside, QString("/"));
        // the system's table again: "/" is there whatever the machine lists
        QCOMPARE(Platform::mountRoots().value(0), QString("/"));
    }

    // The folders of the program's own files: beside a writable program; in the user's
    // folders (owner only) as HOME or the XDG variables place them when the program's folder
    // may not be written, or the program is an installed copy (share/ruvo beside its bin),
    // writable or not; relative XDG values are invalid and give way to HOME's defaults. Asked
    // only to name them, the decision makes no folder.
    void ownFolders_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("installed");
        // One word sets all three XDG variables alike: "absolute" puts them below the test's xdg
        // folder, "relative" gives them values that must be ignored.
        QTest::addColumn<QString>("xdg"); // the XDG variables: unset, absolute or relative
        QTest::addColumn<bool>("make");   // missing user folders are made
        QTest::newRow("writable program folder") << true << false << "unset" << true;
        QTest::newRow("read-only, by HOME") << false << false << "unset" << true;
        QTest::newRow("read-only, by the XDG variables") << false << false << "absolute" << true;
        QTest::newRow("read-only, relative XDG variables ignored") << false << false << "relative" << true;
        QTest::newRow("installed in a writable folder") << true << true << "unset" << true;
        QTest::newRow("installed, by the XDG variables") << true << true << "absolute" << true;
        QTest::newRow("installed, read-only") << false << true << "unset" << true;
        // With make off the same folders must be named as in the rows above, but none may appear
        // on disk.
        QTest::newRow("installed, folders only named") << true << true << "unset" << false;
        QTest::newRow("read-only, folders only named") << false << false << "absolute" << false;
    }
    void ownFolders()
    {
        QFETCH(bool, writable);
        QFETCH(bool, installed);
        QFETCH(QString, xdg);
        QFETCH(bool, make);
        QTemporaryDir dir;
        const QString prog = dir.filePath("prefix/bin"), home = dir.filePath("home"), x = dir.filePath("xdg");
        QVERIFY(QDir().mkpath(prog) && QDir().mkpath(home));
        // a build has its documents beside the program, an installed copy in ../share/ruvo
        QVERIFY(QDir().mkpath(installed ? dir.filePath("prefix/share/ruvo/doc") : prog + "/doc"));
        // The execute bits stay so that the folder can still be entered and listed; only writing
        // is taken away.
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!writable)
            QVERIFY(QFile::setPermissions(prog, readOnly));
        // The order matters: the index becomes the last part of the absolute values, so config is
        // x/1, cache x/2 and data x/3, which is the order settings, cache, data in the expected
        // list.
        const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"};
        QList<QByteArray> saved;
        QList<bool> had;
        // Whether a variable was set is kept apart from its value, because a variable set to
        // nothing must come back as set and not be removed.
        for (const char* n : names) {
            had << qEnvironmentVariableIsSet(n);
            saved << qgetenv(n);
        }
        qputenv("HOME", QFile::encodeName(home));
        for (int i = 1; i < 4; ++i) {
            if (xdg == "absolute")
                qputenv(names[i], QFile::encodeName(x + "/" + QString::number(i)));
            else if (xdg == "relative")
                qputenv(names[i], "xdg-relative/" + QByteArray::number(i));
            else
                qunsetenv(names[i]);
        }
        const Platform::MissingFolders missing =
            make ? Platform::MissingFolders::Make : Platform::MissingFolders::NameOnly;
        // a relative value would name a folder below the current one
        const QString cwd = QDir::currentPath();
        // A relative value that was wrongly used would now create its folder inside the temporary
        // one, where the check for "xdg-relative" finds it.
        QVERIFY(QDir::setCurrent(dir.path()));
        // The decision is taken twice: here as a returned value, and below by decideOwnFolders(),
        // which remembers it for the ownFolder() calls. Both must agree.
        const Platform::OwnFolders f = Platform::ownFoldersFor(prog, missing);
        const bool writableSeen = Platform::isWritableFolder(prog);
        Platform::decideOwnFolders(prog, missing);
        // "/other" stands for the folder a caller would use by itself. It comes back unchanged
        // when the files belong beside the program and is ignored when they go to the user's
        // folders.
        const QString settings = Platform::ownFolder(Platform::OwnFolder::Settings, "/other");
        const QString cache = Platform::ownFolder(Platform::OwnFolder::Cache, "/other");
        const QString data = Platform::ownFolder(Platform::OwnFolder::Data, "/other");
        const bool perUser = Platform::usesUserFolders();
        // An empty program folder takes the remembered decision back; usesUserFolders() must then
        // say false, or the later tests would inherit this row's choice.
        Platform::decideOwnFolders(QString());
        const bool perUserAfter = Platform::usesUserFolders();
        QDir::setCurrent(cwd);
        for (int i = 0; i < 4; ++i) {
            if (had.at(i))
                qputenv(names[i], saved.at(i));
            else
                qunsetenv(names[i]);
        }
        // Without write permission the entries inside could not be deleted, and the temporary
        // folder would stay behind.
        QFile::setPermissions(prog, readOnly | QFile::WriteOwner | QFile::WriteUser);

        QCOMPARE(writableSeen, writable);
        QCOMPARE(f.installed, installed);
        // Either reason is enough: an installed copy uses the user's folders even when its own
        // folder is writable, and a read-only folder forces them for a build too.
        QCOMPARE(f.perUser, installed || !writable);
        QCOMPARE(perUser, installed || !writable);
        QVERIFY(!perUserAfter);
        // Finding out whether the folder is writable must leave no trial file behind, so only the
        // "doc" made above may be there, and hidden entries count as well.
        QCOMPARE(QDir(prog).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 installed ? QStringList() : QStringList{"doc"});
        if (!f.perUser) {
            // Beside the program all three kinds share one folder. The struct names the program's
            // folder, while ownFolder() hands back the caller's own.
            QCOMPARE(QStringList({f.settings, f.cache, f.data}), QStringList({prog, prog, prog}));
            QCOMPARE(QStringList({settings, cache, data}), QStringList({"/other", "/other", "/other"}));
            QVERIFY(!QFileInfo::exists(home + "/.config"));
            return;
        }
        const QStringList expected =
            xdg == "absolute"
                ? QStringList({x + "/1/ruvo", x + "/2/ruvo", x + "/3/ruvo"})
                : QStringList({home + "/.config/ruvo", home + "/.cache/ruvo", home + "/.local/share/ruvo"});
        QCOMPARE(QStringList({f.settings, f.cache, f.data}), expected);
        QCOMPARE(QStringList({settings, cache, data}), expected);
        QVERIFY(!QFileInfo::exists(dir.filePath("xdg-relative")));
        if (!make) {
            // Not even a parent such as .config may have been made when the folders were only to
            // be named.
            QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
            QVERIFY(!QFileInfo::exists(x));
            return;
        }
        for (const QString& folder : expected) {
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            // Masking with the group and other bits must leave nothing: 0700 passes, while 0755
            // would leave read and execute bits over.
            QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                     QFile::Permissions());
        }
    }

    // What stays once some entries go: another name of a doomed file (a hard link, a link) and
    // anything in or leading into a doomed folder is gone with it; a file of its own, and a
    // folder whose name only starts like a doomed one, stay.
    void doomedEntries_data()
    {
        QTest::addColumn<QStringList>("doomed");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("stays");
        QTest::newRow("a copy of its own") << QStringList{"A/1.png"} << "B/1.png" << true;
        QTest::newRow("a hard link to the doomed file") << QStringList{"A/1.png"} << "B/hard.png" << false;
        QTest::newRow("a link to the doomed file") << QStringList{"A/1.png"} << "B/soft.png" << false;
        QTest::newRow("the doomed file through a linked folder") << QStringList{"A/1.png"} << "LA/1.png" << false;
        QTest::newRow("a file in a doomed folder") << QStringList{"A"} << "A/sub/2.png" << false;
        QTest::newRow("a link leading into a doomed folder") << QStringList{"A"} << "LSub" << false;
        QTest::newRow("a file below a link into a doomed folder") << QStringList{"A"} << "LSub/2.png" << false;
        QTest::newRow("a doomed folder under a linked name") << QStringList{"A"} << "LA" << false;
        QTest::newRow("a folder whose name starts alike") << QStringList{"A"} << "A2/1.png" << true;
        // Dooming reaches downwards only: with A/sub gone, A/1.png beside it stays.
        QTest::newRow("a folder holding the doomed one") << QStringList{"A/sub"} << "A/1.png" << true;
        // "Stays" also means that the entry exists, so a path with nothing behind it is answered
        // false although nobody doomed it.
        QTest::newRow("nothing there") << QStringList{"A/1.png"} << "B/none.png" << false;
        // Naming an entry that is already gone must not doom anything else, its neighbours in the
        // same folder included.
        QTest::newRow("a doomed file gone already") << QStringList{"A/none.png"} << "A/1.png" << true;
        // "file:" marks a file that a doomed folder holds: the entry itself goes, links not followed
        QTest::newRow("a hard link to a doomed folder's file")
            << QStringList{"A", "file:A/1.png"} << "B/hard.png" << false;
        QTest::newRow("what a doomed folder's link leads to stays")
            << QStringList{"A2", "file:A2/link.png"} << "B/hard.png" << true;
        QTest::newRow("a file of its own beside a doomed folder's file")
            << QStringList{"A", "file:A/1.png"} << "B/1.png" << true;
    }
    void doomedEntries()
    {
        QFETCH(QStringList, doomed);
        QFETCH(QString, asked);
        QFETCH(bool, stays);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir().mkpath(root + "/A/sub") && QDir().mkpath(root + "/B") && QDir().mkpath(root + "/A2"));
        // All four files have the same content, so an answer based on comparing contents would
        // doom B/1.png along with A/1.png. Only the identity of the file may count.
        for (const char* f : {"/A/1.png", "/A/sub/2.png", "/B/1.png", "/A2/1.png"})
            QVERIFY(TestSupport::writeFile(root + f, "picture"));
        QVERIFY(QFile::link(root + "/A/1.png", root + "/B/soft.png"));
        QVERIFY(QFile::link(root + "/A", root + "/LA"));
        QVERIFY(QFile::link(root + "/A/sub", root + "/LSub"));
        // The target is made just below; a symbolic link may be created before the thing it names
        // exists.
        QVERIFY(QFile::link(root + "/B/hard.png", root + "/A2/link.png"));
        // The hard link makes B/hard.png a second name of the same file as A/1.png, with neither
        // of them being the original.
        QCOMPARE(::link(QFile::encodeName(root + "/A/1.png").constData(),
                        QFile::encodeName(root + "/B/hard.png").constData()),
                 0);
        Platform::DoomedEntries entries;
        for (const QString& d : doomed) {
            // The five characters of "file:" are cut off, so "file:A/1.png" adds A/1.png below the
            // root. Other entries go through addDoomed(), which must report whether the entry was
            // there.
            if (d.startsWith("file:"))
                entries.addDoomedFile(root + "/" + d.mid(5));
            else
                QCOMPARE(entries.addDoomed(root + "/" + d), QFileInfo::exists(root + "/" + d));
        }
        QCOMPARE(entries.stays(root + "/" + asked), stays);
    }

    void sameFileSystem()
    {
        QTemporaryDir dir;
        // Neither "missing" nor "x" exists, so the test works with the nearest folder that does,
        // as mountRoot() does.
        QVERIFY(Platform::sameFileSystem(dir.path(), dir.path() + "/missing/x"));
        QVERIFY(Platform::sameFileSystem(dir.path() + "/a", dir.path() + "/b"));
        // /proc is a file system of its own, which gives a real boundary without mounting
        // anything.
        if (QFileInfo::exists("/proc/self"))
            QVERIFY(!Platform::sameFileSystem(dir.path(), "/proc/self"));
    }

    // Listed folders stand for volumes of their own: the mount point, the same-volume test and
    // the rename all see the boundary; an empty list takes it away again.
    void volumeBoundaries()
    {
        QTemporaryDir dir;
        const QString vol = dir.filePath("vol");
        QVERIFY(QDir().mkpath(vol + "/in"));
        QVERIFY(TestSupport::writeFile(dir.filePath("a.txt"), "a"));
        QVERIFY(TestSupport::writeFile(vol + "/in/b.txt", "b"));
        // The trailing slash must not matter: the mount root is expected back without it.
        Platform::setVolumeBoundaries({vol + "/"});
        QCOMPARE(Platform::mountRoot(vol + "/in/b.txt"), vol);
        QCOMPARE(Platform::mountRoot(vol + "/in/missing/c.txt"), vol);
        QVERIFY(Platform::mountRoot(dir.filePath("a.txt")) != vol);
        QVERIFY(Platform::mountRoot(dir.filePath("volume")) != vol); // a name that only starts alike
        QVERIFY(!Platform::sameFileSystem(dir.filePath("a.txt"), vol + "/in"));
        QVERIFY(Platform::sameFileSystem(vol, vol + "/in/b.txt"));
        // Both paths lie on the same real disk, so only the listed boundary can cause this answer.
        // It lets the paths for moves between volumes be tested without a second disk.
        QCOMPARE(Platform::renamePath(dir.filePath("a.txt"), vol + "/a.txt"), Platform::RenameResult::CrossDevice);
        QVERIFY(QFileInfo::exists(dir.filePath("a.txt")));
        QCOMPARE(Platform::renamePath(vol + "/in/b.txt", vol + "/b.txt"), Platform::RenameResult::Done);
        // The boundary holds for the whole process until this empty list. The same rename that was
        // refused above then succeeds, which also shows that the refusal had left a.txt in place.
        Platform::setVolumeBoundaries({});
        QVERIFY(Platform::sameFileSystem(dir.filePath("a.txt"), vol));
        QCOMPARE(Platform::renamePath(dir.filePath("a.txt"), vol + "/a.txt"), Platform::RenameResult::Done);
    }

    // The rename of the moves never replaces: anything at the target, a dangling link or an
    // empty folder included, leaves both entries as they were; a free target gets the entry
    // as it is (a link stays a link). The same where the file system lacks the one-call
    // rename (a second link for files and links, an entry of its own for folders), and where
    // it lacks hard links too (an entry of its own for everything).
    void renameNoReplace_data()
    {
        QTest::addColumn<int>("ways");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("done");
        // The third text says whether the move goes through: only the three free targets are "1".
        // The dangling link matters because a plain existence test follows it and reports nothing
        // there; the empty folder because an ordinary rename() may replace one.
        const char* const cases[][3] = {
            {"file", "free", "1"},          {"link", "free", "1"}, {"dir", "free", "1"},         {"file", "file", "0"},
            {"file", "dangling link", "0"}, {"link", "file", "0"}, {"dir", "empty folder", "0"}, {"dir", "file", "0"},
        };
        using W = Platform::NoReplaceWays;
        // Eight cases in three ways make 24 rows. The results must be the same in each way, so a
        // caller never has to know which one the file system allowed.
        for (W ways : {W::All, W::NoRenameat2, W::NoRenameat2NorLinks}) {
            const char* said = ways == W::All           ? ""
                               : ways == W::NoRenameat2 ? ", no renameat2"
                                                        : ", no renameat2 nor hard links";
            for (const auto& c : cases) {
                const QString name = QStringLiteral("%1 onto %2%3").arg(c[0], c[1], said);
                QTest::newRow(name.toUtf8().constData())
                    << int(ways) << QString(c[0]) << QString(c[1]) << (QByteArray(c[2]) == "1");
            }
        }
    }
    void renameNoReplace()
    {
        QFETCH(int, ways);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, done);
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        const QString dst = dir.filePath("dst");
        // The link source points at this file, which must be neither moved nor changed in place of
        // the link.
        QVERIFY(TestSupport::writeFile(dir.filePath("real.txt"), "real"));
        if (source == "file")
            QVERIFY(TestSupport::writeFile(src, "source"));
        else if (source == "link")
            QVERIFY(TestSupport::makeSymlink("real.txt", src));
        else
            QVERIFY(QDir().mkpath(src + "/in"));
        if (target == "file")
            QVERIFY(TestSupport::writeFile(dst, "target"));
        else if (target == "dangling link")
            QVERIFY(TestSupport::makeSymlink("gone", dst));
        else if (target == "empty folder")
            QVERIFY(QDir().mkpath(dst));
        // The switch narrows the ways for the whole process, so it is set back to All right after
        // the one call and before any check can return.
        Platform::setNoReplaceWays(Platform::NoReplaceWays(ways));
        const Platform::RenameResult r = Platform::renameNoReplace(src, dst);
        Platform::setNoReplaceWays(Platform::NoReplaceWays::All);
        QCOMPARE(r, done ? Platform::RenameResult::Done : Platform::RenameResult::Exists);
        // From here on the checks look for the source at its new place, or at its old one if the
        // move was refused.
        const QString moved = done ? dst : src;
        // exists() follows links, so the second test is what sees a link as an entry in its own
        // right.
        QCOMPARE(QFileInfo::exists(src) || QFileInfo(src).isSymLink(), !done);
        if (source == "file")
            QCOMPARE(TestSupport::readFile(moved), QByteArray("source"));
        else if (source == "link")
            QCOMPARE(QFileInfo(moved).symLinkTarget(), dir.filePath("real.txt"));
        else
            QVERIFY(QFileInfo(moved + "/in").isDir());
        // A refused move must leave the target as it was too: the same bytes, the same link text
        // or a folder that is still empty.
        if (!done) {
            if (target == "file")
                QCOMPARE(TestSupport::readFile(dst), QByteArray("target"));
            else if (target == "dangling link")
                QCOMPARE(QFileInfo(dst).symLinkTarget(), dir.filePath("gone"));
            else
                QVERIFY(QDir(dst).isEmpty());
        }
        QCOMPARE(TestSupport::readFile(dir.filePath("real.txt")), QByteArray("real"));
    }

    void setFileTimes()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("a.txt");
        QVERIFY(TestSupport::writeFile(f, "abc"));
        // The time has whole seconds, so a file system that stores no fractions still gives back
        // an equal value.
        const QDateTime t(QDate(2011, 5, 6), QTime(7, 8, 10));
        QVERIFY(Platform::setFileTimes(f, t, t));
        QCOMPARE(QFileInfo(f).lastModified(), t);
        // The folder of this path is missing as well, so the call has to report failure and not
        // create anything to succeed.
        QVERIFY(!Platform::setFileTimes(dir.filePath("missing/b.txt"), t, t));
    }

    // The expected text is fixed, so the test holds only for a build that reports 64 bits.
    void bitText() { QCOMPARE(Platform::bitText(), QString("64bit")); }
};

// All the tests run one after another in this one process, which is why the environment, the
// current folder and the Platform switches have to be restored between them.
QTEST_GUILESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
