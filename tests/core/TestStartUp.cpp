// Start-up: the command-line scan and its order, the ini load, the log header, the dust
// folders, the switches, the catalogue choice, and the program itself run with "-v".
#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "core/StartUp.h"

#include "support/HostileTree.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

using StartUp::Options;

namespace {

// One line per field that the scan fills, so a table row can name what it expects.
QStringList describe(const Options& o)
{
    QStringList d;
    if (o.hasIni)
        d << "ini=" + o.iniPath;
    if (o.hasLog)
        d << "log=" + o.logPath + (o.logPathDefault ? " (default)" : "");
    if (o.version)
        d << "v";
    if (o.bun)
        d << "bun";
    if (o.ddebug)
        d << "ddebug";
    if (o.noddebug)
        d << "noddebug";
    if (o.frmredir)
        d << "frmredir";
    if (o.prof)
        d << "prof=" + o.profArgs.join('|');
    if (o.bcl)
        d << "bcl=" + o.batchWords.join('|');
    return d;
}

const QString HYPHENS = QStringLiteral("----------------------------------------"); // 40

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir* dir = nullptr;
    QString savedCwd;
    QString path(const QString& name) const { return dir->filePath(name); }

    // Runs the program (by default the one built) in folder cwd with no display and a home
    // inside the test's folder.
    QByteArray lastErr; // the error stream of the last runRuvo

