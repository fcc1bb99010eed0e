/*
 * Fills the two tables by exact digest equality instead of a graded similarity. setData() takes
 * the digests from the caller or recomputes them from zip entries, and fillPairCells() then counts
 * each digest per side, writes the match columns and finds the first row on each side that is not
 * a plain one-to-one match.
 */
#include "gui/fileview/DlgFileViewBin2.h"

#include "core/AuxStr.h"
#include "gui/common/AuxGui.h"
#include "gui/fileview/DFVTableWidget.h"

#include <QHash>
#include <QMap>

DlgFileViewBin2::DlgFileViewBin2(QWidget* parent) : DlgFileViewCore(parent)
{
    setUpDialog(new DFVBTableWidget22(this), new DFVBTableWidget22(this));
}

QList<QByteArray> DlgFileViewBin2::zipDigests(int s) const
{
    const QList<ZipEntryInfo>& entries = s == 0 ? zipEntryListA : zipEntryListB;
    QList<QByteArray> digests;
    // One empty digest per entry keeps the list parallel to the entries; an entry the callback is
    // not called for stays empty.
    for (int i = 0; i < entries.size(); ++i)
        digests.append(QByteArray());
    QList<int> which;
    for (int i = 0; i < entries.size(); ++i)
        which.append(i);
    AuxZip::readEntries(entries, which,
                        [&digests](int i, const QByteArray& contents) { digests[i] = AuxStr::md5OfBytes(contents); });
    return digests;
}

void DlgFileViewBin2::setData(const QList<void*>& nodes, const QString& dpathA, const QStringList& fnamesA,
                              const QList<QByteArray>& md5A, const QString& dpathB, const QStringList& fnamesB,
                              const QList<QByteArray>& md5B)
{
    takePair(nodes, dpathA, fnamesA, dpathB, fnamesB);
    md5ListA = md5A;
    md5ListB = md5B;
    // The caller's digests stay unless all three conditions hold, and the short circuit calls
    // rereadZipSide() only for a zip side with bFileInfoDetail set.
    if (bZipA && bFileInfoDetail && rereadZipSide(0))
        md5ListA = zipDigests(0);
    if (bZipB && bFileInfoDetail && rereadZipSide(1))
        md5ListB = zipDigests(1);
    // Comes last, so that the digest lists are final when the tables are filled.
    fillTables();
}

// Returns false and leaves firstA and firstB untouched when every compared row has exactly one
// partner.
bool DlgFileViewBin2::fillPairCells(int& firstA, int& firstB)
{
    // how often each digest occurs per side, and where it first occurs
    QMap<QByteArray, int> countA, countB;
    QHash<QByteArray, int> firstIndexA, firstIndexB;
    for (int i = 0; i < md5ListA.size(); ++i) {
        ++countA[md5ListA.at(i)];
        // The default i covers a digest's first occurrence and qMin keeps the earliest: for
        // digests X, Y, X the index of X stays 0 while its count becomes 2.
        firstIndexA.insert(md5ListA.at(i), qMin(i, firstIndexA.value(md5ListA.at(i), i)));
    }
    for (int i = 0; i < md5ListB.size(); ++i) {
        ++countB[md5ListB.at(i)];
        firstIndexB.insert(md5ListB.at(i), qMin(i, firstIndexB.value(md5ListB.at(i), i)));
    }
    const QColor& white = colorTable[11];
    int pair[2] = {-1, -1};
    for (int s = 0; s < 2; ++s) {
        QTableWidget* t = s == 0 ? static_cast<QTableWidget*>(tableA) : static_cast<QTableWidget*>(tableB);
        const QList<QByteArray>& mine = s == 0 ? md5ListA : md5ListB;
        const QMap<QByteArray, int>& own = s == 0 ? countA : countB;
        const QMap<QByteArray, int>& theirs = s == 0 ? countB : countA;
        const QHash<QByteArray, int>& theirFirst = s == 0 ? firstIndexB : firstIndexA;
        const QStringList& theirNames = s == 0 ? fnameListB : fnameListA;
        // Bounded by both sizes, so a row without a digest gets no cells here.
        for (int i = 0; i < t->rowCount() && i < mine.size(); ++i) {
            const QByteArray& d = mine.at(i);
            const int nOwn = own.value(d);
            const int nTheirs = theirs.value(d);
            auto* sim = new QTableWidgetItem();
            auto* another = new QTableWidgetItem();
            if (nTheirs == 0) {
                sim->setText(QStringLiteral("--"));
                AuxGui::setItemColor(sim, white, colorTable[8]);
                sim->setToolTip(s == 0 ? trd("Exist only left side") : trd("Exist only right side"));
                // Rows are visited in ascending order, so only the first marked row of the side is
                // kept.
                if (pair[s] < 0)
                    pair[s] = i;
            } else {
                sim->setText(QStringLiteral("1"));
                // With several partners only the first one's name is shown; value() gives an empty
                // text if the index is outside the name list.
                another->setText(theirNames.value(theirFirst.value(d)));
                if (nOwn != 1 || nTheirs != 1) {
                    AuxGui::setItemColor(sim, white, colorTable[9]);
                    // Uses countA and countB rather than nOwn and nTheirs, so the ratio reads left
                    // to right in both tables: two copies in A and one in B show 2 : 1 on either
                    // side.
                    sim->setToolTip(trd("Left : Right = %1 : %2").arg(countA.value(d)).arg(countB.value(d)));
                    if (pair[s] < 0)
                        pair[s] = i;
                }
            }
            t->setItem(i, COL_SIMV, sim);
            t->setItem(i, COL_ANOTHER, another);
        }
    }
    if (pair[0] < 0 && pair[1] < 0)
        return false;
    // A side without a mark reports its file count, one past its last row. With 5 files in A, none
    // marked, and B first marked at row 3, the results are 5 and 3.
    firstA = pair[0] >= 0 ? pair[0] : fnameListA.size();
    firstB = pair[1] >= 0 ? pair[1] : fnameListB.size();
    return true;
}
