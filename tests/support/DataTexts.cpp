/*
 * Turns a graph's edges into sorted lines of text, so the order in which a data set lists them
 * does not matter.
 */
#include "support/DataTexts.h"

#include "data/Data.h"

#include <memory>
#include <utility>

namespace TestSupport {

QStringList edgeTexts(Data& data, int side)
{
    QStringList out;
    const QList<Edge*> es = data.edges(side);
    for (Edge* e : es) {
        QList<Node*> ns;
        data.nodesOfEdge(e, ns, side);
        if (ns.size() != 2)
            continue;
        QString a = ns.at(0)->path, b = ns.at(1)->path;
        // Ends that come as /b, /a are swapped to give "/a|/b", so their order does not count.
        if (b < a)
            std::swap(a, b);
        out << a + '|' + b + '|' + QString::fromLatin1(e->key) + '|' + QString::number(e->level);
    }
    out.sort();
    return out;
}

QStringList orderedEdgeTexts(Data& data)
{
    const auto pathOf = [&data](Node* n) {
        // The path is read through getNode into a scratch node, freed on return, not from n
        // itself.
        const std::unique_ptr<Node> copy(data.newNode());
        data.getNode(n, copy.get());
        return copy->path;
    };
    QStringList out;
    for (Edge* e : data.edges(0)) {
        QList<Node*> ns;
        // The list mixes both sides, so each edge's own side is looked up first.
        data.nodesOfEdge(e, ns, data.sideOfEdge(e));
        if (ns.size() != 2) {
            out << QStringLiteral("an edge with %1 ends").arg(ns.size());
            continue;
        }
        out << pathOf(ns.at(0)) + '|' + pathOf(ns.at(1)) + '|' + QString::fromLatin1(e->key) + '|' +
                   QString::number(e->level);
    }
    out.sort();
    return out;
}

} // namespace TestSupport
