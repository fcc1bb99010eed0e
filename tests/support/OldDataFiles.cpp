/*
 * Builds damaged variants of an older data file and checks that a load which is refused or stopped
 * leaves the data set untouched. The two check functions work alike: set the view limits, snapshot
 * nodes and header state, run the reader, compare its end message, then hand the snapshots to one
 * shared comparison.
 */
#include "support/OldDataFiles.h"

#include "data/ThreadDataLoad.h"
#include "support/LoadState.h"
#include "support/TestSupport.h"
#include "support/ThreadRun.h"

#include <QFileInfo>
#include <QtTest>

// Works on its own copy and swaps four bytes for four, so the length and the offsets in
// OldFile::at stay valid.
QByteArray TestSupport::patched(QByteArray bytes, int at, qint32 value)
{
    StreamBytes v;
    v.i32(value);
    bytes.replace(at, 4, v.b);
    return bytes;
}

QStringList TestSupport::loadWithReader(Data& data, const QString& fpath)
{
    std::unique_ptr<ThreadDataFile> t(ThreadDataLoad::readerFor(&data, fpath));
    return runDataFileThread(*t);
}

QString TestSupport::readerFor(Data& data, const QString& magic, const QString& fpath)
{
    // The magic and a zero count are enough here, since the reader is only chosen and never run.
    if (!writeFile(fpath, StreamBytes().str(magic).i32(0).b))
        return QStringLiteral("no file written");
    std::unique_ptr<ThreadDataFile> t(ThreadDataLoad::readerFor(&data, fpath));
    return QString::fromLatin1(t->metaObject()->className());
}

TestSupport::DamagedRow TestSupport::addDamagedRows(const QString& name, int mode, const OldFile& f, const char* record)
{
    // Name and mode are captured by copy because the caller goes on using the row maker after this
    // function has returned.
    const DamagedRow row = [name, mode](const char* what, const QByteArray& bytes) {
        QTest::newRow(qPrintable(QString("%1, %2").arg(name, what))) << mode << bytes;
    };
    const QByteArray& good = f.bytes;
    const int nodes = f.at.value("nodes"), edges = f.at.value("edges"), links = f.at.value("links");
    row("cut in the base folder", good.left(nodes - 3));
    row("cut in the node count", good.left(nodes + 2));
    row(qPrintable(QString("cut in the last %1").arg(record)), good.left(edges - 1));
    // Offsets point at a section's count, so + 9 keeps the four count bytes and five bytes of the
    // first edge.
    row("cut in the first edge", good.left(edges + 9));
    row("cut in the link count", good.left(links + 3));
    row("cut in the last link", good.left(good.size() - 1));
    row("huge node count", patched(good, nodes, 0x7fffffff));
    row("huge edge count", patched(good, edges, 0x7fffffff));
    row("huge link count", patched(good, links, 0x7fffffff));
    if (f.at.contains("digests")) {
        row("cut in the digests", good.left(f.at.value("digests") + 10));
        row("huge digest count", patched(good, f.at.value("digests"), 0x7fffffff));
    }
    return row;
}

namespace {

// A failed QCOMPARE leaves only the function it stands in, so the later comparisons here are
// skipped.
void checkUnchanged(Data& data, const QStringList& nodes, const QStringList& header,
                    const TestSupport::NodeTexts& nodeTexts)
{
    QCOMPARE(nodeTexts(data), nodes);
    QCOMPARE(data.edgeCount(0), 0);
    QVERIFY(data.mNEs.isEmpty());
    QCOMPARE(data.mPathNodes.size(), 1);
    QCOMPARE(data.uniNID, 6);
    QCOMPARE(data.uniEID, 0);
    QVERIFY(data.dirBase().isEmpty());
    QCOMPARE(TestSupport::headerState(data), header);
}

} // namespace

void TestSupport::checkDamagedLoad(Data& data, const QString& fpath, const NodeTexts& nodeTexts)
{
    // Must precede the snapshot: with these values in place, limits taken over from the file's
    // header would show as a difference.
    setOwnViewLimits();
    const QStringList nodes = nodeTexts(data);
    const QStringList header = headerState(data);
    QCOMPARE(loadWithReader(data, fpath), QStringList{"ERR UnSupport Format " + QFileInfo(fpath).fileName()});
    checkUnchanged(data, nodes, header, nodeTexts);
}

void TestSupport::checkStoppedLoad(Data& data, const QString& fpath, const NodeTexts& nodeTexts)
{
    setOwnViewLimits();
    const QStringList nodes = nodeTexts(data);
    const QStringList header = headerState(data);
    std::unique_ptr<ThreadDataFile> t(ThreadDataLoad::readerFor(&data, fpath));
    // Stopped before the run, so the reader has to notice the request by itself and report the
    // abort.
    t->slotStop();
    QCOMPARE(runDataFileThread(*t), QStringList{QFileInfo(fpath).fileName() + " load abort"});
    checkUnchanged(data, nodes, header, nodeTexts);
}
