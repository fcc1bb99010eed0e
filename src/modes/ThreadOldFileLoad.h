#pragma once

// What the readers of the file modes' data files older than version 5 share. Those files were
// written by the Windows program in layouts without the complete flag and the mode header:
// the magic, in most a progress total, the base folder, the node records, the edge records
// (keys stored as text), in the Bin file layouts a section of digest entries, and the links,
// as triples (eid, nid, nid) or as pairs (nid, eid), one for each node of an edge. Each mode's
// reader lists its layouts; the reading, the checks and the commit are those of
// ThreadDataLoad: the file is read whole first, so a damaged file ("ERR UnSupport Format %1")
// or a stop ("%1 load abort") leaves the data set as it was, and whatever is kept is added in
// one step.
//
// The reader holds the mode lock of its data set for the whole run.

#include "data/ThreadDataLoad.h"

#include <QStringList>
#include <QVector>

class QMutex;

class ThreadOldFileLoad : public ThreadDataLoad
{
    Q_OBJECT
public:
    enum class Links
    {
        Triples,      // eid, nid, nid; (-1, -1, -1) is padding
        Pairs,        // nid, eid; the edges get their new ids in the order of their first pair
        PairsByEdgeId // nid, eid; the edges get their new ids in ascending stored eid
    };

    struct Layout
    {
        const char* magic;
        bool total;        // a progress total follows the magic
        bool reroot;       // a base folder that is gone (or on a Windows drive) is re-rooted
        bool placeholders; // a node record with an empty path stands for one kept in a cache file
        bool keepIds;      // the stored node ids are kept unless they collide; else all are new
        bool loadSafe;     // LOAD_SAFE applies (nodes whose file is gone are skipped)
        bool digests;      // a section of digest entries lies between the edges and the links
        Links links;
    };

    ThreadOldFileLoad(Data* data, QString fpath);

    // The magics of a list of layouts, for the table of readers.
    static QStringList magicsOf(const QVector<Layout>& layouts);
    // The layouts of the modes with a feature per file: the mode's own "4_0" (link triples,
    // placeholders) and the colour mode's "RUVO_CF_2_0" and "RUVO_CF_1_0" (link pairs, every
    // node a new id, no progress total in 1_0), whose records are read as the mode's own.
    static QVector<Layout> featureFileLayouts(const char* magic4);

protected:
    // The layouts this reader reads, by exact magic.
    virtual const QVector<Layout>& layouts() const = 0;
    // The mode lock of the data set; null when the data set is not of the reader's mode.
    virtual QMutex* modeLock() const = 0;

    void run() override;
    bool readFile(QDataStream& ds, Reading& r) override;
    bool readPrologue(QDataStream& ds, Reading& r) override;
    Node* readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder) override;
    void readEdgeRecord(QDataStream& ds, Edge& e) override;

private:
    bool readDigests(QDataStream& ds, Reading& r);
    bool readPairs(QDataStream& ds, Reading& r);

    const Layout* layout = nullptr; // the file's layout, once its magic is read
};
