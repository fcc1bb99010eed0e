#pragma once

// The ground shared by the threads that write or read data files: the save, the CSV export,
// the load and the readers of older file versions. It holds the data set and the file they
// work on, the stop flag and its slot, the three progress signals, the progress-and-stop check
// made while records are written or read, and the log line of a failure.
//
// The thread object lives in the GUI thread: slotStop runs there and only raises the flag,
// which the worker polls (an atomic, no lock). The signals reach the frame queued.

#include <QString>
#include <QThread>
#include <atomic>

class Data;

class ThreadDataFile : public QThread
{
    Q_OBJECT
public:
    ThreadDataFile(Data* data, QString fpath);

    // True once a run has done its whole work: the file written and put in place, or read and
    // taken into the data set. A run that failed or was stopped did not succeed, nor has a
    // thread that has not run yet. Read it after the thread has finished.
    bool succeeded() const { return bSucceeded; }
    // True when a run that succeeded left part of the file out (its end text says what): the
    // data set is not the file as it was saved. Read it after the thread has finished.
    bool partial() const { return bPartial; }

public slots:
    // Raises the stop flag; the worker notices it at its next record.
    virtual void slotStop();

signals:
    void sig_progRange(int min, int max);
    void sig_progVal(int iprog);
    void sig_StatusProgressEnd(QString mess);

protected:
    // The check before the record at index (counted from 0 in each block): false when a stop
    // was asked for; before every 16th record, the first included, it also reports done, the
    // records handled so far in the whole file.
    bool goOn(qint64 index, qint64 done);
    // The progress report of goOn without the stop check, for work that must not stop halfway.
    void reportProgress(qint64 index, qint64 done);
    // sig_progRange with both ends kept within the range of int.
    void progRange(qint64 min, qint64 max);
    // The file-name part of fpath, as the end messages name the file.
    QString fileName() const;
    // Logs why the work failed: the thread's class, the file, the step and its cause (the
    // file's errorString(), errno's text). The log writes only with B_LOG on.
    void logFailure(const QString& step, const QString& cause) const;

    Data* data;
    QString fpath;
    std::atomic<bool> bStop{false};
    // Cleared when a run starts, set by the run that ends with its work done.
    std::atomic<bool> bSucceeded{false};
    // Cleared when a run starts, set by a run that succeeded with part of the file left out.
    std::atomic<bool> bPartial{false};
};
