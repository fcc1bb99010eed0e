#pragma once

// Reads a data file of version "7_0" or "6_0" into a data set in a worker thread, adding to
// what the data set already holds: a node whose path is known already is skipped, colliding
// node ids are renumbered and every edge gets a new id. A file of any other version is
// refused; a link that names one node twice is ignored.
//
// The file is read whole before anything is added or its mode header applied, so a damaged
// file or a stop leaves the data set and its settings exactly as they were: a damaged file
// ends with "ERR UnSupport Format %1", a stop with "%1 load abort". Nodes that a save kept as
// placeholders are filled from the block files of the file's cache folder when its ".sig" is
// valid, and skipped otherwise; the data set never takes over that folder, which stays the
// data file's.
//
// The steps of run() are protected and reusable: a reader of another version or layout
// derives from this class and overrides the entries that differ (prologue, node entry, edge
// record) or calls the steps from a run() of its own, ending with the shared commit().

#include "data/ThreadDataFile.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QDataStream;
class Edge;
class Node;

// Node records out of the numbered block files of a cache folder, looked up by the nid they
// were written with; only block files written for the folder's key are read. One block file
// is held in memory at a time.
class CacheRecordReader
{
public:
    CacheRecordReader(Data* data, const QString& dir, const QByteArray& key);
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
    QByteArray key;
    QString current;           // name of the block file held
    QHash<int, Node*> records; // its records by nid
    QMap<int, QString> index;  // nid -> block file, from one scan of the folder
    bool bScanned = false;
};

class ThreadDataLoad : public ThreadDataFile
{
    Q_OBJECT
public:
    // Also clears the data set's abort flag.
    ThreadDataLoad(Data* data, QString fpath);

    // The reader of a data file for a data set, chosen by the file's exact magic: this class
    // for the data set's own "7_0" and "6_0", the reader that the data set's mode has for any
    // other magic (newModeDataReader), and this class again for whatever no reader knows,
    // which it then refuses (or fails to open). The caller owns the thread.
    static ThreadDataFile* readerFor(Data* data, const QString& fpath);

    // The base folder for a stored base that no longer exists: the data file's folder followed
    // by what comes after the last folder name the two paths share; the data file's folder
    // itself when they share none.
    static QString rerootBase(const QString& base, const QString& fpath);

public slots:
    // Raises the stop flag and, until the nodes are committed, the data set's abort flag.
    void slotStop() override;

protected:
    // What one run has read. Nothing of it is in the data set before commit(); whatever
    // commit() did not take over is deleted with it.
    struct Reading
    {
        struct Link
        {
            Edge* edge;
            Node* a;
            Node* b;
        };

        Reading();
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

        int mode = 0;                             // the data set's mode number
        bool complete = true;                     // false: an in-memory flag precedes each node record
        qint64 total = 0;                         // the progress total the file gives
        qint64 count = 0;                         // records read so far
        QString base;                             // the base folder, re-rooted when it is gone
        bool loadSafe = false;                    // LOAD_SAFE: nodes whose file is gone are skipped
        QSet<QString> knownPaths;                 // the data set's paths and those of the nodes kept
        QList<Node*> keptOrder;                   // the nodes kept, in file order (owned until commit)
        QMap<int, Node*> kept;                    // nid as stored -> node kept for it
        QSet<int> skipped;                        // nids as stored of the entries not kept
        QMap<int, Edge*> edges;                   // eid as stored -> edge read (owned until commit)
        QSet<int> dealt;                          // eids the link block has dealt with
        QList<Link> links;                        // the edges to add, with their two nodes
        std::unique_ptr<CacheRecordReader> cache; // the file's cache folder; null without a valid ".sig"
        QString cacheDir;                         // the cache folder a save with placeholders tied to the file
        int nodeEntries = 0;                      // node entries of the file read
        int lostToCache = 0;                      // placeholders whose contents no block file holds any more
        QString failStep;                         // why the file was refused; empty after a stop
        QString failCause;
        // Set by the readers of files that only the Windows program wrote: "\" separates
        // folders there, and a path that begins with a drive ("C:/") or a server ("//host")
        // names nothing on this system.
        bool windowsPaths = false;
        QString storedBase;       // a Windows base folder as the file gives it, once it was re-rooted
        bool renumberAll = false; // every node kept gets a new id, not only the colliding ones
        // The mode header read into the data set (its view limits, extractor parameters) by
        // commit(); empty when the mode's files have no header.
        std::function<void()> applyHeader;
    };

