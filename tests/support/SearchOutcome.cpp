/*
 * Prepares, drives and reads back a search for the search tests. Node and edge listings turn the
 * data set into sorted text, so the order in which a run stored its results does not affect a
 * comparison. Paths are cut by length, so root has to come without a trailing slash.
 */
#include "support/SearchOutcome.h"

#include "core/AuxLog.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "engine/ThreadPipeline.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QThread>

#include <utility>

namespace TestSupport {

QStringList nodePaths(Data& data, const QString& root)
{
    QStringList out;
    for (Node* n : data.sNs)
        out << n->path.mid(root.size() + 1);
    out.sort();
    return out;
}

QStringList edgeSet(Data& data, const QString& root, bool withKey)
{
    QStringList out;
    for (Edge* e : data.edges(1)) {
        QList<Node*> ns;
        data.nodesOfEdge(e, ns, 1);
        if (ns.size() != 2) {
            out << QStringLiteral("edge filed under %1 nodes").arg(ns.size());
            continue;
        }
        QString a = ns[0]->path.mid(root.size() + 1), b = ns[1]->path.mid(root.size() + 1);
        // The lesser name goes first, so an edge filed as (b, a) and one filed as (a, b) both give
        // "a|b".
        if (b < a)
            std::swap(a, b);
        QString line = a + "|" + b;
        if (withKey)
            line += "|" + QString::fromLatin1(e->key);
        out << line;
    }
    out.sort();
    return out;
}

void initSearchSettings(const QString& logPath)
{
    IniMng::release();
    IniMng* ini = IniMng::instance();
    ini->setBool(IniKey::B_LOG, true);
    AuxLog::init(logPath);
    ini->setBool(IniKey::BUN, true);
    ini->setInt(IniKey::N_THREAD, 1);
    ini->setBool(IniKey::B_LIMIT_MEM, true);
    ini->setInt64(IniKey::APP_MAX_SIZE, Q_INT64_C(1) << 50);
}

void endSearchSettings()
{
    AuxLog::close();
    IniMng::release();
}

bool runSearch(ThreadPipeline& t, int ms)
{
    t.start();
    // True tells only that the thread finished, not that the search succeeded.
    return t.wait(ms);
}

qint64 stopWhenBusy(ThreadPipeline& t, Data& data)
{
    t.start();
    QElapsedTimer clock;
    clock.start();
    while (data.edgeCount(1) == 0 && clock.elapsed() < 20000)
        QThread::msleep(5);
    // Read before the stop, because the loop above also ends at its time limit with no edge found.
    const bool busy = data.edgeCount(1) > 0;
    clock.restart();
    t.slotStop();
    if (!t.wait(10000))
        return -2;
    return busy ? clock.elapsed() : -1;
}

QByteArray nodeRecord(const Node* node)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // The layout of a QDataStream depends on its version, so it is pinned to the one for data
    // files.
    s.setVersion(AuxData::STREAM_VERSION);
    node->write(s);
    return bytes;
}

} // namespace TestSupport
