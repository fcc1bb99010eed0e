// The log file: prefixes, the B_LOG gate, appending, the first file staying, threads.
#include "core/AuxLog.h"
#include "core/IniMng.h"

#include "support/HostileTree.h"
#include "support/StderrCapture.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using Writer = std::function<void(const QString&)>;
// Registers the std::function type with Qt's meta-type system, so that a Writer can travel through
// a QVariant, as addColumn<Writer> and QFETCH need in the lineFormat pair.
Q_DECLARE_METATYPE(Writer)

class TestAuxLog : public QObject
{
    Q_OBJECT
private:
    // Owned by the test object and made anew by init() for each test function and data row, so no
    // row finds log files of another.
    QTemporaryDir* dir = nullptr;
    QString path(const QString& name) const { return dir->filePath(name); }
    // The gate is a setting and not a call on AuxLog, so the tests open and shut it through the
    // IniMng singleton.
    static void setLog(bool on) { IniMng::instance()->setBool(IniKey::B_LOG, on); }

private slots:
    // Qt Test calls this before each test function and before each data row. The settings are
    // released first and B_LOG is set afterwards; the other way round the release would come after
    // the setting.
    void init()
    {
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
        IniMng::release();
        setLog(true);
    }
    // Runs even when a check in the test failed. The log has to be closed here, because an init()
    // while a log is set keeps the first file, and the next test would then write into this test's
    // folder. Closing also comes before the folder is deleted.
    void cleanup()
    {
        AuxLog::close();
        IniMng::release();
        delete dir;
        dir = nullptr;
    }

