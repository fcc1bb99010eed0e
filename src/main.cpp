// The program's entry: start-up (see core/StartUp.h), then the main window.
#include "core/IniMng.h"
#include "core/StartUp.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "profile/ProfileAux.h"

#include <QApplication>

#include <cstdio>

namespace {

void printLine(const QString& line, std::FILE* stream)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// The words of "-bcl" that take an argument (the next word), long and short forms.
bool takesArgument(const QString& word)
{
    static const QStringList words = {"changeMode",    "cm",  "addData",   "ad", "load",  "l",  "save",         "s",
                                      "saveComp",      "sp",  "saveCache", "sc", "cache", "ca", "cacheAppSize", "cas",
                                      "cacheBlockNum", "cbn", "nthread",   "nth"};
    return words.contains(word);
}

// Runs the batch words in order. True when a word ended the program ("exit", "fin", "end"):
// the window is closed then and the event loop is not entered. A word that takes an argument
// but stands last is skipped; so is a word that is not known.
bool runBatch(MWRuvoBase& window, QStringList words)
{
    while (!words.isEmpty()) {
        const QString word = words.takeFirst();
        if (word == QLatin1String("exit") || word == QLatin1String("fin") || word == QLatin1String("end")) {
            window.slotExit();
            return true;
        }
        if (takesArgument(word) && !words.isEmpty())
            words.takeFirst();
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // "-v" and "-prof" need no display: without one, and when no platform is chosen, run on
    // the off-screen platform so that they work on a server.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    const StartUp::Plan plan = StartUp::prepare(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());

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

    StartUp::installTranslators(&app);
    MWRuvoBase window;
    window.show();
    if (IniMng::getBool(IniKey::INIT_AUTO_LOAD))
        window.initAutoLoad();
    if (runBatch(window, plan.options.batchWords))
        return 0;
    return app.exec();
}
