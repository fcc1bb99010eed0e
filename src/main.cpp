// The program's entry: start-up (see core/StartUp.h), then the main window.
#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxStr.h"
#include "core/IniMng.h"
#include "core/StartUp.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "profile/ProfileAux.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

void printLine(const QString& line, std::FILE* stream)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// The batch words that take the next word as their argument, long and short forms.
enum class Arg
{
    None,
    Int,
    Text
};
struct BatchWord
{
    const char* word;
    const char* shortWord;
    Arg arg;
    // false when the word was refused or failed (it has said why)
    bool (*run)(MWRuvoBase&, int, const QString&);
};

const BatchWord kBatchWords[] = {
    {"changeMode", "cm", Arg::Int, [](MWRuvoBase& w, int n, const QString&) { return w.batchChangeMode(n); }},
    {"addData", "ad", Arg::Text, [](MWRuvoBase& w, int, const QString& p) { return w.batchAddData(p); }},
    {"load", "l", Arg::Text, [](MWRuvoBase& w, int, const QString& p) { return w.batchLoad(p); }},
    {"save", "s", Arg::Text, [](MWRuvoBase& w, int, const QString& p) { return w.batchSave(p); }},
    {"saveComp", "sp", Arg::Text, [](MWRuvoBase& w, int, const QString& p) { return w.batchSaveComp(p); }},
    {"saveCache", "sc", Arg::Text, [](MWRuvoBase& w, int, const QString& p) { return w.batchSaveUseCache(p); }},
    {"clearFileHist", "clfh", Arg::None,
     [](MWRuvoBase& w, int, const QString&) {
         w.slotFileClearRecentFiles();
         return true;
     }},
    {"clear", "cl", Arg::None,
     [](MWRuvoBase& w, int, const QString&) {
         w.slotFileClearCacheAll();
         return true;
     }},
    // the cache flag is read and changes nothing: the cache follows the settings
    {"cache", "ca", Arg::Text,
     [](MWRuvoBase&, int, const QString& f) {
         AuxStr::toBool(f);
         return true;
     }},
    {"cacheAppSize", "cas", Arg::Int,
     [](MWRuvoBase& w, int n, const QString&) {
         w.batchSetCacheAppSize(n);
         return true;
     }},
    {"cacheBlockNum", "cbn", Arg::Int,
     [](MWRuvoBase& w, int n, const QString&) {
         w.batchSetCacheBlockNum(n);
         return true;
     }},
    {"nthread", "nth", Arg::Int,
     [](MWRuvoBase& w, int n, const QString&) {
         w.batchSetNThread(n);
         return true;
     }},
};

const BatchWord* findBatchWord(const QString& word)
{
    for (const BatchWord& b : kBatchWords)
        if (word == QLatin1String(b.word) || word == QLatin1String(b.shortWord))
            return &b;
    return nullptr;
}

bool isEndWord(const QString& word)
{
    return word == QLatin1String("exit") || word == QLatin1String("fin") || word == QLatin1String("end");
}

// Whether the batch words close the window once they have run.
bool endsBatch(const QStringList& words)
{
    for (const QString& w : words)
        if (isEndWord(w))
            return true;
    return false;
}

// A batch word that does nothing is said where a batch user looks: on stderr, in the log and
// the status bar. A typo ("add" for "ad") would otherwise leave the next save with nothing.
void tellSkippedWord(MWRuvoBase& window, const QString& text)
{
    printLine(QStringLiteral("ruvo: ") + text, stderr);
    AuxLog::warning(text);
    window.slotStatusMessage(text);
}

struct BatchEnd
{
    bool closed = false; // the window has closed: main ends without the event loop
    bool failed = false; // some word was refused, failed or skipped
};

// Runs the batch words in order. closed when the window has closed, by "exit", "fin" or "end"
// or by a close during a command: no further word runs then and the event loop is not
// entered. The words behind "exit" never run. A word that is not known is skipped, and so is
// one whose argument is missing; each is said and counts as failed. An empty part (two commas
// in a row) is skipped silently.
BatchEnd runBatch(MWRuvoBase& window, QStringList words, const QHash<QString, QByteArray>& unreachable)
{
    BatchEnd end;
    while (!words.isEmpty()) {
        const QString word = words.takeFirst();
        if (isEndWord(word)) {
            // no question here, neither for unsaved data nor for the dust box: nobody may be
            // there to answer
            window.batchExit();
            end.closed = window.isShutDown();
            return end;
        }
        if (word.isEmpty())
            continue;
        const BatchWord* b = findBatchWord(word);
        if (!b) {
            tellSkippedWord(window, QStringLiteral("batch word \"%1\" is not known; skipped").arg(word));
            end.failed = true;
            continue;
        }
        if (b->arg != Arg::None && words.isEmpty()) {
            tellSkippedWord(window, QStringLiteral("batch word \"%1\" needs an argument; skipped").arg(word));
            end.failed = true;
            continue;
        }
        const QString arg = b->arg == Arg::None ? QString() : words.takeFirst();
        // the decoded path would name another file than the one given
        const auto bad = b->arg == Arg::Text ? unreachable.constFind(arg) : unreachable.constEnd();
        if (bad != unreachable.constEnd()) {
            tellSkippedWord(window, QStringLiteral("batch word \"%1\" refused: the name %2 is no text in the file-name "
                                                   "encoding; skipped")
                                        .arg(word, AuxFile::escapedBytes(bad.value())));
            end.failed = true;
            continue;
        }
        if (!b->run(window, arg.toInt(), arg))
            end.failed = true;
        // a close asked for while the command waited is carried out now
        if (window.isClosePending())
            window.slotExit();
        if (window.isShutDown()) {
            end.closed = true;
            return end;
        }
    }
    return end;
}

} // namespace

int main(int argc, char* argv[])
{
    // "-v" and "-prof" need no display: without one, and when no platform is chosen, run on
    // the off-screen platform so that they work on a server.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ruvo.png")));
    // The arguments from their bytes (Qt has taken its own options out of argv): a path is
    // decoded as file names are, so that it names the file given.
    QList<QByteArray> rawArgs;
    for (int i = 0; i < argc; ++i)
        rawArgs << QByteArray(argv[i]);
    QHash<QString, QByteArray> unreachable;
    const QStringList args = StartUp::decodeArguments(rawArgs, &unreachable);
    const StartUp::Plan plan = StartUp::prepare(args, QCoreApplication::applicationDirPath(), unreachable);

    if (plan.next == StartUp::Next::PrintVersion) {
        const QStringList lines = StartUp::versionText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines)
            printLine(line, stdout);
        return 0;
    }
    if (plan.next == StartUp::Next::Profile) {
        ProfileAux::runProfile(plan.options.profArgs);
        return 0;
    }

    // An off-screen window that no batch word closes would run unseen until it is killed.
    if (noDisplay && !endsBatch(plan.options.batchWords)) {
        printLine(QStringLiteral("ruvo: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
                                 "Start it on a desktop, or under a virtual display: xvfb-run -a ruvo [arguments]\n"
                                 "(-v, -prof and batch words that end with exit need no display)"),
                  stderr);
        return 1;
    }

    StartUp::installTranslators(&app);
    MWRuvoBase window;
    window.show();
    if (IniMng::getBool(IniKey::INIT_AUTO_LOAD))
        window.initAutoLoad();
    // A batch that ends the program ends with 1 when any of its words did not do its work.
    const BatchEnd end = runBatch(window, plan.options.batchWords, plan.options.unreachable);
    if (end.closed)
        return end.failed ? 1 : 0;
    return app.exec();
}
