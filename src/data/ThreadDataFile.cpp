/*
 * Gives data file workers their stop check, progress signals and failure log line. goOn polls the
 * stop flag before it reports, so a call that sees the flag raised sends no progress.
 */
#include "data/ThreadDataFile.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"

#include <algorithm>
#include <limits>

namespace {

int clampToInt(qint64 v)
{
    // A count of 3,000,000,000 becomes 2147483647, a negative one 0.
    return int(std::clamp<qint64>(v, 0, std::numeric_limits<int>::max()));
}

} // namespace

ThreadDataFile::ThreadDataFile(Data* data, QString fpath) : data(data), fpath(std::move(fpath)) {}

void ThreadDataFile::slotStop()
{
    bStop = true;
}

bool ThreadDataFile::goOn(qint64 index, qint64 done)
{
    if (bStop)
        return false;
    reportProgress(index, done);
    return true;
}

void ThreadDataFile::reportProgress(qint64 index, qint64 done)
{
    if (index % 16 == 0)
        emit sig_progVal(clampToInt(done));
}

void ThreadDataFile::progRange(qint64 min, qint64 max)
{
    const int lo = clampToInt(min);
    // A maximum below the minimum gives an empty range: 5 and 3 are sent as 5 and 5.
    emit sig_progRange(lo, std::max(lo, clampToInt(max)));
}

QString ThreadDataFile::fileName() const
{
    return AuxFile::fileName(fpath);
}

void ThreadDataFile::logFailure(const QString& step, const QString& cause) const
{
    AuxLog::error(
        QStringLiteral("%1 %2: %3: %4").arg(QString::fromLatin1(metaObject()->className()), fpath, step, cause));
}
