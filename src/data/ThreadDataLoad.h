#pragma once

// Reads a data file of version "7_0" or "6_0" (and later versions of the same layout) into a
// data set in a worker thread, adding to what the data set already holds: a node whose path
// is known already is skipped, colliding node ids are renumbered and every edge gets a new id.
//
// The file is read whole before anything is added, so a damaged file or a stop leaves the
// data set exactly as it was. Nodes that a save kept as placeholders are filled from the
// block files of the file's cache folder when its ".sig" is valid, and skipped otherwise; the
// data set never takes over that folder, which stays the data file's.

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>

class Data;
class Node;

class ThreadDataLoad : public QThread
{
    Q_OBJECT
public:
    // Also clears the data set's abort flag.
    ThreadDataLoad(Data* data, QString fpath);

    // The base folder for a stored base that no longer exists: the data file's folder followed
    // by what comes after the last folder name the two paths share; the data file's folder
    // itself when they share none.
    static QString rerootBase(const QString& base, const QString& fpath);

public slots:
    // Raises the stop flag and the data set's abort flag.
    void slotStop();

signals:
    void sig_progRange(int min, int max);
    void sig_progVal(int iprog);
    void sig_StatusProgressEnd(QString mess);

protected:
    void run() override;

    Data* data;
    QString fpath;
    std::atomic<bool> bStop;

private:
    QMutex mutexStop;
    bool bCommitted = false; // the nodes are in the data set: a stop no longer interrupts
};

// Node records out of the numbered block files of a cache folder, looked up by the nid they
// were written with. One block file is held in memory at a time.
class CacheRecordReader
{
public:
    CacheRecordReader(Data* data, const QString& dir);
    ~CacheRecordReader();
    CacheRecordReader(const CacheRecordReader&) = delete;
    CacheRecordReader& operator=(const CacheRecordReader&) = delete;

    // The record written for nid, or null when no block file of the folder holds one. The
    // record belongs to the reader and stays valid until the next call.
    Node* record(int nid);
    // Drops the block file held in memory.
    void release();

private:
    bool load(const QString& name);

    Data* data;
    QString dir;
    QString current;           // name of the block file held
    QHash<int, Node*> records; // its records by nid
    QMap<int, QString> index;  // nid -> block file, from one scan of the folder
    bool bScanned = false;
};
