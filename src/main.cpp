// The program's entry: start-up (see core/StartUp.h), then the main window.
#include "core/IniMng.h"
#include "core/StartUp.h"
#include "gui/mainwindow/MWRuvoBase.h"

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
        printLine(QStringLiteral("ruvo: the evaluation mode is not built yet"), stdout);
        return 1;
    }

    StartUp::installTranslators(&app);
    MWRuvoBase window;
    window.show();
    if (IniMng::getBool(IniKey::INIT_AUTO_LOAD))
        window.initAutoLoad();
    return app.exec();
}
