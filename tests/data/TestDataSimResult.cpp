/*
 * Checks the CSV export of similarity edges, the reader that turns such a list back into pair
 * keys, and the judgement that counts the pairs of a result against answer lists. The export, list
 * and judgement tests write into one shared temporary folder and compare the whole output, so a
 * change in column order, quoting or rounding shows up. Some exports are fed straight back into
 * readListFile and judgeSimilarity, which ties the writer and the readers to one format. In each
 * expected export row the smaller path stands first, whatever direction the edge has.
 */
#include "core/IniMng.h"
#include "core/PlatformFile.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "modes/DataBinFile.h"
#include "support/HostileTree.h"
#include "support/PairKeys.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A data set of no mode: its export writes the similarity read from each edge's key.
class SimData : public Data
{
public:
    // Deletes what node() and edge() allocated, on both sides. A node or edge must therefore sit
    // in one list only, or it would be deleted twice.
    ~SimData() override
    {
        qDeleteAll(sEs);
        qDeleteAll(sEq);
        qDeleteAll(sNs);
        qDeleteAll(sNq);
    }
    // No candidates and no matches: the edges of this data set are just those a test adds by hand.
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }

    // Gives the node the next nid of this data set and appends it to the self list for side 1, to
    // the query list for any other value. The digest is the same 16 bytes for each node, as the
    // export does not show it.
    Node* node(const QString& path, int side)
    {
        auto* n = new NodeBinFile(newNID(), path, QByteArray(16, 'k'), 1);
        if (side == 1)
            appendNodeS(n);
        else
            appendNodeQ(n);
        return n;
    }
    // The key carries the similarity as text and the level becomes the last column of the exported
    // row.
    void edge(Node* a, Node* b, const QByteArray& key, int level, int side)
    {
        addEdge(a, b, new Edge(newEID(), key, level), side);
    }
};

// b-a and c-a on the self side, a query edge between q and b.
void fillSample(SimData& d)
{
    Node* a = d.node("/p/a.jpg", 1);
    Node* b = d.node("/p/b.jpg", 1);
    Node* c = d.node("/p/c.jpg", 1);
    Node* q = d.node("/q/0.jpg", 2);
    // The edge runs from b to a, yet its row must start with a, so the export has to sort the
    // paths itself.
    d.edge(b, a, "0.95", 3, 1);
    // A key with two values: only the first reaches the export, so "0.9/0.8" is written as 0.9.
    d.edge(c, a, "0.9/0.8", 0, 1);
    // A key that is no number is exported as 0, and level 255 must come out as 255, not as -1.
    d.edge(q, b, "none", 255, 2);
}

} // namespace

class TestDataSimResult : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir tmp;
    // Counts the fixtures so that each gets its own file name: f1.txt, f2.txt and so on.
    int fileNo = 0;

    // Writes the text to a new file and returns its path. A test may call this several times in
    // one argument list: the order of those calls is open in C++, but the names differ, so no
    // fixture overwrites another.
    QString fixture(const QByteArray& text)
    {
        const QString f = tmp.path() + QStringLiteral("/f%1.txt").arg(++fileNo);
        TestSupport::writeFile(f, text);
        return f;
    }

