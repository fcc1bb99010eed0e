#pragma once

// Starts the dust holder (tests/core/DustHolder.cpp), a second running copy that holds its own
// run folder in a dust box with one deleted file in it, and ends it on request or at the end
// of the scope.
#include <QProcess>
#include <QString>

class DustHolderRun
{
public:
    // program: the holder's path; box: the dust box it deletes into.
    DustHolderRun(const QString& program, const QString& box)
    {
        proc.start(program, {box});
        if (proc.waitForStarted(10000) && proc.waitForReadyRead(10000))
            folder = QString::fromLocal8Bit(proc.readLine()).trimmed();
    }
    ~DustHolderRun() { end(); }
    // Its run folder; empty when it did not start.
    QString runFolder() const { return folder; }
    // Ends it as a copy that closes normally (its lock goes) or, with crash, as one that is
    // killed (its lock file stays behind).
    void end(bool crash = false)
    {
        if (proc.state() == QProcess::NotRunning)
            return;
        if (crash)
            proc.kill();
        else
            proc.closeWriteChannel();
        proc.waitForFinished(10000);
    }

private:
    QProcess proc;
    QString folder;
};
