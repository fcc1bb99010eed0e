#include "core/StartUp.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxTime.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTime>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

// Removes the first occurrence of option and, when one follows, the argument after it, which
// becomes value (else def, and defaulted is set). With optionalValue, a following word that
// begins with "-" is the next option, not the value ("-log -bcl ..." logs to def; a file
// named "-x" is given as "./-x"). False when the option is not there.
bool takeValueOption(QStringList& args, const QString& option, QString& value, const QString& def,
                     bool* defaulted = nullptr, bool optionalValue = false)
{
    const int i = args.indexOf(option);
    if (i < 0)
        return false;
    args.removeAt(i);
    value = def;
    const bool hasValue = i < args.size() && !(optionalValue && args.at(i).startsWith(QLatin1Char('-')));
    if (defaulted)
        *defaulted = !hasValue;
    if (hasValue)
        value = args.takeAt(i);
    return true;
}

// Removes the first occurrence of option and every argument after it, which go to rest.
bool takeRestOption(QStringList& args, const QString& option, QStringList& rest)
{
    const int i = args.indexOf(option);
    if (i < 0)
        return false;
    rest = args.mid(i + 1);
    args = args.mid(0, i);
    return true;
}

// A line on stderr: start-up may run before there is a log, and where nobody reads one.
void tell(const QString& line)
{
    std::fputs((QStringLiteral("ruvo: ") + line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

const char* const kNoText = "its name is no text in the file-name encoding";

// The user's name as a safe part of a file name.
QString userTag()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    QString tag;
    for (const QChar c : qAsConst(user)) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            tag += c;
    }
    return tag.isEmpty() ? QStringLiteral("user") : tag;
}

} // namespace

