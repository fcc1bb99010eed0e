#pragma once

// Data files of the layouts older than version 6, written byte by byte for the tests of their
// readers: the magic; in "5_0" the complete flag and the mode header; the progress total where
// the layout has one; the base folder; the node records; the edge records (keys as strings);
// in the Bin file layouts before 5 the digest entries; the links, as triples (eid, nid, nid) or
// as pairs (nid, eid), one for each node of an edge.

#include "core/AuxEnum.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataBinFile.h"
#include "modes/DataBinGroup.h"
#include "modes/DataOpenCVFile.h"
#include "modes/DataOpenCVGroup.h"
#include "support/StreamBytes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace TestSupport {

struct OldLayout
{
    QString magic;
    bool total = true;     // a progress total
    bool version5 = false; // the complete flag (1) and the mode header follow the magic
    QByteArray header;     // the mode header's bytes, for version5
    bool digests = false;  // the digest section between the edges and the links
    bool pairs = false;    // links as pairs; else triples
};

struct OldEdge
{
    qint32 eid;
    QString key;
    int level;
};

// An edge's link: a triple, or the two pairs (nid1, eid) and (nid2, eid).
struct OldLink
{
    qint32 eid, nid1, nid2;
};

struct OldContents
{
    qint32 total = 0;
    QString base;
    QList<QByteArray> nodes; // node records, each as the mode writes it (StreamBytes)
    QList<OldEdge> edges;
    QList<QPair<QByteArray, qint32>> digests; // digest, stored node id
    QList<OldLink> links;
};

// The bytes of a file, and where the count of each section lies: "nodes", "edges", "digests"
// (where the layout has them) and "links".
struct OldFile
{
    QByteArray bytes;
    QMap<QString, int> at;
};

inline OldFile oldDataFile(const OldLayout& layout, const OldContents& c)
{
    OldFile f;
    StreamBytes b;
    b.str(layout.magic);
    if (layout.version5) {
        b.i8(1);
        b.b.append(layout.header);
    }
    if (layout.total)
        b.i32(c.total);
    b.str(c.base);
    f.at.insert(QStringLiteral("nodes"), b.b.size());
    b.i32(c.nodes.size());
    for (const QByteArray& n : c.nodes)
        b.b.append(n);
    f.at.insert(QStringLiteral("edges"), b.b.size());
    b.i32(c.edges.size());
    for (const OldEdge& e : c.edges)
        b.legacyEdge(e.eid, e.key, e.level);
    if (layout.digests) {
        f.at.insert(QStringLiteral("digests"), b.b.size());
        b.i32(c.digests.size());
        for (const auto& d : c.digests)
            b.raw(d.first).i32(d.second);
    }
    f.at.insert(QStringLiteral("links"), b.b.size());
    b.i32(layout.pairs ? 2 * c.links.size() : c.links.size());
    for (const OldLink& l : c.links) {
        if (layout.pairs)
            b.i32(l.nid1).i32(l.eid).i32(l.nid2).i32(l.eid);
        else
            b.link(l.eid, l.nid1, l.nid2);
    }
    f.bytes = b.b;
    return f;
}

constexpr int BF = int(MatchMode::BIN_FILE);
constexpr int OCV = int(MatchMode::OPENCV_FILE);
constexpr int AVH = int(MatchMode::AVGHASH_FILE);

// An empty data set of one of the three file modes, for the mode entry 0.
inline std::unique_ptr<Data> newFileModeData(int mode)
{
    std::unique_ptr<Data> d;
    if (mode == BF)
        d = std::make_unique<DataBinFile>();
    else if (mode == OCV)
        d = std::make_unique<DataOpenCVFile>();
    else
        d = std::make_unique<DataAvgHashFile>();
    d->imode = 0;
    return d;
}

// A node record of the mode; seed picks its feature (equal seeds, equal features).
inline QByteArray oldNodeRecord(int mode, qint32 nid, const QString& path, char seed, int level)
{
    StreamBytes b;
    if (mode == BF)
        b.binFileNode(nid, path, QByteArray(16, seed), level);
    else if (mode == OCV)
        b.openCVFileNode(nid, path, {{seed, 0.5}, {seed + 1, 0.25}}, level);
    else
        b.binFileNode(nid, path, QByteArray(8, seed), level); // the hash record has the same shape
    return b.b;
}

