// Another running copy of the program, for the tests: takes its run folder in the dust box
// named by its argument, deletes a file into it (held.jpg), prints the run folder's path and
// runs until its input closes.
#include "core/DustBox.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = DustBox::runFolder(QCoreApplication::arguments().value(1));
    QFile f(folder + QStringLiteral("/held.jpg"));
    if (!f.open(QIODevice::WriteOnly) || f.write("held") != 4)
        return 1;
    f.close();
    std::printf("%s\n", QFile::encodeName(folder).constData());
    std::fflush(stdout);
    char buf[64];
    while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
    }
    return 0;
}