    enum class End
    {
        OpenFailed,
        Unsupported,
        Stopped,
        Done,
        Partial // taken in, but placeholders of the file found no cache to fill them
    };
    // The end message of a run, translated in the context of the reader's own class. Partial
    // also names how many of the file's nodes (lost of all) were in a cache that is gone.
    QString endText(End end, int lost = 0, int all = 0) const;

    void run() override;
    // Reads the whole file into r; false when it cannot be read on or a stop was asked for.
    virtual bool readFile(QDataStream& ds, Reading& r);

    // ---- the steps of run() ----
    // A reading step answers false when the file cannot be read on (failStep and failCause say
    // why) or a stop was asked for (failStep stays empty).

    // The tables of a run: the data set's mode and paths, LOAD_SAFE, the file's cache folder.
    void beginReading(Reading& r);
    // Magic, complete flag, mode header, progress total and base folder.
    virtual bool readPrologue(QDataStream& ds, Reading& r);
    // The base folder; with reroot, one that no longer exists (or a Windows folder) is
    // re-rooted onto the data file's folder (rerootBase).
    bool readBaseFolder(QDataStream& ds, Reading& r, bool reroot);
    // Reads the mode header of the file's version (the text after the mode's prefix) into
    // r.applyHeader, changing nothing yet; false for a version this reader does not read.
    virtual bool readModeHeader(const QString& version, QDataStream& ds, Reading& r);
    // Reads through the mode's header ("7_0" or, with v6, "6_0") and keeps its bytes in
    // r.applyHeader, for the data set to read when the file is committed.
    void keepModeHeader(QDataStream& ds, bool v6, Reading& r);
    bool readNodes(QDataStream& ds, Reading& r);
    // One node entry: the in-memory flag where the file has them, then the node record. Null
    // when the stream failed; placeholder tells an entry that holds only the node's id.
    virtual Node* readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder);
    // Keeps or skips a node read, taking it over either way.
    void keepNode(Reading& r, Node* node, bool placeholder);
    // Whether a node, its path placed and a placeholder filled, may be kept: a reader whose
    // layout has further conditions refuses here (logging why). True by default.
    virtual bool acceptNode(const Reading& r, const Node* node) const;
    bool readEdges(QDataStream& ds, Reading& r);
    // One edge record into e.
    virtual void readEdgeRecord(QDataStream& ds, Edge& e);
    bool readLinks(QDataStream& ds, Reading& r);
    // Resolves one link triple through the ids as stored.
    void linkTriple(Reading& r, qint32 eid, qint32 nid1, qint32 nid2);
    // Puts everything kept into the data set: the mode header, the nodes with their final ids,
    // the linked edges with new ids, the path map, the mode's index, the sorted edges. A stop
    // no longer interrupts from here on.
    void commit(Reading& r);

    // A block of records: its count, then each record through readRecord (false when the
    // stream failed), with the progress-and-stop check before each. what names the block in
    // the cause of a failure.
    bool readBlock(QDataStream& ds, Reading& r, const QString& what, const std::function<bool()>& readRecord);
    // True for a path (separators "/") that begins with a drive ("C:", "C:/...") or names a
    // server ("//host/share"): a place on the system that wrote the file, never one here.
    static bool isWindowsRooted(const QString& path);
    // Records why the file cannot be read on; always false.
    static bool failed(Reading& r, const QString& step, const QString& cause);
    // The cause of a failed read: the stream's status and the file's error.
    static QString streamCause(const QDataStream& ds);

private:
    // Where the stored path of a full node lies on this system; empty when it names nothing here.
    static QString placedPath(const Reading& r, const QString& stored);
    void addToDataSet(Reading& r);
    void fillPathMap(Reading& r);

    QMutex mutexStop;        // orders slotStop against the commit
    bool bCommitted = false; // the nodes are in the data set: a stop no longer interrupts
};

// The reader that the data set's mode has for a data file of exactly this magic (a layout of
// an older version), or null when it has none. The modes define it beside their readers.
ThreadDataFile* newModeDataReader(Data* data, const QString& magic, const QString& fpath);

// Reads through the mode header of a data file of the data set's mode, without changing
// anything: the header that Data::readHeader reads ("7_0", and "5_0" alike), or with v6 the
// one that Data::readHeader6 reads. The stream's status tells whether it could be read. The
// modes define it beside their readers.
void skipModeHeader(Data* data, bool v6, QDataStream& ds);