namespace StartUp {

Options scanOptions(QStringList args)
{
    Options opt;
    opt.hasIni = takeValueOption(args, QStringLiteral("-ini"), opt.iniPath, QStringLiteral("ruvo.ini"));
    opt.hasLog = takeValueOption(args, QStringLiteral("-log"), opt.logPath, QStringLiteral("log.txt"),
                                 &opt.logPathDefault, true);
    opt.version = args.contains(QStringLiteral("-v"));
    opt.bun = args.contains(QStringLiteral("-bun"));
    opt.ddebug = args.contains(QStringLiteral("-ddebug"));
    opt.noddebug = args.contains(QStringLiteral("-noddebug")) || args.contains(QStringLiteral("-dnodebug"));
    opt.frmredir = args.contains(QStringLiteral("-frmredir"));
    opt.prof = takeRestOption(args, QStringLiteral("-prof"), opt.profArgs);
    QStringList batchArgs;
    opt.bcl = takeRestOption(args, QStringLiteral("-bcl"), batchArgs);
    for (const QString& arg : qAsConst(batchArgs))
        opt.batchWords << arg.split(QLatin1Char(','));
    return opt;
}

int secondsOfDay(const QTime& t)
{
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
}

void seedRandom()
{
    std::srand(unsigned(secondsOfDay(QTime::currentTime())));
}

void setBinDir(const QString& programDir)
{
    IniMng::instance()->setString(IniKey::BIN_DIR, programDir);
}

void loadIni(const Options& opt)
{
    if (!opt.hasIni) {
        IniMng::instance()->load(QString());
        return;
    }
    // The decoded name would read, and later write, another file: the settings keep their
    // defaults and are not saved.
    const auto bad = opt.unreachable.constFind(opt.iniPath);
    if (bad != opt.unreachable.constEnd()) {
        const QString why = QStringLiteral("ini %1 not read: %2; the settings are not saved")
                                .arg(AuxFile::escapedBytes(bad.value()), QLatin1String(kNoText));
        IniMng::refuseSaves(why);
        tell(why);
        return;
    }
    const QString path = AuxFile::absolutePath(opt.iniPath);
    IniMng::instance()->load(path);
    // a fifo or a device is neither read nor written; there is no log yet to say so
    if (QFileInfo::exists(path) && Platform::statEntry(path).kind != Platform::EntryKind::Regular)
        tell(QStringLiteral("ini %1 not read: not a regular file; the settings are not saved").arg(path));
}

void writeLogHeader()
{
    AuxLog::plain(QString());
    AuxLog::info(QStringLiteral("----------------------------------------"));
    AuxLog::info(QStringLiteral("Ruvo Ver. %1").arg(IniMng::getString(IniKey::VERSION)));
    AuxLog::info(QStringLiteral("start at %1").arg(AuxTime::nowText()));
}

QString logFilePath(const Options& opt)
{
    if (!opt.logPathDefault || !Platform::usesUserFolders())
        return opt.logPath;
    return Platform::ownFolder(Platform::OwnFolder::Data, QString()) + QLatin1Char('/') + opt.logPath;
}

void openLog(const Options& opt)
{
    if (!opt.hasLog)
        return;
    const auto bad = opt.unreachable.constFind(opt.logPath);
    if (bad != opt.unreachable.constEnd()) {
        tell(QStringLiteral("log %1 not opened: %2").arg(AuxFile::escapedBytes(bad.value()), QLatin1String(kNoText)));
        return;
    }
    IniMng::instance()->setBool(IniKey::B_LOG, true);
    AuxLog::init(logFilePath(opt));
    writeLogHeader();
    // what the ini load found wrong, before there was a log to write it to
    for (const QString& line : IniMng::instance()->takeLoadNotes())
        AuxLog::warning(line);
}

QString pathBelowMountRoot(const QString& dpath)
{
    // The real path, so that a link on the way does not put the folder below another mount.
    QString path = QFileInfo(dpath).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(dpath);
    const QString root = Platform::mountRoot(path);
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return QString();
    return path.mid(prefix.size());
}

QString fallbackDustFolder()
{
    const QString base = QDir::tempPath();
    const QString stem = base + QStringLiteral("/ruvo-dust-") + userTag();
    QFileInfo info(stem);
    if (!info.exists() && !info.isSymLink())
        QDir().mkdir(stem);
    info.refresh();
    // Only a real folder that is ours: changing its permissions fails for anyone else's.
    const QFile::Permissions owner =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    if (!info.isSymLink() && info.isDir() && QFile::setPermissions(stem, owner))
        return stem;
    QTemporaryDir fresh(stem + QStringLiteral("-XXXXXX"));
    if (fresh.isValid()) {
        fresh.setAutoRemove(false);
        return fresh.path();
    }
    return stem;
}

void resolveDustFolders(const QString& programDir)
{
    IniMng* ini = IniMng::instance();
    // An empty setting names no folder (made absolute it would be the current folder).
    const QString setting = ini->stringValue(IniKey::DUST_PATH);
    const QString p = setting.trimmed().isEmpty() ? QString() : AuxFile::absolutePath(setting);
    // A folder the program makes, or finds empty, becomes a dust box (its marker); one that
    // already holds entries without the marker may be the user's and is never emptied.
    if (!p.isEmpty() && QFileInfo(p).isDir()) {
        ini->setString(IniKey::DUST_PATH, p);
        const QString rel = pathBelowMountRoot(p);
        if (!rel.isEmpty())
            ini->setString(IniKey::DRIVE_DUST_PATH, rel);
        DustBox::markIfEmpty(p);
        return;
    }
    const QString q = Platform::ownFolder(Platform::OwnFolder::Data, programDir) + QStringLiteral("/dust");
    ini->setString(IniKey::DUST_PATH, q);
    if (QFileInfo(q).isDir()) {
        DustBox::markIfEmpty(q);
        return;
    }
    if (QDir().mkpath(q)) {
        const QString rel = pathBelowMountRoot(q);
        if (!rel.isEmpty())
            ini->setString(IniKey::DRIVE_DUST_PATH, rel);
        DustBox::mark(q);
    } else {
        const QString fallback = fallbackDustFolder();
        ini->setString(IniKey::DUST_PATH, fallback);
        DustBox::markIfEmpty(fallback);
    }
}

QString versionText()
{
    return QStringLiteral("VER=%1\nBIT=%2\n").arg(IniMng::getString(IniKey::VERSION), Platform::bitText());
}

void applyFlags(const Options& opt)
{
    IniMng* ini = IniMng::instance();
    if (opt.bun && !ini->boolValue(IniKey::BUN))
        ini->setBool(IniKey::BUN, true);
    if (opt.ddebug && !ini->boolValue(IniKey::DDEBUG))
        ini->setBool(IniKey::DDEBUG, true);
    if (opt.noddebug && ini->boolValue(IniKey::DDEBUG))
        ini->setBool(IniKey::DDEBUG, false);
    if (opt.frmredir && !ini->boolValue(IniKey::FRM_RE_DIRE))
        ini->setBool(IniKey::FRM_RE_DIRE, true);
}

QString catalogueFor(const QString& lang, const QLocale& systemLocale)
{
    QString l = lang;
    QString qm;
    if (!l.isEmpty()) {
        l = l.toLower();
        qm = QStringLiteral(":/ruvo_%1.qm").arg(l);
    }
    if (l.isEmpty() || !QFileInfo(qm).isFile()) {
        l = systemLocale.language() == QLocale::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
        qm = QStringLiteral(":/ruvo_%1.qm").arg(l);
    }
    return qm;
}

QString installTranslators(QCoreApplication* app)
{
    const QString qm = catalogueFor(IniMng::getString(IniKey::LANG), QLocale::system());

    // Qt's own texts (the buttons and labels of its dialogs) in the language of the program's
    // catalogue, not the system's: ":/ruvo_ja.qm" takes qtbase_ja.qm. English needs none.
    const QString lang = QFileInfo(qm).completeBaseName().section(QLatin1Char('_'), 1);
    auto* qtCatalogue = new QTranslator(app);
    const QString qtDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (qtCatalogue->load(QStringLiteral("qtbase_") + lang, qtDir))
        QCoreApplication::installTranslator(qtCatalogue);
    else if (lang != QLatin1String("en"))
        AuxLog::warning(QStringLiteral("Qt's catalogue qtbase_%1.qm not found in %2").arg(lang, qtDir));

    // Installed last, so its texts win.
    auto* catalogue = new QTranslator(app);
    catalogue->load(qm);
    QCoreApplication::installTranslator(catalogue);
    return qm;
}

QStringList decodeArguments(const QList<QByteArray>& raw, QHash<QString, QByteArray>* unreachable)
{
    QStringList out;
    for (const QByteArray& arg : raw) {
        out << QFile::decodeName(arg);
        if (!unreachable || AuxFile::nameRoundTrips(arg))
            continue;
        unreachable->insert(out.last(), arg);
        for (const QByteArray& part : arg.split(','))
            if (!AuxFile::nameRoundTrips(part))
                unreachable->insert(QFile::decodeName(part), part);
    }
    return out;
}

Plan prepare(QStringList arguments, const QString& programDir, const QHash<QString, QByteArray>& unreachable)
{
    Plan plan;
    if (!arguments.isEmpty())
        arguments.removeFirst();
    seedRandom();
    setBinDir(programDir);
    plan.options = scanOptions(arguments);
    plan.options.unreachable = unreachable;
    const Platform::OwnFolders own = Platform::decideOwnFolders(programDir);
    loadIni(plan.options);
    openLog(plan.options);
    if (own.perUser)
        AuxLog::info(QStringLiteral("%1: settings in %2, cache in %3, dust box and log in %4")
                         .arg(own.installed ? QStringLiteral("an installed copy keeps its files in the user's folders")
                                            : QStringLiteral("the program's folder is not writable"),
                              own.settings, own.cache, own.data));
    resolveDustFolders(programDir);
    // "-v" comes after the log header and the dust folder, before the switches
    if (plan.options.version) {
        plan.next = Next::PrintVersion;
        return plan;
    }
    applyFlags(plan.options);
    plan.next = plan.options.prof ? Next::Profile : Next::Window;
    return plan;
}

} // namespace StartUp
