/*
 * Carries out one evaluation run from its command words to its result lines. runKind builds a Run
 * for one kind and calls exec, which reads the words, opens the report if asked, creates the data
 * set and then takes one of two paths. pairMode searches and compares just the pairs of a given
 * list; buildMode searches the whole target folder, then optionally saves, lists the pairs and
 * scores them with the ProfileAux functions. The stages share the fields of Run, and their order
 * matters because each relies on what earlier ones stored. The searches and the save run in their
 * own threads, but the run waits for each to finish.
 */
#include "profile/ProfileRun.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/Platform.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/Node.h"
#include "data/NodeBinFile.h"
#include "data/ThreadDataSave.h"
#include "engine/ThreadAvgHashFile.h"
#include "engine/ThreadBinFile.h"
#include "engine/ThreadOpenCVFile.h"
#include "features/FeatureAvgHash.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataBinFile.h"
#include "modes/DataOpenCVFile.h"
#include "profile/ProfileAux.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <QThread>

#include <memory>

namespace ProfileAux {

namespace {

// What tells the three kinds apart, besides their data set, search and extractor types.
struct KindInfo
{
    const char* modeLine;   // the first line on the output stream
    const char* usage;      // the usage line of the argument error
    int fewestWords;        // kind, positional words and at least one more
    const char* reportMode; // report line 1; the feature kinds append the detector number
    // Written by makeFeatureDataSet, which only the feature kinds reach, so the Bin file row
    // leaves it empty.
    const char* slotFailure;
};

// The table is indexed by the enum's number, so its rows must stand in the order of the RunKind
// values and a new kind needs its own row. It is static because Run keeps a reference to a row.
const KindInfo& kindInfo(RunKind kind)
{
    static const KindInfo kinds[] = {
        {"MODE,BinFile", " -prof \"bf\" (targetPath)", 3, "mode,binFile", ""},
        {"MODE,AvgHash", " -prof \"avghash\" (detector) (targetPath)", 4, "mode,avghashFile.",
         "AvgHash パラメータ取得に失敗"},
        {"MODE,OpenCVFile", " -prof \"opencv\" (detector) (targetPath)", 4, "mode,opencvFile.",
         "OpenCV パラメータ取得に失敗"},
    };
    return kinds[int(kind)];
}

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// A decimal integer that fits in 32 bits, or the fallback.
int intOr(const QString& word, int fallback)
{
    bool ok = false;
    const int v = word.toInt(&ok, 10);
    return ok ? v : fallback;
}

// Good for one exec call, since reading the options uses up the words. The two streams are held by
// reference and must outlive the object.
class Run
{
public:
    Run(RunKind kind, QStringList args, QTextStream& out, QTextStream& err)
        : kind(kind), k(kindInfo(kind)), feature(kind != RunKind::BinFile), words(std::move(args)), out(out), err(err)
    {
    }
    void exec();

private:
    bool readPositional();
    void readOptions();
    bool takeFlag(const QString& word);
    bool takeValue(const QString& word, const QString& missing, QString& value);
    void takeFileValue(const QString& word, const QString& missing, QString& value);
    void pause(int seconds);
    bool openReportFile();
    bool makeDataSet();
    template <class DataT, class ExtractorT> bool makeFeatureDataSet();
    void runSearch(const QStringList& targets);
    // What the searches of the run left out by a failure, on the error stream when any.
    void tellLeftOut();
    QString nodePairField(Node* a, Node* b);
    QString edgeField(Edge* e) const;
    void pairMode();
    void buildMode();
    void save();
    void writeEdgeLines();
    void reportLine(const QString& line)
    {
        if (report)
            writeLine(*report, line);
    }

    const RunKind kind;
    const KindInfo& k;
    const bool feature;
    QStringList words; // the option words not taken yet
    QTextStream& out;
    QTextStream& err;
    int leftOut = 0; // files the searches left out by a failure, each logged by its search

    int detector = 0;
    QString target;
    QString ansRight, ansSimi, loadEdge;
    bool bBootForce = false;
    // -1 lists every pair, 0 leaves the list out, and a positive number is the most lines written.
    // Only the report gets the list.
    int edgeLine = -1;
    bool withReport = false;
    QString reportPath;
    bool summary = true;
    bool withSave = false;
    QString savePath;
    // In seconds; a value below 1 means no pause.
    int sleepEnd = 0;
    int sleepStart = 0;

