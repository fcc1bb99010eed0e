#pragma once

#include <QHash>
#include <QList>
#include <QVarLengthArray>

#include <algorithm>

class Edge;
class Node;

// The node-to-edge filing of one side: every edge filed under each of its two nodes, a node's
// edges newest first. It also keeps the reverse filing, so that the nodes of an edge are found
// without walking the map. A node's filings are one hash look-up away: a search of 100,000
// images files tens of thousands of edges, and a sorted map would walk a deep tree for each.
// Change it through insert and remove.
class NodeEdgeMap
{
public:
    int size() const { return total; }
    int count() const { return total; }
    int count(Node* n) const
    {
        auto it = byNode.constFind(n);
        return it == byNode.constEnd() ? 0 : it->size();
    }
    int count(Node* n, Edge* e) const
    {
        auto it = byNode.constFind(n);
        return it == byNode.constEnd() ? 0 : int(std::count(it->cbegin(), it->cend(), e));
    }
    bool isEmpty() const { return total == 0; }
    bool contains(Node* n) const { return byNode.contains(n); }
    bool contains(Node* n, Edge* e) const { return count(n, e) > 0; }
    // The edges filed under a node, newest first.
    QList<Edge*> values(Node* n) const
    {
        QList<Edge*> out;
        forEachEdgeOf(n, [&out](Edge* e) { out.append(e); });
        return out;
    }
    // Every filing, node by node (the nodes in no particular order), each node's newest first.
    QList<Edge*> values() const
    {
        QList<Edge*> out;
        out.reserve(total);
        for (auto it = byNode.cbegin(); it != byNode.cend(); ++it) {
            for (int i = it->size() - 1; i >= 0; --i)
                out.append(it->at(i));
        }
        return out;
    }
    // The nodes with at least one filing, in no particular order.
    QList<Node*> uniqueKeys() const { return byNode.keys(); }
    // Calls f with each edge filed under the node, newest first (an edge filed twice under
    // it, twice); f must not change the map.
    template <typename F> void forEachEdgeOf(Node* n, F f) const
    {
        auto it = byNode.constFind(n);
        if (it == byNode.constEnd())
            return;
        for (int i = it->size() - 1; i >= 0; --i)
            f(it->at(i));
    }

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
        auto ia = byNode.constFind(a);
        if (ia == byNode.constEnd())
            return nullptr; // an edge that joins them is filed under both
        auto ib = a == b ? ia : byNode.constFind(b);
        if (ib == byNode.constEnd())
            return nullptr;
        const Edges& walked = ia->size() < ib->size() ? *ia : *ib;
        for (int i = walked.size() - 1; i >= 0; --i) {
            if (joins(walked.at(i), a, b))
                return walked.at(i);
        }
        return nullptr;
    }
    bool containsEdge(Edge* e) const { return reverse.contains(e); }
    // Whether any edge is filed under the node.
    bool hasEdges(Node* n) const { return byNode.contains(n); }

    void insert(Node* n, Edge* e)
    {
        byNode[n].append(e);
        reverse[e].append(n);
        ++total;
    }
    // Files the edge under a, then under b: the same as insert(a, e) and insert(b, e), with
    // one lookup of the reverse filing instead of two.
    void insertEdge(Node* a, Node* b, Edge* e)
    {
        byNode[a].append(e);
        byNode[b].append(e);
        Ends& ends = reverse[e];
        ends.append(a);
        ends.append(b);
        total += 2;
    }
    // Removes every filing of e under n; the number removed.
    int remove(Node* n, Edge* e)
    {
        const int k = unfile(n, e);
        if (k > 0)
            forget(e, n);
        return k;
    }
    // Removes every filing under n.
    int remove(Node* n)
    {
        auto it = byNode.find(n);
        if (it == byNode.end())
            return 0;
        const Edges es = *it;
        byNode.erase(it);
        for (Edge* e : es)
            forget(e, n);
        total -= es.size();
        return es.size();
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
        for (Node* n : ends)
            k += unfile(n, e);
        return k;
    }
    void clear()
    {
        byNode.clear();
        reverse.clear();
        total = 0;
    }
    void reserve(int edges) { reverse.reserve(edges); }

private:
    using Ends = QVarLengthArray<Node*, 2>;
    using Edges = QVarLengthArray<Edge*, 2>; // oldest first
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
    // Takes every filing of e out of n's edges; the number taken.
    int unfile(Node* n, Edge* e)
    {
        auto it = byNode.find(n);
        if (it == byNode.end())
            return 0;
        Edges& es = *it;
        const auto kept = std::remove(es.begin(), es.end(), e);
        const int k = int(es.end() - kept);
        if (k == 0)
            return 0;
        es.resize(int(kept - es.begin()));
        if (es.isEmpty())
            byNode.erase(it);
        total -= k;
        return k;
    }
    QHash<Node*, Edges> byNode; // node -> the edges filed under it
    QHash<Edge*, Ends> reverse; // edge -> the nodes it is filed under
    int total = 0;              // the number of filings
};
