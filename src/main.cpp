// The program's entry: start-up up to the main window (see core/StartUp.h).
#include "core/StartUp.h"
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
    printLine(QStringLiteral("ruvo: the main window is not built yet"), stdout);
    return 1;
}
