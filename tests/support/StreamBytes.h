#pragma once

// The bytes of a data stream written out by hand, for pinning file layouts without the code
// under test: big-endian integers, strings as a byte count and UTF-16 code units, byte arrays
// as a count and the bytes. Every call appends and returns the builder, so records chain:
//   StreamBytes b;
//   b.str("RUVO_BF_7_0").i8(1).i32(0);

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>
#include <initializer_list>
#include <utility>

namespace TestSupport {

struct StreamBytes
{
    QByteArray b;

    StreamBytes& i8(int v)
    {
        b.append(char(v));
        return *this;
    }
    StreamBytes& i32(qint32 v)
    {
        const quint32 u = quint32(v);
        for (int s = 24; s >= 0; s -= 8)
            b.append(char((u >> s) & 0xff));
        return *this;
    }
    // A QString; a null string is written as the null count.
    StreamBytes& str(const QString& t)
    {
        if (t.isNull())
            return nullStr();
        i32(t.size() * 2);
        for (QChar c : t) {
            b.append(char(c.unicode() >> 8));
            b.append(char(c.unicode() & 0xff));
        }
        return *this;
    }
    // A double (and a float, which a data stream writes as a double): 8 bytes, big-endian.
    StreamBytes& f64(double v)
    {
        quint64 u = 0;
        std::memcpy(&u, &v, sizeof u);
        for (int s = 56; s >= 0; s -= 8)
            b.append(char((u >> s) & 0xff));
        return *this;
    }
    StreamBytes& nullStr() { return i32(-1); }
    // A QByteArray; a null array is written as the null count.
    StreamBytes& raw(const QByteArray& x)
    {
        if (x.isNull())
            return i32(-1);
        i32(x.size());
        b.append(x);
        return *this;
    }
    // The head of a cache block file: its text and the key of the cache folder it belongs to.
    StreamBytes& cacheBlockHead(const QByteArray& key) { return str(QStringLiteral("RUVO_CACHE_BLOCK")).raw(key); }
    // A Bin file node record: nid, path, digest, level.
    StreamBytes& binFileNode(qint32 nid, const QString& path, const QByteArray& md5, int level)
    {
        return i32(nid).str(path).raw(md5).i8(level);
    }
    // An OpenCV file node record: nid, path, the histogram as a count and (bin, weight) pairs,
    // level.
    StreamBytes& openCVFileNode(qint32 nid, const QString& path, std::initializer_list<std::pair<int, double>> bins,
                                int level)
    {
        i32(nid).str(path).i32(qint32(bins.size()));
        for (const auto& bin : bins)
            i32(bin.first).f64(bin.second);
        return i8(level);
    }
    // An edge record of the files before version 6: eid, the key as a string, level.
    StreamBytes& legacyEdge(qint32 eid, const QString& key, int level) { return i32(eid).str(key).i8(level); }
    // An edge record: eid, key, level.
    StreamBytes& edge(qint32 eid, const QByteArray& key, int level) { return i32(eid).raw(key).i8(level); }
    // A link triple: eid and the stored ids of the edge's two nodes.
    StreamBytes& link(qint32 eid, qint32 nid1, qint32 nid2) { return i32(eid).i32(nid1).i32(nid2); }
};

} // namespace TestSupport