// A layout that a data set of the mode reads; keepIds: the stored node ids are kept unless
// they collide (else every node gets a new one).
struct OldRow
{
    const char* name;
    int mode;
    OldLayout layout;
    bool keepIds;
};

// A 5_0 mode header of the OpenCV file mode (no parameter lists) or the AvgHash file mode
// (nbit 8) with the three view limits.
inline QByteArray limitsHeader(int mode, double high, double low, double edge)
{
    StreamBytes b;
    if (mode == OCV)
        b.i32(0).i32(0); // no detector and no feature parameters
    else
        b.i32(8); // nbit
    return b.f64(high).f64(low).f64(edge).b;
}

inline OldLayout layout5(const QString& magic, const QByteArray& header)
{
    OldLayout l;
    l.magic = magic;
    l.version5 = true;
    l.header = header;
    return l;
}

inline OldLayout olderLayout(const QString& magic, bool total, bool digests, bool pairs)
{
    OldLayout l;
    l.magic = magic;
    l.total = total;
    l.digests = digests;
    l.pairs = pairs;
    return l;
}

// Every magic the readers read, each with its layout.
inline QList<OldRow> oldRows()
{
    const QByteArray noHeader;
    return {
        {"BF 5_0", BF, layout5("RUVO_BF_5_0", noHeader), true},
        {"BF 4_0", BF, olderLayout("RUVO_BF_4_0", true, true, false), true},
        {"BF 2_0", BF, olderLayout("RUVO_BF_2_0", true, true, true), false},
        {"BF 1_1", BF, olderLayout("RUVO_BF_1_1", false, true, true), true},
        {"BF 1_0", BF, olderLayout("RUVO_BF_1_0", false, true, true), true},
        {"BDF 1_0", BF, olderLayout("RUVO_BDF_1_0", false, true, true), true},
        {"OPENCVF 5_0", OCV, layout5("RUVO_OPENCVF_5_0", limitsHeader(OCV, 0.9, 0.8, 0.7)), true},
        {"OPENCVF 4_0", OCV, olderLayout("RUVO_OPENCVF_4_0", true, false, false), true},
        {"CF 2_0 as OpenCV", OCV, olderLayout("RUVO_CF_2_0", true, false, true), false},
        {"CF 1_0 as OpenCV", OCV, olderLayout("RUVO_CF_1_0", false, false, true), false},
        {"AVGHASHF 5_0", AVH, layout5("RUVO_AVGHASHF_5_0", limitsHeader(AVH, 0.9, 0.8, 0.7)), true},
        {"AVGHASHF 4_0", AVH, olderLayout("RUVO_AVGHASHF_4_0", true, false, false), true},
        {"CF 2_0 as AvgHash", AVH, olderLayout("RUVO_CF_2_0", true, false, true), false},
        {"CF 1_0 as AvgHash", AVH, olderLayout("RUVO_CF_1_0", false, false, true), false},
    };
}

// Nodes 5, 7 and 9 (a, s/b, and c outside the base), 11 (a's path again); edges 3 (5-7) and
// 4 (7-9) that load, 6 (to the skipped 11), 13 (to a node the file lacks) and 8 (never linked)
// that do not; a link of an edge the file lacks, and padding.
inline OldContents oldSample(int mode, const QString& base)
{
    OldContents c;
    c.total = 20;
    c.base = base;
    c.nodes = {oldNodeRecord(mode, 5, "a.jpg", 'a', 1), oldNodeRecord(mode, 7, "s/b.jpg", 'a', 2),
               oldNodeRecord(mode, 9, "/elsewhere/c.jpg", 'c', 3), oldNodeRecord(mode, 11, "a.jpg", 'a', 4)};
    c.edges = {{3, "1:0", 2}, {4, "0.5", 5}, {6, "1:0", 1}, {13, "1:1", 1}, {8, "1:1", 7}};
    c.digests = {
        {QByteArray(16, 'a'), 5}, {QByteArray(16, 'a'), 7}, {QByteArray(16, 'c'), 9}, {QByteArray(16, 'a'), 11}};
    c.links = {{3, 5, 7}, {6, 7, 11}, {12, 5, 9}, {4, 7, 9}, {13, 9, 99}, {-1, -1, -1}};
    return c;
}

