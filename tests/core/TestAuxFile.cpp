/*
 * Runs the path, listing, naming, move, copy, removal and hashing functions of AuxFile, mostly on
 * real files in temporary folders. A typical test lays out a tree with makeTree, calls one
 * function and checks both its result and what is left on the disk; as a file holds its own
 * relative path, its content tells where it came from. Failures and races are provoked through
 * permissions, the immutable flag, small or read-only mounts, and hooks and settings in AuxFile
 * and Platform. Those hooks and settings outlast a single call, so they have to be put back or
 * later tests would run under them.
 */
#include "core/AuxFile.h"
#include "core/Platform.h"

#include "support/FileSizeLimit.h"
#include "support/LogFile.h"
#include "support/RawFs.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Builds a tree below root: a name ending in "/" makes a folder, any other a file holding
// its own relative path.
void makeTree(const QString& root, const QStringList& entries)
{
    // Entries such as "s1/deep/x.jpg" come without an entry for their folders, so writeFile is
    // relied on to make missing parents. A failing QVERIFY returns from this helper only: the test
    // is marked as failed, but its caller goes on with an incomplete tree. A second call on the
    // same root adds to what is there.
    for (const QString& e : entries) {
        if (e.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + e));
        else
            QVERIFY(writeFile(root + QLatin1Char('/') + e, e.toUtf8()));
    }
}

// Turns relative names into the full paths the listing functions return. The order is kept, so
// comparing with the result checks the order of a listing as well as its content.
QStringList prefixed(const QString& root, const QStringList& rel)
{
    QStringList out;
    for (const QString& r : rel)
        out << root + QLatin1Char('/') + r;
    return out;
}

// The target need not exist, which danglingLinkCountsAsTaken relies on. The callers pass full
// paths, so such a link leads to the same place wherever it is moved.
bool makeLink(const QString& target, const QString& link)
{
    return QFile::link(target, link);
}

// Marks a file immutable for as long as it lives (root ignores file permissions, not this
// flag); isSet is false where the file system or the user cannot set it.
struct ImmutableFile
{
    explicit ImmutableFile(const QString& path) : fpath(path)
    {
        // An exit code of 0 is not taken as proof, so a removal is really tried. If chattr fails,
        // the && stops before that trial and the file stays; if chattr reports success without
        // effect, the trial deletes the file. A caller that finds isSet false must therefore give
        // up, as its file may be gone.
        isSet =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), fpath}) == 0 && !QFile::remove(fpath);
    }
    ~ImmutableFile()
    {
        // The flag has to go before the temporary folder is cleaned up, or the file could not be
        // deleted with it. Objects die in reverse order, so a guard must be declared after the
        // QTemporaryDir or RawTempDir that holds its file.
        if (isSet)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), fpath});
    }
    QString fpath;
    bool isSet = false;
};

// True when files in dpath really cannot be removed once it is read-only (not so for root).
bool removalsCanBeRefused(const QString& dpath)
{
    // Finds out by trying: a probe file is written, the folder loses its write permission, and the
    // removal of the probe gives the answer. On Unix it is the folder's write permission, not the
    // file's, that decides whether an entry can be removed.
    const QString probe = dpath + QStringLiteral("/probe");
    if (!writeFile(probe, "x"))
        return false;
    QFile::setPermissions(dpath, QFile::ReadOwner | QFile::ExeOwner);
    const bool refused = !QFile::remove(probe);
    // The folder is writable again when this returns, with rights for the owner only, so a caller
    // that wants it locked has to take the write permission away itself. This must come before the
    // second removal, which deletes a probe that survived the first.
    QFile::setPermissions(dpath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(probe);
    return refused;
}

// A tree of what a move must keep as it is: names that are no UTF-8 (a file, and a folder
// holding one), a hidden file, an empty folder, a read-only file, a link to a sibling folder,
// one leading out of the tree and a broken one, and times with nanoseconds.
void makeRichTree(const QString& src, const QString& outside)
{
    // Files are written first, and modes and times are set last. In another order a later write
    // would give a.jpg a new time, or meet a read-only file.
    makeTree(src, {"a.jpg", ".hidden", "empty/", "sibling/s.jpg", "ro.jpg"});
    makeTree(outside, {"o.jpg"});
    // These names go through the raw helpers because a QString cannot carry them unchanged. None
    // is valid UTF-8: 0xff and 0xfe never occur in it, 0x80 is a continuation byte with nothing to
    // continue, and 0xc3 needs a continuation byte but is followed by "(".
    QVERIFY(TestSupport::writeRawFile(src, "\xff\xfe.jpg", "not utf-8"));
    QVERIFY(TestSupport::makeRawDir(src, "dir\x80"));
    QVERIFY(TestSupport::writeRawFile(TestSupport::raw(src) + "/dir\x80", "in\xc3(.jpg", "deep"));
    // The link text is relative, so it leads to the sibling inside whichever tree it stands in,
    // also after a move. A copy that followed the link would hold s.jpg twice.
    QVERIFY(TestSupport::makeSymlink("sibling", src + "/to-sibling"));
    QVERIFY(TestSupport::makeSymlink(QFile::encodeName(outside), src + "/to-outside"));
    QVERIFY(TestSupport::makeSymlink("gone", src + "/broken"));
    QVERIFY(QFile::setPermissions(src + "/ro.jpg", QFile::ReadOwner | QFile::ReadGroup));
    // The first entry is the access time, the second the modification time. With fractions such as
    // 987654321 ns, a move that keeps only whole seconds or milliseconds gives a different time.
    const struct timespec ts[2] = {{1500000000, 123456789}, {1600000001, 987654321}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(src + "/a.jpg").constData(), ts, 0) == 0);
}

