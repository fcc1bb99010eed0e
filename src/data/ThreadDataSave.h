#pragma once

// Writes a data set to a data file of the current format ("7_0") in a worker thread. The file
// is written under a fresh "(n)" name beside the target and only then renamed over it, so a
// failed or stopped save never touches a file that stood at the target before.

#include <QString>
#include <QThread>
#include <atomic>

class Data;

class ThreadDataSave : public QThread
{
    Q_OBJECT
public:
    // bCompData true writes every node in full; false writes the nodes whose cache block is
    // on disk as placeholders and gives the file a cache folder of its own (keyed by its
    // path) with copies of those block files and a ".sig" naming the file. The data set's
    // cache key and folder stay as they are.
    ThreadDataSave(Data* data, QString fpath, bool bCompData);

    // The version written into the magic of every file.
    static const char* const VERSION_TEXT;

    // Renames src over dst in one step, replacing dst when it exists. False when the rename
    // fails; both files then stay as they were.
    static bool replaceFile(const QString& src, const QString& dst);

public slots:
    void slotStop();

signals:
    void sig_progRange(int min, int max);
    void sig_progVal(int iprog);
    void sig_StatusProgressEnd(QString mess);

protected:
    void run() override;

private:
    Data* data;
    QString fpath;
    std::atomic<bool> bStop;
    bool bCompData;
};
