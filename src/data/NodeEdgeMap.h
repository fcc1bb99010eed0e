#pragma once

#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QVarLengthArray>

#include <algorithm>

class Edge;
class Node;

// The node-to-edge multimap of one side: every edge filed under each of its two nodes, a
// node's edges newest first (QMultiMap order). It also keeps the reverse filing, so that the
// nodes of an edge are found without walking the map. Read it as the QMultiMap it wraps;
// change it through insert and remove.
class NodeEdgeMap
{
public:
    using Map = QMultiMap<Node*, Edge*>;
    using const_iterator = Map::const_iterator;

    int size() const { return map.size(); }
    int count() const { return map.size(); }
    int count(Node* n) const { return map.count(n); }
    int count(Node* n, Edge* e) const { return map.count(n, e); }
    bool isEmpty() const { return map.isEmpty(); }
    bool contains(Node* n) const { return map.contains(n); }
    bool contains(Node* n, Edge* e) const { return map.contains(n, e); }
    // The edges filed under a node, newest first.
    QList<Edge*> values(Node* n) const { return map.values(n); }
    QList<Edge*> values() const { return map.values(); }
    QList<Node*> keys() const { return map.keys(); }
    QList<Node*> uniqueKeys() const { return map.uniqueKeys(); }
    const_iterator find(Node* n) const { return map.constFind(n); }
    const_iterator constFind(Node* n) const { return map.constFind(n); }
    const_iterator begin() const { return map.constBegin(); }
    const_iterator end() const { return map.constEnd(); }
    const_iterator constBegin() const { return map.constBegin(); }
    const_iterator constEnd() const { return map.constEnd(); }
    const Map& toMap() const { return map; }
    operator const Map&() const { return map; }

    // The nodes under which the edge is filed (normally its two nodes, a node twice for an
    // edge that joins it to itself); empty when the edge is not filed here.
    QList<Node*> nodesOf(Edge* e) const
    {
        QList<Node*> out;
        auto it = reverse.constFind(e);
        if (it != reverse.constEnd()) {
            for (Node* n : *it)
                out.append(n);
        }
        return out;
    }
    // Calls f with each node under which the edge is filed, without building a list.
    template <typename F> void forEachNodeOf(Edge* e, F f) const
    {
        auto it = reverse.constFind(e);
        if (it != reverse.constEnd()) {
            for (Node* n : *it)
                f(n);
        }
    }
    // Whether the edge joins the two nodes: it is filed under both, and for a == b filed under
    // the node twice (an edge from the node to itself; the node's other edges do not count).
    bool joins(Edge* e, Node* a, Node* b) const
    {
        auto it = reverse.constFind(e);
        if (it == reverse.constEnd())
            return false;
        if (a != b)
            return std::find(it->cbegin(), it->cend(), a) != it->cend() &&
                   std::find(it->cbegin(), it->cend(), b) != it->cend();
        return std::count(it->cbegin(), it->cend(), a) >= 2;
    }
    // The newest edge that joins the two nodes (see joins), or null. The edges of the node with
    // fewer filings are walked (b's on a tie): a search asks about pairs of a new node and a
    // node that may have hundreds of edges.
    Edge* edgeBetween(Node* a, Node* b) const
    {
        const int na = filed.value(a), nb = filed.value(b);
        if (na == 0 || nb == 0)
            return nullptr; // an edge that joins them is filed under both
        Node* walked = na < nb ? a : b;
        for (auto it = map.constFind(walked); it != map.constEnd() && it.key() == walked; ++it) {
            if (joins(it.value(), a, b))
                return it.value();
        }
        return nullptr;
    }
    bool containsEdge(Edge* e) const { return reverse.contains(e); }
    // Whether any edge is filed under the node: contains(n), answered by one hash look-up.
    bool hasEdges(Node* n) const { return filed.contains(n); }

    void insert(Node* n, Edge* e)
    {
        map.insert(n, e);
        reverse[e].append(n);
        ++filed[n];
    }
    // Files the edge under a, then under b: the same as insert(a, e) and insert(b, e), with
    // one lookup of the reverse filing instead of two.
    void insertEdge(Node* a, Node* b, Edge* e)
    {
        map.insert(a, e);
        map.insert(b, e);
        Ends& ends = reverse[e];
        ends.append(a);
        ends.append(b);
        ++filed[a];
        ++filed[b];
    }
    // Removes every filing of e under n; the number removed.
    int remove(Node* n, Edge* e)
    {
        int k = map.remove(n, e);
        if (k > 0) {
            forget(e, n);
            unfile(n, k);
        }
        return k;
    }
    // Removes every filing under n.
    int remove(Node* n)
    {
        const QList<Edge*> es = map.values(n);
        for (Edge* e : es)
            forget(e, n);
        filed.remove(n);
        return map.remove(n);
    }
    // Removes every filing of e, under whichever nodes.
    int removeEdge(Edge* e)
    {
        auto it = reverse.find(e);
        if (it == reverse.end())
            return 0;
        const Ends ends = *it;
        reverse.erase(it);
        int k = 0;
        for (Node* n : ends) {
            const int removed = map.remove(n, e);
            unfile(n, removed);
            k += removed;
        }
        return k;
    }
    void clear()
    {
        map.clear();
        reverse.clear();
        filed.clear();
    }
    void reserve(int edges) { reverse.reserve(edges); }

private:
    using Ends = QVarLengthArray<Node*, 2>;
    void forget(Edge* e, Node* n)
    {
        auto it = reverse.find(e);
        if (it == reverse.end())
            return;
        Ends kept;
        for (Node* m : *it) {
            if (m != n)
                kept.append(m);
        }
        if (kept.isEmpty())
            reverse.erase(it);
        else
            *it = kept;
    }
    // Counts off k filings under n.
    void unfile(Node* n, int k)
    {
        auto it = filed.find(n);
        if (it == filed.end() || k <= 0)
            return;
        *it -= k;
        if (*it <= 0)
            filed.erase(it);
    }
    Map map;
    QHash<Edge*, Ends> reverse; // edge -> the nodes it is filed under
    QHash<Node*, int> filed;    // node -> how many filings the map holds under it
};
