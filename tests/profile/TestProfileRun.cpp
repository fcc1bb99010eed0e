// Evaluation runs of the three kinds over a generated folder: a picture, two byte copies of it
// (one in a sub-folder), a re-encoding, a resized copy and two unrelated pictures, with
// right-answer and similar-answer files beside them. The runs are checked line by line on
// their output and error streams and in their report files; one case runs the program itself
// without a display.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "profile/ProfileAux.h"

#include "support/PhotoFixture.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

using TestSupport::readFile;
using TestSupport::writeFile;

// The lines of a text, without the empty piece after a final line end.
QStringList linesOf(const QString& text)
{
    // Splitting an empty text gives one empty piece, so without the next check a silent stream
    // would count as one line instead of none.
    QStringList lines = text.split(QLatin1Char('\n'));
    // Just one empty piece goes. A text ending in "a\n\n" splits into "a", "" and "" and keeps "a"
    // and "", so an empty line that was really written stays visible to the comparisons.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The build time changes from run to run: its value becomes "T" once it has been checked to
// be a number of seconds; the source line number of the slot failure becomes "#".
QStringList normalised(QStringList lines)
{
    // The optional group takes in the two leading blanks of the line on the output stream. The
    // same line in a report has none, and group 1 puts back whatever was there.
    static const QRegularExpression time(QStringLiteral("^(  )?addDataTime\\[s\\],(.*)$"));
    static const QRegularExpression line(QStringLiteral(" L:\\d+$"));
    for (QString& l : lines) {
        const QRegularExpressionMatch m = time.match(l);
        if (m.hasMatch()) {
            bool ok = false;
            const double t = m.captured(2).toDouble(&ok);
            // A value that is not a number, or is negative, leaves the line as it is. The
            // comparison with "T" then fails and shows the offending text.
            if (ok && t >= 0.0)
                l = m.captured(1) + QStringLiteral("addDataTime[s],T");
        }
        // This runs on each line, whether or not it held a time; a line without " L:" and digits
        // at its end is unchanged.
        l.replace(line, QStringLiteral(" L:#"));
    }
    return lines;
}

// What one in-process run left behind, already normalised. The two streams are kept apart, so the
// order of a line in one against a line in the other cannot be checked from here.
struct Outcome
{
    QStringList out;
    QStringList err;
    QStringList report; // the report file's lines, when a report path was given
};

} // namespace

// The picture folder is built once and shared by the cases, which must leave it as it is: the
// counts of 7 nodes and 3 equal-byte edges are expected throughout. Reports, saved data and extra
// folders go beside it under tmp. Most cases call ProfileAux::runProfile through run(); the
// program... cases start the real executable through runProgram().
class TestProfileRun : public QObject
{
    Q_OBJECT
private:
    // Holds the files of all cases and is deleted with its content when the test object is
    // destroyed.
    QTemporaryDir tmp;
    // A subfolder of tmp, so that files written directly into tmp by one case are not inside the
    // folder searched by the next.
    QString imgs; // the target folder

    QString img(const QString& name) const { return imgs + QLatin1Char('/') + name; }
    QString key(const QString& a, const QString& b) const { return ProfileAux::pairKey(img(a), img(b)); }

    // "@" in a word stands for the target folder.
    QStringList expand(QStringList words) const
    {
        // The list is a copy, so the caller's words keep their "@". Expected lines go through the
        // same function, which lets a data table be written before the random folder name matters.
        for (QString& w : words)
            w.replace(QLatin1Char('@'), imgs);
        return words;
    }

    // The number of search workers of the next runs.
    static void setWorkers(int n)
    {
        // Both settings are written each time, so a count of 1 also turns the switch off again
        // after a row with 8. Call this before run().
        IniMng::instance()->setBool(IniKey::BUN, n > 1);
        IniMng::instance()->setInt(IniKey::N_THREAD, n);
    }

    // The seven header lines of a report, for a run scored against right.txt and simi.txt (or
    // against nothing) without -bootforce and -edgeLine.
    QStringList reportHeader(const QString& mode, bool scored, const QString& loadEdge = QString()) const
    {
        // The position of these lines matters to callers: index 4 is "bBootForce", index 5 is
        // "edgeLine". A build report of the bf kind adds three lines (time, nodes, edges), so its
        // first edge line is at index 7 + 3 = 10.
        return {mode,
                "ansRight," + (scored ? img("right.txt") : QString()),
                "ansSimi," + (scored ? img("simi.txt") : QString()),
                "loadEdge," + loadEdge,
                "bBootForce,0",
                "edgeLine,-1",
                ""};
    }

    Outcome run(const QStringList& args, const QString& reportPath = QString())
    {
        // The run writes into strings, so its messages can be compared without starting a process.
        // The words passed on begin with the kind, such as "bf", without "-prof".
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        ProfileAux::runProfile(expand(args), out, err);
        Outcome o;
        o.out = normalised(linesOf(outText));
        o.err = normalised(linesOf(errText));
        // The caller gives the same path here as after "-o" in the words. This one is not
        // expanded, so it must not contain "@". The file is read after the run has returned.
        if (!reportPath.isEmpty())
            o.report = normalised(linesOf(QString::fromLocal8Bit(readFile(reportPath))));
        return o;
    }

