/*
 * Checks the ProfileAux functions that score a run against answer lists: reading path pairs from a
 * file, counting how many of the run's pairs they hold, sorting those pairs into similarity bins,
 * and writing a report. The scoring tests fill a RunData, write one or two answer files and
 * compare the text that reaches the output, the report and the error stream, each caught in a
 * string. A run's pairs are either its edges or, with bootForce, the pairs of its nodes. Both
 * sides meet through ProfileAux::pairKey, so the keys must not depend on the order of the two
 * paths.
 */
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "profile/ProfileAux.h"
#include "support/HostileTree.h"
#include "support/PairKeys.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <limits>

namespace {

// A run's data set: nodes named by letter, edges with the given keys, and a similarity table
// for the pairs of nodes.
class RunData : public Data
{
public:
    QHash<QString, float> sims; // pair key of two paths -> similarity

    // node() and edge() allocate what the lists hold, and it is freed here. An object must stand
    // in just one of the four lists, or it would be deleted twice.
    ~RunData() override
    {
        qDeleteAll(sEs);
        qDeleteAll(sEq);
        qDeleteAll(sNs);
        qDeleteAll(sNq);
    }
    // No candidates and nothing similar: the set finds no pairs by itself, so its edges are the
    // ones a test adds.
    QList<Node*> candidateNodes(Node*, int) override { return {}; }
    bool isSimilar(Node*, Node*, QByteArray&) override { return false; }
    // The lookup builds its key with pairKey, so entries of sims must be written in that form. A
    // pair without an entry gets 0.
    QByteArray simTextLocked(Node* a, Node* b, float* value) override
    {
        *value = sims.value(ProfileAux::pairKey(a->path, b->path));
        return QByteArray::number(double(*value));
    }

