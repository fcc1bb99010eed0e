#include "core/AuxLog.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

#include <cstdio>

namespace {

const char* const PREFIXES[] = {"DEBUG    ", "INFO     ", "WARNING  ", "ERROR    ", "CRITICAL ", ""};

// The open log. Without a stream (the file could not be opened) it writes nothing.
struct Logger
{
    explicit Logger(const QString& fpath) : path(fpath)
    {
        // a fifo would hold the program until someone reads it, a device swallow the lines
        QString why;
        if (!Platform::openRegularFileToWrite(file, fpath, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                                              &why)) {
            const QString line = QStringLiteral("ruvo: log %1 not opened: %2; running without a log\n").arg(fpath, why);
            std::fputs(line.toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
            return;
        }
        stream = new QTextStream(&file);
        stream->setCodec(Platform::localCodec());
    }
    ~Logger()
    {
        if (stream)
            stream->flush();
        delete stream;
        file.close();
    }

    QString path;
    QFile file;
    QTextStream* stream = nullptr;
};

// Guards the logger pointer and every write, so lines of different threads never mix.
QMutex logLock;
Logger* logger = nullptr;

} // namespace

void AuxLog::init(const QString& fpath)
{
    QMutexLocker locker(&logLock);
    if (logger)
        return;
    logger = new Logger(fpath);
}

void AuxLog::close()
{
    QMutexLocker locker(&logLock);
    delete logger;
    logger = nullptr;
}

QString AuxLog::prefix(Level level)
{
    if (level < Debug || level > Plain)
        return QString();
    return QString::fromLatin1(PREFIXES[level]);
}

void AuxLog::write(Level level, const QString& text)
{
    // Read the gate before taking the log's lock: the settings store has a lock of its own
    // and must never wait for the log.
    if (!IniMng::getBool(IniKey::B_LOG))
        return;
    QMutexLocker locker(&logLock);
    if (!logger || !logger->stream)
        return;
    QTextStream& out = *logger->stream;
    out << PREFIXES[level] << text << '\n';
    out.flush();
}

bool AuxLog::writes()
{
    if (!IniMng::getBool(IniKey::B_LOG))
        return false;
    QMutexLocker locker(&logLock);
    return logger && logger->stream;
}

void AuxLog::info(QString text)
{
    write(Info, text);
}

void AuxLog::warning(QString text)
{
    write(Warning, text);
}

void AuxLog::error(QString text)
{
    write(Error, text);
}

void AuxLog::plain(QString text)
{
    write(Plain, text);
}
