#include "support/DataTexts.h"

#include "data/Data.h"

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
        if (b < a)
            std::swap(a, b);
        out << a + '|' + b + '|' + QString::fromLatin1(e->key) + '|' + QString::number(e->level);
    }
    out.sort();
    return out;
}

} // namespace TestSupport
