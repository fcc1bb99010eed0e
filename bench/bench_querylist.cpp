// Fills the query list with a large folder and reports how long the GUI thread is held by
// each step: adding the folder without and with thumbnails, scrolling to the end with
// thumbnails on, a search of every path, removing the missing files (none missing) and
// removing every entry. Each step should stay well under a second for 100,000 files.
//
//   bench_querylist [folder of images | file count, default 100000]
//
// With a count, that many small PNG files are written to a temporary folder first.

#include "core/IniMng.h"
#include "gui/dialogs/DlgQuery.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray smallPng()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeImages(const QString& dpath, int count)
{
    const QByteArray png = smallPng();
    // a hundred sub-folders, as a photo collection has
    for (int i = 0; i < count; ++i) {
        const QString sub = QString("%1/%2").arg(dpath).arg(i % 100, 3, 10, QChar('0'));
        if (i < 100 && !QDir().mkpath(sub))
            return false;
        QFile f(QString("%1/img%2.png").arg(sub).arg(i, 7, 10, QChar('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size())
            return false;
    }
    return true;
}

template <typename F> void step(const char* name, F f)
{
    QElapsedTimer t;
    t.start();
    f();
    std::printf("%-34s %8lld ms\n", name, static_cast<long long>(t.elapsed()));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString arg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("100000");
    QTemporaryDir tmp;
    QString dpath = arg;
    if (!QFileInfo(arg).isDir()) {
        const int count = arg.toInt();
        dpath = tmp.filePath("images");
        std::printf("writing %d images ...\n", count);
        if (count <= 0 || !writeImages(dpath, count)) {
            std::fprintf(stderr, "cannot write the images below %s\n", qPrintable(dpath));
            return 1;
        }
    }
    // the settings stay in memory: nothing is saved
    IniMng::instance()->setBool(IniKey::DLG_QUERY_THUMB, false);

    DlgQuery dlg;
    dlg.show();
    QTableWidget* table = dlg.findChild<QTableWidget*>("table");
    step("add folder, thumbnails off", [&] { dlg.addQueryFile(dpath); });
    std::printf("%-34s %8d\n", "entries", int(dlg.queryPaths().size()));
    step("add folder again (all listed)", [&] { dlg.addQueryFile(dpath); });
    step("remove missing files (none)", [&] { dlg.removeMissingFiles(); });
    step("search with every path", [&] { dlg.on_btnSearch_clicked(); });
    step("remove all", [&] { dlg.removeAll(); });
    step("thumbnails on (empty list)", [&] { dlg.on_chkThumbnail_stateChanged(Qt::Checked); });
    step("add folder, thumbnails on", [&] { dlg.addQueryFile(dpath); });
    step("scroll to the end", [&] { table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum()); });
    step("select all, remove selected", [&] {
        table->selectAll();
        dlg.on_btnRemove_clicked();
    });
    std::printf("%-34s %8d\n", "entries left", int(dlg.queryPaths().size()));
    return 0;
}
