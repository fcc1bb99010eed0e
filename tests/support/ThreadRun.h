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

// runThread for a data-file thread, which also tells whether it succeeded: its success report
// must agree with its last message ("... load end" or "... save end" for a run that did its
// work). A disagreement is added to the messages, so the caller's comparison of them fails.
template <typename T> QStringList runDataFileThread(T& thread)
{
    QStringList out = runThread(thread);
    const QString last = out.value(out.size() - 1);
    // a load that left nodes out and a save that needs its cache folder say so after the name
    const bool partial = last.contains(QLatin1String(" load incomplete: "));
    const bool done = last.endsWith(QLatin1String(" load end")) || last.endsWith(QLatin1String(" save end")) ||
                      last.contains(QLatin1String(" save end: ")) || partial;
    if (thread.succeeded() != done)
        out << QStringLiteral("but succeeded() is %1").arg(thread.succeeded() ? "true" : "false");
    if (thread.partial() != partial)
        out << QStringLiteral("but partial() is %1").arg(thread.partial() ? "true" : "false");
    return out;
}

} // namespace TestSupport
