#pragma once

// A data set whose rating takes its time (20 ms a pair), so that a search is still busy, or its
// queues fill up, when a test looks at it or stops it.

#include <QByteArray>
#include <QThread>

class Node;

namespace TestSupport {

template <class DataT> class SlowMatchData : public DataT
{
public:
    QByteArray matchTextLocked(Node* a, Node* b) override
    {
        QThread::msleep(20);
        return DataT::matchTextLocked(a, b);
    }
};

} // namespace TestSupport
