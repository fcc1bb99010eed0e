/*
 * Exports edges as text lines from a worker thread, going through a scratch target so that an
 * incomplete export is not put in place. run() opens the target, lets writeLines() stream the
 * records, then flushes, finishes and replaces in that order. A stop and a write failure both
 * discard the scratch file, but only the failure is logged.
 */
#include "data/ThreadDataSaveCSV.h"

#include "core/AuxStr.h"
#include "core/Platform.h"
#include "core/TargetFile.h"
#include "data/Data.h"

#include <QTextStream>

ThreadDataSaveCSV::ThreadDataSaveCSV(Data* data, QString fpath, bool bCompData)
    : ThreadDataFile(data, std::move(fpath)), bCompData(bCompData)
{
}

void ThreadDataSaveCSV::run()
{
    // Stays false on every early return and turns true only after the replace has succeeded.
    bSucceeded = false;
    const QString failText = tr("ERR Failed Write File %1").arg(fileName());
    if (!data) {
        logFailure(QStringLiteral("start"), QStringLiteral("no data set"));
        emit sig_StatusProgressEnd(failText);
        return;
    }
    TargetFile target(fpath);
    if (!target.open(true)) {
        logFailure(target.failStep(), target.failCause());
        emit sig_StatusProgressEnd(failText);
        return;
    }
    QTextStream ts(&target.file());
    ts.setCodec(Platform::localCodec());
    // False here means only that a stop was asked for; write errors surface after the flush.
    const bool complete = writeLines(ts);
    if (!complete) {
        target.discard();
        emit sig_StatusProgressEnd(tr("%1 save abort").arg(fileName()));
        return;
    }
    // The text stream buffers its output, so it must be emptied into the file before its status is
    // tested and the file is finished.
    ts.flush();
    const bool streamed = ts.status() == QTextStream::Ok;
    // Short-circuiting keeps a bad stream from reaching finish(), and a failed finish() from
    // reaching replace().
    if (!streamed || !target.finish() || !target.replace()) {
        if (streamed)
            logFailure(target.failStep(), target.failCause());
        else
            logFailure(QStringLiteral("write the lines"), target.errorText());
        target.discard();
        emit sig_StatusProgressEnd(failText);
        return;
    }
    bSucceeded = true;
    emit sig_StatusProgressEnd(tr("%1 save end").arg(fileName()));
}

bool ThreadDataSaveCSV::writeLines(QTextStream& ts)
{
    const int nEdges = data->sEs.size();
    progRange(0, nEdges);
    const QString comma = QStringLiteral(",");
    for (int i = 0; i < nEdges; ++i) {
        if (!goOn(i, i))
            return false;
        Edge* e = data->sEs.at(i);
        // the node-edge map keeps each edge's nodes, so this is no walk of the whole map
        QList<Node*> nodes;
        data->nodesOfEdge(e, nodes, 1);
        // An edge with fewer than two nodes gives no line, though the progress still counts it.
        if (nodes.size() < 2)
            continue;
        QString p1 = nodes.at(0)->path;
        QString p2 = nodes.at(1)->path;
        // Ordering the pair makes the line independent of node order: "b.png" and "a.png" come out
        // as a.png, b.png.
        if (p2 < p1)
            std::swap(p1, p2);
        // a field holding a comma, a quote or a line break is quoted, so every edge stays one record
        ts << AuxStr::csvField(p1) << comma << AuxStr::csvField(p2) << comma
           << AuxStr::csvField(Platform::localCodec()->toUnicode(e->key)) << comma << QString::number(uint(e->level))
           << '\n';
    }
    return true;
}
