#include "modes/ThreadOldFileLoad.h"

#include "data/Data.h"
#include "data/Edge.h"
#include "data/Node.h"

#include <QDataStream>
#include <QHash>
#include <QMutexLocker>

#include <algorithm>

ThreadOldFileLoad::ThreadOldFileLoad(Data* data, QString fpath) : ThreadDataLoad(data, std::move(fpath)) {}

QStringList ThreadOldFileLoad::magicsOf(const QVector<Layout>& layouts)
{
    QStringList out;
    for (const Layout& l : layouts)
        out << QString::fromLatin1(l.magic);
    return out;
}

QVector<ThreadOldFileLoad::Layout> ThreadOldFileLoad::featureFileLayouts(const char* magic4)
{
    // magic, total, reroot, placeholders, keepIds, loadSafe, digests, links
    return {
        {magic4, true, true, true, true, true, false, Links::Triples},
        {"RUVO_CF_2_0", true, true, false, false, true, false, Links::PairsByEdgeId},
        {"RUVO_CF_1_0", false, true, false, false, true, false, Links::PairsByEdgeId},
    };
}

void ThreadOldFileLoad::run()
{
    QMutexLocker lock(data ? modeLock() : nullptr);
    ThreadDataLoad::run();
}

bool ThreadOldFileLoad::readFile(QDataStream& ds, Reading& r)
{
    if (!readPrologue(ds, r) || !readNodes(ds, r) || !readEdges(ds, r))
        return false;
    if (layout->digests && !readDigests(ds, r))
        return false;
    return layout->links == Links::Triples ? readLinks(ds, r) : readPairs(ds, r);
}

bool ThreadOldFileLoad::readPrologue(QDataStream& ds, Reading& r)
{
    if (!modeLock())
        return failed(r, QStringLiteral("data set"), QStringLiteral("not a data set of this reader's mode"));
    QString magic;
    ds >> magic;
    if (ds.status() != QDataStream::Ok)
        return failed(r, QStringLiteral("magic"), streamCause(ds));
    const QVector<Layout>& all = layouts();
    const auto it =
        std::find_if(all.begin(), all.end(), [&magic](const Layout& l) { return magic == QLatin1String(l.magic); });
    if (it == all.end())
        return failed(r, QStringLiteral("magic"),
                      QStringLiteral("\"%1\" is no layout of this reader").arg(magic.left(40)));
    layout = &*it;
    r.windowsPaths = true;
    r.renumberAll = !layout->keepIds;
    r.loadSafe = r.loadSafe && layout->loadSafe;
    if (layout->total) {
        qint32 total = 0;
        ds >> total;
        r.total = total;
        progRange(0, total);
    }
    return readBaseFolder(ds, r, layout->reroot);
}

Node* ThreadOldFileLoad::readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder)
{
    std::unique_ptr<Node> node(newNodeForMode(r.mode));
    if (!node)
        return nullptr;
    node->read(ds);
    if (ds.status() != QDataStream::Ok)
        return nullptr;
    placeholder = layout->placeholders && node->path.isEmpty();
    return node.release();
}

void ThreadOldFileLoad::readEdgeRecord(QDataStream& ds, Edge& e)
{
    e.readLegacy(ds);
}

bool ThreadOldFileLoad::readDigests(QDataStream& ds, Reading& r)
{
    // The entries repeat the digests of the node records, from which the mode's index is
    // built when the nodes are added; they are only read through.
    return readBlock(ds, r, QStringLiteral("digest"), [&]() {
        QByteArray md5;
        qint32 nid = 0;
        ds >> md5 >> nid;
        return ds.status() == QDataStream::Ok;
    });
}

bool ThreadOldFileLoad::readPairs(QDataStream& ds, Reading& r)
{
    QList<qint32> order;                  // eids in the order of their first pair
    QHash<qint32, QList<qint32>> nodesOf; // eid -> the kept nodes its pairs name, each once
    const bool ok = readBlock(ds, r, QStringLiteral("link"), [&]() {
        qint32 nid = 0, eid = 0;
        ds >> nid >> eid;
        if (ds.status() != QDataStream::Ok)
            return false;
        auto it = nodesOf.find(eid);
        if (it == nodesOf.end()) {
            order.append(eid);
            it = nodesOf.insert(eid, QList<qint32>());
        }
        // a pair of a node that was skipped, or that the file does not have, is dropped; more
        // than two are kept as a mark that the edge joins too many
        if (r.kept.contains(nid) && !r.skipped.contains(nid) && !it->contains(nid) && it->size() < 3)
            it->append(nid);
        return true;
    });
    if (!ok)
        return false;
    if (layout->links == Links::PairsByEdgeId)
        std::sort(order.begin(), order.end());
    // an edge joins two nodes: one left with a single node (its other one was skipped), or
    // named with more than two, is dropped
    for (const qint32 eid : qAsConst(order)) {
        const QList<qint32> nids = nodesOf.value(eid);
        if (nids.size() == 2)
            linkTriple(r, eid, nids.at(0), nids.at(1));
    }
    return true;
}
