// The "&Help" commands: the manual in a browser, the licence texts in the desktop's viewer,
// and the version box. The files lie beside the program or in its installed data folder
// (Platform::programDocument); the window never reads them.
#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/StartUp.h"
#include "gui/common/AuxGui.h"
#include "gui/mainwindow/MWRuvoBase.h"

#include <QLocale>
#include <QSysInfo>

void MWRuvoBase::launch(const QString& program, const QStringList& args)
{
    // the file to open is the last argument; the box names it in full, so that the user can
    // open it by hand where the desktop has no opener or no browser
    const QString file = args.isEmpty() ? QString() : args.last();
    AuxGui::openWith(this, QStringLiteral("Help"), program, args, [this, file](const QString& why) {
        if (!bShutDown)
            showMessage(QMessageBox::Warning, tr("Help"), cannotOpenText(file, why));
    });
}

QString MWRuvoBase::cannotOpenText(const QString& file, const QString& why)
{
    return tr("Cannot open this file:\n%1\n\n%2\nOpen it in a browser or a viewer of your own.").arg(file, why);
}

void MWRuvoBase::slotHelpDocHtml()
{
    // the Japanese manual where the texts are Japanese, the English one otherwise or when the
    // Japanese one is missing
    const QString binDir = IniMng::getString(IniKey::BIN_DIR);
    QString path;
    if (StartUp::catalogueFor(IniMng::getString(IniKey::LANG), QLocale::system()) == QLatin1String(":/ruvo_ja.qm"))
        path = Platform::programDocument(binDir, QStringLiteral("doc/index_ja.html"));
    if (path.isEmpty())
        path = Platform::programDocument(binDir, QStringLiteral("doc/index.html"));
    QString program = IniMng::getString(IniKey::BROWSER_PATH);
    QStringList args = IniMng::getStringList(IniKey::BROWSER_ARG_LIST);
    if (args.size() == 1 && args.first().isEmpty())
        args.clear();
    // an empty browser setting, or the Windows URL handler of older settings, means the
    // desktop's own opener
    if (program.isEmpty() || program == QLatin1String("rundll32"))
        program = Platform::defaultExplorer();
    args << path;
    if (path.isEmpty()) {
        showMessage(QMessageBox::Information, tr("Help"), tr("Not Found doc/index.html"));
        return;
    }
    launch(program, args);
}

void MWRuvoBase::openHelpFile(const QString& name)
{
    const QString path = Platform::programDocument(IniMng::getString(IniKey::BIN_DIR), name);
    if (path.isEmpty()) {
        showMessage(QMessageBox::Information, tr("Help"), tr("Not Found %1").arg(name));
        return;
    }
    launch(Platform::defaultExplorer(), {path});
}

void MWRuvoBase::slotHelpDocLicenseLGPL()
{
    openHelpFile(QStringLiteral("license_LGPL.txt"));
}

void MWRuvoBase::slotHelpDocLicenseOpenCV()
{
    openHelpFile(QStringLiteral("license_OpenCV.txt"));
}

void MWRuvoBase::slotHelpVersion()
{
    const QString bits = QSysInfo::WordSize == 64 ? QStringLiteral(" (64bit)") : QStringLiteral(" (32bit)");
    showMessage(QMessageBox::Information, tr("Version Infomation"),
                tr("Ruvo%1 Version %2").arg(bits, IniMng::getString(IniKey::VERSION)));
}
