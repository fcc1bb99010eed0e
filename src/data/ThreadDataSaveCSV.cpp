#include "data/ThreadDataSaveCSV.h"

#include "core/AuxFile.h"
#include "core/Platform.h"
#include "data/Data.h"
#include "data/ThreadDataSave.h"

#include <QFile>
#include <QTextStream>

ThreadDataSaveCSV::ThreadDataSaveCSV(Data* data, QString fpath, bool bCompData)
    : data(data), fpath(std::move(fpath)), bStop(false), bCompData(bCompData)
{
}

void ThreadDataSaveCSV::slotStop()
{
    bStop = true;
}

void ThreadDataSaveCSV::run()
{
    const QString fname = AuxFile::fileName(fpath);
    const QString failText = tr("ERR Failed Write File %1").arg(fname);
    if (!data) {
        emit sig_StatusProgressEnd(failText);
        return;
    }
    const QString writePath = AuxFile::uniqueFilePath(fpath);
    QFile file(writePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text)) {
        emit sig_StatusProgressEnd(failText);
        return;
    }
    auto giveUp = [&](const QString& text) {
        if (file.isOpen())
            file.close();
        QFile::remove(writePath);
        emit sig_StatusProgressEnd(text);
    };

    QTextStream ts(&file);
    ts.setCodec(Platform::localCodec());
    const int nEdges = data->sEs.size();
    emit sig_progRange(0, nEdges);
    const QString comma = QStringLiteral(",");
    for (int i = 0; i < nEdges; ++i) {
        if (i % 16 == 0) {
            if (bStop)
                break;
            emit sig_progVal(i);
        }
        Edge* e = data->sEs.at(i);
        // the node-edge map keeps each edge's nodes, so this is no walk of the whole map
        QList<Node*> nodes;
        data->nodesOfEdge(e, nodes, 1);
        if (nodes.size() < 2)
            continue;
        QString p1 = nodes.at(0)->path;
        QString p2 = nodes.at(1)->path;
        if (p2 < p1)
            std::swap(p1, p2);
        ts << p1 << comma << p2 << comma << Platform::localCodec()->toUnicode(e->key) << comma
           << QString::number(uint(e->level)) << '\n';
    }
    if (bStop) {
        giveUp(tr("%1 save abort").arg(fname));
        return;
    }
    ts.flush();
    bool ok = ts.status() == QTextStream::Ok && file.error() == QFileDevice::NoError && file.flush();
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok) {
        giveUp(failText);
        return;
    }
    if (writePath != fpath && !ThreadDataSave::replaceFile(writePath, fpath)) {
        giveUp(failText);
        return;
    }
    emit sig_StatusProgressEnd(tr("%1 save end").arg(fname));
}
