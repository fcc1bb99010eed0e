// The file result frames' query search: the query side of the data set made from a list of
// query files, in the GUI thread, then the table rebuilt.

#include "gui/frames/FrmFileResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "modes/DataBinFile.h"
#include "modes/DataFeatureFile.h"
#include "modes/LevelDefaults.h"

#include <QTableWidget>

#include <iostream>
#include <memory>
#include <new>

Node* FrmFileResult::newQueryNode(const QString& path)
{
    Data* ds = data();
    std::unique_ptr<Node> node(newNodeForMode(ds->modeNumber()));
    if (!node)
        return nullptr;
    node->path = AuxFile::absolutePath(path);
    ds->computeFeature(node.get());
    // a file that cannot be read has no feature: in the Bin mode an empty digest would
    // "match" every other unreadable file, so no mode pairs it
    if (featureSize(node.get()) == 0) {
        AuxLog::info(QStringLiteral("query search: ") + node->path + QStringLiteral(" cannot be read, left out"));
        return nullptr;
    }
    node->nid = ds->newNID();
    node->level = LevelDefaults::nodeLevelDef();
    return node.release();
}

QList<Node*> FrmFileResult::queryPartners(Node* node, int side)
{
    QList<Node*> out;
    if (auto* feature = dynamic_cast<DataFeatureFile*>(data())) {
        feature->findCandidates(node, out, side);
    } else if (auto* bin = dynamic_cast<DataBinFile*>(data())) {
        QByteArray digest;
        bin->findNeighbours(digest, node, out, side);
    }
    return out;
}

bool FrmFileResult::queryEdgeText(Node* node, Node* partner, QByteArray& text)
{
    Data* ds = data();
    if (dynamic_cast<DataBinFile*>(ds)) {
        text = ds->matchTextLocked(node, partner);
        return !text.isEmpty();
    }
    float value = 0.0f;
    text = ds->simTextLocked(node, partner, &value);
    const float limit = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    return !text.isEmpty() && !(value < limit);
}

void FrmFileResult::slotSearchQuery(QStringList pathList)
{
    const int side = IniMng::getInt(IniKey::COMP_TYPE);
    if (side != 2) {
        AuxLog::info(QStringLiteral("query search refused: the search target is not Query (COMP_TYPE %1)").arg(side));
        return;
    }
    // the data set must not change under a worker or a load
    if (dataJobRefuses("query search"))
        return;
    Data* ds = data();
    // the viewer's pair may hold a query node, which goes now
    for (Node* node : qAsConst(nodeListIV)) {
        if (ds->sideOfNode(node) != 1) {
            nodeListIV.clear();
            iIVRow = -1;
            break;
        }
    }
    setCursor(Qt::WaitCursor);
    slotDeleteQueryInfo();
    const QByteArray source = QByteArray("src\\") + metaObject()->className();
    const quint8 edgeLevel = LevelDefaults::edgeLevelDef();
    int leftOut = 0;
    for (const QString& path : qAsConst(pathList)) {
        Node* node = newQueryNode(path);
        if (!node) {
            ++leftOut;
            continue;
        }
        // a path named twice is filed once
        if (!ds->addNode(node, side)) {
            delete node;
            continue;
        }
        for (Node* partner : queryPartners(node, side)) {
            if (!ds->containsNodeLocked(partner, 0))
                continue;
            QByteArray text;
            if (!queryEdgeText(node, partner, text))
                continue;
            Edge* edge = nullptr;
            try {
                edge = new Edge(ds->newEID(), text, edgeLevel);
            } catch (const std::bad_alloc&) {
                AuxLog::error(QStringLiteral("Failed new Edge()"));
                std::cerr << "ERR: BAD ALLOC " << source.constData() << " L:" << __LINE__ << std::endl;
                continue;
            }
            ds->addEdge(node, partner, edge, side);
        }
    }
    ds->sortEdgesLocked(side);
    setCursor(Qt::ArrowCursor);
    slotReView();
    tellQueryLeftOut(leftOut);
}
