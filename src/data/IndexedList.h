#pragma once

#include <QHash>
#include <QList>

// A list of pointers that also knows in O(1) whether it holds a pointer. It behaves as the
// QList it wraps for reading; changes go through its own operations so that the membership
// count stays right. Its non-const iterators are for reordering only (sorting): never assign
// a pointer that was not in the list through them.
template <typename T> class IndexedList
{
public:
    using List = QList<T*>;
    using const_iterator = typename List::const_iterator;
    using iterator = typename List::iterator;

    int size() const { return list.size(); }
    int count() const { return list.size(); }
    int length() const { return list.size(); }
    bool isEmpty() const { return list.isEmpty(); }
    bool empty() const { return list.isEmpty(); }
    T* at(int i) const { return list.at(i); }
    T* operator[](int i) const { return list.at(i); }
    T* first() const { return list.first(); }
    T* last() const { return list.last(); }
    T* value(int i) const { return list.value(i); }
    bool contains(T* p) const { return members.contains(p); }
    int indexOf(T* p, int from = 0) const { return members.contains(p) ? list.indexOf(p, from) : -1; }
    const List& toList() const { return list; }
    operator const List&() const { return list; }

    const_iterator begin() const { return list.cbegin(); }
    const_iterator end() const { return list.cend(); }
    const_iterator cbegin() const { return list.cbegin(); }
    const_iterator cend() const { return list.cend(); }
    const_iterator constBegin() const { return list.cbegin(); }
    const_iterator constEnd() const { return list.cend(); }
    iterator begin() { return list.begin(); }
    iterator end() { return list.end(); }

    void append(T* p)
    {
        list.append(p);
        ++members[p];
    }
    void prepend(T* p)
    {
        list.prepend(p);
        ++members[p];
    }
    void insert(int i, T* p)
    {
        list.insert(i, p);
        ++members[p];
    }
    IndexedList& operator<<(T* p)
    {
        append(p);
        return *this;
    }
    // Removes the first occurrence; false when the pointer is not in the list.
    bool removeOne(T* p)
    {
        if (!members.contains(p) || !list.removeOne(p))
            return false;
        forget(p);
        return true;
    }
    int removeAll(T* p)
    {
        if (!members.contains(p))
            return 0;
        int n = list.removeAll(p);
        members.remove(p);
        return n;
    }
    // Takes p out of the membership at once and out of the list at the next sweep(), so that a
    // batch of removals costs one pass over the list instead of one each. Until then the list
    // still shows p (and contains() does not): hold the list's lock from the marks to the sweep.
    // For pointers held once.
    bool markRemoved(T* p)
    {
        if (!members.contains(p))
            return false;
        forget(p);
        ++marked;
        return true;
    }
    // Drops the marked pointers from the list, keeping the order of the others.
    void sweep()
    {
        if (marked == 0)
            return;
        List kept;
        kept.reserve(members.size());
        for (T* p : qAsConst(list)) {
            if (members.contains(p))
                kept.append(p);
        }
        list.swap(kept);
        marked = 0;
    }
    void removeAt(int i) { forget(list.takeAt(i)); }
    T* takeAt(int i)
    {
        T* p = list.takeAt(i);
        forget(p);
        return p;
    }
    T* takeFirst() { return takeAt(0); }
    T* takeLast() { return takeAt(list.size() - 1); }
    void clear()
    {
        list.clear();
        members.clear();
        marked = 0;
    }
    void reserve(int n)
    {
        list.reserve(n);
        members.reserve(n);
    }

private:
    void forget(T* p)
    {
        auto it = members.find(p);
        if (it != members.end() && --it.value() <= 0)
            members.erase(it);
    }
    List list;
    QHash<T*, int> members; // pointer -> number of occurrences in list
    int marked = 0;         // markRemoved since the last sweep
};