    // Declared before reportStream so that the stream, which points to this file, is destroyed
    // first.
    QFile reportFile;
    QTextStream reportStream;
    QTextStream* report = nullptr; // &reportStream while the report file is open
    std::unique_ptr<Data> data;
};

// The target folder is needed to find the answer files, the options fill the report's opening
// lines, and the report must be open before the data set is made, because detector errors and
// feature parameters are written to it. A stage that answers false ends the run.
void Run::exec()
{
    writeLine(out, text(k.modeLine));
    if (!readPositional())
        return;
    readOptions();
    if (feature && sleepStart >= 1)
        pause(sleepStart);
    if (withReport && !openReportFile())
        return;
    if (!makeDataSet())
        return;
    if (!loadEdge.isEmpty())
        pairMode();
    else
        buildMode();
    if (report)
        reportFile.close();
}

bool Run::readPositional()
{
    // The kind word counts too, so "bf" and a folder alone are two words and too few.
    if (words.size() < k.fewestWords) {
        writeLine(err, QStringLiteral("arg error"));
        writeLine(err, text(k.usage));
        writeLine(err, QStringLiteral("   [-r (ansRight)]"));
        writeLine(err, QStringLiteral("   [-s (ansSimi)]"));
        return false;
    }
    if (feature) {
        bool ok = false;
        detector = words.at(1).toInt(&ok, 10);
        if (!ok) {
            writeLine(err, text("detector の指定(int値)が不正です"));
            writeLine(err, words.at(1));
            return false;
        }
    }
    // The target is the last positional word: index 2 after kind and detector, or index 1 after
    // the kind alone.
    const int nPositional = feature ? 3 : 2;
    target = words.at(nPositional - 1);
    if (!AuxFile::isDir(target)) {
        writeLine(err, text("パス(targetPath)が存在しません"));
        writeLine(out, QStringLiteral("  ") + target);
        return false;
    }
    // options are looked for only behind the positional words
    words = words.mid(nPositional);
    return true;
}

// Each option is looked up by name, so the order on the command line does not matter. The order
// here does: a taken word is gone for the options after it. Words that no option takes are
// ignored.
void Run::readOptions()
{
    takeFileValue(QStringLiteral("-r"), QStringLiteral("Err: no arg after -r"), ansRight);
    takeFileValue(QStringLiteral("-s"), QStringLiteral("Err: no arg after -s"), ansSimi);
    takeFileValue(QStringLiteral("-loadE"), QStringLiteral("Err: no arg after -loadE"), loadEdge);
    bBootForce = takeFlag(QStringLiteral("-bootforce"));
    QString value;
    // A value that is no number falls back to -1, which means no limit.
    if (takeValue(QStringLiteral("-edgeLine"), QStringLiteral("Err: no arg after -edgeLine"), value))
        edgeLine = intOr(value, -1);
    withReport = takeValue(QStringLiteral("-o"), QStringLiteral("Err: no arg after -o"), reportPath);
    summary = !takeFlag(QStringLiteral("-noSummary"));
    withSave = takeValue(QStringLiteral("-save"), QStringLiteral("Err: no arg after -save"), savePath);
    if (takeValue(QStringLiteral("-sleepEnd"), QStringLiteral("Err: no arg after -sleepEnd"), value))
        sleepEnd = intOr(value, 0);
    if (kind == RunKind::AvgHashFile)
        makeBitCount();
    // Left unread for the Bin file kind, whose run has no starting pause.
    if (feature && takeValue(QStringLiteral("-sleepStart"), QStringLiteral("Err: no arg after -sleepStart"), value))
        sleepStart = intOr(value, 0);
}

bool Run::takeFlag(const QString& word)
{
    const int i = words.indexOf(word);
    if (i < 0)
        return false;
    words.removeAt(i);
    return true;
}

// Takes the first occurrence of the option and the word behind it, even if that word begins with
// "-". When nothing follows, the message is written, value keeps its content and the option counts
// as not given.
bool Run::takeValue(const QString& word, const QString& missing, QString& value)
{
    const int i = words.indexOf(word);
    if (i < 0)
        return false;
    words.removeAt(i);
    // With the option word removed, its value has moved up to index i. In {"-o", "r.txt"} the
    // removal leaves "r.txt" at 0; with "-o" last, i equals the new size.
    if (i >= words.size()) {
        writeLine(err, missing);
        return false;
    }
    value = words.takeAt(i);
    return true;
}

// A path that exists as given is kept; otherwise it is tried below the target folder, so "ans.csv"
// with target /img becomes /img/ans.csv. If that is missing too, the message is written but value
// keeps the joined path. The run goes on, and a missing -loadE file still selects pairMode, with
// no pairs.
void Run::takeFileValue(const QString& word, const QString& missing, QString& value)
{
    if (!takeValue(word, missing, value) || QFile::exists(value))
        return;
    value = target + QLatin1Char('/') + value;
    if (!QFile::exists(value)) {
        writeLine(err, QStringLiteral("Err: not found right file"));
        writeLine(err, QStringLiteral("  ") + value);
    }
}

void Run::pause(int seconds)
{
    out << QStringLiteral(" sleep(%1) ZZzz..").arg(seconds);
    // The text has no line end yet, so it must be flushed by hand to show during the sleep. The
    // callers pass at least 1, which keeps the cast to unsigned in range.
    out.flush();
    QThread::sleep(unsigned(seconds));
    writeLine(out, QStringLiteral(" !!"));
}

bool Run::openReportFile()
{
    if (!openReport(reportFile, reportStream, reportPath, err))
        return false;
    // Set only after the file has opened. Until then reportLine does nothing, so its callers need
    // no check of their own.
    report = &reportStream;
    reportLine(feature ? text(k.reportMode) + QString::number(detector) : text(k.reportMode));
    reportLine(QStringLiteral("ansRight,") + ansRight);
    reportLine(QStringLiteral("ansSimi,") + ansSimi);
    reportLine(QStringLiteral("loadEdge,") + loadEdge);
    reportLine(QStringLiteral("bBootForce,%1").arg(bBootForce ? 1 : 0));
    reportLine(QStringLiteral("edgeLine,%1").arg(edgeLine));
    reportLine(QString());
    return true;
}

bool Run::makeDataSet()
{
    switch (kind) {
    case RunKind::BinFile:
        data.reset(new DataBinFile);
        return true;
    case RunKind::AvgHashFile:
        return makeFeatureDataSet<DataAvgHashFile, ImgFeatureAvgHash>();
    case RunKind::OpenCVFile:
        return makeFeatureDataSet<DataOpenCVFile, ImgFeatureOpenCV>();
    }
    // Reached only for a kind value outside the enum, as every case above returns.
    return false;
}

// The slot is tested before any data set exists, so a failure leaves data empty and exec stops.
// The details go to the log, the error stream and the report.
template <class DataT, class ExtractorT> bool Run::makeFeatureDataSet()
{
    auto extractor = std::make_unique<ExtractorT>();
    if (!extractor->setModelIndex(detector)) {
        QString detectorKey, fsKey;
        slotKeyNames(detector, detectorKey, fsKey);
        AuxLog::error(QStringLiteral("evaluation run: detector slot %1 holds no usable detector").arg(detector));
        writeLine(err, text(k.slotFailure) + QStringLiteral(" iDetector=%1 L:%2").arg(detector).arg(__LINE__));
        writeLine(err, QStringLiteral("  userDetector=") + detectorKey);
        writeLine(err, QStringLiteral("        userFs=") + fsKey);
        writeLine(err, QStringLiteral(" (exit)"));
        reportLine(QStringLiteral("Error not found DETECTOR"));
        reportLine(QStringLiteral(" iDetector=%1").arg(detector));
        reportLine(QStringLiteral(" userDetector=") + detectorKey);
        reportLine(QStringLiteral("       userFs=") + fsKey);
        // exec returns without reaching its own close after this failure, so the report is closed
        // here and the pointer cleared.
        if (report) {
            reportFile.close();
            report = nullptr;
        }
        return false;
    }
    // Read before the release below, after which the unique_ptr no longer holds the extractor.
    const QStringList para = extractor->paraList();
    auto* d = new DataT;
    d->setImgFeature(extractor.release());
    data.reset(d);
    if (report) {
        reportLine(QStringLiteral("FeaturePara"));
        for (const QString& line : para)
            reportLine(line);
        reportLine(QString());
    }
    return true;
}

// Blocks until the search thread has finished, so callers can read data straight afterwards. The
// pipeline is deleted on return, while its results stay in data.
void Run::runSearch(const QStringList& targets)
{
    ThreadPipeline* made = nullptr;
    switch (kind) {
    case RunKind::BinFile:
        made = new ThreadBinFile(data.get(), targets, false);
        break;
    case RunKind::AvgHashFile:
        made = new ThreadAvgHashFile(data.get(), targets, false);
        break;
    case RunKind::OpenCVFile:
        made = new ThreadOpenCVFile(data.get(), targets, false);
        break;
    }
    const std::unique_ptr<ThreadPipeline> search(made);
    if (!search)
        return;
    search->start();
    search->wait();
    // Read after wait, when the count is final. It is added up because pairMode runs one search
    // per pair.
    leftOut += search->leftOutCount();
}

void Run::tellLeftOut()
{
    if (leftOut > 0)
        writeLine(err, (AuxLog::writes() ? QStringLiteral("%1 files left out, see the log")
                                         : QStringLiteral("%1 files left out (start ruvo with -log to list them)"))
                           .arg(leftOut));
}

// Gives the third field of a pair line when there is no edge to read it from. For the Bin file
// kind it is "1" when both nodes are bin-file nodes with equal md5, else "0"; for the feature
// kinds it is the similarity text, and the number is not used.
QString Run::nodePairField(Node* a, Node* b)
{
    if (!feature) {
        const auto* fa = dynamic_cast<NodeBinFile*>(a);
        const auto* fb = dynamic_cast<NodeBinFile*>(b);
        return fa && fb && fa->md5 == fb->md5 ? QStringLiteral("1") : QStringLiteral("0");
    }
    float value = 0.0f;
    return AuxData::bytesToText(data->simTextLocked(a, b, &value));
}

QString Run::edgeField(Edge* e) const
{
    // For the Bin file kind the edge itself is the match, hence the fixed "1", the same text
    // nodePairField gives for equal md5 values.
    return feature ? AuxData::bytesToText(e->key) : QStringLiteral("1");
}

// The list is read like an answer file, so its base lines and comments work here too. All searches
// add to the same data set. Saving, the edge list and the scoring belong to buildMode, so their
// options have no effect here.
void Run::pairMode()
{
    QStringList keys;
    readAnswerList(loadEdge, keys, out, err);
    for (const QString& key : qAsConst(keys)) {
        const QStringList ab = AuxStr::splitCsv(key);
        const QString a = ab.value(0);
        const QString b = ab.value(1);
        runSearch({a, b});
        Node* na = data->findNode(a, Data::SIDE_SELF);
        Node* nb = data->findNode(b, Data::SIDE_SELF);
        // A path that did not become a node gets no result line. Failures counted by the searches
        // are told once, after the loop.
        if (!na || !nb)
            continue;
        // The line goes to the report or to the output, not to both. Paths are written as CSV
        // fields because they may hold commas.
        writeLine(report ? *report : out, AuxStr::csvField(a) + QLatin1Char(',') + AuxStr::csvField(b) +
                                              QLatin1Char(',') + nodePairField(na, nb));
    }
    tellLeftOut();
}

void Run::buildMode()
{
    QElapsedTimer timer;
    timer.start();
    runSearch({target});
    // Taken right after the search, so sorting, saving, scoring and pauses are not in the time.
    // 1234 ms prints as 1.234.
    const double seconds = double(timer.elapsed()) / 1000.0;
    tellLeftOut();
    const QString time = QString::asprintf("%g", seconds);
    const int nNode = data->nodeCount(Data::SIDE_BOTH);
    const int nEdge = data->edgeCount(Data::SIDE_BOTH);
    reportLine(QStringLiteral("addDataTime[s],") + time);
    reportLine(QStringLiteral("nNode,%1").arg(nNode));
    reportLine(QStringLiteral("nEdge,%1").arg(nEdge));
    writeLine(out, QStringLiteral("  addDataTime[s],") + time);
    writeLine(out, QStringLiteral("  nNode,%1").arg(nNode));
    writeLine(out, QStringLiteral("  nEdge,%1").arg(nEdge));
    if (sleepEnd >= 1)
        pause(sleepEnd);
    // Both sides are sorted before anything below reads the edges by index. With -edgeLine the
    // order decides which edges are listed.
    data->sortEdgesLocked(Data::SIDE_SELF);
    data->sortEdgesLocked(Data::SIDE_QUERY);
    if (withSave)
        save();
    if (report && edgeLine != 0)
        writeEdgeLines();
    if (!summary)
        return;
    if (feature)
        scoreHistogram(data.get(), bBootForce, ansRight, ansSimi, report, out, err);
    else
        scoreBinFile(data.get(), bBootForce, ansRight, ansSimi, report, out, err);
}

// A failed save is logged and reported, but the run goes on to the edge list and the scoring.
void Run::save()
{
    writeLine(out, QStringLiteral(" save(%1) ...").arg(savePath));
    ThreadDataSave saver(data.get(), savePath, true);
    // the saver ends with one message, its success text or a failure; nothing runs an event
    // loop here, so it is taken in the saver's thread
    QMutex endMutex;
    QString endMessage;
    // Connected before start, or an early message could be missed. The lambda runs in the saver's
    // thread, so the mutex guards endMessage.
    QObject::connect(
        &saver, &ThreadDataSave::sig_StatusProgressEnd, &saver,
        [&](const QString& m) {
            QMutexLocker lock(&endMutex);
            endMessage = m;
        },
        Qt::DirectConnection);
    saver.start();
    while (saver.isRunning())
        QThread::msleep(100);
    saver.wait();
    // Success is recognised by its text alone, so this string and its translation context must
    // match what ThreadDataSave sends. If they drift apart, a good save is reported as failed. No
    // message at all also counts as a failure.
    const QString success = ThreadDataSave::tr("%1 save end").arg(AuxFile::fileName(savePath));
    QMutexLocker lock(&endMutex);
    if (endMessage == success) {
        writeLine(out, QStringLiteral(" save(%1) OK").arg(savePath));
        return;
    }
    AuxLog::error(QStringLiteral("evaluation run: saving %1 failed: %2").arg(savePath, endMessage));
    writeLine(out, QStringLiteral(" save(%1) FAILED").arg(savePath));
    writeLine(err, QStringLiteral("Err: save failed, ") + endMessage);
    writeLine(err, QStringLiteral("  ") + savePath);
}

// Needs an open report, which buildMode checks before the call.
void Run::writeEdgeLines()
{
    int written = 0;
    forEachRunPair(data.get(), bBootForce, [&](Node* a, Node* b, Edge* e) {
        // Tested before writing: with edgeLine 2 the third visit stops the walk and the count is
        // 2.
        if (edgeLine > 0 && written >= edgeLine)
            return false;
        const QString third = e ? edgeField(e) : nodePairField(a, b);
        writeLine(*report, pairKey(a->path, b->path) + QLatin1Char(',') + third);
        ++written;
        return true;
    });
    if (feature) {
        writeLine(*report, QString());
        writeLine(out, QString());
    }
    // This is the number of lines written, which a limit can make smaller than the number of
    // pairs.
    writeLine(*report, QStringLiteral("count,%1").arg(written));
    writeLine(out, QStringLiteral("count,%1").arg(written));
}

} // namespace

void runKind(RunKind kind, QStringList args, QTextStream& out, QTextStream& err)
{
    Run run(kind, std::move(args), out, err);
    run.exec();
}

namespace {

// Calls f with the standard output and error streams, in the local code page.
template <class F> void onStdStreams(F f)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setCodec(Platform::localCodec());
    err.setCodec(Platform::localCodec());
    f(out, err);
}

} // namespace

