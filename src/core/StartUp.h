#pragma once

// Start-up of the program up to the main window: the command-line scan, the random seed,
// BIN_DIR, the ini file, the log header, the dust folders, the switches and the translation
// catalogues. main() runs these steps in order; each is a function of its own so that it can
// be run alone.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTime;

namespace StartUp {

// What the command line asks for. Options are found by exact, case-sensitive equality with a
// whole argument; only the first occurrence of an option counts.
struct Options
{
    bool hasIni = false;         // "-ini" [path]
    QString iniPath;             // as given ("ruvo.ini" when no value followed)
    bool hasLog = false;         // "-log" [path]
    QString logPath;             // as given ("log.txt" when no value followed)
    bool logPathDefault = false; // no value followed "-log"
    bool version = false;        // "-v"
    bool bun = false;            // "-bun"
    bool ddebug = false;         // "-ddebug"
    bool noddebug = false;       // "-noddebug" or "-dnodebug"
    bool frmredir = false;       // "-frmredir"
    bool prof = false;           // "-prof" and every later argument
    QStringList profArgs;
    bool bcl = false; // "-bcl" and every later argument, split at ","
    QStringList batchWords;
    // The arguments, and the comma-separated parts of arguments, whose bytes do not come back
    // the same through the file-name codec, by their decoded text: as a path each would name
    // another file than the one given, so none is used as one (see decodeArguments).
    QHash<QString, QByteArray> unreachable;
};

// The program's arguments as the file-name codec decodes their bytes (QFile::decodeName), so
// that a path given on the command line names the file that QFile opens. An argument, or a
// comma-separated part of one, whose bytes do not come back the same through the codec goes
// into unreachable, decoded text to bytes.
QStringList decodeArguments(const QList<QByteArray>& raw, QHash<QString, QByteArray>* unreachable);

// Scans the arguments (without the program's own path) in the order start-up examines them:
// "-ini" and then "-log" are removed with the argument that follows them, whatever it looks
// like (so "-log -v" names a log file "-v"); the flags "-v", "-bun", "-ddebug",
// "-noddebug"/"-dnodebug" and "-frmredir" are looked for in what remains and stay there;
// then "-prof" takes every argument after it; then "-bcl" takes every argument after it
// (from what "-prof" left), each split at "," with empty parts kept. Other arguments are
// ignored.
Options scanOptions(QStringList args);

// Whole seconds from local midnight to t (0 to 86399).
int secondsOfDay(const QTime& t);
// Seeds the process-wide generator (std::rand) with the seconds of the current local time.
void seedRandom();

// BIN_DIR := the program's folder (this first access creates the settings store).
void setBinDir(const QString& programDir);

// Loads the ini file: with "-ini" the given path made absolute against the current folder
// (the store remembers it for its saves), else BIN_DIR + "/ruvo.ini".
void loadIni(const Options& opt);

// The log file of "-log": the path as given (a relative one against the current folder); the
// default "log.txt" goes into the user's data folder instead when the program keeps its files
// there (Platform::usesUserFolders).
QString logFilePath(const Options& opt);
// With "-log": B_LOG := true, opens the log (logFilePath) and writes the run header (an empty
// line, the hyphen rule, "Ruvo Ver. %1", "start at %1"), then what the ini load found wrong
// (one warning each). Without "-log" nothing happens.
void openLog(const Options& opt);
void writeLogHeader();

// Settles DUST_PATH and DRIVE_DUST_PATH. An existing DUST_PATH folder is kept (made
// absolute); otherwise programDir + "/dust" (the user's data folder + "/dust" when the program
// keeps its files there, Platform::ownFolder) takes its place and is created when missing. When
// it cannot be created, a dust folder of this program inside the system's temporary folder
// is used (fallbackDustFolder), never the temporary folder itself. DRIVE_DUST_PATH becomes
// the dust folder relative to the mount point of its file system, when the dust folder was
// kept or newly created there. The dust folder gets the dust box marker when it is made here
// or is empty; a folder that holds entries without it stays unmarked.
void resolveDustFolders(const QString& programDir);
// The dust folder used when none can be made in the program's folder: a folder owned by the
// current user inside the system's temporary folder, created when missing.
QString fallbackDustFolder();
// dpath relative to the mount point of its file system ("" when it is the mount point
// itself or cannot be expressed below it).
QString pathBelowMountRoot(const QString& dpath);

// The two lines that "-v" prints: "VER=" + VERSION and "BIT=64bit", each with "\n".
QString versionText();

// Applies "-bun", "-ddebug", "-noddebug"/"-dnodebug" (after "-ddebug", so both leave DDEBUG
// false) and "-frmredir" to the settings.
void applyFlags(const Options& opt);

// The compiled-in catalogue for the LANG setting: ":/ruvo_<lang>.qm" with lang lower-cased,
// or, when lang is empty or names no compiled-in catalogue, "ja" for a Japanese system locale
// and "en" for any other.
QString catalogueFor(const QString& lang, const QLocale& systemLocale);
// Installs Qt's own catalogue (qtbase_<lang>.qm from Qt's translations folder, only when it
// loads) for the language of the program's catalogue, and then the program's catalogue for
// LANG (whether or not it loads), both as children of app. Returns the program catalogue's path.
QString installTranslators(QCoreApplication* app);

// What main does after the steps up to "-bcl".
enum class Next
{
    PrintVersion,
    Profile,
    Window
};
struct Plan
{
    Next next = Next::Window;
    Options options;
};

// Runs the start-up steps from the argument list to "-bcl": removes the program's path from
// arguments, seeds the generator, sets BIN_DIR, decides where the program's own files go
// (Platform::decideOwnFolders), loads the ini file, opens the log and settles the dust folders;
// with "-v" stops there, so "-log" before "-v" has written the log header and a missing dust
// folder has been made (in the user's folders for an installed copy, never beside its
// program); else applies the flags. The caller prints the version, runs the evaluation mode or
// goes on with the catalogues and the window.
// The paths in unreachable (see decodeArguments) are refused where they are used: an ini file
// so named is not read and the settings are not saved, a log so named is not opened, and a
// batch word with such a path does nothing (main); each is said on stderr.
Plan prepare(QStringList arguments, const QString& programDir,
             const QHash<QString, QByteArray>& unreachable = QHash<QString, QByteArray>());

} // namespace StartUp
