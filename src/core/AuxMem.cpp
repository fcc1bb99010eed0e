#include "core/AuxMem.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// The record kept by every reading, and the base of the growth reports.
struct MemRecord
{
    QMutex mutex;
    Platform::MemoryCounters counters;
    quint64 base = 0;
};

MemRecord& record()
{
    static MemRecord r;
    return r;
}

// Reads the counters into the record under its lock; false (record unchanged) on failure.
bool refreshLocked(MemRecord& r)
{
    Platform::MemoryCounters c;
    if (!Platform::memoryCounters(c))
        return false;
    r.counters = c;
    return true;
}

} // namespace

namespace AuxMem {

quint64 workingSetSize()
{
    MemRecord& r = record();
    QMutexLocker lock(&r.mutex);
    if (!refreshLocked(r))
        return 0;
    return r.counters.WorkingSetSize;
}

void getCounters(quint64& PeakWorkingSetSize, quint64& WorkingSetSize, quint64& QuotaPeakPagedPoolUsage,
                 quint64& QuotaPagedPoolUsage, quint64& QuotaPeakNonPagedPoolUsage, quint64& QuotaNonPagedPoolUsage,
                 quint64& PagefileUsage, quint64& PeakPagefileUsage)
{
    MemRecord& r = record();
    QMutexLocker lock(&r.mutex);
    refreshLocked(r);
    const Platform::MemoryCounters& c = r.counters;
    PeakWorkingSetSize = c.PeakWorkingSetSize;
    WorkingSetSize = c.WorkingSetSize;
    QuotaPeakPagedPoolUsage = c.QuotaPeakPagedPoolUsage;
    QuotaPagedPoolUsage = c.QuotaPagedPoolUsage;
    QuotaPeakNonPagedPoolUsage = c.QuotaPeakNonPagedPoolUsage;
    QuotaNonPagedPoolUsage = c.QuotaNonPagedPoolUsage;
    PagefileUsage = c.PagefileUsage;
    PeakPagefileUsage = c.PeakPagefileUsage;
}

Platform::MemoryCounters getCounters()
{
    MemRecord& r = record();
    QMutexLocker lock(&r.mutex);
    refreshLocked(r);
    return r.counters;
}

quint64 setBase()
{
    MemRecord& r = record();
    QMutexLocker lock(&r.mutex);
    if (!refreshLocked(r))
        return 0; // the base stays as it was
    r.base = r.counters.WorkingSetSize;
    return r.base;
}

quint64 getDiff(qint64& diff)
{
    MemRecord& r = record();
    QMutexLocker lock(&r.mutex);
    if (!refreshLocked(r)) {
        diff = 0;
        return 0;
    }
    const quint64 ws = r.counters.WorkingSetSize;
    diff = qint64(ws) - qint64(r.base);
    return ws;
}

bool isOverLimit()
{
    // Called after every file by several search workers at once: a reading of its own,
    // without the record's lock.
    return isOverLimit(Platform::workingSetSize(), IniMng::getInt64(IniKey::APP_MAX_SIZE));
}

bool isOverLimit(quint64 workingSet, qint64 appMaxSize)
{
    return workingSet >= quint64(appMaxSize);
}

quint64 totalPhysical()
{
    return Platform::totalPhysicalMemory();
}

int stringSize(const QString& text)
{
    if (text.isEmpty())
        return 8;
    const int capacity = text.capacity();
    if (capacity <= 0)
        return 68;
    return 68 + 2 * (capacity - 1);
}

int stringListSize(const QStringList& list)
{
    int size = 70;
    for (const QString& s : list)
        size += stringSize(s) + 8;
    return size;
}

} // namespace AuxMem