    // The functions are wrapped in Writer by hand because the type put into a row must be the type
    // of its column. The last row shows that blanks are not trimmed: the prefix "INFO" with five
    // blanks, followed by text starting with two, gives seven blanks before the "a".
    void lineFormat_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("info") << Writer(&AuxLog::info) << "start at x" << QByteArray("INFO     start at x\n");
        QTest::newRow("warning") << Writer(&AuxLog::warning) << "Failed detect"
                                 << QByteArray("WARNING  Failed detect\n");
        QTest::newRow("error") << Writer(&AuxLog::error) << "Failed new Edge()"
                               << QByteArray("ERROR    Failed new Edge()\n");
        QTest::newRow("plain") << Writer(&AuxLog::plain) << "no prefix" << QByteArray("no prefix\n");
        QTest::newRow("plain empty") << Writer(&AuxLog::plain) << "" << QByteArray("\n");
        QTest::newRow("text kept as given") << Writer(&AuxLog::info) << "  a\tb  " << QByteArray("INFO       a\tb  \n");
    }
    // The text is written twice and the file read after both calls: the first reading proves the
    // flush, the second that a further line is added behind the first.
    void lineFormat()
    {
        QFETCH(Writer, write);
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        AuxLog::init(path("log.txt"));
        write(text);
        // flushed: readable as soon as the call returns, with the log still open
        QCOMPARE(TestSupport::readFile(path("log.txt")), line);
        write(text);
        QCOMPARE(TestSupport::readFile(path("log.txt")), line + line);
    }

    // Equal widths make the texts of different levels start in the same column, and
    // linesFromThreadsStayWhole() relies on the nine when it cuts the prefix off. Plain has no
    // prefix.
    void prefixesAreNineCharacters()
    {
        QCOMPARE(AuxLog::prefix(AuxLog::Debug), QStringLiteral("DEBUG    "));
        QCOMPARE(AuxLog::prefix(AuxLog::Info), QStringLiteral("INFO     "));
        QCOMPARE(AuxLog::prefix(AuxLog::Warning), QStringLiteral("WARNING  "));
        QCOMPARE(AuxLog::prefix(AuxLog::Error), QStringLiteral("ERROR    "));
        QCOMPARE(AuxLog::prefix(AuxLog::Critical), QStringLiteral("CRITICAL "));
        QCOMPARE(AuxLog::prefix(AuxLog::Plain), QString());
    }

    // B_LOG is switched while the log is open, which shows that it is read at the time of writing.
    // Lines written while it is off are dropped and not kept for later: of a to g, just e and g
    // arrive.
    void gateByB_LOG()
    {
        AuxLog::init(path("log.txt"));
        setLog(false);
        AuxLog::info("a");
        AuxLog::warning("b");
        AuxLog::error("c");
        AuxLog::plain("d");
        QCOMPARE(TestSupport::readFile(path("log.txt")), QByteArray());
        setLog(true);
        AuxLog::info("e");
        setLog(false);
        AuxLog::info("f");
        setLog(true);
        AuxLog::error("g");
        QCOMPARE(TestSupport::readFile(path("log.txt")), QByteArray("INFO     e\nERROR    g\n"));
    }

    // The second init() is ignored while a log is set, and its file is not even created.
    void secondInitKeepsFirstFile()
    {
        AuxLog::init(path("first.txt"));
        AuxLog::init(path("second.txt"));
        AuxLog::info("x");
        QCOMPARE(TestSupport::readFile(path("first.txt")), QByteArray("INFO     x\n"));
        QVERIFY(!QFile::exists(path("second.txt")));
    }

    void noLogWritesNothing()
    {
        AuxLog::info("before init"); // must not fail
        AuxLog::plain("");
        AuxLog::init(path("log.txt"));
        AuxLog::info("kept");
        AuxLog::close();
        AuxLog::info("after close");
        AuxLog::close(); // twice is harmless
        QCOMPARE(TestSupport::readFile(path("log.txt")), QByteArray("INFO     kept\n"));
        // a later init starts afresh, with another file
        AuxLog::init(path("again.txt"));
        AuxLog::info("y");
        QCOMPARE(TestSupport::readFile(path("again.txt")), QByteArray("INFO     y\n"));
        QCOMPARE(TestSupport::readFile(path("log.txt")), QByteArray("INFO     kept\n"));
    }

    // Neither the log file nor its missing parent folders are created; looking for "no", the
    // topmost of them, covers the whole chain.
    void unopenableFile()
    {
        const QString missing = path("no/such/folder/log.txt");
        AuxLog::init(missing);
        AuxLog::info("x");
        AuxLog::error("y");
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!QFileInfo::exists(path("no")));
        // the failed log still counts as the log: a second init does not replace it
        AuxLog::init(path("log.txt"));
        AuxLog::info("z");
        QVERIFY(!QFile::exists(path("log.txt")));
    }

    // The empty plain line separates the two runs, which is why two line ends follow each other in
    // the expected bytes.
    void appendsToExistingFile()
    {
        QVERIFY(TestSupport::writeFile(path("log.txt"), "INFO     earlier run\n"));
        AuxLog::init(path("log.txt"));
        AuxLog::plain("");
        AuxLog::info("later run");
        QCOMPARE(TestSupport::readFile(path("log.txt")), QByteArray("INFO     earlier run\n\nINFO     later run\n"));
    }

    // Lines written by several threads at once never mix.
    void linesFromThreadsStayWhole()
    {
        AuxLog::init(path("log.txt"));
        const int nThread = 6;
        const int nLine = 300;
        QList<QThread*> threads;
        for (int t = 0; t < nThread; ++t) {
            // The thread number is captured by value, because the loop variable is gone by the
            // time the threads start. nLine needs no capture, being a constant.
            threads << QThread::create([t] {
                for (int i = 0; i < nLine; ++i) {
                    // Odd lines are errors and even ones infos, so that the prefix can later be
                    // checked against the line number.
                    if (i % 2)
                        AuxLog::error(QStringLiteral("thread %1 line %2 ").arg(t).arg(i).repeated(5));
                    else
                        AuxLog::info(QStringLiteral("thread %1 line %2 ").arg(t).arg(i).repeated(5));
                }
            });
        }
        // Started in a loop of their own, after all have been created, so that their writing
        // overlaps as much as possible.
        for (QThread* th : threads)
            th->start();
        for (QThread* th : threads) {
            QVERIFY(th->wait(20000));
            delete th;
        }
        const QList<QByteArray> lines = TestSupport::readFile(path("log.txt")).split('\n');
        // With 6 threads of 300 lines there are 1800 line ends, and splitting at them gives 1801
        // pieces, the last one empty.
        QCOMPARE(lines.size(), nThread * nLine + 1);
        QVERIFY(lines.last().isEmpty());
        QSet<QByteArray> seen;
        for (int k = 0; k + 1 < lines.size(); ++k) {
            const QByteArray& line = lines.at(k);
            const bool isInfo = line.startsWith("INFO     ");
            QVERIFY2(isInfo || line.startsWith("ERROR    "), line.constData());
            const QByteArray body = line.mid(9);
            const QList<QByteArray> words = body.split(' ');
            QCOMPARE(words.size(), 21); // five repetitions of "thread t line i " and the end
            // Rebuilds one repetition from the numbers in the first; if a piece of another
            // thread's line had slipped in, the fivefold unit would differ from the body.
            const QByteArray unit = "thread " + words.at(1) + " line " + words.at(3) + " ";
            QCOMPARE(body, unit.repeated(5));
            QCOMPARE(words.at(3).toInt() % 2 == 0, isInfo);
            seen.insert(body);
        }
        // Thread and line number make each body unique, so 1800 different bodies in 1800 lines
        // mean that none was lost or written twice.
        QCOMPARE(seen.size(), nThread * nLine);
    }

    // A log named by a fifo or a device is refused at once, said on stderr, and the program
    // goes on without a log.
    void logThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("device") << "device";
    }
    void logThatIsNoRegularFile()
    {
        QFETCH(QString, kind);
        const QString log = path("log.txt");
        const QByteArray native = QFile::encodeName(log);
        if (kind == "device") {
            // a private node with the numbers of the null device, never the system's own
            if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else {
            QVERIFY(TestSupport::makeFifo(log));
        }
        // a reader of the fifo, so that a log that does open it would have lines to give
        const int reader = kind == "fifo" ? ::open(native.constData(), O_RDONLY | O_NONBLOCK) : -1;
        QString said;
        {
            TestSupport::StderrCapture err(path("stderr.txt"));
            // Opening a fifo can wait without end for the other side, so init() is given a limit
            // of 5000 instead of being called directly.
            QVERIFY(TestSupport::returnsWithin(5000, [&] { AuxLog::init(log); }, {log}));
            AuxLog::info("a line");
            said = err.text();
        }
        // The captured text covers the info() call too, so the exact comparison also shows that a
        // line without a log adds no second message.
        QCOMPARE(said, "ruvo: log " + log + " not opened: not a regular file; running without a log\n");
        if (reader >= 0) {
            char buf[64];
            // Reading gives 0, the end of file, when a fifo is empty and has no writer. Lines in
            // it would give a positive count, and a writer still holding it open would give -1.
            QCOMPARE(::read(reader, buf, sizeof(buf)), ssize_t(0));
            ::close(reader);
        }
        // lstat looks at the name itself: the fifo or device is still there and was not replaced
        // by a regular file.
        struct stat st;
        QCOMPARE(::lstat(native.constData(), &st), 0);
        QCOMPARE(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode), true);
    }
};

QTEST_GUILESS_MAIN(TestAuxLog)
#include "TestAuxLog.moc"