    bool runRuvo(const QStringList& args, const QString& cwd, QByteArray& out, int& exitCode,
                 const QString& program = QStringLiteral(RUVO_EXE), QByteArray* err = nullptr)
    {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        // the user's folders follow HOME alone
        for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            env.remove(xdg);
        env.insert("HOME", path("home"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        QDir().mkpath(path("home"));
        QDir().mkpath(path("runtime"));
        QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        proc.setProcessEnvironment(env);
        proc.setWorkingDirectory(cwd);
        proc.start(program, args);
        if (!proc.waitForFinished(30000)) {
            proc.kill();
            proc.waitForFinished();
            return false;
        }
        out = proc.readAllStandardOutput();
        lastErr = proc.readAllStandardError();
        if (err)
            *err = lastErr;
        exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
        return true;
    }

    static void checkHeader(const QStringList& lines, int from, const QString& version = QStringLiteral("6.1.0"))
    {
        QVERIFY(lines.size() >= from + 4);
        QCOMPARE(lines.at(from), QString());
        QCOMPARE(lines.at(from + 1), "INFO     " + HYPHENS);
        QCOMPARE(lines.at(from + 2), "INFO     Ruvo Ver. " + version);
        const QRegularExpression start(R"(^INFO     start at \d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}$)");
        QVERIFY2(start.match(lines.at(from + 3)).hasMatch(), qPrintable(lines.at(from + 3)));
    }

    static QStringList fileLines(const QString& fpath)
    {
        QStringList lines = QString::fromLocal8Bit(TestSupport::readFile(fpath)).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // A copy of the built program in a layout of its own: "build" (the program with its manual
    // beside it, as the build tree has it) or "installed" (P/bin/ruvo with the manual in
    // P/share/ruvo, as the install puts it). Returns the program's path, empty on failure.
    QString makeLayout(const QString& layout)
    {
        const bool installed = layout == QLatin1String("installed");
        const QString program = installed ? path("prefix/bin/ruvo") : path("build/ruvo");
        const QString docs = installed ? path("prefix/share/ruvo") : path("build");
        if (!TestSupport::writeFile(docs + "/doc/index.html", "<html></html>\n") ||
            !QDir().mkpath(QFileInfo(program).path()) || !QFile::copy(QStringLiteral(RUVO_EXE), program))
            return QString();
        return program;
    }

    // Every entry below root (hidden ones included, links not followed), with its kind, and for
    // a file its size and modification time: equal listings mean that nothing was made, removed
    // or written there.
    static QStringList listing(const QString& root)
    {
        QStringList out;
        const QDir base(root);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo fi = it.fileInfo();
            QString line = base.relativeFilePath(fi.filePath());
            if (fi.isSymLink())
                line += " link";
            else if (fi.isDir())
                line += " dir";
            else
                line += QStringLiteral(" file %1 %2").arg(fi.size()).arg(fi.lastModified().toMSecsSinceEpoch());
            out << line;
        }
        out.sort();
        return out;
    }

    // The names in the folder dpath as the file system holds them (bytes), sorted.
    static QList<QByteArray> rawNames(const QByteArray& dpath)
    {
        QList<QByteArray> names;
        if (DIR* d = ::opendir(dpath.constData())) {
            while (const dirent* e = ::readdir(d))
                if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                    names << QByteArray(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // A new file fpath (bytes) holding contents.
    static bool writeRaw(const QByteArray& fpath, const QByteArray& contents)
    {
        const int fd = ::open(fpath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool ok = ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
        return ::close(fd) == 0 && ok;
    }
    // The bytes of the file fpath (bytes too).
    static QByteArray readRaw(const QByteArray& fpath)
    {
        QByteArray out;
        const int fd = ::open(fpath.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return out;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
        ::close(fd);
        return out;
    }

private slots:
    void init()
    {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
        savedCwd = QDir::currentPath();
        IniMng::release();
    }
    void cleanup()
    {
        QDir::setCurrent(savedCwd);
        AuxLog::close();
        IniMng::release();
        delete dir;
        dir = nullptr;
    }

    // Runs first: once a load is given a path the store remembers it for the whole process.
    void iniFromProgramFolderWithoutOption()
    {
        QVERIFY(TestSupport::writeFile(path("prog/ruvo.ini"), "[General]\nLANG=en\n"));
        QVERIFY(TestSupport::writeFile(path("cwd/ruvo.ini"), "[General]\nLANG=xx\n"));
        QVERIFY(QDir::setCurrent(path("cwd")));
        StartUp::prepare({"ruvo"}, path("prog"));
        QCOMPARE(IniMng::getString(IniKey::BIN_DIR), path("prog"));
        QCOMPARE(IniMng::getString(IniKey::LANG), QStringLiteral("en"));
    }

    void scanOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QStringList() << QStringList();
        QTest::newRow("stray arguments ignored") << QStringList{"x", "-unknown"} << QStringList();
        QTest::newRow("-log leaves -v to be an option")
            << QStringList{"-log", "-v"} << QStringList{"log=log.txt (default)", "v"};
        QTest::newRow("-log leaves -bcl to be an option")
            << QStringList{"-log", "-bcl", "exit"} << QStringList{"log=log.txt (default)", "bcl=exit"};
        QTest::newRow("-log takes a name written with its folder")
            << QStringList{"-log", "./-v"} << QStringList{"log=./-v"};
        QTest::newRow("-log last") << QStringList{"-v", "-log"} << QStringList{"log=log.txt (default)", "v"};
        QTest::newRow("-log log.txt given") << QStringList{"-log", "log.txt"} << QStringList{"log=log.txt"};
        QTest::newRow("-ini last") << QStringList{"-bun", "-ini"} << QStringList{"ini=ruvo.ini", "bun"};
        QTest::newRow("-ini before -log in the scan")
            << QStringList{"-log", "-ini", "a.ini"} << QStringList{"ini=a.ini", "log=log.txt (default)"};
        QTest::newRow("-ini takes -log as its file") << QStringList{"-ini", "-log", "x.txt"} << QStringList{"ini=-log"};
        QTest::newRow("-ini takes -v") << QStringList{"-ini", "-v"} << QStringList{"ini=-v"};
        QTest::newRow("first occurrence counts")
            << QStringList{"-log", "a.txt", "-log", "b.txt"} << QStringList{"log=a.txt"};
        QTest::newRow("empty value is taken") << QStringList{"-log", "", "-v"} << QStringList{"log=", "v"};
        QTest::newRow("options are case-sensitive") << QStringList{"-V", "-LOG", "-Bun"} << QStringList();
        QTest::newRow("switches") << QStringList{"-frmredir", "-ddebug", "-bun"}
                                  << QStringList{"bun", "ddebug", "frmredir"};
        QTest::newRow("-ddebug with -noddebug")
            << QStringList{"-ddebug", "-noddebug"} << QStringList{"ddebug", "noddebug"};
        QTest::newRow("-dnodebug spelling") << QStringList{"-dnodebug"} << QStringList{"noddebug"};
        QTest::newRow("-prof takes -bcl and the rest")
            << QStringList{"-prof", "bf", "/photos", "-bcl", "cm,1"} << QStringList{"prof=bf|/photos|-bcl|cm,1"};
        QTest::newRow("-bcl before -prof")
            << QStringList{"-bcl", "cm,1", "-prof", "bf"} << QStringList{"prof=bf", "bcl=cm|1"};
        QTest::newRow("switch behind -prof still seen")
            << QStringList{"-prof", "bf", "-v"} << QStringList{"v", "prof=bf|-v"};
        QTest::newRow("-prof alone") << QStringList{"-prof"} << QStringList{"prof="};
        QTest::newRow("-bcl split keeping empty parts")
            << QStringList{"-bcl", "foo,,cm,1"} << QStringList{"bcl=foo||cm|1"};
        QTest::newRow("-bcl over several arguments")
            << QStringList{"-bcl", "cm,1", "ad,/photos"} << QStringList{"bcl=cm|1|ad|/photos"};
        QTest::newRow("-bcl takes a later -log")
            << QStringList{"-bcl", "ca,true", "-log", "x"} << QStringList{"log=x", "bcl=ca|true"};
        QTest::newRow("-bcl with an empty argument") << QStringList{"-bcl", ""} << QStringList{"bcl="};
    }
    void scanOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(StartUp::scanOptions(args)), expected);
    }

    // "-v" ends after the dust step, before the switches; "-prof" comes after them.
    void prepareStopsWhereTheOrderSays()
    {
        QVERIFY(QDir().mkpath(path("prog")));
        QVERIFY(QDir::setCurrent(dir->path()));
        StartUp::Plan plan = StartUp::prepare({"ruvo", "-ddebug", "-v", "-ini", path("a.ini")}, path("prog"));
        QCOMPARE(plan.next, StartUp::Next::PrintVersion);
        QVERIFY(QFileInfo(path("prog/dust")).isDir());
        QVERIFY(!IniMng::getBool(IniKey::DDEBUG));
        QVERIFY(QDir(path("prog/dust")).removeRecursively());

        IniMng::release();
        plan =
            StartUp::prepare({"ruvo", "-prof", "bf", "x", "-bcl", "cm,1", "-bun", "-ini", path("a.ini")}, path("prog"));
        QCOMPARE(plan.next, StartUp::Next::Profile);
        QVERIFY(QFileInfo(path("prog/dust")).isDir());
        QCOMPARE(IniMng::getString(IniKey::DUST_PATH), path("prog/dust"));
        QVERIFY(IniMng::getBool(IniKey::BUN));
        QCOMPARE(plan.options.profArgs, (QStringList{"bf", "x", "-bcl", "cm,1", "-bun"}));
        QVERIFY(!plan.options.bcl);
        QVERIFY(plan.options.batchWords.isEmpty());

        IniMng::release();
        plan = StartUp::prepare({"ruvo", "-bcl", "cm,2,ad", "/photos", "-ini", path("a.ini")}, path("prog"));
        QCOMPARE(plan.next, StartUp::Next::Window);
        // "-ini" is taken out first, wherever it stands
        QCOMPARE(plan.options.batchWords, (QStringList{"cm", "2", "ad", "/photos"}));
    }

    void batchWordsKeepEmptyParts()
    {
        const Options o = StartUp::scanOptions({"-bcl", "foo,,cm,1", ",exit"});
        QCOMPARE(o.batchWords, (QStringList{"foo", "", "cm", "1", "", "exit"}));
    }

    void secondsOfDay_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("seconds");
        QTest::newRow("midnight") << QTime(0, 0, 0) << 0;
        QTest::newRow("milliseconds dropped") << QTime(0, 0, 1, 999) << 1;
        QTest::newRow("noon") << QTime(12, 0, 0) << 43200;
        QTest::newRow("last second") << QTime(23, 59, 59, 999) << 86399;
    }
    void secondsOfDay()
    {
        QFETCH(QTime, time);
        QFETCH(int, seconds);
        QCOMPARE(StartUp::secondsOfDay(time), seconds);
    }

    void iniPathRelativeToCurrentFolder()
    {
        QVERIFY(TestSupport::writeFile(path("cwd/ruvo.ini"), "[General]\nLANG=en\n"));
        QVERIFY(TestSupport::writeFile(path("prog/ruvo.ini"), "[General]\nLANG=xx\n"));
        QVERIFY(QDir::setCurrent(path("cwd")));
        // "-ini" as the last argument: "ruvo.ini" in the current folder, not the program's
        StartUp::prepare({"ruvo", "-ini"}, path("prog"));
        QCOMPARE(IniMng::getString(IniKey::LANG), QStringLiteral("en"));
        QCOMPARE(IniMng::rememberedPath(), path("cwd/ruvo.ini"));

        IniMng::release();
        QVERIFY(TestSupport::writeFile(path("cwd/sub/other.ini"), "[General]\nLANG=zz\n"));
        StartUp::prepare({"ruvo", "-ini", "sub/../sub/other.ini"}, path("prog"));
        QCOMPARE(IniMng::getString(IniKey::LANG), QStringLiteral("zz"));
        QCOMPARE(IniMng::rememberedPath(), path("cwd/sub/other.ini"));
    }

    void logHeader()
    {
        QVERIFY(QDir::setCurrent(dir->path()));
        QVERIFY(TestSupport::writeFile(path("log.txt"), "INFO     earlier\n"));
        const Options o = StartUp::scanOptions({"-log"});
        StartUp::openLog(o);
        QVERIFY(IniMng::getBool(IniKey::B_LOG));
        const QStringList lines = fileLines(path("log.txt"));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QStringLiteral("INFO     earlier"));
        checkHeader(lines, 1);
    }

    void noLogWithoutOption()
    {
        QVERIFY(QDir::setCurrent(dir->path()));
        StartUp::openLog(StartUp::scanOptions({"-v"}));
        QVERIFY(!IniMng::getBool(IniKey::B_LOG));
        AuxLog::info("x");
        QVERIFY(!QFile::exists(path("log.txt")));
    }

    void flags_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ddebugBefore");
        QTest::addColumn<bool>("ddebug");
        QTest::addColumn<bool>("bun");
        QTest::addColumn<bool>("frmRedir");
        QTest::addColumn<bool>("modified");
        QTest::newRow("none") << QStringList() << false << false << false << false << false;
        QTest::newRow("-ddebug") << QStringList{"-ddebug"} << false << true << false << false << true;
        QTest::newRow("-ddebug and -noddebug")
            << QStringList{"-noddebug", "-ddebug"} << false << false << false << false << true;
        QTest::newRow("-noddebug on false changes nothing")
            << QStringList{"-noddebug"} << false << false << false << false << false;
        QTest::newRow("-dnodebug clears") << QStringList{"-dnodebug"} << true << false << false << false << true;
        QTest::newRow("-bun") << QStringList{"-bun"} << false << false << true << false << true;
        QTest::newRow("-frmredir") << QStringList{"-frmredir"} << false << false << false << true << true;
    }
    void flags()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ddebugBefore);
        QFETCH(bool, ddebug);
        QFETCH(bool, bun);
        QFETCH(bool, frmRedir);
        QFETCH(bool, modified);
        IniMng* ini = IniMng::instance();
        if (ddebugBefore) {
            ini->setBool(IniKey::DDEBUG, true);
            ini->save(path("flags.ini")); // clears the modified flag
        }
        QVERIFY(!ini->modified());
        StartUp::applyFlags(StartUp::scanOptions(args));
        QCOMPARE(IniMng::getBool(IniKey::DDEBUG), ddebug);
        QCOMPARE(IniMng::getBool(IniKey::BUN), bun);
        QCOMPARE(IniMng::getBool(IniKey::FRM_RE_DIRE), frmRedir);
        QCOMPARE(ini->modified(), modified);
    }

    void versionText()
    {
        QCOMPARE(StartUp::versionText(), QStringLiteral("VER=6.1.0\nBIT=64bit\n"));
        IniMng::instance()->setString(IniKey::VERSION, "9.9");
        QCOMPARE(StartUp::versionText(), QStringLiteral("VER=9.9\nBIT=64bit\n"));
    }

    // --- dust folders ---

    void existingDustFolderKept()
    {
        QVERIFY(QDir().mkpath(path("cwd/mydust")));
        QVERIFY(QDir::setCurrent(path("cwd")));
        IniMng::instance()->setString(IniKey::DUST_PATH, "./sub/../mydust");
        StartUp::resolveDustFolders(path("prog"));
        const QString dust = IniMng::getString(IniKey::DUST_PATH);
        QCOMPARE(dust, path("cwd/mydust"));
        QVERIFY(!QFileInfo::exists(path("prog/dust")));
        // the same folder relative to the mount point of its file system
        const QString rel = IniMng::getString(IniKey::DRIVE_DUST_PATH);
        QVERIFY(!rel.isEmpty());
        QVERIFY(!rel.startsWith('/'));
        QVERIFY(!rel.startsWith(".."));
        const QString root = Platform::mountRoot(dust);
        QCOMPARE(QDir::cleanPath(root + '/' + rel), QFileInfo(dust).canonicalFilePath());
    }

    // The dust folder becomes a dust box (its marker) when start-up makes it or finds it empty;
    // a folder that holds entries without the marker may be the user's and stays unmarked.
    void dustFolderMarked_data()
    {
        QTest::addColumn<QString>("setting");    // relative to the test folder
        QTest::addColumn<QStringList>("before"); // entries of that folder; "-" missing
        QTest::addColumn<QString>("folder");     // the dust folder afterwards
        QTest::addColumn<bool>("marked");
        QTest::newRow("made in the program folder") << "nowhere" << QStringList{"-"} << "prog/dust" << true;
        QTest::newRow("existing empty folder") << "mydust" << QStringList() << "mydust" << true;
        QTest::newRow("a user's folder with files") << "photos" << QStringList{"a.jpg", "b.jpg"} << "photos" << false;
        QTest::newRow("a marked box with files")
            << "olddust" << QStringList{".ruvo_dust", "a.jpg"} << "olddust" << true;
    }
    void dustFolderMarked()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, before);
        QFETCH(QString, folder);
        QFETCH(bool, marked);
        QVERIFY(QDir().mkpath(path("prog")));
        if (before != QStringList{"-"}) {
            QVERIFY(QDir().mkpath(path(setting)));
            for (const QString& n : before)
                QVERIFY(TestSupport::writeFile(path(setting + "/" + n), "x"));
        }
        IniMng::instance()->setString(IniKey::DUST_PATH, path(setting));
        StartUp::resolveDustFolders(path("prog"));
        QCOMPARE(IniMng::getString(IniKey::DUST_PATH), path(folder));
        QCOMPARE(DustBox::isMarked(path(folder)), marked);
        for (const QString& n : before)
            if (n != "-")
                QVERIFY(QFileInfo::exists(path(setting + "/" + n)));
    }

    void missingDustFolderMadeInProgramFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("missing folder") << "./nowhere";
        QTest::newRow("empty setting is not the current folder") << "";
        QTest::newRow("a file is no folder") << "afile";
    }
    void missingDustFolderMadeInProgramFolder()
    {
        QFETCH(QString, setting);
        QVERIFY(TestSupport::writeFile(path("cwd/afile"), "x"));
        QVERIFY(QDir().mkpath(path("prog")));
        QVERIFY(QDir::setCurrent(path("cwd")));
        IniMng::instance()->setString(IniKey::DUST_PATH, setting);
        StartUp::resolveDustFolders(path("prog"));
        QCOMPARE(IniMng::getString(IniKey::DUST_PATH), path("prog/dust"));
        QVERIFY(QFileInfo(path("prog/dust")).isDir());
        const QString rel = IniMng::getString(IniKey::DRIVE_DUST_PATH);
        QCOMPARE(QDir::cleanPath(Platform::mountRoot(path("prog/dust")) + '/' + rel),
                 QFileInfo(path("prog/dust")).canonicalFilePath());
        QCOMPARE(TestSupport::readFile(path("cwd/afile")), QByteArray("x"));
    }

    void programDustFolderAlreadyThere()
    {
        QVERIFY(QDir().mkpath(path("prog/dust")));
        QVERIFY(QDir::setCurrent(dir->path()));
        IniMng::instance()->setString(IniKey::DUST_PATH, "./nowhere");
        StartUp::resolveDustFolders(path("prog"));
        QCOMPARE(IniMng::getString(IniKey::DUST_PATH), path("prog/dust"));
        QCOMPARE(IniMng::getString(IniKey::DRIVE_DUST_PATH), QStringLiteral("temp_dust"));
    }

    // The program's folder cannot hold a dust folder: a folder of our own inside the temporary
    // folder is used, never the temporary folder itself (emptying the dust box would wipe it).
    void dustFallbackInsideTemporaryFolder()
    {
        QVERIFY(TestSupport::writeFile(path("prog"), "not a folder"));
        QVERIFY(QDir().mkpath(path("tmp")));
        QVERIFY(TestSupport::writeFile(path("tmp/other.txt"), "someone's file"));
        QVERIFY(QDir::setCurrent(dir->path()));
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldUser = qgetenv("USER");
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
        qputenv("USER", "tester");
        IniMng::instance()->setString(IniKey::DUST_PATH, "./nowhere");
        StartUp::resolveDustFolders(path("prog"));
        const QString dust = IniMng::getString(IniKey::DUST_PATH);
        qputenv("TMPDIR", oldTmp);
        qputenv("USER", oldUser);
        QCOMPARE(dust, path("tmp/ruvo-dust-tester"));
        QVERIFY(QFileInfo(dust).isDir());
        QCOMPARE(IniMng::getString(IniKey::DRIVE_DUST_PATH), QStringLiteral("temp_dust"));
        QCOMPARE(TestSupport::readFile(path("prog")), QByteArray("not a folder"));
    }

    void dustFallbackIgnoresPlantedLink()
    {
        QVERIFY(QDir().mkpath(path("tmp")));
        QVERIFY(QDir().mkpath(path("victim")));
        QVERIFY(TestSupport::writeFile(path("victim/keep.txt"), "keep"));
        QVERIFY(QFile::link(path("victim"), path("tmp/ruvo-dust-tester")));
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldUser = qgetenv("USER");
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
        qputenv("USER", "tester");
        const QString dust = StartUp::fallbackDustFolder();
        qputenv("TMPDIR", oldTmp);
        qputenv("USER", oldUser);
        QVERIFY(dust.startsWith(path("tmp/ruvo-dust-tester-")));
        QVERIFY(QFileInfo(dust).isDir());
        QVERIFY(!QFileInfo(dust).isSymLink());
        QCOMPARE(QDir(dust).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void pathBelowMountRoot()
    {
        const QString root = Platform::mountRoot(dir->path());
        QCOMPARE(StartUp::pathBelowMountRoot(root), QString());
        QVERIFY(QDir().mkpath(path("a/b")));
        const QString real = QFileInfo(path("a/b")).canonicalFilePath();
        const QString rel = StartUp::pathBelowMountRoot(path("a/b"));
        QVERIFY(rel.endsWith("a/b"));
        QCOMPARE(QDir::cleanPath(root + '/' + rel), real);
        // through a link: the real folder decides
        QVERIFY(QFile::link(path("a"), path("link")));
        QCOMPARE(StartUp::pathBelowMountRoot(path("link/b")), rel);
    }

    // --- catalogues ---

    void catalogueFor_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("qm");
        const QLocale ja(QLocale::Japanese, QLocale::Japan);
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("ja on any system") << "ja" << en << ":/ruvo_ja.qm";
        QTest::newRow("JA in capitals") << "JA" << de << ":/ruvo_ja.qm";
        QTest::newRow("en on a Japanese system") << "en" << ja << ":/ruvo_en.qm";
        QTest::newRow("unknown on a Japanese system") << "fr" << ja << ":/ruvo_ja.qm";
        QTest::newRow("unknown elsewhere") << "fr" << de << ":/ruvo_en.qm";
        QTest::newRow("empty on a Japanese system") << "" << ja << ":/ruvo_ja.qm";
        QTest::newRow("empty elsewhere") << "" << en << ":/ruvo_en.qm";
        QTest::newRow("a path is no catalogue") << "ja.qm/../ja" << de << ":/ruvo_en.qm";
    }
    void catalogueFor()
    {
        QFETCH(QString, lang);
        QFETCH(QLocale, locale);
        QFETCH(QString, qm);
        QVERIFY(QFileInfo(":/ruvo_ja.qm").isFile());
        QVERIFY(QFileInfo(":/ruvo_en.qm").isFile());
        QCOMPARE(StartUp::catalogueFor(lang, locale), qm);
    }

    void installTranslatorsFollowsLang()
    {
        IniMng::instance()->setString(IniKey::LANG, "EN");
        QCOMPARE(StartUp::installTranslators(QCoreApplication::instance()), QStringLiteral(":/ruvo_en.qm"));
        QCOMPARE(IniMng::getString(IniKey::LANG), QStringLiteral("EN")); // the setting stays
    }

    // Qt's own dialog texts follow LANG, whatever the system's locale says
    void qtCatalogueFollowsLang_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("yes");
        QTest::newRow("ja") << "ja" << QStringLiteral("キャンセル") << QStringLiteral("はい(&Y)");
        QTest::newRow("en") << "en"
                            << "Cancel"
                            << "&Yes";
    }
    void qtCatalogueFollowsLang()
    {
        QFETCH(QString, lang);
        QFETCH(QString, cancel);
        QFETCH(QString, yes);
        if (lang == "ja" && !QFile::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
            QSKIP("Qt's Japanese catalogue is not installed (qttranslations5-l10n)");
        QCoreApplication* app = QCoreApplication::instance();
        qDeleteAll(app->findChildren<QTranslator*>()); // a deleted translator is uninstalled
        IniMng::instance()->setString(IniKey::LANG, lang);
        StartUp::installTranslators(app);
        // the texts Qt's message boxes and dialog buttons show
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
        qDeleteAll(app->findChildren<QTranslator*>());
    }

    // --- the program ---

    void programPrintsVersionWithoutDisplay()
    {
        QVERIFY(TestSupport::writeFile(path("ruvo.ini"), "[General]\nDUST_PATH=" + path("dust").toUtf8() + "\n"));
        QVERIFY(QDir().mkpath(path("dust")));
        QByteArray out;
        int code = -2;
        QVERIFY(runRuvo({"-ini", "ruvo.ini", "-v"}, dir->path(), out, code));
        QCOMPARE(out, QByteArray("VER=6.1.0\nBIT=64bit\n"));
        QCOMPARE(code, 0);
        QVERIFY(!QFile::exists(path("log.txt")));
    }

    // "-v" ends after the ini load, the log header and the dust folder: "-log" before it
    // writes the header, and a missing dust folder is made. An installed copy does both in the
    // user's folders and writes nothing beside its program; a build keeps its dust box there.
    void programVersionWritesLogAndDust_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("ini"); // where an ini file is found: "" none, "home" the user's, "cwd" -ini's
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("log");  // the log with the header, "" none
        QTest::addColumn<QString>("dust"); // the dust folder made
        const QString userDust = "home/.local/share/ruvo/dust";
        QTest::newRow("build") << "build"
                               << "" << QStringList{"-v"} << ""
                               << "build/dust";
        QTest::newRow("build, default log") << "build"
                                            << "" << QStringList{"-log", "-v"} << "cwd/log.txt"
                                            << "build/dust";
        QTest::newRow("build, named log and ini")
            << "build"
            << "cwd" << QStringList{"-log", "l.txt", "-ini", "r.ini", "-v"} << "cwd/l.txt"
            << "build/dust";
        QTest::newRow("installed") << "installed"
                                   << "" << QStringList{"-v"} << "" << userDust;
        QTest::newRow("installed, default log")
            << "installed"
            << "" << QStringList{"-v", "-log"} << "home/.local/share/ruvo/log.txt" << userDust;
        QTest::newRow("installed, with its settings")
            << "installed"
            << "home" << QStringList{"-log", "-v"} << "home/.local/share/ruvo/log.txt" << userDust;
        QTest::newRow("installed, named log and ini")
            << "installed"
            << "cwd" << QStringList{"-ini", "r.ini", "-log", "sub/l.txt", "-v"} << "cwd/sub/l.txt" << userDust;
    }
    void programVersionWritesLogAndDust()
    {
        QFETCH(QString, layout);
        QFETCH(QString, ini);
        QFETCH(QStringList, args);
        QFETCH(QString, log);
        QFETCH(QString, dust);
        const QString program = makeLayout(layout);
        QVERIFY(!program.isEmpty());
        const QString bin = QFileInfo(program).path();
        QVERIFY(QDir().mkpath(path("cwd/sub")));
        // a dust folder that is missing
        const QByteArray settings = "[General]\nVERSION=7.7\nDUST_PATH=" + QFile::encodeName(path("nowhere")) + "\n";
        if (ini == "home")
            QVERIFY(TestSupport::writeFile(path("home/.config/ruvo/ruvo.ini"), settings));
        else if (ini == "cwd")
            QVERIFY(TestSupport::writeFile(path("cwd/r.ini"), settings));
        const QString version = ini.isEmpty() ? QStringLiteral("6.1.0") : QStringLiteral("7.7");
        const QStringList programFolder = layout == "installed" ? listing(bin) : QStringList();
        QByteArray out;
        int code = -2;
        QVERIFY(runRuvo(args, path("cwd"), out, code, program));
        QCOMPARE(out, "VER=" + version.toUtf8() + "\nBIT=64bit\n");
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(path(dust)).isDir());
        QVERIFY(DustBox::isMarked(path(dust)));
        QVERIFY(!QFileInfo::exists(path("nowhere")));
        if (log.isEmpty()) {
            QVERIFY(!QFileInfo::exists(path("cwd/log.txt")));
            QVERIFY(!QFileInfo::exists(path("home/.local/share/ruvo/log.txt")));
        } else {
            checkHeader(fileLines(path(log)), 0, version);
        }
        if (layout == "installed")
            QCOMPARE(listing(bin), programFolder);
        // the version only asks: the settings are not written
        QVERIFY(!QFileInfo::exists(path("home/.config/ruvo/ruvo.ini")) || ini == "home");
        QVERIFY(!QFileInfo::exists(path("build/ruvo.ini")));
    }

    // A count from the ini file that would hold the start for ever (one menu action per recent
    // file) is brought into range and logged: the window opens and the batch closes it.
    void programStartsWithHugeCounts()
    {
        const QByteArray huge = "2147483647";
        QByteArray settings = "[General]\nLANG=en\nDUST_PATH=" + QFile::encodeName(path("dust")) + "\n";
        for (const char* key : {"RECENT_FILE_MAX", "THREAD_BUFSIZE_NODE", "CMD_STACK_SIZE", "N_CACHE_BLOCK",
                                "VIEW_THUMBNAIL_SIZE_W", "MAINWINDOW_WIDTH", "OPT_FONT_POINTSIZE"})
            settings += QByteArray(key) + "=" + huge + "\n";
        QVERIFY(TestSupport::writeFile(path("ruvo.ini"), settings));
        QVERIFY(QDir().mkpath(path("dust")));
        QByteArray out;
        int code = -2;
        QVERIFY2(runRuvo({"-ini", "ruvo.ini", "-log", "l.txt", "-bcl", "exit"}, dir->path(), out, code),
                 "the start did not end");
        QCOMPARE(code, 0);
        const QString log = QString::fromLocal8Bit(TestSupport::readFile(path("l.txt")));
        QVERIFY2(log.contains("WARNING  Ini RECENT_FILE_MAX=2147483647 out of range (0 to 100), 100 used\n"),
                 qPrintable(log));
        QVERIFY2(log.contains("end at "), qPrintable(log));
    }

    // A path on the command line is decoded as file names are; one whose bytes are no text in
    // that encoding cannot be named: it is refused and said, and no file of another name is
    // read or written in its place.
    void programRefusesNamesThatAreNoText_data()
    {
        QTest::addColumn<QByteArray>("args"); // for the shell: <dir> is the test's folder, <ff> the byte 0xff
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("code");
        QTest::newRow("-ini") << QByteArray("-ini <dir>/<ff>.ini -ddebug -bcl exit")
                              << "ruvo: ini <dir>/\\xff.ini not read: its name is no text in the file-name encoding; "
                                 "the settings are not saved"
                              << 0;
        QTest::newRow("-log") << QByteArray("-ini <dir>/r.ini -log <dir>/<ff>.log -bcl exit")
                              << "ruvo: log <dir>/\\xff.log not opened: its name is no text in the file-name encoding"
                              << 0;
        QTest::newRow("save") << QByteArray("-ini <dir>/r.ini -bcl cm,0,s,<dir>/<ff>,exit")
                              << "ruvo: batch word \"s\" refused: the name <dir>/\\xff is no text in the file-name "
                                 "encoding; skipped"
                              << 1;
        QTest::newRow("load") << QByteArray("-ini <dir>/r.ini -bcl \"l,<dir>/<ff>.ini\",exit")
                              << "ruvo: batch word \"l\" refused: the name <dir>/\\xff.ini is no text in the "
                                 "file-name encoding; skipped"
                              << 1;
    }
    void programRefusesNamesThatAreNoText()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, said);
        QFETCH(int, code);
        const QByteArray raw = QFile::encodeName(dir->path());
        const QByteArray text = "[General]\nLANG=en\nDUST_PATH=" + QFile::encodeName(path("dust")) + "\n";
        QVERIFY(writeRaw(raw + "/\xff.ini", text));
        // the temporary folder cannot remove a name that no QString holds
        struct Unlink
        {
            QByteArray fpath;
            ~Unlink() { ::unlink(fpath.constData()); }
        } unlinkAtEnd{raw + "/\xff.ini"};
        QVERIFY(TestSupport::writeFile(path("r.ini"), text));
        QVERIFY(QDir().mkpath(path("dust")));
        QVERIFY(QDir().mkpath(path("home")));
        QVERIFY(QDir().mkpath(path("runtime")));
        const QList<QByteArray> before = rawNames(raw);
        args.replace("<dir>", raw);
        args.replace("<ff>", "$(printf '\\377')");
        QByteArray out;
        int exitCode = -2;
        // the shell's printf makes the byte, which no QString argument could carry
        QVERIFY(runRuvo({"-c", "exec \"$0\" " + QString::fromLatin1(args), QStringLiteral(RUVO_EXE)}, dir->path(), out,
                        exitCode, QStringLiteral("/bin/sh")));
        const QString err = QString::fromLocal8Bit(lastErr);
        QVERIFY2(err.contains(QString(said).replace("<dir>", dir->path()) + "\n"), qPrintable(err));
        QCOMPARE(exitCode, code);
        // nothing was made in the folder, and the file that was named is as it was
        QCOMPARE(rawNames(raw), before);
        QCOMPARE(readRaw(raw + "/\xff.ini"), text);
    }

    // "-ini" and "-log" naming fifos: the start neither waits on them nor writes into them,
    // and says so on stderr.
    void programWithFifosForIniAndLog()
    {
        const QString program = makeLayout("build");
        QVERIFY(!program.isEmpty());
        QVERIFY(TestSupport::makeFifo(path("r.ini")));
        QVERIFY(TestSupport::makeFifo(path("l.txt")));
        QByteArray out, err;
        int code = -2;
        QVERIFY(runRuvo({"-log", "l.txt", "-ini", "r.ini", "-bcl", "exit"}, dir->path(), out, code, program, &err));
        QCOMPARE(code, 0);
        const QString said = QString::fromLocal8Bit(err);
        QVERIFY2(said.contains("ruvo: ini " + path("r.ini") + " not read: not a regular file"), qPrintable(said));
        QVERIFY2(said.contains("ruvo: log l.txt not opened: not a regular file"), qPrintable(said));
        QCOMPARE(Platform::statEntry(path("r.ini")).kind, Platform::EntryKind::Special);
        QCOMPARE(Platform::statEntry(path("l.txt")).kind, Platform::EntryKind::Special);
    }

    // An installed copy (its manual in P/share/ruvo beside P/bin), writable folder or not, and
    // a copy in a folder it may not write keep their settings, cache, dust box and default log in
    // the user's folders, and find their settings there at the next start; nothing is written
    // beside the program or into the current folder.
    void programKeepsItsFilesPerUser_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("writable"); // the program's folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "build" << false << "the program's folder is not writable";
        QTest::newRow("installed, writable folder")
            << "installed" << true << "an installed copy keeps its files in the user's folders";
        QTest::newRow("installed, read-only folder")
            << "installed" << false << "an installed copy keeps its files in the user's folders";
    }
    void programKeepsItsFilesPerUser()
    {
        QFETCH(QString, layout);
        QFETCH(bool, writable);
        QFETCH(QString, reason);
        const QString program = makeLayout(layout);
        QVERIFY(!program.isEmpty());
        const QString bin = QFileInfo(program).path();
        QVERIFY(QDir().mkpath(path("cwd")));
        const QStringList programFolder =
            QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!writable)
            QVERIFY(QFile::setPermissions(bin, readOnly));
        QByteArray out;
        int code = -2;
        // the first start changes a setting that the close saves
        const bool ran = runRuvo({"-ddebug", "-bcl", "exit", "-log"}, path("cwd"), out, code, program);
        // the second changes another one: its save writes back what it loaded
        const bool ranAgain = runRuvo({"-bcl", "cm,1,exit"}, path("cwd"), out, code, program);
        QFile::setPermissions(bin, readOnly | QFile::WriteOwner | QFile::WriteUser);
        QVERIFY(ran && ranAgain);
        QCOMPARE(code, 0);
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 programFolder);
        QCOMPARE(QDir(path("cwd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        const QString ini = path("home/.config/ruvo/ruvo.ini");
        const QByteArray text = TestSupport::readFile(ini);
        QVERIFY2(text.contains("\nDDEBUG=true\n"), text.constData());
        QVERIFY2(text.contains("\nI_MODE=1\n"), text.constData());
        QVERIFY2(text.contains("\nDUST_PATH=" + QFile::encodeName(path("home/.local/share/ruvo/dust")) + "\n"),
                 text.constData());
        QVERIFY(QFileInfo(path("home/.local/share/ruvo/dust")).isDir());
        QVERIFY(QFileInfo(path("home/.cache/ruvo")).isDir());
        const QStringList log = fileLines(path("home/.local/share/ruvo/log.txt"));
        checkHeader(log, 0);
        QVERIFY2(log.value(4).startsWith("INFO     " + reason + ": settings in " + path("home/.config/ruvo")),
                 qPrintable(log.value(4)));
        QCOMPARE(QFileInfo(path("home/.config/ruvo")).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // Without a display the window would run unseen until killed: the program says why it does
    // not start and ends with 1; batch words that end with exit still run (the rest of this
    // test class relies on that).
    void programWindowWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("the window") << QStringList{"-ini", "ruvo.ini"} << 1;
        QTest::newRow("batch words without exit") << QStringList{"-ini", "ruvo.ini", "-bcl", "cl"} << 1;
        QTest::newRow("batch words ending with exit") << QStringList{"-ini", "ruvo.ini", "-bcl", "cl,exit"} << 0;
    }
    void programWindowWithoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QVERIFY(TestSupport::writeFile(path("ruvo.ini"), "[General]\nDUST_PATH=" + path("dust").toUtf8() + "\n"));
        QVERIFY(QDir().mkpath(path("dust")));
        QByteArray out;
        int exitCode = -2;
        QVERIFY2(runRuvo(args, dir->path(), out, exitCode), "the program did not end");
        QCOMPARE(exitCode, code);
        QCOMPARE(lastErr.contains("the window needs a display"), code == 1);
    }

    // "-log -bcl ..." logs to the default log.txt and runs the batch words; no file "-bcl".
    void programLogBeforeAnotherOption()
    {
        QVERIFY(TestSupport::writeFile(path("ruvo.ini"), "[General]\nDUST_PATH=" + path("dust").toUtf8() + "\n"));
        QVERIFY(QDir().mkpath(path("dust")));
        // a copy in a folder that it may write, as a build is: the default log then goes to
        // the current folder (a built program in a read-only checkout puts it in the user's
        // data folder)
        const QString program = makeLayout("build");
        QVERIFY(!program.isEmpty());
        QByteArray out;
        int code = -2;
        QVERIFY(runRuvo({"-ini", "ruvo.ini", "-log", "-bcl", "exit"}, dir->path(), out, code, program));
        QCOMPARE(code, 0);
        QVERIFY(!QFileInfo::exists(path("-bcl")));
        const QStringList lines = fileLines(path("log.txt"));
        QVERIFY(lines.size() >= 4);
        checkHeader(lines, 0);
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "TestStartUp.moc"