    // The nodes share one digest and differ by id and path, which is enough because scoring goes
    // by path. Side 1 is the self side, and any other value puts the node on the query side.
    Node* node(const QString& path, int side = 1)
    {
        auto* n = new NodeBinFile(newNID(), path, QByteArray(16, 'k'), 1);
        if (side == 1)
            appendNodeS(n);
        else
            appendNodeQ(n);
        return n;
    }
    // The key carries the similarity as text, such as "0.95", which scoring turns back into a
    // number.
    void edge(Node* a, Node* b, const QByteArray& key, int side = 1)
    {
        addEdge(a, b, new Edge(newEID(), key, 1), side);
    }
};

// Nodes /r/a ... /r/e; edges a-b 1, c-b 0.95, d-a 0.35, e-c nan; a query node /q/q joined to
// a with 0.05.
void fillRun(RunData& d)
{
    Node* a = d.node("/r/a");
    Node* b = d.node("/r/b");
    Node* c = d.node("/r/c");
    Node* dd = d.node("/r/d");
    Node* e = d.node("/r/e");
    Node* q = d.node("/q/q", 2);
    // runPairsStop relies on this order of edges. Some name the larger path first, such as c-b, so
    // that keys have to come out sorted.
    d.edge(a, b, "1");
    d.edge(c, b, "0.95");
    d.edge(dd, a, "0.35");
    d.edge(e, c, "nan");
    d.edge(q, a, "0.05", 2);
}

// The 21 rows of a histogram with every counter 0 except the listed bins.
QStringList histogram(const QMap<int, QString>& rows)
{
    QStringList out{"ival,total,nRightHit,nSimiHit,nR_S"};
    const char* labels[] = {"0",    "0.05", "0.1",  "0.15", "0.2",  "0.25", "0.3",  "0.35", "0.4",  "0.45", "0.5",
                            "0.55", "0.6",  "0.65", "0.7",  "0.75", "0.8",  "0.85", "0.9",  "0.95", "1"};
    // The rows run from the highest bin down, and bin b has the label b times 0.05: rows.value(7)
    // lands in the row "0.35".
    for (int b = 20; b >= 0; --b)
        out << QString::fromLatin1(labels[b]) + QLatin1Char(',') + rows.value(b, QStringLiteral("0,0,0,0"));
    return out;
}

// Only the one empty item after the last line break is dropped. A text ending in an empty line
// keeps it, so "a\n\n" gives "a" and "", which the histogram tests count on.
QStringList lines(const QString& text)
{
    QStringList l = text.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

// Each test writes its own answer files and catches the streams in local strings, so the tests
// depend on neither each other's output nor their order.
class TestProfileAux : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir tmp;
    // Counted up for each answer file: a test with two lists needs two names, or the second would
    // overwrite the first.
    int fileNo = 0;

    // The files go into the folder "ans", against which relative paths in a list are resolved;
    // that is the folder that "@" stands for in the expected keys.
    QString answerFile(const QByteArray& text)
    {
        const QString f = tmp.path() + QStringLiteral("/ans/a%1.txt").arg(++fileNo);
        TestSupport::writeFile(f, text);
        return f;
    }

private slots:
    void cleanupTestCase() { IniMng::release(); }

    void pairKey_data() { TestSupport::addPairKeyRows(); }
    void pairKey()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, key);
        QCOMPARE(ProfileAux::pairKey(a, b), key);
        // The swapped call must give the same key, since a list may name a pair in either order.
        QCOMPARE(ProfileAux::pairKey(b, a), key);
    }

    // "@" in the expected keys stands for the answer file's folder.
    void readAnswerPairs_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("keys");
        const QStringList ab{"@/a.jpg,@/b.jpg"};
        QTest::newRow("no base line") << QByteArray("b.jpg,a.jpg\n") << ab;
        QTest::newRow("curpath") << QByteArray("#base,curpath\na.jpg,b.jpg\n") << ab;
        QTest::newRow("CurPath trimmed") << QByteArray("#base, CurPath \nb.jpg , a.jpg\n") << ab;
        // A base line holds for the lines after it, and the next one replaces it instead of going
        // below it: the second pair lies in "other", not in "sub/other".
        QTest::newRow("sub folder, then replaced")
            << QByteArray("#base,sub\na.jpg,b.jpg\n#base,other\nd.jpg,c.jpg\n")
            << QStringList{"@/sub/a.jpg,@/sub/b.jpg", "@/other/c.jpg,@/other/d.jpg"};
        QTest::newRow("#basement is a base line")
            << QByteArray("#basement,sub\na.jpg,b.jpg\n") << QStringList{"@/sub/a.jpg,@/sub/b.jpg"};
        QTest::newRow("base without a folder keeps the base")
            << QByteArray("#base,sub\n#base\na.jpg,b.jpg\n") << QStringList{"@/sub/a.jpg,@/sub/b.jpg"};
        QTest::newRow("absolute base") << QByteArray("#base,/abs\nx.jpg,y.jpg\n")
                                       << QStringList{"/abs/x.jpg,/abs/y.jpg"};
        // The expected key has /abs first because paths are sorted within a key; this holds as
        // long as the temporary folder's path sorts after "/abs".
        QTest::newRow("absolute path without base")
            << QByteArray("c.jpg,/abs/b.jpg\n") << QStringList{"/abs/b.jpg,@/c.jpg"};
        // With a base set, even a path with a leading slash is joined to it, which gives the
        // double slash. It sorts first because "/" comes before "c".
        QTest::newRow("absolute path appended to the base")
            << QByteArray("#base,sub\n/abs/b.jpg,c.jpg\n") << QStringList{"@/sub//abs/b.jpg,@/sub/c.jpg"};
        QTest::newRow("quoted paths") << QByteArray("\"a b.jpg\",\"c.jpg\"\n") << QStringList{"@/a b.jpg,@/c.jpg"};
        // A path with a comma or a quote is quoted in the key and its quotes are doubled, so the
        // comma between the two paths stays clear. The third field takes no part in the key.
        QTest::newRow("quoted path with a comma and a doubled quote")
            << QByteArray("\"a,1.jpg\",\"say \"\"b\"\".jpg\",0.9\n")
            << QStringList{"\"@/a,1.jpg\",\"@/say \"\"b\"\".jpg\""};
        // The line break belongs to the path, so a record may span lines; the pair after it shows
        // that reading goes on at the right place.
        QTest::newRow("quoted path over two lines") << QByteArray("\"a\n1.jpg\",b.jpg,1\nd.jpg,c.jpg\n")
                                                    << QStringList{"\"@/a\n1.jpg\",@/b.jpg", "@/c.jpg,@/d.jpg"};
        // The first field is "a.jpgX with a quote only at its start. Losing its first and last
        // character, it becomes a.jpg.
        QTest::newRow("quote drops the last character whatever it is") << QByteArray("\"a.jpgX,b.jpg\n") << ab;
        // Of these lines only the last gives a pair. "x.jpg" has no second path, and the extra
        // fields and the carriage return of the last line are left out of the key.
        QTest::newRow("comments, short and empty lines")
            << QByteArray("# a, b\n// c.jpg,d.jpg\n\nx.jpg\nb.jpg,a.jpg,0.9,more\r\n") << ab;
        // The comment mark is looked for before blanks are trimmed, so this line is data, and the
        // path then loses its blank.
        QTest::newRow("a line beginning with a blank is data")
            << QByteArray(" #x.jpg,y.jpg\n") << QStringList{"@/#x.jpg,@/y.jpg"};
        // Both entries stay, because countHits uses up one entry for each hit and counts what is
        // left over.
        QTest::newRow("duplicates kept") << QByteArray("a.jpg,b.jpg\nb.jpg,a.jpg\n") << ab + ab;
    }
    void readAnswerPairs()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, keys);
        const QString f = answerFile(text);
        for (QString& k : keys)
            k.replace(QLatin1Char('@'), tmp.path() + "/ans");
        QStringList list;
        QString errText;
        QTextStream err(&errText);
        QVERIFY(ProfileAux::readAnswerPairs(f, list, err));
        QCOMPARE(list, keys);
        // A list that reads well leaves the error stream empty.
        QCOMPARE(errText, QString());
    }

    // A pair of a path with itself is reported in one line but still kept, and the read counts as
    // a success.
    void samePathsReported()
    {
        const QString f = answerFile("a.jpg,a.jpg\n");
        QStringList list;
        QString errText;
        QTextStream err(&errText);
        QVERIFY(ProfileAux::readAnswerPairs(f, list, err));
        const QString dir = tmp.path() + "/ans";
        QCOMPARE(list, QStringList{dir + "/a.jpg," + dir + "/a.jpg"});
        QVERIFY2(errText.startsWith("i,j is same  ") && errText.endsWith("\n") && errText.count('\n') == 1,
                 qPrintable(errText));
    }

    void unreadableAnswerFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // No reason is expected here: for a missing file readAnswerPairs returns false and writes
        // nothing itself.
        QTest::newRow("missing") << tmp.path() + "/none.txt" << QString();
        QTest::newRow("a folder") << tmp.path() << "Err: answer file not a regular file: " + tmp.path() + "\n";
        // Opening a fifo for reading normally waits until someone writes to it, so its type has to
        // be found out before it is opened.
        const QString fifo = tmp.path() + "/fifo.txt";
        QVERIFY(QFile::exists(fifo) || TestSupport::makeFifo(fifo));
        QTest::newRow("a fifo") << fifo << "Err: answer file not a regular file: " + fifo + "\n";
        const QString zero = tmp.path() + "/zero.txt";
        // Reading /dev/zero to its end would never finish. Going through a link shows that the
        // target's type counts.
        QVERIFY(QFile::exists(zero) || QFile::link("/dev/zero", zero));
        QTest::newRow("a link to an endless device") << zero << "Err: answer file not a regular file: " + zero + "\n";
    }
    // Nothing but a regular file is read, and every failure is told on the error stream; a
    // fifo or an endless device never holds the run.
    void unreadableAnswerFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // An entry already in the list shows that a failed read neither clears it nor adds to it.
        QStringList list{"kept"};
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // Starts as true, so that the check below passes only if the call itself returned false.
        bool read = true;
        QVERIFY(TestSupport::returnsWithin(5000, [&] { read = ProfileAux::readAnswerPairs(path, list, err); }, {path}));
        QVERIFY(!read);
        QCOMPARE(list, QStringList{"kept"});
        QCOMPARE(errText, reason);
        // Emptied so that the checks below see only what readAnswerList writes, the reason from
        // the inner read included.
        errText.clear();
        QVERIFY(TestSupport::returnsWithin(5000, [&] { ProfileAux::readAnswerList(path, list, out, err); }, {path}));
        QCOMPARE(list, QStringList{"kept"});
        // the failure line on the output, the path with the errors
        QCOMPARE(outText, QStringLiteral("Err: parse error \n"));
        QCOMPARE(errText, reason + "  " + path + "\n");
        // an empty path is not read at all
        outText.clear();
        errText.clear();
        ProfileAux::readAnswerList(QString(), list, out, err);
        QCOMPARE(outText, QString());
        QCOMPARE(errText, QString());
    }

    void hitCounts()
    {
        // a-b is listed twice in the right list and once in the similar list; c-d only in
        // the similar list; x-y names no pair of the run
        const QStringList right{"a,b", "a,b", "x,y"};
        const QStringList simi{"a,b", "c,d"};
        // In the right list one "a,b" is a hit; the second and "x,y" are left over: 1 hit, 2
        // ignored. Both similar entries are hits. The totals are the sums, 1 + 2 and 2 + 0, and
        // "e,f" counts nowhere.
        const ProfileAux::HitCounts h = ProfileAux::countHits({"a,b", "c,d", "e,f"}, right, simi);
        QCOMPARE(ProfileAux::hitCountLines(h),
                 QStringList({"nRightHit,nSimiHit,total", "1,2,3", "nRightIgn,nSimiIgn,total", "2,0,2"}));
    }

    void simBin_data()
    {
        QTest::addColumn<float>("s");
        QTest::addColumn<int>("bin");
        // 0.35f is stored slightly below 0.35, so in double precision 20 times its value is about
        // 6.9999999, and merely cutting off the fraction would give bin 6.
        QTest::newRow("0.35") << 0.35f << 7;
        QTest::newRow("0.45") << 0.45f << 9;
        QTest::newRow("0.65") << 0.65f << 13;
        QTest::newRow("0.7") << 0.7f << 14;
        QTest::newRow("0.9") << 0.9f << 18;
        QTest::newRow("0.95") << 0.95f << 19;
        // Here 20 times the value is 18.998, which must stay in bin 18. Rounding to the nearest
        // bin would give 19, so the tolerance for 0.95f has to be small.
        QTest::newRow("0.9499") << 0.9499f << 18;
        QTest::newRow("1") << 1.0f << 20;
        QTest::newRow("0.05") << 0.05f << 1;
        QTest::newRow("0") << 0.0f << 0;
        // Turning NaN or an infinity into an integer is undefined in C++, so these need a check
        // before the conversion. Positive infinity belongs in bin 0, not 20, so limiting to the
        // range alone would not do.
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 0;
        QTest::newRow("inf") << std::numeric_limits<float>::infinity() << 0;
        QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 0;
        QTest::newRow("above 1") << 1.5f << 20;
        QTest::newRow("below 0") << -0.2f << 0;
    }
    void simBin()
    {
        QFETCH(float, s);
        QFETCH(int, bin);
        QCOMPARE(ProfileAux::simBin(s), bin);
    }

    void keySimilarity_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<int>("bin");
        QTest::newRow("number") << QByteArray("0.95") << 19;
        QTest::newRow("not a number") << QByteArray("1:1:1") << 0;
        // Qt reads "nan" and "inf" as numbers, so a successful parse does not yet mean a usable
        // similarity.
        QTest::newRow("nan") << QByteArray("nan") << 0;
        QTest::newRow("inf") << QByteArray("inf") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void keySimilarity()
    {
        QFETCH(QByteArray, key);
        QFETCH(int, bin);
        // Goes through simBin as well, since the bin is what scoring uses in the end, whatever
        // number stands for an unusable key.
        QCOMPARE(ProfileAux::simBin(ProfileAux::keySimilarity(key)), bin);
    }

    void scoreHistogramEdges()
    {
        RunData d;
        fillRun(d);
        // a-b twice in right: one hit, one left over; c-b in both lists; q-a similar only
        const QString right = answerFile("#base,/r\nb,a\na,b\nb,c\n");
        // The query pair comes before the base line because its absolute paths would otherwise be
        // joined to /r.
        const QString simi = answerFile("/q/q,/r/a\n#base,/r\nc,b\n");
        QString reportText, outText, errText;
        QTextStream report(&reportText), out(&outText), err(&errText);
        ProfileAux::scoreHistogram(&d, false, right, simi, &report, out, err);
        // Each row is the total, right hits, similar hits and the sum of both. The pair c-b is in
        // both lists, so its row 0.95 reads 1,1,1,2; the edge with key nan lands in bin 0.
        const QStringList rows =
            histogram({{20, "1,1,0,1"}, {19, "1,1,1,2"}, {7, "1,0,0,0"}, {1, "1,0,1,1"}, {0, "1,0,0,0"}});
        // The report gets its empty line before the table, the output gets it after.
        QCOMPARE(lines(reportText), QStringList{""} + rows);
        QCOMPARE(lines(outText), rows + QStringList{""});
        QCOMPARE(errText, QString());
    }

    void scoreHistogramBootForce()
    {
        RunData d;
        d.node("/r/a");
        d.node("/r/b");
        d.node("/q/c", 2);
        // There are no edges here, so the similarities come from this table. Its keys must have
        // the smaller path first, as pairKey builds them, or the lookup would give 0.
        d.sims.insert("/r/a,/r/b", 0.45f);
        d.sims.insert("/q/c,/r/a", 1.0f);
        d.sims.insert("/q/c,/r/b", 0.65f);
        const QString right = answerFile("/r/b,/q/c\n");
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // The empty path means no similar list, and the null report means that only the output is
        // written.
        ProfileAux::scoreHistogram(&d, true, right, QString(), nullptr, out, err);
        // Three nodes make three pairs, those across the two sides included: 1.0 falls in bin 20,
        // 0.65 in 13 and 0.45 in 9. The right list names the middle one.
        QCOMPARE(lines(outText), histogram({{20, "1,0,0,0"}, {13, "1,1,0,1"}, {9, "1,0,0,0"}}) + QStringList{""});
    }

    void scoreBinFile_data()
    {
        QTest::addColumn<bool>("bootForce");
        QTest::addColumn<QStringList>("block");
        // edges: a-b, c-b, d-a, e-c and the query edge a-q; nodes a..e and q give 15 pairs
        QTest::newRow("edges") << false
                               << QStringList{"nRightHit,nSimiHit,total", "2,1,3", "nRightIgn,nSimiIgn,total", "2,1,3"};
        // The pair a-e now counts as a hit, so right hits rise from 2 to 3 and the ignored ones
        // fall from 2 to 1, the second a-b. The pair x-y stays ignored in both rows.
        QTest::newRow("every pair of nodes")
            << true << QStringList{"nRightHit,nSimiHit,total", "3,1,4", "nRightIgn,nSimiIgn,total", "1,1,2"};
    }
    void scoreBinFile()
    {
        QFETCH(bool, bootForce);
        QFETCH(QStringList, block);
        RunData d;
        fillRun(d);
        // a-b listed twice; a-e is no edge but a pair of nodes; c-b similar; x-y never found
        const QString right = answerFile("/r/b,/r/a\n/r/a,/r/b\n/r/e,/r/a\n/q/q,/r/a\n");
        const QString simi = answerFile("/r/c,/r/b\n/r/x,/r/y\n");
        QString reportText, outText, errText;
        QTextStream report(&reportText), out(&outText), err(&errText);
        ProfileAux::scoreBinFile(&d, bootForce, right, simi, &report, out, err);
        // As with the histogram the report starts with an empty line, but here the output ends
        // without one.
        QCOMPARE(lines(reportText), QStringList{""} + block);
        QCOMPARE(lines(outText), block);
    }

    void scoreWithUnreadableList()
    {
        RunData d;
        fillRun(d);
        const QString missing = tmp.path() + "/missing.txt";
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        ProfileAux::scoreBinFile(&d, false, missing, QString(), nullptr, out, err);
        // A list that cannot be read does not stop the scoring. It counts as empty, so the usual
        // block follows the error line with zeros.
        QCOMPARE(lines(outText), QStringList({"Err: parse error ", "nRightHit,nSimiHit,total", "0,0,0",
                                              "nRightIgn,nSimiIgn,total", "0,0,0"}));
        QCOMPARE(errText, "  " + missing + "\n");
    }

    void runPairsStop()
    {
        RunData d;
        fillRun(d);
        QStringList seen;
        // The return value tells the walk whether to go on. At the third pair the size is 3 and
        // the answer false, so the nan edge and the query edge must not be seen.
        ProfileAux::forEachRunPair(&d, false, [&seen](Node* a, Node* b, Edge* e) {
            seen << ProfileAux::pairKey(a->path, b->path) + "=" + QString::fromLatin1(e->key);
            return seen.size() < 3;
        });
        QCOMPARE(seen, QStringList({"/r/a,/r/b=1", "/r/b,/r/c=0.95", "/r/a,/r/d=0.35"}));
    }

    void slotKeyNames_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("detector");
        QTest::addColumn<QString>("fs");
        QTest::newRow("first") << 0 << "USER0_DETECTOR"
                               << "USER0_FS";
        QTest::newRow("slot 3") << 3 << "USER3_DETECTOR"
                                << "USER3_FS";
        // Slots run from 0 to 49; for any other number both names become the same note instead of
        // a setting's name.
        QTest::newRow("last") << 49 << "USER49_DETECTOR"
                              << "USER49_FS";
        // past the slot table lie unrelated settings, and past id 390 none at all
        QTest::newRow("past the table") << 50 << "(no user slot 50)"
                                        << "(no user slot 50)";
        QTest::newRow("far past") << 200 << "(no user slot 200)"
                                  << "(no user slot 200)";
        QTest::newRow("negative") << -1 << "(no user slot -1)"
                                  << "(no user slot -1)";
    }
    void slotKeyNames()
    {
        QFETCH(int, slot);
        QFETCH(QString, detector);
        QFETCH(QString, fs);
        QString d, f;
        ProfileAux::slotKeyNames(slot, d, f);
        QCOMPARE(d, detector);
        QCOMPARE(f, fs);
    }

    void openReport()
    {
        QString errText;
        QTextStream err(&errText);
        QFile file;
        QTextStream report;
        const QString bad = tmp.path() + "/no/such/dir/report.csv";
        QVERIFY(!ProfileAux::openReport(file, report, bad, err));
        QCOMPARE(errText, "Err: cannot open report file\n  " + bad + "\n");

        const QString good = tmp.path() + "/report.csv";
        // Old contents show that opening empties the file, since only the new line may be found in
        // it afterwards.
        QVERIFY(TestSupport::writeFile(good, "old contents\n"));
        QVERIFY(ProfileAux::openReport(file, report, good, err));
        // The file stays open while it is read back, so the line can be there only if it was
        // flushed and not left in a buffer until closing.
        ProfileAux::writeLine(report, "mode,binFile");
        // every line is flushed as it is written
        QCOMPARE(TestSupport::readFile(good), QByteArray("mode,binFile\n"));

        // a fifo named as the report is refused at once, never written to
        const QString fifo = tmp.path() + "/report.fifo";
        QVERIFY(TestSupport::makeFifo(fifo));
        errText.clear();
        // A second file and stream, because the first pair is still open on the good report.
        QFile other;
        QTextStream otherReport;
        // Starts as true, so that only a real refusal passes the check below.
        bool opened = true;
        QVERIFY(TestSupport::returnsWithin(
            5000, [&] { opened = ProfileAux::openReport(other, otherReport, fifo, err); }, {fifo}));
        QVERIFY(!opened);
        QCOMPARE(errText, "Err: cannot open report file\n  " + fifo + "\n");
    }
};

QTEST_GUILESS_MAIN(TestProfileAux)
#include "TestProfileAux.moc"
