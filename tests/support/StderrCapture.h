#pragma once

// Everything the process writes to its standard error stream (or, with fd 1, to its standard
// output) while a StderrCapture lives goes into a file of the test; text() ends the capture and
// gives what was written.

#include "support/TestSupport.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

namespace TestSupport {

class StderrCapture
{
public:
    explicit StderrCapture(const QString& fpath, int fd = 2) : fpath(fpath), fd(fd)
    {
        std::fflush(nullptr);
        saved = dup(fd);
        FILE* f = std::fopen(qPrintable(fpath), "w");
        dup2(fileno(f), fd);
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
        std::fflush(nullptr);
        dup2(saved, fd);
        close(saved);
        saved = -1;
    }
    QString fpath;
    int fd;
    int saved = -1;
};

} // namespace TestSupport