private slots:
    void cleanupTestCase() { IniMng::release(); }

    void pairKeyOrder_data() { TestSupport::addPairKeyRows(); }
    void pairKeyOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, key);
        QCOMPARE(Data::pairKey(a, b), key);
    }

    // Limit 0 or below means no limit. Side 0 exports both sides, 1 the self side and 2 the query
    // side.
    void exportSides_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("side");
        QTest::addColumn<QByteArray>("text");
        const QByteArray ab = "\"/p/a.jpg\",\"/p/b.jpg\",0.95,3\n";
        const QByteArray ac = "\"/p/a.jpg\",\"/p/c.jpg\",0.9,0\n";
        // The edge runs from q to b, but "/p/b.jpg" sorts before "/q/0.jpg" and so comes first.
        const QByteArray qb = "\"/p/b.jpg\",\"/q/0.jpg\",0,255\n";
        QTest::newRow("both sides, self first") << 0 << 0 << ab + ac + qb;
        QTest::newRow("self side") << 0 << 1 << ab + ac;
        QTest::newRow("query side") << 0 << 2 << qb;
        // The limit counts over both sides together: the two self edges use it up and the query
        // edge is left out.
        QTest::newRow("limit over both sides") << 2 << 0 << ab + ac;
        QTest::newRow("limit inside a side") << 1 << 1 << ab;
        QTest::newRow("negative limit writes all") << -1 << 0 << ab + ac + qb;
        // An unknown side is no failure: the export still returns true and leaves an empty file.
        QTest::newRow("unknown side writes nothing") << 0 << 3 << QByteArray();
    }
    void exportSides()
    {
        QFETCH(int, limit);
        QFETCH(int, side);
        QFETCH(QByteArray, text);
        SimData d;
        fillSample(d);
        // Each row of the table writes to this same file, so the export must replace old content.
        // The last row shows it: it expects an empty file where the row before wrote three lines.
        const QString f = tmp.path() + "/sim.csv";
        QVERIFY(d.writeSimResult(f, limit, side));
        QCOMPARE(TestSupport::readFile(f), text);
    }

    // With a DataBinFile the key "1:1:1" gives the similarity 1, followed by the level 2.
    void exportBinFileWritesOne()
    {
        DataBinFile d;
        // The node for b is made and added before the one for a, so the order of the paths in the
        // row cannot come from the nids or the list order.
        auto* b = new NodeBinFile(d.newNID(), "/p/b.jpg", QByteArray(16, 'k'), 1);
        auto* a = new NodeBinFile(d.newNID(), "/p/a.jpg", QByteArray(16, 'k'), 1);
        QVERIFY(d.addNode(b, 1));
        QVERIFY(d.addNode(a, 1));
        d.addEdge(b, a, new Edge(d.newEID(), "1:1:1", 2), 1);
        const QString f = tmp.path() + "/bin.csv";
        QVERIFY(d.writeSimResult(f, 0, 0));
        QCOMPARE(TestSupport::readFile(f), QByteArray("\"/p/a.jpg\",\"/p/b.jpg\",1,2\n"));
    }

    void exportUnopenable()
    {
        SimData d;
        fillSample(d);
        // The export does not create missing folders; it reports the failure by returning false.
        QVERIFY(!d.writeSimResult(tmp.path() + "/no/such/folder/sim.csv", 0, 0));
    }

    void exportReadBack()
    {
        SimData d;
        fillSample(d);
        const QString f = tmp.path() + "/back.csv";
        QVERIFY(d.writeSimResult(f, 0, 0));
        // Only the first two fields of a row become the key; similarity and level are dropped.
        // These paths need no quoting, so the keys hold them bare, joined by a comma.
        QCOMPARE(Data::readListFile(f), QStringList({"/p/a.jpg,/p/b.jpg", "/p/a.jpg,/p/c.jpg", "/p/b.jpg,/q/0.jpg"}));
    }

    // Paths holding a comma, a quote or a line break: each edge stays one record, and the
    // readers of the program take the paths back whole.
    void exportQuotesPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << "/p/b.jpg" << QByteArray("\"/p/a.jpg\",\"/p/b.jpg\",0.95,3\n");
        QTest::newRow("comma") << "/p/b,1.jpg" << QByteArray("\"/p/a.jpg\",\"/p/b,1.jpg\",0.95,3\n");
        // The quote character sorts before the letter a, so here the special path comes first.
        // Quotes inside a field are doubled.
        QTest::newRow("quote") << "/p/\"b\".jpg" << QByteArray("\"/p/\"\"b\"\".jpg\",\"/p/a.jpg\",0.95,3\n");
        // The line feed stays as it is inside the quotes, so this one record covers two lines of
        // the file.
        QTest::newRow("line feed") << "/p/b\n1.jpg" << QByteArray("\"/p/a.jpg\",\"/p/b\n1.jpg\",0.95,3\n");
    }
    void exportQuotesPaths()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, line);
        SimData d;
        Node* a = d.node("/p/a.jpg", 1);
        Node* b = d.node(name, 1);
        d.edge(b, a, "0.95", 3, 1);
        const QString f = tmp.path() + "/quoted.csv";
        QVERIFY(d.writeSimResult(f, 0, 0));
        QCOMPARE(TestSupport::readFile(f), line);
        // The expected key comes from pairKey, so the reader and the export must agree with it on
        // order and quoting.
        QCOMPARE(Data::readListFile(f), QStringList{Data::pairKey("/p/a.jpg", name)});
        // the judgement finds the pair of the result in the answer list
        const QString right = fixture(line);
        const QString out = tmp.path() + "/judged.csv";
        // The fixture is the expected export line itself, used as the list of right pairs. With
        // bins of width 0.1 the similarity 0.95 falls into bin 0.9, where the pair counts once as
        // right.
        QVERIFY(Data::judgeSimilarity(out, f, right, QString(), 0.1f));
        QCOMPARE(TestSupport::readFile(out), QByteArray("range,right,simi,oth,sum\n0.9,1,0,0,1\nsum,1,0,0,1\n"));
    }

    void listFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        // The # ends the second path, and the pair is sorted: b.jpg,a.jpg becomes "a.jpg,b.jpg".
        QTest::newRow("comment right after the second path")
            << QByteArray("b.jpg,a.jpg#note\n") << QStringList{"a.jpg,b.jpg"};
        QTest::newRow("blank before the comment stays in the path")
            << QByteArray("a.jpg,b.jpg #note\n") << QStringList{"a.jpg,b.jpg "};
        // Fields after the second are ignored. In the key a path with a comma is quoted again,
        // while the other path stays bare.
        QTest::newRow("quoted fields with a comma")
            << QByteArray("\"/x/b,1.jpg\",\"/x/a.jpg\",0.5\n") << QStringList{"/x/a.jpg,\"/x/b,1.jpg\""};
        // A line break inside quotes does not end the record, and the next record, c,d, is still
        // read as its own.
        QTest::newRow("quoted field over two lines")
            << QByteArray("\"/x/b\n1.jpg\",/x/a.jpg\nc,d\n") << QStringList{"/x/a.jpg,\"/x/b\n1.jpg\"", "c,d"};
        // A line with one field, an empty line and a line starting with # give no key. The
        // carriage return of a Windows line end must not become part of the second path.
        QTest::newRow("short, empty and comment lines skipped")
            << QByteArray("only.jpg\n\n# a,b\nc.jpg,d.jpg\r\n") << QStringList{"c.jpg,d.jpg"};
        // All three lines are kept, with b,a and a,b giving the same key. The judgement needs the
        // repeats, since it counts a pair as often as the result lists it.
        QTest::newRow("duplicates kept in file order")
            << QByteArray("b,a\nc,d\na,b\n") << QStringList{"a,b", "c,d", "a,b"};
    }
    void listFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        QCOMPARE(Data::readListFile(fixture(text)), keys);
    }

    // A missing list file reads as an empty list, so a caller cannot tell the two apart from the
    // return value.
    void listFileMissing() { QVERIFY(Data::readListFile(tmp.path() + "/missing.txt").isEmpty()); }

    void judge_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QByteArray>("simi");
        QTest::addColumn<QByteArray>("report");
        // The bins are 1 for 1, 0.9 for 0.95 and 0.8 for 0.85. The line b,a of the answers matches
        // a,b because both give the same key. The line g,h has no similarity field and is not
        // counted, so the sum is 3 and not 4.
        QTest::newRow("bins from the highest down, empty bins as zeros")
            << QByteArray("a,b,1\nc,d,0.95\ne,f,0.85\n# x,y,0.5\ng,h\n") << QByteArray("b,a\n") << QByteArray("c,d\n")
            << QByteArray("range,right,simi,oth,sum\n1,1,0,0,1\n0.9,0,1,0,1\n0.8,0,0,1,1\nsum,1,1,1,3\n");
        // A value on the edge belongs to the bin it names: 0.9 must land in bin 0.9, although 0.1
        // has no exact binary form. Bins 0.8 and 0.7 are written as zeros, and the report stops at
        // 0.6, the lowest bin in use.
        QTest::newRow("gap between bins")
            << QByteArray("a,b,0.9\nc,d,0.61\n") << QByteArray() << QByteArray()
            << QByteArray("range,right,simi,oth,sum\n0.9,0,0,1,1\n0.8,0,0,0,0\n0.7,0,0,0,0\n0.6,0,0,1,1\n"
                          "sum,0,0,2,2\n");
        // An entry of an answer list is used up by its first match, so the second a,b counts under
        // oth.
        QTest::newRow("a pair listed twice counts once as right")
            << QByteArray("a,b,0.95\nb,a,0.95\n") << QByteArray("a,b\n") << QByteArray()
            << QByteArray("range,right,simi,oth,sum\n0.9,1,0,1,2\nsum,1,0,1,2\n");
        // The same pair three times uses up the right entry first, then the similar entry, and the
        // third is left for oth.
        QTest::newRow("right is taken before similar")
            << QByteArray("a,b,0.95\nb,a,0.95\nb,a,0.95\n") << QByteArray("a,b\n") << QByteArray("a,b\n")
            << QByteArray("range,right,simi,oth,sum\n0.9,1,1,1,3\nsum,1,1,1,3\n");
        // Both a word and nan must end in bin 0; nan in particular cannot be turned into a bin
        // number by plain arithmetic.
        QTest::newRow("no number counts in bin 0") << QByteArray("a,b,high\nc,d,nan\n") << QByteArray() << QByteArray()
                                                   << QByteArray("range,right,simi,oth,sum\n0,0,0,2,2\nsum,0,0,2,2\n");
        // Without pairs the report is the header and a sum of zeros. The unmatched right pair a,b
        // is not reported.
        QTest::newRow("empty result") << QByteArray("# nothing\n") << QByteArray("a,b\n") << QByteArray()
                                      << QByteArray("range,right,simi,oth,sum\nsum,0,0,0,0\n");
    }
    void judge()
    {
        QFETCH(QByteArray, result);
        QFETCH(QByteArray, right);
        QFETCH(QByteArray, simi);
        QFETCH(QByteArray, report);
        const QString out = tmp.path() + "/judge.csv";
        QVERIFY(Data::judgeSimilarity(out, fixture(result), fixture(right), fixture(simi), 0.1f));
        QCOMPARE(TestSupport::readFile(out), report);
    }

    void judgeMissingInputs()
    {
        const QString out = tmp.path() + "/kept.csv";
        // The old content shows whether the output is opened too early: it must survive when the
        // result file cannot be read.
        QVERIFY(TestSupport::writeFile(out, "old\n"));
        // a missing result file leaves the output untouched
        QVERIFY(!Data::judgeSimilarity(out, tmp.path() + "/missing.csv", QString(), QString(), 0.1f));
        QCOMPARE(TestSupport::readFile(out), QByteArray("old\n"));
        // missing answer lists are empty lists
        QVERIFY(Data::judgeSimilarity(out, fixture("a,b,0.5\n"), tmp.path() + "/none", QString(), 0.1f));
        QCOMPARE(TestSupport::readFile(out), QByteArray("range,right,simi,oth,sum\n0.5,0,0,1,1\nsum,0,0,1,1\n"));
        // an output that cannot be created
        QVERIFY(!Data::judgeSimilarity(tmp.path() + "/no/dir/x.csv", fixture("a,b,0.5\n"), QString(), QString(), 0.1f));
        // A bin width of 0 is refused. The output and the result file are both usable here, so
        // only the width can cause the failure.
        QVERIFY(!Data::judgeSimilarity(out, fixture("a,b,0.5\n"), QString(), QString(), 0.0f));
    }

    // The reports refuse a fifo as their output and as an input, at once, and leave it a fifo.
    void reportsRefuseFifos()
    {
        // A folder of its own, because the last check compares the complete listing.
        QTemporaryDir d;
        const QString fifo = d.path() + "/out.csv";
        QVERIFY(TestSupport::makeFifo(fifo));
        const QString result = d.path() + "/result.csv";
        QVERIFY(TestSupport::writeFile(result, "a,b,0.5\n"));
        const QString good = d.path() + "/good.csv";
        SimData data;
        fillSample(data);
        // Each flag starts with the opposite of the value expected later, and the list starts
        // filled, so a call that never set its result cannot pass.
        bool exported = true, judgedOnto = true, judgedFrom = true, judgedWithList = false;
        QStringList listed{"x"};
        // Opening a fifo can block until another process opens its other end, so each call runs
        // under a limit of 5000 ms and a hang becomes a failed check.
        QVERIFY(TestSupport::returnsWithin(5000, [&] { exported = data.writeSimResult(fifo, 0, 0); }, {fifo}));
        QVERIFY(TestSupport::returnsWithin(
            5000, [&] { judgedOnto = Data::judgeSimilarity(fifo, result, QString(), QString(), 0.1f); }, {fifo}));
        QVERIFY(TestSupport::returnsWithin(
            5000, [&] { judgedFrom = Data::judgeSimilarity(good, fifo, QString(), QString(), 0.1f); }, {fifo}));
        QVERIFY(TestSupport::returnsWithin(
            5000, [&] { judgedWithList = Data::judgeSimilarity(good, result, fifo, QString(), 0.1f); }, {fifo}));
        QVERIFY(TestSupport::returnsWithin(5000, [&] { listed = Data::readListFile(fifo); }, {fifo}));
        QVERIFY(!exported);
        QVERIFY(!judgedOnto);
        QVERIFY(!judgedFrom);
        QVERIFY(judgedWithList); // an answer list that cannot be read is an empty one
        QVERIFY(listed.isEmpty());
        QCOMPARE(Platform::statEntry(fifo).kind, Platform::EntryKind::Special);
        // Hidden and system entries are listed too, so a leftover temporary file would be seen.
        // The file good.csv comes from the one judgement that succeeds, the one with the fifo as
        // its answer list.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{"good.csv", "out.csv", "result.csv"}));
    }
};

// A QCoreApplication is enough for these tests, so they run without a display.
QTEST_GUILESS_MAIN(TestDataSimResult)
#include "TestDataSimResult.moc"