// A socket file at path (its server closed at once; the entry stays).
bool makeSocket(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    struct sockaddr_un addr = {};
    // The test with >= keeps one byte free for the closing NUL, which is there because addr starts
    // zeroed. With the 108 bytes that Linux has for sun_path, a path of 107 bytes still fits and
    // one of 108 is refused.
    if (p.size() >= int(sizeof addr.sun_path))
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // It is bind that makes the entry in the file system. Closing the descriptor does not remove
    // it, so the entry stays as something a move can meet.
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// Takes a move's target name at the last moment: the first time a move is about to put its
// entry somewhere, something else is made there (a file, an empty folder, or a folder holding
// a file). Optionally the ways of the no-replace rename are narrowed as well (as on a file
// system without renameat2, or without it and hard links). Both are undone when the guard goes.
struct NameTakenAtTheLastMoment
{
    NameTakenAtTheLastMoment(const QString& intruderKind, Platform::NoReplaceWays ways) : kind(intruderKind)
    {
        Platform::setNoReplaceWays(ways);
        // The hook keeps a pointer to this object, so the guard must stay where it was built for
        // as long as the hook is set. The destructor takes the hook out again.
        AuxFile::setBeforePlaceHook([this](const QString& target) {
            // A filled takenPath means that the intruder has been made. Further calls do nothing,
            // so a move that tries again under its next name finds that one free: a.b.jpg is taken
            // on the first call, a.b(1).jpg is left alone on the second.
            if (!takenPath.isEmpty())
                return;
            takenPath = target;
            // A failure is only noted here, since the hook runs inside the move under test. The
            // test looks at made afterwards; without it a move could appear to pass a race that
            // never took place.
            if (kind == "file")
                made = writeFile(target, "intruder");
            else
                made = QDir().mkdir(target) && (kind == "dir" || writeFile(target + "/i.jpg", "intruder"));
        });
    }
    ~NameTakenAtTheLastMoment()
    {
        // The hook goes first, because its pointer to this object is about to become invalid. The
        // full set of rename ways is put back whatever the constructor was given.
        AuxFile::setBeforePlaceHook({});
        Platform::setNoReplaceWays(Platform::NoReplaceWays::All);
    }
    // The intruder stands as it was made.
    bool intact() const
    {
        if (kind == "file")
            return readFile(takenPath) == "intruder";
        // Hidden entries are listed too, so something that a move dropped into the intruder's
        // folder under a dotted name is noticed.
        const QStringList entries = QDir(takenPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (kind == "dir")
            return QFileInfo(takenPath).isDir() && entries.isEmpty();
        return entries == QStringList{"i.jpg"} && readFile(takenPath + "/i.jpg") == "intruder";
    }
    QString kind;
    QString takenPath;
    bool made = false;
};
} // namespace

// Qt Test runs the private slots one after another. Where a slot has a partner named with _data,
// that partner fills a table first and the slot then runs once for each row, with QFETCH reading
// the columns by name. A QVERIFY, QCOMPARE or QSKIP that strikes leaves the current function at
// once, so clean-up placed after it does not run unless a destructor does it.
class TestAuxFile : public QObject
{
    Q_OBJECT
private slots:
    // One table serves seven functions: op selects the function, and arg is its second operand,
    // left empty for functions that take a path only. The files are not created, so the expected
    // values follow from the text of the paths.
    void pathText_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fileName of a path") << "fileName"
                                            << "a/b/c.jpg"
                                            << ""
                                            << "c.jpg";
        QTest::newRow("fileName without separator") << "fileName"
                                                    << "c.jpg"
                                                    << ""
                                                    << "c.jpg";
        QTest::newRow("fileName of a trailing slash") << "fileName"
                                                      << "a/b/"
                                                      << ""
                                                      << "";
        QTest::newRow("parentPath") << "parentPath"
                                    << "a/b/c"
                                    << ""
                                    << "a/b";
        QTest::newRow("parentPath of a drive path") << "parentPath"
                                                    << "C:/p/x.jpg"
                                                    << ""
                                                    << "C:/p";
        QTest::newRow("parentPath without separator") << "parentPath"
                                                      << "c"
                                                      << ""
                                                      << "";
        QTest::newRow("replaceFileName") << "replaceFileName"
                                         << "dir/x.jpg"
                                         << "y.png"
                                         << "dir/y.png";
        QTest::newRow("replaceFileName without folder") << "replaceFileName"
                                                        << "x.jpg"
                                                        << "y"
                                                        << "y";
        QTest::newRow("prefixFileName") << "prefixFileName"
                                        << "dir/x.jpg"
                                        << "p_"
                                        << "dir/p_x.jpg";
        // The addition goes in front of the last dot, so dir/a.b.jpg with _x becomes dir/a.b_x.jpg
        // and the earlier dot stays part of the name.
        QTest::newRow("suffixFileName before the last extension") << "suffixFileName"
                                                                  << "dir/a.b.jpg"
                                                                  << "_x"
                                                                  << "dir/a.b_x.jpg";
        QTest::newRow("suffixFileName without a dot") << "suffixFileName"
                                                      << "d/a"
                                                      << "_x"
                                                      << "d/a_x";
        // Only the part behind the last slash may be searched for a dot. A search over the whole
        // path would find the one in no.such and put the addition into the folder's name.
        QTest::newRow("suffixFileName of a dotted folder name in the path") << "suffixFileName"
                                                                            << "no.such/a"
                                                                            << "_x"
                                                                            << "no.such/a_x";
        QTest::newRow("completeBaseName") << "completeBaseName"
                                          << "d/a.b.jpg"
                                          << ""
                                          << "a.b";
        QTest::newRow("completeBaseName without suffix") << "completeBaseName"
                                                         << "d.x/a"
                                                         << ""
                                                         << "a";
        QTest::newRow("suffixLower") << "suffixLower"
                                     << "d/X.JpG"
                                     << ""
                                     << "jpg";
        QTest::newRow("suffixLower ignores dotted folders") << "suffixLower"
                                                            << "d.zip/a"
                                                            << ""
                                                            << "";
    }
    void pathText()
    {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(QString, arg);
        QFETCH(QString, expected);
        // An unknown op has to end in QFAIL. Without that branch got would stay empty, and a
        // misspelt op would pass in rows that expect an empty text, such as the trailing slash
        // one.
        QString got;
        if (op == "fileName")
            got = AuxFile::fileName(path);
        else if (op == "parentPath")
            got = AuxFile::parentPath(path);
        else if (op == "replaceFileName")
            got = AuxFile::replaceFileName(path, arg);
        else if (op == "prefixFileName")
            got = AuxFile::prefixFileName(path, arg);
        else if (op == "suffixFileName")
            got = AuxFile::suffixFileName(path, arg);
        else if (op == "completeBaseName")
            got = AuxFile::completeBaseName(path);
        else if (op == "suffixLower")
            got = AuxFile::suffixLower(path);
        else
            QFAIL("unknown op");
        QCOMPARE(got, expected);
    }

    // A folder on the disk has no extension, so its dot counts as part of the name and the
    // addition goes to the end: f.v becomes f.v_x. Without the folder the same text would be
    // treated as a file name and give f_x.v, which is why mkpath has to come first.
    void suffixFileNameOfExistingFolder()
    {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/f.v";
        QVERIFY(QDir().mkpath(d));
        QCOMPARE(AuxFile::suffixFileName(d, "_x"), tmp.path() + "/f.v_x");
    }

    // The files are not created, so the name alone decides. Case does not matter, and the suffix
    // is the text behind the last dot of the last path part: x.tar.png counts as png, while
    // d.jpg/x has no suffix at all.
    void isImageFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("image");
        QTest::newRow("upper-case JPG") << "d/X.JPG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("TIFF") << "a.TIFF" << true;
        QTest::newRow("xpm") << "a.xpm" << true;
        QTest::newRow("pbm") << "a.pbm" << true;
        QTest::newRow("tif is not among them") << "x.tif" << false;
        QTest::newRow("ppm is not among them") << "x.ppm" << false;
        QTest::newRow("no suffix") << "x" << false;
        QTest::newRow("only the last suffix counts") << "x.tar.png" << true;
        QTest::newRow("image suffix on a folder only") << "d.jpg/x" << false;
        QTest::newRow("zip") << "a.zip" << false;
    }
    void isImageFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, image);
        QCOMPARE(AuxFile::isImageFile(path), image);
    }

    // The suffix is passed in lower case and without its dot, while the path may have any case. As
    // in isImageFile, only the last suffix of the file's own name counts, so a.zip.jpg is no zip
    // and neither is a file in a folder named d.zip.
    void isSuffix()
    {
        QVERIFY(AuxFile::isSuffix("d/A.ZIP", "zip"));
        QVERIFY(!AuxFile::isSuffix("d/a.zip.jpg", "zip"));
        QVERIFY(!AuxFile::isSuffix("d.zip/a", "zip"));
    }

    void absolutePath()
    {
        // Worked out on the text, as these folders need not exist: the doubled slash becomes one,
        // the "." part goes, "z/.." cancels out and the trailing slash is dropped, which leaves
        // /x/y/w.
        QCOMPARE(AuxFile::absolutePath("/x//y/./z/../w/"), QStringLiteral("/x/y/w"));
        QCOMPARE(AuxFile::absolutePath("a/./b/../c"), QDir::currentPath() + "/a/c");
        // An empty path stays empty and does not turn into the current folder, so a caller can
        // still tell that it had no path.
        QCOMPARE(AuxFile::absolutePath(""), QString());
    }

    // A missing path is neither a file nor a folder, so a negative answer from one of the two
    // functions does not mean that the other would say yes.
    void tests()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"f.jpg", "d/"});
        QVERIFY(AuxFile::isFile(tmp.path() + "/f.jpg"));
        QVERIFY(!AuxFile::isDir(tmp.path() + "/f.jpg"));
        QVERIFY(AuxFile::isDir(tmp.path() + "/d"));
        QVERIFY(!AuxFile::isFile(tmp.path() + "/d"));
        QVERIFY(!AuxFile::isFile(tmp.path() + "/none"));
        QVERIFY(!AuxFile::isDir(tmp.path() + "/none"));
    }

    // Both rows ask for a sorted list, because the order of an unsorted one is not fixed;
    // getFileListUnsortedHasSameFiles covers that case.
    void getFileList_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("expected");
        // case-sensitive character order: "B" before "a"; a folder's files before its
        // sub-folders, the first sub-folder's whole tree before the second
        QTest::newRow("recursive, sorted")
            << true << true
            << QStringList{"B.txt", "a.jpg", "s1/y.jpg", "s1/deep/x.jpg", "s1/deep/z/w.png", "s2/z.png"};
        QTest::newRow("this folder only") << false << true << QStringList{"B.txt", "a.jpg"};
    }
    void getFileList()
    {
        QFETCH(bool, recursive);
        QFETCH(bool, sorted);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/root";
        // The tree also holds what must not turn up: a hidden file, a visible file inside the
        // hidden folder s1/.h, and an empty folder. The entries are given out of order, so a
        // sorted result cannot come from the order of creation.
        makeTree(root, {"s2/z.png", "a.jpg", "B.txt", ".hidden.jpg", "s1/y.jpg", "s1/deep/x.jpg", "s1/deep/z/w.png",
                        "s1/.h/x.jpg", "empty/"});
        // The list starts with an old entry to show that a successful listing replaces the content
        // and does not add to it.
        QStringList list{"stale"};
        QVERIFY(AuxFile::getFileList(root, list, recursive, sorted));
        QCOMPARE(list, prefixed(root, expected));
    }

    void getFileListUnsortedHasSameFiles()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"b.jpg", "a.jpg", "s/c.jpg"});
        QStringList list;
        QVERIFY(AuxFile::getFileList(tmp.path(), list, true, false));
        // The caller gets no promise about the order here, so the list is sorted before it is
        // compared. What is checked is that the same files come back, each of them once.
        list.sort();
        QCOMPARE(list, prefixed(tmp.path(), {"a.jpg", "b.jpg", "s/c.jpg"}));
    }

    // Missing and empty are told apart by the return value: a missing folder gives false and
    // leaves the caller's list as it was, an empty one gives true and clears the list.
    // getFileListAll returns the list itself, so with it a missing folder looks the same as an
    // empty one.
    void getFileListOfMissingOrEmptyFolder()
    {
        QTemporaryDir tmp;
        QStringList list{"kept"};
        QVERIFY(!AuxFile::getFileList(tmp.path() + "/none", list, true, true));
        QCOMPARE(list, QStringList{"kept"});
        QVERIFY(AuxFile::getFileList(tmp.path(), list, true, true));
        QVERIFY(list.isEmpty());
        QVERIFY(AuxFile::getFileListAll(tmp.path() + "/none", false).isEmpty());
    }

    // The flag limits the result to image files: b.PNG and s/a.jpg pass, while t.txt and s/n.zip
    // appear only without it. In both cases sub-folders are entered, and a folder's own files come
    // before theirs.
    void getFileListAll()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"t.txt", "b.PNG", "s/a.jpg", "s/n.zip"});
        QCOMPARE(AuxFile::getFileListAll(tmp.path(), true), prefixed(tmp.path(), {"b.PNG", "s/a.jpg"}));
        QCOMPARE(AuxFile::getFileListAll(tmp.path(), false),
                 prefixed(tmp.path(), {"b.PNG", "t.txt", "s/a.jpg", "s/n.zip"}));
    }

    // Pre-order means that a folder stands before what lies below it, so a, a/x and a/x/y come
    // before a/z. Code that deletes folders from such a list has to go through it backwards.
    void getDirList_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("direct sub-folders") << false << QStringList{"a", "b"};
        QTest::newRow("every folder, pre-order") << true << QStringList{"a", "a/x", "a/x/y", "a/z", "b"};
    }
    void getDirList()
    {
        QFETCH(bool, all);
        QFETCH(QStringList, expected);
        QTemporaryDir tmp;
        // The entry a/x/y/f.jpg makes three folders without naming them, and files are no part of
        // the result. The hidden folder .hid must be missing from both lists.
        makeTree(tmp.path(), {"b/", "a/z/", "a/x/y/f.jpg", "a/f.jpg", ".hid/"});
        QStringList list{"stale"};
        QVERIFY(AuxFile::getDirList(tmp.path(), list, all));
        QCOMPARE(list, prefixed(tmp.path(), expected));
        QVERIFY(!AuxFile::getDirList(tmp.path() + "/none", list, all));
    }

    void walksEndOnLinkCycles()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/root";
        makeTree(root, {"a.jpg", "sub/b.jpg"});
        // The link leads from inside the tree back to its root, so a walk that follows links
        // blindly would go on through sub/back/sub/back. The expected lists hold each file once
        // and leave out "back" itself, as it leads to a folder the walk is already in.
        QVERIFY(makeLink(root, root + "/sub/back"));
        QStringList list;
        QVERIFY(AuxFile::getFileList(root, list, true, true));
        QCOMPARE(list, prefixed(root, {"a.jpg", "sub/b.jpg"}));
        QVERIFY(AuxFile::getDirList(root, list, true));
        QCOMPARE(list, prefixed(root, {"sub"}));
        QVERIFY(!AuxFile::isDirTreeEmpty(root));
    }

    // A link that leads out of the tree is entered, and the files get the path through the link,
    // ln/o.jpg, not that of the folder it leads to. The functions that remove things must not do
    // the same; linksToFoldersAreNotEntered checks that.
    void linkToFolderIsListedLikeAFolder()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"other/o.jpg", "root/a.jpg"});
        QVERIFY(makeLink(tmp.path() + "/other", tmp.path() + "/root/ln"));
        QStringList list;
        QVERIFY(AuxFile::getFileList(tmp.path() + "/root", list, true, true));
        QCOMPARE(list, prefixed(tmp.path() + "/root", {"a.jpg", "ln/o.jpg"}));
    }

    // Empty means that no visible file lies anywhere in the tree; folders do not count and neither
    // do hidden files. A true result is thus no proof that the folder can be removed, as the
    // hidden file row of removeEmptyDirs shows.
    void isDirTreeEmpty_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << QStringList{} << true;
        QTest::newRow("empty folders only") << QStringList{"a/b/", "c/"} << true;
        QTest::newRow("a hidden file does not count") << QStringList{"a/.h"} << true;
        QTest::newRow("a file deep down") << QStringList{"a/", "c/d/e/f.jpg"} << false;
        QTest::newRow("a file at the top") << QStringList{"f"} << false;
    }
    void isDirTreeEmpty()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, empty);
        QTemporaryDir tmp;
        makeTree(tmp.path(), entries);
        QCOMPARE(AuxFile::isDirTreeEmpty(tmp.path()), empty);
    }

    // The two forms differ in where the counter goes. With a.b.jpg and the first numbered name
    // taken, the name form gives a.b(2).jpg and keeps the suffix last, while the path form gives
    // a.b.jpg(2). An entry in taken that ends in a slash is made as a folder, which blocks a name
    // just as a file does.
    void uniqueNames_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name form, free") << "file" << QStringList{} << "d/a.b.jpg"
                                         << "d/a.b.jpg";
        QTest::newRow("name form, before the last suffix")
            << "file" << QStringList{"d/a.b.jpg", "d/a.b(1).jpg"} << "d/a.b.jpg"
            << "d/a.b(2).jpg";
        QTest::newRow("name form, no suffix") << "file" << QStringList{"d/a"} << "d/a"
                                              << "d/a(1)";
        QTest::newRow("name form, a taken folder") << "file" << QStringList{"d/a.jpg/"} << "d/a.jpg"
                                                   << "d/a(1).jpg";
        QTest::newRow("path form, free") << "path" << QStringList{} << "d/t"
                                         << "d/t";
        QTest::newRow("path form, whole path") << "path" << QStringList{"d/a.b.jpg", "d/a.b.jpg(1)"} << "d/a.b.jpg"
                                               << "d/a.b.jpg(2)";
    }
    void uniqueNames()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, taken);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        makeTree(tmp.path(), taken);
        const QString p = tmp.path() + "/" + path;
        const QString got = form == "file" ? AuxFile::uniqueFilePath(p) : AuxFile::uniquePath(p);
        QCOMPARE(got, tmp.path() + "/" + expected);
    }

    // An existence test that follows links would call p.jpg free, because the link's target is
    // missing. The link itself still occupies the name, so both functions have to look at the
    // entry and go on to the next number.
    void danglingLinkCountsAsTaken()
    {
        QTemporaryDir tmp;
        QVERIFY(makeLink(tmp.path() + "/nowhere.jpg", tmp.path() + "/p.jpg"));
        QCOMPARE(AuxFile::uniqueFilePath(tmp.path() + "/p.jpg"), tmp.path() + "/p(1).jpg");
        QCOMPARE(AuxFile::uniquePath(tmp.path() + "/p.jpg"), tmp.path() + "/p.jpg(1)");
    }

    // The counter is read and written. Starting at 1 with p(1) and p(2) taken, the result is p(3)
    // and the counter ends at 4, ready for the next call; if the first candidate is free the
    // counter keeps its value. A start of 0 tries the bare path first, while a higher start never
    // offers it, even when it is free.
    void uniquePathFrom_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("counterAfter");
        QTest::newRow("first candidate free") << QStringList{"p"} << 1 << "p(1)" << 1;
        QTest::newRow("two taken") << QStringList{"p", "p(1)", "p(2)"} << 1 << "p(3)" << 4;
        QTest::newRow("from a later counter") << QStringList{"p(3)"} << 3 << "p(4)" << 5;
        QTest::newRow("counter 0, path free") << QStringList{} << 0 << "p" << 0;
        QTest::newRow("counter 0, path taken") << QStringList{"p"} << 0 << "p(1)" << 1;
    }
    void uniquePathFrom()
    {
        QFETCH(QStringList, taken);
        QFETCH(int, counter);
        QFETCH(QString, expected);
        QFETCH(int, counterAfter);
        QTemporaryDir tmp;
        makeTree(tmp.path(), taken);
        int n = counter;
        QCOMPARE(AuxFile::uniquePathFrom(tmp.path() + "/p", n), tmp.path() + "/" + expected);
        QCOMPARE(n, counterAfter);
    }

    // A move never replaces what is at the target, for files and folders alike (a plain
    // rename here would replace a file or an empty folder).
    void movesNeverReplace_data()
    {
        // In these rows a trailing slash only marks a folder for the reader; the test cuts it off
        // before it builds the paths.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("file onto a file") << "moveFile"
                                          << "s.jpg"
                                          << "t.jpg";
        QTest::newRow("file onto an empty folder") << "moveFile"
                                                   << "s.jpg"
                                                   << "e/";
        QTest::newRow("folder onto an empty folder") << "moveDir"
                                                     << "sd/"
                                                     << "e/";
        QTest::newRow("folder onto a folder") << "moveDir"
                                              << "sd/"
                                              << "td/";
        QTest::newRow("folder onto a file") << "moveDir"
                                            << "sd/"
                                            << "t.jpg";
        // moveDir accepts a file as its source too, so it must refuse a taken name for a file just
        // as moveFile does. Other tests here also pass single files to it.
        QTest::newRow("file by moveDir onto a file") << "moveDir"
                                                     << "s.jpg"
                                                     << "t.jpg";
    }
    void movesNeverReplace()
    {
        QFETCH(QString, op);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"s.jpg", "t.jpg", "e/", "sd/f.jpg", "td/g.jpg"});
        const QString src = tmp.path() + "/" + source.chopped(source.endsWith('/') ? 1 : 0);
        const QString dst = tmp.path() + "/" + target.chopped(target.endsWith('/') ? 1 : 0);
        const bool moved = op == "moveFile" ? AuxFile::moveFile(src, dst) : AuxFile::moveDir(src, dst);
        QVERIFY(!moved);
        // The whole tree is checked, not just the two paths of the row. A move that put its source
        // inside the target folder, or swapped contents, would be noticed here even if it returned
        // false.
        QCOMPARE(readFile(tmp.path() + "/s.jpg"), QByteArray("s.jpg"));
        QCOMPARE(readFile(tmp.path() + "/t.jpg"), QByteArray("t.jpg"));
        QCOMPARE(readFile(tmp.path() + "/sd/f.jpg"), QByteArray("sd/f.jpg"));
        QCOMPARE(readFile(tmp.path() + "/td/g.jpg"), QByteArray("td/g.jpg"));
        QVERIFY(QDir(tmp.path() + "/e").isEmpty());
    }

    // An empty path on either side is refused, as is a source that does not exist. The last check
    // makes sure that none of the refused calls left something at the target before it gave up.
    void movesRefuseEmptyOrMissingPaths()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"s.jpg"});
        QVERIFY(!AuxFile::moveFile("", tmp.path() + "/x"));
        QVERIFY(!AuxFile::moveFile(tmp.path() + "/s.jpg", ""));
        QVERIFY(!AuxFile::moveDir("", tmp.path() + "/x"));
        QVERIFY(!AuxFile::moveFile(tmp.path() + "/none", tmp.path() + "/x"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/x"));
    }

    // The folder is moved with its sub-folder, and its target is the full new path, not the folder
    // to put it in. The files hold the relative paths they were made with, so to/s2.jpg still
    // reads "s.jpg".
    void moveFileAndDir()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"s.jpg", "sd/f.jpg", "sd/in/g.jpg", "to/"});
        QVERIFY(AuxFile::moveFile(tmp.path() + "/s.jpg", tmp.path() + "/to/s2.jpg"));
        QCOMPARE(readFile(tmp.path() + "/to/s2.jpg"), QByteArray("s.jpg"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/s.jpg"));
        QVERIFY(AuxFile::moveDir(tmp.path() + "/sd", tmp.path() + "/to/sd"));
        QCOMPARE(readFile(tmp.path() + "/to/sd/in/g.jpg"), QByteArray("sd/in/g.jpg"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/sd"));
    }

    void moveDirUnique()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"src/f.jpg", "t/", "t(1)/"});
        // The target is both input and output. As t and t(1) exist, the folder goes to t(2) and
        // that path is written back, so a caller has to use the variable afterwards and not the
        // path it asked for. An empty folder at the wanted name is not filled either.
        QString target = tmp.path() + "/t";
        QVERIFY(AuxFile::moveDirUnique(tmp.path() + "/src", target));
        QCOMPARE(target, tmp.path() + "/t(2)");
        QCOMPARE(readFile(tmp.path() + "/t(2)/f.jpg"), QByteArray("src/f.jpg"));
        QVERIFY(QDir(tmp.path() + "/t").isEmpty());
    }

    // A folder never goes into its own tree, whatever way the move is asked for; the tree stays.
    void moveDirNotIntoItself_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("unique");
        QTest::newRow("below itself") << "src/sub/src" << false;
        QTest::newRow("its own child") << "src/new" << false;
        // src/sub is taken, so the move would look for a free name beside it, such as src/sub(1).
        // That still lies inside src, and the refusal has to cover it.
        QTest::newRow("made unique below itself") << "src/sub" << true;
        // The path holds "..", so a comparison of the start of the text is not enough in general;
        // the path has to be resolved before it is tested against the source.
        QTest::newRow("through a dot part") << "src/sub/../sub/src" << false;
    }
    void moveDirNotIntoItself()
    {
        QFETCH(QString, target);
        QFETCH(bool, unique);
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"src/f.jpg", "src/sub/g.jpg"});
        // Not const, because moveDirUnique takes the target by reference and may write another
        // name to it.
        QString to = tmp.path() + "/" + target;
        QVERIFY(
            !(unique ? AuxFile::moveDirUnique(tmp.path() + "/src", to) : AuxFile::moveDir(tmp.path() + "/src", to)));
        QCOMPARE(readFile(tmp.path() + "/src/f.jpg"), QByteArray("src/f.jpg"));
        QCOMPARE(readFile(tmp.path() + "/src/sub/g.jpg"), QByteArray("src/sub/g.jpg"));
        // a sibling whose name starts with the folder's is no part of it
        QVERIFY(AuxFile::moveDir(tmp.path() + "/src", tmp.path() + "/src2"));
    }

    void isPlainName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("a name") << "a.jpg" << true;
        // Dots are refused only when the whole name is "." or ".."; inside a longer name, even two
        // in a row are accepted.
        QTest::newRow("blanks and dots inside") << "a b..c" << true;
        // a separator where data files and archives may come from, and for the group sources
        QTest::newRow("a backslash") << "a\\b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("a path") << "../x.jpg" << false;
        QTest::newRow("a slash") << "a/b.jpg" << false;
        // Put together from pieces because a literal with a NUL in it would end there, and the
        // test would then see the plain name "a".
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
    }
    void isPlainName()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(AuxFile::isPlainName(name), plain);
    }

    // The name check's reasons, and the member-path form that lets a name reach into a
    // sub-folder of its group but never out of it.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asName");   // refusedNewName, empty: accepted
        QTest::addColumn<QString>("asMember"); // refusedMemberPath
        // The wording is part of the check. Where several reasons apply, these rows also fix which
        // one is reported: "../p1.png" as a name is refused for its slash, and as a member path
        // for its ".." part.
        const QString slash = "A file name cannot hold \"/\".";
        const QString empty = "The name is empty.";
        const QString emptyPart = "The name holds an empty folder name.";
        const QString outside = "The name must stay inside the group's folder.";
        QTest::newRow("plain") << "p1.png"
                               << ""
                               << "";
        QTest::newRow("member of a sub-folder") << "sub/p1.png" << slash << "";
        QTest::newRow("deeper member") << "a/b/p1.png" << slash << "";
        QTest::newRow("empty") << "" << empty << empty;
        QTest::newRow("dot") << "."
                             << "\".\" is not a file name."
                             << "\".\" is not a file name.";
        QTest::newRow("up") << "../p1.png" << slash << "\"..\" is not a file name.";
        QTest::newRow("up inside") << "sub/../../p1.png" << slash << "\"..\" is not a file name.";
        QTest::newRow("dot part") << "sub/./p1.png" << slash << "\".\" is not a file name.";
        // Split at its slashes, this path starts with an empty part. The expected reason is still
        // that it leaves the group's folder, so a leading slash has to be looked at before the
        // empty parts are.
        QTest::newRow("absolute") << "/etc/p1.png" << slash << outside;
        QTest::newRow("doubled slash") << "sub//p1.png" << slash << emptyPart;
        QTest::newRow("trailing slash") << "sub/" << slash << emptyPart;
        QTest::newRow("backslash") << "sub\\p1.png"
                                   << "A file name cannot hold \"\\\"."
                                   << "A file name cannot hold \"\\\".";
        QTest::newRow("NUL") << QString("p") + QChar(0) + "1.png"
                             << "A file name cannot hold a NUL character."
                             << "A file name cannot hold a NUL character.";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, asName);
        QFETCH(QString, asMember);
        QCOMPARE(AuxFile::refusedNewName(name), asName);
        QCOMPARE(AuxFile::refusedMemberPath(name), asMember);
        // Ties the two functions together: a name is plain exactly when refusedNewName has nothing
        // against it. A rule added to one of them and not to the other shows up here.
        QCOMPARE(AuxFile::isPlainName(name), asName.isEmpty());
    }

    // The kind of the source decides the form of the new name, not the look of the target. For the
    // same wanted path d/a.jpg, a file becomes a(1).jpg and keeps a usable suffix, while a folder
    // becomes a.jpg(1).
    void moveUnique_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a file gets the name form") << "s.jpg"
                                                   << "d/a(1).jpg";
        QTest::newRow("a folder gets the path form") << "sd"
                                                     << "d/a.jpg(1)";
    }
    void moveUnique()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"s.jpg", "sd/f.jpg", "d/a.jpg"});
        // The wanted name is taken in both rows, so target must come back changed. The file that
        // held the name is read at the end to show that it was not touched.
        QString target = tmp.path() + "/d/a.jpg";
        QVERIFY(AuxFile::moveUnique(tmp.path() + "/" + source, target));
        QCOMPARE(target, tmp.path() + "/" + expected);
        QVERIFY(QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/" + source));
        QCOMPARE(readFile(tmp.path() + "/d/a.jpg"), QByteArray("d/a.jpg"));
    }

    void renameFileUnique()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"d/s.jpg", "d/a.b.jpg", "d/n"});
        QString target = tmp.path() + "/d/a.b.jpg";
        QVERIFY(AuxFile::renameFileUnique(tmp.path() + "/d/s.jpg", target));
        // The counter goes in front of the first dot here, giving a(1).b.jpg. For the same taken
        // name uniqueFilePath gives a.b(1).jpg, so the two forms must not be mixed up by code that
        // looks for a file later.
        QCOMPARE(target, tmp.path() + "/d/a(1).b.jpg");
        QCOMPARE(readFile(target), QByteArray("d/s.jpg"));
        QCOMPARE(readFile(tmp.path() + "/d/a.b.jpg"), QByteArray("d/a.b.jpg"));

        // Adds a second source to the same tree, as the first one has been moved away. The wanted
        // name n has no dot, so the counter goes to its end.
        makeTree(tmp.path(), {"d/t.jpg"});
        target = tmp.path() + "/d/n";
        QVERIFY(AuxFile::renameFileUnique(tmp.path() + "/d/t.jpg", target));
        QCOMPARE(target, tmp.path() + "/d/n(1)");

        // The name is free this time and the source is missing. The call has to fail without
        // leaving an empty file at the target.
        target = tmp.path() + "/d/x.jpg";
        QVERIFY(!AuxFile::renameFileUnique(tmp.path() + "/d/none.jpg", target));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/d/x.jpg"));
    }

    // Between two file systems a move copies and then removes the source.
    void moveAcrossFileSystems()
    {
        QTemporaryDir tmp;
        QTemporaryDir shm(QStringLiteral("/dev/shm/ruvo-test-XXXXXX"));
        // Both conditions are needed: without /dev/shm there is no second place, and on a single
        // file system a plain rename would do the work and the copy would never be tested.
        if (!shm.isValid() || Platform::sameFileSystem(tmp.path(), shm.path()))
            QSKIP("needs /dev/shm on a file system of its own");
        makeTree(tmp.path(), {"s.jpg", "sd/f.jpg", "sd/in/g.jpg", "sd/.h"});
        makeTree(shm.path(), {"taken.jpg"});
        // A date far in the past, so that a copy which simply got the time of its own creation
        // cannot pass for one that kept the source's time.
        const QDateTime mtime(QDate(2020, 1, 2), QTime(3, 4, 6));
        AuxFile::setFileTime(tmp.path() + "/s.jpg", QDateTime(), QDateTime(), mtime);

        // The taken name is tried first, while s.jpg is still in place. The refusal must leave the
        // source usable, because the next move takes the same file to a free name.
        QVERIFY(!AuxFile::moveFile(tmp.path() + "/s.jpg", shm.path() + "/taken.jpg"));
        QCOMPARE(readFile(shm.path() + "/taken.jpg"), QByteArray("taken.jpg"));

        QVERIFY(AuxFile::moveFile(tmp.path() + "/s.jpg", shm.path() + "/s.jpg"));
        QCOMPARE(readFile(shm.path() + "/s.jpg"), QByteArray("s.jpg"));
        QCOMPARE(QFileInfo(shm.path() + "/s.jpg").lastModified(), mtime);
        QVERIFY(!QFileInfo::exists(tmp.path() + "/s.jpg"));

        QVERIFY(AuxFile::moveDir(tmp.path() + "/sd", shm.path() + "/sd"));
        QCOMPARE(readFile(shm.path() + "/sd/in/g.jpg"), QByteArray("sd/in/g.jpg"));
        QCOMPARE(readFile(shm.path() + "/sd/.h"), QByteArray("sd/.h"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/sd"));

        // back again onto a taken folder: refused, nothing copied over it
        makeTree(tmp.path(), {"sd/keep.jpg"});
        QVERIFY(!AuxFile::moveDir(shm.path() + "/sd", tmp.path() + "/sd"));
        QCOMPARE(QDir(tmp.path() + "/sd").entryList(QDir::Files), QStringList{"keep.jpg"});
        QVERIFY(QFileInfo::exists(shm.path() + "/sd/f.jpg"));
    }

    // Across a volume boundary a move copies and then removes; a copy that cannot be completed
    // (the target's file system fills up) leaves the source alone and no partial copy behind.
    void moveAcrossVolumeKeepsSourceOfIncompleteCopy()
    {
        QTemporaryDir tmp;
        const QString vol = tmp.filePath("vol");
        QVERIFY(QDir().mkpath(vol));
        const QByteArray big(64 * 1024, 'b');
        QVERIFY(TestSupport::writeFile(tmp.filePath("small.jpg"), "small"));
        QVERIFY(TestSupport::writeFile(tmp.filePath("big.jpg"), big));
        // With vol set as a volume boundary, moves into it go the way of copy and removal although
        // it is an ordinary folder in the same temporary tree. This needs no mount, so the test
        // also runs where mounting is not allowed.
        Platform::setVolumeBoundaries({vol});
        // The small file goes first, before the size limit is set. It shows that the copy works
        // across the boundary, so the failure that follows comes from the limit.
        QString target = vol + "/small.jpg";
        QVERIFY(AuxFile::moveUnique(tmp.filePath("small.jpg"), target));
        QCOMPARE(readFile(vol + "/small.jpg"), QByteArray("small"));
        QVERIFY(!QFileInfo::exists(tmp.filePath("small.jpg")));
        bool moved = true;
        {
            // The limit is 16 KiB and big.jpg has 64 KiB, so the copy has to break off after it
            // has begun. The inner block ends the life of the limit before the checks run.
            TestSupport::FileSizeLimit full(16 * 1024);
            if (!full.isActive()) {
                // QSKIP leaves the function, so the boundary has to be cleared before it, or the
                // tests that follow would still run with it.
                Platform::setVolumeBoundaries({});
                QSKIP("the file size limit cannot be set here");
            }
            target = vol + "/big.jpg";
            moved = AuxFile::moveUnique(tmp.filePath("big.jpg"), target);
        }
        Platform::setVolumeBoundaries({});
        QVERIFY(!moved);
        QCOMPARE(readFile(tmp.filePath("big.jpg")), big);
        // Hidden entries are listed as well, so a partial copy kept under a dotted name would be
        // found. The small file from the first move is the only one that may be there.
        QCOMPARE(QDir(vol).entryList(QDir::Files | QDir::Hidden), QStringList{"small.jpg"});
    }

    // Renaming a zip group into a dust box on another mount: the rename cannot cross, so
    // the file is copied and the source removed, still under a free name.
    void renameFileUniqueAcrossFileSystems()
    {
        QTemporaryDir tmp;
        QTemporaryDir shm(QStringLiteral("/dev/shm/ruvo-test-XXXXXX"));
        if (!shm.isValid() || Platform::sameFileSystem(tmp.path(), shm.path()))
            QSKIP("needs /dev/shm on a file system of its own");
        makeTree(tmp.path(), {"g.zip", "h.zip"});
        makeTree(shm.path(), {"g.zip"});
        QString target = shm.path() + "/g.zip";
        QVERIFY(AuxFile::renameFileUnique(tmp.path() + "/g.zip", target));
        QCOMPARE(target, shm.path() + "/g(1).zip");
        QCOMPARE(readFile(target), QByteArray("g.zip"));
        QCOMPARE(readFile(shm.path() + "/g.zip"), QByteArray("g.zip"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/g.zip"));

        // a copy that cannot be written leaves the source in place and reports failure
        QVERIFY(QDir().mkpath(shm.path() + "/ro"));
        // Root can write to the folder whatever its mode, so the failure cannot be provoked then.
        // The test returns here without QSKIP, because its first half has already run and counts.
        if (!removalsCanBeRefused(shm.path() + "/ro"))
            return;
        // The check above gave the folder its write permission back, so it has to be taken away
        // again before the move.
        QFile::setPermissions(shm.path() + "/ro", QFile::ReadOwner | QFile::ExeOwner);
        target = shm.path() + "/ro/h.zip";
        const bool moved = AuxFile::renameFileUnique(tmp.path() + "/h.zip", target);
        // Restored before the result is checked: a failing QVERIFY would leave the function, and
        // the temporary folder could then not be cleaned up.
        QFile::setPermissions(shm.path() + "/ro", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!moved);
        QCOMPARE(readFile(tmp.path() + "/h.zip"), QByteArray("h.zip"));
    }

    // Listing only the direct sub-folders enters none, so a link back to the folder itself
    // is one of them.
    void getDirListNamesEveryLinkedSubFolder()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"a/f.jpg"});
        QVERIFY(makeLink(tmp.path(), tmp.path() + "/self"));
        QVERIFY(makeLink(tmp.path() + "/a", tmp.path() + "/b"));
        QStringList list;
        QVERIFY(AuxFile::getDirList(tmp.path(), list, false));
        // "self" leads back to the folder being listed and is still expected. In the deep listing
        // of walksEndOnLinkCycles such a link is left out, so the two modes treat it differently.
        QCOMPARE(list, prefixed(tmp.path(), {"a", "b", "self"}));
    }

    void copyDir()
    {
        QTemporaryDir tmp;
        // The target exists and holds old.jpg, which must be gone in the end: copyDir replaces the
        // target and does not merge into it.
        makeTree(tmp.path(), {"src/a.jpg", "src/s/b.jpg", "src/e/", "src/.h", "dst/old.jpg"});
        // A link back to the source from inside it. A copy that followed it without a check would
        // keep copying src into itself.
        QVERIFY(makeLink(tmp.path() + "/src", tmp.path() + "/src/s/loop"));
        QVERIFY(AuxFile::copyDir(tmp.path() + "/src", tmp.path() + "/dst"));
        QStringList list;
        // This listing shows neither hidden files nor empty folders, so .h and e are checked one
        // by one below.
        QVERIFY(AuxFile::getFileList(tmp.path() + "/dst", list, true, true));
        QCOMPARE(list, prefixed(tmp.path() + "/dst", {"a.jpg", "s/b.jpg"}));
        QCOMPARE(readFile(tmp.path() + "/dst/.h"), QByteArray("src/.h"));
        QVERIFY(QFileInfo(tmp.path() + "/dst/e").isDir());
        QVERIFY(!QFileInfo::exists(tmp.path() + "/dst/old.jpg"));
        // the parent of the target must exist
        QVERIFY(!AuxFile::copyDir(tmp.path() + "/src", tmp.path() + "/none/dst"));
    }

    // A folder that does not exist counts as removed, so a caller need not test for it first.
    // Inside the tree the link goes and the folder it leads to stays, which the file in other
    // proves.
    void removeDir()
    {
        QTemporaryDir tmp;
        QVERIFY(AuxFile::removeDir(tmp.path() + "/none"));
        makeTree(tmp.path(), {"t/a.jpg", "t/s/b.jpg", "t/e/", "other/o.jpg"});
        QVERIFY(makeLink(tmp.path() + "/other", tmp.path() + "/t/s/ln"));
        QVERIFY(AuxFile::removeDir(tmp.path() + "/t"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/t"));
        QCOMPARE(readFile(tmp.path() + "/other/o.jpg"), QByteArray("other/o.jpg"));
    }

    // A link to a folder is removed or replaced as a link; the folder it leads to keeps every
    // file.
    void linksToFoldersAreNotEntered_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("link");   // relative to the temporary folder
        QTest::addColumn<QString>("target"); // what op is given, relative too
        QTest::newRow("removeDir of the link") << "remove"
                                               << "ln"
                                               << "ln";
        QTest::newRow("copyDir onto the link") << "copy"
                                               << "ln"
                                               << "ln";
        QTest::newRow("copyDir onto a folder holding the link") << "copy"
                                                                << "t/ln"
                                                                << "t";
    }
    void linksToFoldersAreNotEntered()
    {
        QFETCH(QString, op);
        QFETCH(QString, link);
        QFETCH(QString, target);
        QTemporaryDir tmp;
        // other is the folder that must survive. It has a file, a file in a sub-folder and an
        // empty folder, so that entering it even in part would leave a trace.
        makeTree(tmp.path(), {"other/o.jpg", "other/sub/p.jpg", "other/e/", "src/n.jpg", "t/"});
        QVERIFY(makeLink(tmp.path() + "/other", tmp.path() + "/" + link));
        target = tmp.path() + "/" + target;
        if (op == "remove") {
            QVERIFY(AuxFile::removeDir(target));
            // exists() follows a link and is false for one whose target is gone, so isSymLink is
            // asked as well. The pair makes sure that no entry is left, not even a broken link.
            QVERIFY(!QFileInfo(target).exists() && !QFileInfo(target).isSymLink());
        } else {
            QVERIFY(AuxFile::copyDir(tmp.path() + "/src", target));
            // The target must now be a real folder. Had the copy gone through the link, n.jpg
            // would have landed in other and the target would still be a link.
            QVERIFY(!QFileInfo(target).isSymLink());
            QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList{"n.jpg"});
            QCOMPARE(readFile(target + "/n.jpg"), QByteArray("src/n.jpg"));
        }
        QStringList kept;
        QVERIFY(AuxFile::getFileList(tmp.path() + "/other", kept, true, true));
        QCOMPARE(kept, prefixed(tmp.path() + "/other", {"o.jpg", "sub/p.jpg"}));
        QCOMPARE(readFile(tmp.path() + "/other/sub/p.jpg"), QByteArray("other/sub/p.jpg"));
        QVERIFY(QFileInfo(tmp.path() + "/other/e").isDir());
    }

    // One hidden file is enough to make removeDir fail, and the file is kept. clearDir and
    // removeEmptyDirs add what stayed to a list, while here the return value is the only sign.
    void removeDirKeepsFolderWithHiddenFile()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"t/a.jpg", "t/.h"});
        QVERIFY(!AuxFile::removeDir(tmp.path() + "/t"));
        QVERIFY(QFileInfo::exists(tmp.path() + "/t/.h"));
    }

    void clearDirRemovesLinksNotTheirTargets_data()
    {
        QTest::addColumn<bool>("removeSelf");
        QTest::newRow("keep the folder") << false;
        QTest::newRow("remove the folder") << true;
    }
    void clearDirRemovesLinksNotTheirTargets()
    {
        QFETCH(bool, removeSelf);
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"t/a.jpg", "t/s/b.jpg", "t/s/e/", "other/o.jpg", "other/sub/p.jpg"});
        // One link leads to a folder and one to a file, both outside the tree. Each has to be
        // removed as an entry of t, with the content behind it unchanged.
        QVERIFY(makeLink(tmp.path() + "/other", tmp.path() + "/t/s/ln"));
        QVERIFY(makeLink(tmp.path() + "/other/o.jpg", tmp.path() + "/t/fl.jpg"));
        QStringList failures;
        QVERIFY(AuxFile::clearDir(tmp.path() + "/t", failures, removeSelf));
        QVERIFY(failures.isEmpty());
        // With the flag the folder itself goes too; without it the folder stays and must be empty.
        // The expected state is therefore the opposite of removeSelf.
        QCOMPARE(QFileInfo(tmp.path() + "/t").isDir(), !removeSelf);
        if (!removeSelf)
            QVERIFY(QDir(tmp.path() + "/t").isEmpty());
        QCOMPARE(readFile(tmp.path() + "/other/o.jpg"), QByteArray("other/o.jpg"));
        QCOMPARE(readFile(tmp.path() + "/other/sub/p.jpg"), QByteArray("other/sub/p.jpg"));
    }

    // The path to clear is itself a link. Going through it would empty the other folder, so
    // clearDir has to look at the entry before it lists anything.
    void clearDirOfALinkRemovesOnlyTheLink()
    {
        QTemporaryDir tmp;
        makeTree(tmp.path(), {"other/o.jpg", "dust/"});
        QVERIFY(makeLink(tmp.path() + "/other", tmp.path() + "/dust/ln"));
        QStringList failures;
        QVERIFY(AuxFile::clearDir(tmp.path() + "/dust/ln", failures, true));
        QVERIFY(!QFileInfo(tmp.path() + "/dust/ln").isSymLink());
        QCOMPARE(readFile(tmp.path() + "/other/o.jpg"), QByteArray("other/o.jpg"));
    }

    void clearDirReportsWhatStays()
    {
        QTemporaryDir tmp;
        const QString t = tmp.path() + "/t";
        makeTree(t, {"a.jpg", "x/b.jpg", "x/locked/f.jpg", "y/c.jpg"});
        QScopedPointer<ImmutableFile> immutable;
        // There are two ways to make a file stay. Taking the folder's write permission is enough
        // for an ordinary user; root passes that test, so the immutable flag on the file is used
        // instead. If neither works, there is no failure to report and the test is skipped.
        const bool byPermissions = removalsCanBeRefused(t + "/x/locked");
        if (byPermissions) {
            QFile::setPermissions(t + "/x/locked", QFile::ReadOwner | QFile::ExeOwner);
        } else {
            immutable.reset(new ImmutableFile(t + "/x/locked/f.jpg"));
            if (!immutable->isSet)
                QSKIP("neither file permissions nor the immutable flag stop removals here");
        }
        // The list starts with an entry to show that clearDir adds to it and keeps what was there,
        // unlike the listing functions. A caller can thus collect the failures of several folders
        // in one list.
        QStringList failures{"earlier"};
        const bool cleared = AuxFile::clearDir(t, failures, false);
        // Given back before the checks, as one that fails would leave the function with a folder
        // that cannot be cleaned up.
        if (byPermissions)
            QFile::setPermissions(t + "/x/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!cleared);
        // One file that stays gives one line. The folders x/locked and x cannot go either, but
        // they follow from the file and are not reported.
        QCOMPARE(failures, QStringList({"earlier", "FAILED: remove file=" + t + "/x/locked/f.jpg"}));
        QVERIFY(QFileInfo::exists(t + "/x/locked/f.jpg"));
        // Clearing goes on after the failure: the file at the top, the one beside the locked
        // folder and the whole of y are gone, so a single stubborn file does not save the others.
        QVERIFY(!QFileInfo::exists(t + "/a.jpg"));
        QVERIFY(!QFileInfo::exists(t + "/x/b.jpg"));
        QVERIFY(!QFileInfo::exists(t + "/y"));
    }

    void removeEmptyDirs_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("removeSelf");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("rootLeft");
        QTest::addColumn<QStringList>("failed");
        // The empty a/b/c goes, then a/b, which is empty by then; a/d holds a file and keeps
        // itself and a. This only works when the deepest folders are handled first.
        QTest::newRow("keeps folders with files")
            << QStringList{"a/b/c/", "a/d/f.jpg", "e/"} << false << QStringList{"a", "a/d"} << true << QStringList{};
        // Asking for the root to go while it still holds a file is no failure: the root stays and
        // the list of failures is empty.
        QTest::newRow("a non-empty root stays with the flag")
            << QStringList{"a/b/", "f.jpg"} << true << QStringList{} << true << QStringList{};
        QTest::newRow("an emptied root goes with the flag")
            << QStringList{"a/b/", "c/"} << true << QStringList{} << false << QStringList{};
        // the listing does not see the hidden file, so the folder looks empty but cannot go
        QTest::newRow("a hidden file keeps its folder")
            << QStringList{"a/.h", "b/"} << false << QStringList{"a"} << true << QStringList{"a"};
    }
    void removeEmptyDirs()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, removeSelf);
        QFETCH(QStringList, left);
        QFETCH(bool, rootLeft);
        QFETCH(QStringList, failed);
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/r";
        QVERIFY(QDir().mkpath(root));
        makeTree(root, entries);
        QStringList failures;
        // The return value has to agree with the list: true exactly when no folder was reported.
        QCOMPARE(AuxFile::removeEmptyDirs(root, failures, removeSelf), failed.isEmpty());
        QStringList expectedFailures;
        for (const QString& f : failed)
            expectedFailures << "FAILED: remove dir=" + root + "/" + f;
        QCOMPARE(failures, expectedFailures);
        QCOMPARE(QFileInfo(root).isDir(), rootLeft);
        if (rootLeft) {
            QStringList dirs;
            // Hidden folders are included, so one that was left behind cannot be missed. The
            // iterator gives no fixed order, hence the sort before the comparison.
            QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                dirs << it.next().mid(root.size() + 1);
            dirs.sort();
            QCOMPARE(dirs, left);
        }
        // files are never touched
        for (const QString& e : entries)
            if (!e.endsWith('/'))
                QVERIFY(QFileInfo::exists(root + "/" + e));
    }

    // A limit of -1 reads the whole file, and a positive one only that many bytes from the start.
    // The first three bytes of "abcdef" must therefore give the digest of "abc", and a limit of
    // 100 on three bytes gives the same.
    void md5_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("empty file") << QByteArray() << qint64(-1) << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("abc") << QByteArray("abc") << qint64(-1) << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("first three bytes")
            << QByteArray("abcdef") << qint64(3) << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("limit beyond the end")
            << QByteArray("abc") << qint64(100) << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        // A chunk is 20000000 bytes by these rows. The first one ends exactly at the border, where
        // a loop could stop too early or go wrong on an empty last read; the next needs a second
        // read of only 5000000 bytes. The last cuts the larger file at the border and must give
        // the first digest again.
        QTest::newRow("exactly one chunk")
            << QByteArray(20000000, '\0') << qint64(-1) << QByteArray("10e4462c9d0b08e7f0b304c4fbfeafa3");
        QTest::newRow("over one chunk") << QByteArray(25000000, '\0') << qint64(-1)
                                        << QByteArray("bac9c8ebd0d68ef0c6ec8169e49d5d5d");
        QTest::newRow("first chunk of a larger file")
            << QByteArray(25000000, '\0') << qint64(20000000) << QByteArray("10e4462c9d0b08e7f0b304c4fbfeafa3");
    }
    void md5()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, limit);
        QFETCH(QByteArray, hex);
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f.bin";
        QVERIFY(writeFile(f, content));
        const QByteArray digest = AuxFile::md5(f, limit);
        // The result is the raw digest of 16 bytes and not its hex text, which would have 32
        // characters.
        QCOMPARE(digest.size(), 16);
        QCOMPARE(digest.toHex(), hex);
    }

    // Failure is an empty result, for a folder as well as for a missing file. It cannot be
    // mistaken for an empty file, whose digest has 16 bytes like any other.
    void md5OfMissingFile()
    {
        QTemporaryDir tmp;
        QVERIFY(AuxFile::md5(tmp.path() + "/none").isEmpty());
        QVERIFY(AuxFile::md5(tmp.path()).isEmpty());
    }

    // ---- moves across real file systems (a tmpfs of the test's own) ----

    // Across file systems a folder arrives as it was: names as bytes, links as links (none
    // followed, so the sibling is not copied twice and nothing outside comes along), modes and
    // times; the source is gone. There and back again (as an undo out of the dust box) gives
    // the tree back as it was.
    void moveAcrossFileSystemsKeepsRawEntries_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("moveDir") << "moveDir";
        QTest::newRow("moveDirUnique onto a taken name") << "unique";
        QTest::newRow("there and back") << "back";
    }
    void moveAcrossFileSystemsKeepsRawEntries()
    {
        QFETCH(QString, how);
        TestSupport::RawTempDir tmp;
        // Declared after tmp on purpose: locals are destroyed in reverse order, so the mount
        // object goes before the folder that holds its mount point. The other tests with a mount
        // keep the same order.
        TestSupport::TmpfsMount mnt(tmp.filePath("mnt"), 2 * 1024 * 1024);
        if (!mnt.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        const QString src = tmp.filePath("src");
        makeRichTree(src, tmp.filePath("outside"));
        // Both snapshots are taken before the move. The one of the outside folder shows later that
        // nothing was changed through the link that leads there.
        const QStringList before = TestSupport::rawTree(src);
        const QStringList outside = TestSupport::rawTree(tmp.filePath("outside"));
        // Checks the check: if the snapshot did not show the file's name byte by byte, in hex, two
        // trees with damaged names could compare as equal.
        QVERIFY(before.join('\n').contains(QByteArray("\xff\xfe.jpg").toHex()));

        QString target = tmp.filePath("mnt/src");
        // The wanted name is taken by an empty folder, so the move has to end at src(1). In the
        // other rows the name is free and target must come back unchanged.
        if (how == "unique")
            QVERIFY(QDir().mkpath(target));
        QVERIFY(how == "moveDir" ? AuxFile::moveDir(src, target) : AuxFile::moveDirUnique(src, target));
        QCOMPARE(target, tmp.filePath(how == "unique" ? "mnt/src(1)" : "mnt/src"));
        QVERIFY(!QFileInfo::exists(src));
        QCOMPARE(TestSupport::rawTree(target), before);
        QCOMPARE(TestSupport::rawTree(tmp.filePath("outside")), outside);
        if (how == "back") {
            // The first move emptied the original place, so the wanted name is free and no counter
            // may be added. A source that had only been removed in part would lead to src(1) here.
            QString home = src;
            QVERIFY(AuxFile::moveUnique(target, home));
            QCOMPARE(home, src);
            QCOMPARE(TestSupport::rawTree(src), before);
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // A link moved by itself across file systems stays a link to the same place.
    void moveLinkAcrossFileSystems()
    {
        TestSupport::RawTempDir tmp;
        TestSupport::TmpfsMount mnt(tmp.filePath("mnt"), 1024 * 1024);
        if (!mnt.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        makeTree(tmp.path(), {"real/x.jpg"});
        QVERIFY(TestSupport::makeSymlink(QFile::encodeName(tmp.filePath("real")), tmp.filePath("ln")));
        QVERIFY(AuxFile::moveFile(tmp.filePath("ln"), tmp.filePath("mnt/ln")));
        // The link's own text is compared, not what lies behind it. Had the move followed the
        // link, mnt/ln would be a folder with a copy of x.jpg and no link at all.
        QCOMPARE(QFileInfo(tmp.filePath("mnt/ln")).symLinkTarget(), tmp.filePath("real"));
        QVERIFY(!QFileInfo(tmp.filePath("ln")).isSymLink());
        QVERIFY(QFileInfo(tmp.filePath("real/x.jpg")).isFile());
    }

    // A fifo, a socket or a device cannot be copied: the move is refused before anything is
    // made at the target (its folder's time stays), and the source is left as it was.
    void moveAcrossFileSystemsRefusesSpecialFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("itself"); // the special file is what is moved
        QTest::newRow("fifo deep in the folder") << "fifo" << false;
        QTest::newRow("socket in the folder") << "socket" << false;
        QTest::newRow("a fifo moved as a file") << "fifo" << true;
    }
    void moveAcrossFileSystemsRefusesSpecialFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, itself);
        TestSupport::RawTempDir tmp;
        TestSupport::TmpfsMount mnt(tmp.filePath("mnt"), 1024 * 1024);
        if (!mnt.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        const QString src = tmp.filePath("src");
        makeTree(src, {"a.jpg", "sub/b.jpg", "sub/deep/"});
        QVERIFY(TestSupport::writeRawFile(src, "\xff.jpg", "x"));
        // Moved by itself the special file lies at the top of src; otherwise it sits three levels
        // down, so the check before the copy has to go through the whole tree and not just the
        // first level.
        const QString special = src + (itself ? "/special" : "/sub/deep/special");
        QVERIFY(kind == "fifo" ? TestSupport::makeFifo(special) : makeSocket(special));
        const QStringList before = TestSupport::rawTree(src);
        // The snapshot covers the mount's top folder and its time. Making an entry there and
        // removing it again would change that time, so the comparison also catches a copy that was
        // begun and then undone.
        const QStringList targetBefore = TestSupport::rawTree(tmp.filePath("mnt"));
        QTest::qWait(20); // a folder changed now would show another time
        const bool moved = itself ? AuxFile::moveFile(special, tmp.filePath("mnt/special"))
                                  : AuxFile::moveDir(src, tmp.filePath("mnt/src"));
        QVERIFY(!moved);
        QCOMPARE(TestSupport::rawTree(src), before);
        QCOMPARE(TestSupport::rawTree(tmp.filePath("mnt")), targetBefore);
    }

    // A target file system that fills up: the copy fails part-way, what was copied is taken
    // away again and the source stays whole.
    void moveToFullFileSystemKeepsSource_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder") << true;
        QTest::newRow("file") << false;
    }
    void moveToFullFileSystemKeepsSource()
    {
        QFETCH(bool, folder);
        TestSupport::RawTempDir tmp;
        // The target holds 256 KiB. The 400 KiB file cannot fit even alone, so both rows fail; the
        // 100 KiB file would fit, so in the folder row there can be finished entries to take away
        // as well as a partial one.
        TestSupport::TmpfsMount mnt(tmp.filePath("mnt"), 256 * 1024);
        if (!mnt.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        const QString src = tmp.filePath("src");
        QVERIFY(QDir().mkpath(src + "/sub"));
        QVERIFY(TestSupport::writeRawFile(src, "a\xff.bin", QByteArray(100 * 1024, 'a')));
        QVERIFY(writeFile(src + "/sub/b.bin", QByteArray(400 * 1024, 'b')));
        const QString moved = folder ? src : src + "/sub/b.bin";
        const QStringList before = TestSupport::rawTree(src);
        // The file row goes through moveDir too, so the same call is tested with a folder and with
        // a single file.
        QVERIFY(!AuxFile::moveDir(moved, tmp.filePath("mnt/moved")));
        QCOMPARE(TestSupport::rawTree(src), before);
        // Lists hidden and special entries as well. The mount has to be as empty as at the start,
        // with neither a partial file nor a folder left.
        QCOMPARE(
            QDir(tmp.filePath("mnt")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
    }

    // A source that cannot be removed (a read-only mount) is not moved: its complete copy is
    // taken away again. A removal that fails half-way (one file that cannot be removed) puts
    // back what was removed before the copy goes.
    void moveFromUnremovableSourceKeepsOneTree_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only folder") << "ro folder";
        QTest::newRow("read-only file") << "ro file";
        QTest::newRow("removal fails half-way") << "half-way";
    }
    void moveFromUnremovableSourceKeepsOneTree()
    {
        QFETCH(QString, how);
        TestSupport::RawTempDir tmp;
        TestSupport::TmpfsMount mnt(tmp.filePath("mnt"), 1024 * 1024);
        if (!mnt.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        const QString real = tmp.filePath("real/tree");
        makeTree(real, {"sub/deep/y.jpg", "sub/x.jpg", "z.jpg"});
        QVERIFY(TestSupport::writeRawFile(real + "/sub", "\xfe.jpg", "raw"));
        QVERIFY(TestSupport::makeSymlink("sub", real + "/ln"));
        QStringList before = TestSupport::rawTree(real);
        // Both guards are created only in the branch that needs them, and being declared after tmp
        // and mnt they are released before those. The immutable flag is thus off before the folder
        // is deleted.
        std::unique_ptr<TestSupport::ReadOnlyBind> ro;
        std::unique_ptr<ImmutableFile> fixed;
        QString moved;
        if (how == "half-way") {
            // removed last (removals go deepest first), after the rest is gone
            fixed = std::make_unique<ImmutableFile>(real + "/z.jpg");
            if (!fixed->isSet)
                QSKIP("chattr +i is not available here");
            moved = real;
        } else {
            // The same tree is seen a second time under ro, where nothing can be changed. The copy
            // to the tmpfs succeeds and only the removal of the source fails, which is the case
            // wanted here.
            ro = std::make_unique<TestSupport::ReadOnlyBind>(tmp.filePath("real"), tmp.filePath("ro"));
            if (!ro->isMounted())
                QSKIP("a read-only bind mount is not permitted here");
            moved = tmp.filePath(how == "ro folder" ? "ro/tree" : "ro/tree/sub/x.jpg");
        }
        QVERIFY(!AuxFile::moveDir(moved, tmp.filePath("mnt/moved")));
        // Read through the real path, not through the read-only one that was moved, so the three
        // rows can be compared in the same way.
        QStringList after = TestSupport::rawTree(real);
        if (how == "half-way") {
            // the folder itself got its entries back, so its own time is new
            before.removeFirst();
            after.removeFirst();
        }
        QCOMPARE(after, before);
        QCOMPARE(
            QDir(tmp.filePath("mnt")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
    }

    // Another program writes to the source while it is copied to another file system (a
    // download that still appends, a file saved again in place at its size, a new file in the
    // folder): what it wrote is not in the copy, so the source stays as that program left it,
    // the copy is taken back, and the move fails with the reason in the log.
    void moveKeepsSourceChangedWhileCopied_data()
    {
        // The path that is moved and the path that changes are separate, because a change deep in
        // a moved folder has to be noticed as well. An empty moved stands for src as a whole.
        QTest::addColumn<QString>("moved");   // below src; empty: src itself
        QTest::addColumn<QString>("changed"); // below src
        QTest::addColumn<QString>("how");
        QTest::newRow("file appended") << "a.jpg"
                                       << "a.jpg"
                                       << "append";
        QTest::newRow("file rewritten at its size") << "a.jpg"
                                                    << "a.jpg"
                                                    << "rewrite";
        QTest::newRow("folder, a deep file appended") << ""
                                                      << "sub/deep/b.jpg"
                                                      << "append";
        QTest::newRow("folder, a deep file rewritten at its size") << ""
                                                                   << "sub/deep/b.jpg"
                                                                   << "rewrite";
        QTest::newRow("folder, a file added") << ""
                                              << "sub/new.jpg"
                                              << "add";
    }
    void moveKeepsSourceChangedWhileCopied()
    {
        QFETCH(QString, moved);
        QFETCH(QString, changed);
        QFETCH(QString, how);
        TestSupport::RawTempDir tmp;
        TestSupport::TmpfsMount mnt(tmp.filePath("mnt"), 1024 * 1024);
        if (!mnt.isMounted())
            QSKIP("mounting a tmpfs is not permitted here");
        TestSupport::LogFile log(tmp.filePath("log.txt"));
        const QString src = tmp.filePath("src");
        makeTree(src, {"a.jpg", "sub/deep/b.jpg", "sub/c.jpg"});
        // an old time, so that a rewrite within the clock's tick still shows a new one
        const struct timespec old[2] = {{1500000000, 0}, {1500000000, 0}};
        for (const char* f : {"a.jpg", "sub/deep/b.jpg"})
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(src + "/" + f).constData(), old, 0) == 0);
        const QString path = src + "/" + changed;
        QStringList left; // the source as the other program left it
        // Counts the calls of the hook. It must end at 1, so the move may not start a second copy
        // after it has seen the change.
        int calls = 0;
        // Plays the other program from inside the move, which makes the moment exact without
        // threads or waiting. The hook refers to local variables, so it has to be taken out before
        // this function ends.
        AuxFile::setBeforeCompareHook([&](const QString&) {
            if (calls++ > 0)
                return;
            QFile f(path);
            if (how == "append") {
                // QVERIFY in here returns from the hook only. left then stays empty and the
                // comparison after the move fails too, so a broken set-up cannot pass.
                QVERIFY(f.open(QIODevice::Append) && f.write("more") == 4);
            } else if (how == "rewrite") {
                // The size is kept, so it cannot give the change away: "a.jpg" has 5 bytes and
                // becomes "zzzzz". What is left to tell the difference is the file's time or its
                // content.
                const qint64 size = QFileInfo(path).size();
                QVERIFY(f.open(QIODevice::ReadWrite) && f.write(QByteArray(int(size), 'z')) == size);
            } else {
                QVERIFY(writeFile(path, "new"));
            }
            // Closing writes out what is still buffered. Without it the snapshot below could be
            // taken before the new bytes reach the file, and the later comparison would fail.
            f.close();
            left = TestSupport::rawTree(src);
        });
        const QString target = tmp.filePath("mnt/moved");
        const bool ok = moved.isEmpty() ? AuxFile::moveDir(src, target) : AuxFile::moveFile(src + "/" + moved, target);
        AuxFile::setBeforeCompareHook({});
        QVERIFY(!ok);
        QCOMPARE(calls, 1);
        QCOMPARE(TestSupport::rawTree(src), left);
        QVERIFY(!AuxFile::isTaken(target));
        const QString text = log.text();
        // The log has to name the file that changed. In the folder rows that is a path deep below
        // the one that was moved.
        QVERIFY2(text.contains(QStringLiteral("the source changed while it was copied (") + path), qPrintable(text));
    }

    // A name taken between a move's test that it is free and the move itself is never
    // replaced: a plain move fails and leaves both where they are, a "Unique" move takes the
    // next free "(n)" name and writes it back. So on the disk and on a tmpfs, each with every
    // way of the no-replace rename (renameat2; a second hard link for a file, an empty entry of
    // its own for a folder; that entry for a file too), and from a tmpfs onto the disk (a copy,
    // then the removal of the source).
    void nameTakenJustBeforeTheMove_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("ways");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("source"); // "file" or "dir"
        QTest::addColumn<QString>("intruder");
        QTest::addColumn<QString>("expected"); // the final name in d/, empty when the move fails
        // One move and the entry that gets in its way. Nine of these are combined with the seven
        // places below, which makes 63 rows.
        struct Case
        {
            const char* op;
            const char* source;
            const char* intruder;
            const char* expected;
        };
        // All the moves ask for a.b.jpg, a name with two dots, so the result shows which form was
        // used: a.b(1).jpg for a file by moveUnique, a.b.jpg(1) for a folder, and a(1).b.jpg for
        // renameFileUnique.
        const Case cases[] = {
            {"moveFile", "file", "file", ""},
            {"moveDir", "dir", "dir", ""},
            {"moveDir", "dir", "full", ""},
            {"moveUnique", "file", "file", "a.b(1).jpg"},
            {"moveUnique", "dir", "dir", "a.b.jpg(1)"},
            {"moveDirUnique", "dir", "dir", "a.b.jpg(1)"},
            {"moveDirUnique", "dir", "full", "a.b.jpg(1)"},
            {"moveDirUnique", "dir", "file", "a.b.jpg(1)"},
            {"renameFileUnique", "file", "file", "a(1).b.jpg"},
        };
        using W = Platform::NoReplaceWays;
        // The ways of the rename are varied only where source and target share a file system. From
        // the tmpfs to the disk the data has to be copied, so that place is listed once, with the
        // full set.
        const struct
        {
            const char* place;
            W ways;
        } places[] = {{"disk", W::All},         {"disk", W::NoRenameat2},  {"disk", W::NoRenameat2NorLinks},
                      {"tmpfs", W::All},        {"tmpfs", W::NoRenameat2}, {"tmpfs", W::NoRenameat2NorLinks},
                      {"tmpfs to disk", W::All}};
        for (const auto& p : places) {
            const char* ways = p.ways == W::All           ? ""
                               : p.ways == W::NoRenameat2 ? " without renameat2"
                                                          : " without renameat2 and hard links";
            for (const Case& c : cases) {
                const QString name =
                    QStringLiteral("%1%2: %3 of a %4 onto a %5")
                        .arg(p.place, ways, c.op, c.source, QString(c.intruder) == "full" ? "full folder" : c.intruder);
                // The way is stored as an int and cast back in the test, so the enum needs no
                // registration as a meta-type to stand in the table.
                QTest::newRow(name.toUtf8().constData())
                    << QString(p.place) << int(p.ways) << QString(c.op) << QString(c.source) << QString(c.intruder)
                    << QString(c.expected);
            }
        }
    }
    void nameTakenJustBeforeTheMove()
    {
        QFETCH(QString, place);
        QFETCH(int, ways);
        QFETCH(QString, op);
        QFETCH(QString, source);
        QFETCH(QString, intruder);
        QFETCH(QString, expected);
        TestSupport::RawTempDir tmp;
        std::unique_ptr<TestSupport::TmpfsMount> mnt;
        if (place != "disk") {
            mnt.reset(new TestSupport::TmpfsMount(tmp.filePath("mnt"), 1024 * 1024));
            if (!mnt->isMounted())
                QSKIP("mounting a tmpfs is not permitted here");
        }
        // "disk" keeps both ends in the temporary folder and "tmpfs" both in the mount. "tmpfs to
        // disk" matches neither of the two names, so its source lies in the mount and its target
        // in the temporary folder.
        const QString srcRoot = place == "disk" ? tmp.path() : tmp.filePath("mnt");
        const QString dstRoot = place == "tmpfs" ? tmp.filePath("mnt") : tmp.path();
        const QString src = srcRoot + (source == "file" ? "/s/a.jpg" : "/s/sd");
        makeTree(srcRoot, {source == "file" ? "s/a.jpg" : "s/sd/f.jpg"});
        QVERIFY(QDir().mkpath(dstRoot + "/d"));
        const QString wanted = dstRoot + "/d/a.b.jpg";
        QString target = wanted;
        bool moved = false;
        {
            // Lives only in this block, so the hook and the narrowed ways are gone before the
            // results are read. The questions to the guard itself have to be asked inside.
            NameTakenAtTheLastMoment taken(intruder, Platform::NoReplaceWays(ways));
            if (op == "moveFile")
                moved = AuxFile::moveFile(src, target);
            else if (op == "moveDir")
                moved = AuxFile::moveDir(src, target);
            else if (op == "moveUnique")
                moved = AuxFile::moveUnique(src, target);
            else if (op == "moveDirUnique")
                moved = AuxFile::moveDirUnique(src, target);
            else
                moved = AuxFile::renameFileUnique(src, target);
            // The hook must have been called with the name that was asked for. This proves that
            // the move took that name for free and met the intruder only afterwards; had it picked
            // another name earlier, the race would not have been tested.
            QCOMPARE(taken.takenPath, wanted);
            QVERIFY(taken.made);
            QVERIFY2(taken.intact(), "what took the name was replaced or changed");
        }
        // For a folder the content is checked through the file inside it, for a file directly, so
        // the rest of the test can use one path for both.
        const QString moverAt = source == "file" ? QString() : QStringLiteral("/f.jpg");
        const QByteArray content = source == "file" ? "s/a.jpg" : "s/sd/f.jpg";
        // An empty expected name means that the move has to fail with its source untouched. The
        // target folder then holds the intruder alone, one entry; after a "Unique" move it holds
        // the intruder and the moved entry, two.
        if (expected.isEmpty()) {
            QVERIFY(!moved);
            QCOMPARE(readFile(src + moverAt), content);
        } else {
            QVERIFY(moved);
            QCOMPARE(target, dstRoot + "/d/" + expected);
            QCOMPARE(readFile(target + moverAt), content);
            QVERIFY(!QFileInfo::exists(src));
        }
        // nothing else was left behind in the target's folder (no placeholder, no partial copy)
        QCOMPARE(QDir(dstRoot + "/d").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                 expected.isEmpty() ? 1 : 2);
    }

    void setFileTime()
    {
        QTemporaryDir tmp;
        const QString f = tmp.path() + "/f.jpg";
        QVERIFY(writeFile(f, "x"));
        const QDateTime write(QDate(2019, 5, 6), QTime(7, 8, 10));
        const QDateTime access(QDate(2021, 2, 3), QTime(4, 5, 6));
        // The access time comes before the write time, as the checks below show. The first
        // argument is left invalid, which must not keep the other two from being set.
        AuxFile::setFileTime(f, QDateTime(), access, write);
        QCOMPARE(QFileInfo(f).lastModified(), write);
        QCOMPARE(QFileInfo(f).lastRead(), access);
        // invalid times leave the file's times alone
        AuxFile::setFileTime(f, QDateTime(), QDateTime(), QDateTime());
        // The content is read only after the times have been compared, since reading a file can
        // give it a new access time.
        QCOMPARE(QFileInfo(f).lastModified(), write);
        QCOMPARE(readFile(f), QByteArray("x"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAuxFile)
#include "TestAuxFile.moc"
