#pragma once

// Exports the self-side edges of a data set as comma-separated text: one line
// "path1,path2,key,level" per edge, the smaller path first, no header and no quoting.

#include <QString>
#include <QThread>
#include <atomic>

class Data;

class ThreadDataSaveCSV : public QThread
{
    Q_OBJECT
public:
    // The third argument is the frame's complete-data flag; the export has no use for it.
    ThreadDataSaveCSV(Data* data, QString fpath, bool bCompData);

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
