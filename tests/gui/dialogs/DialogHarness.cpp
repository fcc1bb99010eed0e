// Opens one of the dialogs that the folder categoriser uses, on its own, so that it can be
// looked at and driven under a virtual display:
//
//   DialogHarness list <folder> [mode]     the image list on a folder
//   DialogHarness drop <path> [mode]       the image list, opening <path> as a drop does
//                                          (mode: 0 text only, 1 icon only, 2 icon & text)
//   DialogHarness edit <folder> <root>     the folder-name editor on a folder below root
//
// The settings are the defaults and are never saved. The editor's requests are printed on
// the standard output, and the editor moves on to the requested path as its owner would,
// without touching the disk.
#include "core/IniMng.h"
#include "gui/dialogs/DlgDirEdit.h"
#include "gui/dialogs/DlgImageList.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    IniMng::instance()->setString(IniKey::LANG, "en");
    if (args.size() >= 2 && (args.at(0) == "list" || args.at(0) == "drop")) {
        IniMng::instance()->setInt(IniKey::DLG_IL_LIST_VIEW_MODE, args.value(2, "0").toInt());
        DlgImageList* dlg = getDlgImageList();
        dlg->resize(1200, 700);
        dlg->show();
        if (args.at(0) == "list") {
            dlg->setDir(args.at(1), QString());
        } else {
            // what the dialog's drop handler runs for a dropped local path
            QTimer::singleShot(500, dlg,
                               [dlg, path = args.at(1)] { dlg->openDroppedPath({QUrl::fromLocalFile(path)}); });
        }
        return app.exec();
    }
    if (args.size() >= 3 && args.at(0) == "edit") {
        DlgDirEdit* dlg = getDlgDirEdit();
        QObject::connect(dlg, &DlgDirEdit::sig_renamePath, dlg, [dlg, &out](const QString& from, const QString& to) {
            out << "sig_renamePath " << from << " -> " << to << Qt::endl;
            dlg->setDir(to, dlg->rootPath());
        });
        QObject::connect(dlg, &DlgDirEdit::sig_returnPrev, dlg, [&out] { out << "sig_returnPrev" << Qt::endl; });
        QObject::connect(dlg, &DlgDirEdit::sig_returnNext, dlg, [&out] { out << "sig_returnNext" << Qt::endl; });
        QObject::connect(dlg, &DlgDirEdit::sig_returnClose, &app, [&out] {
            out << "sig_returnClose" << Qt::endl;
            QCoreApplication::quit();
        });
        dlg->setDir(args.at(1), args.at(2));
        dlg->show();
        dlg->raise();
        dlg->activateWindow();
        return app.exec();
    }
    QTextStream(stderr) << "usage: DialogHarness list <folder> [mode] | drop <path> [mode] | edit <folder> <root>\n";
    return 2;
}
