#pragma once

// The program's log: one text file, appended to, one line per message led by a nine-character
// level prefix ("INFO     ", "WARNING  ", "ERROR    ", or none for plain lines), no time
// stamp of its own. It exists only after init() (start-up calls it for "-log"), and every
// write is gated by the setting B_LOG, so callers log unconditionally and the log decides.
//
// Lines are written in the local 8-bit code page with "\n" line ends and flushed one by one,
// so a crash loses at most the line being written. The writers may be called from any thread;
// one line is written as one step under the log's lock. Meant for sparse lines, never for
// tracing inside hot loops (each write reads B_LOG and flushes).

#include <QString>

class AuxLog
{
public:
    enum Level
    {
        Debug = 0,
        Info = 1,
        Warning = 2,
        Error = 3,
        Critical = 4,
        Plain = 5
    };

    // Opens the log file fpath (write-only, append; a relative path is taken against the
    // current folder). While a log exists a second call does nothing: the first file stays.
    // Only a regular file is opened (it is made when missing); anything else, and a file that
    // cannot be opened, leaves a log that writes nothing, said in one line on stderr.
    static void init(const QString& fpath);

    static void info(QString text);
    static void warning(QString text);
    static void error(QString text);
    static void plain(QString text);

    // Whether a line written now reaches a file: a log is open and B_LOG is on. A text that
    // sends the user to the log asks this first.
    static bool writes();

    // Closes the file and forgets the log; a later init() starts afresh.
    static void close();

    // The nine-character prefix of a level (empty for Plain).
    static QString prefix(Level level);

private:
    static void write(Level level, const QString& text);
};
