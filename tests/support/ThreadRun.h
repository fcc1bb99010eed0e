#pragma once

// Running a data-file thread the way a result frame does: start it, wait in place while the
// calling thread keeps processing events, and collect the end messages it sent.

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Every sig_StatusProgressEnd message of one run, in order. The messages are received in the
// calling thread (queued), as a frame receives them.
template <typename T> QStringList runThread(T& thread)
{
    QObject receiver;
    QStringList out;
    QObject::connect(&thread, &T::sig_StatusProgressEnd, &receiver, [&out](const QString& m) { out << m; });
    thread.start();
    while (!thread.wait(10))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return out;
}

} // namespace TestSupport
