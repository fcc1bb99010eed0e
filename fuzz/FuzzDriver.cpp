// Replay driver of a fuzz target for builds without libFuzzer.
//   target --make-seeds DIR     writes the seed corpus into DIR
//   target PATH...              runs every file (folders: every file inside) through the target

#include "FuzzTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextStream>

// Hands a file's whole content to the fuzz entry point in one call. The result is 1 only when the
// file cannot be opened, so main can sum the results as a failure count; the entry point's own
// return value is ignored.
static int runFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << ": " << f.errorString() << '\n';
        return 1;
    }
    const QByteArray bytes = f.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Needs exactly two arguments: with a missing or extra one, "--make-seeds" is replayed as if
    // it were a path.
    if (args.size() == 2 && args.at(0) == QLatin1String("--make-seeds")) {
        if (!QDir().mkpath(args.at(1)))
            return 1;
        const int n = ruvoFuzzMakeSeeds(args.at(1));
        QTextStream(stdout) << n << " seeds written\n";
        return n > 0 ? 0 : 1;
    }
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: target --make-seeds DIR | target PATH...\n";
        return 2;
    }
    int failures = 0;
    int runs = 0;
    for (const QString& a : args) {
        if (QFileInfo(a).isDir()) {
            // Without QDir::Hidden, inputs whose names start with a dot would be skipped silently.
            QDirIterator it(a, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                failures += runFile(it.next());
                ++runs;
            }
        } else {
            failures += runFile(a);
            ++runs;
        }
    }
    QTextStream(stdout) << runs << " inputs run\n";
    // Zero runs count as failure, so replaying an empty folder cannot pass unnoticed.
    return failures == 0 && runs > 0 ? 0 : 1;
}
