#include "core/AuxTime.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTime>

namespace {

// A stopwatch that reads the milliseconds since its last restart. Until the first restart it
// reads the time since midnight. It runs on the monotonic clock, so changes of the wall clock
// do not disturb it.
class Stopwatch
{
public:
    void restart()
    {
        QMutexLocker lock(&mutex);
        timer.start();
    }
    qint64 elapsedMs()
    {
        QMutexLocker lock(&mutex);
        if (!timer.isValid())
            return QTime(0, 0).msecsTo(QTime::currentTime());
        return timer.elapsed();
    }

private:
    QMutex mutex;
    QElapsedTimer timer;
};

Stopwatch& general()
{
    static Stopwatch s;
    return s;
}

Stopwatch& progress()
{
    static Stopwatch s;
    return s;
}

QString twoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace AuxTime {

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"));
}

void restart()
{
    general().restart();
}

double elapsedSec()
{
    return double(general().elapsedMs()) / 1000.0;
}

void progressRestart()
{
    progress().restart();
}

double progressElapsedSec()
{
    return double(progress().elapsedMs()) / 1000.0;
}

QString secToText(qint64 s)
{
    if (s <= 60)
        return QString::number(s);
    const qint64 sec = s % 60;
    const qint64 min = (s / 60) % 60;
    const qint64 hour = s / 3600;
    if (s < 3600)
        return twoDigits(min) + QLatin1Char(':') + twoDigits(sec);
    if (s < 86400)
        return twoDigits(hour) + QLatin1Char(':') + twoDigits(min) + QLatin1Char(':') + twoDigits(sec);
    return QStringLiteral("%1:%2:%3").arg(hour).arg(twoDigits(min), twoDigits(sec));
}

} // namespace AuxTime
