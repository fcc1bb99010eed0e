#pragma once

// Everything the process writes to its standard error stream while a StderrCapture lives goes
// into a file of the test; text() ends the capture and gives what was written.

#include "support/TestSupport.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

namespace TestSupport {

class StderrCapture
{
public:
    explicit StderrCapture(const QString& fpath) : fpath(fpath)
    {
        std::fflush(stderr);
        saved = dup(2);
        FILE* f = std::fopen(qPrintable(fpath), "w");
        dup2(fileno(f), 2);
        std::fclose(f);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    QString text()
    {
        restore();
        return QString::fromLocal8Bit(readFile(fpath));
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
    }
    QString fpath;
    int saved = -1;
};

} // namespace TestSupport