    // The lines of the report from index first to the "count," line (excluded), sorted.
    static QStringList edgeLines(const QStringList& report, int first)
    {
        // The lines keep the order they have in the report. If no "count," line follows,
        // everything up to the end of the report is taken.
        QStringList lines;
        for (int i = first; i < report.size() && !report.at(i).startsWith(QLatin1String("count,")); ++i)
            lines << report.at(i);
        // An empty line just before "count," is a separator, as the feature kinds write it, and
        // must not be counted as an edge.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        imgs = tmp.path() + QStringLiteral("/imgs");
        // Creates imgs on the way to its subfolder.
        QVERIFY(QDir().mkpath(imgs + QStringLiteral("/sub")));
        // The third argument sets the pictures apart: 1 for p1 and everything derived from it, 7
        // and 9 for the two unrelated ones.
        const QImage photo = PhotoFixture::photo(320, 240, 1);
        QVERIFY(photo.save(img("p1.jpg"), "JPG", 90));
        // The copies are written from the file's bytes instead of being encoded again, so their
        // digests equal that of p1.jpg whatever the JPEG encoder does.
        const QByteArray jpg = readFile(img("p1.jpg"));
        QVERIFY(writeFile(img("p1copy.jpg"), jpg));
        QVERIFY(writeFile(img("sub/p1copy2.jpg"), jpg));
        // Made from the picture in memory, not from p1.jpg. Its pixels lack the JPEG losses, which
        // is why the keypoint kind scores this pair 0.95 and not 1.00.
        QVERIFY(photo.save(img("p1.png"), "PNG"));
        // 160 x 120 keeps the 4:3 shape of 320 x 240, so ignoring the aspect ratio distorts
        // nothing.
        QVERIFY(photo.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(img("sub/p1small.jpg"), "JPG", 90));
        QVERIFY(PhotoFixture::photo(320, 240, 7).save(img("p7.png"), "PNG"));
        QVERIFY(PhotoFixture::photo(320, 240, 9).save(img("p9.jpg"), "JPG", 90));
        // the copy pair twice (one entry is left over), and a pair that names no image
        QVERIFY(writeFile(img("right.txt"), "#base,curpath\n"
                                            "p1copy.jpg,p1.jpg\n"
                                            "p1.jpg,p1.png\n"
                                            "p1.jpg,sub/p1small.jpg\n"
                                            "p1copy.jpg,gone.jpg\n"
                                            "p1.jpg,p1copy.jpg\n"));
        // one pair in both lists
        QVERIFY(writeFile(img("simi.txt"), "#base,curpath\np1copy.jpg,sub/p1copy2.jpg\np1.jpg,p1copy.jpg\n"));
        // The file lies one level above the pictures, yet pairMode() expects its names to resolve
        // to files in imgs. The three pairs are two equal files, two unrelated pictures, and one
        // pair whose second file does not exist.
        QVERIFY(
            writeFile(tmp.filePath("pairs.txt"), "#base,imgs\np1copy.jpg,p1.jpg\np1.jpg,p7.png\np1.jpg,gone.jpg\n"));
    }
    // Qt Test calls this before each test function and again before each data row, so every row
    // sets up its settings anew.
    void init()
    {
        IniMng::release();
        IniMng::instance()->setBool(IniKey::B_LIMIT_MEM, true);
        // The limit is switched on but set to 2^50, far above what a handful of small pictures
        // should reach. The 64-bit constant is needed because shifting a 32-bit int by 50 places
        // is undefined.
        IniMng::instance()->setInt64(IniKey::APP_MAX_SIZE, Q_INT64_C(1) << 50);
    }
    void cleanupTestCase() { IniMng::release(); }

    // The documented messages of each wrong or missing word, and what the run does after them.
    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QStringList>("err");
        // The last two lines of the usage text, the same for the three kinds.
        const QStringList usageTail{"   [-r (ansRight)]", "   [-s (ansSimi)]"};
        // What a successful bf build prints after its mode line. There are 7 pictures, and the
        // three files with equal bytes form 3 pairs.
        const QStringList built{"  addDataTime[s],T", "  nNode,7", "  nEdge,3"};
        // The summary of a run with nothing to score against. Rows with "-noSummary" do not print
        // it.
        const QStringList noHits{"nRightHit,nSimiHit,total", "0,0,0", "nRightIgn,nSimiIgn,total", "0,0,0"};
        const QString binMode = "MODE,BinFile";
        // %1 takes the detector number, and "#" is what normalised() puts in place of the source
        // line number.
        const QString slotFailure = QString::fromUtf8("AvgHash パラメータ取得に失敗 iDetector=%1 L:#");
        const QString notFound = "Err: not found right file";

