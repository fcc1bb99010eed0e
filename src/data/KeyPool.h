#pragma once

// The keys of an answer list as a pool of occurrences: each pair found in a run takes one
// occurrence of its key, so that a key listed twice is found twice and a pair seen twice
// finds a key listed once only once. Taking is O(1), whatever the length of the list.

#include <QHash>
#include <QString>
#include <QStringList>

class KeyPool
{
public:
    explicit KeyPool(const QStringList& keys) : size(keys.size())
    {
        for (const QString& k : keys)
            ++count[k];
    }
    // Takes one occurrence of the key; false when none is left.
    bool take(const QString& key)
    {
        auto it = count.find(key);
        if (it == count.end())
            return false;
        if (--it.value() == 0)
            count.erase(it);
        --size;
        return true;
    }
    // The occurrences not taken yet.
    int left() const { return size; }

private:
    QHash<QString, int> count; // key -> occurrences not taken yet
    int size = 0;
};