// The kind word stays in args, because Run counts it as word 0 when it checks and indexes the
// positional words.
void runProfile(QStringList args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return;
    const QString word = args.first();
    if (word == QLatin1String("bf"))
        runKind(RunKind::BinFile, std::move(args), out, err);
    else if (word == QLatin1String("opencv"))
        runKind(RunKind::OpenCVFile, std::move(args), out, err);
    else if (word == QLatin1String("avghash"))
        runKind(RunKind::AvgHashFile, std::move(args), out, err);
}

void runProfile(QStringList args)
{
    // The three-argument overload is called here. Moving from the captured args is fine because
    // the lambda runs once, before this function returns.
    onStdStreams([&args](QTextStream& out, QTextStream& err) { runProfile(std::move(args), out, err); });
}

void profileBinFile(QStringList args)
{
    onStdStreams([&args](QTextStream& out, QTextStream& err) { runKind(RunKind::BinFile, std::move(args), out, err); });
}

void profileAvgHashFile(QStringList args)
{
    onStdStreams(
        [&args](QTextStream& out, QTextStream& err) { runKind(RunKind::AvgHashFile, std::move(args), out, err); });
}

void profileOpenCVFile(QStringList args)
{
    onStdStreams(
        [&args](QTextStream& out, QTextStream& err) { runKind(RunKind::OpenCVFile, std::move(args), out, err); });
}

} // namespace ProfileAux