        QTest::newRow("nothing after -prof") << QStringList() << QStringList() << QStringList();
        // The kind is compared with regard to case; an unknown one ends the run without a word on
        // either stream.
        QTest::newRow("kind in capitals") << QStringList{"BF", "@", "-noSummary"} << QStringList() << QStringList();
        // Two words are too few for bf, and three too few for the kinds with a detector, even
        // though the target is there. This is why many rows below carry "-noSummary": it reaches
        // the minimum and also keeps the output short.
        QTest::newRow("bf with only a target") << QStringList{"bf", "@"} << QStringList{binMode}
                                               << QStringList{"arg error", " -prof \"bf\" (targetPath)"} + usageTail;
        QTest::newRow("avghash too short")
            << QStringList{"avghash", "9", "@"} << QStringList{"MODE,AvgHash"}
            << QStringList{"arg error", " -prof \"avghash\" (detector) (targetPath)"} + usageTail;
        QTest::newRow("opencv too short")
            << QStringList{"opencv", "0", "@"} << QStringList{"MODE,OpenCVFile"}
            << QStringList{"arg error", " -prof \"opencv\" (detector) (targetPath)"} + usageTail;
        QTest::newRow("detector not a number")
            << QStringList{"opencv", "x", "@", "-noSummary"} << QStringList{"MODE,OpenCVFile"}
            << QStringList{QString::fromUtf8("detector の指定(int値)が不正です"), "x"};
        // 4294967296 is 2^32. Cut down to 32 bits it would become 0, the number of a real slot, so
        // the value has to be refused and not wrapped.
        QTest::newRow("detector beyond 32 bits")
            << QStringList{"avghash", "4294967296", "@", "-noSummary"} << QStringList{"MODE,AvgHash"}
            << QStringList{QString::fromUtf8("detector の指定(int値)が不正です"), "4294967296"};
        // The target is found by its position, so "-noSummary" is taken as the path and echoed as
        // one that does not exist.
        QTest::newRow("option before the target")
            << QStringList{"bf", "-noSummary", "@"} << QStringList{binMode, "  -noSummary"}
            << QStringList{QString::fromUtf8("パス(targetPath)が存在しません")};
        QTest::newRow("target missing") << QStringList{"bf", "@/none", "-noSummary"} << QStringList{binMode, "  @/none"}
                                        << QStringList{QString::fromUtf8("パス(targetPath)が存在しません")};
        QTest::newRow("empty slot") << QStringList{"avghash", "4", "@", "-noSummary"} << QStringList{"MODE,AvgHash"}
                                    << QStringList{slotFailure.arg(4), "  userDetector=USER4_DETECTOR",
                                                   "        userFs=USER4_FS", " (exit)"};
        // The sleep line appears although the slot cannot be used, which shows that the pause
        // happens before the slot's parameters are read. This row really waits.
        QTest::newRow("start pause comes first")
            << QStringList{"avghash", "4", "@", "-sleepStart", "1"}
            << QStringList{"MODE,AvgHash", " sleep(1) ZZzz.. !!"}
            << QStringList{slotFailure.arg(4), "  userDetector=USER4_DETECTOR", "        userFs=USER4_FS", " (exit)"};
        // Slot 0 works for opencv and slot 9 for avghash, as featureBuildRun() shows. This row and
        // the next swap them: a slot set up for the other kind is refused like an empty one.
        QTest::newRow("keypoint slot for avghash")
            << QStringList{"avghash", "0", "@", "-noSummary"} << QStringList{"MODE,AvgHash"}
            << QStringList{slotFailure.arg(0), "  userDetector=USER0_DETECTOR", "        userFs=USER0_FS", " (exit)"};
        QTest::newRow("avghash slot for opencv")
            << QStringList{"opencv", "9", "@", "-noSummary"} << QStringList{"MODE,OpenCVFile"}
            << QStringList{QString::fromUtf8("OpenCV パラメータ取得に失敗 iDetector=9 L:#"),
                           "  userDetector=USER9_DETECTOR", "        userFs=USER9_FS", " (exit)"};
        // With no such slot there are no setting names to print, so a note takes the place of
        // both.
        QTest::newRow("no user slot") << QStringList{"opencv", "60", "@", "-noSummary"}
                                      << QStringList{"MODE,OpenCVFile"}
                                      << QStringList{QString::fromUtf8("OpenCV パラメータ取得に失敗 iDetector=60 L:#"),
                                                     "  userDetector=(no user slot 60)",
                                                     "        userFs=(no user slot 60)", " (exit)"};
        // An option that lacks its value is reported, then ignored, and the run goes on. Here the
        // summary is printed too, as "-noSummary" is not given. There is no "count," line because
        // no report is written.
        QTest::newRow("-o last: no report") << QStringList{"bf", "@", "-o"} << QStringList{binMode} + built + noHits
                                            << QStringList{"Err: no arg after -o"};
        QTest::newRow("-r last") << QStringList{"bf", "@", "-noSummary", "-r"} << QStringList{binMode} + built
                                 << QStringList{"Err: no arg after -r"};
        QTest::newRow("-s last") << QStringList{"bf", "@", "-noSummary", "-s"} << QStringList{binMode} + built
                                 << QStringList{"Err: no arg after -s"};
        // Without a pair file the run does not enter pair mode; it builds and compares the folder
        // as usual.
        QTest::newRow("-loadE last: a build run")
            << QStringList{"bf", "@", "-noSummary", "-loadE"} << QStringList{binMode} + built
            << QStringList{"Err: no arg after -loadE"};
        QTest::newRow("-edgeLine last") << QStringList{"bf", "@", "-noSummary", "-edgeLine"}
                                        << QStringList{binMode} + built << QStringList{"Err: no arg after -edgeLine"};
        QTest::newRow("-save last: no save") << QStringList{"bf", "@", "-noSummary", "-save"}
                                             << QStringList{binMode} + built << QStringList{"Err: no arg after -save"};
        QTest::newRow("-sleepEnd last") << QStringList{"bf", "@", "-noSummary", "-sleepEnd"}
                                        << QStringList{binMode} + built << QStringList{"Err: no arg after -sleepEnd"};
        // Uses a feature kind because bf ignores this option, as the next row shows. The edge
        // count is left out of the expected lines, since arguments() removes it.
        QTest::newRow("-sleepStart last") << QStringList{"avghash", "9", "@", "-noSummary", "-sleepStart"}
                                          << QStringList{"MODE,AvgHash", "  addDataTime[s],T", "  nNode,7"}
                                          << QStringList{"Err: no arg after -sleepStart"};
        QTest::newRow("bf does not know -sleepStart") << QStringList{"bf", "@", "-noSummary", "-sleepStart", "1"}
                                                      << QStringList{binMode} + built << QStringList();
        QTest::newRow("-sleepEnd 0") << QStringList{"bf", "@", "-noSummary", "-sleepEnd", "0"}
                                     << QStringList{binMode} + built << QStringList();
        QTest::newRow("-sleepEnd not a number")
            << QStringList{"bf", "@", "-noSummary", "-sleepEnd", "z"} << QStringList{binMode} + built << QStringList();
        QTest::newRow("-sleepEnd 1") << QStringList{"bf", "@", "-noSummary", "-sleepEnd", "1"}
                                     << QStringList{binMode} + built + QStringList{" sleep(1) ZZzz.. !!"}
                                     << QStringList();
        // A relative answer path is looked up in the target folder. With scoring off the file is
        // never parsed, so the path is printed once; the next row, which scores, prints it a
        // second time and adds the parse error.
        QTest::newRow("answer file nowhere, scoring off")
            << QStringList{"bf", "@", "-noSummary", "-r", "none.txt"} << QStringList{binMode} + built
            << QStringList{notFound, "  @/none.txt"};
        QTest::newRow("answer file nowhere, scored empty")
            << QStringList{"bf", "@", "-r", "none.txt"}
            << QStringList{binMode} + built + QStringList{"Err: parse error "} + noHits
            << QStringList{notFound, "  @/none.txt", "  @/none.txt"};
        // In pair mode the pair file is the work itself, so the run ends here: no build lines and
        // no summary follow.
        QTest::newRow("pair file nowhere")
            << QStringList{"bf", "@", "-loadE", "none.txt"} << QStringList{binMode, "Err: parse error "}
            << QStringList{notFound, "  @/none.txt", "  @/none.txt"};
        // The report is opened before the build starts, so a failure leaves just the mode line.
        QTest::newRow("report cannot be opened")
            << QStringList{"bf", "@", "-o", "@/no/such/folder/r.csv"} << QStringList{binMode}
            << QStringList{"Err: cannot open report file", "  @/no/such/folder/r.csv"};
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, out);
        QFETCH(QStringList, err);
        const Outcome o = run(args);
        // the AvgHash run's edge count depends on the hash, not on the words
        QStringList gotOut = o.out;
        // Four lines are the mode, time, node and edge lines of a build that went through; the
        // avghash rows that fail print one or two and are compared whole. value(0) is used because
        // the first row has no words, where first() would not be allowed.
        if (args.value(0) == QLatin1String("avghash") && gotOut.size() == 4)
            gotOut.removeLast();
        QCOMPARE(gotOut, expand(out));
        QCOMPARE(o.err, expand(err));
    }

    void binBuildRun_data()
    {
        // Both rows share one set of expectations: the number of workers must not change the edges
        // or the scores.
        QTest::addColumn<int>("workers");
        QTest::newRow("1 worker") << 1;
        QTest::newRow("8 workers") << 8;
    }
    void binBuildRun()
    {
        QFETCH(int, workers);
        setWorkers(workers);
        const QString report = tmp.filePath("bf.csv");
        const QString saved = tmp.filePath("bf.dat");
        const Outcome o = run({"bf", "@", "-r", "right.txt", "-s", "simi.txt", "-o", report, "-save", saved}, report);
        QCOMPARE(o.err, QStringList());
        // A hit uses up one answer entry. Of the 3 edges, p1/p1copy is in both lists and
        // p1copy/p1copy2 in the similar one, giving 1 right, 2 similar, 3 in total. The right file
        // has 5 entries, so 5 - 1 = 4 are left over, including the second mention of the copy
        // pair; the similar file has 2 - 2 = 0.
        const QStringList hits{"nRightHit,nSimiHit,total", "1,2,3", "nRightIgn,nSimiIgn,total", "4,0,4"};
        QCOMPARE(o.out, QStringList({"MODE,BinFile", "  addDataTime[s],T", "  nNode,7", "  nEdge,3",
                                     " save(" + saved + ") ...", " save(" + saved + ") OK", "count,3"}) +
                            hits);
        QVERIFY(QFileInfo(saved).size() > 0);

        const QStringList head =
            reportHeader("mode,binFile", true) + QStringList{"addDataTime[s],T", "nNode,7", "nEdge,3"};
        QCOMPARE(o.report.mid(0, head.size()), head);
        // Both lists are sorted before they are compared, so this case does not fix the order in
        // which the edges are written.
        QStringList edges{key("p1.jpg", "p1copy.jpg") + ",1", key("p1.jpg", "sub/p1copy2.jpg") + ",1",
                          key("p1copy.jpg", "sub/p1copy2.jpg") + ",1"};
        edges.sort();
        QStringList gotEdges = o.report.mid(head.size(), 3);
        gotEdges.sort();
        QCOMPARE(gotEdges, edges);
        // For bf the "count," line follows the edges directly; the empty line comes after it,
        // before the summary.
        QCOMPARE(o.report.mid(head.size() + 3), QStringList({"count,3", ""}) + hits);
    }

    // A path holding a comma or a quote is one quoted field of the pair lines, in the build
    // report and in the pair mode, which reads such a pair back from its answer file.
    void pairLinesQuotePaths()
    {
        // A folder of its own, outside imgs, so that the two odd names do not add nodes to the
        // other cases. Equal bytes make the two files exactly one edge.
        const QString odd = tmp.filePath("odd");
        QVERIFY(QDir().mkpath(odd));
        const QByteArray bytes = readFile(img("p1.jpg"));
        QVERIFY(TestSupport::writeFile(odd + "/a,1.jpg", bytes));
        QVERIFY(TestSupport::writeFile(odd + "/b\"q\".jpg", bytes));
        // A quote inside a quoted field is doubled: b"q".jpg is written as b""q"".jpg. The single
        // arg() call fills both places marked %1.
        const QString line = QStringLiteral("\"%1/a,1.jpg\",\"%1/b\"\"q\"\".jpg\",1").arg(odd);

        const QString report = tmp.filePath("odd.csv");
        Outcome o = run({"bf", odd, "-noSummary", "-o", report}, report);
        QCOMPARE(o.err, QStringList());
        QCOMPARE(edgeLines(o.report, 10), QStringList{line});

        const QString pairs = tmp.filePath("oddpairs.txt");
        // The line expected in the report is used unchanged as a pair file. It has absolute paths,
        // no "#base" line, and a third field, none of which may stop it from being read.
        QVERIFY(TestSupport::writeFile(pairs, line.toLocal8Bit() + "\n"));
        o = run({"bf", odd, "-loadE", pairs});
        QCOMPARE(o.err, QStringList());
        // Skips the mode line.
        QCOMPARE(o.out.mid(1), QStringList{line});
    }

    // Every pair of nodes: the digests decide the third field, not the hits.
    void binBootForce()
    {
        const QString report = tmp.filePath("bfall.csv");
        const Outcome o = run({"bf", "@", "-bootforce", "-r", "right.txt", "-s", "simi.txt", "-o", report}, report);
        QCOMPARE(o.err, QStringList());
        // Skips the mode line and the three build lines. 7 nodes make 7 x 6 / 2 = 21 pairs. Now
        // p1/p1.png and p1/p1small are among them, so 3 right entries hit and 2 stay over: the
        // repeated copy pair and the one naming gone.jpg.
        QCOMPARE(o.out.mid(4),
                 QStringList({"count,21", "nRightHit,nSimiHit,total", "3,2,5", "nRightIgn,nSimiIgn,total", "2,0,2"}));
        QCOMPARE(o.report.value(4), QString("bBootForce,1"));
        const QStringList lines = edgeLines(o.report, 10);
        QCOMPARE(lines.size(), 21);
        QVERIFY(lines.contains(key("p1copy.jpg", "sub/p1copy2.jpg") + ",1"));
        QVERIFY(lines.contains(key("p1.jpg", "p1.png") + ",0"));
        QVERIFY(lines.contains(key("p7.png", "p9.jpg") + ",0"));
        // The three files with equal bytes give 3 pairs marked 1. The pair p1/p1.png is a right
        // answer and still has 0, as its bytes differ.
        QCOMPARE(lines.filter(QRegularExpression(",1$")).size(), 3);
    }

    void edgeLineLimit_data()
    {
        QTest::addColumn<QString>("edgeLine");
        QTest::addColumn<bool>("bootForce");
        QTest::addColumn<int>("lines"); // -1: no edge lines and no "count," line
        // Zero is the one value that also drops the "count," line.
        QTest::newRow("0 writes none") << "0" << false << -1;
        QTest::newRow("negative writes all") << "-2" << false << 3;
        QTest::newRow("not a number writes all") << "many" << false << 3;
        QTest::newRow("more than there are") << "5" << false << 3;
        QTest::newRow("fewer than there are") << "2" << false << 2;
        // The limit applies to forced pairs as well: 5 of the 21 are written.
        QTest::newRow("every pair, cut") << "5" << true << 5;
    }
    void edgeLineLimit()
    {
        QFETCH(QString, edgeLine);
        QFETCH(bool, bootForce);
        QFETCH(int, lines);
        const QString report = tmp.filePath("limit.csv");
        QStringList args{"bf", "@", "-noSummary", "-edgeLine", edgeLine, "-o", report};
        if (bootForce)
            args << "-bootforce";
        const Outcome o = run(args, report);
        // toInt() gives 0 both for "0" and for a word such as "many", so the text decides. "many"
        // is shown in the header as -1, the value for no limit, while "0" and "-2" are shown as
        // given.
        const int shown = edgeLine.toInt() == 0 && edgeLine != "0" ? -1 : edgeLine.toInt();
        QCOMPARE(o.report.value(5), QStringLiteral("edgeLine,%1").arg(shown));
        if (lines < 0) {
            // Ten report lines are the seven of the header and the three of the build; four output
            // lines are the mode and the build.
            QCOMPARE(o.report.size(), 10);
            QCOMPARE(o.out.size(), 4);
            return;
        }
        QCOMPARE(edgeLines(o.report, 10).size(), lines);
        // The count is that of the lines written, not of the edges found: a limit of 2 on 3 edges
        // ends with "count,2".
        QCOMPARE(o.report.mid(10 + lines), QStringList{QStringLiteral("count,%1").arg(lines)});
        QCOMPARE(o.out.last(), QStringLiteral("count,%1").arg(lines));
    }

    // The histogram rows 1 down to 0 that are not all zero, as "row,total,right,simi,sum".
    static QStringList filledRows(const QStringList& lines)
    {
        QStringList rows;
        // Rows run from 1 to 0 in steps of 0.05, which makes 21. A row such as "0.85,5,0,0,0"
        // stays, because its total of 5 breaks the run of four zeros; "0.05,0,0,0,0" is dropped.
        const int at = lines.indexOf(QStringLiteral("ival,total,nRightHit,nSimiHit,nR_S"));
        for (const QString& row : lines.mid(at + 1, 21))
            if (!row.endsWith(QLatin1String(",0,0,0,0")))
                rows << row;
        return rows;
    }

    void featureBuildRun_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("nEdge");
        QTest::addColumn<QStringList>("answerLines"); // the edge lines of the right-answer pairs
        QTest::addColumn<QStringList>("rows");
        for (int workers : {1, 8}) {
            // the copies, the re-encoding and the resized copy hash alike, and the two other
            // pictures share their sky and hills at 8 x 8 pixels
            QTest::addRow("avghash, %d workers", workers)
                << workers << QStringList{"avghash", "9"} << 21
                << QStringList{"p1.jpg|p1copy.jpg,1.00", "p1.jpg|p1.png,1.00", "p1.jpg|sub/p1small.jpg,1.00"}
                << QStringList{"1,10,3,2,5", "0.85,5,0,0,0", "0.7,6,0,0,0"};
            // keypoints: the copies alike, the re-encoding close, the resized copy at the limit
            QTest::addRow("opencv, %d workers", workers)
                << workers << QStringList{"opencv", "0"} << 9
                << QStringList{"p1.jpg|p1copy.jpg,1.00", "p1.jpg|p1.png,0.95", "p1.jpg|sub/p1small.jpg,0.72"}
                << QStringList{"1,3,1,2,3", "0.95,3,1,0,1", "0.7,3,1,0,1"};
        }
    }
    void featureBuildRun()
    {
        QFETCH(int, workers);
        QFETCH(QStringList, args);
        QFETCH(int, nEdge);
        QFETCH(QStringList, answerLines);
        QFETCH(QStringList, rows);
        setWorkers(workers);
        // the report shows the parameters of the slot's extractor
        QStringList para;
        // The expected parameter block comes from the extractor itself, so this case follows a
        // change of its parameters. The index set here must match the detector number in the row's
        // words.
        if (args.first() == "avghash") {
            ImgFeatureAvgHash f;
            QVERIFY(f.setModelIndex(9));
            para = f.paraList();
        } else {
            ImgFeatureOpenCV f;
            QVERIFY(f.setModelIndex(0));
            para = f.paraList();
        }
        const QString report = tmp.filePath(args.first() + ".csv");
        const Outcome o = run(args + QStringList{"@", "-r", "right.txt", "-s", "simi.txt", "-o", report}, report);
        QCOMPARE(o.err, QStringList());
        const QString mode = args.first() == "avghash" ? "MODE,AvgHash" : "MODE,OpenCVFile";
        const QString counted = QStringLiteral("count,%1").arg(nEdge);
        QCOMPARE(o.out.mid(0, 6), QStringList({mode, "  addDataTime[s],T", "  nNode,7",
                                               QStringLiteral("  nEdge,%1").arg(nEdge), "", counted}));
        // After the six lines come the histogram's heading, its 21 rows and one empty line.
        // linesOf() removes just the piece after the last line end, so that empty line is still
        // there to be checked.
        QCOMPARE(o.out.size(), 6 + 22 + 1);
        QCOMPARE(o.out.last(), QString());
        QCOMPARE(filledRows(o.out), rows);

        const QStringList head = reportHeader("mode," + args.first() + "File." + args.at(1), true) +
                                 QStringList{"FeaturePara"} + para +
                                 QStringList{"", "addDataTime[s],T", "nNode,7", QStringLiteral("nEdge,%1").arg(nEdge)};
        QCOMPARE(o.report.mid(0, head.size()), head);
        const QStringList lines = o.report.mid(head.size(), nEdge);
        for (const QString& a : answerLines) {
            const QStringList parts = a.split(QLatin1Char(','));
            const QStringList ab = parts.first().split(QLatin1Char('|'));
            QVERIFY2(lines.contains(key(ab.at(0), ab.at(1)) + "," + parts.at(1)), qPrintable(a));
        }
        // in the data set's order: by key, descending
        QStringList keys;
        // Takes the text from the third field on, which is the score: a line ending in
        // "p1.png,0.95" gives "0.95". The split counts commas, so it relies on paths that contain
        // none.
        for (const QString& l : lines)
            keys << l.section(QLatin1Char(','), 2);
        // Read backwards the scores must not fall, so read forwards they must not rise. They are
        // written with two decimals between 0.00 and 1.00, so comparing them as text gives the
        // order of the numbers.
        QVERIFY(std::is_sorted(keys.rbegin(), keys.rend()));
        const QStringList tail = o.report.mid(head.size() + nEdge);
        QCOMPARE(tail.mid(0, 4), QStringList({"", counted, "", "ival,total,nRightHit,nSimiHit,nR_S"}));
        // Four lines checked above and the 21 rows. The report has no empty line at its end,
        // unlike the output stream.
        QCOMPARE(tail.size(), 4 + 21);
        QCOMPARE(filledRows(tail), rows);

        // every pair of nodes: the three right pairs and the two similar ones are all found
        const Outcome all = run(args + QStringList{"@", "-r", "right.txt", "-s", "simi.txt", "-bootforce"});
        // Summing the columns over the 21 rows shows that each of the 21 pairs lands in exactly
        // one row, however low its score, and that no hit is lost or counted twice.
        int total = 0, right = 0, simi = 0;
        for (const QString& row : all.out.mid(all.out.indexOf("ival,total,nRightHit,nSimiHit,nR_S") + 1, 21)) {
            total += row.section(QLatin1Char(','), 1, 1).toInt();
            right += row.section(QLatin1Char(','), 2, 2).toInt();
            simi += row.section(QLatin1Char(','), 3, 3).toInt();
        }
        QCOMPARE(total, 21);
        QCOMPARE(right, 3);
        QCOMPARE(simi, 2);
    }

    // A slot without a usable detector ends the run after the report's header.
    void slotFailureReport()
    {
        const QString report = tmp.filePath("slot.csv");
        const Outcome o = run({"opencv", "4", "@", "-o", report}, report);
        QCOMPARE(o.out, QStringList("MODE,OpenCVFile"));
        QCOMPARE(o.err.value(0), QString::fromUtf8("OpenCV パラメータ取得に失敗 iDetector=4 L:#"));
        // The header is complete before the slot is tried, so a reader of the report finds the
        // settings of the run followed by the reason it stopped. No build lines follow.
        const QStringList expected = reportHeader("mode,opencvFile.4", false) +
                                     QStringList{"Error not found DETECTOR", " iDetector=4",
                                                 " userDetector=USER4_DETECTOR", "       userFs=USER4_FS"};
        QCOMPARE(o.report, expected);
    }

    // A save that cannot be written says so instead of "OK".
    void failedSave()
    {
        // The parent folders are never created, so the file cannot be opened for writing.
        const QString saved = tmp.filePath("no/such/folder/bf.dat");
        const Outcome o = run({"bf", "@", "-noSummary", "-save", saved});
        QCOMPARE(o.out.mid(4), QStringList({" save(" + saved + ") ...", " save(" + saved + ") FAILED"}));
        QCOMPARE(o.err.size(), 2);
        // Just the start is compared; the text after the comma is left open. The path follows on a
        // line of its own.
        QVERIFY(o.err.at(0).startsWith("Err: save failed, "));
        QCOMPARE(o.err.at(1), "  " + saved);
        QVERIFY(!QFile::exists(saved));
    }

    void pairMode_data()
    {
        QTest::addColumn<QStringList>("args");
        // The first entry goes into the seven-line header through reportHeader(); the others must
        // follow that header directly. The opencv row checks just the title of its parameter
        // block, the avghash row the whole block.
        QTest::addColumn<QStringList>("head"); // the report lines before the pair lines
        QTest::newRow("bf") << QStringList{"bf", "@"} << QStringList{"mode,binFile"};
        QTest::newRow("avghash") << QStringList{"avghash", "9", "@"}
                                 << QStringList{"mode,avghashFile.9",     "FeaturePara",  "nbit,8", "modelIndex,9",
                                                "DetectorPara,AVGHASH,8", "FeaturePara,", ""};
        QTest::newRow("opencv") << QStringList{"opencv", "0", "@"} << QStringList{"mode,opencvFile.0", "FeaturePara"};
    }
    void pairMode()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, head);
        const bool bf = args.first() == "bf";
        const QString pairs = tmp.filePath("pairs.txt");
        const QString copies = key("p1.jpg", "p1copy.jpg") + ",";
        const QString unrelated = key("p1.jpg", "p7.png") + ",";

        // without a report the pair lines follow the mode line; the pair naming a missing
        // file has none
        Outcome o = run(args + QStringList{"-loadE", pairs, "-save", tmp.filePath("never.dat")});
        QCOMPARE(o.err, QStringList());
        // The mode line and two pair lines, although the file names three pairs. The "-save" given
        // here has no effect in pair mode, as the check on never.dat confirms.
        QCOMPARE(o.out.size(), 3);
        // The file names p1copy.jpg first, but the line is written with the pair in key order. The
        // lines themselves follow the order of the file.
        QVERIFY(o.out.at(1).startsWith(copies));
        QVERIFY(o.out.at(2).startsWith(unrelated));
        QVERIFY(!QFile::exists(tmp.filePath("never.dat")));
        // Parsed as a number because the kinds write it differently: bf as "1", the feature kinds
        // with decimals.
        const float same = o.out.at(1).mid(copies.size()).toFloat();
        const float other = o.out.at(2).mid(unrelated.size()).toFloat();
        QCOMPARE(same, 1.0f);
        if (bf)
            QCOMPARE(o.out.at(2).mid(unrelated.size()), "0");
        else
            QVERIFY(other >= 0.0f && other < 1.0f);

        const QString report = tmp.filePath("pairs.csv");
        o = run(args + QStringList{"-loadE", pairs, "-o", report}, report);
        // With a report the pair lines go to the file, and the output keeps just the mode line.
        QCOMPARE(o.out.size(), 1);
        QCOMPARE(o.report.mid(0, 7), reportHeader(head.first(), false, pairs));
        const QStringList rest = o.report.mid(7);
        // Drops the mode entry, which was compared as part of the header. For bf nothing remains
        // on either side.
        QCOMPARE(rest.mid(0, head.size() - 1), head.mid(1));
        // the feature kinds' parameter block ends with an empty line
        const QStringList lines = bf ? rest : QStringList(rest.mid(rest.indexOf(QString()) + 1));
        // Nothing but the pair lines may follow: pair mode writes no build lines, "count," line or
        // summary.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).startsWith(copies));
        QVERIFY(lines.at(1).startsWith(unrelated));
    }

    // Runs the program's evaluation mode in the test folder and splits its two streams into lines.
    void runProgram(const QStringList& args, QStringList& out, QStringList& err)
    {
        QVERIFY(QDir().mkpath(tmp.filePath("dust")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these variables gone the program would fail to start if it tried to open a window
        // system, even on a developer's desktop.
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        // Fixes the encoding of the child's streams, so that the Japanese messages can be decoded
        // as UTF-8 below.
        env.insert("LC_ALL", "C.UTF-8");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(tmp.path()); // its ./dust is the dust folder
        p.start(RUVO_BINARY, QStringList{"-ini", tmp.filePath("ruvo.ini"), "-prof"} + expand(args));
        // A failed check leaves this function but not the one that called it, so callers must ask
        // QTest::currentTestFailed() before they use the lists.
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Holds for failed evaluations too: a script has to read the streams to learn the result.
        QCOMPARE(p.exitCode(), 0);
        // These lines are not normalised; times and source line numbers are still in them, so
        // callers look for single lines.
        out = linesOf(QString::fromUtf8(p.readAllStandardOutput()));
        err = linesOf(QString::fromUtf8(p.readAllStandardError()));
    }

    // A script reads the failure of an answer or pair file on the standard output; the path
    // that failed goes to the standard error.
    void programParseErrorStreams_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("answer file") << QStringList{"bf", "@", "-r", "none.txt"};
        QTest::newRow("pair file") << QStringList{"bf", "@", "-loadE", "none.txt"};
    }
    void programParseErrorStreams()
    {
        QFETCH(QStringList, args);
        QStringList out, err;
        runProgram(args, out, err);
        if (QTest::currentTestFailed())
            return;
        // The blank at the end belongs to the line. count() compares whole lines, so the text
        // without it would not be found.
        const QString failure = QStringLiteral("Err: parse error ");
        QCOMPARE(out.count(failure), 1);
        QCOMPARE(err.count(failure), 0);
        QVERIFY2(err.contains("  " + expand({"@/none.txt"}).first()), qPrintable(err.join(" | ")));
    }

    // What a run's search left out by a failure is counted on the standard error stream, which
    // sends the user to the log only when there is one; a digest is made of any bytes, so the
    // MD5 kind leaves nothing out.
    void programLeftOutCount_data()
    {
        QTest::addColumn<QStringList>("kind");
        QTest::addColumn<bool>("log");
        QTest::addColumn<QStringList>("errLines");
        QTest::newRow("bf") << QStringList{"bf"} << true << QStringList();
        QTest::newRow("avghash, no log") << QStringList{"avghash", "9"} << false
                                         << QStringList{"2 files left out (start ruvo with -log to list them)"};
        QTest::newRow("opencv, a log") << QStringList{"opencv", "0"} << true
                                       << QStringList{"2 files left out, see the log"};
    }
    void programLeftOutCount()
    {
        QFETCH(QStringList, kind);
        QFETCH(bool, log);
        QFETCH(QStringList, errLines);
        const QString dir = tmp.filePath("leftout");
        QVERIFY(QDir().mkpath(dir));
        const QByteArray good = readFile(img("p1.jpg"));
        QVERIFY(!good.isEmpty());
        QVERIFY(writeFile(dir + "/p1.jpg", good));
        // Half of a JPEG still begins like a picture but is not whole, while the next file has no
        // PNG signature at all. Together with the good p1.jpg this leaves 2 of 3 files out.
        QVERIFY(writeFile(dir + "/cut.jpg", good.left(good.size() / 2)));
        QVERIFY(writeFile(dir + "/noise.png", QByteArray(2000, '\x5a')));
        const QString logPath = tmp.filePath("leftout.log");
        // The rows share this path, so a log from an earlier row could otherwise add to the count
        // of 2 below.
        QFile::remove(logPath);
        QStringList args = kind + QStringList{dir, "-noSummary"};
        if (log)
            args << "-log" << logPath;
        QStringList out, err;
        runProgram(args, out, err);
        if (QTest::currentTestFailed())
            return;
        // The bf row also writes a log, but it expects nothing left out, so there is no count to
        // check.
        if (log && !errLines.isEmpty())
            QCOMPARE(QString::fromLocal8Bit(readFile(logPath)).count("Left out, does not decode as a whole picture: "),
                     2);
        // Other lines on the error stream, such as the thread count, are passed over. For bf the
        // filtered list must be empty.
        QCOMPARE(err.filter(" left out"), errLines);
    }

    // The program itself, with no display and no platform chosen: it needs neither, and ends
    // with exit code 0 whatever the run did.
    void programWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("outLines"); // lines the output must hold
        QTest::addColumn<QStringList>("errLines"); // lines the error stream must hold
        // The report path leads out of the picture folder into tmp. With a right file alone, the
        // copy pair gives the summary "1,0,1": one right hit, no similar one, one in total.
        QTest::newRow("bf build") << QStringList{"bf", "@", "-r", "right.txt", "-o", "@/../prog.csv"}
                                  << QStringList{"MODE,BinFile", "  nNode,7", "  nEdge,3", "count,3", "1,0,1"}
                                  << QStringList{"nThread=1"};
        QTest::newRow("kind not known") << QStringList{"BF", "@", "-noSummary"} << QStringList() << QStringList();
        QTest::newRow("detector word in the local code page")
            << QStringList{"avghash", "x", "@", "-noSummary"} << QStringList{"MODE,AvgHash"}
            << QStringList{QString::fromUtf8("detector の指定(int値)が不正です"), "x"};
    }
    void programWithoutDisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, outLines);
        QFETCH(QStringList, errLines);
        QStringList out, err;
        runProgram(args, out, err);
        if (QTest::currentTestFailed())
            return;
        // An empty list means that the output must be empty, which the loop below would not
        // notice; otherwise the listed lines may stand among others.
        if (outLines.isEmpty())
            QCOMPARE(out, QStringList());
        for (const QString& l : outLines)
            QVERIFY2(out.contains(l), qPrintable(l + " not in: " + out.join(" | ")));
        for (const QString& l : errLines)
            QVERIFY2(err.contains(l), qPrintable(l + " not in: " + err.join(" | ")));
        QVERIFY(err.filter(QRegularExpression("^(Err|ERR)")).isEmpty());
        // The child process has ended by now, so its report is complete. Its first line is enough
        // to show that "-o" reached the program.
        if (args.first() == "bf")
            QCOMPARE(linesOf(QString::fromLocal8Bit(readFile(tmp.filePath("prog.csv")))).value(0), "mode,binFile");
    }
};

// Creates a QCoreApplication without the GUI part, so the runs inside this test need no display
// either. The .moc file must be included because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestProfileRun)
#include "TestProfileRun.moc"