// ---- the group modes' layouts

constexpr int BG = int(MatchMode::BIN_GROUP);
constexpr int OCVG = int(MatchMode::OPENCV_GROUP);
constexpr int AVHG = int(MatchMode::AVGHASH_GROUP);

// An empty data set of one of the three group modes, for the mode entry 0.
inline std::unique_ptr<Data> newGroupModeData(int mode)
{
    std::unique_ptr<Data> d;
    if (mode == BG)
        d = std::make_unique<DataBinGroup>();
    else if (mode == OCVG)
        d = std::make_unique<DataOpenCVGroup>();
    else
        d = std::make_unique<DataAvgHashGroup>();
    d->imode = 0;
    return d;
}

// A group record of the mode with one feature per name, the k-th made of seed + k; seed 0
// gives a group without features. Bin group: nid, path, level, names, digests, folder flag;
// the other two: nid, path, names, features, level, folder flag.
inline QByteArray oldGroupRecord(int mode, qint32 nid, const QString& path, const QStringList& names, char seed,
                                 int level, bool bDir)
{
    StreamBytes b;
    const int n = seed ? names.size() : 0;
    b.i32(nid).str(path);
    if (mode == BG)
        b.i8(level);
    b.i32(names.size());
    for (const QString& name : names)
        b.str(name);
    b.i32(n);
    for (int k = 0; k < n; ++k) {
        const char c = char(seed + k);
        if (mode == BG)
            b.raw(QByteArray(16, c));
        else if (mode == AVHG)
            b.raw(QByteArray(8, c));
        else
            b.i32(2).i32(c + 1).f64(0.25).i32(c).f64(0.5); // highest bin first
    }
    if (mode != BG)
        b.i8(level);
    return b.i8(bDir ? 1 : 0).b;
}

// The layout of a group mode's version 5 file: no complete flag and no mode header; digest
// entries in the Bin group mode only.
inline OldLayout groupLayout(int mode)
{
    OldLayout l;
    l.magic = mode == BG ? "RUVO_BG_5_0" : mode == OCVG ? "RUVO_OPENCVG_5_0" : "RUVO_AVGHASHG_5_0";
    l.digests = mode == BG;
    return l;
}

// ---- what the tests of the older readers check alike (OldDataFiles.cpp)

// The bytes with the qint32 at `at` replaced by value.
QByteArray patched(QByteArray bytes, int at, qint32 value);

// Loads the file into the data set with the reader ThreadDataLoad::readerFor chooses; the
// end messages.
QStringList loadWithReader(Data& data, const QString& fpath);

// The class of the reader ThreadDataLoad::readerFor chooses for a file at fpath that begins
// with the magic.
QString readerFor(Data& data, const QString& magic, const QString& fpath);

// One more row (what, bytes) of a damaged-file table.
using DamagedRow = std::function<void(const char* what, const QByteArray& bytes)>;

// The rows of a damaged-file table (columns int mode, QByteArray bytes) that every older
// layout has, each named "<name>, <what>": the file cut short in its base folder, its node
// count, its last record (record names it: "node", "group"), its first edge, its link count
// and its last link, with node, edge and link counts beyond what it holds, and where it has
// digests, cut short in them and with a count beyond them. Gives the row maker for the rows
// of the layout's own.
DamagedRow addDamagedRows(const QString& name, int mode, const OldFile& f, const char* record);

// For a data set that holds one node of id 5 (the next id 6) and nothing else: a load of the
// file is refused as damaged, or is stopped before it starts, and leaves the data set as it
// was: its nodes as nodeTexts shows them, no edge, one path, the ids, no base folder, and the
// view limits and extractor parameters (set to values of their own first).
using NodeTexts = std::function<QStringList(Data&)>;
void checkDamagedLoad(Data& data, const QString& fpath, const NodeTexts& nodeTexts);
void checkStoppedLoad(Data& data, const QString& fpath, const NodeTexts& nodeTexts);

} // namespace TestSupport
