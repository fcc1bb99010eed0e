#pragma once

// The program's log written into a file of the test for as long as a LogFile lives (the
// setting that gates the log is switched on), so that a test can read what was logged.

#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QFile>
#include <QString>

namespace TestSupport {

class LogFile
{
public:
    explicit LogFile(const QString& fpath) : path(fpath)
    {
        AuxLog::close();
        IniMng::instance()->setBool(IniKey::B_LOG, true);
        AuxLog::init(path);
    }
    ~LogFile() { AuxLog::close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Everything logged so far.
    QString text() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }

private:
    QString path;
};

} // namespace TestSupport
